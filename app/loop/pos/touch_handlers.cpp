// What the touch till and touch document entry share: number pad and entry
// line, quantity, price and discount keys, Storno and Retour, key pages,
// article keys, the partner key and the position they save, and the till's
// instant void. The till's own keys (payment, receipt, leaving the till,
// open receipts, the operator switch) stand in till_handlers.cpp. The shared
// handlers address the document's controls relative to
// ctx.document.CurrentDocBase, so that window 115 with any touch base runs
// on them too.
#include "app/base/changed_elsewhere.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "app/base/keys.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/document_conversion_store.h"
#include "app/base/message_places.h"
#include "app/base/windows/pos.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_window.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_prices.h"
#include "app/pos/default_partner.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "platform/time/datetime.h"

#include <optional>

namespace vendrana::loop::touch {

namespace db = platform::db;
namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kPagingPlace = PlaceTouchPaging;
constexpr int kDeliveryChargePlace = PlaceTouchDeliveryCharge;
constexpr int kPartnerUpdatePlace = PlaceTouchPartnerUpdate;

// ---------------------------------------------------------------------------
// The contexts of the two touch windows

struct TouchWindowsRecord {
    TouchDocumentContext till{TouchTillWindowNo, {}, {}, {}, {}};
    TouchDocumentContext entry{TouchDocumentEntryWindowNo, {}, {}, {}, {}};
    int beneath = 0; // the content window that window 115 was opened over
};
TouchWindowsRecord TouchWindows;

TouchDocumentContext& ContextOf(int window)
{
    return window == TouchTillWindowNo ? TouchWindows.till : TouchWindows.entry;
}

} // namespace

bool InTill(const TouchDocumentContext& ctx)
{
    return ctx.window == TouchTillWindowNo;
}


QString TakeEntryLine()
{
    const QString entry = Text(TouchEntryLine);
    ui::SetControlText(TouchEntryLine, QString());
    return entry;
}

namespace {

bool PanelOpen()
{
    return ui::WindowExists(TouchPositionEditWindowNo);
}

// ---------------------------------------------------------------------------
// Number pad

void AppendDigits(const QString& digits)
{
    ui::SetControlText(TouchEntryLine, Text(TouchEntryLine) + digits);
    Focus();
}

void Backspace()
{
    QString entry = Text(TouchEntryLine);
    entry.chop(1);
    ui::SetControlText(TouchEntryLine, entry);
    Focus();
}

} // namespace

void ClearEntry()
{
    ui::SetControlText(TouchEntryLine, QString());
    Focus();
}

namespace {

// ---------------------------------------------------------------------------
// Quantity, price, discount, Storno and Retour

} // namespace

// The digits typed on the pad, read by the one reader with the statement
// of the column they go to: with the column's decimals implied ("150" is
// 1.50 at two decimals) unless `whole`, nothing typed as an empty field. A
// refusal is said, naming the field and the digits as typed; nothing else
// changes.
std::optional<FieldReading> TakePadNumber(const QString& digits, const FieldRule& rule, const QString& label,
                                          bool whole)
{
    const std::optional<FieldReading> reading = TakePadDigits(digits, rule, label, whole);
    if (!reading)
        Focus();
    return reading;
}

namespace {

// The typed digits as a number of the column `column` of the positions.
std::optional<QString> TakeTypedNumber(const char* column, const QString& label)
{
    const FieldRule& rule = RuleOf("*_Pos", column);
    const std::optional<FieldReading> reading = TakePadNumber(TakeEntryLine(), rule, label);
    if (!reading)
        return std::nullopt;
    return reading->StoredText(DecimalsOf(rule, SettingsDecimals()));
}

void TakeQuantity(TouchDocumentContext& ctx)
{
    const int field = C(ctx, DocFieldQuantity);
    const std::optional<QString> quantity = TakeTypedNumber("Menge", QStringLiteral("Menge"));
    if (!quantity)
        return;
    ui::SetControlDisabled(field, false);
    const QString sign = Text(field) == QLatin1String("-") ? QStringLiteral("-") : QString();
    ui::SetControlText(field, sign + *quantity);
    Focus();
}

// A typed unit price: the gross price empties the net price and the other way round.
void TakePrice(TouchDocumentContext& ctx, DocControlOffset target, DocControlOffset other)
{
    const std::optional<QString> price =
        TakeTypedNumber("Preis", target == DocFieldGrossPrice ? QStringLiteral("Bruttopreis") : QStringLiteral("Nettopreis"));
    if (!price)
        return;
    ui::SetControlDisabled(C(ctx, target), false);
    if (!Text(C(ctx, other)).isEmpty())
        ui::SetControlText(C(ctx, other), QString());
    ui::SetControlText(C(ctx, target), *price);
    Focus();
}

// A whole percentage as typed (no decimals are implied), 0 to 100: a larger
// one would turn the position into a payout.
void TakeDiscount(TouchDocumentContext& ctx)
{
    const QString typed = TakeEntryLine();
    const std::optional<FieldReading> discount =
        TakePadNumber(typed, RuleOf("*_Pos", "Rabatt"), QStringLiteral("Rabatt"), true);
    if (!discount)
        return;
    ui::SetControlDisabled(C(ctx, DocFieldDiscount1), false);
    ui::SetControlText(C(ctx, DocFieldDiscount1), typed.isEmpty() ? QString() : discount->value.ToPlainText());
    Focus();
}

bool MayVoid()
{
    return MayVoidSale();
}

void ToggleSign(TouchDocumentContext& ctx, const QString& prefix)
{
    if (!MayVoid())
        return;
    const int field = C(ctx, DocFieldQuantity);
    if (Text(field) == QLatin1String("-")) {
        ui::SetControlText(field, QString());
        ctx.till.PendingPositionPrefix.clear();
    } else {
        ui::SetControlText(field, QStringLiteral("-"));
        ctx.till.PendingPositionPrefix = prefix;
    }
    Focus();
}

// ---------------------------------------------------------------------------
// Key pages

void NextPage(TouchDocumentContext& ctx)
{
    TurnKeyPage(ctx.till, true, kPagingPlace);
    Focus();
}

void PreviousPage(TouchDocumentContext& ctx)
{
    TurnKeyPage(ctx.till, false, kPagingPlace);
    Focus();
}

// ---------------------------------------------------------------------------
// The document on screen

} // namespace

