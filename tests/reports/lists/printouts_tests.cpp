// The printouts that read the database: stock valuation, bill of materials,
// project journal, article list, customer and supplier lists, document
// journal. Asserted on the recording canvas and on the PDF's text.
#include "tests/reports/lists/list_test_fixture.h"

#include "app/masterdata/current_records.h"
#include "app/reports/lists/list_print.h"
#include "app/reports/lists/printouts.h"
#include "tests/support/utf8_text.h"

#include <QDate>
#include <functional>

namespace {

using namespace vendrana;
using namespace vendrana::reports::lists;
using liststest::ListTest;
namespace pt = platform::print::testing;
using testsupport::Row;

// Adds helpers that insert rows as text and that read back positions and lines of the last
// recorded job.
class PrintoutTest : public ListTest {
protected:
    // Inserts one article row with every value passed as text, so decimal commas, minus signs and
    // empty strings go in as written; price, group and minimum default to empty.
    void Article(const char* number, const char* description, const char* stock, const char* ek,
                 const char* vk = "", const char* group = "", const char* minimum = "")
    {
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), S(number)},
                                               {QStringLiteral("Artikelbezeichnung"), S(description)},
                                               {QStringLiteral("Lagerstand"), S(stock)},
                                               {QStringLiteral("EK"), S(ek)},
                                               {QStringLiteral("VK"), S(vk)},
                                               {QStringLiteral("ArtWG"), S(group)},
                                               {QStringLiteral("Mindestbestand"), S(minimum)}});
    }
    // Inserts one document head into the named table; the net amount goes to Betrag and the gross
    // to Inklusive.
    void Head(const char* table, const char* number, const char* date, const char* partner, const char* address,
              const char* net, const char* gross, const char* project = "")
    {
        const QString t = S(table);
        // Heads of tables whose names start with Bestellung, ER or Anfrage take the partner in
        // LiefNr, all others in Kundennummer.
        const QString partnerColumn =
            (t.startsWith(QStringLiteral("Bestellung")) || t.startsWith(QStringLiteral("ER")) || t.startsWith(QStringLiteral("Anfrage")))
                ? QStringLiteral("LiefNr")
                : QStringLiteral("Kundennummer");
        db->Insert(t, {{QStringLiteral("BelegNr"), S(number)},
                       {QStringLiteral("Datum"), S(date)},
                       {partnerColumn, S(partner)},
                       {QStringLiteral("Adresse"), S(address)},
                       {QStringLiteral("Betrag"), S(net)},
                       {QStringLiteral("Inklusive"), S(gross)},
                       {QStringLiteral("Projekt"), S(project)}});
    }
    // The x where a right-aligned text ends.
    int RightEdge(const QString& text)
    {
        const pt::DrawnItem* item = Find(text);
        // Left plus width gives the right end; -1 when the text was not drawn, which no expected
        // edge of the form n * C() can equal.
        return item ? item->rect.left() + item->rect.width() : -1;
    }
    // Text items on the same line as `text` (same top).
    QStringList SameLine(const QString& text)
    {
        QStringList line;
        // Only the first drawing of the text is the anchor; an absent text gives an empty list.
        const pt::DrawnItem* anchor = Find(text);
        if (!anchor)
            return line;
        // Items on the anchor's page with exactly the same top are gathered in drawing order, so
        // one row's cells compare as a single list.
        for (const auto& item : Job().Texts(anchor->page))
            if (item.rect.top() == anchor->rect.top())
                line << item.text;
        return line;
    }
    // Text extracted from the PDF file written for the last job.
    QString Pdf() { return pt::PdfText(Job().outputPath); }
    // Adds a message answer and expects a failed read to be said.
    void ExpectFailureMessage(const QString& start)
    {
        // Checks the last shown message only, printing its full text when the start differs.
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(start)) << scenario::LastMessage().text.toStdString();
    }
};

// ---------------------------------------------------------------------------
// Stock valuation

