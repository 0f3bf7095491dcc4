// The randomized shop in CI: a fixed set of seeds on two workstations, every
// invariant after every step. A failing seed prints its script and the
// shortest script that still fails, ready to be pasted into a regression
// test below.
//
// A longer run: VENDRANA_SIM_SEEDS=200 VENDRANA_SIM_STEPS=300 build/tests/sim_tests --gtest_filter=ShopSim.Seeds
// (VENDRANA_SIM_FIRST_SEED chooses the first seed; VENDRANA_SIM_SCRIPT_FILE
// replays a script file instead, one step a line; VENDRANA_SIM_WORKSTATIONS
// fixes the number of workstations, 2 to 4, and VENDRANA_SIM_OVERLAP how
// often another workstation's step runs while the next runs, 0 never).
#include "tests/sim/shop_sim_fixture.h"

#include "tests/support/os/worker_processes.h"
#include "tests/support/utf8_text.h"

#include <QFile>
#include <gtest/gtest.h>
#include <iostream>

namespace {

int Variable(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// Faults the randomized shop found that are being mended elsewhere: a run
// goes on past them, so that it finds the others. Each has its regression
// test below (disabled until its mend is in); remove a name once it is.
// VENDRANA_SIM_IGNORE replaces the list ("" checks everything).
QStringList AwaitingMends()
{
    if (qEnvironmentVariableIsSet("VENDRANA_SIM_IGNORE"))
        return qEnvironmentVariable("VENDRANA_SIM_IGNORE").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return {};
}

void ExpectNoFailure(const shopsim::RunResult& result, const std::string& what)
{
    if (result.failure.isEmpty())
        return;
    // The whole script first: a shrink cut short by a timeout loses nothing.
    std::cout << what << " failed after " << result.steps.size() << " steps: " << result.failure.toStdString()
              << "\nscript:\n" << shopsim::ScriptText(result.steps).toStdString() << std::endl;
    const QStringList shortest = shopsim::Shrink(result, AwaitingMends());
    ADD_FAILURE() << what << " broke the shop after " << result.steps.size() << " steps:\n"
                  << result.failure.toStdString() << "\nshortest script (" << shortest.size() << " steps):\n"
                  << shopsim::ScriptText(shortest).toStdString() << "\nas a regression test:\n"
                  << shopsim::RegressionTestText(shortest).toStdString();
}

} // namespace

// Seeds of the CI run: drawn once, kept, so that a failure is a change of the
// program and not of the draw. Each seed runs a short day of both
// workstations.
TEST(ShopSim, Seeds)
{
    const int first = Variable("VENDRANA_SIM_FIRST_SEED", 1);
    const int seeds = Variable("VENDRANA_SIM_SEEDS", 6);
    const int steps = Variable("VENDRANA_SIM_STEPS", 20);
    const QString scriptFile = qEnvironmentVariable("VENDRANA_SIM_SCRIPT_FILE");
    if (!scriptFile.isEmpty()) {
        QFile file(scriptFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << scriptFile.toStdString();
        const QStringList script = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ExpectNoFailure(shopsim::RunScript(script, AwaitingMends()), "the script " + scriptFile.toStdString());
        return;
    }
    for (int seed = first; seed < first + seeds; ++seed) {
        // Two, three or four workstations by turns; every other seed lets
        // the others act while the next step runs.
        shopsim::SeedShape shape;
        shape.workstations = Variable("VENDRANA_SIM_WORKSTATIONS", 2 + seed % 3);
        shape.overlapEvery = Variable("VENDRANA_SIM_OVERLAP", seed % 2 == 0 ? 3 : 0);
        std::cout << "seed " << seed << " (" << steps << " steps, " << shape.workstations << " workstations"
                  << (shape.overlapEvery > 0 ? ", not in lockstep" : "") << ")" << std::endl;
        ExpectNoFailure(shopsim::RunSeed(static_cast<std::uint32_t>(seed), steps, AwaitingMends(), shape),
                        "seed " + std::to_string(seed));
    }
}

// A step out of its context (as the shrinking makes them: an order of an
// article no step made) opens a window that waits for the user, the search
// list of the unknown key: the step closes it at once, as a user would, on
// either workstation, instead of waiting for a time-out to end it.
TEST(ShopSim, AWindowNoStepExpectedIsClosedNotWaitedFor)
{
    const shopsim::RunResult result =
        shopsim::RunScript({QStringLiteral("A|order|A3|2"), QStringLiteral("B|order|A3|2"), QStringLiteral("A|invoice|A1|1")});
    EXPECT_EQ(result.failure, QString());
    EXPECT_EQ(result.steps.size(), 3);
}

// Workstation B: the steps its parent gives it, on the parent's file.
TEST(ShopSim, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the randomized shop";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    shopsim::RunWorkerSteps();
}

// ---------------------------------------------------------------------------
// The faults the randomized shop found, each as its shortest failing script.
// They are being mended on their own branches: each test is disabled until
// its mend is in (then enable it and take its name out of AwaitingMends).

namespace {

void ExpectTheShopKept(const QStringList& script)
{
    const shopsim::RunResult result = shopsim::RunScript(script, {});
    EXPECT_TRUE(result.failure.isEmpty()) << result.failure.toStdString() << "\nafter:\n"
                                          << shopsim::ScriptText(result.steps).toStdString();
}

} // namespace

// A letter outside Windows-1252 in an article's text is stored as "?"; two
// keys that differ only in such letters collide as one ("?1").
TEST(ShopSimFound, TextOutsideTheCodePageIsKeptAsTyped)
{
    ExpectTheShopKept({S("A|article|X-9|Zange ő|-5")});
    ExpectTheShopKept({S("A|article|Ł1|Dübel|10"), S("A|article|Ś1|Mutter|10")});
}

// A payment against the sign of the open amount (-5 on an invoice of 6.00),
// refused by the frame, was still taken into the list by its OK and booked
// with the discount the frame proposed, on an invoice that stays open.
TEST(ShopSimFound, APartPaymentAnsweredNoRecordsNoDiscount)
{
    ExpectTheShopKept({S("B|invoice|A1|0,5"), S("B|pay|1|-5|nein")});
}

// A purchase order of a negative quantity puts Bestellt down; deleting it
// does not put it back.
TEST(ShopSimFound, DeletingAPurchaseOrderOfANegativeQuantityRestoresBestellt)
{
    ExpectTheShopKept({S("A|po|A1|-3"), S("A|delete|BE|1")});
}

// A position added to a finished ("erledigt") order reserves its quantity,
// which no delivery will ever release; also when the order was finished at
// the other workstation while the desk held it open.
TEST(ShopSimFound, APositionAddedToAFinishedOrderReservesNothing)
{
    ExpectTheShopKept({S("A|order|A1|2"), S("A|done|AB|1"), S("A|add|AB|1|A1|3")});
    ExpectTheShopKept({S("A|order|A1|2"), S("A|holdadd|AB|1|A1|3"), S("B|done|AB|1"), S("A|release")});
}

// The desk adds a position to the receipt the till holds open (and deletes
// one): the till shows the changed receipt anew and is paid at its stored
// total; only the deleted one is called deleted.
TEST(ShopSimFound, ATillReceiptChangedAtTheDeskIsShownAnewNotCalledDeleted)
{
    ExpectTheShopKept({S("A|holdtill|1"), S("B|add|BV|last|A2|2"), S("A|release")});
    ExpectTheShopKept({S("A|holdtill|12"), S("B|delete|BV|last"), S("A|release")});
}

// The user window holds a user while the other workstation changes his
// phone; saving the Kürzel typed here put the phone back to what was shown.
TEST(ShopSimFound, AUserChangedElsewhereKeepsWhatWasChangedThere)
{
    ExpectTheShopKept({S("A|holduser|Chef|KA|"), S("B|user|Chef||0664 1"), S("A|release")});
}

// A purchase order of -3 set "erledigt" in the status dialog keeps its
// Bestellt of -3, which nothing will ever bring.
TEST(ShopSimFound, APurchaseOrderSetDoneByHandAwaitsNothing)
{
    ExpectTheShopKept({S("A|po|A1|-3"), S("A|status|BE|1|erledigt")});
}

// An order's head imported with the status "erledigt" keeps the quantity
// it reserved (also a negative one).
TEST(ShopSimFound, AnOrderImportedAsDoneReservesNothing)
{
    ExpectTheShopKept({S("A|order|A1|5"), S("A|import|Auftrag_Head|ja|BelegNr=1|Status=erledigt")});
    ExpectTheShopKept({S("A|order|A2|-3"), S("A|import|Auftrag_Head|ja|BelegNr=1|Status=erledigt")});
}

// An invoice with an open amount set "erledigt", in the status dialog or
// by an imported head, still owes its whole total.
TEST(ShopSimFound, AnInvoiceWithAnOpenAmountIsNotSettledByItsStatus)
{
    ExpectTheShopKept({S("A|invoice|A1|1"), S("A|status|RE|1|erledigt")});
    ExpectTheShopKept({S("B|invoice|A1|1"), S("B|import|Rechnung_Head|ja|BelegNr=1|Status=erledigt")});
}

// A storage place imported for an article that keeps its stock without
// places: the article's stock is no longer the sum of its places.
TEST(ShopSimFound, AnImportedPlaceKeepsTheStockOnPlaces)
{
    ExpectTheShopKept({S("A|till|112|bar"), S("A|import|Lagerplatz|ja|Lagerbezeichnung=L9|Artikelnummer=A1")});
}

// A booking in the stock window with the proposed place cleared, for an
// article that keeps its stock on places, moves the stock and no place.
TEST(ShopSimFound, ABookingWithoutAPlaceKeepsTheStockOnPlaces)
{
    ExpectTheShopKept({S("A|book|A1|3|L1"), S("A|place|A1|L1"), S("A|book|A1|2|-")});
}

// A position added to an invoice settled with a discount reopens it: the
// discount granted for the payment in time stays counted, and what the new
// position adds is open (the shop's check had taken any discount on an open
// invoice for one a part payment granted).
TEST(ShopSimFound, AnInvoiceReopenedByAPositionKeepsTheDiscountGranted)
{
    ExpectTheShopKept({S("A|invoice|A2|1|40"), S("A|pay|1|1|ja"), S("A|add|RE|1|A2|1")});
}

// A part-delivered order set "offen" in the status dialog is delivered a
// second time in full by its next conversion.
TEST(ShopSimFound, AnOrderSetOpenByHandDeliversOnlyWhatItStillOwes)
{
    ExpectTheShopKept({S("A|order|A1|5"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja"), S("A|status|AB|1|offen"),
                       S("A|convert|AB|1")});
    // The same with the status imported: a delivered order delivered again.
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|import|Auftrag_Head|ja|BelegNr=1|Status=offen"),
                       S("A|convert|AB|1")});
}

// An order of 4 A2 with a return of one set S1 (two A2 among its parts),
// delivered; the delivery note's A2 line lowered to 1, the rest kept as
// backorder: the order owed 3 A2 while in all it orders only 2 (the
// backorder was taken from the A2 line alone, the set's parts left out).
// The backlog is decided per article over all rows, with sign: it owes 2.
// Found with seed 7018.
TEST(ShopSimFound, AnOrderWithASetReturnOwesNoMoreThanItOrders)
{
    ExpectTheShopKept({S("A|order|A2|4"), S("A|add|AB|1|S1|-1"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja")});
}

// An invoice of nothing (total 0) set "erledigt" in the status window, then
// a line of 12 x 12.00 added at the desk: it is open again with 144.00 open,
// in the open items and the dunning list (it stayed "erledigt" while a
// changed total reopened only an invoice on which something was paid or
// written off). Found with seed 9107.
TEST(ShopSimFound, AnInvoiceDoneAtNothingIsReopenedByALineAdded)
{
    ExpectTheShopKept({S("A|invoice|A1|0"), S("A|status|RE|1|erledigt"), S("A|add|RE|1|A1|12")});
}

// A position added to a delivery note that is already invoiced moves stock
// that no invoice bills.
TEST(ShopSimFound, APositionAddedToAnInvoicedDeliveryNoteIsBilledOrRefused)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1"), S("A|add|LS|1|A1|1")});
}

// A count list counted while another workstation gives the article a
// storage place, then booked: the article's stock is set without its places.
TEST(ShopSimFound, AStocktakingAfterAPlaceWasGivenElsewhereKeepsTheStockOnPlaces)
{
    ExpectTheShopKept({S("A|book|A1|5|"), S("A|newlist"), S("A|holdstocktake|7;3"), S("B|place|A1|L1"), S("A|release")});
}

// A storage place removed from an article while a count list names it:
// the list's row names a place that is no longer stored.
TEST(ShopSimFound, APlaceRemovedWhileACountListNamesItLeavesNoRowWithoutIt)
{
    ExpectTheShopKept({S("A|book|A1|5|L1"), S("A|place|A1|L1"), S("A|newlist"), S("B|place|A1|")});
}

// An order deleted after a head was imported under a freed lower number:
// the counter goes back to the imported number, below a number still
// stored, and the next new order is refused.
TEST(ShopSimFound, DeletingADocumentKeepsTheCounterAtTheHighestStoredNumber)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|order|A1|1"), S("A|delete|AB|1"),
                       S("A|import|Auftrag_Head|ja|BelegNr=1|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|delete|AB|3")});
}

