#pragma once
// The file-open and file-save dialogs of the window. While prompts are scripted (prompts.h) no
// dialog is shown: each call records its start folder and takes the next queued file name, an
// empty name standing for Cancel.

#include <QString>
#include <QStringList>

class QWidget;

namespace quorrin {

// The chosen file name, or an empty text when the user cancelled. `filter` is a list of file
// types as NameFilter makes them, joined by ";;"; the dialog shows their captions.
QString OpenFileName(QWidget* parent, const QString& folder, const QString& filter);
// The dialog lists no file types; defaultExtension ("BAS", "TAP", "TXT") is added to a name
// typed without one. It does not ask about replacing an existing file: the Save command that
// writes it decides that (a tape may be appended to).
QString SaveFileName(QWidget* parent, const QString& folder, const QString& defaultExtension);

// One file type of the open dialog: "caption (patterns)", whose patterns match the extensions
// in any letter case (game.bas, GAME.BAS, Game.Bas), also where a desktop's own dialog compares
// names case-sensitively.
QString NameFilter(const QString& caption, const QStringList& extensions);
// The file type that shows every file.
QString AllFilesFilter();

void QueueFileName(const QString& name);

struct TFileDialogRecord {
  QString Folder;
  QString FilterOrExtension;
};
// The last dialog asked for while scripted.
const TFileDialogRecord& LastFileDialog();

}  // namespace quorrin
