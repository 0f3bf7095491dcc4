// The shared stock movement started from the article's figures as its
// caller read them in the same transaction: it writes exactly what the
// movement that reads them itself writes, and reads the article no more.
#include "app/documents/stock_store.h"
#include "app/masterdata/article_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/process_settings.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace db = platform::db;
using testsupport::Row;

class StockMovementRead : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // Made as the program makes them: the article window saves the
        // articles, a receipt brings A's stock onto its place R1.
        SaveArticle("A", "5");
        SaveArticle("N", NoStockKeeping);
        StockMovement receipt = Movement("A", StockEffect::Receive, "10", "R1");
        receipt.journalText = S("Anfang");
        const StockMovementResult received = BookStockMovement(receipt);
        ASSERT_TRUE(received.ok) << received.error.toStdString();
        ASSERT_EQ(fresh.Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A'")), S("10.00"));
    }

    static void SaveArticle(const char* number, const char* minimum)
    {
        masterdata::ArticleSavePlan plan;
        plan.row.Artikelnummer = S(number);
        plan.row.Artikelbezeichnung = S("Schraube");
        plan.row.Mindestbestand = S(minimum);
        plan.qtyDecimals = 2;
        const masterdata::ArticleSaveResult saved = masterdata::SaveArticle(plan);
        ASSERT_TRUE(saved.articleWritten);
    }

    static StockMovement Movement(const char* article, StockEffect effect, const char* quantity, const char* place)
    {
        StockMovement m;
        m.articleNo = S(article);
        m.effect = effect;
        m.quantity = platform::Money::ReadStored(S(quantity));
        m.place = S(place);
        m.journalDate = S("14.12.2026");
        m.journalText = S("Umbuchung");
        m.qtyDecimals = 2;
        return m;
    }

    // What a movement returned and left in the tables.
    struct Outcome {
        StockMovementResult moved;
        QStringList result; // every field of `moved`
        std::vector<Row> articles, places, journal;
        int articleReads = 0; // statements on Artikel the movement prepared
    };

    // Books `m` in a transaction that is rolled back afterwards, so that
    // both ways start from the same rows; `readBy` read with the effect the
    // caller names (None: the movement reads the figures itself).
    Outcome Book(StockMovement m, StockEffect readBy)
    {
        Outcome o;
        const bool kept = db::RunInTransaction(0, [&] {
            if (readBy != StockEffect::None) {
                const ArticleFiguresRead read = ReadArticleFigures(m.articleNo, readBy);
                EXPECT_TRUE(read.ok) << read.error.toStdString();
                m.figuresRead = read.figures;
            }
            {
                const testsupport::PrepareObserverFor observer([&o](int, const QString& sql) {
                    if (sql.contains(S("FROM Artikel")))
                        ++o.articleReads;
                });
                o.moved = BookStockMovement(m);
            }
            const StockMovementResult& r = o.moved;
            const StockBooking& b = r.booking;
            o.result = {QString::number(r.ok), QString::number(static_cast<int>(r.failedStep)), r.error,
                        QString::number(r.articleFound), QString::number(b.moves), b.newFigure,
                        QString::number(static_cast<int>(b.place)), b.newPlaceStock, QString::number(b.journal),
                        b.Zugang, b.Abgang, b.Lagerstand_A, b.Lagerplatz_UL, b.Lagerstand_UL,
                        QString::number(b.minimumUndercut), QString::number(b.inRange)};
            o.articles = fresh.Rows(S("SELECT * FROM Artikel ORDER BY rowid"));
            o.places = fresh.Rows(S("SELECT * FROM Lagerplatz ORDER BY rowid"));
            o.journal = fresh.Rows(S("SELECT * FROM Lager ORDER BY rowid"));
            return false;
        });
        EXPECT_FALSE(kept);
        return o;
    }

    testsupport::FreshDatabase fresh;
};

TEST_F(StockMovementRead, FiguresReadByTheCallerBookTheSameRows)
{
    const struct {
        const char* what;
        const char* article;
        StockEffect effect;
        const char* quantity;
        const char* place;
        StockEffect readBy;
        int articleReads; // by the movement, when the caller has read
    } cases[] = {
        {"issue below the minimum, from its place", "A", StockEffect::Issue, "7", "R1", StockEffect::Issue, 0},
        {"issue without a place", "A", StockEffect::Issue, "2", "", StockEffect::Issue, 0},
        {"receipt onto a new place, read for an issue", "A", StockEffect::Receive, "2.5", "R2", StockEffect::Issue, 0},
        {"reservation", "A", StockEffect::Reserve, "3", "", StockEffect::Reserve, 0},
        {"reservation given the stock: read again", "A", StockEffect::Reserve, "3", "", StockEffect::Issue, 1},
        {"article without stock keeping", "N", StockEffect::Issue, "1", "", StockEffect::Issue, 0},
        {"missing article", "X", StockEffect::Issue, "1", "", StockEffect::Issue, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const StockMovement m = Movement(c.article, c.effect, c.quantity, c.place);
        const Outcome itself = Book(m, StockEffect::None);
        const Outcome caller = Book(m, c.readBy);
        EXPECT_EQ(caller.result, itself.result);
        EXPECT_EQ(caller.articles, itself.articles);
        EXPECT_EQ(caller.places, itself.places);
        EXPECT_EQ(caller.journal, itself.journal);
        EXPECT_EQ(itself.articleReads, 1);
        EXPECT_EQ(caller.articleReads, c.articleReads);
    }
    // The first case as booked: the stock fell below the minimum of 5.
    const Outcome issued = Book(Movement("A", StockEffect::Issue, "7", "R1"), StockEffect::Issue);
    EXPECT_EQ(issued.moved.booking.newFigure, S("3.00"));
    EXPECT_EQ(issued.moved.booking.newPlaceStock, S("3.00"));
    EXPECT_TRUE(issued.moved.booking.minimumUndercut);
    ASSERT_EQ(issued.journal.size(), 2u);
}

} // namespace
