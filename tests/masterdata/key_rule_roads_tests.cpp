// Every road that finds a row by a key kept as typed (a product group, the
// delivery and payment terms, a price list, a payment kind) meets it by the
// one key rule, whatever case the user typed it in or an older road stored
// it in: the same answer as SameKey, never SQLite's byte equality, upper()
// or NOCASE (ASCII letters only), nor Qt's upper case ("ß" to "SS", "µ" to
// "Μ").
#include "app/base/cash_rows.h"
#include "app/base/keys.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/print/document_print_store.h"
#include "app/masterdata/article_store.h"
#include "app/masterdata/record_deletion_store.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/pos/cash_store.h"
#include "app/reports/lists/list_print_store.h"
#include "platform/time/datetime.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/qstring_printing.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vendrana;

QString KeyRoadText(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

struct KeyRoadCase {
    const char* stored; // the key as its row holds it
    const char* typed;  // the key as a window or another row names it
    bool same;          // whether the one key rule takes them for one key
};

// Letters the code page upper-cases, those it keeps ("ß", "µ"), one stored
// as a control character of its byte ("š"), blanks around, and characters
// outside the code page, which no key holds (they are refused at the key
// fields) and which therefore meet no stored key.
const KeyRoadCase kKeyRoadCases[] = {
    {"ELEK", "elek", true},         {"ELEK", " Elek\t", true},  {"MAß", "maß", true},
    {"MAß", "MASS", false},         {"µF", "µf", true},         {"µF", "ΜF", false},
    {"ÄPFEL", "äpfel", true},       {"ŠKODA", "škoda", true},   {"LODZ", "łodz", false},
    {"ŞEKER", "şeker", false},      {"ELEK", "elek😀", false},   {"G1", "G2", false},
    {"ELEK", "elek\u00a0", true}, // a no-break space pasted with the key is a blank around it
    {"EL 1", "el\u00a01", true}, // and inside it a plain blank
    {"EL\u00a01", "el 1", true}, // as an older release may have stored it
};

class KeyRuleRoads : public testsupport::ShopCheckedTest {
protected:
    // Runs `road` for every case on an emptied database and compares what it
    // found with the rule.
    void ExpectEveryCase(const char* roadName, const std::function<bool(const QString&, const QString&)>& road)
    {
        for (const KeyRoadCase& c : kKeyRoadCases) {
            SCOPED_TRACE(std::string(roadName) + ": stored \"" + c.stored + "\", typed \"" + c.typed + "\"");
            for (const char* table : {"Artikel", "Warengruppen", "Lieferkonditionen", "Zahlungskonditionen",
                                      "Sonderpreislisten", "Barzahlung"})
                db_.Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
            const QString stored = KeyRoadText(c.stored);
            const QString typed = KeyRoadText(c.typed);
            ASSERT_EQ(SameKey(stored, typed), c.same) << "the rule itself";
            EXPECT_EQ(road(stored, typed), c.same);
        }
    }
    void SeedArticle(const QString& number, const QString& group)
    {
        db_.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), number},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Kabel")},
                                               {QStringLiteral("ArtWG"), group},
                                               {QStringLiteral("VK"), QStringLiteral("2.50")},
                                               {QStringLiteral("EK"), QStringLiteral("1.00")},
                                               {QStringLiteral("Lagerstand"), QStringLiteral("0")}});
    }

    testsupport::FreshDatabase db_;
};

TEST_F(KeyRuleRoads, AnArticleIsSavedIntoItsGroupTypedInAnyCaseAndTakesTheGroupsKey)
{
    ExpectEveryCase("article window", [this](const QString& stored, const QString& typed) {
        db_.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), stored}, {QStringLiteral("WGMwst"), QStringLiteral("20")}});
        masterdata::ArticleSavePlan plan;
        plan.row.Artikelnummer = QStringLiteral("A1");
        plan.row.ArtWG = typed;
        const masterdata::ArticleSaveResult saved = masterdata::SaveArticle(plan);
        const QString written = db_.Value(QStringLiteral("SELECT ArtWG FROM Artikel WHERE Artikelnummer = 'A1'"));
        if (saved.groupMissing)
            EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 0);
        else
            EXPECT_EQ(written, stored) << "the article holds the group's key as stored";
        return !saved.groupMissing && saved.articleWritten;
    });
}

