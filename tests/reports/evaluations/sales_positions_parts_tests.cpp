// The sales positions of the overall evaluation read in parts by several
// connections at once: every tab gets exactly what one read on the
// program's connection gives (the same rows in the same order, the same
// numbers and names), and whenever the read in parts cannot be trusted the
// tables are read as before.
#include "app/reports/evaluations/sales_positions_store.h"
#include "platform/db/database.h"
#include "platform/db/rows_in_parts.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>

namespace {

using namespace vendrana::reports;
namespace db = platform::db;

constexpr int kOther = 1;

class SalesPositionsInPartsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ForgetSalesPositions();
        database = std::make_unique<testsupport::FreshDatabase>();
        // An older database without the unique index of the invoice
        // numbers, which holds an invoice number twice.
        Execute("DROP INDEX Index_RE");
        Article("A1", "WG1");
        Article("A2", "WG2");
        Article("A3", "WG1");
        // Heads in another order than their positions; R2 twice; an
        // invoice and a cash sale with the same number.
        Head("Rechnung_Head", "R2", "11.03.2023", "K2", "Huber", "Chef", "");
        Head("Rechnung_Head", "R1", "10.03.2023", "K1", "Meier\r\nWien", "Chef", "P1");
        Head("Rechnung_Head", "R3", "kein Datum", "K1", "Meier\r\nWien", "", "P1");
        Head("Rechnung_Head", "R2", "12.04.2023", "K3", "Huber neu", "Kasse", "P2");
        Head("Rechnung_Head", "R4", "15.05.2024", "K2", "Huber", "Chef", "P2");
        Head("Barverkauf_Head", "B1", "01.02.2023", "", "", "Kasse", "");
        Head("Barverkauf_Head", "R1", "02.02.2023", "K5", "Bar", "Kasse", "P1");
        Head("Barverkauf_Head", "B2", "03.02.2024", "", "", "Chef", "");
        // Positions: one without a head first (its article is not numbered
        // before the articles that count), a document's positions far apart,
        // free positions without an article (ArtNr NULL), figures with a
        // comma, five decimals, nine digits and on either side of the
        // largest kept in 32 bits.
        Position("Rechnung_Pos", "R9", "1", "A3", "Ohne Kopf", "100", "1000", "1");
        Position("Rechnung_Pos", "R1", "1", "A1", "Hammer", "2", "30.00", "4,20");
        Position("Rechnung_Pos", "R2", "1", "A2", "Zange", "1", "12.50", "6.00");
        Position("Rechnung_Pos", "R2", "2", nullptr, "Fracht", "1", "5.00", "0");
        Position("Rechnung_Pos", "R3", "1", "A3", "Schraube", "0.00005", "0.01", "0.001");
        Position("Rechnung_Pos", "R3", "2", "A1", "Hammer neu", "1", "123456789.12", "0,10");
        Position("Rechnung_Pos", "R3", "3", "A9", "Ohne Stamm", "3", "-9.99", "2");
        Position("Rechnung_Pos", "R3", "4", nullptr, "Rabatt", "1", "-1.00", "0");
        Position("Rechnung_Pos", "R1", "2", "A1", "Hammer alt", "1", "15.00", "4.2");
        Position("Rechnung_Pos", "R4", "1", "A2", "Zange", "2", "25.00", "6");
        Position("Rechnung_Pos", "R4", "2", "A3", "Schraube", "1000", "10.00", "0.004");
        Position("Rechnung_Pos", "R4", "3", "A2", "Zange", "107374.1823", "107374.1824", "-107374.1823");
        Position("Barverkauf_Pos", "B1", "1", "A1", "Hammer", "1,5", "14.93", "4.2");
        Position("Barverkauf_Pos", "B1", "2", nullptr, "Tüte", "1", "0.10", "0");
        Position("Barverkauf_Pos", "R1", "1", "A2", "Zange bar", "1", "12.00", "6");
        Position("Barverkauf_Pos", "B2", "1", "A3", "Schraube", "20", "2.00", "0.004");
        Position("Barverkauf_Pos", "B1", "3", "A1", "Hammer", "1", "9.95", "4.2");
    }
    void TearDown() override
    {
        db::SetPartsTuning({});
        db::CloseDatabase(kOther);
        ForgetSalesPositions();
        database.reset();
    }

    void Execute(const char* sql) { database->Execute(S(sql)); }
    void Article(const char* number, const char* group)
    {
        database->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)}, {S("ArtWG"), S(group)}});
    }
    void Head(const char* table, const char* number, const char* date, const char* customer, const char* address,
              const char* user, const char* project)
    {
        database->Insert(S(table), {{S("BelegNr"), S(number)},
                                    {S("Datum"), S(date)},
                                    {S("Kundennummer"), S(customer)},
                                    {S("Adresse"), S(address)},
                                    {S("Benutzer"), S(user)},
                                    {S("Projekt"), S(project)}});
    }
    void Position(const char* table, const char* number, const char* posNo, const char* article,
                  const char* description, const char* quantity, const char* total, const char* ek)
    {
        testsupport::Row row{{S("BelegNr"), S(number)},      {S("PosNr"), S(posNo)},
                             {S("Artikelbezeichnung"), S(description)}, {S("Menge"), S(quantity)},
                             {S("Gesamt"), S(total)},        {S("EK"), S(ek)}};
        if (article)
            row.push_back({S("ArtNr"), S(article)});
        database->Insert(S(table), row);
    }

    // Parts of `rowsPerPart` rowids read by `workers` connections, even for
    // these few rows; or (workers 0) never in parts.
    static void ReadInParts(int workers, std::int64_t rowsPerPart)
    {
        db::PartsTuning tuning;
        tuning.workers = workers;
        tuning.rowsPerPart = rowsPerPart;
        tuning.leastRows = workers == 0 ? std::numeric_limits<std::int64_t>::max() : 0;
        db::SetPartsTuning(tuning);
    }

    // Everything the reads of the tabs hand on, one line per row, and the
    // kept row counts.
    static QStringList EveryTab()
    {
        QStringList seen;
        const FiguresSink sink = [&](const GroupFigures& f) {
            seen << QStringList{QString::number(f.day), QString::number(f.number), f.group ? *f.group : S("-"),
                                f.name ? *f.name : S("-"), f.quantity.ToPlainText(), f.amount.ToPlainText(),
                                f.purchasePrice.ToPlainText()}
                        .join(QLatin1Char('|'));
        };
        for (GroupBy by : {GroupBy::Article, GroupBy::Customer, GroupBy::User, GroupBy::Project}) {
            seen << QStringLiteral("by %1").arg(static_cast<int>(by));
            EXPECT_TRUE(ReadOverallPositions(by, sink).outcome.ok);
        }
        seen << S("groups");
        EXPECT_TRUE(ReadProductGroupPositions(sink).outcome.ok);
        for (const char* table : {"Rechnung_Head", "Rechnung_Pos", "Barverkauf_Head", "Barverkauf_Pos"})
            seen << S(table) + QLatin1Char(' ') + QString::number(KeptRowsOf(S(table)).rows.value_or(-1));
        return seen;
    }
    static QStringList EveryTabReadAlone()
    {
        ForgetSalesPositions();
        ReadInParts(0, 0);
        return EveryTab();
    }

    std::unique_ptr<testsupport::FreshDatabase> database;
};

