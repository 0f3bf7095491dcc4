// The stocktaking window: making the count list, counting, and booking it
// with the report.
#include "app/base/commands/stock.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "platform/db/database.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"

#include <QDateTime>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

class Stocktaking : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // A1 on its preferred place L1 and two more; B1 without a place.
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("9"),
                {{QStringLiteral("Lagerplatz"), QStringLiteral("L1")}, {QStringLiteral("EK"), QStringLiteral("10")}});
        Place(QStringLiteral("A1"), QStringLiteral("L2"), QStringLiteral("3"));
        Place(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("5"));
        Place(QStringLiteral("A1"), QStringLiteral("L3"), QStringLiteral("1"));
        Article(QStringLiteral("B1"), QStringLiteral("Mutter"), QStringLiteral("4"), {{QStringLiteral("EK"), QStringLiteral("2")}});
        Article(QStringLiteral("C1"), QStringLiteral("Dienst"), QStringLiteral("0"),
                {{QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
        OpeningJournal();
        Open(CmdStocktaking, StocktakingWindowNo);
    }
    void NewList()
    {
        Press(StocktakingNewList);
        ASSERT_FALSE(ui::WindowExists(CountListProgressWindowNo));
    }
    // Counts the current row.
    void Count(const QString& quantity)
    {
        ui::SetControlText(StocktakingCount, quantity);
        Press(StocktakingStore);
    }
    void Book()
    {
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        Press(StocktakingBook);
    }
    // Opening journal rows, so that every article's stock is its journal's sum
    // (every test starts from them).
    void OpeningJournal()
    {
        for (const auto& [article, stock] : {std::pair{"A1", "9.00"}, std::pair{"B1", "4.00"}})
            db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), QString::fromLatin1(article)},
                                                {QStringLiteral("Datum"), QStringLiteral("01.01.2026")},
                                                {QStringLiteral("Zugang"), QString::fromLatin1(stock)},
                                                {QStringLiteral("Buchungstext"), QStringLiteral("Anfang")}});
    }
    // Makes the count list and counts every row: A1 / L1 7 (was 5), the others as they stand.
    void CountedList()
    {
        NewList();
        for (const char* counted : {"7", "4", "3", "1"})
            Count(QString::fromLatin1(counted));
    }
    void StartWorkstations(testsupport::WorkerProcesses& workers, int count, qint64 start)
    {
        for (int k = 0; k < count; ++k)
            ASSERT_TRUE(workers.StartOn(QStringLiteral("StocktakingRace.Worker"), db->file(), start));
    }
};

// Another workstation books the stored count list (from the given start
// time on); prints "done" when it booked, "refused" when the list was no
// longer the one it read.
TEST(StocktakingRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the stocktaking race tests";
    namespace db = platform::db;
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const CountListRead stored = ReadCountList();
    ASSERT_TRUE(stored.ok);
    if (stored.rows.empty()) {
        // Started late on a busy machine: the other workstation has already
        // booked the list, and there is nothing left to book.
        std::cout << "refused" << std::endl;
        db::CloseDatabase(0);
        return;
    }
    const loop::stockbooking::StocktakingResult booked = loop::stockbooking::BookStocktakingPlan(
        stored.rows, PlanStocktaking(stored.rows, 2), QStringLiteral("31.12.2026"), 2);
    if (booked.ok)
        std::cout << "done" << std::endl;
    else if (booked.listChanged)
        std::cout << "refused" << std::endl;
    else
        std::cout << "failed " << booked.failure.error.toStdString() << std::endl;
    db::CloseDatabase(0);
}

TEST_F(Stocktaking, AListBookedMeanwhileAtAnotherWorkstationIsNotBookedAgain)
{
    CountedList();
    testsupport::WorkerProcesses other;
    StartWorkstations(other, 1, 0);
    EXPECT_EQ(other.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    Book();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Zählliste wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz verbucht oder geändert!\n\r"
                             "Die Inventur wurde nicht verbucht."));
    EXPECT_EQ(scenario::Rows(StocktakingList), 0); // the list as stored now: gone
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("4.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("4.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7.00"));
}

// Another workstation sells 1 of A1 from its place L1 (as the stock
// window books an issue) while the count list is being counted.
TEST(StocktakingSale, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the stocktaking tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const loop::stockbooking::ManualBookingResult sold = loop::stockbooking::BookManualMovement(
        QStringLiteral("A1"), Money::FromInteger(-1), QStringLiteral("L1"), QStringLiteral("02.01.2026"),
        QStringLiteral("Verkauf"), 2);
    std::cout << (sold.ok ? "done" : "failed sale") << std::endl;
    platform::db::CloseDatabase(0);
}

