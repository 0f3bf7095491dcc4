// The year tables of the six evaluation windows and of the overall
// evaluation over documents the document stores wrote: amounts and
// quantities add up exactly and each shown cell is rounded once, so that a
// member's year table and the overall one agree on the same documents.
#include "app/base/commands/reports.h"
#include "app/base/windows/reports.h"
#include "app/documents/document_head_store.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_store.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/shell/data_transfer_rules.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/guarded_data.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/app/position_request.h"
#include "tests/support/os/worker_processes.h"
#include "tests/reports/evaluations/evaluation_fixture.h"

#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using namespace evaltest;
namespace ui = platform::ui;

// A document of `kind` of customer `partner` (address `address`) dated
// `date` with one position of the article A1 per (quantity, price), through
// the stores as the document window saves it.
void BookDocument(DocumentKind kind, const char* date, std::initializer_list<std::pair<const char*, const char*>> positions,
                  const char* partner = "K1", const char* address = "Meier")
{
    documents::HeadValues values;
    values.partnerNo = kind == DocumentKind::IncomingInvoice ? S("L1") : S(partner);
    values.Datum = S(date);
    values.Adresse = S(address);
    values.ZK = S("Bar");
    values.Benutzer = S("Chef");
    values.Projekt = S("P1");
    const documents::TextRead counter = documents::ReadNumberCounter(kind);
    ASSERT_TRUE(counter.ok) << qPrintable(counter.error);
    const documents::HeadSave head = documents::SaveNewHead(kind, QString(), counter.value, values);
    ASSERT_EQ(head.outcome, documents::HeadSaveOutcome::Saved) << qPrintable(head.error);
    int posNr = 0;
    for (const auto& [quantity, price] : positions) {
        documents::PositionSaveRequest r = testsupport::PositionRequest(
            {.kind = kind, .number = head.number, .posNr = QString::number(++posNr), .article = S("A1"),
             .text = S("Schraube"), .quantity = S(quantity), .price = S(price), .vat = S("19"),
             .journalDate = values.Datum, .qtyDecimals = 2});
        r.partnerNo = values.partnerNo;
        const documents::PositionSaveResult saved = documents::SavePosition(r);
        ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << qPrintable(saved.error);
    }
}

class YearTableSumsTest : public EvaluationTest {
protected:
    void Prepare() override
    {
        EvaluationTest::Prepare();
        Article("A1", "Schraube", "WG1", "0.10");
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}, {S("Name1"), S("Huber")}});
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Werkzeug AG")}});
    }

    void Document(DocumentKind kind, const char* date, std::initializer_list<std::pair<const char*, const char*>> positions)
    {
        BookDocument(kind, date, positions);
    }

    // The year table of a member window for `key`, as the user gets it.
    QStringList MemberYearRow(EvaluationMember member, const QString& key)
    {
        const EvaluationMemberInfo& m = MemberInfo(member);
        Open(m.command, m.window);
        if (m.keyIsCombo) {
            const QStringList entries = scenario::Column(m.Control(EvalKey), 0);
            scenario::ChooseEntry(m.Control(EvalKey), static_cast<int>(entries.indexOf(key)));
            Run();
        } else {
            Enter(m.Control(EvalKey), key, m.Control(EvalFilter3));
        }
        const int years = m.Control(EvalYearList);
        const QStringList row = scenario::Rows(years) == 1 ? scenario::Row(years, 0) : QStringList();
        Press(m.Control(EvalCancelButton));
        return row;
    }
};

