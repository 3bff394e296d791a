#pragma once
// Window placement for a real window: the monitors as the windowing system reports them, and the
// placement rules of velmora/form_pos.h applied to the window's normal geometry and state. The
// value is "<name>Pos" in the section of the current desktop size.

#include <QString>

#include "velmora/form_pos.h"

class QWidget;

namespace quorrin {

namespace velmora {
class TIniFile;
}

// The screens in the system's order, in the coordinates windows are placed in.
velmora::TMonitors CurrentMonitors();

// Places the window as stored; a window without an object name gets its class name without the
// leading letter ("TMainForm" -> "MainForm"). Call before the window is first shown. Without a
// store the program's own branch (INI) is used; without a name the window's object name. With
// nothing stored the window keeps its designed size and the desktop chooses its place.
void LoadWindowPos(QWidget& window, velmora::TIniFile* store = nullptr,
                   const QString& name = QString());
// Writes the window's current position string; nothing when the name is empty or the window
// has never been shown (it has no place of its own yet).
void SaveWindowPos(QWidget& window, velmora::TIniFile* store = nullptr,
                   const QString& name = QString());

// The position string of a real window.
std::string WindowPosStr(const QWidget& window);

}  // namespace quorrin
