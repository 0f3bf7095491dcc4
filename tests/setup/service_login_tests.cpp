// The service login is switched on for an installation through Setup: its
// password is stored only in its protected form, in a settings file for
// owner and group, and the login takes it.
#include "install_fixture.h"

#include "platform/crypto/password.h"
#include "platform/kv/keyvalue.h"
#include "setup/service_login_command.h"
#include "tests/support/os/file_modes.h"

#include <deque>

namespace {

using namespace setuptest;

class ServiceLoginCommand : public InstallWorld {
protected:
    int RunWith(const QStringList& arguments, std::deque<QString> answers)
    {
        told_.clear();
        QTextStream out(&told_);
        return setup::RunServiceLoginCommand(
            arguments,
            [&answers](const QString&) -> std::optional<QString> {
                if (answers.empty())
                    return std::nullopt;
                QString answer = answers.front();
                answers.pop_front();
                return answer;
            },
            out);
    }
    QString Stored(const QString& install)
    {
        const auto file = platform::kv::ReadKeyValueFile(install + "Vendrana.conf");
        return file ? file->Value("ServiceLoginPassword") : QString();
    }
    QString told_;
};

TEST_F(ServiceLoginCommand, StoresTheProtectedPasswordForOwnerAndGroupOnly)
{
    const testsupport::UsualUmask umask;
    const QString install = home_ + "Vendrana/";
    ASSERT_EQ(Run(Options(install, setup::ExistingInstallation::NoInstallation, setup::InstallMode::ModeSingleOrServer))
                  .outcome,
              setup::InstallOutcome::Completed);
    // Another entry of the file stays.
    ASSERT_TRUE(platform::os::WriteFileBytes(install + "Vendrana.conf", "LastBackupFolder = /srv/sicherung/\n"));

    EXPECT_EQ(RunWith({"--service-login", install}, {"Wartung 1!", "Wartung 1!"}), 0) << told_.toStdString();
    const QString stored = Stored(install);
    EXPECT_TRUE(platform::crypto::IsPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(platform::crypto::VerifyPassword("Wartung 1!", stored));
    EXPECT_FALSE(Read(install + "Vendrana.conf").contains("Wartung"));
    EXPECT_EQ(testsupport::ModeBits(install + "Vendrana.conf"), testsupport::kOwnerAndGroupOnly);
    EXPECT_EQ(platform::kv::ReadKeyValueFile(install + "Vendrana.conf")->Value("LastBackupFolder"), "/srv/sicherung/");

    // Two different answers store nothing, nor does a password shorter than
    // eight characters; an empty one switches it off.
    EXPECT_EQ(RunWith({"--service-login", install}, {"Wartung 2!", "Wartung 3!"}), 1);
    EXPECT_TRUE(told_.contains("stimmen nicht überein"));
    EXPECT_EQ(Stored(install), stored);
    for (const char* shortOne : {"1", "Wartun!"}) {
        EXPECT_EQ(RunWith({"--service-login", install}, {shortOne, shortOne}), 1) << shortOne;
        EXPECT_EQ(told_, "Das Passwort muss mindestens 8 Zeichen lang sein. Es wurde nichts gespeichert.\n");
        EXPECT_EQ(Stored(install), stored);
    }
    EXPECT_EQ(RunWith({"--service-login", install}, {"Größe ßü", "Größe ßü"}), 0) << told_.toStdString();
    EXPECT_TRUE(platform::crypto::VerifyPassword("Größe ßü", Stored(install)));
    EXPECT_EQ(RunWith({"--service-login", install}, {"", ""}), 0);
    EXPECT_EQ(Stored(install), QString());

    // A folder without an installation is refused.
    EXPECT_EQ(RunWith({"--service-login", root_ + "leer/"}, {"x", "x"}), 1);
    EXPECT_FALSE(QFileInfo::exists(root_ + "leer/Vendrana.conf"));
    EXPECT_TRUE(setup::IsServiceLoginCommand({"--service-login"}));
    EXPECT_FALSE(setup::IsServiceLoginCommand({}));
}

} // namespace
