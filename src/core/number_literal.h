#pragma once
// Numeric literals in a program image: the visible characters, the marker 0x0E and five value
// bytes, in the small-integer form (00 sign lo hi 00) for whole numbers -65536..65535 written
// without a point (also with a positive exponent, as "5e4"), or the floating form
// (exponent+129, sign|mantissa bits 30..24, 23..16, 15..8, 7..0) otherwise.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorrin {

using TNumberBytes = std::array<std::uint8_t, 5>;

// The five value bytes of a literal text (digits and a point, optionally an exponent such as
// "e-3"; no sign), or nullopt when it is not a decimal number or its value lies outside the
// floating form's range.
std::optional<TNumberBytes> EncodeNumber(std::u16string_view literal);

// The small-integer form of a value 0..65535.
TNumberBytes SmallIntegerForm(std::uint16_t value);

}  // namespace quorrin
