/*
 * Opens the installation's vendbase1.db on connection 0, the connection the program under test
 * uses.
 */
#include "tests/shell/shell_fixture.h"

#include "platform/db/database.h"

namespace shelltest {

bool OpenProgramDatabase(Installation& installation)
{
    return platform::db::OpenDatabase(0, installation.dataFolder() + QStringLiteral("vendbase1.db"));
}

} // namespace shelltest
