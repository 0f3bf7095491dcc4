#include "app/shell/login.h"

#include "app/base/windows/shell.h"

#include "app/base/keys.h"
#include "app/shell/dialog_buttons.h"
#include "app/shell/messages.h"
#include "app/shell/restore.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "app/shell/user_management_store.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"

#include <vector>

namespace vendrana {

namespace {

namespace ui = platform::ui;

// A picture button; a plain button with `caption` when the picture is missing,
// so that the window stays usable in an installation without its pictures.
void CreatePictureButton(int control, int x, int y, int picture, const QString& file, const QString& caption)
{
    if (ui::LoadPicture(picture, DataPath(file)))
        ui::CreateImageButton(control, x, y, 120, 30, picture);
    else
        ui::CreateButton(control, x, y, 120, 30, caption);
}

// Session members follow the user last looked up (also before a password matched).
void TakeUserIntoSession(const LoginUser& user)
{
    ApplyRightsText(user.rights);
    Session.LanguageFile = user.languageFile;
    Session.UserPhone = user.phone;
    Session.UserMail = user.mail;
}

void FocusLoginControl(int control)
{
    const int previous = ui::SetControlTargetWindow(LoginWindowNo);
    ui::FocusControl(control);
    ui::SetControlTargetWindow(previous);
}

QString LoginControlText(int control)
{
    const int previous = ui::SetControlTargetWindow(LoginWindowNo);
    const QString text = ui::ControlText(control);
    ui::SetControlTargetWindow(previous);
    return text;
}

void SetLoginControlText(int control, const QString& text)
{
    const int previous = ui::SetControlTargetWindow(LoginWindowNo);
    ui::SetControlText(control, text);
    ui::SetControlTargetWindow(previous);
}

// A clear-text password of an earlier installation is replaced by its hash
// once it has been verified. A failure leaves the old value; the login goes on.
void UpgradeStoredPassword(const LoginUser& user, const QString& typedPassword)
{
    if (user.serviceLogin || !platform::crypto::PasswordNeedsRehash(user.password))
        return;
    const QString hash = platform::crypto::HashPassword(typedPassword);
    if (hash.isEmpty())
        return;
    const QString sql = QStringLiteral("update Benutzer set Passwort = ? where Name = ? and Passwort = ?");
    // No row changed: the password was changed meanwhile (another
    // workstation), so nothing was upgraded and nothing is logged as done.
    if (platform::db::ExecuteUpdate(0, sql, {hash, user.name, user.password}) && platform::db::ChangedRows(0) > 0)
        LogSuccessfulUpdate(sql);
}

} // namespace

void ApplyRightsText(const QString& rights)
{
    Session.Rights[0] = 0;
    for (int i = 1; i <= 8; ++i)
        Session.Rights[static_cast<std::size_t>(i)] = DigitValue(rights, i);
}

namespace {
void ShowDamagedDatabase()
{
    ShowAppMessage(DamagedDatabaseText(DataPath(DatabaseFileName), platform::db::DamagedFileReason()),
                   platform::ui::MessageIconError);
}

// A failed read of the login: a damaged file is said as such, with the way
// to a backup, never as SQLite's English error.
void ReportLoginReadFailure(int place, const QString& error)
{
    if (platform::db::IsDamagedError(0))
        ShowDamagedDatabase();
    else
        ReportQueryFailure(place, error);
}
} // namespace

LoginUser LookUpLoginUser(const QString& name, bool serviceRule, int place)
{
    LoginUser user;
    if (name.isEmpty())
        return user;
    using namespace platform::db;
    // The typed name means the user whose name is the same key ("eva" is
    // "Eva"), as in the user window and the import.
    Query q = QueryDatabase(
        0, users::UserByTypedNameSql(QStringLiteral("*, Passwort is not null as Vendrana_PasswortGesetzt")),
        {name, name, name});
    if (!q.ok()) {
        user.lookupFailed = true;
        ReportLoginReadFailure(place, q.error());
        return user;
    }
    if (q.NextRow()) {
        user.name = q.ColumnText(QStringLiteral("Name"));
        user.password = q.ColumnText(QStringLiteral("Passwort"));
        user.shortName = q.ColumnText(QStringLiteral("Kurz"));
        user.rights = q.ColumnText(QStringLiteral("Berechtigungen"));
        user.languageFile = q.ColumnText(QStringLiteral("Sprachdatei"));
        user.phone = q.ColumnText(QStringLiteral("Telefon"));
        user.mail = q.ColumnText(QStringLiteral("Mailadresse"));
        user.passwordSet = q.ColumnText(QStringLiteral("Vendrana_PasswortGesetzt")) == QStringLiteral("1");
        user.found = !user.shortName.isEmpty();
        return user;
    }
    if (!q.ok()) {
        user.lookupFailed = true;
        ReportLoginReadFailure(place, q.error());
        return user;
    }
    if (serviceRule && IsReservedUserName(name)) {
        const QString stored = ServiceLoginPasswordHash();
        if (!stored.isEmpty()) {
            user.found = true;
            user.serviceLogin = true;
            user.name = ServiceLoginName;
            user.shortName = QStringLiteral("Admin");
            user.rights = QStringLiteral("1111111");
            user.password = stored;
        }
    }
    return user;
}

bool PasswordMatches(const LoginUser& user, const QString& password)
{
    if (!user.found || !user.passwordSet)
        return false;
    if (user.serviceLogin)
        return platform::crypto::IsPasswordHash(user.password) &&
               platform::crypto::VerifyPassword(password, user.password);
    return platform::crypto::VerifyPassword(password, user.password);
}

void CompleteLogin(const LoginUser& user, const QString& typedPassword)
{
    TakeUserIntoSession(user);
    Session.UserName = user.name;
    UpgradeStoredPassword(user, typedPassword);
    Messages.LastSql = QStringLiteral("BENUTZERANMELDUNG: ") + user.name;
    WriteLogEntry();
    ResetLanguageCache();
    LoadSessionSettings();
}

LoginWindowData ReadLoginWindowData()
{
    using namespace platform::db;
    LoginWindowData data;
    const auto failure = [](const Query& q) { return q.error().isEmpty() ? LastDbError() : q.error(); };
    {
        Query q = QueryDatabase(0, QStringLiteral("select * from Firmenstamm"));
        if (!q.ok()) {
            data.companyFailed = true;
            data.companyError = failure(q);
            data.damaged = IsDamagedError(0);
        } else if (q.NextRow()) {
            data.companyFound = true;
            data.name1 = q.ColumnText(QStringLiteral("Name1"));
            data.name2 = q.ColumnText(QStringLiteral("Name2"));
            data.land = q.ColumnText(QStringLiteral("Land"));
            data.plz = q.ColumnText(QStringLiteral("PLZ"));
            data.ort = q.ColumnText(QStringLiteral("Ort"));
        } else if (!q.ok()) {
            data.companyFailed = true;
            data.companyError = failure(q);
            data.damaged = IsDamagedError(0);
        }
    }
    {
        Query q = QueryDatabase(0, QStringLiteral("select * from Benutzer order by Kurz"));
        if (!q.ok()) {
            data.usersFailed = true;
            data.usersError = failure(q);
            data.damaged = data.damaged || IsDamagedError(0);
        } else {
            while (q.NextRow())
                data.users.emplace_back(q.ColumnText(QStringLiteral("Kurz")), q.ColumnText(QStringLiteral("Name")));
            if (!q.ok()) {
                data.usersFailed = true;
                data.usersError = failure(q);
                data.damaged = data.damaged || IsDamagedError(0);
            }
        }
    }
    return data;
}

void OpenLoginWindow(const LoginWindowData& data)
{
    ui::CreateNumberedWindow(LoginWindowNo, 0, 0, 560, 264, QStringLiteral("Anmeldung"),
                             ui::ScreenDialogStyle);
    ui::CreateLabel(LoginCompanyLine, 40, 15, 480, 15, QString());
    ui::CreateReportList(LoginUserList, 40, 70, 220, 170, ui::ListGridLines | ui::ListFullRowSelect);
    ui::AddListColumn(LoginUserList, QStringLiteral("Kürzel"), 60);
    ui::AddListColumn(LoginUserList, QStringLiteral("Name"), 150);
    ui::SetControlToolTip(LoginUserList, QStringLiteral("Benutzername mit Doppelklick übernehmen"));
    ui::CreateLabel(LoginNameCaption, 280, 70, 100, 20, QStringLiteral("Name"));
    ui::CreateTextField(LoginNameField, 280, 90, 230, 20, QString());
    ui::SetControlToolTip(LoginNameField, QStringLiteral("Benutzername eingeben"));
    ui::CreateLabel(LoginPasswordCaption, 280, 130, 100, 20, QStringLiteral("Passwort"));
    ui::CreateTextField(LoginPasswordField, 280, 150, 230, 20, QString(), ui::FieldPassword);
    ui::SetControlToolTip(LoginPasswordField, QStringLiteral("Passwort eingeben"));
    CreatePictureButton(LoginOkButton, 270, 210, OkPicture, QStringLiteral("Image\\3_OK.bmp"),
                        QStringLiteral("OK"));
    ui::SetControlToolTip(LoginOkButton, QStringLiteral("Anmeldung erfolgt"));
    CreatePictureButton(LoginCancelButton, 400, 210, CancelPicture, QStringLiteral("Image\\3_Abbrechen.bmp"),
                        QStringLiteral("Abbrechen"));
    ui::SetControlToolTip(LoginCancelButton, QStringLiteral("Programm wird beendet"));

    if (data.damaged)
        ShowDamagedDatabase();
    else if (data.companyFailed)
        ReportQueryFailure(PlaceCompanyQuery, data.companyError);
    if (data.companyFound) {
        CompanyData.Name1 = data.name1;
        CompanyData.Name2 = data.name2;
        CompanyData.Land = data.land;
        CompanyData.PLZ = data.plz;
        CompanyData.Ort = data.ort;
    }
    SetLoginControlText(LoginCompanyLine, CompanyData.Name1 + QLatin1Char(' ') + CompanyData.Name2 +
                                              QLatin1Char(' ') + CompanyData.Land + QLatin1Char('-') +
                                              CompanyData.PLZ + QLatin1Char(' ') + CompanyData.Ort);
    if (!data.users.empty()) {
        const int previous = ui::SetControlTargetWindow(LoginWindowNo);
        for (const auto& [shortName, name] : data.users)
            ui::AddListRow(LoginUserList, {shortName, name});
        ui::SetControlTargetWindow(previous);
    }
    if (data.usersFailed && !data.damaged)
        ReportQueryFailure(PlaceUserListQuery, data.usersError);
    FocusLoginControl(LoginNameField);
}

void OpenLoginWindow()
{
    OpenLoginWindow(ReadLoginWindowData());
}

namespace {
// Login presses (button or Return) that were queued while one attempt was
// checked or its message was shown belong to the password already tried:
// they are dropped, so one typed password gives one attempt.
void DropQueuedLoginPresses()
{
    std::vector<ui::Event> kept;
    for (const ui::Event& queued : ui::DrainEvents())
        if (!(ui::IsClickOn(queued, LoginOkButton) && (queued.window == LoginWindowNo || queued.window < 0)))
            kept.push_back(queued);
    for (const ui::Event& queued : kept)
        ui::PostEvent(queued);
}

// What one event of the login window does; `name` is the name last taken
// from the field or the list.
ui::ModalStep OnLoginEvent(const ui::Event& event, QString& name, bool& loggedIn)
{
    if (event.kind == ui::EventCloseWindow)
        return ui::ModalStep::Leave;
    const int number = event.number;

    // Leaving the name field looks the name up and fills the form.
    if (ui::IsControlAction(event, LoginNameField, ui::ActionFocusLost)) {
        name = LoginControlText(LoginNameField);
        if (!name.isEmpty()) {
            const LoginUser user = LookUpLoginUser(name, true, PlaceUserLookup);
            TakeUserIntoSession(user);
            // A name that could not be looked up is not an unknown one.
            if (!user.found && !user.lookupFailed) {
                ReportMessage(QStringLiteral("Benutzer nicht vorhanden"));
                SetLoginControlText(LoginNameField, QString());
                FocusLoginControl(LoginNameField);
            }
        }
    }
    // A double click on the list takes that user's name.
    if (ui::IsControlAction(event, LoginUserList, ui::ActionDoubleClick)) {
        const int previous = ui::SetControlTargetWindow(LoginWindowNo);
        const int row = static_cast<int>(ui::ControlState(LoginUserList));
        const QString listed = row >= 0 ? ui::ListCellText(LoginUserList, row, 1) : QString();
        ui::SetControlTargetWindow(previous);
        if (row >= 0) {
            name = listed;
            TakeUserIntoSession(LookUpLoginUser(name, false, PlaceUserLookupByList));
            SetLoginControlText(LoginNameField, name);
            FocusLoginControl(LoginPasswordField);
            // The focus is in the password field now, also when the user types
            // nothing there (an empty password): Return logs in from here.
            ui::AddKeyboardShortcut(LoginWindowNo, ui::KeyReturn, LoginOkButton);
        }
    }
    // In the password field Return acts as the login button.
    if (event.kind == ui::EventControl && number == LoginPasswordField)
        ui::AddKeyboardShortcut(LoginWindowNo, ui::KeyReturn, LoginOkButton);

    if (ui::IsClickOn(event, LoginOkButton)) {
        // Name and password are verified together: the name shown in the
        // field is looked up again now, and only a known user can match.
        const QString shownName = LoginControlText(LoginNameField);
        if (!shownName.isEmpty()) {
            // The Return binding ends with this attempt, before any message:
            // a Return pressed while the message is shown answers the message
            // box and is not a second attempt.
            ui::RemoveKeyboardShortcut(LoginWindowNo, ui::KeyReturn);
            const QString typed = LoginControlText(LoginPasswordField);
            const LoginUser user = LookUpLoginUser(shownName, true, PlaceUserLookup);
            TakeUserIntoSession(user);
            if (PasswordMatches(user, typed)) {
                CompleteLogin(user, typed);
                loggedIn = true;
                return ui::ModalStep::Leave;
            }
            // A failed lookup was reported as such; only a known user with
            // another password is told "Falsches Passwort".
            if (user.found && !user.passwordSet)
                ReportMessage(NoPasswordSetText);
            else if (!user.lookupFailed)
                ReportMessage(QStringLiteral("Falsches Passwort"));
            SetLoginControlText(LoginPasswordField, QString());
            FocusLoginControl(LoginPasswordField);
            DropQueuedLoginPresses();
        }
    }
    if (ui::IsClickOn(event, LoginCancelButton))
        return ui::ModalStep::Leave;
    return ui::ModalStep::Continue;
}
} // namespace

bool RunLoginLoop()
{
    QString name;
    bool loggedIn = false;
    ui::RunModal(LoginWindowNo, [&](const ui::Event& event) { return OnLoginEvent(event, name, loggedIn); });
    if (!loggedIn)
        return false;
    CloseSplashWindow();
    ui::DestroyNumberedWindow(LoginWindowNo);
    return true;
}

bool RunLoginDialog()
{
    OpenLoginWindow();
    return RunLoginLoop();
}

} // namespace vendrana
