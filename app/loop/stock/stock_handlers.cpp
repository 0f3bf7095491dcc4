// Stock window (80), transfer (111) and stock journal print dialog (67);
// the stocktaking window's handlers are in stocktaking_handlers.cpp.
#include "app/base/commands/keys.h"
#include "app/base/commands/stock.h"
#include "app/base/message_places.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/stock/stock_booking.h"
#include "app/loop/stock/stock_handlers.h"
#include "app/loop/stock/stock_printouts.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/article_rules.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/stock/article_gone.h"
#include "app/masterdata/stock/stock_print_dialogs.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/typed_fields.h"
#include "platform/db/database.h"
#include "platform/print/print.h"
#include "platform/text/text.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
namespace db = platform::db;
using namespace vendrana::stock;

namespace {

QDate PickerDate(int control)
{
    return platform::ToQDate(ui::ControlState(control));
}

void SearchArticleInto(int field)
{
    masterdata::RunArticleSearchDialog(masterdata::ArticleSearchRequestFor(field));
}

// ---------------------------------------------------------------------------
// Window 80

void ShowJournal(const QString& article)
{
    ui::ClearListRows(StockMovements);
    const JournalRead journal = ReadArticleJournal(article, PickerDate(StockFrom), PickerDate(StockTo));
    if (!journal.ok) {
        ReportQueryFailure(PlaceStockJournal, journal.error);
        return;
    }
    const int qd = Settings.QtyDecimals;
    auto qty = [qd](const QString& v) { return v.trimmed().isEmpty() ? v : FormatQuantity(ReadFigure(v), qd); };
    for (const JournalRow& j : journal.rows)
        ui::AddListRow(StockMovements,
                       {j.Datum, qty(j.Zugang), qty(j.Abgang), j.Buchungstext, qty(j.Lagerstand_A), j.Lagerplatz_UL});
}

// Lists the places of the article in hand; nullopt when the read failed,
// else how many it keeps.
std::optional<size_t> ShowPlaces(const QString& article, const QString& preferred)
{
    const PlacesRead places = ReadArticlePlaces(article);
    if (!places.ok) {
        ReportQueryFailure(PlaceStockPlaces, places.error);
        return std::nullopt;
    }
    ShowStoragePlaces(places.places, Settings.QtyDecimals, true, preferred);
    return places.places.size();
}

void TakeUpArticle()
{
    ui::ClearListRows(StockMovements);
    ui::ClearListRows(StockPlaces);
    ui::ClearComboEntries(StockPlace);
    RecordLookup.RecordFound = 0;
    const QString number = masterdata::TakeKeyField(StockArticleNo, masterdata::KeyCase::UpperInField);
    CurrentArticle.Artikelnummer = number;
    ui::SetControlText(StockArticleNo, number);
    if (number.isEmpty())
        return;
    ui::CopyTextToClipboard(number);
    // A failed read was reported and says nothing about the article: only
    // an unknown one is searched for.
    if (const masterdata::RecordLoad load = masterdata::LoadArticle(number); load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            SearchArticleInto(StockArticleNo);
        return;
    }
    // An article with attributes keeps its stock per variant: the variant
    // is chosen as in a document, and the window shows that one.
    if (masterdata::AttributeBoxesFor(CurrentArticle.Attribute).attributes) {
        const documents::AttributeDialogResult chosen =
            documents::RunArticleAttributeDialog({StockManagementWindowNo, 0, {}});
        if (chosen.confirmed && !chosen.serialFace && !chosen.articleNo.isEmpty()
            && masterdata::LoadArticle(chosen.articleNo) != masterdata::RecordLoad::Found)
            (void)masterdata::LoadArticle(number); // the article itself, loaded a moment ago
    }
    const CurrentArticleRecord article = CurrentArticle;
    const bool noStock = KeepsNoStock(article.Mindestbestand);
    ui::SetControlText(StockArticleNo, article.Artikelnummer);
    ui::SetControlText(StockDescription, article.Artikelbezeichnung);
    if (!noStock) {
        ui::SetControlText(StockStock, article.Lagerstand);
        ui::SetControlText(StockReserved, article.Reserviert);
        ui::SetControlText(StockOrdered, article.Bestellt);
        ui::SetControlText(StockMinimum, article.Mindestbestand);
    }
    // An article keeps places when it has a preferred place or place rows
    // (made by a receipt or the import without one): its bookings land on them.
    const std::optional<size_t> placeCount =
        noStock && article.Lagerplatz.isEmpty() ? std::optional<size_t>(0)
                                                 : ShowPlaces(article.Artikelnummer, article.Lagerplatz);
    const bool hasPlace = !article.Lagerplatz.isEmpty() || placeCount.value_or(0) > 0;
    // An article without stock keeping keeps no place figures either: its
    // places are shown, nothing is moved between them.
    if (hasPlace && placeCount && !noStock)
        ui::SetControlDisabled(StockTransferButton, false);
    ShowJournal(article.Artikelnummer);
    if (noStock) {
        ui::SetControlDisabled(StockQuantity, true);
        ui::SetControlDisabled(StockText, true);
        ReportMessage(QStringLiteral("Dieser Artikel ist ein Artikel ohne Bestandsführung!"));
        return;
    }
    for (int c : {StockQuantity, StockText, StockStock, StockReserved, StockOrdered})
        ui::SetControlDisabled(c, false);
    ui::SetControlDisabled(StockPlace, !hasPlace);
    ui::SetControlDisabled(StockArticleNo, true);
    ui::FocusControl(StockQuantity);
}

// Corrects the reserved or ordered figure of the article in hand. A
// cancelled input changes nothing. The figure is written only while it is
// stored as the window shows it: one moved meanwhile (an order saved at
// another workstation) is said with its new value, shown, and asked again.
void ChangeFigure(ArticleFigure figure)
{
    const QString article = ui::ControlText(StockArticleNo);
    if (article.isEmpty() || ui::ControlDisabled(figure == ArticleFigure::Reserved ? StockReserved : StockOrdered))
        return;
    const bool reserved = figure == ArticleFigure::Reserved;
    const int field = reserved ? StockReserved : StockOrdered;
    if (AskYesNo(reserved ? QStringLiteral("Wollen Sie die reservierte Menge ändern?")
                          : QStringLiteral("Wollen Sie die bestellte Menge ändern?"))
        != ui::ReplyYes)
        return;
    for (;;) {
        const QString shown = ui::ControlText(field);
        const std::optional<QString> typed =
            ui::AskText(QStringLiteral("Lagerverwaltung"),
                        reserved ? QStringLiteral("Reservierte Menge: ") : QStringLiteral("Bestellte Menge: "), shown);
        if (!typed || typed->trimmed().isEmpty())
            return; // cancelled, or OK on nothing: the figure stays as it is
        // The figure taken as shown is kept, a negative ordered figure too
        // (more was received than ordered): only a figure typed anew must
        // hold to the column's statement.
        std::optional<Money> value = ParseQuantity(*typed);
        if (!value || *value != ReadFigure(shown)) {
            const std::optional<FieldReading> read =
                TakeTypedText(*typed, RuleOf("Artikel", reserved ? "Reserviert" : "Bestellt"));
            if (!read)
                return;
            value = read->value;
        }
        const QString text = FormatQuantity(*value, Settings.QtyDecimals);
        const FigureWrite result = UpdateArticleFigure(article, figure, text, shown);
        Messages.LastSql = result.sql;
        if (result.articleGone) {
            ReportMessage(ArticleGoneText(article, QStringLiteral("Es wurde nichts geändert.")));
            ResetStockManagementWindow();
            return;
        }
        if (result.keepsNoStock) {
            ReportMessage(ArticleKeepsNoStockText(article, QStringLiteral("Es wurde nichts geändert.")));
            ResetStockManagementWindow();
            return;
        }
        if (result.moved) {
            const QString now = FormatQuantity(ReadFigure(result.now), Settings.QtyDecimals);
            ui::SetControlText(field, now);
            MessageText text;
            ReportMessage(SayFigureMoved(text,
                                         reserved ? QStringLiteral("Die reservierte Menge von Artikel")
                                                  : QStringLiteral("Die bestellte Menge von Artikel"),
                                         article, now)
                              .Fixed(QStringLiteral("Es wurde nichts geändert. Bitte prüfen Sie die Menge und "
                                                    "bestätigen Sie erneut.")));
            continue;
        }
        if (!result.ok) {
            ReportUpdateFailure((reserved ? QStringLiteral("Reservierte Menge für Artikel ")
                                          : QStringLiteral("Bestellte Menge für Artikel "))
                                    + article + QStringLiteral(" konnte nicht geändert werden!"),
                                reserved ? PlaceStockReservedUpdate : PlaceStockOrderedUpdate, 0, result.error);
            return;
        }
        ui::SetControlText(field, text);
        ReportMessage(reserved ? QStringLiteral("Reservierte Menge geändert") : QStringLiteral("Bestellte Menge geändert"));
        return;
    }
}

void StartTransfer()
{
    const QString article = ui::ControlText(StockArticleNo);
    if (article.isEmpty() || ui::ControlDisabled(StockTransferButton))
        return;
    const QList<int> selected = ui::SelectedListRows(StockPlaces);
    // No row chosen: no source is offered.
    const QString preferredPlace =
        selected.isEmpty() ? QString() : ui::ListCellText(StockPlaces, selected.first(), 0);
    const QString chosenPlace = ui::ControlText(StockPlace);
    switch (RunStockTransferDialog({article, preferredPlace, Settings.QtyDecimals})) {
    case TransferEnd::Moved:
        ShowPlaces(article, chosenPlace); // the committed stocks, as stored now
        break;
    case TransferEnd::ArticleGone:
        // Said by the dialog: the window shows no article that is not stored.
        ResetStockManagementWindow();
        break;
    case TransferEnd::Left:
        break;
    }
}

struct [[nodiscard]] BookingFailure {
    QString text;
    int place = 0;
};

BookingFailure FailureOf(const stockbooking::MovementResult& r, const QString& article, const QString& place,
                         bool component)
{
    using stockbooking::BookingStep;
    switch (r.failedStep) {
    case BookingStep::ReadArticle:
        return {QStringLiteral("DatenbankFehler:"), component ? PlaceStockBookingComponentRead : PlaceStockBookingArticleRead};
    case BookingStep::Stock:
        return {QStringLiteral("Lagerstand für Artikel ") + article + QStringLiteral(" konnte nicht geändert werden!"),
                component ? PlaceStockBookingComponentStock : PlaceStockBookingStock};
    case BookingStep::Place:
        return {QStringLiteral("Lagerstand für Lagerplatz ") + place + QStringLiteral(" konnte nicht geändert werden!"),
                component ? PlaceStockBookingComponentPlace : PlaceStockBookingPlace};
    case BookingStep::NewPlace:
        return {QStringLiteral("Lagerstand für neuen Lagerplatz ") + place
                    + QStringLiteral(" konnte nicht aktualisiert werden"),
                component ? PlaceStockBookingComponentNewPlace : PlaceStockBookingNewPlace};
    case BookingStep::Journal:
    case BookingStep::None:
    case BookingStep::PlaceNeeded:
        break;
    }
    return {QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden"), component ? PlaceStockBookingComponentJournal : PlaceStockBookingJournal};
}

void BookManually()
{
    const QString article = ui::ControlText(StockArticleNo);
    const QString quantityText = ui::ControlText(StockQuantity);
    if (article.isEmpty() || quantityText.trimmed().isEmpty() || ui::ControlDisabled(StockQuantity)) {
        ResetStockManagementWindow();
        return;
    }
    if (masterdata::RefusePlaceOutsideCodePage(StockPlace, QStringLiteral("Lagerort")))
        return;
    const std::optional<FieldReading> quantity = TakeTypedField(StockQuantity, RuleOf("Lager", "Zugang"));
    if (!quantity)
        return;
    const QString place = ui::ControlText(StockPlace).trimmed();
    const stockbooking::ManualBookingResult booked =
        stockbooking::BookManualMovement(article, quantity->value, place, ui::ControlText(StockDate),
                                         ui::ControlText(StockText), Settings.QtyDecimals);
    if (!booked.ok && booked.failure.articleGone) {
        // Deleted meanwhile by another window or workstation: said plainly,
        // nothing booked, and the window shows no article that is not stored.
        ReportMessage(ArticleGoneText(booked.failedArticle, QStringLiteral("Es wurde nichts gebucht.")));
        ResetStockManagementWindow();
        return;
    }
    if (!booked.ok && booked.keepsNoStock) {
        // Its stock keeping ended meanwhile elsewhere: nothing booked, and
        // the window shows the article as stored (without stock figures).
        ReportMessage(ArticleKeepsNoStockText(booked.failedArticle, QStringLiteral("Es wurde nichts gebucht.")));
        ResetStockManagementWindow();
        return;
    }
    if (!booked.ok && booked.failure.failedStep == stockbooking::BookingStep::PlaceNeeded) {
        // The article keeps its stock on places and none was named: the
        // user names the place (nothing was booked, the entry stays).
        (void)ShowPlaces(article, QString());
        ui::SetControlDisabled(StockPlace, false);
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(booked.failedArticle)
                          .Blank()
                          .Fixed(QStringLiteral("wird auf Lagerplätzen geführt und hat keinen bevorzugten Lagerplatz."))
                          .Break()
                          .Fixed(QStringLiteral("Bitte geben Sie den Lagerort der Buchung an!")));
        ui::FocusControl(StockPlace);
        return;
    }
    if (!booked.ok) {
        const BookingFailure failure =
            FailureOf(booked.failure, booked.failedArticle, booked.failedPlace, booked.componentFailed);
        Messages.LastSql = booked.failure.sql;
        if (failure.text == QStringLiteral("DatenbankFehler:"))
            ReportQueryFailure(failure.place, booked.failure.error);
        else
            ReportUpdateFailure(failure.text, failure.place, 0, booked.failure.error);
        return; // nothing was booked: the entry stays for another try
    }
    const QStringList& warnings = booked.minimumUndercut;
    if (!place.isEmpty())
        ui::SetStatusText(MainStatusBar, 2,
                          QStringLiteral("Lagerbestand für Lagerplatz ") + place + QStringLiteral(" aktualisiert"));
    LogSuccessfulUpdate(QStringLiteral("Lagerbuchung ") + article);
    for (const QString& w : warnings)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikelnummer:"))
                          .Blank()
                          .Value(w)
                          .Break()
                          .Fixed(QStringLiteral("ACHTUNG: Der Mindestbestand wurde unterschritten!")));
    ResetStockManagementWindow();
}

