// The stock journal and outstanding-orders print dialogs and their lists.
#include "app/loop/stock/stock_printouts.h"
#include "app/masterdata/stock/stock_print_dialogs.h"
#include "platform/print/print.h"
#include "app/masterdata/search_dialogs.h"
#include "app/reports/lists/print_option_dialogs.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/stock.h"
#include "app/base/commands/stock.h"
#include "tests/loop/stock/stock_fixture.h"

#include <QDate>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

// Formats a date as dd.MM.yyyy text, e.g. Day(2026, 1, 15) gives "15.01.2026". Compared as text,
// "20.12.2025" sorts after "15.01.2026", so the journal tests can only pass if the print compares
// these strings as real dates.
QString Day(int year, int month, int day)
{
    return QDate(year, month, day).toString(QStringLiteral("dd.MM.yyyy"));
}

// Seeds articles B1 and A1 with stock 0. B1 is created first, so any A1-before-B1 order on the
// print cannot come from insertion order. B1's description carries a CR LF so the print's handling
// of line breaks shows.
class JournalPrinting : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        Article(QStringLiteral("B1"), QStringLiteral("Mutter\r\nM8"), QStringLiteral("0"));
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("0"));
    }
    // Adds one journal row whose text is "Text <date>", which lets the tests pick the rows out of
    // the drawn texts. It then sets the article's stock to the two-decimal sum of all its Zugang
    // rows. The parameter ?1 binds the one article to both the subquery and the WHERE. An article
    // with no Artikel row, such as X9, is left with no stock to update.
    void Journal(const QString& article, const QString& date, const QString& in, const QString& stock)
    {
        db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), article},
                                            {QStringLiteral("Datum"), date},
                                            {QStringLiteral("Zugang"), in},
                                            {QStringLiteral("Buchungstext"), QStringLiteral("Text ") + date},
                                            {QStringLiteral("Lagerstand_A"), stock}});
        // The booking moved the article's stock with it.
        db->Execute(QStringLiteral("UPDATE Artikel SET Lagerstand = (SELECT printf('%.2f', SUM(CAST(Zugang AS REAL))) "
                                   "FROM Lager WHERE ArtNr = ?1) WHERE Artikelnummer = ?1"),
                    {article});
    }
    // Sets the date range and confirms the printer dialog in advance, because that dialog opens
    // during the press of JournalPrint.
    void Print(const QDate& from, const QDate& to)
    {
        ui::SetControlState(JournalFrom, platform::FromQDate(from));
        ui::SetControlState(JournalTo, platform::FromQDate(to));
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        Press(JournalPrint);
    }
};

// The range is 1.12.2025 to 31.1.2026. As text, "20.02.2026" lies between "01.12.2025" and
// "31.01.2026", yet it must drop out. X9 has no article record, so it must not print. A1's rows
// keep their written order, then A1's sum, then B1's row and sum.
TEST_F(JournalPrinting, RowsByArticleThenWrittenOrderDatesComparedAsDates)
{
    Journal(QStringLiteral("B1"), Day(2026, 1, 15), QStringLiteral("1"), QStringLiteral("1"));
    Journal(QStringLiteral("A1"), Day(2025, 12, 20), QStringLiteral("2"), QStringLiteral("2"));
    Journal(QStringLiteral("B1"), Day(2026, 2, 20), QStringLiteral("9"), QStringLiteral("10")); // after the range
    Journal(QStringLiteral("A1"), Day(2026, 1, 3), QStringLiteral("3"), QStringLiteral("5"));
    Journal(QStringLiteral("X9"), Day(2026, 1, 3), QStringLiteral("3"), QStringLiteral("5")); // article gone
    Open(CmdStockJournal, StockJournalPrintWindowNo);
    Picture(StockJournalPrintWindowNo, QStringLiteral("stock_journal_dialog"));
    Print(QDate(2025, 12, 1), QDate(2026, 1, 31));
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Journaldruck"));
    // Keeps only the journal row texts and the per-article sums, so headers and columns don't
    // disturb the order check.
    QStringList texts;
    for (const pt::DrawnItem& item : job->Texts())
        if (item.text.startsWith(QStringLiteral("Text ")) || item.text.startsWith(QStringLiteral("Summe")))
            texts << item.text;
    EXPECT_EQ(texts, QStringList({"Text " + Day(2025, 12, 20), "Text " + Day(2026, 1, 3), "Summe A1",
                                  "Text " + Day(2026, 1, 15), "Summe B1"}));
    // B1's CR LF is drawn as a two-blanks-bar-two-blanks separator on one line.
    EXPECT_NE(job->FindText(QStringLiteral("Mutter  |  M8")), nullptr);
    EXPECT_EQ(job->FindText(QStringLiteral("X9")), nullptr);
    // The dialog closed itself only.
    EXPECT_FALSE(ui::WindowExists(StockJournalPrintWindowNo));
}

