// The main window driven by its controls' names: the state each event leaves behind, and the
// load, renumber and save commands with their files checked byte for byte.

#include "app/main_form.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <memory>

#include "app/common.h"
#include "app/file_dialogs.h"
#include "app/hex_view.h"
#include "app/listing_editor.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "app/vcl_helpers.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "support/main_form_fixture.h"
#include "support/program_lines.h"
#include "support/window_app.h"

namespace quorrin {
namespace {

using testutil::ImageOf;
using testutil::kProgram;
using testutil::kRenumbered;
using testutil::MainFormTest;
using testutil::ReadBytes;
using testutil::WriteBytes;

// Each row rebuilds the window, runs before to reach a starting point and then act, and compares
// State()'s one-line summary with the row's text as a whole. A new or renamed field in State()
// therefore changes every row.
TEST_F(MainFormTest, EveryEventLeavesTheStateOfItsRow) {
  struct TRow {
    const char* event;
    // Brings the window to the row's starting state; none is used for rows that start from a fresh
    // window.
    std::function<void(MainFormTest&)> before;
    std::function<void(MainFormTest&)> act;
    // Compared with State() as one string, field by field in order.
    const char* expected;
  };
  auto none = [](MainFormTest&) {};
  // Names the target before loading, so every row built on this helper starts with out.bas as its
  // target.
  auto loadBas = [](MainFormTest& t) {
    t.Target("out.bas");
    t.Load("prog.bas");
  };
  auto loadTxt = [](MainFormTest& t) {
    t.Target("out.bas");
    t.Load("prog.txt");
  };
  // Load followed by Renumber, the starting point for the rows about the Post-Renumber page, the
  // output row and saving.
  auto renumBas = [](MainFormTest& t) {
    t.Target("out.bas");
    t.Load("prog.bas");
    t.Click("RenumBtn");
  };
  auto renumTxt = [](MainFormTest& t) {
    t.Target("out.bas");
    t.Load("prog.txt");
    t.Click("RenumBtn");
  };
  // The start-up row is the baseline: every other row changes only the fields that differ from it.
  const TRow rows[] = {
      {"start-up", none, none,
       "tabs=hidden save=00 renum=0 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .BAS", none, loadBas,
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TAP", none, [](MainFormTest& t) { t.Load("prog.tap"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TXT", none, loadTxt,
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .TXT after .BAS", loadBas, [](MainFormTest& t) { t.Load("prog.txt"); },
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load .BAS after .TXT", loadTxt, [](MainFormTest& t) { t.Load("prog.bas"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"load an empty name", none, [](MainFormTest& t) { t.Load(QString()); },
       "tabs=Pre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"allow edit at start-up", none, [](MainFormTest& t) { t.Click("EditBtn"); },
       "tabs=hidden save=00 renum=0 writable=1 allowEdit=0 tokenizer=1111 edited=0 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"allow edit of an image", loadBas, [](MainFormTest& t) { t.Click("EditBtn"); },
       "tabs=BinPre>Pre save=00 renum=1 writable=1 allowEdit=0 tokenizer=0000 edited=0 image=1 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"text changes", loadBas,
       [](MainFormTest& t) {
         // EditBtn is clicked first so that PreText is writable, as the "allow edit of an image"
         // row shows. The append then sets edited to 1, turns save from 00 to 11 and turns the
         // tokenizer digits on.
         t.Click("EditBtn");
         t.Find<QPlainTextEdit>("PreText")->appendPlainText("  9 STOP");
       },
       "tabs=BinPre>Pre save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=1 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"renumber an image", loadBas, [](MainFormTest& t) { t.Click("RenumBtn"); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"renumber a listing", loadTxt, [](MainFormTest& t) { t.Click("RenumBtn"); },
       "tabs=PrePos>Pos save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 "
       "renumbas=0 pad=1 save2shown=0 targetRow=1"},
      {"switch back to Pre-Renumber", renumBas,
       [](MainFormTest& t) { t.Find<QTabWidget>("PageControl")->setCurrentIndex(1); },
       "tabs=BinPrePos>Pre save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"switch to Post-Renumber again",
       [](MainFormTest& t) {
         // This step ends on Pre-Renumber (index 1), so that act's switch to index 2 is a real
         // change back to Post-Renumber; the row expects save to return to 11 with it.
         t.Target("out.bas");
         t.Load("prog.bas");
         t.Click("RenumBtn");
         t.Find<QTabWidget>("PageControl")->setCurrentIndex(1);
       },
       [](MainFormTest& t) { t.Find<QTabWidget>("PageControl")->setCurrentIndex(2); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"target renamed to .TXT", renumTxt, [](MainFormTest& t) { t.Target("out.TXT"); },
       "tabs=PrePos>Pos save=11 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 "
       "renumbas=0 pad=0 save2shown=0 targetRow=1"},
      {"target renamed to .prg", renumTxt, [](MainFormTest& t) { t.Target("out.prg"); },
       "tabs=PrePos>Pos save=00 renum=1 writable=1 allowEdit=0 tokenizer=1111 edited=1 image=0 "
       "renumbas=0 pad=0 save2shown=0 targetRow=1"},
      {"output file switched off", renumBas, [](MainFormTest& t) { t.Click("NewOutput"); },
       "tabs=BinPrePos>Pos save=01 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=1 targetRow=0"},
      {"output file switched on again",
       [](MainFormTest& t) {
         // The checkbox is turned off here so that act turns it back on; the row expects the same
         // state as right after renumbering, with save=11 and targetRow=1 again.
         t.Target("out.bas");
         t.Load("prog.bas");
         t.Click("RenumBtn");
         t.Find<QCheckBox>("NewOutput")->click();
       },
       [](MainFormTest& t) { t.Find<QCheckBox>("NewOutput")->click(); },
       "tabs=BinPrePos>Pos save=11 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=0 targetRow=1"},
      {"successful save", renumBas, [](MainFormTest& t) { t.Click("SaveBtn"); },
       "tabs=BinPrePos>Pos save=00 renum=1 writable=0 allowEdit=1 tokenizer=0000 edited=0 image=1 "
       "renumbas=1 pad=1 save2shown=0 targetRow=1"},
  };
  // Rows cannot see each other's results, because of the TearDown and SetUp at the top of each
  // round.
  for (const TRow& row : rows) {
    TearDown();
    SetUp();
    row.before(*this);
    row.act(*this);
    EXPECT_EQ(State().toStdString(), row.expected) << row.event;
    // Apart from the state, no row may raise an error prompt; prompts of other kinds are allowed.
    for (const TPromptRecord& prompt : Prompts())
      EXPECT_NE(prompt.Kind, TPromptKind::Error) << row.event << ": " << prompt.Text.toStdString();
  }
}

// Each kind of file is loaded into the same window in turn. An upper-case name gives an upper-case
// program name, and .prg shows an empty listing and no image.
TEST_F(MainFormTest, LoadShowsEachKindOfFile) {
  const QString imageListing = QStringLiteral("#program prog\n   5 PRINT \"A\"\n   7 GOTO 5");
  struct TCase {
    const char* file;
    QString listing;
    bool image;
  } cases[] = {
      {"prog.bas", imageListing, true},
      {"PROG.BAS", QString(imageListing).replace("m prog", "m PROG"), true},
      {"prog.tap", imageListing, true},
      {"prog.txt", QStringLiteral("  5 PRINT \"A\"\n  7 GOTO 5"), false},
      {"prog.prg", QString(), false},
  };
  // PROG.BAS is a byte copy of prog.bas, so only the case of the name differs between the two.
  WriteBytes(Path("PROG.BAS"), ReadBytes(Path("prog.bas")));
  // prog.prg holds a valid listing line, so its empty listing is not caused by an empty file.
  WriteBytes(Path("prog.prg"), Bytes("10 PRINT\r\n"));
  for (const TCase& c : cases) {
    Load(QString::fromLatin1(c.file));
    EXPECT_EQ(Text("PreText"), c.listing) << c.file;
    EXPECT_EQ(Text("PostText"), QString()) << c.file;
    // The hex view holds the loaded image. A text file leaves it empty even right after an image
    // was loaded earlier in this loop.
    const auto& hex = Find<THexView>("HexDump")->Data();
    EXPECT_EQ(hex, c.image ? kProgram : TImage{}) << c.file;
  }
  EXPECT_TRUE(Prompts().empty());
}

// Renumber picks its engine by the source. An unedited image goes through the image engine and
// fills RenumBAS. After an edit, RenumBAS stays empty and the result is built from the listing
// text.
TEST_F(MainFormTest, RenumberRunsTheImageEngineOnAnUneditedImageAndTheListingEngineOtherwise) {
  Load("prog.bas");
  Click("RenumBtn");
  EXPECT_EQ(form->RenumBAS, kRenumbered);
  EXPECT_EQ(Text("PostText"), QStringLiteral("#program prog\n  10 PRINT \"A\"\n  20 GOTO %10"));

  // After an edit the listing is renumbered instead, from the edited text.
  Click("EditBtn");
  Find<QPlainTextEdit>("PreText")->appendPlainText(QStringLiteral("   9 GOTO 7"));
  Click("RenumBtn");
  EXPECT_TRUE(form->RenumBAS.empty());
  EXPECT_EQ(Text("PostText"),
            QStringLiteral("#program prog\n  10 PRINT \"A\"\n  20 GOTO %10\n  30 GOTO %20"));

  // A listing source, with the step and integer-expression options of the window.
  Load("prog.txt");
  Find<QSpinBox>("DefaultStep")->setValue(5);
  Click("RenumBtn");
  EXPECT_EQ(Text("PostText"), QStringLiteral("  10 PRINT \"A\"\n  15 GOTO %10"));
}

// Every kind of target is saved from the same renumbered image and compared with bytes made by the
// core's own writers. The text forms end lines with CR LF and write "GO TO" where the window shows
// "GOTO". .prg gets the same text as .txt.
TEST_F(MainFormTest, SaveWritesEachKindOfTargetByteForByte) {
  const TImage header =
      BuildBAS(kRenumbered, {1, 0}, TProgramInfo::ForImage(kRenumbered.size()), false);
  const std::vector<std::uint8_t> padded =
      BuildBAS(kRenumbered, {1, 0}, TProgramInfo::ForImage(kRenumbered.size()), true);
  // The padded form is a fixed 256 bytes here, unlike the plain header form.
  ASSERT_EQ(padded.size(), 256u);
  struct TCase {
    const char* target;
    bool pad;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {"out.bas", false, header},
      {"padded.BAS", true, padded},
      {"out.tap", false,
       BuildTapeProgram(kRenumbered, u"out", TProgramInfo::ForImage(kRenumbered.size()))},
      {"out.txt", false, Bytes("#program prog\r\n  10 PRINT \"A\"\r\n  20 GO TO %10\r\n")},
      {"out.prg", false, Bytes("#program prog\r\n  10 PRINT \"A\"\r\n  20 GO TO %10\r\n")},
  };
  for (const TCase& c : cases) {
    ClearPromptsShown();
    Load("prog.bas");
    Target(QString::fromLatin1(c.target));
    // The pad box is set after the target is named, because naming a target can change it (pad=0
    // after renaming to .TXT in the state table).
    Find<QCheckBox>("PadOutput")->setChecked(c.pad);
    Click("RenumBtn");
    Click("SaveBtn");
    EXPECT_EQ(ReadBytes(Path(QString::fromLatin1(c.target))), c.expected) << c.target;
    // Each save gives exactly one information prompt, the success message with the full path, and
    // leaves Save disabled.
    ASSERT_EQ(Prompts().size(), 1u) << c.target;
    EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Information);
    EXPECT_EQ(Prompts()[0].Text, QStringLiteral("Renumbered program saved to\r\n") +
                                     Path(QString::fromLatin1(c.target)));
    EXPECT_FALSE(Find("SaveBtn")->isEnabled()) << c.target;
  }
}

// Because of the edit, the save tokenizes the Post-Renumber text rather than writing RenumBAS. The
// expected image is built line by line with ImageOf, with keyword tokens as raw bytes.
TEST_F(MainFormTest, SavingAnEditedListingTokenizesThePostRenumberText) {
  Load("prog.bas");
  Target("edited.bas");
  Click("EditBtn");
  Find<QPlainTextEdit>("PreText")->appendPlainText(QStringLiteral("   9 STOP"));
  Click("RenumBtn");
  Click("SaveBtn");
  const TImage expected = ImageOf({{10, "\xF5\"A\""}, {20, "\xEC%10"}, {30, "\xE2"}});
  EXPECT_EQ(ReadBytes(Path("edited.bas")),
            BuildBAS(expected, {1, 0}, TProgramInfo::ForImage(expected.size()), false));
}

// The answer to the "file exists" question is scripted before Save. Button 0 overwrites, 1
// appends, and 2 cancels, leaving the old file and Save enabled. Enter takes the default, index 1,
// and so appends.
TEST_F(MainFormTest, AnExistingTapeIsOverwrittenAppendedToOrLeftAlone) {
  // The old tape has a different name and program from the new one, so overwriting and appending
  // give different bytes.
  const std::vector<std::uint8_t> old =
      BuildTapeProgram(kProgram, u"old", TProgramInfo::ForImage(kProgram.size()));
  const std::vector<std::uint8_t> fresh =
      BuildTapeProgram(kRenumbered, u"game", TProgramInfo::ForImage(kRenumbered.size()));
  // An append keeps the old tape bytes unchanged and follows them with a complete new program
  // block named after the target.
  std::vector<std::uint8_t> appended = old;
  appended.insert(appended.end(), fresh.begin(), fresh.end());
  struct TCase {
    const char* choice;
    TScriptedAnswer answer;
    std::vector<std::uint8_t> expected;
    bool saved;
  } cases[] = {
      {"Overwrite", TButtonIndex(0), fresh, true},
      {"Append", TButtonIndex(1), appended, true},
      {"Enter", kPressEnter, appended, true},
      {"Cancel", TButtonIndex(2), old, false},
  };
  for (const TCase& c : cases) {
    // The tape is rewritten every round, so every answer starts from the same old file.
    WriteBytes(Path("game.tap"), old);
    Load("prog.bas");
    Target("game.tap");
    Click("RenumBtn");
    ClearPromptsShown();
    QueueAnswer(c.answer);
    Click("SaveBtn");
    EXPECT_EQ(ReadBytes(Path("game.tap")), c.expected) << c.choice;
    ASSERT_GE(Prompts().size(), 1u);
    const TPromptRecord& ask = Prompts()[0];
    EXPECT_EQ(ask.Kind, TPromptKind::Ask);
    EXPECT_EQ(ask.Caption, QStringLiteral("File already exists"));
    EXPECT_EQ(ask.Text, QStringLiteral("The .TAP file already exists.\r\nWhat do you want to do?"));
    EXPECT_EQ(ask.Buttons, (QStringList{"Overwrite", "Append", "Cancel"}));
    EXPECT_EQ(ask.DefaultIndex, 1);
    // A save that goes ahead adds a second prompt, the success message; a cancelled one stops
    // after the question.
    EXPECT_EQ(Prompts().size(), c.saved ? 2u : 1u) << c.choice;
    EXPECT_EQ(Find("SaveBtn")->isEnabled(), !c.saved) << c.choice;
  }
  // A new tape is written without asking.
  ClearPromptsShown();
  // A target that does not exist yet is saved without the question.
  Target("new.tap");
  Click("RenumBtn");
  Click("SaveBtn");
  EXPECT_EQ(ReadBytes(Path("new.tap")),
            BuildTapeProgram(kRenumbered, u"new", TProgramInfo::ForImage(kRenumbered.size())));
  ASSERT_EQ(Prompts().size(), 1u);
  EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Information);
}

// Each case reaches a state with before, records that state and both listings, then runs an act
// that fails. Exactly one error prompt must appear, and nothing else in the window may change.
TEST_F(MainFormTest, AFailedCommandShowsItsMessageAndKeepsTheWindowState) {
  std::vector<std::uint8_t> badIssue = ReadBytes(Path("prog.bas"));
  // Byte 9 is set to 2 and byte 127 is rewritten as the low 8 bits of the sum of bytes 0 to 126.
  // The header sum stays consistent, so the load fails on the issue value alone.
  badIssue[9] = 2;
  std::uint8_t sum = 0;
  for (int i = 0; i < 127; ++i)
    sum = static_cast<std::uint8_t>(sum + badIssue[static_cast<std::size_t>(i)]);
  badIssue[127] = sum;
  WriteBytes(Path("bad.bas"), badIssue);
  // A short tape file that holds no program block, as the expected message says.
  WriteBytes(Path("empty.tap"), Bytes(std::string("\x03\x00\xFF\x01\xFE", 5)));
  WriteBytes(Path("dup.txt"), Bytes("10 PRINT\r\n10 PRINT\r\n"));
  // A plain file named "unwritable": a target inside it cannot be created because the folder part
  // of its path is a file.
  WriteBytes(Path("unwritable"), Bytes("a file, not a folder"));

  struct TCase {
    const char* command;
    std::function<void(MainFormTest&)> before;
    std::function<void(MainFormTest&)> act;
    QString message;
  } cases[] = {
      {"load a damaged .BAS",
       [](MainFormTest& t) {
         t.Target("out.txt");
         t.Load("prog.txt");
         t.Click("RenumBtn");
       },
       [](MainFormTest& t) { t.Load("bad.bas"); },
       QStringLiteral("Invalid +3DOS Header Issue (2)")},
      {"load a tape without programs",
       [](MainFormTest& t) {
         t.Target("out.txt");
         t.Load("prog.bas");
         t.Click("RenumBtn");
       },
       [](MainFormTest& t) { t.Load("empty.tap"); },
       QStringLiteral("No BASIC programs found in that .TAP file")},
      {"load a file that vanished after it was named",
       [](MainFormTest& t) {
         WriteBytes(t.Path("gone.bas"), ReadBytes(t.Path("prog.bas")));
         t.Load("prog.txt");
         // The name is typed while the file exists and the file is removed afterwards, so the open
         // fails only when LoadBtn is clicked.
         t.Find<QComboBox>("SourceFile")->setEditText(t.Path("gone.bas"));
         QFile::remove(t.Path("gone.bas"));
       },
       [](MainFormTest& t) { t.Click("LoadBtn"); }, QString()},
      {"renumber an image that breaks a rule",
       [](MainFormTest& t) {
         // Two lines numbered 10; the image engine and the listing engine must report the same
         // message.
         const TImage twice = ImageOf({{10, "\xF5"}, {10, "\xF5"}});
         WriteBytes(t.Path("twice.bas"),
                    BuildBAS(twice, {1, 0}, TProgramInfo::ForImage(twice.size()), false));
         // Loading and renumbering a listing first gives Post-Renumber text, which the failed
         // renumber must leave as it was.
         t.Load("prog.txt");
         t.Click("RenumBtn");
         t.Load("twice.bas");
       },
       [](MainFormTest& t) { t.Click("RenumBtn"); }, QStringLiteral("Duplicate Line Number: 10")},
      {"renumber a listing that breaks a rule",
       [](MainFormTest& t) {
         t.Load("prog.txt");
         t.Click("RenumBtn");
         t.Load("dup.txt");
       },
       [](MainFormTest& t) { t.Click("RenumBtn"); }, QStringLiteral("Duplicate Line Number: 10")},
      {"save where no file can be made",
       [](MainFormTest& t) {
         t.Target("unwritable/out.txt");
         t.Load("prog.txt");
         t.Click("RenumBtn");
       },
       [](MainFormTest& t) { t.Click("SaveBtn"); },
       QStringLiteral("Cannot create file \"%1\". Not a directory")},
  };
  for (const TCase& c : cases) {
    TearDown();
    SetUp();
    c.before(*this);
    const QString state = State();
    const QString pre = Text("PreText");
    const QString post = Text("PostText");
    ClearPromptsShown();
    c.act(*this);
    ASSERT_EQ(Prompts().size(), 1u) << c.command;
    EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Error) << c.command;
    // %1 is replaced with the full target path for the save case.
    const QString expected =
        c.message.contains("%1") ? c.message.arg(Path("unwritable/out.txt")) : c.message;
    // A null message means the exact text is not fixed, as for the vanished file; that text is
    // only checked to be non-empty.
    if (!c.message.isNull()) {
      EXPECT_EQ(Prompts()[0].Text, expected) << c.command;
    }
    EXPECT_FALSE(Prompts()[0].Text.isEmpty()) << c.command;
    EXPECT_EQ(State(), state) << c.command;
    EXPECT_EQ(Text("PreText"), pre) << c.command;
    EXPECT_EQ(Text("PostText"), post) << c.command;
  }
}

