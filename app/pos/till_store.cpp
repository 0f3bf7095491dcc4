/*
 * Reads and writes the till's data on a numbered database connection. This covers the key table
 * page by page, the default till customer in the settings row, the users and operator details for
 * the operator switch, the receipt list and printout data, and the booking and settling of
 * receipts. Most reads run one query and turn it into their result through FinishedRead or
 * TakeOutcome. Work that must see one state or change several rows runs in db::RunInTransaction,
 * RunInReadTransaction or RunBookingTransaction, whose lambda rolls everything back by returning
 * false or through fail. Writes on a receipt a window shows first compare the stored head with the
 * shown fingerprint, so a change made at another workstation in between stops the write.
 */
#include "app/pos/till_store.h"
#include "app/base/cash_rows.h"
#include "app/base/list_sort_keys.h"
#include "app/base/sale_goods_rows.h"
#include "app/base/reference_rules.h"
#include "app/shell/reference_store.h"
#include "app/shell/user_management_store.h"

#include "app/base/message_places.h"
#include "app/documents/position_rules.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/document_head_store.h"
#include "app/pos/pos_store_parts.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "platform/db/reads.h"

#include <vector>

namespace vendrana::pos {

namespace db = platform::db;

KeyPageRead ReadKeyPage(int offset, int connection)
{
    KeyPageRead read;
    // The count covers the whole table and is read apart from the page, so the caller can page
    // through every key; a failed count ends the read before the page query runs.
    const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Tastenbelegung"));
    if (!count.ok)
        return FailedRead<KeyPageRead>(count.error);
    read.count = static_cast<int>(count.count);
    // Nummer is compared as an integer, so a page holds numbers above offset up to offset +
    // KeysPerPage: with offset 25 and KeysPerPage 25, numbers 26 to 50.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT Nummer, Artikelnummer, Kurzbezeichnung, Farbe, Schriftfarbe FROM Tastenbelegung "
                       "WHERE CAST(Nummer AS INTEGER) > CAST(? AS INTEGER) AND CAST(Nummer AS INTEGER) <= CAST(? AS INTEGER) "
                       "ORDER BY rowid"),
        {QString::number(offset), QString::number(offset + KeysPerPage)});
    // Rows keep their stored order (rowid), which need not be number order, so the vector index of
    // a row is not its key position.
    while (q.NextRow())
        read.rows.push_back({q.ColumnText(QStringLiteral("Nummer")), q.ColumnText(QStringLiteral("Artikelnummer")),
                             q.ColumnText(QStringLiteral("Kurzbezeichnung")), q.ColumnText(QStringLiteral("Farbe")),
                             q.ColumnText(QStringLiteral("Schriftfarbe"))});
    return FinishedRead(q, std::move(read));
}

namespace {
// The first column of the first row of `sql`, empty without a row.
TextValueRead ReadValue(const QString& sql, const db::Params& params, int connection)
{
    TextValueRead read;
    bool ok = true;
    // QueryValue gives the empty default both for a missing row and for an empty value; ok turns
    // false only when the query itself fails.
    read.value = db::QueryValue(connection, sql, params, QString(), &ok);
    if (!ok)
        return FailedRead<TextValueRead>(db::LastDatabaseError(connection));
    read.ok = true;
    return read;
}
} // namespace

KeyRead ReadKey(int number, int connection)
{
    KeyRead read;
    // ORDER BY rowid LIMIT 1 picks the earliest stored row when several rows share a number.
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT Artikelnummer, Kurzbezeichnung FROM Tastenbelegung "
                                                   "WHERE CAST(Nummer AS INTEGER) = CAST(? AS INTEGER) ORDER BY rowid LIMIT 1"),
                                    {QString::number(number)});
    // No matching row leaves both fields empty; this function does not treat that as an error.
    if (q.NextRow()) {
        read.Artikelnummer = q.ColumnText(0);
        read.Kurzbezeichnung = q.ColumnText(1);
    }
    return FinishedRead(q, std::move(read));
}

TextValueRead ReadDefaultCustomer(int connection)
{
    // Only the first stored settings row is read, with no bound parameters.
    return ReadValue(QStringLiteral("SELECT Touchkunde FROM Einstellungen ORDER BY rowid LIMIT 1"), {}, connection);
}

namespace {
const ReferenceRule& TillCustomerRule()
{
    // The returned pointer is dereferenced as it is, so a rule for Einstellungen.Touchkunde must
    // exist; both callers below share it.
    return *ReferenceRuleOf(QStringLiteral("Einstellungen"), QStringLiteral("Touchkunde"));
}
} // namespace

