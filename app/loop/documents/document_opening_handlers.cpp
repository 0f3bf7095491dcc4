// Opening, deleting and converting documents: a stored document opened for
// change from the InfoCenter or an evaluation list, deleted from the
// InfoCenter, and the follow-up, collective and copied documents of the
// status window.
#include "app/base/message_places.h"
#include "app/base/changed_elsewhere.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_status_store.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_rules.h"
#include "app/documents/document_window.h"
#include "app/documents/gone_document.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_rules.h"
#include "platform/db/database.h"
#include "app/documents/shown_cash_level.h"
#include "app/documents/sale_payment_rows.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/cash_level_question.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/default_no_question.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/shell.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/main_window.h"
#include "app/shell/workspace/infocenter_window.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

#include <functional>
#include <optional>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

bool InquiryToCustomers()
{
    return PrintOptionSet(PrintOption::PrintOptInquiryToCustomers);
}

// Purchase documents are for users with the purchasing right, on every road:
// never held since the login (nothing offers them), they are refused
// silently; held then, the right is read as stored now (MayUseRight says
// the refusal).
bool MayWorkOn(DocumentKind kind)
{
    return !IsPurchaseDocument(kind)
           || (HasRight(UserRight::RightPurchasing) && MayUseRight(UserRight::RightPurchasing));
}

// The kind of the InfoCenter's document tab; nullopt on the notes tab.
std::optional<DocumentKind> TabKind()
{
    const int tab = static_cast<int>(ui::ControlState(workspace::TabPanel));
    const int code = workspace::KindOfTab(tab);
    if (code < 0)
        return std::nullopt;
    return KindOfDocBase(code);
}

int FirstSelectedRow(int list)
{
    const QList<int> rows = ui::SelectedListRows(list);
    return rows.isEmpty() ? -1 : rows.first();
}

// A stored value that the combo does not list (the cashier of a till
// receipt, who is no salesperson; a condition deleted since) is listed and
// shown, so that saving the head keeps it instead of writing another one.
void ShowStoredChoice(int combo, const QString& stored)
{
    // An empty value shows no entry: the list's first entry would be
    // stored with the next OK (a cash discount or a delivery charge nobody
    // agreed).
    if (stored.isEmpty()) {
        ui::SetControlState(combo, -1);
        return;
    }
    for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
        if (ui::ComboEntryText(combo, i) == stored) {
            ui::SetControlState(combo, i);
            return;
        }
    ui::SetControlState(combo, ui::AddComboEntry(combo, stored));
}

// The head fields as `head` holds them; the focus stays where it is.
void SetHeadFields(DocumentKind kind, const DocumentHead& head, const QString& partner)
{
    const auto set = [kind](DocControlOffset offset, const QString& text) {
        ui::SetControlText(DocControl(kind, offset), text);
    };
    set(DocFieldPartnerNo, partner);
    // The window shows the stored head: leaving the partner field with this
    // number keeps it.
    SetLoadedPartnerNo(kind, partner);
    set(DocFieldNumber, head.BelegNr);
    if (!head.Datum.isEmpty())
        ui::SetControlState(DocControl(kind, DocFieldDate), platform::ParseDateTime(platform::DayMask, head.Datum));
    ShowStoredChoice(DocControl(kind, DocFieldDeliveryTerms), head.LK);
    ShowStoredChoice(DocControl(kind, DocFieldPaymentTerms), head.ZK);
    set(DocFieldAddress, head.Adresse);
    ShowStoredChoice(DocControl(kind, DocFieldStaff), head.Benutzer);
    set(DocFieldProject, head.Projekt);
    if (kind == DocumentKind::IncomingInvoice) {
        set(DocFieldSupplierInvoiceNo, head.Rechnung);
        set(DocFieldSupplierDeliveryNo, head.Lieferschein);
    }
}


void LoadPartner(DocumentKind kind, const QString& partner)
{
    if (PartnerKindOf(kind, InquiryToCustomers()) == PartnerKind::Supplier) {
        CurrentSupplier.LiefNr = partner;
        (void)masterdata::LoadSupplier(); // the document shows its stored address; a failed read was reported
    } else {
        CurrentCustomer.Kundennummer = partner;
        (void)masterdata::LoadCustomer();
    }
}

// The window shows a stored document: its positions and totals, the number
// field and position list locked. A stored document is mostly opened for
// its positions: the focus starts in the article field (in the address an
// article number typed at once would replace the printed address). The head
// fields stay open by click or Tab; OK, or an article taken up, stores the
// head as shown and goes on with the positions.
void ShowStoredDocument(DocumentKind kind, const DocumentHead& head)
{
    OpenDocument.CurrentDocumentNumber = head.BelegNr;
    ShowDocumentPositions(kind);
    ShowDocumentTotals(kind, head.Betrag, head.Inklusive);
    ui::SetControlDisabled(DocControl(kind, DocFieldNumber), true);
    ui::SetControlDisabled(DocControl(kind, DocListPositions), true);
    ui::SetControlDisabled(DocControl(kind, DocFieldArticleNo), false);
    ui::SetControlDisabled(DocControl(kind, DocButtonArticleSearch), false);
    OpenDocument.CurrentPositionNumber = 0;
    OpenDocument.EditExistingDoc = true;
    // The head may be changed and stored again with OK.
    SetDocumentOkEnabled(kind, true);
    ui::FocusControl(DocControl(kind, DocFieldArticleNo));
}

