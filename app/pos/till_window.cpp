/*
 * Builds the touch till window and fills its article keys from the key table. A Builder pairs the
 * screen's TouchScale with the till base 8200. Every design coordinate goes through Px, and every
 * document control is TillBase plus its offset. OpenTouchTillWindow first creates every control,
 * including hidden carriers for values the shared document handlers use. It then sets fonts and
 * colours, shows the first key page, starts a new document and binds the keys, in that order.
 * ShowKeyPage and TurnKeyPage write captions and colours onto the article keys from TouchFirstKey
 * on, and keep the page offset and key count in the till state.
 */
#include "app/pos/till_window.h"

#include "app/base/message_places.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/pos/touch_window_parts.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

// Message place used when the first key page cannot be read while the window opens.
constexpr int kOpeningKeyPlace = PlaceTillOpeningKeys;

// C turns a document offset into the till's control number: offset 5 gives 8205. P scales a design
// value by the screen's TouchScale.
struct Builder {
    TouchScale s;
    int C(DocControlOffset offset) const { return TillBase + offset; }
    int P(int design) const { return s.Px(design); }
};

// Nine picture keys in one column at x 590 from the top, each 105 by 70 design pixels, so the
// column is 630 high. Quantity and price keys sit in a row at y 280 above the pad, and cashier and
// end keys in a row at y 590 under the receipt.
void CreatePictureKeys(const TouchScale& s)
{
    CreateTouchKeyColumn(s, 590, 0, 105, 70,
                         {{TouchReturn, 162, "Image\\2_Retour.bmp", "Retour"},
                          {TouchVoid, 161, "Image\\2_Storno.bmp", "Storno"},
                          {TouchInstantVoid, 107, "Image\\2_Sofortstorno.bmp", "Sofortstorno"},
                          {TouchArticle, 105, "Image\\2_Artikel.bmp", "Artikel"},
                          {TouchDiscount, 106, "Image\\2_Rabatt.bmp", "Rabatt"},
                          {TouchClear, 108, "Image\\2_Clear.bmp", "Clear"},
                          {TouchPayCreditCard, 103, "Image\\2_Kreditkarte.bmp", "Kreditkarte"},
                          {TouchPayMaestro, 102, "Image\\2_Maestro.bmp", "Maestro"},
                          {TouchPayCash, 101, "Image\\2_Bar.bmp", "Bar"}});
    CreateTouchKeyRow(s, 370, 280, 105, 70,
                      {{TouchQuantity, 104, "Image\\2_Menge.bmp", "Menge"},
                       {TouchGrossPrice, 109, "Image\\2_Preis.bmp", "Preis"}});
    // The end key is numbered TillBase + DocButtonCancel, so it is the document's cancel control
    // rather than a touch control.
    CreateTouchKeyRow(s, 700, 590, 145, 40,
                      {{TouchCashier, 110, "Image\\2_Kassierer.bmp", "Kassierer"},
                       {TillBase + DocButtonCancel, 111, "Image\\2_End.bmp", "Ende"}});
}

// Fills the column from x 370 to 580: the customer number and address, the print-address box, the
// partner key, then the entry line and the frame holding the current quantity, price and discount.
void CreateCustomerAndEntryBlocks(const Builder& b)
{
    ui::CreateLabel(TouchCustomerCaption, b.P(370), b.P(0), b.P(100), b.P(20), QStringLiteral("Kunde"), ui::LabelSunkenBorder);
    ui::CreateLabel(b.C(DocFieldPartnerNo), b.P(470), b.P(0), b.P(110), b.P(20), QString(), ui::LabelSunkenBorder);
    ui::CreateTextEditor(b.C(DocFieldAddress), b.P(370), b.P(20), b.P(210), b.P(80));
    ui::CreateCheckBox(TouchPrintAddress, b.P(370), b.P(100), b.P(210), b.P(20), QStringLiteral("Adresse auf Bon drucken"));
    ui::CreateButton(TouchPartner, b.P(370), b.P(120), b.P(210), b.P(40), QStringLiteral("KUNDENSUCHE"));
    ui::CreateLabel(TouchEntryLine, b.P(370), b.P(170), b.P(210), b.P(45), QString(),
                    ui::LabelSunkenBorder | ui::LabelRightAligned);
    ui::CreateGroupBox(TouchEntryFrame, b.P(370), b.P(215), b.P(210), b.P(60), QString());
    ui::CloseControlList();
    // Three caption/value pairs 65 design pixels apart (x 375, 440, 505), each 60 wide, with
    // captions at y 230 and values at y 250, inside the frame from y 215 to 275. Only the first
    // discount is shown; the second is a hidden carrier.
    const struct {
        DocControlOffset caption, value;
        int x;
        const char* text;
    } values[] = {{DocCaptionQuantity, DocFieldQuantity, 375, "Menge"},
                  {DocCaptionGrossPrice, DocFieldGrossPrice, 440, "Preis"},
                  {DocCaptionDiscounts, DocFieldDiscount1, 505, "Rabatt"}};
    for (const auto& v : values) {
        ui::CreateLabel(b.C(v.caption), b.P(v.x), b.P(230), b.P(60), b.P(20), QString::fromUtf8(v.text), ui::LabelCentred);
        ui::CreateLabel(b.C(v.value), b.P(v.x), b.P(250), b.P(60), b.P(20), QString(), ui::LabelCentred);
    }
}