TEST_F(PrintoutTest, StockValuationReadsDecimalCommasAndSortsAsText)
{
    // Article numbers 9, 10 and 11 sorted as text give 10, 11, 9; stock 2,5 uses a decimal comma
    // and article 10's description has a CR LF break.
    Article("9", "Neun", "1", "1");
    Article("10", "Zehn\r\nzweite Zeile", "2,5", "10");
    Article("11", "Minus", "-3", "4");
    ASSERT_EQ(PrintStockValuation(), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Lagerbewertung"));
    // The line break prints as two spaces, a bar and two spaces; the value is 2.5 x 10 = 25.00.
    EXPECT_EQ(SameLine(QStringLiteral("10")),
              (QStringList{QStringLiteral("10"), QStringLiteral("Zehn  |  zweite Zeile"), QStringLiteral("2.50"),
                           QStringLiteral("10.00"), QStringLiteral("25.00")}));
    // -3 x 4 gives a negative value of -12.00 at the row's end.
    EXPECT_EQ(SameLine(QStringLiteral("Minus")).last(), QStringLiteral("-12.00"));
    // 10 before 11 before 9 (text order); total 1 + 25 - 12.
    EXPECT_LT(Find(QStringLiteral("Zehn  |  zweite Zeile"))->rect.top(), Find(QStringLiteral("Minus"))->rect.top());
    EXPECT_LT(Find(QStringLiteral("Minus"))->rect.top(), Find(QStringLiteral("Neun"))->rect.top());
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Lagerwert")),
              (QStringList{QStringLiteral("Gesamtsumme Lagerwert"), QStringLiteral("14.00")}));
    // The total's right edge sits at eleven twelfths of the page width.
    EXPECT_EQ(RightEdge(QStringLiteral("14.00")), 11 * C());
    const QString pdf = Pdf();
    EXPECT_TRUE(pdf.contains(QStringLiteral("Lagerbewertung")));
    // The written PDF carries the same texts as the recording canvas.
    EXPECT_TRUE(pdf.contains(QStringLiteral("25.00")));
}

// Each value is stock x price rounded once from the exact decimal, and the
// total adds the printed values (old results from binary doubles in the
// comments).
TEST_F(PrintoutTest, StockValuationHalfCentsAddUpAsPrinted)
{
    // Each case holds stock and price as stored and the value expected at the row's end; 1.5 x
    // 2.15 = 3.225 exactly, which prints 3.23.
    const struct {
        const char* number;
        const char* stock;
        const char* price;
        const char* value;
    } cases[] = {
        {"H1", "1.5", "2.15", "3.23"},  // was 3.22
        {"H2", "1,5", "2.15", "3.23"},  // was 3.22
        {"H3", "3", "0.145", "0.44"},   // the price prints as 0.15, the value is 3 x 0.145 rounded once
        {"H4", "-1", "2.15", "-2.15"},
    };
    for (const auto& c : cases)
        Article(c.number, "Halb", c.stock, c.price);
    ASSERT_EQ(PrintStockValuation(), ListJobOutcome::Done);
    // The value is the last cell on the line of the article number.
    for (const auto& c : cases)
        EXPECT_EQ(SameLine(QString::fromLatin1(c.number)).last(), QString::fromLatin1(c.value)) << c.number;
    // 3.23 + 3.23 + 0.44 - 2.15 as printed.
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Lagerwert")).last(), QStringLiteral("4.75"));
}

// The stock is valued as it stands, not as it prints: with whole-number
// quantities a stock of 12.6 prints as 13 and is worth 12.6 x the price.
TEST_F(PrintoutTest, StockValuationValuesTheExactStock)
{
    // With no quantity decimals, stock 12.6 prints as 13, but its value is 12.6 x 1.25 = 15.75; 13
    // x 1.25 would give 16.25.
    Settings.QtyDecimals = 0;
    Article("S1", "Schrauben", "12.6", "1.25");
    Article("S2", "Muttern", "0,4", "10");
    ASSERT_EQ(PrintStockValuation(), ListJobOutcome::Done);
    EXPECT_EQ(SameLine(QStringLiteral("Schrauben")),
              (QStringList{QStringLiteral("S1"), QStringLiteral("Schrauben"), QStringLiteral("13"),
                           QStringLiteral("1.25"), QStringLiteral("15.75")}));
    // 0,4 x 10 = 4.00, with the decimal comma read as a point.
    EXPECT_EQ(SameLine(QStringLiteral("Muttern")).last(), QStringLiteral("4.00"));
    // 15.75 + 4.00 = 19.75.
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Lagerwert")).last(), QStringLiteral("19.75"));
}

TEST_F(PrintoutTest, StockValuationOfNoArticlesAndAFailedRead)
{
    // With no article rows the printout still makes one page with a zero total.
    ASSERT_EQ(PrintStockValuation(), ListJobOutcome::Done);
    EXPECT_EQ(Job().pageCount, 1);
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Lagerwert")).last(), QStringLiteral("0.00"));
    // Clears recorded jobs so that LastJob after the failed run is nullptr only if that run
    // recorded nothing.
    hook->ClearJobs();
    // Renaming the article table makes the next read fail.
    db->Execute(QStringLiteral("ALTER TABLE Artikel RENAME TO Artikel_weg"));
    // Queues OK as the reply to the message box that the failed read shows.
    scenario::Answer(platform::ui::ReplyOK);
    // The read runs before the print dialog here, so a failed read asks nothing and records no
    // job.
    EXPECT_EQ(PrintStockValuation(), ListJobOutcome::Failed);
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_EQ(hook->DialogCount(), 1);  // only the first print asked
    // Only the start of the message is compared, its code matched exactly as given.
    ExpectFailureMessage(QStringLiteral("DatenbankFehler: 22131_"));
}

