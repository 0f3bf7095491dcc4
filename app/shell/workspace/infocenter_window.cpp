/*
 * Builds the InfoCenter content window: a column of six picture buttons with captions, a tab panel
 * and a filter row below it. The panel's first page holds a calendar and the notes list, and each
 * further page holds a document list that is built only when it is first needed.
 * OpenInfoCenterWindow fixes the order: window, buttons, panel, notes tab filled with today's
 * notes, document tabs, filter row, then FinishWindow and the key bindings. It then runs the four
 * first-steps probes into the shared FirstSteps record and opens the assistant while any probe is
 * empty. CreateDocumentTabs and ForEachDocumentTabPage must skip and stop on the same tabs, so
 * that their page numbers agree.
 */
#include "app/shell/workspace/infocenter_window.h"

#include "app/base/windows/shell.h"

#include "app/base/message_places.h"
#include "app/shell/content_window.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/workspace/notes_store.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

namespace vendrana {

namespace ui = platform::ui;
using namespace workspace;

namespace {
// Picture numbers run from this base, one for each kButtons entry in order: entry k uses
// kButtonPictureBase + k.
constexpr int kButtonPictureBase = 2800; // pictures of the six buttons

// One button of the column: its control, its bitmap file under the data path's Image folder, the
// control of its caption label and the caption text.
struct PictureButton {
    int control;
    const char* picture;
    int caption;
    const char* text;
};

// The order sets each button's slot: entry k is drawn at y = 30 + k * step and uses picture
// kButtonPictureBase + k.
constexpr PictureButton kButtons[] = {
    {BtnNew, "10_Neu.bmp", 9714, "Neu"},           {BtnEdit, "10_Aen.bmp", 9715, "Aendern"},
    {BtnDelete, "10_Loe.bmp", 9716, "Loeschen"},   {BtnPrint, "10_Print.bmp", 9717, "Drucken"},
    {BtnStatus, "10_Status.bmp", 9718, "Status"},  {BtnTill, "10_Touch.bmp", 9719, "Kassa"},
};

// Rounds to the nearest pixel rather than cutting off the fraction, e.g. 70 at factor 0.78 gives
// 54.6, which becomes 55.
int Scaled(int value, double factor)
{
    return static_cast<int>(std::lround(value * factor));
}

// A function-local static, so it is made on first use whatever the order of static setup;
// SetFirstStepsOpener writes it and FirstStepsOpener reads it.
Seam<void(int)>& Opener()
{
    static Seam<void(int)> opener{"FirstStepsOpener"};
    return opener;
}

void CreateButtons()
{
    // Six equal slots over the screen height less 120, e.g. a height of 768 gives a step of 108,
    // so the buttons start at y 30, 138, 246 and so on up to 570.
    const int step = (UiState.ScreenHeight - 120) / 6;
    // Width and height both scale by the vertical factor, so a button keeps its 120:70 shape.
    const int w = Scaled(120, UiState.ScaleY);
    const int h = Scaled(70, UiState.ScaleY);
    for (int k = 0; k < 6; ++k) {
        const PictureButton& b = kButtons[k];
        const int y = 30 + k * step;
        const int picture = kButtonPictureBase + k;
        // When a bitmap fails to load, no button is made for that entry, but its caption label
        // below is still created.
        if (ui::LoadPicture(picture, DataPath(QStringLiteral("Image\\") + QString::fromLatin1(b.picture)))) {
            // The picture shrinks by the same factor as the button; std::max(1, …) keeps each side
            // at least one pixel.
            ui::ScalePicture(picture, std::max(1, Scaled(ui::PictureWidth(picture), UiState.ScaleY)),
                             std::max(1, Scaled(ui::PictureHeight(picture), UiState.ScaleY)));
            ui::CreateImageButton(b.control, 20, y, w, h, picture);
            ui::SetButtonColours(b.control, ui::SystemColour, platform::MakeColour(211, 211, 211));
        }
        ui::CreateLabel(b.caption, 20, y + h, w, 20, QString::fromLatin1(b.text), ui::LabelCentred);
    }
}

// The notes tab is the first page added, page 0, which OpenInfoCenterWindow selects at the end.
void CreateNotesTab(int panelX)
{
    const int sw = UiState.ScreenWidth;
    const int sh = UiState.ScreenHeight;
    ui::AddTabPage(TabPanel, QStringLiteral("INFOCENTER"));
    // Controls made until CloseControlList go onto page 0.
    ui::OpenControlList(TabPanel, 0);
    ui::CreateCalendar(Calendar, 10, 10, 180, sh - 220);
    // The list starts right of the calendar (10 + 180 + 10) and is 230 narrower than the space
    // right of panelX.
    ui::CreateReportList(NotesList, 200, 10, sw - panelX - 230, sh - 220, ui::ListFullRowSelect);
    ui::AddListColumn(NotesList, QStringLiteral("Status"), 70);
    ui::AddListColumn(NotesList, QStringLiteral("Datum"), 80);
    // The fixed columns take 70 + 80 + 80 = 230, so this column takes the rest: the four together
    // are sw - panelX - 235, five pixels less than the list.
    ui::AddListColumn(NotesList, QStringLiteral("Infotext"), sw - panelX - 465);
    ui::AddListColumn(NotesList, QStringLiteral("Nummer"), 80);
    ui::MakeListSortable(NotesList);
    ui::CloseControlList();
}

// ColumnSort::Text, and any value not named here, falls to the case-insensitive text sort.
ui::SortKind SortKindOf(ColumnSort sort)
{
    switch (sort) {
    case ColumnSort::Integer: return ui::SortInteger;
    case ColumnSort::Decimal: return ui::SortDecimal;
    case ColumnSort::DayFirstDate: return ui::SortDateDayFirst;
    case ColumnSort::Text: break;
    }
    return ui::SortTextNoCase;
}

void CreateDocumentTabs(int panelX)
{
    const int sw = UiState.ScreenWidth;
    const int sh = UiState.ScreenHeight;
    // Entries 1..5 of DocListColumns are copied here, when the window is built; the builder below
    // keeps this copy.
    const std::array<int, 5> digits = {Settings.DocListColumns[1], Settings.DocListColumns[2],
                                       Settings.DocListColumns[3], Settings.DocListColumns[4],
                                       Settings.DocListColumns[5]};
    // Read once when the window is built and captured by value like the digits.
    const bool inquiryForCustomers = PrintOptionSet(PrintOption::PrintOptInquiryToCustomers);
    for (const InfoCenterTab& tab : InfoCenterTabs()) {
        // Entries with tab 0 get no page of their own here; the notes page is made separately.
        if (tab.tab == 0)
            continue;
        // Purchase documents are not shown to users without the purchasing
        // right; their tabs are the last three, so the others keep their index.
        if (tab.purchase && !HasRight(UserRight::RightPurchasing))
            break;
        // Only the title uses this label; the builder reads the label again when it runs.
        const QString label = DocLabels.DocLabel[static_cast<size_t>(tab.labelIndex)];
        const int page = ui::AddTabPage(TabPanel, label);
        // A document list is a table view with its headers and columns; the
        // InfoCenter opens on its notes, so each list is made when its tab is
        // first shown or the list is first asked for, with the columns the
        // settings give now and the kind's label as it is then (taken up
        // from another workstation meanwhile, ShowDocLabelsOnTabs).
        const int list = tab.list;
        // Copied into locals so the lambda captures plain values and not the InfoCenterTab it was
        // read from.
        const int kind = tab.kind;
        const int labelIndex = tab.labelIndex;
        // The builder runs once, on first show or first request of the list; `{list}` names the
        // control it creates.
        ui::BuildTabPageWhenShown(TabPanel, page, {list}, [list, kind, labelIndex, digits, inquiryForCustomers, sw, sh,
                                                           panelX] {
            const auto columns = DocumentListColumns(kind, DocLabels.DocLabel[static_cast<size_t>(labelIndex)], digits,
                                                     inquiryForCustomers, sw, panelX);
            // The list fills its page: 40 narrower than the space right of panelX and 220 shorter
            // than the screen.
            ui::CreateReportList(list, 10, 10, sw - panelX - 40, sh - 220,
                                 ui::ListGridLines | ui::ListHeaderDragDrop | ui::ListFullRowSelect
                                     | ui::ListMultiSelect);
            ui::MakeListSortable(list);
            for (const ListColumn& column : columns) {
                // The returned index is used to align and to set the sort kind of this same
                // column.
                const int index = ui::AddListColumn(list, column.title, column.width);
                if (column.rightAligned)
                    ui::RightAlignListColumn(list, index);
                ui::SetColumnSortKind(list, index, SortKindOf(column.sort));
            }
            // The list exists only once this builder has run, so its translation is asked for
            // separately here.
            TranslateLaterControls(InfoCenterWindowNo, {list});
        });
    }
}

// The page of each document tab, as CreateDocumentTabs adds them.
template <typename Visit>
void ForEachDocumentTabPage(Visit visit)
{
    // Pre-incremented below, so the first document tab is page 1, after the notes page 0.
    int page = 0;
    for (const InfoCenterTab& tab : InfoCenterTabs()) {
        // These two tests must match CreateDocumentTabs exactly, or labels go onto the wrong
        // pages.
        if (tab.tab == 0)
            continue;
        if (tab.purchase && !HasRight(UserRight::RightPurchasing))
            break;
        visit(tab, ++page);
    }
}

void CreateFilterRow(int panelX)
{
    const int sw = UiState.ScreenWidth;
    // Labels sit at height - 150, and their fields 15 pixels lower.
    const int labelY = UiState.ScreenHeight - 150;
    const int fieldY = UiState.ScreenHeight - 135;
    const platform::DateValue today = platform::CurrentDate();

    ui::CreateLabel(LblStatusFilter, panelX, labelY, 100, 15, QStringLiteral("Status filtern"));
    ui::CreateComboBox(CboStatusFilter, panelX, fieldY, 100, 20);
    for (const char* entry : {"alle", "nur offen", "nur erledigt", "nur teilgeliefert"})
        ui::AddComboEntry(CboStatusFilter, QString::fromLatin1(entry));
    // Starts on "alle", the first entry.
    ui::SetControlState(CboStatusFilter, 0);

    ui::CreateLabel(LblFromDate, panelX + 110, labelY, 90, 15, QStringLiteral("von Datum"));
    // The default range runs from one year before today up to today.
    ui::CreateDatePicker(DateFrom, panelX + 110, fieldY, 90, 20,
                         platform::AddToDate(today, platform::DateUnit::UnitYear, -1));
    ui::CreateLabel(LblToDate, panelX + 210, labelY, 90, 15, QStringLiteral("bis Datum"));
    ui::CreateDatePicker(DateTo, panelX + 210, fieldY, 90, 20, today);

    ui::CreateLabel(LblSearchOption, panelX + 310, labelY, 80, 15, QStringLiteral("Suchoption"));
    ui::CreateComboBox(CboSearchOption, panelX + 310, fieldY, 80, 20);
    for (const char* entry : {"Adresse", "Belegnummer", "KundenNr"})
        ui::AddComboEntry(CboSearchOption, QString::fromLatin1(entry));
    ui::SetControlState(CboSearchOption, 0);
    ui::SetControlDisabled(CboSearchOption, true);

    // The label may reach over the buttons' column (it lies above them), so
    // that "Textsuche" stays whole on a small screen.
    ui::CreateLabel(LblTextSearch, panelX + 400, labelY, std::max(sw - panelX - 640, 100), 15,
                    QStringLiteral("Textsuche"));
    // The field always ends at sw - 240, 10 pixels before the Filter button at sw - 230, whatever
    // panelX is; Alle anzeigen then starts 10 pixels after Filter ends.
    ui::CreateTextField(TxtSearch, panelX + 400, fieldY, sw - panelX - 640, 20, QString());
    ui::CreateButton(BtnFilter, sw - 230, fieldY, 100, 20, QStringLiteral("Filter"));
    ui::CreateButton(BtnShowAll, sw - 120, fieldY, 100, 20, QStringLiteral("Alle anzeigen"));
}

void BindKeys()
{
    // F1..F11 send commands 101..111 in order, e.g. F5 sends 105.
    for (int i = 0; i < 11; ++i)
        ui::AddKeyboardShortcut(InfoCenterWindowNo, ui::KeyF1 + i, 101 + i);
    // Return sends 130 and End sends 120.
    ui::AddKeyboardShortcut(InfoCenterWindowNo, ui::KeyReturn, 130);
    ui::AddKeyboardShortcut(InfoCenterWindowNo, ui::KeyEnd, 120);
}

// Returns the first column of the table's newest row by rowid, or `current` when there is none.
QString ProbeLastKey(const QString& table, const QString& current)
{
    // The first column of the last row; one row, not the whole table. A row
    // whose first column is empty makes the member empty too; only a probe
    // that finds no row (or fails) leaves the member as it was.
    platform::db::Query q =
        platform::db::QueryDatabase(0, QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(table));
    // An empty table or a failed query keeps the earlier value, so a query error never clears a
    // probe.
    if (!q.NextRow())
        return current;
    return q.ColumnText(0);
}
} // namespace

// Each note takes two list rows: the note itself and an empty shaded row below it.
void AddNoteListRow(const QStringList& cells)
{
    ui::AddListRow(NotesList, cells);
    // The separator's own index is kept so that only that row is coloured.
    const int separator = ui::AddListRow(NotesList, {});
    ui::SetListRowColours(NotesList, separator, ui::SystemColour, NotesSeparatorColour);
}

bool FillNotesOfDay(const QString& day, int place)
{
    // Cleared before the read, so after a failed read the list is left empty.
    ui::ClearListRows(NotesList);
    // All notes are read, then NotesOfDay keeps those of the day for the user.
    const NotesRead notes = ReadAllNotes();
    if (!notes.ok) {
        ReportQueryFailure(place, notes.error);
        return false;
    }
    // Overdue entries are hidden exactly when the user lacks the open-items right.
    const bool hideOverdue = !HasRight(UserRight::RightOpenItems);
    for (const NoteRow& row : NotesOfDay(notes.rows, day, Session.UserName, hideOverdue))
        AddNoteListRow({row.status, row.date, row.text, row.number});
    return true;
}

void ShowDocLabelsOnTabs()
{
    // Nothing to relabel while the window is closed.
    if (!ui::WindowExists(InfoCenterWindowNo))
        return;
    ForEachDocumentTabPage([](const InfoCenterTab& tab, int page) {
        const QString& label = DocLabels.DocLabel[static_cast<size_t>(tab.labelIndex)];
        // The title is set only for pages that exist.
        if (page < ui::TabPageCount(TabPanel))
            ui::SetTabTitle(TabPanel, page, label);
        // A list already made names its number column by the label too.
        if (ui::ControlExists(tab.list) && ui::ListColumnCount(tab.list) > 1)
            ui::SetListCellText(tab.list, -1, 1, NumberColumnTitle(label));
    });
}

void OpenInfoCenterWindow()
{
    // Set before the window is made, so CloseChildWindow treats it as the window in front.
    UiState.CurrentChildWindow = InfoCenterWindowNo;
    ShowWindowStatus(QStringLiteral("InfoCenter"));

    ui::CreateNumberedWindow(InfoCenterWindowNo, 0, 0, UiState.ScreenWidth - 10, UiState.ScreenHeight - 70,
                             QStringLiteral("InfoCenter"), ui::ContentWindowStyle, MainWindowNo);
    CreateButtons();
    HideButtonCaptions(InfoCenterWindowNo);

    // The tab panel starts right of the button column, at an x that depends on the vertical
    // factor.
    const int panelX = PanelX(UiState.ScaleY);
    ui::CreateTabPanel(TabPanel, panelX, 20, UiState.ScreenWidth - panelX - 20, UiState.ScreenHeight - 180);
    CreateNotesTab(panelX);
    // The result is not used; FillNotesOfDay has already reported any failure.
    FillNotesOfDay(platform::TodayText(), PlaceInfoCenterTodaysNotes);
    CreateDocumentTabs(panelX);
    CreateFilterRow(panelX);
    // Opens on the notes page.
    ui::SetControlState(TabPanel, 0);

    FinishWindow(InfoCenterWindowNo);
    BindKeys();

    // The probes run each time the window opens; the assistant appears only while one of them is
    // still empty.
    RunFirstStepsProbes();
    if (!FirstStepsComplete())
        RunFirstStepsDialog();
}

void RunFirstStepsProbes()
{
    // Each probe gets its present value, which ProbeLastKey returns when it finds no row.
    FirstSteps.HasCompany = ProbeLastKey(QStringLiteral("Firmenstamm"), FirstSteps.HasCompany);
    FirstSteps.HasProductGroups = ProbeLastKey(QStringLiteral("Warengruppen"), FirstSteps.HasProductGroups);
    FirstSteps.HasArticles = ProbeLastKey(QStringLiteral("Artikel"), FirstSteps.HasArticles);
    FirstSteps.HasCustomers = ProbeLastKey(QStringLiteral("Kunden"), FirstSteps.HasCustomers);
}

bool FirstStepsComplete()
{
    // Complete only when all four probes hold a non-empty key.
    return !FirstSteps.HasCompany.isEmpty() && !FirstSteps.HasProductGroups.isEmpty()
           && !FirstSteps.HasArticles.isEmpty() && !FirstSteps.HasCustomers.isEmpty();
}

void SetFirstStepsOpener(std::function<void(int)> opener)
{
    // Stores the opener in the shared Seam that FirstStepsOpener hands out.
    Opener() = std::move(opener);
}

const Seam<void(int)>& FirstStepsOpener()
{
    return Opener();
}

} // namespace vendrana
