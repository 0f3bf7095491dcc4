#pragma once
// Uninstall's three windows and its event loop.
#include <QString>
#include <QStringList>

namespace vendrana::uninstall {

// Window numbers.
inline constexpr int UninstallBackgroundWindow = 0;
inline constexpr int ConfirmPage = 1;
inline constexpr int UninstallProgressWindow = 2;

// Controls.
inline constexpr int ConfirmWarningLabel = 1;
inline constexpr int ConfirmUninstallButton = 2;
inline constexpr int ConfirmCancelButton = 3;
inline constexpr int ProgressBar = 23;
inline constexpr int ProgressStatusLabel = 24;
inline constexpr int kStepCount = 5;

// The warning text of the confirmation page (lines joined by LF CR).
QString ConfirmWarningText();

// The question about the database and backup files found in the
// installation folder: names each file and where Yes keeps copies.
QString DataFilesQuestion(const QStringList& files, const QString& keepFolder);

void OpenUninstallBackgroundWindow();
void OpenConfirmPage();
void OpenUninstallProgressWindow();

// The program: windows, loop, removal. Returns the exit code: 0 after a clean
// run and after "Abbrechen" or a close box, 1 when a step failed or the
// removal stopped.
int UninstallMain();

} // namespace vendrana::uninstall
