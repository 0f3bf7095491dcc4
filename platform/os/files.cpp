/*
 * Path and folder helpers plus the file work the programs do on Linux. Path texts are split and
 * joined at '/', folders are created with group rights taken from their parent, and files are
 * written or copied through a temporary file beside the target that is then renamed over it.
 * ReadFileBytes and IsSqliteDatabaseFile open without blocking and take only regular files, so a
 * FIFO or device at the path yields nothing. Running programs are found through /proc, and
 * programs are started detached or run to their end. The home, config, data, desktop and documents
 * folders come from the environment and user-dirs.dirs and end in a slash when found.
 */
#include "platform/os/files.h"
#include "platform/os/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::os {

// Extra trailing slashes collapse to one and the root stays itself: "a//" gives "a/", and both "/"
// and "//" give "/". An empty text stays empty, so no folder is never mistaken for the root.
QString WithTrailingSlash(const QString& folder)
{
    if (folder.isEmpty())
        return folder;
    QString result = folder;
    while (result.size() > 1 && result.endsWith(QLatin1Char('/')))
        result.chop(1);
    if (result != QLatin1String("/"))
        result += QLatin1Char('/');
    return result;
}

// The folder keeps its slash ("a/b.txt" gives "a/"); a bare name has no folder and gives the empty
// text.
QString FolderOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNameOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? path : path.mid(slash + 1);
}

// Trailing slashes are dropped before the last slash is sought: "/a/b/" gives "/a/", "/a" gives
// "/", and "a/" gives the empty text. The root gives itself, which ends NearestExistingFolder's
// climb.
QString ParentFolder(const QString& folder)
{
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    if (f == QLatin1String("/"))
        return f;
    const qsizetype slash = f.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : f.left(slash + 1);
}

bool FileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

bool FolderExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && info.isDir();
}

QStringList FolderEntries(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    // Hidden and system entries are listed too, "." and ".." are not; FolderHoldsEntry then
    // compares names with their case.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool FolderHoldsEntry(const QString& folder, const QString& name)
{
    return FolderEntries(folder).contains(name, Qt::CaseSensitive);
}

bool GiveSharedFileMode(int fd)
{
    return ::fchmod(fd, static_cast<mode_t>(kSharedFileMode)) == 0;
}

bool GiveSharedFileModeTo(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chmod(name.constData(), static_cast<mode_t>(kSharedFileMode)) == 0;
}

// The folder is made 0700 first, so nobody has more than the owner before its mode is set. An
// existing folder makes mkdir fail and gives false.
bool CreateFolder(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0)
        return false;
    // The group gets what it has in the parent: in a shop's share (its
    // folder open to the group) the other workstations create files
    // (SQLite's journal) there, whatever the umask; in a user's own folder
    // (~/.config, the launchers' folder) nobody else gets more than there.
    struct stat parent {};
    const QByteArray above = QFile::encodeName(QFileInfo(QDir::cleanPath(folder)).absolutePath());
    // A parent that cannot be stat'ed gives the group nothing; whatever the parent grants is still
    // bounded by kSharedFolderMode.
    const int groupBits = ::stat(above.constData(), &parent) == 0 ? static_cast<int>(parent.st_mode & 0070) : 0;
    ::chmod(name.constData(), static_cast<mode_t>((0700 | groupBits) & kSharedFolderMode));
    return true;
}

// Each missing ancestor is created before its child. slash > 0 stops the recursion at the root
// ("/a" has its slash at 0). The closing FolderExists still counts a folder that another process
// created meanwhile.
bool CreateFolderPath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    if (FolderExists(folder))
        return true;
    const QString cleaned = QDir::cleanPath(QDir(folder).absolutePath());
    const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !CreateFolderPath(cleaned.left(slash)))
        return false;
    return CreateFolder(cleaned) || FolderExists(cleaned);
}

bool CopyFileTo(const QString& from, const QString& to)
{
    return CopyFileTo(from, to, QFile::permissions(from));
}

