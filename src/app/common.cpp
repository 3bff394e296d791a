#include "app/common.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>

namespace quorrin {

namespace {

// Values of this run, keyed by section and name.
QHash<QString, QString>& Values() {
  static QHash<QString, QString> values;
  return values;
}

QString Key(const QString& section, const QString& name) { return section + u'\x01' + name; }

}  // namespace

QString ReadDirectory(const QString& section, const QString& name, const QString& defaultDir) {
  return Values().value(Key(section, name), defaultDir);
}

void WriteDirectory(const QString& section, const QString& name, const QString& dir) {
  Values().insert(Key(section, name), dir);
}

int ReadInteger(const QString& section, const QString& name, int defaultValue) {
  bool ok = false;
  const int value = Values().value(Key(section, name)).toInt(&ok);
  return ok ? value : defaultValue;
}

void WriteInteger(const QString& section, const QString& name, int value) {
  Values().insert(Key(section, name), QString::number(value));
}

bool ReadMouseSnapSetting() { return false; }

QString ProgramFolder() {
  QString folder = QCoreApplication::applicationDirPath();
  if (!folder.endsWith(QDir::separator())) folder += QDir::separator();
  return folder;
}

void CommonFormCreate(QWidget&) {}
void CommonFormDestroy(QWidget&) {}

}  // namespace quorrin
