#pragma once
// Every command number of the main program, declared once.
//
// A command arrives as an EventCommand with its number: a menu item, a
// popup-menu item or a keyboard shortcut. A shortcut whose number equals a
// control's number acts as a click on that control, so windows also bind
// keys straight to their control numbers (those numbers are the window's, not
// listed here).
//
// Menu commands carry one record each (VENDRANA_MENU_COMMANDS): the command
// table of the loop (app/loop/command_table.h) and the main menu
// (app/shell/workspace/menu_model.cpp) are both built from it. The menu model
// only places the commands under their titles; caption, shortcut label and
// right come from here. The uniqueness test in tests/loop checks that no
// number and no name is given twice and that the menu agrees with the table.
#include "app/base/document_kinds.h"
#include "app/shell/handler_groups.h"
#include "app/shell/user_rights.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace vendrana {

// The band of menu and popup-menu commands: their captions are translated
// with a language file (TranslateMenu).
inline constexpr int FirstTranslatedCommand = 4500;
inline constexpr int LastTranslatedCommand = 4599;

// The bands command numbers take. A click route also runs for a command of
// its control's number, and a menu command acts on the window in front (an
// OK numbered like a menu command would run with it): no block of a
// window's controls (app/base/control_ranges.h) lies in a band, and every
// command lies in one. The tests in tests/loop check both and print the
// next free number of each band.
struct CommandBand {
    std::string_view name;
    int first;
    int last;
};
inline constexpr std::array<CommandBand, 4> CommandBands{{
    // 150 is the purchase orders' list in the InfoCenter (its kind's code
    // plus 150).
    {"keys", 100, 149},
    {"keys above the order list", 151, 299},
    {"menu", FirstTranslatedCommand, LastTranslatedCommand},
    {"till keys", 40000, 40999},
}};

// Commands without a menu record: keyboard aliases, keys the loop or a window
// handles itself, the list popup menu. X(name, number)
#define VENDRANA_KEY_COMMANDS(X)                                                       \
    /* Keyboard aliases of menu commands on the InfoCenter (F1..F11, End); the   */    \
    /* menu record of each names its alias as .key.                             */     \
    X(CmdNewQuoteKey, 101)                                                             \
    X(CmdNewOrderKey, 102)                                                             \
    X(CmdNewDeliveryNoteKey, 103)                                                      \
    X(CmdNewInvoiceKey, 104)                                                           \
    X(CmdNewCashSaleKey, 105)                                                          \
    X(CmdArticleMasterKey, 106)                                                        \
    X(CmdCustomerMasterKey, 107)                                                       \
    X(CmdSupplierMasterKey, 108)                                                       \
    X(CmdNewPurchaseOrderKey, 109)                                                     \
    X(CmdTouchTillKey, 110)                                                            \
    X(CmdTouchDocumentEntryKey, 111)                                                   \
    X(CmdQuitKey, 120)                                                                 \
    /* Keys handled by the loop itself. */                                             \
    X(CmdReturnInfoCenter, 130)                                                        \
    X(CmdNextField, 225)                                                               \
    X(CmdArticleAttributeOk, 180)                                                      \
    X(CmdNextControlByReturn, 200)                                                     \
    X(CmdNextControlByPageDown, 201)                                                   \
    X(CmdCloseWindowKey, 205)                                                          \
    X(CmdDeleteRow, 210)                                                               \
    X(CmdShiftDelete, 211)                                                             \
    X(CmdCalculationKey, 222)                                                          \
    X(CmdArticleSearchKey, 223)                                                        \
    X(CmdPartnerSearchKey, 224)                                                        \
    X(CmdDeleteKeyAssignment, 212)                                                     \
    X(CmdStoreCountedQuantity, 213)                                                    \
    /* The list popup menu (translated like the main menu). */                         \
    X(CmdPrintList, 4591)                                                              \
    X(CmdExportList, 4592)                                                             \
    /* Keys of the till windows. */                                                    \
    X(CmdTouchClear, 40210)                                                            \
    X(CmdTouchBackspace, 40211)                                                        \
    X(CmdTouchDigitFirst, 40400)    /* 40400..40409: the digit keys 0..9 */            \
    X(CmdTouchPadDigitFirst, 40410) /* 40410..40419: the number-pad digits 0..9 */     \
    X(CmdTouchEnter, 40999)

