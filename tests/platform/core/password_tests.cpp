// Password hashing and the check of old clear-text passwords.
#include "platform/crypto/password.h"

#include <gtest/gtest.h>
#include <sodium.h>

namespace crypto = platform::crypto;

namespace {

TEST(Password, HashVerifiesOnlyTheRightPassword)
{
    const QString password = QStringLiteral("Müller€2024");
    const QString hash = crypto::HashPassword(password);
    ASSERT_TRUE(hash.startsWith(QStringLiteral("$argon2id$"))) << hash.toStdString();
    EXPECT_TRUE(crypto::IsPasswordHash(hash));
    EXPECT_FALSE(crypto::PasswordNeedsRehash(hash));
    EXPECT_TRUE(crypto::VerifyPassword(password, hash));
    EXPECT_FALSE(crypto::VerifyPassword(QStringLiteral("müller€2024"), hash));
    EXPECT_FALSE(crypto::VerifyPassword(QString(), hash));
    EXPECT_FALSE(crypto::VerifyPassword(hash, hash)) << "the hash itself is not the password";
    EXPECT_NE(crypto::HashPassword(password), hash) << "every hash has its own salt";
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

TEST(Password, HashWithOutdatedLimitsStillVerifiesButNeedsRehash)
{
    ASSERT_GE(sodium_init(), 0);
    const char secret[] = "kasse1";
    char out[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(out, secret, sizeof secret - 1, crypto_pwhash_OPSLIMIT_MIN,
                                crypto_pwhash_MEMLIMIT_MIN),
              0);
    const QString stored = QString::fromLatin1(out);
    EXPECT_TRUE(crypto::IsPasswordHash(stored));
    EXPECT_TRUE(crypto::PasswordNeedsRehash(stored));
    EXPECT_TRUE(crypto::VerifyPassword(QStringLiteral("kasse1"), stored));
    EXPECT_FALSE(crypto::VerifyPassword(QStringLiteral("kasse2"), stored));
}

} // namespace
