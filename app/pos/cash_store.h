#pragma once
// Reads and writes of the cash book and the cash reports: the cash rows of
// `Barzahlung` in a range, the bookings of payments in and out and of a
// counted cash level (each with the shared cash level in one transaction),
// and the grouped reads of the three reports.
#include "app/pos/cash_rules.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::pos {

struct [[nodiscard]] CashRead {
    bool ok = false;
    QString error;
};

// The "BAR" rows of `Barzahlung` whose day lies in the range, in stored order;
// rows with an unreadable date are left out.
struct [[nodiscard]] CashBookRead : CashRead {
    std::vector<CashBookRow> rows;
};
CashBookRead ReadCashBook(const CashRange& range, int connection = 0);
// Its statement and parameters: only the rows whose day key lies in the
// range are read, along the index on that key (Setup's update creates it).
QString CashBookSql();
QStringList CashBookParams(const CashRange& range);

// `Kassastand` of the first row of `Barzahlung` (0 without rows), with
// every decimal it was written with: the level a question shows
// (documents::ShownLevelText) and the one a booking moves.
struct [[nodiscard]] CashLevelRead : CashRead {
    Money level;
};
CashLevelRead ReadCashLevel(int connection = 0);

// LevelMoved: the level is no longer the one the user was shown (a counted
// level only); nothing was booked and `newLevel` holds the level now.
// OutOfRange: the booking would take the level (or its amount) past the
// range an amount may hold; nothing was booked.
enum class CashBookingFailure { None, LevelRead, Insert, LevelWrite, LevelMoved, OutOfRange };
struct [[nodiscard]] CashBookingResult {
    CashBookingFailure failure = CashBookingFailure::None;
    QString error;
    Money amount;        // the booked amount (for a counted level: the difference)
    Money newLevel;
    CashBookRow row;     // the booked row as the list shows it
    bool ok() const { return failure == CashBookingFailure::None; }
};

// A payment in (amount >= 0) or out (< 0) dated `datum`, with its booking
// text. In one BEGIN IMMEDIATE transaction: the level is read, the row is
// inserted and level + amount is written into every row. Any failure rolls
// everything back.
// With `shownLevel` (the level a question about the payment named) nothing
// is booked when the level moved since (LevelMoved, the level now in
// `newLevel`).
CashBookingResult BookCashMovement(const QString& text, const QString& datum, const Money& amount, const QString& user,
                                   int decimals, int connection = 0,
                                   const std::optional<Money>& shownLevel = std::nullopt);

// A counted cash level: the level becomes `counted` and the difference
// counted - `shownLevel` (the level the user compared the count with and
// confirmed the difference of) is booked as a row "Kassastand: <counted>",
// in one BEGIN IMMEDIATE transaction. When the level stored is no longer
// `shownLevel` (documents::CheckShownCashLevel: another till or workstation
// booked meanwhile), nothing is
// booked: the failure is LevelMoved with the level now in `newLevel`, so
// that the user is asked again with the new difference.
CashBookingResult BookCountedLevel(const Money& counted, const Money& shownLevel, const QString& datum,
                                   const QString& user, int decimals, int connection = 0);

// ---------------------------------------------------------------------------
// Reports

// A read that failed and where.
struct ReportReadFailure {
    int place = 0;
    QString error;
};

// What the printouts need of `Einstellungen`.
struct [[nodiscard]] ReportHeadRead : CashRead {
    QStringList headLines; // Bonkopf1..5
    QString logoFile;      // Bonlogo
    QString currency;      // Waehrung
};
ReportHeadRead ReadReportHead(int connection = 0);

// Every name of one column in table order (`Warengruppen.WG`, `Benutzer.Name`).
struct [[nodiscard]] NamesRead : CashRead {
    QStringList names;
};
NamesRead ReadProductGroups(int connection = 0);
NamesRead ReadUserNames(int connection = 0);

// Only paid cash sales count as takings: a till receipt that was rung up
// but never paid keeps an empty payment kind (`ZK`) and is left out of the
// position and head reads.
//
// The database groups rows of equal stored texts and counts them; the sums
// are formed here in exact decimals (count x stored amount), so no amount is
// ever summed as a binary number.

// The goods of paid receipts booked on a day that may lie in the range
// (their goods rows, app/base/sale_goods_rows.h; a paid receipt without any
// by its positions on its head's day), grouped by day, product group of the
// article, VAT rate and kind. Every position counts: one without an article,
// or whose article was deleted, has an empty product group. The days are
// checked by the rules.
struct [[nodiscard]] PositionSumsRead : CashRead {
    std::vector<PositionSum> sums;
};
PositionSumsRead ReadPositionSums(const CashRange& range, int connection = 0);

// The payment rows of "BAR", "MAESTRO" and "KREDITKARTE", by day, payment
// kind and row kind (a sale's payment or a cash-book row, told by its
// `Buchungsart`; a row without one counts as a sale's payment).
struct [[nodiscard]] PaymentSumsRead : CashRead {
    std::vector<PaymentSum> sums;
};
PaymentSumsRead ReadPaymentSums(const CashRange& range, int connection = 0);

// The turnover report's two reads as one state of the file: the positions
// and the payments count the same receipts, even while a till books one.
// Each part says for itself whether it was read.
struct [[nodiscard]] TurnoverSumsRead {
    PositionSumsRead positions;
    PaymentSumsRead payments;
};
TurnoverSumsRead ReadTurnoverSums(const CashRange& range, int connection = 0);

// The goods rows by day and the user who booked them, with the receipts
// they count (a paid receipt without any by its head's day and user).
struct [[nodiscard]] OperatorSumsRead : CashRead {
    std::vector<OperatorSum> sums;
};
OperatorSumsRead ReadOperatorSums(const CashRange& range, int connection = 0);

// The statements themselves (the benchmark runs them alone for comparison).
QString PositionSumsSql();
QString PaymentSumsSql();
// The parameters of the grouped reads: the range keys.
QStringList GroupedReadParams(const CashRange& range);

} // namespace vendrana::pos
