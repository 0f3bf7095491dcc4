#pragma once
// The money rules of a document position, the head totals, the cash level of
// a cash sale, position numbers and set components, the order backlog and
// the delivery-charge row: plain functions over plain data. Every writer of
// positions, totals or the till level (position save and deletion, the
// delivery charge, conversions, the till) follows them.
#include "app/base/document_kinds.h"
#include "platform/text/money.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace vendrana::documents {

// ---------------------------------------------------------------------------
// Money

// The entry fields of a position as typed ("," counts as ".").
// `grossPrice` is set when the position is priced gross (the user typed the
// gross unit price, or the till sells at gross prices): the position's gross
// is then the quantity times that gross price after discounts, exactly, and
// net and VAT are split off it.
struct PositionFigures {
    QString price, quantity, discount1, discount2, vatRate;
    QString grossPrice = QString();
};

// What a position stores. Menge with the quantity decimals; Preis, Gesamt,
// Mwst_Betrag, Brutto with the amount decimals; Rabatt, Rabatt2 with 2
// decimals; Mwst the rate in the one form of every VAT-rate column
// (StoredVatRate: "19,00" as "19", "7,5" as "7.5").
struct PositionAmounts {
    QString Menge, Preis, Rabatt, Rabatt2, Mwst, Gesamt, Mwst_Betrag, Brutto;
};

// The money rules, exact decimals, rounded half away from zero:
// net1 = p - p / 100 x r1, net2 = net1 - net1 / 100 x r2, total = net2 x q;
// Gesamt = total rounded, Mwst_Betrag = unrounded total / 100 x v rounded,
// Brutto = Gesamt + Mwst_Betrag (the same as the unrounded total plus the
// VAT as written, rounded). So every position's gross is its net plus its
// VAT to the cent, and a document's gross (the sum of the position grosses)
// is its net sum plus its VAT sum: the printed lines, the head and the open
// item agree. Every figure is read from its formatted text; a VAT rate
// "19,5" counts as 19.5.
// 100 x 3 at 10 % and 5 %, VAT 20: 256.50 / 51.30 / 307.80.
// Priced gross (`grossPrice` set): g2 = gross after both discounts,
// Brutto = g2 x q rounded, Gesamt = Brutto x 100 / (100 + v) rounded,
// Mwst_Betrag = Brutto - Gesamt, Preis = the net unit price of the gross.
// A net price is taken as stored (rounded to the amount decimals) in every
// window, the desk's and the touch windows', so stored price x quantity is
// the stored net.
PositionAmounts ComputePositionAmounts(const PositionFigures& in, int qtyDecimals, int amountDecimals);
// The same for a quantity already stored (a backorder carried into a
// follow-up, a stored line priced anew): the quantity keeps every decimal it
// was stored with, also when fewer are set now, so that what the new line
// books is exactly what the stored figures owe.
PositionAmounts ComputeStoredPositionAmounts(const PositionFigures& in, int qtyDecimals, int amountDecimals);

// What every way a position is made says when it cannot be stored.
inline const QString InvalidDiscountText = QStringLiteral("Der Rabatt muss zwischen 0 und 100 % liegen.");
inline const QString AmountOutOfRangeText = QStringLiteral(
    "Die Position ergibt einen Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99) "
    "und wurde nicht gespeichert. Bitte Menge und Preis prüfen.");
inline const QString ZeroQuantityText =
    QStringLiteral("Eine Position mit der Menge 0 wird nicht gebucht. Bitte eine Menge eingeben!");

// Whether a quantity as typed is stored as 0 with `qtyDecimals` decimals
// ("0", "0,001" with two decimals, an empty field). A line of the till or
// of the touch windows with no pieces books nothing and is refused; the
// desk keeps such a line (a quote's line shown at no charge, an order's
// position delivered later and kept on order).
bool IsZeroQuantity(const QString& menge, int qtyDecimals);

// Whether a change of a stored position of `kind` voids part of the sale:
// an invoice's or cash sale's position whose quantity or gross amount
// becomes lower (stored figures, as the position table keeps them). Such a
// change, and the deletion of such a position, needs the right "Storno",
// as the InfoCenter's delete of the whole document does.
bool IsVoidingKind(DocumentKind kind);
bool ChangeVoidsPartOfSale(DocumentKind kind, const QString& storedMenge, const QString& storedBrutto,
                           const QString& newMenge, const QString& newBrutto);

// True when a discount as typed or stored lies within 0 .. 100 % (empty
// counts as 0): a larger one would turn the position into a payout.
bool DiscountInRange(const QString& text);
// Why a position with these discounts and computed amounts cannot be
// stored: a discount outside 0 .. 100 %, a VAT rate its statement refuses
// (the message names it and what was typed), or an amount (net total, VAT,
// gross) beyond what an amount may hold; nullopt when it can be.
std::optional<QString> PositionFiguresError(const PositionFigures& in, const PositionAmounts& amounts);

// VAT amount and gross of a net total: VAT = net / 100 x rate, gross = net +
// the VAT as written (the delivery-charge row of any quantity).
std::pair<QString, QString> VatAndGrossOfNet(const QString& netTotal, const QString& vatRate, int amountDecimals);

// The head totals: Betrag = sum of Gesamt, Inklusive = sum of Brutto (each
// row value read as a number, empty counts 0), written with the amount
// decimals and every further decimal a sum holds (positions written while
// more decimals were set); both empty when there is no row.
struct DocumentTotals {
    QString Betrag, Inklusive;
};
DocumentTotals SumPositionTotals(const std::vector<std::pair<QString, QString>>& gesamtAndBrutto,
                                 int amountDecimals);

