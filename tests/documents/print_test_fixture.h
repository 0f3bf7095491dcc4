#pragma once
// The document print on a fresh database: the data folder with its
// "Anwenderdaten", the document labels, and print settings nobody has
// changed (one copy, two decimals, the logo at 100 %, no print options, no
// pictures by document type). A test's fixture adds its own settings and
// rows after this SetUp.
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/print/print_testing.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"

#include <QDir>
#include <gtest/gtest.h>

namespace documentprinttest {

class DocumentPrintTest : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        using namespace vendrana;
        loop::ResetProcessState();
        AppEnvironment.DataFolder = db.folder();
        ASSERT_TRUE(QDir(db.folder()).mkpath(QStringLiteral("Anwenderdaten")));
        LoadDocLabels();
        Settings.DocCopies.clear();
        Settings.AmountDecimals = 2;
        Settings.LogoZoom = 0; // never saved
        Settings.PrintOptions.fill(0);
        Settings.PrintPictureByType.fill(0);
    }
    void TearDown() override
    {
        ShopCheckedTest::TearDown();
        vendrana::loop::ResetProcessState();
    }

    // The path of `name` in the user's data folder ("Anwenderdaten").
    QString UserFile(const QString& name) const { return db.folder() + QStringLiteral("Anwenderdaten/") + name; }

    // How many pictures `job` drew (logos and article pictures).
    static int Pictures(const platform::print::testing::RecordedJob& job)
    {
        int n = 0;
        for (const auto& item : job.items)
            n += item.kind == platform::print::testing::DrawnItem::Kind::Picture;
        return n;
    }

    testsupport::FreshDatabase db;
};

} // namespace documentprinttest
