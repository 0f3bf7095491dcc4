#pragma once
// Keys for comparing and ordering stored texts in SQL. An index on such an
// expression serves a query only when the query spells the expression the
// same way: Setup's indexes and the stores' queries both take it from here.
#include <QString>

struct sqlite3;

namespace platform::db {

// Registers the key rule's SQL function (KeyRuleSql), the name order's key
// (NameKeySql) and its collation (NameOrderSql) on `handle`: every connection the programs open
// has them; a raw handle that runs the programs' statements (a benchmark's)
// registers them too. SQLITE_OK or SQLite's code.
int RegisterKeyRuleFunction(sqlite3* handle);

// The day stored as "dd.mm.yyyy" in `column` as "yyyymmdd" (orders and
// compares as text like the days themselves).
inline QString DayKeySql(const QString& column)
{
    return QStringLiteral("substr(%1, 7, 4) || substr(%1, 4, 2) || substr(%1, 1, 2)").arg(column);
}

// DayKeySql of the stored day with the blanks around it trimmed (a day
// " 01.12.2026 " reads as the day it names): the key the cash rows are read
// by, and the one their index is on.
inline QString TrimmedDayKeySql(const QString& column)
{
    return DayKeySql(QStringLiteral("trim(%1)").arg(column));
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

// The key in `expression` (a column, or "?") in the form the one key rule
// compares keys (platform::UpperCaseKey: trimmed, upper case by the code
// page's rule, "ß" and "µ" kept), computed by a function every connection
// of the programs registers (KeyRuleFunction). A key stored as typed (a
// product group, a storage place, a payment kind, the terms, a price list)
// is compared so: KeyRuleSql("WG") + " = " + KeyRuleSql("?"). Never SQL's
// upper() or COLLATE NOCASE, which know ASCII letters only.
inline QString KeyRuleSql(const QString& expression)
{
    return QStringLiteral("vendrana_key(") + expression + QLatin1Char(')');
}
// KeyRuleSql(column) = KeyRuleSql(?): `column` names the same key as the
// parameter bound to it.
inline QString SameKeySql(const QString& column)
{
    return KeyRuleSql(column) + QStringLiteral(" = ") + KeyRuleSql(QStringLiteral("?"));
}

// `column` ordered as names are listed (platform::CompareNames, the German
// alphabet): "ORDER BY " + NameOrderSql("Name1"). Every list a user reads
// by name orders so. Never in an index or view of the schema: the other
// programs opening the file do not know the collation.
inline QString NameOrderSql(const QString& column)
{
    return column + QStringLiteral(" COLLATE vendrana_name");
}

// The key of the name in `expression` (a column) as a list stores it to
// order many rows by an index (platform::StoredNameOrderKey: its bytes
// compare as the names do), computed by a function every connection of the
// programs registers. Only what the programs write calls it: the column it
// fills is a plain text that any program reads, orders and indexes.
inline QString NameKeySql(const QString& expression)
{
    return QStringLiteral("vendrana_name_key(") + expression + QLatin1Char(')');
}

// The text of `column` without regard to case (ASCII letters).
inline QString NoCaseKeySql(const QString& column)
{
    return column + QStringLiteral(" COLLATE NOCASE");
}

} // namespace platform::db
