// Dialogs of the document windows: attributes and serial numbers, calculation, delivery address, texts, status.
//
// The dialogs take their document from the window in front and hand back
// what the user chose; here the choice goes into the open document's
// records, the database (one transaction) and the document window.
#include "app/base/message_places.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/documents/dialogs/calculation_dialog.h"
#include "app/documents/dialogs/delivery_address_dialog.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "app/documents/document_head_store.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/handler_installers.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/base/windows/documents.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/ui/ui.h"

#include <algorithm>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace documents;

namespace {

QString OpenDocumentNumber()
{
    return ui::ControlText(DocControl(OpenDocument.CurrentDocBase, DocFieldNumber));
}

// After a dialog wrote on the open document: the head it left is the one
// the window shows; a document it found written elsewhere is shown as
// stored (its positions and totals).
void KeepDialogHead(DocumentKind kind, const QString& number, const DialogHead& head)
{
    if (head.deletedElsewhere) {
        CloseDocumentDeletedElsewhere(DeskDocumentState(), kind, number);
        return;
    }
    if (!head.shown)
        return;
    OpenDocument.KeepShownHead(kind, number, head.shown);
    if (!head.changedElsewhere)
        return;
    OpenDocument.CurrentDocumentNumber = number;
    ShowDocumentPositions(kind);
    const HeadTotalsRead totals = ReadHeadTotals(kind, number);
    if (!totals.ok) {
        ReportQueryFailure(PlaceChangedDocumentRead, totals.error);
        return;
    }
    ShowDocumentTotals(kind, totals.Betrag, totals.Inklusive);
}

void RunDeliveryAddress()
{
    const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
    if (!kind)
        return;
    const QString number = OpenDocumentNumber();
    if (!MayActOnShownDocument(DeskDocumentState(), *kind, number))
        return;
    DialogHead head{OpenDocument.ShownHead(*kind, number)};
    (void)RunDeliveryAddressDialog(*kind, number, ui::ForegroundWindowNumber(), &head);
    KeepDialogHead(*kind, number, head);
}

} // namespace

void RunDocumentTextsDialog()
{
    const std::optional<DocumentKind> kind = KindOfDocBase(OpenDocument.CurrentDocBase);
    if (!kind)
        return;
    const QString number = OpenDocumentNumber();
    if (!MayActOnShownDocument(DeskDocumentState(), *kind, number))
        return;
    DialogHead head{OpenDocument.ShownHead(*kind, number)};
    (void)RunTextEditorDialog(*kind, number, ui::ForegroundWindowNumber(), &head);
    KeepDialogHead(*kind, number, head);
}

void RunAttributeDialogOfCurrentArticle()
{
    RunArticleAttributesIn(OpenDocument);
}

