#pragma once
// Rules of the evaluations: plain functions over rows read from the document
// tables. No window and no database here; the stores deliver the rows, the
// windows show what these functions return.
//
// Stored figures are text. Rows written by this program hold a decimal point,
// rows of older data may hold a decimal comma: every figure is read with the
// comma taken as a point ("12,50" is 12.50), the longest leading number,
// empty or non-numeric 0.
#include "platform/text/money.h"
#include "platform/time/datetime.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <vector>

namespace vendrana::reports {

using platform::Money;

// A stored figure as an exact decimal (see above).
Money StoredNumber(const QString& text);
// To the nearest whole number, an exact half to the even neighbour: the
// whole-number year tables round this way (2.5 -> 2, 3.5 -> 4), on the
// exact decimal value.
Money RoundHalfEven(const Money& value);
// A whole number as text ("-3", "0"), rounded as RoundHalfEven.
QString WholeNumberText(const Money& value);

// ---------------------------------------------------------------------------
// Days and periods

// The day of a stored date "dd.mm.yyyy" as yyyymmdd; 0 when the text is no
// real date in that form.
int StoredDay(const QString& text);
// The calendar day of a date value as yyyymmdd (the time of day dropped); 0
// for the invalid value.
int DayOfDate(platform::DateValue value);

// Whole days from `from` to `to`, both included. A document counts by the
// day of its head's date, so documents dated on either end day count.
struct Period {
    int from = 0;
    int to = 0;
    bool Contains(int day) const { return day != 0 && from <= day && day <= to; }
};
// The period of two date widgets' values (their time of day does not matter).
Period PeriodOf(platform::DateValue from, platform::DateValue to);
// The same period one year earlier; a day that the earlier year lacks
// becomes its month's last day (29.02. -> 28.02.).
Period PreviousYear(const Period& period);

// ---------------------------------------------------------------------------
// Year x month table

// One row per year 2000 to 2100, twelve months and the year's total (the
// sum of its months). Amounts and quantities add up exactly, as they are
// stored; only the shown texts are rounded, each once. Dates that cannot be
// read, or that lie outside those years, have no cell and are skipped.
class YearMonthTable {
public:
    static constexpr int kFirstYear = 2000;
    static constexpr int kLastYear = 2100;

