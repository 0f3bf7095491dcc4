// The special price list and the partner's VAT treatment on the position
// being entered: the rules as a table, then the procedures on a document
// window's fields.
#include "tests/masterdata/lookup_fixture.h"

#include "app/masterdata/current_records.h"
#include "app/masterdata/special_prices.h"
#include "app/shell/shared_state.h"
#include "platform/ui/ui.h"
#include "tests/support/ui/scenario.h"

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using mdtest::LookupTest;
namespace ui = platform::ui;

// Each case builds a SpecialPriceInput from plain strings and checks SpecialPriceOutcome. The
// article's own price is always 12.00, so a case below its minimum expects net 12.00 with the
// discount cleared and gross 12.00 × 1.20 = 14.40.
TEST(SpecialPriceRule, TableOfCases)
{
    // Quantity, typedNet, typedDiscount and vat are what the position's fields hold before the
    // call; net, discount and gross are the expected results, compared as exact strings.
    struct Case {
        const char* what;
        PartnerKind partner;
        const char* list;
        std::optional<SpecialPriceRow> row;
        const char* quantity;
        const char* typedNet;
        const char* typedDiscount;
        const char* vat;
        // nullptr: nothing changes
        const char* net;
        const char* discount;
        const char* gross;
    };
    // The row reads price, discount, minimum quantity. At quantity 3 the minimum is reached, so
    // net becomes 9.50 with discount 5, and gross becomes 9.50 × 1.20 = 11.40.
    const SpecialPriceRow minimum3{QStringLiteral("9.5"), QStringLiteral("5"), QStringLiteral("3")};
    // Decimal commas are accepted wherever a number is read. A quantity below the minimum also
    // drops a typed discount, as with the 7 in the "2,6" case.
    const std::vector<Case> cases = {
        {"at the minimum", PartnerKind::Customer, "Gold", minimum3, "3", "15.00", "", "20", "9.50", "5", "11.40"},
        {"above the minimum", PartnerKind::Customer, "Gold", minimum3, "3.5", "15.00", "", "20", "9.50", "5", "11.40"},
        // Decimals are compared as they are: 2.6 is below 3.
        {"2.6 below 3", PartnerKind::Customer, "Gold", minimum3, "2.6", "15.00", "", "20", "12.00", "", "14.40"},
        {"2,6 below 3", PartnerKind::Customer, "Gold", minimum3, "2,6", "15.00", "7", "20", "12.00", "", "14.40"},
        {"2,5 below 3", PartnerKind::Customer, "Gold", minimum3, "2,5", "15.00", "", "20", "12.00", "", "14.40"},
        {"decimal minimum reached", PartnerKind::Customer, "Gold",
         SpecialPriceRow{QStringLiteral("8"), QStringLiteral("2"), QStringLiteral("2,5")}, "2.5", "15.00", "", "20",
         "8.00", "2", "9.60"},
        {"list price with a comma", PartnerKind::Customer, "Gold",
         SpecialPriceRow{QStringLiteral("9,5"), QString(), QString()}, "1", "15.00", "", "20", "9.50", "", "11.40"},
        {"empty minimum counts as 0", PartnerKind::Customer, "Gold",
         SpecialPriceRow{QStringLiteral("9.5"), QStringLiteral("5"), QString()}, "0", "15.00", "", "20", "9.50", "5",
         "11.40"},
        // A credit note's negative quantity counts by its amount.
        {"credit note's quantity at an empty minimum", PartnerKind::Customer, "Gold",
         SpecialPriceRow{QStringLiteral("9.5"), QStringLiteral("5"), QString()}, "-0.4", "15.00", "", "20", "9.50",
         "5", "11.40"},
        {"credit note's quantity reaches the minimum", PartnerKind::Customer, "Gold", minimum3, "-3", "15.00", "",
         "20", "9.50", "5", "11.40"},
        {"credit note's quantity below the minimum", PartnerKind::Customer, "Gold", minimum3, "-2,6", "15.00", "",
         "20", "12.00", "", "14.40"},
        {"no row: typed price stays, gross recomputed", PartnerKind::Customer, "Gold", std::nullopt, "3", "15.00",
         "3", "20", "15.00", "3", "18.00"},
        {"row without price: typed price stays", PartnerKind::Customer, "Gold",
         SpecialPriceRow{QString(), QStringLiteral("5"), QStringLiteral("1")}, "3", "10,00", "", "20", "10,00", "",
         "12.00"},
        {"VAT 0: gross equals net", PartnerKind::Customer, "Gold", minimum3, "3", "15.00", "", "0", "9.50", "5",
         "9.50"},
        {"customer without a list", PartnerKind::Customer, "", minimum3, "3", "15.00", "", "20", nullptr, nullptr,
         nullptr},
        // A supplier document never takes a special price, whatever list is around.
        {"supplier document", PartnerKind::Supplier, "Gold", minimum3, "3", "15.00", "", "20", nullptr, nullptr,
         nullptr},
    };
    // A case whose expected net is null expects no outcome at all, not an outcome that keeps the
    // typed values.
    for (const Case& c : cases) {
        SpecialPriceInput input;
        input.partner = c.partner;
        input.priceList = QString::fromLatin1(c.list);
        input.row = c.row;
        // This price is the fallback net for every quantity below a row's minimum.
        input.articleVk = QStringLiteral("12.00");
        // Computed prices come out with two places and a decimal point, as 9.5 becomes "9.50". A
        // typed price that is kept stays as typed, as "10,00" does in the row-without-price case.
        input.amountDecimals = 2;
        // The order is quantity, net, discount, VAT, gross. Every case with an outcome expects the
        // "?" gross placeholder to be replaced by a computed gross.
        input.fields = {QString::fromLatin1(c.quantity), QString::fromLatin1(c.typedNet),
                        QString::fromLatin1(c.typedDiscount), QString::fromLatin1(c.vat), QStringLiteral("?")};
        // A disengaged optional means the position's fields are left as they are.
        const std::optional<PositionPriceFields> out = SpecialPriceOutcome(input);
        if (!c.net) {
            EXPECT_FALSE(out.has_value()) << c.what;
            continue;
        }
        // This is an assertion and not an expectation because the lines below dereference the
        // optional.
        ASSERT_TRUE(out.has_value()) << c.what;
        EXPECT_EQ(out->netPrice, QString::fromLatin1(c.net)) << c.what;
        EXPECT_EQ(out->discount1, QString::fromLatin1(c.discount)) << c.what;
        EXPECT_EQ(out->grossPrice, QString::fromLatin1(c.gross)) << c.what;
        // The VAT rate is passed back unchanged in every case.
        EXPECT_EQ(out->vatRate, QString::fromLatin1(c.vat)) << c.what;
    }
}

