#pragma once
// Stored documents as a whole: the head read for opening, the deletion of a
// document and the follow-up, collective and copied documents made from
// stored ones.
//
// A deletion (stock taken back, head and positions, the counter, a cash
// sale's payment rows and the till's level) and a conversion (counter, new
// head and positions, backorders taken over, stock effects, sources marked
// done, totals) each run in one BEGIN IMMEDIATE transaction: a failure at
// any step leaves the database as it was. Questions are the caller's.
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_status_rules.h"
#include "app/base/document_kinds.h"
#include "app/shell/number_counter_store.h"
#include "app/documents/position_rules.h"

#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents {

struct [[nodiscard]] StoredHeadRead {
    bool ok = false;
    QString error;
    bool found = false;
    DocumentHead head;
};
// The head `number` of `kind`, every column by name.
StoredHeadRead ReadStoredHead(DocumentKind kind, const QString& number, int connection = 0);

// ---------------------------------------------------------------------------
// Deleting a document

// The payments booked on an invoice (`Zahlungseingang` rows naming it).
struct [[nodiscard]] InvoicePaymentsRead {
    bool ok = false;
    QString error;
    int count = 0;
    platform::Money paid; // the sum of their Zahlungsbetrag
};
InvoicePaymentsRead ReadInvoicePayments(const QString& invoiceNo, int connection = 0);

// The invoices and cash sales made from a delivery note (their head's
// `Lieferschein` link names it), in stored order (LinkedSale).
struct [[nodiscard]] LinkedSalesRead {
    bool ok = false;
    QString error;
    std::vector<LinkedSale> sales;
};
LinkedSalesRead ReadSalesOfDeliveryNote(const QString& deliveryNote, int connection = 0);

// How a cash sale stands for a question about its deletion: paid, or open
// at the till `till`.
struct ShownReceiptState {
    bool paid = false;
    QString till;
    bool operator==(const ShownReceiptState&) const = default;
};
ShownReceiptState ReceiptStateOf(const DocumentHead& head);

struct DocumentDeleteRequest {
    DocumentKind kind = DocumentKind::Quote;
    QString number;
    QString journalDate; // "%dd.%mm.%yyyy"
    int qtyDecimals = 0;
    int amountDecimals = 2;
    // An invoice's payment rows go with it; the deletion runs only while
    // they are the ones the user was told about (count and sum).
    int paymentsShown = 0;
    platform::Money paidShown = platform::Money();
    // A delivery note already invoiced is deleted only while the invoices
    // made from it are the ones the user was told about.
    std::vector<LinkedSale> salesShown = {};
    // Who deletes: a cash sale's payments leave the drawer in his name.
    QString user = QString();
    // The drawer's level the question about a paid cash sale's cash named:
    // when another booking moved it since, nothing is deleted
    // (CashLevelMoved; CheckShownCashLevel). Nothing shown: not checked.
    std::optional<platform::Money> shownCashLevel = std::nullopt;
    // A cash sale as the question named it: paid, or left unpaid by the till
    // it names (empty: a receipt no till named). A till may pay the receipt
    // or go on ringing it while the question is open: when it stands
    // otherwise now, nothing is deleted (ReceiptMoved). Nothing shown: not
    // checked (the till voiding its own receipt).
    std::optional<ShownReceiptState> shownReceipt = std::nullopt;
};
enum class DocumentDeleteOutcome {
    Deleted,
    HeadMissing,     // no such head (deleted elsewhere): nothing written
    PartlyDelivered, // status "teilgeliefert": refused, nothing written
    PaymentsChanged, // an invoice's payments changed since the question: nothing written
    SalesChanged,    // a delivery note was invoiced since the question: nothing written
    // An incoming invoice with positions a goods receipt booked against
    // purchase orders (`receivedPositions`): refused, nothing written.
    ReceivedAgainstOrders,
    CashLevelMoved,  // the drawer's level is no longer the one the question named: nothing written
    // The acting user no longer holds "Storno" as stored (taken away on
    // another workstation since the login): nothing written.
    RightWithdrawn,
    // A cash sale paid, or taken up by a till, since the question named it
    // otherwise (`shownReceipt`): nothing written.
    ReceiptMoved,
    // The cash paid back would take the drawer's level past the money
    // range (DrawerLevelInRange; `error` says so): nothing written.
    LevelOutOfRange,
    Failed,          // a read or write failed: nothing written
};
struct [[nodiscard]] DocumentDeleteResult {
    DocumentDeleteOutcome outcome = DocumentDeleteOutcome::Failed;
    QString failedStep; // what failed, for the message and the log
    QString error;
    // The delivery note an invoice or cash sale is linked to: its stock
    // stayed as it was.
    QString linkedDeliveryNote;
    QStringList statusTexts;
    QStringList receivedPositions; // ReceivedAgainstOrders: their numbers
    // An invoice's or cash sale's delivery notes that no other sale names:
    // "offen" again, to be invoiced anew.
    QStringList reopenedDeliveryNotes;
    bool counterWritten = false;
    QString counter; // the counter after the deletion when written
};
DocumentDeleteResult DeleteStoredDocument(const DocumentDeleteRequest& request, int connection = 0);

