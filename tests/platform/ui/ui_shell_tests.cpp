// Opening web pages, mail addresses, documents and folders: what is opened,
// and what is refused.
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// One row of the table: name becomes the test's name suffix, target goes into ShellUrlFor, and url
// is the exact text expected back.
struct UrlCase {
    const char* name;
    QString target;
    QString url; // empty: refused
};

class UiShellUrls : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UiShellUrls, TargetBecomesThisUrlOrIsRefused)
{
    EXPECT_EQ(ui::ShellUrlFor(GetParam().target), GetParam().url);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, UiShellUrls,
    ::testing::Values(UrlCase{"Https", "https://www.example.at/shop", "https://www.example.at/shop"},
                      UrlCase{"HttpUpperCase", "HTTP://example.at", "http://example.at"},
                      UrlCase{"WwwWithoutScheme", " www.example.at ", "http://www.example.at"},
                      UrlCase{"MailWithBlankAfterColon", "mailto: office@example.at", "mailto:office@example.at"},
                      UrlCase{"MailEmpty", "mailto: ", ""},
                      UrlCase{"Empty", "", ""},
                      UrlCase{"FileScheme", "file:///etc/passwd", ""},
                      UrlCase{"Script", "javascript:alert(1)", ""},
                      UrlCase{"Smb", "smb://server/share", ""},
                      UrlCase{"WindowsDrive", "C:\\Kunden\\Dokumente", ""},
                      UrlCase{"WebWithBlank", "https://example.at/a b", ""},
                      UrlCase{"MissingFile", "/nonexistent/Handbuch.pdf", ""}),
    [](const ::testing::TestParamInfo<UrlCase>& info) { return std::string(info.param.name); });

TEST(UiShell, OpensExistingDocumentsAndFoldersButNoPrograms)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(root + "Kunden/K1"));
    QFile manual(root + "Vendrana Handbuch.pdf");
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    QFile program(root + "Remover");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    // The owner-execute bit is what makes Remover a program; the .desktop file is neither
    // executable nor filled, yet it must be refused too.
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    QFile launcher(root + "x.desktop");
    ASSERT_TRUE(launcher.open(QIODevice::WriteOnly));
    launcher.close();

    // A relative name is resolved against the current folder; the old folder is restored before
    // any check, so a failing check cannot leave later tests running in root.
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root));
    const QString relative = ui::ShellUrlFor(QStringLiteral("Vendrana Handbuch.pdf"));
    QDir::setCurrent(saved);
    // The expected text is fully encoded, so the blank in the file name appears as %20.
    EXPECT_EQ(relative, QUrl::fromLocalFile(root + "Vendrana Handbuch.pdf").toString(QUrl::FullyEncoded));
    // Backslashes and the wrong letter case still find Kunden/K1, and the URL carries the spelling
    // found on disk.
    EXPECT_EQ(ui::ShellUrlFor(root + "kunden\\k1"), QUrl::fromLocalFile(root + "Kunden/K1").toString(QUrl::FullyEncoded));
    EXPECT_EQ(ui::ShellUrlFor(root + "Remover"), QString()) << "an executable is never started";
    EXPECT_EQ(ui::ShellUrlFor(root + "x.desktop"), QString()) << "nor a launcher";
}

TEST(UiShell, ScriptedModeRecordsInsteadOfOpening)
{
    scenario::Scenario s;
    // The recordings are cleared before and after, so openings from other tests do not mix in; the
    // refused target returns false and is not recorded, and what is recorded is the converted URL,
    // not the text that was passed in.
    ui::test::ClearShellOpenings();
    EXPECT_TRUE(ui::OpenWithShell(QStringLiteral("www.example.at")));
    EXPECT_TRUE(ui::OpenWithShell(QStringLiteral("mailto:office@example.at")));
    EXPECT_FALSE(ui::OpenWithShell(QStringLiteral("rm -rf /")));
    EXPECT_EQ(ui::test::ShellOpenings(),
              (std::vector<QString>{QStringLiteral("http://www.example.at"), QStringLiteral("mailto:office@example.at")}));
    ui::test::ClearShellOpenings();
}

} // namespace
