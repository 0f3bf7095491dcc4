/*
 * Builds the touch document entry window for any kind that has a toggle. TouchBuilder carries the
 * screen's TouchEntryLayout and the document's base: control numbers are base plus offset, and
 * design values go through the layout's scale. OpenTouchDocumentEntryWindow refuses a base without
 * a toggle, then creates the toggles and head, entry block, pad and function keys, list and key
 * grid, and the hidden position fields. It then disables purchase toggles for users without the
 * right, fills the condition lists, sets fonts, shows the first key page, starts a new document,
 * marks the kind and binds keys. ShowTouchKind and BindTouchEntryTypingKeys are also reachable
 * from outside once the window exists.
 */
#include "app/pos/touch_document_window.h"

#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_window_parts.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "app/base/windows/pos.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

constexpr int kPaymentTermsPlace = PlaceTouchEntryPaymentTerms;
constexpr int kDeliveryTermsPlace = PlaceTouchEntryDeliveryTerms;
constexpr int kKeyPlace = PlaceTouchEntryKeys;
// The same number the till uses for its status bar.
constexpr int kEntryStatusBar = 90;
// A hidden "KUNDENSUCHE" button that only this window has.
constexpr int kPartnerSearchOffset = 94;

// Unlike the till's Builder, the base here is the open document's, so one window serves each kind.
struct TouchBuilder {
    TouchEntryLayout layout;
    int base;
    int C(DocControlOffset offset) const { return base + offset; }
    int P(int design) const { return layout.Px(design); }
};

// The index comes from the toggle table (1..8) and is not checked here.
QString KindLabel(int labelIndex)
{
    return DocLabels.DocLabel[static_cast<size_t>(labelIndex)];
}

// Toggle i sits at x 10 + 110 * i, so the eight run from 10 to 890, where the end key starts.
void CreateTogglesAndHead(const TouchBuilder& b)
{
    for (const TouchKindToggle& t : TouchKindToggles()) {
        const int i = t.toggle - TouchKindToggleFirst;
        ui::CreateButton(t.toggle, b.P(10 + 110 * i), 0, b.P(110), b.P(40), ToggleCaption(KindLabel(t.labelIndex)),
                         ui::ButtonToggle | ui::ButtonMultiLine);
    }
    // Numbered base + DocButtonCancel, the same control Esc is bound to in BindEntryKeys.
    CreateTouchPictureKey(b.layout.scale, {b.C(DocButtonCancel), 111, "Image\\2a_End.bmp", 890, 0, 110, 40, "Ende"});
    ui::CreateLabel(TouchCustomerCaption, b.P(10), b.P(50), b.P(110), b.P(20), QStringLiteral("Kunde"),
                    ui::LabelSunkenBorder);
    ui::CreateLabel(b.C(DocFieldPartnerNo), b.P(120), b.P(50), b.P(110), b.P(20), QString(), ui::LabelSunkenBorder);
    ui::CreateTextEditor(b.C(DocFieldAddress), b.P(10), b.P(70), b.P(220), b.P(80));
    ui::CreateLabel(b.C(DocCaptionNumber), b.P(10), b.P(160), b.P(110), b.P(20), QString(), ui::LabelSunkenBorder);
    ui::CreateTextField(b.C(DocFieldNumber), b.P(120), b.P(160), b.P(110), b.P(20), QString(), ui::FieldReadOnly);
    ui::CreateLabel(b.C(DocCaptionDate), b.P(10), b.P(180), b.P(110), b.P(20), QStringLiteral("Datum"),
                    ui::LabelSunkenBorder);
    ui::CreateDatePicker(b.C(DocFieldDate), b.P(120), b.P(180), b.P(110), b.P(20));
    ui::CreateLabel(b.C(DocCaptionDeliveryTerms), b.P(10), b.P(210), b.P(110), b.P(15),
                    QStringLiteral("Lieferkonditionen"));
    ui::CreateComboBox(b.C(DocFieldDeliveryTerms), b.P(10), b.P(225), b.P(220), 20);
    ui::CreateLabel(b.C(DocCaptionPaymentTerms), b.P(10), b.P(255), b.P(110), b.P(15),
                    QStringLiteral("Zahlungskonditionen"));
    ui::CreateComboBox(b.C(DocFieldPaymentTerms), b.P(10), b.P(270), b.P(220), 20);
    // Built hidden and never handled: the partner is taken with the partner key.
    ui::CreateButton(b.base + kPartnerSearchOffset, b.P(10), b.P(170), b.P(220), b.P(40),
                     QStringLiteral("KUNDENSUCHE"));
    ui::SetControlHidden(b.base + kPartnerSearchOffset, true);
}

