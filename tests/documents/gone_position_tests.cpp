// A desk document window lists a position that another workstation has
// deleted meanwhile: deleting it again or taking it up with a double click
// says it is gone and shows the document as it is stored, positions and
// totals.
#include "app/documents/position_store.h"
#include "platform/db/database.h"
#include "platform/time/datetime.h"
#include "tests/documents/desk_elsewhere_fixture.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace ui = platform::ui;

using documenttest::kInvoice;

// The other workstation: deletes position 2 of the invoice it is told, as
// the desk's delete key does.
TEST(PositionDeletedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the gone-position tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const PositionDeleteResult deleted =
        DeletePosition({kInvoice, documenttest::ElsewhereNumber(), S("2"), platform::TodayText(), 2, 2,
                        std::nullopt});
    std::cout << (deleted.outcome == PositionDeleteOutcome::Deleted ? "done" : "failed delete") << std::endl;
    platform::db::CloseDatabase(0);
}

class GonePositionTest : public documenttest::DeskElsewhereTest {};

TEST_F(GonePositionTest, APositionDeletedElsewhereIsSaidToBeGoneAndTheDocumentShownAsStored)
{
    const struct {
        const char* road;
        std::function<void()> act;
    } roads[] = {
        {"delete key",
         [] {
             scenario::Answer(ui::ReplyYes); // "Wollen Sie die markierte Position wirklich löschen?"
             scenario::Answer(ui::ReplyOK);
             DeleteKey();
         }},
        {"double click",
         [] {
             scenario::Answer(ui::ReplyOK);
             scenario::DoubleClickListRow(C(kInvoice, DocListPositions), 1);
             Run();
         }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        const QString number = NewInvoiceWithPosition();
        EnterPosition(kInvoice, "A1", "2");
        ASSERT_EQ(T(kInvoice, DocFieldNetTotal), S("300.00"));
        OtherWorkstationRuns("PositionDeletedElsewhere.Worker", number);
        scenario::ClickListRow(C(kInvoice, DocListPositions), 1);
        Run();
        scenario::ClearDialogs();
        road.act();
        EXPECT_EQ(scenario::LastMessage().text,
                  S("Position 2 ist nicht mehr vorhanden: sie wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht."
                    "\n\rDer Beleg wird so angezeigt, wie er gespeichert ist."));
        EXPECT_EQ(scenario::Rows(C(kInvoice, DocListPositions)), 1);
        EXPECT_EQ(T(kInvoice, DocFieldNetTotal), S("100.00"));
        EXPECT_EQ(T(kInvoice, DocFieldGrossTotal), S("119.00"));
        EXPECT_EQ(db->Value(S("SELECT Betrag FROM Rechnung_Head WHERE BelegNr = ?"), {number}), S("100.00"));
    }
}

} // namespace