// The stock after the booking is what was counted, met with what is stored
// now: a sale since the list was made is not undone, and the article holds
// the sum of its places.
TEST_F(Stocktaking, ASaleBetweenTheListAndTheBookingLeavesStockAndPlacesTogether)
{
    CountedList(); // A1: L1 7 (was 5), L2 3, L3 1; B1 4
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("StocktakingSale.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    ASSERT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    // The user is told that the stock moved, with the difference the
    // booking gives the count now; "Nein" books nothing.
    const QString question = QStringLiteral(
        "Der Lagerstand hat sich seit dem Erstellen der Zählliste geändert (Verkäufe oder Zugänge).\n\r"
        "Verbucht werden diese Differenzen:\n\r"
        "A1 / L1: gezählt 7.00, Soll 5.00 -> 4.00, Differenz +2.00 -> +3.00\n\r"
        "Wollen Sie die Inventur mit diesen Differenzen verbuchen?");
    scenario::Answer(ui::ReplyNo);
    Book();
    EXPECT_EQ(scenario::LastMessage().text, question);
    EXPECT_EQ(printer->LastJob(), nullptr);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 4);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    Book();
    EXPECT_EQ(scenario::MessageTexts(), QStringList({question}));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT printf('%.2f', SUM(Lagerstand_U)) FROM Lagerplatz WHERE Artikelnummer = 'A1'")),
              QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("4.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("4.00"));
    // The report shows A1's booked stock: 11 x 10.
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->FindText(QStringLiteral("110.00")), nullptr) << job->AllText().toStdString();
}

// Another workstation sells 1 of A1 from L1 and then makes a new count
// list (as its "Zählliste NEU" does): the stored list has A1 / L1 with the
// target 4 where this window shows 5.
TEST(StocktakingNewListElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the stocktaking tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const loop::stockbooking::ManualBookingResult sold = loop::stockbooking::BookManualMovement(
        QStringLiteral("A1"), Money::FromInteger(-1), QStringLiteral("L1"), QStringLiteral("02.01.2026"),
        QStringLiteral("Verkauf"), 2);
    const CountArticlesRead articles = ReadCountArticles(QString());
    const PlaceStocksRead places = ReadAllPlaces();
    const bool made = sold.ok && articles.ok && places.ok
        && ReplaceCountList(BuildCountList(articles.articles, places.places, 2, 2), {}).outcome
               == CountListWrite::Written;
    std::cout << (made ? "done" : "failed new list") << std::endl;
    platform::db::CloseDatabase(0);
}

// "Zählliste NEU" reads the articles before it writes the list: an article
// deleted at another workstation in between (the stored list did not hold
// it, so the delete allowed it) would make a list that can never be booked.
// Its write refuses it under the write lock and leaves the stored list as it
// was, naming the article.
TEST_F(Stocktaking, AnArticleDeletedBeforeANewListIsWrittenKeepsTheStoredList)
{
    NewList();
    const QString before = db->Value(QStringLiteral("SELECT group_concat(ArtNr || '/' || COALESCE(Lagerplatz_I, ''), ' ') "
                                                    "FROM Zaehlliste"));
    Article(QStringLiteral("G1"), QStringLiteral("Gone"), QStringLiteral("0"));
    // As the window's "Zählliste NEU" does: the articles and places read, then the list written.
    const CountArticlesRead articles = ReadCountArticles(QString());
    const PlaceStocksRead places = ReadAllPlaces();
    ASSERT_TRUE(articles.ok && places.ok);
    DeleteArticleElsewhere(QStringLiteral("G1"));
    const CountListResult written = ReplaceCountList(BuildCountList(articles.articles, places.places, 2, 2), {});
    EXPECT_EQ(written.outcome, CountListWrite::ArticleGone);
    EXPECT_EQ(written.goneArticle, QStringLiteral("G1"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(ArtNr || '/' || COALESCE(Lagerplatz_I, ''), ' ') "
                                       "FROM Zaehlliste")),
              before);
}

// A count typed on a list that another workstation has replaced since this
// window showed it is not stored into the new list (where its difference
// would be worked out against another target): the user is told, and the
// window shows the list as stored. Counted again there, it is stored.
TEST_F(Stocktaking, ACountOnAListReplacedElsewhereIsRefusedAndTheListShownAgain)
{
    NewList();
    ASSERT_EQ(scenario::Cell(StocktakingList, 0, CountColumnTarget), QStringLiteral("5.00"));
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("StocktakingNewListElsewhere.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    Count(QStringLiteral("7"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Zählliste wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz neu erstellt, verbucht oder "
                             "geändert!\n\rDie Menge 7.00 für Artikel A1 / L1 wurde nicht gespeichert. "
                             "Die Zählliste wird neu geladen."));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Zaehlliste WHERE Inventurbestand <> ''")),
              QStringLiteral("0"));
    ASSERT_EQ(scenario::Cell(StocktakingList, 0, CountColumnTarget), QStringLiteral("4.00"));
    EXPECT_EQ(scenario::Text(StocktakingArticle), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(StocktakingTarget), QStringLiteral("4.00"));
    Count(QStringLiteral("7"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Differenz FROM Zaehlliste WHERE ArtNr = 'A1' AND Lagerplatz_I = 'L1'")),
              QStringLiteral("+3.00"));
    EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnDifference), QStringLiteral("+3.00"));
}

