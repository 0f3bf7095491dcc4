// Rules of the partner windows: number proposal, links; and of the company
// window: logo fit, where a chosen logo goes, the file pattern.
#include "app/masterdata/company_rules.h"
#include "app/masterdata/partner_rules.h"
#include "setup/schema/schema_definition.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

// Every column of `columns` is a column of `table` in the schema, and none
// is named twice.
void ExpectColumnsOf(const QString& table, const QStringList& columns)
{
    // Stops at once for an unknown table, since AllColumns needs a definition to dereference.
    const auto* definition = setup::schema::FindTable(table);
    ASSERT_NE(definition, nullptr) << table.toStdString();
    const QStringList schema = setup::schema::AllColumns(*definition);
    for (const QString& column : columns) {
        EXPECT_TRUE(schema.contains(column)) << table.toStdString() << "." << column.toStdString();
        // A column listed twice counts 2 and is reported at each of its occurrences.
        EXPECT_EQ(columns.count(column), 1) << column.toStdString();
    }
}

using namespace vendrana;
using namespace vendrana::masterdata;

TEST(PartnerNumberRules, NextNumberKeepsTheWidthAndGrows)
{
    struct Case {
        const char* highest;
        const char* next;
    };
    // The cases fix the rule: all digits count as one value, the characters between them keep
    // their place, and a carry widens the number at its first digit (K9-9 gives K10-0, 9x gives
    // 10x). Leading zeros stay as padding (K0099 gives K0100, 0009 gives 0010). A number without
    // digits comes back unchanged, an empty one gives 1, and the last case goes beyond 64-bit
    // range.
    const Case cases[] = {
        {"K0099", "K0100"}, {"99", "100"},        {"K99", "K100"},   {"K0001", "K0002"},
        {"A-12-07", "A-12-08"}, {"K9-9", "K10-0"}, {"0009", "0010"}, {"L1", "L2"},
        {"ABC", "ABC"},     {"", "1"},             {"9x", "10x"},
        {"99999999999999999999999", "100000000000000000000000"}, // beyond 64 bits
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextNumberAfter(QString::fromLatin1(c.highest)), QString::fromLatin1(c.next)) << c.highest;
}