TEST_F(PrintoutTest, StockValuationOverPagesRepeatsTheHeading)
{
    // 120 articles numbered 1000 to 1119, enough for at least two pages as asserted below.
    for (int i = 0; i < 120; ++i)
        Article(QString::number(1000 + i).toUtf8().constData(), "Artikel", "1", "1");
    ASSERT_EQ(PrintStockValuation(), ListJobOutcome::Done);
    ASSERT_GE(Job().pageCount, 2);
    // Every page repeats the title, the price column's heading and its own page number.
    for (int page = 1; page <= Job().pageCount; ++page) {
        const QStringList texts = Texts(page);
        EXPECT_TRUE(texts.contains(QStringLiteral("Lagerbewertung"))) << page;
        EXPECT_TRUE(texts.contains(QStringLiteral("Bewertungspreis"))) << page;
        EXPECT_TRUE(texts.contains(QStringLiteral("Seite %1").arg(page))) << page;
    }
    // Every row ends above the page limit.
    for (const auto& item : Job().Texts()) {
        if (item.text == QStringLiteral("Artikel")) {
            // A row is V(100) high, so its bottom must stay at or above 10 R plus 300 units; on a
            // 7016-pixel page, with R = 584, that bottom is at most 6140.
            EXPECT_LE(item.rect.top() + V(100), 10 * R() + V(300));
        }
    }
}

// ---------------------------------------------------------------------------
// Bill of materials

class BillOfMaterialsTest : public PrintoutTest {
protected:
    // Inserts one bill-of-materials row linking a component article to a set with a quantity as
    // text; this helper always sets Typ to SET1.
    void Component(const char* set, const char* number, const char* quantity)
    {
        db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), S(set)},
                                                   {QStringLiteral("ArtNr"), S(number)},
                                                   {QStringLiteral("Menge"), S(quantity)},
                                                   {QStringLiteral("Typ"), QStringLiteral("SET1")}});
    }
};

TEST_F(BillOfMaterialsTest, NoComponentsPrintsHeadingsOnly)
{
    Article("SET", "Set", "0", "0");
    // The two flags after the set number turn on the purchase and the sales price column; both are
    // on here.
    ASSERT_EQ(PrintBillOfMaterials({QStringLiteral("SET"), true, true}), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Stueckliste"));
    EXPECT_EQ(Job().pageCount, 1);
    EXPECT_NE(Find(QStringLiteral("Stueckliste Artikel SET")), nullptr);
    // With both columns shown, the EK-Preis title ends at ten twelfths of the page width.
    EXPECT_EQ(RightEdge(QStringLiteral("EK-Preis")), 10 * C());
    // With no components, only the two heading rules are drawn.
    EXPECT_EQ(Lines(), 2);
}

TEST_F(BillOfMaterialsTest, DecimalCommasPriceColumnsAndLongDescriptions)
{
    const QString longText = QStringLiteral("Wort ").repeated(24).trimmed();  // 119 characters
    Article("SET", "Set", "0", "0");
    // K1's prices 1,5 and 2,75 use decimal commas, and its 119-character description wraps into
    // three lines.
    Article("K1", longText.toUtf8().constData(), "0", "1,5", "2,75");
    Article("K2", "Mutter", "0", "0.10", "0.20");
    Article("X1", "fremd", "0", "9", "9");
    Component("SET", "K1", "2,5");
    Component("SET", "K2", "4");
    // A component of a different set is not printed.
    Component("ANDERES", "X1", "1");
    Component("SET", "FEHLT", "1");  // no article row: not printed
    // The current article holds other values before printing, to show that the printout does not
    // overwrite them.
    CurrentArticle.Artikelnummer = QStringLiteral("SET");
    CurrentArticle.Artikelbezeichnung = QStringLiteral("bleibt");
    ASSERT_EQ(PrintBillOfMaterials({QStringLiteral("SET"), false, true}), ListJobOutcome::Done);
    // Only VK: its column at 11 C, no EK column or title.
    EXPECT_EQ(Find(QStringLiteral("EK-Preis")), nullptr);
    EXPECT_EQ(RightEdge(QStringLiteral("VK-Preis")), 11 * C());
    // After number and description come the quantity 2,5 as 2.50 and the sales price 2.75, with no
    // purchase price between them.
    EXPECT_EQ(SameLine(QStringLiteral("K1")).mid(2), (QStringList{QStringLiteral("2.50"), QStringLiteral("2.75")}));
    EXPECT_EQ(RightEdge(QStringLiteral("2.75")), 11 * C());
    EXPECT_EQ(Find(QStringLiteral("fremd")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("FEHLT")), nullptr);
    // Three description lines one row apart; the next component one and a
    // half rows below the last.
    QList<int> tops;
    for (const auto& item : Job().Texts())
        if (item.text.startsWith(QStringLiteral("Wort")))
            tops << item.rect.top();
    ASSERT_EQ(tops.size(), 3);
    // The tolerance of one pixel absorbs V's rounding.
    EXPECT_NEAR(tops[1] - tops[0], V(100), 1);
    EXPECT_NEAR(tops[2] - tops[1], V(100), 1);
    EXPECT_NEAR(Find(QStringLiteral("K2"))->rect.top() - tops[2], V(150), 1);
    // The printout leaves the current article alone.
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("SET"));
    EXPECT_EQ(CurrentArticle.Artikelbezeichnung, QStringLiteral("bleibt"));
}