TEST_F(YearTableSumsTest, MemberYearTablesAddUpExactlyLikeTheOverallOne)
{
    // March: 10.50 and 0.40 (10.90); May: quantities 2.5 and 1.5 at 1.00;
    // June: a hundred sales of 0.40, invoices and cash sales.
    Document(DocumentKind::Invoice, "10.03.2024", {{"1", "10.50"}});
    Document(DocumentKind::Invoice, "20.03.2024", {{"1", "0.40"}});
    Document(DocumentKind::Invoice, "02.05.2024", {{"2.5", "1.00"}, {"1.5", "1.00"}});
    for (int i = 0; i < 100; ++i)
        Document(i % 2 ? DocumentKind::CashSale : DocumentKind::Invoice, "15.06.2024", {{"1", "0.40"}});
    if (HasFailure())
        return;

    //                                 Jahr    Gesamt Jan  Feb  Mar   Apr  Mai  Jun   Jul ... Dez
    const QStringList amounts{"2024", "55", "0", "0", "11", "0", "4", "40", "0", "0", "0", "0", "0", "0"};
    const QStringList quantities{"2024", "106", "0", "0", "2", "0", "4", "100", "0", "0", "0", "0", "0", "0"};

    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    ASSERT_EQ(scenario::Rows(OverallYearList), 1);
    EXPECT_EQ(scenario::Row(OverallYearList, 0), amounts);
    Press(OverallCancel);

    const struct {
        EvaluationMember member;
        const char* key;
    } members[] = {{EvaluationMember::Customer, "K1"},
                   {EvaluationMember::ProductGroup, "WG1"},
                   {EvaluationMember::User, "Chef"},
                   {EvaluationMember::Project, "P1"}};
    for (const auto& c : members)
        EXPECT_EQ(MemberYearRow(c.member, S(c.key)), amounts) << MemberInfo(c.member).title;
    EXPECT_EQ(MemberYearRow(EvaluationMember::Article, S("A1")), quantities);
}

TEST_F(YearTableSumsTest, SupplierYearTableAddsTheIncomingInvoicesExactly)
{
    Document(DocumentKind::IncomingInvoice, "10.03.2024", {{"1", "10.50"}});
    Document(DocumentKind::IncomingInvoice, "20.03.2024", {{"1", "0.40"}});
    for (int i = 0; i < 10; ++i)
        Document(DocumentKind::IncomingInvoice, "15.06.2024", {{"1", "0.40"}});
    if (HasFailure())
        return;
    EXPECT_EQ(MemberYearRow(EvaluationMember::Supplier, S("L1")),
              QStringList({"2024", "15", "0", "0", "11", "0", "0", "4", "0", "0", "0", "0", "0", "0"}));
}

// Another workstation books an invoice of customer K2: three A1 at 2.00.
TEST(SaleBookedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the overall evaluation's booking test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    BookDocument(DocumentKind::Invoice, "01.07.2024", {{"3", "2.00"}}, "K2", "Huber");
    if (!::testing::Test::HasFailure())
        std::cout << "done" << std::endl;
    platform::db::CloseDatabase(0);
}

