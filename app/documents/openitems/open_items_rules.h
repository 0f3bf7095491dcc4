#pragma once
// Rules of open items, payments and dunning as plain functions over plain
// data: the open amount, the cash-discount and net deadlines, the discount a
// payment may take, the allocation figures of the invoice frame, the booking
// of a payment over the ticked invoices, the dunning candidates and levels,
// the grouping of dunning letters, the dunning fee and the default interest.
//
// Stored numbers are text; they are read with a decimal comma taken as a
// point ("2,5" is 2.5). Deadlines are calendar days added to the invoice's
// date, so a change of daylight-saving time never moves them.
#include "platform/text/money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents::openitems {

// ---------------------------------------------------------------------------
// Reading stored values

using platform::Money;

// A stored number: blanks trimmed, a comma read as the decimal point; empty
// or unreadable text is 0 (Money::ReadStored).
Money StoredNumber(const QString& text);
// True when the text is empty or a number the strict reading of typed
// amounts takes ("1e308", "NaN", "inf", "0x10" are not).
bool IsNumberText(const QString& text);
// A day count as a whole number: the whole-number part of StoredNumber
// ("8" 8, "8,9" 8, "" 0).
int WholeDays(const QString& text);
// A stored date "dd.MM.yyyy" (exactly that form); nullopt when unreadable.
std::optional<QDate> StoredDate(const QString& text);
QString DateText(const QDate& date);
// An amount rounded half away from zero to `decimals` places.
Money RoundTo(const Money& value, int decimals);
// An amount as the lists show it: `decimals` decimals, "." as the point.
QString AmountText(const Money& value, int decimals);
// True when the value is 0 at `decimals` places (0.004 at two places is 0).
bool IsZeroAt(const Money& value, int decimals);

// The address of an invoice on one line: every CR LF becomes "  |  ", cut to
// its first `length` characters.
QString AddressLine(const QString& address, int length);

// ---------------------------------------------------------------------------
// Open items

// One invoice joined with its payment terms. An invoice whose `ZK` names no
// row of `Zahlungskonditionen` has empty terms: 0 days and 0 %.
struct InvoiceWithTerms {
    QString BelegNr, Kundennummer, Datum, Adresse, Status, Inklusive, Zahlung, Mahnstufe, ZK;
    QString Skontotage, Skonto, Nettotage;
    // The cash discounts granted on the invoice, as DiscountsGrantedSql
    // reads them ("" when none).
    QString Skontiert;
};

inline const QString StatusOpen = QStringLiteral("offen");
inline const QString StatusSettled = QStringLiteral("erledigt");

// Inklusive - Zahlung - the discounts granted, rounded to `decimals`
// (InvoiceOpenAmount, the one rule of every open amount).
Money OpenAmount(const InvoiceWithTerms& invoice, int decimals);
// What the payments and the cash discounts granted settled of the invoice
// (Zahlung + the discounts, rounded to `decimals`), as the open-items
// window keeps it for a listed invoice.
Money SettledAmount(const InvoiceWithTerms& invoice, int decimals);
// What the payments and discounts settled and what the invoice still owes,
// as the lists and letters print them beside the gross as stored: the
// amounts as the invoice holds them, with `decimals` decimals and every
// further decimal they hold (an invoice of 100.05 paid 50.03 while two
// decimals were set prints 50.03 and 50.02 under one), so that Brutto -
// Bezahlt = Saldo on every print. The settled text is empty for an invoice
// nothing was paid on and no discount granted (Zahlung left NULL).
QString SettledAmountText(const InvoiceWithTerms& invoice, int decimals);
QString OwedAmountText(const InvoiceWithTerms& invoice, int decimals);
// An amount of such a print (an owed amount, a sum of them): `decimals`
// decimals and every further decimal it holds.
QString PrintedAmountText(const Money& value, int decimals);

// True when an invoice with `rest` still open is settled: the rest is 0
// (IsSettledRest). An invoice paid beyond its amount, or a credit note
// refunded beyond it, stays open with that rest.
bool IsSettled(const Money& rest, int decimals);
// The part of `rest` paid beyond the invoice's `total`: 0 unless
// over-settled (IsOverSettled; then positive: what the customer has to his
// credit, or was refunded too much).
Money Overpaid(const Money& total, const Money& rest, int decimals);

