/*
 * Keeps one parsed INI tree per path for the whole process, shared by every holder of the pointer
 * Open returns. Read and Write lock the object, reload the tree when the file's stat stamp differs
 * from the last one, then run the caller's function on it. Write saves by atomic replacement and
 * records the new stamp, so its own write causes no reload. An unreadable or unparsable file loads
 * as an empty tree and is renamed aside with ".bad" before the first write.
 */
#include "velmora/branch_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <map>
#include <span>
#include <system_error>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "velmora/ini_format.h"

namespace quorrin::velmora {

namespace {

constexpr std::string_view kDamagedSuffix = ".bad";

// Files that are open in this process; a branch lives while a store object holds it.
std::mutex registryMutex;
std::map<std::string, std::weak_ptr<TBranchFile>>& Registry() {
  static std::map<std::string, std::weak_ptr<TBranchFile>> registry;
  return registry;
}

}  // namespace

std::shared_ptr<TBranchFile> TBranchFile::Open(const std::string& path) {
  std::lock_guard lock(registryMutex);
  auto& registry = Registry();
  // Inserts an empty slot for a new path; paths compare as text, so two spellings of one file get
  // two objects.
  std::weak_ptr<TBranchFile>& slot = registry[path];
  std::shared_ptr<TBranchFile> file = slot.lock();
  if (!file) {
    // Forget files no one holds any more before adding one.
    std::erase_if(registry, [](const auto& entry) { return entry.second.expired(); });
    file = std::make_shared<TBranchFile>(path);
    // Looked up again because erase_if may have removed the slot just inserted, leaving `slot`
    // dangling.
    registry[path] = file;
  }
  return file;
}

TBranchFile::TBranchFile(std::string path) : path_(std::move(path)) {}

TBranchFile::TStamp TBranchFile::CurrentStamp() const {
  struct stat info {};
  TStamp stamp;
  if (::stat(path_.c_str(), &info) != 0) return stamp;
  // Device and inode catch a file replaced by rename even when size and times match.
  stamp.Exists = true;
  stamp.Device = info.st_dev;
  stamp.Inode = info.st_ino;
  stamp.Size = static_cast<unsigned long long>(info.st_size);
  stamp.ModifiedSec = info.st_mtim.tv_sec;
  stamp.ModifiedNsec = info.st_mtim.tv_nsec;
  stamp.ChangedSec = info.st_ctim.tv_sec;
  stamp.ChangedNsec = info.st_ctim.tv_nsec;
  return stamp;
}

void TBranchFile::Refresh() {
  const TStamp stamp = CurrentStamp();
  if (!loaded_ || stamp != stamp_) Load(stamp);
}

void TBranchFile::Load(const TStamp& stamp) {
  tree_ = TIniSection();
  stamp_ = stamp;
  loaded_ = true;
  damaged_ = false;
  // A missing file is an empty, undamaged tree.
  if (!stamp.Exists) return;
  try {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path_);
    auto tree = ParseIni(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (tree) {
      tree_ = std::move(*tree);
    } else {
      damaged_ = true;
    }
  } catch (const EFileError&) {
    damaged_ = true;  // unreadable: treated like a damaged file
  }
}

void TBranchFile::KeepDamagedFileAside() {
  const std::string aside = path_ + std::string(kDamagedSuffix);
  // rename replaces an older .bad file; ENOENT, the file gone meanwhile, is no error.
  if (std::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
    const std::string reason = std::generic_category().message(errno);
    throw EFileError(msg::CannotCreateFile(aside, reason), aside);
  }
  damaged_ = false;
}

void TBranchFile::Read(const std::function<void(const TIniSection&)>& read) {
  std::lock_guard lock(mutex_);
  Refresh();
  read(tree_);
}

void TBranchFile::Write(const std::function<bool(TIniSection&)>& change) {
  std::lock_guard lock(mutex_);
  Refresh();
  // A change function returning false leaves the file untouched.
  if (!change(tree_)) return;
  try {
    if (damaged_) KeepDamagedFileAside();
    const std::string text = FormatIni(tree_);
    WriteFileAtomic(path_, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    // The stamp of the file just written, so the next Refresh does not reload it.
    stamp_ = CurrentStamp();
  } catch (...) {
    loaded_ = false;  // the next use reads the file again: the change did not happen
    throw;
  }
}

}  // namespace quorrin::velmora
