// Checking a listing on arbitrary text: the check goes on past every refused line and still
// agrees with ENCODE, which stops at the first: no fault where ENCODE takes the listing, and
// ENCODE's message among the faults where it does not; the faults in listing order, each naming
// a line of the listing, a fault of the whole program last.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "core/encode.h"
#include "core/errors.h"
#include "core/listing_check.h"
#include "fuzz_input.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TInput input(data, size);
  const bool utf8 = input.Byte() & 1;
  const TListing lines = fuzz::LinesOf(input.Rest(), utf8);

  const std::vector<TListingFault> faults = CheckListing(lines);
  for (std::size_t i = 0; i < faults.size(); ++i) {
    if (faults[i].Line > lines.size() || faults[i].Message.empty()) __builtin_trap();
    // In listing order; a fault of the whole program (line 0) only last.
    if (faults[i].Line == 0 && i + 1 != faults.size()) __builtin_trap();
    if (i > 0 && faults[i].Line != 0 && faults[i].Line < faults[i - 1].Line) __builtin_trap();
  }
  try {
    ENCODE(lines);
  } catch (const EFailure& e) {
    const bool named = std::any_of(faults.begin(), faults.end(),
                                   [&](const TListingFault& f) { return f.Message == e.what(); });
    if (!named) __builtin_trap();
    return 0;
  }
  if (!faults.empty()) __builtin_trap();
  return 0;
}
