/*
 * Builds the article master data window and keeps its form in step with CurrentArticle and
 * ArticleWindowState. OpenArticleMasterWindow resets the tab order and the window state, creates
 * the window through three layout helpers, loads the article list and the choice lists, binds keys
 * and tab order, and leaves the window idle with the number field focused. The other functions
 * serve later events: ShowArticleInForm fills the form from CurrentArticle, ResetArticleForm
 * empties it and drops the edit state, and the three Apply functions keep the check boxes and the
 * controls they govern consistent.
 */
#include "app/masterdata/article_window.h"
#include "app/shell/guarded_data.h"

#include "app/base/message_places.h"
#include "app/masterdata/article_rules.h"
#include "app/masterdata/article_store.h"
#include "app/masterdata/held_choices.h"
#include "app/shell/content_window.h"
#include "app/shell/article_picture.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/windows/masterdata.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/shell.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// Numbered pictures of the buttons.
constexpr int kSetArticlePicture = 55;
constexpr int kPrintListPicture = 94;
// The number ties a loaded bitmap to the button created from it: LoadPicture stores the search
// bitmap under this number and CreateImageButton refers to it.
constexpr int kSearchPicture = 95;

// Left-to-right order of the three attribute boxes; ShowArticleInForm puts stored name i into
// combo i, so this order decides which name lands in which box.
constexpr int kAttributeCombos[] = {ArticleAttribute1Combo, ArticleAttribute2Combo, ArticleAttribute3Combo};

// Labels are 15 high and text fields 20; the layout puts each field 17 below its label (label at y
// 5, field at y 22), which relies on these fixed heights.
void Label(int control, int x, int y, int w, const QString& text)
{
    ui::CreateLabel(control, x, y, w, 15, text);
}

void Field(int control, int x, int y, int w, const QString& text = QString())
{
    ui::CreateTextField(control, x, y, w, 20, text);
}

// Left column: number and EAN, description with the no-stock box, product
// group / supplier / place, prices / unit / minimum stock.
void CreateLeftColumn()
{
    Label(ArticleNumberLabel, 20, 5, 145, QStringLiteral("Artikelnummer"));
    Field(ArticleNumberField, 20, 22, 145);
    Label(ArticleEanLabel, 175, 5, 145, QStringLiteral("EAN-Nummer"));
    Field(ArticleEanField, 175, 22, 145);
    Label(ArticleDescriptionLabel, 20, 50, 140, QStringLiteral("Artikelbezeichnung"));
    ui::CreateTextEditor(ArticleDescriptionEditor, 20, 67, 300, 100);
    ui::CreateCheckBox(ArticleNoStockCheck, 165, 47, 155, 19, QStringLiteral("Art. ohne Bestandsführung"));

    Label(ArticleGroupLabel, 20, 173, 150, QStringLiteral("Warengruppe"));
    ui::CreateComboBox(ArticleGroupCombo, 20, 190, 150, 20);
    Label(ArticleSupplierLabel, 175, 173, 65, QStringLiteral("Lieferant"));
    Field(ArticleSupplierField, 175, 190, 65);
    Label(ArticlePlaceLabel, 245, 173, 75, QStringLiteral("Lagerplatz"));
    Field(ArticlePlaceField, 245, 190, 75);
    ui::SetControlToolTip(ArticlePlaceField, QStringLiteral("Bevorzugten Lagerplatz festlegen"));

    Label(ArticlePurchasePriceLabel, 20, 215, 70, QStringLiteral("Einkaufspreis"));
    Field(ArticlePurchasePriceField, 20, 232, 70);
    ui::SetControlToolTip(ArticlePurchasePriceField, QStringLiteral("Einkaufspreis ohne Mehrwertsteuer"));
    Label(ArticleSalesPriceLabel, 95, 215, 70, QStringLiteral("Verkaufspreis"));
    Field(ArticleSalesPriceField, 95, 232, 70);
    ui::SetControlToolTip(ArticleSalesPriceField, QStringLiteral("Verkaufspreis ohne Mehrwertsteuer"));
    Label(ArticleUnitLabel, 170, 215, 45, QStringLiteral("ME"));
    Field(ArticleUnitField, 170, 232, 45, QStringLiteral("Stk"));
    Label(ArticleMinimumStockLabel, 220, 215, 100, QStringLiteral("Mindestbestand"));
    Field(ArticleMinimumStockField, 220, 232, 100);
}

