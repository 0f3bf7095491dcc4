#pragma once
// The sales-list dialogs (windows 104 to 108): one small modal dialog per
// list with the period, the sort order and, for the article list, the stock
// information. "Drucken" prints the list (sales_list_print.h) and the
// dialog closes; "Abbrechen" and the close box close it without a list.
#include "app/reports/saleslists/sales_list_print.h"

#include <optional>

namespace vendrana::reports {

// Offsets of the controls from the member's block base.
enum SalesListControlOffset : int {
    SalesFromLabel = 61,
    SalesToLabel = 62,
    SalesSortLabel = 63,
    SalesFromDate = 71,
    SalesToDate = 72,
    SalesPrint = 78,
    SalesCancel = 79,
    // The article list only: its check box sits at 70, its sort combo at 73.
    SalesStockCheck = 70,
};

// What a member's dialog looks like.
struct SalesListDialogInfo {
    SalesListMember member;
    int window;
    int parentWindow;  // the evaluation window whose button opens it
    int base;          // block base of the control numbers
    int sortCombo;     // control number of the sort combo
    int printCaption, cancelCaption;
    int printPicture, cancelPicture;
    bool stockOption;  // the article list's check box

    int Control(int offset) const { return base + offset; }
};
const SalesListDialogInfo& SalesListDialog(SalesListMember member);

// The dialog's run: nullopt when it closed without "Drucken"; otherwise the
// request it printed and how the print ended.
struct SalesListDialogRun {
    SalesListRequest request;
    SalesListOutcome outcome = SalesListOutcome::Cancelled;
};

// Opens the member's dialog and waits in its own loop until it has closed;
// with "Drucken" the list is printed first.
[[nodiscard]] std::optional<SalesListDialogRun> RunSalesListDialog(SalesListMember member);

} // namespace vendrana::reports
