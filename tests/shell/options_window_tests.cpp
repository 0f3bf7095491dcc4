// The options window: how stored settings are shown, a round trip of every
// setting through the window, the one-transaction save, decimal commas, the
// counter switches, the receipt logo preview and the look of every tab.
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/shell/options_rules.h"
#include "app/shell/options_window.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "tests/shell/shell_fixture.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

namespace {

namespace ui = platform::ui;
using namespace vendrana;
using namespace vendrana::options;

// ---------------------------------------------------------------------------
// Rules

TEST(OptionsRules, SlidersAndTheirLabels)
{
    struct Case {
        bool left;
        int slider;
        const char* label;
    };
    // Slider position 10 is the zero point, so the label shows the position minus 10 with an
    // explicit sign: 15 gives +5 mm, 0 gives -10 mm and 30 gives +20 mm.
    const Case cases[] = {{true, 15, "Seitenrand links justieren: +5 mm"},
                          {true, 10, "Seitenrand links justieren: 0 mm"},
                          {false, 0, "Seitenrand oben justieren: -10 mm"},
                          {false, 30, "Seitenrand oben justieren: +20 mm"}};
    for (const Case& c : cases)
        EXPECT_EQ(MarginLabel(c.left, c.slider), QString::fromUtf8(c.label));
    // MarginSlider goes the other way and adds 10 to the stored millimetres (-3 becomes 7). A
    // stored 99 is clamped to 30, the top end of the slider.
    EXPECT_EQ(MarginSlider(-3), 7);
    EXPECT_EQ(MarginSlider(99), 30); // out of range stays on the slider
    // The zoom slider sits 25 below the percentage (150 becomes 125). A stored 0 is treated as 100
    // %, which gives 75, and LogoZoomOfSlider reverses the shift so the round trip returns 150.
    EXPECT_EQ(LogoZoomSlider(0), 75); // no value: 100 %
    EXPECT_EQ(LogoZoomSlider(150), 125);
    EXPECT_EQ(LogoZoomOfSlider(LogoZoomSlider(150)), 150);
    EXPECT_EQ(LogoZoomLabel(125), QStringLiteral("Firmenlogo skalieren: 150 %"));
}

TEST(OptionsRules, ChoicesAndTexts)
{
    // The stored next-field key maps to a radio option: ENTER is 1, BILD is 2, and any unknown
    // text falls back to 0.
    EXPECT_EQ(NextFieldKeyOption(QStringLiteral("ENTER")), 1);
    EXPECT_EQ(NextFieldKeyOption(QStringLiteral("BILD")), 2);
    EXPECT_EQ(NextFieldKeyOption(QStringLiteral("tab?")), 0);
    EXPECT_EQ(NextFieldKeyOfOption(2), QStringLiteral("BILD"));
    // A window size text is matched to its option (1280 x 1024 is the fourth); an unmatched text
    // such as "Fenster" falls back to option 0.
    EXPECT_EQ(WindowModeOption(QStringLiteral("1280 x 1024")), 3);
    EXPECT_EQ(WindowModeOption(QStringLiteral("Fenster")), 0);
    // The two decimal counts are joined digit by digit into the stored text, and the flag list
    // becomes a string of 0 and 1 digits in list order.
    EXPECT_EQ(DecimalsText(4, 2), QStringLiteral("42"));
    EXPECT_EQ(DigitsText({1, 0, 1, 1, 0}), QStringLiteral("10110"));
    // A decimal comma is turned into a point before storing; "Inaktiv" switches a counter off,
    // while a numeric text, even "0", counts as active.
    EXPECT_EQ(WithDecimalPoint(QStringLiteral("1,5")), QStringLiteral("1.5"));
    EXPECT_FALSE(CounterActive(QStringLiteral("Inaktiv")));
    EXPECT_TRUE(CounterActive(QStringLiteral("0")));

    // With no print queues there are no combo entries at all, and a search for the empty name
    // finds nothing (-1).
    const QStringList none = ReceiptPrinterEntries({});
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(ReceiptPrinterEntry(none, QString()), -1);
    // Once queues exist, "kein Bondruck" is put first, so each queue moves up by one: "Laser", the
    // second queue, lands at entry 2. An empty stored name picks that first entry, and a name not
    // in the list returns -1.
    const QStringList entries = ReceiptPrinterEntries({QStringLiteral("Bon"), QStringLiteral("Laser")});
    EXPECT_EQ(entries.front(), QStringLiteral("kein Bondruck"));
    EXPECT_EQ(ReceiptPrinterEntry(entries, QString()), 0);
    EXPECT_EQ(ReceiptPrinterEntry(entries, QStringLiteral("Laser")), 2);
    EXPECT_EQ(ReceiptPrinterEntry(entries, QStringLiteral("weg")), -1);
}

// Whole numbers, decimals and counters accept different texts. An empty text passes as whole and
// as decimal but not as a counter. A decimal takes one comma or point with digits on both sides.
// Thousands separators, signs, leading spaces and exponents are refused by all three.
TEST(OptionsRules, NumberFieldsTakeNumbersOfTheirKind)
{
    const struct {
        const char* text;
        bool whole, decimal, counter;
    } cases[] = {
        {"", true, true, false},         {"14", true, true, true},        {"2,50", false, true, false},
        {"0.5", false, true, false},     {"1.234,50", false, false, false}, {"1,2,3", false, false, false},
        {",5", false, false, false},     {"5,", false, false, false},     {"abc", false, false, false},
        {"-3", false, false, false},     {" 7", false, false, false},     {"1e3", false, false, false},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(IsWholeNumberText(text), c.whole) << c.text;
        EXPECT_EQ(IsDecimalNumberText(text), c.decimal) << c.text;
        EXPECT_EQ(IsCounterText(text), c.counter) << c.text;
    }
}

// The preview box is 200 by 200. An image larger than the box is scaled down with its aspect ratio
// kept, and a smaller one keeps its size. For example, 400x100 becomes 200x50, and 100x600 becomes
// 200/600*100 = 33.3, truncated to 33, by 200.
TEST(OptionsRules, ReceiptLogoPreviewFitsIntoItsBox)
{
    struct Case {
        int w, h, fitW, fitH;
    };
    const Case cases[] = {{400, 100, 200, 50}, {150, 100, 150, 100}, {200, 200, 200, 200}, {100, 600, 33, 200}};
    for (const Case& c : cases) {
        const PreviewSize size = FitIntoReceiptLogoBox(c.w, c.h);
        EXPECT_EQ(size.width, c.fitW) << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.fitH) << c.w << "x" << c.h;
    }
}

