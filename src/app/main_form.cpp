/*
 * Builds the main window in code: three stacked panels, with the tab pages placed over a caption
 * in the middle panel. It wires every control and shortcut to the window's handlers through
 * RunCommand or RunBusyCommand. It also holds the state operations the commands rely on: whether
 * saving is enabled, whether the editors can be edited, whether the user has edited, the error
 * label, file drops and confirming a close. The handlers share ResultText (the editor whose
 * listing Save writes), Unsaved, vEdited, RenumBAS, Loaded and Warned. The constructor's order
 * matters: widgets must exist before ConnectEvents wires them, and FormCreate runs last so its
 * calls reach connected controls.
 */
#include "app/main_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

#include "app/command_guard.h"
#include "app/common.h"
#include "app/elided_label.h"
#include "app/help.h"
#include "app/hex_view.h"
#include "app/listing_editor.h"
#include "app/messages.h"
#include "app/prompts.h"
#include "app/recent_sources.h"
#include "app/select_form.h"
#include "app/vcl_helpers.h"
#include "core/text.h"
#include "net/tokenizer_client.h"

namespace quorrin {

namespace {

// Pixel sizes: the window's starting client area, the fixed heights of the top panel, of each of
// its four rows and of the bottom panel, and one size shared by every row button.
constexpr QSize kClientSize(635, 462);
constexpr int kTopPanelHeight = 153;
constexpr int kRowHeight = 33;
constexpr int kBottomPanelHeight = 41;
constexpr QSize kButtonSize(75, 25);
const QString kCaption = QStringLiteral("ZX Quorrin Utility X.YY - (c) YYYY");
const QString kTokenizerLink =
    QStringLiteral("(<a href=\"https://quorrin.example/tokenizer\">info</a>)");

// Returns the widget it was given, so creating, naming and storing a control fit in one
// expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QPushButton* RowButton(const QString& caption, const char* name, QWidget* parent) {
  auto* button = Named(new QPushButton(caption, parent), name);
  button->setFixedSize(kButtonSize);
  return button;
}

// ExtensionUpper makes the test case-blind, so "prog.bas" and "PROG.BAS" both pass; any other
// extension, or none, keeps Save disabled through AllowSave.
bool HasSaveableExtension(const QString& name) {
  const std::string ext = ExtensionUpper(name.toStdString());
  return ext == "BAS" || ext == "TAP" || ext == "TXT";
}

}  // namespace

TMainForm::TMainForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("MainForm"));
  QFont tahoma(QStringLiteral("Tahoma"));
  tahoma.setPixelSize(11);
  setFont(tahoma);
  resize(kClientSize);
  BuildLayout();
  // Set before any handler is connected, so a Save never finds ResultText unset.
  ResultText = PreText;
  ConnectEvents();
  FormCreate();
}

TMainForm::~TMainForm() {
  CommonFormDestroy(*this);
  // Closing moves the focus out of the source box while the controls go away, and the box then
  // reports a finished choice; no handler of a window that is being destroyed may run.
  for (QObject* child : findChildren<QObject*>()) child->disconnect(this);
}

