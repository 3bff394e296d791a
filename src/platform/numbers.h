#pragma once
// Decimal text to the widest floating type, correctly rounded on every system. (The C++
// library of MinGW-w64 rounds std::from_chars for long double through double, which changes
// the hidden value of large literals; its C library's strtold is exact.)

#include <optional>
#include <string_view>

namespace quorrin::platform {

// Text of the form [-]digits[.digits] (or .digits), with an optional exponent (e or E, an
// optional sign, digits), rounded to the nearest long double, whatever the C locale's decimal
// point. Nothing for any other text or a value out of range.
std::optional<long double> DecimalToLongDouble(std::string_view text);

}  // namespace quorrin::platform