// Among the listed bases, the inquiry-to-customers flag changes the outcome only for 9500. Base 0
// stays Supplier with the flag set. The last two rows tie the rule to the bases that the invoice
// and purchase-order kinds report.
TEST(PartnerRules, PartnerKindOfEveryDocumentBase)
{
    struct Case {
        int base;
        bool inquiryToCustomers;
        PartnerKind expected;
    } cases[] = {
        {0, false, PartnerKind::Supplier},      {9000, false, PartnerKind::Supplier},
        {9500, false, PartnerKind::Supplier},   {9500, true, PartnerKind::Customer},
        {6000, false, PartnerKind::Customer},   {7000, false, PartnerKind::Customer},
        {2000, false, PartnerKind::Customer},   {3000, false, PartnerKind::Customer},
        {4000, false, PartnerKind::Customer},   {0, true, PartnerKind::Supplier},
        {KindInfo(DocumentKind::Invoice).touchDocBase, false, PartnerKind::Customer},
        {KindInfo(DocumentKind::PurchaseOrder).touchDocBase, false, PartnerKind::Supplier},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PartnerKindOfDocBase(c.base, c.inquiryToCustomers), c.expected) << c.base;
}

TEST(PartnerRules, VatTreatment)
{
    // Only these two treatment texts zero the rate. Any other text, an empty one included, keeps
    // the article's rate.
    EXPECT_EQ(VatRateForTreatment(QStringLiteral("20"), QStringLiteral("IG ohne Mwst")), QStringLiteral("0"));
    EXPECT_EQ(VatRateForTreatment(QStringLiteral("20"), QStringLiteral("Drittland o.Mwst")), QStringLiteral("0"));
    EXPECT_EQ(VatRateForTreatment(QStringLiteral("20"), QStringLiteral("Inland mit Mwst")), QStringLiteral("20"));
    EXPECT_EQ(VatRateForTreatment(QStringLiteral("20"), QString()), QStringLiteral("20"));
    // Only the exact texts count.
    EXPECT_EQ(VatRateForTreatment(QStringLiteral("20"), QStringLiteral("ig ohne mwst")), QStringLiteral("20"));
    // The gross is net plus rate per cent. For example, 10,5 at 10 % gives 10.5 + 1.05 = 11.55,
    // written with a point even when the input used a comma.
    EXPECT_EQ(GrossUnitPrice(QStringLiteral("10.00"), QStringLiteral("20"), 2), QStringLiteral("12.00"));
    EXPECT_EQ(GrossUnitPrice(QStringLiteral("10,5"), QStringLiteral("10"), 2), QStringLiteral("11.55"));
}

