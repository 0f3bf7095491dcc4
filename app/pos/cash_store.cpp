#include "app/pos/cash_store.h"

#include "app/pos/pos_store_parts.h"
#include "app/pos/till_rules.h"
#include "platform/db/database.h"

#include <algorithm>

namespace vendrana::pos {

namespace db = platform::db;

namespace {

QString Scale(int decimals)
{
    qint64 scale = 1;
    for (int i = 0; i < std::max(0, decimals); ++i)
        scale *= 10;
    return QString::number(scale);
}

// A stored amount in minor units (?1 is the scale): the text read as a number,
// with a decimal comma read as a point.
QString Minor(const QString& column)
{
    return QStringLiteral("CAST(ROUND(CAST(REPLACE(%1, ',', '.') AS REAL) * CAST(?1 AS REAL)) AS INTEGER)").arg(column);
}

// The day of a stored date as "yyyymmdd" compared with ?2 .. ?3. Only a first
// cut: the rules read each day strictly and drop the ones that name no day.
QString DayBetween(const QString& column)
{
    return QStringLiteral("substr(trim(%1), 7, 4) || substr(trim(%1), 4, 2) || substr(trim(%1), 1, 2) "
                          "BETWEEN ?2 AND ?3")
        .arg(column);
}

// The level is read inside the transaction, so a till or another workstation
// booking meanwhile waits for this booking and is never lost.
template <typename Amount>
CashBookingResult Book(const QString& datum, const QString& user, int decimals, int connection, Amount amountFor)
{
    CashBookingResult result;
    RunBookingTransaction(connection, result, CashBookingFailure::LevelWrite, [&](auto& fail) {
        bool ok = true;
        const QString level = db::QueryValue(connection, ReadCashLevelSql(), {}, QString(), &ok);
        if (!ok)
            return fail(CashBookingFailure::LevelRead);
        const qint64 current = ToMinorUnits(level, decimals);
        QString text;
        amountFor(current, result.amount, result.newLevel, text);
        const QString amount = FromMinorUnits(result.amount, decimals);
        const QString newLevel = FromMinorUnits(result.newLevel, decimals);
        if (!db::ExecuteUpdate(connection, InsertPaymentRowSql(), {text, datum, amount, KindCash, user, newLevel}))
            return fail(CashBookingFailure::Insert);
        if (!db::ExecuteUpdate(connection, SetCashLevelSql(), {newLevel}))
            return fail(CashBookingFailure::LevelWrite);
        result.row = CashBookRowFor(datum, text, amount, user);
        return true;
    });
    if (!result.ok())
        result.row = {};
    return result;
}

} // namespace

CashBookRead ReadCashBook(const CashRange& range, int connection)
{
    CashBookRead read;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT Datum, BelegNr, Zahlungsbetrag, Benutzer FROM Barzahlung "
                                                   "WHERE Zahlungsart = ? ORDER BY rowid"),
                                    {KindCash});
    while (q.NextRow()) {
        const QString datum = q.ColumnText(0);
        if (range.Contains(datum))
            read.rows.push_back(CashBookRowFor(datum, q.ColumnText(1), q.ColumnText(2), q.ColumnText(3)));
    }
    if (!q.ok())
        return FailedRead<CashBookRead>(q.error());
    return read;
}

CashLevelRead ReadCashLevel(int decimals, int connection)
{
    CashLevelRead read;
    bool ok = true;
    const QString level = db::QueryValue(connection, ReadCashLevelSql(), {}, QString(), &ok);
    if (!ok)
        return FailedRead<CashLevelRead>(db::LastDatabaseError(connection));
    read.level = ToMinorUnits(level, decimals);
    return read;
}

CashBookingResult BookCashMovement(const QString& text, const QString& datum, qint64 amount, const QString& user,
                                   int decimals, int connection)
{
    return Book(datum, user, decimals, connection, [&](qint64 level, qint64& booked, qint64& newLevel, QString& rowText) {
        booked = amount;
        newLevel = level + amount;
        rowText = text;
    });
}

CashBookingResult BookCountedLevel(qint64 counted, const QString& datum, const QString& user, int decimals,
                                   int connection)
{
    return Book(datum, user, decimals, connection, [&](qint64 level, qint64& booked, qint64& newLevel, QString& rowText) {
        booked = counted - level;
        newLevel = counted;
        rowText = CountedLevelPrefix + FromMinorUnits(counted, decimals);
    });
}

// ---------------------------------------------------------------------------
// Reports

