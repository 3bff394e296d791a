// The machine's own images are the authority on bytes. Every program the machine saved (the
// .bas files of the corpus apart from another converter's fixtures, and the BASIC programs of
// the tapes) is listed and tokenized again; each line of the result is compared with the
// machine's line and counted in one of these classes:
//
//   same bytes       byte for byte the machine's line
//   blanks only      differs in blanks outside strings only (the listing drops and adds them)
//   text after REM   differs in the comment text only (DECODE spells out bytes there)
//   last byte ±1     a hidden value differs by one unit in its last mantissa place (the
//                    machine truncates, the tokenizer rounds)
//   DEF FN slots     the hidden slot of a DEF FN parameter holds other bytes (the machine leaves
//                    there what memory held, or the last call's argument; every call
//                    overwrites it)
//   hidden values    a number carries a hidden value where the machine's has none, or lacks one
//   keyword names    a variable named like a keyword, in lower case, became that keyword
//   other            anything else: a keyword lost, a character changed
//
// The last three change how a program runs. No line may fall into them unless the program
// and the reason are listed below.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>

#include "core/byte_order.h"
#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/keywords.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "core/text.h"
#include "support/corpus.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;
using namespace std::literals;

enum TClass { Same, BlanksOnly, AfterREM, LastByte, FnSlot, Hidden, KeywordName, Other, kClasses };
constexpr const char* kClassNames[kClasses] = {
    "same bytes",   "blanks only",   "text after REM", "last mantissa place +-1",
    "DEF FN slots", "hidden values", "keyword names",  "other"};

// Lines that may stay in the last three classes, and why: by program and line number, or for
// keyword names by program (line 0).
struct TException {
  const char* Program;
  std::uint16_t Line;
  TClass Class;
  const char* Reason;
};
constexpr const char* kKeywordName =
    "a variable of a program for an older BASIC is named like a NextBASIC keyword, in lower "
    "case; the listing cannot tell the name from the keyword, which the tokenizer takes in any "
    "case";
const TException kExceptions[] = {
    {"tpj_Zlatokop.tap #1", 700, Hidden,
     "the digits \".00pq\" were overwritten in memory after the machine stored the number's "
     "value; the listing cannot show the hidden value, so the letters end the number early"},
    {"nx_resibas.tap #1", 120, Other,
     "\"%CD\" is a ResiDOS command, stored as letters by a BASIC without the keyword CD; the "
     "listing shows the letters as the keyword lists"},
    {"b2b_EZCode.tap #1", 0, KeywordName, kKeywordName},    // on
    {"tpj_Didaktik.tap #5", 0, KeywordName, kKeywordName},  // in
    {"tpj_Zlatokop.tap #1", 0, KeywordName, kKeywordName},  // beep
    {"vsn_autoexec.bas", 0, KeywordName,
     "\"cls\" stands as letters in this sample of an editor extension; the listing cannot tell "
     "them from the keyword, which the tokenizer takes in any case"},
};

const TException* FindException(const std::string& program, std::uint16_t line, TClass c) {
  for (const auto& e : kExceptions) {
    if (program == e.Program && c == e.Class && (line == e.Line || e.Line == 0)) return &e;
  }
  return nullptr;
}

// One unit of a line body, as far as the comparison cares.
struct TItem {
  enum TKind { Byte, Blank, String, Value, Slot, Comment } Kind;
  std::vector<std::uint8_t> Bytes;
  bool operator==(const TItem&) const = default;
};

