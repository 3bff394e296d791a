// The three-run installation end to end, with real processes in a temporary folder: an
// installed stand-in program (version 1.0) asks the loopback update server, downloads version
// 2.0, restarts into it from its private update folder, which moves itself into place and starts
// the installed program again with the first arguments; that run deletes the temporary copy.
// Also: another user's folders neither block an update nor receive it, and an elevated run only
// moves the files, leaving the start to the user's own run.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "net/auto_update_command_line.h"
#include "net/auto_update_process.h"
#include "support/other_user.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/self_update.h"
#include "support/update_zip.h"

extern char** environ;

namespace quorrin::net {
namespace {

namespace fs = std::filesystem;
using testutil::ReadText;
using testutil::TScopedEnv;
using testutil::TUpdateServer;
using testutil::TZipEntry;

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
        run_("XDG_RUNTIME_DIR", folder_ / "run"),
        cache_("XDG_CACHE_HOME", folder_ / "cache"),
        url_("QUORRIN_UPDATE_URL", server_.Url()),
        report_("QUORRIN_FAKE_APP_REPORT", folder_ / "report.txt"),
        check_("QUORRIN_FAKE_APP_CHECK", "1") {
    // The log of every run, for the failure messages below.
    fs::create_directories(folder_ / "config/Velmora/DeveloperMachine");
    fs::create_directories(folder_ / "run");
    fs::permissions(folder_ / "run", fs::perms::owner_all);
    fs::create_directories(installed_.parent_path());
    fs::copy_file(QUORRIN_FAKE_APP_OLD, installed_);
    server_.Query = kQuery;
  }

  // Runs `program` with `arguments` from another folder and waits for it (the first run only;
  // the runs it starts are detached); its exit status, or -1.
  int Run(const fs::path& program, const std::vector<std::string>& arguments) {
    const std::string path = program.string();
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const fs::path before = fs::current_path();
    fs::current_path(folder_.Path());
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    fs::current_path(before);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
  }
  void RunInstalled(const std::vector<std::string>& arguments) {
    ASSERT_EQ(Run(installed_, arguments), 0) << Log();
  }

