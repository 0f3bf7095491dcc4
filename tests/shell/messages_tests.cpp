#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/process_settings.h"
#include "tests/support/ui/scenario.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace vendrana {
namespace {

using shelltest::Installation;
namespace db = platform::db;

class MessagesTest : public shelltest::ProgramDatabaseTest {
protected:

    void UseLanguageFile(const QByteArray& contents, const QString& name = QStringLiteral("en.prefs"))
    {
        inst_.WriteDataFile(name, contents);
        Session.LanguageFile = name;
        ResetLanguageCache();
    }

};

TEST_F(MessagesTest, WriteLogEntryWritesOnlyAPendingMessage)
{
    Messages.LastSql = QStringLiteral("update Artikel set VK = ? where Artikelnummer = ?");
    WriteLogEntry();
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_TRUE(Messages.LastSql.isEmpty());

    Session.UserName = QStringLiteral("Chef");
    Messages.LastSql = QStringLiteral("delete from Kunden where Name1 = 'x' and Kundennummer = ?");
    Messages.LastError = QStringLiteral("Kunde 'K1' löschen?");
    WriteLogEntry();
    EXPECT_TRUE(Messages.LastSql.isEmpty());
    EXPECT_TRUE(Messages.LastError.isEmpty());

    const auto rows = inst_.db().Rows(QStringLiteral("select Date, User, SQL, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d\\.\\d\\d$"))
                    .match(rows[0][0].second)
                    .hasMatch())
        << rows[0][0].second.toStdString();
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Chef"));
    EXPECT_EQ(rows[0][2].second, QStringLiteral("delete from Kunden where Name1 = x and Kundennummer = ?"));
    EXPECT_EQ(rows[0][3].second, QStringLiteral("Kunde 'K1' löschen?"));
}

TEST_F(MessagesTest, FailedLogInsertIsShownOnceAndClearsTheChannel)
{
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table LogList")));
    scenario::Answer(platform::ui::ReplyOK);
    Messages.LastSql = QStringLiteral("update x set y = ?");
    Messages.LastError = QStringLiteral("Etwas ging schief");
    WriteLogEntry();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("LogEintrag nicht möglich\n\r")));
    EXPECT_GT(scenario::LastMessage().text.size(), QStringLiteral("LogEintrag nicht möglich\n\r").size());
    EXPECT_EQ(scenario::LastMessage().title, QStringLiteral("Vendrana"));
    EXPECT_TRUE(Messages.LastError.isEmpty());
    EXPECT_TRUE(Messages.LastSql.isEmpty());
}

// A server share that went away makes every statement fail, each with
// SQLite's own text and a failed log row besides: the user reads one message
// that the connection to the database was lost.
TEST_F(MessagesTest, LostDatabaseConnectionIsToldOnceInsteadOfEveryFailure)
{
    const QString folder = inst_.dataFolder();
    const QString away = folder.chopped(1) + QStringLiteral("-weg");
    ASSERT_TRUE(QDir().rename(folder, away));
    const bool failed = !db::ExecuteUpdate(0, QStringLiteral("insert into Kunden (Kundennummer) values ('K9')"));
    scenario::Answer(platform::ui::ReplyOK);
    ReportUpdateFailure(QStringLiteral("Kunde konnte nicht angelegt werden"), 33108, 0, db::LastDatabaseError(0));
    ReportQueryFailure(33110, db::LastDatabaseError(0));
    Messages.LastError = QStringLiteral("Keine Belegnummer vorhanden!");
    WriteLogEntry();
    const QStringList messages = scenario::MessageTexts();
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_TRUE(failed);
    ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages.front().startsWith(QStringLiteral("Die Verbindung zur Datenbank wurde unterbrochen")));
    EXPECT_TRUE(Messages.LastError.isEmpty());
    // Back again: failures are told as before.
    scenario::Answer(platform::ui::ReplyOK);
    ReportQueryFailure(33110, QStringLiteral("no such table: X"));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("DatenbankFehler: 33110_")));
}

TEST_F(MessagesTest, ReportMessageShowsAndLogs)
{
    scenario::Answer(platform::ui::ReplyOK);
    EXPECT_EQ(ReportMessage(MessageText().Value(QStringLiteral("A1")).Blank().Fixed(QStringLiteral("wurde angelegt"))),
              platform::ui::ReplyOK);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde angelegt"));
    EXPECT_EQ(scenario::LastMessage().title, QStringLiteral("Vendrana"));
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("A1 wurde angelegt")});
}

