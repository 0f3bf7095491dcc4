// Checking a database file from outside and restoring an open database from it.
#include "platform/db/database.h"
#include "platform/db/db_internal.h"
#include "platform/db/database_files.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QRandomGenerator>
#include <QStringList>
#include <QUrl>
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
    // The primary code of the last failure on the connection.
    int failure() const { return handle_ ? sqlite3_errcode(handle_) & 0xFF : rc_ & 0xFF; }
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

QString DamagedFileReason()
{
    return QStringLiteral("Die Datenbank ist beschädigt: Teile der Datei sind überschrieben oder fehlen.");
}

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
        // A journal beside it holds a change that was never finished: read
        // only, the file cannot be put back to its last whole state.
        if (const QFileInfo journal(file + QStringLiteral("-journal")); journal.exists() && journal.size() > 0) {
            check.fault = DatabaseFileFault::FileError;
            check.error = QStringLiteral("Neben der Datei liegt das Journal einer nicht abgeschlossenen Änderung (")
                          + journal.fileName()
                          + QStringLiteral("): die Datei wurde beim Schreiben unterbrochen oder mitten in einer "
                                           "Änderung kopiert und ist so nicht vollständig. Bitte wählen Sie eine "
                                           "andere Sicherung.");
            return check;
        }
        check.fault = DatabaseFileFault::NotADatabase;
        // SQLite's own words are English: damage is told in German.
        check.error = source.failure() == SQLITE_CORRUPT  ? DamagedFileReason()
                      : source.failure() == SQLITE_NOTADB ? QStringLiteral("Die Datei ist keine Datenbank.")
                                                          : QStringLiteral("Die Datei ist keine lesbare Datenbank: ") + error;
        return check;
    }
    QStringList integrity;
    // SQLite's account of the damage is English: the user is told in German.
    if (!source.Column("PRAGMA integrity_check", integrity, error) || integrity != QStringList{QStringLiteral("ok")}) {
        check.fault = DatabaseFileFault::Damaged;
        check.error = DamagedFileReason();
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

QString DatabaseFileDamage(const QString& file)
{
    {
        QFile probe(file);
        if (!probe.open(QIODevice::ReadOnly))
            return QString();
        static const QByteArray kHeader("SQLite format 3\0", 16);
        if (probe.read(kHeader.size()) != kHeader)
            return QString();
    }
    const DatabaseFileCheck check = CheckDatabaseFile(file, {});
    if (check.fault == DatabaseFileFault::Damaged || check.fault == DatabaseFileFault::NotADatabase)
        return check.error;
    return QString();
}

FileRows ReadDatabaseFileRows(const QString& file, const QString& sql)
{
    FileRows read;
    const ReadOnlyFile source(file);
    if (!source.ok()) {
        read.error = source.error();
        return read;
    }
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = ToDatabaseText(sql);
    if (sqlite3_prepare_v2(source.handle(), text.constData(), -1, &statement, nullptr) != SQLITE_OK) {
        read.error = source.error();
        sqlite3_finalize(statement);
        return read;
    }
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        QStringList row;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
            row << (value ? FromDatabaseText(value, sqlite3_column_bytes(statement, i)) : QString());
        }
        read.rows.push_back(row);
    }
    if (rc != SQLITE_DONE)
        read.error = source.error();
    sqlite3_finalize(statement);
    read.ok = rc == SQLITE_DONE;
    return read;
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

