#pragma once
// File-dialog filters are written as "Mem files (*.mem)|*.mem|All files (*.*)|*.*":
// description and patterns alternate, patterns separated by ';'. These helpers
// turn that into Qt's name filters and apply the default-extension rule.

#include <QString>
#include <QStringList>

namespace ui {

// One Qt name filter per description/pattern pair, e.g. "Mem files (*.mem)" and
// "All files (*)". A trailing "(...)" of the description is replaced by the real
// patterns, which is where Qt reads them from; "*.*" becomes "*" so that names
// without a dot are listed too. An odd last description gets the pattern "*".
QStringList qtNameFilters(const QString& filter);

// The same joined by ";;", as QFileDialog::setNameFilter takes it.
QString qtFilter(const QString& filter);

// Extension of the first concrete pattern of the 1-based filter `index`
// ("mem" for "*.mem"); empty for "*.*", "*" or an index out of range.
QString filterExtension(const QString& filter, int index);

// Adds "." + `defaultExt` to a file name that has no extension. A leading dot of
// `defaultExt` is ignored; an empty name or extension leaves the name as it is.
QString withDefaultExtension(const QString& fileName, const QString& defaultExt);

} // namespace ui