// Right column: picture with its file field, the two boxes, the attribute combos.
void CreateRightColumn()
{
    Label(ArticlePictureLabel, 350, 5, 250, QStringLiteral("Abbildung"));
    ui::CreateImageBox(ArticlePictureBox, 350, 22, 250, 140, -1, ui::ImageSunkenBorder);
    Field(ArticlePictureField, 350, 167, 218);
    ui::CreateButton(ArticleChoosePictureButton, 573, 167, 27, 20, QStringLiteral("..."));
    ui::CreateCheckBox(ArticleSerialNumbersCheck, 350, 192, 120, 19, QStringLiteral("Seriennummern"));
    ui::CreateCheckBox(ArticleAttributesCheck, 475, 192, 125, 19, QStringLiteral("Artikelattribute"));
    // Three combos 80 wide with a 5 gap: x = 350, 435, 520, so the last ends at 600, the right
    // edge of the picture box (350 + 250).
    int x = 350;
    for (int combo : kAttributeCombos) {
        ui::CreateComboBox(combo, x, 215, 80, 20, ui::ComboEditable | ui::ComboScrollsText);
        x += 85;
    }
}

// The list and, anchored to the bottom, the search row and the buttons.
void CreateListAndButtons()
{
    // The list fills the space down to the search row, with a floor of 40. For example, a screen
    // height of 800 gives a height of 290, so the list runs from 260 to 550 and the search label
    // sits at 553.
    const int sh = UiState.ScreenHeight;
    ui::CreateReportList(ArticleList, 20, 260, 580, std::max(40, sh - 510),
                         ui::ListGridLines | ui::ListFullRowSelect | ui::ListHeaderDragDrop);
    ui::AddListColumn(ArticleList, QStringLiteral("Artikel-Nr."), 90);
    // "Reserviert" a little wider than the rest so that its title shows whole.
    ui::AddListColumn(ArticleList, QStringLiteral("Artikelbezeichnung"), 290);
    ui::AddListColumn(ArticleList, QStringLiteral("Lagerstand"), 70);
    ui::AddListColumn(ArticleList, QStringLiteral("Reserviert"), 60);
    ui::AddListColumn(ArticleList, QStringLiteral("Bestellt"), 50);
    // Columns are counted from 0, so 2 to 4 are the stock, reserved and ordered figures.
    for (int column = 2; column <= 4; ++column)
        ui::RightAlignListColumn(ArticleList, column);
    ui::MakeListSortable(ArticleList, 3);
    // Number and description sort as text, ignoring case.
    ui::SetColumnSortKind(ArticleList, 0, ui::SortTextNoCase);
    ui::SetColumnSortKind(ArticleList, 1, ui::SortTextNoCase);
    // The figures have decimals: sorting by their integer part alone would
    // leave 2.50 and 2.10 in any order.
    for (int column = 2; column <= 4; ++column)
        ui::SetColumnSortKind(ArticleList, column, ui::SortDecimal);

    Label(ArticleSearchLabel, 20, sh - 247, 200, QStringLiteral("Artikelsuche"));
    Field(ArticleSearchField, 20, sh - 230, 450);
    // Either branch creates the search button under the same control number and in the same
    // rectangle, so handlers need not know whether the bitmap was found.
    if (ui::LoadPicture(kSearchPicture, DataPath(QStringLiteral("Image\\1_Suche.bmp"))))
        ui::CreateImageButton(ArticleSearchButton, 480, sh - 230, 120, 20, kSearchPicture);
    else
        ui::CreateButton(ArticleSearchButton, 480, sh - 230, 120, 20, QStringLiteral("Suche"));
    ui::CreateLabel(ArticleSearchCaption, 480, sh - 210, 120, 15, QStringLiteral("Suche"));

    // The button row sits 190 above the bottom, below the search field; a height of 800 gives y =
    // 610.
    const int y = sh - 190;
    CreateOkPictureButton(ArticleOk, 20, y, ArticleOkCaption);
    // The plain "OK" stands in the same place while the picture button is
    // disabled (the picture button is then hidden, so only one of the two shows).
    ui::CreateButton(ArticleIdleOk, 20, y, 120, 30, QStringLiteral("OK"));
    CreateCancelPictureButton(ArticleCancel, 150, y, ArticleCancelCaption);
    // The two picture buttons continue the 130 step of OK (20) and Cancel (150): 280 and 410.
    CreateDialogPictureButton(ArticlePrintListButton, 280, y, QStringLiteral("Image\\3_Print_Artikelliste.bmp"),
                              ArticlePrintListCaption, QStringLiteral("Artikelliste drucken"), kPrintListPicture);
    CreateDialogPictureButton(ArticleBillOfMaterialsButton, 410, y, QStringLiteral("Image\\3_Setartikel.bmp"),
                              ArticleBillOfMaterialsCaption, QStringLiteral("Stückliste"), kSetArticlePicture);
}

