// Positions of the document windows: the position step of the save command
// (new or changed position, set components, backlog, stock, totals), the
// Delete key on the position list, the delivery-charge position, and loading
// a position for change by a double click on the list.
//
// The store does every write of a save or delete in one transaction; the
// handlers read the fields, ask their questions before it, and show its
// messages and warnings after it.
#include "app/base/message_places.h"
#include "app/base/changed_elsewhere.h"
#include "app/documents/document_conversion_store.h"
#include "app/base/keys.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_window.h"
#include "app/documents/position_store.h"
#include "app/loop/documents/cash_sale_question.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/key_fields.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/special_prices.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/shell/article_picture.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/shell.h"
#include "platform/time/datetime.h"
#include "platform/text/money.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

// Shown by SayRightWithdrawn when the store refuses a save for lack of the void right;
// kPositionNotDeleted does the same for a deletion, both when the store refuses it and when
// MayVoidSale refuses before the question.
const QString kPositionNotSaved = QStringLiteral("Die Position wurde nicht gespeichert.");
const QString kPositionNotDeleted = QStringLiteral("Die Position wurde nicht gelöscht.");

// True when order `number` is still stored; a failed read counts as stored
// (the question is asked, as before).
bool OrderStillStored(const QString& number)
{
    const StoredHeadRead head = ReadStoredHead(DocumentKind::Order, number);
    return !head.ok || head.found;
}


// 255 + 256 × 0 + 65536 × 0 gives pure red with no green or blue. ShowPositionToDelete marks the
// row chosen for deletion with it.
constexpr int kRed = 255; // red + 256 x green + 65536 x blue
// Compared for exact equality with CurrentArticle.Attribute, brackets included. Only such articles
// get their serial number taken over and the attribute dialog opened when a position is loaded for
// change.
const char kSerialNumberAttribute[] = "[Seriennummer]";

// Turns a document base and a field offset into the control id of that field. Every helper below
// reaches a control through it, so desk and touch windows share one code path.
int C(int base, DocControlOffset offset)
{
    return DocControl(base, offset);
}

// Text and SetText read and write a field of the document window at `base`, so the handlers never
// compute control ids themselves.
QString Text(int base, DocControlOffset offset)
{
    return ui::ControlText(C(base, offset));
}

void SetText(int base, DocControlOffset offset, const QString& text)
{
    ui::SetControlText(C(base, offset), text);
}

// Only the last of several texts reaches field 2 of the main status bar, since each would
// overwrite the one before. An empty list leaves the status bar as it was.
void ShowStatus(const QStringList& texts)
{
    if (!texts.isEmpty())
        ui::SetStatusText(MainStatusBar, 2, texts.last());
}

// With EditExistingDoc false, SaveRequestOf builds no loaded position, so the next OK stores a new
// position. This is needed after every save, refused loaded position and delete question, or a
// later OK would overwrite a position the user no longer sees.
void ForgetPositionBeingChanged(const DocumentState& state)
{
    state.document.EditExistingDoc = false;
    state.changed = {};
}

// The entry fields emptied after a save, the focus on the article number.
void ClearEntryFields(int base)
{
    // The storage place is a combo box, so its entries and its text are emptied separately below.
    // RememberShownPrices runs after the price fields are emptied, so it sees them empty.
    for (DocControlOffset offset : {DocFieldArticleNo, DocFieldArticleText, DocFieldQuantity, DocFieldNetPrice,
                                    DocFieldDiscount1, DocFieldDiscount2, DocFieldStock, DocFieldPositionNet,
                                    DocFieldUnit, DocFieldVatRate, DocFieldGrossPrice, DocFieldPosNo})
        SetText(base, offset, QString());
    ui::ClearComboEntries(C(base, DocFieldStoragePlace));
    ui::SetControlText(C(base, DocFieldStoragePlace), QString());
    RememberShownPrices(base);
    // The picture name is parked, cleared for the call, and put back, so the picture box empties
    // while CurrentArticle keeps its picture for anything that reads it later. Touch windows skip
    // this step.
    if (!IsTouchDocBase(base)) {
        // An empty picture name clears the picture box.
        const QString picture = CurrentArticle.Artikelbild;
        CurrentArticle.Artikelbild.clear();
        ShowArticlePicture(C(base, DocFieldPicture), CurrentArticle.Artikelbild);
        CurrentArticle.Artikelbild = picture;
    }
}

// After a save: only the article number is open, OK waits for the next article.
void OpenForNextArticle(DocumentKind kind, int base)
{
    // The loop relies on the field offsets from DocFieldQuantity to DocFieldGrossPrice being
    // contiguous. Every control in that range is closed, so only the article number can be typed
    // until the next article is taken. OK stays enabled on touch windows.
    if (!IsTouchDocBase(base))
        SetDocumentOkEnabled(kind, false);
    ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
    for (int offset = DocFieldQuantity; offset <= DocFieldGrossPrice; ++offset)
        ui::SetControlDisabled(C(base, static_cast<DocControlOffset>(offset)), true);
    ui::FocusControl(C(base, DocFieldArticleNo));
}

// ---------------------------------------------------------------------------
// Messages of the stock and totals steps

// Why no position of delivery note `number` is added or changed: the
// invoices and cash sales made from it, named.
MessageText InvoicedDeliveryNoteText(const QString& number, const std::vector<LinkedSale>& sales)
{
    // Reads "Der Lieferschein <number> wurde bereits verrechnet: <sales>", then a line saying its
    // positions can no longer be added or changed. The save, the Delete key and the delivery
    // charge all use it when the store names the billing sales.
    return std::move(MessageText()
                         .Fixed(QStringLiteral("Der Lieferschein"))
                         .Blank()
                         .Value(number)
                         .Blank()
                         .Fixed(QStringLiteral("wurde bereits verrechnet:"))
                         .Blank()
                         .Value(LinkedDocumentsText(sales))
                         .Break()
                         .Fixed(QStringLiteral("Seine Positionen können nicht mehr hinzugefügt oder geändert werden.")));
}

// The wording follows the kind's stock effect. For example, Reserve with article "A1" gives
// "Reservierte Menge für Artikel A1 konnte nicht geändert werden!". OnOrder names the ordered
// quantity, and every other effect names the stock level.
QString FigureFailureText(DocumentKind kind, const QString& articleNo)
{
    switch (KindInfo(kind).stockEffect) {
    case StockEffect::OnOrder:
        return QStringLiteral("Bestellmenge für Artikel ") + articleNo + QStringLiteral(" konnte nicht geändert werden!");
    case StockEffect::Reserve:
        return QStringLiteral("Reservierte Menge für Artikel ") + articleNo
               + QStringLiteral(" konnte nicht geändert werden!");
    default:
        return QStringLiteral("Lagerstand für Artikel ") + articleNo + QStringLiteral(" konnte nicht geändert werden!");
    }
}

