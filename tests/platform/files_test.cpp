// The file operations under the core's file layer: the same results and error numbers on every
// system, and names outside every 8-bit code page kept exactly.

#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "core/file_io.h"
#include "support/scratch_folder.h"

namespace quorrin::platform {
namespace {

using ::testing::ElementsAre;
using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;

// kNew holds CR, LF, NUL and 0x1A bytes, so any text-mode translation or early stop while writing
// or reading shows as a mismatch.
const std::vector<std::uint8_t> kOld = {1, 2, 3};
const std::vector<std::uint8_t> kNew = {9, 8, 7, 6, 0x0D, 0x0A, 0x00, 0x1A};

// The folder's entry names converted to UTF-8, used to show that an operation left no other file
// behind.
std::vector<std::string> Utf8Entries(const TScratchFolder& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    names.push_back(Utf8Of(entry.path().filename()));
  }
  return names;
}

TEST(Files, NamesOutsideEvery8BitCodePageAreWrittenAndReadBack) {
  TScratchFolder dir;
  const std::string name = "Pr\xC3\xB6gr\xC3\xA4mm \xE2\x9C\x93 \xE6\xBC\xA2\xE5\xAD\x97.bas";
  const std::string path = Utf8Of(dir.Path() / PathOf(name));
  WriteFileAtomic(path, kOld);
  WriteFileAtomic(path, kNew);  // and replaced under the same name
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_TRUE(IsFile(path));
  // Exactly one entry shows that the two atomic writes left no temporary file and stored the name
  // byte for byte.
  EXPECT_THAT(Utf8Entries(dir), ElementsAre(name));
}

TEST(Files, RenameOverPutsTheNewFileInPlaceOfTheOld) {
  TScratchFolder dir;
  WriteBytes(dir / "new", kNew);
  WriteBytes(dir / "target", kOld);
  EXPECT_EQ(RenameOver(dir / "new", dir / "target"), 0);
  EXPECT_EQ(ReadBytes(dir / "target"), kNew);
  // Only the target remains, so the source name is gone after the rename.
  EXPECT_THAT(Utf8Entries(dir), ElementsAre("target"));
}

TEST(Files, FailuresGiveTheSameErrorNumbersEverywhere) {
  TScratchFolder dir;
  WriteBytes(dir / "file", kOld);
  std::filesystem::create_directory(dir.Path() / "folder");
  TFile file;
  struct TCase {
    const char* What;
    std::function<int()> Run;
    int Expected;
  };
  const TCase cases[] = {
      {"open a missing file", [&] { return file.OpenToRead(dir / "missing"); }, ENOENT},
      {"open in a missing folder", [&] { return file.OpenToRead(dir / "none/file"); }, ENOENT},
      {"open a folder", [&] { return file.OpenToRead(dir / "folder"); }, EISDIR},
      {"create over a file", [&] { return file.CreateNew(dir / "file"); }, EEXIST},
      {"replace a folder", [&] { return RenameOver(dir / "file", dir / "folder"); }, EISDIR},
      {"replace from nothing", [&] { return RenameOver(dir / "missing", dir / "x"); }, ENOENT},
      {"make folders below a file", [&] { return CreateFolders(dir / "file/sub"); }, ENOTDIR},
  };
  // All cases share one TFile, so each failing call must leave it closed or a later case would run
  // on a handle left open by an earlier one.
  for (const TCase& c : cases) {
    EXPECT_EQ(c.Run(), c.Expected) << c.What;
    EXPECT_FALSE(file.IsOpen()) << c.What;
  }
  // The existing file survives the refused CreateNew and the failed rename unchanged.
  EXPECT_EQ(ReadBytes(dir / "file"), kOld);
  EXPECT_EQ(ErrorText(ENOENT), "No such file or directory");
  EXPECT_EQ(ErrorText(EISDIR), "Is a directory");
}

TEST(Files, ReadingStopsAtTheEndOfTheFile) {
  TScratchFolder dir;
  WriteBytes(dir / "file", kNew);
  TFile file;
  ASSERT_EQ(file.OpenToRead(dir / "file"), 0);
  EXPECT_EQ(file.Size(), kNew.size());
  std::vector<std::uint8_t> buffer(64);
  std::size_t done = 0;
  ASSERT_EQ(file.Read(buffer, done), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + done), kNew);
  // A read at the end succeeds with zero bytes done, so reaching the end is no error.
  ASSERT_EQ(file.Read(buffer, done), 0);
  EXPECT_EQ(done, 0u);
}

}  // namespace
}  // namespace quorrin::platform
