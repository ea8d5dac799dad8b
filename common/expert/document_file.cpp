#include "common/expert/document_file.h"

#include "common/memory/file_io.h"
#include "common/memory/qt_path.h"

namespace expert {

namespace {
// A message file of 64 full messages with notes is some 45 KB; anything far
// beyond that is not one.
constexpr qint64 kMaxMessageFile = 16 * 1024 * 1024;
} // namespace

std::variant<std::string, ReadError> readBytes(const QString& path) {
    const auto bytes = memfile::readFile(memfile::pathOf(path), kMaxMessageFile + 1);
    if (!bytes) return ReadError{ReadError::Kind::Io, bytes.error().message};
    if (static_cast<qint64>(bytes.value().size()) > kMaxMessageFile)
        return ReadError{ReadError::Kind::Content, "The file is too large for a message file."};
    return std::string(bytes.value().begin(), bytes.value().end());
}

std::optional<std::string> saveBytes(const QString& path, std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    if (const auto error = memfile::saveFile(memfile::pathOf(path), std::span(data, bytes.size())))
        return error->message;
    return std::nullopt;
}

} // namespace expert