// Read steps become query failures with a place number only. Write steps become update failures
// that carry a text, a plain place and a place used with a language file. The article-read and
// figure-write places follow the stock effect in the same way as FigureFailureText.
void ReportStockFailure(DocumentKind kind, const QString& number, const QString& articleNo, const QString& place,
                        const PositionStockResult& stock)
{
    const StockEffect effect = KindInfo(kind).stockEffect;
    switch (stock.failedStep) {
    case StockStep::PositionRead:
        ReportQueryFailure(PlacePositionStockPositionRead, stock.error);
        return;
    case StockStep::HeadRead:
        ReportQueryFailure(PlacePositionStockHeadRead, stock.error);
        return;
    case StockStep::ArticleRead:
        ReportQueryFailure(effect == StockEffect::OnOrder ? PlacePositionStockOrderedArticleRead : effect == StockEffect::Reserve ? PlacePositionStockReservedArticleRead : PlacePositionStockArticleRead,
                           stock.error);
        return;
    case StockStep::PlaceRead:
    case StockStep::PlaceNeeded: // a document's movement never asks: it takes the first place
        ReportQueryFailure(PlacePositionStockPlaceRead, stock.error);
        return;
    case StockStep::FigureWrite: {
        const int place = effect == StockEffect::OnOrder ? PlacePositionStockOrderedWrite : effect == StockEffect::Reserve ? PlacePositionStockReservedWrite : PlacePositionStockArticleWrite;
        ReportUpdateFailure(FigureFailureText(kind, articleNo), place,
                            effect == StockEffect::OnOrder ? PlacePositionStockOrderedWriteWithLanguage : effect == StockEffect::Reserve ? PlacePositionStockReservedWriteWithLanguage : PlacePositionStockArticleWriteWithLanguage,
                            stock.error);
        return;
    }
    // `place` is the storage place typed in the entry, as the caller passes it, so the message
    // names the sub-store whose stock could not be booked.
    case StockStep::PlaceWrite:
        ReportUpdateFailure(QStringLiteral("Lagerstand für Lagerplatz ") + place
                                + QStringLiteral(" konnte nicht geändert werden!"),
                            PlacePositionStockPlaceUpdate, PlacePositionStockPlaceUpdateWithLanguage, stock.error);
        return;
    case StockStep::JournalWrite:
        ReportUpdateFailure(QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden"), PlacePositionStockJournal, PlacePositionStockJournalWithLanguage,
                            stock.error);
        return;
    // A failed booking record and a stock result with no failed step both get the booking message
    // naming the document.
    case StockStep::BookedWrite:
    case StockStep::None:
        ReportUpdateFailure(QStringLiteral("Lagerbuchung ") + number + QStringLiteral(" konnte nicht eingetragen werden"),
                            PlacePositionStockBooked, PlacePositionStockBookedWithLanguage, stock.error);
        return;
    }
}

// Saved reports nothing, so a caller can pass any totals result. TotalOutOfRange shows the store's
// own error text as the message, with no place number.
void ReportTotalsFailure(const QString& number, const RetotalResult& totals)
{
    switch (totals.outcome) {
    case RetotalOutcome::Saved:
        return;
    case RetotalOutcome::ReadFailed:
        ReportQueryFailure(PlaceDocumentTotals, totals.error);
        return;
    case RetotalOutcome::HeadFailed:
        ReportUpdateFailure(QStringLiteral("Gesamtsumme in Beleg ") + number
                                + QStringLiteral(" konnte nicht eingetragen werden"),
                            PlacePositionTotalsHead, PlacePositionTotalsHeadWithLanguage, totals.error);
        return;
    case RetotalOutcome::PaymentReadFailed:
        ReportQueryFailure(PlacePositionTotalsPaymentRead, totals.error);
        return;
    case RetotalOutcome::PaymentFailed:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden"), PlacePositionTotalsTillLevel, PlacePositionTotalsTillLevelWithLanguage, totals.error);
        return;
    case RetotalOutcome::TotalOutOfRange:
        ReportMessage(totals.error);
        return;
    }
}

// Warnings of a booking, shown once the save is stored.
void ShowStockNotices(const PositionStockResult& stock, const QString& linkedText)
{
    // The delivery-note warning is shown only when the store names a linked note. `linkedText` is
    // the caller's line on how stock follows that link. Each article below its minimum stock gets
    // a message box of its own, so three such articles show three boxes.
    ShowStatus(stock.statusTexts);
    if (!stock.linkedDeliveryNote.isEmpty())
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("ACHTUNG: Dieser Beleg ist mit"))
                          .Blank()
                          .Value(stock.linkedDeliveryNote)
                          .Blank()
                          .Fixed(QStringLiteral("verknüpft!"))
                          .Break()
                          .Fixed(linkedText));
    for (const QString& article : stock.minimumUndercut)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikelnummer:"))
                          .Blank()
                          .Value(article)
                          .Break()
                          .Fixed(QStringLiteral("ACHTUNG: Der Mindestbestand wurde unterschritten!")));
}

// ---------------------------------------------------------------------------
// Position step

void ReportSaveFailure(DocumentKind kind, const PositionSaveRequest& r, const PositionSaveResult& result,
                       const QString& loadedOrder)
{
    // The article number is upper-cased like the stored key, so it is named in messages as it is
    // stored. The order used in the backlog and status messages comes from the caller's
    // `loadedOrder`, not from the request.
    const QString& number = r.number;
    const QString article = UpperKey(r.entry.ArtNr);
    const QString order = loadedOrder;
    // A failed insert of the position or of one of its set components both show the new-position
    // text. Only the place numbers tell the two apart.
    const QString newPosition = QStringLiteral("Neue Position in Beleg ") + number
                                + QStringLiteral(" konnte nicht angelegt werden");
    const QString changedPosition = QStringLiteral("Position in Beleg ") + number
                                    + QStringLiteral(" konnte nicht geändert werden");
    switch (result.failedStep) {
    case PositionSaveStep::NumberRead:
        ReportQueryFailure(PlacePositionNumberCheck, result.error);
        return;
    case PositionSaveStep::ArticleRead:
        ReportQueryFailure(PlacePositionArticleRead, result.error);
        return;
    case PositionSaveStep::SupplierWrite:
        ReportUpdateFailure(QStringLiteral("Lieferant für Artikel ") + article
                                + QStringLiteral(" konnte nicht aktualisiert werden"),
                            PlacePositionSupplierUpdate, PlacePositionSupplierUpdateWithLanguage, result.error);
        return;
    case PositionSaveStep::PositionInsert:
        ReportUpdateFailure(newPosition, PlacePositionInsert, PlacePositionInsertWithLanguage, result.error);
        return;
    case PositionSaveStep::ComponentRead:
        ReportQueryFailure(PlacePositionComponentRead, result.error);
        return;
    case PositionSaveStep::ComponentInsert:
        ReportUpdateFailure(newPosition, PlacePositionComponentInsert, PlacePositionComponentInsertWithLanguage, result.error);
        return;
    case PositionSaveStep::PositionUpdate:
        ReportUpdateFailure(changedPosition, PlacePositionUpdate, PlacePositionUpdateWithLanguage, result.error);
        return;
    case PositionSaveStep::ComponentUpdate:
        ReportUpdateFailure(QStringLiteral("Set-Position in Beleg ") + number
                                + QStringLiteral(" konnte nicht geändert werden"),
                            PlacePositionComponentUpdate, PlacePositionComponentUpdateWithLanguage, result.error);
        return;
    case PositionSaveStep::OrderedWrite:
        ReportUpdateFailure(QStringLiteral("Bestellmenge in Beleg ") + number
                                + QStringLiteral(" konnte nicht geändert werden!"),
                            PlacePositionOrderedUpdate, PlacePositionOrderedUpdateWithLanguage, result.error);
        return;
    case PositionSaveStep::BacklogWrite:
        ReportUpdateFailure(QStringLiteral("Rückstand in Beleg ") + order + QStringLiteral(" konnte nicht angelegt werden"),
                            PlacePositionBacklogInsert, PlacePositionBacklogInsertWithLanguage, result.error);
        return;
    case PositionSaveStep::OrderStatusWrite:
        ReportUpdateFailure(QStringLiteral("Status konnte in Beleg ") + order + QStringLiteral(" nicht geändert werden!"),
                            PlacePositionOrderStatusUpdate, PlacePositionOrderStatusUpdateWithLanguage, result.error);
        return;
    case PositionSaveStep::ReservedWrite:
        ReportUpdateFailure(QStringLiteral("Reservierte Menge für Artikel ") + article
                                + QStringLiteral(" konnte nicht geändert werden!"),
                            PlacePositionReservedUpdate, PlacePositionReservedUpdateWithLanguage, result.error);
        return;
    // Stock failures are reported per booking step, naming the storage place typed in the entry.
    case PositionSaveStep::Stock:
        ReportStockFailure(kind, number, article, r.entry.Unterlager, result.stock);
        return;
    case PositionSaveStep::Totals:
        ReportTotalsFailure(number, result.totals);
        return;
    // With no known failed step, the request decides the text: a loaded position gets the change
    // message and the update places, a new one gets the insert message and places.
    case PositionSaveStep::Commit:
    case PositionSaveStep::None:
        ReportUpdateFailure(r.loaded ? changedPosition : newPosition, r.loaded ? PlacePositionUpdate : PlacePositionInsert,
                            r.loaded ? PlacePositionUpdateWithLanguage : PlacePositionInsertWithLanguage, result.error);
        return;
    }
}