// Save writes whatever the user last changed or made. An edit of Pre-Renumber after renumbering is
// saved unrenumbered. An edit before Renumber is saved renumbered. An edited Post-Renumber text is
// saved as typed.
TEST_F(MainFormTest, SaveWritesTheListingTheUserSeesAsTheResult) {
  auto edit = [](MainFormTest& t, const char* editor, const char* line) {
    // EditBtn is clicked only while it is shown, so edit can be called on a window where editing
    // was already switched on.
    if (!t.Find("EditBtn")->isHidden()) t.Click("EditBtn");
    t.Find<QPlainTextEdit>(editor)->appendPlainText(QString::fromLatin1(line));
  };
  const TImage withStop = ImageOf({{5, "\xF5\"A\""},
                                   {7, std::string("\xEC"
                                                   "5\x0E\x00\x00\x05\x00\x00",
                                                   8)},
                                   {9, "\xE2"}});
  struct TCase {
    const char* situation;
    const char* target;
    std::function<void(MainFormTest&)> act;
    std::vector<std::uint8_t> expected;
  } cases[] = {
      {"an edited image, never renumbered", "out.txt",
       [&](MainFormTest& t) {
         t.Load("prog.bas");
         edit(t, "PreText", "   9 STOP");
       },
       Bytes("#program prog\r\n   5 PRINT \"A\"\r\n   7 GO TO 5\r\n   9 STOP\r\n")},
      {"the same as .BAS", "out.bas",
       [&](MainFormTest& t) {
         t.Load("prog.bas");
         edit(t, "PreText", "   9 STOP");
       },
       BuildBAS(withStop, {1, 0}, TProgramInfo::ForImage(withStop.size()), false)},
      {"Pre-Renumber edited after renumbering", "out.txt",
       [&](MainFormTest& t) {
         t.Load("prog.bas");
         t.Click("RenumBtn");
         edit(t, "PreText", "   9 STOP");
       },
       Bytes("#program prog\r\n   5 PRINT \"A\"\r\n   7 GO TO 5\r\n   9 STOP\r\n")},
      {"renumbered after the edit", "out.txt",
       [&](MainFormTest& t) {
         t.Load("prog.bas");
         edit(t, "PreText", "   9 STOP");
         t.Click("RenumBtn");
       },
       Bytes("#program prog\r\n  10 PRINT \"A\"\r\n  20 GO TO %10\r\n  30 STOP\r\n")},
      {"Post-Renumber edited", "out.txt",
       [&](MainFormTest& t) {
         t.Load("prog.bas");
         t.Click("RenumBtn");
         edit(t, "PostText", "  30 STOP");
       },
       Bytes("#program prog\r\n  10 PRINT \"A\"\r\n  20 GO TO %10\r\n  30 STOP\r\n")},
      {"a renumbered listing", "out.txt",
       [](MainFormTest& t) {
         t.Load("prog.txt");
         t.Click("RenumBtn");
       },
       Bytes("  10 PRINT \"A\"\r\n  20 GO TO %10\r\n")},
      {"typed into an empty listing", "out.txt",
       [&](MainFormTest& t) {
         // Loading an empty name leaves an empty, writable listing to type into, as the state
         // table shows.
         t.Load(QString());
         edit(t, "PreText", "10 PRINT");
       },
       Bytes("10 PRINT\r\n")},
      // User-defined graphics survive: the file is UTF-8 then.
      {"a listing with a user-defined graphic", "out.txt",
       [](MainFormTest& t) {
         t.Load(QString());
         // A listing with such characters is saved with the UTF-8 byte-order mark in front and its
         // text UTF-8 encoded.
         t.Find<QPlainTextEdit>("PreText")->setPlainText(QStringLiteral("36 PRINT \"ⒶⒷ█\""));
       },
       Bytes("\xEF\xBB\xBF"
             "36 PRINT \"\xE2\x92\xB6\xE2\x92\xB7\xC2\x8F\"\r\n")},
  };
  for (const TCase& c : cases) {
    TearDown();
    SetUp();
    Target(QString::fromLatin1(c.target));
    c.act(*this);
    ClearPromptsShown();
    // Every situation must leave Save enabled; the save then gives exactly one information prompt.
    ASSERT_TRUE(Find("SaveBtn")->isEnabled()) << c.situation;
    Click("SaveBtn");
    EXPECT_EQ(ReadBytes(Path(QString::fromLatin1(c.target))), c.expected) << c.situation;
    ASSERT_EQ(Prompts().size(), 1u) << c.situation;
    EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Information) << c.situation;
  }
}