CustomerStoredRead ReadDefaultCustomerStored(const QString& customerNo, int connection)
{
    CustomerStoredRead read;
    QString error;
    // A non-empty error outranks the lookup's answer, so a failed lookup never reads as "not
    // stored".
    read.stored = FindReferencedRow(connection, TillCustomerRule(), customerNo, &error).has_value();
    if (!error.isEmpty())
        return FailedRead<CustomerStoredRead>(error);
    read.ok = true;
    return read;
}

DefaultCustomerStore StoreDefaultCustomer(const QString& customerNo, QString* error, int connection)
{
    // Starts as Failed; only the two explicit branches inside the transaction move it.
    DefaultCustomerStore outcome = DefaultCustomerStore::Failed;
    QString failure;
    // Lookup and update share one transaction, so a customer deleted elsewhere between the check
    // and the write cannot end up named in the settings.
    const bool committed = db::RunInTransaction(connection, [&] {
        // A miss with an empty failure means the customer is absent (NotStored); a lookup that
        // failed keeps Failed along with its error text.
        if (!FindReferencedRow(connection, TillCustomerRule(), customerNo, &failure)) {
            if (failure.isEmpty())
                outcome = DefaultCustomerStore::NotStored;
            return false;
        }
        // The table has a single row; an update that changes nothing has no row to keep the number in.
        if (db::ExecuteUpdateOfOneRow(connection, QStringLiteral("UPDATE Einstellungen SET Touchkunde = ?"),
                                      {customerNo})
            != db::RowUpdate::Changed) {
            // Any update result other than Changed counts as Failed and takes the connection's
            // last error.
            failure = db::LastDatabaseError(connection);
            return false;
        }
        outcome = DefaultCustomerStore::Stored;
        return true;
    });
    // The lambda succeeded but the commit did not, so Stored is taken back to Failed, with the
    // commit's error.
    if (!committed && outcome == DefaultCustomerStore::Stored) {
        outcome = DefaultCustomerStore::Failed;
        failure = db::LastDatabaseError(connection);
    }
    // The error is written in every outcome and stays empty for Stored and NotStored.
    if (error)
        *error = failure;
    return outcome;
}

UserNamesRead ReadTillUserNames(int connection)
{
    UserNamesRead read;
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT Name, Berechtigungen FROM Benutzer ORDER BY Kurz"));
    // The till right is tested in code on the Berechtigungen text, not in SQL, and the Kurz order
    // of the query is kept.
    while (q.NextRow())
        if (HasTillRight(q.ColumnText(1)))
            read.names << q.ColumnText(0);
    return FinishedRead(q, std::move(read));
}

OperatorRead ReadOperator(const QString& name, int connection)
{
    OperatorRead read;
    // The sixth column tests Passwort for NULL in SQL, so passwordSet does not depend on how a
    // NULL password reads as text.
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT Name, Passwort, Kurz, VK, Berechtigungen, Passwort IS NOT NULL FROM Benutzer WHERE Name = ?"),
        {name});
    // The name is matched exactly, and only the first returned row is read; no row leaves found
    // false.
    if (q.NextRow()) {
        read.found = true;
        read.passwordSet = q.ColumnText(5) == QStringLiteral("1");
        read.Name = q.ColumnText(0);
        read.Passwort = q.ColumnText(1);
        read.Kurz = q.ColumnText(2);
        read.VK = q.ColumnText(3);
        read.Berechtigungen = q.ColumnText(4);
    }
    return FinishedRead(q, std::move(read));
}

