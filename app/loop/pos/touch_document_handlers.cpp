// Touch document entry (window 115) and its position panel (window 116):
// opening over the window in front and returning to it, the kind toggles,
// the net price and print keys, the partner search key, deleting a position,
// and changing a position through the panel. The pad, the keys and the
// position save are the till's (touch_handlers.cpp).
#include "app/base/commands/keys.h"
#include "app/base/commands/pos.h"
#include "app/base/message_places.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_rules.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/print/document_print.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/loop_procedures.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/window_dispatch.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/special_prices.h"
#include "app/pos/default_partner.h"
#include "app/pos/till_window.h"
#include "app/pos/touch_document_rules.h"
#include "app/pos/touch_document_window.h"
#include "app/pos/touch_position_panel.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/typed_fields.h"
#include "app/shell/user_rights.h"
#include "platform/print/print.h"
#include "platform/ui/ui.h"

namespace vendrana::loop::touch {

namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kCounterPlace = PlaceTouchEntryCounter;
constexpr int kPositionReadPlace = PlacePositionRead;
constexpr int kPlacesReadPlace = PlacePositionPlaces;
const char kSerialNumberAttribute[] = "[Seriennummer]";

// Runs `work` with window `window`'s controls as the ones meant by number.
template <typename Work>
void InWindow(int window, Work work)
{
    const ui::ControlTargetScope scope(window, ui::ControlTargetScope::Restore::WhenOpen);
    work();
}

// ---------------------------------------------------------------------------
// Opening and closing

void CloseEntryWindow(TouchDocumentContext& ctx)
{
    CloseTouchPositionEditWindow();
    ctx.document.CurrentPositionNumber = 0;
    ctx.changed = {};
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    if (!ReturnToWindowBeneath())
        CloseWindowAndShowInfoCenter(TouchDocumentEntryWindowNo);
}

// Builds window 115 for the kind of touch base `base` and starts a new
// document with the kind's default partner.
void BuildEntryWindow(TouchDocumentContext& ctx, int base)
{
    ctx.document.CurrentDocBase = base;
    ctx.document.ShownHeads.clear();
    ctx.changed = {};
    if (!OpenTouchDocumentEntryWindow(ctx.document, ctx.till)) {
        ReturnToWindowBeneath();
        return;
    }
    const documents::TextRead counter = documents::ReadNumberCounter(Kind(ctx));
    if (counter.ok)
        ctx.document.DocNumberCounter = counter.value;
    else
        ReportQueryFailure(kCounterPlace, counter.error);
    ctx.document.CurrentPartnerNo.clear();
    ctx.head.Lieferadresse.clear();
    if (!SetTouchDefaultPartner(TouchDocumentEntryWindowNo, Base(ctx))) {
        CloseEntryWindow(ctx);
        return;
    }
    ctx.document.CurrentPartnerNo = Text(C(ctx, DocFieldPartnerNo));
    ctx.document.CurrentPositionNumber = 0;
}

// Command 4586 and F11 on the InfoCenter: a cash sale, over the content
// window in front, which stays open beneath.
void OpenEntryWindow()
{
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    if (ui::WindowExists(TouchDocumentEntryWindowNo)) {
        // Opened anew: the window beneath stays the one to return to.
        CloseTouchPositionEditWindow();
        ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    } else {
        const int front = UiState.CurrentChildWindow;
        if (front != 0 && front != InfoCenterWindowNo && ui::WindowExists(front))
            RememberWindowBeneath(front);
        else
            RememberWindowBeneath(0);
    }
    BuildEntryWindow(FreshContext(TouchDocumentEntryWindowNo), KindInfo(DocumentKind::CashSale).touchDocBase);
}

void SwitchKind(TouchDocumentContext& ctx, int toggle)
{
    const std::optional<TouchKindToggle> chosen = ToggleOfControl(toggle);
    if (!chosen)
        return;
    // The purchase documents' right as stored now: the toggles were enabled
    // by the right the window was built with (never held since the login,
    // they are disabled and spring back silently).
    if (ToggleNeedsPurchasingRight(*chosen)
        && (!HasRight(UserRight::RightPurchasing) || !MayUseRight(UserRight::RightPurchasing))) {
        ShowTouchKind(Base(ctx)); // the toggle springs back
        for (const TouchKindToggle& t : TouchKindToggles())
            if (ToggleNeedsPurchasingRight(t))
                ui::SetControlDisabled(t.toggle, true);
        return;
    }
    ctx.document.CurrentDocumentNumber = Text(C(ctx, DocFieldNumber));
    ui::SetControlText(TouchEntryLine, QString());
    ctx.document.CurrentPositionNumber = 0;
    ui::SetControlText(C(ctx, DocFieldNumber), QString());
    CloseTouchPositionEditWindow();
    ui::DestroyNumberedWindow(TouchDocumentEntryWindowNo);
    BuildEntryWindow(ctx, chosen->base);
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        ShowTouchKind(chosen->base);
}

} // namespace

