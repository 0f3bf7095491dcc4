#pragma once
// The fixture of a store test that, like every test through the loop, checks
// the whole shop's figures at its end: what a store wrote must keep the
// shop's invariants as much as what a window wrote.
//
//   class PositionStore : public testsupport::ShopCheckedTest { ... };
//
// A test that seeds a state no store writes (rows of an older file, a figure
// corrected by hand) says so with AllowInvariantBreak and why. A fixture
// whose database is not on connection 0 sets `checkedConnection`; one with a
// TearDown of its own calls ShopCheckedTest::TearDown() first.
#include "tests/support/db/shop_invariants.h"

#include <gtest/gtest.h>

namespace testsupport {

class ShopCheckedTest : public ::testing::Test {
protected:
    void TearDown() override { ExpectShopInvariants(checkedConnection); }

    int checkedConnection = 0;
};

} // namespace testsupport
