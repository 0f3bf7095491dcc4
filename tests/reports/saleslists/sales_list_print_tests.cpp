// The printed sales lists of the five members: what each prints for a
// period, where, over pages, with the stock information of the article
// list, and what a failed read or a cancelled print dialog leaves. Asserted
// on the recording canvas and on the PDF's text (A4, 600 dpi).
#include "tests/reports/lists/list_test_fixture.h"

#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/saleslists/sales_list_print.h"
#include "app/base/windows/documents.h"
#include "tests/support/utf8_text.h"

#include <QRegularExpression>
#include <cmath>

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using liststest::ListTest;
namespace pt = platform::print::testing;

const Period kYear2026{20260101, 20261231};

// Each test inserts its own heads, positions, articles and journal rows through the helpers below,
// prints one member, and then reads the drawn items of the recorded job. SetUp first runs the list
// fixture's setup and then resets the calculation progress record.
class SalesListPrintTest : public ListTest {
protected:
    void SetUp() override
    {
        ListTest::SetUp();
        // Reset here so that LastCalculationProgress only reflects this test's prints; the cancel
        // test checks that maximum is still -1 after a print that never started.
        ResetCalculationProgressRecord();
    }

    // Inserts one document head. The partner goes into LiefNr for tables whose names start with
    // "ER" and into Kundennummer for all others, so Head("ER_Head", …, "L1") stores a supplier and
    // Head("Rechnung_Head", …, "100") stores a customer. An omitted user stores "Chef".
    void Head(const char* table, const char* number, const char* date, const char* partner = "",
              const char* address = "", const char* user = "Chef")
    {
        const QString t = S(table);
        const QString partnerColumn = t.startsWith(S("ER")) ? S("LiefNr") : S("Kundennummer");
        // ASSERT_TRUE inside a void helper only leaves this helper when it fails, so the test goes
        // on and then fails on its expectations.
        ASSERT_TRUE(db->Insert(t, {{S("BelegNr"), S(number)}, {S("Datum"), S(date)}, {partnerColumn, S(partner)},
                                   {S("Adresse"), S(address)}, {S("Benutzer"), S(user)}}));
    }
    // Every value is inserted as text, so a comma decimal such as "4,50", a three-decimal total
    // such as "1.005" or an empty EK reaches the list exactly as stored.
    void Position(const char* table, const char* number, const char* pos, const char* article, const char* text,
                  const char* quantity, const char* total, const char* ek)
    {
        ASSERT_TRUE(db->Insert(S(table), {{S("BelegNr"), S(number)}, {S("PosNr"), S(pos)}, {S("ArtNr"), S(article)},
                                          {S("Artikelbezeichnung"), S(text)}, {S("Menge"), S(quantity)},
                                          {S("Gesamt"), S(total)}, {S("EK"), S(ek)}}));
    }
    void Article(const char* number, const char* group = "", const char* ek = "")
    {
        // Articles give the product group (ArtWG) and the EK that the stock value is based on. In
        // the stock test, 12,50 times a stock of 8 prints a Lagerwert of 100.00.
        ASSERT_TRUE(db->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)}, {S("ArtWG"), S(group)}, {S("EK"), S(ek)}}));
    }
    void Journal(const char* article, const char* date, const char* in, const char* out, const char* stock)
    {
        // The stock test expects the Lagerstand column to show Lagerstand_A of the last booking
        // inside the period: 8 for A1, not the 13 booked in 2027.
        ASSERT_TRUE(db->Insert(S("Lager"), {{S("ArtNr"), S(article)}, {S("Datum"), S(date)}, {S("Zugang"), S(in)},
                                            {S("Abgang"), S(out)}, {S("Lagerstand_A"), S(stock)}}));
    }

    // The period chooses the rows. The from and to texts are what the header prints ("Umsatz vom …
    // bis …") and, for to, the "LAGERWERT per" label. Sort row 0 and no stock information are the
    // defaults.
    SalesListOutcome Print(SalesListMember member, int sortRow = 0, bool stock = false, Period period = kYear2026,
                           const char* from = "01.01.2026", const char* to = "31.12.2026")
    {
        SalesListRequest request;
        request.member = member;
        request.period = period;
        request.fromText = S(from);
        request.toText = S(to);
        request.sortRow = sortRow;
        request.stock = stock;
        return PrintSalesList(request);
    }

    // Text items on the line of `text` (same page and top), left to right.
    QStringList SameLine(const QString& text)
    {
        QStringList line;
        // The line is anchored on whatever Find returns for the text; if nothing is found the list
        // stays empty and the comparison fails with a readable list.
        const pt::DrawnItem* anchor = Find(text);
        if (!anchor)
            return line;
        std::vector<pt::DrawnItem> items;
        // Only the anchor's page is searched, so rows on another page at the same height are not
        // mixed in. Tops must be exactly equal.
        for (const auto& item : Job().Texts(anchor->page))
            if (item.rect.top() == anchor->rect.top())
                items.push_back(item);
        // stable_sort keeps the draw order for items that share a left edge.
        std::stable_sort(items.begin(), items.end(),
                         [](const pt::DrawnItem& a, const pt::DrawnItem& b) { return a.rect.left() < b.rect.left(); });
        for (const auto& item : items)
            line << item.text;
        return line;
    }
    int RightEdge(const QString& text)
    {
        const pt::DrawnItem* item = Find(text);
        // -1 marks a missing item and never equals one of the expected edges.
        return item ? item->rect.left() + item->rect.width() : -1;
    }
    int Left(const QString& text)
    {
        const pt::DrawnItem* item = Find(text);
        return item ? item->rect.left() : -1;
    }
    int Top(const QString& text)
    {
        const pt::DrawnItem* item = Find(text);
        return item ? item->rect.top() : -1;
    }
    // The first texts of the body rows in print order (column at x = at·C).
    QStringList Column(double at)
    {
        QStringList texts;
        // The column is chosen by exact left edge: Column(1.5) keeps items whose left equals
        // round(1.5·C()).
        const int x = static_cast<int>(std::lround(at * C()));
        for (const auto& item : Job().Texts())
            if (item.rect.left() == x && item.rect.top() >= 2 * R() && item.text != S("GESAMTSUMME"))
                texts << item.text;
        return texts;
    }
    // Font sizes are given in units and scaled by 4/3 before V, with 1 as the lower limit; Px(80)
    // is the title's expected pixel size.
    int Px(double units) { return std::max(1, V(units * 4.0 / 3.0)); }
};