// The return line of a part-delivered order's delivery note deleted at the
// desk: the order is opened again as a whole, and its next conversion
// delivers what was delivered already a second time.
TEST(ShopSimFound, DeletingAReturnLineKeepsWhatTheOrderDelivered)
{
    ExpectTheShopKept({S("A|order|A1|4"), S("A|add|AB|1|A2|-2"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|2|ja"),
                       S("A|delpos|LS|1|1"), S("A|convert|AB|1")});
}

// An article given a storage place after it moved stock without one: a
// document deleted afterwards, or a goods receipt booked, moves its stock
// and none of its places.
TEST(ShopSimFound, StockMovedAfterAPlaceWasGivenKeepsTheStockOnPlaces)
{
    ExpectTheShopKept({S("A|till|2|karte"), S("A|till|2|wechsel"), S("A|place|A2|Regal ä"), S("A|delete|BV|2")});
    ExpectTheShopKept({S("A|po|A2|1"), S("A|place|A2|Regal ä"), S("A|receive")});
}

// An invoice settled with a discount, its head imported with the status
// "offen": open again, and still carrying the discount.
TEST(ShopSimFound, AnInvoiceImportedAsOpenCarriesNoDiscount)
{
    ExpectTheShopKept({S("A|invoice|S1|1"), S("A|pay|1|1|ja"), S("A|import|Rechnung_Head|ja|BelegNr=1|Status=offen")});
}

// An order of four A2 and a set of minus one (whose components take two A2
// back) delivered in part: the backlog kept counts the four ordered, not the
// two the order owes of A2 in all.
TEST(ShopSimFound, ABacklogKeptOfAMixedOrderIsNoMoreThanItOwes)
{
    ExpectTheShopKept({S("A|order|A2|4"), S("A|add|AB|1|S1|-1"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja")});
}

// An order of five A2 and a set of minus one, delivered in part, its
// delivery note's line taken off: the next conversion delivers more of A2
// than the order holds.
TEST(ShopSimFound, AMixedOrderDeliveredInPartIsNotDeliveredBeyondWhatItHolds)
{
    ExpectTheShopKept({S("A|order|A2|5"), S("A|add|AB|1|S1|-1"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja"),
                       S("A|delpos|LS|1|1"), S("A|convert|AB|1")});
}

// A collective invoice of a delivery note, a line of the invoice deleted:
// the delivery note delivered what no invoice bills any more.
TEST(ShopSimFound, ALineDeletedFromAnInvoiceOfADeliveryNoteLeavesNothingUnbilled)
{
    ExpectTheShopKept({S("A|import|Auftrag_Head|ja|BelegNr=1|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|order|A2|1"), S("A|collect|AB|2;3"), S("A|add|LS|1|D1|0"), S("A|add|LS|1|A1|1"),
                       S("A|delpos|LS|1|0"), S("A|collect|LS|1"), S("A|delpos|RE|1|2")});
}

// A till receipt held on one workstation over the turn of the year while
// another adds a line to the last cash sale: the desk's change leaves an
// unpaid row of its own day beside the till's, and the payment is written
// once, not into each (seed 507: shown 3000000.00, booked 6000000.00).
TEST(ShopSimFound, AReceiptHeldOverTheTurnOfTheYearBooksWhatItShowed)
{
    ExpectTheShopKept({S("A|clock|01.01.2027"), S("A|holdtill|1"), S("B|add|BV|last|A2|1"), S("A|release")});
}

// Documents made under freed numbers, an order delivered in part and
// collected with an invoice: the invoice's journal rows differ from what
// its positions booked.
TEST(ShopSimFound, ACollectiveInvoiceBooksWhatItsPositionsSay)
{
    ExpectTheShopKept({S("A|invoice|D1|1"), S("A|invoice|D1|1"), S("A|invoice|A1|1"), S("A|order|A2|1"),
                       S("A|import|Auftrag_Head|ja|BelegNr=5|Kundennummer=K1|Datum=15.12.2026"), S("A|collect|AB|1"),
                       S("A|order|A2|4"), S("A|convert|AB|6"), S("A|chgpos|LS|2|0|1|ja"), S("A|convert|AB|6"),
                       S("A|invoice|A2|1"), S("A|collect|LS|3")});
}

// Seed 904: an order delivered in part twice, the second delivery note
// collected into an invoice and a line of a set added to it: the set's
// component that is on no delivery note of the invoice books its stock, as
// the row's Lager says; the one the delivery note delivered books nothing.
TEST(ShopSimFound, ALineAddedToAnInvoiceOfAPartDeliveryBooksWhatItsPositionsSay)
{
    ExpectTheShopKept({S("A|order|D1|1"), S("A|order|A2|4"), S("A|convert|AB|2"), S("A|chgpos|LS|1|0|1|ja"),
                       S("A|convert|AB|2"), S("A|collect|LS|2"), S("A|add|RE|1|S1|1")});
}

// Seed 8694: a delivery note made into a cash sale, its line deleted after
// the question naming the sale: the goods go back to stock, the sale's row
// taken over from the note was never booked by the sale and books nothing.
TEST(ShopSimFound, ALineDeletedFromACashSalesDeliveryNoteLeavesTheSaleUnbooked)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"), S("A|delpos|LS|1|0")});
}

// Seed 908: an invoice of a set of minus one set done by hand (its -40.00
// written off), its position changed to plus one afterwards: the write-off
// settles nothing of the new total and is taken back, the invoice is open
// with 40.00 and carries no discount its payments never granted.
TEST(ShopSimFound, AnInvoiceOfANegativeSetSetDoneAndChangedCarriesNoDiscount)
{
    ExpectTheShopKept({S("A|invoice|S1|-1|40"), S("A|status|RE|1|erledigt"), S("A|chgpos|RE|1|0|1|ja")});
}

// Seed 8356 (8357 and 8364 end alike): an invoice collected from a delivery
// note of an order and an empty delivery note imported under a number of
// its own, then a line of A1 (on neither delivery note) added at the desk:
// the line books its stock and records it in its position, and deleting the
// line or the invoice gives it back. The store did so already; the check
// counted no row of an invoice made from delivery notes as booked (mended
// since: it counts the rows whose article is on none of its notes). The
// same road as the part delivery's invoice above.
TEST(ShopSimFound, ALineAddedToACollectiveInvoiceRecordsWhatItBooked)
{
    const QStringList script{S("A|invoice|A1|1"), S("A|import|Auftrag_Head|ja|BelegNr=4|Status=offen"),
                             S("A|import|Lieferschein_Head|ja|BelegNr=3|Status=offen"), S("A|order|A1|1"),
                             S("A|order|A2|1"), S("A|convert|AB|6"), S("A|collect|LS|4"), S("A|add|RE|2|A1|1")};
    ExpectTheShopKept(script);
    ExpectTheShopKept(script + QStringList{S("A|delpos|RE|2|1")});
    ExpectTheShopKept(script + QStringList{S("A|delete|RE|2")});
}

// Seed 5231: an order of 5 A2 made into a delivery note lowered to 1 with the
// rest kept as backlog, the delivery note made into a cash sale, then the
// order converted again: its conversion delivers the 4 it owes. The store
// was right; the check counted the cash sale made from the delivery note as
// a second delivery (mended since: it counts, as the store does, only cash
// sales not made from a delivery note).
TEST(ShopSimFound, AnOrderConvertedAfterItsDeliveryNoteWasInvoicedDeliversOnlyWhatItOwes)
{
    ExpectTheShopKept({S("A|order|A2|5"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja"), S("A|convert|LS|1|2"),
                       S("A|convert|AB|1")});
}

// Seed 5220: three delivery notes of orders (one of a mixed order with a set
// of -1) collected into one invoice, then a line of one of them deleted at
// the desk: the invoice bills less of an article than its delivery notes
// delivered (the run: 0.01 of A2 against 2.01; the shortest script: 1 of A1
// against 2). The deleted line was the set return of -1: deleting it sent
// its goods out again. The delete weighed only an invoice's own lines
// against its notes; it now weighs a delivery note's line against every
// sale made from the note and refuses it.
TEST(ShopSimFound, ALineDeletedFromACollectedDeliveryNoteLeavesNothingUnbilled)
{
    ExpectTheShopKept({S("A|order|A1|12"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|1|ja"), S("A|convert|AB|1"),
                       S("A|order|D1|1"), S("A|order|A1|1"), S("A|convert|AB|3"),
                       S("A|import|Auftrag_Head|ja|BelegNr=4|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|order|A2|1"), S("A|order|A2|5"), S("A|add|AB|7|S1|-1"), S("A|convert|AB|7"),
                       S("A|chgpos|LS|4|0|1|ja"), S("A|convert|AB|7"), S("A|collect|AB|5"), S("A|order|A1|1"),
                       S("A|convert|AB|8"), S("A|collect|LS|7;6;4"), S("A|delpos|LS|4|1")});
}

// Seed 6324: an invoice collected from two delivery notes, then a line of an
// article on neither note added at the desk with a negative quantity: the
// shop's check finds the invoice billing -3 of D1 that its delivery notes
// never delivered (the same line with a positive quantity keeps the shop).
// Near the road of the line added to a collective invoice above.
TEST(ShopSimFound, ANegativeLineAddedToACollectiveInvoiceKeepsTheShop)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|order|A1|1"), S("A|convert|AB|2"),
                       S("A|collect|LS|1;2"), S("A|add|RE|1|D1|-3")});
}

// Seeds 30007, 30101, 30224, 30303, 30406: a cash sale made from the delivery
// note of an order, then a line of minus one hour of a service (on no note)
// added at the desk.
TEST(ShopSimFound, ANegativeLineAddedToACashSaleOfADeliveryNoteKeepsTheShop)
{
    ExpectTheShopKept({S("A|till|1|bar"), S("A|order|S1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"),
                       S("A|add|BV|2|D1|-1")});
}

// Seeds 30211, 30504: the return line of a delivery note deleted before the
// note was made into a cash sale, then a line of the returned article added
// to the sale at the desk.
TEST(ShopSimFound, ALineAddedToASaleOfADeliveryNoteWithALineDeletedKeepsTheShop)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|add|AB|1|A2|-1"), S("A|convert|AB|1"), S("A|delpos|LS|1|1"),
                       S("A|convert|LS|1|2"), S("A|add|BV|1|A2|1")});
}

