// Real programs by other people: every one of them loads and lists.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "core/decode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/corpus.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;
using testutil::CorpusFiles;

// Checks that a listing opens with the "#program " line and has at least minLines lines after it.
void ExpectListing(const TListing& listing, std::size_t minLines) {
  // An assertion rather than an expectation, so that listing[0] is never read when the listing is
  // empty.
  ASSERT_FALSE(listing.empty());
  EXPECT_TRUE(StartsWith(listing[0], u"#program "));
  // The + 1 counts the "#program " line, so minLines = 1 asks for at least two lines.
  EXPECT_GE(listing.size(), minLines + 1);
}

TEST(Corpus, EveryBasFileListsAndWritesBackUnchanged) {
  QUORRIN_SKIP_WITHOUT_CORPUS();
  const auto files = CorpusFiles("bas", "BAS");
  // The corpus size is pinned, so a lost or added file fails the test.
  EXPECT_EQ(files.size(), 94u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const auto bytes = ReadFileBytes(path.string());
    // This file must fail to load with exactly this message; loading it without an error counts as
    // a failure, and it is skipped after the check.
    if (path.filename() == "nx_SPED52_d2bcc59.BAS") {  // Length says 420, the file has 344 bytes
      try {
        LoadBAS(path.string());
        ADD_FAILURE() << "loaded";
      } catch (const EFailure& e) {
        EXPECT_EQ(e.what(), msg::RecordLengthBiggerThanFile());
      }
      continue;
    }
    const TBasContent bas = LoadBAS(path.string());
    ASSERT_TRUE(bas.Header.has_value());
    ExpectListing(DECODE(bas.Image, Utf8ToUtf16(path.stem().string())), 1);
    // Header facts survive: written back unchanged, the file is the same byte for byte.
    EXPECT_EQ(BuildBAS(bas.Image, *bas.Header, bas.Info, false), bytes);
  }
}

TEST(Corpus, EveryBasicProgramOfEveryTapeLists) {
  QUORRIN_SKIP_WITHOUT_CORPUS();
  // Tapes whose BASIC program count is not one, with that count; with 0, ScanTape finds none and
  // the inner loop never runs.
  const std::map<std::string, std::size_t> several = {
      {"tpj_Didaktik.tap", 7}, {"tpj_Poklad.tap", 2}, {"tpj_merged.tap", 2},
      {"nx_SPE53AEN.TAP", 0},  {"nx_SPED53EN.TAP", 0}};
  const auto files = CorpusFiles("tap", "TAP");
  EXPECT_EQ(files.size(), 45u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const auto programs = ScanTape(ReadFileBytes(path.string()));
    const auto known = several.find(path.filename().string());
    // Any tape not named in the map must hold exactly one program.
    EXPECT_EQ(programs.size(), known == several.end() ? 1 : known->second);
    for (std::size_t n = 1; n <= programs.size(); ++n) {
      // The chooser returns n, a 1-based choice, so program n is compared with programs[n - 1]
      // from the scan.
      const TTapeImage tape =
          LoadTAP(path.string(), [n](const std::vector<TTapeProgram>&) { return n; });
      EXPECT_EQ(tape.Image.size(), programs[n - 1].Length);
      EXPECT_EQ(tape.Name, programs[n - 1].Name);
      ExpectListing(DECODE(tape.Image, tape.Name), 1);
    }
  }
}

TEST(Corpus, EveryTextListingLoads) {
  QUORRIN_SKIP_WITHOUT_CORPUS();
  const auto files = CorpusFiles("txt", "TXT");
  EXPECT_EQ(files.size(), 35u);
  for (const auto& path : files) {
    SCOPED_TRACE(path.filename().string());
    const TListing lines = LoadTXT(path.string());
    // LoadTXT must yield at least one line for every corpus listing.
    EXPECT_FALSE(lines.empty());
    // Written out and read back, the lines stay the same.
    EXPECT_EQ(ParseTXT(BuildTXT(lines)), lines);
  }
}

}  // namespace
}  // namespace quorrin
