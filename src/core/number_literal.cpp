#include "core/number_literal.h"

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "core/text.h"
#include "platform/numbers.h"

namespace quorrin {

namespace {

// The conversion needs exactly 64 bits of significand: the decimal text is rounded once to 64
// bits and then, exactly, to the 31-bit mantissa. x86-64 long double has that format.
static_assert(std::numeric_limits<long double>::digits == 64,
              "the floating form is computed in x87 extended precision");

constexpr int kExponentBias = 129;
constexpr int kMinExponent = -128;
constexpr int kMaxExponent = 126;
constexpr long double kTwoPow31 = 2147483648.0L;
constexpr std::uint32_t kMantissaCarry = 0x80000000u;
constexpr std::uint8_t kSignBit = 0x80;

// An optional sign, digits with at most one decimal point and at least one digit, and an
// optional exponent: "e" or "E", an optional sign and at least one digit ("8e37", "5E-3").
// The tokenizer never passes a leading sign; it is accepted here as the integer path accepts it.
struct TDecimalText {
  bool Valid = false;
  bool Point = false;
  bool NegativeExponent = false;
  bool Exponent = false;
};

TDecimalText ReadDecimalText(std::u16string_view text) {
  TDecimalText r;
  if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) text.remove_prefix(1);
  bool digit = false;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsDigit(c)) {
      digit = true;
    } else if (c == u'.' && !r.Point) {
      r.Point = true;
    } else {
      break;
    }
  }
  if (!digit) return r;
  if (i < text.size()) {
    if (text[i] != u'e' && text[i] != u'E') return r;
    ++i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
      r.NegativeExponent = text[i++] == u'-';
    if (i == text.size()) return r;
    for (; i < text.size(); ++i) {
      if (!IsDigit(text[i])) return r;
    }
    r.Exponent = true;
  }
  r.Valid = true;
  return r;
}

// Every integer of up to 19 digits, and every power of ten up to 10^27 (5^27 < 2^64), is exact
// in the 64-bit significand.
constexpr std::size_t kExactDigits = 19;
constexpr int kExactPowerOfTen = 27;

constexpr std::array<long double, kExactPowerOfTen + 1> kPowersOfTen = [] {
  std::array<long double, kExactPowerOfTen + 1> powers{};
  long double power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The value of a literal that ReadDecimalText accepted, when its significant digits and its
// power of ten are both exact in long double: then one division or multiplication rounds the
// true value to the nearest long double, as the full conversion does, at a small part of its
// cost (most literals are of this kind: 0.05, 3.14159, 1e5). Nothing for the others.
std::optional<long double> ExactDecimal(std::u16string_view text) {
  const bool negative = text.front() == u'-';
  if (negative || text.front() == u'+') text.remove_prefix(1);
  std::uint64_t digits = 0;
  std::size_t significant = 0;
  int scale = 0;  // the power of ten the digits stand for
  bool point = false;
  std::size_t i = 0;
  for (; i < text.size() && (IsDigit(text[i]) || text[i] == u'.'); ++i) {
    if (text[i] == u'.') {
      point = true;
      continue;
    }
    if (significant > 0 || text[i] != u'0') {
      if (++significant > kExactDigits) return std::nullopt;
      digits = digits * 10 + (text[i] - u'0');
    }
    if (point) --scale;
  }
  if (i < text.size()) {  // "e", an optional sign, digits
    ++i;
    const bool negativeExponent = text[i] == u'-';
    if (negativeExponent || text[i] == u'+') ++i;
    int exponent = 0;
    for (; i < text.size(); ++i) {
      exponent = exponent * 10 + (text[i] - u'0');
      if (exponent > 2 * kExactPowerOfTen) return std::nullopt;
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (scale < -kExactPowerOfTen || scale > kExactPowerOfTen) return std::nullopt;
  const auto whole = static_cast<long double>(digits);
  const long double value = scale < 0 ? whole / kPowersOfTen[-scale] : whole * kPowersOfTen[scale];
  return negative ? -value : value;
}

// The value rounded to the nearest long double, whatever the C locale's decimal point.
std::optional<long double> ParseDecimal(std::u16string_view text) {
  if (const auto exact = ExactDecimal(text)) return exact;
  if (text.front() == u'+') text.remove_prefix(1);  // the conversion takes a minus sign only
  std::string ascii(text.size(), '0');
  for (std::size_t i = 0; i < text.size(); ++i) ascii[i] = static_cast<char>(text[i]);
  return platform::DecimalToLongDouble(ascii);
}

}  // namespace

TNumberBytes SmallIntegerForm(std::uint16_t value) {
  return SignedSmallForm(value);
}

std::optional<TNumberBytes> EncodeOtherNumber(std::u16string_view literal) {
  const TDecimalText form = ReadDecimalText(literal);
  if (!form.Valid) return std::nullopt;
  const auto parsed = ParseDecimal(literal);
  if (!parsed) return std::nullopt;  // beyond even the extended range
  long double v = *parsed;
  // Zero has no exponent in the floating form; a written 0.0 is stored as the integer zero.
  if (v == 0) return SmallIntegerForm(0);
  // The machine scales digits without a point by a positive power of ten in whole numbers, so
  // "5e4" keeps the small-integer form that "50000" has.
  if (form.Exponent && !form.Point && !form.NegativeExponent && std::fabs(v) <= kSmallIntegerMax) {
    return SignedSmallForm(static_cast<std::int32_t>(v));
  }

  std::uint8_t sign = 0;
  if (v < 0) {
    sign = kSignBit;
    v = -v;
  }
  int exponent = std::ilogb(v);
  if (exponent < kMinExponent || exponent > kMaxExponent) return std::nullopt;

  // v / 2^E lies in [1, 2) with at most 63 fraction bits, so the scaled sum below is exact.
  const long double fraction = std::ldexp(v, -exponent) - 1.0L;
  auto mantissa = static_cast<std::uint32_t>(std::floor(fraction * kTwoPow31 + 0.5L));
  if (mantissa == kMantissaCarry) {  // rounded up to the next power of two
    mantissa = 0;
    if (++exponent > kMaxExponent) return std::nullopt;
  }
  return TNumberBytes{static_cast<std::uint8_t>(exponent + kExponentBias),
                      static_cast<std::uint8_t>(((mantissa >> 24) & 0x7F) | sign),
                      static_cast<std::uint8_t>((mantissa >> 16) & 0xFF),
                      static_cast<std::uint8_t>((mantissa >> 8) & 0xFF),
                      static_cast<std::uint8_t>(mantissa & 0xFF)};
}

}  // namespace quorrin
