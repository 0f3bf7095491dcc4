/*
 * Builds the entry window for every document kind and switches its parts on and off as editing
 * moves on. Each control number is the kind's code plus a shared offset (`Builder::C`,
 * `DocControl`), so one layout serves all kinds. OpenDocumentWindow lays out four areas in order:
 * the head, the position list with its totals box, the entry block for one position, and the
 * bottom buttons. It then fills the choice lists and reads the number counter, and opens with the
 * head alone editable and the OK hidden. LockHeadAndOpenPositions later freezes the head and opens
 * the positions, and SetDocumentOkEnabled swaps the live OK for its idle twin.
 */
#include "app/documents/document_window.h"

#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <vector>

namespace vendrana::documents {

namespace ui = platform::ui;

namespace {

// Picture numbers of the window's buttons.
constexpr int kHomePicture = 280;
constexpr int kMailPicture = 281;
constexpr int kDocsPicture = 282;
constexpr int kPrintPicture = 97;
constexpr int kCalculationPicture = 96;

// Query places of the window's reads: payment terms, delivery terms, users, counter.
struct ReadPlaces {
    // Each kind has exactly one row. `payment` is 0 for the cash sale because its payment kinds
    // are fixed entries (FillChoices) and are never read.
    DocumentKind kind;
    // The caption number of the OK button. FirstButtonCaption hands it to CreateButtons, which
    // numbers print, cancel and calculation as +1, +2 and +3.
    int firstCaption;
    int payment, delivery, users, counter;
};
constexpr ReadPlaces kPlaces[] = {
    {DocumentKind::Quote, 9754, PlaceQuoteWindowPaymentTerms, PlaceQuoteWindowDeliveryTerms, PlaceQuoteWindowUsers, PlaceQuoteWindowCounter},
    {DocumentKind::Order, 9758, PlaceOrderWindowPaymentTerms, PlaceOrderWindowDeliveryTerms, PlaceOrderWindowUsers, PlaceOrderWindowCounter},
    {DocumentKind::DeliveryNote, 9762, PlaceDeliveryNoteWindowPaymentTerms, PlaceDeliveryNoteWindowDeliveryTerms, PlaceDeliveryNoteWindowUsers, PlaceDeliveryNoteWindowCounter},
    {DocumentKind::Invoice, 9766, PlaceInvoiceWindowPaymentTerms, PlaceInvoiceWindowDeliveryTerms, PlaceInvoiceWindowUsers, PlaceInvoiceWindowCounter},
    {DocumentKind::CashSale, 9770, 0, PlaceCashSaleWindowDeliveryTerms, PlaceCashSaleWindowUsers, PlaceCashSaleWindowCounter},
    {DocumentKind::Inquiry, 9777, PlaceInquiryWindowPaymentTerms, PlaceInquiryWindowDeliveryTerms, PlaceInquiryWindowUsers, PlaceInquiryWindowCounter},
    {DocumentKind::PurchaseOrder, 9774, PlacePurchaseOrderWindowPaymentTerms, PlacePurchaseOrderWindowDeliveryTerms, PlacePurchaseOrderWindowUsers, PlacePurchaseOrderWindowCounter},
    {DocumentKind::IncomingInvoice, 9780, PlaceIncomingInvoiceWindowPaymentTerms, PlaceIncomingInvoiceWindowDeliveryTerms, PlaceIncomingInvoiceWindowUsers, PlaceIncomingInvoiceWindowCounter},
};

const ReadPlaces& PlacesOf(DocumentKind kind)
{
    for (const ReadPlaces& p : kPlaces)
        if (p.kind == kind)
            return p;
    // Falls back to the invoice's row (index 3) for a kind missing from the table.
    return kPlaces[3];
}

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Every control is placed through this, so the same offsets give distinct numbers for each kind's
// window. Labels are 15 px high and fields 20 px, and fields start empty.
struct Builder {
    DocumentKind kind;
    int base;
    int C(DocControlOffset offset) const { return base + offset; }
    void Label(DocControlOffset offset, int x, int y, int w, const QString& text, int flags = 0) const
    {
        ui::CreateLabel(C(offset), x, y, w, 15, text, flags);
    }
    void Field(DocControlOffset offset, int x, int y, int w) const
    {
        ui::CreateTextField(C(offset), x, y, w, 20, QString());
    }
};

// Without its picture the button shows a caption short enough for its 40 px.
void PartnerButton(int control, int x, int y, const char* file, int picture, const char* tip,
                   const char* shortCaption = nullptr)
{
    // With no loadable picture the button falls back to text. It uses the short caption when one
    // is given, else the tooltip text, and it gets the tooltip either way.
    if (ui::LoadPicture(picture, DataPath(Utf8(file))))
        ui::CreateImageButton(control, x, y, 40, 30, picture);
    else
        ui::CreateButton(control, x, y, 40, 30, Utf8(shortCaption ? shortCaption : tip));
    ui::SetControlToolTip(control, Utf8(tip));
}

void CreateHead(const Builder& b)
{
    const bool incoming = b.kind == DocumentKind::IncomingInvoice;
    const DocumentKindInfo& info = KindInfo(b.kind);
    const bool purchase = !info.salesKind;
    const PartnerKind partner = HasSupplierPartner(b.kind) ? PartnerKind::Supplier : PartnerKind::Customer;
    b.Label(DocCaptionPartnerNo, 10, 8, 130, PartnerCaption(partner));
    b.Field(DocFieldPartnerNo, 10, 25, 130);
    ui::CreateButton(b.C(DocButtonPartnerSearch), 145, 25, 90, 20, QStringLiteral("Suche (F11)"));
    // An incoming invoice's address is 10 px shorter, which leaves room for the supplier's invoice
    // and delivery numbers at y 122 to 125, above the list at 145.
    ui::CreateTextEditor(b.C(DocFieldAddress), 10, 50, 300, incoming ? 70 : 80);
    if (incoming) {
        b.Label(DocCaptionSupplierInvoiceNo, 10, 125, 75, QStringLiteral("Rechnung-Nr."));
        b.Field(DocFieldSupplierInvoiceNo, 85, 122, 75);
        b.Label(DocCaptionSupplierDeliveryNo, 165, 125, 85, QStringLiteral("Lieferschein-Nr"));
        b.Field(DocFieldSupplierDeliveryNo, 250, 122, 60);
    }
    // The caption is the kind's own label plus "-Nr", taken from `DocLabels` by the kind's label
    // index.
    b.Label(DocCaptionNumber, 320, 8, 120, DocLabels.DocLabel[static_cast<size_t>(info.labelIndex)] + QStringLiteral("-Nr"));
    b.Field(DocFieldNumber, 320, 25, 120);
    b.Label(DocCaptionDate, 450, 8, 100, QStringLiteral("Datum"));
    ui::CreateDatePicker(b.C(DocFieldDate), 450, 25, 100, 20);
    // Purchase kinds (not `salesKind`) name the staff member who orders, and sales kinds name the
    // seller.
    b.Label(DocCaptionStaff, 560, 8, 170, purchase ? QStringLiteral("Besteller") : QStringLiteral("Verkäufer"));
    ui::CreateComboBox(b.C(DocFieldStaff), 560, 25, 170, 20);
    b.Label(DocCaptionProject, 560, 50, 170, QStringLiteral("Projekt"));
    b.Field(DocFieldProject, 560, 67, 170);
    b.Label(DocCaptionDeliveryTerms, 320, 50, 180, QStringLiteral("Lieferkonditionen"));
    ui::CreateComboBox(b.C(DocFieldDeliveryTerms), 320, 67, 230, 20);
    b.Label(DocCaptionPaymentTerms, 320, 92, 180,
            b.kind == DocumentKind::CashSale ? QStringLiteral("Zahlungsart") : QStringLiteral("Zahlungskonditionen"));
    ui::CreateComboBox(b.C(DocFieldPaymentTerms), 320, 109, 230, 20);
    PartnerButton(b.C(DocButtonHome), 560, 100, "Image\\4_Home.bmp", kHomePicture, "Web");
    PartnerButton(b.C(DocButtonMail), 605, 100, "Image\\4_Mail.bmp", kMailPicture, "Mail");
    PartnerButton(b.C(DocButtonDocuments), 650, 100, "Image\\4_Docs.bmp", kDocsPicture, "Dokumente", "Dok.");
}

// Returns the top of the entry block.
int CreateListAndTotals(const Builder& b, int innerWidth)
{
    // The list takes the screen height left over, but never less than 40 px. At 768 px it is 768 -
    // 540 = 228 px high, and at 600 px it is 60 px.
    const int listHeight = std::max(40, UiState.ScreenHeight - 540);
    const int list = b.C(DocListPositions);
    ui::CreateReportList(list, 10, 145, std::min(730, innerWidth - 20), listHeight,
                         ui::ListGridLines | ui::ListFullRowSelect | ui::ListHeaderDragDrop);
    const char* titles[] = {"PosNr", "Artikel-Nr.", "Artikelbezeichnung", "Menge", "Einzelpreis", "Rab1", "Rab2",
                            "Gesamtpreis"};
    const int widths[] = {50, 100, 250, 50, 80, 40, 40, 90};
    for (int c = 0; c < 8; ++c)
        ui::AddListColumn(list, Utf8(titles[c]), widths[c]);
    // Columns 3 to 7 (quantity up to total price) are figures and are right-aligned.
    for (int c = 3; c < 8; ++c)
        ui::RightAlignListColumn(list, c);
    const int y = 145 + listHeight + 5;
    ui::CreateButton(b.C(DocButtonDeliveryAddress), 10, y, 100, 25, QStringLiteral("Lieferadresse"));
    ui::CreateButton(b.C(DocButtonTexts), 115, y, 100, 25, QStringLiteral("Texte"));
    // The totals hold every figure an amount may have ("-999999999999.99")
    // in full: a cut digit would show a total a power of ten too low.
    const int boxWidth = 300;
    // The box's right edge lines up with the list's right edge. At an inner width of 770 the list
    // is 730 wide, so boxX = 730 + 10 - 300 = 440.
    const int boxX = std::min(730, innerWidth - 20) + 10 - boxWidth;
    ui::CreateContainer(b.C(DocBoxTotals), boxX, y, boxWidth, 35, ui::ContainerFlatBorder);
    if (ui::OpenControlList(b.C(DocBoxTotals))) {
        b.Label(DocCaptionTotal, 4, 10, 80, QStringLiteral("Gesamtbetrag"));
        b.Label(DocCaptionNet, 85, 2, 45, QStringLiteral("Netto"), ui::LabelRightAligned);
        b.Label(DocCaptionGross, 85, 17, 45, QStringLiteral("Brutto"), ui::LabelRightAligned);
        b.Label(DocFieldNetTotal, 135, 2, boxWidth - 142, QString(), ui::LabelRightAligned);
        b.Label(DocFieldGrossTotal, 135, 17, boxWidth - 142, QString(), ui::LabelRightAligned);
        ui::CloseControlList();
    }
    // The entry block starts 5 px below the 35 px box. At 600 px the list ends at 205, so y = 210
    // and 250 is returned.
    return y + 40;
}

void CreateEntryBlock(const Builder& b, int y0)
{
    // The block has three rows 45 px apart (y0, y1, y2). Each field sits 17 px below its caption.
    const int f0 = y0 + 17;
    b.Label(DocCaptionPosNo, 10, y0, 40, QStringLiteral("Pos"));
    b.Field(DocFieldPosNo, 10, f0, 40);
    b.Label(DocCaptionArticleNo, 55, y0, 130, QStringLiteral("Artikelnummer"));
    b.Field(DocFieldArticleNo, 55, f0, 130);
    ui::CreateButton(b.C(DocButtonArticleSearch), 190, f0, 85, 20, QStringLiteral("Suche (F12)"));
    const int y1 = y0 + 45;
    ui::CreateTextEditor(b.C(DocFieldArticleText), 10, y1, 280, 80);
    b.Label(DocCaptionQuantity, 300, y0, 60, QStringLiteral("Menge"));
    b.Field(DocFieldQuantity, 300, f0, 60);
    b.Label(DocCaptionUnit, 365, y0, 45, QStringLiteral("ME"));
    b.Field(DocFieldUnit, 365, f0, 45);
    b.Label(DocCaptionStoragePlace, 415, y0, 110, QStringLiteral("Lagerplatz"));
    ui::CreateComboBox(b.C(DocFieldStoragePlace), 415, f0, 110, 20, ui::ComboEditable | ui::ComboScrollsText);
    b.Label(DocCaptionStock, 530, y0, 70, QStringLiteral("Lager"));
    ui::CreateLabel(b.C(DocFieldStock), 530, f0, 70, 20, QString(), ui::LabelRightAligned | ui::LabelSunkenBorder);
    b.Label(DocCaptionNetPrice, 300, y1, 80, QStringLiteral("Nettopreis"));
    b.Field(DocFieldNetPrice, 300, y1 + 17, 80);
    b.Label(DocCaptionVatRate, 385, y1, 45, QStringLiteral("Mwst"));
    b.Field(DocFieldVatRate, 385, y1 + 17, 45);
    b.Label(DocCaptionGrossPrice, 435, y1, 80, QStringLiteral("Bruttopreis"));
    b.Field(DocFieldGrossPrice, 435, y1 + 17, 80);
    const int y2 = y1 + 45;
    b.Label(DocCaptionDiscounts, 300, y2, 95, QStringLiteral("Rabatte in %"));
    b.Field(DocFieldDiscount1, 300, y2 + 17, 45);
    b.Field(DocFieldDiscount2, 350, y2 + 17, 45);
    b.Label(DocCaptionPositionNet, 435, y2, 80, QStringLiteral("Netto-Pos."));
    ui::CreateLabel(b.C(DocFieldPositionNet), 435, y2 + 17, 80, 20, QString(),
                    ui::LabelRightAligned | ui::LabelSunkenBorder);
    // The picture keeps to the window's width at 800 x 600 (window width = screen - 30).
    const int pictureWidth = std::clamp(UiState.ScreenWidth - 30 - 610 - 10, 100, 250);
    // The height stops 5 px above the bottom buttons, which sit at innerHeight - 75 = screen -
    // 195. At 600 px, with y1 = 295, the height is min(120, 600 - 200 - 295) = 105.
    ui::CreateImageBox(b.C(DocFieldPicture), 610, y1, pictureWidth, std::min(120, UiState.ScreenHeight - 120 - 80 - y1),
                       -1);
}

void CreateButtons(const Builder& b, int innerHeight)
{
    const int y = innerHeight - 75;
    const int caption = FirstButtonCaption(b.kind);
    // The live OK and the idle OK share one place. SetDocumentOkEnabled shows exactly one of them.
    CreateOkPictureButton(b.C(DocButtonOk), 10, y, caption);
    ui::CreateButton(b.C(DocButtonOkIdle), 10, y, 120, 30, QStringLiteral("OK"));
    CreateDialogPictureButton(b.C(DocButtonPrint), 140, y, QStringLiteral("Image\\3_Print.bmp"), caption + 1,
                              QStringLiteral("Drucken"), kPrintPicture);
    CreateCancelPictureButton(b.C(DocButtonCancel), 270, y, caption + 2);
    // The calculation button exists only where the kind has that control and the logged-in user
    // holds the purchase-prices right.
    if (KindHasControl(b.kind, DocButtonCalculation) && HasRight(UserRight::RightPurchasePrices))
        CreateDialogPictureButton(b.C(DocButtonCalculation), 400, y, QStringLiteral("Image\\3_Kalkulation.bmp"),
                                  caption + 3, QStringLiteral("Kalkulation"), kCalculationPicture);
}

void BindKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    // End quits as in every window; in a field being typed in it moves the
    // caret (the key is the field's there).
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    // F11 and F12 match the captions of the partner and article search buttons. F10 opens the
    // calculation.
    ui::AddKeyboardShortcut(window, ui::KeyF10, CmdCalculationKey);
    ui::AddKeyboardShortcut(window, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyF11, CmdPartnerSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyDelete, CmdDeleteRow);
    // Shift+Delete is bound as the sum of the two key codes, separately from a plain Delete.
    ui::AddKeyboardShortcut(window, ui::KeyShift + ui::KeyDelete, CmdShiftDelete);
}

void FillCombo(int control, const TextListRead& read, int place)
{
    // A failed read is reported under the window's query place and leaves the combo empty. The
    // window still opens.
    if (!read.ok) {
        ReportQueryFailure(place, read.error);
        return;
    }
    for (const QString& value : read.values)
        ui::AddComboEntry(control, value);
}

} // namespace