// The same after the sale was made: the line of the note deleted after the
// question naming the sale gives the goods back, the sale still bills them
// and now records that it booked nothing of them; a line of the article
// added or the row changed at the desk books from there (once the added
// line of -1 took back into stock what the note had given back already).
TEST(ShopSimFound, ALineAddedToASaleAfterItsNoteGaveTheGoodsBackKeepsTheShop)
{
    const QStringList script{S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"), S("A|delpos|LS|1|0")};
    ExpectTheShopKept(script + QStringList{S("A|add|BV|1|A1|-1")});
    ExpectTheShopKept(script + QStringList{S("A|chgpos|BV|1|0|2|ja")});
    ExpectTheShopKept(script + QStringList{S("A|add|BV|1|A1|2"), S("A|delpos|BV|1|0")});
    // The whole note deleted after the question naming the sale.
    const QStringList deleted{S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"), S("A|delete|LS|1")};
    ExpectTheShopKept(deleted + QStringList{S("A|add|BV|1|A1|-1")});
    ExpectTheShopKept(deleted + QStringList{S("A|chgpos|BV|1|0|2|ja")});
    // The note's line taken off on the other workstation.
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"), S("B|delpos|LS|1|0"),
                       S("A|add|BV|1|A1|-1")});
}

// Seed 46420: an invoice of a set paid in part with the rest granted as a
// discount, its position then changed to minus one set and the question
// that follows closed with Esc: the invoice is open again and still carries
// the discount its payments granted, which settles nothing of the new
// (negative) total. Near the road of seed 908 above, which takes the
// write-off back; the partial payment's discount is not taken back here.
TEST(ShopSimFound, AnInvoicePaidWithADiscountAndChangedToANegativeSetCarriesNoDiscount)
{
    ExpectTheShopKept({S("A|invoice|S1|1"), S("A|invoice|S1|1"), S("A|pay|2|1|ja"), S("A|chgpos|RE|2|0|-1|esc")});
}

