// The stocktaking window (81): a new count list, its print, counting row by
// row, and the booking with its report.
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/stock.h"
#include "app/base/message_places.h"
#include "app/base/windows/stock.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/loop/stock/stock_booking.h"
#include "app/loop/stock/stock_handlers.h"
#include "app/loop/stock/stock_printouts.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/stock/article_gone.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "platform/db/database.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"


namespace vendrana::loop {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace vendrana::stock;

namespace {

void CloseStocktakingWindow()
{
    SetCurrentCountRow(-1);
    CloseWindowAndShowInfoCenter(StocktakingWindowNo);
}

// Whether the user pressed "Abbrechen" (or the close box) of window 47;
// other events that arrived meanwhile are put back.
bool CountListCancelled()
{
    ui::ProcessPendingUiEvents();
    bool cancelled = false;
    std::vector<ui::Event> keep;
    for (const ui::Event& e : ui::DrainEvents()) {
        if (e.window == CountListProgressWindowNo
            && (ui::IsClickOn(e, ProgressCancel) || e.kind == ui::EventCloseWindow))
            cancelled = true;
        else
            keep.push_back(e);
    }
    for (const ui::Event& e : keep)
        ui::PostEvent(e);
    return cancelled;
}

void NewCountList()
{
    if (ui::ListRowCount(StocktakingList) > 0
        && AskYesNo(MessageText()
                        .Fixed(QStringLiteral("ACHTUNG: Die aktuelle Zählliste wurde noch nicht verbucht!"))
                        .Break()
                        .Fixed(QStringLiteral("Beim Erstellen einer neuen Zählliste wird die aktuelle Zählliste "
                                              "ohne Verbuchung der Lagerstände gelöscht"))
                        .Break()
                        .Fixed(QStringLiteral("Wollen Sie wirklich eine neue Zählliste erstellen?")))
               != ui::ReplyYes)
        return;
    const QString group = ui::ControlState(StocktakingGroup) <= 0 ? QString() : ui::ControlText(StocktakingGroup);
    const CountArticlesRead articles = ReadCountArticles(group);
    if (!articles.ok) {
        ReportQueryFailure(group.isEmpty() ? PlaceCountArticlesAll : PlaceCountArticlesOfGroup, articles.error);
        return;
    }
    const PlaceStocksRead places = ReadAllPlaces();
    if (!places.ok) {
        ReportQueryFailure(PlaceCountListPlaces, places.error);
        return;
    }
    const std::vector<CountRow> rows =
        BuildCountList(articles.articles, places.places, Settings.QtyDecimals, Settings.AmountDecimals);

    OpenCountListProgressWindow();
    ui::SetControlAttribute(ProgressBar, ui::ProgressMaximum, std::max(1, static_cast<int>(rows.size())));
    const CountListResult written = ReplaceCountList(rows, [&](int index) {
        if (index % 100 != 0)
            return true;
        ui::SetControlState(ProgressBar, index);
        ui::SetControlText(ProgressText, rows[static_cast<size_t>(index)].article
                                             + QStringLiteral(" in Zaehlliste hinzugefügt"));
        return !CountListCancelled();
    });
    if (ui::WindowExists(CountListProgressWindowNo))
        ui::DestroyNumberedWindow(CountListProgressWindowNo);
    if (written.outcome == CountListWrite::ArticleGone)
        // Deleted between the read of the articles and the list's write:
        // nothing is written, and "Zählliste NEU" reads the articles anew.
        ReportMessage(ArticleGoneText(written.goneArticle, QStringLiteral("Die Zählliste wurde nicht erstellt. "
                                                                          "Bitte erstellen Sie sie neu.")));
    if (written.outcome == CountListWrite::Failed) {
        Messages.LastSql = written.sql;
        ReportUpdateFailure(QStringLiteral("Fehler bei Anlegen der Zählliste!"), PlaceCountListInsert, 0, written.error);
    }
    if (written.outcome != CountListWrite::Written)
        return; // the stored list is as it was
    LogSuccessfulUpdate(written.sql);
    ShowCountList(rows, Settings.QtyDecimals);
    EnableCountCaptions(!rows.empty());
    ShowCountRow(rows.empty() ? -1 : 0);
    if (!rows.empty())
        ui::FocusControl(StocktakingCount);
}

std::vector<CountRow> ListRows()
{
    std::vector<CountRow> rows;
    const int count = ui::ListRowCount(StocktakingList);
    rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(CountListRow(i));
    return rows;
}

void PrintCountListClicked()
{
    const int count = ui::ListRowCount(StocktakingList);
    if (count == 0) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Keine Positionen in der Zählliste vorhanden"))
                          .Break()
                          .Fixed(QStringLiteral("Bitte zuerst eine Zählliste erstellen")));
        return;
    }
    if (count > 9999) {
        ReportMessage(QStringLiteral("Eine Zählliste darf nicht mehr als 9999 Artikel enthalten!"));
        return;
    }
    if (platform::print::AskPrinter() != 0)
        // A failed job was reported by the list frame that printed it.
        (void)stockprint::PrintCountList(ListRows());
}