PositionEntry ReadEntry(const DocumentState& state, int base)
{
    // Fills a PositionEntry straight from the entry fields. The store checks and converts the
    // texts, so nothing is parsed here except the article number, which is upper-cased.
    PositionEntry e;
    e.PosNr = Text(base, DocFieldPosNo);
    e.ArtNr = UpperKey(Text(base, DocFieldArticleNo));
    e.Artikelbezeichnung = Text(base, DocFieldArticleText);
    e.Menge = Text(base, DocFieldQuantity);
    e.Preis = Text(base, DocFieldNetPrice);
    e.Rabatt = Text(base, DocFieldDiscount1);
    e.Rabatt2 = Text(base, DocFieldDiscount2);
    e.Mwst = Text(base, DocFieldVatRate);
    e.ME = Text(base, DocFieldUnit);
    e.Unterlager = Text(base, DocFieldStoragePlace);
    // On the desk the gross price comes from TypedGrossPrice. On a touch window it is taken from
    // the field only when touchGrossPriced is set and true; otherwise it keeps the PositionEntry
    // default.
    if (!IsTouchDocBase(base))
        e.GrossPreis = TypedGrossPrice(base);
    else if (state.touchGrossPriced && *state.touchGrossPriced)
        e.GrossPreis = Text(base, DocFieldGrossPrice);
    return e;
}

// A refused number goes back to what it was: the loaded position's own, or
// the next free number of a new position. The entry stays for another OK.
void ResetPositionNumber(const DocumentState& state, DocumentKind kind, int base)
{
    QString number;
    // A loaded position gets back its own stored number. A new one gets NextPositionNumber over
    // the numbers stored for the document, counted from 0.
    if (state.changed.active) {
        number = state.changed.PosNr;
    } else {
        const TextListRead stored = ReadPositionNumbers(kind, state.document.CurrentDocumentNumber);
        if (!stored.ok)
            ReportQueryFailure(PlacePositionNumberCheck, stored.error);
        number = QString::number(NextPositionNumber(0, stored.values));
    }
    SetText(base, DocFieldPosNo, number);
    // CurrentPositionNumber keeps the leading integer of the text, so "12" gives 12. The focus
    // moves to the number field, where the user can type another number before the next OK.
    state.document.CurrentPositionNumber = static_cast<int>(LeadingInteger(number));
    ui::FocusControl(C(base, DocFieldPosNo));
}

// The document was shown anew as stored after a refused save; the entry
// stays for another OK. A position loaded for change is taken as it is
// stored now (the quantity, order and ordered quantity the next save
// compares with); a new position whose number was taken meanwhile gets the
// next free one.
void RenewEntryOnStoredDocument(const DocumentState& state, DocumentKind kind, int base, const PositionSaveRequest& r)
{
    // For a loaded position, the stored row is read again and only Menge, Bestellmenge and
    // AuftragsNr of the changed record are refreshed; PosNr stays. The next OK then compares the
    // entry against what is stored now, for example in AskBacklog's rest-quantity check.
    if (r.loaded) {
        const PositionRead read = ReadDocumentPosition(kind, r.number, r.loaded->PosNr);
        if (!read.ok) {
            ReportQueryFailure(PlacePositionRead, read.error);
            return;
        }
        if (read.found && state.changed.active) { // a position gone meanwhile is said to be so at the next OK
            state.changed.Menge = read.row.Menge;
            state.changed.Bestellmenge = read.row.Bestellmenge;
            state.changed.AuftragsNr = read.row.AuftragsNr;
        }
        return;
    }
    // For a new position, the number is replaced only when it now exists in the document. For
    // example, a typed "5" that another workstation stored meanwhile becomes the next free number,
    // and the field and CurrentPositionNumber follow.
    const TextListRead stored = ReadPositionNumbers(kind, r.number);
    if (!stored.ok) {
        ReportQueryFailure(PlacePositionNumberCheck, stored.error);
        return;
    }
    // QStringList::contains compares whole texts exactly, so "05" does not match a stored "5".
    if (!stored.values.contains(r.entry.PosNr))
        return;
    const QString number = QString::number(NextPositionNumber(0, stored.values));
    SetText(base, DocFieldPosNo, number);
    state.document.CurrentPositionNumber = static_cast<int>(LeadingInteger(number));
}

// The save of the entry of `base` as the store takes it.
PositionSaveRequest SaveRequestOf(const DocumentState& state, DocumentKind kind, int base, const QString& number,
                                  bool touch)
{
    PositionSaveRequest r;
    r.kind = kind;
    r.touch = touch;
    r.number = number;
    r.entry = ReadEntry(state, base);
    // The loaded position is sent only when both flags agree; the store then changes that position
    // instead of inserting one. Its quantity, ordered quantity and order are the values the
    // position had when it was loaded or last renewed.
    if (state.document.EditExistingDoc && state.changed.active)
        r.loaded = LoadedPosition{state.changed.PosNr, state.changed.Menge,
                                  state.changed.Bestellmenge, state.changed.AuftragsNr};
    r.serialNo = state.document.PositionSerialNo;
    // The pending text prefix travels with this one save; ShowSavedPosition clears it once the
    // position is stored.
    r.textPrefix = state.pendingPrefix;
    r.partnerNo = state.document.CurrentPartnerNo;
    r.journalDate = state.head.Datum;
    // The journal text is built here from the document kind, number and head address. Whether it
    // is written depends on the stock booking the store makes.
    r.journalText = PositionJournalText(kind, number, state.head.Adresse, touch);
    r.qtyDecimals = Settings.QtyDecimals;
    r.amountDecimals = Settings.AmountDecimals;
    r.cashOperator = Session.UserName;
    // The head as the window shows it for this number goes with the request, so the store works
    // against the same head the user saw.
    r.shownHead = state.document.ShownHead(kind, number);
    return r;
}

// The backlog question comes before the save, so that nothing waits for an
// answer while the database is locked. Both answers save the position; Esc
// (Cancel) saves nothing and keeps the entry: false then.
bool AskBacklog(PositionSaveRequest& r, const DocumentState& state, DocumentKind kind, int base)
{
    // Only a loaded position at the desk can leave a rest in an order. New positions and touch
    // windows pass without a question, and keepBacklog stays as the request built it.
    if (!r.loaded || r.touch)
        return true;
    // The new quantity is read as a stored amount and written with the shop's quantity decimals,
    // so BacklogQuantity compares it in the same form as the stored ordered quantity.
    const QString newMenge = platform::Money::ReadStored(r.entry.Menge).ToText(r.qtyDecimals);
    // An order deleted since has no backorder to keep: nothing to ask.
    if (BacklogQuantity(kind, state.head.Lieferschein, r.loaded->AuftragsNr, r.loaded->Bestellmenge, newMenge)
        && OrderStillStored(r.loaded->AuftragsNr)) {
        const int reply = AskYesNoOrCancel(MessageText()
                                               .Fixed(QStringLiteral("Liefermenge ist kleiner als Bestellmenge"))
                                               .Break()
                                               .Fixed(QStringLiteral("Soll Restmenge in Auftrag-Nr"))
                                               .Blank()
                                               .Value(r.loaded->AuftragsNr)
                                               .Blank()
                                               .Fixed(QStringLiteral("im Rückstand bleiben?")));
        // Any reply other than Yes or No is taken as Cancel. Messages.LastError is emptied, the
        // focus goes back to the quantity, and the caller stops before anything is booked.
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            Messages.LastError.clear();
            ui::FocusControl(C(base, DocFieldQuantity));
            return false;
        }
        // Yes keeps the difference between ordered and delivered quantity as a backlog in the
        // order; No lets it go. Both go on to save.
        r.keepBacklog = reply == ui::ReplyYes;
    }
    return true;
}

