// Rules of the article window and the bill of materials, without windows:
// picture fitting, stored texts, storage-place decisions, list rows, the
// article descriptions' wrapping and the quantity of a component.
#include "app/base/field_rules.h"
#include "app/masterdata/article_rules.h"
#include "app/masterdata/bill_of_materials_store.h"
#include "app/masterdata/record_loaders.h"
#include "app/shell/article_picture.h"
#include "platform/text/text.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

using namespace vendrana::masterdata;
using vendrana::FitPictureSize;
using vendrana::FieldDecimals;
using vendrana::FieldReading;
using vendrana::ReadTypedField;
using vendrana::RuleOf;

namespace {

// One factor scales both sides, taken from the side that overshoots 250 x 120 more. For 500 x 100,
// 500/250 = 2 beats 100/120, giving 250 x 50. For 333 x 100 the factor is 1.332, and 100/1.332 =
// 75.075 rounds to 75. Pictures that already fit keep their size.
TEST(ArticlePictureFit, ShrinksByTheLargerRatioAndNeverEnlarges)
{
    struct Case {
        int w, h, fitW, fitH;
    };
    const Case cases[] = {
        {500, 100, 250, 50},  // width decides
        {100, 240, 50, 120},  // height decides
        {200, 100, 200, 100}, // fits: unchanged
        {250, 120, 250, 120}, // factor 1.0: unchanged
        {10, 10, 10, 10},     // small: never enlarged
        {1000, 480, 250, 120},
        {333, 100, 250, 75},  // 75.075 rounds to 75
        {5000, 1, 250, 1},    // a side never vanishes
    };
    for (const Case& c : cases) {
        const QSize fitted = FitPictureSize(c.w, c.h);
        EXPECT_EQ(fitted, QSize(c.fitW, c.fitH)) << c.w << " x " << c.h;
    }
}

// The pattern must start with its label and list each of the four extensions in both lower and
// upper case.
TEST(ArticlePictureFit, FileDialogOffersUpperCaseExtensions)
{
    const QString pattern = PictureFilePattern();
    EXPECT_TRUE(pattern.startsWith(QStringLiteral("Bilddateien |")));
    for (const char* ext : {"jpg", "bmp", "tif", "png"}) {
        const QString lower = QStringLiteral("*.") + QString::fromLatin1(ext);
        EXPECT_TRUE(pattern.contains(lower)) << ext;
        EXPECT_TRUE(pattern.contains(lower.toUpper())) << ext;
    }
}

// AttributeText joins the three names with '*'; if all names are empty the text is empty, and the
// serial-number flag replaces the names with "[Seriennummer]". AttributeBoxesFor reads a stored
// text back, keeping empty names in their places; "**" shows no attribute boxes.
TEST(ArticleAttributes, StoredTextAndBoxes)
{
    EXPECT_EQ(AttributeText(false, "Farbe", "Größe", ""), QStringLiteral("Farbe*Größe*"));
    EXPECT_EQ(AttributeText(false, "", "", ""), QString()); // "**" is stored as empty
    EXPECT_EQ(AttributeText(true, "Farbe", "", ""), QStringLiteral("[Seriennummer]"));

    const AttributeBoxes none = AttributeBoxesFor(QString());
    EXPECT_FALSE(none.serialNumbers);
    EXPECT_FALSE(none.attributes);
    const AttributeBoxes serial = AttributeBoxesFor(QStringLiteral("[Seriennummer]"));
    EXPECT_TRUE(serial.serialNumbers);
    EXPECT_FALSE(serial.attributes);
    const AttributeBoxes named = AttributeBoxesFor(QStringLiteral("Farbe**Material"));
    EXPECT_TRUE(named.attributes);
    EXPECT_EQ(named.names, (QStringList{"Farbe", "", "Material"}));
    EXPECT_FALSE(AttributeBoxesFor(QStringLiteral("**")).attributes);
}

// A decimal comma becomes a point, a point is kept, and an empty price stays empty.
TEST(ArticlePrices, DecimalCommaIsStoredAsPoint)
{
    EXPECT_EQ(StoredPrice("12,5"), QStringLiteral("12.5"));
    EXPECT_EQ(StoredPrice("7.90"), QStringLiteral("7.90"));
    EXPECT_EQ(StoredPrice(""), QString());
}

// Setting a first place, moving to another place (which adds it) and clearing a place (which asks
// before removal) are three different steps; an unchanged place needs none.
TEST(ArticleStoragePlace, StepForOldAndNewPlace)
{
    struct Case {
        const char* oldPlace;
        const char* newPlace;
        StoragePlaceStep step;
    };
    const Case cases[] = {
        {"", "", StoragePlaceStep::None},
        {"", "R1", StoragePlaceStep::FirstPlace},
        {"R1", "R1", StoragePlaceStep::None},
        {"R1", "R2", StoragePlaceStep::AddPlace},
        {"R1", "", StoragePlaceStep::AskRemoval},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StoragePlaceStepFor(c.oldPlace, c.newPlace), c.step) << c.oldPlace << " -> " << c.newPlace;
}

// The last argument is the number of decimals. Line breaks in the description become a blank,
// figures get three decimals, and an empty stock shows as 0.000. A "kein Bestand" article shows
// only its code and description, and a code starting with '*' gives no row at all.
TEST(ArticleListRows, FiguresVariantsAndArticlesWithoutStock)
{
    const auto row = ArticleListRow({"A1", "Schraube\r\nM4", "12,5", "1", "", ""}, 3);
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, (QStringList{"A1", "Schraube M4", "12.500", "1.000", "0.000"}));
    const auto noStock = ArticleListRow({"D1", "Dienstleistung", "5", "", "", "kein Bestand"}, 2);
    ASSERT_TRUE(noStock);
    EXPECT_EQ(*noStock, (QStringList{"D1", "Dienstleistung"}));
    EXPECT_FALSE(ArticleListRow({"*A1*rot**", "Variante", "", "", "", ""}, 2));
}