std::vector<TItem> Items(std::span<const std::uint8_t> body) {
  std::vector<TItem> items;
  bool defFnHead = false;  // between DEF FN and its "="
  std::size_t i = 0;
  while (i < body.size()) {
    const std::uint8_t b = body[i];
    if (b == tok::DEFFN) defFnHead = true;
    if (b == '=' || b == ':') defFnHead = false;
    if (b == kQuote) {
      std::size_t end = i + 1;
      while (end < body.size() && body[end] != kQuote) ++end;
      end = std::min(end + 1, body.size());
      items.push_back({TItem::String, {body.begin() + i, body.begin() + end}});
      i = end;
    } else if (b == kNumberMarker) {
      const std::size_t end = std::min(i + 1 + kNumberValueBytes, body.size());
      items.push_back(
          {defFnHead ? TItem::Slot : TItem::Value, {body.begin() + i + 1, body.begin() + end}});
      i = end;
    } else if (b == tok::REM) {
      items.push_back({TItem::Byte, {b}});
      std::vector<std::uint8_t> text;
      for (++i; i < body.size(); ++i) {
        if (body[i] != ' ') text.push_back(body[i]);
      }
      items.push_back({TItem::Comment, std::move(text)});
    } else {
      items.push_back({b == ' ' ? TItem::Blank : TItem::Byte, {b}});
      ++i;
    }
  }
  return items;
}

// Two value items in the floating form one unit of the last mantissa place apart (the machine
// truncates where the tokenizer rounds). Exponent and mantissa together count in such units.
bool OffByOne(const TItem& a, const TItem& b) {
  if (a.Kind != TItem::Value || b.Kind != TItem::Value) return false;
  if (a.Bytes.size() != 5 || b.Bytes.size() != 5 || a.Bytes[0] == 0 || b.Bytes[0] == 0)
    return false;
  if ((a.Bytes[1] & 0x80) != (b.Bytes[1] & 0x80)) return false;
  const auto units = [](const std::vector<std::uint8_t>& v) {
    return (std::int64_t(v[0]) << 31) | (std::int64_t(v[1] & 0x7F) << 24) | (v[2] << 16) |
           (v[3] << 8) | v[4];
  };
  return std::abs(units(a.Bytes) - units(b.Bytes)) == 1;
}

// The listing of one line body.
std::u16string Listed(std::span<const std::uint8_t> body) {
  TImage line = {0, 1, 0, 0};
  line.insert(line.end(), body.begin(), body.end());
  line.push_back(kLineEnd);
  PutLE16(&line[2], static_cast<std::uint16_t>(line.size() - 4));
  return DECODE(line, u"").back().substr(5);
}

// The same without blanks, upper-cased if asked.
std::u16string ListedWithoutBlanks(std::span<const std::uint8_t> body, bool upper) {
  std::u16string out;
  for (const char16_t c : Listed(body)) {
    if (!IsBlank(c)) out.push_back(upper ? UpperAscii(c) : c);
  }
  return out;
}

TClass Classify(std::span<const std::uint8_t> machine, std::span<const std::uint8_t> ours) {
  if (std::ranges::equal(machine, ours)) return Same;
  auto drop = [](std::vector<TItem> items, TItem::TKind kind) {
    std::erase_if(items, [kind](const TItem& i) { return i.Kind == kind; });
    return items;
  };
  std::vector<TItem> a = drop(Items(machine), TItem::Blank);
  std::vector<TItem> b = drop(Items(ours), TItem::Blank);
  if (a == b) return BlanksOnly;
  if (a.size() == b.size()) {
    TClass worst = BlanksOnly;
    for (std::size_t i = 0; i < a.size() && worst != Other; ++i) {
      if (a[i] == b[i]) continue;
      if (a[i].Kind == TItem::Comment && b[i].Kind == TItem::Comment) {
        worst = std::max(worst, AfterREM);
      } else if (OffByOne(a[i], b[i])) {
        worst = std::max(worst, LastByte);
      } else if (a[i].Kind == TItem::Slot && b[i].Kind == TItem::Slot) {
        worst = std::max(worst, FnSlot);
      } else {
        worst = Other;
      }
    }
    if (worst != Other) return worst;
  }
  a = drop(drop(std::move(a), TItem::Value), TItem::Slot);
  b = drop(drop(std::move(b), TItem::Value), TItem::Slot);
  if (a == b) return Hidden;
  // Lower-case letters of the machine's line that came back as a keyword list in upper case; a
  // lost keyword lists the same (RND9 both ways) and stays in "other".
  if (ListedWithoutBlanks(machine, false) != ListedWithoutBlanks(ours, false) &&
      ListedWithoutBlanks(machine, true) == ListedWithoutBlanks(ours, true)) {
    return KeywordName;
  }
  return Other;
}