// What deleted rows of a delivery note, or of a cash sale not made from one,
// had delivered of orders goes back onto those orders as backorder
// by the one rule of an order's backlog (SettleOrderBacklog, per article with
// sign) and is reserved again; each order's status follows. Runs
// after the rows are gone, inside the transaction that deleted them (a whole
// document or one position). False with `error` when a read or write failed.
bool ReturnDeliveredToOrders(const std::vector<DocumentPosition>& deleted, int qtyDecimals, int connection,
                             QString* error);

// ---------------------------------------------------------------------------
// Follow-up, collective and copied documents

struct FollowUpRequest {
    DocumentKind source = DocumentKind::Quote;
    FollowUpMode mode = FollowUpMode::First;
    // The accepted source documents in list order (their status is read
    // again inside the transaction).
    QStringList sourceNumbers;
    // The source whose head the new document takes; one of sourceNumbers.
    QString headNumber;
    bool keepTexts = true; // Kopftext and Fusstext taken over
    QString date;          // the new document's date, "%dd.%mm.%yyyy"
    int qtyDecimals = 0;
    int amountDecimals = 2;
    // The logged-in user: a cash sale made here names who takes its money
    // on its cash row, whoever the source named as salesperson.
    QString cashOperator;
    // Manual numbering: the number the user gave after the first one was
    // refused as taken (empty: the chosen source's own number).
    QString typedNumber;
    // A cash sale is booked only once the user agreed to what it takes:
    // a trial run works the new document out in full and writes nothing
    // (its result says the total, payment kind and the drawer's level
    // before and after); the booking then runs only while the total is
    // still `shownTotal` (else TotalChanged) and the drawer's level still
    // `shownCashLevel` (else CashLevelMoved), nothing written either way.
    bool trial = false;
    std::optional<platform::Money> shownTotal = std::nullopt;
    std::optional<platform::Money> shownCashLevel = std::nullopt;
};
enum class FollowUpOutcome {
    Created,
    NoTarget,      // the kind has no such follow-up
    NoSources,     // nothing accepted: no document
    HeadMissing,   // the head's source is gone
    NumberTaken,   // manual numbering: the number (`number`; empty when none was given) may not be given (`refusal`)
    SourceDone,    // a follow-up's source is "erledigt" by now (doneSource): nothing written
    TotalOutOfRange, // the new document's totals would leave the money range (`error` says so): nothing written
    TotalChanged,    // the sources changed since the trial run: nothing written
    CashLevelMoved,  // the drawer's level moved since the trial run (`levelBefore` now): nothing written
    Failed,        // a read or write failed: nothing written
};
struct [[nodiscard]] FollowUpResult {
    FollowUpOutcome outcome = FollowUpOutcome::Failed;
    QString failedStep;
    QString error;
    // SourceDone: the source another workstation has made into a follow-up
    // (or set "erledigt") since the list was shown.
    QString doneSource;
    DocumentKind target = DocumentKind::Quote;
    QString number;
    // Automatic numbering: the counter's next number, passed over because a
    // document of that number is stored or a link names it (the new one has
    // the next free number).
    QString takenNumber;
    NumberRefusal refusal; // NumberTaken, and the number passed over (`takenNumber`): why
    bool manualNumbering = false; // the target kind's counter read "Inaktiv"
    DocumentHead head;                    // the new head as stored (totals re-counted)
    std::vector<DocumentPosition> positions; // the new rows in stored order
    QStringList minimumUndercut;          // articles now below their minimum
    QStringList statusTexts;
    // A cash sale: the drawer's level before and after it was booked.
    platform::Money levelBefore, levelAfter;
};
FollowUpResult CreateFollowUpDocument(const FollowUpRequest& request, int connection = 0);

// ---------------------------------------------------------------------------
// Status

// Sets the status of note `number` (every row with that number); false
// with the error when no row changed or the update failed.
bool SetNoteStatus(const QString& number, const QString& status, QString* error, int connection = 0);

} // namespace vendrana::documents
