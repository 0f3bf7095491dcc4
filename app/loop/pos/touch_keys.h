#pragma once
// What the till (window 82) and touch document entry (window 115) share:
// the keys of the pad, the function keys, key pages, article keys, the
// partner key and the position they save, all addressed relative to the
// control base of the window's own document context. Each touch window owns
// its context; its handlers receive it, so that window 115 opened over the
// till or a desk document window never reads or changes their document
// (both touch windows have the controls 8000 to 8125, and a cash sale also
// 8201 to 8299).
#include "app/base/document_kinds.h"
#include "app/base/field_rules.h"
#include "app/base/message_places.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/window_dispatch.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::loop::touch {

// The document state of one touch window: its open document and head, its
// key page, payment and pending Storno/Retour, and the position loaded for
// change in the panel.
struct TouchDocumentContext {
    int window = 0; // TouchTillWindowNo or TouchDocumentEntryWindowNo
    OpenDocumentRecord document;
    OpenDocumentHeadRecord head;
    TillStateRecord till;
    PositionBeingChangedRecord changed;
    // The position panel's gross unit price was typed last (see DocumentState).
    bool panelGrossPriced = false;

    // The records the shared position steps work on.
    // A write that finds the document deleted elsewhere begins a new one
    // (CheckShownReceipt).
    DocumentState State();
};

// The context that touch window `window` owns (82 or 115).
TouchDocumentContext& TouchContextOf(int window);

// A handler of a touch window; it receives that window's context.
using TouchRun = std::function<void(TouchDocumentContext&)>;
struct TouchRoute {
    int number;
    Trigger trigger;
    TouchRun run;
};
inline TouchRoute TouchClick(int control, TouchRun run) { return {control, Trigger::Click, std::move(run)}; }
inline TouchRoute TouchDoubleClick(int control, TouchRun run) { return {control, Trigger::DoubleClick, std::move(run)}; }
inline TouchRoute TouchFocusLost(int control, TouchRun run) { return {control, Trigger::FocusLost, std::move(run)}; }
inline TouchRoute TouchAnyAction(int control, TouchRun run) { return {control, Trigger::AnyAction, std::move(run)}; }
inline TouchRoute TouchCommand(int command, TouchRun run) { return {command, Trigger::Command, std::move(run)}; }

// The base of the window's document, and its kind.
int Base(const TouchDocumentContext& ctx);
DocumentKind Kind(const TouchDocumentContext& ctx);
// The control at `offset` from the window's base.
int C(const TouchDocumentContext& ctx, DocControlOffset offset);
QString Text(int control);
// The focus back on the focus holder 8030.
void Focus();

// The routes both windows have (pad, function keys, Storno/Retour, pages,
// article keys, the Artikel key and Return, F12, the partner key).
std::vector<TouchRoute> SharedKeyRoutes();
// The partner key: the entry line as partner number (`typed`), else the
// search; the chosen partner goes into the window and the document's head.
void TakePartner(TouchDocumentContext& ctx, const QString& typed);
// The touch entry starts the next document of its kind with the default
// partner (after the print key, or when its document was deleted elsewhere).
void StartNextDocument(TouchDocumentContext& ctx);
// The places of the touch windows' head read and of keeping a gone
// document's number used.
inline constexpr int kHeadReadPlace = PlaceDeliveryTermsRead;
inline constexpr int kCounterKeepPlace = PlaceTouchCounterKeep;
// True for the till's own context (window 82).
bool InTill(const TouchDocumentContext& ctx);
// The till shows receipt `number` as stored: its positions and totals.
void ShowReceipt(TouchDocumentContext& ctx, const QString& number);
// The till starts its next receipt with the default customer; without one
// the till closes.
void StartNextReceipt(TouchDocumentContext& ctx);
// The till takes up its stored receipt `number` to be paid or rung on: its
// number, date, customer, positions and totals as stored, and the head it
// shows from now on. False when it is gone, paid meanwhile (said) or the
// read failed (reported).
bool TakeUpStoredReceipt(TouchDocumentContext& ctx, const QString& number);

// How the document a touch window shows stands to the stored one. Changed
// (the same document, its change mark moved): it is shown anew as stored,
// and said so with SayChanged::Yes. Gone (deleted, or another document took
// its number): its number stays used (no later document takes it while
// this window showed it), the window starts a new one and says so. Failed:
// the read failed (reported), nothing should be booked.
enum class ReceiptCheck { There, Changed, Gone, Failed };
enum class SayChanged { No, Yes };
ReceiptCheck CheckShownReceipt(TouchDocumentContext& ctx, SayChanged say = SayChanged::No);
// "Der Bon 13 wurde inzwischen in einem anderen Fenster oder an einem anderen
// Arbeitsplatz geändert. …"
MessageText ChangedElsewhereText(const TouchDocumentContext& ctx, const QString& number);
// "Der Bon 13 wurde inzwischen an einer anderen Kasse bezahlt."
MessageText PaidElsewhereText(const TouchDocumentContext& ctx, const QString& number);
// The till's receipt `number` was paid at another till: said so ("… Die
// Zahlung wurde nicht verbucht. Ein neuer Bon wird begonnen."), and the
// next receipt begins.
void SayPaidElsewhereAndStartNext(TouchDocumentContext& ctx, const QString& number);

// Empties the values of the position being entered and the entry line.
void ClearPositionEntry(TouchDocumentContext& ctx);
// The net price key of window 115: the entry line as net unit price.
void TakeNetPrice(TouchDocumentContext& ctx);

// Runs the handlers with the context of `contextWindow` and its controls as
// the ones meant by number (the position panel works on window 115's).
std::vector<Route> InTouchWindow(int contextWindow, std::vector<TouchRoute> routes);
// Starts `window`'s context afresh (its window opens).
TouchDocumentContext& FreshContext(int window);

// Window 115 opens over the content window in front: remember that window
// for the return.
void RememberWindowBeneath(int window);
// Window 115 closes: the window beneath comes to the front. False when there
// is none (the InfoCenter follows).
bool ReturnToWindowBeneath();
// True while window 115 lies over another content window.
bool HasWindowBeneath();

// The entry line's text, emptied.
QString TakeEntryLine();
// Empties the entry line; the focus back on the focus holder.
void ClearEntry();
// The digits typed on the pad, read by the one reader with the statement
// of the column they go to: with the column's decimals implied ("150" is
// 1.50 at two decimals) unless `whole`, nothing typed as an empty field. A
// refusal is said, naming the field and the digits as typed; nothing else
// changes.
std::optional<FieldReading> TakePadNumber(const QString& digits, const FieldRule& rule, const QString& label,
                                          bool whole = false);
// The till's instant void: the receipt's last position booked again with
// the opposite quantity, as "STORNO".
void InstantVoid(TouchDocumentContext& ctx);

// Installs the till's handlers, and those of touch document entry and its
// position panel; forgets the window beneath (process reset).
void InstallTillHandlers();
void InstallTouchDocumentHandlers();
void ResetTouchWindows();

} // namespace vendrana::loop::touch
