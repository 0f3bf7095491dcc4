#pragma once
// Rules of the touch till as plain functions over plain data: the layout
// divisor of small screens, numbers typed on the pad, key pages, amounts in
// minor units, the settlement of a payment, the cash it brings into the
// drawer, the VAT lines and the texts of a receipt.
#include "app/base/changed_elsewhere.h"
#include "app/documents/position_rules.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace vendrana::pos {

// ---------------------------------------------------------------------------
// Layout

// The touch windows are laid out for screens at least 768 pixels high; below
// that every design value is divided by 1.3 (single precision) and rounded.
struct TouchScale {
    bool small = false;
    int Px(int design) const;
    // A value of the form screen height - c: screen height - c / 1.3, rounded once.
    int FromBottom(int screenHeight, int c) const;
};
TouchScale TouchScaleFor(int screenHeight);

struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// The till's rectangle: (10, 10, width - 30, height - 120), below 768 pixels
// (0, 0, width - 20, height - 90).
WindowRect TillWindowRect(int screenWidth, int screenHeight);

// Key grid: slot 0 "<<<", slots 1..25 the article keys, slot 26 ">>>",
// column by column in three columns of nine rows of 120 x 70 design pixels.
WindowRect KeySlotRect(int slot);

// ---------------------------------------------------------------------------
// The number pad

// The digits typed on the pad read as a whole number of the smallest unit
// and written with exactly `decimals` decimals ("150", 2 -> "1.50"; "" -> "0.00").
// Characters other than digits are ignored. Exact for any length.
QString ScaleTypedNumber(const QString& digits, int decimals);

// ---------------------------------------------------------------------------
// Key pages (25 keys per page)

inline constexpr int KeysPerPage = 25;
// What a key says when its row was changed since the till showed it.
inline const QString KeysChangedText =
    QStringLiteral("Die Tastenbelegung wurde inzwischen ") + ChangedElsewhere
    + QStringLiteral(" geändert. Die Tasten zeigen jetzt die neue Belegung; bitte die Taste noch einmal wählen.");
// What a key of a layer says when the layer was deleted since the till
// showed it: the till shows the first layer.
inline const QString KeyLayerGoneText =
    QStringLiteral("Diese Tastenebene wurde inzwischen ") + ChangedElsewhere
    + QStringLiteral(" gelöscht. Die Tasten zeigen jetzt die erste Ebene.");
// ">>>": the next page, the first again when the offset reaches `count`.
int NextKeyPage(int offset, int count);
// "<<<": the previous page, below 0 the last page ((count - 1) div 25 x 25; 0 without rows).
int PreviousKeyPage(int offset, int count);

// One stored key row.
struct KeyRow {
    QString Nummer, Artikelnummer, Kurzbezeichnung, Farbe, Schriftfarbe;
};
// What a key shows.
struct KeyFace {
    QString caption;
    int textColour = 0;
    int backColour = 0;
};
// A colour text read up to its first non-digit (empty: 0).
int ColourValue(const QString& text);
// Light grey, the background of a key without its own colour.
int DefaultKeyBackColour();
// The faces of the 25 keys of the page at `offset`: key k shows the row whose
// `Nummer` read as an integer is offset + k; keys without a row stay empty
// (nullopt). A later row of the same number does not replace the first.
std::array<std::optional<KeyFace>, KeysPerPage> KeyFacesOfPage(const std::vector<KeyRow>& rows, int offset);

// ---------------------------------------------------------------------------
// Amounts

using platform::Money;

// What the till says when a typed amount cannot be taken.
inline const QString InvalidQuantityText = QStringLiteral("Bitte eine gültige Menge eingeben.");
using documents::InvalidDiscountText;

// The gross unit price the till sells at: the net price plus its VAT,
// rounded to `decimals` half away from zero (net 10.25 at 20 % gives 12.30).
QString TillGrossPrice(const QString& netPrice, const QString& vatRate, int decimals);

// ---------------------------------------------------------------------------
// Payment

