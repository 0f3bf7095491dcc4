/*
 * Writes the rows Setup puts into a new or updated database: the document labels, the settings
 * row, the first user and the company row. Each step shows its own failure through the SetupReport
 * and returns EndSetup, or returns Continue. Every insert goes through InsertRow, with its values
 * bound. SetUpDatabase runs the schema, then the labels, the settings and, on a fresh
 * installation, the first user, all in one transaction. The company row is written apart by
 * WriteCompanyRow.
 */
#include "setup/schema/default_rows.h"

#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "setup/schema/schema_definition.h"

#include <QStringList>
#include <utility>

namespace setup::schema {

namespace db = platform::db;

namespace {

// Every fatal message has the same three lines: what failed, the database's reason, and the notice
// that Setup ends.
QString FatalText(const QString& what, const QString& error)
{
    return what + kMessageLineBreak + error + kMessageLineBreak + QStringLiteral("Setup wird abgebrochen");
}

// Gives `count` question marks joined by ", ": 3 gives "?, ?, ?", and 0 gives an empty string.
QString Placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QStringLiteral(", "));
}

// Inserts one row of `values` (bound) into the given columns of `table`;
// table and column names come from the schema data.
bool InsertRow(int connection, const QString& table, const QStringList& columns, const QStringList& values)
{
    // One placeholder per column, so `values` binds in column order and must have as many entries
    // as `columns`. For example, Bezeichnungen2 with Bez1 and Bez2 gives "INSERT INTO
    // Bezeichnungen2 (Bez1, Bez2) VALUES (?, ?)".
    const QString sql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (")
                        + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                        + Placeholders(columns.size()) + QLatin1Char(')');
    return db::ExecuteUpdate(connection, sql, values);
}

} // namespace

StepOutcome WriteDefaultLabels(int connection, SetupReport& report, int* inserted)
{
    // Shows the error under the title Bezeichnungen and returns EndSetup, so each failure path can
    // simply `return fail(...)`.
    const auto fail = [&](const QString& label, const QString& error) {
        report.Message(FatalText(QStringLiteral("Bezeichnung [") + label
                                     + QStringLiteral("] konnte nicht angelegt werden"),
                                 error),
                       QStringLiteral("Bezeichnungen"), MessageKind::Error);
        return StepOutcome::EndSetup;
    };
    int count = 0;
    for (const QString& label : DefaultLabels()) {
        db::Query query =
            db::QueryDatabase(connection, QStringLiteral("SELECT * FROM Bezeichnungen2 WHERE Bez1 = ?"), {label});
        // hasRow is trusted only once ok() confirms that the look-up worked.
        const bool hasRow = query.NextRow();
        // A failed look-up says nothing about the row: inserting then could
        // make a second one, and going on would leave the printouts without
        // their labels.
        if (!query.ok())
            return fail(label, query.error());
        // Only a row whose first column (Bez1) holds text counts as present. A matching row with
        // an empty Bez1 gets a second row inserted beside it.
        if (hasRow && !query.ColumnText(0).isEmpty())
            continue;
        if (!InsertRow(connection, QStringLiteral("Bezeichnungen2"), {QStringLiteral("Bez1"), QStringLiteral("Bez2")},
                       {label, label}))
            return fail(label, db::LastDatabaseError(connection));
        ++count;
        // Updated after each insert, so after a failure it still holds the number inserted before
        // it.
        if (inserted)
            *inserted = count;
        report.StatusAndAdvance(QStringLiteral("Bezeichnung [") + label + QStringLiteral("] wird gespeichert"));
    }
    return StepOutcome::Continue;
}

StepOutcome WriteSettingsRow(int connection, RunKind kind, SetupReport& report)
{
    QString error;
    // Runs inside RunInTransaction: returning false rolls back the read and the write together,
    // with the reason left in `error`.
    const auto work = [&]() -> bool {
        db::Query query = db::QueryDatabase(connection, QStringLiteral("Select * from Einstellungen"));
        const bool hasRow = query.NextRow();
        if (!query.ok()) {
            // Writing defaults over values that could not be read would reset
            // the number counters.
            error = query.error();
            return false;
        }
        QStringList columns;
        QStringList values;
        for (const SettingDefault& setting : SettingDefaults()) {
            // A stored non-empty value wins over the default. For example, AN_BelegNr "57" stays
            // "57", while an empty Waehrung becomes "Eur". With no row at all, every column takes
            // its default.
            const QString current = hasRow ? query.ColumnText(setting.column) : QString();
            columns << setting.column;
            values << (current.isEmpty() ? setting.value : current);
        }
        // Drops the read query before any write on the same connection.
        query = db::Query();

        if (kind == RunKind::Update) {
            QStringList assignments;
            for (const QString& column : columns)
                assignments << column + QStringLiteral(" = ?");
            // The UPDATE has no WHERE, so every row of Einstellungen gets the same values.
            if (!db::ExecuteUpdate(connection,
                                   QStringLiteral("UPDATE Einstellungen SET ") + assignments.join(QStringLiteral(", ")),
                                   values)) {
                error = db::LastDatabaseError(connection);
                return false;
            }
            // Every row got the values; with no row at all the settings are
            // still missing and the row is made here.
            if (db::ChangedRows(connection) > 0)
                return true;
        }
        if (!InsertRow(connection, QStringLiteral("Einstellungen"), columns, values)) {
            error = db::LastDatabaseError(connection);
            return false;
        }
        return true;
    };

    // If `work` set no reason, for example when the transaction itself could not begin or commit,
    // the connection's last error is shown instead.
    if (!db::RunInTransaction(connection, work)) {
        if (error.isEmpty())
            error = db::LastDatabaseError(connection);
        report.Message(FatalText(QStringLiteral("Grundeinstellungen konnten nicht angelegt werden"), error),
                       QStringLiteral("Einstellungen"), MessageKind::Error);
        return StepOutcome::EndSetup;
    }
    report.StatusAndAdvance(QStringLiteral("Grundeinstellungen übernommen"));
    return StepOutcome::Continue;
}