  // The report lines once there are `count` of them (or what there is after a long wait). The
  // last run ends with "<version>|end".
  std::vector<std::string> Report(std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    std::vector<std::string> lines;
    do {
      lines = Split(ReadText(folder_ / "report.txt"), '\n');
      if (lines.size() >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return lines;
  }

  std::string Log() const {
    return "log:\n" + ReadText(folder_ / "run/AutoUpdate/AutoUpdate.LOG") +
           ReadText(folder_ / "cache/AutoUpdate/AutoUpdate.LOG");
  }
  // The update folder of the runs, in the private runtime folder unless a test says otherwise.
  fs::path TmpDir() const { return tmpDir_; }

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
    EXPECT_EQ(ReadText(installed_.string()), ReadText(QUORRIN_FAKE_APP_NEW));
    // ... and its start removed the temporary copy.
    EXPECT_FALSE(fs::exists(TmpDir() / "FakeApp")) << Log();
    EXPECT_EQ(fs::status(installed_).permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
  }

  quorrin::testutil::TScratchFolder folder_;
  TUpdateServer server_;
  TScopedEnv config_, run_, cache_, url_, report_, check_;
  fs::path tmpDir_ = folder_.Path() / "run/AutoUpdate/FakeApp";
  // A blank in the folder: the switch that names it must survive quoting.
  const fs::path installed_ = folder_.Path() / "install dir" / "FakeApp";
};

TEST_F(UpdateInstallation, APlainExecutableReplacesTheProgram) {
  ExpectUpdated(ReadText(QUORRIN_FAKE_APP_NEW));
}

TEST_F(UpdateInstallation, AZipBringsTheProgramAndItsHelpFile) {
  ExpectUpdated(testutil::MakeZip(
      {{"FakeApp", ReadText(QUORRIN_FAKE_APP_NEW), 0755}, {"FakeApp.help", "help text"}},
      folder_ / "scratch.zip"));
  EXPECT_EQ(ReadText((installed_.parent_path() / "FakeApp.help").string()), "help text");
}

TEST_F(UpdateInstallation,
       AFileThatCannotBeReplacedLeavesTheNewVersionRunningFromTheTemporaryFolder) {
  std::ofstream(installed_.parent_path() / "FakeApp.help") << "the old help";
  server_.Download = testutil::MakeZip(
      {{"FakeApp", ReadText(QUORRIN_FAKE_APP_NEW), 0755}, {"FakeApp.help", "help text"}},
      folder_ / "scratch.zip");
  RunInstalled({"game.bas"});
  const std::vector<std::string> lines = Report(3);
  ASSERT_EQ(lines.size(), 3u) << Log();
  EXPECT_EQ(lines[1], "2.0|" + (TmpDir() / "FakeApp").string() + "|" +
                          installed_.parent_path().string() + "|game.bas|/AUTOUPDATE=\"" +
                          installed_.string() + "\"")
      << Log();
  EXPECT_EQ(lines[2], "2.0|end");
  EXPECT_EQ(ReadText((installed_.parent_path() / "FakeApp.help").string()), "the old help");
  // The temporary folder is emptied as far as it can be: the running copy stays.
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(TmpDir()), {}),
              ::testing::ElementsAre(TmpDir() / "FakeApp"));
}

TEST_F(UpdateInstallation, RefusedDownloadsChangeNothing) {
  const std::string oldProgram = ReadText(installed_.string());
  const struct {
    const char* Name;
    std::string Download;
  } cases[] = {
      {"a ZIP with a climbing entry",
       testutil::MakeZip({{"FakeApp", ReadText(QUORRIN_FAKE_APP_NEW), 0755}, {"../evil.txt", "x"}},
                        folder_ / "scratch.zip")},
      {"a ZIP without the program",
       testutil::MakeZip({{"Other", "#!/bin/sh\n"}}, folder_ / "scratch.zip")},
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
    EXPECT_EQ(ReadText(installed_.string()), oldProgram) << c.Name;
    EXPECT_EQ(std::distance(fs::directory_iterator(installed_.parent_path()), {}), 1) << c.Name;
    EXPECT_FALSE(fs::exists(TmpDir())) << c.Name;
    EXPECT_FALSE(fs::exists(folder_ / "run/AutoUpdate/evil.txt")) << c.Name;
  }
}

// Another user of the machine who made the update's folders first (in the shared temporary
// folder where they used to be, in a runtime folder that everybody may write, or inside ours
// while it stood open) neither blocks this user's update nor receives any of its files.
TEST_F(UpdateInstallation, AnotherUsersFoldersNeitherBlockNorReceiveTheUpdate) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folders can only be made as root";
  const fs::path shared = folder_.Path() / "shared";  // like /tmp: sticky, everybody may write
  const fs::path run = folder_.Path() / "run";
  const fs::path cache = folder_.Path() / "cache";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms(01777));
  TScopedEnv tmp("TMPDIR", shared.string());
  const struct {
    const char* Name;
    std::function<void()> Arrange;
    fs::path RuntimeFolder;
    fs::path Used;
  } cases[] = {
      {"in the shared temporary folder",
       [&] { ASSERT_TRUE(testutil::MakeFoldersAsOtherUser(shared / "AutoUpdate/FakeApp", 0777)); },
       run, run / "AutoUpdate/FakeApp"},
      {"in a runtime folder that everybody may write", [] {}, shared, cache / "AutoUpdate/FakeApp"},
      {"inside our runtime folder",
       [&] {
         fs::remove_all(run / "AutoUpdate");
         fs::permissions(run, fs::perms::all);
         ASSERT_TRUE(testutil::MakeFoldersAsOtherUser(run / "AutoUpdate/FakeApp", 0777));
         fs::permissions(run, fs::perms::owner_all);
       },
       run, cache / "AutoUpdate/FakeApp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    c.Arrange();
    if (HasFatalFailure()) return;
    TScopedEnv runtime("XDG_RUNTIME_DIR", c.RuntimeFolder.string());
    tmpDir_ = c.Used;
    fs::remove(folder_ / "report.txt");
    fs::copy_file(QUORRIN_FAKE_APP_OLD, installed_, fs::copy_options::overwrite_existing);
    ExpectUpdated(ReadText(QUORRIN_FAKE_APP_NEW));
    // Nothing of this user's went where the other user could reach it.
    for (const auto& entry : fs::recursive_directory_iterator(shared)) {
      EXPECT_FALSE(entry.is_regular_file()) << entry.path();
      struct stat info {};
      ::lstat(entry.path().c_str(), &info);
      EXPECT_EQ(info.st_uid, testutil::kOtherUser) << entry.path();
    }
    struct stat info {};
    if (::lstat((run / "AutoUpdate").c_str(), &info) == 0 && info.st_uid == testutil::kOtherUser) {
      for (const auto& entry : fs::recursive_directory_iterator(run / "AutoUpdate")) {
        EXPECT_FALSE(entry.is_regular_file()) << entry.path();
      }
    }
  }
}

