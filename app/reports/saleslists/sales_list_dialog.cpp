/*
 * Builds and runs the small modal dialog of each sales list. SalesListDialog's table gives each
 * member its window, parent, control block, caption and picture numbers and whether it has the
 * stock box. BuildDialog places the controls and sets their defaults: one year back to now, the
 * first sort order, the stock box off. The modal loop reads the request from the controls when
 * "Drucken" is clicked, prints it through PrintSalesList and leaves, and the window is destroyed
 * once the loop is over.
 */
#include "app/reports/saleslists/sales_list_dialog.h"

#include "app/reports/evaluations/evaluation_rules.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

namespace vendrana::reports {

namespace ui = platform::ui;

namespace {

const QString kPrintPicture = QStringLiteral("Image\\3_Print.bmp");
const QString kCancelPicture = QStringLiteral("Image\\3_Abbrechen.bmp");

void BuildDialog(const SalesListDialogInfo& d, const SalesListPrintInfo& print)
{
    ui::CreateLabel(d.Control(SalesFromLabel), 90, 20, 120, 15, QStringLiteral("von Datum"));
    ui::CreateDatePicker(d.Control(SalesFromDate), 90, 35, 120, 20);
    ui::CreateLabel(d.Control(SalesToLabel), 90, 65, 120, 15, QStringLiteral("bis Datum"));
    ui::CreateDatePicker(d.Control(SalesToDate), 90, 80, 120, 20);
    ui::CreateLabel(d.Control(SalesSortLabel), 90, 110, 120, 15, QStringLiteral("Sortierung"));
    // The sort combo has its own control number, not an offset: the article list's 1373 is its
    // base 1300 plus 73, while the user list's 2770 is 2700 plus 70.
    ui::CreateComboBox(d.sortCombo, 90, 125, 120, 20);
    if (d.stockOption)
        ui::CreateCheckBox(d.Control(SalesStockCheck), 40, 150, 250, 20,
                           QStringLiteral("Liste mit Lagerinformationen drucken"));
    CreateDialogPictureButton(d.Control(SalesPrint), 20, 180, kPrintPicture, d.printCaption, QStringLiteral("Drucken"),
                              d.printPicture);
    CreateDialogPictureButton(d.Control(SalesCancel), 150, 180, kCancelPicture, d.cancelCaption,
                              QStringLiteral("Abbrechen"), d.cancelPicture);
    HideButtonCaptions(d.window);
    // Entries are added in the order of print.sorts, so the combo's row index is the index
    // GatherSalesList looks up in the same list.
    for (const SalesSortChoice& choice : print.sorts)
        ui::AddComboEntry(d.sortCombo, choice.text);
    // The period starts exactly one year before the current date and time.
    ui::SetControlState(d.Control(SalesFromDate),
                        platform::AddToDate(platform::CurrentDateTime(), platform::DateUnit::UnitYear, -1));
    ui::SetControlState(d.Control(SalesToDate), platform::CurrentDateTime());
    ui::SetControlState(d.sortCombo, 0);
    if (d.stockOption)
        ui::SetControlState(d.Control(SalesStockCheck), 0);
    FinishWindow(d.window);
}

// The request as the dialog shows it now: the period from the date fields'
// values (their texts are printed in the header).
SalesListRequest ReadRequest(const SalesListDialogInfo& d)
{
    SalesListRequest request;
    request.member = d.member;
    const int from = d.Control(SalesFromDate);
    const int to = d.Control(SalesToDate);
    // The period is built from the pickers' values, while their texts go unchanged into the
    // printed header.
    request.period = PeriodOf(ui::ControlState(from), ui::ControlState(to));
    request.fromText = ui::ControlText(from);
    request.toText = ui::ControlText(to);
    // The combo's state is its selected row; a row out of range is treated as the first sort order
    // when the list is gathered.
    request.sortRow = static_cast<int>(ui::ControlState(d.sortCombo));
    // Stock information is asked for only when the member has the box and it is checked (state 1).
    request.stock = d.stockOption && ui::ControlState(d.Control(SalesStockCheck)) == 1;
    return request;
}

} // namespace

const SalesListDialogInfo& SalesListDialog(SalesListMember member)
{
    // Field order: member, window, parent window, control base, sort combo, print caption, cancel
    // caption, print picture, cancel picture, stock box. Example: the user list's "Drucken" button
    // is 2700 + 78 = 2778.
    static const SalesListDialogInfo infos[] = {
        {SalesListMember::Article, ArticleSalesListWindowNo, ArticleEvaluationWindowNo, 1300, 1373, 9810, 9811, 971,
         991, true},
        {SalesListMember::ProductGroup, ProductGroupSalesListWindowNo, ProductGroupEvaluationWindowNo, 1400, 1473,
         9815, 9816, 971, 991, false},
        {SalesListMember::User, UserSalesListWindowNo, UserEvaluationWindowNo, 2700, 2770, 9820, 9821, 497, 499,
         false},
        {SalesListMember::Customer, CustomerSalesListWindowNo, CustomerEvaluationWindowNo, 1200, 1270, 9806, 9807, 497,
         499, false},
        {SalesListMember::Supplier, SupplierSalesListWindowNo, SupplierEvaluationWindowNo, 1800, 1870, 9825, 9826, 497,
         499, false},
    };
    for (const SalesListDialogInfo& info : infos)
        if (info.member == member)
            return info;
    // A member missing from the table gets the article list's dialog.
    return infos[0];
}

std::optional<SalesListDialogRun> RunSalesListDialog(SalesListMember member)
{
    const SalesListDialogInfo& d = SalesListDialog(member);
    const SalesListPrintInfo& print = SalesListPrint(member);
    // The evaluation window that opened it stays behind it; without one the
    // main window is the parent.
    const int parent = ui::WindowExists(d.parentWindow) ? d.parentWindow : MainWindowNo;
    // A window that cannot be created returns nullopt, just as a dialog closed without "Drucken".
    if (!ui::CreateNumberedWindow(d.window, 218, 0, 303, 235, print.title, ui::DialogStyle, parent))
        return std::nullopt;
    BuildDialog(d, print);

    std::optional<SalesListDialogRun> run;
    ui::RunModal(d.window, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow || ui::IsClickOn(event, d.Control(SalesCancel)))
            return ui::ModalStep::Leave;
        if (ui::IsClickOn(event, d.Control(SalesPrint))) {
            // Printed or not, the dialog ends after the print run.
            SalesListDialogRun printed;
            // The request is read at the moment of the click, so it holds exactly what the
            // controls showed then.
            printed.request = ReadRequest(d);
            printed.outcome = PrintSalesList(printed.request);
            run = printed;
            return ui::ModalStep::Leave;
        }
        return ui::ModalStep::Continue;
    });
    // The window may already be gone after the loop, so it is destroyed only if it still exists.
    if (ui::WindowExists(d.window))
        ui::DestroyNumberedWindow(d.window);
    return run;
}

} // namespace vendrana::reports