// Each case reopens the dialog, since printing closes it. Typing a lower-case a1 still chooses the
// article, which state 1 of JournalChosenArticle marks. Pressing JournalAllArticles empties the
// field and widens the print to B1.
TEST_F(JournalPrinting, TheChosenOptionDecidesTheScope)
{
    Journal(QStringLiteral("A1"), Day(2026, 1, 3), QStringLiteral("3"), QStringLiteral("3"));
    Journal(QStringLiteral("B1"), Day(2026, 1, 4), QStringLiteral("1"), QStringLiteral("1"));
    const struct {
        bool all;
        bool printsB1;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
        Open(CmdStockJournal, StockJournalPrintWindowNo);
        Enter(JournalArticle, QStringLiteral("a1"), JournalFrom);
        EXPECT_EQ(scenario::State(JournalChosenArticle), 1);
        if (c.all) {
            Press(JournalAllArticles);
            EXPECT_EQ(scenario::Text(JournalArticle), QString());
        }
        Print(QDate(2026, 1, 1), QDate(2026, 1, 31));
        const pt::RecordedJob* job = printer->LastJob();
        ASSERT_NE(job, nullptr);
        EXPECT_NE(job->FindText(QStringLiteral("Summe A1")), nullptr);
        EXPECT_EQ(job->FindText(QStringLiteral("Summe B1")) != nullptr, c.printsB1);
    }
}

// Writes 45 rows per article, 90 in all; 1 + i % 28 keeps the day within January. The stock column
// runs 1 to 45, so the last row prints "45.00". One "Lager-Journal" title per page shows the
// header repeats. The page count is checked both in the recorded job and in the written PDF.
TEST_F(JournalPrinting, RunsOverTwoPagesWithHeaders)
{
    for (int i = 0; i < 45; ++i) {
        Journal(QStringLiteral("A1"), Day(2026, 1, 1 + i % 28), QStringLiteral("1"), QString::number(i + 1));
        Journal(QStringLiteral("B1"), Day(2026, 1, 1 + i % 28), QStringLiteral("1"), QString::number(i + 1));
    }
    Open(CmdStockJournal, StockJournalPrintWindowNo);
    Print(QDate(2026, 1, 1), QDate(2026, 1, 31));
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_GE(job->pageCount, 2);
    EXPECT_GE(pt::PdfPageCount(job->outputPath), 2);
    int titles = 0;
    for (const pt::DrawnItem& item : job->Texts())
        titles += item.text == QStringLiteral("Lager-Journal") ? 1 : 0;
    EXPECT_EQ(titles, job->pageCount);
    EXPECT_NE(job->FindText(QStringLiteral("45.00")), nullptr);
}

// On cancel, no job is recorded, but the dialog closes just as it does after a print.
TEST_F(JournalPrinting, CancelledPrintDialogClosesTheDialog)
{
    Open(CmdStockJournal, StockJournalPrintWindowNo);
    printer->SetDialogAnswer(pt::DialogAnswer::Cancel);
    Press(JournalPrint);
    EXPECT_EQ(printer->LastJob(), nullptr);
    EXPECT_FALSE(ui::WindowExists(StockJournalPrintWindowNo));
}

