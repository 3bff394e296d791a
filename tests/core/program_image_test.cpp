/*
 * Checks how a program image is split into lines. ProgramEnd finds where the numbered lines stop,
 * and ReadLineSpan measures one line from its four-byte header and its body. The header holds the
 * number high byte first, then the length low byte first. As the expected values show, Line(n,
 * body) stores the body plus a closing 0x0D, and writes that count as the length unless a length
 * is given.
 */
#include "core/program_image.h"

#include <gtest/gtest.h>

#include "support/program_lines.h"

namespace quorrin {
namespace {

using testutil::Concat;
using testutil::Line;

TEST(ProgramImageTest, ProgramEnd) {
  // Each line is 4 header bytes, one body byte and 0x0D, so twoLines is 12 bytes long.
  const TImage twoLines = Concat({Line(10, {0xFB}), Line(20, {0xFB})});
  // Only three of a header's four bytes, so the program end stays before them.
  const TImage cut = {0x00, 0x0A, 0x02};
  const struct {
    const char* Name;
    TImage Image;
    std::size_t End;
  } cases[] = {
      {"empty", {}, 0},
      {"two lines", twoLines, twoLines.size()},
      {"variables behind the lines", Concat({twoLines, {0x61, 0x00, 0x05, 0x00}}), twoLines.size()},
      {"line 9999 is a line", Concat({twoLines, Line(9999, {})}), twoLines.size() + 5},
      {"10000 ends the program", Concat({twoLines, Line(10000, {})}), twoLines.size()},
      {"cut line header", Concat({twoLines, cut}), twoLines.size()},
      {"single byte left", Concat({twoLines, {0x00}}), twoLines.size()},
      {"body without 0x0D", Concat({twoLines, {0x00, 0x1E, 0x09, 0x00, 0xF5}}),
       twoLines.size() + 5},
  };
  for (const auto& c : cases) EXPECT_EQ(ProgramEnd(c.Image), c.End) << c.Name;
}

// The length field is used when it ends on a 0x0D. When it is too short, zero, past the image or
// lands in the next header, the body is scanned for 0x0D, stepping over the five bytes after each
// 0x0E. Example: Line(10, {0xEA, 0x41, 0x42}, 2) scans to 4 + 3 + 1 = 8.
TEST(ProgramImageTest, LineExtents) {
  // Machine code kept in a REM line: its 0x0D bytes are part of the line when the length
  // field says so.
  const TImage remCode = Line(10, {0xEA, 0x3E, 0x0D, 0xC9, 0x0D, 0x00});
  // The literal 13 holds 0x0D among its value bytes.
  const TImage thirteen = {0x31, 0x33, 0x0E, 0x00, 0x00, 0x0D, 0x00, 0x00};
  const struct {
    const char* Name;
    TImage Image;
    std::size_t End;
    bool Truncated;
  } cases[] = {
      {"length field", Line(10, {0xF5, 0x31}), 7, false},
      {"0x0D inside a REM, length trusted", remCode, remCode.size(), false},
      {"length too short", Line(10, {0xEA, 0x41, 0x42}, 2), 8, false},
      {"length past the image", Line(10, {0xEA, 0x41}, 500), 7, false},
      {"length zero", Line(10, {0xEA, 0x41}, 0), 7, false},
      {"length lands on a non-0x0D byte", Concat({Line(10, {0x41}, 4), Line(20, {})}), 6, false},
      {"number bytes are skipped by the scan", Line(10, thirteen, 0), 13, false},
      {"an open string ends at the 0x0D",
       Concat({Line(10, {0xEA, 0x22, 0x41}, 0), Line(20, {0x22, 0x42, 0x22})}), 8, false},
      {"body without 0x0D", {0x00, 0x0A, 0x09, 0x00, 0xF5, 0x41}, 6, true},
      {"cut inside number bytes", {0x00, 0x0A, 0x09, 0x00, 0x31, 0x0E, 0x00, 0x0D}, 8, true},
      {"cut line header", {0x00, 0x0A, 0x09}, 3, true},
  };
  for (const auto& c : cases) {
    const TLineSpan span = ReadLineSpan(c.Image, 0);
    EXPECT_EQ(span.Number, 10) << c.Name;
    EXPECT_EQ(span.End, c.End) << c.Name;
    EXPECT_EQ(span.Truncated, c.Truncated) << c.Name;
    // This holds even when the header itself is cut short.
    EXPECT_LE(span.BodyStart, span.End) << c.Name;
  }
}

// The second line starts after the first one's 6 bytes. Its bytes 0x01, 0x2C read as 300, and its
// length of 3 counts 0xF5, 0x41 and 0x0D. Its body starts 4 bytes in, at 10.
TEST(ProgramImageTest, LineSpanReportsTheStoredFields) {
  const TImage image = Concat({Line(10, {0xFB}), Line(300, {0xF5, 0x41})});
  const TLineSpan span = ReadLineSpan(image, 6);
  EXPECT_EQ(span.Start, 6u);
  EXPECT_EQ(span.Number, 300);
  EXPECT_EQ(span.Length, 3);
  EXPECT_EQ(span.BodyStart, 10u);
  EXPECT_EQ(span.End, image.size());
}

}  // namespace
}  // namespace quorrin
