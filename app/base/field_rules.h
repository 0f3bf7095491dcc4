#pragma once
// One statement per column that the programs write from typed or imported
// numbers, and the one reader of such numbers. Every road that writes a
// column (the windows, the till, the touch entry, the position panel, the
// goods receipt, the calculation, the special-price list, the payment terms,
// the cash book, the open items, the bill of materials, the import) reads
// the text through ReadTypedField with that column's statement, so that
// what one road refuses no other road stores.
//
// The reader:
// - blanks around are allowed; any control character (a NUL too) is refused;
// - a decimal comma or point, a thousands separator with it ("1.234,56" is
//   1234.56); a single point before exactly three digits ("1.234") is
//   ambiguous where the column keeps fewer than three decimals, and refused;
// - at most twelve digits before the decimal separator;
// - "-0" is 0, the same as a typed "0" (a road shows and stores it without
//   a sign: TypedTextDiffers says when the field is to be written back);
// - more decimals than the column keeps: Rounded (a window asks, the import
//   refuses); days take whole numbers only;
// - the range and the sign of the column's kind, zero where the column
//   forbids it (also after rounding);
// - an empty text as the column's statement says.
#include "platform/text/money.h"
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <vector>

namespace vendrana {

enum class FieldKind {
    Money,      // an amount: the amount decimals of the settings
    Percentage, // a rate 0 .. 100 with two decimals
    Days,       // whole days from 0 to MaxPaymentDays
    Quantity,   // the quantity decimals of the settings
    VatRate,    // a VAT rate 0 .. MaxVatRate with two decimals, stored in its short form (VatRateText)
    ExchangeRate, // the rate of a second currency: above 0, ExchangeRateDecimals decimals
};

// The highest VAT rate any road takes, in percent.
inline constexpr int MaxVatRate = 50;
// The decimals an exchange rate keeps.
inline constexpr int ExchangeRateDecimals = 6;

enum class EmptyMeans {
    Zero,    // an empty field counts as 0 (then the zero rule applies)
    Kept,    // an empty field stays empty (the column holds "")
    Refused, // a value must be typed
};

enum class SignRule {
    Any,         // negative values are allowed (a payment out, a credit)
    NotNegative, // 0 and above
};

// The roads that write a column from typed or imported numbers, a closed
// list: every statement names its roads from it, and the table tests drive
// each road (tests/support/app/field_road_drivers.h names the test of each).
enum class ColumnRoad {
    Desk,
    Till,
    TouchEntry,
    TouchPanel,
    GoodsReceipt,
    Calculation,
    Import,
    StockBooking,
    StockTransfer,
    Stocktaking,
    ArticleWindow,
    SpecialPrices,
    ProductGroups,
    PaymentTerms,
    DeliveryTerms,
    BillOfMaterials,
    Options,
    CashBook,
    OpenItems,
};
inline constexpr std::array AllColumnRoads{
    ColumnRoad::Desk,
    ColumnRoad::Till,
    ColumnRoad::TouchEntry,
    ColumnRoad::TouchPanel,
    ColumnRoad::GoodsReceipt,
    ColumnRoad::Calculation,
    ColumnRoad::Import,
    ColumnRoad::StockBooking,
    ColumnRoad::StockTransfer,
    ColumnRoad::Stocktaking,
    ColumnRoad::ArticleWindow,
    ColumnRoad::SpecialPrices,
    ColumnRoad::ProductGroups,
    ColumnRoad::PaymentTerms,
    ColumnRoad::DeliveryTerms,
    ColumnRoad::BillOfMaterials,
    ColumnRoad::Options,
    ColumnRoad::CashBook,
    ColumnRoad::OpenItems,
};
static_assert(AllColumnRoads.size() == static_cast<std::size_t>(ColumnRoad::OpenItems) + 1, "every road, once");
// The road's name as the windows call it ("Belegposition", "Kasse").
QString ColumnRoadName(ColumnRoad road);

struct FieldRule {
    const char* table;
    const char* column;
    const char* label; // the field's name as the windows show it
    FieldKind kind;
    SignRule sign = SignRule::NotNegative;
    EmptyMeans empty = EmptyMeans::Zero;
    bool zeroAllowed = true;
    // Every road that writes the column.
    std::vector<ColumnRoad> roads = {};

