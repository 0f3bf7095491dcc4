// The rules of open items without a window or database: deadlines and the
// discount by payment date, stored numbers with a decimal comma, missing
// payment terms, which invoices are open items and dunning candidates, the
// frame figures, the booking plan with its question, the dunning levels,
// the grouping of letters, the fee and the default interest.
#include "app/documents/openitems/open_items_rules.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::documents::openitems;

// A test constant as an exact decimal (15 significant digits are all it has).
Money MoneyOf(double value) { return Money::ReadStored(QString::number(value, 'g', 15)); }

InvoiceWithTerms Invoice(const char* inklusive, const char* zahlung, const char* datum, const char* skontotage,
                         const char* skonto, const char* nettotage, const char* status = "offen",
                         const char* discountsGranted = "")
{
    InvoiceWithTerms i;
    i.BelegNr = QStringLiteral("R1");
    i.Kundennummer = QStringLiteral("K1");
    i.Adresse = QStringLiteral("Meier GmbH\r\nGasse 1\r\nA-1010 Wien");
    i.Inklusive = QString::fromUtf8(inklusive);
    i.Zahlung = QString::fromUtf8(zahlung);
    i.Datum = QString::fromUtf8(datum);
    i.Skontotage = QString::fromUtf8(skontotage);
    i.Skonto = QString::fromUtf8(skonto);
    i.Nettotage = QString::fromUtf8(nettotage);
    i.Status = QString::fromUtf8(status);
    i.Skontiert = QString::fromUtf8(discountsGranted);
    return i;
}

QDate Day(int d, int m, int y) { return QDate(y, m, d); }

TEST(OpenItemRules, StoredNumbersReadTheCommaAsPoint)
{
    EXPECT_EQ(StoredNumber(QStringLiteral("2,5")), MoneyOf(2.5));
    EXPECT_EQ(StoredNumber(QStringLiteral(" 119.00 ")), MoneyOf(119));
    EXPECT_EQ(StoredNumber(QString()), MoneyOf(0));
    EXPECT_EQ(StoredNumber(QStringLiteral("abc")), MoneyOf(0));
    EXPECT_FALSE(IsNumberText(QStringLiteral("1,2,3")));
    EXPECT_EQ(WholeDays(QStringLiteral("8,9")), 8);
    EXPECT_EQ(WholeDays(QString()), 0);
    EXPECT_EQ(AmountText(MoneyOf(0), 2), QStringLiteral("0.00"));
    EXPECT_EQ(AmountText(MoneyOf(-0.001), 2), QStringLiteral("0.00")); // never "-0.00"
    EXPECT_EQ(AmountText(MoneyOf(2.675), 2), QStringLiteral("2.68"));
    EXPECT_EQ(AmountText(MoneyOf(-2.675), 2), QStringLiteral("-2.68"));
    EXPECT_EQ(AmountText(MoneyOf(0.285), 2), QStringLiteral("0.29"));
    EXPECT_FALSE(StoredDate(QStringLiteral("1.3.2024")));
    EXPECT_FALSE(StoredDate(QStringLiteral("31.02.2024")));
    EXPECT_EQ(*StoredDate(QStringLiteral("01.03.2024")), Day(1, 3, 2024));
}