// What became of a save that stored nothing is said, and the entry kept or
// emptied as fits; true when the position was stored.
bool PositionStored(const DocumentState& state, DocumentKind kind, int base, const PositionSaveRequest& r,
                    const PositionSaveResult& result)
{
    const bool touch = r.touch;
    const QString& number = r.number;
    switch (result.outcome) {
    // Only Saved returns true. Every other outcome stored nothing, and the caller skips
    // ShowSavedPosition.
    case PositionSaveOutcome::Saved:
        return true;
    case PositionSaveOutcome::CashLevelMoved:
        return false; // asked again by BookOnShownCashLevel until it is not
    // The store found nothing to store, so the entry is emptied and the window waits for the next
    // article as after a save.
    case PositionSaveOutcome::NothingToSave:
        ClearEntryFields(base);
        OpenForNextArticle(kind, base);
        return false;
    case PositionSaveOutcome::NumberInvalid:
        // The number field goes back to a valid number through ResetPositionNumber, and the rest
        // of the entry stays for the next OK.
        ReportMessage(QStringLiteral("Die Positionsnummer muss eine ganze Zahl von 1 bis 9998 sein."));
        ResetPositionNumber(state, kind, base);
        return false;
    case PositionSaveOutcome::NumberTaken:
        // The place number is appended to the message: with a language file as " " plus the
        // WithLanguage place, otherwise as the plain place with no space in front.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Positionsnummer bereits vergeben. Die PosNr wird zurückgesetzt."))
                          .Text(HasLanguageFile() ? QStringLiteral(" %1").arg(PlacePositionNumberTakenWithLanguage)
                                                : QString::number(PlacePositionNumberTaken)));
        ResetPositionNumber(state, kind, base);
        return false;
    case PositionSaveOutcome::FiguresRefused:
        // Nothing was stored; the entry stays to be corrected.
        ReportMessage(result.error);
        return false;
    case PositionSaveOutcome::DeliveryNoteInvoiced:
        // Nothing was stored: what was invoiced stays as it was delivered.
        ReportMessage(InvoicedDeliveryNoteText(state.document.CurrentDocumentNumber, result.invoicedBy));
        ShowDocumentPositionsOf(state.document, kind);
        ClearEntryFields(base);
        OpenForNextArticle(kind, base);
        return false;
    case PositionSaveOutcome::HeadChanged:
        // Nothing was stored: the user sees the document as it is now and
        // keeps the entry for another OK.
        ShowChangedDocumentAsStored(state.document, kind,
                                    QStringLiteral("Die Position wurde nicht gespeichert. Der Beleg wird so angezeigt, "
                                                   "wie er gespeichert ist; Ihre Eingabe bleibt stehen und wird mit OK "
                                                   "gespeichert."));
        // Runs after the stored document is shown, so the entry fits that document: a loaded
        // position gets the stored figures, and a new one gets a free number.
        RenewEntryOnStoredDocument(state, kind, base, r);
        if (!touch)
            ui::FocusControl(C(base, DocFieldQuantity)); // where the kept entry is taken up again
        return false;
    case PositionSaveOutcome::HeadGone:
        // The whole document was deleted elsewhere, so the window is closed instead of reporting a
        // position error.
        CloseDocumentDeletedElsewhere(state, kind, number);
        return false;
    case PositionSaveOutcome::PositionMissing:
        ReportUpdateFailure(QStringLiteral("Position in Beleg ") + number + QStringLiteral(" konnte nicht geändert werden"),
                            PlacePositionUpdate, PlacePositionUpdateWithLanguage, result.error);
        // The position loaded for change no longer exists. The change is forgotten so the next OK
        // stores a new position, and the list shows what remains.
        ForgetPositionBeingChanged(state);
        ShowDocumentPositionsOf(state.document, kind);
        ClearEntryFields(base);
        OpenForNextArticle(kind, base);
        return false;
    case PositionSaveOutcome::DeliveryUnbilled:
        // Nothing was stored; the entry stays, for a quantity not lower.
        ReportDeliveryUnbilled(result.billedDeliveryNotes);
        if (!touch)
            ui::FocusControl(C(base, DocFieldQuantity));
        return false;
    case PositionSaveOutcome::VoidRefused:
        // Nothing was stored; the entry stays, for a quantity not lower.
        SayRightWithdrawn(UserRight::RightVoid, {}, kPositionNotSaved);
        if (!touch)
            ui::FocusControl(C(base, DocFieldQuantity));
        return false;
    case PositionSaveOutcome::Failed:
        // Nothing was stored; the entry stays for another try.
        ReportSaveFailure(kind, r, result, state.changed.AuftragsNr);
        return false;
    }
    // Reached only for an outcome value that none of the cases name; it counts as not stored.
    return false;
}

// A stored position: what the save did is said, the list, totals and
// entry show the document as stored.
void ShowSavedPosition(const DocumentState& state, DocumentKind kind, int base, const PositionSaveRequest& r,
                       const PositionSaveResult& result)
{
    const bool touch = r.touch;
    // A changed position is told by message only at the desk. A new set article tells the last
    // added component in the status bar instead, for example "Setposition K2 hinzugefügt".
    const bool changed = r.loaded.has_value();
    if (changed && !touch) {
        MessageText said = MessageText()
                               .Fixed(QStringLiteral("Position"))
                               .Blank()
                               .Value(r.loaded->PosNr)
                               .Blank()
                               .Fixed(QStringLiteral("wurde geändert"));
        // backlogOrderGone comes from the store after the user answered Yes to the backlog
        // question.
        if (result.backlogOrderGone)
            // "Ja" to the backlog question, and the order went while it
            // was asked: no rest stands anywhere, and the user is told.
            said.Break()
                .Fixed(QStringLiteral("Auftrag-Nr"))
                .Blank()
                .Value(r.loaded->AuftragsNr)
                .Blank()
                .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere
                       + QStringLiteral(" gelöscht oder enthält den Artikel nicht mehr: "
                                        "Die Restmenge bleibt nicht im Rückstand."));
        ReportMessage(said);
    }
    if (!changed && !result.components.empty())
        ui::SetStatusText(MainStatusBar, 2,
                          QStringLiteral("Setposition ") + result.components.back().ArtNr + QStringLiteral(" hinzugefügt"));
    // The linked-note text here says a change in this document does not move stock, which only the
    // delivery note's own change does.
    ShowStockNotices(result.stock, QStringLiteral("Diese Änderung hat keine Auswirkung auf den Lagerbestand.") + LineBreak
                                       + QStringLiteral("Der Lagerbestand wird nur bei entsprechender Änderung des "
                                                        "Lieferscheins aktualisiert!"));
    // The current position number is taken from the position as stored, so the next free number is
    // counted from what was actually written.
    state.document.CurrentPositionNumber = static_cast<int>(LeadingInteger(result.position.PosNr));
    // The order matters: the change record is forgotten and the head taken over before the list
    // and totals are shown, so they show the document as stored. The entry is emptied last.
    state.pendingPrefix.clear();
    ForgetPositionBeingChanged(state);
    KeepWrittenHead(state.document, kind, result.totals);
    ShowDocumentPositionsOf(state.document, kind);
    ShowDocumentTotalsOf(state.document, kind, result.totals.totals.Betrag, result.totals.totals.Inklusive);
    ReportReopenedInvoice(state.document.CurrentDocumentNumber, result.totals.reopenedWithOpen,
                          result.totals.overSettledBy);
    ClearEntryFields(base);
    OpenForNextArticle(kind, base);
}

// The desk form of the save, registered as DocumentSteps.SavePosition; it works on the global open
// document through DeskDocumentState.
void SavePositionStep(DocumentKind kind)
{
    SavePositionIn(DeskDocumentState(), kind);
}

} // namespace

void ReportDeliveryUnbilled(const QStringList& notes)
{
    // One note takes the singular wording and several take the plural, with the numbers joined by
    // ", ". For example, "A1" and "A2" give "Die Lieferscheine A1, A2 wurden mit diesem Beleg
    // verrechnet."
    ReportMessage(MessageText()
                         .Fixed(notes.size() == 1 ? QStringLiteral("Der Lieferschein") : QStringLiteral("Die Lieferscheine"))
                         .Blank()
                         .Value(notes.join(QStringLiteral(", ")))
                         .Blank()
                         .Fixed(notes.size() == 1 ? QStringLiteral("wurde mit diesem Beleg verrechnet.")
                                                  : QStringLiteral("wurden mit diesem Beleg verrechnet."))
                         .Break()
                         .Fixed(QStringLiteral("Was geliefert wurde, kann hier nicht gelöscht oder verringert werden.")));
}

