// The Delete key on master and settings lists: every list's checks,
// refusals and questions as one table over the database, what an article
// takes with it, and the key driven in the windows.
#include "app/base/commands/masterdata.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/record_deletion.h"
#include "app/masterdata/special_price_list_store.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/db/shop_checked_test.h"

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;
using testsupport::Row;

// One row to insert before a case runs: the table it goes into and its cells, inserted in the
// order the case lists them.
struct Seed {
    const char* table;
    Row row;
};

// One line of the deletion table. A non-empty refusal means the delete must be refused and the
// record's own row must stay. An empty refusal means the question text must match and the own row
// must be gone afterwards.
struct DeleteTableCase {
    const char* name;
    std::vector<Seed> seeds;
    DeleteTarget target;
    // The table and condition counting the record itself (1 before the delete).
    const char* ownTable;
    // Pasted as is after WHERE in a COUNT query, so it must pick out exactly the record's own row
    // among the seeds. In empty_storage_place two rows are named R2, so the condition also names
    // the article to count 1.
    const char* ownWhere;
    const char* refusal; // "" when the question is asked
    // Expected text of DeleteQuestion, compared only when refusal is empty; it is left "" in
    // refused cases.
    const char* question;
};

// Builds a Row from UTF-8 column/value pairs, keeping their order, so umlauts and decimal commas
// in seeds reach the database unchanged.
Row R(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    Row row;
    for (const auto& [column, value] : cells)
        row.emplace_back(QString::fromUtf8(column), QString::fromUtf8(value));
    return row;
}

// Fills a DeleteTarget by position: list, key, list name, article, default place, logged-in user,
// each unused one as an empty string. For example, T(StoragePlaces, "R2", "", "A1", "R1") deletes
// place R2 of article A1 while the window's default place is R1.
DeleteTarget T(DeleteList list, const char* key, const char* listName = "", const char* article = "",
               const char* defaultPlace = "", const char* user = "")
{
    return {list, QString::fromUtf8(key), QString::fromUtf8(listName), QString::fromUtf8(article),
            QString::fromUtf8(defaultPlace), QString::fromUtf8(user)};
}

// A bare article row for the cases that need A1 only to exist.
const Seed kArticleA1{"Artikel", R({{"Artikelnummer", "A1"}})};

