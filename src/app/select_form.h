#pragma once
// TSelectForm: the dialog in which the user picks one program of a tape that holds several.

#include <QDialog>
#include <QStringList>
#include <string>
#include <vector>

#include "core/tape.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace quorrin {

class TSelectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TSelectForm(QWidget* parent = nullptr);
  ~TSelectForm() override;

  QLabel* Panel1;
  QListWidget* ListBox;
  QPushButton* OkBtn;
  QPushButton* CancelBtn;

  // Shows the texts with entry `start` (1-based; 0 none, past the end the last) selected and
  // returns the chosen entry, 1-based, or 0 for Cancel, Escape or the close box.
  int Execute(const QStringList& texts, int start);

  // Fills the list and sets the selection, as Execute does before it shows the dialog.
  void Prepare(const QStringList& texts, int start);
  // The answer once the dialog has closed with `result`.
  int Chosen(int result) const;

  void ListBoxClick();
  void ListBoxDblClick();
};

// The tape reader's choice among two or more programs: the list texts, the number remembered for
// this tape's name ("CONFIG\TapeFiles\<name>", "ItemIndex", default 1), the dialog, and the new
// number remembered unless the user cancelled. Returns the 1-based number or 0.
std::size_t ChooseTapeProgram(TSelectForm& form, const std::vector<TTapeProgram>& programs,
                              const std::string& tapePath);

}  // namespace quorrin