void SelectLoggedInUser(int combo)
{
    // The first entry that matches the session's user name, ignoring case, is selected. If none
    // matches, the selection is cleared (-1) and the user must pick one.
    for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
        if (ui::ComboEntryText(combo, i).compare(Session.UserName, Qt::CaseInsensitive) == 0) {
            ui::SetControlState(combo, i);
            return;
        }
    ui::SetControlState(combo, -1);
}

namespace {

void FillChoices(const Builder& b)
{
    const ReadPlaces& places = PlacesOf(b.kind);
    if (b.kind == DocumentKind::CashSale) {
        // A cash sale offers three fixed payment kinds instead of the stored payment terms.
        for (const char* entry : {"BAR", "MAESTRO", "KREDITKARTE"})
            ui::AddComboEntry(b.C(DocFieldPaymentTerms), Utf8(entry));
    } else {
        FillCombo(b.C(DocFieldPaymentTerms), ReadPaymentTermKeys(), places.payment);
    }
    FillCombo(b.C(DocFieldDeliveryTerms), ReadDeliveryTermKeys(), places.delivery);
    // No delivery condition and no payment terms until the partner's or the
    // user's choice: the first entry would add its delivery charge, or its
    // cash discount, to every document. A cash sale is paid in cash unless
    // the user chooses another kind.
    ui::SetControlState(b.C(DocFieldDeliveryTerms), -1);
    if (b.kind != DocumentKind::CashSale)
        ui::SetControlState(b.C(DocFieldPaymentTerms), -1);
    // The staff list is read per kind and then preselects the logged-in user.
    FillCombo(b.C(DocFieldStaff), ReadStaffNames(b.kind), places.users);
    SelectLoggedInUser(b.C(DocFieldStaff));
    const TextRead counter = ReadNumberCounter(b.kind);
    // The counter read here is what OpenDocumentWindow then checks for manual numbering, so this
    // must run before the number field is enabled or disabled. On a failed read the previous
    // counter value stays.
    if (counter.ok)
        OpenDocument.DocNumberCounter = counter.value;
    else
        ReportQueryFailure(places.counter, counter.error);
}

std::vector<int> ColouredLabels(DocumentKind kind)
{
    // The first twenty offsets are coloured for every kind. The ones after them are added only
    // where the kind has that control, so no missing control is coloured.
    std::vector<int> labels;
    for (int offset = 0; offset <= 19; ++offset)
        labels.push_back(DocControl(kind, static_cast<DocControlOffset>(offset)));
    for (DocControlOffset offset : {DocCaptionSupplierInvoiceNo, DocCaptionSupplierDeliveryNo, DocBoxTotals,
                                    DocCaptionNet, DocCaptionGross, DocCaptionTotal})
        if (KindHasControl(kind, offset))
            labels.push_back(DocControl(kind, offset));
    return labels;
}

} // namespace

