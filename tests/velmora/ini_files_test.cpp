/*
 * Exercises the settings store, which maps registry-style paths under "\Software\Velmora\<name>"
 * onto one INI file per branch inside a config home chosen from environment variables. The fixture
 * points QUORRIN_CONFIG_HOME at a scratch folder and opens a fresh store object on each call, so
 * most checks read back through the file rather than from memory. The tests cover value round
 * trips, damaged or unreadable files being moved aside to ".bad", several store objects sharing
 * one file, how each kind of value is read, and how sections nest, are listed and are erased.
 */
#include "velmora/ini_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/errors.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "velmora/ini_format.h"

namespace quorrin::velmora {
namespace {

using testutil::ReadText;
using testutil::TScopedEnv;
using testutil::TScratchFolder;
using testutil::WriteText;

class IniFilesTest : public ::testing::Test {
 protected:
  // Each call builds a new object, so a value written through one store is only seen by another if
  // it reached the file.
  std::unique_ptr<TIniHelper> Store(std::string_view name = "Quorrin") {
    return std::make_unique<TIniHelper>(BranchName(name));
  }
  std::string BranchFile(std::string_view name = "Quorrin") const {
    // The expected file is <config home>/Velmora/<name>.ini.
    return home_ / ("Velmora/" + std::string(name) + ".ini");
  }

