// Document amounts to the cent, through the position store and the document
// print on a real database: half cents of the VAT, discounts, credit notes
// and gross-priced positions store what a person computes by hand, and on
// generated documents the printed net and VAT lines add up to the printed
// gross, which is the stored head gross and the open item.
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/position_rules.h"
#include "app/documents/position_store.h"
#include "app/documents/print/document_print.h"
#include "app/loop/process_state.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "platform/print/print.h"
#include "platform/print/print_testing.h"
#include "platform/text/money.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <random>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
using platform::Money;
namespace pp = platform::print;
namespace pt = platform::print::testing;

// Reads an amount in the stored text form, as returned by HeadValue, so head columns can be
// compared as Money and re-printed with ToText(2).
Money M(const QString& text) { return Money::ReadStored(text); }

class DocumentMoney : public testsupport::ShopCheckedTest {
protected:
    // Every test starts from the same shop: 2 amount decimals, 3 quantity decimals, EUR, no
    // foreign currency, all print options off, customer K1 and article A, which each saved
    // position references.
    void SetUp() override
    {
        // Process state is reset both here and in TearDown, so nothing left by an earlier test
        // reaches this one or the next.
        loop::ResetProcessState();
        LoadDocLabels();
        // With no document copies configured, the print hook records one job per PrintDocument
        // call.
        Settings.DocCopies.clear();
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 3;
        Settings.Currency = S("EUR");
        Settings.ForeignCurrency.clear();
        // Tests that switch on VAT per position or the centred footer set only that entry, so
        // every other option must start at zero.
        Settings.PrintOptions.fill(0);
        Settings.PrintPictureByType.fill(0);
        // The database currency must be EUR as well, because ReadPrintedTotals and the layout test
        // look for captions ending in "EUR".
        fresh.Execute(S("UPDATE Einstellungen SET Waehrung = 'EUR'"));
        // The company name is what the layout test uses to recognise the footer line, which starts
        // with it followed by spaces and a bar.
        fresh.Execute(S("UPDATE Firmenstamm SET Name1 = 'Muster Handel GmbH', Ort = 'Berlin'"));
        fresh.Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("A")}, {S("Artikelbezeichnung"), S("Ware")},
                                    {S("Lagerstand"), S("0")}, {S("Mindestbestand"), S("kein Bestand")}});
    }
    void TearDown() override
    {
        // The base class TearDown runs first, then the process state is reset again for the next
        // test.
        ShopCheckedTest::TearDown();
        loop::ResetProcessState();
    }

    // Inserts an open invoice head for customer K1 with the same date that Save passes as its
    // journal date. Its Betrag and Inklusive columns are what HeadValue reads back after the
    // positions are saved.
    void Head(const QString& number)
    {
        ASSERT_TRUE(fresh.Insert(S("Rechnung_Head"), {{S("BelegNr"), number}, {S("Datum"), S("14.12.2026")},
                                                      {S("Kundennummer"), S("K1")}, {S("Adresse"), S("Meier")},
                                                      {S("Status"), S("offen")}}));
    }

    // Saves one invoice position through SavePosition with every value as typed text. An empty
    // gross means no typed gross price, and an empty discount means none. Quantity decimals follow
    // the settings (3), while amount decimals are fixed at 2.
    PositionSaveResult Save(const QString& number, int posNr, const QString& price, const QString& quantity,
                            const QString& d1, const QString& d2, const QString& vat, const QString& gross)
    {
        PositionSaveRequest r;
        r.kind = DocumentKind::Invoice;
        r.number = number;
        r.entry.PosNr = QString::number(posNr);
        r.entry.ArtNr = S("A");
        r.entry.Artikelbezeichnung = S("Ware ") + QString::number(posNr);
        r.entry.Menge = quantity;
        r.entry.Preis = price;
        r.entry.Rabatt = d1;
        r.entry.Rabatt2 = d2;
        r.entry.Mwst = vat;
        r.entry.GrossPreis = gross;
        r.journalDate = S("14.12.2026");
        r.journalText = S("RE ") + number;
        r.qtyDecimals = Settings.QtyDecimals;
        r.amountDecimals = 2;
        return SavePosition(r);
    }

    QString HeadValue(const QString& number, const char* column)
    {
        // The column name is spliced into the SQL text, so only literal column names are passed;
        // the document number is bound as a parameter.
        return fresh.Value(S("SELECT %1 FROM Rechnung_Head WHERE BelegNr = ?").arg(S(column)), {number});
    }

    // The database the tests write through and read back from.
    testsupport::FreshDatabase fresh;
};

