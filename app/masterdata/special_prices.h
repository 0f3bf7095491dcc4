#pragma once
// Two price rules on the position being entered in a document window:
// the partner's VAT treatment ("IG ohne Mwst" and "Drittland o.Mwst" make the
// position's VAT rate 0) and the customer's special price list.
//
// The rules are plain functions over plain data; ApplyPartnerVatTreatment and
// ApplySpecialPrice read the database and the fields of the document window
// in front (OpenDocument.CurrentDocBase) and call them.
#include "app/base/document_kinds.h"

#include <QString>
#include <optional>

namespace vendrana {
struct OpenDocumentRecord;
}

namespace vendrana::masterdata {

// ---------------------------------------------------------------------------
// Rules

// The partner of a document window: suppliers for PurchaseOrder and
// IncomingInvoice, and for Inquiry unless its partners are customers (print
// option "Belegart 'Anfrage' mit Kunden-Adressen"); customers otherwise.
// A code that is no document kind (a touch base) counts as customer.
PartnerKind PartnerKindOfDocBase(int docBase, bool inquiryToCustomers);

// True for the treatments without VAT: exactly "IG ohne Mwst" or "Drittland o.Mwst".
bool IsTreatmentWithoutVat(const QString& mwstBerechnung);
// The position's VAT rate after the treatment: "0" without VAT, else `rate`.
QString VatRateForTreatment(const QString& rate, const QString& mwstBerechnung);

// Net + rate per cent of net, exact decimals (comma or point read as the
// point), rounded once half away from zero to `decimals` decimals
// ("0.35" at "10" is 0.39). The discount does not enter the gross unit price.
QString GrossUnitPrice(const QString& netPrice, const QString& vatRate, int decimals);

// One row of `Sonderpreislisten` for a list and an article (all text as stored).
struct SpecialPriceRow {
    QString Preis, Rabatt, Mindestmenge;
};

// The price fields of the position being entered.
struct PositionPriceFields {
    QString quantity;    // DocFieldQuantity (read only)
    QString netPrice;    // DocFieldNetPrice
    QString discount1;   // DocFieldDiscount1
    QString vatRate;     // DocFieldVatRate (read only)
    QString grossPrice;  // DocFieldGrossPrice
};

struct SpecialPriceInput {
    PartnerKind partner = PartnerKind::Customer;
    // The partner's special price list (`Kunden.SonderPL`); "" = none.
    QString priceList;
    // The list's row for the article; nullopt when the list has none.
    std::optional<SpecialPriceRow> row;
    // The article's normal net sales price (as written by LoadArticle).
    QString articleVk;
    PositionPriceFields fields;
    int amountDecimals = 2;
};

// The fields after the special price: nullopt when nothing changes at all
// (a supplier document, or a customer without a list). Otherwise: with a
// row that has a price, a quantity at or above the minimum quantity (both
// compared as decimals, empty = 0; "2,5" is 2.5) takes the list price
// (amount decimals) and the list's discount, a smaller quantity the
// article's VK and an empty discount; without a row or price both stay. The
// gross price is always recomputed from the net price and the VAT rate.
std::optional<PositionPriceFields> SpecialPriceOutcome(const SpecialPriceInput& input);

// ---------------------------------------------------------------------------
// Database reads

// `MwstBerechnung` of partner `partnerNo` in `Kunden` or `Lieferanten`; ""
// when there is no row. A failed read is reported (places 1443 suppliers,
// 1465 customers) and gives "".
QString ReadPartnerVatTreatment(PartnerKind partner, const QString& partnerNo);
// `SonderPL` of customer `customerNo`; "" for none or no row.
QString ReadCustomerPriceList(const QString& customerNo);
// The row of list `priceList` for article `articleNo`; nullopt when none.
// A failed read is reported (place 1572) and gives nullopt.
std::optional<SpecialPriceRow> ReadSpecialPriceRow(const QString& priceList, const QString& articleNo);

// ---------------------------------------------------------------------------
// Procedures on the document window in front

// Sets CurrentArticle.WGMwst to "0" when the document's partner
// (OpenDocument.CurrentPartnerNo, in the partner table of
// OpenDocument.CurrentDocBase) has a treatment without VAT.
void ApplyPartnerVatTreatment();
// `rate` after the VAT treatment of `document`'s own partner: "0" for a
// partner without VAT. Every charge a document adds on its own (the delivery
// charge) goes through it, as the article rates do.
QString PartnerVatRate(const OpenDocumentRecord& document, const QString& rate);

// Applies the special price list of the document's own partner
// (OpenDocument.CurrentPartnerNo) to the position fields of the window of
// OpenDocument.CurrentDocBase for CurrentArticle, and sets
// CurrentArticle.WGMwst to the window's VAT rate. Does nothing in documents
// addressed to suppliers or for a customer without a list.
void ApplySpecialPrice();
// The same for the window whose open document is `document` (a touch window
// keeps its own).
void ApplySpecialPrice(const OpenDocumentRecord& document);

} // namespace vendrana::masterdata
