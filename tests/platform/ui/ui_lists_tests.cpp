// Report lists: cells, titles, row states, sorting by kind.
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_rows.h"
#include "platform/ui/ui_list_titles.h"
#include "tests/support/ui/scenario.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Builds window 3 with report list 50 and three columns (Text 100, Menge 80, Datum 100), then adds
// the rows in order. Full-row select is the default flag. A failed ASSERT here only leaves the
// helper.
void BuildList(const std::vector<QStringList>& rows, int flags = ui::ListFullRowSelect)
{
    ASSERT_TRUE(ui::CreateNumberedWindow(3, 0, 0, 500, 300, QStringLiteral("Liste"), ui::WindowTitleBar));
    ui::CreateReportList(50, 5, 5, 480, 280, flags);
    ui::AddListColumn(50, QStringLiteral("Text"), 100);
    ui::AddListColumn(50, QStringLiteral("Menge"), 80);
    ui::AddListColumn(50, QStringLiteral("Datum"), 100);
    for (const auto& row : rows)
        ui::AddListRow(50, row);
}

// One sort case: the column to fill, its sort kind, the values in insertion order, and the column
// expected after one header click.
struct SortCase {
    const char* name;
    int column;
    ui::SortKind kind;
    std::vector<QString> values;
    std::vector<QString> ascending;
};

class UiListSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(UiListSort, HeaderClickSortsByKindAndAgainDescending)
{
    const SortCase& c = GetParam();
    scenario::Scenario s;
    std::vector<QStringList> rows;
    for (const QString& v : c.values) {
        // Only the tested column gets a value and the other cells are empty, so nothing else can
        // influence the order.
        QStringList cells{QString(), QString(), QString()};
        cells[c.column] = v;
        rows.push_back(cells);
    }
    BuildList(rows);
    // The list must be made sortable first; the ListNotMadeSortableIgnoresHeaderClicks test shows
    // header clicks do nothing otherwise.
    ui::MakeListSortable(50);
    ui::SetColumnSortKind(50, c.column, c.kind);
    scenario::ClickListHeader(50, c.column);
    QStringList expected;
    for (const QString& v : c.ascending)
        expected.append(v);
    EXPECT_EQ(scenario::Column(50, c.column), expected);
    EXPECT_EQ(ui::ListSortColumn(50), c.column);
    scenario::ClickListHeader(50, c.column);
    // A second click on the same column must give the exact reverse of the ascending order, and
    // ListSortAscending turns false.
    QStringList descending(expected.rbegin(), expected.rend());
    EXPECT_EQ(scenario::Column(50, c.column), descending);
    EXPECT_FALSE(ui::ListSortAscending(50));
}

