/*
 * Tests PrepareDirectives, which rewrites a listing in place before tokenizing and returns the
 * #autostart line or kNoAutoStart. Under #autoline START,STEP it gives each unnumbered line the
 * next number, right-aligned in four places. It also drops blank lines, splits a number run into
 * its statement and packs spaced keywords, while the directive lines themselves stay. Malformed
 * directives and unnumbered lines throw an error that names the source line. The last test checks
 * that ENCODE treats the directives as the hand-numbered listing, for both tokenizers.
 */
#include "core/listing_directives.h"

#include <gtest/gtest.h>

#include "core/encode.h"
#include "core/errors.h"
#include "core/text.h"

namespace quorrin {
namespace {

// Each line is quoted so that leading and trailing blanks show in failure output.
std::string Show(const TListing& lines) {
  std::string text;
  for (const auto& line : lines) text += "'" + Utf16ToUtf8(line) + "' ";
  return text;
}

// The listing is taken by value because PrepareDirectives rewrites it. A call that throws nothing
// yields "(no error)", which no expected message matches.
std::string ErrorOf(TListing lines) {
  try {
    PrepareDirectives(lines);
  } catch (const EFailure& e) {
    return e.what();
  }
  return "(no error)";
}

// In the first case, #autoline 10,20 numbers the comment 10 and the lone ";" 30, skips the blank
// line and gives RUN AT 2 the number 50. The bare #autostart before them names 10.
TEST(ListingDirectives, NumberTheLinesAndNameTheAutostartLine) {
  const struct {
    const char* Name;
    TListing In;
    TListing Out;  // as the tokenizer takes it
    std::uint16_t AutoStart;
  } cases[] = {
      // t2b_autoline.
      {"';' comments numbered, blank lines skipped, the bare form names the line after it",
       {u"#program basicInvaders", u"#autoline 10,20", u"#autostart", u"; example game", u";", u"",
        u"RUN AT 2"},
       {u"#program basicInvaders", u"#autoline 10,20", u"#autostart", u"  10 ; example game",
        u"  30 ;", u"  50 RUN AT 2"},
       10},
      // shmup: "#autoline 10, 10" ... "#autoline" and the numbered lines 9990 to 9999.
      {"blanks around the numbers, spaced spellings packed, '#autoline' alone ends the numbering",
       {u"#autoline 10, 10", u"RUN AT 3", u"  PROC main()", u"GO TO 10", u"#autoline",
        u"9990 DATA 1"},
       {u"#autoline 10, 10", u"  10 RUN AT 3", u"  20 PROC main()", u"  30 GOTO 10", u"#autoline",
        u"9990 DATA 1"},
       kNoAutoStart},
      // qb_src_minesweeper: "#autoline 10".
      {"the step is 10 when left out",
       {u"#autoline 5", u"CLS", u"STOP", u"#autostart 15"},
       {u"#autoline 5", u"   5 CLS", u"  15 STOP", u"#autostart 15"},
       15},
      {"a line with its own number keeps it and takes no number from the sequence",
       {u"#autoline 100", u"CLS", u"5 REM first", u"PRINT", u"#autostart 5"},
       {u"#autoline 100", u" 100 CLS", u"5 REM first", u" 110 PRINT", u"#autostart 5"},
       5},
      // nx_basnake.txt: a bare "#autostart" above line 7, which the machine's image starts at.
      {"a numbered listing: blank lines dropped, the bare form names the line after it",
       {u"  20 CLS", u"", u" #autostart ", u"\t", u"  10 PRINT"},
       {u"  20 CLS", u" #autostart ", u"  10 PRINT"},
       10},
      {"#autostart 0: the first line, as LINE 0 saves it",
       {u"#autostart 0", u"10 CLS"},
       {u"#autostart 0", u"10 CLS"},
       0},
      {"the bare form without a line after it names none",
       {u"#program P", u"10 CLS", u"#autostart"},
       {u"#program P", u"10 CLS", u"#autostart"},
       kNoAutoStart},
      // knl_pzxinstall line 15.
      {"a number run into its statement is read as the machine's editor reads it",
       {u" 110PRINT #6", u"120REM x", u"#autostart", u"5x=1"},
       {u" 110 PRINT #6", u"120 REM x", u"#autostart", u"5 x=1"},
       5},
      {"directives are lower-case words of their own; anything else is a note",
       {u"#AUTOSTART 5", u"#autostart5", u"#autolines 10", u"# autostart 5", u"10 CLS"},
       {u"#AUTOSTART 5", u"#autostart5", u"#autolines 10", u"# autostart 5", u"10 CLS"},
       kNoAutoStart},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TListing lines = c.In;
    // One call both returns the autostart line and leaves the rewritten listing in lines, so the
    // test checks both.
    EXPECT_EQ(PrepareDirectives(lines), c.AutoStart);
    EXPECT_EQ(lines, c.Out) << Show(lines);
  }
}

TEST(ListingDirectives, MalformedDirectivesAndUnnumberedLinesNameTheirLine) {
  // #autostart takes 0 to 9999 or nothing, so 99999, -1, x and two numbers are all refused.
  const std::string autoStartExpected =
      ": a line number from 0 to 9999, or none for the line after it, was expected";
  // The step may be left out, but an empty step after the comma, a step of 0 and a start of 0 or
  // 10000 are refused.
  const std::string autoLineExpected = ": START or START,STEP was expected, each from 1 to 9999";
  const struct {
    TListing In;
    std::string Message;
  } cases[] = {
      {{u"#program x", u"#autostart 99999"},
       "Invalid #autostart line (99999) found in source line 2" + autoStartExpected},
      {{u"#autostart x"}, "Invalid #autostart line (x) found in source line 1" + autoStartExpected},
      {{u"#autostart -1"},
       "Invalid #autostart line (-1) found in source line 1" + autoStartExpected},
      {{u"#autostart 10 20"},
       "Invalid #autostart line (10 20) found in source line 1" + autoStartExpected},
      {{u"#autostart 10", u"10 CLS", u"#autostart"},
       "A second #autostart found in source line 3: a program starts at one line only"},
      {{u"#autoline x"}, "Invalid #autoline numbers (x) found in source line 1" + autoLineExpected},
      {{u"#autoline 0"}, "Invalid #autoline numbers (0) found in source line 1" + autoLineExpected},
      {{u"#autoline 10,0"},
       "Invalid #autoline numbers (10,0) found in source line 1" + autoLineExpected},
      {{u"#autoline 10,"},
       "Invalid #autoline numbers (10,) found in source line 1" + autoLineExpected},
      {{u"#autoline 10000"},
       "Invalid #autoline numbers (10000) found in source line 1" + autoLineExpected},
      {{u"#autoline 9990,10", u"CLS", u"", u"STOP"},
       "#autoline gives source line 4 the number 10000, above the last line number 9999"},
      {{u"  50 CLS", u"#autoline 20", u"PRINT"},
       "#autoline gives source line 3 the number 20, which does not come after line 50 above it"},
      {{u"#autoline 10", u"CLS", u"500 PRINT", u"STOP"},
       "#autoline gives source line 4 the number 20, which does not come after line 500 above "
       "it"},
      // Without #autoline every program line carries its number. sld_test: a header of ';'
      // comments; sfb_main: a merge conflict.
      {{u"; generated", u"10 CLS"}, "Invalid Line Number (;) found in source line 1"},
      {{u"10 CLS", u"<<<<<<< HEAD"}, "Invalid Line Number (<<<<<<<) found in source line 2"},
      {{u"10 CLS", u"======="}, "No Line Number found in source line 2"},
      // A hexadecimal number is a line number to the renumbering engine, not to the tokenizer.
      {{u"0x10 CLS"}, "Invalid Line Number (0x10) found in source line 1"},
      // The first line without a number is named; every directive is read before that.
      {{u"10 CLS", u"x CLS", u"y CLS"}, "Invalid Line Number (x) found in source line 2"},
      {{u"x CLS", u"#autoline 0"},
       "Invalid #autoline numbers (0) found in source line 2" + autoLineExpected},
      {{u"99999999999PRINT 1"}, "Invalid Line Number (99999999999) found in source line 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.In), c.Message) << Show(c.In);
}

// What the directives produce is what the tokenizer makes of the numbered listing, for both
// tokenizers alike.
TEST(ListingDirectives, TokenizeAsTheNumberedListing) {
  // The blank line is skipped, so the comment, PRINT 1 and GO TO 20 get 10, 20 and 30, the numbers
  // written by hand below.
  const TListing source = {u"#program P", u"#autoline 10,10", u"#autostart", u"; comment",
                           u"",           u"PRINT 1",         u"GO TO 20"};
  const TListing numbered = {u"#program P", u"  10 ; comment", u"  20 PRINT 1", u"  30 GO TO 20"};
  // ENCODE prepares the directives itself, so its image of the source must equal that of the
  // hand-numbered form.
  EXPECT_EQ(ENCODE(source), ENCODE(numbered));

  TListing sent;
  // With the external tokenizer, the callback receives the prepared listing in place of
  // tokenizing. It records the listing and returns an empty image, which the test discards.
  ENCODE(source, TTokenizer::External, [&sent](const TListing& prepared) {
    sent = prepared;
    return TImage{};
  });
  // The external form loses the directive lines, pads numbers with zeros to four digits and keeps
  // GO TO spaced, unlike the packed spelling PrepareDirectives gives.
  EXPECT_EQ(sent, (TListing{u"0010 ; comment", u"0020 PRINT 1", u"0030 GO TO 20"}));
}

}  // namespace
}  // namespace quorrin
