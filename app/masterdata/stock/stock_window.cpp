/*
 * Builds the stock management window and runs its transfer dialog between two storage places of
 * one article. CreateStockControls is handed to CreateContentWindow as the layout callback, and
 * several controls sit relative to the screen height. OpenStockManagementWindow then colours the
 * window, sets the shortcuts and the tab order, and leaves the figure fields, booking fields and
 * transfer button disabled; ResetStockManagementWindow returns the window to that state.
 * RunStockTransferDialog keeps the source stock it last showed and rereads the article and its
 * places at each OK. It asks before more than that figure is moved, then passes the figure to
 * TransferStock, so a change made elsewhere meanwhile is reported rather than overwritten.
 */
#include "app/masterdata/stock/stock_window.h"

#include "app/base/message_places.h"
#include "app/masterdata/key_fields.h"
#include "app/shell/content_window.h"
#include "app/shell/default_no_question.h"
#include "app/masterdata/stock/article_gone.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/stock.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <optional>

namespace vendrana::stock {

namespace ui = platform::ui;

namespace {
constexpr int kJournalPicture = 94;

// The article fields sit at fixed positions, while the movement list, booking frame and buttons
// follow the screen height h. With h = 768 the list is 278 high (225 to 503), the frame starts at
// 508 and the buttons at 578.
void CreateStockControls()
{
    const int h = UiState.ScreenHeight;
    ui::CreateLabel(StockArticleNoLabel, 20, 10, 150, 15, QStringLiteral("Artikelnummer"));
    ui::CreateTextField(StockArticleNo, 20, 27, 150, 20, QString());
    ui::CreateButton(StockSearch, 180, 25, 100, 24, QStringLiteral("Suche (F12)"));
    ui::CreateTextEditor(StockDescription, 20, 55, 290, 80);

    // Four label and field pairs laid out left to right from x = 20 in steps of 88 (82 wide plus a
    // 6 gap): 20, 108, 196, 284. The last field ends at 366, left of the places list at 380.
    const struct {
        int label, field;
        const char* caption;
    } figures[] = {{StockStockLabel, StockStock, "Lagerbestand"},
                   {StockReservedLabel, StockReserved, "Reserviert"},
                   {StockOrderedLabel, StockOrdered, "Bestellt"},
                   {StockMinimumLabel, StockMinimum, "Mindestbest."}};
    int x = 20;
    for (const auto& f : figures) {
        ui::CreateLabel(f.label, x, 143, 82, 15, QString::fromUtf8(f.caption));
        ui::CreateTextField(f.field, x, 160, 82, 20, QString(), ui::FieldReadOnly | ui::FieldRightAligned);
        x += 88;
    }

    ui::CreateLabel(StockPlacesLabel, 380, 10, 190, 15, QStringLiteral("Lagerorte"));
    // The places list shows one row per place with its stock; ShowStoragePlaces fills it.
    ui::CreateReportList(StockPlaces, 380, 27, 190, 150, ui::ListFullRowSelect | ui::ListGridLines);
    ui::AddListColumn(StockPlaces, QStringLiteral("Lagerplatz"), 100);
    ui::AddListColumn(StockPlaces, QStringLiteral("Lagerstand"), 80);
    ui::RightAlignListColumn(StockPlaces, 1);
    ui::CreateButton(StockTransferButton, 580, 153, 100, 24, QStringLiteral("UMBUCHEN"));

    ui::CreateLabel(StockMovementsLabel, 20, 198, 110, 15, QStringLiteral("Lagerbewegungen"));
    ui::CreateLabel(StockFromLabel, 130, 198, 30, 15, QStringLiteral("von"), ui::LabelRightAligned);
    ui::CreateDatePicker(StockFrom, 165, 195, 105, 22);
    ui::CreateLabel(StockToLabel, 275, 198, 30, 15, QStringLiteral("bis"), ui::LabelRightAligned);
    ui::CreateDatePicker(StockTo, 310, 195, 105, 22);
    ui::CreateButton(StockRefresh, 425, 194, 120, 24, QStringLiteral("AKTUALISIEREN"));

    // The height h - 490 makes the list end at h - 265, five pixels above the booking frame at h -
    // 260. Below h = 550 it keeps a minimum of 60 and would reach into the frame.
    ui::CreateReportList(StockMovements, 20, 225, 620, std::max(60, h - 490),
                         ui::ListFullRowSelect | ui::ListHeaderDragDrop | ui::ListGridLines);
    const struct {
        const char* title;
        int width;
    } columns[] = {{"Datum", 90}, {"Zugang", 75}, {"Abgang", 75}, {"Text", 200}, {"Lagerstand", 75}, {"Lagerort", 75}};
    for (const auto& c : columns)
        ui::AddListColumn(StockMovements, QString::fromUtf8(c.title), c.width);
    // Columns 1, 2, 4 and 5 (Zugang, Abgang, Lagerstand, Lagerort) are right-aligned; only Datum
    // and Text stay left.
    for (int column : {1, 2, 4, 5})
        ui::RightAlignListColumn(StockMovements, column);
    ui::MakeListSortable(StockMovements, 3);
    // Datum sorts as a day-first date, and Zugang, Abgang and Lagerstand sort as decimals, so "10"
    // comes after "9". Text and Lagerort keep the list's default sort kind.
    ui::SetColumnSortKind(StockMovements, 0, ui::SortDateDayFirst);
    for (int column : {1, 2, 4})
        ui::SetColumnSortKind(StockMovements, column, ui::SortDecimal);

    // The frame's caption takes its first line: the fields sit below it.
    ui::CreateGroupBox(StockBookingFrame, 20, h - 260, 620, 62, QStringLiteral("Lagerbuchung"));
    // The controls created until CloseControlList go into the frame, so the small positions that
    // follow lie inside it.
    ui::OpenControlList(StockBookingFrame);
    ui::CreateLabel(StockDateLabel, 10, 17, 100, 14, QStringLiteral("Datum"));
    ui::CreateDatePicker(StockDate, 10, 32, 100, 22);
    ui::CreateLabel(StockQuantityLabel, 120, 17, 80, 14, QStringLiteral("Menge"));
    ui::CreateTextField(StockQuantity, 120, 33, 80, 20, QString(), ui::FieldRightAligned);
    ui::CreateLabel(StockPlaceLabel, 210, 17, 140, 14, QStringLiteral("Lagerort"));
    // The place combo is editable, so a place not yet in its entries can be typed.
    ui::CreateComboBox(StockPlace, 210, 32, 140, 22, ui::ComboEditable | ui::ComboScrollsText);
    ui::CreateLabel(StockTextLabel, 360, 17, 250, 14, QStringLiteral("Buchungstext"));
    ui::CreateTextField(StockText, 360, 33, 250, 20, QString());
    ui::CloseControlList();

    // The three picture buttons sit 8 pixels below the frame, which ends at h - 198.
    CreateOkPictureButton(StockOk, 20, h - 190, StockOkCaption);
    CreateDialogPictureButton(StockJournalPrint, 160, h - 190, QStringLiteral("Image\\3_Print_Journal.bmp"),
                              StockJournalPrintCaption, QStringLiteral("Journaldruck"), kJournalPicture);
    CreateCancelPictureButton(StockCancel, 300, h - 190, StockCancelCaption);
}
} // namespace

// The window and every control ColourControls paints share this one colour from the settings.
int StockColour()
{
    return Settings.AreaColours[9];
}

void OpenStockManagementWindow()
{
    // The tab order is reset before the window is built, so SetTabOrder further down starts from
    // an empty order.
    ResetTabOrder();
    CreateContentWindow(StockManagementWindowNo, QStringLiteral("Lagerverwaltung"), StockColour(),
                        CreateStockControls);
    // When the content window could not be made, nothing below has controls to act on.
    if (!ui::WindowExists(StockManagementWindowNo))
        return;
    std::vector<int> coloured{StockPlacesLabel, StockPlaces};
    // Every control numbered from StockArticleNoLabel to StockPlaceLabel is coloured, so the
    // numbering of those controls decides which ones take the colour.
    for (int c = StockArticleNoLabel; c <= StockPlaceLabel; ++c)
        coloured.push_back(c);
    ColourControls(coloured, StockColour());
    for (int c : {StockStock, StockReserved, StockOrdered})
        ui::SetControlDisabled(c, true);
    // The movements start one month before today; the end date keeps the picker's own default.
    ui::SetControlState(StockFrom, platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitMonth, -1));