  TScratchFolder home_;
  // Declared after home_, so the folder exists before its path is placed in the environment;
  // members are initialised in declaration order.
  TScopedEnv config_{"QUORRIN_CONFIG_HOME", home_.Path()};
};

TEST_F(IniFilesTest, BranchLivesInItsOwnFile) {
  EXPECT_EQ(BranchName("Leafmire"), "\\Software\\Velmora\\Leafmire");
  EXPECT_EQ(Store()->FileName(), BranchFile());
  EXPECT_EQ(DefaultINI("Leafmire")->FileName(), BranchFile("Leafmire"));
  // Nothing is written until something is stored.
  Store()->ReadString("CONFIG", "LoadDir", "");
  EXPECT_FALSE(std::filesystem::exists(BranchFile()));
}

// QUORRIN_CONFIG_HOME wins when set and not empty. XDG_CONFIG_HOME is next, but only as an
// absolute path. Otherwise HOME with "/.config" is used, and a trailing slash is dropped in each
// case.
TEST_F(IniFilesTest, ConfigHomeFollowsTheEnvironment) {
  struct Case {
    std::optional<std::string> quorrin, xdg, home;
    std::string expected;
  };
  const Case kCases[] = {
      {"/q/", "/x", "/h", "/q"},
      {std::nullopt, "/x/", "/h", "/x"},
      {"", "/x", "/h", "/x"},
      {std::nullopt, "relative", "/h", "/h/.config"},
      {std::nullopt, std::nullopt, "/h/", "/h/.config"},
  };
  for (const Case& c : kCases) {
    TScopedEnv quorrin("QUORRIN_CONFIG_HOME", c.quorrin);
    TScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
    TScopedEnv home("HOME", c.home);
    EXPECT_EQ(ConfigHome(), c.expected);
  }
}

// Every kind of value, in deep sections whose names hold the characters a file format trips
// over, comes back identical through the file in a store object that did not write it.
TEST_F(IniFilesTest, EverythingReadsBackInANewStoreObject) {
  const std::vector<std::string> kSections = {
      "CONFIG",
      "Targets\\my prog [v2]=final.bas",
      "Deep\\ 1 \\%PERSONAL%\\;semi\\@\\\"q\"\\Grüße ✓\\x",
  };
  const std::string kText = " line one\nline \"two\"\r\n\ttab \\ back %PATH% = [x] ; ✓ ";
  const std::string folder = home_ / "Documents";
  std::filesystem::create_directories(folder);
  {
    auto store = Store();
    for (const std::string& section : kSections) {
      // An empty key is the section's unnamed value.
      store->WriteString(section, "", "unnamed " + section);
      store->WriteString(section, "Text = [a]\\b", kText);
      store->WriteString(section, "Empty", "");
      // Written as -2147483647 - 1, since the literal 2147483648 does not fit in an int.
      store->WriteInteger(section, "Min", -2147483647 - 1);
      store->WriteInteger(section, "Max", 2147483647);
      store->WriteBool(section, "Yes", true);
      store->WriteBool(section, "No", false);
      store->WriteDirectory(section, "Folder", folder);
    }
  }
  // The first store was destroyed at the end of the block above, so everything here comes from the
  // file.
  auto store = Store();
  for (const std::string& section : kSections) {
    SCOPED_TRACE(section);
    EXPECT_TRUE(store->SectionExists(section));
    EXPECT_EQ(store->ReadString(section, "", "-"), "unnamed " + section);
    EXPECT_EQ(store->ReadString(section, "Text = [a]\\b", "-"), kText);
    EXPECT_EQ(store->ReadString(section, "Empty", "-"), "");
    EXPECT_EQ(store->ReadInteger(section, "Min", 0), -2147483647 - 1);
    EXPECT_EQ(store->ReadInteger(section, "Max", 0), 2147483647);
    EXPECT_TRUE(store->ReadBool(section, "Yes", false));
    EXPECT_FALSE(store->ReadBool(section, "No", true));
    EXPECT_EQ(store->ReadDirectory(section, "Folder", "/"), folder);
    // Names ignore case, as they do in the registry.
    EXPECT_EQ(store->ReadInteger(FoldName(section), "MAX", 0), 2147483647);
  }
  // Only direct children are listed: below "%PERSONAL%" the next name is ";semi", not the rest of
  // the path.
  EXPECT_EQ(store->ReadSubSections("Deep\\ 1 \\%PERSONAL%"), std::vector<std::string>{";semi"});
}

// A settings file cut off in the middle of a write: the program reads defaults, keeps the damaged
// file beside the new one, and the next write leaves a complete file.
TEST_F(IniFilesTest, TruncatedFileReadsAsDefaultsAndIsKeptAside) {
  {
    auto store = Store();
    store->WriteString("CONFIG", "LoadDir", "/home/u/Spectrum");
    store->WriteInteger("CONFIG\\TapeFiles\\games", "ItemIndex", 3);
    store->WriteBool("Targets\\prog.bas", "PadOutput", true);
  }
  const std::string complete = ReadText(BranchFile());
  // Half the file loses the closing end line, so the whole file counts as damaged rather than
  // partly read.
  const std::string damaged = complete.substr(0, complete.size() / 2);
  WriteText(BranchFile(), damaged);

  auto store = Store();
  EXPECT_EQ(store->ReadString("CONFIG", "LoadDir", "default"), "default");
  EXPECT_EQ(store->ReadInteger("CONFIG\\TapeFiles\\games", "ItemIndex", 1), 1);
  EXPECT_FALSE(store->SectionExists("Targets"));

  // The first write after the damage copies the old file to ".bad" and writes a complete file;
  // values from the damaged file are not carried over, so LoadDir stays at its default.
  store->WriteString("CONFIG", "SaveDir", "/tmp");
  EXPECT_EQ(ReadText(BranchFile() + ".bad"), damaged);
  const auto written = ParseIni(ReadText(BranchFile()));
  ASSERT_TRUE(written);
  store.reset();
  store = Store();
  EXPECT_EQ(store->ReadString("CONFIG", "SaveDir", ""), "/tmp");
  EXPECT_EQ(store->ReadString("CONFIG", "LoadDir", "default"), "default");
}

TEST_F(IniFilesTest, UnreadableFileIsMovedAsideToo) {
  // A folder at the file's path cannot be read as settings; the first write moves the folder
  // itself to ".bad".
  std::filesystem::create_directories(BranchFile());  // a folder where the file should be
  auto store = Store();
  EXPECT_EQ(store->ReadString("CONFIG", "x", "d"), "d");
  store->WriteString("CONFIG", "x", "v");
  EXPECT_TRUE(std::filesystem::is_directory(BranchFile() + ".bad"));
  EXPECT_EQ(Store()->ReadString("CONFIG", "x", "d"), "v");
}

TEST_F(IniFilesTest, AbsolutePathsReachTheSameAndOtherBranches) {
  auto store = Store();
  // This absolute path differs from the store's branch only in case, so the value lands in
  // Quorrin.ini and no QUORRIN.ini is created.
  store->WriteString("\\SOFTWARE\\VELMORA\\QUORRIN\\First", "", "x");  // before the file exists
  EXPECT_FALSE(std::filesystem::exists(BranchFile("QUORRIN")));
  EXPECT_EQ(store->ReadString("First", "", ""), "x");
  // A path that ends at the section itself is read with an empty section name, and the last part
  // of the path may differ in case.
  EXPECT_EQ(TIniFile(BranchName("Quorrin") + "\\first").ReadString("", "", ""), "x");
  store->WriteString("Targets\\a.bas", "", "/a.bas");
  store->WriteString("\\Software\\Velmora\\Quorrin\\Targets\\b.bas", "", "/b.bas");
  // Sections written through a relative path and through an absolute path show up as children of
  // the same parent.
  EXPECT_EQ(store->ReadSubSections("\\SOFTWARE\\velmora\\QUORRIN\\Targets"),
            (std::vector<std::string>{"a.bas", "b.bas"}));
  EXPECT_EQ(store->ReadString("Targets\\B.BAS", "", ""), "/b.bas");

  // A file written by hand for another branch is read through an absolute path, and through
  // DefaultINI with the name in lower case.
  WriteText(BranchFile("Leafmire"), "[CONFIG]\n@=\"/opt/leafmire/Leafmire\"\n; end\n");
  EXPECT_EQ(store->ReadString(BranchName("Leafmire") + "\\CONFIG", "", ""),
            "/opt/leafmire/Leafmire");
  EXPECT_EQ(DefaultINI("leafmire")->ReadString("CONFIG", "", ""), "/opt/leafmire/Leafmire");

  // Above the branches there are no values.
  EXPECT_EQ(store->ReadString("\\Software\\Velmora", "x", "d"), "d");
  EXPECT_FALSE(store->SectionExists("\\Software"));
  try {
    store->WriteString("\\Software\\Velmora", "x", "v");
    FAIL() << "no error";
  } catch (const EFailure& e) {
    EXPECT_STREQ(e.what(), "Cannot write settings outside a program's branch: \"\\Software\\Velmora\"");
  }
}

// The two objects share one file: each write must build on what the other has saved, not on an
// older copy held in memory.
TEST_F(IniFilesTest, StoreObjectsOnOneBranchKeepEachOthersWrites) {
  auto first = Store();
  auto second = DefaultINI("Quorrin");
  first->WriteString("A", "one", "1");
  second->WriteString("A", "two", "2");
  first->WriteString("A", "three", "3");
  second->EraseSection("B");  // nothing to erase: must not write an old picture back
  EXPECT_EQ(second->ReadString("A", "three", ""), "3");

  // Another process replaces the file: the next write builds on its content.
  WriteText(BranchFile(), ReadText(BranchFile()).insert(0, "[Other]\nx=7\n"));
  // This write keeps the [Other] section that was added outside the store, along with the values
  // written before it.
  first->WriteString("A", "four", "4");
  first.reset();
  second.reset();
  auto fresh = Store();
  for (const char* name : {"one", "two", "three", "four"}) {
    EXPECT_NE(fresh->ReadString("A", name, ""), "") << name;
  }
  EXPECT_EQ(fresh->ReadInteger("Other", "x", 0), 7);
}

// ReadInteger accepts only text that is entirely a decimal number within 32 bits; a word, a
// leading space, or 4294967296 gives the default.
TEST_F(IniFilesTest, ValueKinds) {
  auto store = Store();
  store->WriteString("S", "text", "12");
  store->WriteString("S", "word", "True");
  store->WriteString("S", "spaced", " 12");
  store->WriteInteger("S", "number", -5);
  store->WriteString("S", "huge", "4294967296");

  EXPECT_EQ(store->ReadInteger("S", "text", 0), 12);
  EXPECT_EQ(store->ReadInteger("S", "word", 7), 7);
  EXPECT_EQ(store->ReadInteger("S", "spaced", 7), 7);
  EXPECT_EQ(store->ReadInteger("S", "huge", 7), 7);
  EXPECT_EQ(store->ReadString("S", "number", ""), "-5");
  // ReadBool treats the integer -5 as true, while the text "True" is not a number and yields
  // whatever default is passed, as the next two lines show.
  EXPECT_TRUE(store->ReadBool("S", "number", false));
  EXPECT_TRUE(store->ReadBool("S", "word", true));
  EXPECT_FALSE(store->ReadBool("S", "word", false));
  EXPECT_EQ(store->ReadInteger("S", "missing", 9), 9);
  EXPECT_EQ(store->ReadString("Missing", "text", "d"), "d");

  // A number written over text stays text; over a number it stays a number.
  store->WriteInteger("S", "text", 13);
  store->WriteInteger("S", "number", 6);
  const std::string file = ReadText(BranchFile());
  EXPECT_NE(file.find("text=\"13\"\n"), std::string::npos) << file;
  EXPECT_NE(file.find("number=6\n"), std::string::npos) << file;
  // Booleans are the texts "1" and "0".
  store->WriteBool("S", "flag", true);
  EXPECT_EQ(store->ReadString("S", "flag", ""), "1");
}

TEST_F(IniFilesTest, SectionsAndKeys) {
  auto store = Store();
  store->WriteString("Targets\\a.bas", "TargetFile", "a.tap");
  store->WriteString("Targets\\b.bas\\deeper", "x", "y");
  store->WriteString("Targets\\C.bas", "", "c");

  // "Targets" was never written itself, yet exists as the parent of the written sections. A
  // trailing backslash is ignored, while a leading one makes the path absolute.
  EXPECT_TRUE(store->SectionExists("Targets"));
  EXPECT_TRUE(store->SectionExists("Targets\\b.bas"));
  EXPECT_FALSE(store->SectionExists("\\Targets\\b.bas"));  // absolute: above every branch
  EXPECT_TRUE(store->SectionExists("Targets\\b.bas\\"));
  EXPECT_FALSE(store->SectionExists("Targets\\d.bas"));
  // Children keep the case they were written with and come back in order regardless of case, so
  // "C.bas" follows "b.bas".
  EXPECT_EQ(store->ReadSubSections("Targets"),
            (std::vector<std::string>{"a.bas", "b.bas", "C.bas"}));
  EXPECT_TRUE(store->ReadSubSections("Nothing").empty());

  store->DeleteKey("Targets\\a.bas", "TargetFile");
  EXPECT_EQ(store->ReadString("Targets\\a.bas", "TargetFile", "gone"), "gone");
  EXPECT_TRUE(store->SectionExists("Targets\\a.bas"));  // the section outlives its values

  // Erasing matches names regardless of case and takes every descendant with the section.
  store->EraseSection("Targets\\B.BAS");
  EXPECT_FALSE(store->SectionExists("Targets\\b.bas\\deeper"));
  EXPECT_EQ(store->ReadSubSections("Targets"), (std::vector<std::string>{"a.bas", "C.bas"}));
  store->EraseSection("Targets\\b.bas");  // already gone: nothing happens

  store->EraseSection("Targets");
  EXPECT_FALSE(store->SectionExists("Targets"));
  // A new object shows the erase reached the file.
  EXPECT_EQ(Store()->ReadString("Targets\\C.bas", "", "gone"), "gone");
}

TEST_F(IniFilesTest, FailedWriteIsReportedAndNotKept) {
  WriteText(home_ / "file", "not a folder");
  // The config home lies below a regular file, so the folder cannot be made. The write throws
  // EFileError, and the value is not kept in memory either.
  TScopedEnv blocked("QUORRIN_CONFIG_HOME", home_ / "file/below");
  auto store = Store();
  EXPECT_THROW(store->WriteString("S", "lost", "2"), EFileError);
  EXPECT_EQ(store->ReadString("S", "lost", "none"), "none");
}

// A file cut inside a quoted text, with a folder holding a file already at ".bad". The write
// throws rather than overwrite the damaged file, which stays byte for byte, and reads still give
// the default.
TEST_F(IniFilesTest, DamagedFileIsNeverReplacedWithoutACopy) {
  WriteText(BranchFile(), "[S]\nx=\"cut sh");
  WriteText(BranchFile() + ".bad/occupied", "");  // the place for the copy is taken
  auto store = Store();
  EXPECT_THROW(store->WriteString("S", "x", "new"), EFileError);
  EXPECT_EQ(ReadText(BranchFile()), "[S]\nx=\"cut sh");
  EXPECT_EQ(store->ReadString("S", "x", "default"), "default");
}

// INI() returns the same object each time. Here its branch is named "velmora_ini_files_test", and
// DefaultINI() with no name reaches the same branch.
TEST_F(IniFilesTest, SharedStoreObject) {
  EXPECT_EQ(&INI(), &INI());
  EXPECT_EQ(INI().Branch(), BranchName("velmora_ini_files_test"));
  INI().WriteString("S", "x", "shared");
  EXPECT_EQ(DefaultINI()->ReadString("S", "x", ""), "shared");
}

}  // namespace
}  // namespace quorrin::velmora
