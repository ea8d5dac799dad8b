#pragma once
// Reading and writing the expert modes' message files. Open reads the whole
// file and hands it to the format's parser, which builds a document apart from
// the window; Save writes a new file and replaces the old one only once the
// whole text is on disk, so a failed save never leaves half a file.

#include "common/expert/text_file.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace expert {

template <class Document>
ReadResult<Document>
readDocument(const QString& path,
             const std::function<ReadResult<Document>(std::string_view)>& parse);

// The whole file as bytes, or why it could not be read.
std::variant<std::string, ReadError> readBytes(const QString& path);

// nullopt when saved, else why not (one line for the user).
std::optional<std::string> saveBytes(const QString& path, std::string_view bytes);

template <class Document>
ReadResult<Document>
readDocument(const QString& path,
             const std::function<ReadResult<Document>(std::string_view)>& parse) {
    auto bytes = readBytes(path);
    if (const auto* error = std::get_if<ReadError>(&bytes)) return *error;
    return parse(std::get<std::string>(bytes));
}

} // namespace expert
