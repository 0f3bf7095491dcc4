#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, and helpers that write articles,
// storage places, purchase orders and journal rows for the stock tests.
#include "platform/print/print_testing.h"
#include "tests/support/app/desktop_fixture.h"

#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace stocktest {

class StockTest : public testsupport::DesktopTest {
protected:
    void Prepare() override;
    void TearDown() override;

    // One article; further columns by name.
    void Article(const QString& number, const QString& description, const QString& stock,
                 testsupport::Row more = {});
    void Place(const QString& article, const QString& place, const QString& stock);
    // Stock the article had before the test, booked as the stock window
    // books a receipt (at `place`, when named): article, place and journal
    // row ("Anfang", 01.01.2026) move together.
    void Opening(const QString& article, const QString& quantity, const QString& place = QString(),
                 int qtyDecimals = 2);
    QString PlaceStock(const QString& article, const QString& place);
    QString Stock(const QString& article);
    int JournalRows(const QString& article);
    // The article's stock as its journal adds it up, with two decimals.
    QString JournalSum(const QString& article);
    void Supplier(const QString& number, const QString& name);
    // A purchase order head of `supplier` in `status`.
    void Order(const QString& number, const QString& supplier, const QString& status = QStringLiteral("offen"));
    void OrderPosition(const QString& order, const QString& posNr, const QString& article, const QString& quantity,
                       const QString& delivered, const QString& price = QStringLiteral("2.00"));

    // Another workstation deletes `article` as the Delete key of its article
    // list does (the worker "ArticleDeletedElsewhere.Worker"); returns once it
    // is deleted.
    // `olderRelease`: deleted as a workstation of an older release deletes
    // it, which knows nothing of the positions naming it (this release
    // refuses that delete).
    void DeleteArticleElsewhere(const QString& article, bool olderRelease = false);

    // Saves a PNG of `window` into VENDRANA_PICTURE_DIR when set.
    static void Picture(int window, const QString& name);

    std::unique_ptr<platform::print::testing::PrintTestHook> printer;
};

} // namespace stocktest
