#pragma once
// Keys for comparing and ordering stored texts in SQL. An index on such an
// expression serves a query only when the query spells the expression the
// same way: Setup's indexes and the stores' queries both take it from here.
#include <QString>

namespace platform::db {

// The day stored as "dd.mm.yyyy" in `column` as "yyyymmdd" (orders and
// compares as text like the days themselves).
inline QString DayKeySql(const QString& column)
{
    return QStringLiteral("substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2)").arg(column);
}

// The leading whole number of `column` (document numbers).
inline QString IntegerKeySql(const QString& column)
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
}

} // namespace platform::db
