/*
 * Runs the Setup wizard as numbered windows over one background window. SetupMain fills the global
 * SetupState and then waits for events, passing each one to HandleWizardEvent. The handler's
 * switch maps each button's control number to a step: it destroys the current page and opens the
 * next, so one page shows at a time. Pages share SetupState: the folders, the existing
 * installation, the mode, the first user, and QuitFlag, which ends the loop. The user page and the
 * installation sequence run their own loops from inside the handler, and callbacks keep the
 * progress window repainted while the sequence blocks.
 */
#include "setup/wizard_pages.h"

#include "app/base/keys.h"
#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/share_mapping.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "setup/client_page.h"
#include "setup/install_files.h"

#include <QElapsedTimer>
#include <initializer_list>
#include <QThread>
#include <QWidget>

namespace setup {

namespace ui = platform::ui;
namespace os = platform::os;

namespace {

// Every page gets this style through OpenPage: a screen dialog that the user can resize.
constexpr int kPageStyle = ui::ScreenDialogStyle | ui::WindowSizeable;
// The number under which the update page loads its bold title typeface; control 9 is then given
// that number.
constexpr int kUpdateTitleFont = 80;

int BackgroundColour()
{
    return platform::MakeColour(162, 181, 205);
}

QString FirstUserShortMissingText()
{
    return QStringLiteral("Bitte ein Kürzel eingeben") + kBreak
           + QStringLiteral("Ohne Kürzel kann sich der Benutzer nicht anmelden.");
}

// Places the page at (0, 0) with size w by h and the shared style, passing the background window's
// number along with it.
void OpenPage(int window, int w, int h, const QString& title)
{
    ui::CreateNumberedWindow(window, 0, 0, w, h, title, kPageStyle, SetupBackgroundWindow);
}

// The buttons along a page's foot: controls first, first + 1, ... of
// 100 x 30 from (x, y), `step` apart.
// The buttons of a page, side by side. Esc is the page's cancel button
// ("Abbrechen", or "Nein" to the agreement), which asks before Setup ends;
// the close box ends it without asking. The way forward ("Weiter >", "Ja"
// to the agreement) is the page's default button: Return presses it from
// any field of the page, as from the button itself.
void PageButtons(int first, int x, int y, int step, std::initializer_list<const char*> captions)
{
    // Example: PageButtons(20, 110, 240, 110, {"< Zurück", "Weiter >", "Abbrechen"}) makes control
    // 20 at x 110, 21 at 220 and 22 at 330. Control 21 becomes the default button and Esc is bound
    // to 22.
    for (const char* caption : captions) {
        const QString text = QString::fromUtf8(caption);
        // Roles are chosen by exact caption comparison, so a new caption must match one of these
        // strings to become the default or the Esc button.
        const bool forward = text == QLatin1String("Weiter >") || text == QLatin1String("Ja");
        ui::CreateButton(first, x, y, 100, 30, text, forward ? ui::ButtonDefault : 0);
        // The key is bound on the current control target window, so this must run while the page
        // just created is that target.
        if (text == QLatin1String("Abbrechen") || text == QLatin1String("Nein"))
            ui::AddKeyboardShortcut(ui::ControlTargetWindow(), ui::KeyEscape, first);
        ++first;
        x += step;
    }
}

// Reads the agreement text (Windows-1252, CR LF) into its lines.
bool ReadAgreementLines(QStringList* lines)
{
    // SourceFolder ends in a slash, which SetupMain ensures, so plain concatenation forms the
    // path.
    const auto bytes = os::ReadFileBytes(SetupState.SourceFolder + kAgreementFileName);
    // A missing or unreadable file gives false and leaves the list untouched.
    if (!bytes)
        return false;
    QString text = platform::FromWindows1252(*bytes);
    // Removing every CR before splitting on LF turns each CR LF into a single break.
    text.remove(QLatin1Char('\r'));
    *lines = text.split(QLatin1Char('\n'));
    // Only the empty element left by a final line break is dropped; blank lines inside the text
    // stay. For example, "a\r\nb\r\n" becomes ["a", "b", ""] and then ["a", "b"].
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

// Each kind maps to an OK box. Information, and any value the switch does not list, gets the info
// icon.
int MessageFlags(schema::MessageKind kind)
{
    switch (kind) {
    case schema::MessageKind::Error: return ui::MessageOK | ui::MessageIconError;
    case schema::MessageKind::Warning: return ui::MessageOK | ui::MessageIconWarning;
    case schema::MessageKind::Information: break;
    }
    return ui::MessageOK | ui::MessageIconInfo;
}

// The sequence blocks the loop; the progress window is repainted after
// every step so that the user sees the status line move.
void RepaintProgress()
{
    // Control 24 is the status label and 23 the progress bar. repaint() paints at once instead of
    // queueing, and a control that yields no widget is skipped.
    for (int control : {24, 23}) {
        if (QWidget* widget = ui::ControlWidgetIn(SetupProgressWindow, control))
            widget->repaint();
    }
    // Handles the UI events that have queued up, which the blocked wizard loop would not reach.
    ui::ProcessPendingUiEvents();
}

// Keeps the progress window painted for ms milliseconds, repainting every 10 ms; ms of 50 gives
// about five rounds. With ms of 0 or less, the do-while repaints once and returns without
// sleeping.
void PauseWithRepaint(int ms)
{
    QElapsedTimer timer;
    timer.start();
    do {
        RepaintProgress();
        if (ms > 0)
            QThread::msleep(10);
    } while (timer.elapsed() < ms);
}

} // namespace

void OpenSetupBackgroundWindow()
{
    // The window covers the screen, 10 pixels narrower and 70 lower. Its title includes
    // VersionText, so that must be set before this is called, as SetupMain does.
    ui::CreateNumberedWindow(SetupBackgroundWindow, 1, 1, ui::ScreenWidth() - 10, ui::ScreenHeight() - 70,
                             QStringLiteral("Vendrana Setup ") + SetupState.VersionText,
                             ui::DialogFrameStyle | ui::WindowMinimize | ui::WindowMaximize);
    ui::SetWindowBackground(SetupBackgroundWindow, BackgroundColour());
}

void OpenWelcomePage()
{
    // The handler acts on control 2 ("Weiter >", default) and control 3 ("Abbrechen", Esc).
    OpenPage(WelcomePage, 400, 250, QStringLiteral("Willkommen"));
    ui::CreateLabel(1, 20, 20, 370, 175,
                    QStringLiteral("Installation von Vendrana") + kBreak
                        + QStringLiteral("Mit diesem Setup-Programm wird Vendrana auf Ihrem Computer installiert.") + kBreak
                        + kBreak + QStringLiteral("Klicken Sie auf 'Weiter' um den Installationsvorgang zu starten, oder ")
                        + kBreak + QStringLiteral("klicken Sie auf 'Abbrechen', um Setup zu beenden") + kBreak + kBreak
                        + kBreak + kBreak
                        + QStringLiteral("Unberechtigte Reproduktion oder nicht genehmigter Vertrieb") + kBreak
                        + QStringLiteral("dieser Anwendung oder einer Ihrer Komponenten wird gerichtlich") + kBreak
                        + QStringLiteral("verfolgt und kann zu erheblichen Strafen führen"));
    PageButtons(2, 160, 200, 110, {"Weiter >", "Abbrechen"});
    ui::FocusControl(2);
}

void OpenLicenceAgreementPage()
{
    // Editor 11 holds the agreement. The buttons are 13 "< Zurück", 14 "Ja" (default) and 15
    // "Nein" (Esc, asks before ending).
    OpenPage(LicenceAgreementPage, 500, 400, QStringLiteral("Software-Lizenzvertrag"));
    ui::CreateLabel(10, 20, 10, 460, 40,
                    QStringLiteral("Lesen Sie bitte den folgenden Software-Lizenzvertrag. Mit der Nach-unten-Taste")
                        + kBreak + QStringLiteral("können Sie den Rest des Vertrages anzeigen"));
    ui::CreateTextEditor(11, 20, 50, 460, 230, ui::EditorReadOnly | ui::EditorWordWrap);
    ui::CreateLabel(12, 20, 290, 460, 70,
                    QStringLiteral("Stimmen Sie sämtlichen Bedingungen des vorstehenden Lizenzvertrages zu? Wenn Sie Nein")
                        + kBreak
                        + QStringLiteral("wählen, wird das Setup abgebrochen. Für die Installation von Vendrana müssen Sie diesem")
                        + kBreak + QStringLiteral("Lizenzvertrag zustimmen."));
    PageButtons(13, 150, 360, 110, {"< Zurück", "Ja", "Nein"});
    QStringList lines;
    if (ReadAgreementLines(&lines)) {
        for (const QString& line : lines)
            ui::AddEditorLine(11, line);
        // After loading, the first editor line is replaced with a fixed heading, whatever the
        // file's first line said.
        ui::SetEditorLine(11, 0, QStringLiteral("VERTRAGSBEDINGUNGEN"));
    } else {
        // If the read fails, the page still opens with an empty editor, and "Ja" still leads on.
        ui::ShowMessage(QStringLiteral("Information"), QStringLiteral("Konnte Datei nicht öffnen!"),
                        ui::MessageOK | ui::MessageIconInfo);
    }
    // Focus goes to the editor with an empty selection at its start, so the down arrow key scrolls
    // through the text as the label says.
    ui::FocusControl(11);
    ui::SelectEditText(11, 0, 0);
}

void OpenTargetFolderPage()
{
    // Field 18 shows InstallFolder, button 19 runs ChooseTargetFolder, and buttons 20 to 22 are "<
    // Zurück", "Weiter >" and "Abbrechen". Focus starts on "Weiter >".
    OpenPage(TargetFolderPage, 469, 305, QStringLiteral("Setup"));
    ui::CreateLabel(16, 40, 20, 390, 20,
                    QStringLiteral("Wählen Sie den gewünschten Zielordner für die Installation von Vendrana"));
    ui::CreateLabel(17, 40, 70, 380, 20, QStringLiteral("Zielordner"));
    // Read-only: the folder is chosen with "Ändern", so what is shown is what is used.
    ui::CreateTextField(18, 40, 90, 310, 20, SetupState.InstallFolder, ui::FieldReadOnly);
    ui::CreateButton(19, 360, 90, 70, 20, QStringLiteral("Ändern"));
    PageButtons(20, 110, 240, 110, {"< Zurück", "Weiter >", "Abbrechen"});
    ui::FocusControl(21);
}

void OpenUpdatePage()
{
    // The handler opens this page only when FindExistingInstallation finds something. Its buttons
    // 102 and 103 lie apart from every other page's numbers.
    OpenPage(UpdatePage, 400, 250, QStringLiteral("Vendrana Update"));
    ui::CreateLabel(9, 20, 20, 370, 40, QStringLiteral("UPDATE"));
    // The typeface is loaded under the same number each time the page opens, before control 9 uses
    // it.
    ui::LoadTypeface(kUpdateTitleFont, QStringLiteral("Arial"), 20, ui::FontBold);
    ui::SetControlFont(9, kUpdateTitleFont);
    ui::CreateLabel(1, 20, 60, 370, 135,
                    QStringLiteral("Setup hat eine vorhandene Vendrana Installation auf Ihrem Computer") + kBreak
                        + QStringLiteral("gefunden!") + kBreak + kBreak
                        + QStringLiteral("ACHTUNG: Es wird dringend empfohlen, vor dem Update eine Sicherung") + kBreak
                        + QStringLiteral("Ihrer Daten durchzuführen.") + kBreak + kBreak
                        + QStringLiteral("Klicken Sie auf 'Abbrechen' um Setup zu beenden und eine") + kBreak
                        + QStringLiteral("Datensicherung durchzuführen. Klicken Sie auf 'Weiter' um mit") + kBreak
                        + QStringLiteral("dem Update der Installation fortzufahren."));
    PageButtons(102, 160, 200, 110, {"Weiter >", "Abbrechen"});
    ui::FocusControl(102);
}

void OpenInstallTypePage()
{
    // Option 26 with note 27 stands for single workstation or server, and option 28 with note 29
    // for client. Buttons 30 to 32 are "<Zurück", "Abbrechen" and "Weiter >".
    OpenPage(InstallTypePage, 500, 350, QStringLiteral("Vendrana Setup"));
    ui::CreateLabel(25, 20, 20, 460, 30, QStringLiteral("Wählen Sie den gewünschten Installations-Typ aus"));
    // The two options are made one after the other so that they form one group.
    ui::CreateOptionButton(26, 50, 50, 380, 30, QStringLiteral("Einzelplatz- oder Server-Installation"));
    ui::CreateOptionButton(28, 50, 170, 380, 30, QStringLiteral("Client-Installation"));
    ui::CreateLabel(27, 70, 80, 360, 70,
                    QStringLiteral("Wählen Sie diese Option, um alle Komponenten inklusive einer neuen Datenbank auf den "
                                   "Computer zu installieren. Sie können danach weitere Computer im Netzwerk als Clients "
                                   "installieren. Voraussetzung dafür ist, dass Sie den Installationsordner (z.B. ~/Vendrana/) "
                                   "im Netzwerk mit Schreibzugriff (!) freigeben."));
    ui::CreateLabel(29, 70, 200, 360, 70,
                    QStringLiteral("Wählen Sie diese Option, um Vendrana auf einen Computer zu installieren, der über das "
                                   "Netzwerk auf einen Computer zugreift, auf dem Vendrana mit der Server-Option "
                                   "installiert wurde. WICHTIG: Der Installationsordner auf dem Computer mit der bereits "
                                   "durchgeführten Server-Installation muss im Netzwerk freigegeben sein."));
    PageButtons(30, 60, 300, 130, {"<Zurück", "Abbrechen", "Weiter >"});
    // Existing database: 26 is preselected and the client option and its note are disabled.
    // Existing client: only 28 can be chosen. No installation: 26 is preselected and both options
    // stay open.
    switch (SetupState.Existing) {
    case ExistingInstallation::NoInstallation:
        ui::SetControlState(26, 1);
        break;
    case ExistingInstallation::DatabaseInstallation:
        ui::SetControlState(26, 1);
        ui::SetControlDisabled(28, true);
        ui::SetControlDisabled(29, true);
        break;
    case ExistingInstallation::ClientInstallation:
        ui::SetControlState(28, 1);
        ui::SetControlDisabled(26, true);
        ui::SetControlDisabled(27, true);
        break;
    }
    ui::FocusControl(32);
}

void OpenSetupProgressWindow()
{
    // Label 24 carries the status and bar 23 runs from 0 to kProgressMaximum. The first repaint
    // shows the window before the blocking sequence starts.
    OpenPage(SetupProgressWindow, 353, 121, QStringLiteral("Vendrana Installation"));
    ui::CreateLabel(24, 30, 30, 280, 20, QString(), ui::LabelCentred);
    ui::CreateProgressBar(23, 30, 60, 280, 20, 0, schema::kProgressMaximum);
    RepaintProgress();
}

bool AskCancelSetup()
{
    const int reply = ui::ShowMessage(
        QStringLiteral("Setup Abbrechen"),
        QStringLiteral("Setup wurde nicht abgeschlossen. Wenn Sie Setup jetzt") + kBreak
            + QStringLiteral("abbrechen, wird die Software nicht installiert.") + kBreak + kBreak
            + QStringLiteral("Wollen Sie Setup wirklich abbrechen?"),
        ui::MessageYesNo | ui::MessageIconQuestion);
    // Any reply other than No counts as cancelling.
    return reply != ui::ReplyNo;
}

void ChooseTargetFolder()
{
    // The previous control target is restored at the end, so the caller's target is unchanged.
    const int previousTarget = ui::SetControlTargetWindow(TargetFolderPage);
    // The field is blanked while the dialog is open and refilled afterwards either way.
    ui::SetControlText(18, QString());
    // The dialog opens where the installation would go: the folder itself
    // or, on a fresh installation, the nearest folder above it that exists.
    const QString chosen = ui::AskFolder(QStringLiteral("Installationsordner"),
                                         os::NearestExistingFolder(SetupState.InstallFolder));
    // A cancelled dialog keeps the folder chosen before.
    if (!chosen.isEmpty()) {
        // ChooseInstallFolder derives both folders from the choice, and both are stored together
        // so they stay consistent.
        const FolderChoice choice = ChooseInstallFolder(chosen);
        SetupState.InstallFolder = choice.installFolder;
        SetupState.ParentFolder = choice.parentFolder;
    }
    ui::SetControlText(18, SetupState.InstallFolder);
    ui::SetControlTargetWindow(previousTarget);
}

void RunUserAdminPage()
{
    // Fields 52 (name), 54 (Kürzel) and 56 (masked password). Buttons 57 "< Zurück", 58
    // "Abbrechen" and 59 "Weiter >".
    OpenPage(UserAdminPage, 441, 267, QStringLiteral("Benutzerverwaltung"));
    ui::CreateLabel(50, 30, 30, 390, 20,
                    QStringLiteral("Geben Sie einen Benutzernamen, eine Kurzbezeichnung und ein Kennwort ein:"));
    ui::CreateLabel(51, 30, 70, 80, 20, QStringLiteral("Benutzername"));
    ui::CreateTextField(52, 110, 70, 150, 20, QString());
    ui::CreateLabel(53, 30, 100, 80, 20, QStringLiteral("Kürzel"));
    ui::CreateTextField(54, 110, 100, 150, 20, QString());
    ui::CreateLabel(55, 30, 130, 80, 20, QStringLiteral("Kennwort"));
    ui::CreateTextField(56, 110, 130, 150, 20, QString(), ui::FieldPassword);
    PageButtons(57, 30, 190, 130, {"< Zurück", "Abbrechen", "Weiter >"});
    ui::FocusControl(52);

    const QString title = QStringLiteral("Benutzerverwaltung");
    // If the answer is No, the page stays. Otherwise QuitFlag ends the wizard loop, and
    // ModeUndecided stops the caller from starting the installation.
    const auto cancel = [] {
        // The close box is a cancel: it never installs a user that was not typed.
        if (!AskCancelSetup())
            return ui::ModalStep::Continue;
        SetupState.QuitFlag = 1;
        SetupState.Mode = InstallMode::ModeUndecided;
        return ui::ModalStep::Leave;
    };
    // RunModal hands each event on this page to the lambda until it returns Leave.
    ui::RunModal(UserAdminPage, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow)
            return cancel();
        // Only a click on a control, or a key bound to a button, goes on; event.number is the
        // control.
        if (!ui::IsClickOn(event, event.number))
            return ui::ModalStep::Continue;
        switch (event.number) {
        case 57:
            // The install-type page reopens before this page is left. ModeBack is neither
            // single/server nor client, so the caller skips the installation and the main loop
            // takes over the reopened page.
            OpenInstallTypePage();
            SetupState.Mode = InstallMode::ModeBack;
            return ui::ModalStep::Leave;
        case 58:
            return cancel();
        case 59: {
            ui::SetControlTargetWindow(UserAdminPage);
            QString name = ui::ControlText(52);
            // Kürzel and password are stored at once, even when a check below keeps the page open;
            // only FirstUserName waits until every check passes.
            SetupState.FirstUserShort = ui::ControlText(54);
            SetupState.FirstUserPassword = ui::ControlText(56);
            // A reserved name is cleared from both the field and the local copy. The empty-name
            // check below then shows its own message as well and returns focus to field 52.
            if (vendrana::IsReservedUserName(name)) {
                ui::ShowMessage(title,
                                QStringLiteral("Benutzername kann nicht angelegt werden") + kBreak
                                    + QStringLiteral("Administrator ist für Vendrana Systembetreuer fix reserviert"),
                                ui::MessageOK | ui::MessageIconWarning);
                ui::SetControlText(52, QString());
                ui::FocusControl(52);
                name.clear();
            }
            if (name.isEmpty()) {
                ui::ShowMessage(title, QStringLiteral("Bitte einen Benutzernamen eingeben"),
                                ui::MessageOK | ui::MessageIconInfo);
                ui::FocusControl(52);
                return ui::ModalStep::Continue;
            }
            // The name and the Kürzel are keys (rows are found and chosen by
            // them): a character the code page lacks is refused at its field,
            // as the user window and the import refuse it.
            for (const auto& [field, what] : {std::pair{52, QStringLiteral("Benutzername")},
                                              std::pair{54, QStringLiteral("Kürzel")}}) {
                // Each key is trimmed before KeyRefusal. The first non-empty refusal is shown,
                // name before Kürzel, and focus moves to that field.
                const QString refusal = vendrana::KeyRefusal(what, platform::Trimmed(ui::ControlText(field)));
                if (refusal.isEmpty())
                    continue;
                ui::ShowMessage(title, refusal, ui::MessageOK | ui::MessageIconInfo);
                ui::FocusControl(field);
                return ui::ModalStep::Continue;
            }
            // The login refuses a user without a short name: without one
            // the new installation could never be used.
            if (platform::Trimmed(SetupState.FirstUserShort).isEmpty()) {
                ui::ShowMessage(title, FirstUserShortMissingText(), ui::MessageOK | ui::MessageIconInfo);
                ui::FocusControl(54);
                return ui::ModalStep::Continue;
            }
            // Mode stays ModeSingleOrServer as the caller set it, so the installation follows.
            SetupState.FirstUserName = name;
            return ui::ModalStep::Leave;
        }
        default:
            return ui::ModalStep::Continue;
        }
    });
    // The page is destroyed after its loop whichever way it was left, guarded in case the window
    // no longer exists.
    if (ui::WindowExists(UserAdminPage))
        ui::DestroyNumberedWindow(UserAdminPage);
}

