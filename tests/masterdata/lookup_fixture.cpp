/*
 * Gives each LookupTest a fresh database with a process-state guard, a fixed environment, session
 * and settings, and two button pictures, then drops both in reverse order in TearDown. The row
 * helpers put the key and name columns ahead of any extra columns and insert one row. Bought
 * writes a document head and its one position in two inserts. Every insert goes through
 * ASSERT_TRUE, so a refused row stops the helper at once.
 */
#include "tests/masterdata/lookup_fixture.h"

#include "app/shell/shared_state.h"
#include "tests/support/ui/button_pictures.h"

namespace mdtest {

using namespace vendrana;

void LookupTest::SetUp()
{
    // The guard is created first and reset last, so the database and the globals set below all
    // live inside its lifetime.
    guard_ = std::make_unique<loop::ProcessStateGuard>();
    db = std::make_unique<testsupport::FreshDatabase>();
    AppEnvironment.DataFolder = db->folder();
    AppEnvironment.ProgramFolder = db->folder();
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = QStringLiteral("Chef");
    Settings.AmountDecimals = 2;
    Settings.QtyDecimals = 0;
    // Only the OK and cancel pictures are written, for windows these tests open.
    testsupport::WriteButtonPictures(db->folder(), {"3_OK.bmp", "3_Abbrechen.bmp"});
}

void LookupTest::TearDown()
{
    // Reverse of creation order: the database goes before the guard that was made ahead of it.
    db.reset();
    guard_.reset();
}

void LookupTest::Article(const QString& number, const QString& description, testsupport::Row more)
{
    // Inserted at the front, so every row starts with its key and name, followed by the caller's
    // columns in their given order.
    more.insert(more.begin(), {{QStringLiteral("Artikelnummer"), number}, {QStringLiteral("Artikelbezeichnung"), description}});
    // An ASSERT in a void helper returns only from the helper; the calling test goes on unless it
    // checks HasFatalFailure.
    ASSERT_TRUE(db->Insert(QStringLiteral("Artikel"), more));
}

void LookupTest::Customer(const QString& number, const QString& name, testsupport::Row more)
{
    more.insert(more.begin(), {{QStringLiteral("Kundennummer"), number}, {QStringLiteral("Name1"), name}});
    ASSERT_TRUE(db->Insert(QStringLiteral("Kunden"), more));
}

void LookupTest::Supplier(const QString& number, const QString& name, testsupport::Row more)
{
    more.insert(more.begin(), {{QStringLiteral("LiefNr"), number}, {QStringLiteral("Name1"), name}});
    ASSERT_TRUE(db->Insert(QStringLiteral("Lieferanten"), more));
}

void LookupTest::Bought(const QString& headTable, const QString& posTable, const QString& partnerColumn,
                        const QString& partnerNo, const QString& documentNo, const QString& article)
{
    // Head and position share documentNo as BelegNr, and the position number is fixed at 1, so one
    // call writes exactly one position.
    ASSERT_TRUE(db->Insert(headTable, {{QStringLiteral("BelegNr"), documentNo}, {partnerColumn, partnerNo}}));
    ASSERT_TRUE(db->Insert(posTable, {{QStringLiteral("BelegNr"), documentNo},
                                      {QStringLiteral("PosNr"), QStringLiteral("1")},
                                      {QStringLiteral("ArtNr"), article}}));
}

} // namespace mdtest
