// The working commands of the main window: Load, Renumber, Save, the two Browse buttons, the
// output-file switch and the change of the output-file name. Each one reads the controls, calls
// the core, and moves the window on through the state operations.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <algorithm>

#include "app/command_guard.h"
#include "app/common.h"
#include "app/elided_label.h"
#include "app/file_dialogs.h"
#include "app/hex_view.h"
#include "app/listing_editor.h"
#include "app/main_form.h"
#include "app/messages.h"
#include "app/prompts.h"
#include "app/recent_sources.h"
#include "app/select_form.h"
#include "app/window_tokenizer.h"
#include "core/decode.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/program_files.h"
#include "core/renumber_program.h"
#include "core/text.h"

namespace quorrin {

namespace {

const QString kConfig = QStringLiteral("CONFIG");
const QString kLoadDir = QStringLiteral("LoadDir");
const QString kSaveDir = QStringLiteral("SaveDir");

// The file types of the open dialog; each matches its extensions in any letter case.
QString OpenFilter() {
  return QStringList{
      NameFilter(QStringLiteral("All Supported Files"),
                 {QStringLiteral("BAS"), QStringLiteral("TXT"), QStringLiteral("TAP")}),
      NameFilter(QStringLiteral("ZX Spectrum Next BASIC files"), {QStringLiteral("BAS")}),
      NameFilter(QStringLiteral("ZX Spectrum Next TAPE files"), {QStringLiteral("TAP")}),
      NameFilter(QStringLiteral("Text Files"), {QStringLiteral("TXT")}), AllFilesFilter()}
      .join(QStringLiteral(";;"));
}

std::string Utf8(const QString& text) {
  return text.toStdString();
}

QString WithSeparator(QString folder) {
  if (!folder.isEmpty() && !folder.endsWith(u'/')) folder += u'/';
  return folder;
}

QString WithoutSeparator(QString folder) {
  while (folder.size() > 1 && folder.endsWith(u'/')) folder.chop(1);
  return folder;
}

// The folder part of a chosen name, with its separator; empty when the name has none.
QString FolderPart(const QString& name) {
  const qsizetype slash = name.lastIndexOf(u'/');
  return slash < 0 ? QString() : name.left(slash + 1);
}

// The name as chosen, or behind `folder` when it came without one; `folder` becomes the folder
// of the name.
QString PlaceInFolder(const QString& chosen, QString& folder) {
  const QString part = FolderPart(chosen);
  if (!part.isEmpty()) {
    folder = part;
    return chosen;
  }
  return WithSeparator(folder) + chosen;
}

TRenumberOptions Options(const TMainForm& form) {
  TRenumberOptions options;
  options.DefaultStep = static_cast<std::uint16_t>(form.DefaultStep->value());
  options.UseIntExpr = form.UseIntExpr->isChecked();
  return options;
}

}  // namespace

void TMainForm::LoadBtnClick() {
  const std::string source = Utf8(SourceFile->currentText());
  const TFileKind kind = FileKind(source);
  const bool image = kind == TFileKind::BAS || kind == TFileKind::TAP;
  if (kind == TFileKind::Other) {
    SetTextSilently(*PreText, {});
  } else {
    TLoadedProgram program = LoadProgram(source, [this, &source](const auto& programs) {
      return ChooseTapeProgram(*SelectForm, programs, source);
    });
    if (program.Header) Header = *program.Header;
    if (image) {
      LoadedInfo = HeaderInfo(program);
      HexMem = std::move(program.Image);
      HexDump->SetData(*HexMem);
    }
    SetTextSilently(*PreText, program.Lines);
  }
  SetErrMsg(QString());
  SetTextSilently(*PostText, {});

  ShowPageControl();
  PageControl->setTabVisible(PageControl->indexOf(BinSheet), image);
  PageControl->setTabVisible(PageControl->indexOf(PostSheet), false);
  PageControl->setCurrentWidget(PreSheet);
  if (!image) {
    HexMem.reset();
    HexDump->Clear();
  }
  SetSaveEnabled(false);
  RenumBtn->setEnabled(true);
  SetEditable(!image);
  SetEdited(false);
  ResultText = PreText;
  Unsaved = false;
}

void TMainForm::LoadDroppedFile(const QString& fileName) {
  // As choosing the name in the source box (its remembered target comes back), then Load.
  SourceFile->setEditText(fileName);
  RunBusyCommand([this] { LoadBtnClick(); });
}

void TMainForm::RenumBtnClick() {
  RenumBAS.clear();
  SetErrMsg(QString());
  const TListing shown = Lines(*PreText);
  TRenumberSource source;
  source.Image = HexMem ? &*HexMem : nullptr;
  source.Header = LoadedInfo;
  source.Lines = &shown;
  source.Edited = vEdited;
  source.Name = Utf8ToUtf16(BaseNameWithoutExtension(Utf8(SourceFile->currentText())));
  TRenumberedProgram result = RenumberProgram(source, Options(*this));

  if (!result.FromImage) {
    QStringList text;
    for (const std::u16string& line : result.Lines) text << QString::fromStdU16String(line);
    PostText->setPlainText(text.join(u'\n'));
  } else {
    SetEdited(false);
    RenumBAS = std::move(result.Image);
    RenumInfo = result.Info;
    SetTextSilently(*PostText, result.Lines);
  }
  ShowPostSheet();
  SetSaveEnabled(true);
  if (!result.ComputedReferenceLines.empty())
    SetErrMsg(QString::fromStdString(msg::ComputedReferencesLeft(result.ComputedReferenceLines)));
}

void TMainForm::SaveBtnClick() {
  const QString target = TargetFile->text();
  TProgramToSave program;
  // The renumbered image exactly while no edit came after the renumbering (SetEdited empties
  // it); the listing is the one the user sees as the result.
  if (!RenumBAS.empty()) {
    program.Image = RenumBAS;
    program.Info = RenumInfo;
  }
  program.Version = Header;
  program.Lines = Lines(*ResultText);
  // An empty file would replace the target with nothing.
  if (std::ranges::all_of(program.Lines,
                          [](const std::u16string& line) { return TrimView(line).empty(); }))
    throw EFailure(msg::NothingToSave());
  TSaveOptions options;
  options.Pad = PadOutput->isChecked();
  options.AskTapeExists = [] {
    const int answer = Ask(
        QString::fromStdString(msg::TapExistsCaption()),
        QString::fromStdString(msg::TapExistsQuestion()),
        {QStringLiteral("Overwrite"), QStringLiteral("Append"), QStringLiteral("Cancel")}, 1, 2);
    return answer == 0   ? TTapeExists::Overwrite
           : answer == 1 ? TTapeExists::Append
                         : TTapeExists::Cancel;
  };
  options.Tokenizer = ExternalTokenizer->isChecked() ? TTokenizer::External : TTokenizer::Internal;
  TWindowTokenizerUI tokenizerUI(*this);
  if (options.Tokenizer == TTokenizer::External) {
    if (!TokenizerClient) TokenizerClient = std::make_unique<net::TTokenizerClient>();
    options.External = TokenizerClient->Seam(tokenizerUI, program.Lines);
  }
  const TSaveResult result = SaveProgram(Utf8(target), program, options);
  // The external tokenizer's failures end in EAbort after its own notices.
  if (result == TSaveResult::NothingToSave) throw EFailure(msg::NothingToSave());
  // A declined question about an existing tape was the user's own answer.
  if (result != TSaveResult::Saved) return;
  SetSaveEnabled(false);
  Unsaved = false;
  Information(QString::fromStdString(msg::SavedTo(Utf8(target))));
  RememberTarget(*this, SourceFile->currentText());
}

void TMainForm::SourceBtnClick() {
  QString folder = ReadDirectory(kConfig, kLoadDir, ProgramFolder());
  const QString chosen = OpenFileName(this, WithoutSeparator(folder), OpenFilter());
  if (chosen.isEmpty()) return;
  const QString name = PlaceInFolder(chosen, folder);
  WriteDirectory(kConfig, kLoadDir, folder);
  {
    const QSignalBlocker quiet(SourceFile);
    SourceFile->setEditText(name);
  }
  if (LoadBtn->isEnabled() && LoadBtn->isVisible()) LoadBtn->click();
}

void TMainForm::TargetBtnClick() {
  QString folder =
      ReadDirectory(kConfig, kSaveDir, ReadDirectory(kConfig, kLoadDir, ProgramFolder()));
  const QString current = FolderPart(TargetFile->text());
  if (!current.isEmpty() && QFileInfo(current).isDir()) folder = current;

  QString extension = QStringLiteral("TXT");
  for (const QString& name : {TargetFile->text(), SourceFile->currentText()}) {
    const TFileKind kind = FileKind(Utf8(name));
    if (kind != TFileKind::Other) {
      extension = QString::fromStdString(ExtensionUpper(Utf8(name)));
      break;
    }
  }
  const QString chosen = SaveFileName(this, WithoutSeparator(folder), extension);
  if (chosen.isEmpty()) return;
  const QString name = PlaceInFolder(chosen, folder);
  WriteDirectory(kConfig, kSaveDir, folder);
  TargetFile->setText(name);
}

void TMainForm::TargetFileChange() {
  SetSaveEnabled(AllowSave());
  PadOutput->setEnabled(ExtensionUpper(Utf16ToUtf8(Trim(TargetFile->text().toStdU16String()))) ==
                        "BAS");
}

void TMainForm::NewOutputClick() {
  const bool checked = NewOutput->isChecked();
  TargetFile->setEnabled(checked);
  TargetBtn->setEnabled(checked);
  SetSaveEnabled(AllowSave());
  // The row's layout keeps Browse, Load and Save in this order.
  SaveBtn2->setVisible(!checked);
}

}  // namespace quorrin
