// The shop's self-check sees a cent on figures of any size: every figure is
// compared exactly, as the program reads it, never as a binary fraction with
// a tolerance relative to its size.
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"

#include <gtest/gtest.h>

namespace {

using testsupport::FreshDatabase;

// The names of the invariants the database breaks.
QStringList BrokenInvariants(const FreshDatabase& db)
{
    QStringList names;
    for (const testsupport::InvariantViolation& v : testsupport::ShopInvariantViolations(db.connection()))
        if (!names.contains(v.invariant))
            names << v.invariant;
    return names;
}

// An article as the article window writes it, with the stock a stocktaking
// counted (journal row "Inventur") and the figure the test gives.
void SeedCountedArticle(FreshDatabase& db, const QString& lagerstand, const QString& counted)
{
    ASSERT_TRUE(db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                       {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Palette")},
                                                       {QStringLiteral("VK"), QStringLiteral("10.00")},
                                                       {QStringLiteral("Lagerstand"), lagerstand},
                                                       {QStringLiteral("Reserviert"), QStringLiteral("0")},
                                                       {QStringLiteral("Bestellt"), QStringLiteral("0")}}));
    testsupport::SeedCountedStock(db, QStringLiteral("A1"), counted);
}

// An invoice of one position of 100,000.00 net at 20 % as the desk stores
// it (counter at its number), its head totals as the test gives them.
void SeedInvoice(FreshDatabase& db, const QString& betrag, const QString& inklusive)
{
    ASSERT_TRUE(db.Execute(QStringLiteral("UPDATE Einstellungen SET RE_BelegNr = '1'")));
    ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                             {QStringLiteral("Datum"), QStringLiteral("02.03.2026")},
                                                             {QStringLiteral("Status"), QStringLiteral("offen")},
                                                             {QStringLiteral("Betrag"), betrag},
                                                             {QStringLiteral("Inklusive"), inklusive},
                                                             {QStringLiteral("Zahlung"), QStringLiteral("0.00")}}));
    ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Pos"), {{QStringLiteral("BelegNr"), QStringLiteral("1")},
                                                            {QStringLiteral("PosNr"), QStringLiteral("1")},
                                                            {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Anlage")},
                                                            {QStringLiteral("Menge"), QStringLiteral("1.00")},
                                                            {QStringLiteral("Preis"), QStringLiteral("100000.00")},
                                                            {QStringLiteral("Rabatt"), QStringLiteral("0.00")},
                                                            {QStringLiteral("Rabatt2"), QStringLiteral("0.00")},
                                                            {QStringLiteral("Mwst"), QStringLiteral("20")},
                                                            {QStringLiteral("Gesamt"), QStringLiteral("100000.00")},
                                                            {QStringLiteral("Mwst_Betrag"), QStringLiteral("20000.00")},
                                                            {QStringLiteral("Brutto"), QStringLiteral("120000.00")}}));
}

struct CentCase {
    const char* name;
    const char* invariant;
    void (*seed)(FreshDatabase&, bool off);
};

const CentCase kCentCases[] = {
    {"stock against its journal", "stock journal",
     [](FreshDatabase& db, bool off) {
         SeedCountedArticle(db, off ? QStringLiteral("250000.01") : QStringLiteral("250000"), QStringLiteral("250000"));
     }},
    {"a head against its positions", "head totals",
     [](FreshDatabase& db, bool off) {
         SeedInvoice(db, off ? QStringLiteral("100000.04") : QStringLiteral("100000.00"),
                     off ? QStringLiteral("120000.04") : QStringLiteral("120000.00"));
     }},
};

TEST(ShopInvariants, ACentOnAFigureAboveAHundredThousandIsReported)
{
    for (const CentCase& c : kCentCases) {
        SCOPED_TRACE(c.name);
        {
            FreshDatabase sound;
            c.seed(sound, false);
            EXPECT_EQ(BrokenInvariants(sound), QStringList()) << testsupport::ReportShopInvariants(0).toStdString();
        }
        FreshDatabase off;
        c.seed(off, true);
        EXPECT_EQ(BrokenInvariants(off), QStringList{QString::fromLatin1(c.invariant)})
            << testsupport::ReportShopInvariants(0).toStdString();
    }
}

} // namespace