bool UpdateReceiptPartner(int docBase, const QString& number, const QString& partnerNo, const QString& address,
                          QString* error, const std::optional<HeadFingerprint>& shown,
                          std::optional<HeadFingerprint>* written, int connection)
{
    const std::optional<DocumentKind> kind = KindOfDocBase(docBase);
    // An unknown kind or an empty number returns true with nothing written, because a document
    // without a head yet has nothing to update.
    if (!kind || number.isEmpty())
        return true;
    const DocumentKindInfo& info = KindInfo(*kind);
    // Table and partner column come from the kind's info and are placed into the SQL text; only
    // the three values are bound.
    const QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, Adresse = ? WHERE BelegNr = ?")
                            .arg(info.HeadTable(), info.PartnerColumn());
    QString failure;
    const bool committed = db::RunInTransaction(connection, [&]() {
        // Any answer other than Write rolls back before the update; failure holds whatever the
        // check reported.
        if (documents::MayWriteShownHead(*kind, number, shown, &failure, connection) != documents::ShownHeadWrite::Write)
            return false;
        // The sort keys are refilled in the same transaction, so they follow the new partner, and
        // their failure also undoes the partner write.
        if (!db::ExecuteUpdate(connection, sql, {partnerNo, address, number})
            || !FillListSortKeys(connection, info.HeadTable(), &failure)) {
            if (failure.isEmpty())
                failure = db::LastDatabaseError(connection);
            return false;
        }
        if (written) {
            // The head as stored after the change, its change mark moved.
            const documents::FingerprintRead stored = documents::ReadHeadFingerprint(*kind, number, connection);
            if (!stored.ok) {
                failure = stored.error;
                return false;
            }
            *written = stored.fingerprint;
        }
        return true;
    });
    if (committed)
        return true;
    // The transaction's own failure text is preferred; the connection's last error is used only
    // when that text is empty.
    if (error)
        *error = failure.isEmpty() ? db::LastDatabaseError(connection) : failure;
    return false;
}

NewReceiptBooking BookNewReceipt(DocumentKind kind, const QString& windowCounter, const documents::HeadValues& values,
                                 const std::function<documents::PositionSaveRequest(const QString& number)>& position,
                                 int connection)
{
    NewReceiptBooking booking;
    booking.committed = db::RunInTransaction(connection, [&]() {
        // The head is saved with an empty number argument; the number it was given comes back in
        // booking.head.number.
        booking.head = documents::SaveNewHead(kind, QString(), windowCounter, values, connection);
        if (booking.head.outcome != documents::HeadSaveOutcome::Saved)
            return false;
        // The position request is built only once the number exists, and its shownHead is replaced
        // by the fingerprint just written, so SavePosition checks against the head of this same
        // transaction.
        documents::PositionSaveRequest request = position(booking.head.number);
        request.shownHead = booking.head.fingerprint;
        booking.position = documents::SavePosition(request, connection);
        return booking.position.outcome == documents::PositionSaveOutcome::Saved;
    });
    // busy and error are taken from the connection only after a rollback; head and position keep
    // their outcomes for the caller either way.
    if (!booking.committed) {
        booking.busy = db::IsBusyError(connection);
        booking.error = db::LastDatabaseError(connection);
    }
    return booking;
}

OpenReceiptsRead ReadOpenReceiptsOfTill(const QString& till, int connection)
{
    OpenReceiptsRead read;
    // An empty till name returns ok with no receipts and runs no query.
    if (till.isEmpty()) {
        read.ok = true;
        return read;
    }
    // Open receipts are exactly those the shared paid expression does not match; the columns are
    // number, date and gross total, in stored order.
    db::Query q = db::QueryDatabase(
        connection,
        QStringLiteral("SELECT BelegNr, Datum, Inklusive FROM Barverkauf_Head WHERE %1 = ? AND NOT (%2) ORDER BY rowid")
            .arg(CashSaleTillColumn, CashSalePaidSql()),
        {till});
    while (q.NextRow())
        read.receipts.push_back({q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)});
    db::TakeOutcome(q, read);
    return read;
}

ReceiptPaidRead ReadReceiptPaid(const QString& number, int connection)
{
    ReceiptPaidRead read;
    db::Query q = db::QueryDatabase(
        connection, QStringLiteral("SELECT %1 FROM Barverkauf_Head WHERE BelegNr = ?").arg(CashSalePaidSql()), {number});
    // The paid expression is compared with "1" as text; a missing receipt leaves paid false.
    if (q.NextRow())
        read.paid = q.ColumnText(0) == QLatin1String("1");
    db::TakeOutcome(q, read);
    return read;
}

