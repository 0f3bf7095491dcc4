// Password hashing with libsodium (Argon2id, interactive limits) and the
// constant-time check of old clear-text passwords.
#include "platform/crypto/password.h"

#include <QByteArray>
#include <QString>
#include <sodium.h>

namespace platform::crypto {
namespace {

bool SodiumReady()
{
    // sodium_init runs once, on the first call from any public function, and its result is cached.
    // If it fails, hashing returns empty, checks return false, and PasswordNeedsRehash returns
    // true.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// One process-wide instance, read by HashPassword and by both rehash checks. Changing it moves the
// point at which stored hashes count as outdated.
struct Limits {
    unsigned long long ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    size_t memory = crypto_pwhash_MEMLIMIT_INTERACTIVE;
};
Limits& CurrentLimits()
{
    static Limits limits;
    return limits;
}

bool HasHashPrefix(const QByteArray& stored)
{
    // Only these prefixes go on to libsodium's parser. Any other value, including an empty one, is
    // treated as clear text.
    return stored.startsWith("$argon2id$") || stored.startsWith("$argon2i$");
}

// Compares two secrets without an early exit on the first difference and
// without a shortcut on different lengths: both are reduced to fixed-size
// digests that are compared in constant time.
bool EqualConstantTime(const QByteArray& a, const QByteArray& b)
{
    unsigned char da[crypto_generichash_BYTES];
    unsigned char dbytes[crypto_generichash_BYTES];
    crypto_generichash(da, sizeof da, reinterpret_cast<const unsigned char*>(a.constData()),
                       static_cast<unsigned long long>(a.size()), nullptr, 0);
    crypto_generichash(dbytes, sizeof dbytes, reinterpret_cast<const unsigned char*>(b.constData()),
                       static_cast<unsigned long long>(b.size()), nullptr, 0);
    // Both digests always have the full fixed size, so the comparison time does not depend on the
    // secrets' lengths.
    const bool sameDigest = sodium_memcmp(da, dbytes, sizeof da) == 0;
    const bool sameLength = a.size() == b.size();
    sodium_memzero(da, sizeof da);
    sodium_memzero(dbytes, sizeof dbytes);
    // The bitwise & evaluates both results without a short-circuit branch.
    return sameDigest & sameLength;
}

} // namespace

QString HashPassword(const QString& password)
{
    if (!SodiumReady())
        return {};
    QByteArray secret = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str(out, secret.constData(),
                                     static_cast<unsigned long long>(secret.size()),
                                     CurrentLimits().ops, CurrentLimits().memory);
    // The UTF-8 copy is wiped before either return.
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    if (rc != 0)
        return {};
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    if (!SodiumReady())
        return false;
    const QByteArray s = stored.toUtf8();
    if (!HasHashPrefix(s))
        return false;
    // needs_rehash returns -1 for a string it cannot parse as a hash. A return of 0 or 1 means the
    // string parses, whether its limits are current or outdated.
    return crypto_pwhash_str_needs_rehash(s.constData(), CurrentLimits().ops, CurrentLimits().memory)
           != -1;
}

bool VerifyPassword(const QString& password, const QString& stored)
{
    if (!SodiumReady())
        return false;
    QByteArray secret = password.toUtf8();
    bool match;
    // A value with a hash prefix that fails to parse falls to the clear-text comparison below.
    if (IsPasswordHash(stored)) {
        const QByteArray hash = stored.toUtf8();
        match = crypto_pwhash_str_verify(hash.constData(), secret.constData(),
                                         static_cast<unsigned long long>(secret.size()))
                == 0;
    } else {
        // An old clear-text value (an empty one only matches an empty password).
        match = EqualConstantTime(secret, stored.toUtf8());
    }
    sodium_memzero(secret.data(), static_cast<size_t>(secret.size()));
    return match;
}

bool PasswordNeedsRehash(const QString& stored)
{
    if (!IsPasswordHash(stored))
        return true;
    const QByteArray s = stored.toUtf8();
    // A return of 1 means the hash's own limits differ from CurrentLimits. After
    // UseLowestLimitsForTests, interactive hashes count as outdated too.
    return crypto_pwhash_str_needs_rehash(s.constData(), CurrentLimits().ops, CurrentLimits().memory)
           != 0;
}

void UseLowestLimitsForTests()
{
    CurrentLimits() = {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
}

} // namespace platform::crypto