void TMainForm::BuildLayout() {
  Panel1 = Named(new QWidget(this), "Panel1");
  Panel1->setFixedHeight(kTopPanelHeight);

  Panel5 = Named(new QWidget(Panel1), "Panel5");
  Label1 = Named(new QLabel(QStringLiteral("Input File:"), Panel5), "Label1");
  Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  SourceFile = Named(new QComboBox(Panel5), "SourceFile");
  SourceFile->setEditable(true);
  // Typed or dropped names stay edit text only; they are not added as items of the list.
  SourceFile->setInsertPolicy(QComboBox::NoInsert);
  SourceFile->setToolTip(QStringLiteral(".BAS or .TXT file to process"));
  SourceFile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  SourceBtn = RowButton(QStringLiteral("Browse"), "SourceBtn", Panel5);
  LoadBtn = RowButton(QStringLiteral("Load"), "LoadBtn", Panel5);
  SaveBtn2 = RowButton(QStringLiteral("Save"), "SaveBtn2", Panel5);
  SaveBtn2->setEnabled(false);
  SaveBtn2->setVisible(false);
  auto* row1 = new QHBoxLayout(Panel5);
  row1->setContentsMargins(8, 0, 8, 0);
  row1->addWidget(Label1);
  row1->addWidget(SourceFile, 1);
  row1->addWidget(SourceBtn);
  row1->addWidget(LoadBtn);
  row1->addWidget(SaveBtn2);

  Panel4 = Named(new QWidget(Panel1), "Panel4");
  NewOutput = Named(new QCheckBox(QStringLiteral("Output File:"), Panel4), "NewOutput");
  NewOutput->setChecked(true);
  TargetFile = Named(new QLineEdit(Panel4), "TargetFile");
  TargetFile->setToolTip(QStringLiteral(".BAS or .TXT file to save to"));
  TargetBtn = RowButton(QStringLiteral("Browse"), "TargetBtn", Panel4);
  SaveBtn = RowButton(QStringLiteral("Save"), "SaveBtn", Panel4);
  SaveBtn->setEnabled(false);
  auto* row2 = new QHBoxLayout(Panel4);
  row2->setContentsMargins(8, 0, 8, 0);
  row2->addWidget(NewOutput);
  row2->addWidget(TargetFile, 1);
  row2->addWidget(TargetBtn);
  row2->addWidget(SaveBtn);
  // The two captions of the left column share one width, so both boxes start at one edge.
  const int captionWidth = std::max(Label1->sizeHint().width(), NewOutput->sizeHint().width());
  Label1->setFixedWidth(captionWidth);
  NewOutput->setFixedWidth(captionWidth);

  Label2 = Named(new QLabel(QStringLiteral("Default line step:"), Panel1), "Label2");
  DefaultStep = Named(new QSpinBox(Panel1), "DefaultStep");
  DefaultStep->setRange(1, 100);
  DefaultStep->setValue(10);
  DefaultStep->setAlignment(Qt::AlignRight);
  DefaultStep->setProperty("persist", false);
  PadOutput = Named(new QCheckBox(QStringLiteral("Pad output file"), Panel1), "PadOutput");
  UseIntExpr =
      Named(new QCheckBox(QStringLiteral("Use Integer Expressions for Line Numbers"), Panel1),
            "UseIntExpr");
  UseIntExpr->setChecked(true);
  auto* options = new QHBoxLayout;
  options->setContentsMargins(8, 0, 8, 0);
  options->addWidget(Label2);
  options->addWidget(DefaultStep);
  options->addSpacing(16);
  options->addWidget(PadOutput);
  options->addSpacing(16);
  options->addWidget(UseIntExpr);
  options->addStretch();

  TokenizerLbl = Named(new QLabel(QStringLiteral("Tokenizer:"), Panel1), "TokenizerLbl");
  TokenizerLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The tag of whichever tokenizer choice was clicked last is copied here by TokenizerClick: 0 for
  // Internal, 1 for External.
  TokenizerLbl->setProperty("tag", 0);
  InternalTokenizer =
      Named(new QRadioButton(QStringLiteral("Internal"), Panel1), "InternalTokenizer");
  InternalTokenizer->setChecked(true);
  InternalTokenizer->setProperty("tag", 0);
  ExternalTokenizer =
      Named(new QRadioButton(QStringLiteral("External"), Panel1), "ExternalTokenizer");
  ExternalTokenizer->setProperty("tag", 1);
  TokenizerLink = Named(new QLabel(kTokenizerLink, Panel1), "TokenizerLink");
  TokenizerLink->setCursor(Qt::PointingHandCursor);
  connect(TokenizerLink, &QLabel::linkActivated, this,
          [](const QString& address) { OpenLink(address); });
  HelpBtn = RowButton(QStringLiteral("Help"), "HelpBtn", Panel1);
  auto* tokenizer = new QHBoxLayout;
  tokenizer->setContentsMargins(8, 0, 8, 0);
  tokenizer->addWidget(TokenizerLbl);
  tokenizer->addWidget(InternalTokenizer);
  tokenizer->addWidget(ExternalTokenizer);
  tokenizer->addWidget(TokenizerLink);
  tokenizer->addStretch();
  tokenizer->addWidget(HelpBtn);

  // Four rows of one height, so that their spacing reads evenly.
  auto* optionsRow = new QWidget(Panel1);
  optionsRow->setLayout(options);
  auto* tokenizerRow = new QWidget(Panel1);
  tokenizerRow->setLayout(tokenizer);
  auto* top = new QVBoxLayout(Panel1);
  top->setContentsMargins(0, 8, 0, 8);
  top->setSpacing(0);
  for (QWidget* row : {Panel5, Panel4, optionsRow, tokenizerRow}) {
    row->setFixedHeight(kRowHeight);
    top->addWidget(row);
  }
  top->addStretch();

  Panel3 = Named(new QWidget(this), "Panel3");
  Panel3Caption = new QLabel(QStringLiteral("Select a file and press \"Load\""), Panel3);
  Panel3Caption->setAlignment(Qt::AlignCenter);
  PageControl = Named(new QTabWidget(Panel3), "PageControl");
  PageControl->setVisible(false);
  // The sheets are created without a parent; addTab below makes the tab widget their parent.
  BinSheet = Named(new QWidget, "BinSheet");
  HexDump = Named(new THexView(BinSheet), "HexDump");
  PreSheet = Named(new QWidget, "PreSheet");
  PreText = Named(new TListingEditor(PreSheet), "PreText");
  PostSheet = Named(new QWidget, "PostSheet");
  PostText = Named(new TListingEditor(PostSheet), "PostText");
  for (auto [sheet, content] : {std::pair<QWidget*, QWidget*>{BinSheet, HexDump},
                                {PreSheet, PreText},
                                {PostSheet, PostText}}) {
    auto* fill = new QVBoxLayout(sheet);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(content);
  }
  PageControl->addTab(BinSheet, QStringLiteral("Binary"));
  PageControl->addTab(PreSheet, QStringLiteral("Pre-Renumber"));
  PageControl->addTab(PostSheet, QStringLiteral("Post-Renumber"));
  auto* centre = new QGridLayout(Panel3);
  centre->setContentsMargins(4, 0, 4, 0);
  // Caption and tabs share one grid cell, and only one of them is visible at a time: the tabs stay
  // hidden until ShowPageControl hides the caption.
  centre->addWidget(Panel3Caption, 0, 0);
  centre->addWidget(PageControl, 0, 0);

  Panel2 = Named(new QWidget(this), "Panel2");
  Panel2->setFixedHeight(kBottomPanelHeight);
  EditBtn = RowButton(QStringLiteral("Allow Edit"), "EditBtn", Panel2);
  ErrLbl = Named(new TElidedLabel(Panel2), "ErrLbl");
  ErrLbl->setStyleSheet(QStringLiteral("color: red;"));
  // Hidden until SetErrMsg gets a non-empty text.
  ErrLbl->setVisible(false);
  CloseBtn = RowButton(QStringLiteral("Close"), "CloseBtn", Panel2);
  RenumBtn = RowButton(QStringLiteral("Renumber"), "RenumBtn", Panel2);
  RenumBtn->setEnabled(false);
  auto* bottom = new QHBoxLayout(Panel2);
  bottom->setContentsMargins(8, 0, 8, 0);
  bottom->addWidget(EditBtn);
  bottom->addWidget(ErrLbl, 1);
  bottom->addStretch(0);
  bottom->addWidget(CloseBtn);
  bottom->addWidget(RenumBtn);

  auto* form = new QVBoxLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setSpacing(0);
  form->addWidget(Panel1);
  form->addWidget(Panel3, 1);
  form->addWidget(Panel2);
}

