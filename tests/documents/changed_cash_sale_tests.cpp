// A paid cash sale opened for change at the desk while another workstation
// changes or deletes it: the cash question ("… ist bereits bezahlt. Mit
// dieser Änderung steigt/sinkt der Kassastand um …") is asked only on the
// sale as stored. A change made elsewhere is said first and nothing is
// asked or booked; the next OK asks with the stored sale's figures. A change
// made elsewhere while the question is open books nothing either.
#include "app/documents/document_head_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/loop/event_loop.h"
#include "app/loop/seams.h"
#include "app/pos/cash_store.h"
#include "app/shell/login.h"
#include "platform/db/database.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/base/document_kinds.h"
#include "app/base/commands/keys.h"
#include "platform/time/datetime.h"
#include "tests/support/qstring_printing.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <map>
#include <string>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
using platform::Money;
namespace ui = platform::ui;

constexpr DocumentKind kPaidSale = DocumentKind::CashSale;
const char kPaidSaleNumberVariable[] = "VENDRANA_PAID_SALE_NUMBER";

// The other workstation: adds 3 of A1 as position 2 to the cash sale named
// in the variable, as its desk window saves a position (the till's level
// rises by its 357.00).
TEST(PaidSaleChangedElsewhere, Worker)
{
    testsupport::AddPositionAsWorker(kPaidSale, qEnvironmentVariable(kPaidSaleNumberVariable));
}

// The other workstation: deletes the cash sale named in the variable.
TEST(PaidSaleDeletedElsewhere, Worker)
{
    testsupport::DeleteDocumentAsWorker(kPaidSale, qEnvironmentVariable(kPaidSaleNumberVariable), S("14.12.2026"));
}

// Another till on the day of a change (20.12.2026): adds 3 of A1 to the
// cash sale named in the variable, as its desk window saves a position.
TEST(PaidSaleChangedElsewhereLater, Worker)
{
    const testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 20), QTime(11, 0)));
    testsupport::AddPositionAsWorker(kPaidSale, qEnvironmentVariable(kPaidSaleNumberVariable));
}

// The other workstation: books a payment in of 100.00 in its cash book.
TEST(PaidSaleDepositElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the paid cash sale tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const pos::CashBookingResult booked =
        pos::BookCashMovement(S("Einzahlung"), S("14.12.2026"), Money::ReadStored(S("100.00")), S("Kasse"), 2);
    std::cout << (booked.ok() ? "done" : "failed deposit") << std::endl;
    platform::db::CloseDatabase(0);
}

struct PaidSaleRoad {
    const char* road;
    std::function<void()> prepare; // what the user types before the other workstation acts
    std::function<void()> press;   // OK or Delete
    bool asksToDelete;             // "Wollen Sie die markierte Position wirklich löschen?" comes first
    const char* delta;             // what the change moves the level by, on the sale as stored
    const char* deltaAsOpened;     // the same on the sale as opened (one A1), before the other workstation acts
};

class PaidSaleAtTheDeskTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        Settings.Currency = S("EUR");
        db->Execute(S("UPDATE Kunden SET ZKond = 'BAR' WHERE Kundennummer = 'K0099'"));
        ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("14.12.2026"), Money::ReadStored(S("100.00")), S("Chef"), 2)
                        .ok());
    }
    // A cash sale of one A1 paid in cash (the level 219.00), opened again
    // for change at the desk; its number.
    QString OpenPaidSale()
    {
        loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
        OpenWithHead(kPaidSale);
        EnterPosition(kPaidSale, "A1", "1");
        const QString number = T(kPaidSale, DocFieldNumber);
        loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
        (void)loop::LoopSeams.OpenDocumentForChange(kPaidSale, number);
        Run();
        return number;
    }
    void OtherWorkstation(const char* worker, const QString& number)
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S(worker), db->file(), 0, {{QString::fromLatin1(kPaidSaleNumberVariable), number}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    QString Level() { return db->Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }
    QString Positions(const QString& number)
    {
        return db->Value(S("SELECT group_concat(PosNr || ':' || Menge, ' ') FROM Barverkauf_Pos WHERE BelegNr = ?"),
                         {number});
    }
    QString Label() const { return DocLabels.DocLabel[static_cast<size_t>(KindInfo(kPaidSale).labelIndex)]; }
    static void DeleteKey()
    {
        ui::FocusControl(C(kPaidSale, DocListPositions));
        loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdDeleteRow, 0, KindInfo(kPaidSale).deskWindow});
        Run();
    }
    // OK on the head as it is: the positions are open to change.
    void OpenPositions() { Press(C(kPaidSale, DocButtonOk)); }
    void ChangeQuantityOfFirstPosition()
    {
        OpenPositions();
        scenario::DoubleClickListRow(C(kPaidSale, DocListPositions), 0);
        Run();
        Enter(C(kPaidSale, DocFieldQuantity), S("2"), C(kPaidSale, DocFieldNetPrice));
    }
    // Every road that asks the cash question.
    std::vector<PaidSaleRoad> PaidSaleRoads()
    {
        const auto ok = [this] { Press(C(kPaidSale, DocButtonOk)); };
        return {
            {"position changed", [this] { ChangeQuantityOfFirstPosition(); }, ok, false, "119.00", "119.00"},
            {"position added",
             [this] {
                 OpenPositions();
                 Enter(C(kPaidSale, DocFieldArticleNo), S("A1"), C(kPaidSale, DocFieldArticleText));
                 Enter(C(kPaidSale, DocFieldQuantity), S("2"), C(kPaidSale, DocFieldNetPrice));
             },
             ok, false, "238.00", "238.00"},
            {"position deleted", [this] { OpenPositions(); },
             [] {
                 scenario::ClickListRow(C(kPaidSale, DocListPositions), 0);
                 Run();
                 DeleteKey();
             },
             true, "-119.00", "-119.00"},
            {"payment kind changed", [] { ui::SetControlState(C(kPaidSale, DocFieldPaymentTerms), 1); }, // MAESTRO
             ok, false, "-476.00", "-119.00"},
        };
    }
    // OK or Delete on `road`, the cash question answered by `cashAnswers`
    // (every question "Ja" when not given), every message after it with OK.
    static void Act(const PaidSaleRoad& road, const std::function<void()>& cashAnswers = [] {
        scenario::Answer(ui::ReplyYes);
    })
    {
        if (road.asksToDelete)
            scenario::Answer(ui::ReplyYes);
        cashAnswers();
        scenario::AnswerAny(ui::ReplyOK);
        scenario::AnswerAny(ui::ReplyOK);
        road.press();
    }
    // The cash question on sale `number` moving the level `level` by `delta`.
    QString CashQuestion(const QString& number, const Money& level, const Money& delta) const
    {
        const bool more = delta.Sign() > 0;
        return Label() + S(" ") + number + S(" ist bereits bezahlt.\n\rMit dieser Änderung ")
               + (more ? S("steigt") : S("sinkt")) + S(" der Kassastand um ") + delta.Abs().ToText(2) + S(" EUR (")
               + level.ToText(2) + S(" -> ") + (level + delta).ToText(2) + S(").\n\r")
               + (more ? S("Bitte kassieren Sie den Betrag vom Kunden.")
                       : S("Bitte zahlen Sie den Betrag dem Kunden aus der Kasse aus."))
               + S("\n\rWollen Sie die Änderung buchen?");
    }
};

