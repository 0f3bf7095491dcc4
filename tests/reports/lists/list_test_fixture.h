/*
 * Gives each list printout test a fresh database, a logged-in session with rights 1 through 8,
 * fixed number formats, button bitmaps in the data folder and a print test hook that records every
 * job. SetUp resets process state before it builds the database and the scenario. It loads the
 * session settings and then overrides decimals, window mode and InfoCenter options, and it creates
 * the hook last. TearDown resets process state again and destroys hook, scenario and database in
 * reverse order of creation. The helpers read back the last recorded job: its texts, its rule
 * count and its page geometry in device pixels.
 */
#pragma once
// A logged-in session on a fresh database with the print test hook, for
// the tests of the list printouts and their dialogs.
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace liststest {

namespace pt = platform::print::testing;

class ListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears process-wide state left by an earlier test before anything is built on top of it.
        vendrana::loop::ResetProcessState();
        db = std::make_unique<testsupport::FreshDatabase>();
        scene = std::make_unique<scenario::Scenario>();
        using namespace vendrana;
        // Program and data folder both point into the fresh database's own folder.
        AppEnvironment.DataFolder = db->folder();
        AppEnvironment.ProgramFolder = db->folder();
        Session.UserName = QStringLiteral("Chef");
        for (size_t i = 1; i <= 8; ++i)
            Session.Rights[i] = 1;
        // Settings are loaded first so that the fixed values below overwrite whatever was loaded;
        // amounts and quantities then print with two decimals.
        LoadSessionSettings();
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
        Settings.WindowMode = QStringLiteral("1024 x 768");
        Settings.InfoCenterOptions = {0, 1, 1, 1};
        FirstSteps = FirstStepsRecord{};
        WritePictures();
        // The company master row gets a fixed name and address, so every test starts from the same
        // values.
        db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Name2 = '', "
                                   "Strasse = 'Hauptstraße 5', PLZ = '10115', Ort = 'Berlin'"));
        // With VENDRANA_PICTURE_DIR set the printed PDFs stay there to be looked at.
        hook = std::make_unique<pt::PrintTestHook>(qEnvironmentVariable("VENDRANA_PICTURE_DIR"));
    }
    void TearDown() override
    {
        vendrana::loop::ResetProcessState();
        // Released in reverse order of creation, with the hook first and the database last.
        hook.reset();
        scene.reset();
        db.reset();
    }

    // Puts three button bitmaps into the Image folder: a copy of the built distribution's file
    // when it exists and copies, otherwise a plain 120 x 30 bitmap of one light colour under that
    // name.
    void WritePictures()
    {
        QDir().mkpath(db->folder() + QStringLiteral("Image"));
        for (const char* name : {"3_Print.bmp", "3_Abbrechen.bmp", "3_OK.bmp"}) {
            const QString media = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/") + QString::fromLatin1(name);
            const QString target = db->folder() + QStringLiteral("Image/") + QString::fromLatin1(name);
            // QFile::copy does not overwrite an existing target, so when the copy fails the plain
            // bitmap is saved over that name instead.
            if (QFile::exists(media) && QFile::copy(media, target))
                continue;
            QImage image(120, 30, QImage::Format_RGB32);
            image.fill(QColor(200, 200, 190));
            image.save(target, "BMP");
        }
    }

    // One row in each table the first-steps assistant probes, so that the
    // InfoCenter opens without it.
    void SeedMasterData()
    {
        db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0")},
                                              {QStringLiteral("Name1"), QStringLiteral("Erster Kunde")}});
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A0")}});
    }

    // The recorded job of the last print (fails the test when none).
    const pt::RecordedJob& Job()
    {
        // EXPECT rather than ASSERT lets the helper still return a reference; with no job it hands
        // back a static default-constructed job.
        const pt::RecordedJob* job = hook->LastJob();
        EXPECT_NE(job, nullptr);
        static const pt::RecordedJob empty;
        return job ? *job : empty;
    }
    // Texts of page `page` (0: all) in drawing order.
    QStringList Texts(int page = 0)
    {
        QStringList texts;
        for (const auto& item : Job().Texts(page))
            texts.append(item.text);
        return texts;
    }
    const pt::DrawnItem* Find(const QString& text) { return Job().FindText(text); }
    int Lines(int page = 0)
    {
        int n = 0;
        for (const auto& item : Job().items)
            n += item.kind == pt::DrawnItem::Kind::Line && (page == 0 || item.page == page);
        return n;
    }
    // Device pixels of the test page.
    int C() { return Job().pageWidth / 12; }
    int R() { return Job().pageHeight / 12; }
    // Scales layout units by the page height over 7016 and rounds to nearest: on a 7016-pixel-high
    // page V(100) is 100, on a 3508-pixel page it is 50.
    int V(double units) { return static_cast<int>(std::lround(units * Job().pageHeight / 7016.0)); }

    // Each is owned by the fixture for one test and released in TearDown.
    std::unique_ptr<testsupport::FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
    std::unique_ptr<pt::PrintTestHook> hook;
};

} // namespace liststest
