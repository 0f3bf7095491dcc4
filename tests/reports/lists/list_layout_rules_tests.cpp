// Rules of the printed lists and the list export.
#include "app/reports/lists/list_layout_rules.h"
#include "platform/text/text.h"
#include "tests/support/qstring_printing.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

using namespace vendrana::reports::lists;

TEST(ListColumns, ShareElevenTwelfthsInProportion)
{
    // C = 413: 11 C / 100 = 45 per hundredth.
    const auto columns = LayOutColumns({{QStringLiteral("Nr"), 100}, {QStringLiteral("Name"), 300}}, 413);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].left, 206);
    EXPECT_EQ(columns[0].width, 1125);  // 45 x 25
    EXPECT_EQ(columns[1].left, 206 + 1125);
    EXPECT_EQ(columns[1].width, 3375);  // 45 x 75
    EXPECT_EQ(columns[0].right, static_cast<int>(std::lround(206.5 + 1125 / 1.3)));
}

TEST(ListColumns, ZeroWidthsAreGuarded)
{
    // Every width 0: equal shares instead of a division by zero.
    const auto equal = LayOutColumns({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 0}}, 413);
    ASSERT_EQ(equal.size(), 2u);
    EXPECT_EQ(equal[0].width, equal[1].width);
    EXPECT_GT(equal[0].width, 0);
    // One titled column of width 0 among others gets no room, the others all of it.
    const auto one = LayOutColumns({{QStringLiteral("A"), 0}, {QStringLiteral("B"), 50}}, 413);
    EXPECT_EQ(one[0].width, 0);
    EXPECT_EQ(one[1].width, 45 * 100);
    EXPECT_EQ(one[1].left, one[0].left);
    EXPECT_TRUE(LayOutColumns({}, 413).empty());
}

