#include "core/encode.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "core/decode.h"
#include "core/errors.h"
#include "core/text.h"

namespace quorrin {
namespace {

using namespace std::literals;

TImage Hex(const std::string& text) {
  TImage bytes;
  std::istringstream in(text);
  unsigned b = 0;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  return bytes;
}

// The body of the one line that `line` tokenizes to, checking the line's frame on the way.
TImage Body(std::u16string_view line) {
  const TImage image = ENCODE({u"#program T", std::u16string(line)});
  if (image.size() < 5 || image.back() != 0x0D) return {};
  const std::size_t length = image[2] | image[3] << 8;
  EXPECT_EQ(length, image.size() - 4) << Utf16ToUtf8(line);
  return TImage(image.begin() + 4, image.end() - 1);
}

std::string ErrorOf(TListing lines) {
  try {
    ENCODE(std::move(lines));
  } catch (const EFailure& e) {
    return e.what();
  }
  return "no error";
}

TEST(EncodeTest, WholeImages) {
  EXPECT_EQ(ENCODE({u"#program DEMO", u"  10 PRINT \"A\""}), Hex("00 0A 05 00 F5 22 41 22 0D"));
  EXPECT_EQ(ENCODE({u"20 GO TO 10"}), Hex("00 14 0A 00 EC 31 30 0E 00 00 0A 00 00 0D"));
  EXPECT_EQ(ENCODE({u"30 CLS", u"10 CLS", u"  # a directive", u"20 CLS"}),
            Hex("00 0A 02 00 FB 0D 00 14 02 00 FB 0D 00 1E 02 00 FB 0D"));
  EXPECT_EQ(ENCODE({u"10 CLS", u"010 CLS"}), Hex("00 0A 02 00 FB 0D 00 0A 02 00 FB 0D"));
  // An empty line lists as its number and a space; it tokenizes back to an empty line.
  EXPECT_EQ(ENCODE({u"  10 ", u"20"}), Hex("00 0A 01 00 0D 00 14 01 00 0D"));
  EXPECT_TRUE(ENCODE({u"#program DEMO"}).empty());
  // A blank line is layout, not a program line.
  EXPECT_EQ(ENCODE({u"", u"10 CLS", u" \t "}), Hex("00 0A 02 00 FB 0D"));
  EXPECT_TRUE(ENCODE({}).empty());
}

TEST(EncodeTest, LineBodies) {
  const struct {
    std::u16string_view Line;
    const char* Body;
  } cases[] = {
      // Spaces around keywords vanish, spaces between other tokens stay.
      {u"5 PRINT a AND b", "F5 61 C6 62"},
      {u"5 PRINT a + b", "F5 61 20 2B 20 62"},
      {u"5 print a", "F5 61"},
      {u"5 CLS : CLS", "FB 3A FB"},
      {u"5 a  =  b", "61 20 20 3D 20 20 62"},
      // LET: the space before "=" stays, the one after it goes.
      {u"5 LET a = 5", "F1 61 20 3D 35 0E 00 00 05 00 00"},
      {u"5 LET %a = %a+1", "F1 25 61 3D 20 25 61 2B 31"},
      // Integer expressions: numbers without hidden values until THEN or the next statement.
      {u"5 PRINT %10: PRINT 10", "F5 25 31 30 3A F5 31 30 0E 00 00 0A 00 00"},
      {u"5 IF %a=1 THEN PRINT 1", "FA 25 61 3D 31 CB F5 31 0E 00 00 01 00 00"},
      {u"5 PRINT % 1 0", "F5 25 31 30"},
      {u"5 PRINT %$1F", "F5 25 24 31 46"},
      {u"5 PRINT %1$", "F5 25 31 24"},
      // A ":" inside a run of symbols still starts a new statement.
      {u"5 PRINT %a): PRINT 10", "F5 25 61 29 3A F5 31 30 0E 00 00 0A 00 00"},
      // Words are keywords only as a whole; symbol runs too.
      {u"5 GOTO10", "47 4F 54 4F 31 30"},
      {u"5 PRINTER", "50 52 49 4E 54 45 52"},
      {u"5 IF a<>b THEN STOP", "FA 61 C9 62 CB E2"},
      {u"5 PRINT a<(b)", "F5 61 3C 28 62 29"},
      // DEF FN parameters get a hidden slot for the argument's value.
      {u"5 DEF FN a(x)=x", "CE 61 28 78 0E 00 00 00 00 00 29 3D 78"},
      {u"5 DEF FN n$(h, s$)=\"\"",
       "CE 6E 24 28 68 0E 00 00 00 00 00 2C 20 73 24 0E 00 00 00 00 00 29 "
       "3D 22 22"},
      {u"5 DEF FN r()=RND", "CE 72 28 29 3D A5"},
      {u"5 GO SUB 100", "ED 31 30 30 0E 00 00 64 00 00"},
      // OPEN # and CLOSE #, in any case and with any blanks before the "#".
      {u"5 OPEN # 4", "D3 34 0E 00 00 04 00 00"},
      {u"5 open#4", "D3 34 0E 00 00 04 00 00"},
      {u"5 Close  #4", "D4 34 0E 00 00 04 00 00"},
      {u"5 OPEN 4", "4F 50 45 4E 20 34 0E 00 00 04 00 00"},
      // Taking spaces back stops at a number's value bytes, even when the last is 0x20.
      {u"5 PRINT 1.0000000149011612 AND 1",
       "F5 31 2E 30 30 30 30 30 30 30 31 34 39 30 31 31 36 31 32 0E 81 00 00 00 20 C6 31 0E 00 "
       "00 01 00 00"},
      // Operators keep their keyword inside runs of symbols.
      {u"5 IF (a)<>b THEN STOP", "FA 28 61 29 C9 62 CB E2"},
      {u"5 IF a>=-1 THEN STOP", "FA 61 C8 2D 31 0E 00 00 01 00 00 CB E2"},
      {u"5 PRINT (a)<<2", "F5 28 61 29 8C 32 0E 00 00 02 00 00"},
      {u"5 PRINT (.5)", "F5 28 2E 35 0E 80 00 00 00 00 29"},
      // After LET the integer variable ends at its subscript; its "=" starts a floating value.
      {u"5 LET %c[INT {x}]=7", "F1 25 63 5B BA 7B 78 7D 5D 3D 37 0E 00 00 07 00 00"},
      // An integer expression ends at a bracket it did not open (the machine's own images never
      // show it; its evaluator cannot go on past the bracket of the expression around it).
      {u"5 PRINT (%a+1)*2", "F5 28 25 61 2B 31 29 2A 32 0E 00 00 02 00 00"},
      // Numbers with an exponent; a letter after a number without one starts a name.
      {u"5 LET i=8e37", "F1 69 3D 38 65 33 37 0E FE 70 BD C2 1B"},
      {u"5 PRINT 2each", "F5 32 0E 00 00 02 00 00 65 61 63 68"},
      // A keyword that the listing runs into digits stands apart from them; others do not.
      {u"5 LET x=PI2", "F1 78 3D A7 32 0E 00 00 02 00 00"},
      {u"5 LET x=%rnd9", "F1 78 3D 25 A5 39"},
      // An IF without THEN in its statement opens a block (0x83), after ELSE too.
      {u"5 IF a:PRINT 1", "83 61 3A F5 31 0E 00 00 01 00 00"},
      {u"5 IF a$=\"THEN\":CLS", "83 61 24 3D 22 54 48 45 4E 22 3A FB"},
      {u"5 IF a THEN CLS", "FA 61 CB FB"},
      {u"5 ELSE IF a THEN CLS", "98 FA 61 CB FB"},
      {u"5 ELSE IF a", "98 83 61"},
      {u"5 endif:EXIT:PRIVATE a:REF b:PRINT TIME", "84 3A 85 3A 82 61 3A 86 62 3A F5 81"},
      // A control code keeps its parameter, a blank too, also at the end of a line.
      {u"5 PRINT a\x10 AND b", "F5 61 10 20 C6 62"},
      {u"5 PRINT \"A\"\x11\x01\x10\x20 ", "F5 22 41 22 11 01 10 20"},
      // The digits after BIN are binary.
      {u"5 PRINT BIN 00000011, 11",
       "F5 C4 30 30 30 30 30 30 31 31 0E 00 00 03 00 00 2C 20 31 31 0E "
       "00 00 0B 00 00"},
      {u"5 PRINT BIN 12", "F5 C4 31 32 0E 00 00 0C 00 00"},
      // Strings: graphics map back to machine codes; outside, the low 8 bits are stored.
      {u"5 PRINT \"\u24B6\u2588\":\u24B6", "F5 22 90 8F 22 3A B6"},
      {u"5 PRINT \"a PRINT 1", "F5 22 61 20 50 52 49 4E 54 20 31"},
      // After REM the rest of the line is its characters.
      {u"10 REM PRINT", "EA 50 52 49 4E 54"},
      {u"10 REM a:PRINT 1 \"\u24B6\" \u24B6", "EA 61 3A 50 52 49 4E 54 20 31 20 22 90 22 20 B6"},
      {u"10 CLS: REM", "FB 3A EA"},
      // So is a comment that starts with ";", and a dot command up to the next statement.
      {u"10 ; to do: PRINT 1", "3B 20 74 6F 20 64 6F 3A 20 50 52 49 4E 54 20 31"},
      {u"10 LET a=1:; to", "F1 61 3D 31 0E 00 00 01 00 00 3A 3B 20 74 6F"},
      {u"10 .cd bin:CLS", "2E 63 64 20 62 69 6E 3A FB"},
      {u"10 .ls \"a:b\" : CLS", "2E 6C 73 20 22 61 3A 62 22 20 3A FB"},
      {u"10 PRINT a;b", "F5 61 3B 62"},
      // A number may start with its point.
      {u"10 LET a=.5", "F1 61 3D 2E 35 0E 80 00 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(Body(c.Line), Hex(c.Body)) << Utf16ToUtf8(c.Line);
}

TEST(EncodeTest, Errors) {
  const struct {
    TListing Lines;
    std::string Message;
  } cases[] = {
      {{u"0 CLS"}, "Invalid line number encountered: 0"},
      {{u"10000 CLS"}, "Invalid line number encountered: 10000"},
      {{u"70000 CLS"}, "Invalid line number encountered: 70000"},
      {{u"-5 CLS"}, "Invalid line number encountered: -5"},
      // A line that does not start with its number is named by its place in the listing.
      {{u"99999999999 CLS"}, "Invalid Line Number (99999999999) found in source line 1"},
      {{u"10000"}, "Invalid line number encountered: 10000"},
      {{u"#program X", u"", u"CLS"}, "No Line Number found in source line 3"},
      {{u"x10 CLS"}, "Invalid Line Number (x10) found in source line 1"},
      // A NUL character does not end the message.
      {{u"1\0002 CLS"s}, "Invalid Line Number (1\u24002) found in source line 1"},
      {{u"10 PRINT 1.2.3"}, "Invalid or out-of-range number encountered in line 10: 1.2.3"},
      {{u"10 PRINT BIN 11111111111111111"},
       "Invalid or out-of-range number encountered in line 10: 11111111111111111"},
      {{u"10 CLS", u"20 PRINT 1" + std::u16string(40, u'0')},
       "Invalid or out-of-range number encountered in line 20: 1" + std::string(40, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.Lines), c.Message) << c.Message;
}

// Any text either tokenizes into an image that lists again, or fails with a message.
TEST(EncodeTest, GarbageListingsNeverFault) {
  const std::u16string alphabet =
      u"0123456789.%$#:;=<>()\" ,aZRemGOTOBINDEFFNLETprint\t\x01\u24B6\u2591\xD800\xFFFF";
  std::mt19937 random(3);
  for (int round = 0; round < 300; ++round) {
    TListing lines;
    for (int n = 0; n < 8; ++n) {
      std::u16string line = IntToU16(random() % 12000) + u" ";
      const std::size_t length = random() % 40;
      for (std::size_t i = 0; i < length; ++i) line += alphabet[random() % alphabet.size()];
      lines.push_back(line);
    }
    try {
      const TImage image = ENCODE(lines);
      EXPECT_GE(DECODE(image, u"").size(), 1u);
    } catch (const EFailure&) {
    }
  }
}

TEST(EncodeTest, PrepareListing) {
  TListing internal = {u"#program X", u"  20 GO TO 10 ", u"\t10 PRINT a", u"65535 CLS",
                       u"70000 CLS",  u" # note",        u""};
  PrepareListing(internal, TTokenizer::Internal);
  EXPECT_EQ(internal, (TListing{u"0010 PRINT a", u"0020 GOTO 10", u"65535 CLS", u"70000 CLS"}));

  TListing external = {u"10 GOTO 20: OPEN# 4", u"5 DEFFN a()=1"};
  PrepareListing(external, TTokenizer::External);
  EXPECT_EQ(external, (TListing{u"0005 DEF FN a()=1", u"0010 GO TO 20: OPEN # 4"}));
}

TEST(EncodeTest, ExternalTokenizerGetsThePreparedLines) {
  TListing seen;
  const TImage image = ENCODE({u"#program X", u"20 GOTO 10", u"10 CLS"}, TTokenizer::External,
                              [&seen](const TListing& prepared) {
                                seen = prepared;
                                return Hex("00 0A");
                              });
  EXPECT_EQ(seen, (TListing{u"0010 CLS", u"0020 GO TO 10"}));
  EXPECT_EQ(image, Hex("00 0A"));
}

}  // namespace
}  // namespace quorrin
