// quorrin-cli run in-process: invocations with their expected output and exit status.

#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/app.h"
#include "cli/messages.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "core/txt_file.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using testutil::ReadBytes;
using testutil::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// 10 PRINT 1 / 20 GOTO 10
const Bytes kImage = {0x00, 0x0A, 0x09, 0x00, 0xF5, '1',  0x0E, 0x00, 0x00,
                      0x01, 0x00, 0x00, 0x0D, 0x00, 0x14, 0x0A, 0x00, 0xEC,
                      '1',  '0',  0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0D};
// 5 CLS
const Bytes kOther = {0x00, 0x05, 0x02, 0x00, 0xFB, 0x0D};
// Expected list output for kImage: each line number right-aligned in four columns, then the line's
// text; the five bytes after each 0x0E in the image do not show.
const char* const kListing = "  10 PRINT 1\n  20 GOTO 10\n";

// Exit status of one in-process run, with everything it wrote to standard output and standard
// error.
struct TResult {
  int status;
  std::string out;
  std::string err;
};

// Each test starts with the eleven files SetUp writes, and several tests count the folder's
// entries against 11 to show that a command wrote nothing else.
class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first pair of BuildBAS is the header's issue ({2,0} is refused on load). TProgramInfo
    // pairs the program length, 27 being kImage's size, with the autostart line; ForImage(27) sets
    // no autostart, so Mixed.Bas lists without an #autostart line. The final false means no
    // padding.
    WriteBytes(Path("prog.bas"), BuildBAS(kImage, {1, 0}, TProgramInfo{27, 10}, false));
    WriteBytes(Path("Mixed.Bas"), BuildBAS(kImage, {1, 0}, TProgramInfo::ForImage(27), false));
    WriteBytes(Path("issue2.bas"), BuildBAS(kImage, {2, 0}, {}, false));
    // two.tap is two tape programs back to back. The offsets the programs listing prints fit the
    // .TAP layout: 0x18 = 24 is the 21-byte header block plus the data block's 2-byte length and
    // flag, and 0x4C = 76 adds FIRST's 31-byte data block and SECOND's own 24.
    WriteBytes(Path("one.tap"), BuildTapeProgram(kImage, u"ONE", TProgramInfo{27, 20}));
    Bytes two = BuildTapeProgram(kImage, u"FIRST", {});
    const Bytes second = BuildTapeProgram(kOther, u"SECOND", {});
    two.insert(two.end(), second.begin(), second.end());
    WriteBytes(Path("two.tap"), two);
    // none.tap holds a single data block with no program header before it, so no BASIC program is
    // found in it.
    Bytes none;
    SaveBlock(none, kDataFlag, kImage);
    WriteBytes(Path("none.tap"), none);
    // Typed with "GO TO", yet it lists as "GOTO" and tokenizes to exactly kImage.
    WriteBytes(Path("prog.txt"), BuildTXT({u"#program typed", u"  10 PRINT 1", u"  20 GO TO 10"}));
    // A zero-byte listing lists as nothing and succeeds, but converting it fails with
    // NothingToSave.
    WriteBytes(Path("empty.txt"), {});
    WriteBytes(Path("comments.txt"), BuildTXT({u"#program nothing", u"# no lines"}));
    // A negative line number, which the tokenizer refuses.
    WriteBytes(Path("bad.txt"), BuildTXT({u"-5 CLS"}));
    // The bare image under an extension list does not take as a source.
    WriteBytes(Path("prog.prg"), kImage);
  }

  // Spelled as the arguments spell it ("{dir}/name"), so messages that name it match.
  std::string Path(const std::string& name) const { return dir_.Path().string() + "/" + name; }

  // Runs with "{dir}" in any argument standing for the scratch folder, and `input` on standard
  // input.
  TResult Run(std::vector<std::string> args, const Bytes& input = {}) const {
    // Only the first "{dir}" in an argument is replaced; 5 is the length of "{dir}".
    for (auto& arg : args) {
      if (const auto at = arg.find("{dir}"); at != std::string::npos)
        arg.replace(at, 5, dir_.Path().string());
    }
    std::ostringstream out, err;
    // The callback supplies standard input's bytes; capturing `input` by reference holds because
    // cli::Run is done before Run returns.
    const int status = cli::Run(args, out, err, [&input] { return input; });
    return {status, out.str(), err.str()};
  }

  testutil::TScratchFolder dir_;
};

