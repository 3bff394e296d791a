#include "core/txt_file.h"

#include <gtest/gtest.h>

#include <random>

#include "core/scratch_folder.h"

namespace quorrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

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
      {"UTF-8", {0xEF, 0xBB, 0xBF, 'a', 0xC3, 0xA9, 0xE2, 0x96, 0x92, '\n', 'b'}, {u"a\u00e9\u2592", u"b"}},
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
  // Circled letters have no 8-bit character and become "?"; block elements go back.
  EXPECT_EQ(BuildTXT({u"10 \"\u2588\u2591\u24b6\u00e9\""}),
            (Bytes{'1', '0', ' ', '"', 0x8F, 0x80, '?', 0xE9, '"', '\r', '\n'}));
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

}  // namespace
}  // namespace quorrin
