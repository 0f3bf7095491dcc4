// The deletion store's checks: every read that can fail names its own place
// and deletes nothing, and the conditions count the addresses the partner
// store saved with them.
#include "app/masterdata/partner_store.h"
#include "app/masterdata/record_deletion.h"
#include "app/loop/process_state.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;

// One way to make a read fail: the target to check, the table to drop first, and the place number
// the check must report for that failure.
struct FailedRead {
    const char* name;
    DeleteList list;
    const char* key;
    const char* article; // storage places
    // Dropped in a fresh database before the check; the check's error text must contain this name.
    const char* brokenTable;
    // Expected failedPlace for both CheckDeletion and DeleteRecord. No two cases share a number,
    // so a failure reported at another read's place fails the case.
    int place;
};

// Each case drops a table to make a read fail: a database no store leaves,
// so the shop's figures are not checked over it.
TEST(DeletionStoreBrokenTable, EveryFailedCheckNamesItsPlaceAndDeletesNothing)
{
    using L = DeleteList;
    // Several cases drop the same table: Artikel three times, Kunden four times. Only the list,
    // the key and the place number tell those reads apart.
    const FailedRead cases[] = {
        {"article_sets", L::Articles, "A1", "", "Stueckliste", 24007},
        {"article_row", L::Articles, "A1", "", "Artikel", 24069},
        {"article_count_list", L::Articles, "A1", "", "Zaehlliste", 24037},
        {"customer_invoices", L::Customers, "K1", "", "Rechnung_Head", 24113},
        {"customer_orders", L::Customers, "K1", "", "Auftrag_Head", 24125},
        {"customer_delivery_notes", L::Customers, "K1", "", "Lieferschein_Head", 24131},
        {"customer_billing_address", L::Customers, "K1", "", "Kunden", 24137},
        {"supplier_orders", L::Suppliers, "L1", "", "Bestellung_Head", 24221},
        {"supplier_incoming_invoices", L::Suppliers, "L1", "", "ER_Head", 24233},
        {"product_group", L::ProductGroups, "G", "", "Artikel", 24314},
        {"delivery_term_customers", L::DeliveryTerms, "Frei", "", "Kunden", 24388},
        {"delivery_term_suppliers", L::DeliveryTerms, "Frei", "", "Lieferanten", 24405},
        {"payment_term_customers", L::PaymentTerms, "30", "", "Kunden", 24479},
        {"payment_term_suppliers", L::PaymentTerms, "30", "", "Lieferanten", 24496},
        {"price_list", L::PriceLists, "PL", "", "Kunden", 24831},
        {"storage_place_default", L::StoragePlaces, "R1", "A1", "Artikel", 24671},
        {"storage_place_stock", L::StoragePlaces, "R1", "A1", "Lagerplatz", 24657},
    };
    for (const FailedRead& c : cases) {
        SCOPED_TRACE(c.name);
        // The guard and the database are built anew on each pass, so a table dropped in one case
        // is back for the next.
        loop::ProcessStateGuard guard;
        testsupport::FreshDatabase db;
        ASSERT_TRUE(db.Execute(QStringLiteral("DROP TABLE %1").arg(QString::fromLatin1(c.brokenTable))));
        DeleteTarget target;
        target.list = c.list;
        target.key = QString::fromUtf8(c.key);
        target.article = QString::fromUtf8(c.article);

        // The check must fail rather than answer ok with counts that leave out the dropped table.
        const DeleteCheck check = CheckDeletion(target);
        EXPECT_FALSE(check.ok);
        EXPECT_EQ(check.failedPlace, c.place);
        // The error is printed when the table name is missing, so a failure shows which read did
        // fail.
        EXPECT_TRUE(check.error.contains(QString::fromLatin1(c.brokenTable))) << check.error.toStdString();

        // Inside the delete's transaction the same read stops the delete.
        const DeleteResult result = DeleteRecord(target);
        // The delete reports CheckFailed, not Refused or Deleted, and names the same place as the
        // standalone check.
        EXPECT_EQ(result.outcome, DeleteOutcome::CheckFailed);
        EXPECT_EQ(result.failedPlace, c.place);
    }
}

