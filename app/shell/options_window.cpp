/*
 * The options window: it builds eight tab pages of controls, fills them from the settings row, the
 * in-memory settings and the stored labels, and records what it showed in `shownOptions`. On OK,
 * SaveOptionsWindow reads every control back with ReadOptionsWindow and diffs the result against
 * `shownOptions` with ChangedOptions. It checks the changed number fields, then hands the diff to
 * SaveOptions and turns each failed step into its own message and focused field. OpenOptionsWindow
 * must run before SaveOptionsWindow, since the diff and the label clash checks depend on the
 * snapshot it takes. The handlers share `shownOptions` and the remembered printed-label row.
 */
#include "app/shell/options_window.h"
#include "app/base/message_places.h"
#include "app/base/changed_elsewhere.h"
#include "app/base/document_numbering.h"
#include "app/base/keys.h"
#include "app/base/reference_rules.h"

#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/shell/content_window.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/options_rules.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/print/print.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::options {

namespace ui = platform::ui;

namespace {

// Picture slots handed to the OK and cancel picture buttons. ShowReceiptLogo loads the receipt
// logo into slot 700 and scales it there before the image box shows it.
constexpr int kOptionsOkPicture = 598;
constexpr int kOptionsCancelPicture = 599;
constexpr int kReceiptLogoPicture = 700;

// The printed-label row clicked last (-1: none); the window's own state.
int rememberedLabelRow = -1;
// What the controls held when the window had been filled: OK writes only
// what differs from it.
OptionsToSave shownOptions;

// The option fields that take numbers, with their tab page and name.
struct NumberField {
    // The control whose text is checked and focused when the check fails.
    int control;
    // Tab page index that ShowField switches to before focusing the control.
    int page;
    // Settings column looked up in the changed set; a field whose column did not change is not
    // checked at all.
    const char* column;
    // Name used in the messages and passed to TakeTypedText as the field's label.
    const char* name;
    // With no field rule, this picks IsDecimalNumberText over IsWholeNumberText.
    bool decimal;
};
// Page 3 is the open-items page and page 7 the general page, as BeginPage numbers them below.
constexpr NumberField kNumberFields[] = {
    {FeeField, 3, "Mahnspesen", "Mahnspesen", true},
    {RateField, 3, "Verzugszinsen", "Verzugszinsen", true},
    {ToleranceField, 3, "Toleranztage", "Toleranztage Skonto", false},
    {ExchangeRateField, 7, "Kurs", "Kurs", true},
};

// The print options 1..15 in the order of `Belegdruck_Einstellungen`.
constexpr std::array<int, 15> kPrintOptionControls{LogoPositionCombo, FooterCombo,      ClerkBox,
                                                   DeliveryPricesBox, InquiryPricesBox, ArticleNoBox,
                                                   EanBox,            InquiryToCustomersBox, Bank2TextBox,
                                                   OwnUidBox,         CustomerUidBox,   SalespersonBox,
                                                   PaymentDateBox,    VatPerPositionBox, ProjectBox};

// An absent column reads as an empty text, so an empty settings row fills every field from it with
// "".
QString Column(const SettingsRow& row, const char* name)
{
    const auto it = row.find(QString::fromLatin1(name));
    return it == row.end() ? QString() : it->second;
}

// A negative control state is read as 0, so callers only see 0 or above (for a box: unticked).
int State(int control)
{
    const auto state = ui::ControlState(control);
    return state < 0 ? 0 : static_cast<int>(state);
}

// Ticks with state 1 and unticks with 0, the two values the readers below compare against.
void Tick(int control, bool ticked)
{
    ui::SetControlState(control, ticked ? 1 : 0);
}

// One tab page: its group box of 660 x 350 at (10, 10); the controls made
// next go into the page (tab coordinates) until EndPage.
void BeginPage(int page, int groupBox, const QString& caption)
{
    // Later create calls place their controls on this tab page, in tab coordinates, until
    // CloseControlList.
    ui::OpenControlList(OptionsTabs, page);
    ui::CreateGroupBox(groupBox, 10, 10, 660, 350, caption);
}

void EndPage()
{
    ui::CloseControlList();
}

// Eight rows 30 apart from y = 40 (row 7 at 250). Each box is captioned with DocLabels entries
// 1..8 and sits beside its counter field.
void BuildCountersPage()
{
    BeginPage(0, 570, QStringLiteral("Aktuelle Belegnummern festlegen"));
    for (int i = 0; i < 8; ++i) {
        const int y = 40 + 30 * i;
        // The i-th box of CounterBoxes is paired with the i-th column of CounterColumns by
        // FillFromSettings and ReadOptionsWindow, so this order must match theirs.
        ui::CreateCheckBox(CounterBoxes()[static_cast<size_t>(i)], 20, y, 115, 20,
                           DocLabels.DocLabel[static_cast<size_t>(i + 1)]);
        // Any character may be typed: a counter that is no number is
        // refused at OK with a message, as typed, never changed silently.
        ui::CreateTextField(CounterFieldOf(CounterBoxes()[static_cast<size_t>(i)]), 140, y, 100, 20, QString());
    }
    EndPage();
}

// Font choice, two margin sliders, logo position and zoom, footer placement, twelve print boxes,
// the copies spin and the per-kind picture boxes.
void BuildPrintPage()
{
    BeginPage(1, 571, QStringLiteral("Optionen für den Belegdruck"));
    ui::CreateLabel(FontLabel, 20, 40, 110, 20, QStringLiteral("Schriftart wählen"));
    ui::CreateButton(FontButton, 140, 40, 60, 20, QStringLiteral("Font"));
    ui::CreateTextField(DocFontField, 20, 60, 180, 20, QString());
    ui::CreateLabel(LeftMarginLabel, 20, 100, 220, 15, QString());
    // The range 0..30 matches MarginSlider and MarginOfSlider (-10..+20 mm), and the same holds
    // for the top margin slider below.
    ui::CreateTrackBar(LeftMarginSlider, 20, 115, 180, 20, 0, 30);
    ui::CreateLabel(TopMarginLabel, 20, 150, 220, 15, QString());
    ui::CreateTrackBar(TopMarginSlider, 20, 165, 180, 20, 0, 30);
    ui::CreateLabel(LogoPositionLabel, 240, 40, 180, 15, QStringLiteral("Firmenlogo drucken"));
    ui::CreateComboBox(LogoPositionCombo, 240, 60, 180, 20);
    ui::CreateLabel(LogoZoomLabelControl, 240, 100, 180, 15, QString());
    // The range 0..375 matches LogoZoomSlider and LogoZoomOfSlider (25..400 %).
    ui::CreateTrackBar(LogoZoomSliderControl, 240, 115, 180, 20, 0, 375);
    ui::CreateLabel(FooterLabel, 240, 150, 180, 15, QStringLiteral("Fußzeilen drucken"));
    ui::CreateComboBox(FooterCombo, 240, 165, 180, 20);
    // Two columns of six boxes each, at x = 20 and x = 240, 20 apart from y = 200.
    const struct {
        int control;
        const char* caption;
    } left[] = {{ClerkBox, "Sachbearbeiter drucken"},  {SalespersonBox, "Verkäufer drucken"},
                {PaymentDateBox, "Zahlungstermin drucken"}, {ArticleNoBox, "Artikelnummer drucken"},
                {EanBox, "EAN-Nummer drucken"},        {ProjectBox, "Projekt-Bezeichnung drucken"}},
      right[] = {{OwnUidBox, "Eigene UID drucken"},
                 {CustomerUidBox, "Kunden-UID drucken"},
                 {DeliveryPricesBox, "Einzelpreis auf Lieferschein drucken"},
                 {InquiryPricesBox, "Anfrage mit Preisen drucken"},
                 {VatPerPositionBox, "Mwst-Satz pro Position drucken"},
                 {Bank2TextBox, "Text statt Bankverbindung2 drucken"}};
    for (int i = 0; i < 6; ++i)
        ui::CreateCheckBox(left[i].control, 20, 200 + 20 * i, 180, 20, QString::fromUtf8(left[i].caption));
    for (int i = 0; i < 6; ++i) {
        const int control = right[i].control;
        // These two captions are longer, so their boxes are 200 wide instead of 180.
        const int width = control == DeliveryPricesBox || control == Bank2TextBox ? 200 : 180;
        ui::CreateCheckBox(control, 240, 200 + 20 * i, width, 20, QString::fromUtf8(right[i].caption));
    }
    ui::CreateTextField(Bank2TextField, 240, 320, 380, 20, QString());
    // The copies spin runs 0..9, and ReadOptionsWindow stores its state as `Belegkopien`.
    ui::CreateSpin(CopiesSpin, 580, 40, 40, 20, 0, 9);
    ui::CreateLabel(CopiesLabel, 460, 43, 120, 20, QStringLiteral("Anzahl Belegkopien"));
    ui::CreateLabel(PicturesLabel, 460, 70, 180, 20, QStringLiteral("Artikelbild drucken in "));
    // Picture boxes use consecutive ids from FirstPictureBox, one per document kind 1..8.
    // ReadOptionsWindow reads the same range in the same order into `ArtBild_Prt`.
    for (int i = 0; i < 8; ++i)
        ui::CreateCheckBox(FirstPictureBox + i, 460, 90 + 20 * i, 115, 20,
                           DocLabels.DocLabel[static_cast<size_t>(i + 1)]);
    EndPage();

    // The entry order gives the combo index: FillFromSettings selects the stored print option
    // clamped to 0..3, and ReadOptionsWindow stores the selected index as one digit.
    for (const char* entry : {"ohne Logo", "Logo zentriert", "Logo linksbündig", "Logo rechtsbündig"})
        ui::AddComboEntry(LogoPositionCombo, QString::fromUtf8(entry));
    for (const char* entry : {"ohne Fußzeilen", "Fußzeilen zentriert", "Fußzeilen linksbündig", "Fußzeilen rechtsbündig"})
        ui::AddComboEntry(FooterCombo, QString::fromUtf8(entry));
}

// Fields for the fourteen document labels, plus the list of printed labels with an edit field
// beneath it.
void BuildLabelsPage()
{
    BeginPage(2, 718, QStringLiteral("Individuelle Bezeichnungen festlegen"));
    // Kinds 1..8, in the order of KindLabelFields and DocLabels entries 1..8.
    const char* kinds[] = {"Angebot",    "Auftrag",          "Lieferschein", "Rechnung",
                           "Barverkauf", "Bestellung", "Eingangsrechnung", "Anfrage"};
    for (int i = 0; i < 8; ++i) {
        ui::CreateLabel(FirstKindLabel + i, 20, 40 + 30 * i, 100, 20, QString::fromUtf8(kinds[i]));
        ui::CreateTextField(FirstKindField + i, 120, 40 + 30 * i, 100, 20, QString());
    }
    // Label control ids and fields for DocLabels entries 9..14, in the order KindLabelFields lists
    // them.
    const struct {
        int label, field;
        const char* caption;
    } titles[] = {{728, ReturnLabelField, "Retourschein"},     {729, CreditLabelField, "Gutschrift"},
                  {730, CashPayoutLabelField, "Barauszahlung"}, {763, DunningLabelField, "Mahnung"},
                  {764, SecondDunningLabelField, "2. Mahnung"}, {767, LastDunningLabelField, "Letzte Mahnung"}};
    for (int i = 0; i < 6; ++i) {
        ui::CreateLabel(titles[i].label, 230, 100 + 30 * i, 80, 20, QString::fromUtf8(titles[i].caption));
        ui::CreateTextField(titles[i].field, 310, 100 + 30 * i, 100, 20, QString());
    }
    // Column 0 holds `Bez1` and column 1 `Bez2`. TakePrintedLabelRow copies column 1 into the
    // field below, and ChangePrintedLabelRow writes it back.
    ui::CreateReportList(PrintedLabelList, 430, 40, 230, 200, ui::ListFullRowSelect | ui::ListGridLines);
    ui::AddListColumn(PrintedLabelList, QStringLiteral("Belegtexte ändern"), 110);
    ui::AddListColumn(PrintedLabelList, QString(), 100);
    ui::CreateTextField(PrintedLabelField, 430, 250, 230, 20, QString());
    EndPage();
}

// The fee caption uses Settings.Currency, which CreateOptionsControls has already refreshed from
// the settings row before this page is built.
void BuildOpenItemsPage()
{
    BeginPage(3, 572, QStringLiteral("Optionen für Offene-Posten-Verwaltung und Mahnwesen"));
    ui::CreateLabel(FeeLabel, 20, 40, 110, 20, QStringLiteral("Mahnspesen in ") + Settings.Currency);
    ui::CreateTextField(FeeField, 130, 40, 70, 20, QString());
    ui::CreateLabel(RateLabel, 20, 70, 110, 20, QStringLiteral("Verzugszinsen in %"));
    ui::CreateTextField(RateField, 130, 70, 70, 20, QString());
    ui::CreateLabel(ToleranceLabel, 20, 100, 110, 20, QStringLiteral("Toleranztage Skonto"));
    ui::CreateTextField(ToleranceField, 130, 100, 70, 20, QString());
    EndPage();
}

// Ten swatches, five per column: i < 5 at x = 20, else x = 260, with y = 40 + 30 * (i % 5). For i
// = 7 that gives x = 260, y = 100.
void BuildColoursPage()
{
    BeginPage(4, 573, QStringLiteral("Hintergrundfarben für Fenster festlegen"));
    const char* areas[] = {"Angebot", "Auftrag",    "Lieferschein", "Rechnung", "Barverkauf",
                           "Einkauf", "Stammdaten", "Auswertungen", "Lager",    "Touch-Kassa"};
    for (int i = 0; i < 10; ++i) {
        const int x = i < 5 ? 20 : 260;
        const int y = 40 + 30 * (i % 5);
        ui::CreateLabel(FirstColourLabel + i, x, y, 80, 20, QString::fromUtf8(areas[i]));
        // The swatch is read-only: its colour lives in its back colour, set by ShowSwatch and read
        // back by ReadOptionsWindow.
        ui::CreateTextField(FirstSwatch + i, x + 80, y, 80, 20, QString(), ui::FieldReadOnly);
        ui::CreateButton(FirstColourButton + i, x + 170, y, 40, 20, QStringLiteral("..."));
    }
    EndPage();
}

// Three boxes whose states ReadOptionsWindow stores as the three digits of `InfoCenter`.
void BuildInfoCenterPage()
{
    BeginPage(5, 765, QStringLiteral("Info-Center Optionen festlegen"));
    ui::CreateLabel(766, 20, 40, 200, 15, QStringLiteral("Automatische Infos bei Programmstart"));
    ui::CreateCheckBox(TurnoverBox, 20, 60, 190, 20, QStringLiteral("Tagesumsatz"));
    ui::CreateCheckBox(OpenItemsBox, 20, 80, 190, 20, QStringLiteral("Offene-Posten-Übersicht"));
    ui::CreateCheckBox(MinimumStockBox, 20, 100, 190, 20, QStringLiteral("Artikel unter Mindestbestand"));
    EndPage();
}

// Till customer number with a search button, the receipt printer combo, five header lines, three
// footer lines and the receipt logo with its 200 x 200 preview.
void BuildTillPage()
{
    BeginPage(6, 576, QStringLiteral("Optionen für die Touch-Kassenfunktion festlegen"));
    ui::CreateLabel(TillCustomerLabel, 20, 40, 190, 15, QStringLiteral("Standard-Kundennummer"));
    ui::CreateTextField(TillCustomerField, 20, 55, 100, 20, QString());
    ui::CreateButton(TillCustomerSearch, 130, 55, 90, 20, QStringLiteral("Suche (F11)"));
    ui::CreateLabel(ReceiptPrinterLabel, 240, 40, 190, 15, QStringLiteral("Bondrucker"));
    ui::CreateComboBox(ReceiptPrinterCombo, 240, 55, 200, 20);
    ui::CreateLabel(HeaderLinesLabel, 20, 85, 200, 15, QStringLiteral("Bon-Kopfzeilen"));
    for (int i = 0; i < 5; ++i)
        ui::CreateTextField(FirstHeaderLine + i, 20, 100 + 20 * i, 200, 20, QString());
    ui::CreateLabel(FooterLinesLabel, 20, 215, 200, 15, QStringLiteral("Bon-Fußzeilen"));
    for (int i = 0; i < 3; ++i)
        ui::CreateTextField(FirstFooterLine + i, 20, 230 + 20 * i, 200, 20, QString());
    ui::CreateLabel(ReceiptLogoLabel, 240, 85, 200, 15, QStringLiteral("Grafisches Bonlogo"));
    ui::CreateTextField(ReceiptLogoField, 240, 100, 150, 20, QString());
    ui::CreateButton(ReceiptLogoButton, 400, 100, 40, 20, QStringLiteral("..."));
    // The box is as large as ReceiptLogoBox, so a picture fitted by FitIntoReceiptLogoBox fills it
    // at most. It starts without a picture (-1).
    ui::CreateImageBox(ReceiptLogoBoxControl, 240, 130, 200, 200, -1);
    EndPage();
}

// Window size, currency, foreign currency and rate, decimals, next-field key and the document-list
// columns.
void BuildGeneralPage()
{
    BeginPage(7, 711, QStringLiteral("Allgemeine Einstellungen"));
    ui::CreateLabel(WindowSizeLabel, 20, 40, 170, 20, QStringLiteral("Fenstergröße"));
    for (int i = 0; i < 4; ++i)
        ui::CreateOptionButton(FirstWindowSizeOption + i, 20, 60 + 20 * i, 170, 20, WindowModes()[i]);
    ui::CreateLabel(CurrencyLabel, 20, 155, 100, 20, QStringLiteral("Währungskürzel"));
    ui::CreateTextField(CurrencyField, 120, 155, 40, 20, QString());
    ui::CreateLabel(ForeignCurrencyLabel, 20, 185, 100, 20, QStringLiteral("Fremdwährung"));
    ui::CreateTextField(ForeignCurrencyField, 120, 185, 40, 20, QString());
    // The caption starts empty; ShowExchangeRateLabel fills it from the currency field.
    ui::CreateLabel(ExchangeRateLabel, 20, 215, 100, 20, QString());
    ui::CreateTextField(ExchangeRateField, 120, 215, 40, 20, QString());
    ui::CreateLabel(DecimalsLabel, 20, 267, 100, 20, QStringLiteral("Nachkommastellen"));
    ui::CreateLabel(QuantityDecimalsLabel, 20, 292, 100, 20, QStringLiteral("Mengenangaben"));
    ui::CreateSpin(QuantityDecimalsSpin, 120, 290, 40, 20, 0, 4);
    ui::CreateLabel(AmountDecimalsLabel, 20, 315, 100, 20, QStringLiteral("Beträge"));
    ui::CreateSpin(AmountDecimalsSpin, 120, 315, 40, 20, 0, 4);
    ui::CreateCheckBox(InquiryToCustomersBox, 200, 315, 220, 20, QStringLiteral("Belegart 'Anfrage' mit Kunden-Adressen"));
    ui::CreateLabel(NextFieldLabel, 200, 40, 180, 30, QStringLiteral("Taste festlegen für Sprung zum nächsten Eingabefeld"));
    ui::CreateOptionButton(TabKeyOption, 200, 70, 190, 20, QStringLiteral("TAB (Tabulator-Taste)"));
    ui::CreateOptionButton(EnterKeyOption, 200, 90, 190, 20, QStringLiteral("ENTER (Eingabe-Taste)"));
    ui::CreateOptionButton(PageDownKeyOption, 200, 110, 190, 20, QStringLiteral("Bild-nach-unten (Next-Taste)"));
    ui::CreateLabel(DocListLabel, 200, 155, 200, 15, QStringLiteral("Spalten in Beleglisten"));
    const char* columns[] = {"Datum", "Nettobetrag", "Bruttobetrag", "Verkäufer/Einkäufer", "Projekt"};
    for (int i = 0; i < 5; ++i)
        ui::CreateCheckBox(FirstDocListBox + i, 200, 170 + 20 * i, 200, 20, QString::fromUtf8(columns[i]));
    EndPage();
}

// Uses the currency field as it stands: "EUR" gives "Kurs (1 EUR=)". It must therefore run after
// that field is filled.
void ShowExchangeRateLabel()
{
    ui::SetControlText(ExchangeRateLabel, QStringLiteral("Kurs (1 ") + ui::ControlText(CurrencyField) +
                                              QStringLiteral("=)"));
}

// A swatch shows its colour as its background only, which is where ReadOptionsWindow reads it
// back.
void ShowSwatch(int swatch, int colour)
{
    ui::SetControlColour(swatch, ui::ColourBack, colour);
}

// Step 3 to 7 of the filling: the row's values and the in-memory settings.
void FillFromSettings(const SettingsRow& row)
{
    // An inactive counter shows "Inaktiv" in a disabled field. An active one shows its stored
    // number, enabled and ticked.
    for (int i = 0; i < 8; ++i) {
        const int box = CounterBoxes()[static_cast<size_t>(i)];
        // Column takes a `const char*`, so the column name passes through Latin-1.
        const QString counter = Column(row, CounterColumns()[i].toLatin1().constData());
        const bool active = CounterActive(counter);
        Tick(box, active);
        ui::SetControlText(CounterFieldOf(box), counter);
        ui::SetControlDisabled(CounterFieldOf(box), !active);
    }
    ui::SetControlText(DocFontField, Settings.DocFont);
    // The two combos take the entry index, the boxes a tick.
    for (size_t i = 0; i < kPrintOptionControls.size(); ++i) {
        // PrintOptions counts from 1, so control i shows entry i + 1.
        const int value = Settings.PrintOptions[i + 1];
        // The first two controls are the combos, whose state is the entry index; a stored value
        // outside 0..3 is clamped.
        if (i < 2)
            ui::SetControlState(kPrintOptionControls[i], std::clamp(value, 0, 3));
        else
            Tick(kPrintOptionControls[i], value != 0);
    }
    ui::SetControlText(Bank2TextField, Settings.Bank2Text);
    // Runs after the loop has ticked Bank2TextBox, so the text field's enabled state follows the
    // stored flag.
    EnableBank2Text();
    ui::SetControlState(LeftMarginSlider, MarginSlider(Settings.MarginLeft));
    ui::SetControlState(TopMarginSlider, MarginSlider(Settings.MarginTop));
    // The slider states are set first, so the labels show the stored margins.
    ShowMarginLabel(LeftMarginSlider);
    ShowMarginLabel(TopMarginSlider);
    ui::SetControlState(LogoZoomSliderControl, LogoZoomSlider(Settings.LogoZoom));
    ShowLogoZoomLabel();
    // The copies spin takes the number read from Settings.DocCopies, and ShowCopies mirrors that
    // state as text.
    ui::SetControlState(CopiesSpin, NumberValue(Settings.DocCopies));
    ShowCopies();
    for (int i = 0; i < 8; ++i)
        Tick(FirstPictureBox + i, Settings.PrintPictureByType[static_cast<size_t>(i + 1)] != 0);
    for (int i = 0; i < 5; ++i)
        Tick(FirstDocListBox + i, Settings.DocListColumns[static_cast<size_t>(i + 1)] != 0);
    ui::SetControlText(FeeField, Column(row, "Mahnspesen"));
    ui::SetControlText(RateField, Column(row, "Verzugszinsen"));
    // The tolerance days come from memory, while the fee and the interest come from the row as
    // read.
    ui::SetControlText(ToleranceField, Settings.ToleranceDays);
    for (int i = 0; i < 10; ++i)
        ShowSwatch(FirstSwatch + i, Settings.AreaColours[static_cast<size_t>(i + 1)]);
    Tick(TurnoverBox, Settings.InfoCenterOptions[1] != 0);
    Tick(OpenItemsBox, Settings.InfoCenterOptions[2] != 0);
    Tick(MinimumStockBox, Settings.InfoCenterOptions[3] != 0);
    // The three key options are addressed as TabKeyOption plus 0..2, and an unknown stored key
    // ticks TAB.
    Tick(TabKeyOption + NextFieldKeyOption(Settings.NextFieldKey), true);
    Tick(FirstWindowSizeOption + WindowModeOption(Settings.WindowMode), true);
    ui::SetControlState(QuantityDecimalsSpin, Settings.QtyDecimals);
    ui::SetControlState(AmountDecimalsSpin, Settings.AmountDecimals);
    ui::SetControlText(CurrencyField, Settings.Currency);
    ui::SetControlText(ForeignCurrencyField, Settings.ForeignCurrency);
    ui::SetControlText(ExchangeRateField, Column(row, "Kurs"));
    ShowExchangeRateLabel();
    ui::SetControlText(TillCustomerField, Column(row, "Touchkunde"));
    for (int i = 0; i < 5; ++i)
        ui::SetControlText(FirstHeaderLine + i, Column(row, QStringLiteral("Bonkopf%1").arg(i + 1).toLatin1().constData()));
    for (int i = 0; i < 3; ++i)
        ui::SetControlText(FirstFooterLine + i,
                           Column(row, QStringLiteral("Bonfusszeile%1").arg(i + 1).toLatin1().constData()));
    ui::SetControlText(ReceiptLogoField, Column(row, "Bonlogo"));
    ShowReceiptLogo(Column(row, "Bonlogo"));

    // The receipt printer entries are built from the printers installed on this workstation.
    QStringList printers = ReceiptPrinterEntries(platform::print::ListInstalledPrinters());
    // A stored printer that this workstation does not list stays offered, so
    // that OK here does not take it from the other workstations.
    if (!printers.isEmpty() && ReceiptPrinterEntry(printers, Settings.ReceiptPrinter) < 0)
        printers << Settings.ReceiptPrinter;
    for (const QString& printer : printers)
        ui::AddComboEntry(ReceiptPrinterCombo, printer);
    // Selects the stored printer's entry; ReceiptPrinterEntry gives -1 when no entry has that
    // text.
    ui::SetControlState(ReceiptPrinterCombo, ReceiptPrinterEntry(printers, Settings.ReceiptPrinter));

    // Memory's labels come first; OpenOptionsWindow then overwrites each with the value stored now
    // when the read has it.
    for (int i = 1; i <= 14; ++i)
        ui::SetControlText(KindLabelFields()[static_cast<size_t>(i - 1)], DocLabels.DocLabel[static_cast<size_t>(i)]);
}

} // namespace

