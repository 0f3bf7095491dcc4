// The save command of the document windows and its head step: the first OK
// of a window stores the head with its number, the following ones store
// positions (a step that the position module fills in).
#include "app/base/document_numbering.h"
#include "app/base/message_places.h"
#include "app/base/keys.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_window.h"
#include "app/loop/documents/cash_sale_question.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/process_state.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "platform/text/money.h"
#include "platform/ui/ui.h"

#include <map>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

QString Field(DocumentKind kind, DocControlOffset offset)
{
    return ui::ControlText(DocControl(kind, offset));
}

// Reads the head fields into OpenDocumentHead and OpenDocument.
HeadValues ReadHeadFields(DocumentKind kind)
{
    OpenDocumentHead.Adresse = Field(kind, DocFieldAddress);
    OpenDocument.CurrentDocumentNumber = Field(kind, DocFieldNumber);
    OpenDocumentHead.Datum = Field(kind, DocFieldDate);
    OpenDocument.CurrentPartnerNo = UpperKey(Field(kind, DocFieldPartnerNo));
    OpenDocumentHead.LK = Field(kind, DocFieldDeliveryTerms);
    OpenDocumentHead.ZK = Field(kind, DocFieldPaymentTerms);
    // A cash sale of the desk is paid as it is entered: never an empty kind,
    // which stands for a till receipt not paid yet.
    if (kind == DocumentKind::CashSale)
        OpenDocumentHead.ZK = PaymentKindOfEnteredCashSale(OpenDocumentHead.ZK);
    OpenDocumentHead.Benutzer = Field(kind, DocFieldStaff);
    if (kind == DocumentKind::IncomingInvoice) {
        OpenDocumentHead.Rechnung = Field(kind, DocFieldSupplierInvoiceNo);
        OpenDocumentHead.Lieferschein = Field(kind, DocFieldSupplierDeliveryNo);
    }
    OpenDocumentHead.Projekt = Field(kind, DocFieldProject);

    HeadValues values;
    values.partnerNo = OpenDocument.CurrentPartnerNo;
    values.Datum = OpenDocumentHead.Datum;
    values.Adresse = OpenDocumentHead.Adresse;
    values.LK = OpenDocumentHead.LK;
    values.ZK = OpenDocumentHead.ZK;
    values.Benutzer = OpenDocumentHead.Benutzer;
    values.cashOperator = Session.UserName;
    values.Projekt = OpenDocumentHead.Projekt;
    values.Lieferadresse = OpenDocumentHead.Lieferadresse;
    if (kind == DocumentKind::IncomingInvoice) {
        values.Lieferschein = OpenDocumentHead.Lieferschein;
        values.Rechnung = OpenDocumentHead.Rechnung;
    }
    return values;
}

void RefuseWithoutNumber(DocumentKind kind)
{
    ReportMessage(QStringLiteral("Keine Belegnummer vorhanden!"));
    ui::SetControlDisabled(DocControl(kind, DocFieldArticleNo), true);
    ui::SetControlDisabled(DocControl(kind, DocFieldNumber), false);
    ui::FocusControl(DocControl(kind, DocFieldNumber));
}

} // namespace

MessageText NumberRefusalText(const QString& number, const NumberRefusal& refusal)
{
    MessageText text;
    text.Fixed(QStringLiteral("Belegnummer")).Blank().Value(number).Blank();
    switch (refusal.why) {
    case NumberRefusal::Why::Taken:
        text.Fixed(QStringLiteral("ist bereits vorhanden!"));
        break;
    case NumberRefusal::Why::IssuedBefore:
        text.Fixed(QStringLiteral("kann nicht mehr vergeben werden: die Nummern bis"))
            .Blank()
            .Value(QString::number(refusal.highestIssued))
            .Blank()
            .Fixed(QStringLiteral("wurden bereits ausgegeben!"));
        break;
    case NumberRefusal::Why::GivenBefore:
        text.Fixed(QStringLiteral("kann nicht mehr vergeben werden: sie wurde bereits ausgegeben!"));
        break;
    case NumberRefusal::Why::AboveHighest:
        text.Fixed(QStringLiteral("ist zu groß: die höchste Belegnummer, die vergeben werden kann, ist"))
            .Blank()
            .Value(QString::number(kHighestAskedNumber))
            .Fixed(QStringLiteral("!"));
        break;
    case NumberRefusal::Why::NamedByLink:
        text.Fixed(QStringLiteral("kann nicht vergeben werden:"))
            .Blank()
            .Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(refusal.namingKind).labelIndex)])
            .Blank()
            .Value(refusal.namingNumber)
            .Blank()
            .Fixed(QStringLiteral("ist mit"))
            .Blank()
            .Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::DeliveryNote).labelIndex)])
            .Blank()
            .Value(number)
            .Blank()
            .Fixed(QStringLiteral("verknüpft!"));
        break;
    }
    text.Break();
    return text;
}