// Unlike the broken-table test above, this fixture derives from the checked base, so the database
// each test leaves is held to the shop's figures.
class DeletionStore : public testsupport::ShopCheckedTest {
protected:
    // Declared before db, so it is built before the database and destroyed after it.
    loop::ProcessStateGuard guard;
    testsupport::FreshDatabase db;
};

TEST_F(DeletionStore, ConditionsCountTheAddressesSavedWithThem)
{
    // The conditions and the price list the partners are saved with.
    db.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("30 Tage")},
                                                      {QStringLiteral("Skontotage"), QStringLiteral("0")},
                                                      {QStringLiteral("Skonto"), QStringLiteral("0.00")},
                                                      {QStringLiteral("Nettotage"), QStringLiteral("30")}});
    // Two delivery terms, so one can be counted with customers only and the other with the
    // supplier only.
    for (const char* delivery : {"Frei Haus", "Abholung"})
        db.Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QString::fromUtf8(delivery)},
                                                        {QStringLiteral("Lieferpauschale"), QStringLiteral("0.00")},
                                                        {QStringLiteral("Mwst"), QStringLiteral("20.00")}});
    db.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
    db.Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("Händler")},
                                                    {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                    {QStringLiteral("Preis"), QStringLiteral("1.00")},
                                                    {QStringLiteral("Rabatt"), QStringLiteral("0")},
                                                    {QStringLiteral("Mindestmenge"), QStringLiteral("1")}});
    // Saves a partner through InsertPartner, so the counts come from rows the partner store wrote
    // and not from hand-made rows.
    auto save = [](PartnerKind kind, const char* number, const char* payment, const char* delivery,
                   const char* priceList) {
        PartnerValues values;
        // Every column of this kind starts blank, so the saved partners differ only in the values
        // set below.
        for (const QString& column : PartnerColumns(kind))
            values[column] = QString();
        values[PartnerKeyColumn(kind)] = QString::fromUtf8(number);
        values[QStringLiteral("ZKond")] = QString::fromUtf8(payment);
        values[QStringLiteral("LKond")] = QString::fromUtf8(delivery);
        // SonderPL is set only for customers.
        if (kind == PartnerKind::Customer)
            values[QStringLiteral("SonderPL")] = QString::fromUtf8(priceList);
        const PartnerWrite write = InsertPartner(kind, values);
        ASSERT_EQ(write.outcome, PartnerWriteOutcome::Done) << write.error.toStdString();
    };
    // K1 uses every condition and the price list.
    save(PartnerKind::Customer, "K1", "30 Tage", "Frei Haus", "Händler");
    // K2 leaves the payment term blank and shares the delivery term with K1.
    save(PartnerKind::Customer, "K2", "", "Frei Haus", "");
    save(PartnerKind::Supplier, "L1", "30 Tage", "Abholung", "");

    struct Use {
        DeleteList list;
        const char* key;
        int uses;
    };
    // Traced: "30 Tage" is saved with K1 and L1 but not with K2, so it has 2 uses. "Frei Haus" is
    // saved with K1 and K2, so 2. "Abholung" is saved with L1 only, so 1. "Händler" is saved with
    // K1 only, so 1. "14 Tage" was never stored, so 0.
    const Use uses[] = {
        {DeleteList::PaymentTerms, "30 Tage", 2}, {DeleteList::DeliveryTerms, "Frei Haus", 2},
        {DeleteList::DeliveryTerms, "Abholung", 1}, {DeleteList::PriceLists, "Händler", 1},
        {DeleteList::PaymentTerms, "14 Tage", 0},
    };
    for (const Use& use : uses) {
        SCOPED_TRACE(use.key);
        DeleteTarget target;
        target.list = use.list;
        target.key = QString::fromUtf8(use.key);
        const DeleteCheck check = CheckDeletion(target);
        // The check must read every table without error; a failure here prints the store's error.
        ASSERT_TRUE(check.ok) << check.error.toStdString();
        EXPECT_EQ(check.facts.uses, use.uses);
        // A refusal comes back exactly when the counted uses are above zero, so "14 Tage" is the
        // one key that may be deleted.
        EXPECT_EQ(DeleteRefusal(target, check.facts).has_value(), use.uses > 0);
    }
}

} // namespace
