#include "app/masterdata/record_deletion_store.h"

#include "app/base/message_places.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/db/sql_keys.h"

#include <functional>

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {

// The reads of one check. Each read has its own place number; the first
// that fails ends the check and names its place and the database's reason.
class CheckReads {
public:
    CheckReads(int connection, DeleteCheck& check) : connection_(connection), check_(check) { check_.ok = true; }

    // SELECT COUNT(*) …: the count into `into`.
    bool Count(const QString& sql, const db::Params& params, int place, int& into)
    {
        const db::CountRead count = db::CountRows(connection_, sql, params);
        if (!count.ok)
            return Fail(count.error, place);
        into = static_cast<int>(count.count);
        return true;
    }

    // The first row of `sql`, taken by `take`; `found` tells whether there was one.
    bool FirstRow(const QString& sql, const db::Params& params, int place, bool& found,
                  const std::function<void(const db::Query&)>& take)
    {
        db::Query q = db::QueryDatabase(connection_, sql, params);
        found = q.NextRow();
        if (found)
            take(q);
        if (!q.ok())
            return Fail(q.error(), place);
        return true;
    }

    // The first column of the first row as a text ("" when there is none).
    bool Value(const QString& sql, const db::Params& params, int place, QString& into)
    {
        bool ok = true;
        const QString value = db::QueryValue(connection_, sql, params, QString(), &ok);
        if (!ok)
            return Fail(db::LastDatabaseError(connection_), place);
        into = value;
        return true;
    }

private:
    bool Fail(const QString& error, int place)
    {
        check_.ok = false;
        check_.error = error;
        check_.failedPlace = place;
        return false;
    }

    int connection_;
    DeleteCheck& check_;
};

// The two address tables that refer to a condition by `column`, counted together.
bool CountAddresses(CheckReads& reads, const char* column, const QString& key, int customerPlace, int supplierPlace,
                    int& into)
{
    const QString c = QString::fromLatin1(column);
    int customers = 0, suppliers = 0;
    if (!reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE ") + db::SameKeySql(c), {key}, customerPlace,
                     customers)
        || !reads.Count(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE ") + db::SameKeySql(c), {key}, supplierPlace,
                        suppliers))
        return false;
    into = customers + suppliers;
    return true;
}

struct Statement {
    QString sql;
    db::Params params;
};

// The statement that deletes the record itself (the first for an article).
Statement MainDelete(const DeleteTarget& t)
{
    const QString& k = t.key;
    switch (t.list) {
    case DeleteList::Articles:
        return {QStringLiteral("DELETE FROM Artikel WHERE Artikelnummer = ?"), {k}};
    case DeleteList::Customers:
        return {QStringLiteral("DELETE FROM Kunden WHERE Kundennummer = ?"), {k}};
    case DeleteList::Suppliers:
        return {QStringLiteral("DELETE FROM Lieferanten WHERE LiefNr = ?"), {k}};
    case DeleteList::ProductGroups:
        return {QStringLiteral("DELETE FROM Warengruppen WHERE WG = ?"), {k}};
    case DeleteList::DeliveryTerms:
        return {QStringLiteral("DELETE FROM Lieferkonditionen WHERE LK = ?"), {k}};
    case DeleteList::PaymentTerms:
        return {QStringLiteral("DELETE FROM Zahlungskonditionen WHERE ZK = ?"), {k}};
    case DeleteList::PriceLists:
        return {QStringLiteral("DELETE FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste")), {k}};
    case DeleteList::PriceListArticles:
        return {QStringLiteral("DELETE FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste"))
                    + QStringLiteral(" AND ArtNr = ?"),
                {t.listName, k}};
    case DeleteList::StoragePlaces:
        return {QStringLiteral("DELETE FROM Lagerplatz WHERE Lagerbezeichnung = ? AND Artikelnummer = ?"),
                {k, t.article}};
    case DeleteList::Users:
        return {QStringLiteral("DELETE FROM Benutzer WHERE Name = ?"), {k}};
    case DeleteList::ExportTemplates:
        return {QStringLiteral("DELETE FROM Datenexport WHERE Bezeichnung = ?"), {k}};
    case DeleteList::ImportTemplates:
        return {QStringLiteral("DELETE FROM Datenimport WHERE Bezeichnung = ?"), {k}};
    }
    return {};
}

// What goes with an article: the bill of materials it is the set of, and
// its storage places that hold no stock.
const QString kSetRowsDelete = QStringLiteral("DELETE FROM Stueckliste WHERE Setartikel = ?");
const QString kEmptyPlacesDelete = QStringLiteral(
    "DELETE FROM Lagerplatz WHERE Artikelnummer = ? "
    "AND CAST(REPLACE(COALESCE(Lagerstand_U, ''), ',', '.') AS REAL) = 0");

} // namespace

