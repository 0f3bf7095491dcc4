// Touch key layout editor with its caption and colour dialogs: the article
// search, assigning an article to a key, captions, colours and clearing of
// the marked keys, and paging through, adding and deleting key layers.
//
// A key clicked while no article is selected stays pressed: it is marked,
// and the caption, colour and delete commands act on every marked key.
#include "app/base/commands/pos.h"
#include "app/base/message_places.h"
#include "app/base/windows/pos.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/window_dispatch.h"
#include "app/pos/key_layout_dialogs.h"
#include "app/pos/key_layout_rules.h"
#include "app/pos/key_layout_store.h"
#include "app/pos/key_layout_window.h"
#include "app/pos/till_rules.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_rights.h"
#include "platform/ui/ui.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vendrana::loop {

namespace ui = platform::ui;
using namespace pos;

namespace {

constexpr int kSearchPlace = PlaceKeyLayoutSearch;
constexpr int kLayersReadPlace = PlaceKeyLayoutLayersRead;
constexpr int kNewLayerPlace = PlaceKeyLayoutNewLayer;
constexpr int kNextLayerPlace = PlaceKeyLayoutNextLayer;
constexpr int kDeleteLayerPlace = PlaceKeyLayoutDeleteLayer;
constexpr int kPreviousLayerPlace = PlaceKeyLayoutPreviousLayer;
constexpr int kClearPlace = PlaceKeyLayoutClear;
constexpr int kAssignPlace = PlaceKeyLayoutAssign;
constexpr int kColoursPlace = PlaceKeyLayoutColours;
constexpr int kCaptionPlace = PlaceKeyLayoutCaption;

const QString kAssignmentFailed = QStringLiteral("Tastenbelegung konnte nicht geändert werden");
const QString kCaptionFailed = QStringLiteral("Tastenbeschriftung konnte nicht geändert werden");

// The control's distance from KeyLayoutPrevious plus the current layer's offset, so one control
// stands for a different stored key on each layer; e.g. a control three after KeyLayoutPrevious on
// offset 40 gives key number 43.
int KeyNumber(int key)
{
    return key - KeyLayoutPrevious + TillState.TouchKeyPageOffset;
}

// Scans every key control from first to last inclusive; state 1 is a pressed (marked) key, and the
// result keeps control order.
std::vector<int> MarkedKeys()
{
    std::vector<int> keys;
    for (int key = KeyLayoutFirstKey; key <= KeyLayoutLastKey; ++key)
        if (ui::ControlState(key) == 1)
            keys.push_back(key);
    return keys;
}

// Maps marked controls to stored key numbers on the current layer, in the same order, for the
// writes that take several keys at once.
std::vector<int> NumbersOf(const std::vector<int>& keys)
{
    std::vector<int> numbers;
    for (int key : keys)
        numbers.push_back(KeyNumber(key));
    return numbers;
}

// The key as it is drawn now; a key in system colours counts as grey with black text.
KeyLook LookOf(int key)
{
    // A negative colour from the query means the key uses system colours; text falls back to 0 and
    // the back to the default key colour, the same look a cleared key is painted with.
    KeyLook look;
    look.caption = ui::ControlText(key);
    look.textColour = ui::QueryControlColour(key, ui::ColourFront);
    look.backColour = ui::QueryControlColour(key, ui::ColourBack);
    if (look.textColour < 0)
        look.textColour = 0;
    if (look.backColour < 0)
        look.backColour = DefaultKeyBackColour();
    return look;
}

void ReportWriteFailure(const QString& action, int place, const KeyWrite& write)
{
    Messages.LastSql = write.sql;
    ReportUpdateFailure(action, place, 0, write.error);
}

// State 0 unmarks a key, so the next action no longer picks it up.
void Release(const std::vector<int>& keys)
{
    for (int key : keys)
        ui::SetControlState(key, 0);
}

// ---------------------------------------------------------------------------
// Opening, closing, search

void OpenKeyLayout()
{
    if (!MayUseRightByKey(UserRight::RightTouchTill))
        return;
    OpenTouchKeyLayoutWindow();
}

void CloseKeyLayout()
{
    CloseWindowAndShowInfoCenter(TouchKeyLayoutWindowNo);
}

void SearchArticles()
{
    FillKeyLayoutArticles(ui::ControlText(KeyLayoutSearch), kSearchPlace);
}

// ---------------------------------------------------------------------------
// Keys

void KeyClicked(int key)
{
    // The article list's state is its selected row; a negative row means nothing is selected.
    const int row = static_cast<int>(ui::ControlState(KeyLayoutArticles));
    if (row < 0)
        return; // no article chosen: the key stays pressed and is marked
    const QString articleNo = ui::ListCellText(KeyLayoutArticles, row, 0);
    // Column 0 holds the article number and column 1 the text the caption is derived from.
    const QString caption = AssignedCaption(ui::ListCellText(KeyLayoutArticles, row, 1));
    const KeyWrite write = AssignKeyArticle(KeyNumber(key), articleNo, caption);
    // The key's text changes only after the write succeeded, so the window shows what is stored.
    if (write.ok) {
        ui::SetControlText(key, caption);
        LogSuccessfulUpdate(write.sql);
    } else {
        ReportWriteFailure(kAssignmentFailed, kAssignPlace, write);
    }
    // After every attempt, stored or not, the key is released and the selection cleared; the next
    // key click therefore marks instead of assigning the same article again.
    ui::SetControlState(key, 0);
    ui::SetControlState(KeyLayoutArticles, -1);
}

void EditCaptions()
{
    // Each marked key gets its own caption dialog, in control order; a cancelled dialog stores
    // nothing for that key but it is still released.
    for (int key : MarkedKeys()) {
        const std::optional<QString> caption = RunKeyCaptionDialog(LookOf(key));
        if (caption) {
            const KeyWrite write = StoreKeyCaption(KeyNumber(key), *caption);
            if (write.ok) {
                ui::SetControlText(key, *caption);
                LogSuccessfulUpdate(write.sql);
            } else {
                ReportWriteFailure(kCaptionFailed, kCaptionPlace, write);
            }
        }
        // The window can be closed while a dialog is open, so the key is only touched when the
        // window still exists.
        if (ui::WindowExists(TouchKeyLayoutWindowNo))
            ui::SetControlState(key, 0);
    }
}

void EditColours()
{
    const std::vector<int> keys = MarkedKeys();
    if (keys.empty())
        return;
    // One colour dialog serves every marked key and opens with the first key's look.
    const std::optional<KeyColours> colours = RunKeyColourDialog(LookOf(keys.front()));
    // Closed during the dialog: nothing is stored and the keys are not released.
    if (!ui::WindowExists(TouchKeyLayoutWindowNo))
        return;
    if (colours) {
        // All marked keys are written in one statement; on failure none of them is repainted.
        const KeyWrite write = StoreKeyColours(NumbersOf(keys), colours->text, colours->back);
        if (write.ok) {
            for (int key : keys)
                ui::SetButtonColours(key, colours->text, colours->back);
            LogSuccessfulUpdate(write.sql);
        } else {
            ReportWriteFailure(kCaptionFailed, kColoursPlace, write);
        }
    }
    Release(keys);
}

void ClearMarkedKeys()
{
    const std::vector<int> keys = MarkedKeys();
    if (keys.empty())
        return;
    const KeyWrite write = ClearKeys(NumbersOf(keys));
    if (write.ok) {
        // A cleared key is painted blank with text colour 0 and the default back colour.
        for (int key : keys)
            PaintLayoutKey(key, QString(), 0, DefaultKeyBackColour());
        LogSuccessfulUpdate(write.sql);
    } else {
        ReportWriteFailure(kAssignmentFailed, kClearPlace, write);
    }
    Release(keys);
}

// ---------------------------------------------------------------------------
// Layers

// The table's size, or nullopt after reporting a failed read (the keys are
// then blank and the offset back at the first layer).
std::optional<KeyLayersRead> ReadLayers()
{
    const KeyLayersRead layers = ReadKeyLayers();
    if (layers.ok)
        return layers;
    ReportQueryFailure(kLayersReadPlace, layers.error);
    BlankKeyLayer();
    return std::nullopt;
}

// Appends a layer after the highest number; its offset, or nullopt after a
// reported failure (nothing was written).
std::optional<int> AppendLayer()
{
    // When the progress window cannot open, the append still runs and its steps are dropped.
    const bool progress = OpenKeyLayerProgressWindow();
    const LayerWrite write = AppendKeyLayer([progress](int step) {
        if (progress)
            MoveKeyLayerProgress(step);
    });
    if (progress)
        CloseKeyLayerProgressWindow();
    // Points control calls back at the layout window after the progress window.
    ui::SetControlTargetWindow(TouchKeyLayoutWindowNo);
    if (!write.ok) {
        ReportWriteFailure(QStringLiteral("Neue Tastenbelegung konnte nicht angelegt werden"), kNewLayerPlace, write);
        return std::nullopt;
    }
    LogSuccessfulUpdate(write.sql);
    // The new layer's offset, which the caller shows next.
    return write.numbers.offset();
}

void DeleteLayer(int offset)
{
    const bool progress = OpenKeyLayerProgressWindow(QStringLiteral("Tastaturebene wird gelöscht"));
    // The delete is refused with NotEmpty when a key of the layer holds an article by the time it
    // runs.
    const LayerDeleteWrite write = DeleteEmptyKeyLayer(offset);
    if (progress) {
        // The bar jumps straight to KeysPerPage once the single delete has returned.
        MoveKeyLayerProgress(KeysPerPage);
        CloseKeyLayerProgressWindow();
    }
    ui::SetControlTargetWindow(TouchKeyLayoutWindowNo);
    switch (write.result) {
    case LayerDeletion::Deleted:
        LogSuccessfulUpdate(write.sql);
        // The key count drops by the deleted rows, clamped at 0; e.g. 20 keys minus 40 deleted
        // gives 0.
        TillState.TouchKeyCount = std::max(0, TillState.TouchKeyCount - write.deleted);
        TillState.TouchKeyPageOffset = 0;
        ShowAppMessage(QStringLiteral("Tastaturebene wurde gelöscht"));
        // The window opens afresh on the first layer.
        ui::DestroyNumberedWindow(TouchKeyLayoutWindowNo);
        UiState.CurrentChildWindow = 0;
        OpenTouchKeyLayoutWindow();
        return;
    case LayerDeletion::NotEmpty:
        // Another workstation assigned an article meanwhile: the layer stays.
        ReportMessage(QStringLiteral("Die Tastaturebene ist nicht mehr leer und wird nicht gelöscht."));
        // A failed read was reported at its place and left the keys blank.
        (void)ShowKeyLayer(offset, kNextLayerPlace);
        return;
    case LayerDeletion::Failed:
        ReportWriteFailure(QStringLiteral("Tastenbelegung konnte nicht entfernt werden"), kDeleteLayerPlace, write);
        return;
    }
}

void NextLayerKey()
{
    const std::optional<KeyLayersRead> layers = ReadLayers();
    if (!layers)
        return;
    // NextLayer works from the current offset and the highest stored layer; beyondLast means there
    // is no further layer.
    const LayerStep step = NextLayer(TillState.TouchKeyPageOffset, layers->highest);
    int offset = step.offset;
    bool justCreated = false;
    if (step.beyondLast) {
        // Declining or a failed append wraps to the first layer, offset 0.
        offset = 0;
        if (AskYesNo(QStringLiteral("Wollen Sie eine neue Tastaturebene anlegen?")) == ui::ReplyYes) {
            if (const std::optional<int> added = AppendLayer()) {
                offset = *added;
                justCreated = true;
            }
        }
    }
    // A failed show was reported at its place; no deletion is offered then.
    const ShownLayer shown = ShowKeyLayer(offset, kNextLayerPlace);
    if (!shown.ok)
        return;
    // Whether to offer deletion is decided from the shown offset, the highest layer, whether any
    // key is assigned and whether the layer was just created.
    if (OffersLayerDeletion(offset, layers->highest, shown.anyKeyAssigned, justCreated)
        && AskYesNo(QStringLiteral("Wollen Sie die leere Tastaturebene löschen?")) == ui::ReplyYes)
        DeleteLayer(offset);
}

void PreviousLayerKey()
{
    const std::optional<KeyLayersRead> layers = ReadLayers();
    if (!layers)
        return;
    // A failed read was reported at its place and left the keys blank.
    (void)ShowKeyLayer(PreviousLayer(TillState.TouchKeyPageOffset, layers->highest), kPreviousLayerPlace);
}

std::vector<Route> KeyLayoutRoutes()
{
    std::vector<Route> routes;
    // One click route per key control; each lambda captures its own control number.
    for (int key = KeyLayoutFirstKey; key <= KeyLayoutLastKey; ++key)
        routes.push_back(OnClick(key, [key] { KeyClicked(key); }));
    // The article list is refilled on every change of the search text.
    routes.push_back(OnTextChanged(KeyLayoutSearch, SearchArticles));
    routes.push_back(OnClick(KeyLayoutCaptionButton, EditCaptions));
    routes.push_back(OnClick(KeyLayoutColourButton, EditColours));
    // Clearing is reached through a command, not a button of the window.
    routes.push_back(OnCommand(CmdDeleteKeyAssignment, ClearMarkedKeys));
    routes.push_back(OnClick(KeyLayoutNext, NextLayerKey));
    routes.push_back(OnClick(KeyLayoutPrevious, PreviousLayerKey));
    routes.push_back(OnClick(KeyLayoutClose, CloseKeyLayout));
    return routes;
}

} // namespace

void InstallKeyLayoutHandlers()
{
    RegisterCommandAction(CmdTouchKeyLayout, OpenKeyLayout);
    // All routes are registered for the layout window under the touch windows group; opening goes
    // through the command, which checks the touch till right first.
    RegisterWindowRoutes(HandlerGroup::TouchWindows, TouchKeyLayoutWindowNo, KeyLayoutRoutes());
}

} // namespace vendrana::loop