// The open-items list row of one invoice, by payment date.
TEST(OpenItemRules, OpenItemRowsByTheTable)
{
    struct Case {
        const char* what;
        InvoiceWithTerms invoice;
        QDate paymentDate;
        bool listed;
        const char* open;
        const char* discount;
        const char* discountDeadline;
        const char* netDeadline;
    };
    const Case cases[] = {
        {"discount on the last day", Invoice("119.00", "0", "01.03.2024", "8", "3", "30"), Day(11, 3, 2024), true,
         "119.00", "3.57", "11.03.2024", "31.03.2024"},
        {"none the day after", Invoice("119.00", "0", "01.03.2024", "8", "3", "30"), Day(12, 3, 2024), true,
         "119.00", "0.00", "11.03.2024", "31.03.2024"},
        {"percent with a comma", Invoice("100.00", "", "01.03.2024", "10", "2,5", "30"), Day(2, 3, 2024), true,
         "100.00", "2.50", "13.03.2024", "31.03.2024"},
        {"missing terms row: 0 days, 0 %", Invoice("50.00", "10.00", "01.03.2024", "", "", ""), Day(1, 3, 2024), true,
         "40.00", "0.00", "03.03.2024", "01.03.2024"},
        {"partly paid, paid with a comma", Invoice("100,00", "40,50", "01.03.2024", "8", "3", "30"),
         Day(1, 3, 2024), true, "59.50", "1.79", "11.03.2024", "31.03.2024"},
        {"credit note", Invoice("-20.00", "0", "01.03.2024", "8", "3", "30"), Day(20, 3, 2024), true, "-20.00",
         "0.00", "11.03.2024", "31.03.2024"},
        // A refund takes no cash discount unless the user types one.
        {"credit note within the discount days", Invoice("-24.00", "", "01.03.2024", "8", "2", "30"), Day(5, 3, 2024),
         true, "-24.00", "0.00", "11.03.2024", "31.03.2024"},
        {"fully paid", Invoice("119.00", "119", "01.03.2024", "8", "3", "30"), Day(1, 3, 2024), false, "", "", "", ""},
        // What was written off as discount is no longer open.
        {"paid less discounts granted", Invoice("132.00", "117.60", "01.03.2024", "8", "2", "30", "offen", "2.40"),
         Day(1, 3, 2024), true, "12.00", "0.24", "11.03.2024", "31.03.2024"},
        {"settled by payment and discount", Invoice("120.00", "117.60", "01.03.2024", "8", "2", "30", "offen", "2,40"),
         Day(1, 3, 2024), false, "", "", "", ""},
        {"settled", Invoice("119.00", "0", "01.03.2024", "8", "3", "30", "erledigt"), Day(1, 3, 2024), false, "", "",
         "", ""},
        // Across the change to summer time (31.03.2024) a deadline stays a calendar day.
        {"over the time change", Invoice("10.00", "0", "25.03.2024", "10", "0", "10"), Day(4, 4, 2024), true, "10.00",
         "0.00", "06.04.2024", "04.04.2024"},
    };
    for (const Case& c : cases) {
        const auto item = MakeOpenItem(c.invoice, c.paymentDate, 2, 2);
        ASSERT_EQ(item.has_value(), c.listed) << c.what;
        if (!item)
            continue;
        EXPECT_EQ(item->cells.value(ColOpen), QString::fromUtf8(c.open)) << c.what;
        EXPECT_EQ(item->cells.value(ColDiscount), QString::fromUtf8(c.discount)) << c.what;
        EXPECT_EQ(item->cells.value(ColDiscountDeadline), QString::fromUtf8(c.discountDeadline)) << c.what;
        EXPECT_EQ(item->cells.value(ColNetDeadline), QString::fromUtf8(c.netDeadline)) << c.what;
        // The stored figures stay as stored; the payment column holds what
        // is about to be booked, nothing before the row is ticked (not the
        // sum paid so far).
        EXPECT_EQ(item->cells.value(ColDiscountPercent), c.invoice.Skonto) << c.what;
        EXPECT_EQ(item->cells.value(ColPayment), QString()) << c.what;
        EXPECT_EQ(item->cells.value(ColRest), QString()) << c.what;
    }
}

TEST(OpenItemRules, UnreadableDateListsWithoutDiscountOrDeadlines)
{
    const auto item = MakeOpenItem(Invoice("119.00", "0", "2024-03-01", "8", "3", "30"), Day(1, 3, 2024), 2, 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->cells.value(ColDiscount), QStringLiteral("0.00"));
    EXPECT_EQ(item->cells.value(ColDiscountDeadline), QString());
    EXPECT_EQ(item->cells.value(ColNetDeadline), QString());
}

