// The generic control operations over every kind of control: text, state,
// attributes and colours go to the right widget property for each kind, and
// kinds without such a value ignore it.
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

#include <QApplication>
#include <QDate>
#include <QPalette>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace ui = platform::ui;

namespace {

// Runs every control kind through the generic operations from one parameter table. Each KindCase
// names a creator that makes control kControl in window 5, the values to set and what reading them
// back must give. The fixture builds the window and the control before each test. The three
// parameterised tests then check text and state round trips, the two attributes, and the front and
// back colours against the kind's palette roles, and that none of these calls from code queues an
// event. Separate tests cover combo box button colours and the answers for a control that does not
// exist.
constexpr int kControl = 30;

// seconds since 1970-01-01 of a day (wall clock), as platform/time counts them
std::int64_t DateOf(int year, int month, int day) { return QDate(1970, 1, 1).daysTo(QDate(year, month, day)) * 86400; }

// One row of the table. A kind that ignores a setter carries the read-back its control gives
// instead, such as an empty text or a state of 0.
struct KindCase {
    const char* name;
    ui::ControlKind kind;
    bool (*create)(); // makes control kControl in the target window
    QString text;     // given to SetControlText
    QString textRead; // ControlText right after
    // Given to SetControlState; for the date kinds it is a DateOf value, for example DateOf(1970,
    // 1, 2) is 86400.
    std::int64_t state;
    // ControlState right after; it differs from state where the kind ignores it, as the image box
    // reading -1.
    std::int64_t stateRead;
    int maximumRead; // ControlAttribute(AttributeMaximum) after setting it to 50
    // ControlAttribute(FieldMaximumLength) after setting it to 12; a ranged
    // kind (spin, progress bar, track bar) ignores it and answers any
    // attribute but the minimum with its maximum
    int lengthRead;
    // Palette role that SetControlColours writes the front colour to for this kind.
    QPalette::ColorRole front;
    QPalette::ColorRole back;
    bool paintsBackground; // fills its background once a back colour is set
};

// names the case in test names and failure messages
void PrintTo(const KindCase& k, std::ostream* os) { *os << k.name; }

// Gives list-like controls the two entries rot and blau, so that index 1 and the text blau both
// exist to select.
void AddEntries()
{
    for (const char* entry : {"rot", "blau"})
        ui::AddComboEntry(kControl, QString::fromUtf8(entry));
}

// Each row gives text in, text out, state in, state out, maximum read, length read, front and back
// roles, and background fill. Some rows stand out. The editor turns LF CR into CR LF, and the spin
// trims " 42 " to 42. The calendar ignores its text and keeps 15.01.2024. Only the text field
// keeps a maximum length, 12. The ranged kinds read 50 for both attributes.
const KindCase kCases[] = {
    {"Label", ui::ControlKind::Label,
     [] { return ui::CreateLabel(kControl, 5, 5, 200, 40, QStringLiteral("x")); },
     QStringLiteral("Zeile 1\n\rZeile 2"), QStringLiteral("Zeile 1\n\rZeile 2"), 1, 0, 0, 0, QPalette::WindowText,
     QPalette::Window, true},
    {"TextField", ui::ControlKind::TextField,
     [] { return ui::CreateTextField(kControl, 5, 5, 200, 22, QString()); }, QStringLiteral("Müller"),
     QStringLiteral("Müller"), 1, 0, 0, 12, QPalette::Text, QPalette::Base, false},
    {"TextEditor", ui::ControlKind::TextEditor, [] { return ui::CreateTextEditor(kControl, 5, 5, 200, 80); },
     QStringLiteral("eins\n\rzwei"), QStringLiteral("eins\r\nzwei"), 1, 0, 0, 0, QPalette::Text, QPalette::Base,
     false},
    {"ToggleButton", ui::ControlKind::Button,
     [] { return ui::CreateButton(kControl, 5, 5, 100, 30, QStringLiteral("x"), ui::ButtonToggle); },
     QStringLiteral("Speichern"), QStringLiteral("Speichern"), 1, 1, 0, 0, QPalette::ButtonText, QPalette::Button,
     false},
    {"MultiLineButton", ui::ControlKind::Button,
     [] { return ui::CreateButton(kControl, 5, 5, 100, 40, QStringLiteral("x"), ui::ButtonMultiLine); },
     QStringLiteral("Neuer\n\rKunde"), QStringLiteral("Neuer\n\rKunde"), 1, 0, 0, 0, QPalette::ButtonText,
     QPalette::Button, false},
    {"ImageButton", ui::ControlKind::ImageButton,
     [] { return ui::CreateImageButton(kControl, 5, 5, 40, 40, -1, ui::ButtonToggle); }, QStringLiteral("Bild"),
     QStringLiteral("Bild"), 1, 1, 0, 0, QPalette::ButtonText, QPalette::Button, false},
    {"CheckBox", ui::ControlKind::CheckBox,
     [] { return ui::CreateCheckBox(kControl, 5, 5, 200, 22, QStringLiteral("x"), ui::CheckBoxThreeState); },
     QStringLiteral("Rabatt"), QStringLiteral("Rabatt"), 2, 2, 0, 0, QPalette::WindowText, QPalette::Window, true},
    {"OptionButton", ui::ControlKind::OptionButton,
     [] { return ui::CreateOptionButton(kControl, 5, 5, 200, 22, QStringLiteral("x")); }, QStringLiteral("Bar"),
     QStringLiteral("Bar"), 1, 1, 0, 0, QPalette::WindowText, QPalette::Window, true},
    {"GroupBox", ui::ControlKind::GroupBox,
     [] { return ui::CreateGroupBox(kControl, 5, 5, 200, 100, QStringLiteral("x")); }, QStringLiteral("Adresse"),
     QStringLiteral("Adresse"), 1, 0, 0, 0, QPalette::WindowText, QPalette::Window, true},
    {"Container", ui::ControlKind::Container, [] { return ui::CreateContainer(kControl, 5, 5, 200, 100); },
     QStringLiteral("x"), QString(), 1, 0, 0, 0, QPalette::WindowText, QPalette::Window, true},
    {"TabPanel", ui::ControlKind::TabPanel,
     [] {
         // Only the creation result is returned; the two pages give state 1 a second page to
         // select.
         bool made = ui::CreateTabPanel(kControl, 5, 5, 300, 200);
         ui::AddTabPage(kControl, QStringLiteral("Kopf"));
         ui::AddTabPage(kControl, QStringLiteral("Positionen"));
         return made;
     },
     QStringLiteral("Belegkopf"), QStringLiteral("Belegkopf"), 1, 1, 0, 0, QPalette::WindowText, QPalette::Window,
     false},
    {"ComboBox", ui::ControlKind::ComboBox,
     [] {
         // Entries go in after creation, so the text blau names an existing entry.
         bool made = ui::CreateComboBox(kControl, 5, 5, 200, 22);
         AddEntries();
         return made;
     },
     QStringLiteral("blau"), QStringLiteral("blau"), 0, 0, 0, 0, QPalette::Text, QPalette::Base, false},
    {"EditableComboBox", ui::ControlKind::ComboBox,
     [] {
         // The editable box reads back grün although it is not one of its entries.
         bool made = ui::CreateComboBox(kControl, 5, 5, 200, 22, ui::ComboEditable);
         AddEntries();
         return made;
     },
     QStringLiteral("grün"), QStringLiteral("grün"), 1, 1, 0, 0, QPalette::Text, QPalette::Base, false},
    {"ReportList", ui::ControlKind::ReportList,
     [] {
         // One column and two rows make row index 1 valid for the state round trip; this kind
         // reads back an empty text.
         bool made = ui::CreateReportList(kControl, 5, 5, 300, 200);
         ui::AddListColumn(kControl, QStringLiteral("Nr."), 80);
         ui::AddListRow(kControl, {QStringLiteral("K1")});
         ui::AddListRow(kControl, {QStringLiteral("K2")});
         return made;
     },
     QStringLiteral("x"), QString(), 1, 1, 0, 0, QPalette::Text, QPalette::Base, false},
    {"ListBox", ui::ControlKind::ListBox,
     [] {
         // With two entries, state 1 selects the second one, blau.
         bool made = ui::CreateListBox(kControl, 5, 5, 200, 100);
         AddEntries();
         return made;
     },
     QStringLiteral("x"), QString(), 1, 1, 0, 0, QPalette::Text, QPalette::Base, false},
    {"DatePicker", ui::ControlKind::DatePicker,
     [] { return ui::CreateDatePicker(kControl, 5, 5, 120, 22, DateOf(2024, 2, 29)); },
     QStringLiteral("05.06.2023"), QStringLiteral("05.06.2023"), DateOf(1999, 12, 31), DateOf(1999, 12, 31), 0, 0,
     QPalette::Text, QPalette::Base, false},
    {"Calendar", ui::ControlKind::Calendar,
     [] { return ui::CreateCalendar(kControl, 5, 5, 250, 200, DateOf(2024, 1, 15)); }, QStringLiteral("05.06.2023"),
     QStringLiteral("15.01.2024"), DateOf(2000, 2, 29), DateOf(2000, 2, 29), 0, 0, QPalette::Text, QPalette::Base,
     false},
    {"Spin", ui::ControlKind::Spin, [] { return ui::CreateSpin(kControl, 5, 5, 60, 22, 0, 99); },
     QStringLiteral(" 42 "), QStringLiteral("42"), 7, 7, 50, 50, QPalette::Text, QPalette::Base, false},
    {"ProgressBar", ui::ControlKind::ProgressBar,
     [] { return ui::CreateProgressBar(kControl, 5, 5, 200, 20, 0, 10); }, QStringLiteral("x"), QString(), 4, 4, 50,
     50, QPalette::Highlight, QPalette::Base, false},
    {"TrackBar", ui::ControlKind::TrackBar, [] { return ui::CreateTrackBar(kControl, 5, 5, 200, 30, 0, 10); },
     QStringLiteral("x"), QString(), 6, 6, 50, 50, QPalette::WindowText, QPalette::Window, false},
    // no picture 5 is loaded: the box shows none
    {"ImageBox", ui::ControlKind::ImageBox, [] { return ui::CreateImageBox(kControl, 5, 5, 40, 40, -1); },
     QStringLiteral("x"), QString(), 5, -1, 0, 0, QPalette::WindowText, QPalette::Window, true},
};

// The Scenario member is constructed with the fixture, before SetUp runs, so the window and
// control are made inside it.
class UiControlKinds : public ::testing::TestWithParam<KindCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui::CreateNumberedWindow(5, 0, 0, 500, 400, QStringLiteral("Kontrollen"), ui::WindowTitleBar));
        // A creator returning false is a fatal failure in SetUp, so the test body does not run on
        // a half-made control.
        ASSERT_TRUE(GetParam().create());
    }
    scenario::Scenario s_;
};

