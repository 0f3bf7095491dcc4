// What a delete does with the rows that name the deleted row: every
// statement of app/base/reference_rules.h says it, a table of cases drives
// each statement through the delete's store, and the Delete key in the
// windows meets rows named at another workstation.
#include "app/base/commands/masterdata.h"
#include "app/base/reference_rules.h"
#include "app/base/windows/masterdata.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/partner_rules.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/record_deletion.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/pos/key_layout_store.h"
#include "app/shell/settings.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;
using testsupport::Row;

// Turns column/value pairs into a Row for db.Insert, converting both from UTF-8 so umlauts in
// names and values survive.
Row NamingCells(std::initializer_list<std::pair<const char*, const char*>> cells)
{
    Row row;
    for (const auto& [column, value] : cells)
        row.emplace_back(QString::fromUtf8(column), QString::fromUtf8(value));
    return row;
}

// One row to insert before a case runs: the target row itself or a row that names it.
struct NamingSeed {
    const char* table;
    Row row;
};

// One delete of a row named under one statement ("table.column").
struct StatementDeleteCase {
    // "table.column" as StatementName builds it from a rule; "*_Head" stands for the rules that
    // cover every document head.
    const char* statement;
    // Inserted in order. For "*_Head" statements the last seed gives the table whose naming rows
    // are counted.
    std::vector<NamingSeed> seeds;
    // What DeleteRecord is asked to delete.
    DeleteTarget target;
    const char* named;   // the key the statement's rows name
    const char* refusal; // "" when the row is deleted
    // Deleted: the naming rows left when not as the decision says (the
    // record itself was one of them).
    int namingLeft = -1;
};

// The braces fill DeleteTarget in this order: list, key, listName, article, defaultPlace, user, so
// the parameters must keep that order.
DeleteTarget TargetOf(DeleteList list, const char* key, const char* listName = "", const char* article = "",
                    const char* defaultPlace = "", const char* user = "")
{
    return {list, QString::fromUtf8(key), QString::fromUtf8(listName), QString::fromUtf8(article),
            QString::fromUtf8(defaultPlace), QString::fromUtf8(user)};
}