void KeepHead(DocumentKind kind, const DocumentHead& head, const QString& partner)
{
    OpenDocument.KeepShownHead(kind, head.BelegNr, FingerprintOf(kind, head));
    OpenDocument.CurrentPartnerNo = partner;
    OpenDocumentHead.Datum = head.Datum;
    OpenDocumentHead.Adresse = head.Adresse;
    OpenDocumentHead.Lieferadresse = head.Lieferadresse;
    OpenDocumentHead.LK = head.LK;
    OpenDocumentHead.ZK = head.ZK;
    OpenDocumentHead.Benutzer = head.Benutzer;
    OpenDocumentHead.Lieferschein = head.Lieferschein;
    OpenDocumentHead.Rechnung = head.Rechnung;
    OpenDocumentHead.Projekt = head.Projekt;
}

// Opens the window of `kind` for a stored document. The head fields filled
// in afterwards stay as stored: the partner field, which has the focus when
// the window opens, takes up the partner anew only for another number than
// the stored one (LoadedPartnerNo).
void OpenStoredDocumentWindow(DocumentKind kind)
{
    OpenDocumentWindow(kind);
}

QString PartnerOfHead(DocumentKind kind, const DocumentHead& head)
{
    return KindInfo(kind).PartnerColumn() == QStringLiteral("Kundennummer") ? head.Kundennummer : head.LiefNr;
}

// Opens stored document `number` of `kind` for change. A list that offers
// the document (an evaluation, the InfoCenter) may be older than the
// document: one deleted meanwhile (Gone, so that the list drops it), or one
// of purchasing for a user without that right, is said, not silently passed over.
DocumentOpening OpenStoredDocument(DocumentKind kind, const QString& number)
{
    if (number.isEmpty())
        return DocumentOpening::Refused;
    if (IsPurchaseDocument(kind) && !MayUseRight(UserRight::RightPurchasing))
        return DocumentOpening::Refused;
    const StoredHeadRead read = ReadStoredHead(kind, number);
    if (!read.ok) {
        // A head that cannot be read is not opened: its fields would be
        // empty and a save would overwrite the stored head with them.
        ReportQueryFailure(PlaceOpenedHeadRead, read.error);
        return DocumentOpening::Refused;
    }
    if (!read.found) {
        ReportMessage(GoneDocumentText(kind, number));
        return DocumentOpening::Gone;
    }
    if (RefusesChange(read.head.Status)) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Teilgelieferte Belege können nicht geändert werden"))
                          .Break()
                          .Fixed(QStringLiteral("Ändern Sie zuerst den Status des Beleges!")));
        return DocumentOpening::Refused;
    }
    OpenDocument.CurrentDocBase = static_cast<int>(kind);
    OpenDocument.CurrentDocumentNumber = number;
    const QString partner = PartnerOfHead(kind, read.head);
    KeepHead(kind, read.head, partner);
    OpenStoredDocumentWindow(kind);
    LoadPartner(kind, partner);
    SetHeadFields(kind, read.head, partner);
    ShowStoredDocument(kind, read.head);
    if (kind == DocumentKind::CashSale)
        RememberStoredCashSaleAtDesk(number);
    return DocumentOpening::Opened;
}

} // namespace

void ShowStoredHeadOnDesk(DocumentKind kind, const QString& number)
{
    if (!ui::WindowExists(KindInfo(kind).deskWindow))
        return;
    const StoredHeadRead read = ReadStoredHead(kind, number);
    if (!read.ok) {
        ReportQueryFailure(PlaceChangedDocumentRead, read.error);
        return;
    }
    if (!read.found)
        return; // the next write finds it gone and says so
    const QString partner = PartnerOfHead(kind, read.head);
    KeepHead(kind, read.head, partner);
    LoadPartner(kind, partner);
    SetHeadFields(kind, read.head, partner);
}

bool ListedDocumentsStillThere(DocumentKind kind, const QStringList& numbers)
{
    for (const QString& number : numbers) {
        const StoredHeadRead read = ReadStoredHead(kind, number);
        if (!read.ok) {
            ReportQueryFailure(PlaceListedDocumentsRead, read.error);
            return false;
        }
        if (!read.found) {
            // The list is older than the document: it is read again as it
            // was filled, without the document another workstation deleted.
            ReportMessage(GoneDocumentText(kind, number));
            RefreshInfoCenterList();
            return false;
        }
    }
    return true;
}

namespace {

void OpenSelectedDocument()
{
    const std::optional<DocumentKind> kind = TabKind();
    if (!kind || !MayWorkOn(*kind))
        return;
    OpenDocument.CurrentDocBase = static_cast<int>(*kind);
    const int list = KindInfo(*kind).infoCenterList;
    const int row = FirstSelectedRow(list);
    if (row < 0)
        return;
    InfoCenterSelection.SelectedRow = row;
    const QString number = ui::ListCellText(list, row, 1);
    if (OpenStoredDocument(*kind, number) == DocumentOpening::Gone) {
        // The list is older than the document: it is read again as it was
        // filled, without the document another workstation deleted.
        RefreshInfoCenterList();
        return;
    }
    if (ui::WindowExists(InfoCenterWindowNo))
        ui::SetControlState(list, -1);
}

void ReportDeleteFailure(const DocumentDeleteResult& result, const QString& number)
{
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Beleg"))
                      .Blank()
                      .Value(number)
                      .Blank()
                      .Fixed(QStringLiteral("konnte nicht gelöscht werden"))
                      .Break()
                      .Value(result.failedStep + QStringLiteral("_") + result.error));
}