TEST_F(MessagesTest, ConfirmedQuestionIsLoggedWithTheActionsStatement)
{
    scenario::Answer(platform::ui::ReplyYes);
    ASSERT_EQ(AskYesNo(QStringLiteral("Beleg löschen?")), platform::ui::ReplyYes);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_EQ(Messages.LastError, QStringLiteral("Beleg löschen?"));
    LogSuccessfulUpdate(QStringLiteral("delete from Rechnung_Head where BelegNr = ?"));
    const auto rows = inst_.db().Rows(QStringLiteral("select SQL, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].second, QStringLiteral("delete from Rechnung_Head where BelegNr = ?"));
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Beleg löschen?"));
}

TEST_F(MessagesTest, FailureTextsWithoutLanguageFile)
{
    EXPECT_EQ(QueryFailureText(4481, QStringLiteral("no such table: Firmenstamm")),
              QStringLiteral("DatenbankFehler: 4481_Die Datenbank meldet: no such table: Firmenstamm"));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Bezeichnungen konnten nicht angelegt werden"), 4844, 4849,
                                QStringLiteral("disk I/O error")),
              QStringLiteral("Bezeichnungen konnten nicht angelegt werden\n\r4844_Die Datenbank meldet: disk I/O error"));
    // A variant without a number shows the action text alone.
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Fehler"), NoPlace, 100, QStringLiteral("e")), QStringLiteral("Fehler"));
}

// The user reads German: the database layer's own English texts become
// German sentences, SQLite's own text follows a German sentence, and a text
// that is German already stays as it is.
TEST_F(MessagesTest, DatabaseErrorDetailsAreGerman)
{
    const struct {
        const char* error;
        const char* shown;
    } cases[] = {
        {"no row changed", "Der Datensatz ist nicht mehr vorhanden; es wurde nichts geändert."},
        {"database 0 is not open", "Die Datenbank ist nicht geöffnet."},
        {"database closed", "Die Verbindung zur Datenbank wurde geschlossen."},
        {"no such table: Notizen", "Die Datenbank meldet: no such table: Notizen"},
        {"database is locked",
         "Die Datenbank wird gerade von einem anderen Arbeitsplatz verwendet. Bitte später erneut versuchen."},
        {"UNIQUE constraint failed: Artikel.Artikelnummer",
         "Die Datenbank meldet: UNIQUE constraint failed: Artikel.Artikelnummer"},
        {"Datei nicht gefunden: /tmp/x", "Datei nicht gefunden: /tmp/x"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseErrorDetail(QString::fromUtf8(c.error)), QString::fromUtf8(c.shown)) << c.error;
    // SQLite's text of a write on a read-only database, as the backup's or
    // restore's own handle reads it: the database file named.
    const QString readOnly = DatabaseErrorDetail(QStringLiteral("attempt to write a readonly database"));
    EXPECT_TRUE(readOnly.startsWith(QStringLiteral("Die Datenbankdatei ") + platform::db::DatabaseFile(0)))
        << readOnly.toStdString();
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Beleg konnte nicht geändert werden"), 51790, 0,
                                QString::fromLatin1(platform::db::kNoRowChanged)),
              QStringLiteral("Beleg konnte nicht geändert werden\n\r51790_Der Datensatz ist nicht mehr vorhanden; es "
                             "wurde nichts geändert."));
    // The start-up's fixed form keeps the text as it is.
    scenario::Answer(platform::ui::ReplyOK);
    ReportStartupFailure(504, QStringLiteral("no such table: Artikel"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Error: 504_no such table: Artikel"));
}

TEST_F(MessagesTest, FailureTextsWithLanguageFileTakeTheSecondPlace)
{
    UseLanguageFile("DatenbankFehler: = Database error:\n"
                    "Bezeichnungen konnten nicht angelegt werden = Labels could not be created\n");
    EXPECT_EQ(QueryFailureText(4481, QStringLiteral("Boom")), QStringLiteral("Database error: 4486_Boom"));
    EXPECT_EQ(QueryFailureText(4481, QStringLiteral("Boom"), 4490), QStringLiteral("Database error: 4490_Boom"));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Bezeichnungen konnten nicht angelegt werden"), 4844, 4850,
                                QStringLiteral("X")),
              QStringLiteral("Labels could not be created\n\r4850_X"));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Bezeichnungen konnten nicht angelegt werden"), 4844, 0,
                                QStringLiteral("X")),
              QStringLiteral("Labels could not be created\n\r4849_X"));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Unbekannt"), 12, NoPlace, QStringLiteral("X")),
              QStringLiteral("Unbekannt"));

    // A file that lacks the piece still takes the second number.
    UseLanguageFile("Ja = Yes\n", QStringLiteral("other.prefs"));
    EXPECT_EQ(QueryFailureText(4481, QStringLiteral("Boom")), QStringLiteral("DatenbankFehler: 4486_Boom"));

    // The real sequence shows the text and logs it.
    scenario::Answer(platform::ui::ReplyOK);
    ReportQueryFailure(4481, QStringLiteral("Boom"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("DatenbankFehler: 4486_Boom"));
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("DatenbankFehler: 4486_Boom")});
}

