/*
 * Reads and moves the per-kind number counters and issued-number marks in table Einstellungen, and
 * decides whether a document number is free. Everything runs on the caller's connection, so it
 * falls inside the caller's transaction. Column and table names come from KindInfo(kind), and the
 * number readings come from document_numbering (CounterRaisedTo, PlainDocumentNumber,
 * ComparedDocumentNumber). Each function reports a failed read or write the same way: it returns
 * false or nullopt and, when `error` is given, copies the connection's last database error into
 * it.
 */
#include "app/shell/number_counter_store.h"

#include "app/base/document_numbering.h"
#include "platform/db/database.h"

#include <algorithm>

namespace vendrana {

namespace db = platform::db;

// The counter is read as text from the first row. CounterRaisedTo gives nullopt when the counter
// stays as it is, which counts as success without a write. The update has no WHERE, so it sets the
// column in every row of Einstellungen.
bool RaiseNumberCounter(int connection, DocumentKind kind, qint64 number, QString* error)
{
    const QString column = KindInfo(kind).CounterColumn();
    bool ok = true;
    const QString counter = db::QueryValue(
        connection, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(column), {}, QString(), &ok);
    if (!ok) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return false;
    }
    const std::optional<QString> raised = CounterRaisedTo(counter, number);
    if (!raised)
        return true;
    if (!db::ExecuteUpdate(connection, QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(column), {*raised})) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return false;
    }
    return true;
}

std::optional<qint64> HighestStoredNumber(int connection, DocumentKind kind, QString* error)
{
    bool ok = true;
    // GLOB '*[^0-9]*' matches any text holding a non-digit, so only digit-only texts of at most 18
    // characters are cast, and these fit a 64-bit integer. MAX compares integers, so among "9",
    // "10" and "12a" the result is 10. With no such row MAX is NULL, which arrives as empty text.
    const QString highest = db::QueryValue(
        connection,
        QStringLiteral("SELECT MAX(CAST(BelegNr AS INTEGER)) FROM %1 WHERE BelegNr <> '' AND BelegNr NOT GLOB '*[^0-9]*' "
                       "AND length(BelegNr) <= 18")
            .arg(KindInfo(kind).HeadTable()),
        {}, QString(), &ok);
    if (!ok) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return std::nullopt;
    }
    // Empty text converts to 0; the max keeps the result from going below 0.
    return std::max<qint64>(highest.toLongLong(), 0);
}

std::optional<qint64> HighestIssuedNumber(int connection, DocumentKind kind, QString* error)
{
    bool ok = true;
    // coalesce turns a NULL column into 0, and a stored negative value is lifted to 0 below.
    const QString issued = db::QueryValue(
        connection, QStringLiteral("SELECT coalesce(%1, 0) FROM Einstellungen LIMIT 1").arg(KindInfo(kind).IssuedColumn()),
        {}, QString(), &ok);
    if (!ok) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return std::nullopt;
    }
    return std::max<qint64>(issued.toLongLong(), 0);
}

// A number that is not plain is not recorded and still counts as success. The WHERE lets the
// update only raise the mark: with 120 stored, recording "95" changes no row and "130" stores 130.
bool RecordIssuedNumber(int connection, DocumentKind kind, const QString& number, QString* error)
{
    const std::optional<qint64> plain = PlainDocumentNumber(number);
    if (!plain)
        return true;
    const QString column = KindInfo(kind).IssuedColumn();
    if (!db::ExecuteUpdate(connection,
                           QStringLiteral("UPDATE Einstellungen SET %1 = CAST(?1 AS INTEGER) "
                                          "WHERE coalesce(%1, 0) < CAST(?1 AS INTEGER)")
                               .arg(column),
                           {QString::number(*plain)})) {
        if (error)
            *error = db::LastDatabaseError(connection);
        return false;
    }
    return true;
}

// The checks run in a fixed order, and the first that matches decides. First a hand-asked number
// above the highest, then a number already taken, then one issued before, then a non-plain number
// given before, and for delivery notes a number named by a sale's link. `ok` turns false only when
// a read fails.
std::optional<NumberRefusal> RefusedNumber(int connection, DocumentKind kind, const QString& number,
                                           qint64 highestIssued, bool byCounter, bool* ok, QString* error)
{
    *ok = true;
    if (!byCounter && AskedNumberAboveHighest(number))
        return NumberRefusal{.why = NumberRefusal::Why::AboveHighest};
    // Returns nullopt like a free number, so the caller has to read `ok` to tell the two apart.
    const auto failed = [&]() -> std::optional<NumberRefusal> {
        *ok = false;
        if (error)
            *error = db::LastDatabaseError(connection);
        return std::nullopt;
    };
    // A plain number is taken by a head that stands for the same number
    // written otherwise ("007" by "7"): the rows that may (the same text, or
    // one SQLite reads as the same integer), then the one comparison.
    const std::optional<qint64> plain = PlainDocumentNumber(number);
    const QString compared = ComparedDocumentNumber(number);
    // ?2 is empty for a number that is not plain, which switches the integer comparison off and
    // leaves only the exact text match.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT BelegNr FROM %1 WHERE BelegNr = ?1 "
                       "OR (?2 <> '' AND CAST(BelegNr AS INTEGER) = CAST(?2 AS INTEGER))")
            .arg(KindInfo(kind).HeadTable()),
        {number, plain ? QString::number(*plain) : QString()});
    bool taken = false;
    // The scan stops at the first equal row. q.ok() is checked after the loop, so a read that
    // broke off midway is still reported.
    while (!taken && q.NextRow())
        taken = ComparedDocumentNumber(q.ColumnText(0)) == compared;
    if (!q.ok())
        return failed();
    if (taken)
        return NumberRefusal{};
    if (NumberIssuedBefore(number, highestIssued))
        return NumberRefusal{.why = NumberRefusal::Why::IssuedBefore, .highestIssued = highestIssued};
    // Only a number that is not plain is looked up among the given numbers, by the number and the
    // kind's short code.
    if (DeletedNumberNeverGivenAgain(kind) && !plain) {
        bool given = true;
        const QString count = db::QueryValue(
            connection, QStringLiteral("SELECT COUNT(*) FROM Vergebene_Belegnummern WHERE BelegNr = ? AND Belegart = ?"),
            {number, KindInfo(kind).ShortCode()}, QString(), &given);
        if (!given)
            return failed();
        if (count.toInt() > 0)
            return NumberRefusal{.why = NumberRefusal::Why::GivenBefore};
    }
    if (kind != DocumentKind::DeliveryNote)
        return std::nullopt;
    // The link names its notes as typed ("Lieferschein Nr. 1, 2"): the rows
    // that hold the number's digits at all, then the link's own reading.
    for (const DocumentKind sale : {DocumentKind::Invoice, DocumentKind::CashSale}) {
        // instr only narrows the rows: number "1" also finds a link holding "12", and only the
        // list DeliveryNotesOfLink reads out of the link decides.
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT BelegNr, Lieferschein FROM %1 WHERE instr(Lieferschein, ?) > 0")
                .arg(KindInfo(sale).HeadTable()),
            {number});
        while (q.NextRow()) {
            if (DeliveryNotesOfLink(q.ColumnText(1)).contains(number))
                return NumberRefusal{.why = NumberRefusal::Why::NamedByLink, .namingKind = sale,
                                     .namingNumber = q.ColumnText(0)};
        }
        if (!q.ok())
            return failed();
    }
    return std::nullopt;
}

} // namespace vendrana
