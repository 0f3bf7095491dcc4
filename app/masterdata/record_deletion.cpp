#include "app/masterdata/record_deletion.h"

#include "app/base/message_places.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/shell/user_management_store.h"
#include "app/base/window_numbers.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

namespace vendrana::masterdata {

namespace db = platform::db;

namespace {
// Lists of windows that are built elsewhere; their numbers are fixed here so
// that the Delete key works there as soon as the windows exist.
constexpr int kStoragePlaceList = 2560;
constexpr int kUserList = 1650;
constexpr int kExportTemplateList = 5982;
constexpr int kImportTemplateList = 5992;

QString Fixed(const char* text)
{
    return QString::fromUtf8(text);
}

QString Count(int n)
{
    return QString::number(n);
}

// "Wollen Sie <lead> <key> wirklich löschen?"
MessageText AskFor(const char* lead, const QString& key)
{
    MessageText question;
    question.Fixed(Fixed(lead)).Blank().Value(key).Blank().Fixed(QStringLiteral("wirklich löschen?"));
    return question;
}

// "<noun> <key> konnte nicht gelöscht werden"
MessageText NotDeleted(const char* noun, const QString& key)
{
    MessageText text;
    text.Fixed(Fixed(noun)).Blank().Value(key).Blank().Fixed(QStringLiteral("konnte nicht gelöscht werden"));
    return text;
}

// "<first>" LF CR "<lead> n <tail>"
MessageText InUse(const char* first, const char* lead, int n, const char* tail)
{
    MessageText text;
    text.Fixed(Fixed(first)).Break().Fixed(Fixed(lead)).Blank().Value(Count(n)).Blank().Fixed(Fixed(tail));
    return text;
}

// A counting check: the count, or the failure with its place.
struct Counted {
    bool ok = true;
    int count = 0;
    QString error;
    int place = 0;
};
Counted CountRows(int connection, const QString& sql, const db::Params& params, int place)
{
    bool ok = true;
    const QString value = db::QueryValue(connection, sql, params, QStringLiteral("0"), &ok);
    if (!ok)
        return {false, 0, db::LastDatabaseError(connection), place};
    return {true, static_cast<int>(platform::TextToInteger(value)), {}, 0};
}

// The two address tables that refer to a condition by `column`.
Counted CountAddresses(int connection, const char* column, const QString& key, int customerPlace, int supplierPlace)
{
    const QString c = QString::fromLatin1(column);
    const Counted customers =
        CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE %1 = ?").arg(c), {key}, customerPlace);
    if (!customers.ok)
        return customers;
    const Counted suppliers = CountRows(
        connection, QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE %1 = ?").arg(c), {key}, supplierPlace);
    if (!suppliers.ok)
        return suppliers;
    return {true, customers.count + suppliers.count, {}, 0};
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
        return {QStringLiteral("DELETE FROM Sonderpreislisten WHERE Preisliste = ?"), {k}};
    case DeleteList::PriceListArticles:
        return {QStringLiteral("DELETE FROM Sonderpreislisten WHERE Preisliste = ? AND ArtNr = ?"), {t.listName, k}};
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

const std::vector<DeleteCase>& DeleteCases()
{
    constexpr auto master = UserRight::RightMasterData;
    static const std::vector<DeleteCase> cases{
        {DeleteList::Articles, ArticleMasterWindowNo, ArticleList, 0, master, 24069, 24069, true},
        {DeleteList::Customers, CustomerMasterWindowNo, CustomerList, 0, master, 24178, 24184, false},
        {DeleteList::Suppliers, SupplierMasterWindowNo, SupplierList, 0, master, 24285, 24291, false},
        {DeleteList::ProductGroups, ProductGroupMasterWindowNo, ProductGroupDesign().List(), -1, master, 24358, 24364,
         false},
        {DeleteList::DeliveryTerms, DeliveryTermsMasterWindowNo, DeliveryTermsDesign().List(), -1, master, 24450,
         24456, false},
        {DeleteList::PaymentTerms, PaymentTermsMasterWindowNo, PaymentTermsDesign().List(), -1, master, 24541, 24547,
         false},
        {DeleteList::PriceLists, SpecialPriceListsWindowNo, PriceListNames, -1, master, 24885, 24891, false},
        {DeleteList::PriceListArticles, SpecialPriceListsWindowNo, PriceListRows, 0, master, 24927, 24935, false},
        {DeleteList::StoragePlaces, StockManagementWindowNo, kStoragePlaceList, 0, std::nullopt, 24717, 24723, false},
        {DeleteList::Users, UserManagementWindowNo, kUserList, 1, UserRight::RightUserAdmin, 24981, 24987, false},
        {DeleteList::ExportTemplates, DataExportWindowNo, kExportTemplateList, -1, std::nullopt, 24581, 24587, false},
        {DeleteList::ImportTemplates, DataImportWindowNo, kImportTemplateList, -1, std::nullopt, 24621, 24621, true},
    };
    return cases;
}

const DeleteCase* FindDeleteCase(int window, int control)
{
    for (const DeleteCase& c : DeleteCases())
        if (c.window == window && c.control == control)
            return &c;
    return nullptr;
}

bool QuantityIsZero(const QString& stored)
{
    return platform::Money::ReadStored(stored).IsZero();
}

std::optional<MessageText> DeleteRefusal(const DeleteTarget& t, const DeleteFacts& f)
{
    const int n = f.uses;
    switch (t.list) {
    case DeleteList::Articles:
        if (n > 0)
            return InUse("Artikel kann nicht gelöscht werden", "Diese Artikel ist noch", n,
                         "Stueckliste(n) zugeordnet!");
        if (f.hasQuantities)
            return MessageText().Fixed(
                QStringLiteral("Artikel mit Lagerstand, reservierter oder bestellter Menge kann nicht gelöscht werden!"));
        // The count list could no longer be booked without the article.
        if (f.inCountList)
            return MessageText()
                .Fixed(QStringLiteral("Artikel kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Dieser Artikel ist noch in der Zählliste der Inventur enthalten!"));
        return std::nullopt;
    case DeleteList::Customers:
    case DeleteList::Suppliers: {
        const bool customer = t.list == DeleteList::Customers;
        // One line for each kind of record that still refers to the partner.
        struct Use {
            int count;
            const char* one;
            const char* many;
        };
        const std::vector<Use> uses =
            customer ? std::vector<Use>{{n, "offene Rechnung vorhanden!", "offene Rechnungen vorhanden!"},
                                        {f.openOrders, "offener Auftrag vorhanden!", "offene Aufträge vorhanden!"},
                                        {f.openDeliveryNotes, "offener Lieferschein vorhanden!",
                                         "offene Lieferscheine vorhanden!"}}
                     : std::vector<Use>{{n, "offene Bestellung vorhanden!", "offene Bestellungen vorhanden!"},
                                        {f.openIncomingInvoices, "offene Eingangsrechnung vorhanden!",
                                         "offene Eingangsrechnungen vorhanden!"}};
        const bool billing = customer && f.billingAddressOf > 0;
        bool any = billing;
        for (const Use& use : uses)
            any = any || use.count > 0;
        if (!any)
            return std::nullopt;
        MessageText text;
        text.Fixed(customer ? QStringLiteral("Kunde") : QStringLiteral("Lieferant"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("kann nicht gelöscht werden"));
        for (const Use& use : uses) {
            if (use.count <= 0)
                continue;
            text.Break()
                .Fixed(use.count == 1 ? QStringLiteral("Es ist noch") : QStringLiteral("Es sind noch"))
                .Blank()
                .Value(Count(use.count))
                .Blank()
                .Fixed(Fixed(use.count == 1 ? use.one : use.many));
        }
        if (billing)
            text.Break()
                .Fixed(QStringLiteral("Der Kunde ist noch bei"))
                .Blank()
                .Value(Count(f.billingAddressOf))
                .Blank()
                .Fixed(QStringLiteral("Kunden als Rechnungsadresse eingetragen!"));
        return text;
    }
    case DeleteList::ProductGroups:
        if (n > 0)
            return InUse("Warengruppe kann nicht gelöscht werden", "Diese Warengruppe ist", n, "Artikel zugeordnet!");
        return std::nullopt;
    case DeleteList::DeliveryTerms:
        if (n > 0)
            return InUse("Kondition kann nicht gelöscht werden", "Diese Lieferkondition ist", n,
                         "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::PaymentTerms:
        if (n > 0)
            return InUse("Kondition kann nicht gelöscht werden", "Diese Zahlungskondition ist", n,
                         "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::PriceLists:
        if (n > 0)
            return InUse("Preisliste kann nicht gelöscht werden", "Diese Preisliste ist", n, "Adressen zugeordnet!");
        return std::nullopt;
    case DeleteList::StoragePlaces:
        // The default place is named even when it also holds stock.
        if (t.key == t.defaultPlace || (!f.defaultPlace.isEmpty() && t.key == f.defaultPlace))
            return MessageText()
                .Fixed(QStringLiteral("Lagerplatz kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Dieser Lagerplatz ist als Standard-Lagerort für Artikel"))
                .Blank()
                .Value(t.article)
                .Blank()
                .Fixed(QStringLiteral("angelegt!"));
        if (f.placeHasStock)
            return MessageText()
                .Fixed(QStringLiteral("Lagerplatz kann nicht gelöscht werden"))
                .Break()
                .Fixed(QStringLiteral("Auf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!"));
        return std::nullopt;
    case DeleteList::Users:
        if (t.key == t.loggedInUser)
            return MessageText().Fixed(QStringLiteral("Sie können den aktuell angemeldeten Benutzer nicht löschen!"));
        return std::nullopt;
    case DeleteList::PriceListArticles:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return std::nullopt;
    }
    return std::nullopt;
}

MessageText DeleteQuestion(const DeleteTarget& t)
{
    switch (t.list) {
    case DeleteList::Articles:
        return AskFor("Wollen Sie den Artikel", t.key);
    case DeleteList::Customers:
        return AskFor("Wollen Sie die Kunden-Nr.", t.key);
    case DeleteList::Suppliers:
        return AskFor("Wollen Sie die Lieferantennummer", t.key);
    case DeleteList::ProductGroups:
        return AskFor("Wollen Sie die Warengruppe", t.key);
    case DeleteList::DeliveryTerms:
    case DeleteList::PaymentTerms:
        return AskFor("Wollen Sie", t.key);
    case DeleteList::PriceLists:
        return AskFor("Wollen Sie die komplette Preisliste", t.key);
    case DeleteList::PriceListArticles:
        return MessageText()
            .Fixed(QStringLiteral("Wollen Sie"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("aus der Preisliste"))
            .Blank()
            .Value(t.listName)
            .Blank()
            .Fixed(QStringLiteral("wirklich löschen?"));
    case DeleteList::StoragePlaces:
        return MessageText()
            .Fixed(QStringLiteral("Wollen Sie den Lagerplatz"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("für Artikelnummer"))
            .Blank()
            .Value(t.article)
            .Blank()
            .Fixed(QStringLiteral("wirklich löschen?"));
    case DeleteList::Users:
        return AskFor("Wollen Sie Benutzer", t.key);
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return AskFor("Wollen Sie die Vorlage", t.key);
    }
    return {};
}

MessageText DeleteFailureText(const DeleteTarget& t)
{
    switch (t.list) {
    case DeleteList::Articles:
        return NotDeleted("Artikel", t.key);
    case DeleteList::Customers:
        return NotDeleted("Kunden-Nr.", t.key);
    case DeleteList::Suppliers:
        return NotDeleted("Lieferant", t.key);
    case DeleteList::ProductGroups:
        return NotDeleted("Warengruppe", t.key);
    case DeleteList::DeliveryTerms:
        return NotDeleted("Lieferkondition", t.key);
    case DeleteList::PaymentTerms:
        return NotDeleted("Zahlungskondition", t.key);
    case DeleteList::PriceLists:
        return NotDeleted("Preisliste", t.key);
    case DeleteList::PriceListArticles:
        return MessageText()
            .Fixed(QStringLiteral("Artikel"))
            .Blank()
            .Value(t.key)
            .Blank()
            .Fixed(QStringLiteral("konnte nicht aus Preisliste"))
            .Blank()
            .Value(t.listName)
            .Blank()
            .Fixed(QStringLiteral("gelöscht werden"));
    case DeleteList::StoragePlaces:
        return NotDeleted("Lagerplatz", t.key);
    case DeleteList::Users:
        return NotDeleted("Benutzer", t.key);
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        return NotDeleted("Vorlage", t.key);
    }
    return {};
}

DeleteCheck CheckDeletion(const DeleteTarget& t, int connection)
{
    DeleteCheck check;
    auto take = [&check](const Counted& counted) {
        check.ok = counted.ok;
        check.error = counted.error;
        check.failedPlace = counted.place;
        check.facts.uses = counted.count;
    };
    switch (t.list) {
    case DeleteList::Articles: {
        take(CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr = ?"), {t.key},
                       24007));
        if (!check.ok)
            break;
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Lagerstand, Reserviert, Bestellt FROM Artikel WHERE Artikelnummer = ?"),
            {t.key});
        check.facts.articleFound = q.NextRow();
        if (check.facts.articleFound)
            check.facts.hasQuantities =
                !QuantityIsZero(q.ColumnText(0)) || !QuantityIsZero(q.ColumnText(1)) || !QuantityIsZero(q.ColumnText(2));
        if (!q.ok()) {
            check.ok = false;
            check.error = q.error();
            check.failedPlace = 24069;
            break;
        }
        q = db::Query();
        const Counted counted =
            CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Zaehlliste WHERE ArtNr = ?"), {t.key}, 24037);
        if (!counted.ok) {
            take(counted);
            break;
        }
        check.facts.inCountList = counted.count > 0;
        break;
    }
    case DeleteList::Customers: {
        take(CountRows(connection,
                       QStringLiteral("SELECT COUNT(*) FROM Rechnung_Head WHERE Kundennummer = ? AND Status = 'offen'"),
                       {t.key}, 24113));
        if (!check.ok)
            break;
        // Further records that refer to the customer; each count is kept.
        const struct {
            const char* sql;
            int place;
            int DeleteFacts::*fact;
        } further[] = {
            {"SELECT COUNT(*) FROM Auftrag_Head WHERE Kundennummer = ? AND Status IN ('offen', 'teilgeliefert')", 24125,
             &DeleteFacts::openOrders},
            {"SELECT COUNT(*) FROM Lieferschein_Head WHERE Kundennummer = ? AND Status IN ('offen', 'teilgeliefert')",
             24131, &DeleteFacts::openDeliveryNotes},
            {"SELECT COUNT(*) FROM Kunden WHERE Rechnungsadresse = ? AND Kundennummer <> Rechnungsadresse", 24137,
             &DeleteFacts::billingAddressOf},
        };
        for (const auto& f : further) {
            const Counted counted = CountRows(connection, QString::fromLatin1(f.sql), {t.key}, f.place);
            if (!counted.ok) {
                const int uses = check.facts.uses;
                take(counted);
                check.facts.uses = uses;
                break;
            }
            check.facts.*(f.fact) = counted.count;
        }
        break;
    }
    case DeleteList::Suppliers: {
        take(CountRows(connection,
                       QStringLiteral("SELECT COUNT(*) FROM Bestellung_Head WHERE LiefNr = ? "
                                      "AND Status IN ('offen', 'teilgeliefert')"),
                       {t.key}, 24221));
        if (!check.ok)
            break;
        const Counted invoices = CountRows(
            connection, QStringLiteral("SELECT COUNT(*) FROM ER_Head WHERE LiefNr = ? AND Status = 'offen'"), {t.key},
            24233);
        if (!invoices.ok) {
            const int uses = check.facts.uses;
            take(invoices);
            check.facts.uses = uses;
            break;
        }
        check.facts.openIncomingInvoices = invoices.count;
        break;
    }
    case DeleteList::ProductGroups:
        take(CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE ArtWG = ?"), {t.key}, 24314));
        break;
    case DeleteList::DeliveryTerms:
        take(CountAddresses(connection, "LKond", t.key, 24388, 24405));
        break;
    case DeleteList::PaymentTerms:
        take(CountAddresses(connection, "ZKond", t.key, 24479, 24496));
        break;
    case DeleteList::PriceLists:
        take(CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE SonderPL = ?"), {t.key}, 24831));
        break;
    case DeleteList::StoragePlaces: {
        // The article's default place as stored now, not as a record of
        // the window remembers it.
        {
            bool ok = true;
            const QString stored =
                db::QueryValue(connection, QStringLiteral("SELECT Lagerplatz FROM Artikel WHERE Artikelnummer = ? LIMIT 1"),
                               {t.article}, QString(), &ok);
            if (!ok) {
                check.ok = false;
                check.error = db::LastDatabaseError(connection);
                check.failedPlace = PlaceStoragePlaceDefault;
                break;
            }
            check.facts.defaultPlace = stored;
        }
        db::Query q = db::QueryDatabase(connection,
                                        QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Lagerbezeichnung = ? "
                                                       "AND Artikelnummer = ? ORDER BY rowid LIMIT 1"),
                                        {t.key, t.article});
        check.facts.articleFound = q.NextRow();
        if (check.facts.articleFound)
            check.facts.placeHasStock = !QuantityIsZero(q.ColumnText(0));
        check.ok = q.ok();
        if (!check.ok) {
            check.error = q.error();
            check.failedPlace = PlaceStoragePlaceStock;
        }
        break;
    }
    case DeleteList::PriceListArticles:
    case DeleteList::Users:
    case DeleteList::ExportTemplates:
    case DeleteList::ImportTemplates:
        // Nothing refers to these records: there is nothing to check.
        check.ok = true;
        break;
    }
    return check;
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
