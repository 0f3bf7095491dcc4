#pragma once
// What the tests of both touch windows (the till and touch document entry)
// start from: the till customer and the article keys, the key pictures, and
// a fixture with a logged-in session, the print hook and the touch settings.
// Header only.
#include "tests/loop/loop_fixture.h"
#include "tests/support/db/fixtures.h"

#include "app/shell/shared_state.h"
#include "platform/print/print_testing.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <initializer_list>
#include <memory>

namespace touchtest {

// The till customer K1 "Barverkauf" in A-1010 Wien, and the article keys
// 1..30, each on A1 and showing "Taste n".
inline void SeedCustomerAndKeys(testsupport::FreshDatabase& db)
{
    db.Execute(QStringLiteral("UPDATE Kunden SET Name1 = 'Barverkauf', Ort = 'Wien', PLZ = '1010', Land = 'A' "
                              "WHERE Kundennummer = 'K1'"));
    for (int n = 1; n <= 30; ++n)
        db.Insert(QStringLiteral("Tastenbelegung"), {{QStringLiteral("Nummer"), QString::number(n)},
                                                     {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                     {QStringLiteral("Kurzbezeichnung"), QStringLiteral("Taste %1").arg(n)}});
}

// The button pictures `names` in the folder's "Image": with `media` the built
// ones where present, else plain ones. Plain ones differ in size so that a
// test can tell which file a key shows (the customer picture is 100 wide,
// the supplier picture 101).
inline void WriteKeyPictures(const QString& folder, std::initializer_list<const char*> names, bool media)
{
    QDir().mkpath(folder + QStringLiteral("Image"));
    for (const char* name : names) {
        const QString file = QString::fromLatin1(name);
        const QString target = folder + QStringLiteral("Image/") + file;
        QFile::remove(target);
        const QString built = QStringLiteral(VENDRANA_BINARY_DIR "/dist/Image/") + file;
        const QString shared = QStringLiteral(VENDRANA_SOURCE_DIR "/build/dist/Image/") + file;
        if (media && ((QFile::exists(built) && QFile::copy(built, target)) || QFile::copy(shared, target)))
            continue;
        QImage image(file == QStringLiteral("2_Lieferant.bmp") ? 101 : 100, 60, QImage::Format_RGB32);
        image.fill(QColor(190, 200, 210));
        image.save(target, "BMP");
    }
}

// A logged-in session with the touch settings (two decimals, the touch
// colour), the print hook, K1 and the keys, and the customer K2 "Hans Huber".
class TouchWindowTest : public looptest::CashDeskTest {
protected:
    explicit TouchWindowTest(const QString& rights) : CashDeskTest(rights) {}
    void SetUp() override
    {
        CashDeskTest::SetUp();
        vendrana::Settings.QtyDecimals = 2;
        SeedCustomerAndKeys(*db);
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                              {QStringLiteral("Name1"), QStringLiteral("Hans Huber")},
                                              {QStringLiteral("Strasse"), QStringLiteral("Gasse 1")}});
    }
};

} // namespace touchtest
