// The till receipt on the 80 mm roll: what it prints, in which order, and a
// receipt printer that does not exist.
#include "app/pos/receipt_print.h"
#include "platform/print/print_testing.h"
#include "tests/pos/roll_checks.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/text_in_order.h"
#include "tests/support/utf8_text.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;
namespace printtest = platform::print::testing;

ReceiptContent SampleReceipt()
{
    ReceiptContent r;
    r.headLines = {S("Mein Laden"), S("Hauptstraße 1"), S("1010 Wien"), S("Tel. 01 234"), S("UID ATU123")};
    r.date = S("14.12.2026");
    r.time = S("15:42");
    r.number = S("1007");
    r.printAddress = true;
    r.addressLines = {S("Hans Huber"), QString(), S("Gasse 1"), S("A-1010 Wien")};
    r.positions = {{ReceiptDescription(S("Eine sehr lange Artikelbezeichnung mit viel Text")), S("2.00"), S("6.00"),
                    ReceiptDiscount(S("10")), S("10.80")},
                   {ReceiptDescription(S("Buch")), S("1.00"), S("5.50"), ReceiptDiscount(S("0")), S("5.50")}};
    r.currency = S("EUR");
    r.total = S("16.30");
    r.firstKind = S("BAR");
    r.firstAmount = S("20.00");
    r.secondKind = S("Rückgeld");
    r.secondAmount = S("3.70");
    const std::map<Money, RateSums> sums{{VatRate(S("20")), {Money::ReadStored(S("9.00")), Money::ReadStored(S("1.80"))}},
                                         {VatRate(S("10")), {Money::ReadStored(S("5.00")), Money::ReadStored(S("0.50"))}}};
    r.vatLines = VatLines(sums, 2);
    r.operatorName = S("Chef");
    r.footLines = {S("Danke für Ihren Einkauf"), QString(), S("Auf Wiedersehen")};
    return r;
}

TEST(ReceiptPrint, PrintsTheReceiptOnTheRoll)
{
    printtest::PrintTestHook hook;
    QString error;
    ASSERT_EQ(PrintReceipt(SampleReceipt(), S("Bondrucker"), &error), ReceiptPrintOutcome::Printed) << error.toStdString();
    const printtest::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->jobName, S("Vendrana Bondruck"));
    EXPECT_EQ(job->printerName, S("Bondrucker"));
    const QString text = printtest::PdfText(job->outputPath); // line by line, as on the roll
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read " << job->outputPath.toStdString();
    const QStringList expectedInOrder = {
        S("Mein Laden"), S("Hauptstraße 1"), S("UID ATU123"), S("Datum: 14.12.2026"), S("Zeit: 15:42"),
        S("Beleg-Nr.: 1007"), S("Kunde:"), S("Hans Huber"), S("A-1010 Wien"),
        S("Eine sehr lange Artikelbezeich"), S("2.00 x"), S("-10%"), S("10.80"), S("Buch"),
        S("GESAMTBETRAG EUR"), S("16.30"), S("BAR"), S("20.00"), S("Rückgeld"), S("3.70"),
        S("Mwst-Satz"), S("Netto"), S("10.00 %"), S("5.00"), S("0.50"), S("20.00 %"), S("9.00"), S("1.80"),
        S("Es bediente Sie: Chef"), S("Danke für Ihren Einkauf"), S("Auf Wiedersehen")};
    testsupport::ExpectInOrder(text, expectedInOrder);
    EXPECT_FALSE(text.contains(S("Artikelbezeichnung mit"))) << "the description is cut at 30 characters";
    // The discount sits only on the discounted position.
    EXPECT_EQ(text.count(S("%")) - text.count(S(" %")), 1);
    // Every text lies inside the roll.
    for (const auto& item : job->Texts())
        EXPECT_LE(item.rect.right(), job->pageWidth) << item.text.toStdString();
}

