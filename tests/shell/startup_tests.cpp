#include "app/shell/login.h"
#include "app/shell/messages.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/startup.h"
#include "platform/db/database.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QFile>
#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vendrana {
namespace {

namespace ui = platform::ui;
using shelltest::Installation;
using testsupport::kTestUserName;
using testsupport::kTestUserPassword;

const QString kPathMessage = QStringLiteral("Konnte Datenbank-Pfad nicht finden");
const QString kDatabaseMessage = QStringLiteral("Datenbank nicht vorhanden! Fehler beim Ausführen von OpenDatabase.");

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearStartupHooks();
        SetAutomaticNotesHook([this] { ++notes_; });
        SetMainLoopHook([this] {
            ++loops_;
            frontAtLoop_ = ui::OpenWindowNumbers();
            return 7;
        });
    }
    void TearDown() override
    {
        ClearStartupHooks();
        platform::db::CloseDatabase(0);
        ResetLanguageCache();
        ResetSharedState();
    }

    StartupResult Start(const QString& programFolder)
    {
        StartupEnvironment env;
        env.programFolder = programFolder;
        return RunStartup(env);
    }

    static void QueueLogin()
    {
        scenario::WhenWaiting([] { scenario::Type(LoginNameField, kTestUserName, LoginWindowNo); });
        scenario::WhenWaiting([] { scenario::Type(LoginPasswordField, kTestUserPassword, LoginWindowNo); });
        scenario::WhenWaiting([] { scenario::Click(LoginOkButton, LoginWindowNo); });
    }

    Installation inst_;
    scenario::Scenario scenario_;
    int notes_ = 0;
    int loops_ = 0;
    QList<int> frontAtLoop_;
};

TEST_F(StartupTest, FullStartWithPathFile)
{
    QueueLogin();
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_EQ(result.exitCode, 7);
    EXPECT_EQ(notes_, 1);
    EXPECT_EQ(loops_, 1);
    EXPECT_FALSE(frontAtLoop_.contains(SplashWindowNo));
    EXPECT_FALSE(frontAtLoop_.contains(LoginWindowNo));
    EXPECT_EQ(AppEnvironment.DataFolder, inst_.dataFolder());
    EXPECT_EQ(AppEnvironment.ProgramFolder, inst_.programFolder());
    EXPECT_EQ(AppEnvironment.VersionText, QStringLiteral("Version 4.2.0"));
    EXPECT_EQ(Session.UserName, kTestUserName);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0)); // closed by the end routine
    EXPECT_FALSE(inst_.LogContains(kTestUserPassword));
}

TEST_F(StartupTest, PathFileWithBackslashesAndWithoutTrailingSeparator)
{
    QString folder = inst_.dataFolder();
    folder.chop(1);
    inst_.WritePathFile(folder.replace(QLatin1Char('/'), QLatin1Char('\\')).toUtf8());
    QueueLogin();
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::Finished);
    EXPECT_EQ(AppEnvironment.DataFolder, inst_.dataFolder());
}

TEST(StartupPathFile, DataFolderFromItsFirstLine)
{
    struct Case {
        QByteArray contents;
        QString folder;
    };
    const Case cases[] = {
        {"/srv/vendrana/", QStringLiteral("/srv/vendrana/")},
        {"/srv/vendrana", QStringLiteral("/srv/vendrana/")},
        {"\\srv\\vendrana\\", QStringLiteral("/srv/vendrana/")},
        {"/srv/a\r\n/ignored/\r\n", QStringLiteral("/srv/a/")},
        {"/srv/gr\xF6\xDF" "e/", QStringLiteral("/srv/größe/")},
        {"\xEF\xBB\xBF/srv/gr\xC3\xB6\xC3\x9F" "e/", QStringLiteral("/srv/größe/")},
        {"", QString()},
        {"\r\n", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFolderFromPathFile(c.contents), c.folder) << c.contents.toStdString();
}

TEST_F(StartupTest, MissingPathFileWithDatabaseInProgramFolder)
{
    inst_.RemovePathFile();
    inst_.db().Close();
    ASSERT_TRUE(QFile::copy(inst_.db().file(), inst_.programFolder() + QStringLiteral("vendbase1.db")));
    scenario::Answer(ui::ReplyOK);
    QueueLogin();
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::Finished);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kPathMessage});
    EXPECT_TRUE(AppEnvironment.DataFolder.isEmpty());
    EXPECT_EQ(DataPath(QStringLiteral("Image\\3_OK.bmp")), inst_.programFolder() + QStringLiteral("Image/3_OK.bmp"));
    EXPECT_EQ(Session.UserName, kTestUserName);
}