TEST_P(UiControlKinds, TextAndStateRoundTripWithoutEvents)
{
    const KindCase& k = GetParam();
    EXPECT_EQ(ui::ControlKindOf(kControl), k.kind);
    ui::SetControlText(kControl, k.text);
    EXPECT_EQ(ui::ControlText(kControl), k.textRead);
    ui::SetControlState(kControl, k.state);
    EXPECT_EQ(ui::ControlState(kControl), k.stateRead);
    // TakeEvents returns what the setters queued; text and state set by code must queue none.
    EXPECT_TRUE(scenario::TakeEvents().empty()) << "values set by code queue nothing";
}

TEST_P(UiControlKinds, AttributesOnlyWhereTheKindHasThem)
{
    const KindCase& k = GetParam();
    // Every kind gets both attributes; kinds without a maximum read 0.
    ui::SetControlAttribute(kControl, ui::AttributeMaximum, 50);
    EXPECT_EQ(ui::ControlAttribute(kControl, ui::AttributeMaximum), k.maximumRead);
    ui::SetControlAttribute(kControl, ui::FieldMaximumLength, 12);
    EXPECT_EQ(ui::ControlAttribute(kControl, ui::FieldMaximumLength), k.lengthRead);
    EXPECT_TRUE(scenario::TakeEvents().empty());
}