// Four caption/value pairs, this time with the net price, at y 125 and 145 inside the frame from y
// 110. The net and gross totals follow below in the totals font.
void CreateEntryBlock(const TouchBuilder& b)
{
    ui::CreateLabel(TouchEntryLine, b.P(275), b.P(60), b.P(240), b.P(45), QString(),
                    ui::LabelSunkenBorder | ui::LabelRightAligned);
    ui::CreateGroupBox(TouchEntryFrame, b.P(275), b.P(110), b.P(240), b.P(60), QString());
    ui::CloseControlList();
    const struct {
        DocControlOffset caption, value;
        int x, w;
        const char* text;
    } values[] = {{DocCaptionQuantity, DocFieldQuantity, 285, 55, "Menge"},
                  {DocCaptionNetPrice, DocFieldNetPrice, 340, 60, "Netto"},
                  {DocCaptionGrossPrice, DocFieldGrossPrice, 395, 55, "Brutto"},
                  {DocCaptionDiscounts, DocFieldDiscount1, 450, 55, "Rabatt"}};
    for (const auto& v : values) {
        ui::CreateLabel(b.C(v.caption), b.P(v.x), b.P(125), b.P(v.w), b.P(20), QString::fromUtf8(v.text),
                        ui::LabelCentred);
        ui::CreateLabel(b.C(v.value), b.P(v.x), b.P(145), b.P(v.w), b.P(20), QString(), ui::LabelCentred);
    }
    const int sunken = ui::LabelSunkenBorder | ui::LabelRightAligned;
    ui::CreateLabel(b.C(DocCaptionNet), b.P(275), b.P(195), b.P(240), b.P(15), QStringLiteral("Gesamtbetrag Netto"));
    ui::CreateLabel(b.C(DocFieldNetTotal), b.P(275), b.P(210), b.P(240), b.P(30), QString(), sunken);
    ui::CreateLabel(b.C(DocCaptionGross), b.P(275), b.P(245), b.P(240), b.P(15), QStringLiteral("Gesamtbetrag Brutto"));
    ui::CreateLabel(b.C(DocFieldGrossTotal), b.P(275), b.P(260), b.P(240), b.P(30), QString(), sunken);
    // Both controls are created but hidden, so the controls stay in this window without taking
    // room.
    ui::CreateCheckBox(TouchPrintAddress, b.P(370), b.P(170), b.P(210), b.P(20), QStringLiteral("Adresse auf Bon drucken"));
    ui::SetControlHidden(TouchPrintAddress, true);
    ui::CreateButton(b.C(DocButtonArticleSearch), b.P(370), b.P(120), b.P(210), b.P(40), QStringLiteral("KUNDENSUCHE"));
    ui::SetControlHidden(b.C(DocButtonArticleSearch), true);
}

// Two columns of four keys at x 780 and 890, each 110 by 60. Only the partner key's picture and
// caption depend on `suppliers`.
void CreatePadAndFunctionKeys(const TouchBuilder& b, bool suppliers)
{
    CreateTouchPad(b.layout.scale, 580, 50, 60);
    CreateTouchKeyColumn(b.layout.scale, 780, 50, 110, 60,
                         {{TouchNetPrice, 109, "Image\\2_Nettopreis.bmp", "Nettopreis"},
                          {TouchQuantity, 104, "Image\\2_Menge.bmp", "Menge"},
                          {TouchDiscount, 106, "Image\\2_Rabatt.bmp", "Rabatt"},
                          {TouchClear, 108, "Image\\2_Clear.bmp", "Clear"}});
    CreateTouchKeyColumn(b.layout.scale, 890, 50, 110, 60,
                         {{TouchGrossPrice, 105, "Image\\2_Bruttopreis.bmp", "Bruttopreis"},
                          {TouchArticle, 107, "Image\\2_Artikel.bmp", "Artikel"},
                          {TouchPartner, 161, suppliers ? "Image\\2_Lieferant.bmp" : "Image\\2_Kunde.bmp",
                           suppliers ? "Lieferant" : "Kunde"},
                          {TouchPrint, 162, "Image\\2_Drucken.bmp", "Drucken"}});
}

