/*
 * Prices the position being entered in a document window: the partner's VAT treatment can set the
 * VAT rate to zero, and a customer's special price list can replace the net price and discount.
 * Database reads (the partner's treatment, the customer's list name, the list's row for the
 * article) feed pure rule functions, and SpecialPriceOutcome decides the new fields.
 * ApplySpecialPrice reads the window's position fields by offsets from the document base, runs the
 * rule and writes back the net price, discount and gross price, plus CurrentArticle.WGMwst. The
 * shared state it works on is OpenDocument, CurrentArticle and Settings; failed reads are reported
 * and then count as "no treatment" or "no list".
 */
#include "app/masterdata/special_prices.h"
#include "app/base/keys.h"

#include "app/base/database_number.h"
#include "app/base/message_places.h"
#include "app/masterdata/current_records.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/db/sql_keys.h"

namespace vendrana::masterdata {

namespace db = platform::db;
namespace ui = platform::ui;

namespace {

// The inquiry print option decides whether an inquiry's partner counts as a customer or a
// supplier.
PartnerKind DocumentPartnerKind(const OpenDocumentRecord& document)
{
    return PartnerKindOfDocBase(document.CurrentDocBase, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
}

// The document's partner: the number of the saved head, or while the head
// is not saved yet the number in the window's partner field.
QString DocumentPartnerNo(const OpenDocumentRecord& document)
{
    // A saved head's partner number takes precedence. Otherwise the partner field text is used,
    // passed through UpperKey.
    if (!document.CurrentPartnerNo.isEmpty())
        return document.CurrentPartnerNo;
    return UpperKey(ui::ControlText(document.CurrentDocBase + DocFieldPartnerNo));
}
} // namespace

PartnerKind PartnerKindOfDocBase(int docBase, bool inquiryToCustomers)
{
    const std::optional<DocumentKind> kind = KindOfDocBase(docBase);
    // A base that maps to no document kind counts as Customer.
    return kind ? PartnerKindOf(*kind, inquiryToCustomers) : PartnerKind::Customer;
}

bool IsTreatmentWithoutVat(const QString& mwstBerechnung)
{
    // Exact string comparison, so a different spelling or extra spaces does not count as a
    // treatment without VAT.
    return mwstBerechnung == QStringLiteral("IG ohne Mwst") || mwstBerechnung == QStringLiteral("Drittland o.Mwst");
}

QString VatRateForTreatment(const QString& rate, const QString& mwstBerechnung)
{
    return IsTreatmentWithoutVat(mwstBerechnung) ? QStringLiteral("0") : rate;
}

// Example: net "10.00" at rate "19" gives 10 + 1.9 = "11.90" with 2 decimals.
QString GrossUnitPrice(const QString& netPrice, const QString& vatRate, int decimals)
{
    const platform::Money net = platform::Money::ReadStored(netPrice);
    return (net + net.Percent(platform::Money::ReadStored(vatRate))).ToText(decimals);
}

std::optional<PositionPriceFields> SpecialPriceOutcome(const SpecialPriceInput& input)
{
    // Suppliers have no special price list; a list name left over from a
    // customer must not price a purchase.
    if (input.partner != PartnerKind::Customer || input.priceList.isEmpty())
        return std::nullopt;
    // Starts from the window's fields, so with no row, or a row without a price, the net price and
    // discount stay as entered.
    PositionPriceFields out = input.fields;
    if (input.row && !input.row->Preis.isEmpty()) {
        // A credit note's quantity is negative: its amount meets the minimum.
        const platform::Money quantity = platform::Money::ReadStored(input.fields.quantity).Abs();
        const platform::Money minimum = platform::Money::ReadStored(input.row->Mindestmenge);
        // Example: a credit quantity "-3" becomes 3. Against a Mindestmenge of "5" it falls short,
        // so the article's VK is used and the discount is cleared.
        if (quantity >= minimum) {
            // The list price is normalised to the amount decimals; the discount is copied as
            // stored.
            out.netPrice = platform::NormalisedAmountText(input.row->Preis, input.amountDecimals);
            out.discount1 = input.row->Rabatt;
        } else {
            out.netPrice = input.articleVk;
            out.discount1.clear();
        }
    }
    // Uses the VAT rate as read from the window; the rule never changes it.
    out.grossPrice = GrossUnitPrice(out.netPrice, out.vatRate, input.amountDecimals);
    return out;
}

// Returns the first matching row's text. When there is no row, or the read fails (after reporting
// it), it returns "", which VatRateForTreatment treats as keeping the rate.
QString ReadPartnerVatTreatment(PartnerKind partner, const QString& partnerNo)
{
    const bool supplier = partner == PartnerKind::Supplier;
    const QString sql = supplier ? QStringLiteral("SELECT MwstBerechnung FROM Lieferanten WHERE LiefNr = ? LIMIT 1")
                                 : QStringLiteral("SELECT MwstBerechnung FROM Kunden WHERE Kundennummer = ? LIMIT 1");
    db::Query q = db::QueryDatabase(kDb, sql, {partnerNo});
    if (q.NextRow())
        return q.ColumnText(0);
    // Checked only when no row came back, so an empty result is reported as an error only when the
    // query actually failed.
    if (!q.ok())
        ReportQueryFailure(supplier ? PlaceSupplierVatTreatment : PlaceCustomerVatTreatment, q.error());
    return {};
}

QString ReadCustomerPriceList(const QString& customerNo)
{
    db::Query q =
        db::QueryDatabase(kDb, QStringLiteral("SELECT SonderPL FROM Kunden WHERE Kundennummer = ? LIMIT 1"), {customerNo});
    if (q.NextRow())
        return q.ColumnText(0);
    if (!q.ok())
        ReportQueryFailure(PlaceCustomerPriceList, q.error());
    return {};
}

// The three bound values fill the key condition, the article number and the ordering test. Among
// rows that match the key condition, the one whose Preisliste equals priceList exactly sorts first
// (its <> test is false), then the lowest rowid.
std::optional<SpecialPriceRow> ReadSpecialPriceRow(const QString& priceList, const QString& articleNo)
{
    db::Query q = db::QueryDatabase(
        kDb, QStringLiteral("SELECT Preis, Rabatt, Mindestmenge FROM Sonderpreislisten WHERE ")
            + db::SameKeySql(QStringLiteral("Preisliste"))
            + QStringLiteral(" AND ArtNr = ? ORDER BY Preisliste <> ?, rowid LIMIT 1"),
        {priceList, articleNo, priceList});
    if (q.NextRow())
        return SpecialPriceRow{q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)};
    if (!q.ok())
        ReportQueryFailure(PlaceSpecialPriceRow, q.error());
    return std::nullopt;
}

// Writes the result into CurrentArticle.WGMwst for the document in front.
void ApplyPartnerVatTreatment()
{
    const QString treatment = ReadPartnerVatTreatment(DocumentPartnerKind(OpenDocument), DocumentPartnerNo(OpenDocument));
    CurrentArticle.WGMwst = VatRateForTreatment(CurrentArticle.WGMwst, treatment);
}

// Same lookup as ApplyPartnerVatTreatment, but returns the rate and leaves CurrentArticle
// untouched.
QString PartnerVatRate(const OpenDocumentRecord& document, const QString& rate)
{
    return VatRateForTreatment(rate, ReadPartnerVatTreatment(DocumentPartnerKind(document), DocumentPartnerNo(document)));
}

void ApplySpecialPrice()
{
    ApplySpecialPrice(OpenDocument);
}

// Partner and list are checked before the article row is read, so a supplier or a customer without
// a list costs no row read.
void ApplySpecialPrice(const OpenDocumentRecord& document)
{
    const PartnerKind partner = DocumentPartnerKind(document);
    if (partner != PartnerKind::Customer)
        return;
    const QString priceList = ReadCustomerPriceList(DocumentPartnerNo(document));
    if (priceList.isEmpty())
        return;
    const int base = document.CurrentDocBase;
    SpecialPriceInput input;
    input.partner = partner;
    input.priceList = priceList;
    // Uses CurrentArticle.Artikelnummer, so the article must already be loaded.
    input.row = ReadSpecialPriceRow(priceList, CurrentArticle.Artikelnummer);
    input.articleVk = CurrentArticle.VK;
    input.amountDecimals = Settings.AmountDecimals;
    // Brace order must follow PositionPriceFields: quantity, net price, discount, VAT rate, gross
    // price.
    input.fields = {ui::ControlText(base + DocFieldQuantity), ui::ControlText(base + DocFieldNetPrice),
                    ui::ControlText(base + DocFieldDiscount1), ui::ControlText(base + DocFieldVatRate),
                    ui::ControlText(base + DocFieldGrossPrice)};
    const std::optional<PositionPriceFields> out = SpecialPriceOutcome(input);
    if (!out)
        return;
    // Quantity and VAT rate are not written back to the window; only net price, discount and gross
    // price are.
    ui::SetControlText(base + DocFieldNetPrice, out->netPrice);
    ui::SetControlText(base + DocFieldDiscount1, out->discount1);
    // Keeps CurrentArticle's VAT rate equal to the rate shown in the window.
    CurrentArticle.WGMwst = out->vatRate;
    ui::SetControlText(base + DocFieldGrossPrice, out->grossPrice);
}

} // namespace vendrana::masterdata
