#include "app/shell/user_management_window.h"

#include "app/base/windows/settings.h"

#include "app/base/keys.h"
#include "app/base/message_places.h"
#include "app/shell/chosen_files.h"
#include "app/shell/content_window.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/finish_window.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/user_management_store.h"
#include "app/shell/dialog_buttons.h"
#include "app/base/commands/keys.h"
#include "platform/os/files.h"
#include "platform/ui/ui.h"

#include <QDir>

namespace vendrana::users {

namespace ui = platform::ui;

namespace {

constexpr int kUsersOkPicture = 1698;
constexpr int kUsersCancelPicture = 1699;

// The window's own edit state: whether the shown user exists in `Benutzer`,
// and then that user as stored and as the form showed it.
bool existingUser = false;
ShownRecord shownUser;

constexpr int kEditFields[] = {PasswordField, KurzField, LanguageField, PhoneField, MailField};

void SetEditFieldsDisabled(bool disabled)
{
    for (int field : kEditFields)
        ui::SetControlDisabled(field, disabled);
}

// OK is the picture button while it may be pressed, else the plain
// disabled button in its place.
void SetOkEnabled(bool enabled)
{
    ui::SetControlDisabled(UserOk, !enabled);
    ui::SetControlHidden(PlainOkButton, enabled);
}

void TickRights(const QString& rights)
{
    for (int right = 1; right <= 8; ++right)
        ui::SetControlState(FirstRightBox + right - 1, RightOf(rights, right) ? 1 : 0);
}

void ShowUser(const UserRecord& user)
{
    ui::SetControlState(SalespersonBox, NumberValue(user.VK) != 0 ? 1 : 0);
    ui::SetControlText(UserNameField, user.Name);
    ui::SetControlText(PasswordField, QString());
    ui::SetControlText(KurzField, user.Kurz);
    ui::SetControlText(LanguageField, user.Sprachdatei);
    ui::SetControlText(PhoneField, user.Telefon);
    ui::SetControlText(MailField, user.Mailadresse);
    TickRights(user.Berechtigungen);
}

UserRecord ShownUser();

// The user found taken up for change, kept as stored and as shown.
void EditExistingUser(const UserLookup& found)
{
    existingUser = true;
    ShowUser(*found.user);
    shownUser = ShownUserRecord(found, ShownUser());
    SetEditFieldsDisabled(false);
    ui::FocusControl(PasswordField);
}

void ClearNameField()
{
    ui::SetControlText(UserNameField, QString());
    ui::FocusControl(UserNameField);
}

// Back to idle: empty form, only the name field enabled.
void ClearForm()
{
    for (int field : {int(UserNameField), int(PasswordField), int(KurzField), int(LanguageField),
                      int(PhoneField), int(MailField)})
        ui::SetControlText(field, QString());
    ui::SetControlState(SalespersonBox, 0);
    TickRights(QString());
    SetEditFieldsDisabled(true);
    existingUser = false;
    shownUser = {};
    ui::FocusControl(UserNameField);
    SetOkEnabled(false);
}

UserRecord ShownUser()
{
    UserRecord user;
    user.Name = ui::ControlText(UserNameField);
    user.Kurz = ui::ControlText(KurzField).trimmed();
    user.VK = QString::number(ui::ControlState(SalespersonBox) == 1 ? 1 : 0);
    user.Berechtigungen.clear();
    for (int right = 0; right < 8; ++right)
        user.Berechtigungen += ui::ControlState(FirstRightBox + right) == 1 ? QLatin1Char('1') : QLatin1Char('0');
    user.Sprachdatei = ui::ControlText(LanguageField);
    user.Telefon = ui::ControlText(PhoneField);
    user.Mailadresse = ui::ControlText(MailField);
    return user;
}

// The caption of a column of `Benutzer` in the form.
QString UserColumnCaption(const QString& column)
{
    const std::pair<const char*, const char*> captions[] = {
        {"Kurz", "Kürzel"},         {"VK", "Benutzer ist Verkäufer"}, {"Berechtigungen", "Berechtigungen"},
        {"Sprachdatei", "Sprachdatei"}, {"Telefon", "Telefon"},           {"Mailadresse", "Mail"},
        {"Passwort", "Passwort"}};
    for (const auto& [name, caption] : captions)
        if (column == QLatin1String(name))
            return QString::fromUtf8(caption);
    return column;
}

int ListRowOf(const QString& name)
{
    const int rows = ui::ListRowCount(UserList);
    for (int row = 0; row < rows; ++row)
        if (ui::ListCellText(UserList, row, 1) == name)
            return row;
    return -1;
}

void CreateUserControls()
{
    const int h = UiState.ScreenHeight;
    ui::CreateLabel(UserNameLabel, 20, 10, 220, 15, QStringLiteral("Name "));
    ui::CreateTextField(UserNameField, 20, 25, 220, 20, QString());
    ui::CreateLabel(PasswordLabel, 20, 50, 100, 15, QStringLiteral("Passwort"));
    ui::CreateTextField(PasswordField, 20, 65, 220, 20, QString(), ui::FieldPassword);
    ui::CreateLabel(KurzLabel, 250, 50, 50, 15, QStringLiteral("Kürzel"));
    ui::CreateTextField(KurzField, 250, 65, 50, 20, QString());
    ui::CreateCheckBox(SalespersonBox, 250, 25, 180, 20, QStringLiteral("Benutzer ist Verkäufer"));
    ui::CreateLabel(PhoneLabel, 20, 90, 120, 15, QStringLiteral("Telefon"));
    ui::CreateTextField(PhoneField, 20, 105, 120, 20, QString());
    ui::CreateLabel(MailLabel, 150, 90, 150, 15, QStringLiteral("Mail"));
    ui::CreateTextField(MailField, 150, 105, 150, 20, QString());
    ui::CreateLabel(LanguageLabel, 20, 130, 220, 15, QStringLiteral("Sprachdatei verwenden"));
    ui::CreateTextField(LanguageField, 20, 145, 220, 20, QString());
    ui::CreateButton(LanguageButton, 250, 145, 50, 20, QStringLiteral("..."));
    ui::CreateLabel(RightsLabel, 20, 170, 170, 20, QStringLiteral("Berechtigungen"));
    ui::CreateGroupBox(RightsFrame, 20, 190, 360, 95, QString());
    const char* rights[] = {"Storno",               "Bestellwesen",       "Kalkulation (EK-Preise)",
                            "Offene Posten Verwaltung", "Stammdaten verwalten", "Grundeinstellungen",
                            "Benutzerverwaltung",   "Touch-Kassa"};
    for (int i = 0; i < 8; ++i)
        ui::CreateCheckBox(FirstRightBox + i, i < 4 ? 30 : 200, 200 + 20 * (i % 4), 170, 20,
                           QString::fromUtf8(rights[i]));
    ui::CreateReportList(UserList, 20, 300, 350, h - 500,
                         ui::ListFullRowSelect | ui::ListGridLines | ui::ListHeaderDragDrop);
    ui::AddListColumn(UserList, QStringLiteral("Kürzel"), 70);
    ui::AddListColumn(UserList, QStringLiteral("Name"), 275);
    CreateOkPictureButton(UserOk, 60, h - 190, UserOkCaption, kUsersOkPicture);
    ui::CreateButton(PlainOkButton, 60, h - 190, 120, 30, QStringLiteral("OK"));
    ui::SetControlDisabled(PlainOkButton, true);
    CreateCancelPictureButton(UserCancel, 200, h - 190, UserCancelCaption, kUsersCancelPicture);
}

} // namespace

void OpenUserManagementWindow()
{
    if (!CreateContentWindow(UserManagementWindowNo, QStringLiteral("Benutzerverwaltung"), MasterDataColour(),
                             CreateUserControls))
        return;
    existingUser = false;
    shownUser = {};

    TickRights(kNewUserRights);
    SetEditFieldsDisabled(true);
    SetOkEnabled(false);

    const UserListRead list = ListUsers();
    if (!list.ok)
        ReportQueryFailure(PlaceUserWindowList, list.error);
    for (const UserRecord& user : list.users)
        ui::AddListRow(UserList, {user.Kurz, user.Name});

    ui::AddKeyboardShortcut(UserManagementWindowNo, ui::KeyEscape, CmdCloseWindowKey);
    ui::AddKeyboardShortcut(UserManagementWindowNo, ui::KeyEnd, CmdQuitKey);
    ui::AddKeyboardShortcut(UserManagementWindowNo, ui::KeyDelete, CmdDeleteRow);
    FinishWindow(UserManagementWindowNo, UserNameField);
    BindNextControlKey();
    ShowWindowStatus(QStringLiteral("Benutzerverwaltung"));
}

// The fields of a user taken up before emptied, for a new user's own values.
void ClearShownUserValues()
{
    for (int field : kEditFields)
        ui::SetControlText(field, QString());
    ui::SetControlState(SalespersonBox, 0);
}

bool LookUpTypedName()
{
    // The values shown for a user taken up before (also after a refused
    // save) are that user's: a new name starts without them.
    const bool showedExistingUser = existingUser;
    existingUser = false;
    shownUser = {};
    QString name = ui::ControlText(UserNameField);
    if (IsReservedUserName(name)) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Benutzername kann nicht angelegt werden"))
                          .Break()
                          .Fixed(QStringLiteral("Administrator ist für Vendrana Systembetreuer fix reserviert")));
        ClearNameField();
        return false;
    }
    if (name.isEmpty())
        return true;
    // A name the code page cannot hold is refused at its field, as typed.
    UserRecord typed;
    typed.Name = name;
    if (const UserKeyRefusal refused = RefuseUserKeys(typed); refused.field != UserKeyField::None) {
        ReportMessage(refused.message);
        if (showedExistingUser)
            ClearShownUserValues();
        SetEditFieldsDisabled(true);
        SetOkEnabled(false);
        ui::FocusControl(UserNameField);
        return false;
    }
    SetOkEnabled(true);
    const UserLookup lookup = FindUser(name);
    if (!lookup.ok)
        ReportQueryFailure(PlaceUserWindowLookup, lookup.error, PlaceUserWindowLookupWithLanguage);
    if (lookup.user) {
        const MessageText question = MessageText()
                                         .Fixed(QStringLiteral("Benutzer bereits vorhanden"))
                                         .Break()
                                         .Fixed(QStringLiteral("Möchten Sie Änderungen vornehmen?"));
        if (AskYesNo(question) == ui::ReplyYes) {
            EditExistingUser(lookup);
        } else {
            Messages.LastError.clear();
            ClearNameField();
            SetOkEnabled(false);
        }
        return true;
    }
    if (showedExistingUser)
        ClearShownUserValues();
    SetEditFieldsDisabled(false);
    TickRights(kNewUserRights);
    ui::FocusControl(PasswordField);
    return true;
}

