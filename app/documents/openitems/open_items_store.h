#pragma once
// Database reads and writes of open items, payments and dunning. Invoices
// are read with their payment terms through an outer join: an invoice whose
// `ZK` names no row of `Zahlungskonditionen` is read with empty terms (0
// days, 0 %) and never dropped. Every write that changes several rows runs
// in one BEGIN IMMEDIATE transaction.
#include "app/documents/openitems/open_items_rules.h"

#include <QString>
#include <map>
#include <utility>
#include <vector>

namespace vendrana::documents::openitems {

struct [[nodiscard]] InvoiceRows {
    bool ok = false;
    QString error;
    std::vector<InvoiceWithTerms> rows;
};

// The invoices of one customer (any status), in stored order.
InvoiceRows ReadInvoicesOfCustomer(int db, const QString& customerNo);
// One invoice by its number (no row when there is none).
InvoiceRows ReadInvoice(int db, const QString& invoiceNo);
// Every invoice with status "offen", ordered by customer number (text order),
// within one customer in stored order; only that customer's when
// `customerNo` is not empty.
InvoiceRows ReadOpenInvoicesByCustomer(int db, const QString& customerNo = QString());

// ---------------------------------------------------------------------------
// Booking

struct [[nodiscard]] BookingOutcome {
    bool ok = false;
    QString failedInvoice;  // the invoice whose update or insert failed
    bool paymentRowFailed = false; // the Zahlungseingang insert failed (else the invoice update)
    bool invoiceGone = false;      // the invoice no longer exists
    // The invoice is no longer open with the amount the window showed: it
    // was booked meanwhile (on another workstation). Nothing was booked.
    bool changedMeanwhile = false;
    // Of a change meanwhile: a payment or discount was booked on the invoice
    // (what is settled of it is no longer what the window read); false when
    // the invoice itself was changed (its amount, its status).
    bool paidMeanwhile = false;
    // A payment runs against the sign of the invoice's open amount
    // (PaysAgainstOpen): `refusedPayment` on `openAmount`. Nothing was booked.
    bool againstOpen = false;
    Money refusedPayment;
    Money openAmount;
    // Invoices booked beyond their amount, with what was paid (or refunded)
    // too much: the customer's credit, for the message after the booking.
    std::vector<std::pair<QString, Money>> overpaid;
    // The acting user no longer holds "Offene Posten Verwaltung" as stored
    // (taken away on another workstation since the login): nothing booked.
    bool rightWithdrawn = false;
    QString error;
    QString sql;
};
// The payment rows of an invoice (`Zahlungseingang`) in booking order, and
// the grants as they stand after its payments and total
// (GrantsLeftByPayments) written back: a write-off (a row of its voucher
// that paid nothing; a customer's payment whose voucher was typed alike is
// money that came) granting nothing more goes, any other row keeps what it
// paid with its grant lowered. The caller runs both in its transaction.
struct [[nodiscard]] StoredSettlementRows {
    bool ok = false;
    std::vector<QString> rowids;
    std::vector<bool> writeOffs;
    std::vector<SettlementRow> rows;
};
StoredSettlementRows ReadSettlementRows(int db, const QString& invoiceNo);
// False when a row could not be written.
bool WriteGrants(int db, const StoredSettlementRows& stored, const std::vector<Money>& granted, int decimals);

// Raises `Zahlung` of each invoice by its payment, sets its `Status` from
// what stays open (InvoiceOpenAmount less this payment and discount:
// "erledigt" once nothing is open, IsSettled; paid or refunded beyond, it
// stays "offen" with the customer's credit) and writes its `Zahlungseingang` row, with no
// discount when the payment leaves a rest still owed (SettlePayment); a
// payment beyond what is open takes back the grants it leaves nothing to
// settle before the rest is credit (GrantsLeftByPayments), all in
// one transaction: any failure books nothing. Each invoice is booked only
// while it is still "offen" with the open amount its row showed
// (`shownOpen`), read under the write lock; otherwise nothing is booked
// and the outcome says `changedMeanwhile`; nor is anything booked when a
// payment runs against the sign of the open amount read (`againstOpen`), nor
// for a user who no longer holds the open items' right as stored
// (`rightWithdrawn`, read first under the write lock).
BookingOutcome StorePayments(int db, const std::vector<PaymentBooking>& bookings, const QString& voucherNo,
                             const QString& paymentDate, int decimals);

// ---------------------------------------------------------------------------
// Dunning letters

struct [[nodiscard]] LevelOutcome {
    bool ok = false;
    QString failedInvoice;
    QString error;
    QString sql;
};
// The ticked rows of the dunning list, each invoice read again: the rows
// that still show their invoice as stored (DunningRowStillHolds) and the
// numbers of those that do not (paid, changed or deleted meanwhile). Run
// inside the transaction that stores the levels, so that nothing changes
// between the check and the letter.
struct [[nodiscard]] DunningRecheck {
    bool ok = false;
    QString error;
    std::vector<DunningRow> unchanged;
    QStringList changed;
};
DunningRecheck RecheckDunningRows(int db, const std::vector<DunningRow>& rows, const QDate& today, int decimals);

// Stores `Mahnstufe` of every invoice (number, level) in one transaction.
LevelOutcome StoreDunningLevels(int db, const std::vector<std::pair<QString, QString>>& levels);

struct [[nodiscard]] DunningSettings {
    bool ok = false;
    QString error;
    QString Mahnspesen;
    QString Verzugszinsen;
};
DunningSettings ReadDunningSettings(int db);

struct [[nodiscard]] TextRead {
    bool ok = false;
    QString error;
    QString text;
};
// The `Adresse` of one invoice.
TextRead ReadInvoiceAddress(int db, const QString& invoiceNo);

struct [[nodiscard]] LabelsRead {
    bool ok = false;
    QString error;
    std::map<QString, QString> labels; // Bez1 -> Bez2
};
LabelsRead ReadPrintLabels(int db);

// The whole first row of `Firmenstamm` into CompanyData (the members a
// failed read leaves as they were). Returns the error text, "" when read.
QString ReadCompanyIntoRecord(int db);

}  // namespace vendrana::documents::openitems