    // Adds `value` to the month of `storedDate`; false when skipped.
    bool Add(const QString& storedDate, const Money& value);
    // The same for the day of a date as StoredDay reads it.
    bool Add(int day, const Money& value);
    Money Month(int year, int month) const;
    Money Total(int year) const;
    // The list rows, newest year first, for every year whose total is above
    // 0: the year, the total and the twelve months, each as a whole number
    // (RoundHalfEven). The total is the rounding of the exact sum, not the
    // sum of the rounded months.
    std::vector<QStringList> Rows() const;

private:
    std::array<std::array<Money, 13>, kLastYear - kFirstYear + 1> cells_{};
};

// ---------------------------------------------------------------------------
// Cells of document lists

// "dd.mm.yyyy" texts and the like shown on one line: every CR LF, then every
// remaining LF, becomes "  |  ".
QString OneLineText(const QString& text);
// A component row of a set article: its position number holds a ".".
bool IsComponentPosition(const QString& positionNumber);
// Rounded to `decimals` decimals as a figure shown with that many (half
// away from zero on the decimal value).
Money RoundToDecimals(const Money& value, int decimals);
// A stored figure with exactly `decimals` decimals.
QString FigureText(const QString& stored, int decimals);
QString AmountText(const Money& value, int decimals);
// "Ertrag %" of a position: (net - EK) / (net / 100) with two decimals and
// " %", where net is the price less the discount percent; empty when the
// net price is 0 (there is no margin of nothing).
QString PositionMarginText(const QString& price, const QString& discount, const QString& purchasePrice);
// Gross margin in per cent of the turnover, two decimals and `suffix`;
// empty when the turnover is 0.
QString MarginPercentText(const Money& turnover, const Money& cost, const QString& suffix = QStringLiteral(" %"));

// One position read for a document list.
struct PositionRow {
    QString documentNo; // BelegNr
    QString date;       // head Datum
    QString partnerNo;  // head Kundennummer or LiefNr
    QString address;    // head Adresse
    QString articleNo;  // ArtNr
    QString description; // Artikelbezeichnung
    QString positionNo; // PosNr
    QString quantity, price, discount, total, purchasePrice; // Menge, Preis, Rabatt, Gesamt, EK
};

// The column layouts of the "Beleg-Info" lists.
enum class DocumentListLayout {
    PartnerWithMargin,    // customer window: number, date, article, description, quantity, price, discount, total, EK, margin
    PartnerWithoutMargin, // supplier window: the same up to the total
    Article,              // article window: number, date, partner, address, quantity .. margin
    Group,                // product-group, user and project windows: number, date, partner, name, article, description, quantity .. margin
};
// The cells of one row. Component rows show the cells up to the quantity;
// the purchase-price and margin cells stay empty for the purchase kinds.
QStringList DocumentListCells(DocumentListLayout layout, const PositionRow& row, bool salesKind, int quantityDecimals);
// A row of the serial-number window's document list: the kind's label, number,
// date, partner, address on one line, quantity, and for a main position
// price, discount, total, EK and margin.
QStringList SerialDocumentCells(const QString& kindLabel, const PositionRow& row, int quantityDecimals);

// ---------------------------------------------------------------------------
// Groups: the breakdown tabs of the evaluation windows and tabs 1 to 5 of
// the overall evaluation

// One row read for a grouping.
struct GroupInput {
    QString date;          // the head's Datum
    QString group;         // value of the grouping column
    bool hasGroup = true;  // false: the source has no such column (not counted)
    QString name;          // description or address
    bool hasName = false;  // false: the group keeps the name it has
    QString quantity;      // Menge
    QString amount;        // Gesamt (a head row: Betrag)
    QString purchasePrice; // EK per unit (sales only)
};

// One row read for a grouping as figures, by reads of many rows (the
// overall evaluation's tabs) that read the date and figures themselves.
struct GroupFigures {
    int day = 0;                    // the head's date, as StoredDay reads it
    // Numbers the group value within the reads of one grouping: rows with
    // the same number have the same value; -1 when the read numbers none.
    int number = -1;
    const QString* group = nullptr; // value of the grouping column
    const QString* name = nullptr;  // description or address; null: the group keeps the name it has
    Money quantity;                 // Menge
    Money amount;                   // Gesamt (a head row: Betrag)
    Money purchasePrice;            // EK per unit (sales only)
};

// The cells of a group's list row.
enum class GroupCells {
    S6,  // key, name, quantity, turnover, purchase value, margin %
    S5,  // key, quantity, turnover, purchase value, margin %
    S5N, // key, name, turnover, purchase value, margin %
    S4,  // key, turnover, purchase value, margin %
    P4,  // key, name, quantity, purchase amount
    P3,  // key, quantity, purchase amount
    P3N, // key, name, purchase amount
    NameWithMargin, // key, name, turnover, cost, margin, margin %
    KeyWithMargin,  // key, turnover, cost, margin, margin %
};
bool IsSalesCells(GroupCells cells);

class GroupTotals {
public:
    struct Group {
        QString key;
        QString name;
        Money quantity;
        Money turnover; // sales: Gesamt; purchase: the purchase amount
        Money cost;     // sales: sum of EK x Menge, each rounded to the amount decimals
    };
    // What Add counted of the rows of one group number (GroupFigures::number),
    // summed elsewhere: rows summed apart are put together by AddSums.
    struct NumberSums {
        int number = -1;
        const QString* key = nullptr;
        // The name of the last row counted; null: the rows had none.
        const QString* name = nullptr;
        Money quantity, turnover, cost;
        // Where the first and the last row counted stand among all rows.
        std::size_t first = 0;
        std::size_t last = 0;
    };

