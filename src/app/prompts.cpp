/*
 * Shows the modal notices and questions, or records them and answers from a queue while scripting
 * is on. Each prompt kind checks `scripted` first. ScriptedAnswer stores a TPromptRecord in
 * `shown` and takes the next entry from `answers`. Otherwise a QMessageBox or TMessageForm is run
 * under an arrow cursor. InitPrompts installs a filter that swallows keypad Enter unless
 * RemapEnterKey is positive, which Confirm keeps it for as long as its box is open.
 */
#include "app/prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <deque>

#include "app/common.h"
#include "app/message_form.h"

namespace quorrin {

int RemapEnterKey = 0;
bool MouseSnap = false;

namespace {

// The script state: whether scripting is on, the queued answers, and every prompt recorded while
// scripting.
bool scripted = false;
std::deque<TScriptedAnswer> answers;
std::vector<TPromptRecord> shown;

// Keypad Enter reaches no control (the key other toolkits would see as 0x0F), except while a
// yes/no confirmation is open, so that a stray press on the keypad never triggers a default
// button behind the user's back.
class TKeypadEnterFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Shortcut overrides are swallowed as well, so keypad Enter cannot fire a shortcut either.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
      const auto* key = static_cast<QKeyEvent*>(event);
      if (key->key() == Qt::Key_Enter && (key->modifiers() & Qt::KeypadModifier) &&
          RemapEnterKey <= 0)
        return true;
    }
    return QObject::eventFilter(watched, event);
  }
};

// "a\r\nb" becomes "a\nb".
QString DisplayText(const QString& text) {
  QString shownText = text;
  shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return shownText;
}

QMessageBox::StandardButton StandardButton(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::Yes:
      return QMessageBox::Yes;
    case TMsgDlgBtn::No:
      return QMessageBox::No;
    case TMsgDlgBtn::OK:
      return QMessageBox::Ok;
    case TMsgDlgBtn::Cancel:
      return QMessageBox::Cancel;
    case TMsgDlgBtn::Abort:
      return QMessageBox::Abort;
    case TMsgDlgBtn::Retry:
      return QMessageBox::Retry;
    case TMsgDlgBtn::Ignore:
      return QMessageBox::Ignore;
    case TMsgDlgBtn::All:
      return QMessageBox::YesToAll;
    case TMsgDlgBtn::NoToAll:
      return QMessageBox::NoToAll;
    case TMsgDlgBtn::YesToAll:
      return QMessageBox::YesToAll;
    case TMsgDlgBtn::Help:
      return QMessageBox::Help;
    case TMsgDlgBtn::Close:
      return QMessageBox::Close;
  }
  // Reached only for a value outside the enumerators.
  return QMessageBox::Ok;
}