// What every road that adds or changes positions says when the document's
// totals would leave the range an amount may hold.
inline const QString TotalOutOfRangeText = QStringLiteral(
    "Die Summe des Belegs ergäbe einen Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99). "
    "Die Änderung wurde nicht gespeichert. Bitte Menge und Preis prüfen.");
// TotalOutOfRangeText when the net or gross total (as SumPositionTotals
// writes them) lies beyond the money range; nullopt when both fit.
std::optional<QString> DocumentTotalsError(const DocumentTotals& totals);

// The till's level after a cash sale was re-totalled: `level` (the current
// level) - `cashPaid` (what the sale's "BAR" payment rows held) + the new
// gross total when the sale is paid "BAR"; otherwise the level unchanged.
QString CashLevelAfterRetotal(const QString& level, const platform::Money& cashPaid, const QString& inklusive,
                              const QString& paymentKind, int amountDecimals);
inline constexpr char CashPaymentKind[] = "BAR";
// True for a payment kind that is cash ("BAR" by the key rule: "Bar" too),
// on every road that adds a payment to the till's level or takes it off.
bool IsCashPayment(const QString& kind);
// True for the payment kinds of a cash sale ("BAR", "MAESTRO", "KREDITKARTE").
bool IsCashSalePaymentKind(const QString& kind);
// The payment kind (`ZK`) of a cash sale entered at the desk or in the touch
// entry: what its payment field holds, cash when that is empty. Such a sale
// is paid when it is saved; an empty kind is left to a till receipt that its
// payment key has not settled yet, which the takings leave out.
QString PaymentKindOfEnteredCashSale(const QString& field);

// ---------------------------------------------------------------------------
// Position numbers

// A position number as typed: a whole number 1 .. 9998 (leading zeros and
// blanks allowed); 9999 only when `deliveryChargeAllowed` (the delivery-charge
// row kept under its number). nullopt for anything else.
std::optional<int> ParsePositionNumber(const QString& text, bool deliveryChargeAllowed = false);

// "N.k", the number of the k-th component row of set position N.
QString SetComponentPosNo(int mainNo, int k);
// True for a component row's number (it holds a ".").
bool IsSetComponentPosNo(const QString& posNr);
// The component number moved to main number `newMain`: "3.2" -> "5.2".
QString RenumberComponent(const QString& componentPosNr, int newMain);
// The running number k of a component row "N.k" (0 when there is none).
int ComponentIndex(const QString& componentPosNr);

// A component's quantity after its main quantity changed from `oldMain` to
// `newMain`: component x newMain / oldMain, exact, with the quantity decimals;
// unchanged when oldMain is 0.
QString RescaleComponentQuantity(const QString& component, const QString& oldMain, const QString& newMain,
                                 int qtyDecimals);
// A new component row's quantity: per set x main quantity.
QString ComponentQuantity(const QString& perSet, const QString& mainQuantity, int qtyDecimals);
// The print mode of a component row: `Stueckliste.Typ`, "SET1" when empty.
QString ComponentSetMode(const QString& typ);
// At most this many components are taken for one set article.
inline constexpr int MaxSetComponents = 999;

// ---------------------------------------------------------------------------
// Order backlog

// What a changed delivery-note or cash-sale position leaves behind in the
// order it came from: its ordered quantity minus the new quantity, when the
// position came from an order (`auftragsNr` not empty) and that is above 0.
// nullopt for every other kind or case, and for a cash sale made from a
// delivery note (`headLieferschein` names one): that delivery note
// delivered the goods, so nothing stays open in the order.
std::optional<platform::Money> BacklogQuantity(DocumentKind kind, const QString& headLieferschein, const QString& auftragsNr,
                                               const QString& bestellmenge, const QString& newMenge);

// ---------------------------------------------------------------------------
// Stock journal texts

// The first line of an address block (lines end in CR LF or LF).
QString FirstAddressLine(const QString& address);
// The journal text of a saved position: desk "RE 42 (first address line)",
// touch entry and till "RE 42".
QString PositionJournalText(DocumentKind kind, const QString& number, const QString& address, bool touch);
// The journal text of a deleted position: "Storno RE 42".
QString DeletedPositionJournalText(DocumentKind kind, const QString& number);

// ---------------------------------------------------------------------------
// Delivery-charge row

// The row of the position list that holds the delivery charge: text, quantity,
// unit price and net total as shown.
struct DeliveryChargeListRow {
    QString text, quantity, price, netTotal;
};
// The text of a new delivery-charge row.
inline constexpr char DeliveryChargeText[] = "Lieferpauschale";

// What the delivery-charge step does with the open document.
enum class DeliveryChargeAction {
    Add,          // no row yet: add one
    Keep,         // the row's price is the condition's charge: rewrite it as it is
    AskToRestore, // the row's price differs (compared as text): ask first
};
DeliveryChargeAction DecideDeliveryCharge(const std::optional<DeliveryChargeListRow>& existing, const QString& charge);

// The values of the delivery-charge row: a new row (`existing` empty) or
// after "Yes" to the question (`restore`): "Lieferpauschale", 1, the charge,
// net total = the charge; otherwise the row's text, quantity and net total
// with the charge (or, on "No", the row's own price) as unit price. VAT and
// gross come from the net total, so a row of quantity 2 carries the VAT of
// its whole amount; the rate (the delivery terms') is stored as every
// VAT-rate column stores it (StoredVatRate).
struct DeliveryChargeValues {
    QString Artikelbezeichnung, Menge, Preis, Gesamt, Mwst, Mwst_Betrag, Brutto;
};
DeliveryChargeValues DeliveryChargeRowValues(const std::optional<DeliveryChargeListRow>& existing,
                                             const QString& charge, const QString& vatRate, bool restore,
                                             int amountDecimals);

} // namespace vendrana::documents