void ShowReceipt(TouchDocumentContext& ctx, const QString& number)
{
    const ReceiptListRead read = ReadReceiptList(number);
    if (!read.ok) {
        ReportQueryFailure(PlaceTouchReceiptList, read.error);
        return;
    }
    const int list = C(ctx, DocListPositions);
    ui::ClearListRows(list);
    for (const QStringList& row : read.rows)
        ui::AddListRow(list, row);
    if (!read.rows.empty())
        ui::ShowListRow(list, static_cast<int>(read.rows.size()) - 1);
    ui::SetControlText(C(ctx, DocFieldNetTotal), read.net);
    ui::SetControlText(C(ctx, DocFieldGrossTotal), read.gross);
}

namespace {

bool WorksWithSuppliers(TouchDocumentContext& ctx)
{
    return !InTill(ctx) && TouchBaseWorksWithSuppliers(Base(ctx), PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
}

// After a new head: the delivery charge of its delivery condition.
void AddDeliveryChargeOfCondition(TouchDocumentContext& ctx, const QString& lk)
{
    const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(lk);
    if (!charge.ok)
        ReportQueryFailure(kHeadReadPlace, charge.error);
    ctx.document.DeliveryChargeAmount = charge.amount;
    ctx.document.DeliveryChargeVatRate = charge.vatRate;
    if (!platform::Money::ReadStored(charge.amount).IsZero())
        AddDeliveryChargePositionIn(ctx.State(), Kind(ctx));
}

// The head values of a new document, as the window shows them.
documents::HeadValues NewHeadValues(TouchDocumentContext& ctx)
{
    documents::HeadValues values;
    values.partnerNo = UpperKey(Text(C(ctx, DocFieldPartnerNo)));
    // A till receipt is the day's sale: it takes today's date whatever the
    // field was set to, so that it counts in today's cash report.
    if (InTill(ctx))
        ui::SetControlState(C(ctx, DocFieldDate), platform::CurrentDate());
    values.Datum = InTill(ctx) ? platform::TodayText() : Text(C(ctx, DocFieldDate));
    values.Adresse = Text(C(ctx, DocFieldAddress));
    values.LK = Text(C(ctx, DocFieldDeliveryTerms));
    // A till receipt is paid only at its payment key: until then its payment
    // kind stays empty, so that neither the cash level nor the takings count
    // a receipt that is never paid. A cash sale of the touch entry is paid
    // as it is entered, so it never keeps an empty kind.
    values.ZK = InTill(ctx) ? QString() : Text(C(ctx, DocFieldPaymentTerms));
    if (!InTill(ctx) && Kind(ctx) == DocumentKind::CashSale)
        values.ZK = documents::PaymentKindOfEnteredCashSale(values.ZK);
    values.Benutzer = Text(C(ctx, DocFieldStaff));
    values.cashOperator = Session.UserName;
    values.Lieferadresse = ctx.head.Lieferadresse;
    if (InTill(ctx))
        values.till = ctx.till.TillName;
    return values;
}

// The window takes the new head `save` stored from `values`.
void TakeNewHead(TouchDocumentContext& ctx, const documents::HeadValues& values, const documents::HeadSave& save)
{
    ui::SetControlText(C(ctx, DocFieldNumber), save.number);
    ctx.document.CurrentDocumentNumber = save.number;
    ctx.document.KeepShownHead(Kind(ctx), save.number, save.fingerprint);
    ctx.head.Datum = values.Datum;
    ctx.head.Adresse = values.Adresse;
    ctx.head.LK = values.LK;
    ctx.head.ZK = values.ZK;
    ctx.head.Benutzer = values.Benutzer;
    ctx.head.Lieferadresse.clear();
}

// The document's number; a new head is stored first when it has none.
std::optional<QString> DocumentNumber(TouchDocumentContext& ctx)
{
    const QString shown = Text(C(ctx, DocFieldNumber));
    if (!shown.isEmpty())
        return shown;
    const documents::HeadValues values = NewHeadValues(ctx);
    const documents::HeadSave save =
        documents::SaveNewHead(Kind(ctx), QString(), ctx.document.DocNumberCounter, values);
    if (save.outcome != documents::HeadSaveOutcome::Saved) {
        ReportUpdateFailure(QStringLiteral("Beleg konnte nicht angelegt werden"), PlaceTouchHeadInsert, 0, save.error);
        return std::nullopt;
    }
    TakeNewHead(ctx, values, save);
    AddDeliveryChargeOfCondition(ctx, values.LK);
    return save.number;
}

// Quantity of the next position: empty counts as 1, "-" as -1.
QString EntryQuantity(TouchDocumentContext& ctx)
{
    const QString typed = Text(C(ctx, DocFieldQuantity));
    const QString one = ScaleTypedNumber(QStringLiteral("1") + QString(Settings.QtyDecimals, QLatin1Char('0')),
                                         Settings.QtyDecimals);
    if (typed.isEmpty())
        return one;
    if (typed == QLatin1String("-"))
        return QLatin1Char('-') + one;
    return typed;
}

// The request that books `entry` on document `number` (its position number
// still to be given).
documents::PositionSaveRequest PositionRequest(TouchDocumentContext& ctx, const documents::PositionEntry& entry,
                                               const QString& number)
{
    const DocumentKind kind = Kind(ctx);
    documents::PositionSaveRequest request;
    request.kind = kind;
    request.touch = true;
    request.number = number;
    request.entry = entry;
    request.textPrefix = ctx.till.PendingPositionPrefix;
    request.cashOperator = Session.UserName;
    request.partnerNo = UpperKey(Text(C(ctx, DocFieldPartnerNo)));
    request.journalDate = InTill(ctx) ? platform::TodayText() : Text(C(ctx, DocFieldDate));
    request.journalText = documents::PositionJournalText(kind, number, QString(), true);
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    request.shownHead = ctx.document.ShownHead(kind, number);
    return request;
}

enum class NewReceipt { Booked, NotBooked, Failed };

// The first position of a new till receipt is booked with its head in one
// transaction (pos::BookNewReceipt). Not so when the receipt has a number
// already, or its delivery condition adds a charge (a position of its own,
// booked after the head), or the booking was refused or failed: then the
// head and the position are booked one after the other as ever, and each
// says why it is refused. A file locked beyond the busy time-out is said at
// once (the new head could not be made), without waiting for it again.
NewReceipt BookWithNewReceipt(TouchDocumentContext& ctx, const documents::PositionEntry& entry,
                              std::optional<QString>& number, documents::PositionSaveResult& saved)
{
    if (!InTill(ctx) || !Text(C(ctx, DocFieldNumber)).isEmpty())
        return NewReceipt::NotBooked;
    const documents::HeadValues values = NewHeadValues(ctx);
    const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(values.LK);
    if (!charge.ok || !platform::Money::ReadStored(charge.amount).IsZero())
        return NewReceipt::NotBooked;
    const pos::NewReceiptBooking booked =
        pos::BookNewReceipt(Kind(ctx), ctx.document.DocNumberCounter, values, [&](const QString& stored) {
            documents::PositionSaveRequest request = PositionRequest(ctx, entry, stored);
            request.entry.PosNr = QString::number(documents::NextPositionNumber(0, {}));
            return request;
        });
    if (booked.busy) {
        ReportUpdateFailure(QStringLiteral("Beleg konnte nicht angelegt werden"), PlaceTouchHeadInsert, 0, booked.error);
        return NewReceipt::Failed;
    }
    if (!booked.committed)
        return NewReceipt::NotBooked;
    TakeNewHead(ctx, values, booked.head);
    ctx.document.DeliveryChargeAmount = charge.amount;
    ctx.document.DeliveryChargeVatRate = charge.vatRate;
    number = booked.head.number;
    saved = booked.position;
    return NewReceipt::Booked;
}

// The shared position save books the position, the document's totals, the
// stock and (for a cash sale) the provisional cash in one transaction.
void BookPosition(TouchDocumentContext& ctx, documents::PositionEntry entry)
{
    const DocumentKind kind = Kind(ctx);
    // Refused before a new receipt's head is made for it: a line of no
    // pieces books nothing. The quantity is cleared, so that the next key
    // rings up one piece.
    if (documents::IsZeroQuantity(entry.Menge, Settings.QtyDecimals)) {
        ReportMessage(documents::ZeroQuantityText);
        ClearPositionEntry(ctx);
        Focus();
        return;
    }
    // A receipt deleted elsewhere gives way to a new one, which takes this
    // position; a changed one is shown anew and takes it.
    if (CheckShownReceipt(ctx) == ReceiptCheck::Failed)
        return;
    std::optional<QString> number;
    documents::PositionSaveResult saved;
    switch (BookWithNewReceipt(ctx, entry, number, saved)) {
    case NewReceipt::Booked:
        break;
    case NewReceipt::Failed:
        return;
    case NewReceipt::NotBooked: {
        number = DocumentNumber(ctx);
        if (!number)
            return;
        const documents::TextListRead stored = documents::ReadPositionNumbers(kind, *number);
        if (!stored.ok) {
            ReportQueryFailure(PlaceTouchPositionNumbers, stored.error);
            return;
        }
        documents::PositionSaveRequest request = PositionRequest(ctx, entry, *number);
        request.entry.PosNr = QString::number(documents::NextPositionNumber(0, stored.values));
        saved = documents::SavePosition(request);
        break;
    }
    }
    // Written or deleted elsewhere between the check above and the save:
    // nothing booked; the receipt is shown anew and said to be changed (or
    // said to be gone and a new one begun), and the key is pressed again
    // (priced for its customer as it is now).
    if (saved.outcome == documents::PositionSaveOutcome::HeadChanged
        || saved.outcome == documents::PositionSaveOutcome::HeadGone) {
        ClearPositionEntry(ctx);
        if (CheckShownReceipt(ctx, SayChanged::Yes) != ReceiptCheck::Failed)
            Focus();
        return;
    }
    // The head as this save left it is the one the window shows.
    if (saved.totals.head)
        ctx.document.KeepShownHead(kind, *number, saved.totals.head);
    if (saved.outcome == documents::PositionSaveOutcome::DeliveryUnbilled) {
        ReportDeliveryUnbilled(saved.billedDeliveryNotes);
        ClearPositionEntry(ctx);
        Focus();
        return;
    }
    if (saved.outcome == documents::PositionSaveOutcome::VoidRefused) {
        // Nothing was booked: the right to void went since the key.
        SayRightWithdrawn(UserRight::RightVoid, {}, QStringLiteral("Die Position wurde nicht gespeichert."));
        ClearPositionEntry(ctx);
        if (InTill(ctx))
            ShowReceipt(ctx, *number);
        Focus();
        return;
    }
    if (saved.outcome == documents::PositionSaveOutcome::FiguresRefused) {
        ReportMessage(saved.error);
        ClearPositionEntry(ctx);
        Focus();
        return;
    }
    if (saved.outcome != documents::PositionSaveOutcome::Saved
        && saved.outcome != documents::PositionSaveOutcome::NothingToSave) {
        ReportUpdateFailure(QStringLiteral("Position konnte nicht gespeichert werden"), PlaceTouchPositionSave, 0, saved.error);
        // Nothing was booked: no stock figure of an earlier position stays shown as if it were this one's.
        ui::SetStatusText(TillStatusBar, 2, QStringLiteral("Position nicht gespeichert"));
    } else if (!saved.stock.statusTexts.isEmpty()) {
        // The stock figures go to the status bar: a touch entry does not stop for them.
        ui::SetStatusText(TillStatusBar, 2, saved.stock.statusTexts.last());
    }
    ClearPositionEntry(ctx);
    if (InTill(ctx)) {
        ShowReceipt(ctx, *number);
    } else {
        ctx.document.CurrentDocumentNumber = *number;
        ShowDocumentPositionsOf(ctx.document, kind);
        if (saved.outcome == documents::PositionSaveOutcome::Saved) {
            ShowDocumentTotalsOf(ctx.document, kind, saved.totals.totals.Betrag, saved.totals.totals.Inklusive);
            ReportReopenedInvoice(*number, saved.totals.reopenedWithOpen, saved.totals.overSettledBy);
        }
    }
    Focus();
}

// The unit price of a position. A typed gross price prices the position
// gross: quantity x that price is its gross, exactly. A typed net price is
// taken as it is. Else the article's price (the purchase price for
// documents to suppliers) with the customer's special price; the till sells
// it at its gross price (net plus VAT, to the cent), so the receipt's gross
// is quantity x the price the customer sees.
void PriceOfPosition(TouchDocumentContext& ctx, documents::PositionEntry& position, const QString& quantity)
{
    const QString gross = Text(C(ctx, DocFieldGrossPrice));
    const QString net = Text(C(ctx, DocFieldNetPrice));
    position.Rabatt = Text(C(ctx, DocFieldDiscount1));
    if (!platform::Money::ReadStored(gross).IsZero()) {
        position.GrossPreis = gross;
        return;
    }
    if (!platform::Money::ReadStored(net).IsZero()) {
        position.Preis = net;
        return;
    }
    if (WorksWithSuppliers(ctx)) {
        position.Preis = CurrentArticle.EK;
        return;
    }
    position.Preis = CurrentArticle.VK;
    ui::SetControlText(C(ctx, DocFieldQuantity), quantity);
    ui::SetControlText(C(ctx, DocFieldNetPrice), CurrentArticle.VK);
    ui::SetControlText(C(ctx, DocFieldVatRate), CurrentArticle.WGMwst);
    masterdata::ApplySpecialPrice(ctx.document);
    position.Preis = Text(C(ctx, DocFieldNetPrice));
    position.Rabatt = Text(C(ctx, DocFieldDiscount1));
    position.Mwst = CurrentArticle.WGMwst;
    if (InTill(ctx))
        position.GrossPreis = TillGrossPrice(position.Preis, position.Mwst, Settings.AmountDecimals);
}

void RingUpArticle(TouchDocumentContext& ctx, const QString& articleNo)
{
    if (const masterdata::RecordLoad load = masterdata::LoadArticle(articleNo); load != masterdata::RecordLoad::Found) {
        // A failed read was reported; only a missing article is said to be gone.
        if (load == masterdata::RecordLoad::ReadFailed) {
            Focus();
            return;
        }
        // A key whose article was deleted since the key was laid out.
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikel"))
                          .Blank()
                          .Value(articleNo)
                          .Blank()
                          .Fixed(QStringLiteral("ist nicht mehr vorhanden!")));
        Focus();
        return;
    }
    // Sold at 0 % VAT: said as the desk says it, and the sale goes on.
    if (platform::TrimBlanks(CurrentArticle.ArtWG).isEmpty())
        ReportMessage(NoProductGroupText(CurrentArticle.Artikelnummer, QString::fromUtf8(kPositionWithoutGroup)));
    documents::PositionEntry position;
    position.ArtNr = CurrentArticle.Artikelnummer;
    position.Artikelbezeichnung = CurrentArticle.Artikelbezeichnung;
    position.Menge = EntryQuantity(ctx);
    position.Mwst = CurrentArticle.WGMwst;
    position.ME = CurrentArticle.ME;
    position.Unterlager = CurrentArticle.Lagerplatz;
    // The receipt as stored before the price is found: a customer the desk
    // took for it meanwhile sells at that customer's special price.
    if (CheckShownReceipt(ctx) == ReceiptCheck::Failed)
        return;
    PriceOfPosition(ctx, position, position.Menge);
    // A discount from a special price is checked as a typed one is.
    if (const FieldReading discount = ReadTypedField(position.Rabatt, RuleOf("*_Pos", "Rabatt"), SettingsDecimals());
        !discount.Taken()) {
        ReportMessage(discount.outcome == FieldReading::Outcome::Refused ? discount.message : InvalidDiscountText);
        ClearPositionEntry(ctx);
        Focus();
        return;
    }
    BookPosition(ctx, position);
}

std::optional<QString> SearchArticle(const QString& startText)
{
    masterdata::ArticleSearchRequest request;
    request.initialText = startText;
    return masterdata::RunArticleSearchDialog(request);
}

void ArticleKey(TouchDocumentContext& ctx, int key)
{
    // While a position is changed in the panel the keys are hidden.
    if (PanelOpen())
        return;
    const int number = ctx.till.TouchKeyPageOffset + (key - TouchFirstKey + 1);
    const KeyRead read = ReadKey(number);
    if (!read.ok) {
        ReportQueryFailure(PlaceTouchArticleKey, read.error);
        return;
    }
    // Another workstation may have laid the key out anew since it was shown:
    // what the key says now is shown first, and nothing the cashier did not
    // see is sold.
    if (read.Kurzbezeichnung != Text(key)) {
        ShowKeyPage(ctx.till, ctx.till.TouchKeyPageOffset, kPagingPlace);
        ReportMessage(KeysChangedText);
        Focus();
        return;
    }
    // An empty key of a layer deleted since (only an empty layer may be
    // deleted) says so rather than doing nothing.
    if (read.Artikelnummer.isEmpty() && ctx.till.TouchKeyPageOffset > 0) {
        const KeyPageRead layer = ReadKeyPage(ctx.till.TouchKeyPageOffset);
        if (!layer.ok) {
            ReportQueryFailure(PlaceTouchArticleKey, layer.error);
            return;
        }
        if (layer.rows.empty()) {
            ShowKeyPage(ctx.till, 0, kPagingPlace);
            ReportMessage(KeyLayerGoneText);
            Focus();
            return;
        }
    }
    if (!read.Artikelnummer.isEmpty())
        RingUpArticle(ctx, read.Artikelnummer);
    Focus();
}

// Artikel key and Return: the number or EAN in the entry line, else the search.
void ArticleByEntry(TouchDocumentContext& ctx)
{
    if (PanelOpen())
        return;
    const QString entry = TakeEntryLine().trimmed();
    QString articleNo = entry;
    const masterdata::RecordLoad load =
        entry.isEmpty() ? masterdata::RecordLoad::NotFound : masterdata::LoadArticle(entry);
    if (load == masterdata::RecordLoad::ReadFailed) {
        // Reported; no search for an article that may well be there.
        Focus();
        return;
    }
    if (load == masterdata::RecordLoad::NotFound) {
        const std::optional<QString> chosen = SearchArticle(entry);
        if (!chosen || chosen->isEmpty()) {
            Focus();
            return;
        }
        articleNo = *chosen;
    }
    RingUpArticle(ctx, articleNo);
}

// F12: the chosen article lands in the entry line, to be rung up with Artikel or Return.
void ArticleSearchKey()
{
    const std::optional<QString> chosen = SearchArticle(QString());
    if (chosen)
        ui::SetControlText(TouchEntryLine, *chosen);
    Focus();
}

// ---------------------------------------------------------------------------
// Partner key

// The partner row into CurrentCustomer (a supplier's too).
masterdata::RecordLoad LoadPartner(const QString& number, bool supplier)
{
    if (!supplier) {
        CurrentCustomer = {};
        return masterdata::LoadCustomer(number);
    }
    const masterdata::RecordLoad found = masterdata::LoadSupplier(number);
    CurrentCustomer = {};
    if (found == masterdata::RecordLoad::Found) {
        TakeSupplierAddress();
        CurrentCustomer.Kundennummer = CurrentSupplier.LiefNr;
        CurrentCustomer.UID = CurrentSupplier.UID;
        CurrentCustomer.MwstBerechnung = CurrentSupplier.MwstBerechnung;
    }
    return found;
}


QString AddressOfCurrentPartner()
{
    return TouchAddressBlock(CurrentCustomer.Name1, CurrentCustomer.Name2, CurrentCustomer.Strasse,
                             CurrentCustomer.Land, CurrentCustomer.PLZ, CurrentCustomer.Ort);
}


// ---------------------------------------------------------------------------
// Instant void (the till only)

} // namespace

