#pragma once
// The payment rows of a cash sale are the drawer's history: once booked,
// a row keeps its day, amount and payment kind, so that a day's cash
// report printed once prints the same again. A later change of the sale
// (its total at the desk, another payment kind, its deletion) is booked as
// rows of their own, dated the day of the change and naming who changed
// it; only a row of that same day and user may take a further change of
// the same kind (a sale being entered position by position keeps one row).
#include "platform/text/money.h"

#include <QString>
#include <vector>

namespace vendrana::documents {

struct SalePaymentRow {
    QString rowid, kind, datum, user;
    bool amountEmpty = false; // written by a head save, not yet given its amount
    platform::Money amount;
};
struct [[nodiscard]] SalePaymentRowsRead {
    bool ok = false;
    std::vector<SalePaymentRow> rows; // in booking order
};
// The payment rows of sale `number` (never the cash book's rows).
SalePaymentRowsRead ReadSalePaymentRows(const QString& number, int connection);

// The sale's payments summed by payment kind (kinds compared by the key
// rule), in the order of their first rows; kinds summing to zero left out.
struct KindSum {
    QString kind;
    platform::Money amount;
};
std::vector<KindSum> SalePaymentsByKind(const std::vector<SalePaymentRow>& rows);

// Books `amount` of payment kind `kind` on sale `number`, by `user`, the
// drawer's level after the booking `level`: into the sale's last row when
// that row has no amount yet, or is of `kind`, dated today and booked by
// `user`; else as a row of its own dated today, carrying `level`. The
// caller writes the drawer's level (CashLevelWriteSql). False when the
// write failed.
// `ownRow`: always a row of its own (a deletion's payout is named apart).
bool BookSalePayment(const QString& number, const std::vector<SalePaymentRow>& rows, const QString& kind,
                     const platform::Money& amount, const QString& user, const QString& level, int decimals,
                     int connection, bool ownRow = false);

// Marks every payment row of sale `number` as the history of a deleted
// sale: the rows keep their days and amounts in the cash reports but are
// no longer the payments of a sale stored under that number later.
bool SetSalePaymentRowsDeleted(const QString& number, int connection);

}  // namespace vendrana::documents
