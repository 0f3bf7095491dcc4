#include "tests/support/db/fixtures.h"
#include "app/base/list_sort_keys.h"

#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/shell/number_counter_store.h"

#include "platform/db/database.h"
#include "platform/os/installation.h"
#include "setup/schema/schema_definition.h"
#include "tests/support/process_settings.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace testsupport {

namespace db = platform::db;
namespace schema = setup::schema;

namespace {

bool ContainsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

// Report callbacks that turn every message box into a test failure: a fixture
// is only useful when it was made without one.
schema::SetupReport FailOnMessages(const char* fixture)
{
    schema::SetupReport report;
    report.message = [fixture](const QString& text, const QString& title, schema::MessageKind) {
        ADD_FAILURE() << fixture << ": message \"" << title.toStdString() << "\": " << text.toStdString();
        return schema::kReplyOk;
    };
    return report;
}

// Building the schema takes far longer than copying a file, and a thousand
// tests need the same few files: the first fixture of a kind that a build of
// a test program makes is kept beside the program ("<program>.<kind>.db") and
// later fixtures of that kind copy it. A kept file older than the program is
// made again, so a changed schema never reaches a test through an old copy.

// Where the kept file of `kind` lives for this test program, or empty when
// the program's own file cannot be found.
std::filesystem::path KeptFile(const char* kind)
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return {};
    return program.string() + "." + kind + ".db";
}

// A kept file made after the program was built; one from before may hold an
// older schema.
bool IsCurrent(const std::filesystem::path& kept)
{
    std::error_code error;
    const auto keptTime = std::filesystem::last_write_time(kept, error);
    if (error)
        return false;
    const auto programTime = std::filesystem::last_write_time("/proc/self/exe", error);
    return !error && keptTime > programTime;
}

// Keeps a copy of `file` as `kept`: written under a name of this process and
// renamed into place, so a test program running beside this one reads the
// old file or the new one, never half of one.
void Keep(const QString& file, const std::filesystem::path& kept)
{
    const std::filesystem::path part = kept.string() + ".part" + std::to_string(::getpid());
    std::error_code error;
    if (std::filesystem::copy_file(file.toStdString(), part, std::filesystem::copy_options::overwrite_existing, error))
        std::filesystem::rename(part, kept, error);
    if (error)
        std::filesystem::remove(part, error);
}

// Copies the current kept file of `kind` to `file` (which does not exist
// yet) and opens it under `connection` as CreateEmptyFileAndOpen opens a new
// one. False, leaving no file behind, when there is none or it fails.
bool OpenCopyOfKeptFile(const char* kind, const QString& file, int connection)
{
    const std::filesystem::path kept = KeptFile(kind);
    if (kept.empty() || !IsCurrent(kept))
        return false;
    std::error_code error;
    if (std::filesystem::copy_file(kept, file.toStdString(), error) && db::OpenDatabase(connection, file)) {
        (void)db::ExecuteUpdate(connection, QStringLiteral("PRAGMA synchronous = OFF"));
        (void)db::ExecuteUpdate(connection, QStringLiteral("PRAGMA journal_mode = MEMORY"));
        return true;
    }
    if (db::IsDatabaseOpen(connection) && db::DatabaseFile(connection) == file)
        db::CloseDatabase(connection);
    std::filesystem::remove(file.toStdString(), error);
    return false;
}

// Keeps `file`, open with no transaction (so complete on disk), as the kept
// file of `kind` for the next fixtures.
void KeepFile(const char* kind, const QString& file)
{
    const std::filesystem::path kept = KeptFile(kind);
    if (!kept.empty())
        Keep(file, kept);
}

} // namespace

