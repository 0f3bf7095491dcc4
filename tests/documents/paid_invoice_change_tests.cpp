// A position's figures and a paid invoice changed afterwards, through the
// stores every way of changing a position uses: a discount outside 0..100 %
// and an amount beyond the money range are refused wherever they come from,
// and a settled invoice whose total grows beyond what was paid and written
// off is open again, so the difference reaches open items and dunning.
#include "app/documents/dialogs/dialog_store.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_status_store.h"
#include "app/base/open_amount.h"
#include "app/documents/openitems/open_items_store.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
using testsupport::Row;

class PaidInvoiceChange : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        fresh.Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("A")}, {S("Artikelbezeichnung"), S("Schraube")},
                                    {S("Lagerstand"), S("100")}});
        testsupport::SeedCountedStock(fresh, S("A"), S("100"));
        // The head as the desk stores it: no payment yet (Zahlung NULL).
        fresh.Insert(S("Rechnung_Head"), {{S("BelegNr"), S("1")}, {S("Datum"), S("14.12.2026")},
                                          {S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")},
                                          {S("ZK"), S("")}, {S("Benutzer"), S("Chef")}, {S("Status"), S("offen")}});
    }

    PositionSaveRequest Request(const char* posNr, const char* quantity, const char* price = "10",
                                const QString& number = S("1"))
    {
        return testsupport::PositionRequest({.number = number, .posNr = S(posNr), .article = S("A"),
                                             .text = S("Schraube"), .quantity = S(quantity), .price = S(price),
                                             .journalDate = S("14.12.2026")});
    }
    // Every position of invoice 1 deleted as the desk deletes them, so that
    // a case starts again from an empty invoice.
    void DeletePositions()
    {
        for (const Row& row : fresh.Rows(S("SELECT PosNr FROM Rechnung_Pos WHERE BelegNr = '1'"))) {
            PositionDeleteRequest del;
            del.number = S("1");
            del.posNr = row[0].second;
            del.journalDate = S("14.12.2026");
            ASSERT_EQ(DeletePosition(del).outcome, PositionDeleteOutcome::Deleted);
        }
    }
    QString HeadValue(const char* column)
    {
        return fresh.Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = '1'").arg(S(column)));
    }
    // Pays the invoice as the open-items window books it: `payment` and
    // `discount` that together settle the open amount.
    void Pay(const char* payment, const char* discount)
    {
        openitems::PaymentBooking b;
        b.invoice = S("1");
        b.payment = platform::Money::ReadStored(S(payment));
        b.discount = platform::Money::ReadStored(S(discount));
        b.shownOpen = platform::Money::ReadStored(HeadValue("Inklusive"));
        const openitems::BookingOutcome booked = openitems::StorePayments(0, {b}, S("ZB-1"), S("15.12.2026"), 2);
        ASSERT_TRUE(booked.ok) << booked.error.toStdString();
        ASSERT_EQ(HeadValue("Status"), S("erledigt"));
    }

    testsupport::FreshDatabase fresh;
};