void TMainForm::ConnectEvents() {
  // Plain commands run inside RunCommand; handler is a pointer to the member to call, so one
  // helper serves every button.
  auto command = [this](QPushButton* button, void (TMainForm::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunCommand([&] { (this->*handler)(); }); });
  };
  // The commands that work on files and listings show the wait cursor while they run.
  auto busyCommand = [this](QPushButton* button, void (TMainForm::*handler)()) {
    connect(button, &QPushButton::clicked, this,
            [this, handler] { RunBusyCommand([&] { (this->*handler)(); }); });
  };
  busyCommand(LoadBtn, &TMainForm::LoadBtnClick);
  connect(RenumBtn, &QPushButton::clicked, this, [this] {
    // Both steps run in one command, in this order; if RenumBtnClick throws, Renumbered is skipped
    // and ResultText and Unsaved keep their earlier values.
    RunBusyCommand([this] {
      RenumBtnClick();
      Renumbered();
    });
  });
  busyCommand(SaveBtn, &TMainForm::SaveBtnClick);
  busyCommand(SaveBtn2, &TMainForm::SaveBtnClick);
  busyCommand(SourceBtn, &TMainForm::SourceBtnClick);
  command(TargetBtn, &TMainForm::TargetBtnClick);
  command(EditBtn, &TMainForm::EditBtnClick);
  command(CloseBtn, &TMainForm::CloseBtnClick);
  command(HelpBtn, &TMainForm::HelpBtnClick);
  connect(NewOutput, &QCheckBox::clicked, this,
          [this] { RunCommand([this] { NewOutputClick(); }); });
  connect(TargetFile, &QLineEdit::textChanged, this,
          [this] { RunCommand([this] { TargetFileChange(); }); });
  connect(SourceFile, &QComboBox::editTextChanged, this,
          [this] { RunCommand([this] { SourceFileChange(); }); });
  // Choosing the item whose name is already in the box changes no text, yet it is a choice.
  connect(SourceFile, &QComboBox::activated, this,
          [this] { RunCommand([this] { SourceFileChange(); }); });
  connect(PageControl, &QTabWidget::currentChanged, this,
          [this] { RunCommand([this] { PageControlChange(); }); });
  for (QRadioButton* choice : {InternalTokenizer, ExternalTokenizer})
    connect(choice, &QRadioButton::clicked, this,
            [this, choice] { RunCommand([this, choice] { TokenizerClick(choice); }); });
  // Text set through SetTextSilently blocks the editor's signals and never reaches TextChanged;
  // setPlainText without a blocker does.
  for (TListingEditor* editor : {PreText, PostText})
    connect(editor, &QPlainTextEdit::textChanged, this,
            [this, editor] { RunCommand([this, editor] { TextChanged(*editor); }); });
  // Enter in the source box loads, as Load would (keypad Enter does nothing, as everywhere).
  connect(SourceFile->lineEdit(), &QLineEdit::returnPressed, this, [this] {
    if (LoadBtn->isEnabled() && LoadBtn->isVisible()) LoadBtn->click();
  });

  // F1 without Shift, Alt or Ctrl; the window sees it before its controls do.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] {
    if (HelpBtn->isEnabled() && HelpBtn->isVisible()) HelpBtn->click();
  });

  // Ctrl+O browses for a source, Ctrl+R renumbers, Ctrl+S saves: each clicks its button, which
  // does nothing while the button is disabled or hidden. Ctrl+S uses whichever Save is shown.
  const struct {
    QKeySequence keys;
    std::vector<QPushButton*> buttons;
  } shortcuts[] = {{QKeySequence(Qt::CTRL | Qt::Key_O), {SourceBtn}},
                   {QKeySequence(Qt::CTRL | Qt::Key_R), {RenumBtn}},
                   {QKeySequence(Qt::CTRL | Qt::Key_S), {SaveBtn, SaveBtn2}}};
  // Buttons are tried in list order and only the first enabled, visible one is clicked. SaveBtn2
  // is shown only while the output-file box is unchecked, so at most one Save answers.
  for (const auto& [keys, buttons] : shortcuts) {
    auto* shortcut = new QShortcut(keys, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [buttons] {
      for (QPushButton* button : buttons) {
        if (button->isEnabled() && button->isVisible()) {
          button->click();
          return;
        }
      }
    });
  }

  // A file dropped anywhere on the window loads, also over the controls that take dropped
  // text themselves (they would insert the file's address).
  setAcceptDrops(true);
  // These widgets take drops themselves, so the window filters their events and HandleFileDrop
  // claims file drags before they see them.
  for (QWidget* target :
       {static_cast<QWidget*>(PreText->viewport()), static_cast<QWidget*>(PostText->viewport()),
        static_cast<QWidget*>(SourceFile->lineEdit()), static_cast<QWidget*>(TargetFile)})
    target->installEventFilter(this);
}

