/*
 * Checks that RenumberProgram renumbers the tokenized image when no edited listing is given, and
 * the text listing when one is, and that FromImage reports which of the two was used. Each case
 * builds a TRenumberSource from a program loaded as LoadProgram would leave it. It then compares
 * the resulting image, program info and listing. In the image cases the saved variables stay
 * unchanged behind the shorter renumbered program.
 */
#include "core/renumber_program.h"

#include <gtest/gtest.h>

#include <string>

#include "core/decode.h"
#include "core/text.h"
#include "support/program_lines.h"

namespace quorrin {
namespace {

using testutil::Concat;
using testutil::ImageOf;

using namespace std::string_literals;
// 100 GOTO 200 / 200 STOP, then the variables the machine saved behind it (a = 1).
const TImage kProgram = ImageOf({{100,
                                  "\xEC"
                                  "200\x0E\x00\x00\xC8\x00\x00"s},
                                 {200, "\xE2"}});
// Kept apart from kProgram so that every case can put the same variables behind either the
// original or the renumbered program.
const TImage kVariables = {0x61, 0x00, 0x00, 0x01, 0x00, 0x00, 0x80};
// The program renumbered: 10 GOTO 20 / 20 STOP.
const TImage kRenumbered = ImageOf({{10,
                                     "\xEC"
                                     "20\x0E\x00\x00\x14\x00\x00"s},
                                    {20, "\xE2"}});

// A loaded program as LoadProgram leaves it.
TLoadedProgram Loaded(TFileKind kind, bool header) {
  TLoadedProgram program;
  program.Kind = kind;
  program.HasImage = true;
  program.Image = Concat({kProgram, kVariables});
  program.Name = u"prog";
  // A .BAS file without a header is all image as far as its container knows.
  program.Info = header ? TProgramInfo{static_cast<std::uint16_t>(kProgram.size()), 200}
                        : TProgramInfo::ForImage(program.Image.size());
  // Only a .BAS with a header gets a header version; a tape program keeps its length and autostart
  // in Info alone.
  if (kind == TFileKind::BAS && header) program.Header = THeaderVersion{1, 0};
  // The decoded listing that is used whenever a case has no edited listing.
  program.Lines = DECODE(program.Image, program.Name, program.Info.AutoStart);
  return program;
}

TEST(RenumberProgram, ChoosesTheEngineAndTheProgramPart) {
  const TListing edited = {u"#program prog", u"#autostart 200", u" 100 GOTO 200", u" 150 PRINT",
                           u" 200 STOP"};
  const struct {
    const char* Name;
    TLoadedProgram Program;
    const TListing* EditedLines;  // the listing as the user changed it, if they did
    TImage Image;
    TProgramInfo Info;
    TListing Lines;
  } cases[] = {
      {"a .BAS with a header: its program length and autostart line", Loaded(TFileKind::BAS, true),
       nullptr, Concat({kRenumbered, kVariables}),
       TProgramInfo{static_cast<std::uint16_t>(kRenumbered.size()), 20},
       TListing{u"#program prog", u"#autostart 20", u"  10 GOTO 20", u"  20 STOP"}},
      {"a tape program", Loaded(TFileKind::TAP, true), nullptr, Concat({kRenumbered, kVariables}),
       TProgramInfo{static_cast<std::uint16_t>(kRenumbered.size()), 20},
       TListing{u"#program prog", u"#autostart 20", u"  10 GOTO 20", u"  20 STOP"}},
      {"a .BAS without a header: the program ends where the variables begin",
       Loaded(TFileKind::BAS, false), nullptr, Concat({kRenumbered, kVariables}),
       TProgramInfo{static_cast<std::uint16_t>(kRenumbered.size()), kNoAutoStart},
       TListing{u"#program prog", u"  10 GOTO 20", u"  20 STOP"}},
      {"an edited listing of an image", Loaded(TFileKind::BAS, true), &edited, TImage{},
       TProgramInfo{},
       TListing{u"#program prog", u"#autostart 30", u"  10 GOTO 30", u"  20 PRINT", u"  30 STOP"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRenumberSource source;
    source.Image = &c.Program.Image;
    source.Header = HeaderInfo(c.Program);
    // Edited makes RenumberProgram work from the listing even though an image is also present, as
    // the last case expects.
    source.Lines = c.EditedLines ? c.EditedLines : &c.Program.Lines;
    source.Edited = c.EditedLines != nullptr;
    source.Name = c.Program.Name;
    const TRenumberedProgram result = RenumberProgram(source, {10, false});
    // FromImage must be false only in the edited case, whose expected Image and Info are empty
    // defaults.
    EXPECT_EQ(result.FromImage, c.EditedLines == nullptr);
    EXPECT_EQ(result.Image, c.Image);
    EXPECT_EQ(result.Info, c.Info);
    EXPECT_EQ(result.Lines, c.Lines);
  }
}

TEST(RenumberProgram, ReportsComputedReferencesFromEitherEngine) {
  // 10 GOTO n, as an image and as a text listing.
  const TImage image = {0x00, 0x0A, 0x03, 0x00, 0xEC, 'n', 0x0D};
  const TListing listing = {u"#program typed", u"  5 PRINT", u"  7 GOTO n"};

  TRenumberSource fromImage;
  fromImage.Image = &image;
  fromImage.Lines = &listing;
  EXPECT_EQ(RenumberProgram(fromImage, {}).ComputedReferenceLines, std::vector<std::uint16_t>{10});

  TRenumberSource fromText;
  fromText.Lines = &listing;
  // Without an image the listing is renumbered, 5→10 and 7→20, and the computed GOTO is reported
  // under its new number 20.
  const TRenumberedProgram result = RenumberProgram(fromText, {});
  EXPECT_FALSE(result.FromImage);
  EXPECT_TRUE(result.Image.empty());
  EXPECT_EQ(result.Lines, (TListing{u"#program typed", u"  10 PRINT", u"  20 GOTO n"}));
  EXPECT_EQ(result.ComputedReferenceLines, std::vector<std::uint16_t>{20});
}

}  // namespace
}  // namespace quorrin