// Seed 46417 (a run of 203 steps, three workstations; shrunk by hand): a
// delivery note made into a cash sale, the note's line deleted after the
// question naming the sale (its goods back in stock, the sale's row taken
// over from it books nothing), then a line of the same article of minus one
// added to the sale at the desk: the save books it (the article is on none
// of the sale's notes now), the shop's check counts no row of that article
// as the sale's own (the note booked and took it back) and finds the
// journal's 1 unbooked. Near seed 8694's road above; either the check's
// rule for an article taken back from the note or the save is to be
// settled.
TEST(ShopSimFound, ALineAddedToASaleWhoseNoteLostItsArticleKeepsTheShop)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|convert|AB|1"), S("A|convert|LS|1|2"), S("A|delpos|LS|1|0"),
                       S("A|add|BV|last|A1|-1")});
}

// A stocktaking whose fraction the user keeps ("nein" to the rounding) on one
// workstation, then a count on another: the stock and its journal agree. A
// take-up of settings changed elsewhere at every action once broke this (the
// stock rounded by one workstation's decimals, the journal by the other's).
TEST(ShopSimFound, AStocktakingOfAFractionOnTwoWorkstationsKeepsStockAndJournalEqual)
{
    ExpectTheShopKept({S("B|artdel|D1"), S("B|stocktake|2,5;1;4|nein"), S("A|stocktake|0,001")});
}