TEST_F(BillOfMaterialsTest, ComponentsAreSelectedByTheBoundSetNumber)
{
    Article("K1", "Teil", "0", "1");
    // The set number contains a quote; a second set S holds the same component with quantity 7,
    // and only the S'1 row with quantity 1 must print.
    Component("S'1", "K1", "1");
    Component("S", "K1", "7");
    ASSERT_EQ(PrintBillOfMaterials({QStringLiteral("S'1"), true, false}), ListJobOutcome::Done);
    EXPECT_EQ(SameLine(QStringLiteral("Teil")), (QStringList{QStringLiteral("K1"), QStringLiteral("Teil"),
                                                              QStringLiteral("1.00"), QStringLiteral("1.00")}));
    // Dropping the table makes the next read fail before any job is recorded.
    db->Execute(QStringLiteral("DROP TABLE Stueckliste"));
    hook->ClearJobs();
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(PrintBillOfMaterials({QStringLiteral("S"), true, false}), ListJobOutcome::Failed);
    EXPECT_EQ(hook->LastJob(), nullptr);
    ExpectFailureMessage(QStringLiteral("DatenbankFehler: 19648_"));
}

// ---------------------------------------------------------------------------
// Project journal

TEST_F(PrintoutTest, ProjectJournalPrintsTheKindsThatHaveDocuments)
{
    // Kinds 4 and 6 get labels, which head their groups and name their totals.
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    DocLabels.DocLabel[6] = QStringLiteral("Bestellung");
    // R1's address has a first line longer than 40 characters and a second line after CR LF.
    Head("Rechnung_Head", "R1", "01.02.2026", "K1", "Firma Meier GmbH und Söhne Handelsgesellschaft\r\nGasse 1", "100.00", "120.00", "Bau");
    Head("Rechnung_Head", "R2", "02.02.2026", "K2", "Huber", "-20,50", "-24.60", "Bau");
    // R3 belongs to another project and is left out.
    Head("Rechnung_Head", "R3", "02.02.2026", "K2", "Huber", "999", "999", "Anderes");
    // The purchase order keeps its partner in LiefNr.
    Head("Bestellung_Head", "B1", "03.02.2026", "L1", "Lieferant", "50", "60", "Bau");
    ASSERT_EQ(PrintProjectJournal(QStringLiteral("Bau")), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Journaldruck"));
    EXPECT_NE(Find(QStringLiteral("Projekt-Journal Bau")), nullptr);
    const QStringList r1 = SameLine(QStringLiteral("R1"));
    // Six cells: number, date, partner, first address line, net and gross.
    ASSERT_EQ(r1.size(), 6);
    EXPECT_EQ(r1.mid(0, 3), (QStringList{QStringLiteral("R1"), QStringLiteral("01.02.2026"), QStringLiteral("K1")}));
    EXPECT_EQ(r1.mid(4), (QStringList{QStringLiteral("100.00"), QStringLiteral("120.00")}));
    // The first address line, at most 40 characters and clear of the amount.
    EXPECT_TRUE(r1[3].startsWith(QStringLiteral("Firma Meier GmbH")));
    // The literal here is exactly the first 40 characters of the address line, so the printed text
    // must be a prefix of it.
    EXPECT_TRUE(S("Firma Meier GmbH und Söhne Handelsgesell").startsWith(r1[3]));
    EXPECT_LT(Find(r1[3])->rect.left() + Find(r1[3])->rect.width(), Find(QStringLiteral("100.00"))->rect.left());
    EXPECT_EQ(Find(QStringLiteral("R3")), nullptr);
    // -20,50 enters the totals as negative: 100 - 20.50 = 79.50 net and 120 - 24.60 = 95.40 gross.
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Rechnung")),
              (QStringList{QStringLiteral("Gesamtsumme Rechnung"), QStringLiteral("79.50"), QStringLiteral("95.40")}));
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsumme Bestellung")),
              (QStringList{QStringLiteral("Gesamtsumme Bestellung"), QStringLiteral("50.00"), QStringLiteral("60.00")}));
    // Two groups: invoices before purchase orders, and no other kind's heading.
    EXPECT_LT(Find(QStringLiteral("Rechnung"))->rect.top(), Find(QStringLiteral("Bestellung"))->rect.top());
    EXPECT_EQ(Find(QStringLiteral("Angebot")), nullptr);
    // Rules: heading block, titles, and per group one under the label and one above the totals.
    EXPECT_EQ(Lines(), 2 + 2 * 2);
    EXPECT_TRUE(Pdf().contains(QStringLiteral("Gesamtsumme Rechnung")));
}

