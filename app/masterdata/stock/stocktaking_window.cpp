/*
 * Builds and fills the stocktaking window and its two progress windows. OpenStocktakingWindow
 * creates window 81 through CreateStocktakingControls, fills the product-group combo and list 2650
 * from the stored count list, and puts the first row into the entry frame. CurrentRow is the one
 * piece of state: ShowCountRow sets it, the accessors expose it, and opening the window resets it.
 * Whether the valuation column exists depends on ShowsValuationPrice, so CountListRow reads only
 * as many columns as the list actually has.
 */
#include "app/masterdata/stock/stocktaking_window.h"

#include "app/base/message_places.h"
#include "app/shell/content_window.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/guarded_data.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::stock {

namespace ui = platform::ui;

namespace {
constexpr int kStocktakingBookPicture = 93;

// Index of the list row shown in the entry frame; -1 when no row is shown.
int CurrentRow = -1;

void CreateStocktakingControls()
{
    const int h = UiState.ScreenHeight;
    ui::CreateLabel(StocktakingDateLabel, 20, 10, 120, 15, QStringLiteral("Inventur per"));
    ui::CreateDatePicker(StocktakingDate, 20, 27, 110, 22);
    ui::CreateLabel(StocktakingGroupLabel, 20, 63, 120, 15, QStringLiteral("Zählliste erstellen"));
    ui::CreateComboBox(StocktakingGroup, 145, 60, 170, 22);
    ui::CreateButton(StocktakingNewList, 325, 59, 120, 24, QStringLiteral("Zählliste NEU"));
    ui::CreateButton(StocktakingPrintList, 455, 59, 130, 24, QStringLiteral("Zählliste drucken"));

    // The list grows with the screen but is at least 60 pixels high: with h = 768 it is 378 high,
    // and with h = 400 it is 60.
    ui::CreateReportList(StocktakingList, 20, 92, 620, std::max(60, h - 390),
                         ui::ListFullRowSelect | ui::ListHeaderDragDrop | ui::ListGridLines
                             | ui::ListAlwaysShowSelection);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"ArtNr", 100}, {"Artikelbezeichnung", 130}, {"Lagerort", 70}, {"Menge", 70},
                   {"Soll", 70},   {"Differenz", 70},           {"Bewertungspreis", 95}};
    // The valuation price is the purchase price: without its right the
    // list has no column for it.
    const int last = ShowsValuationPrice() ? CountColumnValue : CountColumnDifference;
    // Columns 0 to 6 with the valuation right, 0 to 5 without it, so the last entry of `columns`
    // is skipped then.
    for (int column = 0; column <= last; ++column)
        ui::AddListColumn(StocktakingList, QString::fromUtf8(columns[column].title), columns[column].width);
    // The quantity columns (counted, target, difference, and value if present) are right-aligned
    // and sort as decimals rather than as text.
    for (int column = CountColumnCounted; column <= last; ++column)
        ui::RightAlignListColumn(StocktakingList, column);
    ui::MakeListSortable(StocktakingList, 3);
    for (int column = CountColumnCounted; column <= last; ++column)
        ui::SetColumnSortKind(StocktakingList, column, ui::SortDecimal);

    // The entry frame sits 8 pixels under the list, using the same height formula: with h = 768,
    // frameY is 92 + 378 + 8 = 478.
    const int frameY = 92 + std::max(60, h - 390) + 8;
    ui::CreateGroupBox(StocktakingFrame, 20, frameY, 620, 70, QStringLiteral("Inventur Eingabe"));
    ui::OpenControlList(StocktakingFrame);
    ui::CreateLabel(StocktakingArticleLabel, 10, 20, 110, 15, QStringLiteral("Artikelnummer"));
    ui::CreateLabel(StocktakingArticle, 10, 38, 110, 20, QString(), ui::LabelSunkenBorder);
    ui::CreateLabel(StocktakingPlaceLabel, 130, 20, 90, 15, QStringLiteral("Lagerplatz"));
    ui::CreateLabel(StocktakingPlace, 130, 38, 90, 20, QString(), ui::LabelSunkenBorder);
    ui::CreateLabel(StocktakingCountLabel, 230, 20, 80, 15, QStringLiteral("Menge"));
    ui::CreateTextField(StocktakingCount, 230, 38, 80, 20, QString(), ui::FieldRightAligned);
    ui::CreateLabel(StocktakingTargetLabel, 320, 20, 80, 15, QStringLiteral("Sollmenge"));
    ui::CreateLabel(StocktakingTarget, 320, 38, 80, 20, QString(), ui::LabelSunkenBorder | ui::LabelRightAligned);
    ui::CreateLabel(StocktakingDifferenceLabel, 410, 20, 80, 15, QStringLiteral("Differenz"));
    ui::CreateLabel(StocktakingDifference, 410, 38, 80, 20, QString(), ui::LabelSunkenBorder | ui::LabelRightAligned);
    ui::CreateButton(StocktakingStore, 510, 36, 90, 24, QStringLiteral("OK"));
    ui::CloseControlList();

    CreateDialogPictureButton(StocktakingBook, 20, h - 190, QStringLiteral("Image\\3_Buchen_Inventur.bmp"),
                              StocktakingBookCaption, QStringLiteral("Inventur verbuchen"), kStocktakingBookPicture);
    CreateCancelPictureButton(StocktakingCancel, 160, h - 190, StocktakingCancelCaption);
}

