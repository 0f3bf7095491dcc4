#pragma once
// The three code tables (product groups, delivery terms, payment terms):
// one window design, told once per table by a CodeTableDesign, and the rules
// that turn what was typed into what is stored.
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::masterdata {

enum class CodeTable { ProductGroups, DeliveryTerms, PaymentTerms };

// A value field of the window: caption label B + 1 + i over field B + 21 + i.
struct CodeTableValueField {
    const char* caption;
    const char* column;
    int width;
    bool number = false; // a number field: text that is no number is refused
};

struct CodeTableDesign {
    CodeTable table;
    int window;
    int base = 0; // from the window's line: the window owns base .. base + 99
    const char* title;
    const char* tableName;
    const char* keyColumn;
    const char* keyCaption;
    std::vector<CodeTableValueField> values;
    int okCaption, cancelCaption;
    // The question when a typed key exists: two pieces joined by LF CR.
    const char* existsText;
    const char* changeQuestion;
    // "Warengruppe" / "Lieferkondition" / "Zahlungskondition".
    const char* noun;
    // Place numbers: list read, lookup of a typed key, reading it for change,
    // double click on the list, empty key, insert, update.
    int listReadPlace, lookupPlace, rereadPlace, listTakeUpPlace, emptyKeyPlace, insertPlace, updatePlace;
    // The value field whose VAT rate is tested when it is left (0: none).
    int vatField;

    int KeyLabel() const { return base; }
    int KeyField() const { return base + 20; }
    int ValueLabel(int i) const { return base + 1 + i; }
    int ValueField(int i) const { return base + 21 + i; }
    int List() const { return base + 50; }
    int Ok() const { return base + 98; }
    int IdleOk() const { return base + 89; }
    int Cancel() const { return base + 99; }
};

const CodeTableDesign& ProductGroupDesign();
const CodeTableDesign& DeliveryTermsDesign();
const CodeTableDesign& PaymentTermsDesign();
const std::vector<const CodeTableDesign*>& CodeTableDesigns();
// The design of window 6, 7 or 8; nullptr for any other.
const CodeTableDesign* CodeTableDesignOfWindow(int window);

// ---------------------------------------------------------------------------
// Rules

// Every "," becomes ".".
QString WithDecimalPoint(const QString& text);

// True when `typed` may be stored as a VAT rate: empty, or what the VAT
// rate's one statement takes (a number from 0 to MaxVatRate, decimal comma
// or point, blanks around it allowed). "50" is accepted, "50,5" and "50.5"
// are refused, and so are texts that are no number at all ("5x", "-1").
bool VatRateAllowed(const QString& typed);
// Why a VAT rate cannot be saved: an empty rate is allowed while typing
// (leaving the field) but not in a saved row. NotANumber: any other refusal
// of the statement (its message says why).
enum class VatRateVerdict { Allowed, Empty, NotANumber, Negative, AboveLimit };
VatRateVerdict CheckVatRate(const QString& typed);

// The values of a row as stored, from what was typed (in the order of the
// design's value fields): product groups store the VAT rate with a point;
// delivery terms store both with a point and the charge with
// `amountDecimals` decimals; payment terms store days and percentage with a
// point.
QStringList StoredCodeTableValues(const CodeTableDesign& design, const QStringList& typed, int amountDecimals);

// True when the key may be saved: not empty and not blanks only.
bool CodeTableKeyValid(const QString& key);

} // namespace vendrana::masterdata