// ---------------------------------------------------------------------------
// Page, header and totals

TEST_F(SalesListPrintTest, EmptyPeriodPrintsHeaderTitlesRuleAndZeroTotals)
{
    // For each member, its title, the column titles in left-to-right order, and the totals line of
    // an empty list. The supplier list has only a turnover column, so its totals line holds one
    // figure. The other lists print turnover and EK value without a margin, because the turnover
    // is 0.
    const struct {
        SalesListMember member;
        const char* title;
        QStringList columns;
        QStringList totals;
    } cases[] = {
        {SalesListMember::Article, "Umsatzliste Artikel",
         {S("ArtNr"), S("ArtBezeichnung"), S("VK Menge"), S("Umsatz"), S("EK Wert"), S("Rohertrag")},
         {S("GESAMTSUMME"), S("0.00"), S("0.00")}},
        {SalesListMember::ProductGroup, "Umsatzliste Warengruppen",
         {S("Warengruppe"), S("VK Menge"), S("Umsatz"), S("EK Wert"), S("Rohertrag")},
         {S("GESAMTSUMME"), S("0.00"), S("0.00")}},
        {SalesListMember::User, "Umsatzliste Benutzer/Verkäufer",
         {S("Benutzer"), S("Umsatz"), S("EK Wert"), S("Rohertrag")},
         {S("GESAMTSUMME"), S("0.00"), S("0.00")}},
        {SalesListMember::Customer, "Umsatzliste Kunden",
         {S("Kunden-Nr."), S("Adresse"), S("Umsatz"), S("EK Wert"), S("Rohertrag")},
         {S("GESAMTSUMME"), S("0.00"), S("0.00")}},
        {SalesListMember::Supplier, "Umsatzliste Lieferanten", {S("LiefNr"), S("Adresse"), S("Umsatz")},
         {S("GESAMTSUMME"), S("0.00")}},
    };
    // A document outside the period is not counted.
    Head("Rechnung_Head", "R1", "31.12.2025", "K1");
    // The position has a nonzero total, so if the out-of-period document were counted, a total
    // other than 0.00 would show it.
    Position("Rechnung_Pos", "R1", "1", "A1", "Eins", "1", "10", "1");
    for (const auto& c : cases) {
        // Drop the previous member's job so that Job() and Find see only this print.
        hook->ClearJobs();
        ASSERT_EQ(Print(c.member), SalesListOutcome::Printed) << c.title;
        // All five members share one job name.
        EXPECT_EQ(Job().jobName, S("Vendrana Umsatzliste"));
        EXPECT_EQ(Job().pageCount, 1) << c.title;
        const pt::DrawnItem* title = Find(S(c.title));
        ASSERT_NE(title, nullptr) << c.title;
        // The title's left edge is 200 units scaled by the page width over 4958, rounded.
        EXPECT_EQ(title->rect.left(), std::lround(200 * Job().pageWidth / 4958.0));
        EXPECT_EQ(title->rect.top(), R() - V(140));
        EXPECT_EQ(title->fontPixelSize, Px(80));
        // The period stands where other lists print the date.
        const pt::DrawnItem* period = Find(S("Umsatz vom 01.01.2026 bis 31.12.2026"));
        ASSERT_NE(period, nullptr) << c.title;
        EXPECT_EQ(period->rect.left(), 7 * C());
        EXPECT_EQ(period->rect.top(), R());
        EXPECT_EQ(period->fontPixelSize, Px(45));
        EXPECT_EQ(Left(S("Seite 1")), 11 * C());
        EXPECT_EQ(SameLine(c.columns.first()), c.columns) << c.title;
        // Column titles sit at 1.5·R(), between the period line at R() and the body, which starts
        // at 2·R().
        EXPECT_EQ(Top(c.columns.first()), std::lround(1.5 * R()));
        // Header rule, rule under the titles, rule over the totals; none at the foot.
        EXPECT_EQ(Lines(), 3) << c.title;
        EXPECT_EQ(SameLine(S("GESAMTSUMME")), c.totals) << c.title;
        const pt::DrawnItem* total = Find(S("GESAMTSUMME"));
        EXPECT_EQ(total->rect.left(), C());
        // With no body rows, the totals line sits V(100) below the start of the body at 2·R().
        EXPECT_EQ(total->rect.top(), 2 * R() + V(100));
        EXPECT_EQ(total->fontPixelSize, Px(50)) << "the totals font is 50 units, not 60";
        EXPECT_TRUE(total->bold);
        // The same texts are checked in the PDF's extracted text, so the checks cover what reached
        // the output file as well as the recording canvas.
        const QString pdf = pt::PdfText(Job().outputPath);
        EXPECT_TRUE(pdf.contains(S(c.title))) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(S("Umsatz vom 01.01.2026 bis 31.12.2026"))) << c.title;
        EXPECT_TRUE(pdf.contains(S("GESAMTSUMME"))) << c.title;
    }
}

