/*
 * Parses a whole string as a long double with std::from_chars in general format; leftover
 * characters or an out-of-range value give nothing.
 */
#include "platform/numbers.h"

#include <charconv>
#include <system_error>

namespace quorrin::platform {

std::optional<long double> DecimalToLongDouble(std::string_view text) {
  long double value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
  if (error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace quorrin::platform
