// Handlers of the InfoCenter start page: tabs, notes of a day, "Neu",
// notes opened and deleted, print and status of the selection, showing all
// and filtering.
#include "app/base/windows/shell.h"
#include "app/loop/infocenter_handlers.h"
#include "app/base/message_places.h"

#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/infocenter_lists.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/note_handlers.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/workspace/note_dialog.h"
#include "app/shell/workspace/notes_store.h"
#include "app/base/commands/documents.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace workspace;

namespace {

// How the document list of the tab was last filled, so that it can be read
// again the same way when it turns out to be older than the documents.
struct DocumentListShown {
    enum class Fill { Newest, All, Filtered };
    Fill fill = Fill::Newest;
    DocumentFilter filter;
};
DocumentListShown& Shown()
{
    static DocumentListShown shown;
    return shown;
}

int CurrentTab()
{
    return static_cast<int>(ui::ControlState(TabPanel));
}

// The purchase documents are for users with the purchasing right: never
// held since the login (their tabs are not shown), refused silently; held
// then, read as stored now, for every action on the tab's list (MayUseRight
// says the refusal).
bool KindAllowed(int kind)
{
    return !IsPurchaseKind(kind)
           || (HasRight(UserRight::RightPurchasing) && MayUseRight(UserRight::RightPurchasing));
}

QString CalendarDay()
{
    return platform::FormatDateTime(platform::DayMask, ui::ControlState(Calendar));
}

int NewCommandOfKind(int kind)
{
    const std::optional<DocumentKind> documentKind = KindOfDocBase(kind);
    return documentKind ? NewDocumentCommand(*documentKind) : 0;
}

// The selected row of a list, -1 when none.
int SelectedRow(int list)
{
    const QList<int> rows = ui::SelectedListRows(list);
    return rows.isEmpty() ? -1 : rows.first();
}

void ResetFilterControls()
{
    const platform::DateValue today = platform::CurrentDate();
    ui::SetControlState(DateFrom, platform::AddToDate(today, platform::DateUnit::UnitYear, -1));
    ui::SetControlState(DateTo, today);
    ui::SetControlState(CboStatusFilter, 0);
    // The search option goes back to "Adresse" rather than to no entry: an
    // empty option would make the next typed address search another column.
    ui::SetControlState(CboSearchOption, 0);
    ui::SetControlText(LblTextSearch, QStringLiteral("Textsuche"));
    ui::SetControlText(TxtSearch, QString());
}

// The note a row of the notes list shows. Notes of older data may share a
// number: the one whose date, status and text are those of the row, else
// the first with the number. Null when none is left.
const NoteRow* NoteOfListRow(const std::vector<NoteRow>& notes, int row)
{
    if (notes.empty())
        return nullptr;
    const QString status = ui::ListCellText(NotesList, row, 0);
    const QString date = ui::ListCellText(NotesList, row, 1);
    const QString shownText = ui::ListCellText(NotesList, row, 2);
    for (const NoteRow& note : notes) {
        // The shown text may carry a repetition prefix such as "(Täglich) ".
        if (note.status == status && note.date == date && shownText.endsWith(note.text)
            && (shownText == note.text || shownText.startsWith(QLatin1Char('('))))
            return &note;
    }
    return &notes.front();
}

platform::DateValue DayOf(platform::DateValue value)
{
    return platform::MakeDate(platform::YearOf(value), platform::MonthOf(value), platform::DayOf(value));
}

void ShowListMenu(int list)
{
    ShowListPopup(list, InfoCenterWindowNo);
}

// The overdue-invoice note is for users with the open-items right, in
// every notes list of the InfoCenter.
bool NoteVisibleToUser(const NoteRow& note)
{
    return HasRight(UserRight::RightOpenItems) || !IsOverdueInvoiceNote(note.text);
}

bool IsInfoCenterEvent(const ui::Event& event)
{
    if (!ui::WindowExists(InfoCenterWindowNo))
        return false;
    if (event.kind == ui::EventCommand)
        return true;
    return event.window == InfoCenterWindowNo
           || (event.window < 0 && UiState.ActiveWindowNo == InfoCenterWindowNo);
}

void OpenTillOverInfoCenter()
{
    // The till opens over the InfoCenter, only with the till right as stored.
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    if (const CommandAction* open = CommandActionOf(CmdTouchTill)) {
        const CommandAction run = *open;
        run();
    }
}

void OnListRightClick(int list)
{
    if (list == NotesList)
        ShowListMenu(NotesList);
    // Only the popup shows: its commands read the list's right as stored.
    else if (const int kind = KindOfTab(CurrentTab()); kind >= 0 && list == ListOfKind(kind)
             && (!IsPurchaseKind(kind) || HasRight(UserRight::RightPurchasing))) {
        OpenDocument.CurrentDocBase = kind;
        ShowListMenu(list);
    }
}

const std::vector<Route>& InfoCenterRoutes()
{
    static const std::vector<Route> routes = {
        OnAnyAction(TabPanel, InfoCenterTabChanged),
        OnAnyAction(Calendar, [] { FillNotesOfDay(CalendarDay(), PlaceInfoCenterCalendarNotes); }),
        OnClick(BtnNew, InfoCenterNew),
        OnClick(BtnEdit, [] {
            if (CurrentTab() == 0)
                OpenSelectedNote();
            else
                OpenSelectedDocumentForChange();
        }),
        OnDoubleClick(NotesList, [] {
            if (CurrentTab() == 0)
                OpenSelectedNote();
        }),
        OnClick(BtnDelete, [] {
            if (CurrentTab() == 0)
                DeleteSelectedNote();
            else
                DeleteSelectedDocument();
        }),
        OnClick(BtnPrint, PrintSelectedDocuments),
        OnCommand(CmdPrintDocument, PrintSelectedDocuments),
        OnClick(BtnStatus, ShowSelectionStatus),
        OnCommand(CmdDocumentStatus, ShowSelectionStatus),
        OnClick(BtnTill, OpenTillOverInfoCenter),
        OnCommand(CmdDocumentJournal, [] {
            if (KindFromTab())
                OpenJournalDialogForKindInFront();
        }),
        OnAnyAction(CboSearchOption, [] { ui::SetControlText(LblTextSearch, ui::ControlText(CboSearchOption)); }),
        OnClick(BtnShowAll, ShowAllEntries),
        OnClick(BtnFilter, ApplyInfoCenterFilter),
        OnCommand(CmdReturnInfoCenter, ApplyInfoCenterFilter),
    };
    return routes;
}

void OnInfoCenterEvent(const ui::Event& event)
{
    if (!IsInfoCenterEvent(event))
        return;
    if (event.kind == ui::EventControl && event.action == ui::ActionRightClick && event.number != TabPanel
        && event.number != Calendar && event.number != CboSearchOption) {
        OnListRightClick(event.number);
        return;
    }
    // A double click on the tab's document list opens that document.
    if (event.kind == ui::EventControl && event.action == ui::ActionDoubleClick && CurrentTab() != 0
        && event.number == ListOfKind(KindOfTab(CurrentTab()))) {
        OpenSelectedDocumentForChange();
        return;
    }
    RunFirstRoute(InfoCenterRoutes(), event);
}
} // namespace

