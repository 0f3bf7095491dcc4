/*
 * Builds the customer and supplier master windows from one set of procedures, driven by a
 * PartnerDesign table per window in which a control number of 0 means the window lacks that
 * control and every builder or list skips it. OpenPartnerMasterWindow creates the content window
 * with the form, list and buttons, colours the labels, fills the list and combos from the partner
 * store, binds the keys and tab order, and leaves the window idle with the plain OK showing. A
 * failed read is reported at the place number held in the design and leaves that list or combo
 * empty. PartnerFields pairs each saved column with its control, in the insert's column order.
 */
#include "app/masterdata/partner_window.h"

#include "app/base/message_places.h"
#include "app/base/reference_rules.h"

#include "app/masterdata/held_choices.h"
#include "app/masterdata/partner_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/masterdata.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/shell.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// Picture numbers handed to CreateDialogPictureButton for the search and the print button.
constexpr int kPartnerSearchPicture = 95;
constexpr int kPartnerPrintPicture = 396;
// The command that Ctrl+F3 sends on the InfoCenter; Alt+I sends it here too.
constexpr int kCtrlF3Command = 123;

// Place numbers of the reads only the customer window makes.
constexpr int kPriceListReadPlace = PlacePartnerPriceLists;
constexpr int kSalespersonReadPlace = PlacePartnerSalespersons;

// Every control of the customer window is set, so all the optional parts below (delivery-only
// check, bill-to, price list, salesperson) are built for it.
const PartnerDesign kCustomer{
    .kind = PartnerKind::Customer,
    .window = CustomerMasterWindowNo,
    .title = "Stammdaten Kunden",
    .numberText = "Kundennummer",
    .proposeTip = "Neue Kundennummer finden",
    .searchText = "Kundensuche",
    .printPicture = "Image\\3_Print_Kundenliste.bmp",
    .printText = "Kundenliste",
    .numberLabel = CustomerNumberLabel, .numberField = CustomerNumberField, .proposeButton = CustomerProposeButton,
    .name1Label = CustomerName1Label, .name1 = CustomerName1Field,
    .name2Label = CustomerName2Label, .name2 = CustomerName2Field,
    .streetLabel = CustomerStreetLabel, .street = CustomerStreetField,
    .countryLabel = CustomerCountryLabel, .country = CustomerCountryField,
    .zipLabel = CustomerZipLabel, .zip = CustomerZipField,
    .cityLabel = CustomerCityLabel, .city = CustomerCityField,
    .vatIdLabel = CustomerVatIdLabel, .vatId = CustomerVatIdField,
    .vatLabel = CustomerVatLabel, .vat = CustomerVatCombo,
    .salespersonLabel = CustomerSalespersonLabel, .salesperson = CustomerSalespersonCombo,
    .deliveryTermsLabel = CustomerDeliveryTermsLabel, .deliveryTerms = CustomerDeliveryTermsCombo,
    .priceListLabel = CustomerPriceListLabel, .priceList = CustomerPriceListCombo,
    .paymentTermsLabel = CustomerPaymentTermsLabel, .paymentTerms = CustomerPaymentTermsCombo,
    .contactLabel = CustomerContactLabel, .contact = CustomerContactField,
    .phoneLabel = CustomerPhoneLabel, .phone = CustomerPhoneField,
    .faxLabel = CustomerFaxLabel, .fax = CustomerFaxField,
    .mailLink = CustomerMailLink, .mail = CustomerMailField,
    .webLink = CustomerWebLink, .web = CustomerWebField,
    .documentsLink = CustomerDocumentsLink, .documents = CustomerDocumentsField,
    .documentsButton = CustomerDocumentsButton,
    .deliveryOnly = CustomerDeliveryOnlyCheck, .billToLabel = CustomerBillToLabel, .billTo = CustomerBillToField,
    .list = CustomerList, .searchLabel = CustomerSearchLabel, .searchField = CustomerSearchField,
    .searchButton = CustomerSearchButton, .searchCaption = CustomerSearchCaption,
    .ok = CustomerOk, .idleOk = CustomerIdleOk, .okCaption = CustomerOkCaption,
    .cancel = CustomerCancel, .cancelCaption = CustomerCancelCaption,
    .print = CustomerPrintButton, .printCaption = CustomerPrintCaption,
    .listReadPlace = PlaceCustomerList, .paymentReadPlace = PlaceCustomerPaymentTerms, .deliveryReadPlace = PlaceCustomerDeliveryTerms,
    .searchPlace = PlaceCustomerSearch,
};