// An incoming invoice with positions a goods receipt booked against
// purchase orders is not deleted: no position names the order it delivered,
// so the orders would go on counting goods that are no longer in stock.
void ReportReceivedAgainstOrders(const QString& number, const QStringList& positions)
{
    const bool one = positions.size() == 1;
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Die Eingangsrechnung")).Blank().Value(number).Blank()
                      .Fixed(one ? QStringLiteral("kann nicht gelöscht werden: ihre Position")
                                 : QStringLiteral("kann nicht gelöscht werden: ihre Positionen"))
                      .Blank().Value(positions.join(QStringLiteral(", "))).Blank()
                      .Fixed(one ? QStringLiteral("wurde im Wareneingang zu einer Bestellung gebucht, und die "
                                                  "Bestellung zählt diese Ware als geliefert.")
                                 : QStringLiteral("wurden im Wareneingang zu Bestellungen gebucht, und die "
                                                  "Bestellungen zählen diese Ware als geliefert."))
                      .Break()
                      .Fixed(QStringLiteral("Eine Rücksendung an den Lieferanten erfassen Sie als neue Position mit "
                                            "negativer Menge.")));
}

// The cash part of a cash sale's payments and the drawer's level.
struct [[nodiscard]] SaleCashRead {
    bool ok = false;
    QString error;
    platform::Money cash, level;
};
SaleCashRead ReadSaleCash(const QString& number)
{
    SaleCashRead read;
    const SalePaymentRowsRead rows = ReadSalePaymentRows(number, 0);
    if (!rows.ok) {
        read.error = platform::db::LastDatabaseError(0);
        return read;
    }
    for (const KindSum& paid : SalePaymentsByKind(rows.rows))
        if (IsCashPayment(paid.kind))
            read.cash += paid.amount;
    bool ok = true;
    read.level = ReadDrawerLevel(&ok);
    if (!ok) {
        read.error = platform::db::LastDatabaseError(0);
        return read;
    }
    read.ok = true;
    return read;
}

QString CashSaleLabel()
{
    return DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::CashSale).labelIndex)];
}

// The desk's words for cash leaving a paid sale, for its deletion.
MessageText PaidSaleDeleteQuestion(MessageText question, const QString& number, const SaleCashRead& cash, bool moved)
{
    const int d = Settings.AmountDecimals;
    const bool out = cash.cash.Sign() > 0;
    if (moved)
        SayCashLevelMoved(question, cash.level, d);
    return question.Value(CashSaleLabel())
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("ist bereits bezahlt."))
        .Break()
        .Fixed(out ? QStringLiteral("Mit dem Löschen sinkt der Kassastand um")
                   : QStringLiteral("Mit dem Löschen steigt der Kassastand um"))
        .Blank()
        .Value(ShownLevelText(cash.cash.Abs(), d) + QLatin1Char(' ') + Settings.Currency)
        .Blank()
        .Text(QStringLiteral("(") + ShownLevelText(cash.level, d) + QStringLiteral(" -> ")
              + ShownLevelText(cash.level - cash.cash, d) + QStringLiteral(")."))
        .Break()
        .Fixed(out ? QStringLiteral("Bitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.")
                   : QStringLiteral("Bitte kassieren Sie den Betrag vom Kunden."))
        .Break()
        .Fixed(QStringLiteral("Wollen Sie den Beleg"))
        .Blank()
        .Value(number)
        .Break()
        .Fixed(QStringLiteral("wirklich löschen?"));
}

// A receipt no till has settled yet: a till may still be ringing it up,
// named when the receipt carries it ("… wird noch an der Kasse KASSE-2
// bearbeitet."). `lead` opens the question (a receipt changed since the
// last question).
MessageText UnpaidReceiptDeleteQuestion(MessageText lead, const QString& number, const QString& till)
{
    lead.Value(CashSaleLabel()).Blank().Value(number).Blank();
    if (till.isEmpty())
        lead.Fixed(QStringLiteral("ist noch nicht bezahlt: eine Kasse bucht ihn vielleicht gerade."));
    else
        lead.Fixed(QStringLiteral("ist noch nicht bezahlt und wird noch an der Kasse"))
            .Blank()
            .Value(till)
            .Blank()
            .Fixed(QStringLiteral("bearbeitet."));
    return std::move(lead.Break()
                         .Fixed(QStringLiteral("Wollen Sie den Beleg"))
                         .Blank()
                         .Value(number)
                         .Break()
                         .Fixed(QStringLiteral("trotzdem löschen?")));
}

// "Wollen Sie den Beleg 13 wirklich löschen?" after `lead`.
MessageText PlainDeleteQuestion(MessageText lead, const QString& number)
{
    return std::move(
        lead.Fixed(QStringLiteral("Wollen Sie den Beleg")).Blank().Value(number).Break().Fixed(QStringLiteral("wirklich löschen?")));
}

// "Der Barverkauf 13 wurde inzwischen … geändert." and a line break: the
// sale was paid, or taken up by a till, while the question was open.
MessageText ReceiptMovedLead(const QString& number)
{
    return std::move(MessageText()
                         .Value(CashSaleLabel())
                         .Blank()
                         .Value(number)
                         .Blank()
                         .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."))
                         .Break());
}

