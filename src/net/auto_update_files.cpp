/*
 * Does the file work of the update's phases: it recognises the download as an archive or program
 * by its first bytes, unpacks an archive into a folder, moves a downloaded tree over the installed
 * folder, deletes temporary trees and files, and probes whether a folder takes new files.
 * MoveFiles walks the source tree and hands each file to MoveFile. MoveFile settles the special
 * cases (the running program, the log, unchanged files) before renaming or copying through
 * CopyBeside. With an owner given, each file and each new folder is first handed over through
 * Adopt. Most failures return false with the cause left in errno.
 */
#include "net/auto_update_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "net/auto_update_log.h"
#include "velmora/ini_tree.h"

namespace quorrin::net {

namespace fs = std::filesystem;

namespace {

constexpr std::array<unsigned char, 4> kZipSignature = {0x50, 0x4B, 0x03, 0x04};
constexpr std::array<unsigned char, 4> kElfSignature = {0x7F, 'E', 'L', 'F'};
// Modification times that differ by no more than this count as the same (FAT keeps two-second
// steps, and ZIP archives carry the same resolution).
constexpr auto kSameTimeTolerance = std::chrono::seconds(2);
// An archive that unpacks to more than this is refused (a "zip bomb" must not fill the disk).
constexpr std::uint64_t kMaxUnpackedBytes = 1ULL << 30;
constexpr std::size_t kCopyChunk = 64 * 1024;

// Moves a std::filesystem error into errno, so callers read these failures the same way as those
// of the POSIX calls.
bool Fail(const std::error_code& error) {
  errno = error.value();
  return false;
}

// A short or missing file yields fewer bytes, or none, so the signature tests then answer false.
std::string Head(const std::string& file, std::size_t count) {
  std::ifstream in(file, std::ios::binary);
  std::string head(count, '\0');
  in.read(head.data(), static_cast<std::streamsize>(count));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

bool StartsWith(const std::string& head, const auto& signature) {
  return head.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), head.begin(),
                    [](unsigned char s, char h) { return s == static_cast<unsigned char>(h); });
}

// The same file: the same inode when both exist, else the same absolute path.
bool SamePath(const std::string& a, const std::string& b) {
  std::error_code error;
  // equivalent fails when either path does not exist, and then the two paths are compared
  // lexically, without resolving links.
  if (fs::equivalent(a, b, error) && !error) return true;
  return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

bool IsUntouchable(const std::string& file) {
  // KillTree leaves the log and the running program in place.
  const std::string log = LogFile();
  return (!log.empty() && SamePath(file, log)) || SamePath(file, ExeFile());
}

// Permission bits that a file handed to another owner loses: nobody else may change it, and it
// runs as whoever starts it.
constexpr mode_t kAdoptedModeMask = ~static_cast<mode_t>(S_IWGRP | S_IWOTH | S_ISUID | S_ISGID);

// Hands a file (or link, or folder) to `owner` before it goes into place.
bool Adopt(const std::string& path, const TFileOwner& owner) {
  struct stat info {};
  // lstat and lchown act on a link itself rather than on its target; chmod is skipped for links
  // because it would follow them. The 07777 keeps only the permission bits.
  if (::lstat(path.c_str(), &info) != 0) return false;
  if (::lchown(path.c_str(), owner.Uid, owner.Gid) != 0) return false;
  return S_ISLNK(info.st_mode) ||
         ::chmod(path.c_str(), info.st_mode & 07777 & kAdoptedModeMask) == 0;
}

// Writes `source` into a new file beside `destination`, then puts it in place: renamed over the
// destination when `replace` is set, else linked under its name, which fails when it exists.
// Keeps permission bits and the modification time, so a later run sees the same file; with an
// `owner`, the copy is that owner's before it gets its name.
bool CopyBeside(const std::string& source, const std::string& destination, bool replace,
                const std::optional<TFileOwner>& owner) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat info {};
  ::fstat(in, &info);
  // The temporary name lies beside the destination, so the final rename or link stays within one
  // file system; mkstemp creates the file with owner-only permissions until the fchmod below.
  std::string part = destination + ".partXXXXXX";
  const int out = ::mkstemp(part.data());
  if (out < 0) {
    const int error = errno;
    ::close(in);
    errno = error;
    return false;
  }
  bool ok = true;
  std::vector<char> buffer(kCopyChunk);
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0) ok = false;
    if (got <= 0) break;
    // write may take fewer bytes than asked, so the loop carries on from where it stopped.
    for (ssize_t done = 0; ok && done < got;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put <= 0) ok = false;
      done += put;
    }
    if (!ok) break;
  }
  mode_t mode = info.st_mode & 07777;
  if (owner) {
    // Owner and mode change on the open descriptor, before the file gets its final name, so it
    // never appears under that name with other ones.
    ok = ok && ::fchown(out, owner->Uid, owner->Gid) == 0;
    mode &= kAdoptedModeMask;
  }
  ok = ok && ::fchmod(out, mode) == 0;
  // The copied access and modification times let SameSizeAndTime recognise the file on a later
  // run.
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  ok = ok && ::futimens(out, times) == 0;
  // close is checked as well, because a write error can be reported only there.
  ok = ::close(out) == 0 && ok;
  ::close(in);
  if (ok) {
    // link fails with EEXIST when the name exists, so without `replace` nothing is overwritten;
    // rename replaces the destination in one step.
    ok = replace ? ::rename(part.c_str(), destination.c_str()) == 0
                 : ::link(part.c_str(), destination.c_str()) == 0;
  }
  // errno is saved so that unlinking the part name, which fails after a rename, does not overwrite
  // the cause.
  const int error = errno;
  ::unlink(part.c_str());  // after link(), the new name holds the file
  errno = error;
  return ok;
}

