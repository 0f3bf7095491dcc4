// Time of Setup's database step on a new, empty file (schema, labels,
// settings row, first user and company row, every statement in autocommit as
// Setup runs them) and of a second run, an update, on the same file.
//
// Prints one line per run: "fresh <seconds>", "schema <seconds>" (the schema
// part of the fresh run) and "update <seconds>". No goal yet.
//
// "schema_migration --update FILE" runs only Setup's update on FILE (a stored
// database, changed in place: use a copy) and prints "update <seconds>" and
// what it created, e.g. the indexes a database of years did not have yet.
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "setup/schema/default_rows.h"
#include "setup/schema/schema_migration.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <iostream>
#include <string_view>

namespace db = platform::db;
namespace schema = setup::schema;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

void Print(const char* what, double seconds)
{
    std::cout << what << ' ' << QString::number(seconds, 'f', 3).toStdString() << '\n';
}

} // namespace

int UpdateStoredFile(const QString& file)
{
    const int connection = schema::kLocalConnection;
    if (!QFile::exists(file) || !db::OpenDatabase(connection, file)) {
        std::cerr << "cannot open " << file.toStdString() << '\n';
        return 1;
    }
    schema::SetupReport update;
    schema::MigrationResult migration;
    const auto start = Clock::now();
    const bool ok = schema::SetUpDatabase(connection, schema::RunKind::Update, {}, update, &migration)
                    == schema::StepOutcome::Continue;
    Print("update", Seconds(start));
    std::cout << "created tables " << migration.createdTables.size() << ", indexes " << migration.createdIndexes.size()
              << ", list indexes " << migration.createdListIndexes.size() << '\n';
    db::CloseDatabase(connection);
    return ok ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string_view(argv[1]) == "--update")
        return UpdateStoredFile(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::cerr << "no temporary folder\n";
        return 1;
    }
    const QString file = dir.path() + QStringLiteral("/vendbase1.db");
    {
        QFile empty(file);
        if (!empty.open(QIODevice::WriteOnly)) {
            std::cerr << "cannot create " << file.toStdString() << '\n';
            return 1;
        }
    }
    const int connection = schema::kLocalConnection;
    if (!db::OpenDatabase(connection, file)) {
        std::cerr << db::LastDatabaseError(connection).toStdString() << '\n';
        return 1;
    }
    const schema::FirstUser user{QStringLiteral("Chef"), QStringLiteral("geheim"), QStringLiteral("CH")};

    schema::SetupReport fresh;
    auto start = Clock::now();
    schema::MigrationResult created;
    {
        const auto schemaStart = Clock::now();
        created = schema::ApplySchema(connection, fresh);
        Print("schema", Seconds(schemaStart));
    }
    bool ok = schema::WriteDefaultLabels(connection, fresh) == schema::StepOutcome::Continue
              && schema::WriteSettingsRow(connection, schema::RunKind::FreshInstallation, fresh)
                  == schema::StepOutcome::Continue
              && schema::WriteFirstUser(connection, user, fresh) == schema::StepOutcome::Continue
              && schema::WriteCompanyRow(connection, platform::CurrentDate(), fresh) == schema::StepOutcome::Continue;
    Print("fresh", Seconds(start));

    schema::SetupReport update;
    start = Clock::now();
    ok = schema::SetUpDatabase(connection, schema::RunKind::Update, {}, update) == schema::StepOutcome::Continue && ok;
    Print("update", Seconds(start));

    std::cout << "tables " << created.createdTables.size() << ", indexes " << created.createdIndexes.size()
              << ", steps " << fresh.step << " / " << update.step << '\n';
    db::CloseDatabase(connection);
    return ok ? 0 : 1;
}