// The zeros for salesperson, price list, delivery-only and bill-to make the label, field and combo
// helpers, FillLists, ColouredLabels, TabOrderOf and PartnerFields skip those controls for
// suppliers.
const PartnerDesign kSupplier{
    .kind = PartnerKind::Supplier,
    .window = SupplierMasterWindowNo,
    .title = "Stammdaten Lieferanten",
    .numberText = "Lieferantennummer",
    .proposeTip = "Neue Lieferantennummer finden",
    .searchText = "Lieferantensuche",
    .printPicture = "Image\\3_Print_Lieferantenliste.bmp",
    .printText = "Lieferantenliste",
    .numberLabel = SupplierNumberLabel, .numberField = SupplierNumberField, .proposeButton = SupplierProposeButton,
    .name1Label = SupplierName1Label, .name1 = SupplierName1Field,
    .name2Label = SupplierName2Label, .name2 = SupplierName2Field,
    .streetLabel = SupplierStreetLabel, .street = SupplierStreetField,
    .countryLabel = SupplierCountryLabel, .country = SupplierCountryField,
    .zipLabel = SupplierZipLabel, .zip = SupplierZipField,
    .cityLabel = SupplierCityLabel, .city = SupplierCityField,
    .vatIdLabel = SupplierVatIdLabel, .vatId = SupplierVatIdField,
    .vatLabel = SupplierVatLabel, .vat = SupplierVatCombo,
    .salespersonLabel = 0, .salesperson = 0,
    .deliveryTermsLabel = SupplierDeliveryTermsLabel, .deliveryTerms = SupplierDeliveryTermsCombo,
    .priceListLabel = 0, .priceList = 0,
    .paymentTermsLabel = SupplierPaymentTermsLabel, .paymentTerms = SupplierPaymentTermsCombo,
    .contactLabel = SupplierContactLabel, .contact = SupplierContactField,
    .phoneLabel = SupplierPhoneLabel, .phone = SupplierPhoneField,
    .faxLabel = SupplierFaxLabel, .fax = SupplierFaxField,
    .mailLink = SupplierMailLink, .mail = SupplierMailField,
    .webLink = SupplierWebLink, .web = SupplierWebField,
    .documentsLink = SupplierDocumentsLink, .documents = SupplierDocumentsField,
    .documentsButton = SupplierDocumentsButton,
    .deliveryOnly = 0, .billToLabel = 0, .billTo = 0,
    .list = SupplierList, .searchLabel = SupplierSearchLabel, .searchField = SupplierSearchField,
    .searchButton = SupplierSearchButton, .searchCaption = SupplierSearchCaption,
    .ok = SupplierOk, .idleOk = SupplierIdleOk, .okCaption = SupplierOkCaption,
    .cancel = SupplierCancel, .cancelCaption = SupplierCancelCaption,
    .print = SupplierPrintButton, .printCaption = SupplierPrintCaption,
    .listReadPlace = PlaceSupplierList, .paymentReadPlace = PlaceSupplierPaymentTerms, .deliveryReadPlace = PlaceSupplierDeliveryTerms,
    .searchPlace = PlaceSupplierSearch,
};

// Converts the design's char texts, which are read as UTF-8.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Skips a 0 control; the label is drawn 3 pixels below `y` so that its 15-high text sits level
// with the 20-high field beside it.
void PartnerWindowLabel(int control, int x, int y, int w, const char* text)
{
    if (control)
        ui::CreateLabel(control, x, y + 3, w, 15, QString::fromUtf8(text));
}

// Skips a 0 control; the field starts empty.
void PartnerWindowField(int control, int x, int y, int w)
{
    if (control)
        ui::CreateTextField(control, x, y, w, 20, QString());
}

// Skips a 0 control, so the supplier window gets no salesperson combo.
void Combo(int control, int x, int y, int w)
{
    if (control)
        ui::CreateComboBox(control, x, y, w, 20);
}

