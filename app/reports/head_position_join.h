#pragma once
// How every evaluation and list joins a document's positions to its head:
// by `BelegNr` as stored. The key columns have no type affinity, so SQL's
// "=" joins a text only to the same text and a number only to the same
// number; the reads that join the rows in memory (the overall evaluation)
// key them by platform::db::StoredRow::KeyBytes, which joins alike. A head
// whose number was stored as the integer 200 (a restore or an import from
// elsewhere can do that) and positions holding the text "200" are thus
// joined nowhere, instead of counting in one evaluation and not another.
#include <QString>

namespace vendrana::reports {

// " FROM <positions> p JOIN <heads> h ON h.BelegNr = p.BelegNr"
inline QString PositionsWithHeadsSql(const QString& positionTable, const QString& headTable)
{
    return QStringLiteral(" FROM %1 p JOIN %2 h ON h.BelegNr = p.BelegNr").arg(positionTable, headTable);
}

} // namespace vendrana::reports