std::string Hex(std::span<const std::uint8_t> bytes) {
  std::ostringstream out;
  for (const auto b : bytes)
    out << std::hex << std::uppercase << std::setw(2) << std::setfill('0') << int(b) << ' ';
  return out.str();
}

// The lines of a program part: number and body without its closing 0x0D.
struct TMachineLine {
  std::uint16_t Number;
  std::span<const std::uint8_t> Body;
};

std::vector<TMachineLine> MachineLines(std::span<const std::uint8_t> image) {
  std::vector<TMachineLine> lines;
  const std::size_t end = ProgramEnd(image);
  for (std::size_t pos = 0; pos < end;) {
    const TLineSpan span = ReadLineSpan(image.first(end), pos);
    std::size_t bodyEnd = span.End;
    if (bodyEnd > span.BodyStart && image[bodyEnd - 1] == kLineEnd) --bodyEnd;
    lines.push_back({span.Number, image.subspan(span.BodyStart, bodyEnd - span.BodyStart)});
    if (span.Truncated) break;
    pos = span.End;
  }
  return lines;
}

struct TTally {
  int Programs = 0;
  int Lines[kClasses] = {};
  std::map<const TException*, std::string> Excused;  // the lines each exception covered
};

void CompareProgram(std::span<const std::uint8_t> image, const std::string& program,
                    TTally& tally) {
  ++tally.Programs;
  std::vector<TMachineLine> machine = MachineLines(image);
  // Line 0 cannot be typed on the machine (it is poked in to stop editing) and the tokenizer
  // refuses it; those lines are left out of the comparison.
  std::erase_if(machine, [](const TMachineLine& l) { return l.Number == 0; });
  TListing listing = DECODE(image, u"P");
  std::erase_if(listing, [](const std::u16string& l) { return StartsWith(l, u"   0 "); });
  TImage tokenized;
  try {
    tokenized = ENCODE(listing);
  } catch (const EFailure& e) {
    ADD_FAILURE() << program << ": " << e.what();
    return;
  }
  std::vector<TMachineLine> ours = MachineLines(tokenized);
  // The tokenizer orders the lines by number; the machine keeps them as they were entered.
  std::ranges::stable_sort(machine, {}, &TMachineLine::Number);
  ASSERT_EQ(machine.size(), ours.size()) << program;
  for (std::size_t i = 0; i < machine.size(); ++i) {
    ASSERT_EQ(machine[i].Number, ours[i].Number) << program;
    TClass c = Classify(machine[i].Body, ours[i].Body);
    // Two lines with one number (a program edited in memory) may come back in either order.
    if (c != Same && i + 1 < machine.size() && machine[i + 1].Number == machine[i].Number) {
      std::swap(ours[i], ours[i + 1]);
      const TClass swapped = Classify(machine[i].Body, ours[i].Body);
      if (swapped < c) {
        c = swapped;
      } else {
        std::swap(ours[i], ours[i + 1]);
      }
    }
    ++tally.Lines[c];
    if (c < Hidden) continue;
    const std::string where = program + ", line " + std::to_string(machine[i].Number);
    const std::string bytes = "\n    listed:  " + Utf16ToUtf8(Listed(machine[i].Body)) +
                              "\n    machine: " + Hex(machine[i].Body) +
                              "\n    ours:    " + Hex(ours[i].Body);
    if (const TException* e = FindException(program, machine[i].Number, c)) {
      std::string& covered = tally.Excused[e];
      covered += e->Line == 0 ? " " + std::to_string(machine[i].Number) : bytes;
      continue;
    }
    ADD_FAILURE() << where << " (" << kClassNames[c] << ")" << bytes;
  }
}

// The machine's own images of a corpus folder: the t2b_ files were made by another converter.
std::vector<fs::path> MachineFiles(const char* folder, const char* ext) {
  std::vector<fs::path> files = testutil::CorpusFiles(folder, ext);
  std::erase_if(files, [](const fs::path& path) {
    return StartsWith(Ascii(path.filename().string()), u"t2b_");
  });
  return files;
}

