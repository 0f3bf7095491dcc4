#pragma once
// One read of the reports: a statement run on connection 0, every row handed
// to a callback as it arrives, and the outcome (ok, or the database's error
// text with the statement, so that a caller can report it with its place).
#include <QString>
#include <QStringList>
#include <functional>

namespace platform::db {
class Query;
}

namespace vendrana::reports {

// The outcome of a read: ok, or the database's error text and the statement.
struct [[nodiscard]] ReadOutcome {
    bool ok = false;
    QString error;
    QString sql;
};

// Runs `sql` with `params` bound and calls `row` for each row read.
ReadOutcome ReadEachRow(const QString& sql, const QStringList& params,
                        const std::function<void(const platform::db::Query&)>& row);

} // namespace vendrana::reports
