// The tape dialog: which entry it preselects, what it returns, and the choice remembered per
// tape name, driven through the main window's Load as the user meets it.

#include "app/select_form.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "app/common.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "core/tape.h"
#include "support/program_lines.h"
#include "support/window_app.h"
#include "support/window_test.h"

namespace quorrin {
namespace {

using testutil::ImageOf;

// Every test starts with the main window open, so the helpers below can drive its source box and
// Load button directly.
class SelectFormTest : public testutil::TWindowTest {
 protected:
  void SetUp() override {
    TWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open());
  }

  // A tape holding one program per name, each a single PRINT line.
  QString Tape(const QString& fileName, const std::vector<std::u16string>& names) {
    std::vector<std::uint8_t> tape;
    for (const std::u16string& name : names) {
      const TImage image = ImageOf({{10, "\xF5"}});
      const auto blocks = BuildTapeProgram(image, name, TProgramInfo::ForImage(image.size()));
      tape.insert(tape.end(), blocks.begin(), blocks.end());
    }
    // Some tape names carry a subfolder, as "sub/game.tap" does, so the folder must exist before
    // writing.
    QDir().mkpath(QFileInfo(Path(fileName)).path());
    testutil::WriteBytes(Path(fileName), tape);
    return Path(fileName);
  }

  void Load(const QString& path) {
    form->findChild<QComboBox*>("SourceFile")->setEditText(path);
    form->findChild<QPushButton*>("LoadBtn")->click();
  }
  QString FirstLine() {
    return form->findChild<QPlainTextEdit*>("PreText")->toPlainText().section(u'\n', 0, 0);
  }
  // The key uses only the tape's file name, not its folder, so tapes of the same name in different
  // folders share one remembered choice.
  static QString Section(const QString& tapeName) { return "CONFIG\\TapeFiles\\" + tapeName; }
};

TEST_F(SelectFormTest, PreselectsTheRememberedProgramAndRemembersTheChoice) {
  struct TCase {
    const char* situation;
    const char* tapeName;
    int remembered;  // -1: nothing stored yet
    TScriptedAnswer answer;
    int preselected;     // row, -1 none
    const char* loaded;  // nullptr: the load was cancelled, the window unchanged
    int storedAfter;
  } cases[] = {
      {"nothing remembered", "fresh", -1, kPressEnter, 0, "#program one", 1},
      {"remembered beyond the count", "beyond", 5, kPressEnter, 2, "#program three", 3},
      {"remembered 0 selects nothing", "zero", 0, kPressEnter, -1, nullptr, 0},
      {"remembered 0, then a click", "zeroclick", 0, TListEntry(2), -1, "#program two", 2},
      {"the second chosen", "second", -1, TListEntry(2), 0, "#program two", 2},
      {"cancel", "cancel", 2, TListEntry(0), 1, nullptr, 2},
  };
  // Each case stores its remembered index first, then loads a plain listing, so a cancelled tape
  // load can be seen leaving "1 REM" in place.
  for (const TCase& c : cases) {
    const QString name = QString::fromLatin1(c.tapeName);
    // A remembered value of -1 writes nothing, which leaves the section absent.
    if (c.remembered >= 0) WriteInteger(Section(name), "ItemIndex", c.remembered);
    const QString path = Tape(name + ".tap", {u"one", u"two", u"three"});
    testutil::WriteBytes(Path("before.txt"), {'1', ' ', 'R', 'E', 'M'});
    Load(Path("before.txt"));  // what a cancelled load leaves in place
    // The prompts are cleared after loading the listing so that only the tape's dialog is counted,
    // and the answer is queued before the click that shows it.
    ClearPromptsShown();
    QueueAnswer(c.answer);
    Load(path);
    ASSERT_EQ(PromptsShown().size(), 1u) << c.situation;
    const TPromptRecord& shown = PromptsShown()[0];
    EXPECT_EQ(shown.Kind, TPromptKind::Select);
    // The stored ItemIndex counts from 1 and DefaultIndex counts rows from 0. A stored 2
    // preselects row 1, a stored 5 on a three-program tape is clamped to row 2, and a stored 0
    // selects nothing, so Enter loads nothing.
    EXPECT_EQ(shown.DefaultIndex, c.preselected) << c.situation;
    EXPECT_EQ(shown.Buttons.size(), 3);
    EXPECT_EQ(shown.Buttons[1], "002 - 00000037 - two        - 6 bytes") << c.situation;
    EXPECT_EQ(FirstLine(), QString::fromLatin1(c.loaded ? c.loaded : "1 REM")) << c.situation;
    // Loading the listing leaves HexMem empty, so it holds a value only when a tape program was
    // actually loaded.
    EXPECT_EQ(form->HexMem.has_value(), c.loaded != nullptr) << c.situation;
    // The -1 default tells a missing key apart from a stored 0. A cancel keeps the old value, and
    // choosing entry 2 stores 2.
    EXPECT_EQ(ReadInteger(Section(name), "ItemIndex", -1), c.storedAfter) << c.situation;
  }
}

// The first load stores choice 2 under "game.tap". The second tape has only two programs, and with
// no answer queued it loads b, the row that the stored 2 preselects.
TEST_F(SelectFormTest, ANewTapeOfARememberedNamePreselectsTheChoice) {
  QueueAnswer(TListEntry(2));
  Load(Tape("game.tap", {u"one", u"two", u"three"}));
  ClearPromptsShown();
  Load(Tape("sub/game.tap", {u"a", u"b"}));
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].DefaultIndex, 1);
  EXPECT_EQ(FirstLine(), "#program b");
}

// With a single program no dialog appears, and the stored 3 is left untouched even though it
// exceeds the count.
TEST_F(SelectFormTest, ATapeWithOneProgramLoadsItWithoutAsking) {
  WriteInteger(Section("single"), "ItemIndex", 3);
  Load(Tape("single.tap", {u"only"}));
  EXPECT_TRUE(PromptsShown().empty());
  EXPECT_EQ(FirstLine(), "#program only");
  EXPECT_EQ(ReadInteger(Section("single"), "ItemIndex", -1), 3);
}

// Prepare with 0 leaves no row current, so OK stays disabled until one is. Chosen reports row 0 as
// 1 when accepted and gives 0 on reject.
TEST_F(SelectFormTest, OkFollowsTheSelectionAndADoubleClickChooses) {
  TSelectForm dialog;
  dialog.Prepare({"first", "second"}, 0);
  EXPECT_FALSE(dialog.OkBtn->isEnabled());
  dialog.ListBox->setCurrentRow(1);
  EXPECT_TRUE(dialog.OkBtn->isEnabled());
  // The dialog is shown so the list has geometry to click into. The single click selects row 0 and
  // the double click accepts it.
  dialog.show();
  const QPoint first = dialog.ListBox->visualItemRect(dialog.ListBox->item(0)).center();
  QTest::mouseClick(dialog.ListBox->viewport(), Qt::LeftButton, {}, first);
  QTest::mouseDClick(dialog.ListBox->viewport(), Qt::LeftButton, {}, first);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(dialog.result()), 1);
  EXPECT_EQ(dialog.Chosen(QDialog::Rejected), 0);
}

}  // namespace
}  // namespace quorrin