// Columns of the open-items list (window 63, list 3650).
enum OpenItemColumn {
    ColInvoiceNo = 0,
    ColDate,
    ColOpen,
    ColDiscount,
    ColPayment,
    ColRest,
    ColDiscountDeadline,
    ColDiscountPercent,
    ColNetDeadline,
    OpenItemColumnCount
};

struct OpenItem {
    Money open;
    Money discount;
    std::optional<QDate> discountDeadline; // nullopt when `Datum` is unreadable
    std::optional<QDate> netDeadline;
    QStringList cells;                     // the nine columns as listed
};

// Last discount day: date + Skontotage + tolerance days; net due: date + Nettotage.
std::optional<QDate> DiscountDeadline(const InvoiceWithTerms& invoice, int toleranceDays);
std::optional<QDate> NetDeadline(const InvoiceWithTerms& invoice);

// The discount a payment on `paymentDate` may take: open / 100 x percent,
// rounded to `decimals`, when the payment date is not after the deadline;
// else 0. No deadline (unreadable date) gives no discount, and neither does
// a refund (an open amount below 0): a credit note takes a discount only
// when the user types one.
Money DiscountFor(const Money& open, const Money& percent, const QDate& paymentDate,
                   const std::optional<QDate>& deadline, int decimals);

// The row of an invoice in the open-items list for a payment date, or
// nullopt when it is no open item (status other than "offen", or an open
// amount that is 0 at `decimals`). Column 4 holds the stored `Zahlung`,
// column 5 is empty.
std::optional<OpenItem> MakeOpenItem(const InvoiceWithTerms& invoice, const QDate& paymentDate,
                                     int toleranceDays, int decimals);

// The discount column for a new payment date, from a row's deadline
// (column 6), percent (column 7) and open amount (column 2).
QString DiscountCellForDate(const QStringList& row, const QDate& paymentDate, int decimals);

// ---------------------------------------------------------------------------
// The invoice frame (one invoice edited at a time)

struct FrameFigures {
    QString percent;   // 3629
    QString discount;  // 3630
    QString payment;   // 3631
    QString rest;      // 3632
};
// The frame for a row: discount as listed, payment = open - discount, the
// percent empty when there is no discount.
FrameFigures FrameForRow(const Money& open, const Money& discount, const QString& percentStored, int decimals);
// The discount amount was changed: percent = discount / (open / 100);
// payment = open - discount; rest 0.
FrameFigures FrameFromDiscount(const Money& open, const Money& discount, int decimals);
// The percent was changed: discount = open / 100 x percent; payment = open -
// discount; rest 0.
FrameFigures FrameFromPercent(const Money& open, const Money& percent, int decimals);
// An invoice as the open items read it: its total (`Inklusive`), what was
// paid on it (`Zahlung`) and the grants of its payment rows (`Skontiert`).
struct InvoiceStanding {
    Money total;
    Money paid;
    std::vector<Money> granted;
};
InvoiceStanding StandingOf(const InvoiceWithTerms& invoice);

// What a payment with its discount leaves of an invoice, as its booking
// stores it (StorePayments) and the frame shows it beforehand: the discount
// only when the payment settles the invoice (SettlePayment); paid beyond
// the total, the grants booked before settle nothing more and are taken
// back first (GrantsLeftByPayments), only the rest is the customer's credit.
struct BookedSettlement {
    Money discount;              // the payment row's discount
    Money rest;                  // what stays open (beyond the total: the credit)
    std::vector<Money> granted;  // the earlier grants as they stand after it
};
BookedSettlement SettleBookedPayment(const InvoiceStanding& invoice, const Money& payment, const Money& discount,
                                     int decimals);

// The payment was changed: the discount and rest as the booking will store
// them (SettleBookedPayment). A payment that leaves a rest takes no
// discount: the discount is 0 and the rest what stays open, open - payment;
// a payment beyond the open amount takes the invoice's earlier discounts
// back before the rest is the customer's credit.
FrameFigures FrameFromPayment(const InvoiceStanding& invoice, const Money& discount, const Money& payment,
                              const QString& percent, int decimals);

// ---------------------------------------------------------------------------
// Booking

