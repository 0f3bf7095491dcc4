#pragma once
// Files and folders as the programs see them: folder names end in "/", a copy
// overwrites its destination, and the user's standard folders follow the XDG
// conventions (HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, user-dirs.dirs).
#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace platform::os {

// `folder` with exactly one trailing "/" (an empty text stays empty).
QString WithTrailingSlash(const QString& folder);
// The part of `path` up to and including its last "/" ("" when it has none).
QString FolderOfPath(const QString& path);
// The part of `path` after its last "/".
QString FileNameOfPath(const QString& path);
// The folder above `folder` with a trailing "/" ("/a/b/" -> "/a/"; "/" -> "/").
QString ParentFolder(const QString& folder);

bool FileExists(const QString& path);     // a file (or a link to one)
bool FolderExists(const QString& path);   // a folder (or a link to one)
// Names of the entries directly inside `folder` (files and folders, no "." or
// ".."), in no particular order; empty when the folder cannot be read.
QStringList FolderEntries(const QString& folder);
// True when an entry named exactly `name` (case-sensitive) lies in `folder`.
bool FolderHoldsEntry(const QString& folder, const QString& name);

// The rights of what the programs write: owner and group, as the database,
// whatever the umask, so that the other workstations of a shop's share (other
// users of its group) can read and write the files and create files (SQLite's
// journal) in the folders. Only the files kept from the group (the share's
// credentials) and the launchers differ.
inline constexpr int kSharedFileMode = 0660;
inline constexpr int kSharedFolderMode = 0770;
// Gives the open file `fd` exactly kSharedFileMode (what the umask took).
bool GiveSharedFileMode(int fd);
// The same for the file at `path` that another library wrote (a PDF the
// printer layer made).
bool GiveSharedFileModeTo(const QString& path);

// Creates one folder (its parent must exist): the owner's rights and the
// group's of the parent (kSharedFolderMode in a shop's share, 0700 in a
// user's own folder). True when it was created.
bool CreateFolder(const QString& folder);
// Creates `folder` and every missing folder above it, each as CreateFolder
// does. True when it exists afterwards.
bool CreateFolderPath(const QString& folder);
// Copies `from` to `to`, replacing `to` (also a running program: the copy is
// written beside it and renamed into place). Keeps the permissions of `from`.
bool CopyFileTo(const QString& from, const QString& to);
// The same, but the copy has `permissions` from the start (whatever `from`
// has): a copy of a database is readable by its owner and group only.
bool CopyFileTo(const QString& from, const QString& to, QFileDevice::Permissions permissions);
bool RemoveFile(const QString& path);
// Deletes every file directly inside `folder`, then the folder. True when the
// folder is gone afterwards (a subfolder inside it makes this fail).
bool RemoveFolder(const QString& folder);

// Replaces the file at `path` by a new file holding `bytes`: the new file is
// created beside it under a fresh name (exclusively, never through a link),
// given `mode` (less the umask; a mode that grants others nothing, as the
// default, is given exactly), synced and renamed over `path`. So a
// symbolic link planted at `path` is replaced, never followed, no other
// file's contents or mode are touched, and a failure leaves the old file.
// A file replaced keeps a stricter mode it had (never more than `mode`).
bool WriteFileBytes(const QString& path, const QByteArray& bytes, int mode = kSharedFileMode);

// Why the programs cannot write into `folder` (and to its file `fileName`,
// when given), in German: a share mounted read-only, no right to write, a
// share gone; "" when they can. A real write: a probe file is made, written
// and removed there, and the file opened for writing, so that a read-only
// mount is found also where the administrator's rights pass every mode.
QString FolderWriteProblem(const QString& folder, const QString& fileName = {});

// The files the programs read (DB_Path.txt, Info.txt, language and settings
// files, the agreement text) are small; anything larger is not one of them.
inline constexpr qint64 kSmallFileLimit = 1024 * 1024;
// The whole file when `path` is a regular file (or a link to one) of at most
// `limit` bytes; nullopt when it is missing, a folder, a FIFO, a device or
// socket, larger, or unreadable. Never waits on a FIFO or device.
std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 limit = kSmallFileLimit);

// True when `path` is a regular file (or a link to one) that begins like an
// SQLite database. Never waits on a FIFO or device.
bool IsSqliteDatabaseFile(const QString& path);

// Adds the execute bits to a regular file; a symbolic link is refused (its
// target is never changed).
bool SetExecutable(const QString& path);

// `folder` itself when it exists, else the nearest folder above it that does
// (for a dialog that should start where the user is going); "" when none.
QString NearestExistingFolder(const QString& folder);

// True when a process of this user (or any visible in /proc) runs the
// program file `programPath` (compared after resolving links).
bool ProgramIsRunning(const QString& programPath);

// Starts `program` (no arguments, no shell) in `workingFolder` without
// waiting for it. True when it was started.
bool LaunchProgram(const QString& program, const QString& workingFolder);

// A program run to its end: whether it started, whether it ended by itself
// (`exitCode` then its code), and what it wrote to its error output.
struct [[nodiscard]] FinishedProgram {
    bool started = false;
    bool ended = false;
    int exitCode = -1;
    QString errorOutput;
};
// Runs `program` (no arguments, no shell) in `workingFolder` and waits for
// its end, calling `whileWaiting` (when set) every few milliseconds meanwhile.
FinishedProgram RunProgramToEnd(const QString& program, const QString& workingFolder,
                           const std::function<void()>& whileWaiting);

// The user's folders, each with a trailing "/".
QString HomeFolder();
QString TempFolder();
QString CurrentFolder();
bool SetCurrentFolder(const QString& folder);
// ${XDG_CONFIG_HOME:-~/.config}/
QString ConfigHomeFolder();
// ${XDG_DATA_HOME:-~/.local/share}/
QString DataHomeFolder();
// The desktop folder as `xdg-user-dir DESKTOP` names it: XDG_DESKTOP_DIR from
// user-dirs.dirs, else from the environment, else ~/Desktop. Empty when that
// folder does not exist.
QString DesktopFolder();
// The user's documents folder as `xdg-user-dir DOCUMENTS` names it
// (user-dirs.dirs, else the environment, else ~/Documents); the home folder
// when that folder does not exist. Where the user keeps files that outlive
// a program, such as backups.
QString DocumentsFolder();
// The folder of the user's menu entries: DataHomeFolder() + "applications/".
QString ApplicationsFolder();

} // namespace platform::os
