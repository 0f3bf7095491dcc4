#include "app/shell/startup.h"

#include "app/base/windows/shell.h"
#include "app/shell/database_wait.h"

#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/restore.h"
#include "app/shell/shared_state.h"
#include "app/base/commands/reports.h"
#include "platform/db/database.h"
#include "platform/db/database_files.h"
#include "platform/os/files.h"
#include "platform/os/share_mapping.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <QDir>
#include <algorithm>
#include <optional>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>
#include <utility>
#include <vector>

namespace vendrana {

namespace {

namespace ui = platform::ui;

struct Hooks {
    std::function<void()> automaticNotes;
    std::function<int()> mainLoop;
};

Hooks& StartupHooks()
{
    static Hooks hooks;
    return hooks;
}

constexpr int White = 0xFFFFFF;
constexpr int SplashLogoPicture = 400;
constexpr int SplashNameFont = 7201;
constexpr int SplashSmallFont = 7202;

// Until the event loop module registers its hook: a plain main window that
// ends the program on its close box.
int RunMinimalMainWindow()
{
    ui::CreateNumberedWindow(0, 0, 0, std::max(UiState.ScreenWidth - 10, 320),
                             std::max(UiState.ScreenHeight - 70, 240), ProductName,
                             ui::MainWindowStyle);
    ui::AttachStatusBar(MainStatusBar, 0, {UiState.ScreenWidth / 6 * 3, UiState.ScreenWidth / 6, UiState.ScreenWidth / 6 * 2});
    ui::SetStatusText(MainStatusBar, 0, ProductName + QLatin1Char(' ') + AppEnvironment.VersionText);
    while (ui::WaitForEvent() != ui::EventCloseWindow) {
    }
    return 0;
}

// Start-up does not wait between the bar's steps, so no step in between
// would ever be seen; a progress bar repaints itself at once for every value
// it is given, which made the steps cost more than the work they show. The
// bar takes the step's end value in one move.
void MoveProgressTo(int value)
{
    ui::SetControlState(SplashProgress, value);
    ui::ProcessPendingUiEvents();
}

void SetSplashControl(int control, const auto& action)
{
    const int previous = ui::SetControlTargetWindow(SplashWindowNo);
    if (ui::ControlExistsIn(SplashWindowNo, control))
        action();
    ui::SetControlTargetWindow(previous);
}

} // namespace

void SetAutomaticNotesHook(std::function<void()> hook)
{
    StartupHooks().automaticNotes = std::move(hook);
}

void SetMainLoopHook(std::function<int()> hook)
{
    StartupHooks().mainLoop = std::move(hook);
}

void ClearStartupHooks()
{
    StartupHooks() = Hooks{};
}

void PrepareApplicationEnvironment(const QString& programFolder)
{
    UiState = UiStateRecord{};
    UiState.ScreenWidth = ui::ScreenWidth();
    UiState.ScreenHeight = ui::ScreenHeight();
    ResetTabOrder();
    Messages = MessagesRecord{};
    AppEnvironment.VersionText = VersionTextValue;

    ui::CreatePopupMenu(ListContextMenuNo);
    ui::MenuItem(CmdPrintList, QStringLiteral("Liste drucken"));
    ui::MenuItem(CmdExportList, QStringLiteral("Liste exportieren"));

    QString folder = programFolder.isEmpty() ? QDir::currentPath() : programFolder;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    AppEnvironment.ProgramFolder = folder;
    AppEnvironment.DataFolder.clear();
}

QString DataFolderFromPathFile(const QByteArray& contents)
{
    const bool utf8 = contents.startsWith("\xEF\xBB\xBF");
    QByteArray line = utf8 ? contents.mid(3) : contents;
    const int end = line.indexOf('\n');
    if (end >= 0)
        line.truncate(end);
    while (line.endsWith('\r'))
        line.chop(1);
    QString folder = utf8 ? QString::fromUtf8(line) : platform::FromWindows1252(line);
    folder = platform::Trimmed(folder);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

bool ReadDataFolder()
{
    // Only a regular file of a sane size: a FIFO or a huge file is no path file.
    const auto bytes = platform::os::ReadFileBytes(ProgramPath(platform::os::kDbPathFileName));
    if (!bytes) {
        AppEnvironment.DataFolder.clear();
        ShowAppMessage(QStringLiteral("Konnte Datenbank-Pfad nicht finden"));
        return false;
    }
    AppEnvironment.DataFolder = DataFolderFromPathFile(*bytes);
    return true;
}

namespace {
// Before the database is opened: a client's remembered share that is not
// mounted is named with how to mount it, and a database on FUSE (whose
// locks never reach the server) is refused.
bool DatabaseLocationUsable()
{
    const platform::os::DataFolderCheck check = platform::os::CheckDataFolder(
        AppEnvironment.DataFolder, DataPath(DatabaseFileName),
        platform::os::ReadShareMapping(AppEnvironment.ProgramFolder));
    if (check.problem == platform::os::DataFolderProblem::None)
        return true;
    // The start shows itself before it says what stops it.
    if (!ui::WindowExists(SplashWindowNo))
        OpenSplashWindow();
    ShowAppMessage(check.lines.join(LineBreak), ui::MessageIconWarning);
    return false;
}

// The splash with its controls, the bar at its first step; nothing is drawn
// yet.
void BuildSplashWindow()
{
    const int w = 400;
    const int h = 200;
    ui::CreateNumberedWindow(SplashWindowNo, 0, 0, w, h, QStringLiteral("Willkommen"),
                             ui::WindowBorderless | ui::WindowCentredOnScreen);
    ui::SetWindowBackground(SplashWindowNo, White);

    int picture = -1;
    if (ui::LoadPicture(SplashLogoPicture, ProgramPath(platform::os::kLogoFileName))) {
        // The logo is fitted into its 140 x 140 box, proportions kept, centred
        // on the window's white in the upper 128 pixels: the box reaches into
        // the row of the status line (y 150), which stays free.
        const QImage logo = ui::PictureImage(SplashLogoPicture);
        if (!logo.isNull()) {
            constexpr int usable = 128;
            QImage box(140, 140, QImage::Format_RGB32);
            box.fill(Qt::white);
            const QImage fitted = logo.width() > 140 || logo.height() > usable
                                      ? logo.scaled(140, usable, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                      : logo;
            QPainter painter(&box);
            painter.drawImage((140 - fitted.width()) / 2, (usable - fitted.height()) / 2, fitted);
            painter.end();
            ui::CreatePictureFromImage(SplashLogoPicture, box);
            picture = SplashLogoPicture;
        }
    }
    ui::CreateImageBox(SplashLogo, 20, 20, 140, 140, picture);
    ui::SetControlColours(SplashLogo, ui::SystemColour, White);

    ui::LoadTypeface(SplashNameFont, QStringLiteral("Arial"), 16);
    ui::LoadTypeface(SplashSmallFont, QStringLiteral("Arial"), 8);
    ui::CreateLabel(SplashProductName, 180, 40, 200, 30, ProductName);
    ui::SetControlFont(SplashProductName, SplashNameFont);
    ui::CreateLabel(SplashVersion, 180, 80, 200, 60,
                    AppEnvironment.VersionText + LineBreak + QStringLiteral("Kaufmännische Software"));
    ui::SetControlFont(SplashVersion, SplashSmallFont);
    ui::CreateLabel(SplashStatus, 20, 150, 350, 20,
                    AppEnvironment.DataFolder + QStringLiteral(" Datenbank wird geöffnet"), ui::LabelCentred);
    ui::CreateProgressBar(SplashProgress, 20, 170, 350, 15, 1, 100);
    for (int label : {SplashProductName, SplashVersion, SplashStatus})
        ui::SetControlColours(label, ui::SystemColour, White);
    ui::SetControlState(SplashProgress, 50);
}
} // namespace

void OpenSplashWindow()
{
    BuildSplashWindow();
    // The bar moves as start-up proceeds; it does not wait between steps.
    MoveProgressTo(50);
}

void CloseSplashWindow()
{
    if (ui::WindowExists(SplashWindowNo))
        ui::DestroyNumberedWindow(SplashWindowNo);
    ui::FreePicture(SplashLogoPicture);
}

namespace {
// The tables that start-up and the login read: a file without them (an
// empty file, another program's database) is no database of this system.
bool HasSystemTables()
{
    const QStringList tables = platform::db::TableNames(0);
    for (const char* table : {"Artikel", "Benutzer", "Einstellungen", "Firmenstamm", "LogList"})
        if (!tables.contains(QLatin1String(table), Qt::CaseInsensitive))
            return false;
    return true;
}
} // namespace

namespace {
// The fix without its message: the number of rows rewritten, or where it
// failed (with the statement for the log).
struct AttributeFix {
    int fixed = 0;
    int failedPlace = 0;
    QString error;
    QString sql;
    bool damaged = false; // SQLite found the file damaged
};

AttributeFix FixAttributeSeparatorsQuietly()
{
    using namespace platform::db;
    AttributeFix fix;
    // A write-protected database was reported when it was opened.
    if (IsDatabaseReadOnly(0))
        return fix;
    // Most starts find nothing to fix: a plain read first, so that they take
    // no write lock.
    bool ok = true;
    const QString found = QueryValue(
        0, QStringLiteral("select 1 from Artikel where instr(Attribute, ';') > 0 limit 1"), {}, QString(), &ok);
    if (!ok) {
        fix.failedPlace = PlaceAttributeQuery;
        fix.error = LastDatabaseError(0);
        fix.damaged = IsDamagedError(0);
        return fix;
    }
    if (found.isEmpty())
        return fix;
    // One statement rewrites every such row from its current value, so a
    // change that another workstation makes meanwhile is never overwritten
    // with an old one; it changes all rows or, failing, none (the next
    // start tries again).
    const QString sql =
        QStringLiteral("update Artikel set Attribute = replace(Attribute, ';', '*') where instr(Attribute, ';') > 0");
    if (!ExecuteUpdate(0, sql)) {
        fix.failedPlace = PlaceAttributeUpdate;
        fix.error = LastDatabaseError(0);
        fix.damaged = IsDamagedError(0);
        fix.sql = sql;
        return fix;
    }
    fix.fixed = ChangedRows(0);
    if (fix.fixed > 0)
        LogSuccessfulUpdate(sql);
    return fix;
}

void ReportAttributeFix(const AttributeFix& fix)
{
    if (fix.failedPlace == 0)
        return;
    if (!fix.sql.isEmpty())
        Messages.LastSql = fix.sql;
    ReportStartupFailure(fix.failedPlace, fix.error);
}
} // namespace

namespace {
enum class DatabaseOpening { Opened, Busy, Missing, Damaged, Outdated };

// What the last opening found wrong: the damage, or the missing tables and
// columns.
QString& OpeningDetail()
{
    static QString detail;
    return detail;
}

// Opens the database on connection 0 and says nothing yet. A file that is
// SQLite's but does not read as a sound database is damaged, not missing;
// one that lacks tables or columns of this version needs Setup's update.
// An opened database is marked as used by this program, so that Setup and
// Uninstall of any workstation know.
DatabaseOpening OpenDatabaseQuietly()
{
    OpeningDetail().clear();
    const QString file = DataPath(DatabaseFileName);
    const bool opened = platform::db::OpenDatabase(0, file);
    if (!opened && platform::db::IsBusyError(0))
        return DatabaseOpening::Busy;
    if (!opened || !HasSystemTables()) {
        platform::db::CloseDatabase(0);
        OpeningDetail() = platform::db::DatabaseFileDamage(file);
        return OpeningDetail().isEmpty() ? DatabaseOpening::Missing : DatabaseOpening::Damaged;
    }
    if (const QStringList missing = MissingSchemaPartsOfDatabase(0); !missing.isEmpty()) {
        platform::db::CloseDatabase(0);
        OpeningDetail() = NamedSchemaParts(missing);
        return DatabaseOpening::Outdated;
    }
    (void)platform::db::MarkDatabaseInUse(file); // without the mark the program works all the same
    RemoveStaleRestoreFiles();
    return DatabaseOpening::Opened;
}

// The splash's last step: the database is open.
void ShowSplashOpened()
{
    SetSplashControl(SplashStatus, [] {
        ui::SetControlText(SplashStatus, QStringLiteral("Datenbank erfolgreich geöffnet"));
    });
    SetSplashControl(SplashProgress, [] { MoveProgressTo(100); });
}

// What the opening has to say, and the splash's last step after a success.
bool TellDatabaseOpening(DatabaseOpening opening)
{
    if (opening == DatabaseOpening::Busy) {
        ShowAppMessage(DatabaseBusyText, ui::MessageIconWarning);
        return false;
    }
    if (opening == DatabaseOpening::Damaged) {
        ShowAppMessage(DamagedDatabaseText(DataPath(DatabaseFileName), OpeningDetail()), ui::MessageIconError);
        return false;
    }
    if (opening == DatabaseOpening::Outdated) {
        ShowAppMessage(QStringLiteral("Die Datenbank ist nicht auf dem Stand dieser Version von Vendrana:") + LineBreak
                           + DataPath(DatabaseFileName) + LineBreak + QStringLiteral("Es fehlen: ") + OpeningDetail()
                           + LineBreak
                           + QStringLiteral("Bitte führen Sie das Update mit Setup auf dem Rechner aus, auf dem die "
                                            "Datenbank liegt, und starten Sie Vendrana danach neu."),
                       ui::MessageIconError);
        return false;
    }
    if (opening == DatabaseOpening::Missing) {
        ShowAppMessage(QStringLiteral("Datenbank nicht vorhanden! Fehler beim Ausführen von OpenDatabase."),
                       ui::MessageIconError);
        return false;
    }
    // Said once here; the writes that fail later add no log rows.
    if (platform::db::IsDatabaseReadOnly(0))
        ShowAppMessage(QStringLiteral("Die Datenbank ist schreibgeschützt:") + LineBreak + DataPath(DatabaseFileName)
                           + LineBreak + QStringLiteral("Änderungen können nicht gespeichert werden."),
                       ui::MessageIconWarning);
    ShowSplashOpened();
    return true;
}

// The work on the database that start-up does before the splash is drawn:
// the attribute fix and what the login window shows. A failed fix is
// reported once the splash is there, and nothing is read after it before
// then, so that the database's own account of the failure (busy, a lost
// connection) still stands. A failed read for the login window is not kept:
// the window reads again, and reports, when it is built.
struct EarlyDatabaseWork {
    AttributeFix fix;
    std::optional<LoginWindowData> login;
};

// Opens the database, does the early work on it, then shows the splash.
// None of it needs fonts; the splash, the first window, waits for the font
// configuration and the list of fonts that main() has started making on a
// second thread (platform/ui/font_setup.h), so the work on the database
// takes place in that wait and the splash is drawn once, with the opening's
// outcome. Where the start must wait or has something to say, the splash
// comes first, as always: as soon as another workstation's lock keeps the
// opening or the fix waiting, and before every message about the database.
bool OpenDatabaseAndShowSplash(EarlyDatabaseWork& early)
{
    // Whether a wait comes after the opening: the splash it shows then
    // says that the database is open.
    static bool opened = false;
    opened = false;
    platform::db::SetBusyWaitObserver([](bool waiting) {
        if (waiting && !ui::WindowExists(SplashWindowNo)) {
            if (opened) {
                BuildSplashWindow();
                ShowSplashOpened();
            } else {
                OpenSplashWindow();
            }
        }
        ShowDatabaseWait(waiting);
    });
    DatabaseOpening opening = OpenDatabaseQuietly();
    if (opening == DatabaseOpening::Opened) {
        opened = true;
        early.fix = FixAttributeSeparatorsQuietly();
        bool damaged = early.fix.damaged;
        if (early.fix.failedPlace == 0) {
            LoginWindowData login = ReadLoginWindowData();
            damaged = login.damaged;
            if (!login.companyFailed && !login.usersFailed)
                early.login = std::move(login);
        }
        // A file whose header and schema read well may still have damaged
        // pages: SQLite says so on the first read of them. Recognised by
        // the error's code, so that a sound start checks nothing more.
        if (damaged) {
            platform::db::CloseDatabase(0);
            OpeningDetail() = platform::db::DamagedFileReason();
            opening = DatabaseOpening::Damaged;
        }
    }
    ShowDatabaseWaitSigns();
    if (!ui::WindowExists(SplashWindowNo)) {
        BuildSplashWindow();
        // A message is shown over the splash as it stood while the database
        // was being opened; a success draws it at its last step.
        if (opening != DatabaseOpening::Opened || platform::db::IsDatabaseReadOnly(0))
            MoveProgressTo(50);
    }
    return TellDatabaseOpening(opening);
}
} // namespace

bool OpenDatabaseFile()
{
    return TellDatabaseOpening(OpenDatabaseQuietly());
}

int FixAttributeSeparators()
{
    const AttributeFix fix = FixAttributeSeparatorsQuietly();
    ReportAttributeFix(fix);
    return fix.fixed;
}

void ShutDownRuntime()
{
    ui::ShutDownUi();
    platform::db::CloseDatabase(0);
}

StartupResult RunStartup(const StartupEnvironment& env)
{
    StartupResult result;
    ResetSharedState();
    PrepareApplicationEnvironment(env.programFolder);
    ReadDataFolder();
    EarlyDatabaseWork early;
    if (!DatabaseLocationUsable() || !OpenDatabaseAndShowSplash(early)) {
        ShutDownRuntime();
        result.status = StartupStatus::DatabaseMissing;
        return result;
    }
    ReportAttributeFix(early.fix);

    if (early.login)
        OpenLoginWindow(*early.login);
    else
        OpenLoginWindow();
    if (env.exitAtLogin) {
        ui::ProcessPendingUiEvents();
        std::fputs("vendrana: login window shown\n", stdout);
        std::fflush(stdout);
        ShutDownRuntime();
        result.status = StartupStatus::ExitedAtLogin;
        return result;
    }
    if (!RunLoginLoop()) {
        ShutDownRuntime();
        result.status = StartupStatus::LoginCancelled;
        return result;
    }

    if (StartupHooks().automaticNotes)
        StartupHooks().automaticNotes();
    ui::EnableJpegDecoding();
    ui::EnableTiffDecoding();
    ui::EnablePngDecoding();
    result.exitCode = StartupHooks().mainLoop ? StartupHooks().mainLoop() : RunMinimalMainWindow();
    ShutDownRuntime();
    result.status = StartupStatus::Finished;
    return result;
}

} // namespace vendrana
