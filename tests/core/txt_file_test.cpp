#include "core/txt_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "core/charmap.h"
#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"
#include "core/program_files.h"
#include "support/corpus.h"
#include "support/scratch_folder.h"
#include "core/text.h"

namespace quorrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(TxtFile, EveryKindOfLineEndEndsALine) {
  const struct {
    const char* file;
    TListing lines;
  } cases[] = {
      {"", {}},
      {"a", {u"a"}},
      {"a\r\nb\r\n", {u"a", u"b"}},
      {"a\nb", {u"a", u"b"}},
      {"a\rb\r\n\nc", {u"a", u"b", u"", u"c"}},
      {"\r\n", {u""}},
      {"\n\n", {u"", u""}},
      {"\r\r\n", {u"", u""}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTXT(B(c.file)), c.lines) << c.file;
  }
}

TEST(TxtFile, ByteOrderMarkChoosesTheEncoding) {
  const struct {
    const char* name;
    Bytes file;
    TListing lines;
  } cases[] = {
      {"UTF-8",
       {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, 0xE2, 0x96, 0x92, '\n', 'b'},
       {u"a\u00e9\u2592", u"b"}},
      {"UTF-16 LE", {0xFF, 0xFE, 'a', 0, 0x92, 0x25, '\r', 0, '\n', 0, 'b', 0}, {u"a\u2592", u"b"}},
      {"UTF-16 BE", {0xFE, 0xFF, 0, 'a', 0x25, 0x92, 0, '\r', 0, 'b'}, {u"a\u2592", u"b"}},
      {"odd UTF-16", {0xFF, 0xFE, 'a', 0, 'b'}, {u"a\uFFFD"}},
      {"Latin-1", {'a', 0xE9, 0xFF, '\r', 0xA0}, {u"a\u00e9\u00ff", u"\u00a0"}},
      {"BOM alone", {0xEF, 0xBB, 0xBF}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTXT(c.file), c.lines) << c.name;
  }
}

TEST(TxtFile, KeywordsArePackedOnLoadAndSpacedOnSave) {
  const TListing loaded = ParseTXT(B("  10 GO TO 20\r\n  20 GO SUB 10: CLOSE # 4\r\n"));
  EXPECT_EQ(loaded, (TListing{u"  10 GOTO 20", u"  20 GOSUB 10: CLOSE# 4"}));
  EXPECT_EQ(BuildTXT(loaded), B("  10 GO TO 20\r\n  20 GO SUB 10: CLOSE # 4\r\n"));
}

TEST(TxtFile, BlockGraphicsAreMachineCodesInTheFile) {
  // 0x83 is the upper half block; user-defined graphics (0x90..) stay as they are on loading.
  EXPECT_EQ(ParseTXT(Bytes{'1', '0', ' ', '"', 0x83, 0x8F, 0x80, 0x90, '"'}),
            (TListing{u"10 \"\u2580\u2588\u2591\u0090\""}));
}

TEST(TxtFile, AListingThe8BitPageCannotHoldIsWrittenAsUtf8WithAMark) {
  const struct {
    const char* name;
    TListing lines;
    Bytes file;
  } cases[] = {
      {"8-bit",
       {u"10 \"\u2588\u2591\u00e9\""},
       {'1', '0', ' ', '"', 0x8F, 0x80, 0xE9, '"', '\r', '\n'}},
      // A circled letter (a user-defined graphic) turns the whole file into UTF-8; the block
      // graphics stay U+0080..U+008F there.
      {"user-defined graphic",
       {u"10 \"\u2588\u24b6\"", u"20 \u00e9"},
       {0xEF, 0xBB, 0xBF, '1',  '0', ' ', '"', 0xC2, 0x8F, 0xE2, 0x92,
        0xB6, '"',  '\r', '\n', '2', '0', ' ', 0xC3, 0xA9, '\r', '\n'}},
      // In 8 bits these would read back as a byte-order mark.
      {"starts like a UTF-8 mark",
       {u"\u00ef\u00bb\u00bf"},
       {0xEF, 0xBB, 0xBF, 0xC3, 0xAF, 0xC2, 0xBB, 0xC2, 0xBF, '\r', '\n'}},
      {"starts like a UTF-16 mark",
       {u"\u00fe\u00ff"},
       {0xEF, 0xBB, 0xBF, 0xC3, 0xBE, 0xC3, 0xBF, '\r', '\n'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildTXT(c.lines), c.file) << c.name;
    EXPECT_EQ(ParseTXT(c.file), c.lines) << c.name;
  }
}

TEST(TxtFile, EveryListingReadsBackAsItWasWritten) {
  // Characters of every kind the views hold: ASCII, 8-bit letters, block elements, circled
  // letters, and the letters of the byte-order marks in 8-bit form.
  const std::u16string alphabet =
      u"a1 \"\u00e9\u00ef\u00bb\u00bf\u00fe\u00ff\u2588\u2591\u2580\u24b6\u24ca\u0416";
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    TListing lines(random() % 4);
    for (auto& line : lines) {
      line.resize(random() % 6);
      for (auto& c : line) c = alphabet[random() % alphabet.size()];
    }
    const Bytes file = BuildTXT(lines);
    EXPECT_EQ(ParseTXT(file), lines) << "round " << round;
  }
}

