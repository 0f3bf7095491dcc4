#pragma once
// The test that drives each road of the column statements
// (app/base/field_rules.h, ColumnRoad) with the bad inputs every road is
// tried with. ColumnRoads.EveryRoadHasATestThatDrivesIt fails for a road
// without a driver here; a driver says which roads it drives
// (ExpectDrivenHere, RunFieldRoads does it for its table), so a road named
// for a test that does not drive it fails there.
#include "app/base/field_rules.h"

#include <gtest/gtest.h>
#include <string>

namespace testsupport {

struct RoadDriver {
    vendrana::ColumnRoad road;
    const char* test; // "Suite.Name"
};

inline constexpr RoadDriver kRoadDrivers[] = {
    {vendrana::ColumnRoad::Desk, "PositionWindowTest.TheEntryHoldsToThePositionColumnsStatements"},
    {vendrana::ColumnRoad::Till, "TillMoney.ThePadHoldsToTheStatementsOfItsColumns"},
    {vendrana::ColumnRoad::TouchPanel, "TouchPanelTest.ThePanelHoldsToThePositionColumnsStatements"},
    {vendrana::ColumnRoad::Calculation, "DocumentDialogTest.CalculationHoldsToThePositionColumnsStatements"},
    {vendrana::ColumnRoad::Import, "DataTransferTables.EveryImportedFigureMeetsTheVerdictOfItsWindow"},
    {vendrana::ColumnRoad::StockBooking, "StockTypedFields.EveryStockRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::StockTransfer, "StockTypedFields.EveryStockRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::Stocktaking, "StockTypedFields.EveryStockRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::ArticleWindow, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::SpecialPrices, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::ProductGroups, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::PaymentTerms, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::DeliveryTerms, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::CashBook, "TypedFieldRoads.EveryWindowRoadHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::TouchEntry, "TouchEntryTest.ThePadHoldsToThePositionColumnsStatements"},
    {vendrana::ColumnRoad::OpenItems, "OpenItemsWindowTest.TheTypedAmountsHoldToTheirColumnsStatements"},
    {vendrana::ColumnRoad::GoodsReceipt, "GoodsReceipt.TheEntryRowHoldsToItsColumnsStatements"},
    {vendrana::ColumnRoad::BillOfMaterials, "BomDialogTest.TheQuantityHoldsToItsColumnsStatement"},
    {vendrana::ColumnRoad::Options, "OptionsWindowTest.EveryNumberFieldHoldsToItsColumnsStatement"},
};

// The test driving `road`; nullptr when none does.
inline const char* DriverOf(vendrana::ColumnRoad road)
{
    for (const RoadDriver& driver : kRoadDrivers)
        if (driver.road == road)
            return driver.test;
    return nullptr;
}

// The running test drives `road`: the table of drivers names it for it.
inline void ExpectDrivenHere(vendrana::ColumnRoad road)
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string here = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    const char* driver = DriverOf(road);
    EXPECT_EQ(driver ? std::string(driver) : std::string("no test"), here)
        << "kRoadDrivers names the driver of " << vendrana::ColumnRoadName(road).toStdString();
}

} // namespace testsupport
