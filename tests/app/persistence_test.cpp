// The main window's controls and placement outlive the window: a window destroyed with some
// state comes back with that state in a new window object that reads the same settings file.

#include "app/persistence.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "app/form_pos.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "core/errors.h"
#include "support/window_app.h"
#include "support/window_test.h"
#include "velmora/ini_files.h"

namespace quorrin {
namespace {

// The main window with its tape dialog, as the program makes them.
struct TWindows : testutil::TMainWindow {
  // Make builds the main window and its tape dialog, just as the program does.
  TWindows() { Make(); }
};

class PersistenceTest : public ::testing::Test {
 public:
  // Both the MainForm section and this monitor set's section are erased, so every test starts with
  // no stored control values or window positions; prompts are scripted so start-up errors are
  // recorded rather than shown.
  void SetUp() override {
    testutil::EnsureApp();
    ScriptPrompts(true);
    velmora::INI().EraseSection("MainForm");
    velmora::INI().EraseSection(Section());
  }
  // The placement section is named after the current set of monitors, so positions are stored
  // separately for each screen setup.
  static std::string Section() { return velmora::ScreenConfigSection(CurrentMonitors()); }
  static std::string Stored(const char* section, const char* name) {
    // "(none)" is returned when the key is absent, which the tests use to tell "not written" apart
    // from an empty value.
    return velmora::INI().ReadString(section, name, "(none)");
  }
};

TEST(PersistenceValues, BoolStrAndBoolVal) {
  EXPECT_EQ(BoolStr(true), "True");
  EXPECT_EQ(BoolStr(false), "False");
  // Any letter case of "true" and the text "1" read as true; an empty string reads as false.
  for (const char* yes : {"True", "TRUE", "true", "1"}) EXPECT_TRUE(BoolVal(yes)) << yes;
  for (const char* no : {"", "False", "FALSE", "false", "0"}) EXPECT_FALSE(BoolVal(no)) << no;
  // Any other text throws EFailure naming the text, including " 1" with its leading space and "2".
  for (const char* bad : {"yes", " 1", "2", "Truth"}) {
    try {
      BoolVal(QString::fromLatin1(bad));
      // This line is reached only if BoolVal returned instead of throwing.
      ADD_FAILURE() << bad;
    } catch (const EFailure& error) {
      EXPECT_EQ(std::string(error.what()),
                "Cannot convert \"" + std::string(bad) + "\" to BOOLEAN");
    }
  }
}

TEST_F(PersistenceTest, ControlsOfSupportedKindsTakePart) {
  {
    TWindows windows;
    QStringList persisted;
    // Only line edits, combo boxes, check boxes and radio buttons are collected, in traversal
    // order, so the spin box DefaultStep is not among them.
    for (QWidget* control : AllControls(*windows.form))
      if (Persist(*control) &&
          (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
           qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control)))
        persisted << control->objectName();
    // The edit box inside the source box and the one inside the step box are parts of them.
    EXPECT_EQ(persisted.join(u' '),
              "SourceFile NewOutput TargetFile PadOutput UseIntExpr InternalTokenizer "
              "ExternalTokenizer");
  }
  // After the window is destroyed, DefaultStep has no stored value, while NewOutput is stored as
  // "True" although the test never changed it.
  EXPECT_EQ(Stored("MainForm", "DefaultStep"), "(none)");
  EXPECT_EQ(Stored("MainForm", "NewOutput"), "True");
}

TEST_F(PersistenceTest, ClosedWindowComesBackAsItWasLeft) {
  {
    TWindows windows;
    windows.form->show();
    windows.Find<QComboBox>("SourceFile")->setEditText("/nowhere/prog.bas");
    windows.Find<QLineEdit>("TargetFile")->setText("/nowhere/out.bas");
    // click() is used, rather than setChecked, so that the NewOutput click handling also runs.
    windows.Find<QCheckBox>("NewOutput")->click();
    windows.Find<QCheckBox>("PadOutput")->setChecked(true);
    windows.Find<QCheckBox>("UseIntExpr")->setChecked(false);
    windows.Find<QRadioButton>("ExternalTokenizer")->setChecked(true);
    windows.Find<QSpinBox>("DefaultStep")->setValue(5);
    // The normal rectangle is set before maximizing, so the stored position is that rectangle with
    // the MAX flag: "40,30,600,420,MAX".
    windows.form->setGeometry(40, 30, 600, 420);
    windows.form->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return windows.form->isMaximized(); }));
  }
  EXPECT_EQ(Stored(Section().c_str(), "MainFormPos"), "40,30,600,420,MAX");
  EXPECT_EQ(Stored("MainForm", "ExternalTokenizer"), "True");

  TWindows windows;
  TMainForm& form = *windows.form;
  EXPECT_EQ(form.SourceFile->currentText(), "/nowhere/prog.bas");
  EXPECT_EQ(form.TargetFile->text(), "/nowhere/out.bas");
  // Restoring "Output File:" ran its click handling: the output row is off and the second
  // Save button stands in the source row.
  EXPECT_FALSE(form.NewOutput->isChecked());
  EXPECT_FALSE(form.TargetFile->isEnabled());
  EXPECT_FALSE(form.SaveBtn2->isHidden());
  EXPECT_TRUE(form.PadOutput->isChecked());
  EXPECT_FALSE(form.UseIntExpr->isChecked());
  EXPECT_TRUE(form.ExternalTokenizer->isChecked());
  EXPECT_FALSE(form.InternalTokenizer->isChecked());
  EXPECT_EQ(form.TokenizerLbl->property("tag").toInt(), 1);
  // The 5 set earlier is not restored; the spin box comes back as 10.
  EXPECT_EQ(form.DefaultStep->value(), 10);
  // The maximized state may exist only as a requested window state until the window is shown.
  EXPECT_TRUE(form.isMaximized() || form.windowState() & Qt::WindowMaximized);
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.isMaximized(); }));
  // While maximized, normalGeometry still holds the stored rectangle, and showNormal returns the
  // window to it.
  EXPECT_EQ(form.normalGeometry(), QRect(40, 30, 600, 420));
  form.showNormal();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form.isMaximized(); }));
  EXPECT_EQ(form.geometry(), QRect(40, 30, 600, 420));
  EXPECT_TRUE(PromptsShown().empty());
}

