// The document a touch window shows against the stored one: the till's
// receipt or the touch entry's document, changed or deleted at another
// workstation since the window showed it.
#include "app/documents/document_head_store.h"
#include "app/base/changed_elsewhere.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/pos/touch_keys.h"
#include "app/pos/till_store.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/pos.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"

namespace vendrana::loop::touch {

namespace ui = platform::ui;

namespace {

// The head the window shows is now the stored one, and the window shows
// it: the till its receipt list, partner and totals; the touch entry its
// positions and totals.
void ShowStoredReceipt(TouchDocumentContext& ctx, const QString& number, const HeadFingerprint& stored)
{
    ctx.document.KeepShownHead(Kind(ctx), number, stored);
    ctx.document.CurrentPartnerNo = stored.partnerNo;
    ctx.head.Adresse = stored.Adresse;
    ui::SetControlText(C(ctx, DocFieldPartnerNo), stored.partnerNo);
    ui::SetControlText(C(ctx, DocFieldAddress), stored.Adresse);
    if (InTill(ctx)) {
        ShowReceipt(ctx, number);
        return;
    }
    ctx.document.CurrentDocumentNumber = number;
    ShowDocumentPositionsOf(ctx.document, Kind(ctx));
    const documents::HeadTotalsRead totals = documents::ReadHeadTotals(Kind(ctx), number);
    if (!totals.ok) {
        ReportQueryFailure(kHeadReadPlace, totals.error);
        return;
    }
    ShowDocumentTotalsOf(ctx.document, Kind(ctx), totals.Betrag, totals.Inklusive);
}

// The document as the touch windows name it: "Der Bon 13" at the till, the
// kind's label and number at the touch entry.
MessageText& NameShownDocument(MessageText& text, const TouchDocumentContext& ctx, const QString& number)
{
    if (InTill(ctx))
        text.Fixed(QStringLiteral("Der Bon"));
    else
        text.Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(Kind(ctx)).labelIndex)]);
    return text.Blank().Value(number);
}

} // namespace

