/*
 * Builds a text browser above an OK button. Each addLine appends to lines_ and renders the whole
 * joined HTML again; clear empties both.
 */
#include "platform/widgets/html_dialog.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace widgets {

HtmlDialog::HtmlDialog(QWidget* parent) : QDialog(parent), text_(new QTextBrowser(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(480, 320);
}

void HtmlDialog::clear() {
    lines_.clear();
    text_->clear();
}

void HtmlDialog::addLine(const QString& line) {
    lines_ << line;
    // The whole HTML is set again each time, so the view always matches html().
    text_->setHtml(html());
}

void HtmlDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the primary screen's available area at each show; with no screen the dialog stays
    // where it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace widgets
