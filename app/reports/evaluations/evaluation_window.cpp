/*
 * Builds an evaluation window from the description in an EvaluationMemberInfo. The window has a
 * key area with a twelve-month year list and a tab panel. The panel's first page, "Beleg-Info",
 * lists documents narrowed by kind, three filters and a date range, and each entry of m.tabs adds
 * a further page. Three picture buttons sit at the bottom. Every control number comes from
 * m.Control or m.KindOption, so one set of builders serves each member. OpenEvaluationWindow runs
 * the builders in order, then fills the key combo, presets all periods to the last year and checks
 * the default kind; the period, title and kind helpers are used while the window stays open.
 */
#include "app/reports/evaluations/evaluation_window.h"

#include "app/reports/evaluations/evaluation_store.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::reports {

namespace ui = platform::ui;

namespace {
// Picture number of the Filter button, passed beside its bitmap file in CreateButtons.
constexpr int kFilterPicture = 298;

// Captions in the member table are plain char pointers; each is read as UTF-8.
QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Columns are added in vector order, so a column's index is its position in the vector; the
// right-alignment and sort-kind ranges below count on those indices.
void AddColumns(int list, const std::vector<std::pair<QString, int>>& columns)
{
    for (const auto& [title, width] : columns)
        ui::AddListColumn(list, title, width);
}

// Inclusive range; a first column past the last does nothing.
void RightAlign(int list, int first, int last)
{
    for (int column = first; column <= last; ++column)
        ui::RightAlignListColumn(list, column);
}

// Inclusive range, as in RightAlign.
void SortKinds(int list, int first, int last, ui::SortKind kind)
{
    for (int column = first; column <= last; ++column)
        ui::SetColumnSortKind(list, column, kind);
}

// ---------------------------------------------------------------------------

void CreateKeyArea(const EvaluationMemberInfo& m)
{
    ui::CreateLabel(m.Control(EvalKeyLabel), 20, 10, 150, 15, Utf8(m.keyCaption));
    // A combo key is filled later by FillKeyCombos, and only when the member has a comboOffset.
    if (m.keyIsCombo)
        ui::CreateComboBox(m.Control(EvalKey), 20, 25, 150, 20);
    else
        ui::CreateTextField(m.Control(EvalKey), 20, 25, 150, 20, QString());
    // The wide label stays inside a window narrower than 940 pixels.
    const int descriptionWidth = std::min(m.descriptionWidth, UiState.ScreenWidth - 30 - 40);
    // With ScreenWidth 800 the window is 770 wide and the label at most 730, leaving 20 pixels on
    // each side of a label that starts at x 20.
    ui::CreateLabel(m.Control(EvalDescription), 20, 50, descriptionWidth, 15, Utf8(m.descriptionText));
    // The search button exists only for members with a search caption.
    if (m.searchCaption)
        ui::CreateButton(m.Control(EvalSearch), 180, 25, 100, 20, Utf8(m.searchCaption));

    const int year = m.Control(EvalYearList);
    // Column 0 is the year, 1 the total and 2 to 13 the months; right-aligning 1 to 13 leaves only
    // the year on the left.
    ui::CreateReportList(year, 20, 70, 730, 120, ui::ListFullRowSelect | ui::ListGridLines);
    std::vector<std::pair<QString, int>> columns{{QStringLiteral("Jahr"), 40}, {QStringLiteral("Gesamt"), 70}};
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"})
        columns.emplace_back(QString::fromLatin1(month), 50);
    AddColumns(year, columns);
    RightAlign(year, 1, 13);
    // The currency is appended to the tooltip only when yearTooltipCurrency is set.
    ui::SetControlToolTip(year, Utf8(m.yearTooltip) + (m.yearTooltipCurrency ? Settings.Currency : QString()));
}

void CreateKindOptions(const EvaluationMemberInfo& m)
{
    // The container is 25 high for one row of kind options and 40 for two; the options are created
    // between it and EndControlGroup.
    ui::CreateContainer(ui::NoControlNumber, 10, 5, 710, m.oneRowOfKinds ? 25 : 40, ui::ContainerStaticEdge);
    for (size_t i = 0; i < m.kinds.size(); ++i) {
        const int index = static_cast<int>(i);
        int x = 10 + 140 * index;
        int y = m.oneRowOfKinds ? 4 : 2;
        // One row: x is 10 + 140 × index, so index 3 sits at 430. With two rows the first five
        // keep that x at y 2. Index 5 moves to x 20 and index 6 to 160. Index 7 and on go to 310
        // in the User window and to 300 otherwise, all at y 22.
        if (!m.oneRowOfKinds && index >= 5) {
            x = index == 5 ? 20 : index == 6 ? 160 : (m.member == EvaluationMember::User ? 310 : 300);
            y = 22;
        }
        // The caption is the document label of the kind, looked up by its labelIndex.
        ui::CreateOptionButton(m.KindOption(index), x, y, 140, 15,
                               DocLabels.DocLabel[static_cast<size_t>(KindInfo(m.kinds[i]).labelIndex)]);
    }
    ui::EndControlGroup();
}

void CreateDocumentListColumns(const EvaluationMemberInfo& m, int list)
{
    // Menge, Preis, Rabatt and Gesamt always close the list; the margin pair EK-Preis and Ertrag %
    // follows them when asked for.
    const auto tail = [](bool margin) {
        std::vector<std::pair<QString, int>> columns{{QStringLiteral("Menge"), 45},
                                                     {QStringLiteral("Preis"), 60},
                                                     {QStringLiteral("Rabatt"), 50},
                                                     {QStringLiteral("Gesamt"), 70}};
        if (margin) {
            columns.emplace_back(QStringLiteral("EK-Preis"), 70);
            columns.emplace_back(QStringLiteral("Ertrag %"), 60);
        }
        return columns;
    };
    std::vector<std::pair<QString, int>> columns{{QStringLiteral("BelegNr"), 60}, {QStringLiteral("Datum"), 80}};
    // Menge lands at 4 after two layout columns, or at 6 after the Group layout's four.
    int quantityColumn = 4;
    switch (m.layout) {
    case DocumentListLayout::PartnerWithMargin:
    case DocumentListLayout::PartnerWithoutMargin:
        columns.insert(columns.end(), {{QStringLiteral("ArtNr"), 70}, {QStringLiteral("Artikelbezeichnung"), 150}});
        break;
    // Article layout, for example: 2 Kunden-Nr., 3 Adresse, 4 Menge, 5 Preis, 6 Rabatt, 7 Gesamt,
    // 8 EK-Preis, 9 Ertrag %, so last is 9.
    case DocumentListLayout::Article:
        columns.insert(columns.end(), {{QStringLiteral("Kunden-Nr."), 70}, {QStringLiteral("Adresse"), 150}});
        break;
    case DocumentListLayout::Group:
        columns.insert(columns.end(), {{QStringLiteral("Kunden-Nr."), 50},
                                       {QStringLiteral("Name"), 110},
                                       {QStringLiteral("ArtNr"), 70},
                                       {QStringLiteral("ArtBez"), 110}});
        quantityColumn = 6;
        break;
    }
    // Every layout but PartnerWithoutMargin gets the margin columns.
    const auto rest = tail(m.layout != DocumentListLayout::PartnerWithoutMargin);
    columns.insert(columns.end(), rest.begin(), rest.end());
    AddColumns(list, columns);
    const int last = static_cast<int>(columns.size()) - 1;
    RightAlign(list, quantityColumn, last);
    ui::MakeListSortable(list, 3);
    // Document numbers as numbers (9 before 10), quantities by their value.
    ui::SetColumnSortKind(list, 0, ui::SortNumber);
    // Dates are shown day first, so they are sorted as dates and not as text.
    ui::SetColumnSortKind(list, 1, ui::SortDateDayFirst);
    // All figure columns, from Menge to the last, sort as decimals.
    SortKinds(list, quantityColumn, last, ui::SortDecimal);
    ui::SetControlToolTip(list, QStringLiteral("Doppelklick zum Öffnen des Beleges"));
}

void CreateDocumentPage(const EvaluationMemberInfo& m)
{
    const int sh = UiState.ScreenHeight;
    CreateKindOptions(m);
    const bool oneRow = m.oneRowOfKinds;
    // Two rows of kind options push the filters 15 pixels down.
    const int labelY = oneRow ? 40 : 55;
    const int fieldY = oneRow ? 55 : 70;
    const int labels[3] = {EvalFilterLabel1, EvalFilterLabel2, EvalFilterLabel3};
    const int fields[3] = {EvalFilter1, EvalFilter2, EvalFilter3};
    for (int i = 0; i < 3; ++i) {
        const int x = m.filterX[i];
        // Only the second filter can be a combo, and then it is 150 wide instead of 100.
        const bool combo = i == 1 && m.filter2IsCombo;
        ui::CreateLabel(m.Control(labels[i]), x, labelY, 100, 15, Utf8(m.filterCaptions[i]));
        if (combo)
            ui::CreateComboBox(m.Control(fields[i]), x, fieldY, 150, 20);
        else
            ui::CreateTextField(m.Control(fields[i]), x, fieldY, 100, 20, QString());
    }
    ui::CreateLabel(m.Control(EvalFromLabel), 410, labelY, 100, 15, QStringLiteral("Datum von"));
    ui::CreateDatePicker(m.Control(EvalFrom), 410, fieldY, 150, 20);
    ui::CreateLabel(m.Control(EvalToLabel), 570, labelY, 100, 15, QStringLiteral("Datum bis"));
    ui::CreateDatePicker(m.Control(EvalTo), 570, fieldY, 150, 20);
    const int list = m.Control(EvalDocumentList);
    // The list starts below the filters, at 80 or 105, and shrinks with ScreenHeight so the
    // buttons at ScreenHeight − 190 stay visible.
    if (oneRow)
        ui::CreateReportList(list, 10, 80, 710, sh - 510,
                             ui::ListFullRowSelect | ui::ListHeaderDragDrop | ui::ListGridLines);
    else
        ui::CreateReportList(list, 10, 105, 710, sh - 540,
                             ui::ListFullRowSelect | ui::ListHeaderDragDrop | ui::ListGridLines);
    CreateDocumentListColumns(m, list);
}

void CreateTabListColumns(const EvaluationTab& tab, int list)
{
    const QString currency = Settings.Currency;
    // A tab without its own nameTitle shows "Name".
    const QString name = tab.nameTitle ? Utf8(tab.nameTitle) : QStringLiteral("Name");
    const std::pair<QString, int> quantitySold{QStringLiteral("VK Menge "), 80};
    const std::pair<QString, int> quantityBought{QStringLiteral("EK Menge "), 80};
    const std::pair<QString, int> turnover{QStringLiteral("Umsatz ") + currency, 100};
    const std::pair<QString, int> value{QStringLiteral("EK-Wert ") + currency, 100};
    const std::pair<QString, int> margin{QStringLiteral("Rohertrag"), 80};
    std::vector<std::pair<QString, int>> columns{{Utf8(tab.keyTitle), tab.keyWidth}};
    // Column 0 is the key; a named layout adds a name column at 1, so figures start at 2,
    // otherwise at 1. Example S4: key, VK Menge, Umsatz, EK-Wert, Rohertrag, giving figures 1 to
    // 4.
    bool named = true;
    switch (tab.columns) {
    case TabColumns::S6: columns.insert(columns.end(), {{name, 200}, quantitySold, turnover, value, margin}); break;
    case TabColumns::S5: columns.insert(columns.end(), {{name, 200}, turnover, value, margin}); break;
    case TabColumns::S4: columns.insert(columns.end(), {quantitySold, turnover, value, margin}); named = false; break;
    case TabColumns::S3: columns.insert(columns.end(), {turnover, value, margin}); named = false; break;
    case TabColumns::P4: columns.insert(columns.end(), {{name, 200}, quantityBought, value}); break;
    case TabColumns::P3: columns.insert(columns.end(), {{name, 200}, value}); break;
    case TabColumns::P2: columns.insert(columns.end(), {quantityBought, value}); named = false; break;
    }
    AddColumns(list, columns);
    const int last = static_cast<int>(columns.size()) - 1;
    const int firstFigure = named ? 2 : 1;
    RightAlign(list, firstFigure, last);
    ui::MakeListSortable(list, 3);
    // The name column sorts as text regardless of case; the key column keeps the list's default
    // sort.
    if (named)
        ui::SetColumnSortKind(list, 1, ui::SortTextNoCase);
    SortKinds(list, firstFigure, last, ui::SortDecimal);
}

void CreateTabs(const EvaluationMemberInfo& m)
{
    const int sh = UiState.ScreenHeight;
    const int panel = m.Control(EvalTabPanel);
    for (const EvaluationTab& tab : m.tabs) {
        // "Beleg-Info" is panel row 0, added before this runs, so m.tabs[i] becomes row i + 1,
        // which TabList undoes with tab − 1.
        ui::AddListRow(panel, {Utf8(tab.caption)});
        ui::CreateLabel(m.Control(tab.headingOffset), 10, 15, 300, 15, Utf8(tab.heading));
        ui::CreateLabel(m.Control(tab.fromLabelOffset), 410, 15, 20, 20, QStringLiteral("von"), ui::LabelRightAligned);
        ui::CreateDatePicker(m.Control(tab.fromOffset), 440, 10, 120, 20);
        ui::CreateLabel(m.Control(tab.toLabelOffset), 570, 15, 20, 20, QStringLiteral("bis"), ui::LabelRightAligned);
        ui::CreateDatePicker(m.Control(tab.toOffset), 600, 10, 120, 20);
        const int list = m.Control(tab.listOffset);
        ui::CreateReportList(list, 10, 40, 710, sh - 470, ui::ListFullRowSelect | ui::ListGridLines);
        CreateTabListColumns(tab, list);
    }
    ui::EndControlGroup();
}

void CreateButtons(const EvaluationMemberInfo& m)
{
    // The three buttons sit 130 pixels apart on one line; the third takes its file, caption and
    // picture from the member.
    const int y = UiState.ScreenHeight - 190;
    CreateDialogPictureButton(m.Control(EvalFilterButton), 20, y, QStringLiteral("Image\\3_OK.bmp"), m.captionLabels[0],
                              QStringLiteral("Filter"), kFilterPicture);
    CreateDialogPictureButton(m.Control(EvalCancelButton), 150, y, QStringLiteral("Image\\3_Abbrechen.bmp"),
                              m.captionLabels[1], QStringLiteral("Abbrechen"), CancelPicture);
    CreateDialogPictureButton(m.Control(EvalThirdButton), 280, y, Utf8(m.thirdPictureFile), m.captionLabels[2],
                              Utf8(m.thirdCaption), m.thirdPicture);
}

void FillKeyCombos(const EvaluationMemberInfo& m)
{
    // Zero means the member has no key combo.
    if (!m.comboOffset)
        return;
    const int combo = m.Control(m.comboOffset);
    // An empty entry comes first, ahead of the stored values.
    ui::AddComboEntry(combo, QString());
    // Only the column shown is read: the user table's other columns (its
    // passwords among them) never leave the database.
    const ValueList values = m.member == EvaluationMember::User
                                 ? ReadColumnValues(QStringLiteral("Benutzer"), QStringLiteral("Name"))
                                 : ReadColumnValues(QStringLiteral("Warengruppen"), QStringLiteral("WG"));
    // On a failed read the statement is kept in Messages.LastSql, the failure is reported at
    // comboPlace, and the combo keeps only its empty entry.
    if (!values.outcome.ok) {
        Messages.LastSql = values.outcome.sql;
        ReportQueryFailure(m.comboPlace, values.outcome.error);
        return;
    }
    for (const QString& value : values.values)
        ui::AddComboEntry(combo, value);
}
} // namespace