// Status 0 is success, 1 a file or content failure, 2 a usage problem, and a tape of several
// programs without --program counts as usage. In the choice list each name is padded to ten
// columns, and "program" is singular for a count of one.
TEST_F(Cli, ListAndProgramsPrintOrFailWithTheWindowsMessage) {
  // Built with Path so it spells the folder exactly as the message will.
  const std::string missing = Path("missing.bas");
  const struct {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;
  } cases[] = {
      // The header's autostart line is listed after the name.
      {{"list", "{dir}/prog.bas"}, 0, std::string("#program prog\n#autostart 10\n") + kListing, ""},
      {{"list", "{dir}/Mixed.Bas"}, 0, std::string("#program Mixed\n") + kListing, ""},
      {{"list", "{dir}/one.tap"}, 0, std::string("#program ONE\n#autostart 20\n") + kListing, ""},
      {{"list", "{dir}/one.tap", "--program", "1"},
       0,
       std::string("#program ONE\n#autostart 20\n") + kListing,
       ""},
      {{"list", "{dir}/two.tap", "--program", "2"}, 0, "#program SECOND\n   5 CLS \n", ""},
      {{"list", "{dir}/prog.txt"}, 0, std::string("#program typed\n") + kListing, ""},
      {{"list", "{dir}/empty.txt"}, 0, "", ""},
      {{"list", "{dir}/issue2.bas"}, 1, "", msg::InvalidHeaderIssue(2) + "\n"},
      {{"list", "{dir}/none.tap"}, 1, "", "No BASIC programs found in that .TAP file\n"},
      {{"list", "{dir}/prog.prg"}, 1, "", msg::UnsupportedSourceType(Path("prog.prg")) + "\n"},
      {{"list", "{dir}/missing.bas"},
       1,
       "",
       "Cannot open file \"" + missing + "\". No such file or directory\n"},
      {{"list", "{dir}/two.tap"},
       2,
       "",
       "The .TAP file holds 2 BASIC programs; choose one with --program N:\n"
       "001 - 00000018 - FIRST      - 27 bytes\n"
       "002 - 0000004C - SECOND     - 6 bytes\n"},
      {{"list", "{dir}/two.tap", "--program", "3"},
       2,
       "",
       "--program 3 is out of range: the .TAP file holds 2 BASIC programs\n"},
      {{"list", "{dir}/one.tap", "--program", "2"},
       2,
       "",
       "--program 2 is out of range: the .TAP file holds 1 BASIC program\n"},
      {{"programs", "{dir}/two.tap"},
       0,
       "001 - 00000018 - FIRST      - 27 bytes\n002 - 0000004C - SECOND     - 6 bytes\n",
       ""},
      {{"programs", "{dir}/none.tap"}, 1, "", "No BASIC programs found in that .TAP file\n"},
      {{"programs", "{dir}/prog.bas"}, 1, "", msg::NotATapeFile(Path("prog.bas")) + "\n"},
  };
  // The trace goes before the checks so that every failure names the arguments of its case.
  for (const auto& c : cases) {
    const TResult r = Run(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

// Covers a missing command, an unknown command, missing file arguments, an unknown option, a
// --program that is zero, negative or not a number, and a --tap-exists value that is not allowed.
TEST_F(Cli, WrongUsageExitsWithTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"frobnicate"},
      {"list"},
      {"list", "{dir}/prog.bas", "--bogus"},
      {"list", "{dir}/two.tap", "--program", "0"},
      {"list", "{dir}/two.tap", "--program", "-1"},
      {"list", "{dir}/two.tap", "--program", "x"},
      {"programs"},
      {"convert", "{dir}/prog.bas"},
      {"convert", "{dir}/prog.bas", "{dir}/out.tap", "--tap-exists", "maybe"},
  };
  for (const auto& args : cases) {
    const TResult r = Run(args);
    EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
    EXPECT_EQ(r.out, "");
    // Usage errors write to standard error only.
    EXPECT_FALSE(r.err.empty());
  }
  // Still the eleven files of SetUp: out.tap was never created.
  EXPECT_TRUE(dir_.Entries().size() == 11u) << "a usage error wrote a file";

  // Help goes to standard output with status 0 and names the convert command.
  const TResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("convert"), std::string::npos);

  const TResult version = Run({"--version"});
  EXPECT_EQ(version.status, 0);
  // std::regex, as GoogleTest's own matcher knows no brackets on Windows.
  EXPECT_TRUE(std::regex_match(version.out, std::regex("quorrin-cli [0-9]+\\.[0-9]+\\.[0-9]+\n")))
      << version.out;
  EXPECT_EQ(version.err, "");
}

