#pragma once
// The stock journal print dialog (window 67, "Lager-Journaldruck") and the
// outstanding-orders print dialog (window 75, "Offene Bestellungen"). Both
// open in their start state ("all" chosen, the key field empty and
// focused); the loop's handlers look keys up, print and close.
namespace vendrana::stock {

enum StockJournalPrintControl {
    JournalArticleLabel = 360,
    JournalFromLabel = 361,
    JournalToLabel = 362,
    JournalArticle = 370,
    JournalFrom = 371,
    JournalTo = 372,
    JournalChosenArticle = 373,
    JournalAllArticles = 374,
    JournalSearch = 377,
    JournalPrint = 378,
    JournalCancel = 379,
    JournalPrintCaption = 9848,
    JournalCancelCaption = 9849,
};

enum OutstandingOrdersPrintControl {
    OrdersSupplierLabel = 400,
    OrdersSupplier = 401,
    OrdersSearch = 402,
    OrdersAllSuppliers = 403,
    OrdersChosenSupplier = 404,
    OrdersPrint = 408,
    OrdersCancel = 409,
    OrdersPrintCaption = 9837,
    OrdersCancelCaption = 9838,
};

void OpenStockJournalPrintDialog();
void OpenOutstandingOrdersPrintDialog();

} // namespace vendrana::stock