InstallCallbacks ProgressWindowCallbacks()
{
    // Status and phase texts go to label 24, progress goes to bar 23 and ProgressCount, and
    // messages go to boxes. Each writer checks that the window exists, because closeProgress may
    // destroy it during the sequence, and restores the previous control target.
    InstallCallbacks cb;
    cb.report.status = [](const QString& text) {
        if (!ui::WindowExists(SetupProgressWindow))
            return;
        const int previous = ui::SetControlTargetWindow(SetupProgressWindow);
        ui::SetControlText(24, text);
        ui::SetControlTargetWindow(previous);
        RepaintProgress();
    };
    // Phase reports share the status writer, so a phase text replaces the last status line.
    cb.report.phase = cb.report.status;
    cb.report.progress = [](int step, int total) {
        // The count is kept even after the window is gone.
        SetupState.ProgressCount = step;
        if (!ui::WindowExists(SetupProgressWindow))
            return;
        const int previous = ui::SetControlTargetWindow(SetupProgressWindow);
        // The value is clamped to total: step 120 of total 100 sets 100.
        ui::SetControlState(23, std::min(step, total));
        ui::SetControlTargetWindow(previous);
        RepaintProgress();
    };
    cb.report.message = [](const QString& text, const QString& title, schema::MessageKind kind) {
        // The box's reply goes back to the sequence.
        return ui::ShowMessage(title, text, MessageFlags(kind));
    };
    cb.pause = [](int ms) { PauseWithRepaint(ms); };
    // After this, status and progress calls only update state, because of their existence checks.
    cb.closeProgress = [] { ui::DestroyNumberedWindow(SetupProgressWindow); };
    return cb;
}