// ---------------------------------------------------------------------------
// Half cents, one position per invoice

TEST_F(DocumentMoney, HalfCentsOfStoredPositions)
{
    // Each case gives the typed inputs, then the expected stored text of Menge, Preis, Gesamt,
    // Mwst_Betrag and Brutto. For example, 1.50 at 19 % gives VAT 0.285, which is stored as 0.29
    // with a gross of 1.79, and the credit note stores -0.29 and -1.79. With a typed gross of 1.99
    // × 3, the gross is 5.97, split into 5.02 net and 0.95 VAT.
    struct Case {
        const char* what;
        const char *price, *quantity, *d1, *d2, *vat, *gross;
        const char *menge, *preis, *gesamt, *mwst, *brutto;
    } cases[] = {
        {"1.50 at 19 %: VAT 0.285", "1.50", "1", "", "", "19", "", "1.000", "1.50", "1.50", "0.29", "1.79"},
        {"10.50 at 7 %: VAT 0.735", "10.50", "1", "", "", "7", "", "1.000", "10.50", "10.50", "0.74", "11.24"},
        {"2.50 less 10 % at 10 %: VAT 0.225", "2.50", "1", "10", "", "10", "", "1.000", "2.50", "2.25", "0.23",
         "2.48"},
        {"two discounts, net 0.125", "0.25", "1", "50", "0", "20", "", "1.000", "0.25", "0.13", "0.03", "0.16"},
        {"credit note: -1.50 at 19 %", "-1.50", "1", "", "", "19", "", "1.000", "-1.50", "-1.50", "-0.29", "-1.79"},
        {"storno: quantity -1 of 10.50 at 7 %", "10.50", "-1", "", "", "7", "", "-1.000", "10.50", "-10.50",
         "-0.74", "-11.24"},
        {"quantity with decimals", "0.33", "3.333", "", "", "19", "", "3.333", "0.33", "1.10", "0.21", "1.31"},
        {"typed gross 1.99 x 3 at 19 %", "1.67", "3", "", "", "19", "1.99", "3.000", "1.67", "5.02", "0.95", "5.97"},
        {"typed gross with discount", "0", "2", "10", "", "7", "10.70", "2.000", "10.00", "18.00", "1.26", "19.26"},
        {"large amount near the column limit", "999999999.99", "1", "", "", "20", "", "1.000", "999999999.99",
         "999999999.99", "200000000.00", "1199999999.99"},
        {"decimal comma", "1,50", "2", "", "", "19,0", "", "2.000", "1.50", "3.00", "0.57", "3.57"},
    };
    // Each case gets its own invoice number (1, 2, …), so each head holds exactly one position and
    // its totals must equal that position's.
    int n = 0;
    for (const Case& c : cases) {
        const QString number = QString::number(++n);
        Head(number);
        const PositionSaveResult saved =
            Save(number, 1, S(c.price), S(c.quantity), S(c.d1), S(c.d2), S(c.vat), S(c.gross));
        ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << c.what << ": " << saved.error.toStdString();
        // The values are read back as stored text, so the number of decimals (three for quantity,
        // two for amounts) is checked along with the value.
        const auto rows = fresh.Rows(S("SELECT Menge, Preis, Gesamt, Mwst_Betrag, Brutto FROM Rechnung_Pos "
                                       "WHERE BelegNr = ?"),
                                     {number});
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].at(0).second, S(c.menge)) << c.what;
        EXPECT_EQ(rows[0].at(1).second, S(c.preis)) << c.what;
        EXPECT_EQ(rows[0].at(2).second, S(c.gesamt)) << c.what;
        EXPECT_EQ(rows[0].at(3).second, S(c.mwst)) << c.what;
        EXPECT_EQ(rows[0].at(4).second, S(c.brutto)) << c.what;
        // With a single position, the head net must equal the position's Gesamt and the head gross
        // its Brutto.
        EXPECT_EQ(HeadValue(number, "Betrag"), S(c.gesamt)) << c.what;
        EXPECT_EQ(HeadValue(number, "Inklusive"), S(c.brutto)) << c.what;
    }
}