StepOutcome WriteFirstUser(int connection, const FirstUser& user, SetupReport& report)
{
    const QString title = QStringLiteral("Benutzer");
    const QString what = QStringLiteral("Benutzer konnte nicht angelegt werden");
    // An empty hash counts as a failure, so no row is written with the password as typed or with
    // none.
    const QString stored = platform::crypto::HashPassword(user.password);
    if (stored.isEmpty()) {
        // Never store the password as typed, and never an empty one.
        report.Message(FatalText(what, QStringLiteral("Das Passwort konnte nicht verschlüsselt werden")), title,
                       MessageKind::Error);
        return StepOutcome::EndSetup;
    }
    // Only four columns are written. The other user columns stay unset, and the first user gets
    // kFirstUserRights.
    if (!InsertRow(connection, QStringLiteral("Benutzer"),
                   {QStringLiteral("Name"), QStringLiteral("Passwort"), QStringLiteral("Kurz"),
                    QStringLiteral("Berechtigungen")},
                   {user.name, stored, user.shortName, kFirstUserRights})) {
        report.Message(FatalText(what, db::LastDatabaseError(connection)), title, MessageKind::Error);
        return StepOutcome::EndSetup;
    }
    report.StatusAndAdvance(QStringLiteral("Benutzer angelegt"));
    return StepOutcome::Continue;
}

StepOutcome WriteCompanyRow(int connection, platform::DateValue installTime, SetupReport& report)
{
    if (!InsertRow(connection, QStringLiteral("Firmenstamm"), {QStringLiteral("Datum")},
                   {platform::FormatDateTime(kInstallTimeMask, installTime)})) {
        report.Message(FatalText(QStringLiteral("Installationsdatum konnte nicht hinzugefügt werden!"),
                                 db::LastDatabaseError(connection)),
                       QStringLiteral("Vendrana"), MessageKind::Error);
        return StepOutcome::EndSetup;
    }
    return StepOutcome::Continue;
}

namespace {

// The steps run in order, and the first EndSetup stops the rest. Each failing step has already
// shown its message, so this function only passes the outcome on.
StepOutcome SetUpDatabaseSteps(int connection, RunKind kind, const FirstUser& user, SetupReport& report,
                               MigrationResult* migration)
{
    MigrationResult result = ApplySchema(connection, report);
    // `ok` is read before `result` is moved out. The migration result reaches the caller even when
    // the schema failed.
    const bool schemaOk = result.ok;
    if (migration)
        *migration = std::move(result);
    if (!schemaOk)
        return StepOutcome::EndSetup; // the failure has been shown
    if (WriteDefaultLabels(connection, report) == StepOutcome::EndSetup)
        return StepOutcome::EndSetup;
    if (WriteSettingsRow(connection, kind, report) == StepOutcome::EndSetup)
        return StepOutcome::EndSetup;
    if (kind == RunKind::FreshInstallation)
        return WriteFirstUser(connection, user, report);
    return StepOutcome::Continue;
}

} // namespace

StepOutcome SetUpDatabase(int connection, RunKind kind, const FirstUser& user, SetupReport& report,
                          MigrationResult* migration)
{
    // The schema, the marking of old rows, the labels, the settings and the
    // first user commit together or not at all.
    StepOutcome outcome = StepOutcome::EndSetup;
    bool begun = false;
    const bool committed = db::RunInTransaction(connection, [&] {
        // Marks that the transaction began. If RunInTransaction returns false without calling the
        // lambda, the database could not be opened for writing.
        begun = true;
        outcome = SetUpDatabaseSteps(connection, kind, user, report, migration);
        return outcome == StepOutcome::Continue;
    });
    // This covers two cases. If the transaction never began, the message is "cannot be changed".
    // If every step succeeded but the commit failed, the message is "could not be saved". When a
    // step returned EndSetup itself, its message is already shown and the outcome is returned
    // unchanged.
    if (!begun || (outcome == StepOutcome::Continue && !committed)) {
        report.Message(FatalText(begun ? QStringLiteral("Die Änderungen der Datenbank konnten nicht gespeichert werden")
                                       : QStringLiteral("Die Datenbank kann nicht geändert werden"),
                                 db::LastDatabaseError(connection)),
                       QStringLiteral("Vendrana"), MessageKind::Error);
        // Nothing was committed, so the caller must not take the schema as applied.
        if (migration)
            migration->ok = false;
        return StepOutcome::EndSetup;
    }
    return outcome;
}

} // namespace setup::schema