TEST_F(PaidSaleAtTheDeskTest, AChangeMadeElsewhereIsSaidBeforeAnyMoneyIsNamed)
{
    for (const PaidSaleRoad& road : PaidSaleRoads()) {
        SCOPED_TRACE(road.road);
        const QString number = OpenPaidSale();
        const Money start = Money::ReadStored(Level());
        road.prepare();
        OtherWorkstation("PaidSaleChangedElsewhere.Worker", number);
        const Money stored = start + Money::ReadStored(S("357.00"));
        ASSERT_EQ(Level(), stored.ToText(2));
        scenario::ClearDialogs();
        Act(road);
        ui::test::ClearAnswers();

        // The change elsewhere first, and no money named on the sale as it was.
        ASSERT_FALSE(scenario::MessageTexts().isEmpty());
        EXPECT_EQ(scenario::MessageTexts()
                      .filter(Label() + S(" ") + number
                              + S(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                  "geändert."))
                      .size(),
                  1)
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_EQ(scenario::MessageTexts().filter(S("Kassastand")).size(), 0)
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_EQ(Level(), stored.ToText(2));
        EXPECT_EQ(Positions(number), S("1:1.00 2:3.00"));

        // Once seen, the question names the stored sale's figures, and "Ja" books them.
        scenario::ClearDialogs();
        Act(road);
        ui::test::ClearAnswers();
        const Money delta = Money::ReadStored(S(road.delta));
        const QStringList cash = scenario::MessageTexts().filter(S("Kassastand"));
        ASSERT_EQ(cash.size(), 1) << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_EQ(cash.first(), CashQuestion(number, stored, delta));
        EXPECT_EQ(Level(), (stored + delta).ToText(2));
    }
}

// Cash paid back out of a paid sale is a void of that part of it: a user
// without the right "Storno" is refused before any money is named, and
// nothing is booked; a change that takes cash in is asked as ever.
TEST_F(PaidSaleAtTheDeskTest, CashPaidOutOfAPaidSaleNeedsTheRightToVoid)
{
    for (const PaidSaleRoad& road : PaidSaleRoads()) {
        SCOPED_TRACE(road.road);
        const QString number = OpenPaidSale();
        const QString level = Level();
        const Money delta = Money::ReadStored(S(road.deltaAsOpened));
        ApplyRightsText(S("01111111"));
        road.prepare();
        scenario::ClearDialogs();
        Act(road, [&] {
            if (delta.Sign() > 0)
                scenario::Answer(ui::ReplyNo);
        });
        ui::test::ClearAnswers();
        ApplyRightsText(S("11111111"));
        if (delta.Sign() > 0) {
            EXPECT_EQ(scenario::MessageTexts().filter(S("Kassastand")),
                      QStringList{CashQuestion(number, Money::ReadStored(level), delta)});
            continue;
        }
        EXPECT_EQ(scenario::MessageTexts().filter(S("Kassastand")),
                  QStringList{Label() + S(" ") + number + S(" ist bereits bezahlt.\n\rMit dieser Änderung sinkt der "
                                                           "Kassastand um ")
                              + delta.Abs().ToText(2)
                              + S(" EUR.\n\rSie haben keine Berechtigung zum Stornieren.\n\rDie Änderung wurde "
                                  "nicht gebucht.")})
            << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_EQ(Level(), level);
        EXPECT_EQ(Positions(number), S("1:1.00"));
        EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    }
}

TEST_F(PaidSaleAtTheDeskTest, ASaleDeletedElsewhereIsSaidGoneWithoutTheCashQuestion)
{
    for (const PaidSaleRoad& road : PaidSaleRoads()) {
        SCOPED_TRACE(road.road);
        const QString number = OpenPaidSale();
        road.prepare();
        OtherWorkstation("PaidSaleDeletedElsewhere.Worker", number);
        const QString levelAfterDelete = Level();
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyOK);
        Act(road);
        ui::test::ClearAnswers();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{Label() + S(" ") + number
                              + S(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\r"
                                  "Ihre Eingabe wurde nicht gespeichert; der Beleg wird geschlossen.")});
        EXPECT_EQ(Level(), levelAfterDelete);
        EXPECT_FALSE(ui::WindowExists(KindInfo(kPaidSale).deskWindow));
    }
}

