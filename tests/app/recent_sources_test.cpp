// The source box's drop-down list of remembered sources, and the targets they bring back: built
// from the settings at start-up, written by every successful save, restored on a choice from the
// list but not on Browse.

#include "app/recent_sources.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/file_dialogs.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "support/window_app.h"
#include "support/window_test.h"
#include "velmora/ini_files.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;

// The window is opened by each test, once it has arranged what the window finds.
class RecentSourcesTest : public testutil::TWindowTest {
 public:
  // A listing file modified `age` minutes ago.
  QString Listing(const QString& name, int age = 0) {
    const QString path = Path(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    testutil::WriteBytes(path, {'1', '0', ' ', 'R', 'E', 'M', '\r', '\n'});
    fs::last_write_time(path.toStdString(),
                        fs::file_time_type::clock::now() - std::chrono::minutes(age));
    return path;
  }

  // A source saved from once: its section as a save leaves it.
  static void Remember(const QString& source, const QString& target, bool newOutput, bool pad,
                       bool useIntExpr, int tokenizer) {
    velmora::TIniFile& store = velmora::INI();
    const std::string section = "Targets\\" + QFileInfo(source).fileName().toStdString();
    store.WriteString(section, "", source.toStdString());
    store.WriteString(section, "TargetFile", target.toStdString());
    store.WriteBool(section, "NewOutput", newOutput);
    store.WriteBool(section, "PadOutput", pad);
    store.WriteBool(section, "UseIntExpr", useIntExpr);
    store.WriteInteger(section, "Tokenizer", tokenizer);
  }

  QStringList Items() const {
    QStringList items;
    for (int i = 0; i < form->SourceFile->count(); ++i) items << form->SourceFile->itemText(i);
    return items;
  }

  // Load, renumber and save a listing to `target`.
  void SaveFrom(const QString& source, const QString& target) {
    form->SourceFile->setEditText(source);
    form->LoadBtn->click();
    form->RenumBtn->click();
    form->TargetFile->setText(target);
    ASSERT_TRUE(form->SaveBtn->isEnabled());
    form->SaveBtn->click();
    ASSERT_FALSE(form->SaveBtn->isEnabled());
  }
};

TEST_F(RecentSourcesTest, NewestTwentyAreOfferedAndTheOthersForgotten) {
  QStringList newestFirst;
  for (int age = 0; age < 25; ++age)
    newestFirst << Listing(QStringLiteral("p%1.txt").arg(age), age);
  // Remembered oldest first, so the list's order can only come from the files' times.
  for (int age = 24; age >= 0; --age) Remember(newestFirst[age], "t.bas", true, false, true, 0);
  const QString gone = Listing(QStringLiteral("gone.txt"));
  Remember(gone, "t.bas", true, false, true, 0);
  QFile::remove(gone);
  velmora::INI().WriteString("MainForm", "SourceFile", "/last/used.txt");

  Open();
  EXPECT_EQ(Items(), newestFirst.mid(0, 20));
  // The source box still shows the source it was closed with.
  EXPECT_EQ(form->SourceFile->currentText(), "/last/used.txt");
  const std::vector<std::string> left = velmora::INI().ReadSubSections("Targets");
  EXPECT_EQ(left.size(), 21u);
  EXPECT_TRUE(velmora::INI().SectionExists("Targets\\gone.txt"));
  for (int age = 20; age < 25; ++age)
    EXPECT_FALSE(
        velmora::INI().SectionExists(QStringLiteral("Targets\\p%1.txt").arg(age).toStdString()));
}

TEST_F(RecentSourcesTest, SaveRemembersTheTargetAndMovesTheSourceToTheTop) {
  const QString first = Listing(QStringLiteral("a/prog.txt"));
  const QString other = Listing(QStringLiteral("other.txt"));
  const QString second = Listing(QStringLiteral("b/prog.txt"));
  Open();
  form->ExternalTokenizer->setChecked(true);
  form->PadOutput->setChecked(true);
  SaveFrom(first, Path("out1.txt"));
  SaveFrom(other, Path("out2.txt"));
  SaveFrom(first, Path("out3.txt"));
  EXPECT_EQ(Items(), (QStringList{first, other}));
  EXPECT_EQ(form->SourceFile->currentText(), first);

  // The same file name in another folder shares the section; the last save wins.
  SaveFrom(second, Path("out4.txt"));
  EXPECT_EQ(Items(), (QStringList{second, first, other}));
  velmora::TIniFile& store = velmora::INI();
  EXPECT_EQ(store.ReadSubSections("Targets"), (std::vector<std::string>{"other.txt", "prog.txt"}));
  const char* section = "Targets\\prog.txt";
  EXPECT_EQ(store.ReadString(section, "", ""), second.toStdString());
  EXPECT_EQ(store.ReadString(section, "TargetFile", ""), scratch / "out4.txt");
  EXPECT_TRUE(store.ReadBool(section, "NewOutput", false));
  EXPECT_TRUE(store.ReadBool(section, "PadOutput", false));
  EXPECT_TRUE(store.ReadBool(section, "UseIntExpr", false));
  EXPECT_EQ(store.ReadString(section, "Tokenizer", ""), "1");
}

TEST_F(RecentSourcesTest, ChoosingARememberedSourceRestoresItsTargetButBrowsingDoesNot) {
  const QString source = Listing(QStringLiteral("prog.txt"));
  const QString target = Path("remembered.bas");
  Remember(source, target, false, true, false, 1);
  Open();
  form->TargetFile->setText(Path("current.txt"));
  ASSERT_EQ(Items(), QStringList{source});

  QueueFileName(source);
  form->SourceBtn->click();
  EXPECT_EQ(form->SourceFile->currentText(), source);
  EXPECT_EQ(form->TargetFile->text(), Path("current.txt"));
  EXPECT_TRUE(form->NewOutput->isChecked());
  EXPECT_TRUE(form->InternalTokenizer->isChecked());

  form->SourceFile->setEditText(QString());
  form->SourceFile->setCurrentIndex(0);
  EXPECT_EQ(form->TargetFile->text(), target);
  // Each switch ran its click handling: the output row is off, Save moved to the source row.
  EXPECT_FALSE(form->NewOutput->isChecked());
  EXPECT_FALSE(form->TargetFile->isEnabled());
  EXPECT_FALSE(form->SaveBtn2->isHidden());
  EXPECT_TRUE(form->PadOutput->isChecked());
  EXPECT_FALSE(form->UseIntExpr->isChecked());
  EXPECT_TRUE(form->ExternalTokenizer->isChecked());
  EXPECT_FALSE(form->InternalTokenizer->isChecked());
  EXPECT_EQ(form->TokenizerLbl->property("tag").toInt(), 1);

  // Choosing the item whose name the box already shows restores it as well.
  form->ExternalTokenizer->setChecked(false);
  form->InternalTokenizer->setChecked(true);
  form->TargetFile->setText(Path("current.txt"));
  form->SourceFile->showPopup();
  QTest::keyClick(form->SourceFile->view(), Qt::Key_Return);
  EXPECT_EQ(form->SourceFile->currentText(), source);
  EXPECT_EQ(form->TargetFile->text(), target);
  EXPECT_TRUE(form->ExternalTokenizer->isChecked());
}

TEST_F(RecentSourcesTest, TypingRestoresOnceTheTextNamesARememberedFile) {
  const QString source = Listing(QStringLiteral("typed.txt"));
  Remember(source, Path("t.tap"), true, false, true, 0);
  Open();
  form->SourceFile->setEditText(source.chopped(1));
  EXPECT_EQ(form->TargetFile->text(), QString());
  EXPECT_FALSE(form->LoadBtn->isEnabled());
  form->SourceFile->setEditText(source);
  EXPECT_EQ(form->TargetFile->text(), Path("t.tap"));
  EXPECT_TRUE(form->LoadBtn->isEnabled());
}

TEST(RecentSourcesNames, ItemNameDropsTheLabelSuffixOnly) {
  testutil::EnsureApp();
  QLabel label;
  QCheckBox box;
  struct Case {
    QObject* control;
    const char* name;
    const char* item;
  } cases[] = {{&label, "TokenizerLbl", "Tokenizer"},
               {&label, "Tokenizerlbl", "Tokenizerlbl"},
               {&box, "PadLbl", "PadLbl"}};
  for (const Case& c : cases) {
    c.control->setObjectName(QString::fromLatin1(c.name));
    EXPECT_EQ(ItemName(*c.control), c.item) << c.name;
  }
}

}  // namespace
}  // namespace quorrin