bool CopyFileTo(const QString& from, const QString& to, QFileDevice::Permissions permissions)
{
    QFile source(from);
    if (from.isEmpty() || to.isEmpty() || !QFileInfo(from).isFile() || !source.open(QIODevice::ReadOnly))
        return false;
    // Written beside the destination and renamed over it, so that a program
    // that is running from the destination keeps its old file.
    QTemporaryFile copy(to + QLatin1String(".XXXXXX"));
    copy.setAutoRemove(true);
    if (!copy.open())
        return false;
    // The file is copied in 64 KiB pieces; a short write or a read error abandons the copy, and
    // the temporary file is deleted with it.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = source.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (copy.write(buffer, n) != n)
            return false;
    }
    if (!copy.flush())
        return false;
    // The permissions are set before the rename, so the destination never appears with the
    // temporary file's mode.
    if (!copy.setPermissions(permissions))
        return false;
    const QString temporary = copy.fileName();
    copy.close();
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
    // Auto-removal is switched off only after the rename has succeeded; on every earlier return
    // QTemporaryFile deletes its file.
    copy.setAutoRemove(false);
    return true;
}

bool RemoveFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    // Only a regular file or a symbolic link is removed, and for a link the link itself goes; a
    // folder gives false.
    if (!info.isSymLink() && !info.isFile())
        return false;
    return QFile::remove(path);
}

bool RemoveFolder(const QString& folder)
{
    if (!FolderExists(folder))
        return false;
    QDir dir(folder);
    // Only the files directly inside are removed. Success is judged by the folder being gone, so a
    // subfolder that keeps it from being removed gives false.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        QFile::remove(entry.absoluteFilePath());
    QDir().rmdir(folder);
    return !QFileInfo::exists(folder);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes, int mode)
{
    if (path.isEmpty() || path.endsWith(QLatin1Char('/')))
        return false;
    const QByteArray target = QFile::encodeName(path);
    // A file that is there keeps a stricter mode an administrator gave it
    // (Vendrana.conf at 0600): the new one never grants more than the old.
    struct stat existing {};
    if (::lstat(target.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        mode &= static_cast<int>(existing.st_mode & 07777) | 0600;
    QByteArray temporary;
    int fd = -1;
    // Up to 16 random names are tried. O_EXCL refuses any entry already at the name, a link
    // included, and only that case (EEXIST) tries another name; every other error fails at once.
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = target + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(mode));
        if (fd < 0 && errno != EEXIST)
            return false;
    }
    if (fd < 0)
        return false;
    // A file kept from others gets exactly its rights, as the database: the
    // umask would take the group's right to write, which the other
    // workstations of a share need.
    bool ok = (mode & 0007) != 0 || ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
    // write may take fewer bytes than offered, so it is called until all are written. EINTR
    // retries, while a failed or empty write ends with failure.
    for (qsizetype done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += n > 0 ? n : 0;
    }
    // fsync comes before the rename, so the new name never points at bytes still unwritten. A
    // failed close also fails the call, and every failure unlinks the temporary file.
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    // rename() replaces the directory entry: a link at the target is
    // replaced, never followed.
    if (ok && std::rename(temporary.constData(), target.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

std::optional<QByteArray> ReadFileBytes(const QString& path, qint64 limit)
{
    if (path.isEmpty())
        return std::nullopt;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat st {};
    // The size from fstat is only the starting size of the buffer; the file may have grown or
    // shrunk since then.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype done = 0;
    bool ok = true;
    // The file may grow while it is read: never more than the limit.
    for (;;) {
        if (done == bytes.size()) {
            // The buffer grows by 4096 bytes but never beyond limit + 1, and reading that one
            // extra byte proves the file outgrew the limit. Example: with limit 10 and a file
            // stat'ed at 10 bytes that then grew, the buffer is grown to 11 and one more byte is
            // read. The next pass sees a size of 11 > 10 and fails.
            if (bytes.size() > limit) {
                ok = false;
                break;
            }
            bytes.resize(std::min<qsizetype>(bytes.size() + 4096, static_cast<qsizetype>(limit) + 1));
            if (done == bytes.size()) {
                ok = false;
                break;
            }
        }
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    ::close(fd);
    if (!ok || done > limit)
        return std::nullopt;
    // The buffer is cut to the bytes actually read, since the file may have shrunk after fstat.
    bytes.truncate(done);
    return bytes;
}

bool IsSqliteDatabaseFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    // sizeof kHeader is 16: the 15 letters and the terminating NUL, which SQLite's file header
    // also holds. A shorter file or any file that is not regular gives false.
    static constexpr char kHeader[] = "SQLite format 3";
    char head[sizeof kHeader] = {};
    struct stat st {};
    bool database = false;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ssize_t n = -1;
        do
            n = ::pread(fd, head, sizeof head, 0);
        while (n < 0 && errno == EINTR);
        database = n == static_cast<ssize_t>(sizeof head) && std::memcmp(head, kHeader, sizeof head) == 0;
    }
    ::close(fd);
    return database;
}

bool SetExecutable(const QString& path)
{
    const QFileInfo info(path);
    // A symbolic link is refused, so the mode of whatever it points to is never changed. Execute
    // rights are added for owner, group and others.
    if (path.isEmpty() || info.isSymLink() || !info.isFile())
        return false;
    QFile file(path);
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser
                               | QFileDevice::ExeGroup | QFileDevice::ExeOther);
}

// The climb starts at the folder itself and goes through its parents. The root is its own parent,
// which ends it. A relative path such as "a/b/" climbs to "a/" and then to the empty text, so
// nothing is found.
QString NearestExistingFolder(const QString& folder)
{
    QString current = WithTrailingSlash(folder);
    while (!current.isEmpty()) {
        if (FolderExists(current))
            return current;
        const QString above = ParentFolder(current);
        if (above == current)
            break;
        current = above;
    }
    return {};
}

bool ProgramIsRunning(const QString& programPath)
{
    const QString program = QFileInfo(programPath).canonicalFilePath();
    if (program.isEmpty())
        return false;
    const QDir proc(QStringLiteral("/proc"));
    // Only the numeric entries of /proc are processes. A process whose exe link cannot be read
    // gives an empty target and is passed over.
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        if (!number)
            continue;
        // A replaced program file shows as "<path> (deleted)".
        QString running = QFile::symLinkTarget(QStringLiteral("/proc/") + entry + QStringLiteral("/exe"));
        if (running.endsWith(QStringLiteral(" (deleted)")))
            running.chop(10);
        if (!running.isEmpty() && running == program)
            return true;
    }
    return false;
}

