// Rules of the document dialogs without a window: variant numbers and
// descriptions, the calculation's figures and worked-back prices, the
// form names, the status captions
// and the text wrap of the text dialog.
#include "app/documents/dialogs/dialog_rules.h"
#include "app/documents/dialogs/text_editor_dialog.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/money_text.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

using namespace vendrana;
using namespace vendrana::documents;

// Wraps three UTF-8 literals as the three-place array the attribute helpers take and return.
// Reading them as UTF-8 lets "Größe" and "grün" compare equal to what the helpers return.
std::array<QString, 3> Three(const char* a, const char* b, const char* c)
{
    return {QString::fromUtf8(a), QString::fromUtf8(b), QString::fromUtf8(c)};
}

TEST(AttributeRules, NamesAndNoAttributes)
{
    // Both an empty string and a bare "**" (separators with no names) count as having no
    // attributes.
    EXPECT_TRUE(HasNoAttributes(QString()));
    EXPECT_TRUE(HasNoAttributes(QStringLiteral("**")));
    EXPECT_FALSE(HasNoAttributes(QStringLiteral("Farbe")));
    // Names split at '*' into three places, and missing places stay empty. A leading '*' leaves
    // the first place empty, as "*Größe*Stoff" shows.
    EXPECT_EQ(AttributeNames(QStringLiteral("Farbe")), Three("Farbe", "", ""));
    EXPECT_EQ(AttributeNames(QStringLiteral("Farbe*Größe")), Three("Farbe", "Größe", ""));
    EXPECT_EQ(AttributeNames(QStringLiteral("*Größe*Stoff")), Three("", "Größe", "Stoff"));
}