// The other workstation changes the sale while the question is open: the
// figures the user was told are not the stored sale's any more, and nothing
// is booked; the sale is shown as stored.
TEST_F(PaidSaleAtTheDeskTest, AChangeMadeElsewhereWhileTheQuestionIsOpenBooksNothing)
{
    const QString number = OpenPaidSale();
    ChangeQuantityOfFirstPosition();
    scenario::ClearDialogs();
    scenario::AnswerAfter(ui::ReplyYes, [&] { OtherWorkstation("PaidSaleChangedElsewhere.Worker", number); });
    scenario::AnswerAny(ui::ReplyOK);
    Press(C(kPaidSale, DocButtonOk));
    ui::test::ClearAnswers();
    ASSERT_EQ(scenario::MessageTexts().size(), 2) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_TRUE(scenario::MessageTexts().at(0).contains(S("(219.00 -> 338.00)")));
    EXPECT_TRUE(scenario::MessageTexts().at(1).contains(S("wurde inzwischen in einem anderen Fenster")));
    EXPECT_EQ(Level(), S("576.00")) << "the other workstation's 357.00 only";
    EXPECT_EQ(Positions(number), S("1:1.00 2:3.00"));
    EXPECT_EQ(T(kPaidSale, DocFieldGrossTotal), S("476.00"));
}