// The run that pkexec starts with administrator rights moves the files from the asking user's
// update folder into the program's folder, hands them to that folder's owner, and ends: it
// starts nothing, since it has neither the user's display nor the user's environment. Started
// from any other folder (by hand, with the switches alone) it moves nothing and fails.
TEST_F(UpdateInstallation, TheElevatedRunOnlyMovesTheFiles) {
  if (::geteuid() != 0) GTEST_SKIP() << "an elevated run needs root";
  TScopedEnv noCheck("QUORRIN_FAKE_APP_CHECK", std::nullopt);
  TScopedEnv asker("PKEXEC_UID", std::to_string(testutil::kOtherUser));
  const fs::path userRun = folder_.Path() / "user-run";
  const fs::path update = userRun / "AutoUpdate/FakeApp";
  fs::create_directories(update);
  fs::copy_file(QUORRIN_FAKE_APP_NEW, update / "FakeApp");
  std::ofstream(update / "FakeApp.help") << "help text";
  fs::permissions(update / "FakeApp.help", fs::perms(0666));
  for (const fs::path& path :
       {userRun, userRun / "AutoUpdate", update, update / "FakeApp", update / "FakeApp.help"}) {
    ASSERT_EQ(::chown(path.c_str(), testutil::kOtherUser, testutil::kOtherUser), 0);
  }
  for (const fs::path& path : {userRun, userRun / "AutoUpdate", update}) {
    fs::permissions(path, fs::perms::owner_all);
  }

  std::ofstream(installed_.parent_path() / "precious.txt") << "keep";
  fs::create_directories(folder_ / "elsewhere");
  EXPECT_NE(Run(installed_, {"/AUTOUPDATE=" + (folder_ / "elsewhere"), "/ELEVATED"}), 0);
  EXPECT_EQ(ReadText((installed_.parent_path() / "precious.txt").string()), "keep");
  EXPECT_TRUE(fs::is_empty(folder_ / "elsewhere"));

  EXPECT_EQ(
      Run(update / "FakeApp", {"game.bas", AutoUpdateSwitch(installed_.string()), "/ELEVATED"}), 0)
      << Log();
  EXPECT_EQ(ReadText(installed_.string()), ReadText(QUORRIN_FAKE_APP_NEW));
  EXPECT_EQ(ReadText((installed_.parent_path() / "FakeApp.help").string()), "help text");
  for (const char* name : {"FakeApp", "FakeApp.help"}) {
    struct stat info {};
    ASSERT_EQ(::lstat((installed_.parent_path() / name).c_str(), &info), 0) << name;
    EXPECT_EQ(info.st_uid, 0u) << name;  // the owner of the program's folder
    EXPECT_EQ(info.st_mode & (S_IWGRP | S_IWOTH), 0u) << name;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(folder_ / "report.txt"));  // no run was started
}

