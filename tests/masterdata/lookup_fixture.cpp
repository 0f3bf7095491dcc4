#include "tests/masterdata/lookup_fixture.h"

#include "app/shell/shared_state.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

namespace mdtest {

using namespace vendrana;

namespace {
void WriteButtonPictures(const QString& dataFolder)
{
    QDir().mkpath(dataFolder + QStringLiteral("Image"));
    // The real pictures of the installation media when they are built, so
    // that window pictures show what a user sees.
    const QString media = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/");
    for (const char* name : {"3_OK.bmp", "3_Abbrechen.bmp"}) {
        const QString target = dataFolder + QStringLiteral("Image/") + QString::fromLatin1(name);
        if (QFile::exists(media + QString::fromLatin1(name)) && QFile::copy(media + QString::fromLatin1(name), target))
            continue;
        QImage image(120, 30, QImage::Format_RGB32);
        image.fill(QColor(200, 200, 190));
        image.save(target, "BMP");
    }
}
} // namespace

void LookupTest::SetUp()
{
    guard_ = std::make_unique<loop::ProcessStateGuard>();
    db = std::make_unique<testsupport::FreshDatabase>();
    AppEnvironment.DataFolder = db->folder();
    AppEnvironment.ProgramFolder = db->folder();
    AppEnvironment.VersionText = QStringLiteral("Version 4.2.0");
    Session.UserName = QStringLiteral("Chef");
    Settings.AmountDecimals = 2;
    Settings.QtyDecimals = 0;
    WriteButtonPictures(db->folder());
}

void LookupTest::TearDown()
{
    db.reset();
    guard_.reset();
}

void LookupTest::Article(const QString& number, const QString& description, testsupport::Row more)
{
    more.insert(more.begin(), {{QStringLiteral("Artikelnummer"), number}, {QStringLiteral("Artikelbezeichnung"), description}});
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
    ASSERT_TRUE(db->Insert(headTable, {{QStringLiteral("BelegNr"), documentNo}, {partnerColumn, partnerNo}}));
    ASSERT_TRUE(db->Insert(posTable, {{QStringLiteral("BelegNr"), documentNo},
                                      {QStringLiteral("PosNr"), QStringLiteral("1")},
                                      {QStringLiteral("ArtNr"), article}}));
}

} // namespace mdtest