// Seed 30205: an invoice paid far beyond its total (1234.50) and set
// "erledigt" by hand, the customer's credit written off; then a line of
// nothing added at the desk: the write-off of the credit was taken back as
// one "of the other sign", and the invoice stayed "erledigt" with -1222.50
// open. A grant stands while the invoice still bills what it settled, in
// its direction: the credit written off stays, the invoice stays settled.
TEST(ShopSimFound, AnOverpaidInvoiceSetDoneByHandStaysSettledByALineOfNothing)
{
    ExpectTheShopKept({S("A|invoice|A2|1"), S("A|invoice|A1|1"), S("A|pay|2|1234,5|nein"), S("A|status|RE|2|erledigt"),
                       S("A|add|RE|2|S1|0")});
}

// Seeds 30015, 30305, 30401, 30523: an invoice of 40.00 paid 1.00 with the
// rest granted as discount, then a return of a set added at the desk, which
// takes its total below 0: the discount granted on what it billed before
// stood on an invoice that now owes the customer money, and it was counted
// as paid. A discount is taken back as far as the total falls below what it
// settled (here in full): the customer is owed what he paid and the return.
TEST(ShopSimFound, ADiscountGrantedIsTakenBackWhenTheTotalTurnsToACredit)
{
    ExpectTheShopKept({S("A|invoice|A1|1|40"), S("A|holdpay|1|1|ja"), S("A|release"), S("A|add|RE|1|S1|-1")});
}