    // sales: turnover and cost; else purchase amounts. keepEmptyKey: a row
    // with an empty group value is counted under the empty key.
    GroupTotals(bool sales, int amountDecimals, bool keepEmptyKey = false);
    // Group values that name the same key by the one key rule (product
    // groups kept as typed: "G12" and "g12") count in one group, shown as
    // the first row spelt it.
    void GroupByKeyRule() { keyRule_ = true; }
    // Counts the row when its date lies in `period`; false when skipped.
    bool Add(const GroupInput& row, const Period& period);
    bool Add(const GroupFigures& row, const Period& period);
    // Counts the sums of rows that come after every row counted so far, as
    // Add would have counted their rows one after the other: the groups
    // made in the order of their first rows, each with the name of its last
    // row. Sums of an empty key are left out unless the empty key is kept.
    void AddSums(const std::vector<NumberSums>& sums);
    bool Sales() const { return sales_; }
    int AmountDecimals() const { return amountDecimals_; }
    bool KeepsEmptyKey() const { return keepEmptyKey_; }
    const std::vector<Group>& Groups() const { return groups_; }
    // One list row per group, in the order the groups first occurred.
    std::vector<QStringList> Rows(GroupCells cells, int quantityDecimals) const;

private:
    bool sales_;
    int amountDecimals_;
    bool keepEmptyKey_;
    bool keyRule_ = false;
    // The group of `key`, made when it is new.
    Group& GroupOf(const QString& key, int number);
    std::vector<Group> groups_;
    QHash<QString, int> index_;
    // The group of each number of GroupFigures, -1 for none yet.
    std::vector<int> byNumber_;
};

// ---------------------------------------------------------------------------
// Product groups with the previous year (overall evaluation, tab 0)

class ProductGroupComparison {
public:
    // `groups`: the WG of every row of `Warengruppen`, in table order. A
    // group is one row whatever the case of its rows and of the articles'
    // ArtWG (the one key rule): rows of the table naming a key met before
    // are left out.
    ProductGroupComparison(const QStringList& groups, const Period& period, int amountDecimals);
    // A position with its article's group; counts in the period, in the
    // previous year's period, or not at all. Its cost is EK x Menge unrounded.
    void Add(const QString& date, const QString& group, const QString& quantity, const QString& amount,
             const QString& purchasePrice);
    // The same read as figures: `number` numbers the group values as
    // GroupFigures::number does (-1 for none).
    void Add(int day, int number, const QString& group, const Money& quantity, const Money& amount,
             const Money& purchasePrice);
    // The total row ("GESAMT") and one row per group, the groups with the
    // highest turnover first and those that sold nothing after them in table
    // order, each with its real figures.
    std::vector<QStringList> Rows() const;

private:
    struct Sums {
        Money turnover, cost, previousTurnover, previousCost;
    };
    QStringList RowOf(const QString& name, const Sums& sums) const;
    QStringList names_;
    std::vector<Sums> sums_;
    QHash<QString, int> index_;
    // The row of sums of each group number, -2 for not known yet, -1 for
    // a group not in the table.
    std::vector<int> byNumber_;
    Sums total_;
    Period period_;
    Period previous_;
    int amountDecimals_;
};

// ---------------------------------------------------------------------------
// Serial numbers

// The serial numbers found: each pair of serial number and article number
// once, positions without a serial number left out.
class SerialNumberHits {
public:
    // False when the row was not added (no serial number, or the pair is listed).
    bool Add(const QString& serialNo, const QString& articleNo, const QString& description);
    const std::vector<QStringList>& Rows() const { return rows_; }

private:
    std::vector<QStringList> rows_;
    QHash<QString, bool> seen_;
};

} // namespace vendrana::reports