// Column widths are passed unscaled, unlike the till's list. index tracks each column's position
// so that Pos and the five number columns are right-aligned, while ArtNr and Bezeichnung are not.
// The key grid takes KeySlot's rectangles as they are, since they are already in screen pixels.
void CreateListAndKeys(const TouchBuilder& b)
{
    const WindowRect r = b.layout.positionList;
    const int list = b.C(DocListPositions);
    ui::CreateReportList(list, r.x, r.y, r.w, r.h, ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect);
    const struct {
        const char* title;
        int width;
        bool right;
    } columns[] = {{"Pos", 50, true},           {"ArtNr", 100, false},        {"Bezeichnung", 250, false},
                   {"Menge", 60, true},         {"Preis", 80, true},          {"Rabatt", 60, true},
                   {"Rabatt2", 60, true},       {"Gesamt netto", 90, true},   {"Gesamt brutto", 90, true}};
    int index = 0;
    for (const auto& column : columns) {
        ui::AddListColumn(list, QString::fromUtf8(column.title), column.width);
        if (column.right)
            ui::RightAlignListColumn(list, index);
        ++index;
    }
    CreateTouchKeyGrid([&b](int slot) { return b.layout.KeySlot(slot); });
}

// The position fields the shared handlers read and write; never shown.
void CreateHiddenFields(const TouchBuilder& b)
{
    // Collected and hidden together after creation, like the till's carriers. They lie from x 1010
    // on, right of the visible layout.
    std::vector<int> hidden;
    auto label = [&](DocControlOffset offset, int x, int y, int w, int h, const char* text, int flags = 0) {
        ui::CreateLabel(b.C(offset), b.P(x), b.P(y), b.P(w), b.P(h), QString::fromUtf8(text), flags);
        hidden.push_back(b.C(offset));
    };
    auto field = [&](DocControlOffset offset, int x, int y, int w) {
        ui::CreateTextField(b.C(offset), b.P(x), b.P(y), b.P(w), b.P(20), QString());
        hidden.push_back(b.C(offset));
    };
    const int sunken = ui::LabelSunkenBorder | ui::LabelRightAligned;
    label(DocCaptionStaff, 1010, 190, 130, 15, "Verkäufer");
    label(DocFieldStaff, 1010, 205, 130, 20, "");
    label(DocCaptionPosNo, 1010, 300, 40, 15, "Pos");
    field(DocFieldPosNo, 1010, 315, 40);
    label(DocCaptionArticleNo, 1060, 300, 110, 15, "Artikelnummer");
    field(DocFieldArticleNo, 1060, 315, 110);
    ui::CreateTextEditor(b.C(DocFieldArticleText), b.P(1010), b.P(340), b.P(280), b.P(80));
    hidden.push_back(b.C(DocFieldArticleText));
    label(DocCaptionUnit, 1070, 420, 30, 15, "ME");
    field(DocFieldUnit, 1070, 435, 30);
    label(DocCaptionStoragePlace, 1110, 420, 50, 15, "Lagerbestand");
    label(DocFieldStoragePlace, 1110, 435, 50, 20, "", sunken);
    label(DocFieldStock, 1170, 435, 50, 20, "", sunken);
    label(DocCaptionVatRate, 1070, 460, 30, 15, "Mwst");
    field(DocFieldVatRate, 1070, 475, 30);
    field(DocFieldDiscount2, 1050, 515, 30);
    label(DocCaptionPositionNet, 1090, 500, 70, 15, "Netto-Pos.");
    label(DocFieldPositionNet, 1090, 515, 70, 20, "", sunken);
    for (int control : hidden)
        ui::SetControlHidden(control, true);
    // The focus holder lies outside the visible layout but is not hidden:
    // a hidden field could not take the focus. It takes no typing, so the
    // window's keys (Delete, Backspace, End) stay the pad's.
    ui::CreateTextField(TouchFocusHolder, b.P(1400), b.P(340), 10, 10, QString(), ui::FieldReadOnly);
}

// Each list is filled from whatever its read returned, even after a reported failure. A failed
// payment read does not stop the delivery list from loading.
void FillConditions(const TouchBuilder& b)
{
    const documents::TextListRead payment = documents::ReadPaymentTermKeys();
    if (!payment.ok)
        ReportQueryFailure(kPaymentTermsPlace, payment.error);
    for (const QString& zk : payment.values)
        ui::AddComboEntry(b.C(DocFieldPaymentTerms), zk);
    const documents::TextListRead delivery = documents::ReadDeliveryTermKeys();
    if (!delivery.ok)
        ReportQueryFailure(kDeliveryTermsPlace, delivery.error);
    for (const QString& lk : delivery.values)
        ui::AddComboEntry(b.C(DocFieldDeliveryTerms), lk);
    // Nothing is chosen until the partner's conditions are put there.
    ui::SetControlState(b.C(DocFieldPaymentTerms), -1);
    ui::SetControlState(b.C(DocFieldDeliveryTerms), -1);
}

