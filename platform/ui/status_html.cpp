/*
 * Builds and renders status HTML whose FONT color attributes may carry names from a fixed "cl"
 * colour table. statusHtml wraps text in a centred paragraph and a FONT tag. renderableHtml
 * rewrites each known colour name into #rrggbb form that QTextDocument can show. firstFontColour
 * returns the first such colour, so the bar can decide whether the text needs a dark chip.
 * colourAttribute is the one pattern both readers share.
 */
#include "platform/ui/status_html.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>

#include <array>
#include <utility>

namespace ui {
namespace {

const QRegularExpression& colourAttribute() {
    // Only double-quoted values match, case-insensitively; group 1 is the value between the
    // quotes.
    static const QRegularExpression re(QStringLiteral(R"re(color\s*=\s*"([^"]*)")re"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

QString statusHtml(const QString& colourName, const QString& text) {
    return QStringLiteral(R"(<P align="center"><FONT color=")") + colourName +
           QStringLiteral(R"(">)") + text + QStringLiteral("</FONT>");
}

QColor colourFromName(const QString& name) {
    static const std::array<std::pair<const char*, QRgb>, 17> table{{
        {"clBlack", 0x000000},
        {"clMaroon", 0x800000},
        {"clGreen", 0x008000},
        {"clOlive", 0x808000},
        {"clNavy", 0x000080},
        {"clPurple", 0x800080},
        {"clTeal", 0x008080},
        {"clGray", 0x808080},
        {"clGrey", 0x808080},
        {"clSilver", 0xC0C0C0},
        {"clRed", 0xFF0000},
        {"clLime", 0x00FF00},
        {"clYellow", 0xFFFF00},
        {"clBlue", 0x0000FF},
        {"clFuchsia", 0xFF00FF},
        {"clAqua", 0x00FFFF},
        {"clWhite", 0xFFFFFF},
    }};
    for (const auto& [known, rgb] : table) {
        // Names match case-insensitively, so "CLRED" maps like "clRed".
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0) return QColor(rgb);
    }
    // The face colour of buttons follows the desktop's palette.
    if (name.compare(QLatin1String("clBtnFace"), Qt::CaseInsensitive) == 0)
        return QGuiApplication::palette().color(QPalette::Button);
    // An invalid colour tells callers the name is not in the table.
    return {};
}

QString renderableHtml(const QString& html) {
    QString result;
    qsizetype from = 0;
    auto it = colourAttribute().globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        const QColor colour = colourFromName(match.captured(1));
        // Unknown names are skipped without moving from, so they are copied later exactly as
        // written.
        if (!colour.isValid()) continue;
        // Example: color="clRed" becomes color="#ff0000"; only the value between the quotes is
        // replaced.
        result += html.mid(from, match.capturedStart(1) - from) + colour.name();
        from = match.capturedEnd(1);
    }
    return result + html.mid(from);
}

QColor firstFontColour(const QString& html) {
    const QRegularExpressionMatch match = colourAttribute().match(html);
    if (!match.hasMatch()) return {};
    const QString name = match.captured(1);
    const QColor mapped = colourFromName(name);
    // Names outside the table, such as "#ffffff" or "white", go to QColor's own parser.
    return mapped.isValid() ? mapped : QColor::fromString(name);
}

} // namespace ui