TEST(OpenItemRules, DiscountFollowsANewPaymentDate)
{
    const auto item = MakeOpenItem(Invoice("119.00", "0", "01.03.2024", "8", "3", "30"), Day(1, 3, 2024), 2, 2);
    ASSERT_TRUE(item);
    EXPECT_EQ(DiscountCellForDate(item->cells, Day(11, 3, 2024), 2), QStringLiteral("3.57"));
    EXPECT_EQ(DiscountCellForDate(item->cells, Day(12, 3, 2024), 2), QStringLiteral("0.00"));
    // "No discount" is written with the amount decimals of the settings.
    EXPECT_EQ(DiscountCellForDate(item->cells, Day(12, 3, 2024), 3), QStringLiteral("0.000"));
    const auto late = MakeOpenItem(Invoice("119.00", "0", "01.03.2024", "8", "3", "30"), Day(1, 4, 2024), 2, 0);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->cells.value(ColDiscount), QStringLiteral("0"));
    EXPECT_EQ(late->cells.value(ColOpen), QStringLiteral("119"));
}

TEST(OpenItemRules, FrameFigures)
{
    const FrameFigures row = FrameForRow(MoneyOf(119), MoneyOf(3.57), QStringLiteral("3"), 2);
    EXPECT_EQ(row.payment, QStringLiteral("115.43"));
    EXPECT_EQ(row.percent, QStringLiteral("3"));
    EXPECT_EQ(FrameForRow(MoneyOf(119), MoneyOf(0), QStringLiteral("3"), 2).percent, QString());

    const FrameFigures byDiscount = FrameFromDiscount(MoneyOf(200), MoneyOf(5), 2);
    EXPECT_EQ(byDiscount.percent, QStringLiteral("2.50"));
    EXPECT_EQ(byDiscount.payment, QStringLiteral("195.00"));
    EXPECT_EQ(byDiscount.rest, QStringLiteral("0.00"));
    EXPECT_EQ(FrameFromDiscount(MoneyOf(0), MoneyOf(5), 2).percent, QString()); // no division by 0

    const FrameFigures byPercent = FrameFromPercent(MoneyOf(119), MoneyOf(2.5), 2);
    EXPECT_EQ(byPercent.discount, QStringLiteral("2.98"));
    EXPECT_EQ(byPercent.payment, QStringLiteral("116.02"));

    // A payment that leaves a rest takes no discount: the rest is what stays open.
    const FrameFigures byPayment = FrameFromPayment({MoneyOf(100), {}, {}}, MoneyOf(3), MoneyOf(90), QStringLiteral("3"), 2);
    EXPECT_EQ(byPayment.rest, QStringLiteral("10.00"));
    EXPECT_EQ(byPayment.discount, QStringLiteral("0.00"));
    EXPECT_EQ(byPayment.percent, QString());
    EXPECT_EQ(byPayment.payment, QStringLiteral("90.00"));
    const FrameFigures settling = FrameFromPayment({MoneyOf(100), {}, {}}, MoneyOf(3), MoneyOf(97), QStringLiteral("3"), 2);
    EXPECT_EQ(settling.rest, QStringLiteral("0.00"));
    EXPECT_EQ(settling.discount, QStringLiteral("3.00"));
    EXPECT_EQ(settling.percent, QStringLiteral("3"));
    // Paid beyond what is open, the discount granted earlier is taken back
    // first: 132.00 of which 117.60 paid and 2.40 granted, 20.00 more paid
    // leaves the customer a credit of 5.60, not 8.00.
    const FrameFigures beyond = FrameFromPayment({MoneyOf(132), MoneyOf(117.60), {MoneyOf(2.40)}}, MoneyOf(0.24),
                                                 MoneyOf(20), QStringLiteral("2"), 2);
    EXPECT_EQ(beyond.rest, QStringLiteral("-5.60"));
    EXPECT_EQ(beyond.discount, QStringLiteral("0.00"));
}

TEST(OpenItemRules, OnlyASumOfExactlyZeroBooksNothing)
{
    EXPECT_TRUE(SumIsBookable(MoneyOf(0.50), 2));
    EXPECT_TRUE(SumIsBookable(MoneyOf(-0.30), 2));
    EXPECT_TRUE(SumIsBookable(MoneyOf(0.01), 2));
    EXPECT_FALSE(SumIsBookable(MoneyOf(0.0), 2));
    EXPECT_FALSE(SumIsBookable(MoneyOf(0.004), 2));
}

