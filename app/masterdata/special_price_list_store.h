#pragma once
// The special price lists window (window 9): its controls, the rules that
// turn typed prices into stored ones, and the reads and writes of
// `Sonderpreislisten`. A special price is identified by list name and
// article number; both compare as stored (case counts) and are bound values.
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::masterdata {

enum SpecialPriceListsControl {
    PriceListNameLabel = 5700,
    PriceListArticleLabel = 5701,
    PriceListPriceLabel = 5702,
    PriceListDiscountLabel = 5703,
    PriceListMinQtyLabel = 5704,
    PriceListNameField = 5720,
    PriceListArticleField = 5721, // loop::SpecialPriceListArticleNoField
    PriceListPriceField = 5722,
    PriceListDiscountField = 5723,
    PriceListMinQtyField = 5724,
    PriceListNames = 5750,
    PriceListRows = 5757,
    PriceListIdleOk = 5789,
    PriceListSearchButton = 5790,
    PriceListOk = 5798,
    PriceListCancel = 5799,
    PriceListOkCaption = 9739,
    PriceListCancelCaption = 9740,
};

// ---------------------------------------------------------------------------
// Rules

struct SpecialPriceValues {
    QString Preis, Rabatt, Mindestmenge;
};
// What is stored from the typed fields: the price with a decimal point and
// `amountDecimals` decimals, the discount in the one form its column's
// statement gives (two decimals, as the import stores it), the minimum
// quantity with a decimal point and `qtyDecimals` decimals.
SpecialPriceValues StoredSpecialPrice(const QString& price, const QString& discount, const QString& minQty,
                                      int amountDecimals, int qtyDecimals);
// The discount as the list shows it: followed by " %" when not empty.
QString DiscountCell(const QString& discount);
// The discount of a list cell without its " %".
QString DiscountFromCell(const QString& cell);
// A row of list 5757: number, description, price, discount cell, minimum
// quantity with `qtyDecimals` decimals.
QStringList SpecialPriceListRow(const QString& articleNo, const QString& description,
                                const SpecialPriceValues& values, int qtyDecimals);

// ---------------------------------------------------------------------------
// Database

struct [[nodiscard]] SpecialPriceListRows {
    bool ok = false;
    QString error;
    std::vector<QStringList> rows; // as SpecialPriceListRow shows them
    QString storedName;            // the list's name as stored ("" without rows)
};
// The rows of list `name` (met by the one key rule) with their article's
// description (empty for an article that is gone), in table order.
SpecialPriceListRows ReadSpecialPriceListRows(const QString& name, int qtyDecimals, int db = 0);

struct [[nodiscard]] SpecialPriceFind {
    bool ok = false;
    QString error;
    std::optional<SpecialPriceValues> values;
};
SpecialPriceFind FindSpecialPrice(const QString& name, const QString& articleNo, int db = 0);

// Price, discount and minimum quantity by column.
RecordValues SpecialPriceRecord(const SpecialPriceValues& values);

struct [[nodiscard]] SpecialPriceWrite {
    bool ok = false;
    QString error;
    QString sql;
    // The insert found a row of list and article stored meanwhile (by
    // another workstation): nothing was written; the stored values.
    std::optional<SpecialPriceValues> savedElsewhere;
    // The update: Clashing (a value the user changed was changed elsewhere
    // too) or Gone (the price was deleted meanwhile) wrote nothing, `ok`
    // false; `now` the row as stored, `changed` and `clashing` by column.
    ShownRecordOutcome shownOutcome = ShownRecordOutcome::Written;
    RecordValues now;
    QStringList changed, clashing;
};
// Inserts the special price of list and article in one transaction, unless
// the list holds one for the article already (`savedElsewhere`).
SpecialPriceWrite InsertSpecialPrice(const QString& name, const QString& articleNo, const SpecialPriceValues& values,
                                     int db = 0);
// Writes the values the user changed since the window showed `shown` (the
// row of list and article as taken up), in one BEGIN IMMEDIATE transaction
// through WriteShownRecord: the list met by the one key rule, the article by
// its stored number.
SpecialPriceWrite UpdateSpecialPrice(const QString& name, const QString& articleNo, const ShownRecord& shown,
                                     const SpecialPriceValues& values, int db = 0);

} // namespace vendrana::masterdata