TEST_F(StartupTest, MissingPathFileAndNoDatabaseEnds)
{
    inst_.RemovePathFile();
    scenario::Answer(ui::ReplyOK);
    scenario::Answer(ui::ReplyOK);
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::DatabaseMissing);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(scenario::MessageTexts(), (QStringList{kPathMessage, kDatabaseMessage}));
    EXPECT_FALSE(QFile::exists(inst_.programFolder() + QStringLiteral("vendbase1.db")));
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
}

TEST_F(StartupTest, PathFileNamingAFolderWithoutDatabase)
{
    QTemporaryDir empty;
    inst_.WritePathFile((empty.path() + QLatin1Char('/')).toUtf8());
    scenario::Answer(ui::ReplyOK);
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::DatabaseMissing);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kDatabaseMessage});
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_FALSE(ui::WindowExists(LoginWindowNo));
}

TEST_F(StartupTest, FileThatIsNotADatabase)
{
    QTemporaryDir other;
    const QByteArray junk = "Dies ist keine Datenbank, nur Text.\n";
    QFile file(other.path() + QStringLiteral("/vendbase1.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(junk);
    file.close();
    inst_.WritePathFile((other.path() + QLatin1Char('/')).toUtf8());
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::DatabaseMissing);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kDatabaseMessage});
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), junk);
}

TEST_F(StartupTest, CancelledLoginEndsBeforeNotesAndLoop)
{
    scenario::WhenWaiting([] { scenario::Click(LoginCancelButton, LoginWindowNo); });
    const StartupResult result = Start(inst_.programFolder());
    EXPECT_EQ(result.status, StartupStatus::LoginCancelled);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
    EXPECT_TRUE(ui::OpenWindowNumbers().isEmpty());
    EXPECT_FALSE(platform::db::IsDatabaseOpen(0));
}

TEST_F(StartupTest, CloseBoxOfTheLoginEndsTheProgram)
{
    scenario::WhenWaiting([] { scenario::CloseBox(LoginWindowNo); });
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::LoginCancelled);
    EXPECT_EQ(loops_, 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(StartupTest, BenchmarkModeEndsAtTheLoginWindow)
{
    StartupEnvironment env;
    env.programFolder = inst_.programFolder();
    env.exitAtLogin = true;
    EXPECT_EQ(RunStartup(env).status, StartupStatus::ExitedAtLogin);
    EXPECT_TRUE(Session.UserName.isEmpty());
    EXPECT_EQ(notes_, 0);
    EXPECT_EQ(loops_, 0);
    EXPECT_TRUE(ui::OpenWindowNumbers().isEmpty());
}

TEST_F(StartupTest, SplashShowsVersionAndOpenedDatabase)
{
    // With VENDRANA_MEDIA_DIR (the built installation media) the pictures of
    // a real installation are used, for the screenshots below.
    const QString media = qEnvironmentVariable("VENDRANA_MEDIA_DIR");
    if (!media.isEmpty()) {
        QFile::copy(media + QStringLiteral("/Vendlogo.jpg"), inst_.programFolder() + QStringLiteral("Vendlogo.jpg"));
        QDir().mkpath(inst_.dataFolder() + QStringLiteral("Image"));
        for (const QString& name : {QStringLiteral("3_OK.bmp"), QStringLiteral("3_Abbrechen.bmp")})
            QFile::copy(media + QStringLiteral("/Image/") + name, inst_.dataFolder() + QStringLiteral("Image/") + name);
    }
    scenario::WhenWaiting([] {
        EXPECT_TRUE(ui::WindowExists(SplashWindowNo));
        EXPECT_EQ(ui::WindowTitle(SplashWindowNo), QStringLiteral("Willkommen"));
        EXPECT_EQ(ui::WindowWidth(SplashWindowNo), 400);
        EXPECT_EQ(ui::WindowHeight(SplashWindowNo), 200);
        EXPECT_EQ(scenario::Text(SplashProductName, SplashWindowNo), QStringLiteral("Vendrana"));
        EXPECT_EQ(scenario::Text(SplashVersion, SplashWindowNo),
                  QStringLiteral("Version 4.2.0\n\rKaufmännische Software"));
        EXPECT_EQ(scenario::Text(SplashStatus, SplashWindowNo), QStringLiteral("Datenbank erfolgreich geöffnet"));
        EXPECT_EQ(scenario::State(SplashProgress, SplashWindowNo), 100);
        EXPECT_TRUE(ui::MenuHasItem(ListContextMenuNo, CmdPrintList));
        EXPECT_EQ(ui::MenuItemText(ListContextMenuNo, CmdExportList), QStringLiteral("Liste exportieren"));
        // Pictures for the eye, not checked: set VENDRANA_SCREENSHOT_DIR to keep them.
        const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            ui::SaveWindowPicture(SplashWindowNo, dir + QStringLiteral("/splash.png"));
            ui::SaveWindowPicture(LoginWindowNo, dir + QStringLiteral("/login.png"));
        }
        scenario::Click(LoginCancelButton, LoginWindowNo);
    });
    EXPECT_EQ(Start(inst_.programFolder()).status, StartupStatus::LoginCancelled);
}