// Order of the counter boxes: it matches CounterColumns and DocLabels entries 1..8, and every loop
// over counters indexes all three alike.
const std::array<int, 8>& CounterBoxes()
{
    static const std::array<int, 8> boxes{QuoteCounterBox,    OrderCounterBox,    DeliveryCounterBox,
                                          InvoiceCounterBox,  CashSaleCounterBox, PurchaseCounterBox,
                                          IncomingCounterBox, InquiryCounterBox};
    return boxes;
}

// Finds the box's position in CounterBoxes and returns the field at the same position. An unknown
// box gives 0, which CounterBoxChanged ignores.
int CounterFieldOf(int box)
{
    static const std::array<int, 8> fields{QuoteCounter,    OrderCounter,    DeliveryCounter, InvoiceCounter,
                                           CashSaleCounter, PurchaseCounter, IncomingCounter, InquiryCounter};
    for (size_t i = 0; i < CounterBoxes().size(); ++i)
        if (CounterBoxes()[i] == box)
            return fields[i];
    return 0;
}

// Entry i - 1 is the field of DocLabels entry i (1..14): eight kind fields, then the six title
// fields.
const std::array<int, 14>& KindLabelFields()
{
    static const std::array<int, 14> fields{FirstKindField,         FirstKindField + 1,     FirstKindField + 2,
                                            FirstKindField + 3,     FirstKindField + 4,     FirstKindField + 5,
                                            FirstKindField + 6,     FirstKindField + 7,     ReturnLabelField,
                                            CreditLabelField,       CashPayoutLabelField,   DunningLabelField,
                                            SecondDunningLabelField, LastDunningLabelField};
    return fields;
}

