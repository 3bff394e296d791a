// The listing preparation and ENCODE on arbitrary text: the tokenizer accepts or refuses with a
// message, and once an accepted listing has been through DECODE, its listing tokenizes to the
// same image again.
//
// That check is made only for text in which every character is printable and stored below the
// keyword tokens (plain characters and the block graphics). A character stored by its low eight
// bits can land on a keyword token or a control code where the tokenizer would never put one,
// and DECODE then shows a keyword glued to a name or trims the control code away with the
// blanks: text that no pass can bring back.

#include <cstddef>
#include <algorithm>
#include <cstdint>

#include "core/charmap.h"
#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"
#include "fuzz_input.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::TInput input(data, size);
  const bool utf8 = input.Byte() & 1;
  const TListing lines = fuzz::LinesOf(input.Rest(), utf8);

  // The external form: only the preparation runs here. It refuses what the internal tokenizer
  // refuses first (a malformed directive, a line without its number).
  TListing spaced = lines;
  bool prepared = true;
  try {
    PrepareListing(spaced, TTokenizer::External);
  } catch (const EFailure&) {
    prepared = false;
  }

  TImage image;
  try {
    image = ENCODE(lines);
  } catch (const EFailure&) {
    return 0;
  }
  if (!prepared) __builtin_trap();  // both tokenizers take the same listings
  if (image.empty()) return 0;
  const bool plain = std::all_of(lines.begin(), lines.end(), [](const std::u16string& line) {
    return std::all_of(line.begin(), line.end(), [](char16_t c) {
      const std::uint16_t code = FromUniCode(c);
      return code >= 0x20 && code < 0x90;
    });
  });
  if (!plain) return 0;
  const TImage settled = ENCODE(DECODE(image, u"fuzz"));
  if (ENCODE(DECODE(settled, u"fuzz")) != settled) __builtin_trap();
  return 0;
}