// ---------------------------------------------------------------------------
// Window

class OptionsWindowTest : public shelltest::ProgramDatabaseTest {
protected:
    // The 1024x768 screen size also decides the page layouts checked at the end and the window
    // size text stored in the round trip test.
    void SetUp() override
    {
        ProgramDatabaseTest::SetUp();
        // The receipt-printer combo lists the queues of the print layer:
        // none here, whatever the machine has installed.
        printers_.SetNamedPrinters({});
        // Control 90 is the status bar that the options window writes its title into, read back
        // through scenario::Status(90, 1).
        UiState.ScreenWidth = 1024;
        UiState.ScreenHeight = 768;
        Session.UserName = QStringLiteral("Chef");
        // Memory must match the database before a window opens, because several tests compare the
        // stored rows and the Settings values after a save.
        LoadSessionSettings(); // as the login does: settings and the label row
        ui::CreateNumberedWindow(MainWindowNo, 0, 0, 1024, 768, QStringLiteral("Vendrana"), ui::WindowTitleBar, -1);
        ui::AttachStatusBar(90, MainWindowNo, {300, 300});
    }
    // Both windows are destroyed only if they still exist, since a test may have destroyed the
    // options window already or never opened it.
    void TearDown() override
    {
        for (int w : {int(OptionsWindowNo), int(MainWindowNo)})
            if (ui::WindowExists(w))
                ui::DestroyNumberedWindow(w);
        ProgramDatabaseTest::TearDown();
    }
    // This hook decides which print queues the print layer reports. Tests set it before opening
    // the window, because the receipt printer combo is filled at open time.
    platform::print::testing::PrintTestHook printers_;

    // Destroying the window first forces OpenOptionsWindow to read every control's value from the
    // database and memory again rather than reuse a window that is still open.
    void Reopen()
    {
        if (ui::WindowExists(OptionsWindowNo))
            ui::DestroyNumberedWindow(OptionsWindowNo);
        OpenOptionsWindow();
    }
    // The column name is pasted into the SQL text, so only literal column names may be passed.
    // Einstellungen is read as a table with a single row.
    QString Stored(const char* column)
    {
        return inst_.db().Value(QStringLiteral("select ") + QString::fromLatin1(column) +
                                QStringLiteral(" from Einstellungen"));
    }
    // The update has no where clause and sets the column in every row of Einstellungen. The ASSERT
    // ends only this helper on failure, and the calling test then goes on.
    void SetStored(const char* column, const QString& value)
    {
        ASSERT_TRUE(inst_.db().Execute(
            QStringLiteral("update Einstellungen set ") + QString::fromLatin1(column) + QStringLiteral(" = ?"), {value}));
    }
    // Everything the window shows, control by control.
    QStringList Shown()
    {
        // Each entry reads "number=text/state/back colour", with "/off" added for a disabled
        // control. The printed label rows follow as "key=text", so two snapshots can be compared
        // line by line.
        QStringList shown;
        for (const ui::ControlInfo& info : ui::ControlsOfWindow(OptionsWindowNo)) {
            const int c = info.number;
            // The fee label names the currency of the opening; 782 shows a clicked row.
            if (c == OptionsTabs || c >= 9000 || c == PrintedLabelField || c == FeeLabel || c == ExchangeRateLabel)
                continue;
            // Captions of boxes are document labels, which the save changes.
            const QString text = info.kind == ui::ControlKind::CheckBox ? QString() : ui::ControlText(c);
            shown << QString::number(c) + QLatin1Char('=') + text + QLatin1Char('/') +
                         QString::number(ui::ControlState(c)) + QLatin1Char('/') +
                         QString::number(ui::QueryControlColour(c, ui::ColourBack)) +
                         (ui::ControlDisabled(c) ? QStringLiteral("/off") : QString());
        }
        // Only the first two columns of each printed label row are captured: the label's key and
        // its text.
        for (int row = 0; row < ui::ListRowCount(PrintedLabelList); ++row)
            shown << ui::ListCellText(PrintedLabelList, row, 0) + QLatin1Char('=') +
                         ui::ListCellText(PrintedLabelList, row, 1);
        return shown;
    }
};

