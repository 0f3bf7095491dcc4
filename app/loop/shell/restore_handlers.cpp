// The restore command: on success the program ends at once, without the
// backup question, and must be started again on the restored data.
#include "app/base/commands/settings.h"
#include "app/loop/command_table.h"
#include "app/loop/handler_installers.h"
#include "app/shell/restore.h"
#include "app/shell/shared_state.h"

namespace vendrana::loop {

void InstallRestoreHandlers()
{
    RegisterCommandAction(CmdRestoreDatabase, [] {
        if (RunDatabaseRestore() == RestoreOutcome::Restored)
            UiState.QuitFlag = true;
    });
}

} // namespace vendrana::loop