// Another workstation books a payment in while the cash question is open:
// the level the question named ("219.00 -> 338.00") is not the drawer's any
// more, so nothing is booked on it. The question is asked again with the
// level as it is now; "Ja" books the change on that level, "Nein" books
// nothing (asked on one road: the answer is read the same way on all).
TEST_F(PaidSaleAtTheDeskTest, ADepositWhileTheQuestionIsOpenIsAskedAboutAgain)
{
    const std::vector<PaidSaleRoad> roads = PaidSaleRoads();
    for (const PaidSaleRoad& road : roads) {
        for (const int second : {ui::ReplyYes, ui::ReplyNo}) {
            if (second == ui::ReplyNo && &road != &roads.front())
                continue;
            SCOPED_TRACE(std::string(road.road) + (second == ui::ReplyYes ? ", booked" : ", not booked"));
            const QString number = OpenPaidSale();
            const Money start = Money::ReadStored(Level());
            const QString positions = Positions(number);
            road.prepare();
            scenario::ClearDialogs();
            Act(road, [&] {
                scenario::AnswerAfter(ui::ReplyYes,
                                      [&] { OtherWorkstation("PaidSaleDepositElsewhere.Worker", number); });
                scenario::Answer(second);
            });
            ui::test::ClearAnswers();
            const Money delta = Money::ReadStored(S(road.deltaAsOpened));
            const Money moved = start + Money::ReadStored(S("100.00"));
            const QStringList cash = scenario::MessageTexts().filter(S("Kassastand"));
            if (cash.size() != 2) {
                ADD_FAILURE() << "two cash questions expected: " << scenario::MessageTexts().join(S(" / ")).toStdString();
                continue;
            }
            EXPECT_EQ(cash.at(0), CashQuestion(number, start, delta));
            EXPECT_EQ(cash.at(1), S("Der Kassastand wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                    "Arbeitsplatz geändert und beträgt jetzt ")
                                      + moved.ToText(2) + S(".\n\r") + CashQuestion(number, moved, delta));
            if (second == ui::ReplyYes) {
                EXPECT_EQ(Level(), (moved + delta).ToText(2));
            } else {
                EXPECT_EQ(Level(), moved.ToText(2));
                EXPECT_EQ(Positions(number), positions);
            }
        }
    }
}

// A question whose "Ja" moves the till's money: Return answers "Nein".
TEST_F(PaidSaleAtTheDeskTest, TheCashQuestionDefaultsToNein)
{
    OpenPaidSale();
    ChangeQuantityOfFirstPosition();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    Press(C(kPaidSale, DocButtonOk));
    ui::test::ClearAnswers();
    ASSERT_FALSE(scenario::MessageTexts().isEmpty());
    EXPECT_TRUE(scenario::LastMessage().text.contains(S("Kassastand")));
    EXPECT_NE(scenario::LastMessage().flags & 256, 0) << "Nein is the default button";
    EXPECT_EQ(Level(), S("219.00"));
}

// A day's cash once reported stays as it was: a paid cash sale changed,
// paid otherwise, moved to another day or deleted on a later day leaves
// the cash of its own day as it was, and the day of the change holds the
// difference, booked as a row of its own naming the user who made it.
class SaleChangedOnALaterDayTest;
struct LaterChangeRoad {
    const char* road;
    std::function<void(SaleChangedOnALaterDayTest&, const QString& number)> act;
    const char* cash;    // what the report of the day of the change holds under "BAR"
    const char* maestro; // and under "MAESTRO"
};

class SaleChangedOnALaterDayTest : public PaidSaleAtTheDeskTest {
protected:
    struct DayCash {
        Money cash, maestro, drawer;
        friend bool operator==(const DayCash&, const DayCash&) = default;
    };
    // The payment part of the day's turnover report as printed.
    static DayCash CashOf(const QString& day)
    {
        const platform::DateValue value = platform::ParseDateTime(platform::DayMask, day);
        const pos::CashRange range{value, value};
        const pos::TurnoverSumsRead read = pos::ReadTurnoverSums(range);
        EXPECT_TRUE(read.payments.ok);
        const pos::TurnoverReport report = pos::BuildTurnoverReport({}, {}, read.payments.sums, range);
        return {report.cash, report.maestro, report.DrawerCash()};
    }
    void DeleteInTheInfoCenter(const QString& number)
    {
        loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
        const auto& order = CanonicalKindOrder();
        scenario::ChooseTab(820, 1 + static_cast<int>(std::find(order.begin(), order.end(), kPaidSale) - order.begin()));
        Run();
        const int list = KindInfo(kPaidSale).infoCenterList;
        scenario::ClickListRow(list, static_cast<int>(scenario::Column(list, 1).indexOf(number)));
        Run();
        scenario::AnswerAny(ui::ReplyYes);
        Press(workspace::BtnDelete);
    }
    std::vector<LaterChangeRoad> Roads()
    {
        const auto ok = [](SaleChangedOnALaterDayTest& t) { t.Press(C(kPaidSale, DocButtonOk)); };
        return {
            {"quantity raised",
             [](SaleChangedOnALaterDayTest& t, const QString&) {
                 t.ChangeQuantityOfFirstPosition();
                 t.Press(C(kPaidSale, DocButtonOk));
             },
             "119.00", "0.00"},
            {"paid otherwise",
             [ok](SaleChangedOnALaterDayTest& t, const QString&) {
                 ui::SetControlState(C(kPaidSale, DocFieldPaymentTerms), 1); // MAESTRO
                 ok(t);
             },
             "-119.00", "119.00"},
            {"dated otherwise",
             [ok](SaleChangedOnALaterDayTest& t, const QString&) {
                 t.Enter(C(kPaidSale, DocFieldDate), S("28.12.2026"), C(kPaidSale, DocFieldAddress));
                 ok(t);
             },
             "0.00", "0.00"},
            {"deleted in the InfoCenter",
             [](SaleChangedOnALaterDayTest& t, const QString& number) {
                 t.DeleteInTheInfoCenter(number);
             },
             "-119.00", "0.00"},
        };
    }
};

TEST_F(SaleChangedOnALaterDayTest, TheDayOfTheSaleStaysAsReportedAndTheDayOfTheChangeHoldsTheDifference)
{
    int i = 0;
    for (const LaterChangeRoad& road : Roads()) {
        SCOPED_TRACE(road.road);
        // Each road on days of its own: the sale's, the change's.
        const QString saleDay = QStringLiteral("%1.12.2026").arg(2 + i, 2, 10, QLatin1Char('0'));
        const QString changeDay = QStringLiteral("%1.12.2026").arg(20 + i);
        ++i;
        testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 2 + i - 1), QTime(10, 0)));
        const QString number = OpenPaidSale();
        const DayCash sale = CashOf(saleDay);
        ASSERT_EQ(sale.cash.ToText(2), S("119.00"));
        const Money level = Money::ReadStored(Level());

        clock.Set(QDateTime(QDate(2026, 12, 20 + i - 1), QTime(9, 0)));
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyYes);
        road.act(*this, number);
        ui::test::ClearAnswers();

        EXPECT_TRUE(CashOf(saleDay) == sale) << CashOf(saleDay).cash.ToText(2).toStdString();
        EXPECT_TRUE(CashOf(S("28.12.2026")) == DayCash{});
        const DayCash change = CashOf(changeDay);
        EXPECT_EQ(change.cash.ToText(2), S(road.cash));
        EXPECT_EQ(change.maestro.ToText(2), S(road.maestro));
        // The drawer holds what the reports say it took.
        EXPECT_EQ(Level(), (level + change.drawer).ToText(2));
        EXPECT_EQ(db->Value(S("SELECT count(*) FROM Barzahlung WHERE Datum = ? AND Benutzer <> 'Chef'"), {changeDay}),
                  S("0"));
        loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
    }
}

