// The one reader of typed and imported numbers and the statements of the
// columns it reads for.
#include "app/base/field_rules.h"

#include "setup/schema/schema_definition.h"
#include "tests/support/app/field_road_drivers.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace vendrana {
namespace {

using platform::Money;
using Outcome = FieldReading::Outcome;

// Every statement names a column a fresh database has (for `*_Pos` and
// `*_Head`: every document kind's table), a label and at least one road.
TEST(FieldRules, EveryStatementNamesAStoredColumnAndItsRoads)
{
    // Each statement is checked on its own: it has at least one road and a label, and its table
    // pattern matches at least one table of a fresh schema.
    for (const FieldRule& rule : FieldRules()) {
        SCOPED_TRACE(std::string(rule.table) + "." + rule.column);
        EXPECT_FALSE(rule.roads.empty());
        EXPECT_NE(QString::fromUtf8(rule.label), QString());
        const QString table = QString::fromLatin1(rule.table);
        int tables = 0;
        for (const ::setup::schema::TableDefinition& t : ::setup::schema::SchemaTables()) {
            // A name starting with '*' is a suffix pattern, so "*_Pos" matches every table whose
            // name ends in "_Pos", such as "Rechnung_Pos". Any other name must equal the table
            // name exactly.
            const bool matches = table.startsWith(QLatin1Char('*')) ? t.name.endsWith(table.mid(1)) : t.name == table;
            if (!matches)
                continue;
            ++tables;
            // The column may be the table's key column or one of its other columns; either counts
            // as stored.
            EXPECT_TRUE(t.keyColumn == QLatin1String(rule.column) || t.columns.contains(QLatin1String(rule.column)))
                << t.name.toStdString();
            // The lookup by the concrete table name must hand back this very statement, compared
            // by address. This makes sure a wildcard statement is found for each table it covers
            // and that no other statement for the same column comes first.
            EXPECT_EQ(FieldRuleOf(t.name, QString::fromLatin1(rule.column)), &rule) << t.name.toStdString();
        }
        // Without this count, a pattern that matches no table would pass every check in the loop
        // unnoticed.
        EXPECT_GT(tables, 0);
    }
    // A column that no statement names gives nullptr, not some nearby rule.
    EXPECT_EQ(FieldRuleOf(QStringLiteral("Rechnung_Head"), QStringLiteral("Kopftext")), nullptr);
}

// Every road of the closed list is named by a statement and driven by a
// table test (tests/support/app/field_road_drivers.h); a road added needs
// its driver.
TEST(ColumnRoads, EveryRoadHasATestThatDrivesIt)
{
    // Every road in the closed list needs three things: a readable name, at least one statement it
    // writes, and a registered driver. A road added to the list without a driver fails here.
    for (const ColumnRoad road : AllColumnRoads) {
        SCOPED_TRACE(ColumnRoadName(road).toStdString());
        EXPECT_FALSE(ColumnRoadName(road).isEmpty());
        EXPECT_TRUE(std::any_of(FieldRules().begin(), FieldRules().end(),
                                [road](const FieldRule& rule) { return rule.WrittenBy(road); }))
            << "no statement names the road";
        EXPECT_NE(testsupport::DriverOf(road), nullptr) << "no test drives the road";
    }
}

TEST(FieldRules, TheReaderTakesRefusesAndAsks)
{
    // The seven rules cover the kinds the reader tells apart: signed nonzero money, prices from
    // zero, percentages, whole days, quantities, VAT rates and exchange rates.
    const FieldRule& money = RuleOf("Barzahlung", "Zahlungsbetrag"); // any sign, not 0, must be typed
    const FieldRule& price = RuleOf("Artikel", "EK");                 // from 0, empty kept
    const FieldRule& percent = RuleOf("*_Pos", "Rabatt");
    const FieldRule& days = RuleOf("Zahlungskonditionen", "Nettotage");
    const FieldRule& quantity = RuleOf("*_Pos", "Menge");
    const FieldRule& vat = RuleOf("Warengruppen", "WGMwst");
    const FieldRule& rate = RuleOf("Einstellungen", "Kurs");
    const struct Case {
        const FieldRule* rule;
        // This becomes the second member of FieldDecimals, while amounts stay at two decimals.
        // "1.234" is therefore a quantity of 1.234 with three decimals but refused with two,
        // because then a point before three digits could be a thousands separator.
        int qtyDecimals;
        QString typed;
        Outcome outcome;
        // Null means no value is compared, which is the case for every refusal.
        const char* value; // the value taken (rounded where asked)
    } cases[] = {
        {&money, 2, QStringLiteral("1.234,56"), Outcome::Value, "1234.56"},
        {&money, 2, QStringLiteral("1,234.56"), Outcome::Value, "1234.56"},
        {&money, 2, QStringLiteral(" -20 "), Outcome::Value, "-20"},
        {&money, 2, QStringLiteral("12,5"), Outcome::Value, "12.5"},
        {&money, 2, QStringLiteral("1.234"), Outcome::Refused, nullptr}, // 1234 or 1.234?
        {&money, 2, QStringLiteral("0,001"), Outcome::Refused, nullptr}, // rounds to a zero booking
        {&money, 2, QStringLiteral("0,005"), Outcome::Rounded, "0.01"},
        {&money, 2, QStringLiteral("-0"), Outcome::Refused, nullptr},
        {&money, 2, QString(), Outcome::Refused, nullptr},
        {&money, 2, QStringLiteral("abc"), Outcome::Refused, nullptr},
        {&money, 2, QStringLiteral("1e5"), Outcome::Refused, nullptr},
        {&money, 2, QStringLiteral("5") + QChar(0), Outcome::Refused, nullptr},
        {&money, 2, QStringLiteral("999999999999"), Outcome::Value, "999999999999"},
        {&money, 2, QStringLiteral("9999999999999"), Outcome::Refused, nullptr},
        // Within the range as typed, beyond it once rounded: refused, not stored as 1000000000000.00.
        {&money, 2, QStringLiteral("999999999999,995"), Outcome::Refused, nullptr},
        {&money, 2, QStringLiteral("-999999999999,995"), Outcome::Refused, nullptr},
        {&price, 2, QStringLiteral("999999999999,994"), Outcome::Rounded, "999999999999.99"},
        {&price, 2, QStringLiteral("999999999999,995"), Outcome::Refused, nullptr},
        {&price, 2, QString(), Outcome::Empty, "0"},
        {&price, 2, QStringLiteral("-0"), Outcome::Value, "0"},
        {&price, 2, QStringLiteral("-5"), Outcome::Refused, nullptr},
        {&price, 2, QStringLiteral("0,001"), Outcome::Rounded, "0"},
        {&percent, 2, QStringLiteral("150"), Outcome::Refused, nullptr},
        {&percent, 2, QStringLiteral("-10"), Outcome::Refused, nullptr},
        {&percent, 2, QStringLiteral("100"), Outcome::Value, "100"},
        {&percent, 2, QStringLiteral("2,5"), Outcome::Value, "2.5"},
        {&percent, 2, QString(), Outcome::Value, "0"},
        {&percent, 2, QStringLiteral("99,999"), Outcome::Rounded, "100"},
        {&days, 2, QStringLiteral("-5"), Outcome::Refused, nullptr},
        {&days, 2, QStringLiteral("14,5"), Outcome::Refused, nullptr},
        {&days, 2, QStringLiteral("30"), Outcome::Value, "30"},
        {&days, 2, QStringLiteral("3651"), Outcome::Refused, nullptr},
        {&quantity, 2, QString(), Outcome::Refused, nullptr},
        {&quantity, 2, QStringLiteral("-0"), Outcome::Value, "0"},
        {&quantity, 2, QStringLiteral("-2"), Outcome::Value, "-2"},
        {&quantity, 0, QStringLiteral("2,5"), Outcome::Rounded, "3"},
        {&quantity, 3, QStringLiteral("1.234"), Outcome::Value, "1.234"}, // the form the program writes
        {&quantity, 2, QStringLiteral("1.234"), Outcome::Refused, nullptr},
        {&vat, 2, QStringLiteral("50"), Outcome::Value, "50"},
        {&vat, 2, QStringLiteral("50,5"), Outcome::Refused, nullptr},
        {&vat, 2, QStringLiteral("-0"), Outcome::Value, "0"},
        {&vat, 2, QStringLiteral("-7"), Outcome::Refused, nullptr},
        {&vat, 2, QStringLiteral("19,555"), Outcome::Rounded, "19.56"},
        {&vat, 2, QString(), Outcome::Refused, nullptr},
        {&rate, 2, QString(), Outcome::Empty, "0"},
        {&rate, 2, QStringLiteral("0"), Outcome::Refused, nullptr},
        {&rate, 2, QStringLiteral("-1"), Outcome::Refused, nullptr},
        {&rate, 2, QStringLiteral("1,0856"), Outcome::Value, "1.0856"},
        {&rate, 2, QStringLiteral("1.234"), Outcome::Value, "1.234"}, // a rate keeps six decimals
        {&rate, 2, QStringLiteral("0,12345678"), Outcome::Rounded, "0.123457"},
    };
    // The trace names the table, the column and the typed text, so a failing case in this long
    // table can be found.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule->table) + "." + c.rule->column + " " + c.typed.toStdString());
        const FieldReading r = ReadTypedField(c.typed, *c.rule, FieldDecimals{2, c.qtyDecimals});
        EXPECT_EQ(r.outcome, c.outcome) << r.message.toStdString();
        // Money::ReadStored parses the expected point form, so "1234.56" is compared as money, not
        // as text.
        if (c.value) {
            EXPECT_EQ(r.value, Money::ReadStored(QString::fromLatin1(c.value)));
        }
        // A message comes exactly with Rounded and Refused: the user is told of every rounding and
        // every refusal, and never of a plain or empty value.
        EXPECT_EQ(r.message.isEmpty(), c.outcome == Outcome::Value || c.outcome == Outcome::Empty);
    }
}