// Another sale while the question is open: the booking finds the stock
// moved once more and asks again with the new differences.
TEST_F(Stocktaking, AStockMovedAgainAfterTheQuestionIsAskedAboutAgain)
{
    CountedList(); // A1: L1 7 (was 5), L2 3, L3 1; B1 4
    const auto sell = [this] {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StocktakingSale.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    };
    sell();
    scenario::AnswerAfter(ui::ReplyYes, sell);
    scenario::Answer(ui::ReplyYes);
    Book();
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].contains(QStringLiteral("A1 / L1: gezählt 7.00, Soll 5.00 -> 4.00, Differenz +2.00 -> +3.00")));
    EXPECT_EQ(texts[1], QStringLiteral("Der Lagerstand hat sich inzwischen erneut geändert.\n\r"
                                       "Verbucht werden diese Differenzen:\n\r"
                                       "A1 / L1: gezählt 7.00, Soll 5.00 -> 3.00, Differenz +2.00 -> +4.00\n\r"
                                       "Wollen Sie die Inventur mit diesen Differenzen verbuchen?"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 0);
}

// Places that did not add up to the stock (an older save put the whole
// stock onto a new first place although another place held part of it):
// after a full count the stock is the sum of the counted places, and the
// report shows it.
// B1 was counted as a whole (6 against 4); another workstation gives it
// its first place R1 before the booking (a receipt of 1 onto R1, which
// takes the whole stock of 5). The place that appeared counts as moved
// stock: the question names it, and the count is booked onto the place.
TEST_F(Stocktaking, APlaceGivenElsewhereSinceTheListIsAskedAboutAndTheCountLandsOnIt)
{
    NewList();
    for (const char* counted : {"5", "6", "3", "1"})
        Count(QString::fromLatin1(counted));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockPlaceGivenElsewhere.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_ARTICLE"), QStringLiteral("B1")}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(PlaceStock(QStringLiteral("B1"), QStringLiteral("R1")), QStringLiteral("5.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    Book();
    ASSERT_FALSE(scenario::MessageTexts().isEmpty());
    EXPECT_EQ(scenario::MessageTexts().first(),
              QStringLiteral("Der Lagerstand hat sich seit dem Erstellen der Zählliste geändert (Verkäufe oder Zugänge).\n\r"
                             "Verbucht werden diese Differenzen:\n\r"
                             "B1: seit dem Erstellen der Zählliste auf Lagerplätzen geführt, gezählt 6.00 wird auf seinen "
                             "Lagerplätzen verbucht\n\r"
                             "B1 / R1: Lagerplatz seit dem Erstellen der Zählliste angelegt, Lagerstand 5.00 bleibt\n\r"
                             "Wollen Sie die Inventur mit diesen Differenzen verbuchen?"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("6.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("B1"), QStringLiteral("R1")), QStringLiteral("6.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("6.00"));
}

// An article that keeps places without a preferred one is counted at its
// places: one row per place, each with its place stock as target.
TEST_F(Stocktaking, AnArticleWithPlacesButNoPreferredOneIsCountedAtItsPlaces)
{
    db->Execute(QStringLiteral("UPDATE Artikel SET Lagerplatz = '' WHERE Artikelnummer = 'A1'"));
    NewList();
    EXPECT_EQ(scenario::Column(StocktakingList, 0),
              QStringList({QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("A1"), QStringLiteral("A1")}));
    EXPECT_EQ(scenario::Column(StocktakingList, 2),
              QStringList({QStringLiteral("L2"), QString(), QStringLiteral("L1"), QStringLiteral("L3")}));
    EXPECT_EQ(scenario::Column(StocktakingList, 4),
              QStringList({QStringLiteral("3.00"), QStringLiteral("4.00"), QStringLiteral("5.00"), QStringLiteral("1.00")}));
}

TEST_F(Stocktaking, AfterACountTheStockIsTheSumOfTheCountedPlaces)
{
    db->Execute(QStringLiteral("DELETE FROM Artikel WHERE Artikelnummer IN ('A1', 'B1')"));
    db->Execute(QStringLiteral("DELETE FROM Lagerplatz"));
    Article(QStringLiteral("D1"), QStringLiteral("Dübel"), QStringLiteral("9.00"),
            {{QStringLiteral("Lagerplatz"), QStringLiteral("R5")}, {QStringLiteral("EK"), QStringLiteral("1.00")}});
    Place(QStringLiteral("D1"), QStringLiteral("Z1"), QStringLiteral("4.00"));
    Place(QStringLiteral("D1"), QStringLiteral("R5"), QStringLiteral("9.00"));
    db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), QStringLiteral("D1")},
                                        {QStringLiteral("Datum"), QStringLiteral("01.01.2026")},
                                        {QStringLiteral("Zugang"), QStringLiteral("9.00")},
                                        {QStringLiteral("Buchungstext"), QStringLiteral("Anfang")},
                                        {QStringLiteral("Lagerstand_A"), QStringLiteral("9.00")}});
    NewList();
    ASSERT_EQ(scenario::Rows(StocktakingList), 2);
    Count(QStringLiteral("9")); // R5
    Count(QStringLiteral("4")); // Z1
    Book();
    EXPECT_EQ(Stock(QStringLiteral("D1")), QStringLiteral("13.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("D1")), QStringLiteral("13.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT printf('%.2f', SUM(Lagerstand_U)) FROM Lagerplatz WHERE Artikelnummer = 'D1'")),
              QStringLiteral("13.00"));
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->FindText(QStringLiteral("13.00")), nullptr) << job->AllText().toStdString();
}

