#pragma once
// Scenario driver: drives the program's numbered windows with real input
// (mouse and keys through the windows' QWindow, so focus and modality are
// real) and reads back controls, lists, the status bar and the dialogs that
// were asked. Runs under QT_QPA_PLATFORM=offscreen.
//
// Typical test:
//     scenario::Scenario s;                  // scripted dialogs, clean queue
//     OpenSomething();                       // builds windows
//     scenario::Type(3020, "K1");            // -> 768 events
//     scenario::Click(3098);                 // -> 14001 of the field, then 0
//     scenario::Answer(platform::ui::ReplyYes);
//     RunHandlersUntilIdle();                // the program's loop
//     EXPECT_EQ(scenario::LastMessage().text, "...");
//
// Code that blocks in its own WaitForEvent loop (modal dialogs) is driven
// with steps: scenario::WhenWaiting([]{ scenario::Click(1689); }); each step
// runs when WaitForEvent finds the queue empty.
//
// `window` -1 means: the window in front when it has that control, else the
// window the layer's usual rules choose (platform/ui/ui_controls.h).
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QWidget;

namespace scenario {

using platform::ui::Event;
using platform::ui::test::DialogRecord;

// RAII set-up of one scenario: InitUi, scripted dialogs, empty queue and
// records, a WaitForEvent time-out (default 5 s) that fails the test instead
// of hanging; on destruction reports unanswered dialogs and unused answers
// as test failures (unless Forgive() was called) and resets the layer
// (ShutDownUi).
class Scenario {
public:
    explicit Scenario(int waitTimeoutMs = 5000);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;
    // Unanswered dialogs and leftover answers are not failures in this scenario.
    void Forgive();

private:
    bool forgive_ = false;
};

// ---------------------------------------------------------------------------
// Input
void Click(int control, int window = -1);
void DoubleClick(int control, int window = -1);
void RightClick(int control, int window = -1);
// Clicks on a row of a report list or list box (the row is scrolled into view).
void ClickListRow(int control, int row, int window = -1);
void DoubleClickListRow(int control, int row, int window = -1);
void RightClickListRow(int control, int row, int window = -1);
// Clicks the header of a report-list column (sorts a sortable list).
void ClickListHeader(int control, int column, int window = -1);
// Ticks / unticks a row's box as the user would (queues 768).
void TickListRow(int control, int row, bool ticked, int window = -1);
// Chooses a combo-box / list-box entry as the user would (queues 768).
void ChooseEntry(int control, int index, int window = -1);
// Switches a tab panel to a page as the user would (queues 768).
void ChooseTab(int control, int page, int window = -1);
// Sets a date picker / calendar / spin / track value as the user would (768).
void ChooseValue(int control, std::int64_t value, int window = -1);

// Focuses the field with a mouse click, selects its text and types `text`
// key by key (non-ASCII characters as key events with text): each changed
// character queues 768. A combo box must be editable.
void Type(int control, const QString& text, int window = -1);
// Types into whatever has the focus.
void TypeKeys(const QString& text);
// Presses a key given as virtual-key code + KeyShift/KeyCtrl/KeyAlt through
// the real key path (shortcuts apply) of the active window.
void Key(int key);
// Chooses menu item `command` (menu bar of the window in front or any menu;
// queues EventCommand). Fails the test when no enabled item has that number.
void Command(int command);
// Presses the close box of a window (-1: the window in front).
void CloseBox(int window = -1);

// ---------------------------------------------------------------------------
// Dialog answers (taken by the next dialogs in order)
void Answer(int reply);                   // message box: ReplyOK / ReplyYes / ReplyNo / ReplyCancel
void AnswerText(const QString& text);     // AskText: OK on `text` (empty: OK on an empty field)
void CancelText();                        // AskText: "Abbrechen" (or Esc)
void AnswerFile(const QString& path);     // AskFileToOpen / AskFileToSave; empty = cancel
void AnswerFolder(const QString& folder); // AskFolder; empty = cancel
void AnswerColour(int colour);            // AskColour; -1 = cancel
void AnswerPrint(bool confirmed);         // the print dialog of the print layer
void AnswerAny(int reply, const QString& text = QString()); // fits any dialog
// Every message box of this scenario whose text contains `textPart` gets
// `reply`, however often it comes, without taking a queued answer.
void AnswerWheneverAsked(const QString& textPart, int reply);
// A message box answered with `reply` once `meanwhile` has run (another
// workstation acting while the question is open).
void AnswerAfter(int reply, std::function<void()> meanwhile);

const std::vector<DialogRecord>& Dialogs();
// The last message box (empty record when none); texts as passed (LF CR kept).
DialogRecord LastMessage();
QStringList MessageTexts();               // texts of every message box so far
void ClearDialogs();

// ---------------------------------------------------------------------------
// Reading back
QString Text(int control, int window = -1);
std::int64_t State(int control, int window = -1);
QString Cell(int control, int row, int column, int window = -1);
int Rows(int control, int window = -1);
QStringList Row(int control, int row, int window = -1);
QStringList Column(int control, int column, int window = -1);
QString Status(int statusBar, int field);
bool Enabled(int control, int window = -1);
bool Visible(int control, int window = -1);
int Focused();                            // FocusedControlNumber
int Front();                              // ForegroundWindowNumber
QWidget* Widget(int control, int window = -1);

// ---------------------------------------------------------------------------
// The event queue, for tests without the program's loop
// The next queued event within `timeoutMs`; fails the test (and returns an
// EventNone event) when none arrives.
Event NextEvent(int timeoutMs = 2000);
// Takes the next event and checks it.
void ExpectEvent(int kind, int number, int action = 0, int timeoutMs = 2000);
// Processes Qt for `ms` and fails when an event was queued meanwhile.
void ExpectNoEvent(int ms = 50);
std::vector<Event> TakeEvents(); // processes pending Qt events, then drains the queue
// Processes Qt events until none is left to handle now: posted events
// (layout requests, deferred deletions), due timers and paints.
void Pump();

// Waiting for what the test needs, never for a fixed time, so that a busy
// machine cannot fail a test: processes Qt events until `ready` holds (true)
// or `timeoutMs` has passed (false).
bool WaitFor(const std::function<bool()>& ready, int timeoutMs = 5000);
// The layout faults of `window` (layout_checks.h) once its layout has
// settled: waits until there are none, at most `timeoutMs`, and returns
// those left.
QStringList SettledLayoutFaults(int window, int timeoutMs = 5000);

// Steps for modal loops (see above). Steps run in order, one per time
// WaitForEvent finds the queue empty.
void WhenWaiting(std::function<void()> step);
int PendingSteps();
// Drops the steps and dialog answers an action queued but did not use (the
// window it expected did not come up), so that the next action starts clean;
// returns how many were dropped. Used where actions are not scripted by
// hand (the randomized shop).
int DropLeftovers();

// PNG of a window (SaveWindowPicture).
bool Screenshot(int window, const QString& file);

} // namespace scenario
