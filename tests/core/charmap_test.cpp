/*
 * Checks the two-way map between Spectrum byte codes and UTF-16: the 16 mapped codes go to their
 * characters and back, and any other value passes through unchanged in either direction.
 */
#include "core/charmap.h"

#include <gtest/gtest.h>

namespace quorrin {
namespace {

TEST(CharmapTest, ToUniCode) {
  const struct {
    std::uint8_t Code;
    char16_t Unicode;
  } cases[] = {
      {0x80, 0x2591}, {0x81, 0x259D}, {0x87, 0x259C}, {0x8F, 0x2588},  // block graphics
      {0x90, 0x24B6}, {0xA4, 0x24CA},                                  // UDGs A and U
      {0xA5, 0x00A5}, {0x7F, 0x007F}, {0x41, 0x0041}, {0x00, 0x0000},  // unchanged
  };
  for (const auto& c : cases) EXPECT_EQ(ToUniCode(c.Code), c.Unicode) << int(c.Code);
}

TEST(CharmapTest, FromUniCode) {
  const struct {
    char16_t Unicode;
    // Wider than a byte, so an unmapped character such as 0x24CB can come back unchanged.
    std::uint16_t Code;
  } cases[] = {
      {0x2591, 0x80},   {0x2588, 0x8F},   {0x24B6, 0x90}, {0x24CA, 0xA4}, {0x24CB, 0x24CB},
      {0x24B5, 0x24B5}, {0x2592, 0x2592}, {0x2580, 0x83}, {0x0041, 0x41},
  };
  for (const auto& c : cases) EXPECT_EQ(FromUniCode(c.Unicode), c.Code) << int(c.Unicode);
}

TEST(CharmapTest, MapsAreExactInversesOnEveryCode) {
  InitUnicode();
  // A second call must leave the tables as they were after the first, which the size checks below
  // pin.
  InitUnicode();
  EXPECT_EQ(UniCode().size(), 16u);
  EXPECT_EQ(Spectrum().size(), 16u);
  for (unsigned code = 0; code <= 0xFF; ++code) {
    EXPECT_EQ(FromUniCode(ToUniCode(static_cast<std::uint8_t>(code))), code) << code;
  }
  for (const auto& [code, unicode] : UniCode()) EXPECT_EQ(Spectrum().at(unicode), code);
}

}  // namespace
}  // namespace quorrin
