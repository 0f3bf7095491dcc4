// Reading a document for print: any number of positions (no fixed table of
// 500) and any VAT rate (no slot limit at 50 %) are kept.
#include "app/documents/print/document_print.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents::print;

// The rows are inserted in reverse, with PosNr 750 down to 1, and the test expects them read back
// in numeric order. Sorting as text would end on "99", not "750".
TEST(DocumentPrintReading, AnyNumberOfPositionsAndAnyRate)
{
    loop::ProcessStateGuard guard;
    testsupport::FreshDatabase db;
    LoadDocLabels();
    ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QStringLiteral("9")}}));
    std::vector<testsupport::Row> rows;
    for (int k = 1; k <= 750; ++k)
        rows.push_back({{QStringLiteral("BelegNr"), QStringLiteral("9")},
                        {QStringLiteral("PosNr"), QString::number(751 - k)},
                        {QStringLiteral("ArtNr"), QStringLiteral("A%1").arg(751 - k)},
                        {QStringLiteral("Gesamt"), QStringLiteral("1.00")},
                        {QStringLiteral("Mwst"), k % 2 ? QStringLiteral("20") : QStringLiteral("55.5")}});
    ASSERT_TRUE(db.InsertRows(QStringLiteral("Rechnung_Pos"), rows));
    const DocumentPrintData d = ReadDocumentForPrint(0, 3000, QStringLiteral("9"));
    ASSERT_FALSE(d.readFailure.has_value());
    ASSERT_EQ(d.positions.size(), 750u);
    EXPECT_EQ(d.positions.front().PosNr, QStringLiteral("1"));
    EXPECT_EQ(d.positions.back().PosNr, QStringLiteral("750"));
    EXPECT_EQ(d.positions.back().ArtNr, QStringLiteral("A750"));
    // byRate is keyed by the rate × 100, so 20 % is 2000 and 55.5 % is 5550. Each key holds 375
    // net, and the rate above 50 % is kept.
    ASSERT_EQ(d.byRate.size(), 2u);
    EXPECT_EQ(d.byRate.at(2000).net, platform::Money::FromInteger(375));
    EXPECT_EQ(d.byRate.at(5550).net, platform::Money::FromInteger(375));
}

}  // namespace
