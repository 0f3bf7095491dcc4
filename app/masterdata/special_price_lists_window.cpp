/*
 * Builds the special price lists window and puts it into its starting state.
 * OpenSpecialPriceListsWindow passes CreatePriceListControls to CreateContentWindow, which lays
 * the controls out from the screen height. Only when CreateContentWindow returns true does it
 * colour the labels, disable the article and value inputs, put OK into its idle state, fill the
 * list of names and bind the keys. SetSpecialPriceEditing and EnableSpecialPriceValues are the two
 * switches for that state, and the opening code uses both to set it up.
 */
#include "app/masterdata/special_price_lists_window.h"

#include "app/base/message_places.h"
#include "app/masterdata/partner_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/masterdata.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::masterdata {

namespace ui = platform::ui;

namespace {
// Place code reported when reading the list names fails.
constexpr int kNamesReadPlace = PlacePriceListNames;

// Positions below the names list are offsets from the screen height, so the article row, value row
// and buttons stay near the bottom. With a height of 900 the names list is 540 high, the article
// label sits at 610, the value row at 670, OK at 710 and the report list is 665 high. std::max
// keeps both lists at least 40 high on small screens.
void CreatePriceListControls()
{
    const int sh = UiState.ScreenHeight;
    ui::CreateLabel(PriceListNameLabel, 20, 10, 250, 15, QStringLiteral("Sonder-Preisliste (Bezeichnung)"));
    ui::CreateTextField(PriceListNameField, 20, 27, 250, 20, QString());
    ui::CreateListBox(PriceListNames, 20, 55, 250, std::max(40, sh - 360));
    ui::CreateLabel(PriceListArticleLabel, 20, sh - 290, 110, 15, QStringLiteral("Artikelnummer"));
    ui::CreateTextField(PriceListArticleField, 20, sh - 275, 110, 20, QString());
    ui::CreateButton(PriceListSearchButton, 140, sh - 275, 90, 20, QStringLiteral("Suche (F12)"));
    ui::CreateLabel(PriceListPriceLabel, 20, sh - 245, 100, 15, QStringLiteral("Sonderpreis"));
    ui::CreateTextField(PriceListPriceField, 20, sh - 230, 100, 20, QString());
    ui::CreateLabel(PriceListDiscountLabel, 130, sh - 245, 60, 15, QStringLiteral("Rabatt"));
    ui::CreateTextField(PriceListDiscountField, 130, sh - 230, 60, 20, QString());
    ui::CreateLabel(PriceListMinQtyLabel, 200, sh - 245, 80, 15, QStringLiteral("Mindestmenge"));
    ui::CreateTextField(PriceListMinQtyField, 200, sh - 230, 70, 20, QString());

    // The rows list sits at x 300, to the right of the 250-wide left column that starts at x 20.
    ui::CreateReportList(PriceListRows, 300, 25, 450, std::max(40, sh - 235),
                         ui::ListGridLines | ui::ListFullRowSelect | ui::ListHeaderDragDrop);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"ArtNr", 60}, {"Artikelbezeichnung", 165}, {"Preis", 70}, {"Rabatt", 60}, {"Mind.Menge", 75}};
    for (const auto& column : columns)
        ui::AddListColumn(PriceListRows, QString::fromLatin1(column.title), column.width);
    ui::MakeListSortable(PriceListRows, 3);
    // Indices 2 to 4, counted from 0 in the order the columns were added, are Preis, Rabatt and
    // Mind.Menge.
    for (int c = 2; c <= 4; ++c) {
        ui::RightAlignListColumn(PriceListRows, c);
        // Prices, discounts and quantities have decimals: they sort as numbers with them.
        ui::SetColumnSortKind(PriceListRows, c, ui::SortDecimal);
    }

    // PriceListOk and PriceListIdleOk share one position; SetSpecialPriceEditing shows exactly one
    // of them at a time.
    CreateOkPictureButton(PriceListOk, 20, sh - 190, PriceListOkCaption);
    ui::CreateButton(PriceListIdleOk, 20, sh - 190, 120, 30, QStringLiteral("OK"));
    CreateCancelPictureButton(PriceListCancel, 150, sh - 190, PriceListCancelCaption);
}

// Appends names in the order ReadPriceListNames returns them. On a failed read it reports the
// error and leaves the list as it was.
void FillNames()
{
    const ChoiceEntries names = ReadPriceListNames();
    if (!names.ok) {
        ReportQueryFailure(kNamesReadPlace, names.error);
        return;
    }
    for (const QString& name : names.entries)
        ui::AddListBoxEntry(PriceListNames, name);
}
} // namespace

// With editing true, OK is enabled and shown and the idle OK is hidden. With false, OK is disabled
// and hidden and the idle OK is shown. The idle OK is disabled in both cases, so the OK the user
// sees while idle does nothing.
void SetSpecialPriceEditing(bool editing)
{
    ui::SetControlDisabled(PriceListOk, !editing);
    ui::SetControlHidden(PriceListOk, !editing);
    ui::SetControlHidden(PriceListIdleOk, editing);
    ui::SetControlDisabled(PriceListIdleOk, true);
}

// The three value fields are always switched together.
void EnableSpecialPriceValues(bool enabled)
{
    for (int control : {PriceListPriceField, PriceListDiscountField, PriceListMinQtyField})
        ui::SetControlDisabled(control, !enabled);
}

void OpenSpecialPriceListsWindow()
{
    ResetTabOrder(); // the window has no tab order
    const QString title = QStringLiteral("Sonder-Preislisten");
    // When window creation fails, all setup is skipped, but the status line below is still set.
    if (CreateContentWindow(SpecialPriceListsWindowNo, title, MasterDataColour(), CreatePriceListControls)) {
        ColourControls({PriceListNameLabel, PriceListArticleLabel, PriceListPriceLabel, PriceListDiscountLabel,
                        PriceListMinQtyLabel},
                       MasterDataColour());
        // The article field and search button start disabled; nothing in this function enables
        // them.
        ui::SetControlDisabled(PriceListArticleField, true);
        ui::SetControlDisabled(PriceListSearchButton, true);
        EnableSpecialPriceValues(false);
        SetSpecialPriceEditing(false);
        ui::FocusControl(PriceListNameField);
        // Filled only after the controls exist, because entries go into the PriceListNames
        // control.
        FillNames();
        const int w = SpecialPriceListsWindowNo;
        // Shortcuts are bound to the window number, so they apply to this window only.
        ui::AddKeyboardShortcut(w, ui::KeyEscape, CmdCloseWindowKey);
        ui::AddKeyboardShortcut(w, ui::KeyEnd, CmdQuitKey);
        ui::AddKeyboardShortcut(w, ui::KeyF12, CmdArticleSearchKey);
        ui::AddKeyboardShortcut(w, ui::KeyDelete, CmdDeleteRow);
        FinishWindow(w);
        BindNextControlKey(); // no tab order: the next control by number
    }
    // Runs whether or not CreateContentWindow succeeded.
    ShowWindowStatus(title);
}

} // namespace vendrana::masterdata
