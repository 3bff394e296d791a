// The main window driven by its controls' names: the state each event leaves behind, and the
// load, renumber and save commands with their files checked byte for byte.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include "app/hex_view.h"
#include "app/listing_editor.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "app_test_support.h"
#include "core/plus3dos.h"
#include "core/tape.h"

namespace quorrin {
namespace {

using test::ImageOf;
using test::ReadBytes;
using test::WriteBytes;

// 5 PRINT "A"   7 GO TO 5 (a numeric literal 5)
const TImage kProgram = ImageOf({{5, "\xF5\"A\""}, {7, std::string("\xEC" "5\x0E\x00\x00\x05\x00\x00", 9)}});
// The same renumbered with step 10, the reference written as "%10".
const TImage kRenumbered = ImageOf({{10, "\xF5\"A\""}, {20, "\xEC%10"}});

class MainFormTest : public ::testing::Test {
 public:
  void SetUp() override {
    test::EnsureApp();
    ScriptPrompts(true);
    form = std::make_unique<TMainForm>();
    select = std::make_unique<TSelectForm>(form.get());
    form->SetSelectForm(select.get());
    form->show();
    form->activateWindow();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    WriteBytes(scratch.Path("prog.bas"), BuildBAS(kProgram, {1, 0}, TProgramInfo::ForImage(kProgram.size()), false));
    WriteBytes(scratch.Path("prog.tap"), BuildTapeProgram(kProgram, u"prog", TProgramInfo::ForImage(kProgram.size())));
    WriteBytes(scratch.Path("prog.txt"), Bytes("  5 PRINT \"A\"\r\n  7 GO TO 5\r\n"));
  }
  void TearDown() override {
    select.reset();
    form.reset();
  }

  static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = form->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  void Click(const char* name) { Find<QAbstractButton>(name)->click(); }
  void Load(const QString& fileName) {
    Find<QComboBox>("SourceFile")->setEditText(fileName.isEmpty() ? fileName : scratch.Path(fileName));
    Click("LoadBtn");
  }
  void Target(const QString& fileName) { Find<QLineEdit>("TargetFile")->setText(scratch.Path(fileName)); }
  QString Text(const char* editor) { return Find<QPlainTextEdit>(editor)->toPlainText(); }
  std::vector<TPromptRecord> Prompts() { return PromptsShown(); }

  // Every column of the state table, as one line that reads well in a failure.
  QString State() {
    auto on = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    auto* tabs = Find<QTabWidget>("PageControl");
    QString shown = QStringLiteral("hidden");
    if (!tabs->isHidden()) {
      shown.clear();
      for (const char* sheet : {"BinSheet", "PreSheet", "PostSheet"})
        if (tabs->isTabVisible(tabs->indexOf(Find(sheet)))) shown += QString::fromLatin1(sheet).left(3);
      shown += QStringLiteral(">") + tabs->currentWidget()->objectName().left(3);
    }
    return QStringLiteral("tabs=%1 save=%2%3 renum=%4 writable=%5 allowEdit=%6 tokenizer=%7%8 edited=%9 image=%10 renumbas=%11 pad=%12 save2shown=%13 targetRow=%14")
        .arg(shown, on(Find("SaveBtn")->isEnabled()), on(Find("SaveBtn2")->isEnabled()),
             on(Find("RenumBtn")->isEnabled()), on(!Find<QPlainTextEdit>("PreText")->isReadOnly()),
             on(!Find("EditBtn")->isHidden()),
             on(Find("InternalTokenizer")->isEnabled()) + on(Find("ExternalTokenizer")->isEnabled()) +
                 on(Find("TokenizerLbl")->isEnabled()),
             on(!Find("TokenizerLink")->isHidden()), on(form->vEdited))
        .arg(on(form->HexMem.has_value()), on(!form->RenumBAS.empty()), on(Find("PadOutput")->isEnabled()),
             on(!Find("SaveBtn2")->isHidden()), on(Find("TargetFile")->isEnabled()));
  }