TEST_F(SalesListPrintTest, PageBreakPutsTheFirstRowOfPageTwoAt2RPlus1)
{
    // Seventy invoices with one position each give seventy article rows, A100 to A169. These keys
    // have equal length, so their sort order is the insertion order, and the list runs over
    // exactly two pages.
    for (int i = 0; i < 70; ++i) {
        const QByteArray number = "A" + QByteArray::number(100 + i);
        const QByteArray document = "R" + QByteArray::number(i);
        Head("Rechnung_Head", document.constData(), "01.06.2026");
        Position("Rechnung_Pos", document.constData(), "1", number.constData(), "Artikel", "1", "1", "0");
    }
    ASSERT_EQ(Print(SalesListMember::Article), SalesListOutcome::Printed);
    ASSERT_EQ(Job().pageCount, 2);
    const auto texts = Job().Texts(2);
    // The first body text in the key column on page two, searched in the order of that page's
    // texts.
    const QString firstOnTwo = [&] {
        for (const auto& item : texts)
            if (item.rect.top() >= 2 * R() && item.rect.left() == C())
                return item.text;
        return QString();
    }();
    ASSERT_FALSE(firstOnTwo.isEmpty());
    // FindText finds this key's only drawing. Its top is one below the body start, which sets the
    // first row of a new page apart from the empty-list totals position.
    EXPECT_EQ(Job().FindText(firstOnTwo)->rect.top(), 2 * R() + 1);
    // Rows keep their order across the break; the last row on page one
    // starts above the limit and the page closes with a rule.
    const QStringList keys = Column(1);
    ASSERT_EQ(keys.size(), 70);
    for (int i = 0; i < 70; ++i)
        EXPECT_EQ(keys[i], S("A") + QString::number(100 + i));
    int lastTopOnOne = 0;
    for (const auto& item : Job().Texts(1))
        if (item.rect.left() == C() && item.rect.top() >= 2 * R())
            lastTopOnOne = std::max(lastTopOnOne, item.rect.top());
    // The last key on page one starts at or above 10·R() + V(300).
    EXPECT_LE(lastTopOnOne, 10 * R() + V(300));
    bool footRule = false;
    for (const auto& item : Job().items)
        footRule |= item.kind == pt::DrawnItem::Kind::Line && item.page == 1 && item.rect.top() == 11 * R() + V(100);
    EXPECT_TRUE(footRule);
    EXPECT_EQ(Lines(2), 3); // header, titles, totals
    EXPECT_NE(Find(S("Seite 2")), nullptr);
    // Page two starts again with the title, so the header is repeated on every page.
    EXPECT_EQ(Job().Texts(2).front().text, S("Umsatzliste Artikel"));
    EXPECT_EQ(pt::PdfPageCount(Job().outputPath), 2);
    EXPECT_TRUE(pt::PdfText(Job().outputPath).contains(S("Seite 2")));
}

// ---------------------------------------------------------------------------
// Article list

