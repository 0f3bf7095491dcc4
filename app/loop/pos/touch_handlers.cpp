// The touch till and what it shares with touch document entry: number pad
// and entry line, quantity, price and discount keys, Storno and Retour, key
// pages, article keys, the partner key and the position they save; the
// till's payment keys with their settlement and receipt, and the operator
// switch. The shared handlers address the document's controls relative to
// OpenDocument.CurrentDocBase, so that window 115 with any touch base runs
// on them too.
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_window.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/search_dialogs.h"
#include "app/masterdata/special_prices.h"
#include "app/pos/default_partner.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/receipt_print.h"
#include "app/pos/till_rules.h"
#include "app/pos/till_store.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/shell/commands.h"
#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/window_numbers.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"

#include <QRegularExpression>
#include <QTime>
#include <optional>

namespace vendrana::loop::touch {

namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kPagingPlace = 44932;
constexpr int kDeliveryChargePlace = 44612;
constexpr int kPartnerUpdatePlace = 44649;
constexpr int kHeadReadPlace = 51533;

// ---------------------------------------------------------------------------
// Whose controls and document state a handler works on

// The document state of one touch window.
struct TouchContext {
    OpenDocumentRecord document;
    OpenDocumentHeadRecord head;
    TillStateRecord till;
    PositionBeingChangedRecord changed;
};

TouchContext Capture()
{
    return {OpenDocument, OpenDocumentHead, TillState, PositionBeingChanged};
}

void Apply(const TouchContext& context)
{
    OpenDocument = context.document;
    OpenDocumentHead = context.head;
    TillState = context.till;
    PositionBeingChanged = context.changed;
}

// The content window that window 115 was opened over, with the document
// state of whichever of the two is not the one whose state is live.
struct WindowBeneath {
    int window = 0;
    TouchContext other;
};
struct TouchWindowsRecord {
    std::optional<WindowBeneath> beneath;
    int liveOwner = 0;   // the window whose state OpenDocument etc. hold
    int handling = 0;    // the touch window whose handler runs
};
TouchWindowsRecord TouchWindows;

// Makes the state of `window` live when window 115 and the window beneath
// it take turns.
void MakeLive(int window)
{
    if (!TouchWindows.beneath || window == TouchWindows.liveOwner)
        return;
    if (window != TouchDocumentEntryWindowNo && window != TouchWindows.beneath->window)
        return;
    if (!ui::WindowExists(TouchDocumentEntryWindowNo)) {
        // Window 115 went without its close handler (another window's
        // command closed it): the window beneath gets its state back.
        if (window == TouchWindows.beneath->window && TouchWindows.liveOwner == TouchDocumentEntryWindowNo)
            Apply(TouchWindows.beneath->other);
        TouchWindows = {};
        return;
    }
    const TouchContext live = Capture();
    Apply(TouchWindows.beneath->other);
    TouchWindows.beneath->other = live;
    TouchWindows.liveOwner = window;
}

class WindowScope {
public:
    explicit WindowScope(int window) : previousHandling_(TouchWindows.handling)
    {
        MakeLive(window);
        TouchWindows.handling = window;
        previousTarget_ = ui::SetControlTargetWindow(window);
    }
    ~WindowScope()
    {
        TouchWindows.handling = previousHandling_;
        if (previousTarget_ >= 0 && ui::WindowExists(previousTarget_))
            ui::SetControlTargetWindow(previousTarget_);
    }
    WindowScope(const WindowScope&) = delete;
    WindowScope& operator=(const WindowScope&) = delete;

private:
    int previousHandling_;
    int previousTarget_ = -1;
};

bool InTill()
{
    if (TouchWindows.handling != 0)
        return TouchWindows.handling == TouchTillWindowNo;
    return ui::ForegroundWindowNumber() == TouchTillWindowNo;
}

int C(DocControlOffset offset)
{
    return Base() + offset;
}

QString TakeEntryLine()
{
    const QString entry = Text(TouchEntryLine);
    ui::SetControlText(TouchEntryLine, QString());
    return entry;
}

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

void ClearEntry()
{
    ui::SetControlText(TouchEntryLine, QString());
    Focus();
}

// ---------------------------------------------------------------------------
// Quantity, price, discount, Storno and Retour

// The typed digits as a number with `decimals` decimals; a number beyond
// what an amount may hold is refused with `refusal` and the entry line is
// cleared (nothing else changes).
std::optional<QString> TakeTypedNumber(int decimals, const QString& refusal)
{
    const QString digits = TakeEntryLine();
    if (!PadNumber(digits, decimals)) {
        ReportMessage(refusal);
        Focus();
        return std::nullopt;
    }
    return ScaleTypedNumber(digits, decimals);
}

void TakeQuantity()
{
    const int field = C(DocFieldQuantity);
    const std::optional<QString> quantity = TakeTypedNumber(Settings.QtyDecimals, InvalidQuantityText);
    if (!quantity)
        return;
    ui::SetControlDisabled(field, false);
    const QString sign = Text(field) == QLatin1String("-") ? QStringLiteral("-") : QString();
    ui::SetControlText(field, sign + *quantity);
    Focus();
}

// A typed unit price: the gross price empties the net price and the other way round.
void TakePrice(DocControlOffset target, DocControlOffset other)
{
    const std::optional<QString> price = TakeTypedNumber(Settings.AmountDecimals, InvalidAmountText);
    if (!price)
        return;
    ui::SetControlDisabled(C(target), false);
    if (!Text(C(other)).isEmpty())
        ui::SetControlText(C(other), QString());
    ui::SetControlText(C(target), *price);
    Focus();
}

// A whole percentage as typed (no decimals are implied), 0 to 100: a larger
// one would turn the position into a payout.
void TakeDiscount()
{
    const QString typed = TakeEntryLine();
    if (!DiscountPercent(typed)) {
        ReportMessage(InvalidDiscountText);
        Focus();
        return;
    }
    ui::SetControlDisabled(C(DocFieldDiscount1), false);
    ui::SetControlText(C(DocFieldDiscount1), typed);
    Focus();
}

bool MayVoid()
{
    if (HasRight(UserRight::RightVoid))
        return true;
    ReportMessage(QStringLiteral("Sie haben keine Berechtigung zum Stornieren"));
    return false;
}

void ToggleSign(const QString& prefix)
{
    if (!MayVoid())
        return;
    const int field = C(DocFieldQuantity);
    if (Text(field) == QLatin1String("-")) {
        ui::SetControlText(field, QString());
        TillState.PendingPositionPrefix.clear();
    } else {
        ui::SetControlText(field, QStringLiteral("-"));
        TillState.PendingPositionPrefix = prefix;
    }
    Focus();
}

// ---------------------------------------------------------------------------
// Key pages

void NextPage()
{
    ShowKeyPage(NextKeyPage(TillState.TouchKeyPageOffset, TillState.TouchKeyCount), kPagingPlace);
    Focus();
}

void PreviousPage()
{
    ShowKeyPage(PreviousKeyPage(TillState.TouchKeyPageOffset, TillState.TouchKeyCount), kPagingPlace);
    Focus();
}

// ---------------------------------------------------------------------------
// The document on screen

void ShowReceipt(const QString& number)
{
    const ReceiptListRead read = ReadReceiptList(number);
    if (!read.ok) {
        ReportQueryFailure(45480, read.error);
        return;
    }
    const int list = C(DocListPositions);
    ui::ClearListRows(list);
    for (const QStringList& row : read.rows)
        ui::AddListRow(list, row);
    if (!read.rows.empty())
        ui::ShowListRow(list, static_cast<int>(read.rows.size()) - 1);
    ui::SetControlText(C(DocFieldNetTotal), read.net);
    ui::SetControlText(C(DocFieldGrossTotal), read.gross);
}

bool WorksWithSuppliers()
{
    return !InTill() && TouchBaseWorksWithSuppliers(Base(), PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
}

// After a new head: the delivery charge of its delivery condition.
void AddDeliveryChargeOfCondition(const QString& lk)
{
    const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(lk);
    if (!charge.ok)
        ReportQueryFailure(kHeadReadPlace, charge.error);
    OpenDocument.DeliveryChargeAmount = charge.amount;
    OpenDocument.DeliveryChargeVatRate = charge.vatRate;
    if (!platform::Money::ReadStored(charge.amount).IsZero() && DocumentSteps.AddDeliveryChargePosition)
        DocumentSteps.AddDeliveryChargePosition(Kind());
}

// The document's number; a new head is stored first when it has none.
std::optional<QString> DocumentNumber()
{
    const QString shown = Text(C(DocFieldNumber));
    if (!shown.isEmpty())
        return shown;
    documents::HeadValues values;
    values.partnerNo = Text(C(DocFieldPartnerNo)).toUpper();
    values.Datum = Text(C(DocFieldDate));
    values.Adresse = Text(C(DocFieldAddress));
    values.LK = Text(C(DocFieldDeliveryTerms));
    // A till receipt is paid only at its payment key: until then its payment
    // kind stays empty, so that neither the cash level nor the takings count
    // a receipt that is never paid.
    values.ZK = InTill() ? QString() : Text(C(DocFieldPaymentTerms));
    values.Benutzer = Text(C(DocFieldStaff));
    values.Lieferadresse = OpenDocumentHead.Lieferadresse;
    const documents::HeadSave save =
        documents::SaveNewHead(Kind(), QString(), OpenDocument.DocNumberCounter, values);
    if (save.outcome != documents::HeadSaveOutcome::Saved) {
        ReportUpdateFailure(QStringLiteral("Beleg konnte nicht angelegt werden"), 44120, 0, save.error);
        return std::nullopt;
    }
    ui::SetControlText(C(DocFieldNumber), save.number);
    OpenDocument.CurrentDocumentNumber = save.number;
    OpenDocumentHead.Datum = values.Datum;
    OpenDocumentHead.Adresse = values.Adresse;
    OpenDocumentHead.LK = values.LK;
    OpenDocumentHead.ZK = values.ZK;
    OpenDocumentHead.Benutzer = values.Benutzer;
    OpenDocumentHead.Lieferadresse.clear();
    AddDeliveryChargeOfCondition(values.LK);
    return save.number;
}

// Quantity of the next position: empty counts as 1, "-" as -1.
QString EntryQuantity()
{
    const QString typed = Text(C(DocFieldQuantity));
    const QString one = ScaleTypedNumber(QStringLiteral("1") + QString(Settings.QtyDecimals, QLatin1Char('0')),
                                         Settings.QtyDecimals);
    if (typed.isEmpty())
        return one;
    if (typed == QLatin1String("-"))
        return QLatin1Char('-') + one;
    return typed;
}

// The shared position save books the position, the document's totals, the
// stock and (for a cash sale) the provisional cash in one transaction.
void BookPosition(documents::PositionEntry entry)
{
    const DocumentKind kind = Kind();
    const std::optional<QString> number = DocumentNumber();
    if (!number)
        return;
    const documents::TextListRead stored = documents::ReadPositionNumbers(kind, *number);
    if (!stored.ok) {
        ReportQueryFailure(44160, stored.error);
        return;
    }
    entry.PosNr = QString::number(documents::NextPositionNumber(0, stored.values));
    documents::PositionSaveRequest request;
    request.kind = kind;
    request.touch = true;
    request.number = *number;
    request.entry = entry;
    request.textPrefix = TillState.PendingPositionPrefix;
    request.partnerNo = Text(C(DocFieldPartnerNo)).toUpper();
    request.journalDate = Text(C(DocFieldDate));
    request.journalText = documents::PositionJournalText(kind, *number, QString(), true);
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    const documents::PositionSaveResult saved = documents::SavePosition(request);
    if (saved.outcome != documents::PositionSaveOutcome::Saved
        && saved.outcome != documents::PositionSaveOutcome::NothingToSave)
        ReportUpdateFailure(QStringLiteral("Position konnte nicht gespeichert werden"), 44188, 0, saved.error);
    // The stock figures go to the status bar: a touch entry does not stop for them.
    if (!saved.stock.statusTexts.isEmpty())
        ui::SetStatusText(TillStatusBar, 2, saved.stock.statusTexts.last());
    ClearPositionEntry();
    if (InTill()) {
        ShowReceipt(*number);
    } else {
        OpenDocument.CurrentDocumentNumber = *number;
        ShowDocumentPositions(kind);
        if (saved.outcome == documents::PositionSaveOutcome::Saved)
            ShowDocumentTotals(kind, saved.totals.totals.Betrag, saved.totals.totals.Inklusive);
    }
    Focus();
}

// The unit price of a position. A typed gross price prices the position
// gross: quantity x that price is its gross, exactly. A typed net price is
// taken as it is. Else the article's price (the purchase price for
// documents to suppliers) with the customer's special price; the till sells
// it at its gross price (net plus VAT, to the cent), so the receipt's gross
// is quantity x the price the customer sees.
void PriceOfPosition(documents::PositionEntry& position, const QString& quantity)
{
    const QString gross = Text(C(DocFieldGrossPrice));
    const QString net = Text(C(DocFieldNetPrice));
    position.Rabatt = Text(C(DocFieldDiscount1));
    if (!platform::Money::ReadStored(gross).IsZero()) {
        position.GrossPreis = gross;
        return;
    }
    if (!platform::Money::ReadStored(net).IsZero()) {
        position.Preis = net;
        return;
    }
    if (WorksWithSuppliers()) {
        position.Preis = CurrentArticle.EK;
        return;
    }
    position.Preis = CurrentArticle.VK;
    ui::SetControlText(C(DocFieldQuantity), quantity);
    ui::SetControlText(C(DocFieldNetPrice), CurrentArticle.VK);
    ui::SetControlText(C(DocFieldVatRate), CurrentArticle.WGMwst);
    masterdata::ApplySpecialPrice();
    position.Preis = Text(C(DocFieldNetPrice));
    position.Rabatt = Text(C(DocFieldDiscount1));
    position.Mwst = CurrentArticle.WGMwst;
    if (InTill())
        position.GrossPreis = TillGrossPrice(position.Preis, position.Mwst, Settings.AmountDecimals);
}

void RingUpArticle(const QString& articleNo)
{
    if (!masterdata::LoadArticle(articleNo)) {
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
    documents::PositionEntry position;
    position.ArtNr = CurrentArticle.Artikelnummer;
    position.Artikelbezeichnung = CurrentArticle.Artikelbezeichnung;
    position.Menge = EntryQuantity();
    position.Mwst = CurrentArticle.WGMwst;
    position.ME = CurrentArticle.ME;
    position.Unterlager = CurrentArticle.Lagerplatz;
    PriceOfPosition(position, position.Menge);
    // A discount from a special price is checked as a typed one is.
    if (!DiscountPercent(position.Rabatt)) {
        ReportMessage(InvalidDiscountText);
        ClearPositionEntry();
        Focus();
        return;
    }
    BookPosition(position);
}

std::optional<QString> SearchArticle(const QString& startText)
{
    masterdata::ArticleSearchRequest request;
    request.initialText = startText;
    return masterdata::RunArticleSearchDialog(request);
}

void ArticleKey(int key)
{
    // While a position is changed in the panel the keys are hidden.
    if (PanelOpen())
        return;
    const int number = TillState.TouchKeyPageOffset + (key - TouchFirstKey + 1);
    const TextValueRead read = ReadKeyArticle(number);
    if (!read.ok) {
        ReportQueryFailure(44874, read.error);
        return;
    }
    if (!read.value.isEmpty())
        RingUpArticle(read.value);
    Focus();
}

// Artikel key and Return: the number or EAN in the entry line, else the search.
void ArticleByEntry()
{
    if (PanelOpen())
        return;
    const QString entry = TakeEntryLine().trimmed();
    QString articleNo = entry;
    if (entry.isEmpty() || !masterdata::LoadArticle(entry)) {
        const std::optional<QString> chosen = SearchArticle(entry);
        if (!chosen || chosen->isEmpty()) {
            Focus();
            return;
        }
        articleNo = *chosen;
    }
    RingUpArticle(articleNo);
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

// The partner row into CurrentCustomer (a supplier's too); false when none.
bool LoadPartner(const QString& number, bool supplier)
{
    if (!supplier) {
        CurrentCustomer = {};
        return masterdata::LoadCustomer(number);
    }
    const bool found = masterdata::LoadSupplier(number);
    CurrentCustomer = {};
    if (found) {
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

void InstantVoid()
{
    if (!MayVoid())
        return;
    const QString number = Text(C(DocFieldNumber));
    if (number.isEmpty())
        return;
    const LastPositionRead last = ReadLastPosition(number);
    if (!last.ok) {
        ReportQueryFailure(44351, last.error);
        return;
    }
    if (!last.found)
        return;
    if (!last.Setartikel.isEmpty() || last.PosNr.contains(QLatin1Char('.'))) {
        ReportMessage(SetVoidText);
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
    TillState.PendingPositionPrefix = QStringLiteral("STORNO ");
    BookPosition(position);
}

// ---------------------------------------------------------------------------
// Payment

void ReportSettleFailure(const SettleResult& result, const QString& number)
{
    const QString notBooked = LineBreak + QStringLiteral("Die Zahlung wurde nicht verbucht.");
    switch (result.failure) {
    case SettleFailure::None:
        return;
    case SettleFailure::LevelRead:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht gelesen werden") + notBooked, 45171, 0, result.error);
        return;
    case SettleFailure::LevelWrite:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden") + notBooked, 45233, 0, result.error);
        return;
    case SettleFailure::PaymentRow:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden") + notBooked, 45250, 0, result.error);
        return;
    case SettleFailure::SecondRow:
        ReportUpdateFailure(QStringLiteral("Zahlungsart konnte nicht verbucht werden!") + notBooked, 45268, 0, result.error);
        return;
    case SettleFailure::HeadKind:
        ReportUpdateFailure(QStringLiteral("Zahlungsart konnte in Beleg ") + number
                                + QStringLiteral(" nicht eingetragen werden") + notBooked,
                            45287, 0, result.error);
        return;
    }
}

void PrintTillReceipt(const QString& number, const CashBooking& booking)
{
    const int d = Settings.AmountDecimals;
    const ReceiptRead read = ReadReceipt(number);
    if (!read.ok) {
        ReportQueryFailure(read.failedPlace, read.error);
        return;
    }
    if (!read.currency.isEmpty())
        Settings.Currency = read.currency;
    ReceiptContent content;
    content.fontFamily = Settings.DocFont.isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
    if (!read.logoFile.trimmed().isEmpty())
        content.logoPath = DataPath(QStringLiteral("Anwenderdaten\\") + read.logoFile);
    content.headLines = read.headLines;
    content.date = Text(C(DocFieldDate));
    content.time = QTime::currentTime().toString(QStringLiteral("HH:mm"));
    content.number = number;
    content.printAddress = ui::ControlState(TouchPrintAddress) == 1;
    content.addressLines = Text(C(DocFieldAddress)).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    for (const ReceiptPositionRow& row : read.positions)
        content.positions.push_back(
            {ReceiptDescription(row.Artikelbezeichnung), row.Menge,
             ReceiptGrossPrice({row.Preis, row.Mwst, row.Menge, row.Rabatt, row.Rabatt2, row.Brutto}, d),
             ReceiptDiscount(row.Rabatt), row.Brutto});
    content.currency = Settings.Currency;
    content.total = read.Inklusive;
    content.firstKind = booking.firstKind;
    content.firstAmount = booking.printedFirst.ToText(d);
    if (!booking.secondKind.isEmpty()) {
        content.secondKind = booking.secondKind;
        content.secondAmount = booking.secondAmount.ToText(d);
    }
    content.vatLines = VatLines(read.byRate, d);
    content.operatorName = Session.UserName;
    content.footLines = read.footLines;
    QString error;
    switch (PrintReceipt(content, Settings.ReceiptPrinter, &error)) {
    case ReceiptPrintOutcome::Printed:
    case ReceiptPrintOutcome::NotStarted:
        return;
    case ReceiptPrintOutcome::PrinterMissing:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Bondrucker"))
                          .Blank()
                          .Value(Settings.ReceiptPrinter)
                          .Blank()
                          .Fixed(QStringLiteral("konnte nicht gefunden werden!")));
        return;
    case ReceiptPrintOutcome::Failed:
        ReportMessage(MessageText().Fixed(QStringLiteral("Der Bon konnte nicht gedruckt werden")).Break().Value(error));
        return;
    }
}

void CloseTill()
{
    CloseWindowAndShowInfoCenter(TouchTillWindowNo);
}

// The next receipt starts with the default customer; without one the till closes.
void StartNextReceipt()
{
    OpenDocument.EditExistingDoc = false;
    OpenDocument.CurrentDocumentNumber.clear();
    OpenDocument.CurrentPartnerNo.clear();
    ui::SetControlText(C(DocFieldNumber), QString());
    ClearPositionEntry();
    if (!SetTouchDefaultPartner(TouchTillWindowNo)) {
        CloseTill();
        return;
    }
    OpenDocument.CurrentPartnerNo = Text(C(DocFieldPartnerNo));
    OpenDocument.CurrentPositionNumber = 0;
}

void Pay(const QString& kind)
{
    const QString number = Text(C(DocFieldNumber));
    if (number.isEmpty())
        return; // no saved receipt: nothing to settle
    const int d = Settings.AmountDecimals;
    TillState.TillPaymentKind.clear();
    const std::optional<PaymentPlan> planned = PlanPayment(TakeEntryLine(), Text(C(DocFieldGrossTotal)), d);
    if (!planned) {
        ReportMessage(InvalidAmountText);
        Focus();
        return;
    }
    const PaymentPlan& plan = *planned;
    // Change leaves the drawer in cash: a card that paid more than the total
    // would leave the card total and the drawer apart.
    if (CardPaysMoreThanTotal(plan, kind)) {
        ReportMessage(CardOverpaymentText);
        Focus();
        return;
    }
    OpenDocument.CurrentDocumentNumber = number;
    ui::SetControlText(C(DocFieldPaymentTerms), kind);
    QString restKind;
    switch (plan.settlement) {
    case Settlement::Exact:
        break;
    case Settlement::Change:
        TillState.TillChangeText = plan.difference.ToText(d);
        TillState.TillPaymentKind = ChangeText;
        if (!RunChangeDialog(TillState.TillChangeText)) {
            TillState.TillPaymentKind.clear();
            Focus();
            return; // closed without OK: the receipt stays open
        }
        break;
    case Settlement::Rest: {
        TillState.TillRestText = plan.difference.ToText(d);
        const std::optional<QString> chosen = RunPaymentKindDialog(TillState.TillRestText);
        if (!chosen) {
            Focus();
            return; // no kind chosen: nothing is booked
        }
        restKind = *chosen;
        TillState.TillPaymentKind = restKind;
        break;
    }
    }
    const CashBooking booking = BookingFor(plan, kind, restKind);
    const SettleResult settled = SettleReceipt({number, booking, Session.UserName, d});
    if (!settled.ok()) {
        ReportSettleFailure(settled, number);
        TillState.TillPaymentKind.clear();
        Focus();
        return;
    }
    for (int k = TouchFirstKey; k <= TouchLastKey; ++k)
        ui::SetControlDisabled(k, false);
    if (ReceiptPrinterChosen(Settings.ReceiptPrinter))
        PrintTillReceipt(number, booking);
    TillState.TillPaymentKind.clear();
    StartNextReceipt();
    if (ui::WindowExists(TouchTillWindowNo))
        Focus();
}


// ---------------------------------------------------------------------------
// Opening and the operator switch

void OpenTill()
{
    if (!HasRight(UserRight::RightTouchTill))
        return;
    if (!OpenTouchTillWindow())
        return;
    const documents::TextRead counter = documents::ReadNumberCounter(DocumentKind::CashSale);
    if (counter.ok)
        OpenDocument.DocNumberCounter = counter.value;
    else
        ReportQueryFailure(8895, counter.error);
    OpenDocument.CurrentPartnerNo.clear();
    if (!SetTouchDefaultPartner(TouchTillWindowNo)) {
        CloseTill();
        return;
    }
    OpenDocument.CurrentPartnerNo = Text(C(DocFieldPartnerNo));
    OpenDocument.CurrentPositionNumber = 0;
}

void SwitchOperator(int button)
{
    const QString name = ui::ControlText(button);
    ui::DestroyNumberedWindow(OperatorSwitchWindowNo);
    if (name.isEmpty())
        return;
    const OperatorRead user = ReadOperator(name);
    if (!user.ok) {
        ReportQueryFailure(45705, user.error);
        return;
    }
    // A user whose password was never set may not take over the till, not
    // even without a question: an administrator has to set one first.
    bool accepted = user.found && user.passwordSet;
    if (accepted && !user.Passwort.isEmpty()) {
        const std::optional<QString> typed = AskOperatorPassword(name);
        // Cancelling the prompt is no attempt to log in: the user stays, nothing is said.
        if (!typed) {
            if (ui::WindowExists(TouchTillWindowNo))
                Focus();
            return;
        }
        LoginUser login;
        login.found = true;
        login.name = user.Name;
        login.password = user.Passwort;
        accepted = PasswordMatches(login, *typed);
    }
    if (!accepted) {
        ReportMessage(MessageText().Fixed(QStringLiteral("Benutzer")).Blank().Value(name).Blank().Fixed(
            QStringLiteral("konnte nicht angemeldet werden")));
        return;
    }
    Session.UserName = user.Name;
    ApplyRightsText(user.Berechtigungen);
    // The menus follow the new user's rights; the till opens afresh for them.
    UiState.CurrentChildWindow = 0;
    OpenMainWindow();
    if (HasRight(UserRight::RightTouchTill)) {
        OpenTill();
    } else {
        CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    }
    ShowAppMessage(name + QStringLiteral(" erfolgreich angemeldet"));
}


std::vector<Route> TillRoutes()
{
    std::vector<Route> routes = SharedKeyRoutes();
    routes.push_back(OnCommand(CmdTouchClear, ClearEntry));
    routes.push_back(OnClick(TouchInstantVoid, InstantVoid));
    routes.push_back(OnClick(TouchCashier, OpenOperatorSwitchWindow));
    routes.push_back(OnClick(TouchPayCash, [] { Pay(KindCash); }));
    routes.push_back(OnClick(TouchPayMaestro, [] { Pay(KindMaestro); }));
    routes.push_back(OnClick(TouchPayCreditCard, [] { Pay(KindCreditCard); }));
    routes.push_back(OnClick(TillBase + DocButtonCancel, CloseTill));
    return routes;
}

} // namespace

int Base()
{
    return OpenDocument.CurrentDocBase;
}

DocumentKind Kind()
{
    return KindOfDocBase(Base()).value_or(DocumentKind::CashSale);
}

QString Text(int control)
{
    return ui::ControlText(control);
}

void Focus()
{
    ui::FocusControl(TouchFocusHolder);
}

void ClearPositionEntry()
{
    for (DocControlOffset offset : {DocFieldQuantity, DocFieldGrossPrice, DocFieldDiscount1, DocFieldNetPrice,
                                    DocFieldArticleNo, DocFieldPosNo})
        ui::SetControlText(C(offset), QString());
    if (!InTill())
        for (DocControlOffset offset : {DocFieldDiscount2, DocFieldArticleText, DocFieldUnit, DocFieldVatRate,
                                        DocFieldStoragePlace, DocFieldStock, DocFieldPositionNet})
            ui::SetControlText(C(offset), QString());
    ui::SetControlText(TouchEntryLine, QString());
    TillState.PendingPositionPrefix.clear();
    OpenDocument.CurrentPositionNumber = 0;
}

void TakePartner(const QString& typedText)
{
    const QString typed = typedText.trimmed().toUpper();
    ui::CopyTextToClipboard(typed);
    const bool supplier = WorksWithSuppliers();
    QString number;
    if (!typed.isEmpty() && LoadPartner(typed, supplier)) {
        number = CurrentCustomer.Kundennummer;
        ui::SetControlText(TouchEntryLine, QString());
    } else {
        masterdata::PartnerSearchRequest request;
        request.targetControl = C(DocFieldPartnerNo);
        request.initialText = typed;
        const std::optional<QString> chosen = supplier ? masterdata::RunSupplierSearchDialog(request)
                                                       : masterdata::RunCustomerSearchDialog(request);
        if (chosen && !chosen->isEmpty() && LoadPartner(chosen->trimmed().toUpper(), supplier))
            number = CurrentCustomer.Kundennummer;
    }
    ui::SetControlState(TouchPrintAddress, 1);
    if (number.isEmpty()) {
        // Nothing chosen: the document keeps its partner and its address.
        ui::SetControlText(C(DocFieldPartnerNo), OpenDocument.CurrentPartnerNo.isEmpty()
                                                      ? Text(C(DocFieldPartnerNo))
                                                      : OpenDocument.CurrentPartnerNo);
        Focus();
        return;
    }
    QString address = AddressOfCurrentPartner();
    // A customer billed at another customer's number: this address is where
    // the goods go, the billing customer becomes the partner.
    const QString billTo = supplier ? QString() : CurrentCustomer.Rechnungsadresse.trimmed().toUpper();
    if (!billTo.isEmpty() && billTo != number) {
        OpenDocumentHead.Lieferadresse = address;
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Kunden-Nr. ist als Lieferadresse angelegt!"))
                          .Break()
                          .Fixed(QStringLiteral("Kunden-Nr. wird auf hinterlegte Rechnungsadresse geändert")));
        if (LoadPartner(billTo, false)) {
            number = CurrentCustomer.Kundennummer;
            address = AddressOfCurrentPartner();
        }
    }
    ui::SetControlText(C(DocFieldPartnerNo), number);
    ui::SetControlText(C(DocFieldAddress), address);
    ShowTouchCondition(C(DocFieldDeliveryTerms), CurrentCustomer.LKond);
    if (!InTill()) {
        // The till keeps its payment kind and its operator.
        ShowTouchCondition(C(DocFieldPaymentTerms), CurrentCustomer.ZKond);
        if (!CurrentCustomer.Vertreter.isEmpty())
            ui::SetControlText(C(DocFieldStaff), CurrentCustomer.Vertreter);
    }
    OpenDocument.CurrentPartnerNo = number;
    const QString documentNo = Text(C(DocFieldNumber));
    // The delivery charge of the partner's condition goes into a stored
    // document now; a document without a head gets it with its head.
    if (!CurrentCustomer.LKond.isEmpty() && !documentNo.isEmpty()) {
        const documents::DeliveryCharge charge = documents::ReadDeliveryCharge(CurrentCustomer.LKond);
        if (!charge.ok) {
            ReportQueryFailure(kDeliveryChargePlace, charge.error);
        } else {
            OpenDocument.DeliveryChargeAmount = charge.amount;
            OpenDocument.DeliveryChargeVatRate = charge.vatRate;
            OpenDocument.CurrentDocumentNumber = documentNo;
            if (!platform::Money::ReadStored(charge.amount).IsZero() && DocumentSteps.AddDeliveryChargePosition)
                DocumentSteps.AddDeliveryChargePosition(Kind());
        }
    }
    QString error;
    const DocumentKindInfo& info = KindInfo(Kind());
    Messages.LastSql = QStringLiteral("UPDATE %1 SET %2 = ?, Adresse = ? WHERE BelegNr = ?")
                           .arg(info.HeadTable(), info.PartnerColumn());
    if (!UpdateReceiptPartner(Base(), documentNo, number, address, &error))
        ReportUpdateFailure(QStringLiteral("Beleg ") + documentNo + QStringLiteral(" konnte nicht geändert werden"),
                            kPartnerUpdatePlace, 0, error);
    Focus();
}

std::vector<Route> SharedKeyRoutes()
{
    std::vector<Route> routes;
    for (int d = 0; d <= 9; ++d) {
        const QString digit = QString::number(d);
        routes.push_back(OnClick(TouchDigit0 + d, [digit] { AppendDigits(digit); }));
        routes.push_back(OnCommand(CmdTouchDigitFirst + d, [digit] { AppendDigits(digit); }));
        routes.push_back(OnCommand(CmdTouchPadDigitFirst + d, [digit] { AppendDigits(digit); }));
    }
    routes.push_back(OnClick(TouchDigit00, [] { AppendDigits(QStringLiteral("00")); }));
    routes.push_back(OnCommand(CmdTouchBackspace, Backspace));
    routes.push_back(OnClick(TouchClear, ClearEntry));
    routes.push_back(OnClick(TouchQuantity, TakeQuantity));
    routes.push_back(OnClick(TouchGrossPrice, [] { TakePrice(DocFieldGrossPrice, DocFieldNetPrice); }));
    routes.push_back(OnClick(TouchDiscount, TakeDiscount));
    routes.push_back(OnClick(TouchVoid, [] { ToggleSign(QStringLiteral("STORNO ")); }));
    routes.push_back(OnClick(TouchReturn, [] { ToggleSign(QStringLiteral("RETOUR ")); }));
    routes.push_back(OnClick(TouchNextPage, NextPage));
    routes.push_back(OnClick(TouchPreviousPage, PreviousPage));
    for (int key = TouchFirstKey; key <= TouchLastKey; ++key)
        routes.push_back(OnClick(key, [key] { ArticleKey(key); }));
    routes.push_back(OnClick(TouchArticle, ArticleByEntry));
    routes.push_back(OnCommand(CmdTouchEnter, ArticleByEntry));
    routes.push_back(OnCommand(CmdArticleSearchKey, ArticleSearchKey));
    routes.push_back(OnClick(TouchPartner, [] { TakePartner(Text(TouchEntryLine)); }));
    return routes;
}

// The net price key of window 115.
void TakeNetPrice()
{
    TakePrice(DocFieldNetPrice, DocFieldGrossPrice);
}

std::vector<Route> InTouchWindow(int window, std::vector<Route> routes)
{
    for (Route& route : routes)
        route.run = [window, run = std::move(route.run)] {
            WindowScope scope(window);
            run();
        };
    return routes;
}

void RememberWindowBeneath(int window, int ownBase)
{
    TouchContext context = Capture();
    context.document.CurrentDocBase = ownBase;
    TouchWindows.beneath = WindowBeneath{window, context};
    TouchWindows.liveOwner = TouchDocumentEntryWindowNo;
}

bool ReturnToWindowBeneath()
{
    const std::optional<WindowBeneath> beneath = TouchWindows.beneath;
    const bool entryWasLive = TouchWindows.liveOwner == TouchDocumentEntryWindowNo;
    TouchWindows.beneath.reset();
    TouchWindows.liveOwner = 0;
    if (!beneath || !ui::WindowExists(beneath->window))
        return false;
    if (entryWasLive)
        Apply(beneath->other);
    UiState.CurrentChildWindow = beneath->window;
    ui::BringWindowToFront(beneath->window);
    if (beneath->window == TouchTillWindowNo) {
        ui::SetControlTargetWindow(TouchTillWindowNo);
        Focus();
    }
    return true;
}

bool HasWindowBeneath()
{
    return TouchWindows.beneath.has_value();
}

void ResetTouchWindows()
{
    TouchWindows = {};
}

void InstallTillHandlers()
{
    RegisterProcessStateReset("pos.touch_windows", ResetTouchWindows);
    RegisterCommandAction(CmdTouchTill, OpenTill);
    RegisterWindowRoutes(HandlerGroup::TouchWindows, TouchTillWindowNo, InTouchWindow(TouchTillWindowNo, TillRoutes()));
    std::vector<Route> operatorRoutes;
    for (int button = OperatorFirstButton; button <= OperatorLastButton; ++button)
        operatorRoutes.push_back(OnClick(button, [button] { SwitchOperator(button); }));
    RegisterWindowRoutes(HandlerGroup::TouchWindows, OperatorSwitchWindowNo, operatorRoutes);
}

} // namespace vendrana::loop::touch

namespace vendrana::loop {

void InstallTouchHandlers()
{
    touch::InstallTillHandlers();
    touch::InstallTouchDocumentHandlers();
}

} // namespace vendrana::loop