TEST_F(KeyRuleRoads, TermsAndPriceListsAreFoundByTheirKeyInAnyCase)
{
    ExpectEveryCase("delivery charge of the desk", [this](const QString& stored, const QString& typed) {
        db_.Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), stored},
                                                         {QStringLiteral("Lieferpauschale"), QStringLiteral("5.00")},
                                                         {QStringLiteral("Mwst"), QStringLiteral("20.00")}});
        const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(typed);
        EXPECT_TRUE(charge.ok);
        return charge.amount == QStringLiteral("5.00");
    });
    ExpectEveryCase("net days of the printed invoice", [this](const QString& stored, const QString& typed) {
        db_.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), stored},
                                                           {QStringLiteral("Skontotage"), QStringLiteral("0")},
                                                           {QStringLiteral("Skonto"), QStringLiteral("0.00")},
                                                           {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        const documents::print::PrintTextRead days = documents::print::ReadPaymentNetDays(0, typed);
        EXPECT_TRUE(days.ok);
        return days.found && days.text == QStringLiteral("30");
    });
    ExpectEveryCase("special price list", [this](const QString& stored, const QString& typed) {
        db_.Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), stored},
                                                         {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                         {QStringLiteral("Preis"), QStringLiteral("1.00")},
                                                         {QStringLiteral("Rabatt"), QStringLiteral("0.00")},
                                                         {QStringLiteral("Mindestmenge"), QStringLiteral("0.00")}});
        const masterdata::SpecialPriceFind found = masterdata::FindSpecialPrice(typed, QStringLiteral("A1"));
        EXPECT_TRUE(found.ok);
        return found.values.has_value();
    });
}

TEST_F(KeyRuleRoads, AGroupsArticlesAreFoundAndCountedInAnyCase)
{
    ExpectEveryCase("count list by group", [this](const QString& stored, const QString& typed) {
        SeedArticle(QStringLiteral("A1"), stored);
        const stock::CountArticlesRead read = stock::ReadCountArticles(typed);
        EXPECT_TRUE(read.ok);
        return read.articles.size() == 1;
    });
    ExpectEveryCase("article list by group", [this](const QString& stored, const QString& typed) {
        SeedArticle(QStringLiteral("A1"), stored);
        const reports::lists::RowsRead read = reports::lists::ReadArticleListRows(0, typed);
        EXPECT_TRUE(read.ok);
        return read.rows.size() == 1;
    });
    // A group is in use while an article holds it in any case: deleting it
    // would leave the article without a VAT rate.
    ExpectEveryCase("deletion check of a group", [this](const QString& stored, const QString& typed) {
        SeedArticle(QStringLiteral("A1"), typed);
        masterdata::DeleteTarget target;
        target.list = masterdata::DeleteList::ProductGroups;
        target.key = stored;
        const masterdata::DeleteCheck check = masterdata::CheckDeletion(target);
        EXPECT_TRUE(check.ok);
        return check.facts.uses == 1;
    });
}

// A cash sale paid with "Bar" typed at the desk is a cash payment: the cash
// book lists its row as it lists "BAR".
TEST_F(KeyRuleRoads, ACashPaymentTypedInAnyCaseIsInTheCashBook)
{
    for (const char* kind : {"BAR", "Bar", "bar ", "Maestro"}) {
        SCOPED_TRACE(kind);
        // Receipt 7 of 5.00 paid in `kind`, as the till settles it: cash
        // brings the drawer to 5.00.
        for (const char* table : {"Barzahlung", "Barverkauf_Pos", "Barverkauf_Head"})
            db_.Execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        const QString level = documents::IsCashPayment(KeyRoadText(kind)) ? QStringLiteral("5.00") : QStringLiteral("0.00");
        db_.Insert(QStringLiteral("Barverkauf_Head"),
                   {{QStringLiteral("BelegNr"), QStringLiteral("7")}, {QStringLiteral("Datum"), QStringLiteral("16.12.2026")},
                    {QStringLiteral("ZK"), KeyRoadText(kind)}, {QStringLiteral("Status"), QStringLiteral("erledigt")},
                    {QStringLiteral("Betrag"), QStringLiteral("4.17")}, {QStringLiteral("Inklusive"), QStringLiteral("5.00")}});
        db_.Insert(QStringLiteral("Barverkauf_Pos"),
                   {{QStringLiteral("BelegNr"), QStringLiteral("7")}, {QStringLiteral("PosNr"), QStringLiteral("1")},
                    {QStringLiteral("Menge"), QStringLiteral("1")}, {QStringLiteral("Preis"), QStringLiteral("4.17")},
                    {QStringLiteral("Mwst"), QStringLiteral("20")}, {QStringLiteral("Gesamt"), QStringLiteral("4.17")},
                    {QStringLiteral("Mwst_Betrag"), QStringLiteral("0.83")}, {QStringLiteral("Brutto"), QStringLiteral("5.00")}});
        db_.Insert(QStringLiteral("Barzahlung"),
                   {{QStringLiteral("BelegNr"), QStringLiteral("7")}, {QStringLiteral("Datum"), QStringLiteral("16.12.2026")},
                    {QStringLiteral("Zahlungsbetrag"), QStringLiteral("5.00")}, {QStringLiteral("Zahlungsart"), KeyRoadText(kind)},
                    {QStringLiteral("Benutzer"), testsupport::kTestUserName}, {QStringLiteral("Kassastand"), level},
                    {CashRowKindColumn, CashRowKindDocument}});
        pos::CashRange range;
        range.from = platform::MakeDate(2026, 12, 16);
        range.to = platform::MakeDate(2026, 12, 16, 23, 59, 59);
        const pos::CashBookRead book = pos::ReadCashBook(range);
        ASSERT_TRUE(book.ok);
        EXPECT_EQ(book.rows.size(), SameKey(KeyRoadText(kind), QStringLiteral("BAR")) ? 1u : 0u);
    }
}

} // namespace