bool LaunchProgram(const QString& program, const QString& workingFolder)
{
    if (program.isEmpty())
        return false;
    // The program is started without arguments in workingFolder and is not waited for.
    return QProcess::startDetached(program, {}, workingFolder);
}

FinishedProgram RunProgramToEnd(const QString& program, const QString& workingFolder,
                           const std::function<void()>& whileWaiting)
{
    FinishedProgram run;
    if (program.isEmpty())
        return run;
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted())
        return run;
    run.started = true;
    // The wait goes in 50 ms steps, and whileWaiting is called between them. The loop also ends
    // when the process is no longer running. Standard output is discarded, while standard error is
    // kept and returned trimmed.
    while (!process.waitForFinished(50)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (whileWaiting)
            whileWaiting();
    }
    run.ended = process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::Crashed;
    // exitCode is set only for a normal exit. A program that could not be started leaves started
    // false.
    if (run.ended)
        run.exitCode = process.exitCode();
    run.errorOutput = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

namespace {

QString EnvironmentFolder(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // Only an absolute value counts. An unset or relative variable gives the empty text, which
    // makes the callers fall back.
    return value.startsWith(QLatin1Char('/')) ? WithTrailingSlash(value) : QString();
}

// The value of `variable` in a user-dirs.dirs file: `XDG_DESKTOP_DIR="$HOME/Desktop"`.
QString UserDirsValue(const QString& file, const QString& variable)
{
    const auto bytes = ReadFileBytes(file);
    if (!bytes)
        return {};
    QString result;
    const QStringList lines = QString::fromUtf8(*bytes).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('#')) || !line.startsWith(variable + QLatin1Char('=')))
            continue;
        QString value = line.mid(variable.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        value.replace(QLatin1String("\\\""), QLatin1String("\""));
        // $HOME becomes the home folder without its trailing slash: "$HOME/Desktop" with home
        // "/home/u/" gives "/home/u/Desktop".
        if (value.startsWith(QLatin1String("$HOME"))) {
            QString home = HomeFolder();
            home.chop(1);
            value = home + value.mid(5);
        }
        if (value.startsWith(QLatin1Char('/')))
            result = value; // the last assignment wins, as when the shell sources the file
    }
    return result;
}

} // namespace

