// Row operations on combo boxes, list boxes and tab panels; list-box keyboard
// events; multi-line and flat-framed controls; monitors and pausing.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Opens window 5 (760 by 500, with a title bar), which every test here uses as the target for new
// controls. A failed ASSERT_TRUE inside this void helper only leaves the helper, so the calling
// test records the failure but keeps running.
void OpenListWindow()
{
    ASSERT_TRUE(ui::CreateNumberedWindow(5, 0, 0, 760, 500, QStringLiteral("Auswertung"), ui::WindowTitleBar));
}

// One parameter case: the name becomes the test-name suffix, and the factory creates the control
// kind under test with the given number and reports whether that worked.
struct EntryCase {
    const char* name;
    bool (*create)(int control);
};

class UiEntryRows : public ::testing::TestWithParam<EntryCase> {};

// Runs the same row script against each entry-control kind, so combo boxes and list boxes must
// agree on indices, insertion and removal.
TEST_P(UiEntryRows, RowOperationsWorkOnTheEntries)
{
    scenario::Scenario s;
    OpenListWindow();
    ASSERT_TRUE(GetParam().create(40));
    // AddListRow returns the index of the new row; an empty text is accepted as a real entry at
    // index 0.
    EXPECT_EQ(ui::AddListRow(40, {QString()}), 0); // the empty entry first
    // Entry controls keep only the first cell, so "ignored" is dropped; the check that column 1
    // reads empty confirms this.
    EXPECT_EQ(ui::AddListRow(40, {QStringLiteral("ZK1"), QStringLiteral("ignored")}), 1);
    EXPECT_EQ(ui::AddListRow(40, {QStringLiteral("ZK2")}), 2);
    // Passing index 1 inserts rather than appends: the rows become "", ZK0, ZK1, ZK2, so the count
    // is 4 and ZK0 is at index 1.
    EXPECT_EQ(ui::AddListRow(40, {QStringLiteral("ZK0")}, 1), 1);
    EXPECT_EQ(ui::ListRowCount(40), 4);
    EXPECT_EQ(ui::ListCellText(40, 1, 0), QStringLiteral("ZK0"));
    EXPECT_EQ(ui::ListCellText(40, 1, 1), QString());
    // Row 9 lies past the end and reads as an empty string rather than failing.
    EXPECT_EQ(ui::ListCellText(40, 9, 0), QString());
    ui::SetListCellText(40, 1, 0, QStringLiteral("ZK9"));
    // ComboEntryText must see the text SetListCellText wrote, for the list-box kind as well.
    EXPECT_EQ(ui::ComboEntryText(40, 1), QStringLiteral("ZK9"));
    // Removing the empty entry at index 0 moves ZK9 up to index 0.
    ui::RemoveListRow(40, 0);
    EXPECT_EQ(ui::ListRowCount(40), 3);
    EXPECT_EQ(ui::ListCellText(40, 0, 0), QStringLiteral("ZK9"));
    EXPECT_TRUE(scenario::TakeEvents().empty()) << "rows added by code queue nothing";
    ui::ClearListRows(40);
    EXPECT_EQ(ui::ListRowCount(40), 0);
}