// Receipt block from x 700 to 995. DocLabel[5] is the label index the toggle table gives the cash
// sale, so the number caption reads as that kind's number.
void CreateReceiptBlock(const Builder& b)
{
    ui::CreateLabel(b.C(DocCaptionNumber), b.P(700), b.P(0), b.P(110), b.P(15), DocLabels.DocLabel[5] + QStringLiteral("-Nr"));
    ui::CreateTextField(b.C(DocFieldNumber), b.P(700), b.P(15), b.P(110), b.P(20), QString(), ui::FieldReadOnly);
    ui::CreateLabel(b.C(DocCaptionDate), b.P(820), b.P(0), b.P(175), b.P(15), QStringLiteral("Datum"));
    ui::CreateDatePicker(b.C(DocFieldDate), b.P(820), b.P(15), b.P(175), b.P(20));
    const int list = b.C(DocListPositions);
    ui::CreateReportList(list, b.P(700), b.P(40), b.P(295), b.P(500),
                         ui::ListFullRowSelect | ui::ListGridLines | ui::ListAlwaysShowSelection);
    // Nine columns in the same order as the entry window's list. Width 0 takes no room, so only
    // Bezeichnung, Menge and Betrag show: 135 + 60 + 90 = 285 of the list's 295.
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Pos", 0},   {"ArtNr", 0},   {"Bezeichnung", 135}, {"Menge", 60},  {"Preis", 0},
                   {"Rabatt", 0}, {"Rabatt2", 0}, {"Gesamt netto", 0},   {"Betrag", 90}};
    for (const auto& column : columns)
        ui::AddListColumn(list, QString::fromUtf8(column.title), b.P(column.width));
    // By index: Pos, Menge and Betrag.
    for (int c : {0, 3, 8})
        ui::RightAlignListColumn(list, c);
    ui::CreateLabel(b.C(DocFieldGrossTotal), b.P(700), b.P(545), b.P(295), b.P(40), QString(),
                    ui::LabelSunkenBorder | ui::LabelRightAligned);
}

// The values the shared document handlers read and write; never shown.
void CreateHiddenCarriers(const Builder& b)
{
    // Every control made through the two lambdas, plus the article text and search button, is
    // collected and hidden together after creation. All of them lie at x 1010 and beyond, right of
    // the visible edge at 995.
    std::vector<int> hidden;
    auto label = [&](int control, int y, const char* text, int flags = 0) {
        ui::CreateLabel(control, b.P(1010), b.P(y), b.P(80), b.P(20), QString::fromUtf8(text), flags);
        hidden.push_back(control);
    };
    auto field = [&](int control, int y) {
        ui::CreateTextField(control, b.P(1090), b.P(y), b.P(80), b.P(20), QString());
        hidden.push_back(control);
    };
    // Placed over the partner key's rectangle but hidden with the others, so only the partner key
    // is seen there.
    ui::CreateButton(b.C(DocButtonArticleSearch), b.P(370), b.P(120), b.P(210), b.P(40), QStringLiteral("KUNDENSUCHE"));
    hidden.push_back(b.C(DocButtonArticleSearch));
    const int sunken = ui::LabelSunkenBorder | ui::LabelRightAligned;
    label(b.C(DocFieldNetTotal), 0, "", ui::LabelSunkenBorder);
    label(b.C(DocCaptionStaff), 20, "Verkäufer");
    label(b.C(DocFieldStaff), 40, "");
    label(b.C(DocCaptionDeliveryTerms), 60, "Lieferkonditionen");
    label(b.C(DocFieldDeliveryTerms), 80, "");
    label(b.C(DocCaptionPaymentTerms), 100, "Zahlungsart");
    label(b.C(DocFieldPaymentTerms), 120, "");
    label(b.C(DocCaptionPosNo), 140, "Pos");
    field(b.C(DocFieldPosNo), 140);
    label(b.C(DocCaptionArticleNo), 160, "Artikelnummer");
    field(b.C(DocFieldArticleNo), 160);
    ui::CreateTextEditor(b.C(DocFieldArticleText), b.P(1010), b.P(180), b.P(160), b.P(40));
    hidden.push_back(b.C(DocFieldArticleText));
    label(b.C(DocCaptionUnit), 220, "ME");
    field(b.C(DocFieldUnit), 220);
    label(b.C(DocCaptionStoragePlace), 240, "Lagerbestand");
    label(b.C(DocFieldStoragePlace), 240, "", sunken);
    label(b.C(DocFieldStock), 260, "", sunken);
    label(b.C(DocCaptionNetPrice), 280, "Nettopreis");
    field(b.C(DocFieldNetPrice), 280);
    label(b.C(DocCaptionVatRate), 300, "Mwst");
    field(b.C(DocFieldVatRate), 300);
    field(b.C(DocFieldDiscount2), 320);
    label(b.C(DocCaptionPositionNet), 340, "Netto-Pos.");
    label(b.C(DocFieldPositionNet), 340, "", sunken);
    for (int control : hidden)
        ui::SetControlHidden(control, true);
    // The focus holder lies outside the visible layout but is not hidden:
    // a hidden field could not take the focus. It takes no typing, so the
    // window's keys (Delete, Backspace, End) stay the pad's.
    ui::CreateTextField(TouchFocusHolder, b.P(1200), b.P(0), 10, 10, QString(), ui::FieldReadOnly);
}

