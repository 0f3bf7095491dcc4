/*
 * Hashes the service login's password and writes it as one entry of the settings file, leaving the
 * file's other entries in place.
 */
#include "setup/schema/service_login.h"

#include "platform/crypto/password.h"
#include "platform/kv/keyvalue.h"

namespace setup::schema {

bool StoreServiceLoginPassword(const QString& settingsFile, const QString& password)
{
    // When reading gives no file, the write starts from no entries at all.
    platform::kv::KeyValueFile file =
        platform::kv::ReadKeyValueFile(settingsFile).value_or(platform::kv::KeyValueFile{});
    QString stored;
    if (!password.isEmpty()) {
        stored = platform::crypto::HashPassword(password);
        // An empty hash means hashing failed, and then the file is not written.
        if (stored.isEmpty())
            return false;
    }
    // With an empty password the key is stored with an empty value.
    file.Set(kServiceLoginPasswordKey, stored);
    return platform::kv::WriteKeyValueFile(settingsFile, file, true, kSettingsFileMode);
}

} // namespace setup::schema
