// The stock window: taking up an article, the transfer between storage
// places, the reserved and ordered figures and the manual booking with its
// set components.
#include "app/base/commands/stock.h"
#include "app/base/field_rules.h"
#include "app/base/keys.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/loop/stock/stock_booking.h"
#include "app/masterdata/stock/stock_print_dialogs.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "platform/db/database.h"
#include "tests/loop/stock/stock_fixture.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/db/shop_invariants.h"

#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::stock;
namespace ui = platform::ui;

class StockWindow : public stocktest::StockTest {
protected:
    void SetUp() override
    {
        StockTest::SetUp();
        // A1: stock 6.00 (L1 5.00, L2 1.00), an open order reserving 3.00,
        // a purchase order awaiting 4.00.
        Article(QStringLiteral("A1"), QStringLiteral("Schraube"), QStringLiteral("0"),
                {{QStringLiteral("Lagerplatz"), QStringLiteral("L1")},
                 {QStringLiteral("Mindestbestand"), QStringLiteral("10")}});
        Opening(QStringLiteral("A1"), QStringLiteral("5"), QStringLiteral("L1"));
        Opening(QStringLiteral("A1"), QStringLiteral("1"), QStringLiteral("L2"));
        Reserve(QStringLiteral("A1"), QStringLiteral("3"));
        Supplier(QStringLiteral("S1"), QStringLiteral("Huber"));
        testsupport::StoreDocument({.kind = DocumentKind::PurchaseOrder, .partner = QStringLiteral("S1"),
                                    .date = QStringLiteral("01.03.2026")},
                                   {{.article = QStringLiteral("A1"), .text = QStringLiteral("Schraube"),
                                     .quantity = QStringLiteral("4"), .price = QStringLiteral("1")}});
        Open(CmdStockManagement, StockManagementWindowNo);
    }
    void TakeUp(const QString& article) { Enter(StockArticleNo, article, StockDescription); }
    // An open order of customer K1 reserving `quantity` of `article`.
    void Reserve(const QString& article, const QString& quantity)
    {
        testsupport::StoreDocument({.kind = DocumentKind::Order, .partner = QStringLiteral("K1"),
                                    .date = QStringLiteral("01.03.2026")},
                                   {{.article = article, .text = QStringLiteral("Ware"), .quantity = quantity,
                                     .price = QStringLiteral("2")}});
    }
    // The journal rows the fixture's opening stock wrote.
    static constexpr int kOpeningRows = 2;

    // Runs the transfer dialog from the list with row `row` selected (-1:
    // none), answering it with `steps`.
    void Transfer(int row, const QString& target, const QString& quantity, const std::vector<int>& messageReplies = {})
    {
        if (row >= 0)
            ui::SetControlState(StockPlaces, row);
        else
            ui::SetControlState(StockPlaces, -1);
        scenario::WhenWaiting([=] {
            if (!target.isNull())
                ui::SetControlText(TransferTarget, target);
            ui::SetControlText(TransferQuantity, quantity);
            scenario::Click(TransferOk);
        });
        for (int reply : messageReplies) {
            scenario::Answer(reply);
            scenario::WhenWaiting([] { scenario::Click(TransferCancel); });
        }
        Press(StockTransferButton);
    }
};

TEST_F(StockWindow, OpensInItsStartState)
{
    EXPECT_EQ(ui::WindowTitle(StockManagementWindowNo), QStringLiteral("Lagerverwaltung"));
    EXPECT_EQ(scenario::Focused(), StockArticleNo);
    for (int c : {StockQuantity, StockText, StockPlace, StockTransferButton, StockStock, StockReserved, StockOrdered})
        EXPECT_FALSE(scenario::Enabled(c)) << c;
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Lagerverwaltung"));
    Picture(MainWindowNo, QStringLiteral("stock_window_empty"));
}

TEST_F(StockWindow, TakingUpAnArticleFillsFiguresPlacesAndJournal)
{
    // Two receipts at L2, booked elsewhere: one today, one two months back,
    // which lies outside the default range of one month (as do the opening rows).
    const auto bookAtL2 = [](const QDate& day, const char* quantity) {
        const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
            QStringLiteral("A1"), Money::ReadStored(QString::fromLatin1(quantity)), QStringLiteral("L2"),
            day.toString(QStringLiteral("dd.MM.yyyy")), QStringLiteral("Zugang"), 2);
        ASSERT_TRUE(booked.ok);
    };
    bookAtL2(platform::WallClock().date().addMonths(-2), "1");
    bookAtL2(platform::WallClock().date(), "6");
    TakeUp(QStringLiteral("a1"));
    EXPECT_EQ(scenario::Text(StockArticleNo), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(StockStock), QStringLiteral("13.00"));
    EXPECT_EQ(scenario::Text(StockReserved), QStringLiteral("3.00"));
    EXPECT_EQ(scenario::Rows(StockPlaces), 2);
    EXPECT_EQ(scenario::Row(StockPlaces, 0), QStringList({"L1", "5.00"}));
    ASSERT_EQ(scenario::Rows(StockMovements), 1);
    EXPECT_EQ(scenario::Cell(StockMovements, 0, 1), QStringLiteral("6.00"));
    EXPECT_FALSE(scenario::Enabled(StockArticleNo));
    EXPECT_TRUE(scenario::Enabled(StockTransferButton));
    EXPECT_EQ(scenario::Text(StockPlace), QStringLiteral("L1"));
    Picture(MainWindowNo, QStringLiteral("stock_window"));
}

