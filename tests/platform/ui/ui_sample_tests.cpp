// A window like the login dialog, built only from layer operations, renders
// and saves as a PNG. Set VENDRANA_UI_SAMPLE=<file> to keep the picture.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Builds window 69, centred on the screen, with the controls of the login dialog: a caption, a
// two-column report list with two rows and a tooltip, name and password fields with labels, two
// buttons, a checked check box, a date picker, a combo box with one entry, and a status bar of two
// 200-wide fields.
void BuildLoginLikeWindow()
{
    ASSERT_TRUE(ui::CreateNumberedWindow(69, 0, 0, 560, 300, QStringLiteral("Anmeldung"),
                                         ui::WindowTitleBar | ui::WindowSystemMenu | ui::WindowCentredOnScreen));
    ui::CreateLabel(1675, 40, 15, 480, 15, QStringLiteral("Muster GmbH  AT-1010 Wien"));
    ui::CreateReportList(1660, 40, 70, 220, 170, ui::ListGridLines | ui::ListFullRowSelect);
    ui::AddListColumn(1660, QStringLiteral("Kürzel"), 60);
    ui::AddListColumn(1660, QStringLiteral("Name"), 150);
    ui::AddListRow(1660, {QStringLiteral("AD"), QStringLiteral("Administrator")});
    ui::AddListRow(1660, {QStringLiteral("MÜ"), QStringLiteral("Müller")});
    ui::SetControlToolTip(1660, QStringLiteral("Benutzername mit Doppelklick übernehmen"));
    ui::CreateLabel(1670, 280, 70, 100, 20, QStringLiteral("Name"));
    ui::CreateTextField(1680, 280, 90, 230, 20, QStringLiteral("Müller"));
    ui::CreateLabel(1671, 280, 130, 100, 20, QStringLiteral("Passwort"));
    ui::CreateTextField(1681, 280, 150, 230, 20, QStringLiteral("geheim"), ui::FieldPassword);
    ui::CreateButton(1688, 270, 210, 120, 30, QStringLiteral("OK"));
    ui::CreateButton(1689, 400, 210, 120, 30, QStringLiteral("Abbrechen"));
    ui::CreateCheckBox(1690, 40, 250, 200, 20, QStringLiteral("Benutzer ist Verkäufer"));
    ui::SetControlState(1690, 1);
    // A date picker's state counts seconds since 1970, so state 0 shows 01.01.1970.
    ui::CreateDatePicker(1691, 280, 250, 110, 22, 0);
    ui::CreateComboBox(1692, 400, 250, 120, 22);
    ui::AddComboEntry(1692, QStringLiteral("Warengruppe 1"));
    // A combo box's state is a zero-based entry index, so 0 picks its only entry.
    ui::SetControlState(1692, 0);
    ui::AttachStatusBar(90, 69, {200, 200});
    ui::SetStatusText(90, 0, QStringLiteral("Vendrana 1.0"));
    ui::SetStatusText(90, 1, QStringLiteral("Anmeldung"));
    ui::SetControlState(1660, 1);
    ui::FocusControl(1681);
}

TEST(UiSample, LoginLikeWindowRendersAndSaves)
{
    scenario::Scenario s;
    BuildLoginLikeWindow();
    scenario::Pump();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // With the variable set, the picture is written there and kept; otherwise it goes into the
    // temporary folder, which is removed together with dir when the test ends.
    QString file = qEnvironmentVariableIsSet("VENDRANA_UI_SAMPLE") ? qEnvironmentVariable("VENDRANA_UI_SAMPLE")
                                                                   : dir.path() + QStringLiteral("/sample.png");
    ASSERT_TRUE(scenario::Screenshot(69, file));
    QImage picture(file);
    ASSERT_FALSE(picture.isNull());
    // The picture is as wide as the window but may be taller than the 300 the window reports, and
    // the attached status bar leaves that reported height at 300.
    EXPECT_EQ(picture.width(), ui::WindowWidth(69));
    EXPECT_GE(picture.height(), 300);
    EXPECT_EQ(ui::WindowHeight(69), 300);
    scenario::TakeEvents();
}

} // namespace
