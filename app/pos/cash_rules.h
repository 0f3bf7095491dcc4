#pragma once
// Rules of the cash book and the cash reports as plain functions over plain
// data: the day of a stored date, the date range, typed amounts, the rows of
// the cash book, and the sums of the three reports built from the grouped
// reads of the cash-sale and payment tables.
#include "platform/text/money.h"
#include "platform/time/datetime.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>
#include <optional>
#include <vector>

namespace vendrana::pos {

// ---------------------------------------------------------------------------
// Dates and the range

// The day of a stored date "dd.mm.yyyy" (blanks around allowed, every field
// with its own digits); the invalid date -1 when the text names no real day.
platform::DateValue CashDay(const QString& text);

// The first day shown when the cash book opens: one month before `today`,
// lowered to the last day of a shorter month (31 March -> 28/29 February).
platform::DateValue CashBookRangeStart(platform::DateValue today);

// A range of days, both ends included; `from` and `to` are day values whose
// time of day is ignored.
struct CashRange {
    platform::DateValue from = platform::InvalidDate;
    platform::DateValue to = platform::InvalidDate;
    // True when `datum` is a readable day within the range.
    bool Contains(const QString& datum) const;
    // "yyyymmdd" of both ends, the key a date compares by in the database.
    QString FromKey() const;
    QString ToKey() const;
};

// The booking text proposed when the amount field is left: "Auszahlung" for
// an amount below 0, else "Einzahlung".
QString ProposedBookingText(const QString& amountText);
// The booking text once the amount field is left: the proposal for
// `amountText` while the text field is empty or still holds a proposal,
// else the text the user typed (`shownText`), kept as it is.
QString BookingTextAfterAmount(const QString& amountText, const QString& shownText);

// True when a stored amount, read as a number up to the first character that
// cannot belong to one, is below 0 ("-4.50", "-3abc"; "", "abc" are not).
bool StoredAmountBelowZero(const QString& amount);

// ---------------------------------------------------------------------------
// Rows of the cash book

inline const QString CountedLevelPrefix = QStringLiteral("Kassastand: ");

// One list row: the stored amount text under "Eingang" when it is 0 or more,
// else under "Ausgang" with its minus sign. `counted`: a row booked from a
// counted cash level (its kind of row, never its text, says so).
struct CashBookRow {
    QString Datum, BelegNr, Eingang, Ausgang, Benutzer;
    bool counted = false;
    QStringList Cells() const { return {Datum, BelegNr, Eingang, Ausgang, Benutzer}; }
    // The amount of the row: "Eingang", or "Ausgang" when that is empty.
    QString Amount() const { return Eingang.isEmpty() ? Ausgang : Eingang; }
};
// `rowKind`: the row's `Buchungsart`.
CashBookRow CashBookRowFor(const QString& datum, const QString& belegNr, const QString& amount, const QString& user,
                           const QString& rowKind = QString());

// ---------------------------------------------------------------------------
// Report sums

enum class PositionKind { Sale = 0, Storno = 1, Retour = 2 };

using platform::Money;

// The cash-sale positions of one day, one product group (empty: no article,
// or its article no longer exists), one VAT rate text and one kind, summed.
struct PositionSum {
    QString Datum, ArtWG, Mwst;
    PositionKind kind = PositionKind::Sale;
    Money gross, net, vat, quantity;
};
// What a row of the payment table is: the payment of a sale, or a row of
// the cash book (a payment in or out, or the difference of a counted level).
enum class PaymentRowKind { Sale = 0, CashBookMovement = 1, CountedDifference = 2 };

// The payment rows of one day, one payment kind and one row kind, summed.
struct PaymentSum {
    QString Datum, Zahlungsart;
    Money amount;
    PaymentRowKind kind = PaymentRowKind::Sale;
};
// The cash-sale heads of one day and one user: gross sum and receipt count.
struct OperatorSum {
    QString Datum, Benutzer;
    Money gross;
    qint64 count = 0;
};

struct VatSum {
    Money net, vat;
};

struct TurnoverReport {
    std::vector<std::pair<QString, Money>> groups; // every product group with its gross sum, table order
    Money gross, net, storno, retour;
    std::map<Money, VatSum> vatByRate;              // VAT rate, ascending
    // The payments of the sales by kind: what was taken for goods.
    Money cash, maestro, creditCard;
    // The cash book: payments in and out, and the differences of counted
    // levels. With the sales' cash they make the cash that went through the
    // drawer (DrawerCash).
    Money cashBookMovements, countedDifferences;
    Money DrawerCash() const { return cash + cashBookMovements + countedDifferences; }
};
TurnoverReport BuildTurnoverReport(const QStringList& groups, const std::vector<PositionSum>& positions,
                                   const std::vector<PaymentSum>& payments, const CashRange& range);

struct GroupReport {
    struct Group {
        QString WG;
        Money gross, quantity;
    };
    std::vector<Group> groups; // every product group, table order
    Money gross;
};
GroupReport BuildGroupReport(const QStringList& groups, const std::vector<PositionSum>& positions, const CashRange& range);

struct OperatorReport {
    struct User {
        QString Name;
        Money gross;
        qint64 count = 0;
    };
    std::vector<User> users; // every user, table order
    Money gross;
};
OperatorReport BuildOperatorReport(const QStringList& users, const std::vector<OperatorSum>& heads, const CashRange& range);

// "20.00% Mwst von 100.00": the rate with 2 decimals and the net sum with
// `decimals` decimals.
QString VatReportText(const Money& rate, const Money& net, int decimals);

} // namespace vendrana::pos