TEST_F(SalesListPrintTest, ArticleListSumsInvoicesAndCashSalesPerArticle)
{
    Head("Rechnung_Head", "R1", "01.01.2026");
    // The comma decimal "4,50" is read as 4.50: A1's EK value is 2×4.50 + 1×4 = 13.00, its
    // turnover is 20 + 10 = 30.00, and its margin is (30 − 13)/30 = 56.67 %.
    Position("Rechnung_Pos", "R1", "1", "A1", "Rechnung", "2", "20.00", "4,50");
    Position("Rechnung_Pos", "R1", "2", "", "Freier Text", "1", "5", "1");
    // Position 9999 makes the empty key even without an article number. Its empty EK adds 0, so
    // the empty key gets 5 + 4.90 = 9.90 with an EK value of 1.00, and (9.90 − 1)/9.90 = 89.90 %.
    Position("Rechnung_Pos", "R1", "9999", "", "Lieferpauschale", "1", "4.90", "");
    Position("Rechnung_Pos", "R1", "3", "GRATIS", "Zugabe", "1", "0", "2");
    Head("Barverkauf_Head", "B1", "31.12.2026");
    Position("Barverkauf_Pos", "B1", "1", "A1", "Kasse\r\nneu", "1", "10,00", "4");
    Head("Barverkauf_Head", "B2", "01.01.2027");
    // The cash sale of 01.01.2027 lies outside the period, so its 9 pieces and 90.00 never reach
    // A1.
    Position("Barverkauf_Pos", "B2", "1", "A1", "danach", "9", "90", "4");

    ASSERT_EQ(Print(SalesListMember::Article), SalesListOutcome::Printed);
    // One row per article; the description of the last cash sale, on one line.
    EXPECT_EQ(SameLine(S("A1")),
              (QStringList{S("A1"), S("Kasse  |  neu"), S("3.00"), S("30.00"), S("13.00"), S("56.67 %")}));
    // Figures are right-aligned (turnover ending at 8.5·C()), and descriptions are left-aligned
    // from 2.5·C().
    EXPECT_EQ(RightEdge(S("30.00")), std::lround(8.5 * C()));
    EXPECT_EQ(Left(S("Kasse  |  neu")), std::lround(2.5 * C()));
    // Delivery charge and the position without article share the empty key.
    EXPECT_EQ(SameLine(S("Lieferpauschale")),
              (QStringList{S("Lieferpauschale"), S("2.00"), S("9.90"), S("1.00"), S("89.90 %")}));
    // A turnover of 0 prints no margin.
    EXPECT_EQ(SameLine(S("GRATIS")), (QStringList{S("GRATIS"), S("Zugabe"), S("1.00"), S("0.00"), S("2.00")}));
    // The empty key first, then text order.
    EXPECT_LT(Top(S("Lieferpauschale")), Top(S("A1")));
    EXPECT_LT(Top(S("A1")), Top(S("GRATIS")));
    // Totals: 30 + 9.90 + 0 = 39.90 and 13 + 1 + 2 = 16.00, giving a margin of (39.90 − 16)/39.90
    // = 59.90 %.
    EXPECT_EQ(SameLine(S("GESAMTSUMME")), (QStringList{S("GESAMTSUMME"), S("39.90"), S("16.00"), S("59.90 %")}));
    const QString pdf = pt::PdfText(Job().outputPath);
    // pdftotext gives the blanks around the bar as one.
    EXPECT_TRUE(pdf.contains(QRegularExpression(S("A1 +Kasse +\\| +neu +3\\.00 +30\\.00")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(S("59.90 %")));
}

// Keys and descriptions are found by their stored bytes: they group and
// sort exactly as their texts, a description stored again is the same one,
// and only the delivery charge's position number makes the empty key.
TEST_F(SalesListPrintTest, ArticleKeysGroupAndSortAsTheirTexts)
{
    Head("Rechnung_Head", "R1", "01.03.2026");
    Head("Barverkauf_Head", "B1", "02.03.2026");
    // Each total is a distinct power of two, so every printed sum shows which rows were added into
    // which key.
    const struct {
        const char* table;
        const char* number;
        const char* pos;
        const char* article;
        const char* text;
        const char* total;
    } positions[] = {
        {"Rechnung_Pos", "R1", "1", "a", "klein", "1"},
        {"Rechnung_Pos", "R1", "2", "A", "groß", "2"},
        {"Rechnung_Pos", "R1", "3", "A ", "mit Blank", "4"},
        {"Rechnung_Pos", "R1", "4", "Ä", "Umlaut groß", "8"},
        {"Rechnung_Pos", "R1", "5", "ä", "Umlaut klein", "16"},
        {"Rechnung_Pos", "R1", "6", "A", "Alt", "32"},
        {"Rechnung_Pos", "R1", "7", "A", "Alt", "64"},
        {"Rechnung_Pos", "R1", "9999", "LP", "Lieferpauschale", "128"},
        {"Rechnung_Pos", "R1", "1.1", "a", "Teil", "256"},
        {"Rechnung_Pos", "R1", "99990", "a", "klein", "512"},
        {"Barverkauf_Pos", "B1", "1", "A", "groß", "1024"},
        {"Barverkauf_Pos", "B1", "2", "", "ohne Nummer", "2048"},
    };
    for (const auto& p : positions)
        Position(p.table, p.number, p.pos, p.article, p.text, "1", p.total, "0");
    // A position whose article number was never set.
    ASSERT_TRUE(db->Insert(S("Barverkauf_Pos"), {{S("BelegNr"), S("B1")}, {S("PosNr"), S("3")},
                                                 {S("Artikelbezeichnung"), S("ohne Spalte")}, {S("Menge"), S("1")},
                                                 {S("Gesamt"), S("4096")}, {S("EK"), S("0")}}));

    // Only the period is set. The gathered data is read directly, without printing, and its keys
    // are article numbers.
    SalesListRequest request;
    request.period = kYear2026;
    const SalesListData data = GatherSalesList(request, nullptr);
    QStringList got;
    for (const SalesListEntry& e : data.entries)
        got << e.Key + S("|") + e.Turnover.ToText(0) + S("|") + e.Description;
    // Without an article number (NULL before empty) and the delivery charge
    // share the empty key; the last row read names each entry. The keys
    // print in the name order: a letter with its case and umlaut beside it.
    EXPECT_EQ(got, (QStringList{S("|6272|ohne Nummer"), S("a|769|klein"), S("A|1122|groß"), S("ä|16|Umlaut klein"),
                                S("Ä|8|Umlaut groß"), S("A |4|mit Blank")}));
    // Thirteen: the twelve positions of the table plus the one inserted without an article number.
    // Heads are not counted.
    EXPECT_EQ(data.rowsRead, 13);
}

// Another workstation books an invoice position and a cash-sale position of
// one article together while the list reads the invoices: the list shows
// both or neither, never the cash sale alone.
TEST_F(SalesListPrintTest, APairBookedElsewhereWhileTheListIsReadIsListedWholeOrNotAtAll)
{
    Head("Rechnung_Head", "R1", "01.03.2026");
    Head("Barverkauf_Head", "B1", "02.03.2026");
    Position("Rechnung_Pos", "R1", "1", "A1", "Eins", "1", "10.00", "0");
    // Just before the cash sales are read, after the invoices.
    testsupport::CommitElsewhereBefore pair(
        1, db->file(), S("Barverkauf_Pos"),
        {S("INSERT INTO Rechnung_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK) VALUES ('R1', "
           "'2', 'P', 'Paar', '1', '7.00', '0')"),
         S("INSERT INTO Barverkauf_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK) VALUES ('B1', "
           "'2', 'P', 'Paar', '1', '8.00', '0')")});
    SalesListRequest request;
    request.period = kYear2026;
    const SalesListData data = GatherSalesList(request, nullptr);
    // Stop before the checks. tried() shows that the commit really was attempted during the read.
    pair.Stop();
    ASSERT_TRUE(pair.tried());
    ASSERT_FALSE(data.readFailed);
    QStringList got;
    for (const SalesListEntry& e : data.entries)
        got << e.Key + S("|") + e.Turnover.ToText(2);
    // Either outcome is accepted: both entries, with P = 7 + 8 = 15.00, or A1 alone. A P of 8.00
    // fails both branches.
    if (got.size() == 2)
        EXPECT_EQ(got, (QStringList{S("A1|10.00"), S("P|15.00")}));
    else
        EXPECT_EQ(got, QStringList{S("A1|10.00")});
}

// Half cents: each printed figure is rounded once from the exact decimal,
// and the totals are the sums of the printed rows (the old results, from
// binary doubles, in the comments).
TEST_F(SalesListPrintTest, HalfCentsPrintRoundedOnceAndTheTotalsAddThePrintedRows)
{
    Article("A1", "", "2.15");
    Head("Rechnung_Head", "R1", "01.03.2026");
    // A1's EK value is 1.5 × 2.15 = 3.225, printed as 3.23. Its margin comes from the printed
    // figures: (8 − 3.23)/8 = 59.625, printed as 59.63 %.
    Position("Rechnung_Pos", "R1", "1", "A1", "Eins", "1.5", "8.00", "2.15");
    // (8 − 0.23)/8 = 97.125 %, which a half-up rounding prints as 97.13 %.
    Position("Rechnung_Pos", "R1", "2", "A2", "Zwei", "1", "8.00", "0.23");
    // Rows of older data with three decimals.
    Position("Rechnung_Pos", "R1", "3", "A3", "Drei", "1", "1.005", "0");
    // 1.005 rounds to 1.01 with an EK of 0, so each of these rows prints a margin of 100.00 %.
    Position("Rechnung_Pos", "R1", "4", "A4", "Vier", "1", "1.005", "0");
    Journal("A1", "01.03.2026", "1.5", "0", "1.5");

    ASSERT_EQ(Print(SalesListMember::Article), SalesListOutcome::Printed);
    const struct {
        const char* key;
        QStringList cells;
    } rows[] = {
        {"A1", {S("A1"), S("Eins"), S("1.50"), S("8.00"), S("3.23"), S("59.63 %")}}, // was 3.22, 59.75 %
        {"A2", {S("A2"), S("Zwei"), S("1.00"), S("8.00"), S("0.23"), S("97.13 %")}}, // was 97.12 %
        {"A3", {S("A3"), S("Drei"), S("1.00"), S("1.01"), S("0.00"), S("100.00 %")}},
        {"A4", {S("A4"), S("Vier"), S("1.00"), S("1.01"), S("0.00"), S("100.00 %")}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(SameLine(S(row.key)), row.cells) << row.key;
    // 8.00 + 8.00 + 1.01 + 1.01 as printed (was 18.01, the rounding of the
    // unrounded sum); the margin of the printed totals.
    EXPECT_EQ(SameLine(S("GESAMTSUMME")), (QStringList{S("GESAMTSUMME"), S("18.02"), S("3.46"), S("80.80 %")}));
    EXPECT_TRUE(pt::PdfText(Job().outputPath).contains(S("18.02")));

    // With the stock: the stock value is EK x stock rounded once.
    hook->ClearJobs();
    ASSERT_EQ(Print(SalesListMember::Article, 0, true), SalesListOutcome::Printed);
    // With the stock columns: 1.50 in, 0.00 out, a stock of 1.50, and a value of 2.15 × 1.5 =
    // 3.225, printed as 3.23. The description column is gone.
    EXPECT_EQ(SameLine(S("A1")), (QStringList{S("A1"), S("1.50"), S("8.00"), S("3.23"), S("59.63 %"), S("1.50"),
                                              S("0.00"), S("1.50"), S("3.23")})); // the value was 3.22
    EXPECT_EQ(SameLine(S("GESAMTSUMME")).last(), S("3.23"));
}

TEST_F(SalesListPrintTest, ArticleListSortChoices)
{
    Head("Rechnung_Head", "R1", "01.03.2026");
    // Three keys whose order differs under each sort row: text and numeric order disagree on 9 and
    // 10, and "A-9" is not a number.
    Position("Rechnung_Pos", "R1", "1", "9", "Birne", "5", "10", "0");
    Position("Rechnung_Pos", "R1", "2", "10", "Apfel", "1", "30", "0");
    Position("Rechnung_Pos", "R1", "3", "A-9", "Zitrone", "2", "-5", "0");
    const struct {
        int row;
        QStringList keys;
    } cases[] = {
        {0, {S("9"), S("10"), S("A-9")}},  // Artikelnummer: numbers as numbers
        {1, {S("10"), S("9"), S("A-9")}},  // Artikelbezeichnung: Apfel, Birne, Zitrone
        {2, {S("10"), S("9"), S("A-9")}},  // Umsatz: 30, 10, -5 (negative last)
        {3, {S("9"), S("A-9"), S("10")}},  // VK-Menge: 5, 2, 1
    };
    for (const auto& c : cases) {
        hook->ClearJobs();
        ASSERT_EQ(Print(SalesListMember::Article, c.row), SalesListOutcome::Printed);
        // Column(1) gives the keys in print order, so each case checks the order of the whole
        // body.
        EXPECT_EQ(Column(1), c.keys) << "sort row " << c.row;
    }
    // Descriptions decide row 1 on their own.
    hook->ClearJobs();
    // Key "0" would come first under sort row 0. Under row 1, "Zwetschge" sorts after "Zitrone",
    // so the key lands last.
    Position("Rechnung_Pos", "R1", "4", "0", "Zwetschge", "1", "1", "0");
    ASSERT_EQ(Print(SalesListMember::Article, 1), SalesListOutcome::Printed);
    EXPECT_EQ(Column(1), (QStringList{S("10"), S("9"), S("A-9"), S("0")}));
}

TEST_F(SalesListPrintTest, ArticleListWithStockInformation)
{
    Article("A1", "", "12,50");
    Article("B2", "", "3");
    Head("Rechnung_Head", "R1", "01.03.2026");
    // A1: 2 × EK 10 = 20.00 EK value, and (50 − 20)/50 = 60.00 %.
    Position("Rechnung_Pos", "R1", "1", "A1", "Eins", "2", "50", "10");
    Position("Rechnung_Pos", "R1", "2", "B2", "Zwei", "1", "5", "1");
    Journal("A1", "01.01.2026", "10", "0", "10");
    Journal("A1", "01.03.2026", "0", "2", "8");
    Journal("A1", "01.02.2027", "5", "0", "13");  // after the period
    Journal("B2", "01.01.2025", "4", "0", "4");   // before the period

    // Stock information is switched on with the year's period and texts. The to text reappears in
    // the stock label.
    ASSERT_EQ(Print(SalesListMember::Article, 0, true, kYear2026, "01.01.2026", "31.12.2026"),
              SalesListOutcome::Printed);
    EXPECT_EQ(SameLine(S("ArtNr")), (QStringList{S("ArtNr"), S("VK Menge"), S("Umsatz"), S("EK Wert"), S("Rohertrag"),
                                                 S("Zugänge"), S("Abgänge"), S("Lagerstand"), S("Lagerwert")}));
    EXPECT_EQ(Find(S("Eins")), nullptr) << "no description column with stock information";
    EXPECT_EQ(RightEdge(S("Zugänge")), 8 * C());
    EXPECT_EQ(RightEdge(S("Lagerwert")), 11 * C());
    // The journal in the period adds 10 in and 2 out, and the stock is the 8 of the 01.03 booking.
    // The value is the article EK of 12,50 × 8 = 100.00. The 2027 row changes nothing.
    EXPECT_EQ(SameLine(S("A1")), (QStringList{S("A1"), S("2.00"), S("50.00"), S("20.00"), S("60.00 %"), S("10.00"),
                                              S("2.00"), S("8.00"), S("100.00")}));
    EXPECT_EQ(RightEdge(S("100.00")), 11 * C());
    // No booking in the period: zeros, nothing to the stock value.
    EXPECT_EQ(SameLine(S("B2")), (QStringList{S("B2"), S("1.00"), S("5.00"), S("1.00"), S("80.00 %"), S("0.00"),
                                              S("0.00"), S("0.00"), S("0.00")}));
    const QStringList totals = SameLine(S("GESAMTSUMME"));
    // Totals: 50 + 5 = 55.00 and 20 + 1 = 21.00, giving (55 − 21)/55 = 61.82 %. Only the stock
    // value is added up among the stock columns.
    EXPECT_EQ(totals, (QStringList{S("GESAMTSUMME"), S("55.00"), S("21.00"), S("61.82 %"),
                                   S("LAGERWERT per 31.12.2026"), S("100.00")}));
    // The label ends where the stock total's width begins, counted from 8 C.
    const pt::DrawnItem* label = Find(S("LAGERWERT per 31.12.2026"));
    int totalWidth = 0;
    // The width is taken from the 100.00 on the label's line, not from A1's 100.00 in the body.
    for (const auto& item : Job().Texts())
        if (item.text == S("100.00") && item.rect.top() == label->rect.top())
            totalWidth = item.rect.width();
    EXPECT_GT(totalWidth, 0);
    EXPECT_EQ(label->rect.left(), 8 * C() - totalWidth);
}

// ---------------------------------------------------------------------------
// Product groups and partners

TEST_F(SalesListPrintTest, ProductGroupsLeaveOutDeletedArticlesAndTheDeliveryCharge)
{
    Article("A1", "WG1");
    Article("A2", "WG1");
    Article("A3", "");
    Article("A4", "");
    Article("A5", "WG9");
    Head("Rechnung_Head", "R1", "01.03.2026");
    // WG1 gets A1 (2 pieces, EK value 10) and A2 (1 piece, EK 2,5): 3.00, 30.00, 12.50, and (30 −
    // 12.50)/30 = 58.33 %.
    Position("Rechnung_Pos", "R1", "1", "A1", "", "2", "20", "5");
    // GONE has no Artikel row, so its 100.00 is left out of every group and out of the totals.
    Position("Rechnung_Pos", "R1", "2", "GONE", "", "1", "100", "0");
    Position("Rechnung_Pos", "R1", "9999", "", "Lieferpauschale", "1", "4.90", "");
    Position("Rechnung_Pos", "R1", "3", "A3", "", "1", "7", "0");
    Head("Barverkauf_Head", "B1", "02.03.2026");
    Position("Barverkauf_Pos", "B1", "1", "A2", "", "1", "10", "2,5");
    Position("Barverkauf_Pos", "B1", "2", "A4", "", "1", "3", "0");
    Head("Barverkauf_Head", "B2", "02.03.2025");
    Position("Barverkauf_Pos", "B2", "1", "A5", "", "1", "3", "0");

    ASSERT_EQ(Print(SalesListMember::ProductGroup), SalesListOutcome::Printed);
    EXPECT_EQ(SameLine(S("WG1")), (QStringList{S("WG1"), S("3.00"), S("30.00"), S("12.50"), S("58.33 %")}));
    // In the product-group list the key stands at 1.5·C().
    EXPECT_EQ(Left(S("WG1")), std::lround(1.5 * C()));
    // Articles without a group in one row with an empty key (first by key).
    EXPECT_EQ(SameLine(S("10.00")), (QStringList{S("2.00"), S("10.00"), S("0.00"), S("100.00 %")}));
    EXPECT_LT(Top(S("10.00")), Top(S("WG1")));
    EXPECT_EQ(Find(S("WG9")), nullptr) << "sold only outside the period";
    // Totals: 30 + 10 = 40.00 and 12.50 EK, giving (40 − 12.50)/40 = 68.75 %.
    EXPECT_EQ(SameLine(S("GESAMTSUMME")), (QStringList{S("GESAMTSUMME"), S("40.00"), S("12.50"), S("68.75 %")}));
}

// Groups kept as typed by older data in two cases are one group.
TEST_F(SalesListPrintTest, ProductGroupsDifferingInCaseAreOneLine)
{
    Article("A1", "G12");
    Article("A2", "g12");
    Head("Rechnung_Head", "R1", "01.03.2026");
    Position("Rechnung_Pos", "R1", "1", "A1", "", "2", "20", "0");
    Position("Rechnung_Pos", "R1", "2", "A2", "", "1", "7", "0");
    ASSERT_EQ(Print(SalesListMember::ProductGroup), SalesListOutcome::Printed);
    // Both articles add to one line: 2 + 1 pieces and 20 + 7 = 27.00. The line is named "G12", and
    // "g12" is not printed anywhere.
    EXPECT_EQ(SameLine(S("G12")), (QStringList{S("G12"), S("3.00"), S("27.00"), S("0.00"), S("100.00 %")}));
    EXPECT_EQ(Find(S("g12")), nullptr);
}

TEST_F(SalesListPrintTest, CustomersKeepTheLastAddressAndSortAsNumbers)
{
    Head("Rechnung_Head", "R1", "01.03.2026", "100", "Alte Adresse");
    Position("Rechnung_Pos", "R1", "1", "A1", "", "2", "20", "5");
    // Customer 100 takes the address of this later cash sale. Its line break prints as "  |  ".
    // Turnover 20 + 10 = 30.00 and EK value 2×5 + 1×5 = 15.00.
    Head("Barverkauf_Head", "B1", "02.03.2026", "100", "Neue Adresse\r\nGasse 2");
    Position("Barverkauf_Pos", "B1", "1", "A1", "", "1", "10", "5");
    Head("Rechnung_Head", "R2", "01.04.2026", "20", "Bauer");
    Position("Rechnung_Pos", "R2", "1", "A1", "", "1", "50", "0");
    Head("Rechnung_Head", "R3", "01.05.2026", "3", "Adler");
    // A return: −1 piece at EK 5 subtracts 5.00 from the EK total and 15.00 from the turnover.
    Position("Rechnung_Pos", "R3", "1", "A1", "", "-1", "-15", "5");
    Head("Rechnung_Head", "R4", "01.05.2026", "", "Laufkunde");
    // The walk-in customer has an empty key. Column(1) does not list it, and its line is found by
    // its address.
    Position("Rechnung_Pos", "R4", "1", "A1", "", "1", "1", "0");

    const struct {
        int row;
        QStringList keys;
    } cases[] = {
        {0, {S("3"), S("20"), S("100")}},  // empty key first, then 3, 20, 100 as numbers
        {1, {S("3"), S("20"), S("100")}},  // Adler, Bauer, Laufkunde, Neue Adresse
        {2, {S("20"), S("100"), S("3")}},  // 50, 30, 1, -15
    };
    for (const auto& c : cases) {
        hook->ClearJobs();
        ASSERT_EQ(Print(SalesListMember::Customer, c.row), SalesListOutcome::Printed);
        EXPECT_EQ(Column(1), c.keys) << "sort row " << c.row;
    }
    EXPECT_EQ(SameLine(S("100")),
              (QStringList{S("100"), S("Neue Adresse  |  Gasse 2"), S("30.00"), S("15.00"), S("50.00 %")}));
    EXPECT_EQ(SameLine(S("Laufkunde")), (QStringList{S("Laufkunde"), S("1.00"), S("0.00"), S("100.00 %")}));
    EXPECT_EQ(RightEdge(S("Rohertrag")), 11 * C());
    // Totals: 30 + 50 − 15 + 1 = 66.00 and 15 + 0 − 5 + 0 = 10.00, giving (66 − 10)/66 = 84.85 %.
    EXPECT_EQ(SameLine(S("GESAMTSUMME")), (QStringList{S("GESAMTSUMME"), S("66.00"), S("10.00"), S("84.85 %")}));
}

TEST_F(SalesListPrintTest, SuppliersAddIncomingInvoicesAndGoodsReceipts)
{
    ASSERT_TRUE(db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}}));
    ASSERT_TRUE(db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L2")}, {S("Name1"), S("Holz KG")},
                                              {S("Strasse"), S("Waldweg 3")}, {S("PLZ"), S("1010")},
                                              {S("Ort"), S("Wien")}}));
    Head("ER_Head", "E1", "05.02.2026", "L1", "Werkzeug AG\r\nIndustriestr. 1");
    Position("ER_Pos", "E1", "1", "A1", "", "2", "30", "15");
    // Goods receipts carry only the supplier, the date and a total. They add to turnover, not to
    // quantities or EK.
    const auto receipt = [&](const char* supplier, const char* date, const char* total) {
        ASSERT_TRUE(db->Insert(S("Wareneingang"),
                               {{S("LiefNr"), S(supplier)}, {S("Datum"), S(date)}, {S("Gesamt"), S(total)}}));
    };
    receipt("L1", "06.02.2026", "12,50");
    receipt("L2", "07.02.2026", "8");
    receipt("L9", "07.02.2026", "1000");  // no supplier row: left out

    ASSERT_EQ(Print(SalesListMember::Supplier), SalesListOutcome::Printed);
    // L1: the incoming invoice's 30 plus the receipt's 12,50 = 42.50, named by the invoice head's
    // address.
    EXPECT_EQ(SameLine(S("L1")), (QStringList{S("L1"), S("Werkzeug AG  |  Industriestr. 1"), S("42.50")}));
    // A supplier known only from goods receipts is named by its supplier row.
    EXPECT_EQ(SameLine(S("L2")), (QStringList{S("L2"), S("Holz KG  |  Waldweg 3  |  1010 Wien"), S("8.00")}));
    EXPECT_EQ(Find(S("L9")), nullptr);
    EXPECT_EQ(Find(S("EK Wert")), nullptr);
    // 42.50 + 8.00 = 50.50. L9's 1000 is missing here too.
    EXPECT_EQ(SameLine(S("GESAMTSUMME")), (QStringList{S("GESAMTSUMME"), S("50.50")}));
}