// The target's extension picks the format. A .BAS source keeps its header issue {1,0}, while a
// tape or listing source gets {0,0}. A tape target names its program after the target file ("d"),
// and a listing takes its #program name from the source file. A .prg target receives a listing
// too, and --pad changes nothing there.
TEST_F(Cli, ConvertWritesWhatTheTargetsExtensionAsksFor) {
  const struct {
    std::vector<std::string> args;
    std::string target;
    Bytes expected;
  } cases[] = {
      // Header facts of the loaded file go along, padding only on request.
      {{"{dir}/prog.bas", "{dir}/a.bas"}, "a.bas", BuildBAS(kImage, {1, 0}, {27, 10}, false)},
      {{"{dir}/prog.bas", "{dir}/b.BAS", "--pad"},
       "b.BAS",
       BuildBAS(kImage, {1, 0}, {27, 10}, true)},
      {{"{dir}/one.tap", "{dir}/c.bas"}, "c.bas", BuildBAS(kImage, {0, 0}, {27, 20}, false)},
      {{"{dir}/two.tap", "{dir}/d.tap", "--program", "2"},
       "d.tap",
       BuildTapeProgram(kOther, u"d", {})},
      {{"{dir}/prog.bas", "{dir}/e.txt"},
       "e.txt",
       BuildTXT({u"#program prog", u"#autostart 10", u"  10 PRINT 1", u"  20 GOTO 10"})},
      {{"{dir}/prog.bas", "{dir}/f.prg", "--pad"},
       "f.prg",
       BuildTXT({u"#program prog", u"#autostart 10", u"  10 PRINT 1", u"  20 GOTO 10"})},
      // ... and that listing tokenized again starts where the image did.
      {{"{dir}/e.txt", "{dir}/j.bas"}, "j.bas", BuildBAS(kImage, {0, 0}, {27, 10}, false)},
      // A listing without an #autostart line is tokenized all program, with no autostart.
      {{"{dir}/prog.txt", "{dir}/g.bas"},
       "g.bas",
       BuildBAS(kImage, {0, 0}, TProgramInfo::ForImage(27), false)},
      {{"{dir}/prog.txt", "{dir}/h.tap"},
       "h.tap",
       BuildTapeProgram(kImage, u"h", TProgramInfo::ForImage(27))},
      {{"{dir}/prog.txt", "{dir}/sub/i.txt"}, "sub/i.txt", ReadBytes(Path("prog.txt"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // A successful convert prints nothing to either stream.
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(Path(c.target)), c.expected);
  }
}

// The new program is named after the target ("one") and carries prog.bas's length and autostart,
// {27, 10}.
TEST_F(Cli, ExistingTapeTargetNeedsToBeToldWhatToDo) {
  const Bytes old = ReadBytes(Path("one.tap"));
  const Bytes added = BuildTapeProgram(kImage, u"one", {27, 10});
  // With no --tap-exists the run fails with status 1 and leaves the old bytes as they were.
  TResult r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "The .TAP file already exists.\n");
  EXPECT_EQ(ReadBytes(Path("one.tap")), old);

  r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap", "--tap-exists", "append"});
  EXPECT_EQ(r.status, 0) << r.err;
  Bytes appended = old;
  appended.insert(appended.end(), added.begin(), added.end());
  EXPECT_EQ(ReadBytes(Path("one.tap")), appended);

  // Overwrite replaces the whole file, the program appended just before included.
  r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap", "--tap-exists", "overwrite"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(Path("one.tap")), added);
}

// Each case pre-fills the target and asks to overwrite it, so a target that survives proves the
// failure came before any write.
TEST_F(Cli, FailedConvertLeavesAnExistingTargetUntouched) {
  const Bytes before = {'k', 'e', 'e', 'p'};
  const struct {
    const char* source;
    const char* target;
    std::string err;
  } cases[] = {
      {"issue2.bas", "t.bas", msg::InvalidHeaderIssue(2)},
      {"bad.txt", "t.bas", msg::InvalidLineNumberEncountered(-5)},
      {"comments.txt", "t.tap", msg::NothingToSave()},
      {"empty.txt", "t.bas", msg::NothingToSave()},
      {"two.tap", "t.txt", ""},  // no --program: usage
      {"none.tap", "t.txt", msg::NoBasicProgramsOnTape()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    WriteBytes(Path(c.target), before);
    const TResult r = Run({"convert", Path(c.source), Path(c.target), "--tap-exists", "overwrite"});
    EXPECT_NE(r.status, 0);
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err + "\n");
    }
    EXPECT_EQ(ReadBytes(Path(c.target)), before);
  }
  // Nothing new appeared beside the targets: no temporary files, no half-written files.
  EXPECT_EQ(dir_.Entries().size(), 11u + 3u);
}

