// The listing renumbering engine on arbitrary text; the first input bytes choose the options.
// A refused listing is left as it was, and a renumbered listing whose blocks came out in order
// renumbers again to itself. (New numbers above 9999 are kept, but a run refuses them as old
// numbers, so such a listing is not run again.)

#include <cstddef>
#include <cstdint>

#include "core/errors.h"
#include "core/renumber_listing.h"
#include "fuzz_input.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TInput input(data, size);
  const std::uint8_t flags = input.Byte();
  TRenumberOptions options;
  options.DefaultStep = input.Byte();
  options.UseIntExpr = flags & 1;
  const TListing original = fuzz::LinesOf(input.Rest(), flags & 2);

  TListing lines = original;
  TBlocks blocks;
  try {
    blocks = Renumber(lines, options).Blocks;
  } catch (const EFailure&) {
    if (lines != original) __builtin_trap();
    return 0;
  }
  if (!fuzz::InAscendingOrder(blocks)) return 0;
  for (const TBlock& block : blocks) {
    if (block.NewLast > kMaxLineNumber) return 0;
  }
  const TListing first = lines;
  Renumber(lines, options);
  if (lines != first) __builtin_trap();
  return 0;
}