// Every stored value is set first and the window opened afterwards, so the checks show how the
// window turns each stored text into the state of its controls.
TEST_F(OptionsWindowTest, StoredValuesShowAsTheirControlsSay)
{
    // "Inaktiv" unticks the counter's box and disables its field, while a stored number such as 17
    // leaves the box ticked.
    SetStored("RE_BelegNr", QStringLiteral("Inaktiv"));
    SetStored("LS_BelegNr", QStringLiteral("17"));
    // A single digit sets the quantity decimals and leaves the amount decimals at 2. The stored
    // pair "24" further down gives quantity 2 and amount 4, so the first digit is the quantity.
    SetStored("Kommastellen", QStringLiteral("3"));
    // An empty document list ticks the first three boxes and leaves the fourth unticked.
    SetStored("Belegliste", QString());
    SetStored("Logo_Zoom", QStringLiteral("150"));
    SetStored("Bearbeiten", QStringLiteral("BILD"));
    // An unknown window text selects the first window size option, and the zoom of 150 puts the
    // slider at 125.
    SetStored("Fenster", QStringLiteral("irgendwas"));
    // The digits of this setting are read in order: 2 for the logo position combo, 3 for the
    // footer combo, 0 for the clerk box and 1 for the delivery prices box.
    SetStored("Belegdruck_Einstellungen", QStringLiteral("2301"));
    OpenOptionsWindow();
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Einstellungen"));
    EXPECT_EQ(ui::ControlState(InvoiceCounterBox), 0);
    EXPECT_TRUE(ui::ControlDisabled(InvoiceCounter));
    EXPECT_EQ(ui::ControlText(InvoiceCounter), QStringLiteral("Inaktiv"));
    EXPECT_EQ(ui::ControlState(DeliveryCounterBox), 1);
    EXPECT_EQ(ui::ControlText(DeliveryCounter), QStringLiteral("17"));
    EXPECT_EQ(ui::ControlState(QuantityDecimalsSpin), 3);
    EXPECT_EQ(ui::ControlState(AmountDecimalsSpin), 2);
    EXPECT_EQ(ui::ControlState(FirstDocListBox), 1);
    EXPECT_EQ(ui::ControlState(FirstDocListBox + 1), 1);
    EXPECT_EQ(ui::ControlState(FirstDocListBox + 2), 1);
    EXPECT_EQ(ui::ControlState(FirstDocListBox + 3), 0);
    EXPECT_EQ(ui::ControlState(LogoZoomSliderControl), 125);
    EXPECT_EQ(ui::ControlText(LogoZoomLabelControl), QStringLiteral("Firmenlogo skalieren: 150 %"));
    EXPECT_EQ(ui::ControlState(PageDownKeyOption), 1);
    EXPECT_EQ(ui::ControlState(FirstWindowSizeOption), 1);
    EXPECT_EQ(ui::ControlState(LogoPositionCombo), 2);
    EXPECT_EQ(ui::ControlState(FooterCombo), 3);
    EXPECT_EQ(ui::ControlState(ClerkBox), 0);
    EXPECT_EQ(ui::ControlState(DeliveryPricesBox), 1);
    // Both labels carry the currency stored in the database, which is "Eur" here.
    EXPECT_EQ(ui::ControlText(FeeLabel), QStringLiteral("Mahnspesen in Eur"));
    EXPECT_EQ(ui::ControlText(ExchangeRateLabel), QStringLiteral("Kurs (1 Eur=)"));
    EXPECT_GT(ui::ListRowCount(PrintedLabelList), 10);

    // The window is destroyed rather than reopened through Reopen, so the new decimals text is
    // read when it opens again.
    ui::DestroyNumberedWindow(OptionsWindowNo);
    SetStored("Kommastellen", QStringLiteral("24"));
    OpenOptionsWindow();
    EXPECT_EQ(ui::ControlState(QuantityDecimalsSpin), 2);
    EXPECT_EQ(ui::ControlState(AmountDecimalsSpin), 4);
}

// Only what the user changed is written: confirming without changes leaves
// every stored value as it is (also a short digit text or a value that the
// window shows normalised).
TEST_F(OptionsWindowTest, ConfirmingWithoutChangesKeepsEveryStoredValue)
{
    SetStored("Logo_Zoom", QStringLiteral("150"));
    SetStored("Seitenrand", QStringLiteral("-4"));
    SetStored("Seitenrand2", QStringLiteral("12"));
    SetStored("Bondrucker", QStringLiteral("Bon-Drucker"));
    SetStored("Mahnspesen", QStringLiteral("2.5"));
    SetStored("Kommastellen", QStringLiteral("3"));
    SetStored("Belegdruck_Einstellungen", QStringLiteral("11"));
    // Memory is reloaded so that the checks of Settings after the save compare against the stored
    // values and not against the defaults.
    LoadSessionSettings();
    // A snapshot of the whole row is taken; any column rewritten in another form would make the
    // comparison after the save fail.
    const auto before = inst_.db().Rows(QStringLiteral("select * from Einstellungen"));
    OpenOptionsWindow();
    // No printers here: the combo stays empty and the stored printer is kept.
    EXPECT_EQ(ui::ComboEntryCount(ReceiptPrinterCombo), 0);
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Rows(QStringLiteral("select * from Einstellungen")), before);
    EXPECT_EQ(Settings.LogoZoom, 150);
    EXPECT_EQ(Settings.QtyDecimals, 3);

    // One change writes that column alone.
    OpenOptionsWindow();
    ui::SetControlText(CurrencyField, QStringLiteral("CHF"));
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
    EXPECT_EQ(Stored("Kommastellen"), QStringLiteral("3"));
    EXPECT_EQ(Stored("Belegdruck_Einstellungen"), QStringLiteral("11"));
}