TEST_F(StartupTest, SplashLogoIsFittedIntoItsBox)
{
    QImage logo(300, 150, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    ASSERT_TRUE(logo.save(inst_.programFolder() + QStringLiteral("Vendlogo.jpg"), "JPG"));
    inst_.PrepareEnvironment();
    OpenSplashWindow();
    EXPECT_EQ(scenario::State(SplashLogo, SplashWindowNo), 400);
    // Fitted (300 x 150 -> 140 x 70) and centred in the upper part of the box.
    const QImage shown = ui::PictureImage(400);
    ASSERT_EQ(shown.size(), QSize(140, 140));
    EXPECT_EQ(QColor(shown.pixel(70, 70)).blue() > 100 && QColor(shown.pixel(70, 70)).red() < 50, true);
    EXPECT_EQ(QColor(shown.pixel(70, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(shown.pixel(70, 135)), QColor(Qt::white));
    const QString dir = qEnvironmentVariable("VENDRANA_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        ui::SaveWindowPicture(SplashWindowNo, dir + QStringLiteral("/splash_logo.png"));
    CloseSplashWindow();
    EXPECT_FALSE(ui::WindowExists(SplashWindowNo));
}

class AttributeFixTest : public shelltest::ProgramDatabaseTest {
protected:
    QString Attribute(const QString& number)
    {
        return inst_.db().Value(QStringLiteral("select Attribute from Artikel where Artikelnummer = ?"), {number});
    }
};

TEST_F(AttributeFixTest, RewritesSemicolonsOnceAndOnlyThere)
{
    const std::vector<std::pair<QString, QString>> rows{
        {QStringLiteral("A1"), QStringLiteral("Farbe;Größe")},
        {QStringLiteral("A2"), QStringLiteral("Farbe*Größe")},
        {QStringLiteral("A3"), QString()},
        {QStringLiteral("A4"), QStringLiteral(";;Länge")},
        {QStringLiteral("it's"), QStringLiteral("a;b")},
    };
    for (const auto& [number, attributes] : rows)
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), number},
                                                                  {QStringLiteral("Attribute"), attributes}}));
    EXPECT_EQ(FixAttributeSeparators(), 3);
    EXPECT_EQ(Attribute(QStringLiteral("A1")), QStringLiteral("Farbe*Größe"));
    EXPECT_EQ(Attribute(QStringLiteral("A2")), QStringLiteral("Farbe*Größe"));
    EXPECT_EQ(Attribute(QStringLiteral("A3")), QString());
    EXPECT_EQ(Attribute(QStringLiteral("A4")), QStringLiteral("**Länge"));
    EXPECT_EQ(Attribute(QStringLiteral("it's")), QStringLiteral("a*b"));
    // A second start changes nothing.
    EXPECT_EQ(FixAttributeSeparators(), 0);
    EXPECT_EQ(Attribute(QStringLiteral("A1")), QStringLiteral("Farbe*Größe"));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

TEST_F(AttributeFixTest, ManyRowsAreAllFixedInOneStart)
{
    std::vector<testsupport::Row> many;
    for (int i = 0; i < 10050; ++i)
        many.push_back({{QStringLiteral("Artikelnummer"), QStringLiteral("N%1").arg(i)},
                        {QStringLiteral("Attribute"), QStringLiteral("x;y")}});
    ASSERT_TRUE(inst_.db().InsertRows(QStringLiteral("Artikel"), many));
    EXPECT_EQ(FixAttributeSeparators(), 10050);
    EXPECT_EQ(inst_.db().Value(QStringLiteral("select count(*) from Artikel where Attribute like ?"),
                               {QStringLiteral("%;%")}),
              QStringLiteral("0"));
}

