#pragma once
// TMessageForm: the question window of Ask, laid out from the dialog font's average character
// size so that it looks like a standard box with the caller's own button captions.

#include <QDialog>
#include <QStringList>
#include <memory>
#include <vector>

#include "app/prompts.h"

class QLabel;
class QPushButton;

namespace quorrin {

class TMessageForm : public QDialog {
  Q_OBJECT

 public:
  explicit TMessageForm(QWidget* parent = nullptr);

  QLabel* Message = nullptr;
  QPushButton* ClickedBtn = nullptr;
  std::vector<QPushButton*> Buttons;
  int CancelIndex = -1;

  // Title, prompt and button captions framed by divider lines, as Ctrl+C copies them.
  QString GetFormText() const;

  // Any button but the cancel button records itself and closes with OK.
  void ButtonClicked(QPushButton* button);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// Average character width and height of a font: the 52 letters A..Z a..z measured together.
QSize GetAveCharSize(const QFont& font);

// Builds the window; widthLimit 0 means half the screen width. An index that matches no button
// makes no default or cancel button.
std::unique_ptr<TMessageForm> CreateMessageDialog(const QString& caption, const QString& prompt,
                                                  TMsgDlgType kind, const QStringList& buttons,
                                                  int defaultIndex, int cancelIndex,
                                                  int widthLimit = 0);

// The answer of a closed window: the clicked button's index after OK, else the cancel index.
int AskResult(const TMessageForm& form);

}  // namespace quorrin
