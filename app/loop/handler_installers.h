#pragma once
// One install function per handler group or command set; InstallLoopHandlers
// calls each once. A new group adds its source file and one line here and in
// InstallLoopHandlers.

namespace vendrana::loop {

// Program end, backup, manual and the document menu items that act like the
// InfoCenter buttons.
void InstallShellCommands();
// Window 3 (article master) and window 113 (picture viewer), command 4526.
void InstallArticleHandlers();
// Window 2: tabs, lists, filter, buttons.
void InstallInfoCenterHandlers();
// Window 102: OK and cancel of the note dialog.
void InstallNoteHandlers();

// Windows 4, 5 and 54: customers, suppliers and company data.
void InstallPartnerHandlers();
// Windows 13, 17, 21, 25, 29, 33, 37, 38: the document windows, their save and the "Neu" / "Einkauf" commands.
void InstallDocumentHandlers();
void InstallDocumentPrintHandlers();  // print button of the document windows, print seams
// The article, customer and supplier searches behind F12, F11 and the search buttons.
void InstallSearchHandlers();
// Windows 6-9: product groups, delivery and payment terms, special price lists.
void InstallCodeTableHandlers();
// The Delete key on master and settings lists (windows 3-9, 68, 80, 89, 90).
void InstallDeleteHandlers();

// Command 4597: restore of the database.
void InstallRestoreHandlers();
// Window 64 (form texts), command 4535.
void InstallFormTextHandlers();
// Windows 89, 90 and 86 (data export, data import, about), commands 4545, 4534, 4563.
void InstallExportImportHandlers();

// Positions of the document windows: save, delete, delivery charge.
void InstallPositionHandlers();

// Dialogs of the document windows: attributes and serial numbers, calculation, delivery address, texts, status.
void InstallDocumentDialogHandlers();

// Opening, deleting and converting documents.
void InstallDocumentOpeningHandlers();

// Window 73: the options.
void InstallOptionsHandlers();

// Window 68: user management.
void InstallUserManagementHandlers();

// Open items, payments, dunning.
void InstallOpenItemsHandlers();

// Stock window, transfer, stocktaking, stock journal.
void InstallStockHandlers();

// Goods receipt and purchasing printouts.
void InstallGoodsReceiptHandlers();

// The touch till and touch document entry.
void InstallTouchHandlers();
// Touch key layout editor with its caption and colour dialogs.
void InstallKeyLayoutHandlers();

// Cash book and cash reports.
void InstallCashReportHandlers();

// Evaluation windows, serial numbers, overall turnover.
void InstallEvaluationHandlers();

// List printing and export, print-option dialogs.
void InstallListPrintHandlers();

// Sales lists.
void InstallSalesListHandlers();

} // namespace vendrana::loop
