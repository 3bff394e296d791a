// quorrin-cli with --tokenizer external against a real HTTPS service on 127.0.0.1: the same file
// as the internal tokenizer's when the service works, the service's notices on standard error
// and nothing written when it does not. The network is a module that quorrin-cli loads only
// then (src/cli/network_module.h): the commands run in-process here load it as the program does,
// and the program itself runs as its own process to show what it loads and when.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>

#include "cli/app.h"
#include "cli/messages.h"
#include "core/encode.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/process_run.h"
#include "support/scoped_env.h"
#include "support/scratch_folder.h"
#include "support/tls_test_server.h"
#include "test_paths.h"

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
  WriteListing("comments.txt", {u"#program nothing", u"# no lines"});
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
      // No program lines: nothing is sent, and no silence either.
      {"comments.txt", server_.Url(), msg::NothingToSave() + "\n"},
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

// The libraries the dynamic loader brought in for a run of quorrin-cli, from its LD_DEBUG=libs
// report ("calling init: /path/lib.so" for each), with the run's exit status.
struct TLoadedLibraries {
  int Status;
  std::string Libraries;
};
TLoadedLibraries RunReportingLibraries(const std::vector<std::string>& args,
                                       const std::filesystem::path& folder) {
  const auto run = testutil::RunProcess(QUORRIN_CLI_BINARY, args, folder, "", {"LD_DEBUG=libs"});
  std::string libraries;
  std::istringstream report(run.Err);
  for (std::string line; std::getline(report, line);) {
    if (const auto at = line.find("calling init: "); at != std::string::npos) {
      libraries += line.substr(at + 14) + "\n";
    }
  }
  return {run.Status, libraries};
}

TEST_F(TokenizerCli, TheProgramLoadsTheNetworkOnlyForTheExternalTokenizer) {
  WriteListing("prog.txt", {u"  10 PRINT \"net\"", u"  20 GO TO 10"});
  const TLoadedLibraries internal =
      RunReportingLibraries({"convert", dir_ / "prog.txt", dir_ / "internal.bas"}, dir_.Path());
  ASSERT_EQ(internal.Status, 0);
  ASSERT_NE(internal.Libraries.find("libstdc++"), std::string::npos) << "no LD_DEBUG report";
  for (const char* network : {"quorrin-cli-network", "libcurl", "libssl", "libgnutls", "libkrb5"}) {
    EXPECT_EQ(internal.Libraries.find(network), std::string::npos) << network << " in\n"
                                                                   << internal.Libraries;
  }

  const TLoadedLibraries external =
      RunReportingLibraries({"convert", dir_ / "prog.txt", dir_ / "external.bas", "--tokenizer",
                             "external", "--tokenizer-url", server_.Url()},
                            dir_.Path());
  EXPECT_EQ(external.Status, 0);
  for (const char* network : {"quorrin-cli-network", "libcurl"}) {
    EXPECT_NE(external.Libraries.find(network), std::string::npos) << network << " not in\n"
                                                                   << external.Libraries;
  }
  EXPECT_EQ(ReadFileBytes(dir_ / "external.bas"), ReadFileBytes(dir_ / "internal.bas"));
}

TEST_F(TokenizerCli, WithoutItsModuleTheProgramRefusesTheExternalTokenizerOnly) {
  // The program alone in a folder of its own: it looks for the module beside it and finds none.
  std::filesystem::create_directories(dir_ / "bin");
  const std::string lone = dir_ / "bin/quorrin-cli";
  std::filesystem::copy_file(QUORRIN_CLI_BINARY, lone);
  WriteListing("prog.txt", {u"  10 PRINT 1"});

  const auto refused = testutil::RunProcess(
      lone, {"convert", dir_ / "prog.txt", dir_ / "out.bas", "--tokenizer", "external"},
      dir_.Path());
  EXPECT_EQ(refused.Status, 1);
  EXPECT_THAT(refused.Err, ::testing::StartsWith(msg::NetworkModuleNotLoaded("")));
  EXPECT_THAT(refused.Err, ::testing::HasSubstr(dir_.Path().string()));
  EXPECT_THAT(refused.Err, ::testing::HasSubstr("quorrin-cli-network.so"));
  EXPECT_FALSE(FileExists(dir_ / "out.bas"));

  const auto internal =
      testutil::RunProcess(lone, {"convert", dir_ / "prog.txt", dir_ / "out.bas"}, dir_.Path());
  EXPECT_EQ(internal.Status, 0) << internal.Err;
  EXPECT_TRUE(FileExists(dir_ / "out.bas"));
}

}  // namespace
}  // namespace quorrin
