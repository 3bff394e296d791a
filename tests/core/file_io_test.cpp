/*
 * Tests the portable file layer: WriteFileAtomic creates missing folders and replaces a file
 * whole, ReadFileBytes returns the bytes or throws EFileError, and FileExists is true only for
 * regular files. Each test works in its own TScratchFolder and checks the folder's entries as well
 * as the content, so a leftover temporary file shows up as an extra entry. Failures are compared
 * by message text: the action, the quoted path, then the system's reason.
 */
#include "core/file_io.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/errors.h"
#include "support/failure.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testutil::MessageOf;
using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;

const std::vector<std::uint8_t> kOld = {1, 2, 3};
const std::vector<std::uint8_t> kNew = {9, 8, 7, 6, 0x0D, 0x0A, 0x00};

// The write itself makes the three missing levels; the folder then lists only "a", its single
// direct entry.
TEST(FileIo, WriteCreatesMissingFoldersAndReadGivesTheBytesBack) {
  TScratchFolder dir;
  const std::string path = dir / "a/b/c/prog.bas";
  WriteFileAtomic(path, kNew);
  EXPECT_EQ(ReadFileBytes(path), kNew);
  EXPECT_TRUE(FileExists(path));
  EXPECT_THAT(dir.Entries(), ElementsAre("a"));
}

TEST(FileIo, WriteReplacesAnExistingFile) {
  TScratchFolder dir;
  const std::string path = dir / "prog.bas";
  WriteBytes(path, kOld);
  WriteFileAtomic(path, kNew);
  EXPECT_EQ(ReadBytes(path), kNew);
  EXPECT_THAT(dir.Entries(), ElementsAre("prog.bas"));  // no temporary file left
}

// Zero bytes still produce a file, and it reads back as an empty vector rather than failing.
TEST(FileIo, EmptyContentGivesAnEmptyFile) {
  TScratchFolder dir;
  WriteFileAtomic(dir / "empty.txt", {});
  EXPECT_TRUE(ReadFileBytes(dir / "empty.txt").empty());
}

TEST(FileIo, ReadErrorsNameTheFileAndTheReason) {
  TScratchFolder dir;
  const std::string missing = dir / "missing.bas";
  // A missing file and a folder give different system reasons after the same prefix.
  EXPECT_EQ(MessageOf<EFileError>([&] { ReadFileBytes(missing); }),
            "Cannot open file \"" + missing + "\". No such file or directory");
  const std::string folder = dir.Path().string();
  EXPECT_EQ(MessageOf<EFileError>([&] { ReadFileBytes(folder); }),
            "Cannot open file \"" + folder + "\". Is a directory");
}

// The target is a folder with a file inside it, so the replace must fail without removing or
// emptying it.
TEST(FileIo, FailedWriteOverADirectoryLeavesItAndNoTemporaryFile) {
  TScratchFolder dir;
  const std::string target = dir / "out.bas";
  std::filesystem::create_directory(target);
  WriteBytes(dir / "out.bas/inside", kOld);
  EXPECT_EQ(MessageOf<EFileError>([&] { WriteFileAtomic(target, kNew); }),
            "Cannot create file \"" + target + "\". Is a directory");
  EXPECT_EQ(ReadBytes(dir / "out.bas/inside"), kOld);
  EXPECT_THAT(dir.Entries(), ElementsAre("out.bas"));
}

TEST(FileIo, AFolderThatIsAFileCannotBeCreated) {
  TScratchFolder dir;
  WriteBytes(dir / "file", kOld);
  const std::string target = dir / "file/sub/prog.bas";
  // Only the prefix is pinned; the system's reason text after it is left open.
  EXPECT_THAT(MessageOf<EFileError>([&] { WriteFileAtomic(target, kNew); }),
              StartsWith("Cannot create file \"" + target + "\". "));
  EXPECT_EQ(ReadBytes(dir / "file"), kOld);
}

TEST(FileIo, FileExistsOnlyForFiles) {
  TScratchFolder dir;
  WriteBytes(dir / "there.tap", kOld);
  EXPECT_TRUE(FileExists(dir / "there.tap"));
  EXPECT_FALSE(FileExists(dir / "missing.tap"));
  // A folder is not a file, so this is false even though the path exists.
  EXPECT_FALSE(FileExists(dir.Path().string()));
}

}  // namespace
}  // namespace quorrin
