/*
 * Tests the image engine, which renumbers the tokenized lines of a program image and rewrites the
 * targets of its GOTO, GOSUB, RESTORE and LINE statements. Fixtures are built from keyword bytes,
 * Lit and ImageOf, with options given as {step, integer-expression form}. Besides the rewritten
 * image, the tests check the program length, the autostart, the blocks opened by REM LINE
 * directives, the lines left with computed targets, and the messages a run stops with.
 */
#include "core/renumber_image.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/errors.h"
#include "support/program_lines.h"

namespace quorrin {
namespace {

using namespace std::string_literals;

// Body bytes of a few keywords, for readable fixtures.
const std::string GOTO = "\xEC", GOSUB = "\xED", LINE = "\xCA", RESTORE = "\xE5", REM = "\xEA",
                  PRINT = "\xF5", INPUT = "\xEE", SAVE = "\xF8", RUN = "\xF7", VAL = "\xB0",
                  STOP = "\xE2";

// A numeric literal as a tokenizer writes it: the digits, 0x0E, the small-integer form.
std::string Lit(unsigned value) {
  // The value bytes hold the number low byte first, so Lit(300) gives "300", 0x0E, 0x00, 0x00,
  // 0x2C, 0x01, 0x00. The s suffix makes the middle part a std::string that keeps its zero bytes.
  return std::to_string(value) + "\x0E\x00\x00"s + static_cast<char>(value & 0xFF) +
         static_cast<char>(value >> 8) + '\0';
}

using testutil::Concat;
using testutil::ImageOf;

// Returns the message of the thrown EFailure, or "(no error)", so that a run that wrongly succeeds
// still fails the comparison with a readable value. Targets are always written as literals here.
std::string RenumberError(const TImage& image, std::uint16_t step = 10,
                          std::optional<std::size_t> programLength = std::nullopt) {
  try {
    Renumber(image, {step, false}, programLength);
  } catch (const EFailure& e) {
    return e.what();
  }
  return "(no error)";
}

// With step 100 the first line keeps 10 and the next gets 110. A target between two lines goes to
// the next line's new number, so GOTO 15 becomes 20, and a target past the last line becomes 9999.
// The integer-expression form writes % and the digits with no value bytes; without that form, a %
// target becomes a literal again.
TEST(RenumberImage, RewritesReferencesAndOrdersLines) {
  const struct {
    const char* Name;
    TImage In;
    TRenumberOptions Options;
    TImage Out;
  } cases[] = {
      {"literal target",
       ImageOf({{10, GOTO + Lit(100)}, {100, STOP}}),
       {100, false},
       ImageOf({{10, GOTO + Lit(110)}, {110, STOP}})},
      {"integer expression written without value bytes",
       ImageOf({{10, GOTO + Lit(100)}, {100, STOP}}),
       {100, true},
       ImageOf({{10, GOTO + "%110"}, {110, STOP}})},
      {"integer expression becomes a literal",
       ImageOf({{10, GOSUB + "%100"}, {100, STOP}}),
       {10, false},
       ImageOf({{10, GOSUB + Lit(20)}, {20, STOP}})},
      {"a gap goes to the next line, beyond the last to 9999",
       ImageOf({{10, GOTO + Lit(15)}, {20, GOTO + Lit(9000)}}),
       {10, false},
       ImageOf({{10, GOTO + Lit(20)}, {20, GOTO + Lit(9999)}})},
      {"blanks around the number are dropped",
       ImageOf({{5, GOTO + "  5" + "  :" + PRINT}}),
       {10, false},
       ImageOf({{10, GOTO + Lit(10) + ":" + PRINT}})},
      {"the hidden value after blanks goes with its number",
       ImageOf({{5, GOTO + "5 " + Lit(5).substr(1) + " :" + PRINT}}),
       {10, true},
       ImageOf({{10, GOTO + "%10:" + PRINT}})},
      {"RESTORE without a number",
       ImageOf({{5, RESTORE + ":" + RESTORE + " :" + RESTORE}}),
       {10, false},
       ImageOf({{10, RESTORE + ":" + RESTORE + " :" + RESTORE}})},
      {"RESTORE with a number",
       ImageOf({{5, RESTORE + Lit(5)}}),
       {10, false},
       ImageOf({{10, RESTORE + Lit(10)}})},
      {"LINE before a string variable, LINE before a number",
       ImageOf(
           {{5, INPUT + LINE + "a$:" + INPUT + LINE + " A$:" + SAVE + "\"x\"" + LINE + Lit(5)}}),
       {10, false},
       ImageOf(
           {{10, INPUT + LINE + "a$:" + INPUT + LINE + " A$:" + SAVE + "\"x\"" + LINE + Lit(10)}})},
      {"REM, strings and other keywords keep their numbers",
       ImageOf({{5, PRINT + "\"" + GOTO + "5\":" + RUN + Lit(5) + ":" + REM + GOTO + Lit(5)}}),
       {10, false},
       ImageOf({{10, PRINT + "\"" + GOTO + "5\":" + RUN + Lit(5) + ":" + REM + GOTO + Lit(5)}})},
      {"a body starting with a dot gains a blank",
       ImageOf({{5, ".ls"}, {6, " .ls"}}),
       {10, false},
       ImageOf({{10, " .ls"}, {20, " .ls"}})},
      {"blocks come out in order of their new numbers",
       ImageOf({{10, REM + "LINE 5000"},
                {20, STOP},
                {30, STOP},
                {40, REM + " line 1000,10"},
                {50, GOTO + Lit(20)}}),
       {10, false},
       ImageOf({{1000, REM + " line 1000,10"},
                {1010, GOTO + Lit(5010)},
                {5000, REM + "LINE 5000"},
                {5010, STOP},
                {5020, STOP}})},
      {"empty image", {}, {10, false}, {}},
  };
  // No case has bytes after the program, so the program length is the whole output. Every target
  // is a literal or a % number, so none counts as computed.
  for (const auto& c : cases) {
    const TImageRenumbering result = Renumber(c.In, c.Options);
    EXPECT_EQ(result.Image, c.Out) << c.Name;
    EXPECT_EQ(result.ProgramLength, c.Out.size()) << c.Name;
    EXPECT_TRUE(result.ComputedReferenceLines.empty()) << c.Name;
  }
}

// A block starts only when the REM opens the line and is followed by LINE written in letters (LINE
// or Line, blanks allowed) and then a number. A LINE keyword byte, a REM after another statement,
// a number run into the word, or a word or comma in the number's place leaves an ordinary line,
// which becomes 10.
TEST(RenumberImage, DirectiveNeedsTheWordLineAsTextAndANumber) {
  const struct {
    std::string Body;
    std::uint16_t NewNumber;  // of the directive line, old number 5
  } cases[] = {
      {REM + "LINE 700", 700},
      {REM + "  Line  700 first block", 700},
      {REM + "LINE1000", 10},
      {REM + LINE + "700", 10},
      {PRINT + ":" + REM + "LINE 700", 10},
      // b2b_EZCode line 1010: a comment about the LINE of a printer.
      {REM + "LINE PRINTING routine", 10},
      {REM + "LINE , 20", 10},
      {REM + "LINE", 10},
  };
  for (const auto& c : cases) {
    const TImageRenumbering result = Renumber(ImageOf({{5, c.Body}}), {});
    EXPECT_EQ(result.Image, ImageOf({{c.NewNumber, c.Body}})) << c.Body;
  }
}

TEST(RenumberImage, LeavesComputedReferencesByteForByte) {
  const std::string USR = "\xC0", PI = "\xA7";
  const TImage in = ImageOf({{10, GOTO + " n"},
                             {20, GOSUB + VAL + "a$"},
                             {30, PRINT + "1:" + LINE + " (x)"},
                             {40, GOTO + Lit(30) + ":" + GOTO + " " + "\x0D" + "5"},
                             {50, GOTO},
                             // nx_autoexec line 240: the number only starts the target.
                             {60, GOSUB + Lit(5000) + "+" + Lit(100) + "*page"},
                             {70, GOTO + " " + Lit(60) + " " + "\xC5" + "a"},
                             // tpj_Didaktik (3) line 17, nx_newwave line 3.
                             {80, RESTORE + USR + "ldir:" + GOTO + PI},
                             {90, GOTO + "%n:" + GOTO + "%60<<1"}});
  const TImageRenumbering result = Renumber(in, {100, false});
  EXPECT_EQ(result.Image, ImageOf({{10, GOTO + " n"},
                                   {110, GOSUB + VAL + "a$"},
                                   {210, PRINT + "1:" + LINE + " (x)"},
                                   {310, GOTO + Lit(210) + ":" + GOTO + " " + "\x0D" + "5"},
                                   {410, GOTO},
                                   {510, GOSUB + Lit(5000) + "+" + Lit(100) + "*page"},
                                   {610, GOTO + " " + Lit(60) + " " + "\xC5" + "a"},
                                   {710, RESTORE + USR + "ldir:" + GOTO + PI},
                                   {810, GOTO + "%n:" + GOTO + "%60<<1"}}));
  EXPECT_EQ(result.ComputedReferenceLines,
            (std::vector<std::uint16_t>{10, 110, 210, 310, 410, 510, 610, 710, 810}));
}

TEST(RenumberImage, KeepsTargetsThatMeanTheSameUnderAnyNumbers) {
  const std::string cases[] = {
      // em_menuedit line 60: a program saved to start at its first line.
      SAVE + "\"menuedit.bas\"" + LINE + Lit(0),
      SAVE + "\"x\"" + LINE + " %0",
      // nx_espupdate_autoexec line 9998: past the last line, which ends the program.
      GOTO + Lit(10000),
      GOSUB + " %10000 ",
      // nx_INDEMO104 line 160: a position in a file.
      GOTO + "#8,2048",
      RESTORE + "65536",
      GOTO + "99999999999",
  };
  for (const std::string& body : cases) {
    for (const bool intExpr : {false, true}) {
      const TImageRenumbering result = Renumber(ImageOf({{9998, body}}), {10, intExpr});
      EXPECT_EQ(result.Image, ImageOf({{10, body}})) << body;
      EXPECT_TRUE(result.ComputedReferenceLines.empty()) << body;
    }
  }
}

TEST(RenumberImage, KeepsEveryByteOfAMalformedLineInsideIt) {
  // Machine code in a REM holds 0x0D and quote bytes; an unclosed string and a cut-off number
  // literal end with their line. The next line is still found by the length field.
  const std::string machineCode =
      "\x0D\x22\xEC"
      "1\x0E\x00\x0D"s;
  const std::string openString = PRINT + "\"abc" + GOTO + "5";
  const std::string cutLiteral = PRINT + "7\x0E\x00\x00"s;
  const TImage in =
      ImageOf({{1, REM + machineCode}, {2, openString}, {3, cutLiteral}, {4, GOTO + Lit(2)}});
  EXPECT_EQ(
      Renumber(in, {}).Image,
      ImageOf({{10, REM + machineCode}, {20, openString}, {30, cutLiteral}, {40, GOTO + Lit(20)}}));
}

// The variable bytes come out unchanged behind the renumbered lines, and the given autostart 200
// follows its line to 20.
TEST(RenumberImage, CarriesTheBytesAfterTheProgram) {
  const TImage program = ImageOf({{100, GOTO + Lit(200)}, {200, STOP}});
  const TImage variables = {0x61, 0x00, 0x01, 0x41, 0x0D, 0x00, 0xFF};

  // The header's program length says where the program ends.
  TImageRenumbering result = Renumber(Concat({program, variables}), {}, program.size(), 200);
  const TImage renumbered = ImageOf({{10, GOTO + Lit(20)}, {20, STOP}});
  EXPECT_EQ(result.Image, Concat({renumbered, variables}));
  EXPECT_EQ(result.ProgramLength, renumbered.size());
  EXPECT_EQ(result.AutoStart, 20);

  // Without one the program ends at the first line number above 9999.
  result = Renumber(Concat({program, variables}), {});
  EXPECT_EQ(result.Image, Concat({renumbered, variables}));
  EXPECT_EQ(result.AutoStart, kNoAutoStart);

  // A line header cut off by the program's end ends the program there.
  const TImage cut = {0x00, 0x0A, 0x05};
  // The given length covers the three cut bytes. They are still carried behind the program but
  // left out of ProgramLength.
  result = Renumber(Concat({program, cut}), {}, program.size() + cut.size());
  EXPECT_EQ(result.Image, Concat({renumbered, cut}));
  EXPECT_EQ(result.ProgramLength, renumbered.size());
}

TEST(RenumberImage, AutostartFollowsItsLine) {
  const TImage in = ImageOf({{100, STOP}, {200, STOP}});
  const struct {
    std::uint16_t Old, New;
  } cases[] = {{100, 10},       {150, 20}, {201, 9999}, {0, 0}, {kNoAutoStart, kNoAutoStart},
               {0xFFFF, 0xFFFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(Renumber(in, {}, std::nullopt, c.Old).AutoStart, c.New) << c.Old;
  }
}

// Unlike ReadLineSpan, which falls back to scanning, the engine refuses a line whose length field
// is zero or whose last byte is not 0x0D.
TEST(RenumberImage, StopsWithTheRuleItBreaks) {
  TImage noCR = ImageOf({{10, STOP}});
  // The closing 0x0D of the only line becomes ':'.
  noCR.back() = 0x3A;
  TImage longLength = ImageOf({{10, STOP}, {20, STOP}});
  // Each line here takes 6 bytes, so byte 8 is the second line's low length byte. Its STOP and
  // 0x0D need only 2.
  longLength[8] = 3;  // second line claims one byte more than the image holds
  TImage zeroLength = ImageOf({{10, STOP}});
  zeroLength[2] = 0;

  const struct {
    TImage In;
    const char* Message;
    std::uint16_t Step = 10;
    std::optional<std::size_t> ProgramLength = std::nullopt;
  } cases[] = {
      {ImageOf({{30, GOTO + Lit(0)}}), "Illegal GOTO target in line 30: \"0\""},
      {ImageOf({{30, GOSUB + "%0"}}), "Illegal GOSUB target in line 30: \"%0\""},
      {ImageOf({{30, RESTORE + Lit(0)}}), "Illegal RESTORE target in line 30: \"0\""},
      {ImageOf({{30, GOTO + "1.5\x0E\x81\x40\x00\x00\x00"s}}),
       "'1.5' is not a valid integer value"},
      {ImageOf({{30, GOTO + "10000.5"}}), "'10000.5' is not a valid integer value"},
      {ImageOf({{10, STOP}, {30, STOP}, {20, STOP}}),
       "Parse error: Line 20 encountered AFTER line 30"},
      {ImageOf({{10, STOP}, {20, STOP}, {20, STOP}}), "Duplicate Line Number: 20"},
      {noCR, "No CR found at end of line 10"},
      {zeroLength, "No CR found at end of line 10"},
      {longLength, "Invalid line length in line 20"},
      {ImageOf({{0, STOP}}), "Invalid Line Number (0) found in source line 1"},
      {ImageOf({{10, STOP}, {10000, STOP}}), "Invalid Line Number (10000) found in source line 2",
       10, 12},
      {ImageOf({{10, REM + "LINE 9995"}, {20, STOP}}), "Line Number overflow in block 10 TO 20"},
      {ImageOf({{10, REM + "LINE $100"}}), "Invalid LINE Number () found in line 10"},
      {ImageOf({{10, REM + "LINE 1000X"}}), "Invalid LINE Number (1000X) found in line 10"},
      {ImageOf({{10, REM + "LINE 0"}}), "Invalid LINE Number (0) found in line 10"},
      {ImageOf({{10, REM + "LINE 2000,-10"}}), "Invalid STEP value () found in line 10"},
      {ImageOf({{10, REM + "LINE 20,65526"}, {20, STOP}, {30, STOP}}),
       "Line Number underflow in block 10 TO 30"},
      // A block counting down leaves room that a later block may fill; the line that would
      // land on a number already given is refused, not dropped.
      {ImageOf({{10, REM + "LINE 100,65526"}, {20, STOP}, {30, REM + "LINE 90"}}),
       "Duplicates not allowed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenumberError(c.In, c.Step, c.ProgramLength), c.Message);
  }
}

// A second run with the same options must give the same bytes. This covers two directives, a body
// starting with a dot, a target padded with blanks and a computed target.
TEST(RenumberImage, ResultIsAFixpoint) {
  const TImage in = ImageOf({{10, REM + "LINE 500,5"},
                             {12, GOTO + Lit(14) + ":" + GOSUB + "%9000"},
                             {14, RESTORE + " 12:" + GOTO + " n"},
                             {16, ".ls"},
                             {20, REM + "LINE 100"},
                             {22, LINE + Lit(10)}});
  for (const bool intExpr : {false, true}) {
    const TImage once = Renumber(in, {10, intExpr}).Image;
    EXPECT_EQ(Renumber(once, {10, intExpr}).Image, once) << intExpr;
  }
}

TEST(RenumberImage, ReturnsTheBlocks) {
  const TImageRenumbering result = Renumber(
      ImageOf(
          {{10, STOP}, {20, STOP}, {30, STOP}, {40, REM + "LINE 1000"}, {50, STOP}, {60, STOP}}),
      {});
  EXPECT_EQ(result.Blocks, (TBlocks{{10, 30, 10, 30}, {1000, 1020, 40, 60}}));
}

}  // namespace
}  // namespace quorrin