TImage HexBytes(const char* text) {
  TImage bytes;
  std::istringstream in(text);
  unsigned b = 0;
  while (in >> std::hex >> b) bytes.push_back(static_cast<std::uint8_t>(b));
  return bytes;
}

// Real lines of the machine's images, one for each part of the integer-expression rule and of
// the keyword rule: the machine's bytes, the listing, and the bytes its listing tokenizes to,
// which are the machine's own. The comment names where the line comes from.
TEST(MachineImagesTest, RealLinesListAndTokenizeBack) {
  const struct {
    const char* Bytes;
    std::u16string_view Listing;
  } cases[] = {
      // The "=" of an assignment to a "%" variable: the value is floating unless it starts with
      // "%" itself (nx_ESPAThttp.BAS 380, nx_INDEMO104.BAS 770, nx_ZEUS.bas 100).
      {"F1 25 6E 3D 37 38 0E 00 00 4E 00 00", u"LET %n=78"},
      {"EB 25 6B 3D 30 0E 00 00 00 00 00 CC 32 30 30 0E 00 00 C8 00 00", u"FOR %k=0 TO 200"},
      {"25 6C 3D 25 31 2B 65 2D 73", u"%l=%1+e-s"},
      // ... also after a subscript of the target (nx_spriteFeatures.bas 1090,
      // qb_minesweeper.bas 2070).
      {"F1 25 61 28 31 29 3D 30 0E 00 00 00 00 00 3A F1 25 66 28 31 29 3D 30 0E 00 00 00 00 00",
       u"LET %a(1)=0:LET %f(1)=0"},
      {"F1 25 63 5B 30 5D 3D 37 0E 00 00 07 00 00", u"LET %c[0]=7"},
      // A comparison "=" or ">" keeps the expression; THEN ends it (nx_ESPAThttp.BAS 160,
      // nx_INDEMO104.BAS 160).
      {"FA 25 73 3D 30 CB EC 32 30 30 0E 00 00 C8 00 00", u"IF %s=0 THEN GOTO 200"},
      {"FA 25 74 3E 32 30 34 38 CB F5 23 31 35 0E 00 00 0F 00 00 3B 22 2D 53 6B 69 70 69 6E 67 "
       "20 32 4B 22 3A EC 23 38 0E 00 00 08 00 00 2C 32 30 34 38 0E 00 00 00 08 00",
       u"IF %t>2048 THEN PRINT #15;\"-Skiping 2K\":GOTO #8,2048"},
      // A "," ends it (nx_ESPINS.BAS 3040); so do the keywords that start the next argument:
      // STOP, TO, STEP, RUN (nx_basicInvaders.bas 600).
      {"EF 22 2F 6E 65 78 74 7A 78 6F 73 2F 65 73 70 61 74 2E 73 79 73 22 9A 25 6D 2C 30 0E 00 "
       "00 00 00 00 2C 38 31 39 32 0E 00 00 00 20 00",
       u"LOAD \"/nextzxos/espat.sys\" BANK %m,0,8192"},
      {"9E E8 25 69 2C E2 2C 25 6F CC 32 35 35 0E 00 00 FF 00 00 CD 32 0E 00 00 02 00 00 F7 2C "
       "32 0E 00 00 02 00 00 CC 33 0E 00 00 03 00 00 2C C4 31 31 0E 00 00 03 00 00",
       u"SPRITE CONTINUE %i,STOP,%o TO 255 STEP 2 RUN ,2 TO 3,BIN 11"},
      // Inside brackets "," and TO belong to the expression (nx_basicInvaders.bas 90), and so
      // do operators and subscripts (nx_fontgen.bas 1570).
      {"F1 25 6B 3D 25 9E DE 28 36 35 2C 30 CC 33 35 2C 37 29 3A FA 25 6B CB 93 6B 69 6C 6C 28 "
       "25 6B 26 31 32 37 29",
       u"LET %k=%SPRITE OVER (65,0 TO 35,7):IF %k THEN PROC kill(%k&127)"},
      {"F1 25 78 3D 25 28 78 26 31 8C 37 29 2B 28 78 26 32 8C 35 29 2B 28 78 26 34 8C 33 29 2B "
       "28 78 26 38 8C 31 29 2B 28 78 26 31 36 8D 31 29 2B 28 78 26 33 32 8D 33 29 2B 28 78 26 "
       "36 34 8D 35 29 2B 28 78 26 31 32 38 8D 37 29",
       u"LET %x=%(x&1 <<7)+(x&2 <<5)+(x&4 <<3)+(x&8 <<1)+(x&16 >>1)+(x&32 >>3)+(x&64 >>5)+"
       u"(x&128 >>7)"},
      // AND keeps it (nx_basicInvaders.bas 150); OR outside brackets ends it, inside it does
      // not (qb_minesweeper.bas 610, nx_spriteFeatures.bas 250).
      {"FA 25 28 65 3C 31 30 29 C6 28 65 3C 28 64 2B 28 6E 2F 35 29 29 29 C6 28 9E AC 28 61 28 "
       "62 29 2C 35 29 3D 30 29 CB 93 73 70 65 65 64 55 70 28 29",
       u"IF %(e<10) AND (e<(d+(n/5))) AND (SPRITE AT (a(b),5)=0) THEN PROC speedUp()"},
      {"FA 25 78 3C 31 C5 79 3C 31 0E 00 00 01 00 00 C5 78 3E BA 7B 67 57 69 64 74 68 7D C5 79 "
       "3E BA 7B 67 48 65 69 67 68 74 7D CB 92 3D 30 0E 00 00 00 00 00",
       u"IF %x<1 OR y<1 OR x>INT {gWidth} OR y>INT {gHeight} THEN ENDPROC=0"},
      {"FA 25 BC 7B 28 28 78 28 63 29 2B 6D 29 3C 30 29 C5 28 28 78 28 63 29 2B 6D 29 3E 33 30 "
       "34 29 7D CB 92",
       u"IF %SGN {((x(c)+m)<0) OR ((x(c)+m)>304)} THEN ENDPROC"},
      // INT takes a floating operand: the rest is floating (qb_minesweeper.bas 800).
      {"F1 25 64 3D 25 63 26 BA 7B 67 72 69 64 46 6C 61 67 73 4D 61 73 6B 7D 8D 34 0E 00 00 04 "
       "00 00",
       u"LET %d=%c&INT {gridFlagsMask}>>4"},
      // BIN and FORMAT keep it (nx_spriteFeatures.bas 270, nx_snapload.bas 120).
      {"FA 25 28 63 3D 31 29 C6 28 74 3D 30 29 CB F1 25 66 3D 25 66 26 C4 30 30 30 31 3A F1 66 "
       "61 63 65 53 63 61 6C 65 3D 25 78 28 63 29 8D 34 26 31 3A 9E 2D 33 0E 00 00 03 00 00 2C "
       "2C 2C 2C 2C 2C 66 61 63 65 53 63 61 6C 65",
       u"IF %(c=1) AND (t=0) THEN LET %f=%f&BIN 0001:LET faceScale=%x(c)>>4&1:SPRITE "
       u"-3,,,,,,faceScale"},
      {"FA 6D 65 74 61 6E 65 77 3E 31 0E 00 00 01 00 00 CB 6D 65 74 61 6E 65 77 3D 25 D0 8D 31 "
       "26 31",
       u"IF metanew>1 THEN metanew=%FORMAT >>1&1"},
      // RND before digits stays the keyword (nx_basicInvaders.bas 200 and 590,
      // nx_spriteAutomove.bas 100).
      {"F1 6F 63 74 61 76 65 3D 25 A5 39", u"LET octave=%RND9"},
      {"9E 25 69 2C 25 9E AC 28 61 28 79 29 2C 30 29 2B 28 28 78 2D 6C 28 79 29 29 2A 32 30 29 "
       "2C 25 6F 2C 25 32 2B A5 32 2C 31 0E 00 00 01 00 00",
       u"SPRITE %i,%SPRITE AT (a(y),0)+((x-l(y))*20),%o,%2+RND2,1"},
      {"FA 25 28 20 28 A5 31 30 30 30 29 C8 39 39 30 29 C6 28 9E 31 32 37 3D 30 29 C6 28 9E AC "
       "28 31 2C 31 29 3D 31 36 29 CB 93 62 61 72 72 65 6C 44 72 6F 70 28 29",
       u"IF %( (RND1000)>=990) AND (SPRITE 127=0) AND (SPRITE AT (1,1)=16) THEN PROC "
       u"barrelDrop()"},
      // A number with an exponent, in the small-integer form when whole (tpj_Didaktik.tap #2,
      // line 2).
      {"EF 22 22 AF 35 65 34 0E 00 00 50 C3 00 3A F9 C0 32 33 37 36 30 0E 00 00 D0 5C 00 3A EF "
       "22 22",
       u"LOAD \"\" CODE 5e4:RANDOMIZE USR 23760:LOAD \"\""},
      // Colour controls that hide a loader's line: their parameters (0xEB) are no keywords
      // (nx_CHRDESIG.TAP #1, line 20).
      {"10 00 11 EB 00 F9 C0 28 BE 32 33 36 32 37 0E 00 00 4B 5C 00 2B 32 35 36 0E 00 00 00 01 "
       "00 2A BE 32 33 36 32 38 0E 00 00 4C 5C 00 2B 36 0E 00 00 06 00 00 29",
       u"\x10\x00\x11\u00EB\x00RANDOMIZE USR (PEEK 23627+256*PEEK 23628+6)"sv},
  };
  for (const auto& c : cases) {
    const TImage body = HexBytes(c.Bytes);
    TImage image = {0x00, 0x0A, 0x00, 0x00};
    image.insert(image.end(), body.begin(), body.end());
    image.push_back(kLineEnd);
    PutLE16(&image[2], static_cast<std::uint16_t>(image.size() - 4));
    const TListing listing = DECODE(image, u"");
    ASSERT_EQ(listing.size(), 2u) << c.Bytes;
    EXPECT_EQ(listing[1], u"  10 " + std::u16string(c.Listing)) << c.Bytes;
    EXPECT_EQ(Hex(ENCODE(listing)), Hex(image)) << Utf16ToUtf8(c.Listing);
  }
}