DeleteCheck CheckDeletion(const DeleteTarget& t, int connection)
{
    DeleteCheck check;
    CheckReads reads(connection, check);
    DeleteFacts& f = check.facts;
    const QString& k = t.key;
    switch (t.list) {
    case DeleteList::Articles:
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr = ?"), {k}, PlaceArticleDeleteBomUses, f.uses)
               && reads.FirstRow(
                   QStringLiteral("SELECT Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ?"), {k},
                   PlaceArticleDeleteCheck, f.articleFound,
                   [&f](const db::Query& q) {
                       f.articleQuantities = {q.ColumnText(0), q.ColumnText(1), q.ColumnText(2)};
                   })
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Zaehlliste WHERE ArtNr = ?"), {k}, PlaceArticleDeleteCountRows,
                              f.countListRows));
        break;
    case DeleteList::Customers:
        // Every record that still refers to the customer is counted.
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Kundennummer = ? AND Status = 'offen'"),
                           {k}, PlaceCustomerDeleteOpenInvoices, f.uses)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Auftrag_Head WHERE Kundennummer = ? "
                                             "AND Status IN ('offen', 'teilgeliefert')"),
                              {k}, PlaceCustomerDeleteOpenOrders, f.openOrders)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Lieferschein_Head WHERE Kundennummer = ? "
                                             "AND Status IN ('offen', 'teilgeliefert')"),
                              {k}, PlaceCustomerDeleteOpenDeliveryNotes, f.openDeliveryNotes)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Rechnungsadresse = ? "
                                             "AND Kundennummer <> Rechnungsadresse"),
                              {k}, PlaceCustomerDeleteBillingAddressOf, f.billingAddressOf)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM Einstellungen WHERE Touchkunde = ?"), {k},
                              PlaceCustomerDeleteTillCustomer, f.tillCustomer));
        break;
    case DeleteList::Suppliers:
        (void)(reads.Count(QStringLiteral("SELECT COUNT(*) FROM Bestellung_Head WHERE LiefNr = ? "
                                          "AND Status IN ('offen', 'teilgeliefert')"),
                           {k}, PlaceSupplierDeleteOpenOrders, f.uses)
               && reads.Count(QStringLiteral("SELECT COUNT(*) FROM ER_Head WHERE LiefNr = ? AND Status = 'offen'"), {k},
                              PlaceSupplierDeleteOpenInvoices, f.openIncomingInvoices));
        break;
    case DeleteList::ProductGroups:
        (void)reads.Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE ") + db::SameKeySql(QStringLiteral("ArtWG")), {k}, PlaceProductGroupDeleteArticles, f.uses);
        break;
    case DeleteList::DeliveryTerms:
        (void)CountAddresses(reads, "LKond", k, PlaceDeliveryTermsDeleteCustomers, PlaceDeliveryTermsDeleteSuppliers, f.uses);
        break;
    case DeleteList::PaymentTerms:
        (void)CountAddresses(reads, "ZKond", k, PlacePaymentTermsDeleteCustomers, PlacePaymentTermsDeleteSuppliers, f.uses);
        break;
    case DeleteList::PriceLists:
        (void)reads.Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE ") + db::SameKeySql(QStringLiteral("SonderPL")), {k}, PlacePriceListDeleteCustomers, f.uses);
        break;
    case DeleteList::StoragePlaces:
        // The article's default place as stored now, not as a record of
        // the window remembers it.
        (void)(reads.Value(QStringLiteral("SELECT Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                           {t.article}, PlaceStoragePlaceDefault, f.defaultPlace)
               // The stock of the whole place: every row of it counts (an
               // older database may hold the place in several rows).
               && reads.FirstRow(QStringLiteral("SELECT COUNT(*), group_concat(COALESCE(Lagerstand_U, ''), '|') "
                                                "FROM Lagerplatz WHERE Lagerbezeichnung = ? AND Artikelnummer = ?"),
                                 {k, t.article}, PlaceStoragePlaceStock, f.articleFound, [&f](const db::Query& q) {
                                     f.articleFound = q.ColumnText(0).toLongLong() > 0;
                                     platform::Money sum;
                                     for (const QString& stock : q.ColumnText(1).split(QLatin1Char('|'))) {
                                         const platform::Money value = platform::Money::ReadStored(stock);
                                         if (value.IsValid())
                                             sum += value;
                                     }
                                     f.placeStock = sum.ToText(9);
                                 }));
        break;
    case DeleteList::PriceListArticles:
    case DeleteList::Users:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        // Nothing refers to these records: there is nothing to check.
        break;
    }
    return check;
}