void SavePositionIn(const DocumentState& state, DocumentKind kind)
{
    // The number field wins over the remembered number when it is not empty. CurrentDocumentNumber
    // is written back, so every later step and message uses the same number.
    const int base = DocBaseOf(state.document, kind);
    const bool touch = IsTouchDocBase(base);
    const QString number = Text(base, DocFieldNumber).isEmpty() ? state.document.CurrentDocumentNumber
                                                                : Text(base, DocFieldNumber);
    state.document.CurrentDocumentNumber = number;

    // At the desk, a storage place outside the code page or an entry that TakePositionEntry
    // refuses ends the save before any request is built. Touch windows skip both checks.
    if (!touch && (masterdata::RefusePlaceOutsideCodePage(C(base, DocFieldStoragePlace)) || !TakePositionEntry(base)))
        return;
    // The request is read from the fields only after these checks pass.
    PositionSaveRequest r = SaveRequestOf(state, kind, base, number, touch);

    // A typed quantity with more decimals than the shop keeps was asked by
    // TakePositionEntry before it is stored rounded ("No" keeps the entry to
    // correct, with the focus in the quantity, as the stock windows do).
    if (!AskBacklog(r, state, kind, base))
        return;

    // A paid cash sale changed at the desk: the cash difference is said
    // before anything is booked; "Nein" keeps the entry to correct.
    const std::optional<PositionSaveResult> saved = BookOnShownCashLevel(
        [&](bool moved) {
            // A touch window asks no cash question and agrees at once, with no level to show.
            if (touch)
                return CashQuestionAnswer{true, std::nullopt};
            // The entry's gross amount is computed with the shop's decimals and passed to the cash
            // question, so the difference it names is the one this position would book. A new
            // position passes an empty position number.
            const PositionAmounts amounts = ComputePositionAmounts(
                {r.entry.Preis, r.entry.Menge, r.entry.Rabatt, r.entry.Rabatt2, r.entry.Mwst, r.entry.GrossPreis},
                r.qtyDecimals, r.amountDecimals);
            return CashLevelChangeAgreed(kind, number, r.shownHead, r.loaded ? r.loaded->PosNr : QString(),
                                         platform::Money::ReadStored(amounts.Brutto), std::nullopt, moved);
        },
        [&](const std::optional<platform::Money>& level) {
            // The level the user agreed to is put into the request before each try, so the store
            // can answer CashLevelMoved when the stored cash level differs from it.
            r.shownCashLevel = level;
            return SavePosition(r);
        },
        [](const PositionSaveResult& result) { return result.outcome == PositionSaveOutcome::CashLevelMoved; });
    // Without a result, the entry stays with the focus in the quantity, and PositionStored is
    // never reached.
    if (!saved) {
        ui::FocusControl(C(base, DocFieldQuantity));
        return;
    }
    if (PositionStored(state, kind, base, r, *saved))
        ShowSavedPosition(state, kind, base, r, *saved);
}

namespace {

// ---------------------------------------------------------------------------
// Delete key

void ReportDeleteFailure(DocumentKind kind, int list, const QString& number, const QString& posNr,
                         const QString& place, const PositionDeleteResult& result)
{
    const StockEffect effect = KindInfo(kind).stockEffect;
    const bool language = HasLanguageFile();
    const auto lineError = [&](int placeNo, int placeWithLanguage) {
        return QStringLiteral("Error ") + QString::number(list) + QStringLiteral(" in Line ")
               + QString::number(language ? placeWithLanguage : placeNo) + QLatin1Char('_') + result.error;
    };
    switch (result.failedStep) {
    case PositionDeleteStep::PositionRead:
        ReportQueryFailure(PlacePositionDeleteRead, result.error);
        return;
    case PositionDeleteStep::Stock:
        // Stock read failures share one place, except the article read, whose place follows the
        // stock effect. Journal, booking and unknown stock steps all report the journal message.
        switch (result.stock.failedStep) {
        case StockStep::ArticleRead:
            ReportQueryFailure(effect == StockEffect::OnOrder ? PlacePositionDeleteOrderedArticleRead : effect == StockEffect::Reserve ? PlacePositionDeleteReservedArticleRead : PlacePositionDeleteArticleRead,
                               result.error);
            return;
        case StockStep::PlaceRead:
        case StockStep::PlaceNeeded:
        case StockStep::HeadRead:
        case StockStep::PositionRead:
            ReportQueryFailure(PlacePositionDeleteStockRead, result.error);
            return;
        // The message names the figure the stock effect moves: the ordered quantity for OnOrder,
        // the reserved quantity for Reserve, otherwise the stock level.
        case StockStep::FigureWrite:
            if (effect == StockEffect::OnOrder)
                ReportUpdateFailure(QStringLiteral("Bestellmenge konnte nicht geändert werden!"), PlacePositionDeleteOrdered, PlacePositionDeleteOrderedWithLanguage, result.error);
            else if (effect == StockEffect::Reserve)
                ReportUpdateFailure(QStringLiteral("Reservierte Menge konnte nicht geändert werden!"), PlacePositionDeleteReserved, PlacePositionDeleteReservedWithLanguage,
                                    result.error);
            else
                ReportUpdateFailure(QStringLiteral("Lagerstand konnte nicht geändert werden!"), PlacePositionDeleteStock, PlacePositionDeleteStockWithLanguage, result.error);
            return;
        case StockStep::PlaceWrite:
            ReportUpdateFailure(QStringLiteral("Lagerstand für Lagerplatz ") + place
                                    + QStringLiteral(" konnte nicht geändert werden!"),
                                PlacePositionDeletePlaceStock, PlacePositionDeletePlaceStockWithLanguage, result.error);
            return;
        case StockStep::JournalWrite:
        case StockStep::BookedWrite:
        case StockStep::None:
            ReportUpdateFailure(QStringLiteral("Lagerbewegungs-Journal konnte nicht aktualisiert werden"), PlacePositionDeleteJournal, PlacePositionDeleteJournalWithLanguage,
                                result.error);
            return;
        }
        // Reached only for a stock step that none of the cases name.
        return;
    case PositionDeleteStep::Totals:
        switch (result.totals.outcome) {
        case RetotalOutcome::ReadFailed:
            ReportQueryFailure(PlacePositionDeleteTotalsRead, result.error);
            return;
        case RetotalOutcome::PaymentReadFailed:
            ReportQueryFailure(PlacePositionDeletePaymentRead, result.error);
            return;
        case RetotalOutcome::PaymentFailed:
            ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden"), PlacePositionDeleteTillLevel, PlacePositionDeleteTillLevelWithLanguage, result.error);
            return;
        case RetotalOutcome::TotalOutOfRange:
            ReportMessage(result.error);
            return;
        // Saved, HeadFailed and any other totals outcome land here: the head total could not be
        // written, and the message carries the line error.
        default:
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("Gesamtsumme konnte in Beleg"))
                              .Blank()
                              .Value(number)
                              .Blank()
                              .Fixed(QStringLiteral("nicht eingetragen werden"))
                              .Break()
                              .Text(lineError(PlacePositionDeleteTotalsWrite, PlacePositionDeleteTotalsWriteWithLanguage)));
            return;
        }
    // A failed delete, a failed commit and an unknown step all say the position could not be
    // deleted, naming the position and the document.
    case PositionDeleteStep::Delete:
    case PositionDeleteStep::Commit:
    case PositionDeleteStep::None:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Position"))
                          .Blank()
                          .Value(posNr)
                          .Blank()
                          .Fixed(QStringLiteral("von Beleg"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("konnte nicht gelöscht werden"))
                          .Break()
                          .Text(lineError(PlacePositionDelete, PlacePositionDeleteWithLanguage)));
        return;
    }
}

void EmptyDeleteFields(int base)
{
    // These are exactly the six fields that ShowPositionToDelete fills from the list row.
    for (DocControlOffset offset : {DocFieldPosNo, DocFieldArticleNo, DocFieldArticleText, DocFieldQuantity,
                                    DocFieldNetPrice, DocFieldDiscount1})
        SetText(base, offset, QString());
}