TEST_F(OptionsWindowTest, ReceiptPrinterComboOffersTheQueuesAndKeepsTheStoredPrinter)
{
    // Each case gives the queues the print layer reports, the stored printer, the combo entries
    // and selected entry expected, and the printer stored after OK.
    struct Case {
        QStringList queues;
        QString stored;
        QStringList entries;
        int chosen;
        QString saved;
    };
    // Without queues the combo is empty with nothing chosen (-1), and the stored name survives the
    // save unchanged.
    const Case cases[] = {
        {{}, QStringLiteral("Bon-Drucker"), {}, -1, QStringLiteral("Bon-Drucker")},
        {{QStringLiteral("Bon"), QStringLiteral("Laser")}, QStringLiteral("Laser"),
         {NoReceiptPrinter, QStringLiteral("Bon"), QStringLiteral("Laser")}, 2, QStringLiteral("Laser")},
        // A queue of another workstation stays offered and chosen.
        {{QStringLiteral("Bon")}, QStringLiteral("Kasse 2"),
         {NoReceiptPrinter, QStringLiteral("Bon"), QStringLiteral("Kasse 2")}, 2, QStringLiteral("Kasse 2")},
    };
    // Each case sets the queues and the stored printer, then reloads memory and reopens the
    // window, because the combo is filled only when the window opens.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        printers_.SetNamedPrinters(c.queues);
        SetStored("Bondrucker", c.stored);
        LoadSessionSettings();
        Reopen();
        QStringList entries;
        for (int i = 0; i < ui::ComboEntryCount(ReceiptPrinterCombo); ++i)
            entries << ui::ComboEntryText(ReceiptPrinterCombo, i);
        EXPECT_EQ(entries, c.entries);
        EXPECT_EQ(ui::ControlState(ReceiptPrinterCombo), c.chosen);
        ASSERT_TRUE(SaveOptionsWindow());
        EXPECT_EQ(Stored("Bondrucker"), c.saved);
    }
}

