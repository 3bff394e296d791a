/*
 * Tests the keyword table and the text operations built on it. Tokens maps a byte to its spelling,
 * spaces included, TrimmedToken drops those spaces, and TryTokenize maps a whole word back to a
 * byte in any case. AddChar appends one byte to a line being listed and spaces keywords by what
 * comes before them. ReplaceToken, PackTokens and UnpackTokens swap spaced and joined spellings,
 * such as GO TO and GOTO, within text.
 */
#include "core/keywords.h"

#include <gtest/gtest.h>

#include <set>

#include "core/text.h"

namespace quorrin {
namespace {

TEST(KeywordsTest, TableCoversEveryTokenByteWithDistinctTrimmedSpellings) {
  std::set<std::u16string_view> trimmed;
  // The counter is unsigned rather than uint8_t so that the loop can reach 0xFF and still end.
  for (unsigned b = 0; b <= 0xFF; ++b) {
    const auto byte = static_cast<std::uint8_t>(b);
    ASSERT_EQ(Tokens(byte).has_value(), b >= 0x81) << b;
    if (b < 0x81) continue;
    trimmed.insert(TrimmedToken(byte));
    // Every keyword can be found again from its trimmed spelling; the IF that opens a block
    // (0x83) is spelled as IF, which the word stands for.
    EXPECT_EQ(TryTokenize(TrimmedToken(byte)), b == 0x83 ? 0xFA : byte) << b;
  }
  // The 127 bytes from 0x81 to 0xFF give 126 distinct trimmed spellings, so exactly one pair of
  // bytes shares a spelling.
  EXPECT_EQ(trimmed.size(), 126u);
}

TEST(KeywordsTest, SpellingsCarryTheirSpaces) {
  const struct {
    std::uint8_t Byte;
    std::u16string_view Spelling;
  } cases[] = {
      {0x87, u"PEEK$ "},   {0x8B, u" MOD "},  {0x8C, u"<<"},     {0x92, u"ENDPROC"},
      {0xA5, u"RND"},      {0xA6, u"INKEY$"}, {0xA7, u"PI"},     {0xC5, u" OR "},
      {0xC9, u"<>"},       {0xCB, u" THEN "}, {0xCE, u"DEFFN "}, {0xD3, u"OPEN # "},
      {0xD4, u"CLOSE # "}, {0xE2, u"STOP"},   {0xEA, u"REM "},   {0xFF, u"COPY "},
      // NextBASIC 2.08
      {0x81, u"TIME "},    {0x82, u"PRIVATE "}, {0x83, u"IF "},  {0x84, u"ENDIF"},
      {0x85, u"EXIT "},    {0x86, u"REF "},
  };
  // Leading and trailing blanks are part of the stored spelling, while operators such as <> and <<
  // carry none.
  for (const auto& c : cases) EXPECT_EQ(Tokens(c.Byte), c.Spelling) << int(c.Byte);
}

// A word must match a spelling exactly apart from case. Trailing digits or letters, a bare OPEN
// without its "#", a lone "<" and the empty string all give no byte.
TEST(KeywordsTest, TryTokenizeMatchesWholeWordsInAnyCase) {
  const struct {
    std::u16string_view Word;
    std::optional<std::uint8_t> Byte;
  } cases[] = {
      {u"PRINT", 0xF5},          {u"print", 0xF5},
      {u"Print", 0xF5},          {u"<>", 0xC9},
      {u"DEFFN", 0xCE},          {u"GOTO", 0xEC},
      {u"peek$", 0x87},          {u"RANDOMIZE", 0xF9},
      {u"GOTO10", std::nullopt}, {u"PRINTER", std::nullopt},
      {u"endif", 0x84},          {u"IF", 0xFA},
      {u"", std::nullopt},       {u"OPEN", std::nullopt},
      {u"<", std::nullopt},      {u"RANDOMIZED", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TryTokenize(c.Word), c.Byte) << Utf16ToUtf8(c.Word);
  }
}

// AddChar appends the byte's text to the line and returns the byte when it is a keyword, 0
// otherwise. A keyword's leading space is dropped at the start of the line, after a colon or after
// a space.
TEST(KeywordsTest, AddCharSpacing) {
  const struct {
    std::u16string_view Before;
    std::uint8_t Byte;
    std::u16string_view After;
    std::uint8_t Returned;
  } cases[] = {
      {u"", 0xCB, u"THEN ", 0xCB},       // leading space dropped at the start
      {u"10:", 0x8B, u"10:MOD ", 0x8B},  // ... and after a colon
      {u"a ", 0xC6, u"a AND ", 0xC6},    // ... and after a space
      {u"a", 0xC6, u"a AND ", 0xC6},
      {u"a", 0xA7, u"a PI", 0xA7},   // space after a letter
      {u"a=", 0xA7, u"a=PI", 0xA7},  // none after other characters
      {u"PRINT a", 0xAC, u"PRINT a AT ", 0xAC},
      {u"1", 0xCC, u"1 TO ", 0xCC},
      {u"x$", 0xF5, u"x$ PRINT ", 0xF5},
      {u"\"s\"", 0xF5, u"\"s\" PRINT ", 0xF5},
      {u"a", 0xC7, u"a<=", 0xC7},  // comparisons stay attached
      {u"a", 0xC8, u"a>=", 0xC8},
      {u"a", 0xC9, u"a<>", 0xC9},
      {u"a", 0x8C, u"a <<", 0x8C},  // shifts are not excepted
      {u"9", 0x8D, u"9 >>", 0x8D},
      {u"x", 0x41, u"xA", 0},       // plain characters: no spacing
      {u"x", 0x80, u"x\u0080", 0},  // 0x80 is no token
      {u"x", 0x84, u"x ENDIF", 0x84},
      {u"ELSE ", 0x83, u"ELSE IF ", 0x83},
      {u"", 0x20, u"", 0},          // a space at the start vanishes
      {u"a:", 0x20, u"a:", 0},
      {u"a", 0x20, u"a ", 0},
  };
  // Each case starts from its own copy, because AddChar changes the string in place.
  for (const auto& c : cases) {
    std::u16string s(c.Before);
    EXPECT_EQ(AddChar(s, c.Byte), c.Returned) << Utf16ToUtf8(c.Before) << " + " << int(c.Byte);
    EXPECT_EQ(s, c.After) << Utf16ToUtf8(c.Before) << " + " << int(c.Byte);
  }
}

// A match needs a space or a colon just before it and a space just after it. It is case-sensitive
// and is skipped inside a quoted string.
TEST(KeywordsTest, ReplaceTokenNeedsDelimitersAndSkipsStrings) {
  const struct {
    std::u16string_view Text, Source, Target, Result;
  } cases[] = {
      {u" GO TO 10", u"GO TO", u"GOTO", u" GOTO 10"},
      {u"GO TO 10", u"GO TO", u"GOTO", u"GO TO 10"},  // nothing before it
      {u":GO SUB 100", u"GO SUB", u"GOSUB", u":GOSUB 100"},
      {u" GO TO", u"GO TO", u"GOTO", u" GO TO"},                 // no space after it
      {u" go to 10", u"GO TO", u"GOTO", u" go to 10"},           // case-sensitive
      {u"x GO TOP ", u"GO TO", u"GOTO", u"x GO TOP "},           // whole words only
      {u" GO TO GO TO 5", u"GO TO", u"GOTO", u" GOTO GO TO 5"},  // a used space is not reused
      {u" GO TO 1: GO TO 2", u"GO TO", u"GOTO", u" GOTO 1: GOTO 2"},
      {u"PRINT \" GO TO \": GO TO 5", u"GO TO", u"GOTO", u"PRINT \" GO TO \": GOTO 5"},
      {u"\"a\" GO TO 5", u"GO TO", u"GOTO", u"\"a\" GOTO 5"},  // a closed string ends W
      {u"\"a\"GO TO 5", u"GO TO", u"GOTO", u"\"a\"GO TO 5"},
      {u"  10 OPEN# 4", u"OPEN#", u"OPEN #", u"  10 OPEN # 4"},
      {u"", u"GO TO", u"GOTO", u""},
  };
  for (const auto& c : cases) {
    std::u16string s(c.Text);
    ReplaceToken(s, c.Source, c.Target);
    EXPECT_EQ(s, c.Result) << Utf16ToUtf8(c.Text);
  }
}

// Each pair gets its own pass, so GO TO and GO SUB side by side both change, unlike two GO TOs
// sharing one space in ReplaceToken.
TEST(KeywordsTest, PackAndUnpackApplyEveryPairInItsOwnPass) {
  std::u16string s = u" GO TO GO SUB 5:DEF FN a()=1: OPEN # 4: CLOSE # 4";
  PackTokens(s);
  EXPECT_EQ(s, u" GOTO GOSUB 5:DEFFN a()=1: OPEN# 4: CLOSE# 4");
  UnpackTokens(s);
  EXPECT_EQ(s, u" GO TO GO SUB 5:DEF FN a()=1: OPEN # 4: CLOSE # 4");

  // The single-pair forms take one entry of TokenSwap; entry 0 is the GO TO pair, as the result
  // shows.
  std::u16string keyed = u" GO TO 10";
  PackToken(keyed, TokenSwap()[0]);
  EXPECT_EQ(keyed, u" GOTO 10");
  UnpackToken(keyed, TokenSwap()[0]);
  EXPECT_EQ(keyed, u" GO TO 10");
}

}  // namespace
}  // namespace quorrin