TEST(ReceiptPrint, NoAddressWithoutTheTickAndTheLogoIsScaledToTheRoll)
{
    printtest::PrintTestHook hook;
    QTemporaryDir dir;
    const QString logo = dir.filePath(S("logo.png"));
    QImage wide(2000, 100, QImage::Format_RGB32);
    wide.fill(Qt::black);
    ASSERT_TRUE(wide.save(logo));
    ReceiptContent r = SampleReceipt();
    r.printAddress = false;
    r.logoPath = logo;
    ASSERT_EQ(PrintReceipt(r, S("Bondrucker")), ReceiptPrintOutcome::Printed);
    const printtest::RecordedJob* job = hook.LastJob();
    ASSERT_NE(job, nullptr);
    EXPECT_EQ(job->FindText(S("Kunde:")), nullptr);
    bool picture = false;
    for (const auto& item : job->items)
        if (item.kind == printtest::DrawnItem::Kind::Picture) {
            picture = true;
            EXPECT_LE(item.rect.width(), job->pageWidth);
        }
    EXPECT_TRUE(picture);
}

// A logo's pixels are the printer's dots: a 576-pixel logo fills the 72 mm
// an 80 mm roll prints at 203 dots per inch, also when the page is laid out
// at 1200 dpi, and is drawn at the page's own size where both agree.
TEST(ReceiptPrint, TheLogoIsDrawnAtThePrintersOwnResolution)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(S("logo.png"));
    QImage image(576, 100, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(logo));
    for (int pageDpi : {1200, 203}) {
        SCOPED_TRACE(pageDpi);
        printtest::PrintTestHook hook;
        hook.SetReceiptPage(80, 297, pageDpi);
        hook.SetReceiptDeviceResolution(203);
        ReceiptContent r = SampleReceipt();
        r.logoPath = logo;
        ASSERT_EQ(PrintReceipt(r, S("Bondrucker")), ReceiptPrintOutcome::Printed);
        const printtest::RecordedJob* job = hook.LastJob();
        ASSERT_NE(job, nullptr);
        const printtest::DrawnItem* picture = nullptr;
        for (const auto& item : job->items)
            if (item.kind == printtest::DrawnItem::Kind::Picture)
                picture = &item;
        ASSERT_NE(picture, nullptr);
        const double widthMm = picture->rect.width() * 25.4 / job->resolution;
        EXPECT_NEAR(widthMm, 72.0, 0.2);
        EXPECT_NEAR(picture->rect.height() * 25.4 / job->resolution, 100 * 25.4 / 203, 0.2);
        // Centred on the roll.
        EXPECT_NEAR(picture->rect.center().x(), job->pageWidth / 2.0, 2.0);
    }
}

// Every text lies on the roll, and texts of one line never run into each
// other: 58 and 80 mm wide, a roll page of A4 length and one of three metres.
struct RollCase {
    double widthMm, heightMm;
};

class ReceiptOnTheRoll : public ::testing::TestWithParam<RollCase> {};

