/*
 * Checks the renumbering pass: IntegerValue reads directive text as a 16-bit number,
 * TDirective::Split cuts a 'REM LINE' directive into number and step text, and TNumbering takes
 * the lines one by one in program order, each with its directive or none. Once every line has been
 * numbered, Lines() maps old numbers to new ones and Blocks() lists the blocks the lines fell
 * into. A broken rule stops the pass with an EFailure whose message names it. TTargetResolver then
 * turns an old reference, even to a line that does not exist, into a new number.
 */
#include "core/blocks.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text.h"

namespace quorrin {
namespace {

// Directive null means a plain line with no 'REM LINE' directive.
struct TLine {
  std::uint16_t Old;
  const char16_t* Directive = nullptr;  // the number-and-step text of a 'REM LINE' line
};

// Runs the pass over the lines; returns the new numbers in line order, or throws.
std::vector<std::uint16_t> Number(const std::vector<TLine>& lines, std::uint16_t step,
                                  bool checkOverflow, TBlocks* blocks = nullptr) {
  // A new TNumbering for each call, so one call's state never reaches another.
  TNumbering numbering(step, checkOverflow);
  for (const TLine& line : lines) {
    if (line.Directive) {
      const TDirective directive = TDirective::Split(line.Directive);
      numbering.NumberLine(line.Old, &directive);
    } else {
      numbering.NumberLine(line.Old);
    }
  }
  std::vector<std::uint16_t> result;
  // New numbers are read only after every line has been numbered, looked up by old number in the
  // order the lines were given.
  for (const TLine& line : lines) result.push_back(numbering.Lines().Find(line.Old));
  if (blocks) *blocks = numbering.Blocks();
  return result;
}

// Returns the failure's message, or "(no error)", so the tables can compare plain strings.
std::string NumberError(const std::vector<TLine>& lines, std::uint16_t step, bool checkOverflow) {
  try {
    Number(lines, step, checkOverflow);
  } catch (const EFailure& e) {
    return e.what();
  }
  return "(no error)";
}

std::vector<TLine> Plain(std::uint16_t count) {
  std::vector<TLine> lines;
  for (std::uint16_t i = 1; i <= count; ++i) lines.push_back({i});
  return lines;
}

// Results are taken modulo 65536: "-1" gives 65535, "65546" gives 10 and "-$10" (−16) gives 65520,
// and 2147483647 keeps its low 16 bits, 65535. Text beyond the 32-bit signed range, malformed text
// and the empty string all give 0.
TEST(IntegerValue, ReadsDecimalHexAndSignsInSixteenBits) {
  const struct {
    const char16_t* Text;
    std::uint16_t Value;
  } cases[] = {
      {u"", 0},
      {u"  12 ", 12},
      {u"+7", 7},
      {u"-1", 65535},
      {u"$100", 256},
      {u"x1F", 31},
      {u"X1f", 31},
      {u"0x10", 16},
      {u"0X10", 16},
      {u"-$10", 65520},
      {u"65546", 10},
      {u"007", 7},
      {u"2147483647", 65535},
      {u"2147483648", 0},
      {u"-2147483648", 0},
      {u"12a", 0},
      {u"$", 0},
      {u"0x", 0},
      {u"1 2", 0},
      {u"$G", 0},
      {u"--1", 0},
      {u"1.5", 0},
      {u"99999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IntegerValue(c.Text), c.Value) << "text '" << Utf16ToUtf8(c.Text) << "'";
  }
}

// Everything after the first comma becomes the step text, blanks and further commas included;
// without a comma the step is nullopt, and after a trailing comma it is empty.
TEST(Directive, SplitsAtTheFirstComma) {
  EXPECT_EQ(TDirective::Split(u"1000"), (TDirective{u"1000", std::nullopt}));
  EXPECT_EQ(TDirective::Split(u"1000, 10"), (TDirective{u"1000", u" 10"}));
  EXPECT_EQ(TDirective::Split(u"1000,"), (TDirective{u"1000", u""}));
  EXPECT_EQ(TDirective::Split(u"1,2,3"), (TDirective{u"1", u"2,3"}));
}

TEST(Block, RangesAreUnpaddedDecimal) {
  // Fields are new first, new last, old first, old last, as the two ranges show.
  const TBlock block{1000, 1020, 40, 60};
  EXPECT_EQ(TBlock::Range(10, 250), "10 TO 250");
  EXPECT_EQ(block.NewRange(), "1000 TO 1020");
  EXPECT_EQ(block.OldRange(), "40 TO 60");
}

// Lines before any directive form a default block from 10 at the given step. A directive starts a
// block at its number, counting by its own step or by the default one if it gives none.
TEST(Numbering, AssignsNumbersByBlocks) {
  const struct {
    const char* Name;
    std::vector<TLine> Lines;
    std::uint16_t Step;
    bool CheckOverflow;
    std::vector<std::uint16_t> Expected;
  } cases[] = {
      {"default step 10", {{1}, {2}, {3}}, 10, true, {10, 20, 30}},
      {"default step 5", {{1}, {2}, {3}}, 5, true, {10, 15, 20}},
      {"block after default lines",
       {{10}, {20}, {30}, {40, u"1000"}, {50}, {60}},
       10,
       true,
       {10, 20, 30, 1000, 1010, 1020}},
      {"program starting with a directive", {{7, u"500"}, {8}}, 10, true, {500, 510}},
      {"later block numbered lower",
       {{10, u"5000"}, {20}, {30, u"1000"}, {40}},
       10,
       true,
       {5000, 5010, 1000, 1010}},
      {"a directive without step returns to the default",
       {{10, u"2000,5"}, {20}, {30, u"3000"}, {40}},
       10,
       true,
       {2000, 2005, 3000, 3010}},
      {"hex number from a listing", {{10, u"$100"}, {20}}, 10, false, {256, 266}},
      {"step with a blank after the comma", {{10, u"1000, 20"}, {20}}, 10, false, {1000, 1020}},
      {"negative step counts down", {{10, u"2000,-10"}, {20}, {30}}, 10, false, {2000, 1990, 1980}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Number(c.Lines, c.Step, c.CheckOverflow), c.Expected) << c.Name;
  }
  // Without the overflow check (a listing) numbers above 9999 stay as assigned.
  EXPECT_EQ(Number(Plain(101), 100, false).back(), 10010);
}

TEST(Numbering, RecordsBlocks) {
  TBlocks blocks;
  Number({{10}, {20}, {30}, {40, u"1000"}, {50}, {60}}, 10, true, &blocks);
  EXPECT_EQ(blocks, (TBlocks{{10, 30, 10, 30}, {1000, 1020, 40, 60}}));

  // The default block of a program that begins with a directive holds no line and never
  // overlaps the numbers given later, 10 included.
  Number({{7, u"500"}, {8}, {9, u"10"}}, 10, true, &blocks);
  // The default block here is {10, 0, 7, 0}: it holds no line, and the later block that starts at
  // 10 does not collide with it.
  EXPECT_EQ(blocks, (TBlocks{{10, 0, 7, 0}, {500, 510, 7, 8}, {10, 10, 9, 9}}));
}

// An invalid step or number is echoed trimmed ("X " shows as "X"), and text with words after the
// number is refused even with the overflow check off. Overflow and underflow messages name the
// block by its old numbers: 9990, 9995, 10000 overflows at step 5, and 20, 10, 0 underflows. A
// step of 65526 is −10 in 16 bits, so it underflows the same way, while 9999, 39999, 69999 passes
// 65535 and overflows even with the check off.
TEST(Numbering, StopsWithTheRuleItBreaks) {
  const struct {
    std::vector<TLine> Lines;
    std::uint16_t Step;
    bool CheckOverflow;
    const char* Message;
  } cases[] = {
      {{{10}, {20}, {30}, {40, u"25"}},
       10,
       true,
       "Line Number Overlap: Line 40=>25 overlaps LINE Block 10 TO 30=>10 TO 30"},
      {{{10}, {20, u"1000"}, {30}, {40, u"1005"}},
       10,
       true,
       "Line Number Overlap: Line 40=>1005 overlaps LINE Block 20 TO 30=>1000 TO 1010"},
      {{{10}, {20, u"2000,0"}}, 10, true, "Invalid STEP value (0) found in line 20"},
      {{{10}, {20, u"2000,X "}}, 10, true, "Invalid STEP value (X) found in line 20"},
      {{{10}, {20, u"2000,"}}, 10, true, "Invalid STEP value () found in line 20"},
      {{{10}, {20, u"2000,65536"}}, 10, true, "Invalid STEP value (65536) found in line 20"},
      {{{10}, {20, u"0"}}, 10, true, "Invalid LINE Number (0) found in line 20"},
      {{{10}, {20, u"10000"}}, 10, true, "Invalid LINE Number (10000) found in line 20"},
      {{{10}, {20, u" 1000 first block"}},
       10,
       false,
       "Invalid LINE Number (1000 first block) found in line 20"},
      {{{10}, {20}, {20}}, 10, true, "Duplicate Line Number: 20"},
      {Plain(101), 100, true, "Line Number overflow in block 1 TO 101"},
      {{{1, u"9990"}, {2}, {3}}, 5, true, "Line Number overflow in block 1 TO 3"},
      // Counting down must never put a line on 0 or wrap it onto another line's number.
      {{{100, u"20,-10"}, {110}, {120}}, 10, false, "Line Number underflow in block 100 TO 120"},
      {{{100, u"20,65526"}, {110}, {120}}, 10, true, "Line Number underflow in block 100 TO 120"},
      // Counting up past what 16 bits hold would wrap onto low numbers just the same.
      {{{100, u"9999,30000"}, {110}, {120}}, 10, false, "Line Number overflow in block 100 TO 120"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberError(c.Lines, c.Step, c.CheckOverflow), c.Message);
  }
}

TEST(Numbering, EachRunStartsAfresh) {
  TBlocks first, second;
  const std::vector<TLine> lines{{10}, {20, u"3000,7"}, {30}};
  // Two separate numberings of the same lines give the same numbers and the same blocks.
  EXPECT_EQ(Number(lines, 10, true, &first), Number(lines, 10, true, &second));
  EXPECT_EQ(first, second);
}

// An old number that exists maps to its new number, one between lines goes to the next existing
// line, and one past the last line gives 9999.
TEST(TargetResolver, GoesToTheNextLineOrTo9999) {
  TLineMap lines;
  lines.Set(10, 100);
  lines.Set(20, 200);
  const TTargetResolver resolver(lines);
  EXPECT_EQ(resolver.Resolve(1), 100);
  EXPECT_EQ(resolver.Resolve(10), 100);
  EXPECT_EQ(resolver.Resolve(15), 200);
  EXPECT_EQ(resolver.Resolve(20), 200);
  EXPECT_EQ(resolver.Resolve(21), 9999);
  EXPECT_EQ(resolver.Resolve(9999), 9999);
}

}  // namespace
}  // namespace quorrin
