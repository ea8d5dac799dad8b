#pragma once
// A file name from the Qt side as the file functions take it: in the
// system's own encoding, so that any name the user can pick opens.

#include <QFile>
#include <QString>

#include <filesystem>

namespace memfile {

inline std::filesystem::path pathOf(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace memfile