TEST_F(SalesListPrintTest, UsersFromInvoicesAndCashSales)
{
    Head("Rechnung_Head", "R1", "01.03.2026", "K1", "", "Chef");
    Position("Rechnung_Pos", "R1", "1", "A1", "", "2", "20", "5");
    // A cash sale with an empty user: 40.00 turnover and 4.00 EK value, in a row that prints no
    // name.
    Head("Barverkauf_Head", "B1", "01.03.2026", "K1", "", "");
    Position("Barverkauf_Pos", "B1", "1", "A1", "", "1", "40", "4");
    Head("Barverkauf_Head", "B2", "01.03.2026", "K1", "", "Anna");
    Position("Barverkauf_Pos", "B2", "1", "A1", "", "1", "5", "1");

    // Sort row 1 orders users by turnover, descending: 40, 20, 5.
    ASSERT_EQ(Print(SalesListMember::User, 1), SalesListOutcome::Printed);
    EXPECT_EQ(SameLine(S("Chef")), (QStringList{S("Chef"), S("20.00"), S("10.00"), S("50.00 %")}));
    // The user name stands at 1.5·C(), and the user list's last column ends at 10·C().
    EXPECT_EQ(Left(S("Chef")), std::lround(1.5 * C()));
    EXPECT_EQ(RightEdge(S("Rohertrag")), 10 * C());
    // By turnover: the empty user (40), Chef (20), Anna (5).
    EXPECT_EQ(Column(1.5), (QStringList{S("Chef"), S("Anna")}));
    EXPECT_LT(Top(S("40.00")), Top(S("Chef")));
    hook->ClearJobs();
    // Sort row 0 orders by name, and the empty name comes before Anna.
    ASSERT_EQ(Print(SalesListMember::User, 0), SalesListOutcome::Printed);
    EXPECT_EQ(Column(1.5), (QStringList{S("Anna"), S("Chef")}));
    EXPECT_LT(Top(S("40.00")), Top(S("Anna"))) << "the empty user comes first by name";
}

