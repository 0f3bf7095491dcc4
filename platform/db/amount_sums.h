#pragma once
// Counting rows and summing a column of stored amounts inside SQLite: a list
// of a million documents shows its count and net total without handing a
// million texts to the program. The amounts are read as Money::ReadStored
// reads them and summed exactly.
#include "platform/db/database.h"
#include "platform/text/money.h"

#include <QString>

namespace platform::db {

struct [[nodiscard]] AmountSum {
    bool ok = false;
    QString error;
    qint64 rows = 0;
    Money sum;
};

// The rows of "FROM <fromWhere>" (a table and its conditions, with
// `params` bound to its placeholders) and the sum of their `column`.
AmountSum SumStoredAmounts(int db, const QString& column, const QString& fromWhere, const Params& params = {});

} // namespace platform::db
