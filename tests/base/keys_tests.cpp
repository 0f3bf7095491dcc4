#include "app/base/keys.h"

#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace vendrana {
namespace {

// The one key rule: upper case by the code page ("ß" and "µ" have none there
// and stay, so "MAß-1" is never "MASS-1"), blanks around the key dropped,
// keys stored as typed compared by the same upper case.
TEST(KeyRule, UpperCaseByTheCodePage)
{
    struct Case {
        const char* typed;
        const char* upper;
    };
    const Case cases[] = {
        {"MAß-1", "MAß-1"},   {"maß-1", "MAß-1"},   {"µF-10", "µF-10"}, {"l7", "L7"},
        {" k1\t", "K1"},      {"äöü-ÿ", "ÄÖÜ-Ÿ"},   {"œ-š-ž", "Œ-Š-Ž"}, {"g1", "G1"},
        {"a1\u00a0", "A1"},  {"\u00a0 k1", "K1"}, // a pasted no-break space is a blank around a key
        {"a\u00a01", "A 1"}, // inside the key it is a plain blank: one key, however it was pasted
        {"zł1", "Zł1"}, // not a code-page letter: refused as a key, never mapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(UpperKey(S(c.typed)), S(c.upper));
    }
    EXPECT_EQ(TypedKey(S(" regal 1 ")), S("regal 1"));
    EXPECT_EQ(TypedKey(S("regal 1\u00a0")), S("regal 1"));
    EXPECT_TRUE(SameKey(S("g1"), S("G1")));
    EXPECT_TRUE(SameKey(S("regal 1"), S("Regal 1")));
    EXPECT_TRUE(SameKey(S("Bar"), S("BAR")));
    EXPECT_EQ(TypedKey(S("Regal\u00a01")), S("Regal 1"));
    EXPECT_TRUE(SameKey(S("K 1"), S("k\u00a01")));
    // A variant's number is made of keys: the blanks around each part go.
    EXPECT_EQ(UpperKey(S("*e5*rot **")), S("*E5*ROT**"));
    EXPECT_EQ(UpperKey(S(" *e5 * rot\u00a0*  * x ")), S("*E5*ROT**X"));
    EXPECT_EQ(UpperKey(S("a * b")), S("A * B")); // no variant's form: a key like any other
    EXPECT_TRUE(SameKey(S("maß"), S("MAß")));
    EXPECT_FALSE(SameKey(S("MAß"), S("MASS")));
    EXPECT_FALSE(SameKey(S("Zł1"), S("Zğ1")));
}

TEST(KeyRule, KeysOutsideTheCodePageAreRefusedNamingTheCharacters)
{
    struct Case {
        QString key;
        QString outside;
    };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const Case cases[] = {
        {S("MAß-1"), QString()},
        {S("µF-10"), QString()},
        {S("€-Š"), QString()},
        {S("Zł1"), S("ł")},
        {S("Zğ1"), S("ğ")},
        {S("Łódź-ł"), S("Łźł")},
        {S("A") + emoji, emoji},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        EXPECT_EQ(CharactersOutsideCodePage(c.key), c.outside);
        EXPECT_EQ(KeyRefusal(S("Artikelnummer"), c.key).isEmpty(), c.outside.isEmpty());
    }
    EXPECT_EQ(KeyRefusal(S("Artikelnummer"), S("Zł1")),
              S("Artikelnummer „Zł1“: Das Zeichen „ł“ kann nicht gespeichert werden.\n\rBitte ändern Sie die Eingabe."));
    EXPECT_EQ(KeyRefusal(S("Kundennummer"), S("Łó-ź")),
              S("Kundennummer „Łó-ź“: Die Zeichen „Ł“, „ź“ können nicht gespeichert werden.\n\rBitte ändern Sie die "
                "Eingabe."));
}

} // namespace
} // namespace vendrana