namespace {
// Builds the pages and the buttons; returns the settings row it read.
SettingsRead CreateOptionsControls()
{
    // Eight pages, added in the order of the page indexes 0..7 that the Build functions pass to
    // BeginPage.
    ui::CreateTabPanel(OptionsTabs, 10, 10, 680, 400);
    ui::SetControlColours(OptionsTabs, 0, 0xFFFFFF);
    for (const char* title : {"Belegnummern", "Belegdruck", "Bezeichnungen", "OP-Verwaltung", "Farben",
                              "Info-Center", "Touch-Kassa", "Allgemein"})
        ui::AddTabPage(OptionsTabs, QString::fromUtf8(title));

    // The settings row first: the in-memory settings follow it, so that
    // labels such as "Mahnspesen in <currency>" show the stored values.
    const SettingsRead read = ReadSettingsRow();
    // When the read fails it is reported and the window is still built, from memory's settings. An
    // empty row leaves memory as it is.
    if (!read.ok) {
        ReportQueryFailure(PlaceOptionsSettingsRead, read.error);
    } else if (!read.row.empty()) {
        // The lookup gives "" for a column the row lacks, so every setting ApplySettingsRow asks
        // for gets an answer.
        ApplySettingsRow([&read](const QString& name) {
            const auto it = read.row.find(name);
            return it == read.row.end() ? QString() : it->second;
        });
        // `FText` is taken here, outside ApplySettingsRow; SaveOptionsWindow does the same after a
        // save.
        Settings.Bank2Text = Column(read.row, "FText");
    }

    BuildCountersPage();
    BuildPrintPage();
    BuildLabelsPage();
    BuildOpenItemsPage();
    BuildColoursPage();
    BuildInfoCenterPage();
    BuildTillPage();
    BuildGeneralPage();
    // The OK and cancel buttons go to the options window itself, not into a tab page.
    ui::SetControlTargetWindow(OptionsWindowNo);
    CreateOkPictureButton(OptionsOk, 220, 420, OptionsOkCaption, kOptionsOkPicture);
    CreateCancelPictureButton(OptionsCancel, 360, 420, OptionsCancelCaption, kOptionsCancelPicture);
    return read;
}
} // namespace