TEST(AttributeRules, VariantNumberKeepsAllThreePlaces)
{
    // Every place is kept even when empty, and both base and values are upper-cased. For example,
    // "ab-1" with only "m" gives "*AB-1**M*". With all three values empty the plain base comes
    // back.
    struct Case {
        const char* base;
        std::array<QString, 3> values;
        const char* number;
    } cases[] = {
        {"4711", Three("rot", "", ""), "*4711*ROT**"},
        {"4711", Three("rot", "xl", "baumwolle"), "*4711*ROT*XL*BAUMWOLLE"},
        {"4711", Three("", "", "grün"), "*4711***GRÜN"},
        {"4711", Three("", "", ""), "4711"},
        {"ab-1", Three("", "m", ""), "*AB-1**M*"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantNumber(QString::fromUtf8(c.base), c.values), QString::fromUtf8(c.number)) << c.number;
}

TEST(AttributeRules, RefusesTheSeparatorInAValue)
{
    // The result is the index of the first value holding '*', so "x*l" in place two gives 1. It is
    // nullopt when no value holds one.
    EXPECT_EQ(RefusedAttributeValue(Three("rot", "x*l", "")), 1);
    EXPECT_EQ(RefusedAttributeValue(Three("*", "", "")), 0);
    EXPECT_EQ(RefusedAttributeValue(Three("rot", "xl", "")), std::nullopt);
}

TEST(AttributeRules, DescriptionHasALinePerNamedAttribute)
{
    // Each named attribute gets its own "\r"-led "Name: value" line even when its value is empty.
    // An unnamed place adds no line.
    EXPECT_EQ(VariantDescription(QStringLiteral("Hemd"), Three("Farbe", "", ""), Three("rot", "", "")),
              QStringLiteral("Hemd\rFarbe: rot"));
    EXPECT_EQ(VariantDescription(QStringLiteral("Hemd"), Three("Farbe", "Größe", ""), Three("", "", "")),
              QStringLiteral("Hemd\rFarbe: \rGröße: "));
    // "\r\n" counts as one break, and each break becomes "  |  ". The flat text is cut to 100
    // characters, so 120 'a's come back as 100.
    EXPECT_EQ(FlatDescription(QStringLiteral("Hemd\rFarbe: rot\r\nx")), QStringLiteral("Hemd  |  Farbe: rot  |  x"));
    EXPECT_EQ(FlatDescription(QString(120, QLatin1Char('a'))).size(), 100);
}

TEST(AttributeRules, TargetsByWindowAndPopupInsideTheWindow)
{
    // The second argument shifts the field numbers, as stockField = 3000 + DocFieldStock shows. A
    // window without a target answers -1, as window 3 does for its anchor.
    const AttributeTarget invoice = AttributeTargetOf(25, 3000);
    EXPECT_EQ(invoice.anchorField, 3028);
    EXPECT_EQ(invoice.textField, 3041);
    EXPECT_EQ(invoice.stock, AttributeStockFields::Document);
    EXPECT_EQ(invoice.stockField, 3000 + DocFieldStock);
    EXPECT_EQ(invoice.reservedField, -1);
    EXPECT_EQ(AttributeTargetOf(80, 0).anchorField, 2520);
    EXPECT_EQ(AttributeTargetOf(98, 0).stock, AttributeStockFields::FlatText);
    EXPECT_EQ(AttributeTargetOf(116, 0).textField, -1);
    EXPECT_EQ(AttributeTargetOf(3, 0).anchorField, -1);

    // The popup opens at the anchor's right edge, 55 + 130 = 185, at the anchor's height. When it
    // would pass the window edge it is pushed back inside. For the second call, 500 + 130 + 310 >
    // 800 gives x = 800 − 310 = 490, and 580 + 120 > 600 gives y = 600 − 120 = 480.
    const PopupPlace beside = AttributePopupPlace(55, 300, 130, 994, 648, 310, 120);
    EXPECT_EQ(beside.x, 185);
    EXPECT_EQ(beside.y, 300);
    const PopupPlace pushedBack = AttributePopupPlace(500, 580, 130, 800, 600, 310, 120);
    EXPECT_EQ(pushedBack.x, 490);
    EXPECT_EQ(pushedBack.y, 480);
}

TEST(CalculationRules, WorkedExampleMarkUpFifty)
{
    // Discount 20, mark-up typed as 50 on a cost of 10.
    const platform::Money price = WorkBackPrice(CalcSource::MarkUp, M("50"), M("20"), M("10"), M("0"));
    // A mark-up of 50 on the cost of 10 plus 0 gives the price 15.
    EXPECT_EQ(price, M("15"));
    const CalcFigures f = ComputeCalcFigures(price, M("20"), M("10"), M("0"), M("20"), M("3"));
    // 20 off 15 gives a net of 12. The mark-up is then 12 / 10 → 20 %, the profit 2 / 12 → 16.67
    // %, three pieces total 36, and 15 with 20 % on top gives 18.
    EXPECT_EQ(f.netPrice, M("12"));
    EXPECT_EQ(CalcPercentText(f.markUpPercent), QStringLiteral("20.00 %"));
    EXPECT_EQ(CalcPercentText(f.profitPercent), QStringLiteral("16.67 %"));
    EXPECT_EQ(f.lineTotal, M("36"));
    EXPECT_EQ(f.grossPrice, M("18"));
    EXPECT_TRUE(f.Finite());
}

// A position of 240.00 with 10 % and 5 % discount and a cost of 120.00: the
// dialog's net, total and margin are the document's (205.20, 41.52 %),
// not those of the first discount alone (216.00, 44.44 %).
TEST(CalculationRules, TheSecondDiscountCountsAsInTheDocument)
{
    DocumentPosition p;
    p.PosNr = QStringLiteral("1");
    p.Menge = QStringLiteral("1");
    p.Preis = QStringLiteral("240.00");
    p.Rabatt = QStringLiteral("10.00");
    p.Rabatt2 = QStringLiteral("5.00");
    p.EK = QStringLiteral("120.00");
    p.Gesamt = QStringLiteral("205.20");
    const CalcRow row = CalcRowOfPosition(p);
    EXPECT_EQ(row.profit, QStringLiteral("41.52 %"));
    const CalcTotals totals = ComputeCalcTotals({row});
    EXPECT_EQ(totals.sales, M("205.2"));
    EXPECT_EQ(CalcPercentText(totals.profitPercent()), QStringLiteral("41.52 %"));
    // The seventh argument carries the second discount. The dialog's net is therefore 240 × 0.9 ×
    // 0.95 = 205.20, the same figure CalcRowOfPosition and the totals read from the stored
    // position.
    const CalcFigures f = ComputeCalcFigures(M("240"), M("10"), M("120"), M("0"), M("20"), M("1"), M("5"));
    EXPECT_EQ(f.netPrice, M("205.2"));
    EXPECT_EQ(f.lineTotal, M("205.2"));
}

TEST(CalculationRules, PricesWorkedBackFromEachSource)
{
    struct Case {
        CalcSource source;
        const char* value;
        const char* expected;
    } cases[] = {
        {CalcSource::GrossPrice, "120", "100"},   // VAT 20
        {CalcSource::GrossPrice, "1.99", "1.658333333333"}, // to 12 decimals
        {CalcSource::MarkUp, "25", "12.5"},       // cost 8 + 2
        {CalcSource::ProfitPercent, "50", "20"},  // 10 / 50 x 100
        {CalcSource::ProfitAmount, "4.5", "14.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkBackPrice(c.source, M(c.value), M("20"), M("8"), M("2")), M(c.expected)) << c.value;
}

TEST(CalculationRules, FiguresWithoutValueAreNotFinite)
{
    // A profit of 100 % would divide the cost by 1 − 1 = 0, so the price has no value.
    EXPECT_FALSE(WorkBackPrice(CalcSource::ProfitPercent, M("100"), M("20"), M("10"), M("0")).IsValid());
    // A discount of 100 leaves a net of 0, and percentages taken of it are not finite.
    EXPECT_FALSE(ComputeCalcFigures(M("10"), M("100"), M("5"), M("0"), M("20"), M("1")).Finite()); // net price 0
    // A landed cost of 0 leaves the mark-up alone without a value.
    const CalcFigures noCost = ComputeCalcFigures(M("10"), M("0"), M("0"), M("0"), M("20"), M("1"));
    EXPECT_TRUE(noCost.Finite());
    EXPECT_FALSE(noCost.markUpPercent.IsValid());
    // Figures without a value print as a bare " %" or as nothing, never as a number.
    EXPECT_EQ(CalcPercentText(platform::Money::Invalid()), QStringLiteral(" %"));
    EXPECT_EQ(CalcAmountText(platform::Money::Invalid(), 2), QString());
    // Half a cent rounds away from zero.
    EXPECT_EQ(CalcAmountText(M("0.285"), 2), QStringLiteral("0.29"));
    EXPECT_EQ(CalcAmountText(M("-0.285"), 2), QStringLiteral("-0.29"));
}

TEST(CalculationRules, NumbersAcceptACommaAndStopAtText)
{
    // A comma is read as the decimal point. Reading stops at the first character that is not part
    // of the number, and empty text reads as 0.
    EXPECT_EQ(CalcNumber(QStringLiteral("2,5")), M("2.5"));
    EXPECT_EQ(CalcNumber(QStringLiteral("16.67 %")), M("16.67"));
    EXPECT_EQ(CalcNumber(QString()), M("0"));
}

TEST(CalculationRules, TotalsUseTheEditedFieldsForTheEditedRow)
{
    std::vector<CalcRow> rows(2);
    rows[0].quantity = QStringLiteral("2");
    rows[0].price = QStringLiteral("10");
    rows[0].discount = QStringLiteral("10");
    rows[0].cost = QStringLiteral("6");
    rows[1].quantity = QStringLiteral("1");
    rows[1].price = QStringLiteral("100");
    rows[1].cost = QStringLiteral("50");
    const CalcTotals plain = ComputeCalcTotals(rows);
    // Row one is 2 × 10 less 10 % = 18, plus 100 from row two, giving 118. The purchase is 2 × 6 +
    // 50 = 62.
    EXPECT_EQ(plain.sales, M("118"));
    EXPECT_EQ(plain.purchase, M("62"));
    // The edited row (index 1) counts with 80 and 40 in place of its stored figures. That gives 18
    // + 80 = 98 and 12 + 40 = 52.
    const CalcTotals edited = ComputeCalcTotals(rows, {1, M("80"), M("40")});
    EXPECT_EQ(edited.sales, M("98"));
    EXPECT_EQ(edited.purchase, M("52"));
    // A dotted position number marks a component row; the number 9999 is not one.
    EXPECT_TRUE(IsComponentRow(QStringLiteral("3.1")));
    EXPECT_FALSE(IsComponentRow(QStringLiteral("9999")));
}

TEST(TextRules, FormNamesAreFixedWords)
{
    EXPECT_EQ(FormName(DocumentKind::IncomingInvoice), QStringLiteral("Eingangsrechnung"));
    EXPECT_EQ(FormName(DocumentKind::Inquiry), QStringLiteral("Anfrage"));
    EXPECT_EQ(FormName(DocumentKind::PurchaseOrder), QStringLiteral("Bestellung"));
}

TEST(TextRules, WrapsLinesToOneHundredWithoutTouchingEarlierLines)
{
    QStringList words;
    for (int i = 0; i < 50; ++i)
        words << QStringLiteral("abcd");
    struct Case {
        QString text;
        QList<int> lineLengths;
    } cases[] = {
        {words.join(QLatin1Char(' ')), {99, 99, 49}},
        {QString(100, QLatin1Char('x')) + QStringLiteral(" y"), {100, 1}},
        // A long word in a later line never moves a break into the line
        // before, and stays whole.
        {QStringLiteral("zwei Wörter\n") + QString(150, QLatin1Char('x')), {11, 150}},
        {QStringLiteral("kurz"), {4}},
    };
    for (const Case& c : cases) {
        // The foot is unticked here, so whatever text is passed for it is stored as empty.
        const DocumentTexts texts = TextsToStore(true, c.text, false, c.text);
        QList<int> lengths;
        for (const QString& line : texts.head.split(QLatin1Char('\n')))
            lengths << static_cast<int>(line.size());
        EXPECT_EQ(lengths, c.lineLengths) << c.text.left(20).toStdString();
        EXPECT_EQ(texts.foot, QString()); // unticked: the text is taken out
    }
    // A ticked foot keeps apostrophes just as typed.
    EXPECT_EQ(TextsToStore(true, QStringLiteral("it's"), true, QStringLiteral("a'b")).foot, QStringLiteral("a'b"));
}

TEST(StatusRules, ButtonsPerKind)
{
    // Each kind is labelled by its enum number, so the expected words show which kind each caption
    // names.
    const auto label = [](DocumentKind kind) { return QStringLiteral("L") + QString::number(static_cast<int>(kind)); };
    struct Case {
        std::optional<DocumentKind> kind;
        const char* title;
        const char* first;
        const char* second;
        bool copy;
    } cases[] = {
        {DocumentKind::Quote, "L6000", "L7000", "", true},
        {DocumentKind::Order, "L7000", "L2000", "L4000", true},
        {DocumentKind::DeliveryNote, "L2000", "L3000", "L4000", true},
        {DocumentKind::Invoice, "L3000", "", "", true},
        {DocumentKind::CashSale, "L4000", "", "", true},
        {DocumentKind::PurchaseOrder, "L0", "", "", true},
        {DocumentKind::IncomingInvoice, "L9000", "", "", true},
        {DocumentKind::Inquiry, "L9500", "", "", true},
        {std::nullopt, "Notiz", "", "", false},
    };
    for (const Case& c : cases) {
        const StatusCaptions captions = StatusCaptionsFor(c.kind, label);
        EXPECT_EQ(captions.titleWord, QString::fromUtf8(c.title));
        EXPECT_EQ(captions.firstFollowUp, QString::fromUtf8(c.first)) << c.title;
        EXPECT_EQ(captions.secondFollowUp, QString::fromUtf8(c.second)) << c.title;
        EXPECT_EQ(captions.copy, c.copy) << c.title;
    }
    EXPECT_EQ(StatusTitleText(QStringLiteral("Rechnung"), QStringLiteral("42"), QStringLiteral("01.02.2026")),
              QStringLiteral("Rechnung-Nr 42 vom 01.02.2026"));
    // The "  |  " separators of the flat address turn back into "\r\n" lines.
    EXPECT_EQ(StatusAddressBlock(QStringLiteral("Meier  |  Gasse 1  |  A-1010 Wien")),
              QStringLiteral("Meier\r\nGasse 1\r\nA-1010 Wien"));
}

} // namespace

namespace {

// Head and foot texts wrap at blanks only: a word longer than the line runs
// on whole, and the text never gains characters.
TEST(DocumentTexts, WrapBreaksAtBlanksOnlyAndKeepsTheLength)
{
    const QString word(150, QLatin1Char('x'));
    const QString words = QStringLiteral("Sehr geehrte Damen und Herren, ").repeated(5).trimmed();
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {word, word},
        {QStringLiteral("kurz ") + word + QStringLiteral(" Ende"), QStringLiteral("kurz\n") + word + QStringLiteral("\nEnde")},
        {QStringLiteral("a\r\nb"), QStringLiteral("a\r\nb")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vendrana::documents::WrapDocumentText(c.text, 100), c.expected);
    const QString wrapped = vendrana::documents::WrapDocumentText(words, 100);
    // Breaks only replace blanks one for one. The length is therefore unchanged, and putting
    // blanks back for the '\n's restores the input exactly.
    EXPECT_EQ(wrapped.size(), words.size());
    for (const QString& line : wrapped.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 100);
    EXPECT_EQ(QString(wrapped).replace(QLatin1Char('\n'), QLatin1Char(' ')), words);
}

} // namespace