TEST_F(StockWindow, TransferMovesBetweenPlacesOnly)
{
    TakeUp(QStringLiteral("A1"));
    Transfer(0, QStringLiteral("L2"), QStringLiteral("2"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("3.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("3.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), kOpeningRows);
    // The target is written last and named.
    EXPECT_EQ(ui::StatusText(MainStatusBar, 2), QStringLiteral("Lagerbestand für Lagerplatz L2 aktualisiert"));
    // The list shows what was committed.
    EXPECT_EQ(scenario::Row(StockPlaces, 0), QStringList({"L1", "3.00"}));
    EXPECT_EQ(scenario::Row(StockPlaces, 1), QStringList({"L2", "3.00"}));
    EXPECT_FALSE(ui::WindowExists(StockTransferWindowNo));
}

// More than the source place holds is asked before anything moves: "Nein"
// books nothing, "Ja" moves it (the place goes below 0 knowingly).
TEST_F(StockWindow, MoreThanTheSourceHoldsIsAskedFirst)
{
    TakeUp(QStringLiteral("A1"));
    ASSERT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("5.00"));
    scenario::ClearDialogs();
    Transfer(0, QStringLiteral("L2"), QStringLiteral("1.000,00"), {ui::ReplyNo});
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Am Lagerplatz L1 sind nur 5.00 vorhanden. Trotzdem umbuchen?"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("5.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("1.00"));

    scenario::Answer(ui::ReplyYes);
    Transfer(0, QStringLiteral("L2"), QStringLiteral("6"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("-1.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("7.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
}

TEST_F(StockWindow, TransferOntoANewPlaceWithADecimalComma)
{
    TakeUp(QStringLiteral("A1"));
    Transfer(0, QStringLiteral("Regal 9"), QStringLiteral("2,5"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("2.50"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("Regal 9")), QStringLiteral("2.50"));
    // A new target row says nothing: the source is the last place named.
    EXPECT_EQ(ui::StatusText(MainStatusBar, 2), QStringLiteral("Lagerbestand für Lagerplatz L1 aktualisiert"));
    ASSERT_EQ(scenario::Rows(StockPlaces), 3);
    EXPECT_EQ(scenario::Row(StockPlaces, 2), QStringList({"Regal 9", "2.50"}));
}

// The transfer quantity's refusal as its column's statement words it.
QString QuantityRefusal(const QString& typed)
{
    const FieldReading reading = ReadTypedField(typed, RuleOf("Lagerplatz", "Lagerstand_U"), FieldDecimals{2, 2});
    EXPECT_EQ(reading.outcome, FieldReading::Outcome::Refused) << typed.toStdString();
    EXPECT_TRUE(reading.message.contains(typed)) << "the message names what was typed";
    return reading.message;
}

TEST_F(StockWindow, TransferRefusals)
{
    TakeUp(QStringLiteral("A1"));
    const struct {
        int row;
        QString target, quantity, message;
    } cases[] = {
        {0, QString(""), QStringLiteral("2"), TransferRefusalText(TransferRefusal::NoTarget)},
        {-1, QStringLiteral("L2"), QStringLiteral("2"), TransferRefusalText(TransferRefusal::UnknownSource)},
        // The quantity in its column statement's words alone, whatever was typed.
        {0, QStringLiteral("L2"), QStringLiteral("0"), QuantityRefusal(QStringLiteral("0"))},
        {0, QStringLiteral("L2"), QStringLiteral("-1"), QuantityRefusal(QStringLiteral("-1"))},
        {0, QStringLiteral("L2"), QStringLiteral("abc"), QuantityRefusal(QStringLiteral("abc"))},
        {0, QStringLiteral("L1"), QStringLiteral("2"), TransferRefusalText(TransferRefusal::SamePlace)},
        // The same place by the key rule, written in another case.
        {0, QStringLiteral("l1"), QStringLiteral("2"), TransferRefusalText(TransferRefusal::SamePlace)},
        {0, QStringLiteral(" l1 "), QStringLiteral("2"), TransferRefusalText(TransferRefusal::SamePlace)},
        // A new place is a key: a character the code page lacks is refused
        // ("Regał 1" would be stored as "Rega? 1", "REGAŁ 1" a second place).
        {0, QString::fromUtf8("Regał 1"), QStringLiteral("2"),
         KeyRefusal(QStringLiteral("Lagerplatz"), QString::fromUtf8("Regał 1"))},
    };
    for (const auto& c : cases) {
        scenario::ClearDialogs();
        Transfer(c.row, c.target, c.quantity, {ui::ReplyOK});
        EXPECT_EQ(scenario::LastMessage().text, c.message) << c.quantity.toStdString();
        EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("5.00"));
        EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("1.00"));
        EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 2);
        EXPECT_NE(ui::StatusText(MainStatusBar, 2), QStringLiteral("Lagerbestand für Lagerplatz L1 aktualisiert"));
    }
}

// Older databases may hold a place in two rows: they are one place. The
// window lists it once with their sum, a transfer moves its quantity once
// (and makes the rows one), and so does a booking on it.
TEST_F(StockWindow, APlaceHeldInTwoRowsLosesNoStock)
{
    db->Execute(QStringLiteral("DROP INDEX Lagerplatz_Artikel")); // a database Setup has not updated yet
    testsupport::AllowInvariantBreak(QStringLiteral("one place row"),
                                     QStringLiteral("a database Setup has not updated holds a place in two rows"));
    // Stock 6: P1 in two rows of 2, P3 in two rows of 1.
    db->Execute(QStringLiteral("UPDATE Artikel SET Lagerplatz = 'P1' WHERE Artikelnummer = 'A1'"));
    db->Execute(QStringLiteral("DELETE FROM Lagerplatz"));
    for (const char* place : {"P1", "P1", "P3", "P3"})
        Place(QStringLiteral("A1"), QString::fromLatin1(place),
              QString::fromLatin1(place) == QStringLiteral("P1") ? QStringLiteral("2.00") : QStringLiteral("1.00"));
    const auto rowsOf = [this](const char* place) {
        return db->Value(QStringLiteral("SELECT group_concat(Lagerstand_U) FROM Lagerplatz WHERE Lagerbezeichnung = ?"),
                         {QString::fromLatin1(place)});
    };
    const auto placesSum = [this] {
        return db->Value(QStringLiteral("SELECT printf('%.2f', SUM(Lagerstand_U)) FROM Lagerplatz WHERE Artikelnummer = 'A1'"));
    };
    TakeUp(QStringLiteral("A1"));
    ASSERT_EQ(scenario::Rows(StockPlaces), 2);
    EXPECT_EQ(scenario::Row(StockPlaces, 0), QStringList({"P1", "4.00"}));
    EXPECT_EQ(scenario::Row(StockPlaces, 1), QStringList({"P3", "2.00"}));
    Transfer(0, QStringLiteral("P2"), QStringLiteral("1"));
    EXPECT_EQ(rowsOf("P1"), QStringLiteral("3.00"));
    EXPECT_EQ(rowsOf("P2"), QStringLiteral("1.00"));
    EXPECT_EQ(placesSum(), QStringLiteral("6.00"));

    // An issue booked on the place of two rows moves its whole stock once.
    ui::SetControlText(StockPlace, QStringLiteral("P3"));
    ui::SetControlText(StockQuantity, QStringLiteral("-1"));
    ui::SetControlText(StockText, QStringLiteral("Bruch"));
    Press(StockOk);
    EXPECT_EQ(rowsOf("P3"), QStringLiteral("1.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("5.00"));
    EXPECT_EQ(JournalSum(QStringLiteral("A1")), QStringLiteral("5.00"));
    EXPECT_EQ(placesSum(), QStringLiteral("5.00"));
}

// Quantities with more decimals than kept are rounded only after the user
// is told: a booking of -2,5 with no decimals is -3 when agreed, nothing
// when not; a transfer likewise.
TEST_F(StockWindow, ARoundedQuantityIsToldBeforeItIsBooked)
{
    Settings.QtyDecimals = 0;
    TakeUp(QStringLiteral("A1"));
    ui::SetControlText(StockQuantity, QStringLiteral("-2,5"));
    ui::SetControlText(StockText, QStringLiteral("Bruch"));
    scenario::Answer(ui::ReplyNo);
    Press(StockOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Menge -2,5 hat mehr Nachkommastellen als eingestellt (0) und wird gerundet als -3 gebucht.\n\r"
                             "Wollen Sie fortfahren?"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), kOpeningRows);
    EXPECT_EQ(scenario::Text(StockQuantity), QStringLiteral("-2,5"));
    scenario::Answer(ui::ReplyYes);
    Press(StockOk);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("3"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), kOpeningRows + 1);

    // A transfer of 0,5 at no decimals moves 1 from L1 to L2 once agreed:
    // both places by the same booked quantity.
    TakeUp(QStringLiteral("A1"));
    scenario::Answer(ui::ReplyYes);
    Transfer(0, QStringLiteral("L2"), QStringLiteral("0,5"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("1"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("2"));
}

TEST_F(StockWindow, TransferWithoutSelectedRowStartsWithoutSource)
{
    TakeUp(QStringLiteral("A1"));
    ui::SetControlState(StockPlaces, -1);
    scenario::WhenWaiting([] {
        EXPECT_EQ(ui::ControlText(TransferSource), QString());
        EXPECT_EQ(ui::ControlText(TransferSourceStock), QStringLiteral("Lagerstand:"));
        StockWindow::Picture(StockTransferWindowNo, QStringLiteral("stock_transfer_dialog"));
        scenario::Click(TransferCancel);
    });
    Press(StockTransferButton);
}

TEST_F(StockWindow, CancelledFigureInputChangesNothing)
{
    TakeUp(QStringLiteral("A1"));
    scenario::Answer(ui::ReplyYes);
    scenario::CancelText(); // the input box cancelled
    ui::FocusControl(StockReserved);
    ui::FocusControl(StockQuantity);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("3.00"));

    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("7,5"));
    scenario::Answer(ui::ReplyOK);
    ui::FocusControl(StockOrdered);
    ui::FocusControl(StockQuantity);
    Run();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Bestellt FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("7.50"));
    EXPECT_EQ(scenario::Text(StockOrdered), QStringLiteral("7.50"));
    testsupport::AllowInvariantBreak(QStringLiteral("Bestellt"), QStringLiteral("the user corrected the figure by hand"));
}