// A count list made on one workstation, the decimals of a quantity set to
// none on another, the list counted and booked: the booking counts with the
// decimals set now, and the stock, its places and its journal agree, also
// for a fraction booked before that nobody counted.
TEST(ShopSimFound, DecimalsChangedElsewhereWhileACountListIsHeldKeepStockAndJournalEqual)
{
    ExpectTheShopKept({S("A|book|A1|2,5|"), S("A|book|A2|0,25|L1"), S("A|holdlist|1,5;3"), S("B|options|0"),
                       S("A|release")});
}

// Quantities stored with two decimals, then the decimals of a quantity set
// to none: a reservation or an order's figure changed afterwards moves by
// what the documents hold, so the figures stay their sums.
TEST(ShopSimFound, FiguresOfQuantitiesStoredWithMoreDecimalsStayTheirDocumentsSums)
{
    ExpectTheShopKept({S("A|import|Auftrag_Head|ja|BelegNr=8|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|order|A2|1"), S("A|chgpos|AB|10|0|0,01|esc"), S("A|options|0"),
                       S("A|chgpos|AB|10|0|1|ja")});
    ExpectTheShopKept({S("A|po|A2|0,01"), S("A|options|0"), S("A|receive|nein")});
    ExpectTheShopKept({S("A|order|A2|1"), S("A|chgpos|AB|1|0|0,5|ja"), S("A|options|0"), S("A|convert|AB|1|2")});
}

