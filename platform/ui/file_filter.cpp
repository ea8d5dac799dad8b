/*
 * Turns filters whose parts alternate description and patterns into Qt name filters, picks the
 * extension a filter names, and adds a default extension to bare names. qtNameFilters walks the
 * parts in pairs through patternsOf and descriptionOf; qtFilter joins its list, and
 * filterExtension reuses patternsOf on one pattern field.
 */
#include "platform/ui/file_filter.h"

#include <QFileInfo>

namespace ui {
namespace {

// Blank entries are dropped, and an empty result becomes "*", so a missing or blank pattern field
// lists every file.
QStringList patternsOf(const QString& patterns) {
    QStringList result;
    for (const QString& raw : patterns.split(u';')) {
        const QString pattern = raw.trimmed();
        if (pattern.isEmpty()) continue;
        result << (pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    if (result.isEmpty()) result << QStringLiteral("*");
    return result;
}

QString descriptionOf(const QString& description) {
    QString text = description.trimmed();
    if (text.endsWith(u')')) {
        // The last '(' is taken, so "Logs (old) (*.log)" keeps "Logs (old)".
        const qsizetype open = text.lastIndexOf(u'(');
        if (open >= 0) text = text.left(open).trimmed();
    }
    return text;
}

} // namespace

QStringList qtNameFilters(const QString& filter) {
    QStringList result;
    if (filter.trimmed().isEmpty()) return result;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QStringList patterns = patternsOf(i + 1 < parts.size() ? parts[i + 1] : QString());
        const QString joined = patterns.join(u' ');
        const QString description = descriptionOf(parts[i]);
        result << (description.isEmpty() ? joined
                                         : description + QStringLiteral(" (") + joined + u')');
    }
    return result;
}

QString qtFilter(const QString& filter) {
    return qtNameFilters(filter).join(QStringLiteral(";;"));
}

QString filterExtension(const QString& filter, int index) {
    const QStringList parts = filter.split(u'|');
    // Index 2 gives at = 3, the second pair's pattern field; index 0 gives -1, which the check
    // below rejects.
    const qsizetype at = (static_cast<qsizetype>(index) - 1) * 2 + 1;
    if (index < 1 || at >= parts.size()) return {};
    for (const QString& pattern : patternsOf(parts[at])) {
        if (!pattern.startsWith(QStringLiteral("*."))) continue;
        const QString ext = pattern.mid(2);
        // Patterns such as "*.m?m" or "*." yield nothing, and the next pattern is tried.
        if (!ext.isEmpty() && !ext.contains(u'*') && !ext.contains(u'?')) return ext;
    }
    return {};
}

QString withDefaultExtension(const QString& fileName, const QString& defaultExt) {
    QString ext = defaultExt.trimmed();
    if (ext.startsWith(u'.')) ext.remove(0, 1);
    if (fileName.isEmpty() || ext.isEmpty()) return fileName;
    const QString base = QFileInfo(fileName).fileName();
    if (base.isEmpty()) return fileName; // a folder, not a file name
    // A name ending in "." asks for no extension.
    if (base.endsWith(u'.')) return fileName;
    // A leading dot alone (".profile") is not an extension.
    if (base.lastIndexOf(u'.') > 0) return fileName;
    return fileName + u'.' + ext;
}

} // namespace ui
