// Storage places imported for articles that hold stock: the places keep
// the whole stock, and the import says where it put what no place held.
#include "app/loop/stock/stock_booking.h"
#include "app/shell/data_import_window.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/os/worker_processes.h"

#include <QFile>
#include <QTemporaryDir>
#include <iostream>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class StockPlaceImport : public stocktest::StockTest {
protected:
    // Imports `bytes` as rows of `Lagerplatz` through the import window.
    void ImportPlaces(const QByteArray& bytes)
    {
        const QString path = dir_.path() + QStringLiteral("/lagerplatz.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        transfer::OpenDataImportWindow();
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Lagerplatz"))
                ui::SetControlState(transfer::ImportTable, i);
        transfer::ShowImportTableFields();
        for (int row = 0; row < ui::ListRowCount(transfer::ImportFields); ++row)
            if (ui::ListCellText(transfer::ImportFields, row, 0) == QStringLiteral("Artikelnummer"))
                ui::SetListRowState(transfer::ImportFields, row, ui::ListRowState(transfer::ImportFields, row) | 2);
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        ASSERT_TRUE(transfer::RunImport()) << scenario::LastMessage().text.toStdString();
    }
    QTemporaryDir dir_;
};

// Another workstation books 23 of A5 (which has no place) as the stock
// window books a receipt; prints "done".
TEST(StockReceivedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the place import test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
        QStringLiteral("A5"), platform::Money::FromInteger(23), QString(), QStringLiteral("02.03.2026"),
        QStringLiteral("Zugang"), 2);
    std::cout << (booked.ok ? "done" : "failed " + booked.failure.error.toStdString()) << std::endl;
    platform::db::CloseDatabase(0);
}

// A5 gets its 23 pieces at another workstation while the import is being
// prepared; the imported place R1 is its first and takes them, and the
// message says so. A further place imported for it holds nothing and moves
// nothing.
TEST_F(StockPlaceImport, AFirstPlaceImportedForAnArticleWithStockTakesItsStock)
{
    Article(QStringLiteral("A5"), QStringLiteral("Dübel"), QStringLiteral("0"));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockReceivedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ImportPlaces("Lagerbezeichnung;Artikelnummer\r\nR1;A5\r\n");
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("1 Datensätze erfolgreich importiert\n\rLagerplatz R1 von Artikel A5 hält jetzt 23.00: er "
                             "übernimmt 23.00 des Lagerbestands, die kein Lagerplatz des Artikels hielt."));
    EXPECT_EQ(PlaceStock(QStringLiteral("A5"), QStringLiteral("R1")), QStringLiteral("23.00"));
    EXPECT_EQ(Stock(QStringLiteral("A5")), QStringLiteral("23.00"));

    ImportPlaces("Lagerbezeichnung;Artikelnummer\r\nR2;A5\r\n");
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("1 Datensätze erfolgreich importiert"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A5"), QStringLiteral("R1")), QStringLiteral("23.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A5"), QStringLiteral("R2")), QString());
}

// Rows of places imported in another case or with blanks for
// an article that already keeps its stock on a place: the places still hold
// the article's whole stock, one row per place.
TEST_F(StockPlaceImport, ImportedPlaceRowsKeepTheStockOnItsPlaces)
{
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"the held place again", "Lagerbezeichnung;Artikelnummer\r\nR1;A5\r\n"},
        {"the held place in lower case", "Lagerbezeichnung;Artikelnummer\r\nr1;A5\r\n"},
        {"the held place in lower case with blanks", "Lagerbezeichnung;Artikelnummer\r\n r1 ;a5\r\n"},
        {"a new place in lower case", "Lagerbezeichnung;Artikelnummer\r\nr2;A5\r\n"},
    };
    Article(QStringLiteral("A5"), QStringLiteral("Dübel"), QStringLiteral("0"));
    Opening(QStringLiteral("A5"), QStringLiteral("23"), QStringLiteral("R1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scenario::ClearDialogs();
        ImportPlaces(c.bytes);
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("1 Datensätze erfolgreich importiert"));
        platform::Money sum;
        for (const auto& row : db->Rows(QStringLiteral("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A5'")))
            sum += platform::Money::ReadStored(row[0].second);
        EXPECT_EQ(sum.ToText(2), Stock(QStringLiteral("A5")));
        EXPECT_EQ(JournalSum(QStringLiteral("A5")), Stock(QStringLiteral("A5")));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A5' AND "
                                           "TRIM(Lagerbezeichnung) IN ('R1', 'r1')")),
                  QStringLiteral("1"));
    }
    EXPECT_EQ(PlaceStock(QStringLiteral("A5"), QStringLiteral("R1")), QStringLiteral("23.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A5"), QStringLiteral("r2")), QString());
}

} // namespace