// Invoice of 12.00 (one position, 10.00 + 20 % VAT) paid 11.64 with 0.36
// discount. Each way of raising its total opens it again with the amount
// now open; leaving it as it is keeps it settled.
TEST_F(PaidInvoiceChange, ASettledInvoiceRaisedBeyondWhatWasPaidIsOpenAgain)
{
    struct Case {
        const char* what;
        std::function<RetotalResult(const PositionSaveResult& first)> change;
        const char* total;
        const char* status;
        const char* reopenedWith;
    };
    const Case cases[] = {
        {"a position added at the desk or the touch panel",
         [&](const PositionSaveResult&) { return SavePosition(Request("2", "1")).totals; }, "24.00", "offen", "12.00"},
        {"a position's quantity raised",
         [&](const PositionSaveResult& first) {
             PositionSaveRequest r = Request("1", "3");
             r.loaded = LoadedPosition{first.position.PosNr, first.position.Menge, {}, {}};
             return SavePosition(r).totals;
         },
         "36.00", "offen", "24.00"},
        {"a price raised in the calculation dialog",
         [&](const PositionSaveResult&) {
             RetotalResult shown;
             const CalculationWrite write = ApplyCalculation(DocumentKind::Invoice, S("1"), {{S("1"), S("20"), S(""), S("5")}}, 0, 2);
             EXPECT_TRUE(write.ok) << write.error.toStdString();
             shown.outcome = RetotalOutcome::Saved;
             shown.reopenedWithOpen = write.reopenedWithOpen;
             return shown;
         },
         "24.00", "offen", "12.00"},
        {"the same total saved again", [&](const PositionSaveResult&) { return RetotalDocument(DocumentKind::Invoice, S("1"), 2); },
         "12.00", "erledigt", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeletePositions();
        fresh.Execute(S("DELETE FROM Zahlungseingang"));
        fresh.Execute(S("UPDATE Rechnung_Head SET Zahlung = NULL, Status = 'offen'"));
        const PositionSaveResult first = SavePosition(Request("1", "1"));
        ASSERT_EQ(first.outcome, PositionSaveOutcome::Saved);
        ASSERT_EQ(HeadValue("Inklusive"), S("12.00"));
        Pay("11.64", "0.36");
        const RetotalResult after = c.change(first);
        EXPECT_EQ(HeadValue("Inklusive"), S(c.total));
        EXPECT_EQ(HeadValue("Status"), S(c.status));
        EXPECT_EQ(after.reopenedWithOpen, S(c.reopenedWith));
    }
}

// Deleting a position of a settled invoice lowers its total below what was
// paid: it is open again with the customer's credit, and the result says by
// how much it is over-settled.
TEST_F(PaidInvoiceChange, LoweredBelowWhatWasPaidItIsOpenWithACredit)
{
    ASSERT_EQ(SavePosition(Request("1", "1")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request("2", "1")).outcome, PositionSaveOutcome::Saved);
    Pay("24.00", "0.00");
    PositionDeleteRequest del;
    del.number = S("1");
    del.posNr = S("2");
    del.journalDate = S("15.12.2026");
    const PositionDeleteResult deleted = DeletePosition(del);
    ASSERT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted);
    EXPECT_EQ(HeadValue("Inklusive"), S("12.00"));
    EXPECT_EQ(HeadValue("Status"), S("offen"));
    EXPECT_EQ(deleted.totals.reopenedWithOpen, QString());
    EXPECT_EQ(deleted.totals.overSettledBy, S("12.00"));
}