// A paid sale changed on one later day, changed again on the next and
// deleted on a third: each day's cash report, printed after its own change,
// prints the same after every further change; the level is the sum of what
// the days took.
TEST_F(SaleChangedOnALaterDayTest, EachLaterDayKeepsItsOwnChange)
{
    testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
    const QString number = OpenPaidSale();
    const Money level = Money::ReadStored(Level());
    struct Step {
        int day;
        const char* quantity; // empty: deleted in the InfoCenter
        const char* cash;     // what the report of that day holds under "BAR"
    };
    const Step steps[] = {{20, "2", "119.00"}, {21, "3", "119.00"}, {22, "", "-357.00"}};
    std::map<QString, DayCash> reported{{S("02.12.2026"), CashOf(S("02.12.2026"))}};
    ASSERT_EQ(reported.at(S("02.12.2026")).cash.ToText(2), S("119.00"));
    Money took;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.day);
        const QString day = QStringLiteral("%1.12.2026").arg(step.day);
        clock.Set(QDateTime(QDate(2026, 12, step.day), QTime(9, 0)));
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyYes);
        if (*step.quantity) {
            loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
            (void)loop::LoopSeams.OpenDocumentForChange(kPaidSale, number);
            Run();
            OpenPositions();
            scenario::DoubleClickListRow(C(kPaidSale, DocListPositions), 0);
            Run();
            Enter(C(kPaidSale, DocFieldQuantity), S(step.quantity), C(kPaidSale, DocFieldNetPrice));
            Press(C(kPaidSale, DocButtonOk));
        } else {
            DeleteInTheInfoCenter(number);
        }
        ui::test::ClearAnswers();
        for (const auto& [earlier, cash] : reported)
            EXPECT_TRUE(CashOf(earlier) == cash) << earlier.toStdString() << " " << CashOf(earlier).cash.ToText(2).toStdString();
        reported[day] = CashOf(day);
        EXPECT_EQ(reported[day].cash.ToText(2), S(step.cash));
        took += reported[day].drawer;
        EXPECT_EQ(Level(), (level + took).ToText(2));
    }
    EXPECT_EQ(Level(), (level - reported.at(S("02.12.2026")).drawer).ToText(2)) << "the sale left the drawer";
}

