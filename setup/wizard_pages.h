#pragma once
// The Setup wizard: background window, pages, progress window, the wizard
// loop and the first-user page.
#include "setup/install_sequence.h"

#include <QString>

namespace setup {

// Window numbers.
inline constexpr int SetupBackgroundWindow = 0;
inline constexpr int WelcomePage = 1;
inline constexpr int LicenceAgreementPage = 2;
inline constexpr int TargetFolderPage = 3;
inline constexpr int SetupProgressWindow = 4;
inline constexpr int InstallTypePage = 5;
inline constexpr int ClientSetupPage = 6;
inline constexpr int UserAdminPage = 7;
inline constexpr int UpdatePage = 8;

void OpenSetupBackgroundWindow();
void OpenWelcomePage();
void OpenLicenceAgreementPage();
void OpenTargetFolderPage();
void OpenUpdatePage();
void OpenInstallTypePage();
void OpenSetupProgressWindow();

// Builds window 7, runs its own event loop until the page is left, destroys
// the window. Results in SetupState.FirstUser* and SetupState.Mode.
void RunUserAdminPage();

// The question "Setup wurde nicht abgeschlossen ..."; true unless answered No.
bool AskCancelSetup();

// Choosing the target folder (the "Ändern" button of the target-folder page).
void ChooseTargetFolder();

// Callbacks that drive the progress window and show messages as boxes.
InstallCallbacks ProgressWindowCallbacks();
// Runs the installation sequence from SetupState with the progress window;
// sets SetupState.QuitFlag.
InstallOutcome RunInstallationSequence();

// One event of the wizard loop (the current event of WaitForEvent).
void HandleWizardEvent();

// Start-up and the wizard loop until SetupState.QuitFlag is set. `sourceFolder`
// is the folder of the installation media (trailing "/"). Returns the exit
// code: 0 after a completed installation, 1 when Setup ended without one.
int SetupMain(const QString& sourceFolder);

} // namespace setup