// A missing file or unreadable time counts as different; sizes must match exactly, times only
// within the tolerance, so 10:00:00 and 10:00:02 count as the same.
bool SameSizeAndTime(const std::string& a, const std::string& b) {
  std::error_code error;
  const auto sizeA = fs::file_size(a, error);
  if (error) return false;
  const auto sizeB = fs::file_size(b, error);
  if (error || sizeA != sizeB) return false;
  const auto timeA = fs::last_write_time(a, error);
  if (error) return false;
  const auto timeB = fs::last_write_time(b, error);
  if (error) return false;
  const auto difference = timeA > timeB ? timeA - timeB : timeB - timeA;
  return difference <= kSameTimeTolerance;
}

// The folder for ordinary files: a build-output folder at the end is left for its parent.
std::string OrdinaryFilesFolder(const std::string& folder) {
  // For example, "/opt/app/Win64/Release" becomes "/opt/app", and "/opt/app/" first drops its
  // trailing separator.
  fs::path d = fs::path(folder);
  if (!d.has_filename()) d = d.parent_path();
  const auto lastIs = [&](std::string_view a, std::string_view b) {
    const std::string name = d.filename().string();
    return velmora::SameName(name, a) || velmora::SameName(name, b);
  };
  // Order matters: "x/Release/Win64" loses only "Win64", because "Release" is tested first.
  if (lastIs("Debug", "Release")) d = d.parent_path();
  if (lastIs("Win32", "Win64")) d = d.parent_path();
  return d.string();
}

std::string Join(const std::string& folder, const std::string& name) {
  return (fs::path(folder) / name).string();
}

// An entry name as a relative path inside the folder, or nothing when it is absolute (also in
// its DOS forms "\x" and "C:"), empty, or climbs with "..".
std::optional<fs::path> SafeEntryPath(std::string name) {
  // For example, "a\\..\\b" is refused, "./a//b" gives "a/b", and "C:x" and "./" are refused.
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty() || name.front() == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;
  fs::path path;
  std::size_t start = 0;
  // The `<=` lets the part after the last slash be read too.
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") path /= part;
    start = end + 1;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

struct TZipCloser {
  // The archive is only read, so discarding it loses nothing.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct TZipFileCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& target, mode_t mode,
                std::uint64_t& unpacked) {
  std::unique_ptr<zip_file_t, TZipFileCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return false;
  // With O_EXCL and O_NOFOLLOW, an existing file or link at the target (such as one from a
  // duplicate entry name) makes the write fail instead of being written through; the mode is also
  // subject to the umask.
  const int out =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (out < 0) return false;
  std::vector<char> buffer(kCopyChunk);
  bool ok = true;
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) ok = false;
    if (got <= 0) break;
    // `unpacked` is a running total across all entries, so the cap holds for the whole archive,
    // not for each file.
    unpacked += static_cast<std::uint64_t>(got);
    if (unpacked > kMaxUnpackedBytes) ok = false;
    const auto size = static_cast<std::size_t>(got);
    ok = ok && ::write(out, buffer.data(), size) == static_cast<ssize_t>(size);
    if (!ok) break;
  }
  ok = ::close(out) == 0 && ok;
  if (!ok) errno = EIO;
  return ok;
}

}  // namespace

