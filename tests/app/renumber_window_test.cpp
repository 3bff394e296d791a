// The window's Renumber and quorrin-cli renumber, run as a user would, on the same programs: the
// saved targets agree byte for byte, and so does what each says about the run.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "app/elided_label.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "core/plus3dos.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/window_app.h"
#include "support/window_test.h"
#include "test_paths.h"

namespace quorrin {
namespace {

using testutil::ReadBytes;
using testutil::WriteBytes;

class RenumberWindowTest : public testutil::TWindowTest {
 public:
  void SetUp() override {
    TWindowTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(Open());
  }

  // Load, Renumber and Save in the window; returns the message line's text ("" when hidden).
  QString RenumberInWindow(const QString& source, const QString& target) {
    Find<QComboBox>("SourceFile")->setEditText(source);
    Find<QPushButton>("LoadBtn")->click();
    Find<QPushButton>("RenumBtn")->click();
    const auto* message = Find<TElidedLabel>("ErrLbl");
    const QString said = message->isHidden() ? QString() : message->FullText();
    Find<QLineEdit>("TargetFile")->setText(target);
    ClearPromptsShown();
    Find<QPushButton>("SaveBtn")->click();
    EXPECT_EQ(PromptsShown().size(), 1u) << "the notice that the target was saved";
    return said;
  }

  // quorrin-cli renumber as a separate process; returns its standard error without the last
  // line break.
  QString RenumberOnCommandLine(const QString& source, const QString& target) {
    QProcess cli;
    cli.start(QStringLiteral(QUORRIN_CLI_BINARY),
              {QStringLiteral("renumber"), source, QStringLiteral("-o"), target,
               QStringLiteral("--step"), QStringLiteral("10"), QStringLiteral("--int-expr")});
    EXPECT_TRUE(cli.waitForFinished(30000));
    EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(cli.exitCode(), 0);
    return QString::fromUtf8(cli.readAllStandardError()).trimmed();
  }
};

TEST_F(RenumberWindowTest, WindowAndCommandLineGiveTheSameResult) {
  // The bundled example, a menu loader the machine saved with its variables and SAVE ... LINE 0;
  // without its header the program part ends where the variables begin.
  const std::vector<std::uint8_t> example =
      ReadBytes(QStringLiteral(QUORRIN_FIXTURE_DIR "/example.bas"));
  WriteBytes(Path("example.bas"), example);
  WriteBytes(Path("bare.bas"), {example.begin() + 128, example.end()});
  WriteBytes(Path("computed.txt"), BuildTXT({u"#program pages", u" 100 GOSUB 5000+100*page",
                                             u" 110 GOTO 100", u"5000 RETURN"}));
  WriteBytes(Path("autoline.txt"), BuildTXT({u"#program auto", u"#autoline 100,100", u"#autostart",
                                             u"; a comment", u"", u"GO TO 100"}));
  const struct {
    const char* Source;
    const char* Target;
    const char* Said;
  } cases[] = {
      // A listing's autostart line goes into the header. (First, while the window holds no
      // header version of an earlier .BAS file to write again.)
      {"autoline.txt", "autoline-out.bas", ""},
      {"bare.bas", "bare-out.bas", ""},
      {"example.bas", "example-out.bas", ""},
      {"computed.txt", "computed-out.txt",
       "Computed line references left unchanged in line(s): 10"},
      // The header's autostart line goes into the listing.
      {"example.bas", "example-out.txt", ""},
  };
  Find<QSpinBox>("DefaultStep")->setValue(10);
  Find<QCheckBox>("UseIntExpr")->setChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Source);
    const QString source = Path(QString::fromLatin1(c.Source));
    const QString window = Path(QStringLiteral("window-") + QString::fromLatin1(c.Target));
    const QString cli = Path(QStringLiteral("cli-") + QString::fromLatin1(c.Target));
    EXPECT_EQ(RenumberInWindow(source, window), QString::fromLatin1(c.Said));
    EXPECT_EQ(RenumberOnCommandLine(source, cli), QString::fromLatin1(c.Said));
    const std::vector<std::uint8_t> written = ReadBytes(window);
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(cli));
  }

  // Renumbered with or without its header, the example keeps its variables and gets the same
  // program part; only the header differs.
  const std::vector<std::uint8_t> bare = ReadBytes(Path("window-bare-out.bas"));
  const std::vector<std::uint8_t> full = ReadBytes(Path("window-example-out.bas"));
  ASSERT_GT(bare.size(), 128u);
  EXPECT_EQ(std::vector<std::uint8_t>(bare.begin() + 128, bare.end()),
            std::vector<std::uint8_t>(full.begin() + 128, full.end()));
  const TBasContent loaded = ParseBAS(example);
  const std::size_t variables = loaded.Image.size() - loaded.Info.ProgSize;
  ASSERT_GT(variables, 0u);
  EXPECT_TRUE(std::equal(example.end() - variables, example.end(), full.end() - variables));

  EXPECT_EQ(ParseTXT(ReadBytes(Path("window-example-out.txt")))[1],
            u"#autostart " + IntToU16(ParseBAS(full).Info.AutoStart));
  EXPECT_EQ(ParseBAS(ReadBytes(Path("window-autoline-out.bas"))).Info.AutoStart, 10);
}

}  // namespace
}  // namespace quorrin