// F12 with focus in the article field must open the article search. The WhenWaiting callback
// records whether that window exists and then cancels it, so Run can return.
TEST_F(JournalPrinting, F12OpensTheArticleSearchInTheArticleField)
{
    Open(CmdStockJournal, StockJournalPrintWindowNo);
    ui::FocusControl(JournalArticle);
    bool searched = false;
    scenario::WhenWaiting([&] {
        searched = ui::WindowExists(ArticleSearchWindowNo);
        scenario::Click(masterdata::ArticleSearchCancel);
    });
    scenario::Key(ui::KeyF12);
    Run();
    EXPECT_TRUE(searched);
}

// Orders 10 (L2, open), 9 (L1, partly delivered) and 8 (L1, done). Order 9's positions are written
// 2 before 1, so a position sort is visible. Order 8 is the one expected to drop out.
class OrdersPrinting : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        Supplier(QStringLiteral("L1"), QStringLiteral("Huber"));
        Supplier(QStringLiteral("L2"), QStringLiteral("Maier"));
        Order(QStringLiteral("10"), QStringLiteral("L2"));
        Order(QStringLiteral("9"), QStringLiteral("L1"), QStringLiteral("teilgeliefert"));
        Order(QStringLiteral("8"), QStringLiteral("L1"), QStringLiteral("erledigt"));
        OrderPosition(QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("A2"), QStringLiteral("3"), QStringLiteral("0"));
        OrderPosition(QStringLiteral("9"), QStringLiteral("2"), QStringLiteral("A9"), QStringLiteral("4"), QStringLiteral("4"));
        OrderPosition(QStringLiteral("9"), QStringLiteral("1"), QStringLiteral("A1"), QStringLiteral("10"), QStringLiteral("4"));
        OrderPosition(QStringLiteral("8"), QStringLiteral("1"), QStringLiteral("A8"), QStringLiteral("1"), QStringLiteral("1"));
        Open(CmdOutstandingOrders, OutstandingOrdersPrintWindowNo);
    }
    // Confirms the printer dialog before the press and returns the newest job, or null if nothing
    // printed.
    const pt::RecordedJob* Print()
    {
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        Press(OrdersPrint);
        return printer->LastJob();
    }
    // Collects two-character texts starting with A, which are the article numbers of the seeded
    // positions. The B articles added by the paging test are never picked up.
    static QStringList Articles(const pt::RecordedJob& job)
    {
        QStringList articles;
        for (const pt::DrawnItem& item : job.Texts())
            if (item.text.size() == 2 && item.text.startsWith(QLatin1Char('A')))
                articles << item.text;
        return articles;
    }
};

// L1 comes before L2, and within order 9 position 1 (A1) comes before 2 (A9). A9, though fully
// delivered (4 of 4), still prints, while done order 8's A8 does not. "6.00" is A1's open 10 − 4.
TEST_F(OrdersPrinting, BySupplierOrderAndPosition)
{
    Picture(OutstandingOrdersPrintWindowNo, QStringLiteral("outstanding_orders_dialog"));
    const pt::RecordedJob* job = Print();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Offene-Bestellungen-Liste"));
    EXPECT_EQ(Articles(*job), QStringList({"A1", "A9", "A2"}));
    EXPECT_NE(job->FindText(QStringLiteral("6.00")), nullptr);
    EXPECT_FALSE(ui::WindowExists(OutstandingOrdersPrintWindowNo));
}

// The lower-case l1 resolves to supplier L1, whose name Huber is shown with state 1. Only L1's
// positions A1 and A9 print.
TEST_F(OrdersPrinting, SupplierFilterIsUpperCased)
{
    Enter(OrdersSupplier, QStringLiteral("l1"), OrdersSearch);
    EXPECT_EQ(scenario::Text(OrdersChosenSupplier), QStringLiteral("Huber"));
    EXPECT_EQ(scenario::State(OrdersChosenSupplier), 1);
    const pt::RecordedJob* job = Print();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(Articles(*job), QStringList({"A1", "A9"}));
}