namespace {

QString Quoted(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString QuotedList(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted << Quoted(name);
    return quoted.join(QLatin1Char(','));
}

// A connection of its own to a file the restore builds; closed at scope end.
class OwnFile {
public:
    explicit OwnFile(const QString& file)
    {
        const QByteArray name = QFile::encodeName(file);
        rc_ = sqlite3_open_v2(name.constData(), &handle_,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        if (handle_)
            sqlite3_busy_timeout(handle_, kDefaultBusyTimeoutMs);
    }
    ~OwnFile() { sqlite3_close_v2(handle_); }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && handle_; }
    sqlite3* handle() const { return handle_; }

private:
    sqlite3* handle_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs one statement; returns SQLite's reason, empty on success. Names of
// tables and columns go through the database's text boundary like every
// statement; a file name (ATTACH) is the file system's, in UTF-8.
QString Run(sqlite3* handle, const QString& sql, bool fileName = false)
{
    const QByteArray text = fileName ? sql.toUtf8() : ToDatabaseText(sql);
    char* message = nullptr;
    if (sqlite3_exec(handle, text.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return QString();
    QString error = SqliteText(message ? message : sqlite3_errmsg(handle));
    sqlite3_free(message);
    return error.isEmpty() ? QStringLiteral("unknown error") : error;
}

QString RunAll(sqlite3* handle, const QStringList& statements)
{
    for (const QString& sql : statements)
        if (QString error = Run(handle, sql); !error.isEmpty())
            return error;
    return QString();
}

// A new, empty database file at `file` holding `schema`.
QString CreateSchemaFile(const QString& file, const QStringList& schema)
{
    QString error;
    QFile::remove(file);
    if (!CreateDatabaseFileForOwnerAndGroup(file, &error))
        return error;
    const OwnFile created(file);
    if (!created.ok())
        return QStringLiteral("Die Datei kann nicht angelegt werden: ") + file;
    // One transaction: hundreds of statements, one write to the disk.
    return RunAll(created.handle(), QStringList{QStringLiteral("BEGIN")} + schema + QStringList{QStringLiteral("COMMIT")});
}

// `from`'s rows of every table inserted into `to`'s (schema names as SQL).
QStringList CopyRows(const QString& from, const QString& to, const std::vector<RestoredTable>& tables)
{
    QStringList statements;
    for (const RestoredTable& table : tables)
        statements << QStringLiteral("INSERT INTO %1.%2 (%3) SELECT %3 FROM %4.%2")
                          .arg(to, Quoted(table.name), QuotedList(table.columns), from);
    return statements;
}

// The file as a read-only URI, so that attaching it never writes to it.
QString ReadOnlyUri(const QString& file)
{
    return QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toEncoded())
           + QStringLiteral("?mode=ro");
}

QString SqlText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A key the program's unique index guards stands twice in the chosen file:
// said in German with the table, the column and the doubled values, in place
// of SQLite's "UNIQUE constraint failed: Table.Column".
QString DuplicateKeyText(sqlite3* handle, const QString& error)
{
    static const QString kUnique = QStringLiteral("UNIQUE constraint failed: ");
    if (!error.startsWith(kUnique))
        return error;
    const QStringList names = error.mid(kUnique.size()).split(QLatin1Char('.'));
    if (names.size() != 2)
        return error;
    const QString& table = names[0];
    const QString& column = names[1];
    QStringList doubled;
    sqlite3_stmt* statement = nullptr;
    const QByteArray sql = ToDatabaseText(QStringLiteral("SELECT %1 FROM vendrana_source.%2 GROUP BY %1 HAVING count(*) > 1 LIMIT 5")
                                              .arg(Quoted(column), Quoted(table)));
    if (sqlite3_prepare_v2(handle, sql.constData(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            doubled << (text ? FromDatabaseText(text, sqlite3_column_bytes(statement, 0)) : QString());
        }
    }
    sqlite3_finalize(statement);
    QString text = QStringLiteral("Die Datei enthält in der Tabelle %1 denselben Schlüssel (%2) mehrfach").arg(table, column);
    if (!doubled.isEmpty())
        text += QStringLiteral(": ") + doubled.join(QStringLiteral(", "));
    return text + QStringLiteral(". Eine solche Datei kann nicht rückgesichert werden.");
}

// Builds `rebuilt` from `schema` and the rows of `tables` in `sourceFile`.
QString Rebuild(const QString& sourceFile, const QString& rebuilt, const std::vector<RestoredTable>& tables,
                const QStringList& schema)
{
    if (QString error = CreateSchemaFile(rebuilt, schema); !error.isEmpty())
        return error;
    const OwnFile file(rebuilt);
    if (!file.ok())
        return QStringLiteral("Die Datei kann nicht geöffnet werden: ") + rebuilt;
    QString error = Run(file.handle(), QStringLiteral("ATTACH DATABASE %1 AS vendrana_source").arg(SqlText(ReadOnlyUri(sourceFile))), true);
    if (!error.isEmpty())
        return error;
    error = RunAll(file.handle(), QStringList{QStringLiteral("BEGIN")} + CopyRows(QStringLiteral("vendrana_source"), QStringLiteral("main"), tables)
                                      + QStringList{QStringLiteral("COMMIT")});
    if (!error.isEmpty()) {
        (void)Run(file.handle(), QStringLiteral("ROLLBACK")); // the reason is the failed copy's
        error = DuplicateKeyText(file.handle(), error);
    }
    const QString detached = Run(file.handle(), QStringLiteral("DETACH DATABASE vendrana_source"));
    return error.isEmpty() ? detached : error;
}

} // namespace

bool RestoreRowsFrom(int db, const QString& sourceFile, const RestorePlan& plan, const QString& safetyCopy)
{
    const std::vector<RestoredTable>& tables = plan.replaced;
    const QStringList& schema = plan.schema;
    sqlite3* live = ConnectionHandle(db);
    if (!live) {
        SetConnectionError(db, QStringLiteral("Die Datenbank ist nicht geöffnet"));
        return false;
    }
    if (!sqlite3_get_autocommit(live)) {
        SetConnectionError(db, QStringLiteral("Auf der Datenbank läuft noch ein Schreibvorgang"));
        return false;
    }
    const QFileInfo safety(safetyCopy);
    const QString rebuilt = safety.absolutePath() + QStringLiteral("/.restore-")
                            + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".db");
    const QString newSafety = safety.absoluteFilePath();
    auto remove = [](const QString& file) {
        for (const char* suffix : {"", "-journal"})
            QFile::remove(file + QLatin1String(suffix));
    };
    QString error = Rebuild(sourceFile, rebuilt, plan.fromFile, schema);
    if (error.isEmpty() && plan.complete)
        error = plan.complete(rebuilt);
    if (error.isEmpty())
        error = CreateSchemaFile(newSafety, schema);
    if (error.isEmpty()) {
        // The live connection reads no URIs: both files are the restore's own.
        error = Run(live, QStringLiteral("ATTACH DATABASE %1 AS vendrana_restore").arg(SqlText(rebuilt)), true);
        if (error.isEmpty()) {
            error = Run(live, QStringLiteral("ATTACH DATABASE %1 AS vendrana_safety").arg(SqlText(newSafety)), true);
            if (error.isEmpty()) {
                // One exclusive lock: what other workstations committed up to
                // now is in the safety copy, and nobody writes in between.
                QStringList steps{QStringLiteral("BEGIN EXCLUSIVE")};
                steps << CopyRows(QStringLiteral("main"), QStringLiteral("vendrana_safety"), tables);
                for (const RestoredTable& table : tables)
                    steps << QStringLiteral("DELETE FROM main.%1").arg(Quoted(table.name));
                steps << CopyRows(QStringLiteral("vendrana_restore"), QStringLiteral("main"), tables);
                steps << plan.keptFromReplaced;
                steps << QStringLiteral("COMMIT");
                error = RunAll(live, steps);
                if (!error.isEmpty() && !sqlite3_get_autocommit(live))
                    (void)Run(live, QStringLiteral("ROLLBACK")); // the failed step is the reason
                (void)Run(live, QStringLiteral("DETACH DATABASE vendrana_safety")); // nothing to tell
            }
            (void)Run(live, QStringLiteral("DETACH DATABASE vendrana_restore")); // nothing to tell
        }
    }
    EndConnectionWait(db);
    remove(rebuilt);
    if (!error.isEmpty())
        remove(newSafety);
    SetConnectionError(db, error);
    return error.isEmpty();
}

QString CopyDatabaseFile(const QString& from, const QString& to)
{
    const QByteArray name = QFile::encodeName(from);
    sqlite3* source = nullptr;
    // Read-write, so that a journal another workstation left behind is
    // rolled back rather than copied as a damaged file; nothing is written.
    int rc = sqlite3_open_v2(name.constData(), &source, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    QString error;
    if (rc != SQLITE_OK) {
        error = SqliteText(source ? sqlite3_errmsg(source) : sqlite3_errstr(rc));
    } else {
        sqlite3_busy_timeout(source, kDefaultBusyTimeoutMs);
        QFile::remove(to);
        if (CreateDatabaseFileForOwnerAndGroup(to, &error)) {
            const OwnFile target(to);
            error = target.ok() ? CopyAllPages(target.handle(), source)
                                : QStringLiteral("Die Datei kann nicht angelegt werden: ") + to;
        }
    }
    sqlite3_close_v2(source);
    if (error.isEmpty()) {
        const DatabaseFileCheck check = CheckDatabaseFile(to, {});
        if (!check.ok())
            error = check.error;
    }
    if (!error.isEmpty()) {
        QFile::remove(to);
        QFile::remove(to + QStringLiteral("-journal"));
    }
    return error;
}

bool DatabaseFileIsBusy(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(name.constData(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(handle);
        return false;
    }
    // No waiting: a lock held elsewhere answers at once.
    sqlite3_busy_timeout(handle, 0);
    const int rc = sqlite3_exec(handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        sqlite3_exec(handle, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(handle);
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

} // namespace platform::db
