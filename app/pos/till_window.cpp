#include "app/pos/till_window.h"

#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/shell/commands.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/window_numbers.h"
#include "platform/ui/ui.h"

namespace vendrana::pos {

namespace ui = platform::ui;

namespace {

constexpr int kOpeningKeyPlace = 9627;

struct Builder {
    TouchScale s;
    int C(DocControlOffset offset) const { return TillBase + offset; }
    int P(int design) const { return s.Px(design); }
};

struct PictureKey {
    int control;
    int picture;
    const char* file;
    int x, y, w, h;
    const char* caption; // shown when the picture cannot be loaded
};

constexpr PictureKey kPictureKeys[] = {
    {TouchReturn, 162, "Image\\2_Retour.bmp", 590, 0, 105, 70, "Retour"},
    {TouchVoid, 161, "Image\\2_Storno.bmp", 590, 70, 105, 70, "Storno"},
    {TouchInstantVoid, 107, "Image\\2_Sofortstorno.bmp", 590, 140, 105, 70, "Sofortstorno"},
    {TouchArticle, 105, "Image\\2_Artikel.bmp", 590, 210, 105, 70, "Artikel"},
    {TouchDiscount, 106, "Image\\2_Rabatt.bmp", 590, 280, 105, 70, "Rabatt"},
    {TouchClear, 108, "Image\\2_Clear.bmp", 590, 350, 105, 70, "Clear"},
    {TouchPayCreditCard, 103, "Image\\2_Kreditkarte.bmp", 590, 420, 105, 70, "Kreditkarte"},
    {TouchPayMaestro, 102, "Image\\2_Maestro.bmp", 590, 490, 105, 70, "Maestro"},
    {TouchPayCash, 101, "Image\\2_Bar.bmp", 590, 560, 105, 70, "Bar"},
    {TouchQuantity, 104, "Image\\2_Menge.bmp", 370, 280, 105, 70, "Menge"},
    {TouchGrossPrice, 109, "Image\\2_Preis.bmp", 475, 280, 105, 70, "Preis"},
    {TouchCashier, 110, "Image\\2_Kassierer.bmp", 700, 590, 145, 40, "Kassierer"},
    {TillBase + DocButtonCancel, 111, "Image\\2_End.bmp", 845, 590, 145, 40, "Ende"},
};

void CreatePictureKey(const Builder& b, const PictureKey& key)
{
    const int x = b.P(key.x), y = b.P(key.y), w = b.P(key.w), h = b.P(key.h);
    if (ui::LoadPicture(key.picture, DataPath(QString::fromUtf8(key.file)))) {
        if (b.s.small)
            ui::ScalePicture(key.picture, std::max(1, b.P(ui::PictureWidth(key.picture))),
                             std::max(1, b.P(ui::PictureHeight(key.picture))));
        ui::CreateImageButton(key.control, x, y, w, h, key.picture);
    } else {
        // Without its picture the key still says what it does.
        ui::CreateButton(key.control, x, y, w, h, QString::fromUtf8(key.caption), ui::ButtonMultiLine);
    }
}

void CreatePad(const Builder& b)
{
    for (int d = 1; d <= 9; ++d) {
        const int column = (d - 1) % 3;
        const int row = 2 - (d - 1) / 3; // 7 8 9 on top
        ui::CreateButton(TouchDigit0 + d, b.P(370 + 70 * column), b.P(350 + 70 * row), b.P(70), b.P(70),
                         QString::number(d));
    }
    ui::CreateButton(TouchDigit0, b.P(370), b.P(560), b.P(70), b.P(70), QStringLiteral("0"));
    ui::CreateButton(TouchDigit00, b.P(440), b.P(560), b.P(140), b.P(70), QStringLiteral("00"));
}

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

void CreateReceiptBlock(const Builder& b)
{
    ui::CreateLabel(b.C(DocCaptionNumber), b.P(700), b.P(0), b.P(110), b.P(15), DocLabels.DocLabel[5] + QStringLiteral("-Nr"));
    ui::CreateTextField(b.C(DocFieldNumber), b.P(700), b.P(15), b.P(110), b.P(20), QString(), ui::FieldReadOnly);
    ui::CreateLabel(b.C(DocCaptionDate), b.P(820), b.P(0), b.P(175), b.P(15), QStringLiteral("Datum"));
    ui::CreateDatePicker(b.C(DocFieldDate), b.P(820), b.P(15), b.P(175), b.P(20));
    const int list = b.C(DocListPositions);
    ui::CreateReportList(list, b.P(700), b.P(40), b.P(295), b.P(500),
                         ui::ListFullRowSelect | ui::ListGridLines | ui::ListAlwaysShowSelection);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Pos", 0},   {"ArtNr", 0},   {"Bezeichnung", 135}, {"Menge", 60},  {"Preis", 0},
                   {"Rabatt", 0}, {"Rabatt2", 0}, {"Gesamt netto", 0},   {"Betrag", 90}};
    for (const auto& column : columns)
        ui::AddListColumn(list, QString::fromUtf8(column.title), b.P(column.width));
    for (int c : {0, 3, 8})
        ui::RightAlignListColumn(list, c);
    ui::CreateLabel(b.C(DocFieldGrossTotal), b.P(700), b.P(545), b.P(295), b.P(40), QString(),
                    ui::LabelSunkenBorder | ui::LabelRightAligned);
}

void CreateKeyGrid(const Builder& b)
{
    for (int slot = 0; slot <= 26; ++slot) {
        const WindowRect r = KeySlotRect(slot);
        const int control = slot == 0 ? TouchPreviousPage : slot == 26 ? TouchNextPage : TouchFirstKey + slot - 1;
        const QString caption = slot == 0 ? QStringLiteral("<<<") : slot == 26 ? QStringLiteral(">>>") : QString();
        ui::CreateButton(control, b.P(r.x), b.P(r.y), b.P(r.w), b.P(r.h), caption,
                         slot == 0 || slot == 26 ? 0 : ui::ButtonMultiLine);
    }
}

// The values the shared document handlers read and write; never shown.
void CreateHiddenCarriers(const Builder& b)
{
    std::vector<int> hidden;
    auto label = [&](int control, int y, const char* text, int flags = 0) {
        ui::CreateLabel(control, b.P(1010), b.P(y), b.P(80), b.P(20), QString::fromUtf8(text), flags);
        hidden.push_back(control);
    };
    auto field = [&](int control, int y) {
        ui::CreateTextField(control, b.P(1090), b.P(y), b.P(80), b.P(20), QString());
        hidden.push_back(control);
    };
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
    // a hidden field could not take the focus.
    ui::CreateTextField(TouchFocusHolder, b.P(1200), b.P(0), 10, 10, QString());
}

void BindTillKeys(int window)
{
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(window, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyF11, CmdPartnerSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyDelete, CmdTouchClear);
    ui::AddKeyboardShortcut(window, ui::KeyShift + ui::KeyDelete, CmdShiftDelete);
    ui::AddKeyboardShortcut(window, ui::KeyReturn, CmdTouchEnter);
    for (int d = 0; d <= 9; ++d) {
        ui::AddKeyboardShortcut(window, ui::Key0 + d, CmdTouchDigitFirst + d);
        ui::AddKeyboardShortcut(window, ui::KeyPad0 + d, CmdTouchPadDigitFirst + d);
    }
    ui::AddKeyboardShortcut(window, ui::KeyBack, CmdTouchBackspace);
}

void SetFonts(const Builder& b)
{
    const QString arial = QStringLiteral("Arial");
    ui::LoadTypeface(TouchFontKeys, arial, b.P(10), ui::FontBold);
    for (int k = TouchFirstKey; k <= TouchLastKey; ++k)
        ui::SetControlFont(k, TouchFontKeys);
    ui::LoadTypeface(TouchFontPad, arial, b.P(60), ui::FontBold);
    ui::LoadTypeface(TouchFontSmallKey, arial, b.P(10), ui::FontBold);
    ui::LoadTypeface(TouchFontCash, arial, b.P(30), ui::FontBold);
    ui::LoadTypeface(TouchFontEntry, arial, b.P(25), ui::FontBold);
    for (int c = TouchDigit0; c <= TouchDigit00; ++c)
        ui::SetControlFont(c, TouchFontPad);
    for (int c : {TouchPayMaestro, TouchPayCreditCard, TouchQuantity, TouchArticle, TouchDiscount, TouchClear, TouchGrossPrice})
        ui::SetControlFont(c, TouchFontSmallKey);
    ui::SetControlFont(TouchPayCash, TouchFontCash);
    for (int c : {static_cast<int>(TouchPreviousPage), static_cast<int>(TouchNextPage), static_cast<int>(TouchEntryLine),
                  TillBase + DocFieldGrossTotal})
        ui::SetControlFont(c, TouchFontEntry);
}

void SetColours(const Builder& b)
{
    const int touch = Settings.AreaColours[10];
    for (int c = b.C(DocCaptionNumber); c <= b.C(DocCaptionPositionNet); ++c)
        if (ui::ControlKindOf(c) == ui::ControlKind::Label)
            ui::SetControlColour(c, ui::ColourBack, touch);
    for (DocControlOffset o : {DocFieldQuantity, DocFieldDiscount1, DocFieldGrossPrice})
        ui::SetControlColour(b.C(o), ui::ColourBack, touch);
    for (int c : {static_cast<int>(TouchCustomerCaption), b.C(DocFieldPartnerNo), static_cast<int>(TouchPrintAddress)})
        ui::SetControlColours(c, 0, 0xFFFFFF);
}

} // namespace

