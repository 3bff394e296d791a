#include "support/window_app.h"

#include <QApplication>
#include <cstdlib>

#include "app/prompts.h"
#include "support/scratch_folder.h"

// Fontconfig keeps a cache for the life of the process; the leak checker would call it lost.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

namespace quorrin::testutil {

namespace {
QtMessageHandler standardHandler = nullptr;

// The offscreen platform warns about window hints it cannot honour; nothing else is dropped.
void QuietHandler(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.contains(QLatin1String("propagateSizeHints")) ||
      text.contains(QLatin1String("XDG_RUNTIME_DIR")))
    return;
  if (standardHandler) standardHandler(type, context, text);
}
}  // namespace

void EnsureApp() {
  static QApplication* app = nullptr;
  if (app) return;
  // Runs without a display, and never near the real user's settings: the settings folder lives
  // as long as the program.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static const TScratchFolder config;
  setenv("QUORRIN_CONFIG_HOME", config.Path().c_str(), 1);
  static int argc = 1;
  static char name[] = "quorrin-app-test";
  static char* argv[] = {name, nullptr};
  standardHandler = qInstallMessageHandler(QuietHandler);
  app = new QApplication(argc, argv);
  InitPrompts(*app);
  ScriptPrompts(true);
}

std::vector<std::uint8_t> ReadBytes(const QString& path) {
  return ReadBytes(path.toStdString());
}

void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
  WriteBytes(path.toStdString(), bytes);
}

}  // namespace quorrin::testutil
