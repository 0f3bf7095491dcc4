// The overall evaluation's tabs summed from the kept sales positions in
// pieces on several threads: on documents the document stores wrote, the
// sums, the groups' order, their names and the rows told to the progress
// window are those of counting the positions one after the other, however
// the rows are split; figures beyond 32 bits are counted row by row.
#include "app/documents/document_head_store.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/sales_positions_store.h"
#include "tests/support/app/position_request.h"
#include "tests/reports/evaluations/evaluation_fixture.h"

#include <vector>

namespace {

using namespace vendrana;
using namespace vendrana::reports;
using namespace evaltest;

struct BookedSale {
    const char* article;
    const char* description;
    const char* quantity;
    const char* price;
};

class OverallSumsTest : public EvaluationTest {
protected:
    void Prepare() override
    {
        EvaluationTest::Prepare();
        ForgetSalesPositions();
        // Purchase prices whose products round at the cent: 0.125 x 0.5,
        // 0.005 x 1 and x -1, 2.345 x 3.
        Article("A1", "Hammer", "WG1", "0.125");
        Article("A2", "Zange", "WG1", "2.345");
        Article("A3", "Schraube", "WG1", "0.005");
        // The customers the documents are made out to.
        for (const char* customer : {"K0", "K1", "K2", "K3"})
            db->Insert(S("Kunden"), {{S("Kundennummer"), S(customer)}});
    }
    void TearDown() override
    {
        SetSumPiecesTuning({});
        ForgetSalesPositions();
        EvaluationTest::TearDown();
    }

    // A document through the stores as the document window saves it, its
    // positions with three decimals for amounts.
    void Book(DocumentKind kind, const char* date, const char* partner, const char* address, const char* user,
              const char* project, const std::vector<BookedSale>& sales)
    {
        documents::HeadValues values;
        values.partnerNo = S(partner);
        values.Datum = S(date);
        values.Adresse = S(address);
        values.ZK = S("Bar");
        values.Benutzer = S(user);
        values.Projekt = S(project);
        const documents::TextRead counter = documents::ReadNumberCounter(kind);
        ASSERT_TRUE(counter.ok) << qPrintable(counter.error);
        const documents::HeadSave head = documents::SaveNewHead(kind, QString(), counter.value, values);
        ASSERT_EQ(head.outcome, documents::HeadSaveOutcome::Saved) << qPrintable(head.error);
        int posNr = 0;
        for (const BookedSale& sale : sales) {
            documents::PositionSaveRequest r = testsupport::PositionRequest(
                {.kind = kind, .number = head.number, .posNr = QString::number(++posNr), .article = S(sale.article),
                 .text = S(sale.description), .quantity = S(sale.quantity), .price = S(sale.price), .vat = S("19"),
                 .journalDate = values.Datum, .qtyDecimals = 2,
                 .amountDecimals = 3});
            r.partnerNo = values.partnerNo;
            const documents::PositionSaveResult saved = documents::SavePosition(r);
            ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << qPrintable(saved.error);
        }
    }

