#pragma once
// What the till (window 82) and touch document entry (window 115) share:
// the keys of the pad, the function keys, key pages, article keys, the
// partner key and the position they save, all addressed relative to
// OpenDocument.CurrentDocBase; and the scope that makes every handler act
// on its own window when window 115 lies over another content window (both
// windows have the controls 8000 to 8125, and a cash sale also 8201 to 8299).
#include "app/base/document_kinds.h"
#include "app/loop/window_dispatch.h"

#include <QString>
#include <vector>

namespace vendrana::loop::touch {

// The base of the touch window whose handler runs, and its kind.
int Base();
DocumentKind Kind();
QString Text(int control);
// The focus back on the focus holder 8030.
void Focus();

// The routes both windows have (pad, function keys, Storno/Retour, pages,
// article keys, the Artikel key and Return, F12, the partner key).
std::vector<Route> SharedKeyRoutes();
// The partner key: the entry line as partner number (`typed`), else the
// search; the chosen partner goes into the window and the document's head.
void TakePartner(const QString& typed);
// Empties the values of the position being entered and the entry line.
void ClearPositionEntry();
// The net price key of window 115: the entry line as net unit price.
void TakeNetPrice();

// Runs the handlers of `window` with its controls and its document state:
// the control numbers mean that window's controls, and when window 115 lies
// over another content window, each one's OpenDocument, OpenDocumentHead,
// TillState and loaded position are kept apart.
std::vector<Route> InTouchWindow(int window, std::vector<Route> routes);

// Window 115 opens over the content window in front: remember that window
// and its document state (`ownBase`: its control base) for its return.
void RememberWindowBeneath(int window, int ownBase);
// Window 115 closes: the window beneath gets its document state back and
// comes to the front. False when there is none (the InfoCenter follows).
bool ReturnToWindowBeneath();
// True while window 115 lies over another content window.
bool HasWindowBeneath();

// Installs the till's handlers, and those of touch document entry and its
// position panel; forgets the window beneath (process reset).
void InstallTillHandlers();
void InstallTouchDocumentHandlers();
void ResetTouchWindows();

} // namespace vendrana::loop::touch