// With two dashes the first --format names the input's format and the second the output's; a
// single dash takes a single --format. Format names match in any case, and a listing read from
// standard input gets the program name "stdin".
TEST_F(Cli, DashIsStandardInputOrOutputWithTheBytesOfAFile) {
  const Bytes bas = ReadBytes(Path("prog.bas"));
  const Bytes tape = ReadBytes(Path("two.tap"));
  const Bytes listing = ReadBytes(Path("prog.txt"));
  // What the same command writes to a file; a tape's program is named after the source then,
  // since standard output has no name.
  ASSERT_EQ(Run({"convert", "{dir}/prog.txt", "{dir}/ref.bas"}).status, 0);
  ASSERT_EQ(
      Run({"renumber", "{dir}/prog.txt", "--step", "5", "-o", "{dir}/ref-renumbered.bas"}).status,
      0);
  const struct {
    std::vector<std::string> args;
    Bytes input;
    Bytes expected;
  } cases[] = {
      {{"convert", "-", "-", "--format", "bas", "--format", "txt"},
       bas,
       BuildTXT({u"#program stdin", u"#autostart 10", u"  10 PRINT 1", u"  20 GOTO 10"})},
      {{"convert", "{dir}/prog.txt", "-", "--format", "bas"}, {}, ReadBytes(Path("ref.bas"))},
      {{"convert", "-", "-", "--format", "TXT", "--format", "Bas"},
       listing,
       ReadBytes(Path("ref.bas"))},
      {{"convert", "{dir}/prog.bas", "-", "--format", "tap"},
       {},
       BuildTapeProgram(kImage, u"prog", {27, 10})},
      {{"convert", "-", "-", "--format", "tap", "--program", "2"},
       tape,
       BuildTapeProgram(kOther, u"SECOND", {})},
      {{"convert", "{dir}/prog.bas", "-", "--format", "bas", "--pad"},
       {},
       BuildBAS(kImage, {1, 0}, {27, 10}, true)},
      {{"renumber", "-", "--step", "5", "-o", "-", "--format", "txt", "--format", "bas"},
       listing,
       ReadBytes(Path("ref-renumbered.bas"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const TResult r = Run(c.args, c.input);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Standard output is compared as raw bytes, since .BAS and tape data are binary.
    EXPECT_EQ(Bytes(r.out.begin(), r.out.end()), c.expected);
  }

  const std::string twoPrograms =
      "001 - 00000018 - FIRST      - 27 bytes\n002 - 0000004C - SECOND     - 6 bytes\n";
  // The programs listing reads a tape from standard input just as it reads one from a file.
  EXPECT_EQ(Run({"programs", "-"}, tape).out, twoPrograms);
  EXPECT_EQ(Run({"list", "-", "--format", "tap", "--program", "2"}, tape).out,
            "#program SECOND\n   5 CLS \n");
  EXPECT_EQ(dir_.Entries().size(), 11u + 2u) << "a file was written besides the references";
}

// A dash without a --format is StreamNeedsFormat, a --format without a dash is
// FormatWithoutStream, and more formats than dashes (two for one, three for two) is
// TooManyFormats; all of these exit 2. Every failure, usage or content, leaves standard output
// empty.
TEST_F(Cli, DashNeedsFormatAndFailuresWriteNothingToStandardOutput) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"convert", "-", "{dir}/out.bas"}, 2, msg::StreamNeedsFormat()},
      {{"convert", "{dir}/prog.bas", "-"}, 2, msg::StreamNeedsFormat()},
      {{"renumber", "{dir}/prog.bas", "-o", "-"}, 2, msg::StreamNeedsFormat()},
      {{"check", "-"}, 2, msg::StreamNeedsFormat()},
      {{"list", "{dir}/prog.bas", "--format", "bas"}, 2, msg::FormatWithoutStream()},
      {{"convert", "{dir}/prog.bas", "{dir}/out.txt", "--format", "txt"},
       2,
       msg::FormatWithoutStream()},
      {{"convert", "-", "{dir}/out.bas", "--format", "txt", "--format", "txt"},
       2,
       msg::TooManyFormats()},
      {{"convert", "-", "-", "--format", "txt", "--format", "bas", "--format", "tap"},
       2,
       msg::TooManyFormats()},
      {{"list", "-", "--format", "prg"}, 2, ""},  // CLI11 names the allowed values
      // The tokenizer refuses: nothing goes out.
      {{"convert", "{dir}/bad.txt", "-", "--format", "bas"},
       1,
       msg::InvalidLineNumberEncountered(-5)},
      {{"convert", "{dir}/comments.txt", "-", "--format", "tap"}, 1, msg::NothingToSave()},
      {{"list", "-", "--format", "tap"}, 1, msg::NoBasicProgramsOnTape()},  // empty input
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const TResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, "");
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err + "\n");
    } else {
      EXPECT_NE(r.err, "");
    }
  }
  // No failed command touched the folder.
  EXPECT_EQ(dir_.Entries().size(), 11u) << "a failed command wrote a file";

  // Standard output that takes nothing (a closed pipe, a full disk) is a failure, not a success.
  std::ostream broken(nullptr);
  std::ostringstream err;
  EXPECT_EQ(cli::Run({"convert", Path("prog.bas"), "-", "--format", "txt"}, broken, err), 1);
  EXPECT_EQ(err.str(), msg::CannotWriteStandardOutput() + "\n");
  // ... and so is standard input that cannot be read.
  const std::string reason = msg::CannotReadStandardInput("Is a directory");
  std::ostringstream out2, err2;
  // The input callback throws, and Run reports the exception's message with status 1.
  EXPECT_EQ(cli::Run({"list", "-", "--format", "txt"}, out2, err2,
                     [&]() -> Bytes { throw EFailure(reason); }),
            1);
  EXPECT_EQ(err2.str(), reason + "\n");
}