// A listing holding only "#program x", or nothing at all, has no program lines. The save must fail
// with one error, leave the older file byte for byte, and keep Save enabled.
TEST_F(MainFormTest, ASaveThatWritesNothingSaysWhy) {
  // A program name alone is no program, yet text; a cleared listing holds nothing at all.
  const struct {
    const char* target;
    const char* listing;
  } cases[] = {
      {"out.bas", "#program x"}, {"out.tap", "#program x"}, {"out.bas", ""}, {"out.txt", ""}};
  const std::vector<std::uint8_t> old = Bytes("an older file");
  for (const auto& c : cases) {
    const std::string what = std::string(c.target) + " \"" + c.listing + "\"";
    WriteBytes(Path(QString::fromLatin1(c.target)), old);
    Target(QString::fromLatin1(c.target));
    Load(QString());
    // The listing first gets a line and then the case's text, so it passes through a change even
    // when that text is empty.
    Find<QPlainTextEdit>("PreText")->setPlainText(QStringLiteral("10 PRINT"));
    Find<QPlainTextEdit>("PreText")->setPlainText(QString::fromLatin1(c.listing));
    ClearPromptsShown();
    Click("SaveBtn");
    ASSERT_EQ(Prompts().size(), 1u) << what;
    EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Error) << what;
    EXPECT_EQ(Prompts()[0].Text,
              QStringLiteral("Nothing to save: the listing holds no program lines"))
        << what;
    EXPECT_EQ(ReadBytes(Path(QString::fromLatin1(c.target))), old) << what;
    EXPECT_TRUE(Find("SaveBtn")->isEnabled()) << what;
  }
}

