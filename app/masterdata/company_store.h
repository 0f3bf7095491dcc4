#pragma once
// Reads and writes of the company data window: the one row of `Firmenstamm`
// and the logo file in the data folder's "Anwenderdaten".
#include "app/masterdata/company_rules.h"
#include "app/shell/shown_record.h"
#include "app/shell/shared_state.h"

#include <QString>

namespace vendrana::masterdata {

struct [[nodiscard]] CompanyRead {
    bool ok = false;
    QString error;
    bool found = false;
    CompanyDataRecord row; // the 23 columns of the first row
};
// The first row of `Firmenstamm` (table order).
CompanyRead ReadCompanyRow(int db = 0);

enum class CompanySaveOutcome {
    Inserted,
    Updated,
    ReadFailed,   // counting the rows failed
    InsertFailed,
    UpdateFailed,
    Clashing, // a field the user changed was changed elsewhere too: nothing written
};
struct [[nodiscard]] CompanySave {
    CompanySaveOutcome outcome = CompanySaveOutcome::ReadFailed;
    QString error;
    QString sql; // the statement, with "?" placeholders
    // Update: the row as stored when the save read it, the columns the user
    // changed and those changed elsewhere too.
    RecordValues now;
    QStringList changed, clashing;
};
// The 23 columns by name, and back.
RecordValues CompanyRecord(const CompanyDataRecord& row);
CompanyDataRecord CompanyRowFrom(const RecordValues& values);
// Saves the row in one BEGIN IMMEDIATE transaction: an update of the
// table's row when it has one (whatever its `Datum` holds) through
// WriteShownRecord (only the columns the user changed since the window
// showed `shown`; Clashing when one was changed elsewhere too), else the
// insert of a row whose `Datum` is `datum` with the 23 columns.
CompanySave SaveCompanyRow(const CompanyDataRecord& row, const QString& datum, const ShownRecord& shown, int db = 0);

// `Datum` of a new row: now as "dd.mm.yyyy hh:ii:ss", as the installation writes it.
QString CompanyRowDatum();

// A member of CompanyDataRecord by column name (the 23 columns).
QString* CompanyMember(CompanyDataRecord& row, const QString& column);
const QString* CompanyMember(const CompanyDataRecord& row, const QString& column);

// ---------------------------------------------------------------------------
// The logo file

// The data folder's "Anwenderdaten/".
QString UserDataFolder();
// The logo file `name` in UserDataFolder(); empty when `name` is empty or
// holds a folder part (only plain file names are stored).
QString LogoFilePath(const QString& name);
// The plan for a chosen file against UserDataFolder() and the file system.
LogoCopyPlan PlanLogoCopy(const QString& chosenPath);
// Copies `from` onto `to` (replacing it); creates Anwenderdaten when missing.
bool CopyLogoFile(const QString& from, const QString& to);

} // namespace vendrana::masterdata