// The InfoCenter's delete of cash sale `number`: a cash sale's deletion
// pays its cash out of the drawer, named as the desk names it, on the level
// the question showed (`plain` asks when no cash moves). A receipt a till
// has not settled may still be rung up there: its till is named, and the
// deletion runs only while the receipt stands as the question named it
// (`shownReceipt`, which `erase` hands to the store; a till may pay it
// meanwhile: asked again with the sale as it stands then). The deletion's
// result, or nothing when the user said "Nein" or a read failed (reported).
std::optional<DocumentDeleteResult> DeleteCashSaleAsked(
    const QString& number, const MessageText& plain, std::optional<ShownReceiptState>& shownReceipt,
    const std::function<DocumentDeleteResult(const std::optional<platform::Money>&)>& erase)
{
    bool receiptMoved = false;
    const auto ask = [&](bool moved) {
        const StoredHeadRead now = ReadStoredHead(DocumentKind::CashSale, number);
        if (!now.ok) {
            ReportQueryFailure(PlaceDeleteHeadRead, now.error);
            return CashQuestionAnswer{};
        }
        const SaleCashRead cash = ReadSaleCash(number);
        if (!cash.ok) {
            ReportQueryFailure(PlaceDeletePaymentsRead, cash.error);
            return CashQuestionAnswer{};
        }
        // Gone meanwhile: the deletion finds it missing and says so.
        shownReceipt = now.found ? std::optional<ShownReceiptState>(ReceiptStateOf(now.head)) : std::nullopt;
        const bool unpaid = shownReceipt && !shownReceipt->paid;
        const MessageText lead = receiptMoved ? ReceiptMovedLead(number) : MessageText();
        if (!unpaid && cash.cash.IsZero())
            return CashQuestionAnswer{AskYesNo(receiptMoved ? PlainDeleteQuestion(lead, number) : plain) == ui::ReplyYes,
                                      std::nullopt};
        const int agreed = AskYesNoDefaultNo(unpaid ? UnpaidReceiptDeleteQuestion(lead, number, shownReceipt->till)
                                                    : PaidSaleDeleteQuestion(lead, number, cash, moved));
        return CashQuestionAnswer{agreed == ui::ReplyYes,
                                  unpaid ? std::nullopt : std::optional<platform::Money>(cash.level)};
    };
    for (;;) {
        std::optional<DocumentDeleteResult> deleted = BookOnShownCashLevel(
            ask, erase,
            [](const DocumentDeleteResult& result) { return result.outcome == DocumentDeleteOutcome::CashLevelMoved; });
        if (!deleted || deleted->outcome != DocumentDeleteOutcome::ReceiptMoved)
            return deleted;
        receiptMoved = true;
    }
}

// The question before a stored document is deleted: an invoiced delivery
// note names its sales, a paid invoice what was paid.
MessageText DeleteQuestion(const QString& number, const LinkedSalesRead& sales, const InvoicePaymentsRead& payments)
{
    MessageText question;
    if (!sales.sales.empty()) {
        // The goods of an invoiced delivery note come back into stock while
        // its invoice stays: the user decides knowing which invoice.
        question.Fixed(QStringLiteral("Der Lieferschein")).Blank().Value(number).Blank()
            .Fixed(QStringLiteral("wurde bereits verrechnet:")).Blank()
            .Value(LinkedDocumentsText(sales.sales))
            .Break()
            .Fixed(QStringLiteral("Beim Löschen wird die Ware wieder auf Lager gebucht; die Rechnung bleibt bestehen."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie den Lieferschein trotzdem löschen?"));
    } else if (payments.count > 0)
        // A paid invoice says what was paid: its payment rows go with it.
        question.Fixed(QStringLiteral("Auf die Rechnung")).Blank().Value(number).Blank()
            .Fixed(QStringLiteral("wurden bereits")).Blank()
            .Value(payments.paid.ToText(Settings.AmountDecimals) + QLatin1Char(' ') + Settings.Currency)
            .Blank().Fixed(QStringLiteral("gezahlt."))
            .Break()
            .Fixed(QStringLiteral("Wollen Sie die Rechnung mit ihren Zahlungen wirklich löschen?"));
    else
        question = PlainDeleteQuestion(MessageText(), number);
    return question;
}

// A sale made from a delivery note: its deletion books no stock, and the
// delivery note is open again.
void WarnLinkedDeliveryNote(DocumentKind kind, const DocumentHead& head)
{
    if ((kind == DocumentKind::Invoice || kind == DocumentKind::CashSale) && !head.Lieferschein.isEmpty())
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("ACHTUNG: Dieser Beleg ist mit")).Blank()
                          .Value(head.Lieferschein)
                          .Blank().Fixed(QStringLiteral("verknüpft!"))
                          .Break()
                          .Fixed(QStringLiteral(
                              "Das Löschen dieses Beleges hat keinerlei Auswirkungen auf den Lagerstand!"))
                          .Break()
                          .Fixed(QStringLiteral("Der Lieferschein wird wieder offen und kann erneut verrechnet "
                                                "werden.")));
}