QString ShownQuantity(const QString& stored, int decimals, bool emptyStaysEmpty)
{
    // Only the counted quantity may stay blank, which marks a row not yet counted. The target and
    // the difference always go through ReadFigure and StoredFigureText.
    if (stored.trimmed().isEmpty() && emptyStaysEmpty)
        return QString();
    // A figure of a list made while more decimals were set is shown as it is
    // stored, never rounded: the booking compares the shown list with it.
    return StoredFigureText(ReadFigure(stored), decimals);
}

void OpenProgressWindow(int window, const QString& title, int height, bool withBar)
{
    // If the window cannot be created, no controls are added and the caller gets no sign of it.
    if (!ui::CreateNumberedWindow(window, 443, 262, 300, height, title,
                                  ui::FixedDialogStyle,
                                  MainWindowNo))
        return;
    ui::CreateLabel(ProgressText, 10, 10, 280, 15, QString(), ui::LabelCentred);
    if (withBar) {
        // The bar's range is 0 to 9999; the caller sets the position.
        ui::CreateProgressBar(ProgressBar, 20, 35, 260, 20, 0, 9999);
        ui::CreateButton(ProgressCancel, 100, 72, 100, 22, QStringLiteral("Abbrechen"));
    }
    // Handles the pending UI events so the new window appears before the caller carries on.
    ui::ProcessPendingUiEvents();
}
} // namespace

int CurrentCountRow()
{
    return CurrentRow;
}

void SetCurrentCountRow(int row)
{
    CurrentRow = row;
}

void ShowCountList(const std::vector<CountRow>& rows, int qtyDecimals)
{
    ui::ClearListRows(StocktakingList);
    // Asked once per fill, so every row gets the same number of cells as the list has columns.
    const bool withValue = ShowsValuationPrice();
    for (const CountRow& r : rows) {
        QStringList cells{r.article, r.description, r.place, ShownQuantity(r.counted, qtyDecimals, true),
                          ShownQuantity(r.target, qtyDecimals, false), ShownQuantity(r.difference, qtyDecimals, false)};
        if (withValue)
            cells << r.value;
        ui::AddListRow(StocktakingList, cells);
    }
}

bool ShowsValuationPrice()
{
    return SessionMayRead(QStringLiteral("Zaehlliste"), QStringLiteral("Wert"));
}

CountRow CountListRow(int row)
{
    auto cell = [row](int column) {
        // Without the valuation column the list has only six columns, and the value then comes
        // back empty instead of reading past the last column.
        return column < ui::ListColumnCount(StocktakingList) ? ui::ListCellText(StocktakingList, row, column) : QString();
    };
    return {cell(CountColumnArticle), cell(CountColumnDescription), cell(CountColumnPlace), cell(CountColumnTarget),
            cell(CountColumnCounted), cell(CountColumnDifference), cell(CountColumnValue)};
}

