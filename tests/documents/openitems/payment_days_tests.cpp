// The day counts of payment terms are read one way wherever a due date is
// made: the printed "Zahlbar bis", the open-items list and the dunning list
// agree for fractions, unreadable, negative and absurdly large counts.
#include "app/base/payment_days.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/print/document_print.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents::openitems;

TEST(PaymentDays, OneReadingForThePrintTheOpenItemsAndTheDunningList)
{
    loop::ProcessStateGuard guard;
    testsupport::FreshDatabase db;
    LoadDocLabels();
    Settings.AmountDecimals = 2;
    struct Case {
        const char* stored;
        int days;
        const char* due; // from 01.03.2024
    };
    const Case cases[] = {
        {"14", 14, "15.03.2024"},
        {"14.5", 14, "15.03.2024"},     // a part of a day is not reached
        {"14,9", 14, "15.03.2024"},
        {" 30 ", 30, "31.03.2024"},
        {"", 0, "01.03.2024"},
        {"abc", 0, "01.03.2024"},
        {"-5", 0, "01.03.2024"},        // no term runs backwards
        {"3650", 3650, "27.02.2034"},
        {"99999999999", 3650, "27.02.2034"}, // held to ten years, a date anyone can read
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(WholePaymentDays(QString::fromUtf8(c.stored)), c.days);
        const QString zk = QStringLiteral("ZK%1").arg(++n);
        const QString number = QString::number(100 + n);
        ASSERT_TRUE(db.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), zk},
                                                                      {QStringLiteral("Skontotage"), QString::fromUtf8(c.stored)},
                                                                      {QStringLiteral("Skonto"), QStringLiteral("2")},
                                                                      {QStringLiteral("Nettotage"), QString::fromUtf8(c.stored)}}));
        ASSERT_TRUE(db.Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), number},
                                                                 {QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                                                 {QStringLiteral("Datum"), QStringLiteral("01.03.2024")},
                                                                 {QStringLiteral("ZK"), zk},
                                                                 {QStringLiteral("Status"), QStringLiteral("offen")},
                                                                 {QStringLiteral("Inklusive"), QStringLiteral("100.00")}}));
        // The printed due date.
        const documents::print::DocumentPrintData printed =
            documents::print::ReadDocumentForPrint(0, 3000, number);
        ASSERT_FALSE(printed.readFailure.has_value());
        EXPECT_EQ(printed.PaymentDate, QString::fromUtf8(c.due));
        // The open-items list: the net and the discount deadline.
        const InvoiceRows read = ReadInvoice(0, number);
        ASSERT_TRUE(read.ok);
        ASSERT_EQ(read.rows.size(), 1u);
        const auto item = MakeOpenItem(read.rows.front(), QDate(2024, 3, 1), 0, 2);
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(item->cells.value(ColNetDeadline), QString::fromUtf8(c.due));
        EXPECT_EQ(item->cells.value(ColDiscountDeadline), QString::fromUtf8(c.due));
        // The dunning list.
        const DunningCandidate dunning = DunningCandidateFor(read.rows.front(), QDate(2035, 1, 1), 2);
        ASSERT_EQ(dunning.verdict, DunningVerdict::Listed);
        EXPECT_EQ(dunning.cells.value(DunDueDate), QString::fromUtf8(c.due));
    }
}

}  // namespace
