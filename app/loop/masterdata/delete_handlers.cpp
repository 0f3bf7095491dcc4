// The Delete key on master and settings lists: the focused list of the
// window in front decides what is deleted (record_deletion.h). The cases of
// windows that are built later are registered by window number and take
// effect as soon as those windows exist.
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_deletion.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/shell/commands.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

#include <set>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace masterdata;

namespace {

QString MarkedKey(const DeleteCase& c, int row)
{
    return c.keyColumn < 0 ? ui::ComboEntryText(c.control, row) : ui::ListCellText(c.control, row, c.keyColumn);
}

void RemoveMarked(const DeleteCase& c, int row)
{
    if (c.keyColumn < 0)
        ui::RemoveComboEntry(c.control, row);
    else
        ui::RemoveListRow(c.control, row);
    ui::SetControlState(c.control, -1);
}

void ClearSelection(const DeleteCase& c)
{
    ui::SetControlState(c.control, -1);
}

void ReportRefusal(const DeleteCase& c, const MessageText& refusal)
{
    ReportMessage(refusal);
    if (c.list != DeleteList::Users)
        ClearSelection(c);
}

void ReportDeleteFailure(const DeleteCase& c, const DeleteTarget& target, const QString& error)
{
    MessageText text = DeleteFailureText(target);
    if (!(HasLanguageFile() && c.shortWithLanguage)) {
        const int place = HasLanguageFile() ? c.failurePlaceWithLanguage : c.failurePlace;
        text.Break().Value(QString::number(place) + QLatin1Char('_') + error);
    }
    ReportMessage(text);
}

// The record the key names, for the windows that show it.
bool PrepareTarget(const DeleteCase& c, DeleteTarget& target)
{
    switch (c.list) {
    case DeleteList::Articles:
        // The key may be an EAN: the article found stands for it. A key
        // that finds no article deletes nothing.
        if (LoadArticle(target.key) != RecordLoad::Found)
            return false;
        target.key = CurrentArticle.Artikelnummer;
        return true;
    case DeleteList::Customers:
        CurrentCustomer.Kundennummer = target.key;
        return true;
    case DeleteList::Suppliers:
        CurrentSupplier.LiefNr = target.key;
        return true;
    case DeleteList::PriceListArticles:
        target.listName = ui::ControlText(PriceListNameField);
        return true;
    case DeleteList::StoragePlaces:
        // The article whose places the list shows is the one in the
        // window's own field: the current-article record may hold another
        // one by now (the journal dialog loads whatever is typed there).
        // Its default place is read from the database by the checks.
        target.article = ui::ControlText(stock::StockArticleNo);
        return !target.article.isEmpty();
    case DeleteList::Users:
        target.loggedInUser = Session.UserName;
        return true;
    default:
        return true;
    }
}

void DeleteMarkedRow(int window)
{
    const DeleteCase* c = FindDeleteCase(window, ui::FocusedControlNumber());
    if (!c)
        return;
    if (c->right && !HasRight(*c->right))
        return;
    const int row = static_cast<int>(ui::ControlState(c->control));
    if (row < 0)
        return; // nothing marked
    DeleteTarget target;
    target.list = c->list;
    target.key = MarkedKey(*c, row);
    if (!PrepareTarget(*c, target)) {
        ClearSelection(*c);
        return;
    }

    const DeleteCheck check = CheckDeletion(target);
    if (!check.ok) {
        // A check that cannot be made must not pass for "not in use".
        ReportQueryFailure(check.failedPlace, check.error);
        ClearSelection(*c);
        return;
    }
    if (const auto refusal = DeleteRefusal(target, check.facts)) {
        ReportRefusal(*c, *refusal);
        return;
    }
    if (AskYesNo(DeleteQuestion(target)) != ui::ReplyYes) {
        ClearSelection(*c);
        return;
    }

    const DeleteResult result = DeleteRecord(target);
    Messages.LastSql = result.sql;
    switch (result.outcome) {
    case DeleteOutcome::Deleted:
        RemoveMarked(*c, row);
        if (c->list == DeleteList::PriceLists)
            ui::ClearListRows(PriceListRows);
        WriteLogEntry();
        break;
    case DeleteOutcome::Refused:
        if (const auto refusal = DeleteRefusal(target, result.facts))
            ReportRefusal(*c, *refusal);
        break;
    case DeleteOutcome::CheckFailed:
        ReportQueryFailure(result.failedPlace, result.error);
        break;
    case DeleteOutcome::NotFound:
        ReportDeleteFailure(*c, target, QStringLiteral("nicht vorhanden"));
        break;
    case DeleteOutcome::Failed:
        ReportDeleteFailure(*c, target, result.error);
        break;
    }
}

} // namespace

void InstallDeleteHandlers()
{
    std::set<int> windows;
    for (const DeleteCase& c : DeleteCases())
        windows.insert(c.window);
    for (int window : windows)
        RegisterWindowRoutes(HandlerGroup::DeleteKeyMasterLists, window,
                             {OnCommand(CmdDeleteRow, [window] { DeleteMarkedRow(window); })});
}

} // namespace vendrana::loop
