// Vendrana, the main program. Everything happens in the start-up sequence
// (app/shell/startup.h); main only creates the application object.
//
// The program reads no command line. One environment variable exists for
// the start-up benchmark (bench/startup_ratio.cpp) only:
//   VENDRANA_EXIT_AT_LOGIN=1  end as soon as the login window is shown,
//                             after printing "vendrana: login window shown".
#include "app/loop/event_loop.h"
#include "app/shell/startup.h"
#include "platform/os/program_end.h"
#include "platform/ui/font_setup.h"
#include "platform/ui/ui_windows.h"

#include <QApplication>
#include <QDir>

namespace {
// The font configuration, with Qt's list of fonts after it, is the longest
// way to the first window: it starts before the program's own static objects
// are made, which the main thread does meanwhile. (Run by the loader, before
// main().)
__attribute__((constructor(101))) void BeginFontConfigurationFirst()
{
    platform::ui::BeginFontConfiguration();
}

// The program from the application object to the closed database; the
// application object is gone when it returns.
int RunProgram(int argc, char** argv)
{
    // The font configuration is read while the application object is made
    // (started already; a second call does nothing), the list of fonts while
    // start-up works on the database.
    platform::ui::BeginFontConfiguration();
    QApplication app(argc, argv);
    const platform::ui::FontListing fontListing;
    platform::ui::InitUi();

    // The automatic notes and the main window with its event loop.
    vendrana::loop::InstallStartupHooks();

    vendrana::StartupEnvironment env;
    env.programFolder = QDir::currentPath();
    env.exitAtLogin = qEnvironmentVariable("VENDRANA_EXIT_AT_LOGIN") == QLatin1String("1");
    return vendrana::RunStartup(env).exitCode;
}
} // namespace

int main(int argc, char** argv)
{
    platform::EndProgram(RunProgram(argc, argv));
}