bool ShownRowOf(const DeleteTarget& t, QString* table, RecordKey* key)
{
    switch (t.list) {
    case DeleteList::Articles:
        *table = QStringLiteral("Artikel");
        *key = KeyOf(QStringLiteral("Artikelnummer"), t.key);
        return true;
    case DeleteList::Customers:
        *table = QStringLiteral("Kunden");
        *key = KeyOf(QStringLiteral("Kundennummer"), t.key);
        return true;
    case DeleteList::Suppliers:
        *table = QStringLiteral("Lieferanten");
        *key = KeyOf(QStringLiteral("LiefNr"), t.key);
        return true;
    case DeleteList::ProductGroups:
        *table = QStringLiteral("Warengruppen");
        *key = KeyOf(QStringLiteral("WG"), t.key);
        return true;
    case DeleteList::DeliveryTerms:
        *table = QStringLiteral("Lieferkonditionen");
        *key = KeyOf(QStringLiteral("LK"), t.key);
        return true;
    case DeleteList::PaymentTerms:
        *table = QStringLiteral("Zahlungskonditionen");
        *key = KeyOf(QStringLiteral("ZK"), t.key);
        return true;
    case DeleteList::PriceListArticles:
        *table = QStringLiteral("Sonderpreislisten");
        *key = {{QStringLiteral("Preisliste"), QStringLiteral("ArtNr")},
                {t.listName, t.key},
                {QStringLiteral("Preisliste")}};
        return true;
    case DeleteList::Users:
        *table = QStringLiteral("Benutzer");
        *key = KeyOf(QStringLiteral("Name"), t.key);
        return true;
    case DeleteList::PriceLists:
    case DeleteList::StoragePlaces:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return false;
    }
    return false;
}

DeleteResult DeleteRecord(const DeleteTarget& t, int connection)
{
    DeleteResult result;
    const Statement main = MainDelete(t);
    result.sql = main.sql;
    if (t.list == DeleteList::Articles)
        result.sql += QStringLiteral("; ") + kSetRowsDelete + QStringLiteral("; ") + kEmptyPlacesDelete;

    const bool committed = db::RunInTransaction(connection, [&]() {
        const DeleteCheck check = CheckDeletion(t, connection);
        result.facts = check.facts;
        if (!check.ok) {
            result.outcome = DeleteOutcome::CheckFailed;
            result.error = check.error;
            result.failedPlace = check.failedPlace;
            return false;
        }
        if (DeleteRefusal(t, check.facts)) {
            result.outcome = DeleteOutcome::Refused;
            return false;
        }
        // The row as the window shows it: one changed or deleted meanwhile
        // is not deleted unseen.
        QString shownTable;
        RecordKey shownKey;
        if (!t.shown.empty() && ShownRowOf(t, &shownTable, &shownKey)) {
            const ShownRecordWrite shown =
                CheckShownRecordBeforeDelete(connection, shownTable, shownKey, t.shown, t.asShown);
            switch (shown.outcome) {
            case ShownRecordOutcome::Written:
                break;
            case ShownRecordOutcome::Gone:
                result.outcome = DeleteOutcome::Gone;
                return false;
            case ShownRecordOutcome::Clashing:
                result.outcome = DeleteOutcome::Changed;
                result.now = shown.now;
                return false;
            default:
                result.outcome = DeleteOutcome::Failed;
                result.error = shown.error;
                return false;
            }
        }
        if (t.list == DeleteList::Users) {
            // The user store keeps the last user with "Benutzerverwaltung".
            const users::UserSaveResult deleted = users::DeleteUser(t.key);
            result.outcome = deleted.ok ? DeleteOutcome::Deleted
                           : deleted.error == QLatin1String(db::kNoRowChanged) ? DeleteOutcome::NotFound
                                                                               : DeleteOutcome::Failed;
            result.error = deleted.error;
            return deleted.ok;
        }
        switch (db::ExecuteUpdateOfOneRow(connection, main.sql, main.params)) {
        case db::RowUpdate::Changed:
            break;
        case db::RowUpdate::NoRowChanged:
            result.outcome = DeleteOutcome::NotFound;
            return false;
        case db::RowUpdate::Failed:
            result.outcome = DeleteOutcome::Failed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        if (t.list == DeleteList::Articles
            && (!db::ExecuteUpdate(connection, kSetRowsDelete, {t.key})
                || !db::ExecuteUpdate(connection, kEmptyPlacesDelete, {t.key}))) {
            result.outcome = DeleteOutcome::Failed;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        result.outcome = DeleteOutcome::Deleted;
        return true;
    });
    if (!committed && result.outcome == DeleteOutcome::Deleted) {
        result.outcome = DeleteOutcome::Failed;
        result.error = db::LastDatabaseError(connection);
    }
    return result;
}

} // namespace vendrana::masterdata
