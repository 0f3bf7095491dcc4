// The cash book's store: bookings with the shared cash level in one
// transaction (also when a statement fails, and with a till settling
// receipts at the same time), the listed rows, and the grouped reads of the
// reports with their days checked by the rules.
#include "app/base/cash_rows.h"
#include "app/pos/cash_store.h"
#include "app/pos/till_store.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "setup/schema/schema_migration.h"
#include "setup/schema/setup_report.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/money_text.h"
#include "tests/support/process_settings.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::pos;
namespace db = platform::db;
using platform::MakeDate;
using testsupport::Row;

class CashBook : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // The cash rows are the book's own, as the reads under test need
        // them: receipts without their sales, levels as written by hand.
        for (const char* seeded : {"cash level", "payment without invoice"})
            testsupport::AllowInvariantBreak(S(seeded), S("seeded by the fixture"));
        db.Execute(S("DELETE FROM Barzahlung"));
        db.InsertRows(S("Barzahlung"),
                      {{{S("BelegNr"), S("Einlage")}, {S("Datum"), S("01.12.2026")}, {S("Zahlungsbetrag"), S("100.00")},
                        {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Chef")}, {S("Kassastand"), S("100.00")}},
                       {{S("BelegNr"), S("7")}, {S("Datum"), S("14.12.2026")}, {S("Zahlungsbetrag"), S("12.30")},
                        {S("Zahlungsart"), S("MAESTRO")}, {S("Benutzer"), S("Chef")}, {S("Kassastand"), S("100.00")}},
                       {{S("BelegNr"), S("8")}, {S("Datum"), S("15.12.2026")}, {S("Zahlungsbetrag"), S("-3.00")},
                        {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Kasse")}, {S("Kassastand"), S("100.00")}},
                       {{S("BelegNr"), S("9")}, {S("Datum"), S("kaputt")}, {S("Zahlungsbetrag"), S("1.00")},
                        {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Kasse")}, {S("Kassastand"), S("100.00")}}});
    }
    // The level where every reader takes it: the first row.
    QString Levels() { return db.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }
    QStringList Texts(const CashRange& range)
    {
        QStringList texts;
        for (const CashBookRow& row : ReadCashBook(range).rows)
            texts << row.BelegNr;
        return texts;
    }

    testsupport::FreshDatabase db;
    const CashRange december{MakeDate(2026, 12, 1), MakeDate(2026, 12, 14)};
};

TEST_F(CashBook, ListsTheCashRowsOfTheRange)
{
    EXPECT_EQ(Texts(december), QStringList{S("Einlage")}) << "card rows, the day after and unreadable days are left out";
    EXPECT_EQ(Texts({MakeDate(2026, 12, 1), MakeDate(2026, 12, 15)}), (QStringList{S("Einlage"), S("8")}));
    const CashBookRead read = ReadCashBook({MakeDate(2026, 12, 15), MakeDate(2026, 12, 15)});
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(read.rows[0].Ausgang, S("-3.00"));
    EXPECT_EQ(read.rows[0].Benutzer, S("Kasse"));
}

// The month is read by its day key along the index Setup makes, and reads
// the rows the whole table filtered by the rules read: bookings of other
// months and years, a card payment, a payment kind stored in another case,
// a day with blanks around it and days that name none.
TEST_F(CashBook, TheMonthIsReadByItsDaysAsTheWholeTableFilteredWas)
{
    for (const char* day : {"30.11.2026", "01.12.2026", "31.12.2026", "01.01.2027", "15.12.2025", "15.12.2036"})
        ASSERT_TRUE(BookCashMovement(S("Einzahlung"), S(day), C(100), S("Chef"), 2).ok()) << day;
    db.InsertRows(S("Barzahlung"),
                  {{{S("BelegNr"), S("10")}, {S("Datum"), S(" 20.12.2026 ")}, {S("Zahlungsbetrag"), S("1.00")},
                    {S("Zahlungsart"), S("Bar")}, {S("Benutzer"), S("Kasse")}},
                   {{S("BelegNr"), S("11")}, {S("Datum"), S("2.12.2026")}, {S("Zahlungsbetrag"), S("1.00")},
                    {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Kasse")}},
                   {{S("BelegNr"), S("12")}, {S("Datum"), S("31.11.2026")}, {S("Zahlungsbetrag"), S("1.00")},
                    {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Kasse")}},
                   {{S("BelegNr"), S("13")}, {S("Zahlungsbetrag"), S("1.00")}, {S("Zahlungsart"), S("BAR")}}});
    // What the cash book read before: every cash row, its day checked here.
    const auto wholeTable = [&](const CashRange& range) {
        QStringList rows;
        for (const Row& row : db.Rows(S("SELECT Datum, BelegNr FROM Barzahlung WHERE ")
                                          + db::SameKeySql(S("Zahlungsart")) + S(" ORDER BY rowid"),
                                      {KindCash}))
            if (range.Contains(row[0].second))
                rows << row[0].second + S("|") + row[1].second;
        return rows;
    };
    const CashRange ranges[] = {{MakeDate(2026, 12, 1), MakeDate(2026, 12, 31)},
                                {MakeDate(2026, 11, 30), MakeDate(2027, 1, 1)},
                                {MakeDate(2025, 1, 1), MakeDate(2036, 12, 31)},
                                {MakeDate(2026, 12, 20), MakeDate(2026, 12, 20)},
                                {MakeDate(2026, 12, 2), MakeDate(2026, 12, 1)}};
    for (const CashRange& range : ranges) {
        SCOPED_TRACE(range.FromKey().toStdString() + " .. " + range.ToKey().toStdString());
        const CashBookRead read = ReadCashBook(range);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        QStringList rows;
        for (const CashBookRow& row : read.rows)
            rows << row.Datum + S("|") + row.BelegNr;
        EXPECT_EQ(rows, wholeTable(range));
    }
    EXPECT_EQ(Texts({MakeDate(2026, 12, 20), MakeDate(2026, 12, 20)}), QStringList{S("10")});

    QString plan;
    for (const Row& row : db.Rows(S("EXPLAIN QUERY PLAN ") + CashBookSql(), CashBookParams(ranges[0])))
        plan += row.back().second + S("\n");
    EXPECT_TRUE(plan.contains(S("USING INDEX Barzahlung_Tag"))) << plan.toStdString();
}

TEST_F(CashBook, BookingsMoveTheLevelOfTheFirstRow)
{
    const struct {
        const char* name;
        bool counted;
        qint64 value;
        qint64 booked, level;
        const char* text;
    } steps[] = {
        {"counted 95.50", true, 9550, -450, 9550, "Kassastand: 95.50"},
        {"counted equal", true, 9550, 0, 9550, "Kassastand: 95.50"},
        {"paid out", false, -2000, -2000, 7550, "Auszahlung"},
        {"paid in", false, 5000, 5000, 12550, "Einzahlung"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const CashBookingResult result =
            step.counted ? BookCountedLevel(C(step.value), ReadCashLevel().level, S("14.12.2026"), S("Chef"), 2)
                         : BookCashMovement(S(step.text), S("14.12.2026"), C(step.value), S("Chef"), 2);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.amount, C(step.booked));
        EXPECT_EQ(result.newLevel, C(step.level));
        EXPECT_EQ(result.row.BelegNr, S(step.text));
        EXPECT_EQ(result.row.counted, step.counted);
        EXPECT_EQ(db.Value(S("SELECT Buchungsart FROM Barzahlung ORDER BY rowid DESC LIMIT 1")),
                  step.counted ? CashRowKindCountedLevel : CashRowKindCashBook);
        EXPECT_EQ(Levels(), C(step.level).ToText(2));
        EXPECT_EQ(db.Value(S("SELECT Zahlungsbetrag || '|' || Zahlungsart || '|' || Benutzer || '|' || Datum "
                             "FROM Barzahlung ORDER BY rowid DESC LIMIT 1")),
                  C(step.booked).ToText(2) + S("|BAR|Chef|14.12.2026"));
        EXPECT_EQ(ReadCashLevel().level, C(step.level));
    }
    EXPECT_EQ(Texts(december).size(), 5);
}

// A level written while amounts had more decimals than are set now moves by
// exactly what each booking writes into its row: a movement keeps its cents,
// and a counted level books the whole difference to it.
TEST_F(CashBook, ALevelWithMoreDecimalsThanSetMovesByExactlyItsRows)
{
    ASSERT_TRUE(db.Execute(S("UPDATE Barzahlung SET Kassastand = '111.99' WHERE BelegNr = 'Einlage'")));
    const CashBookingResult paidIn = BookCashMovement(S("Einzahlung"), S("14.12.2026"), C(500), S("Chef"), 1);
    ASSERT_TRUE(paidIn.ok()) << paidIn.error.toStdString();
    EXPECT_EQ(Levels(), S("116.99"));
    EXPECT_EQ(db.Value(S("SELECT Zahlungsbetrag FROM Barzahlung ORDER BY rowid DESC LIMIT 1")), S("5.0"));
    const CashBookingResult counted =
        BookCountedLevel(C(12000), ReadCashLevel().level, S("14.12.2026"), S("Chef"), 1);
    ASSERT_TRUE(counted.ok()) << counted.error.toStdString();
    EXPECT_EQ(Levels(), S("120.0"));
    EXPECT_EQ(db.Value(S("SELECT Zahlungsbetrag FROM Barzahlung ORDER BY rowid DESC LIMIT 1")), S("3.01"))
        << "the row books what the level moves by";
}

// The level is kept in the first row only: a delete that takes the first
// rows (a cash sale's payment rows going with a change of its kind, or an
// older workstation that writes the level into every row before it deletes)
// leaves it in the row that becomes first, and a table emptied and booked
// anew starts from nothing.
TEST_F(CashBook, TheLevelOutlivesTheDeletedFirstRows)
{
    ASSERT_TRUE(BookCashMovement(S("Einzahlung"), S("14.12.2026"), C(5000), S("Chef"), 2).ok());
    ASSERT_EQ(ReadCashLevel().level, C(15000));
    // Rows further down keep the level of their own booking.
    EXPECT_EQ(db.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '7'")), S("100.00"));

    ASSERT_TRUE(db.Execute(S("DELETE FROM Barzahlung WHERE BelegNr IN ('Einlage', '7')")));
    EXPECT_EQ(ReadCashLevel().level, C(15000));
    ASSERT_TRUE(BookCashMovement(S("Auszahlung"), S("14.12.2026"), C(-2000), S("Chef"), 2).ok());
    EXPECT_EQ(ReadCashLevel().level, C(13000));

    // An older workstation: the level into every row, then its delete.
    ASSERT_TRUE(db.Execute(S("UPDATE Barzahlung SET Kassastand = '90.00'")));
    ASSERT_TRUE(db.Execute(S("DELETE FROM Barzahlung WHERE rowid = (SELECT min(rowid) FROM Barzahlung)")));
    EXPECT_EQ(ReadCashLevel().level, C(9000));
    ASSERT_TRUE(BookCashMovement(S("Einzahlung"), S("14.12.2026"), C(1000), S("Chef"), 2).ok());
    EXPECT_EQ(Levels(), S("100.00"));

    ASSERT_TRUE(db.Execute(S("DELETE FROM Barzahlung")));
    EXPECT_EQ(ReadCashLevel().level, C(0));
    ASSERT_TRUE(BookCashMovement(S("Einzahlung"), S("15.12.2026"), C(2500), S("Chef"), 2).ok());
    EXPECT_EQ(Levels(), S("25.00"));
}

TEST_F(CashBook, AnEmptyTableStartsFromZero)
{
    db.Execute(S("DELETE FROM Barzahlung"));
    EXPECT_TRUE(ReadCashLevel().level.IsZero());
    const CashBookingResult result = BookCashMovement(S("Einzahlung"), S("14.12.2026"), C(2500), S("Chef"), 2);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(Levels(), S("25.00"));
}

TEST_F(CashBook, AFailedStatementChangesNothing)
{
    const struct {
        const char* trigger;
        CashBookingFailure failure;
    } cases[] = {
        {"CREATE TRIGGER Sperre BEFORE INSERT ON Barzahlung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END",
         CashBookingFailure::Insert},
        {"CREATE TRIGGER Sperre BEFORE UPDATE ON Barzahlung BEGIN SELECT RAISE(ABORT, 'gesperrt'); END",
         CashBookingFailure::LevelWrite},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        db.Execute(S(c.trigger));
        for (const bool counted : {false, true}) {
            const CashBookingResult result = counted ? BookCountedLevel(C(9550), C(10000), S("14.12.2026"), S("Chef"), 2)
                                                     : BookCashMovement(S("Einzahlung"), S("14.12.2026"), C(5000), S("Chef"), 2);
            EXPECT_EQ(result.failure, c.failure);
            EXPECT_TRUE(result.error.contains(S("gesperrt"))) << result.error.toStdString();
            EXPECT_TRUE(result.row.BelegNr.isEmpty()) << "no row to list";
            EXPECT_EQ(db.Count(S("Barzahlung")), 4);
            EXPECT_EQ(Levels(), S("100.00"));
        }
        db.Execute(S("DROP TRIGGER Sperre"));
    }
}

// One workstation of the race below: a cash book booking payments in and
// out, or a till settling its receipts. Prints "done" or "failed <error>" per step.
TEST(CashLevelRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of CashLevelRace.CashBookAndTillBookAtOnce";
    const QString role = qEnvironmentVariable("VENDRANA_CASH_RACE_ROLE");
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    for (int i = 0; i < 150; ++i) {
        QString error;
        if (role == S("till")) {
            const CashBooking booking = BookingFor(PlanPayment(std::nullopt, S("12.30"), 2), KindCash, QString());
            const SettleResult result = SettleReceipt({QString::number(i + 1), booking, S("Kasse"), 2});
            error = result.ok() ? QString() : result.error;
        } else {
            const qint64 amount = i % 3 == 0 ? -700 : 1000 + i;
            CashBookingResult result = role == S("count") && i % 10 == 9
                                           ? BookCountedLevel(C(100000 + i), ReadCashLevel().level,
                                                              S("14.12.2026"), S("Chef"), 2)
                                           : BookCashMovement(S("Bewegung"), S("14.12.2026"), C(amount), S("Chef"), 2);
            // A level moved between the read and the booking is counted
            // against again, as the window asks again.
            while (result.failure == CashBookingFailure::LevelMoved)
                result = BookCountedLevel(C(100000 + i), result.newLevel, S("14.12.2026"), S("Chef"), 2);
            error = result.ok() ? QString() : result.error;
        }
        if (error.isEmpty())
            std::cout << "done" << std::endl;
        else
            std::cout << "failed " << error.toStdString() << std::endl;
    }
    db::CloseDatabase(0);
}

TEST(CashLevelRace, CashBookAndTillBookAtOnce)
{
    testsupport::FreshDatabase fresh;
    fresh.Execute(S("DELETE FROM Barzahlung"));
    // 150 receipts of 12.30 rung up at the till "Kasse" and not paid yet,
    // as the till stores them: a head without a payment kind and a position,
    // which books the unpaid total.
    for (int i = 1; i <= 150; ++i) {
        documents::HeadValues values;
        values.Datum = S("14.12.2026");
        values.Benutzer = S("Kasse");
        values.till = S("Kasse");
        const documents::HeadSave head = documents::SaveNewHead(DocumentKind::CashSale, QString(), S("0"), values);
        ASSERT_EQ(head.outcome, documents::HeadSaveOutcome::Saved) << head.error.toStdString();
        ASSERT_EQ(head.number, QString::number(i));
        const documents::PositionSaveResult position = documents::SavePosition(testsupport::PositionRequest(
            {.kind = DocumentKind::CashSale, .number = head.number, .article = S("W1"), .text = S("Ware"),
             .price = S("12.30"), .vat = S("0"), .journalDate = values.Datum}));
        ASSERT_EQ(position.outcome, documents::PositionSaveOutcome::Saved) << position.error.toStdString();
    }
    fresh.Close();
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (const char* role : {"till", "book", "count"})
        ASSERT_TRUE(workstations.StartOn(S("CashLevelRace.Worker"), fresh.file(), start,
                                         {{S("VENDRANA_CASH_RACE_ROLE"), S(role)}}));
    const int done = workstations.WaitForDone();
    ASSERT_TRUE(fresh.Reopen());
    EXPECT_EQ(done, 450);
    EXPECT_EQ(fresh.Count(S("Barzahlung")), 450);
    // Every booking moved the level by its own amount: the level is the sum of all movements.
    Money sum;
    for (const Row& row : fresh.Rows(S("SELECT Zahlungsbetrag FROM Barzahlung")))
        sum += Money::ReadStored(row[0].second);
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")), sum.ToText(2));
}

// ---------------------------------------------------------------------------
// Grouped reads of the reports

class ReportReads : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // Receipts seeded as the report reads them: heads with a gross total
        // but no net, positions without numbers, levels by hand.
        for (const char* seeded : {"cash level", "head totals", "position number"})
            testsupport::AllowInvariantBreak(S(seeded), S("seeded by the fixture"));
        db.Execute(S("DELETE FROM Barzahlung"));
        db.Execute(S("DELETE FROM Artikel"));
        db.InsertRows(S("Artikel"), {{{S("Artikelnummer"), S("A1")}, {S("ArtWG"), S("Obst")}},
                                     {{S("Artikelnummer"), S("A2")}, {S("ArtWG"), S("Gemüse")}}});
        db.InsertRows(S("Barverkauf_Head"),
                      {{{S("BelegNr"), S("1")}, {S("Datum"), S("01.12.2026")}, {S("Inklusive"), S("15.60")}, {S("Benutzer"), S("Chef")}, {S("ZK"), S("BAR")}},
                       {{S("BelegNr"), S("2")}, {S("Datum"), S("14.12.2026")}, {S("Inklusive"), S("-3.00")}, {S("Benutzer"), S("Chef")}, {S("ZK"), S("KREDITKARTE")}},
                       {{S("BelegNr"), S("3")}, {S("Datum"), S("15.12.2026")}, {S("Inklusive"), S("99.00")}, {S("Benutzer"), S("Chef")}, {S("ZK"), S("BAR")}}});
        auto position = [](const char* receipt, const char* article, const char* text, const char* quantity,
                           const char* rate, const char* net, const char* vat, const char* gross) {
            return Row{{S("BelegNr"), S(receipt)}, {S("ArtNr"), S(article)}, {S("Artikelbezeichnung"), S(text)},
                       {S("Menge"), S(quantity)}, {S("Mwst"), S(rate)}, {S("Gesamt"), S(net)},
                       {S("Mwst_Betrag"), S(vat)}, {S("Brutto"), S(gross)}};
        };
        db.InsertRows(S("Barverkauf_Pos"),
                      {position("1", "A1", "Apfel", "2", "10", "10.00", "1.00", "11.00"),
                       position("1", "A9", "Gelöschter Artikel", "1,5", "20", "2.00", "0.40", "2.40"),
                       position("1", "", "Versandkosten", "1", "20", "1.83", "0.37", "2.20"),
                       position("2", "A2", "STORNO Karotten", "-1", "20", "-2.50", "-0.50", "-3.00"),
                       position("3", "A1", "Apfel", "9", "10", "90.00", "9.00", "99.00")});
        db.InsertRows(S("Barzahlung"),
                      {{{S("BelegNr"), S("1")}, {S("Datum"), S("01.12.2026")}, {S("Zahlungsbetrag"), S("15.60")}, {S("Zahlungsart"), S("BAR")}, {S("Buchungsart"), S("Beleg")}},
                       {{S("BelegNr"), S("Einzahlung")}, {S("Datum"), S("14.12.2026")}, {S("Zahlungsbetrag"), S("50,00")}, {S("Zahlungsart"), S("BAR")}, {S("Buchungsart"), S("Kassenbuch")}},
                       {{S("BelegNr"), S("Kassastand: 60.60")}, {S("Datum"), S("14.12.2026")}, {S("Zahlungsbetrag"), S("-2.00")}, {S("Zahlungsart"), S("BAR")}, {S("Buchungsart"), CashRowKindCountedLevel}},
                       // A payment whose typed text looks like a counted level.
                       {{S("BelegNr"), S("Kassastand: 5")}, {S("Datum"), S("14.12.2026")}, {S("Zahlungsbetrag"), S("5.00")}, {S("Zahlungsart"), S("BAR")}, {S("Buchungsart"), S("Kassenbuch")}},
                       {{S("BelegNr"), S("2")}, {S("Datum"), S("14.12.2026")}, {S("Zahlungsbetrag"), S("-3.00")}, {S("Zahlungsart"), S("KREDITKARTE")}, {S("Buchungsart"), S("Beleg")}},
                       {{S("BelegNr"), S("3")}, {S("Datum"), S("15.12.2026")}, {S("Zahlungsbetrag"), S("99.00")}, {S("Zahlungsart"), S("BAR")}, {S("Buchungsart"), S("Beleg")}}});
    }
    testsupport::FreshDatabase db;
    const CashRange december{MakeDate(2026, 12, 1), MakeDate(2026, 12, 14)};
};

TEST_F(ReportReads, EveryPositionCountsAndTheReportsAgreeWithThePayments)
{
    const TurnoverSumsRead turnover = ReadTurnoverSums(december);
    const PositionSumsRead& positions = turnover.positions;
    ASSERT_TRUE(positions.ok) << positions.error.toStdString();
    const PaymentSumsRead& payments = turnover.payments;
    ASSERT_TRUE(payments.ok) << payments.error.toStdString();
    EXPECT_FALSE(db::InTransaction(0));
    const TurnoverReport r =
        BuildTurnoverReport({S("Obst"), S("Gemüse")}, positions.sums, payments.sums, december);
    EXPECT_EQ(r.gross, C(1100 + 240 + 220 - 300)) << "also the deleted article and the delivery charge";
    EXPECT_EQ(r.gross, C(1560 - 300)) << "the gross total agrees with the receipts' totals";
    EXPECT_EQ(r.net, C(1000 + 200 + 183 - 250));
    EXPECT_EQ(r.vatByRate.at(C(2000)).vat, C(40 + 37 - 50));
    EXPECT_EQ(r.groups[0].second, C(1100));
    EXPECT_EQ(r.groups[1].second, C(-300));
    EXPECT_EQ(r.storno, C(-300));
    EXPECT_EQ(r.cash, C(1560)) << "the cash book's rows are no takings";
    EXPECT_EQ(r.cashBookMovements, C(5000 + 500)) << "a typed text \"Kassastand: 5\" is a payment";
    EXPECT_EQ(r.countedDifferences, C(-200));
    EXPECT_EQ(r.DrawerCash(), C(1560 + 5000 + 500 - 200));
    EXPECT_EQ(r.creditCard, C(-300));

    const GroupReport g = BuildGroupReport({S("Obst"), S("Gemüse")}, positions.sums, december);
    EXPECT_EQ(g.groups[0].quantity, C(200));
    EXPECT_EQ(g.gross, r.gross);

    const OperatorSumsRead heads = ReadOperatorSums(december);
    ASSERT_TRUE(heads.ok);
    const OperatorReport o = BuildOperatorReport(ReadUserNames().names, heads.sums, december);
    ASSERT_FALSE(o.users.empty());
    EXPECT_EQ(o.users[0].Name, S("Chef"));
    EXPECT_EQ(o.users[0].count, 2);
    EXPECT_EQ(o.users[0].gross, C(1260));
}

// A file of the previous release: its counted levels were marked "Kassenbuch"
// and told only by their text (also a payment typed "Kassastand: 5", which
// that release reported as a counted difference). Setup's update marks them
// once, so the old days' reports stay as they were; a payment typed with such
// a text after the update stays a payment, also through a later update.
TEST_F(ReportReads, AnOldFileUpdatedKeepsItsReports)
{
    ASSERT_TRUE(db.Execute(S("UPDATE Barzahlung SET Buchungsart = 'Kassenbuch' WHERE BelegNr LIKE 'Kassastand:%'")));
    ASSERT_TRUE(db.Execute(S("ALTER TABLE Einstellungen DROP COLUMN Datenstand")));
    const auto report = [](const CashRange& range) {
        const TurnoverSumsRead read = ReadTurnoverSums(range);
        EXPECT_TRUE(read.payments.ok);
        return BuildTurnoverReport({S("Obst"), S("Gemüse")}, read.positions.sums, read.payments.sums, range);
    };
    setup::schema::SetupReport quiet;
    ASSERT_TRUE(setup::schema::ApplySchema(0, quiet).ok);
    TurnoverReport before = report(december);
    EXPECT_EQ(before.cashBookMovements, C(5000));
    EXPECT_EQ(before.countedDifferences, C(-200 + 500)) << "as the previous release reported the day";

    const CashRange today{MakeDate(2026, 12, 20), MakeDate(2026, 12, 20)};
    ASSERT_TRUE(BookCashMovement(S("Kassastand: 7"), S("20.12.2026"), C(700), S("Chef"), 2).ok());
    ASSERT_TRUE(setup::schema::ApplySchema(0, quiet).ok);
    const TurnoverReport after = report(today);
    EXPECT_EQ(after.cashBookMovements, C(700));
    EXPECT_EQ(after.countedDifferences, C(0));
    before = report(december);
    EXPECT_EQ(before.countedDifferences, C(-200 + 500));
}

// A file whose paid sales have no goods rows (written before they were
// kept, or by a workstation of the previous release): the reports count
// their positions on their heads' days; Setup's update books their goods
// there once, so the reports stay as they were, also after a later change.
TEST_F(ReportReads, AnUpdateBooksTheGoodsOfEveryPaidSaleOnItsDay)
{
    const CashRange month{MakeDate(2026, 12, 1), MakeDate(2026, 12, 31)};
    const auto reports = [&](const CashRange& range) {
        const PositionSumsRead goods = ReadPositionSums(range);
        const OperatorSumsRead heads = ReadOperatorSums(range);
        EXPECT_TRUE(goods.ok && heads.ok);
        const TurnoverReport r = BuildTurnoverReport({S("Obst"), S("Gemüse")}, goods.sums, {}, range);
        const OperatorReport o = BuildOperatorReport({S("Chef")}, heads.sums, range);
        return r.gross.ToText(2) + S(" ") + r.net.ToText(2) + S(" ") + r.groups[0].second.ToText(2) + S(" ")
               + r.storno.ToText(2) + S(" ") + o.gross.ToText(2) + S(" ") + QString::number(o.users[0].count);
    };
    const QString first = reports(december);
    const QString whole = reports(month);
    EXPECT_EQ(whole, S("111.60 101.33 110.00 -3.00 111.60 3"));
    setup::schema::SetupReport quiet;
    ASSERT_TRUE(setup::schema::ApplySchema(0, quiet).ok);
    EXPECT_EQ(db.Value(S("SELECT count(DISTINCT BelegNr) FROM Barverkauf_Waren")), S("3"));
    EXPECT_EQ(db.Value(S("SELECT group_concat(DISTINCT Datum) FROM Barverkauf_Waren WHERE BelegNr = '3'")),
              S("15.12.2026"));
    const QString rows = db.Value(S("SELECT count(*) FROM Barverkauf_Waren"));
    EXPECT_EQ(reports(december), first);
    EXPECT_EQ(reports(month), whole);

    // A second update books nothing more; a deletion after it books on its day.
    ASSERT_TRUE(setup::schema::ApplySchema(0, quiet).ok);
    EXPECT_EQ(db.Value(S("SELECT count(*) FROM Barverkauf_Waren")), rows);
    const testsupport::WallClockAt clock(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::CashSale;
    request.number = S("3");
    request.journalDate = S("05.01.2027");
    request.user = S("Chef");
    ASSERT_EQ(documents::DeleteStoredDocument(request).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(reports(month), whole);
    EXPECT_EQ(reports({MakeDate(2027, 1, 5), MakeDate(2027, 1, 5)}), S("-99.00 -90.00 -99.00 0.00 -99.00 -1"));
}

// Another workstation holding the file: both parts of the turnover read say
// so, as a busy database, and nothing stays open.
TEST_F(ReportReads, ABusyFileFailsBothTurnoverReadsAsBusy)
{
    constexpr int kOther = 7;
    ASSERT_TRUE(db::OpenDatabase(kOther, db.file()));
    const testsupport::BusyTimeoutFor busy(0, 100);
    ASSERT_TRUE(db::ExecuteUpdate(kOther, S("BEGIN EXCLUSIVE")));
    const TurnoverSumsRead turnover = ReadTurnoverSums(december);
    EXPECT_FALSE(turnover.positions.ok);
    EXPECT_FALSE(turnover.payments.ok);
    EXPECT_TRUE(db::IsBusyError(0)) << db::LastDatabaseError(0).toStdString();
    EXPECT_FALSE(turnover.payments.error.isEmpty());
    EXPECT_FALSE(db::InTransaction(0));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, S("COMMIT")));
    db::CloseDatabase(kOther);
    EXPECT_TRUE(ReadTurnoverSums(december).payments.ok);
}

TEST_F(ReportReads, AnEmptyRangeReadsNothing)
{
    const CashRange november{MakeDate(2026, 11, 1), MakeDate(2026, 11, 30)};
    EXPECT_TRUE(ReadPositionSums(november).sums.empty());
    EXPECT_TRUE(ReadPaymentSums(november).sums.empty());
    EXPECT_TRUE(ReadOperatorSums(november).sums.empty());
    const NamesRead groups = ReadProductGroups();
    EXPECT_TRUE(groups.ok);
}

} // namespace
