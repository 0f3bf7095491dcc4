#pragma once
// The customer master window (window 4, controls 5300..5399) and the supplier
// master window (window 5, controls 4800..4899): one design, told once by a
// table of control numbers per window (PartnerDesign). The procedures build
// and fill the window and return; the event loop's partner handlers do the
// rest.
#include "app/base/document_kinds.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::masterdata {

enum CustomerMasterControl {
    CustomerNumberLabel = 5300,
    CustomerName1Label = 5301,
    CustomerName2Label = 5302,
    CustomerStreetLabel = 5303,
    CustomerCountryLabel = 5304,
    CustomerZipLabel = 5305,
    CustomerCityLabel = 5306,
    CustomerDeliveryTermsLabel = 5307,
    CustomerPriceListLabel = 5308,
    CustomerPaymentTermsLabel = 5309,
    CustomerContactLabel = 5310,
    CustomerMailLink = 5311,
    CustomerPhoneLabel = 5312,
    CustomerFaxLabel = 5313,
    CustomerSearchLabel = 5314,
    CustomerBillToLabel = 5315,
    CustomerVatIdLabel = 5316,
    CustomerVatLabel = 5317,
    CustomerSalespersonLabel = 5318,
    CustomerWebLink = 5319,
    CustomerNumberField = 5320,
    CustomerName1Field = 5321,
    CustomerName2Field = 5322,
    CustomerStreetField = 5323,
    CustomerCountryField = 5324,
    CustomerZipField = 5325,
    CustomerCityField = 5326,
    CustomerDeliveryTermsCombo = 5327,
    CustomerPriceListCombo = 5328,
    CustomerPaymentTermsCombo = 5329,
    CustomerContactField = 5330,
    CustomerMailField = 5331,
    CustomerPhoneField = 5332,
    CustomerFaxField = 5333,
    CustomerSearchField = 5334,
    CustomerBillToField = 5335,
    CustomerVatIdField = 5336,
    CustomerVatCombo = 5337,
    CustomerSalespersonCombo = 5338,
    CustomerWebField = 5339,
    CustomerDeliveryOnlyCheck = 5340,
    CustomerList = 5350,
    CustomerDocumentsLink = 5360,
    CustomerDocumentsButton = 5361,
    CustomerDocumentsField = 5370,
    CustomerIdleOk = 5389,
    CustomerSearchButton = 5395,
    CustomerPrintButton = 5396,
    CustomerProposeButton = 5397,
    CustomerOk = 5398,
    CustomerCancel = 5399,
    CustomerSearchCaption = 9725,
    CustomerOkCaption = 9726,
    CustomerCancelCaption = 9727,
    CustomerPrintCaption = 9728,
};

enum SupplierMasterControl {
    SupplierNumberLabel = 4800,
    SupplierName1Label = 4801,
    SupplierName2Label = 4802,
    SupplierStreetLabel = 4803,
    SupplierCountryLabel = 4804,
    SupplierZipLabel = 4805,
    SupplierCityLabel = 4806,
    SupplierDeliveryTermsLabel = 4807,
    SupplierPaymentTermsLabel = 4808,
    SupplierContactLabel = 4809,
    SupplierMailLink = 4810,
    SupplierPhoneLabel = 4811,
    SupplierFaxLabel = 4812,
    SupplierSearchLabel = 4813,
    SupplierVatIdLabel = 4814,
    SupplierVatLabel = 4815,
    SupplierWebLink = 4819,
    SupplierNumberField = 4820,
    SupplierName1Field = 4821,
    SupplierName2Field = 4822,
    SupplierStreetField = 4823,
    SupplierCountryField = 4824,
    SupplierZipField = 4825,
    SupplierCityField = 4826,
    SupplierDeliveryTermsCombo = 4827,
    SupplierPaymentTermsCombo = 4828,
    SupplierContactField = 4829,
    SupplierMailField = 4830,
    SupplierPhoneField = 4831,
    SupplierFaxField = 4832,
    SupplierSearchField = 4833,
    SupplierVatIdField = 4834,
    SupplierVatCombo = 4835,
    SupplierWebField = 4839,
    SupplierList = 4850,
    SupplierDocumentsLink = 4860,
    SupplierDocumentsButton = 4861,
    SupplierDocumentsField = 4870,
    SupplierIdleOk = 4889,
    SupplierSearchButton = 4895,
    SupplierPrintButton = 4896,
    SupplierProposeButton = 4897,
    SupplierOk = 4898,
    SupplierCancel = 4899,
    SupplierSearchCaption = 9729,
    SupplierOkCaption = 9730,
    SupplierCancelCaption = 9731,
    SupplierPrintCaption = 9732,
};

// A form field and the column it shows (control 0: not in this window).
struct PartnerField {
    const char* column;
    int label;   // its label or link label, 0 when none of its own
    int control; // text field or combo box
    bool combo;
};

// Everything in which the two windows differ. Controls a window does not
// have are 0.
struct PartnerDesign {
    PartnerKind kind;
    int window;
    // Texts.
    const char* title;         // window title and status text
    const char* numberText;    // "Kundennummer"
    const char* proposeTip;    // tool tip of "+"
    const char* searchText;    // "Kundensuche"
    const char* printPicture;  // "Image\\3_Print_Kundenliste.bmp"
    const char* printText;     // "Kundenliste"
    // The form: labels and fields (combos for vat, salesperson and the terms).
    int numberLabel, numberField, proposeButton;
    int name1Label, name1, name2Label, name2, streetLabel, street;
    int countryLabel, country, zipLabel, zip, cityLabel, city;
    int vatIdLabel, vatId, vatLabel, vat, salespersonLabel, salesperson;
    int deliveryTermsLabel, deliveryTerms, priceListLabel, priceList, paymentTermsLabel, paymentTerms;
    int contactLabel, contact, phoneLabel, phone, faxLabel, fax;
    int mailLink, mail, webLink, web, documentsLink, documents, documentsButton;
    int deliveryOnly, billToLabel, billTo;
    // List, search line and bottom row.
    int list, searchLabel, searchField, searchButton, searchCaption;
    int ok, idleOk, okCaption, cancel, cancelCaption, print, printCaption;
    // Place numbers of the failed reads: list, payment terms, delivery terms.
    int listReadPlace, paymentReadPlace, deliveryReadPlace;
    // Place number of a failed name search.
    int searchPlace;
};

const PartnerDesign& CustomerDesign();
const PartnerDesign& SupplierDesign();
const PartnerDesign& DesignOf(PartnerKind kind);
// The design of window 4 or 5; nullptr for any other window.
const PartnerDesign* DesignOfWindow(int window);

// The saved columns with their controls, in the order of the insert.
std::vector<PartnerField> PartnerFields(const PartnerDesign& design);
// The list's column titles and widths.
QStringList PartnerListTitles(PartnerKind kind);

// The three VAT treatments, in the combo's order.
const QStringList& VatTreatments();

// Builds and fills window 4 / 5 (see the design above) and returns; nothing
// happens when the window cannot be opened.
void OpenCustomerMasterWindow();
void OpenSupplierMasterWindow();
void OpenPartnerMasterWindow(const PartnerDesign& design);

// Fills the window's list with `rows` (emptied first).
void ShowPartnerRows(const PartnerDesign& design, const std::vector<QStringList>& rows);

// Editing state of the window: OK enabled and the idle OK hidden, or back.
void SetPartnerEditing(const PartnerDesign& design, bool editing);

} // namespace vendrana::masterdata