void ShowCountRow(int row)
{
    // An empty list, -1 or a stale index clears the entry frame and leaves no current row.
    if (row < 0 || row >= ui::ListRowCount(StocktakingList)) {
        CurrentRow = -1;
        for (int c : {StocktakingArticle, StocktakingCount, StocktakingTarget, StocktakingDifference, StocktakingPlace})
            ui::SetControlText(c, QString());
        return;
    }
    CurrentRow = row;
    ui::SetControlText(StocktakingArticle, ui::ListCellText(StocktakingList, row, CountColumnArticle));
    ui::SetControlText(StocktakingCount, ui::ListCellText(StocktakingList, row, CountColumnCounted));
    ui::SetControlText(StocktakingTarget, ui::ListCellText(StocktakingList, row, CountColumnTarget));
    ui::SetControlText(StocktakingDifference, ui::ListCellText(StocktakingList, row, CountColumnDifference));
    ui::SetControlText(StocktakingPlace, ui::ListCellText(StocktakingList, row, CountColumnPlace));
    // Selects the row in the list and scrolls it into view, so list and frame show the same row.
    ui::SetControlState(StocktakingList, row);
    ui::ShowListRow(StocktakingList, row);
}

void EnableCountCaptions(bool enabled)
{
    // Runs over ids 2602 to 2605: the article, count, target and difference captions.
    for (int c = StocktakingArticleLabel; c <= StocktakingDifferenceLabel; ++c)
        ui::SetControlDisabled(c, !enabled);
}

void OpenStocktakingWindow()
{
    // Reset before building, so a row index from a previous opening never refers to the new list.
    CurrentRow = -1;
    CreateContentWindow(StocktakingWindowNo, QStringLiteral("Inventur"), StockColour(),
                        CreateStocktakingControls);
    // When the window was not created, none of the filling below runs.
    if (!ui::WindowExists(StocktakingWindowNo))
        return;
    // Ids 2600 to 2606 are all the captions, and they take the stock area's colour.
    std::vector<int> labels;
    for (int c = StocktakingDateLabel; c <= StocktakingPlaceLabel; ++c)
        labels.push_back(c);
    ColourControls(labels, StockColour());

    // The "all groups" entry is entry 0 and is selected below, ahead of the groups read from the
    // store.
    ui::AddComboEntry(StocktakingGroup, QString::fromUtf8(AllProductGroups));
    const TextsRead groups = ReadProductGroups();
    // A failed read is reported, but the window still opens with whatever values came back.
    if (!groups.ok)
        ReportQueryFailure(PlaceStocktakingGroups, groups.error);
    for (const QString& g : groups.values)
        ui::AddComboEntry(StocktakingGroup, g);

    const CountListRead list = ReadCountList();
    if (!list.ok)
        ReportQueryFailure(PlaceCountList, list.error);
    // Shown with the current quantity decimals; ShownQuantity keeps figures stored with more
    // decimals as they are.
    ShowCountList(list.rows, Settings.QtyDecimals);
    ui::SetControlState(StocktakingGroup, 0);

    ui::AddKeyboardShortcut(StocktakingWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(StocktakingWindowNo, ui::KeyEnd, CmdQuitKey);
    FinishWindow(StocktakingWindowNo);
    // The extra next-field key is added after FinishWindow: "ENTER" maps to Return and "BILD" to
    // Page Down, and any other setting adds none.
    if (Settings.NextFieldKey == QStringLiteral("ENTER"))
        ui::AddKeyboardShortcut(StocktakingWindowNo, ui::KeyReturn, CmdNextControlByReturn);
    else if (Settings.NextFieldKey == QStringLiteral("BILD"))
        ui::AddKeyboardShortcut(StocktakingWindowNo, ui::KeyPageDown, CmdNextControlByPageDown);
    ShowWindowStatus(QStringLiteral("Inventur"));

    // With rows, counting can start at once on the first row; without them, the entry captions
    // stay disabled until a list is made.
    if (!list.rows.empty()) {
        EnableCountCaptions(true);
        ShowCountRow(0);
        ui::FocusControl(StocktakingCount);
    } else {
        EnableCountCaptions(false);
    }
}

void OpenCountListProgressWindow()
{
    // 110 pixels high, leaving room for the progress bar and the cancel button.
    OpenProgressWindow(CountListProgressWindowNo, QStringLiteral("Zaehlliste erstellen"), 110, true);
}

void OpenStocktakingBookingProgressWindow()
{
    // 80 pixels high, holding only the text line, with no bar and no cancel button.
    OpenProgressWindow(StocktakingBookingProgressWindowNo, QStringLiteral("Inventur verbuchen"), 80, false);
}

} // namespace vendrana::stock
