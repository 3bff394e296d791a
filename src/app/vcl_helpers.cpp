#include "app/vcl_helpers.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

namespace quorrin {

QString ProgramVersion(const QString& productVersion) {
  QStringList parts = productVersion.split(u'.');
  while (parts.size() > 1 && parts.last() == QLatin1String("0")) parts.removeLast();
  while (parts.size() > 2) parts.removeLast();
  return parts.join(u'.');
}

QString CompiledVersion() {
  return ProgramVersion(QStringLiteral(QUORRIN_VERSION));
}

QString ExpandCaption(QString caption, const QString& version, int year, bool administrator) {
  caption.replace(QStringLiteral("X.YY"), version);
  caption.replace(QStringLiteral("YYYY"), QString::number(year));
  if (administrator) caption.prepend(QStringLiteral("[Administrator] "));
  return caption;
}

int ExecutableYear() {
  return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().year();
}

// On this platform the administrator is the superuser.
bool RunsAsAdministrator() {
  return geteuid() == 0;
}

}  // namespace quorrin
