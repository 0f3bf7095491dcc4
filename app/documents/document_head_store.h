#pragma once
// Reads and writes of the document windows' heads: the window's choice
// lists and counter, the new head with its number, the changed head, the
// cash-sale payment row, and the reads the field handlers need.
//
// The number of a new head is decided, tested, written back to the counter
// and stored with the head in one BEGIN IMMEDIATE transaction, so two
// workstations never get the same number and a head that cannot be stored
// leaves neither a counter step nor a payment row behind. The counter
// column comes from the kind table only.
#include "app/base/document_kinds.h"
#include "app/shell/number_counter_store.h"
#include "platform/text/money.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents {

// A read that may fail: `ok` false with the database error.
struct [[nodiscard]] StoreRead {
    bool ok = false;
    QString error;
};

struct [[nodiscard]] TextListRead : StoreRead {
    QStringList values;
};
struct [[nodiscard]] TextRead : StoreRead {
    QString value;
};

// `ZK` of every `Zahlungskonditionen` row / `LK` of every `Lieferkonditionen`
// row, in the table's order.
TextListRead ReadPaymentTermKeys(int connection = 0);
TextListRead ReadDeliveryTermKeys(int connection = 0);
// Users offered as staff member: sales kinds the `Name` of rows whose `VK`
// is exactly "1"; purchase kinds (PurchaseOrder, IncomingInvoice, Inquiry)
// rows whose second right digit is 1.
TextListRead ReadStaffNames(DocumentKind kind, int connection = 0);
// The kind's counter column of the first `Einstellungen` row.
TextRead ReadNumberCounter(DocumentKind kind, int connection = 0);

// Whether the head of document `number` is stored and, when it is, its
// payment kind `ZK`.
struct [[nodiscard]] HeadPresence : StoreRead {
    bool found = false;
    QString ZK;
};
HeadPresence ReadHeadPresence(DocumentKind kind, const QString& number, int connection = 0);

// The totals of the stored head `number` (`Betrag`, `Inklusive`); empty
// when there is none.
struct [[nodiscard]] HeadTotalsRead : StoreRead {
    QString Betrag, Inklusive;
};
HeadTotalsRead ReadHeadTotals(DocumentKind kind, const QString& number, int connection = 0);

// The fingerprint of the stored head `number`; nullopt when there is none
// (`ok` false with `error` when the read failed).
struct [[nodiscard]] FingerprintRead : StoreRead {
    std::optional<HeadFingerprint> fingerprint;
};
FingerprintRead ReadHeadFingerprint(DocumentKind kind, const QString& number, int connection = 0);
// The fingerprint of a head a store has just written with these values: as
// the database gives them back (platform::db::StoredText), not as typed, so
// that the next check compares like with like.
HeadFingerprint WrittenHeadFingerprint(const QString& partnerNo, const QString& address, const QString& date);

// How the stored head `number` stands to the one a window shows. Other:
// another document took the number since the window read its head (its
// own was deleted, and a deleted last number is given again: another
// identity in the change mark); a write of the window is refused as for a
// missing head. Changed: the same document, written since by another
// window or workstation (its change mark moved). Missing: no head at all,
// which the writes meet as they always did. A window without a
// fingerprint (nullopt) checks nothing: Same. Read in the caller's
// transaction.
enum class ShownHeadCheck { Same, Changed, Missing, Other, ReadFailed };
// `stored`, when given, receives the stored head's fingerprint (empty when
// there is none); it is read then even without `shown`.
ShownHeadCheck CheckShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                              QString* error, int connection = 0, std::optional<HeadFingerprint>* stored = nullptr);

// Whether a write of a window may book on the document it shows: the one
// question every store that writes a shown document asks first, inside its
// BEGIN IMMEDIATE transaction (the desk's head, positions, delivery charge,
// delivery address, texts and calculation; the touch entry's and the till's
// positions and partner; the till's settlement asks CheckShownHead itself).
// Write: the head is the one shown (or the window shows none). Changed: the
// same document was written since by another workstation or window; nothing
// may be booked, the window shows the document as stored first. Gone: the
// document was deleted since, or another document took its number (`error`
// says so as for a row that is gone); nothing may be booked, the window
// ends its work on it. ReadFailed: `error`.
enum class ShownHeadWrite { Write, Changed, Gone, ReadFailed };
ShownHeadWrite MayWriteShownHead(DocumentKind kind, const QString& number, const std::optional<HeadFingerprint>& shown,
                                 QString* error, int connection = 0);

// A document that a window showed under `number` was deleted elsewhere: its
// number stays used, so that no later document of the kind takes it again
// while the window may still show it. In one BEGIN IMMEDIATE transaction the
// counter is raised to `number` when it stands below it (manual numbering
// and a higher counter are left alone). False with `error` on failure.
bool KeepNumberUsed(DocumentKind kind, const QString& number, QString* error, int connection = 0);

