#include "app/documents/order_backlog_store.h"

#include "app/base/document_kinds.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_rules.h"
#include "app/documents/stock_store.h"
#include "app/documents/store_statements.h"
#include "app/masterdata/stock/stock_rules.h"

#include <vector>

namespace vendrana::documents {

namespace db = platform::db;
using platform::Money;

namespace {

// The row an article's whole backlog stands on: the preferred row when it
// names the article, else the article's first main row, else its first
// set component; empty when the order does not hold the article.
QString BacklogRow(const std::vector<DocumentPosition>& rows, const QString& article, const QString& preferred)
{
    const DocumentPosition* firstMain = nullptr;
    const DocumentPosition* firstComponent = nullptr;
    for (const DocumentPosition& row : rows) {
        if (row.ArtNr != article)
            continue;
        if (!preferred.isEmpty() && row.PosNr == preferred)
            return row.PosNr;
        const DocumentPosition*& first = IsSetComponentPosNo(row.PosNr) ? firstComponent : firstMain;
        if (first == nullptr)
            first = &row;
    }
    return firstMain != nullptr ? firstMain->PosNr : firstComponent != nullptr ? firstComponent->PosNr : QString();
}

// What the order's rows reserve of each article under `status`.
std::map<QString, Money> Reservations(const QString& status, const std::vector<DocumentPosition>& rows)
{
    std::map<QString, Money> reserved;
    for (const DocumentPosition& row : rows)
        if (!row.ArtNr.trimmed().isEmpty())
            reserved[row.ArtNr] += OpenBookedQuantity(DocumentKind::Order, status, row);
    return reserved;
}

struct OrderFigures {
    Money ordered, owed;
};

// Ordered and owed per article over all rows of the order, with sign.
std::map<QString, OrderFigures> FiguresPerArticle(const std::vector<DocumentPosition>& rows)
{
    std::map<QString, OrderFigures> figures;
    for (const DocumentPosition& row : rows) {
        if (row.ArtNr.trimmed().isEmpty())
            continue;
        figures[row.ArtNr].ordered += Money::ReadStored(row.Menge);
        figures[row.ArtNr].owed += Money::ReadStored(row.Rueckstand);
    }
    return figures;
}

} // namespace

OrderBacklogResult SettleOrderBacklog(const OrderBacklogChange& change, int connection)
{
    OrderBacklogResult result;
    const auto failed = [&result](const QString& error) {
        result.ok = false;
        result.error = error;
        return result;
    };
    const StoredHeadRead head = ReadStoredHead(DocumentKind::Order, change.order, connection);
    if (!head.ok)
        return failed(head.error);
    result.ok = true;
    if (!head.found)
        return result;
    const QString open = DocumentStatusText(DocumentStatus::Open);
    const QString done = DocumentStatusText(DocumentStatus::Done);
    const QString partly = DocumentStatusText(DocumentStatus::PartlyDelivered);
    const QString statusBefore = head.head.Status;
    if (change.onlyDeliveredOrders && statusBefore != done && statusBefore != partly)
        return result;
    PositionRowsRead rows = ReadDocumentPositions(DocumentKind::Order, change.order, connection);
    if (!rows.ok)
        return failed(rows.error);
    const std::map<QString, Money> reservedBefore = Reservations(statusBefore, rows.rows);

    for (const auto& [article, rise] : change.mayRise) {
        const auto preferred = change.preferredRow.find(article);
        const QString backlogRow
            = BacklogRow(rows.rows, article, preferred == change.preferredRow.end() ? QString() : preferred->second);
        if (article.trimmed().isEmpty() || backlogRow.isEmpty())
            continue;
        result.orderFound = true;
        const OrderArticleRead read = ReadOrderArticle(change.order, article, connection);
        if (!read.ok)
            return failed(read.error);
        // Only a part-delivered order holds a backlog: a done one had its
        // rest carried on or written off.
        const Money owedBefore = statusBefore == partly ? read.owed : Money();
        const Money owed
            = OrderBackorder(read.ordered, read.delivered, owedBefore, change.wholeRise ? read.ordered : rise);
        bool standsOnItsRow = true;
        for (const DocumentPosition& row : rows.rows)
            if (row.ArtNr == article && row.PosNr != backlogRow && !Money::ReadStored(row.Rueckstand).IsZero())
                standsOnItsRow = false;
        if (owed == read.owed && standsOnItsRow)
            continue;
        // What the order owes is written as the rows hold it: a fraction
        // ordered while more decimals were set stays that fraction.
        const QString owedText = owed.IsZero() ? QString() : stock::StoredFigureText(owed, change.qtyDecimals);
        for (DocumentPosition& row : rows.rows)
            if (row.ArtNr == article)
                row.Rueckstand = row.PosNr == backlogRow ? owedText : QString();
        if (!detail::Execute(connection,
                             QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = '' WHERE BelegNr = ? AND ArtNr = ? "
                                            "AND PosNr <> ?"),
                             {change.order, article, backlogRow})
            || detail::ExecuteOne(connection,
                                  QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = ? WHERE BelegNr = ? AND PosNr = ?"),
                                  {owedText, change.order, backlogRow})
                   != db::RowUpdate::Changed)
            return failed(db::LastDatabaseError(connection));
        result.changed = true;
    }
    if (!result.changed)
        return result;

    // Decided per article: the order is part delivered while any article
    // owes anything, whatever its sign, and open again as a whole when
    // every article owes all it ordered (nothing of it is delivered).
    const std::map<QString, OrderFigures> figures = FiguresPerArticle(rows.rows);
    bool anyOwed = false;
    bool nothingDelivered = change.reopenWhenNothingDelivered;
    for (const auto& [article, f] : figures) {
        anyOwed = anyOwed || !f.owed.IsZero();
        nothingDelivered = nothingDelivered && f.owed == f.ordered;
    }
    const QString status = nothingDelivered ? open : anyOwed ? partly : done;
    if (nothingDelivered) {
        for (DocumentPosition& row : rows.rows)
            row.Rueckstand.clear();
        if (!detail::Execute(connection, QStringLiteral("UPDATE Auftrag_Pos SET Rueckstand = '' WHERE BelegNr = ?"),
                             {change.order}))
            return failed(db::LastDatabaseError(connection));
    }
    if (status != statusBefore
        && detail::ExecuteOne(connection, QStringLiteral("UPDATE Auftrag_Head SET Status = ? WHERE BelegNr = ?"),
                              {status, change.order})
               != db::RowUpdate::Changed)
        return failed(db::LastDatabaseError(connection));

    // `Reserviert` follows what the order holds under its status before and after.
    std::map<QString, Money> moves = Reservations(status, rows.rows);
    for (const auto& [article, quantity] : reservedBefore)
        moves[article] -= quantity;
    for (const auto& [article, quantity] : moves) {
        if (quantity.IsZero())
            continue;
        StockMovement m;
        m.articleNo = article;
        m.effect = StockEffect::Reserve;
        m.quantity = quantity; // what the rows hold, to their last decimal
        m.qtyDecimals = change.qtyDecimals;
        const StockMovementResult moved = BookStockMovement(m, connection);
        if (!moved.ok)
            return failed(moved.error);
    }
    return result;
}

} // namespace vendrana::documents
