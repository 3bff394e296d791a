// DECODE on arbitrary images: it never fails and never reads past the image, and its listing
// goes through the tokenizer without anything but the tokenizer's own refusals.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  const TListing lines = DECODE(image, u"  fuzz  ");
  if (lines.empty()) __builtin_trap();  // the "#program" line is always there
  JoinLines(lines);
  try {
    ENCODE(lines);
  } catch (const EFailure&) {
  }
  return 0;
}