// WrapArticleDescription changes CurrentArticle in place at width 50: 45 + 1 + 10 = 56 characters
// break at the blank. The global is reset afterwards so the test leaves nothing behind for others.
TEST(WrapRule, ArticleDescriptionUsesWidth50)
{
    vendrana::CurrentArticle.Artikelbezeichnung = QString(45, QLatin1Char('z')) + QStringLiteral(" zzzzzzzzzz");
    WrapArticleDescription();
    EXPECT_EQ(vendrana::CurrentArticle.Artikelbezeichnung, QString(45, 'z') + QLatin1Char('\n') + QString(10, 'z'));
    vendrana::CurrentArticle = {};
}

// Descriptions keep their words whole, so that a search finds every part of
// them; their lines break at blanks as every wrapped text does.
TEST(WrapRule, DescriptionsKeepLongWordsWhole)
{
    // A 60-character word, longer than the width of 50.
    const QString x60(60, QLatin1Char('x'));
    const struct {
        const char* what;
        QString text, wrapped;
    } cases[] = {
        {"a long word alone", x60, x60},
        {"a long word ends its line at the next blank", x60 + QStringLiteral(" ab cd"), x60 + QStringLiteral("\nab cd")},
        {"words before it break at their blank", QStringLiteral("vorne ") + x60, QStringLiteral("vorne\n") + x60},
        {"an earlier line is never touched", QStringLiteral("ab cd\r\n") + x60 + QStringLiteral(" e"),
         QStringLiteral("ab cd\r\n") + x60 + QStringLiteral("\ne")},
        {"short words as always", QString(30, 'a') + QStringLiteral(" ") + QString(30, 'b'),
         QString(30, 'a') + QStringLiteral("\n") + QString(30, 'b')},
    };
    // Each case is checked twice: through WrapDescription on the text, and through
    // WrapArticleDescription on the global article.
    for (const auto& c : cases) {
        EXPECT_EQ(WrapDescription(c.text), c.wrapped) << c.what;
        vendrana::CurrentArticle.Artikelbezeichnung = c.text;
        WrapArticleDescription();
        EXPECT_EQ(vendrana::CurrentArticle.Artikelbezeichnung, c.wrapped) << c.what;
    }
    // Resets the global article before the plain WrapText check.
    vendrana::CurrentArticle = {};
    // Other texts still break a longer word hard at their width.
    EXPECT_EQ(platform::WrapText(x60, 50), QString(50, 'x') + QStringLiteral("\n") + QString(10, 'x'));
}

// Reads each case with the rule of the Stueckliste/Menge column and FieldDecimals{2, c.decimals}.
// "0,125" at two decimals gives 0.13 as Rounded, while "0,001" at two decimals is refused just
// like 0.
TEST(BomRules, QuantityReadsDecimalsAndRefusesText)
{
    // A component quantity is read by its column's statement: more decimals
    // than are kept are asked (Rounded), text, an empty field, 0 and a
    // negative quantity are refused.
    struct Case {
        const char* typed;
        int decimals;
        // nullptr marks a refused input; `rounded` expects Rounded instead of Value.
        const char* stored; // nullptr: refused
        bool rounded = false;
    };
    const Case cases[] = {
        {"2,5", 3, "2.500"}, {"2.5", 2, "2.50"}, {" 4 ", 0, "4"}, {"0,125", 2, "0.13", true},
        {"abc", 2, nullptr}, {"2x", 2, nullptr}, {"1.2.3", 2, nullptr}, {"", 2, nullptr},
        {"0", 2, nullptr},   {"-1", 2, nullptr}, {"0,001", 2, nullptr},
    };
    for (const Case& c : cases) {
        const FieldReading r = ReadTypedField(QString::fromUtf8(c.typed), RuleOf("Stueckliste", "Menge"),
                                              FieldDecimals{2, c.decimals});
        if (!c.stored) {
            EXPECT_EQ(r.outcome, FieldReading::Outcome::Refused) << c.typed;
            continue;
        }
        EXPECT_EQ(r.outcome, c.rounded ? FieldReading::Outcome::Rounded : FieldReading::Outcome::Value) << c.typed;
        EXPECT_EQ(r.value.ToText(c.decimals), QString::fromUtf8(c.stored)) << c.typed;
    }
}

// Every kind of line break (\r\n, \n or \r) becomes "  |  ", and the result is cut to the given
// length: 40 x's become 30.
TEST(BomRules, DescriptionOnOneLine)
{
    EXPECT_EQ(FlattenDescription("a\r\nb\nc\rd", 100), QStringLiteral("a  |  b  |  c  |  d"));
    EXPECT_EQ(FlattenDescription(QString(40, 'x'), 30), QString(30, 'x'));
}

} // namespace
