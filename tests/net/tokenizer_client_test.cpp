// The external tokenizer client against a real HTTPS service on 127.0.0.1, saving through the
// same path as the window and quorrin-cli (SaveProgram with the external tokenizer): a service
// that tokenizes with our own internal tokenizer, one that refuses with each kind of error
// document, one that drops the connection on a chosen line, and an unreachable one. Each checks
// what the user sees, that nothing is written when the tokenizing failed, and that one Save
// leaves at most one diagnostic log, of bounded size, in the program's private folder.

#include "net/tokenizer_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/program_files.h"
#include "core/text.h"
#include "net/messages.h"
#include "support/other_user.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/tls_test_server.h"
#include "velmora/environment_funcs.h"
#include "velmora/ini_files.h"

namespace quorrin::net {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using testutil::TScopedEnv;
using testutil::TScratchFolder;
using testutil::TTestServer;
using testutil::TTlsCertificate;

// What the user saw.
struct TRecordingUI : TTokenizerUI {
  std::vector<std::string> Notices;
  std::vector<std::string> ErrLabel;  // every SetErrMsg, "" for hiding
  std::vector<TCaretPlace> Carets;
  void ErrorMsg(const std::string& text) override { Notices.push_back(text); }
  void SetErrMsg(const std::string& text) override { ErrLabel.push_back(text); }
  void PutCaret(const TCaretPlace& place) override { Carets.push_back(place); }
};

// The received requests, as the service saw them.
struct TSeen {
  std::mutex Lock;
  std::vector<std::string> Bodies;
  std::string Headers;  // of the last request: method, path, version, content and accepted types
  void Add(const httplib::Request& req) {
    std::lock_guard<std::mutex> guard(Lock);
    Bodies.push_back(req.body);
    Headers = req.method + " " + req.path + " " + req.version + " " +
              req.get_header_value("Content-Type") + " " + req.get_header_value("Accept");
  }
};

// The service's own tokenizer: our internal one, over the received lines (ISO-8859-1, spaced
// spellings, CR LF after each line of a block, none after a single line).
std::string TokenizeAsService(const std::string& body) {
  TListing lines;
  std::size_t start = 0;
  while (start < body.size()) {
    std::size_t end = body.find("\r\n", start);
    if (end == std::string::npos) end = body.size();
    lines.push_back(AnsiToUtf16(std::string_view(body).substr(start, end - start)));
    start = end + 2;
  }
  const TImage image = ENCODE(lines, TTokenizer::Internal);
  const std::vector<std::uint8_t> file =
      BuildBAS(image, {1, 0}, TProgramInfo::ForImage(image.size()), false);
  return {file.begin(), file.end()};
}

// A listing of `count` lines, numbered 10, 20, ... as DECODE lists them.
TListing Listing(std::size_t count) {
  TListing lines = {u"#program test"};
  for (std::size_t i = 1; i <= count; ++i) {
    std::u16string number = IntToU16(static_cast<long long>(i * 10));
    number.insert(0, 4 - number.size(), u' ');
    lines.push_back(number + u" PRINT " + IntToU16(static_cast<long long>(i)));
  }
  return lines;
}

class TokenizerClient : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::permissions(tmp_.Path(), std::filesystem::perms::owner_all);
    server_->Post("/txt2bas", [this](const httplib::Request& req, httplib::Response& res) {
      seen_.Add(req);
      Serve(req, res);
    });
  }
  // What the service does with a request; the default tokenizes.
  std::function<void(const httplib::Request&, httplib::Response&)> Serve =
      [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(TokenizeAsService(req.body), "application/octet-stream");
      };

  // Saves `lines` to a .BAS file in the scratch folder with the external tokenizer, the lines
  // standing in the "Post-Renumber" editor; the result of the save. A failure the service's
  // notices explained ends in EAbort.
  TSaveResult SaveExternal(const TListing& lines, const std::string& url, const std::string& target,
                           const TSearchLimits& limits = {}) {
    TTokenizerClient client(url);
    client.CAFile = cert_.CertFile();
    client.SearchLimits = limits;
    TSaveOptions options;
    options.Tokenizer = TTokenizer::External;
    options.External = client.Seam(ui_, lines);
    TProgramToSave program;
    program.Lines = lines;
    try {
      const TSaveResult result = SaveProgram(target, program, options);
      logFile_ = client.LastLogFile();
      return result;
    } catch (...) {
      logFile_ = client.LastLogFile();
      throw;
    }
  }

  // The diagnostic logs left in the program's private folder.
  std::vector<std::string> LogFiles(const std::filesystem::path& base = {}) const {
    std::vector<std::string> files;
    const std::filesystem::path folder =
        (base.empty() ? tmp_.Path() : base) / velmora::ProgramName();
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      files.push_back(entry.path().string());
    }
    return files;
  }

  static std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
  }

  TScratchFolder tmp_;
  // The diagnostic logs go to the private tmp_.
  TScopedEnv runtime_{"XDG_RUNTIME_DIR", tmp_.Path()};
  TScopedEnv cache_{"XDG_CACHE_HOME", tmp_ / "cache"};
  TScratchFolder out_;
  TTlsCertificate cert_;
  TTestServer<httplib::SSLServer> server_{cert_.CertFile().c_str(), cert_.KeyFile().c_str()};
  TSeen seen_;
  TRecordingUI ui_;
  std::string logFile_;
};

