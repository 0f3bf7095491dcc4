#pragma once
// The rules of deleting a master or settings record: what the checks found
// refuses the delete, the question before it and the text of a failure.
// Plain code over what the deletion store read (record_deletion_store.h).
#include "app/base/reference_rules.h"
#include "app/shell/messages.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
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

// The rows that name a row to be deleted under one statement of
// app/base/reference_rules.h, found when no other row of the target keeps
// the key named (a price list lives on in its other rows).
struct ReferenceUse {
    const ReferenceRule* rule = nullptr;
    QString key;       // the key of the deleted row as stored
    int refusing = 0;  // rows that refuse the delete
    int goingWith = 0; // rows that go with it (GoesWith)
};

// What the checks found, as stored.
struct DeleteFacts {
    int uses = 0;                  // the count of the list's check
    QStringList articleQuantities; // article: Lagerstand, Reserviert, Bestellt as stored (none when no row)
    int countListRows = 0;         // article: its rows in the unbooked count list
    QString placeStock;            // storage place: the Lagerstand_U of its rows, summed
    QString defaultPlace;          // storage place: the article's default place as stored
    bool articleFound = true;      // article / storage place row exists
    // Customers: open orders and delivery notes, and the customers whose
    // invoices go to this one (`Rechnungsadresse`). Suppliers: open
    // incoming invoices.
    int openOrders = 0;
    int openDeliveryNotes = 0;
    int billingAddressOf = 0;
    int openIncomingInvoices = 0;
    // Customers: the settings rows naming the customer as the till's
    // customer (`Einstellungen.Touchkunde`); the till would sell to a
    // customer that is not stored.
    int tillCustomer = 0;
    // Articles: the price lists holding no other article's price (they go
    // with the article's special prices) that customers still name, and
    // how many customers.
    QString emptiedLists;
    int emptiedListCustomers = 0;
    // Every statement whose target is the deleted row's table, but those
    // whose documents keep the code.
    std::vector<ReferenceUse> references;
};

// What is to be deleted.
struct DeleteTarget {
    DeleteList list = DeleteList::ProductGroups;
    QString key;
    QString listName;     // price-list articles: the list (field 5720)
    QString article;      // storage places: the article shown
    QString defaultPlace; // storage places: the article's default place (read again inside the transaction)
    QString loggedInUser; // users: Session.UserName
    // The right the delete needs, read as stored inside its transaction.
    UserRight right = UserRight::None;
    // What the window shows of the row (its list row): checked again inside
    // the delete's transaction (CheckShownRecordBeforeDelete), so that a row
    // changed or deleted elsewhere since is not deleted unseen. Empty: the
    // row is not compared.
    RecordValues shown;
    RenderAsShown asShown;
    // A whole price list: its rows as the window lists them (article,
    // description, price, discount and minimum-quantity cells), checked
    // again inside the transaction; none when the window lists another
    // list's rows. `qtyDecimals` renders the stored rows alike.
    std::optional<std::vector<QStringList>> shownListRows;
    int qtyDecimals = 2;
};

// True when a stored quantity reads as 0 (empty, "0", "0,00"; comma or point).
bool QuantityIsZero(const QString& stored);
// The refusal of the checks; nullopt when the delete may be asked for. A
// row still naming the record under a statement that refuses is said in
// that statement's words, after the list's own refusal when there is one.
std::optional<MessageText> DeleteRefusal(const DeleteTarget& target, const DeleteFacts& facts);
// The question before the delete.
MessageText DeleteQuestion(const DeleteTarget& target);
// The first line of the failure message.
MessageText DeleteFailureText(const DeleteTarget& target);

} // namespace vendrana::masterdata