void InstantVoid(TouchDocumentContext& ctx)
{
    if (!MayVoid())
        return;
    // A changed receipt is shown anew before its last position is voided.
    if (CheckShownReceipt(ctx, SayChanged::Yes) != ReceiptCheck::There)
        return;
    const QString number = Text(C(ctx, DocFieldNumber));
    if (number.isEmpty())
        return;
    const LastPositionRead last = ReadLastPosition(number);
    if (!last.ok) {
        ReportQueryFailure(PlaceTouchLastPosition, last.error);
        return;
    }
    if (!last.found)
        return;
    if (!last.Setartikel.isEmpty() || last.PosNr.contains(QLatin1Char('.'))) {
        ReportMessage(SetVoidText);
        return;
    }
    if (IsVoidDescription(last.Artikelbezeichnung)) {
        ReportMessage(VoidOfVoidText);
        Focus();
        return;
    }
    documents::PositionEntry position;
    position.ArtNr = last.ArtNr;
    position.Artikelbezeichnung = last.Artikelbezeichnung;
    position.Menge = (-platform::Money::ReadStored(last.Menge)).ToText(Settings.QtyDecimals);
    position.Preis = last.Preis;
    // Priced at the unit gross the last position was sold at, so that the
    // void takes back exactly its gross.
    position.GrossPreis = VoidGrossPrice({last.Preis, last.Mwst, last.Menge, last.Rabatt, last.Rabatt2, last.Brutto},
                                         Settings.AmountDecimals);
    position.Rabatt = last.Rabatt;
    position.Rabatt2 = last.Rabatt2;
    position.Mwst = last.Mwst;
    position.ME = last.ME;
    // The pieces go back onto the place the line took them from.
    position.Unterlager = last.Unterlager;
    ctx.till.PendingPositionPrefix = QStringLiteral("STORNO ");
    BookPosition(ctx, position);
}

