#pragma once
// TMainForm: the main window. It is wiring only: every command reads the controls, calls the
// core, and moves the window between its states through the state operations below
// (AllowSave, SetSaveEnabled, SetEditable, SetEdited, SetErrMsg), so that one small set of
// routines decides what is enabled, shown and editable.

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "core/plus3dos.h"
#include "core/program_image.h"

class QCheckBox;
class QMimeData;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace quorrin {

namespace net {
class TTokenizerClient;
}

class TElidedLabel;
class THexView;
class TListingEditor;
class TSelectForm;

class TMainForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  // Controls, under the names the settings and the tests use.
  QWidget* Panel1;
  QWidget* Panel2;
  QWidget* Panel3;
  QWidget* Panel4;
  QWidget* Panel5;
  QLabel* Label1;
  QComboBox* SourceFile;
  QPushButton* SourceBtn;
  QPushButton* LoadBtn;
  QPushButton* SaveBtn2;
  QCheckBox* NewOutput;
  QLineEdit* TargetFile;
  QPushButton* TargetBtn;
  QPushButton* SaveBtn;
  QLabel* Label2;
  QSpinBox* DefaultStep;
  QCheckBox* PadOutput;
  QCheckBox* UseIntExpr;
  QLabel* TokenizerLbl;
  QRadioButton* InternalTokenizer;
  QRadioButton* ExternalTokenizer;
  QLabel* TokenizerLink;
  QPushButton* HelpBtn;
  QPushButton* EditBtn;
  TElidedLabel* ErrLbl;
  QPushButton* CloseBtn;
  QPushButton* RenumBtn;
  QLabel* Panel3Caption;
  QTabWidget* PageControl;
  QWidget* BinSheet;
  QWidget* PreSheet;
  QWidget* PostSheet;
  THexView* HexDump;
  TListingEditor* PreText;
  TListingEditor* PostText;

  // Window state.
  std::optional<TImage> HexMem;  // the image of the loaded .BAS or .TAP program
  TImage RenumBAS;               // the renumbered image; empty once the listing is edited
  bool vEdited = false;
  // The editor whose listing is the result a save writes: "Post-Renumber" after a renumbering,
  // else the editor the user changed last ("Pre-Renumber" after a load).
  TListingEditor* ResultText = nullptr;
  // A renumbering or an edit has not been saved since; closing the window then asks.
  bool Unsaved = false;
  bool Loaded = false;    // set at the first activation
  THeaderVersion Header;  // Iss and Ver of the last accepted .BAS header
  // Program length and autostart line of HexMem from its container header; none for a .BAS
  // file without a header.
  std::optional<TProgramInfo> LoadedInfo;
  TProgramInfo RenumInfo;  // the same of RenumBAS
  // The external tokenizer's client, made on first use; it keeps the last request's logs.
  std::unique_ptr<net::TTokenizerClient> TokenizerClient;
  bool Warned = false;  // the notice about the external tokenizer was shown in this run

  // The tape dialog, created after the window.
  void SetSelectForm(TSelectForm* form) { SelectForm = form; }
  // What the first activation runs, once per run: the program passes the self-update check
  // (CheckUpdateFromWindow). A window made without one checks nothing, as in the tests, where
  // no scripted answer may ever download and restart the program.
  void SetUpdateCheck(std::function<void()> check) { UpdateCheck = std::move(check); }

  // State operations.
  bool AllowSave() const;
  void SetSaveEnabled(bool value);
  bool SaveEnabled() const;
  void SetEditable(bool value);
  void SetEdited(bool value);
  void SetErrMsg(const QString& text);

  // Event handlers.
  void TextChanged(TListingEditor& editor);
  void EditBtnClick();
  void PageControlChange();
  void CloseBtnClick();
  void HelpBtnClick();
  void TokenizerClick(QObject* sender);
  void SourceFileChange();
  void FormActivate();

  // Commands.
  void LoadBtnClick();
  void RenumBtnClick();
  // After a successful renumbering: its listing is the unsaved result.
  void Renumbered();
  void SaveBtnClick();
  void SourceBtnClick();
  void TargetBtnClick();
  void TargetFileChange();
  void NewOutputClick();
  // A file dropped on the window is loaded as if chosen in the source box and loaded.
  void LoadDroppedFile(const QString& fileName);
  // The first local file among dropped data that names an existing file; empty when none.
  static QString DroppedFile(const QMimeData* data);

  // The listing of an editor, one string per line.
  static TListing Lines(const TListingEditor& editor);
  // Sets an editor's text without running TextChanged.
  static void SetTextSilently(TListingEditor& editor, const TListing& lines);

  // "X.YY" and "YYYY" of the caption filled in; "[Administrator] " in front for root.
  void UpdateCaption();

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildLayout();
  void ConnectEvents();
  void FormCreate();
  void ShowPageControl();
  void ShowPostSheet();
  void FixSourceRow();
  bool HandleFileDrop(QEvent* event);

  TSelectForm* SelectForm = nullptr;
  std::function<void()> UpdateCheck;
};

}  // namespace quorrin
