// The Delete key on master and settings lists: the focused list of the
// window in front decides what is deleted (record_deletion.h). The cases of
// windows that are built later are registered by window number and take
// effect as soon as those windows exist.
#include "app/base/commands/keys.h"
#include "app/base/keys.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_deletion.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/user_management_window.h"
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
bool PrepareTarget(const DeleteCase& c, DeleteTarget& target, int row)
{
    switch (c.list) {
    case DeleteList::Articles:
        // The key may be an EAN: the article found stands for it. A key
        // that finds no article deletes nothing; a listed article deleted
        // meanwhile is said gone and leaves the list.
        if (const RecordLoad load = LoadArticle(target.key); load != RecordLoad::Found) {
            if (load == RecordLoad::NotFound) {
                ReportMessage(RefusedDeleteText(ShownRecordOutcome::Gone, QStringLiteral("Artikel"), target.key));
                RemoveMarked(c, row);
            }
            return false;
        }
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

// The columns a list shows of its row, by their cell; a list box of keys
// shows its key only.
struct ShownColumn {
    const char* column;
    int cell; // -1: the key itself
};
std::vector<ShownColumn> ShownColumnsOf(DeleteList list)
{
    switch (list) {
    case DeleteList::Articles:
        return {{"Artikelbezeichnung", 1}};
    case DeleteList::Customers:
        return {{"Name1", 1}, {"Name2", 2}, {"Ort", 3}, {"Strasse", 4}};
    case DeleteList::Suppliers:
        return {{"Name1", 1}, {"Name2", 2}, {"Ort", 3}};
    case DeleteList::ProductGroups:
        return {{"WG", -1}};
    case DeleteList::DeliveryTerms:
        return {{"LK", -1}};
    case DeleteList::PaymentTerms:
        return {{"ZK", -1}};
    case DeleteList::PriceListArticles:
        return {{"Preis", 2}, {"Rabatt", 3}, {"Mindestmenge", 4}};
    case DeleteList::Users:
        return {{"Kurz", 0}};
    default:
        return {};
    }
}

// The noun of a row of the list in the messages of a refused delete.
QString ShownRowNoun(DeleteList list)
{
    switch (list) {
    case DeleteList::Articles:
        return QStringLiteral("Artikel");
    case DeleteList::Customers:
        return QStringLiteral("Kunde");
    case DeleteList::Suppliers:
        return QStringLiteral("Lieferant");
    case DeleteList::ProductGroups:
        return QStringLiteral("Warengruppe");
    case DeleteList::DeliveryTerms:
        return QStringLiteral("Lieferkondition");
    case DeleteList::PaymentTerms:
        return QStringLiteral("Zahlungskondition");
    case DeleteList::PriceListArticles:
        return QStringLiteral("Sonderpreis für");
    case DeleteList::Users:
        return QStringLiteral("Benutzer");
    case DeleteList::PriceLists:
        return QStringLiteral("Preisliste");
    default:
        return QString();
    }
}

// A partner's cell: its line breaks as blanks, as the partner list reads it.
QString PartnerCell(QString value)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// The row the window's form shows taken up for change, when it is the
// marked one.
std::optional<FormRowTakenUp> FormRowOfMarked(const DeleteCase& c, const QString& key)
{
    std::optional<FormRowTakenUp> row;
    switch (c.list) {
    case DeleteList::Articles:
        row = ArticleFormRow();
        break;
    case DeleteList::Customers:
    case DeleteList::Suppliers:
        row = PartnerFormRow(c.window);
        break;
    case DeleteList::ProductGroups:
    case DeleteList::DeliveryTerms:
    case DeleteList::PaymentTerms:
        row = CodeTableFormRow(c.window);
        break;
    case DeleteList::Users:
        if (const auto user = users::UserTakenUpInForm())
            row = FormRowTakenUp{user->first, user->second};
        break;
    default:
        break;
    }
    if (row && row->key != key)
        row.reset();
    return row;
}

// The form of the window takes the marked row up again as stored now.
void TakeUpFormRowAgain(const DeleteCase& c, const QString& key)
{
    switch (c.list) {
    case DeleteList::Articles:
        TakeUpArticleAgain(key);
        break;
    case DeleteList::Customers:
    case DeleteList::Suppliers:
        TakeUpPartnerAgain(c.window, key);
        break;
    case DeleteList::ProductGroups:
    case DeleteList::DeliveryTerms:
    case DeleteList::PaymentTerms:
        TakeUpCodeTableRowAgain(c.window, key);
        break;
    case DeleteList::Users:
        users::TakeUpUserAgain(key);
        break;
    default:
        break;
    }
}

// How the list renders a stored row's columns in its cells.
RenderAsShown ListRendering(const DeleteCase& c, const QString& key)
{
    switch (c.list) {
    case DeleteList::Articles:
        return [](const RecordValues& stored) {
            return RecordValues{{QStringLiteral("Artikelbezeichnung"),
                                 ListCellText(ValueOf(stored, QStringLiteral("Artikelbezeichnung")))}};
        };
    case DeleteList::Customers:
    case DeleteList::Suppliers:
        return [](const RecordValues& stored) {
            RecordValues cells;
            for (const auto& [column, value] : stored)
                cells[column] = PartnerCell(value);
            return cells;
        };
    case DeleteList::PriceListArticles:
        return [key, qtyDecimals = Settings.QtyDecimals](const RecordValues& stored) {
            const QStringList cells = SpecialPriceListRow(
                key, QString(),
                {ValueOf(stored, QStringLiteral("Preis")), ValueOf(stored, QStringLiteral("Rabatt")),
                 ValueOf(stored, QStringLiteral("Mindestmenge"))},
                qtyDecimals);
            return RecordValues{{QStringLiteral("Preis"), cells.at(2)},
                                {QStringLiteral("Rabatt"), cells.at(3)},
                                {QStringLiteral("Mindestmenge"), cells.at(4)}};
        };
    default:
        return {};
    }
}

// What the marked row shows (its list cells, and the window's form when it
// shows that row taken up for change), and how a stored row is rendered so:
// the delete checks it again inside its transaction. True when the form
// shows the row.
bool TakeShownRow(const DeleteCase& c, int row, DeleteTarget& target)
{
    // A whole price list: its rows as the window lists them, when it lists
    // that list's rows.
    if (c.list == DeleteList::PriceLists && SameKey(ui::ControlText(PriceListNameField), target.key)) {
        std::vector<QStringList> rows;
        for (int listed = 0; listed < ui::ListRowCount(PriceListRows); ++listed) {
            QStringList cells;
            for (int cell = 0; cell < 5; ++cell)
                cells << ui::ListCellText(PriceListRows, listed, cell);
            rows.push_back(cells);
        }
        target.shownListRows = rows;
        target.qtyDecimals = Settings.QtyDecimals;
    }
    const std::optional<FormRowTakenUp> form = FormRowOfMarked(c, target.key);
    if (form)
        target.shown = form->stored;
    QStringList listColumns;
    for (const ShownColumn& shown : ShownColumnsOf(c.list)) {
        const QString column = QString::fromLatin1(shown.column);
        listColumns << column;
        target.shown[column] = shown.cell < 0 ? target.key : ui::ListCellText(c.control, row, shown.cell);
    }
    // The list's columns as the list renders them, the form's as stored.
    target.asShown = [render = ListRendering(c, target.key), listColumns](const RecordValues& stored) {
        RecordValues shown = stored;
        const RecordValues cells = render ? render(stored) : stored;
        for (const QString& column : listColumns)
            shown[column] = ValueOf(cells, column);
        return shown;
    };
    return form.has_value();
}

// The marked row shows what is stored now.
void ShowRowAsStored(const DeleteCase& c, int row, const DeleteTarget& target, const RecordValues& now)
{
    const RecordValues shown = target.asShown ? target.asShown(now) : now;
    for (const ShownColumn& column : ShownColumnsOf(c.list))
        if (column.cell >= 0 && c.keyColumn >= 0)
            ui::SetListCellText(c.control, row, column.cell, ValueOf(shown, QString::fromLatin1(column.column)));
}

void DeleteMarkedRow(int window)
{
    const DeleteCase* c = FindDeleteCase(window, ui::FocusedControlNumber());
    if (!c)
        return;
    // Without the right the window offers no delete; a right taken away
    // on another workstation since the login is said.
    if (c->right && (!HasRight(*c->right) || !MayUseRight(*c->right)))
        return;
    const int row = static_cast<int>(ui::ControlState(c->control));
    if (row < 0)
        return; // nothing marked
    DeleteTarget target;
    target.list = c->list;
    target.key = MarkedKey(*c, row);
    target.right = c->right.value_or(UserRight::None);
    if (!PrepareTarget(*c, target, row)) {
        ClearSelection(*c);
        return;
    }
    const bool shownInForm = TakeShownRow(*c, row, target);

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
    case DeleteOutcome::Changed:
        // Changed elsewhere since the list showed it: nothing is deleted,
        // the row shows what is stored now, for another Delete knowingly.
        ReportMessage(RefusedDeleteText(ShownRecordOutcome::Clashing, ShownRowNoun(c->list), target.key));
        if (c->list == DeleteList::PriceLists) {
            ui::ClearListRows(PriceListRows);
            for (const QStringList& listed : result.nowRows)
                ui::AddListRow(PriceListRows, listed);
        }
        ShowRowAsStored(*c, row, target, result.now);
        if (shownInForm)
            TakeUpFormRowAgain(*c, target.key);
        ClearSelection(*c);
        break;
    case DeleteOutcome::RightWithdrawn:
        SayRightWithdrawn(target.right);
        ClearSelection(*c);
        break;
    case DeleteOutcome::Gone:
        ReportMessage(RefusedDeleteText(ShownRecordOutcome::Gone, ShownRowNoun(c->list), target.key));
        RemoveMarked(*c, row);
        if (c->list == DeleteList::PriceLists && target.shownListRows)
            ui::ClearListRows(PriceListRows);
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