TEST_F(Cli, CheckNamesEveryRefusedLineInFileOrderAndWritesNothing) {
  WriteBytes(Path("three.txt"),
             BuildTXT({u"#program three", u"  10 PRINT 1", u"  20 PRINT 1.2.3", u"  30 GO TO 10",
                       u"oops", u"  40 PRINT 2", u"  -5 CLS"}));
  const auto faults = [](const std::string& name) {
    return name + ":3: " + msg::InvalidNumberInLine(20, u"1.2.3") + "\n" +  //
           name + ":5: " + msg::NoLineNumberInSource(5) + "\n" +            //
           name + ":7: " + msg::InvalidLineNumberEncountered(-5) + "\n";
  };
  // Counted after three.txt was written, so it is SetUp's eleven files plus one.
  const std::size_t entries = dir_.Entries().size();

  TResult r = Run({"check", "{dir}/three.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, faults(Path("three.txt")));
  EXPECT_EQ(r.err, "");

  // From standard input the same faults carry the name "<stdin>".
  r = Run({"check", "-", "--format", "txt"}, ReadBytes(Path("three.txt")));
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, faults("<stdin>"));

  // A listing the tokenizer takes, and a program whose listing it takes again: silence.
  for (const char* good : {"prog.txt", "prog.bas", "one.tap"}) {
    r = Run({"check", Path(good)});
    EXPECT_EQ(r.status, 0) << good << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "") << good;
  }
  // A file that cannot be read is the usual failure.
  r = Run({"check", "{dir}/missing.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err, "");
  EXPECT_EQ(dir_.Entries().size(), entries);
}

}  // namespace
}  // namespace quorrin