// A place held in two rows (older databases) is one place: the count
// list shows it once with their sum, and its count replaces both rows.
TEST_F(Stocktaking, APlaceHeldInTwoRowsIsCountedOnce)
{
    db->Execute(QStringLiteral("DROP INDEX Lagerplatz_Artikel")); // a database Setup has not updated yet
    db->Execute(QStringLiteral("UPDATE Lagerplatz SET Lagerstand_U = '2' WHERE Lagerbezeichnung = 'L2'"));
    Place(QStringLiteral("A1"), QStringLiteral("L2"), QStringLiteral("1"));
    NewList();
    ASSERT_EQ(scenario::Rows(StocktakingList), 4);
    EXPECT_EQ(scenario::Cell(StocktakingList, 2, CountColumnPlace), QStringLiteral("L2"));
    EXPECT_EQ(scenario::Cell(StocktakingList, 2, CountColumnTarget), QStringLiteral("3.00"));
    for (const char* counted : {"5", "4", "3", "1"})
        Count(QString::fromLatin1(counted));
    Book();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Lagerstand_U) FROM Lagerplatz WHERE Artikelnummer = 'A1' "
                                       "AND Lagerbezeichnung = 'L2'")),
              QStringLiteral("3.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("9.00"));
}

// Places of several articles stand in the table in any order, a place of
// an older database in two rows apart: the list shows the place once with
// their sum, and an uncounted place keeps that sum in the article's stock.
TEST_F(Stocktaking, PlacesOfArticlesInAnyOrderAreEachCountedOnce)
{
    db->Execute(QStringLiteral("DROP INDEX Lagerplatz_Artikel")); // a database Setup has not updated yet
    db->Execute(QStringLiteral("UPDATE Artikel SET Lagerplatz = 'M1' WHERE Artikelnummer = 'B1'"));
    Place(QStringLiteral("B1"), QStringLiteral("M1"), QStringLiteral("4"));
    Place(QStringLiteral("A1"), QStringLiteral("L2"), QStringLiteral("1"));
    testsupport::AllowInvariantBreak(QStringLiteral("one place row"),
                                     QStringLiteral("a database Setup has not updated holds a place in two rows"));
    NewList();
    ASSERT_EQ(scenario::Rows(StocktakingList), 4);
    EXPECT_EQ(scenario::Row(StocktakingList, 1).mid(0, 5), QStringList({"B1", "Mutter", "M1", "", "4.00"}));
    EXPECT_EQ(scenario::Row(StocktakingList, 2).mid(0, 5), QStringList({"A1", "Schraube", "L2", "", "4.00"}));
    EXPECT_EQ(scenario::Row(StocktakingList, 3).mid(0, 5), QStringList({"A1", "Schraube", "L3", "", "1.00"}));
    Count(QStringLiteral("7")); // A1 / L1: 5 -> 7
    Count(QStringLiteral("3")); // B1 / M1: 4 -> 3
    Count(QString());           // A1 / L2 not counted: keeps 3 + 1
    Count(QStringLiteral("1")); // A1 / L3
    scenario::Answer(ui::ReplyYes); // book although a row is not counted
    Book();
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("12.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("12.00"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("3.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("3.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("B1"), QStringLiteral("M1")), QStringLiteral("3.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Lagerstand_U) FROM Lagerplatz WHERE Artikelnummer = 'A1' "
                                       "AND Lagerbezeichnung = 'L2'")),
              QStringLiteral("3,1"));
}

