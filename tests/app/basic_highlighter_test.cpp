// The BASIC colouring, one letter per character: K keyword, S string, D delimiter, N number,
// C comment, . plain.

#include "app/basic_highlighter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTextDocument>

#include "app/listing_editor.h"
#include "support/window_app.h"

namespace quorrin {
namespace {

// Turns each character's style into one letter, so a whole line's colouring compares as one
// string. inComment and endsInComment carry an open brace comment from one line to the next.
std::string Styles(const QString& line, bool inComment = false, bool* endsInComment = nullptr) {
  std::string letters;
  for (TBasicStyler::TStyle style : TBasicStyler::Classify(line, inComment, endsInComment)) {
    switch (style) {
      case TBasicStyler::TStyle::Keyword:
        letters += 'K';
        break;
      case TBasicStyler::TStyle::String:
        letters += 'S';
        break;
      case TBasicStyler::TStyle::Delimiter:
        letters += 'D';
        break;
      case TBasicStyler::TStyle::Number:
        letters += 'N';
        break;
      case TBasicStyler::TStyle::Comment:
        letters += 'C';
        break;
      case TBasicStyler::TStyle::Plain:
        letters += '.';
        break;
    }
  }
  return letters;
}

// Reading the table: keywords match only whole words, so PRINTER is all plain. The "#" of OPEN#
// and the "$" of chr$ belong to the keyword. "$FF" is all number, while the "%" of "%10" is a
// delimiter. "//" colours the rest of the line as comment, while "{x}" ends mid-line. A string
// with no closing quote runs to the end of the line.
TEST(BasicHighlighter, ClassifiesEachPartOfALine) {
  struct TCase {
    const char* line;
    const char* styles;
  } cases[] = {
      {"10 PRINT \"A:B\"", "NNDKKKKKDSSSSS"},
      {"print chr$ 65", "KKKKKDKKKKDNN"},
      {"GOTO %10", "KKKKDDNN"},
      {"POKE $FF,1.5", "KKKKDNNNDNNN"},
      {"LET x1=2e3", "KKKD..DNNN"},
      {"PRINTER", "......."},
      {"ELSE IF a:ENDIF", "KKKKDKKD.DKKKKK"},
      {"OPEN# 4", "KKKKKDN"},
      {"a // PRINT \"x\"", ".DCCCCCCCCCCCC"},
      {"REM {x} 5", "KKKDCCCDN"},
      {"\"no end", "SSSSSSS"},
  };
  // fromLatin1 maps the table's bytes one to one onto characters; the line itself is printed with
  // any failure.
  for (const TCase& c : cases) EXPECT_EQ(Styles(QString::fromLatin1(c.line)), c.styles) << c.line;
}

// A "{" left open sets the out flag. Passing that flag back in as inComment makes the next line
// start inside the comment until its "}".
TEST(BasicHighlighter, ABraceCommentRunsAcrossLines) {
  bool open = false;
  EXPECT_EQ(Styles("1 {a", false, &open), "NDCC");
  EXPECT_TRUE(open);
  EXPECT_EQ(Styles("b} 2", true, &open), "CCDN");
  EXPECT_FALSE(open);
}

// The size of the whole keyword table is checked, so adding or dropping any keyword fails here.
TEST(BasicHighlighter, KnowsTheSixtyThreeKeywordsAndTheFiveOfNextBasic208) {
  EXPECT_EQ(TBasicStyler::Keywords().size(), 63 + 5);
  EXPECT_EQ(TBasicStyler::StylerName(), "ZX Spectrum Next Basic");
}

// The selection's HTML wraps each styled run in a coloured span and escapes quotes and "<".
// Because copy must put exactly that HTML on the clipboard beside the plain text, the two HTML
// strings are compared for equality.
TEST(BasicHighlighter, CopyCarriesTheColoursAsHtmlBesideThePlainText) {
  testutil::EnsureApp();
  TListingEditor editor;
  editor.setPlainText("10 PRINT \"A<B\"");
  editor.selectAll();
  const QString html = editor.SelectionAsHtml();
  EXPECT_TRUE(html.contains("<span style=\"color:#008000;\">PRINT</span>")) << html.toStdString();
  EXPECT_TRUE(html.contains("<span style=\"color:#0000ff;\">&quot;A&lt;B&quot;</span>"))
      << html.toStdString();
  editor.copy();
  const QMimeData* mime = QApplication::clipboard()->mimeData();
  EXPECT_EQ(mime->text(), "10 PRINT \"A<B\"");
  EXPECT_EQ(mime->html(), html);
}

}  // namespace
}  // namespace quorrin
