#pragma once
// Builds the value tree of a JSON text and keeps what the tree alone would lose: the text of each
// number with a fraction or an exponent as it stood in the document ("1.50" stays "1.50"). A
// member name that occurs twice in one object keeps its first value. Nesting deeper than
// kMaxJSONDepth is refused, so no input can exhaust the stack of the code that walks the tree.

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

namespace quorrin::orvalis {

inline constexpr std::size_t kMaxJSONDepth = 512;

struct TJSONTree {
  nlohmann::ordered_json Value;
  // Keyed by the address of a number node inside Value; the tree must not change afterwards.
  std::unordered_map<const nlohmann::ordered_json*, std::string> NumberTexts;
};

// Parses `text` (UTF-8, nothing but one JSON value and blanks) into `tree`; false when the text
// is not acceptable JSON.
bool BuildJSONTree(std::string_view text, TJSONTree& tree);

}  // namespace quorrin::orvalis
