#pragma once
// The file that holds one branch of the settings store, shared by every store object of this
// process that reaches the branch, so that two objects never overwrite each other's writes.
//
// The tree is read on first use and read again whenever the file on disk has changed since
// (another process saved it); every change is saved at once, atomically (a temporary file
// renamed over the old one). A file that is damaged or cannot be read reads as an empty branch;
// before the next save replaces it, it is renamed to "<file>.bad" so nothing is lost.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "velmora/ini_tree.h"

namespace quorrin::velmora {

class TBranchFile {
 public:
  // The one object of this process for the file at `path`.
  static std::shared_ptr<TBranchFile> Open(const std::string& path);

  explicit TBranchFile(std::string path);
  TBranchFile(const TBranchFile&) = delete;
  TBranchFile& operator=(const TBranchFile&) = delete;

  const std::string& Path() const { return path_; }

  // Runs `read` on the current tree.
  void Read(const std::function<void(const TIniSection&)>& read);
  // Runs `change` on the current tree and saves the tree when `change` returns true. Raises
  // EFileError when the file cannot be written; the branch then reads from disk again, so a
  // change that was not saved is not seen either.
  void Write(const std::function<bool(TIniSection&)>& change);

 private:
  // What identifies one state of the file on disk.
  struct TStamp {
    bool Exists = false;
    unsigned long long Device = 0, Inode = 0, Size = 0;
    long long ModifiedSec = 0, ModifiedNsec = 0, ChangedSec = 0, ChangedNsec = 0;
    bool operator==(const TStamp&) const = default;
  };

  TStamp CurrentStamp() const;
  void Refresh();
  void Load(const TStamp& stamp);
  void KeepDamagedFileAside();

  std::mutex mutex_;
  std::string path_;
  TIniSection tree_;
  TStamp stamp_;
  bool loaded_ = false;
  bool damaged_ = false;
};

}  // namespace quorrin::velmora
