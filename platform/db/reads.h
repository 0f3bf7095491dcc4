#pragma once
// Reads that say for themselves how they ended: a count, and a read
// transaction whose BEGIN may fail before the work runs.
#include "platform/db/database.h"

#include <QString>
#include <functional>

namespace platform::db {

// SELECT COUNT(*) … (or any query whose first column of its one row is a
// whole number): the number, or the failure with the database's reason.
struct [[nodiscard]] CountRead {
    bool ok = false;
    qint64 count = 0;
    QString error;
};
CountRead CountRows(int db, const QString& sql, const Params& params = {});

// RunInReadTransaction, with its end told: `began` when the BEGIN succeeded
// and `work` ran; `ok` when the work returned true and the end succeeded.
// A failed BEGIN is a failure with the database's reason in `error` (the
// work, which did not run, named none); a work that failed names its own
// reason in its result, and `error` stays empty.
struct [[nodiscard]] ReadTransaction {
    bool began = false;
    bool ok = false;
    QString error;
};
ReadTransaction ReadInTransaction(int db, const std::function<bool()>& work);

} // namespace platform::db