TEST_F(MessagesTest, ComposedMessageIsTranslatedPieceByPiece)
{
    UseLanguageFile("; comment line\n"
                    "wurde angelegt = was created\n"
                    "ARTIKEL=Article   \n"
                    "a=b = never\n"
                    "[Gruppe]\n"
                    "Fehlt = Missing\n");
    const MessageText message = MessageText()
                                    .Fixed(QStringLiteral("Artikel"))
                                    .Blank()
                                    .Value(QStringLiteral("wurde angelegt"))
                                    .Blank()
                                    .Fixed(QStringLiteral("wurde angelegt"))
                                    .Break()
                                    .Fixed(QStringLiteral("Fehlt"));
    EXPECT_EQ(message.German(), QStringLiteral("Artikel wurde angelegt wurde angelegt\n\rFehlt"));
    // Keys compare without case; variable parts and lines after a group line
    // are not translated; trailing blanks of a value are dropped.
    EXPECT_EQ(message.Compose(), QStringLiteral("Article wurde angelegt was created\n\rFehlt"));
    EXPECT_EQ(Messages.MsgText[1], QStringLiteral("Article"));
    EXPECT_EQ(Messages.MsgText[2], QStringLiteral("was created"));
    // A text holding "=" is never translated.
    EXPECT_EQ(TranslateText(QStringLiteral("a=b")), QStringLiteral("a=b"));

    Session.LanguageFile.clear();
    EXPECT_EQ(message.Compose(), message.German());
}

// Callers that keep the blank or line break inside a fixed piece still get it
// translated: the key is the piece without them, and they stay around the
// translation.
TEST_F(MessagesTest, SurroundingBlanksAndBreaksAreNotPartOfTheKey)
{
    UseLanguageFile("wurde angelegt = was created\n"
                    "Bezeichnungen konnten nicht angelegt werden = Labels could not be created\n");
    const MessageText message = MessageText()
                                    .Value(QStringLiteral("A1"))
                                    .Fixed(QStringLiteral(" wurde angelegt\n\r"))
                                    .Fixed(QStringLiteral("  "));
    EXPECT_EQ(message.Compose(), QStringLiteral("A1 was created\n\r  "));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Bezeichnungen konnten nicht angelegt werden\n\r"), 4844, 4849,
                                QStringLiteral("X")),
              QStringLiteral("Labels could not be created\n\r4849_X"));

    Session.LanguageFile.clear();
    EXPECT_EQ(message.Compose(), QStringLiteral("A1 wurde angelegt\n\r  "));
    EXPECT_EQ(UpdateFailureText(QStringLiteral("Bezeichnungen konnten nicht angelegt werden\n\r"), 4844, 4849,
                                QStringLiteral("X")),
              QStringLiteral("Bezeichnungen konnten nicht angelegt werden\n\r4844_X"));
}