TempDatabase::TempDatabase(int connection)
    : dir_(std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vendrana-db-XXXXXX")))
    , connection_(connection)
{
    if (!dir_->isValid()) {
        ADD_FAILURE() << "cannot create a temporary folder: " << dir_->errorString().toStdString();
        return;
    }
    folder_ = dir_->path() + QLatin1Char('/');
    file_ = folder_ + platform::os::kDatabaseFileName;
}

TempDatabase::~TempDatabase()
{
    // Only close what is ours: another fixture may have taken the number over.
    if (db::IsDatabaseOpen(connection_) && db::DatabaseFile(connection_) == file_)
        db::CloseDatabase(connection_);
}

bool TempDatabase::CreateEmptyFileAndOpen()
{
    QFile empty(file_);
    if (!empty.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot create " << file_.toStdString() << ": " << empty.errorString().toStdString();
        return false;
    }
    empty.close();
    if (!db::OpenDatabase(connection_, file_)) {
        ADD_FAILURE() << "cannot open " << file_.toStdString() << ": "
                      << db::LastDatabaseError(connection_).toStdString();
        return false;
    }
    // A test's file need not survive a power cut: this keeps the hundreds of
    // schema statements, and the test's own writes, from waiting for the disk.
    // Only speed: a file that keeps SQLite's defaults is still a sound test file.
    (void)db::ExecuteUpdate(connection_, QStringLiteral("PRAGMA synchronous = OFF"));
    (void)db::ExecuteUpdate(connection_, QStringLiteral("PRAGMA journal_mode = MEMORY"));
    return true;
}

void TempDatabase::Close()
{
    db::CloseDatabase(connection_);
}

bool TempDatabase::Reopen()
{
    if (!db::OpenDatabase(connection_, file_)) {
        ADD_FAILURE() << "cannot reopen " << file_.toStdString() << ": "
                      << db::LastDatabaseError(connection_).toStdString();
        return false;
    }
    return true;
}

bool TempDatabase::Insert(const QString& table, const Row& row)
{
    if (!ContainsName(db::TableNames(connection_), table)) {
        ADD_FAILURE() << "Insert: no table " << table.toStdString();
        return false;
    }
    const QStringList existing = db::ColumnNames(connection_, table);
    QStringList columns;
    QStringList marks;
    QStringList values;
    for (const auto& [column, value] : row) {
        if (!ContainsName(existing, column)) {
            ADD_FAILURE() << "Insert: no column " << table.toStdString() << "." << column.toStdString();
            return false;
        }
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    }
    const QString sql = columns.isEmpty()
                            ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                            : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                                  + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                                  + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    if (!Execute(sql, values))
        return false;
    RaiseCounterOfSeededHead(table, row);
    return true;
}

// A head seeded as a document is stored as every road stores one: the desk
// drew its number from the kind's counter, and an import or a number kept
// used raises the counter to it (RaiseNumberCounter), so the counter stands
// at or above it. A test that needs the counter elsewhere sets it after the
// head.
void TempDatabase::RaiseCounterOfSeededHead(const QString& table, const Row& row)
{
    for (const vendrana::DocumentKindInfo& kind : vendrana::DocumentKindTable()) {
        if (table != QString::fromUtf8(kind.headTable))
            continue;
        for (const auto& [column, value] : row) {
            if (column != QLatin1String("BelegNr"))
                continue;
            // A file without the settings row or its counter (a schema test's
            // own tables) keeps no counter to raise.
            QString error;
            (void)vendrana::RaiseNumberCounter(connection_, kind.kind, vendrana::LeadingInteger(value), &error);
        }
    }
}

bool TempDatabase::InsertRows(const QString& table, const std::vector<Row>& rows)
{
    bool all = true;
    for (const Row& row : rows)
        all = Insert(table, row) && all;
    return all;
}

bool TempDatabase::Execute(const QString& sql, const QStringList& params)
{
    if (!db::ExecuteUpdate(connection_, sql, params)) {
        ADD_FAILURE() << "statement failed: " << sql.toStdString() << ": "
                      << db::LastDatabaseError(connection_).toStdString();
        return false;
    }
    return true;
}

QString TempDatabase::Value(const QString& sql, const QStringList& params)
{
    bool ok = false;
    const QString value = db::QueryValue(connection_, sql, params, {}, &ok);
    if (!ok)
        ADD_FAILURE() << "query failed: " << sql.toStdString() << ": "
                      << db::LastDatabaseError(connection_).toStdString();
    return value;
}

std::vector<Row> TempDatabase::Rows(const QString& sql, const QStringList& params)
{
    std::vector<Row> rows;
    db::Query query = db::QueryDatabase(connection_, sql, params);
    while (query.NextRow()) {
        Row row;
        for (int i = 0; i < query.ColumnCount(); ++i)
            row.emplace_back(query.ColumnName(i), query.ColumnText(i));
        rows.push_back(std::move(row));
    }
    if (!query.ok())
        ADD_FAILURE() << "query failed: " << sql.toStdString() << ": " << query.error().toStdString();
    return rows;
}

int TempDatabase::Count(const QString& table)
{
    if (!ContainsName(db::TableNames(connection_), table)) {
        ADD_FAILURE() << "Count: no table " << table.toStdString();
        return -1;
    }
    return Value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

QStringList TempDatabase::Columns(const QString& table)
{
    QStringList columns;
    for (const Row& row : Rows(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table}))
        columns << row.front().second;
    return columns;
}

QStringList TempDatabase::Tables()
{
    QStringList names;
    for (const Row& row :
         Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid")))
        names << row.front().second;
    return names;
}

QStringList TempDatabase::Indexes()
{
    QStringList names;
    for (const Row& row :
         Rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY rowid")))
        names << row.front().second;
    return names;
}

EmptyDatabase::EmptyDatabase(int connection)
    : TempDatabase(connection)
{
    CreateEmptyFileAndOpen();
}

FreshDatabase::FreshDatabase()
    : FreshDatabase(Options{})
{
}

FreshDatabase::FreshDatabase(int connection)
    : FreshDatabase(Options{.connection = connection})
{
}

FreshDatabase::FreshDatabase(const Options& options)
    : TempDatabase(options.connection)
{
    // Messages of the steps kept in the file fail the test and keep nothing.
    bool quiet = true;
    schema::SetupReport report = FailOnMessages("FreshDatabase");
    const auto fail = report.message;
    report.message = [&quiet, fail](const QString& text, const QString& title, schema::MessageKind kind) {
        quiet = false;
        return fail(text, title, kind);
    };
    const char* const kind = options.defaultRows ? "defaults" : "schema";
    if (!OpenCopyOfKeptFile(kind, file(), connection())) {
        if (!CreateEmptyFileAndOpen())
            return;
        // A failed schema step has already failed the test through its message.
        if (!schema::ApplySchema(connection(), report).ok)
            return;
        if (options.defaultRows) {
            // The steps of Setup's database step one by one, so that the
            // default user can take its precomputed password hash; the user
            // and the company row (with its time) are written for each fixture.
            if (schema::WriteDefaultLabels(connection(), report) == schema::StepOutcome::EndSetup)
                return;
            if (schema::WriteSettingsRow(connection(), schema::RunKind::FreshInstallation, report)
                == schema::StepOutcome::EndSetup)
                return;
        }
        if (quiet)
            KeepFile(kind, file());
    }
    if (!options.defaultRows)
        return;
    const bool defaultUser = options.user.name == kTestUserName && options.user.password == kTestUserPassword
                             && options.user.shortName == kTestUserShort;
    if (defaultUser) {
        Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), kTestUserName},
                                            {QStringLiteral("Passwort"), kTestUserPasswordHash},
                                            {QStringLiteral("Kurz"), kTestUserShort},
                                            {QStringLiteral("Berechtigungen"), schema::kFirstUserRights}});
    } else if (schema::WriteFirstUser(connection(), options.user, report) == schema::StepOutcome::EndSetup) {
        return;
    }
    const platform::DateValue time =
        options.installTime == platform::InvalidDate ? platform::CurrentDate() : options.installTime;
    // A failure has already failed the test through its message.
    (void)schema::WriteCompanyRow(connection(), time, report);
}

