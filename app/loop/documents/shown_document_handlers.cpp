// The document window shows its document as stored: the position list and
// the totals, the head as the window's own write left it, a position or a
// head changed elsewhere, a document deleted elsewhere (the window closes),
// and an invoice that is open again after its total changed.
#include "app/base/changed_elsewhere.h"
#include "app/base/document_kinds.h"
#include "app/base/message_places.h"
#include "app/documents/document_head_store.h"
#include "app/documents/gone_document.h"
#include "app/documents/position_store.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

// Shows a document in its window as it is stored. Positions and totals are read again by kind and
// number and written into the window's controls, and the head fingerprint the record keeps is
// replaced with the stored one, so later checks compare against what is on screen. The functions
// ending in Of take a document record; the others pass OpenDocument. MayActOnShownDocument checks
// the kept head against the stored one before an action, and it closes the window through
// CloseDocumentDeletedElsewhere when that head is missing or belongs to another document.
void ShowDocumentPositions(DocumentKind kind)
{
    ShowDocumentPositionsOf(OpenDocument, kind);
}

void ShowDocumentPositionsOf(const OpenDocumentRecord& document, DocumentKind kind)
{
    // The control base comes from the record and kind, and the position list control is derived
    // from that base.
    const int base = DocBaseOf(document, kind);
    const int list = DocControl(base, DocListPositions);
    const PositionRowsRead read = ReadDocumentPositions(kind, document.CurrentDocumentNumber);
    // On a failed read the list keeps its old rows and is not cleared.
    if (!read.ok) {
        ReportQueryFailure(PlacePositionList, read.error);
        return;
    }
    ui::ClearListRows(list);
    for (const DocumentPosition& p : read.rows) {
        // A set component row carries only its number, article, name and quantity. The price,
        // discount and total columns stay empty.
        if (IsSetComponentPosNo(p.PosNr))
            ui::AddListRow(list, {p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge});
        else
            ui::AddListRow(list, {p.PosNr, p.ArtNr, p.Artikelbezeichnung, p.Menge, p.Preis, p.Rabatt, p.Rabatt2,
                                  p.Gesamt, p.Brutto});
    }
    // Scrolls to the last row. With an empty list nothing is scrolled.
    if (ui::ListRowCount(list) > 0)
        ui::ShowListRow(list, ui::ListRowCount(list) - 1);
}

void KeepWrittenHead(OpenDocumentRecord& document, DocumentKind kind, const RetotalResult& totals)
{
    // Only a retotal that returned a head, for a document that has a number, replaces the kept
    // head.
    if (totals.head && !document.CurrentDocumentNumber.isEmpty())
        document.KeepShownHead(kind, document.CurrentDocumentNumber, totals.head);
}

void ReportGonePositionAndShowStored(OpenDocumentRecord& document, DocumentKind kind, const QString& posNr)
{
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Position"))
                      .Blank()
                      .Value(posNr)
                      .Blank()
                      .Fixed(QStringLiteral("ist nicht mehr vorhanden: sie wurde inzwischen ") + ChangedElsewhere
                             + QStringLiteral(" gelöscht."))
                      .Break()
                      .Fixed(QStringLiteral("Der Beleg wird so angezeigt, wie er gespeichert ist.")));
    // The positions are shown before the totals are read. If that read fails, the list is already
    // updated but the total fields keep their old text.
    ShowDocumentPositionsOf(document, kind);
    const HeadTotalsRead totals = ReadHeadTotals(kind, document.CurrentDocumentNumber);
    if (!totals.ok) {
        ReportQueryFailure(PlacePositionList, totals.error);
        return;
    }
    ShowDocumentTotalsOf(document, kind, totals.Betrag, totals.Inklusive);
}