QMessageBox::Icon Icon(TMsgDlgType kind) {
  switch (kind) {
    case TMsgDlgType::Warning:
      return QMessageBox::Warning;
    case TMsgDlgType::Error:
      return QMessageBox::Critical;
    case TMsgDlgType::Information:
      return QMessageBox::Information;
    case TMsgDlgType::Confirmation:
      return QMessageBox::Question;
    case TMsgDlgType::Custom:
      return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// A standard box with one button; returns its reply code.
int MsgDlg(const QString& text, TMsgDlgType kind, TMsgDlgBtn button) {
  // Keeps the arrow pointer until the box closes.
  TArrowCursor arrow;
  QMessageBox box(Icon(kind), QApplication::applicationDisplayName(), DisplayText(text),
                  QMessageBox::NoButton, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  QAbstractButton* only = box.addButton(StandardButton(button));
  // The explicit caption gives the Abort button its "A" mnemonic.
  if (button == TMsgDlgBtn::Abort) only->setText(QStringLiteral("&Abort"));
  box.exec();
  // The box has one button, so its reply is that button's code whatever the user did.
  return DefaultReply(button);
}

bool Confirm(const QString& question, TMsgDlgBtn defaultButton) {
  // 0 stands for Yes and 1 for No, as in TPromptRecord's DefaultIndex.
  const int defaultIndex = defaultButton == TMsgDlgBtn::Yes ? 0 : 1;
  if (scripted) {
    const auto answer =
        ScriptedAnswer<TReply>({TPromptKind::Confirm, {}, question, {}, defaultIndex});
    // An empty queue or a queued Enter yields the default: ConfirmDefNo then returns false.
    return (answer ? answer->Button : defaultButton) == TMsgDlgBtn::Yes;
  }

  TArrowCursor arrow;
  // Lets keypad Enter through while this box runs. The counter allows nested confirmations.
  ++RemapEnterKey;
  QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(), question,
                  QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);  // "Download & Install" keeps its "&"
  box.setDefaultButton(StandardButton(defaultButton));
  // QPointer becomes null if the button is gone before the timer fires, and Snap ignores a null
  // control.
  QPointer<QAbstractButton> target = box.defaultButton();
  // The zero-delay timer runs inside exec's event loop, once the box is on screen, so the button's
  // global position is real.
  QTimer::singleShot(0, &box, [target] { Snap(target); });
  const int reply = box.exec();
  --RemapEnterKey;
  return reply == QMessageBox::Yes;
}

}  // namespace

int DefaultReply(TMsgDlgBtn button) {
  switch (button) {
    case TMsgDlgBtn::Yes:
      return 6;
    case TMsgDlgBtn::No:
      return 7;
    case TMsgDlgBtn::OK:
      return 1;
    case TMsgDlgBtn::Cancel:
      return 2;
    case TMsgDlgBtn::Abort:
      return 3;
    case TMsgDlgBtn::Retry:
      return 4;
    case TMsgDlgBtn::Ignore:
      return 5;
    case TMsgDlgBtn::All:
      return 12;
    case TMsgDlgBtn::NoToAll:
      return 13;
    case TMsgDlgBtn::YesToAll:
      return 14;
    case TMsgDlgBtn::Help:
      return 9;
    case TMsgDlgBtn::Close:
      return 8;
  }
  return 0;
}

void ErrorMsg(const QString& text) {
  if (scripted) {
    // The reply is discarded, but taking it as TReply still stops on a wrong-kind answer.
    ScriptedAnswer<TReply>({TPromptKind::Error, {}, text, {}, -1});
    return;
  }
  MsgDlg(text, TMsgDlgType::Error, TMsgDlgBtn::Abort);
}

void Information(const QString& text) {
  if (scripted) {
    ScriptedAnswer<TReply>({TPromptKind::Information, {}, text, {}, -1});
    return;
  }
  MsgDlg(text, TMsgDlgType::Information, TMsgDlgBtn::OK);
}

bool ConfirmDefYes(const QString& question) {
  return Confirm(question, TMsgDlgBtn::Yes);
}
bool ConfirmDefNo(const QString& question) {
  return Confirm(question, TMsgDlgBtn::No);
}

int Ask(const QString& caption, const QString& prompt, const QStringList& buttons, int defaultIndex,
        int cancelIndex) {
  if (scripted) {
    const auto answer =
        ScriptedAnswer<TButtonIndex>({TPromptKind::Ask, caption, prompt, buttons, defaultIndex});
    // No queued answer, or Enter, returns defaultIndex.
    return answer ? answer->Index : defaultIndex;
  }
  TArrowCursor arrow;
  auto form = CreateMessageDialog(caption, prompt, TMsgDlgType::Confirmation, buttons, defaultIndex,
                                  cancelIndex);
  form->exec();
  return AskResult(*form);
}

TArrowCursor::TArrowCursor() {
  QApplication::setOverrideCursor(Qt::ArrowCursor);
}

TArrowCursor::~TArrowCursor() {
  QApplication::restoreOverrideCursor();
}

void InitPrompts(QApplication& app) {
  MouseSnap = ReadMouseSnapSetting();
  // The filter is parented to the application, which owns and deletes it.
  app.installEventFilter(new TKeypadEnterFilter(&app));
}

void Snap(QWidget* control) {
  if (!MouseSnap || !control) return;
  QCursor::setPos(control->mapToGlobal(control->rect().center()));
}

void ScriptPrompts(bool on) {
  scripted = on;
  // Both the queue and the record start empty after every switch.
  answers.clear();
  shown.clear();
}

bool PromptsScripted() {
  return scripted;
}

void QueueAnswer(const TScriptedAnswer& answer) {
  answers.push_back(answer);
}

template <typename T>
std::optional<T> ScriptedAnswer(TPromptRecord record) {
  // The text is copied first because the record is moved into `shown`; it is needed for the fatal
  // message.
  const QString text = record.Text;
  shown.push_back(std::move(record));
  // The prompt is recorded even when the queue is empty.
  if (answers.empty()) return std::nullopt;
  const TScriptedAnswer answer = answers.front();
  answers.pop_front();
  if (std::holds_alternative<TPressEnter>(answer)) return std::nullopt;
  if (const T* fits = std::get_if<T>(&answer)) return *fits;
  // qFatal ends the program, so this function never returns without a value.
  qFatal("A scripted answer of the wrong kind for the prompt \"%s\"", qUtf8Printable(text));
}

// Explicit instantiations let callers elsewhere link against this definition for the three answer
// types.
template std::optional<TReply> ScriptedAnswer(TPromptRecord);
template std::optional<TButtonIndex> ScriptedAnswer(TPromptRecord);
template std::optional<TListEntry> ScriptedAnswer(TPromptRecord);

const std::vector<TPromptRecord>& PromptsShown() {
  return shown;
}
void ClearPromptsShown() {
  shown.clear();
}

}  // namespace quorrin