TEST_F(PrintoutTest, ProjectJournalWithoutDocumentsAndWithAFailedRead)
{
    // A project without documents gives one page with just the two heading rules and no totals.
    ASSERT_EQ(PrintProjectJournal(QStringLiteral("Leer")), ListJobOutcome::Done);
    EXPECT_EQ(Job().pageCount, 1);
    EXPECT_EQ(Lines(), 2);
    EXPECT_EQ(Find(QStringLiteral("Gesamtsumme")), nullptr);
    hook->ClearJobs();
    // The project journal also reads Lieferschein_Head, so renaming that table makes the read
    // fail.
    db->Execute(QStringLiteral("ALTER TABLE Lieferschein_Head RENAME TO LS_weg"));
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(PrintProjectJournal(QStringLiteral("Bau")), ListJobOutcome::Failed);
    EXPECT_EQ(hook->LastJob(), nullptr);
    ExpectFailureMessage(QStringLiteral("DatenbankFehler: 15893_"));
}

TEST_F(PrintoutTest, ProjectJournalKeepsAGroupHeadingWithItsFirstRow)
{
    DocLabels.DocLabel[1] = QStringLiteral("Angebot");
    DocLabels.DocLabel[2] = QStringLiteral("Auftrag");
    for (int i = 0; i < 300; ++i) {
        const QByteArray nr = QByteArray::number(i);
        // Numbers 0 to 149 go to the first kind and 150 to 299 to the second, so the second
        // group's heading falls well down the printout.
        Head(i < 150 ? "Angebote_Head" : "Auftrag_Head", nr.constData(), "01.01.2026", "K", "A", "1", "1", "P");
    }
    ASSERT_EQ(PrintProjectJournal(QStringLiteral("P")), ListJobOutcome::Done);
    const pt::DrawnItem* heading = Find(QStringLiteral("Auftrag"));
    const pt::DrawnItem* first = Find(QStringLiteral("150"));
    ASSERT_TRUE(heading && first);
    // The second kind's heading must land on the same page as its first row, number 150.
    EXPECT_EQ(heading->page, first->page);
    for (int page = 1; page <= Job().pageCount; ++page)
        EXPECT_TRUE(Texts(page).contains(QStringLiteral("Bruttobetrag"))) << page;
}

// ---------------------------------------------------------------------------
// Article and address lists

TEST_F(PrintoutTest, ArticleListSkipsStarArticlesAndKeepsTwentyFiveLines)
{
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QStringLiteral("Zeile %1").arg(i);
    // One description of 30 lines, of which only the first 25 print.
    Article("A1", thirty.join(QStringLiteral("\r\n")).toUtf8().constData(), "12.6", "1,5", "3", "WG1");
    // An article number starting with * is left out together with its description.
    Article("*INTERN", "geheim", "1", "1", "1", "WG1");
    // A minimum stock of 'kein Bestand' drops the stock cell for this article.
    Article("A2", "ohne Lager", "5", "1", "1", "WG2", "kein Bestand");
    ASSERT_EQ(PrintArticleList({}), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Artikelliste"));
    EXPECT_EQ(Find(QStringLiteral("*INTERN")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("geheim")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Zeile 25")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Zeile 26")), nullptr);
    // Row cells: number, first description line, EK 1,5 as 1.50, VK 3.00 and stock 12.6 as 13.
    EXPECT_EQ(SameLine(QStringLiteral("A1")),
              (QStringList{QStringLiteral("A1"), QStringLiteral("Zeile 1"), QStringLiteral("1.50"), QStringLiteral("3.00"),
                           QStringLiteral("13")}));
    // "kein Bestand": no stock figure.
    EXPECT_EQ(SameLine(QStringLiteral("A2")),
              (QStringList{QStringLiteral("A2"), QStringLiteral("ohne Lager"), QStringLiteral("1.00"), QStringLiteral("1.00")}));
    // One product group, no price columns.
    hook->ClearJobs();
    // Default options list every group with both prices; here only WG2 is listed, with no price
    // columns.
    ArticleListOptions options;
    options.productGroup = QStringLiteral("WG2");
    options.purchasePrice = false;
    options.salesPrice = false;
    ASSERT_EQ(PrintArticleList(options), ListJobOutcome::Done);
    EXPECT_EQ(Find(QStringLiteral("A1")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("EK-Preis")), nullptr);
    EXPECT_EQ(SameLine(QStringLiteral("A2")), (QStringList{QStringLiteral("A2"), QStringLiteral("ohne Lager")}));
}