TEST_F(TokenizerClient, ServiceFileEqualsTheInternalTokenizersFile) {
  server_.Start();
  const TListing lines = {u"#program demo", u"  10 GO TO 30", u"  20 PRINT \"\u00A9 caf\u00E9\"",
                          u"  30 GO SUB 20: DEF FN a(x)=x*2", u"   5 REM first"};
  const std::string internal = out_ / "internal.bas";
  const std::string external = out_ / "external.bas";
  TSaveOptions options;
  ASSERT_EQ(SaveProgram(internal, {{}, {}, {}, lines}, options), TSaveResult::Saved);

  ASSERT_EQ(SaveExternal(lines, server_.Url(), external), TSaveResult::Saved);
  EXPECT_EQ(ReadFileBytes(external), ReadFileBytes(internal));
  ASSERT_EQ(seen_.Bodies.size(), 1u);
  // The prepared listing: sorted, four-digit numbers, spaced spellings, ISO-8859-1, CR LF.
  EXPECT_EQ(seen_.Bodies[0],
            "0005 REM first\r\n0010 GO TO 30\r\n0020 PRINT \"\xA9 caf\xE9\"\r\n"
            "0030 GO SUB 20: DEF FN a(x)=x*2\r\n");
  EXPECT_EQ(seen_.Headers, "POST /txt2bas HTTP/1.1 text/plain */*");
  EXPECT_THAT(ui_.Notices, IsEmpty());
  EXPECT_THAT(ui_.ErrLabel, IsEmpty());
  EXPECT_THAT(LogFiles(), IsEmpty());  // the log of a request that succeeded is removed
}

TEST_F(TokenizerClient, RefusalShowsTheServiceDescriptionAndWritesNothing) {
  const std::string advice = "\r\n\r\nTry the Internal Tokenizer instead...";
  const struct {
    std::string body, type;
    std::vector<std::string> notices;
  } cases[] = {
      {R"({"error":"Parse failed","errors":["Unknown keyword, \"FOO\" at: 3\n> 0010 FOO"]})",
       "application/json",
       {"Parse failed\r\nLine 0010: Unknown keyword" + advice}},
      {"{\n  \"errors\": [\"Out of memory\"]\n}",
       "application/json",
       {"Unspecified error\r\nOut of memory" + advice}},
      {R"({"error":"cut off)", "application/json", {"Error:\r\n{\"error\":\"cut off", advice}},
      {"no document here", "text/plain", {"Bad Request!"}},
      {"", "text/plain", {"Bad Request!"}},
  };
  std::string body, type;
  Serve = [&](const httplib::Request&, httplib::Response& res) {
    res.status = 400;
    res.set_content(body, type.c_str());
  };
  server_.Start();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    body = c.body;
    type = c.type;
    ui_ = {};
    seen_.Bodies.clear();
    const std::string target = out_ / "refused.bas";
    EXPECT_THROW(SaveExternal(Listing(3), server_.Url(), target), EAbort);
    EXPECT_EQ(ui_.Notices, c.notices);
    EXPECT_EQ(seen_.Bodies.size(), 1u);  // a refusal is not searched
    EXPECT_FALSE(FileExists(target));
    // The diagnostic log holds the sent request, the status line and the answer's body.
    ASSERT_FALSE(logFile_.empty());
    const std::string log = ReadText(logFile_);
    EXPECT_THAT(log, HasSubstr("Sent POST /txt2bas HTTP/1.1"));
    EXPECT_THAT(log, HasSubstr("\r\nHTTP/1.1 400 Bad Request\r\n"));
    EXPECT_THAT(log, HasSubstr("\r\nResponse:\r\n" + c.body));
  }
}

