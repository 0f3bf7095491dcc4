#pragma once
// Network shares for client workstations. Several workstations share one
// SQLite file, so the share must be mounted by a client whose byte-range
// locks reach the server: the kernel's CIFS client (mount.cifs). A FUSE
// mount such as the desktop's gvfs keeps locks on one machine and is never
// used for the database (see file_systems.h).
//
// A share ("\\Server\Freigabe") is mounted at ShareMountPoint() with
// `mount.cifs //Server/Freigabe <folder> -o credentials=<file>,…`: the user
// name and password go into a credentials file of mode 0600 in a private
// temporary folder that is deleted right after the mount, never onto a
// command line, into the environment or a log. Mounting needs administrator
// rights; without them (or without mount.cifs) the caller shows how to have
// the system mount the share (SystemMountInstructions). The mounted folder is
// then made reachable under a drive name ("Z:") as a symbolic link in
// DrivesFolder().
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::os {

// The name of this machine on the network (its host name); "" when the
// system names none.
QString MachineName();

struct ShareLogin {
    QString share;    // "\\Server\Freigabe", "//Server/Freigabe" or "smb://Server/Freigabe"
    QString user;     // "" for the logged-on user; "DOMAIN\user" names a domain
    QString password; // "" for none
};

struct [[nodiscard]] ShareMountResult {
    bool ok = false;
    // Mounting needs the system's help (no administrator rights or no
    // mount.cifs): nothing was tried; show SystemMountInstructions().
    bool needsSystemMount = false;
    QString localPath; // the mounted folder, with a trailing "/"
    QString error;     // the mount program's own error text on failure
};

// "//Server/Freigabe" for the accepted spellings; "" for anything else
// (no server or share name, or a path outside the share such as "..").
QString ShareAddress(const QString& share);

// The mount program: "mount.cifs" from PATH, /sbin or /usr/sbin unless set
// (tests set a fake one). "" when none is found.
void SetMountProgram(const QString& program);
QString MountProgram();

// Whether this process may mount (it runs as root). Tests decide with
// SetMountRightsForTests (nullopt: ask the system again).
void SetMountRightsForTests(std::optional<bool> mayMount);
bool MayMountShares();

// Where Setup mounts shares: "/mnt/vendrana/" unless set (tests).
void SetShareMountRoot(const QString& folder);
QString ShareMountRoot();
// ShareMountRoot() + "Server/Freigabe/" for a valid share; "" otherwise.
QString ShareMountPoint(const QString& share);

// The mount table ("/proc/self/mounts" unless set; tests write their own).
void SetMountTableFile(const QString& path);
struct MountEntry {
    QString source;     // "//Server/Freigabe"
    QString mountPoint; // without a trailing "/"
    QString type;       // "cifs", "smb3", "nfs4", "fuse.gvfsd-fuse", …
};
QList<MountEntry> ReadMountTable();
// The folder (trailing "/") where the kernel's CIFS client has mounted the
// share (server and share names compared without letter case); "" when none.
QString KernelMountOf(const QString& share);

// Mounts the share with the kernel's CIFS client; a share that is mounted so
// already is taken as it is. Waits at most `timeoutMs`.
ShareMountResult MountShare(const ShareLogin& login, int timeoutMs = 60000);

// The credentials file for mount.cifs (exposed for tests): "username=",
// "password=" and, for "DOMAIN\user", "domain=" lines. Line breaks in the
// values are dropped (they would start a new entry).
QByteArray CredentialsFileText(const ShareLogin& login);

// How an administrator has the system mount the share at every start, one
// line of text each: the package, the folder, the credentials file, the
// /etc/fstab line and the mount command.
QStringList SystemMountInstructions(const QString& share, const QString& user);

// Where drive names live: DataHomeFolder() + "Vendrana/Laufwerke/".
QString DrivesFolder();
// "C:" to "Z:", in order, whose name is not yet taken in DrivesFolder().
QStringList FreeDriveNames();
// The folder a drive name stands for: DrivesFolder() + "Z:/".
QString DriveFolder(const QString& drive);
// Points the drive name at `folder` (replacing an old link of that name).
bool LinkDrive(const QString& drive, const QString& folder);

} // namespace platform::os