class AddressListTest : public PrintoutTest {
protected:
    // Every customer shares the same address, contact and phone; only number, name and salesperson
    // vary.
    void Customer(const char* number, const char* name, const char* salesperson)
    {
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), S(number)},
                                              {QStringLiteral("Name1"), S(name)},
                                              {QStringLiteral("Name2"), QStringLiteral("z. H. Chef")},
                                              {QStringLiteral("Strasse"), QStringLiteral("Gasse 1")},
                                              {QStringLiteral("Land"), QStringLiteral("A")},
                                              {QStringLiteral("PLZ"), QStringLiteral("1010")},
                                              {QStringLiteral("Ort"), QStringLiteral("Wien")},
                                              {QStringLiteral("Ansprechpartner"), QStringLiteral("Frau Berger")},
                                              {QStringLiteral("Tel"), QStringLiteral("01 234")},
                                              {QStringLiteral("Vertreter"), S(salesperson)}});
    }
    // Distance from one record's key to the next one's.
    int Step(const QString& a, const QString& b) { return Find(b)->rect.top() - Find(a)->rect.top(); }
};

TEST_F(AddressListTest, NoAndAllContactBoxes)
{
    Customer("K1", "Adler", "Max");
    Customer("K2", "Berger", "Eva");
    Customer("K3", "Christ", "Max");
    AddressListOptions none;
    ASSERT_EQ(PrintAddressList(none), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Kundenliste"));
    EXPECT_NE(Find(QStringLiteral("Kundenliste")), nullptr);
    // Without contact lines a record takes 240 units.
    EXPECT_NEAR(Step(QStringLiteral("K1"), QStringLiteral("K2")), V(240), 1);
    EXPECT_EQ(Find(QStringLiteral("Tel: 01 234")), nullptr);
    // Country, postcode and town print as one text, the country joined to the postcode by a
    // hyphen.
    EXPECT_NE(Find(QStringLiteral("A-1010 Wien")), nullptr);

    hook->ClearJobs();
    AddressListOptions all;
    all.phone = all.fax = all.mail = all.web = all.contact = true;
    ASSERT_EQ(PrintAddressList(all), ListJobOutcome::Done);
    // Five contact lines: 240 + 300 units per record.
    EXPECT_NEAR(Step(QStringLiteral("K1"), QStringLiteral("K2")), V(540), 2);
    const QStringList texts = Texts();
    // Fax, mail and web are empty for these customers but still print their labels.
    for (const char* line : {"Frau Berger", "Tel: 01 234", "Fax: ", "Mail: ", "Web: "})
        EXPECT_TRUE(texts.contains(S(line))) << line;

    // One salesperson's customers only.
    hook->ClearJobs();
    AddressListOptions max;
    // Only customers with salesperson Max print: Adler and Christ, but not Berger.
    max.salesperson = QStringLiteral("Max");
    ASSERT_EQ(PrintAddressList(max), ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Adler")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Berger")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Christ")), nullptr);
}

// Customers are listed by name in German alphabetical order, whatever the
// case or accents of the first letter.
TEST_F(AddressListTest, CustomersAreListedByNameInAlphabeticalOrder)
{
    Customer("K1", "Zebra", "");
    Customer("K2", "adler", "");
    Customer("K3", "\xc5\x81ukasz", "");
    Customer("K4", "\xc3\x84rzte", "");
    Customer("K5", "Mann", "");
    ASSERT_EQ(PrintAddressList(AddressListOptions{}), ListJobOutcome::Done);
    QStringList order;
    for (const auto& item : Job().Texts())
        if (item.text.size() == 2 && item.text.startsWith(QLatin1Char('K')))
            order << item.text;
    // Lower-case adler comes first and Zebra last, and the two names given as byte escapes sort
    // between adler and Mann.
    EXPECT_EQ(order, (QStringList{S("K2"), S("K4"), S("K3"), S("K5"), S("K1")}));
}

TEST_F(AddressListTest, SupplierListAndASalespersonOnIt)
{
    // Supplier rows key on LiefNr.
    db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                               {QStringLiteral("Name1"), QStringLiteral("Holz AG")}});
    AddressListOptions options;
    // customers = false switches to the supplier list, with its own title and number heading.
    options.customers = false;
    ASSERT_EQ(PrintAddressList(options), ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Lieferantenliste")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Lief.-Nr.")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Holz AG")), nullptr);
    hook->ClearJobs();
    options.salesperson = QStringLiteral("Max");
    ASSERT_EQ(PrintAddressList(options), ListJobOutcome::Done);
    // The supplier has no salesperson, so a filter for Max leaves it out.
    EXPECT_EQ(Find(QStringLiteral("Holz AG")), nullptr);
}