// The head values the window hands to a save.
struct HeadValues {
    QString partnerNo, Datum, Adresse, LK, ZK, Benutzer, Projekt, Lieferadresse, Lieferschein, Rechnung;
    // Who takes a cash sale's money: the logged-in user. The operator of the
    // sale's cash row, whoever the head names as salesperson.
    QString cashOperator;
    // The till that rings a cash sale up (`Kasse`): a receipt left unpaid is
    // offered to its till again, and named to whoever would delete it.
    // Empty at the desk.
    QString till;
};

enum class HeadSaveOutcome {
    Saved,
    NumberTaken,   // the number may not be given (`refusal` says why): refused, nothing written
    NoNumber,      // manual numbering without a number: refused, nothing written
    ReadFailed,    // counter or uniqueness read failed: nothing written
    CounterFailed, // the counter could not be written: nothing written
    InsertFailed,  // the head could not be inserted: nothing written
    PaymentFailed, // cash sale: the payment row could not be inserted: nothing written
};
struct [[nodiscard]] HeadSave {
    HeadSaveOutcome outcome = HeadSaveOutcome::ReadFailed;
    QString number;
    QString error;
    // The head as written (Saved): the window's fingerprint from now on.
    std::optional<HeadFingerprint> fingerprint;
    // NumberTaken: stored already, issued before, or named by a link.
    NumberRefusal refusal;
};

// Stores a new head of `kind`: the number from `typedNumber` and the counter
// (`windowCounter` is the counter as read when the window opened), the
// test that the number may be given (RefusedNumber), the counter write-back, the head row with status "offen",
// and for a cash sale its `Barzahlung` row (payment kind = ZK), all in one
// transaction.
HeadSave SaveNewHead(DocumentKind kind, const QString& typedNumber, const QString& windowCounter,
                     const HeadValues& values, int connection = 0);

enum class HeadChangeOutcome {
    Saved,
    HeadMissing,       // no head of this number, or another document's (see `shown`): nothing written
    HeadChanged,       // the head was written elsewhere since the window showed it: nothing written
    ReadFailed,        // the stored head could not be read: nothing written
    UpdateFailed,
    PaymentReadFailed,
    PaymentFailed,
    CashLevelMoved,    // the till's level is no longer the one the cash question named: nothing written
    FiguresRefused,    // the totals or the drawer's level would leave the money range (`error` says which): nothing written
    VoidRefused,       // the change pays cash out and the user no longer holds "Storno" as stored: nothing written
};
struct [[nodiscard]] HeadChange {
    HeadChangeOutcome outcome = HeadChangeOutcome::UpdateFailed;
    QString error;
    // The head's totals, re-totalled with the change (RetotalDocument).
    QString Betrag, Inklusive;
    // The head as written (Saved): the window's fingerprint from now on.
    std::optional<HeadFingerprint> fingerprint;
    // A till receipt not settled yet: its payment kind stayed empty whatever
    // the window chose (only the till takes its money).
    bool paymentKindNotTaken = false;
};
// Updates the head `number` of `kind` (date, partner, address, conditions,
// user, for incoming invoices the supplier's numbers, project); for a cash
// sale takes the document's cash payments back out of the till's level
// (the level read from the table's first row, written with
// `amountDecimals`; an empty table has no level to correct) and writes its
// payment row anew, then re-totals the document (the payment row's amount
// and the level follow the gross total again). One transaction.
// `shown` is the head the window shows (MayWriteShownHead): when another
// document took its number meanwhile, nothing is written (HeadMissing); when
// it was written since, nothing is written either (HeadChanged).
// `shownCashLevel` is the till's level the cash question named (a paid cash
// sale paid otherwise now): when another booking moved it since, nothing is
// written (CashLevelMoved; CheckShownCashLevel); when the change pays cash
// out of the drawer and the acting user no longer holds the right to void as
// stored, nothing is written either (VoidRefused; CheckPayoutRight).
HeadChange SaveChangedHead(DocumentKind kind, const QString& number, const HeadValues& values, int amountDecimals,
                           const std::optional<HeadFingerprint>& shown = std::nullopt,
                           const std::optional<platform::Money>& shownCashLevel = std::nullopt, int connection = 0);

// `PosNr` of every position of document `number`.
TextListRead ReadPositionNumbers(DocumentKind kind, const QString& number, int connection = 0);

// `Lieferpauschale` and `Mwst` of delivery condition `lk`; empty when none.
struct [[nodiscard]] DeliveryCharge : StoreRead {
    QString amount, vatRate;
};
DeliveryCharge ReadDeliveryCharge(const QString& lk, int connection = 0);

// The storage places of an article in the table's order.
struct StoragePlace {
    QString name, stock;
};
struct [[nodiscard]] StoragePlaceRead : StoreRead {
    std::vector<StoragePlace> places;
};
StoragePlaceRead ReadStoragePlaces(const QString& articleNo, int connection = 0);

} // namespace vendrana::documents