// The position in row `row` of the list, marked and shown in the entry
// fields (closed) while the Delete key's question is open.
void ShowPositionToDelete(const DocumentState& state, int base, int list, int row, const QString& posNr)
{
    // The first colour is set to kRed and the second is passed as -1.
    ui::SetListRowColours(list, row, kRed, -1);
    state.document.CurrentPositionNumber = static_cast<int>(LeadingInteger(posNr));
    // Columns 1 to 5 of the row fill the article number, text, quantity, net price and first
    // discount; column 0 holds the position number. The fields show the list's texts, not a fresh
    // read.
    SetText(base, DocFieldArticleNo, ui::ListCellText(list, row, 1));
    SetText(base, DocFieldArticleText, ui::ListCellText(list, row, 2));
    SetText(base, DocFieldQuantity, ui::ListCellText(list, row, 3));
    SetText(base, DocFieldNetPrice, ui::ListCellText(list, row, 4));
    SetText(base, DocFieldDiscount1, ui::ListCellText(list, row, 5));
    SetText(base, DocFieldPosNo, posNr);
    // Every field from article number to gross price is closed, so nothing can be typed while the
    // question is open.
    for (int offset = DocFieldArticleNo; offset <= DocFieldGrossPrice; ++offset)
        ui::SetControlDisabled(C(base, static_cast<DocControlOffset>(offset)), true);
}

// The Delete key's question; a position of an invoiced delivery note is
// asked naming the sales that bill it.
bool DeleteAgreed(DocumentKind kind, const QString& number)
{
    // A position of an invoiced delivery note comes back into stock while
    // the invoice keeps it: the user decides knowing which invoice.
    LinkedSalesRead sales;
    // Only a delivery note can have been invoiced, so other kinds skip the read. A failed read is
    // reported and counts as no sales, so the plain question is asked.
    if (kind == DocumentKind::DeliveryNote) {
        sales = ReadSalesOfDeliveryNote(number);
        if (!sales.ok) {
            ReportQueryFailure(PlaceDeleteLinkedSalesRead, sales.error);
            sales.sales.clear();
        }
    }
    // Only Yes deletes; any other reply returns false.
    return AskYesNo(sales.sales.empty()
                        ? MessageText().Fixed(QStringLiteral("Wollen Sie die markierte Position wirklich löschen?"))
                        : MessageText()
                              .Fixed(QStringLiteral("Der Lieferschein"))
                              .Blank()
                              .Value(number)
                              .Blank()
                              .Fixed(QStringLiteral("wurde bereits verrechnet:"))
                              .Blank()
                              .Value(LinkedDocumentsText(sales.sales))
                              .Break()
                              .Fixed(QStringLiteral("Beim Löschen wird die Ware wieder auf Lager gebucht; die Rechnung "
                                                    "bleibt bestehen."))
                              .Break()
                              .Fixed(QStringLiteral("Wollen Sie die markierte Position trotzdem löschen?")))
           == ui::ReplyYes;
}

// What became of a deletion that deleted nothing is said, and the entry
// emptied; true when the position was deleted.
bool PositionDeleted(const DocumentState& state, DocumentKind kind, int base, const QString& number,
                     const QString& posNr, const QString& place, const PositionDeleteResult& result)
{
    const int list = C(base, DocListPositions);
    switch (result.outcome) {
    // Only Deleted returns true and leads to ShowDeletedPosition; every other outcome deleted
    // nothing.
    case PositionDeleteOutcome::Deleted:
        return true;
    case PositionDeleteOutcome::CashLevelMoved:
        return false; // asked again by BookOnShownCashLevel until it is not
    // A set component is refused silently here; DeletePositionIn already refuses set component
    // numbers with a message before the store is reached.
    case PositionDeleteOutcome::IsComponent:
        return false;
    case PositionDeleteOutcome::DocumentGone:
        CloseDocumentDeletedElsewhere(state, kind, number);
        return false;
    case PositionDeleteOutcome::HeadChanged:
        // Nothing was deleted: the user sees the document as it is now and
        // decides again.
        ShowChangedDocumentAsStored(state.document, kind,
                                    QStringLiteral("Die Position wurde nicht gelöscht. Der Beleg wird so angezeigt, wie "
                                                   "er gespeichert ist; löschen Sie die Position bei Bedarf noch einmal."));
        // The cases that keep the window open empty the six delete fields and reopen the article
        // number for the next entry. The other fields stay closed, as ShowPositionToDelete left
        // them.
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    case PositionDeleteOutcome::ReceivedAgainstOrder:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Position")).Blank().Value(posNr).Blank()
                          .Fixed(QStringLiteral("kann nicht gelöscht werden: sie wurde im Wareneingang zu einer "
                                                "Bestellung gebucht, und die Bestellung zählt diese Ware als geliefert."))
                          .Break()
                          .Fixed(QStringLiteral("Eine Rücksendung an den Lieferanten erfassen Sie als neue Position mit "
                                                "negativer Menge.")));
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    case PositionDeleteOutcome::PositionMissing:
        // Deleted at another workstation meanwhile: said so, and the
        // document shown as it is stored now.
        ReportGonePositionAndShowStored(state.document, kind, posNr);
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    case PositionDeleteOutcome::DeliveryUnbilled:
        // Without sales named by the store, the billed delivery notes are said; otherwise the
        // invoiced-note message names the billing sales.
        if (result.invoicedBy.empty())
            ReportDeliveryUnbilled(result.billedDeliveryNotes);
        else
            ReportMessage(InvoicedDeliveryNoteText(number, result.invoicedBy));
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    case PositionDeleteOutcome::VoidRefused:
        SayRightWithdrawn(UserRight::RightVoid, {}, kPositionNotDeleted);
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    case PositionDeleteOutcome::Failed:
        // The list is shown again after a failure, so the red mark and row state match the
        // document as stored.
        ReportDeleteFailure(kind, list, number, posNr, place, result);
        ShowDocumentPositionsOf(state.document, kind);
        EmptyDeleteFields(base);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
        ui::FocusControl(C(base, DocFieldArticleNo));
        return false;
    }
    return false;
}

// A deleted position: said, and the list, totals and entry show the
// document as stored.
void ShowDeletedPosition(const DocumentState& state, DocumentKind kind, int base, const QString& posNr,
                         const PositionDeleteResult& result)
{
    // The linked-note text here says stock moves only when the position is also deleted in the
    // delivery note.
    ShowStockNotices(result.stock, QStringLiteral("Der Lagerbestand wird nur aktualisiert, wenn die Position auch im "
                                                  "entsprechenden Lieferschein gelöscht wurde!"));
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Position"))
                      .Blank()
                      .Value(posNr)
                      .Blank()
                      .Fixed(QStringLiteral("wurde gelöscht")));
    // As after a save, the head is taken over before the list and totals are shown, so they show
    // the document as stored.
    KeepWrittenHead(state.document, kind, result.totals);
    ShowDocumentPositionsOf(state.document, kind);
    ShowDocumentTotalsOf(state.document, kind, result.totals.totals.Betrag, result.totals.totals.Inklusive);
    ReportReopenedInvoice(state.document.CurrentDocumentNumber, result.totals.reopenedWithOpen,
                          result.totals.overSettledBy);
    EmptyDeleteFields(base);
    ui::SetControlDisabled(C(base, DocFieldArticleNo), false);
    ui::FocusControl(C(base, DocFieldArticleNo));
}

// The desk form of the delete, registered as DocumentSteps.DeletePosition.
void DeletePositionStep(DocumentKind kind)
{
    DeletePositionIn(DeskDocumentState(), kind);
}

} // namespace

