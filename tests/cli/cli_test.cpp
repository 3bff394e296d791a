// quorrin-cli run in-process: invocations with their expected output and exit status.

#include "cli/app.h"

#include <gtest/gtest.h>

#include <sstream>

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
const Bytes kImage = {0x00, 0x0A, 0x09, 0x00, 0xF5, '1', 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D,
                      0x00, 0x14, 0x0A, 0x00, 0xEC, '1', '0', 0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00,
                      0x0D};
// 5 CLS
const Bytes kOther = {0x00, 0x05, 0x02, 0x00, 0xFB, 0x0D};
const char* const kListing = "  10 PRINT 1\n  20 GOTO 10\n";

struct TResult {
  int status;
  std::string out;
  std::string err;
};

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(Path("prog.bas"), BuildBAS(kImage, {1, 0}, TProgramInfo{27, 10}, false));
    WriteBytes(Path("Mixed.Bas"), BuildBAS(kImage, {1, 0}, TProgramInfo::ForImage(27), false));
    WriteBytes(Path("issue2.bas"), BuildBAS(kImage, {2, 0}, {}, false));
    WriteBytes(Path("one.tap"), BuildTapeProgram(kImage, u"ONE", TProgramInfo{27, 20}));
    Bytes two = BuildTapeProgram(kImage, u"FIRST", {});
    const Bytes second = BuildTapeProgram(kOther, u"SECOND", {});
    two.insert(two.end(), second.begin(), second.end());
    WriteBytes(Path("two.tap"), two);
    Bytes none;
    SaveBlock(none, kDataFlag, kImage);
    WriteBytes(Path("none.tap"), none);
    WriteBytes(Path("prog.txt"), BuildTXT({u"#program typed", u"  10 PRINT 1", u"  20 GO TO 10"}));
    WriteBytes(Path("empty.txt"), {});
    WriteBytes(Path("comments.txt"), BuildTXT({u"#program nothing", u"# no lines"}));
    WriteBytes(Path("bad.txt"), BuildTXT({u"-5 CLS"}));
    WriteBytes(Path("prog.prg"), kImage);
  }

  // Spelled as the arguments spell it ("{dir}/name"), so messages that name it match.
  std::string Path(const std::string& name) const { return dir_.Path().string() + "/" + name; }

  // Runs with "{dir}" in any argument standing for the scratch folder.
  TResult Run(std::vector<std::string> args) const {
    for (auto& arg : args) {
      if (const auto at = arg.find("{dir}"); at != std::string::npos) arg.replace(at, 5, dir_.Path().string());
    }
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
  }

  testutil::TScratchFolder dir_;
};

TEST_F(Cli, ListAndProgramsPrintOrFailWithTheWindowsMessage) {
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
      {{"list", "{dir}/one.tap", "--program", "1"}, 0,
       std::string("#program ONE\n#autostart 20\n") + kListing, ""},
      {{"list", "{dir}/two.tap", "--program", "2"}, 0, "#program SECOND\n   5 CLS \n", ""},
      {{"list", "{dir}/prog.txt"}, 0, std::string("#program typed\n") + kListing, ""},
      {{"list", "{dir}/empty.txt"}, 0, "", ""},
      {{"list", "{dir}/issue2.bas"}, 1, "", msg::InvalidHeaderIssue(2) + "\n"},
      {{"list", "{dir}/none.tap"}, 1, "", "No BASIC programs found in that .TAP file\n"},
      {{"list", "{dir}/prog.prg"}, 1, "", msg::UnsupportedSourceType(Path("prog.prg")) + "\n"},
      {{"list", "{dir}/missing.bas"}, 1, "",
       "Cannot open file \"" + missing + "\". No such file or directory\n"},
      {{"list", "{dir}/two.tap"}, 2, "",
       "The .TAP file holds 2 BASIC programs; choose one with --program N:\n"
       "001 - 00000018 - FIRST      - 27 bytes\n"
       "002 - 0000004C - SECOND     - 6 bytes\n"},
      {{"list", "{dir}/two.tap", "--program", "3"}, 2, "",
       "--program 3 is out of range: the .TAP file holds 2 BASIC programs\n"},
      {{"list", "{dir}/one.tap", "--program", "2"}, 2, "",
       "--program 2 is out of range: the .TAP file holds 1 BASIC program\n"},
      {{"programs", "{dir}/two.tap"}, 0,
       "001 - 00000018 - FIRST      - 27 bytes\n002 - 0000004C - SECOND     - 6 bytes\n", ""},
      {{"programs", "{dir}/none.tap"}, 1, "", "No BASIC programs found in that .TAP file\n"},
      {{"programs", "{dir}/prog.bas"}, 1, "", msg::NotATapeFile(Path("prog.bas")) + "\n"},
  };
  for (const auto& c : cases) {
    const TResult r = Run(c.args);
    SCOPED_TRACE(::testing::PrintToString(c.args));
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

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
    EXPECT_FALSE(r.err.empty());
  }
  EXPECT_TRUE(dir_.Entries().size() == 11u) << "a usage error wrote a file";

  const TResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("convert"), std::string::npos);
}

