// The window opens the file the desktop names on its command line, as Load would.

#include "app/command_line_file.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <memory>

#include "app/listing_editor.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "core/plus3dos.h"
#include "support/program_lines.h"
#include "support/window_app.h"
#include "support/window_test.h"

namespace quorrin {
namespace {

// 5 PRINT "A"
const TImage kProgram = testutil::ImageOf({{5, "\xF5\"A\""}});

// Each test gets a shown main window and a game.bas in the scratch folder, holding kProgram behind
// a header built by BuildBAS.
class CommandLineFileTest : public testutil::TWindowTest {
 public:
  void SetUp() override {
    TWindowTest::SetUp();
    Make();
    form->show();
    testutil::WriteBytes(
        Path("game.bas"),
        BuildBAS(kProgram, {1, 0}, TProgramInfo::ForImage(kProgram.size()), false));
  }
};

TEST_F(CommandLineFileTest, TheNamedFileIsLoadedUnderItsFullName) {
  // A relative name, as a shell passes it, is made absolute first.
  const QString saved = QDir::currentPath();
  // The scratch folder becomes the working folder so that the bare name "game.bas" resolves there.
  // The old folder is restored before any check, so a failing check cannot leave it changed.
  QDir::setCurrent(Path(QString()));
  OpenCommandLineFile(*form, {QStringLiteral("Quorrin"), QStringLiteral("game.bas")});
  QDir::setCurrent(saved);
  EXPECT_EQ(form->SourceFile->currentText(), QFileInfo(Path("game.bas")).absoluteFilePath());
  // The listing of a loaded image starts with a "#program" line named after the file without its
  // extension, and the line numbers are right-aligned.
  EXPECT_EQ(form->PreText->toPlainText(), QStringLiteral("#program game\n   5 PRINT \"A\""));
  EXPECT_EQ(form->HexMem, kProgram);
  EXPECT_TRUE(PromptsShown().empty());
}

// A command line holding only the program name loads nothing and shows no prompt. A named file
// that is missing gives exactly one error prompt and leaves HexMem empty.
TEST_F(CommandLineFileTest, NothingNamedLoadsNothingAndAMissingFileSaysSo) {
  OpenCommandLineFile(*form, {QStringLiteral("Quorrin")});
  EXPECT_EQ(form->PreText->toPlainText(), QString());
  EXPECT_TRUE(PromptsShown().empty());

  OpenCommandLineFile(*form, {QStringLiteral("Quorrin"), Path("missing.bas")});
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Kind, TPromptKind::Error);
  EXPECT_TRUE(PromptsShown()[0].Text.startsWith(QStringLiteral("Cannot open file")))
      << PromptsShown()[0].Text.toStdString();
  EXPECT_FALSE(form->HexMem.has_value());
}

}  // namespace
}  // namespace quorrin