// Seed 48615: an order of 0.5 delivered, the decimals of a quantity then set
// to none, the delivery note deleted: the order owes again exactly the 0.5
// the note took (it owed 1, rounded by the decimals set at the deletion).
TEST(ShopSimFound, ADeletedDeliveryOfAFractionIsOwedAgainAsTheNoteHeldIt)
{
    ExpectTheShopKept({S("A|order|A1|1"), S("A|order|X-9|1"), S("A|order|A3|1"), S("A|order|D1|0,5"),
                       S("A|collect|AB|4"), S("A|options|0"), S("A|delete|LS|1")});
}

// Seed 50303: half a piece booked at a place, the decimals of a quantity set
// to none, a piece booked at another place, then the first place given to
// the article as its place, typed in other case: the place the article is
// given keeps its stock and the figure nobody else holds to the last
// decimal, so the places still add up to the stock.
TEST(ShopSimFound, APlaceGivenAfterTheDecimalsWereLoweredKeepsThePlacesTheStocksSum)
{
    ExpectTheShopKept({S("A|article|B7|B|1"), S("A|import|Lagerplatz|ja|Lagerbezeichnung=Regal ä|Artikelnummer=B7"),
                       S("A|book|B7|0,5|L1"), S("A|options|0"), S("A|book|B7|1|Regal ä"), S("A|place|B7|l1")});
}

// Seed 49005 (long run): an order of 0.5 made into a cash sale after the
// decimals of a quantity were set to none elsewhere, the cash sale then
// deleted: the order owes again the 0.5 the sale took, not 1 rounded by the
// decimals set at the deletion.
TEST(ShopSimFound, ADeletedCashSaleOfAFractionIsOwedAgainAsTheSaleHeldIt)
{
    ExpectTheShopKept({S("A|import|Auftrag_Head|ja|BelegNr=1|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|order|A2|1"), S("A|article|a3|Z|1"), S("A|order|S1|1"), S("A|till|2|bar"),
                       S("A|till|1|wechselzu"), S("A|order|S1|1"), S("A|order|A2|1"), S("A|order|A3|0,5"),
                       S("A|order|A1|1"), S("A|till|1|wechselzu"), S("A|options|0"), S("A|order|A2|1"),
                       S("A|convert|AB|9|2"), S("A|till|1|wechselzu"), S("A|convert|AB|7|2"), S("A|delete|BV|6")});
}

// Seed 50402 (long run): an article whose place was removed, a stock of a
// hundredth booked, the decimals of a quantity set to none, then the place
// given again: the place takes the stock to the last decimal, so the places
// still add up to the stock.
TEST(ShopSimFound, APlaceGivenAgainAfterTheDecimalsWereLoweredTakesTheWholeStock)
{
    ExpectTheShopKept({S("A|order|S1|1"), S("A|till|1|bar"), S("A|till|2|split"), S("A|place|A1|L1"),
                       S("A|till|2|bar"), S("A|order|A1|1"), S("A|convert|AB|2"), S("A|order|A1|1"),
                       S("A|order|A1|1"), S("A|order|A1|12"), S("A|convert|AB|5"), S("A|chgpos|LS|2|0|1|ja"),
                       S("A|convert|AB|5"), S("A|order|A1|1"), S("A|convert|AB|6"), S("A|place|A1|"),
                       S("A|chgpos|LS|4|0|-1|nein"), S("A|book|A1|-1|Regal ä"), S("A|add|BV|3|S1|0,01"),
                       S("A|options|0"), S("A|place|A1|L1")});
}

// Seed 43802: an invoice paid 1.00 with the rest granted as a discount
// ("ja"), then a line of -1 x D1 added to it at the desk: the shop's check finds the open invoice carrying a discount its
// payments did not settle (total - paid -25, settled with the discount 36).
// Waits for its mend in the settlement of a changed total.
TEST(ShopSimFound, ANegativeLineAddedToAnInvoicePaidWithItsDiscountKeepsItsOpenAmount)
{
    ExpectTheShopKept({S("A|invoice|X-9|1"), S("A|invoice|S1|1"), S("A|invoice|A1|1|40"), S("A|invoice|S1|1"),
                       S("A|pay|4|1|ja"), S("A|add|RE|4|D1|-1")});
}

// Seed 60010: an order of 4 of which 2.01 were delivered, the decimals of a
// quantity then set to none, the order made into a delivery note again: the
// note delivers exactly the 1.99 the order still owes (it delivered 2, more
// than was ordered, rounded by the decimals set at the conversion).
TEST(ShopSimFound, ABackorderOfAFractionIsDeliveredAsTheOrderOwesIt)
{
    ExpectTheShopKept({S("A|order|A2|4"), S("A|convert|AB|1"), S("A|chgpos|LS|1|0|2,01|ja"), S("A|options|0"),
                       S("A|convert|AB|1")});
}

// Seed 52211: the drawer counted as 12,5 while an amount takes no decimals,
// booked after the question about the rounding was answered yes: the level
// is the count as rounded (13), which the step's own check took for a
// level other than the one counted.
TEST(ShopSimFound, ACountRoundedToTheAmountDecimalsIsTheLevelTheUserAgreedTo)
{
    ExpectTheShopKept({S("A|amounts|0"), S("A|holdcount|12,5"), S("A|release")});
}


