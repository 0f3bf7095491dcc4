#include "bench/support/login_steps.h"

#include "app/shell/login.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/automatic_notes.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace benchsupport {

namespace ui = platform::ui;

namespace {

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

void WriteLoginPictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("Image"));
    for (const char* name : {"10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp",
                             "10_Touch.bmp", "3_OK.bmp", "3_Abbrechen.bmp"}) {
        QImage image(120, 70, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(folder + QStringLiteral("Image/") + QString::fromLatin1(name), "BMP");
    }
}

double TimedLoginToMain(const QString& user, const QString& password, LoginPhases& phases)
{
    for (int window : ui::OpenWindowNumbers())
        ui::DestroyNumberedWindow(window);
    ui::ProcessPendingUiEvents();
    vendrana::OpenSplashWindow();
    vendrana::OpenLoginWindow();
    const int previous = ui::SetControlTargetWindow(vendrana::LoginWindowNo);
    ui::SetControlText(vendrana::LoginNameField, user);
    ui::SetControlText(vendrana::LoginPasswordField, password);
    ui::SetControlTargetWindow(previous);
    ui::ProcessPendingUiEvents();
    ui::ClearEvents();

    const auto start = std::chrono::steady_clock::now();
    ui::PostEvent(ui::EventControl, vendrana::LoginOkButton, ui::ActionLeftClick, vendrana::LoginWindowNo);
    if (!vendrana::RunLoginLoop())
        return -1;
    phases.login.push_back(Seconds(start));
    auto phase = std::chrono::steady_clock::now();
    vendrana::CreateAutomaticNotes();
    phases.notes.push_back(Seconds(phase));
    phase = std::chrono::steady_clock::now();
    vendrana::OpenMainWindow();
    phases.mainWindow.push_back(Seconds(phase));
    phase = std::chrono::steady_clock::now();
    vendrana::OpenInfoCenterWindow();
    ui::ProcessPendingUiEvents();
    phases.infoCenter.push_back(Seconds(phase));
    return Seconds(start);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PrintLoginPhases(const LoginPhases& phases)
{
    std::printf("login_s %.4f\n", Median(phases.login));
    std::printf("notes_s %.4f\n", Median(phases.notes));
    std::printf("main_window_s %.4f\n", Median(phases.mainWindow));
    std::printf("infocenter_s %.4f\n", Median(phases.infoCenter));
}

} // namespace benchsupport
