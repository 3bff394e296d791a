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

}  // namespace

QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter) {
  if (PromptsScripted()) return ScriptedName(folder, filter);
  return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
}

QString SaveFileName(QWidget* parent, const QString& folder, const QString& defaultExtension) {
  if (PromptsScripted()) return ScriptedName(folder, defaultExtension);
  QFileDialog dialog(parent, QString(), folder);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(defaultExtension);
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
