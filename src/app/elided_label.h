#pragma once
// A one-line label that cuts its text at a word and ends it with an ellipsis when it does not
// fit; "&" is plain text.

#include <QLabel>

namespace quorrin {

class TElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TElidedLabel(QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  const QString& FullText() const { return full_; }

  // The longest run of whole words of `text` that fits `width` with "..." behind it.
  static QString ElideAtWord(const QString& text, const QFontMetrics& metrics, int width);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Refit();
  QString full_;
};

}  // namespace quorrin
