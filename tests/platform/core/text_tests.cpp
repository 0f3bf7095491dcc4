// Numbers as text, text slicing, line wrapping, the code page and its letter case.
#include "platform/text/text.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using platform::TextToInteger;

// Switches the whole process to a German locale, whose decimal and grouping characters differ from
// the C locale, and expects both conversions to give the same text and value as under any other
// locale.
TEST(NumberTextTest, TheProcessLocaleDoesNotMatter)
{
    // The name returned for a null query is copied into a std::string because the next setlocale
    // call may overwrite the buffer it points into.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    EXPECT_EQ(TextToInteger(QStringLiteral("-1234567")), -1234567);
    EXPECT_EQ(platform::IntegerToText(-1234567), QStringLiteral("-1234567"));
    // Only EXPECT checks come before this line, so it is reached even when they fail, and later
    // tests run under the locale the program started with.
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(IntegerToTextTest, PlainDigitsWithSign)
{
    EXPECT_EQ(platform::IntegerToText(0), QStringLiteral("0"));
    EXPECT_EQ(platform::IntegerToText(1234567), QStringLiteral("1234567"));
    EXPECT_EQ(platform::IntegerToText(-42), QStringLiteral("-42"));
    // The most negative 64-bit value has no positive counterpart of the same type, so this case
    // pins its full text with the sign.
    EXPECT_EQ(platform::IntegerToText(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9223372036854775808"));
}

TEST(TextToIntegerTest, ReadsLeadingDigits)
{
    struct Case {
        const char* text;
        std::int64_t expected;
    };
    // Each case reads optional leading blanks, one sign, then digits up to the first non-digit:
    // "12.9" gives 12 and "1,5" gives 1, because neither a decimal point nor a decimal comma is
    // read. Text without leading digits ("", "x1", "-") gives 0. Values beyond the range are held
    // at the nearest limit rather than wrapping, so "9223372036854775808", one above the maximum,
    // gives the maximum.
    const Case cases[] = {
        {"42", 42},
        {" -17", -17},
        {"+8", 8},
        {"12.9", 12},
        {"1,5", 1},
        {"007", 7},
        {"3 Stück", 3},
        {"", 0},
        {"x1", 0},
        {"-", 0},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        {"9223372036854775808", std::numeric_limits<std::int64_t>::max()},
        {"99999999999999999999", std::numeric_limits<std::int64_t>::max()},
        {"-99999999999999999999", std::numeric_limits<std::int64_t>::min()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInteger(QString::fromUtf8(c.text)), c.expected) << c.text;
}

TEST(TextPartsTest, LeftMiddlePad)
{
    const QString abc = QStringLiteral("abcdef");
    // LeftPart limits the count to the text: 0 or a negative count gives empty text, and 99 gives
    // the whole text.
    EXPECT_EQ(platform::LeftPart(abc, 3), QStringLiteral("abc"));
    EXPECT_EQ(platform::LeftPart(abc, 0), QString());
    EXPECT_EQ(platform::LeftPart(abc, -2), QString());
    EXPECT_EQ(platform::LeftPart(abc, 99), abc);

    // MiddlePart counts positions from 1, so start 2 with length 3 takes "bcd". Without a length
    // it runs to the end; start 6 with length 5 is cut to the one last character, and start 7 lies
    // past the end.
    EXPECT_EQ(platform::MiddlePart(abc, 2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(platform::MiddlePart(abc, 2), QStringLiteral("bcdef"));
    EXPECT_EQ(platform::MiddlePart(abc, 1, 0), QString());
    EXPECT_EQ(platform::MiddlePart(abc, 0, 2), QStringLiteral("ab"));
    EXPECT_EQ(platform::MiddlePart(abc, 6, 5), QStringLiteral("f"));
    EXPECT_EQ(platform::MiddlePart(abc, 7, 5), QString());

    // PadLeft fills on the left to the width, with blanks unless a fill character is given. Longer
    // text is cut to its first width characters ("123456" at 4 gives "1234"), and width 0 gives
    // empty text.
    EXPECT_EQ(platform::PadLeft(QStringLiteral("42"), 5), QStringLiteral("   42"));
    EXPECT_EQ(platform::PadLeft(QStringLiteral("42"), 5, QLatin1Char('0')), QStringLiteral("00042"));
    EXPECT_EQ(platform::PadLeft(QStringLiteral("123456"), 4), QStringLiteral("1234"));
    EXPECT_EQ(platform::PadLeft(QStringLiteral("12"), 0), QString());
}

TEST(TextPartsTest, Fields)
{
    // Three separators make four fields: empty ones lie between two adjacent separators and after
    // the trailing one. Fields are numbered from 1, so 0 and 5 give empty text, and empty text
    // still counts as one field.
    const QString line = QStringLiteral("a;;c;");
    EXPECT_EQ(platform::CountFields(line, QStringLiteral(";")), 4);
    EXPECT_EQ(platform::FieldOfText(line, 1, QStringLiteral(";")), QStringLiteral("a"));
    EXPECT_EQ(platform::FieldOfText(line, 2, QStringLiteral(";")), QString());
    EXPECT_EQ(platform::FieldOfText(line, 3, QStringLiteral(";")), QStringLiteral("c"));
    EXPECT_EQ(platform::FieldOfText(line, 4, QStringLiteral(";")), QString());
    EXPECT_EQ(platform::FieldOfText(line, 5, QStringLiteral(";")), QString());
    EXPECT_EQ(platform::FieldOfText(line, 0, QStringLiteral(";")), QString());
    EXPECT_EQ(platform::CountFields(QString(), QStringLiteral(";")), 1);

    const QString address = QStringLiteral("Name\r\nStraße\r\nAT-1010 Wien");
    // A separator of several characters is matched as a whole, so "\r\n" splits the address into
    // three lines.
    EXPECT_EQ(platform::CountFields(address, QStringLiteral("\r\n")), 3);
    EXPECT_EQ(platform::FieldOfText(address, 2, QStringLiteral("\r\n")), QStringLiteral("Straße"));
    // An empty separator splits nothing: the whole text is field 1 and the count is 1.
    EXPECT_EQ(platform::FieldOfText(address, 1, QString()), address);
    EXPECT_EQ(platform::CountFields(address, QString()), 1);
}

TEST(TextPartsTest, FindAndReplaceAreCaseSensitive)
{
    const QString text = QStringLiteral("Rechnung RE-1 re-2");
    // Positions count from 1 and 0 means not found. "RE" is found at 10 and not at 1 because "Re"
    // in "Rechnung" differs in case.
    EXPECT_EQ(platform::FindText(text, QStringLiteral("RE")), 10);
    EXPECT_EQ(platform::FindText(text, QStringLiteral("re")), 15);
    EXPECT_EQ(platform::FindText(text, QStringLiteral("R")), 1);
    // The optional start is 1-based as well: start 2 skips the 'R' at 1 and finds the one at 10.
    // Start 0 searches from the first character, and a start past the end finds nothing.
    EXPECT_EQ(platform::FindText(text, QStringLiteral("R"), 2), 10);
    EXPECT_EQ(platform::FindText(text, QStringLiteral("R"), 0), 1);
    EXPECT_EQ(platform::FindText(text, QStringLiteral("xyz")), 0);
    EXPECT_EQ(platform::FindText(text, QString()), 0);
    EXPECT_EQ(platform::FindText(text, QStringLiteral("2"), 99), 0);

    // Only the lower-case "re" is replaced. An empty replacement deletes each match, and an empty
    // search text leaves the text as it is.
    EXPECT_EQ(platform::ReplaceAll(text, QStringLiteral("re"), QStringLiteral("X")), QStringLiteral("Rechnung RE-1 X-2"));
    EXPECT_EQ(platform::ReplaceAll(QStringLiteral("it's"), QStringLiteral("'"), QString()), QStringLiteral("its"));
    EXPECT_EQ(platform::ReplaceAll(text, QString(), QStringLiteral("X")), text);
}

TEST(TextPartsTest, TrimmedKeepsTheNoBreakSpace)
{
    // Blanks, tabs and line ends go at both ends. The no-break space U+00A0 stays, and text of
    // blanks only becomes empty.
    EXPECT_EQ(platform::Trimmed(QStringLiteral(" \t a b \r\n")), QStringLiteral("a b"));
    EXPECT_EQ(platform::Trimmed(QStringLiteral("\u00A0x\u00A0")), QStringLiteral("\u00A0x\u00A0"));
    EXPECT_EQ(platform::Trimmed(QStringLiteral("   ")), QString());
}

TEST(TextPartsTest, TrimBlanksRemovesOnlyBlanks)
{
    // Only the blank character is removed; tabs and line ends stay in place, as the third case
    // shows.
    EXPECT_EQ(platform::TrimBlanks(QStringLiteral("  A 1  ")), QStringLiteral("A 1"));
    EXPECT_EQ(platform::TrimBlanks(QStringLiteral("   ")), QString());
    EXPECT_EQ(platform::TrimBlanks(QStringLiteral("\tA\r\n")), QStringLiteral("\tA\r\n"));
}

TEST(TextPartsTest, RemoveAllAndLength)
{
    const QString cell = QStringLiteral("Zeile 1\r\nZeile 2\n");
    // Removing "\n" and then "\r" joins the two lines of a cell. Removal is case-sensitive, so
    // "aAa" keeps its "A".
    EXPECT_EQ(platform::RemoveAll(platform::RemoveAll(cell, QStringLiteral("\n")), QStringLiteral("\r")),
              QStringLiteral("Zeile 1Zeile 2"));
    EXPECT_EQ(platform::RemoveAll(cell, QString()), cell);
    EXPECT_EQ(platform::RemoveAll(QStringLiteral("aAa"), QStringLiteral("a")), QStringLiteral("A"));
    // Length counts characters, not UTF-8 bytes: "Größe €" is 7 characters, although ö, ß and €
    // need more than one byte each in UTF-8.
    EXPECT_EQ(platform::TextLength(QStringLiteral("Größe €")), 7);
    EXPECT_EQ(platform::TextLength(QString()), 0);
}

TEST(ColourTest, ComponentsRoundTrip)
{
    // Red sits in the lowest byte, green in the next and blue in the third: 255 green gives
    // 255·256 = 65280, and 255 blue gives 255·65536 = 16711680.
    EXPECT_EQ(platform::MakeColour(255, 0, 0), 255);
    EXPECT_EQ(platform::MakeColour(0, 255, 0), 65280);
    EXPECT_EQ(platform::MakeColour(0, 0, 255), 16711680);
    // 12 + 34·256 + 56·65536 must split back into its three components.
    const int colour = platform::MakeColour(12, 34, 56);
    EXPECT_EQ(platform::ColourRed(colour), 12);
    EXPECT_EQ(platform::ColourGreen(colour), 34);
    EXPECT_EQ(platform::ColourBlue(colour), 56);
}

TEST(CaseTest, UpperCaseByCodePageRules)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Only letters whose capital exists in Windows-1252 change, and each stays one character long.
    // ß, µ and the signs ÷ and × have no such capital, and the Polish letters lie outside the code
    // page.
    const Case cases[] = {
        {"abcxyz", "ABCXYZ"},
        {"äöü", "ÄÖÜ"},
        {"straße", "STRAßE"},  // ß has no upper case letter of its own
        {"ÿ", "Ÿ"},
        {"šœž", "ŠŒŽ"},
        {"àéîõøþ", "ÀÉÎÕØÞ"},
        {"÷×", "÷×"},
        {"µ", "µ"},
        {"1-2 é€", "1-2 É€"},
        {"ąłń", "ąłń"},         // outside the code page: unchanged
    };
    for (const auto& c : cases) {
        const QString in = QString::fromUtf8(c.in);
        const QString upper = platform::UpperCase(in);
        EXPECT_EQ(upper, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(upper.size(), in.size()) << c.in;
    }
    // Lower case does not undo "SS" into ß; each capital maps back to its own small letter.
    EXPECT_EQ(platform::LowerCase(QStringLiteral("STRASSE ÄÖÜ ŸŠŒŽ ÷×")), QStringLiteral("strasse äöü ÿšœž ÷×"));
}

// The byte-level rule of the code page: every byte keeps its length and maps as
// the Windows upper-case table does.
int ExpectedUpperByte(int b)
{
    // Small letters a–z and the byte range 0xE0–0xFE move down by 0x20, for example ä at 0xE4
    // becomes Ä at 0xC4. 0xF7, the division sign, is excluded.
    if ((b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return b - 0x20;
    switch (b) {
    // The four small letters whose capitals lie in the 0x80–0x9F block, the pairs š/Š, œ/Œ, ž/Ž
    // and ÿ/Ÿ from the cases above.
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return b;
    }
}

TEST(CaseTest, EveryCodePageByteMapsToOneByte)
{
    // Each of the 256 bytes is decoded, upper-cased and encoded again; the result must stay one
    // byte and match ExpectedUpperByte.
    for (int b = 0; b < 256; ++b) {
        const QString c = platform::FromWindows1252(QByteArray(1, static_cast<char>(b)));
        const QByteArray upper = platform::ToWindows1252(platform::UpperCase(c));
        ASSERT_EQ(upper.size(), 1) << b;
        EXPECT_EQ(static_cast<unsigned char>(upper[0]), ExpectedUpperByte(b)) << b;
        // The round trip through LowerCase is checked only for bytes that changed. Bytes that are
        // already capitals would be lowered, so the check does not hold for them.
        if (ExpectedUpperByte(b) != b) {
            EXPECT_EQ(platform::LowerCase(platform::UpperCase(c)), c) << b;
        }
        // The same byte when the text stays in the code page.
        EXPECT_EQ(platform::UpperCaseWindows1252(QByteArray(1, static_cast<char>(b))), upper) << b;
    }
    // Several bytes at once: 'a', ä (0xE4), ÿ (0xFF) and š (0x9A) rise, while '-' stays.
    EXPECT_EQ(platform::UpperCaseWindows1252("a\xE4z-\xFF\x9A"), QByteArray("A\xC4Z-\x9F\x8A"));
    EXPECT_EQ(platform::UpperCaseWindows1252(QByteArrayView()), QByteArray());
}

TEST(CodePageTest, EveryByteSurvivesARoundTrip)
{
    // All 256 byte values, including 0x81, 0x8D, 0x8F, 0x90 and 0x9D, to which the code page
    // assigns no printable character.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::FromWindows1252(all);
    // One character per byte, so no byte is dropped or widened into two characters.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(platform::ToWindows1252(text), all);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(platform::Windows1252Byte(text[b]), b) << b;
}

TEST(CodePageTest, KnownCharacters)
{
    struct Case {
        char16_t unicode;
        int byte;
    };
    // The five bytes without a printable character map to the control character of the same value,
    // and the other bytes map to their code page letters and signs.
    const Case cases[] = {
        {u'€', 0x80}, {0x0081, 0x81}, {u'‚', 0x82}, {u'…', 0x85}, {0x008D, 0x8D}, {u'Ž', 0x8E},
        {0x008F, 0x8F}, {0x0090, 0x90}, {u'„', 0x84}, {u'™', 0x99}, {0x009D, 0x9D}, {u'Ÿ', 0x9F},
        {u'ä', 0xE4}, {0x00A0, 0xA0}, {u'ÿ', 0xFF}, {u'A', 0x41},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::Windows1252Byte(QChar(c.unicode)), c.byte) << int(c.unicode);
    // control characters the code page replaces by printable ones have no byte
    for (const char16_t unicode : {char16_t(0x0080), char16_t(0x0099), char16_t(0x009F), u'ą', u'Ω'})
        EXPECT_EQ(platform::Windows1252Byte(QChar(unicode)), -1) << int(unicode);
}

TEST(CodePageTest, CharactersOutsideBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(platform::ToWindows1252(QStringLiteral("€uro")), QByteArray("\x80uro"));
    // Ł and ź become one '?' each, while ó keeps its code page byte 0xF3.
    EXPECT_EQ(platform::ToWindows1252(QStringLiteral("Łódź")), QByteArray("?\xF3" "d?"));
    // The emoji is one code point but two UTF-16 units, and it still yields a single '?'.
    EXPECT_EQ(platform::ToWindows1252(QString::fromUtf8("a\xF0\x9F\x98\x80" "b")), QByteArray("a?b"));
    EXPECT_EQ(platform::ToWindows1252(QString()), QByteArray());
}

// One wrap rule serves every width: breaks at the last blank within the
// width, breaks a longer word hard, keeps existing breaks and never goes
// back into an earlier line.
TEST(WrapText, BreaksAtBlanksAndHardAtLongWords)
{
    const QString nine = QStringLiteral("abcdefghi");
    QString text = nine;
    for (int i = 1; i < 12; ++i)
        text += QLatin1Char(' ') + nine; // 119 characters
    ASSERT_EQ(text.size(), 119);
    const QStringList lines = platform::WrapText(text, 50).split(QLatin1Char('\n'));
    // Five words take 5·9 + 4 = 49 characters and a sixth would need 59, so the lines hold 5, 5
    // and 2 words (2·9 + 1 = 19). 49 + 49 + 19 plus two line breaks makes 119, so each break takes
    // the place of a blank.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines.at(0).size(), 49);
    EXPECT_EQ(lines.at(1).size(), 49);
    EXPECT_EQ(lines.at(2).size(), 19);

    // A word longer than the width ends the line hard at the width.
    const QString longWord(120, QLatin1Char('x'));
    const QStringList hard = platform::WrapText(longWord, 50).split(QLatin1Char('\n'));
    // 120 characters without a blank are cut into 50, 50 and the remaining 20.
    EXPECT_EQ(hard, (QStringList{QString(50, 'x'), QString(50, 'x'), QString(20, 'x')}));

    // A long word after a short line: the short line stays as it is, the
    // word starts its own line and is broken there.
    const QString mixed = QStringLiteral("kurz\n") + QString(60, QLatin1Char('y')) + QStringLiteral(" ende");
    const QStringList parts = platform::WrapText(mixed, 50).split(QLatin1Char('\n'));
    EXPECT_EQ(parts.at(0), QStringLiteral("kurz"));
    for (const QString& line : parts)
        EXPECT_LE(line.size(), 50) << line.toStdString();

    // Existing line breaks within the width: unchanged.
    const QString broken = QStringLiteral("eins zwei\r\ndrei vier\rfünf");
    // Both "\r\n" and a lone "\r" are kept exactly as they are, and no line is wrapped again.
    EXPECT_EQ(platform::WrapText(broken, 50), broken);
    // The same rule with the width of the text dialogs.
    const QString wide = QString(99, QLatin1Char('a')) + QStringLiteral(" b");
    // 99 letters, a blank and "b" make 101 characters, more than 100, so the break goes at the
    // single blank.
    EXPECT_EQ(platform::WrapText(wide, 100), QString(99, QLatin1Char('a')) + QStringLiteral("\nb"));
}

} // namespace
