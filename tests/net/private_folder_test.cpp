// The program's private folders: which base is taken in each situation that another user (or a
// careless set-up) can bring about, and that a folder of someone else is never used.

#include "net/private_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "support/other_user.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"

namespace quorrin::net {
namespace {

namespace fs = std::filesystem;
using testutil::MakeFoldersAsOtherUser;
using testutil::TScopedEnv;

// Uses lstat, so a symbolic link reports its own bits rather than its target's; the mask keeps the
// permission bits together with the setuid, setgid and sticky bits.
mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode & 07777;
}

// Like ModeOf, it reads the link itself, so a link at a level shows who made the link.
uid_t OwnerOf(const fs::path& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_uid;
}

// Each case builds its folders under a fresh scratch root, points XDG_RUNTIME_DIR and
// XDG_CACHE_HOME there, and names the base PrivateFolder must pick.
TEST(PrivateFolder, EachSituationGetsAFolderOfThisUserOrNone) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folders can only be made as root";
  struct TCase {
    const char* Name;
    std::function<void(const fs::path& root)> Arrange;
    const char* Expected;  // the base that is used: "run", "cache" or "" (none)
  };
  // The chmod after creating sets the exact mode, whatever the umask took away.
  const auto makeRun = [](const fs::path& root, mode_t mode) {
    fs::create_directories(root / "run");
    ::chmod((root / "run").c_str(), mode);
  };
  const TCase cases[] = {
      {"the runtime folder", [&](const fs::path& root) { makeRun(root, 0700); }, "run"},
      {"no runtime folder", [](const fs::path&) {}, "cache"},
      {"a runtime folder everybody may write, like /tmp",
       [&](const fs::path& root) { makeRun(root, 01777); }, "cache"},
      {"a runtime folder of another user",
       [&](const fs::path& root) {
         // The folder keeps mode 0700 but is handed to kOtherUser, so its owner alone rules it
         // out.
         makeRun(root, 0700);
         ::chown((root / "run").c_str(), testutil::kOtherUser, testutil::kOtherUser);
       },
       "cache"},
      {"another user's folder inside ours",
       [&](const fs::path& root) {
         // The runtime folder is opened to 0777 only so kOtherUser can make its levels inside it;
         // it is closed back to 0700 afterwards, leaving ours with their levels below.
         makeRun(root, 0777);
         // An ASSERT fails only this lambda; the loop below checks HasFatalFailure and ends the
         // test.
         ASSERT_TRUE(MakeFoldersAsOtherUser(root / "run/AutoUpdate/Prog", 0777));
         ::chmod((root / "run").c_str(), 0700);
       },
       "cache"},
      {"a link in place of a level",
       [&](const fs::path& root) {
         makeRun(root, 0700);
         fs::create_directories(root / "elsewhere");
         fs::create_directory_symlink(root / "elsewhere", root / "run/AutoUpdate");
       },
       "cache"},
      {"a file in place of a level",
       [&](const fs::path& root) {
         makeRun(root, 0700);
         std::ofstream(root / "run/AutoUpdate") << "x";
       },
       "cache"},
      {"our own level opened up",
       [&](const fs::path& root) {
         // An existing level of ours with mode 0777 still yields "run"; the checks below require
         // every level to end with no group or other bits.
         makeRun(root, 0700);
         fs::create_directories(root / "run/AutoUpdate");
         ::chmod((root / "run/AutoUpdate").c_str(), 0777);
       },
       "run"},
      {"neither base is private",
       [&](const fs::path& root) {
         // Both bases use the sticky, world-writable mode 01777, so neither qualifies and the
         // result is empty.
         makeRun(root, 01777);
         fs::create_directories(root / "cache");
         ::chmod((root / "cache").c_str(), 01777);
       },
       ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // These objects are declared inside the loop, so each case starts with new folders and the
    // variables go back to their old values after it.
    quorrin::testutil::TScratchFolder root;
    TScopedEnv run("XDG_RUNTIME_DIR", (root / "run"));
    TScopedEnv cache("XDG_CACHE_HOME", (root / "cache"));
    c.Arrange(root.Path());
    if (::testing::Test::HasFatalFailure()) return;

    // A success names the folder with a trailing slash.
    const std::string folder = PrivateFolder("AutoUpdate/Prog");
    if (*c.Expected == '\0') {
      EXPECT_EQ(folder, "");
      continue;
    }
    const fs::path base = root.Path() / c.Expected;
    ASSERT_EQ(folder, (base / "AutoUpdate/Prog/").string());
    // Each of the three levels must belong to this user with no group or other access; the last
    // must be exactly 0700.
    for (const fs::path& level : {base, base / "AutoUpdate", base / "AutoUpdate/Prog"}) {
      EXPECT_EQ(OwnerOf(level), ::geteuid()) << level;
      EXPECT_EQ(ModeOf(level) & 077, 0u) << level;
    }
    EXPECT_EQ(ModeOf(base / "AutoUpdate/Prog"), 0700u);
    // Whatever belongs to someone else stays as it was: empty, and theirs.
    if (fs::exists(root.Path() / "run/AutoUpdate/Prog") && base != root.Path() / "run") {
      EXPECT_TRUE(fs::is_empty(root.Path() / "run/AutoUpdate/Prog"));
    }
    // Nothing may be written through the link into its target.
    if (fs::exists(root.Path() / "elsewhere")) {
      EXPECT_TRUE(fs::is_empty(root.Path() / "elsewhere"));
    }
  }
}

// Asked without creating, it names the folder it would make and touches nothing.
TEST(PrivateFolder, WithoutCreatingNothingIsMade) {
  quorrin::testutil::TScratchFolder root;
  fs::create_directories(root.Path() / "run");
  fs::permissions(root.Path() / "run", fs::perms::owner_all);
  TScopedEnv run("XDG_RUNTIME_DIR", (root / "run"));
  TScopedEnv cache("XDG_CACHE_HOME", (root / "cache"));
  // Without creating, the runtime base is named; the run folder stays empty.
  EXPECT_EQ(PrivateFolder("AutoUpdate", false), root / "run/AutoUpdate/");
  EXPECT_TRUE(fs::is_empty(root.Path() / "run"));
  {
    // With the runtime variable unset, the cache base is named, and that folder is still not made.
    TScopedEnv noRun("XDG_RUNTIME_DIR", std::nullopt);
    EXPECT_EQ(PrivateFolder("AutoUpdate", false), root / "cache/AutoUpdate/");
    EXPECT_FALSE(fs::exists(root.Path() / "cache"));
  }
  // A name that climbs out with ".." gives no folder.
  EXPECT_EQ(PrivateFolder("../AutoUpdate"), "");
}

}  // namespace
}  // namespace quorrin::net