int FirstButtonCaption(DocumentKind kind)
{
    return PlacesOf(kind).firstCaption;
}

bool HasSupplierPartner(DocumentKind kind)
{
    // Whether the partner is a supplier depends on the print option for inquiries to customers as
    // well as on the kind, so an inquiry's partner caption follows that setting.
    return PartnerKindOf(kind, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers)) == PartnerKind::Supplier;
}

void OpenDocumentWindow(DocumentKind kind)
{
    const DocumentKindInfo& info = KindInfo(kind);
    const Builder b{kind, info.code};
    const int window = info.deskWindow;
    // The tab order is reset before any control is created, and the new order is set once the
    // layout is complete.
    ResetTabOrder();
    const int innerWidth = UiState.ScreenWidth - 30;
    const int innerHeight = UiState.ScreenHeight - 120;
    // The window covers the screen less 30 px of width and 120 px of height. That inner size also
    // positions the list, the totals box, the picture and the bottom buttons.
    const bool opened = ui::CreateNumberedWindow(window, 10, 10, innerWidth, innerHeight, info.WindowTitle(),
                                                 ui::ContentWindowStyle, MainWindowNo);
    const int colour = Settings.AreaColours[static_cast<size_t>(info.colourEntry)];
    if (opened) {
        ui::AttachWindowToParent(window, MainWindowNo);
        UiState.CurrentChildWindow = window;
        ui::SetWindowBackground(window, colour);
        CreateHead(b);
        const int entryTop = CreateListAndTotals(b, innerWidth);
        CreateEntryBlock(b, entryTop);
        CreateButtons(b, innerHeight);
        HideButtonCaptions(window);
        ColourControls(ColouredLabels(kind), colour);
        BindKeys(window);
        FinishWindow(window);
        BindNextFieldKey();
    }
    // The tab order, the status text and the choice lists are set whether or not the window
    // opened. Only the enabling and focus steps below need `opened`.
    SetTabOrder({b.C(DocFieldPartnerNo), b.C(DocFieldAddress), b.C(DocFieldDate), b.C(DocFieldStaff),
                 b.C(DocFieldProject), b.C(DocFieldDeliveryTerms), b.C(DocFieldPaymentTerms),
                 b.C(DocFieldArticleNo), b.C(DocFieldArticleText), b.C(DocFieldQuantity),
                 b.C(DocFieldUnit), b.C(DocFieldNetPrice), b.C(DocFieldVatRate),
                 b.C(DocFieldGrossPrice), b.C(DocFieldDiscount1), b.C(DocFieldDiscount2),
                 b.C(DocFieldStoragePlace)});
    ShowWindowStatus(info.StatusText());
    FillChoices(b);
    if (!opened)
        return;
    // The number field can be typed in only when the counter read above calls for manual
    // numbering.
    ui::SetControlDisabled(b.C(DocFieldNumber), !IsManualNumbering(OpenDocument.DocNumberCounter));
    // The window starts with the head alone editable. The positions, their list and buttons, and
    // the OK stay off until LockHeadAndOpenPositions runs.
    SetPositionEntryEnabled(kind, false);
    for (DocControlOffset offset : {DocListPositions, DocButtonArticleSearch, DocButtonDeliveryAddress, DocButtonTexts})
        ui::SetControlDisabled(b.C(offset), true);
    SetDocumentOkEnabled(kind, false);
    ui::FocusControl(b.C(DocFieldPartnerNo));
}