// Another workstation: saves an order of customer K1 reserving 2 more of
// A1, prints "done".
TEST(StockOrderSavedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the figure correction test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString order = testsupport::StoreDocument(
        {.kind = DocumentKind::Order, .partner = QStringLiteral("K1"), .date = QStringLiteral("02.03.2026")},
        {{.article = QStringLiteral("A1"), .text = QStringLiteral("Ware"), .quantity = QStringLiteral("2"),
          .price = QStringLiteral("2")}});
    std::cout << (order.isEmpty() ? "failed order" : "done") << std::endl;
    platform::db::CloseDatabase(0);
}

// The reserved figure the window showed (3) was raised to 5 by an order
// saved at another workstation: the correction writes nothing, says the
// figure stored now, shows it and asks again; the next answer is written.
TEST_F(StockWindow, AFigureMovedElsewhereIsSaidAndAskedAgainBeforeItIsCorrected)
{
    TakeUp(QStringLiteral("A1"));
    ASSERT_EQ(scenario::Text(StockReserved), QStringLiteral("3.00"));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockOrderSavedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("4"));
    scenario::Answer(ui::ReplyOK);
    scenario::AnswerText(QStringLiteral("6"));
    scenario::Answer(ui::ReplyOK);
    ui::FocusControl(StockReserved);
    ui::FocusControl(StockQuantity);
    Run();
    const QStringList said = scenario::MessageTexts();
    ASSERT_EQ(said.size(), 3) << said.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(said.at(1), QStringLiteral("Die reservierte Menge von Artikel A1 wurde inzwischen in einem anderen "
                                         "Fenster oder an einem anderen Arbeitsplatz geändert und beträgt jetzt 5.00.\n\r"
                                         "Es wurde nichts geändert. Bitte prüfen Sie die Menge und bestätigen Sie erneut."));
    EXPECT_EQ(said.at(2), QStringLiteral("Reservierte Menge geändert"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("6.00"));
    EXPECT_EQ(scenario::Text(StockReserved), QStringLiteral("6.00"));
    testsupport::AllowInvariantBreak(QStringLiteral("Reserviert"), QStringLiteral("the user corrected the figure by hand"));
}

// A negative ordered figure (more received than was ordered) is shown as it
// is stored; taking it as shown refuses nothing.
TEST_F(StockWindow, ANegativeOrderedFigureTakenAsShownIsKept)
{
    db->Execute(QStringLiteral("UPDATE Artikel SET Bestellt = '-2.00' WHERE Artikelnummer = 'A1'"));
    TakeUp(QStringLiteral("A1"));
    ASSERT_EQ(scenario::Text(StockOrdered), QStringLiteral("-2.00"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::AnswerText(QStringLiteral("-2.00"));
    scenario::Answer(ui::ReplyOK);
    ui::FocusControl(StockOrdered);
    ui::FocusControl(StockQuantity);
    Run();
    EXPECT_EQ(scenario::MessageTexts(), QStringList({QStringLiteral("Wollen Sie die bestellte Menge ändern?"),
                                                     QStringLiteral("Bestellte Menge geändert")}));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Bestellt FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("-2.00"));
    testsupport::AllowInvariantBreak(QStringLiteral("Bestellt"), QStringLiteral("the figure was set by hand"));
}

class ManualBooking : public StockWindow {
protected:
    void Book(const QString& article, const QString& quantity, const QString& text)
    {
        TakeUp(article);
        ui::SetControlText(StockQuantity, quantity);
        ui::SetControlText(StockText, text);
        Press(StockOk);
    }
};

// A booking onto a place typed with a character the code page lacks is
// refused at the place field: nothing is booked, the entry stays.
TEST_F(ManualBooking, APlaceOutsideTheCodePageIsRefused)
{
    scenario::Answer(ui::ReplyOK);
    TakeUp(QStringLiteral("A1"));
    ui::SetControlText(StockQuantity, QStringLiteral("2"));
    ui::SetControlText(StockPlace, QString::fromUtf8("Regał 1"));
    Press(StockOk);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{KeyRefusal(QStringLiteral("Lagerort"), QString::fromUtf8("Regał 1"))}); // as labelled
    EXPECT_EQ(scenario::Focused(), StockPlace);
    EXPECT_EQ(scenario::Text(StockQuantity), QStringLiteral("2"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 2);
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), kOpeningRows);
}

