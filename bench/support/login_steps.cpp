/*
 * Drives the program's real start-up and login through its window layer, with scripted input
 * instead of a person. A benchmark first calls AnswerDialogsAtOnce and WriteLoginPictures, then
 * StartProgramUpToLogin. It then calls TimedLoginToMain once per run; each run appends one entry
 * to every list of a shared LoginPhases. PrintLoginPhases reports the medians at the end.
 * StartTillSession instead sets up a logged-in till session directly, without a login.
 */
#include "bench/support/login_steps.h"

#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "app/loop/event_loop.h"
#include "app/pos/payment_dialogs.h"
#include "app/shell/login.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/workspace/automatic_notes.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "bench/support/bench_support.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <algorithm>
#include <cstdio>

namespace benchsupport {

namespace ui = platform::ui;

namespace {

// The login itself, timed from the press of the button; -1 when it failed.
double LoginToMain(const QString& user, const QString& password, LoginPhases& phases)
{
    // Every open window is closed, so each run starts from the same state and repeated runs do not
    // pile up windows.
    for (int window : ui::OpenWindowNumbers())
        ui::DestroyNumberedWindow(window);
    ui::ProcessPendingUiEvents();
    vendrana::OpenSplashWindow();
    vendrana::OpenLoginWindow();
    // Typing goes into the login window through the control target, and the previous target is
    // restored afterwards.
    const int previous = ui::SetControlTargetWindow(vendrana::LoginWindowNo);
    ui::SetControlText(vendrana::LoginNameField, user);
    ui::SetControlText(vendrana::LoginPasswordField, password);
    ui::SetControlTargetWindow(previous);
    ui::ProcessPendingUiEvents();
    // Typing's events are handled and any leftovers cleared before the clock starts, so the click
    // is the only pending input and typing is not timed.
    ui::ClearEvents();

    const auto start = Clock::now();
    ui::PostEvent(ui::EventControl, vendrana::LoginOkButton, ui::ActionLeftClick, vendrana::LoginWindowNo);
    if (!vendrana::RunLoginLoop())
        return -1;
    // Each later phase restarts `phase`, while the returned total still runs from `start`, so the
    // total also covers the gaps between phases.
    phases.login.push_back(SecondsSince(start));
    auto phase = Clock::now();
    vendrana::CreateAutomaticNotes();
    phases.notes.push_back(SecondsSince(phase));
    phase = Clock::now();
    vendrana::OpenMainWindow();
    phases.mainWindow.push_back(SecondsSince(phase));
    phase = Clock::now();
    vendrana::OpenInfoCenterWindow();
    // The InfoCenter counts as shown only after its pending events are handled.
    ui::ProcessPendingUiEvents();
    phases.infoCenter.push_back(SecondsSince(phase));
    return SecondsSince(start);
}

} // namespace

void AnswerDialogsAtOnce()
{
    ui::test::SetScriptedDialogs(true);
    // The timeout is in milliseconds, which gives the 10 s limit.
    ui::test::SetWaitTimeout(10000);
}

void WriteLoginPictures(const QString& folder)
{
    // `folder` must end in "/", because the names are appended directly. mkpath also creates any
    // missing parent folders.
    QDir().mkpath(folder + QStringLiteral("Image"));
    for (const char* name : {"10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp",
                             "10_Touch.bmp", "3_OK.bmp", "3_Abbrechen.bmp"}) {
        // The pictures only need to exist and load; a flat 120 x 70 fill is enough.
        QImage image(120, 70, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(folder + QStringLiteral("Image/") + QString::fromLatin1(name), "BMP");
    }
}

QString StartProgramUpToLogin(const QString& folder, const QString& user)
{
    using namespace vendrana;
    ResetSharedState();
    PrepareApplicationEnvironment(folder);
    AppEnvironment.DataFolder = folder;
    if (!OpenDatabaseFile()) {
        std::fprintf(stderr, "the program cannot open the database\n");
        return {};
    }
    loop::InstallLoopHandlers();
    // Connection 0 is the one OpenDatabaseFile opened for the program.
    const QString hash = platform::db::QueryValue(0, QStringLiteral("SELECT Passwort FROM Benutzer WHERE Name = ?"),
                                                  {user});
    if (!platform::crypto::IsPasswordHash(hash) || platform::crypto::PasswordNeedsRehash(hash)) {
        std::fprintf(stderr, "the user's password is not a hash of the program's strength\n");
        return {};
    }
    return hash;
}

double TimedLoginToMain(const QString& user, const QString& password, LoginPhases& phases)
{
    const double seconds = LoginToMain(user, password, phases);
    // Checked first: after a timed-out wait, the measured time includes the 10 s timeout.
    if (ui::test::WaitTimedOut()) {
        std::fprintf(stderr, "a window waited for input\n");
        return -1;
    }
    for (const auto& record : ui::test::DialogRecords())
        std::fprintf(stderr, "message: %s\n", qPrintable(record.text));
    // Dialogs are answered at once, so any recorded message means the run took a path other than
    // the plain login.
    if (seconds < 0 || !ui::test::DialogRecords().empty()) {
        std::fprintf(stderr, "login failed\n");
        return -1;
    }
    return seconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    // Needs at least one value. With an even count the upper middle is returned: {0.3, 0.1, 0.4,
    // 0.2} gives 0.3.
    return values[values.size() / 2];
}

void PrintLoginPhases(const LoginPhases& phases)
{
    std::printf("login_s %.4f\n", Median(phases.login));
    std::printf("notes_s %.4f\n", Median(phases.notes));
    std::printf("main_window_s %.4f\n", Median(phases.mainWindow));
    std::printf("infocenter_s %.4f\n", Median(phases.infoCenter));
}

void StartTillSession(const QString& dataFolder, const QString& user)
{
    using namespace vendrana;
    ResetSharedState();
    AppEnvironment.DataFolder = dataFolder;
    Session.UserName = user;
    ApplyRightsText(QStringLiteral("11111111"));
    LoadSessionSettings();
    Settings.WindowMode = QStringLiteral("1024 x 768");
    Settings.AmountDecimals = 2;
    Settings.QtyDecimals = 2;
    Settings.ReceiptPrinter = QStringLiteral("Bondrucker");
    // The stepper returns false while no change window exists. Once it exists, it posts a click on
    // the change dialog's OK button, which confirms it.
    ui::test::SetWaitStepper([] {
        if (!ui::WindowExists(ChangeWindowNo))
            return false;
        ui::PostEvent(ui::EventControl, pos::ChangeOk, ui::ActionLeftClick, ChangeWindowNo);
        return true;
    });
    // Handlers are installed last, after the settings they run with are in place.
    loop::InstallLoopHandlers();
}

} // namespace benchsupport