// Creates the window, fills it, lists the printed labels and the labels as stored, then takes the
// snapshot that OK diffs against. This order must hold, or shown values would count as changes.
void OpenOptionsWindow()
{
    SettingsRead read;
    // If the window cannot be created, nothing is filled and no snapshot is taken.
    if (!CreateContentWindow(OptionsWindowNo, QStringLiteral("Optionen"), MasterDataColour(),
                             [&read] { read = CreateOptionsControls(); }))
        return;
    // A row remembered from an earlier opening would point into a list that is rebuilt now.
    rememberedLabelRow = -1;

    // The row is empty after a failed read, so every field that comes from the row shows "".
    FillFromSettings(read.row);

    // On failure the read is reported and the list stays empty, so no printed label can be changed
    // or saved.
    const LabelRowsRead labels = ReadLabelRows();
    if (!labels.ok)
        ReportQueryFailure(PlaceOptionsLabelsRead, labels.error);
    for (const LabelRow& row : labels.rows)
        ui::AddListRow(PrintedLabelList, {row.Bez1, row.Bez2});
    // The document labels as stored now (memory may hold them as this
    // workstation last read them): the window shows them, and a label the
    // user changes is saved only while nobody else changed it meanwhile.
    const StoredLabelsRead stored = ReadStoredLabels();
    if (!stored.ok)
        ReportQueryFailure(PlaceOptionsStoredLabelsRead, stored.error);
    for (int i = 1; i <= 14; ++i) {
        bool present = false;
        // Only labels the stored row holds replace memory's text; when there is no row or the read
        // failed, the fields keep memory's values.
        const QString label = ValueOf(stored.values, DocLabelColumn(i), &present);
        if (present)
            ui::SetControlText(KindLabelFields()[static_cast<size_t>(i - 1)], label);
    }
    // The snapshot is taken after all filling, so an untouched control equals its snapshot.
    // `storedLabels` is the base WriteShownRecord compares against when the labels are saved.
    shownOptions = ReadOptionsWindow();
    shownOptions.storedLabels = stored.values;

    // Escape and End are bound to the close and quit commands of this window.
    ui::AddKeyboardShortcut(OptionsWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(OptionsWindowNo, ui::KeyEnd, CmdQuitKey);
    FinishWindow(OptionsWindowNo);
    BindNextControlKey();
    ShowWindowStatus(QStringLiteral("Einstellungen"));
}

// Ticking enables the field and sets it to "0". Unticking asks first: yes disables it and shows
// "Inaktiv", while no ticks the box again and leaves the field as it was.
void CounterBoxChanged(int box)
{
    const int field = CounterFieldOf(box);
    if (field == 0)
        return;
    if (State(box) == 1) {
        ui::SetControlDisabled(field, false);
        // If documents of that kind exist, this "0" is refused at OK as below the highest number
        // until the user types at least that number.
        ui::SetControlText(field, QStringLiteral("0"));
        return;
    }
    const MessageText question =
        MessageText()
            .Fixed(QStringLiteral("Durch Deaktivieren wird die Belegnummer zurückgesetzt und Belegnummern müssen "
                                  "manuell vergeben werden."))
            .Break()
            .Fixed(QStringLiteral("Möchten Sie wirklich fortfahren?"));
    if (AskYesNo(question) == ui::ReplyYes) {
        ui::SetControlDisabled(field, true);
        ui::SetControlText(field, InactiveCounter);
    } else {
        // A declined question is not logged with a later statement.
        Messages.LastError.clear();
        Tick(box, true);
    }
}

// The swatch is the button's id less 50; a button whose result lies outside the ten swatches is
// ignored.
void ChooseAreaColour(int button)
{
    const int swatch = button - 50;
    if (swatch < FirstSwatch || swatch >= FirstSwatch + 10)
        return;
    // A cancelled choice keeps the colour shown.
    if (const std::optional<int> chosen = ui::AskColour(ui::QueryControlColour(swatch, ui::ColourBack)))
        ShowSwatch(swatch, *chosen);
}

// The dialog opens on Arial 10 bold. Only the family name is kept, and a cancel or an empty family
// leaves the field as it was.
void ChooseDocFont()
{
    const ui::FontChoice choice = ui::AskFont(QStringLiteral("Arial"), 10, ui::FontBold);
    if (choice.chosen && !choice.family.isEmpty())
        ui::SetControlText(DocFontField, choice.family);
}

// Each label follows its own slider; any other control passed in is ignored.
void ShowMarginLabel(int slider)
{
    if (slider == LeftMarginSlider)
        ui::SetControlText(LeftMarginLabel, MarginLabel(true, State(LeftMarginSlider)));
    else if (slider == TopMarginSlider)
        ui::SetControlText(TopMarginLabel, MarginLabel(false, State(TopMarginSlider)));
}

void ShowLogoZoomLabel()
{
    ui::SetControlText(LogoZoomLabelControl, LogoZoomLabel(State(LogoZoomSliderControl)));
}

// The spin shows its own state as text, e.g. state 3 shows "3".
void ShowCopies()
{
    ui::SetControlText(CopiesSpin, QString::number(State(CopiesSpin)));
}

// The selected row is remembered for ChangePrintedLabelRow. With no selection (negative) nothing
// is remembered and the edit field keeps its text.
void TakePrintedLabelRow()
{
    rememberedLabelRow = static_cast<int>(ui::ControlState(PrintedLabelList));
    if (rememberedLabelRow < 0)
        return;
    ui::SetControlText(PrintedLabelField, ui::ListCellText(PrintedLabelList, rememberedLabelRow, 1));
}

// Writes only into the list. The row is stored at OK, when ChangedOptions finds it differs from
// the snapshot. The count check guards a remembered row beyond the list.
void ChangePrintedLabelRow()
{
    if (rememberedLabelRow < 0 || rememberedLabelRow >= ui::ListRowCount(PrintedLabelList))
        return;
    ui::SetListCellText(PrintedLabelList, rememberedLabelRow, 1, ui::ControlText(PrintedLabelField));
}

// The bank-2 text field is enabled only while its box is ticked.
void EnableBank2Text()
{
    ui::SetControlDisabled(Bank2TextField, State(Bank2TextBox) != 1);
}

// Only a bare file name is accepted: any slash or backslash, ".", ".." or an empty name gives no
// path. So "logo.bmp" maps under `Anwenderdaten`, and "..\\x" yields nothing.
QString ReceiptLogoPath(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name == QStringLiteral("..")
        || name == QStringLiteral("."))
        return {};
    return DataPath(QStringLiteral("Anwenderdaten\\") + name);
}