void ShowDifference()
{
    const FieldReading counted = ReadTypedField(ui::ControlText(StocktakingCount),
                                                RuleOf("Zaehlliste", "Inventurbestand"), SettingsDecimals());
    // The difference of the count as it will be stored: rounded first.
    if ((counted.outcome == FieldReading::Outcome::Value || counted.outcome == FieldReading::Outcome::Rounded)
        && CurrentCountRow() >= 0)
        ui::SetControlText(StocktakingDifference,
                           SignedDifference(counted.value, ReadFigure(ui::ControlText(StocktakingTarget)),
                                            Settings.QtyDecimals));
    // From now on Return in the window stores the count.
    ui::AddKeyboardShortcut(StocktakingWindowNo, ui::KeyReturn, CmdStoreCountedQuantity);
}

void RowChosen()
{
    const QList<int> selected = ui::SelectedListRows(StocktakingList);
    if (selected.isEmpty())
        return;
    ShowCountRow(selected.first());
    ui::FocusControl(StocktakingStore);
}

// The count list as stored, with its first row ready for counting.
void ShowStoredCountList()
{
    const CountListRead stored = ReadCountList();
    if (!stored.ok) {
        ReportQueryFailure(PlaceCountListRefresh, stored.error);
        return;
    }
    ShowCountList(stored.rows, Settings.QtyDecimals);
    EnableCountCaptions(!stored.rows.empty());
    ShowCountRow(stored.rows.empty() ? -1 : 0);
}

void StoreCountedQuantity()
{
    const int row = CurrentCountRow();
    if (row < 0 || row >= ui::ListRowCount(StocktakingList))
        return;
    const QString typed = ui::ControlText(StocktakingCount);
    if (!typed.trimmed().isEmpty()) {
        const std::optional<FieldReading> counted =
            TakeTypedField(StocktakingCount, RuleOf("Zaehlliste", "Inventurbestand"));
        if (!counted)
            return;
        const int qd = Settings.QtyDecimals;
        // Counted and difference both of the count as it is stored, so that a
        // rounded count never leaves its difference behind.
        const Money asStored = counted->value;
        const QString countedText = FormatQuantity(asStored, qd);
        const QString difference = SignedDifference(asStored, ReadFigure(ui::ControlText(StocktakingTarget)), qd);
        ui::SetControlText(StocktakingDifference, difference);
        const QString article = ui::ListCellText(StocktakingList, row, CountColumnArticle);
        const QString place = ui::ListCellText(StocktakingList, row, CountColumnPlace);
        const CountStoreResult stored = StoreCount(ListRows(), article, place, countedText, difference);
        Messages.LastSql = stored.sql;
        if (stored.listChanged) {
            // The count belongs to the list the user counted on, not to one
            // made since: nothing is stored and the list as stored is shown.
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("Die Zählliste wurde inzwischen ") + ChangedElsewhere
                                     + QStringLiteral(" neu erstellt, verbucht oder geändert!"))
                              .Break()
                              .Fixed(QStringLiteral("Die Menge"))
                              .Blank()
                              .Value(countedText)
                              .Blank()
                              .Fixed(QStringLiteral("für Artikel"))
                              .Blank()
                              .Value(place.isEmpty() ? article : article + QStringLiteral(" / ") + place)
                              .Blank()
                              .Fixed(QStringLiteral("wurde nicht gespeichert. Die Zählliste wird neu geladen.")));
            ShowStoredCountList();
            return;
        }
        if (!stored.ok) {
            ReportUpdateFailure(QStringLiteral("Inventurmenge konnte nicht in Zählliste gespeichert werden"), PlaceCountStore, 0,
                                stored.error);
            return;
        }
        ui::SetListCellText(StocktakingList, row, CountColumnCounted, countedText);
        ui::SetListCellText(StocktakingList, row, CountColumnDifference, difference);
    }
    if (row + 1 < ui::ListRowCount(StocktakingList)) {
        ShowCountRow(row + 1);
        ui::FocusControl(StocktakingCount);
        ui::SelectEditText(StocktakingCount, 0, 268435455);
    }
}

