// The .BAS reader on arbitrary bytes: it must accept or refuse with a message, never read past
// the file, and a file it accepts must come back unchanged through the writer.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/decode.h"
#include "core/errors.h"
#include "core/plus3dos.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);

  // A header read at any offset either stands wholly inside the data or is refused.
  T3DOS header;
  std::size_t pos = size / 2;
  const std::size_t before = pos;
  if (header.Read(file, pos) && (pos != before + k3DOSHeaderSize || pos >= size)) __builtin_trap();

  TBasContent content;
  try {
    content = ParseBAS(file);
  } catch (const EFailure&) {
    return 0;
  }
  if (content.Image.size() > size) __builtin_trap();
  DECODE(content.Image, u"fuzz");

  // A header with nothing behind it is not taken as one, so an empty image cannot come back.
  if (content.Image.empty()) return 0;
  const THeaderVersion version = content.Header.value_or(THeaderVersion{1, 0});
  for (const bool pad : {false, true}) {
    const auto again = ParseBAS(BuildBAS(content.Image, version, content.Info, pad));
    if (again.Image != content.Image || !again.Header || again.Header->Iss != version.Iss ||
        again.Header->Ver != version.Ver || again.Info.AutoStart != content.Info.AutoStart ||
        again.Info.ProgSize > again.Image.size()) {
      __builtin_trap();
    }
  }
  return 0;
}