    // These keys only map to command numbers; the commands are handled outside this window's code.
    ui::AddKeyboardShortcut(StockManagementWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(StockManagementWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(StockManagementWindowNo, ui::KeyF12, CmdArticleSearchKey);
    ui::AddKeyboardShortcut(StockManagementWindowNo, ui::KeyDelete, CmdDeleteRow);
    FinishWindow(StockManagementWindowNo);
    BindNextFieldKey();
    // Only these five controls take part in tabbing; the date pickers, figure fields and buttons
    // are left out.
    SetTabOrder({StockArticleNo, StockDescription, StockQuantity, StockText, StockPlace});
    ShowWindowStatus(QStringLiteral("Lagerverwaltung"));
    // These are the same booking controls ResetStockManagementWindow disables, so a fresh window
    // and a reset one start alike.
    for (int c : {StockQuantity, StockText, StockPlace, StockTransferButton})
        ui::SetControlDisabled(c, true);
    ui::FocusControl(StockArticleNo);
}

// Each place gives one list row with its stock read from the stored text and formatted with
// qtyDecimals. When withCombo is set, the place combo is refilled in the same order and its text
// becomes preferred, which the editable combo shows even when it is not among the entries. Without
// it, the combo and its typed text are left as they were.
void ShowStoragePlaces(const std::vector<PlaceStock>& places, int qtyDecimals, bool withCombo, const QString& preferred)
{
    ui::ClearListRows(StockPlaces);
    if (withCombo)
        ui::ClearComboEntries(StockPlace);
    for (const PlaceStock& p : places) {
        ui::AddListRow(StockPlaces, {p.place, FormatQuantity(ReadFigure(p.stock), qtyDecimals)});
        if (withCombo)
            ui::AddComboEntry(StockPlace, p.place);
    }
    if (withCombo)
        ui::SetControlText(StockPlace, preferred);
}

void ResetStockManagementWindow()
{
    // Both lists, all text fields and the place combo are emptied, but the date pickers keep their
    // dates.
    ui::ClearListRows(StockMovements);
    ui::ClearListRows(StockPlaces);
    for (int c : {StockArticleNo, StockQuantity, StockText, StockStock, StockReserved, StockOrdered, StockDescription,
                  StockMinimum})
        ui::SetControlText(c, QString());
    ui::ClearComboEntries(StockPlace);
    ui::SetControlText(StockPlace, QString());
    // Only the article number is enabled again; StockMinimum and StockDescription are cleared but
    // keep their enabled state.
    ui::SetControlDisabled(StockArticleNo, false);
    for (int c : {StockStock, StockReserved, StockOrdered, StockQuantity, StockText, StockPlace, StockTransferButton})
        ui::SetControlDisabled(c, true);
    ui::FocusControl(StockArticleNo);
}

// ---------------------------------------------------------------------------
// The transfer dialog

namespace {
QString StockLabelText(const QString& stock)
{
    return QStringLiteral("Lagerstand: ") + stock;
}

// The source combo is made without ComboEditable, while the target combo is editable, so a new
// target place can be typed.
void CreateTransferControls()
{
    ui::CreateLabel(TransferSourceLabel, 10, 10, 120, 15, QStringLiteral("Abbuchung von"));
    ui::CreateLabel(TransferQuantityLabel, 142, 10, 110, 15, QStringLiteral("Menge"), ui::LabelCentred);
    ui::CreateLabel(TransferTargetLabel, 264, 10, 120, 15, QStringLiteral("Zubuchung auf"));
    ui::CreateComboBox(TransferSource, 10, 27, 120, 22);
    ui::CreateTextField(TransferQuantity, 152, 28, 90, 20, QString(), ui::FieldRightAligned);
    ui::CreateComboBox(TransferTarget, 264, 27, 120, 22, ui::ComboEditable | ui::ComboScrollsText);
    ui::CreateLabel(TransferSourceStock, 10, 55, 120, 15, QStringLiteral("Lagerstand:"));
    ui::CreateLabel(TransferTargetStock, 264, 55, 120, 15, QStringLiteral("Lagerstand:"));
    CreateOkPictureButton(TransferOk, 10, 110, TransferOkCaption);
    CreateCancelPictureButton(TransferCancel, 264, 110, TransferCancelCaption);
}

// The first place whose name equals name exactly (case counts) gives the text. A name not listed
// shows 0 with the given decimals, as for a new target.
QString PlaceStockText(const std::vector<PlaceStock>& places, const QString& name, int decimals)
{
    for (const PlaceStock& p : places)
        if (p.place == name)
            return FormatQuantity(ReadFigure(p.stock), decimals);
    return FormatQuantity(Money(), decimals);
}

// Shows the stock of place `name` in `label`; the figure shown (nullopt when
// the read failed or the article has no such place).
std::optional<Money> ShowPlaceStock(int label, const QString& article, const QString& name, int decimals)
{
    // The places are read anew from the database on each call, so the label shows the stock stored
    // now, not the figure from the dialog's opening read.
    const PlacesRead read = ReadArticlePlaces(article);
    if (!read.ok) {
        ReportQueryFailure(PlaceStockWindowPlaces, read.error);
        return std::nullopt;
    }
    // The label is set even when no place matches and then shows 0, yet the return value is
    // nullopt, so the caller can tell a stored 0 from a missing place.
    ui::SetControlText(label, StockLabelText(PlaceStockText(read.places, name, decimals)));
    for (const PlaceStock& p : read.places)
        if (p.place == name)
            return ReadFigure(p.stock);
    return std::nullopt;
}

// The SQL is kept in Messages.LastSql before reporting. An INSERT means the new target row failed;
// any other statement is reported as an update of the named place.
void ReportTransferFailure(const QString& place, const TransferResult& result)
{
    Messages.LastSql = result.sql;
    if (result.sql.startsWith(QStringLiteral("INSERT")))
        ReportUpdateFailure(QStringLiteral("Lagerstand für neuen Lagerplatz ") + place
                                + QStringLiteral(" konnte nicht aktualisiert werden"),
                            PlaceTransferNewPlaceInsert, PlaceTransferNewPlaceInsertWithLanguage, result.error);
    else
        ReportUpdateFailure(QStringLiteral("Lagerstand für Lagerplatz ") + place
                                + QStringLiteral(" konnte nicht geändert werden!"),
                            PlaceTransferPlaceUpdate, PlaceTransferPlaceUpdateWithLanguage, result.error);
}
} // namespace

TransferEnd RunStockTransferDialog(const TransferRequest& request)
{
    // When the dialog window cannot be made, the transfer ends as Left with nothing moved.
    if (!ui::CreateNumberedWindow(StockTransferWindowNo, 216, 0, 394, 177,
                                  QStringLiteral("Lager-Umbuchung Artikel ") + request.article, ui::DialogStyle,
                                  MainWindowNo))
        return TransferEnd::Left;
    CreateTransferControls();
    HideButtonCaptions(StockTransferWindowNo);

    // A failed read is reported, but the dialog still opens, with empty combos.
    const PlacesRead places = ReadArticlePlaces(request.article);
    if (!places.ok)
        ReportQueryFailure(PlaceTransferPlacesShown, places.error);
    // The source's stock as the dialog shows it: a transfer books only
    // against that figure (another workstation may move it meanwhile).
    std::optional<Money> shownSource;
    // Both combos list every place; shownSource is set only when the preferred place is found
    // among them.
    for (const PlaceStock& p : places.places) {
        ui::AddComboEntry(TransferSource, p.place);
        ui::AddComboEntry(TransferTarget, p.place);
        if (!request.preferredPlace.isEmpty() && p.place == request.preferredPlace) {
            shownSource = ReadFigure(p.stock);
            ui::SetControlText(TransferSourceStock, StockLabelText(FormatQuantity(*shownSource, request.qtyDecimals)));
        }
    }
    FinishWindow(StockTransferWindowNo);
    // The preferred place becomes the source text after FinishWindow. When it is empty, state -1
    // leaves the source combo with no selection.
    ui::SetControlText(TransferSource, request.preferredPlace);
    if (request.preferredPlace.isEmpty())
        ui::SetControlState(TransferSource, -1);
    ui::FocusControl(TransferQuantity);

    TransferEnd end = TransferEnd::Left;
    // Shared by the presence check before booking and by TransferStock's own ArticleGone outcome:
    // both report the same text, end as ArticleGone and leave.
    const auto articleGone = [&end, &request] {
        ReportMessage(ArticleGoneText(request.article, QStringLiteral("Es wurde nichts umgebucht.")));
        end = TransferEnd::ArticleGone;
        return ui::ModalStep::Leave;
    };
    ui::RunModal(StockTransferWindowNo, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow)
            return ui::ModalStep::Leave;
        if (event.kind != ui::EventControl && event.kind != ui::EventCommand)
            return ui::ModalStep::Continue;
        if (event.kind == ui::EventControl && (event.number == TransferSource || event.number == TransferTarget)) {
            // Focus loss on the source is skipped, while the target still rereads then, so a typed
            // target name shows its stock once the field is left.
            if (event.action == ui::ActionFocusLost && event.number == TransferSource)
                return ui::ModalStep::Continue;
            const int label = event.number == TransferSource ? TransferSourceStock : TransferTargetStock;
            const std::optional<Money> shown =
                ShowPlaceStock(label, request.article, ui::ControlText(event.number), request.qtyDecimals);
            // For the source, shownSource follows the label, so TransferStock compares against the
            // figure last shown. It becomes nullopt when the place is not stored, and then no
            // overdraw question is asked.
            if (label == TransferSourceStock)
                shownSource = shown;
            return ui::ModalStep::Continue;
        }
        if (ui::IsClickOn(event, TransferCancel))
            return ui::ModalStep::Leave;
        if (!ui::IsClickOn(event, TransferOk))
            return ui::ModalStep::Continue;

        const QString source = ui::ControlText(TransferSource);
        const QString target = ui::ControlText(TransferTarget).trimmed();
        const QString quantity = ui::ControlText(TransferQuantity);
        // A blank quantity with two different places leaves without booking. With the same place
        // typed twice it goes on, so the checks below get to report that case.
        if (quantity.trimmed().isEmpty() && !IsSamePlace(source, target))
            return ui::ModalStep::Leave; // nothing typed: nothing to book
        // The article first: one deleted meanwhile took its empty places
        // with it, and its source is not "unknown" but gone with it.
        const ArticlePresence stored = ReadArticlePresence(request.article);
        if (!stored.ok) {
            ReportQueryFailure(PlaceTransferPlacesRecheck, stored.error);
            return ui::ModalStep::Continue;
        }
        if (!stored.found)
            return articleGone();
        // The places are reread at OK, not taken from the opening read, so CheckTransfer judges
        // the source against the names stored now.
        const PlacesRead current = ReadArticlePlaces(request.article);
        if (!current.ok) {
            ReportQueryFailure(PlaceTransferPlacesRecheck, current.error);
            return ui::ModalStep::Continue;
        }
        // A target name outside the code page is refused here, before CheckTransfer, and the
        // dialog stays open.
        if (masterdata::RefusePlaceOutsideCodePage(TransferTarget))
            return ui::ModalStep::Continue;
        const TransferRefusal refusal = CheckTransfer(source, target, current.Names());
        if (refusal != TransferRefusal::None) {
            ReportMessage(TransferRefusalText(refusal));
            // An unknown source puts the focus on the source combo; every other refusal puts it on
            // the target.
            ui::FocusControl(refusal == TransferRefusal::UnknownSource ? TransferSource : TransferTarget);
            return ui::ModalStep::Continue;
        }
        // The quantity is read by its column's statement alone (its words
        // for text, 0 or a sign). Both places move by the quantity as
        // booked, so nothing is made or lost by rounding; more decimals than
        // kept are asked.
        const std::optional<FieldReading> read = TakeTypedField(TransferQuantity, RuleOf("Lagerplatz", "Lagerstand_U"));
        // A refused entry keeps the dialog open; TakeTypedField does its own reporting or asking.
        if (!read)
            return ui::ModalStep::Continue;
        // Only a positive quantity above the shown stock is asked about. With 5 shown, 8 asks and
        // 5 books at once; 0 and negative quantities are not checked against the figure.
        const Money q = read->value;
        // More than the source place showed would leave it below 0 and make
        // stock at the target that is not there: asked, "Nein" keeps the entry.
        if (shownSource && q.Sign() > 0 && q > *shownSource
            && AskYesNoDefaultNo(MessageText()
                                     .Fixed(QStringLiteral("Am Lagerplatz"))
                                     .Blank()
                                     .Value(source)
                                     .Blank()
                                     .Fixed(QStringLiteral("sind nur"))
                                     .Blank()
                                     .Value(FormatQuantity(*shownSource, request.qtyDecimals))
                                     .Blank()
                                     .Fixed(QStringLiteral("vorhanden. Trotzdem umbuchen?")))
                   != ui::ReplyYes) {
            ui::FocusControl(TransferQuantity);
            return ui::ModalStep::Continue;
        }
        // shownSource goes along, so TransferStock compares it with the stored figure inside its
        // transaction and returns SourceMoved when they differ; with nullopt no such comparison is
        // requested.
        const TransferResult result =
            TransferStock(request.article, source, target, q, request.qtyDecimals, 0, shownSource);
        if (result.outcome == TransferOutcome::ArticleGone)
            return articleGone();
        if (result.outcome == TransferOutcome::Moved) {
            end = TransferEnd::Moved;
            Messages.LastSql = result.sql;
            // The source is written first, then the target: the status
            // names the last place updated (a new target row says nothing).
            const QString& updated = result.targetCreated ? source : target;
            ui::SetStatusText(MainStatusBar, 2,
                              QStringLiteral("Lagerbestand für Lagerplatz ") + updated + QStringLiteral(" aktualisiert"));
            LogSuccessfulUpdate(result.sql);
            return ui::ModalStep::Leave;
        }
        // TransferStock judges the places again on the names inside its transaction; the refusal
        // is shown like the dialog's own, with focus on the target.
        if (result.outcome == TransferOutcome::SamePlace) {
            ReportMessage(TransferRefusalText(TransferRefusal::SamePlace));
            ui::FocusControl(TransferTarget);
            return ui::ModalStep::Continue;
        }
        // The source place is no longer stored; the dialog stays open so another source can be
        // chosen.
        if (result.outcome == TransferOutcome::SourceMissing) {
            ReportMessage(TransferRefusalText(TransferRefusal::UnknownSource));
            return ui::ModalStep::Continue;
        }
        if (result.outcome == TransferOutcome::SourceMoved) {
            // The dialog shows the stock as it is now; the next OK books on it.
            shownSource = result.sourceNow;
            const QString now = FormatQuantity(result.sourceNow, request.qtyDecimals);
            ui::SetControlText(TransferSourceStock, StockLabelText(now));
            MessageText text;
            ReportMessage(SayFigureMoved(text, QStringLiteral("Der Lagerstand von Lagerplatz"), source, now)
                              .Fixed(QStringLiteral("Es wurde nichts umgebucht. Bitte prüfen Sie die Menge und "
                                                    "bestätigen Sie erneut mit OK.")));
            // Focus returns to the quantity so it can be corrected against the new figure before
            // the next OK.
            ui::FocusControl(TransferQuantity);
            return ui::ModalStep::Continue;
        }
        // Failed and any other outcome end here: the message names the target when its statement
        // failed, otherwise the source, and the dialog closes with end still Left.
        ReportTransferFailure(result.targetFailed ? target : source, result);
        return ui::ModalStep::Leave;
    });
    // The dialog window is destroyed only while it still exists; end is Left unless a move
    // succeeded or the article was found gone.
    if (ui::WindowExists(StockTransferWindowNo))
        ui::DestroyNumberedWindow(StockTransferWindowNo);
    return end;
}

} // namespace vendrana::stock