// Booked, replaced or counted at another workstation meanwhile: nothing is
// booked here, and the window shows the list as stored now.
void ReportCountListChanged()
{
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Die Zählliste wurde inzwischen ") + ChangedElsewhere
                             + QStringLiteral(" verbucht oder geändert!"))
                      .Break()
                      .Fixed(QStringLiteral("Die Inventur wurde nicht verbucht.")));
    ShowStoredCountList();
}

// Asks whether to book although rows are not counted; they keep their stock.
bool ConfirmUncounted(const std::vector<CountRow>& rows)
{
    const std::vector<CountRow> uncounted = UncountedRows(rows);
    if (uncounted.empty())
        return true;
    MessageText question;
    question.Fixed(QStringLiteral("Folgende Positionen wurden nicht gezählt und behalten ihren Lagerstand:"));
    const size_t shown = std::min<size_t>(uncounted.size(), 10);
    for (size_t i = 0; i < shown; ++i) {
        const CountRow& r = uncounted[i];
        question.Break().Value(r.place.isEmpty() ? r.article : r.article + QStringLiteral(" / ") + r.place);
    }
    if (uncounted.size() > shown)
        question.Break().Value(QStringLiteral("... (") + QString::number(uncounted.size()) + QStringLiteral(")"));
    question.Break().Fixed(QStringLiteral("Wollen Sie die Inventur trotzdem verbuchen?"));
    return AskYesNo(question) == ui::ReplyYes;
}

// Tells which counted rows' stock moved since the count list was made and
// the differences the booking will give them; true when the user books.
// A place that appeared or vanished since the list, as one line of the
// question; false for a place that is still there.
bool AddPlaceChange(MessageText& line, const MovedCount& m)
{
    switch (m.change) {
    case PlaceChange::Same:
        return false;
    case PlaceChange::Appeared:
        line.Fixed(QStringLiteral("Lagerplatz seit dem Erstellen der Zählliste angelegt, Lagerstand"))
            .Blank()
            .Value(m.targetNow)
            .Blank()
            .Fixed(QStringLiteral("bleibt"));
        return true;
    case PlaceChange::StockKeepingEnded:
        line.Fixed(QStringLiteral("seit dem Erstellen der Zählliste ohne Bestandsführung, die Zählung wird nicht "
                                  "verbucht"));
        return true;
    case PlaceChange::Vanished:
        line.Fixed(m.place.isEmpty() ? QStringLiteral("seit dem Erstellen der Zählliste auf Lagerplätzen geführt")
                                     : QStringLiteral("Lagerplatz seit dem Erstellen der Zählliste entfernt"));
        if (!m.counted.isEmpty())
            line.Text(QStringLiteral(", "))
                .Fixed(QStringLiteral("gezählt"))
                .Blank()
                .Value(m.counted)
                .Blank()
                .Fixed(m.place.isEmpty() ? QStringLiteral("wird auf seinen Lagerplätzen verbucht")
                                         : QStringLiteral("wird dort verbucht"));
        return true;
    }
    return false;
}

