// Setup: installs Vendrana from the folder it lies in (the installation media).
#include "platform/ui/font_setup.h"
#include "platform/ui/ui.h"
#include "setup/wizard_pages.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::ui::BeginFontConfiguration();
    QApplication app(argc, argv);
    const platform::ui::FontListing fontListing;
    platform::ui::InitUi();
    // The media are the files beside the program, wherever it was started from.
    const int code = setup::SetupMain(QCoreApplication::applicationDirPath());
    platform::ui::ShutDownUi();
    return code;
}
