#pragma once
// Test hooks of the numbered-window layer: scripted answers to dialogs,
// records of what was asked, and a stepper for code that blocks in
// WaitForEvent. Programs never call these; the scenario driver
// (tests/support/ui/scenario.h) does.
#include "platform/ui/ui_types.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui::test {

enum class DialogKind { Any, Message, Text, FileOpen, FileSave, Folder, Colour, Font, Print };

// One scripted answer; `kind` Any fits every dialog.
struct ScriptedAnswer {
    DialogKind kind = DialogKind::Any;
    int reply = ReplyOK;   // message box reply; print dialog: non-zero = confirmed; text question: ReplyCancel = cancelled
    QString text;          // text answer (OK pressed); file / folder answer: empty = cancelled
    int colour = -1;       // colour answer, -1 = cancelled; font answer: the colour
    // Runs while the dialog is open, before it is answered: what another
    // workstation does while the user reads the question.
    std::function<void()> meanwhile;
};
// A font answer's text is "family|points|flags" (empty = cancelled).

// What a dialog asked and what it got.
struct DialogRecord {
    DialogKind kind = DialogKind::Message;
    QString title;
    QString text;     // message text (as passed, LF CR kept) / prompt / default path
    int flags = 0;    // message flags / pattern index
    int reply = 0;    // the reply given
    QString answer;   // the text / path given
    bool scripted = false;  // answered from the script
    bool unanswered = false; // scripted mode, but no fitting answer was queued: default given
};

// Scripted mode on: no dialog is ever shown. Each dialog takes the next
// queued answer; when the queue is empty or the next answer's kind does not
// fit, it gets the default (message: ReplyOK for OK boxes, ReplyNo for Yes/No
// boxes, ReplyCancel for Yes/No/Cancel; everything else: cancelled) and the
// record is marked unanswered (a mismatching answer stays queued).
void SetScriptedDialogs(bool on);
bool ScriptedDialogs();
void PushAnswer(const ScriptedAnswer& answer);
// A standing answer: every message box whose text contains `textPart` gets
// `reply`, before and without using the queue (a question many tests meet
// on their way that none of them is about); such a box is not recorded.
// ClearAnswers removes it.
void SetStandingAnswer(const QString& textPart, int reply);
void ClearAnswers();
int PendingAnswerCount();

const std::vector<DialogRecord>& DialogRecords();
void ClearDialogRecords();

// For the other platform layers (print dialog): in scripted mode, records the
// dialog and returns its answer (or the default with `unanswered` set);
// outside scripted mode returns nullopt and the caller shows the real dialog.
std::optional<ScriptedAnswer> TakeAnswer(DialogKind kind, const QString& title, const QString& text,
                                         int flags = 0);

// Called by WaitForEvent whenever the queue is empty before it blocks: the
// stepper may drive the UI (clicks, keys); return false when it has nothing
// more to do. Pass {} to remove.
void SetWaitStepper(std::function<bool()> stepper);
// Called with a window's number just before it closes (DestroyNumberedWindow,
// also for a window opened again under its number), while its controls
// still exist: a test looks at windows that close before it could (a
// progress window of one run). Pass {} to remove.
void SetWindowClosingObserver(std::function<void(int window)> observer);
// A time-out for WaitForEvent in tests (0 = none, the default). When it
// passes without an event, WaitForEvent returns EventCloseWindow for the
// window in front (so that loops end) and WaitTimedOut() becomes true.
void SetWaitTimeout(int milliseconds);
bool WaitTimedOut();
void ResetWaitTimedOut();

// In scripted mode OpenWithShell (ui_shell.h) opens nothing and records the
// URL it would have opened here, in order.
const std::vector<QString>& ShellOpenings();
void ClearShellOpenings();

} // namespace platform::ui::test
