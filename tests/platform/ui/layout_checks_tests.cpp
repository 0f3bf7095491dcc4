// The layout checks of the test support find each kind of fault they name,
// and nothing in a sound window.
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

constexpr int kWindow = 71;

void OpenWindow()
{
    ASSERT_TRUE(ui::CreateNumberedWindow(kWindow, 0, 0, 300, 200, QStringLiteral("Prüfung"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu));
}

// The faults that name `control` (as "control N" with a blank or colon after it).
QStringList FaultsOf(const QStringList& faults, int control)
{
    const QString name = QStringLiteral("control ") + QString::number(control);
    QStringList found;
    for (const QString& fault : faults) {
        const qsizetype at = fault.indexOf(name);
        const qsizetype after = at + name.size();
        if (at >= 0 && (after == fault.size() || fault[after] == QLatin1Char(' ') || fault[after] == QLatin1Char(':')))
            found << fault;
    }
    return found;
}

TEST(LayoutChecks, SoundWindowHasNoFaults)
{
    scenario::Scenario s;
    OpenWindow();
    ui::CreateLabel(1, 10, 10, 280, 20, QStringLiteral("Name"));
    ui::CreateTextField(2, 10, 30, 280, 20, QString());
    ui::CreateGroupBox(3, 10, 60, 280, 80, QStringLiteral("Zahlung"));
    // Made beside the group box but lying in it: a frame around controls.
    ui::CreateCheckBox(4, 20, 80, 200, 20, QStringLiteral("bar"));
    ui::CreateOptionButton(5, 20, 105, 200, 20, QStringLiteral("Karte"));
    ui::CreateButton(6, 190, 160, 100, 30, QStringLiteral("Abbrechen"));
    ui::CreateLabel(7, 10, 160, 170, 30, QStringLiteral("Zwei Zeilen\n\rdie passen"));
    scenario::Pump();
    EXPECT_EQ(scenario::LayoutFaults(kWindow), QStringList());
}

TEST(LayoutChecks, EachFaultIsFoundAndNamed)
{
    scenario::Scenario s;
    OpenWindow();
    struct Case {
        int control;
        const char* fault;
    };
    // Each control below has exactly the fault named.
    ui::CreateLabel(1, 20, 10, 560, 20, QStringLiteral("Zu breit"));                       // leaves the window
    ui::CreateLabel(2, 10, 40, 80, 15, QStringLiteral("Ein Text, der auf keine Zeile passt")); // wraps past its height
    ui::CreateButton(3, 10, 60, 40, 30, QStringLiteral("Übernehmen"));                     // caption wider than the button
    ui::CreateOptionButton(4, 10, 100, 60, 20, QStringLiteral("Einzelplatz-Installation")); // caption past the button
    ui::CreateTextField(5, 150, 40, 100, 20, QString());
    ui::CreateTextField(6, 200, 50, 90, 20, QString()); // overlaps 5
    ui::CreateLabel(7, 10, 130, 60, 20, QStringLiteral("Donaudampfschifffahrt")); // one word wider than the label
    const Case cases[] = {
        {1, "leaves its parent"}, {2, "caption needs"}, {3, "caption needs"}, {4, "caption needs"},
        {5, "overlaps control 6"}, {7, "caption needs"},
    };
    scenario::Pump();
    const QStringList faults = scenario::LayoutFaults(kWindow);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        const QStringList found = FaultsOf(faults, c.control);
        ASSERT_EQ(found.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(found[0].contains(QString::fromUtf8(c.fault))) << found[0].toStdString();
    }
    EXPECT_EQ(faults.size(), std::size(cases)) << faults.join(QLatin1Char('\n')).toStdString();
}

TEST(LayoutChecks, HiddenControlsAndControlsInsideContainersCountInTheirParent)
{
    scenario::Scenario s;
    OpenWindow();
    ui::CreateContainer(10, 10, 10, 100, 100);
    ASSERT_TRUE(ui::OpenControlList(10));
    // Inside the container at (5, 5): fits the container.
    ui::CreateTextField(11, 5, 5, 90, 20, QString());
    // Sticks out of the container though it would fit the window.
    ui::CreateTextField(12, 50, 50, 90, 20, QString());
    ui::CloseControlList();
    // Hidden: neither overlaps nor leaves the window.
    ui::CreateLabel(13, 250, 0, 300, 300, QStringLiteral("verborgen"));
    ui::SetControlHidden(13, true);
    scenario::Pump();
    const QStringList faults = scenario::LayoutFaults(kWindow);
    EXPECT_EQ(FaultsOf(faults, 11), QStringList());
    EXPECT_EQ(FaultsOf(faults, 13), QStringList());
    ASSERT_EQ(FaultsOf(faults, 12).size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(FaultsOf(faults, 12)[0].contains(QStringLiteral("leaves its parent (0, 0, 100 x 100)")));
    EXPECT_EQ(scenario::LayoutFaults(99), QStringList{QStringLiteral("window 99 is not open")});
}

} // namespace