void TMainForm::FormCreate() {
  CommonFormCreate(*this);
  UpdateCaption();
  SetSaveEnabled(AllowSave());
  SetEditable(false);
  SetEdited(false);
  // SetEdited has just enabled these, because no image is held yet; they are disabled again here
  // and stay so until the next SetEdited call.
  for (QWidget* choice :
       {static_cast<QWidget*>(TokenizerLbl), static_cast<QWidget*>(InternalTokenizer),
        static_cast<QWidget*>(ExternalTokenizer)})
    choice->setEnabled(false);
  TokenizerLink->setVisible(false);
  // The editors choose "Source Code Pro" themselves when it is installed.
  SetSaveEnabled(false);
  SetErrMsg(QString());
  // Found once: a guide or viewer that appears or vanishes later does not change the button.
  HelpBtn->setEnabled(HelpAvailable());
  FillRecentSources(*this);
  SourceFileChange();
  TargetFile->deselect();
  SourceFile->setFocus();
}

void TMainForm::UpdateCaption() {
  setWindowTitle(
      ExpandCaption(kCaption, CompiledVersion(), ExecutableYear(), RunsAsAdministrator()));
}

// Only the first activation reaches FormActivate, which sets Loaded; later activations pass
// straight through to QWidget.
bool TMainForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate && !Loaded) FormActivate();
  return QWidget::event(e);
}

