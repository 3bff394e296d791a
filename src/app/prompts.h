#pragma once
// One-call modal prompts: an error notice, an information notice, a yes/no question with a
// chosen default and a question whose buttons carry the caller's own words. Each call blocks
// until the user answers and returns the answer as a plain value.
//
// Tests answer prompts through the script seam at the bottom: while scripting is on, no prompt
// is shown; each one is recorded and takes the next queued answer.

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

class QApplication;
class QWidget;

namespace quorrin {

enum class TMsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum class TMsgDlgBtn {
  Yes,
  No,
  OK,
  Cancel,
  Abort,
  Retry,
  Ignore,
  All,
  NoToAll,
  YesToAll,
  Help,
  Close
};

// The reply code a standard box returns for a button (Yes 6, No 7, OK 1, ...).
int DefaultReply(TMsgDlgBtn button);

// An error notice; its single button is Abort.
void ErrorMsg(const QString& text);
void Information(const QString& text);
// True exactly when the user chose Yes; Enter picks the named default.
bool ConfirmDefYes(const QString& question);
bool ConfirmDefNo(const QString& question);
// The index of the chosen button; cancelIndex for Escape or the close box.
int Ask(const QString& caption, const QString& prompt, const QStringList& buttons, int defaultIndex,
        int cancelIndex);

// Above zero while a yes/no confirmation is open: keypad Enter then acts as Enter.
extern int RemapEnterKey;
// Whether the pointer jumps to the default button of a confirmation.
extern bool MouseSnap;

// Reads MouseSnap from the settings ("Control Panel\Mouse", "SnapToDefaultButton" = "1"; off
// when missing) and installs the application-wide keypad-Enter filter. Run once at start-up.
void InitPrompts(QApplication& app);

// Moves the pointer to the centre of `control` when MouseSnap is on.
void Snap(QWidget* control);

// The normal arrow for the time a box or dialog is open, also over a busy command's wait cursor;
// Qt keeps the stack of saved shapes.
class TArrowCursor {
 public:
  TArrowCursor();
  ~TArrowCursor();
  TArrowCursor(const TArrowCursor&) = delete;
  TArrowCursor& operator=(const TArrowCursor&) = delete;
};

// ---- The script seam ----

enum class TPromptKind { Error, Information, Confirm, Ask, Select };

struct TPromptRecord {
  TPromptKind Kind;
  QString Caption;
  QString Text;
  QStringList Buttons;    // Ask: the captions; Select: the list texts
  int DefaultIndex = -1;  // Confirm: 0 Yes, 1 No; Ask: default button; Select: preselected row
};

// The scripted answers, one type per kind of prompt, so that a script cannot hand a list entry
// to a question that expects a button.
// Enter: the default button, or OK with the preselected entry. Every prompt takes it.
struct TPressEnter {};
inline constexpr TPressEnter kPressEnter{};
// The button pressed in a standard box: a notice (ErrorMsg, Information) or a yes/no
// confirmation.
struct TReply {
  explicit TReply(TMsgDlgBtn button) : Button(button) {}
  TMsgDlgBtn Button;
};
// The index of the button pressed in a question with the caller's own buttons (Ask).
struct TButtonIndex {
  explicit TButtonIndex(int index) : Index(index) {}
  int Index;
};
// The entry chosen in the tape's program list, 1-based; 0 is Cancel.
struct TListEntry {
  explicit TListEntry(int entry) : Entry(entry) {}
  int Entry;
};
using TScriptedAnswer = std::variant<TPressEnter, TReply, TButtonIndex, TListEntry>;

// Turns scripting on or off; turning it on or off empties the queue and the record.
void ScriptPrompts(bool on);
bool PromptsScripted();
// Queues one answer. Prompts take the queued answers in order; an empty queue answers Enter.
void QueueAnswer(const TScriptedAnswer& answer);
// Records the prompt and takes the next queued answer: nothing for Enter, else an answer of
// kind T (TReply, TButtonIndex or TListEntry). An answer of another kind is a mistake in the
// test's script: it stops the program with a message that names the prompt. Only while
// scripting is on.
template <typename T>
std::optional<T> ScriptedAnswer(TPromptRecord record);
const std::vector<TPromptRecord>& PromptsShown();
void ClearPromptsShown();

}  // namespace quorrin