// What became of the deletion of stored document `number`.
void ReportDocumentDeletion(DocumentKind kind, const QString& number, const DocumentDeleteResult& result)
{
    switch (result.outcome) {
    case DocumentDeleteOutcome::Deleted:
        // The list is read again as it was filled: a list that reads its
        // rows as shown (every document, a filter's) has no row to take out.
        RefreshInfoCenterList();
        for (const QString& text : result.statusTexts)
            ui::SetStatusText(MainStatusBar, 2, text);
        ReportMessage(QStringLiteral("Beleg wurde gelöscht!(") + number + QStringLiteral(")"));
        break;
    case DocumentDeleteOutcome::PartlyDelivered:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Teilgelieferte Belege können nicht gelöscht werden"))
                          .Break()
                          .Fixed(QStringLiteral("Ändern Sie zuerst den Status des Beleges!")));
        break;
    case DocumentDeleteOutcome::PaymentsChanged:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Auf die Rechnung")).Blank().Value(number).Blank()
                          .Fixed(QStringLiteral("wurde inzwischen eine Zahlung gebucht. Der Beleg wurde nicht gelöscht.")));
        break;
    case DocumentDeleteOutcome::SalesChanged:
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Der Lieferschein")).Blank().Value(number).Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" verrechnet. Der Beleg wurde nicht gelöscht.")));
        break;
    case DocumentDeleteOutcome::ReceivedAgainstOrders:
        ReportReceivedAgainstOrders(number, result.receivedPositions);
        break;
    case DocumentDeleteOutcome::HeadMissing:
        // Deleted at another workstation meanwhile: said, and no longer listed.
        ReportMessage(GoneDocumentText(kind, number));
        RefreshInfoCenterList();
        break;
    case DocumentDeleteOutcome::RightWithdrawn:
        SayRightWithdrawn(UserRight::RightVoid);
        break;
    case DocumentDeleteOutcome::LevelOutOfRange:
        ReportMessage(result.error);
        break;
    case DocumentDeleteOutcome::Failed:
        ReportDeleteFailure(result, number);
        break;
    case DocumentDeleteOutcome::CashLevelMoved: // asked again until it books or the answer is "Nein"
    case DocumentDeleteOutcome::ReceiptMoved:
        break;
    }
}

void DeleteSelectedDocumentOfInfoCenter()
{
    const std::optional<DocumentKind> kind = TabKind();
    if (!kind)
        return;
    const int list = KindInfo(*kind).infoCenterList;
    if (!MayVoidSale()) {
        ui::SetControlState(list, -1);
        return;
    }
    if (IsPurchaseDocument(*kind) && !HasRight(UserRight::RightPurchasing)) {
        ReportMessage(MissingRightText(UserRight::RightVoid));
        ui::SetControlState(list, -1);
        return;
    }
    if (!MayWorkOn(*kind)) {
        ui::SetControlState(list, -1);
        return;
    }
    OpenDocument.CurrentDocBase = static_cast<int>(*kind);
    const int row = FirstSelectedRow(list);
    if (row < 0)
        return;
    InfoCenterSelection.SelectedRow = row;
    const QString number = ui::ListCellText(list, row, 1);
    OpenDocument.CurrentDocumentNumber = number;
    const StoredHeadRead head = ReadStoredHead(*kind, number);
    if (!head.ok) {
        ReportQueryFailure(PlaceDeleteHeadRead, head.error);
        return;
    }
    if (!head.found) {
        // Deleted at another workstation: said, and no longer listed.
        ReportMessage(GoneDocumentText(*kind, number));
        RefreshInfoCenterList();
        return;
    }
    if (RefusesChange(head.head.Status)) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Teilgelieferte Belege können nicht gelöscht werden"))
                          .Break()
                          .Fixed(QStringLiteral("Ändern Sie zuerst den Status des Beleges!")));
        return;
    }
    if (*kind == DocumentKind::IncomingInvoice) {
        // Refused before the question; the deletion checks again under the lock.
        const PositionRowsRead rows = ReadDocumentPositions(*kind, number);
        if (!rows.ok) {
            ReportQueryFailure(PlaceDeleteHeadRead, rows.error);
            return;
        }
        const QStringList received = PositionsDeliveredAgainstPurchaseOrders(*kind, rows.rows);
        if (!received.isEmpty()) {
            ReportReceivedAgainstOrders(number, received);
            return;
        }
    }
    InvoicePaymentsRead payments;
    if (*kind == DocumentKind::Invoice) {
        payments = ReadInvoicePayments(number);
        if (!payments.ok) {
            ReportQueryFailure(PlaceDeletePaymentsRead, payments.error);
            return;
        }
    }
    LinkedSalesRead sales;
    if (*kind == DocumentKind::DeliveryNote) {
        sales = ReadSalesOfDeliveryNote(number);
        if (!sales.ok) {
            ReportQueryFailure(PlaceDeleteLinkedSalesRead, sales.error);
            return;
        }
    }
    const MessageText question = DeleteQuestion(number, sales, payments);
    const auto warnLinked = [&] { WarnLinkedDeliveryNote(*kind, head.head); };
    std::optional<ShownReceiptState> shownReceipt;
    const auto erase = [&](const std::optional<platform::Money>& level) {
        return DeleteStoredDocument({*kind, number, platform::TodayText(), Settings.QtyDecimals,
                                     Settings.AmountDecimals, payments.count, payments.paid, sales.sales,
                                     Session.UserName, level, shownReceipt});
    };
    std::optional<DocumentDeleteResult> deleted;
    bool warned = false;
    if (*kind == DocumentKind::CashSale) {
        deleted = DeleteCashSaleAsked(number, question, shownReceipt, [&](const std::optional<platform::Money>& level) {
            if (!warned) {
                warned = true;
                warnLinked();
            }
            return erase(level);
        });
    } else if (AskYesNo(question) == ui::ReplyYes) {
        warnLinked();
        deleted = erase(std::nullopt);
    }
    if (!deleted)
        return;
    ReportDocumentDeletion(*kind, number, *deleted);
    ui::SetControlState(list, -1);
}

// ---------------------------------------------------------------------------
// Follow-up, collective and copied documents

