// Real programs by other people, loaded and renumbered as the window and quorrin-cli do: each
// renumbers with both engines, or stops with the message of the rule it breaks; where both
// engines renumber, they agree, also on the lines whose computed references they leave; a result
// renumbered again with the same options does not change.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/errors.h"
#include "core/program_files.h"
#include "core/renumber_program.h"
#include "core/text.h"
#include "support/corpus.h"

namespace quorrin {
namespace {

using testutil::CorpusPrograms;
using testutil::TCorpusProgram;

// The outcome of one renumbering: the result, or the message it stopped with.
struct TOutcome {
  std::optional<TRenumberedProgram> Result;
  std::string Message;
};

TOutcome Renumbered(const TRenumberSource& source, const TRenumberOptions& options) {
  try {
    return {RenumberProgram(source, options), {}};
  } catch (const EFailure& e) {
    return {std::nullopt, e.what()};
  }
}

// The programs that are not renumbered, and why. Every other program renumbers with both
// engines: the image engine (an image as loaded) and the listing engine (its listing, as after
// an edit, or a text listing).
struct TExpectedStop {
  const char* Program;
  const char* Image;    // "" when the image engine renumbers it, "-" for a text listing
  const char* Listing;  // "" when the listing engine renumbers it
};
const TExpectedStop kExpectedStops[] = {
    // A damaged header: the file does not load.
    {"nx_SPED52_d2bcc59.BAS", "Record File Length in +3DOS header bigger than physical file length",
     "Record File Length in +3DOS header bigger than physical file length"},
    // The tape header's program length reaches past line 9999 over bytes that are no line; the
    // listing ends before them.
    {"tpj_Didaktik.tap#5", "Invalid Line Number (52209) found in source line 327", ""},
    // Two lines with the same number.
    {"egr_tmsim_ad99534.tap#1", "Duplicate Line Number: 1530", "Duplicate Line Number: 1530"},
    {"jg_testNote.bas.txt", "-", "Duplicate Line Number: 30"},
    {"t2b_bank-split-numbers.txt", "-", "Duplicate Line Number: 30"},
    // Line 0, a protection trick of old tapes. In the listing it comes after the name and the
    // "#autostart" line.
    {"nx_CHRDESIG.TAP#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"nx_Dizzy_VII_-_Crystal_Kindom_Dizzy__2017__v1.0.5.tap#1",
     "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"tpj_Didaktik.tap#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"tpj_Didaktik.tap#4", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"tpj_Didaktik.tap#6", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"tpj_Didaktik.tap#7", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    {"tpj_Zlatokop.tap#1", "Invalid Line Number (0) found in source line 1",
     "Invalid Line Number (0) found in source line 3"},
    // Text that is no listing of numbered lines: ';' comments without numbers and without an
    // #autoline line to number them (a tape-to-listing tool's header), a merge conflict. The
    // #autoline sources (qb_src_minesweeper, shmup, t2b_autoline) and a line number run into its
    // keyword (knl_pzxinstall, "110PRINT") renumber.
    {"sld_test.bas.txt", "-", "Invalid Line Number (;) found in source line 1"},
    {"sfb_main_973f6ea.bas.txt", "-", "Invalid Line Number (<<<<<<<) found in source line 83"},
};

// The engines differ, by design, in the blanks around a rewritten target; compare without them.
std::u16string WithoutBlanks(std::u16string_view line) {
  std::u16string out;
  for (char16_t c : line) {
    if (c != u' ') out.push_back(c);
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
  QUORRIN_SKIP_WITHOUT_CORPUS();
  std::map<std::string, TExpectedStop> stops;
  for (const TExpectedStop& stop : kExpectedStops) stops[stop.Program] = stop;

  const std::vector<TCorpusProgram> programs = CorpusPrograms();
  EXPECT_EQ(programs.size(), 94u + 51u + 35u);
  std::set<std::string> seen;
  for (const TCorpusProgram& corpus : programs) {
    SCOPED_TRACE(corpus.Name);
    seen.insert(corpus.Name);
    const auto stop = stops.find(corpus.Name);
    const bool isText = FileKind(corpus.Path) == TFileKind::TXT;
    const std::string expectImage = stop != stops.end() ? stop->second.Image : isText ? "-" : "";
    const std::string expectListing = stop != stops.end() ? stop->second.Listing : "";

    TLoadedProgram program;
    try {
      program = LoadProgram(corpus.Path, [&](const auto&) { return corpus.Number; });
    } catch (const EFailure& e) {
      EXPECT_EQ(e.what(), expectImage);
      EXPECT_EQ(e.what(), expectListing);
      continue;
    }
    TRenumberSource source;
    source.Image = program.HasImage ? &program.Image : nullptr;
    source.Header = HeaderInfo(program);
    source.Lines = &program.Lines;
    source.Name = program.Name;

    for (const bool intExpr : {false, true}) {
      const TRenumberOptions options{10, intExpr};
      std::optional<TRenumberedProgram> image;
      if (program.HasImage) {
        TOutcome outcome = Renumbered(source, options);
        EXPECT_EQ(outcome.Message, expectImage);
        image = std::move(outcome.Result);
      }
      TRenumberSource edited = source;
      edited.Edited = true;
      TOutcome listing = Renumbered(edited, options);
      EXPECT_EQ(listing.Message, expectListing);

      if (image) {
        // Renumbered again, nothing changes; the bytes after the program stay as they were.
        TRenumberSource again = source;
        again.Image = &image->Image;
        again.Header = image->Info;
        const TOutcome second = Renumbered(again, options);
        ASSERT_TRUE(second.Result) << second.Message;
        EXPECT_EQ(second.Result->Image, image->Image);
        EXPECT_EQ(second.Result->Info, image->Info);
        const std::size_t programEnd =
            source.Header ? std::min<std::size_t>(source.Header->ProgSize, program.Image.size())
                          : ProgramEnd(program.Image);
        EXPECT_TRUE(std::equal(program.Image.begin() + programEnd, program.Image.end(),
                               image->Image.begin() + image->Info.ProgSize, image->Image.end()));
      }
      if (listing.Result) {
        TRenumberSource again = edited;
        again.Lines = &listing.Result->Lines;
        const TOutcome second = Renumbered(again, options);
        ASSERT_TRUE(second.Result) << second.Message;
        EXPECT_EQ(second.Result->Lines, listing.Result->Lines);
      }
      if (image && listing.Result) {
        ExpectSameListing(image->Lines, listing.Result->Lines);
        EXPECT_EQ(image->ComputedReferenceLines, listing.Result->ComputedReferenceLines);
      }
    }
  }
  for (const TExpectedStop& stop : kExpectedStops)
    EXPECT_TRUE(seen.count(stop.Program)) << stop.Program;
}

}  // namespace
}  // namespace quorrin
