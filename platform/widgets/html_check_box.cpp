/*
 * Stores the HTML caption, shows its plain text, and colours that text from the first color="..."
 * attribute in it. Read-only mode blocks clicks through hitButton and keys through keyPressEvent,
 * and removes the focus.
 */
#include "platform/widgets/html_check_box.h"

#include "platform/widgets/colours.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace widgets {

HtmlCheckBox::HtmlCheckBox(QWidget* parent) : QCheckBox(parent) {}

void HtmlCheckBox::setCaption(const QString& html) {
    caption_ = html;
    setText(QTextDocumentFragment::fromHtml(html).toPlainText());
    // Static, so the pattern is built once; case-insensitive, so COLOR= matches too; only the
    // first match is used.
    static const QRegularExpression colour(QStringLiteral("color=\"([^\"]+)\""),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = colour.match(html);
    QPalette p = palette();
    if (m.hasMatch()) {
        setRoleColour(p, QPalette::WindowText, QColor(m.captured(1)));
    } else {
        // A plain caption in the text colours of any control, its disabled
        // one included.
        const QPalette plain = QApplication::palette(this);
        // All three groups are reset, so a colour from an earlier caption does not linger when the
        // new caption has none.
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            p.setColor(group, QPalette::WindowText, plain.color(group, QPalette::WindowText));
    }
    setPalette(p);
}

void HtmlCheckBox::show(bool checked, const QString& html) {
    setChecked(checked);
    setCaption(html);
}

void HtmlCheckBox::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
}

bool HtmlCheckBox::hitButton(const QPoint& pos) const {
    // A read-only box reports no hit, so mouse clicks never toggle it.
    return !readOnly_ && QCheckBox::hitButton(pos);
}

void HtmlCheckBox::keyPressEvent(QKeyEvent* event) {
    if (readOnly_) {
        // The key is ignored and goes on to the parent, so Space does not toggle the box.
        event->ignore();
        return;
    }
    QCheckBox::keyPressEvent(event);
}

} // namespace widgets
