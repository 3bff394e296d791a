#pragma once
// Shared by the windows: the settings they read and write, and the start and end routines every
// window runs. The settings live in the per-user store of src/velmora.

#include <QString>

class QWidget;

namespace quorrin {

// Values of the program's settings branch. Sections are "\"-separated paths ("CONFIG",
// "CONFIG\TapeFiles\GAME"); a missing value gives the default.
QString ReadDirectory(const QString& section, const QString& name, const QString& defaultDir);
void WriteDirectory(const QString& section, const QString& name, const QString& dir);
int ReadInteger(const QString& section, const QString& name, int defaultValue);
void WriteInteger(const QString& section, const QString& name, int value);

// "SnapToDefaultButton" of "Control Panel\Mouse" in the mouse branch is "1"; false when missing.
bool ReadMouseSnapSetting();

// The folder of the executable, with a trailing separator.
QString ProgramFolder();

// Restores the window placement and then the option controls, firing their change handlers;
// CommonFormDestroy saves them. Window placement and control persistence plug in here.
void CommonFormCreate(QWidget& form);
void CommonFormDestroy(QWidget& form);

}  // namespace quorrin
