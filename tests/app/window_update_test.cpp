// The update check of the window's first activation runs on the GUI thread. Against an update
// server that takes the connection and never answers, it holds the window for a few seconds at
// most, the window goes on handling its events meanwhile, and nothing is shown.

#include "app/window_update.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <string>
#include <vector>

#include "support/scoped_env.h"
#include "support/window_app.h"

namespace quorrin {
namespace {

// A server on 127.0.0.1 that never answers: the system accepts connections into its queue and
// takes the request, but nobody reads it.
class TSilentServer {
 public:
  TSilentServer() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd_, 16) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "no silent server";
    }
    port_ = ntohs(address.sin_port);
  }
  ~TSilentServer() { ::close(fd_); }
  TSilentServer(const TSilentServer&) = delete;
  TSilentServer& operator=(const TSilentServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_;
  int port_ = 0;
};

class TShownPrompts : public net::TUpdatePrompts {
 public:
  std::vector<std::string> Shown;
  bool ConfirmDefYes(const std::string& text) override {
    Shown.push_back(text);
    return false;
  }
  bool ConfirmDefNo(const std::string& text) override {
    Shown.push_back(text);
    return false;
  }
  void ErrorMsg(const std::string& text) override { Shown.push_back(text); }
};

TEST(WindowUpdate, AServerThatDoesNotAnswerHoldsTheWindowAFewSecondsAtMost) {
  testutil::EnsureApp();
  TSilentServer server;
  const testutil::TScopedEnv url("QUORRIN_UPDATE_URL", server.Url());
  int ticks = 0;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();

  TShownPrompts prompts;
  net::THttpUpdateClient http = FirstActivationHttp();  // the limits the window uses
  const auto start = std::chrono::steady_clock::now();
  CheckUpdateFromWindow(prompts, http);
  const auto held = std::chrono::steady_clock::now() - start;
  timer.stop();

  EXPECT_LT(held, std::chrono::seconds(6));
  EXPECT_GE(ticks, 2);  // the window's events went on while it waited
  EXPECT_TRUE(prompts.Shown.empty());
}

}  // namespace
}  // namespace quorrin