// A count with more decimals than the settings keep is rounded only after
// the user is told: No keeps it in the field, uncounted.
TEST_F(Stocktaking, ARoundedCountIsToldBeforeItIsStored)
{
    Settings.QtyDecimals = 0;
    NewList();
    scenario::Answer(ui::ReplyNo);
    Count(QStringLiteral("2,5"));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Menge 2,5 hat mehr Nachkommastellen als eingestellt (0) und wird gerundet als 3 gebucht.\n\r"
                             "Wollen Sie fortfahren?"));
    EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnCounted), QString());
    EXPECT_EQ(scenario::Text(StocktakingCount), QStringLiteral("2,5"));
    scenario::Answer(ui::ReplyYes);
    Count(QStringLiteral("2,5"));
    EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnCounted), QStringLiteral("3"));
    // The difference is that of the 3 stored, not of the 2,5 typed.
    const Money target = Money::ReadStored(scenario::Cell(StocktakingList, 0, CountColumnTarget));
    const Money difference = Money::ReadStored(scenario::Cell(StocktakingList, 0, CountColumnDifference));
    EXPECT_EQ(difference, Money::FromInteger(3) - target) << scenario::Cell(StocktakingList, 0, CountColumnDifference).toStdString();
    EXPECT_EQ(Money::ReadStored(db->Value(QStringLiteral("SELECT Differenz FROM Zaehlliste WHERE ArtNr = ?"),
                                          {scenario::Cell(StocktakingList, 0, CountColumnArticle)})),
              Money::FromInteger(3) - target);
}

TEST_F(Stocktaking, ABookingOfAListReadBeforeItWasBookedElsewhereBooksNothing)
{
    CountedList();
    // The list as read before the questions and the print dialog ...
    const CountListRead read = ReadCountList();
    ASSERT_EQ(read.rows.size(), 4u);
    // ... is booked by another workstation meanwhile.
    testsupport::WorkerProcesses other;
    StartWorkstations(other, 1, 0);
    EXPECT_EQ(other.WaitForDone(), 1);
    const loop::stockbooking::StocktakingResult booked = loop::stockbooking::BookStocktakingPlan(
        read.rows, PlanStocktaking(read.rows, 2), QStringLiteral("31.12.2026"), 2);
    EXPECT_FALSE(booked.ok);
    EXPECT_TRUE(booked.listChanged);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
}

// The booking reads each article once, inside its transaction: the stock
// it books from is the one the article's movement starts from. (Besides,
// one read of every article finds the stock moved since the list was made.)
TEST_F(Stocktaking, EachArticleIsReadOnceByTheBooking)
{
    CountedList();
    const CountListRead read = ReadCountList();
    const std::vector<ArticleStocktaking> plan = PlanStocktaking(read.rows, 2);
    ASSERT_EQ(plan.size(), 2u);
    int articleReads = 0;
    const loop::stockbooking::StocktakingResult booked = [&] {
        const testsupport::PrepareObserverFor observer([&articleReads](int, const QString& sql) {
            if (sql.contains(QStringLiteral("FROM Artikel")) && sql.contains(QStringLiteral("WHERE")))
                ++articleReads;
        });
        return loop::stockbooking::BookStocktakingPlan(read.rows, plan, QStringLiteral("31.12.2026"), 2);
    }();
    ASSERT_TRUE(booked.ok) << booked.failure.error.toStdString();
    EXPECT_EQ(articleReads, 2);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("4.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("4.00"));
}

TEST(StocktakingRules, ShownCountsMatchTheStoredOnesInAnyOrder)
{
    const std::vector<CountRow> stored{{"A1", "x", "L1", "5", "7.00", "+2.00", "1"}, {"B1", "y", "", "4", "", "", "2"}};
    const std::vector<CountRow> shown{{"B1", "y", "", "4.00", "", "0.00", "2"}, {"A1", "x", "L1", "5.00", "7", "+2", "1"}};
    EXPECT_TRUE(SameCounts(shown, stored));
    EXPECT_TRUE(SameCounts({}, {}));
    std::vector<CountRow> recounted = shown;
    recounted[1].counted = QStringLiteral("8");
    EXPECT_FALSE(SameCounts(recounted, stored));
    std::vector<CountRow> uncounted = shown;
    uncounted[1].counted.clear();
    EXPECT_FALSE(SameCounts(uncounted, stored));
    EXPECT_FALSE(SameCounts(shown, {}));
    std::vector<CountRow> retargeted = shown; // a list made again since, with the stock of then
    retargeted[0].target = QStringLiteral("3");
    EXPECT_FALSE(SameCounts(retargeted, stored));
}

TEST_F(Stocktaking, AListCountedFurtherElsewhereIsShownAgainInsteadOfBooked)
{
    CountedList();
    // Another workstation changes a count after this window read the list.
    db->Execute(QStringLiteral("UPDATE Zaehlliste SET Inventurbestand = '8.00', Differenz = '+3.00' "
                               "WHERE ArtNr = 'A1' AND Lagerplatz_I = 'L1'"));
    scenario::Answer(ui::ReplyOK);
    Book();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Die Zählliste wurde inzwischen")));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 1) << "its opening row only";
    ASSERT_EQ(scenario::Rows(StocktakingList), 4);
    EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnCounted), QStringLiteral("8.00"));
    // Booked now, it is booked as stored.
    Book();
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("12.00"));
}