// The service fails without an answer on the 17th of 25 lines: one request for the whole
// listing, three blocks, then the ten lines of the failed block one by one.
TEST_F(TokenizerClient, DroppedConnectionIsSearchedDownToTheOffendingLine) {
  const TListing lines = Listing(25);
  Serve = [](const httplib::Request& req, httplib::Response& res) {
    if (req.body.find("0170 PRINT 17") != std::string::npos) {
      res.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink&) {
        return false;  // headers only, then the connection closes
      });
      return;
    }
    res.set_content(TokenizeAsService(req.body), "application/octet-stream");
  };
  server_.Start();
  const std::string target = out_ / "dropped.bas";
  EXPECT_THROW(SaveExternal(lines, server_.Url(), target), EAbort);

  ASSERT_EQ(seen_.Bodies.size(), 1u + 3u + 10u);
  EXPECT_EQ(seen_.Bodies[1].substr(0, 15), "0010 PRINT 1\r\n0");
  EXPECT_EQ(seen_.Bodies[2].substr(0, 16), "0110 PRINT 11\r\n0");
  EXPECT_EQ(seen_.Bodies[3], "0110 PRINT 11");  // a single line, without a line break
  EXPECT_EQ(seen_.Bodies[9], "0170 PRINT 17");
  EXPECT_EQ(seen_.Bodies[13].substr(0, 16), "0210 PRINT 21\r\n0");
  EXPECT_THAT(ui_.Notices, ElementsAre("Some lines couldn't to tokenized:\r\n0170 PRINT 17\r\n"));
  EXPECT_THAT(ui_.ErrLabel, ElementsAre("Tokenizer failure. Locating offending line(s)...", ""));
  EXPECT_THAT(ui_.Carets, ElementsAre(TCaretPlace{17, 5}));  // "  170 PRINT 17" after "#program"
  EXPECT_FALSE(FileExists(target));
  // One log for the Save: the whole listing, block 11 to 20, line 17.
  ASSERT_THAT(LogFiles(), ::testing::SizeIs(1));
  const std::string log = ReadText(LogFiles()[0]);
  EXPECT_EQ(log, ReadText(logFile_));
  EXPECT_THAT(log, HasSubstr("Sent 0170 PRINT 17\r\nSent 0180 PRINT 18\r\n"));  // the block
  EXPECT_THAT(log, HasSubstr("Sent 0170 PRINT 17\r\nInfo "));                   // the line alone
  std::size_t answers = 0;
  for (std::size_t at = 0; (at = log.find("\r\nResponse:\r\n", at)) != std::string::npos; ++at) {
    ++answers;
  }
  EXPECT_EQ(answers, 3u * 2);  // each failed request: its sent data, then its answer
}

// A search in which every block succeeds puts the image together from the blocks.
TEST_F(TokenizerClient, FailedWholeButWorkingBlocksGiveTheImage) {
  std::atomic<int> requests{0};
  Serve = [&](const httplib::Request& req, httplib::Response& res) {
    if (requests++ == 0) {
      res.status = 500;
      return;
    }
    res.set_content(TokenizeAsService(req.body), "application/octet-stream");
  };
  server_.Start();
  const TListing lines = Listing(12);
  const std::string external = out_ / "blocks.bas";
  const std::string internal = out_ / "internal.bas";
  ASSERT_EQ(SaveExternal(lines, server_.Url(), external), TSaveResult::Saved);
  ASSERT_EQ(SaveProgram(internal, {{}, {}, {}, lines}, TSaveOptions{}), TSaveResult::Saved);
  EXPECT_EQ(ReadFileBytes(external), ReadFileBytes(internal));
  EXPECT_EQ(requests, 3);
  EXPECT_THAT(ui_.Notices, IsEmpty());
  EXPECT_THAT(ui_.ErrLabel, ElementsAre("Tokenizer failure. Locating offending line(s)...", ""));
}

