/*
 * Builds the overall turnover window. A year list with a total and twelve month columns sits above
 * a panel of six tabs: product groups, articles, customers, suppliers, users and projects. Each
 * tab has a heading, a from/to period and a sortable list. TabDesigns is rebuilt on every call, so
 * the currency titles follow Settings.Currency. OverallTabs repeats the from, to and list numbers
 * of the same six tabs in the same order, and SetOverallYear works from it.
 * OpenOverallEvaluationWindow calls RefreshCurrency, builds the window when it can be created, and
 * fills the year list only when that call returned true.
 */
#include "app/reports/evaluations/overall_evaluation_window.h"

#include "app/reports/evaluations/evaluation_fill.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::reports {

namespace ui = platform::ui;

namespace {
struct OverallTabDesign {
    const char* caption;
    int heading;
    const char* headingText;
    int fromLabel, from, toLabel, to, list;
    std::vector<std::pair<QString, int>> columns; // titles without the currency are completed below
    // Columns firstRight to lastRight are right-aligned; decimal sorting runs from firstRight to
    // the very last column.
    int firstRight;
    int lastRight;
    bool textColumn; // column 1 sorts as text
};

// The heading of the project tab has no number of its own in the original
// numbering; it gets a free one of the window's block.
constexpr int kProjectHeading = 1908;

// Tab order here must match OverallTabs and the tab index of OverallPurchaseValueColumns.
std::vector<OverallTabDesign> TabDesigns()
{
    const QString c = Settings.Currency;
    return {
        {"Warengruppen", 1901, "Umsatz- und Ertragsentwicklung mit Vorjahresvergleich", 1902, 1922, 1903, 1923, 1950,
         {{QStringLiteral("Warengruppe"), 100},
          {QStringLiteral("Umsatz"), 80},
          {QStringLiteral("Ertrag ") + c, 80},
          {QStringLiteral("in %"), 45},
          {QStringLiteral("Umsatz Vorjahr"), 100},
          {QStringLiteral("Ertrag ") + c, 80},
          {QStringLiteral("in %"), 45},
          {QStringLiteral("Umsatz+/-"), 80},
          {QStringLiteral("Ertrag+/-"), 80}},
         1, 8, false},
        {"Artikel", 1911, "Umsatz- und Ertrags-Auswertung nach Artikel", 1912, 1932, 1913, 1933, 1951,
         {{QStringLiteral("ArtikelNr"), 100},
          {QStringLiteral("Artikelbezeichnung"), 200},
          {QStringLiteral("VK Menge "), 80},
          {QStringLiteral("Umsatz ") + c, 100},
          {QStringLiteral("EK-Wert ") + c, 100},
          {QStringLiteral("Rohertrag"), 80}},
         2, 5, true},
        {"Kunden", 1921, "Umsatz- und Ertrags-Auswertung nach Kunden", 1914, 1934, 1915, 1935, 1952,
         {{QStringLiteral("KundenNr"), 80},
          {QStringLiteral("Adresse"), 200},
          {QStringLiteral("Umsatz ") + c, 100},
          {QStringLiteral("EK-Wert ") + c, 100},
          {QStringLiteral("Rohertrag ") + c, 100},
          {QStringLiteral("in % "), 80}},
         2, 5, true},
        {"Lieferanten", 1931, "Einkaufsvolumen pro Lieferant", 1916, 1936, 1917, 1937, 1953,
         {{QStringLiteral("LiefNr"), 80}, {QStringLiteral("Adresse"), 300}, {QStringLiteral("EK-Wert ") + c, 100}},
         2, 2, true},
        {"Benutzer", 1941, "Umsatz- und Ertrags-Auswertung nach Benutzer", 1918, 1938, 1919, 1939, 1954,
         {{QStringLiteral("Benutzer"), 130},
          {QStringLiteral("Umsatz ") + c, 100},
          {QStringLiteral("EK-Wert ") + c, 100},
          {QStringLiteral("Rohertrag ") + c, 100},
          {QStringLiteral("in % "), 80}},
         1, 4, false},
        {"Projekte", kProjectHeading, "Umsatz- und Ertrags-Auswertung nach Projekten", 1904, 1905, 1906, 1907, 1955,
         {{QStringLiteral("Projekt"), 130},
          {QStringLiteral("Umsatz ") + c, 100},
          {QStringLiteral("EK-Wert ") + c, 100},
          {QStringLiteral("Rohertrag ") + c, 100},
          {QStringLiteral("in % "), 80}},
         1, 4, false},
    };
}

void CreateControls()
{
    const int sh = UiState.ScreenHeight;
    // The wide heading stays inside a window narrower than 940 pixels.
    ui::CreateLabel(OverallHeading, 20, 10, std::min(900, UiState.ScreenWidth - 30 - 40), 15,
                    QStringLiteral("Gesamtumsatz"));
    // Column 0 is the year, 1 the total and 2 to 13 the months; right-aligning 1 to 13 leaves only
    // the year on the left.
    ui::CreateReportList(OverallYearList, 20, 30, 730, 120, ui::ListFullRowSelect | ui::ListGridLines);
    ui::AddListColumn(OverallYearList, QStringLiteral("Jahr"), 40);
    ui::AddListColumn(OverallYearList, QStringLiteral("Gesamt"), 70);
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"})
        ui::AddListColumn(OverallYearList, QString::fromLatin1(month), 50);
    for (int column = 1; column <= 13; ++column)
        ui::RightAlignListColumn(OverallYearList, column);
    ui::SetControlToolTip(OverallYearList, QStringLiteral("Umsätze in ") + Settings.Currency);

    ui::CreateTabPanel(OverallTabPanel, 20, 165, 730, sh - 370);
    const platform::DateValue today = platform::CurrentDateTime();
    // Every from picker starts on 1 January of the current year; the to pickers get no date here.
    const platform::DateValue newYear = platform::MakeDate(platform::YearOf(today), 1, 1);
    for (const OverallTabDesign& tab : TabDesigns()) {
        ui::AddListRow(OverallTabPanel, {QString::fromUtf8(tab.caption)});
        ui::CreateLabel(tab.heading, 10, 15, 300, 15, QString::fromUtf8(tab.headingText));
        ui::CreateLabel(tab.fromLabel, 410, 15, 20, 20, QStringLiteral("von"), ui::LabelRightAligned);
        ui::CreateDatePicker(tab.from, 440, 10, 120, 20, newYear);
        ui::CreateLabel(tab.toLabel, 570, 15, 20, 20, QStringLiteral("bis"), ui::LabelRightAligned);
        ui::CreateDatePicker(tab.to, 600, 10, 120, 20);
        // Each list shrinks with ScreenHeight so it stays above the buttons at ScreenHeight − 190.
        ui::CreateReportList(tab.list, 10, 40, 710, sh - 440, ui::ListFullRowSelect | ui::ListGridLines);
        for (const auto& [title, width] : tab.columns)
            ui::AddListColumn(tab.list, title, width);
        ui::MakeListSortable(tab.list, 3);
        for (int column = tab.firstRight; column <= tab.lastRight; ++column)
            ui::RightAlignListColumn(tab.list, column);
        // Only tabs whose column 1 is a name sort it as case-insensitive text; in the others
        // column 1 is a figure and sorts as a decimal below.
        if (tab.textColumn)
            ui::SetColumnSortKind(tab.list, 1, ui::SortTextNoCase);
        const int lastColumn = static_cast<int>(tab.columns.size()) - 1;
        for (int column = tab.firstRight; column <= lastColumn; ++column)
            ui::SetColumnSortKind(tab.list, column, ui::SortDecimal);
    }
    ui::EndControlGroup();

    // The two buttons sit 130 pixels apart on one line.
    CreateDialogPictureButton(OverallOk, 20, sh - 190, QStringLiteral("Image\\3_OK.bmp"), OverallOkCaption,
                              QStringLiteral("OK"), OkPicture);
    CreateDialogPictureButton(OverallCancel, 150, sh - 190, QStringLiteral("Image\\3_Abbrechen.bmp"),
                              OverallCancelCaption, QStringLiteral("Abbrechen"), CancelPicture);
}
} // namespace

