// quorrin-cli as its own process in a pipe: a program on standard input and the bytes of a file
// on standard output, nothing changed on the way.

#include <gtest/gtest.h>

#include "support/process_run.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "support/scratch_folder.h"
#include "core/tape.h"
#include "core/txt_file.h"
#include "test_paths.h"

namespace quorrin {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Text(const Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

TEST(Pipes, ProgramsGoThroughStandardInputAndOutputByteForByte) {
  testutil::TScratchFolder dir;
  // 10 PRINT 26: the hidden value holds a 0x1A (end of file to some systems' text mode) and
  // zeros; the header holds more of both.
  const Bytes image = {0x00, 0x0A, 0x0A, 0x00, 0xF5, '2',  '6',
                       0x0E, 0x00, 0x00, 0x1A, 0x00, 0x00, 0x0D};
  const Bytes bas = BuildBAS(image, {1, 0}, TProgramInfo{14, 10}, false);
  testutil::WriteBytes(dir / "prog.bas", bas);

  // .BAS in, tape out; and the tape back to the very .BAS.
  const auto tape = testutil::RunProcess(
      QUORRIN_CLI_BINARY, {"convert", "-", "-", "--format", "bas", "--format", "tap"}, dir.Path(),
      Text(bas));
  EXPECT_EQ(tape.Status, 0) << tape.Err;
  EXPECT_EQ(tape.Out, Text(BuildTapeProgram(image, u"stdin", {14, 10})));
  const auto back = testutil::RunProcess(
      QUORRIN_CLI_BINARY, {"convert", "-", "-", "--format", "tap", "--format", "bas"}, dir.Path(),
      tape.Out);
  EXPECT_EQ(back.Status, 0) << back.Err;
  EXPECT_EQ(back.Out, Text(BuildBAS(image, {0, 0}, TProgramInfo{14, 10}, false)));

  // A listing checked from a pipe.
  const auto check =
      testutil::RunProcess(QUORRIN_CLI_BINARY, {"check", "-", "--format", "txt"}, dir.Path(),
                           Text(BuildTXT({u"  10 PRINT 1", u"PRINT 2"})));
  EXPECT_EQ(check.Status, 1);
  EXPECT_EQ(check.Out, "<stdin>:2: " + msg::InvalidLineNumberInSource(u"PRINT", 2) + "\n");
}

}  // namespace
}  // namespace quorrin