namespace {

bool StoreNewHead(DocumentKind kind, const HeadValues& values)
{
    const HeadSave save = SaveNewHead(kind, OpenDocument.CurrentDocumentNumber, OpenDocument.DocNumberCounter, values);
    switch (save.outcome) {
    case HeadSaveOutcome::Saved:
        break;
    case HeadSaveOutcome::NumberTaken:
        ReportMessage(NumberRefusalText(save.number, save.refusal)
                          .Fixed(QStringLiteral("Bitte geben Sie eine neue Belegnummer ein.")));
        ui::SetControlDisabled(DocControl(kind, DocFieldNumber), false);
        ui::FocusControl(DocControl(kind, DocFieldNumber));
        return false;
    case HeadSaveOutcome::NoNumber:
        RefuseWithoutNumber(kind);
        return false;
    case HeadSaveOutcome::ReadFailed:
        ReportQueryFailure(PlaceNewHeadRead, save.error);
        return false;
    case HeadSaveOutcome::CounterFailed:
        ReportUpdateFailure(QStringLiteral("Belegnummer konnte nicht aktualisiert werden"), PlaceNewHeadCounterUpdate, PlaceNewHeadCounterUpdateWithLanguage, save.error);
        RefuseWithoutNumber(kind);
        return false;
    case HeadSaveOutcome::InsertFailed:
        ReportUpdateFailure(QStringLiteral("Neuer Beleg ") + save.number + QStringLiteral(" konnte nicht angelegt werden"),
                            PlaceNewHeadInsert, PlaceNewHeadInsertWithLanguage, save.error);
        return false;
    case HeadSaveOutcome::PaymentFailed:
        ReportUpdateFailure(QStringLiteral("Zahlungsart konnte nicht verbucht werden!"), PlaceNewHeadPayment, PlaceNewHeadPaymentWithLanguage, save.error);
        return false;
    }
    OpenDocument.CurrentDocumentNumber = save.number;
    OpenDocument.KeepShownHead(kind, save.number, save.fingerprint);
    ui::SetControlText(DocControl(kind, DocFieldNumber), save.number);
    if (!OpenDocumentHead.Lieferadresse.isEmpty()) {
        DocumentSteps.RunDeliveryAddressDialog();
        OpenDocumentHead.Lieferadresse.clear();
    }
    return true;
}

bool StoreChangedHead(DocumentKind kind, const HeadValues& values)
{
    const QString number = OpenDocument.CurrentDocumentNumber;
    // A paid cash sale paid otherwise now: the cash difference is said
    // before anything is booked; "Nein" keeps the head as typed.
    const std::optional<HeadChange> written = BookOnShownCashLevel(
        [&](bool moved) {
            return CashLevelChangeAgreed(kind, number, OpenDocument.ShownHead(kind, number), QString(),
                                         platform::Money(), values.ZK, moved);
        },
        [&](const std::optional<platform::Money>& level) {
            return SaveChangedHead(kind, number, values, Settings.AmountDecimals, OpenDocument.ShownHead(kind, number),
                                   level);
        },
        [](const HeadChange& change) { return change.outcome == HeadChangeOutcome::CashLevelMoved; });
    if (!written)
        return false;
    const HeadChange& change = *written;
    switch (change.outcome) {
    case HeadChangeOutcome::Saved:
        break;
    case HeadChangeOutcome::CashLevelMoved:
        return false; // asked again by BookOnShownCashLevel until it is not
    case HeadChangeOutcome::VoidRefused:
        // Nothing was stored; the head stays as typed.
        SayRightWithdrawn(UserRight::RightVoid, {}, QStringLiteral("Die Änderung wurde nicht gebucht."));
        return false;
    case HeadChangeOutcome::ReadFailed:
        ReportQueryFailure(PlaceChangedHeadRead, change.error);
        return false;
    case HeadChangeOutcome::HeadChanged:
        // Nothing was stored: the positions and totals as stored now, the
        // head fields as the user typed them, for another OK.
        ShowChangedDocumentAsStored(OpenDocument, kind,
                                    QStringLiteral("Der Belegkopf wurde nicht gespeichert. Positionen und Summen werden "
                                                   "so angezeigt, wie sie gespeichert sind; Ihre Eingaben im Belegkopf "
                                                   "bleiben stehen und werden mit OK gespeichert."),
                                    HeadFields::AsTyped);
        return false;
    case HeadChangeOutcome::HeadMissing:
        CloseDocumentDeletedElsewhere(DeskDocumentState(), kind, number);
        return false;
    case HeadChangeOutcome::UpdateFailed:
        ReportUpdateFailure(QStringLiteral("Beleg ") + number + QStringLiteral(" konnte nicht geändert werden"), PlaceChangedHeadUpdate,
                            PlaceChangedHeadUpdateWithLanguage, change.error);
        return false;
    case HeadChangeOutcome::PaymentReadFailed:
        ReportQueryFailure(PlaceChangedHeadPaymentRead, change.error);
        return false;
    case HeadChangeOutcome::PaymentFailed:
        ReportUpdateFailure(QStringLiteral("Kassastand konnte nicht aktualisiert werden"), PlaceChangedHeadTillLevel, PlaceChangedHeadTillLevelWithLanguage, change.error);
        return false;
    case HeadChangeOutcome::FiguresRefused:
        ReportMessage(change.error);
        return false;
    }
    OpenDocument.EditExistingDoc = false;
    // The window's own change is the head it shows from now on.
    OpenDocument.KeepShownHead(kind, number, change.fingerprint);
    ShowDocumentTotals(kind, change.Betrag, change.Inklusive);
    if (change.paymentKindNotTaken) {
        // The window shows what is stored: no payment kind until the till
        // takes the money. A kind the user chose is said not to be taken.
        const int payment = DocControl(kind, DocFieldPaymentTerms);
        const bool chosen = !ui::ControlText(payment).trimmed().isEmpty();
        ui::SetControlState(payment, -1);
        OpenDocumentHead.ZK.clear();
        if (chosen)
            ReportMessage(QStringLiteral("Die Zahlungsart wurde nicht übernommen: Bon ") + number
                          + QStringLiteral(" ist an der Kasse noch nicht bezahlt und bleibt offen, bis die Kasse "
                                           "ihn kassiert."));
    }
    return true;
}

// The number of the head each desk window stored last: while the window
// shows that number its head exists, and a further OK updates it instead
// of inserting it a second time.
std::map<DocumentKind, QString>& StoredHeads()
{
    static std::map<DocumentKind, QString> heads;
    return heads;
}

bool HeadStoredInWindow(DocumentKind kind)
{
    const auto it = StoredHeads().find(kind);
    return it != StoredHeads().end() && !it->second.isEmpty() && it->second == OpenDocument.CurrentDocumentNumber;
}

// A new document starts without a head, position or waiting delivery
// address of an earlier one.
void OpenNewDocumentWindow(DocumentKind kind)
{
    StoredHeads().erase(kind);
    OpenDocument.KeepShownHead(kind, QString(), std::nullopt);
    OpenDocument.CurrentPositionNumber = 0;
    OpenDocument.CurrentDocumentNumber.clear();
    OpenDocument.CurrentPartnerNo.clear();
    OpenDocumentHead.Lieferadresse.clear();
    SetLoadedPartnerNo(kind, QString());
    OpenDocumentWindow(kind);
}

} // namespace

