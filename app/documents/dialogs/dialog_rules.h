#pragma once
// Rules of the document dialogs as plain functions over plain data: the
// article variants of the attribute dialog, the figures of the calculation,
// the form names of the text dialog and the captions of the status dialog.
#include "app/base/document_kinds.h"

#include "platform/text/money.h"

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

// The values typed for a variant as they are kept: each a key (TypedKey:
// the blanks and no-break spaces around it are none of it), so that "rot ",
// " rot" and "rot" are one variant.
std::array<QString, 3> VariantValues(const std::array<QString, 3>& typed);

// The variant's number: the base number itself when every value is empty,
// else by the one key rule (UpperKey) "*" + base + "*" + v1 + "*" + v2 +
// "*" + v3 of the values as kept (all three places, empty ones included:
// "*4711*ROT**").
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
    // The window's fields for the stock, reserved and ordered figures of a
    // variant that was stored before; -1: none. Always the front window's
    // own controls, named by its enum.
    int stockField = -1;
    int reservedField = -1;
    int orderedField = -1;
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
// purchase price E, procurement costs B, VAT rate V, quantity M and the
// second discount R2, exact (quotients to 12 decimals). The net price is the
// document's: the second discount is taken off after the first.
struct CalcFigures {
    platform::Money landedCost;    // K = E + B
    platform::Money netPrice;      // N1 = P - P / 100 x R; N = N1 - N1 / 100 x R2
    platform::Money profit;        // G = N - K
    platform::Money profitPercent; // G / (N / 100)
    platform::Money markUpPercent; // G / (K / 100)
    platform::Money grossPrice;    // P + P / 100 x V
    platform::Money lineTotal;     // N x M
    // True when every figure but the mark-up has a value (a net price of 0
    // or a worked-back price from a gross profit of 100 % has none). The
    // mark-up on a landed cost of 0 has none and is shown empty.
    bool Finite() const;
};
CalcFigures ComputeCalcFigures(const platform::Money& price, const platform::Money& discount,
                               const platform::Money& purchase, const platform::Money& procurement,
                               const platform::Money& vatRate, const platform::Money& quantity,
                               const platform::Money& discount2 = platform::Money());

// The field whose value a price is worked back from.
enum class CalcSource { GrossPrice, MarkUp, ProfitPercent, ProfitAmount };
// The price before discount that gives `value` in `source`; invalid when
// there is none (a gross profit of 100 %).
platform::Money WorkBackPrice(CalcSource source, const platform::Money& value, const platform::Money& vatRate,
                              const platform::Money& purchase, const platform::Money& procurement);

// A text of the dialog as a number: "," counts as "." and reading stops at
// the first character that does not belong to a number ("" reads 0).
platform::Money CalcNumber(const QString& text);
// A percentage with 2 decimals and " %"; a figure without a value shows " %" alone.
QString CalcPercentText(const platform::Money& value);
// An amount with `decimals` decimals (half away from zero); without a value: empty.
QString CalcAmountText(const platform::Money& value, int decimals);

// One row of the calculation list (texts as shown).
struct CalcRow {
    QString posNr, articleNo, description, quantity, price, discount, cost, profit, vatRate, lineTotal;
    bool changed = false; // confirmed with OK in this run
    QString discount2 = QString(); // the position's second discount (not edited here)
};
// A component row of a set article (a "." in its position number) cannot be edited.
bool IsComponentRow(const QString& posNr);
// The row as read from a stored position (cost = EK, profit computed).
CalcRow CalcRowOfPosition(const DocumentPosition& position);

struct CalcTotals {
    platform::Money purchase; // Σ cost x M
    platform::Money sales;    // Σ N x M
    platform::Money profitPercent() const { return (sales - purchase) * 100 / sales; }
};
// Totals over the rows; `edited` replaces net price and cost of one row by
// the values shown in the fields.
struct CalcEditedValues {
    int row = -1;
    platform::Money netPrice;
    platform::Money cost;
};
CalcTotals ComputeCalcTotals(const std::vector<CalcRow>& rows, const CalcEditedValues& edited = {});

// ---------------------------------------------------------------------------
// Head and foot texts

// The key of a kind's default texts in `Texte.Formulartyp` (a fixed word, not
// the user's label): "Angebot", "Auftrag", ...
QString FormName(DocumentKind kind);
// The width the text dialog wraps its lines to.
inline constexpr int DocumentTextWidth = 100;
// A head or foot text wrapped to `width` characters: a line grown past the
// width breaks at its last blank, which becomes the line break, so the text
// never gains characters. A word longer than the width stays whole and runs
// on; existing line breaks are kept.
QString WrapDocumentText(const QString& text, int width);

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
