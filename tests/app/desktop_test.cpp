// What people expect of a desktop program: a file dropped on the window loads, Enter in the
// source box loads, Ctrl+O, Ctrl+R and Ctrl+S work, a busy command shows the wait cursor, and
// the file dialogs show files whatever the case of their names without asking twice about
// replacing one.

#include <fnmatch.h>
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include "app/file_dialogs.h"
#include "app/hex_view.h"
#include "support/main_form_fixture.h"

namespace quorrin {
namespace {

using testutil::kProgram;
using testutil::MainFormTest;
using testutil::ReadBytes;

// Drags `data` over `target` and drops it there, as the window system delivers a drop: the
// enter event first, and the drop only when the enter was accepted.
bool DropOn(QWidget* target, const QMimeData& data) {
  const QPointF point = QRectF(target->rect()).center();
  QDragEnterEvent enter(point.toPoint(), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(point, enter.dropAction(), &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

QMimeData* FileData(const QString& path) {
  auto* data = new QMimeData;
  data->setUrls({QUrl::fromLocalFile(path)});
  // File managers add the address as text as well; text boxes would insert it.
  data->setText(QUrl::fromLocalFile(path).toString());
  return data;
}

TEST_F(MainFormTest, AFileDroppedAnywhereOnTheWindowLoads) {
  const char* targets[] = {"MainForm", "PreText", "PostText", "SourceFile", "TargetFile"};
  for (const char* name : targets) {
    TearDown();
    SetUp();
    // The editors are shown and writable, the state in which they take dropped text themselves.
    Load("prog.txt");
    Click("RenumBtn");
    QWidget* target = form.get();
    if (QString::fromLatin1(name) == "PreText" || QString::fromLatin1(name) == "PostText")
      target = Find<QPlainTextEdit>(name)->viewport();
    else if (QString::fromLatin1(name) == "SourceFile")
      target = Find<QComboBox>(name)->lineEdit();
    else if (QString::fromLatin1(name) != "MainForm")
      target = Find(name);
    const std::unique_ptr<QMimeData> data(FileData(Path("prog.bas")));
    EXPECT_TRUE(DropOn(target, *data)) << name;
    EXPECT_EQ(form->HexMem, kProgram) << name;
    EXPECT_EQ(Find<QComboBox>("SourceFile")->currentText(), Path("prog.bas")) << name;
    EXPECT_EQ(Text("PreText"), QStringLiteral("#program prog\n   5 PRINT \"A\"\n   7 GOTO 5"))
        << name;
    EXPECT_TRUE(Prompts().empty()) << name;
  }

  // What is not a file is refused, and a folder is no file.
  QMimeData text;
  text.setText(QStringLiteral("10 PRINT"));
  EXPECT_FALSE(DropOn(form.get(), text));
  QMimeData folder;
  folder.setUrls({QUrl::fromLocalFile(Path(QString()))});
  EXPECT_FALSE(DropOn(form.get(), folder));
  EXPECT_EQ(Find<QComboBox>("SourceFile")->currentText(), Path("prog.bas"));
}

TEST_F(MainFormTest, EnterInTheSourceBoxLoads) {
  auto* source = Find<QComboBox>("SourceFile");
  source->setEditText(Path("prog.bas"));
  QTest::keyClick(source->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form->HexMem, kProgram);

  // A name of a missing file disables Load, and Enter with it.
  source->setEditText(Path("missing.txt"));
  QTest::keyClick(source->lineEdit(), Qt::Key_Return);
  EXPECT_EQ(form->HexMem, kProgram);
  EXPECT_TRUE(Prompts().empty());
}

TEST_F(MainFormTest, ControlKeysBrowseRenumberAndSave) {
  // Typed anywhere in the window, the listing editor included.
  auto press = [this](Qt::Key key) {
    QTest::keyClick(Find<QPlainTextEdit>("PreText"), key, Qt::ControlModifier);
  };
  Target("out.txt");
  QueueFileName(Path("prog.txt"));
  press(Qt::Key_O);
  EXPECT_EQ(Text("PreText"), QStringLiteral("  5 PRINT \"A\"\n  7 GOTO 5"));
  press(Qt::Key_R);
  EXPECT_EQ(Text("PostText"), QStringLiteral("  10 PRINT \"A\"\n  20 GOTO %10"));
  press(Qt::Key_S);
  EXPECT_EQ(ReadBytes(Path("out.txt")), Bytes("  10 PRINT \"A\"\r\n  20 GO TO %10\r\n"));
  EXPECT_FALSE(Find("SaveBtn")->isEnabled());

  // With "Output File:" unchecked Ctrl+S is the Save of the source row.
  Click("NewOutput");
  Target("second.txt");
  press(Qt::Key_R);
  press(Qt::Key_S);
  EXPECT_EQ(ReadBytes(Path("second.txt")), Bytes("  10 PRINT \"A\"\r\n  20 GO TO %10\r\n"));

  // A disabled command stays disabled: nothing to save, and no second save.
  ClearPromptsShown();
  press(Qt::Key_S);
  ASSERT_TRUE(Prompts().empty());
}

TEST_F(MainFormTest, AWorkingCommandShowsTheWaitCursorUntilItEnds) {
  std::vector<Qt::CursorShape> seen;
  QObject::connect(Find<QPlainTextEdit>("PostText"), &QPlainTextEdit::textChanged, [&seen] {
    seen.push_back(QApplication::overrideCursor() ? QApplication::overrideCursor()->shape()
                                                  : Qt::ArrowCursor);
  });
  Load("prog.txt");
  Click("RenumBtn");
  EXPECT_EQ(seen, std::vector<Qt::CursorShape>{Qt::WaitCursor});
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // A failed command ends with its error box and no wait cursor left behind.
  Find<QPlainTextEdit>("PreText")->setPlainText(QStringLiteral("10 PRINT\n10 PRINT"));
  ClearPromptsShown();
  Click("RenumBtn");
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The patterns of one file type of a filter text "caption (p1 p2);;caption (p3)".
std::map<QString, QStringList> FileTypes(const QString& filter) {
  std::map<QString, QStringList> types;
  static const QRegularExpression type(QStringLiteral("^(.*) \\((.*)\\)$"));
  for (const QString& entry : filter.split(QStringLiteral(";;"))) {
    const QRegularExpressionMatch match = type.match(entry);
    if (match.hasMatch()) types[match.captured(1)] = match.captured(2).split(u' ');
  }
  return types;
}

// Whether a desktop dialog that compares names case-sensitively (fnmatch, as GTK does) shows
// the file under one of the patterns.
bool Shows(const QStringList& patterns, const char* fileName) {
  for (const QString& pattern : patterns)
    if (fnmatch(pattern.toUtf8().constData(), fileName, 0) == 0) return true;
  return false;
}

TEST_F(MainFormTest, TheOpenDialogShowsFilesWhateverTheCaseOfTheirNames) {
  QueueFileName(QString());
  Click("SourceBtn");
  const auto types = FileTypes(LastFileDialog().FilterOrExtension);
  const struct {
    const char* type;
    std::vector<const char*> shown;
    std::vector<const char*> hidden;
  } cases[] = {
      {"All Supported Files",
       {"GAME.BAS", "game.bas", "Game.Bas", "tape.tap", "list.TXT"},
       {"game.bas.bak", "notes.doc"}},
      {"ZX Spectrum Next BASIC files", {"GAME.BAS", "game.bas"}, {"tape.tap"}},
      {"ZX Spectrum Next TAPE files", {"TAPE.TAP", "tape.tap"}, {"game.bas"}},
      {"Text Files", {"LIST.TXT", "list.txt"}, {"game.bas"}},
      {"All files", {"game.bas", "notes.doc", "README"}, {}},
  };
  for (const auto& c : cases) {
    const auto type = types.find(QString::fromLatin1(c.type));
    ASSERT_NE(type, types.end()) << c.type;
    for (const char* name : c.shown)
      EXPECT_TRUE(Shows(type->second, name)) << c.type << ": " << name;
    for (const char* name : c.hidden)
      EXPECT_FALSE(Shows(type->second, name)) << c.type << ": " << name;
  }
  EXPECT_EQ(types.begin()->first, QStringLiteral("All Supported Files"))
      << "the first, chosen at start";
}

// The real save dialog: choosing an existing file accepts it without a question, which the Save
// command asks instead (Overwrite or Append for a tape).
TEST_F(MainFormTest, TheSaveDialogDoesNotAskAboutReplacingAFile) {
  testutil::WriteBytes(Path("game.tap"), {1, 2, 3});
  ScriptPrompts(false);
  int questions = 0;
  // Answers whatever turns up, every 50 ms while the dialog runs: a question box is counted and
  // answered Yes; the dialog gets the existing file's name typed into its name box, then what
  // its Save button and Enter run (queued, so that the next look comes while it runs).
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      ++questions;
      box->button(QMessageBox::Yes)->click();
    } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText("game.tap");
      QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }
  });
  answer.start(50);
  const QString chosen = SaveFileName(form.get(), Path(QString()), QStringLiteral("TAP"));
  answer.stop();
  ScriptPrompts(true);
  EXPECT_EQ(chosen, Path("game.tap"));
  EXPECT_EQ(questions, 0);
}

}  // namespace
}  // namespace quorrin
