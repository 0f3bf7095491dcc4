#include "platform/os/network.h"

#include "platform/os/files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

namespace platform::os {

namespace {

QString g_mountProgram = QStringLiteral("gio");

struct ProgramRun {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
    QString startError;
};

ProgramRun RunProgram(const QStringList& arguments, const QByteArray& input, int timeoutMs)
{
    ProgramRun run;
    QProcess process;
    process.setProgram(g_mountProgram);
    process.setArguments(arguments);
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(timeoutMs)) {
        run.startError = process.errorString();
        return run;
    }
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        run.startError = QStringLiteral("Zeitüberschreitung beim Verbinden");
        return run;
    }
    run.finished = process.exitStatus() == QProcess::NormalExit;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

QString LocalPathFromInfo(const QByteArray& output)
{
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("local path:")))
            return trimmed.mid(11).trimmed();
    }
    return {};
}

bool ValidDriveName(const QString& drive)
{
    return drive.size() == 2 && drive.at(0) >= QLatin1Char('C') && drive.at(0) <= QLatin1Char('Z')
           && drive.at(1) == QLatin1Char(':');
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
    if (parts.size() < 2)
        return {};
    static const QRegularExpression allowed(QStringLiteral("^[^\\x00-\\x1f/:*?\"<>|]+$"));
    for (const QString& part : parts) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String("..")
            || !allowed.match(part).hasMatch())
            return {};
    }
    return QLatin1String("smb://") + parts.join(QLatin1Char('/'));
}

void SetMountProgram(const QString& program)
{
    g_mountProgram = program.isEmpty() ? QStringLiteral("gio") : program;
}

QString MountProgram()
{
    return g_mountProgram;
}

QByteArray MountAnswers(const ShareLogin& login)
{
    // gio asks, as far as the share needs them, for "User", "Domain" and
    // "Password", one line each; an empty line takes its proposal (the
    // logged-on user, the default domain).
    QString user = login.user;
    QString domain;
    const qsizetype backslash = user.indexOf(QLatin1Char('\\'));
    if (backslash >= 0) {
        domain = user.left(backslash);
        user = user.mid(backslash + 1);
    }
    auto line = [](const QString& text) {
        QString clean = text;
        clean.remove(QLatin1Char('\n'));
        clean.remove(QLatin1Char('\r'));
        return clean.toUtf8() + '\n';
    };
    return line(user) + line(domain) + line(login.password);
}

ShareMountResult MountShare(const ShareLogin& login, int timeoutMs)
{
    ShareMountResult result;
    const QString address = ShareAddress(login.share);
    if (address.isEmpty()) {
        result.error = QStringLiteral("Ungültiger Netzwerkpfad: ") + login.share;
        return result;
    }
    const ProgramRun mount = RunProgram({QStringLiteral("mount"), address}, MountAnswers(login), timeoutMs);
    // A share that is mounted already answers the info query all the same.
    const ProgramRun info = RunProgram({QStringLiteral("info"), address}, {}, timeoutMs);
    const QString local = info.finished && info.exitCode == 0 ? LocalPathFromInfo(info.output) : QString();
    if (!local.isEmpty() && FolderExists(local)) {
        result.ok = true;
        result.localPath = WithTrailingSlash(local);
        return result;
    }
    if (!mount.startError.isEmpty())
        result.error = mount.startError;
    else if (!mount.errors.trimmed().isEmpty())
        result.error = QString::fromUtf8(mount.errors).trimmed();
    else if (mount.finished && mount.exitCode != 0)
        result.error = QStringLiteral("Exit-Code ") + QString::fromLatin1(QByteArray::number(mount.exitCode));
    else
        result.error = QStringLiteral("Der Ordner der Freigabe wurde nicht gefunden");
    return result;
}

QString DrivesFolder()
{
    return DataHomeFolder() + QLatin1String("Vendrana/Laufwerke/");
}

QStringList FreeDriveNames()
{
    QStringList names;
    const QString folder = DrivesFolder();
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
    if (old.isSymLink())
        QFile::remove(link);
    else if (old.exists())
        return false;
    QString target = folder;
    while (target.size() > 1 && target.endsWith(QLatin1Char('/')))
        target.chop(1);
    return QFile::link(target, link);
}

} // namespace platform::os