// A link label: a flat button with the caption in the link colour.
void Link(int control, int x, int y, int w, const char* text)
{
    // Flat, left-aligned, with no zero check: both designs give every link a control number.
    ui::CreateButton(control, x, y, w, 20, QString::fromUtf8(text), ui::ButtonFlat | ui::ButtonLeft);
    ui::SetButtonColours(control, platform::MakeColour(0, 0, 204), MasterDataColour());
}

// The form at the top of the window: a left column of address fields, a
// right column of contact fields, the VAT row and the three conditions.
void CreateForm(const PartnerDesign& d)
{
    constexpr int left = 10;
    constexpr int field = 100;  // fields of the left column start here
    constexpr int right = 400;  // the right column
    // Decides the key-row extras, the salesperson combo and the layout of the conditions row.
    const bool customer = d.kind == PartnerKind::Customer;

    // Key row.
    ui::CreateLabel(d.numberLabel, left, 8, 120, 15, Utf8(d.numberText));
    // The number field and the "+" button sit in every window; the "+" is 25 wide, right after the
    // 120-wide field.
    ui::CreateTextField(d.numberField, left, 25, 120, 20, QString());
    ui::CreateButton(d.proposeButton, left + 125, 25, 25, 20, QStringLiteral("+"));
    ui::SetControlToolTip(d.proposeButton, Utf8(d.proposeTip));
    // Only customers have the delivery-only check and the bill-to number; their controls are 0 in
    // the supplier design.
    if (customer) {
        ui::CreateCheckBox(d.deliveryOnly, 175, 25, 125, 20, QStringLiteral("Nur Lieferadresse"));
        ui::CreateLabel(d.billToLabel, 310, 8, 120, 15, QStringLiteral("Rechnung an KuNr"));
        ui::CreateTextField(d.billTo, 310, 25, 120, 20, QString());
    }

    // Left column.
    PartnerWindowLabel(d.name1Label, left, 55, 85, "Name1");
    PartnerWindowField(d.name1, field, 55, 280);
    PartnerWindowLabel(d.name2Label, left, 80, 85, "Name2");
    PartnerWindowField(d.name2, field, 80, 280);
    PartnerWindowLabel(d.streetLabel, left, 105, 85, "Straße");
    PartnerWindowField(d.street, field, 105, 280);
    PartnerWindowLabel(d.countryLabel, left, 130, 85, "Land");
    PartnerWindowField(d.country, field, 130, 40);
    PartnerWindowLabel(d.zipLabel, 148, 130, 25, "PLZ");
    PartnerWindowField(d.zip, 175, 130, 55);
    PartnerWindowLabel(d.cityLabel, 238, 130, 25, "Ort");
    PartnerWindowField(d.city, 265, 130, 115);
    PartnerWindowLabel(d.vatIdLabel, left, 155, 85, "UID-Nr.");
    PartnerWindowField(d.vatId, field, 155, 110);
    PartnerWindowLabel(d.vatLabel, 218, 155, 40, "Mwst.");
    Combo(d.vat, 260, 155, 120);

    // Right column.
    PartnerWindowLabel(d.phoneLabel, right, 55, 40, "Tel");
    PartnerWindowField(d.phone, right + 45, 55, 130);
    PartnerWindowLabel(d.faxLabel, right + 185, 55, 30, "Fax");
    PartnerWindowField(d.fax, right + 220, 55, 140);
    Link(d.webLink, right, 80, 40, "Web");
    ui::CreateTextField(d.web, right + 45, 80, 130, 20, QStringLiteral("www."));
    Link(d.mailLink, right + 180, 80, 35, "Mail");
    PartnerWindowField(d.mail, right + 220, 80, 140);
    PartnerWindowLabel(d.contactLabel, right, 105, 95, "Ansprechpartner");
    PartnerWindowField(d.contact, right + 100, 105, 260);
    Link(d.documentsLink, right, 130, 70, "Dokumente");
    PartnerWindowField(d.documents, right + 75, 130, 250);
    ui::CreateButton(d.documentsButton, right + 330, 130, 30, 20, QStringLiteral("..."));
    if (customer) {
        PartnerWindowLabel(d.salespersonLabel, right, 155, 70, "Verkäufer");
        Combo(d.salesperson, right + 75, 155, 285);
    }

    // The conditions, each label above its combo; the supplier's payment
    // terms take the middle place.
    ui::CreateLabel(d.deliveryTermsLabel, left, 183, 180, 15, QStringLiteral("Lieferkonditionen"));
    ui::CreateComboBox(d.deliveryTerms, left, 200, 180, 20);
    // With a price list at x 200 the payment terms go to x 390; without one (supplier) they take x
    // 200, the middle place.
    const int third = customer ? 390 : 200;
    if (customer) {
        ui::CreateLabel(d.priceListLabel, 200, 183, 180, 15, QStringLiteral("Sonder-Preisliste"));
        ui::CreateComboBox(d.priceList, 200, 200, 180, 20);
    }
    ui::CreateLabel(d.paymentTermsLabel, third, 183, 180, 15, QStringLiteral("Zahlungskonditionen"));
    ui::CreateComboBox(d.paymentTerms, third, 200, 180, 20);
}

