#include "app/common.h"

#include <QCoreApplication>
#include <QDir>

#include "app/form_pos.h"
#include "app/persistence.h"
#include "app/prompts.h"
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

void CommonFormCreate(QWidget& form) {
  // A control that cannot be restored is reported and keeps its design state; the window's own
  // start-up goes on either way.
  try {
    LoadWindowPos(form);
    LoadSettings(form, true);
  } catch (const std::exception& error) {
    ErrorMsg(QString::fromUtf8(error.what()));
  }
}

void CommonFormDestroy(QWidget& form) {
  // Runs while the window is destroyed: a settings file that cannot be written must not stop it.
  try {
    SaveWindowPos(form);
    SaveSettings(form);
  } catch (const std::exception& error) {
    ErrorMsg(QString::fromUtf8(error.what()));
  }
}

}  // namespace quorrin