TEST_F(ManualBooking, MinimumWarningOnlyWhenCrossed)
{
    // The stock is brought to the case's figure at L1 by a receipt booked
    // elsewhere first: 6 + 6 = 12 crosses the minimum of 10 on the way to 7;
    // 7 + 1 = 8 is below it already.
    const struct {
        QString stock, receipt;
        bool warns;
    } cases[] = {{QStringLiteral("12"), QStringLiteral("6"), true}, {QStringLiteral("8"), QStringLiteral("1"), false}};
    for (const auto& c : cases) {
        ASSERT_TRUE(loop::stockbooking::BookManualMovement(QStringLiteral("A1"), ReadFigure(c.receipt), QStringLiteral("L1"),
                                                          QStringLiteral("02.03.2026"), QStringLiteral("Zugang"), 2)
                        .ok);
        scenario::ClearDialogs();
        if (c.warns)
            scenario::Answer(ui::ReplyOK);
        Book(QStringLiteral("A1"), QStringLiteral("-5"), QStringLiteral("Bruch"));
        EXPECT_EQ(scenario::MessageTexts().size(), c.warns ? 1 : 0) << c.stock.toStdString();
        if (c.warns) {
            EXPECT_EQ(scenario::LastMessage().text,
                      QStringLiteral("Artikelnummer: A1\n\rACHTUNG: Der Mindestbestand wurde unterschritten!"));
        }
        EXPECT_EQ(Stock(QStringLiteral("A1")), FormatQuantity(ReadFigure(c.stock) - Money::FromInteger(5), 2));
    }
    // The place and the journal moved with the stock, and the window is back at its start.
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("2.00"));
    const auto rows = db->Rows(QStringLiteral("SELECT Abgang, Buchungstext, Lagerstand_A, Lagerplatz_UL FROM Lager "
                                              "WHERE ArtNr = 'A1' AND Buchungstext = 'Bruch' ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].second, QStringLiteral("5.00"));
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Bruch"));
    EXPECT_EQ(rows[0][2].second, QStringLiteral("7.00"));
    EXPECT_EQ(rows[0][3].second, QStringLiteral("L1"));
    EXPECT_TRUE(scenario::Enabled(StockArticleNo));
    EXPECT_EQ(scenario::Text(StockArticleNo), QString());
}

// An article that keeps storage places holds its whole stock on them: a
// booking with the "Lagerort" field cleared lands on the preferred place;
// an article with places but no preferred one asks for the place and books
// nothing until it is named.
TEST_F(ManualBooking, ABookingWithTheLagerortClearedLandsOnAPlace)
{
    TakeUp(QStringLiteral("A1"));
    ui::SetControlText(StockPlace, QString());
    ui::SetControlText(StockQuantity, QStringLiteral("2"));
    ui::SetControlText(StockText, QStringLiteral("Zugang"));
    Press(StockOk);
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("8.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("7.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("1.00"));

    // A4 got its place R1 from a booking that named it, and has no preferred place.
    Article(QStringLiteral("A4"), QStringLiteral("Mutter"), QStringLiteral("0"));
    Opening(QStringLiteral("A4"), QStringLiteral("3"), QStringLiteral("R1"));
    TakeUp(QStringLiteral("A4"));
    EXPECT_TRUE(scenario::Enabled(StockPlace));
    ui::SetControlText(StockPlace, QString());
    ui::SetControlText(StockQuantity, QStringLiteral("2"));
    ui::SetControlText(StockText, QStringLiteral("Zugang"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(StockOk);
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QStringLiteral("Artikel A4 wird auf Lagerplätzen geführt und hat keinen bevorzugten "
                                         "Lagerplatz.\n\rBitte geben Sie den Lagerort der Buchung an!")});
    EXPECT_EQ(Stock(QStringLiteral("A4")), QStringLiteral("3.00"));
    EXPECT_EQ(scenario::Focused(), StockPlace);
    ui::SetControlText(StockPlace, QStringLiteral("R1"));
    Press(StockOk);
    EXPECT_EQ(Stock(QStringLiteral("A4")), QStringLiteral("5.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A4"), QStringLiteral("R1")), QStringLiteral("5.00"));
}

TEST_F(ManualBooking, SetComponentsMoveWithTheSet)
{
    Article(QStringLiteral("SET"), QStringLiteral("Set"), QStringLiteral("0"));
    Article(QStringLiteral("K1"), QStringLiteral("Teil"), QStringLiteral("0"), {{QStringLiteral("Lagerplatz"), QStringLiteral("K")}});
    Opening(QStringLiteral("K1"), QStringLiteral("1"), QStringLiteral("K"));
    Article(QStringLiteral("K2"), QStringLiteral("Dienst"), QStringLiteral(""),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("K1")},
                                              {QStringLiteral("Menge"), QStringLiteral("3")}});
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("K2")},
                                              {QStringLiteral("Menge"), QStringLiteral("1")}});
    Book(QStringLiteral("SET"), QStringLiteral("2"), QStringLiteral("Zugang"));
    EXPECT_EQ(Stock(QStringLiteral("SET")), QStringLiteral("2.00"));
    EXPECT_EQ(Stock(QStringLiteral("K1")), QStringLiteral("7.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("K1"), QStringLiteral("K")), QStringLiteral("7.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Buchungstext FROM Lager WHERE ArtNr = 'K1' ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("Zugang"));
    // A component without stock keeping is left alone.
    EXPECT_EQ(Stock(QStringLiteral("K2")), QString());
    EXPECT_EQ(JournalRows(QStringLiteral("K2")), 0);
}

// Quantities are exact decimals, rounded half away from zero to the
// quantity decimals: the cases a binary double got wrong (1.005 is
// 1.00499... as a double, sums beyond 15 digits lose their last digit).
TEST_F(ManualBooking, QuantitiesAreBookedAsExactDecimals)
{
    const struct {
        const char* name;
        int qtyDecimals;
        const char* start;
        std::vector<const char*> bookings;
        const char* perSet; // a component per set, or nullptr
        const char *stock, *place, *component;
    } cases[] = {
        {"0.1 and 0.2 three times", 2, "0", {"0.1", "0.2", "0.1", "0.2", "0,1", "0.2"}, nullptr, "0.90", "0.90", ""},
        {"1,005 at two decimals", 2, "0", {"1,005"}, nullptr, "1.01", "1.01", ""},
        {"negative stock", 2, "0.5", {"-1,505"}, nullptr, "-1.01", "-1.51", ""},
        {"issue to exactly zero", 2, "0.3", {"-0.1", "-0.2"}, nullptr, "0.00", "-0.30", ""},
        {"large quantity at four decimals", 4, "612693310309.6309", {"0.8272"}, nullptr, "612693310310.4581",
         "0.8272", ""},
        {"component share 1.5 x 1.001 at three decimals", 3, "0", {"1.001"}, "1.5", "1.001", "1.001", "1.502"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.QtyDecimals = c.qtyDecimals;
        const QString article = QStringLiteral("Q%1").arg(++n);
        Article(article, QString::fromUtf8(c.name), QStringLiteral("0"), {{QStringLiteral("Lagerplatz"), QStringLiteral("R1")}});
        // The starting stock lies at R0, so that R1 starts empty.
        const bool opened = ReadFigure(QString::fromUtf8(c.start)) != Money::FromInteger(0);
        if (opened)
            Opening(article, QString::fromUtf8(c.start), QStringLiteral("R0"), c.qtyDecimals);
        Place(article, QStringLiteral("R1"), QStringLiteral("0"));
        const QString component = article + QStringLiteral("-K");
        if (c.perSet) {
            Article(component, QStringLiteral("Teil"), QStringLiteral("0"));
            db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), article},
                                                      {QStringLiteral("ArtNr"), component},
                                                      {QStringLiteral("Menge"), QString::fromUtf8(c.perSet)}});
        }
        int rounded = 0;
        for (const char* quantity : c.bookings) {
            TakeUp(article);
            ui::SetControlText(StockPlace, QStringLiteral("R1"));
            ui::SetControlText(StockQuantity, QString::fromUtf8(quantity));
            ui::SetControlText(StockText, QStringLiteral("Test"));
            // A quantity with more decimals than kept is booked rounded after the user agreed.
            if (RoundedQuantityText(*ParseQuantity(QString::fromUtf8(quantity)), c.qtyDecimals)) {
                scenario::Answer(ui::ReplyYes);
                ++rounded;
            }
            Press(StockOk);
        }
        EXPECT_EQ(scenario::MessageTexts().size(), rounded);
        scenario::ClearDialogs();
        EXPECT_EQ(Stock(article), QString::fromUtf8(c.stock));
        EXPECT_EQ(PlaceStock(article, QStringLiteral("R1")), QString::fromUtf8(c.place));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Lagerstand_A FROM Lager WHERE ArtNr = ? ORDER BY rowid DESC LIMIT 1"),
                            {article}),
                  QString::fromUtf8(c.stock));
        EXPECT_EQ(JournalRows(article), static_cast<int>(c.bookings.size()) + (opened ? 1 : 0));
        if (c.perSet) {
            EXPECT_EQ(Stock(component), QString::fromUtf8(c.component));
        }
    }
}

