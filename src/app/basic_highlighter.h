#pragma once
// The colouring of ZX Spectrum Next BASIC listings: keywords green, strings blue, delimiters
// teal, numbers fuchsia (bold unless the editor font draws them well without), comments navy
// italic ("//" to the end of the line, and "{" to "}" across lines).

#include <QSet>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace quorrin {

class TBasicStyler : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  explicit TBasicStyler(QTextDocument* document);

  static QString StylerName() { return QStringLiteral("ZX Spectrum Next Basic"); }
  static const QSet<QString>& Keywords();

  void SetNumbersBold(bool bold);

  enum class TStyle { Plain, Keyword, String, Delimiter, Number, Comment };
  // The style of each character of a line that starts outside a brace comment; the highlighter
  // itself and the HTML copy use it.
  static std::vector<TStyle> Classify(const QString& line, bool inBraceComment,
                                      bool* endsInBraceComment = nullptr);
  QTextCharFormat Format(TStyle style) const;

 protected:
  void highlightBlock(const QString& text) override;

 private:
  QTextCharFormat keyword_, string_, delimiter_, number_, comment_;
};

}  // namespace quorrin
