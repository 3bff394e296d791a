#pragma once
// The file-open and file-save dialogs of the window. While prompts are scripted (prompts.h) no
// dialog is shown: each call records its start folder and takes the next queued file name, an
// empty name standing for Cancel.

#include <QString>

class QWidget;

namespace quorrin {

// The chosen file name, or an empty text when the user cancelled.
QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter);
// The dialog lists no file types; defaultExtension ("BAS", "TAP", "TXT") is added to a name
// typed without one.
QString SaveFileName(QWidget* parent, const QString& folder, const QString& defaultExtension);

void QueueFileName(const QString& name);

struct TFileDialogRecord {
  QString Folder;
  QString FilterOrExtension;
};
// The last dialog asked for while scripted.
const TFileDialogRecord& LastFileDialog();

}  // namespace quorrin