void ShowChangedDocumentAsStored(OpenDocumentRecord& document, DocumentKind kind, const QString& whatHappened,
                                 HeadFields headFields)
{
    const QString number = document.CurrentDocumentNumber;
    // The desk's head fields are refilled only for the open document, and only when the caller
    // asks for AsStored.
    if (&document == &OpenDocument && headFields == HeadFields::AsStored)
        ShowStoredHeadOnDesk(kind, number);
    const FingerprintRead stored = ReadHeadFingerprint(kind, number);
    if (!stored.ok) {
        ReportQueryFailure(PlaceChangedDocumentRead, stored.error);
        return;
    }
    // The fingerprint is kept before the positions and totals are shown, so a later
    // MayActOnShownDocument compares against this stored head even if a read below fails.
    document.KeepShownHead(kind, number, stored.fingerprint);
    ShowDocumentPositionsOf(document, kind);
    const HeadTotalsRead totals = ReadHeadTotals(kind, number);
    if (!totals.ok) {
        ReportQueryFailure(PlaceChangedDocumentRead, totals.error);
        return;
    }
    ShowDocumentTotalsOf(document, kind, totals.Betrag, totals.Inklusive);
    // The message about what happened comes only after every read has succeeded.
    ReportMessage(ChangedDocumentText(kind, number, whatHappened));
}

void CloseDocumentDeletedElsewhere(const DocumentState& state, DocumentKind kind, const QString& number)
{
    // A state with its own documentGone callback handles the close itself. The counter update,
    // message and reset below are then skipped.
    if (state.documentGone) {
        state.documentGone();
        return;
    }
    // No later document takes the number while a list may still name it.
    QString error;
    // A failed counter update is reported, but the window still closes.
    if (!KeepNumberUsed(kind, number, &error))
        ReportUpdateFailure(QStringLiteral("Der Belegzähler konnte nicht aktualisiert werden"), PlaceDeletedDocumentCounter, 0,
                            error);
    ReportMessage(DeletedDocumentText(kind, number,
                                      QStringLiteral("Ihre Eingabe wurde nicht gespeichert; der Beleg wird geschlossen.")));
    // The record is reset so the closed window leaves no current position, no edit mode and no
    // pending changes behind.
    state.document.CurrentPositionNumber = 0;
    state.document.EditExistingDoc = false;
    state.changed = {};
    SetLoadedPartnerNo(kind, QString());
    CloseWindowAndShowInfoCenter(KindInfo(kind).deskWindow);
}

bool MayActOnShownDocument(const DocumentState& state, DocumentKind kind, const QString& number)
{
    QString error;
    // Same and Changed let the action go ahead. Missing and Other close the window and refuse. A
    // failed read reports the error and refuses without closing.
    switch (CheckShownHead(kind, number, state.document.ShownHead(kind, number), &error)) {
    case ShownHeadCheck::Same:
    case ShownHeadCheck::Changed:
        return true;
    case ShownHeadCheck::Missing:
    case ShownHeadCheck::Other:
        CloseDocumentDeletedElsewhere(state, kind, number);
        return false;
    case ShownHeadCheck::ReadFailed:
        break;
    }
    ReportQueryFailure(PlaceChangedDocumentRead, error);
    return false;
}

void ShowDocumentTotals(DocumentKind kind, const QString& betrag, const QString& inklusive)
{
    ShowDocumentTotalsOf(OpenDocument, kind, betrag, inklusive);
}

void ShowDocumentTotalsOf(const OpenDocumentRecord& document, DocumentKind kind, const QString& betrag,
                          const QString& inklusive)
{
    // A record without a document number gets no totals written.
    if (document.CurrentDocumentNumber.isEmpty())
        return;
    const int base = DocBaseOf(document, kind);
    ui::SetControlText(DocControl(base, DocFieldNetTotal), betrag);
    ui::SetControlText(DocControl(base, DocFieldGrossTotal), inklusive);
}

void ReportReopenedInvoice(const QString& number, const QString& openAmount, const QString& overSettledBy)
{
    // One call can give both messages: the overpayment first, then the open amount. An empty
    // string suppresses its message, so with both empty nothing is reported.
    if (!overSettledBy.isEmpty())
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Rechnung-Nr"))
                          .Blank()
                          .Value(number)
                          .Blank()
                          .Fixed(QStringLiteral("ist jetzt um"))
                          .Blank()
                          .Value(overSettledBy)
                          .Blank()
                          .Fixed(QStringLiteral("überzahlt: Zahlungen und Skonto übersteigen den Rechnungsbetrag.")));
    if (openAmount.isEmpty())
        return;
    ReportMessage(MessageText()
                      .Fixed(QStringLiteral("Rechnung-Nr"))
                      .Blank()
                      .Value(number)
                      .Blank()
                      .Fixed(QStringLiteral("war erledigt und ist wieder offen: offener Betrag"))
                      .Blank()
                      .Value(openAmount));
}

} // namespace vendrana::loop
