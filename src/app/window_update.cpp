#include "app/window_update.h"

#include <QString>

#include "app/prompts.h"
#include "app/vcl_helpers.h"
#include "net/auto_update.h"
#include "net/auto_update_http.h"
#include "net/auto_update_log.h"
#include "velmora/ini_files.h"

namespace quorrin {

namespace {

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

void CheckUpdateFromWindow() {
  if (PromptsScripted()) return;
  net::THttpUpdateClient http;
  TWindowUpdatePrompts prompts;
  net::TUpdateContext context{http, prompts, velmora::INI(), CompiledVersion().toStdString(),
                              net::ExeFile()};
  net::CheckUpdate(net::UpdateGUID, false, false, context);
}

}  // namespace quorrin
