// Report lists that show the rows of a source: rows read in blocks as they
// are shown, sorting by the source, selection and reading as on any list.
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_rows.h"
#include "platform/ui/ui_list_source.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

constexpr int kList = 50;

// Rows "0" … "n - 1" in column 0 and "r<i>" in column 1; sortable by column 0.
class CountingSource : public ui::ListRowSource {
public:
    explicit CountingSource(int rows) : rows_(rows) {}

    int RowCount() const override { return rows_; }
    bool ReadRows(int first, int count, std::vector<QStringList>& rows) override
    {
        reads.push_back(first);
        if (failingReads > 0) {
            --failingReads;
            return false;
        }
        for (int i = first; i < std::min(rows_, first + count); ++i) {
            const int value = ascending_ ? i : rows_ - 1 - i;
            rows.push_back({QString::number(value), QStringLiteral("r") + QString::number(value)});
            ++rowsRead;
        }
        return true;
    }
    bool SortBy(int column, bool ascending) override
    {
        if (column != 0)
            return false;
        ascending_ = ascending;
        return true;
    }
    bool ForEachRow(const std::function<bool(const QStringList& cells)>& visit) override
    {
        ++passes;
        for (int i = 0; i < rows_; ++i) {
            const int value = ascending_ ? i : rows_ - 1 - i;
            if (!visit({QString::number(value), QStringLiteral("r") + QString::number(value)}))
                return false;
        }
        return true;
    }

    void ReadFailed() override { ++failuresTold; }

    std::vector<int> reads;
    int rowsRead = 0;
    int passes = 0;
    int failingReads = 0; // the next reads that fail
    int failuresTold = 0;

private:
    int rows_;
    bool ascending_ = true;
};

std::shared_ptr<CountingSource> ListWithSource(int rows)
{
    EXPECT_TRUE(ui::CreateNumberedWindow(3, 0, 0, 500, 300, QStringLiteral("Liste"), ui::WindowTitleBar));
    ui::CreateReportList(kList, 5, 5, 480, 280, ui::ListFullRowSelect | ui::ListMultiSelect);
    ui::AddListColumn(kList, QStringLiteral("Nr"), 100);
    ui::AddListColumn(kList, QStringLiteral("Text"), 100);
    ui::MakeListSortable(kList);
    ui::SetColumnSortKind(kList, 0, ui::SortInteger);
    ui::AddListRow(kList, {QStringLiteral("alt")});
    auto source = std::make_shared<CountingSource>(rows);
    ui::ShowListRowsFrom(kList, source);
    return source;
}

TEST(UiListSource, ShowsTheFirstRowsReadingOnlyWhatIsShown)
{
    scenario::Scenario s;
    const auto source = ListWithSource(100000);
    scenario::Pump();
    EXPECT_TRUE(ui::ListHasRowSource(kList));
    EXPECT_EQ(scenario::Rows(kList), 100000);
    EXPECT_EQ(scenario::Row(kList, 0), (QStringList{QStringLiteral("0"), QStringLiteral("r0")}));
    EXPECT_EQ(scenario::Cell(kList, 199, 1), QStringLiteral("r199"));
    // The rows on screen, not the list: one block.
    EXPECT_EQ(source->reads, std::vector<int>{0});
    EXPECT_LE(source->rowsRead, 200);
}

TEST(UiListSource, ScrollingReadsTheBlockShownAndDropsOldBlocks)
{
    scenario::Scenario s;
    const auto source = ListWithSource(100000);
    scenario::Pump();
    ui::ShowListRow(kList, 73456);
    scenario::Pump();
    EXPECT_NE(std::find(source->reads.begin(), source->reads.end(), 73400), source->reads.end());
    EXPECT_EQ(scenario::Cell(kList, 73456, 0), QStringLiteral("73456"));
    // Reading far down keeps a few blocks: the first one is read again.
    for (int row = 0; row < 20000; row += 200)
        (void)ui::ListCellText(kList, row, 0);
    source->reads.clear();
    EXPECT_EQ(ui::ListCellText(kList, 5, 1), QStringLiteral("r5"));
    EXPECT_EQ(source->reads, std::vector<int>{0});
}