inline const QString KindCash = QStringLiteral("BAR");
inline const QString KindMaestro = QStringLiteral("MAESTRO");
inline const QString KindCreditCard = QStringLiteral("KREDITKARTE");
inline const QString ChangeText = QStringLiteral("Rückgeld");
// Change is given in cash only: a card pays at most the total.
inline const QString CardOverpaymentText =
    QStringLiteral("Eine Kartenzahlung darf den Gesamtbetrag nicht übersteigen: Rückgeld gibt es nur bei Barzahlung.");

enum class Settlement { Exact, Change, Rest };
struct PaymentPlan {
    Settlement settlement = Settlement::Exact;
    Money tendered;
    Money total;
    Money difference; // change or rest, never negative
};
// `tendered`: the amount typed on the pad as the cash amount's statement
// read it (ReadPadDigits); nothing typed (nullopt) pays the total.
PaymentPlan PlanPayment(const std::optional<Money>& tendered, const QString& totalText, int decimals);

// True when `firstKind` is a card and the amount tendered exceeds the total.
bool CardPaysMoreThanTotal(const PaymentPlan& plan, const QString& firstKind);

// What is booked for a settled receipt.
struct [[nodiscard]] CashBooking {
    QString firstKind;
    Money firstAmount;        // the receipt's payment row
    QString secondKind;       // "" none, "Rückgeld", or the kind of the rest
    Money secondAmount;       // change or rest
    bool secondRow = false;   // the rest is stored as a second payment row
    Money cash;               // what enters the drawer
    // Printed on the receipt: the first kind with the tendered amount, then
    // the second line when there is one.
    Money printedFirst;
};
// With change the drawer keeps tendered - change: the payment row holds that
// amount (the receipt still prints the tendered amount and the change). A
// rest paid in a second kind is its own row.
CashBooking BookingFor(const PaymentPlan& plan, const QString& firstKind, const QString& restKind);

// ---------------------------------------------------------------------------
// Receipt texts

// A VAT rate text as a number ("19,5" counts as 19.5).
Money VatRate(const QString& rate);
// The stored net and VAT amounts of a receipt's positions of one rate.
struct RateSums {
    Money net, vat;
};
// One VAT line per rate with a net or VAT sum, in ascending order of the
// rate: "10.00 %", the net sum and the VAT sum with `decimals` decimals.
// Built from the positions' stored amounts, so net + VAT of all lines is the
// receipt's gross total.
struct VatLine {
    QString rateText;  // "10.00 %"
    QString net;       // with `decimals` decimals
    QString vat;
};
std::vector<VatLine> VatLines(const std::map<Money, RateSums>& byRate, int decimals);

// A description on one receipt line: CR LF and LF become one blank, at most 30 characters.
QString ReceiptDescription(const QString& description);
// "-10%" when the discount is above 0, else empty.
QString ReceiptDiscount(const QString& discount);
// The gross unit price printed beside a position: the unit gross the
// position's gross came from (its gross / (quantity x discounts), when that
// reproduces the gross to the cent), else Preis x (Mwst + 100) / 100, with
// `decimals` decimals.
struct ReceiptPriceFigures {
    QString Preis, Mwst, Menge, Rabatt, Rabatt2, Brutto;
};
QString ReceiptGrossPrice(const ReceiptPriceFigures& row, int decimals);
// The unit gross price that re-enters a position negated and takes back
// exactly its gross: gross / (quantity x discounts), unrounded; Preis plus
// VAT when that factor is 0.
QString VoidGrossPrice(const ReceiptPriceFigures& row, int decimals);
// What the instant void says for the row of a set article.
inline const QString SetVoidText =
    QStringLiteral("Sofortstorno für Setartikel nicht möglich! Bitte STORNO-Taste verwenden.");
// A void re-enters its position negated under "STORNO "; voiding the void
// would charge the position again.
inline const QString VoidOfVoidText =
    QStringLiteral("Die letzte Position ist bereits ein Storno und kann nicht storniert werden.");
// True for the description of a voided position ("STORNO " at its start).
bool IsVoidDescription(const QString& description);

// The address block of a partner: Name1 CR LF Name2 CR LF Strasse CR LF Land-PLZ Ort.
QString TouchAddressBlock(const QString& name1, const QString& name2, const QString& street,
                          const QString& country, const QString& zip, const QString& city);

// True when character 8 of a rights text is the digit 1 (the till right).
bool HasTillRight(const QString& rightsText);

} // namespace vendrana::pos
