#pragma once
// The extended attributes a save carries from the file it replaces to the new
// one: the access list (which the system keeps as one of them), labels and
// the user's own. Kept apart from the saving itself so that each reads short.

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace memfile {

// One extended attribute: its name and its value, byte for byte.
using Attribute = std::pair<std::string, std::string>;

// Why an attribute cannot be kept: its name (empty for the list of them) and
// the system's reason.
struct AttributeLost {
    std::string name;
    int why = 0;
};

// What the user is told: which attribute cannot be kept, and why
// ("its access list cannot be kept (Operation not permitted)").
std::string describe(const AttributeLost& lost);

// Every extended attribute of `file` (links followed) that the user can see.
// A file system without them has none.
std::optional<AttributeLost> readAttributes(const char* file, std::vector<Attribute>& attributes);

// Gives the new file `fd` exactly the access list of the old one: an access
// list the new file took from its folder's default is removed when the old
// file had none. Before its permission bits are set. A removal refused where
// the new file holds no list (a file system without them) is no loss.
std::optional<AttributeLost> dropInheritedAccessList(int fd, const std::vector<Attribute>& old);

// Puts `attributes` on the new file `fd`. One the system refuses is kept all
// the same where the new file already holds that value (a label the system
// gave it).
std::optional<AttributeLost> writeAttributes(int fd, const std::vector<Attribute>& attributes);

} // namespace memfile
