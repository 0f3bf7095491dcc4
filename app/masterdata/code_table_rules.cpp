/*
 * Holds the three code-table designs as constants, together with the rules that check typed text
 * and turn it into stored text. Each design is built once through FromItsLine, which fills in base
 * from the window's first control number. Every control number of CodeTableDesign follows from
 * base. CodeTableDesigns lists the three designs in a fixed order, and CodeTableDesignOfWindow
 * searches that list.
 */
#include "app/masterdata/code_table_rules.h"

#include "app/base/control_ranges.h"
#include "app/base/field_rules.h"
#include "app/base/message_places.h"
#include "app/base/windows/masterdata.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QRegularExpression>

namespace vendrana::masterdata {

namespace {

// A design names its window; the window's line gives its first control
// number.
CodeTableDesign FromItsLine(CodeTableDesign design)
{
    // Sets base here, so a design literal leaves it at 0 and every control helper depends on this
    // call. For a base B, KeyField is B + 20 and ValueField(2) is B + 23.
    design.base = FirstControlOf(design.window);
    return design;
}

// The VAT rate is value 0 and a number field. StoredCodeTableValues turns its comma into a point.
// vatField names the control tested when it is left.
const CodeTableDesign kProductGroups = FromItsLine({
    .table = CodeTable::ProductGroups,
    .window = ProductGroupMasterWindowNo,
    .title = "Stammdaten Warengruppen",
    .tableName = "Warengruppen",
    .keyColumn = "WG",
    .keyCaption = "Warengruppe",
    .values = {{"Mwst in %", "WGMwst", 40, true}, {"Erlöskonto", "Erloeskonto", 110}, {"Aufwandskonto", "Aufwandskonto", 110}},
    .okCaption = 9733,
    .cancelCaption = 9734,
    .existsText = "Warengruppe bereits vorhanden",
    .changeQuestion = "Möchten Sie die Warengruppe ändern?",
    .noun = "Warengruppe",
    .listReadPlace = PlaceProductGroupList,
    .lookupPlace = PlaceProductGroupLookup,
    .rereadPlace = PlaceProductGroupReread,
    .listTakeUpPlace = PlaceProductGroupTakeUp,
    .emptyKeyPlace = PlaceProductGroupEmptyKey,
    .insertPlace = PlaceProductGroupInsert,
    .updatePlace = PlaceProductGroupUpdate,
    .vatField = 5421,
});

// The flat charge is value 0, stored with amountDecimals decimals. The VAT rate is value 1, stored
// with a point.
const CodeTableDesign kDeliveryTerms = FromItsLine({
    .table = CodeTable::DeliveryTerms,
    .window = DeliveryTermsMasterWindowNo,
    .title = "Stammdaten Lieferkonditionen",
    .tableName = "Lieferkonditionen",
    .keyColumn = "LK",
    .keyCaption = "Lieferkondition",
    .values = {{"Lieferpauschale", "Lieferpauschale", 130, true}, {"Mwst. in %", "Mwst", 60, true}},
    .okCaption = 9735,
    .cancelCaption = 9736,
    .existsText = "Kondition bereits vorhanden",
    .changeQuestion = "Möchten Sie die Lieferkondition ändern?",
    .noun = "Lieferkondition",
    .listReadPlace = PlaceDeliveryTermsList,
    .lookupPlace = PlaceDeliveryTermsLookup,
    .rereadPlace = PlaceDeliveryTermsReread,
    .listTakeUpPlace = PlaceDeliveryTermsTakeUp,
    .emptyKeyPlace = PlaceDeliveryTermsEmptyKey,
    .insertPlace = PlaceDeliveryTermsInsert,
    .updatePlace = PlaceDeliveryTermsUpdate,
    .vatField = 5522,
});

// There is no VAT field (vatField 0). All three values are number fields, stored with a point.
const CodeTableDesign kPaymentTerms = FromItsLine({
    .table = CodeTable::PaymentTerms,
    .window = PaymentTermsMasterWindowNo,
    .title = "Stammdaten Zahlungskonditionen",
    .tableName = "Zahlungskonditionen",
    .keyColumn = "ZK",
    .keyCaption = "Zahlungskondition",
    .values = {{"Tage Skonto", "Skontotage", 80, true}, {"Skonto in %", "Skonto", 80, true}, {"Tage Netto", "Nettotage", 80, true}},
    .okCaption = 9737,
    .cancelCaption = 9738,
    .existsText = "Kondition bereits vorhanden",
    .changeQuestion = "Möchten Sie die Zahlungskondition ändern?",
    .noun = "Zahlungskondition",
    .listReadPlace = PlacePaymentTermsList,
    .lookupPlace = PlacePaymentTermsLookup,
    .rereadPlace = PlacePaymentTermsReread,
    .listTakeUpPlace = PlacePaymentTermsTakeUp,
    .emptyKeyPlace = PlacePaymentTermsEmptyKey,
    .insertPlace = PlacePaymentTermsInsert,
    .updatePlace = PlacePaymentTermsUpdate,
    .vatField = 0,
});

} // namespace

const CodeTableDesign& ProductGroupDesign()
{
    return kProductGroups;
}

const CodeTableDesign& DeliveryTermsDesign()
{
    return kDeliveryTerms;
}

const CodeTableDesign& PaymentTermsDesign()
{
    return kPaymentTerms;
}

// Built on the first call. Its order is the order in which CodeTableDesignOfWindow searches.
const std::vector<const CodeTableDesign*>& CodeTableDesigns()
{
    static const std::vector<const CodeTableDesign*> all{&kProductGroups, &kDeliveryTerms, &kPaymentTerms};
    return all;
}

// Returns the first design with that window, or nullptr when none has it.
const CodeTableDesign* CodeTableDesignOfWindow(int window)
{
    for (const CodeTableDesign* design : CodeTableDesigns())
        if (design->window == window)
            return design;
    return nullptr;
}

// Only the decimal comma changes; every other character passes through unchanged.
QString WithDecimalPoint(const QString& text)
{
    QString result = text;
    result.replace(QLatin1Char(','), QLatin1Char('.'));
    return result;
}

// The WGMwst field rule decides. The sign and limit checks run only on a refused text, to name why
// it was refused. Example: "-1" parses to a negative amount and gives Negative, while "5x" does
// not parse and gives NotANumber. A number in range that the rule still refuses also ends as
// NotANumber.
VatRateVerdict CheckVatRate(const QString& typed)
{
    const QString text = typed.trimmed();
    // Empty after trimming is its own verdict, apart from Allowed, because an empty rate may be
    // left in the field but not saved.
    if (text.isEmpty())
        return VatRateVerdict::Empty;
    const FieldReading reading = ReadTypedField(text, RuleOf("Warengruppen", "WGMwst"), FieldDecimals{});
    if (reading.outcome != FieldReading::Outcome::Refused)
        return VatRateVerdict::Allowed;
    const std::optional<platform::Money> number = platform::Money::Parse(text, true);
    if (number && number->Sign() < 0)
        return VatRateVerdict::Negative;
    if (number && *number > platform::Money::FromInteger(MaxVatRate))
        return VatRateVerdict::AboveLimit;
    return VatRateVerdict::NotANumber;
}

bool VatRateAllowed(const QString& typed)
{
    const VatRateVerdict verdict = CheckVatRate(typed);
    // Empty counts as allowed here, unlike when a row is saved.
    return verdict == VatRateVerdict::Allowed || verdict == VatRateVerdict::Empty;
}

// Produces one output per design value, in design order. A missing typed value becomes empty, and
// extra typed values are dropped. Example for payment terms: typed {"10", "2,5"} gives {"10",
// "2.5", ""}.
QStringList StoredCodeTableValues(const CodeTableDesign& design, const QStringList& typed, int amountDecimals)
{
    QStringList stored;
    for (int i = 0; i < static_cast<int>(design.values.size()); ++i) {
        const QString value = i < typed.size() ? typed.at(i) : QString();
        switch (design.table) {
        case CodeTable::ProductGroups:
            stored << (i == 0 ? WithDecimalPoint(value) : value);
            break;
        case CodeTable::DeliveryTerms:
            stored << (i == 0 ? platform::NormalisedAmountText(value, amountDecimals)
                              : WithDecimalPoint(value));
            break;
        case CodeTable::PaymentTerms:
            stored << WithDecimalPoint(value);
            break;
        }
    }
    return stored;
}

// Only checks the key and does not trim it. What is stored is the text the caller passes.
bool CodeTableKeyValid(const QString& key)
{
    return !key.trimmed().isEmpty();
}

} // namespace vendrana::masterdata
