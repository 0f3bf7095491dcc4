#include "setup/client_page.h"

#include "platform/os/file_systems.h"
#include "platform/os/files.h"
#include "platform/os/network.h"
#include "platform/os/share_mapping.h"
#include "platform/ui/ui.h"
#include "setup/schema/setup_report.h"
#include "setup/setup_state.h"
#include "setup/wizard_pages.h"

namespace setup {

namespace ui = platform::ui;
namespace os = platform::os;

namespace {

const QString kClientTitle = QStringLiteral("Client-Installation");
const QString kNetworkTitle = QStringLiteral("Netzwerkverbindung");

void BuildClientPage()
{
    // The installation-type page stays open beneath the page, which runs
    // its own loop: the page is its dialog, so that the window manager keeps
    // it above that page and the page's buttons take no click meanwhile (a
    // click there raised the larger page over this one and went nowhere).
    const int owner = ui::WindowExists(InstallTypePage)       ? InstallTypePage
                      : ui::WindowExists(SetupBackgroundWindow) ? SetupBackgroundWindow
                                                                : -1;
    ui::CreateNumberedWindow(ClientSetupPage, 0, 0, 300, 600, QStringLiteral("Vendrana Client-Setup"),
                             ui::ScreenDialogStyle | ui::WindowSizeable, owner);
    // The two options are made one after the other so that they form one group.
    ui::CreateOptionButton(47, 10, 130, 280, 15, QStringLiteral("VARIANTE 1:"));
    ui::CreateOptionButton(48, 10, 220, 290, 15, QStringLiteral("VARIANTE 2:"));
    ui::CreateLabel(33, 10, 10, 280, 20, QStringLiteral("VERBINDUNG MIT SERVER HERSTELLEN"));
    ui::CreateLabel(34, 10, 30, 290, 80,
                    QStringLiteral("Stellen Sie die Verbindung mit dem freigegebenen Vendrana-Netzwerkordner her.") + kBreak
                        + kBreak
                        + QStringLiteral("Es stehen Ihnen zwei Varianten zur Herstellung einer Verbindung zum Server zur Verfügung:"));
    ui::CreateLabel(147, 10, 145, 290, 15, QStringLiteral("Verbindung über ein bestehendes Netzlaufwerk herstellen"));
    ui::CreateButton(46, 10, 160, 280, 30, QStringLiteral("Bestehendes Netzlaufwerk festlegen >>>"));
    ui::CreateLabel(148, 10, 235, 280, 15, QStringLiteral("Neues Netzlaufwerk erstellen"));
    ui::CreateLabel(49, 10, 250, 290, 60,
                    QStringLiteral("Bestimmen Sie einen Laufwerksbuchstaben und geben Sie den Pfad zum freigegebenen Ordner "
                                   "auf Ihrem Server an. Falls notwendig geben Sie Benutzername und Kennwort für den "
                                   "Zugriff auf den Server an."));
    ui::CreateLabel(40, 10, 320, 280, 15, QStringLiteral("Laufwerk"));
    ui::CreateComboBox(41, 10, 335, 280, 20);
    ui::CreateLabel(36, 10, 360, 280, 15, QStringLiteral("Freigegebener Vendrana-Ordner"));
    ui::CreateTextField(37, 10, 375, 280, 20, QString());
    ui::CreateLabel(35, 10, 395, 280, 20, QStringLiteral("Beispiel:\\\\Server\\Freigabe"));
    ui::CreateLabel(42, 10, 420, 280, 15, QStringLiteral("Benutzername (Groß-/Kleinschreibung beachten!)"));
    ui::CreateTextField(43, 10, 435, 280, 20, QString());
    ui::CreateLabel(44, 10, 460, 280, 15, QStringLiteral("Kennwort"));
    ui::CreateTextField(45, 10, 475, 280, 20, QString(), ui::FieldPassword);
    ui::CreateButton(38, 30, 540, 110, 30, QStringLiteral("< Zurück"));
    // The default button: Return in the fields of variant 2 connects.
    ui::CreateButton(39, 150, 540, 110, 30, QStringLiteral("Weiter >"), ui::ButtonDefault);

    const QStringList drives = os::FreeDriveNames();
    for (const QString& drive : drives)
        ui::AddComboEntry(41, drive);
    if (!drives.isEmpty())
        ui::SetControlState(41, drives.size() - 1);
    ui::SetControlState(47, 1);
    ui::FocusControl(46);
    for (int control : {41, 37, 43, 45, 39})
        ui::SetControlDisabled(control, true);
}

void EnableVariant(int variant)
{
    ui::SetControlDisabled(46, variant != 1);
    for (int control : {41, 37, 43, 45, 39})
        ui::SetControlDisabled(control, variant != 2);
}

void ReportNoDatabase(const QString& folder)
{
    ui::ShowMessage(kClientTitle, QStringLiteral("Keine Vendrana-Datenbank in ") + folder + QStringLiteral(" gefunden!"),
                    ui::MessageOK | ui::MessageIconWarning);
}

// A database on FUSE (a gvfs share of the desktop) is refused: its locks
// never reach the server. True when the folder may be used.
bool RefuseFuseFolder(const QString& folder)
{
    if (!os::IsOnFuseFileSystem(folder))
        return true;
    ui::ShowMessage(kClientTitle, os::FuseDataFolderLines(folder).join(kBreak), ui::MessageOK | ui::MessageIconWarning);
    return false;
}

// A share the workstation reaches only for reading would let every save of
// this workstation fail: said here, where another folder can be chosen.
// True when the folder may be used.
bool RefuseReadOnlyFolder(const QString& folder)
{
    const QString problem = os::FolderWriteProblem(folder, kDatabaseFileName);
    if (problem.isEmpty())
        return true;
    ui::ShowMessage(kClientTitle,
                    QStringLiteral("In den Ordner ") + folder + QStringLiteral(" kann nicht geschrieben werden: ")
                        + problem + kBreak
                        + QStringLiteral("Vendrana braucht Schreibzugriff auf den freigegebenen Ordner. Bitte geben "
                                         "Sie ihn mit Schreibzugriff frei oder wählen Sie einen anderen Ordner."),
                    ui::MessageOK | ui::MessageIconWarning);
    return false;
}

// Variant 1: a folder the workstation reaches already. True when the page is done.
bool ChooseExistingFolder()
{
    SetupState.ServerFolder = ui::AskFolder(QStringLiteral("Netzwerkpfad festlegen"), QString());
    if (!os::FolderHoldsEntry(SetupState.ServerFolder, kDatabaseFileName)) {
        ReportNoDatabase(SetupState.ServerFolder);
        return false;
    }
    if (!RefuseFuseFolder(SetupState.ServerFolder))
        return false;
    if (!RefuseReadOnlyFolder(SetupState.ServerFolder))
        return false;
    SetupState.MappedShare.clear();
    ui::ShowMessage(kClientTitle, QStringLiteral("Verbindung zu Server wurde erfolgreich hergestellt!"),
                    ui::MessageOK | ui::MessageIconInfo);
    SetupState.Mode = InstallMode::ModeClient;
    return true;
}

// Variant 2: mount the share. True when the page is done (connected, or Setup ends).
bool ConnectShare()
{
    ui::SetControlTargetWindow(ClientSetupPage);
    const int entry = static_cast<int>(ui::ControlState(41));
    SetupState.MappedDrive = entry >= 0 ? ui::ComboEntryText(41, entry) : QString();
    const QString share = ui::ControlText(37);
    const QString user = ui::ControlText(43);
    const DriveConnection connection = ConnectNetworkDrive(SetupState.MappedDrive, share, user, ui::ControlText(45));
    if (connection.needsSystemMount) {
        // Setup may not mount here: say exactly how the system mounts the
        // share; once it is mounted, "Weiter >" finds it.
        ui::ShowMessage(kNetworkTitle,
                        connection.error + kBreak + kBreak + os::SystemMountInstructions(share, user).join(kBreak)
                            + kBreak + kBreak
                            + QStringLiteral("Danach klicken Sie hier erneut auf 'Weiter >'."),
                        ui::MessageOK | ui::MessageIconInfo);
        return false;
    }
    if (!connection.ok) {
        ui::ShowMessage(kNetworkTitle, QStringLiteral("Netzwerkverbindung fehlgeschlagen") + kBreak
                                           + QStringLiteral("ERROR: ") + connection.error,
                        ui::MessageOK | ui::MessageIconError);
        ui::ShowMessage(kNetworkTitle, QStringLiteral("Setup konnte keine Verbindung zum Server herstellen!") + kBreak
                                           + QStringLiteral("Setup wird abgebrochen"),
                        ui::MessageOK | ui::MessageIconError);
        SetupState.Mode = InstallMode::ModeUndecided;
        SetupState.QuitFlag = 1;
        return true;
    }
    // The data folder becomes the root of the share: the database must lie there.
    if (!os::FolderHoldsEntry(connection.folder, kDatabaseFileName)) {
        ReportNoDatabase(connection.folder);
        return false;
    }
    if (!RefuseFuseFolder(connection.folder))
        return false;
    if (!RefuseReadOnlyFolder(connection.folder))
        return false;
    SetupState.ServerFolder = connection.folder;
    SetupState.MappedShare = os::ShareAddress(share);
    SetupState.MountFolder = connection.mountFolder;
    SetupState.ShareUser = user;
    SetupState.Mode = InstallMode::ModeClient;
    return true;
}

} // namespace

DriveConnection ConnectNetworkDrive(const QString& drive, const QString& share, const QString& user,
                                    const QString& password)
{
    DriveConnection result;
    const os::ShareMountResult mounted = os::MountShare({share, user, password});
    if (!mounted.ok) {
        result.error = mounted.error;
        result.needsSystemMount = mounted.needsSystemMount;
        return result;
    }
    result.mountFolder = mounted.localPath;
    // Reachable under the drive name; where the link cannot be made the
    // mounted folder itself serves.
    result.folder = os::LinkDrive(drive, mounted.localPath) ? os::DriveFolder(drive) : mounted.localPath;
    result.ok = true;
    ui::ShowMessage(kNetworkTitle, QStringLiteral("Netzwerkverbindung erfolgreich hergestellt"),
                    ui::MessageOK | ui::MessageIconInfo);
    return result;
}

void RunClientSetupPage()
{
    const int previousTarget = ui::ControlTargetWindow();
    BuildClientPage();
    SetupState.Mode = InstallMode::ModeUndecided;
    const auto leaveIf = [](bool done) { return done ? ui::ModalStep::Leave : ui::ModalStep::Continue; };
    ui::RunModal(ClientSetupPage, [&](const ui::Event& event) {
        if (event.kind == ui::EventCloseWindow) {
            SetupState.Mode = InstallMode::ModeUndecided;
            return ui::ModalStep::Leave;
        }
        if (event.kind != ui::EventControl || event.action != ui::ActionLeftClick)
            return ui::ModalStep::Continue;
        ui::SetControlTargetWindow(ClientSetupPage);
        switch (event.number) {
        case 47: EnableVariant(1); return ui::ModalStep::Continue;
        case 48: EnableVariant(2); return ui::ModalStep::Continue;
        case 46: return leaveIf(ChooseExistingFolder());
        case 39: return leaveIf(ConnectShare());
        case 38:
            SetupState.Mode = InstallMode::ModeUndecided;
            return ui::ModalStep::Leave;
        default: return ui::ModalStep::Continue;
        }
    });
    if (ui::WindowExists(ClientSetupPage))
        ui::DestroyNumberedWindow(ClientSetupPage);
    if (ui::WindowExists(previousTarget))
        ui::SetControlTargetWindow(previousTarget);
}

} // namespace setup