// Every tab of the overall evaluation is computed from the database as it is
// when OK is pressed: a document booked at another workstation, or here,
// after one tab was computed shows in the next tab, in its progress count,
// and in a tab computed before when it is computed again.
TEST_F(YearTableSumsTest, OverallTabsShowWhatWasBookedBeforeTheirOk)
{
    Document(DocumentKind::Invoice, "10.03.2024", {{"1", "10.50"}});
    Document(DocumentKind::CashSale, "15.06.2024", {{"2", "0.40"}});
    if (HasFailure())
        return;
    Open(CmdEvaluationOverall, OverallEvaluationWindowNo);
    const auto show = [&](int tab) {
        const OverallTab& t = OverallTabs()[static_cast<size_t>(tab)];
        scenario::ChooseTab(OverallTabPanel, tab);
        Run();
        ui::SetControlState(t.from, platform::MakeDate(2024, 1, 1));
        ui::SetControlState(t.to, platform::MakeDate(2024, 12, 31));
        Press(OverallOk);
        return t.list;
    };
    // Quantity, turnover, cost (0.10 a piece), margin %.
    EXPECT_EQ(scenario::Row(show(1), 0), QStringList({"A1", "Schraube", "3", "11.30", "0.30", "97.35 %"}));
    EXPECT_EQ(scenario::Rows(show(2)), 1);
    EXPECT_EQ(LastCalculationProgress().maximum, 4); // two heads, two positions

    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("SaleBookedElsewhere.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    const int customers = show(2);
    EXPECT_EQ(LastCalculationProgress().maximum, 6);
    ASSERT_EQ(scenario::Rows(customers), 2);
    EXPECT_EQ(scenario::Row(customers, 0), QStringList({"K1", "Meier", "11.30", "0.30", "11.00", "97.35 %"}));
    EXPECT_EQ(scenario::Row(customers, 1), QStringList({"K2", "Huber", "6.00", "0.30", "5.70", "95.00 %"}));
    EXPECT_EQ(scenario::Row(show(1), 0), QStringList({"A1", "Schraube", "6", "17.30", "0.60", "96.53 %"}));
    EXPECT_EQ(scenario::Row(show(0), 1).mid(0, 3), QStringList({"WG1", "17.30", "16.70"}));

    // Booked on this workstation.
    Document(DocumentKind::Invoice, "01.08.2024", {{"1", "1.00"}});
    EXPECT_EQ(scenario::Row(show(4), 0), QStringList({"Chef", "18.30", "0.70", "17.60", "96.17 %"}));
    EXPECT_EQ(scenario::Row(show(1), 0), QStringList({"A1", "Schraube", "7", "18.30", "0.70", "96.17 %"}));
    EXPECT_EQ(LastCalculationProgress().maximum, 8);
}

// The overall evaluation reads the heads in parts, so that other
// workstations commit between the parts. A head replaced while the read goes
// on (deleted and made anew under its number) counts once, as it stood when
// it was read, also when the new row takes the rowid of a deleted last head
// that the read has still to come to; a head deleted before its part was
// read does not count; a head made meanwhile does. The heads are the ones
// the stores wrote (invoices 1, 2, 3 of 1.00, 7.00, 3.00), copied under
// further numbers as the stores would have written them.
class TurnoverReadTest : public YearTableSumsTest {
protected:
    struct Counted {
        int heads = 0;
        QString sum;
    };
    // Invoices 1 to 10000; while the read goes on another workstation makes
    // head 50 (read already) anew as 7.00, after deleting the last head when
    // `lastDeleted` (the new row takes its rowid), and makes head 10001 of 3.00.
    Counted ReadWhileReplaced(bool lastDeleted)
    {
        // The copies are made by SQL at the read's size, without the journal
        // rows and the counter their positions and numbers would carry.
        testsupport::AllowInvariantBreak(S("document stock"), S("invoices copied by SQL without their journal rows"));
        testsupport::AllowInvariantBreak(S("number counter"), S("invoices copied by SQL without raising the counter"));
        for (const char* amount : {"1.00", "7.00", "3.00"})
            Document(DocumentKind::Invoice, "14.12.2026", {{"1", amount}});
        Copy("1", 4, 10000);
        Counted counted;
        platform::Money sum;
        const ReadOutcome outcome = ReadTurnoverHeads(DocumentKind::Invoice, [&](const TurnoverHead& head) {
            sum += head.amount;
            if (++counted.heads == 100) {
                if (lastDeleted)
                    Drop(10000);
                Drop(50);
                Copy("2", 50, 50);
                Copy("3", 10001, 10001);
            }
        });
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        counted.sum = sum.ToText(2);
        return counted;
    }

    // Invoices 1 to 10000 and three heads of invoice 2 without a number
    // beyond them; while the read goes on another workstation writes the
    // last head and makes one more head of 3.00 without a number beyond it
    // (where the numbers are looked up). Heads without a number count each.
    Counted ReadWithHeadsWithoutANumber()
    {
        testsupport::AllowInvariantBreak(S("document stock"), S("invoices copied by SQL without their journal rows"));
        testsupport::AllowInvariantBreak(S("number counter"), S("invoices copied by SQL without raising the counter"));
        testsupport::AllowInvariantBreak(S("head totals"), S("heads without a number have no positions"));
        testsupport::AllowInvariantBreak(S("document number"), S("heads without a number, as an old file holds them"));
        for (const char* amount : {"1.00", "7.00", "3.00"})
            Document(DocumentKind::Invoice, "14.12.2026", {{"1", amount}});
        Copy("1", 4, 10000);
        CopyWithoutNumber("2", 3);
        Counted counted;
        platform::Money sum;
        const ReadOutcome outcome = ReadTurnoverHeads(DocumentKind::Invoice, [&](const TurnoverHead& head) {
            sum += head.amount;
            if (++counted.heads == 100) {
                EXPECT_TRUE(db->Execute(S("UPDATE Rechnung_Head SET Adresse = 'Meier' "
                                          "WHERE rowid = (SELECT max(rowid) FROM Rechnung_Head)")));
                CopyWithoutNumber("3", 1);
            }
        });
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        counted.sum = sum.ToText(2);
        return counted;
    }

    // Invoices 1 to 10000, then three heads of invoice 2 without a number
    // when `withoutNumber`; while the read goes on another workstation makes
    // head 50 (read already) anew as 7.00 and head 10001 of 3.00, and either
    // only writes the last head (`lastMadeAnew` false: it stays the same
    // row, so no rowid is given again) or deletes it and makes another head
    // of 3.00 without a number in its rowid.
    Counted ReadWhileLastHeadChanges(bool withoutNumber, bool lastMadeAnew)
    {
        testsupport::AllowInvariantBreak(S("document stock"), S("invoices copied by SQL without their journal rows"));
        testsupport::AllowInvariantBreak(S("number counter"), S("invoices copied by SQL without raising the counter"));
        testsupport::AllowInvariantBreak(S("head totals"), S("heads without a number have no positions"));
        testsupport::AllowInvariantBreak(S("document number"), S("heads without a number, as an old file holds them"));
        for (const char* amount : {"1.00", "7.00", "3.00"})
            Document(DocumentKind::Invoice, "14.12.2026", {{"1", amount}});
        Copy("1", 4, 10000);
        if (withoutNumber)
            CopyWithoutNumber("2", 3);
        Counted counted;
        platform::Money sum;
        const ReadOutcome outcome = ReadTurnoverHeads(DocumentKind::Invoice, [&](const TurnoverHead& head) {
            sum += head.amount;
            if (++counted.heads == 100) {
                if (lastMadeAnew) {
                    EXPECT_TRUE(db->Execute(S("DELETE FROM Rechnung_Head WHERE rowid = (SELECT max(rowid) FROM Rechnung_Head)")));
                    CopyWithoutNumber("3", 1);
                } else {
                    EXPECT_TRUE(db->Execute(S("UPDATE Rechnung_Head SET Adresse = 'Meier' "
                                              "WHERE rowid = (SELECT max(rowid) FROM Rechnung_Head)")));
                }
                Drop(50);
                Copy("2", 50, 50);
                Copy("3", 10001, 10001);
            }
        });
        EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
        counted.sum = sum.ToText(2);
        return counted;
    }

protected:
    static QString ColumnsBut(const QStringList& columns, const QStringList& left)
    {
        QStringList kept;
        for (const QString& column : columns)
            if (!left.contains(column))
                kept << column;
        return kept.join(S(", "));
    }
    // Invoice `from` made under the numbers first..last; the head's change
    // mark is left to the trigger, as for every new head.
    void Copy(const char* from, int first, int last)
    {
        const QString numbers = S("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
                                    .arg(first)
                                    .arg(last);
        const QString head = ColumnsBut(HeadColumns(DocumentKind::Invoice), {S("BelegNr"), S("Aenderung")});
        const QString position = ColumnsBut(PositionColumns(DocumentKind::Invoice), {S("BelegNr")});
        ASSERT_TRUE(db->Execute(numbers + S("INSERT INTO Rechnung_Head (BelegNr, %1) SELECT CAST(i AS TEXT), %1 FROM n, "
                                            "Rechnung_Head WHERE BelegNr = ?").arg(head), {S(from)}));
        ASSERT_TRUE(db->Execute(numbers + S("INSERT INTO Rechnung_Pos (BelegNr, %1) SELECT CAST(i AS TEXT), %1 FROM n, "
                                            "Rechnung_Pos WHERE BelegNr = ?").arg(position), {S(from)}));
    }
    // Heads of invoice `from` made `count` times without a number (a file
    // kept from before numbers were required), beyond every head there is.
    void CopyWithoutNumber(const char* from, int count)
    {
        const QString head = ColumnsBut(HeadColumns(DocumentKind::Invoice), {S("BelegNr"), S("Aenderung")});
        ASSERT_TRUE(db->Execute(S("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO Rechnung_Head (BelegNr, %2) SELECT NULL, %2 FROM n, Rechnung_Head "
                                  "WHERE BelegNr = ?")
                                    .arg(count)
                                    .arg(head),
                                {S(from)}));
    }
    void Drop(int number)
    {
        ASSERT_TRUE(db->Execute(S("DELETE FROM Rechnung_Pos WHERE BelegNr = ?"), {QString::number(number)}));
        ASSERT_TRUE(db->Execute(S("DELETE FROM Rechnung_Head WHERE BelegNr = ?"), {QString::number(number)}));
    }
};

TEST_F(TurnoverReadTest, AHeadMadeAnewInTheRowidOfTheDeletedLastHeadCountsOnce)
{
    const Counted counted = ReadWhileReplaced(true);
    EXPECT_EQ(counted.heads, 10000);
    EXPECT_EQ(counted.sum, S("10010.00"));
}

TEST_F(TurnoverReadTest, AHeadMadeAnewBeyondTheLastHeadCountsOnce)
{
    const Counted counted = ReadWhileReplaced(false);
    EXPECT_EQ(counted.heads, 10001);
    EXPECT_EQ(counted.sum, S("10011.00"));
}

TEST_F(TurnoverReadTest, HeadsWithoutANumberCountEachWhenTheLastHeadIsWrittenDuringTheRead)
{
    const Counted counted = ReadWithHeadsWithoutANumber();
    EXPECT_EQ(counted.heads, 10004);
    EXPECT_EQ(counted.sum, S("10032.00"));
}

// The last head only written while the read goes on (a till adding to the
// sale it makes) keeps its rowid: the numbers are looked up only beyond it,
// and a head made anew meanwhile still counts once.
TEST_F(TurnoverReadTest, AHeadMadeAnewWhileTheLastHeadIsOnlyWrittenCountsOnce)
{
    const Counted counted = ReadWhileLastHeadChanges(false, false);
    EXPECT_EQ(counted.heads, 10001);
    EXPECT_EQ(counted.sum, S("10011.00"));
}

// The last head deleted and another made in its rowid: from then on every
// number is looked up, and heads without a number still count each.
TEST_F(TurnoverReadTest, HeadsWithoutANumberCountEachWhenTheLastHeadIsMadeAnewDuringTheRead)
{
    const Counted counted = ReadWhileLastHeadChanges(true, true);
    EXPECT_EQ(counted.heads, 10004);
    EXPECT_EQ(counted.sum, S("10028.00"));
}

// A head's change mark (`Aenderung`) is the program's own: the import
// refuses a file that carries it, so that no imported head takes the
// identity of another (here of the last invoice, deleted while the read goes
// on: the new row would take its rowid with its identity, and the read would
// count invoice 50, read already and imported anew, twice). Imported without
// it, the head gets an identity of its own and is counted once.
TEST_F(TurnoverReadTest, AHeadImportedWithTheDeletedLastHeadsMarkCountsOnce)
{
    testsupport::AllowInvariantBreak(S("document stock"), S("invoices copied by SQL without their journal rows"));
    testsupport::AllowInvariantBreak(S("number counter"), S("invoices copied by SQL without raising the counter"));
    for (const char* amount : {"1.00", "7.00", "3.00"})
        Document(DocumentKind::Invoice, "14.12.2026", {{"1", amount}});
    Copy("1", 4, 10000);
    Counted counted;
    platform::Money sum;
    const ReadOutcome outcome = ReadTurnoverHeads(DocumentKind::Invoice, [&](const TurnoverHead& head) {
        sum += head.amount;
        if (++counted.heads == 100) {
            const QString mark = db->Value(S("SELECT Aenderung FROM Rechnung_Head WHERE BelegNr = '10000'"));
            Drop(10000);
            Drop(50);
            const transfer::ImportRows marked(std::vector<QStringList>{{S("50"), S("14.12.2026"), S("K1"), mark}});
            const transfer::ImportResult refused =
                transfer::ImportRecords(0, S("Rechnung_Head"), {S("BelegNr"), S("Datum"), S("Kundennummer"), S("Aenderung")},
                                        marked, DataRights::Every());
            EXPECT_FALSE(refused.ok);
            EXPECT_TRUE(refused.error.contains(S("Aenderung"))) << qPrintable(refused.error);
            const transfer::ImportRows records(std::vector<QStringList>{{S("50"), S("14.12.2026"), S("K1")}});
            const transfer::ImportResult imported = transfer::ImportRecords(
                0, S("Rechnung_Head"), {S("BelegNr"), S("Datum"), S("Kundennummer")}, records, DataRights::Every());
            EXPECT_TRUE(imported.ok) << qPrintable(imported.error);
        }
    });
    EXPECT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(counted.heads, 9999);
    EXPECT_EQ(sum.ToText(2), S("10007.00"));
}

} // namespace