    // Invoices and cash sales over two years: each article sold under
    // changing descriptions, each customer under changing addresses, users
    // and projects empty now and then, so that a group turns up in many
    // pieces with another name each time.
    void BookShop()
    {
        const char* const dates[] = {"10.03.2023", "11.03.2023", "01.01.2024", "31.12.2024", "15.06.2024"};
        const char* const addresses[] = {"Meier\r\nWien", "Huber", "Meier neu"};
        const char* const users[] = {"Chef", "", "Kasse"};
        const char* const projects[] = {"P1", "", "P2", ""};
        const char* const articles[] = {"A1", "A2", "A3"};
        const char* const descriptions[] = {"Hammer", "Hammer neu", "Zange", "Zange alt", "Schraube", "Schraube lose"};
        const char* const quantities[] = {"1", "0.5", "3", "-1", "2.25"};
        const char* const prices[] = {"10.50", "0.99", "1.005", "100", "0.333"};
        for (int i = 0; i < 36; ++i) {
            std::vector<BookedSale> sales;
            for (int j = 0; j <= i % 4; ++j) {
                const int article = (i + j) % 3;
                sales.push_back({articles[article], descriptions[2 * article + (i / 3 + j) % 2], quantities[(i + 2 * j) % 5],
                                 prices[(3 * i + j) % 5]});
            }
            const QByteArray partner = "K" + QByteArray::number(i % 4);
            Book(i % 3 == 2 ? DocumentKind::CashSale : DocumentKind::Invoice, dates[i % 5], partner.constData(),
                 addresses[(i / 4) % 3], users[i % 3], projects[i % 4], sales);
        }
    }
};

// Everything a tab shows of its groups, one line per group, with the exact
// sums.
QStringList Described(const GroupTotals& totals)
{
    QStringList lines;
    for (const GroupTotals::Group& g : totals.Groups())
        lines << QStringList{g.key, g.name, g.quantity.ToPlainText(), g.turnover.ToPlainText(), g.cost.ToPlainText()}
                     .join(QLatin1Char('|'));
    return lines;
}

struct Tab {
    GroupBy by;
    bool keepEmptyKey;
};
constexpr Tab kTabs[] = {{GroupBy::Article, true}, {GroupBy::Customer, true}, {GroupBy::User, true},
                         {GroupBy::Project, false}};

// The groups and the keys of the rows handed on, one row after the other.
struct Counted {
    QStringList groups;
    QStringList keys;
};

Counted OneByOne(const Tab& tab, const Period& period, int decimals)
{
    Counted counted;
    GroupTotals totals(true, decimals, tab.keepEmptyKey);
    EXPECT_TRUE(ReadOverallPositions(tab.by, [&](const GroupFigures& row) {
                    totals.Add(row, period);
                    counted.keys << *row.group;
                }).outcome.ok);
    counted.groups = Described(totals);
    return counted;
}

Counted Summed(const Tab& tab, const Period& period, int decimals)
{
    Counted counted;
    GroupTotals totals(true, decimals, tab.keepEmptyKey);
    EXPECT_TRUE(SumOverallPositions(tab.by, period, totals, [&](std::size_t rows, const StepKey& key) {
                    for (std::size_t i = 0; i < rows; ++i)
                        counted.keys << key(i);
                }).outcome.ok);
    counted.groups = Described(totals);
    return counted;
}

// Every split into pieces and threads gives what counting row by row gives,
// for every tab, period and number of amount decimals.
void ExpectSumsOfEverySplitLikeOneByOne()
{
    const Period periods[] = {{20000101, 21001231}, {20240101, 20241231}, {20230311, 20230311}};
    const SumPiecesTuning splits[] = {{1, 4}, {3, 2}, {5, 3}, {7, 1}, {131072, 0}};
    for (const Tab& tab : kTabs) {
        for (const Period& period : periods) {
            for (const int decimals : {2, 0, 3}) {
                SetSumPiecesTuning({});
                const Counted oneByOne = OneByOne(tab, period, decimals);
                for (const SumPiecesTuning& split : splits) {
                    SCOPED_TRACE(testing::Message() << "grouping " << static_cast<int>(tab.by) << ", from "
                                                    << period.from << ", " << decimals << " decimals, "
                                                    << split.rowsPerPiece << " rows per piece, " << split.threads
                                                    << " threads");
                    SetSumPiecesTuning(split);
                    const Counted summed = Summed(tab, period, decimals);
                    EXPECT_EQ(summed.groups, oneByOne.groups);
                    EXPECT_EQ(summed.keys, oneByOne.keys);
                }
            }
        }
    }
    SetSumPiecesTuning({});
}

TEST_F(OverallSumsTest, SumsInPiecesGiveWhatCountingRowByRowGives)
{
    BookShop();
    ASSERT_FALSE(HasFailure());
    // The shop's groups are what this is about: articles under several
    // descriptions, the last one shown; a customer under several addresses.
    const Counted articles = OneByOne(kTabs[0], {20000101, 21001231}, 2);
    ASSERT_EQ(articles.groups.size(), 3);
    EXPECT_TRUE(articles.groups[0].startsWith(S("A1|Hammer")));
    EXPECT_EQ(articles.keys.size(), 90);
    const Counted customers = OneByOne(kTabs[1], {20000101, 21001231}, 2);
    EXPECT_EQ(customers.groups.size(), 4);

    ExpectSumsOfEverySplitLikeOneByOne();
}

// A total beyond what 32 bits keep in ten-thousandths: the tabs count row
// by row in Money and give the same.
TEST_F(OverallSumsTest, FiguresBeyond32BitsAreCountedRowByRow)
{
    BookShop();
    Book(DocumentKind::Invoice, "01.01.2024", "K1", "Meier", "Chef", "P1", {{"A2", "Zange gross", "2", "99999.99"}});
    ASSERT_FALSE(HasFailure());
    const Counted articles = OneByOne(kTabs[0], {20000101, 21001231}, 2);
    ASSERT_EQ(articles.groups.size(), 3);
    EXPECT_EQ(articles.keys.size(), 91);

    ExpectSumsOfEverySplitLikeOneByOne();
}

// Rows told in batches move the progress window to where rows told one by
// one leave it: the last step shown with its key, ending at the same place.
TEST_F(OverallSumsTest, StepsToldInBatchesEndWhereSingleStepsEnd)
{
    const QString prefix = S("Berechne Umsatzliste (");
    const auto key = [](std::size_t row) { return S("R") + QString::number(row); };
    struct Case {
        int maximum;
        std::vector<std::size_t> batches;
    };
    const Case cases[] = {{0, {3}},        {1, {1}},           {10, {4, 0, 6}},        {250, {1, 99, 100, 50}},
                          {250, {251, 5}}, {1001, {500, 501}}, {1001, {999, 1, 1, 3}}, {7, {2, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "maximum " << c.maximum);
        std::vector<std::pair<int, QString>> single, batched;
        {
            CalculationProgress progress(c.maximum, prefix);
            std::size_t row = 0;
            for (const std::size_t batch : c.batches) {
                for (std::size_t i = 0; i < batch; ++i, ++row)
                    progress.Step(key(row));
                single.emplace_back(LastCalculationProgress().position, LastCalculationProgress().text);
            }
        }
        {
            CalculationProgress progress(c.maximum, prefix);
            std::size_t row = 0;
            for (const std::size_t batch : c.batches) {
                progress.StepOver(batch, [&](std::size_t i) { return key(row + i); });
                row += batch;
                batched.emplace_back(LastCalculationProgress().position, LastCalculationProgress().text);
                EXPECT_EQ(progress.Position(), static_cast<int>(row));
            }
        }
        EXPECT_EQ(batched, single);
    }
}

} // namespace
