#pragma once
// What a memory-image reader gives back: the decoded value or why it refused
// the file. Readers never touch the caller's image; the caller swaps on success.

#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace memfile {

using Bytes = std::vector<uint8_t>;

enum class ErrorKind {
    InvalidHex,        // a HEX line that is not a well-formed record
    InvalidHexAddress, // a HEX record whose bytes would land outside the image
    InvalidFile,       // any other malformed file
    Open,              // the file could not be opened
    Io,                // the file could not be read or written
};

struct Error {
    ErrorKind kind = ErrorKind::InvalidFile;
    std::string message; // one line saying why, for the user
};

template <class T> class Result {
  public:
    Result(T value) : v_(std::move(value)) {}
    Result(Error error) : v_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(v_); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<T>(v_); }
    T& value() { return std::get<T>(v_); }
    const Error& error() const { return std::get<Error>(v_); }

  private:
    std::variant<T, Error> v_;
};

} // namespace memfile
