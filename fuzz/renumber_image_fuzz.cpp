// The image renumbering engine on arbitrary images, and the listing engine on their listings.
// The first input bytes choose the options. A renumbered program whose blocks came out in order
// renumbers again to itself when references are written as numbers. (Written as "%" and digits,
// a reference has no end mark: in a damaged line where a digit follows a number's hidden value,
// that digit joins the new reference, and the next run reads a different line number.)

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/decode.h"
#include "core/errors.h"
#include "core/renumber_image.h"
#include "core/renumber_listing.h"
#include "fuzz_input.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TInput input(data, size);
  const std::uint8_t flags = input.Byte();
  TRenumberOptions options;
  options.DefaultStep = input.Byte();  // 0 and above 100 are clamped by the engines
  options.UseIntExpr = flags & 1;
  const std::uint16_t autoStart = input.Word();
  std::optional<std::size_t> programLength;
  if (flags & 2) programLength = input.Word();
  const auto image = input.Rest();

  try {
    const TImageRenumbering first = Renumber(image, options, programLength, autoStart);
    if (first.ProgramLength > first.Image.size()) __builtin_trap();
    if (!options.UseIntExpr && fuzz::InAscendingOrder(first.Blocks)) {
      const TImageRenumbering second =
          Renumber(first.Image, options, first.ProgramLength, first.AutoStart);
      if (second.Image != first.Image || second.AutoStart != first.AutoStart) __builtin_trap();
    }
  } catch (const EFailure&) {
  }

  TListing lines = DECODE(image, u"fuzz");
  try {
    Renumber(lines, options);
  } catch (const EFailure&) {
  }
  return 0;
}
