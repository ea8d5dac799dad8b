#include "common/memory/file_attributes.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include <sys/xattr.h>

namespace memfile {

namespace {

// The access list, as the system keeps it among the attributes.
constexpr std::string_view kAccessList = "system.posix_acl_access";

// Asks `get` with a buffer as large as it says it needs, again while the
// value grows meanwhile. -1 with errno when it fails.
template <class Get> int readSized(std::string& out, const Get& get) {
    while (true) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return -1;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t n = get(out.data(), out.size());
        if (n < 0 && errno == ERANGE) continue;
        if (n < 0) return -1;
        out.resize(static_cast<std::size_t>(n));
        return 0;
    }
}

bool holds(int fd, const Attribute& attribute) {
    std::string value;
    return readSized(value,
                     [&](char* buffer, std::size_t size) {
                         return ::fgetxattr(fd, attribute.first.c_str(), buffer, size);
                     }) == 0 &&
           value == attribute.second;
}

} // namespace

std::string describe(const AttributeLost& lost) {
    std::string what;
    if (lost.name.empty())
        what = "its extended attributes";
    else if (lost.name == kAccessList)
        what = "its access list";
    else
        what = "its attribute \"" + lost.name + "\"";
    return what + " cannot be kept (" + std::strerror(lost.why) + ")";
}

std::optional<AttributeLost> readAttributes(const char* file, std::vector<Attribute>& attributes) {
    attributes.clear();
    std::string names;
    if (readSized(names, [file](char* buffer, std::size_t size) {
            return ::listxattr(file, buffer, size);
        }) != 0) {
        if (errno == ENOTSUP) return std::nullopt;
        return AttributeLost{{}, errno};
    }
    for (std::size_t at = 0; at < names.size();) {
        const std::size_t end = std::min(names.find('\0', at), names.size());
        std::string name = names.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        std::string value;
        if (readSized(value, [&](char* buffer, std::size_t size) {
                return ::getxattr(file, name.c_str(), buffer, size);
            }) != 0) {
            if (errno == ENODATA) continue; // removed meanwhile
            return AttributeLost{name, errno};
        }
        attributes.emplace_back(std::move(name), std::move(value));
    }
    return std::nullopt;
}

std::optional<AttributeLost> dropInheritedAccessList(int fd, const std::vector<Attribute>& old) {
    const bool hadOne = std::any_of(old.begin(), old.end(),
                                    [](const Attribute& a) { return a.first == kAccessList; });
    if (hadOne) return std::nullopt; // replaced when the attributes are written
    const std::string name(kAccessList);
    if (::fremovexattr(fd, name.c_str()) == 0 || errno == ENODATA || errno == ENOTSUP)
        return std::nullopt;
    const int why = errno;
    // Only a list that is really there refuses the save: some file systems
    // without them answer a removal by another than the owner with EPERM.
    if (::fgetxattr(fd, name.c_str(), nullptr, 0) < 0 && (errno == ENODATA || errno == ENOTSUP))
        return std::nullopt;
    return AttributeLost{name, why};
}

std::optional<AttributeLost> writeAttributes(int fd, const std::vector<Attribute>& attributes) {
    for (const Attribute& attribute : attributes) {
        const std::string& value = attribute.second;
        if (::fsetxattr(fd, attribute.first.c_str(), value.data(), value.size(), 0) == 0) continue;
        const int why = errno;
        if (holds(fd, attribute)) continue;
        return AttributeLost{attribute.first, why};
    }
    return std::nullopt;
}

} // namespace memfile