// An invoice paid with a discount, a line added at the desk, then paid far
// beyond what was open: the discount settles nothing any more and is taken
// back before the rest is the customer's credit (it stayed, and was paid
// out with the credit).
TEST(ShopSimFound, APaymentBeyondWhatIsOpenTakesTheDiscountBackBeforeItIsCredit)
{
    ExpectTheShopKept({S("A|invoice|A1|1|0"), S("A|pay|1|1|ja"), S("A|add|RE|1|A1|1"), S("A|pay|1|1234,5|nein")});
}

// Seed 52218: a special price of 9,99 saved while an amount takes one
// decimal, the question about the rounding answered yes: the list holds
// the price as rounded (10.0), which the step's own check took for another
// price than the one typed.
TEST(ShopSimFound, ASpecialPriceRoundedToTheAmountDecimalsIsThePriceTheUserAgreedTo)
{
    ExpectTheShopKept({S("A|amounts|1"), S("A|holdprice|händler|A2|9,99|ja"), S("A|release")});
}


// Seed 52215: a purchase order received after the decimals of an amount
// were set to none: the incoming invoice's position kept the order's price
// of 6.00 beside amounts computed without decimals (VAT 4 of 18), as no
// other road computes a position. The receipt prices its rows by the one
// rule of a position's amounts now.
TEST(ShopSimFound, AReceiptAfterTheAmountDecimalsWereLoweredPricesItsPositionsByTheOneRule)
{
    ExpectTheShopKept({S("A|po|A1|1"), S("A|amounts|0"), S("A|receive")});
}

// Seed 73528: an invoice overpaid by 1234.50, the decimals of an amount set
// to none, then a part of the credit refunded: what was paid became the
// sum rounded (1234) instead of the sum of its payments (1233.50).
TEST(ShopSimFound, ARefundWithFewerDecimalsKeepsThePaidSumOfThePayments)
{
    ExpectTheShopKept({S("A|invoice|A1|1|0"), S("A|pay|1|1234,5|nein"), S("A|amounts|0"), S("A|pay|1|-1|nein")});
}

// ---------------------------------------------------------------------------
// Found by the long run once the shop changed the decimals of an amount too;
// each awaits its mend (enable it then).

// Seeds 62320, 62212 (also 62009, 62214): an invoice paid beyond it while an
// amount took three decimals, or before the decimals were set to none, then
// set "erledigt" by hand: the write-off is the rest rounded to the decimals
// set (1.75 of 1.745 overpaid; 1175 of 1174.5), so the invoice is done with
// 0.005 (0.5) still open. The open amount read for the status change rounds
// figures stored with more decimals.
TEST(ShopSimFound, DISABLED_AnInvoiceSetDoneAfterTheAmountDecimalsChangedIsSettledExactly)
{
    ExpectTheShopKept({S("A|invoice|D1|0,01|40"), S("A|amounts|3"), S("A|pay|1|2,345|nein"), S("B|status|RE|1|erledigt")});
    ExpectTheShopKept({S("A|invoice|A2|1|40"), S("A|invoice|A1|0|40"), S("A|order|A2|5"), S("A|convert|AB|1"),
                       S("A|chgpos|LS|1|0|1|ja"), S("A|convert|AB|1"), S("A|invoice|A1|0|40"), S("A|collect|LS|2"),
                       S("A|holdpay|4|1234,5|nein"), S("A|release"), S("A|amounts|0"), S("A|status|RE|4|erledigt")});
}

// Seed 62101: an invoice overpaid by 0.005 at three decimals, then paid with
// a discount at another workstation: the discount stays although the
// payments alone settle the invoice.
TEST(ShopSimFound, DISABLED_ADiscountOnAnInvoicePaidBeyondAtMoreDecimalsIsTakenBack)
{
    ExpectTheShopKept({S("A|invoice|A2|1|40"), S("A|invoice|A1|1"), S("A|invoice|A2|1"), S("A|amounts|3"),
                       S("A|pay|3|2,345|nein"), S("C|pay|3|1|ja")});
}

// Seed 62333: a collective invoice made after the decimals of an amount were
// set to none bills 0 of an article its delivery notes delivered.
TEST(ShopSimFound, DISABLED_ACollectiveInvoiceAfterTheAmountDecimalsWereLoweredBillsWhatWasDelivered)
{
    ExpectTheShopKept({S("A|invoice|A1|1|40"), S("A|newlist"),
                       S("A|import|Auftrag_Head|ja|BelegNr=1|Kundennummer=K1|Datum=15.12.2026"), S("A|order|A1|1"),
                       S("A|order|A2|1"), S("A|convert|AB|2"), S("A|convert|AB|3"), S("A|add|LS|2|S1|0,01"),
                       S("A|collect|LS|1"), S("A|amounts|0"), S("A|invoice|A1|1"), S("A|collect|LS|2"),
                       S("A|pay|4|1|ja")});
}
