// A stand-in for the installed program in the self-update tests. It runs the update start-up
// step first, as the real program does, then appends one line to the file named by
// $QUORRIN_FAKE_APP_REPORT:
//
//   <version>|<executable>|<current folder>|<argument>|<argument>...
//
// With $QUORRIN_FAKE_APP_CHECK set it then runs the update check, installing without asking,
// and appends "<version>|shown|<text>" for every notice the check showed. Its last line is
// "<version>|end", so a test knows when no run is left to touch its folder. The version comes
// from the compile definition FAKE_APP_VERSION, so two builds stand for two releases. With
// $QUORRIN_FAKE_APP_TAG set, the first line ends in "|<tag>|uid=<user id>": whose run it was,
// with whose environment.

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "net/auto_update.h"
#include "net/auto_update_http.h"
#include "net/auto_update_log.h"
#include "velmora/ini_files.h"

namespace {

using namespace quorrin;

void Report(const std::string& line) {
  const char* file = std::getenv("QUORRIN_FAKE_APP_REPORT");
  if (!file) return;
  const int fd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return;
  const std::string text = line + "\n";
  [[maybe_unused]] const auto written = ::write(fd, text.data(), text.size());
  ::close(fd);
}

// Says yes to everything and keeps the error notices.
class TYesPrompts : public net::TUpdatePrompts {
 public:
  bool ConfirmDefYes(const std::string&) override { return true; }
  bool ConfirmDefNo(const std::string&) override { return true; }
  void ErrorMsg(const std::string& text) override {
    Report(std::string(FAKE_APP_VERSION) + "|shown|" + text);
  }
};

}  // namespace

int main(int argc, char** argv) {
  net::AutoUpdateStartup();

  std::string line = std::string(FAKE_APP_VERSION) + "|" + net::ExeFile() + "|" +
                     std::filesystem::current_path().string();
  for (int i = 1; i < argc; ++i) line += std::string("|") + argv[i];
  if (const char* tag = std::getenv("QUORRIN_FAKE_APP_TAG")) {
    line += std::string("|") + tag + "|uid=" + std::to_string(::getuid());
  }
  Report(line);

  if (std::getenv("QUORRIN_FAKE_APP_CHECK")) {
    net::THttpUpdateClient http;
    TYesPrompts prompts;
    velmora::TIniFile settings(velmora::BranchName(net::ProgName()));
    net::TUpdateContext context{http, prompts, settings, FAKE_APP_VERSION, net::ExeFile()};
    try {
      net::CheckUpdate(net::UpdateGUID, false, true, context);
    } catch (const std::exception& error) {
      Report(std::string(FAKE_APP_VERSION) + "|shown|" + error.what());
    }
  }
  Report(std::string(FAKE_APP_VERSION) + "|end");
  return 0;
}