void TakeUpListedUser()
{
    const int row = static_cast<int>(ui::ControlState(UserList));
    if (row < 0)
        return;
    const UserLookup lookup = FindUser(ui::ListCellText(UserList, row, 1));
    if (!lookup.ok || !lookup.user)
        return;
    EditExistingUser(lookup);
    SetOkEnabled(true);
}

void ChooseLanguageFile()
{
    const QString chosen = ui::AskFileToOpen(QStringLiteral("Vendrana-Sprachdatei auswählen"),
                                             AppEnvironment.DataFolder, QStringLiteral("Pref-Dateien | *.prefs"));
    const QString file = platform::os::FileNameOfPath(chosen);
    // A cancelled dialog changes nothing; the field itself can be emptied
    // to take the language file from the user.
    if (file.isEmpty())
        return;
    const QString target = DataPath(file);
    const QString refusal = RefusalToWrite(target, ChosenFileUse::LanguageFile);
    if (!refusal.isEmpty()) {
        ReportMessage(MessageText()
                          .Fixed(QStringLiteral("Sprachdatei konnte nicht kopiert werden"))
                          .Break()
                          .Fixed(refusal));
        return;
    }
    // A file chosen in the data folder itself is already in place.
    if (QDir::cleanPath(chosen) != QDir::cleanPath(target)) {
        // Only a small text file is a language file, never a database of
        // whatever name.
        const auto bytes = platform::os::IsSqliteDatabaseFile(chosen) ? std::nullopt
                                                                      : platform::os::ReadFileBytes(chosen);
        if (!bytes) {
            ReportMessage(MessageText()
                              .Fixed(QStringLiteral("Sprachdatei konnte nicht kopiert werden"))
                              .Break()
                              .Fixed(QStringLiteral("Die gewählte Datei ist keine Sprachdatei.")));
            return;
        }
        if (platform::os::FileExists(target) && platform::os::ReadFileBytes(target) != bytes
            && AskYesNo(MessageText()
                            .Fixed(QStringLiteral("Im Datenordner gibt es bereits eine Sprachdatei"))
                            .Blank()
                            .Value(file)
                            .Text(QStringLiteral("."))
                            .Break()
                            .Fixed(QStringLiteral("Soll sie durch die gewählte Datei ersetzt werden?")))
                   != ui::ReplyYes) {
            Messages.LastError.clear();
            return;
        }
        // Written beside the old file and renamed over it: users logged in
        // with it read either the old or the new file, never half of one.
        if (!WriteIntoDataFolder(target, *bytes)) {
            ReportMessage(QStringLiteral("Sprachdatei konnte nicht kopiert werden"));
            return;
        }
    }
    ui::SetControlText(LanguageField, file);
}

