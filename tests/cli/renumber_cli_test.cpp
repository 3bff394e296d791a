// quorrin-cli renumber run in-process: invocations with their output, files and exit status.

#include <gtest/gtest.h>

#include <sstream>

#include "cli/app.h"
#include "core/decode.h"
#include "core/plus3dos.h"
#include "core/program_files.h"
#include "core/tape.h"
#include "core/txt_file.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using testutil::ReadBytes;
using testutil::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

// 100 PRINT 1 / 200 GOTO 100
const Bytes kProgram = {0x00, 0x64, 0x09, 0x00, 0xF5, '1',  0x0E, 0x00, 0x00, 0x01,
                        0x00, 0x00, 0x0D, 0x00, 0xC8, 0x0B, 0x00, 0xEC, '1',  '0',
                        '0',  0x0E, 0x00, 0x00, 0x64, 0x00, 0x00, 0x0D};
// The same renumbered with integer expressions: 10 PRINT 1 / 20 GOTO %10
const Bytes kRenumbered = {0x00, 0x0A, 0x09, 0x00, 0xF5, '1',  0x0E, 0x00, 0x00, 0x01, 0x00,
                           0x00, 0x0D, 0x00, 0x14, 0x05, 0x00, 0xEC, '%',  '1',  '0',  0x0D};
// Variables the machine saved behind the program.
const Bytes kVariables = {0x61, 0x00, 0x01, 0x41, 0x0D};
// 100 GOTO n
const Bytes kComputed = {0x00, 0x64, 0x03, 0x00, 0xEC, 'n', 0x0D};
// 200 GOTO 0
const Bytes kIllegal = {0x00, 0xC8, 0x03, 0x00, 0xEC, '0', 0x0D};

// `a` is taken by value, so the caller's vector is left unchanged.
Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Renumbering fixture; its Run passes no standard input.
class RenumberCli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_ / "prog.bas", BuildBAS(Concat(kProgram, kVariables), {1, 0}, {28, 200}, false));
    WriteBytes(dir_ / "prog.tap", BuildTapeProgram(kProgram, u"PROG", {28, 100}));
    // A .BAS file without a header: the machine's image, variables and all.
    WriteBytes(dir_ / "bare.bas", Concat(kProgram, kVariables));
    // kComputed and kIllegal are 7 bytes each, and neither file has an autostart line.
    WriteBytes(dir_ / "computed.bas", BuildBAS(kComputed, {1, 0}, {7, kNoAutoStart}, false));
    WriteBytes(dir_ / "computed.txt", BuildTXT({u"100 GOSUB 5000+100*page", u"5000 RETURN"}));
    WriteBytes(dir_ / "illegal.bas", BuildBAS(kIllegal, {1, 0}, {7, kNoAutoStart}, false));
    WriteBytes(dir_ / "prog.txt", BuildTXT({u"#program typed", u"100 PRINT 1", u"200 GO TO 100"}));
    WriteBytes(dir_ / "twice.txt", BuildTXT({u"10 PRINT", u"10 STOP"}));
    // "#autoline 100,100" numbers the unnumbered lines from 100 in steps of 100, and the bare
    // "#autostart" names the line after it (PRINT 1). The blank line becomes no program line, so
    // two lines result.
    WriteBytes(dir_ / "auto.txt", BuildTXT({u"#program auto", u"#autoline 100,100", u"#autostart",
                                            u"PRINT 1", u"", u"GO TO 100"}));
    // 99999 is outside the autostart range of 0 to 9999.
    WriteBytes(dir_ / "late.txt", BuildTXT({u"10 PRINT 1", u"#autostart 99999"}));
    // Four bytes that are no valid program, used only as a target that must survive.
    WriteBytes(dir_ / "keep.bas", {'k', 'e', 'e', 'p'});
  }

  struct TResult {
    int Status;
    std::string Out, Err;
  };
  // Only arguments that begin with "{dir}/" are rewritten into the scratch folder's path.
  TResult Run(std::vector<std::string> args) const {
    for (auto& arg : args) {
      if (arg.rfind("{dir}/", 0) == 0) arg = dir_ / arg.substr(6);
    }
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
  }

  testutil::TScratchFolder dir_;
};