// Adds positions 3 to 80 (articles B2 to B79) to order 9, enough to need a second page. Texts(2)
// gives the items drawn on page 2, where the supplier head L1 must appear again.
TEST_F(OrdersPrinting, RunsOverTwoPagesWithTheSupplierHeadRepeated)
{
    for (int i = 2; i < 80; ++i)
        OrderPosition(QStringLiteral("9"), QString::number(i + 1), QStringLiteral("B") + QString::number(i),
                      QStringLiteral("5"), QStringLiteral("1"));
    const pt::RecordedJob* job = Print();
    ASSERT_NE(job, nullptr);
    EXPECT_GE(job->pageCount, 2);
    EXPECT_GE(pt::PdfPageCount(job->outputPath), 2);
    bool headOnPage2 = false;
    for (const pt::DrawnItem& item : job->Texts(2))
        headOnPage2 = headOnPage2 || item.text == QStringLiteral("L1");
    EXPECT_TRUE(headOnPage2);
}

// F11 in the supplier field must open the supplier search; the callback cancels it so Run returns.
TEST_F(OrdersPrinting, F11OpensTheSupplierSearch)
{
    ui::FocusControl(OrdersSupplier);
    bool searched = false;
    scenario::WhenWaiting([&] {
        searched = ui::WindowExists(SupplierSearchWindowNo);
        scenario::Click(masterdata::SupplierSearchCancel);
    });
    scenario::Key(ui::KeyF11);
    Run();
    EXPECT_TRUE(searched);
}

// With the test's figures, P1 is short by 5 (minimum 10, stock 4, ordered 3, reserved 2: 10 − 4 −
// 3 + 2). P2, with 8 ordered, comes to 0 and is left out.
TEST_F(OrdersPrinting, OrderProposalListsWhatFallsShort)
{
    Article(QStringLiteral("P1"), QStringLiteral("Kurz"), QStringLiteral("4"),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("10")}, {QStringLiteral("Bestellt"), QStringLiteral("3")},
             {QStringLiteral("Reserviert"), QStringLiteral("2")}, {QStringLiteral("Lieferant"), QStringLiteral("L1")}});
    Article(QStringLiteral("P2"), QStringLiteral("Genug"), QStringLiteral("4"),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("10")}, {QStringLiteral("Bestellt"), QStringLiteral("8")},
             {QStringLiteral("Reserviert"), QStringLiteral("2")}, {QStringLiteral("Lieferant"), QStringLiteral("L1")}});
    // The figures as the documents behind them made them: each article was
    // counted 4, an open order reserves 2 and a purchase order awaits 3 and 8.
    testsupport::SeedCountedStock(*db, QStringLiteral("P1"), QStringLiteral("4"));
    testsupport::SeedCountedStock(*db, QStringLiteral("P2"), QStringLiteral("4"));
    // The open sales order reserves 2 of each article and purchase order 11 at L1 orders 3 and 8,
    // none delivered. This backs the Reserviert and Bestellt figures with documents.
    db->Insert(QStringLiteral("Auftrag_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                               {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                               {QStringLiteral("Datum"), QStringLiteral("01.03.2026")},
                                               {QStringLiteral("Status"), QStringLiteral("offen")}});
    Order(QStringLiteral("11"), QStringLiteral("L1"));
    int posNr = 0;
    // posNr numbers the positions of both documents alike: P1 is 1 and P2 is 2.
    for (const auto& [article, ordered] : {std::pair{"P1", "3"}, std::pair{"P2", "8"}}) {
        const QString pos = QString::number(++posNr);
        db->Insert(QStringLiteral("Auftrag_Pos"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                  {QStringLiteral("PosNr"), pos},
                                                  {QStringLiteral("ArtNr"), QString::fromLatin1(article)},
                                                  {QStringLiteral("Menge"), QStringLiteral("2")},
                                                  {QStringLiteral("Lager"), QStringLiteral("2")}});
        OrderPosition(QStringLiteral("11"), pos, QString::fromLatin1(article), QString::fromLatin1(ordered),
                      QStringLiteral("0"));
    }
    // A printer must be chosen, giving a nonzero answer, before PrintOrderProposal is called; the
    // supplier is passed in lower case. The by-article layout prints no supplier head, so L1
    // appears only when grouping by supplier.
    for (bool byArticle : {true, false}) {
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        ASSERT_NE(platform::print::AskPrinter(), 0);
        ASSERT_TRUE(loop::stockprint::PrintOrderProposal(byArticle, QStringLiteral("l1")));
        const pt::RecordedJob* job = printer->LastJob();
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Bestellvorschlag"));
        EXPECT_NE(job->FindText(QStringLiteral("P1")), nullptr);
        EXPECT_NE(job->FindText(QStringLiteral("5.00")), nullptr);
        EXPECT_EQ(job->FindText(QStringLiteral("P2")), nullptr);
        EXPECT_EQ(job->FindText(QStringLiteral("L1")) != nullptr, !byArticle);
    }
}

