#pragma once
// What the till's and the cash book's stores share: a failed read, and the
// statements on the payment table Barzahlung, whose first row keeps the cash
// level. Only for the stores in this folder.
#include "app/base/cash_rows.h"
#include "platform/db/database.h"

#include <QString>
#include <utility>

namespace vendrana::pos {

// A read that failed with `error`: not ok, nothing else set.
template <typename Read>
Read FailedRead(const QString& error)
{
    Read read;
    read.ok = false;
    read.error = error;
    return read;
}

// A read whose query `q` has ended: `read` as it is when the query ran to its
// end, otherwise a failed read with the database's reason and none of the
// rows read before the failure.
template <typename Read>
Read FinishedRead(const platform::db::Query& q, Read read)
{
    if (!q.ok())
        return FailedRead<Read>(q.error());
    read.ok = true;
    return read;
}

// Runs `steps(fail)` in one transaction on `connection`. A step that goes
// wrong returns fail(failure): `result` takes the failure and the database's
// error, and the transaction is rolled back. When the commit itself fails,
// `result` takes `commitFailure`. Result has failure, error and ok().
template <typename Result, typename Failure, typename Steps>
void RunBookingTransaction(int connection, Result& result, Failure commitFailure, Steps steps)
{
    auto fail = [&result, connection](Failure failure) {
        result.failure = failure;
        result.error = platform::db::LastDatabaseError(connection);
        return false;
    };
    const bool committed = platform::db::RunInTransaction(connection, [&]() { return steps(fail); });
    if (!committed && result.ok()) {
        result.failure = commitFailure;
        result.error = platform::db::LastDatabaseError(connection);
    }
}

// A row: BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, Kassastand,
// and its kind (a document's payment or a cash-book movement).
inline QString InsertPaymentRowSql()
{
    return QStringLiteral("INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, Kassastand, "
                          "Buchungsart) VALUES (?, ?, ?, ?, ?, ?, ?)");
}

} // namespace vendrana::pos