TEST_F(MessagesTest, LanguageFileInWindowsCodePageAndUtf8WithBom)
{
    UseLanguageFile(QByteArray("Gr\xF6\xDF" "e = Taille \x80\n"), QStringLiteral("fr.prefs"));
    EXPECT_EQ(TranslateText(QStringLiteral("Größe")), QStringLiteral("Taille €"));
    EXPECT_EQ(TranslateText(QStringLiteral("GRÖSSE")), QStringLiteral("GRÖSSE"));

    UseLanguageFile(QByteArray("\xEF\xBB\xBF") + QStringLiteral("Größe = Rozmiar € ł\n").toUtf8(),
                    QStringLiteral("pl.prefs"));
    // Values are held in the Windows code page: "ł" has no byte there.
    EXPECT_EQ(TranslateText(QStringLiteral("größe")), QStringLiteral("Rozmiar € ?"));

    // UTF-8 without the mark, as the editors of Debian write it.
    UseLanguageFile(QStringLiteral("Größe = Tamaño\nKürzel = Código\n").toUtf8(), QStringLiteral("es.prefs"));
    EXPECT_EQ(TranslateText(QStringLiteral("Größe")), QStringLiteral("Tamaño"));
    EXPECT_EQ(TranslateText(QStringLiteral("Kürzel")), QStringLiteral("Código"));
}

// A key with an empty value is one not translated yet: the German text
// stays, in menus, on buttons and in messages and their log rows.
TEST_F(MessagesTest, EmptyValuesCountAsMissingKeys)
{
    UseLanguageFile("Einstellungen = &\nOK = \t\nFalsches Passwort =\nFalsches Passwort = Wrong password\nJa = Yes\n"
                    "Hilfe = & \nNein = &&\n");
    EXPECT_EQ(TranslateText(QStringLiteral("Einstellungen")), QStringLiteral("Einstellungen"));
    EXPECT_EQ(TranslateText(QStringLiteral("Hilfe")), QStringLiteral("Hilfe"));
    EXPECT_EQ(TranslateText(QStringLiteral("Nein")), QStringLiteral("&&")) << "shows one \"&\"";
    EXPECT_EQ(TranslateText(QStringLiteral("OK")), QStringLiteral("OK"));
    EXPECT_EQ(TranslateText(QStringLiteral("Falsches Passwort")), QStringLiteral("Wrong password"));
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Yes"));
    scenario::Answer(platform::ui::ReplyOK);
    ReportMessage(QStringLiteral("Falsches Passwort"));
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Wrong password")});
    EXPECT_EQ(inst_.LoggedErrors(), QStringList{QStringLiteral("Wrong password")});
    // A menu title and a button caption keep their German text.
    ASSERT_TRUE(platform::ui::CreateNumberedWindow(5, 10, 10, 300, 200, QStringLiteral("Einstellungen"),
                                                   platform::ui::WindowTitleBar));
    platform::ui::CreateButton(1, 10, 10, 100, 20, QStringLiteral("OK"));
    TranslateWindow(5);
    {
        platform::ui::ControlTargetScope target(5);
        EXPECT_EQ(platform::ui::ControlText(1), QStringLiteral("OK"));
    }
    platform::ui::DestroyNumberedWindow(5);
}

// A language file replaced through the user management takes effect with
// the next window built, not only at the next login.
TEST_F(MessagesTest, LanguageFileIsReadAfreshForEveryWindowBuilt)
{
    UseLanguageFile("Ja = Yes\n");
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Yes"));
    inst_.WriteDataFile(QStringLiteral("en.prefs"), "Ja = Oui\n");
    ASSERT_TRUE(platform::ui::CreateNumberedWindow(5, 10, 10, 300, 200, QStringLiteral("Titel"),
                                                   platform::ui::WindowTitleBar));
    platform::ui::CreateLabel(1, 10, 10, 100, 20, QStringLiteral("Ja"));
    TranslateWindow(5);
    {
        platform::ui::ControlTargetScope target(5);
        EXPECT_EQ(platform::ui::ControlText(1), QStringLiteral("Oui"));
    }
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Oui"));
    platform::ui::DestroyNumberedWindow(5);
}

TEST_F(MessagesTest, MissingOrOutsideLanguageFileTranslatesNothing)
{
    Session.LanguageFile = QStringLiteral("gibtsnicht.prefs");
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Ja"));
    // Only a plain file name in the data folder is read, never a path.
    inst_.WriteDataFile(QStringLiteral("evil.prefs"), "Ja = Pwned\n");
    Session.LanguageFile = QStringLiteral("sub/../evil.prefs");
    ResetLanguageCache();
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Ja"));
    Session.LanguageFile = QStringLiteral("evil.prefs");
    ResetLanguageCache();
    EXPECT_EQ(TranslateText(QStringLiteral("Ja")), QStringLiteral("Pwned"));
}

