/*
 * Finds a per-user folder by splitting the relative path into names, then trying the runtime base
 * and the cache base in turn. Each base and each level below it is checked with lstat, so links
 * are never followed. With create, missing levels are made with mode 0700; without it, the first
 * missing level is noted and every deeper level is accepted untouched.
 */
#include "net/private_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "velmora/special_folders.h"

namespace quorrin::net {

namespace fs = std::filesystem;

namespace {

// Compared against mode & 07777, so any setuid, setgid or sticky bit also counts as a difference
// and is cleared by chmod.
constexpr mode_t kPrivateMode = 0700;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

// A relative or unset value gives "", which makes the caller skip that base.
std::string AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  return value && value[0] == '/' ? velmora::WithoutTrailingSlash(value) : std::string();
}

// One level of a private folder. A missing level is made (with `create`) or noted in `missing`,
// which then stands for every level below it too.
bool PrivateLevel(const std::string& path, bool create, bool& missing) {
  // Below a missing level nothing can exist yet, so the rest is accepted as it would be made.
  if (missing) return true;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // Any error other than absence, such as EACCES, rules the base out.
    if (errno != ENOENT) return false;
    if (!create) {
      missing = true;
      return true;
    }
    // EEXIST is tolerated in case the name appeared meanwhile; the second lstat then judges
    // whatever is there.
    if (::mkdir(path.c_str(), kPrivateMode) != 0 && errno != EEXIST) return false;
    if (::lstat(path.c_str(), &info) != 0) return false;
  }
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  // Ours but opened up (an older version, a umask): closed again, since it will hold programs.
  return (info.st_mode & 07777) == kPrivateMode || ::chmod(path.c_str(), kPrivateMode) == 0;
}

// The cache base: created (0700, parents as the system makes them) when missing and asked to.
bool CacheBase(const std::string& folder, bool create, bool& missing) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(folder, error))) {
    if (!create) {
      missing = true;
      return true;
    }
    // Parents get the process's default mode, and errors are ignored because the mkdir below
    // reports the failure that matters.
    fs::create_directories(fs::path(folder).parent_path(), error);
    if (::mkdir(folder.c_str(), kPrivateMode) != 0 && errno != EEXIST) return false;
  }
  // The same test applies whether the folder was just made or already there.
  return IsPrivateFolderOf(folder, ::geteuid());
}

}  // namespace

// Only group and other write bits are refused; read access does not matter here.
bool IsPrivateFolderOf(const std::string& folder, uid_t owner) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == owner &&
         (info.st_mode & kWritableByOthers) == 0;
}

std::string PrivateFolder(std::string_view relative, bool create) {
  std::vector<std::string> levels;
  // The <= bound also handles the name after the last slash, and empty names from doubled, leading
  // or trailing slashes are dropped: "AutoUpdate//Quorrin/" gives two levels.
  for (std::size_t start = 0; start <= relative.size();) {
    std::size_t end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    const std::string_view name = relative.substr(start, end - start);
    if (name == "." || name == "..") return {};
    if (!name.empty()) levels.emplace_back(name);
    start = end + 1;
  }

  const std::string runtime = AbsoluteVariable("XDG_RUNTIME_DIR");
  std::string cache = AbsoluteVariable("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = velmora::UserHome();
    // A home of "/" yields "/.cache" rather than "//.cache".
    cache = (home == "/" ? std::string() : home) + "/.cache";
  }
  for (const std::string& base : {runtime, cache}) {
    if (base.empty()) continue;
    bool missing = false;
    // The runtime base is only checked and never created; only the cache base may be made.
    if (base == runtime ? !IsPrivateFolderOf(base, ::geteuid())
                        : !CacheBase(base, create, missing)) {
      continue;
    }
    std::string folder = base;
    bool usable = true;
    for (const std::string& level : levels) {
      folder += "/" + level;
      if (!PrivateLevel(folder, create, missing)) {
        usable = false;
        break;
      }
    }
    // The trailing slash lets callers append a file name directly.
    if (usable) return folder + "/";
  }
  return {};
}

}  // namespace quorrin::net
