#pragma once
// Network shares for client workstations. A share ("\\Server\Freigabe") is
// mounted for the user through GVfs ("gio mount smb://Server/Freigabe"), with
// the user name and password written to the mount program's standard input:
// the password never appears on a command line, in the environment or in a log.
// The mounted folder is then made reachable under a drive name ("Z:") as a
// symbolic link in DrivesFolder().
#include <QString>
#include <QStringList>

namespace platform::os {

struct ShareLogin {
    QString share;    // "\\Server\Freigabe", "//Server/Freigabe" or "smb://Server/Freigabe"
    QString user;     // "" for the logged-on user; "DOMAIN\user" names a domain
    QString password; // "" for none
};

struct ShareMountResult {
    bool ok = false;
    QString localPath; // the mounted folder, with a trailing "/"
    QString error;     // the mount program's own error text on failure
};

// "smb://Server/Freigabe" for the accepted spellings; "" for anything else
// (no server or share name, or a path outside the share such as "..").
QString ShareAddress(const QString& share);

// The program that mounts ("gio" unless set; tests put a fake one here). It is
// started as `<program> mount <address>` and `<program> info <address>`.
void SetMountProgram(const QString& program);
QString MountProgram();

// Mounts the share (a share that is already mounted is taken as it is) and
// finds its local folder. Waits at most `timeoutMs` for each step.
ShareMountResult MountShare(const ShareLogin& login, int timeoutMs = 60000);

// The standard-input text that answers the mount program's questions for
// user, domain and password (exposed for tests).
QByteArray MountAnswers(const ShareLogin& login);

// Where drive names live: DataHomeFolder() + "Vendrana/Laufwerke/".
QString DrivesFolder();
// "C:" to "Z:", in order, whose name is not yet taken in DrivesFolder().
QStringList FreeDriveNames();
// The folder a drive name stands for: DrivesFolder() + "Z:/".
QString DriveFolder(const QString& drive);
// Points the drive name at `folder` (replacing an old link of that name).
bool LinkDrive(const QString& drive, const QString& folder);

} // namespace platform::os
