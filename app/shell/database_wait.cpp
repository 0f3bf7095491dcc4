#include "app/shell/database_wait.h"

#include "platform/db/database.h"
#include "platform/ui/ui.h"

namespace vendrana {

namespace ui = platform::ui;

namespace {
constexpr int kMainStatusBar = 90;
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
    if (waiting == sign.shown)
        return;
    sign.shown = waiting;
    const bool statusBar = ui::StatusBarExists(kMainStatusBar);
    if (waiting) {
        if (statusBar) {
            sign.textBefore = ui::StatusText(kMainStatusBar, kStatusField);
            ui::SetStatusText(kMainStatusBar, kStatusField, DatabaseWaitText);
            ui::RepaintStatusBar(kMainStatusBar);
        }
        ui::SetWaitCursor(true);
        return;
    }
    // What the work wrote meanwhile stays; only the wait text goes.
    if (statusBar && ui::StatusText(kMainStatusBar, kStatusField) == DatabaseWaitText)
        ui::SetStatusText(kMainStatusBar, kStatusField, sign.textBefore);
    sign.textBefore.clear();
    ui::SetWaitCursor(false);
}

void ShowDatabaseWaitSigns()
{
    platform::db::SetBusyWaitObserver(ShowDatabaseWait);
}

} // namespace vendrana