InstallOutcome RunInstallationSequence()
{
    OpenSetupProgressWindow();
    // The sequence works from this copy of SetupState and reports back only through its result.
    InstallOptions o;
    o.sourceFolder = SetupState.SourceFolder;
    o.parentFolder = SetupState.ParentFolder;
    o.installFolder = SetupState.InstallFolder;
    o.existing = SetupState.Existing;
    o.mode = SetupState.Mode;
    o.serverFolder = SetupState.ServerFolder;
    o.shareMapping = {SetupState.MappedDrive, SetupState.MappedShare, SetupState.MountFolder, SetupState.ShareUser};
    // Without a mapped share, the whole mapping is emptied, so leftover drive or mount values
    // never reach the sequence.
    if (SetupState.MappedShare.isEmpty())
        o.shareMapping = {};
    o.firstUser = {SetupState.FirstUserName, SetupState.FirstUserPassword, SetupState.FirstUserShort};
    o.desktopFolder = SetupState.DesktopFolder;
    o.startMenuFolder = SetupState.StartMenuFolder;
    InstallCallbacks cb = ProgressWindowCallbacks();
    // The count continues from ProgressCount instead of restarting at zero.
    cb.report.step = SetupState.ProgressCount;
    const InstallResult result = RunInstallation(o, cb);
    SetupState.ProductMenuFolder = result.productMenuFolder;
    SetupState.InstallTime = result.installTime;
    // Completed decides SetupMain's exit code. QuitFlag ends the wizard loop whatever the outcome.
    SetupState.Completed = result.outcome == InstallOutcome::Completed;
    SetupState.QuitFlag = 1;
    return result.outcome;
}

