#pragma once
// Positions of a document against the database: saving a new or changed
// position with its set components, order backlog, stock booking and head
// totals; deleting a position with its components; the delivery-charge
// position; and the one routine that re-totals a document's head.
//
// Each save or delete is one BEGIN IMMEDIATE transaction: the position, its
// components, the head totals, the stock figures, storage places, journal
// rows, the order backlog and the till's level commit together or not at
// all. A failed read or write rolls everything back and says which step
// failed. Questions and warnings are the caller's: it asks before the save
// (the backlog question) and shows what the result reports after it.
#include "app/base/document_kinds.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_status_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/stock_store.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents {

// ---------------------------------------------------------------------------
// Totals

enum class RetotalOutcome {
    Saved,
    ReadFailed,         // the positions could not be read
    HeadFailed,         // the head could not be written (or does not exist)
    PaymentReadFailed,  // cash sale: head, payment rows or level unreadable
    PaymentFailed,      // cash sale: payment row or level could not be written
    TotalOutOfRange,    // the totals (or, for a paid cash sale, the drawer's
                        // level) would leave the money range: `error` says
                        // which, the caller's transaction is to be undone
};
struct [[nodiscard]] RetotalResult {
    RetotalOutcome outcome = RetotalOutcome::ReadFailed;
    QString error;
    DocumentTotals totals;
    // A settled invoice ("erledigt") whose new total exceeds what was paid
    // and granted is open again: the amount now open; else empty.
    QString reopenedWithOpen;
    // An invoice whose new total is below what was paid and still granted
    // on it: by how much (it is "offen" with the customer's credit); else
    // empty.
    QString overSettledBy;
    // The head as stored after the totals (Saved): its change mark counts
    // every write of the transaction, so the window keeps it as shown.
    std::optional<HeadFingerprint> head;
    bool ok() const { return outcome == RetotalOutcome::Saved; }
};

// Re-totals document `number` of `kind`: head `Betrag` and `Inklusive` from
// its positions (SumPositionTotals); for a cash sale also the payment row
// (Zahlungsbetrag := Inklusive; a sale without one gets one with the head's
// date and payment kind, naming `cashOperator` - the logged-in user who
// takes the money; only a caller that never meets a sale without its row
// leaves it empty, then the head's user stands in) and the till's level on every `Barzahlung`
// row (CashLevelAfterRetotal, the level read from the first row); for an
// invoice its status from what was paid and granted on it, and the cash
// discounts and write-offs the new total no longer needs taken back
// (SettlementAfterTotalChange: `reopenedWithOpen`, `overSettledBy`). Runs in
// the caller's transaction or its own. Every writer of positions calls it.
RetotalResult RetotalDocument(DocumentKind kind, const QString& number, int amountDecimals, int connection = 0,
                              const QString& cashOperator = QString());

// ---------------------------------------------------------------------------
// Reading positions

// Every position of a document in stored order (rowid), all columns of the
// kind's table by name.
struct [[nodiscard]] PositionRowsRead {
    bool ok = false;
    QString error;
    std::vector<DocumentPosition> rows;
};
PositionRowsRead ReadDocumentPositions(DocumentKind kind, const QString& number, int connection = 0);

// What an order holds of one article over all its rows (main rows and set
// components, each with its sign) and what was delivered of it: the
// quantity ordered, the stored backorder, and what the rows of its delivery
// notes and of its cash sales not made from a delivery note delivered in
// total. The figures OrderBackorder takes (order_backlog_store.h).
struct [[nodiscard]] OrderArticleRead {
    bool ok = false;
    QString error;
    platform::Money ordered, owed, delivered;
};
OrderArticleRead ReadOrderArticle(const QString& order, const QString& article, int connection = 0);
// One position; `found` false when the document has no such row.
struct [[nodiscard]] PositionRead {
    bool ok = false;
    QString error;
    bool found = false;
    DocumentPosition row;
};
PositionRead ReadDocumentPosition(DocumentKind kind, const QString& number, const QString& posNr, int connection = 0);

// ---------------------------------------------------------------------------
// Saving a position

// The entry fields of a position as typed.
struct PositionEntry {
    QString PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, Mwst, ME, Unterlager;
    // The typed gross unit price of a gross-priced position ("" when net-priced).
    QString GrossPreis = QString();
};

