// Help starts the guide viewer, a real process: a stand-in script written by the test records
// its arguments and working folder. Without the viewer the guide opens with the desktop's default
// handler; without the guide there is only a beep.

#include "app/help.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <memory>

#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "support/window_app.h"
#include "support/window_test.h"
#include "velmora/environment_funcs.h"
#include "velmora/ini_files.h"

namespace quorrin {
namespace {

class HelpTest : public testutil::TWindowTest {
 public:
  void SetUp() override {
    TWindowTest::SetUp();
    // Made only now that the settings live in the test's own folder.
    viewerStore = velmora::DefaultINI("Leafmire");
    viewerStore->EraseSection("CONFIG");
    // The program folder of these tests, with a blank in its name.
    QDir().mkpath(Path("program dir"));
    SetHelpFolder(Path("program dir/"));
  }
  void TearDown() override {
    TWindowTest::TearDown();
    SetHelpFolder(QString());
  }

  // A viewer in a folder with a blank that writes its argument count, its arguments and its
  // working folder, one a line, and is named in the viewer's own settings.
  QString StandInViewer() {
    QDir().mkpath(Path("viewer dir"));
    const QString viewer = Path("viewer dir/Leafmire");
    QFile script(viewer);
    EXPECT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; "
                                "pwd; } > \"%1.tmp\"\nmv \"%1.tmp\" \"%1\"\n")
                     .arg(Record())
                     .toUtf8());
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    viewerStore->WriteString("CONFIG", "", viewer.toStdString());
    return viewer;
  }
  QString Record() const { return Path("viewer.out"); }
  // What the viewer recorded, once it has run.
  QStringList Recorded() {
    if (!QTest::qWaitFor([this] { return QFile::exists(Record()); }, 10000)) return {};
    QFile file(Record());
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
  }
  static void WriteGuide() { testutil::WriteBytes(HelpFile(), {'g', 'u', 'i', 'd', 'e'}); }

  std::unique_ptr<velmora::TIniHelper> viewerStore;
};

TEST(HelpArguments, NamesWithBlanksOrShellCharactersAreQuoted) {
  const struct {
    const char* name;
    const char* argument;
  } cases[] = {{"/opt/q/Quorrin.gdz", "/opt/q/Quorrin.gdz"},
               {"/my programs/Quorrin.gdz", "\"/my programs/Quorrin.gdz\""},
               {"/q&a/Q.gdz", "\"/q&a/Q.gdz\""},
               {"/q(1)/Q.gdz", "\"/q(1)/Q.gdz\""},
               {"/c++/Q.gdz", "\"/c++/Q.gdz\""},
               {"/q[2]/Q.gdz", "\"/q[2]/Q.gdz\""},
               {"/q-2_x/Q.gdz", "/q-2_x/Q.gdz"}};
  for (const auto& c : cases) EXPECT_EQ(ShellArgument(c.name), c.argument) << c.name;
}

TEST_F(HelpTest, GuideAndViewerAreFoundBesideTheProgram) {
  SetHelpFolder(QString());
  const QString program = QString::fromStdString(velmora::XPATH());
  const QString name = QString::fromStdString(velmora::ProgramName()) + ".gdz";
  EXPECT_EQ(HelpFile(), program + name);

  // An installed program finds its guide in share/quorrin beside its bin folder, unless one
  // lies beside the program itself.
  QDir().mkpath(Path("usr/bin"));
  QDir().mkpath(Path("usr/share/quorrin"));
  SetHelpFolder(Path("usr/bin/"));
  EXPECT_EQ(HelpFile(), Path("usr/bin/") + name) << "neither exists";
  testutil::WriteBytes(Path("usr/share/quorrin/") + name, {'g'});
  EXPECT_EQ(HelpFile(), Path("usr/share/quorrin/") + name);
  testutil::WriteBytes(Path("usr/bin/") + name, {'g'});
  EXPECT_EQ(HelpFile(), Path("usr/bin/") + name);

  const QString folder = Path("program dir/");
  SetHelpFolder(folder);
  // A configured viewer that no longer exists gives way to one beside the program, and that to
  // the viewer's build folder, which is not checked.
  viewerStore->WriteString("CONFIG", "", "/no/such/Leafmire");
  EXPECT_EQ(Leafmire(), folder + "../Leafmire/Win32/Debug/Leafmire");
  testutil::WriteBytes(folder + "Leafmire", {'#', '!'});
  EXPECT_EQ(Leafmire(), folder + "Leafmire");
  const QString viewer = StandInViewer();
  EXPECT_EQ(Leafmire(), viewer);
}