TEST(ListCells, NumberTest)
{
    struct Case {
        const char* text;
        bool number;
    } cases[] = {{"12.50", true}, {"12,50", true}, {"-3", true},     {"0", true},    {"0.00", true},
                 {"0.0000", true}, {"0,00", true}, {"03.07.2009", true}, {"", false},  {"Meier", false},
                 {"0.00000", false}, {"00", false}, {"A12", false}};
    for (const Case& c : cases)
        EXPECT_EQ(IsNumberCell(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(ListCells, KeptCharacters)
{
    EXPECT_EQ(KeptCharacters(1000, 800, 20), 20);   // fits: whole
    EXPECT_EQ(KeptCharacters(1000, 2000, 40), 15);  // 20 px a character: 50 fill it, less 5... of 1000/50 = 20 - 5
    EXPECT_EQ(KeptCharacters(100, 2000, 40), 0);    // 2 - 5 < 1: nothing
    EXPECT_EQ(KeptCharacters(0, 10, 1), 0);         // a column without room
}

TEST(ListTexts, DescriptionLines)
{
    const QString word = QStringLiteral("Wort ");
    // 120 characters with blanks: three lines of at most 50.
    const QStringList three = DescriptionLines(word.repeated(24).trimmed());
    ASSERT_EQ(three.size(), 3);
    for (const QString& line : three)
        EXPECT_LE(line.size(), 50);
    // 30 lines: the first 25.
    QStringList thirty;
    for (int i = 1; i <= 30; ++i)
        thirty << QStringLiteral("Zeile %1").arg(i);
    const QStringList kept = DescriptionLines(thirty.join(QStringLiteral("\r\n")));
    ASSERT_EQ(kept.size(), 25);
    EXPECT_EQ(kept.last(), QStringLiteral("Zeile 25"));
    // CR alone and LF alone break too; an empty description is one empty line.
    EXPECT_EQ(DescriptionLines(QStringLiteral("a\rb\nc")), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(DescriptionLines(QString()), QStringList{QString()});
}

TEST(ListTexts, OneLineDescriptionAndAddress)
{
    EXPECT_EQ(OneLineDescription(QStringLiteral("Schraube\r\nverzinkt\nM8")), QStringLiteral("Schraube  |  verzinkt  |  M8"));
    EXPECT_EQ(OneLineDescription(QString(60, QLatin1Char('x'))).size(), 50);
    EXPECT_EQ(FirstAddressLine(QStringLiteral("Firma Meier\r\nGasse 1")), QStringLiteral("Firma Meier"));
    EXPECT_EQ(FirstAddressLine(QString(45, QLatin1Char('y'))), QString(40, QLatin1Char('y')));
    EXPECT_EQ(FirstAddressLine(QStringLiteral("Nur eine Zeile")), QStringLiteral("Nur eine Zeile"));
}

TEST(ListTexts, Figures)
{
    EXPECT_EQ(Figure(QStringLiteral("2,5"), 2), QStringLiteral("2.50"));
    EXPECT_EQ(Figure(QStringLiteral("10"), 2), QStringLiteral("10.00"));
    EXPECT_EQ(Figure(QString(), 2), QStringLiteral("0.00"));
    EXPECT_EQ(WholeFigure(QStringLiteral("12.6")), QStringLiteral("13"));
    EXPECT_EQ(WholeFigure(QStringLiteral("12,4")), QStringLiteral("12"));
}

TEST(JournalDates, StoredDaysAndPeriods)
{
    const long long first = QDate(2026, 3, 1).toJulianDay();
    const long long last = QDate(2026, 3, 31).toJulianDay();
    struct Case {
        const char* stored;
        bool in;
    } cases[] = {{"01.03.2026", true}, {"31.03.2026", true}, {"28.02.2026", false}, {"01.04.2026", false},
                 {"1.3.2026", true},   {"31.02.2026", false}, {"", false},          {"2026-03-05", false},
                 {"05.03.26", false}};
    for (const Case& c : cases)
        EXPECT_EQ(InPeriod(QString::fromUtf8(c.stored), first, last), c.in) << c.stored;
    // Whole days across years, not text order.
    EXPECT_TRUE(InPeriod(QStringLiteral("02.01.2027"), QDate(2026, 12, 30).toJulianDay(), QDate(2027, 1, 5).toJulianDay()));
}

TEST(ListExport, FileName)
{
    EXPECT_EQ(ExportFilePath(QStringLiteral("/tmp/Listenexport")), QStringLiteral("/tmp/Listenexport.txt"));
    EXPECT_EQ(ExportFilePath(QStringLiteral("/tmp/liste.txt")), QStringLiteral("/tmp/liste.txt"));
    EXPECT_EQ(ExportFilePath(QStringLiteral("/tmp/LISTE.TXT")), QStringLiteral("/tmp/LISTE.TXT"));
    EXPECT_EQ(ExportFilePath(QStringLiteral("/tmp/liste.csv")), QStringLiteral("/tmp/liste.csv.txt"));
}

TEST(ListExport, Fields)
{
    struct Case {
        const char* cell;
        const char* field;
    } cases[] = {{"Schraube", "Schraube"},    {"", ""},
                 {"a;b", "\"a;b\""},          {"Zoll \"3\"", "\"Zoll \"\"3\"\"\""},
                 {"Zeile 1\r\nZeile 2", "\"Zeile 1\r\nZeile 2\""}, {"nur\nLF", "\"nur\nLF\""}};
    for (const Case& c : cases)
        EXPECT_EQ(ExportField(QString::fromUtf8(c.cell)), QString::fromUtf8(c.field)) << c.cell;
    // Three columns: two separators, also with empty first and last cells.
    EXPECT_EQ(ExportLine({QString(), QStringLiteral("x"), QString()}), QStringLiteral(";x;"));
    EXPECT_EQ(ExportProgressText(120, 120), QString::fromUtf8("120 von 120 Datensätze exportiert"));
}

// The bytes appended for a row are those of the line encoded afterwards: code
// page characters, characters outside it (one '?' also for a pair of
// surrogates), quoted fields, empty cells.
TEST(ListExport, AppendedLineIsTheEncodedLine)
{
    const QStringList rows[] = {
        {QStringLiteral("Schraube"), QString::fromUtf8("Größe Ä €"), QStringLiteral("2,50")},
        {QString(), QString::fromUtf8("Zoll \"3\"; “Ω” 😀"), QString()},
        {QString::fromUtf8("a\r\nb"), QString::fromUtf8("\u0081\u009D ‰")},
        {},
    };
    QByteArray block("vorher\r\n");
    QByteArray expected = block;
    QByteArray utf8 = block;
    for (const QStringList& cells : rows) {
        SCOPED_TRACE(cells.join(QLatin1Char('|')).toStdString());
        // In the code page only a line whose every character it holds; the
        // other is left out whole (the export starts again in UTF-8).
        const QString joined = cells.join(QString());
        const bool fits = platform::FromWindows1252(platform::ToWindows1252(joined)) == joined;
        EXPECT_EQ(AppendExportLine(block, cells, ExportEncoding::Windows1252), fits);
        if (fits)
            expected += platform::ToWindows1252(ExportLine(cells));
        EXPECT_EQ(block, expected);
        EXPECT_TRUE(AppendExportLine(utf8, cells, ExportEncoding::Utf8));
    }
    EXPECT_TRUE(block.endsWith("\"a\r\nb\";\x81\x9D \x89"));
    EXPECT_TRUE(utf8.contains(QString::fromUtf8("\"Zoll \"\"3\"\"; “Ω” 😀\"").toUtf8()));
}

} // namespace
