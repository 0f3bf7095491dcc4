/*
 * Builds the stock journal print dialog and the outstanding-orders print dialog. Each opener
 * builds its controls, hides the button captions and binds its search key only when
 * CreateNumberedWindow reports that it created the window. The steps after that run on every call
 * when the window exists: finishing the window, selecting the "all" option and focusing the key
 * field. Opening an existing window again therefore resets it to its start state.
 */
#include "app/masterdata/stock/stock_print_dialogs.h"

#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

namespace vendrana::stock {

namespace ui = platform::ui;

namespace {
constexpr int kStockPrintPicture = 91;
} // namespace

void OpenStockJournalPrintDialog()
{
    // Controls, hidden captions and the shortcut are added only on the call that creates the
    // window. Repeat calls skip to the reset below.
    if (ui::CreateNumberedWindow(StockJournalPrintWindowNo, 218, 0, 303, 235, QStringLiteral("Lager-Journaldruck"),
                                 ui::DialogStyle, MainWindowNo)) {
        ui::CreateLabel(JournalArticleLabel, 10, 10, 150, 15, QStringLiteral("Artikelnummer"));
        ui::CreateTextField(JournalArticle, 10, 27, 150, 20, QString());
        ui::CreateButton(JournalSearch, 170, 25, 120, 24, QStringLiteral("Suche (F12)"));
        ui::CreateOptionButton(JournalAllArticles, 10, 58, 283, 20, QStringLiteral("Alle Artikel"));
        ui::CreateOptionButton(JournalChosenArticle, 10, 80, 283, 20, QString());
        ui::CreateLabel(JournalFromLabel, 10, 110, 130, 15, QStringLiteral("von Datum"));
        ui::CreateLabel(JournalToLabel, 160, 110, 130, 15, QStringLiteral("bis Datum"));
        ui::CreateDatePicker(JournalFrom, 10, 127, 130, 22);
        ui::CreateDatePicker(JournalTo, 160, 127, 130, 22);
        CreateDialogPictureButton(JournalPrint, 10, 165, QStringLiteral("Image\\3_Print.bmp"), JournalPrintCaption,
                                  QStringLiteral("Drucken"), kStockPrintPicture);
        CreateCancelPictureButton(JournalCancel, 170, 165, JournalCancelCaption);
        HideButtonCaptions(StockJournalPrintWindowNo);
        // The caption says F12: the key opens the article search from the
        // article field.
        ui::AddKeyboardShortcut(StockJournalPrintWindowNo, ui::KeyF12, CmdArticleSearchKey);
    }
    // This check also covers a creation that failed, so FinishWindow and the state calls never run
    // without the window.
    if (!ui::WindowExists(StockJournalPrintWindowNo))
        return;
    FinishWindow(StockJournalPrintWindowNo);
    // State 1 selects "Alle Artikel". The other option has an empty caption.
    ui::SetControlState(JournalAllArticles, 1);
    // The start date is today moved back one year. JournalTo is not set here.
    ui::SetControlState(JournalFrom, platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitYear, -1));
    ui::FocusControl(JournalArticle);
}

void OpenOutstandingOrdersPrintDialog()
{
    if (ui::CreateNumberedWindow(OutstandingOrdersPrintWindowNo, 251, 113, 272, 172,
                                 QStringLiteral("Offene Bestellungen"), ui::DialogStyle, MainWindowNo)) {
        ui::CreateLabel(OrdersSupplierLabel, 10, 10, 120, 15, QStringLiteral("Lief.-Nr."));
        ui::CreateTextField(OrdersSupplier, 10, 27, 120, 20, QString());
        ui::CreateButton(OrdersSearch, 140, 25, 120, 24, QStringLiteral("Suche (F11)"));
        ui::CreateOptionButton(OrdersAllSuppliers, 10, 57, 250, 20, QStringLiteral("Alle Lieferanten"));
        ui::CreateOptionButton(OrdersChosenSupplier, 10, 79, 250, 20, QString());
        CreateDialogPictureButton(OrdersPrint, 10, 110, QStringLiteral("Image\\3_Print.bmp"), OrdersPrintCaption,
                                  QStringLiteral("Drucken"), kStockPrintPicture);
        CreateCancelPictureButton(OrdersCancel, 140, 110, OrdersCancelCaption);
        HideButtonCaptions(OutstandingOrdersPrintWindowNo);
        // The caption says F11: the key opens the supplier search.
        ui::AddKeyboardShortcut(OutstandingOrdersPrintWindowNo, ui::KeyF11, CmdPartnerSearchKey);
    }
    if (!ui::WindowExists(OutstandingOrdersPrintWindowNo))
        return;
    FinishWindow(OutstandingOrdersPrintWindowNo);
    // The same reset as the journal dialog: "Alle Lieferanten" is selected and focus goes to the
    // supplier field.
    ui::SetControlState(OrdersAllSuppliers, 1);
    ui::FocusControl(OrdersSupplier);
}

} // namespace vendrana::stock
