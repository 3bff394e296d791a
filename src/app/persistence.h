#pragma once
// Keeps the input controls of a window from one run to the next without per-control code. Each
// edit box, combo box, check box and radio button whose object name is set (and does not begin
// with "_") is stored under that name in the window's own section of the settings branch
// ("MainForm", "SelectForm"). A control whose "persist" property is false stays out, as do all
// controls of other kinds (labels, buttons, spin boxes, text editors, lists).
//
// Restoring goes through the controls' own signals, so its side effects are those of the user's
// input: an edit text is set with its change signal, a check box is set and then clicked, a radio
// button is set and clicked only when its stored state differs.

#include <QList>
#include <QString>

class QWidget;

namespace quorrin {

// "True" / "False".
QString BoolStr(bool value);
// "", "0" and "False" (any case) are false, "1" and "True" (any case) are true; anything else
// raises EFailure with msg::CannotConvertToBoolean.
bool BoolVal(const QString& text);

// The window's controls depth first, each followed by its own, in creation order. The parts a
// combo or spin box is made of are not controls of the window.
QList<QWidget*> AllControls(const QWidget& window);
bool Persist(const QWidget& control);

// Restores every persisted control from the window's section. A stored switch that cannot be
// read leaves its control as designed; the others are still restored, and then the first such
// failure is raised (EFailure). With fireEvents false the controls are set silently.
void LoadSettings(QWidget& window, bool fireEvents = true);
// Writes every persisted control; values of controls that no longer exist stay in the store.
void SaveSettings(QWidget& window);

}  // namespace quorrin
