// The file routines and switches of the update installation, in a temporary folder.

#include "net/auto_update_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "net/auto_update_command_line.h"
#include "net/auto_update_log.h"
#include "support/other_user.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/self_update.h"
#include "support/update_zip.h"

namespace quorrin::net {
namespace {

namespace fs = std::filesystem;
using testutil::ReadText;
using testutil::TScopedEnv;

class UpdateFiles : public ::testing::Test {
 protected:
  // Members are built in declaration order, so folder_ exists before tmp_ and config_ use it to
  // point XDG_RUNTIME_DIR and QUORRIN_CONFIG_HOME at its "tmp" and "config" subfolders; the
  // routines under test then look there instead of in the user's real folders.
  UpdateFiles()
      : tmp_("XDG_RUNTIME_DIR", folder_ / "tmp"),
        config_("QUORRIN_CONFIG_HOME", folder_ / "config") {
    fs::create_directories(folder_ / "tmp");
    // Limits the runtime folder to its owner (0700), as a real runtime folder is;
    // create_directories alone would leave whatever mode the umask gives.
    fs::permissions(folder_ / "tmp", fs::perms::owner_all);
  }

  // Writes content to folder_/name, creating the parent folders, and stamps a fixed modification
  // time (default 1700000000 seconds) so that tests can set how far apart two files' times are.
  std::string Put(const std::string& name, const std::string& content,
                  long long time = 1700000000) {
    const std::string path = folder_ / name;
    fs::create_directories(fs::path(path).parent_path());
    // The temporary stream is flushed and closed at the end of this statement, so the time set on
    // the next line is not overwritten by a later write.
    std::ofstream(path, std::ios::binary) << content;
    testutil::SetModificationTime(path, time);
    return path;
  }
  // Lists every entry below folder_/name, folders included, relative to it; sorting makes
  // ElementsAre independent of the unspecified order of directory iteration.
  std::vector<std::string> Tree(const std::string& name) const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder_ / name)) {
      files.push_back(entry.path().lexically_relative(folder_ / name).string());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  quorrin::testutil::TScratchFolder folder_;
  TScopedEnv tmp_, config_;
};

TEST_F(UpdateFiles, MoveFileNeverReplacesAnotherFile) {
  // Moved when the destination is free.
  fs::create_directories(folder_ / "to");
  const std::string a = Put("from/a", "new");
  EXPECT_TRUE(MoveFile(a, folder_ / "to/a"));
  EXPECT_FALSE(fs::exists(a));
  EXPECT_EQ(ReadText(folder_ / "to/a"), "new");
  // Refused when the destination holds something else, which stays as it was.
  const std::string b = Put("from/b", "newer");
  Put("to/b", "old");
  EXPECT_FALSE(MoveFile(b, folder_ / "to/b"));
  EXPECT_EQ(ReadText(folder_ / "to/b"), "old");
  EXPECT_TRUE(fs::exists(b));
  // Already in place (same size, time within two seconds): the source goes.
  const std::string c = Put("from/c", "same", 1700000001);
  Put("to/c", "SAME", 1700000000);
  EXPECT_TRUE(MoveFile(c, folder_ / "to/c"));
  EXPECT_FALSE(fs::exists(c));
  EXPECT_EQ(ReadText(folder_ / "to/c"), "SAME");
  // The running program is never overwritten, and the same path is nothing to do.
  EXPECT_TRUE(MoveFile(b, ExeFile()));
  EXPECT_TRUE(fs::exists(b));
  EXPECT_TRUE(MoveFile(b, b));
}

TEST_F(UpdateFiles, MoveFilesLeavesBuildOutputFoldersForOrdinaryFiles) {
  Put("tmp/prog.help", "help");
  Put("tmp/sub/data.txt", "data");
  fs::create_directories(folder_ / "app/Win32/Debug");
  // The destination ends in Win32/Debug, yet the files are expected in "app" itself, two levels
  // up, next to the Win32 folder that is left empty.
  EXPECT_TRUE(MoveFiles(folder_ / "tmp", folder_ / "app/Win32/Debug"));
  EXPECT_THAT(Tree("app"),
              ::testing::ElementsAre("Win32", "Win32/Debug", "prog.help", "sub", "sub/data.txt"));
  // The first file that cannot be moved stops it with the system's reason.
  Put("tmp2/prog.help", "other help");
  EXPECT_FALSE(MoveFiles(folder_ / "tmp2", folder_ / "app"));
  // The first move already put prog.help into "app", so this move meets an existing file.
  EXPECT_EQ(errno, EEXIST);
  // EEXIST is 17, written as eight hex digits: 0x11 gives "00000011".
  EXPECT_EQ(LastErrorText(errno), "00000011: File exists");
}

// An elevated run hands what it moves to the owner of the program's folder: nothing of the
// user's stays changeable by the user inside a folder that only root may change.
TEST_F(UpdateFiles, MovedFilesBelongToTheGivenOwner) {
  if (::geteuid() != 0) GTEST_SKIP() << "handing files to another owner needs root";
  const std::string program = Put("from/prog", "#!/bin/sh\n");
  const std::string help = Put("from/sub/prog.help", "help");
  // 06777 sets setuid, setgid and write for everyone; 0666 lets group and others write, so both
  // modes have bits the move must strip.
  for (const auto& [path, mode] : {std::pair{program, 06777}, std::pair{help, 0666}}) {
    ASSERT_EQ(::chown(path.c_str(), testutil::kOtherUser, testutil::kOtherUser), 0);
    ASSERT_EQ(::chmod(path.c_str(), static_cast<mode_t>(mode)), 0);
  }
  ASSERT_EQ(::chown((folder_ / "from/sub").c_str(), testutil::kOtherUser, testutil::kOtherUser), 0);
  fs::create_directories(folder_ / "to");

  // The test expects uid 0 and gid 0 on every moved entry, the subfolder included.
  ASSERT_TRUE(MoveFiles(folder_ / "from", folder_ / "to", TFileOwner{0, 0}));
  for (const char* name : {"to/prog", "to/sub/prog.help", "to/sub"}) {
    struct stat info {};
    ASSERT_EQ(::lstat((folder_ / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_uid, 0u) << name;
    EXPECT_EQ(info.st_gid, 0u) << name;
    EXPECT_EQ(info.st_mode & (S_IWGRP | S_IWOTH | S_ISUID | S_ISGID), 0u) << name;
  }
  // 06777 loses setuid (04000), setgid (02000), group write (020) and other write (002), which
  // leaves 0755; likewise 0666 becomes 0644.
  EXPECT_EQ(fs::status(folder_ / "to/prog").permissions(), fs::perms(0755));
  EXPECT_EQ(fs::status(folder_ / "to/sub/prog.help").permissions(), fs::perms(0644));
}

TEST_F(UpdateFiles, KillTreeEmptiesAFolderButKeepsTheLog) {
  Put("tmp/AutoUpdate/AutoUpdate.LOG", "log");
  Put("tmp/AutoUpdate/Prog/a", "a");
  Put("tmp/AutoUpdate/Prog/sub/deeper/b", "b");
  // At this point the link dangles, because Put creates "keep" on the next line; the directory
  // link below then points at the existing folder.
  fs::create_symlink(folder_.Path() / "keep", folder_ / "tmp/AutoUpdate/Prog/link");
  Put("keep/c", "c");
  fs::create_directory_symlink(folder_.Path() / "keep", folder_ / "tmp/AutoUpdate/Prog/dirlink");
  // With false, the contents go but the Prog folder itself stays, as the next tree shows.
  EXPECT_TRUE(KillTree(folder_ / "tmp/AutoUpdate/Prog", false));
  EXPECT_THAT(Tree("tmp"),
              ::testing::ElementsAre("AutoUpdate", "AutoUpdate/AutoUpdate.LOG", "AutoUpdate/Prog"));
  EXPECT_TRUE(fs::exists(folder_ / "keep/c"));               // links are removed, not followed
  // With true the folder itself should go too, but the kept log holds it, so the call reports
  // failure.
  EXPECT_FALSE(KillTree(folder_ / "tmp/AutoUpdate", true));  // the log stays, so the folder does
  EXPECT_THAT(Tree("tmp"), ::testing::ElementsAre("AutoUpdate", "AutoUpdate/AutoUpdate.LOG"));
  // A folder that is not there counts as removed.
  EXPECT_TRUE(KillTree(folder_ / "missing", true));
}

TEST_F(UpdateFiles, ExtractZipRefusesNamesOutsideItsFolder) {
  const struct {
    const char* Name;
    bool Accepted;
  } cases[] = {
      {"prog", true},       {"sub/./prog", true}, {"../prog", false}, {"sub/../../prog", false},
      {"/etc/prog", false}, {"..\\prog", false},  {"C:prog", false},  {"sub/..", false},
  };
  // Each archive starts with a harmless entry, so the check on first.txt shows whether extraction
  // wrote anything before it met the second name.
  for (const auto& c : cases) {
    const std::string archive = folder_ / "update.zip";
    {
      // The inner block closes the stream, so the archive is complete on disk before ExtractZip
      // reads it.
      std::ofstream(archive, std::ios::binary)
          << testutil::MakeZip({{"first.txt", "1"}, {c.Name, "x"}}, folder_ / "scratch.zip");
    }
    fs::create_directories(folder_ / "out/in");
    EXPECT_EQ(ExtractZip(archive, folder_ / "out/in"), c.Accepted) << c.Name;
    EXPECT_EQ(fs::exists(folder_ / "out/in/first.txt"), c.Accepted) << c.Name;
    // A refused archive writes nothing at all, not even its harmless entries.
    if (!c.Accepted) {
      EXPECT_THAT(Tree("out"), ::testing::ElementsAre("in")) << c.Name;
    }
    fs::remove_all(folder_ / "out");
  }
  // Permission bits come along; a damaged archive is refused.
  const std::string archive = folder_ / "update.zip";
  std::ofstream(archive, std::ios::binary | std::ios::trunc)
      << testutil::MakeZip({{"prog", "#!/bin/sh\n", 0755}}, folder_ / "scratch.zip");
  fs::create_directories(folder_ / "out");
  ASSERT_TRUE(ExtractZip(archive, folder_ / "out"));
  EXPECT_EQ(fs::status(folder_ / "out/prog").permissions() & fs::perms::owner_exec,
            fs::perms::owner_exec);
  // Only the local-header signature is present, with no entry data or directory after it.
  std::ofstream(archive, std::ios::binary | std::ios::trunc) << "PK\x03\x04 and then nothing";
  EXPECT_FALSE(ExtractZip(archive, folder_ / "out"));
}

TEST_F(UpdateFiles, KindsOfDownload) {
  // The ELF literal is split after "\x7F" because otherwise the escape would swallow the hex digit
  // E; the bare "PK" and "MZ" cases show that a partial or foreign signature is recognized as
  // neither kind.
  const struct {
    std::string Content;
    bool Zip, Program;
  } cases[] = {
      {std::string("PK\x03\x04rest", 8), true, false},
      {"\x7F"
       "ELF\x02",
       false, true},
      {"#!/bin/sh\n", false, true},
      {"MZ\x90", false, false},
      {"PK", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    // The same file is overwritten on each pass, so each case sees only its own content.
    const std::string file = Put("download", c.Content);
    EXPECT_EQ(IsZipFile(file), c.Zip) << c.Content;
    EXPECT_EQ(IsExecutableImage(file), c.Program) << c.Content;
  }
}

TEST_F(UpdateFiles, CleanupAndTheFolders) {
  const std::string tmpDir = TmpDir();
  // The update folder is the runtime folder plus AutoUpdate/<program name>, with a trailing slash.
  ASSERT_EQ(tmpDir, folder_ / "tmp/AutoUpdate/" + ProgName() + "/");
  EXPECT_EQ(fs::status(tmpDir).permissions() & fs::perms::all, fs::perms::owner_all);
  const std::string tmp = Put("tmp/AutoUpdate/" + ProgName() + "/" + ProgName(), "copy");
  Put("tmp/AutoUpdate/AutoUpdate.LOG", "log");
  // The program's temporary copy and the shared log are expected to be deleted together.
  EXPECT_TRUE(Cleanup(tmp));
  EXPECT_FALSE(fs::exists(tmp));
  EXPECT_FALSE(fs::exists(LogFile()));
  EXPECT_TRUE(Cleanup(tmp));  // nothing left to delete counts as deleted

  // On the development machine the log stays.
  fs::create_directories(folder_ / "config/Velmora/DeveloperMachine");
  // When the config folder holds Velmora/DeveloperMachine, Cleanup keeps the log it would
  // otherwise delete.
  Put("tmp/AutoUpdate/AutoUpdate.LOG", "log");
  EXPECT_TRUE(Cleanup(tmp));
  EXPECT_TRUE(fs::exists(LogFile()));

  // A folder the test can write to is not protected.
  EXPECT_FALSE(ProtectedDirectory(folder_ / "tmp"));
  EXPECT_THAT(Tree("tmp"), ::testing::ElementsAre("AutoUpdate", "AutoUpdate/AutoUpdate.LOG",
                                                  "AutoUpdate/" + ProgName()));  // no probe left
  // A folder that does not exist is treated as protected.
  EXPECT_TRUE(ProtectedDirectory(folder_ / "missing"));
}

TEST(UpdateSwitches, ReadAndRemovedAsTheRunsHandOver) {
  EXPECT_EQ(AutoUpdateSwitch("/opt/prog"), "/AUTOUPDATE=/opt/prog");
  // The value is quoted only when it contains a blank.
  EXPECT_EQ(AutoUpdateSwitch("/opt/my prog/prog"), "/AUTOUPDATE=\"/opt/my prog/prog\"");
  const struct {
    std::vector<std::string> Arguments;
    std::string Value;
    std::vector<std::string> Rest;
  } cases[] = {
      {{"game.bas", "/AUTOUPDATE=/opt/prog"}, "/opt/prog", {"game.bas"}},
      {{"/autoupdate:\"/opt/my prog\"", "x"}, "/opt/my prog", {"x"}},
      {{"/AutoUpdate= /opt/prog "}, "/opt/prog", {}},
      {{"/AUTOUPDATEX=/opt/prog", "AUTOUPDATE=/x"},
       "",
       {"/AUTOUPDATEX=/opt/prog", "AUTOUPDATE=/x"}},
      {{"game.bas"}, "", {"game.bas"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SwitchValue(c.Arguments, "AUTOUPDATE"), c.Value) << JoinArguments(c.Arguments);
    std::vector<std::string> rest = c.Arguments;
    // RemoveSwitch reports whether it found the switch, so it returns true exactly when a value
    // was read.
    EXPECT_EQ(RemoveSwitch(rest, "AUTOUPDATE"), !c.Value.empty());
    EXPECT_EQ(rest, c.Rest) << JoinArguments(c.Arguments);
  }
  std::vector<std::string> elevated{"game.bas", "/elevated", "/ELEVATED"};
  EXPECT_TRUE(RemoveArgument(elevated, kElevatedSwitch));  // exact case only
  // Only the exact "/ELEVATED" entry went; the lowercase "/elevated" stays and is not seen as the
  // switch.
  EXPECT_EQ(elevated, (std::vector<std::string>{"game.bas", "/elevated"}));
  EXPECT_FALSE(HasArgument(elevated, kElevatedSwitch));
}

}  // namespace
}  // namespace quorrin::net
