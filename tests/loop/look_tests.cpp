// The main window with the InfoCenter at the working sizes: every control of
// the start page lies inside its window, and the controls of the button
// column and of the filter row do not overlap. Set VENDRANA_PICTURE_DIR to
// keep a picture of each size.
#include "tests/loop/loop_fixture.h"

#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/ui/layout_checks.h"

#include <QHeaderView>
#include <QRect>
#include <QTableView>
#include <string>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

struct LookCase {
    int width;
    int height;
};

class InfoCenterLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(InfoCenterLook, ControlsFitAndDoNotOverlap)
{
    testsupport::FreshDatabase db;
    scenario::Scenario scene;
    PrepareSession(db.folder());
    SeedMasterData(db);
    db.Insert(QStringLiteral("Notizen"), {{QStringLiteral("Nummer"), QStringLiteral("1")},
                                          {QStringLiteral("Datum"), platform::FormatDateTime(QStringLiteral("%dd.%mm.%yyyy"), platform::CurrentDate())},
                                          {QStringLiteral("NoteText"), QStringLiteral("Rückruf bei Müller wegen Lieferung")},
                                          {QStringLiteral("Benutzer"), QStringLiteral("Alle Benutzer")},
                                          {QStringLiteral("Wiederholung"), QStringLiteral("Wöchentlich")},
                                          {QStringLiteral("Status"), QStringLiteral("offen")}});
    testsupport::OpenDesktopAtSize(GetParam().width, GetParam().height);
    scenario::Pump();

    const QRect window(0, 0, ui::WindowWidth(2), ui::WindowHeight(2));
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(2)) {
        if (ui::ControlHidden(control.number))
            continue;
        // Controls on the tab pages lie in their page, the rest in the window.
        const bool onPage = control.number == 2840 || control.number == 2850 || control.number % 1000 == 150
                            || control.number == 150;
        if (onPage)
            continue;
        EXPECT_TRUE(window.contains(scenario::ControlRect(control.number))) << control.number;
    }
    const int row[] = {830, 840, 832, 842, 833, 843, 831, 841, 834, 844, 845, 846};
    for (int a : row) {
        for (int b : row) {
            // A label and its field share a column, one above the other.
            const bool labelAndField = a >= 830 && a <= 834 && b == a + 10;
            if (a < b && !labelAndField) {
                EXPECT_FALSE(scenario::ControlRect(a).intersects(scenario::ControlRect(b))) << a << " " << b;
            }
        }
    }
    EXPECT_FALSE(scenario::ControlRect(820).intersects(scenario::ControlRect(844)));
    EXPECT_FALSE(scenario::ControlRect(800).intersects(scenario::ControlRect(820)));
    EXPECT_FALSE(scenario::ControlRect(810).intersects(scenario::ControlRect(800)));

    // Every column title of the document lists is shown whole (such as
    // "EingangsrechnungNr" in the number column).
    for (const workspace::InfoCenterTab& tab : workspace::InfoCenterTabs()) {
        if (tab.list < 0)
            continue;
        auto* view = qobject_cast<QTableView*>(scenario::Widget(tab.list, 2));
        ASSERT_NE(view, nullptr) << tab.list;
        const QHeaderView* header = view->horizontalHeader();
        for (int column = 0; column < ui::ListColumnCount(tab.list); ++column) {
            const QString title = ui::ListCellText(tab.list, -1, column);
            const int needed = header->fontMetrics().horizontalAdvance(title) + 8;
            EXPECT_GE(header->sectionSize(column), needed) << title.toStdString();
        }
    }

    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        ui::SaveWindowPicture(0, folder + QStringLiteral("/infocenter_") + platform::IntegerToText(GetParam().width)
                                     + QStringLiteral(".png"));
        // The incoming-invoice tab, for its number column's title.
        ui::SetControlState(820, 8);
        scenario::Pump();
        ui::SaveWindowPicture(0, folder + QStringLiteral("/infocenter_incoming_") + platform::IntegerToText(GetParam().width)
                                     + QStringLiteral(".png"));
        ui::SetControlState(820, 0);
        scenario::Pump();
    }

    // The note dialog: every control inside it.
    scenario::Click(800);
    loop::RunPendingEvents();
    ASSERT_TRUE(ui::WindowExists(102));
    const QRect dialog(0, 0, ui::WindowWidth(102), ui::WindowHeight(102));
    for (const ui::ControlInfo& control : ui::ControlsOfWindow(102)) {
        if (!ui::ControlHidden(control.number)) {
            EXPECT_TRUE(dialog.contains(scenario::ControlRect(control.number))) << control.number;
        }
    }
    if (!folder.isEmpty())
        ui::SaveWindowPicture(102, folder + QStringLiteral("/note_dialog.png"));
    loop::ClearHandlers();
}

INSTANTIATE_TEST_SUITE_P(Sizes, InfoCenterLook,
                         ::testing::Values(LookCase{1024, 768}, LookCase{1920, 1080}, LookCase{800, 600}),
                         [](const ::testing::TestParamInfo<LookCase>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

} // namespace