// The list under the form, the search line and the bottom row of picture
// buttons, placed from the working height so that the list takes what the
// screen leaves.
void CreatePartnerListAndButtons(const PartnerDesign& d)
{
    // Everything below the list is placed from the screen height, so the list grows with the
    // screen.
    const int sh = UiState.ScreenHeight;
    const int listTop = 235;
    // The height is the screen height less 520, but at least 40: a 1000-high screen gives 480
    // (list from 235 to 715), a 540-high one would give 20 and so gets 40.
    ui::CreateReportList(d.list, 10, listTop, 580, std::max(40, sh - 520),
                         ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    const QStringList titles = PartnerListTitles(d.kind);
    // Five widths cover the customer's five titles; the loop stops at the title count, so a
    // supplier uses only the first four, with Ort 150 wide instead of 100.
    const int widths[] = {70, 150, 150, d.kind == PartnerKind::Customer ? 100 : 150, 100};
    for (int c = 0; c < titles.size(); ++c)
        ui::AddListColumn(d.list, titles.at(c), widths[c]);
    ui::MakeListSortable(d.list);
    // The number as a number (K9 before K10), the names in the name order.
    for (int c = 0; c < titles.size(); ++c)
        ui::SetColumnSortKind(d.list, c, c == 0 ? ui::SortNumber : ui::SortTextNoCase);

    // With a screen height of 1000 the search label sits at 752, the field at 770 and the bottom
    // row at 810, below the list's end at 715.
    ui::CreateLabel(d.searchLabel, 10, sh - 248, 200, 15, Utf8(d.searchText));
    ui::CreateTextField(d.searchField, 10, sh - 230, 450, 20, QString());
    CreateDialogPictureButton(d.searchButton, 470, sh - 235, QStringLiteral("Image\\1_Suche.bmp"), d.searchCaption,
                              QStringLiteral("Suche"), kPartnerSearchPicture);

    // The picture OK and the plain idle OK share one rectangle; SetPartnerEditing keeps only one
    // of them visible.
    CreateOkPictureButton(d.ok, 10, sh - 190, d.okCaption);
    // The plain "OK" in the same place stands for the disabled picture button.
    ui::CreateButton(d.idleOk, 10, sh - 190, 120, 30, QStringLiteral("OK"));
    ui::SetControlDisabled(d.idleOk, true);
    CreateCancelPictureButton(d.cancel, 140, sh - 190, d.cancelCaption);
    CreateDialogPictureButton(d.print, 270, sh - 190, Utf8(d.printPicture), d.printCaption, Utf8(d.printText),
                              kPartnerPrintPicture);
}

// On a failed read the failure is reported at `place`, and an empty list is passed instead of the
// read's entries.
void FillCombo(int control, const ChoiceEntries& read, int place)
{
    if (!read.ok)
        ReportQueryFailure(place, read.error);
    FillStoredChoices(control, read.ok ? read.entries : QStringList());
}

// The list, then the payment and delivery terms, then the customer-only price lists and
// salespersons, then the VAT treatments.
void FillLists(const PartnerDesign& d)
{
    const PartnerRows rows = ReadPartnerList(d.kind);
    // On a failed read the list stays as created, without rows.
    if (rows.ok)
        ShowPartnerRows(d, rows.rows);
    else
        ReportQueryFailure(d.listReadPlace, rows.error);
    FillCombo(d.paymentTerms, ReadPaymentTermKeys(), d.paymentReadPlace);
    FillCombo(d.deliveryTerms, ReadDeliveryTermKeys(), d.deliveryReadPlace);
    // A supplier design has 0 here, so its window never reads the price lists or the salespersons.
    if (d.priceList)
        FillCombo(d.priceList, ReadPriceListNames(), kPriceListReadPlace);
    if (d.salesperson)
        FillCombo(d.salesperson, ReadSalespersonNames(), kSalespersonReadPlace);
    // The treatments come from PartnerVatTreatments, not from a table read, so this combo is
    // filled even when the reads above fail.
    for (const QString& treatment : VatTreatments())
        ui::AddComboEntry(d.vat, treatment);
}

void BindPartnerKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(window, ui::KeyF1, CmdNewQuoteKey);
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(window, ui::KeyAlt + ui::KeyA + ('I' - 'A'), kCtrlF3Command);
    ui::AddKeyboardShortcut(window, ui::KeyDelete, CmdDeleteRow);
}