TEST_F(PersistenceTest, UnreadableSwitchIsReportedOnceAndKeepsItsDesignState) {
  velmora::INI().WriteString("MainForm", "PadOutput", "maybe");
  velmora::INI().WriteString("MainForm", "UseIntExpr", "perhaps");
  velmora::INI().WriteString("MainForm", "NewOutput", "FALSE");
  ClearPromptsShown();
  TWindows windows;
  // Two values cannot be read, but only one error is shown, and it is the one for "maybe".
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Kind, TPromptKind::Error);
  EXPECT_EQ(PromptsShown()[0].Text, "Cannot convert \"maybe\" to BOOLEAN");
  // Both unreadable switches keep their design states: PadOutput off and UseIntExpr on.
  EXPECT_FALSE(windows.form->PadOutput->isChecked());
  EXPECT_TRUE(windows.form->UseIntExpr->isChecked());
  // The controls that could be read were restored, and start-up went on.
  EXPECT_FALSE(windows.form->NewOutput->isChecked());
  EXPECT_FALSE(windows.form->EditBtn->isHidden());
}

TEST_F(PersistenceTest, OnlyAnOwnedWindowReopensMinimized) {
  // MIN is stored for both windows, but only the select window reopens minimized; the main window
  // takes the stored rectangle and is not minimized.
  velmora::INI().WriteString(Section(), "MainFormPos", "10,20,635,462,MIN");
  velmora::INI().WriteString(Section(), "SelectFormPos", "15,25,500,300,MIN");
  TWindows windows;
  EXPECT_FALSE(windows.form->windowState() & Qt::WindowMinimized);
  EXPECT_EQ(windows.form->geometry(), QRect(10, 20, 635, 462));
  EXPECT_TRUE(windows.select->windowState() & Qt::WindowMinimized);
}

TEST_F(PersistenceTest, WindowWithoutANameIsNamedAfterItsClass) {
  QWidget window;
  LoadWindowPos(window);
  // A QWidget with no name gets its class name with the leading Q dropped, so "QWidget" becomes
  // "Widget".
  EXPECT_EQ(window.objectName(), "Widget");
}

}  // namespace
}  // namespace quorrin