constexpr int kRaceRounds = 15;

// One workstation of the race below: from the given start time on, moves
// 0.1 of A1 from L1 to L2 and books 0.1 onto L1, kRaceRounds times; prints
// "done" when every step was booked.
TEST(StockBookingRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the stock booking race test";
    namespace db = platform::db;
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const Money tenth = Money::ReadStored(QStringLiteral("0.1"));
    for (int i = 0; i < kRaceRounds; ++i) {
        const TransferResult moved =
            TransferStock(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("L2"), tenth, 2);
        const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
            QStringLiteral("A1"), tenth, QStringLiteral("L1"), QStringLiteral("02.03.2026"), QStringLiteral("Rennen"), 2);
        if (moved.outcome != TransferOutcome::Moved || !booked.ok) {
            std::cout << "failed " << moved.error.toStdString() << " " << booked.failure.error.toStdString()
                      << std::endl;
            db::CloseDatabase(0);
            return;
        }
    }
    std::cout << "done" << std::endl;
    db::CloseDatabase(0);
}

// The other workstation: moves 3 of A1 from L1 to L2, as its transfer
// dialog does.
TEST(StockTransferElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the moved-source transfer test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const TransferResult moved = TransferStock(QStringLiteral("A1"), QStringLiteral("L1"), QStringLiteral("L2"),
                                               Money::FromInteger(3), 2);
    std::cout << (moved.outcome == TransferOutcome::Moved ? "done" : "failed transfer") << std::endl;
    platform::db::CloseDatabase(0);
}

// A transfer whose source another workstation moved while the dialog showed
// its stock books nothing: the dialog says the stock now and shows it, and
// the next OK books on that figure.
TEST_F(StockWindow, ASourceMovedWhileTheTransferIsOpenIsSaidBeforeAnythingMoves)
{
    TakeUp(QStringLiteral("A1"));
    ui::SetControlState(StockPlaces, 0);
    QStringList said;
    QString shownAfter;
    scenario::WhenWaiting([this] {
        EXPECT_EQ(scenario::Text(TransferSourceStock), QStringLiteral("Lagerstand: 5.00"));
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockTransferElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
        ui::SetControlText(TransferTarget, QStringLiteral("L3"));
        ui::SetControlText(TransferQuantity, QStringLiteral("4"));
        scenario::Answer(ui::ReplyOK);
        scenario::Click(TransferOk);
    });
    scenario::WhenWaiting([&] {
        said = scenario::MessageTexts();
        shownAfter = scenario::Text(TransferSourceStock);
        EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("2.00"));
        ui::SetControlText(TransferQuantity, QStringLiteral("2"));
        scenario::Click(TransferOk);
    });
    Press(StockTransferButton);
    ASSERT_EQ(said.size(), 1);
    EXPECT_TRUE(said.first().startsWith(
        QStringLiteral("Der Lagerstand von Lagerplatz L1 wurde inzwischen in einem anderen Fenster oder an einem "
                       "anderen Arbeitsplatz geändert und beträgt jetzt 2.00.")))
        << said.first().toStdString();
    EXPECT_EQ(shownAfter, QStringLiteral("Lagerstand: 2.00"));
    EXPECT_FALSE(ui::WindowExists(StockTransferWindowNo));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("0.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("4.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L3")), QStringLiteral("2.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("6.00"));
}

// Two workstations book and transfer the same article at once: each
// read-modify-write reads the stored figures inside its transaction, so
// no update is lost.
TEST_F(StockWindow, TwoWorkstationsBookingAndTransferringTheSameArticleLoseNothing)
{
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("StockBookingRace.Worker"), db->file(), start));
    EXPECT_EQ(workstations.WaitForDone(), 2);
    // 2 x 15 x 0.1 = 3 moved from L1 to L2 and booked onto L1.
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L1")), QStringLiteral("5.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("4.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("9.00"));
    EXPECT_EQ(JournalRows(QStringLiteral("A1")), kOpeningRows + 2 * kRaceRounds);
}

TEST_F(ManualBooking, AFailedStepLeavesNothingBooked)
{
    Article(QStringLiteral("SET"), QStringLiteral("Set"), QStringLiteral("0"));
    Article(QStringLiteral("K1"), QStringLiteral("Teil"), QStringLiteral("0"));
    Opening(QStringLiteral("K1"), QStringLiteral("1"));
    const int rowsBefore = db->Count(QStringLiteral("Lager"));
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("K1")},
                                              {QStringLiteral("Menge"), QStringLiteral("3")}});
    // The component's journal row fails: the set's own booking goes too.
    db->Execute(QStringLiteral("CREATE TRIGGER fail_k1 BEFORE INSERT ON Lager WHEN NEW.ArtNr = 'K1' "
                               "BEGIN SELECT RAISE(ABORT, 'kaputt'); END"));
    scenario::Answer(ui::ReplyOK);
    Book(QStringLiteral("SET"), QStringLiteral("2"), QStringLiteral("Zugang"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Stock(QStringLiteral("SET")), QStringLiteral("0"));
    EXPECT_EQ(Stock(QStringLiteral("K1")), QStringLiteral("1.00"));
    EXPECT_EQ(db->Count(QStringLiteral("Lager")), rowsBefore);
}