// The window is opened with whatever the fixture stored; every control is then changed through the
// UI layer, and the test checks both the saved columns and what a reopened window shows.
TEST_F(OptionsWindowTest, EverySettingSurvivesSaveAndReopen)
{
    OpenOptionsWindow();
    // Change every control to something else than it showed.
    for (int box : CounterBoxes())
        ui::SetControlText(CounterFieldOf(box), QString::number(box * 3));
    // The quote counter is switched off by hand, in the same state the switch handler leaves after
    // a "Yes", without asking its question.
    ui::SetControlState(QuoteCounterBox, 0);
    ui::SetControlText(QuoteCounter, QStringLiteral("Inaktiv"));
    ui::SetControlDisabled(QuoteCounter, true);
    ui::SetControlText(DocFontField, QStringLiteral("Liberation Mono"));
    // Slider 17 is stored as 7 mm and slider 3 as -7 mm, each minus 10. Zoom slider 200 is stored
    // as 225, plus 25.
    ui::SetControlState(LeftMarginSlider, 17);
    ui::SetControlState(TopMarginSlider, 3);
    ui::SetControlState(LogoZoomSliderControl, 200);
    ui::SetControlState(LogoPositionCombo, 3);
    ui::SetControlState(FooterCombo, 1);
    // Each box is flipped from what it showed, so every box is changed whichever default it had.
    for (int box : {int(ClerkBox), int(SalespersonBox), int(EanBox), int(VatPerPositionBox), int(Bank2TextBox),
                    int(InquiryToCustomersBox)})
        ui::SetControlState(box, 1 - ui::ControlState(box));
    ui::SetControlText(Bank2TextField, QStringLiteral("Zahlbar ohne Abzug"));
    ui::SetControlState(CopiesSpin, 2);
    ui::SetControlState(FirstPictureBox + 3, 1);
    ui::SetControlState(FirstPictureBox + 7, 1);
    // The label fields are numbered from 1. Field 13 lands in the Zweite_Mahnung column, and field
    // index 3 ends up in DocLabel[4].
    for (size_t i = 0; i < KindLabelFields().size(); ++i)
        ui::SetControlText(KindLabelFields()[i], QStringLiteral("Art %1").arg(i + 1));
    ui::SetListCellText(PrintedLabelList, 0, 1, QStringLiteral("Kunde Nr."));
    // The decimals are typed with a comma and must be stored with a point, while the tolerance
    // days are a whole number stored as typed.
    ui::SetControlText(FeeField, QStringLiteral("7,5"));
    ui::SetControlText(RateField, QStringLiteral("9,25"));
    ui::SetControlText(ToleranceField, QStringLiteral("21"));
    // The swatches get distinct colours 0x010203 times i+1, except the fifth, which gets -1. That
    // one is stored in BV_Color and in Settings.AreaColours[5], so swatch i maps to area i+1.
    for (int i = 0; i < 10; ++i)
        ui::SetControlColour(FirstSwatch + i, ui::ColourBack, i == 4 ? -1 : 0x010203 * (i + 1));
    ui::SetControlState(TurnoverBox, 0);
    ui::SetControlState(MinimumStockBox, 1);
    // The till customer names a stored customer.
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K7")}}));
    ui::SetControlText(TillCustomerField, QStringLiteral("K7"));
    for (int i = 0; i < 5; ++i)
        ui::SetControlText(FirstHeaderLine + i, QStringLiteral("Kopf %1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        ui::SetControlText(FirstFooterLine + i, QStringLiteral("Fuß %1").arg(i + 1));
    ui::SetControlText(ReceiptLogoField, QStringLiteral("bon.bmp"));
    ui::SetControlState(FirstWindowSizeOption + 2, 1);
    ui::SetControlText(CurrencyField, QStringLiteral("CHF"));
    ui::SetControlText(ForeignCurrencyField, QStringLiteral("EUR"));
    ui::SetControlText(ExchangeRateField, QStringLiteral("0,95"));
    // Quantity 4 and amount 3 are joined into the stored text "43", and the Enter option stores
    // "ENTER".
    ui::SetControlState(QuantityDecimalsSpin, 4);
    ui::SetControlState(AmountDecimalsSpin, 3);
    ui::SetControlState(EnterKeyOption, 1);
    // Ticking box 4 and unticking box 0 turns the document list into "01101".
    ui::SetControlState(FirstDocListBox + 4, 1);
    ui::SetControlState(FirstDocListBox, 0);
    // These handlers normally run on the controls' events. They are called here so that the margin
    // and zoom labels and the enabled state of the bank text match what a reopened window shows.
    ShowMarginLabel(LeftMarginSlider);
    ShowMarginLabel(TopMarginSlider);
    ShowLogoZoomLabel();
    EnableBank2Text();
    QStringList shown = Shown();
    // Typed decimals come back with a point.
    shown.replaceInStrings(QStringLiteral("527=7,5"), QStringLiteral("527=7.5"));
    shown.replaceInStrings(QStringLiteral("528=9,25"), QStringLiteral("528=9.25"));
    shown.replaceInStrings(QStringLiteral("7713=0,95"), QStringLiteral("7713=0.95"));

    // Every value is checked in its stored form; the decimals text "43" joins the quantity and
    // amount counts in that order.
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(Stored("AN_BelegNr"), QStringLiteral("Inaktiv"));
    EXPECT_EQ(Stored("RE_BelegNr"), QString::number(InvoiceCounterBox * 3));
    EXPECT_EQ(Stored("Mahnspesen"), QStringLiteral("7.5"));
    EXPECT_EQ(Stored("Verzugszinsen"), QStringLiteral("9.25"));
    EXPECT_EQ(Stored("Toleranztage"), QStringLiteral("21")); // as typed
    EXPECT_EQ(Stored("Kurs"), QStringLiteral("0.95"));
    EXPECT_EQ(Stored("Kommastellen"), QStringLiteral("43"));
    EXPECT_EQ(Stored("BV_Color"), QStringLiteral("-1"));
    EXPECT_EQ(Stored("Bearbeiten"), QStringLiteral("ENTER"));
    EXPECT_EQ(Stored("Fenster"), QStringLiteral("1024 x 768"));
    EXPECT_EQ(Stored("Seitenrand"), QStringLiteral("7"));
    EXPECT_EQ(Stored("Seitenrand2"), QStringLiteral("-7"));
    EXPECT_EQ(Stored("Logo_Zoom"), QStringLiteral("225"));
    EXPECT_EQ(Stored("InfoCenter"), QStringLiteral("011"));
    EXPECT_EQ(Stored("Belegliste"), QStringLiteral("01101"));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Zweite_Mahnung from Bezeichnungen")), QStringLiteral("Art 13"));

    // Memory took the same values.
    EXPECT_EQ(Settings.Currency, QStringLiteral("CHF"));
    EXPECT_EQ(Settings.ExchangeRate, QStringLiteral("0.95"));
    EXPECT_EQ(Settings.QtyDecimals, 4);
    EXPECT_EQ(Settings.AmountDecimals, 3);
    EXPECT_EQ(Settings.NextFieldKey, QStringLiteral("ENTER"));
    EXPECT_EQ(Settings.AreaColours[5], -1);
    EXPECT_EQ(Settings.Bank2Text, QStringLiteral("Zahlbar ohne Abzug"));
    EXPECT_EQ(DocLabels.DocLabel[4], QStringLiteral("Art 4"));

    // Reopened, the window shows exactly what was confirmed.
    Reopen();
    const QStringList reopened = Shown();
    EXPECT_EQ(reopened.join(QLatin1Char('\n')).toStdString(), shown.join(QLatin1Char('\n')).toStdString());
}

// Another workstation renames the fourth document kind's label.
TEST(LabelChangingWorkstation, Worker)
{
    // When run directly and not as a child, the test skips.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the options window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // The update counts as done only if exactly one row changed. The parent reads the word printed
    // on stdout, and WaitForDone must return 1 for the tests to go on.
    const bool done = platform::db::RunInTransaction(0, [] {
        return platform::db::ExecuteUpdateOfOneRow(
                   0, QStringLiteral("UPDATE Bezeichnungen SET %1 = ?").arg(DocLabelColumn(4)), {QStringLiteral("Faktura")})
               == platform::db::RowUpdate::Changed;
    });
    std::cout << (done ? "done" : "failed update") << std::endl;
    platform::db::CloseDatabase(0);
}

// A label changed here and another changed at another workstation while
// the window was open: both stay, in the database and in memory.
TEST_F(OptionsWindowTest, ALabelChangedElsewhereStaysBesideTheUsersLabel)
{
    // The window is opened before the worker runs, so it has already read the labels that the
    // worker then changes.
    OpenOptionsWindow();
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("LabelChangingWorkstation.Worker"), inst_.db().file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    // A different label is changed here, so the save meets the other workstation's change without
    // any clash.
    ui::SetControlText(FirstKindField, QStringLiteral("Offerte"));
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select %1 || '|' || %2 from Bezeichnungen")
                                   .arg(DocLabelColumn(1), DocLabelColumn(4))),
              QStringLiteral("Offerte|Faktura"));
    EXPECT_EQ(DocLabels.DocLabel[1], QStringLiteral("Offerte"));
    EXPECT_EQ(DocLabels.DocLabel[4], QStringLiteral("Faktura"));
}