// Builds the case table afresh for each call, so every case owns its seeds. Only being a component
// of other sets blocks an article; being a set itself does not. Decimal commas and negative stock
// count as quantities, while "0.00", "0" and empty do not. Customer refusals stack every
// open-document and use line in a fixed order after the header.
std::vector<DeleteTableCase> Cases()
{
    using L = DeleteList;
    // In storage_place_that_is_the_stored_default the target's default place is empty, so the
    // default comes from the article's own Lagerplatz column. logged_in_user seeds nothing, so Own
    // can only be 1 if the fresh database already holds a user named Chef.
    return {
        {"article_in_two_sets",
         {kArticleA1, {"Stueckliste", R({{"Setartikel", "S1"}, {"ArtNr", "A1"}})},
          {"Stueckliste", R({{"Setartikel", "S2"}, {"ArtNr", "A1"}})}},
         T(L::Articles, "A1"), "Artikel", "Artikelnummer = 'A1'",
         "Artikel kann nicht gelöscht werden\n\rDiese Artikel ist noch 2 Stueckliste(n) zugeordnet!", ""},
        {"article_that_is_a_set", {kArticleA1, {"Stueckliste", R({{"Setartikel", "A1"}, {"ArtNr", "B"}})}},
         T(L::Articles, "A1"), "Artikel", "Artikelnummer = 'A1'", "", "Wollen Sie den Artikel A1 wirklich löschen?"},
        {"article_with_stock", {{"Artikel", R({{"Artikelnummer", "A1"}, {"Lagerstand", "0,4"}})}},
         T(L::Articles, "A1"), "Artikel", "Artikelnummer = 'A1'",
         "Artikel mit Lagerstand, reservierter oder bestellter Menge kann nicht gelöscht werden!", ""},
        {"article_short_and_ordered",
         {{"Artikel", R({{"Artikelnummer", "A1"}, {"Lagerstand", "-3"}, {"Bestellt", "3"}})}}, T(L::Articles, "A1"),
         "Artikel", "Artikelnummer = 'A1'",
         "Artikel mit Lagerstand, reservierter oder bestellter Menge kann nicht gelöscht werden!", ""},
        {"article_with_zero_quantities",
         {{"Artikel", R({{"Artikelnummer", "A1"}, {"Lagerstand", "0.00"}, {"Reserviert", "0"}, {"Bestellt", ""}})}},
         T(L::Articles, "A1"), "Artikel", "Artikelnummer = 'A1'", "", "Wollen Sie den Artikel A1 wirklich löschen?"},
        {"customer_one_open_invoice",
         {{"Kunden", R({{"Kundennummer", "K1"}})},
          {"Rechnung_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Rechnung_Head", R({{"BelegNr", "2"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rEs ist noch 1 offene Rechnung vorhanden!"
         "\n\rDer Kunde K1 ist noch in 2 Rechnungen genannt.",
         ""},
        {"customer_three_open_invoices",
         {{"Kunden", R({{"Kundennummer", "K1"}})},
          {"Rechnung_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Rechnung_Head", R({{"BelegNr", "2"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Rechnung_Head", R({{"BelegNr", "3"}, {"Kundennummer", "K1"}, {"Status", "offen"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rEs sind noch 3 offene Rechnungen vorhanden!"
         "\n\rDer Kunde K1 ist noch in 3 Rechnungen genannt.",
         ""},
        {"customer_with_open_order_delivery_notes_and_as_billing_address",
         {{"Kunden", R({{"Kundennummer", "K1"}})},
          {"Auftrag_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "teilgeliefert"}})},
          {"Lieferschein_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Lieferschein_Head", R({{"BelegNr", "2"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Kunden", R({{"Kundennummer", "K2"}, {"Rechnungsadresse", "K1"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rEs ist noch 1 offener Auftrag vorhanden!"
         "\n\rEs sind noch 2 offene Lieferscheine vorhanden!"
         "\n\rDer Kunde ist noch bei 1 Kunden als Rechnungsadresse eingetragen!"
         "\n\rDer Kunde K1 ist noch in einem Auftrag genannt.\n\rDer Kunde K1 ist noch in 2 Lieferscheinen genannt.",
         ""},
        {"customer_open_invoice_and_two_orders",
         {{"Kunden", R({{"Kundennummer", "K1"}})},
          {"Rechnung_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Auftrag_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})},
          {"Auftrag_Head", R({{"BelegNr", "2"}, {"Kundennummer", "K1"}, {"Status", "offen"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rEs ist noch 1 offene Rechnung vorhanden!"
         "\n\rEs sind noch 2 offene Aufträge vorhanden!\n\rDer Kunde K1 ist noch in 2 Aufträgen genannt."
         "\n\rDer Kunde K1 ist noch in einer Rechnung genannt.",
         ""},
        // Documents done long ago still name the customer: a new customer
        // under its number would take them over.
        {"customer_with_done_documents_and_own_billing_address",
         {{"Kunden", R({{"Kundennummer", "K1"}, {"Rechnungsadresse", "K1"}})},
          {"Auftrag_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})},
          {"Lieferschein_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})},
          {"Kunden", R({{"Kundennummer", "K2"}, {"Rechnungsadresse", "K3"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Auftrag genannt."
         "\n\rDer Kunde K1 ist noch in einem Lieferschein genannt.",
         ""},
        {"customer_without_documents_and_own_billing_address",
         {{"Kunden", R({{"Kundennummer", "K1"}, {"Rechnungsadresse", "K1"}})},
          {"Kunden", R({{"Kundennummer", "K2"}, {"Rechnungsadresse", "K3"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'", "", "Wollen Sie die Kunden-Nr. K1 wirklich löschen?"},
        // An older release stored the billing customer as typed: it names K1
        // by the key rule all the same.
        {"customer_named_as_billing_address_as_typed",
         {{"Kunden", R({{"Kundennummer", "K1"}, {"Rechnungsadresse", "k1 "}})},
          {"Kunden", R({{"Kundennummer", "K2"}, {"Rechnungsadresse", "k1 "}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde ist noch bei 1 Kunden als Rechnungsadresse eingetragen!",
         ""},
        {"supplier_open_incoming_invoice",
         {{"Lieferanten", R({{"LiefNr", "L1"}})},
          {"ER_Head", R({{"BelegNr", "1"}, {"LiefNr", "L1"}, {"Status", "offen"}})},
          {"ER_Head", R({{"BelegNr", "2"}, {"LiefNr", "L1"}, {"Status", "erledigt"}})}},
         T(L::Suppliers, "L1"), "Lieferanten", "LiefNr = 'L1'",
         "Lieferant L1 kann nicht gelöscht werden\n\rEs ist noch 1 offene Eingangsrechnung vorhanden!"
         "\n\rDer Lieferant L1 ist noch in 2 Eingangsrechnungen genannt.",
         ""},
        {"article_in_the_count_list",
         {kArticleA1, {"Zaehlliste", R({{"ArtNr", "A1"}, {"Lagerplatz_I", ""}, {"Sollbestand", "0.00"}})}},
         T(L::Articles, "A1"), "Artikel", "Artikelnummer = 'A1'",
         "Artikel kann nicht gelöscht werden\n\rDieser Artikel ist noch in der Zählliste der Inventur enthalten!", ""},
        {"storage_place_that_is_the_stored_default",
         {{"Artikel", R({{"Artikelnummer", "A1"}, {"Lagerplatz", "R2"}})},
          {"Lagerplatz", R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})}},
         T(L::StoragePlaces, "R2", "", "A1", ""), "Lagerplatz", "Lagerbezeichnung = 'R2'",
         "Lagerplatz kann nicht gelöscht werden\n\rDieser Lagerplatz ist als Standard-Lagerort für Artikel A1 angelegt!",
         ""},
        {"customer_with_settled_invoice_and_open_quote",
         {{"Kunden", R({{"Kundennummer", "K1"}})},
          {"Rechnung_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})},
          {"Angebote_Head", R({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "offen"}})}},
         T(L::Customers, "K1"), "Kunden", "Kundennummer = 'K1'",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Angebot genannt."
         "\n\rDer Kunde K1 ist noch in einer Rechnung genannt.",
         ""},
        {"supplier_partly_delivered_order",
         {{"Lieferanten", R({{"LiefNr", "L1"}})},
          {"Bestellung_Head", R({{"BelegNr", "1"}, {"LiefNr", "L1"}, {"Status", "teilgeliefert"}})}},
         T(L::Suppliers, "L1"), "Lieferanten", "LiefNr = 'L1'",
         "Lieferant L1 kann nicht gelöscht werden\n\rEs ist noch 1 offene Bestellung vorhanden!"
         "\n\rDer Lieferant L1 ist noch in einer Bestellung genannt.",
         ""},
        {"supplier_two_open_orders",
         {{"Lieferanten", R({{"LiefNr", "L1"}})},
          {"Bestellung_Head", R({{"BelegNr", "1"}, {"LiefNr", "L1"}, {"Status", "offen"}})},
          {"Bestellung_Head", R({{"BelegNr", "2"}, {"LiefNr", "L1"}, {"Status", "teilgeliefert"}})}},
         T(L::Suppliers, "L1"), "Lieferanten", "LiefNr = 'L1'",
         "Lieferant L1 kann nicht gelöscht werden\n\rEs sind noch 2 offene Bestellungen vorhanden!"
         "\n\rDer Lieferant L1 ist noch in 2 Bestellungen genannt.",
         ""},
        {"supplier_delivered_order",
         {{"Lieferanten", R({{"LiefNr", "L1"}})},
          {"Bestellung_Head", R({{"BelegNr", "1"}, {"LiefNr", "L1"}, {"Status", "geliefert"}})}},
         T(L::Suppliers, "L1"), "Lieferanten", "LiefNr = 'L1'",
         "Lieferant L1 kann nicht gelöscht werden\n\rDer Lieferant L1 ist noch in einer Bestellung genannt.", ""},
        {"supplier_without_documents", {{"Lieferanten", R({{"LiefNr", "L1"}})}}, T(L::Suppliers, "L1"), "Lieferanten",
         "LiefNr = 'L1'", "", "Wollen Sie die Lieferantennummer L1 wirklich löschen?"},
        {"product_group_of_two_articles",
         {{"Warengruppen", R({{"WG", "G"}})}, {"Artikel", R({{"Artikelnummer", "A1"}, {"ArtWG", "G"}})},
          {"Artikel", R({{"Artikelnummer", "A2"}, {"ArtWG", "G"}})}},
         T(L::ProductGroups, "G"), "Warengruppen", "WG = 'G'",
         "Warengruppe kann nicht gelöscht werden\n\rDiese Warengruppe ist 2 Artikel zugeordnet!", ""},
        {"product_group_unused", {{"Warengruppen", R({{"WG", "G"}})}, {"Artikel", R({{"Artikelnummer", "A1"}, {"ArtWG", "H"}})}},
         T(L::ProductGroups, "G"), "Warengruppen", "WG = 'G'", "", "Wollen Sie die Warengruppe G wirklich löschen?"},
        // The one key rule: an article holding "g" (an older road stored it
        // so) is in the group "G".
        {"product_group_held_in_another_case",
         {{"Warengruppen", R({{"WG", "G"}})}, {"Artikel", R({{"Artikelnummer", "A1"}, {"ArtWG", "g"}})}},
         T(L::ProductGroups, "G"), "Warengruppen", "WG = 'G'",
         "Warengruppe kann nicht gelöscht werden\n\rDiese Warengruppe ist 1 Artikel zugeordnet!", ""},
        {"delivery_term_of_three_addresses",
         {{"Lieferkonditionen", R({{"LK", "Frei"}})}, {"Kunden", R({{"Kundennummer", "K1"}, {"LKond", "Frei"}})},
          {"Kunden", R({{"Kundennummer", "K2"}, {"LKond", "Frei"}})},
          {"Lieferanten", R({{"LiefNr", "L1"}, {"LKond", "Frei"}})}},
         T(L::DeliveryTerms, "Frei"), "Lieferkonditionen", "LK = 'Frei'",
         "Kondition kann nicht gelöscht werden\n\rDiese Lieferkondition ist 3 Adressen zugeordnet!", ""},
        {"payment_term_of_one_supplier",
         {{"Zahlungskonditionen", R({{"ZK", "30"}})}, {"Lieferanten", R({{"LiefNr", "L1"}, {"ZKond", "30"}})}},
         T(L::PaymentTerms, "30"), "Zahlungskonditionen", "ZK = '30'",
         "Kondition kann nicht gelöscht werden\n\rDiese Zahlungskondition ist 1 Adressen zugeordnet!", ""},
        {"payment_term_unused", {{"Zahlungskonditionen", R({{"ZK", "30"}})}}, T(L::PaymentTerms, "30"),
         "Zahlungskonditionen", "ZK = '30'", "", "Wollen Sie 30 wirklich löschen?"},
        {"price_list_of_a_customer",
         {{"Sonderpreislisten", R({{"Preisliste", "PL"}, {"ArtNr", "A1"}})},
          {"Kunden", R({{"Kundennummer", "K1"}, {"SonderPL", "PL"}})}},
         T(L::PriceLists, "PL"), "Sonderpreislisten", "Preisliste = 'PL' AND ArtNr = 'A1'",
         "Preisliste kann nicht gelöscht werden\n\rDiese Preisliste ist 1 Adressen zugeordnet!", ""},
        // The list of a customer lives on in its other article.
        {"price_list_article",
         {{"Sonderpreislisten", R({{"Preisliste", "PL"}, {"ArtNr", "A1"}})},
          {"Sonderpreislisten", R({{"Preisliste", "PL"}, {"ArtNr", "A2"}})},
          {"Kunden", R({{"Kundennummer", "K1"}, {"SonderPL", "PL"}})}},
         T(L::PriceListArticles, "A1", "PL"), "Sonderpreislisten", "Preisliste = 'PL' AND ArtNr = 'A1'", "",
         "Wollen Sie A1 aus der Preisliste PL wirklich löschen?"},
        {"default_storage_place_with_stock",
         {{"Lagerplatz", R({{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "5"}})}},
         T(L::StoragePlaces, "R1", "", "A1", "R1"), "Lagerplatz", "Lagerbezeichnung = 'R1'",
         "Lagerplatz kann nicht gelöscht werden\n\rDieser Lagerplatz ist als Standard-Lagerort für Artikel A1 angelegt!",
         ""},
        {"storage_place_with_stock",
         {{"Lagerplatz", R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0,5"}})}},
         T(L::StoragePlaces, "R2", "", "A1", "R1"), "Lagerplatz", "Lagerbezeichnung = 'R2'",
         "Lagerplatz kann nicht gelöscht werden\n\rAuf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!", ""},
        {"empty_storage_place",
         {{"Lagerplatz", R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})},
          {"Lagerplatz", R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "B"}, {"Lagerstand_U", "0"}})}},
         T(L::StoragePlaces, "R2", "", "A1", "R1"), "Lagerplatz", "Lagerbezeichnung = 'R2' AND Artikelnummer = 'A1'",
         "", "Wollen Sie den Lagerplatz R2 für Artikelnummer A1 wirklich löschen?"},
        {"logged_in_user", {}, T(L::Users, "Chef", "", "", "", "Chef"), "Benutzer", "Name = 'Chef'",
         "Sie können den aktuell angemeldeten Benutzer nicht löschen!", ""},
        {"other_user", {{"Benutzer", R({{"Name", "Max"}})}}, T(L::Users, "Max", "", "", "", "Chef"), "Benutzer",
         "Name = 'Max'", "", "Wollen Sie Benutzer Max wirklich löschen?"},
        {"export_template", {{"Datenexport", R({{"Bezeichnung", "V"}})}}, T(L::ExportTemplates, "V"), "Datenexport",
         "Bezeichnung = 'V'", "", "Wollen Sie die Vorlage V wirklich löschen?"},
        {"import_template", {{"Datenimport", R({{"Bezeichnung", "V"}})}}, T(L::ImportTemplates, "V"), "Datenimport",
         "Bezeichnung = 'V'", "", "Wollen Sie die Vorlage V wirklich löschen?"},
    };
}

// Runs deletion checks against a throwaway database held through a pointer, so it can be replaced
// between cases.
class DeleteTable : public testsupport::ShopCheckedTest {
protected:
    // Each test starts on a new database; the table test replaces it again for every case.
    void SetUp() override { db = std::make_unique<testsupport::FreshDatabase>(); }
    // Counts the rows matching the case's own table and condition. The strings are spliced into
    // the SQL text, so they must stay plain literals without user input.
    int Own(const DeleteTableCase& c)
    {
        return db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                             .arg(QString::fromLatin1(c.ownTable), QString::fromUtf8(c.ownWhere)))
            .toInt();
    }
    // Reassigning this unique_ptr destroys the previous database before the next case uses the new
    // one.
    std::unique_ptr<testsupport::FreshDatabase> db;
};

TEST_F(DeleteTable, EveryListChecksRefusesOrAsksAndDeletes)
{
    // Every case is checked against its own fresh database, so seeds and deletions of one case
    // never reach the next.
    for (const DeleteTableCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        db = std::make_unique<testsupport::FreshDatabase>();
        for (const Seed& seed : c.seeds)
            db->Insert(QString::fromLatin1(seed.table), seed.row);
        // Precondition that the seeds created exactly the own record. Being an ASSERT inside the
        // loop, a miss stops the remaining cases too.
        ASSERT_EQ(Own(c), 1);
        // Snapshot of the shop's invariant violations after seeding and before any delete. The
        // final comparison then flags only what the delete itself broke.
        const auto seeded = testsupport::ShopInvariantViolations(0);

        // ok reports whether the facts could be read; a refusable record still yields ok with
        // facts describing its uses.
        const DeleteCheck check = CheckDeletion(c.target);
        ASSERT_TRUE(check.ok) << check.error.toStdString();
        // Turns the read facts into an optional refusal message; no value means the user would be
        // asked the question instead.
        const auto refusal = DeleteRefusal(c.target, check.facts);
        EXPECT_EQ(refusal ? refusal->German() : QString(), QString::fromUtf8(c.refusal));

        // DeleteRecord runs in both branches and decides on its own. A refused case must come back
        // Refused with its row untouched, without relying on the earlier check.
        const DeleteResult result = DeleteRecord(c.target);
        if (refusal) {
            EXPECT_EQ(result.outcome, DeleteOutcome::Refused);
            EXPECT_EQ(Own(c), 1);
        } else {
            // The question text only exists for deletable records, so it is compared here rather
            // than for refusals.
            EXPECT_EQ(DeleteQuestion(c.target).German(), QString::fromUtf8(c.question));
            EXPECT_EQ(result.outcome, DeleteOutcome::Deleted) << result.error.toStdString();
            EXPECT_EQ(Own(c), 0);
        }
        // The seeds are the rows the checks read: the delete breaks none
        // of the shop's figures besides what they leave out.
        testsupport::ExpectNoNewShopInvariantViolations(0, seeded);
    }
}

// A database not yet updated may hold a place in two rows, 0 and 5: the
// place holds 5 and is not deleted.
TEST_F(DeleteTable, APlaceHeldInTwoRowsIsCheckedAsAWhole)
{
    // Declares the two-row place as an accepted invariant break, so the checked fixture does not
    // fail the test on it.
    testsupport::AllowInvariantBreak(QStringLiteral("one place row"), QStringLiteral("a database not yet updated"));
    // Dropping this index lets a second R2/A1 row be inserted.
    db->Execute(QStringLiteral("DROP INDEX Lagerplatz_Artikel"));
    db->Insert(QStringLiteral("Artikel"), R({{"Artikelnummer", "A1"}}));
    // The 0 row comes first. If only one row were read, the place could look empty; the refusal
    // below shows both rows are summed to 5.
    for (const char* stock : {"0", "5"})
        db->Insert(QStringLiteral("Lagerplatz"),
                   R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", stock}}));
    // The article's 5 as its journal holds it.
    db->Execute(QStringLiteral("UPDATE Artikel SET Lagerstand = '5' WHERE Artikelnummer = 'A1'"));
    // A journal entry of 5 to match the article's Lagerstand, keeping the stock figures consistent
    // apart from the allowed break.
    db->Insert(QStringLiteral("Lager"), R({{"ArtNr", "A1"}, {"Datum", "01.03.2026"}, {"Zugang", "5"},
                                           {"Buchungstext", "Lagerbuchung"}, {"Lagerstand_A", "5"}}));
    // The default place R1 differs from R2, so stock is the only possible reason to refuse.
    const DeleteTarget target = T(DeleteList::StoragePlaces, "R2", "", "A1", "R1");
    const DeleteResult result = DeleteRecord(target);
    EXPECT_EQ(result.outcome, DeleteOutcome::Refused);
    // DeleteRecord returns the facts it read itself, so the refusal text is built from them and
    // not from a separate check.
    const auto refusal = DeleteRefusal(target, result.facts);
    EXPECT_EQ(refusal ? refusal->German() : QString(),
              QStringLiteral("Lagerplatz kann nicht gelöscht werden\n\rAuf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!"));
    // A refusal keeps both rows of the place.
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 2);
}

// Failure texts use each list's own wording: "Kunden-Nr." for customers, both article and list for
// a price list entry, and "Vorlage" for templates.
TEST_F(DeleteTable, FailureTextsNameTheRecord)
{
    EXPECT_EQ(DeleteFailureText(T(DeleteList::Customers, "K1")).German(),
              QStringLiteral("Kunden-Nr. K1 konnte nicht gelöscht werden"));
    EXPECT_EQ(DeleteFailureText(T(DeleteList::PriceListArticles, "A1", "PL")).German(),
              QStringLiteral("Artikel A1 konnte nicht aus Preisliste PL gelöscht werden"));
    EXPECT_EQ(DeleteFailureText(T(DeleteList::ImportTemplates, "V")).German(),
              QStringLiteral("Vorlage V konnte nicht gelöscht werden"));
}

// Set S1 has two component rows and S2 one. S1 sits on places R1 (empty), R2 ("0,00") and R3 (2).
// Article X also uses a place named R1, which must survive.
TEST_F(DeleteTable, AnArticleTakesItsSetRowsAndEmptyPlacesAlong)
{
    db->Insert(QStringLiteral("Artikel"), R({{"Artikelnummer", "S1"}}));
    db->Insert(QStringLiteral("Artikel"), R({{"Artikelnummer", "X"}}));
    db->Insert(QStringLiteral("Stueckliste"), R({{"Setartikel", "S1"}, {"ArtNr", "A"}}));
    db->Insert(QStringLiteral("Stueckliste"), R({{"Setartikel", "S1"}, {"ArtNr", "B"}}));
    db->Insert(QStringLiteral("Stueckliste"), R({{"Setartikel", "S2"}, {"ArtNr", "A"}}));
    db->Insert(QStringLiteral("Lagerplatz"), R({{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "S1"}, {"Lagerstand_U", ""}}));
    db->Insert(QStringLiteral("Lagerplatz"), R({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "S1"}, {"Lagerstand_U", "0,00"}}));
    db->Insert(QStringLiteral("Lagerplatz"), R({{"Lagerbezeichnung", "R3"}, {"Artikelnummer", "S1"}, {"Lagerstand_U", "2"}}));
    db->Insert(QStringLiteral("Lagerplatz"), R({{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "X"}, {"Lagerstand_U", "0"}}));

    // A place still holding stock keeps the article and everything of it.
    const DeleteResult refused = DeleteRecord(T(DeleteList::Articles, "S1"));
    // Refused only by R3's 2. The article row's own Lagerstand is unset, so the place quantities
    // decide here.
    EXPECT_EQ(refused.outcome, DeleteOutcome::Refused);
    const auto refusal = DeleteRefusal(T(DeleteList::Articles, "S1"), refused.facts);
    EXPECT_EQ(refusal ? refusal->German() : QString(),
              QStringLiteral("Artikel S1 kann nicht gelöscht werden\n\rDer Artikel S1 hat noch auf einem Lagerplatz Bestand."));
    // A refusal deletes none of the article's set rows or places.
    EXPECT_EQ(db->Count(QStringLiteral("Stueckliste")), 3);
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 4);

    // Its stock booked off, the article takes its set rows and its places.
    db->Execute(QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = '0' WHERE Lagerbezeichnung = 'R3'"));
    // With R3 at '0', all three places of S1 read as zero, including the empty one and "0,00".
    const DeleteResult result = DeleteRecord(T(DeleteList::Articles, "S1"));
    EXPECT_EQ(result.outcome, DeleteOutcome::Deleted);
    // Only rows with S1 as the set go; S2's row stays, since S1 is not among its components.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Setartikel) FROM Stueckliste")), QStringLiteral("S2"));
    // Places are removed by article, not by name: X's R1 survives S1's R1.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Lagerbezeichnung || '/' || Artikelnummer) FROM Lagerplatz")),
              QStringLiteral("R1/X"));
}

TEST_F(DeleteTable, AKeyThatIsNotFoundDeletesNothing)
{
    // An article row with an empty key must not be matched by another key, and a set row naming
    // the missing article must not be removed by the attempt.
    db->Insert(QStringLiteral("Artikel"), R({{"Artikelnummer", ""}}));
    db->Insert(QStringLiteral("Stueckliste"), R({{"Setartikel", "GONE"}, {"ArtNr", "A"}}));
    EXPECT_EQ(DeleteRecord(T(DeleteList::Articles, "GONE")).outcome, DeleteOutcome::NotFound);
    // NotFound leaves the set row of GONE in place; nothing around a missing record is deleted.
    EXPECT_EQ(db->Count(QStringLiteral("Stueckliste")), 1);
    EXPECT_EQ(db->Count(QStringLiteral("Artikel")), 1);
    // A missing product group is reported as NotFound as well, not refused or deleted.
    EXPECT_EQ(DeleteRecord(T(DeleteList::ProductGroups, "nichts")).outcome, DeleteOutcome::NotFound);
}

// Between the question and the answer, the database may change; DeleteRecord re-reads the uses
// instead of trusting the earlier check.
TEST_F(DeleteTable, UseMadeAfterTheCheckStillRefuses)
{
    db->Insert(QStringLiteral("Warengruppen"), R({{"WG", "G"}}));
    const DeleteTarget target = T(DeleteList::ProductGroups, "G");
    // At question time the group is unused, so no refusal is produced.
    ASSERT_FALSE(DeleteRefusal(target, CheckDeletion(target).facts));
    // Another workstation assigns the group while the question is open.
    db->Insert(QStringLiteral("Artikel"), R({{"Artikelnummer", "A9"}, {"ArtWG", "G"}}));
    const DeleteResult result = DeleteRecord(target);
    EXPECT_EQ(result.outcome, DeleteOutcome::Refused);
    // The re-read counts the one article, A9, added after the check.
    EXPECT_EQ(result.facts.uses, 1);
    EXPECT_EQ(db->Count(QStringLiteral("Warengruppen")), 1);
}

// Quantities accept an empty string, a decimal comma, a decimal point and a leading blank as zero.
// Any non-zero value, including negative stock, is not zero.
TEST(DeleteRules, QuantitiesReadAsDecimals)
{
    // Each failing value is printed with the expectation, so the exact spelling shows.
    for (const char* zero : {"", "0", "0,00", "0.0", " 0"})
        EXPECT_TRUE(QuantityIsZero(QString::fromLatin1(zero))) << zero;
    for (const char* other : {"0,4", "-3", "1"})
        EXPECT_FALSE(QuantityIsZero(QString::fromLatin1(other))) << other;
}

// Each window/number pair served by the Delete key maps to exactly one case. The user case is
// identified by its key column, 1, rather than its list.
TEST(DeleteRules, EveryServedListHasOneCase)
{
    EXPECT_EQ(FindDeleteCase(ArticleMasterWindowNo, 5151)->list, DeleteList::Articles);
    EXPECT_EQ(FindDeleteCase(CustomerMasterWindowNo, 5350)->list, DeleteList::Customers);
    EXPECT_EQ(FindDeleteCase(SupplierMasterWindowNo, 4850)->list, DeleteList::Suppliers);
    EXPECT_EQ(FindDeleteCase(SpecialPriceListsWindowNo, 5757)->list, DeleteList::PriceListArticles);
    EXPECT_EQ(FindDeleteCase(StockManagementWindowNo, 2560)->list, DeleteList::StoragePlaces);
    EXPECT_EQ(FindDeleteCase(UserManagementWindowNo, 1650)->keyColumn, 1);
    EXPECT_EQ(FindDeleteCase(DataImportWindowNo, 5992)->list, DeleteList::ImportTemplates);
    // A number the customer window does not serve yields nullptr, so the key does nothing there.
    EXPECT_EQ(FindDeleteCase(CustomerMasterWindowNo, 5320), nullptr);
    // The total number of cases; adding or removing a served list must change this count.
    EXPECT_EQ(DeleteCases().size(), 12u);
}

// ---------------------------------------------------------------------------
// The key in the windows

class DeleteKey : public partnertest::PartnerTest {};

TEST_F(DeleteKey, PriceListGoesWholeAndEmptiesItsArticleList)
{
    // List PL holds A1 and A2, and list Andere also holds A1, which must outlive PL's deletion.
    for (const char* article : {"A1", "A2"})
        db->Insert(QStringLiteral("Sonderpreislisten"), R({{"Preisliste", "PL"}, {"ArtNr", article}}));
    db->Insert(QStringLiteral("Sonderpreislisten"), R({{"Preisliste", "Andere"}, {"ArtNr", "A1"}}));
    Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    // Double-clicking the name loads PL's articles, giving two rows.
    scenario::DoubleClickListRow(PriceListNames, 0);
    Run();
    ASSERT_EQ(scenario::Rows(PriceListRows), 2);

    // One article of the list.
    scenario::ClickListRow(PriceListRows, 1);
    Run();
    // The answer is queued before the key, because the question is asked while the key is handled.
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie A2 aus der Preisliste PL wirklich löschen?"));
    // The article list drops to one row, and the table keeps PL's A1 and Andere's A1.
    EXPECT_EQ(scenario::Rows(PriceListRows), 1);
    EXPECT_EQ(db->Count(QStringLiteral("Sonderpreislisten")), 2);

    // The whole list.
    scenario::ClickListRow(PriceListNames, 0);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie die komplette Preisliste PL wirklich löschen?"));
    // Deleting the whole list empties the article list and leaves only Andere in the names combo.
    EXPECT_EQ(scenario::Rows(PriceListRows), 0);
    EXPECT_EQ(ui::ComboEntryCount(PriceListNames), 1);
    // Only Andere's row is left in the table.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Preisliste) FROM Sonderpreislisten")),
              QStringLiteral("Andere"));
}

TEST_F(DeleteKey, NoKeepsTheCustomerAndClearsTheSelection)
{
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    scenario::ClickListRow(5350, 0);
    Run();
    // Answering No keeps the customer from the partner fixture, K0099.
    scenario::Answer(ui::ReplyNo);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie die Kunden-Nr. K0099 wirklich löschen?"));
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 1);
    // After No the selection is cleared to -1, so a second Delete needs a fresh click.
    EXPECT_EQ(scenario::State(5350), -1);

    // A new selection followed by Yes deletes the customer, and the list empties with it.
    scenario::ClickListRow(5350, 0);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 0);
    EXPECT_EQ(scenario::Rows(5350), 0);
}

// The till sells to its customer (Optionen, "Standard-Kundennummer"): that
// customer stays while it is the till's, with other uses named alike.
TEST_F(DeleteKey, TheTillsCustomerIsNotDeleted)
{
    // K0099 becomes the till's customer and gets an open invoice, so two reasons and one mention
    // are expected.
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Touchkunde = 'K0099'"));
    db->Insert(QStringLiteral("Rechnung_Head"),
               R({{"BelegNr", "1"}, {"Kundennummer", "K0099"}, {"Status", "offen"}}));
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    scenario::ClickListRow(5350, 0);
    Run();
    // The refusal is a message box answered with OK, not a yes/no question.
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    // The till line sits between the open-document lines and the document mentions.
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kunde K0099 kann nicht gelöscht werden\n\rEs ist noch 1 offene Rechnung vorhanden!"
                             "\n\rDer Kunde ist in \"Optionen\" als \"Standard-Kundennummer\" der Kasse eingetragen!"
                             "\n\rDer Kunde K0099 ist noch in einer Rechnung genannt."));
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 1);

    // Another customer at the till: this one may go.
    db->Execute(QStringLiteral("DELETE FROM Rechnung_Head"));
    db->Insert(QStringLiteral("Kunden"), R({{"Kundennummer", "K1"}}));
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Touchkunde = 'K1'"));
    // Confirms through the store that the till setting alone refuses K1.
    ASSERT_EQ(DeleteRecord(T(DeleteList::Customers, "K1")).outcome, DeleteOutcome::Refused);
    scenario::ClickListRow(5350, 0);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    // K0099 now gets the question, and after Yes only K1 remains.
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie die Kunden-Nr. K0099 wirklich löschen?"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Kundennummer) FROM Kunden")), QStringLiteral("K1"));
}

TEST_F(DeleteKey, WithoutTheMasterDataRightNothingIsDeleted)
{
    Open(CmdProductGroups, ProductGroupMasterWindowNo);
    // The master data right is withdrawn after opening, so the window is open but the key must do
    // nothing.
    Session.Rights[static_cast<size_t>(RightIndex(UserRight::RightMasterData))] = 0;
    scenario::ClickListRow(ProductGroupDesign().List(), 0);
    Run();
    scenario::Key(ui::KeyDelete);
    Run();
    // Without the right no message appears at all, neither a question nor a refusal.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    // The fixture's single group remains.
    EXPECT_EQ(db->Count(QStringLiteral("Warengruppen")), 1);
}

} // namespace
