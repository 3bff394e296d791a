#pragma once
// The listing editor: plain text in a fixed-pitch font, no wrapping, a right-margin line, BASIC
// colouring, and a copy that carries the colours as HTML beside the plain text.

#include <QPlainTextEdit>

namespace quorrin {

class TBasicStyler;

class TListingEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit TListingEditor(QWidget* parent = nullptr);

  TBasicStyler* Styler() const { return styler_; }
  // The column the margin line stands after.
  static constexpr int kRightMargin = 80;

  // The selection as HTML with the colouring's colours and styles.
  QString SelectionAsHtml() const;
  // The entries of the context menu, in order.
  static QStringList ContextMenuEntries();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  QMimeData* createMimeDataFromSelection() const override;

 private:
  TBasicStyler* styler_;
};

// "Source Code Pro" when that font is installed, else Courier New; 13 pixels high.
QFont ListingFont();
bool HasSourceCodePro();

}  // namespace quorrin
