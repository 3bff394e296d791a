#pragma once
// The settings of one branch in memory: a tree of sections, each holding sub-sections, named
// values and one unnamed value (the value whose name is empty). Names of sections and values
// compare without regard to ASCII case, as the registry the store stands in for does, and keep
// the spelling of their first write. Maps are keyed by the folded name, so every listing and
// the file come out in one stable order.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quorrin::velmora {

// A stored value: text or a 32-bit integer.
using TIniValue = std::variant<std::string, std::int32_t>;

struct TIniNamedValue {
  std::string Name;
  TIniValue Value;
};

struct TIniSection {
  std::string Name;  // spelling of this path component; empty for the branch itself
  std::map<std::string, TIniNamedValue> Values;
  std::map<std::string, std::unique_ptr<TIniSection>> Children;

  // The section at `path` below this one (components in order), or nullptr.
  const TIniSection* Find(std::span<const std::string> path) const;
  TIniSection* Find(std::span<const std::string> path);
  // The section at `path`, created with its parents where missing.
  TIniSection& Ensure(std::span<const std::string> path);
  // Removes the section at `path` with everything below it; false when there was none. An empty
  // path empties this section instead.
  bool Erase(std::span<const std::string> path);

  const TIniNamedValue* FindValue(std::string_view name) const;
  // Stores `value` under `name`; false when the same value was already there.
  bool SetValue(std::string_view name, TIniValue value);
  bool EraseValue(std::string_view name);
};

// ASCII lower case: the key under which a name is kept.
std::string FoldName(std::string_view name);
bool SameName(std::string_view a, std::string_view b);

// The components of a "\"-separated section path; empty components ("a\\b", a leading or a
// trailing "\") are dropped, so "CONFIG\" and "CONFIG" name the same section.
std::vector<std::string> SplitSectionPath(std::string_view path);

}  // namespace quorrin::velmora
