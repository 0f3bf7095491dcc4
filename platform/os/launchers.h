#pragma once
// Desktop launchers: XDG ".desktop" files that start a program (or open a
// document) with a given working folder. They play the part of shortcuts.
#include <QString>

namespace platform::os {

// The file name ending of a launcher ("Vendrana" -> "Vendrana.desktop").
inline constexpr const char* LauncherSuffix = ".desktop";

struct Launcher {
    QString target;        // a program, or a document opened with xdg-open
    QString arguments;     // extra arguments for a program, already split by blanks
    QString description;   // Name= and Comment=
    QString workingFolder; // Path=
    QString icon;          // Icon=: a file path or a themed icon name; empty for none
};

// Writes `linkFile` (replacing it) and marks it executable, which desktops
// require before they start a launcher from the desktop folder. A target that
// is not an executable file is opened through xdg-open. False on failure.
bool CreateShortcut(const QString& linkFile, const Launcher& launcher);

// The text of the launcher file (exposed for tests).
QString LauncherText(const Launcher& launcher, bool targetIsProgram);
// One argument quoted for the Exec= key of a desktop entry.
QString QuoteExecArgument(const QString& argument);

} // namespace platform::os
