#pragma once
// What a master-data window took up for change, and the one check every
// save of such a row passes inside its transaction: another window or
// workstation may have changed the row (or deleted it) since it was shown.
//
// The rule: a column the user did not change is not written (the other
// workstation's change of it stays); a column the user changed is written
// when nobody else changed it, or changed it to the same value; a column
// changed here and there to different values refuses the whole save, and
// the window shows the stored row with the user's changes over it, so that
// a second OK stores them knowingly. A row deleted meanwhile is not made
// again by an update.
#include <QString>
#include <functional>
#include <QStringList>
#include <map>

namespace vendrana {

// A row's values by column name.
using RecordValues = std::map<QString, QString>;

struct ShownRecord {
    // The row as the database held it when the window took it up.
    RecordValues stored;
    // The form read back right after it showed that row (the window's own
    // rendering of it, so that a field the user did not touch compares equal
    // whatever form the window gives its text).
    RecordValues shown;
    bool Empty() const { return stored.empty(); }
};

struct ShownRecordComparison {
    QStringList changed;  // changed by the user: the columns to write
    QStringList clashing; // changed by the user and elsewhere, to different values
};
// Plain rule over the window's snapshot, the typed record and the row as
// stored now. Columns of `typed` only; a column missing from `shown` counts
// as changed by the user.
ShownRecordComparison CompareWithShown(const ShownRecord& shown, const RecordValues& typed, const RecordValues& now);

// Which row: its key columns and their values (a table of one row, the
// company's, has none). A key column stored as typed and compared by the
// one key rule (a price list's name) is named in `sameKeyColumns` too.
struct RecordKey {
    QStringList columns;
    QStringList values;
    QStringList sameKeyColumns;
};
inline RecordKey KeyOf(const QString& column, const QString& value)
{
    return {{column}, {value}};
}

// The row `key` of `table` as stored, read for the columns of `columns`.
struct [[nodiscard]] StoredRecordRead {
    bool ok = false;
    QString error;
    bool found = false;
    RecordValues values;
};
StoredRecordRead ReadStoredRecord(int db, const QString& table, const RecordKey& key, const QStringList& columns);

enum class ShownRecordOutcome {
    Written,  // the changed columns were written (none: nothing to write)
    Clashing, // refused: `clashing` were changed elsewhere too; nothing written
    Gone,     // refused: the row was deleted meanwhile; nothing written
    Made,     // refused: the row a window entered as new was made meanwhile; nothing written
    Failed,   // a statement failed; `error`
};
struct [[nodiscard]] ShownRecordWrite {
    ShownRecordOutcome outcome = ShownRecordOutcome::Failed;
    QString error;
    QString sql;       // the update that ran, with "?" placeholders ("" when nothing was written)
    RecordValues now;  // the row as stored before the write (Clashing: as the window should show it)
    QStringList changed, clashing;
};
// Inside the caller's BEGIN IMMEDIATE transaction: reads the row again,
// compares it with the window's snapshot and the typed record
// (CompareWithShown) and writes only the columns the user changed. Every
// master-data save of a row taken up for change passes here.
ShownRecordWrite WriteShownRecord(int db, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                  const RecordValues& typed);

// WriteShownRecord for a save that writes this one row, in a BEGIN
// IMMEDIATE transaction of its own, committed when Written; a failed BEGIN
// or COMMIT is Failed with the database's reason.
ShownRecordWrite SaveShownRecord(int db, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                 const RecordValues& typed);
// The same, after `mayWrite` inside the transaction (checks of the save's
// own under the write lock); false from it writes nothing (the outcome is
// then Failed, the caller knows why).
ShownRecordWrite SaveShownRecord(int db, const QString& table, const RecordKey& key, const ShownRecord& shown,
                                 const RecordValues& typed, const std::function<bool()>& mayWrite);

// For an insert, inside the caller's transaction: the row `key` stored
// meanwhile by another window or workstation refuses it (Made, `now` the
// row as stored for the columns of `typed`, `changed` the columns the user
// filled with another value than stored); no row: Written, nothing done.
ShownRecordWrite RefuseRowMadeMeanwhile(int db, const QString& table, const RecordKey& key, const RecordValues& typed);

// What a window shows of a row it offers to delete (a list row, the form of
// a row taken up): its columns and their values as shown, and how a stored
// row is rendered so (none: as stored).
using RenderAsShown = std::function<RecordValues(const RecordValues& stored)>;
// Before a row a window shows is deleted, inside the caller's BEGIN
// IMMEDIATE transaction: the row `key` of `table` is read again for the
// columns of `shown`. A row deleted meanwhile is Gone; a row another window
// or workstation changed since (a column that no longer renders as shown) is
// Clashing, `now` the row as stored and `clashing` the columns that differ;
// nothing may then be deleted. Written: the row is still as shown.
ShownRecordWrite CheckShownRecordBeforeDelete(int db, const QString& table, const RecordKey& key,
                                              const RecordValues& shown, const RenderAsShown& asShown = {});
// The same, and the one row deleted when it is still as shown (Written,
// `sql` the delete). Every delete of a row a window shows passes here, or
// through the check above where more goes with the row.
ShownRecordWrite DeleteShownRecord(int db, const QString& table, const RecordKey& key, const RecordValues& shown,
                                   const RenderAsShown& asShown = {});

// The value of `column` in `values` ("" when it has none; `present` says
// whether it has one).
inline QString ValueOf(const RecordValues& values, const QString& column, bool* present = nullptr)
{
    const auto it = values.find(column);
    if (present)
        *present = it != values.end();
    return it == values.end() ? QString() : it->second;
}

// The record a window shows after a clash: the row as stored now with the
// user's changed columns over it.
RecordValues StoredWithChanges(const RecordValues& now, const RecordValues& typed, const QStringList& changed);

} // namespace vendrana
