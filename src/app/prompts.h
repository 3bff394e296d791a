#pragma once
// One-call modal prompts: an error notice, an information notice, a yes/no question with a
// chosen default and a question whose buttons carry the caller's own words. Each call blocks
// until the user answers and returns the answer as a plain value.
//
// Tests answer prompts through the script seam at the bottom: while scripting is on, no prompt
// is shown; each one is recorded and takes the next queued answer.

#include <QString>
#include <QStringList>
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

// Every caller passes Abort: an error notice has that single button.
void ErrorMsg(const QString& text, TMsgDlgBtn button = TMsgDlgBtn::Abort);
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

// "Press Enter": the default button, or OK with the preselected entry.
constexpr int kDefaultAnswer = -1;

// Turns scripting on or off; turning it on or off empties the queue and the record.
void ScriptPrompts(bool on);
bool PromptsScripted();
// Queues one answer: a reply code (DefaultReply) for boxes, an index for Ask, a 1-based entry
// (0 = Cancel) for the tape selection; kDefaultAnswer for Enter. An empty queue answers Enter.
void QueueAnswer(int answer);
// Takes the next queued answer and records the prompt; only while scripting is on.
int ScriptedAnswer(TPromptRecord record);
const std::vector<TPromptRecord>& PromptsShown();
void ClearPromptsShown();

}  // namespace quorrin
