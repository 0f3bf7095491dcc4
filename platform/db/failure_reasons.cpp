#include "platform/db/failure_reasons.h"

#include "platform/db/db_internal.h"
#include "platform/os/text_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace platform::db {

namespace {

// The errno with which writing `path` is refused now; 0 when it can be
// written (the system's own check, so a read-only mount is found also where
// the administrator's rights pass every mode).
int WriteRefusal(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0 ? 0 : errno;
}

QString FileRefusalText(int failure)
{
    if (failure == EACCES || failure == EPERM)
        return QStringLiteral("Die Datei ist schreibgeschützt, oder es fehlt die Berechtigung, sie zu schreiben.");
    return os::FileWriteFailureText(failure);
}

// Why the file or its folder cannot be written now; empty when both can.
QString WriteRefusalNow(const QString& file)
{
    const QFileInfo info(file);
    if (!info.exists())
        return QStringLiteral("Die Datenbankdatei %1 ist nicht mehr vorhanden (verschoben, gelöscht, oder das "
                              "Netzlaufwerk ist nicht erreichbar).")
            .arg(QDir::toNativeSeparators(file));
    if (const int failure = WriteRefusal(file))
        return QStringLiteral("Die Datenbankdatei %1 kann nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(file), FileRefusalText(failure));
    const QString folder = info.absolutePath();
    if (const int failure = WriteRefusal(folder))
        return QStringLiteral("Im Ordner %1 der Datenbank kann nicht geschrieben werden: %2")
            .arg(QDir::toNativeSeparators(folder), os::FileWriteFailureText(failure));
    return QString();
}

} // namespace

QString DatabaseBusyReason()
{
    return QStringLiteral(
        "Die Datenbank wird gerade von einem anderen Arbeitsplatz verwendet. Bitte später erneut versuchen.");
}

QString ReadOnlyReason(const QString& file)
{
    if (file.isEmpty())
        return QStringLiteral("Die Datenbank kann nicht geschrieben werden.");
    const QString now = WriteRefusalNow(file);
    if (!now.isEmpty())
        return now;
    return QStringLiteral("Die Datenbankdatei %1 war beim Öffnen schreibgeschützt und ist nur zum Lesen geöffnet. "
                          "Bitte starten Sie das Programm neu.")
        .arg(QDir::toNativeSeparators(file));
}

QString PlainFailureReasonOfCode(int code, const QString& file)
{
    switch (code & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseBusyReason();
    case SQLITE_READONLY:
        return ReadOnlyReason(file);
    case SQLITE_CANTOPEN:
        // Opening the journal beside the file failed: only a file or folder
        // that cannot be written is the user's to mend.
        return file.isEmpty() ? QString() : WriteRefusalNow(file);
    default:
        return QString();
    }
}

QString PlainFailureReason(const QString& sqliteText, const QString& file)
{
    for (const int code : {SQLITE_BUSY, SQLITE_LOCKED, SQLITE_READONLY, SQLITE_CANTOPEN})
        if (sqliteText == QLatin1String(sqlite3_errstr(code)))
            return PlainFailureReasonOfCode(code, file);
    return QString();
}

} // namespace platform::db