namespace {
// A change refused because the user was changed or deleted elsewhere since
// it was shown: nothing was written and the form keeps what was typed. A
// user changed there too shows as stored with the user's changes over it,
// taken up anew, so that another OK stores them knowingly; a user deleted
// there is saved as a new one by another OK.
void ShowRefusedChange(const UserRecord& typed, const UserSaveResult& result)
{
    Messages.LastSql.clear();
    if (result.outcome == ShownRecordOutcome::Gone) {
        ReportMessage(RefusedRecordText(result.outcome, QStringLiteral("Benutzer"), typed.Name, {}));
        existingUser = false;
        shownUser = {};
        if (const int row = ListRowOf(typed.Name); row >= 0)
            ui::RemoveListRow(UserList, row);
        ui::FocusControl(PasswordField);
        return;
    }
    const bool made = result.outcome == ShownRecordOutcome::Made;
    const QString name = made ? result.storedName : typed.Name;
    const QString password = ui::ControlText(PasswordField);
    UserLookup stored;
    stored.ok = true;
    stored.user = UserRecordFrom(name, result.now);
    stored.stored = result.now;
    EditExistingUser(stored);
    // The clashing fields with what the form shows of the stored user (a
    // password is never shown: only its caption).
    const ClashingFields clashing = ClashingFieldsOf(result.clashing, shownUser.shown, UserColumnCaption);
    // A user made meanwhile takes what the user filled in over it; the
    // rights ticked and the salesperson box left as a new form shows them
    // are no input.
    QStringList changed;
    for (const QString& column : result.changed)
        if (!made
            || !((column == QLatin1String("Berechtigungen") && typed.Berechtigungen == kNewUserRights)
                 || (column == QLatin1String("VK") && typed.VK == QStringLiteral("0"))))
            changed << column;
    ShowUser(UserRecordFrom(name, StoredWithChanges(result.now, UserRecordValues(typed), changed)));
    ui::SetControlText(PasswordField, password);
    if (const int row = ListRowOf(name); row >= 0)
        ui::SetListCellText(UserList, row, 0, stored.user->Kurz);
    else if (made)
        ui::AddListRow(UserList, {stored.user->Kurz, name});
    ReportMessage(RefusedRecordText(result.outcome, QStringLiteral("Benutzer"), name, clashing));
}
} // namespace

