#pragma once
// The installation sequence without windows: fills the installation folder,
// creates or migrates the database, writes the launchers, DB_Path.txt,
// Info.txt and the uninstall entry. The wizard calls it with callbacks that
// drive its progress window and message boxes; tests call it directly.
#include "setup/schema/default_rows.h"
#include "setup/schema/setup_report.h"
#include "setup/setup_state.h"
#include "platform/os/share_mapping.h"

#include <QString>
#include <functional>

namespace setup {

struct InstallOptions {
    QString sourceFolder;  // the installation media, trailing "/"
    QString parentFolder;  // the folder above the installation folder
    QString installFolder; // trailing "/", ends in "Vendrana/"
    // NoInstallation: a fresh installation; otherwise an update of that kind.
    ExistingInstallation existing = ExistingInstallation::NoInstallation;
    // ModeSingleOrServer or ModeClient.
    InstallMode mode = InstallMode::ModeSingleOrServer;
    QString serverFolder;  // client runs: the server's data folder, trailing "/"
    // Client runs whose share Setup mounted: remembered in the installation
    // folder so that the main program finds it again (share "" = none).
    platform::os::ShareMapping shareMapping;
    schema::FirstUser firstUser; // fresh single-workstation or server runs
    QString desktopFolder;   // "" when there is none: no desktop launcher
    QString startMenuFolder; // the user's applications folder, trailing "/"
};

struct InstallCallbacks {
    schema::SetupReport report;        // status line, progress bar, message boxes
    std::function<void(int ms)> pause; // the wait between steps (may be empty)
    std::function<void()> closeProgress; // before the final message
};

enum class InstallOutcome {
    Completed, // "Vendrana wurde erfolgreich installiert" was shown
    Ended,     // a fatal step showed its message; Setup ends, nothing is undone
};

struct [[nodiscard]] InstallResult {
    InstallOutcome outcome = InstallOutcome::Ended;
    QString productMenuFolder;
    platform::DateValue installTime = platform::InvalidDate;
};

InstallResult RunInstallation(const InstallOptions& options, InstallCallbacks& callbacks);

} // namespace setup
