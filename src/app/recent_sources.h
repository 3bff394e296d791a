#pragma once
// Remembered targets of the main window's sources. Every successful save stores, under
// "Targets\<file name of the source>", the source's name, the target name, the three output
// switches and the tokenizer choice; choosing or typing a remembered source brings them back.
// The source box's drop-down list offers the newest remembered sources that still exist.

#include <QString>

class QObject;

namespace quorrin {

class TMainForm;

// The name a control's value is stored under: its object name, less a trailing "Lbl" (any case).
QString ItemName(const QObject& control);
// "Targets\" + the file name of the current source text.
QString TargetSection(const TMainForm& form);

// Restores the remembered values of the current source text into the controls, each with its
// change or click handling; a missing value keeps the control as it is.
void RestoreTarget(TMainForm& form);
// Stores the current values for the current source text, `source` as its name, and moves
// `source` to the top of the drop-down list (found there without regard to case).
void RememberTarget(TMainForm& form, const QString& source);

// Fills the drop-down list with the newest remembered sources (at most 20) and erases the
// sections of older ones. The text of the source box is kept.
void FillRecentSources(TMainForm& form);
// The part of the source box's change handling that restores a remembered target: when the
// text names an existing file whose section exists.
void RestoreRememberedTarget(TMainForm& form);

}  // namespace quorrin