TEST_F(TokenizerClient, UnreachableServiceFailsEveryLine) {
  const TListing lines = Listing(3);
  const std::string target = out_ / "unreachable.bas";
  EXPECT_THROW(SaveExternal(lines, testutil::UnreachableUrl(), target), EAbort);
  EXPECT_THAT(ui_.Notices, ElementsAre("Some lines couldn't to tokenized:\r\n"
                                       "0010 PRINT 1\r\n0020 PRINT 2\r\n0030 PRINT 3\r\n"));
  EXPECT_THAT(ui_.Carets, ElementsAre(TCaretPlace{1, 5}));
  EXPECT_FALSE(FileExists(target));
  EXPECT_THAT(LogFiles(), ::testing::SizeIs(1));
}

// Fifty lines that all fail: against a server that refuses every connection the search ends
// quickly, by its request bound when that is lower; against one that answers slowly, by its
// time bound. Each Save leaves one log.
TEST_F(TokenizerClient, SearchEndsWithinItsBounds) {
  std::vector<std::string> all;
  for (int i = 1; i <= 50; ++i) {
    std::string number = std::to_string(i * 10);
    all.push_back(std::string(4 - number.size(), '0') + number + " PRINT " + std::to_string(i));
  }
  const auto first = [&all](std::size_t count) {
    return std::vector<std::string>(all.begin(), all.begin() + static_cast<long>(count));
  };
  Serve = [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    res.status = 500;
  };
  server_.Start();
  const struct {
    const char* Name;
    std::string Url;
    TSearchLimits Limits;
    std::string Notice;  // empty: checked below
  } cases[] = {
      {"refused, default bounds", testutil::UnreachableUrl(), {}, msg::LinesNotTokenized(all)},
      // Block 1 to 10, its ten lines, block 11 to 20, lines 11 to 18: twenty requests.
      {"refused, 20 requests",
       testutil::UnreachableUrl(),
       {20, std::chrono::seconds(60)},
       msg::LinesNotTokenized(first(18)) + msg::SearchStopped(20, "0190")},
      {"slow, one second", server_.Url(), {200, std::chrono::seconds(1)}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ui_ = {};
    std::filesystem::remove_all(tmp_.Path() / velmora::ProgramName());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(SaveExternal(Listing(50), c.Url, out_ / "bad.bas", c.Limits), EAbort);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(ui_.Notices.size(), 1u);
    if (!c.Notice.empty()) {
      EXPECT_EQ(ui_.Notices[0], c.Notice);
      EXPECT_LT(took, std::chrono::seconds(3));
    } else {
      // The first request for the whole listing, then about six in the search's second.
      EXPECT_THAT(ui_.Notices[0], HasSubstr("\r\nThe search stopped after "));
      EXPECT_LT(took, std::chrono::milliseconds(1000 + 150 + 500));
    }
    EXPECT_THAT(ui_.Carets, ElementsAre(TCaretPlace{1, 5}));
    EXPECT_THAT(LogFiles(), ::testing::SizeIs(1));
    EXPECT_FALSE(FileExists(out_ / "bad.bas"));
  }
}

// Failed requests with huge answers: the log keeps a bounded part of each and ends at its size.
TEST_F(TokenizerClient, LogOfHugeFailedAnswersStaysSmall) {
  Serve = [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content(std::string(3 * 1024 * 1024, 'e'), "text/plain");
  };
  server_.Start();
  EXPECT_THROW(SaveExternal(Listing(12), server_.Url(), out_ / "huge.bas"), EAbort);
  ASSERT_THAT(LogFiles(), ::testing::SizeIs(1));
  const std::string log = ReadText(LogFiles()[0]);
  EXPECT_LE(log.size(), 1024u * 1024 + 64);
  EXPECT_THAT(log, ::testing::EndsWith("[the log is full; later requests are left out]\r\n"));
  EXPECT_THAT(log, HasSubstr("[further data left out]"));
}

// Another user's folder where the logs would go (a shared runtime folder in which that user
// made the program's folder first) neither stops the log nor receives it.
TEST_F(TokenizerClient, AnotherUsersFolderDoesNotReceiveTheLog) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user's folders can only be made as root";
  TScratchFolder sharedParent;  // not inside the private tmp_, so that the other user gets in
  const std::filesystem::path shared = sharedParent.Path() / "shared";
  std::filesystem::create_directories(shared);
  std::filesystem::permissions(shared, std::filesystem::perms(01777));
  ASSERT_TRUE(testutil::MakeFoldersAsOtherUser(shared / velmora::ProgramName(), 0777));
  const TScopedEnv runtime("XDG_RUNTIME_DIR", shared);
  EXPECT_THROW(SaveExternal(Listing(1), testutil::UnreachableUrl(), out_ / "x.bas"), EAbort);
  EXPECT_TRUE(std::filesystem::is_empty(shared / velmora::ProgramName()));
  EXPECT_THAT(LogFiles(tmp_.Path() / "cache"), ::testing::SizeIs(1));
}

