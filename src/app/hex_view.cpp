/*
 * SetData copies the bytes and resets the view to the top; UpdateScrollBars then sizes both bars,
 * again after each resize. The vertical bar counts rows: its value is the index of the first row
 * painted. The horizontal bar counts pixels and shifts the text left. paintEvent asks RowText for
 * each visible row only.
 */
#include "app/hex_view.h"

#include <QFontDatabase>
#include <QPainter>
#include <QScrollBar>

namespace quorrin {

namespace {
constexpr std::size_t kBytesPerRow = 16;
constexpr int kLeftMargin = 2;
// Characters of a full row: offset, two blanks, 16 bytes of three, one blank between the halves,
// one blank, 16 characters.
constexpr int kRowChars = 8 + 2 + 16 * 3 + 1 + 1 + 16;
}  // namespace

THexView::THexView(QWidget* parent) : QAbstractScrollArea(parent) {
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(13);
  setFont(font);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  setFocusPolicy(Qt::StrongFocus);
}

void THexView::SetData(std::span<const std::uint8_t> bytes) {
  data_.assign(bytes.begin(), bytes.end());
  verticalScrollBar()->setValue(0);
  UpdateScrollBars();
  viewport()->update();
}

void THexView::Clear() {
  SetData({});
}

std::size_t THexView::RowCount() const {
  // Rounds up: 17 bytes give 2 rows, 16 give 1, and none give 0.
  return (data_.size() + kBytesPerRow - 1) / kBytesPerRow;
}

QString THexView::RowText(std::size_t row) const {
  static const char* const digits = "0123456789ABCDEF";
  const std::size_t start = row * kBytesPerRow;
  // Row 2 starts "00000020  "; toUpper makes the offset digits capitals like the byte digits.
  QString hex = QStringLiteral("%1  ").arg(start, 8, 16, QLatin1Char('0')).toUpper();
  QString ascii;
  for (std::size_t i = 0; i < kBytesPerRow; ++i) {
    // The extra blank goes before the ninth byte, splitting the row into two halves of eight.
    if (i == kBytesPerRow / 2) hex += u' ';
    if (start + i < data_.size()) {
      const std::uint8_t byte = data_[start + i];
      hex += QLatin1Char(digits[byte >> 4]);
      hex += QLatin1Char(digits[byte & 0x0F]);
      hex += u' ';
      // Only 0x20 to 0x7E are shown as themselves; every other byte shows as ".".
      ascii += (byte >= 0x20 && byte < 0x7F) ? QChar(byte) : QChar(u'.');
    } else {
      // Three blanks per missing byte on a short last row keep its ASCII column aligned with the
      // full rows.
      hex += QStringLiteral("   ");
    }
  }
  return hex + u' ' + ascii;
}

int THexView::RowHeight() const {
  return fontMetrics().height();
}

void THexView::UpdateScrollBars() {
  // The floor of one row keeps a tiny viewport from dividing the range by nothing. With 100 rows
  // and 30 in view the bar runs from 0 to 70, so its end shows the last 30 rows.
  const int visibleRows = std::max(1, viewport()->height() / RowHeight());
  const int rows = static_cast<int>(RowCount());
  verticalScrollBar()->setRange(0, std::max(0, rows - visibleRows));
  verticalScrollBar()->setPageStep(visibleRows);
  // The font is fixed-pitch, so 76 zeros measure any row.
  const int rowWidth = fontMetrics().horizontalAdvance(QString(kRowChars, u'0')) + 2 * kLeftMargin;
  horizontalScrollBar()->setRange(0, std::max(0, rowWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
}

void THexView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void THexView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  painter.setPen(palette().color(QPalette::Text));
  const int height = RowHeight();
  const int ascent = fontMetrics().ascent();
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  const int left = kLeftMargin - horizontalScrollBar()->value();
  int y = 0;
  // Stops at the first row starting below the viewport, or at the data's end.
  for (std::size_t row = first; row < RowCount() && y < viewport()->height(); ++row) {
    painter.drawText(left, y + ascent, RowText(row));
    y += height;
  }
}

}  // namespace quorrin
