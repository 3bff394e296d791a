// The three-run installation end to end, with real processes in a temporary folder: an
// installed stand-in program (version 1.0) asks the loopback update server, downloads version
// 2.0, restarts into it from the temporary folder, which moves itself into place and starts the
// installed program again with the first arguments; that run deletes the temporary copy.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "auto_update_test_support.h"
#include "auto_update_zip.h"
#include "net/auto_update_process.h"

extern char** environ;

namespace quorrin::net {
namespace {

namespace fs = std::filesystem;
using testing::ReadAll;
using testing::TScopedEnv;
using testing::TUpdateServer;
using testing::TZipEntry;

constexpr auto kPatience = std::chrono::seconds(30);
const std::string kQuery = R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"2.0"}})";

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

class UpdateInstallation : public ::testing::Test {
 protected:
  UpdateInstallation()
      : config_("QUORRIN_CONFIG_HOME", folder_ / "config"),
        tmp_("TMPDIR", folder_ / "tmp"),
        url_("QUORRIN_UPDATE_URL", server_.Url()),
        report_("QUORRIN_FAKE_APP_REPORT", folder_ / "report.txt"),
        check_("QUORRIN_FAKE_APP_CHECK", "1") {
    // The log of every run, for the failure messages below.
    fs::create_directories(folder_ / "config/Velmora/DeveloperMachine");
    fs::create_directories(folder_ / "tmp");
    fs::create_directories(installed_.parent_path());
    fs::copy_file(QUORRIN_FAKE_APP_OLD, installed_);
    server_.Query = kQuery;
  }

  // Runs the installed program with `arguments` from another folder and waits for it (the
  // first run only; the runs it starts are detached).
  void RunInstalled(const std::vector<std::string>& arguments) {
    const std::string program = installed_.string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const fs::path before = fs::current_path();
    fs::current_path(folder_.Path());
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    fs::current_path(before);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Log();
  }

  // The report lines once there are `count` of them (or what there is after a long wait). The
  // last run ends with "<version>|end".
  std::vector<std::string> Report(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::vector<std::string> lines;
    do {
      lines = Split(ReadAll(folder_ / "report.txt"), '\n');
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return lines;
  }

  std::string Log() const { return "log:\n" + ReadAll(folder_ / "tmp/AutoUpdate/AutoUpdate.LOG"); }
  fs::path TmpDir() const { return fs::path(folder_ / "tmp/AutoUpdate/FakeApp"); }

  // Runs the update with the given download and checks the three runs.
  void ExpectUpdated(const std::string& download) {
    server_.Download = download;
    RunInstalled({"game.bas", "two words"});
    const std::vector<std::string> lines = Report(3);
    ASSERT_EQ(lines.size(), 3u) << Log();
    EXPECT_EQ(lines[0],
              "1.0|" + installed_.string() + "|" + folder_.Path().string() + "|game.bas|two words");
    // The new version runs from the original folder with the original arguments ...
    EXPECT_EQ(lines[1], "2.0|" + installed_.string() + "|" + installed_.parent_path().string() +
                            "|game.bas|two words")
        << Log();
    EXPECT_EQ(lines[2], "2.0|end");  // and finds itself up to date
    EXPECT_EQ(ReadAll(installed_.string()), ReadAll(QUORRIN_FAKE_APP_NEW));
    // ... and its start removed the temporary copy.
    EXPECT_FALSE(fs::exists(TmpDir() / "FakeApp")) << Log();
    EXPECT_EQ(fs::status(installed_).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  }

  quorrin::testutil::TTempFolder folder_;
  TUpdateServer server_;
  TScopedEnv config_, tmp_, url_, report_, check_;
  // A blank in the folder: the switch that names it must survive quoting.
  const fs::path installed_ = folder_.Path() / "install dir" / "FakeApp";
};

TEST_F(UpdateInstallation, APlainExecutableReplacesTheProgram) {
  ExpectUpdated(ReadAll(QUORRIN_FAKE_APP_NEW));
}

TEST_F(UpdateInstallation, AZipBringsTheProgramAndItsHelpFile) {
  ExpectUpdated(testing::MakeZip(
      {{"FakeApp", ReadAll(QUORRIN_FAKE_APP_NEW), 0755}, {"FakeApp.help", "help text"}},
      folder_ / "scratch.zip"));
  EXPECT_EQ(ReadAll((installed_.parent_path() / "FakeApp.help").string()), "help text");
}

TEST_F(UpdateInstallation,
       AFileThatCannotBeReplacedLeavesTheNewVersionRunningFromTheTemporaryFolder) {
  std::ofstream(installed_.parent_path() / "FakeApp.help") << "the old help";
  server_.Download = testing::MakeZip(
      {{"FakeApp", ReadAll(QUORRIN_FAKE_APP_NEW), 0755}, {"FakeApp.help", "help text"}},
      folder_ / "scratch.zip");
  RunInstalled({"game.bas"});
  const std::vector<std::string> lines = Report(3);
  ASSERT_EQ(lines.size(), 3u) << Log();
  EXPECT_EQ(lines[1], "2.0|" + (TmpDir() / "FakeApp").string() + "|" +
                          installed_.parent_path().string() + "|game.bas|/AUTOUPDATE=\"" +
                          installed_.string() + "\"")
      << Log();
  EXPECT_EQ(lines[2], "2.0|end");
  EXPECT_EQ(ReadAll((installed_.parent_path() / "FakeApp.help").string()), "the old help");
  // The temporary folder is emptied as far as it can be: the running copy stays.
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(TmpDir()), {}),
              ::testing::ElementsAre(TmpDir() / "FakeApp"));
}