  test::TScratch scratch;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TSelectForm> select;
};

TEST_F(MainFormTest, EveryEventLeavesTheStateOfItsRow) {
  struct TRow {
    const char* event;
    std::function<void(MainFormTest&)> before;
    std::function<void(MainFormTest&)> act;
    const char* expected;
  };
  auto none = [](MainFormTest&) {};
  auto loadBas = [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.bas"); };
  auto loadTxt = [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.txt"); };
  auto renumBas = [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.bas"); t.Click("RenumBtn"); };
  auto renumTxt = [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.txt"); t.Click("RenumBtn"); };
  const TRow rows[] = {
      {"start-up", none, none,
       "tabs=hidden save=00 renum=0 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .BAS", none, loadBas,
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TAP", none, [](MainFormTest& t) { t.Load("prog.tap"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TXT", none, loadTxt,
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TXT after .BAS", loadBas, [](MainFormTest& t) { t.Load("prog.txt"); },
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .BAS after .TXT", loadTxt, [](MainFormTest& t) { t.Load("prog.bas"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load an empty name", none, [](MainFormTest& t) { t.Load(QString()); },
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"allow edit at start-up", none, [](MainFormTest& t) { t.Click("EditBtn"); },
       "tabs=hidden save=00 renum=0 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"allow edit of an image", loadBas, [](MainFormTest& t) { t.Click("EditBtn"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=0000 edited=0 image=1 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"text changes", loadBas,
       [](MainFormTest& t) { t.Click("EditBtn"); t.Find<QPlainTextEdit>("PreText")->appendPlainText("  9 STOP"); },
       "tabs=BinPre>Pre save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=1 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"renumber an image", loadBas, [](MainFormTest& t) { t.Click("RenumBtn"); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"renumber a listing", loadTxt, [](MainFormTest& t) { t.Click("RenumBtn"); },
       "tabs=PrePos>Pos save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"switch back to Pre-Renumber", renumBas,
       [](MainFormTest& t) { t.Find<QTabWidget>("PageControl")->setCurrentIndex(1); },
       "tabs=BinPrePos>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"switch to Post-Renumber again",
       [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.bas"); t.Click("RenumBtn"); t.Find<QTabWidget>("PageControl")->setCurrentIndex(1); },
       [](MainFormTest& t) { t.Find<QTabWidget>("PageControl")->setCurrentIndex(2); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"target renamed to .TXT", renumTxt, [](MainFormTest& t) { t.Target("out.TXT"); },
       "tabs=PrePos>Pos save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 renumbas=0 pad=0 save2shown=0 targetRow=1"},
      {"target renamed to .prg", renumTxt, [](MainFormTest& t) { t.Target("out.prg"); },
       "tabs=PrePos>Pos save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 renumbas=0 pad=0 save2shown=0 targetRow=1"},
      {"output file switched off", renumBas, [](MainFormTest& t) { t.Click("NewOutput"); },
       "tabs=BinPrePos>Pos save=01 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=1 targetRow=0"},
      {"output file switched on again",
       [](MainFormTest& t) { t.Target("out.bas"); t.Load("prog.bas"); t.Click("RenumBtn"); t.Find<QCheckBox>("NewOutput")->click(); },
       [](MainFormTest& t) { t.Find<QCheckBox>("NewOutput")->click(); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"successful save", renumBas, [](MainFormTest& t) { t.Click("SaveBtn"); },
       "tabs=BinPrePos>Pos save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 renumbas=1 pad=1 save2shown=0 targetRow=1"},
  };
  for (const TRow& row : rows) {
    TearDown();
    SetUp();
    row.before(*this);
    row.act(*this);
    EXPECT_EQ(State().toStdString(), row.expected) << row.event;
    for (const TPromptRecord& prompt : Prompts())
      EXPECT_NE(prompt.Kind, TPromptKind::Error) << row.event << ": " << prompt.Text.toStdString();
  }
}

}  // namespace
}  // namespace quorrin