int Base(const TouchDocumentContext& ctx)
{
    return ctx.document.CurrentDocBase;
}

DocumentKind Kind(const TouchDocumentContext& ctx)
{
    return KindOfDocBase(Base(ctx)).value_or(DocumentKind::CashSale);
}

int C(const TouchDocumentContext& ctx, DocControlOffset offset)
{
    return Base(ctx) + offset;
}

QString Text(int control)
{
    return ui::ControlText(control);
}

void Focus()
{
    ui::FocusControl(TouchFocusHolder);
}

void ClearPositionEntry(TouchDocumentContext& ctx)
{
    for (DocControlOffset offset : {DocFieldQuantity, DocFieldGrossPrice, DocFieldDiscount1, DocFieldNetPrice,
                                    DocFieldArticleNo, DocFieldPosNo})
        ui::SetControlText(C(ctx, offset), QString());
    if (!InTill(ctx))
        for (DocControlOffset offset : {DocFieldDiscount2, DocFieldArticleText, DocFieldUnit, DocFieldVatRate,
                                        DocFieldStoragePlace, DocFieldStock, DocFieldPositionNet})
            ui::SetControlText(C(ctx, offset), QString());
    ui::SetControlText(TouchEntryLine, QString());
    ctx.till.PendingPositionPrefix.clear();
    ctx.document.CurrentPositionNumber = 0;
}