// The position loaded for change (double click on the position list) as it
// was loaded.
struct LoadedPosition {
    QString PosNr, Menge, Bestellmenge, AuftragsNr;
};

struct PositionSaveRequest {
    DocumentKind kind = DocumentKind::Invoice;
    bool touch = false;                   // touch entry window or till
    QString number;                       // BelegNr
    PositionEntry entry;
    std::optional<LoadedPosition> loaded; // set: change that position; empty: a new one
    QString serialNo;                     // OpenDocument.PositionSerialNo
    QString textPrefix;                   // new positions: "STORNO " / "RETOUR " before the stored text
    QString partnerNo;                    // incoming invoices (desk): the article's supplier
    bool keepBacklog = false;             // "Yes" to the backlog question (BacklogQuantity)
    QString journalDate;                  // the document's date
    QString journalText;                  // PositionJournalText
    int qtyDecimals = 0;
    int amountDecimals = 2;
    // The head the window shows (OpenDocument.ShownHead): when another
    // document took the number meanwhile, the save is refused as for a
    // missing head (failedStep Totals, HeadFailed) and nothing is written;
    // when the document was written since, it is refused (HeadChanged).
    std::optional<HeadFingerprint> shownHead = std::nullopt;
    // The till's level the cash question named (a paid cash sale at the
    // desk): when another booking moved it since, nothing is stored
    // (CashLevelMoved; CheckShownCashLevel). Nothing shown: not checked.
    std::optional<platform::Money> shownCashLevel = std::nullopt;
    // Who books a paid cash sale's change into the drawer: the logged-in
    // user (empty: the head's user stands in).
    QString cashOperator = QString();
};

enum class PositionSaveOutcome {
    Saved,
    NothingToSave,   // a new position without article number: nothing stored
    NumberInvalid,   // not a whole number 1..9998: refused, nothing stored
    NumberTaken,     // the document has that number already: refused, nothing stored
    PositionMissing, // the position to change is gone: nothing stored
    HeadChanged,     // the document was written elsewhere since the window showed it: nothing stored
    HeadGone,        // the document was deleted elsewhere (or its number taken again): nothing stored
    FiguresRefused,  // a discount outside 0..100 % or an amount beyond the money range: `error` says which
    // A delivery note already invoiced (`invoicedBy`; also when that
    // happened at another workstation while the note was shown): its goods
    // are billed as they are, so no position is added or changed.
    DeliveryNoteInvoiced,
    CashLevelMoved,  // the till's level is no longer the one the cash question named: nothing stored
    // A lower quantity or amount of an invoice's or cash sale's position, a
    // new line of the till's Storno or Retour key (`textPrefix`), or a
    // change that pays cash out of the drawer after the cash question
    // (CheckPayoutRight), by a user who does not hold "Storno" as stored:
    // nothing stored.
    VoidRefused,
    // An invoice or cash sale made from delivery notes
    // (`billedDeliveryNotes`) would bill less of an article than they
    // delivered (a line lowered, its article changed, a negative line
    // added): nothing stored.
    DeliveryUnbilled,
    Failed,          // a read or write failed (failedStep): nothing stored
};
enum class PositionSaveStep {
    None,
    NumberRead,
    ArticleRead,
    SupplierWrite,
    PositionInsert,
    ComponentRead,
    ComponentInsert,
    PositionUpdate,
    ComponentUpdate,
    OrderedWrite,   // Lieferschein_Pos.Bestellmenge
    BacklogWrite,   // Auftrag_Pos.Rueckstand
    OrderStatusWrite,
    ReservedWrite,  // Artikel.Reserviert of the backlog
    Stock,          // see stock.failedStep
    Totals,         // see totals.outcome
    Commit,
};

struct [[nodiscard]] PositionSaveResult {
    PositionSaveOutcome outcome = PositionSaveOutcome::Failed;
    PositionSaveStep failedStep = PositionSaveStep::None;
    QString error;
    // The position as stored (Artikelbezeichnung without the text prefix)
    // and its component rows (new or renumbered), main row first.
    DocumentPosition position;
    std::vector<DocumentPosition> components;
    PositionStockResult stock;
    RetotalResult totals;
    // The backlog was written to this order (empty: none).
    QString backlogOrder;
    // The user kept the rest on backorder, but the order was deleted
    // meanwhile (or no longer holds the article): the position was saved
    // and no backorder stands anywhere; the window says so.
    bool backlogOrderGone = false;
    std::vector<LinkedSale> invoicedBy; // DeliveryNoteInvoiced: the invoices and cash sales made from it
    QStringList billedDeliveryNotes;    // DeliveryUnbilled: the delivery notes the document bills
};