// An answer that holds no more than the +3DOS header is a failure, searched like no answer.
TEST_F(TokenizerClient, AnswerWithoutProgramBytesIsAFailure) {
  Serve = [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(128, 'h'), "application/octet-stream");
  };
  server_.Start();
  const std::string target = out_ / "short.bas";
  EXPECT_THROW(SaveExternal(Listing(1), server_.Url(), target), EAbort);
  EXPECT_EQ(seen_.Bodies.size(), 1u + 1u + 1u);
  EXPECT_THAT(ui_.Notices, ElementsAre("Some lines couldn't to tokenized:\r\n0010 PRINT 1\r\n"));
  EXPECT_FALSE(FileExists(target));
}

TEST(TokenizerLog, LinesAreSplitAtTheMarkers) {
  std::vector<std::string> log;
  TTokenizerClient::HttpLOG(log, "Sent", "POST /txt2bas HTTP/1.1<EOL>Accept: */*<EOL>");
  TTokenizerClient::HttpLOG(log, "Recv", "");
  EXPECT_THAT(log,
              ElementsAre("Sent POST /txt2bas HTTP/1.1", "Sent Accept: */*", "Sent ", "Recv "));

  TTokenizerClient client("https://127.0.0.1:1");
  client.HttpReceived("Recv", "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(client.ErrorJSON, "");
  client.HttpReceived("Recv", "x{\"error\":\"E\",\r\n\"errors\":[]}");
  EXPECT_EQ(client.ErrorJSON, "{\"error\":\"E\",\r\n\"errors\":[]}");
  EXPECT_THAT(client.WebLog2, ElementsAre("Recv HTTP/1.1 400 Bad Request", R"(Recv x{"error":"E",)",
                                          R"(Recv "errors":[]})"));
}

TEST(TokenizerAddress, EnvironmentThenSettingThenDefault) {
  TScratchFolder config;
  const TScopedEnv configHome("QUORRIN_CONFIG_HOME", config.Path());
  {
    const TScopedEnv noUrl("QUORRIN_TOKENIZER_URL", std::nullopt);
    EXPECT_EQ(TokenizerURL(), kDefaultTokenizerURL);
    velmora::INI().WriteString("CONFIG", "TokenizerURL", "https://tokenizer.example:444/");
    EXPECT_EQ(TokenizerURL(), "https://tokenizer.example:444/");
    EXPECT_EQ(TokenizerEndpoint(TokenizerURL()), "https://tokenizer.example:444/txt2bas");
  }
  const TScopedEnv url("QUORRIN_TOKENIZER_URL", "https://127.0.0.1:9/base");
  EXPECT_EQ(TokenizerURL(), "https://127.0.0.1:9/base");
}

}  // namespace
}  // namespace quorrin::net