void TakePartner(TouchDocumentContext& ctx, const QString& typedText)
{
    const QString typed = UpperKey(typedText);
    ui::CopyTextToClipboard(typed);
    const bool supplier = WorksWithSuppliers(ctx);
    QString number;
    const masterdata::RecordLoad load =
        typed.isEmpty() ? masterdata::RecordLoad::NotFound : LoadPartner(typed, supplier);
    if (load == masterdata::RecordLoad::Found) {
        number = CurrentCustomer.Kundennummer;
        ui::SetControlText(TouchEntryLine, QString());
    } else if (load == masterdata::RecordLoad::NotFound) {
        // Only an unknown partner is searched for: a failed read was
        // reported, and the document keeps its partner (below).
        masterdata::PartnerSearchRequest request;
        request.targetControl = C(ctx, DocFieldPartnerNo);
        request.initialText = typed;
        const std::optional<QString> chosen = supplier ? masterdata::RunSupplierSearchDialog(request)
                                                       : masterdata::RunCustomerSearchDialog(request);
        if (chosen && !chosen->isEmpty()
            && LoadPartner(UpperKey(*chosen), supplier) == masterdata::RecordLoad::Found)
            number = CurrentCustomer.Kundennummer;
    }
    ui::SetControlState(TouchPrintAddress, 1);
    if (number.isEmpty()) {
        // Nothing chosen: the document keeps its partner and its address.
        ui::SetControlText(C(ctx, DocFieldPartnerNo), ctx.document.CurrentPartnerNo.isEmpty()
                                                      ? Text(C(ctx, DocFieldPartnerNo))
                                                      : ctx.document.CurrentPartnerNo);
        Focus();
        return;
    }
    QString address = AddressOfCurrentPartner();
    // A customer billed at another customer's number: this address is where
    // the goods go, the billing customer becomes the partner.
    const QString billTo = supplier ? QString() : UpperKey(CurrentCustomer.Rechnungsadresse);
    if (!billTo.isEmpty() && billTo != number) {
        ctx.head.Lieferadresse = address;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Kunden-Nr. ist als Lieferadresse angelegt!"))
                          .Break()
                          .Fixed(QStringLiteral("Kunden-Nr. wird auf hinterlegte Rechnungsadresse geändert")));
        if (LoadPartner(billTo, false) == masterdata::RecordLoad::Found) {
            number = CurrentCustomer.Kundennummer;
            address = AddressOfCurrentPartner();
        }
    }
    ui::SetControlText(C(ctx, DocFieldPartnerNo), number);
    ui::SetControlText(C(ctx, DocFieldAddress), address);
    ShowTouchCondition(C(ctx, DocFieldDeliveryTerms), CurrentCustomer.LKond);
    if (!InTill(ctx)) {
        // The till keeps its payment kind and its operator.
        ShowTouchCondition(C(ctx, DocFieldPaymentTerms), CurrentCustomer.ZKond);
        if (!CurrentCustomer.Vertreter.isEmpty())
            ui::SetControlText(C(ctx, DocFieldStaff), CurrentCustomer.Vertreter);
    }
    ctx.document.CurrentPartnerNo = number;
    const QString documentNo = Text(C(ctx, DocFieldNumber));
    // The delivery charge of the partner's condition goes into a stored
    // document now; a document without a head gets it with its head.
    if (!CurrentCustomer.LKond.isEmpty() && !documentNo.isEmpty()) {
        const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(CurrentCustomer.LKond);
        if (!charge.ok) {
            ReportQueryFailure(kDeliveryChargePlace, charge.error);
        } else {
            ctx.document.DeliveryChargeAmount = charge.amount;
            ctx.document.DeliveryChargeVatRate = charge.vatRate;
            ctx.document.CurrentDocumentNumber = documentNo;
            if (!platform::Money::ReadStored(charge.amount).IsZero())
                AddDeliveryChargePositionIn(ctx.State(), Kind(ctx));
        }
    }
    QString error;
    const DocumentKindInfo& info = KindInfo(Kind(ctx));
    Messages.LastSql = QStringLiteral("UPDATE %1 SET %2 = ?, Adresse = ? WHERE BelegNr = ?")
                           .arg(info.HeadTable(), info.PartnerColumn());
    std::optional<HeadFingerprint> written;
    if (UpdateReceiptPartner(Base(ctx), documentNo, number, address, &error,
                             ctx.document.ShownHead(Kind(ctx), documentNo), &written))
        ctx.document.KeepShownHead(Kind(ctx), documentNo, written);
    else if (CheckShownReceipt(ctx, SayChanged::Yes) == ReceiptCheck::There)
        ReportUpdateFailure(QStringLiteral("Beleg ") + documentNo + QStringLiteral(" konnte nicht geändert werden"),
                            kPartnerUpdatePlace, 0, error);
    Focus();
}