void SetFontsAndColours(const TouchBuilder& b)
{
    // The pad and the entry block shrink with their keys and fields, so that
    // digits and totals stay whole on small screens.
    SetTouchFonts(b.layout.scale, 55, {TouchQuantity, TouchArticle, TouchDiscount, TouchClear, TouchGrossPrice});
    const QString arial = QStringLiteral("Arial");
    // The toggles' font is 9 design pixels, so their two-line captions fit in 40.
    ui::LoadTypeface(TouchFontToggles, arial, b.P(9), ui::FontBold);
    for (int t = TouchKindToggleFirst; t <= TouchKindToggleLast; ++t)
        ui::SetControlFont(t, TouchFontToggles);
    ui::LoadTypeface(TouchFontTotals, arial, b.P(15), ui::FontBold);
    for (DocControlOffset o : {DocFieldNetTotal, DocFieldGrossTotal})
        ui::SetControlFont(b.C(o), TouchFontTotals);
    ColourTouchControls(b.base, {DocFieldQuantity, DocFieldDiscount1, DocFieldGrossPrice, DocFieldNetPrice});
}

// The typing keys go through BindTouchEntryTypingKeys, which another caller can also use to unbind
// them later.
void BindEntryKeys(int base)
{
    const int window = TouchDocumentEntryWindowNo;
    // Esc acts as the window's close key, so that closing over another
    // content window goes through the window's own close handler.
    ui::AddKeyboardShortcut(window, ui::KeyEscape, base + DocButtonCancel);
    BindTouchSearchKeys(window);
    BindTouchEntryTypingKeys(true);
}

} // namespace

// Does nothing when the entry window is not open. Typing keys here carry CmdDeleteRow.
void BindTouchEntryTypingKeys(bool bound)
{
    const int window = TouchDocumentEntryWindowNo;
    if (ui::WindowExists(window))
        BindTouchTypingKeys(window, bound, CmdDeleteRow);
}

// Only the base's toggle is set to 1; every other toggle is set to 0. Base 8300 presses 8073 and
// captions the number DocLabel[4] + "-Nr". A base without a toggle turns all toggles off and
// leaves the caption unchanged.
void ShowTouchKind(int base)
{
    const std::optional<TouchKindToggle> chosen = ToggleOfBase(base);
    for (const TouchKindToggle& t : TouchKindToggles())
        ui::SetControlState(t.toggle, chosen && chosen->toggle == t.toggle ? 1 : 0);
    if (chosen)
        ui::SetControlText(base + DocCaptionNumber, KindLabel(chosen->labelIndex) + QStringLiteral("-Nr"));
}

// Returns false before creating anything when the base has no toggle, and also when the window
// cannot be created.
bool OpenTouchDocumentEntryWindow(OpenDocumentRecord& document, TillStateRecord& till)
{
    const int base = document.CurrentDocBase;
    if (!ToggleOfBase(base))
        return false;
    const TouchBuilder b{TouchEntryLayoutFor(UiState.ScreenWidth, UiState.ScreenHeight), base};
    if (!CreateTouchWindow(TouchDocumentEntryWindowNo, b.layout.window, QStringLiteral("Touch-Interface")))
        return false;
    // Worked out before the keys are built, because the partner key's picture and caption depend
    // on it.
    const bool suppliers =
        TouchBaseWorksWithSuppliers(base, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
    CreateTogglesAndHead(b);
    CreateEntryBlock(b);
    CreatePadAndFunctionKeys(b, suppliers);
    CreateListAndKeys(b);
    CreateHiddenFields(b);
    // Purchase documents are for users with the purchasing right, as in the menu.
    for (const TouchKindToggle& t : TouchKindToggles())
        if (ToggleNeedsPurchasingRight(t) && !HasRight(UserRight::RightPurchasing))
            ui::SetControlDisabled(t.toggle, true);
    FillConditions(b);
    SetFontsAndColours(b);
    // Comes after the key grid, whose controls it writes to. StartNewTouchDocument follows, and
    // ShowTouchKind then sets the toggles and the number caption.
    ShowKeyPage(till, 0, kKeyPlace);
    StartNewTouchDocument(document, till, base);
    ShowTouchKind(base);
    BindEntryKeys(base);
    FinishTouchWindow(TouchDocumentEntryWindowNo, kEntryStatusBar, QStringLiteral("Touch-Belegerfassung"));
    return true;
}

} // namespace vendrana::pos