std::vector<StatementDeleteCase> StatementDeleteCases()
{
    using L = DeleteList;
    // Stock 0, so the stock rules do not interfere with the cases that pass this article.
    const NamingSeed articleA1{"Artikel", NamingCells({{"Artikelnummer", "A1"}, {"Lagerstand", "0"}})};
    const NamingSeed customerK1{"Kunden", NamingCells({{"Kundennummer", "K1"}})};
    const NamingSeed supplierL3{"Lieferanten", NamingCells({{"LiefNr", "L3"}})};
    const NamingSeed termsFrei{"Lieferkonditionen", NamingCells({{"LK", "Frei"}})};
    const NamingSeed terms30{"Zahlungskonditionen", NamingCells({{"ZK", "30"}})};
    // Traced: in the PriceListArticles case that refuses, K1 names "pl" and K2 names "PL". Both
    // are counted, which gives "2 Kunden", so list names compare without case. The storage-place
    // cases delete R2 for article A1 with R1 as the default place; another article's row at R2
    // keeps the place. The "*_Head" cases expect no refusal: the documents keep the code.
    return {
        {"Kunden.LKond", {termsFrei, {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"LKond", "Frei"}})}},
         TargetOf(L::DeliveryTerms, "Frei"), "Frei",
         "Kondition kann nicht gelöscht werden\n\rDiese Lieferkondition ist 1 Adressen zugeordnet!"},
        {"Kunden.ZKond", {terms30, {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"ZKond", "30"}})}},
         TargetOf(L::PaymentTerms, "30"), "30",
         "Kondition kann nicht gelöscht werden\n\rDiese Zahlungskondition ist 1 Adressen zugeordnet!"},
        {"Kunden.SonderPL",
         {{"Sonderpreislisten", NamingCells({{"Preisliste", "PL"}, {"ArtNr", "A1"}})},
          {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"SonderPL", "PL"}})}},
         TargetOf(L::PriceLists, "PL"), "PL",
         "Preisliste kann nicht gelöscht werden\n\rDiese Preisliste ist 1 Adressen zugeordnet!"},
        // The last special price of a list takes the list with it.
        {"Kunden.SonderPL",
         {{"Sonderpreislisten", NamingCells({{"Preisliste", "PL"}, {"ArtNr", "A1"}})},
          {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"SonderPL", "pl"}})},
          {"Kunden", NamingCells({{"Kundennummer", "K2"}, {"SonderPL", "PL"}})}},
         TargetOf(L::PriceListArticles, "A1", "PL"), "PL",
         "Artikel A1 kann nicht aus der Preisliste PL gelöscht werden\n\rDie Preisliste PL ist noch 2 Kunden "
         "zugeordnet."},
        // Another price keeps the list.
        {"Kunden.SonderPL",
         {{"Sonderpreislisten", NamingCells({{"Preisliste", "PL"}, {"ArtNr", "A1"}})},
          {"Sonderpreislisten", NamingCells({{"Preisliste", "PL"}, {"ArtNr", "A2"}})},
          {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"SonderPL", "PL"}})}},
         TargetOf(L::PriceListArticles, "A1", "PL"), "PL", ""},
        {"Kunden.Vertreter",
         {{"Benutzer", NamingCells({{"Name", "Max"}, {"Kurz", "MX"}, {"VK", "1"}, {"Berechtigungen", "11000000"}})},
          {"Kunden", NamingCells({{"Kundennummer", "K1"}, {"Vertreter", "Max"}})}},
         TargetOf(L::Users, "Max", "", "", "", "Alt"), "Max",
         "Benutzer Max kann nicht gelöscht werden\n\rDer Benutzer Max ist noch einem Kunden als Vertreter "
         "zugeordnet."},
        {"Kunden.Rechnungsadresse", {customerK1, {"Kunden", NamingCells({{"Kundennummer", "K2"}, {"Rechnungsadresse", "K1"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde ist noch bei 1 Kunden als Rechnungsadresse eingetragen!"},
        // A customer who is his own billing address goes as one row.
        {"Kunden.Rechnungsadresse", {{"Kunden", NamingCells({{"Kundennummer", "K1"}, {"Rechnungsadresse", "K1"}})}},
         TargetOf(L::Customers, "K1"), "K1", "", 0},
        // The till's customer: the settings row (Setup's, here with the
        // customer typed in the options window).
        {"Einstellungen.Touchkunde", {customerK1, {"Einstellungen", NamingCells({{"Touchkunde", "K1"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde ist in \"Optionen\" als \"Standard-Kundennummer\" der "
         "Kasse eingetragen!"},
        {"Lieferanten.LKond", {termsFrei, {"Lieferanten", NamingCells({{"LiefNr", "L1"}, {"LKond", "Frei"}})}},
         TargetOf(L::DeliveryTerms, "Frei"), "Frei",
         "Kondition kann nicht gelöscht werden\n\rDiese Lieferkondition ist 1 Adressen zugeordnet!"},
        {"Lieferanten.ZKond", {terms30, {"Lieferanten", NamingCells({{"LiefNr", "L1"}, {"ZKond", "30"}})}},
         TargetOf(L::PaymentTerms, "30"), "30",
         "Kondition kann nicht gelöscht werden\n\rDiese Zahlungskondition ist 1 Adressen zugeordnet!"},
        {"Artikel.ArtWG",
         {{"Warengruppen", NamingCells({{"WG", "G"}})}, {"Artikel", NamingCells({{"Artikelnummer", "A1"}, {"ArtWG", "G"}})}},
         TargetOf(L::ProductGroups, "G"), "G",
         "Warengruppe kann nicht gelöscht werden\n\rDiese Warengruppe ist 1 Artikel zugeordnet!"},
        {"Artikel.Lieferant",
         {supplierL3, {"Artikel", NamingCells({{"Artikelnummer", "A1"}, {"Lieferant", "L3"}})},
          {"Artikel", NamingCells({{"Artikelnummer", "A2"}, {"Lieferant", "L3"}})}},
         TargetOf(L::Suppliers, "L3"), "L3",
         "Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch 2 Artikeln als Lieferant zugeordnet."},
        // Beside an open order: both are said.
        {"Artikel.Lieferant",
         {supplierL3, {"Artikel", NamingCells({{"Artikelnummer", "A1"}, {"Lieferant", "L3"}})},
          {"Bestellung_Head", NamingCells({{"BelegNr", "1"}, {"LiefNr", "L3"}, {"Status", "offen"}})}},
         TargetOf(L::Suppliers, "L3"), "L3",
         "Lieferant L3 kann nicht gelöscht werden\n\rEs ist noch 1 offene Bestellung vorhanden!"
         "\n\rDer Lieferant L3 ist noch einem Artikel als Lieferant zugeordnet."
         "\n\rDer Lieferant L3 ist noch in einer Bestellung genannt."},
        // A partner that documents name is not deleted, done documents too.
        {"Angebote_Head.Kundennummer",
         {customerK1, {"Angebote_Head", NamingCells({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Angebot genannt."},
        {"Auftrag_Head.Kundennummer",
         {customerK1, {"Auftrag_Head", NamingCells({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Auftrag genannt."},
        {"Lieferschein_Head.Kundennummer",
         {customerK1, {"Lieferschein_Head", NamingCells({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Lieferschein genannt."},
        {"Rechnung_Head.Kundennummer",
         {customerK1, {"Rechnung_Head", NamingCells({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})},
          {"Rechnung_Head", NamingCells({{"BelegNr", "2"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in 2 Rechnungen genannt."},
        {"Barverkauf_Head.Kundennummer",
         {customerK1, {"Barverkauf_Head", NamingCells({{"BelegNr", "1"}, {"Kundennummer", "K1"}, {"Status", "erledigt"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einem Barverkauf genannt."},
        {"Bestellung_Head.LiefNr",
         {supplierL3, {"Bestellung_Head", NamingCells({{"BelegNr", "1"}, {"LiefNr", "L3"}, {"Status", "erledigt"}})}},
         TargetOf(L::Suppliers, "L3"), "L3",
         "Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch in einer Bestellung genannt."},
        {"ER_Head.LiefNr",
         {supplierL3, {"ER_Head", NamingCells({{"BelegNr", "1"}, {"LiefNr", "L3"}, {"Status", "erledigt"}})}},
         TargetOf(L::Suppliers, "L3"), "L3",
         "Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch in einer Eingangsrechnung genannt."},
        // An inquiry names a supplier, or a customer (a print option): neither
        // is deleted while it names him.
        {"Anfrage_Head.LiefNr",
         {supplierL3, {"Anfrage_Head", NamingCells({{"BelegNr", "1"}, {"LiefNr", "L3"}, {"Status", "erledigt"}})},
          {"Anfrage_Head", NamingCells({{"BelegNr", "2"}, {"LiefNr", "L3"}, {"Status", "offen"}})}},
         TargetOf(L::Suppliers, "L3"), "L3",
         "Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch in 2 Anfragen genannt."},
        {"Anfrage_Head.LiefNr",
         {customerK1, {"Anfrage_Head", NamingCells({{"BelegNr", "1"}, {"LiefNr", "K1"}, {"Status", "offen"}})}},
         TargetOf(L::Customers, "K1"), "K1",
         "Kunde K1 kann nicht gelöscht werden\n\rDer Kunde K1 ist noch in einer Anfrage genannt."},
        // An article that positions or the stock journal name is not deleted.
        {"Angebote_Pos.ArtNr", {articleA1, {"Angebote_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Angebotsposition genannt."},
        {"Auftrag_Pos.ArtNr", {articleA1, {"Auftrag_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Auftragsposition genannt."},
        {"Lieferschein_Pos.ArtNr",
         {articleA1, {"Lieferschein_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Lieferscheinposition genannt."},
        {"Rechnung_Pos.ArtNr",
         {articleA1, {"Rechnung_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})},
          {"Rechnung_Pos", NamingCells({{"BelegNr", "2"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in 2 Rechnungspositionen genannt."},
        {"Barverkauf_Pos.ArtNr",
         {articleA1, {"Barverkauf_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Barverkaufsposition genannt."},
        {"Anfrage_Pos.ArtNr", {articleA1, {"Anfrage_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Anfrageposition genannt."},
        {"Bestellung_Pos.ArtNr",
         {articleA1, {"Bestellung_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Bestellposition genannt."},
        {"ER_Pos.ArtNr", {articleA1, {"ER_Pos", NamingCells({{"BelegNr", "1"}, {"PosNr", "1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 ist noch in einer Eingangsrechnungsposition genannt."},
        {"Lager.ArtNr",
         {articleA1, {"Lager", NamingCells({{"ArtNr", "A1"}, {"Datum", "01.03.2026"}, {"Zugang", "2"},
                                            {"Buchungstext", "LS 1"}, {"Lagerstand_A", "2"}})},
          {"Lager", NamingCells({{"ArtNr", "A1"}, {"Datum", "02.03.2026"}, {"Abgang", "2"},
                                 {"Buchungstext", "Storno LS 1"}, {"Lagerstand_A", "0"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 hat noch 2 Buchungen im Lagerjournal."},
        {"*_Head.LK", {termsFrei, {"Rechnung_Head", NamingCells({{"BelegNr", "1"}, {"LK", "Frei"}, {"Status", "erledigt"}})}},
         TargetOf(L::DeliveryTerms, "Frei"), "Frei", ""},
        {"*_Head.ZK", {terms30, {"Auftrag_Head", NamingCells({{"BelegNr", "1"}, {"ZK", "30"}, {"Status", "offen"}})}},
         TargetOf(L::PaymentTerms, "30"), "30", ""},
        {"Sonderpreislisten.ArtNr",
         {articleA1, {"Sonderpreislisten", NamingCells({{"Preisliste", "PL"}, {"ArtNr", "A1"}, {"Preis", "9.50"}})},
          {"Sonderpreislisten", NamingCells({{"Preisliste", "Händler"}, {"ArtNr", "A1"}, {"Preis", "9.00"}})}},
         TargetOf(L::Articles, "A1"), "A1", ""},
        {"Stueckliste.Setartikel", {articleA1, {"Stueckliste", NamingCells({{"Setartikel", "A1"}, {"ArtNr", "B"}})}},
         TargetOf(L::Articles, "A1"), "A1", ""},
        {"Stueckliste.ArtNr", {articleA1, {"Stueckliste", NamingCells({{"Setartikel", "S1"}, {"ArtNr", "A1"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel kann nicht gelöscht werden\n\rDiese Artikel ist noch 1 Stueckliste(n) zugeordnet!"},
        {"Tastenbelegung.Artikelnummer",
         {articleA1, {"Tastenbelegung", NamingCells({{"Nummer", "1"}, {"Artikelnummer", "A1"}, {"Kurzbezeichnung", "Kabel"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 liegt noch auf einer Kassentaste (Tastenbelegung)."},
        {"Lagerplatz.Artikelnummer",
         {articleA1, {"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})}},
         TargetOf(L::Articles, "A1"), "A1", ""},
        // A place still holding stock keeps the article.
        {"Lagerplatz.Artikelnummer",
         {articleA1, {"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})},
          {"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "1,5"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 hat noch auf einem Lagerplatz Bestand."},
        {"Zaehlliste.ArtNr",
         {articleA1, {"Zaehlliste", NamingCells({{"ArtNr", "A1"}, {"Lagerplatz_I", ""}, {"Sollbestand", "0.00"}})}},
         TargetOf(L::Articles, "A1"), "A1",
         "Artikel kann nicht gelöscht werden\n\rDieser Artikel ist noch in der Zählliste der Inventur enthalten!"},
        {"Zaehlliste.Lagerplatz_I",
         {{"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})},
          {"Zaehlliste", NamingCells({{"ArtNr", "B"}, {"Lagerplatz_I", "R2"}, {"Sollbestand", "0.00"}})}},
         TargetOf(L::StoragePlaces, "R2", "", "A1", "R1"), "R2",
         "Lagerplatz R2 kann nicht gelöscht werden\n\rDer Lagerplatz R2 ist noch in der Zählliste der Inventur "
         "enthalten."},
        // Another article's row keeps the place.
        {"Zaehlliste.Lagerplatz_I",
         {{"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "0"}})},
          {"Lagerplatz", NamingCells({{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "B"}, {"Lagerstand_U", "0"}})},
          {"Zaehlliste", NamingCells({{"ArtNr", "B"}, {"Lagerplatz_I", "R2"}, {"Sollbestand", "0.00"}})}},
         TargetOf(L::StoragePlaces, "R2", "", "A1", "R1"), "R2", ""},
    };
}

// Builds "table.column" from a rule, for matching cases and for the traces.
QString StatementName(const ReferenceRule& rule)
{
    return QString::fromLatin1(rule.table) + QLatin1Char('.') + QString::fromLatin1(rule.column);
}

// Every statement says what a delete of the row named does, and a refusal
// names the key and the count.
TEST(DeletionOfNamedRows, EveryStatementSaysWhatADeleteDoes)
{
    // Covers every rule that ReferenceRules returns, so a new rule is checked here without naming
    // it.
    for (const ReferenceRule& rule : ReferenceRules()) {
        SCOPED_TRACE(StatementName(rule).toStdString());
        // Every rule must be decided; Undecided is not allowed.
        EXPECT_NE(rule.whenDeleted, WhenTargetDeleted::Undecided);
        // A rule speaks to the user when it refuses outright, or when its goesWithIf condition
        // holds.
        const bool says = rule.whenDeleted == WhenTargetDeleted::Refuse || *rule.goesWithIf;
        // Such a rule's texts both carry %1 for the key and end with a period. Rules that say
        // nothing have neither, so no text is left half-filled.
        for (const char* text : {rule.inUseOne, rule.inUseMany}) {
            const QString refusal = QString::fromUtf8(text);
            EXPECT_EQ(refusal.contains(QStringLiteral("%1")), says) << text;
            EXPECT_EQ(refusal.endsWith(QLatin1Char('.')), says) << text;
        }
        // The plural text carries %2 for the count, unless it reads the same as the singular.
        if (says) {
            EXPECT_TRUE(QString::fromUtf8(rule.inUseMany).contains(QStringLiteral("%2"))
                        || QString::fromUtf8(rule.inUseMany) == QString::fromUtf8(rule.inUseOne));
        }
    }
    const ReferenceRule* supplier = ReferenceRuleOf(QStringLiteral("Artikel"), QStringLiteral("Lieferant"));
    ASSERT_NE(supplier, nullptr);
    // Key "L3" and count 2 fill the plural text.
    EXPECT_EQ(ReferenceInUse(*supplier, QStringLiteral("L3"), 2),
              QStringLiteral("Der Lieferant L3 ist noch 2 Artikeln als Lieferant zugeordnet."));
    // With count 1 the singular text is used. The key "%2" comes back literally: a placeholder
    // inside the key is not filled a second time with the count.
    EXPECT_EQ(ReferenceInUse(*supplier, QStringLiteral("%2"), 1),
              QStringLiteral("Der Lieferant %2 ist noch einem Artikel als Lieferant zugeordnet."));
}

// Each statement through the delete's store: refused (the naming rows and
// the row stay), gone with it (no naming row left) or kept in documents.
// A statement without a case fails here.
TEST(DeletionOfNamedRows, EveryStatementHasItsOutcome)
{
    // Built once; each case is matched to its rule by statement name, and one statement may have
    // several cases.
    const std::vector<StatementDeleteCase> cases = StatementDeleteCases();
    for (const ReferenceRule& rule : ReferenceRules()) {
        const QString name = StatementName(rule);
        SCOPED_TRACE(name.toStdString());
        // Set only when some case shows the outcome that the rule itself decides.
        bool decided = false;
        for (const StatementDeleteCase& c : cases) {
            if (name != QString::fromLatin1(c.statement))
                continue;
            SCOPED_TRACE(c.refusal);
            // Each case gets its own fresh database, so the seeds of one case never count in
            // another.
            testsupport::FreshDatabase db;
            for (const NamingSeed& seed : c.seeds)
                db.Insert(QString::fromLatin1(seed.table), seed.row);
            // For "*_Head" rules the rule's own table is a pattern, so the naming rows are counted
            // in the table the last seed filled.
            const QString namingTable =
                name.startsWith(QLatin1String("*_Head")) ? QString::fromLatin1(c.seeds.back().table)
                                                         : QString::fromLatin1(rule.table);
            // Counts without case, matching how the refusal counts, so "pl" and "PL" are both
            // naming rows.
            const auto naming = [&] {
                return db.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ? COLLATE NOCASE")
                                    .arg(namingTable, QString::fromLatin1(rule.column)),
                                {QString::fromUtf8(c.named)})
                    .toInt();
            };
            const int namingBefore = naming();
            // A case must seed at least one naming row, or it would prove nothing about the
            // statement.
            ASSERT_GT(namingBefore, 0);

            // The seeds are the naming rows alone: the delete breaks none of
            // the shop's figures besides what they leave out.
            const auto seeded = testsupport::ShopInvariantViolations(db.connection());
            const DeleteCheck check = CheckDeletion(c.target);
            ASSERT_TRUE(check.ok) << check.error.toStdString();
            const auto refusal = DeleteRefusal(c.target, check.facts);
            // The German text must match the case exactly; an empty expected text means no
            // refusal.
            EXPECT_EQ(refusal ? refusal->German() : QString(), QString::fromUtf8(c.refusal));

            // The delete runs on the same target after the check, and its outcome must agree with
            // the refusal.
            const DeleteResult result = DeleteRecord(c.target);
            testsupport::ExpectNoNewShopInvariantViolations(db.connection(), seeded);
            // A refusal leaves every naming row in place. It counts as deciding the rule only when
            // the rule refuses or its goesWithIf holds.
            if (refusal) {
                EXPECT_EQ(result.outcome, DeleteOutcome::Refused);
                EXPECT_EQ(naming(), namingBefore);
                decided = decided || rule.whenDeleted == WhenTargetDeleted::Refuse || *rule.goesWithIf;
                continue;
            }
            ASSERT_EQ(result.outcome, DeleteOutcome::Deleted) << result.error.toStdString();
            // An explicit count wins. For example, a customer who is his own billing address is
            // one naming row before the delete and none after it.
            if (c.namingLeft >= 0)
                EXPECT_EQ(naming(), c.namingLeft);
            else if (rule.whenDeleted == WhenTargetDeleted::GoesWith) {
                EXPECT_EQ(naming(), 0);
                decided = true;
            } else {
                // Documents keep the code; a statement that refuses was met
                // by another row that keeps the key.
                EXPECT_EQ(naming(), namingBefore);
                // Only a DocumentKeeps rule is decided this way. A Refuse rule reaching here was
                // met by a case whose naming rows do not refuse, such as another article's row at
                // the place.
                decided = decided || rule.whenDeleted == WhenTargetDeleted::DocumentKeeps;
            }
        }
        EXPECT_TRUE(decided) << "no deletion case shows what a delete does under this statement";
    }
}

// A use made at another workstation after the question still refuses,
// inside the delete's transaction.
TEST(DeletionOfNamedRows, AUseMadeAfterTheQuestionStillRefuses)
{
    testsupport::FreshDatabase db;
    db.Insert(QStringLiteral("Lieferanten"), NamingCells({{"LiefNr", "L3"}}));
    db.Insert(QStringLiteral("Artikel"), NamingCells({{"Artikelnummer", "A1"}}));
    const DeleteTarget target = TargetOf(DeleteList::Suppliers, "L3");
    // At question time nothing names L3, so the check sees no refusal.
    ASSERT_FALSE(DeleteRefusal(target, CheckDeletion(target).facts));
    // A naming row appears after the check and before the delete.
    db.Execute(QStringLiteral("UPDATE Artikel SET Lieferant = 'L3' WHERE Artikelnummer = 'A1'"));
    // The delete reads again inside its transaction and finds the new use, so the earlier answer
    // does not let it through.
    const DeleteResult result = DeleteRecord(target);
    EXPECT_EQ(result.outcome, DeleteOutcome::Refused);
    EXPECT_EQ(db.Count(QStringLiteral("Lieferanten")), 1);
    testsupport::ExpectShopInvariants(db.connection());
}

// ---------------------------------------------------------------------------
// The Delete key, another workstation naming the row meanwhile

// The other workstation: one statement changing one row, in its own
// transaction (the worker of the changed-elsewhere tests).
void NameElsewhere(const QString& file, const QString& sql, const QStringList& values)
{
    testsupport::WorkerProcesses other;
    // The statement and its values reach the worker through the environment. The values are joined
    // with the unit-separator character, so commas and blanks inside them stay intact.
    ASSERT_TRUE(other.StartOn(QStringLiteral("RecordChangingWorkstation.Worker"), file, 0,
                              {{QStringLiteral("VENDRANA_ELSEWHERE_SQL"), sql},
                               {QStringLiteral("VENDRANA_ELSEWHERE_VALUES"), values.join(QChar(0x1f))}}));
    ASSERT_EQ(other.WaitForDone(), 1);
}

// Drives the master-data windows with scripted answers on top of the partner fixture, with an
// extra article A2 to delete.
class DeleteKeyOfNamedRow : public partnertest::PartnerTest {
protected:
    void Prepare() override
    {
        PartnerTest::Prepare();
        // Two decimals for amounts and quantities, as the windows' figures are compared as text
        // with two places.
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A2")}});
    }
    // Delete on `row` of `list`: "Ja" to the question (when `asked`),
    // `meanwhile` done while it is open, OK to a message (when `said`).
    void PressDelete(int list, int row, bool asked, bool said, const std::function<void()>& meanwhile = {})
    {
        scenario::ClickListRow(list, row);
        Run();
        // Dialogs are cleared after the selection, so LastMessage always belongs to this Delete.
        scenario::ClearDialogs();
        // AnswerAfter runs meanwhile before answering Yes, so the other workstation's change lands
        // while the question is still open.
        if (asked && meanwhile)
            scenario::AnswerAfter(ui::ReplyYes, meanwhile);
        else if (asked)
            scenario::Answer(ui::ReplyYes);
        if (said)
            scenario::Answer(ui::ReplyOK);
        scenario::Key(ui::KeyDelete);
        Run();
    }
    // Finds a row by the key in column 0; -1 when the key is not listed.
    int ListedRow(int list, const QString& key)
    {
        for (int row = 0; row < ui::ListRowCount(list); ++row)
            if (ui::ListCellText(list, row, 0) == key)
                return row;
        return -1;
    }
    // Reads the first column of the first row as an int, for COUNT(*) queries.
    int Count(const QString& sql) { return db->Value(sql).toInt(); }
};

// A partner or an article that documents name is not deleted, so that no
// new one is given its number and takes over its documents: here a quote of
// K0100 holding A2, which another workstation gives to K0099 while the
// question about K0099 is open.
TEST_F(DeleteKeyOfNamedRow, APartnerOrArticleThatDocumentsNameIsNotDeleted)
{
    // K0100 exists only to own the quote.
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0100")}});
    const QString quote = testsupport::StoreDocument(
        {.kind = DocumentKind::Quote, .partner = QStringLiteral("K0100"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A2"), .text = QStringLiteral("Mutter"), .price = QStringLiteral("2.00")}});
    ASSERT_FALSE(quote.isEmpty());
    // A2 is refused without a question (asked false): the refusal is shown before any question.
    Open(CmdArticleMaster, ArticleMasterWindowNo);
    PressDelete(ArticleList, ListedRow(ArticleList, QStringLiteral("A2")), false, true);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Artikel A2 kann nicht gelöscht werden\n\rDer Artikel A2 ist noch in einer "
                             "Angebotsposition genannt."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'A2'")), 1);

    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    // While the question is open, the other workstation moves the quote from K0100 to K0099. The
    // delete's own check sees that and refuses.
    PressDelete(CustomerList, ListedRow(CustomerList, QStringLiteral("K0099")), true, true, [&] {
        NameElsewhere(db->file(), QStringLiteral("UPDATE Angebote_Head SET Kundennummer = ? WHERE BelegNr = ?"),
                      {QStringLiteral("K0099"), quote});
    });
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kunde K0099 kann nicht gelöscht werden\n\rDer Kunde K0099 ist noch in einem Angebot "
                             "genannt."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Kundennummer = 'K0099'")), 1);
    // The customer no document names goes.
    PressDelete(CustomerList, ListedRow(CustomerList, QStringLiteral("K0100")), true, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Kundennummer = 'K0100'")), 0)
        << scenario::LastMessage().text.toStdString();
}

// An inquiry sent to a customer (the print option's partner) names him as
// the purchase documents name their supplier: he is not deleted while it
// names him, so that no new customer takes it over under his number.
TEST_F(DeleteKeyOfNamedRow, ACustomerAnInquiryNamesIsNotDeleted)
{
    const QString inquiry = testsupport::StoreDocument(
        {.kind = DocumentKind::Inquiry, .partner = QStringLiteral("K0099"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A1"), .text = QStringLiteral("Schraube"), .price = QStringLiteral("2.00")}});
    ASSERT_FALSE(inquiry.isEmpty());
    // The inquiry stores the customer's number in Anfrage_Head.LiefNr, the column that otherwise
    // holds a supplier.
    ASSERT_EQ(db->Value(QStringLiteral("SELECT LiefNr FROM Anfrage_Head WHERE BelegNr = ?"), {inquiry}),
              QStringLiteral("K0099"));
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    // Refused before the question, as with a document that names a customer.
    PressDelete(CustomerList, ListedRow(CustomerList, QStringLiteral("K0099")), false, true);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kunde K0099 kann nicht gelöscht werden\n\rDer Kunde K0099 ist noch in einer Anfrage "
                             "genannt."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Kunden WHERE Kundennummer = 'K0099'")), 1);
}

// An article takes its special prices with it (a new article of the number
// must not inherit them); while it lies on a till key, assigned at another
// workstation while the question was open, it is not deleted.
TEST_F(DeleteKeyOfNamedRow, AnArticleTakesItsSpecialPricesAndStaysOnATillKey)
{
    const SpecialPriceValues price{QStringLiteral("9.50"), QStringLiteral("5.00"), QStringLiteral("1.00")};
    ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A1"), price).ok);
    // A2 also has a price in "Händler", so the list keeps a row when A1's price goes.
    ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A2"), price).ok);
    // Creates the key layer, so the worker's update has a key numbered 1 to change.
    ASSERT_TRUE(pos::CreateFirstKeyLayer().ok);
    Open(CmdArticleMaster, ArticleMasterWindowNo);
    const int row = ListedRow(ArticleList, QStringLiteral("A1"));
    ASSERT_GE(row, 0);

    // The worker puts A1 on key 1 while the question is open.
    PressDelete(ArticleList, row, true, true, [this] {
        NameElsewhere(db->file(),
                      QStringLiteral("UPDATE Tastenbelegung SET Artikelnummer = ?, Kurzbezeichnung = ? WHERE "
                                     "CAST(Nummer AS INTEGER) = CAST(? AS INTEGER)"),
                      {QStringLiteral("A1"), QStringLiteral("Kabel"), QStringLiteral("1")});
    });
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Artikel A1 kann nicht gelöscht werden\n\rDer Artikel A1 liegt noch auf einer Kassentaste "
                             "(Tastenbelegung)."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'A1'")), 1);
    // The refused delete also leaves the special price in place: nothing of the article is
    // deleted.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sonderpreislisten WHERE ArtNr = 'A1'")), 1);

    // The key cleared, the article goes with its special price.
    ASSERT_TRUE(pos::ClearKeys({1}).ok);
    PressDelete(ArticleList, ListedRow(ArticleList, QStringLiteral("A1")), true, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'A1'")), 0)
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(ListedRow(ArticleList, QStringLiteral("A1")), -1);
    // Only A1's price went; A2's price in the same list stays.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(ArtNr) FROM Sonderpreislisten")), QStringLiteral("A2"));

    // An article made again under the number has no special price.
    db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
    // The lookup succeeds and finds no values: the new A1 does not inherit the old article's
    // price.
    const SpecialPriceFind found = FindSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A1"));
    ASSERT_TRUE(found.ok);
    EXPECT_FALSE(found.values.has_value());
}

// The special prices go with the article, but not the last price of a
// list customers are given (given at another workstation while the
// question was open): the list would be gone while they still name it.
TEST_F(DeleteKeyOfNamedRow, AnArticleHoldingTheLastPriceOfAListInUseIsNotDeleted)
{
    const SpecialPriceValues price{QStringLiteral("9.50"), QStringLiteral("5.00"), QStringLiteral("1.00")};
    // "VIP" holds only A2, while "Händler" holds A2 and A1, so A2 is the last article of "VIP"
    // only.
    ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("VIP"), QStringLiteral("A2"), price).ok);
    ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A2"), price).ok);
    ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A1"), price).ok);
    Open(CmdArticleMaster, ArticleMasterWindowNo);
    // K0099 is given "VIP" while the question is open. Deleting A2 would take the last price of a
    // list a customer names, so the delete refuses.
    PressDelete(ArticleList, ListedRow(ArticleList, QStringLiteral("A2")), true, true, [this] {
        NameElsewhere(db->file(), QStringLiteral("UPDATE Kunden SET SonderPL = ? WHERE Kundennummer = ?"),
                      {QStringLiteral("VIP"), QStringLiteral("K0099")});
    });
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Artikel kann nicht gelöscht werden\n\rEr ist der letzte Artikel der Sonder-Preisliste "
                             "VIP, die noch Kunden zugeordnet ist (Anzahl Kunden: 1)."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'A2'")), 1);
    // Both prices of A2 stay after the refusal, not only the one in "VIP".
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Sonderpreislisten WHERE ArtNr = 'A2'")), 2);

    // The customer given another list: the article goes with both prices,
    // the list "Händler" stays with A1's.
    db->Execute(QStringLiteral("UPDATE Kunden SET SonderPL = 'Händler' WHERE Kundennummer = 'K0099'"));
    PressDelete(ArticleList, ListedRow(ArticleList, QStringLiteral("A2")), true, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'A2'")), 0)
        << scenario::LastMessage().text.toStdString();
    // "VIP" is gone with its only price; "Händler" is left with A1 alone.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Preisliste || ':' || ArtNr) FROM Sonderpreislisten")),
              QStringLiteral("Händler:A1"));
}

// A supplier an article names as its supplier (named at another
// workstation while the question was open) is not deleted.
TEST_F(DeleteKeyOfNamedRow, ASupplierNamedByArticlesIsNotDeleted)
{
    // Inserts the supplier directly with every column the partner store knows, so the window lists
    // it with exactly those columns.
    const QStringList& columns = PartnerColumns(PartnerKind::Supplier);
    QStringList marks;
    platform::db::Params values;
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        // The key, a Name1 with non-ASCII letters, a Web value and the first VAT treatment are
        // filled in; all other columns stay blank.
        values << (column == QStringLiteral("LiefNr")           ? QStringLiteral("L3")
                   : column == QStringLiteral("Name1")          ? QStringLiteral("Dvořák")
                   : column == QStringLiteral("Web")            ? QStringLiteral("www.")
                   : column == QStringLiteral("MwstBerechnung") ? VatTreatments().front()
                                                                : QString());
    }
    ASSERT_TRUE(platform::db::ExecuteUpdate(
        0, QStringLiteral("INSERT INTO Lieferanten (%1) VALUES (%2)")
               .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
        values));
    Open(CmdSupplierMaster, SupplierMasterWindowNo);
    const int row = ListedRow(SupplierList, QStringLiteral("L3"));
    ASSERT_GE(row, 0);
    // Names a supplier for one article; used for A1 during the question and for A2 afterwards.
    const QString assign = QStringLiteral("UPDATE Artikel SET Lieferant = ? WHERE Artikelnummer = ?");

    // A1 is named during the question, so the delete refuses with the singular text.
    PressDelete(SupplierList, row, true, true, [&] { NameElsewhere(db->file(), assign, {QStringLiteral("L3"), QStringLiteral("A1")}); });
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch einem Artikel als "
                             "Lieferant zugeordnet."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE LiefNr = 'L3'")), 1);

    // Said before the question once both articles name it.
    NameElsewhere(db->file(), assign, {QStringLiteral("L3"), QStringLiteral("A2")});
    PressDelete(SupplierList, ListedRow(SupplierList, QStringLiteral("L3")), false, true);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lieferant L3 kann nicht gelöscht werden\n\rDer Lieferant L3 ist noch 2 Artikeln als "
                             "Lieferant zugeordnet."));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE LiefNr = 'L3'")), 1);

    // Neither names it any more: it goes.
    db->Execute(QStringLiteral("UPDATE Artikel SET Lieferant = ''"));
    PressDelete(SupplierList, ListedRow(SupplierList, QStringLiteral("L3")), true, false);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM Lieferanten WHERE LiefNr = 'L3'")), 0)
        << scenario::LastMessage().text.toStdString();
}

// A whole price list is deleted only as the window lists its rows: a row
// added, changed or deleted at another workstation since is said in the one
// wording, the window lists the rows as stored, and a second Delete deletes
// them knowingly.
TEST_F(DeleteKeyOfNamedRow, APriceListChangedElsewhereIsNotDeletedUnseen)
{
    // Each change made elsewhere to the listed list, and how many rows it holds afterwards: 2
    // after an added row, 1 after a change.
    const struct {
        const char* name;
        const char* sql;
        QStringList values;
        int rowsAfter;
    } cases[] = {
        {"a row added", "INSERT INTO Sonderpreislisten (Preisliste, ArtNr, Preis, Rabatt, Mindestmenge) VALUES (?, ?, ?, ?, ?)",
         {QStringLiteral("Händler"), QStringLiteral("A2"), QStringLiteral("8.00"), QStringLiteral(""),
          QStringLiteral("1.00")},
         2},
        {"a price changed", "UPDATE Sonderpreislisten SET Preis = ? WHERE Preisliste = ? AND ArtNr = ?",
         {QStringLiteral("7.00"), QStringLiteral("Händler"), QStringLiteral("A1")}, 1},
        {"a discount changed", "UPDATE Sonderpreislisten SET Rabatt = ? WHERE Preisliste = ? AND ArtNr = ?",
         {QStringLiteral("3.00"), QStringLiteral("Händler"), QStringLiteral("A1")}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from a list with the single price A1 at 9.50.
        db->Execute(QStringLiteral("DELETE FROM Sonderpreislisten"));
        ASSERT_TRUE(InsertSpecialPrice(QStringLiteral("Händler"), QStringLiteral("A1"),
                                       {QStringLiteral("9.50"), QStringLiteral("5.00"), QStringLiteral("1.00")})
                        .ok);
        Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
        // Opens the list's rows in the window, which is the state the delete is compared against.
        scenario::DoubleClickListRow(PriceListNames, 0);
        Run();
        ASSERT_EQ(scenario::Rows(PriceListRows), 1);

        // Changed after the window listed the rows, so what is stored no longer matches what is
        // shown.
        NameElsewhere(db->file(), QString::fromLatin1(c.sql), c.values);
        // Both the question and the message are answered. The delete finds the stored list differs
        // from the listed one and deletes nothing.
        PressDelete(PriceListNames, 0, true, true);
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Preisliste Händler wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                 "Arbeitsplatz geändert.\n\rEs wurde nichts gelöscht. Das Fenster zeigt jetzt den "
                                 "gespeicherten Stand."));
        EXPECT_EQ(db->Count(QStringLiteral("Sonderpreislisten")), c.rowsAfter);
        // The window reloads, so it shows the stored row count.
        ASSERT_EQ(scenario::Rows(PriceListRows), c.rowsAfter);
        // Column 2 shows the price: "7.00" after the price change, otherwise A1's 9.50, since a
        // changed discount or an added A2 row leaves A1's price alone.
        EXPECT_EQ(ui::ListCellText(PriceListRows, 0, 2), c.values.front() == QLatin1String("7.00")
                                                             ? QStringLiteral("7.00")
                                                             : QStringLiteral("9.50"));

        // As listed now, a second Delete deletes the list.
        PressDelete(PriceListNames, 0, true, false);
        EXPECT_EQ(db->Count(QStringLiteral("Sonderpreislisten")), 0) << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(scenario::Rows(PriceListRows), 0);
        // Closes the window before the next case opens it again.
        Press(PriceListCancel);
    }
}

} // namespace