int EvaluationColour()
{
    return Settings.AreaColours[8];
}

int TabList(const EvaluationMemberInfo& m, int tab)
{
    // Tab 0, a negative tab or one past the last all give the Beleg-Info list; tab 2 gives the
    // list of m.tabs[1].
    if (tab <= 0 || tab > static_cast<int>(m.tabs.size()))
        return m.Control(EvalDocumentList);
    return m.Control(m.tabs[static_cast<size_t>(tab - 1)].listOffset);
}

namespace {
// Every period of the window: the main one and each tab's.
void SetEvaluationPeriods(const EvaluationMemberInfo& m, platform::DateValue from, platform::DateValue to)
{
    // Each tab has its own pickers, so all of them are set along with the main pair.
    ui::SetControlState(m.Control(EvalFrom), from);
    ui::SetControlState(m.Control(EvalTo), to);
    for (const EvaluationTab& tab : m.tabs) {
        ui::SetControlState(m.Control(tab.fromOffset), from);
        ui::SetControlState(m.Control(tab.toOffset), to);
    }
}
} // namespace

void ResetEvaluationPeriods(const EvaluationMemberInfo& m)
{
    const platform::DateValue now = platform::CurrentDateTime();
    // The period runs from the same day one year back up to today.
    SetEvaluationPeriods(m, platform::AddToDate(now, platform::DateUnit::UnitYear, -1), now);
}

