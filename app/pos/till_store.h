#pragma once
// Reads and writes of the touch till: the key table, the default till
// customer, the users who may work at the till, the receipt to print, and
// the settlement of a receipt (cash level, payment rows and the head's
// payment kind in one transaction).
#include "app/base/document_kinds.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/pos/till_rules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vendrana::pos {

struct [[nodiscard]] TillRead {
    bool ok = false;
    QString error;
};

// The rows of the page at `offset` (numbers offset + 1 .. offset + 25) and
// the number of rows of the whole table.
struct [[nodiscard]] KeyPageRead : TillRead {
    std::vector<KeyRow> rows;
    int count = 0;
};
KeyPageRead ReadKeyPage(int offset, int connection = 0);

struct [[nodiscard]] TextValueRead : TillRead {
    QString value;
};
// The key row numbered `number` as it is stored now (the first of that
// number): its article and caption; both empty when there is none.
struct [[nodiscard]] KeyRead : TillRead {
    QString Artikelnummer, Kurzbezeichnung;
};
KeyRead ReadKey(int number, int connection = 0);

// `Einstellungen.Touchkunde` of the first row.
TextValueRead ReadDefaultCustomer(int connection = 0);
// Whether `Kunden` holds the customer `customerNo` names (the statement of
// `Einstellungen.Touchkunde`): an older database, or one written before the
// options checked it, may name a customer that is not stored.
struct [[nodiscard]] CustomerStoredRead : TillRead {
    bool stored = false;
};
CustomerStoredRead ReadDefaultCustomerStored(const QString& customerNo, int connection = 0);
// Sets `Touchkunde` of the settings row to the customer `customerNo`, in one
// transaction that finds the customer stored first (another workstation may
// have deleted it since it was chosen): NotStored writes nothing; Failed
// with `error`.
enum class DefaultCustomerStore { Stored, NotStored, Failed };
DefaultCustomerStore StoreDefaultCustomer(const QString& customerNo, QString* error, int connection = 0);

// The names of the users with the till right, ordered by `Kurz` (character codes).
struct [[nodiscard]] UserNamesRead : TillRead {
    QStringList names;
};
UserNamesRead ReadTillUserNames(int connection = 0);

// What the operator switch needs of one user.
struct [[nodiscard]] OperatorRead : TillRead {
    bool found = false;
    // False when no password was ever set (Passwort is NULL, as for users
    // brought in by the data import): such a user cannot take over the till.
    bool passwordSet = false;
    QString Name, Passwort, Kurz, VK, Berechtigungen;
};
OperatorRead ReadOperator(const QString& name, int connection = 0);

// Writes partner number and address into the head of document `number` of
// the kind with touch base or code `docBase`. A document without a head yet
// changes nothing (the head save takes the partner later). False on failure.
// `shown` is the head the window shows (MayWriteShownHead): when another
// document took the number meanwhile, nothing is written (false, the error
// of a row that is gone); when the document was written since, nothing is
// written either (false, no error). `written` takes the head as written by the change. One
// transaction.
bool UpdateReceiptPartner(int docBase, const QString& number, const QString& partnerNo, const QString& address,
                          QString* error, const std::optional<HeadFingerprint>& shown = std::nullopt,
                          std::optional<HeadFingerprint>* written = nullptr, int connection = 0);

// A new receipt's head and its first position in one transaction: no other
// workstation ever sees the receipt without its first position, and the
// sale commits once less. `position` makes the position's request for the
// number the head was given (its shown head is the head as just written).
// Committed only when both were saved; else nothing of either is stored,
// and `busy` says whether the file was locked beyond the busy time-out.
struct [[nodiscard]] NewReceiptBooking {
    bool committed = false;
    bool busy = false;
    QString error;
    documents::HeadSave head;
    documents::PositionSaveResult position;
};
NewReceiptBooking BookNewReceipt(DocumentKind kind, const QString& windowCounter, const documents::HeadValues& values,
                                 const std::function<documents::PositionSaveRequest(const QString& number)>& position,
                                 int connection = 0);