// A document window of kind `base` with the position fields.
class DocumentPrices : public LookupTest {
protected:
    // The kind's numeric value is used as the window's field base. Each field number is base plus
    // a DocField offset. The fields are stacked by offset only so that they do not overlap.
    void OpenDocumentWindow(DocumentKind kind)
    {
        base = static_cast<int>(kind);
        ui::CreateNumberedWindow(KindInfo(kind).deskWindow, 0, 0, 600, 300, QStringLiteral("Beleg"), ui::WindowTitleBar);
        for (int offset : {DocFieldPartnerNo, DocFieldQuantity, DocFieldNetPrice, DocFieldDiscount1, DocFieldVatRate,
                           DocFieldGrossPrice})
            ui::CreateTextField(base + offset, 10, offset * 8, 100, 20, QString());
        // The procedures under test take no base argument. Setting CurrentDocBase here keeps the
        // shared state pointing at the window just built.
        OpenDocument.CurrentDocBase = base;
    }
    // Discount and gross are cleared on every call, so a result left by the previous
    // ApplySpecialPrice cannot pass the next check.
    void Fields(const char* quantity, const char* net, const char* vat)
    {
        ui::SetControlText(base + DocFieldQuantity, QString::fromLatin1(quantity));
        ui::SetControlText(base + DocFieldNetPrice, QString::fromLatin1(net));
        ui::SetControlText(base + DocFieldDiscount1, QString());
        ui::SetControlText(base + DocFieldVatRate, QString::fromLatin1(vat));
        ui::SetControlText(base + DocFieldGrossPrice, QString());
    }
    QString Field(int offset) { return ui::ControlText(base + offset); }

    int base = 0;
};

