/*
 * Tests the velmora functions that turn folders into portable marker forms and back, expand
 * variables, find program and volume folders, and store folders in settings. The pure functions
 * are checked against fixed folder sets for two made-up homes (kAnn, kBob), driven by tables of
 * cases. DirectoryStoreTest instead runs through the real environment. It sets HOME to a scratch
 * folder, clears XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR, and points QUORRIN_CONFIG_HOME inside that
 * folder, so SpecialFolders() and the settings store see only a throwaway home. Its members are
 * built in declaration order, the folder before the variables that name it, and are restored in
 * reverse.
 */
#include "velmora/environment_funcs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "velmora/ini_files.h"

namespace quorrin::velmora {
namespace {

using testutil::TScopedEnv;
using testutil::TScratchFolder;
using testutil::WriteText;

// Fixed paths under `home`, so the expected results depend neither on the machine's real folders
// nor on its user-dirs.dirs.
TUserFolders UserOf(const std::string& home) {
  return {home,
          home + "/.config",
          home + "/.local/share",
          home + "/.cache",
          home + "/.local/state",
          home + "/Documents",
          home + "/Pictures",
          home + "/Public"};
}

// Drops trailing slashes but keeps a lone "/": "/opt/x//" gives "/opt/x", and "/" stays "/".
std::string WithoutSlash(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// kBob differs from kAnn only in its home, which lets a marker made from Ann's folder decode to
// Bob's.
const TSpecialFolders kAnn = SpecialFoldersOf(UserOf("/home/ann"));
const TSpecialFolders kBob = SpecialFoldersOf(UserOf("/home/bob"));

TEST(EnvironmentFuncsTest, EncodeDirUsesTheFirstSpecialFolderThatHoldsThePath) {
  struct Case {
    const char* folder;
    const char* expected;
  };
  const Case kCases[] = {
      {"/home/ann/Documents/Spectrum", "%PERSONAL%/Spectrum"},
      {"/home/ann/Documents", "%PERSONAL%"},
      {"/home/ann/Documents2/x", "/home/ann/Documents2/x"},  // whole components only
      {"/home/ann/documents/x", "/home/ann/documents/x"},    // file names keep their case here
      {"/home/ann/Pictures/a", "%MYPICTURES%/a"},            // table order: before PICTURES
      {"/home/ann/.config/Velmora", "%APPDATA%/Velmora"},
      {"/home/ann/.local/share/x", "%LOCAL_APPDATA%/x"},
      {"/home/ann/.local/state/x", "%HISTORY%/x"},
      {"/home/ann/.cache", "%INTERNET_CACHE%"},
      {"/home/ann/Public/x", "%COMMON_DOCUMENTS%/x"},
      {"/usr/share/doc", "%COMMON_APPDATA%/doc"},
      {"/usr/lib/x", "%PROGRAM_FILES_COMMON%/x"},
      {"/usr/lib64/x", "/usr/lib64/x"},
      {"/opt/tools", "%PROGRAM_FILES%/tools"},
      {"/usr/bin", "%SYSTEM%"},
      {"/etc/x", "%WINDOWS%/x"},
      {"/home/ann", "/home/ann"},
      {"/srv/x", "/srv/x"},
  };
  // Streaming the folder names the failing row, since every row shares this one EXPECT.
  for (const Case& c : kCases) EXPECT_EQ(EncodeDirWith(c.folder, kAnn), c.expected) << c.folder;
}

TEST(EnvironmentFuncsTest, DecodeDirGivesTheSameFolderOfAnotherUser) {
  for (const char* folder : {"/home/ann/Documents/Spectrum/games", "/home/ann/Pictures",
                             "/home/ann/.config/x", "/srv/x"}) {
    const std::string encoded = EncodeDirWith(folder, kAnn);
    // Decoding may add a trailing "/" ("%PERSONAL%" gives "/home/bob/Documents/"), so the check is
    // that the result starts with the folder, not that it equals it.
    EXPECT_EQ(DecodeDirWith(encoded, kAnn, {}).find(folder), 0u) << encoded;
    std::string bobs = folder;
    // "/home/ann" is 9 characters long, so this swaps in Bob's home; "/srv/x" has no marker and
    // must come back unchanged for both users.
    if (bobs.starts_with("/home/ann")) bobs.replace(0, 9, "/home/bob");
    EXPECT_EQ(DecodeDirWith(encoded, kBob, {}).find(bobs), 0u) << encoded;
  }
}

TEST(EnvironmentFuncsTest, DecodeDirExpandsMarkersAndVariables) {
  // A and B name each other and SELF names itself, to show that cycles stop. Mixed and MIXED show
  // that an exact-case name wins, while "%mixed%" falls to "Mixed".
  const TEnvironment kEnvironment = {
      {"HOME", "/home/bob"},
      {"APPDATA", "/data/roaming"},  // a variable wins over the special folder
      {"DISK", "/mnt/disk/"},
      {"A", "[%B%]"},
      {"B", "<$(A)>"},
      {"SELF", "x%SELF%y"},
      {"Mixed", "exact"},
      {"MIXED", "upper"},
  };
  struct Case {
    const char* text;
    const char* expected;
  };
  // Trace of "%A%": A gives "[%B%]", B gives "<$(A)>", and the second A closes the cycle, so it
  // stays as text: "[<$(A)>]".
  const Case kCases[] = {
      {"%PERSONAL%\\", "/home/bob/Documents/\\"},
      {"%personal%/Spectrum", "/home/bob/Documents/Spectrum"},
      {"%PERSONAL%Spectrum", "/home/bob/Documents/Spectrum"},
      {"%PERSONAL%", "/home/bob/Documents/"},
      {"%APPDATA%/x", "/data/roaming/x"},
      {"$(HOME)/x", "/home/bob/x"},
      {"%HOME%/x", "/home/bob/x"},
      {"$(home)/x", "/home/bob/x"},
      {"$(DISK)/x", "/mnt/disk/x"},          // one "/" of the two goes
      {"%DISK%/x", "/mnt/disk//x"},          // only in the "$(" form
      {"%UNKNOWN%/x", "%UNKNOWN%/x"},
      {"$(UNKNOWN)/x", "$(UNKNOWN)/x"},
      {"%COOKIES%/x", "%COOKIES%/x"},        // no counterpart here
      {"50% of %HOME%", "50% of /home/bob"},
      {"%%HOME%", "%/home/bob"},
      {"$(HOME", "$(HOME"},
      {"%A%", "[<$(A)>]"},                   // a cycle ends where it began
      {"$(B)", "<[%B%]>"},
      {"%SELF%", "x%SELF%y"},
      {"%Mixed%|%mixed%|%MIXED%", "exact|exact|upper"},
      {"/plain/path", "/plain/path"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(DecodeDirWith(c.text, kBob, kEnvironment), c.expected) << c.text;
  }
}

TEST(EnvironmentFuncsTest, ExpansionStaysBoundedForExplosiveVariables) {
  TEnvironment environment;
  // Each V(i) is two copies of V(i+1), so full expansion of V0 would hold 2^40 references; the
  // result must stay under 1 MiB, so growth has to be capped.
  for (int i = 0; i < 40; ++i) {
    const std::string next = "%V" + std::to_string(i + 1) + "%";
    environment.emplace_back("V" + std::to_string(i), next + next);
  }
  const std::string result = ExpandVariables("%V0%", kBob, environment);
  EXPECT_LT(result.size(), 1024u * 1024u);
}

TEST(EnvironmentFuncsTest, ProgramNameAndFolders) {
  EXPECT_EQ(ProgramName(), "velmora_environment_funcs_test");
  // XPATH ends in "/", so a file name is appended directly.
  EXPECT_TRUE(XPATH().ends_with("/"));
  EXPECT_TRUE(std::filesystem::exists(XPATH() + ProgramName()));

  struct Case {
    const char* folder;
    const char* program;   // XPATH rule
    const char* defaults;  // ReadDirectory's fallback
  };
  // The two rules differ. "/src/proj/Debug" keeps Debug for XPATH but loses it for defaults, and
  // "/src/proj/win32/Release" loses "win32/Release" only for XPATH. Every result ends in "/".
  const Case kCases[] = {
      {"/opt/quorrin/", "/opt/quorrin/", "/opt/quorrin/"},
      {"/src/proj/Win32/Debug/", "/src/proj/", "/src/proj/"},
      {"/src/proj/win32/Release", "/src/proj/", "/src/proj/win32/Release/"},
      {"/src/proj/Debug", "/src/proj/Debug/", "/src/proj/"},
      {"/src/Win32x/Debug/", "/src/Win32x/Debug/", "/src/Win32x/"},
      {"/Debug/Win32", "/Debug/", "/"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ProgramFolderOf(c.folder), c.program) << c.folder;
    EXPECT_EQ(StripBuildFolders(c.folder), c.defaults) << c.folder;
  }
}

TEST(EnvironmentFuncsTest, VolumeRoots) {
  struct Case {
    const char* folder;
    const char* root;
  };
  // Only a named mount under /media/<user>, /run/media/<user> or /mnt is its own root;
  // "/media/ann" and "/mnt" alone fall back to "/".
  const Case kCases[] = {
      {"/home/ann/x", "/"},
      {"/media/ann/USB/games", "/media/ann/USB"},
      {"/media/ann", "/"},
      {"/run/media/ann/CARD/a/b", "/run/media/ann/CARD"},
      {"/mnt/disk/x", "/mnt/disk"},
      {"/mnt", "/"},
      {"/", "/"},
  };
  for (const Case& c : kCases) EXPECT_EQ(VolumeRootOf(c.folder), c.root) << c.folder;
}

TEST(EnvironmentFuncsTest, NearestExistingFolder) {
  TScratchFolder temp;
  std::filesystem::create_directories(temp / "a/b");
  WriteText(temp / "a/file", "x");
  struct Case {
    std::string folder;
    std::optional<std::string> expected;
  };
  // A file yields its folder, and "x/.." works even though x does not exist. A missing volume
  // under /mnt gives nullopt rather than "/", as does an empty path.
  const Case kCases[] = {
      {temp / "a/b", temp / "a/b"},
      {temp / "a/b/", temp / "a/b"},
      {temp / "a/b/c/d", temp / "a/b"},
      {temp / "a/file", temp / "a"},
      {temp / "a/x/../b/c", temp / "a/b"},
      {"/no-such-folder-here/x", "/"},
      {"/mnt/no-such-volume-here/x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : kCases) EXPECT_EQ(NearestExistingFolder(c.folder), c.expected) << c.folder;
}

TEST(EnvironmentFuncsTest, UserDirsFile) {
  const std::string kText =
      "# written by xdg-user-dirs-update\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      "XDG_PICTURES_DIR=\"/data/Bilder\"\n"
      "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
      "XDG_PUBLICSHARE_DIR=\"$HOMEX/x\"\n";
  EXPECT_EQ(UserDirFromText(kText, "XDG_DOCUMENTS_DIR", "/home/ann"), "/home/ann/Dokumente");
  EXPECT_EQ(UserDirFromText(kText, "XDG_PICTURES_DIR", "/home/ann"), "/data/Bilder");
  // "$HOMEX" is not "$HOME", so this line yields "", the same as an absent key.
  EXPECT_EQ(UserDirFromText(kText, "XDG_PUBLICSHARE_DIR", "/home/ann"), "");
  EXPECT_EQ(UserDirFromText(kText, "XDG_DESKTOP_DIR", "/home/ann"), "");
}

// Through the real environment: the user's folders come from HOME, the XDG variables and
// user-dirs.dirs.
class DirectoryStoreTest : public ::testing::Test {
 protected:
  // The body runs after the members are set, so HOME already names the scratch folder. With
  // XDG_CONFIG_HOME cleared, user-dirs.dirs is found under home/.config, which the check on entry
  // 12 relies on.
  DirectoryStoreTest() {
    std::filesystem::create_directories(home_ / "Dokumente/Spectrum");
    WriteText(home_ / ".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
  }
  TScratchFolder home_;
  TScopedEnv homeVariable_{"HOME", home_.Path()};
  TScopedEnv xdg_{"XDG_CONFIG_HOME", std::nullopt};
  TScopedEnv documents_{"XDG_DOCUMENTS_DIR", std::nullopt};
  TScopedEnv config_{"QUORRIN_CONFIG_HOME", home_ / "settings"};
};

TEST_F(DirectoryStoreTest, FoldersAreStoredPortablyAndReadBackNearestExisting) {
  // Entry 12 must follow user-dirs.dirs: "Dokumente", not "Documents".
  EXPECT_EQ(SpecialFolders()[12].Path, home_ / "Dokumente");
  TIniHelper store(BranchName("Quorrin"));
  store.WriteDirectory("CONFIG", "LoadDir", home_ / "Dokumente/Spectrum");
  // The folder is stored in marker form, and reading it back decodes it to the real path.
  EXPECT_EQ(store.ReadString("CONFIG", "LoadDir", ""), "%PERSONAL%/Spectrum");
  EXPECT_EQ(store.ReadDirectory("CONFIG", "LoadDir", "/"), home_ / "Dokumente/Spectrum");

  const std::string fallback = home_ / "Dokumente";
  struct Case {
    const char* stored;  // nullptr: nothing stored
    std::string defaultValue;
    std::string expected;
  };
  // A stored folder that is partly gone reads back as its nearest existing ancestor. A stored
  // folder on a missing volume gives the default, decoded and walked up in the same way. A missing
  // default volume gives the program folder.
  const Case kCases[] = {
      {"%PERSONAL%/Spectrum/gone/deeper", fallback, home_ / "Dokumente/Spectrum"},
      {"$(HOME)/Dokumente/Spectrum", fallback, home_ / "Dokumente/Spectrum"},
      {"/mnt/no-such-volume-here/games", fallback, fallback},
      {"/media/ann/NO-SUCH-STICK/games", "%PERSONAL%/gone", fallback},
      {"", "%PERSONAL%/gone/deeper", fallback},
      {nullptr, "%PERSONAL%", fallback},
      {nullptr, "", ""},
      {nullptr, "/mnt/no-such-volume-here", WithoutSlash(ProgramFolderForDefaults())},
  };
  for (const Case& c : kCases) {
    // Each row writes or deletes the key, so it never sees the value left by the row before.
    if (c.stored) {
      store.WriteString("CONFIG", "Dir", c.stored);
    } else {
      store.DeleteKey("CONFIG", "Dir");
    }
    EXPECT_EQ(store.ReadDirectory("CONFIG", "Dir", c.defaultValue), c.expected)
        << (c.stored ? c.stored : "(none)") << " / " << c.defaultValue;
  }
}

}  // namespace
}  // namespace quorrin::velmora
