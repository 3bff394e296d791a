/*
 * Walks a window's widget tree and keeps each persisted control's value in the INI section named
 * after the window's object name. LoadSettings reads each value using the control's current state
 * as the default, so a missing key leaves the control as it is. Restore then sets the control,
 * either through its signals or silently.
 */
#include "app/persistence.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <optional>
#include <string>

#include "app/messages.h"
#include "core/errors.h"
#include "velmora/ini_files.h"

namespace quorrin {

namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

// Child windows are skipped so that their controls do not land in this window's section.
void CollectControls(const QWidget& parent, QList<QWidget*>& controls) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget || widget->isWindow()) continue;
    controls.append(widget);
    // A combo box's edit box and a spin box's text are its own parts.
    if (qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget)) continue;
    CollectControls(*widget, controls);
  }
}

// The stored text of a control, or nothing for a kind that is not kept.
std::optional<QString> StoredText(const QWidget& control) {
  if (auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (auto* combo = qobject_cast<const QComboBox*>(&control)) return combo->currentText();
  if (auto* check = qobject_cast<const QCheckBox*>(&control)) return BoolStr(check->isChecked());
  if (auto* radio = qobject_cast<const QRadioButton*>(&control)) return BoolStr(radio->isChecked());
  return std::nullopt;
}

// The default handed to the store: the current state, switches as "1" or "0".
QString CurrentDefault(const QWidget& control) {
  if (auto* check = qobject_cast<const QCheckBox*>(&control))
    return check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  if (auto* radio = qobject_cast<const QRadioButton*>(&control))
    return radio->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
  return StoredText(control).value_or(QString());
}

void Restore(QWidget& control, const QString& text, bool fireEvents) {
  // The optional blocker mutes the control's signals until the function returns.
  std::optional<QSignalBlocker> quiet;
  if (!fireEvents) quiet.emplace(&control);
  if (auto* edit = qobject_cast<QLineEdit*>(&control)) {
    edit->setText(text);
  } else if (auto* combo = qobject_cast<QComboBox*>(&control)) {
    // Not found in the list: an editable combo takes the text as typed, and a fixed one is left
    // with no selection.
    const int index = combo->findText(text);
    if (index >= 0)
      combo->setCurrentIndex(index);
    else if (combo->isEditable())
      combo->setEditText(text);
    else
      combo->setCurrentIndex(-1);
  } else if (auto* check = qobject_cast<QCheckBox*>(&control)) {
    const bool value = BoolVal(text);
    check->setChecked(value);
    // setChecked does not emit clicked, so it is emitted by hand to run the user's click handler.
    if (fireEvents) emit check->clicked(value);
  } else if (auto* radio = qobject_cast<QRadioButton*>(&control)) {
    const bool value = BoolVal(text);
    // A radio button whose state already matches is left alone, so no click is emitted.
    if (value == radio->isChecked()) return;
    radio->setChecked(value);
    if (fireEvents) emit radio->clicked(value);
  }
}

}  // namespace

QString BoolStr(bool value) {
  return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool BoolVal(const QString& text) {
  if (text.isEmpty() || text == QLatin1String("0") ||
      text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
    return false;
  if (text == QLatin1String("1") || text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
    return true;
  throw EFailure(msg::CannotConvertToBoolean(Utf8(text)));
}

QList<QWidget*> AllControls(const QWidget& window) {
  QList<QWidget*> controls;
  CollectControls(window, controls);
  return controls;
}

bool Persist(const QWidget& control) {
  const QString name = control.objectName();
  // An unset "persist" property gives an invalid variant that is not equal to false, so the
  // control is kept.
  return !name.isEmpty() && !name.startsWith(u'_') && control.property("persist") != false;
}

void LoadSettings(QWidget& window, bool fireEvents) {
  const std::string section = Utf8(window.objectName());
  // Only the first failure is kept. Restoring goes on for the remaining controls before it is
  // raised.
  std::optional<EFailure> firstFailure;
  for (QWidget* control : AllControls(window)) {
    // Kinds that are not stored are skipped before the store is read.
    if (!Persist(*control) || !StoredText(*control)) continue;
    const QString text = QString::fromStdString(velmora::INI().ReadString(
        section, Utf8(control->objectName()), Utf8(CurrentDefault(*control))));
    try {
      Restore(*control, text, fireEvents);
    } catch (const EFailure& failure) {
      if (!firstFailure) firstFailure = failure;
    }
  }
  if (firstFailure) throw *firstFailure;
}

void SaveSettings(QWidget& window) {
  const std::string section = Utf8(window.objectName());
  for (QWidget* control : AllControls(window)) {
    if (!Persist(*control)) continue;
    if (const std::optional<QString> text = StoredText(*control))
      velmora::INI().WriteString(section, Utf8(control->objectName()), Utf8(*text));
  }
}

}  // namespace quorrin
