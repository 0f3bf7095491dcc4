/*
 * Mounts SMB/CIFS shares for the programs and maps drive letters to folders. ShareAddress
 * normalises every form of share name to "//server/share". MountShare first looks in the mount
 * table (ReadMountTable, KernelMountOf) for an existing kernel mount. Otherwise it runs mount.cifs
 * with a temporary credentials file and reads the table again to decide whether the mount worked.
 * When mounting is impossible here, SystemMountInstructions gives an administrator German steps
 * instead. The globals hold overrides set through the Set* functions; empty or unset means the
 * default, and each is read again on every call.
 */
#include "platform/os/network.h"

#include "platform/os/files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace platform::os {

namespace {

QString g_mountProgram;
QString g_mountRoot;
QString g_mountTable;
std::optional<bool> g_mayMount;

// When the program did not start or was killed after the timeout, startError is set and finished
// stays false.
struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    QString startError;
};

// The timeout applies once to starting and again to finishing, so a call can wait about twice
// `timeoutMs`, plus up to 5 s after a kill.
ProgramRun RunProgram(const QString& program, const QStringList& arguments, int timeoutMs)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // Nothing is ever typed into the mount program: it must not wait for a password.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(timeoutMs)) {
        run.startError = process.errorString();
        return run;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        run.startError = QStringLiteral("Zeitüberschreitung beim Verbinden");
        return run;
    }
    // finished is true only for a normal exit; a crash still reports whatever exit code QProcess
    // gives.
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

// Exactly two characters, an uppercase letter C to Z and a colon: "E:" passes, "e:" and "A:" do
// not.
bool ValidDriveName(const QString& drive)
{
    return drive.size() == 2 && drive.at(0) >= QLatin1Char('C') && drive.at(0) <= QLatin1Char('Z')
           && drive.at(1) == QLatin1Char(':');
}

// "Server" and "Freigabe" of a valid address.
QStringList AddressParts(const QString& address)
{
    // Expects an address from ShareAddress: "//srv/Daten" drops its "//" and gives ["srv",
    // "Daten"].
    return address.mid(2).split(QLatin1Char('/'));
}

// The mount table escapes blanks, tabs, line ends and "\" as three octal digits.
QString UnescapeMountField(const QByteArray& field)
{
    QByteArray out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // Example: "My\040Share" gives "My Share", since octal 040 is 32, a blank. A backslash
        // without three octal digits after it is copied as it is. The bytes are decoded as UTF-8
        // only at the end, so escaped bytes of one character join up again.
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            const QByteArray digits = field.mid(i + 1, 3);
            bool ok = digits.size() == 3;
            const int value = ok ? digits.toInt(&ok, 8) : 0;
            if (ok) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(field.at(i));
    }
    return QString::fromUtf8(out);
}

// Only kernel CIFS mounts count; a share reached another way is not found in the table as one.
bool IsKernelShareType(const QString& type)
{
    return type == QLatin1String("cifs") || type == QLatin1String("smb3") || type == QLatin1String("smbfs");
}

// The user the share is mounted for: the one who started the program, also
// when it runs through sudo.
struct Owner {
    uid_t uid = ::getuid();
    gid_t gid = ::getgid();
};
Owner LocalOwner()
{
    Owner owner;
    bool ok = false;
    // Each variable replaces its id only when it parses as an unsigned number; a missing or
    // non-numeric one keeps the real id.
    if (const uint sudoUid = qEnvironmentVariable("SUDO_UID").toUInt(&ok); ok)
        owner.uid = static_cast<uid_t>(sudoUid);
    if (const uint sudoGid = qEnvironmentVariable("SUDO_GID").toUInt(&ok); ok)
        owner.gid = static_cast<gid_t>(sudoGid);
    return owner;
}

// The local user and group names for an fstab line ("uid=anna,gid=anna").
QString LocalOwnerOptions()
{
    const Owner owner = LocalOwner();
    const passwd* user = ::getpwuid(owner.uid);
    const group* grp = ::getgrgid(owner.gid);
    // A uid or gid without an account entry falls back to its number.
    const QString userName = user ? QString::fromLocal8Bit(user->pw_name) : QString::number(owner.uid);
    const QString groupName = grp ? QString::fromLocal8Bit(grp->gr_name) : QString::number(owner.gid);
    return QStringLiteral("uid=") + userName + QStringLiteral(",gid=") + groupName;
}

// The mount command itself gets numbers, e.g. "uid=1000,gid=1000"; the names form is for the fstab
// line an administrator reads.
QString NumericOwnerOptions()
{
    const Owner owner = LocalOwner();
    return QStringLiteral("uid=%1,gid=%2").arg(owner.uid).arg(owner.gid);
}

