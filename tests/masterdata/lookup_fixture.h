#pragma once
// A fresh database with a logged-in session's settings, the process state
// reset around each test, and helpers that write articles, customers,
// suppliers and documents for the loader, price and search tests.
#include "app/loop/process_state.h"
#include "tests/support/db/fixtures.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace mdtest {

class LookupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One `Artikel` row; further columns by name.
    void Article(const QString& number, const QString& description, testsupport::Row more = {});
    void Customer(const QString& number, const QString& name, testsupport::Row more = {});
    void Supplier(const QString& number, const QString& name, testsupport::Row more = {});
    // A document head of `headTable` for partner column `partnerColumn`
    // with one position of `article` in `posTable`.
    void Bought(const QString& headTable, const QString& posTable, const QString& partnerColumn,
                const QString& partnerNo, const QString& documentNo, const QString& article);

    std::unique_ptr<testsupport::FreshDatabase> db;

private:
    std::unique_ptr<vendrana::loop::ProcessStateGuard> guard_;
};

} // namespace mdtest