TEST_P(UiControlKinds, ColoursGoToTheKindsRolesAndBack)
{
    const KindCase& k = GetParam();
    QWidget* widget = ui::ControlWidget(kControl);
    ASSERT_NE(widget, nullptr);
    // Colours carry red in the low byte, so 0x0000FF reads back as QColor(255, 0, 0) and 0x00FF00
    // as green. QueryControlColour returns the numbers as they were given.
    ui::SetControlColours(kControl, 0x0000FF, 0x00FF00);
    EXPECT_EQ(widget->palette().color(k.front), QColor(255, 0, 0));
    EXPECT_EQ(widget->palette().color(k.back), QColor(0, 255, 0));
    EXPECT_EQ(ui::QueryControlColour(kControl, ui::ColourFront), 0x0000FF);
    EXPECT_EQ(ui::QueryControlColour(kControl, ui::ColourBack), 0x00FF00);
    // Only kinds marked paintsBackground are checked for autoFillBackground; the others are not
    // checked.
    if (k.paintsBackground) {
        EXPECT_TRUE(widget->autoFillBackground());
    }

    // SystemColour resets both roles to the application palette and, for filling kinds, turns the
    // background fill off again.
    ui::SetControlColours(kControl, ui::SystemColour, ui::SystemColour);
    EXPECT_EQ(widget->palette().color(k.front), QApplication::palette().color(k.front));
    EXPECT_EQ(widget->palette().color(k.back), QApplication::palette().color(k.back));
    if (k.paintsBackground) {
        EXPECT_FALSE(widget->autoFillBackground());
    }
}