void ShowMovementsMenu()
{
    ShowListPopup(StockMovements, StockManagementWindowNo);
}


void CloseStockWindow()
{
    CloseWindowAndShowInfoCenter(StockManagementWindowNo);
}

// ---------------------------------------------------------------------------
// Window 67

void CloseJournalDialog()
{
    // The dialog opens over whatever content window is open: closing it
    // leaves that window as it is.
    if (ui::WindowExists(StockJournalPrintWindowNo))
        ui::DestroyNumberedWindow(StockJournalPrintWindowNo);
}

void JournalArticleEntered()
{
    const QString number = masterdata::TakeKeyField(JournalArticle, masterdata::KeyCase::UpperInField);
    ui::SetControlText(JournalArticle, number);
    if (number.isEmpty())
        return;
    CurrentArticle.Artikelnummer = number;
    ui::CopyTextToClipboard(number);
    if (const masterdata::RecordLoad load = masterdata::LoadArticle(number); load != masterdata::RecordLoad::Found) {
        if (load == masterdata::RecordLoad::NotFound)
            SearchArticleInto(JournalArticle);
        return;
    }
    ui::SetControlText(JournalArticle, CurrentArticle.Artikelnummer);
    ui::SetControlText(JournalChosenArticle, FirstLine(CurrentArticle.Artikelbezeichnung, 45));
    ui::SetControlState(JournalChosenArticle, 1);
}