// P3 belongs to L2 and falls short (minimum 2, stock 0). All articles prints P3 without heads, all
// suppliers prints it under heads, and supplier l1 leaves it out.
TEST_F(OrdersPrinting, OrderProposalDialogPrintsTheChosenScope)
{
    namespace lists = vendrana::reports::lists;
    Article(QStringLiteral("P1"), QStringLiteral("Kurz"), QStringLiteral("4"),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("10")}, {QStringLiteral("Lieferant"), QStringLiteral("L1")}});
    testsupport::SeedCountedStock(*db, QStringLiteral("P1"), QStringLiteral("4"));
    Article(QStringLiteral("P3"), QStringLiteral("Fremd"), QStringLiteral("0"),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("2")}, {QStringLiteral("Lieferant"), QStringLiteral("L2")}});
    const struct {
        int option;
        QString supplier;
        bool printsP3, heads;
    } cases[] = {{lists::OrderProposalAllArticles, QString(), true, false},
                 {lists::OrderProposalAllSuppliers, QString(), true, true},
                 {lists::OrderProposalOneSupplier, QStringLiteral("l1"), false, true}};
    for (const auto& c : cases) {
        // Clears earlier jobs so LastJob can only be this case's print.
        printer->ClearJobs();
        Open(CmdOrderProposal, OrderProposalPrintWindowNo);
        // Clicks go through PostEvent and Run, so the option is handled by the event loop as a
        // real click would be.
        ui::PostEvent(ui::EventControl, c.option, ui::ActionLeftClick, OrderProposalPrintWindowNo);
        Run();
        if (!c.supplier.isEmpty()) {
            ui::SetControlText(lists::OrderProposalSupplierField, c.supplier);
            // Losing focus makes the dialog look up the typed supplier, which shows L1's name
            // Huber beside the option.
            ui::PostEvent(ui::EventControl, lists::OrderProposalSupplierField, ui::ActionFocusLost,
                          OrderProposalPrintWindowNo);
            Run();
            EXPECT_EQ(scenario::Text(lists::OrderProposalOneSupplier), QStringLiteral("Huber"));
        }
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        // The dialog's buttons as the loop receives them.
        ui::PostEvent(ui::EventControl, lists::OrderProposalPrint, ui::ActionLeftClick, OrderProposalPrintWindowNo);
        Run();
        const pt::RecordedJob* job = printer->LastJob();
        ASSERT_NE(job, nullptr);
        EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Bestellvorschlag"));
        EXPECT_NE(job->FindText(QStringLiteral("P1")), nullptr);
        EXPECT_EQ(job->FindText(QStringLiteral("P3")) != nullptr, c.printsP3);
        EXPECT_EQ(job->FindText(QStringLiteral("L1")) != nullptr, c.heads);
        EXPECT_FALSE(ui::WindowExists(OrderProposalPrintWindowNo));
    }
}

} // namespace