// Two ticked invoices of 100.00 and 50.00 and other payments.
TEST(OpenItemRules, BookingPlans)
{
    const std::vector<TickedRow> two = {{QStringLiteral("R1"), MoneyOf(0), MoneyOf(100), MoneyOf(0)}, {QStringLiteral("R2"), MoneyOf(0), MoneyOf(50), MoneyOf(0)}};
    struct Expected {
        double payment, discount, rest;
        const char* status;
    };
    struct Case {
        const char* what;
        std::vector<TickedRow> rows;
        double paymentAmount;
        bool asks;
        DifferenceChoice answer;
        std::vector<Expected> bookings;
    };
    const Case cases[] = {
        {"140 with Yes", two, 140, true, DifferenceChoice::AsDiscount,
         {{90, 10, 0, "erledigt"}, {50, 0, 0, "erledigt"}}},
        {"140 with No", two, 140, true, DifferenceChoice::StaysOpen, {{90, 0, 10, "offen"}, {50, 0, 0, "erledigt"}}},
        {"no amount: paid in full", two, 0, false, DifferenceChoice::NotAsked,
         {{100, 0, 0, "erledigt"}, {50, 0, 0, "erledigt"}}},
        {"exactly allocated", two, 150, false, DifferenceChoice::NotAsked,
         {{100, 0, 0, "erledigt"}, {50, 0, 0, "erledigt"}}},
        // An overpayment is no discount: no question, the whole payment is
        // booked and the invoice stays open with the customer's credit.
        {"overpayment", {{QStringLiteral("R1"), MoneyOf(0), MoneyOf(100), MoneyOf(0)}}, 110, false, DifferenceChoice::StaysOpen,
         {{110, 0, -10, "offen"}}},
        // A shortfall beyond the first row's payment lowers the next rows
        // too, none below 0: no payment against an invoice's open amount.
        {"10 on 100 and 50 with No", two, 10, true, DifferenceChoice::StaysOpen,
         {{0, 0, 100, "offen"}, {10, 0, 40, "offen"}}},
        {"10 on 100 and 50 with Yes", two, 10, true, DifferenceChoice::AsDiscount,
         {{0, 100, 0, "erledigt"}, {10, 40, 0, "erledigt"}}},
        // A credit note refunded in part still owes the rest: no question, open.
        {"credit note refunded in part", {{QStringLiteral("G1"), MoneyOf(0), MoneyOf(-56.18), MoneyOf(0)}}, -20, false,
         DifferenceChoice::StaysOpen, {{-20, 0, -36.18, "offen"}}},
        {"credit note refunded beyond its amount", {{QStringLiteral("G1"), MoneyOf(0), MoneyOf(-56.18), MoneyOf(0)}}, -60, false,
         DifferenceChoice::StaysOpen, {{-60, 0, 3.82, "offen"}}},
        {"credit note refunded in full", {{QStringLiteral("G1"), MoneyOf(0), MoneyOf(-56.18), MoneyOf(0)}}, -56.18, false,
         DifferenceChoice::NotAsked, {{-56.18, 0, 0, "erledigt"}}},
        {"0,50 against one ticked 100", {{QStringLiteral("R1"), MoneyOf(0), MoneyOf(100), MoneyOf(0)}}, 0.5, true, DifferenceChoice::StaysOpen,
         {{0.5, 0, 99.5, "offen"}}},
        // A rest left open takes no discount: it goes back into the rest.
        {"rest from the frame stays open", {{QStringLiteral("R1"), MoneyOf(3), MoneyOf(50), MoneyOf(47)}}, 0, false, DifferenceChoice::NotAsked,
         {{50, 0, 50, "offen"}}},
        {"part payment, No", {{QStringLiteral("R1"), MoneyOf(0.72), MoneyOf(35.28), MoneyOf(0)}}, 2, true,
         DifferenceChoice::StaysOpen, {{2, 0, 34, "offen"}}},
        // A payment covering the open amount pays what the discounts would
        // have written off, in list order; only the remainder is overpaid.
        {"full amount within the discount days", {{QStringLiteral("R1"), MoneyOf(2.40), MoneyOf(117.60), MoneyOf(0)}},
         120, false, DifferenceChoice::StaysOpen, {{120, 0, 0, "erledigt"}}},
        {"beyond the full amount", {{QStringLiteral("R1"), MoneyOf(2.40), MoneyOf(117.60), MoneyOf(0)}}, 125, false,
         DifferenceChoice::StaysOpen, {{125, 0, -5, "offen"}}},
        {"two discounts, one of them paid",
         {{QStringLiteral("R1"), MoneyOf(2), MoneyOf(98), MoneyOf(0)}, {QStringLiteral("R2"), MoneyOf(1), MoneyOf(49), MoneyOf(0)}},
         149, false, DifferenceChoice::StaysOpen, {{100, 0, 0, "erledigt"}, {49, 1, 0, "erledigt"}}},
    };
    for (const Case& c : cases) {
        Money sum;
        for (const TickedRow& r : c.rows)
            sum += r.payment;
        const Money difference = sum - MoneyOf(c.paymentAmount);
        EXPECT_EQ(AsksAboutDifference(sum, MoneyOf(c.paymentAmount), 2), c.asks) << c.what;
        const auto plan = PlanBookings(c.rows, difference, c.answer, 2);
        ASSERT_EQ(plan.size(), c.bookings.size()) << c.what;
        for (size_t i = 0; i < plan.size(); ++i) {
            EXPECT_EQ(plan[i].payment, MoneyOf(c.bookings[i].payment)) << c.what << " row " << i;
            EXPECT_EQ(plan[i].discount, MoneyOf(c.bookings[i].discount)) << c.what << " row " << i;
            EXPECT_EQ(plan[i].rest, MoneyOf(c.bookings[i].rest)) << c.what << " row " << i;
            EXPECT_EQ(plan[i].status, QString::fromUtf8(c.bookings[i].status)) << c.what << " row " << i;
        }
    }
}

