#pragma once
// Numeric literals in a program image: the visible characters, the marker 0x0E and five value
// bytes, in the small-integer form (00 sign lo hi 00) for whole numbers -65536..65535 written
// without a point (also with a positive exponent, as "5e4"), or the floating form
// (exponent+129, sign|mantissa bits 30..24, 23..16, 15..8, 7..0) otherwise.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/text.h"

namespace quorrin {

using TNumberBytes = std::array<std::uint8_t, 5>;

constexpr std::int32_t kSmallIntegerMin = -65536;
constexpr std::int32_t kSmallIntegerMax = 65535;

// The small-integer form of a value kSmallIntegerMin..kSmallIntegerMax.
constexpr TNumberBytes SignedSmallForm(std::int32_t value) {
  const bool negative = value < 0;
  const auto field = static_cast<std::uint32_t>(negative ? value + 65536 : value);
  return {0x00, static_cast<std::uint8_t>(negative ? 0xFF : 0x00),
          static_cast<std::uint8_t>(field & 0xFF), static_cast<std::uint8_t>(field >> 8), 0x00};
}

// EncodeNumber for every literal that is not a whole number in the small-integer range.
std::optional<TNumberBytes> EncodeOtherNumber(std::u16string_view literal);

// The five value bytes of a literal text (digits and a point, optionally an exponent such as
// "e-3"; no sign), or nullopt when it is not a decimal number or its value lies outside the
// floating form's range. Whole numbers of the small-integer range, most literals, are handled
// inline: the tokenizer meets one in nearly every statement.
inline std::optional<TNumberBytes> EncodeNumber(std::u16string_view literal) {
  if (const auto whole = TryStrToInt(literal);
      whole && *whole >= kSmallIntegerMin && *whole <= kSmallIntegerMax) {
    return SignedSmallForm(*whole);
  }
  return EncodeOtherNumber(literal);
}

// The small-integer form of a value 0..65535.
TNumberBytes SmallIntegerForm(std::uint16_t value);

}  // namespace quorrin