void HandleWizardEvent()
{
    const int kind = ui::EventKind();
    // Closing any window ends the loop at once without the question.
    if (kind == ui::EventCloseWindow) {
        SetupState.QuitFlag = 1;
        return;
    }
    // A left click, or a key bound to a button (Esc to the cancel button).
    if (!ui::IsClickOn(ui::CurrentEvent(), ui::EventControlNumber()))
        return;
    const int window = ui::EventWindowNumber();
    // Accepts an event from the given page or from window number -1. Only control 2 is checked
    // this way.
    auto from = [window](int page) { return window == page || window == -1; };
    switch (ui::EventControlNumber()) {
    case 2:
        if (from(WelcomePage)) {
            ui::DestroyNumberedWindow(WelcomePage);
            OpenLicenceAgreementPage();
        }
        break;
    // The cancel buttons of the welcome, agreement, target-folder, update and install-type pages
    // all share one question.
    case 3:
    case 15:
    case 22:
    case 103:
    case 31:
        if (AskCancelSetup())
            SetupState.QuitFlag = 1;
        break;
    case 13:
        ui::DestroyNumberedWindow(LicenceAgreementPage);
        OpenWelcomePage();
        break;
    case 14:
        ui::DestroyNumberedWindow(LicenceAgreementPage);
        OpenTargetFolderPage();
        break;
    case 19:
        ChooseTargetFolder();
        break;
    case 20:
        ui::DestroyNumberedWindow(TargetFolderPage);
        OpenLicenceAgreementPage();
        break;
    case 21:
        // The database of a single-workstation or server installation lies in
        // this folder: never on FUSE, whose locks stay on one machine.
        if (os::IsOnFuseFileSystem(SetupState.InstallFolder)) {
            ui::ShowMessage(QStringLiteral("Setup"), os::FuseDataFolderLines(SetupState.InstallFolder).join(kBreak),
                            ui::MessageOK | ui::MessageIconWarning);
            break;
        }
        // This is evaluated on every press of "Weiter >", so picking another folder and pressing
        // it again checks that folder.
        SetupState.Existing = FindExistingInstallation(SetupState.InstallFolder);
        ui::DestroyNumberedWindow(TargetFolderPage);
        if (SetupState.Existing == ExistingInstallation::NoInstallation)
            OpenInstallTypePage();
        else
            OpenUpdatePage();
        break;
    case 102:
        ui::DestroyNumberedWindow(UpdatePage);
        OpenInstallTypePage();
        break;
    case 30:
        ui::DestroyNumberedWindow(InstallTypePage);
        OpenTargetFolderPage();
        break;
    case 32: {
        ui::SetControlTargetWindow(InstallTypePage);
        // Option 26 in state 1 means single or server. Otherwise the mode stays undecided here,
        // and the installation follows only if the client page leaves ModeClient.
        const bool singleOrServer = ui::ControlState(26) == 1;
        SetupState.Mode = singleOrServer ? InstallMode::ModeSingleOrServer : InstallMode::ModeUndecided;
        // Single/server over an existing database skips the user page and goes straight on with
        // the install-type page still open.
        if (singleOrServer && SetupState.Existing == ExistingInstallation::NoInstallation) {
            ui::DestroyNumberedWindow(InstallTypePage);
            RunUserAdminPage();
        } else if (!singleOrServer) {
            RunClientSetupPage();
        }
        // The installation runs only if nothing set QuitFlag and the mode is single/server or
        // client. ModeBack, or a cancel answered No, leaves the wizard waiting for the next event.
        if (SetupState.QuitFlag == 0
            && (SetupState.Mode == InstallMode::ModeSingleOrServer || SetupState.Mode == InstallMode::ModeClient))
            RunInstallationSequence();
        break;
    }
    default:
        break;
    }
}

int SetupMain(const QString& sourceFolder)
{
    SetupState.VersionText = kVersionText;
    OpenSetupBackgroundWindow();
    OpenWelcomePage();
    // The folders are set before the loop handles its first event; the welcome page needs none of
    // them.
    SetupState.SystemDrive = os::HomeFolder();
    SetupState.DesktopFolder = os::DesktopFolder();
    SetupState.StartMenuFolder = os::ApplicationsFolder();
    SetupState.ParentFolder = SetupState.SystemDrive;
    // By default, the product folder sits under the home folder, which is also the parent folder.
    SetupState.InstallFolder = SetupState.SystemDrive + kProductFolderName;
    SetupState.SourceFolder = os::WithTrailingSlash(sourceFolder);
    // The loop ends only through QuitFlag: a close box, a confirmed cancel, or the end of the
    // installation sequence.
    while (SetupState.QuitFlag == 0) {
        ui::WaitForEvent();
        HandleWizardEvent();
    }
    // The start command starts Vendrana only after a completed installation.
    return SetupState.Completed ? 0 : 1;
}

} // namespace setup