// Settled is a rest of 0, nothing else: an overpayment stays open with the
// customer's credit, a credit note owing the customer money is open like an
// invoice the customer still owes.
TEST(OpenItemRules, SettledOrOverpaidAndTheKindOfADifference)
{
    struct Case {
        double total, rest;
        bool settled;
        double overpaid;
    };
    const Case cases[] = {
        {100, 0, true, 0},       {100, 0.004, true, 0}, {100, 10, false, 0},       {100, -10, false, 10},
        {-56.18, -36.18, false, 0}, {-56.18, 0, true, 0}, {-56.18, 3.82, false, 3.82}, {0, 5, false, 0},
        {0, -5, false, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSettled(MoneyOf(c.rest), 2), c.settled) << c.total << " rest " << c.rest;
        EXPECT_EQ(Overpaid(MoneyOf(c.total), MoneyOf(c.rest), 2), MoneyOf(c.overpaid)) << c.total << " rest " << c.rest;
    }
    EXPECT_EQ(KindOfDifference(MoneyOf(150), MoneyOf(0), 2), DifferenceKind::None);       // no amount: paid in full
    EXPECT_EQ(KindOfDifference(MoneyOf(150), MoneyOf(150), 2), DifferenceKind::None);
    EXPECT_EQ(KindOfDifference(MoneyOf(150), MoneyOf(140), 2), DifferenceKind::Shortfall);
    EXPECT_EQ(KindOfDifference(MoneyOf(100), MoneyOf(110), 2), DifferenceKind::Overpayment);
    EXPECT_EQ(KindOfDifference(MoneyOf(-56.18), MoneyOf(-20), 2), DifferenceKind::Shortfall);
    EXPECT_EQ(KindOfDifference(MoneyOf(-56.18), MoneyOf(-60), 2), DifferenceKind::Overpayment);
}

