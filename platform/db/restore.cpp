// Checking a database file from outside and restoring an open database from it.
#include "platform/db/database.h"
#include "platform/db/db_internal.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

namespace platform::db {

namespace {

// A read-only connection of its own to a file chosen from outside; closed
// when it goes out of scope.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& file)
    {
        const QByteArray name = QFile::encodeName(file);
        rc_ = sqlite3_open_v2(name.constData(), &handle_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (handle_)
            sqlite3_busy_timeout(handle_, kDefaultBusyTimeoutMs);
    }
    ~ReadOnlyFile() { sqlite3_close_v2(handle_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool ok() const { return rc_ == SQLITE_OK && handle_; }
    sqlite3* handle() const { return handle_; }
    QString error() const { return SqliteText(handle_ ? sqlite3_errmsg(handle_) : sqlite3_errstr(rc_)); }

    // Runs `sql` and collects column 0 of every row; false on failure.
    bool Column(const char* sql, QStringList& out, QString& error) const
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(handle_, sql, -1, &statement, nullptr) != SQLITE_OK) {
            error = SqliteText(sqlite3_errmsg(handle_));
            sqlite3_finalize(statement);
            return false;
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            out << (text ? FromDatabaseText(text, sqlite3_column_bytes(statement, 0)) : QString());
        }
        if (rc != SQLITE_DONE)
            error = SqliteText(sqlite3_errmsg(handle_));
        sqlite3_finalize(statement);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* handle_ = nullptr;
    int rc_ = SQLITE_OK;
};

} // namespace

DatabaseFileCheck CheckDatabaseFile(const QString& file, const QStringList& requiredTables)
{
    DatabaseFileCheck check;
    const QFileInfo info(file);
    if (!info.exists()) {
        check.fault = DatabaseFileFault::FileError;
        check.error = QStringLiteral("Datei nicht gefunden: ") + file;
        return check;
    }
    if (!info.isFile()) {
        check.fault = DatabaseFileFault::FileError;
        check.error = QStringLiteral("Keine Datei: ") + file;
        return check;
    }
    {
        // SQLite would report an unreadable file as "unable to open database
        // file"; the file system's own reason says more.
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly)) {
            check.fault = DatabaseFileFault::FileError;
            check.error = QStringLiteral("Datei kann nicht gelesen werden: ") + file + QStringLiteral(" (")
                          + probe.errorString() + QLatin1Char(')');
            return check;
        }
    }
    const ReadOnlyFile source(file);
    if (!source.ok()) {
        check.fault = DatabaseFileFault::FileError;
        check.error = QStringLiteral("Datei kann nicht geöffnet werden: ") + file + QStringLiteral(" (") + source.error()
                      + QLatin1Char(')');
        return check;
    }
    QStringList tables;
    QString error;
    if (!source.Column("SELECT name FROM sqlite_master WHERE type = 'table'", tables, error)) {
        check.fault = DatabaseFileFault::NotADatabase;
        check.error = QStringLiteral("Die Datei ist keine lesbare Datenbank: ") + error;
        return check;
    }
    QStringList integrity;
    if (!source.Column("PRAGMA integrity_check", integrity, error)) {
        check.fault = DatabaseFileFault::Damaged;
        check.error = QStringLiteral("Die Datenbank ist beschädigt: ") + error;
        return check;
    }
    if (integrity != QStringList{QStringLiteral("ok")}) {
        check.fault = DatabaseFileFault::Damaged;
        check.error = QStringLiteral("Die Datenbank ist beschädigt: ") + integrity.mid(0, 5).join(QLatin1Char('\n'));
        return check;
    }
    QStringList missing;
    for (const QString& table : requiredTables) {
        bool found = false;
        for (const QString& present : tables)
            found = found || present.compare(table, Qt::CaseInsensitive) == 0;
        if (!found)
            missing << table;
    }
    if (!missing.isEmpty()) {
        check.fault = DatabaseFileFault::MissingTables;
        check.error = QStringLiteral("Es fehlen die Tabellen: ") + missing.join(QStringLiteral(", "));
        return check;
    }
    for (const QString& table : tables) {
        FileTable entry{table, {}};
        QString quoted = table;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        const QByteArray sql = ToDatabaseText(QStringLiteral("SELECT name FROM pragma_table_info(\"%1\")").arg(quoted));
        if (!source.Column(sql.constData(), entry.columns, error)) {
            check.fault = DatabaseFileFault::NotADatabase;
            check.error = QStringLiteral("Die Datei ist keine lesbare Datenbank: ") + error;
            return check;
        }
        check.tables.push_back(std::move(entry));
    }
    return check;
}

bool RestoreDatabaseFrom(int db, const QString& sourceFile)
{
    sqlite3* target = ConnectionHandle(db);
    if (!target) {
        SetConnectionError(db, QStringLiteral("Die Datenbank ist nicht geöffnet"));
        return false;
    }
    if (!sqlite3_get_autocommit(target)) {
        SetConnectionError(db, QStringLiteral("Auf der Datenbank läuft noch ein Schreibvorgang"));
        return false;
    }
    const ReadOnlyFile source(sourceFile);
    if (!source.ok()) {
        SetConnectionError(db, QStringLiteral("Datei kann nicht geöffnet werden: ") + sourceFile + QStringLiteral(" (")
                                   + source.error() + QLatin1Char(')'));
        return false;
    }
    // All pages in one write transaction on the target: other connections,
    // also of other workstations, wait for the exclusive lock and then see
    // either the old or the whole new file, never a mixture.
    const QString error = CopyAllPages(target, source.handle());
    SetConnectionError(db, error);
    return error.isEmpty();
}

} // namespace platform::db
