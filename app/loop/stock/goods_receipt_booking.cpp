#include "app/loop/stock/goods_receipt_booking.h"

#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/stock_rules.h"
#include "platform/db/database.h"

#include <QSet>
#include <algorithm>
#include <utility>
#include <vector>

namespace vendrana::loop::receipt {

namespace db = platform::db;
using namespace vendrana::stock;

namespace {
struct Failure {
    QString text;
    int place = 0;
};
} // namespace

double OrderedDecrease(double delivered, double outstanding, bool closes)
{
    const double open = std::max(outstanding, 0.0);
    return closes ? open : std::clamp(delivered, 0.0, open);
}

ReceiptResult BookGoodsReceipt(const ReceiptRequest& r, int connection)
{
    ReceiptResult result;
    const bool appending = !r.existingInvoice.isEmpty();
    Failure failure;
    auto fail = [&](const QString& text, int place, const QString& sql) {
        failure = {text, place};
        result.sql = sql;
        result.error = db::LastDatabaseError(connection);
        return false;
    };

    const bool committed = db::RunInTransaction(connection, [&] {
        // The supplier as the head and the journal text name it.
        QString name1, address, lk, zk;
        {
            const QString sql = QStringLiteral("SELECT Name1, Name2, Strasse, Land, PLZ, Ort, LKond, ZKond FROM Lieferanten "
                                               "WHERE LiefNr = ? LIMIT 1");
            db::Query q = db::QueryDatabase(connection, sql, {r.supplier});
            if (q.NextRow()) {
                name1 = q.ColumnText(0);
                address = documents::PartnerAddressBlock(q.ColumnText(0), q.ColumnText(1), q.ColumnText(2),
                                                         q.ColumnText(3), q.ColumnText(4), q.ColumnText(5));
                lk = q.ColumnText(6);
                zk = q.ColumnText(7);
            }
            if (!q.ok())
                return fail(QStringLiteral("DatenbankFehler:"), 37196, sql);
        }

        int nextMain = 1;
        if (appending) {
            result.number = r.existingInvoice;
            const documents::TextListRead numbers =
                documents::ReadPositionNumbers(DocumentKind::IncomingInvoice, result.number, connection);
            if (!numbers.ok)
                return fail(QStringLiteral("DatenbankFehler:"), 37015, QString());
            nextMain = NextMainPosition(numbers.values);
        } else {
            documents::HeadValues head;
            head.partnerNo = r.supplier;
            head.Datum = r.date;
            head.Adresse = address;
            head.LK = lk;
            head.ZK = zk;
            head.Benutzer = r.userName;
            head.Lieferschein = r.deliveryNote;
            head.Rechnung = r.invoiceNo;
            const documents::HeadSave saved = documents::SaveNewHead(DocumentKind::IncomingInvoice,
                                                                     r.typedNumber, r.windowCounter, head, connection);
            result.number = saved.number;
            result.error = saved.error;
            switch (saved.outcome) {
            case documents::HeadSaveOutcome::Saved:
                break;
            case documents::HeadSaveOutcome::NumberTaken:
                result.outcome = ReceiptOutcome::NumberTaken;
                return false;
            case documents::HeadSaveOutcome::NoNumber:
                result.outcome = ReceiptOutcome::NoNumber;
                return false;
            case documents::HeadSaveOutcome::CounterFailed:
                result.outcome = ReceiptOutcome::CounterFailed;
                failure = {QStringLiteral("Belegnummer konnte nicht aktualisiert werden"), 37062};
                return false;
            default:
                result.outcome = ReceiptOutcome::HeadFailed;
                failure = {QStringLiteral("Neuer Beleg konnte nicht angelegt werden"), 37215};
                return false;
            }
            nextMain = 1;
        }

        const QString journalText = QStringLiteral("ER ") + result.number + QStringLiteral(" (") + name1 + QStringLiteral(")");
        QSet<QString> orders;
        QStringList orderList;
        int mainNo = nextMain - 1;
        int componentNo = 0;
        for (const ReceiptLine& line : r.lines) {
            QString posNr;
            if (IsComponentPosition(line.posNr)) {
                posNr = QString::number(mainNo) + QLatin1Char('.') + QString::number(++componentNo);
            } else {
                posNr = QString::number(++mainNo);
                componentNo = 0;
            }
            const double d = ReadFigure(line.delivered);
            const bool closes = ReadFigure(line.backorder) == 0;
            const QString dText = FormatQuantity(d, r.qtyDecimals);

            // What is open now, not what the window listed: another
            // workstation may have delivered the position meanwhile.
            double outstanding = 0;
            {
                const QString sql = QStringLiteral(
                    "SELECT Menge, Liefermenge FROM Bestellung_Pos WHERE BelegNr = ? AND PosNr = ? LIMIT 1");
                db::Query q = db::QueryDatabase(connection, sql, {line.order, line.posNr});
                const bool found = q.NextRow();
                if (!q.ok())
                    return fail(QStringLiteral("DatenbankFehler:"), 37123, sql);
                outstanding = found ? OutstandingQuantity(q.ColumnText(0), q.ColumnText(1)) : 0;
                const QString openNow = FormatQuantity(outstanding, r.qtyDecimals);
                if (!found || outstanding <= 0 || openNow != FormatQuantity(ReadFigure(line.outstanding), r.qtyDecimals)) {
                    result.outcome = ReceiptOutcome::PositionChanged;
                    result.changedOrder = line.order;
                    result.changedPosNr = line.posNr;
                    result.openNow = found ? openNow : FormatQuantity(0, r.qtyDecimals);
                    return false;
                }
            }

            // The order position: delivered grows, or the position closes.
            const QString posSql = QStringLiteral(
                "UPDATE Bestellung_Pos SET Liefermenge = CASE WHEN ? = '1' THEN Menge ELSE printf('%.*f', "
                "CAST(? AS INTEGER), CAST(replace(COALESCE(Liefermenge, ''), ',', '.') AS REAL) + CAST(? AS REAL)) END "
                "WHERE BelegNr = ? AND PosNr = ?");
            if (db::ExecuteUpdateOfOneRow(connection, posSql,
                                          {closes ? QStringLiteral("1") : QStringLiteral("0"),
                                           QString::number(r.qtyDecimals), dText, line.order, line.posNr})
                != db::RowUpdate::Changed)
                return fail(QStringLiteral("Für Position ") + line.posNr
                                + QStringLiteral(" konnte Rückstand nicht gebucht werden"),
                            37146, posSql);
            if (!orders.contains(line.order)) {
                orders.insert(line.order);
                orderList << line.order;
            }

            const QString insertSql = QStringLiteral(
                "INSERT INTO ER_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Lager, Preis, Rabatt, Mwst, ME, "
                "Gesamt, Brutto, Mwst_Betrag, Rabatt2, Unterlager) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            if (!db::ExecuteUpdate(connection, insertSql,
                                   {result.number, posNr, line.article, line.description, dText, dText, line.price,
                                    line.discount1, line.vatRate, line.unit, line.amount, line.gross, line.vatAmount,
                                    line.discount2, line.place}))
                return fail(QStringLiteral("Neue Position konnte nicht angelegt werden"), 37235, insertSql);

            // A row without an article (the delivery charge) is a cost
            // position only: no article figures, no stock.
            if (line.article.trimmed().isEmpty())
                continue;

            QString minimum;
            {
                const QString sql = QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ? LIMIT 1");
                bool ok = true;
                minimum = db::QueryValue(connection, sql, {line.article}, QString(), &ok);
                if (!ok)
                    return fail(QStringLiteral("DatenbankFehler:"), 37258, sql);
            }
            const QString supplierSql = QStringLiteral(
                "UPDATE Artikel SET Lieferant = ? WHERE Artikelnummer = ? AND COALESCE(Lieferant, '') <> ?");
            if (!db::ExecuteUpdate(connection, supplierSql, {r.supplier, line.article, r.supplier}))
                return fail(QStringLiteral("Lieferant für Artikel ") + line.article
                                + QStringLiteral(" konnte nicht aktualisiert werden"),
                            37275, supplierSql);
            if (r.newPurchasePrice.contains(line.article)) {
                const QString ekSql = QStringLiteral("UPDATE Artikel SET EK = ? WHERE Artikelnummer = ?");
                if (!db::ExecuteUpdate(connection, ekSql, {line.price, line.article}))
                    return fail(QStringLiteral("Einkaufspreis für Artikelnummer ") + line.article
                                    + QStringLiteral(" konnte nicht aktualisiert werden"),
                                37309, ekSql);
            }

            if (!KeepsNoStock(minimum)) {
                stockbooking::StockMovement m;
                m.article = line.article;
                m.quantity = d;
                m.place = line.place;
                m.date = r.date;
                m.text = journalText;
                m.qtyDecimals = r.qtyDecimals;
                m.orderedChange = -OrderedDecrease(d, outstanding, closes);
                m.journalWhenZero = true;
                const stockbooking::MovementResult booked = stockbooking::BookStockMovement(m, connection);
                if (!booked.ok) {
                    using stockbooking::BookingStep;
                    const int place = booked.failedStep == BookingStep::Place      ? 37477
                                      : booked.failedStep == BookingStep::NewPlace ? 37495
                                      : booked.failedStep == BookingStep::Journal  ? 37526
                                                                                   : 37457;
                    const QString text =
                        booked.failedStep == BookingStep::Journal
                            ? QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden")
                            : QStringLiteral("Wareneingang für Artikel ") + line.article
                                  + QStringLiteral(" konnte nicht auf Lager gebucht werden!");
                    failure = {text, place};
                    result.sql = booked.sql;
                    result.error = booked.error;
                    return false;
                }
            }
        }

        // Each order's status over all its positions.
        for (const QString& order : orderList) {
            const QString sql = QStringLiteral(
                "SELECT SUM(CAST(replace(COALESCE(Menge, ''), ',', '.') AS REAL) - "
                "CAST(replace(COALESCE(Liefermenge, ''), ',', '.') AS REAL)), "
                "SUM(CAST(replace(COALESCE(Liefermenge, ''), ',', '.') AS REAL)) FROM Bestellung_Pos WHERE BelegNr = ?");
            db::Query q = db::QueryDatabase(connection, sql, {order});
            if (!q.NextRow() && !q.ok())
                return fail(QStringLiteral("DatenbankFehler:"), 37353, sql);
            const double open = ReadFigure(FormatQuantity(ReadFigure(q.ColumnText(0)), 6));
            const double delivered = ReadFigure(q.ColumnText(1));
            q = db::Query();
            const QString statusSql = QStringLiteral("UPDATE Bestellung_Head SET Status = ? WHERE BelegNr = ?");
            if (!db::ExecuteUpdate(connection, statusSql, {OrderStatusAfter(open, delivered), order}))
                return fail(QStringLiteral("Status Wareneingang kann nicht geändert werden"), 37379, statusSql);
        }

        // The incoming invoice's totals: the sums of its stored position
        // amounts, added as exact decimals (never as binary doubles in SQL).
        const QString sumSql = QStringLiteral("SELECT Gesamt, Brutto FROM ER_Pos WHERE BelegNr = ?");
        std::vector<std::pair<QString, QString>> amounts;
        {
            db::Query q = db::QueryDatabase(connection, sumSql, {result.number});
            while (q.NextRow())
                amounts.emplace_back(q.ColumnText(0), q.ColumnText(1));
            if (!q.ok())
                return fail(QStringLiteral("DatenbankFehler:"), 37618, sumSql);
        }
        documents::DocumentTotals totals = documents::SumPositionTotals(amounts, r.amountDecimals);
        if (amounts.empty())
            totals = {platform::Money().ToText(r.amountDecimals), platform::Money().ToText(r.amountDecimals)};
        const QString totalsSql = QStringLiteral("UPDATE ER_Head SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?");
        if (db::ExecuteUpdateOfOneRow(connection, totalsSql, {totals.Betrag, totals.Inklusive, result.number})
            != db::RowUpdate::Changed)
            return fail(QStringLiteral("Gesamtsumme für Beleg ") + result.number
                            + QStringLiteral(" konnte nicht eingetragen werden"),
                        37618, totalsSql);
        return true;
    });
    if (committed) {
        result.outcome = ReceiptOutcome::Booked;
        result.error.clear();
        return result;
    }
    if (result.outcome == ReceiptOutcome::Booked)
        result.outcome = ReceiptOutcome::Failed;
    result.failedText = failure.text;
    result.place = failure.place;
    if (result.error.isEmpty())
        result.error = db::LastDatabaseError(connection);
    return result;
}

} // namespace vendrana::loop::receipt
