/*
 * Reads and saves the single Firmenstamm row and handles the logo file kept in Anwenderdaten.
 * CompanyMember maps each of the 23 column names to its CompanyDataRecord member, and the read,
 * the RecordValues conversions and the save all go through it, with CompanyColumns() giving the
 * order. SaveCompanyRow counts the rows inside its transaction and then either inserts the first
 * row with its Datum or updates the existing one through WriteShownRecord. The logo helpers bind
 * PlanLogoCopy to the real file system and copy a chosen file into the folder.
 */
#include "app/masterdata/company_store.h"

#include "app/shell/chosen_files.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/os/files.h"
#include "platform/time/datetime.h"

#include <QFileInfo>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {
// Two paths name one file (also through links or "..").
bool SameFile(const QString& a, const QString& b)
{
    // canonicalFilePath is empty for a path that does not exist, so a missing file never matches
    // anything.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty() && canonicalA == QFileInfo(b).canonicalFilePath();
}

bool FileExists(const QString& path)
{
    return platform::os::FileExists(path);
}
} // namespace

QString* CompanyMember(CompanyDataRecord& row, const QString& column)
{
    struct Member {
        const char* column;
        QString CompanyDataRecord::*member;
    };
    // A static table of column names and member pointers, searched linearly; an unknown name gives
    // nullptr.
    static const Member members[] = {
        {"Name1", &CompanyDataRecord::Name1},
        {"Name2", &CompanyDataRecord::Name2},
        {"Strasse", &CompanyDataRecord::Strasse},
        {"Land", &CompanyDataRecord::Land},
        {"PLZ", &CompanyDataRecord::PLZ},
        {"Ort", &CompanyDataRecord::Ort},
        {"Home", &CompanyDataRecord::Home},
        {"Mail", &CompanyDataRecord::Mail},
        {"Tel", &CompanyDataRecord::Tel},
        {"Fax", &CompanyDataRecord::Fax},
        {"UID", &CompanyDataRecord::UID},
        {"Kontonummer", &CompanyDataRecord::Kontonummer},
        {"BLZ", &CompanyDataRecord::BLZ},
        {"Bank", &CompanyDataRecord::Bank},
        {"Kontonummer2", &CompanyDataRecord::Kontonummer2},
        {"BLZ2", &CompanyDataRecord::BLZ2},
        {"Bank2", &CompanyDataRecord::Bank2},
        {"Logo", &CompanyDataRecord::Logo},
        {"BIC", &CompanyDataRecord::BIC},
        {"IBAN", &CompanyDataRecord::IBAN},
        {"BIC2", &CompanyDataRecord::BIC2},
        {"IBAN2", &CompanyDataRecord::IBAN2},
        {"Steuernummer", &CompanyDataRecord::Steuernummer},
    };
    for (const Member& m : members)
        if (column == QLatin1String(m.column))
            return &(row.*m.member);
    return nullptr;
}

const QString* CompanyMember(const CompanyDataRecord& row, const QString& column)
{
    // Reuses the non-const lookup; the returned pointer is const again, so the row is only read
    // through it.
    return CompanyMember(const_cast<CompanyDataRecord&>(row), column);
}

CompanyRead ReadCompanyRow(int connection)
{
    CompanyRead result;
    const QStringList& columns = CompanyColumns();
    // The joined column list makes column c of the query CompanyColumns()[c]; rowid order with
    // LIMIT 1 picks the first stored row.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT %1 FROM Firmenstamm ORDER BY rowid LIMIT 1").arg(columns.join(QStringLiteral(", "))));
    if (q.NextRow()) {
        result.found = true;
        // Every entry of CompanyColumns() has a member in the table, so this lookup never yields
        // nullptr.
        for (int c = 0; c < columns.size(); ++c)
            *CompanyMember(result.row, columns.at(c)) = q.ColumnText(c);
    }
    // Checked after NextRow, so a failure while stepping counts too; the reset means a failed read
    // never reports found or partial values.
    if (!q.ok()) {
        result = CompanyRead{};
        result.error = q.error();
        return result;
    }
    result.ok = true;
    return result;
}

QString CompanyRowDatum()
{
    // Day, month and four-digit year, then hours, minutes and seconds, in the pattern syntax of
    // platform::FormatDateTime.
    return platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy %hh:%ii:%ss"), platform::CurrentDateTime());
}

RecordValues CompanyRecord(const CompanyDataRecord& row)
{
    RecordValues values;
    for (const QString& column : CompanyColumns())
        values[column] = *CompanyMember(row, column);
    return values;
}