// `again`: asked after a booking found the stock moved once more (a move
// back to the list's figures leaves no rows to show).
bool ConfirmMovedStock(const std::vector<MovedCount>& moved, bool again)
{
    MessageText question;
    question.Fixed(again ? QStringLiteral("Der Lagerstand hat sich inzwischen erneut geändert.")
                         : QStringLiteral("Der Lagerstand hat sich seit dem Erstellen der Zählliste geändert "
                                          "(Verkäufe oder Zugänge)."));
    if (!moved.empty()) {
        question.Break().Fixed(QStringLiteral("Verbucht werden diese Differenzen:"));
        const size_t shown = std::min<size_t>(moved.size(), 10);
        for (size_t i = 0; i < shown; ++i) {
            const MovedCount& m = moved[i];
            question.Break()
                .Value(m.place.isEmpty() ? m.article : m.article + QStringLiteral(" / ") + m.place)
                .Text(QStringLiteral(": "));
            if (AddPlaceChange(question, m))
                continue;
            question.Fixed(QStringLiteral("gezählt"))
                .Blank()
                .Value(m.counted)
                .Text(QStringLiteral(", "))
                .Fixed(QStringLiteral("Soll"))
                .Blank()
                .Value(m.targetThen)
                .Text(QStringLiteral(" -> "))
                .Value(m.targetNow)
                .Text(QStringLiteral(", "))
                .Fixed(QStringLiteral("Differenz"))
                .Blank()
                .Value(m.differenceThen)
                .Text(QStringLiteral(" -> "))
                .Value(m.differenceNow);
        }
        if (moved.size() > shown)
            question.Break().Value(QStringLiteral("... (") + QString::number(moved.size()) + QStringLiteral(")"));
    }
    question.Break().Fixed(QStringLiteral("Wollen Sie die Inventur mit diesen Differenzen verbuchen?"));
    return AskYesNo(question) == ui::ReplyYes;
}

