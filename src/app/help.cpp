/*
 * Both the guide and the viewer are looked up afresh at each call by checking files in turn. A
 * non-empty helpFolder stands in for the program folder throughout. ShowHelp chains the lookups:
 * it starts the viewer detached, or hands the guide's HTML text or the guide itself to the
 * desktop. Beep counts every call so that tests can check it.
 */
#include "app/help.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "velmora/environment_funcs.h"
#include "velmora/ini_files.h"

namespace quorrin {

namespace {

constexpr std::string_view kViewerName = "Leafmire";
constexpr std::string_view kViewerSection = "CONFIG";
const QString kGuideExtension = QStringLiteral(".gdz");
// The guide's text under a name every browser opens.
const QString kBrowserExtension = QStringLiteral(".html");
// Where an installed program's guide lives, from the executable's folder (bin/).
const QString kInstalledGuideFolder = QStringLiteral("../share/quorrin/");
// Where a build of the viewer lands beside the program's project folder.
const QString kViewerBuildFolder = QStringLiteral("../Leafmire/Win32/Debug/");
// Characters that make ShellArgument quote a name; QProcess::splitCommand in ShellExec takes the
// quotes off again, keeping the name as one argument.
const QString kQuotedCharacters = QStringLiteral(" &()+[]");

int beeps = 0;
QString helpFolder;

// An empty helpFolder falls back to velmora::XPATH().
QString ProgramFolder() {
  return helpFolder.isEmpty() ? QString::fromStdString(velmora::XPATH()) : helpFolder;
}

bool IsFile(const QString& path) {
  return !path.isEmpty() && QFileInfo(path).isFile();
}

}  // namespace

QString HelpFile() {
  const QString name = QString::fromStdString(velmora::ProgramName()) + kGuideExtension;
  const QString beside = ProgramFolder() + name;
  if (IsFile(beside)) return beside;
  const QString installed = QDir::cleanPath(ProgramFolder() + kInstalledGuideFolder + name);
  // With neither file present the name beside the program is still returned, so HelpAvailable is
  // false and ShowHelp only beeps.
  return IsFile(installed) ? installed : beside;
}

QString Leafmire() {
  const QString configured =
      QString::fromStdString(velmora::DefaultINI(kViewerName)->ReadString(kViewerSection, "", ""));
  if (IsFile(configured)) return configured;
  const QString beside = ProgramFolder() + QString::fromLatin1(kViewerName);
  if (IsFile(beside)) return beside;
  // This last path is returned without a check; ShowHelp checks it before use.
  return ProgramFolder() + kViewerBuildFolder + QString::fromLatin1(kViewerName);
}

bool HelpAvailable() {
  return IsFile(HelpFile());
}

QString ShellArgument(const QString& fileName) {
  for (QChar c : fileName)
    if (kQuotedCharacters.contains(c)) return u'"' + fileName + u'"';
  return fileName;
}

bool ShellExec(const QString& program, const QString& arguments) {
  return QProcess::startDetached(program, QProcess::splitCommand(arguments),
                                 QFileInfo(program).absolutePath());
}

void ShowHelp() {
  const QString guide = HelpFile();
  if (!IsFile(guide)) {
    Beep();
    return;
  }
  // A viewer or browser that does not start is not reported.
  const QString viewer = Leafmire();
  if (IsFile(viewer)) {
    ShellExec(viewer, ShellArgument(guide));
    return;
  }
  const QFileInfo info(guide);
  // completeBaseName drops only the last suffix: "a.b.gdz" leads to "a.b.html" in the same folder.
  const QString text = info.path() + u'/' + info.completeBaseName() + kBrowserExtension;
  QDesktopServices::openUrl(QUrl::fromLocalFile(IsFile(text) ? text : guide));
}

void SetHelpFolder(const QString& folder) {
  helpFolder = folder;
}

void Beep() {
  ++beeps;
  QApplication::beep();
}

int BeepCount() {
  return beeps;
}

bool OpenLink(const QString& address) {
  // Plain file paths and other text without a scheme are refused before reaching the desktop
  // handler.
  if (!address.contains(QLatin1String("://")) && !address.contains(QLatin1String("mailto:")))
    return false;
  QDesktopServices::openUrl(QUrl(address));
  return true;
}

}  // namespace quorrin