// Makes the follow-up; while numbering is manual and the number is taken
// (the source's own number at first), asks for another until one is free or
// the user cancels (nullopt: nothing made).
std::optional<FollowUpResult> MakeFollowUpAskingForAFreeNumber(FollowUpRequest& request, DocumentKind target)
{
    for (;;) {
        FollowUpResult result = CreateFollowUpDocument(request);
        if (result.outcome != FollowUpOutcome::NumberTaken)
            return result;
        const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(target).labelIndex)];
        const QString prompt
            = (result.number.isEmpty() ? MessageText().Fixed(QStringLiteral("Keine Belegnummer vorhanden!")).Break()
                                       : NumberRefusalText(result.number, result.refusal))
                  .Fixed(QStringLiteral("Bitte geben Sie eine neue Belegnummer für"))
                  .Blank()
                  .Value(label)
                  .Blank()
                  .Fixed(QStringLiteral("ein:"))
                  .Compose();
        const std::optional<QString> typed = ui::AskText(QStringLiteral("Vendrana"), ui::DisplayLineBreaks(prompt),
                                                         result.number);
        if (!typed || typed->trimmed().isEmpty())
            return std::nullopt;
        request.typedNumber = typed->trimmed();
    }
}

namespace {

// Says why a follow-up was not made; true when it was.
bool FollowUpMade(const FollowUpResult& result, DocumentKind source, DocumentKind target, const QString& headNumber,
                  const std::vector<SourceDecision>& decisions, const std::vector<int>& selectedRows, int list)
{
    if (result.outcome == FollowUpOutcome::SourceDone) {
        // Another workstation made the follow-up meanwhile: the list shows
        // what is stored now, and nothing was made here.
        for (size_t i = 0; i < decisions.size(); ++i)
            if (decisions[i].row.number == result.doneSource) {
                ui::SetListCellText(list, selectedRows[i], 0, DocumentStatusText(DocumentStatus::Done));
                ui::SetListRowState(list, selectedRows[i], ui::RowPlain);
            }
        ReportMessage(SourceRefusalText({{DocumentStatusText(DocumentStatus::Done), result.doneSource, QString()},
                                         SourceRefusal::AlreadyDone}));
        return false;
    }
    if (result.outcome == FollowUpOutcome::HeadMissing) {
        // A source deleted at another workstation meanwhile: nothing was made.
        CloseDocumentStatusDialog();
        ReportMessage(GoneDocumentText(source, headNumber));
        RefreshInfoCenterList();
        return false;
    }
    if (result.outcome == FollowUpOutcome::TotalOutOfRange) {
        ReportMessage(result.error);
        return false;
    }
    if (result.outcome == FollowUpOutcome::TotalChanged) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Die Belege wurden inzwischen ") + ChangedElsewhere
                                 + QStringLiteral(" geändert. Es wurde nichts gebucht.")));
        return false;
    }
    if (result.outcome != FollowUpOutcome::Created) {
        if (result.outcome == FollowUpOutcome::NumberTaken)
            ReportMessage(DocLabels.DocLabel[static_cast<size_t>(KindInfo(target).labelIndex)] + QLatin1Char(' ') + result.number
                          + QStringLiteral(" konnte nicht angelegt werden!"));
        else
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("BelegNr")).Blank()
                              .Value(result.number)
                              .Blank().Fixed(QStringLiteral("konnte nicht angelegt werden!"))
                              .Break()
                              .Fixed(QStringLiteral("Bitte versuchen Sie es erneut."))
                              .Break()
                              .Fixed(QStringLiteral("Error")).Blank()
                              .Value(result.failedStep + QStringLiteral("_") + result.error));
        return false;
    }
    return true;
}

// A cash sale takes money: it is worked out in full first and booked only
// once the user agreed to its total and what it does to the drawer; "Nein"
// books nothing (no number, stock, status, payment or level).
MessageText CashSaleQuestion(const FollowUpResult& trial, DocumentKind source, const QStringList& sources, bool moved)
{
    const int d = Settings.AmountDecimals;
    const auto label = [](DocumentKind kind) { return DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)]; };
    MessageText question;
    if (moved)
        SayCashLevelMoved(question, trial.levelBefore, d);
    question.Value(label(DocumentKind::CashSale))
        .Blank()
        .Fixed(QStringLiteral("aus"))
        .Blank()
        .Value(label(source))
        .Blank()
        .Value(sources.join(QStringLiteral(", ")))
        .Text(QStringLiteral(":"))
        .Blank()
        .Value(platform::Money::ReadStored(trial.head.Inklusive).ToText(d) + QLatin1Char(' ') + Settings.Currency)
        .Blank()
        .Text(QStringLiteral("(") + trial.head.ZK + QStringLiteral(")."));
    const platform::Money change = trial.levelAfter - trial.levelBefore;
    if (!change.IsZero()) {
        const bool more = change.Sign() > 0;
        question.Break()
            .Fixed(more ? QStringLiteral("Mit diesem Beleg steigt der Kassastand um")
                        : QStringLiteral("Mit diesem Beleg sinkt der Kassastand um"))
            .Blank()
            .Value(ShownLevelText(change.Abs(), d) + QLatin1Char(' ') + Settings.Currency)
            .Blank()
            .Text(QStringLiteral("(") + ShownLevelText(trial.levelBefore, d) + QStringLiteral(" -> ")
                  + ShownLevelText(trial.levelAfter, d) + QStringLiteral(")."))
            .Break()
            .Fixed(more ? QStringLiteral("Bitte kassieren Sie den Betrag vom Kunden.")
                        : QStringLiteral("Bitte zahlen Sie den Betrag dem Kunden aus der Kasse aus."));
    }
    return question.Break().Fixed(QStringLiteral("Wollen Sie den Beleg buchen?"));
}

} // namespace

