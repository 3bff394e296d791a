#pragma once
// A list of existing files with their modification times, and the recent-sources rule built on
// it: every source a program was saved from has a section "Targets\<file name>" whose unnamed
// value is the source's full name; the newest files are offered again, the sections of older
// ones are erased.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorrin::velmora {

class TIniFile;

struct TFileEntry {
  std::string FullName;  // absolute, as found on disk
  std::string FileName;  // without the folder
  std::filesystem::file_time_type Time;
  int Index = 0;  // from 1, in the order of the last Sort
};

class TFileList {
 public:
  // The entry of an existing file; the entry already in the list when the name is there; none
  // (nullptr) when the file does not exist. The entry lives as long as the list.
  TFileEntry* Add(std::string_view name);
  // Orders the entries by `before` and numbers them from 1 in that order.
  void Sort(const std::function<bool(const TFileEntry&, const TFileEntry&)>& before);
  std::size_t Count() const { return entries_.size(); }
  const TFileEntry& operator[](std::size_t i) const { return *entries_[i]; }

 private:
  std::vector<std::unique_ptr<TFileEntry>> entries_;
};

inline constexpr std::string_view kTargetsSection = "Targets";
inline constexpr std::size_t kRecentSourcesLimit = 20;

// "Targets\" + the file-name part of `source`.
std::string TargetSectionOf(std::string_view source);

// The remembered sources that still exist, newest first, at most `limit`; the sections of the
// older ones are erased from `store` (sections of files that are gone stay).
std::vector<std::string> RecentSources(TIniFile& store, std::size_t limit = kRecentSourcesLimit);

}  // namespace quorrin::velmora
