#pragma once
// What a status set by hand ("offen" or "erledigt") means for a stored
// document, as plain data: refused, a question first, or the figures it
// moves. Every road that sets a status by hand passes this one rule through
// ChangeStoredStatus (document_status_store.h): the status window of the
// InfoCenter for every kind, and the import of a stored head's `Status`.
#include "app/base/document_kinds.h"
#include "app/shell/messages.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents {

// A document made from another one that still names it: the invoices and
// cash sales of a delivery note (their head's `Lieferschein` link), the
// delivery notes and cash sales of an order (their rows' `AuftragsNr`).
struct LinkedSale {
    DocumentKind kind = DocumentKind::Invoice;
    QString number;
    friend bool operator==(const LinkedSale&, const LinkedSale&) = default;
};

// The voucher (`Zahlungseingang.BelegNr`) of the row that records a
// write-off: no money came, the open amount is granted (`Skonto`).
inline constexpr char kWriteOffVoucher[] = "Ausbuchung";

// What the rule looks at, read inside the change's transaction.
struct StatusChangeFacts {
    DocumentKind kind = DocumentKind::Quote;
    QString oldStatus;
    QString newStatus;
    // The positions (orders and purchase orders: their figures move).
    std::vector<DocumentPosition> positions;
    // The documents made from it that still name it (orders, delivery notes).
    std::vector<LinkedSale> followUps;
    // Articles of the positions that are no longer stored.
    QStringList missingArticles;
    // An invoice: what it still owes (InvoiceOpenAmount) and whether that is
    // nothing (IsSettledRest).
    platform::Money openAmount;
    bool settled = true;
    // What write-offs of it recorded (kWriteOffVoucher rows), and whether
    // it owes nothing without them (settled by payments alone).
    platform::Money writtenOff;
    bool settledByPayments = true;
    // The user said yes to the question this change asks.
    bool agreed = false;
    // The acting user holds "Offene Posten Verwaltung" as stored.
    bool holdsOpenItemsRight = false;
};

enum class StatusRefusal {
    None,
    // Only "offen" and "erledigt" are set by hand.
    NotAManualStatus,
    // "erledigt" set back while documents made from it still name it: it
    // would be invoiced or delivered a second time.
    CarriedOn,
    // A part-delivered order set "offen": its backorder stays as it is (its
    // delivery notes delivered the rest), it is not reserved in full again.
    PartlyDelivered,
    // Reopening would reserve or order an article deleted since: an article
    // made anew under its key would inherit an open order it never reserved.
    ArticleGone,
    // An invoice's open amount written off, or a settled invoice reopened,
    // without the right "Offene Posten Verwaltung".
    NoOpenItemsRight,
    // An invoice its payments settle set "offen": nothing is open.
    PaidInFull,
};

enum class StatusQuestion {
    None,
    // A quote set "offen" again: it may have been made into an order already.
    ReopenQuote,
    // An invoice with an open amount set "erledigt": the amount is written off.
    WriteOffOpenAmount,
    // A settled invoice set "offen" again: its write-off is taken back.
    ReopenSettledInvoice,
};

// One article figure moved (Reserviert for an order, Bestellt for a
// purchase order), positive in the effect's own direction.
struct FigureMove {
    QString article;
    StockEffect effect = StockEffect::None;
    platform::Money quantity;
};

struct [[nodiscard]] StatusChangePlan {
    StatusRefusal refusal = StatusRefusal::None;
    // Asked when the change needs the user's yes and has not got it.
    StatusQuestion question = StatusQuestion::None;
    std::vector<FigureMove> moves;
    // Order rows whose backorder (`Rueckstand`) empties.
    QStringList clearedBackorders;
    // An invoice: the open amount written off (a payment row of 0 granting
    // it, kWriteOffVoucher, so that by the one rule of an open amount
    // nothing is open), or the write-offs taken back.
    platform::Money writeOff;
    bool takeBackWriteOffs = false;
    bool Applies() const { return refusal == StatusRefusal::None && question == StatusQuestion::None; }
};

// The rule. The same status again writes it and moves nothing. An order or
// purchase order moves each position's figure from what it holds under the
// old status to what it holds under the new one (OpenBookedQuantity: an
// order "offen" its booked quantity, "teilgeliefert" its backorder,
// "erledigt" nothing; a purchase order its remainder toward 0 with the
// quantity's sign until "erledigt"); an order's backorders empty.
StatusChangePlan PlanStatusChange(const StatusChangeFacts& facts);

// The German texts of a refusal and of a question, naming the document
// (`number`), the documents made from it and the open amount
// (`amountDecimals`). `followUps` are named as "Rechnung 4" by the caller's
// labels.
MessageText StatusRefusalText(StatusRefusal refusal, const QString& number, const QString& followUps,
                              const QStringList& missingArticles);
MessageText StatusQuestionText(StatusQuestion question, const QString& number, const platform::Money& openAmount,
                               int amountDecimals);

} // namespace vendrana::documents