// ---------------------------------------------------------------------------
// Print key and the next document

void StartNextDocument(TouchDocumentContext& ctx)
{
    CloseTouchPositionEditWindow();
    ctx.changed = {};
    ctx.document.EditExistingDoc = false;
    ctx.document.CurrentDocumentNumber.clear();
    ctx.document.ShownHeads.clear();
    ctx.document.CurrentPartnerNo.clear();
    ctx.head.Lieferadresse.clear();
    ui::SetControlText(C(ctx, DocFieldNumber), QString());
    ClearPositionEntry(ctx);
    if (!SetTouchDefaultPartner(TouchDocumentEntryWindowNo, Base(ctx))) {
        CloseEntryWindow(ctx);
        return;
    }
    ctx.document.CurrentPartnerNo = Text(C(ctx, DocFieldPartnerNo));
    ctx.document.CurrentPositionNumber = 0;
}

namespace {

// Prints the stored document after the print dialog; the entry then starts
// the next document, also when the dialog was cancelled. A document that has
// no head yet has nothing to print.
void PrintKey(TouchDocumentContext& ctx)
{
    const QString number = Text(C(ctx, DocFieldNumber));
    ctx.document.CurrentDocumentNumber = number;
    if (!number.isEmpty() && platform::print::AskPrinter(documents::print::ProposedPrintName(Base(ctx), number)) != 0)
        documents::print::ReportPrintOutcome(documents::print::PrintStoredDocument(Base(ctx), number));
    if (ui::WindowExists(TouchDocumentEntryWindowNo))
        StartNextDocument(ctx);
}

// ---------------------------------------------------------------------------
// Positions

void DeleteKey(TouchDocumentContext& ctx)
{
    // Only the position list deletes; the pad's keys go to the focus holder.
    if (ui::FocusedControlNumber() != C(ctx, DocListPositions))
        return;
    DeletePositionIn(ctx.State(), Kind(ctx));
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
void LoadPositionIntoPanel(TouchDocumentContext& ctx)
{
    const int list = C(ctx, DocListPositions);
    const QList<int> selected = ui::SelectedListRows(list);
    if (selected.isEmpty() || ui::WindowExists(TouchPositionEditWindowNo))
        return;
    const QString posNr = ui::ListCellText(list, selected.first(), 0);
    const DocumentKind kind = Kind(ctx);
    ctx.document.CurrentDocumentNumber = Text(C(ctx, DocFieldNumber));
    if (documents::IsSetComponentPosNo(posNr)) {
        ReportMessage(QStringLiteral("Diese Position ist Teil einer Stückliste und kann daher nicht geändert werden"));
        return;
    }
    const documents::PositionRead read =
        documents::ReadDocumentPosition(kind, ctx.document.CurrentDocumentNumber, posNr);
    if (!read.ok) {
        ReportQueryFailure(kPositionReadPlace, read.error);
        return;
    }
    if (!read.found) {
        ReportGonePositionAndShowStored(ctx.document, kind, posNr);
        return;
    }
    const DocumentPosition& p = read.row;
    if (p.ArtNr.isEmpty() || masterdata::LoadArticle(p.ArtNr) != masterdata::RecordLoad::Found)
        CurrentArticle = {};
    ctx.document.EditExistingDoc = true;
    ctx.panelGrossPriced = false; // a stored position is taken up at its net price
    ctx.document.CurrentPositionNumber = static_cast<int>(documents::LeadingInteger(posNr));
    ctx.changed = {true, p.PosNr, p.Menge, p.Bestellmenge, p.AuftragsNr};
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
        ui::SetControlText(C(ctx, field.offset), field.text);
    ctx.document.PositionSerialNo.clear();
    if (!OpenTouchPositionEditWindow(Base(ctx))) {
        // Without the panel the position cannot be changed: the entry is
        // left as it was before the double click.
        ctx.document.EditExistingDoc = false;
        ctx.changed = {};
        ClearPositionEntry(ctx);
        Focus();
        return;
    }
    if (CurrentArticle.Attribute == QLatin1String(kSerialNumberAttribute)) {
        ctx.document.PositionSerialNo = p.SN;
        RunArticleAttributesIn(ctx.document);
    }
}

// ---------------------------------------------------------------------------
// The panel

// The panel field's text back into its field of window 115.
void CopyBack(TouchDocumentContext& ctx, int panel)
{
    const std::optional<DocControlOffset> source = PanelWriteBackSource(panel);
    if (!source)
        return;
    const QString text = ui::ControlText(panel);
    InWindow(TouchDocumentEntryWindowNo, [&] { ui::SetControlText(C(ctx, *source), text); });
}

// Leaving a price field of the panel keeps net and gross price in step and
// recomputes the position's net amount, in window 115 and in the panel.
// A typed gross unit price prices the position gross, as the till and the
// desk do: its gross is quantity x that price exactly; a typed net price
// prices it net again.
void RecomputePrices(TouchDocumentContext& ctx, int panel)
{
    const int d = Settings.AmountDecimals;
    QString net, vat, gross, positionNet;
    if (panel == PanelGrossPrice)
        ctx.panelGrossPriced = true;
    else if (panel == PanelNetPrice)
        ctx.panelGrossPriced = false;
    InWindow(TouchDocumentEntryWindowNo, [&] {
        if (panel == PanelQuantity && !ctx.panelGrossPriced)
            masterdata::ApplySpecialPrice(ctx.document);
        vat = Text(C(ctx, DocFieldVatRate));
        vat.replace(QLatin1Char(','), QLatin1Char('.'));
        net = platform::Money::ReadStored(Text(C(ctx, DocFieldNetPrice))).ToText(d);
        gross = platform::Money::ReadStored(Text(C(ctx, DocFieldGrossPrice))).ToText(d);
        if (ctx.panelGrossPriced)
            net = documents::NetFromGross(gross, vat, d);
        else if (panel == PanelNetPrice || panel == PanelVatRate)
            gross = documents::GrossFromNet(net, vat, d);
        ui::SetControlText(C(ctx, DocFieldNetPrice), net);
        ui::SetControlText(C(ctx, DocFieldVatRate), vat);
        ui::SetControlText(C(ctx, DocFieldGrossPrice), gross);
        const documents::PositionAmounts amounts = documents::ComputePositionAmounts(
            {net, Text(C(ctx, DocFieldQuantity)), Text(C(ctx, DocFieldDiscount1)), Text(C(ctx, DocFieldDiscount2)), vat,
             ctx.panelGrossPriced ? gross : QString()},
            Settings.QtyDecimals, d);
        positionNet = amounts.Gesamt;
        ui::SetControlText(C(ctx, DocFieldPositionNet), positionNet);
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

// A number field of the panel read by its column's statement, as the desk
// reads its position entry: a refusal is said, naming the field and what was
// typed, and the focus goes back into the field; a number with more
// decimals is asked. A grouped, rounded or signed zero number is written
// back as the position reads it. False when it is not taken.
bool TakePanelNumber(int panel)
{
    const PanelNumberField* field = PanelNumberFieldOf(panel);
    if (!field)
        return true;
    const QString text = ui::ControlText(panel);
    // The gross price is filled from the net one; only a typed one counts.
    if (panel == PanelGrossPrice && text.trimmed().isEmpty())
        return true;
    const std::optional<FieldReading> reading =
        TakeTypedField(panel, RuleOf("*_Pos", field->column), QString::fromUtf8(field->label));
    if (!reading)
        return false;
    if (TypedTextDiffers(text, *reading))
        ui::SetControlText(panel, reading->value.ToPlainText());
    return true;
}

void PanelFieldLeft(TouchDocumentContext& ctx, int panel)
{
    if (!TakePanelNumber(panel)) {
        // The OK click that took the focus must not save what was refused.
        DropQueuedClicks(TouchPositionEditWindowNo, {PanelOk});
        return;
    }
    CopyBack(ctx, panel);
    if (PanelFieldRecomputes(panel))
        RecomputePrices(ctx, panel);
}

// OK: the changed position is saved as the document windows save it; the
// panel closes and the keys show again. A save that was refused keeps the
// panel for another try.
void PanelOkClicked(TouchDocumentContext& ctx)
{
    for (const PanelField& field : PanelCopyOrder())
        if (!TakePanelNumber(field.panel))
            return;
    for (const PanelField& field : PanelCopyOrder())
        CopyBack(ctx, field.panel);
    if (ctx.document.CurrentPositionNumber <= 0)
        return;
    InWindow(TouchDocumentEntryWindowNo, [&ctx] {
        if (ctx.document.CurrentDocumentNumber.isEmpty())
            ctx.document.CurrentDocumentNumber = Text(C(ctx, DocFieldNumber));
        SavePositionIn(ctx.State(), Kind(ctx));
    });
    ctx.document.PositionSerialNo.clear();
    if (ctx.changed.active)
        return;
    CloseTouchPositionEditWindow();
    InWindow(TouchDocumentEntryWindowNo, [&ctx] {
        ctx.document.CurrentPositionNumber = 0;
        Focus();
    });
}

std::vector<TouchRoute> EntryRoutes()
{
    std::vector<TouchRoute> routes = SharedKeyRoutes();
    routes.push_back(TouchClick(TouchNetPrice, TakeNetPrice));
    routes.push_back(TouchClick(TouchPrint, PrintKey));
    routes.push_back(TouchCommand(CmdPartnerSearchKey, [](TouchDocumentContext& ctx) { TakePartner(ctx, QString()); }));
    routes.push_back(TouchCommand(CmdDeleteRow, DeleteKey));
    for (const TouchKindToggle& t : TouchKindToggles()) {
        const int toggle = t.toggle;
        routes.push_back(TouchClick(toggle, [toggle](TouchDocumentContext& ctx) { SwitchKind(ctx, toggle); }));
        // Each base has its own list and close control.
        routes.push_back(TouchDoubleClick(t.base + DocListPositions, LoadPositionIntoPanel));
        routes.push_back(TouchClick(t.base + DocButtonCancel, CloseEntryWindow));
    }
    return routes;
}

std::vector<TouchRoute> PanelRoutes()
{
    std::vector<TouchRoute> routes;
    for (const PanelField& field : PanelCopyOrder())
        if (field.copiesBack) {
            const int panel = field.panel;
            routes.push_back(TouchFocusLost(panel, [panel](TouchDocumentContext& ctx) { PanelFieldLeft(ctx, panel); }));
            // A text goes back as it is typed; a number only once its field
            // took it (PanelFieldLeft, OK): the position's figures above the
            // pad never show what was refused or is still asked about.
            if (!PanelNumberFieldOf(panel))
                routes.push_back(TouchAnyAction(panel, [panel](TouchDocumentContext& ctx) { CopyBack(ctx, panel); }));
        }
    routes.push_back(TouchClick(PanelOk, PanelOkClicked));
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
            InTouchWindow(TouchDocumentEntryWindowNo, {TouchCommand(0, CloseEntryWindow)});
        wrapped.front().run();
    });
}

} // namespace vendrana::loop::touch