// A VAT rate is stored in its short form whatever its decimals, typed,
// imported or on the pad; every other kind keeps its column's decimals.
TEST(FieldRules, AVatRateIsStoredInItsShortForm)
{
    // A group's VAT rate, a position's VAT rate and a position's discount are used to show that
    // only the VAT kinds lose trailing zeros.
    const FieldRule& group = RuleOf("Warengruppen", "WGMwst");
    const FieldRule& position = RuleOf("*_Pos", "Mwst");
    const FieldRule& percent = RuleOf("*_Pos", "Rabatt");
    const struct Case {
        const FieldRule* rule;
        QString typed;
        // With two decimals implied, the pad digits "1900" read as 19.00 and are stored as "19",
        // and "750" is stored as "7.5".
        bool pad; // digits on a number pad (two decimals implied)
        const char* stored;
    } cases[] = {
        {&group, QStringLiteral("19,00"), false, "19"},   {&group, QStringLiteral("19.0"), false, "19"},
        {&group, QStringLiteral("7,50"), false, "7.5"},   {&group, QStringLiteral("12,25"), false, "12.25"},
        {&group, QStringLiteral("-0"), false, "0"},       {&position, QString(), false, "0"},
        {&position, QStringLiteral("19,555"), false, "19.56"}, {&position, QStringLiteral("1900"), true, "19"},
        {&position, QStringLiteral("750"), true, "7.5"},  {&percent, QStringLiteral("2,5"), false, "2.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.rule->table) + "." + c.rule->column + " " + c.typed.toStdString());
        const FieldReading r = c.pad ? ReadPadDigits(c.typed, *c.rule, FieldDecimals{2, 2})
                                     : ReadTypedField(c.typed, *c.rule, FieldDecimals{2, 2});
        // A refusal stops the current case: a refused reading has no stored text to compare.
        ASSERT_NE(r.outcome, Outcome::Refused) << r.message.toStdString();
        // The stored text uses the column's decimals from DecimalsOf. The discount "2,5" therefore
        // becomes "2.50", while VAT rates drop trailing zeros: "7,50" becomes "7.5" and "19,00"
        // becomes "19".
        EXPECT_EQ(r.StoredText(DecimalsOf(*c.rule, FieldDecimals{2, 2})), QString::fromLatin1(c.stored));
    }
    // The rounding notice names the value as typed, the field label, the decimals set (2) and the
    // rounded value booked: 19,999 is booked as 20.
    EXPECT_EQ(ReadTypedField(QStringLiteral("19,999"), group, FieldDecimals{2, 2}).message,
              QStringLiteral("Der Wert 19,999 im Feld \"Mwst in %\" hat mehr Nachkommastellen als eingestellt (2) und "
                             "wird gerundet als 20 gebucht."));
    // A rate as a road hands it on: what the statement refuses stays as it
    // was (the road refuses it), with a point for a comma.
    const std::pair<const char*, const char*> handedOn[] = {
        {"20.00", "20"}, {" 7,5 ", "7.5"}, {"", "0"}, {"0.00", "0"}, {"19,5", "19.5"}, {"60,0", "60.0"}, {"abc", "abc"}};
    // StoredVatRate trims blanks and turns a comma into a point. A value it can read is shortened,
    // so "20.00" gives "20" and "" gives "0". What the statement refuses only has its comma
    // replaced, so "60,0" gives "60.0", and text that is not a number, such as "abc", is passed on
    // unchanged.
    for (const auto& [text, stored] : handedOn)
        EXPECT_EQ(StoredVatRate(QString::fromLatin1(text)), QString::fromLatin1(stored)) << text;
}

// A refusal names the field and what was typed; a NUL is shown, not lost.
TEST(FieldRules, ARefusalNamesTheFieldAndWhatWasTyped)
{
    // All refusals here use two decimals for both amounts and quantities, so no case is refused
    // for having too many decimals.
    const FieldDecimals d{2, 2};
    // A range refusal quotes the typed text and states the allowed range in the field's own terms,
    // such as percent or whole days.
    EXPECT_EQ(ReadTypedField(QStringLiteral("150"), RuleOf("Sonderpreislisten", "Rabatt"), d).message,
              QStringLiteral("Im Feld \"Rabatt\" ist \"150\" nicht zulässig: erlaubt sind 0 bis 100 %."));
    EXPECT_EQ(ReadTypedField(QStringLiteral("-5"), RuleOf("Zahlungskonditionen", "Nettotage"), d).message,
              QStringLiteral("Im Feld \"Tage Netto\" ist \"-5\" nicht zulässig: erlaubt sind ganze Tage von 0 bis 3650."));
    // "1.234" as money is ambiguous. The message offers both readings, "1234" and "1,234", instead
    // of choosing one.
    EXPECT_EQ(ReadTypedField(QStringLiteral("1.234"), RuleOf("Barzahlung", "Zahlungsbetrag"), d).message,
              QStringLiteral("Die Eingabe \"1.234\" im Feld \"Betrag\" ist nicht eindeutig. Bitte ohne Tausenderpunkt "
                             "(\"1234\") oder mit Dezimalkomma (\"1,234\") eingeben."));
    // The fourth argument is the field name the message uses. The NUL in the typed text is shown
    // as U+2400, so the user sees a character where nothing would be visible.
    EXPECT_EQ(ReadTypedField(QStringLiteral("1") + QChar(0) + QStringLiteral("2"), RuleOf("*_Pos", "Menge"), d,
                             QStringLiteral("Menge"))
                  .message,
              QStringLiteral("Im Feld \"Menge\" steht keine gültige Zahl: \"1") + QChar(0x2400)
                  + QStringLiteral("2\". Erlaubt sind Ziffern mit Komma oder Punkt, höchstens zwölf Stellen vor dem Komma."));
    // With zero quantity decimals, 2,5 rounds to 3. A quantity's notice starts with "Die Menge"
    // instead of naming a field.
    EXPECT_EQ(ReadTypedField(QStringLiteral("2,5"), RuleOf("*_Pos", "Menge"), FieldDecimals{2, 0}).message,
              QStringLiteral("Die Menge 2,5 hat mehr Nachkommastellen als eingestellt (0) und wird gerundet als 3 gebucht."));
}

} // namespace
} // namespace vendrana