// Every situation is tried with both ways of closing and both answers. The question must appear
// only for unsaved work, and the window hides when nothing was unsaved or the answer was Yes.
TEST_F(MainFormTest, ClosingWithUnsavedWorkAsksHoweverTheWindowIsClosed) {
  auto renumbered = [](MainFormTest& t) {
    t.Target("o.bas");
    t.Load("prog.bas");
    t.Click("RenumBtn");
  };
  struct TSituation {
    const char* name;
    std::function<void(MainFormTest&)> before;
    bool unsaved;
  } situations[] = {
      {"nothing done", [](MainFormTest&) {}, false},
      {"loaded only", [](MainFormTest& t) { t.Load("prog.txt"); }, false},
      {"renumbered", renumbered, true},
      {"renumbered, Pre-Renumber shown",
       [&](MainFormTest& t) {
         renumbered(t);
         t.Find<QTabWidget>("PageControl")->setCurrentWidget(t.Find("PreSheet"));
       },
       true},
      {"renumbered, output row off",
       [&](MainFormTest& t) {
         renumbered(t);
         t.Click("NewOutput");
       },
       true},
      {"edited",
       [](MainFormTest& t) {
         t.Load("prog.txt");
         t.Find<QPlainTextEdit>("PreText")->appendPlainText("  9 STOP");
       },
       true},
      {"saved",
       [&](MainFormTest& t) {
         renumbered(t);
         t.Click("SaveBtn");
       },
       false},
      {"edited after saving",
       [&](MainFormTest& t) {
         renumbered(t);
         t.Click("SaveBtn");
         t.Click("EditBtn");
         t.Find<QPlainTextEdit>("PostText")->appendPlainText("  30 STOP");
       },
       true},
  };
  struct TWay {
    const char* name;
    std::function<void(MainFormTest&)> close;
  } ways[] = {
      {"Close button", [](MainFormTest& t) { t.Click("CloseBtn"); }},
      // What the close box and Alt+F4 do: the window system asks the window to close.
      {"close box", [](MainFormTest& t) { t.form->windowHandle()->close(); }},
  };
  for (const TSituation& s : situations) {
    for (const TWay& way : ways) {
      for (const bool yes : {false, true}) {
        TearDown();
        SetUp();
        s.before(*this);
        ClearPromptsShown();
        // Enter takes the default, which must be No, so unsaved work is discarded only on an
        // explicit Yes.
        QueueAnswer(yes ? TScriptedAnswer(TReply(TMsgDlgBtn::Yes)) : kPressEnter);
        way.close(*this);
        const std::string what = std::string(s.name) + ", " + way.name;
        ASSERT_EQ(Prompts().size(), s.unsaved ? 1u : 0u) << what;
        if (s.unsaved) {
          EXPECT_EQ(Prompts()[0].Kind, TPromptKind::Confirm) << what;
          EXPECT_EQ(Prompts()[0].Text, QStringLiteral("You have unsaved data. Close anyway?"));
          EXPECT_EQ(Prompts()[0].DefaultIndex, 1) << "No is the default";
        }
        const bool closes = !s.unsaved || yes;
        EXPECT_EQ(form->isHidden(), closes) << what;
      }
    }
  }
}