// The suffix comes from EntryCase::name, so each name must be a distinct valid identifier.
INSTANTIATE_TEST_SUITE_P(
    Kinds, UiEntryRows,
    ::testing::Values(EntryCase{"ComboBox", [](int c) { return ui::CreateComboBox(c, 10, 10, 200, 22); }},
                      EntryCase{"EditableCombo",
                                [](int c) { return ui::CreateComboBox(c, 10, 10, 200, 22, ui::ComboEditable); }},
                      EntryCase{"ListBox", [](int c) { return ui::CreateListBox(c, 10, 10, 200, 120); }}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

TEST(UiListLike, AddingATabPageMakesItReceiveTheFollowingControls)
{
    scenario::Scenario s;
    OpenListWindow();
    // two containers without numbers, each opened at once
    ASSERT_TRUE(ui::CreateContainer(ui::NoControlNumber, 10, 5, 710, 40, ui::ContainerStaticEdge));
    // The option button lands inside the container just opened. EndControlGroup closes that
    // container so the next control goes back to the window.
    ui::CreateOptionButton(30, 5, 5, 100, 20, QStringLiteral("Angebot"));
    ui::EndControlGroup();
    ASSERT_TRUE(ui::CreateContainer(ui::NoControlNumber, 10, 460, 710, 30));
    ui::CreateOptionButton(31, 5, 5, 100, 20, QStringLiteral("Auftrag"));
    ui::EndControlGroup();
    // Created after both groups are closed, so the label must sit directly on window 5's client
    // area.
    ui::CreateLabel(2, 10, 50, 100, 20, QStringLiteral("Filter"));

    // The tab panel opens a group. Each AddListRow on it adds a page and returns its index, and
    // the following controls go onto the newest page until EndControlGroup.
    ASSERT_TRUE(ui::CreateTabPanel(60, 10, 80, 700, 380));
    EXPECT_EQ(ui::AddListRow(60, {QStringLiteral("Beleg-Info")}), 0);
    ui::CreateReportList(50, 10, 10, 600, 300);
    EXPECT_EQ(ui::AddListRow(60, {QStringLiteral("Jahr")}), 1);
    ui::CreateReportList(150, 10, 10, 600, 300);
    EXPECT_EQ(ui::AddListRow(60, {QStringLiteral("Artikel")}), 2);
    ui::CreateDatePicker(126, 10, 10, 100, 22);
    ui::EndControlGroup();
    ui::CreateButton(90, 720, 10, 30, 30, QStringLiteral("OK"));

    auto* tabs = qobject_cast<QTabWidget*>(ui::ControlWidget(60));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(ui::ListRowCount(60), 3);
    EXPECT_EQ(ui::TabTitle(60, 2), QStringLiteral("Artikel"));
    // The number of each unnumbered container is found through the parent widget of its option
    // button. The test expects numbers below -1, distinct from each other.
    const int first = ui::ControlNumberOfWidget(ui::ControlWidget(30)->parentWidget());
    const int second = ui::ControlNumberOfWidget(ui::ControlWidget(31)->parentWidget());
    EXPECT_LT(first, -1);
    EXPECT_LT(second, -1);
    EXPECT_NE(first, second) << "the second unnumbered container does not replace the first";
    EXPECT_EQ(ui::ControlKindOf(first), ui::ControlKind::Container);
    EXPECT_EQ(ui::ControlWidget(2)->parentWidget(), ui::NativeClientArea(5));
    EXPECT_EQ(ui::ControlWidget(50)->parentWidget(), tabs->widget(0));
    EXPECT_EQ(ui::ControlWidget(150)->parentWidget(), tabs->widget(1));
    EXPECT_EQ(ui::ControlWidget(126)->parentWidget(), tabs->widget(2));
    // Button 90 is created after EndControlGroup, so it belongs to the window and not to the last
    // page.
    EXPECT_EQ(ui::ControlWidget(90)->parentWidget(), ui::NativeClientArea(5)) << "the panel is closed";
}

TEST(UiListLike, TabPagesAddedToAnotherWindowDoNotCaptureControls)
{
    scenario::Scenario s;
    OpenListWindow();
    ASSERT_TRUE(ui::CreateTabPanel(60, 10, 10, 300, 200));
    // The second window becomes the target for new controls, while panel 60 stays owned by window
    // 5.
    ASSERT_TRUE(ui::CreateNumberedWindow(6, 0, 0, 300, 200, QStringLiteral("Zweites"), ui::WindowTitleBar));
    EXPECT_EQ(ui::ControlTargetWindow(), 6);
    EXPECT_EQ(ui::WindowOfControl(60), 5);
    // The page is still added and gets index 0, but the next label goes to window 6 and not onto
    // this page.
    EXPECT_EQ(ui::AddListRow(60, {QStringLiteral("Seite")}), 0);
    ui::CreateLabel(7, 0, 0, 50, 20, QStringLiteral("x"));
    EXPECT_EQ(ui::ControlWidget(7)->parentWidget(), ui::NativeClientArea(6));
}

TEST(UiListLike, ListBoxQueuesAChangeWhenTheKeyboardMovesTheSelection)
{
    scenario::Scenario s;
    OpenListWindow();
    ui::CreateListBox(41, 10, 10, 200, 120);
    for (const char* entry : {"A", "B", "C"})
        ui::AddListRow(41, {QString::fromLatin1(entry)});
    // The click is the first selection; every event it queued must be something other than
    // ActionTextChanged.
    scenario::ClickListRow(41, 0);
    const auto clicks = scenario::TakeEvents();
    ASSERT_FALSE(clicks.empty());
    for (const auto& e : clicks)
        EXPECT_NE(e.action, ui::ActionTextChanged) << "a click is a click, not a change";
    // KeyDown moves the selection from row 0 to row 1. ControlState gives the row index, and
    // ControlText gives that entry's text, "B".
    scenario::Key(ui::KeyDown);
    EXPECT_EQ(ui::ControlState(41), 1);
    EXPECT_EQ(ui::ControlText(41), QStringLiteral("B"));
    scenario::ExpectEvent(ui::EventControl, 41, ui::ActionTextChanged);
    // Setting the state from code moves the selection without queueing any event.
    ui::SetControlState(41, 2);
    scenario::ExpectNoEvent();
}

TEST(UiListLike, MultiLineButtonWrapsItsCaptionAndStaysAButton)
{
    scenario::Scenario s;
    OpenListWindow();
    const QString caption = QStringLiteral("Mineralwasser prickelnd 0,5 Liter");
    // Created empty with ButtonMultiLine and given its caption afterwards, to check that
    // SetControlText reaches the wrapping label and ControlText reads it back.
    ui::CreateButton(8101, 0, 70, 120, 70, QString(), ui::ButtonMultiLine);
    ui::CreateButton(8102, 120, 70, 120, 70, caption);
    ui::SetControlText(8101, caption);
    EXPECT_EQ(ui::ControlText(8101), caption);

    auto* wrapping = qobject_cast<QPushButton*>(ui::ControlWidget(8101));
    ASSERT_NE(wrapping, nullptr);
    auto* label = wrapping->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    // Pumping lets layout run before the label's geometry and height are read.
    scenario::Pump();
    const QFontMetrics metrics(label->font());
    // Precondition: the caption is wider than the 120-pixel button, so the fit and height checks
    // only pass if the text really wraps.
    ASSERT_GT(metrics.horizontalAdvance(caption), 120) << "the caption must be too wide for one line";
    EXPECT_LE(label->geometry().right(), wrapping->width());
    EXPECT_GE(label->height(), 2 * metrics.lineSpacing()) << "wrapped onto more than one line";
    // The front colour 255 must show on the inner label as QColor(255, 0, 0), not only on the
    // button.
    ui::SetButtonColours(8101, 255, 65535);
    EXPECT_EQ(label->palette().color(label->foregroundRole()), QColor(255, 0, 0)) << "caption in the key's text colour";

    scenario::TakeEvents();
    // Events are drained first. The inner label must not swallow the click: the button still
    // queues a left click.
    scenario::Click(8101);
    scenario::ExpectEvent(ui::EventControl, 8101, ui::ActionLeftClick);

    // Toggle combined with multi-line. After one click the state must be 1, so the label does not
    // stop the toggling either.
    ui::CreateButton(8070, 0, 0, 110, 40, QStringLiteral("RECHNUNG"), ui::ButtonToggle | ui::ButtonMultiLine);
    scenario::TakeEvents();
    scenario::Click(8070);
    EXPECT_EQ(ui::ControlState(8070), 1);
}

TEST(UiListLike, FlatGroupBoxAndContainerDrawOnePlainLine)
{
    scenario::Scenario s;
    OpenListWindow();
    // The background is set before grabbing, so the border pixels are compared against a known
    // window colour.
    ui::SetWindowBackground(5, ui::SystemColour);
    ui::CreateGroupBox(628, 2, 2, 306, 116, QString(), ui::GroupFlatBorder);
    ui::CreateContainer(610, 320, 2, 200, 116, ui::ContainerFlatBorder);
    scenario::Pump();
    for (int control : {628, 610}) {
        QWidget* widget = ui::ControlWidget(control);
        ASSERT_NE(widget, nullptr);
        const QImage image = widget->grab().toImage();
        // At mid height, pixel 0 must differ from pixel 1, and pixel 1 must equal pixel 5. That
        // proves a single one-pixel line, with no second line beside it.
        const int y = image.height() / 2;
        const QColor edge = image.pixelColor(0, y);
        const QColor inside = image.pixelColor(1, y);
        EXPECT_NE(edge, inside) << control << ": a line at the left edge";
        EXPECT_EQ(inside, image.pixelColor(5, y)) << control << ": one pixel, no second (etched) line";
    }
}

TEST(UiListLike, SortArrowModeZeroSortsWithoutAnArrow)
{
    scenario::Scenario s;
    OpenListWindow();
    for (int list : {50, 51}) {
        // The lists are stacked 200 pixels apart (y 10 and 210) and differ only in the value
        // passed to MakeListSortable below.
        ui::CreateReportList(list, 10, 10 + (list - 50) * 200, 300, 180, ui::ListFullRowSelect);
        ui::AddListColumn(list, QStringLiteral("Nr"), 80);
        // "2" is added before "10", so an integer sort gives 2, 10 ascending and 10, 2 descending.
        ui::AddListRow(list, {QStringLiteral("2")});
        ui::AddListRow(list, {QStringLiteral("10")});
        ui::SetColumnSortKind(list, 0, ui::SortInteger);
    }
    ui::MakeListSortable(50, 3);
    ui::MakeListSortable(51, 0);
    for (int list : {50, 51}) {
        // The first click sorts ascending and the second descending. Both values must sort; the
        // test expects only 3 to show the header arrow.
        scenario::ClickListHeader(list, 0);
        scenario::ClickListHeader(list, 0);
        EXPECT_EQ(scenario::Column(list, 0), (QStringList{"10", "2"})) << list;
    }
    auto header = [](int list) { return qobject_cast<QTableView*>(ui::ControlWidget(list))->horizontalHeader(); };
    EXPECT_TRUE(header(50)->isSortIndicatorShown());
    EXPECT_FALSE(header(51)->isSortIndicatorShown());
}

TEST(UiListLike, MonitorsAndPausing)
{
    scenario::Scenario s;
    ASSERT_GE(ui::CountMonitors(), 1);
    EXPECT_GT(ui::MonitorWidth(0), 0);
    EXPECT_GT(ui::MonitorHeight(0), 0);
    // An index equal to the count is one past the last monitor, and -1 is below the first; both
    // give 0 instead of failing.
    EXPECT_EQ(ui::MonitorWidth(ui::CountMonitors()), 0);
    EXPECT_EQ(ui::MonitorHeight(-1), 0);

    OpenListWindow();
    ui::CreateTextField(20, 10, 10, 100, 22, QString());
    scenario::TakeEvents();
    QElapsedTimer timer;
    timer.start();
    // The queue was emptied just before. The pause must block for at least 60 ms and leave no
    // events pending.
    ui::PauseMilliseconds(60);
    EXPECT_GE(timer.elapsed(), 60);
    EXPECT_EQ(ui::PendingEventCount(), 0);
    // A zero pause is called as well; the test only requires it to return.
    ui::PauseMilliseconds(0);
}

} // namespace
