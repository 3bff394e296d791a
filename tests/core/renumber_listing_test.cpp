/*
 * Tests the listing engine, which renumbers a program held as text lines in place and rewrites the
 * GOTO, GOSUB, RESTORE and LINE targets in it. Besides numbered lines a listing may hold '#'
 * lines: a #program name, #autostart (which is rewritten), #autoline (which numbers the plain
 * lines after it), and others kept as written. A run returns the lines with computed targets and
 * the blocks. A failing run throws EFailure.
 */
#include "core/renumber_listing.h"

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/text.h"

namespace quorrin {
namespace {

// Renumbers a copy, since the listing is taken by value, and drops the returned details.
TListing Renumbered(TListing lines, std::uint16_t step = 10, bool intExpr = false) {
  Renumber(lines, {step, intExpr});
  return lines;
}

// Each failing case also checks that the run left its listing untouched, by comparing the copy it
// worked on with the input.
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

// Quotes each line as UTF-8 so that failure output shows blanks at the line ends.
std::string Show(const TListing& lines) {
  std::string text;
  for (const auto& line : lines) text += "'" + Utf16ToUtf8(line) + "' ";
  return text;
}

// New numbers start at 10 and grow by the step. Output lines right-align the number to four places
// with one blank before the statement, so "5 PRINT" becomes "  10 PRINT". Blanks between keyword
// and target shrink to one, while those after the target stay. GO TO, goto and RUN keep their old
// numbers. Without the integer-expression form, % and $ targets become plain numbers.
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
      {"numbers past 9999 take a fifth place in the number field",
       {u"  10 REM LINE 9990", u"  20 GOTO 30", u"  30 STOP"},
       10,
       false,
       {u"9990 REM LINE 9990", u"10000 GOTO 10010", u"10010 STOP"}},
      {"a listing without a name line is sorted whole; empty lines rise",
       {u"  20 PRINT", u"", u"  10 PRINT"},
       10,
       false,
       {u"", u"  10 PRINT", u"  20 PRINT"}},
      {"other '#' lines are kept as written, references included",
       {u"#program GOTO 5", u"  5 STOP", u" #note GOTO 5"},
       10,
       false,
       {u"#program GOTO 5", u"  10 STOP", u" #note GOTO 5"}},
      {"the '#' lines above the first program line stay on top",
       {u"#program P", u"# note", u"  20 PRINT", u"  10 CLS"},
       10,
       false,
       {u"#program P", u"# note", u"  10 PRINT", u"  20 CLS"}},
      {"#autostart names its line's new number, found as a GOTO target is",
       {u"#program P", u"  #autostart  25", u"  20 PRINT", u"  30 GOTO 20"},
       10,
       true,
       {u"#program P", u"#autostart 20", u"  10 PRINT", u"  20 GOTO %10"}},
      {"#autostart 0 keeps its meaning: the first line",
       {u"#autostart 0", u"  50 STOP"},
       10,
       false,
       {u"#autostart 0", u"  10 STOP"}},
      {"the bare form comes out with the number of the line after it",
       {u"#program P", u"#autostart", u"  50 STOP"},
       10,
       false,
       {u"#program P", u"#autostart 10", u"  10 STOP"}},
      // nx_basnake.txt: "#autostart" above line 7, placed by its text once the lines are sorted.
      {"wherever it stands",
       {u"   5 REM x", u"#autostart", u"   7 LET a=1", u"  20 GOTO 7"},
       10,
       false,
       {u"  10 REM x", u"  20 LET a=1", u"  30 GOTO 20", u"#autostart 20"}},
      // t2b_autoline and shmup: ';' comments, blank lines, numbered lines after "#autoline".
      {"an #autoline source becomes the numbered listing it stands for",
       {u"#program P", u"#autoline 100,5", u"#autostart 105", u"; comment", u"", u"PRINT",
        u"GOTO 105", u"#autoline", u"9000 STOP"},
       10,
       false,
       {u"#program P", u"#autostart 20", u"  10 ; comment", u"  20 PRINT", u"  30 GOTO 20",
        u"  40 STOP"}},
      {"lower-case directive is an ordinary REM",
       {u"  10 rem line 1000", u"  20 STOP"},
       10,
       false,
       {u"  10 rem line 1000", u"  20 STOP"}},
      // b2b_EZCode line 1010: a comment about the LINE of a printer.
      {"a directive needs a number",
       {u"1000 PRINT", u"1010 REM LINE PRINTING routine", u"1020 REM LINE , 20", u"1030 STOP"},
       10,
       false,
       {u"  10 PRINT", u"  20 REM LINE PRINTING routine", u"  30 REM LINE , 20", u"  40 STOP"}},
      // kn_NextSprite_v1 line 140 and qb_minesweeper line 110, as the machine lists an empty line.
      {"a line that holds only its number",
       {u" 130 GO TO 110", u" 140 ", u"150", u" 160 GOTO 150"},
       10,
       false,
       {u"  10 GO TO 110", u"  20 ", u"  30 ", u"  40 GOTO 30"}},
      {"colour codes and their parameters stay at both ends of a line (loaders hide lines so)",
       {u"  10 \x0010\x0007\x0011\x0007PRINT \"A\"\x0010\x0000", u"  20 GOTO 10"},
       10,
       false,
       {u"  10 \x0010\x0007\x0011\x0007PRINT \"A\"\x0010\x0000", u"  20 GOTO 10"}},
      // knl_pzxinstall line 15.
      {"a number run into its statement",
       {u"  10 PRINT", u" 20PRINT #6;1", u"30GOTO 20", u"0x28 STOP"},
       10,
       false,
       {u"  10 PRINT", u"  20 PRINT #6;1", u"  30 GOTO 20", u"  40 STOP"}},
      {"an #autoline that numbers no line is carried as it is",
       {u"#autoline 90", u"", u"  10 STOP"},
       10,
       false,
       {u"#autoline 90", u"", u"  10 STOP"}},
      {"counting down",
       {u"  10 REM LINE 2000,-10", u"  20 GOTO 10", u"  30 STOP"},
       10,
       false,
       {u"1980 STOP", u"1990 GOTO 2000", u"2000 REM LINE 2000,-10"}},
  };
  // In the #autoline case, 100,5 numbers '; comment' 100, PRINT 105 and GOTO 105 110, skipping the
  // blank line, so #autostart 105 ends at 20. Counting down gives 2000, 1990, 1980, which are then
  // sorted upward.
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

TEST(RenumberListing, KeepsTargetsThatMeanTheSameUnderAnyNumbers) {
  const std::u16string_view cases[] = {
      // nx_bas-fnt line 9998: a program saved to start at its first line.
      u"SAVE \"bas-fnt.bas\" LINE 0",
      u"SAVE \"x\" LINE %0",
      // nx_espupdate_autoexec line 9998: past the last line, which ends the program.
      u"GOTO 10000",
      u"GOSUB %10000",
      u"RESTORE $10000",
      u"GOTO 99999999999",
  };
  for (const std::u16string_view statement : cases) {
    for (const bool intExpr : {false, true}) {
      // The only line, 9998, becomes 10 in the four-place field.
      TListing lines = {u"9998 " + std::u16string(statement)};
      const TListingRenumbering result = Renumber(lines, {10, intExpr});
      EXPECT_EQ(lines, TListing{u"  10 " + std::u16string(statement)}) << Show(lines);
      EXPECT_TRUE(result.ComputedReferenceLines.empty()) << Show(lines);
    }
  }
}

TEST(RenumberListing, LeavesComputedReferencesAndNamesTheirLines) {
  TListing lines = {
      u"  10 GOTO n",
      // nx_autoexec line 240: the number only starts the target.
      u"  20 GOSUB 5000+100*page",
      u"  30 GOTO 10 +n: GOTO 10 AND a",
      // tpj_Didaktik (3) line 17, nx_newwave line 3, shmup (a listing in another form).
      u"  40 RESTORE USR ldir: GOTO PI: RESTORE %9990+l",
      u"  50 LINE a: GOSUB (n): GOTO %n",
      u"  60 GOTO 10",
  };
  const TListingRenumbering result = Renumber(lines, {100, false});
  EXPECT_EQ(lines, (TListing{u"  10 GOTO n", u" 110 GOSUB 5000+100*page",
                             u" 210 GOTO 10 +n: GOTO 10 AND a",
                             u" 310 RESTORE USR ldir: GOTO PI: RESTORE %9990+l",
                             u" 410 LINE a: GOSUB (n): GOTO %n", u" 510 GOTO 10"}));
  EXPECT_EQ(result.ComputedReferenceLines, (std::vector<std::uint16_t>{10, 110, 210, 310, 410}));
}

TEST(RenumberListing, StopsWithTheRuleItBreaks) {
  const struct {
    TListing In;
    const char* Message;
  } cases[] = {
      {{u"  30 GOTO 0"}, "Illegal GOTO target: \"0\""},
      {{u"  30 GOSUB %0"}, "Illegal GOSUB target: \"%0\""},
      {{u"  30 RESTORE -5"}, "Illegal RESTORE target: \"-5\""},
      {{u"  30 GOTO 1.5"}, "Illegal GOTO target: \"1.5\""},
      {{u"  30 GOTO 100x"}, "Illegal GOTO target: \"100x\""},
      {{u"#program A", u"  10 PRINT", u"x  PRINT"},
       "Invalid Line Number (x) found in source line 3"},
      {{u"  10 PRINT", u"", u"STOP"}, "No Line Number found in source line 3"},
      {{u"  10 PRINT", u"0"}, "Invalid Line Number (0) found in source line 2"},
      {{u"10000 PRINT"}, "Invalid Line Number (10000) found in source line 1"},
      {{u"  10 PRINT", u"  20 PRINT", u"  10 STOP"}, "Duplicate Line Number: 10"},
      {{u"  10 PRINT", u"  40 REM LINE 10"},
       "Line Number Overlap: Line 40=>10 overlaps LINE Block 10 TO 10=>10 TO 10"},
      {{u"  10 REM LINE 1000,x"}, "Invalid STEP value (x) found in line 10"},
      {{u"  10 REM LINE 1000 first block"},
       "Invalid LINE Number (1000 first block) found in line 10"},
      {{u"  10 REM LINE -5"}, "Invalid LINE Number (-5) found in line 10"},
      {{u"  10 REM LINE 20,-10", u"  20 STOP", u"  30 STOP"},
       "Line Number underflow in block 10 TO 30"},
      {{}, "List index out of bounds (0)"},
      {{u"#program A", u"#autoline x", u"PRINT"},
       "Invalid #autoline numbers (x) found in source line 2: START or START,STEP was expected, "
       "each from 1 to 9999"},
  };
  for (const auto& c : cases) EXPECT_EQ(RenumberError(c.In), c.Message) << Show(c.In);
}

// A second run with the same options changes nothing, with plain or % targets, odd spacing, a
// number-only line, a string and a computed target.
TEST(RenumberListing, ResultIsAFixpoint) {
  const TListing in = {
      u"#program F",         u"5 REM LINE 500,5", u"7 GOTO 9:GOSUB 9000", u" 9 RESTORE   7",
      u"11 REM LINE 100",    u"13 INPUT LINE a$", u"15 PRINT \"GOTO 1\"", u"17",
      u"19 GOTO n+1: LINE 0"};
  for (const bool intExpr : {false, true}) {
    const TListing once = Renumbered(in, 10, intExpr);
    EXPECT_EQ(Renumbered(once, 10, intExpr), once) << intExpr;
  }
}

TEST(RenumberListing, ReturnsTheBlocks) {
  TListing lines = {u"10 PRINT", u"20 REM LINE 1000", u"30 STOP"};
  EXPECT_EQ(Renumber(lines, {}).Blocks, (TBlocks{{10, 10, 10, 10}, {1000, 1010, 20, 30}}));
}

}  // namespace
}  // namespace quorrin