TEST_F(SalesPositionsInPartsTest, PartsGiveWhatOneReadGives)
{
    const QStringList alone = EveryTabReadAlone();
    // Spot checks of the read alone: R2's position once with each of its
    // heads, no position without a head, every row counted.
    EXPECT_EQ(alone.filter(S("|Zange|")).size(), 4);
    EXPECT_TRUE(alone.filter(S("Ohne Kopf")).isEmpty());
    EXPECT_TRUE(alone.contains(S("Rechnung_Pos 12")));
    EXPECT_TRUE(alone.contains(S("Rechnung_Head 5")));

    struct Case {
        int workers;
        std::int64_t rowsPerPart;
    };
    // One row per part, parts that end inside a document, one part per table.
    for (const Case& c : {Case{1, 1}, Case{3, 2}, Case{4, 3}, Case{2, 1000}}) {
        SCOPED_TRACE(c.rowsPerPart);
        ForgetSalesPositions();
        ReadInParts(c.workers, c.rowsPerPart);
        const db::PartsReadCounts before = db::CountedPartsReads();
        EXPECT_EQ(EveryTab(), alone);
        EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);
        EXPECT_EQ(db::CountedPartsReads().givenUp, before.givenUp);
    }
}

// Read ahead of their count: the rows are read in parts once, counted as
// COUNT(*) counts them, and every tab then gives what one read gives. Where
// they cannot be read in parts, nothing is read ahead.
TEST_F(SalesPositionsInPartsTest, RowsReadAheadAreCountedAndUsedByEveryTab)
{
    const QStringList alone = EveryTabReadAlone();
    ForgetSalesPositions();
    ReadInParts(3, 2);
    const db::PartsReadCounts before = db::CountedPartsReads();
    EXPECT_TRUE(ReadSalesPositionsAhead().ok);
    EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);
    EXPECT_EQ(KeptRowsOf(S("Rechnung_Pos")).rows, 12);
    EXPECT_EQ(KeptRowsOf(S("Barverkauf_Head")).rows, 3);
    EXPECT_EQ(EveryTab(), alone);
    EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);

    ForgetSalesPositions();
    ReadInParts(0, 0);
    EXPECT_TRUE(ReadSalesPositionsAhead().ok);
    EXPECT_FALSE(KeptRowsOf(S("Rechnung_Pos")).rows);
    EXPECT_EQ(EveryTab(), alone);
}