TEST_P(ReceiptOnTheRoll, PrintsWhole)
{
    printtest::PrintTestHook hook;
    hook.SetReceiptPage(GetParam().widthMm, GetParam().heightMm, 203);
    ReceiptContent r = SampleReceipt();
    const QString wide = S("WWWWWWWWWW MMMMMMMMMM WWWWWWWWWW");
    r.positions.push_back({ReceiptDescription(wide), S("1000.000"), S("9999999.99"), ReceiptDiscount(S("12.5")),
                           S("8749999991.25")});
    r.addressLines = {S("Hans Huber und Söhne Gesellschaft mbH"), QString(), S("Gasse 1"), S("A-1010 Wien")};
    // Head and foot lines wider than the roll (a 46-character address).
    const QString wideHead = S("Haushalt und Garten Fachmarkt Gesellschaft mbH");
    const QString address = S("Mariahilfer Straße 123/4, 1060 Wien-Mariahilf");
    const QString wideFoot = S("Umtausch nur mit Bon innerhalb von 14 Tagen, danke für Ihren Einkauf");
    r.headLines = {wideHead, address, S("1010 Wien"), address, S("UID ATU123")};
    r.footLines = {wideFoot, QString(), address};
    r.total = S("8749999999.99");
    r.firstAmount = S("8750000000.00");
    QString error;
    ASSERT_EQ(PrintReceipt(r, S("Bondrucker"), &error), ReceiptPrintOutcome::Printed) << error.toStdString();
    const printtest::RecordedJob* job = hook.LastJob();
    rolltest::ExpectWholeOnTheRoll(job);
    // Nothing is left out: the long texts come in whole, if on more lines.
    QString all = job->AllText();
    all.replace(QLatin1Char('\n'), QLatin1Char(' '));
    for (const QString& piece : {wideHead, address, wideFoot, wide.left(30), S("Hans Huber und Söhne Gesellschaft mbH"),
                                 S("Eine sehr lange Artikelbezeich"),
                                 S("GESAMTBETRAG EUR"), S("8749999999.99"), S("8750000000.00"), S("Rückgeld"),
                                 S("3.70"), S("8749999991.25"), S("9999999.99"), S("-12.5%"), S("1000.000 x")})
        EXPECT_TRUE(all.contains(piece)) << piece.toStdString() << " in " << all.toStdString();
    // The wrapped head ends above the receipt's date, the foot below the operator.
    const printtest::DrawnItem* date = job->FindText(S("Datum: 14.12.2026"));
    const printtest::DrawnItem* served = job->FindText(S("Es bediente Sie: Chef"));
    ASSERT_NE(date, nullptr);
    ASSERT_NE(served, nullptr);
    int lowestHead = 0;
    for (const auto& item : job->Texts()) {
        if (item.page == date->page && item.rect.top() < date->rect.top())
            lowestHead = std::max(lowestHead, item.rect.bottom());
        if (address.contains(item.text) && item.rect.top() > served->rect.top()) {
            EXPECT_GE(item.rect.top(), served->rect.bottom()) << item.text.toStdString();
        }
    }
    EXPECT_LE(lowestHead, date->rect.top());
    // "Kunde:" stands a line above the first address line, not on it.
    const printtest::DrawnItem* customer = job->FindText(S("Kunde:"));
    ASSERT_NE(customer, nullptr);
    for (const auto& item : job->Texts())
        if (item.text.startsWith(S("Hans"))) {
            EXPECT_GE((item.rect.top() - customer->rect.top()) * 4, customer->rect.height() * 3) << item.text.toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Rolls, ReceiptOnTheRoll,
                         ::testing::Values(RollCase{58, 297}, RollCase{80, 297}, RollCase{80, 3000}),
                         [](const auto& info) {
                             return std::to_string(static_cast<int>(info.param.widthMm)) + "x"
                                    + std::to_string(static_cast<int>(info.param.heightMm));
                         });

TEST(ReceiptPrint, TheLinesKeepTheirHeightOnALongRoll)
{
    // The steps down are not a share of the roll's page length.
    std::vector<int> tops;
    for (double height : {297.0, 3000.0}) {
        printtest::PrintTestHook hook;
        hook.SetReceiptPage(80, height, 203);
        ASSERT_EQ(PrintReceipt(SampleReceipt(), S("Bondrucker")), ReceiptPrintOutcome::Printed);
        tops.push_back(hook.LastJob()->FindText(S("GESAMTBETRAG EUR"))->rect.top());
    }
    EXPECT_EQ(tops[0], tops[1]);
}

TEST(ReceiptPrint, AMissingQueuePrintsNothing)
{
    printtest::PrintTestHook hook;
    EXPECT_FALSE(ReceiptPrinterChosen(S("kein Bondruck")));
    EXPECT_FALSE(ReceiptPrinterChosen(QString()));
    EXPECT_TRUE(ReceiptPrinterChosen(S("Bondrucker")));
    QString error;
    EXPECT_EQ(PrintReceipt(SampleReceipt(), S("Kassendrucker"), &error), ReceiptPrintOutcome::PrinterMissing);
    EXPECT_EQ(hook.LastJob(), nullptr);
    // What the till says: the printer by its name, or for none chosen (the
    // default printer, missing too) where to choose one, never an empty name.
    EXPECT_EQ(ReceiptPrinterMissingText(S("Kassendrucker")).German(),
              S("Bondrucker Kassendrucker konnte nicht gefunden werden!"));
    EXPECT_EQ(ReceiptPrinterMissingText(QString()).German(),
              S("Es ist kein Bondrucker gewählt und kein Standarddrucker eingerichtet. Den Bondrucker wählen Sie "
                "unter Optionen, Touch-Kassa."));
}

} // namespace