ReceiptListRead ReadReceiptList(const QString& number, int connection)
{
    // The positions and the totals in one read: the list and its sums come
    // from one state of the file, and the lock is taken once per key press.
    ReceiptListRead read;
    QString error;
    const bool done = db::RunInReadTransaction(connection, [&] {
        db::Query q = db::QueryDatabase(
            connection,
            QStringLiteral("SELECT PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, "
                           "Gesamt, Brutto FROM Barverkauf_Pos WHERE BelegNr = ? ORDER BY rowid"),
            {number});
        while (q.NextRow()) {
            QStringList row;
            // Nine columns in select order; index 2 is the description.
            for (int c = 0; c < 9; ++c)
                row << q.ColumnText(c);
            // Line breaks become spaces so a position shows on one list line. CRLF is replaced
            // first: "a\r\nb" becomes "a b", whereas replacing '\n' first would leave "a\r b".
            row[2].replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            row[2].replace(QLatin1Char('\n'), QLatin1Char(' '));
            read.rows.push_back(row);
        }
        // A query failure stops before the totals, and its text is kept so it wins over the
        // connection's last error.
        if (!q.ok()) {
            error = q.error();
            return false;
        }
        // The totals come from the head's stored Betrag and Inklusive, not from summing the rows
        // just read.
        const documents::HeadTotalsRead head = documents::ReadHeadTotals(DocumentKind::CashSale, number, connection);
        if (!head.ok) {
            error = head.error;
            return false;
        }
        read.net = head.Betrag;
        read.gross = head.Inklusive;
        return true;
    });
    if (!done)
        return FailedRead<ReceiptListRead>(error.isEmpty() ? db::LastDatabaseError(connection) : error);
    read.ok = true;
    return read;
}

LastPositionRead ReadLastPosition(const QString& number, int connection)
{
    LastPositionRead read;
    // DESC LIMIT 1 takes the row stored last, not the one with the highest PosNr.
    db::Query q = db::QueryDatabase(connection,
                                    QStringLiteral("SELECT PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, "
                                                   "Mwst, ME, Setartikel, Brutto, Unterlager FROM Barverkauf_Pos WHERE BelegNr = ? "
                                                   "ORDER BY rowid DESC LIMIT 1"),
                                    {number});
    if (q.NextRow()) {
        read.found = true;
        read.PosNr = q.ColumnText(0);
        read.ArtNr = q.ColumnText(1);
        read.Artikelbezeichnung = q.ColumnText(2);
        read.Menge = q.ColumnText(3);
        read.Preis = q.ColumnText(4);
        read.Rabatt = q.ColumnText(5);
        read.Rabatt2 = q.ColumnText(6);
        read.Mwst = q.ColumnText(7);
        read.ME = q.ColumnText(8);
        read.Setartikel = q.ColumnText(9);
        read.Brutto = q.ColumnText(10);
        read.Unterlager = q.ColumnText(11);
    }
    return FinishedRead(q, std::move(read));
}

