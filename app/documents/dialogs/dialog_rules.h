#pragma once
// Rules of the document dialogs as plain functions over plain data: the
// article variants of the attribute dialog, the figures of the calculation,
// the form names of the text dialog and the captions of the status dialog.
#include "app/documents/kinds/document_kinds.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::documents {

// ---------------------------------------------------------------------------
// Article attributes and variants

// The `Attribute` text of an article that asks for a serial number.
inline constexpr char SerialNumberAttribute[] = "[Seriennummer]";
// True for an `Attribute` that means "no attributes" (empty or "**").
bool HasNoAttributes(const QString& attribute);

// Names 1 to 3: the fields of `attribute` split at "*"; missing fields are empty.
std::array<QString, 3> AttributeNames(const QString& attribute);

// A value typed for an attribute may not hold the separator "*": it would
// shift the places of the variant number. Returns the index (0..2) of the
// first refused value, or nullopt.
std::optional<int> RefusedAttributeValue(const std::array<QString, 3>& values);

// The variant's number: the base number itself when every value is empty,
// else the upper case of "*" + base + "*" + v1 + "*" + v2 + "*" + v3 (all
// three places, empty ones included: "*4711*ROT**").
QString VariantNumber(const QString& baseNumber, const std::array<QString, 3>& values);

// The variant's description: the base description, then for each non-empty
// name a carriage return, the name, ": " and the value.
QString VariantDescription(const QString& baseDescription, const std::array<QString, 3>& names,
                           const std::array<QString, 3>& values);

// The description as one line: every CR LF, LF CR, CR or LF becomes "  |  ",
// cut to the first `length` characters.
QString FlatDescription(const QString& description, int length = 100);

// Where the attribute dialog writes its result, by the window in front.
enum class AttributeStockFields { None, Document, StockManagement, FlatText };
struct AttributeTarget {
    int anchorField = -1; // -1: no anchor (the popup sits at the window's top left)
    int textField = -1;   // -1: none
    AttributeStockFields stock = AttributeStockFields::None;
};
// `docBase` is the control base of a document window in front.
AttributeTarget AttributeTargetOf(int frontWindow, int docBase);

// The popup's top-left corner in the client area of the window in front:
// beside the anchor field, moved back inside the window where the window is
// too small for it.
struct PopupPlace {
    int x = 0;
    int y = 0;
};
PopupPlace AttributePopupPlace(int anchorLeft, int anchorTop, int anchorWidth, int windowWidth, int windowHeight,
                               int popupWidth, int popupHeight);

// ---------------------------------------------------------------------------
// Calculation

// The figures of one position, from price before discount P, discount R,
// purchase price E, procurement costs B, VAT rate V and quantity M.
struct CalcFigures {
    double landedCost = 0;    // K = E + B
    double netPrice = 0;      // N = P - P / 100 x R
    double profit = 0;        // G = N - K
    double profitPercent = 0; // G / (N / 100)
    double markUpPercent = 0; // G / (K / 100)
    double grossPrice = 0;    // P + P / 100 x V
    double lineTotal = 0;     // N x M
    // True when every figure is a finite number (a net price of 0, a landed
    // cost of 0 or a worked-back price from a gross profit of 100 % is not).
    bool Finite() const;
};
CalcFigures ComputeCalcFigures(double price, double discount, double purchase, double procurement, double vatRate,
                               double quantity);

// The field whose value a price is worked back from.
enum class CalcSource { GrossPrice, MarkUp, ProfitPercent, ProfitAmount };
// The price before discount that gives `value` in `source`.
double WorkBackPrice(CalcSource source, double value, double vatRate, double purchase, double procurement);

// A text of the dialog as a number: "," counts as "." and reading stops at
// the first character that does not belong to a number ("" reads 0).
double CalcNumber(const QString& text);
// A percentage with 2 decimals and " %"; a figure that is not finite shows " %" alone.
QString CalcPercentText(double value);
// An amount with `decimals` decimals; not finite: empty.
QString CalcAmountText(double value, int decimals);

// One row of the calculation list (texts as shown).
struct CalcRow {
    QString posNr, articleNo, description, quantity, price, discount, cost, profit, vatRate, lineTotal;
    bool changed = false; // confirmed with OK in this run
};
// A component row of a set article (a "." in its position number) cannot be edited.
bool IsComponentRow(const QString& posNr);
// The row as read from a stored position (cost = EK, profit computed).
CalcRow CalcRowOfPosition(const DocumentPosition& position);

struct CalcTotals {
    double purchase = 0; // Σ cost x M
    double sales = 0;    // Σ N x M
    double profitPercent() const { return (sales - purchase) / (sales / 100); }
};
// Totals over the rows; `edited` replaces net price and cost of one row by
// the values shown in the fields.
struct CalcEditedValues {
    int row = -1;
    double netPrice = 0;
    double cost = 0;
};
CalcTotals ComputeCalcTotals(const std::vector<CalcRow>& rows, const CalcEditedValues& edited = {});

// ---------------------------------------------------------------------------
// Head and foot texts

// The key of a kind's default texts in `Texte.Formulartyp` (a fixed word, not
// the user's label): "Angebot", "Auftrag", ...
QString FormName(DocumentKind kind);
// The width the text dialog wraps its lines to.
inline constexpr int DocumentTextWidth = 100;

// ---------------------------------------------------------------------------
// Status dialog

struct StatusCaptions {
    QString titleWord;
    QString firstFollowUp;  // empty: no button
    QString secondFollowUp; // empty: no button
    bool copy = true;
};
// `labelOf` gives the user's label of a kind; `kind` nullopt is a note: the
// title word "Notiz", no follow-ups and no copy (copies are made of
// documents only).
StatusCaptions StatusCaptionsFor(std::optional<DocumentKind> kind, const std::function<QString(DocumentKind)>& labelOf);
// Title line: word + "-Nr " + number + " vom " + date.
QString StatusTitleText(const QString& titleWord, const QString& number, const QString& date);
// The address block: every "  |  " becomes CR LF.
QString StatusAddressBlock(const QString& joined);

} // namespace vendrana::documents
