#include "app/recent_sources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <string>

#include "app/main_form.h"
#include "velmora/file_list.h"
#include "velmora/ini_files.h"

namespace quorrin {

namespace {

std::string Utf8(const QString& text) {
  return text.toStdString();
}

std::string ValueName(const QObject& control) {
  return Utf8(ItemName(control));
}

// Sets a check box from its stored switch (its current state when none), then clicks it.
void RestoreSwitch(velmora::TIniFile& store, const std::string& section, QCheckBox& box) {
  const bool value = store.ReadBool(section, ValueName(box), box.isChecked());
  box.setChecked(value);
  emit box.clicked(value);
}

void Choose(QRadioButton& button) {
  button.setChecked(true);
  emit button.clicked(true);
}

}  // namespace

QString ItemName(const QObject& control) {
  QString name = control.objectName();
  if (qobject_cast<const QLabel*>(&control) && name.endsWith(QLatin1String("Lbl"))) name.chop(3);
  return name;
}

QString TargetSection(const TMainForm& form) {
  return QString::fromStdString(velmora::TargetSectionOf(Utf8(form.SourceFile->currentText())));
}

void RestoreTarget(TMainForm& form) {
  velmora::TIniFile& store = velmora::INI();
  const std::string section = Utf8(TargetSection(form));

  const QString target = QString::fromStdString(
      store.ReadString(section, ValueName(*form.TargetFile), Utf8(form.TargetFile->text())));
  {
    // Set quietly, then announced once, so the change handling runs even for the same text.
    const QSignalBlocker quiet(form.TargetFile);
    form.TargetFile->setText(target);
  }
  emit form.TargetFile->textChanged(target);

  for (QCheckBox* box : {form.NewOutput, form.PadOutput, form.UseIntExpr})
    RestoreSwitch(store, section, *box);

  const int tokenizer = store.ReadInteger(section, ValueName(*form.TokenizerLbl),
                                          form.TokenizerLbl->property("tag").toInt());
  for (QRadioButton* button : {form.InternalTokenizer, form.ExternalTokenizer}) {
    const QSignalBlocker quiet(button);
    // An exclusive button cannot be unchecked on its own.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
  }
  Choose(tokenizer != 0 ? *form.ExternalTokenizer : *form.InternalTokenizer);
}

void RememberTarget(TMainForm& form, const QString& source) {
  velmora::TIniFile& store = velmora::INI();
  const std::string section = Utf8(TargetSection(form));
  store.WriteString(section, "", Utf8(source));
  store.WriteString(section, ValueName(*form.TargetFile), Utf8(form.TargetFile->text()));
  for (QCheckBox* box : {form.NewOutput, form.PadOutput, form.UseIntExpr})
    store.WriteBool(section, ValueName(*box), box->isChecked());
  const int tokenizer = form.ExternalTokenizer->isChecked() ? 1 : 0;
  form.TokenizerLbl->setProperty("tag", tokenizer);
  store.WriteInteger(section, ValueName(*form.TokenizerLbl), tokenizer);

  // Reordering the list must leave the text in the box, and its handling, alone.
  QComboBox& list = *form.SourceFile;
  const QSignalBlocker quiet(&list);
  const QString text = list.currentText();
  const int index = list.findText(source, Qt::MatchFixedString);
  if (index >= 0) list.removeItem(index);
  list.insertItem(0, source);
  list.setEditText(text);
}

void FillRecentSources(TMainForm& form) {
  QComboBox& list = *form.SourceFile;
  const QString text = list.currentText();
  {
    const QSignalBlocker quiet(&list);
    list.clear();
    for (const std::string& name : velmora::RecentSources(velmora::INI()))
      list.addItem(QString::fromStdString(name));
    // No item is chosen yet, so that choosing the first one is a change like any other.
    list.setCurrentIndex(-1);
  }
  if (list.currentText() != text) list.setEditText(text);
}

void RestoreRememberedTarget(TMainForm& form) {
  const QString source = form.SourceFile->currentText();
  if (!QFileInfo(source).isFile()) return;
  if (!velmora::INI().SectionExists(Utf8(TargetSection(form)))) return;
  RestoreTarget(form);
}

}  // namespace quorrin