// What the user answered to "Restbetrag ... als Skonto ausbuchen?": no
// question (no payment amount, or nothing left to allocate), Yes, or No.
// An overpayment and a short refund stay open without a question.
enum class DifferenceChoice { NotAsked, AsDiscount, StaysOpen };

// What the payment amount leaves of the allocated sum: nothing (no amount
// typed, or exactly allocated), a shortfall (less was paid or refunded than
// allocated) or an overpayment (more was paid or refunded).
enum class DifferenceKind { None, Shortfall, Overpayment };
DifferenceKind KindOfDifference(const Money& sum, const Money& paymentAmount, int decimals);

// One ticked row as listed: the figures of columns 0, 3, 4 and 5.
struct TickedRow {
    QString invoice;
    Money discount;
    Money payment;
    Money rest;
    Money shownOpen = Money::Invalid(); // the open amount the list showed (column 2)
    // What payments and discounts had settled of the invoice when the list
    // read it (SettledAmount): tells a payment booked since from a change.
    Money shownSettled = Money::Invalid();
};

struct PaymentBooking {
    QString invoice;
    Money payment;        // raises Rechnung_Head.Zahlung
    Money discount;       // Zahlungseingang.Skonto
    Money rest;           // what stays open
    QString status;       // "erledigt" when nothing stays open (IsSettled), else "offen"
    Money shownOpen = Money::Invalid(); // the open amount the window showed
    Money shownSettled = Money::Invalid(); // SettledAmount as the window read it
};

// True when a booking of the allocated `sum` runs at all: only a sum that is
// exactly 0 at `decimals` books nothing.
bool SumIsBookable(const Money& sum, int decimals);
// True when the question about the difference is asked: only a shortfall
// of a payment above 0 may be written off as discount; an overpayment is
// the customer's credit and is never booked as a negative discount.
bool AsksAboutDifference(const Money& sum, const Money& paymentAmount, int decimals);
// The bookings in list order. The difference (allocated sum - payment
// amount) lowers the payments from the first ticked row on, each at most to
// 0: as discount (whatever the payment leaves of each invoice it lowers is
// written off, so it is settled), or left open (payment lowered, rest
// raised). A payment beyond the
// allocated sum first pays what the proposed discounts would have written
// off, row by row (a payment that covers the open amount takes no
// discount); only what is left beyond that is an overpayment (the first
// row's payment raised, its rest below 0). A row that keeps a rest still
// owed records no discount: the discount goes back into its rest. A row's
// rest is what its open amount as listed (`shownOpen`) leaves after its
// payment and discount (SettlePayment), its status follows from it.
std::vector<PaymentBooking> PlanBookings(const std::vector<TickedRow>& rows, const Money& difference,
                                         DifferenceChoice choice, int decimals);

// ---------------------------------------------------------------------------
// A changed invoice total

// What a new total of an invoice does to its status and to what was
// granted on it, from what was paid and granted: only an invoice "offen" or
// "erledigt" on which something was paid or granted changes, and one
// "erledigt" whose new total leaves an amount open (one of nothing set done
// included). The same total changes nothing.
//
// A grant (the cash discount of a payment, a write-off of either sign the
// status dialog booked) settled the total the invoice had when it was
// granted: what its payments and grants up to it came to. It stands while
// the invoice bills at least that much in its direction; a total that falls
// below it (for a write-off of the customer's credit, below 0: one that
// rises above it) takes the grant back by as much, at most in full. So a
// discount or a written-off debt never becomes money the shop owes for goods
// it no longer bills, a credit written off never becomes a debt, and a
// grant earned on what is still billed stays whatever was paid after it.
//
// Nothing left open after that makes the invoice "erledigt"; an amount still
// owed, or more paid than the new total (the customer's credit,
// `overSettledBy`), "offen".
struct SettlementRow {
    Money payment;  // Zahlungseingang.Zahlungsbetrag
    Money granted;  // Zahlungseingang.Skonto
};
// A grant settles what the payments left owing. An invoice of `total` on
// which `paid` came in stands over-settled when its payments and grants
// together go beyond the total (the customer's credit; a credit note
// refunded beyond it): then the grants that settled it in the total's
// direction (a payment's discount, a written-off debt) are taken back, the
// latest first, by as much as it is over-settled, each at most in full. So
// a discount is never paid out as the customer's credit: a customer who
// pays the whole amount after a discount pays it without one. Every road
// that books a payment (StorePayments) or changes a total
// (SettlementAfterTotalChange) passes here. `granted` in booking order.
std::vector<Money> GrantsLeftByPayments(const Money& total, const Money& paid, std::vector<Money> granted,
                                        int decimals);