void DeletePositionIn(const DocumentState& state, DocumentKind kind)
{
    const int base = DocBaseOf(state.document, kind);
    const int list = C(base, DocListPositions);
    // Only the first selected row is acted on; with no selection the key does nothing.
    const QList<int> selected = ui::SelectedListRows(list);
    if (selected.isEmpty())
        return;
    const int row = selected.first();
    const QString posNr = ui::ListCellText(list, row, 0);
    state.document.CurrentDocumentNumber = Text(base, DocFieldNumber);
    const QString number = state.document.CurrentDocumentNumber;
    // Set component numbers are refused before any read or question, so a single component is
    // never deleted apart from its set.
    if (IsSetComponentPosNo(posNr)) {
        ReportMessage(QStringLiteral("Das Löschen von Einzelpositionen eines Setartikels ist nicht erlaubt!"));
        return;
    }
    if (!MayActOnShownDocument(state, kind, number))
        return;
    // A position of an invoice or cash sale goes only with the right to
    // void, as the whole document does (the store asks again as stored); a
    // paid cash sale at the desk is refused by its cash question, which
    // names the cash first.
    const bool cashQuestionAsks = !IsTouchDocBase(base) && kind == DocumentKind::CashSale
                                  && IsStoredCashSaleAtDesk(number);
    if (IsVoidingKind(kind) && !cashQuestionAsks && !MayVoidSale({}, kPositionNotDeleted))
        return;
    ShowPositionToDelete(state, base, list, row, posNr);
    const bool yes = DeleteAgreed(kind, number);
    // Any position loaded for change is forgotten whatever the answer, so a later OK cannot
    // overwrite a position shown for deletion.
    ForgetPositionBeingChanged(state);
    // Empties the delete fields and reopens the fields from article number to first discount, for
    // the cases where nothing was deleted.
    const auto keepPosition = [&] {
        EmptyDeleteFields(base);
        for (int offset = DocFieldArticleNo; offset <= DocFieldDiscount1; ++offset)
            ui::SetControlDisabled(C(base, static_cast<DocControlOffset>(offset)), false);
    };
    if (!yes) {
        keepPosition();
        return;
    }

    // The storage place is read from the stored row only to name it in a place-write failure
    // message.
    const QString place = [&] {
        const PositionRead read = ReadDocumentPosition(kind, number, posNr);
        return read.row.Unterlager;
    }();
    // A paid cash sale: the cash the deletion gives back is said first.
    const std::optional<PositionDeleteResult> deleted = BookOnShownCashLevel(
        [&](bool moved) {
            if (IsTouchDocBase(base))
                return CashQuestionAnswer{true, std::nullopt};
            // The cash question gets the head as shown and the position number, with an empty
            // amount, for the cash the deletion gives back.
            return CashLevelChangeAgreed(kind, number, state.document.ShownHead(kind, number), posNr,
                                         platform::Money(), std::nullopt, moved);
        },
        [&](const std::optional<platform::Money>& level) {
            // The deletion carries today's date, the shop's decimals, the head as shown, the
            // agreed cash level and the user name; the store does every write in one transaction.
            return DeletePosition({kind, number, posNr, platform::TodayText(), Settings.QtyDecimals,
                                   Settings.AmountDecimals, state.document.ShownHead(kind, number), level,
                                   Session.UserName});
        },
        [](const PositionDeleteResult& result) { return result.outcome == PositionDeleteOutcome::CashLevelMoved; });
    if (!deleted) {
        keepPosition();
        return;
    }
    if (PositionDeleted(state, kind, base, number, posNr, place, *deleted))
        ShowDeletedPosition(state, kind, base, posNr, *deleted);
}

namespace {

// ---------------------------------------------------------------------------
// Delivery charge

void AddDeliveryChargeStep(DocumentKind kind)
{
    // The desk form of the delivery charge, reached through AddDeliveryChargePosition.
    AddDeliveryChargePositionIn(DeskDocumentState(), kind);
}

} // namespace

void AddDeliveryChargePositionIn(const DocumentState& state, DocumentKind kind)
{
    const int base = DocBaseOf(state.document, kind);
    const int list = C(base, DocListPositions);
    const QString number = state.document.CurrentDocumentNumber;
    const QString deliveryChargeNo = QString::number(DeliveryChargePosNo);
    std::optional<DeliveryChargeListRow> existing;
    // The list is searched for the row whose position number is DeliveryChargePosNo. Columns 2, 3,
    // 4 and 7 describe the charge already stored; with several such rows, the last one wins.
    for (int row = 0; row < ui::ListRowCount(list); ++row)
        if (ui::ListCellText(list, row, 0) == deliveryChargeNo)
            existing = DeliveryChargeListRow{ui::ListCellText(list, row, 2), ui::ListCellText(list, row, 3),
                                             ui::ListCellText(list, row, 4), ui::ListCellText(list, row, 7)};

    // `charge` keeps the document's amount as read here; the assignment to DeliveryChargeAmount
    // below changes only the document record.
    const QString charge = state.document.DeliveryChargeAmount;
    bool restore = false;
    // Restoring needs two things: delivery terms changed in this window and a Yes reply. In every
    // other case, the document's amount becomes the price of the stored row.
    if (DecideDeliveryCharge(existing, charge) == DeliveryChargeAction::AskToRestore) {
        // The document keeps the charge it holds (merged from several
        // deliveries, typed by hand) unless its delivery terms were changed
        // now; then "Nein", the default, keeps it too.
        restore = state.document.DeliveryTermsChanged
                  && AskYesNoOrCancel(MessageText().Fixed(
                                          QStringLiteral("Soll die Lieferpauschale auf den Standardwert geändert werden?")),
                                      true)
                         == ui::ReplyYes;
        if (!restore)
            state.document.DeliveryChargeAmount = existing->price;
    }
    // A partner without VAT pays the delivery charge without VAT too.
    const QString vatRate = masterdata::PartnerVatRate(state.document, state.document.DeliveryChargeVatRate);
    // The row values come from the stored row, the document's charge, the partner's VAT rate and
    // the restore answer, rounded to the shop's amount decimals.
    const DeliveryChargeValues values =
        DeliveryChargeRowValues(existing, charge, vatRate, restore, Settings.AmountDecimals);
    const DeliveryChargeSave save = SaveDeliveryChargePosition(kind, number, values, Settings.AmountDecimals,
                                                               state.document.ShownHead(kind, number));
    // A deleted document closes the window, and an invoiced delivery note or a changed head stores
    // no charge; each of these outcomes ends here with its own message.
    if (save.outcome == DeliveryChargeOutcome::HeadGone) {
        CloseDocumentDeletedElsewhere(state, kind, number);
        return;
    }
    if (save.outcome == DeliveryChargeOutcome::DeliveryNoteInvoiced) {
        ReportMessage(InvoicedDeliveryNoteText(number, save.invoicedBy));
        return;
    }
    if (save.outcome == DeliveryChargeOutcome::HeadChanged) {
        ShowChangedDocumentAsStored(state.document, kind,
                                    QStringLiteral("Die Lieferpauschale wurde nicht gespeichert. Der Beleg wird so "
                                                   "angezeigt, wie er gespeichert ist."));
        return;
    }
    if (save.outcome != DeliveryChargeOutcome::Saved) {
        // A failed insert and a failed update have their own messages. A totals failure is a query
        // failure only when the totals read failed; otherwise the head total could not be written.
        switch (save.failedStep) {
        case DeliveryChargeStep::Insert:
            ReportUpdateFailure(QStringLiteral("Lieferpauschale konnte nicht angelegt werden!"), PlaceDeliveryChargeInsert, PlaceDeliveryChargeInsertWithLanguage, save.error);
            break;
        case DeliveryChargeStep::Totals:
            if (save.totals.outcome == RetotalOutcome::ReadFailed)
                ReportQueryFailure(PlaceDeliveryChargeTotalsRead, save.error);
            else
                ReportUpdateFailure(QStringLiteral("Gesamtsumme in Beleg ") + number
                                        + QStringLiteral(" konnte nicht eingetragen werden"),
                                    PlaceDeliveryChargeTotalsHead, PlaceDeliveryChargeTotalsHeadWithLanguage, save.error);
            break;
        default:
            ReportUpdateFailure(QStringLiteral("Lieferpauschale konnte nicht geändert werden!"), PlaceDeliveryChargeUpdate, PlaceDeliveryChargeUpdateWithLanguage, save.error);
            break;
        }
        return;
    }
    // The list shows the row once it is stored.
    KeepWrittenHead(state.document, kind, save.totals);
    ShowDocumentPositionsOf(state.document, kind);
    ShowDocumentTotalsOf(state.document, kind, save.totals.totals.Betrag, save.totals.totals.Inklusive);
    ReportReopenedInvoice(state.document.CurrentDocumentNumber, save.totals.reopenedWithOpen,
                          save.totals.overSettledBy);
}