TEST_F(AttributeFixTest, FailedQueryShowsTheUntranslatedStartupForm)
{
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral("drop table Artikel")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(FixAttributeSeparators(), 0);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Error: 504_")));
    EXPECT_EQ(inst_.db().Count(QStringLiteral("LogList")), 1);
}

TEST_F(AttributeFixTest, FailedRowIsReportedAndTheOthersAreFixed)
{
    for (const QString& number : {QStringLiteral("B1"), QStringLiteral("B2"), QStringLiteral("B3")})
        ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), number},
                                                                  {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    ASSERT_TRUE(inst_.db().Execute(QStringLiteral(
        "create trigger lock_b2 before update on Artikel when new.Artikelnummer = 'B2' "
        "begin select raise(abort, 'gesperrt'); end")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(FixAttributeSeparators(), 2);
    EXPECT_EQ(Attribute(QStringLiteral("B1")), QStringLiteral("a*b"));
    EXPECT_EQ(Attribute(QStringLiteral("B2")), QStringLiteral("a;b"));
    EXPECT_EQ(Attribute(QStringLiteral("B3")), QStringLiteral("a*b"));
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Error: 517_gesperrt"));
    const auto rows = inst_.db().Rows(QStringLiteral("select SQL, Error from LogList"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].second, QStringLiteral("update Artikel set Attribute = ? where Artikelnummer = ?"));
    EXPECT_EQ(rows[0][1].second, QStringLiteral("Error: 517_gesperrt"));
}

// When the rewriting cannot begin (or commit) as a whole, nothing is stored
// and that is reported, not counted as fixed.
TEST_F(AttributeFixTest, TransactionThatCannotBeginIsReported)
{
    ASSERT_TRUE(inst_.db().Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("C1")},
                                                              {QStringLiteral("Attribute"), QStringLiteral("a;b")}}));
    ASSERT_TRUE(platform::db::ExecuteUpdate(0, QStringLiteral("BEGIN")));
    scenario::Answer(ui::ReplyOK);
    EXPECT_EQ(FixAttributeSeparators(), 0);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Error: 517_")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_GT(scenario::LastMessage().text.size(), QStringLiteral("Error: 517_").size());
    ASSERT_TRUE(platform::db::ExecuteUpdate(0, QStringLiteral("ROLLBACK")));
    EXPECT_EQ(Attribute(QStringLiteral("C1")), QStringLiteral("a;b"));
    // The next start fixes the row.
    EXPECT_EQ(FixAttributeSeparators(), 1);
    EXPECT_EQ(Attribute(QStringLiteral("C1")), QStringLiteral("a*b"));
}

TEST(SharedState, DataPathAndWorkBuffers)
{
    ResetSharedState();
    AppEnvironment.ProgramFolder = QStringLiteral("/opt/vendrana/");
    EXPECT_EQ(DataPath(QStringLiteral("vendbase1.db")), QStringLiteral("/opt/vendrana/vendbase1.db"));
    AppEnvironment.DataFolder = QStringLiteral("/srv/daten/");
    EXPECT_EQ(DataPath(QStringLiteral("Image\\3_OK.bmp")), QStringLiteral("/srv/daten/Image/3_OK.bmp"));
    AppEnvironment.DataFolder = QStringLiteral("daten/");
    EXPECT_EQ(DataPath(QStringLiteral("x.prefs")), QStringLiteral("/opt/vendrana/daten/x.prefs"));

    EXPECT_EQ(UiState.TabOrder.size(), 101u);
    SetTabOrderSlot(150, 3020);
    EXPECT_EQ(UiState.TabOrder[150], 3020);
    ResetTabOrder();
    EXPECT_EQ(UiState.TabOrder, std::vector<int>(101, 0));

    // No limit of 500 positions.
    SetPrintPositionColumn(750, PrintBuffersRecord::ColArtNr, QStringLiteral("A1"));
    EXPECT_EQ(PrintPositionCount(), 751);
    EXPECT_EQ(PrintPositionColumn(750, PrintBuffersRecord::ColArtNr), QStringLiteral("A1"));
    EXPECT_EQ(PrintPositionColumn(750, PrintBuffersRecord::ColSN), QString());
    EXPECT_EQ(PrintPositionColumn(9999, PrintBuffersRecord::ColArtNr), QString());
    ClearPrintPositions();
    EXPECT_EQ(PrintPositionCount(), 0);
    EXPECT_EQ(VatSlot(20.0), 2000);
    EXPECT_EQ(VatSlot(7.7), 770);
    EXPECT_EQ(VatSlot(55.5), 5550); // beyond 50 %: no slot limit
    ResetSharedState();
}

} // namespace
} // namespace vendrana
