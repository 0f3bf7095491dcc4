#pragma once
// The service login's password, kept per installation in its settings file
// "Vendrana.conf" (never in the shared database): Setup stores it for the
// one who installed, Vendrana's login reads it.
#include "platform/os/installation.h"

#include <QString>

namespace setup::schema {

inline const QString kInstallationSettingsFile = platform::os::kInstallationSettingsFileName;
inline const QString kServiceLoginPasswordKey = QStringLiteral("ServiceLoginPassword");
// Every writing of the settings file gives it these rights: owner and group.
inline constexpr int kSettingsFileMode = 0660;

// Stores the protected form of `password` (an Argon2id hash, as every
// password of the system) under kServiceLoginPasswordKey in `settingsFile`,
// keeping the file's other entries; the file is readable and writable by
// owner and group only. An empty password removes the service login.
// False when the password cannot be protected or the file not written.
bool StoreServiceLoginPassword(const QString& settingsFile, const QString& password);

} // namespace setup::schema
