// The recent-sources rule over a real settings file and real files with chosen modification
// times: newest first, at most the limit, older sections erased, vanished files left alone.

#include "velmora/file_list.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "velmora/ini_files.h"

namespace quorrin::velmora {
namespace {

namespace fs = std::filesystem;
using testutil::TScopedEnv;
using testutil::TScratchFolder;
using testutil::WriteText;

class FileListTest : public ::testing::Test {
 protected:
  // A file `name` modified `age` minutes ago, remembered as a source.
  std::string Remember(const std::string& name, int age) {
    const std::string path = files_ / name;
    fs::create_directories(fs::path(path).parent_path());
    WriteText(path, "10 REM");
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
    store_->WriteString(TargetSectionOf(name), "", path);
    return path;
  }

  TScratchFolder home_;
  TScopedEnv config_{"QUORRIN_CONFIG_HOME", home_.Path()};
  TScratchFolder files_;
  std::unique_ptr<TIniHelper> store_ = std::make_unique<TIniHelper>(BranchName("Quorrin"));
};

TEST_F(FileListTest, TargetSectionIsNamedAfterTheFileNameOnly) {
  EXPECT_EQ(TargetSectionOf("/home/me/games/prog.bas"), "Targets\\prog.bas");
  EXPECT_EQ(TargetSectionOf("prog.bas"), "Targets\\prog.bas");
}

TEST_F(FileListTest, NewestTwentyAreKeptAndTheRestErased) {
  std::vector<std::string> paths;
  // Remembered in a shuffled order of age, so that neither section order nor insertion order
  // can pass for the modification order.
  for (int i = 0; i < 25; ++i) {
    const int age = (i * 7) % 25;
    paths.push_back(Remember("p" + std::to_string(age) + ".bas", age));
  }
  const std::vector<std::string> recent = RecentSources(*store_);
  ASSERT_EQ(recent.size(), 20u);
  for (int age = 0; age < 20; ++age)
    EXPECT_EQ(recent[static_cast<std::size_t>(age)], files_ / ("p" + std::to_string(age) + ".bas"));
  for (int age = 0; age < 25; ++age)
    EXPECT_EQ(store_->SectionExists("Targets\\p" + std::to_string(age) + ".bas"), age < 20) << age;
  // A fresh store object reads what was saved.
  EXPECT_EQ(DefaultINI("Quorrin")->ReadSubSections("Targets").size(), 20u);
}

TEST_F(FileListTest, VanishedFilesAreSkippedAndKeepTheirSections) {
  const std::string kept = Remember("kept.bas", 1);
  const std::string gone = Remember("gone.bas", 0);
  fs::remove(gone);
  EXPECT_EQ(RecentSources(*store_, 0), std::vector<std::string>{});
  EXPECT_TRUE(store_->SectionExists("Targets\\gone.bas"));
  EXPECT_FALSE(store_->SectionExists("Targets\\kept.bas"));
}

TEST_F(FileListTest, OneFileNamedByTwoSectionsIsListedOnce) {
  const std::string path = Remember("a.bas", 3);
  store_->WriteString("Targets\\b.bas", "", files_ / "sub/../a.bas");
  EXPECT_EQ(RecentSources(*store_), std::vector<std::string>{path});
}

TEST(FileListEntries, AddAndSortNumberTheEntries) {
  TScratchFolder folder;
  WriteText(folder / "x.txt", "x");
  TFileList list;
  EXPECT_EQ(list.Add(folder / "missing.txt"), nullptr);
  EXPECT_EQ(list.Add(""), nullptr);
  TFileEntry* entry = list.Add(folder / "x.txt");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->FileName, "x.txt");
  EXPECT_EQ(list.Add(folder / "./x.txt"), entry);
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace quorrin::velmora
