/*
 * Implements the in-memory section tree. Each lookup folds a name to ASCII lower case and uses
 * that as the map key, while the name's first spelling stays in Name. Find walks a path of
 * components, Ensure creates the ones that are missing, and Erase removes a subtree through its
 * parent.
 */
#include "velmora/ini_tree.h"

#include <utility>

namespace quorrin::velmora {

namespace {
// Only A to Z are folded; UTF-8 bytes stay as they are, so a non-ASCII upper-case letter and its
// lower-case form stay different names.
char FoldChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

// Gives the same answer as comparing the two FoldName results, without building strings.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

std::vector<std::string> SplitSectionPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // The "<=" also visits the part after the last "\". For example, "CONFIG\" gives "CONFIG", then
  // an empty part at 7 that is dropped.
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

const TIniSection* TIniSection::Find(std::span<const std::string> path) const {
  const TIniSection* section = this;
  for (const std::string& part : path) {
    auto it = section->Children.find(FoldName(part));
    if (it == section->Children.end()) return nullptr;
    section = it->second.get();
  }
  return section;
}

TIniSection* TIniSection::Find(std::span<const std::string> path) {
  return const_cast<TIniSection*>(std::as_const(*this).Find(path));
}

TIniSection& TIniSection::Ensure(std::span<const std::string> path) {
  TIniSection* section = this;
  for (const std::string& part : path) {
    // For a new key, operator[] inserts a null pointer that is filled next; an existing child
    // keeps its first spelling.
    auto& child = section->Children[FoldName(part)];
    if (!child) {
      child = std::make_unique<TIniSection>();
      child->Name = part;
    }
    section = child.get();
  }
  return *section;
}

bool TIniSection::Erase(std::span<const std::string> path) {
  if (path.empty()) {
    // Reports whether anything was actually removed.
    const bool had = !Values.empty() || !Children.empty();
    Values.clear();
    Children.clear();
    return had;
  }
  // A missing parent means the section is missing too, giving false.
  TIniSection* parent = Find(path.first(path.size() - 1));
  return parent != nullptr && parent->Children.erase(FoldName(path.back())) > 0;
}

const TIniNamedValue* TIniSection::FindValue(std::string_view name) const {
  auto it = Values.find(FoldName(name));
  return it == Values.end() ? nullptr : &it->second;
}

bool TIniSection::SetValue(std::string_view name, TIniValue value) {
  // try_emplace keeps an existing entry's Name. Variant equality needs the same alternative, so
  // the text "1" and the integer 1 differ.
  auto [it, inserted] = Values.try_emplace(FoldName(name), TIniNamedValue{std::string(name), {}});
  if (!inserted && it->second.Value == value) return false;
  it->second.Value = std::move(value);
  return true;
}

bool TIniSection::EraseValue(std::string_view name) { return Values.erase(FoldName(name)) > 0; }

}  // namespace quorrin::velmora