void SetPositionEntryEnabled(DocumentKind kind, bool enabled)
{
    // This covers every offset from the article number up to the gross price, inclusive, plus the
    // position number, so it relies on how those offsets are ordered.
    for (int offset = DocFieldArticleNo; offset <= DocFieldGrossPrice; ++offset)
        ui::SetControlDisabled(DocControl(kind, static_cast<DocControlOffset>(offset)), !enabled);
    ui::SetControlDisabled(DocControl(kind, DocFieldPosNo), !enabled);
}

void SetDocumentOkEnabled(DocumentKind kind, bool enabled)
{
    const int ok = DocControl(kind, DocButtonOk);
    const int idle = DocControl(kind, DocButtonOkIdle);
    ui::SetControlDisabled(ok, !enabled);
    ui::SetControlHidden(ok, !enabled);
    // The idle OK is never clickable. It only fills the OK's place while the live button is
    // hidden.
    ui::SetControlDisabled(idle, true);
    ui::SetControlHidden(idle, enabled);
}

void LockHeadAndOpenPositions(DocumentKind kind)
{
    // This disables every head offset from the partner number through the staff choice, plus the
    // address, project and supplier numbers where the kind has them.
    for (int offset = DocFieldPartnerNo; offset <= DocFieldStaff; ++offset)
        ui::SetControlDisabled(DocControl(kind, static_cast<DocControlOffset>(offset)), true);
    for (DocControlOffset offset : {DocFieldAddress, DocFieldProject, DocFieldSupplierInvoiceNo, DocFieldSupplierDeliveryNo})
        if (KindHasControl(kind, offset))
            ui::SetControlDisabled(DocControl(kind, offset), true);
    // Only the list, the article number, the article search and the two buttons below the list are
    // enabled here. The other position fields stay as SetPositionEntryEnabled left them.
    for (DocControlOffset offset : {DocListPositions, DocFieldArticleNo, DocButtonArticleSearch,
                                    DocButtonDeliveryAddress, DocButtonTexts})
        ui::SetControlDisabled(DocControl(kind, offset), false);
    ui::FocusControl(DocControl(kind, DocFieldArticleNo));
}

// Each kind has one opener without arguments, and each one only calls OpenDocumentWindow with its
// kind.
void OpenQuoteDocumentWindow() { OpenDocumentWindow(DocumentKind::Quote); }
void OpenOrderDocumentWindow() { OpenDocumentWindow(DocumentKind::Order); }
void OpenDeliveryNoteDocumentWindow() { OpenDocumentWindow(DocumentKind::DeliveryNote); }
void OpenInvoiceDocumentWindow() { OpenDocumentWindow(DocumentKind::Invoice); }
void OpenCashSaleDocumentWindow() { OpenDocumentWindow(DocumentKind::CashSale); }
void OpenInquiryDocumentWindow() { OpenDocumentWindow(DocumentKind::Inquiry); }
void OpenPurchaseOrderDocumentWindow() { OpenDocumentWindow(DocumentKind::PurchaseOrder); }
void OpenIncomingInvoiceDocumentWindow() { OpenDocumentWindow(DocumentKind::IncomingInvoice); }

} // namespace vendrana::documents
