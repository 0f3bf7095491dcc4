// Every column with a statement of its own, tried on the roads that write
// it with the same bad inputs: each road stores what the one reader takes
// (rounded only after "Ja" to the question), amounts and quantities in the
// column's one stored form, and nothing of what it refuses.
#include "app/base/cash_rows.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/code_tables_store.h"
#include "app/masterdata/special_price_lists_window.h"
#include "app/masterdata/article_window.h"
#include "app/pos/cash_windows.h"
#include "app/shell/commands.h"
#include "app/base/window_numbers.h"
#include "platform/ui/ui_testing.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/qstring_printing.h"

#include <map>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using namespace vendrana::pos;
namespace ui = platform::ui;
using platform::Money;

// What a road left in the column: nullopt when it stored no row. Each road
// types `typed` into its field of the rule's column and saves.
using Stored = testsupport::FieldRoadStored;

class TypedFieldRoads : public partnertest::PartnerTest {
protected:
    void Prepare() override
    {
        PartnerTest::Prepare();
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
        testsupport::WriteButtonPictures(db->folder(), {"3_Kassastand.bmp", "3_Print_Journal.bmp", "3_Print.bmp",
                                                        "3_Print_Artikelliste.bmp", "3_Setartikel.bmp"});
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '4.20' WHERE Artikelnummer = 'A1'"));
        db->Execute(QStringLiteral("DELETE FROM Barzahlung"));
        db->Insert(QStringLiteral("Barzahlung"), {{QStringLiteral("BelegNr"), QStringLiteral("Einlage")},
                                                  {QStringLiteral("Datum"), QStringLiteral("01.03.2024")},
                                                  {QStringLiteral("Zahlungsbetrag"), QStringLiteral("100.00")},
                                                  {QStringLiteral("Zahlungsart"), QStringLiteral("BAR")},
                                                  {QStringLiteral("Benutzer"), QStringLiteral("Chef")},
                                                  {QStringLiteral("Kassastand"), QStringLiteral("100.00")},
                                                  {CashRowKindColumn, CashRowKindCashBook}});
    }