void JournalAllChosen()
{
    ui::SetControlText(JournalArticle, QString());
    ui::SetControlText(JournalChosenArticle, QString());
    ui::SetControlState(JournalAllArticles, 1);
}

void PrintJournal()
{
    // The chosen option decides: "Alle Artikel" prints every article even
    // when a number is still in the field.
    const bool one = ui::ControlState(JournalChosenArticle) == 1;
    const QString article = one ? masterdata::TakeKeyField(JournalArticle, masterdata::KeyCase::UpperInField) : QString();
    const QDate from = PickerDate(JournalFrom);
    const QDate to = PickerDate(JournalTo);
    if (platform::print::AskPrinter() != 0)
        // A failed job was reported by the list frame that printed it.
        (void)stockprint::PrintStockJournal(article, from, to);
    CloseJournalDialog();
}

void OpenJournalFromStockWindow()
{
    const QString article = ui::ControlText(StockArticleNo);
    OpenStockJournalPrintDialog();
    ui::SetControlText(JournalArticle, article);
    // The article is looked up at once, so that "Drucken" prints it.
    if (!article.isEmpty())
        JournalArticleEntered();
    ui::FocusControl(JournalPrint);
}

void SearchKeyInJournalDialog()
{
    if (ui::FocusedControlNumber() == JournalArticle)
        SearchArticleInto(JournalArticle);
}