// The labels to colour with the master-data colour, 0 entries dropped; the three link labels are
// left out because Link gave them their own colours.
std::vector<int> ColouredLabels(const PartnerDesign& d)
{
    std::vector<int> labels;
    for (int control : {d.numberLabel, d.name1Label, d.name2Label, d.streetLabel, d.countryLabel, d.zipLabel,
                        d.cityLabel, d.deliveryTermsLabel, d.priceListLabel, d.paymentTermsLabel, d.contactLabel,
                        d.phoneLabel, d.faxLabel, d.searchLabel, d.billToLabel, d.vatIdLabel, d.vatLabel,
                        d.salespersonLabel})
        if (control)
            labels.push_back(control);
    return labels;
}

// The Tab order: key, address, contact, VAT and conditions, then the search line; 0 entries are
// dropped, so suppliers skip salesperson and price list. The propose button, delivery-only check,
// bill-to field and documents button are not in it.
std::vector<int> TabOrderOf(const PartnerDesign& d)
{
    std::vector<int> order;
    for (int control : {d.numberField, d.name1, d.name2, d.street, d.country, d.zip, d.city, d.phone, d.fax, d.web,
                        d.mail, d.contact, d.documents, d.vatId, d.vat, d.salesperson, d.deliveryTerms, d.priceList,
                        d.paymentTerms, d.searchField, d.searchButton})
        if (control)
            order.push_back(control);
    return order;
}
} // namespace

const PartnerDesign& CustomerDesign()
{
    return kCustomer;
}

const PartnerDesign& SupplierDesign()
{
    return kSupplier;
}

const PartnerDesign& DesignOf(PartnerKind kind)
{
    // Any kind other than Customer yields the supplier design.
    return kind == PartnerKind::Customer ? kCustomer : kSupplier;
}

const PartnerDesign* DesignOfWindow(int window)
{
    // Matches the two window numbers; every other window yields nullptr.
    if (window == CustomerMasterWindowNo)
        return &kCustomer;
    if (window == SupplierMasterWindowNo)
        return &kSupplier;
    return nullptr;
}