void SetEvaluationYear(const EvaluationMemberInfo& m, int year)
{
    const platform::DateValue first = platform::MakeDate(year, 1, 1);
    const platform::DateValue last = platform::MakeDate(year, 12, 31);
    // If either date cannot be made for `year`, no picker is changed.
    if (first == platform::InvalidDate || last == platform::InvalidDate)
        return;
    SetEvaluationPeriods(m, first, last);
}

void RetitleForKind(const EvaluationMemberInfo& m, DocumentKind kind)
{
    // Only windows with at least eight kind options switch between sales and purchase titles.
    if (m.kinds.size() < 8)
        return;
    const bool sales = KindInfo(kind).salesKind;
    const int list = m.Control(EvalDocumentList);
    // Preis is column 5 in the Article layout (after Menge at 4) and 7 in the Group layout;
    // EK-Preis and Ertrag % follow 3 and 4 columns after it.
    const int priceColumn = m.layout == DocumentListLayout::Article ? 5 : 7;
    const QString partner = sales ? QStringLiteral("Kunden-Nr.") : QStringLiteral("Lief.-Nr.");
    ui::SetControlText(m.Control(EvalFilterLabel1), partner);
    // Row −1 addresses the column titles; column 2 is the partner number in both layouts.
    ui::SetListCellText(list, -1, 2, partner);
    ui::SetListCellText(list, -1, priceColumn, sales ? QStringLiteral("Preis") : QStringLiteral("EK-Preis"));
    // For a purchase kind the margin titles are emptied.
    ui::SetListCellText(list, -1, priceColumn + 3, sales ? QStringLiteral("EK-Preis") : QString());
    ui::SetListCellText(list, -1, priceColumn + 4, sales ? QStringLiteral("Ertrag %") : QString());
}