TEST_F(AddressListTest, RecordsNeverRunPastThePage)
{
    // 40 customers with all five contact lines, about 540 units each, fill at least two pages.
    for (int i = 0; i < 40; ++i)
        Customer(QByteArray("K").append(QByteArray::number(100 + i)).constData(), "Name", "");
    AddressListOptions all;
    all.phone = all.fax = all.mail = all.web = all.contact = true;
    ASSERT_EQ(PrintAddressList(all), ListJobOutcome::Done);
    ASSERT_GE(Job().pageCount, 2);
    for (const auto& item : Job().Texts()) {
        if (item.text.startsWith(QStringLiteral("Web: "))) {
            // Web is the last line of a record, and its top must not pass 10 R plus 300 units.
            EXPECT_LE(item.rect.top(), 10 * R() + V(300)) << item.page;
        }
    }
}

// ---------------------------------------------------------------------------
// Document journal

TEST_F(PrintoutTest, DocumentJournalOfAPeriod)
{
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    // One invoice the day before the period, one each on its first and last day, and one the day
    // after: both ends are included.
    Head("Rechnung_Head", "1", "28.02.2026", "K1", "vorher", "1", "1");
    Head("Rechnung_Head", "2", "01.03.2026", "K1", "Erster Tag", "100", "120");
    Head("Rechnung_Head", "3", "31.03.2026", "K2", "Letzter Tag\r\nzweite Zeile", "-10", "-12");
    Head("Rechnung_Head", "4", "01.04.2026", "K1", "nachher", "1", "1");
    // The period is passed as Julian day numbers.
    ASSERT_EQ(PrintDocumentJournal(DocumentKind::Invoice, QDate(2026, 3, 1).toJulianDay(),
                                   QDate(2026, 3, 31).toJulianDay()),
              ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Journal Rechnung")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Erster Tag")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Letzter Tag")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("vorher")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("nachher")), nullptr);
    // Only the two rows in the period count: 100 - 10 = 90.00 net and 120 - 12 = 108.00 gross.
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsummen")),
              (QStringList{QStringLiteral("Gesamtsummen"), QStringLiteral("90.00"), QStringLiteral("108.00")}));
    // The gross title ends at eleven twelfths of the page width.
    EXPECT_EQ(RightEdge(QStringLiteral("Bruttobetrag")), 11 * C());
}

// The journal lists its documents by date and number, not as the table
// stores them: an invoice made again under its number (deleted elsewhere and
// stored anew, so at the table's end) and a later number typed earlier.
TEST_F(PrintoutTest, TheJournalListsByDateAndNumber)
{
    DocLabels.DocLabel[4] = QStringLiteral("Rechnung");
    // Stored order 10, 9, 11, 8; by date and then number the expected order is 8, 9, 10, 11.
    Head("Rechnung_Head", "10", "02.03.2026", "K1", "Zehn", "1", "1");
    Head("Rechnung_Head", "9", "02.03.2026", "K1", "Neun", "1", "1");
    Head("Rechnung_Head", "11", "03.03.2026", "K1", "Elf", "1", "1");
    Head("Rechnung_Head", "8", "01.03.2026", "K1", "Acht neu", "1", "1");
    ASSERT_EQ(PrintDocumentJournal(DocumentKind::Invoice, QDate(2026, 3, 1).toJulianDay(),
                                   QDate(2026, 3, 31).toJulianDay()),
              ListJobOutcome::Done);
    QStringList order;
    for (const auto& item : Job().Texts())
        if (QStringList{S("Acht neu"), S("Neun"), S("Zehn"), S("Elf")}.contains(item.text))
            order << item.text;
    // 9 before 10 on the same date shows that numbers are compared as numbers, since text order
    // would put 10 first.
    EXPECT_EQ(order, (QStringList{S("Acht neu"), S("Neun"), S("Zehn"), S("Elf")}));
}