std::vector<TouchRoute> SharedKeyRoutes()
{
    // Keys that work on the pad's entry line alone.
    const auto pad = [](std::function<void()> run) { return [run](TouchDocumentContext&) { run(); }; };
    std::vector<TouchRoute> routes;
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        routes.push_back(TouchClick(TouchDigit0 + d, pad([digit] { AppendDigits(digit); })));
        routes.push_back(TouchCommand(CmdTouchDigitFirst + d, pad([digit] { AppendDigits(digit); })));
        routes.push_back(TouchCommand(CmdTouchPadDigitFirst + d, pad([digit] { AppendDigits(digit); })));
    }
    routes.push_back(TouchClick(TouchDigit00, pad([] { AppendDigits(QStringLiteral("00")); })));
    routes.push_back(TouchCommand(CmdTouchBackspace, pad(Backspace)));
    routes.push_back(TouchClick(TouchClear, pad(ClearEntry)));
    routes.push_back(TouchClick(TouchQuantity, TakeQuantity));
    routes.push_back(TouchClick(TouchGrossPrice, [](TouchDocumentContext& ctx) {
        TakePrice(ctx, DocFieldGrossPrice, DocFieldNetPrice);
    }));
    routes.push_back(TouchClick(TouchDiscount, TakeDiscount));
    routes.push_back(TouchClick(TouchVoid, [](TouchDocumentContext& ctx) { ToggleSign(ctx, QStringLiteral("STORNO ")); }));
    routes.push_back(TouchClick(TouchReturn, [](TouchDocumentContext& ctx) { ToggleSign(ctx, QStringLiteral("RETOUR ")); }));
    routes.push_back(TouchClick(TouchNextPage, NextPage));
    routes.push_back(TouchClick(TouchPreviousPage, PreviousPage));
    for (int key = TouchFirstKey; key <= TouchLastKey; ++key)
        routes.push_back(TouchClick(key, [key](TouchDocumentContext& ctx) { ArticleKey(ctx, key); }));
    routes.push_back(TouchClick(TouchArticle, ArticleByEntry));
    routes.push_back(TouchCommand(CmdTouchEnter, ArticleByEntry));
    routes.push_back(TouchCommand(CmdArticleSearchKey, pad(ArticleSearchKey)));
    routes.push_back(TouchClick(TouchPartner, [](TouchDocumentContext& ctx) { TakePartner(ctx, Text(TouchEntryLine)); }));
    return routes;
}

