#include "core/decode.h"

#include <gtest/gtest.h>

#include <random>

#include "core/text.h"
#include "support/program_lines.h"

namespace quorrin {
namespace {

using namespace std::literals;

using testutil::Concat;
using testutil::Line;

const TImage kGoto10 = {0xEC, 0x31, 0x30, 0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00};

TEST(DecodeTest, ListsTheDemoProgram) {
  const TImage image = Concat({Line(10, {0xF5, 0x22, 0x41, 0x22}), Line(20, kGoto10)});
  EXPECT_EQ(DECODE(image, u"DEMO"),
            (TListing{u"#program DEMO", u"  10 PRINT \"A\"", u"  20 GOTO 10"}));
}

TEST(DecodeTest, NameAndLineNumbers) {
  EXPECT_EQ(DECODE({}, u"  HELLO     "), TListing{u"#program HELLO"});
  EXPECT_EQ(DECODE({}, u""), TListing{u"#program "});
  const TImage image = Concat({Line(1, {0xFB}), Line(9999, {0xFB}), Line(10000, {0xFB})});
  EXPECT_EQ(DECODE(image, u"X"), (TListing{u"#program X", u"   1 CLS ", u"9999 CLS "}));
}

// The header's autostart value comes out as the directive line a listing reads it back from;
// values that name no line 0 to 9999 have no such line.
TEST(DecodeTest, AutostartLineAfterTheName) {
  const TImage image = Line(10, {0xFB});
  const struct {
    std::uint16_t AutoStart;
    TListing Lines;
  } cases[] = {
      {10, {u"#program X", u"#autostart 10", u"  10 CLS "}},
      {0, {u"#program X", u"#autostart 0", u"  10 CLS "}},
      {9999, {u"#program X", u"#autostart 9999", u"  10 CLS "}},
      {10000, {u"#program X", u"  10 CLS "}},
      {kNoAutoStart, {u"#program X", u"  10 CLS "}},
      {0xFFFF, {u"#program X", u"  10 CLS "}},
  };
  for (const auto& c : cases) EXPECT_EQ(DECODE(image, u"X", c.AutoStart), c.Lines) << c.AutoStart;
}

TEST(DecodeTest, BodyText) {
  const struct {
    const char* Name;
    TImage Body;
    std::u16string_view Text;
  } cases[] = {
      {"trailing keyword space kept", {0xF5}, u"  10 PRINT "},
      {"empty body", {}, u"  10 "},
      {"spaces around a colon", {0x61, 0x20, 0x20, 0x3A, 0x20, 0x62}, u"  10 a:b"},
      {"space after a keyword merges", {0xF5, 0x20, 0x61}, u"  10 PRINT a"},
      {"runs of spaces shrink", {0x61, 0x20, 0x20, 0x20, 0x2B, 0x20, 0x62}, u"  10 a + b"},
      {"leading blanks trimmed", {0x20, 0x20, 0x41}, u"  10 A"},
      {"graphics in a string", {0x22, 0x90, 0x8F, 0x22}, u"  10 \"\u24B6\u2588\""},
      {"same bytes as keywords", {0x90, 0x8F}, u"  10 ON ERROR "},
      {"number bytes hidden",
       {0xF5, 0x31, 0x2E, 0x35, 0x0E, 0x81, 0x40, 0x00, 0x00, 0x00},
       u"  10 PRINT 1.5"},
      {"value bytes that look like tokens",
       {0x31, 0x0E, 0xF5, 0x22, 0x0D, 0x3A, 0x20, 0x41},
       u"  10 1A"},
      {"OPEN # packed after a colon", {0xFB, 0x3A, 0xD3, 0x34}, u"  10 CLS:OPEN# 4"},
      {"GO TO packed after a colon",
       {0x61, 0x3A, 0x20, 0x47, 0x4F, 0x20, 0x54, 0x4F, 0x20, 0x35},
       u"  10 a:GOTO 5"},
      {"no spacing around strings", {0x61, 0x22, 0x62, 0x22, 0x63}, u"  10 a\"b\"c"},
      {"THEN after a number", {0xFA, 0x61, 0x3D, 0x31, 0xCB, 0xFB}, u"  10 IF a=1 THEN CLS "},
      // NextBASIC 2.08 keywords outside strings; inside, the same bytes are block graphics.
      {"ELSE IF and ENDIF", {0x98, 0x83, 0x61, 0x3A, 0x84}, u"  10 ELSE IF a:ENDIF"},
      {"2.08 bytes in a string", {0x22, 0x81, 0x84, 0x86, 0x22}, u"  10 \"\u259D\u2597\u259A\""},
      {"a function keyword before digits", {0x25, 0xA5, 0x39}, u"  10 %RND9"},
      {"... and before a name",
       {0x25, 0xA5, 0x78, 0x3A, 0x84, 0x84, 0x55},
       u"  10 %RND x:ENDIF ENDIF U"},
      // A control code keeps its parameter bytes: never a keyword, never trimmed as a blank.
      {"control code parameters",
       {0x10, 0x00, 0x11, 0xEB, 0x00, 0xF9, 0x41, 0x10, 0x20, 0x3A, 0xFB},
       u"  10 \x10\x00\x11\u00EB\x00RANDOMIZE A\x10 :CLS "sv},
  };
  for (const auto& c : cases) {
    const TListing listing = DECODE(Line(10, c.Body), u"");
    ASSERT_EQ(listing.size(), 2u) << c.Name;
    EXPECT_EQ(listing[1], c.Text) << c.Name;
  }
}

TEST(DecodeTest, DamagedImages) {
  const TImage ten = Line(10, {0xFB});
  // Machine code in a REM with 0x0D bytes of its own, and a comment with an odd quote.
  const TImage remCode = Line(20, {0xEA, 0x41, 0x0D, 0x22, 0x0D, 0xC9});
  const TImage oddQuote = Line(20, {0xEA, 0x69, 0x74, 0x22, 0x73});
  const struct {
    const char* Name;
    TImage Image;
    TListing Lines;
  } cases[] = {
      {"cut line header", Concat({ten, {0x00, 0x14, 0x05}}), {u"  10 CLS "}},
      {"body without 0x0D",
       Concat({ten, {0x00, 0x14, 0x09, 0x00, 0xF5, 0x41}}),
       {u"  10 CLS ", u"  20 PRINT A"}},
      {"unclosed string at the end",
       Concat({ten, {0x00, 0x14, 0x09, 0x00, 0xF5, 0x22, 0x41}}),
       {u"  10 CLS ", u"  20 PRINT \"A"}},
      {"cut inside number bytes",
       Concat({ten, {0x00, 0x14, 0x09, 0x00, 0x31, 0x0E, 0x00}}),
       {u"  10 CLS ", u"  20 1"}},
      {"length past the image",
       Concat({Line(10, {0xFB}, 900), Line(20, {0xFB})}),
       {u"  10 CLS ", u"  20 CLS "}},
      // Where the length field does not land on a 0x0D, the line ends where its count reaches
      // zero, with or without a 0x0D; a count that a number's value bytes jump over ends
      // nothing, and the 0x0D does.
      {"length counts to zero without a 0x0D",
       Concat({{0x00, 0x0A, 0x02, 0x00, 0xF5, 0x41}, Line(20, {0xFB})}),
       {u"  10 PRINT A", u"  20 CLS "}},
      {"length too short",
       Concat({Line(10, {0xF5, 0x41, 0x42}, 1), Line(20, {0xFB})}),
       {u"  10 PRINT "}},
      {"count jumped over by a number's value",
       Concat({Line(10, {0x31, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0xFB}, 3), Line(20, {0xFB})}),
       {u"  10 1 CLS ", u"  20 CLS "}},
      {"REM machine code kept whole",
       Concat({ten, remCode, Line(30, {0xFB})}),
       {u"  10 CLS ", u"  20 REM A", u"  30 CLS "}},
      {"odd quote stays in its line",
       Concat({ten, oddQuote, Line(30, {0xFB})}),
       {u"  10 CLS ", u"  20 REM it\"s", u"  30 CLS "}},
      {"odd quote, length broken",
       Concat({Line(20, {0xEA, 0x22, 0x41}, 0), Line(30, {0xFB})}),
       {u"  20 REM \"A", u"  30 CLS "}},
  };
  for (const auto& c : cases) {
    TListing expected = c.Lines;
    expected.insert(expected.begin(), u"#program ");
    EXPECT_EQ(DECODE(c.Image, u""), expected) << c.Name;
  }
}

// Every cut of a valid image, and random bytes, list without reading past the array (the
// sanitizer build checks the reads) and never list more lines than the bytes can hold.
TEST(DecodeTest, AnyBytesListWithoutFault) {
  const TImage image = Concat(
      {Line(10, {0xF5, 0x22, 0x90, 0x22}), Line(20, kGoto10), Line(30, {0xEA, 0x22, 0x0D, 0x41})});
  for (std::size_t n = 0; n <= image.size(); ++n) {
    const TImage cut(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_LE(DECODE(cut, u"").size(), 1 + (n + 3) / 4) << n;
  }
  std::mt19937 random(7);
  for (int round = 0; round < 2000; ++round) {
    TImage bytes(random() % 48);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() % 4 == 0 ? 0 : random());
    EXPECT_LE(DECODE(bytes, u"").size(), 1 + (bytes.size() + 3) / 4);
  }
}

TEST(DecodeTest, JoinLinesEndsEveryLineWithCRLF) {
  EXPECT_EQ(JoinLines({}), u"");
  EXPECT_EQ(JoinLines({u"#program A", u"  10 CLS "}), u"#program A\r\n  10 CLS \r\n");
}

}  // namespace
}  // namespace quorrin