void RunFollowUp(FollowUpMode mode)
{
    const std::optional<DocumentKind> source = TabKind();
    if (!source)
        return;
    if (!MayWorkOn(*source))
        return;
    const std::optional<DocumentKind> target = FollowUpTarget(*source, mode);
    if (!target || !MayWorkOn(*target))
        return;
    const int list = KindInfo(*source).infoCenterList;
    std::vector<SourceRow> selected;
    std::vector<int> selectedRows;
    for (int row : ui::SelectedListRows(list)) {
        selected.push_back({ui::ListCellText(list, row, 0), ui::ListCellText(list, row, 1),
                            ui::ListCellText(list, row, 2)});
        selectedRows.push_back(row);
    }
    QStringList accepted;
    const std::vector<SourceDecision> decisions = DecideSources(selected, mode);
    for (size_t i = 0; i < decisions.size(); ++i) {
        if (decisions[i].refusal == SourceRefusal::None) {
            accepted << decisions[i].row.number;
            continue;
        }
        ReportMessage(SourceRefusalText(decisions[i]));
        if (decisions[i].refusal == SourceRefusal::AlreadyDone)
            ui::SetListRowState(list, selectedRows[i], ui::RowPlain);
    }
    // The head comes from the list's current row when that row was
    // accepted, else from the first accepted source; without any accepted
    // source no document is made.
    if (accepted.isEmpty())
        return;
    const int current = static_cast<int>(ui::ControlState(list));
    QString headNumber = current >= 0 ? ui::ListCellText(list, current, 1) : QString();
    if (!accepted.contains(headNumber))
        headNumber = accepted.first();
    InfoCenterSelection.SelectedRow = current;

    const StoredHeadRead head = ReadStoredHead(*source, headNumber);
    if (!head.ok) {
        ReportQueryFailure(PlaceFollowUpSourceHead, head.error);
        return;
    }
    if (!head.found) {
        CloseDocumentStatusDialog();
        ReportMessage(GoneDocumentText(*source, headNumber));
        RefreshInfoCenterList();
        return;
    }
    bool keepTexts = true;
    if (!head.head.Kopftext.isEmpty() || !head.head.Fusstext.isEmpty()) {
        // Both answers make the new document; Esc (Cancel) makes none.
        const int reply = AskYesNoOrCancel(MessageText().Fixed(
            QStringLiteral("Dieser Beleg enthält individuellen Text! Soll der Text in den neuen Beleg übernommen werden?")));
        if (reply != ui::ReplyYes && reply != ui::ReplyNo) {
            Messages.LastError.clear();
            return;
        }
        keepTexts = reply == ui::ReplyYes;
    }

    FollowUpRequest request;
    request.source = *source;
    request.mode = mode;
    request.sourceNumbers = accepted;
    request.headNumber = headNumber;
    request.keepTexts = keepTexts;
    request.date = platform::TodayText();
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    request.cashOperator = Session.UserName;
    std::optional<FollowUpResult> made;
    if (*target != DocumentKind::CashSale) {
        made = MakeFollowUpAskingForAFreeNumber(request, *target);
        if (!made)
            return;
    } else {
        bool refused = false;
        made = BookOnShownCashLevel(
            [&](bool moved) {
                request.trial = true;
                request.shownTotal = std::nullopt;
                request.shownCashLevel = std::nullopt;
                const std::optional<FollowUpResult> trial = MakeFollowUpAskingForAFreeNumber(request, *target);
                request.trial = false;
                if (!trial) {
                    refused = true;
                    return CashQuestionAnswer{};
                }
                if (!FollowUpMade(*trial, *source, *target, headNumber, decisions, selectedRows, list)) {
                    refused = true;
                    return CashQuestionAnswer{};
                }
                request.shownTotal = platform::Money::ReadStored(trial->head.Inklusive);
                const bool agreed = AskYesNoDefaultNo(CashSaleQuestion(*trial, *source, accepted, moved)) == ui::ReplyYes;
                return CashQuestionAnswer{agreed, trial->levelBefore};
            },
            [&](const std::optional<platform::Money>& level) {
                request.shownCashLevel = level;
                return CreateFollowUpDocument(request);
            },
            [](const FollowUpResult& result) { return result.outcome == FollowUpOutcome::CashLevelMoved; });
        if (!made && !refused)
            Messages.LastError.clear();
    }
    if (!made || !FollowUpMade(*made, *source, *target, headNumber, decisions, selectedRows, list))
        return;
    const FollowUpResult& result = *made;
    CloseDocumentStatusDialog();
    if (!result.takenNumber.isEmpty())
        ReportMessage(NumberRefusalText(result.takenNumber, result.refusal)
                          .Fixed(QStringLiteral("Der neue Beleg erhält die nächste freie Nummer"))
                          .Blank()
                          .Value(result.number)
                          .Text(QStringLiteral(".")));
    OpenDocument.CurrentDocBase = static_cast<int>(*target);
    const QString partner = PartnerOfHead(*target, result.head);
    KeepHead(*target, result.head, partner);
    OpenStoredDocumentWindow(*target);
    LoadPartner(*target, partner);
    SetHeadFields(*target, result.head, partner);
    ShowStoredDocument(*target, result.head);
    // A cash sale made from a delivery note is booked as paid in cash at
    // once: changed at the desk, it asks about the cash it moves as any
    // paid cash sale opened for change does.
    if (*target == DocumentKind::CashSale)
        RememberStoredCashSaleAtDesk(result.number);
    for (const QString& text : result.statusTexts)
        ui::SetStatusText(MainStatusBar, 2, text);
    for (const QString& article : result.minimumUndercut)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Artikelnummer:")).Blank()
                          .Value(article)
                          .Break()
                          .Fixed(QStringLiteral("ACHTUNG: Der Mindestbestand wurde unterschritten!")));
}

