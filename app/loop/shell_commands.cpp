// Commands of the shell itself: program end, backup, manual, and the items of
// "Belegverwaltung" that act like the InfoCenter's buttons.
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/loop/seams.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/ui/ui.h"

namespace vendrana::loop {

namespace ui = platform::ui;

namespace {
// Offers a click on an InfoCenter button to the handler groups, as if the
// user had clicked it; nothing happens while the InfoCenter is not open.
void ClickInfoCenterButton(int button)
{
    if (!ui::WindowExists(InfoCenterWindowNo))
        return;
    ui::Event event;
    event.kind = ui::EventControl;
    event.number = button;
    event.action = ui::ActionLeftClick;
    event.window = InfoCenterWindowNo;
    RunLoopTurn(event);
}
} // namespace

void InstallShellCommands()
{
    RegisterCommandAction(CmdQuit, [] { AskBackupAndQuit(); });
    RegisterCommandAction(CmdBackupDatabase, [] { workspace::BackupDatabase(); });
    RegisterCommandAction(CmdEditDocument, [] { ClickInfoCenterButton(workspace::BtnEdit); });
    RegisterCommandAction(CmdDeleteDocument, [] { ClickInfoCenterButton(workspace::BtnDelete); });
    RegisterCommandAction(CmdManual, [] {
        if (LoopSeams.OpenManual)
            LoopSeams.OpenManual();
    });
}

} // namespace vendrana::loop