struct [[nodiscard]] SettlementAfterChange {
    QString status;         // the new status ("" when it stays as it is)
    QString reopenedOpen;   // a settled invoice open again: the amount open
    QString overSettledBy;  // paid and granted beyond the new total: by how much
    std::vector<Money> granted; // each row's grant as it stands (as given when untouched)
};
// `rows` in the order they were booked; `paid` the head's `Zahlung`.
SettlementAfterChange SettlementAfterTotalChange(const QString& status, const Money& oldTotal, const Money& newTotal,
                                                 const Money& paid, const std::vector<SettlementRow>& rows,
                                                 int decimals);

// ---------------------------------------------------------------------------
// Dunning

// The level of the next letter: the whole-number value of the stored
// `Mahnstufe` plus 1 ("" 1, "2" 3).
int NextDunningLevel(const QString& storedLevel);
// A level typed in the level dialog: a whole number of at least 1 (blanks
// around it allowed); nullopt otherwise.
std::optional<int> TypedDunningLevel(const QString& text);

// Columns of the dunning list (window 65, list 3550).
enum DunningColumn {
    DunCustomer = 0,
    DunName,
    DunLevel,
    DunInvoiceNo,
    DunDate,
    DunDueDate,
    DunAmount,
    DunOpen,
    DunPaid,
    DunningColumnCount
};

enum class DunningVerdict { Listed, NotDue, NotOpen, UnreadableDate };
struct DunningCandidate {
    DunningVerdict verdict = DunningVerdict::NotOpen;
    QStringList cells; // the nine columns when listed
};
// An invoice is listed when its status is "offen", today is on or after its
// net due date (date + Nettotage calendar days) and its open amount is above 0.
DunningCandidate DunningCandidateFor(const InvoiceWithTerms& invoice, const QDate& today, int decimals);

// One ticked row of the dunning list as printed in a letter.
struct DunningRow {
    QString customer, name, level, invoice, date, dueDate, amount, open, paid;
    // The level the list proposed from the stored one when it was filled
    // (empty: not known, nothing compared).
    QString listedLevel = QString();
};
DunningRow DunningRowFromCells(const QStringList& cells);
// Whether a ticked row still shows its invoice as stored (`stored`: the
// invoice read again, none when it is gone): still overdue and open on
// `today`, with the customer, name, date, due date, amount, open and paid
// sum the row shows, and the level it proposes from the stored one still
// the one proposed when the list was filled (the level the user chose in
// the row is left aside): a letter printed at another workstation
// meanwhile, or a file restored under the list, is not dunned again or
// past a level. A paid invoice, or another invoice that took a deleted
// one's number, does not hold.
bool DunningRowStillHolds(const DunningRow& shown, const InvoiceWithTerms* stored, const QDate& today, int decimals);

// A letter: one customer's ticked rows, in list order. The letter's level
// (title, form texts and fee) is the level of its first row.
struct DunningLetter {
    QString customer;
    QString level;
    std::vector<DunningRow> rows;
};
// One letter per customer, whatever the order of the list: customers in the
// order of their first ticked row, rows in list order.
std::vector<DunningLetter> GroupLettersByCustomer(const std::vector<DunningRow>& rows);

// The index of the letter's title in DocLabels (12 "Mahnung", 13 "2. Mahnung",
// 14 "Letzte Mahnung") and its form in `Texte`.
int DunningTitleIndex(const QString& level);
QString DunningFormType(const QString& level);

// The fee: the whole-number level times `Mahnspesen` read as a decimal
// (5,50 at level 2 is 11.00), rounded to `decimals`.
Money DunningFee(const QString& level, const QString& feePerLevel, int decimals);
// Whole calendar days from the due date to `today` (0 when not yet due).
int OverdueDays(const QDate& dueDate, const QDate& today);
// The default interest of one row: days x open / 100 x rate / 365, exact
// to 12 decimals, unrounded (the letter rounds the sum once).
Money DefaultInterest(const Money& open, int days, const Money& yearlyRatePercent);

}  // namespace vendrana::documents::openitems
