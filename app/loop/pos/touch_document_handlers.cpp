// Touch document entry (window 115) and its position panel (window 116):
// opening over the window in front and returning to it, the kind toggles,
// the net price and print keys, the partner search key, deleting a position,
// and changing a position through the panel. The pad, the keys and the
// position save are the till's (touch_handlers.cpp).
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/seams.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/special_prices.h"
#include "app/pos/default_partner.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/pos/touch_document_window.h"
#include "app/pos/touch_position_panel.h"
#include "app/shell/commands.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "app/base/window_numbers.h"
#include "platform/ui/ui.h"

namespace vendrana::loop::touch {

namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kCounterPlace = 8895;
constexpr int kPositionReadPlace = 51134;
constexpr int kPlacesReadPlace = 51241;
const char kSerialNumberAttribute[] = "[Seriennummer]";

int C(DocControlOffset offset)
{
    return Base() + offset;
}

// Runs `work` with window `window`'s controls as the ones meant by number.
template <typename Work>
void InWindow(int window, Work work)
{
    const int previous = ui::SetControlTargetWindow(window);
    work();
    if (previous >= 0 && ui::WindowExists(previous))
        ui::SetControlTargetWindow(previous);
}

// ---------------------------------------------------------------------------
// Opening and closing

void CloseEntryWindow()
{
    CloseTouchPositionEditWindow();
    OpenDocument.CurrentPositionNumber = 0;
    PositionBeingChanged = {};
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    if (!ReturnToWindowBeneath())
        CloseWindowAndShowInfoCenter(TouchDocumentEntryWindowNo);
}

// Builds window 115 for the kind of touch base `base` and starts a new
// document with the kind's default partner.
void BuildEntryWindow(int base)
{
    OpenDocument.CurrentDocBase = base;
    PositionBeingChanged = {};
    if (!OpenTouchDocumentEntryWindow()) {
        ReturnToWindowBeneath();
        return;
    }
    const documents::TextRead counter = documents::ReadNumberCounter(Kind());
    if (counter.ok)
        OpenDocument.DocNumberCounter = counter.value;
    else
        ReportQueryFailure(kCounterPlace, counter.error);
    OpenDocument.CurrentPartnerNo.clear();
    OpenDocumentHead.Lieferadresse.clear();
    if (!SetTouchDefaultPartner(TouchDocumentEntryWindowNo)) {
        CloseEntryWindow();
        return;
    }
    OpenDocument.CurrentPartnerNo = Text(C(DocFieldPartnerNo));
    OpenDocument.CurrentPositionNumber = 0;
}

// The control base of content window `window` while it is in front.
int OwnBaseOf(int window)
{
    if (window == TouchTillWindowNo)
        return TillBase;
    if (const std::optional<DocumentKind> kind = KindOfWindow(window))
        return static_cast<int>(*kind);
    return OpenDocument.CurrentDocBase;
}

// Command 4586 and F11 on the InfoCenter: a cash sale, over the content
// window in front, which stays open beneath.
void OpenEntryWindow()
{
    if (!HasRight(UserRight::RightTouchTill))
        return;
    if (ui::WindowExists(TouchDocumentEntryWindowNo)) {
        // Opened anew: the window beneath stays the one to return to.
        CloseTouchPositionEditWindow();
        ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    } else {
        const int front = UiState.CurrentChildWindow;
        if (front != 0 && front != InfoCenterWindowNo && ui::WindowExists(front))
            RememberWindowBeneath(front, OwnBaseOf(front));
        else
            ResetTouchWindows();
    }
    BuildEntryWindow(KindInfo(DocumentKind::CashSale).touchDocBase);
}

void SwitchKind(int toggle)
{
    const std::optional<TouchKindToggle> chosen = ToggleOfControl(toggle);
    if (!chosen)
        return;
    if (ToggleNeedsPurchasingRight(*chosen) && !HasRight(UserRight::RightPurchasing)) {
        ShowTouchKind(Base()); // the toggle springs back
        return;
    }
    OpenDocument.CurrentDocumentNumber = Text(C(DocFieldNumber));
    ui::SetControlText(TouchEntryLine, QString());
    OpenDocument.CurrentPositionNumber = 0;
    ui::SetControlText(C(DocFieldNumber), QString());
    CloseTouchPositionEditWindow();
    ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    BuildEntryWindow(chosen->base);
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        ShowTouchKind(chosen->base);
}

// ---------------------------------------------------------------------------
// Print key and the next document

void StartNextDocument()
{
    CloseTouchPositionEditWindow();
    PositionBeingChanged = {};
    OpenDocument.EditExistingDoc = false;
    OpenDocument.CurrentDocumentNumber.clear();
    OpenDocument.CurrentPartnerNo.clear();
    OpenDocumentHead.Lieferadresse.clear();
    ui::SetControlText(C(DocFieldNumber), QString());
    ClearPositionEntry();
    if (!SetTouchDefaultPartner(TouchDocumentEntryWindowNo)) {
        CloseEntryWindow();
        return;
    }
    OpenDocument.CurrentPartnerNo = Text(C(DocFieldPartnerNo));
    OpenDocument.CurrentPositionNumber = 0;
}

// Prints the stored document after the print dialog; the entry then starts
// the next document, also when the dialog was cancelled. A document that has
// no head yet has nothing to print.
void PrintKey()
{
    const QString number = Text(C(DocFieldNumber));
    OpenDocument.CurrentDocumentNumber = number;
    if (!number.isEmpty()) {
        DialogArgs.PrintDialogConfirmed = LoopSeams.AskPrinter && LoopSeams.AskPrinter();
        if (LoopSeams.PrintDocument)
            LoopSeams.PrintDocument();
    }
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        StartNextDocument();
}

// ---------------------------------------------------------------------------
// Positions

void DeleteKey()
{
    // Only the position list deletes; the pad's keys go to the focus holder.
    if (ui::FocusedControlNumber() != C(DocListPositions) || !DocumentSteps.DeletePosition)
        return;
    DocumentSteps.DeletePosition(Kind());
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        Focus();
}

QString StockOfPlace(const QString& articleNo, const QString& place)
{
    const documents::StoragePlaceRead read = documents::ReadStoragePlaces(articleNo);
    if (!read.ok) {
        ReportQueryFailure(kPlacesReadPlace, read.error);
        return {};
    }
    for (const documents::StoragePlace& p : read.places)
        if (p.name == place)
            return p.stock;
    return {};
}

// A double click on the list loads the position into the hidden position
// fields and opens the panel over the keys.
void LoadPositionIntoPanel()
{
    const int list = C(DocListPositions);
    const QList<int> selected = ui::SelectedListRows(list);
    if (selected.isEmpty() || ui::WindowExists(TouchPositionEditWindowNo))
        return;
    const QString posNr = ui::ListCellText(list, selected.first(), 0);
    const DocumentKind kind = Kind();
    OpenDocument.CurrentDocumentNumber = Text(C(DocFieldNumber));
    if (documents::IsSetComponentPosNo(posNr)) {
        ReportMessage(QStringLiteral("Diese Position ist Teil einer Stückliste und kann daher nicht geändert werden"));
        return;
    }
    const documents::PositionRead read =
        documents::ReadDocumentPosition(kind, OpenDocument.CurrentDocumentNumber, posNr);
    if (!read.ok) {
        ReportQueryFailure(kPositionReadPlace, read.error);
        return;
    }
    if (!read.found)
        return;
    const DocumentPosition& p = read.row;
    if (p.ArtNr.isEmpty() || !masterdata::LoadArticle(p.ArtNr))
        CurrentArticle = {};
    OpenDocument.EditExistingDoc = true;
    OpenDocument.CurrentPositionNumber = static_cast<int>(documents::LeadingInteger(posNr));
    PositionBeingChanged = {true, p.PosNr, p.Menge, p.Bestellmenge, p.AuftragsNr};
    const int d = Settings.AmountDecimals;
    const struct {
        DocControlOffset offset;
        QString text;
    } fields[] = {
        {DocFieldArticleNo, p.ArtNr},
        {DocFieldArticleText, p.Artikelbezeichnung},
        {DocFieldQuantity, p.Menge},
        {DocFieldNetPrice, p.Preis},
        {DocFieldDiscount1, p.Rabatt},
        {DocFieldDiscount2, p.Rabatt2},
        {DocFieldPosNo, p.PosNr},
        {DocFieldUnit, p.ME},
        {DocFieldVatRate, p.Mwst},
        {DocFieldStoragePlace, p.Unterlager},
        {DocFieldStock, p.Unterlager.isEmpty() ? CurrentArticle.Lagerstand : StockOfPlace(p.ArtNr, p.Unterlager)},
        {DocFieldGrossPrice, documents::GrossFromNet(p.Preis, p.Mwst, d)},
        {DocFieldPositionNet, documents::PositionNetTotal(p.Preis, p.Menge, p.Rabatt, p.Rabatt2, d)},
    };
    for (const auto& field : fields)
        ui::SetControlText(C(field.offset), field.text);
    OpenDocument.PositionSerialNo.clear();
    if (!OpenTouchPositionEditWindow()) {
        // Without the panel the position cannot be changed: the entry is
        // left as it was before the double click.
        OpenDocument.EditExistingDoc = false;
        PositionBeingChanged = {};
        ClearPositionEntry();
        Focus();
        return;
    }
    if (CurrentArticle.Attribute == QLatin1String(kSerialNumberAttribute)) {
        OpenDocument.PositionSerialNo = p.SN;
        if (DocumentSteps.RunArticleAttributeDialog)
            DocumentSteps.RunArticleAttributeDialog();
    }
}

// ---------------------------------------------------------------------------
// The panel

// The panel field's text back into its field of window 115.
void CopyBack(int panel)
{
    const std::optional<DocControlOffset> source = PanelWriteBackSource(panel);
    if (!source)
        return;
    const QString text = ui::ControlText(panel);
    InWindow(TouchDocumentEntryWindowNo, [&] { ui::SetControlText(C(*source), text); });
}

// Leaving a price field of the panel keeps net and gross price in step and
// recomputes the position's net amount, in window 115 and in the panel.
void RecomputePrices(int panel)
{
    const int d = Settings.AmountDecimals;
    QString net, vat, gross, positionNet;
    InWindow(TouchDocumentEntryWindowNo, [&] {
        if (panel == PanelQuantity)
            masterdata::ApplySpecialPrice();
        vat = Text(C(DocFieldVatRate));
        vat.replace(QLatin1Char(','), QLatin1Char('.'));
        net = platform::Money::ReadStored(Text(C(DocFieldNetPrice))).ToText(d);
        gross = platform::Money::ReadStored(Text(C(DocFieldGrossPrice))).ToText(d);
        if (panel == PanelNetPrice || panel == PanelVatRate)
            gross = documents::GrossFromNet(net, vat, d);
        else if (panel == PanelGrossPrice)
            net = documents::NetFromGross(gross, vat, d);
        ui::SetControlText(C(DocFieldNetPrice), net);
        ui::SetControlText(C(DocFieldVatRate), vat);
        ui::SetControlText(C(DocFieldGrossPrice), gross);
        positionNet = documents::PositionNetTotal(net, Text(C(DocFieldQuantity)), Text(C(DocFieldDiscount1)),
                                                  Text(C(DocFieldDiscount2)), d);
        ui::SetControlText(C(DocFieldPositionNet), positionNet);
    });
    if (!ui::WindowExists(TouchPositionEditWindowNo))
        return;
    InWindow(TouchPositionEditWindowNo, [&] {
        ui::SetControlText(PanelNetPrice, net);
        ui::SetControlText(PanelVatRate, vat);
        ui::SetControlText(PanelGrossPrice, gross);
        ui::SetControlText(PanelPositionNet, positionNet);
    });
}

void PanelFieldLeft(int panel)
{
    CopyBack(panel);
    if (PanelFieldRecomputes(panel))
        RecomputePrices(panel);
}

// OK: the changed position is saved as the document windows save it; the
// panel closes and the keys show again. A save that was refused keeps the
// panel for another try.
void PanelOkClicked()
{
    for (const PanelField& field : PanelCopyOrder())
        CopyBack(field.panel);
    if (OpenDocument.CurrentPositionNumber <= 0 || !DocumentSteps.SavePosition)
        return;
    InWindow(TouchDocumentEntryWindowNo, [] {
        if (OpenDocument.CurrentDocumentNumber.isEmpty())
            OpenDocument.CurrentDocumentNumber = Text(C(DocFieldNumber));
        DocumentSteps.SavePosition(Kind());
    });
    OpenDocument.PositionSerialNo.clear();
    if (PositionBeingChanged.active)
        return;
    CloseTouchPositionEditWindow();
    InWindow(TouchDocumentEntryWindowNo, [] {
        OpenDocument.CurrentPositionNumber = 0;
        Focus();
    });
}

std::vector<Route> EntryRoutes()
{
    std::vector<Route> routes = SharedKeyRoutes();
    routes.push_back(OnClick(TouchNetPrice, TakeNetPrice));
    routes.push_back(OnClick(TouchPrint, PrintKey));
    routes.push_back(OnCommand(CmdPartnerSearchKey, [] { TakePartner(QString()); }));
    routes.push_back(OnCommand(CmdDeleteRow, DeleteKey));
    for (const TouchKindToggle& t : TouchKindToggles()) {
        const int toggle = t.toggle;
        routes.push_back(OnClick(toggle, [toggle] { SwitchKind(toggle); }));
        // Each base has its own list and close control.
        routes.push_back(OnDoubleClick(t.base + DocListPositions, LoadPositionIntoPanel));
        routes.push_back(OnClick(t.base + DocButtonCancel, CloseEntryWindow));
    }
    return routes;
}

std::vector<Route> PanelRoutes()
{
    std::vector<Route> routes;
    for (const PanelField& field : PanelCopyOrder())
        if (field.copiesBack) {
            const int panel = field.panel;
            routes.push_back(OnFocusLost(panel, [panel] { PanelFieldLeft(panel); }));
            routes.push_back(OnAnyAction(panel, [panel] { CopyBack(panel); }));
        }
    routes.push_back(OnClick(PanelOk, PanelOkClicked));
    return routes;
}

} // namespace

void InstallTouchDocumentHandlers()
{
    RegisterCommandAction(CmdTouchDocumentEntry, OpenEntryWindow);
    RegisterWindowRoutes(HandlerGroup::TouchWindows, TouchDocumentEntryWindowNo,
                         InTouchWindow(TouchDocumentEntryWindowNo, EntryRoutes()));
    // The panel's handlers work on the document state of window 115.
    RegisterWindowRoutes(HandlerGroup::TouchWindows, TouchPositionEditWindowNo,
                         InTouchWindow(TouchDocumentEntryWindowNo, PanelRoutes()));
    RegisterCloseAction(TouchDocumentEntryWindowNo, [] {
        const std::vector<Route> wrapped =
            InTouchWindow(TouchDocumentEntryWindowNo, {Route{0, Trigger::Command, CloseEntryWindow}});
        wrapped.front().run();
    });
}

} // namespace vendrana::loop::touch
