#pragma once
// Deleting the marked entry of a master or settings list with the Delete
// key: which list of which window deletes what, the checks that refuse a
// record still in use, the question, and the delete itself.
//
// The checks run twice: once before the question, so that a refusal is
// said at once, and again inside the BEGIN IMMEDIATE transaction of the
// delete, so that a use made meanwhile at another workstation still refuses.
#include "app/shell/messages.h"
#include "app/shell/user_rights.h"

#include <QString>
#include <optional>
#include <vector>

namespace vendrana::masterdata {

enum class DeleteList {
    Articles,          // 5151, window 3
    Customers,         // 5350, window 4
    Suppliers,         // 4850, window 5
    ProductGroups,     // 5450, window 6
    DeliveryTerms,     // 5550, window 7
    PaymentTerms,      // 5650, window 8
    PriceLists,        // 5750, window 9
    PriceListArticles, // 5757, window 9
    StoragePlaces,     // 2560, window 80
    Users,             // 1650, window 68
    ExportTemplates,   // 5982, window 89
    ImportTemplates,   // 5992, window 90
};

struct DeleteCase {
    DeleteList list;
    int window;
    int control;
    // Report lists: the column holding the key; -1: a list box (the entry).
    int keyColumn;
    // The right a user needs to delete here; nullopt: none beyond opening the window.
    std::optional<UserRight> right;
    // Place numbers of a failed delete, without and with a language file;
    // shortWithLanguage: with a language file only the first line is shown.
    int failurePlace, failurePlaceWithLanguage;
    bool shortWithLanguage;
};

// Every list the Delete key serves, one row each.
const std::vector<DeleteCase>& DeleteCases();
// The case of `control` in `window`; nullptr when the Delete key does nothing there.
const DeleteCase* FindDeleteCase(int window, int control);

// What the checks found.
struct DeleteFacts {
    int uses = 0;               // the count of the list's check
    bool hasQuantities = false; // article: stock, reserved or ordered not 0
    bool inCountList = false;   // article: a row of the unbooked count list
    bool placeHasStock = false; // storage place: its stock is not 0
    QString defaultPlace;       // storage place: the article's default place as stored
    bool articleFound = true;   // article / storage place row exists
    // Customers: open orders and delivery notes, and the customers whose
    // invoices go to this one (`Rechnungsadresse`). Suppliers: open
    // incoming invoices.
    int openOrders = 0;
    int openDeliveryNotes = 0;
    int billingAddressOf = 0;
    int openIncomingInvoices = 0;
};

// What is to be deleted.
struct DeleteTarget {
    DeleteList list = DeleteList::ProductGroups;
    QString key;
    QString listName;     // price-list articles: the list (field 5720)
    QString article;      // storage places: the article shown
    QString defaultPlace; // storage places: the article's default place (read again inside the transaction)
    QString loggedInUser; // users: Session.UserName
};

// ---------------------------------------------------------------------------
// Rules

// True when a stored quantity reads as 0 (empty, "0", "0,00"; comma or point).
bool QuantityIsZero(const QString& stored);
// The refusal of the checks; nullopt when the delete may be asked for.
std::optional<MessageText> DeleteRefusal(const DeleteTarget& target, const DeleteFacts& facts);
// The question before the delete.
MessageText DeleteQuestion(const DeleteTarget& target);
// The first line of the failure message.
MessageText DeleteFailureText(const DeleteTarget& target);

// ---------------------------------------------------------------------------
// Database

struct [[nodiscard]] DeleteCheck {
    bool ok = false;
    QString error;
    int failedPlace = 0; // place number of the failed check query
    DeleteFacts facts;
};
DeleteCheck CheckDeletion(const DeleteTarget& target, int db = 0);

enum class DeleteOutcome {
    Deleted,
    Refused,     // the checks inside the transaction refuse (facts tell why)
    CheckFailed, // a check query failed: nothing deleted
    NotFound,    // no row with this key: nothing deleted
    Failed,      // the delete failed
};
struct [[nodiscard]] DeleteResult {
    DeleteOutcome outcome = DeleteOutcome::Failed;
    DeleteFacts facts;
    QString error;
    int failedPlace = 0;
    QString sql; // the delete statement(s), with "?" placeholders
};
// Checks again and deletes in one BEGIN IMMEDIATE transaction. An article
// takes its bill-of-materials rows (as the set article) and its storage
// places without stock with it; a price list all its rows.
DeleteResult DeleteRecord(const DeleteTarget& target, int db = 0);

} // namespace vendrana::masterdata
