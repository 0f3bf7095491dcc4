#pragma once
// What the till's and the cash book's stores share: a failed read, and the
// statements on the payment table Barzahlung whose last row keeps the cash
// level. Only for the stores in this folder.
#include <QString>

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

// The cash level as stored (the first row's Kassastand).
inline QString ReadCashLevelSql()
{
    return QStringLiteral("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1");
}

// Sets the cash level (?1) on every row, as the level is kept.
inline QString SetCashLevelSql()
{
    return QStringLiteral("UPDATE Barzahlung SET Kassastand = ?");
}

// A payment row: BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, Kassastand.
inline QString InsertPaymentRowSql()
{
    return QStringLiteral(
        "INSERT INTO Barzahlung (BelegNr, Datum, Zahlungsbetrag, Zahlungsart, Benutzer, Kassastand) VALUES (?, ?, ?, ?, ?, ?)");
}

} // namespace vendrana::pos