bool IsZipFile(const std::string& file) {
  return StartsWith(Head(file, 4), kZipSignature);
}

bool IsExecutableImage(const std::string& file) {
  const std::string head = Head(file, 4);
  return StartsWith(head, kElfSignature) || head.starts_with("#!");
}

bool KillTree(const std::string& folder, bool remove) {
  std::error_code error;
  // symlink_status makes a dangling link count as present; a path that is absent is nothing to do.
  if (!fs::exists(fs::symlink_status(folder, error))) return true;
  fs::directory_iterator it(folder, error);
  if (error) return Fail(error);
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string();
    // A link to a folder is removed as an entry, never followed into.
    const bool isFolder = it->is_directory(error) && !it->is_symlink(error);
    if (isFolder) {
      if (!KillTree(path, true)) return false;
    } else if (!IsUntouchable(path)) {
      if (!fs::remove(path, error))
        return Fail(error ? error : std::make_error_code(std::errc::io_error));
    }
  }
  if (error) return Fail(error);
  // With `remove` false only the contents go. A folder still holding the log or the running
  // program fails here with the removal error.
  if (remove && !fs::remove(folder, error))
    return Fail(error ? error : std::make_error_code(std::errc::directory_not_empty));
  return true;
}

bool DeleteSingleFile(const std::string& file) {
  LOG("DEL \"" + file + "\"");
  return ::unlink(file.c_str()) == 0;
}

bool MoveFile(const std::string& source, const std::string& destination,
              const std::optional<TFileOwner>& owner) {
  // The checks run in order: an identical path, the log as source and the running program as
  // destination all count as done without touching anything, while the running program as source
  // is copied and stays where it is.
  if (SamePath(source, destination)) return true;
  if (const std::string log = LogFile(); !log.empty() && SamePath(source, log)) return true;
  if (SamePath(destination, ExeFile())) return true;  // the running program is never overwritten
  if (SamePath(source, ExeFile())) return CopyBeside(source, destination, true, owner);
  // An unchanged file is not copied again: the source is deleted and the destination kept.
  if (SameSizeAndTime(source, destination)) return DeleteSingleFile(source);
  if (owner && !Adopt(source, *owner)) return false;
  // RENAME_NOREPLACE fails with EEXIST when the destination exists, so a differing file already in
  // place makes the move fail.
  if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  // Another file system (the temporary folder often is one): copy, then delete the source.
  if (errno != EXDEV && errno != EINVAL && errno != ENOSYS) return false;
  // The fallback copies without replacing and then unlinks the source, so the no-overwrite rule
  // still holds.
  return CopyBeside(source, destination, false, owner) && ::unlink(source.c_str()) == 0;
}

bool MoveFiles(const std::string& sourceFolder, const std::string& destinationFolder,
               const std::optional<TFileOwner>& owner) {
  // The executable goes into the destination folder itself; other files and subfolders go into the
  // ordinary folder. With destination "/opt/app/Release", "prog" lands in "/opt/app/Release" and
  // "data.ini" in "/opt/app".
  const std::string ordinary = OrdinaryFilesFolder(destinationFolder);
  const std::string exeName = fs::path(ExeFile()).filename().string();
  std::error_code error;
  fs::directory_iterator it(sourceFolder, error);
  if (error) return Fail(error);
  for (; it != fs::directory_iterator(); it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::string path = it->path().string();
    if (it->is_directory(error) && !it->is_symlink(error)) {
      const std::string into = Join(ordinary, name);
      const bool created = fs::create_directory(into, error);
      if (error) return Fail(error);
      // Only a folder created here is handed to the owner; an existing one keeps its owner.
      if (created && owner && !Adopt(into, *owner)) return false;
      if (!MoveFiles(path, into, owner)) return false;
    } else if (name == exeName) {
      if (!MoveFile(path, Join(destinationFolder, name), owner)) return false;
    } else if (!MoveFile(path, Join(ordinary, name), owner)) {
      return false;
    }
  }
  if (error) return Fail(error);
  return true;
}

