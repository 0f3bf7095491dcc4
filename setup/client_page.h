#pragma once
// The client page: finds the server's shared installation folder, either one
// the workstation reaches already (variant 1) or a share that Setup mounts
// with the kernel's CIFS client under a drive name (variant 2). A folder on
// FUSE (a desktop gvfs share) is refused: its locks never reach the server.
#include <QString>

namespace setup {

// Builds window 6, runs its own event loop until the page is left and
// destroys the window. Results: SetupState.Mode (ModeClient when a server
// folder was set, else ModeUndecided), SetupState.ServerFolder,
// SetupState.MappedDrive; SetupState.QuitFlag when Setup must end.
void RunClientSetupPage();

struct DriveConnection {
    bool ok = false;
    // Setup may not mount (no administrator rights or no mount.cifs): the
    // system must mount the share; nothing was tried.
    bool needsSystemMount = false;
    QString folder;      // the drive's folder, trailing "/"
    QString mountFolder; // where the share is mounted, trailing "/"
    QString error;       // the mount tool's error text
};

// Mounts `share` for the user with the given credentials and makes it
// reachable under `drive` ("Z:"). Shows "Netzwerkverbindung erfolgreich
// hergestellt" on success; on failure shows nothing (the caller reports).
DriveConnection ConnectNetworkDrive(const QString& drive, const QString& share, const QString& user,
                                    const QString& password);

} // namespace setup