// An article deleted at another workstation while the stock window shows
// it: each road of the window that writes on it (the booking, the booking of
// a set with its components, the correction of the reserved figure, the
// transfer between places) says plainly that it is gone, books nothing and
// makes nothing of it again, and the window is back at its start with no
// article that is not stored.
TEST_F(ManualBooking, AnArticleDeletedElsewhereIsSaidGoneAndNothingIsBooked)
{
    // G3's place holds nothing: it goes with the article.
    Article(QStringLiteral("G3"), QStringLiteral("Gone"), QStringLiteral("0"), {{QStringLiteral("Lagerplatz"), QStringLiteral("P1")}});
    Place(QStringLiteral("G3"), QStringLiteral("P1"), QStringLiteral("0"));
    Article(QStringLiteral("GS"), QStringLiteral("Set"), QStringLiteral("0"));
    Article(QStringLiteral("GK"), QStringLiteral("Teil"), QStringLiteral("0"), {{QStringLiteral("Lagerplatz"), QStringLiteral("K")}});
    Opening(QStringLiteral("GK"), QStringLiteral("1"), QStringLiteral("K"));
    db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("GS")},
                                              {QStringLiteral("ArtNr"), QStringLiteral("GK")},
                                              {QStringLiteral("Menge"), QStringLiteral("3")}});
    for (const char* article : {"G1", "G2"})
        Article(QString::fromLatin1(article), QStringLiteral("Gone"), QStringLiteral("0"));
    // Each road answers its own questions, then the message that says the
    // article is gone.
    const auto book = [] {
        scenario::Answer(ui::ReplyOK);
        ui::SetControlText(StockQuantity, QStringLiteral("2"));
        ui::SetControlText(StockText, QStringLiteral("Zugang"));
        scenario::Click(StockOk);
    };
    const struct {
        const char* article;
        std::function<void()> road;
        const char* nothingDone;
    } cases[] = {
        {"G1", book, "Es wurde nichts gebucht."},
        {"GS", book, "Es wurde nichts gebucht."},
        {"G2",
         [] {
             scenario::Answer(ui::ReplyYes);
             scenario::AnswerText(QStringLiteral("4"));
             scenario::Answer(ui::ReplyOK);
             ui::FocusControl(StockReserved);
             ui::FocusControl(StockQuantity);
         },
         "Es wurde nichts geändert."},
        {"G3",
         [] {
             scenario::Answer(ui::ReplyOK);
             ui::SetControlState(StockPlaces, 0);
             scenario::WhenWaiting([] {
                 ui::SetControlText(TransferTarget, QStringLiteral("P2"));
                 ui::SetControlText(TransferQuantity, QStringLiteral("1"));
                 scenario::Click(TransferOk);
             });
             scenario::Click(StockTransferButton);
         },
         "Es wurde nichts umgebucht."},
    };
    const int journalRows = db->Count(QStringLiteral("Lager"));
    const int places = db->Count(QStringLiteral("Lagerplatz"));
    for (const auto& c : cases) {
        const QString article = QString::fromLatin1(c.article);
        SCOPED_TRACE(c.article);
        TakeUp(article);
        ASSERT_EQ(scenario::Text(StockDescription), article == QStringLiteral("GS") ? QStringLiteral("Set")
                                                                                     : QStringLiteral("Gone"));
        DeleteArticleElsewhere(article);
        scenario::ClearDialogs();
        c.road();
        Run();
        // The road's own question comes first (the correction asks before it writes).
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Artikel ") + article
                      + QStringLiteral(" ist nicht mehr vorhanden: er wurde inzwischen in einem anderen Fenster oder "
                                       "an einem anderen Arbeitsplatz gelöscht.\n\r")
                      + QString::fromUtf8(c.nothingDone));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = ?"), {article}),
                  QStringLiteral("0"));
        EXPECT_FALSE(ui::WindowExists(StockTransferWindowNo));
        EXPECT_TRUE(scenario::Enabled(StockArticleNo));
        EXPECT_EQ(scenario::Text(StockArticleNo), QString());
        EXPECT_EQ(scenario::Text(StockDescription), QString());
        EXPECT_FALSE(scenario::Enabled(StockQuantity));
        EXPECT_EQ(scenario::Rows(StockPlaces), 0);
    }
    // Nothing booked: no journal row, no place made, the component unmoved.
    EXPECT_EQ(db->Count(QStringLiteral("Lager")), journalRows);
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), places - 1); // G3's empty place went with it
    EXPECT_EQ(Stock(QStringLiteral("GK")), QStringLiteral("1.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("GK"), QStringLiteral("K")), QStringLiteral("1.00"));
    // A transfer whose article goes between the dialog's check and its
    // booking moves nothing either: the store checks it under its lock.
    const TransferResult moved = TransferStock(QStringLiteral("G3"), QStringLiteral("P1"), QStringLiteral("P2"),
                                               Money::FromInteger(1), 2);
    EXPECT_EQ(moved.outcome, TransferOutcome::ArticleGone);
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), places - 1);
}