bool KindFromTab()
{
    const int kind = KindOfTab(CurrentTab());
    if (kind >= 0)
        OpenDocument.CurrentDocBase = kind;
    return KindAllowed(OpenDocument.CurrentDocBase);
}

void InfoCenterTabChanged()
{
    const int tab = CurrentTab();
    if (tab == 0) {
        FillNotesOfDay(CalendarDay(), PlaceInfoCenterNotesTab);
        ui::SetControlDisabled(CboSearchOption, true);
        ui::SetComboEntryText(CboSearchOption, 2, QStringLiteral("KundenNr"));
        ui::SetControlState(CboSearchOption, 0);
        ui::SetControlText(LblTextSearch, QStringLiteral("Textsuche"));
        ui::SetStatusText(MainStatusBar, 1, QStringLiteral("InfoCenter"));
        ui::SetStatusText(MainStatusBar, 2, QStringLiteral("Notizen"));
        return;
    }
    const int kind = KindOfTab(tab);
    if (kind < 0 || !KindAllowed(kind))
        return;
    OpenDocument.CurrentDocBase = kind;
    ui::SetControlDisabled(CboSearchOption, false);
    ui::SetComboEntryText(CboSearchOption, 2,
                          ListShowsCustomers(kind, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers))
                              ? QStringLiteral("KundenNr")
                              : QStringLiteral("LiefNr"));
    ui::SetControlState(CboSearchOption, 0);
    ui::SetControlText(LblTextSearch, QStringLiteral("Textsuche"));
    Shown() = {};
    // A failed read was reported with its place while the list was filled.
    (void)FillNewestDocuments(kind);
}