// ---------------------------------------------------------------------------
// Generated documents: printed lines, printed gross, head and open item agree

struct PrintedTotals {
    // The found flags tell a missing caption apart from a printed amount of zero.
    Money net, vatSum, gross;
    // Counts the VAT lines that had an amount, so the test can demand at least one and vatSum is
    // the sum over all rates.
    int vatLines = 0;
    bool netFound = false, grossFound = false;
};

// The amounts printed right of the totals captions on the last page.
PrintedTotals ReadPrintedTotals(const pt::RecordedJob& job)
{
    PrintedTotals t;
    const std::vector<pt::DrawnItem> texts = job.Texts(job.pageCount);
    const QRegularExpression amount(S("^-?\\d+\\.\\d{2}$"));
    // An amount belongs to a caption when it is drawn at exactly the same y, further right, and
    // matches an optional minus, digits, a dot and two decimals. The first such text in draw order
    // is taken.
    auto amountRightOf = [&](const pt::DrawnItem& caption) -> std::optional<Money> {
        for (const pt::DrawnItem& item : texts)
            if (item.rect.y() == caption.rect.y() && item.rect.x() > caption.rect.x()
                && amount.match(item.text).hasMatch())
                return Money::Parse(item.text);
        return std::nullopt;
    };
    for (const pt::DrawnItem& item : texts) {
        if (item.text == S("Nettobetrag EUR")) {
            if (const auto v = amountRightOf(item)) {
                t.net = *v;
                t.netFound = true;
            }
        } else if (item.text.contains(S("% Mwst. von EUR "))) {
            if (const auto v = amountRightOf(item)) {
                t.vatSum += *v;
                ++t.vatLines;
            }
        } else if (item.text == S("Bruttobetrag EUR")) {
            if (const auto v = amountRightOf(item)) {
                t.gross = *v;
                t.grossFound = true;
            }
        }
    }
    return t;
}