void ShowReceiptLogo(const QString& name)
{
    const QString path = ReceiptLogoPath(name);
    // With no path or a picture that does not load, the box is cleared instead of keeping an older
    // logo.
    if (path.isEmpty() || !ui::LoadPicture(kReceiptLogoPicture, path)) {
        ui::SetControlPicture(ReceiptLogoBoxControl, -1);
        return;
    }
    // A 400 x 100 picture has factor 2 and becomes 200 x 50. A 150 x 80 picture keeps its size and
    // is not scaled at all.
    const PreviewSize size =
        FitIntoReceiptLogoBox(ui::PictureWidth(kReceiptLogoPicture), ui::PictureHeight(kReceiptLogoPicture));
    if (size.width != ui::PictureWidth(kReceiptLogoPicture) || size.height != ui::PictureHeight(kReceiptLogoPicture))
        ui::ScalePicture(kReceiptLogoPicture, size.width, size.height);
    ui::SetControlPicture(ReceiptLogoBoxControl, kReceiptLogoPicture);
}

// Reads every saved column from the controls each time; ChangedOptions later keeps only those that
// differ from the snapshot.
OptionsToSave ReadOptionsWindow()
{
    OptionsToSave values;
    SettingsRow& s = values.settings;
    for (int i = 0; i < 8; ++i) {
        const int box = CounterBoxes()[static_cast<size_t>(i)];
        // An unticked counter is stored as InactiveCounter, whatever its field holds.
        s[CounterColumns()[i]] = State(box) == 1 ? ui::ControlText(CounterFieldOf(box)) : InactiveCounter;
    }
    s[QStringLiteral("Beleg_Font")] = ui::ControlText(DocFontField);
    std::vector<int> printOptions;
    // One digit per control in kPrintOptionControls order: the combos give their index 0..3 and
    // the boxes 0 or 1.
    for (int control : kPrintOptionControls)
        printOptions.push_back(State(control));
    s[QStringLiteral("Belegdruck_Einstellungen")] = DigitsText(printOptions);
    s[QStringLiteral("FText")] = ui::ControlText(Bank2TextField);
    std::vector<int> pictures;
    for (int i = 0; i < 8; ++i)
        pictures.push_back(State(FirstPictureBox + i));
    s[QStringLiteral("ArtBild_Prt")] = DigitsText(pictures);
    std::vector<int> listColumns;
    for (int i = 0; i < 5; ++i)
        listColumns.push_back(State(FirstDocListBox + i));
    s[QStringLiteral("Belegliste")] = DigitsText(listColumns);
    // The margin and zoom slider positions are mapped back to millimetres and per cent before they
    // are stored.
    s[QStringLiteral("Seitenrand")] = QString::number(MarginOfSlider(State(LeftMarginSlider)));
    s[QStringLiteral("Seitenrand2")] = QString::number(MarginOfSlider(State(TopMarginSlider)));
    s[QStringLiteral("Logo_Zoom")] = QString::number(LogoZoomOfSlider(State(LogoZoomSliderControl)));
    s[QStringLiteral("Belegkopien")] = QString::number(State(CopiesSpin));
    s[QStringLiteral("Waehrung")] = ui::ControlText(CurrencyField);
    s[QStringLiteral("Fremdwaehrung")] = ui::ControlText(ForeignCurrencyField);
    // Decimals are stored with a point: "2,5" becomes "2.5". The tolerance days are stored as
    // typed.
    s[QStringLiteral("Kurs")] = WithDecimalPoint(ui::ControlText(ExchangeRateField));
    s[QStringLiteral("Mahnspesen")] = WithDecimalPoint(ui::ControlText(FeeField));
    s[QStringLiteral("Verzugszinsen")] = WithDecimalPoint(ui::ControlText(RateField));
    s[QStringLiteral("Toleranztage")] = ui::ControlText(ToleranceField);
    for (int i = 0; i < 5; ++i)
        s[QStringLiteral("Bonkopf%1").arg(i + 1)] = ui::ControlText(FirstHeaderLine + i);
    for (int i = 0; i < 3; ++i)
        s[QStringLiteral("Bonfusszeile%1").arg(i + 1)] = ui::ControlText(FirstFooterLine + i);
    s[QStringLiteral("Bonlogo")] = ui::ControlText(ReceiptLogoField);
    // Without a printer list here the stored printer is kept: this
    // workstation cannot choose one, and the setting serves the others too.
    s[QStringLiteral("Bondrucker")] = ui::ComboEntryCount(ReceiptPrinterCombo) > 0
                                          ? ui::ControlText(ReceiptPrinterCombo)
                                          : Settings.ReceiptPrinter;
    s[QStringLiteral("InfoCenter")] =
        DigitsText({State(TurnoverBox), State(OpenItemsBox), State(MinimumStockBox)});
    for (int i = 0; i < 10; ++i)
        s[ColourColumns()[i]] = QString::number(ui::QueryControlColour(FirstSwatch + i, ui::ColourBack));
    // The last ticked of the three key options wins, and none ticked stores TAB (option 0).
    int nextField = 0;
    for (int i = 0; i < 3; ++i)
        if (State(TabKeyOption + i) == 1)
            nextField = i;
    s[QStringLiteral("Bearbeiten")] = NextFieldKeyOfOption(nextField);
    // Likewise for the window size: the last ticked option wins, and none ticked stores option 0.
    int windowMode = 0;
    for (int i = 0; i < 4; ++i)
        if (State(FirstWindowSizeOption + i) == 1)
            windowMode = i;
    s[QStringLiteral("Fenster")] = WindowModeOfOption(windowMode);
    s[QStringLiteral("Kommastellen")] = DecimalsText(State(QuantityDecimalsSpin), State(AmountDecimalsSpin));
    // Customer numbers are upper case, as the customer window stores them:
    // the till looks the number up exactly.
    s[QStringLiteral("Touchkunde")] = UpperKey(ui::ControlText(TillCustomerField));

    // Entries 1..14 come from the fields; entry 0 stays empty.
    for (int i = 1; i <= 14; ++i)
        values.labels[static_cast<size_t>(i)] = ui::ControlText(KindLabelFields()[static_cast<size_t>(i - 1)]);
    // Every list row is read, and ChangedOptions keeps the ones whose text differs from the
    // snapshot.
    const int rows = ui::ListRowCount(PrintedLabelList);
    for (int row = 0; row < rows; ++row)
        values.labelRows.push_back(
            {ui::ListCellText(PrintedLabelList, row, 0), ui::ListCellText(PrintedLabelList, row, 1)});
    return values;
}

