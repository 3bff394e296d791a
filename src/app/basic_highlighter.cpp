/*
 * Colours BASIC listing text in a Qt text document. Classify walks one line from left to right and
 * gives every character a style; highlightBlock then joins runs of equal style into setFormat
 * calls. A brace comment can run across lines, so whether a line ends inside one is stored as that
 * block's state and read back by the next block. The five formats live in members set by the
 * constructor, and SetNumbersBold changes one of them and recolours the whole document.
 */
#include "app/basic_highlighter.h"

#include <QColor>

namespace quorrin {

namespace {

// Qt reports -1 for a block with no state yet. Because the code compares against kInBraceComment,
// that -1 counts as normal.
enum TBlockState { kNormal = 0, kInBraceComment = 1 };

bool IsDelimiter(QChar c) {
  static const QString delimiters = QStringLiteral(" ,;:.(){}[]=-*\\/^%<>#");
  return delimiters.contains(c);
}

bool IsWordChar(QChar c) {
  return c.isLetterOrNumber() || c == u'_';
}

bool IsHexDigit(QChar c) {
  return c.isDigit() || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

// The words are stored in upper case, and Classify uppercases each word before looking it up, so
// matching ignores case. A word that ends in "$" or "#" is stored with that character.
const QSet<QString>& TBasicStyler::Keywords() {
  // The words of the listings, with the keywords NextBASIC 2.08 added (ENDIF, EXIT, PRIVATE,
  // REF, TIME).
  static const QSet<QString> words = {
      "AND",     "AT",     "BANK",    "BORDER",  "CHR$",  "CLEAR", "CLS",     "CLOSE#", "DEFFN",
      "DEFPROC", "DIM",    "DPEEK",   "DPOKE",   "ELSE",  "ENDIF", "ENDPROC", "ERROR",  "EXIT",
      "FN",      "FOR",    "GOSUB",   "GOTO",    "IF",    "IN",    "INK",     "INPUT",  "LAYER",
      "LEN",     "LET",    "LINE",    "LOCAL",   "LOOP",  "NEXT",  "NEW",     "NOT",    "ON",
      "OPEN#",   "OR",     "OUT",     "PALETTE", "PAPER", "PAUSE", "PEEK",    "PEEK$",  "POINT",
      "POKE",    "PRINT",  "PRIVATE", "PROC",    "PWD",   "READ",  "REF",     "REG",    "REM",
      "REPEAT",  "RETURN", "RUN",     "SQR",     "STEP",  "STOP",  "STR$",    "THEN",   "TIME",
      "TO",      "UNTIL",  "VAL",     "VAL$",    "WHILE"};
  return words;
}

TBasicStyler::TBasicStyler(QTextDocument* document) : QSyntaxHighlighter(document) {
  keyword_.setForeground(QColor(0x00, 0x80, 0x00));
  string_.setForeground(QColor(0x00, 0x00, 0xFF));
  delimiter_.setForeground(QColor(0x00, 0x80, 0x80));
  number_.setForeground(QColor(0xFF, 0x00, 0xFF));
  number_.setFontWeight(QFont::Bold);
  comment_.setForeground(QColor(0x00, 0x00, 0x80));
  comment_.setFontItalic(true);
}

void TBasicStyler::SetNumbersBold(bool bold) {
  number_.setFontWeight(bold ? QFont::Bold : QFont::Normal);
  // Recolours every block at once, so the new weight takes effect immediately.
  rehighlight();
}

QTextCharFormat TBasicStyler::Format(TStyle style) const {
  switch (style) {
    case TStyle::Keyword:
      return keyword_;
    case TStyle::String:
      return string_;
    case TStyle::Delimiter:
      return delimiter_;
    case TStyle::Number:
      return number_;
    case TStyle::Comment:
      return comment_;
    case TStyle::Plain:
      break;
  }
  // Plain gives an empty format. highlightBlock never asks for it, because it skips plain runs.
  return {};
}

std::vector<TBasicStyler::TStyle> TBasicStyler::Classify(const QString& line, bool inBraceComment,
                                                         bool* endsInBraceComment) {
  const qsizetype length = line.size();
  std::vector<TStyle> styles(static_cast<std::size_t>(length), TStyle::Plain);
  auto mark = [&styles](qsizetype from, qsizetype to, TStyle style) {
    for (qsizetype i = from; i < to; ++i) styles[static_cast<std::size_t>(i)] = style;
  };
  qsizetype i = 0;
  while (i < length) {
    const QChar c = line[i];
    if (inBraceComment) {
      // Marks up to and including the closing brace. If there is no closing brace, the rest of the
      // line is marked and the comment carries on into the next line.
      const qsizetype close = line.indexOf(u'}', i);
      const qsizetype end = close < 0 ? length : close + 1;
      mark(i, end, TStyle::Comment);
      inBraceComment = close < 0;
      i = end;
    } else if (c == u'/' && i + 1 < length && line[i + 1] == u'/') {
      mark(i, length, TStyle::Comment);
      i = length;
    } else if (c == u'{') {
      // i does not move here, so the next pass goes through the branch above, which marks from the
      // "{" itself. For example, in "a{b}c" it marks positions 1 to 3.
      inBraceComment = true;
    } else if (c == u'"') {
      // A string with no closing quote runs to the end of the line. A doubled quote, as in "a""b",
      // closes one string and opens the next, so all of it is still marked as string.
      const qsizetype close = line.indexOf(u'"', i + 1);
      const qsizetype end = close < 0 ? length : close + 1;
      mark(i, end, TStyle::String);
      i = end;
    } else if (c.isLetter()) {
      qsizetype end = i;
      while (end < length && IsWordChar(line[end])) ++end;
      QString word = line.mid(i, end - i).toUpper();
      // "CHR$", "PEEK$" and "OPEN #"-style words carry their last character outside the word.
      if (end < length && (line[end] == u'$' || line[end] == u'#') &&
          Keywords().contains(word + line[end])) {
        ++end;
        word += line[end - 1];
      }
      if (Keywords().contains(word)) mark(i, end, TStyle::Keyword);
      i = end;
    } else if (c.isDigit() || (c == u'.' && i + 1 < length && line[i + 1].isDigit())) {
      qsizetype end = i;
      while (end < length && (line[end].isDigit() || line[end] == u'.')) ++end;
      // An exponent counts only when a digit follows the "e" and its optional sign. For example,
      // "1.5E-3" is marked to its end, while in "2e" the "e" begins a new word.
      if (end < length && (line[end] == u'e' || line[end] == u'E')) {
        qsizetype exponent = end + 1;
        if (exponent < length && (line[exponent] == u'+' || line[exponent] == u'-')) ++exponent;
        if (exponent < length && line[exponent].isDigit()) {
          end = exponent;
          while (end < length && line[end].isDigit()) ++end;
        }
      }
      mark(i, end, TStyle::Number);
      i = end;
    } else if (c == u'$' && i + 1 < length && IsHexDigit(line[i + 1])) {
      qsizetype end = i + 1;
      while (end < length && IsHexDigit(line[end])) ++end;
      mark(i, end, TStyle::Number);
      i = end;
    } else {
      if (IsDelimiter(c)) mark(i, i + 1, TStyle::Delimiter);
      ++i;
    }
  }
  if (endsInBraceComment) *endsInBraceComment = inBraceComment;
  return styles;
}

void TBasicStyler::highlightBlock(const QString& text) {
  bool endsInComment = false;
  const auto styles = Classify(text, previousBlockState() == kInBraceComment, &endsInComment);
  // When a line's state changes, Qt also recolours the next block, which carries a brace comment
  // on to the lines that follow.
  setCurrentBlockState(endsInComment ? kInBraceComment : kNormal);
  qsizetype start = 0;
  const auto count = static_cast<qsizetype>(styles.size());
  // Equal neighbours are merged so that each run needs only one setFormat call. Plain runs keep
  // the document's own format.
  while (start < count) {
    qsizetype end = start + 1;
    while (end < count &&
           styles[static_cast<std::size_t>(end)] == styles[static_cast<std::size_t>(start)])
      ++end;
    const TStyle style = styles[static_cast<std::size_t>(start)];
    if (style != TStyle::Plain)
      setFormat(static_cast<int>(start), static_cast<int>(end - start), Format(style));
    start = end;
  }
}

}  // namespace quorrin
