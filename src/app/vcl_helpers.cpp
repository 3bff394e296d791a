/*
 * Builds the parts of window captions: the short version shown, the placeholders "X.YY" and "YYYY"
 * filled in, and an administrator mark put in front. The year comes from the executable's
 * modification time and the administrator flag from the platform layer.
 */
#include "app/vcl_helpers.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QStringList>

#include "platform/process.h"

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
  // Every occurrence of each placeholder is replaced, and the mark is added only after both
  // replacements.
  caption.replace(QStringLiteral("X.YY"), version);
  caption.replace(QStringLiteral("YYYY"), QString::number(year));
  if (administrator) caption.prepend(QStringLiteral("[Administrator] "));
  return caption;
}

int ExecutableYear() {
  return QFileInfo(QCoreApplication::applicationFilePath()).lastModified().date().year();
}

bool RunsAsAdministrator() {
  return platform::IsAdministrator();
}

}  // namespace quorrin
