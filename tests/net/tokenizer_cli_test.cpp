// quorrin-cli with --tokenizer external against a real HTTPS service on 127.0.0.1: the same file
// as the internal tokenizer's when the service works, the service's notices on standard error
// and nothing written when it does not.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "cli/app.h"
#include "core/encode.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/tls_test_server.h"

namespace quorrin {
namespace {

using testutil::TScopedEnv;
using testutil::TScratchFolder;
using testutil::TTestServer;
using testutil::TTlsCertificate;

struct TResult {
  int status;
  std::string err;
};

// The service: our internal tokenizer, except for a text holding "STOP", on which it drops the
// connection, and one holding "FOO", which it refuses with an error document.
void Serve(const httplib::Request& req, httplib::Response& res) {
  if (req.body.find("STOP") != std::string::npos) {
    res.set_content_provider(100, "text/plain",
                             [](size_t, size_t, httplib::DataSink&) { return false; });
    return;
  }
  if (req.body.find("FOO") != std::string::npos) {
    res.status = 400;
    res.set_content(R"({"error":"Parse failed","errors":["Unknown keyword, \"FOO\" at: 3"]})",
                    "application/json");
    return;
  }
  TListing lines;
  std::istringstream body(req.body);
  for (std::string line; std::getline(body, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(AnsiToUtf16(line));
  }
  const TImage image = ENCODE(lines);
  const auto file = BuildBAS(image, {1, 0}, TProgramInfo::ForImage(image.size()), false);
  res.set_content(std::string(file.begin(), file.end()), "application/octet-stream");
}

class TokenizerCli : public ::testing::Test {
 protected:
  void SetUp() override {
    server_->Post("/txt2bas", Serve);
    server_.Start();
  }

  TResult Run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, err.str()};
  }
  void WriteListing(const std::string& name, const TListing& lines) {
    const std::vector<std::uint8_t> bytes = BuildTXT(lines);
    WriteFileAtomic(dir_ / name, bytes);
  }

  TScratchFolder dir_;
  TTlsCertificate cert_;
  TTestServer<httplib::SSLServer> server_{cert_.CertFile().c_str(), cert_.KeyFile().c_str()};
  TScopedEnv caFile_{"QUORRIN_CA_FILE", cert_.CertFile()};
  TScopedEnv runtime_{"XDG_RUNTIME_DIR", dir_.Path()};  // the diagnostic logs
  TScopedEnv cache_{"XDG_CACHE_HOME", dir_ / "cache"};
};

TEST_F(TokenizerCli, ConvertAndRenumberWriteTheInternalTokenizersFile) {
  WriteListing("prog.txt", {u"#program prog", u"  10 GO TO 20", u"  20 PRINT \"caf\u00E9\""});
  const std::string source = dir_ / "prog.txt";
  const std::vector<std::string> external = {"--tokenizer", "external", "--tokenizer-url",
                                             server_.Url()};
  const std::vector<std::vector<std::string>> commands = {
      {"convert", source, dir_ / "out.bas"}, {"renumber", source, "-o", dir_ / "out.bas"}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command[0]);
    ASSERT_EQ(Run(command).status, 0);
    const std::vector<std::uint8_t> internal = ReadFileBytes(dir_ / "out.bas");
    std::filesystem::remove(dir_ / "out.bas");

    std::vector<std::string> args = command;
    args.insert(args.end(), external.begin(), external.end());
    const TResult result = Run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(ReadFileBytes(dir_ / "out.bas"), internal);
  }
}

TEST_F(TokenizerCli, ServiceFailuresAreReportedOnStandardErrorAndNothingIsWritten) {
  WriteListing("stop.txt", {u"  10 PRINT 1", u"  20 STOP", u"  30 PRINT 3"});
  WriteListing("foo.txt", {u"  10 FOO"});
  const struct {
    std::string source;
    std::string url;
    std::string err;
  } cases[] = {
      {"stop.txt", server_.Url(),
       "Tokenizer failure. Locating offending line(s)...\n"
       "Some lines couldn't to tokenized:\n0020 STOP\n"},
      {"foo.txt", server_.Url(),
       "Parse failed\nUnknown keyword\n\nTry the Internal Tokenizer instead...\n"},
      {"foo.txt", testutil::UnreachableUrl(),
       "Tokenizer failure. Locating offending line(s)...\n"
       "Some lines couldn't to tokenized:\n0010 FOO\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source + " " + c.url);
    const std::string target = dir_ / "out.bas";
    const TResult result = Run(
        {"convert", dir_ / c.source, target, "--tokenizer", "external", "--tokenizer-url", c.url});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_FALSE(FileExists(target));
  }
}

TEST_F(TokenizerCli, UnknownTokenizerIsWrongUsage) {
  WriteListing("prog.txt", {u"  10 PRINT 1"});
  EXPECT_EQ(Run({"convert", dir_ / "prog.txt", dir_ / "x.bas", "--tokenizer", "online"}).status, 2);
  EXPECT_FALSE(FileExists(dir_ / "x.bas"));
}

}  // namespace
}  // namespace quorrin