TEST_F(Stocktaking, TwoWorkstationsBookingTheSameListBookItOnce)
{
    CountedList();
    testsupport::WorkerProcesses workstations;
    StartWorkstations(workstations, 2, QDateTime::currentMSecsSinceEpoch() + 1500);
    EXPECT_EQ(workstations.WaitForDone(), 1);
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 0);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), Stock(QStringLiteral("B1")));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
}

TEST_F(Stocktaking, EmptyListDisablesTheCountCaptions)
{
    EXPECT_EQ(scenario::Rows(StocktakingList), 0);
    for (int c : {StocktakingArticleLabel, StocktakingCountLabel, StocktakingTargetLabel, StocktakingDifferenceLabel})
        EXPECT_FALSE(scenario::Enabled(c)) << c;
    EXPECT_EQ(scenario::Text(StocktakingGroup), QStringLiteral("alle Warengruppen"));
    EXPECT_EQ(ui::ComboEntryCount(StocktakingGroup), 2);
}

TEST_F(Stocktaking, CountListHasThePreferredPlaceAndTheOthersAtTheEnd)
{
    NewList();
    ASSERT_EQ(scenario::Rows(StocktakingList), 4);
    EXPECT_EQ(scenario::Row(StocktakingList, 0), QStringList({"A1", "Schraube", "L1", "", "5.00", "0.00", "10.00"}));
    EXPECT_EQ(scenario::Row(StocktakingList, 1), QStringList({"B1", "Mutter", "", "", "4.00", "0.00", "2.00"}));
    EXPECT_EQ(scenario::Row(StocktakingList, 2).mid(0, 5), QStringList({"A1", "Schraube", "L2", "", "3.00"}));
    EXPECT_EQ(scenario::Row(StocktakingList, 3).mid(0, 5), QStringList({"A1", "Schraube", "L3", "", "1.00"}));
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 4);
    EXPECT_EQ(scenario::Text(StocktakingArticle), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(StocktakingPlace), QStringLiteral("L1"));
    Picture(MainWindowNo, QStringLiteral("stocktaking_window"));
}

TEST_F(Stocktaking, CountingShowsTheSignedDifference)
{
    NewList();
    const struct {
        QString counted, difference;
    } cases[] = {{QStringLiteral("7"), QStringLiteral("+2.00")},
                 {QStringLiteral("5"), QStringLiteral("0.00")},
                 {QStringLiteral("3"), QStringLiteral("-2.00")}};
    for (const auto& c : cases) {
        ShowCountRow(0);
        ui::SetControlText(StocktakingCount, c.counted);
        ui::FocusControl(StocktakingCount);
        ui::FocusControl(StocktakingStore);
        Run();
        EXPECT_EQ(scenario::Text(StocktakingDifference), c.difference);
        Press(StocktakingStore);
        EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnDifference), c.difference);
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Differenz FROM Zaehlliste WHERE ArtNr = 'A1' AND Lagerplatz_I = 'L1'")),
                  c.difference);
        // The next row is current.
        EXPECT_EQ(scenario::Text(StocktakingArticle), QStringLiteral("B1"));
    }
}

TEST_F(Stocktaking, BookingMovesCountedPlacesAndKeepsUncountedOnes)
{
    NewList();
    Count(QStringLiteral("7"));   // A1 / L1: 5 -> 7
    Count(QString());             // B1 not counted
    Count(QStringLiteral("2,5")); // A1 / L2: 3 -> 2.5
    // A1 / L3 not counted.
    scenario::Answer(ui::ReplyYes); // book although rows are not counted
    Book();
    const QString question = scenario::LastMessage().text;
    EXPECT_TRUE(question.contains(QStringLiteral("B1"))) << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("A1 / L3")));

    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("2.50"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L3")), QStringLiteral("1"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("10.50"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("4.00"));
    const auto journal = db->Rows(QStringLiteral("SELECT ArtNr, Zugang, Abgang, Buchungstext, Lagerplatz_UL FROM Lager "
                                                 "WHERE Buchungstext <> 'Anfang' ORDER BY rowid"));
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0][0].second, QStringLiteral("A1"));
    EXPECT_EQ(journal[0][1].second, QStringLiteral("1.50"));
    EXPECT_EQ(journal[0][3].second, QStringLiteral("Inventur"));
    EXPECT_EQ(journal[0][4].second, QString());
    EXPECT_EQ(journal[1][0].second, QStringLiteral("B1"));
    EXPECT_EQ(journal[1][1].second, QStringLiteral("0.00"));
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 0);
    EXPECT_EQ(scenario::Rows(StocktakingList), 0);

    // The report values each article at its stock after counting:
    // A1 7 + 2.5 + 1 (kept) = 10.5 x 10 = 105.00; B1 4 x 2 = 8.00.
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Inventur"));
    EXPECT_NE(job->FindText(QStringLiteral("105.00")), nullptr) << job->AllText().toStdString();
    EXPECT_NE(job->FindText(QStringLiteral("113.00")), nullptr) << job->AllText().toStdString();
}

