/*
 * Prepares the stock tests' shared state and writes their seed rows straight into the test
 * database. Prepare sets up the print hook, the number formats and the screen size, writes button
 * pictures, and seeds a company name, the goods group WG1, a customer and one article that keeps
 * no stock. Article, Place, Supplier, Order and OrderPosition insert rows directly. Opening
 * instead books through the stock booking code, so the article, its place and its journal move
 * together. The read helpers return the figures the tests compare. DeleteArticleElsewhere starts
 * the Worker test below as a second process on the same database file.
 */
#include "tests/loop/stock/stock_fixture.h"

#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/record_deletion_store.h"
#include "platform/db/database.h"
#include "tests/support/db/seeded_documents.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/ui/button_pictures.h"

#include <iostream>

namespace stocktest {

using namespace vendrana;
namespace ui = platform::ui;

void StockTest::Prepare()
{
    // The hook is kept in the fixture so tests can set its dialog answer before they print, and it
    // lives until TearDown.
    printer = std::make_unique<platform::print::testing::PrintTestHook>();
    // Two decimals match the "23.00" style texts the tests compare, and JournalSum's two-decimal
    // printf.
    Settings.QtyDecimals = 2;
    Settings.AmountDecimals = 2;
    UiState.ScreenWidth = 1024;
    UiState.ScreenHeight = 768;
    testsupport::WriteButtonPictures(db->folder(), {"3_OK.bmp", "3_Abbrechen.bmp", "3_Print.bmp",
                                                    "3_Print_Journal.bmp", "3_Buchen_Inventur.bmp", "3_Buchen_WE.bmp",
                                                    "10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp",
                                                    "10_Status.bmp", "10_Touch.bmp"});
    db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
    // Every article written by Article names WG1 as its group, so this row has to exist before the
    // first Article call.
    db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")},
                                               {QStringLiteral("WGMwst"), QStringLiteral("20")}});
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")}});
    // An article without stock keeping, so that the first-steps assistant
    // stays closed; it appears in no count list, order or journal.
    Article(QStringLiteral("Z0"), QStringLiteral("Dienstleistung"), QString(),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
}

void StockTest::TearDown()
{
    // The loop's process state is reset first, the print hook is dropped next, and the base
    // fixture tears down last.
    loop::ResetProcessState();
    printer.reset();
    DesktopTest::TearDown();
}

void StockTest::Article(const QString& number, const QString& description, const QString& stock, testsupport::Row more)
{
    // The rows in `more` are appended rather than merged, so a column given in both lists appears
    // twice in the row.
    testsupport::Row row{{QStringLiteral("Artikelnummer"), number},
                         {QStringLiteral("Artikelbezeichnung"), description},
                         {QStringLiteral("Lagerstand"), stock},
                         {QStringLiteral("ArtWG"), QStringLiteral("WG1")}};
    row.insert(row.end(), more.begin(), more.end());
    db->Insert(QStringLiteral("Artikel"), row);
}

void StockTest::Place(const QString& article, const QString& place, const QString& stock)
{
    // Only the place row is written. The article's own Lagerstand is left untouched, so place and
    // article figures agree only when the test keeps them so.
    db->Insert(QStringLiteral("Lagerplatz"), {{QStringLiteral("Lagerbezeichnung"), place},
                                             {QStringLiteral("Artikelnummer"), article},
                                             {QStringLiteral("Lagerstand_U"), stock}});
}

void StockTest::Opening(const QString& article, const QString& quantity, const QString& place, int qtyDecimals)
{
    // An empty `place` books without a place. The quantity text is read as a stored money value,
    // so "23" books 23.
    const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
        article, platform::Money::ReadStored(quantity), place, QStringLiteral("01.01.2026"), QStringLiteral("Anfang"),
        qtyDecimals);
    // ASSERT_TRUE here returns only from this helper; the calling test carries on after a failed
    // booking.
    ASSERT_TRUE(booked.ok) << booked.failure.error.toStdString();
}

QString StockTest::PlaceStock(const QString& article, const QString& place)
{
    // When no place row matches, the result is an empty QString; the import test relies on this
    // for a place that was never stocked.
    return db->Value(QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? AND Lagerbezeichnung = ?"),
                     {article, place});
}

QString StockTest::Stock(const QString& article)
{
    return db->Value(QStringLiteral("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"), {article});
}

int StockTest::JournalRows(const QString& article)
{
    // Every journal row of the article is counted, whether it is a receipt or an issue.
    return db->Value(QStringLiteral("SELECT COUNT(*) FROM Lager WHERE ArtNr = ?"), {article}).toInt();
}

QString StockTest::JournalSum(const QString& article)
{
    // Zugang and Abgang are stored as text that may carry a decimal comma; replace turns "1,5"
    // into "1.5" before the cast. A missing value casts as empty text to 0, and no rows at all
    // gives "0.00". Example: one row with Zugang '23' and one with Abgang '1,5' give 23 - 1.5,
    // printed as "21.50".
    return db->Value(QStringLiteral("SELECT printf('%.2f', COALESCE(SUM(CAST(replace(COALESCE(Zugang, ''), ',', '.') AS REAL) "
                                    "- CAST(replace(COALESCE(Abgang, ''), ',', '.') AS REAL)), 0)) FROM Lager WHERE ArtNr = ?"),
                     {article});
}