// The same label changed here and, meanwhile, to another value at another
// workstation: the save refuses the clash and stores nothing; the message
// names the label and the value stored now, which its field shows; the
// user's other changes stay in the window, and a second OK stores them
// beside the other workstation's label.
TEST_F(OptionsWindowTest, ALabelChangedHereAndElsewhereIsNotOverwritten)
{
    OpenOptionsWindow();
    const int invoiceLabel = KindLabelFields()[3];
    ui::SetControlText(invoiceLabel, QStringLiteral("Abrechnung"));
    ui::SetControlText(FirstKindField, QStringLiteral("Offerte"));
    ui::SetControlText(CurrencyField, QStringLiteral("CHF"));
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("LabelChangingWorkstation.Worker"), inst_.db().file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    const QString labels = QStringLiteral("select %1 || '|' || %2 from Bezeichnungen").arg(DocLabelColumn(1), DocLabelColumn(4));

    // The reply is queued for the message box that the refused save shows.
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveOptionsWindow());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Bezeichnung für Rechnung wurde inzwischen in einem anderen Fenster oder an einem "
                             "anderen Arbeitsplatz geändert und lautet jetzt Faktura.\n\rEs wurde nichts gespeichert. "
                             "Das Fenster zeigt jetzt die gespeicherte Bezeichnung; Ihre übrigen Eingaben stehen noch "
                             "im Fenster. Bitte prüfen und mit OK speichern."));
    // The first label is still "Angebot" and the currency still "Eur", which shows the refused
    // save wrote nothing at all, not only the clashing label.
    EXPECT_EQ(inst_.db().Value(labels), QStringLiteral("Angebot|Faktura"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
    EXPECT_EQ(ui::ControlText(invoiceLabel), QStringLiteral("Faktura"));
    EXPECT_EQ(ui::ControlText(FirstKindField), QStringLiteral("Offerte"));
    EXPECT_EQ(ui::ControlText(CurrencyField), QStringLiteral("CHF"));
    // The window switches to tab 2 and focuses the clashing field, so the user sees the stored
    // text there.
    EXPECT_EQ(ui::ControlState(OptionsTabs), 2); // the labels' page, at the label
    EXPECT_EQ(ui::FocusedControlNumber(), invoiceLabel);

    // The second OK stores the user's other changes and keeps the other label.
    EXPECT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Value(labels), QStringLiteral("Offerte|Faktura"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
    EXPECT_EQ(DocLabels.DocLabel[1], QStringLiteral("Offerte"));
    EXPECT_EQ(DocLabels.DocLabel[4], QStringLiteral("Faktura"));
}

// A label another workstation renamed after this one read its labels (at
// the login) is shown as stored when the window opens, so that the user
// changes what is stored, not what memory held.
TEST_F(OptionsWindowTest, TheLabelsShowAsStoredWhenTheWindowOpens)
{
    // The worker runs before the window opens, while memory still holds the label read at the
    // login.
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("LabelChangingWorkstation.Worker"), inst_.db().file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    ASSERT_EQ(DocLabels.DocLabel[4], QStringLiteral("Rechnung"));
    OpenOptionsWindow();
    EXPECT_EQ(ui::ControlText(KindLabelFields()[3]), QStringLiteral("Faktura"));
    ui::SetControlText(KindLabelFields()[3], QStringLiteral("Abrechnung"));
    // Changing what the window showed is no clash, because the window read the label when it
    // opened.
    EXPECT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select %1 from Bezeichnungen").arg(DocLabelColumn(4))),
              QStringLiteral("Abrechnung"));
    EXPECT_EQ(DocLabels.DocLabel[4], QStringLiteral("Abrechnung"));
}

// The same label changed here and there to the same value is no clash.
TEST_F(OptionsWindowTest, ALabelChangedHereAndElsewhereAlikeIsStored)
{
    // The typed text equals what the worker stores, so the save stores it without asking.
    OpenOptionsWindow();
    ui::SetControlText(KindLabelFields()[3], QStringLiteral("Faktura"));
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("LabelChangingWorkstation.Worker"), inst_.db().file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    EXPECT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select %1 from Bezeichnungen").arg(DocLabelColumn(4))),
              QStringLiteral("Faktura"));
    // No message at all may appear, not even a notice.
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// The other workstation: changes the printed label it is told.
TEST(PrintedLabelChangingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the options window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // As in the other worker, "done" is printed only when exactly one row changed.
    const bool done = platform::db::RunInTransaction(0, [] {
        return platform::db::ExecuteUpdateOfOneRow(0, QStringLiteral("update Bezeichnungen2 set Bez2 = ? where Bez1 = ?"),
                                                   {QStringLiteral("Lieferung Łódź"),
                                                    qEnvironmentVariable("VENDRANA_TEST_LABEL")})
               == platform::db::RowUpdate::Changed;
    });
    std::cout << (done ? "done" : "failed update") << std::endl;
    platform::db::CloseDatabase(0);
}

// A printed label changed here and, to another text, at another workstation
// while the window was open: nothing is stored unseen; the row shows the
// stored text and a second OK stores the user's other changes.
TEST_F(OptionsWindowTest, APrintedLabelChangedHereAndElsewhereIsNotOverwritten)
{
    OpenOptionsWindow();
    // Column 0 of a row is the label's key, and it stays the same; the worker is handed this key
    // through the environment.
    const QString label = ui::ListCellText(PrintedLabelList, 1, 0);
    ui::SetListCellText(PrintedLabelList, 1, 1, QStringLiteral("hier"));
    ui::SetControlText(CurrencyField, QStringLiteral("CHF"));
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("PrintedLabelChangingWorkstation.Worker"), inst_.db().file(), 0,
                              {{QStringLiteral("VENDRANA_TEST_LABEL"), label}}));
    ASSERT_EQ(other.WaitForDone(), 1);
    const QString stored = QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = ?");

    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveOptionsWindow());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Bezeichnung ") + label
                  + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                   "geändert und lautet jetzt Lieferung Łódź.\n\rEs wurde nichts gespeichert. Das "
                                   "Fenster zeigt jetzt die gespeicherte Bezeichnung; Ihre übrigen Eingaben stehen noch "
                                   "im Fenster. Bitte prüfen und mit OK speichern."));
    // After the refused save, the stored text and the row's cell both hold the worker's text, and
    // the currency is not stored.
    EXPECT_EQ(inst_.db().Value(stored, {label}), QStringLiteral("Lieferung Łódź"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
    EXPECT_EQ(ui::ListCellText(PrintedLabelList, 1, 1), QStringLiteral("Lieferung Łódź"));

    // The second OK stores the currency. The printed label keeps the worker's text, since the cell
    // now shows it.
    EXPECT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(inst_.db().Value(stored, {label}), QStringLiteral("Lieferung Łódź"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
}

// One statement of the save fails, and the save must then roll back every other change and leave
// memory alone.
TEST_F(OptionsWindowTest, AFailedStatementStoresNothingAndKeepsMemory)
{
    OpenOptionsWindow();
    ui::SetControlText(CurrencyField, QStringLiteral("CHF"));
    ui::SetControlText(FirstKindField, QStringLiteral("Offerte"));
    ui::SetListCellText(PrintedLabelList, 1, 1, QStringLiteral("geändert"));
    // A printed label that disappeared meanwhile: its update changes no row.
    const QString gone = ui::ListCellText(PrintedLabelList, 1, 0);
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("delete from Bezeichnungen2 where Bez1 = ?"), {gone}));
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(SaveOptionsWindow());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Bezeichnung ") + gone + QStringLiteral(" konnte nicht gespeichert werden\n\r40372_"
                                                 "Der Datensatz ist nicht mehr vorhanden; es wurde nichts geändert."));
    // Neither the currency nor the document label reached the database or memory, although both
    // came before or beside the failed statement.
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select Angebot from Bezeichnungen")), QStringLiteral("Angebot"));
    EXPECT_EQ(Settings.Currency, QStringLiteral("Eur"));
    EXPECT_EQ(DocLabels.DocLabel[1], QStringLiteral("Angebot"));
    EXPECT_EQ(ui::ControlText(CurrencyField), QStringLiteral("CHF")); // the typed values stay
}