TEST_F(Stocktaking, DecimalCountIsValuedAsItIs)
{
    db->Execute(QStringLiteral("DELETE FROM Lagerplatz WHERE Artikelnummer <> 'B1'"));
    db->Execute(QStringLiteral("DELETE FROM Artikel WHERE Artikelnummer <> 'B1'"));
    db->Execute(QStringLiteral("UPDATE Artikel SET EK = '10'"));
    NewList();
    Count(QStringLiteral("2.5"));
    Book();
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_NE(job->FindText(QStringLiteral("25.00")), nullptr) << job->AllText().toStdString();
}

TEST_F(Stocktaking, SortedListIsBookedByArticleAndPlace)
{
    NewList();
    Count(QStringLiteral("6"));
    Count(QStringLiteral("4"));
    Count(QStringLiteral("3"));
    Count(QStringLiteral("1"));
    // Sorted by description the A1 rows no longer stand together.
    ui::SortListByColumn(StocktakingList, CountColumnDescription, true);
    ui::SortListByColumn(StocktakingList, CountColumnCounted, true);
    Book();
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2) << "its opening row and the one booking";
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("10.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Zugang FROM Lager WHERE ArtNr = 'A1' AND Buchungstext = 'Inventur'")),
              QStringLiteral("1.00"));
}

TEST_F(Stocktaking, AFailedBookingLeavesEverythingAsItWas)
{
    NewList();
    Count(QStringLiteral("7"));
    Count(QStringLiteral("8"));
    Count(QStringLiteral("3"));
    Count(QStringLiteral("1"));
    db->Execute(QStringLiteral("CREATE TRIGGER fail_b1 BEFORE INSERT ON Lager WHEN NEW.ArtNr = 'B1' "
                               "BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
    scenario::Answer(ui::ReplyOK); // the failure message
    Press(StocktakingBook);
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("5"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9"));
    EXPECT_EQ(db->Count(QStringLiteral("Lager")), 2) << "the opening rows only";
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 4);
    EXPECT_EQ(scenario::Rows(StocktakingList), 4);
}

TEST_F(Stocktaking, CancelledPrintDialogBooksNothing)
{
    NewList();
    Count(QStringLiteral("7"));
    scenario::Answer(ui::ReplyYes);
    printer->SetDialogAnswer(pt::DialogAnswer::Cancel);
    Press(StocktakingBook);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9"));
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 4);
}

TEST_F(Stocktaking, CountListPrintsEveryRow)
{
    NewList();
    printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
    Press(StocktakingPrintList);
    const pt::RecordedJob* job = printer->LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, QStringLiteral("Vendrana Zählliste Inventur"));
    for (const char* text : {"Zählliste Inventur", "A1", "B1", "L2", "L3", "Schraube"})
        EXPECT_NE(job->FindText(QString::fromUtf8(text)), nullptr) << text;
}

TEST_F(Stocktaking, NewListAsksBeforeReplacingAndNoKeepsIt)
{
    NewList();
    Count(QStringLiteral("7"));
    scenario::Answer(ui::ReplyNo);
    Press(StocktakingNewList);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Inventurbestand FROM Zaehlliste WHERE ArtNr = 'A1' AND Lagerplatz_I = 'L1'")),
              QStringLiteral("7.00"));
}

TEST_F(Stocktaking, ProgressWindowsLook)
{
    OpenCountListProgressWindow();
    ui::SetControlAttribute(ProgressBar, ui::ProgressMaximum, 4);
    ui::SetControlState(ProgressBar, 2);
    ui::SetControlText(ProgressText, QStringLiteral("A1 in Zaehlliste hinzugefügt"));
    Picture(CountListProgressWindowNo, QStringLiteral("stocktaking_progress"));
    EXPECT_TRUE(ui::WindowExists(CountListProgressWindowNo));
    ui::DestroyNumberedWindow(CountListProgressWindowNo);
    OpenStocktakingBookingProgressWindow();
    ui::SetControlText(ProgressText, QStringLiteral("3 Datensätze in Inventur verbucht"));
    Picture(StocktakingBookingProgressWindowNo, QStringLiteral("stocktaking_booking_progress"));
    ui::DestroyNumberedWindow(StocktakingBookingProgressWindowNo);
}

} // namespace

