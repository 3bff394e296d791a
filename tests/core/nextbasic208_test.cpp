// The keywords NextBASIC 2.08 added below the others (0x81..0x86), on the three programs of the
// corpus made by a converter that follows NextBASIC 2.08 (t2b_*208.bas).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "core/decode.h"
#include "core/encode.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/corpus.h"

namespace quorrin {
namespace {


TImage Fixture(const char* name) {
  return ParseBAS(ReadFileBytes(testutil::CorpusPath(std::string("bas/") + name))).Image;
}

class NextBasic208 : public testing::Test {
 protected:
  void SetUp() override {
    QUORRIN_SKIP_WITHOUT_CORPUS();
  }
};

TEST_F(NextBasic208, FixturesListEveryLineWithItsKeywords) {
  EXPECT_EQ(DECODE(Fixture("t2b_simple208.bas"), u"s"),
            (TListing{u"#program s", u"  10 IF 1<2:PRINT \"1\"",
                      u"  20 ELSE IF 1 < 2:PRINT \"ELSE\"", u"  30 ENDIF"}));
  EXPECT_EQ(
      DECODE(Fixture("t2b_ifelse208.bas"), u"i"),
      (TListing{u"#program i", u"  10 LET x=0", u" 100 IF x>7:PRINT \"x>7\"",
                u" 105 IF x>1000:PRINT \"In fact it's huge\"",
                u" 110 ELSE PRINT \"But not too big\"", u" 115 ENDIF",
                u" 120 ELSE IF x>3:PRINT \"x>3 but x<=7\"", u" 140 ELSE IF x=3:PRINT \"x=3\"",
                u" 160 ELSE ", u" 170 PRINT \"x is too small to bother with\"", u" 180 ENDIF"}));
  EXPECT_EQ(
      DECODE(Fixture("t2b_simpler208.bas"), u"p"),
      (TListing{u"#program p", u"  10 IF 0:PRINT 0", u"  20 ELSE IF 1:PRINT 1", u"  30 ENDIF"}));
}

// Through a .TXT file and back the keywords stay keywords. Every IF without THEN comes back as
// the IF that opens a block (0x83); the converter that made the fixtures wrote the first IF of
// a block as 0xFA. The machine's blank before a value marker (line 20: "1 ", 0x0E) comes back
// behind the value.
TEST_F(NextBasic208, FixturesComeBackFromATxtFile) {
  const TImage simple = Fixture("t2b_simple208.bas");
  TImage expected = simple;
  expected[4] = 0x83;  // line 10: IF 1<2
  // Line 20, from offset 33: 20 0E 00 00 01 00 00 becomes 0E 00 00 01 00 00 20.
  std::rotate(expected.begin() + 33, expected.begin() + 34, expected.begin() + 40);
  EXPECT_EQ(ENCODE(ParseTXT(BuildTXT(DECODE(simple, u"s")))), expected);

  const TImage ifElse = Fixture("t2b_ifelse208.bas");
  const TListing listing = DECODE(ifElse, u"i");
  TImage tokenized = ENCODE(ParseTXT(BuildTXT(listing)));
  // The fixture holds variables behind its lines; the lines themselves are the same apart from
  // the two IFs that open blocks.
  TImage lines(ifElse.begin(), ifElse.begin() + static_cast<std::ptrdiff_t>(tokenized.size()));
  lines[0x13] = 0x83;  // line 100
  lines[0x29] = 0x83;  // line 105
  EXPECT_EQ(tokenized, lines);
}

}  // namespace
}  // namespace quorrin