PositionSaveResult SavePosition(const PositionSaveRequest& request, int connection = 0);

// ---------------------------------------------------------------------------
// Deleting a position

struct PositionDeleteRequest {
    DocumentKind kind = DocumentKind::Invoice;
    QString number;
    QString posNr;        // the main position; a component alone is refused
    QString journalDate;  // today
    int qtyDecimals = 0;
    int amountDecimals = 2;
    // The head the window shows; another document under the number:
    // DocumentGone; the document written since: HeadChanged (PositionMissing
    // when the position itself went).
    std::optional<HeadFingerprint> shownHead = std::nullopt;
    // The till's level the cash question named: as for a save.
    std::optional<platform::Money> shownCashLevel = std::nullopt;
    // Who books a paid cash sale's change into the drawer: the logged-in
    // user (empty: the head's user stands in).
    QString cashOperator = QString();
};
enum class PositionDeleteOutcome {
    Deleted,
    IsComponent,     // refused: a set component alone
    PositionMissing, // no such position
    DocumentGone,    // the document was deleted, or another took its number, since the window read its head: nothing changed
    HeadChanged,     // the document was written elsewhere since the window showed it: nothing changed
    // A position of an incoming invoice that a goods receipt booked against a
    // purchase order (DeliveredAgainstPurchaseOrder): refused, nothing changed.
    ReceivedAgainstOrder,
    CashLevelMoved,  // the till's level is no longer the one the cash question named: nothing changed
    // An invoice's or cash sale's position, by a user who does not hold
    // "Storno" as stored: nothing changed.
    VoidRefused,
    // The position of an invoice or cash sale made from delivery notes
    // (`billedDeliveryNotes`) bills what they delivered, or a line of such
    // a delivery note whose deletion lets goods go out that the sale
    // (`invoicedBy`) does not bill: nothing changed.
    DeliveryUnbilled,
    Failed,          // failedStep; nothing changed
};
enum class PositionDeleteStep { None, PositionRead, Stock, Delete, Totals, Commit };
struct [[nodiscard]] PositionDeleteResult {
    PositionDeleteOutcome outcome = PositionDeleteOutcome::Failed;
    PositionDeleteStep failedStep = PositionDeleteStep::None;
    QString error;
    QStringList deletedPosNrs; // main row first
    QStringList billedDeliveryNotes; // DeliveryUnbilled: the delivery notes the document bills
    std::vector<LinkedSale> invoicedBy; // DeliveryUnbilled of a delivery note: the sale that bills it
    PositionStockResult stock;
    RetotalResult totals;
};
// Deletes the position and its component rows (PosNr N.%), takes their
// booked quantities back (journal "Storno RE n"), re-totals the document.
PositionDeleteResult DeletePosition(const PositionDeleteRequest& request, int connection = 0);

// ---------------------------------------------------------------------------
// Delivery-charge position

// HeadGone: the document was deleted elsewhere (or its number taken again).
// DeliveryNoteInvoiced: as for a position (`invoicedBy`), nothing written.
enum class DeliveryChargeOutcome { Saved, HeadChanged, HeadGone, DeliveryNoteInvoiced, Failed };
enum class DeliveryChargeStep { None, Update, Insert, Totals };
struct [[nodiscard]] DeliveryChargeSave {
    DeliveryChargeOutcome outcome = DeliveryChargeOutcome::Failed;
    DeliveryChargeStep failedStep = DeliveryChargeStep::None;
    QString error;
    bool inserted = false;
    RetotalResult totals;
    std::vector<LinkedSale> invoicedBy;
};
// Writes row 9999 of the document with `values` (an update; when it changes
// no row, an insert) and re-totals the document, in one transaction.
// `shown`: the head the window shows; another document under the number
// is refused as a missing head (failedStep Totals, HeadFailed), the
// document written since as HeadChanged.
DeliveryChargeSave SaveDeliveryChargePosition(DocumentKind kind, const QString& number,
                                              const DeliveryChargeValues& values, int amountDecimals,
                                              const std::optional<HeadFingerprint>& shown = std::nullopt,
                                              int connection = 0);

} // namespace vendrana::documents