ReportHeadRead ReadReportHead(int connection)
{
    ReportHeadRead read;
    db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT Bonkopf1, Bonkopf2, Bonkopf3, Bonkopf4, Bonkopf5, "
                                                               "Bonlogo, Waehrung FROM Einstellungen ORDER BY rowid LIMIT 1"));
    if (q.NextRow()) {
        for (int i = 0; i < 5; ++i)
            read.headLines << q.ColumnText(i);
        read.logoFile = q.ColumnText(5);
        read.currency = q.ColumnText(6);
    }
    if (!q.ok())
        return FailedRead<ReportHeadRead>(q.error());
    return read;
}

namespace {

NamesRead ReadNames(const QString& sql, int connection)
{
    NamesRead read;
    db::Query q = db::QueryDatabase(connection, sql);
    while (q.NextRow())
        read.names << q.ColumnText(0);
    if (!q.ok())
        return FailedRead<NamesRead>(q.error());
    return read;
}

} // namespace

NamesRead ReadProductGroups(int connection)
{
    return ReadNames(QStringLiteral("SELECT WG FROM Warengruppen ORDER BY rowid"), connection);
}

NamesRead ReadUserNames(int connection)
{
    return ReadNames(QStringLiteral("SELECT Name FROM Benutzer ORDER BY rowid"), connection);
}

QString PositionSumsSql()
{
    return QStringLiteral("SELECT h.Datum, a.ArtWG, p.Mwst, "
                          "CASE substr(p.Artikelbezeichnung, 1, 6) WHEN 'STORNO' THEN 1 WHEN 'RETOUR' THEN 2 ELSE 0 END "
                          "AS Art, SUM(%1), SUM(%2), SUM(%3), SUM(CAST(REPLACE(p.Menge, ',', '.') AS REAL)) "
                          "FROM Barverkauf_Pos p JOIN Barverkauf_Head h ON h.BelegNr = p.BelegNr "
                          "LEFT JOIN Artikel a ON a.Artikelnummer = p.ArtNr "
                          "WHERE %4 GROUP BY h.Datum, a.ArtWG, p.Mwst, Art")
        .arg(Minor(QStringLiteral("p.Brutto")), Minor(QStringLiteral("p.Gesamt")), Minor(QStringLiteral("p.Mwst_Betrag")),
             DayBetween(QStringLiteral("h.Datum")));
}

QString PaymentSumsSql()
{
    return QStringLiteral("SELECT Datum, Zahlungsart, SUM(%1) FROM Barzahlung "
                          "WHERE Zahlungsart IN ('BAR', 'MAESTRO', 'KREDITKARTE') AND %2 GROUP BY Datum, Zahlungsart")
        .arg(Minor(QStringLiteral("Zahlungsbetrag")), DayBetween(QStringLiteral("Datum")));
}

QStringList GroupedReadParams(const CashRange& range, int decimals)
{
    return {Scale(decimals), range.FromKey(), range.ToKey()};
}

PositionSumsRead ReadPositionSums(const CashRange& range, int decimals, int connection)
{
    PositionSumsRead read;
    db::Query q = db::QueryDatabase(connection, PositionSumsSql(), GroupedReadParams(range, decimals));
    while (q.NextRow()) {
        PositionSum sum;
        sum.Datum = q.ColumnText(0);
        sum.ArtWG = q.ColumnText(1);
        sum.Mwst = q.ColumnText(2);
        sum.kind = static_cast<PositionKind>(q.ColumnText(3).toInt());
        sum.gross = q.ColumnText(4).toLongLong();
        sum.net = q.ColumnText(5).toLongLong();
        sum.vat = q.ColumnText(6).toLongLong();
        sum.quantity = q.ColumnText(7).toDouble();
        read.sums.push_back(std::move(sum));
    }
    if (!q.ok())
        return FailedRead<PositionSumsRead>(q.error());
    return read;
}

PaymentSumsRead ReadPaymentSums(const CashRange& range, int decimals, int connection)
{
    PaymentSumsRead read;
    db::Query q = db::QueryDatabase(connection, PaymentSumsSql(), GroupedReadParams(range, decimals));
    while (q.NextRow())
        read.sums.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2).toLongLong()});
    if (!q.ok())
        return FailedRead<PaymentSumsRead>(q.error());
    return read;
}

OperatorSumsRead ReadOperatorSums(const CashRange& range, int decimals, int connection)
{
    OperatorSumsRead read;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT Datum, Benutzer, SUM(%1), COUNT(*) FROM Barverkauf_Head "
                                                   "WHERE %2 GROUP BY Datum, Benutzer")
                                        .arg(Minor(QStringLiteral("Inklusive")), DayBetween(QStringLiteral("Datum"))),
                                    GroupedReadParams(range, decimals));
    while (q.NextRow())
        read.sums.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2).toLongLong(), q.ColumnText(3).toLongLong()});
    if (!q.ok())
        return FailedRead<OperatorSumsRead>(q.error());
    return read;
}

} // namespace vendrana::pos