// The receipt's list rows (Pos, ArtNr, Bezeichnung, Menge, Preis, Rabatt,
// Rabatt2, Gesamt netto, Betrag) and its head totals.
struct [[nodiscard]] ReceiptListRead : TillRead {
    std::vector<QStringList> rows;
    QString net, gross;
};
ReceiptListRead ReadReceiptList(const QString& number, int connection = 0);

// The receipts the till `till` rang up and left unpaid (no payment kind):
// a till that went down leaves its open receipt behind, to be offered at its
// next start. In the order they were made.
struct OpenReceipt {
    QString number, date, total;
};
struct [[nodiscard]] OpenReceiptsRead : TillRead {
    std::vector<OpenReceipt> receipts;
};
OpenReceiptsRead ReadOpenReceiptsOfTill(const QString& till, int connection = 0);

// Whether the cash sale `number` is paid as stored (its payment kind set):
// a receipt another till or the desk paid while this till still shows it.
struct [[nodiscard]] ReceiptPaidRead : TillRead {
    bool paid = false;
};
ReceiptPaidRead ReadReceiptPaid(const QString& number, int connection = 0);

// The last position of a receipt (stored order), for the instant void.
struct [[nodiscard]] LastPositionRead : TillRead {
    bool found = false;
    QString PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, Mwst, ME, Setartikel, Brutto, Unterlager;
};
LastPositionRead ReadLastPosition(const QString& number, int connection = 0);

// The settlement of one receipt.
struct SettleRequest {
    QString number;
    CashBooking booking;
    QString userName;
    int amountDecimals = 2;
    // The receipt as the till shows it: its head and the total the payment
    // was counted against. The receipt is settled only while it is stored
    // so; nullopt compares nothing.
    std::optional<HeadFingerprint> shown;
    std::optional<QString> shownTotal;
};
// Changed: the receipt was written elsewhere since the till showed it (its
// change mark moved, or its stored total is not the one shown); Gone: it is
// deleted, or another receipt took its number; Paid: it has its payment
// kind already (another till paid it); RightWithdrawn: the acting user no
// longer holds "Touch-Kassa" as stored; LevelOutOfRange: the cash would take
// the drawer's level past the money range (documents::DrawerLevelInRange).
// Nothing is booked.
enum class SettleFailure {
    None,
    LevelRead,
    LevelWrite,
    PaymentRow,
    SecondRow,
    HeadKind,
    Changed,
    Gone,
    Paid,
    RightWithdrawn,
    LevelOutOfRange
};
struct [[nodiscard]] SettleResult {
    SettleFailure failure = SettleFailure::None;
    QString error;
    Money newLevel;
    // The moment the payment was taken, as the payment rows are dated by it
    // ("31.12.2026" and "23:59"): the receipt prints date and time of it.
    QString paidDay;
    QString paidTime;
    bool ok() const { return failure == SettleFailure::None; }
};
// In one BEGIN IMMEDIATE transaction: checks the acting user holds
// "Touch-Kassa" as stored, the receipt is stored as shown (`shown`,
// `shownTotal`) and not paid yet, reads the level (first row) and the
// receipt's provisional cash ("BAR" rows), writes level - provisional + cash
// into every row, the first kind and amount into the receipt's row (a row is
// added when the receipt has none), the second row for a rest, and the head's
// `ZK`. Any failure rolls everything back.
SettleResult SettleReceipt(const SettleRequest& request, int connection = 0);

// The receipt as the printout needs it.
struct ReceiptPositionRow {
    QString Artikelbezeichnung, Menge, Preis, Mwst, Rabatt, Rabatt2, Brutto, Gesamt, Mwst_Betrag;
};
struct [[nodiscard]] ReceiptRead : TillRead {
    QString Datum, Inklusive;
    std::vector<ReceiptPositionRow> positions;
    std::map<Money, RateSums> byRate; // the stored Gesamt and Mwst_Betrag summed per VAT rate
    QStringList headLines;   // Bonkopf1..5
    QStringList footLines;   // Bonfusszeile1..3
    QString logoFile;        // Bonlogo
    QString currency;        // Waehrung
    int failedPlace = 0;     // the place of the read that failed
};
// Places of the reads: positions 45480, head 45554, settings 45351.
ReceiptRead ReadReceipt(const QString& number, int connection = 0);

} // namespace vendrana::pos
