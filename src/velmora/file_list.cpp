/*
 * Collects existing files by absolute path and ranks them. RecentSources reads the source names
 * stored in the branch's Targets sections, keeps the newest and erases the sections of the rest.
 */
#include "velmora/file_list.h"

#include <algorithm>
#include <system_error>

#include "velmora/ini_files.h"

namespace quorrin::velmora {

namespace fs = std::filesystem;

TFileEntry* TFileList::Add(std::string_view name) {
  std::error_code error;
  // Normalised absolute paths make "a/../b.txt" and "b.txt" the same entry.
  const fs::path path = fs::absolute(fs::path(name), error).lexically_normal();
  if (error || name.empty() || !fs::is_regular_file(path, error)) return nullptr;
  const fs::file_time_type time = fs::last_write_time(path, error);
  if (error) return nullptr;
  const std::string full = path.string();
  for (const auto& entry : entries_)
    if (entry->FullName == full) return entry.get();
  auto entry = std::make_unique<TFileEntry>();
  entry->FullName = full;
  entry->FileName = path.filename().string();
  entry->Time = time;
  // Numbered in insertion order until Sort renumbers the entries.
  entry->Index = static_cast<int>(entries_.size()) + 1;
  entries_.push_back(std::move(entry));
  return entries_.back().get();
}

void TFileList::Sort(const std::function<bool(const TFileEntry&, const TFileEntry&)>& before) {
  // Stable, so files with equal times keep their insertion order.
  std::stable_sort(entries_.begin(), entries_.end(),
                   [&before](const auto& a, const auto& b) { return before(*a, *b); });
  int index = 0;
  for (const auto& entry : entries_) entry->Index = ++index;
}

std::string TargetSectionOf(std::string_view source) {
  const std::size_t slash = source.find_last_of('/');
  const std::string_view name = slash == std::string_view::npos ? source : source.substr(slash + 1);
  return std::string(kTargetsSection) + "\\" + std::string(name);
}

std::vector<std::string> RecentSources(TIniFile& store, std::size_t limit) {
  // Addressed through the branch's absolute path, as another branch's store object would.
  const std::string targets = store.Branch() + "\\" + std::string(kTargetsSection);
  TFileList files;
  for (const std::string& section : store.ReadSubSections(targets))
    files.Add(store.ReadString(targets + "\\" + section, "", ""));
  // Files that are gone never entered the list, so only existing files are ranked and erased; with
  // 23 existing sources and a limit of 20, the 3 oldest lose their sections.
  files.Sort([](const TFileEntry& a, const TFileEntry& b) { return a.Time > b.Time; });

  std::vector<std::string> recent;
  for (std::size_t i = 0; i < files.Count(); ++i) {
    if (static_cast<std::size_t>(files[i].Index) <= limit)
      recent.push_back(files[i].FullName);
    else
      store.EraseSection(targets + "\\" + files[i].FileName);
  }
  return recent;
}

}  // namespace quorrin::velmora