CompanyDataRecord CompanyRowFrom(const RecordValues& values)
{
    CompanyDataRecord row;
    // Names without a member are skipped, so extra entries are ignored and missing ones leave
    // their member empty.
    for (const auto& [column, value] : values)
        if (QString* member = CompanyMember(row, column))
            *member = value;
    return row;
}

CompanySave SaveCompanyRow(const CompanyDataRecord& row, const QString& datum, const ShownRecord& shown, int connection)
{
    CompanySave result;
    const QStringList& columns = CompanyColumns();
    db::Params values;
    for (const QString& column : columns)
        values << *CompanyMember(row, column);

    const bool committed = db::RunInTransaction(connection, [&]() {
        // The count is taken inside the transaction, so the choice between insert and update rests
        // on the state the write then sees.
        const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Firmenstamm"));
        if (!count.ok) {
            result.outcome = CompanySaveOutcome::ReadFailed;
            result.error = count.error;
            result.sql = QStringLiteral("SELECT COUNT(*) FROM Firmenstamm");
            return false;
        }
        if (count.count == 0) {
            QStringList marks;
            // One mark more than there are columns, for Datum: 23 + 1 = 24 placeholders, matched
            // by appending `datum` after the 23 values.
            for (int i = 0; i <= columns.size(); ++i)
                marks << QStringLiteral("?");
            result.sql = QStringLiteral("INSERT INTO Firmenstamm (%1, Datum) VALUES (%2)")
                             .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            if (!db::ExecuteUpdate(connection, result.sql, db::Params(values) << datum)) {
                result.outcome = CompanySaveOutcome::InsertFailed;
                result.error = db::LastDatabaseError(connection);
                return false;
            }
            result.outcome = CompanySaveOutcome::Inserted;
            return true;
        }
        // The table holds the company's one row: the key has no column.
        const ShownRecordWrite write = WriteShownRecord(connection, QStringLiteral("Firmenstamm"), {}, shown, CompanyRecord(row));
        // Copied before the outcome checks, so a Clashing result still carries the stored row and
        // both column lists.
        result.sql = write.sql;
        result.now = write.now;
        result.changed = write.changed;
        result.clashing = write.clashing;
        // Returning false from the lambda leaves nothing committed; Clashing keeps its own
        // outcome, apart from the failures.
        if (write.outcome == ShownRecordOutcome::Clashing) {
            result.outcome = CompanySaveOutcome::Clashing;
            return false;
        }
        if (write.outcome != ShownRecordOutcome::Written) {
            result.outcome = CompanySaveOutcome::UpdateFailed;
            // Gone, the row vanishing after the count, becomes an update failure with its own
            // text.
            result.error = write.outcome == ShownRecordOutcome::Gone ? QStringLiteral("Firmenstamm: keine Zeile") : write.error;
            return false;
        }
        result.outcome = CompanySaveOutcome::Updated;
        return true;
    });
    if (!committed) {
        // A commit that fails after the statement ran loses the write.
        if (result.outcome == CompanySaveOutcome::Inserted)
            result.outcome = CompanySaveOutcome::InsertFailed;
        else if (result.outcome == CompanySaveOutcome::Updated)
            result.outcome = CompanySaveOutcome::UpdateFailed;
        // A failure without a message of its own takes the connection's last error.
        if (result.error.isEmpty())
            result.error = db::LastDatabaseError(connection);
    }
    return result;
}

QString UserDataFolder()
{
    return DataPath(QStringLiteral("Anwenderdaten/"));
}

QString LogoFilePath(const QString& name)
{
    // Only a plain file name passes: any separator, "." or ".." gives an empty path, so a result
    // always lies directly in UserDataFolder().
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return QString();
    return UserDataFolder() + name;
}

LogoCopyPlan PlanLogoCopy(const QString& chosenPath)
{
    return PlanLogoCopy(chosenPath, UserDataFolder(), &FileExists, &SameFile);
}

bool CopyLogoFile(const QString& from, const QString& to)
{
    // A non-empty refusal text means the target may not be written as a picture, so nothing is
    // copied.
    if (!RefusalToWrite(to, ChosenFileUse::Picture).isEmpty())
        return false;
    // Created before the copy; its result is not checked here, only the copy's result is returned.
    platform::os::CreateFolderPath(platform::os::FolderOfPath(to));
    return CopyIntoDataFolder(from, to);
}

} // namespace vendrana::masterdata