// The net price key of window 115.
void TakeNetPrice(TouchDocumentContext& ctx)
{
    TakePrice(ctx, DocFieldNetPrice, DocFieldGrossPrice);
}

std::vector<Route> InTouchWindow(int contextWindow, std::vector<TouchRoute> routes)
{
    std::vector<Route> wrapped;
    wrapped.reserve(routes.size());
    for (TouchRoute& route : routes)
        wrapped.push_back({route.number, route.trigger, [contextWindow, run = std::move(route.run)] {
                               // The controls of the handler's window are the ones meant by number.
                               ui::ControlTargetScope scope(contextWindow, ui::ControlTargetScope::Restore::WhenOpen);
                               TouchDocumentContext& ctx = ContextOf(contextWindow);
                               // The kind in front, as the loop keeps it for a
                               // desk window (the journal print reads it).
                               OpenDocument.CurrentDocBase = ctx.document.CurrentDocBase;
                               run(ctx);
                           }});
    return wrapped;
}

TouchDocumentContext& TouchContextOf(int window)
{
    return ContextOf(window);
}

TouchDocumentContext& FreshContext(int window)
{
    TouchDocumentContext& ctx = ContextOf(window);
    ctx = TouchDocumentContext{};
    ctx.window = window == TouchTillWindowNo ? TouchTillWindowNo : TouchDocumentEntryWindowNo;
    return ctx;
}