// K1 is on list Gold at 8 and K2 on list Silber at 9, both with discount 3 and minimum 2. The
// expected 8.00 shows that the document's partner K1 decides which list applies, not the customer
// record loaded last.
TEST_F(DocumentPrices, TheDocumentsOwnPartnerListApplies)
{
    scenario::Scenario scene;
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"), {{QStringLiteral("SonderPL"), QStringLiteral("Gold")}});
    Customer(QStringLiteral("K2"), QStringLiteral("Huber"), {{QStringLiteral("SonderPL"), QStringLiteral("Silber")}});
    for (const auto& [list, price] : {std::pair{"Gold", "8"}, std::pair{"Silber", "9"}})
        ASSERT_TRUE(db->Insert(QStringLiteral("Sonderpreislisten"),
                               {{QStringLiteral("Preisliste"), QString::fromLatin1(list)},
                                {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                {QStringLiteral("Preis"), QString::fromLatin1(price)},
                                {QStringLiteral("Rabatt"), QStringLiteral("3")},
                                {QStringLiteral("Mindestmenge"), QStringLiteral("2")}}));
    OpenDocumentWindow(DocumentKind::Invoice);
    CurrentArticle.Artikelnummer = QStringLiteral("A1");
    CurrentArticle.VK = QStringLiteral("12.00");
    // The customer loaded last is another one than the document's partner.
    OpenDocument.CurrentPartnerNo = QStringLiteral("K1");
    CurrentCustomer.Kundennummer = QStringLiteral("K2");
    CurrentCustomer.SonderPL = QStringLiteral("Silber");

    // Quantity 2 meets minimum 2, so Gold's 8 applies: net 8.00, discount 3, gross 8 × 1.20 =
    // 9.60.
    Fields("2", "12.00", "20");
    ApplySpecialPrice();
    EXPECT_EQ(Field(DocFieldNetPrice), QStringLiteral("8.00"));
    EXPECT_EQ(Field(DocFieldDiscount1), QStringLiteral("3"));
    EXPECT_EQ(Field(DocFieldGrossPrice), QStringLiteral("9.60"));
    // The VAT field's rate is written back into the current article's WGMwst.
    EXPECT_EQ(CurrentArticle.WGMwst, QStringLiteral("20"));

    // Quantity 1,5 is below 2, so the typed 8.00 is replaced by the article's 12.00 and the
    // discount is cleared. The gross is 12 × 1.10 = 13.20, and WGMwst follows the new rate of 10.
    Fields("1,5", "8.00", "10");
    ApplySpecialPrice();
    EXPECT_EQ(Field(DocFieldNetPrice), QStringLiteral("12.00"));
    EXPECT_EQ(Field(DocFieldDiscount1), QString());
    EXPECT_EQ(Field(DocFieldGrossPrice), QStringLiteral("13.20"));
    EXPECT_EQ(CurrentArticle.WGMwst, QStringLiteral("10"));
}

// The gross unit price is net + rate per cent of net on the exact decimals,
// rounded once: half cents round away from zero (the old results, from
// binary doubles, in the comments).
TEST_F(DocumentPrices, SpecialPriceGrossRoundsHalfCentsOnTheExactDecimal)
{
    scenario::Scenario scene;
    Customer(QStringLiteral("K1"), QStringLiteral("Meier"), {{QStringLiteral("SonderPL"), QStringLiteral("Gold")}});
    // Each expected gross is net × (1 + rate/100), rounded once. For example, 0.35 × 1.10 = 0.385
    // → 0.39 and -0.385 → -0.39, and 8.35 × 1.10 = 9.185 → 9.19. A7 at rate 0 keeps all fifteen
    // digits unchanged.
    const struct {
        const char* article;
        const char* listPrice;
        const char* vat;
        const char* net;
        const char* gross;
    } cases[] = {
        {"A1", "0.35", "10", "0.35", "0.39"},  // was 0.38
        {"A2", "2.15", "10", "2.15", "2.37"},  // was 2.36
        {"A3", "8,35", "10", "8.35", "9.19"},  // was 9.18
        {"A4", "1.50", "19", "1.50", "1.79"},
        {"A5", "10.50", "7", "10.50", "11.24"},
        {"A6", "-0.35", "10", "-0.35", "-0.39"}, // a credit's negative price, was -0.38
        {"A7", "999999999999.99", "0", "999999999999.99", "999999999999.99"},
    };
    // Each article gets its own Gold row with minimum 1 and no discount.
    for (const auto& c : cases)
        ASSERT_TRUE(db->Insert(QStringLiteral("Sonderpreislisten"),
                               {{QStringLiteral("Preisliste"), QStringLiteral("Gold")},
                                {QStringLiteral("ArtNr"), QString::fromLatin1(c.article)},
                                {QStringLiteral("Preis"), QString::fromLatin1(c.listPrice)},
                                {QStringLiteral("Mindestmenge"), QStringLiteral("1")}}));
    OpenDocumentWindow(DocumentKind::Invoice);
    OpenDocument.CurrentPartnerNo = QStringLiteral("K1");
    for (const auto& c : cases) {
        CurrentArticle.Artikelnummer = QString::fromLatin1(c.article);
        CurrentArticle.VK = QStringLiteral("12.00");
        // Quantity 1 meets minimum 1, so every row's list price becomes the net, reformatted as
        // A3's 8,35 becomes 8.35.
        Fields("1", "12.00", c.vat);
        ApplySpecialPrice();
        EXPECT_EQ(Field(DocFieldNetPrice), QString::fromLatin1(c.net)) << c.article;
        EXPECT_EQ(Field(DocFieldGrossPrice), QString::fromLatin1(c.gross)) << c.article;
        // Calling GrossUnitPrice directly on the same strings shows that the window procedure and
        // the pure function round alike.
        EXPECT_EQ(GrossUnitPrice(QString::fromLatin1(c.net), QString::fromLatin1(c.vat), 2), QString::fromLatin1(c.gross))
            << c.article;
    }
}

// X1 is a customer on list Gold and also a supplier, and the loaded customer record carries Gold
// too. Only the document kind and the inquiry flag can therefore keep the list from applying.
TEST_F(DocumentPrices, NothingChangesInPurchaseDocuments)
{
    scenario::Scenario scene;
    // A supplier whose number is also a customer's with a list.
    Customer(QStringLiteral("X1"), QStringLiteral("Meier"), {{QStringLiteral("SonderPL"), QStringLiteral("Gold")}});
    Supplier(QStringLiteral("X1"), QStringLiteral("Großhandel"));
    ASSERT_TRUE(db->Insert(QStringLiteral("Sonderpreislisten"),
                           {{QStringLiteral("Preisliste"), QStringLiteral("Gold")}, {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                            {QStringLiteral("Preis"), QStringLiteral("1")}}));
    CurrentArticle.Artikelnummer = QStringLiteral("A1");
    CurrentArticle.VK = QStringLiteral("12.00");
    CurrentCustomer.SonderPL = QStringLiteral("Gold");
    OpenDocument.CurrentPartnerNo = QStringLiteral("X1");
    struct Case {
        DocumentKind kind;
        bool inquiryToCustomers;
    } cases[] = {{DocumentKind::PurchaseOrder, false}, {DocumentKind::IncomingInvoice, false}, {DocumentKind::Inquiry, false}};
    for (const Case& c : cases) {
        // The flag is set before each window opens. Turned off here, it leaves the inquiry on the
        // supplier side.
        Settings.PrintOptions[static_cast<int>(PrintOption::PrintOptInquiryToCustomers)] = c.inquiryToCustomers ? 1 : 0;
        OpenDocumentWindow(c.kind);
        Fields("5", "7.00", "20");
        ApplySpecialPrice();
        EXPECT_EQ(Field(DocFieldNetPrice), QStringLiteral("7.00")) << static_cast<int>(c.kind);
        // The gross stays empty, so nothing at all was written. This differs from the table's
        // no-row case, where a gross is still computed.
        EXPECT_EQ(Field(DocFieldGrossPrice), QString()) << static_cast<int>(c.kind);
    }
    // An inquiry addressed to customers does take the list.
    Settings.PrintOptions[static_cast<int>(PrintOption::PrintOptInquiryToCustomers)] = 1;
    OpenDocumentWindow(DocumentKind::Inquiry);
    Fields("5", "7.00", "20");
    ApplySpecialPrice();
    // This row has no minimum, which counts as 0, so quantity 5 takes list price 1, written as
    // 1.00.
    EXPECT_EQ(Field(DocFieldNetPrice), QStringLiteral("1.00"));
}

// P1 is an intra-EU customer and also a domestic supplier, so the result shows which partner table
// the document kind selects. Partner NIEMAND appears in neither table and keeps the article's 20.
TEST_F(DocumentPrices, PartnerVatTreatmentReadsThePartnerTableOfTheKind)
{
    scenario::Scenario scene;
    Customer(QStringLiteral("P1"), QStringLiteral("EU-Kunde"), {{QStringLiteral("MwstBerechnung"), QStringLiteral("IG ohne Mwst")}});
    Supplier(QStringLiteral("P1"), QStringLiteral("Inlandslieferant"),
             {{QStringLiteral("MwstBerechnung"), QStringLiteral("Inland mit Mwst")}});
    Supplier(QStringLiteral("P2"), QStringLiteral("Schweiz"), {{QStringLiteral("MwstBerechnung"), QStringLiteral("Drittland o.Mwst")}});
    struct Case {
        DocumentKind kind;
        int inquiryToCustomers;
        const char* partner;
        const char* expected;
    } cases[] = {
        {DocumentKind::Invoice, 0, "P1", "0"},       {DocumentKind::PurchaseOrder, 0, "P1", "20"},
        {DocumentKind::PurchaseOrder, 0, "P2", "0"}, {DocumentKind::Inquiry, 0, "P1", "20"},
        {DocumentKind::Inquiry, 1, "P1", "0"},       {DocumentKind::Quote, 0, "NIEMAND", "20"},
    };
    for (const Case& c : cases) {
        Settings.PrintOptions[static_cast<int>(PrintOption::PrintOptInquiryToCustomers)] = c.inquiryToCustomers;
        // No window is opened in this test: the VAT treatment is read from the shared document
        // state and the partner tables alone.
        OpenDocument.CurrentDocBase = static_cast<int>(c.kind);
        OpenDocument.CurrentPartnerNo = QString::fromLatin1(c.partner);
        // WGMwst is reset before each case because the previous case may have set it to 0.
        CurrentArticle.WGMwst = QStringLiteral("20");
        ApplyPartnerVatTreatment();
        EXPECT_EQ(CurrentArticle.WGMwst, QString::fromLatin1(c.expected)) << static_cast<int>(c.kind) << c.partner;
    }
}

} // namespace