namespace {

// Switches to the page first, so that the focused control is visible.
void ShowField(int page, int control)
{
    ui::SetControlState(OptionsTabs, page);
    ui::FocusControl(control);
}

// A counter that is no number the numbering can give on from, said with
// what was typed; its field shown and focused, as typed.
void RefuseCounter(int index, const QString& typed)
{
    // Two wordings: digits that are too large name kHighestCounter, anything else is told it is
    // not a whole number. Both quote the input as typed.
    MessageText said = MessageText()
                           .Fixed(QStringLiteral("Die Belegnummer für"))
                           .Blank()
                           .Value(DocLabels.DocLabel[static_cast<size_t>(index + 1)]);
    // The input is framed in German low and high quotes, as in the other messages of this window.
    const QString quoted = QStringLiteral("\u201E") + typed + QStringLiteral("\u201C");
    if (IsCounterText(typed))
        said.Blank()
            .Fixed(QStringLiteral("darf höchstens"))
            .Blank()
            .Value(QString::number(kHighestCounter))
            .Blank()
            .Fixed(QStringLiteral("sein, die Eingabe"))
            .Blank()
            .Value(quoted)
            .Blank()
            .Fixed(QStringLiteral("ist zu groß."))
            .Break()
            .Fixed(QStringLiteral("Größere Nummern passen nicht in das Nummernfeld der Belege."));
    else
        said.Blank()
            .Fixed(QStringLiteral("muss eine ganze Zahl sein, die Eingabe"))
            .Blank()
            .Value(quoted)
            .Blank()
            .Fixed(QStringLiteral("ist keine."))
            .Break()
            .Fixed(QStringLiteral("Erlaubt sind nur Ziffern, ohne Vorzeichen."));
    ReportMessage(said);
    // Page 0 holds the counters; the field keeps the user's text for correction.
    ShowField(0, CounterFieldOf(CounterBoxes()[static_cast<size_t>(index)]));
}

// A changed number field that does not hold a number of its kind: reported,
// the field shown and focused; false. Unchanged fields pass, whatever an
// earlier release stored in them.
// A field with a statement of its own (the reminder fee, the interest, the
// tolerance days) is read by it, and `changed` gets the value as stored.
bool ChangedFieldsAreNumbers(OptionsToSave& changed)
{
    // Unchanged, inactive and valid counters pass; the first counter that is neither digits nor at
    // most kHighestCounter is refused and stops the check.
    for (int i = 0; i < 8; ++i) {
        const auto it = changed.settings.find(CounterColumns()[i]);
        if (it == changed.settings.end() || !CounterActive(it->second)
            || (IsCounterText(it->second) && !CounterAboveHighest(it->second)))
            continue;
        RefuseCounter(i, it->second);
        return false;
    }
    // The control text is checked only when its column is in the changed set, so a bad value
    // stored earlier never blocks an OK that does not touch it.
    for (const NumberField& field : kNumberFields) {
        const QString typed = ui::ControlText(field.control);
        const auto it = changed.settings.find(QString::fromLatin1(field.column));
        if (it == changed.settings.end())
            continue;
        // With a field rule, TakeTypedText reads the text. Without a reading the field is shown
        // and the check stops; no message is built here.
        if (const FieldRule* rule = FieldRuleOf(QStringLiteral("Einstellungen"), QString::fromLatin1(field.column))) {
            const std::optional<FieldReading> reading = TakeTypedText(typed, *rule, QString::fromUtf8(field.name));
            if (!reading) {
                ShowField(field.page, field.control);
                return false;
            }
            // A number stored alike stays as typed ("7,5" as "7.5"); a
            // grouped, rounded or signed zero one is stored as read.
            if (TypedTextDiffers(it->second, *reading))
                it->second = reading->value.ToPlainText();
            continue;
        }
        // Without a rule, an empty field or a plain number of the field's kind passes.
        if (field.decimal ? IsDecimalNumberText(typed) : IsWholeNumberText(typed))
            continue;
        ReportMessage(MessageText()
                          .Value(QString::fromUtf8(field.name))
                          .Text(QStringLiteral(": "))
                          .Fixed(QStringLiteral("Die Eingabe"))
                          .Blank()
                          .Value(QStringLiteral("\u201E") + typed + QStringLiteral("\u201C"))
                          .Blank()
                          .Fixed(QStringLiteral("ist keine gültige Zahl."))
                          .Break()
                          .Fixed(field.decimal ? QStringLiteral("Erlaubt sind Ziffern mit höchstens einem "
                                                                "Dezimalkomma, zum Beispiel 2,50.")
                                               : QStringLiteral("Erlaubt sind nur Ziffern.")));
        ShowField(field.page, field.control);
        return false;
    }
    return true;
}

// A label the user changed was changed meanwhile to another value in
// another window or at another workstation: nothing was stored. Each such
// label is named with the value stored now, which its field shows from now
// on (and which the window takes as shown, so that another OK keeps it); the
// user's other changes stay in the window for another OK.
void ShowLabelsChangedElsewhere(const OptionsSaveResult& result)
{
    // Each clashing label gets one line, and the lines are separated by breaks.
    MessageText text;
    for (const int i : result.clashingLabels) {
        const QString column = DocLabelColumn(i);
        const QString now = ValueOf(result.storedLabels, column);
        if (!text.IsEmpty())
            text.Break();
        text.Fixed(QStringLiteral("Die Bezeichnung für"))
            .Blank()
            .Value(DefaultDocLabel(i))
            .Blank()
            .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert und lautet jetzt"))
            .Blank()
            .Value(now)
            .Text(QStringLiteral("."));
        const size_t index = static_cast<size_t>(i);
        ui::SetControlText(KindLabelFields()[index - 1], now);
        // Both the field and the snapshot take the stored value, so the next OK no longer sees
        // this label as changed and does not overwrite the other workstation's text.
        shownOptions.labels[index] = ui::ControlText(KindLabelFields()[index - 1]);
    }
    // The stored values become the new base for WriteShownRecord, so a second OK compares against
    // what is stored now.
    for (const auto& [column, value] : result.storedLabels)
        shownOptions.storedLabels[column] = value;
    ReportMessage(text.Break().Fixed(QStringLiteral(
        "Es wurde nichts gespeichert. Das Fenster zeigt jetzt die gespeicherte Bezeichnung; Ihre übrigen Eingaben "
        "stehen noch im Fenster. Bitte prüfen und mit OK speichern.")));
    // Page 2 is the labels page; the first clashing label gets the focus.
    if (!result.clashingLabels.empty())
        ShowField(2, KindLabelFields()[static_cast<size_t>(result.clashingLabels.front() - 1)]);
}

// A printed label changed here and, to another text, elsewhere: said in the
// one wording, its row shows the stored text (taken as shown, so that a
// second OK stores the user's other changes).
void ShowPrintedLabelChangedElsewhere(const OptionsSaveResult& result)
{
    // The list row with the failed `Bez1` shows the text stored now.
    const QString& now = result.storedLabelText;
    for (int row = 0; row < ui::ListRowCount(PrintedLabelList); ++row)
        if (ui::ListCellText(PrintedLabelList, row, 0) == result.failedLabel)
            ui::SetListCellText(PrintedLabelList, row, 1, now);
    // The snapshot takes the stored text too, so at the next OK the row equals the snapshot and is
    // not written again.
    for (LabelRow& row : shownOptions.labelRows)
        if (row.Bez1 == result.failedLabel)
            row.Bez2 = now;
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Die Bezeichnung"))
                      .Blank()
                      .Value(result.failedLabel)
                      .Blank()
                      .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert und lautet jetzt"))
                      .Blank()
                      .Value(now)
                      .Text(QStringLiteral("."))
                      .Break()
                      .Fixed(QStringLiteral("Es wurde nichts gespeichert. Das Fenster zeigt jetzt die gespeicherte "
                                            "Bezeichnung; Ihre übrigen Eingaben stehen noch im Fenster. Bitte prüfen und "
                                            "mit OK speichern.")));
}

