/*
 * Wraps a count query and a read transaction so that each result carries its own outcome;
 * `ReadInTransaction` tells a failed BEGIN apart from failed work by whether the lambda ran.
 */
#include "platform/db/reads.h"

namespace platform::db {

CountRead CountRows(int db, const QString& sql, const Params& params)
{
    CountRead read;
    Query q = QueryDatabase(db, sql, params);
    if (q.NextRow())
        read.count = q.ColumnText(0).toLongLong();
    TakeOutcome(q, read);
    return read;
}

ReadTransaction ReadInTransaction(int db, const std::function<bool()>& work)
{
    ReadTransaction read;
    read.ok = RunInReadTransaction(db, [&] {
        read.began = true;
        return work();
    });
    // `began` is set only inside the lambda, so if it is still false the work never ran and the
    // connection's last error gives the reason.
    if (!read.began)
        read.error = LastDatabaseError(db);
    return read;
}

} // namespace platform::db
