#pragma once
// Creates or brings up to date every table, column and unique index of the
// database on an open connection. The same run serves a new, empty file and
// an existing database of any older release: each statement either creates
// what is missing or fails harmlessly because the object is already there.
// Any other failure (a write-protected, locked or damaged database) ends the
// run with a message.
#include "setup/schema/setup_report.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace setup::schema {

struct IndexFailure {
    QString table;
    QString index;
    QString column;
    // Up to five key values that occur more than once (empty when none was found).
    QStringList duplicateKeys;
    QString error;
};

struct [[nodiscard]] MigrationResult {
    // Every statement created its object or found it there already. False
    // after a real failure, which has been shown and ended the run.
    bool ok = false;
    QString error;
    QStringList createdTables;
    QStringList createdIndexes;
    // The list indexes (ListIndexes) the run created.
    QStringList createdListIndexes;
    // "Table.Column" for every column the run added (on a new table too).
    QStringList addedColumns;
    // Unique indexes missing after the run on a table that exists.
    std::vector<IndexFailure> failedIndexes;
    // "Artikelnummer/Lagerbezeichnung" of every storage place whose rows
    // were made one.
    QStringList mergedStoragePlaces;
    // Old cash-book rows whose text is a cash sale's number and that only
    // their amount told from its payments ("date  number  amount"); shown.
    QStringList doubtfulCashRows;
};

// Runs, table by table in the order of SchemaTables(), "CREATE TABLE ...",
// one "ALTER TABLE ... ADD ... TEXT" per further column, and the table's
// "CREATE UNIQUE INDEX ...", each statement on its own on connection `db`,
// all of them and the steps below in one transaction (joining the caller's
// when there is one): a failure, or a run killed half-way, leaves the
// database as it was. A transaction that cannot begin (a locked or
// write-protected file) is shown like a failed statement. A created table shows "Tabelle <name> angelegt", a created
// index "<index> angelegt", each advancing the progress by one. Objects that
// exist already show nothing. An index that cannot be created on an existing
// table (duplicate keys) is reported in a message box naming the table, the
// index and the duplicate keys; the run goes on without that index. Any
// other failed statement is shown with the database's reason and
// "Setup wird abgebrochen", and the run stops there (ok false).
// Then the plain (not unique) indexes the start-up notes read through are
// created where missing, on a new database and on an older one alike.
// Then the storage places: the rows that hold one article's place twice or
// more are made one (stocks summed into the first row), and the unique index
// `Lagerplatz_Artikel` on article and place is created, replacing a plain
// one of an older run; in one transaction, whose failure ends the run.
// Then the list indexes of the document head tables (ListIndexes): each
// missing one is created, without a status line or progress step of its own;
// a failure other than "already exists" ends the run like a failed table.
// Last, every row of `Barzahlung` without a `Buchungsart` gets one: "Kassenzählung"
// for a counted level (and, once, one an earlier update marked "Kassenbuch"),
// "Kassenbuch" for a text that is no cash sale's number; a row
// naming a cash sale is its payment ("Beleg") only when it matches the sale
// (DecideReceiptRows); rows that only their amount told apart are listed in
// a message. The highest invoice and cash-sale number given is set, where
// an older release kept none, to the highest stored or the counter
// (`IssuedNumberColumns`). Last, the program's triggers (the document heads' change marks,
// the cash level handed on by a deleted first cash row)
// are created where missing. Then every head without its list keys
// (app/base/list_sort_keys.h) gets them, `kListKeyFillStep` heads at a
// time, each step a status line "Belegliste: n von m Belegen sortiert"
// (short enough for the progress window's line; a quarter of a minute for
// 300,000 heads).
MigrationResult ApplySchema(int db, SetupReport& report);

// How many heads (by row number) one step of the list keys' fill takes.
inline constexpr int kListKeyFillStep = 5000;

} // namespace setup::schema