TEST_F(Cli, ConvertWritesWhatTheTargetsExtensionAsksFor) {
  const struct {
    std::vector<std::string> args;
    std::string target;
    Bytes expected;
  } cases[] = {
      // Header facts of the loaded file go along, padding only on request.
      {{"{dir}/prog.bas", "{dir}/a.bas"}, "a.bas", BuildBAS(kImage, {1, 0}, {27, 10}, false)},
      {{"{dir}/prog.bas", "{dir}/b.BAS", "--pad"}, "b.BAS", BuildBAS(kImage, {1, 0}, {27, 10}, true)},
      {{"{dir}/one.tap", "{dir}/c.bas"}, "c.bas", BuildBAS(kImage, {0, 0}, {27, 20}, false)},
      {{"{dir}/two.tap", "{dir}/d.tap", "--program", "2"}, "d.tap", BuildTapeProgram(kOther, u"d", {})},
      {{"{dir}/prog.bas", "{dir}/e.txt"}, "e.txt",
       BuildTXT({u"#program prog", u"#autostart 10", u"  10 PRINT 1", u"  20 GOTO 10"})},
      {{"{dir}/prog.bas", "{dir}/f.prg", "--pad"}, "f.prg",
       BuildTXT({u"#program prog", u"#autostart 10", u"  10 PRINT 1", u"  20 GOTO 10"})},
      // ... and that listing tokenized again starts where the image did.
      {{"{dir}/e.txt", "{dir}/j.bas"}, "j.bas", BuildBAS(kImage, {0, 0}, {27, 10}, false)},
      // A listing without an #autostart line is tokenized all program, with no autostart.
      {{"{dir}/prog.txt", "{dir}/g.bas"}, "g.bas", BuildBAS(kImage, {0, 0}, TProgramInfo::ForImage(27), false)},
      {{"{dir}/prog.txt", "{dir}/h.tap"}, "h.tap", BuildTapeProgram(kImage, u"h", TProgramInfo::ForImage(27))},
      {{"{dir}/prog.txt", "{dir}/sub/i.txt"}, "sub/i.txt", ReadBytes(Path("prog.txt"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    std::vector<std::string> args = {"convert"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const TResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(ReadBytes(Path(c.target)), c.expected);
  }
}

TEST_F(Cli, ExistingTapeTargetNeedsToBeToldWhatToDo) {
  const Bytes old = ReadBytes(Path("one.tap"));
  const Bytes added = BuildTapeProgram(kImage, u"one", {27, 10});
  TResult r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "The .TAP file already exists.\n");
  EXPECT_EQ(ReadBytes(Path("one.tap")), old);

  r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap", "--tap-exists", "append"});
  EXPECT_EQ(r.status, 0) << r.err;
  Bytes appended = old;
  appended.insert(appended.end(), added.begin(), added.end());
  EXPECT_EQ(ReadBytes(Path("one.tap")), appended);

  r = Run({"convert", "{dir}/prog.bas", "{dir}/one.tap", "--tap-exists", "overwrite"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes(Path("one.tap")), added);
}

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

}  // namespace
}  // namespace quorrin