bool TakeUpStoredReceipt(TouchDocumentContext& ctx, const QString& number)
{
    // Offered as open, paid at another till while the question stood: it is
    // not taken up (its payment key would pay it a second time).
    const pos::ReceiptPaidRead paid = pos::ReadReceiptPaid(number);
    if (!paid.ok) {
        ReportQueryFailure(kHeadReadPlace, paid.error);
        return false;
    }
    if (paid.paid) {
        ReportMessage(PaidElsewhereText(ctx, number));
        return false;
    }
    const documents::FingerprintRead stored = documents::ReadHeadFingerprint(Kind(ctx), number);
    if (!stored.ok) {
        ReportQueryFailure(kHeadReadPlace, stored.error);
        return false;
    }
    if (!stored.fingerprint) {
        MessageText gone;
        ReportMessage(NameShownDocument(gone, ctx, number)
                          .Blank()
                          .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht.")));
        return false;
    }
    ui::SetControlText(C(ctx, DocFieldNumber), number);
    ctx.document.CurrentDocumentNumber = number;
    ctx.document.EditExistingDoc = false;
    ctx.head.Datum = stored.fingerprint->Datum;
    const platform::DateValue day = platform::ParseDateTime(platform::DayMask, stored.fingerprint->Datum);
    if (day != platform::InvalidDate)
        ui::SetControlState(C(ctx, DocFieldDate), day);
    ShowStoredReceipt(ctx, number, *stored.fingerprint);
    return true;
}

DocumentState TouchDocumentContext::State()
{
    return {document, head, changed, till.PendingPositionPrefix, &panelGrossPriced,
            [this] { (void)CheckShownReceipt(*this); }};
}

// "Der Bon 13 wurde inzwischen in einem anderen Fenster oder an einem anderen
// Arbeitsplatz geändert. …"
MessageText ChangedElsewhereText(const TouchDocumentContext& ctx, const QString& number)
{
    MessageText text;
    return NameShownDocument(text, ctx, number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."))
        .Break()
        .Fixed(InTill(ctx) ? QStringLiteral("Er wird so angezeigt, wie er gespeichert ist.")
                           : QStringLiteral("Der Beleg wird so angezeigt, wie er gespeichert ist."));
}

// "Der Bon 13 wurde inzwischen an einer anderen Kasse bezahlt."
MessageText PaidElsewhereText(const TouchDocumentContext& ctx, const QString& number)
{
    MessageText text;
    return NameShownDocument(text, ctx, number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen an einer anderen Kasse bezahlt."));
}

void SayPaidElsewhereAndStartNext(TouchDocumentContext& ctx, const QString& number)
{
    ReportMessage(PaidElsewhereText(ctx, number)
                      .Break()
                      .Fixed(QStringLiteral("Die Zahlung wurde nicht verbucht. Ein neuer Bon wird begonnen.")));
    StartNextReceipt(ctx);
}

namespace {
// A receipt the till shows that another till or the desk paid meanwhile is
// not taken up again as if it were open (a second payment key would pay it
// twice): the till says so and begins the next receipt.
bool PaidElsewhere(TouchDocumentContext& ctx, const QString& number)
{
    const pos::ReceiptPaidRead read = pos::ReadReceiptPaid(number);
    if (!read.ok || !read.paid)
        return false;
    SayPaidElsewhereAndStartNext(ctx, number);
    return true;
}
} // namespace

ReceiptCheck CheckShownReceipt(TouchDocumentContext& ctx, SayChanged say)
{
    const QString number = Text(C(ctx, DocFieldNumber));
    if (number.isEmpty())
        return ReceiptCheck::There;
    const DocumentKind kind = Kind(ctx);
    QString error;
    std::optional<HeadFingerprint> stored;
    const documents::ShownHeadCheck shown =
        documents::CheckShownHead(kind, number, ctx.document.ShownHead(kind, number), &error, 0, &stored);
    switch (shown) {
    case documents::ShownHeadCheck::ReadFailed:
        ReportQueryFailure(kHeadReadPlace, error);
        return ReceiptCheck::Failed;
    case documents::ShownHeadCheck::Same:
        if (stored)
            return ReceiptCheck::There;
        break; // no head under the number: gone
    case documents::ShownHeadCheck::Changed:
        if (InTill(ctx) && PaidElsewhere(ctx, number))
            return ui::WindowExists(TouchTillWindowNo) ? ReceiptCheck::Gone : ReceiptCheck::Failed;
        ShowStoredReceipt(ctx, number, *stored);
        if (say == SayChanged::Yes)
            ReportMessage(ChangedElsewhereText(ctx, number));
        return ReceiptCheck::Changed;
    case documents::ShownHeadCheck::Missing:
    case documents::ShownHeadCheck::Other:
        break;
    }
    if (!documents::KeepNumberUsed(kind, number, &error))
        ReportUpdateFailure(QStringLiteral("Der Belegzähler konnte nicht aktualisiert werden"), kCounterKeepPlace, 0, error);
    MessageText gone;
    ReportMessage(NameShownDocument(gone, ctx, number)
                      .Blank()
                      .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht."))
                      .Break()
                      .Fixed(InTill(ctx) ? QStringLiteral("Ein neuer Bon wird begonnen.")
                                         : QStringLiteral("Ein neuer Beleg wird begonnen.")));
    if (InTill(ctx)) {
        StartNextReceipt(ctx);
        return ui::WindowExists(TouchTillWindowNo) ? ReceiptCheck::Gone : ReceiptCheck::Failed;
    }
    StartNextDocument(ctx);
    return ui::WindowExists(TouchDocumentEntryWindowNo) ? ReceiptCheck::Gone : ReceiptCheck::Failed;
}

} // namespace vendrana::loop::touch