SettleResult SettleReceipt(const SettleRequest& request, int connection)
{
    SettleResult result;
    // d is the decimal count used for every amount and level written below.
    const int d = request.amountDecimals;
    const CashBooking& b = request.booking;
    // Every check returns through fail before any row is written, so a refused settlement leaves
    // the level, the payment rows and the head untouched.
    RunBookingTransaction(connection, result, SettleFailure::LevelWrite, [&](auto& fail) {
        // Selling is the till's right: taken away at another workstation
        // while the till was open, the next payment books nothing.
        if (QString error; !users::ActingUserHoldsStoredRight(UserRight::RightTouchTill, &error))
            return fail(error.isEmpty() ? SettleFailure::RightWithdrawn : SettleFailure::LevelRead);
        // The receipt as stored now: the till settles only what it shows.
        QString headError;
        // Only Same goes on; Missing and Other both count as Gone, and each other answer returns.
        switch (documents::CheckShownHead(DocumentKind::CashSale, request.number, request.shown, &headError, connection)) {
        case documents::ShownHeadCheck::Same:
            break;
        case documents::ShownHeadCheck::Changed:
            return fail(SettleFailure::Changed);
        case documents::ShownHeadCheck::Missing:
        case documents::ShownHeadCheck::Other:
            return fail(SettleFailure::Gone);
        case documents::ShownHeadCheck::ReadFailed:
            return fail(SettleFailure::LevelRead);
        }
        // A receipt is paid once: a till that took it up after another till
        // paid it (or shows it as it was before) books nothing.
        bool ok = true;
        // Paid is read again inside the transaction; a missing row gives empty text, which is not
        // "1".
        const QString paid = db::QueryValue(
            connection, QStringLiteral("SELECT %1 FROM Barverkauf_Head WHERE BelegNr = ?").arg(CashSalePaidSql()),
            {request.number}, QString(), &ok);
        if (!ok)
            return fail(SettleFailure::LevelRead);
        if (paid == QLatin1String("1"))
            return fail(SettleFailure::Paid);
        // The stored and the shown total are compared as Money rather than as text.
        if (request.shownTotal) {
            const QString total = db::QueryValue(
                connection, QStringLiteral("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {request.number},
                QString(), &ok);
            if (!ok)
                return fail(SettleFailure::LevelRead);
            if (Money::ReadStored(total) != Money::ReadStored(*request.shownTotal))
                return fail(SettleFailure::Changed);
        }
        // The level is read inside the transaction, so another till's
        // settlement cannot slip in between the read and the write.
        const QString level = db::QueryValue(connection, documents::CashLevelReadSql(), {}, QString(), &ok);
        if (!ok)
            return fail(SettleFailure::LevelRead);
        // The receipt's rows: provisional cash ("BAR"), and the unpaid
        // amount without a kind, one row for each day the receipt was
        // changed on (the till's, the desk's on another day).
        Money provisional;
        // rowid is kept as text for the updates below; kindless means Zahlungsart is empty after
        // trimming.
        struct PaymentRow {
            QString rowid;
            Money amount;
            bool kindless = false;
        };
        std::vector<PaymentRow> rows;
        {
            db::Query q = db::QueryDatabase(connection,
                                            QStringLiteral("SELECT Zahlungsbetrag, Zahlungsart, rowid FROM Barzahlung WHERE ")
                                                + DocumentPaymentRowsWhere() + QStringLiteral(" ORDER BY rowid"),
                                            {request.number});
            while (q.NextRow()) {
                // A cash row adds to provisional and is still listed in rows, so rows holds every
                // payment row of the receipt in stored order.
                if (documents::IsCashPayment(q.ColumnText(1)))
                    provisional += Money::ReadStored(q.ColumnText(0));
                rows.push_back({q.ColumnText(2), Money::ReadStored(q.ColumnText(0)), q.ColumnText(1).trimmed().isEmpty()});
            }
            if (!q.ok())
                return fail(SettleFailure::LevelRead);
        }
        // The payment is booked on the day it is taken, also for a receipt
        // rung up on an earlier day (a till that stopped before its payment).
        // One reading of the clock: the day of the rows and the day and time
        // the receipt prints are of the same moment, also around midnight.
        const platform::DateValue moment = platform::CurrentDate();
        const QString date = platform::FormatDateTime(platform::DayMask, moment);
        result.paidDay = date;
        result.paidTime = platform::FormatDateTime(QStringLiteral("%hh:%ii"), moment);
        // The provisional cash is taken back out and the payment's cash put in: level 500.00,
        // provisional 20.00 and cash 30.00 give 510.00.
        result.newLevel = Money::ReadStored(level) - provisional + b.cash;
        // The range is checked only when the level moves; an unchanged level is written as it is.
        if (result.newLevel != Money::ReadStored(level) && !documents::DrawerLevelInRange(result.newLevel))
            return fail(SettleFailure::LevelOutOfRange);
        // This text goes into the level and into each payment row inserted below.
        const QString newLevel = documents::BookedFigureText(result.newLevel, d);
        if (!db::ExecuteUpdate(connection, documents::CashLevelWriteSql(), {newLevel}))
            return fail(SettleFailure::LevelWrite);
        // The payment goes into the receipt's first row, so that its rows
        // sum to what was paid: the other rows' unpaid amounts (no kind, no
        // money) are replaced by it and become 0; a row of money keeps its
        // amount, which the first row's leaves out.
        Money otherMoney;
        // Starting at index 1 skips the first row, which is rewritten afterwards. With rows
        // [kindless, BAR 20, kindless 15] and firstAmount 50, the third row becomes 0, otherMoney
        // is 20, and the first row gets 30, so the rows sum to 50.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            if (!rows[i].kindless) {
                otherMoney += rows[i].amount;
                continue;
            }
            // Money() written with d decimals sets the unpaid amount to zero.
            if (!db::ExecuteUpdate(connection, QStringLiteral("UPDATE Barzahlung SET Zahlungsbetrag = ? WHERE rowid = ?"),
                                   {Money().ToText(d), rows[i].rowid}))
                return fail(SettleFailure::PaymentRow);
        }
        // With one row or none, the first amount is firstAmount itself.
        const QString firstAmount = documents::BookedFigureText(rows.size() > 1 ? b.firstAmount - otherMoney : b.firstAmount, d);
        // The first row is re-dated to the payment day, along with its new amount and kind.
        if (!rows.empty()
            && !db::ExecuteUpdate(connection,
                                  QStringLiteral("UPDATE Barzahlung SET Zahlungsbetrag = ?, Zahlungsart = ?, Datum = ? "
                                                 "WHERE rowid = ?"),
                                  {firstAmount, b.firstKind, date, rows.front().rowid}))
            return fail(SettleFailure::PaymentRow);
        const QString insert = InsertPaymentRowSql();
        // A receipt without payment rows gets one inserted instead, carrying the new level and the
        // document row kind.
        if (rows.empty()
            && !db::ExecuteUpdate(connection, insert,
                                  {request.number, date, firstAmount, b.firstKind, request.userName, newLevel,
                                   CashRowKindDocument}))
            return fail(SettleFailure::PaymentRow);
        // A second row is inserted whenever the booking has one, whether or not the receipt had
        // rows before.
        if (b.secondRow
            && !db::ExecuteUpdate(connection, insert,
                                  {request.number, date, documents::BookedFigureText(b.secondAmount, d), b.secondKind,
                                   request.userName, newLevel, CashRowKindDocument}))
            return fail(SettleFailure::SecondRow);
        // ZK is set to the first payment kind; exactly one head row must change, so the head is
        // marked paid together with its rows.
        const db::RowUpdate head = db::ExecuteUpdateOfOneRow(
            connection, QStringLiteral("UPDATE Barverkauf_Head SET ZK = ? WHERE BelegNr = ?"), {b.firstKind, request.number});
        if (head != db::RowUpdate::Changed)
            return fail(SettleFailure::HeadKind);
        // The goods are booked in the same transaction, so a failure here also undoes the level
        // and the payment rows.
        if (!BookSaleGoods(request.number, date, request.userName, connection))
            return fail(SettleFailure::HeadKind);
        return true;
    });
    return result;
}