// Every box shows an icon: questions the question icon, failures the error
// icon, a busy database the warning icon, other messages the information icon.
TEST_F(MessagesTest, EveryMessageBoxHasItsIcon)
{
    namespace ui = platform::ui;
    struct Case {
        const char* name;
        std::function<void()> report;
        int buttons;
        int icon;
    };
    const std::vector<Case> cases{
        {"message", [] { ReportMessage(QStringLiteral("Falsches Passwort")); }, ui::MessageOK, ui::MessageIconInfo},
        {"question", [] { AskYesNo(QStringLiteral("Wirklich löschen?")); }, ui::MessageYesNo, ui::MessageIconQuestion},
        {"failed query", [] { ReportQueryFailure(4481, QStringLiteral("kaputt")); }, ui::MessageOK,
         ui::MessageIconError},
        {"failed update", [] { ReportUpdateFailure(QStringLiteral("Notiz konnte nicht geändert werden!"), 4041); },
         ui::MessageOK, ui::MessageIconError},
        {"start-up failure", [] { ReportStartupFailure(504, QStringLiteral("kaputt")); }, ui::MessageOK,
         ui::MessageIconError},
        {"own icon kept", [] { ShowAppMessage(QStringLiteral("Achtung"), ui::MessageIconWarning); }, ui::MessageOK,
         ui::MessageIconWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenario::ClearDialogs();
        scenario::Answer(c.buttons == ui::MessageYesNo ? ui::ReplyNo : ui::ReplyOK);
        c.report();
        EXPECT_EQ(scenario::LastMessage().flags & 0x0F, c.buttons);
        EXPECT_EQ(scenario::LastMessage().flags & 0xF0, c.icon);
        EXPECT_EQ(scenario::LastMessage().title, QStringLiteral("Vendrana"));
    }
}

// A failure because another workstation held the database beyond the busy
// time-out: the failure text with the plain sentence as its reason, as a
// warning; no log row (its insert would wait for the same lock again), the
// channel cleared.
TEST_F(MessagesTest, BusyFailureIsSaidPlainlyAndNotLogged)
{
    const testsupport::BusyTimeoutFor busy(0, 100);
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("BEGIN EXCLUSIVE")));
    platform::db::Query q = platform::db::QueryDatabase(0, QStringLiteral("select * from Benutzer"));
    ASSERT_FALSE(q.ok());
    ASSERT_TRUE(platform::db::IsBusyError(0));
    scenario::Answer(platform::ui::ReplyOK);
    Messages.LastSql = QStringLiteral("select * from Benutzer");
    ReportQueryFailure(4573, q.error());
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("COMMIT")));
    EXPECT_EQ(q.error(), DatabaseBusyText);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("DatenbankFehler: 4573_") + DatabaseBusyText});
    EXPECT_EQ(scenario::LastMessage().flags & 0xF0, platform::ui::MessageIconWarning);
    EXPECT_TRUE(Messages.LastError.isEmpty());
    EXPECT_TRUE(Messages.LastSql.isEmpty());
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);

    // Another failure afterwards is an ordinary one again, and logged.
    scenario::Answer(platform::ui::ReplyOK);
    ASSERT_FALSE(platform::db::QueryDatabase(0, QStringLiteral("select * from Nichts")).ok());
    ReportQueryFailure(4520);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("DatenbankFehler: 4520_")));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 1);
}

// The real message box is wide enough for its title and shows its icon.
TEST_F(MessagesTest, RealMessageBoxFitsItsTitleAndShowsItsIcon)
{
    platform::ui::test::SetScriptedDialogs(false);
    int width = 0;
    int titleWidth = 0;
    bool icon = false;
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        width = box->width();
        titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        icon = !box->iconPixmap().isNull();
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty())
            box->grab().save(folder + QStringLiteral("/message_box.png"), "PNG");
        box->defaultButton()->click();
    });
    ShowAppMessage(QStringLiteral("Falsches Passwort"));
    platform::ui::test::SetScriptedDialogs(true);
    EXPECT_TRUE(icon);
    // Room for the title and the title bar's buttons beside it.
    EXPECT_GE(width, titleWidth + 120);
}

TEST_F(MessagesTest, StartupFailureFormIsNeverTranslated)
{
    UseLanguageFile("Error: = Fehler:\nError = Fehler\n");
    scenario::Answer(platform::ui::ReplyOK);
    ReportStartupFailure(504, QStringLiteral("no such table: Artikel"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Error: 504_no such table: Artikel"));
}

} // namespace
} // namespace vendrana
