/*
 * Prepares shared session state, a test database and button pictures so loop tests start from a
 * known main window with the InfoCenter open. PrepareSession resets shared state, points the data
 * and program folders at the database folder, fixes rights and settings, then writes the pictures;
 * SeedMasterData adds one row to each master table. LoopTest::SetUp runs these in that order
 * before opening both windows. Restart reopens the windows under new rights and keeps the
 * database. TearDown checks the shop invariants before resetting state and dropping the database.
 */
#include "tests/loop/loop_fixture.h"

#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "tests/support/db/shop_invariants.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace looptest {

using namespace vendrana;

void SetRights(const QString& digits)
{
    // Rights 1 to 8 follow the digits in order, and index 0 is left alone. For example, "101" sets
    // rights 1 and 3 and clears the rest, since missing digits count as 0.
    for (int i = 1; i <= 8; ++i)
        Session.Rights[static_cast<size_t>(i)] = digits.size() >= i && digits.at(i - 1) == QLatin1Char('1') ? 1 : 0;
}

void WriteButtonPictures(const QString& dataFolder)
{
    QDir().mkpath(dataFolder + QStringLiteral("Image"));
    const char* names[] = {"10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp",
                           "10_Touch.bmp", "3_OK.bmp", "3_Abbrechen.bmp"};
    // The real pictures of the installation media when they are built, so that
    // window pictures taken in tests show what a user sees.
    const QString media = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/");
    for (const char* name : names) {
        const QString target = dataFolder + QStringLiteral("Image/") + QString::fromLatin1(name);
        if (QFile::exists(media + QString::fromLatin1(name))) {
            // QFile::copy does not overwrite an existing file, so the old target is removed first.
            QFile::remove(target);
            if (QFile::copy(media + QString::fromLatin1(name), target))
                continue;
        }
        // If the media picture is missing or the copy fails, a plain grey 120x70 bitmap is written
        // so the file still exists.
        QImage image(120, 70, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(dataFolder + QStringLiteral("Image/") + QString::fromLatin1(name), "BMP");
    }
}

void PrepareSession(const QString& dataFolder, const QString& rights)
{
    ResetSharedState();
    AppEnvironment.DataFolder = dataFolder;
    AppEnvironment.ProgramFolder = dataFolder;
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = QStringLiteral("Chef");
    SetRights(rights);
    // The stored settings are loaded first, so the fixed values below override whatever they hold.
    LoadSessionSettings();
    Settings.WindowMode = QStringLiteral("1024 x 768");
    Settings.Currency = QStringLiteral("EUR");
    Settings.AmountDecimals = 2;
    Settings.DocListColumns = {0, 1, 1, 1, 0, 0};
    Settings.InfoCenterOptions = {0, 1, 1, 1};
    FirstSteps = FirstStepsRecord{};
    WriteButtonPictures(dataFolder);
}

void SeedMasterData(testsupport::TempDatabase& db)
{
    // The company name ends up the same whether or not the fresh database already holds a company
    // row.
    if (db.Count(QStringLiteral("Firmenstamm")) == 0)
        db.Insert(QStringLiteral("Firmenstamm"), {{QStringLiteral("Name1"), QStringLiteral("Muster GmbH")}});
    else
        db.Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
    db.Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")},
                                               {QStringLiteral("WGMwst"), QStringLiteral("20")}});
    db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
    db.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")}});
}

ActionCounter::ActionCounter(int command)
{
    // The action captures this, so the counter must outlive any command that can fire it.
    loop::RegisterCommandAction(command, [this] { ++count; });
    RefreshMenuAvailability();
}

void LoopTest::SetUp()
{
    loop::ResetProcessState();
    db = std::make_unique<testsupport::FreshDatabase>();
    scene = std::make_unique<scenario::Scenario>();
    PrepareSession(db->folder(), rights_);
    SeedMasterData(*db);
    loop::InstallLoopHandlers();
    OpenMainWindow();
    OpenInfoCenterWindow();
    scenario::Pump();
}

void LoopTest::Restart(const QString& rights)
{
    // The InfoCenter, window 2, is destroyed before the main window, window 0, and pending events
    // are cleared before the windows are reopened.
    platform::ui::DestroyNumberedWindow(2);
    platform::ui::DestroyNumberedWindow(0);
    platform::ui::ClearEvents();
    SetRights(rights);
    OpenMainWindow();
    OpenInfoCenterWindow();
    scenario::Pump();
}

void LoopTest::TearDown()
{
    // Every test through the loop also checks the whole shop's figures.
    if (db)
        testsupport::ExpectShopInvariants(db->connection());
    // The state is reset while the database still exists, and the scene is dropped before the
    // database.
    loop::ResetProcessState();
    scene.reset();
    db.reset();
}

} // namespace looptest
