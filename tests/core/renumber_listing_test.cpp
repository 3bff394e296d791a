#include "core/renumber_listing.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text.h"

namespace quorrin {
namespace {

TListing Renumbered(TListing lines, std::uint16_t step = 10, bool intExpr = false) {
  Renumber(lines, {step, intExpr});
  return lines;
}

std::string RenumberError(const TListing& lines, std::uint16_t step = 10) {
  TListing copy = lines;
  try {
    Renumber(copy, {step, false});
  } catch (const EFailure& e) {
    EXPECT_EQ(copy, lines) << "a failed run must leave the listing as it was";
    return e.what();
  }
  return "(no error)";
}

std::string Show(const TListing& lines) {
  std::string text;
  for (const auto& line : lines) text += "'" + Utf16ToUtf8(line) + "' ";
  return text;
}

TEST(RenumberListing, RewritesAndOrders) {
  const struct {
    const char* Name;
    TListing In;
    std::uint16_t Step;
    bool IntExpr;
    TListing Out;
  } cases[] = {
      {"already numbered",
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  20 GOTO 10"},
       10,
       false,
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  20 GOTO 10"}},
      {"step 5",
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  20 GOTO 10"},
       5,
       false,
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  15 GOTO 10"}},
      {"integer expressions",
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  20 GOTO 10"},
       5,
       true,
       {u"#program DEMO", u"  10 PRINT \"A\"", u"  15 GOTO %10"}},
      {"standard number field, one blank after the keyword",
       {u"5 PRINT", u"  20   GOTO    5  :STOP"},
       10,
       false,
       {u"  10 PRINT", u"  20 GOTO 10  :STOP"}},
      {"a gap goes to the next line, which may be the line itself",
       {u"  20 PRINT", u"  30 GOTO 25", u"  40 GOTO 9000"},
       10,
       false,
       {u"  10 PRINT", u"  20 GOTO 20", u"  30 GOTO 9999"}},
      {"references without a number are kept",
       {u"  30 RESTORE", u"  31 RESTORE: PRINT", u"  32 RESTORE : PRINT", u"  33 INPUT LINE a$",
        u"  34 GOTO #4", u"  35 GOTO %", u"  36 RESTORE 30"},
       10,
       false,
       {u"  10 RESTORE", u"  20 RESTORE: PRINT", u"  30 RESTORE : PRINT", u"  40 INPUT LINE a$",
        u"  50 GOTO #4", u"  60 GOTO %", u"  70 RESTORE 10"}},
      {"only the exact keyword outside strings and REM",
       {u"  30 GO TO 30", u"  31 goto 30", u"  32 PRINT \"GOTO 30\"", u"  33 REM GOTO 30",
        u"  34 PRINT 1: REM : GOTO 30", u"  35 RUN 30"},
       10,
       false,
       {u"  10 GO TO 30", u"  20 goto 30", u"  30 PRINT \"GOTO 30\"", u"  40 REM GOTO 30",
        u"  50 PRINT 1: REM : GOTO 30", u"  60 RUN 30"}},
      {"every reference of a line",
       {u"   1 IF a THEN GOTO 1: GOSUB %2:SAVE \"x\" LINE $2", u"   2 STOP"},
       10,
       false,
       {u"  10 IF a THEN GOTO 10: GOSUB 20:SAVE \"x\" LINE 20", u"  20 STOP"}},
      {"old numbers in any order",
       {u"  30 PRINT", u"  10 GOTO 10", u"  20 PRINT"},
       10,
       false,
       {u"  10 PRINT", u"  20 GOTO 20", u"  30 PRINT"}},
      {"blocks moved past one another",
       {u"#program X", u"  10 REM LINE 5000", u"  20 GOTO 40", u"  40 REM LINE 1000, 5",
        u"  50 GOTO 10"},
       10,
       false,
       {u"#program X", u"1000 REM LINE 1000, 5", u"1005 GOTO 5000", u"5000 REM LINE 5000",
        u"5010 GOTO 1000"}},
      {"a listing without a name line is sorted whole; empty lines rise",
       {u"  20 PRINT", u"", u"  10 PRINT"},
       10,
       false,
       {u"", u"  10 PRINT", u"  20 PRINT"}},
      {"other '#' lines are kept as written, references included",
       {u"#program GOTO 5", u"  5 STOP", u" #autostart GOTO 5"},
       10,
       false,
       {u"#program GOTO 5", u"  10 STOP", u" #autostart GOTO 5"}},
      {"lower-case directive is an ordinary REM",
       {u"  10 rem line 1000", u"  20 STOP"},
       10,
       false,
       {u"  10 rem line 1000", u"  20 STOP"}},
      {"counting down",
       {u"  10 REM LINE 2000,-10", u"  20 GOTO 10", u"  30 STOP"},
       10,
       false,
       {u"1980 STOP", u"1990 GOTO 2000", u"2000 REM LINE 2000,-10"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Renumbered(c.In, c.Step, c.IntExpr), c.Out) << c.Name << ": " << Show(c.In);
  }
}

TEST(RenumberListing, KeepsNumbersAbove9999) {
  TListing lines;
  for (int i = 1; i <= 101; ++i) lines.push_back(IntToU16(i) + u" PRINT");
  lines.push_back(u"102 GOTO 101");
  const TListing out = Renumbered(lines, 100);
  EXPECT_EQ(out[100], u"10010 PRINT");
  EXPECT_EQ(out[101], u"10110 GOTO 10010");
}

TEST(RenumberListing, StopsWithTheRuleItBreaks) {
  const struct {
    TListing In;
    const char* Message;
  } cases[] = {
      {{u"  30 GOTO n"}, "Illegal GOTO target: \"n\""},
      {{u"  30 GOTO 100+n"}, "Illegal GOTO target: \"100+n\""},
      {{u"  30 GOTO 0"}, "Illegal GOTO target: \"0\""},
      {{u"  30 GOSUB %0"}, "Illegal GOSUB target: \"%0\""},
      {{u"  30 RESTORE 10000"}, "Illegal RESTORE target: \"10000\""},
      {{u"  30 LINE a"}, "Illegal LINE target: \"a\""},
      {{u"#program A", u"  10 PRINT", u"x  PRINT"},
       "Invalid Line Number (x) found in source line 3"},
      {{u"  10 PRINT", u"", u"  10"}, "No Line Number found in source line 3"},
      {{u"10000 PRINT"}, "Invalid Line Number (10000) found in source line 1"},
      {{u"  10 PRINT", u"  20 PRINT", u"  10 STOP"}, "Duplicate Line Number: 10"},
      {{u"  10 PRINT", u"  40 REM LINE 10"},
       "Line Number Overlap: Line 40=>10 overlaps LINE Block 10 TO 10=>10 TO 10"},
      {{u"  10 REM LINE 1000,x"}, "Invalid STEP value (x) found in line 10"},
      {{u"  10 REM LINE 1000 first block"},
       "Invalid LINE Number (1000 first block) found in line 10"},
      {{u"  10 REM LINE 20,-10", u"  20 STOP", u"  30 STOP"},
       "Line Number underflow in block 10 TO 30"},
      {{}, "List index out of bounds (0)"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenumberError(c.In), c.Message) << Show(c.In);
}

TEST(RenumberListing, ResultIsAFixpoint) {
  const TListing in = {u"#program F",         u"5 REM LINE 500,5", u"7 GOTO 9:GOSUB 9000",
                       u" 9 RESTORE   7",     u"11 REM LINE 100",  u"13 INPUT LINE a$",
                       u"15 PRINT \"GOTO 1\""};
  for (const bool intExpr : {false, true}) {
    const TListing once = Renumbered(in, 10, intExpr);
    EXPECT_EQ(Renumbered(once, 10, intExpr), once) << intExpr;
  }
}

TEST(RenumberListing, ReturnsTheBlocks) {
  TListing lines = {u"10 PRINT", u"20 REM LINE 1000", u"30 STOP"};
  EXPECT_EQ(Renumber(lines, {}), (TBlocks{{10, 10, 10, 10}, {1000, 1010, 20, 30}}));
}

}  // namespace
}  // namespace quorrin