// A block whose read fails (a busy or lost database) is not kept as empty
// rows: it is read again when next asked for, and the source is told once,
// after the painting, however many rows asked.
TEST(UiListSource, AFailedBlockIsReadAgainAndToldOnce)
{
    scenario::Scenario s;
    const auto source = ListWithSource(1000);
    source->failingReads = 3;
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ui::ListCellText(kList, row, 1), QString());
    EXPECT_EQ(source->failuresTold, 0) << "told after, not from inside the asking";
    scenario::Pump();
    EXPECT_EQ(source->failuresTold, 1);
    EXPECT_EQ(ui::ListCellText(kList, 7, 1), QStringLiteral("r7"));
    EXPECT_EQ(ui::ListCellText(kList, 8, 1), QStringLiteral("r8"));
    // A later failure after a good read is told again.
    source->failingReads = 1;
    EXPECT_EQ(ui::ListCellText(kList, 900, 1), QString());
    scenario::Pump();
    EXPECT_EQ(source->failuresTold, 2);
    EXPECT_EQ(ui::ListCellText(kList, 900, 1), QStringLiteral("r900"));
}

TEST(UiListSource, HeaderClickSortsThroughTheSourceAndClearsTheSelection)
{
    scenario::Scenario s;
    const auto source = ListWithSource(1000);
    scenario::ClickListRow(kList, 3);
    EXPECT_EQ(ui::SelectedListRows(kList), QList<int>{3});
    scenario::ClickListHeader(kList, 0);
    EXPECT_EQ(ui::ListSortColumn(kList), 0);
    EXPECT_TRUE(ui::ListSortAscending(kList));
    scenario::ClickListHeader(kList, 0);
    EXPECT_FALSE(ui::ListSortAscending(kList));
    EXPECT_EQ(scenario::Cell(kList, 0, 0), QStringLiteral("999"));
    EXPECT_EQ(scenario::Cell(kList, 999, 0), QStringLiteral("0"));
    EXPECT_TRUE(ui::SelectedListRows(kList).isEmpty());
    // A column the source cannot sort leaves the order.
    scenario::ClickListHeader(kList, 1);
    EXPECT_EQ(ui::ListSortColumn(kList), 0);
    EXPECT_EQ(scenario::Cell(kList, 0, 0), QStringLiteral("999"));
}

TEST(UiListSource, SelectionForEachRowAndEndOfTheSource)
{
    scenario::Scenario s;
    const auto source = ListWithSource(5000);
    ui::SetListRowState(kList, 4321, ui::RowSelected);
    ui::SetListRowState(kList, 12, ui::RowSelected);
    EXPECT_EQ(ui::SelectedListRows(kList), (QList<int>{12, 4321}));
    EXPECT_EQ(ui::ListCellText(kList, 4321, 1), QStringLiteral("r4321"));

    int visited = 0;
    QString last;
    EXPECT_TRUE(ui::ForEachListRow(kList, 2, [&](int row, const QStringList& cells) {
        EXPECT_EQ(cells.value(0), QString::number(row));
        last = cells.value(1);
        ++visited;
        return true;
    }));
    EXPECT_EQ(visited, 5000);
    EXPECT_EQ(last, QStringLiteral("r4999"));
    EXPECT_EQ(source->passes, 1);

    // Rows added from code end the source.
    ui::AddListRow(kList, {QStringLiteral("neu")});
    EXPECT_FALSE(ui::ListHasRowSource(kList));
    EXPECT_EQ(scenario::Column(kList, 0), QStringList{QStringLiteral("neu")});
    ui::ShowListRowsFrom(kList, std::make_shared<CountingSource>(3));
    ui::ClearListRows(kList);
    EXPECT_FALSE(ui::ListHasRowSource(kList));
    EXPECT_EQ(scenario::Rows(kList), 0);
    // So do rows filled in one pass.
    ui::ShowListRowsFrom(kList, std::make_shared<CountingSource>(3));
    bool given = false;
    EXPECT_EQ(ui::FillListRows(kList,
                               [&](QStringList& cells) {
                                   if (given)
                                       return false;
                                   cells = {QStringLiteral("eins"), QStringLiteral("r")};
                                   return given = true;
                               }),
              1);
    EXPECT_FALSE(ui::ListHasRowSource(kList));
    EXPECT_EQ(scenario::Row(kList, 0), (QStringList{QStringLiteral("eins"), QStringLiteral("r")}));
}

} // namespace
