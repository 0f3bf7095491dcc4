#pragma once
// The process-wide state of Setup and the names of what it installs.
#include "platform/os/installation.h"
#include "platform/time/datetime.h"
#include "setup/schema/setup_report.h"

#include <QString>
#include <QStringList>

namespace setup {

// The line break of Setup's messages.
inline const QString& kBreak = schema::kMessageLineBreak;

// What the installation folder already holds.
enum class ExistingInstallation {
    NoInstallation = 0,
    DatabaseInstallation = 1, // holds "vendbase1.db"
    ClientInstallation = 2,   // holds the main program but no database
};

enum class InstallMode {
    ModeUndecided = 0,      // client page pending or left
    ModeSingleOrServer = 1,
    ModeClient = 2,         // client page completed
    ModeBack = 99,          // first-user page left with "< Zurück"
};

struct SetupStateData {
    QString VersionText;
    QString SourceFolder;      // trailing "/": where Setup and its files lie
    QString SystemDrive;       // the user's home folder, trailing "/"
    QString ParentFolder;      // the folder that holds the installation folder
    QString InstallFolder;     // always ends in "Vendrana/"
    QString DesktopFolder;     // "" when none was found
    QString StartMenuFolder;   // the user's applications folder
    QString ProductMenuFolder; // StartMenuFolder + "Vendrana/" (set during the sequence)
    ExistingInstallation Existing = ExistingInstallation::NoInstallation;
    InstallMode Mode = InstallMode::ModeUndecided;
    QString ServerFolder;      // a client's data folder, trailing "/"
    QString MappedDrive;       // "Z:" after variant 2
    QString MappedShare;       // "//Server/Freigabe" after variant 2, else ""
    QString MountFolder;       // where that share is mounted, trailing "/"
    QString ShareUser;         // the user name typed for it (never the password)
    QString FirstUserName;
    QString FirstUserPassword;
    QString FirstUserShort;
    platform::DateValue InstallTime = platform::InvalidDate;
    int QuitFlag = 0;
    bool Completed = false;    // the installation sequence finished successfully
    int ProgressCount = 0;
    // Wait between steps so that the user can follow the status lines (tests: 0).
    int PauseMilliseconds = 300;
};

extern SetupStateData SetupState;

// Resets SetupState to its values before start-up (tests).
void ResetSetupState();

using platform::os::kVersionText;
inline const QString kProductFolderName = QStringLiteral("Vendrana/");
using platform::os::kDatabaseFileName;
using platform::os::kMainProgramName;
using platform::os::kUninstallProgramName;
using platform::os::kRemoverProgramName;
using platform::os::kAgreementFileName;
using platform::os::kLogoFileName;
using platform::os::kManualFileName;
using platform::os::kDbPathFileName;
using platform::os::kInfoFileName;
using platform::os::kImageFolderName;
using platform::os::kUserDataFolderName;

// The uninstall entry: key path and the build's publisher and web address.
using platform::os::kUninstallKey;
inline const QString kPublisher = QStringLiteral("Vendrana Software");
inline const QString kProductUrl = QStringLiteral("https://www.vendrana.example/");

// The button pictures of the folder "Image", in the order they are copied.
const QStringList& ButtonPictureNames();

} // namespace setup