void SearchKeyInStockWindow()
{
    if (ui::FocusedControlNumber() == StockArticleNo && !ui::ControlDisabled(StockArticleNo))
        SearchArticleInto(StockArticleNo);
}
} // namespace

void InstallStockHandlers()
{
    RegisterWindowRoutes(HandlerGroup::Stock, StockManagementWindowNo,
                         {
                             OnClick(StockCancel, CloseStockWindow),
                             OnRightClick(StockMovements, ShowMovementsMenu),
                             OnFocusLost(StockArticleNo, TakeUpArticle),
                             OnClick(StockRefresh,
                                     [] {
                                         ui::SetControlDisabled(StockArticleNo, false);
                                         TakeUpArticle();
                                     }),
                             OnClick(StockSearch, [] { SearchArticleInto(StockArticleNo); }),
                             OnCommand(CmdArticleSearchKey, SearchKeyInStockWindow),
                             // Any event of the two figures offers their correction.
                             OnAnyAction(StockReserved, [] { ChangeFigure(ArticleFigure::Reserved); }),
                             OnAnyAction(StockOrdered, [] { ChangeFigure(ArticleFigure::Ordered); }),
                             OnDoubleClick(StockPlaces, StartTransfer),
                             OnClick(StockTransferButton, StartTransfer),
                             OnClick(StockOk, BookManually),
                             OnClick(StockJournalPrint, OpenJournalFromStockWindow),
                         });
    RegisterCloseAction(StockManagementWindowNo, CloseStockWindow);

    RegisterWindowRoutes(HandlerGroup::Stock, StockJournalPrintWindowNo,
                         {
                             OnClick(JournalCancel, CloseJournalDialog),
                             OnFocusLost(JournalArticle, JournalArticleEntered),
                             OnClick(JournalAllArticles, JournalAllChosen),
                             OnClick(JournalSearch, [] { SearchArticleInto(JournalArticle); }),
                             OnCommand(CmdArticleSearchKey, SearchKeyInJournalDialog),
                             OnClick(JournalPrint, PrintJournal),
                         });
    RegisterCloseAction(StockJournalPrintWindowNo, CloseJournalDialog);

    RegisterCommandAction(CmdStockManagement, OpenStockManagementWindow);
    RegisterCommandAction(CmdStockJournal, OpenStockJournalPrintDialog);
    InstallStocktakingHandlers();
}

} // namespace vendrana::loop