void InfoCenterNew()
{
    OpenDocument.EditExistingDoc = 0;
    const int tab = CurrentTab();
    if (tab == 0) {
        OpenNewNoteDialog(ui::ControlState(Calendar));
        return;
    }
    const int kind = KindOfTab(tab);
    if (kind < 0 || !KindAllowed(kind))
        return;
    OpenDocument.CurrentDocBase = kind;
    // The document window opens over the InfoCenter, which stays open.
    if (const CommandAction* open = CommandActionOf(NewCommandOfKind(kind))) {
        const CommandAction run = *open;
        run();
    }
}

void OpenSelectedNote()
{
    const int row = SelectedRow(NotesList);
    if (row < 0)
        return;
    const QString number = ui::ListCellText(NotesList, row, 3);
    if (number.isEmpty())
        return;
    const NotesRead read = ReadNoteByNumber(number);
    if (!read.ok) {
        ReportQueryFailure(PlaceInfoCenterNoteRead, read.error);
        return;
    }
    const NoteRow* chosen = NoteOfListRow(read.rows, row);
    if (!chosen)
        return;
    const NoteRow note = *chosen;
    OpenNoteDialogForChange(ui::ControlState(Calendar), note);
    ui::SetControlState(NotesList, -1);
}

void DeleteSelectedNote()
{
    // "Storno" as stored now, before the question and again on its yes
    // (another workstation may take it away meanwhile).
    if (!MayUseRight(UserRight::RightVoid)) {
        ui::SetControlState(NotesList, -1);
        return;
    }
    const int row = SelectedRow(NotesList);
    const QString number = row >= 0 ? ui::ListCellText(NotesList, row, 3) : QString();
    if (!number.isEmpty()) {
        const int reply = AskYesNo(MessageText()
                                       .Fixed(QStringLiteral("Wollen Sie die Notiz"))
                                       .Blank()
                                       .Value(number)
                                       .Blank()
                                       .Fixed(QStringLiteral("wirklich löschen?")));
        if (reply == ui::ReplyYes && MayUseRight(UserRight::RightVoid)) {
            // Only the note of this row, even where older data gave two
            // notes the same number. Unread, the first with the number.
            const NotesRead read = ReadNoteByNumber(number);
            const NoteRow* note = read.ok ? NoteOfListRow(read.rows, row) : nullptr;
            const NoteWrite write = DeleteNote(number, note ? note->rowId : QString());
            Messages.LastSql = write.sql;
            if (write.ok) {
                // The note and its shaded separator row below it.
                if (row + 1 < ui::ListRowCount(NotesList) && ui::ListCellText(NotesList, row + 1, 3).isEmpty())
                    ui::RemoveListRow(NotesList, row + 1);
                ui::RemoveListRow(NotesList, row);
                LogSuccessfulUpdate(write.sql);
            } else {
                ReportUpdateFailure(QStringLiteral("Notiz konnte nicht gelöscht werden"), PlaceInfoCenterNoteDelete, PlaceInfoCenterNoteDeleteWithLanguage, write.error);
            }
        }
    }
    ui::SetControlState(NotesList, -1);
}

void PrintSelectedDocuments()
{
    if (!KindFromTab())
        return;
    const int list = ListOfKind(OpenDocument.CurrentDocBase);
    const QList<int> rows = ui::SelectedListRows(list);
    if (rows.isEmpty())
        return;
    QStringList numbers;
    for (int row : rows)
        numbers << ui::ListCellText(list, row, 1);
    // A row whose document was deleted elsewhere prints nothing, not an
    // empty form: it is said, and the list is read again.
    const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
    if (!kind || !ListedDocumentsStillThere(*kind, numbers))
        return;
    // The print dialog proposes the file name of the document printed (the
    // first of the rows), not of whatever document a window had open last.
    OpenDocument.CurrentDocumentNumber = numbers.first();
    // The printer chosen once serves every selected row: the rows go to the
    // printer together, since a print releases the chosen printer.
    const bool confirmed = LoopSeams.AskPrinter();
    OpenDocument.CurrentDocumentNumber = numbers.last();
    if (confirmed)
        LoopSeams.PrintDocuments(numbers);
    ui::SetControlState(list, -1);
}

