// Setup: installs Vendrana from the folder it lies in (the installation media).
#include "platform/os/terminal.h"
#include "platform/ui/font_setup.h"
#include "platform/ui/ui.h"
#include "setup/service_login_command.h"
#include "setup/wizard_pages.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Without a window: the service login of an installation.
    if (setup::IsServiceLoginCommand(arguments)) {
        QTextStream out(stdout);
        return setup::RunServiceLoginCommand(arguments, platform::os::ReadSecretLine, out);
    }
    platform::ui::BeginFontConfiguration();
    QApplication app(argc, argv);
    const platform::ui::FontListing fontListing;
    platform::ui::InitUi();
    // The media are the files beside the program, wherever it was started from.
    const int code = setup::SetupMain(QCoreApplication::applicationDirPath());
    platform::ui::ShutDownUi();
    return code;
}
