/*
 * Tests the layer that picks a file format by the path's last extension, regardless of case.
 * FileKind maps a path to BAS, TAP, TXT or Other; LoadProgram reads a file into an image with its
 * facts, tape name, optional PLUS3DOS header and listing lines; SaveProgram writes a
 * TProgramToSave in the format the target name picks, tokenizing the listing when no image is
 * given, and reports Saved, NothingToSave or Declined. One small program serves all tests as
 * image, facts and listing.
 */
#include "core/program_files.h"

#include <gtest/gtest.h>

#include "core/decode.h"
#include "core/errors.h"
#include "core/messages.h"
#include "support/scratch_folder.h"
#include "core/txt_file.h"

namespace quorrin {
namespace {

using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// 10 PRINT 1 / 20 GOTO 10, then two bytes of variables behind the program part.
const Bytes kImage = {0x00, 0x0A, 0x09, 0x00, 0xF5, '1', 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D,
                      0x00, 0x14, 0x0A, 0x00, 0xEC, '1', '0', 0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00,
                      0x0D, 0x80, 0x80};
const TProgramInfo kInfo{27, 20};
const TListing kLines = {u"#program demo", u"  10 PRINT 1", u"  20 GOTO 10"};

TEST(ProgramFiles, KindFollowsTheExtensionWithoutRegardToCase) {
  const struct {
    const char* path;
    TFileKind kind;
  } cases[] = {
      {"prog.bas", TFileKind::BAS},     {"PROG.BAS", TFileKind::BAS},
      {"dir/prog.Bas", TFileKind::BAS}, {"game.TAP", TFileKind::TAP},
      {"list.txt", TFileKind::TXT},     {"prog.bas.txt", TFileKind::TXT},
      {"out.prg", TFileKind::Other},    {"noext", TFileKind::Other},
      {"dir.bas/noext", TFileKind::Other}, {"", TFileKind::Other},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileKind(c.path), c.kind) << c.path;
  }
}

TEST(ProgramFiles, LoadingGivesTheImageWithItsFactsOrTheLines) {
  TScratchFolder dir;
  SaveBAS(dir / "demo.BAS", kImage, {0, 0}, kInfo, true);
  WriteBytes(dir / "tape.tap", BuildTapeProgram(kImage, u"ontape", kInfo));
  WriteBytes(dir / "demo.txt", BuildTXT(kLines));

  const TLoadedProgram bas = LoadProgram(dir / "demo.BAS", nullptr);
  EXPECT_EQ(bas.Kind, TFileKind::BAS);
  EXPECT_TRUE(bas.HasImage);
  EXPECT_EQ(bas.Image, kImage);
  EXPECT_EQ(bas.Info, kInfo);
  ASSERT_TRUE(bas.Header.has_value());
  EXPECT_EQ(bas.Header->Iss, 0);
  // The header's autostart line is listed, so that it survives a trip through a listing.
  EXPECT_EQ(bas.Lines, DECODE(kImage, u"demo", 20));
  // The autostart line appears in the listing as the second line.
  EXPECT_EQ(bas.Lines[1], u"#autostart 20");

  const TLoadedProgram tap = LoadProgram(dir / "tape.tap", nullptr);
  EXPECT_EQ(tap.Image, kImage);
  EXPECT_EQ(tap.Info, kInfo);
  // The tape keeps its name padded with blanks to ten characters; the listing's #program line uses
  // it trimmed.
  EXPECT_EQ(tap.Name, u"ontape    ");
  // A tape program has no PLUS3DOS header, though its facts still come from the tape header.
  EXPECT_FALSE(tap.Header.has_value());
  EXPECT_EQ(tap.Lines[0], u"#program ontape");
  EXPECT_EQ(tap.Lines[1], u"#autostart 20");

  const TLoadedProgram txt = LoadProgram(dir / "demo.txt", nullptr);
  // A text file gives only lines; nothing is tokenized on loading.
  EXPECT_FALSE(txt.HasImage);
  EXPECT_EQ(txt.Lines, kLines);

  try {
    LoadProgram(dir / "demo.prg", nullptr);
    FAIL() << "loaded";
  } catch (const EFailure& e) {
    EXPECT_EQ(e.what(), msg::UnsupportedSourceType(dir / "demo.prg"));
  }
}

TEST(ProgramFiles, TargetKindDecidesWhatIsWritten) {
  const TImage encoded = ENCODE(kLines);
  ASSERT_FALSE(encoded.empty());
  const TProgramToSave image{kImage, kInfo, {1, 0}, kLines};
  const TProgramToSave listing{{}, kInfo, {0, 0}, kLines};
  TListing autoStartLines = kLines;
  autoStartLines.insert(autoStartLines.begin() + 1, u"#autostart 15");
  const TProgramToSave startingListing{{}, kInfo, {0, 0}, autoStartLines};
  // The #autostart line goes into the header's autostart field, while the program part is the
  // whole tokenized listing.
  const TProgramInfo startingInfo{static_cast<std::uint16_t>(encoded.size()), 15};
  const struct {
    const char* name;
    const char* target;
    const TProgramToSave* program;
    bool pad;
    // A text target always receives the listing, even when an image is given, and the pad option
    // has no effect on it; a tape takes its name from the target's stem.
    Bytes expected;
  } cases[] = {
      {"image as it is", "out.bas", &image, false, BuildBAS(kImage, {1, 0}, kInfo, false)},
      {"image padded", "OUT.BAS", &image, true, BuildBAS(kImage, {1, 0}, kInfo, true)},
      {"image to tape", "out.tap", &image, false, BuildTapeProgram(kImage, u"out", kInfo)},
      {"image as text", "out.txt", &image, false, BuildTXT(kLines)},
      {"listing tokenized", "out.bas", &listing, false,
       BuildBAS(encoded, {0, 0}, TProgramInfo::ForImage(encoded.size()), false)},
      {"listing to tape", "out.tap", &listing, false,
       BuildTapeProgram(encoded, u"out", TProgramInfo::ForImage(encoded.size()))},
      {"listing's #autostart in the header", "out.bas", &startingListing, false,
       BuildBAS(encoded, {0, 0}, startingInfo, false)},
      {"listing's #autostart in the tape header", "out.tap", &startingListing, false,
       BuildTapeProgram(encoded, u"out", startingInfo)},
      {"any other name is text", "out.prg", &listing, true, BuildTXT(kLines)},
      {"no extension is text", "out", &image, false, BuildTXT(kLines)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts in an empty folder, so no earlier output is present when its target is
    // written.
    TScratchFolder dir;
    TSaveOptions options;
    options.Pad = c.pad;
    EXPECT_EQ(SaveProgram(dir / c.target, *c.program, options), TSaveResult::Saved);
    EXPECT_EQ(ReadBytes(dir / c.target), c.expected);
  }
}

TEST(ProgramFiles, NothingIsWrittenWhenThereIsNothingToSaveOrTheTapeIsKept) {
  TScratchFolder dir;
  const TProgramToSave empty{{}, {}, {}, {u"#program nothing", u"# a comment"}};
  // Lines that hold only directives and comments tokenize to nothing, so no BAS or TAP file is
  // written.
  EXPECT_EQ(SaveProgram(dir / "x.bas", empty, {}), TSaveResult::NothingToSave);
  EXPECT_EQ(SaveProgram(dir / "x.tap", empty, {}), TSaveResult::NothingToSave);

  WriteBytes(dir / "kept.tap", {1, 2, 3});
  TSaveOptions keep;
  keep.AskTapeExists = [] { return TTapeExists::Cancel; };
  // With an existing tape and the question answered with Cancel, the tape is left untouched.
  EXPECT_EQ(SaveProgram(dir / "kept.tap", {kImage, kInfo, {}, kLines}, keep), TSaveResult::Declined);
  EXPECT_EQ(ReadBytes(dir / "kept.tap"), (Bytes{1, 2, 3}));

  const TProgramToSave bad{{}, {}, {}, {u"-5 CLS"}};
  // A negative line number fails the save, and no file is left behind; the folder still holds only
  // the kept tape.
  EXPECT_THROW(SaveProgram(dir / "bad.bas", bad, {}), EFailure);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"kept.tap"});
}

}  // namespace
}  // namespace quorrin
