// Real listings written in the dialect NextBASIC programmers share (#autostart, #autoline,
// unnumbered sources), and real images whose headers name an autostart line: every listing
// tokenizes or names the line that stops it, and an autostart line survives every trip through a
// listing.

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>

#include "core/encode.h"
#include "core/errors.h"
#include "core/listing_directives.h"
#include "core/plus3dos.h"
#include "core/program_files.h"
#include "core/renumber_program.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/corpus.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using testutil::CorpusFiles;
using testutil::CorpusPath;

class DirectivesCorpus : public testing::Test {
 protected:
  void SetUp() override { QUORRIN_SKIP_WITHOUT_CORPUS(); }
  testutil::TScratchFolder dir_;
};

// Saves the lines to a .BAS file as the window and quorrin-cli do, and reads its header back.
TBasContent SavedAsBAS(const TListing& lines, const testutil::TScratchFolder& dir) {
  const std::string path = dir / "saved.bas";
  TProgramToSave program;
  program.Lines = lines;
  EXPECT_EQ(SaveProgram(path, program, {}), TSaveResult::Saved);
  return LoadBAS(path);
}

// The listings that do not tokenize, with the message that names the line and what is wrong.
const std::map<std::string, std::string> kRefused = {
    // An unresolved merge conflict: "<<<<<<< HEAD".
    {"sfb_main_973f6ea.bas.txt", "Invalid Line Number (<<<<<<<) found in source line 83"},
    // A tape-to-listing tool's header of ';' comments, without an #autoline line to number them.
    {"sld_test.bas.txt", "Invalid Line Number (;) found in source line 1"},
};

// The autostart line each listing's header gets; kNoAutoStart for every listing not named.
const std::map<std::string, std::uint16_t> kAutoStarts = {
    // A bare "#autostart" at the top: the first line.
    {"kn_Blocks.bas.txt", 10},
    {"kn_Ellipses.bas.txt", 10},
    {"kn_NextLayer2Scroll_v1.bas.txt", 10},
    {"kn_NextLayer2Scroll_v2.bas.txt", 10},
    {"kn_NextSprite_v1.bas.txt", 10},
    {"kn_NextSprite_v2.bas.txt", 10},
    {"kn_autoexec.txt", 10},
    {"knl_knlauncher.bas.txt", 10},
    {"knl_knloader.bas.txt", 10},
    {"knl_pzxinstall.bas.txt", 10},  // and its line 15 reads "110PRINT #6;..."
    {"vsn_autoexec.txt", 5},
    // A bare "#autostart" above line 7, the line the machine's own image (nx_basnake.bas) starts.
    {"nx_basnake.txt", 7},
    // "#autoline 10,20" then "#autostart".
    {"t2b_autoline.txt", 10},
    // "#autostart 1": no line 1; the machine starts at the first line after it.
    {"t2b_bank-split-numbers.txt", 1},
};

TEST_F(DirectivesCorpus, EveryListingTokenizesOrNamesTheLine) {
  const auto files = CorpusFiles("txt", "TXT");
  EXPECT_EQ(files.size(), 35u);
  int tokenized = 0, withAutoStart = 0;
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const TListing lines = LoadProgram(path.string(), {}).Lines;
    const bool hasAutoStart = ReadDirectives(lines).AutoStartIndex.has_value();
    withAutoStart += hasAutoStart;
    const auto refused = kRefused.find(name);
    try {
      const TBasContent saved = SavedAsBAS(lines, dir_);
      EXPECT_EQ(refused, kRefused.end()) << "tokenized";
      const auto autoStart = kAutoStarts.find(name);
      EXPECT_EQ(saved.Info.AutoStart,
                autoStart == kAutoStarts.end() ? kNoAutoStart : autoStart->second);
      EXPECT_EQ(hasAutoStart, autoStart != kAutoStarts.end());
      ++tokenized;
    } catch (const EFailure& e) {
      ASSERT_NE(refused, kRefused.end()) << e.what();
      EXPECT_EQ(e.what(), refused->second);
    }
  }
  EXPECT_EQ(withAutoStart, 14);
  std::cout << "txt: " << files.size() << " listings, " << tokenized << " tokenize, "
            << withAutoStart << " carry #autostart\n";
}

