/*
 * Shows a modal list in which the user picks one of several text entries, with a heading above and
 * Cancel and OK below. Prepare fills the list and sets the starting selection while the list's
 * signals are blocked, then runs ListBoxClick once so that OK is enabled only while a row is
 * selected. Execute either takes the answer from a prompt script or runs the dialog, and Chosen
 * turns the outcome into a 1-based entry or 0. ChooseTapeProgram wraps all this for tapes,
 * starting from and storing back the last choice made for a tape of that name.
 */
#include "app/select_form.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "app/common.h"
#include "app/prompts.h"
#include "core/tape_selection.h"

namespace quorrin {

namespace {
constexpr int kPanelHeight = 41;
constexpr QSize kButtonSize(75, 25);
}  // namespace

TSelectForm::TSelectForm(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("SelectForm"));
  setWindowTitle(QStringLiteral("SelectForm"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPointSize(8);
  setFont(tahoma);
  resize(635, 337);

  Panel1 = new QLabel(QStringLiteral("Please select which BASIC program to load"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setAlignment(Qt::AlignCenter);
  Panel1->setFixedHeight(kPanelHeight);

  ListBox = new QListWidget(this);
  ListBox->setObjectName(QStringLiteral("ListBox"));
  QFont courier(QStringLiteral("Courier New"));
  courier.setStyleHint(QFont::Monospace);
  courier.setPointSize(10);
  ListBox->setFont(courier);
  ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
  // Any change of selection re-evaluates whether OK may be pressed.
  connect(ListBox, &QListWidget::itemSelectionChanged, this, &TSelectForm::ListBoxClick);
  connect(ListBox, &QListWidget::itemDoubleClicked, this, &TSelectForm::ListBoxDblClick);

  auto* panel2 = new QWidget(this);
  panel2->setObjectName(QStringLiteral("Panel2"));
  panel2->setFixedHeight(kPanelHeight);
  CancelBtn = new QPushButton(QStringLiteral("&Cancel"), panel2);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  OkBtn = new QPushButton(QStringLiteral("&OK"), panel2);
  OkBtn->setObjectName(QStringLiteral("OkBtn"));
  // As the default button, OK is what Enter presses.
  OkBtn->setDefault(true);
  for (QPushButton* button : {CancelBtn, OkBtn}) button->setFixedSize(kButtonSize);
  connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout(panel2);
  buttons->setContentsMargins(8, 8, 8, 8);
  buttons->addStretch();
  buttons->addWidget(CancelBtn);
  buttons->addWidget(OkBtn);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(Panel1);
  layout->addWidget(ListBox, 1);
  layout->addWidget(panel2);

  // Paired with CommonFormDestroy in the destructor.
  CommonFormCreate(*this);
}

TSelectForm::~TSelectForm() {
  CommonFormDestroy(*this);
}

void TSelectForm::ListBoxClick() {
  OkBtn->setEnabled(!ListBox->selectedItems().isEmpty());
}

void TSelectForm::ListBoxDblClick() {
  // click() on a disabled button does nothing, so a double click accepts only when a row is
  // selected.
  OkBtn->click();
}

void TSelectForm::Prepare(const QStringList& texts, int start) {
  {
    // The click handler runs once, after the selection is in place.
    const QSignalBlocker hold(ListBox);
    ListBox->clear();
    ListBox->addItems(texts);
    const int count = static_cast<int>(texts.size());
    // Maps the 1-based start to a row: with three texts, start 2 gives row 1, start 0 gives -1
    // (none) and start 7 gives 2, the last row. An empty list gives -1.
    const int row = std::clamp(start - 1, -1, count - 1);
    ListBox->setCurrentRow(row);
    // Row -1 must leave nothing selected, so that OK starts disabled.
    if (row < 0) ListBox->clearSelection();
  }
  ListBoxClick();
  ListBox->setFocus();
}

int TSelectForm::Chosen(int result) const {
  // Cancel, Escape and the close box all end here with 0.
  if (result != QDialog::Accepted) return 0;
  const auto selected = ListBox->selectedItems();
  return selected.isEmpty() ? 0 : ListBox->row(selected.first()) + 1;
}

int TSelectForm::Execute(const QStringList& texts, int start) {
  Prepare(texts, start);
  if (PromptsScripted()) {
    const auto answer = ScriptedAnswer<TListEntry>(
        {TPromptKind::Select, windowTitle(), Panel1->text(), texts, ListBox->currentRow()});
    // A scripted entry of 0 stands for Cancel; any other entry is selected as row Entry - 1 before
    // OK is judged.
    if (answer && answer->Entry == 0) return Chosen(QDialog::Rejected);
    if (answer) ListBox->setCurrentRow(answer->Entry - 1);
    // Enter does nothing while OK is disabled; the script then gives up like Escape.
    return OkBtn->isEnabled() ? Chosen(QDialog::Accepted) : 0;
  }
  TArrowCursor arrow;
  return Chosen(exec());
}

std::size_t ChooseTapeProgram(TSelectForm& form, const std::vector<TTapeProgram>& programs,
                              const std::string& tapePath) {
  QStringList texts;
  for (std::size_t i = 0; i < programs.size(); ++i)
    texts << QString::fromStdU16String(SelectionText(i + 1, programs[i]));
  // The key uses only the tape's base name, so "games.tap" in any folder reads and writes
  // "CONFIG\TapeFiles\games".
  const QString section = QStringLiteral("CONFIG\\TapeFiles\\") +
                          QFileInfo(QString::fromStdString(tapePath)).completeBaseName();
  // The stored number is cut to 16 bits; Execute then clamps it to the list, so a value past the
  // end selects the last program.
  const auto remembered =
      static_cast<std::uint16_t>(ReadInteger(section, QStringLiteral("ItemIndex"), 1));
  const int chosen = form.Execute(texts, remembered);
  // A cancel leaves the remembered number as it was.
  if (chosen != 0) WriteInteger(section, QStringLiteral("ItemIndex"), chosen);
  return static_cast<std::size_t>(chosen);
}

}  // namespace quorrin
