/*
 * Builds Uninstall's windows and runs its event loop: a full-screen background window, the
 * confirmation page with its warning, and a progress window for the removal steps. UninstallMain
 * waits for a click on the confirmation page, and "Deinstallieren" passes WindowCallbacks to
 * RunRemovalSequence, which then drives the windows through them. The callbacks close the
 * confirmation page when the steps begin, open the progress window, and write each step's status
 * and number into it. They also repaint it while Remover works, show messages, and close the
 * remaining windows at the end. Windows and controls are addressed by the numbers declared in the
 * header.
 */
#include "uninstall/uninstall_windows.h"

#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "uninstall/uninstall_sequence.h"

#include <QStringList>
#include <QWidget>

namespace vendrana::uninstall {

namespace ui = platform::ui;

namespace {

// Both child pages are screen dialogs the user can resize.
constexpr int kPageStyle = ui::ScreenDialogStyle | ui::WindowSizeable;

// The sequence blocks the loop: the progress window is repainted after every
// step so that the status line and the bar move.
void RepaintProgress()
{
    // Only the two controls that change per step are repainted at once, because the blocked loop
    // would otherwise not paint them.
    for (int control : {ProgressStatusLabel, ProgressBar}) {
        if (QWidget* widget = ui::ControlWidgetIn(UninstallProgressWindow, control))
            widget->repaint();
    }
    ui::ProcessPendingUiEvents();
}

void ShowStep(const QString& status, int step)
{
    // The progress window may be missing, for example when beginSteps was not called, and then the
    // step is silently not shown.
    if (!ui::WindowExists(UninstallProgressWindow))
        return;
    // SetControlText and SetControlState act on the current target window, so it is switched to
    // the progress window and restored afterwards, leaving the caller's target unchanged.
    const int previous = ui::SetControlTargetWindow(UninstallProgressWindow);
    ui::SetControlText(ProgressStatusLabel, status);
    ui::SetControlState(ProgressBar, step);
    ui::SetControlTargetWindow(previous);
    RepaintProgress();
}

void CloseWindow(int window)
{
    if (ui::WindowExists(window))
        ui::DestroyNumberedWindow(window);
}

DataFilesChoice AskAboutDataFiles(const QStringList& files, const QString& keepFolder)
{
    // Yes keeps copies and No deletes; every other reply falls to the default branch and cancels,
    // so nothing is removed.
    switch (ui::ShowMessage(QStringLiteral("Deinstallation"), DataFilesQuestion(files, keepFolder),
                            ui::MessageYesNoCancel | ui::MessageIconWarning)) {
    case ui::ReplyYes:
        return DataFilesChoice::Keep;
    case ui::ReplyNo:
        return DataFilesChoice::Delete;
    default:
        return DataFilesChoice::Cancel;
    }
}

RemovalCallbacks WindowCallbacks()
{
    RemovalCallbacks cb;
    // The confirmation page closes before the progress window opens, so only one page stands over
    // the background window during the steps.
    cb.beginSteps = [] {
        CloseWindow(ConfirmPage);
        OpenUninstallProgressWindow();
        RepaintProgress();
    };
    cb.stepDone = ShowStep;
    cb.message = [](const QString& title, const QString& text) {
        ui::ShowMessage(title, text, ui::MessageOK | ui::MessageIconInfo);
    };
    cb.askDataFiles = AskAboutDataFiles;
    cb.pause = [](int ms) { ui::PauseMilliseconds(ms); };
    cb.whileRemoving = RepaintProgress;
    // The confirmation page is already gone at this point, so closing these two windows leaves
    // none open.
    cb.endSteps = [] {
        CloseWindow(UninstallProgressWindow);
        CloseWindow(UninstallBackgroundWindow);
    };
    // The user sees that the uninstallation is done, or what failed.
    cb.ended = [](const QString& text, bool complete) {
        // A failed run gets a warning icon instead of the info icon, so the user can tell the
        // outcome from the box.
        ui::ShowMessage(QStringLiteral("Deinstallation"), text,
                        ui::MessageOK | (complete ? ui::MessageIconInfo : ui::MessageIconWarning));
    };
    return cb;
}

} // namespace

QString ConfirmWarningText()
{
    const QString br = texts::kLineBreak;
    return QStringLiteral("Mit diesem Programm wird Vendrana vollständig von Ihrem Computer entfernt.") + br + br
           + QStringLiteral("WARNUNG: Durch die Deinstallation werden sämtliche Daten gelöscht!") + br
           + QStringLiteral("Es wird daher dringend empfohlen, eine Datensicherung durchzuführen,") + br
           + QStringLiteral("bevor Sie dieses Programm ausführen!") + br + br
           + QStringLiteral("Klicken Sie auf Abbrechen, um die Deinstallation zu beenden, und") + br
           + QStringLiteral("führen Sie danach eine Datensicherung aus. Wählen Sie Deinstallieren,") + br
           + QStringLiteral("um mit der Deinstallation fortzufahren.");
}

QString DataFilesQuestion(const QStringList& files, const QString& keepFolder)
{
    const QString br = texts::kLineBreak;
    return QStringLiteral("Im Vendrana-Ordner liegen diese Datenbank- und Sicherungsdateien, Bilder, Logos und "
                          "Sprachdateien, die mit ihm gelöscht würden:")
           + br + files.join(br) + br + br
           + QStringLiteral("Arbeiten andere Arbeitsplätze über das Netzwerk mit dieser Datenbank, können sie nach "
                            "dem Löschen nicht mehr weiterarbeiten.")
           + br + br + QStringLiteral("Sollen diese Dateien vorher nach ") + keepFolder
           + QStringLiteral(" kopiert und so aufbewahrt werden?") + br + br
           + QStringLiteral("Ja: aufbewahren und deinstallieren") + br
           + QStringLiteral("Nein: mit dem Vendrana-Ordner löschen") + br
           + QStringLiteral("Abbrechen: nichts entfernen");
}

void OpenUninstallBackgroundWindow()
{
    // The window fills the first monitor less 10 pixels in width and 70 in height. A 1920 by 1080
    // monitor gives 1910 by 1010.
    ui::CreateNumberedWindow(UninstallBackgroundWindow, 1, 1, ui::MonitorWidth(0) - 10, ui::MonitorHeight(0) - 70,
                             QStringLiteral("Vendrana Deinstallation"),
                             ui::MainWindowStyle);
    ui::SetWindowBackground(UninstallBackgroundWindow, platform::MakeColour(72, 61, 139));
}

void OpenConfirmPage()
{
    // 20 pixels wider than the page was laid out for: with the application
    // font the longest line of the warning needs 382 pixels. The label ends
    // inside the page and above the buttons.
    ui::CreateNumberedWindow(ConfirmPage, 216, 0, 420, 200, QStringLiteral("Deinstallation"), kPageStyle,
                             UninstallBackgroundWindow);
    ui::CreateLabel(ConfirmWarningLabel, 20, 20, 390, 125, ConfirmWarningText());
    ui::CreateButton(ConfirmUninstallButton, 160, 150, 100, 30, QStringLiteral("Deinstallieren"));
    ui::CreateButton(ConfirmCancelButton, 270, 150, 100, 30, QStringLiteral("Abbrechen"));
    ui::FocusControl(ConfirmUninstallButton);
}

void OpenUninstallProgressWindow()
{
    ui::CreateNumberedWindow(UninstallProgressWindow, 443, 262, 353, 121, QStringLiteral("Deinstallation"), kPageStyle,
                             UninstallBackgroundWindow);
    // The bar runs from 0 to kStepCount, so the step number passed to ShowStep is its value
    // directly. Step 2 shows two fifths.
    ui::CreateProgressBar(ProgressBar, 30, 60, 280, 20, 0, kStepCount);
    ui::SetControlAttribute(ProgressBar, ui::ProgressMaximum, kStepCount);
    ui::CreateLabel(ProgressStatusLabel, 30, 30, 280, 20, QString(), ui::LabelCentred);
}

int UninstallMain()
{
    OpenUninstallBackgroundWindow();
    OpenConfirmPage();
    for (;;) {
        const int kind = ui::WaitForEvent();
        // A close box of any of its windows ends the program, as "Abbrechen" does.
        if (kind == ui::EventCloseWindow)
            return 0;
        // Only left clicks on the confirmation page's controls count; every other event, such as
        // clicks in the progress window, is skipped.
        if (kind != ui::EventControl || ui::EventControlAction() != ui::ActionLeftClick
            || ui::EventWindowNumber() != ConfirmPage)
            continue;
        if (ui::EventControlNumber() == ConfirmCancelButton)
            return 0;
        if (ui::EventControlNumber() == ConfirmUninstallButton) {
            const RemovalResult result = RunRemovalSequence(WindowCallbacks());
            // A cancel at the data-files question exits with 0, as "Abbrechen" does; otherwise the
            // exit code is 1 only when the sequence reports failure.
            if (result.cancelled)
                return 0;
            return result.failed ? 1 : 0;
        }
    }
}

} // namespace vendrana::uninstall
