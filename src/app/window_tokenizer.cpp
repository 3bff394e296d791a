#include "app/window_tokenizer.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextBlock>
#include <algorithm>

#include "app/listing_editor.h"
#include "app/main_form.h"
#include "app/prompts.h"

namespace quorrin {

void TWindowTokenizerUI::ErrorMsg(const std::string& text) {
  quorrin::ErrorMsg(QString::fromStdString(text));
}

void TWindowTokenizerUI::SetErrMsg(const std::string& text) {
  form_.SetErrMsg(QString::fromStdString(text));
}

void TWindowTokenizerUI::PutCaret(const net::TCaretPlace& place) {
  // The listing that was sent is the one the save writes.
  TListingEditor& editor = *form_.ResultText;
  form_.PageControl->setCurrentWidget(&editor == form_.PreText ? form_.PreSheet : form_.PostSheet);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  const QTextBlock block = editor.document()->findBlockByNumber(static_cast<int>(place.Line));
  if (!block.isValid()) return;
  QTextCursor cursor(block);
  // The column counts UTF-16 units, as a QString does; it stays inside the line.
  const int column = std::min(static_cast<int>(place.Column), block.length() - 1);
  cursor.setPosition(block.position() + column);
  editor.setTextCursor(cursor);
  editor.setFocus();
}

std::string TWindowTokenizerUI::InternalCaption() const {
  return form_.InternalTokenizer->text().toStdString();
}

void TWindowTokenizerUI::Busy(bool on) {
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TWindowTokenizerUI::KeepAlive() {
  // Clicks and keys wait until the save is over: a second command must not start inside it.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace quorrin
