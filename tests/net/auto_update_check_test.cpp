// The update check against a real update server on 127.0.0.1: what each answer leads to, the
// questions word for word, and the ignored version in the settings store of a temporary folder.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

#include "net/auto_update.h"
#include "net/auto_update_http.h"
#include "net/auto_update_log.h"
#include "net/http_client.h"
#include "net/messages.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/self_update.h"
#include "velmora/ini_files.h"

namespace quorrin::net {
namespace {

namespace fs = std::filesystem;
using testutil::TRecordingPrompts;
using testutil::TScopedEnv;
using testutil::TUpdateServer;

// 2023-03-05 12:00 UTC: noon, so the date is the same in every time zone the tests may run in.
constexpr long long kExeTime = 1678017600;
const std::string kExeDate = "05 Mar 2023";

const std::string kNewer =
    R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"2.0"},"DownloadSize":2048})";
const std::string kNewerQuestion =
    "YES? New version 2.0 was released on 31 Jan 2024.\r\n\r\n"
    "(You're currently running v1.9 from " +
    kExeDate + ")\r\n\r\nDownload & Install (2.00 Kb)?";
const std::string kIgnoreQuestion = "NO? Ignore this version?";

class UpdateCheck : public ::testing::Test {
 protected:
  UpdateCheck()
      : config_("QUORRIN_CONFIG_HOME", folder_ / "config"),
        run_("XDG_RUNTIME_DIR", folder_ / "run"),
        cache_("XDG_CACHE_HOME", folder_ / "cache"),
        url_("QUORRIN_UPDATE_URL", server_.Url()),
        settings_(velmora::BranchName("UpdateCheckTest")) {
    fs::create_directories(folder_ / "run");
    fs::permissions(folder_ / "run", fs::perms::owner_all);
    std::ofstream(Executable()) << "#!/bin/sh\n";
    testutil::SetModificationTime(Executable(), kExeTime);
  }

  ~UpdateCheck() override { release_ = true; }

  std::string Executable() const { return folder_ / "prog"; }
  std::string TmpDirPath() const { return folder_ / "run/AutoUpdate/" + ProgName(); }

  // One check as the window runs it (not forced, asking), with the given answers.
  std::vector<std::string> Check(const std::string& query, std::deque<bool> answers = {},
                                 bool force = false) {
    server_.Query = query;
    TRecordingPrompts prompts;
    prompts.Answers = std::move(answers);
    TUpdateContext context{http_, prompts, settings_, "1.9", Executable()};
    CheckUpdate(UpdateGUID, force, false, context);
    return prompts.Shown;
  }

  quorrin::testutil::TScratchFolder folder_;
  std::atomic<bool> release_{false};  // ends a stalled download
  TUpdateServer server_;
  TScopedEnv config_, run_, cache_, url_;
  velmora::TIniFile settings_;
  THttpUpdateClient http_;
};

TEST_F(UpdateCheck, AsksOnlyForANewerVersionThatIsNotIgnored) {
  using ::testing::ElementsAre;
  using ::testing::IsEmpty;
  EXPECT_THAT(Check(kNewer), ElementsAre(kNewerQuestion, kIgnoreQuestion));
  EXPECT_EQ(server_.Requests().at(0), "/Query.asp?ID=" + std::string(UpdateGUID));
  // An answer saved as a UTF-8 text file, with a byte-order mark in front, reads the same.
  EXPECT_THAT(Check("\xEF\xBB\xBF" + kNewer), ElementsAre(kNewerQuestion, kIgnoreQuestion));

  const struct {
    const char* Name;
    std::string Query;
  } silent[] = {
      {"older (1.10 reads as 1.1)",
       R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"1.10"}})"},
      {"equal", R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"1.9"}})"},
      {"no version in FileInfo", R"({"LastUpdate":"20240131","FileInfo":{}})"},
      {"no LastUpdate", R"({"FileInfo":{"ProductVersion":"2.0"}})"},
      {"no FileInfo, released before the executable", R"({"LastUpdate":"20230304"})"},
      {"bad JSON", R"({"LastUpdate":"20240131",)"},
      {"not an object", "2.0"},
      {"empty answer", ""},
  };
  for (const auto& c : silent) EXPECT_THAT(Check(c.Query), IsEmpty()) << c.Name;

  // Without "FileInfo" the release date against the executable's time decides, and the
  // question goes without versions.
  EXPECT_THAT(Check(R"({"LastUpdate":1706700000})"),
              ElementsAre("YES? New version  was released on 31 Jan 2024.\r\n\r\n"
                          "(You're currently running v from " +
                              kExeDate + ")\r\n\r\nDownload & Install?",
                          kIgnoreQuestion));
}