namespace {

void ReportCalculationFailure(const CalculationWrite& write)
{
    Messages.LastSql = write.sql;
    switch (write.failedStep) {
    case CalcStep::Refused:
        ReportMessage(QStringLiteral("Position ") + write.failedPosNr + QStringLiteral(": ") + write.error);
        break;
    case CalcStep::Read:
        ReportQueryFailure(PlaceCalculationPositionsRecheck, write.error, PlaceCalculationPositionsRecheckWithLanguage);
        break;
    case CalcStep::Position:
        ReportUpdateFailure(QStringLiteral("Position ") + write.failedPosNr + QStringLiteral(" konnte nicht geändert werden"),
                            PlaceCalculationPositionUpdate, PlaceCalculationPositionUpdateWithLanguage, write.error);
        break;
    case CalcStep::HeadChanged: // shown by the caller
    case CalcStep::HeadGone:
        break;
    case CalcStep::Head:
    case CalcStep::None:
        ReportUpdateFailure(QStringLiteral("Gesamtsumme konnte nicht geändert werden"), PlaceCalculationTotalsUpdate, PlaceCalculationTotalsUpdateWithLanguage, write.error);
        break;
    }
}

// The changed positions' cells (price, discount, net total) and the totals
// of the open document window.
// Rows are found by their position number, whatever order the list shows.
void ShowCalculationInWindow(int docBase, const std::vector<CalcChange>& changes, const CalculationWrite& write)
{
    const int list = DocControl(docBase, DocListPositions);
    for (int row = 0; row < ui::ListRowCount(list); ++row) {
        const QString posNr = ui::ListCellText(list, row, 0);
        const bool changed = std::any_of(changes.begin(), changes.end(),
                                         [&](const CalcChange& c) { return c.posNr == posNr; });
        const auto stored = std::find_if(write.positions.begin(), write.positions.end(),
                                         [&](const DocumentPosition& p) { return p.PosNr == posNr; });
        if (!changed || stored == write.positions.end())
            continue;
        ui::SetListCellText(list, row, 4, stored->Preis);
        ui::SetListCellText(list, row, 5, stored->Rabatt);
        ui::SetListCellText(list, row, 7, stored->Gesamt);
    }
    if (write.headWritten) {
        ui::SetControlText(DocControl(docBase, DocFieldNetTotal), write.Betrag);
        ui::SetControlText(DocControl(docBase, DocFieldGrossTotal), write.Inklusive);
    }
}

void RunCalculation(int docBase, const QString& docNumber)
{
    const std::optional<DocumentKind> kind = KindOfDocBase(docBase);
    if (!kind || !KindInfo(*kind).salesKind)
        return;
    if (!MayActOnShownDocument(DeskDocumentState(), *kind, docNumber))
        return;
    const int windowBase = OpenDocument.CurrentDocBase;
    const std::optional<std::vector<CalcChange>> changes = RunCalculationDialog(
        {*kind, docNumber, ui::ForegroundWindowNumber(), Settings.AmountDecimals});
    if (!changes)
        return;
    const CalculationWrite write = ApplyCalculation(*kind, docNumber, *changes, Settings.QtyDecimals,
                                                      Settings.AmountDecimals, OpenDocument.ShownHead(*kind, docNumber));
    if (write.headGone) {
        CloseDocumentDeletedElsewhere(DeskDocumentState(), *kind, docNumber);
        return;
    }
    if (write.headChanged) {
        // The calculation's figures were not written: the document as it is
        // now, for the calculation to be made again on it.
        OpenDocument.CurrentDocumentNumber = docNumber;
        ShowChangedDocumentAsStored(OpenDocument, *kind,
                                    QStringLiteral("Die Kalkulation wurde nicht gespeichert. Der Beleg wird so angezeigt, "
                                                   "wie er gespeichert ist; bitte rufen Sie die Kalkulation erneut auf."));
        return;
    }
    if (!write.ok) {
        ReportCalculationFailure(write);
        return;
    }
    LogSuccessfulUpdate(write.sql);
    if (write.head)
        OpenDocument.KeepShownHead(*kind, docNumber, write.head);
    ShowCalculationInWindow(windowBase, *changes, write);
    ReportReopenedInvoice(docNumber, write.reopenedWithOpen, write.overSettledBy);
}

void OpenStatus()
{
    StatusDialogRequest request;
    const bool note = ui::ControlState(workspace::TabPanel) == 0;
    if (!note) {
        request.kind = KindOfDocBase(OpenDocument.CurrentDocBase);
        if (!request.kind)
            return;
    }
    request.number = OpenDocument.CurrentDocumentNumber;
    // The head the window shows: its OK sets the status of this document
    // only (another workstation may delete it and make another under its
    // number meanwhile).
    InfoCenterSelection.SelectedHead.reset();
    if (request.kind) {
        const FingerprintRead shown = ReadHeadFingerprint(*request.kind, request.number);
        if (shown.ok)
            InfoCenterSelection.SelectedHead = shown.fingerprint;
    }
    request.status = InfoCenterSelection.SelectedStatus;
    request.text = InfoCenterSelection.SelectedText;
    request.date = InfoCenterSelection.SelectedDate;
    OpenDocumentStatusDialog(request);
}

} // namespace

void RunArticleAttributesIn(OpenDocumentRecord& document)
{
    const int front = ui::ForegroundWindowNumber();
    const AttributeDialogResult result =
        RunArticleAttributeDialog({front, document.CurrentDocBase, document.PositionSerialNo});
    if (!result.confirmed)
        return;
    if (result.serialFace)
        document.PositionSerialNo = result.serialNo;
    else
        ShowAttributeChoice(AttributeTargetOf(front, document.CurrentDocBase), result);
}

void InstallDocumentDialogHandlers()
{
    DocumentSteps.RunDeliveryAddressDialog = RunDeliveryAddress;
    LoopSeams.RunCalculationDialog = RunCalculation;
    LoopSeams.OpenDocumentStatusDialog = OpenStatus;
    // OK and the follow-up buttons of the status window belong to the
    // conversions; "Abbrechen" and the close box only close it.
    RegisterWindowRoutes(HandlerGroup::DocumentPrintAndStatus, DocumentStatusWindowNo,
                         {OnClick(StatusCancel, CloseDocumentStatusDialog)});
    RegisterCloseAction(DocumentStatusWindowNo, CloseDocumentStatusDialog);
}

} // namespace vendrana::loop