    bool WrittenBy(ColumnRoad road) const;
};

// The statements, one per column.
const std::vector<FieldRule>& FieldRules();
// The statement of `table`.`column`; nullptr when the column has none.
const FieldRule* FieldRuleOf(const QString& table, const QString& column);
// The statement of a column that must have one (a programming error
// otherwise: the program stops).
const FieldRule& RuleOf(const char* table, const char* column);

// The decimals the settings keep, as every road passes them.
struct FieldDecimals {
    int amount = 2;
    int quantity = 2;
};
int DecimalsOf(const FieldRule& rule, const FieldDecimals& decimals);

struct [[nodiscard]] FieldReading {
    enum class Outcome {
        Value,   // `value` is what the column takes
        Empty,   // an empty field that the column keeps empty
        Rounded, // `value` is the typed number rounded; `message` says so (a window asks then)
        Refused, // `message` says why, naming the field and what was typed
    };
    Outcome outcome = Outcome::Refused;
    platform::Money value;
    QString message;
    // The kind of the column read (ReadTypedField, ReadPadDigits set it).
    FieldKind kind = FieldKind::Money;

    bool Taken() const { return outcome == Outcome::Value || outcome == Outcome::Empty; }
    // The value as the column stores it ("" when kept empty): with
    // `decimals` decimals ("25" as "25.00"), a VAT rate in its short form
    // whatever `decimals` (VatRateText).
    QString StoredText(int decimals) const;
};

// A VAT rate as every VAT-rate column stores it, whichever road wrote it
// (the windows, the positions, the till, the touch entry, the import): the
// number with a decimal point and without trailing zeros ("20", "7.5", "0"),
// so that a rate typed "20,00" and one imported as "20.00" hold the same
// bytes. Rows stored earlier as "20.00" stay as they are; every reader takes
// both forms.
QString VatRateText(const platform::Money& rate);
// The VAT rate `text` (typed, imported or stored; "," or "." as decimal
// separator) as a VAT-rate column stores it: read by the positions' VAT
// statement and written as VatRateText ("19,00" as "19", "" as "0"). A text
// the statement refuses is given back trimmed with "." for "," (the road
// refuses it by that statement).
QString StoredVatRate(const QString& text);

// Reads `text` typed or imported into the column of `rule`, with the column's
// decimals (DecimalsOf). `label` names the field in the messages (the rule's
// label when empty).
FieldReading ReadTypedField(const QString& text, const FieldRule& rule, const FieldDecimals& decimals,
                            const QString& label = QString());

// Whether the text of a field taken by `reading` is to be written back as
// the value the column stores: a grouped, rounded or signed zero ("-0")
// number; a number the column reads alike stays as typed.
bool TypedTextDiffers(const QString& text, const FieldReading& reading);

// Reads the digits typed on a number pad (the till, the touch entry), which
// has no decimal separator: the column's decimals are implied ("1250" is
// 12.50 at two decimals) unless `whole`. Read as ReadTypedField reads the
// number, but every message names the digits as typed and says how the pad
// takes them; nothing typed is an empty field.
FieldReading ReadPadDigits(const QString& digits, const FieldRule& rule, const FieldDecimals& decimals,
                           const QString& label = QString(), bool whole = false);

// The refusal for a value that the reader took but that leaves the range a
// computed figure may hold (an amount beyond twelve digits): it names the
// field and what the user typed.
QString OutOfRangeText(const QString& label, const QString& typed);

}  // namespace vendrana