// The menu commands, one record each: X(name, number, fields of CommandRecord
// by name, in the order the struct declares them). Fields left out keep the
// defaults of CommandRecord: no key, no right, not closing first, no kind.
// The order is the menu's; where an item goes in the menu is said in
// menu_model.cpp.
#define VENDRANA_MENU_COMMANDS(X)                                                                       \
    /* "Belegverwaltung" > "Neu": the captions are the user's labels of the kinds. */                   \
    X(CmdNewQuote, 4501, .key = CmdNewQuoteKey, .kindLabel = true, .shortcut = "F1",                    \
      .closesFirst = true, .kind = DocumentKind::Quote, .opensEmptyDocument = true,                     \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdNewOrder, 4505, .key = CmdNewOrderKey, .kindLabel = true, .shortcut = "F2",                    \
      .closesFirst = true, .kind = DocumentKind::Order, .opensEmptyDocument = true,                     \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdNewDeliveryNote, 4509, .key = CmdNewDeliveryNoteKey, .kindLabel = true, .shortcut = "F3",      \
      .closesFirst = true, .kind = DocumentKind::DeliveryNote, .opensEmptyDocument = true,              \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdNewInvoice, 4513, .key = CmdNewInvoiceKey, .kindLabel = true, .shortcut = "F4",                \
      .closesFirst = true, .kind = DocumentKind::Invoice, .opensEmptyDocument = true,                   \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdNewCashSale, 4518, .key = CmdNewCashSaleKey, .kindLabel = true, .shortcut = "F5",              \
      .closesFirst = true, .kind = DocumentKind::CashSale, .opensEmptyDocument = true,                  \
      .group = HandlerGroup::DocumentWindows)                                                           \
    /* The purchase kinds under "Neu" run the actions of "Einkauf" and need the */                      \
    /* same purchasing right.                                                   */                      \
    X(CmdNewPurchaseOrderFromNew, 4514, .kindLabel = true, .shortcut = "F9",                            \
      .right = UserRight::RightPurchasing, .closesFirst = true, .kind = DocumentKind::PurchaseOrder,    \
      .opensEmptyDocument = true, .actionOf = CmdNewPurchaseOrder,                                      \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdNewIncomingInvoiceFromNew, 4515, .kindLabel = true, .right = UserRight::RightPurchasing,       \
      .closesFirst = true, .kind = DocumentKind::IncomingInvoice, .opensEmptyDocument = true,           \
      .actionOf = CmdNewIncomingInvoice, .group = HandlerGroup::DocumentWindows)                        \
    X(CmdNewInquiryFromNew, 4516, .kindLabel = true, .right = UserRight::RightPurchasing,               \
      .closesFirst = true, .kind = DocumentKind::Inquiry, .opensEmptyDocument = true,                   \
      .actionOf = CmdNewInquiry, .group = HandlerGroup::DocumentWindows)                                \
    /* "Belegverwaltung" */                                                                             \
    X(CmdEditDocument, 4502, .caption = "Ändern", .group = HandlerGroup::NotesAndInfoCenter)            \
    X(CmdDeleteDocument, 4503, .caption = "Löschen", .group = HandlerGroup::NotesAndInfoCenter)         \
    X(CmdDocumentStatus, 4504, .caption = "Status",                                                     \
      .group = HandlerGroup::NotesAndInfoCenter, .byRoutes = true)                                      \
    X(CmdPrintDocument, 4507, .caption = "Drucken",                                                     \
      .group = HandlerGroup::NotesAndInfoCenter, .byRoutes = true)                                      \
    X(CmdDocumentJournal, 4506, .caption = "Journaldruck", .group = HandlerGroup::ListPrintDialogs)     \
    /* "Touch-Funktionen" */                                                                            \
    X(CmdTouchTill, 4582, .key = CmdTouchTillKey, .caption = "Kassensystem", .shortcut = "F10",         \
      .right = UserRight::RightTouchTill, .closesFirst = true, .group = HandlerGroup::TouchWindows)     \
    X(CmdCashReports, 4584, .caption = "Kassenberichte", .right = UserRight::RightTouchTill,            \
      .closesFirst = true, .group = HandlerGroup::CashReports)                                          \
    X(CmdCashManagement, 4585, .caption = "Bargeld-Verwaltung", .right = UserRight::RightTouchTill,     \
      .closesFirst = true, .group = HandlerGroup::CashReports)                                          \
    X(CmdTouchDocumentEntry, 4586, .key = CmdTouchDocumentEntryKey, .caption = "Belegerfassung",        \
      .shortcut = "F11", .right = UserRight::RightTouchTill, .kind = DocumentKind::CashSale,            \
      .touchBase = true, .group = HandlerGroup::TouchWindows)                                           \
    X(CmdTouchKeyLayout, 4583, .caption = "Tastenbelegung", .right = UserRight::RightTouchTill,         \
      .closesFirst = true, .group = HandlerGroup::TouchWindows)                                         \
    /* "Offene Posten" */                                                                               \
    X(CmdOpenItems, 4517, .caption = "OP-Verwaltung", .right = UserRight::RightOpenItems,               \
      .closesFirst = true, .group = HandlerGroup::OpenItems)                                            \
    X(CmdOpenItemsList, 4581, .caption = "OP-Liste", .right = UserRight::RightOpenItems,                \
      .group = HandlerGroup::OpenItems)                                                                 \
    X(CmdDunning, 4580, .caption = "Mahnwesen", .right = UserRight::RightOpenItems, .closesFirst = true, \
      .group = HandlerGroup::OpenItems)                                                                 \
    /* "Stammdaten" */                                                                                  \
    X(CmdArticleMaster, 4526, .key = CmdArticleMasterKey, .caption = "Artikel", .shortcut = "F6",       \
      .right = UserRight::RightMasterData, .closesFirst = true, .group = HandlerGroup::ArticleWindow)   \
    X(CmdCustomerMaster, 4527, .key = CmdCustomerMasterKey, .caption = "Kunden", .shortcut = "F7",      \
      .right = UserRight::RightMasterData, .closesFirst = true,                                         \
      .group = HandlerGroup::PartnersAndCompany)                                                        \
    X(CmdSupplierMaster, 4528, .key = CmdSupplierMasterKey, .caption = "Lieferanten", .shortcut = "F8", \
      .right = UserRight::RightMasterData, .closesFirst = true,                                         \
      .group = HandlerGroup::PartnersAndCompany)                                                        \
    X(CmdProductGroups, 4529, .caption = "Warengruppen", .right = UserRight::RightMasterData,           \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdSpecialPriceLists, 4530, .caption = "Sonder-Preislisten", .right = UserRight::RightMasterData, \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdPaymentTerms, 4531, .caption = "Zahlungskonditionen", .right = UserRight::RightMasterData,     \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdDeliveryTerms, 4532, .caption = "Lieferkonditionen", .right = UserRight::RightMasterData,      \
      .closesFirst = true, .group = HandlerGroup::CodeTables)                                           \
    X(CmdCompanyData, 4533, .caption = "Firmen-Stammdaten", .right = UserRight::RightMasterData,        \
      .closesFirst = true, .group = HandlerGroup::PartnersAndCompany)                                   \
    X(CmdFormTexts, 4535, .caption = "Formulartexte", .right = UserRight::RightMasterData,              \
      .closesFirst = true, .group = HandlerGroup::SettingsWindows)                                      \
    /* "Auswertungen" */                                                                                \
    X(CmdEvaluationOverall, 4544, .caption = "Gesamt", .closesFirst = true,                             \
      .group = HandlerGroup::OverallAndSerialNumbers)                                                   \
    X(CmdEvaluationCustomers, 4540, .caption = "Kunden", .closesFirst = true,                           \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdEvaluationArticles, 4541, .caption = "Artikel", .closesFirst = true,                           \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdEvaluationProductGroups, 4542, .caption = "Warengruppen", .closesFirst = true,                 \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdEvaluationSuppliers, 4543, .caption = "Lieferanten", .closesFirst = true,                      \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdEvaluationUsers, 4546, .caption = "Benutzer", .closesFirst = true,                             \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdEvaluationProjects, 4547, .caption = "Projekte", .closesFirst = true,                          \
      .group = HandlerGroup::Evaluations)                                                               \
    X(CmdSerialNumberInquiry, 4548, .caption = "Seriennummern", .closesFirst = true,                    \
      .group = HandlerGroup::OverallAndSerialNumbers)                                                   \
    /* "Einkauf" */                                                                                     \
    X(CmdNewPurchaseOrder, 4550, .key = CmdNewPurchaseOrderKey, .caption = "Bestellung",                \
      .shortcut = "F9", .right = UserRight::RightPurchasing, .closesFirst = true,                       \
      .kind = DocumentKind::PurchaseOrder, .opensEmptyDocument = true,                                  \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdGoodsReceipt, 4553, .caption = "Wareneingang", .right = UserRight::RightPurchasing,            \
      .closesFirst = true, .kind = DocumentKind::PurchaseOrder, .group = HandlerGroup::GoodsReceipt)    \
    X(CmdNewIncomingInvoice, 4555, .caption = "Eingangsrechnung", .right = UserRight::RightPurchasing,  \
      .closesFirst = true, .kind = DocumentKind::IncomingInvoice, .opensEmptyDocument = true,           \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdOutstandingOrders, 4554, .caption = "Offene Bestellungen", .right = UserRight::RightPurchasing, \
      .group = HandlerGroup::GoodsReceipt)                                                              \
    X(CmdNewInquiry, 4556, .caption = "Anfrage", .right = UserRight::RightPurchasing,                   \
      .closesFirst = true, .kind = DocumentKind::Inquiry, .opensEmptyDocument = true,                   \
      .group = HandlerGroup::DocumentWindows)                                                           \
    X(CmdOrderProposal, 4557, .caption = "Bestellvorschlag", .right = UserRight::RightPurchasing,       \
      .group = HandlerGroup::ListPrintDialogs)                                                          \
    /* "Lager" */                                                                                       \
    X(CmdStockManagement, 4570, .caption = "Lagerverwaltung", .closesFirst = true,                      \
      .group = HandlerGroup::Stock)                                                                     \
    X(CmdStockJournal, 4571, .caption = "Lager-Journal", .group = HandlerGroup::Stock)                  \
    X(CmdStocktaking, 4572, .caption = "Inventur", .group = HandlerGroup::Stock)                        \
    /* The valuation is at purchase prices. */                                                          \
    X(CmdStockValuation, 4573, .caption = "Lagerbewertung", .right = UserRight::RightPurchasePrices,    \
      .group = HandlerGroup::ListPrintDialogs)                                                          \
    /* "Einstellungen" */                                                                               \
    X(CmdOptions, 4560, .caption = "Optionen", .right = UserRight::RightSettings, .closesFirst = true,  \
      .group = HandlerGroup::SettingsWindows)                                                           \
    X(CmdUserManagement, 4561, .caption = "Benutzerverwaltung", .right = UserRight::RightUserAdmin,     \
      .closesFirst = true, .group = HandlerGroup::SettingsWindows)                                      \
    /* "Datenbank": the restore replaces every workstation's data, a settings matter; */                \
    /* the backup holds all of it, and needs the same right.                        */                  \
    X(CmdDataExport, 4545, .caption = "Datenexport", .closesFirst = true,                               \
      .group = HandlerGroup::AboutExportImport)                                                         \
    X(CmdDataImport, 4534, .caption = "Datenimport", .right = UserRight::RightSettings,                 \
      .closesFirst = true, .group = HandlerGroup::AboutExportImport)                                    \
    X(CmdBackupDatabase, 4598, .caption = "Datenbank sichern", .right = kWholeDatabaseRight,            \
      .group = HandlerGroup::NotesAndInfoCenter)                                                        \
    X(CmdRestoreDatabase, 4597, .caption = "Datenbank rücksichern", .right = kWholeDatabaseRight,       \
      .group = HandlerGroup::AboutExportImport)                                                         \
    /* "Exit" */                                                                                        \
    X(CmdQuit, 4599, .key = CmdQuitKey, .caption = "Programm beenden",                                  \
      .group = HandlerGroup::NotesAndInfoCenter)                                                        \
    /* "?" */                                                                                           \
    X(CmdManual, 4562, .caption = "Handbuch", .group = HandlerGroup::NotesAndInfoCenter)                \
    X(CmdAbout, 4563, .caption = "Info", .closesFirst = true, .group = HandlerGroup::AboutExportImport)