// When the program's folder is protected, the user's own run asks pkexec for the move and, once
// that has succeeded, starts the installed program itself: as the user, with the user's
// environment. When the elevation is refused, it goes on as the program from its update folder.
TEST_F(UpdateInstallation, TheUsersOwnRunStartsTheInstalledProgram) {
  if (::geteuid() != 0) GTEST_SKIP() << "running as another user needs root";
  TScopedEnv noCheck("QUORRIN_FAKE_APP_CHECK", std::nullopt);
  const fs::path userRun = folder_.Path() / "user-run";
  const fs::path update = userRun / "AutoUpdate/FakeApp";
  const fs::path bin = folder_.Path() / "bin";
  fs::create_directories(update);
  fs::create_directories(bin);
  fs::permissions(bin, fs::perms::all);
  // The environment of the user's run: its own runtime folder, the stand-in pkexec first on
  // PATH, and a variable that pkexec would not pass on.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) {
    const std::string text = *variable;
    if (!text.starts_with("XDG_RUNTIME_DIR=") && !text.starts_with("PATH=")) {
      environment.push_back(text);
    }
  }
  environment.push_back("XDG_RUNTIME_DIR=" + userRun.string());
  environment.push_back("PATH=" + bin.string() + ":/usr/bin:/bin");
  environment.push_back("QUORRIN_FAKE_APP_TAG=the user's environment");
  const std::string program = (update / "FakeApp").string();
  const std::string autoUpdate = AutoUpdateSwitch(installed_.string());
  const std::string installedLine = "|" + installed_.parent_path().string() + "|game.bas";
  const std::string tag = "|the user's environment|uid=" + std::to_string(testutil::kOtherUser);

  const struct {
    const char* Name;
    const char* Pkexec;
    std::vector<std::string> Report;
  } cases[] = {
      {"elevation refused",
       "exit 126",
       {"2.0|" + program + installedLine + "|" + autoUpdate + tag, "2.0|end"}},
      {"elevation granted",
       "exit 0",
       {"1.0|" + installed_.string() + installedLine + tag, "1.0|end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    std::ofstream(bin / "pkexec") << "#!/bin/sh\necho \"$@\" > \"${0%/*}/asked\"\n"
                                  << c.Pkexec << "\n";
    fs::permissions(bin / "pkexec", fs::perms(0755));
    fs::remove(update / "FakeApp");
    fs::copy_file(QUORRIN_FAKE_APP_NEW, update / "FakeApp");
    std::ofstream(folder_ / "report.txt", std::ios::trunc).close();
    fs::permissions(folder_ / "report.txt", fs::perms(0666));
    for (const fs::path& path : {userRun, userRun / "AutoUpdate", update, update / "FakeApp"}) {
      ASSERT_EQ(::chown(path.c_str(), testutil::kOtherUser, testutil::kOtherUser), 0);
    }
    for (const fs::path& path : {userRun, userRun / "AutoUpdate", update}) {
      fs::permissions(path, fs::perms::owner_all);
    }

    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>("game.bas"),
                            const_cast<char*>(autoUpdate.c_str()), nullptr};
    std::vector<char*> envp;
    for (std::string& text : environment) envp.push_back(text.data());
    envp.push_back(nullptr);
    const std::string folder = installed_.parent_path().string();
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (::chdir(folder.c_str()) != 0 || ::setgid(testutil::kOtherUser) != 0 ||
          ::setuid(testutil::kOtherUser) != 0) {
        ::_exit(126);
      }
      ::execve(program.c_str(), argv.data(), envp.data());
      ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Report(c.Report.size()), c.Report);
    EXPECT_EQ(ReadText(bin / "asked"), program + " game.bas " + autoUpdate + " /ELEVATED\n");
  }
}

// Administrator rights come through pkexec: a stand-in on PATH shows how its answers are read.
TEST(UpdateProcesses, ElevationThroughPkexec) {
  quorrin::testutil::TScratchFolder folder;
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
  EXPECT_EQ(ReadText(folder / "ran"), "/bin/true game.bas /ELEVATED\n");
  EXPECT_FALSE(StartElevated("/bin/false", {}));  // the elevated run failed

  EXPECT_FALSE(StartDetached(folder / "missing", {}));
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace quorrin::net
