// The stock roads of a window that shows an article whose stock keeping
// another workstation ended meanwhile ("kein Bestand", allowed while it
// holds nothing): the stock window's booking and figure corrections and the
// stocktaking book nothing on it and say why.
#include "app/base/commands/stock.h"
#include "app/base/windows/stock.h"
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/shell/data_transfer_store.h"
#include "platform/db/database.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"

#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

// Another workstation ends the stock keeping of the article named by
// VENDRANA_ARTICLE by importing its minimum "kein Bestand"; prints "done".
TEST(StockKeepingEndedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the tests of a stock keeping ended meanwhile";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const transfer::ImportResult imported = transfer::ImportRecords(
        0, QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer"), QStringLiteral("Mindestbestand")},
        transfer::ImportRows({{qEnvironmentVariable("VENDRANA_ARTICLE"), QStringLiteral("kein Bestand")}}),
        DataRights::Every());
    std::cout << (imported.ok ? "done" : "failed " + imported.error.toStdString()) << std::endl;
    platform::db::CloseDatabase(0);
}

class StockKeepingEnded : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // E1 keeps stock on its place E-1 and holds nothing; B1 keeps stock
        // without places and holds nothing.
        Article(QStringLiteral("E1"), QStringLiteral("Einzelstück"), QStringLiteral("0"),
                {{QStringLiteral("Lagerplatz"), QStringLiteral("E-1")}});
        Place(QStringLiteral("E1"), QStringLiteral("E-1"), QStringLiteral("0"));
        Article(QStringLiteral("B1"), QStringLiteral("Mutter"), QStringLiteral("0"));
    }
    void EndElsewhere(const QString& article)
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockKeepingEndedElsewhere.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_ARTICLE"), article}}));
        ASSERT_EQ(other.WaitForDone(), 1);
        ASSERT_EQ(db->Value(QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ?"), {article}),
                  QStringLiteral("kein Bestand"));
    }
    static QString Ended(const QString& article, const QString& nothingDone)
    {
        return QStringLiteral("Artikel ") + article
               + QStringLiteral(" ist inzwischen ein Artikel ohne Bestandsführung: er wurde in einem anderen Fenster "
                                "oder an einem anderen Arbeitsplatz geändert.\n\r")
               + nothingDone;
    }
    QString Figure(const QString& column, const QString& article)
    {
        return db->Value(QStringLiteral("SELECT IFNULL(%1, '') FROM Artikel WHERE Artikelnummer = ?").arg(column),
                         {article});
    }
};