bool Cleanup(const std::string& tmp) {
  std::error_code error;
  bool ok = true;
  if (fs::exists(fs::symlink_status(tmp, error))) {
    // `tmp` is a single file, and it is not deleted when it is the running program.
    ok = !SamePath(tmp, ExeFile()) && DeleteSingleFile(tmp);
  }
  if (ok && !IsDeveloperMachine()) {
    const std::string log = LogFile();
    // The log stays on a developer machine, and a log already gone counts as success.
    ok = log.empty() || ::unlink(log.c_str()) == 0 || errno == ENOENT;
  }
  return ok;
}

bool ProtectedDirectory(const std::string& folder) {
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<int> letter('A', 'Z');
  std::string name(8, 'A');
  for (char& c : name) c = static_cast<char>(letter(random));
  const std::string probe = Join(folder, name + ".$$$");
  // Any failure to create the probe, including a clash with an existing name, counts as protected;
  // a probe that was created is removed at once.
  const int fd = ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return true;
  ::unlink(probe.c_str());
  ::close(fd);
  return false;
}

bool IdenticalFiles(const std::string& a, const std::string& b) {
  if (SamePath(a, b)) return true;
  std::error_code error;
  const auto size = fs::file_size(a, error);
  // Sizes are compared first, so files of different lengths are told apart without reading them.
  if (error || size != fs::file_size(b, error) || error) return false;
  std::ifstream inA(a, std::ios::binary), inB(b, std::ios::binary);
  std::vector<char> bufA(kCopyChunk), bufB(kCopyChunk);
  while (inA && inB) {
    inA.read(bufA.data(), static_cast<std::streamsize>(bufA.size()));
    inB.read(bufB.data(), static_cast<std::streamsize>(bufB.size()));
    if (inA.gcount() != inB.gcount() ||
        !std::equal(bufA.begin(), bufA.begin() + inA.gcount(), bufB.begin())) {
      return false;
    }
  }
  // Both streams must end together, so two empty files count as identical.
  return inA.eof() && inB.eof();
}

bool ExtractZip(const std::string& archive, const std::string& folder) {
  int zipError = 0;
  // libzip's own error code is not passed on; any failure to open reads as EINVAL.
  std::unique_ptr<zip_t, TZipCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY, &zipError));
  if (!zip) {
    errno = EINVAL;
    return false;
  }
  const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
  struct TEntry {
    zip_uint64_t Index;
    fs::path Path;
    bool IsFolder;
    mode_t Mode;
  };
  std::vector<TEntry> entries;
  // Every name is checked before the first byte is written.
  for (zip_int64_t i = 0; i < count; ++i) {
    const auto index = static_cast<zip_uint64_t>(i);
    const char* name = zip_get_name(zip.get(), index, 0);
    if (!name) {
      errno = EINVAL;
      return false;
    }
    const auto path = SafeEntryPath(name);
    if (!path) {
      LOG(std::string("  Refused ZIP entry \"") + name + "\"");
      errno = EPERM;
      return false;
    }
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    mode_t mode = 0644;
    // Only entries made on Unix carry a mode, in the upper 16 bits. An entry stored as 0100444
    // keeps 0444 and gains owner read and write, giving 0644; other entries get 0644.
    if (zip_file_get_external_attributes(zip.get(), index, 0, &system, &attributes) == 0 &&
        system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0) {
      mode = static_cast<mode_t>((attributes >> 16) & 0755) | 0600;
    }
    const std::string_view text(name);
    // A name ending in a slash or backslash is a folder entry.
    entries.push_back({index, *path, text.ends_with('/') || text.ends_with('\\'), mode});
  }
  std::uint64_t unpacked = 0;
  std::error_code error;
  for (const TEntry& entry : entries) {
    const fs::path target = fs::path(folder) / entry.Path;
    // Parent folders are created whatever the order of the entries, and a folder entry's own mode
    // is not applied.
    fs::create_directories(entry.IsFolder ? target : target.parent_path(), error);
    if (error) return Fail(error);
    if (!entry.IsFolder &&
        !WriteEntry(zip.get(), entry.Index, target.string(), entry.Mode, unpacked)) {
      return false;
    }
  }
  return true;
}

}  // namespace quorrin::net
