#pragma once
// Reading and saving memory-image files. Loading only reads; saving writes a new
// file and replaces the old one only when the whole write succeeded.

#include "common/memory/codec_result.h"

#include <QString>

#include <optional>
#include <span>

namespace memfile {

// Files larger than this are refused rather than read into memory.
constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;

// The whole file, or at most `limit` bytes of it when given.
Result<Bytes> readFile(const QString& path, std::optional<qint64> limit = std::nullopt);

// nullopt on success, else why it failed.
std::optional<Error> saveFile(const QString& path, std::span<const uint8_t> data);

} // namespace memfile
