#pragma once
// The rows the main program cannot start or print without: the document
// labels, the settings row, and on a fresh installation the first user and
// the company row. An update adds what is missing and keeps what users changed.
#include "platform/time/datetime.h"
#include "setup/schema/schema_migration.h"
#include "setup/schema/setup_report.h"
#include <QString>

namespace setup::schema {

enum class RunKind { FreshInstallation, Update };

struct FirstUser {
    QString name;
    QString password; // as typed; stored only in its protected form
    QString shortName;
};

// For each label of DefaultLabels() without a row in Bezeichnungen2: inserts
// Bez1 = Bez2 = label and shows "Bezeichnung [<label>] wird gespeichert" (+1).
// Rows that exist are never changed. A failed look-up or insert shows
// "Bezeichnung [<label>] konnte nicht angelegt werden" with the database's
// reason and ends Setup. `inserted`, when given, counts the labels inserted.
StepOutcome WriteDefaultLabels(int db, SetupReport& report, int* inserted = nullptr);

// Reads the settings row, fills each of the 27 default columns whose value is
// empty, and writes them back: a fresh installation inserts the row, an update
// rewrites every row and inserts one when the table has none. Read and write
// form one transaction. Success shows "Grundeinstellungen übernommen" (+1);
// a failure shows its message and ends Setup.
StepOutcome WriteSettingsRow(int db, RunKind kind, SetupReport& report);

// Fresh installation only: the first user with all rights. Success shows
// "Benutzer angelegt" (+1); a failure shows its message and ends Setup.
StepOutcome WriteFirstUser(int db, const FirstUser& user, SetupReport& report);

// Fresh installation only: the company row holding nothing but the
// installation time in Datum. Success shows nothing; a failure shows its
// message and ends Setup.
StepOutcome WriteCompanyRow(int db, platform::DateValue installTime, SetupReport& report);

// Setup's database step on an open connection: the schema, the labels, the
// settings row and, on a fresh installation, the first user, in one
// transaction (a failure leaves the database as it was). The company row
// comes later in Setup's sequence (WriteCompanyRow). The restore fills an
// older release's file with it too.
StepOutcome SetUpDatabase(int db, RunKind kind, const FirstUser& user, SetupReport& report,
                          MigrationResult* migration = nullptr);

// Format of Firmenstamm.Datum.
inline const QString kInstallTimeMask = QStringLiteral("%dd.%mm.%yyyy %hh:%ii:%ss");

} // namespace setup::schema
