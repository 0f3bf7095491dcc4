#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, for the customer, supplier and company
// windows.
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/ui/scenario.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace partnertest {

// Button pictures from the built media when present, else plain ones.
inline void WriteButtonPictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("Image"));
    QDir().mkpath(folder + QStringLiteral("Anwenderdaten"));
    const char* names[] = {"1_Suche.bmp", "3_OK.bmp", "3_Abbrechen.bmp", "3_Print_Kundenliste.bmp",
                           "3_Print_Lieferantenliste.bmp", "10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp",
                           "10_Print.bmp", "10_Status.bmp", "10_Touch.bmp"};
    for (const char* name : names) {
        const QString target = folder + QStringLiteral("Image/") + QString::fromLatin1(name);
        const QString media = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/") + QString::fromLatin1(name);
        if (QFile::exists(media) && QFile::copy(media, target))
            continue;
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(target, "BMP");
    }
}

class PartnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace vendrana;
        loop::ResetProcessState();
        db = std::make_unique<testsupport::FreshDatabase>();
        scene = std::make_unique<scenario::Scenario>();
        AppEnvironment.DataFolder = db->folder();
        AppEnvironment.ProgramFolder = db->folder();
        AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
        Session.UserName = QStringLiteral("Chef");
        for (int i = 1; i <= 8; ++i)
            Session.Rights[static_cast<size_t>(i)] = 1;
        LoadSessionSettings();
        Settings.WindowMode = QStringLiteral("Fenster");
        Settings.NextFieldKey = QStringLiteral("TAB");
        WriteButtonPictures(db->folder());
        // Complete enough that the first-steps assistant stays closed.
        db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
        db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0099")},
                                              {QStringLiteral("Name1"), QStringLiteral("Meier")},
                                              {QStringLiteral("Ort"), QStringLiteral("Wien")}});
        loop::InstallLoopHandlers();
        OpenMainWindow();
        OpenInfoCenterWindow();
        scenario::Pump();
    }
    void TearDown() override
    {
        vendrana::loop::ResetProcessState();
        scene.reset();
        db.reset();
    }
    static int Run() { return vendrana::loop::RunPendingEvents(); }
    // Opens a window through its menu command.
    void Open(int command, int window)
    {
        vendrana::loop::RunCommand(command);
        scenario::Pump();
        ASSERT_TRUE(platform::ui::WindowExists(window));
    }
    // Types into `field` and leaves it for `next`.
    void Enter(int field, const QString& text, int next)
    {
        scenario::Type(field, text);
        platform::ui::FocusControl(next);
        Run();
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }

    std::unique_ptr<testsupport::FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
};

} // namespace partnertest