TEST_F(HelpTest, ShellExecPassesAQuotedNameAsOneArgumentFromTheViewersFolder) {
  const QString viewer = StandInViewer();
  const QString guide = Path("my guide (2).gdz");
  ASSERT_TRUE(ShellExec(viewer, ShellArgument(guide)));
  EXPECT_EQ(Recorded(), (QStringList{"1", guide, Path("viewer dir")}));
}

TEST_F(HelpTest, HelpStartsTheViewerWithTheGuide) {
  StandInViewer();
  WriteGuide();
  Make();
  ASSERT_TRUE(form->HelpBtn->isEnabled());
  const int beeps = BeepCount();
  form->HelpBtn->click();
  EXPECT_EQ(Recorded(), (QStringList{"1", HelpFile(), Path("viewer dir")}));
  EXPECT_EQ(BeepCount(), beeps);

  // A guide removed after start-up leaves Help enabled; pressing it only beeps.
  QFile::remove(Record());
  QFile::remove(HelpFile());
  form->HelpBtn->click();
  EXPECT_TRUE(form->HelpBtn->isEnabled());
  EXPECT_EQ(BeepCount(), beeps + 1);
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(Record()));
  EXPECT_TRUE(PromptsShown().empty());
}

TEST_F(HelpTest, WithoutAViewerHelpOpensTheGuideWithTheDesktopsHandler) {
  WriteGuide();
  Make();
  EXPECT_TRUE(form->HelpBtn->isEnabled());
  QTextBrowser handler;
  QDesktopServices::setUrlHandler(QStringLiteral("file"), &handler, "setSource");
  // The guide's HTML text beside it, which every browser opens; without it the guide itself.
  const QString html = Path("program dir/") + QString::fromStdString(velmora::ProgramName()) +
                       QStringLiteral(".html");
  testutil::WriteBytes(html, {'<', 'p', '>'});
  const int beeps = BeepCount();
  form->HelpBtn->click();
  EXPECT_EQ(handler.source(), QUrl::fromLocalFile(html));
  QFile::remove(html);
  form->HelpBtn->click();
  EXPECT_EQ(handler.source(), QUrl::fromLocalFile(HelpFile()));
  QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
  EXPECT_EQ(BeepCount(), beeps);
}

TEST_F(HelpTest, WithoutAGuideHelpIsDisabledAndF1DoesNothing) {
  StandInViewer();
  Make();
  EXPECT_FALSE(form->HelpBtn->isEnabled());
  ASSERT_NO_FATAL_FAILURE(ShowActive());
  const int beeps = BeepCount();
  QTest::keyClick(form.get(), Qt::Key_F1);
  EXPECT_EQ(BeepCount(), beeps);
  ShowHelp();
  EXPECT_EQ(BeepCount(), beeps + 1);
  QTest::qWait(300);
  EXPECT_FALSE(QFile::exists(Record()));
}

TEST(HelpLinks, OnlyAddressesWithASchemeOpen) {
  testutil::EnsureApp();
  QTextBrowser browser, mail;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "setSource");
  QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "setSource");
  EXPECT_TRUE(OpenLink(QStringLiteral("https://quorrin.example/tokenizer")));
  EXPECT_EQ(browser.source(), QUrl(QStringLiteral("https://quorrin.example/tokenizer")));
  EXPECT_TRUE(OpenLink(QStringLiteral("mailto:someone@quorrin.example")));
  EXPECT_EQ(mail.source(), QUrl(QStringLiteral("mailto:someone@quorrin.example")));
  EXPECT_FALSE(OpenLink(QStringLiteral("quorrin.example/tokenizer")));
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
}

}  // namespace
}  // namespace quorrin