bool OpenTouchTillWindow()
{
    const Builder b{TouchScaleFor(UiState.ScreenHeight)};
    const WindowRect rect = TillWindowRect(UiState.ScreenWidth, UiState.ScreenHeight);
    if (!ui::CreateNumberedWindow(TouchTillWindowNo, rect.x, rect.y, rect.w, rect.h, QStringLiteral("Touch-Kassa"),
                                  ui::ContentWindowStyle, MainWindowNo))
        return false;
    ui::AttachWindowToParent(TouchTillWindowNo, MainWindowNo);
    UiState.CurrentChildWindow = TouchTillWindowNo;
    ui::SetWindowBackground(TouchTillWindowNo, Settings.AreaColours[10]);
    CreatePad(b);
    for (const PictureKey& key : kPictureKeys)
        CreatePictureKey(b, key);
    CreateCustomerAndEntryBlocks(b);
    CreateReceiptBlock(b);
    CreateKeyGrid(b);
    CreateHiddenCarriers(b);
    SetFonts(b);
    SetColours(b);
    ShowKeyPage(0, kOpeningKeyPlace);
    OpenDocument.EditExistingDoc = false;
    OpenDocument.CurrentDocBase = TillBase;
    OpenDocument.CurrentDocumentNumber.clear();
    OpenDocument.CurrentPositionNumber = 0;
    TillState.PendingPositionPrefix.clear();
    ui::SetControlText(b.C(DocFieldStaff), Session.UserName);
    BindTillKeys(TouchTillWindowNo);
    if (HasLanguageFile())
        TranslateWindow(TouchTillWindowNo);
    ui::SetStatusText(TillStatusBar, 1, QStringLiteral("Touch-Kassa"));
    ui::SetStatusText(TillStatusBar, 2, QString());
    ui::FocusControl(TouchFocusHolder);
    return true;
}

void ShowKeyPage(int offset, int place)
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
    TillState.TouchKeyPageOffset = offset;
    TillState.TouchKeyCount = read.ok ? read.count : 0;
}

} // namespace vendrana::pos
