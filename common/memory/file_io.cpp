#include "common/memory/file_io.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace memfile {

namespace {
Error ioError(const QString& what, const QString& path, const QString& why) {
    return Error{ErrorKind::Io, (what + QStringLiteral(" \"") + QFileInfo(path).fileName() +
                                 QStringLiteral("\": ") + why)
                                    .toStdString()};
}
} // namespace

Result<Bytes> readFile(const QString& path, std::optional<qint64> limit) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ioError(QStringLiteral("Cannot open"), path, file.errorString());
    const qint64 size = file.size();
    const qint64 wanted = limit ? std::min(*limit, size) : size;
    if (wanted > kMaxFileSize)
        return ioError(QStringLiteral("Cannot read"), path,
                       QStringLiteral("the file is too large"));
    Bytes bytes(static_cast<std::size_t>(wanted));
    qint64 done = 0;
    while (done < wanted) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + done, wanted - done);
        if (n < 0) return ioError(QStringLiteral("Cannot read"), path, file.errorString());
        if (n == 0) break;
        done += n;
    }
    bytes.resize(static_cast<std::size_t>(done));
    return bytes;
}

std::optional<Error> saveFile(const QString& path, std::span<const uint8_t> data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return ioError(QStringLiteral("Cannot write"), path, file.errorString());
    const auto size = static_cast<qint64>(data.size());
    if (file.write(reinterpret_cast<const char*>(data.data()), size) != size) {
        const QString why = file.errorString();
        file.cancelWriting();
        return ioError(QStringLiteral("Cannot write"), path, why);
    }
    if (!file.commit()) return ioError(QStringLiteral("Cannot save"), path, file.errorString());
    return std::nullopt;
}

} // namespace memfile
