// Online backup of an open database into a file of its own.
#include "platform/db/database.h"
#include "platform/db/db_internal.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <sqlite3.h>

namespace platform::db {

QString CopyAllPages(sqlite3* target, sqlite3* source)
{
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return SqliteText(sqlite3_errmsg(target));
    // Each round retries on a lock held elsewhere; the busy time-out of the
    // connections does the waiting, this bounds the number of rounds.
    constexpr int kBusyRounds = 50;
    int rc = SQLITE_OK;
    int rounds = 0;
    do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(100);
    } while ((rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && ++rounds < kBusyRounds);
    const int finished = sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        return SqliteText(sqlite3_errstr(rc));
    if (finished != SQLITE_OK)
        return SqliteText(sqlite3_errmsg(target));
    return QString();
}

namespace {

// Copies all pages of `source` into the fresh file `tempFile`. Returns an
// error text, empty on success.
QString CopyInto(sqlite3* source, const QString& tempFile)
{
    sqlite3* target = nullptr;
    QString createError;
    if (!CreateDatabaseFileForOwnerAndGroup(tempFile, &createError))
        return createError;
    const QByteArray name = QFile::encodeName(tempFile);
    int rc = sqlite3_open_v2(name.constData(), &target,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString error = QStringLiteral("Die Sicherungsdatei kann nicht angelegt werden: ") + tempFile
                              + QStringLiteral(" (") + SqliteText(target ? sqlite3_errmsg(target) : sqlite3_errstr(rc))
                              + QLatin1Char(')');
        sqlite3_close_v2(target);
        return error;
    }
    sqlite3_busy_timeout(target, kDefaultBusyTimeoutMs);
    QString error = CopyAllPages(target, source);
    // All statements of `target` are finished here, so the close frees it.
    if (sqlite3_close_v2(target) != SQLITE_OK && error.isEmpty())
        error = QStringLiteral("Die Sicherungsdatei kann nicht geschlossen werden: ") + tempFile;
    return error;
}

} // namespace

bool BackupDatabaseTo(int db, const QString& targetFile, const QString& keepPreviousAs)
{
    sqlite3* source = ConnectionHandle(db);
    if (!source) {
        SetConnectionError(db, QStringLiteral("Die Datenbank ist nicht geöffnet"));
        return false;
    }
    const QFileInfo target(targetFile);
    const QString tempFile = target.absolutePath() + QStringLiteral("/.") + target.fileName() + QLatin1Char('.')
                             + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".part");
    // A failure names the backup file the user knows, not the temporary one.
    QString error = CopyInto(source, tempFile).replace(tempFile, target.absoluteFilePath());
    if (error.isEmpty()) {
        // Only a whole, sound copy takes the place of the previous backup.
        const DatabaseFileCheck check = CheckDatabaseFile(tempFile, {});
        if (!check.ok())
            error = QStringLiteral("Die Sicherungskopie ist nicht vollständig: ") + check.error;
    }
    const QByteArray to = QFile::encodeName(target.absoluteFilePath());
    bool keptPrevious = false;
    if (error.isEmpty() && !keepPreviousAs.isEmpty() && target.exists()) {
        keptPrevious = std::rename(to.constData(), QFile::encodeName(keepPreviousAs).constData()) == 0;
        // Gone meanwhile: another workstation's backup into the same folder
        // has just kept it.
        if (!keptPrevious && errno != ENOENT)
            error = QStringLiteral("Die bisherige Sicherung %1 kann nicht in %2 umbenannt werden").arg(targetFile, keepPreviousAs);
    }
    if (error.isEmpty()) {
        // rename() replaces an existing file in one step.
        const QByteArray from = QFile::encodeName(tempFile);
        if (std::rename(from.constData(), to.constData()) != 0) {
            error = QStringLiteral("%1 kann nicht in %2 umbenannt werden").arg(tempFile, targetFile);
            if (keptPrevious) // the previous backup goes back to its name
                (void)std::rename(QFile::encodeName(keepPreviousAs).constData(), to.constData());
        }
    }
    if (!error.isEmpty()) {
        QFile::remove(tempFile);
        QFile::remove(tempFile + QStringLiteral("-journal"));
        SetConnectionError(db, error);
        return false;
    }
    SetConnectionError(db, QString());
    return true;
}

} // namespace platform::db
