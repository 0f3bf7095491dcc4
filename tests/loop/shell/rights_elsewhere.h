#pragma once
// Another workstation's user window taking rights away from Chef (the user
// the loop tests log in) while this process keeps the rights of its login.
#include <QString>

namespace looptest {

// Anna, administering the users beside Chef, so that Chef may lose every
// right: saved as the user window saves her.
void AddSecondUserAdministrator();

// Anna's workstation, a second process on the database `file`, saves Chef
// with `rights` as the user window does (none by default).
void WithdrawRightsElsewhere(const QString& file, const QString& rights = QStringLiteral("00000000"));

} // namespace looptest