// Every image of the corpus whose header names an autostart line: listed, written as a .TXT file,
// read back and tokenized, it starts at the same line; renumbered as a listing and tokenized, it
// starts where the image engine says the renumbered image starts.
TEST_F(DirectivesCorpus, ImageAutostartSurvivesTheListingAndItsRenumbering) {
  int withAutoStart = 0, onlyLineZero = 0, backFromText = 0, renumbered = 0;
  for (const testutil::TCorpusProgram& file : testutil::CorpusImages()) {
    SCOPED_TRACE(file.Name);
    TLoadedProgram program;
    try {
      program = LoadProgram(file.Path, [&](const auto&) { return file.Number; });
    } catch (const EFailure&) {
      continue;  // a damaged header (nx_SPED52_d2bcc59): nothing to list
    }
    const std::uint16_t autoStart = program.Info.AutoStart;
    if (autoStart > kMaxLineNumber) continue;
    ++withAutoStart;

    TListing text = ParseTXT(BuildTXT(program.Lines));
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text[1], *AutoStartDirective(autoStart));
    // Line 0, which old tapes use against editing, the tokenizer refuses; it has no bearing on
    // the autostart line. A few loaders are nothing but line 0.
    std::erase_if(text, [](const std::u16string& line) { return StartsWith(line, u"   0 "); });
    if (text.size() == 2) {
      ++onlyLineZero;
      continue;
    }
    EXPECT_EQ(SavedAsBAS(text, dir_).Info.AutoStart, autoStart);
    ++backFromText;

    // The renumbering refusals are the renumbering corpus test's; here only what renumbers.
    TRenumberSource source;
    source.Image = &program.Image;
    source.Header = HeaderInfo(program);
    source.Lines = &text;
    source.Name = program.Name;
    std::optional<std::uint16_t> imageEngine;
    try {
      imageEngine = RenumberProgram(source, {}).Info.AutoStart;
    } catch (const EFailure&) {
      continue;
    }
    source.Image = nullptr;
    const TRenumberedProgram listing = RenumberProgram(source, {});
    EXPECT_EQ(listing.Lines[1], *AutoStartDirective(*imageEngine));
    EXPECT_EQ(SavedAsBAS(listing.Lines, dir_).Info.AutoStart, *imageEngine);
    ++renumbered;
  }
  std::cout << "images with an autostart line: " << withAutoStart << ", " << onlyLineZero
            << " of them all line 0; back from a .TXT file " << backFromText
            << ", through renumbering of that listing " << renumbered << "\n";
}

// One program line of an image: its number and body bytes (without the closing 0x0D).
struct TImageLine {
  std::uint16_t Number;
  TImage Body;
  std::u16string Text;  // as listed, without blanks
};

// A body as the machine's program, blanks set aside: spaces outside string literals go. So do the
// hidden values of numbers: whether a number in an integer expression carries one is the
// tokenizer's integer-expression rule, which the round-trip test pins against the machine's
// images; here the question is whether the lines are the same program text.
TImage WithoutBlanks(const TImage& body) {
  TImage out;
  bool inString = false;
  for (std::size_t k = 0; k < body.size(); ++k) {
    const std::uint8_t b = body[k];
    if (b == kQuote) inString = !inString;
    if (b == kNumberMarker && !inString) {
      k += kNumberValueBytes;
    } else if (b != ' ' || inString) {
      out.push_back(b);
    }
  }
  return out;
}

// The program lines of an image: number and body without blanks.
std::vector<std::pair<std::uint16_t, TImage>> ImageLines(const TImage& image) {
  std::vector<std::pair<std::uint16_t, TImage>> lines;
  for (std::size_t pos = 0; pos < ProgramEnd(image);) {
    const TLineSpan span = ReadLineSpan(image, pos);
    if (span.Truncated) break;
    lines.emplace_back(span.Number, WithoutBlanks(TImage(image.begin() + span.BodyStart,
                                                         image.begin() + span.End - 1)));
    pos = span.End;
  }
  return lines;
}

std::vector<std::uint16_t> Numbers(unsigned first, unsigned last) {
  std::vector<std::uint16_t> numbers;
  for (unsigned n = first; n <= last; n += 10) numbers.push_back(static_cast<std::uint16_t>(n));
  return numbers;
}

// The #autoline source of Minesweeper, tokenized, and the image the machine saved of the program:
// the same program, line for line, where the author did not change it between the two. The
// source is the later version: it keeps its global variables and its splash screen in two
// programs of their own, loaded into banks. Those lines differ, and only those.
TEST_F(DirectivesCorpus, MinesweeperSourceGivesTheMachinesProgram) {
  const TLoadedProgram source = LoadProgram(CorpusPath("txt/qb_src_minesweeper.bas.txt"), {});
  const TLoadedProgram machine = LoadProgram(CorpusPath("bas/qb_minesweeper.bas"), {});
  const auto ours = ImageLines(ENCODE(source.Lines));
  const auto theirs = ImageLines(machine.Image);

  // The longest common subsequence of the two programs' lines.
  const std::size_t n = ours.size(), m = theirs.size();
  std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] = ours[i].second == theirs[j].second
                         ? common[i + 1][j + 1] + 1
                         : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::vector<std::uint16_t> onlyOurs, onlyTheirs;
  std::size_t same = 0;
  for (std::size_t i = 0, j = 0; i < n || j < m;) {
    if (i < n && j < m && ours[i].second == theirs[j].second) {
      ++same, ++i, ++j;
    } else if (j < m && (i == n || common[i][j + 1] >= common[i + 1][j])) {
      onlyTheirs.push_back(theirs[j++].first);
    } else {
      onlyOurs.push_back(ours[i++].first);
    }
  }
  std::cout << "minesweeper: the source gives " << n << " lines, the image holds " << m << "; "
            << same << " the same\n";

  // 60 to 130: BANK NEW, LOAD "globalvars.bas" BANK, BANK PROC InitVars(), BANK CLEAR and the
  // same four for "splashscreen.bas" and SplashScreen().
  EXPECT_EQ(onlyOurs, Numbers(60, 130));
  // 40 to 340: the global variables and their comments; 370: PROC SplashScreen(); 2160 to 2320:
  // DEFPROC SplashScreen() and DEFPROC PrintCentered().
  std::vector<std::uint16_t> moved = Numbers(40, 340);
  moved.push_back(370);
  for (const std::uint16_t number : Numbers(2160, 2320)) moved.push_back(number);
  EXPECT_EQ(onlyTheirs, moved);
  EXPECT_EQ(same, n - 8);
}

}  // namespace
}  // namespace quorrin