// Each case's name becomes the test name suffix, so the names must be unique and made only of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Every, UiControlKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Besides the Text and Base roles in the table, a combo box also gets the colours in ButtonText
// and Button.
TEST(UiControlColours, ComboBoxesColourTheirButtonToo)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(5, 0, 0, 300, 100, QStringLiteral("Kontrollen"), ui::WindowTitleBar));
    ASSERT_TRUE(ui::CreateComboBox(kControl, 5, 5, 200, 22));
    ui::SetControlColours(kControl, 0x0000FF, 0x00FF00);
    const QPalette palette = ui::ControlWidget(kControl)->palette();
    EXPECT_EQ(palette.color(QPalette::ButtonText), QColor(255, 0, 0));
    EXPECT_EQ(palette.color(QPalette::Button), QColor(0, 255, 0));
}

// The setters run first on control 30, which was never made, and must do nothing. The readers then
// give None, an empty text, state -1, attribute 0 and colour -1.
TEST(UiControlValues, MissingControlsGiveTheDocumentedDefaults)
{
    scenario::Scenario s;
    ASSERT_TRUE(ui::CreateNumberedWindow(5, 0, 0, 300, 100, QStringLiteral("Kontrollen"), ui::WindowTitleBar));
    ui::SetControlText(kControl, QStringLiteral("x"));
    ui::SetControlState(kControl, 1);
    ui::SetControlAttribute(kControl, ui::AttributeMaximum, 5);
    ui::SetControlColours(kControl, 0, 0);
    EXPECT_EQ(ui::ControlKindOf(kControl), ui::ControlKind::None);
    EXPECT_EQ(ui::ControlText(kControl), QString());
    EXPECT_EQ(ui::ControlState(kControl), -1);
    EXPECT_EQ(ui::ControlAttribute(kControl, ui::AttributeMaximum), 0);
    EXPECT_EQ(ui::QueryControlColour(kControl, ui::ColourFront), -1);
}

} // namespace