bool SaveShownUser()
{
    const UserRecord user = ShownUser();
    // A key the code page cannot hold is refused at its field; nothing is
    // written and the form keeps what was typed.
    if (const UserKeyRefusal refused = RefuseUserKeys(user); refused.field != UserKeyField::None) {
        ReportMessage(refused.message);
        ui::FocusControl(refused.field == UserKeyField::Name ? UserNameField : KurzField);
        return false;
    }
    const QString password = ui::ControlText(PasswordField);
    const bool isNew = !existingUser;
    const UserSaveResult result = SaveUser(user, password, isNew, shownUser);
    if (result.outcome == ShownRecordOutcome::Clashing || result.outcome == ShownRecordOutcome::Gone
        || result.outcome == ShownRecordOutcome::Made) {
        ShowRefusedChange(user, result);
        return false;
    }
    if (result.rightWithdrawn) {
        // Taken away elsewhere since the login: nothing written, the form
        // keeps what was typed, and this session follows the stored right.
        Session.Rights[static_cast<std::size_t>(RightIndex(UserRight::RightUserAdmin))] = 0;
        ReportMessage(result.error);
        return false;
    }
    if (!result.ok) {
        if (isNew) {
            // Shown, not logged.
            MessageText text;
            text.Fixed(QStringLiteral("Benutzer konnte nicht angelegt werden")).Break();
            if (HasLanguageFile())
                text.Value(QString::number(PlaceUserWindowInsertWithLanguage) + QLatin1Char('_')
                           + DatabaseErrorDetail(result.error));
            else
                text.Value(DatabaseErrorDetail(result.error));
            ReportSaveFailure(text, false);
        } else {
            Messages.LastSql = result.sql;
            ReportSaveFailure(MessageText()
                                  .Fixed(QStringLiteral("Benutzer"))
                                  .Blank()
                                  .Value(user.Name)
                                  .Blank()
                                  .Fixed(QStringLiteral("konnte nicht geändert werden"))
                                  .Break()
                                  .Value(QString::number(HasLanguageFile() ? PlaceUserUpdateWithLanguage : PlaceUserUpdate) + QLatin1Char('_') +
                                         DatabaseErrorDetail(result.error)));
        }
        return false;
    }
    Messages.LastSql = result.sql;
    ReportMessage(isNew ? QStringLiteral("Neuer Benutzer wurde angelegt") : QStringLiteral("Benutzer wurde geändert"));
    const int row = ListRowOf(user.Name);
    if (row < 0)
        ui::AddListRow(UserList, {user.Kurz, user.Name});
    else
        ui::SetListCellText(UserList, row, 0, user.Kurz);
    ClearForm();
    return true;
}

bool EditingExistingUser()
{
    return existingUser;
}

std::optional<std::pair<QString, RecordValues>> UserTakenUpInForm()
{
    if (!existingUser || shownUser.Empty() || !ui::WindowExists(UserManagementWindowNo))
        return std::nullopt;
    RecordValues stored = shownUser.stored;
    stored.erase(QStringLiteral("Passwort"));
    return std::make_pair(ui::ControlText(UserNameField), stored);
}

void TakeUpUserAgain(const QString& name)
{
    const UserLookup lookup = FindUser(name);
    if (!lookup.ok || !lookup.user)
        return;
    EditExistingUser(lookup);
    SetOkEnabled(true);
}

} // namespace vendrana::users