bool RunHeadStep(DocumentKind kind)
{
    const QString heldTerms = OpenDocumentHead.LK;
    const HeadValues values = ReadHeadFields(kind);
    OpenDocument.DeliveryTermsChanged = !SameKey(heldTerms, OpenDocumentHead.LK);
    const DeliveryCharge charge = ReadDeliveryCharge(OpenDocumentHead.LK);
    if (!charge.ok)
        ReportQueryFailure(PlaceDeliveryTermsRead, charge.error);
    OpenDocument.DeliveryChargeAmount = charge.amount;
    OpenDocument.DeliveryChargeVatRate = charge.vatRate;
    const bool exists = OpenDocument.EditExistingDoc || HeadStoredInWindow(kind);
    const bool stored = exists ? StoreChangedHead(kind, values) : StoreNewHead(kind, values);
    if (!stored)
        return false;
    StoredHeads()[kind] = OpenDocument.CurrentDocumentNumber;
    LockHeadAndOpenPositions(kind);
    // The window waits for positions: OK comes back with an article.
    SetDocumentOkEnabled(kind, false);
    return true;
}

bool StoreHeadBeforePositions(DocumentKind kind)
{
    if (!RunHeadStep(kind))
        return false;
    if (!platform::Money::ReadStored(OpenDocument.DeliveryChargeAmount).IsZero())
        AddDeliveryChargePosition(kind);
    return true;
}

void RunDocumentSave(DocumentKind kind)
{
    if (OpenDocument.CurrentPositionNumber == 0 && !StoreHeadBeforePositions(kind))
        return;
    if (OpenDocument.CurrentPositionNumber > 0 && !OpenDocument.CurrentDocumentNumber.isEmpty())
        DocumentSteps.SavePosition(kind);
    OpenDocument.PositionSerialNo.clear();
}

void InstallDocumentHandlers()
{
    RegisterProcessStateReset("documents.steps", [] { DocumentSteps = {}; });
    RegisterProcessStateReset("documents.stored_heads", [] { StoredHeads().clear(); });
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const DocumentKind kind = info.kind;
        RegisterWindowRoutes(HandlerGroup::DocumentWindows, info.deskWindow,
                             {OnClick(DocControl(kind, DocButtonOk), [kind] { RunDocumentSave(kind); })});
    }
    // Every command of the table that opens an empty desk document of a kind
    // opens that kind's window (the purchase kinds under "Neu" run the
    // actions of "Einkauf").
    for (const CommandEntry& entry : CommandTable())
        if (entry.kind && entry.opensEmptyDocument && !entry.touchBase
            && ActionCommandOf(entry.command) == entry.command) {
            const DocumentKind kind = *entry.kind;
            RegisterCommandAction(entry.command, [kind] { OpenNewDocumentWindow(kind); });
        }
    InstallDocumentFieldHandlers();
}

} // namespace vendrana::loop
