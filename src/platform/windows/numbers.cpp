/*
 * Parses a decimal into a long double on Windows with strtold, once IsDecimal has matched the
 * whole text against the form std::from_chars takes, so both systems accept the same strings.
 */
#include "platform/numbers.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace quorrin::platform {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// [-]digits[.digits] or [-].digits, then an optional exponent: what std::from_chars takes in
// its general format.
bool IsDecimal(std::string_view text) {
  auto digits = [](std::string_view part) {
    for (const char c : part) {
      if (!IsDigit(c)) return false;
    }
    return true;
  };
  if (text.starts_with('-')) text.remove_prefix(1);
  if (const std::size_t e = text.find_first_of("eE"); e != std::string_view::npos) {
    std::string_view exponent = text.substr(e + 1);
    if (exponent.starts_with('-') || exponent.starts_with('+')) exponent.remove_prefix(1);
    if (exponent.empty() || !digits(exponent)) return false;
    text = text.substr(0, e);
  }
  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Either side of the point may be empty, not both: "-1.5e3", ".5" and "5." pass; ".", "1e", "+1"
  // and "1.2.3" fail, the last because "2.3" holds a point.
  return digits(whole) && digits(fraction) && !(whole.empty() && fraction.empty());
}

}  // namespace

std::optional<long double> DecimalToLongDouble(std::string_view text) {
  if (!IsDecimal(text)) return std::nullopt;
  std::string copy(text);
  // strtold reads the decimal point of the C locale.
  const std::lconv* conv = std::localeconv();
  // The '.' becomes the current locale's decimal point, so strtold reads "1.5" as 1.5 even where
  // that point is ','.
  if (const std::size_t point = copy.find('.'); point != std::string::npos && conv != nullptr &&
                                                conv->decimal_point != nullptr &&
                                                conv->decimal_point[0] != '\0') {
    copy.replace(point, 1, conv->decimal_point);
  }
  // Cleared so that ERANGE is known to come from this call; overflow and underflow both give
  // nothing.
  errno = 0;
  char* end = nullptr;
  const long double value = std::strtold(copy.c_str(), &end);
  if (end != copy.c_str() + copy.size() || errno == ERANGE) return std::nullopt;
  return value;
}

}  // namespace quorrin::platform