namespace {

// Another workstation moves the 1 piece of A1 from L3 onto a new place
// "l9" as its stock window's transfer does; prints "done".
TEST(StocktakingPlaceMovedOn, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the stocktaking place tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const TransferResult moved = TransferStock(QStringLiteral("A1"), QStringLiteral("L3"), QStringLiteral("l9"),
                                               Money::FromInteger(1), 2);
    std::cout << (moved.ok ? "done" : "failed") << std::endl;
    platform::db::CloseDatabase(0);
}

// The list counted A1 at L1 7, L2 3, L3 1; meanwhile another workstation
// moved L3's piece onto the new place l9. The booking asks again; on a yes
// the stock is what its places hold and the journal adds up to it.
TEST_F(Stocktaking, APlaceFilledByATransferSinceTheListKeepsStockAndPlacesTogether)
{
    CountedList();
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StocktakingPlaceMovedOn.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("l9")), QStringLiteral("1.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    Book();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Der Lagerstand hat sich seit dem Erstellen der Zählliste geändert (Verkäufe oder "
                                         "Zugänge).\n\rVerbucht werden diese Differenzen:\n\r"
                                         "A1 / L3: gezählt 1.00, Soll 1.00 -> 0.00, Differenz 0.00 -> +1.00\n\r"
                                         "A1 / l9: Lagerplatz seit dem Erstellen der Zählliste angelegt, Lagerstand 1.00 bleibt\n\r"
                                         "Wollen Sie die Inventur mit diesen Differenzen verbuchen?")});
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L3")), QStringLiteral("1.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("l9")), QStringLiteral("1.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("12.00"));
    Money sum;
    for (const auto& row : db->Rows(QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A1'")))
        sum += Money::ReadStored(row[0].second);
    EXPECT_EQ(sum.ToText(2), Stock(QStringLiteral("A1")));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), Stock(QStringLiteral("A1")));
    testsupport::ExpectShopInvariants(0);
}

} // namespace

// Another workstation saves the options with whole quantities (no decimals)
// while this one counts.
TEST(StocktakingDecimalsElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the stocktaking decimals test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const bool saved =
        platform::db::ExecuteUpdate(0, QStringLiteral("UPDATE Einstellungen SET Kommastellen = '02'"));
    std::cout << (saved ? "done" : "failed options") << std::endl;
    platform::db::CloseDatabase(0);
}

// A count list made and counted with two decimals, booked after another
// workstation set whole quantities: the booking counts with the decimals
// set now, and every article's stock, its places and its journal agree,
// also where a figure stored before holds a fraction nobody counted.
TEST_F(Stocktaking, DecimalsChangedElsewhereBetweenCountingAndBookingKeepStockAndJournalTogether)
{
    db->Execute(QStringLiteral("UPDATE Einstellungen SET Kommastellen = '22'"));
    Opening(QStringLiteral("A1"), QStringLiteral("0.5"), QStringLiteral("L3")); // L3 1.50, A1 9.50
    Opening(QStringLiteral("B1"), QStringLiteral("0.25"));                       // B1 4.25
    NewList();
    Count(QStringLiteral("7,25")); // A1 / L1: 5 -> 7.25
    Count(QString());              // B1 not counted
    Count(QStringLiteral("2,5"));  // A1 / L2: 3 -> 2.5
    Count(QString());              // A1 / L3 not counted
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("StocktakingDecimalsElsewhere.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    // The window closed and opened again: the list is shown as stored.
    Press(StocktakingCancel);
    EXPECT_EQ(Settings.QtyDecimals, 0);
    Open(CmdStocktaking, StocktakingWindowNo);
    EXPECT_EQ(scenario::Cell(StocktakingList, 0, CountColumnCounted), QStringLiteral("7.25"));
    EXPECT_EQ(scenario::Cell(StocktakingList, 3, CountColumnTarget), QStringLiteral("1.5"));
    scenario::Answer(ui::ReplyYes); // book although rows are not counted
    Book();
    EXPECT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(QStringLiteral("\n")).toStdString();
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 0);
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("3"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L3")), QStringLiteral("1.50"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("11.5"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("11.50"));
    EXPECT_EQ(Stock(QStringLiteral("B1")), QStringLiteral("4.25"));
    EXPECT_EQ(JournalSum(QStringLiteral("B1")), QStringLiteral("4.25"));
}
