// Uninstall: removes the installation named by the uninstall entry after the
// user confirmed; the installation folder itself is deleted by Remover.
#include "platform/ui/font_setup.h"
#include "platform/ui/ui.h"
#include "uninstall/uninstall_windows.h"

#include <QApplication>

int main(int argc, char** argv)
{
    platform::ui::BeginFontConfiguration();
    QApplication app(argc, argv);
    const platform::ui::FontListing fontListing;
    platform::ui::InitUi();
    const int code = vendrana::uninstall::UninstallMain();
    platform::ui::ShutDownUi();
    return code;
}