QString WithoutTrailingSlash(QString folder)
{
    // A lone "/" is kept so the root stays a path: "/mnt/x//" becomes "/mnt/x".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// A field of /etc/fstab: blanks and tabs written as octal escapes.
QString FstabField(QString text)
{
    // The backslash is replaced first; otherwise the backslashes just added for blanks would be
    // escaped again. Example: "/mnt/a b" becomes "/mnt/a\040b".
    text.replace(QLatin1Char('\\'), QLatin1String("\\134"));
    text.replace(QLatin1Char(' '), QLatin1String("\\040"));
    text.replace(QLatin1Char('\t'), QLatin1String("\\011"));
    return text;
}

// Quotes only words with a blank or an apostrophe; each apostrophe closes the quote, adds an
// escaped one and reopens it: "it's" gives 'it'\''s'.
QString ShellWord(const QString& text)
{
    if (!text.contains(QLatin1Char(' ')) && !text.contains(QLatin1Char('\'')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace

QString ShareAddress(const QString& share)
{
    QString path = share.trimmed();
    if (path.startsWith(QLatin1String("smb://"), Qt::CaseInsensitive))
        path = path.mid(6);
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QStringList parts = path.split(QLatin1Char('/'));
    // Server and share; a folder inside the share is not mounted on its own.
    if (parts.size() != 2)
        return {};
    // No control characters, blanks at the ends, commas (they would end a
    // mount option) or characters that Windows forbids in share names.
    static const QRegularExpression allowed(QStringLiteral("^[^\\x00-\\x1f/:*?\"<>|,=]+$"));
    for (const QString& part : parts) {
        // The trimmed check refuses blanks at the ends of a part, while blanks inside remain
        // allowed.
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..") || part.trimmed() != part
            || !allowed.match(part).hasMatch())
            return {};
    }
    return QLatin1String("//") + parts.join(QLatin1Char('/'));
}

void SetMountProgram(const QString& program)
{
    g_mountProgram = program;
}

QString MountProgram()
{
    if (!g_mountProgram.isEmpty())
        return g_mountProgram;
    const QString name = QStringLiteral("mount.cifs");
    // The search falls back to /usr/sbin and /sbin, which the PATH may not list.
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    return found;
}

void SetMountRightsForTests(std::optional<bool> mayMount)
{
    g_mayMount = mayMount;
}

bool MayMountShares()
{
    // Without a test override, only a process running with effective uid 0 may mount.
    return g_mayMount ? *g_mayMount : ::geteuid() == 0;
}

void SetShareMountRoot(const QString& folder)
{
    // An empty folder resets the root to the default.
    g_mountRoot = folder.isEmpty() ? QString() : WithTrailingSlash(folder);
}

QString ShareMountRoot()
{
    return g_mountRoot.isEmpty() ? QStringLiteral("/mnt/vendrana/") : g_mountRoot;
}

QString ShareMountPoint(const QString& share)
{
    const QString address = ShareAddress(share);
    if (address.isEmpty())
        return {};
    // Example: "//srv/Daten" gives "/mnt/vendrana/srv/Daten/", keeping the case of the address.
    return ShareMountRoot() + address.mid(2) + QLatin1Char('/');
}

void SetMountTableFile(const QString& path)
{
    g_mountTable = path;
}

QList<MountEntry> ReadMountTable()
{
    QList<MountEntry> entries;
    // /proc reports a size of 0; a host with many mounts has a long table.
    constexpr qint64 kMountTableLimit = 16 * 1024 * 1024;
    // A missing table, or one beyond the limit, gives an empty list, so every share then looks
    // unmounted.
    const auto bytes = ReadFileBytes(g_mountTable.isEmpty() ? QStringLiteral("/proc/self/mounts") : g_mountTable,
                                     kMountTableLimit);
    if (!bytes)
        return entries;
    for (const QByteArray& line : bytes->split('\n')) {
        // Fields are split on runs of white space. Lines with fewer than three fields, such as the
        // trailing empty one, are skipped. Only source, mount point and type are kept, and the
        // mount point loses its trailing slash.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 3)
            continue;
        entries.append({UnescapeMountField(fields.at(0)), WithoutTrailingSlash(UnescapeMountField(fields.at(1))),
                        QString::fromUtf8(fields.at(2))});
    }
    return entries;
}

QString KernelMountOf(const QString& share)
{
    const QString address = ShareAddress(share);
    if (address.isEmpty())
        return {};
    QString found;
    for (const MountEntry& entry : ReadMountTable()) {
        // The last mount of the share is the one in effect.
        if (IsKernelShareType(entry.type) && ShareAddress(entry.source).compare(address, Qt::CaseInsensitive) == 0)
            found = WithTrailingSlash(entry.mountPoint);
    }
    return found;
}

QByteArray CredentialsFileText(const ShareLogin& login)
{
    auto clean = [](QString text) {
        text.remove(QLatin1Char('\n'));
        text.remove(QLatin1Char('\r'));
        return text.toUtf8();
    };
    QString user = login.user;
    QString domain;
    // "DOM\anna" gives domain DOM and user anna. Removing CR and LF keeps a value from adding a
    // line to the file.
    if (const qsizetype backslash = user.indexOf(QLatin1Char('\\')); backslash >= 0) {
        domain = user.left(backslash);
        user = user.mid(backslash + 1);
    }
    if (user.isEmpty()) {
        // The logged-on user, as Windows would take it.
        const passwd* own = ::getpwuid(::getuid());
        // The real uid's account name is used, else the USER variable.
        user = own ? QString::fromLocal8Bit(own->pw_name) : qEnvironmentVariable("USER");
    }
    QByteArray text = "username=" + clean(user) + '\n' + "password=" + clean(login.password) + '\n';
    if (!domain.isEmpty())
        text += "domain=" + clean(domain) + '\n';
    return text;
}

// Tries, in order: check the address, reuse a mount in effect, check that mounting is possible,
// create the mount point, mount, and read the table again. Success is judged from the table, not
// from the program's exit code.
ShareMountResult MountShare(const ShareLogin& login, int timeoutMs)
{
    ShareMountResult result;
    const QString address = ShareAddress(login.share);
    if (address.isEmpty()) {
        result.error = login.share.trimmed().isEmpty()
                           ? QStringLiteral("Kein Netzwerkpfad angegeben (Beispiel: \\\\Server\\Freigabe)")
                           : QStringLiteral("Ungültiger Netzwerkpfad: ") + login.share
                                 + QStringLiteral(" (Beispiel: \\\\Server\\Freigabe)");
        return result;
    }
    // A table entry counts only while its folder exists.
    if (const QString mounted = KernelMountOf(address); !mounted.isEmpty() && FolderExists(mounted)) {
        result.ok = true;
        result.localPath = mounted;
        return result;
    }
    const QString program = MountProgram();
    if (program.isEmpty() || !MayMountShares()) {
        // needsSystemMount tells the caller that only an administrator can mount the share.
        result.needsSystemMount = true;
        result.error = program.isEmpty()
                           ? QStringLiteral("mount.cifs (Paket cifs-utils) ist nicht installiert")
                           : QStringLiteral("Zum Einhängen der Freigabe sind Administratorrechte nötig");
        return result;
    }
    const QString mountPoint = ShareMountPoint(address);
    if (!CreateFolderPath(mountPoint)) {
        result.error = QStringLiteral("Der Ordner ") + mountPoint + QStringLiteral(" konnte nicht angelegt werden");
        return result;
    }
    ProgramRun run;
    {
        // A private folder (mode 0700) holds the credentials file (mode 0600)
        // for the one call; both are gone when the block ends.
        QTemporaryDir privateFolder(TempFolder() + QStringLiteral("vendrana-cifs-XXXXXX"));
        const QString credentials = privateFolder.path() + QStringLiteral("/credentials");
        // The credentials path goes into the comma-separated option list, where a comma would
        // split it.
        if (!privateFolder.isValid() || credentials.contains(QLatin1Char(','))
            || !WriteFileBytes(credentials, CredentialsFileText(login), 0600)) {
            result.error = QStringLiteral("Die Zugangsdaten konnten nicht übergeben werden");
            return result;
        }
        // Example:
        // "credentials=/tmp/vendrana-cifs-Ab12/credentials,uid=1000,gid=1000,file_mode=0664,dir_mode=0775".
        const QString options = QStringLiteral("credentials=") + credentials + QLatin1Char(',') + NumericOwnerOptions()
                                + QStringLiteral(",file_mode=0664,dir_mode=0775");
        run = RunProgram(program, {address, WithoutTrailingSlash(mountPoint), QStringLiteral("-o"), options}, timeoutMs);
        // The file is removed right after the run; QTemporaryDir removes the folder when the block
        // ends.
        QFile::remove(credentials);
    }
    if (const QString mounted = KernelMountOf(address); !mounted.isEmpty() && FolderExists(mounted)) {
        result.ok = true;
        result.localPath = mounted;
        return result;
    }
    // The most specific message wins: a start or timeout error, then the error output, then a
    // nonzero exit code, then a general message.
    if (!run.startError.isEmpty())
        result.error = run.startError;
    else if (!run.errors.trimmed().isEmpty())
        result.error = QString::fromUtf8(run.errors).trimmed();
    else if (run.finished && run.exitCode != 0)
        result.error = QStringLiteral("Exit-Code ") + QString::number(run.exitCode);
    else
        result.error = QStringLiteral("Die Freigabe wurde nicht eingehängt");
    return result;
}

QStringList SystemMountInstructions(const QString& share, const QString& user)
{
    const QString address = ShareAddress(share);
    if (address.isEmpty())
        return {};
    const QStringList parts = AddressParts(address);
    const QString mountPoint = WithoutTrailingSlash(ShareMountPoint(address));
    // Blanks become underscores: "//srv/Meine Daten" gives "/etc/vendrana/srv-Meine_Daten.cred".
    QString credentials = QStringLiteral("/etc/vendrana/") + parts.at(0) + QLatin1Char('-') + parts.at(1)
                          + QStringLiteral(".cred");
    credentials.replace(QLatin1Char(' '), QLatin1Char('_'));
    QString name = user;
    QString domain;
    if (const qsizetype backslash = name.indexOf(QLatin1Char('\\')); backslash >= 0) {
        domain = name.left(backslash);
        name = name.mid(backslash + 1);
    }
    // Placeholders stand for values the program does not know, and the password is never put into
    // the text.
    if (name.isEmpty())
        name = QStringLiteral("<Benutzer>");
    QString entries = QStringLiteral("username=") + name + QStringLiteral(", password=<Kennwort>");
    if (!domain.isEmpty())
        entries += QStringLiteral(", domain=") + domain;
    // The fstab line adds _netdev and nofail to the options MountShare uses, and names the owner
    // by account name.
    return {
        QStringLiteral("Bitte lassen Sie die Freigabe ") + address
            + QStringLiteral(" vom System einhängen (als Administrator):"),
        QStringLiteral("1. sudo apt-get install cifs-utils"),
        QStringLiteral("2. sudo mkdir -p ") + ShellWord(mountPoint) + QStringLiteral(" /etc/vendrana"),
        QStringLiteral("3. Datei ") + credentials + QStringLiteral(" mit den Zeilen ") + entries
            + QStringLiteral(" anlegen, dann: sudo chmod 600 ") + credentials,
        QStringLiteral("4. Zeile in /etc/fstab:"),
        FstabField(address) + QLatin1Char(' ') + FstabField(mountPoint) + QStringLiteral(" cifs credentials=")
            + FstabField(credentials) + QLatin1Char(',') + LocalOwnerOptions()
            + QStringLiteral(",file_mode=0664,dir_mode=0775,_netdev,nofail 0 0"),
        QStringLiteral("5. sudo mount ") + ShellWord(mountPoint),
    };
}

QString DrivesFolder()
{
    return DataHomeFolder() + QLatin1String("Vendrana/Laufwerke/");
}

QStringList FreeDriveNames()
{
    QStringList names;
    const QString folder = DrivesFolder();
    // A letter is free only when nothing with its name exists. isSymLink also catches a dangling
    // link, which exists() reports as missing because it follows links.
    for (char letter = 'C'; letter <= 'Z'; ++letter) {
        const QString name = QString(QLatin1Char(letter)) + QLatin1Char(':');
        const QFileInfo link(folder + name);
        if (!link.exists() && !link.isSymLink())
            names.append(name);
    }
    return names;
}

QString DriveFolder(const QString& drive)
{
    return DrivesFolder() + drive + QLatin1Char('/');
}

bool LinkDrive(const QString& drive, const QString& folder)
{
    if (!ValidDriveName(drive) || folder.isEmpty() || !CreateFolderPath(DrivesFolder()))
        return false;
    const QString link = DrivesFolder() + drive;
    const QFileInfo old(link);
    // A link left from an earlier mapping is replaced, while a real file or folder with that name
    // makes the call fail.
    if (old.isSymLink())
        QFile::remove(link);
    else if (old.exists())
        return false;
    QString target = folder;
    while (target.size() > 1 && target.endsWith(QLatin1Char('/')))
        target.chop(1);
    // The link is named like "E:" with no trailing slash, and its target loses its trailing
    // slashes.
    return QFile::link(target, link);
}

QString MachineName()
{
    return QSysInfo::machineHostName().trimmed();
}

} // namespace platform::os
