#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, and helpers that insert document rows
// straight into the tables, for the evaluation windows.
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace evaltest {

inline QString S(const char* text)
{
    return QString::fromUtf8(text);
}

inline void WriteButtonPictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("Image"));
    for (const char* name : {"3_OK.bmp", "3_Abbrechen.bmp", "3_Print_Umsatzliste.bmp", "3_Print_Journal.bmp"}) {
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(folder + QStringLiteral("Image/") + QString::fromLatin1(name), "BMP");
    }
}

class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        using namespace vendrana;
        loop::ResetProcessState();
        db = std::make_unique<testsupport::FreshDatabase>();
        scene = std::make_unique<scenario::Scenario>();
        AppEnvironment.DataFolder = db->folder();
        AppEnvironment.ProgramFolder = db->folder();
        Session.UserName = QStringLiteral("Chef");
        for (int i = 1; i <= 8; ++i)
            Session.Rights[static_cast<size_t>(i)] = 1;
        LoadSessionSettings();
        Settings.WindowMode = QStringLiteral("Fenster");
        Settings.NextFieldKey = QStringLiteral("TAB");
        Settings.QtyDecimals = 0;
        Settings.AmountDecimals = 2;
        WriteButtonPictures(db->folder());
        db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
        db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
        // Complete enough that the first-steps assistant stays closed.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("X0")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("X0")}});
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
    void Open(int command, int window)
    {
        vendrana::loop::RunCommand(command);
        scenario::Pump();
        ASSERT_TRUE(platform::ui::WindowExists(window));
    }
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

    // A head of `headTable` and its positions (PosNr counted from 1 unless given).
    void Head(const char* headTable, const char* number, const char* date, testsupport::Row more = {})
    {
        testsupport::Row row{{S("BelegNr"), S(number)}, {S("Datum"), S(date)}};
        row.insert(row.end(), more.begin(), more.end());
        db->Insert(S(headTable), row);
    }
    void Position(const char* posTable, const char* number, testsupport::Row more)
    {
        testsupport::Row row{{S("BelegNr"), S(number)}};
        row.insert(row.end(), more.begin(), more.end());
        db->Insert(S(posTable), row);
    }
    void Article(const char* number, const char* description, const char* group = "WG1", const char* ek = "1")
    {
        db->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)},
                                  {S("Artikelbezeichnung"), S(description)},
                                  {S("ArtWG"), S(group)},
                                  {S("EK"), S(ek)}});
    }

    std::unique_ptr<testsupport::FreshDatabase> db;
    std::unique_ptr<scenario::Scenario> scene;
};

} // namespace evaltest