// The settings that name a row of another table (ReferenceRules, road
// "Optionen"): their field, as labelled, and its page.
struct NamingField {
    const char* column;
    const char* label;
    int page;
    int control;
};
// Only the till customer is listed; a column missing from this list is shown by its name and
// focuses no field.
constexpr NamingField kNamingFields[] = {
    {"Touchkunde", "Standard-Kundennummer", 6, TillCustomerField},
};

// A setting naming no stored row: said with its statement's refusal, the
// field shown with what the user typed; nothing is stored.
void ShowSettingNamingNoRow(const OptionsSaveResult& result)
{
    // No rule found gives a message of just the column name, in place of the rule's refusal text.
    const ReferenceRule* rule = ReferenceRuleOf(QStringLiteral("Einstellungen"), result.missingColumn);
    const NamingField* field = nullptr;
    for (const NamingField& f : kNamingFields)
        if (result.missingColumn == QLatin1String(f.column))
            field = &f;
    const QString label = field ? QString::fromUtf8(field->label) : result.missingColumn;
    // The value as the field holds it, as the user typed it.
    const QString value = field ? ui::ControlText(field->control).trimmed() : result.missingValue;
    // The refusal text comes from the rule when there is one, else the column name stands alone.
    const QString refusal = rule ? ReferenceRefusal(*rule, label, value) : result.missingColumn;
    ReportMessage(MessageText().Value(refusal).Break().Fixed(QStringLiteral("Es wurde nichts gespeichert.")));
    if (field)
        ShowField(field->page, field->control);
}

