#pragma once
// The main program's start-up: prepares the process-wide records, finds the
// data folder through DB_Path.txt, opens the one database while the font
// configuration is still being read and then shows the splash window with the
// outcome (the splash comes at once where the opening must wait for another
// workstation or has something to say), repairs the attribute separators of
// old article rows, logs the user in (with settings, labels and the company
// line), writes the automatic start-up notes and hands over to the main window
// and the event loop, which run until the program ends.
//
// Every step is a function of its own so that tests can run the sequence, or
// parts of it, against a temporary installation folder. main() is thin:
// it creates the QApplication, InitUi and calls RunStartup.
#include "app/base/message_places.h"
#include "platform/os/installation.h"
#include <QString>
#include <functional>

namespace vendrana {

// The version text shown by the splash, the status bar and the about box.
inline const QString& VersionTextValue = platform::os::kVersionText;

// Window, control and menu numbers of start-up.
inline constexpr int SplashLogo = 400;        // picture box
inline constexpr int SplashProductName = 401; // label, Arial 16
inline constexpr int SplashVersion = 402;     // label, Arial 8
inline constexpr int SplashProgress = 403;    // progress bar 1..100
inline constexpr int SplashStatus = 404;      // label, centred
inline constexpr int ListContextMenuNo = 4590;

struct StartupEnvironment {
    // The installation folder (the process's current folder for the real
    // program). "/" or "\" separated; a trailing separator is optional.
    QString programFolder;
    // For the start-up benchmark only (environment variable
    // VENDRANA_EXIT_AT_LOGIN=1 in main): once the login window is shown,
    // print "vendrana: login window shown" on stdout and end.
    bool exitAtLogin = false;
};

enum class StartupStatus {
    Finished,        // the program ran and ended normally (the loop ended)
    DatabaseMissing, // "Datenbank nicht vorhanden! ...", or that it is damaged or needs Setup's update, was shown
    LoginCancelled,  // "Abbrechen" or a close box in the login
    ExitedAtLogin,   // exitAtLogin: the login window was shown
};

struct [[nodiscard]] StartupResult {
    StartupStatus status = StartupStatus::Finished;
    int exitCode = 0;
};

// The whole sequence. Needs a QApplication and platform::ui::InitUi().
// Ends with ShutDownRuntime in every case.
StartupResult RunStartup(const StartupEnvironment& env);

// ---------------------------------------------------------------------------
// Seams filled by later modules. main() registers them before RunStartup.

// Writes the automatic start-up notes (runs right after the login).
void SetAutomaticNotesHook(std::function<void()> hook);
// Opens the main window and the InfoCenter and runs the event loop until the
// program ends; returns the exit code. Without a hook start-up opens a
// minimal main window and waits for its close box.
void SetMainLoopHook(std::function<int()> hook);
// Removes both hooks (tests).
void ClearStartupHooks();

// ---------------------------------------------------------------------------
// The steps (each one completes before the next)

// Steps 2 to 5: screen size, work arrays, version text, list popup menu,
// program folder (with a trailing "/").
void PrepareApplicationEnvironment(const QString& programFolder);
// Step 6: reads DB_Path.txt of the program folder into
// AppEnvironment.DataFolder. A missing file shows "Konnte Datenbank-Pfad
// nicht finden" and leaves the data folder empty. Returns whether it was read.
bool ReadDataFolder();
// The data folder named by the text of DB_Path.txt: its first line, every
// "\" turned into "/", with a trailing "/" (empty text -> empty).
QString DataFolderFromPathFile(const QByteArray& contents);
// Step 7: window 72 with logo, product name, version, status and progress.
void OpenSplashWindow();
void CloseSplashWindow();
// Step 8: opens DataPath("vendbase1.db") as connection 0 (never created).
// On failure shows "Datenbank nicht vorhanden! Fehler beim Ausführen von
// OpenDatabase." and returns false.
bool OpenDatabaseFile();
// Step 9: every `Artikel` row whose `Attribute` holds ";" gets "*" instead.
// All rows are collected before the first update. Returns the number of
// rows rewritten.
int FixAttributeSeparators();
// The platform's end routine: closes every window, menu, picture and font
// and the database.
void ShutDownRuntime();

} // namespace vendrana
