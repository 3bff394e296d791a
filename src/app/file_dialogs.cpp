#include "app/file_dialogs.h"

#include <QFileDialog>
#include <deque>

#include "app/prompts.h"

namespace quorrin {

namespace {

std::deque<QString> names;
TFileDialogRecord last;

QString ScriptedName(const QString& folder, const QString& filterOrExtension) {
  last = {folder, filterOrExtension};
  if (names.empty()) return {};
  QString name = names.front();
  names.pop_front();
  return name;
}

// "*.BAS" in a form that matches any case. The dialogs of GTK and of the desktop portal compare
// names case-sensitively but know character classes, so every letter becomes one: "*.[Bb][Aa][Ss]".
// Windows compares names without regard to case and does not know the classes.
QString AnyCasePattern(const QString& extension) {
#ifdef Q_OS_WIN
  return QStringLiteral("*.") + extension;
#else
  QString pattern = QStringLiteral("*.");
  for (const QChar c : extension) {
    if (c.isLetter())
      pattern += u'[' + c.toUpper() + c.toLower() + u']';
    else
      pattern += c;
  }
  return pattern;
#endif
}

}  // namespace

QString NameFilter(const QString& caption, const QStringList& extensions) {
  QStringList patterns;
  for (const QString& extension : extensions) patterns << AnyCasePattern(extension);
  return caption + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString AllFilesFilter() {
  return QStringLiteral("All files (*)");
}

QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) {
  if (PromptsScripted()) return ScriptedName(folder, filter);
  const TArrowCursor arrow;
  // The captions alone: the patterns that match any case are no pleasure to read.
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter, nullptr,
                                      QFileDialog::HideNameFilterDetails);
}

QString SaveFileName(QWidget* parent, const QString& folder, const QString& defaultExtension) {
  if (PromptsScripted()) return ScriptedName(folder, defaultExtension);
  const TArrowCursor arrow;
  QFileDialog dialog(parent, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultExtension);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

void QueueFileName(const QString& name) {
  names.push_back(name);
}

const TFileDialogRecord& LastFileDialog() {
  return last;
}

}  // namespace quorrin
