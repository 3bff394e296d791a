#include "core/number_literal.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/text.h"

namespace quorrin {
namespace {

std::string Hex(const std::optional<TNumberBytes>& bytes) {
  if (!bytes) return "fails";
  std::string out;
  for (const auto b : *bytes) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (!out.empty()) out += ' ';
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

TEST(NumberLiteralTest, WorkedValues) {
  const struct {
    const char* Literal;
    const char* Bytes;
  } cases[] = {
      {"0", "00 00 00 00 00"},
      {"10", "00 00 0A 00 00"},
      {"007", "00 00 07 00 00"},
      {"256", "00 00 00 01 00"},
      {"65535", "00 00 FF FF 00"},
      {"65536", "91 00 00 00 00"},
      {"100000", "91 43 50 00 00"},
      {"1000000", "94 74 24 00 00"},
      {"0.5", "80 00 00 00 00"},
      {"0.75", "80 40 00 00 00"},
      {"0.1", "7D 4C CC CC CD"},
      {"1.5", "81 40 00 00 00"},
      {"2.5", "82 20 00 00 00"},
      {"12.0", "84 40 00 00 00"},
      {"12.", "84 40 00 00 00"},           // a trailing point still means the floating form
      {"1.9999999999", "82 00 00 00 00"},  // the rounded mantissa carries into the exponent
      {"0.0", "00 00 00 00 00"},           // zero has no exponent: stored as the integer zero
      {"00.000", "00 00 00 00 00"},
      {"-1", "00 FF FF FF 00"},
      {"-65536", "00 FF 00 00 00"},
      {"1.2.3", "fails"},
      {"", "fails"},
      {".", "fails"},
      {"1,5", "fails"},
      // Exponents: digits scaled up to a whole number keep the small-integer form, as the
      // machine stores "5e4"; anything else is floating.
      {"5e4", "00 00 50 C3 00"},
      {"1e5", "91 43 50 00 00"},
      {"1E30", "E4 49 F2 C9 CD"},  // the machine stored ... CE, one unit above
      {"5e-1", "80 00 00 00 00"},
      {"1.5e1", "84 70 00 00 00"},
      {"1e", "fails"},
      {"1e+", "fails"},
      {"e5", "fails"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(EncodeNumber(Ascii(c.Literal))), c.Bytes) << c.Literal;
  }
}

// Literals of up to 19 significant digits scaled by at most 10^27 are converted in one exact
// step; the others by the full decimal conversion. Both must give the same bytes: these rows
// stand on both sides of each limit, with the bytes of the full conversion.
TEST(NumberLiteralTest, ShortAndLongConversionsAgree) {
  const struct {
    const char* Literal;
    const char* Bytes;
  } cases[] = {
      {"0.05", "7C 4C CC CC CD"},
      {"-0.05", "7C CC CC CC CD"},
      {"3.14159", "82 49 0F CF 81"},
      {"1234567890123456789e-27", "63 29 AD 7E FB"},
      {"1234567890123456789e-28", "60 07 BD FF 2F"},
      {"12345678901234567891e-10", "9F 13 2C 05 A4"},
      {"0.1234567890123456789", "7D 7C D6 E9 BA"},
      {"0.12345678901234567891", "7D 7C D6 E9 BA"},
      {"1e27", "DA 4E CB 8F 28"},
      {"1e28", "DE 01 3F 39 79"},
      {"0.000000000000000000000000001", "27 1E 74 D1 B8"},
      {"0.0000000000000000000000000001", "23 7D 87 B5 F3"},
      {"9999999999999999999.5", "C0 0A C7 23 05"},
      {"2.5e-3", "78 23 D7 0A 3D"},
      {"4.5e4", "90 2F C8 00 00"},
      {"000000000000000000000000.75", "80 40 00 00 00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(EncodeNumber(Ascii(c.Literal))), c.Bytes) << c.Literal;
  }
}

TEST(NumberLiteralTest, ExponentRange) {
  // 2^-128 is the smallest value with an exponent byte; half of it would need exponent byte 0.
  const std::string twoPowMinus128 =
      "0.0000000000000000000000000000000000000029387358770557187699218413430556141945466638919"
      "302188037718792657989060282421112060546875";
  const std::string mantissaAllOnes = "170141183420855150474555134919112130560";  // 2^127-2^95
  // 2^127-2^94-2^63, the largest 64-bit value whose mantissa does not round up to 2^127.
  const std::string largestThatPasses = "170141183440662191093897847280643342336";
  // 2^127-2^94-1 rounds to 2^127-2^94 in 64 bits, and that mantissa rounds up to 2^127.
  const std::string roundsUpTo2Pow127 = "170141183440662191103121219317498118143";
  const std::string twoPow127 = "170141183460469231731687303715884105728";
  const struct {
    std::string Literal;
    const char* Bytes;
  } cases[] = {
      {twoPowMinus128, "01 00 00 00 00"},
      {"0.000000000000000000000000000000000000002", "fails"},  // exponent would be -129
      {mantissaAllOnes, "FF 7F FF FF FF"},
      {largestThatPasses, "FF 7F FF FF FF"},
      {roundsUpTo2Pow127, "fails"},
      {twoPow127, "fails"},
      {std::string(400, '9'), "fails"},  // too long for even the widest type
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(EncodeNumber(Ascii(c.Literal))), c.Bytes) << c.Literal;
  }
}

// Decoding the floating form gives back the value to within half a unit of the 31-bit mantissa.
TEST(NumberLiteralTest, FloatingFormRoundTrips) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 500; ++i) {
    const long double value =
        std::ldexp(static_cast<long double>(random() >> 11), static_cast<int>(random() % 80) - 60);
    if (value == 0) continue;
    char text[128];
    std::snprintf(text, sizeof text, "%.30Lf", value);
    const auto bytes = EncodeNumber(Ascii(text));
    ASSERT_TRUE(bytes) << text;
    const auto& b = *bytes;
    ASSERT_NE(b[0], 0) << text;
    const std::uint32_t mantissa = (std::uint32_t{b[1]} & 0x7F) << 24 | std::uint32_t{b[2]} << 16 |
                                   std::uint32_t{b[3]} << 8 | b[4];
    const long double decoded = std::ldexp(1.0L + mantissa / 2147483648.0L, b[0] - 129);
    EXPECT_LE(std::fabs(decoded - std::stold(text)), std::ldexp(decoded, -32) * 1.0001L) << text;
  }
}

TEST(NumberLiteralTest, SmallIntegerForm) {
  EXPECT_EQ(Hex(SmallIntegerForm(0)), "00 00 00 00 00");
  EXPECT_EQ(Hex(SmallIntegerForm(9999)), "00 00 0F 27 00");
  EXPECT_EQ(Hex(SmallIntegerForm(65535)), "00 00 FF FF 00");
}

}  // namespace
}  // namespace quorrin