// The goods of a day's cash report (its product groups) stay as reported
// like its cash (above): a later change of the goods or a deletion books the
// difference on the day of the change; a new payment kind or date moves no
// goods.
TEST_F(SaleChangedOnALaterDayTest, TheGoodsOfTheDayOfTheSaleStayAsReported)
{
    const auto goodsOf = [](const QString& day) {
        const platform::DateValue value = platform::ParseDateTime(platform::DayMask, day);
        const pos::CashRange range{value, value};
        const pos::PositionSumsRead read = pos::ReadPositionSums(range);
        EXPECT_TRUE(read.ok);
        return pos::BuildTurnoverReport({}, read.sums, {}, range).gross.ToText(2);
    };
    // What the goods of the day of the change hold, by road.
    const std::map<std::string, QString> changeDayGoods{{"quantity raised", S("119.00")},
                                                        {"paid otherwise", S("0.00")},
                                                        {"dated otherwise", S("0.00")},
                                                        {"deleted in the InfoCenter", S("-119.00")}};
    int i = 0;
    for (const LaterChangeRoad& road : Roads()) {
        SCOPED_TRACE(road.road);
        const QString saleDay = QStringLiteral("%1.12.2026").arg(2 + i, 2, 10, QLatin1Char('0'));
        const QString changeDay = QStringLiteral("%1.12.2026").arg(20 + i);
        ++i;
        testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 2 + i - 1), QTime(10, 0)));
        const QString number = OpenPaidSale();
        const QString sale = goodsOf(saleDay);
        ASSERT_EQ(sale, S("119.00"));

        clock.Set(QDateTime(QDate(2026, 12, 20 + i - 1), QTime(9, 0)));
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyYes);
        road.act(*this, number);
        ui::test::ClearAnswers();

        EXPECT_EQ(goodsOf(saleDay), sale) << "the day of the sale as reported before";
        EXPECT_EQ(goodsOf(changeDay), changeDayGoods.at(road.road));
        EXPECT_EQ(goodsOf(S("28.12.2026")), S("0.00"));
        loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
    }
}

// Two tills change the same sale on the same later day: this desk raises its
// quantity, another workstation adds a position. The day of the sale stays
// as reported; the day of the changes holds both, each under its operator's
// turnover, and no receipt is counted twice.
TEST_F(SaleChangedOnALaterDayTest, TwoTillsChangingASaleOnOneDayBookBothOnThatDay)
{
    const auto reports = [](const QString& day) {
        const platform::DateValue value = platform::ParseDateTime(platform::DayMask, day);
        const pos::CashRange range{value, value};
        const pos::PositionSumsRead goods = pos::ReadPositionSums(range);
        const pos::OperatorSumsRead operators = pos::ReadOperatorSums(range);
        EXPECT_TRUE(goods.ok && operators.ok);
        const pos::OperatorReport o = pos::BuildOperatorReport(pos::ReadUserNames().names, operators.sums, range);
        qint64 receipts = 0;
        for (const pos::OperatorReport::User& user : o.users)
            receipts += user.count;
        return pos::BuildTurnoverReport({}, goods.sums, {}, range).gross.ToText(2) + S(" ") + o.gross.ToText(2)
               + S(" ") + QString::number(receipts);
    };
    testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
    const QString number = OpenPaidSale();
    ASSERT_EQ(reports(S("02.12.2026")), S("119.00 119.00 1"));

    clock.Set(QDateTime(QDate(2026, 12, 20), QTime(9, 0)));
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyYes);
    ChangeQuantityOfFirstPosition();
    scenario::AnswerAny(ui::ReplyYes); // "Position 1 wurde geändert"
    Press(C(kPaidSale, DocButtonOk));
    OtherWorkstation("PaidSaleChangedElsewhereLater.Worker", number);

    EXPECT_EQ(reports(S("02.12.2026")), S("119.00 119.00 1"));
    EXPECT_EQ(reports(S("20.12.2026")), S("476.00 476.00 0"));
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("595.00"));
    loop::CloseWindowAndShowInfoCenter(KindInfo(kPaidSale).deskWindow);
    ui::test::ClearAnswers();
}

} // namespace