const QString kStatusNotChanged =
    QStringLiteral("Der Status wurde nicht geändert. Bitte prüfen Sie den Beleg und wählen Sie den Status erneut.");

// OK of the status window: the chosen status for the selected note or
// document.
void ChangeStatus()
{
    const std::optional<DocumentKind> kind = TabKind();
    const QString chosen = ChosenStatus();
    const QString status = chosen.isEmpty() ? InfoCenterSelection.SelectedStatus : chosen;
    InfoCenterSelection.SelectedStatus = status;
    CloseDocumentStatusDialog();
    const QString number = OpenDocument.CurrentDocumentNumber;
    const int row = InfoCenterSelection.SelectedRow;
    if (!kind) {
        QString error;
        if (!SetNoteStatus(number, status, &error))
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("Status von Notiz"))
                              .Blank()
                              .Value(number)
                              .Blank()
                              .Fixed(QStringLiteral("konnte nicht geändert werden"))
                              .Break()
                              .Value(error));
        else if (row >= 0 && row < ui::ListRowCount(workspace::NotesList))
            ui::SetListCellText(workspace::NotesList, row, 0, status);
        ui::SetControlState(workspace::NotesList, -1);
        return;
    }
    if (!MayWorkOn(*kind))
        return;
    const int list = KindInfo(*kind).infoCenterList;
    // The one rule of a status set by hand; where it asks, the change runs
    // again on the user's yes (inside its transaction the rule is checked
    // anew, whatever another workstation did meanwhile).
    StatusChangeRequest request;
    request.kind = *kind;
    request.number = number;
    request.newStatus = status;
    request.qtyDecimals = Settings.QtyDecimals;
    request.amountDecimals = Settings.AmountDecimals;
    request.date = platform::TodayText();
    request.shown = InfoCenterSelection.SelectedHead;
    StatusChangeResult result = ChangeStoredStatus(request);
    // A yes stands for what the question named: asked anew when that
    // changed meanwhile (an invoice's open amount).
    while (result.outcome == StatusChangeOutcome::Question) {
        if (AskYesNoDefaultNo(StatusQuestionText(result.question, number, result.openAmount, Settings.AmountDecimals))
            != ui::ReplyYes) {
            ui::SetControlState(list, -1);
            return;
        }
        request.agreed = true;
        request.agreedOpenAmount = result.openAmount;
        result = ChangeStoredStatus(request);
    }
    // Deleted at another workstation while the window was open (another
    // document may have taken its number), or changed there: nothing is
    // booked, the list shows the documents as stored.
    if (result.outcome == StatusChangeOutcome::HeadMissing) {
        ReportMessage(GoneDocumentText(*kind, number));
        RefreshInfoCenterList();
        return;
    }
    if (result.outcome == StatusChangeOutcome::ShownHeadChanged) {
        ReportMessage(ChangedDocumentText(*kind, number, kStatusNotChanged));
        RefreshInfoCenterList();
        return;
    }
    if (result.outcome == StatusChangeOutcome::Refused)
        ReportMessage(StatusRefusalText(result.refusal, number, LinkedDocumentsText(result.followUps),
                                        result.missingArticles));
    else if (result.outcome != StatusChangeOutcome::Changed)
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Status von Beleg"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("konnte nicht geändert werden"))
                          .Break()
                          .Value(result.failedStep + QStringLiteral("_") + result.error));
    else if (row >= 0 && row < ui::ListRowCount(list))
        ui::SetListCellText(list, row, 0, status);
    ui::SetControlState(list, -1);
}

} // namespace

QString LinkedDocumentsText(const std::vector<LinkedSale>& documents)
{
    QStringList named;
    for (const LinkedSale& sale : documents)
        named << DocLabels.DocLabel[static_cast<size_t>(KindInfo(sale.kind).labelIndex)] + QLatin1Char(' ')
                     + sale.number;
    return named.join(QStringLiteral(", "));
}

void OpenSelectedDocumentForChange()
{
    OpenSelectedDocument();
}

void DeleteSelectedDocument()
{
    DeleteSelectedDocumentOfInfoCenter();
}

void InstallDocumentOpeningHandlers()
{
    LoopSeams.OpenDocumentForChange = [](DocumentKind kind, const QString& number) {
        return OpenStoredDocument(kind, number);
    };
    RegisterWindowRoutes(HandlerGroup::DocumentPrintAndStatus, DocumentStatusWindowNo,
                         {OnClick(StatusOk, ChangeStatus),
                          OnClick(StatusFirstFollowUp, [] { RunFollowUp(FollowUpMode::First); }),
                          OnClick(StatusSecondFollowUp, [] { RunFollowUp(FollowUpMode::Second); }),
                          OnClick(StatusCopy, [] { RunFollowUp(FollowUpMode::Copy); })});
}

} // namespace vendrana::loop
