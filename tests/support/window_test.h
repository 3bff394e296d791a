#pragma once
// The main window in a test: made with its tape dialog as the program makes them, shown and
// waited for until it is active, and driven by its controls' names; and the fixture of the tests
// that use it, with the one application, scripted prompts, the windows' remembered settings
// forgotten and a scratch folder.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QString>
#include <QTest>
#include <memory>

#include "app/form_pos.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "support/scratch_folder.h"
#include "support/window_app.h"
#include "velmora/ini_files.h"

namespace quorrin::testutil {

// Windows remember their controls, placement and remembered targets in the test program's
// settings branch. A test that needs a window as designed forgets what earlier tests of the same
// program left there. Call after EnsureApp().
inline void ForgetWindowSettings() {
  velmora::TIniFile& store = velmora::INI();
  for (const char* section : {"MainForm", "SelectForm", "Targets"}) store.EraseSection(section);
  store.EraseSection(velmora::ScreenConfigSection(CurrentMonitors()));
}

// The main window and its tape dialog.
struct TMainWindow {
  ~TMainWindow() { Close(); }

  // Makes them as the program does (without its update check).
  void Make() {
    form = std::make_unique<TMainForm>();
    select = std::make_unique<TSelectForm>(form.get());
    form->SetSelectForm(select.get());
  }
  // Shows the window and waits until it is active, so that its first activation has run.
  void ShowActive() const {
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  }
  // The dialog goes first: it belongs to the window.
  void Close() {
    select.reset();
    form.reset();
  }

  template <typename T = QWidget>
  T* Find(const char* name) const {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* name) const { Find<QAbstractButton>(name)->click(); }

  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TSelectForm> select;
};

class TWindowTest : public ::testing::Test, public TMainWindow {
 public:
  void SetUp() override {
    EnsureApp();
    ForgetWindowSettings();
    ScriptPrompts(true);
  }
  void TearDown() override { Close(); }

  // The window as the program opens it: made, shown and active.
  void Open() {
    Make();
    ShowActive();
  }

  // `name` in the scratch folder, as the window's controls take a path; the folder itself for
  // an empty name.
  QString Path(const QString& name) const {
    const QString folder = QString::fromStdString(scratch.Path().string());
    return name.isEmpty() ? folder : folder + u'/' + name;
  }

  TScratchFolder scratch;
};

}  // namespace quorrin::testutil
