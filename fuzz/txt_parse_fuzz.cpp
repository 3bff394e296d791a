// The .TXT reader on arbitrary bytes, then the writer: whatever was read, writing it, reading
// that back and writing again gives the same file.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/txt_file.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const TListing lines = ParseTXT(std::span<const std::uint8_t>(data, size));
  const auto written = BuildTXT(lines);
  if (BuildTXT(ParseTXT(written)) != written) __builtin_trap();
  return 0;
}
