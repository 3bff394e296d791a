/*
 * Keeps the full text apart from the text shown. SetFullText stores it, and Refit shows
 * ElideAtWord's result for the current width; resizeEvent refits after every resize. ElideAtWord
 * joins the lines into one, then cuts at blanks from the right until the cut text plus "..." fits.
 */
#include "app/elided_label.h"

#include <QFontMetrics>

namespace quorrin {

namespace {
const QString kEllipsis = QStringLiteral("...");
}

TElidedLabel::TElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  // The Ignored width policy keeps a long text from widening the layout, so the label gets a width
  // the elision can work within.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void TElidedLabel::SetFullText(const QString& text) {
  full_ = text;
  Refit();
}

QString TElidedLabel::ElideAtWord(const QString& text, const QFontMetrics& metrics, int width) {
  QString oneLine = text;
  oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" ")).replace(u'\n', u' ');
  if (metrics.horizontalAdvance(oneLine) <= width) return oneLine;
  qsizetype cut = oneLine.size();
  while (cut > 0) {
    // For "game over now" with cut 13, the search finds the blank at 9 ("game over..."), then at 4
    // ("game..."), then none. A blank at 0 also stops the loop, since it would leave no word.
    cut = oneLine.lastIndexOf(u' ', cut - 1);
    if (cut <= 0) break;
    const QString candidate = oneLine.left(cut) + kEllipsis;
    if (metrics.horizontalAdvance(candidate) <= width) return candidate;
  }
  // Not even the first word fits: cut it by characters.
  return metrics.elidedText(oneLine, Qt::ElideRight, width);
}

void TElidedLabel::Refit() {
  setText(ElideAtWord(full_, fontMetrics(), width()));
}

void TElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Refit();
}

}  // namespace quorrin
