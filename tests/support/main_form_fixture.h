#pragma once
// The main window, shown and active, with a few small program files in its scratch folder, and
// the helpers that drive it by its controls' names. Prompts and file dialogs are scripted.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "core/plus3dos.h"
#include "core/tape.h"
#include "support/program_lines.h"
#include "support/window_test.h"

namespace quorrin::testutil {

// 5 PRINT "A"   7 GO TO 5 (a numeric literal 5)
inline const TImage kProgram = ImageOf({{5, "\xF5\"A\""},
                                        {7, std::string("\xEC"
                                                        "5\x0E\x00\x00\x05\x00\x00",
                                                        8)}});
// The same renumbered with step 10, the reference written as "%10".
inline const TImage kRenumbered = ImageOf({{10, "\xF5\"A\""}, {20, "\xEC%10"}});

class MainFormTest : public TWindowTest {
 public:
  void SetUp() override {
    TWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open());
    WriteBytes(Path("prog.bas"),
               BuildBAS(kProgram, {1, 0}, TProgramInfo::ForImage(kProgram.size()), false));
    WriteBytes(Path("prog.tap"),
               BuildTapeProgram(kProgram, u"prog", TProgramInfo::ForImage(kProgram.size())));
    WriteBytes(Path("prog.txt"), Bytes("  5 PRINT \"A\"\r\n  7 GO TO 5\r\n"));
  }

  static std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
  }

  void Load(const QString& fileName) {
    Find<QComboBox>("SourceFile")->setEditText(fileName.isEmpty() ? fileName : Path(fileName));
    Click("LoadBtn");
  }
  void Target(const QString& fileName) { Find<QLineEdit>("TargetFile")->setText(Path(fileName)); }
  QString Text(const char* editor) { return Find<QPlainTextEdit>(editor)->toPlainText(); }
  const std::vector<TPromptRecord>& Prompts() { return PromptsShown(); }

  // Every column of the state table, as one line that reads well in a failure.
  QString State() {
    auto on = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    auto* tabs = Find<QTabWidget>("PageControl");
    QString shown = QStringLiteral("hidden");
    if (!tabs->isHidden()) {
      shown.clear();
      for (const char* sheet : {"BinSheet", "PreSheet", "PostSheet"})
        if (tabs->isTabVisible(tabs->indexOf(Find(sheet))))
          shown += QString::fromLatin1(sheet).left(3);
      shown += QStringLiteral(">") + tabs->currentWidget()->objectName().left(3);
    }
    return QStringLiteral(
               "tabs=%1 save=%2%3 renum=%4 writable=%5 allowEdit=%6 tokenizer=%7%8 edited=%9 "
               "image=%10 renumbas=%11 pad=%12 save2shown=%13 targetRow=%14")
        .arg(shown, on(Find("SaveBtn")->isEnabled()), on(Find("SaveBtn2")->isEnabled()),
             on(Find("RenumBtn")->isEnabled()), on(!Find<QPlainTextEdit>("PreText")->isReadOnly()),
             on(!Find("EditBtn")->isHidden()),
             on(Find("InternalTokenizer")->isEnabled()) +
                 on(Find("ExternalTokenizer")->isEnabled()) + on(Find("TokenizerLbl")->isEnabled()),
             on(!Find("TokenizerLink")->isHidden()), on(form->vEdited))
        .arg(on(form->HexMem.has_value()), on(!form->RenumBAS.empty()),
             on(Find("PadOutput")->isEnabled()), on(!Find("SaveBtn2")->isHidden()),
             on(Find("TargetFile")->isEnabled()));
  }
};

}  // namespace quorrin::testutil