// The reminders' fee and interest, the discount's tolerance days and the
// exchange rate, tried with the bad inputs every road is tried with: OK
// stores what the one reader of the column's statement takes (rounded only
// after "Ja" to its question) and nothing of what it refuses, with a word.
TEST_F(OptionsWindowTest, EveryNumberFieldHoldsToItsColumnsStatement)
{
    const std::map<QString, int> fields = {{QStringLiteral("Mahnspesen"), FeeField},
                                           {QStringLiteral("Verzugszinsen"), RateField},
                                           {QStringLiteral("Toleranztage"), ToleranceField},
                                           {QStringLiteral("Kurs"), ExchangeRateField}};
    // One road of the table: the column gets a marker value, the window is reopened, every
    // question is answered in advance, the text is typed and OK is pressed.
    const auto numberField = [&](const FieldRule& rule, const QString& typed) -> testsupport::FieldRoadStored {
        const char* column = rule.column;
        // What the window shows before: a text no input is, so OK writes
        // the field whatever was typed.
        SetStored(column, QStringLiteral("vorher"));
        Reopen();
        testsupport::AnswerEveryQuestion();
        // The fields lie on tab pages the window does not show: set as typed.
        ui::SetControlText(fields.at(QString::fromLatin1(column)), QString(typed).remove(QChar(0)));
        SaveOptionsWindow();
        // Answers left over from this input are cleared so they cannot answer a question for the
        // next one.
        ui::test::ClearAnswers();
        const QString stored = Stored(column);
        // The marker still being there means the save refused the input, which the table records
        // as nothing stored.
        if (stored == QStringLiteral("vorher"))
            return std::nullopt;
        return stored;
    };
    // The table has one road, the options window, plus an extra input holding a NUL character; the
    // expectation only requires at least one input to have been run.
    const testsupport::FieldRoadTable table{.roads = {{ColumnRoad::Options, numberField}},
                                            .inputs = testsupport::FieldRoadInputs({QStringLiteral("5") + QChar(0)})};
    EXPECT_GT(testsupport::RunFieldRoads(table), 0);
}