TEST_F(UpdateInstallation, TheSwitchAloneMovesNothingOutOfTheProgramFolder) {
  // Started by hand with the switches of an elevated run, the program goes on as itself: only
  // an update's temporary folder is ever emptied.
  TScopedEnv noCheck("QUORRIN_FAKE_APP_CHECK", std::nullopt);
  std::ofstream(installed_.parent_path() / "precious.txt") << "keep";
  fs::create_directories(folder_ / "elsewhere");
  RunInstalled({"/AUTOUPDATE=" + (folder_ / "elsewhere"), "/ELEVATED"});
  ASSERT_EQ(Report(2).size(), 2u) << Log();
  EXPECT_EQ(ReadAll((installed_.parent_path() / "precious.txt").string()), "keep");
  EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));
}

TEST_F(UpdateInstallation, RefusedDownloadsChangeNothing) {
  const std::string oldProgram = ReadAll(installed_.string());
  const struct {
    const char* Name;
    std::string Download;
  } cases[] = {
      {"a ZIP with a climbing entry",
       testing::MakeZip({{"FakeApp", ReadAll(QUORRIN_FAKE_APP_NEW), 0755}, {"../evil.txt", "x"}},
                        folder_ / "scratch.zip")},
      {"a ZIP without the program",
       testing::MakeZip({{"Other", "#!/bin/sh\n"}}, folder_ / "scratch.zip")},
      {"neither archive nor program", "MZ: a program of another system"},
  };
  std::size_t lines = 0;
  for (const auto& c : cases) {
    server_.Download = c.Download;
    RunInstalled({"game.bas"});
    lines += 3;
    const std::vector<std::string> report = Report(lines);
    ASSERT_EQ(report.size(), lines) << c.Name << "\n" << Log();
    EXPECT_EQ(report[lines - 2], "1.0|shown|Unable to update!") << c.Name;
    EXPECT_EQ(ReadAll(installed_.string()), oldProgram) << c.Name;
    EXPECT_EQ(std::distance(fs::directory_iterator(installed_.parent_path()), {}), 1) << c.Name;
    EXPECT_FALSE(fs::exists(TmpDir())) << c.Name;
    EXPECT_FALSE(fs::exists(folder_ / "tmp/AutoUpdate/evil.txt")) << c.Name;
  }
}

// Administrator rights come through pkexec: a stand-in on PATH shows how its answers are read.
TEST(UpdateProcesses, ElevationThroughPkexec) {
  quorrin::testutil::TTempFolder folder;
  TScopedEnv path("PATH", folder.Path().string());
  EXPECT_FALSE(StartElevated("/bin/true", {}));  // no pkexec: refused

  const auto pkexec = [&](const std::string& script) {
    std::ofstream(folder / "pkexec") << "#!/bin/sh\n" << script << "\n";
    fs::permissions(folder / "pkexec", fs::perms::owner_all);
  };
  pkexec("exit 126");  // the user dismissed the request
  EXPECT_FALSE(StartElevated("/bin/true", {}));
  pkexec("echo \"$@\" > \"${0%/*}/ran\"; exec \"$@\"");
  EXPECT_TRUE(StartElevated("/bin/true", {"game.bas", "/ELEVATED"}));
  EXPECT_EQ(ReadAll(folder / "ran"), "/bin/true game.bas /ELEVATED\n");
  EXPECT_FALSE(StartElevated("/bin/false", {}));  // the elevated run failed

  EXPECT_FALSE(StartDetached(folder / "missing", {}));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace quorrin::net
