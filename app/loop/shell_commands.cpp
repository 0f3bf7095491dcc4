// Commands of the shell itself: program end, backup, manual, and the items of
// "Belegverwaltung" that act like the InfoCenter's buttons.
#include "app/base/commands/documents.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/shell.h"
#include "app/base/windows/shell.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/handler_installers.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "platform/os/installation.h"
#include "platform/ui/ui.h"

#include <QFileInfo>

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

// Opens the manual of the program folder with the desktop's program for PDF
// files and returns at once. A missing manual is said, not passed over.
void OpenManualOfProgramFolder()
{
    const QString manual = ProgramPath(platform::os::kManualFileName);
    if (!QFileInfo(manual).isFile()) {
        ReportMessage(MessageText().Fixed(QStringLiteral("Das Handbuch wurde nicht gefunden:")).Break().Value(manual));
        return;
    }
    if (!ui::OpenWithShell(manual))
        ReportMessage(
            MessageText().Fixed(QStringLiteral("Das Handbuch konnte nicht geöffnet werden:")).Break().Value(manual));
}
} // namespace

void InstallShellCommands()
{
    RegisterCommandAction(CmdQuit, [] { AskBackupAndQuit(); });
    RegisterCommandAction(CmdBackupDatabase, [] { workspace::BackupDatabase(); });
    RegisterCommandAction(CmdEditDocument, [] { ClickInfoCenterButton(workspace::BtnEdit); });
    RegisterCommandAction(CmdDeleteDocument, [] { ClickInfoCenterButton(workspace::BtnDelete); });
    RegisterCommandAction(CmdManual, OpenManualOfProgramFolder);
}

} // namespace vendrana::loop
