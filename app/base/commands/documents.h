#pragma once
// The command numbers of the documents ("Belegverwaltung", the document kinds of "Einkauf").
// A file includes the parts whose commands it names; the whole registry
// (app/shell/commands.h) is for the few that need every command: the
// command table, the menu and the uniqueness and next-free tests in
// tests/loop, which print the next free number of each band.
#include "app/base/commands/command.h"

namespace vendrana {

// Commands without a menu record: X(name, number).
#define VENDRANA_KEY_COMMANDS_DOCUMENTS(X) \
    X(CmdArticleAttributeOk, 180)

// Menu commands: X(name, number, fields of CommandRecord by name, in the
// order the struct declares them).
#define VENDRANA_MENU_COMMANDS_DOCUMENTS(X)                                                            \
    /* "Belegverwaltung" > "Neu": the captions are the user's labels of the kinds. */                  \
    X(CmdNewQuote, 4501, .key = CmdNewQuoteKey, .kindLabel = true, .shortcut = "F1",                   \
      .closesFirst = true, .kind = DocumentKind::Quote, .opensEmptyDocument = true,                    \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewOrder, 4505, .key = CmdNewOrderKey, .kindLabel = true, .shortcut = "F2",                   \
      .closesFirst = true, .kind = DocumentKind::Order, .opensEmptyDocument = true,                    \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewDeliveryNote, 4509, .key = CmdNewDeliveryNoteKey, .kindLabel = true, .shortcut = "F3",     \
      .closesFirst = true, .kind = DocumentKind::DeliveryNote, .opensEmptyDocument = true,             \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewInvoice, 4513, .key = CmdNewInvoiceKey, .kindLabel = true, .shortcut = "F4",               \
      .closesFirst = true, .kind = DocumentKind::Invoice, .opensEmptyDocument = true,                  \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewCashSale, 4518, .key = CmdNewCashSaleKey, .kindLabel = true, .shortcut = "F5",             \
      .closesFirst = true, .kind = DocumentKind::CashSale, .opensEmptyDocument = true,                 \
      .group = HandlerGroup::DocumentWindows)                                                          \
    /* The purchase kinds under "Neu" run the actions of "Einkauf" and need the */                     \
    /* same purchasing right.                                                   */                     \
    X(CmdNewPurchaseOrderFromNew, 4514, .kindLabel = true, .shortcut = "F9",                           \
      .right = UserRight::RightPurchasing, .closesFirst = true, .kind = DocumentKind::PurchaseOrder,   \
      .opensEmptyDocument = true, .actionOf = CmdNewPurchaseOrder,                                     \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewIncomingInvoiceFromNew, 4515, .kindLabel = true, .right = UserRight::RightPurchasing,      \
      .closesFirst = true, .kind = DocumentKind::IncomingInvoice, .opensEmptyDocument = true,          \
      .actionOf = CmdNewIncomingInvoice, .group = HandlerGroup::DocumentWindows)                       \
    X(CmdNewInquiryFromNew, 4516, .kindLabel = true, .right = UserRight::RightPurchasing,              \
      .closesFirst = true, .kind = DocumentKind::Inquiry, .opensEmptyDocument = true,                  \
      .actionOf = CmdNewInquiry, .group = HandlerGroup::DocumentWindows)                               \
    X(CmdEditDocument, 4502, .caption = "Ändern", .group = HandlerGroup::NotesAndInfoCenter)           \
    X(CmdDeleteDocument, 4503, .caption = "Löschen", .group = HandlerGroup::NotesAndInfoCenter)        \
    X(CmdDocumentStatus, 4504, .caption = "Status",                                                    \
      .group = HandlerGroup::NotesAndInfoCenter, .byRoutes = true)                                     \
    X(CmdPrintDocument, 4507, .caption = "Drucken",                                                    \
      .group = HandlerGroup::NotesAndInfoCenter, .byRoutes = true)                                     \
    X(CmdDocumentJournal, 4506, .caption = "Journaldruck", .group = HandlerGroup::ListPrintDialogs)    \
    X(CmdNewPurchaseOrder, 4550, .key = CmdNewPurchaseOrderKey, .caption = "Bestellung",               \
      .shortcut = "F9", .right = UserRight::RightPurchasing, .closesFirst = true,                      \
      .kind = DocumentKind::PurchaseOrder, .opensEmptyDocument = true,                                 \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewIncomingInvoice, 4555, .caption = "Eingangsrechnung", .right = UserRight::RightPurchasing, \
      .closesFirst = true, .kind = DocumentKind::IncomingInvoice, .opensEmptyDocument = true,          \
      .group = HandlerGroup::DocumentWindows)                                                          \
    X(CmdNewInquiry, 4556, .caption = "Anfrage", .right = UserRight::RightPurchasing,                  \
      .closesFirst = true, .kind = DocumentKind::Inquiry, .opensEmptyDocument = true,                  \
      .group = HandlerGroup::DocumentWindows)

VENDRANA_KEY_COMMANDS_DOCUMENTS(VENDRANA_COMMAND_CONSTANT)
VENDRANA_MENU_COMMANDS_DOCUMENTS(VENDRANA_COMMAND_CONSTANT)

} // namespace vendrana