TEST_F(DocumentMoney, GeneratedInvoicesPrintLinesThatAddUpToTheStoredGrossAndTheOpenItem)
{
    // The seed is fixed, so a failing document number repeats on every run.
    std::mt19937 random(20261214u);
    // Both bounds are inclusive: pick(0, 5) is one of six values.
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const char* rates[] = {"0", "7", "10", "13", "19", "20"};
    // The empty entry appears three times, so three of eight draws give no discount.
    const char* discounts[] = {"", "", "", "3", "5", "10", "12.5", "33.33"};
    constexpr int kDocuments = 300;
    // Records the print jobs so their drawn texts can be read back per page.
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    for (int doc = 1; doc <= kDocuments; ++doc) {
        const QString number = QString::number(doc);
        Head(number);
        const int positions = pick(1, 12);
        for (int k = 1; k <= positions; ++k) {
            // Prices with 2 decimals mostly, some with 4 ("0.8333"); quantities
            // with up to 3 decimals; a few credit positions.
            const int cents = pick(1, 99999);
            // The cents are 1..99999, giving prices from 0.01 to 999.99.
            QString price = Money::FromMinorUnits(cents, 2).ToText(2);
            if (pick(0, 5) == 0)
                price = Money::FromMinorUnits(pick(1, 999999), 4).ToText(4);
            const int sign = pick(0, 9) == 0 ? -1 : 1;
            // One quantity in ten is negative; 12345 minor units give 12.345 with 3 decimals, 12.3
            // with 2 or 12345 with 0.
            const QString quantity = Money::FromMinorUnits(sign * pick(1, 20000), pick(0, 3)).ToPlainText();
            const QString rate = S(rates[pick(0, 5)]);
            const QString d1 = S(discounts[pick(0, 7)]);
            const QString d2 = pick(0, 3) == 0 ? S(discounts[pick(0, 7)]) : QString();
            // One position in five carries a typed gross price instead of being computed from the
            // net price.
            const QString gross = pick(0, 4) == 0 ? Money::FromMinorUnits(pick(1, 99999), 2).ToText(2) : QString();
            const PositionSaveResult saved = Save(number, k, price, quantity, d1, d2, rate, gross);
            ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
        }
        // Half of the documents also get a delivery charge of 0.01 to 20.00 at a random rate,
        // saved through its own call rather than SavePosition.
        if (pick(0, 1) == 0) {
            const QString charge = Money::FromMinorUnits(pick(1, 2000), 2).ToText(2);
            const DeliveryChargeValues values =
                DeliveryChargeRowValues(std::nullopt, charge, S(rates[pick(0, 5)]), false, 2);
            ASSERT_EQ(SaveDeliveryChargePosition(DocumentKind::Invoice, number, values, 2).outcome,
                      DeliveryChargeOutcome::Saved);
        }

        const Money storedNet = M(HeadValue(number, "Betrag"));
        const Money storedGross = M(HeadValue(number, "Inklusive"));
        // The invoice must yield exactly one open-item row, whose open amount at 2 decimals must
        // equal the stored head gross.
        const openitems::InvoiceRows invoice = openitems::ReadInvoice(0, number);
        ASSERT_TRUE(invoice.ok);
        ASSERT_EQ(invoice.rows.size(), 1u);
        const Money openItem = openitems::OpenAmount(invoice.rows.front(), 2);

        // Clearing the jobs makes LastJob this document's job.
        hook.ClearJobs();
        ASSERT_NE(pp::AskPrinter(), 0);
        // An empty string means the document printed without error.
        ASSERT_EQ(print::PrintDocument(static_cast<int>(DocumentKind::Invoice), number), QString());
        const pt::RecordedJob* job = hook.LastJob();
        ASSERT_NE(job, nullptr);
        const PrintedTotals printed = ReadPrintedTotals(*job);
        // If a caption is missing, the whole printed text is shown to help find the layout.
        ASSERT_TRUE(printed.netFound && printed.grossFound) << job->AllText().toStdString();
        ASSERT_GE(printed.vatLines, 1) << doc;
        // The printed lines must add up, and the printed gross, the stored head gross and the open
        // item must all agree, compared as two-decimal text.
        EXPECT_EQ((printed.net + printed.vatSum).ToText(2), printed.gross.ToText(2)) << "document " << doc;
        EXPECT_EQ(printed.gross.ToText(2), storedGross.ToText(2)) << "document " << doc;
        EXPECT_EQ(printed.net.ToText(2), storedNet.ToText(2)) << "document " << doc;
        EXPECT_EQ(openItem.ToText(2), storedGross.ToText(2)) << "document " << doc;
        // Stops at the first failing document, so one fault does not repeat across the rest of the
        // 300.
        if (HasFailure())
            break;
    }
}

// ---------------------------------------------------------------------------
// The printed layout of the amounts

