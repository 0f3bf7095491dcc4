// Handlers of the dunning list window (65): untick all, the level dialog on a
// double click, the dunning list print and the dunning letters.
#include "app/base/message_places.h"
#include "app/base/changed_elsewhere.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/loop/event_loop.h"
#include "app/loop/openitems/open_items_handlers.h"
#include "app/loop/openitems/open_items_print.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/base/windows/openitems.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents::openitems;

namespace {

// The message place of a failed level update; PrintLetters shows it five higher when a language
// file is present.
constexpr int kLevelUpdatePlace = PlaceDunningLevelUpdate;

// Rebuilds a DunningRow for each ticked row, in list order, from the row's cells (columns 0 to
// DunningColumnCount-1). It sets listedLevel from LevelListedFor on the row's invoice. It returns
// an empty vector when nothing is ticked.
std::vector<DunningRow> TickedRows()
{
    std::vector<DunningRow> rows;
    for (int row = 0; row < ui::ListRowCount(DunningList); ++row) {
        // A row counts only if its RowTicked bit is set; other state bits are ignored.
        if ((ui::ListRowState(DunningList, row) & ui::RowTicked) == 0)
            continue;
        QStringList cells;
        for (int column = 0; column < DunningColumnCount; ++column)
            cells << ui::ListCellText(DunningList, row, column);
        DunningRow shown = DunningRowFromCells(cells);
        shown.listedLevel = LevelListedFor(shown.invoice);
        rows.push_back(std::move(shown));
    }
    return rows;
}

// Sets every row to RowPlain, which clears the tick together with any other state bit the row had.
void UntickAll()
{
    for (int row = 0; row < ui::ListRowCount(DunningList); ++row)
        ui::SetListRowState(DunningList, row, ui::RowPlain);
}

void ChangeLevel()
{
    // The list's control state is read as the selected row index. It is checked against the row
    // count before use.
    const int row = static_cast<int>(ui::ControlState(DunningList));
    // A double click beside the rows selects none: there is nothing to change.
    if (row < 0 || row >= ui::ListRowCount(DunningList))
        return;
    // The level dialog gets the row index, not the invoice.
    RunDunningLevelDialog(row);
}

// The list and the letters show the customers' open amounts: the right as
// stored when they are printed (the window was opened by the login's).
void PrintList()
{
    const std::vector<DunningRow> rows = TickedRows();
    // With no ticked row or without the open-items right, nothing is printed here.
    if (rows.empty() || !MayUseRight(UserRight::RightOpenItems))
        return;
    // A failed job was reported by the list frame that printed it.
    (void)openitems::PrintDunningList(rows);
}

// The outcome is checked in a fixed order. A withdrawn right and a failed recheck each end the
// handler before anything else is said. Left-out invoices are named, and the handler then goes on
// to the print result.
void PrintLetters()
{
    const std::vector<DunningRow> rows = TickedRows();
    if (rows.empty() || !MayUseRight(UserRight::RightOpenItems))
        return;
    const openitems::LetterResult result = openitems::PrintDunningLetters(rows);
    if (result.rightWithdrawn) {
        SayRightWithdrawn(UserRight::RightOpenItems, {}, QStringLiteral("Es wurde keine Mahnung gedruckt."));
        return;
    }
    if (!result.recheckError.isEmpty()) {
        ReportQueryFailure(PlaceDunningRecheck, result.recheckError);
        return;
    }
    // Left-out invoices do not stop the handler: a print failure or level failure after them is
    // still reported.
    if (!result.leftOut.isEmpty()) {
        // Named before any failure: these were never going to be dunned.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Folgende Rechnungen wurden inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" bezahlt, geändert oder gelöscht und werden nicht gemahnt:"))
                          .Break()
                          .Value(result.leftOut.join(QStringLiteral(", ")))
                          .Break()
                          .Fixed(QStringLiteral("Bitte öffnen Sie das Mahnwesen neu, um die Liste zu aktualisieren.")));
    }
    // A failed job ends here, so the level-failure check below never runs for it.
    if (result.print.outcome == openitems::PrintOutcome::Failed) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Druckauftrag ist fehlgeschlagen:"))
                          .Blank()
                          .Value(result.print.error)
                          .Break()
                          .Fixed(QStringLiteral("Es wurde keine Mahnstufe gespeichert.")));
        return;
    }
    // Only a printed job whose levels were not stored is reported here. Any other outcome with
    // levelsStored false passes silently.
    if (result.print.outcome == openitems::PrintOutcome::Printed && !result.levelsStored) {
        Messages.LastSql = result.levelSql;
        // For example, if the place is P, the message shows "P_" followed by the error. With a
        // language file it shows "P+5_" instead.
        const int shown = HasLanguageFile() ? kLevelUpdatePlace + 5 : kLevelUpdatePlace;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Mahnstufe in Rechnung"))
                          .Blank()
                          .Value(result.failedInvoice)
                          .Blank()
                          .Fixed(QStringLiteral("konnte nicht geändert werden"))
                          .Break()
                          .Value(QString::number(shown) + QLatin1Char('_') + result.levelError)
                          .Break()
                          .Fixed(QStringLiteral("Es wurde keine Mahnstufe gespeichert.")));
    }
}

} // namespace

void InstallDunningHandlers()
{
    // Each control of window 65 gets its own route. Cancel closes the window and brings back the
    // InfoCenter.
    RegisterWindowRoutes(HandlerGroup::OpenItems, DunningListWindowNo,
                         {
                             OnClick(DunningCancel, [] { CloseWindowAndShowInfoCenter(DunningListWindowNo); }),
                             OnClick(DunningUntick, UntickAll),
                             OnClick(DunningPrintList, PrintList),
                             OnClick(DunningPrintLetters, PrintLetters),
                             OnDoubleClick(DunningList, ChangeLevel),
                             OnRightClick(DunningList,
                                          [] {
                                              // The context menu is shown only if menu
                                              // ListContextMenuNo exists; otherwise the right
                                              // click does nothing.
                                              if (ui::MenuExists(ListContextMenuNo))
                                                  ui::ShowContextMenu(ListContextMenuNo, DunningListWindowNo);
                                          }),
                         });
}

} // namespace vendrana::loop