OldReleaseDatabase::OldReleaseDatabase(int connection)
    : TempDatabase(connection)
{
    if (!CreateEmptyFileAndOpen())
        return;

    struct OldTable {
        const char* name;
        int missingAtEnd;
        QStringList extra;
        bool index;
    };
    // Tables that differ from the current schema; every other table is as now.
    const std::vector<OldTable> differing{
        {"Artikel", 1, {}, true},
        {"Kunden", 3, {QStringLiteral("Bemerkung")}, false},
        {"Rechnung_Head", 2, {}, true},
        {"Rechnung_Pos", 2, {}, false},
        {"Einstellungen", 4, {}, false},
    };
    const QStringList absent{QStringLiteral("Bezeichnungen"), QStringLiteral("Notizen"), QStringLiteral("Lagerplatz"),
                             QStringLiteral("Barverkauf_Waren"), QStringLiteral("Vergebene_Belegnummern")};

    for (const schema::TableDefinition& table : schema::SchemaTables()) {
        if (absent.contains(table.name))
            continue;
        // No table of an older release has the change marks of the heads,
        // nor the highest numbers issued.
        QStringList columns = table.columns;
        columns.removeAll(schema::kChangeMarkColumn);
        columns.removeAll(schema::kIdentityCounterColumn);
        for (const QString& issued : schema::IssuedNumberColumns())
            columns.removeAll(issued);
        // Nor the keys the lists order names by.
        for (const vendrana::ListSortKey& key : vendrana::ListSortKeysOf(table.name))
            columns.removeAll(key.keyColumn);
        QStringList extra;
        bool index = !table.uniqueIndex.isEmpty();
        for (const OldTable& old : differing) {
            if (table.name == QLatin1String(old.name)) {
                columns = columns.mid(0, columns.size() - old.missingAtEnd);
                extra = old.extra;
                index = index && old.index;
            }
        }
        Execute(schema::CreateTableStatement(table));
        for (const QString& column : columns + extra)
            Execute(schema::AddColumnStatement(table, column));
        if (index)
            Execute(schema::CreateIndexStatement(table));
    }

    InsertRows(QStringLiteral("Artikel"),
               {{{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                 {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Schraube")},
                 {QStringLiteral("VK"), QStringLiteral("0.50")},
                 {QStringLiteral("Lagerplatz"), QStringLiteral("Regal 1")}},
                {{QStringLiteral("Artikelnummer"), QStringLiteral("A2")},
                 {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Mutter")},
                 {QStringLiteral("VK"), QStringLiteral("0.20")}}});
    Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                      {QStringLiteral("Name1"), QStringLiteral("Müller")},
                                      {QStringLiteral("Bemerkung"), QStringLiteral("Stammkunde")}});
    InsertRows(QStringLiteral("Rechnung_Head"), {{{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                  {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                  {QStringLiteral("Status"), QStringLiteral("offen")}},
                                                 {{QStringLiteral("BelegNr"), QStringLiteral("2")},
                                                  {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                  {QStringLiteral("Status"), QStringLiteral("erledigt")}}});
    InsertRows(QStringLiteral("Rechnung_Pos"), {{{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                 {QStringLiteral("PosNr"), QStringLiteral("1")},
                                                 {QStringLiteral("ArtNr"), QStringLiteral("A1")}},
                                                {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                 {QStringLiteral("PosNr"), QStringLiteral("2")},
                                                 {QStringLiteral("ArtNr"), QStringLiteral("A2")}}});
    Insert(QStringLiteral("Einstellungen"), {{QStringLiteral("AN_BelegNr"), QStringLiteral("Inaktiv")},
                                             {QStringLiteral("RE_BelegNr"), QStringLiteral("1234")},
                                             {QStringLiteral("RE_Color"), QString()},
                                             {QStringLiteral("Beleg_Font"), QStringLiteral("Courier")},
                                             {QStringLiteral("Bonkopf1"), QStringLiteral("Mein Laden")}});
    for (const QString& label : schema::DefaultLabels()) {
        if (label == QLatin1String("Projekt") || label == QLatin1String("Seriennummer"))
            continue;
        const QString text = label == QLatin1String("Seite") ? QStringLiteral("Blatt") : label;
        Insert(QStringLiteral("Bezeichnungen2"), {{QStringLiteral("Bez1"), label}, {QStringLiteral("Bez2"), text}});
    }
    Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Alt")},
                                        {QStringLiteral("Passwort"), QStringLiteral("alt")},
                                        {QStringLiteral("Kurz"), QStringLiteral("AL")},
                                        {QStringLiteral("Berechtigungen"), QStringLiteral("11111111")}});
    Insert(QStringLiteral("Firmenstamm"), {{QStringLiteral("Name1"), QStringLiteral("Muster GmbH")},
                                           {QStringLiteral("Ort"), QStringLiteral("Wien")}});
}

schema::StepOutcome OldReleaseDatabase::RunUpdate(schema::SetupReport& report)
{
    return schema::SetUpDatabase(connection(), schema::RunKind::Update, {}, report);
}

schema::StepOutcome OldReleaseDatabase::RunUpdate()
{
    schema::SetupReport report = FailOnMessages("OldReleaseDatabase::RunUpdate");
    return RunUpdate(report);
}

CommitElsewhereBefore::CommitElsewhereBefore(int other, QString file, QString before, QStringList statements)
    : other_(other), file_(std::move(file)), statements_(std::move(statements))
{
    db::SetPrepareObserver([this, before = std::move(before)](int connection, const QString& sql) {
        if (connection == 0 && !tried_ && sql.contains(before)) {
            tried_ = true;
            (void)CommitNow();
        }
    });
}

CommitElsewhereBefore::~CommitElsewhereBefore()
{
    Stop();
}

void CommitElsewhereBefore::Stop()
{
    db::SetPrepareObserver({});
}

bool CommitElsewhereBefore::CommitNow()
{
    if (committed_)
        return true;
    const testsupport::BusyTimeoutFor noWait(other_, 0);
    if (db::OpenDatabase(other_, file_)) {
        committed_ = db::RunInTransaction(other_, [this] {
            for (const QString& statement : statements_)
                if (!db::ExecuteUpdate(other_, statement))
                    return false;
            return true;
        });
    }
    db::CloseDatabase(other_);
    return committed_;
}

void SeedCountedStock(TempDatabase& db, const QString& article, const QString& quantity, const QString& place,
                      const QString& date)
{
    // A stock below 0 was counted as a movement out.
    const bool out = quantity.trimmed().startsWith(QLatin1Char('-'));
    db.Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), article},
                                        {QStringLiteral("Datum"), date},
                                        {QStringLiteral("Zugang"), out ? QString() : quantity},
                                        {QStringLiteral("Abgang"), out ? quantity.trimmed().mid(1) : QString()},
                                        {QStringLiteral("Buchungstext"), QStringLiteral("Inventur")},
                                        {QStringLiteral("Lagerstand_A"), quantity},
                                        {QStringLiteral("Lagerplatz_UL"), place},
                                        {QStringLiteral("Lagerstand_UL"), place.isEmpty() ? QString() : quantity}});
}

void StoreAsAnOlderProgram(int connection, const std::function<void()>& store)
{
    const auto setIssued = [connection](const QString& value) {
        for (const char* table : {"Rechnung_Head", "Barverkauf_Head"}) {
            const QString column = QLatin1String(table).startsWith(QLatin1String("R")) ? QStringLiteral("RE_Ausgegeben")
                                                                                      : QStringLiteral("BV_Ausgegeben");
            const QString sql = QStringLiteral("UPDATE Einstellungen SET ") + column + QStringLiteral(" = ")
                                + QString(value).replace(QStringLiteral("$head"), QLatin1String(table));
            EXPECT_TRUE(db::ExecuteUpdate(connection, sql)) << db::LastDatabaseError(connection).toStdString();
        }
    };
    setIssued(QStringLiteral("0"));
    store();
    setIssued(QStringLiteral("coalesce((SELECT max(CAST(BelegNr AS INTEGER)) FROM $head WHERE BelegNr <> '' "
                             "AND BelegNr NOT GLOB '*[^0-9]*' AND length(BelegNr) <= 18), 0)"));
}

} // namespace testsupport
