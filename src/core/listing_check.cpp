#include "core/listing_check.h"

#include <algorithm>
#include <set>

#include "core/encode.h"
#include "core/errors.h"
#include "core/listing_directives.h"
#include "core/text.h"

namespace quorrin {

std::vector<TListingFault> CheckListing(const TListing& lines) {
  std::vector<TListingFault> faults;
  std::set<std::size_t> refused;
  const TListingDirectives directives =
      ReadDirectives(lines, [&](std::size_t index, const std::string& message) {
        faults.push_back({index + 1, message});
        refused.insert(index);
      });
  TListing numbered = lines;
  ApplyDirectives(numbered, directives);

  for (std::size_t i = 0; i < numbered.size(); ++i) {
    const std::u16string_view text = TrimView(numbered[i]);
    if (text.empty() || text.front() == kDirectiveMark || refused.count(i) != 0) continue;
    try {
      RequireLineNumber(text, i);
      // Alone, the line is its own listing: the same preparation and tokenizer as in the whole.
      ENCODE(TListing{numbered[i]});
    } catch (const EFailure& e) {
      faults.push_back({i + 1, e.what()});
    }
  }
  std::stable_sort(faults.begin(), faults.end(),
                   [](const TListingFault& a, const TListingFault& b) { return a.Line < b.Line; });

  // The whole listing once more, for what only the whole shows; its message, when no line gave
  // it already, goes last.
  try {
    ENCODE(lines);
  } catch (const EFailure& e) {
    const bool named = std::any_of(faults.begin(), faults.end(),
                                   [&](const TListingFault& f) { return f.Message == e.what(); });
    if (!named) faults.push_back({0, e.what()});
  }
  return faults;
}

}  // namespace quorrin