ReceiptRead ReadReceipt(const QString& number, int connection)
{
    ReceiptRead read;
    // Returns a copy of read holding whatever was gathered before the failing step, marked with
    // that step's place.
    auto failAt = [&](int place, const QString& error) {
        read.ok = false;
        read.error = error;
        read.failedPlace = place;
        return read;
    };
    {
        // The first settings row only; when there is none the lines stay empty, which is not a
        // failure.
        db::Query q = db::QueryDatabase(connection,
                                        QStringLiteral("SELECT Bonkopf1, Bonkopf2, Bonkopf3, Bonkopf4, Bonkopf5, Bonlogo, "
                                                       "Bonfusszeile1, Bonfusszeile2, Bonfusszeile3, Waehrung "
                                                       "FROM Einstellungen ORDER BY rowid LIMIT 1"));
        if (q.NextRow()) {
            // Columns 0 to 4 are the head lines, 5 the logo, 6 to 8 the foot lines and 9 the
            // currency.
            for (int i = 0; i < 5; ++i)
                read.headLines << q.ColumnText(i);
            read.logoFile = q.ColumnText(5);
            for (int i = 6; i < 9; ++i)
                read.footLines << q.ColumnText(i);
            read.currency = q.ColumnText(9);
        }
        if (!q.ok())
            return failAt(PlaceReceiptSettingsRead, q.error());
    }
    {
        db::Query q = db::QueryDatabase(connection,
                                        QStringLiteral("SELECT Artikelbezeichnung, Menge, Preis, Mwst, Rabatt, Rabatt2, Brutto, "
                                                       "Gesamt, Mwst_Betrag FROM Barverkauf_Pos WHERE BelegNr = ? ORDER BY rowid"),
                                        {number});
        while (q.NextRow()) {
            ReceiptPositionRow row{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), q.ColumnText(3), q.ColumnText(4),
                                   q.ColumnText(5), q.ColumnText(6), q.ColumnText(7), q.ColumnText(8)};
            // operator[] starts a rate's sums at their default on its first row. Two rows at one
            // rate with Gesamt 10 and 5 give net 15 for that rate.
            RateSums& sums = read.byRate[VatRate(row.Mwst)];
            sums.net += Money::ReadStored(row.Gesamt);
            sums.vat += Money::ReadStored(row.Mwst_Betrag);
            read.positions.push_back(row);
        }
        if (!q.ok())
            return failAt(PlaceTouchReceiptList, q.error());
    }
    {
        // The head is read last; a missing head leaves Datum and Inklusive empty while the read
        // still succeeds.
        db::Query q = db::QueryDatabase(connection,
                                        QStringLiteral("SELECT Datum, Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"),
                                        {number});
        if (q.NextRow()) {
            read.Datum = q.ColumnText(0);
            read.Inklusive = q.ColumnText(1);
        }
        if (!q.ok())
            return failAt(PlaceReceiptHeadRead, q.error());
    }
    read.ok = true;
    return read;
}

} // namespace vendrana::pos
