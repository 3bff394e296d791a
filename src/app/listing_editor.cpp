/*
 * A read-only view of a listing with the BASIC colouring attached. Copying carries that colouring:
 * createMimeDataFromSelection pairs the plain text with the HTML that SelectionAsHtml builds from
 * each block's layout format ranges, which the highlighter sets. After the base class paints, a
 * grey line is drawn at kRightMargin characters. The context menu enables its edit commands by
 * read-only state, selection and what can be pasted.
 */
#include "app/listing_editor.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include "app/basic_highlighter.h"

namespace quorrin {

namespace {

const QString kSourceCodePro = QStringLiteral("Source Code Pro");

// Only properties the format sets become CSS. An unformatted character gives an empty text, and
// SelectionAsHtml leaves such runs without a span.
QString HtmlStyle(const QTextCharFormat& format) {
  QString css;
  if (format.hasProperty(QTextFormat::ForegroundBrush))
    css += QStringLiteral("color:%1;").arg(format.foreground().color().name());
  if (format.fontWeight() == QFont::Bold) css += QStringLiteral("font-weight:bold;");
  if (format.fontItalic()) css += QStringLiteral("font-style:italic;");
  return css;
}

}  // namespace

bool HasSourceCodePro() {
  return QFontDatabase::families().contains(kSourceCodePro);
}

QFont ListingFont() {
  // Courier New is the fallback when Source Code Pro is not installed.
  QFont font(HasSourceCodePro() ? kSourceCodePro : QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  return font;
}

TListingEditor::TListingEditor(QWidget* parent)
    : QPlainTextEdit(parent), styler_(new TBasicStyler(document())) {
  setFont(ListingFont());
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setReadOnly(true);
  QPalette colours = palette();
  colours.setColor(QPalette::Text, Qt::black);
  colours.setColor(QPalette::Base, Qt::white);
  setPalette(colours);
  // Numbers stay bold except in Source Code Pro, the one font the colouring treats as drawing them
  // well without.
  if (HasSourceCodePro()) styler_->SetNumbersBold(false);
}

// Same entries and order as the menu built in contextMenuEvent, without the separators.
QStringList TListingEditor::ContextMenuEntries() {
  return {QStringLiteral("Undo"),      QStringLiteral("Redo"),  QStringLiteral("Copy"),
          QStringLiteral("Cut"),       QStringLiteral("Paste"), QStringLiteral("Delete"),
          QStringLiteral("Select All")};
}

void TListingEditor::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // The constructor makes the editor read-only, so Undo, Redo, Cut, Paste and Delete stay disabled
  // unless that is changed; Copy needs a selection, and Select All is always enabled.
  const bool writable = !isReadOnly();
  const bool selected = textCursor().hasSelection();
  menu.addAction(QStringLiteral("Undo"), this, &QPlainTextEdit::undo)
      ->setEnabled(writable && document()->isUndoAvailable());
  menu.addAction(QStringLiteral("Redo"), this, &QPlainTextEdit::redo)
      ->setEnabled(writable && document()->isRedoAvailable());
  menu.addSeparator();
  menu.addAction(QStringLiteral("Copy"), this, &QPlainTextEdit::copy)->setEnabled(selected);
  menu.addAction(QStringLiteral("Cut"), this, &QPlainTextEdit::cut)
      ->setEnabled(writable && selected);
  menu.addAction(QStringLiteral("Paste"), this, &QPlainTextEdit::paste)
      ->setEnabled(writable && canPaste());
  menu.addAction(QStringLiteral("Delete"), this, [this] { textCursor().removeSelectedText(); })
      ->setEnabled(writable && selected);
  menu.addSeparator();
  menu.addAction(QStringLiteral("Select All"), this, &QPlainTextEdit::selectAll);
  menu.exec(event->globalPos());
}

QString TListingEditor::SelectionAsHtml() const {
  const QTextCursor cursor = textCursor();
  const int from = cursor.selectionStart();
  const int to = cursor.selectionEnd();
  QString html = QStringLiteral("<pre style=\"font-family:'%1';\">").arg(font().family());
  // Walks from the block holding the selection start to the last block starting at or before its
  // end.
  for (QTextBlock block = document()->findBlock(from); block.isValid() && block.position() <= to;
       block = block.next()) {
    const QString text = block.text();
    // Clips the selection to this block. For a selection 5..20 and a six-character block at 10,
    // start is 0 and end is min(10, 6) = 6.
    const int start = std::max(from - block.position(), 0);
    const int end = std::min(to - block.position(), static_cast<int>(text.size()));
    // Colours come from the colouring's layout ranges, not from the document's own formats.
    std::vector<QTextCharFormat> formats(text.size());
    // A character covered by several ranges keeps the format of the last one; the bound on
    // text.size() guards ranges that run past the line.
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
      for (int i = range.start; i < range.start + range.length && i < text.size(); ++i)
        formats[static_cast<std::size_t>(i)] = range.format;
    int i = start;
    // Neighbouring characters with the same CSS form one run, so a keyword becomes a single span
    // rather than one span per letter.
    while (i < end) {
      const QString css = HtmlStyle(formats[static_cast<std::size_t>(i)]);
      int run = i + 1;
      while (run < end && HtmlStyle(formats[static_cast<std::size_t>(run)]) == css) ++run;
      const QString piece = text.mid(i, run - i).toHtmlEscaped();
      html +=
          css.isEmpty() ? piece : QStringLiteral("<span style=\"%1\">%2</span>").arg(css, piece);
      i = run;
    }
    // A newline is added only when the selection runs past this block's end, so a selection ending
    // inside a line adds none.
    if (block.position() + text.size() < to) html += u'\n';
  }
  return html + QStringLiteral("</pre>");
}

QMimeData* TListingEditor::createMimeDataFromSelection() const {
  auto* mime = new QMimeData;
  mime->setText(textCursor().selection().toPlainText());
  mime->setHtml(SelectionAsHtml());
  return mime;
}

void TListingEditor::paintEvent(QPaintEvent* event) {
  QPlainTextEdit::paintEvent(event);
  QPainter painter(viewport());
  // The x position is the width of kRightMargin zeros plus the content offset and document margin,
  // so the line scrolls sideways with the text.
  const int x = static_cast<int>(fontMetrics().horizontalAdvance(QString(kRightMargin, u'0')) +
                                 contentOffset().x() + document()->documentMargin());
  painter.setPen(QColor(0xC0, 0xC0, 0xC0));
  painter.drawLine(x, 0, x, viewport()->height());
}

}  // namespace quorrin