// A worker that cannot open the file (a share gone, a lock): the tables are
// read as before on the program's connection, with the same result.
TEST_F(SalesPositionsInPartsTest, AWorkerThatCannotReadLeavesTheReadToTheProgramsConnection)
{
    const QStringList alone = EveryTabReadAlone();
    ForgetSalesPositions();
    db::PartsTuning tuning;
    tuning.workers = 3;
    tuning.rowsPerPart = 2;
    tuning.leastRows = 0;
    tuning.workerFile = database->folder() + S("fehlt.db");
    db::SetPartsTuning(tuning);
    const db::PartsReadCounts before = db::CountedPartsReads();
    EXPECT_EQ(EveryTab(), alone);
    EXPECT_EQ(db::CountedPartsReads().givenUp, before.givenUp + 1);
    EXPECT_EQ(db::CountedPartsReads().done, before.done);
}

// Another workstation books a position: while the workers begin, so that
// they might see different states (the read is given up and done on the
// program's connection, which sees the position), or between two tabs
// (the next tab reads again and sees it).
TEST_F(SalesPositionsInPartsTest, APositionBookedElsewhereIsSeenByTheNextRead)
{
    const auto book = [&](const char* posNo) {
        ASSERT_TRUE(db::OpenDatabase(kOther, database->file()));
        ASSERT_TRUE(db::ExecuteUpdate(kOther,
                                      S("INSERT INTO Rechnung_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, "
                                        "Gesamt, EK) VALUES ('R4', ?, 'A1', 'Hammer', '1', '7.77', '4.2')"),
                                      {S(posNo)}));
        db::CloseDatabase(kOther);
    };
    db::PartsTuning tuning;
    tuning.workers = 3;
    tuning.rowsPerPart = 2;
    tuning.leastRows = 0;
    bool booked = false;
    tuning.beforeWorkers = [&] {
        if (!booked)
            book("3");
        booked = true;
    };
    db::SetPartsTuning(tuning);
    db::PartsReadCounts before = db::CountedPartsReads();
    QStringList seen = EveryTab();
    EXPECT_EQ(db::CountedPartsReads().givenUp, before.givenUp + 1);
    // Once in each tab: article, customer, user, project, product group.
    EXPECT_EQ(seen.filter(S("|7.77|")).size(), 5);
    EXPECT_EQ(seen, EveryTabReadAlone());

    ForgetSalesPositions();
    ReadInParts(3, 2);
    EXPECT_EQ(EveryTab().filter(S("|7.77|")).size(), 5);
    book("4");
    before = db::CountedPartsReads();
    seen = EveryTab();
    EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);
    EXPECT_EQ(seen.filter(S("|7.77|")).size(), 10);
    EXPECT_EQ(seen, EveryTabReadAlone());
}

