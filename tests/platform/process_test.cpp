// Starting a program with arguments, on every system: what the started program receives must
// be exactly what was given, however the system passes a command line (on Windows one text
// that the program splits again).

#include "platform/process.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/file_io.h"
#include "support/scratch_folder.h"
#include "platform/files.h"
#include "test_paths.h"

namespace quorrin::platform {
namespace {

using testutil::TScratchFolder;

// What the echo program wrote, split at its NUL bytes; nothing when it did not write in time.
std::optional<std::vector<std::string>> EchoedBy(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!FileExists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
  std::vector<std::string> parts;
  std::string part;
  for (const std::uint8_t byte : bytes) {
    if (byte == 0) {
      parts.push_back(part);
      part.clear();
    } else {
      part += static_cast<char>(byte);
    }
  }
  return parts;
}

TEST(Process, AStartedProgramReceivesEveryArgumentUnchanged) {
  TScratchFolder dir;
  const std::string out = dir / "echo.out";
  // Blanks, quotes, backslashes before quotes and at the end, an empty argument, and text
  // outside every 8-bit code page.
  const std::vector<std::string> given = {"plain",
                                          "two words",
                                          "",
                                          "say \"hi\"",
                                          "C:\\dir\\",
                                          "C:\\dir with blank\\",
                                          "back\\\\\"q",
                                          "tab\there",
                                          "\xC3\xBCnic\xC3\xB6"
                                          "de \xE2\x9C\x93 \xE6\xBC\xA2",
                                          "%PATH% & | <>",
                                          "--flag=\"x y\""};
  std::vector<std::string> arguments = {out};
  arguments.insert(arguments.end(), given.begin(), given.end());

  ASSERT_TRUE(StartDetached(QUORRIN_ARGUMENT_ECHO, arguments));
  const auto echoed = EchoedBy(out);
  ASSERT_TRUE(echoed.has_value()) << "the program did not run";
  ASSERT_FALSE(echoed->empty());
  EXPECT_TRUE(std::filesystem::equivalent(PathOf(echoed->front()), PathOf(QUORRIN_ARGUMENT_ECHO)))
      << echoed->front();
  EXPECT_EQ(std::vector<std::string>(echoed->begin() + 1, echoed->end()), given);
}

TEST(Process, AProgramThatIsNotThereIsNotStarted) {
  TScratchFolder dir;
  errno = 0;
  EXPECT_FALSE(StartDetached(dir / "missing-program", {"x"}));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace quorrin::platform