void StockTest::Supplier(const QString& number, const QString& name)
{
    db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), number},
                                              {QStringLiteral("Name1"), name},
                                              {QStringLiteral("PLZ"), QStringLiteral("1010")},
                                              {QStringLiteral("Ort"), QStringLiteral("Wien")},
                                              {QStringLiteral("Land"), QStringLiteral("A")}});
}

void StockTest::Order(const QString& number, const QString& supplier, const QString& status)
{
    // Adresse is built from the supplier argument, not read from the Lieferanten row, so the two
    // need not match.
    db->Insert(QStringLiteral("Bestellung_Head"), {{QStringLiteral("BelegNr"), number},
                                                  {QStringLiteral("LiefNr"), supplier},
                                                  {QStringLiteral("Datum"), QStringLiteral("01.03.2026")},
                                                  {QStringLiteral("Adresse"), supplier + QStringLiteral(" GmbH\r\nWien")},
                                                  {QStringLiteral("Status"), status}});
}

void StockTest::OrderPosition(const QString& order, const QString& posNr, const QString& article,
                              const QString& quantity, const QString& delivered, const QString& price)
{
    // Lager is always set to the full ordered quantity, whatever `delivered` says.
    db->Insert(QStringLiteral("Bestellung_Pos"), testsupport::WithPositionAmounts({{QStringLiteral("BelegNr"), order},
                                                 {QStringLiteral("PosNr"), posNr},
                                                 {QStringLiteral("ArtNr"), article},
                                                 {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Teil ") + article},
                                                 {QStringLiteral("Menge"), quantity},
                                                 {QStringLiteral("Liefermenge"), delivered},
                                                 // booked onto Bestellt when the position was saved
                                                 {QStringLiteral("Lager"), quantity},
                                                 {QStringLiteral("Preis"), price},
                                                 {QStringLiteral("Mwst"), QStringLiteral("20")},
                                                 {QStringLiteral("ME"), QStringLiteral("Stk")}}));
    // The head is retotalled after every position, so head and positions agree after each call.
    testsupport::RetotalSeededHead(*db, QStringLiteral("Bestellung_Head"), QStringLiteral("Bestellung_Pos"), order);
}

void StockTest::DeleteArticleElsewhere(const QString& article, bool olderRelease)
{
    // The worker gets the article through the environment. When olderRelease is false, the flag is
    // an empty string, which the worker treats as unset.
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("ArticleDeletedElsewhere.Worker"), db->file(), 0,
                              {{QStringLiteral("VENDRANA_DELETED_ARTICLE"), article},
                               {QStringLiteral("VENDRANA_DELETED_BY_OLDER_RELEASE"),
                                olderRelease ? QStringLiteral("1") : QString()}}));
    // The helper stops here unless WaitForDone reports 1. The count check below then confirms the
    // row is gone as this process sees it.
    ASSERT_EQ(other.WaitForDone(), 1);
    ASSERT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = ?"), {article}),
              QStringLiteral("0"));
}

// The other workstation of DeleteArticleElsewhere: deletes the article named
// by the environment through the article list's delete (its checks, its
// empty places and set rows going with it).
TEST(ArticleDeletedElsewhere, Worker)
{
    // In an ordinary test run this test skips; only a process started as a worker runs the body.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the stock tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    masterdata::DeleteTarget target;
    target.list = masterdata::DeleteList::Articles;
    target.key = qEnvironmentVariable("VENDRANA_DELETED_ARTICLE");
    // Any non-empty flag takes a plain DELETE instead of DeleteRecord, so rows that name the
    // article are left in place.
    if (!qEnvironmentVariable("VENDRANA_DELETED_BY_OLDER_RELEASE").isEmpty()) {
        const bool gone = platform::db::ExecuteUpdate(0, QStringLiteral("DELETE FROM Artikel WHERE Artikelnummer = ?"),
                                                      {target.key});
        std::cout << (gone ? "done" : "failed delete") << std::endl;
        // The database is closed on both paths before the worker ends.
        platform::db::CloseDatabase(0);
        return;
    }
    const masterdata::DeleteResult deleted = masterdata::DeleteRecord(target);
    // Only the Deleted outcome prints "done"; any other outcome prints its number and the error
    // text.
    if (deleted.outcome == masterdata::DeleteOutcome::Deleted)
        std::cout << "done" << std::endl;
    else
        std::cout << "failed delete " << static_cast<int>(deleted.outcome) << " " << deleted.error.toStdString()
                  << std::endl;
    platform::db::CloseDatabase(0);
}

void StockTest::Picture(int window, const QString& name)
{
    // Without the variable, no events are pumped and no picture is written.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (folder.isEmpty())
        return;
    // Events are pumped first so the saved picture shows the window after its queued updates.
    scenario::Pump();
    ui::SaveWindowPicture(window, folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace stocktest