// Many documents in a mixed order, as an older shop's file holds them: heads
// numbered twice, in both kinds and not at all, positions far from their
// heads and without any, article numbers differing only in case or a
// trailing blank, free positions, figures with a comma, many decimals or
// beyond 32 bits, and gaps in the rowids where documents were deleted. Every
// split of the rows gives what one read gives.
TEST_F(SalesPositionsInPartsTest, ManyMixedDocumentsGiveWhatOneReadGives)
{
    std::mt19937 random(20261215); // the same rows on every machine
    const auto pick = [&](int count) { return static_cast<int>(random() % static_cast<unsigned>(count)); };
    const char* const articles[] = {"A1", "a1", "A1 ", "A2", "Ä3", "A9", "", nullptr, nullptr};
    const char* const names[] = {"Hammer", "hammer", "Zange", "Tüte", "", "Fracht"};
    const char* const figures[] = {"1",     "-2",       "0.5",          "1,25",          "12.3456",
                                   "0",     "0.00001",  "107374.1824",  "-107374.1824", "999999999.99",
                                   "-0.01", "3.14159",  "2147483647",   "",              "19.90"};
    const char* const dates[] = {"10.03.2023", "11.03.2023", "01.01.2024", "31.12.2024", "kein Datum", ""};
    const char* const users[] = {"Chef", "Kasse", "chef", ""};
    // Cash sales keep their unique index: each number once there.
    int cashSales = 0;
    for (int i = 0; i < 160; ++i) {
        const bool invoice = pick(2) == 0 || cashSales == 70;
        const QByteArray number = "D" + QByteArray::number(invoice ? pick(70) : 3 * cashSales++ % 70);
        Head(invoice ? "Rechnung_Head" : "Barverkauf_Head", number.constData(), dates[pick(6)],
             ("K" + QByteArray::number(pick(9))).constData(), pick(3) == 0 ? "Meier\r\nWien" : "Huber",
             users[pick(4)], pick(2) == 0 ? "" : "P1");
    }
    for (int i = 0; i < 900; ++i) {
        const bool invoice = pick(2) == 0;
        const QByteArray number = "D" + QByteArray::number(pick(80));
        Position(invoice ? "Rechnung_Pos" : "Barverkauf_Pos", number.constData(), QByteArray::number(i % 7 + 1),
                 articles[pick(9)], names[pick(6)], figures[pick(15)], figures[pick(15)], figures[pick(15)]);
    }
    Execute("DELETE FROM Rechnung_Head WHERE rowid % 11 = 3");
    Execute("DELETE FROM Barverkauf_Pos WHERE rowid % 13 = 5");

    const QStringList alone = EveryTabReadAlone();
    struct Case {
        int workers;
        std::int64_t rowsPerPart;
    };
    for (const Case& c : {Case{1, 1}, Case{4, 1}, Case{3, 7}, Case{2, 64}, Case{4, 333}}) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, " << c.rowsPerPart << " rowids per part");
        ForgetSalesPositions();
        ReadInParts(c.workers, c.rowsPerPart);
        const db::PartsReadCounts before = db::CountedPartsReads();
        const QStringList parts = EveryTab();
        EXPECT_EQ(db::CountedPartsReads().done, before.done + 1);
        ASSERT_EQ(parts.size(), alone.size());
        for (qsizetype i = 0; i < alone.size(); ++i)
            ASSERT_EQ(parts[i], alone[i]) << "line " << i;
        // The same tabs again come from memory, unchanged.
        EXPECT_EQ(EveryTab(), alone);
    }
}

// Another workstation books an invoice position and a cash-sale position
// together while the tabs read: between two statements of a read (the cash
// sales after the invoices, the articles after the kept positions). Every
// tab shows both of them or neither, never one without the other, and the
// next read shows both.
TEST_F(SalesPositionsInPartsTest, APairBookedElsewhereDuringAReadIsSeenWholeOrNotAtAll)
{
    struct Case {
        const char* when; // the statement of connection 0 before which it is booked
        bool keptBefore;  // the article tab has kept the positions before
    };
    // The last: just before the read of the articles begins, after the
    // positions were kept.
    for (const Case& c : {Case{"Projekt FROM Barverkauf_Head", false}, Case{"ArtWG FROM Artikel", true},
                          Case{"BEGIN", true}}) {
        SCOPED_TRACE(c.when);
        ForgetSalesPositions();
        if (c.keptBefore) {
            EXPECT_TRUE(ReadOverallPositions(GroupBy::Article, [](const GroupFigures&) {}).outcome.ok);
        }
        testsupport::CommitElsewhereBefore pair(
            kOther, database->file(), QLatin1String(c.when),
            {S("UPDATE Artikel SET ArtWG = 'WG9' WHERE Artikelnummer = 'A1'"),
             S("INSERT INTO Rechnung_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK) VALUES ('R4', "
               "'9', 'A1', 'Hammer', '1', '7.77', '4.2')"),
             S("INSERT INTO Barverkauf_Pos (BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Gesamt, EK) VALUES "
               "('B2', '9', 'A1', 'Hammer', '1', '8.88', '4.2')")});
        const QStringList seen = EveryTab();
        pair.Stop();
        ASSERT_TRUE(pair.tried());
        const qsizetype invoice = seen.filter(S("|7.77|")).size();
        EXPECT_EQ(seen.filter(S("|8.88|")).size(), invoice);
        // The product group tab shows the booked positions with the
        // article's new group, the positions before it with the old.
        EXPECT_EQ(seen.filter(S("|WG9|")).isEmpty(), invoice == 0);
        ASSERT_TRUE(pair.CommitNow());
        const QStringList after = EveryTab();
        EXPECT_EQ(after.filter(S("|7.77|")).size(), 5);
        EXPECT_EQ(after.filter(S("|8.88|")).size(), 5);
        EXPECT_EQ(after, EveryTabReadAlone());
        ASSERT_TRUE(db::ExecuteUpdate(0, S("DELETE FROM Rechnung_Pos WHERE PosNr = '9'; DELETE FROM Barverkauf_Pos "
                                           "WHERE PosNr = '9'; UPDATE Artikel SET ArtWG = 'WG1' WHERE "
                                           "Artikelnummer = 'A1'")));
    }
}

} // namespace