// An invoice paid in part and lowered to what was paid: nothing is open any
// more, so it is settled; lowered further it is over-settled by the
// difference and open again with the customer's credit. An invoice nobody paid keeps its status whatever its total.
TEST_F(PaidInvoiceChange, AnOpenInvoiceLoweredToWhatWasPaidIsSettled)
{
    ASSERT_EQ(SavePosition(Request("1", "3")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(HeadValue("Inklusive"), S("36.00"));
    fresh.Execute(S("UPDATE Rechnung_Head SET Zahlung = '24.00' WHERE BelegNr = '1'"));
    PositionSaveRequest lower = Request("1", "2");
    lower.loaded = LoadedPosition{S("1"), S("3"), {}, {}};
    const PositionSaveResult lowered = SavePosition(lower);
    ASSERT_EQ(lowered.outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(HeadValue("Status"), S("erledigt"));
    EXPECT_EQ(lowered.totals.overSettledBy, QString());
    lower = Request("1", "1");
    lower.loaded = LoadedPosition{S("1"), S("2"), {}, {}};
    EXPECT_EQ(SavePosition(lower).totals.overSettledBy, S("12.00"));
    EXPECT_EQ(HeadValue("Status"), S("offen"));

    fresh.Execute(S("UPDATE Rechnung_Head SET Zahlung = NULL, Status = 'offen' WHERE BelegNr = '1'"));
    lower = Request("1", "1", "5");
    lower.loaded = LoadedPosition{S("1"), S("1"), {}, {}};
    ASSERT_EQ(SavePosition(lower).outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(HeadValue("Inklusive"), S("6.00"));
    EXPECT_EQ(HeadValue("Status"), S("offen"));
}

// What was granted on an invoice (a cash discount of its payment, a
// write-off of its open amount or of the customer's credit, booked when it
// was set "erledigt" by hand) settled the total it had then. Its total
// changed, the invoice is decided again from what was paid and granted, the
// same way whatever settled it: a grant covers what the new total leaves
// open in its own direction and never more, so a discount or a debt written
// off never becomes money the shop owes, and a credit written off never
// becomes a debt; what it no longer covers is taken back. Every road that
// changes a total comes here (desk and touch entry positions, head changes
// that re-total, the calculation dialog): a position saved stands for them.
TEST_F(PaidInvoiceChange, AChangedTotalIsSettledFromWhatWasPaidAndGranted)
{
    enum class Then { Pay, PayAndSetDone, SetDone };
    struct Case {
        const char* what;
        const char* quantity;        // of the one position: 10.00 + 20 % VAT each
        Then then;
        const char* payment;         // booked in the open items (no payment: "")
        const char* discount;        // the payment's discount
        const char* newQuantity;     // the position changed to
        const char* newPrice;
        // After the change:
        const char* total, *status, *granted, *reopenedWith, *overSettledBy;
    };
    const Case cases[] = {
        {"a discount, the total raised: it stays, the rise is open", "1", Then::Pay, "11.64", "0.36", "2", "10",
         "24.00", "offen", "0.36", "12.00", ""},
        {"a discount, the total lowered to the payment: it is settled by the payment alone", "1", Then::Pay, "11.64",
         "0.36", "1", "9.70", "11.64", "erledigt", "0.00", "", ""},
        {"a discount, the total lowered below the payment: the customer's credit is what he paid beyond", "1",
         Then::Pay, "11.64", "0.36", "1", "5", "6.00", "offen", "0.00", "", "5.64"},
        {"a discount, the total turned below 0: the shop owes what he paid and what the new total credits", "1",
         Then::Pay, "1.00", "11.00", "-2", "10", "-24.00", "offen", "0.00", "-25.00", ""},
        {"a debt written off by hand, the total raised: the rise is open", "1", Then::PayAndSetDone, "5.00", "", "2",
         "10", "24.00", "offen", "7.00", "12.00", ""},
        {"a debt written off by hand, the total lowered: only what is still owed stays written off", "1",
         Then::PayAndSetDone, "5.00", "", "1", "5", "6.00", "erledigt", "1.00", "", ""},
        {"a debt written off by hand, the total lowered below the payment: nothing stays written off", "1",
         Then::PayAndSetDone, "5.00", "", "1", "2.5", "3.00", "offen", "0.00", "", "2.00"},
        {"a credit written off by hand, a line of nothing: nothing changes", "1", Then::PayAndSetDone, "100.00", "",
         "1", "10", "12.00", "erledigt", "-88.00", "", ""},
        {"a credit written off by hand, the total raised: it is met from the credit", "1", Then::PayAndSetDone,
         "100.00", "", "2", "10", "24.00", "erledigt", "-76.00", "", ""},
        {"a credit written off by hand, the total lowered: the customer's credit is what it was lowered by", "1",
         Then::PayAndSetDone, "100.00", "", "1", "5", "6.00", "offen", "-88.00", "", "6.00"},
        {"a credit note of -12.00 set done by hand (its refund written off), made an invoice: what it bills is open",
         "-1",
         Then::SetDone, "", "", "1", "10", "12.00", "offen", "0.00", "12.00", ""},
        {"nothing paid or granted, set done at nothing and a line added: the line is open", "0", Then::SetDone, "",
         "", "1", "10", "12.00", "offen", "0.00", "12.00", ""},
    };
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString invoice = QString::number(++number);
        fresh.Insert(S("Rechnung_Head"), {{S("BelegNr"), invoice}, {S("Datum"), S("14.12.2026")},
                                          {S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")},
                                          {S("ZK"), S("")}, {S("Benutzer"), S("Chef")}, {S("Status"), S("offen")}});
        const PositionSaveResult first = SavePosition(Request("1", c.quantity, "10", invoice));
        ASSERT_EQ(first.outcome, PositionSaveOutcome::Saved) << first.error.toStdString();
        const auto head = [&](const char* column) {
            return fresh.Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = ?").arg(S(column)), {invoice});
        };
        if (*c.payment) {
            openitems::PaymentBooking b;
            b.invoice = invoice;
            b.payment = platform::Money::ReadStored(S(c.payment));
            b.discount = platform::Money::ReadStored(S(*c.discount ? c.discount : "0"));
            b.shownOpen = platform::Money::ReadStored(head("Inklusive"));
            const openitems::BookingOutcome booked = openitems::StorePayments(0, {b}, S("ZB-1"), S("15.12.2026"), 2);
            ASSERT_TRUE(booked.ok) << booked.error.toStdString();
        }
        if (c.then != Then::Pay) {
            // "erledigt" in the status dialog, its question about the open
            // amount answered yes.
            StatusChangeRequest done;
            done.kind = DocumentKind::Invoice;
            done.number = invoice;
            done.newStatus = S("erledigt");
            done.date = S("15.12.2026");
            StatusChangeResult asked = ChangeStoredStatus(done);
            if (asked.outcome == StatusChangeOutcome::Question) {
                done.agreed = true;
                done.agreedOpenAmount = asked.openAmount;
                asked = ChangeStoredStatus(done);
            }
            ASSERT_EQ(asked.outcome, StatusChangeOutcome::Changed) << asked.error.toStdString();
        }
        ASSERT_EQ(head("Status"), S("erledigt"));
        const QString paid = head("Zahlung");

        PositionSaveRequest change = Request("1", c.newQuantity, c.newPrice, invoice);
        change.loaded = LoadedPosition{first.position.PosNr, first.position.Menge, {}, {}};
        const PositionSaveResult changed = SavePosition(change);
        ASSERT_EQ(changed.outcome, PositionSaveOutcome::Saved) << changed.error.toStdString();
        EXPECT_EQ(head("Inklusive"), S(c.total));
        EXPECT_EQ(head("Status"), S(c.status));
        EXPECT_EQ(head("Zahlung"), paid) << "what was paid stays paid";
        const platform::Money granted = DiscountsGranted(
            fresh.Value(S("SELECT group_concat(Skonto, '|') FROM Zahlungseingang WHERE RechnungNr = ?"), {invoice}));
        EXPECT_EQ(granted.ToText(2), S(c.granted));
        EXPECT_EQ(changed.totals.reopenedWithOpen, S(c.reopenedWith));
        EXPECT_EQ(changed.totals.overSettledBy, S(c.overSettledBy));
    }
}

// A discount settles what the customer left unpaid: one who then pays
// beyond what is open (a settled invoice raised by a line, paid again) has
// paid the discounted amount after all. What he paid beyond takes the
// discount back, at most in full, before any of it is his credit; a total
// lowered below what he paid afterwards does the same. Invoice of 12.00
// paid 11.64 with 0.36 discount, a second line of 12.00 added.
TEST_F(PaidInvoiceChange, APaymentBeyondWhatIsOpenTakesTheDiscountBackBeforeItIsCredit)
{
    struct Case {
        const char* what;
        const char* payment; // on the 12.00 open after the line was added
        bool lineDeleted;    // then the added line deleted again
        const char* granted, *status, *overpaid;
    };
    const Case cases[] = {
        {"paid what is open: the discount stands", "12.00", false, "0.36", "erledigt", ""},
        {"paid 0.20 beyond: the discount is 0.16", "12.20", false, "0.16", "erledigt", ""},
        {"paid 1.00 beyond: the discount is gone, 0.64 is credit", "13.00", false, "0.00", "offen", "0.64"},
        {"paid what is open, the line deleted: the discount is gone, all he paid beyond is credit", "12.00", true,
         "0.00", "offen", "11.64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeletePositions();
        fresh.Execute(S("DELETE FROM Zahlungseingang"));
        fresh.Execute(S("UPDATE Rechnung_Head SET Zahlung = NULL, Status = 'offen'"));
        ASSERT_EQ(SavePosition(Request("1", "1")).outcome, PositionSaveOutcome::Saved);
        Pay("11.64", "0.36");
        ASSERT_EQ(SavePosition(Request("2", "1")).totals.reopenedWithOpen, S("12.00"));
        openitems::PaymentBooking b;
        b.invoice = S("1");
        b.payment = platform::Money::ReadStored(S(c.payment));
        b.shownOpen = platform::Money::ReadStored(S("12.00"));
        const openitems::BookingOutcome booked = openitems::StorePayments(0, {b}, S("ZB-2"), S("16.12.2026"), 2);
        ASSERT_TRUE(booked.ok) << booked.error.toStdString();
        QString overpaid = booked.overpaid.empty() ? QString() : booked.overpaid.front().second.ToText(2);
        if (c.lineDeleted) {
            PositionDeleteRequest del;
            del.number = S("1");
            del.posNr = S("2");
            del.journalDate = S("16.12.2026");
            const PositionDeleteResult deleted = DeletePosition(del);
            ASSERT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted);
            overpaid = deleted.totals.overSettledBy;
        }
        const platform::Money granted = DiscountsGranted(
            fresh.Value(S("SELECT group_concat(Skonto, '|') FROM Zahlungseingang WHERE RechnungNr = '1'")));
        EXPECT_EQ(granted.ToText(2), S(c.granted));
        EXPECT_EQ(HeadValue("Status"), S(c.status));
        EXPECT_EQ(overpaid, S(c.overpaid));
    }
}

// Whatever brings a discount or figures to a position (typed at the desk, a
// special price, the touch pad, the till, the calculation dialog), the store
// refuses what cannot be stored true, with a German message, and stores
// nothing.
TEST_F(PaidInvoiceChange, FiguresOutsideTheirRangeAreRefusedEverywhere)
{
    struct Case {
        const char* what;
        const char* discount1;
        const char* discount2;
        const char* quantity;
        const char* price;
        bool touch;
        const char* refusal; // "" = stored
    };
    const QString discount = InvalidDiscountText;
    const QString range = AmountOutOfRangeText;
    const Case cases[] = {
        {"120 % from a special price list", "120", "", "1", "0.50", false, "discount"},
        {"120 % at the touch panel", "120", "", "1", "0.50", true, "discount"},
        {"second discount 100.5 %", "", "100,5", "1", "10", false, "discount"},
        {"a negative discount", "-5", "", "1", "10", false, "discount"},
        {"price and quantity of twelve digits", "", "", "999999999999", "999999999999", false, "range"},
        {"the same at the touch panel", "", "", "999999999999", "999999999999", true, "range"},
        {"100 % is a free position", "100", "", "1", "10", false, ""},
        {"the largest amount that fits", "", "", "1", "999999999999", false, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PositionSaveRequest r = Request(QByteArray::number(++n).constData(), c.quantity, c.price);
        r.entry.Rabatt = S(c.discount1);
        r.entry.Rabatt2 = S(c.discount2);
        r.entry.Mwst = S("0");
        r.touch = c.touch;
        const QString before = fresh.Value(S("SELECT COUNT(*) FROM Rechnung_Pos"));
        const PositionSaveResult saved = SavePosition(r);
        if (!*c.refusal) {
            EXPECT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
            continue;
        }
        EXPECT_EQ(saved.outcome, PositionSaveOutcome::FiguresRefused);
        EXPECT_EQ(saved.error, std::string(c.refusal) == "discount" ? discount : range);
        EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Rechnung_Pos")), before);
    }
    // The calculation dialog's write refuses the same discount.
    DeletePositions();
    ASSERT_EQ(SavePosition(Request("1", "1")).outcome, PositionSaveOutcome::Saved);
    const CalculationWrite write = ApplyCalculation(DocumentKind::Invoice, S("1"), {{S("1"), S("10"), S("120"), S("5")}}, 0, 2);
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.failedStep, CalcStep::Refused);
    EXPECT_EQ(write.error, discount);
    EXPECT_EQ(fresh.Value(S("SELECT Rabatt FROM Rechnung_Pos")), S("0.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Inklusive FROM Rechnung_Head")), S("12.00"));
}

// A document's total may hold no more than any amount (999999999999.99):
// every road that adds or changes positions refuses the change that would
// carry the net or the gross total beyond it, says so and stores nothing;
// a document already beyond (stored before) may still shrink.
TEST_F(PaidInvoiceChange, ATotalBeyondTheRangeIsRefusedOnEveryRoad)
{
    const QString refusal = TotalOutOfRangeText;
    const auto positions = [&] { return fresh.Value(S("SELECT group_concat(PosNr || ':' || Menge, '|') FROM Rechnung_Pos")); };
    // 400000000000 x 1.50 + 20 % VAT: 600000000000.00 net, 720000000000.00 gross.
    ASSERT_EQ(SavePosition(Request("1", "400000000000", "1.50")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(HeadValue("Betrag"), S("600000000000.00"));

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a second position (desk, touch entry, till; the calculation dialog writes through the same totals)",
         [&] {
             const PositionSaveResult saved = SavePosition(Request("2", "400000000000", "1.50"));
             EXPECT_EQ(saved.outcome, PositionSaveOutcome::FiguresRefused);
             EXPECT_EQ(saved.error, refusal);
         }},
        {"the gross alone beyond: a second position of 700000000000 x 0.50",
         [&] {
             const PositionSaveResult saved = SavePosition(Request("2", "700000000000", "0.50"));
             EXPECT_EQ(saved.outcome, PositionSaveOutcome::FiguresRefused);
             EXPECT_EQ(saved.error, refusal);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(positions(), S("1:400000000000"));
        EXPECT_EQ(HeadValue("Betrag"), S("600000000000.00"));
        EXPECT_EQ(HeadValue("Inklusive"), S("720000000000.00"));
    }

    // Two delivery notes of 600000000000.00 each into one invoice.
    for (const char* number : {"1", "2"}) {
        fresh.Insert(S("Lieferschein_Head"), {{S("BelegNr"), S(number)}, {S("Datum"), S("14.12.2026")},
                                              {S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")},
                                              {S("Status"), S("offen")}, {S("Betrag"), S("600000000000.00")},
                                              {S("Inklusive"), S("720000000000.00")}});
        fresh.Insert(S("Lieferschein_Pos"), {{S("BelegNr"), S(number)}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A")},
                                             {S("Artikelbezeichnung"), S("Schraube")}, {S("Menge"), S("400000000000.00")},
                                             {S("Preis"), S("1.50")}, {S("Mwst"), S("20")},
                                             {S("Gesamt"), S("600000000000.00")}, {S("Mwst_Betrag"), S("120000000000.00")},
                                             {S("Brutto"), S("720000000000.00")}});
    }
    fresh.Execute(QStringLiteral("UPDATE Einstellungen SET %1 = '1'").arg(KindInfo(DocumentKind::Invoice).CounterColumn()));
    FollowUpRequest collective;
    collective.source = DocumentKind::DeliveryNote;
    collective.sourceNumbers = {S("1"), S("2")};
    collective.headNumber = S("1");
    collective.date = S("15.12.2026");
    const FollowUpResult made = CreateFollowUpDocument(collective);
    EXPECT_EQ(made.outcome, FollowUpOutcome::TotalOutOfRange);
    EXPECT_EQ(made.error, refusal);
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Rechnung_Head")), S("1"));
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(Status) FROM Lieferschein_Head")), S("offen,offen"));

    // An invoice stored beyond the range before this rule may shrink.
    fresh.Insert(S("Rechnung_Pos"), {{S("BelegNr"), S("1")}, {S("PosNr"), S("2")}, {S("ArtNr"), S("A")},
                                     {S("Menge"), S("1.00")}, {S("Preis"), S("1000000000000.00")}, {S("Mwst"), S("20")},
                                     {S("Gesamt"), S("1000000000000.00")}, {S("Mwst_Betrag"), S("200000000000.00")},
                                     {S("Brutto"), S("1200000000000.00")}});
    fresh.Execute(S("UPDATE Rechnung_Head SET Betrag = '1600000000000.00', Inklusive = '1920000000000.00'"));
    PositionSaveRequest lower = Request("1", "100", "1.50");
    lower.loaded = LoadedPosition{S("1"), S("400000000000.00"), {}, {}};
    const PositionSaveResult lowered = SavePosition(lower);
    EXPECT_EQ(lowered.outcome, PositionSaveOutcome::Saved) << lowered.error.toStdString();
    EXPECT_EQ(HeadValue("Betrag"), S("1000000000150.00"));
}

}  // namespace

// A line stored with one decimal of a quantity (1.5), priced anew in the
// calculation dialog after the decimals of a quantity were set to none
// elsewhere: its total is the stored quantity times the new price (30.00),
// not the quantity rounded (40.00), so the line still follows from what it
// stores and its stock movement.
TEST_F(PaidInvoiceChange, ACalculationAfterFewerQuantityDecimalsWereSetKeepsTheStoredQuantity)
{
    PositionSaveRequest first = Request("1", "1,5");
    first.qtyDecimals = 1;
    ASSERT_EQ(SavePosition(first).outcome, PositionSaveOutcome::Saved);
    const CalculationWrite write = ApplyCalculation(DocumentKind::Invoice, S("1"), {{S("1"), S("20"), S(""), S("5")}}, 0, 2);
    ASSERT_TRUE(write.ok) << write.error.toStdString();
    EXPECT_EQ(fresh.Value(S("SELECT Menge || ' ' || Gesamt || ' ' || Brutto FROM Rechnung_Pos WHERE BelegNr = '1'")),
              S("1.5 30.00 36.00"));
    EXPECT_EQ(HeadValue("Betrag"), S("30.00"));
}
