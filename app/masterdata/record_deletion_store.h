#pragma once
// Reads and deletes of the Delete key on master and settings lists: the
// checks that find a record still in use, and the delete itself.
//
// The checks run twice: once before the question, so that a refusal is
// said at once, and again inside the BEGIN IMMEDIATE transaction of the
// delete, so that a use made meanwhile at another workstation still refuses.
#include "app/masterdata/record_deletion_rules.h"

#include <QString>

namespace vendrana::masterdata {

struct [[nodiscard]] DeleteCheck {
    bool ok = false;
    QString error;
    int failedPlace = 0; // place number of the failed check query
    DeleteFacts facts;   // what was read up to a failure
};
DeleteCheck CheckDeletion(const DeleteTarget& target, int db = 0);

enum class DeleteOutcome {
    Deleted,
    Refused,     // the checks inside the transaction refuse (facts tell why)
    CheckFailed, // a check query failed: nothing deleted
    NotFound,    // no row with this key: nothing deleted
    Failed,      // the delete failed
    Gone,        // the row the window shows was deleted meanwhile: nothing deleted
    Changed,     // the row the window shows was changed meanwhile (`now`): nothing deleted
    RightWithdrawn, // the acting user no longer holds the target's right as stored: nothing deleted
};
struct [[nodiscard]] DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Failed;
    DeleteFacts facts;
    QString error;
    int failedPlace = 0;
    QString sql; // the delete statement(s), with "?" placeholders
    RecordValues now; // Changed: the row as stored, for the columns shown
    std::vector<QStringList> nowRows; // Changed, a whole price list: its rows as stored, as the window lists them
};
// The row of `target` as one row of its table (for the shown-row check);
// false for a list whose entries are not one row (a price list's name).
bool ShownRowOf(const DeleteTarget& target, QString* table, RecordKey* key);
// Checks again (DeleteRefusal over CheckDeletion) and deletes in one BEGIN
// IMMEDIATE transaction. The checks walk every statement of
// app/base/reference_rules.h whose target is the deleted record's table:
// rows naming it refuse the delete, or go with it (an article's special
// prices, its bill of materials as the set, its storage places without
// stock), or stay in documents. A price list goes with all its rows, when
// they are still as the window lists them (`shownListRows`).
DeleteResult DeleteRecord(const DeleteTarget& target, int db = 0);

} // namespace vendrana::masterdata