// The version must stand between blanks, and the caption starts with the administrator mark
// exactly when the effective user id is 0.
TEST_F(MainFormTest, CaptionCarriesTheVersionTheYearAndTheAdministratorMark) {
  const QString title = form->windowTitle();
  EXPECT_TRUE(title.contains(" " + ProgramVersion(QUORRIN_TEST_VERSION) + " "))
      << title.toStdString();
  EXPECT_TRUE(title.contains(QString::number(ExecutableYear()))) << title.toStdString();
  EXPECT_EQ(title.startsWith("[Administrator] "), geteuid() == 0) << title.toStdString();
}

TEST_F(MainFormTest, F1ClicksHelpOnlyWhenHelpIsEnabled) {
  int clicks = 0;
  QObject::connect(Find<QPushButton>("HelpBtn"), &QPushButton::clicked, [&clicks] { ++clicks; });
  QTest::keyClick(Find("SourceFile"), Qt::Key_F1);
  EXPECT_EQ(clicks, 0) << "Help starts disabled without a guide";
  // Help is enabled by hand because it starts disabled without a guide. After that F1 clicks it,
  // while Shift+F1 does not.
  Find("HelpBtn")->setEnabled(true);
  QTest::keyClick(Find("SourceFile"), Qt::Key_F1, Qt::ShiftModifier);
  EXPECT_EQ(clicks, 0) << "Shift+F1 is not F1";
  QTest::keyClick(Find("SourceFile"), Qt::Key_F1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(MainFormTest, BrowseForASourceLoadsItAndRemembersItsFolder) {
  QueueFileName(Path("prog.bas"));
  Click("SourceBtn");
  EXPECT_EQ(Find<QComboBox>("SourceFile")->currentText(), Path("prog.bas"));
  EXPECT_EQ(form->HexMem, kProgram);
  // The folder of the chosen file, here the scratch folder, is stored under CONFIG/LoadDir.
  EXPECT_EQ(ReadDirectory("CONFIG", "LoadDir", QString()), Path(QString()));

  // The next Browse starts there; cancelling it changes nothing.
  QueueFileName(QString());
  Click("SourceBtn");
  EXPECT_EQ(LastFileDialog().Folder, Path(QString()));
  EXPECT_EQ(form->HexMem, kProgram);

  // A typed name of a missing file disables Load; a picked name is then shown but not loaded.
  Find<QComboBox>("SourceFile")->setEditText(Path("missing.bas"));
  QueueFileName(Path("prog.txt"));
  Click("SourceBtn");
  EXPECT_EQ(Find<QComboBox>("SourceFile")->currentText(), Path("prog.txt"));
  EXPECT_EQ(form->HexMem, kProgram);
}

// The dialog offers the target's extension when that is a known kind. An a.prg target falls back
// to the source's BAS, and when neither name has a known extension it offers TXT.
TEST_F(MainFormTest, BrowseForATargetOffersTheExtensionOfTheTargetOrTheSource) {
  struct TCase {
    const char* target;
    const char* source;
    const char* extension;
  } cases[] = {{"a.tap", "prog.bas", "TAP"}, {"a.prg", "prog.bas", "BAS"}, {"a", "x.doc", "TXT"}};
  for (const TCase& c : cases) {
    Target(QString::fromLatin1(c.target));
    Find<QComboBox>("SourceFile")->setEditText(QString::fromLatin1(c.source));
    QueueFileName(Path("chosen.bas"));
    Click("TargetBtn");
    EXPECT_EQ(LastFileDialog().FilterOrExtension, QString::fromLatin1(c.extension)) << c.target;
    EXPECT_EQ(Find<QLineEdit>("TargetFile")->text(), Path("chosen.bas"));
  }
  // SaveDir holds the folder of the last chosen target.
  EXPECT_EQ(ReadDirectory("CONFIG", "SaveDir", QString()), Path(QString()));
}

}  // namespace
}  // namespace quorrin
