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

// The amount stored in `column` as a number (a decimal comma read as a
// point): amounts order by value.
inline QString DecimalKeySql(const QString& column)
{
    return QStringLiteral("CAST(replace(%1, ',', '.') AS REAL)").arg(column);
}

// The text of `column` without regard to case (ASCII letters).
inline QString NoCaseKeySql(const QString& column)
{
    return column + QStringLiteral(" COLLATE NOCASE");
}

} // namespace platform::db
