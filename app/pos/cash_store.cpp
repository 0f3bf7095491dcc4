#include "app/pos/cash_store.h"

#include "app/base/cash_rows.h"
#include "app/base/sale_goods_rows.h"

#include "app/documents/shown_cash_level.h"
#include "app/pos/pos_store_parts.h"
#include "app/pos/till_rules.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/db/sql_keys.h"

#include <algorithm>

namespace vendrana::pos {

namespace db = platform::db;

namespace {

// The day of a stored date as "yyyymmdd" compared with ?1 .. ?2, spelled as
// the index `Barzahlung_Tag` is. Only a first cut: every day that CashDay
// reads (blanks around it allowed) falls inside it, and the rules then read
// each day strictly and drop the ones that name no day.
QString DayBetween(const QString& column)
{
    return db::TrimmedDayKeySql(column) + QStringLiteral(" BETWEEN ?1 AND ?2");
}

// The level is read inside the transaction, so a till or another workstation
// booking meanwhile waits for this booking and is never lost. A booking made
// on a level the user was shown (`shownLevel`) books nothing when the level
// moved since (LevelMoved, the level now in `newLevel`).
template <typename Amount>
CashBookingResult Book(const std::optional<Money>& shownLevel, const QString& datum, const QString& user, int decimals,
                       int connection, const QString& rowKind, Amount amountFor)
{
    CashBookingResult result;
    RunBookingTransaction(connection, result, CashBookingFailure::LevelWrite, [&](auto& fail) {
        const documents::ShownCashLevel level = documents::CheckShownCashLevel(shownLevel, decimals, connection);
        switch (level.check) {
        case documents::ShownCashLevelCheck::Same:
            break;
        case documents::ShownCashLevelCheck::Moved:
            result.failure = CashBookingFailure::LevelMoved;
            result.newLevel = level.now;
            return false;
        case documents::ShownCashLevelCheck::ReadFailed:
            return fail(CashBookingFailure::LevelRead);
        }
        bool ok = true;
        const Money current = shownLevel ? level.now : documents::ReadDrawerLevel(&ok, connection);
        if (!ok)
            return fail(CashBookingFailure::LevelRead);
        QString text;
        amountFor(current, result.amount, result.newLevel, text);
        if (!result.amount.IsValid() || result.amount.Abs() > Money::MaxInput()
            || !documents::DrawerLevelInRange(result.newLevel)) {
            result.failure = CashBookingFailure::OutOfRange;
            return false;
        }
        const QString amount = documents::BookedFigureText(result.amount, decimals);
        const QString newLevel = documents::BookedFigureText(result.newLevel, decimals);
        if (!db::ExecuteUpdate(connection, InsertPaymentRowSql(), {text, datum, amount, KindCash, user, newLevel, rowKind}))
            return fail(CashBookingFailure::Insert);
        if (!db::ExecuteUpdate(connection, documents::CashLevelWriteSql(), {newLevel}))
            return fail(CashBookingFailure::LevelWrite);
        result.row = CashBookRowFor(datum, text, amount, user, rowKind);
        return true;
    });
    if (!result.ok())
        result.row = {};
    return result;
}

} // namespace

QString CashBookSql()
{
    // The day first: the key rule's "?" is then the third parameter.
    return QStringLiteral("SELECT Datum, BelegNr, Zahlungsbetrag, Benutzer, %1 FROM Barzahlung WHERE %2 AND %3 "
                          "ORDER BY rowid")
        .arg(CashRowKindColumn, DayBetween(QStringLiteral("Datum")), db::SameKeySql(QStringLiteral("Zahlungsart")));
}

QStringList CashBookParams(const CashRange& range)
{
    return {range.FromKey(), range.ToKey(), KindCash};
}

CashBookRead ReadCashBook(const CashRange& range, int connection)
{
    CashBookRead read;
    db::Query q = db::QueryDatabase(connection, CashBookSql(), CashBookParams(range));
    while (q.NextRow()) {
        const QString datum = q.ColumnText(0);
        if (range.Contains(datum))
            read.rows.push_back(CashBookRowFor(datum, q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4)));
    }
    return FinishedRead(q, std::move(read));
}

CashLevelRead ReadCashLevel(int connection)
{
    CashLevelRead read;
    bool ok = true;
    read.level = documents::ReadDrawerLevel(&ok, connection);
    if (!ok)
        return FailedRead<CashLevelRead>(db::LastDatabaseError(connection));
    read.ok = true;
    return read;
}

