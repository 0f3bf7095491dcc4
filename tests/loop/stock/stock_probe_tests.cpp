// The stock window's roads with places typed as a shop types them (another
// case, blanks around them) and with quantities at the edges: stock and the
// sum of the places stay equal, and a refused entry books nothing.
#include "app/base/commands/stock.h"
#include "app/base/keys.h"
#include "app/base/windows/stock.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "tests/loop/stock/stock_fixture.h"

#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;

class StockEdges : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // A1: stock 6.00 (L1 5.00, L2 1.00), preferred place L1.
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("0"),
                {{QStringLiteral("Lagerplatz"), QStringLiteral("L1")}});
        Opening(QStringLiteral("A1"), QStringLiteral("5"), QStringLiteral("L1"));
        Opening(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("L2"));
        Open(CmdStockManagement, StockManagementWindowNo);
    }
    void TakeUp(const QString& article) { Enter(StockArticleNo, article, StockDescription); }
    void Book(const QString& place, const QString& quantity)
    {
        TakeUp(QStringLiteral("A1"));
        ui::SetControlText(StockPlace, place);
        ui::SetControlText(StockQuantity, quantity);
        ui::SetControlText(StockText, QStringLiteral("Probe"));
        Press(StockOk);
    }
    void Transfer(int row, const QString& target, const QString& quantity)
    {
        ui::SetControlState(StockPlaces, row);
        scenario::WhenWaiting([=] {
            ui::SetControlText(TransferTarget, target);
            ui::SetControlText(TransferQuantity, quantity);
            scenario::Click(TransferOk);
        });
        Press(StockTransferButton);
    }
    QString PlaceSum()
    {
        return db->Value(QStringLiteral("SELECT COUNT(*) || '/' || group_concat(Lagerbezeichnung || '=' || Lagerstand_U, ';') "
                                        "FROM (SELECT * FROM Lagerplatz WHERE Artikelnummer = 'A1' ORDER BY Lagerbezeichnung)"));
    }
};

// A place typed in another case or with blanks around it is the stored place.
TEST_F(StockEdges, APlaceTypedAnotherWayLandsOnTheStoredPlace)
{
    const struct {
        QString typed;
    } cases[] = {{QStringLiteral("l2")}, {QStringLiteral(" L2 ")}, {QStringLiteral("l2 ")}};
    int booked = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        scenario::ClearDialogs();
        Book(c.typed, QStringLiteral("1"));
        ++booked;
        EXPECT_EQ(scenario::MessageTexts(), QStringList());
        EXPECT_EQ(PlaceSum(), QStringLiteral("2/L1=5.00;L2=%1.00").arg(booked));
        EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("%1.00").arg(5 + booked));
        EXPECT_EQ(JournalSum(QStringLiteral("A1")), Stock(QStringLiteral("A1")));
    }
}

// A transfer onto a place typed in another case lands on the stored place.
TEST_F(StockEdges, ATransferOntoAPlaceTypedAnotherWayLandsOnTheStoredPlace)
{
    for (const QString& typed : {QStringLiteral("l2"), QStringLiteral(" l2 ")}) {
        SCOPED_TRACE(typed.toStdString());
        scenario::ClearDialogs();
        TakeUp(QStringLiteral("A1"));
        Transfer(0, typed, QStringLiteral("1"));
    }
    EXPECT_EQ(PlaceSum(), QStringLiteral("2/L1=3.00;L2=3.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
}

// Quantities a booking must refuse: nothing is booked, no journal row written.
TEST_F(StockEdges, AQuantityThatMovesNothingBooksNothing)
{
    for (const QString& quantity : {QStringLiteral(""), QStringLiteral("0"), QStringLiteral("-0"), QStringLiteral("0,00"),
                                    QStringLiteral("abc"), QStringLiteral("1e5"), QStringLiteral("NaN"),
                                    QStringLiteral("99999999999999999999")}) {
        SCOPED_TRACE(quantity.toStdString());
        scenario::ClearDialogs();
        if (!quantity.isEmpty())
            scenario::Answer(ui::ReplyOK);
        Book(QStringLiteral("L1"), quantity);
        EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
        EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
        EXPECT_EQ(PlaceSum(), QStringLiteral("2/L1=5.00;L2=1.00"));
    }
}

// A tiny quantity that rounds to nothing is told and books nothing either.
TEST_F(StockEdges, ATinyQuantityRoundedToNothingBooksNothing)
{
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Book(QStringLiteral("L1"), QStringLiteral("0,001"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), 2);
}

// Places typed with letters outside the code page are refused; those inside
// it (ß, µ) are stored as typed.
TEST_F(StockEdges, PlacesWithLettersInsideAndOutsideTheCodePage)
{
    const struct {
        QString place;
        bool refused;
    } cases[] = {{QString::fromUtf8("Fach ß"), false},  {QString::fromUtf8("µ-Regal"), false},
                 {QString::fromUtf8("Łódź"), true},     {QString::fromUtf8("Kaş"), true},
                 {QString::fromUtf8("Box 📦"), true}};
    int rows = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place.toStdString());
        scenario::ClearDialogs();
        if (c.refused)
            scenario::Answer(ui::ReplyOK);
        const QString before = Stock(QStringLiteral("A1"));
        Book(c.place, QStringLiteral("1"));
        if (c.refused) {
            EXPECT_EQ(scenario::MessageTexts(), QStringList{KeyRefusal(QStringLiteral("Lagerort"), c.place)});
            EXPECT_EQ(Stock(QStringLiteral("A1")), before);
        } else {
            ++rows;
            EXPECT_EQ(PlaceStock(QStringLiteral("A1"), c.place), QStringLiteral("1.00"));
        }
        EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), rows);
        EXPECT_EQ(JournalSum(QStringLiteral("A1")), Stock(QStringLiteral("A1")));
    }
}

} // namespace
