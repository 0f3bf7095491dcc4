#pragma once
// The main program's one event loop. Each turn takes the next event, sets
// the document kind from the window in front, runs the command block for a
// command, then offers a command or control event to the handler groups of
// every window in their fixed order; a close box closes its own window (the
// main window's ends the program after the backup question).
#include "app/shell/handler_groups.h"
#include "platform/ui/ui_events.h"

#include <functional>

namespace vendrana::loop {

// The handler groups (app/shell/handler_groups.h), named here as well.
using HandlerGroup = vendrana::HandlerGroup;

using Handler = std::function<void(const platform::ui::Event&)>;
// Appends a handler to its group.
void RegisterHandler(HandlerGroup group, Handler handler);
// Removes every handler and command action (tests).
void ClearHandlers();

// What a close box of window `window` does instead of ending the program:
// by default the window is closed like Esc; a dialog registers its cancel.
void RegisterCloseAction(int window, std::function<void()> action);
// Whether `window` has a close action registered (tests: a window's line in
// app/base/windows/ says `.closes = CloseAction::Cancel` exactly then).
bool HasCloseAction(int window);

// A window that holds work the user must not lose without a word (the till's
// open receipt) registers a guard: before the window is left by Esc, a menu
// command that closes it, its close box or the end of the program, the guard
// asks and returns false to stay.
void RegisterLeaveGuard(int window, std::function<bool()> mayLeave);
// True when `window` has no guard or its guard lets it be left.
bool MayLeaveWindow(int window);

// Installs the handlers and command actions of the shell's windows and of
// every handler group present in this program; safe to call more than once.
void InstallLoopHandlers();

// One turn for a given event (the current event of the platform layer).
void RunLoopTurn(const platform::ui::Event& event);
// The command block alone (menu command, shortcut or key alias).
void RunCommand(int command);
// Runs turns until UiState.QuitFlag is set; returns the exit code 0.
int RunEventLoop();
// Runs turns for the events already queued (tests); returns the number of
// turns run. Stops early when the quit flag is set.
int RunPendingEvents();

// The kinds' labels as DocLabels hold them now, where windows already stand
// show them (the menu under "Neu", the InfoCenter's tabs): after the labels
// were taken up at an action's start, or saved in the options here. Windows
// opened later take them when they are built.
void ShowDocLabelsWhereShown();

// Esc: closes the window in front, resets the content window, activates the
// main window and rebuilds the InfoCenter.
void CloseWindowAndShowInfoCenter(int window);

// The backup question of program end; on Yes the backup runs. Sets
// UiState.QuitFlag. A user without the right of the backup is not asked.
void AskBackupAndQuit();
// The backup itself (default: BackupDatabase of the shell).
void SetBackupHook(std::function<void()> hook);

// Start-up hands over here: main window, automatic notes seam, InfoCenter
// and the loop. Returns the exit code.
int RunMainWindowAndLoop();
// Registers the automatic start-up notes and RunMainWindowAndLoop with the
// start-up sequence (call before RunStartup).
void InstallStartupHooks();

} // namespace vendrana::loop