// A column not in CounterColumns is named by itself, one that is listed by its DocLabels entry.
QString CounterLabel(const QString& column)
{
    const int index = static_cast<int>(CounterColumns().indexOf(column));
    return index < 0 ? column : DocLabels.DocLabel[static_cast<size_t>(index + 1)];
}

} // namespace

// True only when everything was stored and memory was refreshed. Every refusal shows its message,
// keeps the user's input and returns false.
bool SaveOptionsWindow()
{
    const OptionsToSave values = ReadOptionsWindow();
    // Only the difference reaches the save, so values another workstation stored meanwhile in
    // untouched columns stay.
    OptionsToSave changed = ChangedOptions(shownOptions, values);
    // A bad number stops the save before any database access.
    if (!ChangedFieldsAreNumbers(changed))
        return false;
    // Every failure is checked here before anything runs.
    const OptionsSaveResult result = SaveOptions(changed);
    // The message names the highest number already given, and the counter's field on page 0 gets
    // the focus.
    if (!result.ok && result.failedStep == SaveStep::CounterBelowDocuments) {
        const int index = static_cast<int>(CounterColumns().indexOf(result.failedCounter));
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Belegnummer für"))
                          .Blank()
                          .Value(CounterLabel(result.failedCounter))
                          .Blank()
                          .Fixed(QStringLiteral("kann nicht unter die höchste bereits vergebene Nummer gesetzt werden:"))
                          .Blank()
                          .Value(result.highestNumber)
                          .Break()
                          .Fixed(QStringLiteral("Es wurde nichts gespeichert.")));
        if (index >= 0)
            ShowField(0, CounterFieldOf(CounterBoxes()[static_cast<size_t>(index)]));
        return false;
    }
    if (!result.ok && result.failedStep == SaveStep::CounterOutOfRange) {
        const int index = static_cast<int>(CounterColumns().indexOf(result.failedCounter));
        // The counter is refused with the value that was sent, which can differ from the field
        // when the save found it out of range.
        if (index >= 0)
            RefuseCounter(index, changed.settings[result.failedCounter]);
        return false;
    }
    if (!result.ok && result.failedStep == SaveStep::LabelChangedElsewhere) {
        ShowLabelsChangedElsewhere(result);
        return false;
    }
    if (!result.ok && result.failedStep == SaveStep::PrintedLabelChangedElsewhere) {
        ShowPrintedLabelChangedElsewhere(result);
        return false;
    }
    if (!result.ok && result.failedStep == SaveStep::RightWithdrawn) {
        SayRightWithdrawn(UserRight::RightSettings);
        return false;
    }
    if (!result.ok && result.failedStep == SaveStep::RowNotStored) {
        ShowSettingNamingNoRow(result);
        return false;
    }
    if (!result.ok) {
        // The failed statement is kept for the report below.
        Messages.LastSql = result.failedSql;
        const QString settingsFailure = QStringLiteral("Einstellungen können nicht übernommen werden");
        switch (result.failedStep) {
        case SaveStep::Labels:
            ReportUpdateFailure(QStringLiteral("Bezeichnungen können nicht übernommen werden"), PlaceOptionsLabelsUpdate, 0, result.error);
            break;
        case SaveStep::LabelRow:
            ReportSaveFailure(MessageText()
                                  .Fixed(QStringLiteral("Bezeichnung"))
                                  .Blank()
                                  .Value(result.failedLabel)
                                  .Blank()
                                  .Fixed(QStringLiteral("konnte nicht gespeichert werden"))
                                  .Break()
                                  .Value(QString::number(HasLanguageFile() ? PlaceOptionsLabelSaveWithLanguage : PlaceOptionsLabelSave) + QLatin1Char('_') +
                                         DatabaseErrorDetail(result.error)));
            break;
        case SaveStep::Receipt:
            ReportUpdateFailure(settingsFailure, PlaceOptionsReceiptUpdate, 0, result.error);
            break;
        case SaveStep::ForeignCurrency:
            ReportUpdateFailure(settingsFailure, PlaceOptionsForeignCurrencyUpdate, 0, result.error);
            break;
        // All steps without a report of their own are reported as a settings failure.
        case SaveStep::Settings:
        case SaveStep::CounterBelowDocuments:
        case SaveStep::CounterOutOfRange:
        case SaveStep::LabelChangedElsewhere:
        case SaveStep::PrintedLabelChangedElsewhere:
        case SaveStep::RowNotStored:
        case SaveStep::RightWithdrawn:
        case SaveStep::None:
            ReportUpdateFailure(settingsFailure, PlaceOptionsSettingsUpdate, 0, result.error);
            break;
        }
        return false;
    }
    // Statements are logged only after the commit, so a refused save logs nothing.
    for (const QString& sql : result.statements)
        LogSuccessfulUpdate(sql);

    // Memory follows the database only once the database holds the values:
    // the row as stored now, with what other workstations changed meanwhile.
    const SettingsRead stored = ReadSettingsRow();
    const SettingsRow& row = stored.ok && !stored.row.empty() ? stored.row : values.settings;
    ApplySettingsRow([&row](const QString& name) {
        const auto it = row.find(name);
        return it == row.end() ? QString() : it->second;
    });
    Settings.Bank2Text = Column(row, "FText");
    // The next OK diffs against what this OK saved, so only new edits are written.
    shownOptions = values;
    // The labels as stored now: another workstation's change of a label
    // this window left alone holds here too.
    LoadDocLabels();
    ui::SetStatusText(MainStatusBar, 2, QStringLiteral("Einstellungen für RerozAredu werden gespeichert"));
    return true;
}

} // namespace vendrana::options