void FillChoiceLists()
{
    // A failed read is reported, and filling still goes on with the names the read returned, so
    // the window opens either way.
    const NamesRead groups = ReadProductGroupKeys();
    if (!groups.ok)
        ReportQueryFailure(PlaceProductGroupKeys, groups.error);
    FillStoredChoices(ArticleGroupCombo, groups.names);

    const NamesRead attributes = ReadAttributeNameList();
    if (!attributes.ok)
        ReportQueryFailure(PlaceArticleAttributeNames, attributes.error);
    // Every combo gets the same names plus a trailing empty entry, which lets a box be set back to
    // no attribute. All start disabled until the attributes box is ticked.
    for (int combo : kAttributeCombos) {
        for (const QString& name : attributes.names)
            ui::AddComboEntry(combo, name);
        ui::AddComboEntry(combo, QString());
        ui::SetControlDisabled(combo, true);
    }
}

// Each key sends a command number to the window's event handling; for example, Delete sends
// CmdDeleteRow and F12 the article search.
void BindKeys()
{
    const int w = ArticleMasterWindowNo;
    ui::AddKeyboardShortcut(w, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(w, ui::KeyF1, CmdNewQuoteKey);
    ui::AddKeyboardShortcut(w, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(w, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(w, ui::KeyDelete, CmdDeleteRow);
    ui::AddKeyboardShortcut(w, ui::KeyF10, CmdTouchTillKey);
}

// Slots are numbered from 1 in the order listed. The description follows the number directly,
// although the EAN field sits beside the number on screen. Check boxes and attribute combos get no
// slot.
void SetArticleTabOrder()
{
    ResetTabOrder();
    const int order[] = {ArticleNumberField,        ArticleDescriptionEditor, ArticleEanField,
                         ArticleGroupCombo,         ArticleSupplierField,     ArticlePlaceField,
                         ArticlePurchasePriceField, ArticleSalesPriceField,   ArticleUnitField,
                         ArticleMinimumStockField,  ArticlePictureField,      ArticleSearchField,
                         ArticleSearchButton};
    int slot = 1;
    for (int control : order)
        SetTabOrderSlot(slot++, control);
}

// Empties all three attribute combos and sets each one's disabled state to the value given.
void ClearAttributeCombos(bool disabled)
{
    for (int combo : kAttributeCombos) {
        ui::SetControlText(combo, QString());
        ui::SetControlDisabled(combo, disabled);
    }
}
} // namespace

void ResetArticleWindowState()
{
    // Value-initialises the record: not editing, no existing number, an empty shown record, which
    // marks the next save as a new article.
    ArticleWindowState = {};
}

void ShowArticlePicture(int target)
{
    vendrana::ShowArticlePicture(target, CurrentArticle.Artikelbild);
}

void OpenArticleMasterWindow()
{
    // The state is reset before the window is built, so an early return below still leaves a fresh
    // state.
    ResetTabOrder();
    ResetArticleWindowState();
    // If the window cannot be created, nothing is filled or bound. The lambda creates the controls
    // inside the window.
    if (!CreateContentWindow(ArticleMasterWindowNo, QStringLiteral("Artikel Stammdaten"), MasterDataColour(), [] {
            CreateLeftColumn();
            CreateRightColumn();
            CreateListAndButtons();
        }))
        return;
    // The labels take the window's colour; the check boxes stay as the
    // serial-number box beside them, which shows the window through (a
    // colour set on a check box paints a grey face over it).
    for (int control = ArticleNumberLabel; control <= ArticleSupplierLabel; ++control)
        if (ui::ControlExistsIn(ArticleMasterWindowNo, control)
            && ui::ControlKindOf(control) == ui::ControlKind::Label)
            ui::SetControlColour(control, ui::ColourBack, MasterDataColour());

    // A failed list read is reported, and the rows the read returned are still shown.
    const ArticleRowsRead list = ReadArticleList(Settings.QtyDecimals);
    if (!list.ok)
        ReportQueryFailure(PlaceArticleList, list.error);
    ShowArticleRows(list.rows);
    FillChoiceLists();

    BindKeys();
    FinishWindow(ArticleMasterWindowNo);
    BindNextFieldKey();
    SetArticleTabOrder();
    ShowWindowStatus(QStringLiteral("Stammdaten Artikel"));

    // The window opens idle: the picture OK is hidden and the plain OK shows disabled.
    SetArticleEditing(false);
    ui::FocusControl(ArticleNumberField);
}

void SetArticleEditing(bool editing)
{
    ArticleWindowState.editing = editing;
    // Editing enables and shows the picture OK; idle hides it. The plain OK is always disabled and
    // shows only when idle, so exactly one OK is visible and only the picture one can be pressed.
    ui::SetControlDisabled(ArticleOk, !editing);
    ui::SetControlHidden(ArticleOk, !editing);
    ui::SetControlDisabled(ArticleIdleOk, true);
    ui::SetControlHidden(ArticleIdleOk, editing);
}

void ShowArticleInForm()
{
    const CurrentArticleRecord& a = CurrentArticle;
    ui::SetControlText(ArticleNumberField, a.Artikelnummer);
    ui::SetControlText(ArticleDescriptionEditor, a.Artikelbezeichnung);
    // A group no stored row has (older data) stands in the box while this
    // article is shown, so that the form shows and a save keeps it.
    ShowHeldChoice(ArticleGroupCombo, a.ArtWG);
    // Purchase prices are guarded data: without the right the field stays
    // empty and hidden, and a save keeps the stored price (the form's
    // rendering taken after showing it holds the same empty text).
    const bool purchasePrice = SessionMayRead(QStringLiteral("Artikel"), QStringLiteral("EK"));
    // Without the read right the field is emptied, hidden and disabled, and its label is hidden
    // too.
    ui::SetControlText(ArticlePurchasePriceField, purchasePrice ? a.EK : QString());
    ui::SetControlHidden(ArticlePurchasePriceField, !purchasePrice);
    ui::SetControlHidden(ArticlePurchasePriceLabel, !purchasePrice);
    ui::SetControlDisabled(ArticlePurchasePriceField, !purchasePrice);
    ui::SetControlText(ArticleUnitField, a.ME);
    ui::SetControlText(ArticleSalesPriceField, a.VK);
    ui::SetControlText(ArticlePictureField, a.Artikelbild);
    ui::SetControlText(ArticleEanField, a.EAN);
    ui::SetControlText(ArticleMinimumStockField, a.Mindestbestand);
    ui::SetControlText(ArticlePlaceField, a.Lagerplatz);
    ui::SetControlText(ArticleSupplierField, a.Lieferant);
    // The box follows the article shown (also back from an article without
    // stock keeping shown before).
    const bool noStock = a.Mindestbestand == NoStockKeeping;
    ui::SetControlDisabled(ArticleMinimumStockField, noStock);
    ui::SetControlState(ArticleNoStockCheck, noStock ? 1 : 0);
    // Serial numbers and attributes exclude each other: each box is disabled while the other one
    // is ticked.
    const AttributeBoxes boxes = AttributeBoxesFor(a.Attribute);
    ui::SetControlState(ArticleSerialNumbersCheck, boxes.serialNumbers ? 1 : 0);
    ui::SetControlState(ArticleAttributesCheck, boxes.attributes ? 1 : 0);
    ui::SetControlDisabled(ArticleSerialNumbersCheck, boxes.attributes);
    ui::SetControlDisabled(ArticleAttributesCheck, boxes.serialNumbers);
    // The combos are enabled and filled only for an article with attributes; otherwise they are
    // emptied.
    for (int i = 0; i < 3; ++i) {
        ui::SetControlDisabled(kAttributeCombos[i], !boxes.attributes);
        ui::SetControlText(kAttributeCombos[i], boxes.attributes ? boxes.names.value(i) : QString());
    }
    ShowArticlePicture(ArticlePictureBox);
    // The description gets the focus rather than the number, since the article is already chosen.
    ui::FocusControl(ArticleDescriptionEditor);
}

void ResetArticleForm()
{
    // The ranges skip the search field: 5120 to 5126 covers the number up to the picture field,
    // and 5128 to 5134 covers the EAN, the attribute combos, minimum stock, place and supplier.
    // The search field (5127) keeps its text.
    for (int control = ArticleNumberField; control <= ArticlePictureField; ++control)
        ui::SetControlText(control, QString());
    for (int control = ArticleEanField; control <= ArticleSupplierField; ++control)
        ui::SetControlText(control, QString());
    // The held group from older data is released before the selection is cleared, so it does not
    // stay in the box for the next article.
    ReleaseHeldChoice(ArticleGroupCombo);
    ui::SetControlState(ArticleGroupCombo, -1);
    ui::SetControlState(ArticleNoStockCheck, 0);
    ui::SetControlState(ArticleAttributesCheck, 0);
    ui::SetControlState(ArticleSerialNumbersCheck, 0);
    ui::SetControlDisabled(ArticleAttributesCheck, false);
    ui::SetControlDisabled(ArticleSerialNumbersCheck, false);
    ui::SetControlDisabled(ArticleMinimumStockField, false);
    ClearAttributeCombos(true);
    // The unit goes back to "Stk", the default it had when the window was created.
    ui::SetControlText(ArticleUnitField, QStringLiteral("Stk"));
    ui::SetControlPicture(ArticlePictureBox, -1);
    // Clearing the number marks the next save as a new article.
    ArticleWindowState.existingNumber.clear();
    ArticleWindowState.shown = {};
    SetArticleEditing(false);
}

void ShowArticleRows(const std::vector<QStringList>& rows)
{
    // The list is cleared first, so each call replaces the rows rather than adding to them.
    ui::ClearListRows(ArticleList);
    for (const QStringList& row : rows)
        ui::AddListRow(ArticleList, row);
}

// The new name is appended after the empty entry that FillChoiceLists added last.
void AddAttributeChoice(const QString& name)
{
    for (int combo : kAttributeCombos)
        ui::AddComboEntry(combo, name);
}

void ApplyAttributesCheck()
{
    const bool ticked = ui::ControlState(ArticleAttributesCheck) == 1;
    // Ticking the box enables the combos and unticks and locks serial numbers; unticking it
    // empties and disables the combos and frees serial numbers again.
    if (ticked) {
        for (int combo : kAttributeCombos)
            ui::SetControlDisabled(combo, false);
        ui::SetControlState(ArticleSerialNumbersCheck, 0);
        ui::SetControlDisabled(ArticleSerialNumbersCheck, true);
    } else {
        ClearAttributeCombos(true);
        ui::SetControlDisabled(ArticleSerialNumbersCheck, false);
    }
}

void ApplySerialNumbersCheck()
{
    const bool ticked = ui::ControlState(ArticleSerialNumbersCheck) == 1;
    // Both branches empty and disable the combos, because the attributes box is unticked either
    // way. Ticking serial numbers also unticks and locks the attributes box.
    if (ticked) {
        ui::SetControlState(ArticleAttributesCheck, 0);
        ui::SetControlDisabled(ArticleAttributesCheck, true);
        ClearAttributeCombos(true);
    } else {
        ui::SetControlDisabled(ArticleAttributesCheck, false);
        ClearAttributeCombos(true);
    }
}

void ApplyNoStockCheck()
{
    const bool ticked = ui::ControlState(ArticleNoStockCheck) == 1;
    // Ticking the box writes the NoStockKeeping marker into the disabled field, which
    // ShowArticleInForm reads back as a ticked box. Unticking it empties the field and does not
    // bring back an earlier minimum.
    ui::SetControlDisabled(ArticleMinimumStockField, ticked);
    ui::SetControlText(ArticleMinimumStockField, ticked ? NoStockKeeping : QString());
}

} // namespace vendrana::masterdata