// Esc sends CmdCloseWindowKey. The typing keys get CmdTouchClear, where the entry window passes
// CmdDeleteRow.
void BindTillKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    BindTouchSearchKeys(window);
    BindTouchTypingKeys(window, true, CmdTouchClear);
}

} // namespace

// Returns false as soon as the window cannot be created, before any control is built. ShowKeyPage
// sets texts on the key grid's controls, so it must follow CreateTouchKeyGrid, and the document is
// started only once every carrier exists.
bool OpenTouchTillWindow(OpenDocumentRecord& document, TillStateRecord& till)
{
    // The scale depends only on the screen height; the window rectangle uses both width and
    // height.
    const Builder b{TouchScaleFor(UiState.ScreenHeight)};
    if (!CreateTouchWindow(TouchTillWindowNo, TillWindowRect(UiState.ScreenWidth, UiState.ScreenHeight),
                           QStringLiteral("Touch-Kassa")))
        return false;
    CreateTouchPad(b.s, 370, 350, 70);
    CreatePictureKeys(b.s);
    CreateCustomerAndEntryBlocks(b);
    CreateReceiptBlock(b);
    // Each slot's design rectangle is scaled coordinate by coordinate.
    CreateTouchKeyGrid([&b](int slot) {
        const WindowRect r = KeySlotRect(slot);
        return WindowRect{b.P(r.x), b.P(r.y), b.P(r.w), b.P(r.h)};
    });
    CreateHiddenCarriers(b);
    // The cash key is left out of this list because it gets its own bold Arial at 30 design pixels
    // below.
    SetTouchFonts(b.s, 60, {TouchPayMaestro, TouchPayCreditCard, TouchQuantity, TouchArticle, TouchDiscount, TouchClear,
                            TouchGrossPrice});
    ui::LoadTypeface(TouchFontCash, QStringLiteral("Arial"), b.P(30), ui::FontBold);
    ui::SetControlFont(TouchPayCash, TouchFontCash);
    ui::SetControlFont(b.C(DocFieldGrossTotal), TouchFontEntry);
    ColourTouchControls(TillBase, {DocFieldQuantity, DocFieldDiscount1, DocFieldGrossPrice});
    ShowKeyPage(till, 0, kOpeningKeyPlace);
    StartNewTouchDocument(document, till, TillBase);
    BindTillKeys(TouchTillWindowNo);
    FinishTouchWindow(TouchTillWindowNo, TillStatusBar, QStringLiteral("Touch-Kassa"));
    return true;
}

// A failed read is reported and drops the page to offset 0. Each key without a face is given an
// empty caption and system colours, so no caption or colour from the previous page stays on a key.
void ShowKeyPage(TillStateRecord& till, int offset, int place)
{
    const KeyPageRead read = ReadKeyPage(offset);
    if (!read.ok) {
        ReportQueryFailure(place, read.error);
        offset = 0;
    }
    const auto faces = KeyFacesOfPage(read.rows, offset);
    for (int k = 0; k < KeysPerPage; ++k) {
        const int control = TouchFirstKey + k;
        const auto& face = faces[static_cast<size_t>(k)];
        ui::SetControlText(control, face ? face->caption : QString());
        if (face)
            ui::SetButtonColours(control, face->textColour, face->backColour);
        else
            ui::SetButtonColours(control, ui::SystemColour, ui::SystemColour);
    }
    // Holds the offset actually shown, which is 0 after a failure even if another was asked for.
    till.TouchKeyPageOffset = offset;
    till.TouchKeyCount = read.ok ? read.count : 0;
}

// Reads the current page again to get the table's present count, so NextKeyPage and
// PreviousKeyPage step over the layers as they are now. ShowKeyPage then reads the new page a
// second time.
void TurnKeyPage(TillStateRecord& till, bool forward, int place)
{
    const KeyPageRead now = ReadKeyPage(till.TouchKeyPageOffset);
    if (!now.ok) {
        ShowKeyPage(till, 0, place); // reads again: reported once, the page back at the first
        return;
    }
    ShowKeyPage(till,
                forward ? NextKeyPage(till.TouchKeyPageOffset, now.count)
                        : PreviousKeyPage(till.TouchKeyPageOffset, now.count),
                place);
}

} // namespace vendrana::pos
