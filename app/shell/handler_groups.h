#pragma once
// The handler groups of the main program's loop (app/loop/event_loop.h),
// declared below the loop so that a menu command's record
// (app/shell/commands.h) can name the group that acts on it.
namespace vendrana {

// The handler groups of the control block, in the order in which every
// event is offered to them. Later modules register their handlers in their
// group; the order of the groups never changes.
enum class HandlerGroup : int {
    DeleteKeyPositions,       // delete key on position lists
    DeleteKeyMasterLists,     // delete key on master and setting lists
    ArticleWindow,            // article window, picture viewer
    ListPrintDialogs,         // article / address list print, document journal
    PartnersAndCompany,       // customers, suppliers, company
    CodeTables,               // code tables and special price lists
    OverallAndSerialNumbers,  // overall turnover, serial numbers
    Evaluations,              // evaluation windows
    GoodsReceipt,             // goods receipt, purchasing printouts
    OpenItems,                // open items, dunning
    SettingsWindows,          // form texts, users, options
    Stock,                    // stock, stock journal, stocktaking
    AboutExportImport,        // about, data export, data import
    TouchWindows,             // touch windows, till, key layout, operator switch
    CashReports,              // cash reports, cash book
    NotesAndInfoCenter,       // note dialog, InfoCenter
    OpenDeleteDocuments,      // open and delete documents
    DocumentWindows,          // document windows
    DocumentPrintAndStatus,   // print button, list popup, status window, follow-ups
    Count
};

} // namespace vendrana
