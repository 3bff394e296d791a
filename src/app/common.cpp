#include "app/common.h"

#include <QCoreApplication>
#include <QDir>

#include "velmora/ini_files.h"

namespace quorrin {

namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// The pointer-snap switch lives where the desktop's mouse settings would: a branch of its own.
constexpr std::string_view kMouseBranch = "Desktop";
constexpr std::string_view kMouseSection = "Control Panel\\Mouse";
constexpr std::string_view kSnapValue = "SnapToDefaultButton";

}  // namespace

QString ReadDirectory(const QString& section, const QString& name, const QString& defaultDir) {
  return QString::fromStdString(
      velmora::INI().ReadDirectory(Utf8(section), Utf8(name), Utf8(defaultDir)));
}

void WriteDirectory(const QString& section, const QString& name, const QString& dir) {
  velmora::INI().WriteDirectory(Utf8(section), Utf8(name), Utf8(dir));
}

int ReadInteger(const QString& section, const QString& name, int defaultValue) {
  return velmora::INI().ReadInteger(Utf8(section), Utf8(name), defaultValue);
}

void WriteInteger(const QString& section, const QString& name, int value) {
  velmora::INI().WriteInteger(Utf8(section), Utf8(name), value);
}

bool ReadMouseSnapSetting() {
  return velmora::DefaultINI(kMouseBranch)->ReadString(kMouseSection, kSnapValue, "") == "1";
}

QString ProgramFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  return folder;
}

void CommonFormCreate(QWidget&) {}
void CommonFormDestroy(QWidget&) {}

}  // namespace quorrin