TEST_F(ManualBooking, NoStockArticleIsShownButNotBooked)
{
    testsupport::AllowInvariantBreak(QStringLiteral("no stock keeping"),
                                     QStringLiteral("an older release let an article holding stock stop keeping it"));
    Article(QStringLiteral("D1"), QStringLiteral("Dienst"), QStringLiteral("4"),
            {{QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
    scenario::Answer(ui::ReplyOK);
    TakeUp(QStringLiteral("D1"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Dieser Artikel ist ein Artikel ohne Bestandsführung!"));
    EXPECT_EQ(scenario::Text(StockStock), QString());
    EXPECT_FALSE(scenario::Enabled(StockQuantity));
    EXPECT_TRUE(scenario::Enabled(StockArticleNo));
}

TEST_F(StockWindow, JournalButtonOpensTheDialogWithTheArticle)
{
    TakeUp(QStringLiteral("A1"));
    Press(StockJournalPrint);
    ASSERT_TRUE(ui::WindowExists(StockJournalPrintWindowNo));
    EXPECT_EQ(scenario::Text(JournalArticle), QStringLiteral("A1"));
    EXPECT_EQ(scenario::State(JournalChosenArticle), 1);
    EXPECT_EQ(scenario::Text(JournalChosenArticle), QStringLiteral("Schraube"));
    // Abbrechen closes the dialog alone: the stock window stays.
    Press(JournalCancel);
    EXPECT_FALSE(ui::WindowExists(StockJournalPrintWindowNo));
    EXPECT_TRUE(ui::WindowExists(StockManagementWindowNo));
}

TEST_F(StockWindow, DeleteTakesThePlaceOfTheArticleShownEvenAfterTheJournalDialogLoadedAnother)
{
    // B1 has a place L2 without stock; A1's L2 holds 1.
    Article(QStringLiteral("B1"), QStringLiteral("Mutter"), QStringLiteral("0"));
    Place(QStringLiteral("B1"), QStringLiteral("L2"), QStringLiteral("0"));
    TakeUp(QStringLiteral("A1"));
    // The journal dialog loads whatever is typed there into the current article.
    Press(StockJournalPrint);
    Enter(JournalArticle, QStringLiteral("B1"), JournalPrint);
    Press(JournalCancel);
    ASSERT_EQ(scenario::Rows(StockPlaces), 2);
    scenario::ClickListRow(StockPlaces, 1);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lagerplatz kann nicht gelöscht werden\n\rAuf diesem Lagerplatz ist noch ein Lagerbestand vorhanden!"));
    EXPECT_EQ(db->Count(QStringLiteral("Lagerplatz")), 3);

    // Emptied (its last piece booked out at another workstation), it goes:
    // A1's row, never B1's.
    ASSERT_TRUE(loop::stockbooking::BookManualMovement(QStringLiteral("A1"), Money::FromInteger(-1), QStringLiteral("L2"),
                                                      QStringLiteral("02.03.2026"), QStringLiteral("Bruch"), 2)
                    .ok);
    scenario::ClickListRow(StockPlaces, 1);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Wollen Sie den Lagerplatz L2 für Artikelnummer A1 wirklich löschen?"));
    EXPECT_EQ(PlaceStock(QStringLiteral("B1"), QStringLiteral("L2")), QStringLiteral("0"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'")), QStringLiteral("1"));
    EXPECT_EQ(scenario::Rows(StockPlaces), 1);

    // The default place is refused whatever the current-article record holds.
    scenario::ClickListRow(StockPlaces, 0);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lagerplatz kann nicht gelöscht werden\n\rDieser Lagerplatz ist als Standard-Lagerort für Artikel A1 angelegt!"));
}

// Another workstation: books 2 of A1 onto L2, prints "done".
TEST(StockPlaceFilledElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the storage place deletion test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
        QStringLiteral("A1"), Money::FromInteger(2), QStringLiteral("L2"), QStringLiteral("02.03.2026"),
        QStringLiteral("Zugang"), 2);
    std::cout << (booked.ok ? "done" : "failed " + booked.failure.error.toStdString()) << std::endl;
    platform::db::CloseDatabase(0);
}

// Another workstation: books 1 of the article named by VENDRANA_ARTICLE
// onto the new place R1, its first; prints "done".
TEST(StockPlaceGivenElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the tests that give an article its first place";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const loop::stockbooking::ManualBookingResult booked = loop::stockbooking::BookManualMovement(
        qEnvironmentVariable("VENDRANA_ARTICLE"), Money::FromInteger(1), QStringLiteral("R1"),
        QStringLiteral("02.03.2026"), QStringLiteral("Zugang"), 2);
    std::cout << (booked.ok ? "done" : "failed " + booked.failure.error.toStdString()) << std::endl;
    platform::db::CloseDatabase(0);
}

// The window took up A3 without a place (10 in stock); another workstation
// gives it its first place meanwhile, which takes the whole stock. The
// booking the window makes without a place asks for the place (A3 has no
// preferred one) and then lands on it.
TEST_F(ManualBooking, AnArticleGivenAPlaceElsewhereBooksOnItWhenTheWindowNamesNone)
{
    Article(QStringLiteral("A3"), QStringLiteral("Nagel"), QStringLiteral("0"));
    Opening(QStringLiteral("A3"), QStringLiteral("10"));
    TakeUp(QStringLiteral("A3"));
    EXPECT_FALSE(scenario::Enabled(StockPlace));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockPlaceGivenElsewhere.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_ARTICLE"), QStringLiteral("A3")}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    EXPECT_EQ(PlaceStock(QStringLiteral("A3"), QStringLiteral("R1")), QStringLiteral("11.00"));
    ui::SetControlText(StockQuantity, QStringLiteral("-3"));
    ui::SetControlText(StockText, QStringLiteral("Bruch"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(StockOk);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::MessageTexts().first().startsWith(QStringLiteral("Artikel A3 wird auf Lagerplätzen geführt")));
    EXPECT_EQ(Stock(QStringLiteral("A3")), QStringLiteral("11.00"));
    EXPECT_TRUE(scenario::Enabled(StockPlace));
    ui::SetControlText(StockPlace, QStringLiteral("R1"));
    Press(StockOk);
    EXPECT_EQ(Stock(QStringLiteral("A3")), QStringLiteral("8.00"));
    EXPECT_EQ(PlaceStock(QStringLiteral("A3"), QStringLiteral("R1")), QStringLiteral("8.00"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Lagerplatz_UL FROM Lager WHERE ArtNr = 'A3' ORDER BY rowid DESC LIMIT 1")),
              QStringLiteral("R1"));
}

// A place holds stock or not as stored when it is deleted, not as it held
// when the question was asked: stock booked onto the emptied place at
// another workstation meanwhile keeps it, with the stock and its journal.
TEST_F(StockWindow, APlaceFilledElsewhereWhileTheQuestionIsOpenIsKept)
{
    ASSERT_TRUE(loop::stockbooking::BookManualMovement(QStringLiteral("A1"), Money::FromInteger(-1), QStringLiteral("L2"),
                                                      QStringLiteral("02.03.2026"), QStringLiteral("Bruch"), 2)
                    .ok);
    TakeUp(QStringLiteral("A1"));
    ASSERT_EQ(scenario::Row(StockPlaces, 1), QStringList({"L2", "0.00"}));
    scenario::ClickListRow(StockPlaces, 1);
    Run();
    scenario::AnswerAfter(ui::ReplyYes, [this] {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("StockPlaceFilledElsewhere.Worker"), db->file()));
        EXPECT_EQ(other.WaitForDone(), 1);
    });
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList({QStringLiteral("Wollen Sie den Lagerplatz L2 für Artikelnummer A1 wirklich löschen?"),
                           QStringLiteral("Lagerplatz kann nicht gelöscht werden\n\rAuf diesem Lagerplatz ist noch ein "
                                          "Lagerbestand vorhanden!")}));
    EXPECT_EQ(PlaceStock(QStringLiteral("A1"), QStringLiteral("L2")), QStringLiteral("2.00"));
    EXPECT_EQ(Stock(QStringLiteral("A1")), QStringLiteral("7.00"));
}

TEST_F(StockWindow, AnArticleWithAttributesIsTakenUpAsTheChosenVariant)
{
    Article(QStringLiteral("H1"), QStringLiteral("Hemd"), QStringLiteral("0"),
            {{QStringLiteral("Attribute"), QStringLiteral("Farbe**")}});
    Article(QStringLiteral("*H1*ROT**"), QStringLiteral("Hemd\rFarbe: rot"), QStringLiteral("0"));
    Opening(QStringLiteral("*H1*ROT**"), QStringLiteral("7"));
    Reserve(QStringLiteral("*H1*ROT**"), QStringLiteral("1"));
    db->Insert(QStringLiteral("Artikelattribute"), {{QStringLiteral("Attribut"), QStringLiteral("Farbe")},
                                                   {QStringLiteral("Wert"), QStringLiteral("rot")}});
    bool asked = false;
    scenario::WhenWaiting([&] {
        asked = ui::WindowExists(ArticleAttributeWindowNo);
        EXPECT_EQ(scenario::Text(documents::AttributeName1), QStringLiteral("Farbe"));
        scenario::ChooseEntry(documents::AttributeValue1, 0);
        scenario::Click(documents::AttributeNext);
    });
    TakeUp(QStringLiteral("h1"));
    EXPECT_TRUE(asked);
    EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
    EXPECT_EQ(scenario::Text(StockArticleNo), QStringLiteral("*H1*ROT**"));
    EXPECT_EQ(scenario::Text(StockStock), QStringLiteral("7.00"));
    EXPECT_EQ(scenario::Text(StockReserved), QStringLiteral("1.00"));

    // A booking moves the variant's stock.
    ui::SetControlText(StockQuantity, QStringLiteral("2"));
    Press(StockOk);
    EXPECT_EQ(Stock(QStringLiteral("*H1*ROT**")), QStringLiteral("9.00"));
    EXPECT_EQ(Stock(QStringLiteral("H1")), QStringLiteral("0"));
}

// Another workstation ends the stock keeping of H3 in its article window
// (H3 holds no stock); prints "done".
TEST(BaseStockKeepingEndedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the variant stock keeping test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const bool ended = platform::db::ExecuteUpdate(
        0, QStringLiteral("UPDATE Artikel SET Mindestbestand = 'kein Bestand' WHERE Artikelnummer = ?"), {QStringLiteral("H3")});
    std::cout << (ended ? "done" : "failed") << std::endl;
    platform::db::CloseDatabase(0);
}

// A variant keeps stock as its base article does, as the base is stored
// when the variant is chosen: a new variant of an article without stock
// keeping keeps none, and a stored variant without figures follows its
// base, whose stock keeping another workstation ended while the choice was
// open. Neither is booked.
TEST_F(StockWindow, AVariantTakesOverItsBaseArticlesStockKeeping)
{
    db->Insert(QStringLiteral("Artikelattribute"), {{QStringLiteral("Attribut"), QStringLiteral("Farbe")},
                                                   {QStringLiteral("Wert"), QStringLiteral("rot")}});
    const struct {
        const char* base;
        const char* minimum;
        bool variantStored;
        bool endedElsewhere;
    } cases[] = {{"H2", "kein Bestand", false, false}, {"H3", "", true, true}};
    for (const auto& c : cases) {
        const QString base = QString::fromLatin1(c.base);
        const QString variant = QStringLiteral("*") + base + QStringLiteral("*ROT**");
        SCOPED_TRACE(c.base);
        Article(base, QStringLiteral("Hemd"), QString(),
                {{QStringLiteral("Attribute"), QStringLiteral("Farbe**")},
                 {QStringLiteral("Mindestbestand"), QString::fromLatin1(c.minimum)}});
        if (c.variantStored)
            Article(variant, QStringLiteral("Hemd\rFarbe: rot"), QString());
        scenario::WhenWaiting([&] {
            if (c.endedElsewhere) {
                testsupport::WorkerProcesses other;
                ASSERT_TRUE(other.StartOn(QStringLiteral("BaseStockKeepingEndedElsewhere.Worker"), db->file()));
                ASSERT_EQ(other.WaitForDone(), 1);
            }
            scenario::ChooseEntry(documents::AttributeValue1, 0);
            scenario::Click(documents::AttributeNext);
        });
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        TakeUp(base);
        EXPECT_EQ(scenario::Text(StockArticleNo), variant);
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Dieser Artikel ist ein Artikel ohne Bestandsführung!")});
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ?"), {variant}),
                  QStringLiteral("kein Bestand"));
        EXPECT_FALSE(scenario::Enabled(StockQuantity));
        ResetStockManagementWindow();
    }
}

// A new variant's values make its article number, a key: a value with a
// character the code page lacks is refused at its box ("łosoś" and "ŁOSOŚ"
// would otherwise be two articles of one colour, neither of which the
// article window could open). The popup stays open for another value.
TEST_F(StockWindow, AVariantValueOutsideTheCodePageIsRefusedAtItsBox)
{
    Article(QStringLiteral("H1"), QStringLiteral("Hemd"), QStringLiteral("0"),
            {{QStringLiteral("Attribute"), QStringLiteral("Farbe**")}});
    const int articles = db->Count(QStringLiteral("Artikel"));
    QStringList messages;
    bool stayedOpen = false;
    scenario::WhenWaiting([&] {
        scenario::Answer(ui::ReplyOK);
        ui::SetControlText(documents::AttributeValue1, QString::fromUtf8("łosoś"));
        scenario::Click(documents::AttributeNext);
    });
    scenario::WhenWaiting([&] {
        messages = scenario::MessageTexts();
        stayedOpen = ui::WindowExists(ArticleAttributeWindowNo);
        EXPECT_EQ(scenario::Focused(), documents::AttributeValue1);
        EXPECT_EQ(db->Count(QStringLiteral("Artikel")), articles);
        ui::SetControlText(documents::AttributeValue1, QStringLiteral("lachs"));
        scenario::Click(documents::AttributeNext);
    });
    TakeUp(QStringLiteral("h1"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(messages, QStringList{KeyRefusal(QStringLiteral("Farbe"), QString::fromUtf8("łosoś"))});
    // The value typed next makes the variant.
    EXPECT_EQ(scenario::Text(StockArticleNo), QStringLiteral("*H1*LACHS**"));
    EXPECT_EQ(db->Count(QStringLiteral("Artikel")), articles + 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Wert) FROM Artikelattribute")), QStringLiteral("lachs"));
}

// A variant's value is a key: the blanks and no-break spaces around it are
// none of it and its case is compared by the key rule, so "rot ", " Rot"
// with a no-break space and "rot" are one variant and one stored value,
// never look-alike articles that split the colour's stock.
TEST_F(StockWindow, AVariantValueIsAKeyWithoutTheBlanksAroundIt)
{
    Article(QStringLiteral("H1"), QStringLiteral("Hemd"), QStringLiteral("0"),
            {{QStringLiteral("Attribute"), QStringLiteral("Farbe**")}});
    const int articles = db->Count(QStringLiteral("Artikel"));
    for (const QString& typed : {QStringLiteral("rot "), QStringLiteral(" Rot\u00a0"), QStringLiteral("rot")}) {
        SCOPED_TRACE(typed.toStdString());
        if (ui::ControlDisabled(StockArticleNo)) { // a variant taken up: the window anew
            Press(StockCancel);
            Open(CmdStockManagement, StockManagementWindowNo);
        }
        scenario::WhenWaiting([&] {
            ui::SetControlText(documents::AttributeValue1, typed);
            scenario::Click(documents::AttributeNext);
        });
        TakeUp(QStringLiteral("h1"));
        EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
        EXPECT_EQ(scenario::Text(StockArticleNo), QStringLiteral("*H1*ROT**"));
    }
    EXPECT_EQ(db->Count(QStringLiteral("Artikel")), articles + 1);
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Artikelnummer, '|') FROM Artikel WHERE Artikelnummer LIKE '*%'")),
              QStringLiteral("*H1*ROT**"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Attribut || ':' || Wert, '|') FROM Artikelattribute")),
              QStringLiteral("Farbe:rot"));
}

} // namespace
