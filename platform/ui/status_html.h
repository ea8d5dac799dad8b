#pragma once
// Status texts are one line of HTML, <P align="center"><FONT color="clGreen">...,
// kept verbatim as the observable text; colour names are mapped when drawn.

#include <QColor>
#include <QString>

namespace ui {

// <P align="center"><FONT color="` + colourName + `">` + text + `</FONT>
QString statusHtml(const QString& colourName, const QString& text);

// The colour of a name such as "clGreen" (clRed, clBlue, clGray, clWhite, clBlack
// and the other basic names); an invalid QColor for a name it does not know.
QColor colourFromName(const QString& name);

// The HTML with every color="clXxx" replaced by its #rrggbb value, ready for
// QTextDocument. Unknown names are left as they are.
QString renderableHtml(const QString& html);

// The colour of the first FONT color="..." of the HTML; invalid when none.
QColor firstFontColour(const QString& html);

} // namespace ui
