/*
 * Checks how tape programs are described for the selection list: a three-digit index, the payload
 * offset in eight hex digits, the name padded to ten characters, and a size text.
 */
#include "core/tape_selection.h"

#include <gtest/gtest.h>

namespace quorrin {
namespace {

TEST(TapeSelection, OneProgramAtTheStartIsDescribedForTheSelectionList) {
  const TImage image(300, 0xF5);
  const auto programs = ScanTape(BuildTapeProgram(image, u"HELLO", TProgramInfo::ForImage(300)));
  ASSERT_EQ(programs.size(), 1u);
  // 0x18 = 24 is where the payload starts: the 21-byte header block, then the data block's two
  // length bytes and its flag.
  EXPECT_EQ(programs[0].OFS, 0x18u);
  EXPECT_EQ(programs[0].Name, u"HELLO     ");
  EXPECT_EQ(SelectionText(1, programs[0]), u"001 - 00000018 - HELLO      - 300 bytes");
  EXPECT_EQ(programs[0].ToString(), u"00000018 - HELLO      - 300 bytes");
}

TEST(TapeSelection, SizeTextRoundsHalfAwayFromZeroWithTheGivenSeparator) {
  const struct {
    std::uint32_t length;
    char16_t separator;
    std::u16string text;
  } cases[] = {
      {0, u'.', u"0 bytes"},      {1023, u'.', u"1023 bytes"}, {1024, u'.', u"1.00 Kb"},
      {1034, u'.', u"1.01 Kb"},   {1152, u'.', u"1.13 Kb"},    {1536, u',', u"1,50 Kb"},
      {65533, u'.', u"64.00 Kb"}, {10240, u'.', u"10.00 Kb"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SizeText(c.length, c.separator), c.text) << c.length;
  }
  EXPECT_EQ(SelectionText(12, TTapeProgram::Create(0xABCDEF01, 2048, u"X"), u','),
            u"012 - ABCDEF01 - X - 2,00 Kb");
}

}  // namespace
}  // namespace quorrin