// ---------------------------------------------------------------------------
// Progress, cancel and failures

TEST_F(SalesListPrintTest, ProgressCountsHeadsAndPositionsAndNamesTheLastCountedKey)
{
    Head("Rechnung_Head", "R1", "01.03.2026");
    Position("Rechnung_Pos", "R1", "1", "A1", "", "1", "1", "0");
    Position("Rechnung_Pos", "R1", "2", "A2", "", "1", "1", "0");
    Head("Barverkauf_Head", "B1", "01.03.2025");
    Position("Barverkauf_Pos", "B1", "1", "Z9", "", "1", "1", "0");
    ASSERT_EQ(Print(SalesListMember::Article), SalesListOutcome::Printed);
    // maximum is 5: two heads and three positions, the 2025 cash sale included. position ends at
    // 3, because B1 and its position do not advance it.
    const ProgressRecord& progress = LastCalculationProgress();
    EXPECT_EQ(progress.maximum, 5);
    EXPECT_EQ(progress.position, 3);
    // Z9 lies outside the period: the text keeps the last counted key.
    EXPECT_EQ(progress.text, S("Berechne Umsatzliste (A2)"));
    // The progress window is closed again once the list is printed.
    EXPECT_FALSE(platform::ui::WindowExists(CalculationProgressWindowNo));
}