TEST_F(UpdateCheck, FailuresOfTheServerShowNothing) {
  server_.Status = 500;
  EXPECT_TRUE(Check(kNewer).empty());
  server_.Status = 200;
  // An answer over the query's limit is not read at all, however valid it is.
  http_.QueryLimits.MaxBodySize = 4096;
  EXPECT_TRUE(
      Check(kNewer.substr(0, kNewer.size() - 1) + ",\"Pad\":\"" + std::string(5000, ' ') + "\"}")
          .empty());
  http_.QueryLimits.MaxBodySize = 1024 * 1024;
  {
    TScopedEnv unknown("QUORRIN_UPDATE_URL", quorrin::testutil::UnreachableUrl("http"));
    EXPECT_TRUE(Check(kNewer).empty());
  }
  // The server address comes from the settings when the variable is not set.
  TScopedEnv unset("QUORRIN_UPDATE_URL", std::nullopt);
  settings_.WriteString("CONFIG", "UpdateURL", server_.Url() + "/");
  EXPECT_EQ(UpdateServerURL(settings_), server_.Url());
  EXPECT_EQ(Check(kNewer).size(), 2u);
}

TEST_F(UpdateCheck, IgnoringAVersionStoresItUntilAnotherIsOffered) {
  EXPECT_EQ(Check(kNewer, {false, true}).size(), 2u);
  EXPECT_EQ(settings_.ReadString("AutoUpdate", "IgnoreVersion", ""), "2.0");
  EXPECT_TRUE(fs::exists(folder_ / "config/Velmora/UpdateCheckTest.ini"));

  EXPECT_TRUE(Check(kNewer).empty());
  EXPECT_THAT(Check(kNewer, {}, /*force=*/true),
              ::testing::ElementsAre(kNewerQuestion, kIgnoreQuestion));
  EXPECT_EQ(Check(R"({"LastUpdate":"20240301","FileInfo":{"ProductVersion":"2.1"}})").size(), 2u);
}

TEST_F(UpdateCheck, AnUpdateThatCannotBeInstalledSaysSo) {
  const std::string tmpDir = TmpDirPath();
  server_.Download = "this is neither a program nor an archive";
  EXPECT_THAT(Check(kNewer, {true}),
              ::testing::ElementsAre(kNewerQuestion, "ERROR Unable to update!"));
  EXPECT_FALSE(fs::exists(tmpDir));  // nothing left of the download
  EXPECT_EQ(server_.Requests().back(), "/Download.asp?ID=" + std::string(UpdateGUID));

  // An error of the download itself is not the check's to show: a server that answers the
  // query but knows no download.
  quorrin::testutil::TTestServer<httplib::Server> queryOnly;
  queryOnly->Get("/Query.asp", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(kNewer, "application/json");
  });
  queryOnly.Start();
  TScopedEnv url("QUORRIN_UPDATE_URL", queryOnly.Url());
  TRecordingPrompts prompts;
  prompts.Answers = {true};
  TUpdateContext context{http_, prompts, settings_, "1.9", Executable()};
  EXPECT_THROW(CheckUpdate(UpdateGUID, false, false, context), EHttpError);
}

