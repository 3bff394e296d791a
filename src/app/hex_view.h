#pragma once
// A read-only hex dump of the program image: offset, sixteen bytes in hexadecimal, and the bytes
// that are printable ASCII, one row per sixteen bytes. Paints only the rows in view, so a 64 KB
// image scrolls as fast as a small one.

#include <QAbstractScrollArea>
#include <cstdint>
#include <span>
#include <vector>

namespace quorrin {

class THexView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit THexView(QWidget* parent = nullptr);

  void SetData(std::span<const std::uint8_t> bytes);
  void Clear();
  const std::vector<std::uint8_t>& Data() const { return data_; }

  // The text of one row, as painted.
  QString RowText(std::size_t row) const;
  std::size_t RowCount() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollBars();
  int RowHeight() const;

  std::vector<std::uint8_t> data_;
};

}  // namespace quorrin