TEST_F(SalesListPrintTest, CancelledPrintDialogComputesAndPrintsNothing)
{
    hook->SetDialogAnswer(pt::DialogAnswer::Cancel);
    // With the dialog cancelled nothing is gathered: no job is recorded, and the reset progress
    // record still shows maximum -1.
    EXPECT_EQ(Print(SalesListMember::Customer), SalesListOutcome::Cancelled);
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_EQ(LastCalculationProgress().maximum, -1) << "no progress window";
}

// A failed read of the positions names its place and prints nothing: the
// other source alone would print wrong sums. A failed read of the company
// line only keeps the line held before.
TEST_F(SalesListPrintTest, FailedReadsNameTheirPlacesAndPrintNothingWrong)
{
    const struct {
        SalesListMember member;
        // Each case fails one read. The expected place code depends on which table is missing and
        // on whether a language file is set.
        const char* breaks;  // the table renamed away
        bool language;
        const char* place;
    } cases[] = {
        {SalesListMember::Article, "Rechnung_Pos", false, "13054_"},
        {SalesListMember::Article, "Rechnung_Pos", true, "13059_"},
        {SalesListMember::Article, "Firmenstamm", false, "13170_"},
        {SalesListMember::Article, "Firmenstamm", true, "13175_"},
        {SalesListMember::ProductGroup, "Rechnung_Pos", false, "13873_"},
        {SalesListMember::ProductGroup, "Firmenstamm", true, "13985_"},
        {SalesListMember::User, "Rechnung_Pos", false, "14584_"},
        {SalesListMember::User, "Firmenstamm", false, "14690_"},
        {SalesListMember::Customer, "Rechnung_Pos", true, "12398_"},
        {SalesListMember::Customer, "Firmenstamm", false, "12506_"},
        {SalesListMember::Supplier, "ER_Pos", false, "15278_"},
        {SalesListMember::Supplier, "Firmenstamm", true, "15385_"},
    };
    Article("A1", "WG1");
    Head("Barverkauf_Head", "B1", "01.03.2026", "K1", "Kunde", "Chef");
    Position("Barverkauf_Pos", "B1", "1", "A1", "Eins", "1", "7", "0");
    // A first list holds the company line.
    ASSERT_EQ(Print(SalesListMember::Article), SalesListOutcome::Printed);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.breaks) + " " + c.place);
        hook->ClearJobs();
        scenario::ClearDialogs();
        // The language flag sets a language-file name or clears it, and the place code expected in
        // the message changes with it.
        Session.LanguageFile = c.language ? S("fehlt.prefs") : QString();
        // Renaming the table makes every read of it fail. It is renamed back after the print, so
        // each case starts with all tables in place.
        db->Execute(S("ALTER TABLE %1 RENAME TO Weg").arg(S(c.breaks)));
        // Queue an OK for the single error message, so the print can go on to its outcome.
        scenario::Answer(platform::ui::ReplyOK);
        const bool positions = QByteArray(c.breaks) != "Firmenstamm";
        // Only a failed company read still prints; any failed position read ends in ReadFailed.
        EXPECT_EQ(Print(c.member), positions ? SalesListOutcome::ReadFailed : SalesListOutcome::Printed);
        db->Execute(S("ALTER TABLE Weg RENAME TO %1").arg(S(c.breaks)));
        EXPECT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_TRUE(scenario::LastMessage().text.contains(S(c.place))) << scenario::LastMessage().text.toStdString();
        EXPECT_FALSE(platform::ui::WindowExists(CalculationProgressWindowNo));
        if (positions) {
            EXPECT_EQ(hook->LastJob(), nullptr) << "not the cash sales alone";
        } else {
            // A failed company read keeps the company line held before.
            EXPECT_NE(Find(S("Muster Handel GmbH, Hauptstraße 5, 10115 Berlin")), nullptr);
        }
    }
    // Clear the language file so that later tests do not inherit the last case's setting.
    Session.LanguageFile.clear();
}

// Without the stock journal every row would print a stock of zero.
TEST_F(SalesListPrintTest, FailedStockJournalPrintsNothing)
{
    Article("A1", "", "2");
    Head("Rechnung_Head", "R1", "01.03.2026");
    Position("Rechnung_Pos", "R1", "1", "A1", "", "1", "10", "1");
    Journal("A1", "01.03.2026", "5", "0", "5");
    // Only the stock journal is missing. The list without stock information would still print, so
    // this failure only hits the stock request.
    db->Execute(S("ALTER TABLE Lager RENAME TO Weg"));
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(Print(SalesListMember::Article, 0, true), SalesListOutcome::ReadFailed);
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
    // The message begins with "DatenbankFehler: " followed by the place code.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("DatenbankFehler: 13406_")));
    EXPECT_EQ(hook->LastJob(), nullptr);
    EXPECT_FALSE(platform::ui::WindowExists(CalculationProgressWindowNo));
}

} // namespace
