// The stock windows' typed quantities, tried with the same bad inputs as
// every other road: the manual booking, the reserved and ordered figures,
// the transfer and the count book what the one reader of their column's
// statement takes (rounded only after "Ja" to its question) and nothing of
// what it refuses, with a word.
#include "app/base/commands/stock.h"
#include "app/base/windows/stock.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/qstring_printing.h"


namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;
using platform::Money;

// The bad inputs every road is tried with. A text field never holds a NUL
// (the widget drops it), so the NUL input reaches a road as "5".
const QStringList kStockRoadInputs = testsupport::FieldRoadInputs({QStringLiteral("5"), QStringLiteral("1,005")});

// What a road booked: nullopt when it booked nothing.
using Booked = testsupport::FieldRoadStored;

class StockTypedFields : public stocktest::StockTest {
protected:
    void Prepare() override
    {
        StockTest::Prepare();
        Settings.QtyDecimals = 2;
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("6.00"),
                {{QStringLiteral("Lagerplatz"), QStringLiteral("L1")},
                 {QStringLiteral("Reserviert"), QStringLiteral("3.00")},
                 {QStringLiteral("Bestellt"), QStringLiteral("4.00")}});
        testsupport::SeedCountedStock(*db, QStringLiteral("A1"), QStringLiteral("6.00"));
        Place(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("5.00"));
        Place(QStringLiteral("A1"), QStringLiteral("L2"), QStringLiteral("1.00"));
    }

    // The stock window's roads first: the count list's window replaces it.
    testsupport::FieldRoadTable Roads()
    {
        return {.roads = {testsupport::RoadOf(ColumnRoad::StockBooking, this, &StockTypedFields::Booking),
                          testsupport::RoadOf(ColumnRoad::StockTransfer, this, &StockTypedFields::Transfer),
                          testsupport::RoadOf(ColumnRoad::Stocktaking, this, &StockTypedFields::Count)},
                .inputs = kStockRoadInputs,
                .emptyEntry = testsupport::EmptyEntry::EndsTheEntry};
    }

    static Money Figure(const QString& text) { return Money::ReadStored(text); }

    void OpenStockWindow()
    {
        if (!ui::WindowExists(StockManagementWindowNo))
            Open(CmdStockManagement, StockManagementWindowNo);
        ResetStockManagementWindow();
        Enter(StockArticleNo, QStringLiteral("A1"), StockDescription);
    }

    // The manual booking (the journal's quantity) or a corrected figure.
    Booked Booking(const FieldRule& rule, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        const QString column = QString::fromLatin1(rule.column);
        // A figure is corrected from what the window shows as stored.
        if (column != QStringLiteral("Zugang"))
            db->Execute(QStringLiteral("UPDATE Artikel SET %1 = 'vorher' WHERE Artikelnummer = 'A1'").arg(column));
        OpenStockWindow();
        if (column == QStringLiteral("Zugang")) {
            const Money before = Figure(Stock(QStringLiteral("A1")));
            const int rows = JournalRows(QStringLiteral("A1"));
            ui::SetControlText(StockPlace, QStringLiteral("L1"));
            ui::SetControlText(StockText, QStringLiteral("Test"));
            scenario::Type(StockQuantity, typed);
            Press(StockOk);
            scenario::DropLeftovers();
            if (JournalRows(QStringLiteral("A1")) == rows)
                return std::nullopt;
            return (Figure(Stock(QStringLiteral("A1"))) - before).ToPlainText();
        }
        scenario::DropLeftovers(); // the input box takes the typed text
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyYes);
        scenario::AnswerText(typed);
        for (int i = 0; i < 3; ++i)
            scenario::AnswerAny(ui::ReplyYes);
        ui::FocusControl(column == QStringLiteral("Reserviert") ? StockReserved : StockOrdered);
        ui::FocusControl(StockQuantity);
        Run();
        scenario::DropLeftovers();
        const QString stored =
            db->Value(QStringLiteral("SELECT %1 FROM Artikel WHERE Artikelnummer = 'A1'").arg(column));
        if (stored == QStringLiteral("vorher"))
            return std::nullopt;
        return stored;
    }

    // The quantity moved from L1 to L2.
    Booked Transfer(const FieldRule&, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        OpenStockWindow();
        const Money before = Figure(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")));
        ui::SetControlState(StockPlaces, 0);
        scenario::WhenWaiting([typed] {
            ui::SetControlText(TransferTarget, QStringLiteral("L2"));
            scenario::Type(TransferQuantity, typed);
            scenario::Click(TransferOk);
        });
        scenario::WhenWaiting([] {
            if (ui::WindowExists(StockTransferWindowNo))
                scenario::Click(TransferCancel);
        });
        Press(StockTransferButton);
        scenario::DropLeftovers();
        const Money after = Figure(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")));
        if (after == before)
            return std::nullopt;
        return (after - before).ToPlainText();
    }

    // The count of the count list's first row.
    Booked Count(const FieldRule&, const QString& typed)
    {
        testsupport::AnswerEveryQuestion();
        if (!ui::WindowExists(StocktakingWindowNo))
            Open(CmdStocktaking, StocktakingWindowNo);
        Press(StocktakingNewList); // a fresh list, nothing counted
        scenario::ClearDialogs();
        ui::SetControlState(StocktakingList, 0);
        ui::FocusControl(StocktakingList);
        ui::SetControlText(StocktakingCount, QString());
        scenario::Type(StocktakingCount, typed);
        Press(StocktakingStore);
        scenario::DropLeftovers();
        const QString stored = db->Value(QStringLiteral("SELECT Inventurbestand FROM Zaehlliste ORDER BY rowid LIMIT 1"));
        if (stored.isEmpty())
            return std::nullopt;
        return stored;
    }
};

TEST_F(StockTypedFields, EveryStockRoadHoldsToItsColumnsStatement)
{
    testsupport::AllowInvariantBreak(QStringLiteral("Reserviert"), QStringLiteral("the user corrects the figure by hand"));
    testsupport::AllowInvariantBreak(QStringLiteral("Bestellt"), QStringLiteral("the user corrects the figure by hand"));
    const int tried = testsupport::RunFieldRoads(Roads());
    // Every stock road with a statement was tried.
    EXPECT_EQ(tried, 5 * kStockRoadInputs.size());
}

} // namespace