// Worked readings from the cases: for Decimal, "" sorts between -3 and 1.5, like zero, and both
// "1.5" and "2,25" read as fractions. For Integer, "08x" reads as 8, so it comes before 9. "1.9"
// reads as 1, and "+4" as 4. The day-first "1.1.99" sorts last as 2099, after 15.03.2098. For
// NumbersWithLetters, plain numbers come first by value (9, 10, 100), then the lettered ones: LS1,
// RE9, RE10.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiListSort,
    ::testing::Values(
        SortCase{"Decimal", 1, ui::SortDecimal, {"10", "1.5", "2,25", "-3", ""}, {"-3", "", "1.5", "2,25", "10"}},
        // Amounts compare exactly, also where a binary double cannot tell them apart.
        SortCase{"DecimalExact", 1, ui::SortDecimal, {"100000000000000001", "100000000000000000,5", "100000000000000000"},
                 {"100000000000000000", "100000000000000000,5", "100000000000000001"}},
        SortCase{"Integer", 1, ui::SortInteger, {"10", "9", "100", "08x"}, {"08x", "9", "10", "100"}},
        // Leading blanks and tabs are skipped, the sign is read, the rest ignored.
        SortCase{"DecimalLeadingBlanks", 1, ui::SortDecimal, {"\t5", " 12,5", "-0.5", "3abc", ".25"},
                 {"-0.5", ".25", "3abc", "\t5", " 12,5"}},
        SortCase{"IntegerLeadingBlanks", 1, ui::SortInteger, {"\t20", "3", " -7", "+4", "1.9"},
                 {" -7", "1.9", "3", "+4", "\t20"}},
        // Short forms, dates before 1970, two-digit years as 2000 + yy, and a
        // date that does not exist sorts first like an empty one.
        SortCase{"DateDayFirstShortFormsAndOldDates", 2, ui::SortDateDayFirst,
                 {"1.2.24", "31.12.1969", "05.06.1950", "31.02.2024", "1.1.99", "15.03.2098"},
                 {"31.02.2024", "05.06.1950", "31.12.1969", "1.2.24", "15.03.2098", "1.1.99"}},
        SortCase{"DateMonthFirstShortFormsAndOldDates", 2, ui::SortDateMonthFirst,
                 {"2/1/24", "12/31/1969", "13/01/2024", "1/2/1901"},
                 {"13/01/2024", "1/2/1901", "12/31/1969", "2/1/24"}},
        SortCase{"DateDayFirst", 2, ui::SortDateDayFirst,
                 {"01.02.2024", "31.12.2023", "15.01.2024", ""},
                 {"", "31.12.2023", "15.01.2024", "01.02.2024"}},
        SortCase{"DateMonthFirst", 2, ui::SortDateMonthFirst,
                 {"02/01/2024", "12/31/2023", "01/15/2024"},
                 {"12/31/2023", "01/15/2024", "02/01/2024"}},
        SortCase{"TextNoCase", 0, ui::SortTextNoCase, {"beta", "Alpha", "Äpfel", "gamma"},
                 {"Alpha", "Äpfel", "beta", "gamma"}},
        // Names in German alphabetical order.
        SortCase{"NamesInTheGermanAlphabet", 0, ui::SortTextNoCase,
                 {"Zubehör", "Łukasz", "adler", "Zebra", "Ärzte", "zubehör", "Mann"},
                 {"adler", "Ärzte", "Łukasz", "Mann", "Zebra", "zubehör", "Zubehör"}},
        // Document numbers by their value, with or without letters.
        SortCase{"NumbersWithLetters", 0, ui::SortNumber, {"10", "9", "RE10", "LS1", "RE9", "100"},
                 {"9", "10", "100", "LS1", "RE9", "RE10"}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

// Sorting column 1 by decimal value orders 1, 2, 10, giving rows c, b, a.
TEST(UiLists, SortingKeepsRowsTogetherWithTheirSelection)
{
    scenario::Scenario s;
    BuildList({{"b", "2", ""}, {"a", "10", ""}, {"c", "1", ""}});
    ui::SetColumnSortKind(50, 1, ui::SortDecimal);
    // State 1 selects row 1, "a". After sorting, the selection must follow "a" to row 2, not stay
    // at index 1.
    ui::SetControlState(50, 1); // "a"
    ui::SortListByColumn(50, 1, true);
    EXPECT_EQ(scenario::Row(50, 0), (QStringList{"c", "1", ""}));
    EXPECT_EQ(scenario::Row(50, 2), (QStringList{"a", "10", ""}));
    EXPECT_EQ(ui::ControlState(50), 2);
    EXPECT_EQ(ui::ControlText(50), QStringLiteral("a"));
}

// Without MakeListSortable, a header click leaves the insertion order b, a.
TEST(UiLists, ListNotMadeSortableIgnoresHeaderClicks)
{
    scenario::Scenario s;
    BuildList({{"b", "", ""}, {"a", "", ""}});
    scenario::ClickListHeader(50, 0);
    EXPECT_EQ(scenario::Column(50, 0), (QStringList{"b", "a"}));
}

TEST(UiLists, CellsTitlesAndRows)
{
    scenario::Scenario s;
    // The first row has four cells, and the fourth is dropped (column 3 reads empty). The second
    // row has one cell, and its missing cells read empty.
    BuildList({{"a", "1", "x", "ignored"}, {"b"}});
    EXPECT_EQ(ui::ListRowCount(50), 2);
    EXPECT_EQ(ui::ListColumnCount(50), 3);
    // Row -1 addresses the column title, for reading and also for SetListCellText below.
    EXPECT_EQ(ui::ListCellText(50, -1, 1), QStringLiteral("Menge"));
    EXPECT_EQ(ui::ListCellText(50, 0, 2), QStringLiteral("x"));
    EXPECT_EQ(ui::ListCellText(50, 0, 3), QString());
    EXPECT_EQ(ui::ListCellText(50, 1, 1), QString());
    EXPECT_EQ(ui::ListCellText(50, 7, 0), QString());
    ui::SetListCellText(50, -1, 1, QStringLiteral("Quantity"));
    ui::SetListCellText(50, 1, 1, QStringLiteral("5"));
    EXPECT_EQ(ui::ListCellText(50, -1, 1), QStringLiteral("Quantity"));
    EXPECT_EQ(ui::ListCellText(50, 1, 1), QStringLiteral("5"));
    // Inserting at index 0 returns 0, making the rows first, a, b.
    EXPECT_EQ(ui::AddListRow(50, {"first"}, 0), 0);
    EXPECT_EQ(ui::ListCellText(50, 0, 0), QStringLiteral("first"));
    // AddListRowText splits the text on newlines into cells and appends the result as row 3.
    EXPECT_EQ(ui::AddListRowText(50, QStringLiteral("z\n9\n01.01.2020")), 3);
    EXPECT_EQ(scenario::Row(50, 3), (QStringList{"z", "9", "01.01.2020"}));
    // Removing "first" leaves a, b, z, so "a" is back at row 0.
    ui::RemoveListRow(50, 0);
    EXPECT_EQ(ui::ListRowCount(50), 3);
    EXPECT_EQ(ui::ListCellText(50, 0, 0), QStringLiteral("a"));
    ui::ClearListRows(50);
    EXPECT_EQ(ui::ListRowCount(50), 0);
    EXPECT_EQ(ui::ListColumnWidth(50, 1), 80) << "clearing rows keeps the columns";
    // With no rows left, the state is -1, meaning nothing is selected.
    EXPECT_EQ(ui::ControlState(50), -1);
}

// Titles are drawn in the list's own font (never in bold), and are measured
// in it: a column widened to its title holds the title and the header's
// margins, and the header is high enough for the title.
TEST(UiLists, TitlesAreMeasuredInTheFontTheyAreDrawnIn)
{
    scenario::Scenario s;
    BuildList({{"a", "1", "x"}});
    const QString title = QStringLiteral("Verkaufspreis brutto je Einheit");
    ui::SetListCellText(50, -1, 0, title);
    // The column is narrowed to 10 pixels, so widening must grow it to fit the title.
    ui::SetListColumnWidth(50, 0, 10);
    auto* view = qobject_cast<QTableView*>(ui::ControlWidget(50));
    ASSERT_NE(view, nullptr);
    QHeaderView* header = view->horizontalHeader();
    EXPECT_FALSE(header->highlightSections());
    EXPECT_TRUE(header->sectionsClickable());
    const QFontMetrics drawn(header->font());
    // The expected width is the title's advance in the header font plus the style's header margin
    // on both sides.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int widened = ui::WidenListColumnToTitle(50, 0);
    EXPECT_EQ(widened, drawn.horizontalAdvance(title) + 2 * margin);
    EXPECT_EQ(ui::ListColumnWidth(50, 0), widened);
    EXPECT_GE(header->sizeHint().height(), drawn.height());
    // A second call on a column already wide enough returns the same width and leaves it
    // unchanged.
    EXPECT_EQ(ui::WidenListColumnToTitle(50, 0), widened) << "a wide enough column stays as it is";
}

// Filling a list in one pass replaces its rows as ClearListRows and AddListRow
// would: fresh rows (no tick, colour or selection left from the rows before,
// however often the list is refilled), extra cells dropped, the sort column
// and arrow kept with the new rows unsorted, a source ended. The cells handed
// over are those of rows no longer shown, and texts written into them in
// place leave nothing of the old texts behind.
TEST(UiLists, FillingInOnePassReplacesEveryRow)
{
    scenario::Scenario s;
    // Check boxes are turned on so RowTicked can be set and later checked as cleared.
    BuildList({{"b", "2", ""}, {"a", "1", ""}, {"c", "3", ""}}, ui::ListFullRowSelect | ui::ListCheckBoxes);
    ui::MakeListSortable(50);
    // After sorting, the rows are a, b, c; the tick, selection and colours set next apply to these
    // sorted rows.
    ui::SortListByColumn(50, 0, true);
    ui::SetListRowState(50, 1, ui::RowSelected | ui::RowTicked);
    ui::SetListRowColours(50, 0, 255, -1);
    ui::SetListCellColours(50, 0, 2, 128, 65280);
    // FillListRows calls the callback once per new row with a cell list to fill, stops when it
    // returns false, and returns the number of rows taken. Texts are written with truncate and +=,
    // so any old text left in a reused cell would show in the results.
    const auto fill = [](std::vector<QStringList> rows) {
        std::size_t next = 0;
        return ui::FillListRows(50, [&](QStringList& cells) {
            // Reused cells come from shown rows, so there are at most three of them.
            EXPECT_LE(cells.size(), 3) << "cells of a shown row at most";
            if (next == rows.size())
                return false;
            const QStringList& row = rows[next++];
            // Resizing to the row's length drops any extra handed-in cells when the new row is
            // shorter.
            cells.resize(row.size());
            for (qsizetype i = 0; i < row.size(); ++i) {
                cells[i].truncate(0);
                cells[i] += row[i];
            }
            return true;
        });
    };
    // Two rows are taken. The fourth cell "dropped" is discarded, as column 3 reading empty
    // confirms.
    EXPECT_EQ(fill({{"z", "9", "x", "dropped"}, {"y"}}), 2);
    EXPECT_EQ(ui::ListRowCount(50), 2);
    EXPECT_EQ(scenario::Row(50, 0), (QStringList{"z", "9", "x"}));
    EXPECT_EQ(ui::ListCellText(50, 0, 3), QString());
    EXPECT_EQ(ui::ListCellText(50, 1, 0), QStringLiteral("y"));
    // The selection made before the fill is gone.
    EXPECT_EQ(ui::ControlState(50), -1);
    // The sort column and direction are kept even though the new rows are not re-sorted: z stays
    // before y.
    EXPECT_EQ(ui::ListSortColumn(50), 0);
    EXPECT_TRUE(ui::ListSortAscending(50));
    // Each round alternates four rows and one row, so cells are reused from both a longer and a
    // shorter earlier list.
    for (int round = 0; round < 3; ++round) {
        // Longer, shorter and longer again: each time exactly the rows given.
        EXPECT_EQ(fill({{"p", "1"}, {"q", "2"}, {"r", "3"}, {"s", "4"}}), 4);
        EXPECT_EQ(scenario::Column(50, 0), (QStringList{"p", "q", "r", "s"}));
        for (int row = 0; row < 4; ++row) {
            // Every new row has state 0 and no front or back colour (-1), even after the previous
            // round ticked row 3 and coloured cell (2, 2).
            EXPECT_EQ(ui::ListRowState(50, row), 0);
            EXPECT_EQ(ui::ListCellColour(50, row, 0, ui::ColourFront), -1);
            EXPECT_EQ(ui::ListCellColour(50, row, 2, ui::ColourBack), -1);
        }
        ui::SetListRowState(50, 3, ui::RowTicked);
        ui::SetListCellColours(50, 2, 2, 128, 65280);
        EXPECT_EQ(fill({{"t"}}), 1);
        EXPECT_EQ(scenario::Column(50, 0), QStringList{"t"});
        EXPECT_EQ(ui::ListRowState(50, 0), 0);
    }
    // An empty fill returns 0 and leaves the list empty.
    EXPECT_EQ(fill({}), 0);
    EXPECT_EQ(ui::ListRowCount(50), 0);

    // No report list: nothing is asked for.
    ui::CreateTextField(60, 5, 5, 50, 20, QString());
    bool asked = false;
    // Control 60 is a text field, not a report list: the call returns -1 and never calls the
    // callback.
    EXPECT_EQ(ui::FillListRows(60, [&](QStringList&) { return asked = true; }), -1);
    EXPECT_FALSE(asked);
}

TEST(UiLists, RowStatesSelectAndTick)
{
    scenario::Scenario s;
    // Multi-select is needed so that rows 0 and 2 can be selected together.
    BuildList({{"a"}, {"b"}, {"c"}}, ui::ListCheckBoxes | ui::ListMultiSelect | ui::ListFullRowSelect);
    ui::SetListRowState(50, 0, ui::RowSelected);
    ui::SetListRowState(50, 2, ui::RowSelected | ui::RowTicked);
    EXPECT_EQ(ui::ListRowState(50, 0), ui::RowSelected);
    EXPECT_EQ(ui::ListRowState(50, 1), 0);
    EXPECT_EQ(ui::ListRowState(50, 2), ui::RowSelected | ui::RowTicked);
    EXPECT_EQ(ui::SelectedListRows(50), (QList<int>{0, 2}));
    // State 0 clears the selection and the tick together.
    ui::SetListRowState(50, 2, 0);
    EXPECT_EQ(ui::ListRowState(50, 2), 0);
    scenario::TakeEvents();
    // A tick made by the user, unlike SetListRowState, queues ActionTextChanged.
    scenario::TickListRow(50, 1, true);
    EXPECT_EQ(ui::ListRowState(50, 1) & ui::RowTicked, ui::RowTicked);
    scenario::ExpectEvent(ui::EventControl, 50, ui::ActionTextChanged);
}

TEST(UiLists, KeyboardSelectionQueuesChange)
{
    scenario::Scenario s;
    BuildList({{"a"}, {"b"}});
    scenario::ClickListRow(50, 0);
    scenario::TakeEvents();
    // KeyDown moves from row 0 to row 1 and queues a change; the click's own events were drained
    // first.
    scenario::Key(ui::KeyDown);
    EXPECT_EQ(ui::ControlState(50), 1);
    scenario::ExpectEvent(ui::EventControl, 50, ui::ActionTextChanged);
}

TEST(UiLists, RightAlignedColumnsAndRowColours)
{
    scenario::Scenario s;
    BuildList({{"a", "1.00"}});
    // The alignment is read back from the model's TextAlignmentRole for cell (0, 1).
    ui::RightAlignListColumn(50, 1);
    // Front 255 and back 65280 must come out of the model as QColor(255, 0, 0) and QColor(0, 255,
    // 0).
    ui::SetListRowColours(50, 0, 255, 65280);
    auto* view = qobject_cast<QAbstractItemView*>(ui::ControlWidget(50));
    ASSERT_NE(view, nullptr);
    QModelIndex cell = view->model()->index(0, 1);
    EXPECT_TRUE(view->model()->data(cell, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
    EXPECT_EQ(view->model()->data(cell, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(view->model()->data(cell, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
}

TEST(UiLists, CellColoursStandOverTheRowColoursAndMoveWithTheRow)
{
    scenario::Scenario s;
    BuildList({{"b", "1", "x"}, {"a", "2", "y"}});
    // Composed as r + 256·g + 65536·b with each part 105, so it reads back as QColor(105, 105,
    // 105).
    const int grey = 105 + 256 * 105 + 65536 * 105;
    ui::SetListRowColours(50, 0, 255, 65280);
    // Back colour -1 on the cell leaves the row's background in place, so cell (0, 2) shows grey
    // text on green.
    ui::SetListCellColours(50, 0, 2, grey, -1);
    auto* view = qobject_cast<QAbstractItemView*>(ui::ControlWidget(50));
    ASSERT_NE(view, nullptr);
    const QModelIndex own = view->model()->index(0, 2);
    const QModelIndex rowOnly = view->model()->index(0, 1);
    EXPECT_EQ(view->model()->data(own, Qt::ForegroundRole).value<QColor>(), QColor(105, 105, 105));
    EXPECT_EQ(view->model()->data(own, Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0));
    EXPECT_EQ(view->model()->data(rowOnly, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(ui::ListCellColour(50, 0, 2, ui::ColourFront), grey);
    EXPECT_EQ(ui::ListCellColour(50, 0, 1, ui::ColourFront), 255);
    EXPECT_EQ(ui::ListCellColour(50, 0, 2, ui::ColourBack), 65280);
    // Row 1 has no colours at all: ListCellColour returns -1 and the model has no ForegroundRole
    // value.
    EXPECT_EQ(ui::ListCellColour(50, 1, 2, ui::ColourFront), -1);
    EXPECT_FALSE(view->model()->data(view->model()->index(1, 2), Qt::ForegroundRole).isValid());

    // Sorting moves the cell's colour with its row.
    ui::MakeListSortable(50);
    // The ascending sort by column 0 gives a, b, so row "b" moves to index 1 and its grey cell
    // moves with it.
    ui::SortListByColumn(50, 0, true);
    EXPECT_EQ(ui::ListCellText(50, 1, 0), QStringLiteral("b"));
    EXPECT_EQ(ui::ListCellColour(50, 1, 2, ui::ColourFront), grey);
    EXPECT_EQ(ui::ListCellColour(50, 0, 2, ui::ColourFront), -1);
    // A column taken out takes its cells' colours with it.
    ui::RemoveListColumn(50, 1);
    EXPECT_EQ(ui::ListCellColour(50, 1, 1, ui::ColourFront), grey);
    // Out of range: nothing happens.
    ui::SetListCellColours(50, 5, 0, grey, -1);
    ui::SetListCellColours(50, 0, 9, grey, -1);
    EXPECT_EQ(ui::ListCellColour(50, 0, 9, ui::ColourFront), -1);
}

} // namespace