TEST(PartnerNumberRules, HighestIsNumericNotTextOrder)
{
    struct Case {
        QStringList numbers;
        const char* highest;
    };
    // Digits are compared by value: K0500 (500) beats K100 even though K100 sorts higher as text,
    // and K00100 (100) beats K0099 (99). Ties and digitless numbers fall back to text order, any
    // digits beat none, and an empty list gives an empty string.
    const Case cases[] = {
        {{"9", "10", "2"}, "10"},
        {{"K0099", "K100", "K0500"}, "K0500"},
        {{"K0099", "K00100"}, "K00100"},
        {{"A", "B"}, "B"},               // no digits: text order
        {{"K7", "L7"}, "L7"},             // equal values: text order
        {{"X", "K1"}, "K1"},              // a digit beats none
        {{}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HighestNumber(c.numbers), QString::fromLatin1(c.highest)) << c.numbers.join(QLatin1Char(',')).toStdString();
}

// A saved column that the table lacks would make every save of the window
// fail; one named twice would make the insert fail.
TEST(PartnerNumberRules, SavedColumnsAreColumnsOfTheTableKeyFirst)
{
    // Both kinds are checked against the schema, and for each the key must come first. Suppliers
    // must not save SonderPL.
    for (PartnerKind kind : {PartnerKind::Customer, PartnerKind::Supplier}) {
        const QStringList& columns = PartnerColumns(kind);
        ExpectColumnsOf(PartnerTable(kind), columns);
        EXPECT_EQ(columns.first(), PartnerKeyColumn(kind));
    }
    EXPECT_FALSE(PartnerColumns(PartnerKind::Supplier).contains(QStringLiteral("SonderPL")));
}

TEST(PartnerLinkRules, WebAddressesOpenOnlyAsHttp)
{
    struct Case {
        const char* field;
        const char* opened; // nullptr: refused
    };
    const Case cases[] = {
        {"www.example.com", "http://www.example.com"},
        {"  example.com/shop ", "http://example.com/shop"},
        {"https://example.com", "https://example.com"},
        {"HTTP://Example.com", "HTTP://Example.com"},
        {"example.com:8080/x", "http://example.com:8080/x"},
        {"http://intranet", "http://intranet"},
        {"www.", nullptr},
        {"", nullptr},
        {"firma", nullptr},
        {"javascript:alert(1)", nullptr},
        {"file:///etc/passwd", nullptr},
        {"ftp://example.com", nullptr},
        {"www.example.com; rm -rf ~", nullptr},
        {"mailto:a@b.de", nullptr},
    };
    for (const Case& c : cases) {
        const auto target = WebLinkTarget(QString::fromUtf8(c.field));
        if (c.opened) {
            ASSERT_TRUE(target.has_value()) << c.field;
            EXPECT_EQ(*target, QString::fromUtf8(c.opened));
        } else {
            EXPECT_FALSE(target.has_value()) << c.field;
        }
    }
}

TEST(PartnerLinkRules, MailIsAPlainMailtoWithoutBlank)
{
    struct Case {
        const char* field;
        const char* opened;
    };
    // Surrounding blanks are trimmed, and a leading mailto: is dropped together with the blank
    // after it. What is left needs exactly one @ with text before it, and no ?, & or inner blank.
    const Case cases[] = {
        {"info@example.com", "mailto:info@example.com"},
        {"  info@example.com ", "mailto:info@example.com"},
        {"mailto: info@example.com", "mailto:info@example.com"},
        {"", nullptr},
        {"info", nullptr},
        {"@example.com", nullptr},
        {"a@b@c", nullptr},
        {"info@example.com?bcc=x@y.z", nullptr},
        {"info@example.com&cc=x", nullptr},
        {"in fo@example.com", nullptr},
    };
    for (const Case& c : cases) {
        const auto target = MailLinkTarget(QString::fromUtf8(c.field));
        if (c.opened) {
            ASSERT_TRUE(target.has_value()) << c.field;
            EXPECT_EQ(*target, QString::fromUtf8(c.opened));
        } else {
            EXPECT_FALSE(target.has_value()) << c.field;
        }
    }
}

TEST(PartnerLinkRules, DocumentsFolderMustExist)
{
    // Static so the captureless lambda can record the last path it was given.
    static QString asked;
    auto exists = [](const QString& path) {
        asked = path;
        return path == QStringLiteral("/srv/kunden/meier/");
    };
    EXPECT_EQ(DocumentsFolderState(QString(), exists), FolderLinkState::Empty);
    EXPECT_EQ(DocumentsFolderState(QStringLiteral("  "), exists), FolderLinkState::Empty);
    EXPECT_EQ(DocumentsFolderState(QStringLiteral("/srv/kunden/meier/"), exists), FolderLinkState::Existing);
    // Backslashes become slashes before the existence check, as the recorded path below shows; the
    // result is Missing because only the /srv path counts as existing.
    EXPECT_EQ(DocumentsFolderState(QStringLiteral("C:\\Kunden\\Meier"), exists), FolderLinkState::Missing);
    EXPECT_EQ(asked, QStringLiteral("C:/Kunden/Meier"));
    // DocumentsFolderPath does the same conversion on its own and keeps the trailing slash.
    EXPECT_EQ(DocumentsFolderPath(QStringLiteral("\\srv\\kunden\\")), QStringLiteral("/srv/kunden/"));
}

TEST(CompanyLogoRules, FitIntoTheBox)
{
    struct Case {
        int w, h, fittedW, fittedH;
    };
    // The box is 400 wide and 170 high, and pictures are scaled down with their aspect ratio kept,
    // never up. 1200x300 by 1/3 gives 400x100; 600x300 is bound by height, 170/300, giving
    // 340x170; 200x100 stays as it is. 401x1 keeps a height of 1, and 1000x1000 gives 170x170.
    const Case cases[] = {
        {1200, 300, 400, 100}, {300, 340, 150, 170}, {200, 100, 200, 100}, {400, 170, 400, 170},
        {800, 170, 400, 85},   {600, 300, 340, 170}, {401, 1, 400, 1},     {1000, 1000, 170, 170},
    };
    for (const Case& c : cases) {
        const PictureSize fitted = FitIntoLogoBox(c.w, c.h);
        EXPECT_EQ(fitted.width, c.fittedW) << c.w << "x" << c.h;
        EXPECT_EQ(fitted.height, c.fittedH) << c.w << "x" << c.h;
    }
}

TEST(CompanyLogoRules, WhereAChosenLogoGoes)
{
    // Static so the captureless lambdas can read them. exists reports a path found in existing;
    // same says the source already is the target when it is listed in sameAsTarget.
    static QStringList existing;
    static QStringList sameAsTarget;
    auto exists = [](const QString& path) { return existing.contains(path); };
    auto same = [](const QString& a, const QString&) { return sameAsTarget.contains(a); };
    const QString folder = QStringLiteral("/data/Anwenderdaten/");

    existing = {};
    // No logo chosen: no copy step.
    EXPECT_EQ(PlanLogoCopy(QString(), folder, exists, same).step, LogoCopyStep::Nothing);

    LogoCopyPlan plan = PlanLogoCopy(QStringLiteral("/home/u/Bilder/logo.PNG"), folder, exists, same);
    // New file: it is copied into the folder under its own name, with the extension's case kept.
    EXPECT_EQ(plan.step, LogoCopyStep::Copy);
    EXPECT_EQ(plan.fileName, QStringLiteral("logo.PNG"));
    EXPECT_EQ(plan.target, QStringLiteral("/data/Anwenderdaten/logo.PNG"));

    existing = {QStringLiteral("/data/Anwenderdaten/logo.PNG")};
    // The same name already present in the folder asks before replacing.
    EXPECT_EQ(PlanLogoCopy(QStringLiteral("/home/u/Bilder/logo.PNG"), folder, exists, same).step,
              LogoCopyStep::AskToReplace);
    sameAsTarget = {QStringLiteral("/data/Anwenderdaten/logo.PNG")};
    // A logo chosen from the folder itself is used in place rather than copied onto itself.
    EXPECT_EQ(PlanLogoCopy(QStringLiteral("/data/Anwenderdaten/logo.PNG"), folder, exists, same).step,
              LogoCopyStep::UseInPlace);
}

TEST(CompanyLogoRules, PatternTakesUpperCaseExtensions)
{
    const QString pattern = LogoFilePattern();
    // Both cases of each extension must be listed, and the pattern must begin with its filter
    // label.
    for (const char* extension : {"*.jpg", "*.JPG", "*.png", "*.PNG", "*.bmp", "*.BMP", "*.tif", "*.TIF"})
        EXPECT_TRUE(pattern.contains(QLatin1String(extension))) << extension;
    EXPECT_TRUE(pattern.startsWith(QStringLiteral("Grafiken |")));
    // The company window's saved columns are checked against Firmenstamm, the same way as the
    // partner columns.
    ExpectColumnsOf(QStringLiteral("Firmenstamm"), CompanyColumns());
}

} // namespace