TEST(TxtFile, EmptyListingWritesAnEmptyFile) {
  EXPECT_TRUE(BuildTXT({}).empty());
  EXPECT_EQ(BuildTXT({u""}), B("\r\n"));
}

TEST(TxtFile, BinaryGarbageLoadsAsSomeLines) {
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  EXPECT_EQ(ParseTXT(all).size(), 3u);  // ended by 0x0A and 0x0D, then the rest
  std::mt19937 random(3);
  for (int round = 0; round < 100; ++round) {
    Bytes garbage(random() % 64);
    for (auto& b : garbage) b = static_cast<std::uint8_t>(random());
    if (round % 3 == 0) garbage.insert(garbage.begin(), {0xFF, 0xFE});
    if (round % 3 == 1) garbage.insert(garbage.begin(), {0xEF, 0xBB, 0xBF});
    const TListing lines = ParseTXT(garbage);
    BuildTXT(lines);
  }
}

TEST(TxtFile, SaveAndLoadThroughAFile) {
  testutil::TScratchFolder dir;
  const TListing lines = {u"#program t", u"  10 PRINT \"\u2588\"", u"  20 GOTO 10"};
  SaveTXT(dir / "t.txt", lines);
  EXPECT_EQ(testutil::ReadBytes(dir / "t.txt"),
            B("#program t\r\n  10 PRINT \"\x8F\"\r\n  20 GO TO 10\r\n"));
  EXPECT_EQ(LoadTXT(dir / "t.txt"), lines);
}

// The lines outside their strings without blanks, which the tokenizer may change; strings are
// kept whole.
std::u16string WithoutBlanks(std::u16string_view line) {
  std::u16string out;
  bool inString = false;
  for (const char16_t c : line) {
    if (c == u'"') inString = !inString;
    if (inString || !IsBlank(c)) out.push_back(c);
  }
  return out;
}

// Real programs whose listings hold characters the 8-bit page has no place for (user-defined
// graphics, shown as circled letters): saved as .TXT and that saved as .BAS again, they list as
// the program tokenized straight from its listing does, and every string character is kept.
TEST(TxtFile, CorpusProgramsKeepEveryCharacterThroughATextFile) {
  namespace fs = std::filesystem;
  QUORRIN_SKIP_WITHOUT_CORPUS();
  const std::vector<fs::path> sources = testutil::CorpusFiles("bas", "BAS");

  InitUnicode();
  auto beyond8Bit = [](char16_t c) { return c > 0xFF && !Spectrum().contains(c); };
  testutil::TScratchFolder dir;
  const TChooseProgram none;
  std::vector<std::string> checked;
  for (const fs::path& source : sources) {
    TLoadedProgram original;
    try {
      original = LoadProgram(source.string(), none);
    } catch (const EFailure&) {
      continue;  // a header the reader refuses; the reader's tests cover those
    }
    if (!std::ranges::any_of(original.Lines, [&](const std::u16string& line) {
          return std::ranges::any_of(line, beyond8Bit);
        }))
      continue;
    const std::string name = source.stem().string();
    checked.push_back(name);

    const std::string txt = dir / (name + ".txt");
    const std::string bas = dir / (name + ".bas");
    TProgramToSave asText;
    asText.Lines = original.Lines;
    ASSERT_EQ(SaveProgram(txt, asText, {}), TSaveResult::Saved) << name;
    TProgramToSave asBas;
    asBas.Lines = LoadProgram(txt, none).Lines;
    ASSERT_EQ(SaveProgram(bas, asBas, {}), TSaveResult::Saved) << name;
    const TListing listed = LoadProgram(bas, none).Lines;

    EXPECT_EQ(listed, DECODE(ENCODE(original.Lines), original.Name, original.Info.AutoStart))
        << name;
    ASSERT_EQ(listed.size(), original.Lines.size()) << name;
    for (std::size_t i = 0; i < listed.size(); ++i)
      EXPECT_EQ(WithoutBlanks(listed[i]), WithoutBlanks(original.Lines[i]))
          << name << ", line " << i;
  }
  EXPECT_EQ(checked.size(), 16u) << "the corpus programs with user-defined graphics changed";
}

}  // namespace
}  // namespace quorrin