#define VENDRANA_COMMAND_ENUM_ENTRY(id, number, ...) id = number,
enum Command : int {
    VENDRANA_KEY_COMMANDS(VENDRANA_COMMAND_ENUM_ENTRY)
    VENDRANA_MENU_COMMANDS(VENDRANA_COMMAND_ENUM_ENTRY)
};
#undef VENDRANA_COMMAND_ENUM_ENTRY

// One menu command. Texts are UTF-8 literals.
struct CommandRecord {
    Command command;
    const char* name;
    int key = 0;                  // keyboard alias on the InfoCenter (a Cmd…Key), 0 when none
    const char* caption = "";     // menu caption before the tab
    bool kindLabel = false;       // caption: the user's label of `kind` (DocLabels.DocLabel)
    const char* shortcut = "";    // key label after the tab ("F1"), may be empty
    UserRight right = UserRight::None; // right of the menu title or item; also guards the key
    bool closesFirst = false;     // CloseChildWindow before the action
    std::optional<DocumentKind> kind; // set as OpenDocument.CurrentDocBase before the action
    bool opensEmptyDocument = false;  // sets OpenDocument.EditExistingDoc := 0 first
    bool touchBase = false;       // the kind's touch base instead of its code (touch entry)
    int actionOf = 0;             // runs the action of that command instead of its own; 0: its own
    // The handler group that acts on the command: its handler file attaches
    // the command's action (RegisterCommandAction), or, with `byRoutes`, its
    // routes take the command from the window in front (OnCommand). Every
    // menu record names one; a test checks that each has its action.
    HandlerGroup group = HandlerGroup::Count;
    bool byRoutes = false;
};

#define VENDRANA_COMMAND_RECORD(id, number, ...) CommandRecord{.command = id, .name = #id, __VA_ARGS__},
inline constexpr auto MenuCommandRecords = std::to_array({VENDRANA_MENU_COMMANDS(VENDRANA_COMMAND_RECORD)});
#undef VENDRANA_COMMAND_RECORD

// The record of a menu command; nullptr for every other number.
constexpr const CommandRecord* FindCommandRecord(int command)
{
    for (const CommandRecord& record : MenuCommandRecords)
        if (record.command == command)
            return &record;
    return nullptr;
}

// Name and number of every command, keys and menu commands alike.
#define VENDRANA_COMMAND_LIST_ENTRY(id, number, ...) std::pair<std::string_view, int>{#id, number},
inline constexpr auto AllCommandNumbers = std::to_array(
    {VENDRANA_KEY_COMMANDS(VENDRANA_COMMAND_LIST_ENTRY) VENDRANA_MENU_COMMANDS(VENDRANA_COMMAND_LIST_ENTRY)});
#undef VENDRANA_COMMAND_LIST_ENTRY

} // namespace vendrana