void RememberWindowBeneath(int window)
{
    TouchWindows.beneath = window;
}

bool ReturnToWindowBeneath()
{
    const int beneath = TouchWindows.beneath;
    TouchWindows.beneath = 0;
    if (beneath == 0 || !ui::WindowExists(beneath))
        return false;
    UiState.CurrentChildWindow = beneath;
    if (const std::optional<DocumentKind> kind = KindOfWindow(beneath))
        OpenDocument.CurrentDocBase = static_cast<int>(*kind);
    else if (beneath == TouchTillWindowNo)
        OpenDocument.CurrentDocBase = TouchWindows.till.document.CurrentDocBase;
    ui::BringWindowToFront(beneath);
    if (beneath == TouchTillWindowNo) {
        ui::SetControlTargetWindow(TouchTillWindowNo);
        Focus();
    }
    return true;
}

bool HasWindowBeneath()
{
    return TouchWindows.beneath != 0;
}

void ResetTouchWindows()
{
    TouchWindows = {};
}

} // namespace vendrana::loop::touch

namespace vendrana::loop {

int TouchDocumentBaseOf(int window)
{
    if (window != TouchTillWindowNo && window != TouchDocumentEntryWindowNo)
        return 0;
    return touch::TouchContextOf(window).document.CurrentDocBase;
}

void InstallTouchHandlers()
{
    touch::InstallTillHandlers();
    touch::InstallTouchDocumentHandlers();
}

} // namespace vendrana::loop