TEST_F(PrintoutTest, PurchaseOrderJournalHasNoGross)
{
    DocLabels.DocLabel[6] = QStringLiteral("Bestellung");
    Head("Bestellung_Head", "B1", "05.03.2026", "L1", "Holz AG", "50", "60");
    // A one-day period, with the first and last day the same.
    const long long day = QDate(2026, 3, 5).toJulianDay();
    ASSERT_EQ(PrintDocumentJournal(DocumentKind::PurchaseOrder, day, day), ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Journal Bestellung")), nullptr);
    // Purchase orders head the amount column Bestellwert and print no gross column.
    EXPECT_NE(Find(QStringLiteral("Bestellwert")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Bruttobetrag")), nullptr);
    // The row prints the amount 50 as stored, while the total below prints 50.00.
    EXPECT_EQ(SameLine(QStringLiteral("B1")), (QStringList{QStringLiteral("B1"), QStringLiteral("05.03.2026"),
                                                           QStringLiteral("L1"), QStringLiteral("Holz AG"), QStringLiteral("50")}));
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsummen")), (QStringList{QStringLiteral("Gesamtsummen"), QStringLiteral("50.00")}));
    // A period without documents: heading, rule and zero sums.
    hook->ClearJobs();
    // The next day has no documents.
    ASSERT_EQ(PrintDocumentJournal(DocumentKind::PurchaseOrder, day + 1, day + 1), ListJobOutcome::Done);
    EXPECT_EQ(SameLine(QStringLiteral("Gesamtsummen")), (QStringList{QStringLiteral("Gesamtsummen"), QStringLiteral("0.00")}));
}

TEST_F(PrintoutTest, AFailedJournalReadPrintsNothing)
{
    // The incoming invoice journal reads ER_Head; after the rename the read fails before any
    // dialog, so DialogCount stays 0.
    db->Execute(QStringLiteral("ALTER TABLE ER_Head RENAME TO ER_weg"));
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(PrintDocumentJournal(DocumentKind::IncomingInvoice, 0, 3000000), ListJobOutcome::Failed);
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_EQ(hook->DialogCount(), 0);
    ExpectFailureMessage(QStringLiteral("DatenbankFehler: 55367_"));
}

// ---------------------------------------------------------------------------
// A printer that refuses the job

// Every printout on the list page says once why nothing was printed (the
// list frame knows the printer's reason), instead of leaving the user with
// nothing and no word.
TEST_F(PrintoutTest, ARefusedJobIsToldOnceAndPrintsNothing)
{
    Article("SET", "Set", "1", "2");
    Head("Angebote_Head", "A9", "01.03.2026", "K0", "Erster Kunde", "5", "6", "Dach");
    Head("Rechnung_Head", "R1", "01.03.2026", "K0", "Erster Kunde", "10", "12");
    // The first hook is released before the refusing one replaces it.
    hook.reset();
    // The printer cannot create its output there and refuses the job.
    hook = std::make_unique<pt::PrintTestHook>(QStringLiteral("/proc/vendrana-no-such-folder"));
    const long long first = QDate(2026, 1, 1).toJulianDay(), last = QDate(2026, 12, 31).toJulianDay();
    const struct {
        const char* name;
        std::function<ListJobOutcome()> print;
    } cases[] = {
        {"Lagerbewertung", [] { return PrintStockValuation(); }},
        {"Stueckliste", [] { return PrintBillOfMaterials({QStringLiteral("SET"), true, true}); }},
        {"Projekt-Journal", [] { return PrintProjectJournal(QStringLiteral("Dach")); }},
        {"Artikelliste", [] { return PrintArticleList({}); }},
        {"Kundenliste", [] { return PrintAddressList({}); }},
        {"Lieferantenliste", [] { return PrintAddressList({false}); }},
        {"Journal", [&] { return PrintDocumentJournal(DocumentKind::Invoice, first, last); }},
    };
    // The message opens with a fixed line ending in \n\r, followed by the printer's reason.
    const QString start = QStringLiteral("Druckauftrag konnte nicht gestartet werden\n\r");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs are cleared and one OK is queued for each case, so each case's message count
        // starts from zero.
        scenario::ClearDialogs();
        scenario::Answer(platform::ui::ReplyOK);
        EXPECT_EQ(c.print(), ListJobOutcome::NotStarted);
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << "the refused job passed in silence";
        const QString text = scenario::MessageTexts().front();
        EXPECT_TRUE(text.startsWith(start)) << text.toStdString();
        EXPECT_GT(text.size(), start.size()) << "the printer's reason follows";
        // A refused job leaves no recorded job.
        EXPECT_EQ(hook->LastJob(), nullptr);
    }
}

} // namespace