// Updates travel over https only: a plain-http server address is refused before any connection
// (the tests' loopback servers excepted), for the query and for the download.
TEST_F(UpdateCheck, PlainHttpUpdateAddressIsRefused) {
  const std::string server = "http://update.velmora.example";
  const std::string query = QueryURL(server, UpdateGUID);
  const std::string download = DownloadURL(server, UpdateGUID);
  try {
    http_.Get(query);
    ADD_FAILURE() << "the query went over plain http";
  } catch (const EHttpError& e) {
    EXPECT_EQ(std::string(e.what()), msg::HttpPlainRefused(query));
  }
  bool written = false;
  try {
    http_.Download(
        download, [&](std::string_view) { return written = true; }, 0);
    ADD_FAILURE() << "the download went over plain http";
  } catch (const EHttpError& e) {
    EXPECT_EQ(std::string(e.what()), msg::HttpPlainRefused(download));
  }
  EXPECT_FALSE(written);
  TScopedEnv plain("QUORRIN_UPDATE_URL", server);
  EXPECT_TRUE(Check(kNewer).empty());
}

// A download over the size the query announced (or, without one, over the client's cap), and one
// that stalls halfway, end with the download's error; nothing of them stays behind.
TEST_F(UpdateCheck, DownloadsEndAtTheirLimitsAndLeaveNothing) {
  const std::string announced1000 =
      R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"2.0"},"DownloadSize":1000})";
  const std::string unannounced =
      R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"2.0"}})";
  http_.DownloadLimits.MaxBodySize = 4096;
  http_.DownloadLimits.LowSpeedTime = std::chrono::seconds(1);
  const auto stall = [this](httplib::Response& response) {
    response.set_content_provider(4000, "application/octet-stream",  // within the cap
                                  [this](size_t offset, size_t, httplib::DataSink& sink) {
                                    if (offset == 0)
                                      return sink.write(
                                          "\x7F"
                                          "ELF",
                                          4);
                                    for (int i = 0; i < 1000 && !release_; ++i) {
                                      std::this_thread::sleep_for(std::chrono::milliseconds(10));
                                    }
                                    return false;
                                  });
  };
  const struct {
    const char* Name;
    std::string Query;
    std::function<void(httplib::Response&)> Provider;
    std::string Error;
  } cases[] = {
      {"over the announced size", announced1000, nullptr, msg::HttpAnswerTooLarge(1000)},
      {"over the cap", unannounced, nullptr, msg::HttpAnswerTooLarge(4096)},
      {"stalled", unannounced, stall, "too slow"},
  };
  server_.Download =
      "\x7F"
      "ELF" +
      std::string(4996, 'x');
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    server_.Query = c.Query;
    server_.DownloadProvider = c.Provider;
    TRecordingPrompts prompts;
    prompts.Answers = {true};
    TUpdateContext context{http_, prompts, settings_, "1.9", Executable()};
    const auto start = std::chrono::steady_clock::now();
    try {
      CheckUpdate(UpdateGUID, false, false, context);
      ADD_FAILURE() << "the download was taken";
    } catch (const EHttpError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr(c.Error));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(fs::exists(TmpDirPath()));
  }
}

TEST_F(UpdateCheck, LogsOnlyOnTheDevelopmentMachine) {
  Check(kNewer);
  EXPECT_FALSE(fs::exists(LogFile()));
  fs::create_directories(folder_ / "config/Velmora/DeveloperMachine");
  fs::create_directories(BaseDir());
  Check(R"({"LastUpdate":"20240131","FileInfo":{"ProductVersion":"1.9"}})");
  std::ifstream in(LogFile(), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::regex stamped(R"(^\d\d [A-Z][a-z]{2} \d{4} \d\d:\d\d:\d\d CheckUpdate\("\{)");
  EXPECT_TRUE(std::regex_search(text.str(), stamped)) << text.str();
  for (const std::string& line :
       {"CheckUpdate(\"" + std::string(UpdateGUID) + "\")\r\n",
        std::string("LastUpdate = 31 Jan 2024 00:00:00\r\n"),
        std::string("LatestVersion = \"1.9\", CurrentCersion=\"1.9\"\r\n"),
        std::string("Not updating\r\n")}) {
    EXPECT_NE(text.str().find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace quorrin::net