QString FolderWriteProblem(const QString& folder, const QString& fileName)
{
    // A randomly named probe file is created, written, synced and removed, so the check leaves
    // nothing behind. The first failing step's errno becomes the returned text, and the empty text
    // means that all steps worked.
    const QByteArray probe = QFile::encodeName(WithTrailingSlash(folder) + QStringLiteral(".vendrana-schreibprobe-"))
                             + QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return FileWriteFailureText(errno);
    const bool wrote = ::write(fd, "1", 1) == 1 && ::fsync(fd) == 0;
    // errno is saved before close and unlink can change it. A failure that left errno at zero is
    // reported as EIO.
    int failure = errno;
    ::close(fd);
    ::unlink(probe.constData());
    if (!wrote)
        return FileWriteFailureText(failure != 0 ? failure : EIO);
    if (fileName.isEmpty())
        return QString();
    // An existing fileName must also open for writing. It is never created, and O_NONBLOCK keeps a
    // FIFO there from making the open wait.
    fd = ::open(QFile::encodeName(WithTrailingSlash(folder) + fileName).constData(),
                O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return FileWriteFailureText(errno);
    ::close(fd);
    return QString();
}

QString HomeFolder()
{
    // HOME counts only when it is absolute; otherwise Qt's home path is used.
    const QString home = EnvironmentFolder("HOME");
    return home.isEmpty() ? WithTrailingSlash(QDir::homePath()) : home;
}

QString TempFolder()
{
    return WithTrailingSlash(QDir::tempPath());
}

QString CurrentFolder()
{
    return WithTrailingSlash(QDir::currentPath());
}

bool SetCurrentFolder(const QString& folder)
{
    return !folder.isEmpty() && QDir::setCurrent(folder);
}

QString ConfigHomeFolder()
{
    const QString folder = EnvironmentFolder("XDG_CONFIG_HOME");
    // The XDG variable is used when it is absolute; otherwise the default under the home folder
    // applies.
    return folder.isEmpty() ? HomeFolder() + QLatin1String(".config/") : folder;
}

QString DataHomeFolder()
{
    const QString folder = EnvironmentFolder("XDG_DATA_HOME");
    return folder.isEmpty() ? HomeFolder() + QLatin1String(".local/share/") : folder;
}

QString DesktopFolder()
{
    // The order is user-dirs.dirs, then the environment, then ~/Desktop. The result is empty when
    // the chosen folder does not exist.
    QString folder = UserDirsValue(ConfigHomeFolder() + QLatin1String("user-dirs.dirs"), QStringLiteral("XDG_DESKTOP_DIR"));
    if (folder.isEmpty())
        folder = EnvironmentFolder("XDG_DESKTOP_DIR");
    if (folder.isEmpty())
        folder = HomeFolder() + QLatin1String("Desktop");
    folder = WithTrailingSlash(folder);
    return FolderExists(folder) ? folder : QString();
}

QString DocumentsFolder()
{
    QString folder =
        UserDirsValue(ConfigHomeFolder() + QLatin1String("user-dirs.dirs"), QStringLiteral("XDG_DOCUMENTS_DIR"));
    if (folder.isEmpty())
        folder = EnvironmentFolder("XDG_DOCUMENTS_DIR");
    // Unlike the desktop, a configured folder that does not exist falls back to ~/Documents. If
    // that is missing too, the home folder is returned.
    if (folder.isEmpty() || !FolderExists(WithTrailingSlash(folder)))
        folder = HomeFolder() + QLatin1String("Documents");
    folder = WithTrailingSlash(folder);
    return FolderExists(folder) ? folder : HomeFolder();
}

QString ApplicationsFolder()
{
    return DataHomeFolder() + QLatin1String("applications/");
}

} // namespace platform::os
