#pragma once
// Folders of this program that no other user can reach, for the files that must not be swapped
// or read by someone else: an update's download before it is run, its log, and the tokenizer's
// diagnostic logs. Nothing of the program ever goes into a folder shared with other users (the
// system's temporary folder): there, the first user to create a name owns it.
//
// The candidate bases, in order:
//   1. $XDG_RUNTIME_DIR, when it is an absolute path to an existing folder;
//   2. $XDG_CACHE_HOME when it is an absolute path, else ~/.cache (created when missing).
// A base is used only when it is a real folder (not a symbolic link) owned by this user that
// group and others cannot write. Below it every level of a private folder is a real folder of
// this user with the mode 0700: a missing level is created so, an existing one of ours is set so,
// and one that is not ours (or a link, or a file) rules the base out, so that the next candidate
// is tried. Another user can therefore neither block the program nor receive its files.

#include <sys/types.h>

#include <string>
#include <string_view>

namespace quorrin::net {

// The folder `relative` ("AutoUpdate/Quorrin": names separated by "/", no "." or "..") below the
// first base where all of its levels are private, ending in "/". With `create` the missing levels
// are made; without, a missing level is accepted as it would be made (nothing is touched). ""
// when no base will do.
std::string PrivateFolder(std::string_view relative, bool create = true);

// A real folder (not a link) owned by `owner` that group and others cannot write.
bool IsPrivateFolderOf(const std::string& folder, uid_t owner);

}  // namespace quorrin::net