std::vector<int> OverallPurchaseValueColumns(int tab)
{
    // The designs are rebuilt for each call, so the titles carry the current currency.
    const std::vector<OverallTabDesign> designs = TabDesigns();
    std::vector<int> columns;
    // A tab outside 0 to 5 gives no columns.
    if (tab < 0 || tab >= static_cast<int>(designs.size()))
        return columns;
    const auto& design = designs[static_cast<std::size_t>(tab)].columns;
    for (std::size_t column = 0; column < design.size(); ++column) {
        const QString& title = design[column].first;
        // Columns are chosen by title prefix. Tab 0 gives 2, 3, 5, 6 and 8, since "Ertrag+/-" also
        // starts with "Ertrag"; tab 2 gives 3, 4 and 5.
        if (title.startsWith(QStringLiteral("EK-Wert")) || title.startsWith(QStringLiteral("Rohertrag"))
            || title.startsWith(QStringLiteral("Ertrag")) || title.startsWith(QStringLiteral("in %")))
            columns.push_back(static_cast<int>(column));
    }
    return columns;
}

const std::array<OverallTab, 6>& OverallTabs()
{
    // Built once on first use; the entries follow the order of TabDesigns.
    static const std::array<OverallTab, 6> tabs{{{1922, 1923, 1950},
                                                 {1932, 1933, 1951},
                                                 {1934, 1935, 1952},
                                                 {1936, 1937, 1953},
                                                 {1938, 1939, 1954},
                                                 {1905, 1907, 1955}}};
    return tabs;
}

void SetOverallYear(int year)
{
    const platform::DateValue first = platform::MakeDate(year, 1, 1);
    const platform::DateValue last = platform::MakeDate(year, 12, 31);
    // If either date cannot be made for `year`, no picker is changed; the year list is never
    // touched here.
    if (first == platform::InvalidDate || last == platform::InvalidDate)
        return;
    for (const OverallTab& tab : OverallTabs()) {
        ui::SetControlState(tab.from, first);
        ui::SetControlState(tab.to, last);
    }
}

void OpenOverallEvaluationWindow()
{
    const bool readable = RefreshCurrency();
    const int window = OverallEvaluationWindowNo;
    if (ui::CreateNumberedWindow(window, 10, 10, UiState.ScreenWidth - 30, UiState.ScreenHeight - 120,
                                 QStringLiteral("Auswertungen Umsatzliste"), ui::ContentWindowStyle, MainWindowNo)) {
        ui::AttachWindowToParent(window, MainWindowNo);
        UiState.CurrentChildWindow = window;
        ui::SetWindowBackground(window, EvaluationColour());
        CreateControls();
        HideButtonCaptions(window);
        ColourControls({OverallHeading}, EvaluationColour());
        FinishEvaluationWindow(window, QStringLiteral("Auswertungen Gesamt"));
    }
    // A busy database was said once; the year table would only wait again
    // (OK reads it then).
    ForgetOverallYearList();
    // The year list is filled only when RefreshCurrency returned true; this runs even when the
    // window was not created anew.
    if (readable)
        FillOverallYearList();
}

} // namespace vendrana::reports
