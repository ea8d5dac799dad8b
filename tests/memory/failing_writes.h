#pragma once
// The test program's own close(), fsync(), fchmod() and extended-attribute
// calls, which fail on request for the temporary files a save writes before
// it renames them (or for any file): the call reports an error as a file
// system may (close closes the descriptor all the same).
// Its own open() and fsync() also note what the code under test opened and
// synced, so that a test can tell what a save or a read touched.

#include <string>
#include <vector>

namespace memory_test {

// While on, closing a descriptor of a file whose name ends in ".part" fails
// (EIO).
void failClosingPartFiles(bool on);

// While on, syncing a descriptor of a file whose name ends in ".part" fails
// (EIO), as when the disk refuses the data it was handed.
void failSyncingPartFiles(bool on);

// How setting an extended attribute on a ".part" file goes: as the system
// lets it, refused (EPERM), or refused after all though the file took the
// value (as when the system gave the file that label itself).
enum class SettingAttributes { Works, Fails, FailsButHolds };
void setAttributesOfPartFiles(SettingAttributes how);

// While on, listing a file's extended attributes fails (EIO), as when the
// file system cannot read them.
void failListingAttributes(bool on);

// While on, every extended-attribute call a save makes (listing, reading,
// setting, removing) answers "not supported", as on a file system without
// them.
void withoutAttributes(bool on);

// While on, removing an extended attribute from a ".part" file fails
// (EPERM) and leaves it.
void failRemovingAttributesOfPartFiles(bool on);

// While on, fchown() of a ".part" file fails (EPERM) and leaves its owner
// and group, as on a file system whose files all have the same ones.
void failChownOfPartFiles(bool on);

// While on, fchmod() of a ".part" file fails (EPERM) and leaves its mode,
// as on a file system whose modes are fixed.
void failChmodOfPartFiles(bool on);

// The mode the last ".part" file was created with (before the umask).
unsigned lastPartFileCreateMode();

// The full name of the last ".part" file synced, whether or not it failed.
std::string lastSyncedPartFile();

// While on, every name open() is called with is noted (as given, any
// thread); takeOpenedNames hands them over and forgets them.
void noteOpens(bool on);
std::vector<std::string> takeOpenedNames();

// One fsync() of a folder: the folder's full name and what the name
// `watched` held then (its inode, 0 when none), in the order they happened.
struct FolderSync {
    std::string folder;
    unsigned long long watchedInode = 0;
};

// While `watched` is not empty, every fsync() of a folder is noted with the
// inode `watched` has at that moment; watching anew forgets what was noted.
void watchFolderSyncs(const std::string& watched);
std::vector<FolderSync> folderSyncs();

} // namespace memory_test