void BookStocktakingClicked()
{
    const CountListRead stored = ReadCountList();
    if (!stored.ok) {
        ReportQueryFailure(PlaceCountListBookingRead, stored.error);
        return;
    }
    // What the window shows is what the user counted and means to book.
    if (!SameCounts(ListRows(), stored.rows)) {
        ReportCountListChanged();
        return;
    }
    if (stored.rows.empty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Keine Positionen in der Zählliste vorhanden"))
                          .Break()
                          .Fixed(QStringLiteral("Bitte zuerst eine Zählliste erstellen")));
        return;
    }
    if (!ConfirmUncounted(stored.rows))
        return;
    const int qd = Settings.QtyDecimals;
    // Stock sold or received since the list was made: the booking sets the
    // counted figures against the stock as it is now, so the user sees the
    // differences that will be booked before anything is.
    const CountTargetsRead now = ReadCountTargetsNow(qd);
    if (!now.ok) {
        ReportQueryFailure(PlaceStocktakingStockNow, now.error);
        return;
    }
    std::vector<MovedCount> confirmed = StockMovedSinceList(stored.rows, now.rows, qd, now.keepingNoStock);
    if (!confirmed.empty() && !ConfirmMovedStock(confirmed, false))
        return;
    if (platform::print::AskPrinter() == 0)
        return;

    std::vector<ArticleStocktaking> plan = PlanStocktaking(stored.rows, qd);
    const QString date = ui::ControlText(StocktakingDate);
    const int total = static_cast<int>(plan.size());
    stockbooking::StocktakingResult booked;
    for (;;) {
        OpenStocktakingBookingProgressWindow();
        booked = stockbooking::BookStocktakingPlan(stored.rows, plan, date, qd, confirmed, [total](int count) {
            if (count % 100 == 0 || count == total) {
                ui::SetControlText(ProgressText, QString::number(count) + QStringLiteral(" Datensätze in Inventur verbucht"));
                ui::ProcessPendingUiEvents();
            }
        });
        if (!booked.stockMoved)
            break;
        // Moved again between the question and the booking: asked again
        // with the differences as they are now.
        if (ui::WindowExists(StocktakingBookingProgressWindowNo))
            ui::DestroyNumberedWindow(StocktakingBookingProgressWindowNo);
        confirmed = booked.moves;
        if (!ConfirmMovedStock(confirmed, true))
            return;
    }
    const bool committed = booked.ok;
    const stockbooking::MovementResult& failure = booked.failure;
    const QString& failedArticle = booked.failedArticle;
    if (ui::WindowExists(StocktakingBookingProgressWindowNo))
        ui::DestroyNumberedWindow(StocktakingBookingProgressWindowNo);
    if (booked.listChanged) {
        ReportCountListChanged();
        return;
    }
    if (!committed && failure.articleGone) {
        // A counted article deleted meanwhile: nothing is booked; the list
        // stays as counted.
        ReportMessage(ArticleGoneText(failedArticle, QStringLiteral("Die Inventur wurde nicht verbucht.")));
        return;
    }
    if (!committed) {
        Messages.LastSql = failure.sql;
        using stockbooking::BookingStep;
        switch (failure.failedStep) {
        case BookingStep::Place:
        case BookingStep::NewPlace:
        case BookingStep::PlaceNeeded: // the stocktaking never asks: it takes the first place
            ReportUpdateFailure(QStringLiteral("Lagerstand für Lagerplatz von Artikel ") + failedArticle
                                    + QStringLiteral(" konnte nicht geändert werden!"),
                                PlaceCountBookingPlace, 0, failure.error);
            break;
        case BookingStep::ReadArticle:
        case BookingStep::Stock:
            ReportUpdateFailure(QStringLiteral("Lagerstand für Artikel ") + failedArticle
                                    + QStringLiteral(" konnte nicht geändert werden!"),
                                PlaceCountBookingStock, 0, failure.error);
            break;
        case BookingStep::Journal:
            ReportUpdateFailure(QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden"), PlaceCountBookingJournal, 0,
                                failure.error);
            break;
        case BookingStep::None:
            ReportUpdateFailure(QStringLiteral("Zählliste konnte nicht gelöscht werden"), PlaceCountListDelete, 0, failure.error);
            break;
        }
        return; // nothing booked: the count list stays
    }
    LogSuccessfulUpdate(QStringLiteral("Inventur verbucht"));
    // The report shows the stock as booked.
    for (size_t i = 0; i < plan.size() && i < booked.stockAfter.size(); ++i)
        plan[i].stockAfter = booked.stockAfter[i];
    // A failed job was reported by the list frame that printed it.
    (void)stockprint::PrintStocktakingReport(plan);
    ShowCountList({}, qd);
    ShowCountRow(-1);
    EnableCountCaptions(false);
}

void OpenStocktaking()
{
    OpenStocktakingWindow();
}
} // namespace

void InstallStocktakingHandlers()
{
    RegisterProcessStateReset("stock.count_row", [] { SetCurrentCountRow(-1); });
    RegisterWindowRoutes(HandlerGroup::Stock, StocktakingWindowNo,
                         {
                             OnClick(StocktakingCancel, CloseStocktakingWindow),
                             OnClick(StocktakingNewList, NewCountList),
                             OnClick(StocktakingPrintList, PrintCountListClicked),
                             OnFocusLost(StocktakingCount, ShowDifference),
                             OnDoubleClick(StocktakingList, RowChosen),
                             OnClick(StocktakingStore, StoreCountedQuantity),
                             OnCommand(CmdStoreCountedQuantity, StoreCountedQuantity),
                             OnClick(StocktakingBook, BookStocktakingClicked),
                         });
    RegisterCloseAction(StocktakingWindowNo, CloseStocktakingWindow);
    RegisterCommandAction(CmdStocktaking, OpenStocktaking);
}

} // namespace vendrana::loop
