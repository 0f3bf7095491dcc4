// Every column with a statement of its own, tried on the roads that write
// it with the same bad inputs: each road stores what the one reader takes
// (rounded only after "Ja" to the question), amounts and quantities in the
// column's one stored form, and nothing of what it refuses.
#include "app/base/cash_rows.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/pos.h"
#include "app/base/document_kinds.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/pos.h"
#include "app/loop/command_table.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/code_tables_store.h"
#include "app/masterdata/special_price_lists_window.h"
#include "app/pos/cash_windows.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/shell/data_transfer_store.h"
#include "platform/ui/ui_testing.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/qstring_printing.h"

#include <QFile>
#include <algorithm>
#include <functional>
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
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '4.20', ArtWG = 'WG1' "
                                   "WHERE Artikelnummer = 'A1'"));
        db->Execute(QStringLiteral("UPDATE Warengruppen SET WGMwst = '20' WHERE WG = 'WG1'"));
        db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("Post")},
                                                         {QStringLiteral("Lieferpauschale"), QStringLiteral("5.00")},
                                                         {QStringLiteral("Mwst"), QStringLiteral("20")}});
        // The touch entry: its first key rings up A1; a document's partner
        // is that of the last one of its kind (it opens on a cash sale).
        testsupport::WriteButtonPictures(db->folder(), {"2_Nettopreis.bmp", "2_Menge.bmp", "2_Rabatt.bmp", "2_Clear.bmp",
                                                        "2_Bruttopreis.bmp", "2_Artikel.bmp", "2_Kunde.bmp",
                                                        "2_Lieferant.bmp", "2_Drucken.bmp", "2a_End.bmp"});
        db->Insert(QStringLiteral("Tastenbelegung"), {{QStringLiteral("Nummer"), QStringLiteral("1")},
                                                      {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                      {QStringLiteral("Kurzbezeichnung"), QStringLiteral("Schraube")}});
        for (const char* head : {"Barverkauf_Head", "Angebote_Head"})
            db->Insert(QString::fromLatin1(head), {{QStringLiteral("BelegNr"), QStringLiteral("100")},
                                                   {QStringLiteral("Kundennummer"), QStringLiteral("K0099")}});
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
        return {.roads = {testsupport::RoadOf(ColumnRoad::SpecialPrices, this, &TypedFieldRoads::SpecialPrice),
                          testsupport::RoadOf(ColumnRoad::PaymentTerms, this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf(ColumnRoad::DeliveryTerms, this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf(ColumnRoad::ProductGroups, this, &TypedFieldRoads::CodeTable),
                          testsupport::RoadOf(ColumnRoad::CashBook, this, &TypedFieldRoads::CashBook),
                          testsupport::RoadOf(ColumnRoad::ArticleWindow, this, &TypedFieldRoads::ArticleWindow)},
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
        // Each entry on an empty drawer: the entries before it would take
        // the level past the range an amount may hold, which is refused.
        db->Execute(QStringLiteral("DELETE FROM Barzahlung"));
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

    // The import of `value` into `column` of the code table `table`, as the
    // import window reads and stores a file. What the column holds then
    // (nullopt: nothing stored).
    Stored Import(const char* table, const char* column, const QString& value)
    {
        const QString name = QString::fromLatin1(table);
        const QString key = QStringLiteral("I") + QString::number(++tries_);
        const QStringList header{QString::fromLatin1(name == QStringLiteral("Warengruppen") ? "WG" : "LK"),
                                 QString::fromLatin1(column)};
        const QString path = db->folder() + QStringLiteral("import.txt");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((header.join(QLatin1Char(';')) + QStringLiteral("\r\n") + key + QLatin1Char(';') + value
                    + QStringLiteral("\r\n"))
                       .toLatin1());
        file.close();
        const transfer::ImportFile read = transfer::ReadImportFile(path, header, name, FieldDecimals{2, 2});
        if (read.records.empty()) {
            ADD_FAILURE() << read.problem.toStdString();
            return std::nullopt;
        }
        const transfer::ImportResult imported = transfer::ImportRecords(0, name, read.header, read.records, DataRights::Every());
        if (!imported.ok) {
            ADD_FAILURE() << imported.error.toStdString();
            return std::nullopt;
        }
        const auto rows = db->Rows(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(header.back(), name, header.front()),
                                   {key});
        if (rows.empty())
            return std::nullopt;
        return rows.front().front().second;
    }

    // The desk's position entry of a quote: article A1 with `typed` as its
    // VAT rate (nullopt: the rate its group proposes, left as it is).
    Stored DeskPosition(const std::optional<QString>& typed)
    {
        const DocumentKind kind = DocumentKind::Quote;
        const auto c = [&](DocControlOffset offset) { return DocControl(kind, offset); };
        if (!ui::WindowExists(KindInfo(kind).deskWindow)) {
            Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
            Enter(c(DocFieldPartnerNo), QStringLiteral("K0099"), c(DocFieldAddress));
            Press(c(DocButtonOk));
        }
        testsupport::AnswerEveryQuestion();
        const int before = db->Count(QStringLiteral("Angebote_Pos"));
        Enter(c(DocFieldArticleNo), QStringLiteral("A1"), c(DocFieldArticleText));
        ui::SetControlText(c(DocFieldQuantity), QStringLiteral("1"));
        if (typed)
            scenario::Type(c(DocFieldVatRate), *typed);
        Press(c(DocButtonOk));
        DropUnusedAnswers();
        if (db->Count(QStringLiteral("Angebote_Pos")) == before)
            return std::nullopt;
        return db->Value(QStringLiteral("SELECT Mwst FROM Angebote_Pos WHERE PosNr <> '9999' ORDER BY rowid DESC LIMIT 1"));
    }

    // The touch entry of a quote: the first key rings up A1 at its group's
    // rate; with `typed`, the position panel changes that position's VAT
    // rate to it. What the position holds then.
    Stored TouchPosition(const std::optional<QString>& typed)
    {
        constexpr int kEntry = TouchDocumentEntryWindowNo;
        constexpr int kPanel = TouchPositionEditWindowNo;
        const auto quote = std::find_if(TouchKindToggles().begin(), TouchKindToggles().end(),
                                        [](const TouchKindToggle& t) { return t.kind == DocumentKind::Quote; });
        const int quoteToggle = quote->toggle;
        const int quoteBase = quote->base;
        if (!ui::WindowExists(kEntry)) {
            // Over the desk's quote the entry would take that quote up.
            if (ui::WindowExists(KindInfo(DocumentKind::Quote).deskWindow))
                Press(DocControl(DocumentKind::Quote, DocButtonCancel));
            loop::RunCommand(CmdTouchDocumentEntry);
            Run();
            scenario::Click(quoteToggle, kEntry);
            Run();
        }
        if (!typed || touchQuote_.isEmpty()) {
            scenario::Click(TouchFirstKey, kEntry);
            Run();
            touchQuote_ = scenario::Text(quoteBase + DocFieldNumber, kEntry);
        }
        if (typed) {
            scenario::DoubleClickListRow(quoteBase + DocListPositions, 0, kEntry);
            Run();
            if (!ui::WindowExists(kPanel)) {
                ADD_FAILURE() << "the panel did not open";
                return std::nullopt;
            }
            testsupport::AnswerEveryQuestion();
            scenario::Type(PanelVatRate, *typed, kPanel);
            Run();
            ui::FocusControl(PanelUnit);
            Run();
            scenario::Click(PanelOk, kPanel);
            Run();
            DropUnusedAnswers();
            if (ui::WindowExists(kPanel)) {
                ADD_FAILURE() << "the panel kept the position: " << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
                return std::nullopt;
            }
            return db->Value(QStringLiteral("SELECT Mwst FROM Angebote_Pos WHERE BelegNr = ? AND PosNr = '1'"),
                             {touchQuote_});
        }
        return db->Value(QStringLiteral("SELECT Mwst FROM Angebote_Pos WHERE BelegNr = ? ORDER BY rowid DESC LIMIT 1"),
                         {touchQuote_});
    }

    // The delivery charge of a new quote for a customer whose delivery terms
    // "Post" hold the rate as they stand.
    Stored DeliveryCharge()
    {
        const DocumentKind kind = DocumentKind::Quote;
        const auto c = [&](DocControlOffset offset) { return DocControl(kind, offset); };
        db->Execute(QStringLiteral("UPDATE Kunden SET LKond = 'Post' WHERE Kundennummer = 'K0099'"));
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Enter(c(DocFieldPartnerNo), QStringLiteral("K0099"), c(DocFieldAddress));
        Press(c(DocButtonOk));
        const auto rows = db->Rows(QStringLiteral("SELECT Mwst FROM Angebote_Pos WHERE PosNr = '9999' ORDER BY rowid DESC LIMIT 1"));
        Press(c(DocButtonCancel));
        db->Execute(QStringLiteral("UPDATE Kunden SET LKond = '' WHERE Kundennummer = 'K0099'"));
        if (rows.empty())
            return std::nullopt;
        return rows.front().front().second;
    }

    int tries_ = 0;
    QString touchQuote_; // the quote the touch entry rings up
};

// The statements name every road that writes their column; this test
// drives the window roads among them (the document positions, the till, the
// touch entry, the goods receipt, the bill of materials, the open items and
// the import have tests of their own in their windows' tests).
TEST_F(TypedFieldRoads, EveryWindowRoadHoldsToItsColumnsStatement)
{
    EXPECT_GT(testsupport::RunFieldRoads(Roads()), 0);
}

// A VAT rate holds one form on every road that writes one, the number with
// a decimal point and without trailing zeros: typed into the product-group
// and the delivery-terms windows, imported into them (the import takes no
// position table: positions are booked in their documents), typed into the
// desk's position entry and the touch entry's position panel. The positions, the till's and the touch entry's lines and
// the delivery charge take a rate from a group or delivery terms that an
// older import stored as "19.00" in that form too.
TEST_F(TypedFieldRoads, EveryRoadStoresAVatRateInItsShortForm)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case typedCases[] = {{"19", "19"}, {"19,0", "19"}, {"19.00", "19"}, {"7,5", "7.5"}, {"0", "0"}, {"12,25", "12.25"}};
    const FieldRule& groupRate = RuleOf("Warengruppen", "WGMwst");
    const FieldRule& termsRate = RuleOf("Lieferkonditionen", "Mwst");
    const std::vector<std::pair<const char*, std::function<Stored(const QString&)>>> typedRoads = {
        {"Warengruppen", [&](const QString& t) { return CodeTable(groupRate, t); }},
        {"Lieferkonditionen", [&](const QString& t) { return CodeTable(termsRate, t); }},
        {"Import Warengruppen", [&](const QString& t) { return Import("Warengruppen", "WGMwst", t); }},
        {"Import Lieferkonditionen", [&](const QString& t) { return Import("Lieferkonditionen", "Mwst", t); }},
        {"Belegposition", [&](const QString& t) { return DeskPosition(t); }},
        {"Touch-Position", [&](const QString& t) { return TouchPosition(t); }},
    };
    for (const auto& [road, write] : typedRoads)
        for (const Case& c : typedCases) {
            SCOPED_TRACE(std::string(road) + ": \"" + c.typed + "\"");
            EXPECT_EQ(write(QString::fromLatin1(c.typed)), Stored(QString::fromLatin1(c.stored)));
        }

    // Rates as an older import stored them, taken up by the roads that copy
    // a group's or the delivery terms' rate into a position.
    const Case storedCases[] = {{"19.00", "19"}, {"7.50", "7.5"}, {"0.00", "0"}, {"20", "20"}};
    const std::vector<std::pair<const char*, std::function<Stored()>>> takingRoads = {
        {"Belegposition", [&] { return DeskPosition(std::nullopt); }},
        {"Touch-Erfassung", [&] { return TouchPosition(std::nullopt); }},
        {"Lieferpauschale", [&] { return DeliveryCharge(); }},
    };
    for (const auto& [road, write] : takingRoads)
        for (const Case& c : storedCases) {
            SCOPED_TRACE(std::string(road) + ": stored \"" + c.typed + "\"");
            db->Execute(QStringLiteral("UPDATE Warengruppen SET WGMwst = ? WHERE WG = 'WG1'"), {QString::fromLatin1(c.typed)});
            db->Execute(QStringLiteral("UPDATE Lieferkonditionen SET Mwst = ? WHERE LK = 'Post'"), {QString::fromLatin1(c.typed)});
            EXPECT_EQ(write(), Stored(QString::fromLatin1(c.stored)));
        }
}

// A rate with more decimals than the column keeps, typed at the desk with a
// decimal comma: leaving the field keeps what was typed (it was turned into
// "19.999" and then refused as a number with a thousands point the user
// never typed); OK asks and stores the rate rounded in the short form.
TEST_F(TypedFieldRoads, ADeskRateWithMoreDecimalsIsAskedNotAltered)
{
    const DocumentKind kind = DocumentKind::Quote;
    const auto c = [&](DocControlOffset offset) { return DocControl(kind, offset); };
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Enter(c(DocFieldPartnerNo), QStringLiteral("K0099"), c(DocFieldAddress));
    Press(c(DocButtonOk));
    Enter(c(DocFieldArticleNo), QStringLiteral("A1"), c(DocFieldArticleText));
    ui::SetControlText(c(DocFieldQuantity), QStringLiteral("1"));
    scenario::ClearDialogs();
    Enter(c(DocFieldVatRate), QStringLiteral("19,999"), c(DocFieldGrossPrice));
    EXPECT_EQ(ui::ControlText(c(DocFieldVatRate)), QStringLiteral("19,999"));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    testsupport::AnswerEveryQuestion();
    Press(c(DocButtonOk));
    DropUnusedAnswers();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Mwst FROM Angebote_Pos WHERE PosNr <> '9999' ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("20"));
    const QStringList said = scenario::MessageTexts();
    ASSERT_FALSE(said.isEmpty());
    EXPECT_TRUE(said.last().contains(QStringLiteral("wird gerundet als 20 gebucht"))) << said.last().toStdString();
}

// The product groups exported and imported again are what they were: the
// rates the window and the import stored come back as the same bytes.
TEST_F(TypedFieldRoads, ExportedProductGroupsImportAsTheyWere)
{
    for (const char* typed : {"20", "7,5", "0", "12,25"})
        ASSERT_TRUE(CodeTable(RuleOf("Warengruppen", "WGMwst"), QString::fromLatin1(typed)).has_value()) << typed;
    ASSERT_TRUE(Import("Warengruppen", "WGMwst", QStringLiteral("19,00")).has_value());
    const QString sql = QStringLiteral("SELECT WG, WGMwst, Erloeskonto, Aufwandskonto FROM Warengruppen ORDER BY WG");
    const auto before = db->Rows(sql);
    const QStringList columns{QStringLiteral("WG"), QStringLiteral("WGMwst"), QStringLiteral("Erloeskonto"),
                              QStringLiteral("Aufwandskonto")};
    const QString path = db->folder() + QStringLiteral("warengruppen.txt");
    const transfer::ExportResult exported =
        transfer::ExportTableToFile(0, QStringLiteral("Warengruppen"), columns, path, DataRights::Every());
    ASSERT_EQ(exported.failure, transfer::ExportFailure::None) << exported.error.toStdString();
    const transfer::ImportFile read = transfer::ReadImportFile(path, columns, QStringLiteral("Warengruppen"), FieldDecimals{2, 2});
    ASSERT_EQ(read.records.size(), before.size()) << read.problem.toStdString();
    ASSERT_TRUE(transfer::ImportRecords(0, QStringLiteral("Warengruppen"), read.header, read.records, DataRights::Every()).ok);
    EXPECT_EQ(db->Rows(sql), before);
}

} // namespace