// Returning true swallows the event, so a file drag never reaches the watched control.
bool TMainForm::eventFilter(QObject* watched, QEvent* e) {
  return HandleFileDrop(e) || QWidget::eventFilter(watched, e);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* e) {
  if (!HandleFileDrop(e)) QWidget::dragEnterEvent(e);
}

void TMainForm::dragMoveEvent(QDragMoveEvent* e) {
  if (!HandleFileDrop(e)) QWidget::dragMoveEvent(e);
}

void TMainForm::dropEvent(QDropEvent* e) {
  if (!HandleFileDrop(e)) QWidget::dropEvent(e);
}

// Takes the drag-and-drop events that carry a file: they are accepted, and the drop loads it.
// Anything else is left to the control it is meant for.
bool TMainForm::HandleFileDrop(QEvent* e) {
  const QEvent::Type type = e->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  // The cast holds for all three types, since QDragEnterEvent and QDragMoveEvent derive from
  // QDropEvent in Qt.
  auto* drop = static_cast<QDropEvent*>(e);
  const QString file = DroppedFile(drop->mimeData());
  if (file.isEmpty()) return false;
  // Copy is chosen when the source offers it, so the source is not asked to delete a file it
  // thinks was moved.
  if (drop->possibleActions() & Qt::CopyAction) drop->setDropAction(Qt::CopyAction);
  // Enter and move must be accepted too, or Qt never delivers the drop.
  drop->accept();
  if (type == QEvent::Drop) {
    // The window is brought forward before loading, since loading can ask the user to choose a
    // tape program.
    activateWindow();
    LoadDroppedFile(file);
  }
  return true;
}

// Returns the first URL that names an existing regular local file; folders and non-local URLs are
// skipped, and no match or null data gives an empty string.
QString TMainForm::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) return url.toLocalFile();
  }
  return {};
}

void TMainForm::closeEvent(QCloseEvent* e) {
  // However the window is closed: Close, its close box, Alt+F4, the window menu.
  if (Unsaved && !ConfirmDefNo(QString::fromStdString(msg::UnsavedDataCloseAnyway()))) {
    // Ignoring the event keeps the window open, and close() then returns false to CloseBtnClick.
    e->ignore();
    return;
  }
  e->accept();
}

void TMainForm::FormActivate() {
  Loaded = true;
  // Once per run: Loaded stays set, so a later activation does not check again.
  if (UpdateCheck) RunCommand(UpdateCheck);
}

// Save needs a saveable target name and the Post-Renumber tab both visible and current. For
// example, target "out.txt" while Pre-Renumber is shown gives false.
bool TMainForm::AllowSave() const {
  return HasSaveableExtension(TargetFile->text()) && !PageControl->isHidden() &&
         PageControl->isTabVisible(PageControl->indexOf(PostSheet)) &&
         PageControl->currentWidget() == PostSheet;
}

// SaveBtn, in the output-file row, also needs the output-file box shown, enabled and checked;
// SaveBtn2 follows the value alone, and NewOutputClick shows it only while that box is unchecked.
void TMainForm::SetSaveEnabled(bool value) {
  SaveBtn->setEnabled(value && !NewOutput->isHidden() && NewOutput->isEnabled() &&
                      NewOutput->isChecked());
  SaveBtn2->setEnabled(value);
}

// Reports SaveBtn only, not SaveBtn2.
bool TMainForm::SaveEnabled() const {
  return SaveBtn->isEnabled();
}

