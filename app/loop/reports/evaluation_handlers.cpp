// Evaluation windows (55-60, one design from the member table), the
// serial-number inquiry (117) and the overall turnover evaluation (79).
// Handlers read the controls, load the key record, and have the evaluation
// module compute and fill the list; nothing is written to the database.
#include "app/base/commands/reports.h"
#include "app/base/keys.h"
#include "app/base/windows/reports.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/process_state.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/reports/evaluations/calculation_progress.h"
#include "app/reports/evaluations/evaluation_fill.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/reports/evaluations/sales_positions_store.h"
#include "app/reports/evaluations/serial_number_window.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <QHash>
#include <QSet>
#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace reports;

namespace {

// The windows whose tab the user chose after typing their key: the key's
// entry, which runs only when the key field loses the focus (maybe to a
// click after the tab), keeps that tab in front.
QSet<int> TabChosenAfterKey;
// The key each window last took, as typed: a tab clicked while a different
// key waits in the focused key field takes that key at once.
QHash<int, QString> KeyTaken;

void ResetEvaluationState()
{
    TabChosenAfterKey.clear();
    KeyTaken.clear();
    ResetListKinds();
    ResetCalculationProgressRecord();
    ForgetSalesPositions();
}

void ShowListMenu(int window, int list)
{
    ShowListPopup(list, window);
}

void OpenDocumentOfRow(int list)
{
    const int row = static_cast<int>(ui::ControlState(list));
    if (row < 0)
        return;
    const int numberColumn = list == SerialDocumentList ? 1 : 0;
    const std::optional<DocumentKind> kind = KindOfListRow(list, row);
    const QString number = ui::ListCellText(list, row, numberColumn);
    if (!kind || number.isEmpty())
        return;
    if (LoopSeams.OpenDocumentForChange(*kind, number) != DocumentOpening::Gone)
        return;
    // Deleted at another workstation since the list was filled: its rows
    // (one a position) go, the other documents stay as computed.
    for (int r = ui::ListRowCount(list) - 1; r >= 0; --r)
        if (ui::ListCellText(list, r, numberColumn) == number && KindOfListRow(list, r) == kind)
            ui::RemoveListRow(list, r);
}

Period PeriodOfPickers(int from, int to)
{
    return PeriodOf(ui::ControlState(from), ui::ControlState(to));
}

// ---------------------------------------------------------------------------
// Evaluation windows

// The entry the combo box of the product-group or user window shows; empty
// when none (or the empty first entry) is chosen. The box keeps showing the
// key it evaluates, so the key belongs to the window and goes with it.
QString ChosenEntry(const EvaluationMemberInfo& m)
{
    const int combo = m.Control(EvalKey);
    const int entry = static_cast<int>(ui::ControlState(combo));
    return entry < 0 ? QString() : ui::ComboEntryText(combo, entry);
}

// The key as the window's handlers take it: what the key control shows.
QString TypedKey(const EvaluationMemberInfo& m)
{
    if (m.keyIsCombo)
        return ChosenEntry(m);
    const QString text = ui::ControlText(m.Control(EvalKey));
    return m.KeyUpperCase() ? UpperKey(text) : text;
}

void CloseEvaluationWindow(const EvaluationMemberInfo& m)
{
    CloseWindowAndShowInfoCenter(m.window);
}

void RunThirdButton(const EvaluationMemberInfo& m)
{
    using reports::SalesListMember;
    switch (m.member) {
    case EvaluationMember::Customer: LoopSeams.RunSalesListDialog(SalesListMember::Customer); break;
    case EvaluationMember::Supplier: LoopSeams.RunSalesListDialog(SalesListMember::Supplier); break;
    case EvaluationMember::Article: LoopSeams.RunSalesListDialog(SalesListMember::Article); break;
    case EvaluationMember::ProductGroup: LoopSeams.RunSalesListDialog(SalesListMember::ProductGroup); break;
    case EvaluationMember::User: LoopSeams.RunSalesListDialog(SalesListMember::User); break;
    case EvaluationMember::Project: LoopSeams.PrintProjectJournal(); break;
    }
}

void OpenKeySearch(const EvaluationMemberInfo& m)
{
    const int field = m.Control(EvalKey);
    if (m.member == EvaluationMember::Customer)
        LoopSeams.RunCustomerSearchDialog(field);
    else if (m.member == EvaluationMember::Supplier)
        RunSupplierSearch(field);
    else if (m.member == EvaluationMember::Article)
        LoopSeams.RunArticleSearchDialog(field);
}

// The label line of a customer or supplier record (both carry the same
// address fields): Name1 | Name2 | Strasse | Land-PLZ Ort.
template <typename Partner>
QString PartnerAddressLine(const Partner& p)
{
    const QString bar = QStringLiteral(" | ");
    return p.Name1 + bar + p.Name2 + bar + p.Strasse + bar + p.Land + QLatin1Char('-') + p.PLZ + QLatin1Char(' ') + p.Ort;
}

// The windows whose key names a stored record that label +1 shows.
bool KeyHasRecord(const EvaluationMemberInfo& m)
{
    return m.member == EvaluationMember::Customer || m.member == EvaluationMember::Supplier
           || m.member == EvaluationMember::Article;
}

// Loads the record of a customer, supplier or article key and shows it in
// +1; false when there is none. An unknown key opens the search; a read that
// failed (the loader said so once, for instance for a busy database) is no
// answer about the key: no search opens and the key stays as typed.
bool LoadKeyRecord(const EvaluationMemberInfo& m, const QString& key)
{
    using masterdata::RecordLoad;
    if (!KeyHasRecord(m))
        return true;
    const int label = m.Control(EvalDescription);
    RecordLoad load = RecordLoad::NotFound;
    switch (m.member) {
    case EvaluationMember::Customer:
        load = masterdata::LoadCustomer(key);
        if (load == RecordLoad::Found)
            ui::SetControlText(label, PartnerAddressLine(CurrentCustomer));
        break;
    case EvaluationMember::Supplier:
        load = masterdata::LoadSupplier(key);
        if (load == RecordLoad::Found)
            ui::SetControlText(label, PartnerAddressLine(CurrentSupplier));
        break;
    default:
        load = masterdata::LoadArticle(key);
        if (load == RecordLoad::Found) {
            ui::SetControlText(label, platform::LeftPart(OneLineText(CurrentArticle.Artikelbezeichnung), 100));
            // An article found by its EAN shows its number.
            ui::SetControlText(m.Control(EvalKey), CurrentArticle.Artikelnummer);
        }
        break;
    }
    if (load == RecordLoad::NotFound)
        OpenKeySearch(m);
    return load == RecordLoad::Found;
}

// Empties the lists, presets periods, kind and tab as a new key wants.
void ResetForKey(const EvaluationMemberInfo& m)
{
    ui::ClearListRows(m.Control(EvalYearList));
    // The label names the record the lists are about: none until the new
    // key is found.
    if (KeyHasRecord(m))
        ui::SetControlText(m.Control(EvalDescription), QString());
    ResetEvaluationPeriods(m);
    ui::SetControlState(m.DefaultKindOption(), 1);
    ui::ClearListRows(m.Control(EvalDocumentList));
    ForgetListKinds(m.Control(EvalDocumentList));
    for (const EvaluationTab& tab : m.tabs)
        ui::ClearListRows(m.Control(tab.listOffset));
    ui::SetControlState(m.Control(EvalTabPanel), 0);
    RetitleForKind(m, m.defaultKind);
}

void KeyEntered(const EvaluationMemberInfo& m)
{
    if (m.keyIsCombo && ui::ControlState(m.Control(EvalKey)) < 0)
        return; // no entry chosen: nothing changed
    QString key = TypedKey(m);
    KeyTaken.insert(m.window, key);
    if (m.KeyUpperCase())
        RecordLookup.RecordFound = 0;
    // A tab the user chose after typing the key (its change may still be
    // queued behind this focus-lost) stays in front, as a kind option
    // clicked does; a combo box's key is taken at once, before any tab.
    const int panel = m.Control(EvalTabPanel);
    const bool tabChosen =
        (TabChosenAfterKey.remove(m.window) && !m.keyIsCombo) || ChangeQueued(m.window, panel);
    const std::int64_t chosenTab = ui::ControlState(panel);
    ResetForKey(m);
    if (tabChosen)
        ui::SetControlState(panel, chosenTab);
    if (m.KeyUpperCase())
        ui::CopyTextToClipboard(key);
    if (m.keyIsCombo)
        ui::SetControlText(m.Control(EvalDescription), key);
    if (key.isEmpty())
        return;
    if (!LoadKeyRecord(m, key))
        return;
    key = TypedKey(m);
    // A failed read was reported; the next one would only wait for the same
    // lock again.
    const std::optional<int> rowCount = CountForProgress(KeyEntryCountTables(m.member), m.yearPlaces[0]);
    if (!rowCount)
        return;
    CalculationProgress progress(*rowCount, QStringLiteral("Berechne Umsatzliste ("));
    if (!FillEvaluationYearList(m, key, progress))
        return;
    FillEvaluationDocumentList(m, m.defaultKind, key, {},
                               PeriodOfPickers(m.Control(EvalFrom), m.Control(EvalTo)), m.listPlaceAtKey, progress);
}

// A tab takes no focus: a key typed and not yet taken would wait in the key
// field, beside the figures of the key before. It is taken now, under the
// chosen tab, which also stays in front when the key field loses the focus.
void TabChosen(const EvaluationMemberInfo& m)
{
    TabChosenAfterKey.insert(m.window);
    if (m.keyIsCombo || ui::FocusedControlNumber() != m.Control(EvalKey)
        || TypedKey(m) == KeyTaken.value(m.window))
        return;
    KeyEntered(m);
    TabChosenAfterKey.insert(m.window);
}

void YearChosen(const EvaluationMemberInfo& m)
{
    const int list = m.Control(EvalYearList);
    const int row = static_cast<int>(ui::ControlState(list));
    if (row < 0)
        return;
    SetEvaluationYear(m, ui::ListCellText(list, row, 0).toInt());
}

DocumentFilters FilterValues(const EvaluationMemberInfo& m)
{
    const QString first = UpperKey(ui::ControlText(m.Control(EvalFilter1)));
    QString second = ui::ControlText(m.Control(EvalFilter2));
    // Article numbers are upper-cased; product groups and postcodes are taken as shown.
    if (m.member != EvaluationMember::Customer && m.member != EvaluationMember::Supplier
        && m.member != EvaluationMember::Article)
        second = UpperKey(second);
    return {first, second, ui::ControlText(m.Control(EvalFilter3))};
}

// "Filter" (no option) or a click on kind option `option`. The option the
// user clicked is the kind, also when a key entry that ran in between (the
// key field lost the focus to that click) checked the default option again.
void Recompute(const EvaluationMemberInfo& m, std::optional<int> option)
{
    const bool fromKindOption = option.has_value();
    if (option)
        ui::SetControlState(m.KindOption(*option), 1);
    // The user and project windows show one evaluation at a time.
    if (m.member == EvaluationMember::User || m.member == EvaluationMember::Project) {
        const int last = m.member == EvaluationMember::User ? 5 : 3;
        for (int tab = 0; tab <= last; ++tab)
            ui::ClearListRows(TabList(m, tab));
    }
    const int tab = static_cast<int>(ui::ControlState(m.Control(EvalTabPanel)));
    const QString key = TypedKey(m);
    if (m.keyIsCombo && key.isEmpty()) {
        // No product group or user chosen: nothing to evaluate.
        ui::ClearListRows(TabList(m, tab));
        if (tab <= 0)
            ForgetListKinds(m.Control(EvalDocumentList));
        return;
    }
    if (tab > 0) {
        const EvaluationTab& t = m.tabs[static_cast<size_t>(tab - 1)];
        FillBreakdown(m, tab, key, PeriodOfPickers(m.Control(t.fromOffset), m.Control(t.toOffset)));
        return;
    }
    const DocumentKind kind = option ? m.kinds[static_cast<size_t>(*option)] : CheckedKind(m);
    if (fromKindOption)
        RetitleForKind(m, kind);
    const QString prefix = m.member == EvaluationMember::Customer ? QStringLiteral("Berechne Detailliste (")
                                                                   : QStringLiteral("Berechne Umsatzliste (");
    const std::optional<int> rowCount = CountForProgress({KindInfo(kind).PositionTable()}, m.listPlaceFromFilter);
    if (!rowCount) {
        // No list stands there as if it were the new one.
        ui::ClearListRows(m.Control(EvalDocumentList));
        ForgetListKinds(m.Control(EvalDocumentList));
        return;
    }
    CalculationProgress progress(*rowCount, prefix);
    FillEvaluationDocumentList(m, kind, key, FilterValues(m), PeriodOfPickers(m.Control(EvalFrom), m.Control(EvalTo)),
                               m.listPlaceFromFilter, progress);
}

void InstallEvaluationWindow(const EvaluationMemberInfo& member)
{
    const EvaluationMemberInfo* m = &member;
    std::vector<Route> routes{
        OnAnyAction(m->Control(EvalCancelButton), [m] { CloseEvaluationWindow(*m); }),
        OnRightClick(m->Control(EvalDocumentList), [m] { ShowListMenu(m->window, m->Control(EvalDocumentList)); }),
        OnRightClick(m->Control(EvalYearList), [m] { ShowListMenu(m->window, m->Control(EvalYearList)); }),
    };
    for (const EvaluationTab& tab : m->tabs) {
        const int list = m->Control(tab.listOffset);
        routes.push_back(OnRightClick(list, [m, list] { ShowListMenu(m->window, list); }));
    }
    routes.push_back(OnClick(m->Control(EvalThirdButton), [m] { RunThirdButton(*m); }));
    if (m->searchCaption)
        routes.push_back(OnClick(m->Control(EvalSearch), [m] { OpenKeySearch(*m); }));
    if (m->keyIsCombo) {
        routes.push_back(OnTextChanged(m->Control(EvalKey), [m] { KeyEntered(*m); }));
    } else {
        routes.push_back(OnFocusLost(m->Control(EvalKey), [m] { KeyEntered(*m); }));
        routes.push_back(OnTextChanged(m->Control(EvalKey), [m] { TabChosenAfterKey.remove(m->window); }));
    }
    routes.push_back(OnTextChanged(m->Control(EvalTabPanel), [m] { TabChosen(*m); }));
    routes.push_back(OnDoubleClick(m->Control(EvalYearList), [m] { YearChosen(*m); }));
    routes.push_back(OnClick(m->Control(EvalFilterButton), [m] { Recompute(*m, std::nullopt); }));
    for (size_t i = 0; i < m->kinds.size(); ++i) {
        const int option = static_cast<int>(i);
        routes.push_back(OnClick(m->KindOption(option), [m, option] { Recompute(*m, option); }));
    }
    routes.push_back(OnDoubleClick(m->Control(EvalDocumentList), [m] { OpenDocumentOfRow(m->Control(EvalDocumentList)); }));
    RegisterWindowRoutes(HandlerGroup::Evaluations, m->window, std::move(routes));
}

// ---------------------------------------------------------------------------
// Serial numbers

void ClearSerialLists()
{
    ui::ClearListRows(SerialNumberList);
    ui::ClearListRows(SerialDocumentList);
    ForgetListKinds(SerialDocumentList);
}

void SwitchSerialMode()
{
    const bool bySerial = ui::ControlState(SerialBySerialNumber) == 1;
    ui::SetControlDisabled(SerialArticleField, bySerial);
    ui::SetControlDisabled(SerialArticleSearch, bySerial);
    ui::SetControlDisabled(SerialNumberField, !bySerial);
    ui::SetControlText(bySerial ? SerialArticleField : SerialNumberField, QString());
    ClearSerialLists();
}

void SearchSerialArticle()
{
    LoopSeams.RunArticleSearchDialog(SerialArticleField);
}

void SearchSerialNumbers()
{
    RecordLookup.RecordFound = 0;
    ClearSerialLists();
    const QString serial = UpperKey(ui::ControlText(SerialNumberField));
    const QString article = UpperKey(ui::ControlText(SerialArticleField));
    CurrentArticle.Artikelnummer = article;
    ui::CopyTextToClipboard(article);
    if (serial.isEmpty() && article.isEmpty())
        return;
    bool found = false;
    if (!article.isEmpty()) {
        const masterdata::RecordLoad load = masterdata::LoadArticle();
        // A failed read was reported; it says nothing about the article.
        if (load == masterdata::RecordLoad::ReadFailed)
            return;
        found = load == masterdata::RecordLoad::Found;
        if (found)
            ui::SetControlText(SerialArticleField, CurrentArticle.Artikelnummer);
        else
            SearchSerialArticle();
    }
    if (!found && serial.isEmpty())
        return;
    FillSerialNumberList(UpperKey(ui::ControlText(SerialArticleField)),
                         UpperKey(ui::ControlText(SerialNumberField)));
}

void ListSerialDocuments()
{
    ui::ClearListRows(SerialDocumentList);
    ForgetListKinds(SerialDocumentList);
    const int row = static_cast<int>(ui::ControlState(SerialNumberList));
    if (row < 0)
        return;
    FillSerialDocumentList(ui::ListCellText(SerialNumberList, row, 1), ui::ListCellText(SerialNumberList, row, 0));
}

void InstallSerialNumberWindow()
{
    RegisterWindowRoutes(
        HandlerGroup::OverallAndSerialNumbers, SerialNumberEvaluationWindowNo,
        {
            OnAnyAction(SerialCancelButton, [] { CloseWindowAndShowInfoCenter(SerialNumberEvaluationWindowNo); }),
            OnRightClick(SerialNumberList, [] { ShowListMenu(SerialNumberEvaluationWindowNo, SerialNumberList); }),
            OnRightClick(SerialDocumentList, [] { ShowListMenu(SerialNumberEvaluationWindowNo, SerialDocumentList); }),
            OnClick(SerialBySerialNumber, SwitchSerialMode),
            OnClick(SerialByArticle, SwitchSerialMode),
            OnClick(SerialArticleSearch, SearchSerialArticle),
            OnFocusLost(SerialNumberField, SearchSerialNumbers),
            OnFocusLost(SerialArticleField, SearchSerialNumbers),
            OnClick(SerialFilterButton, ListSerialDocuments),
            OnDoubleClick(SerialNumberList, ListSerialDocuments),
            OnDoubleClick(SerialDocumentList, [] { OpenDocumentOfRow(SerialDocumentList); }),
        });
}

// ---------------------------------------------------------------------------
// Overall evaluation

void OverallYearChosen()
{
    const int row = static_cast<int>(ui::ControlState(OverallYearList));
    if (row < 0)
        return;
    SetOverallYear(ui::ListCellText(OverallYearList, row, 0).toInt());
}

void ComputeOverallTab()
{
    const int tab = static_cast<int>(ui::ControlState(OverallTabPanel));
    if (tab < 0 || tab >= static_cast<int>(OverallTabs().size()))
        return;
    // A year table left empty by a busy database is read first; while the
    // database stays busy, that one read says so and the tab waits.
    if (!OverallYearListRead()) {
        FillOverallYearList();
        if (!OverallYearListRead())
            return;
    }
    const OverallTab& t = OverallTabs()[static_cast<size_t>(tab)];
    FillOverallTab(tab, PeriodOfPickers(t.from, t.to));
}

void InstallOverallWindow()
{
    std::vector<Route> routes{
        OnAnyAction(OverallCancel, [] { CloseWindowAndShowInfoCenter(OverallEvaluationWindowNo); }),
        OnDoubleClick(OverallYearList, OverallYearChosen),
        OnRightClick(OverallYearList, [] { ShowListMenu(OverallEvaluationWindowNo, OverallYearList); }),
        OnClick(OverallOk, ComputeOverallTab),
    };
    for (const OverallTab& tab : OverallTabs()) {
        const int list = tab.list;
        routes.push_back(OnRightClick(list, [list] { ShowListMenu(OverallEvaluationWindowNo, list); }));
    }
    RegisterWindowRoutes(HandlerGroup::OverallAndSerialNumbers, OverallEvaluationWindowNo, std::move(routes));
}

} // namespace

void InstallEvaluationHandlers()
{
    RegisterProcessStateReset("reports.evaluations", ResetEvaluationState);
    for (const EvaluationMemberInfo& member : EvaluationMembers()) {
        InstallEvaluationWindow(member);
        RegisterCommandAction(member.command, [&member] { OpenEvaluationWindow(member); });
    }
    InstallSerialNumberWindow();
    InstallOverallWindow();
    RegisterCommandAction(CmdSerialNumberInquiry, OpenSerialNumberEvaluationWindow);
    RegisterCommandAction(CmdEvaluationOverall, OpenOverallEvaluationWindow);
}

} // namespace vendrana::loop