// The counter box handler is called directly, as a click on the box would call it, with the reply
// to its question queued in advance.
TEST_F(OptionsWindowTest, CounterSwitches)
{
    OpenOptionsWindow();
    // Unticked and No: ticked again, counter unchanged.
    ui::SetControlState(InvoiceCounterBox, 0);
    scenario::Answer(ui::ReplyNo);
    CounterBoxChanged(InvoiceCounterBox);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Durch Deaktivieren wird die Belegnummer zurückgesetzt und Belegnummern müssen manuell "
                             "vergeben werden.\n\rMöchten Sie wirklich fortfahren?"));
    // Answering No ticks the box again and leaves the counter at its value, "0" here.
    EXPECT_EQ(ui::ControlState(InvoiceCounterBox), 1);
    EXPECT_EQ(ui::ControlText(InvoiceCounter), QStringLiteral("0"));
    // Unticked and Yes: "Inaktiv", stored by OK.
    ui::SetControlState(InvoiceCounterBox, 0);
    scenario::Answer(ui::ReplyYes);
    CounterBoxChanged(InvoiceCounterBox);
    EXPECT_EQ(ui::ControlText(InvoiceCounter), QStringLiteral("Inaktiv"));
    EXPECT_TRUE(ui::ControlDisabled(InvoiceCounter));
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("Inaktiv"));
    // Ticked again: the counter starts at 0, so the next number is 1.
    Reopen();
    ui::SetControlState(InvoiceCounterBox, 1);
    CounterBoxChanged(InvoiceCounterBox);
    EXPECT_FALSE(ui::ControlDisabled(InvoiceCounter));
    EXPECT_EQ(ui::ControlText(InvoiceCounter), QStringLiteral("0"));
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("0"));
}

// Colour button k belongs to swatch k. A chosen colour is shown at once and stored only by the
// save.
TEST_F(OptionsWindowTest, DialogsOfColourAndFont)
{
    OpenOptionsWindow();
    scenario::AnswerColour(0x123456);
    ChooseAreaColour(FirstColourButton + 2);
    EXPECT_EQ(ui::QueryControlColour(FirstSwatch + 2, ui::ColourBack), 0x123456);
    // A cancelled colour dialog keeps the colour shown and stored.
    const int touch = ui::QueryControlColour(FirstSwatch + 9, ui::ColourBack);
    const QString storedTouch = Stored("Touch_Color");
    // -1 stands for a cancelled colour dialog. The swatch keeps its colour, and the stored value
    // is checked not to be -1, so a cancel cannot write -1 unnoticed.
    scenario::AnswerColour(-1);
    ChooseAreaColour(FirstColourButton + 9);
    EXPECT_EQ(ui::QueryControlColour(FirstSwatch + 9, ui::ColourBack), touch);
    // A cancelled font dialog keeps the face shown.
    const QString face = ui::ControlText(DocFontField);
    scenario::AnswerAny(ui::ReplyCancel);
    ChooseDocFont();
    EXPECT_EQ(ui::ControlText(DocFontField), face);
    ASSERT_TRUE(SaveOptionsWindow());
    EXPECT_EQ(Stored("LS_Color"), QString::number(0x123456));
    EXPECT_EQ(Stored("Touch_Color"), storedTouch);
    EXPECT_NE(storedTouch, QStringLiteral("-1"));
}

// Two bitmaps are written into the data folder's Anwenderdaten folder: one larger than the preview
// box and one smaller than it.
TEST_F(OptionsWindowTest, ReceiptLogoPreview)
{
    QDir().mkpath(inst_.dataFolder() + QStringLiteral("Anwenderdaten"));
    QImage wide(400, 100, QImage::Format_RGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(inst_.dataFolder() + QStringLiteral("Anwenderdaten/wide.bmp"), "BMP"));
    QImage small(150, 100, QImage::Format_RGB32);
    small.fill(Qt::gray);
    ASSERT_TRUE(small.save(inst_.dataFolder() + QStringLiteral("Anwenderdaten/small.bmp"), "BMP"));
    SetStored("Bonlogo", QStringLiteral("wide.bmp"));
    OpenOptionsWindow();
    // The box's state holds a picture number, and the image behind it gives the size shown.
    auto shownSize = [] {
        const QImage image = ui::PictureImage(static_cast<int>(ui::ControlState(ReceiptLogoBoxControl)));
        return QStringLiteral("%1x%2").arg(image.width()).arg(image.height());
    };
    // The wide logo is scaled into the box as FitIntoReceiptLogoBox does, and the small one keeps
    // its size.
    EXPECT_EQ(shownSize(), QStringLiteral("200x50"));
    ShowReceiptLogo(QStringLiteral("small.bmp"));
    EXPECT_EQ(shownSize(), QStringLiteral("150x100"));
    // A missing file leaves the box with no picture (-1), and a name containing ".." gives no path
    // at all.
    ShowReceiptLogo(QStringLiteral("fehlt.bmp"));
    EXPECT_EQ(ui::ControlState(ReceiptLogoBoxControl), -1);
    EXPECT_EQ(ReceiptLogoPath(QStringLiteral("../x.bmp")), QString());
}

TEST_F(OptionsWindowTest, LookOfEveryTabAt1024x768)
{
    // The area colour is set both in memory and in the database, so the window shows the same
    // colour whichever source it reads.
    Settings.AreaColours[7] = 0xE0E0C0;
    SetStored("Stammdaten_Color", QString::number(0xE0E0C0));
    OpenOptionsWindow();
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    // Each page takes its size when it is first shown.
    for (int page = 0; page < 8; ++page) {
        ui::SetControlState(OptionsTabs, page);
        scenario::Pump();
    }
    // The second pass checks every page for layout faults, naming the page on failure. Screenshots
    // are taken only when VENDRANA_PICTURE_DIR names a folder.
    for (int page = 0; page < 8; ++page) {
        ui::SetControlState(OptionsTabs, page);
        EXPECT_EQ(scenario::SettledLayoutFaults(OptionsWindowNo).join(QLatin1Char('\n')).toStdString(), "") << "tab " << page;
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(MainWindowNo,
                                             folder + QStringLiteral("/options_tab%1_1024x768.png").arg(page)));
        }
    }
}

} // namespace
