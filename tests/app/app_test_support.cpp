/*
 * Sets up the shared test process and builds test data. EnsureApp creates one QApplication on
 * first call: it uses the offscreen platform unless one is already chosen, points
 * QUORRIN_CONFIG_HOME at a temporary folder, and installs a message handler that drops two known
 * warnings and passes the rest on. Later calls return at once. ImageOf lays out program lines in
 * the image's byte format. ReadBytes and WriteBytes move whole files to and from byte vectors, and
 * do nothing more when the file cannot be opened.
 */
#include "app_test_support.h"

#include <QApplication>
#include <QFile>
#include <cstdlib>

#include "app/prompts.h"
#include "core/byte_order.h"

// Fontconfig keeps a cache for the life of the process; the leak checker would call it lost.
extern "C" const char* __lsan_default_suppressions() {
  // The leak checker reads this text at start-up, with one suppression per line.
  return "leak:libfontconfig.so\n";
}

namespace quorrin::test {

namespace {
// The handler that was installed before QuietHandler, kept so that every message not dropped still
// reaches it; it stays null until EnsureApp runs.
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
  // Static, so the application is made once per process and outlives every test; it is never
  // deleted.
  static QApplication* app = nullptr;
  if (app) return;
  // Runs without a display, and never near the real user's settings.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Static, so the folder and the settings written into it last until the process exits; a local
  // would be removed on return while the variable still named it.
  static QTemporaryDir config;
  setenv("QUORRIN_CONFIG_HOME", config.path().toLocal8Bit().constData(), 1);
  // QApplication keeps references to argc and argv, so both must outlive it; static storage makes
  // them last as long as the process.
  static int argc = 1;
  static char name[] = "quorrin-app-test";
  static char* argv[] = {name, nullptr};
  // Installed before the application is made, so warnings raised during its start-up are filtered
  // too.
  standardHandler = qInstallMessageHandler(QuietHandler);
  app = new QApplication(argc, argv);
  InitPrompts(*app);
  ScriptPrompts(true);
}

TScratch::TScratch() = default;

QString TScratch::Path(const QString& name) const {
  return dir_.filePath(name);
}

TImage ImageOf(const std::vector<std::pair<std::uint16_t, std::string>>& lines) {
  TImage image;
  for (const auto& [number, body] : lines) {
    image.push_back(static_cast<std::uint8_t>(number >> 8));
    image.push_back(static_cast<std::uint8_t>(number & 0xFF));
    const auto length = static_cast<std::uint16_t>(body.size() + 1);
    image.push_back(static_cast<std::uint8_t>(length & 0xFF));
    image.push_back(static_cast<std::uint8_t>(length >> 8));
    image.insert(image.end(), body.begin(), body.end());
    image.push_back(kLineEnd);
  }
  return image;
}

std::vector<std::uint8_t> ReadBytes(const QString& path) {
  QFile file(path);
  // A missing or unreadable file reads as an empty vector, which looks the same as an empty file.
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  return {bytes.begin(), bytes.end()};
}

void WriteBytes(const QString& path, const std::vector<std::uint8_t>& bytes) {
  QFile file(path);
  // A file that cannot be opened is skipped without a report, and the write's result is not
  // checked.
  if (!file.open(QIODevice::WriteOnly)) return;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

}  // namespace quorrin::test
