// What the file layer does with Unix permissions (not built for Windows, which has none of
// these modes).

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/errors.h"
#include "core/file_io.h"
#include "support/failure.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

using ::testing::ElementsAre;
using testutil::MessageOf;
using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;

const std::vector<std::uint8_t> kOld = {1, 2, 3};
const std::vector<std::uint8_t> kNew = {9, 8, 7, 6, 0x0D, 0x0A, 0x00};

// The file gets mode 0640 before the replace; masking st_mode with 0777 drops the file-type bits,
// so only the permission bits are compared.
TEST(FileIoPosix, AReplacedFileKeepsItsPermissions) {
  TScratchFolder dir;
  const std::string path = dir / "prog.bas";
  WriteBytes(path, kOld);
  ::chmod(path.c_str(), 0640);
  WriteFileAtomic(path, kNew);
  EXPECT_EQ(ReadBytes(path), kNew);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
}

TEST(FileIoPosix, FailedWriteIntoAReadOnlyFolderLeavesTheTargetIntact) {
  // With an effective user id of 0, folder permissions are ignored, so the write would succeed and
  // the test would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TScratchFolder dir;
  const std::string target = dir / "prog.tap";
  WriteBytes(target, kOld);
  ::chmod(dir.Path().c_str(), 0555);
  // With the folder at 0555, nothing new can be created in it, so the write fails before the
  // target is touched.
  EXPECT_EQ(MessageOf<EFileError>([&] { WriteFileAtomic(target, kNew); }),
            "Cannot create file \"" + target + "\". Permission denied");
  ::chmod(dir.Path().c_str(), 0755);
  // Write permission comes back first; the old bytes and a lone entry then show that nothing was
  // left behind.
  EXPECT_EQ(ReadBytes(target), kOld);
  EXPECT_THAT(dir.Entries(), ElementsAre("prog.tap"));
}

}  // namespace
}  // namespace quorrin
