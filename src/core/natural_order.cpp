#include "core/natural_order.h"

#include <algorithm>
#include <numeric>
#include <vector>

#include "core/text.h"

namespace quorrin {

namespace {

// Every run of digits becomes a field of this many digits, so that comparing keys character by
// character compares the runs by value.
constexpr std::size_t kDigitField = 20;

void AppendDigitRun(std::u16string& key, std::u16string_view run) {
  while (run.size() > 1 && run.front() == u'0') run.remove_prefix(1);
  // Values beyond twenty digits are rare enough to be split into fields of twenty.
  while (run.size() > kDigitField) {
    key.append(run.substr(0, kDigitField));
    run.remove_prefix(kDigitField);
  }
  key.append(kDigitField - run.size(), u'0');
  key.append(run);
}

}  // namespace

std::u16string NaturalSortKey(std::u16string_view line) {
  std::u16string key;
  key.reserve(line.size() + kDigitField);
  std::size_t i = 0;
  while (i < line.size()) {
    const char16_t c = line[i];
    if (IsDigit(c)) {
      const std::size_t start = i;
      while (i < line.size() && IsDigit(line[i])) ++i;
      AppendDigitRun(key, line.substr(start, i - start));
      continue;
    }
    if (IsAsciiLetter(c)) key.push_back(UpperAscii(c));
    ++i;
  }
  return key;
}

bool NaturalLess(std::u16string_view a, std::u16string_view b) {
  return NaturalSortKey(a) < NaturalSortKey(b);
}

void NaturalSort(TListing& lines) {
  std::vector<std::u16string> keys;
  keys.reserve(lines.size());
  for (const auto& line : lines) keys.push_back(NaturalSortKey(line));
  // A listing is nearly always in order already: check that in one pass before sorting.
  if (std::is_sorted(keys.begin(), keys.end())) return;

  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
  TListing sorted;
  sorted.reserve(lines.size());
  for (const std::size_t i : order) sorted.push_back(std::move(lines[i]));
  lines = std::move(sorted);
}

}  // namespace quorrin