// Renumbering always starts at 10 and writes integer expressions (GOTO %10) unless --no-int-expr
// is given. The autostart line follows its line: 200 becomes 20, or 15 with --step 5. A computed
// reference is reported on standard error under its new number and still exits 0. An illegal
// target is reported under the old line number, and a --step outside 1 to 100 is a usage error
// with status 2.
TEST_F(RenumberCli, ListsTheResultOrSaysWhyNot) {
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Out, Err;
  } cases[] = {
      // The autostart line is renumbered with the line it names.
      {{"{dir}/prog.bas"}, 0, "#program prog\n#autostart 20\n  10 PRINT 1\n  20 GOTO %10\n", ""},
      {{"{dir}/prog.bas", "--no-int-expr", "--step", "5"},
       0,
       "#program prog\n#autostart 15\n  10 PRINT 1\n  15 GOTO 10\n",
       ""},
      {{"{dir}/prog.tap", "--int-expr"},
       0,
       "#program prog\n#autostart 10\n  10 PRINT 1\n  20 GOTO %10\n",
       ""},
      // An #autoline source comes out as the numbered listing it stands for.
      {{"{dir}/auto.txt"}, 0, "#program auto\n#autostart 10\n  10 PRINT 1\n  20 GOTO %10\n", ""},
      {{"{dir}/late.txt"},
       1,
       "",
       "Invalid #autostart line (99999) found in source line 2: a line number from 0 to 9999, or "
       "none for the line after it, was expected\n"},
      {{"{dir}/prog.txt", "--step", "100"}, 0, "#program typed\n  10 PRINT 1\n 110 GOTO %10\n", ""},
      // A computed reference is left as it is and named; the run still succeeds.
      {{"{dir}/computed.bas"},
       0,
       "#program computed\n  10 GOTO n\n",
       "Computed line references left unchanged in line(s): 10\n"},
      {{"{dir}/computed.txt"},
       0,
       "  10 GOSUB 5000+100*page\n  20 RETURN\n",
       "Computed line references left unchanged in line(s): 10\n"},
      {{"{dir}/bare.bas"}, 0, "#program bare\n  10 PRINT 1\n  20 GOTO %10\n", ""},
      {{"{dir}/illegal.bas"}, 1, "", "Illegal GOTO target in line 200: \"0\"\n"},
      {{"{dir}/twice.txt"}, 1, "", "Duplicate Line Number: 10\n"},
      {{"{dir}/prog.bas", "--step", "0"},
       2,
       "",
       "--step: Value 0 not in range 1 to 100\n"
       "Run with --help for more information.\n"},
      {{"{dir}/prog.bas", "--step", "101"},
       2,
       "",
       "--step: Value 101 not in range 1 to 100\n"
       "Run with --help for more information.\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"renumber"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    SCOPED_TRACE(::testing::PrintToString(args));
    const TResult r = Run(args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.Out, c.Out);
    EXPECT_EQ(r.Err, c.Err);
  }
}

TEST_F(RenumberCli, WritesTheTargetByItsExtension) {
  // The image keeps its variables; the header says where the program ends and where it starts.
  TResult r = Run({"renumber", "{dir}/prog.bas", "-o", "{dir}/out.bas"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(ReadBytes(dir_ / "out.bas"),
            BuildBAS(Concat(kRenumbered, kVariables), {1, 0}, {22, 20}, false));

  // Without a header the program ends where the variables begin, and no line starts it.
  r = Run({"renumber", "{dir}/bare.bas", "-o", "{dir}/bare-out.bas"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadBytes(dir_ / "bare-out.bas"),
            BuildBAS(Concat(kRenumbered, kVariables), {0, 0}, {22, kNoAutoStart}, false));

  // The tape source has no variables, and its program is named after the target file, "out".
  r = Run({"renumber", "{dir}/prog.tap", "-o", "{dir}/out.tap"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadBytes(dir_ / "out.tap"), BuildTapeProgram(kRenumbered, u"out", {22, 10}));

  r = Run({"renumber", "{dir}/prog.bas", "-o", "{dir}/out.txt", "--no-int-expr"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadBytes(dir_ / "out.txt"),
            BuildTXT({u"#program prog", u"#autostart 20", u"  10 PRINT 1", u"  20 GOTO 10"}));
  // That listing, renumbered as text and tokenized, still starts at the same line.
  r = Run({"renumber", "{dir}/out.txt", "-o", "{dir}/again.bas", "--step", "5"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(LoadBAS(dir_ / "again.bas").Info.AutoStart, 15);

  // A renumbered listing is tokenized for an image target.
  r = Run({"renumber", "{dir}/prog.txt", "-o", "{dir}/typed.bas"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // LoadProgram lists the tokenized result, so the expected listing shows the integer expression.
  EXPECT_EQ(LoadProgram(dir_ / "typed.bas", {}).Lines,
            (TListing{u"#program typed", u"  10 PRINT 1", u"  20 GOTO %10"}));
}

// A failure, whether the content is refused or the tape already exists, leaves the target's bytes
// as they were.
TEST_F(RenumberCli, FailureLeavesTheTargetUntouched) {
  const Bytes keep = ReadBytes(dir_ / "keep.bas");
  TResult r = Run({"renumber", "{dir}/illegal.bas", "-o", "{dir}/keep.bas"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(ReadBytes(dir_ / "keep.bas"), keep);

  const Bytes tape = ReadBytes(dir_ / "prog.tap");
  r = Run({"renumber", "{dir}/prog.bas", "-o", "{dir}/prog.tap"});
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "The .TAP file already exists.\n");
  EXPECT_EQ(ReadBytes(dir_ / "prog.tap"), tape);

  // The appended program includes the variables and its header length of 22 still marks where the
  // program ends.
  r = Run({"renumber", "{dir}/prog.bas", "-o", "{dir}/prog.tap", "--tap-exists", "append"});
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadBytes(dir_ / "prog.tap"),
            Concat(tape, BuildTapeProgram(Concat(kRenumbered, kVariables), u"prog", {22, 20})));
}

}  // namespace
}  // namespace quorrin
