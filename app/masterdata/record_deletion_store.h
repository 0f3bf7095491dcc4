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
};
struct [[nodiscard]] DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Failed;
    DeleteFacts facts;
    QString error;
    int failedPlace = 0;
    QString sql; // the delete statement(s), with "?" placeholders
    RecordValues now; // Changed: the row as stored, for the columns shown
};
// The row of `target` as one row of its table (for the shown-row check);
// false for a list whose entries are not one row (a price list's name).
bool ShownRowOf(const DeleteTarget& target, QString* table, RecordKey* key);
// Checks again (DeleteRefusal over CheckDeletion) and deletes in one BEGIN
// IMMEDIATE transaction. An article takes its bill-of-materials rows (as the
// set article) and its storage places without stock with it; a price list
// all its rows.
DeleteResult DeleteRecord(const DeleteTarget& target, int db = 0);

} // namespace vendrana::masterdata
