// The prompts: the reply codes, the question window of Ask (answers, layout, Ctrl+C), the
// keypad-Enter rule and the real standard boxes.

#include "app/message_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/common.h"
#include "app/prompts.h"
#include "support/window_app.h"
#include "velmora/ini_files.h"

namespace quorrin {
namespace {

// The three captions used by the tape question, by the layout and copy checks, and by the scripted
// Ask calls; their order fixes the object names Button_0, Button_1 and Button_2 that the tests
// look up.
const QStringList kTapeButtons = {"Overwrite", "Append", "Cancel"};

// Builds the tape question with 1 and 2 as the last two arguments; the tests below show these as
// Append being the default button and the answer for Enter, and 2 being the answer for Escape and
// for the close box.
std::unique_ptr<TMessageForm> TapeQuestion() {
  return CreateMessageDialog("File already exists",
                             "The .TAP file already exists.\r\nWhat do you want to do?",
                             TMsgDlgType::Confirmation, kTapeButtons, 1, 2);
}

class MessageFormTest : public ::testing::Test {
 protected:
  // Each test here builds widgets or uses the clipboard, so EnsureApp runs before every one of
  // them.
  void SetUp() override { testutil::EnsureApp(); }
};

TEST_F(MessageFormTest, EachButtonHasItsReplyCode) {
  // Each row pairs a button with the reply code DefaultReply must give; the code is streamed so a
  // failing row names itself.
  const std::pair<TMsgDlgBtn, int> table[] = {
      {TMsgDlgBtn::Yes, 6},       {TMsgDlgBtn::No, 7},    {TMsgDlgBtn::OK, 1},
      {TMsgDlgBtn::Cancel, 2},    {TMsgDlgBtn::Abort, 3}, {TMsgDlgBtn::Retry, 4},
      {TMsgDlgBtn::Ignore, 5},    {TMsgDlgBtn::All, 12},  {TMsgDlgBtn::NoToAll, 13},
      {TMsgDlgBtn::YesToAll, 14}, {TMsgDlgBtn::Help, 9},  {TMsgDlgBtn::Close, 8}};
  for (const auto& [button, reply] : table) EXPECT_EQ(DefaultReply(button), reply) << reply;
}

TEST_F(MessageFormTest, AskAnswersByTheKeyOrButtonThatClosedIt) {
  struct TCase {
    const char* how;
    std::function<void(TMessageForm&)> close;
    int expected;
  } cases[] = {
      {"Enter", [](TMessageForm& f) { QTest::keyClick(&f, Qt::Key_Return); }, 1},
      {"Escape", [](TMessageForm& f) { QTest::keyClick(&f, Qt::Key_Escape); }, 2},
      {"close box", [](TMessageForm& f) { f.close(); }, 2},
      {"click Overwrite", [](TMessageForm& f) { f.findChild<QPushButton*>("Button_0")->click(); },
       0},
      {"click Cancel", [](TMessageForm& f) { f.findChild<QPushButton*>("Button_2")->click(); }, 2},
  };
  // A fresh form is built for each case because every way of answering hides the form, and a
  // hidden form cannot be answered again.
  for (const TCase& c : cases) {
    auto form = TapeQuestion();
    form->show();
    QApplication::setActiveWindow(form.get());
    // Asserting activation stops the case if the window never becomes active, so the key clicks
    // below are not sent to a window that is not yet active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    c.close(*form);
    // The form is only hidden, not destroyed, so AskResult can still read the answer from it
    // afterwards.
    EXPECT_TRUE(form->isHidden()) << c.how;
    EXPECT_EQ(AskResult(*form), c.expected) << c.how;
  }
}

TEST_F(MessageFormTest, AskLaysOutOneRowOfEqualButtonsBelowTheText) {
  auto form = TapeQuestion();
  // The average character size is the unit for the minimum width checked below; requiring a
  // positive width keeps that check from passing trivially with zero.
  const QSize ave = GetAveCharSize(form->font());
  ASSERT_GT(ave.width(), 0);
  ASSERT_EQ(form->Buttons.size(), 3u);
  const int width = form->Buttons[0]->width();
  for (std::size_t i = 0; i < form->Buttons.size(); ++i) {
    QPushButton* button = form->Buttons[i];
    EXPECT_EQ(button->objectName(), QStringLiteral("Button_%1").arg(i));
    EXPECT_EQ(button->text(), kTapeButtons[static_cast<int>(i)]);
    EXPECT_EQ(button->width(), width);
    EXPECT_EQ(button->y(), form->Buttons[0]->y());
    EXPECT_GE(button->y(), form->Message->geometry().bottom());
  }
  // Worked example: with an average width of 7, lround(50 * 7 / 4) = lround(87.5) = 88, plus 4 * 7
  // = 28, so each button must be at least 116 pixels wide.
  EXPECT_GE(width, static_cast<int>(std::lround(50.0 * ave.width() / 4)) + 4 * ave.width());
  EXPECT_TRUE(form->Buttons[1]->isDefault());
  // The row is centred: equal room left and right, to a pixel of rounding.
  const int left = form->Buttons.front()->x();
  // geometry().right() is x + width - 1, so one more pixel is taken off; for a form 400 wide whose
  // last button ends at pixel 339, 400 - 339 - 1 leaves 60 pixels on the right.
  const int right = form->width() - form->Buttons.back()->geometry().right() - 1;
  EXPECT_LE(std::abs(left - right), 1);
  EXPECT_EQ(form->Message->text(), "The .TAP file already exists.\r\nWhat do you want to do?");
  EXPECT_EQ(form->windowTitle(), "File already exists");
  EXPECT_NE(form->findChild<QLabel*>("Image"), nullptr);
}

TEST_F(MessageFormTest, CtrlCCopiesTheQuestionFramedByDividerLines) {
  auto form = TapeQuestion();
  // The accelerator ampersand added here must not appear in the copied text, which expects plain
  // "Overwrite".
  form->findChild<QPushButton*>("Button_0")->setText("&Overwrite");
  form->show();
  QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
  // Each divider is 27 dashes and CRLF; in the expected text each button caption is followed by
  // three spaces.
  const QString divider = QString(27, u'-') + "\r\n";
  EXPECT_EQ(QApplication::clipboard()->text(),
            divider + "File already exists\r\n" + divider +
                "The .TAP file already exists.\r\nWhat do you want to do?\r\n" + divider +
                "Overwrite   Append   Cancel   \r\n" + divider);
  EXPECT_FALSE(form->isHidden()) << "copying does not close the question";
}

TEST_F(MessageFormTest, KeypadEnterReachesNoControlExceptInAConfirmation) {
  QDialog dialog;
  auto* ok = new QPushButton("OK", &dialog);
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
  // Pass 0 has the remap off and pass 1 has it on; the result is reset to Rejected each pass so an
  // accept from the previous pass cannot carry over.
  for (int remap : {0, 1}) {
    RemapEnterKey = remap;
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Keypad Enter must accept the dialog only when RemapEnterKey is 1.
    QTest::keyClick(&dialog, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(dialog.result(), remap ? QDialog::Accepted : QDialog::Rejected) << remap;
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << "the main Enter always works";
  }
  // The global is put back to 0 because it outlives this test; the standard-box test later expects
  // it to be 0.
  RemapEnterKey = 0;
}

TEST_F(MessageFormTest, PointerSnapIsOnOnlyWhenItsSettingReadsOne) {
  auto desktop = velmora::DefaultINI("Desktop");
  // This check runs before the loop writes the key, so it covers a setting that is missing.
  EXPECT_FALSE(ReadMouseSnapSetting()) << "missing";
  // Only the exact text "1" turns snapping on; "yes" reads as off.
  for (const auto& [stored, on] : {std::pair{"1", true}, {"0", false}, {"yes", false}}) {
    desktop->WriteString("Control Panel\\Mouse", "SnapToDefaultButton", stored);
    EXPECT_EQ(ReadMouseSnapSetting(), on) << stored;
  }
}

// Each kind of prompt takes its own kind of scripted answer, and Enter; an answer of another
// kind stops the test program rather than being read as something else.
TEST_F(MessageFormTest, ScriptedAnswersFitTheirKindOfPrompt) {
  ScriptPrompts(true);
  // The four answers are taken in order by the four prompts below: two confirmations first, then
  // two Ask calls.
  for (const TScriptedAnswer& answer :
       {TScriptedAnswer(TReply(TMsgDlgBtn::Yes)), TScriptedAnswer(kPressEnter),
        TScriptedAnswer(TButtonIndex(0)), TScriptedAnswer(kPressEnter)})
    QueueAnswer(answer);
  EXPECT_TRUE(ConfirmDefNo("Replace it?"));
  EXPECT_FALSE(ConfirmDefNo("Replace it?")) << "Enter: the default No";
  EXPECT_EQ(Ask("File already exists", "What now?", kTapeButtons, 1, 2), 0);
  EXPECT_EQ(Ask("File already exists", "What now?", kTapeButtons, 1, 2), 1) << "Enter";
  EXPECT_EQ(PromptsShown().size(), 4u);

  // The threadsafe style re-executes the test binary for the death statement instead of forking a
  // process that already runs a Qt application.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A list-entry answer given to a yes/no confirmation must end the process, with a message that
  // names the wrong kind and the prompt text.
  EXPECT_DEATH(
      {
        QueueAnswer(TListEntry(1));
        ConfirmDefYes("Overwrite the tape?");
      },
      "wrong kind.*Overwrite the tape");
  ScriptPrompts(true);
}

// The real boxes, answered by a timer once they are open.
TEST_F(MessageFormTest, StandardBoxesShowTheirButtonsAndTakeAmpersandsLiterally) {
  // With scripting off, real message boxes open and run their own modal loop, so each answer is
  // scheduled beforehand on a zero-delay timer.
  ScriptPrompts(false);
  QStringList buttons;
  QString text;
  QMessageBox::StandardButton pressed = QMessageBox::NoButton;
  auto answer = [&](QMessageBox::StandardButton with) {
    // The locals are captured by reference so the test can read them after the box closes; the
    // button is captured by value so each call keeps its own choice.
    QTimer::singleShot(0, [&, with] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      buttons.clear();
      for (QAbstractButton* button : box->buttons()) buttons << button->text();
      text = box->text();
      // The default button is recorded before any click, so pressed names the default button and
      // not the button that answered.
      pressed = box->standardButton(box->defaultButton());
      // If the box lacks the requested button it is rejected as Escape would; NoButton is used for
      // exactly this.
      box->button(with) ? box->button(with)->click() : box->reject();
    });
  };
  answer(QMessageBox::Abort);
  ErrorMsg("Something failed");
  EXPECT_EQ(buttons, QStringList{"&Abort"});

  answer(QMessageBox::Yes);
  EXPECT_TRUE(ConfirmDefNo("Download & Install?"));
  EXPECT_EQ(text, "Download & Install?");
  EXPECT_EQ(pressed, QMessageBox::No) << "No is the default button";
  // Showing a real confirmation must leave RemapEnterKey back at 0 once the box has closed.
  EXPECT_EQ(RemapEnterKey, 0);

  answer(QMessageBox::NoButton);  // Escape-like: closed without Yes
  // Rejecting the box yields false even though Yes is the default button.
  EXPECT_TRUE(!ConfirmDefYes("Go on?"));
  EXPECT_EQ(pressed, QMessageBox::Yes);
  // Scripted prompts are switched back on for the tests that follow.
  ScriptPrompts(true);
}

}  // namespace
}  // namespace quorrin
