// Password hashing and the check of old clear-text passwords.
#include "platform/crypto/password.h"

#include <gtest/gtest.h>

namespace crypto = platform::crypto;

namespace {

// The one test at the real cost: hashing takes a noticeable part of a second
// by design, so the other tests verify against prepared hashes.
TEST(Password, HashAtTheRealCostVerifiesAndHasItsOwnSalt)
{
    const QString password = QStringLiteral("Müller€2024");
    const QString hash = crypto::HashPassword(password);
    ASSERT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_TRUE(crypto::IsPasswordHash(hash));
    EXPECT_FALSE(crypto::PasswordNeedsRehash(hash));
    EXPECT_TRUE(crypto::VerifyPassword(password, hash));
    EXPECT_NE(crypto::HashPassword(password), hash) << "every hash has its own salt";
}

// Argon2id strings made once with libsodium at its lowest limits, so that
// verifying them is instant: they stand for hashes of an older release.
const QString kPreparedMueller =
    QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$l/Lht4ELlfv0XPPdKtL7BQ$1Hzn19utm5ePXWVpZFP21ZZn/qcZ62xkT94hMv42EXw");
const QString kPreparedKasse =
    QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$Oqf5IyxjeiKmM3iJt8gAwA$BkF10Wi/2+IYCMWIEODGYiPtFwtZhGwFZEM+c7US4JA");

TEST(Password, PreparedHashVerifiesOnlyTheRightPassword)
{
    struct Case {
        const char* password;
        const QString& stored;
        bool match;
    };
    const Case cases[] = {
        {"Müller€2024", kPreparedMueller, true},
        {"müller€2024", kPreparedMueller, false},
        {"Müller€2024 ", kPreparedMueller, false},
        {"Müller€202", kPreparedMueller, false},
        {"", kPreparedMueller, false},
        {"kasse1", kPreparedKasse, true},
        {"kasse2", kPreparedKasse, false},
        {"Müller€2024", kPreparedKasse, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        EXPECT_EQ(crypto::VerifyPassword(QString::fromUtf8(c.password), c.stored), c.match);
    }
    EXPECT_FALSE(crypto::VerifyPassword(kPreparedMueller, kPreparedMueller)) << "the hash itself is not the password";
    for (const QString& stored : {kPreparedMueller, kPreparedKasse}) {
        EXPECT_TRUE(crypto::IsPasswordHash(stored));
        // Below the current limits: replaced by a fresh hash at the next login.
        EXPECT_TRUE(crypto::PasswordNeedsRehash(stored));
    }
}

TEST(Password, ClearTextIsComparedExactly)
{
    struct Case {
        const char* password;
        const char* stored;
        bool match;
    };
    const Case cases[] = {
        {"geheim", "geheim", true},
        {"Geheim", "geheim", false},
        {"geheim", "geheim1", false},
        {"geheim1", "geheim", false},
        {"", "", true},
        {"x", "", false},
        {"", "x", false},
        {"Straße", "Straße", true},
        {"$argon2id$kaputt", "$argon2id$kaputt", true}, // looks like a hash but is none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.password) + " / " + c.stored);
        const QString stored = QString::fromUtf8(c.stored);
        EXPECT_FALSE(crypto::IsPasswordHash(stored));
        EXPECT_TRUE(crypto::PasswordNeedsRehash(stored));
        EXPECT_EQ(crypto::VerifyPassword(QString::fromUtf8(c.password), stored), c.match);
    }
}

} // namespace