const pt::DrawnItem* FindOn(const std::vector<pt::DrawnItem>& items, const QString& text)
{
    // Returns the first item with exactly this text; the pointer stays valid only as long as the
    // vector it points into.
    for (const pt::DrawnItem& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

// A document holding a row whose rate an older import stored as "19.00" and
// one stored now as "19" prints the rate per position one way.
TEST_F(DocumentMoney, ARatePrintsOneWayPerPosition)
{
    // Prints the VAT rate in each position row, which is where both rate spellings would show up.
    Settings.PrintOptions[static_cast<size_t>(PrintOption::PrintOptVatPerPosition)] = 1;
    Head(S("77"));
    for (int k = 1; k <= 2; ++k)
        ASSERT_EQ(Save(S("77"), k, S("10.00"), S("1"), S("0"), S("0"), S("19"), QString()).outcome,
                  PositionSaveOutcome::Saved);
    // Rewrites the first position's rate directly in the table, bypassing SavePosition, so the
    // document holds "19.00" and "19" side by side.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Rechnung_Pos SET Mwst = '19.00' WHERE BelegNr = '77' AND PosNr = '1'")));
    pt::PrintTestHook hook;
    ASSERT_NE(pp::AskPrinter(), 0);
    ASSERT_EQ(print::PrintDocument(static_cast<int>(DocumentKind::Invoice), S("77")), QString());
    const pt::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    int shortForm = 0, longForm = 0;
    // Both expected "19%" texts are looked for on page 1 only.
    for (const pt::DrawnItem& item : job->Texts(1)) {
        shortForm += item.text == S("19%");
        longForm += item.text == S("19.00%");
    }
    EXPECT_EQ(shortForm, 2);
    EXPECT_EQ(longForm, 0);
}

// Four VAT rates and no foot text: the totals block ends above the company
// footer on whichever page it lands; the table's columns keep a gap at the
// widest amounts; an empty second name leaves no gap in the address.
TEST_F(DocumentMoney, TotalsAboveTheFooterColumnsApartAddressWithoutGaps)
{
    // The index 2 is used as a raw number because no named option for the footer appears here.
    Settings.PrintOptions[2] = 1; // footer centred
    Settings.PrintOptions[static_cast<size_t>(PrintOption::PrintOptVatPerPosition)] = 1;
    const struct {
        int rows;
        // Row counts from 4 to 18 move the totals block down the page and possibly onto a later
        // one; 999999999.99 makes the widest amount columns.
        const char* price;
    } layouts[] = {{4, "999999999.99"}, {9, "12.34"}, {14, "5.00"}, {18, "1.00"}};
    int n = 100;
    for (const auto& layout : layouts) {
        const QString number = QString::number(++n);
        Head(number);
        // The blank second line is the empty second name that must not leave a gap in the printed
        // address.
        fresh.Execute(S("UPDATE Rechnung_Head SET Adresse = ? WHERE BelegNr = ?"),
                      {S("Meier\r\n\r\nGasse 1\r\nA-1010 Wien"), number});
        const char* rates[] = {"0", "7", "10", "19"};
        // The rates cycle by k % 4, so rows 1 to 4 take 7, 10, 19 and 0, and every layout shows
        // all four rates.
        for (int k = 1; k <= layout.rows; ++k)
            ASSERT_EQ(Save(number, k, S(layout.price), S("1"), S("12.5"), S("3"), S(rates[k % 4]), QString()).outcome,
                      PositionSaveOutcome::Saved);
        pt::PrintTestHook hook;
        ASSERT_NE(pp::AskPrinter(), 0);
        ASSERT_EQ(print::PrintDocument(static_cast<int>(DocumentKind::Invoice), number), QString());
        const pt::RecordedJob* job = hook.LastJob();
        ASSERT_NE(job, nullptr);
        const std::vector<pt::DrawnItem> last = job->Texts(job->pageCount);
        const pt::DrawnItem* gross = FindOn(last, S("Bruttobetrag EUR"));
        ASSERT_NE(gross, nullptr) << layout.rows;
        for (const pt::DrawnItem& item : last) {
            // The footer line is recognised by the company name followed by spaces and a bar; the
            // gross caption's bottom must lie above its top.
            if (item.text.startsWith(S("Muster Handel GmbH   |"))) {
                EXPECT_LT(gross->rect.bottom(), item.rect.top()) << layout.rows << " rows";
            }
        }
        // Columns: no two texts of one line overlap, from the titles down.
        const std::vector<pt::DrawnItem> first = job->Texts(1);
        const pt::DrawnItem* titles = FindOn(first, S("Gesamtpreis"));
        ASSERT_NE(titles, nullptr);
        for (size_t i = 0; i < first.size(); ++i)
            for (size_t j = i + 1; j < first.size(); ++j) {
                const pt::DrawnItem &a = first[i], &b = first[j];
                // Only texts at exactly the same y count as one line, and lines above the column
                // titles are skipped.
                if (a.rect.y() != b.rect.y() || a.rect.y() < titles->rect.y())
                    continue;
                EXPECT_FALSE(a.rect.intersects(b.rect))
                    << a.text.toStdString() << " | " << b.text.toStdString() << " (" << layout.rows << " rows)";
            }
        // The address: one line step between the printed lines.
        const pt::DrawnItem* name = FindOn(first, S("Meier"));
        const pt::DrawnItem* street = FindOn(first, S("Gasse 1"));
        const pt::DrawnItem* city = FindOn(first, S("A-1010 Wien"));
        ASSERT_TRUE(name && street && city);
        // Equal steps from name to street and from street to city mean the empty second line took
        // no space.
        EXPECT_EQ(street->rect.y() - name->rect.y(), city->rect.y() - street->rect.y());
    }
}

}  // namespace
