#pragma once
// The file routines of the update installation. Each returns false on failure and leaves the
// system's error code in errno for the log (LastErrorText).
//
// Two files are never touched by the deleting and moving routines: the log file, and the
// running executable. This platform would let a running program's file be deleted, but the
// program would then go on without a file behind it.

#include <sys/types.h>

#include <optional>
#include <string>

namespace quorrin::net {

// Who the moved files are to belong to. An elevated run hands them to the owner of the program's
// folder, so that nothing moved out of the user's folder stays the user's (and writable by the
// user) inside a folder that only the administrator may change; group and others lose write,
// set-user-id and set-group-id bits on the way.
struct TFileOwner {
  uid_t Uid = 0;
  gid_t Gid = 0;
};

// True when the file starts with the ZIP signature "PK" 3 4.
bool IsZipFile(const std::string& file);
// True when the file is a program this platform can start: an ELF image or a "#!" script.
bool IsExecutableImage(const std::string& file);

// Deletes every file in the folder and below it (the log file and the running executable
// excepted), removes each sub-folder once it is empty, and the folder itself when `remove` is
// set. Stops with false at the first file or folder that cannot be deleted; a missing folder
// counts as done. Symbolic links are deleted, never followed.
bool KillTree(const std::string& folder, bool remove);

// Deletes the file and logs "DEL "<file>"".
bool DeleteSingleFile(const std::string& file);

// Moves one file of the update into place; see the .cpp for the rules. The running executable
// is copied (its copy replaces the destination atomically); any other file is moved without
// replacing an existing destination, unless the destination already holds it (same size, times
// within two seconds), when the source is deleted instead.
bool MoveFile(const std::string& source, const std::string& destination,
              const std::optional<TFileOwner>& owner = std::nullopt);

// Moves every entry of `sourceFolder` into `destinationFolder`. The running executable goes to
// the destination folder itself; other files skip a trailing build-output folder (Debug or
// Release, then Win32 or Win64). Stops with false at the first entry that fails.
// Folders it creates, and every file it puts in place, belong to `owner` when one is given.
bool MoveFiles(const std::string& sourceFolder, const std::string& destinationFolder,
               const std::optional<TFileOwner>& owner = std::nullopt);

// Deletes the temporary copy `tmp` (a missing file counts as deleted) and then, off the
// development machine, the log file.
bool Cleanup(const std::string& tmp);

// True when no new file can be created in the folder.
bool ProtectedDirectory(const std::string& folder);

// The same path, or the same size and content.
bool IdenticalFiles(const std::string& a, const std::string& b);

// Extracts every entry of the ZIP archive into `folder`. An archive that cannot be read, or that
// names any entry by an absolute path or with a ".." component, is refused as a whole before
// anything is written: an archive never writes outside its folder. Entries are written as new
// files (never through an existing link); Unix permission bits of an entry are kept.
bool ExtractZip(const std::string& archive, const std::string& folder);

}  // namespace quorrin::net
