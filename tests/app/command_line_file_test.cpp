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
#include "app_test_support.h"
#include "core/plus3dos.h"
#include "window_settings.h"

namespace quorrin {
namespace {

// 5 PRINT "A"
const TImage kProgram = test::ImageOf({{5, "\xF5\"A\""}});

class CommandLineFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    test::EnsureApp();
    test::ForgetWindowSettings();
    ScriptPrompts(true);
    ClearPromptsShown();
    form = std::make_unique<TMainForm>();
    select = std::make_unique<TSelectForm>(form.get());
    form->SetSelectForm(select.get());
    form->show();
    test::WriteBytes(scratch.Path("game.bas"),
                     BuildBAS(kProgram, {1, 0}, TProgramInfo::ForImage(kProgram.size()), false));
  }
  void TearDown() override {
    select.reset();
    form.reset();
  }

  test::TScratch scratch;
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<TSelectForm> select;
};

TEST_F(CommandLineFileTest, TheNamedFileIsLoadedUnderItsFullName) {
  // A relative name, as a shell passes it, is made absolute first.
  const QString saved = QDir::currentPath();
  QDir::setCurrent(scratch.Path(QString()));
  OpenCommandLineFile(*form, {QStringLiteral("Quorrin"), QStringLiteral("game.bas")});
  QDir::setCurrent(saved);
  EXPECT_EQ(form->SourceFile->currentText(),
            QFileInfo(scratch.Path("game.bas")).absoluteFilePath());
  EXPECT_EQ(form->PreText->toPlainText(), QStringLiteral("#program game\n   5 PRINT \"A\""));
  EXPECT_EQ(form->HexMem, kProgram);
  EXPECT_TRUE(PromptsShown().empty());
}

TEST_F(CommandLineFileTest, NothingNamedLoadsNothingAndAMissingFileSaysSo) {
  OpenCommandLineFile(*form, {QStringLiteral("Quorrin")});
  EXPECT_EQ(form->PreText->toPlainText(), QString());
  EXPECT_TRUE(PromptsShown().empty());

  OpenCommandLineFile(*form, {QStringLiteral("Quorrin"), scratch.Path("missing.bas")});
  ASSERT_EQ(PromptsShown().size(), 1u);
  EXPECT_EQ(PromptsShown()[0].Kind, TPromptKind::Error);
  EXPECT_TRUE(PromptsShown()[0].Text.startsWith(QStringLiteral("Cannot open file")))
      << PromptsShown()[0].Text.toStdString();
  EXPECT_FALSE(form->HexMem.has_value());
}

}  // namespace
}  // namespace quorrin
