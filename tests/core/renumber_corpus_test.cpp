// Real programs by other people: each renumbers with both engines, or stops with the message of
// the rule it breaks; where both engines renumber, they agree; a result renumbered again with the
// same options does not change.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "core/decode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/renumber_image.h"
#include "core/renumber_listing.h"
#include "core/tape.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "test_paths.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;

struct TProgram {
  std::string Name;  // file name, with "#n" for the n-th program of a tape
  TImage Image;      // empty for a text listing
  TProgramInfo Info;
  TListing Listing;  // DECODE of the image, or the text listing as read
};

std::vector<fs::path> CorpusFiles(const char* folder, const char* ext) {
  std::vector<fs::path> files;
  const fs::path dir = fs::path(QUORRIN_CORPUS_DIR) / folder;
  if (!fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (ExtensionUpper(entry.path().string()) == ext) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TProgram FromImage(std::string name, TImage image, TProgramInfo info, std::u16string title) {
  TListing listing = DECODE(image, title);
  return {std::move(name), std::move(image), info, std::move(listing)};
}

// Every program of the corpus: each loadable .bas, each BASIC program of each .tap, each .txt.
std::vector<TProgram> CorpusPrograms() {
  std::vector<TProgram> programs;
  for (const auto& path : CorpusFiles("bas", "BAS")) {
    TBasContent bas;
    try {
      bas = ParseBAS(ReadFileBytes(path.string()));
    } catch (const EFailure&) {
      continue;  // a damaged header: the file does not load, so there is nothing to renumber
    }
    programs.push_back(FromImage(path.filename().string(), std::move(bas.Image), bas.Info,
                                 Utf8ToUtf16(path.stem().string())));
  }
  for (const auto& path : CorpusFiles("tap", "TAP")) {
    const auto tape = ReadFileBytes(path.string());
    const auto found = ScanTape(tape);
    for (std::size_t n = 0; n < found.size(); ++n) {
      const auto begin = tape.begin() + found[n].OFS;
      programs.push_back(FromImage(path.filename().string() + "#" + std::to_string(n + 1),
                                   TImage(begin, begin + found[n].Length), found[n].Info,
                                   found[n].Name));
    }
  }
  for (const auto& path : CorpusFiles("txt", "TXT")) {
    programs.push_back({path.filename().string(), {}, {}, ParseTXT(ReadFileBytes(path.string()))});
  }
  return programs;
}

// The outcome of one engine on one program: the result, or the message it stopped with.
template <typename T>
struct TOutcome {
  std::optional<T> Result;
  std::string Message;
};

TOutcome<TImageRenumbering> RenumberImage(const TProgram& program,
                                          const TRenumberOptions& options) {
  try {
    return {Renumber(program.Image, options, program.Info.ProgSize, program.Info.AutoStart), {}};
  } catch (const EFailure& e) {
    return {std::nullopt, e.what()};
  }
}

TOutcome<TListing> RenumberListing(TListing lines, const TRenumberOptions& options) {
  try {
    Renumber(lines, options);
    return {std::move(lines), {}};
  } catch (const EFailure& e) {
    return {std::nullopt, e.what()};
  }
}

// Where an engine stops, and the rule it stops by. Every other program renumbers with both.
struct TExpectedStop {
  const char* Program;
  const char* Image;    // "" when the image engine renumbers it, "-" for a text listing
  const char* Listing;  // "" when the listing engine renumbers it
};
const TExpectedStop kExpectedStops[] = {
    // SAVE ... LINE 0 (start at the first line) and GOTO 10000: targets outside 1 to 9999.
    {"em_menuedit.bas", "Illegal LINE target in line 60: \"0\"", "Illegal LINE target: \"0\""},
    {"em_menuedit_dccf2a2.bas", "Illegal LINE target in line 60: \"0\"",
     "Illegal LINE target: \"0\""},
    {"nx_bas-fnt.bas", "Illegal LINE target in line 9998: \"0\"", "Illegal LINE target: \"0\""},
    {"nx_basicInvaders.bas", "Illegal LINE target in line 3350: \"0\"",
     "Illegal LINE target: \"0\""},
    {"nx_pi.bas", "Illegal LINE target in line 9999: \"0\"", "Illegal LINE target: \"0\""},
    {"t2b_tyvarian.bas", "Illegal LINE target in line 100: \"0\"", "Illegal LINE target: \"0\""},
    {"nx_bas-fnt.txt", "-", "Illegal LINE target: \"0\""},
    {"nx_espupdate_autoexec.bas", "Illegal GOTO target in line 9998: \"10000\"",
     "Illegal GOTO target: \"10000\""},
    {"nx_nxtp_autoexec.bas", "Illegal GOTO target in line 9998: \"10000\"",
     "Illegal GOTO target: \"10000\""},
    // Computed references: the image engine leaves them, the listing engine refuses them.
    {"nx_autoexec_149f8c0.bas", "", "Illegal GOSUB target: \"5000+100*page\""},
    {"nx_autoexec_3fe5632.bas", "", "Illegal GOSUB target: \"5000+100*page\""},
    {"nx_newwave.tap#1", "", "Illegal GOTO target: \"PI\""},
    {"tpj_Didaktik.tap#3", "", "Illegal RESTORE target: \"USR\""},
    {"tpj_Poklad.tap#2", "", "Illegal GOTO target: \"900+100*c\""},
    // A line with an empty body lists as its number alone, which the listing engine refuses.
    {"nx_Nextramon.bas", "", "No Line Number found in source line 32"},
    {"qb_minesweeper.bas", "", "No Line Number found in source line 12"},
    {"nx_gplotter.tap#1", "", "No Line Number found in source line 141"},
    // A comment that reads as a block directive.
    {"b2b_EZCode.tap#1", "Invalid LINE Number (PRINTING) found in line 1010",
     "Invalid LINE Number (PRINTING routine) found in line 1010"},
    // Two lines with the same number.
    {"egr_tmsim_ad99534.tap#1", "Duplicate Line Number: 1530", "Duplicate Line Number: 1530"},
    {"jg_testNote.bas.txt", "-", "Duplicate Line Number: 30"},
    {"t2b_bank-split-numbers.txt", "-", "Duplicate Line Number: 30"},
    // Line 0, a protection trick of old tapes.
    {"nx_CHRDESIG.TAP#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"nx_Dizzy_VII_-_Crystal_Kindom_Dizzy__2017__v1.0.5.tap#1",
     "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"tpj_Didaktik.tap#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"tpj_Didaktik.tap#4", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"tpj_Didaktik.tap#6", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"tpj_Didaktik.tap#7", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    {"tpj_Zlatokop.tap#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 2"},
    // The tape header's program length reaches past the lines into the variables; the listing
    // ends before them and stops at a computed reference instead.
    {"tpj_Didaktik.tap#5", "Invalid Line Number (52209) found in source line 327",
     "Illegal GOSUB target: \"onbrk\""},
    // Text that is no listing of numbered lines: notes, ';' comments, a merge conflict.
    {"kn_NextSprite_v1.bas.txt", "-", "No Line Number found in source line 16"},
    {"kn_NextSprite_v2.bas.txt", "-", "No Line Number found in source line 21"},
    {"qb_minesweeper.bas.txt", "-", "No Line Number found in source line 11"},
    {"knl_pzxinstall.bas.txt", "-", "Invalid Line Number (110PRINT) found in source line 15"},
    {"qb_src_minesweeper.bas.txt", "-", "Invalid Line Number (;) found in source line 2"},
    {"shmup_shmup.bas.txt", "-", "Invalid Line Number (;) found in source line 3"},
    {"sld_test.bas.txt", "-", "Invalid Line Number (;) found in source line 1"},
    {"t2b_autoline.txt", "-", "Invalid Line Number (;) found in source line 4"},
    {"sfb_main_973f6ea.bas.txt", "-", "Invalid Line Number (<<<<<<<) found in source line 83"},
};

// The engines differ, by design, in the blanks around a rewritten target; compare without them.
// The listing engine also trims the control codes at the start of a statement, which DECODE
// keeps (nx_DECOMPRE.TAP, nx_SCRINVER.TAP): compare without those too.
std::u16string WithoutBlanks(std::u16string_view line) {
  std::u16string out;
  for (char16_t c : line) {
    if (!IsBlank(c)) out.push_back(c);
  }
  return out;
}

void ExpectSameListing(const TListing& fromImage, const TListing& fromListing) {
  ASSERT_EQ(fromImage.size(), fromListing.size());
  for (std::size_t i = 0; i < fromImage.size(); ++i) {
    EXPECT_EQ(WithoutBlanks(fromImage[i]), WithoutBlanks(fromListing[i]))
        << "line " << i + 1 << ": '" << Utf16ToUtf8(fromImage[i]) << "' / '"
        << Utf16ToUtf8(fromListing[i]) << "'";
  }
}

TEST(RenumberCorpus, BothEnginesRenumberOrStopByTheRules) {
  if (!fs::is_directory(QUORRIN_CORPUS_DIR)) GTEST_SKIP() << "no corpus at " << QUORRIN_CORPUS_DIR;
  std::map<std::string, TExpectedStop> stops;
  for (const TExpectedStop& stop : kExpectedStops) stops[stop.Program] = stop;

  const std::vector<TProgram> programs = CorpusPrograms();
  EXPECT_EQ(programs.size(), 93u + 51u + 35u);  // one .bas does not load
  for (const TProgram& program : programs) {
    SCOPED_TRACE(program.Name);
    const auto stop = stops.find(program.Name);
    const bool isImage = !program.Image.empty();
    const std::string expectImage = stop != stops.end() ? stop->second.Image : isImage ? "" : "-";
    const std::string expectListing = stop != stops.end() ? stop->second.Listing : "";

    for (const bool intExpr : {false, true}) {
      const TRenumberOptions options{10, intExpr};
      std::optional<TImageRenumbering> image;
      if (isImage) {
        auto outcome = RenumberImage(program, options);
        EXPECT_EQ(outcome.Message, expectImage);
        image = std::move(outcome.Result);
      }
      auto listing = RenumberListing(program.Listing, options);
      EXPECT_EQ(listing.Message, expectListing);

      if (image) {
        // Renumbered again, nothing changes; the bytes after the program stay where they were.
        TProgram again = program;
        again.Image = image->Image;
        again.Info = {static_cast<std::uint16_t>(image->ProgramLength), image->AutoStart};
        const auto second = RenumberImage(again, options);
        ASSERT_TRUE(second.Result) << second.Message;
        EXPECT_EQ(second.Result->Image, image->Image);
        EXPECT_EQ(second.Result->AutoStart, image->AutoStart);
        const std::size_t programEnd =
            std::min<std::size_t>(program.Info.ProgSize, program.Image.size());
        EXPECT_TRUE(std::equal(program.Image.begin() + programEnd, program.Image.end(),
                               image->Image.begin() + image->ProgramLength, image->Image.end()));
      }
      if (listing.Result) {
        const auto second = RenumberListing(*listing.Result, options);
        ASSERT_TRUE(second.Result) << second.Message;
        EXPECT_EQ(*second.Result, *listing.Result);
      }
      if (image && listing.Result) {
        ExpectSameListing(DECODE(image->Image, program.Listing[0].substr(9)), *listing.Result);
      }
    }
  }
}

}  // namespace
}  // namespace quorrin