CashBookingResult BookCashMovement(const QString& text, const QString& datum, const Money& amount, const QString& user,
                                   int decimals, int connection, const std::optional<Money>& shownLevel)
{
    return Book(shownLevel, datum, user, decimals, connection, CashRowKindCashBook,
                [&](const Money& level, Money& booked, Money& newLevel, QString& rowText) {
                    booked = amount.Round(decimals, platform::Rounding::HalfAwayFromZero);
                    newLevel = level + booked;
                    rowText = text;
                });
}

CashBookingResult BookCountedLevel(const Money& counted, const Money& shownLevel, const QString& datum,
                                   const QString& user, int decimals, int connection)
{
    // The difference the user confirmed holds only against the level it was
    // worked out from: a level moved meanwhile is asked about again.
    return Book(shownLevel, datum, user, decimals, connection, CashRowKindCountedLevel,
                [&](const Money& level, Money& booked, Money& newLevel, QString& rowText) {
                    const Money count = counted.Round(decimals, platform::Rounding::HalfAwayFromZero);
                    booked = count - level;
                    newLevel = count;
                    rowText = CountedLevelPrefix + count.ToText(decimals);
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
    return FinishedRead(q, std::move(read));
}

namespace {

NamesRead ReadNames(const QString& sql, int connection)
{
    NamesRead read;
    db::Query q = db::QueryDatabase(connection, sql);
    while (q.NextRow())
        read.names << q.ColumnText(0);
    return FinishedRead(q, std::move(read));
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

namespace {

// A cash-sale head that was paid: only a till receipt its payment key has
// not settled yet has no payment kind (the desk and the touch entry store
// cash when their payment field is empty).
QString PaidHead(const QString& alias)
{
    return CashSalePaidSql(alias);
}

} // namespace

namespace {

// A paid sale that has no goods rows (written by the previous release, or
// imported): its positions count on its head's date, as they always did.
QString WithoutGoodsRows(const QString& alias)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 w WHERE w.BelegNr = %2BelegNr)").arg(SaleGoodsTable, alias);
}

} // namespace

QString PositionSumsSql()
{
    // The goods rows by the day they were booked; the sales without any by
    // their head's date.
    return QStringLiteral("SELECT Datum, ArtWG, Mwst, Art, Brutto, Gesamt, Mwst_Betrag, Menge, COUNT(*) FROM ("
                          "SELECT w.Datum AS Datum, a.ArtWG AS ArtWG, w.Mwst AS Mwst, w.Art AS Art, w.Brutto AS Brutto, "
                          "w.Gesamt AS Gesamt, w.Mwst_Betrag AS Mwst_Betrag, w.Menge AS Menge "
                          "FROM %4 w LEFT JOIN Artikel a ON a.Artikelnummer = w.ArtNr "
                          "WHERE %5 AND w.Art <> '%6' "
                          "UNION ALL "
                          "SELECT h.Datum, a.ArtWG, p.Mwst, %3, p.Brutto, p.Gesamt, p.Mwst_Betrag, p.Menge "
                          "FROM Barverkauf_Pos p JOIN Barverkauf_Head h ON h.BelegNr = p.BelegNr "
                          "LEFT JOIN Artikel a ON a.Artikelnummer = p.ArtNr "
                          "WHERE %1 AND %2 AND %7) "
                          "GROUP BY Datum, ArtWG, Mwst, Art, Brutto, Gesamt, Mwst_Betrag, Menge")
        .arg(DayBetween(QStringLiteral("h.Datum")), PaidHead(QStringLiteral("h.")),
             PositionKindSql(QStringLiteral("p.Artikelbezeichnung")), SaleGoodsTable,
             DayBetween(QStringLiteral("w.Datum")), SaleGoodsReceiptOnly, WithoutGoodsRows(QStringLiteral("h.")));
}

QString PaymentSumsSql()
{
    // The row kind: a sale's payment (0), a payment in or out of the cash
    // book (1), the difference of a counted level (2).
    // A payment kind in any case ("Bar") is its kind by the one key rule.
    return QStringLiteral("SELECT Datum, %4 AS Art_Zahlung, Zahlungsbetrag, COUNT(*), "
                          "CASE coalesce(%2, '') WHEN '%3' THEN 1 WHEN '%5' THEN 2 ELSE 0 END AS Art "
                          "FROM Barzahlung "
                          "WHERE %4 IN ('BAR', 'MAESTRO', 'KREDITKARTE') AND %1 "
                          "GROUP BY Datum, Art_Zahlung, Zahlungsbetrag, Art")
        .arg(DayBetween(QStringLiteral("Datum")), CashRowKindColumn, CashRowKindCashBook,
             db::KeyRuleSql(QStringLiteral("Zahlungsart")), CashRowKindCountedLevel);
}

QStringList GroupedReadParams(const CashRange& range)
{
    return {range.FromKey(), range.ToKey()};
}

namespace {

// `count` rows of the stored amount `text`.
Money Times(const QString& text, qint64 count)
{
    return Money::ReadStored(text) * count;
}

} // namespace

PositionSumsRead ReadPositionSums(const CashRange& range, int connection)
{
    PositionSumsRead read;
    db::Query q = db::QueryDatabase(connection, PositionSumsSql(), GroupedReadParams(range));
    while (q.NextRow()) {
        PositionSum sum;
        sum.Datum = q.ColumnText(0);
        sum.ArtWG = q.ColumnText(1);
        sum.Mwst = q.ColumnText(2);
        sum.kind = static_cast<PositionKind>(q.ColumnText(3).toInt());
        const qint64 count = q.ColumnText(8).toLongLong();
        sum.gross = Times(q.ColumnText(4), count);
        sum.net = Times(q.ColumnText(5), count);
        sum.vat = Times(q.ColumnText(6), count);
        sum.quantity = Times(q.ColumnText(7), count);
        read.sums.push_back(std::move(sum));
    }
    return FinishedRead(q, std::move(read));
}

PaymentSumsRead ReadPaymentSums(const CashRange& range, int connection)
{
    PaymentSumsRead read;
    db::Query q = db::QueryDatabase(connection, PaymentSumsSql(), GroupedReadParams(range));
    while (q.NextRow())
        read.sums.push_back({q.ColumnText(0), q.ColumnText(1), Times(q.ColumnText(2), q.ColumnText(3).toLongLong()),
                             static_cast<PaymentRowKind>(q.ColumnText(4).toInt())});
    return FinishedRead(q, std::move(read));
}

TurnoverSumsRead ReadTurnoverSums(const CashRange& range, int connection)
{
    TurnoverSumsRead read;
    // Both reads run even when the first fails, so that the report shows
    // what could be read. The transaction's own end is not looked at: a
    // read leaves nothing to keep, and a commit failing after both reads
    // ran leaves the sums as they were read, in one state.
    const db::ReadTransaction reads = db::ReadInTransaction(connection, [&] {
        read.positions = ReadPositionSums(range, connection);
        read.payments = ReadPaymentSums(range, connection);
        return read.positions.ok && read.payments.ok;
    });
    if (!reads.began) {
        read.positions.error = reads.error;
        read.payments.error = reads.error;
    }
    return read;
}

OperatorSumsRead ReadOperatorSums(const CashRange& range, int connection)
{
    OperatorSumsRead read;
    // The goods rows by the day and operator of their booking (with the
    // receipts they count); the sales without any by their head.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT Datum, Benutzer, Betrag, Belege, COUNT(*) FROM ("
                       "SELECT w.Datum AS Datum, w.Benutzer AS Benutzer, w.Brutto AS Betrag, w.Belege AS Belege "
                       "FROM %3 w WHERE %4 "
                       "UNION ALL "
                       "SELECT h.Datum, h.Benutzer, h.Inklusive, '1' FROM Barverkauf_Head h WHERE %1 AND %2 AND %5) "
                       "GROUP BY Datum, Benutzer, Betrag, Belege")
            .arg(DayBetween(QStringLiteral("h.Datum")), PaidHead(QStringLiteral("h.")), SaleGoodsTable,
                 DayBetween(QStringLiteral("w.Datum")), WithoutGoodsRows(QStringLiteral("h."))),
        GroupedReadParams(range));
    while (q.NextRow()) {
        const qint64 count = q.ColumnText(4).toLongLong();
        read.sums.push_back(
            {q.ColumnText(0), q.ColumnText(1), Times(q.ColumnText(2), count), q.ColumnText(3).toLongLong() * count});
    }
    return FinishedRead(q, std::move(read));
}

} // namespace vendrana::pos