namespace {

// ---------------------------------------------------------------------------
// Double click: a position loaded for change

void ShowPlacesOfPosition(int base, const QString& place)
{
    // The combo is emptied first, so no place of the previous article stays. A position without a
    // storage place shows the article's total stock.
    const int combo = C(base, DocFieldStoragePlace);
    ui::ClearComboEntries(combo);
    ui::SetControlText(combo, QString());
    if (place.isEmpty()) {
        SetText(base, DocFieldStock, CurrentArticle.Lagerstand);
        return;
    }
    // A failed read is reported, and the loop adds whatever places the read returned.
    const StoragePlaceRead read = ReadStoragePlaces(CurrentArticle.Artikelnummer);
    if (!read.ok)
        ReportQueryFailure(PlacePositionPlaces, read.error);
    int chosen = -1;
    for (const StoragePlace& p : read.places) {
        const int index = ui::AddComboEntry(combo, p.name);
        // The first place whose name equals the position's place is selected and its stock shown;
        // later duplicates are added but not chosen.
        if (p.name == place && chosen < 0) {
            chosen = index;
            SetText(base, DocFieldStock, p.stock);
        }
    }
    // A place not found among the article's places is still shown as text, and the stock field
    // keeps its value.
    if (chosen >= 0)
        ui::SetControlState(combo, chosen);
    else
        ui::SetControlText(combo, place);
}

void LoadPositionForChange(DocumentKind kind)
{
    // Works on the global OpenDocument directly; the save and delete reach the same globals
    // through DeskDocumentState.
    const int base = DocBaseOf(OpenDocument, kind);
    const int list = C(base, DocListPositions);
    const QList<int> selected = ui::SelectedListRows(list);
    if (selected.isEmpty())
        return;
    const QString posNr = ui::ListCellText(list, selected.first(), 0);
    // The storage place is emptied and closed before any check, so it stays that way even when
    // loading stops early.
    ui::SetControlText(C(base, DocFieldStoragePlace), QString());
    ui::SetControlDisabled(C(base, DocFieldStoragePlace), true);
    OpenDocument.CurrentDocumentNumber = Text(base, DocFieldNumber);
    if (IsSetComponentPosNo(posNr)) {
        ReportMessage(QStringLiteral("Diese Position ist Teil einer Stückliste und kann daher nicht geändert werden"));
        return;
    }
    // A position of a document deleted elsewhere is not "gone" alone: the
    // whole document is, and the window says so and closes.
    if (!MayActOnShownDocument(DeskDocumentState(), kind, OpenDocument.CurrentDocumentNumber))
        return;
    const PositionRead read = ReadDocumentPosition(kind, OpenDocument.CurrentDocumentNumber, posNr);
    if (!read.ok) {
        ReportQueryFailure(PlacePositionRead, read.error);
        return;
    }
    // A position gone meanwhile is said to be gone, and the document is shown as stored.
    if (!read.found) {
        ReportGonePositionAndShowStored(OpenDocument, kind, posNr);
        return;
    }
    const DocumentPosition& p = read.row;
    // The article is loaded for its stock, picture and attribute; the fields below show the
    // position's own values. A position without an article number clears CurrentArticle, so
    // nothing from an earlier article is shown.
    if (!p.ArtNr.isEmpty())
        (void)masterdata::LoadArticle(p.ArtNr); // the position keeps its own values; a failed read was reported
    else
        CurrentArticle = {};

    OpenDocument.EditExistingDoc = true;
    OpenDocument.CurrentPositionNumber = static_cast<int>(LeadingInteger(posNr));
    // These are the values SaveRequestOf sends as the loaded position and AskBacklog compares
    // with: number, quantity, ordered quantity and order.
    PositionBeingChanged = {true, p.PosNr, p.Menge, p.Bestellmenge, p.AuftragsNr};

    SetText(base, DocFieldArticleNo, p.ArtNr);
    SetText(base, DocFieldArticleText, p.Artikelbezeichnung);
    SetText(base, DocFieldQuantity, p.Menge);
    SetText(base, DocFieldNetPrice, p.Preis);
    SetText(base, DocFieldDiscount1, p.Rabatt);
    SetText(base, DocFieldDiscount2, p.Rabatt2);
    SetText(base, DocFieldPosNo, p.PosNr);
    SetText(base, DocFieldUnit, p.ME);
    SetText(base, DocFieldVatRate, p.Mwst);
    ShowPlacesOfPosition(base, p.Unterlager);
    // The gross price is computed from the stored net price and VAT rate and is not read from the
    // position. The position net is worked out from price, quantity and both discounts.
    SetText(base, DocFieldGrossPrice, GrossFromNet(p.Preis, p.Mwst, Settings.AmountDecimals));
    RememberShownPrices(base);
    SetText(base, DocFieldPositionNet,
            PositionNetTotal(p.Preis, p.Menge, p.Rabatt, p.Rabatt2, Settings.AmountDecimals));

    // The order matters: the loop opens every field from quantity to gross price, and the storage
    // place and article number are closed after it, so they end closed whatever the loop covered.
    // The unit stays closed for the delivery charge position.
    if (!IsTouchDocBase(base)) {
        ShowArticlePicture(C(base, DocFieldPicture), CurrentArticle.Artikelbild);
        for (int offset = DocFieldQuantity; offset <= DocFieldGrossPrice; ++offset)
            ui::SetControlDisabled(C(base, static_cast<DocControlOffset>(offset)), false);
        ui::SetControlDisabled(C(base, DocFieldArticleText), false);
        ui::SetControlDisabled(C(base, DocFieldUnit), p.PosNr == QString::number(DeliveryChargePosNo));
        SetDocumentOkEnabled(kind, true);
        ui::SetControlDisabled(C(base, DocFieldStoragePlace), true);
        ui::SetControlDisabled(C(base, DocFieldArticleNo), true);
        ui::SetControlDisabled(C(base, DocFieldPosNo), false);
        ui::FocusControl(C(base, DocFieldQuantity));
    }
    // The serial number is emptied first, so a position of another article never inherits one.
    // Only for a serial-number article is the position's number taken over before the attribute
    // dialog opens.
    OpenDocument.PositionSerialNo.clear();
    if (CurrentArticle.Attribute == QLatin1String(kSerialNumberAttribute)) {
        OpenDocument.PositionSerialNo = p.SN;
        RunAttributeDialogOfCurrentArticle();
    }
}

} // namespace

// The public entry for the delivery charge; it runs on the desk state.
void AddDeliveryChargePosition(DocumentKind kind)
{
    AddDeliveryChargeStep(kind);
}

DocumentState DeskDocumentState()
{
    // Bundles the desk globals in the order document, head, change record, pending prefix. Members
    // not listed, such as touchGrossPriced, keep their defaults, so ReadEntry takes the gross
    // price from TypedGrossPrice at the desk.
    return {OpenDocument, OpenDocumentHead, PositionBeingChanged, TillState.PendingPositionPrefix};
}

int DocBaseOf(const OpenDocumentRecord& document, DocumentKind kind)
{
    // The current base is used only when it is a touch window of this kind. Otherwise the kind's
    // own value is the desk base, the same base that InstallPositionHandlers passes to DocControl.
    const int current = document.CurrentDocBase;
    if (IsTouchDocBase(current) && KindOfDocBase(current) == kind)
        return current;
    return static_cast<int>(kind);
}

void InstallPositionHandlers()
{
    // Process-state resets forget the stored cash sale and the position being changed, so neither
    // carries over after a reset.
    RegisterProcessStateReset("documents.stored_cash_sale", [] { RememberStoredCashSaleAtDesk(QString()); });
    RegisterProcessStateReset("documents.position_being_changed", [] { PositionBeingChanged = {}; });
    DocumentSteps.SavePosition = SavePositionStep;
    DocumentSteps.DeletePosition = DeletePositionStep;
    // Each document kind gets a double-click route on its desk window's position list. The kind is
    // captured by value, so each route loads into its own window.
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const DocumentKind kind = info.kind;
        RegisterWindowRoutes(HandlerGroup::DocumentWindows, info.deskWindow,
                             {OnDoubleClick(DocControl(kind, DocListPositions), [kind] { LoadPositionForChange(kind); })});
    }
}

} // namespace vendrana::loop