TEST(MachineImagesTest, TokenizingTheListingGivesTheMachinesBytes) {
  QUORRIN_SKIP_WITHOUT_CORPUS();
  TTally tally;
  for (const auto& path : MachineFiles("bas", "BAS")) {
    const auto bytes = ReadFileBytes(path.string());
    TImage image;
    try {
      image = ParseBAS(bytes).Image;
    } catch (const EFailure&) {
      // A header the reader refuses (a file cut short): the lines behind it still count.
      image.assign(bytes.begin() + std::min(bytes.size(), k3DOSHeaderSize), bytes.end());
    }
    CompareProgram(image, path.filename().string(), tally);
  }
  for (const auto& path : MachineFiles("tap", "TAP")) {
    const auto bytes = ReadFileBytes(path.string());
    const auto programs = ScanTape(bytes);
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const std::span<const std::uint8_t> image(bytes.data() + programs[i].OFS, programs[i].Length);
      CompareProgram(image, path.filename().string() + " #" + std::to_string(i + 1), tally);
    }
  }
  int total = 0;
  for (const int n : tally.Lines) total += n;
  std::cout << tally.Programs << " programs, " << total << " lines\n";
  for (int c = 0; c < kClasses; ++c) {
    std::cout << "  " << std::left << std::setw(24) << kClassNames[c] << std::right << std::setw(6)
              << tally.Lines[c] << std::fixed << std::setprecision(1) << std::setw(7)
              << 100.0 * tally.Lines[c] / std::max(total, 1) << " %\n";
  }
  for (const auto& [e, covered] : tally.Excused) {
    std::cout << "  left as it is: " << e->Program << " (" << kClassNames[e->Class] << "), "
              << (e->Line == 0 ? "lines" : "line " + std::to_string(e->Line)) << covered << "\n    "
              << e->Reason << '\n';
  }
  EXPECT_GT(tally.Programs, 100);
}

}  // namespace
}  // namespace quorrin