void ShowSelectionStatus()
{
    const bool notes = CurrentTab() == 0;
    if (!KindFromTab() && !notes)
        return;
    const int list = notes ? NotesList : ListOfKind(OpenDocument.CurrentDocBase);
    const int row = SelectedRow(list);
    if (row < 0)
        return;
    // The status window of a document deleted elsewhere would change
    // nothing: it is said, and the list is read again.
    if (!notes) {
        const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
        if (!kind || !ListedDocumentsStillThere(*kind, {ui::ListCellText(list, row, 1)}))
            return;
    }
    InfoCenterSelection.SelectedRow = row;
    InfoCenterSelection.SelectedStatus = ui::ListCellText(list, row, 0);
    InfoCenterSelection.SelectedText = ui::ListCellText(list, row, notes ? 2 : 3);
    // Column 4 is the date only when the list shows it; otherwise the date is empty.
    InfoCenterSelection.SelectedDate = notes ? ui::ListCellText(list, row, 1)
                                             : (Settings.DocListColumns[1] == 1 ? ui::ListCellText(list, row, 4)
                                                                                : QString());
    OpenDocument.CurrentDocumentNumber = ui::ListCellText(list, row, notes ? 3 : 1);
    LoopSeams.OpenDocumentStatusDialog();
}

void ShowAllEntries()
{
    if (CurrentTab() == 0) {
        ui::ClearListRows(NotesList);
        const NotesRead notes = ReadAllNotes();
        if (!notes.ok) {
            ReportQueryFailure(PlaceInfoCenterAllNotes, notes.error);
        } else {
            for (const NoteRow& note : notes.rows)
                if (NoteVisibleToUser(note))
                    AddNoteListRow({note.status, note.date, note.text, note.number});
        }
    } else if (KindFromTab()) {
        Shown() = {DocumentListShown::Fill::All, {}};
        // A failed read was reported with its place while the list was filled.
        (void)FillAllDocuments(OpenDocument.CurrentDocBase);
    } else {
        return;
    }
    ResetFilterControls();
}

void ApplyInfoCenterFilter()
{
    if (!KindFromTab() && CurrentTab() != 0)
        return;
    static const char* const kStatus[] = {"", "offen", "erledigt", "teilgeliefert"};
    const int statusIndex = static_cast<int>(ui::ControlState(CboStatusFilter));
    DocumentFilter filter;
    filter.status = statusIndex > 0 && statusIndex < 4 ? QString::fromLatin1(kStatus[statusIndex]) : QString();
    filter.from = DayOf(ui::ControlState(DateFrom));
    filter.to = DayOf(ui::ControlState(DateTo));
    filter.text = ui::ControlText(TxtSearch);
    const int option = static_cast<int>(ui::ControlState(CboSearchOption));
    filter.option = option == 1   ? SearchOption::DocumentNumber
                    : option == 2 ? SearchOption::PartnerNumber
                                  : SearchOption::Address;

    if (CurrentTab() != 0) {
        Shown() = {DocumentListShown::Fill::Filtered, filter};
        // A failed read was reported with its place while the list was filled.
        (void)FillFilteredDocuments(OpenDocument.CurrentDocBase, filter);
        return;
    }
    ui::ClearListRows(NotesList);
    const NotesRead notes = filter.text.isEmpty() ? ReadAllNotes() : ReadNotesContainingLike(filter.text);
    if (!notes.ok) {
        ReportQueryFailure(filter.text.isEmpty() ? PlaceInfoCenterNotesUnfiltered : PlaceInfoCenterNotesFound, notes.error);
        return;
    }
    for (const NoteRow& note : notes.rows) {
        if (!filter.status.isEmpty() && note.status != filter.status)
            continue;
        if (!DateInRange(note.date, filter) || !NoteVisibleToUser(note))
            continue;
        AddNoteListRow({note.status, note.date, note.text, note.number});
    }
}

void RefreshInfoCenterList()
{
    if (!ui::WindowExists(InfoCenterWindowNo) || CurrentTab() == 0 || !KindFromTab())
        return;
    const int kind = OpenDocument.CurrentDocBase;
    // A failed read is reported with its place while the list is filled.
    switch (Shown().fill) {
    case DocumentListShown::Fill::Newest: (void)FillNewestDocuments(kind); break;
    case DocumentListShown::Fill::All: (void)FillAllDocuments(kind); break;
    case DocumentListShown::Fill::Filtered: (void)FillFilteredDocuments(kind, Shown().filter); break;
    }
}

void InstallInfoCenterHandlers()
{
    RegisterHandler(HandlerGroup::NotesAndInfoCenter, OnInfoCenterEvent);
    RegisterProcessStateReset("infocenter document list", [] { Shown() = {}; });
}

} // namespace vendrana::loop
