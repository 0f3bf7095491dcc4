#pragma once
// Password storage shared by Setup, the login and user management.
// Stored form: libsodium crypto_pwhash_str (Argon2id, interactive limits).
// A stored value that is not in that form is an old clear-text password.
#include <QString>

namespace platform::crypto {

// The stored form of `password`; empty on failure (out of memory).
QString HashPassword(const QString& password);
// True when `stored` is a hash string produced by HashPassword.
bool IsPasswordHash(const QString& stored);
// Checks `password` against `stored`: a hash is verified with libsodium, an old
// clear-text value is compared in constant time. An empty stored value only
// matches an empty password.
bool VerifyPassword(const QString& password, const QString& stored);
// True when a stored value should be replaced by a fresh hash after a
// successful check (clear text, or a hash with outdated limits).
bool PasswordNeedsRehash(const QString& stored);

// Test programs only: new hashes use libsodium's lowest limits, and a hash
// counts as current at those limits. A test that logs in or makes a user then
// takes microseconds instead of a noticeable part of a second; every hash
// keeps its limits in its own text, so either kind verifies under either setting.
void UseLowestLimitsForTests();

} // namespace platform::crypto
