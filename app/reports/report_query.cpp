/*
 * Runs one report statement on connection 0 and hands each row to the caller's callback while the
 * query steps, then returns ok, or the database's error together with the statement.
 */
#include "app/reports/report_query.h"

#include "platform/db/database.h"

namespace vendrana::reports {

ReadOutcome ReadEachRow(const QString& sql, const QStringList& params,
                        const std::function<void(const platform::db::Query&)>& row)
{
    ReadOutcome outcome;
    outcome.sql = sql;
    platform::db::Query q = platform::db::QueryDatabase(0, sql, params);
    while (q.NextRow())
        row(q);
    // Checked only after the loop, so a failure while stepping is caught, but any rows read before
    // it have already gone to the callback.
    outcome.ok = q.ok();
    if (!outcome.ok) {
        outcome.error = q.error();
    }
    return outcome;
}

} // namespace vendrana::reports