void TMainForm::SetEditable(bool value) {
  PreText->setReadOnly(!value);
  PostText->setReadOnly(!value);
  // Through SetEdited this also empties RenumBAS, so allowing edits drops a renumbered image and
  // Save writes the listing instead.
  SetEdited(false);
  EditBtn->setVisible(!value);
}

void TMainForm::SetEdited(bool value) {
  vEdited = value;
  // Choosing a tokenizer makes sense only when the listing is what gets saved: after an edit, or
  // when no binary image was loaded.
  const bool choose = value || !HexMem;
  TokenizerLbl->setEnabled(choose);
  InternalTokenizer->setEnabled(choose);
  ExternalTokenizer->setEnabled(choose);
  TokenizerLink->setVisible(choose);
  TokenizerClick(nullptr);
  // Once edited, the renumbered image no longer matches the listing, so SaveBtnClick falls back to
  // Lines(*ResultText).
  RenumBAS.clear();
}

void TMainForm::SetErrMsg(const QString& text) {
  if (text.isEmpty()) {
    ErrLbl->setVisible(false);
    return;
  }
  ErrLbl->SetFullText(text);
  ErrLbl->setVisible(true);
  // User input is excluded, so the label is painted before the beep and before a busy command
  // carries on, without letting clicks through meanwhile.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  QApplication::beep();
}

// Enables Save without consulting AllowSave, and points ResultText at the editor that changed, so
// an edit of the Pre-Renumber listing is what Save writes.
void TMainForm::TextChanged(TListingEditor& editor) {
  SetEdited(true);
  SetSaveEnabled(true);
  ResultText = &editor;
  Unsaved = true;
}

void TMainForm::Renumbered() {
  ResultText = PostText;
  Unsaved = true;
}

void TMainForm::EditBtnClick() {
  SetEditable(true);
}

void TMainForm::PageControlChange() {
  SetSaveEnabled(AllowSave());
}

void TMainForm::CloseBtnClick() {
  // The question about unsaved work is the close event's, as for the close box.
  if (close()) QApplication::quit();
}

void TMainForm::HelpBtnClick() {
  ShowHelp();
}

void TMainForm::TokenizerClick(QObject* sender) {
  if (sender) TokenizerLbl->setProperty("tag", sender->property("tag"));
  // Once per run, the first time the external choice is in force while a save would use it.
  if (!ExternalTokenizer->isHidden() && ExternalTokenizer->isEnabled() &&
      ExternalTokenizer->isChecked() && Loaded && RenumBAS.empty() && !Warned) {
    Information(QString::fromStdString(msg::ExternalTokenizerWarning(
        ExternalTokenizer->text().toStdString(), InternalTokenizer->text().toStdString())));
    Warned = true;
  }
}

void TMainForm::SourceFileChange() {
  // Until the first activation, changes to the box neither enable Load nor restore a target.
  if (!Loaded) return;
  // Load is enabled only when the text names an existing regular file; a folder or an unfinished
  // name keeps it disabled.
  LoadBtn->setEnabled(QFileInfo(SourceFile->currentText()).isFile());
  RestoreRememberedTarget(*this);
}

void TMainForm::ShowPageControl() {
  Panel3Caption->setVisible(false);
  PageControl->setVisible(true);
}

void TMainForm::ShowPostSheet() {
  const int index = PageControl->indexOf(PostSheet);
  PageControl->setTabVisible(index, true);
  // When the tab is already current, setCurrentIndex emits no currentChanged, so the save state is
  // recomputed directly.
  if (PageControl->currentIndex() == index)
    PageControlChange();
  else
    PageControl->setCurrentIndex(index);
}

// Each text block becomes one line. "10 PRINT\n" gives the blocks "10 PRINT" and "", so one line;
// an empty document has a single empty block, which is dropped, giving an empty listing.
TListing TMainForm::Lines(const TListingEditor& editor) {
  TListing lines;
  for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdU16String());
  // The last line break of a listing does not start another line.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

void TMainForm::SetTextSilently(TListingEditor& editor, const TListing& lines) {
  QStringList text;
  for (const std::u16string& line : lines) text << QString::fromStdU16String(line);
  // The blocker keeps textChanged from firing until it goes out of scope, so loading or showing a
  // result does not count as an edit or set Unsaved.
  const QSignalBlocker quiet(&editor);
  editor.setPlainText(text.join(u'\n'));
}

}  // namespace quorrin