// The stock window took up E1 while it kept stock; another workstation
// ended its stock keeping. A booking of 5 then moves nothing: the window says
// so instead of closing the entry as booked.
TEST_F(StockKeepingEnded, ABookingInTheStockWindowSaysTheArticleKeepsNoStockNow)
{
    Open(CmdStockManagement, StockManagementWindowNo);
    Enter(StockArticleNo, QStringLiteral("E1"), StockDescription);
    ASSERT_FALSE(scenario::Enabled(StockArticleNo));
    EndElsewhere(QStringLiteral("E1"));
    ui::SetControlText(StockQuantity, QStringLiteral("5"));
    ui::SetControlText(StockText, QStringLiteral("Zugang"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(StockOk);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{Ended(QStringLiteral("E1"), QStringLiteral("Es wurde nichts gebucht."))});
    EXPECT_EQ(Figure(QStringLiteral("Lagerstand"), QStringLiteral("E1")), QStringLiteral("0"));
    EXPECT_EQ(PlaceStock(QStringLiteral("E1"), QStringLiteral("E-1")), QStringLiteral("0"));
    EXPECT_EQ(JournalRows(QStringLiteral("E1")), 0);
    // The window is back at its start, without the article it showed.
    EXPECT_TRUE(scenario::Enabled(StockArticleNo));
    EXPECT_EQ(scenario::Text(StockArticleNo), QString());
}

// The reserved figure corrected in the stock window after another
// workstation ended the article's stock keeping: an article without stock
// keeping holds no figures, so nothing is written.
TEST_F(StockKeepingEnded, AFigureCorrectionOfAnArticleThatNowKeepsNoStockWritesNothing)
{
    Open(CmdStockManagement, StockManagementWindowNo);
    Enter(StockArticleNo, QStringLiteral("B1"), StockDescription);
    EndElsewhere(QStringLiteral("B1"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("3"));
    scenario::Answer(ui::ReplyOK);
    ui::FocusControl(StockReserved);
    ui::FocusControl(StockQuantity);
    Run();
    EXPECT_EQ(scenario::MessageTexts(),
              (QStringList{QStringLiteral("Wollen Sie die reservierte Menge ändern?"),
                           Ended(QStringLiteral("B1"), QStringLiteral("Es wurde nichts geändert."))}));
    EXPECT_EQ(Figure(QStringLiteral("Reserviert"), QStringLiteral("B1")), QString());
    EXPECT_EQ(scenario::Text(StockArticleNo), QString());
}

// E1 stands on the count list at its place E-1 (0); another workstation
// ends its stock keeping; the count of 5 is booked. The article keeps no
// stock: neither its place nor its stock may take the count.
TEST_F(StockKeepingEnded, AStocktakingOfAnArticleThatNowKeepsNoStockMovesNeitherPlaceNorStock)
{
    Open(CmdStocktaking, StocktakingWindowNo);
    Press(StocktakingNewList);
    ASSERT_EQ(scenario::Column(StocktakingList, 0), QStringList({QStringLiteral("B1"), QStringLiteral("E1")}));
    ui::SetControlText(StocktakingCount, QStringLiteral("0"));
    Press(StocktakingStore);
    ui::SetControlText(StocktakingCount, QStringLiteral("5"));
    Press(StocktakingStore);
    EndElsewhere(QStringLiteral("E1"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
    Press(StocktakingBook);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Der Lagerstand hat sich seit dem Erstellen der Zählliste geändert (Verkäufe oder "
                                         "Zugänge).\n\rVerbucht werden diese Differenzen:\n\r"
                                         "E1: seit dem Erstellen der Zählliste ohne Bestandsführung, die Zählung wird nicht "
                                         "verbucht\n\rWollen Sie die Inventur mit diesen Differenzen verbuchen?")});
    EXPECT_EQ(PlaceStock(QStringLiteral("E1"), QStringLiteral("E-1")), QStringLiteral("0"));
    EXPECT_EQ(Figure(QStringLiteral("Lagerstand"), QStringLiteral("E1")), QStringLiteral("0"));
    EXPECT_EQ(JournalRows(QStringLiteral("E1")), 0);
    EXPECT_EQ(db->Count(QStringLiteral("Zaehlliste")), 0); // booked, B1 with it
}

} // namespace

namespace {

// An article without stock keeping that has a place (given before its stock
// keeping ended): the stock window shows its place but offers no transfer,
// which would move place figures of stock nobody keeps.
TEST_F(StockKeepingEnded, AnArticleWithoutStockKeepingOffersNoTransfer)
{
    Article(QStringLiteral("N1"), QStringLiteral("Nagel"), QString(),
            {{QStringLiteral("Lagerplatz"), QStringLiteral("Fach 1")},
             {QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
    db->Insert(QStringLiteral("Lagerplatz"),
               {{QStringLiteral("Lagerbezeichnung"), QStringLiteral("Fach 1")}, {QStringLiteral("Artikelnummer"), QStringLiteral("N1")}});
    Open(CmdStockManagement, StockManagementWindowNo);
    scenario::Answer(ui::ReplyOK);
    Enter(StockArticleNo, QStringLiteral("N1"), StockDescription);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Dieser Artikel ist ein Artikel ohne Bestandsführung!"));
    EXPECT_EQ(scenario::Rows(StockPlaces), 1);
    EXPECT_FALSE(scenario::Enabled(StockTransferButton));
    EXPECT_FALSE(scenario::Enabled(StockQuantity));
}

} // namespace
