// Every window of Setup as it opens: no control leaves its window, no two
// controls overlap, every caption fits its control at the window's font.
// Set VENDRANA_PICTURE_DIR to keep a picture of each window.
#include "install_fixture.h"

#include "platform/ui/ui.h"
#include "setup/client_page.h"
#include "setup/wizard_pages.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"

#include <functional>
#include <ostream>

using namespace setup;

namespace {

void ExpectSoundLayout(int window, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(platform::ui::WindowExists(window));
    scenario::Pump();
    EXPECT_FALSE(platform::ui::ControlsOfWindow(window).isEmpty());
    EXPECT_EQ(scenario::LayoutFaults(window), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty())
        platform::ui::SaveWindowPicture(window, folder + QStringLiteral("/setup_") + QString::fromUtf8(name)
                                                    + QStringLiteral(".png"));
}

struct PageCase {
    const char* name;
    int window;
    std::function<void()> open;
    ExistingInstallation existing = ExistingInstallation::NoInstallation;
};

void PrintTo(const PageCase& page, std::ostream* os)
{
    *os << page.name;
}

class PageLayoutTest : public setuptest::InstallWorld, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageLayoutTest, ControlsFitTheirWindowAndDoNotOverlap)
{
    scenario::Scenario s;
    SetupState.VersionText = kVersionText;
    SetupState.InstallFolder = home_ + "Vendrana/";
    SetupState.SourceFolder = media_;
    SetupState.Existing = GetParam().existing;
    OpenSetupBackgroundWindow();
    GetParam().open();
    ExpectSoundLayout(GetParam().window, GetParam().name);
}

// The options of the installation type page are disabled by what exists
// already; the layout must hold in every state.
INSTANTIATE_TEST_SUITE_P(
    WizardPages, PageLayoutTest,
    ::testing::Values(PageCase{"welcome", WelcomePage, OpenWelcomePage},
                      PageCase{"licence", LicenceAgreementPage, OpenLicenceAgreementPage},
                      PageCase{"target_folder", TargetFolderPage, OpenTargetFolderPage},
                      PageCase{"progress", SetupProgressWindow, OpenSetupProgressWindow},
                      PageCase{"install_type", InstallTypePage, OpenInstallTypePage},
                      PageCase{"install_type_client", InstallTypePage, OpenInstallTypePage,
                               ExistingInstallation::ClientInstallation},
                      PageCase{"update", UpdatePage, OpenUpdatePage}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

class ModalPageLayoutTest : public setuptest::InstallWorld {};

// The first-user and client pages run their own loops: they are checked
// while they wait for the user, then left with "< Zurück".
TEST_F(ModalPageLayoutTest, FirstUserAndClientPages)
{
    scenario::Scenario s;
    OpenSetupBackgroundWindow();
    scenario::WhenWaiting([] {
        ExpectSoundLayout(UserAdminPage, "first_user");
        scenario::Click(57);
    });
    RunUserAdminPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeBack);
    scenario::WhenWaiting([] {
        ExpectSoundLayout(ClientSetupPage, "client");
        scenario::Click(38);
    });
    RunClientSetupPage();
    EXPECT_EQ(SetupState.Mode, InstallMode::ModeUndecided);
}

} // namespace