std::vector<PartnerField> PartnerFields(const PartnerDesign& d)
{
    // Both number entries share the number label, but each gets the number field only for its own
    // kind, so the filter below keeps exactly one of them. The last flag marks the five combo
    // columns: LKond, SonderPL, ZKond, MwstBerechnung and Vertreter.
    const std::vector<PartnerField> all = {
        {"Kundennummer", d.numberLabel, d.kind == PartnerKind::Customer ? d.numberField : 0, false},
        {"LiefNr", d.numberLabel, d.kind == PartnerKind::Supplier ? d.numberField : 0, false},
        {"Name1", d.name1Label, d.name1, false},
        {"Name2", d.name2Label, d.name2, false},
        {"Strasse", d.streetLabel, d.street, false},
        {"Land", d.countryLabel, d.country, false},
        {"PLZ", d.zipLabel, d.zip, false},
        {"Ort", d.cityLabel, d.city, false},
        {"LKond", d.deliveryTermsLabel, d.deliveryTerms, true},
        {"SonderPL", d.priceListLabel, d.priceList, true},
        {"ZKond", d.paymentTermsLabel, d.paymentTerms, true},
        {"Ansprechpartner", d.contactLabel, d.contact, false},
        {"Mail", d.mailLink, d.mail, false},
        {"Tel", d.phoneLabel, d.phone, false},
        {"Fax", d.faxLabel, d.fax, false},
        {"Rechnungsadresse", d.billToLabel, d.billTo, false},
        {"UID", d.vatIdLabel, d.vatId, false},
        {"MwstBerechnung", d.vatLabel, d.vat, true},
        {"Vertreter", d.salespersonLabel, d.salesperson, true},
        {"Web", d.webLink, d.web, false},
        {"Dokumente", d.documentsLink, d.documents, false},
    };
    // Of the 21 entries a customer keeps 20 (no LiefNr); a supplier keeps 17, dropping
    // Kundennummer, SonderPL, Rechnungsadresse and Vertreter.
    std::vector<PartnerField> fields;
    for (const PartnerField& f : all)
        if (f.control)
            fields.push_back(f);
    return fields;
}

QStringList PartnerListTitles(PartnerKind kind)
{
    // Customers get five columns, Straße being last; suppliers get four. This matches the cells
    // ReadPartnerList and SearchPartnersByName give each row.
    if (kind == PartnerKind::Customer)
        return {QStringLiteral("Kunden-Nr."), QStringLiteral("Name1"), QStringLiteral("Name2"),
                QStringLiteral("Ort"), QStringLiteral("Straße")};
    return {QStringLiteral("Lief.-Nr."), QStringLiteral("Name1"), QStringLiteral("Name2"), QStringLiteral("Ort")};
}

const QStringList& VatTreatments()
{
    return PartnerVatTreatments();
}

void ShowPartnerRows(const PartnerDesign& design, const std::vector<QStringList>& rows)
{
    // Emptied first, so a search result replaces the list rather than adding to it.
    ui::ClearListRows(design.list);
    for (const QStringList& row : rows)
        ui::AddListRow(design.list, row);
}

void SetPartnerEditing(const PartnerDesign& design, bool editing)
{
    // The plain "OK" stands in the picture button's place while it is
    // disabled; only one of the two is shown at a time.
    ui::SetControlDisabled(design.ok, !editing);
    ui::SetControlHidden(design.ok, !editing);
    ui::SetControlHidden(design.idleOk, editing);
    // The idle OK is disabled again on each call, so it never acts as a button, whichever state is
    // shown.
    ui::SetControlDisabled(design.idleOk, true);
}

void OpenPartnerMasterWindow(const PartnerDesign& d)
{
    // Cleared before the window is built, so the order set further down starts from nothing.
    ResetTabOrder();
    // The form and then the list are built inside the content window's creation; if creation fails
    // the procedure returns before any fill, key or focus step.
    if (!CreateContentWindow(d.window, Utf8(d.title), MasterDataColour(), [&d] {
            CreateForm(d);
            CreatePartnerListAndButtons(d);
        }))
        return;
    ColourControls(ColouredLabels(d), MasterDataColour());

    // The window's controls exist by now, so the reads can fill the list and the combos.
    FillLists(d);
    BindPartnerKeys(d.window);
    FinishWindow(d.window);
    BindNextFieldKey();
    // Set after FinishWindow and BindNextFieldKey, on the controls built above.
    SetTabOrder(TabOrderOf(d));
    ShowWindowStatus(Utf8(d.title));

    // The window opens idle: focus in the number field, the picture OK hidden behind the plain OK,
    // and bill-to disabled until the user takes a row or starts editing.
    ui::FocusControl(d.numberField);
    SetPartnerEditing(d, false);
    if (d.billTo)
        ui::SetControlDisabled(d.billTo, true);
    // The VAT combo was filled by FillLists above; its state is set to 0.
    ui::SetControlState(d.vat, 0);
}

void OpenCustomerMasterWindow()
{
    OpenPartnerMasterWindow(kCustomer);
}

void OpenSupplierMasterWindow()
{
    OpenPartnerMasterWindow(kSupplier);
}

} // namespace vendrana::masterdata