TEST(DunningRules, CandidatesFromTheirDueDay)
{
    const InvoiceWithTerms due = Invoice("119.00", "19.00", "01.03.2024", "8", "3", "30");
    const DunningCandidate onDueDay = DunningCandidateFor(due, Day(31, 3, 2024), 2);
    ASSERT_EQ(onDueDay.verdict, DunningVerdict::Listed);
    EXPECT_EQ(onDueDay.cells, QStringList({"K1", "Meier GmbH  |  Gasse 1  |  A-1010 Wien", "1", "R1", "01.03.2024",
                                           "31.03.2024", "119.00", "100.00", "19.00"}));
    EXPECT_EQ(DunningCandidateFor(due, Day(30, 3, 2024), 2).verdict, DunningVerdict::NotDue);
    EXPECT_EQ(DunningCandidateFor(Invoice("119.00", "119.00", "01.03.2024", "", "", "30"), Day(1, 5, 2024), 2).verdict,
              DunningVerdict::NotOpen);
    EXPECT_EQ(DunningCandidateFor(Invoice("-5.00", "0", "01.03.2024", "", "", "30"), Day(1, 5, 2024), 2).verdict,
              DunningVerdict::NotOpen);
    EXPECT_EQ(DunningCandidateFor(Invoice("5.00", "0", "01.03.2024", "", "", "30", "erledigt"), Day(1, 5, 2024), 2)
                  .verdict,
              DunningVerdict::NotOpen);
    EXPECT_EQ(DunningCandidateFor(Invoice("5.00", "0", "kein Datum", "", "", "30"), Day(1, 5, 2024), 2).verdict,
              DunningVerdict::UnreadableDate);
    // Missing terms: due on the invoice's own date.
    EXPECT_EQ(DunningCandidateFor(Invoice("5.00", "0", "01.03.2024", "", "", ""), Day(1, 3, 2024), 2).verdict,
              DunningVerdict::Listed);
}

TEST(DunningRules, Levels)
{
    EXPECT_EQ(NextDunningLevel(QString()), 1);
    EXPECT_EQ(NextDunningLevel(QStringLiteral("2")), 3);
    struct Case {
        const char* typed;
        int level; // 0: refused
    };
    const Case cases[] = {{"1", 1}, {" 2 ", 2}, {"10", 10}, {"", 0}, {"0", 0}, {"-1", 0}, {"1.5", 0}, {"2,0", 0},
                          {"abc", 0}, {"99999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(TypedDunningLevel(QString::fromUtf8(c.typed)).value_or(0), c.level) << c.typed;
    EXPECT_EQ(DunningTitleIndex(QStringLiteral("1")), 12);
    EXPECT_EQ(DunningTitleIndex(QStringLiteral("2")), 13);
    EXPECT_EQ(DunningTitleIndex(QStringLiteral("3")), 14);
    EXPECT_EQ(DunningFormType(QStringLiteral("2")), QStringLiteral("2. Mahnung"));
    EXPECT_EQ(DunningFormType(QStringLiteral("7")), QStringLiteral("3. Mahnung"));
}

TEST(DunningRules, LettersGroupByCustomerWhateverTheOrder)
{
    auto row = [](const char* customer, const char* level, const char* invoice) {
        DunningRow r;
        r.customer = QString::fromUtf8(customer);
        r.level = QString::fromUtf8(level);
        r.invoice = QString::fromUtf8(invoice);
        return r;
    };
    // Sorted by level, the rows of K1 lie apart.
    const auto letters = GroupLettersByCustomer({row("K1", "1", "R1"), row("K2", "1", "R2"), row("K1", "2", "R3")});
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_EQ(letters[0].customer, QStringLiteral("K1"));
    EXPECT_EQ(letters[0].level, QStringLiteral("1"));
    ASSERT_EQ(letters[0].rows.size(), 2u);
    EXPECT_EQ(letters[0].rows[1].invoice, QStringLiteral("R3"));
    EXPECT_EQ(letters[1].customer, QStringLiteral("K2"));
}

TEST(DunningRules, FeeAndInterest)
{
    EXPECT_EQ(DunningFee(QStringLiteral("2"), QStringLiteral("5.50"), 2), MoneyOf(11));
    EXPECT_EQ(DunningFee(QStringLiteral("2"), QStringLiteral("5,50"), 2), MoneyOf(11));
    EXPECT_EQ(DunningFee(QStringLiteral("1"), QStringLiteral(""), 2), MoneyOf(0));
    EXPECT_EQ(StoredNumber(QStringLiteral("8,5")), MoneyOf(8.5));
    // 1000.00 open, 36 days overdue (across the change to summer time), 5 %.
    const int days = OverdueDays(Day(1, 3, 2024), Day(6, 4, 2024));
    EXPECT_EQ(days, 36);
    EXPECT_EQ(AmountText(DefaultInterest(MoneyOf(1000), days, MoneyOf(5)), 2), QStringLiteral("4.93"));
    EXPECT_EQ(OverdueDays(Day(10, 3, 2024), Day(1, 3, 2024)), 0);
}

}  // namespace
