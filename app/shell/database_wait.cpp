/*
 * Shows the wait cursor and a status bar text while the database layer waits on a lock, and
 * restores both when the wait ends. ShowDatabaseWaitSigns registers ShowDatabaseWait as that
 * layer's observer. One static WaitSign remembers whether the signs are shown and which status
 * text they replaced.
 */
#include "app/shell/database_wait.h"

#include "app/base/windows/shell.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
constexpr int kStatusField = 2;

struct WaitSign {
    bool shown = false;
    QString textBefore;
};

WaitSign& Sign()
{
    static WaitSign sign;
    return sign;
}
} // namespace

void ShowDatabaseWait(bool waiting)
{
    WaitSign& sign = Sign();
    // A repeated call with the same state does nothing, so the earlier text is saved only once per
    // wait.
    if (waiting == sign.shown)
        return;
    sign.shown = waiting;
    const bool statusBar = ui::StatusBarExists(MainStatusBar);
    if (waiting) {
        if (statusBar) {
            // Without a status bar only the cursor changes, and no text is saved.
            sign.textBefore = ui::StatusText(MainStatusBar, kStatusField);
            ui::SetStatusText(MainStatusBar, kStatusField, DatabaseWaitText);
            ui::RepaintStatusBar(MainStatusBar);
        }
        ui::SetWaitCursor(true);
        return;
    }
    // What the work wrote meanwhile stays; only the wait text goes.
    if (statusBar && ui::StatusText(MainStatusBar, kStatusField) == DatabaseWaitText)
        ui::SetStatusText(MainStatusBar, kStatusField, sign.textBefore);
    sign.textBefore.clear();
    ui::SetWaitCursor(false);
}

void ShowDatabaseWaitSigns()
{
    platform::db::SetBusyWaitObserver(ShowDatabaseWait);
}

} // namespace vendrana