DocumentKind CheckedKind(const EvaluationMemberInfo& m)
{
    // The first option whose state is 1, in m.kinds order, decides.
    for (size_t i = 0; i < m.kinds.size(); ++i)
        if (ui::ControlState(m.KindOption(static_cast<int>(i))) == 1)
            return m.kinds[i];
    return m.defaultKind;
}

void OpenEvaluationWindow(const EvaluationMemberInfo& m)
{
    // If the window cannot be created, nothing is built.
    if (!ui::CreateNumberedWindow(m.window, 10, 10, UiState.ScreenWidth - 30, UiState.ScreenHeight - 120,
                                  Utf8(m.title), ui::ContentWindowStyle, MainWindowNo))
        return;
    ui::AttachWindowToParent(m.window, MainWindowNo);
    UiState.CurrentChildWindow = m.window;
    ui::SetWindowBackground(m.window, EvaluationColour());

    CreateKeyArea(m);
    ui::CreateTabPanel(m.Control(EvalTabPanel), 20, 200, 730, UiState.ScreenHeight - 400);
    // Added before CreateTabs so the member's tabs follow it as rows 1 and on.
    ui::AddListRow(m.Control(EvalTabPanel), {QStringLiteral("Beleg-Info")});
    CreateDocumentPage(m);
    CreateTabs(m);
    CreateButtons(m);
    // Runs after CreateButtons, once the buttons it works on exist.
    HideButtonCaptions(m.window);

    std::vector<int> coloured{m.Control(EvalKeyLabel), m.Control(EvalDescription)};
    for (size_t i = 0; i < m.kinds.size(); ++i)
        coloured.push_back(m.KindOption(static_cast<int>(i)));
    ColourControls(coloured, EvaluationColour());

    // Runs only after every control exists, so the combo it fills is there.
    FillKeyCombos(m);
    ResetEvaluationPeriods(m);
    // A kind is checked from the start, so CheckedKind finds one without falling back.
    ui::SetControlState(m.DefaultKindOption(), 1);

    FinishEvaluationWindow(m.window, Utf8(m.statusText));
    // The key field gets the focus last, after FinishEvaluationWindow.
    ui::FocusControl(m.Control(EvalKey));
}

void FinishEvaluationWindow(int window, const QString& status)
{
    // Shared with the overall window, which calls it after building its own controls.
    ui::AddKeyboardShortcut(window, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(window, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(window, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(window, ui::KeyF11, CmdPartnerSearchKey);
    FinishWindow(window);
    BindNextControlKey();
    ShowWindowStatus(status);
}

} // namespace vendrana::reports
