/*
 * Runs the self-update check from the main window. It uses an HTTP client with short limits and an
 * adapter that shows the update's questions and notices in the program's message boxes. Each check
 * builds its context from the client, the prompts, the INI store, the executable and the compiled
 * version.
 */
#include "app/window_update.h"

#include <QApplication>
#include <QString>

#include "app/prompts.h"
#include "app/vcl_helpers.h"
#include "net/auto_update_log.h"
#include "velmora/ini_files.h"

namespace quorrin {

namespace {

constexpr auto kFirstCheckConnect = std::chrono::seconds(3);
constexpr auto kFirstCheckQuery = std::chrono::seconds(4);

class TWindowUpdatePrompts : public net::TUpdatePrompts {
 public:
  bool ConfirmDefYes(const std::string& text) override {
    return quorrin::ConfirmDefYes(QString::fromStdString(text));
  }
  bool ConfirmDefNo(const std::string& text) override {
    return quorrin::ConfirmDefNo(QString::fromStdString(text));
  }
  void ErrorMsg(const std::string& text) override {
    quorrin::ErrorMsg(QString::fromStdString(text));
  }
};

}  // namespace

net::THttpUpdateClient FirstActivationHttp() {
  net::THttpUpdateClient http;
  http.QueryLimits.ConnectTimeout = kFirstCheckConnect;
  http.QueryLimits.Timeout = kFirstCheckQuery;
  // Paint and timer events go on while the server is awaited; clicks and keys wait.
  http.Progress = [] { QApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
  return http;
}

void CheckUpdateFromWindow() {
  net::THttpUpdateClient http = FirstActivationHttp();
  // The prompts live on the stack, so they last only for this one check.
  TWindowUpdatePrompts prompts;
  CheckUpdateFromWindow(prompts, http);
}

void CheckUpdateFromWindow(net::TUpdatePrompts& prompts, net::THttpUpdateClient& http) {
  net::TUpdateContext context{http, prompts, velmora::INI(), CompiledVersion().toStdString(),
                              net::ExeFile()};
  net::CheckUpdate(net::UpdateGUID, false, false, context);
}

}  // namespace quorrin