    // Every road this test drives, by the name the statements give it. A
    // text field never holds a NUL (the widget drops it): the road reads
    // what the field holds; the reader's and the import's tests take the NUL
    // itself.
    testsupport::FieldRoadTable Roads()
    {
        return {.roads = {testsupport::RoadOf("Sonderpreisliste", this, &TypedFieldRoads::SpecialPrice),
                          testsupport::RoadOf("Zahlungskonditionen", this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf("Lieferkonditionen", this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf("Warengruppen", this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf("Kassenbuch", this, &TypedFieldRoads::CashBook),
                          testsupport::RoadOf("Artikel", this, &TypedFieldRoads::ArticleWindow)},
                .inputs = testsupport::FieldRoadInputs({QStringLiteral("5") + QChar(0)}),
                .oneStoredForm = true};
    }

    // What was not needed of the answers given before a road is dropped.
    static void DropUnusedAnswers() { ui::test::ClearAnswers(); }

    Stored SpecialPrice(const FieldRule& rule, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        if (!ui::WindowExists(SpecialPriceListsWindowNo)) {
            Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
            Enter(PriceListNameField, QStringLiteral("PL"), PriceListRows);
        }
        db->Execute(QStringLiteral("DELETE FROM Sonderpreislisten"));
        Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
        const std::map<QString, int> fields = {{QStringLiteral("Preis"), PriceListPriceField},
                                               {QStringLiteral("Rabatt"), PriceListDiscountField},
                                               {QStringLiteral("Mindestmenge"), PriceListMinQtyField}};
        ui::SetControlText(PriceListPriceField, QStringLiteral("1,00"));
        ui::SetControlText(PriceListDiscountField, QString());
        ui::SetControlText(PriceListMinQtyField, QString());
        scenario::Type(fields.at(QString::fromLatin1(rule.column)), typed);
        Press(PriceListOk);
        DropUnusedAnswers();
        const auto rows = db->Rows(QStringLiteral("SELECT %1 FROM Sonderpreislisten").arg(QString::fromLatin1(rule.column)));
        if (rows.empty())
            return std::nullopt;
        return rows.front().front().second;
    }

    Stored CodeTable(const FieldRule& rule, const QString& typed)
    {
        const QString table = QString::fromLatin1(rule.table);
        const CodeTableDesign& d = table == QStringLiteral("Zahlungskonditionen") ? PaymentTermsDesign()
            : table == QStringLiteral("Lieferkonditionen")                     ? DeliveryTermsDesign()
                                                                                : ProductGroupDesign();
        testsupport::AnswerEveryQuestion();
        Open(table == QStringLiteral("Zahlungskonditionen") ? CmdPaymentTerms
                 : table == QStringLiteral("Lieferkonditionen") ? CmdDeliveryTerms
                                                                : CmdProductGroups,
             d.window);
        const QString key = QStringLiteral("T") + QString::number(++tries_);
        Enter(d.KeyField(), key, d.ValueField(0));
        int column = -1;
        for (int i = 0; i < static_cast<int>(d.values.size()); ++i) {
            ui::SetControlText(d.ValueField(i), QStringLiteral("0"));
            if (QString::fromLatin1(d.values[static_cast<size_t>(i)].column) == QString::fromLatin1(rule.column))
                column = i;
        }
        EXPECT_GE(column, 0) << rule.column;
        scenario::Type(d.ValueField(column), typed);
        Press(d.Ok());
        DropUnusedAnswers();
        const CodeTableRow row = ReadCodeTableRow(d, key);
        if (!row.found)
            return std::nullopt;
        return row.values.at(column);
    }

    Stored CashBook(const FieldRule& rule, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        if (!ui::WindowExists(CashManagementWindowNo))
            Open(CmdCashManagement, CashManagementWindowNo);
        const int before = db->Count(QStringLiteral("Barzahlung"));
        const bool counted = QString::fromLatin1(rule.column) == QStringLiteral("Kassastand");
        scenario::Type(counted ? CashCounted : CashEntryAmount, typed);
        if (!counted) {
            scenario::Click(CashEntryText);
            Run();
        }
        Press(counted ? CashBookCounted : CashBookEntry);
        DropUnusedAnswers();
        ui::SetControlText(CashCounted, QString());
        ui::SetControlText(CashEntryAmount, QString());
        if (db->Count(QStringLiteral("Barzahlung")) == before)
            return std::nullopt;
        return db->Value(QStringLiteral("SELECT %1 FROM Barzahlung ORDER BY rowid DESC LIMIT 1")
                             .arg(QString::fromLatin1(rule.column)));
    }

    Stored ArticleWindow(const FieldRule& rule, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        Open(CmdArticleMaster, ArticleMasterWindowNo);
        const QString number = QStringLiteral("N") + QString::number(++tries_);
        scenario::Type(ArticleNumberField, number);
        ui::FocusControl(ArticleDescriptionEditor);
        Run();
        const std::map<QString, int> fields = {{QStringLiteral("EK"), ArticlePurchasePriceField},
                                               {QStringLiteral("VK"), ArticleSalesPriceField},
                                               {QStringLiteral("Mindestbestand"), ArticleMinimumStockField}};
        scenario::Type(fields.at(QString::fromLatin1(rule.column)), typed);
        Press(ArticleOk);
        DropUnusedAnswers();
        const auto rows = db->Rows(QStringLiteral("SELECT %1 FROM Artikel WHERE Artikelnummer = ?")
                                       .arg(QString::fromLatin1(rule.column)),
                                   {number});
        if (rows.empty())
            return std::nullopt;
        return rows.front().front().second;
    }

    int tries_ = 0;
};

// The statements name every road that writes their column; this test
// drives the window roads among them (the document positions, the till, the
// touch entry, the goods receipt, the bill of materials, the open items and
// the import have tests of their own in their windows' tests).
TEST_F(TypedFieldRoads, EveryWindowRoadHoldsToItsColumnsStatement)
{
    EXPECT_GT(testsupport::RunFieldRoads(Roads()), 0);
}

} // namespace
