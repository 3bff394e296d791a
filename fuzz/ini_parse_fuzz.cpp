// The settings file parser on arbitrary text: it must never crash, anything it accepts must come
// back unchanged through the writer, and the escapes must carry any bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "velmora/ini_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorrin::velmora;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto tree = ParseIni(text)) {
    const std::string written = FormatIni(*tree);
    const auto again = ParseIni(written);
    if (!again || FormatIni(*again) != written) __builtin_trap();
  }

  if (UnescapeIniName(EscapeIniName(text)) != text) __builtin_trap();
  if (UnescapeIniText(EscapeIniText(text)) != text) __builtin_trap();
  return 0;
}
