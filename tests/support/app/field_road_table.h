#pragma once
// One runner for the tables of typed-field roads: every road of a window
// that writes a column with a statement of its own (app/base/field_rules.h)
// is tried with the same bad inputs, and stores what the one reader takes
// (rounded only after "Ja" to its question) and nothing of what it refuses,
// with a word.
//
//   const testsupport::FieldRoadTable table{
//       .roads = {testsupport::RoadOf(vendrana::ColumnRoad::CashBook, this, &CashBookRoads::CashBook)},
//       .inputs = testsupport::FieldRoadInputs({S("5")})};
//   EXPECT_GT(testsupport::RunFieldRoads(table), 0);
#include "app/base/field_rules.h"
#include "platform/text/money.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/support/ui/scenario.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

namespace testsupport {

// The bad inputs every road is tried with; a test adds those its roads
// meet in their own way (a NUL, which a text field drops) and ends with
// "1.234,56".
inline QStringList BadFieldInputs()
{
    return {QStringLiteral("150"), QStringLiteral("-5"),  QStringLiteral("1.234"), QStringLiteral("0,001"),
            QStringLiteral("-0"),  QString(),             QStringLiteral("abc"),   QStringLiteral("999999999999")};
}

// The bad inputs every road is tried with, then `own` (those the test's
// roads meet in their own way), ending with "1.234,56".
inline QStringList FieldRoadInputs(const QStringList& own)
{
    return BadFieldInputs() + own + QStringList{QStringLiteral("1.234,56")};
}

// What a road left in its column: nothing stored (nullopt), an emptied
// column (""), or the stored text of a figure.
using FieldRoadStored = std::optional<QString>;
using FieldRoad = std::function<FieldRoadStored(const vendrana::FieldRule& rule, const QString& typed)>;

// Road `name` driven by `step` of the test `fixture`: `step` types what it
// is given into its field of the rule's column and books it.
template <class Fixture>
std::pair<vendrana::ColumnRoad, FieldRoad> RoadOf(vendrana::ColumnRoad name, Fixture* fixture,
                                                  FieldRoadStored (Fixture::*step)(const vendrana::FieldRule&,
                                                                                   const QString&))
{
    return {name,
            [fixture, step](const vendrana::FieldRule& rule, const QString& typed) { return (fixture->*step)(rule, typed); }};
}

// Before a road is driven: every question it asks answered "Ja" (or OK);
// the road drops what it did not ask.
inline void AnswerEveryQuestion()
{
    scenario::ClearDialogs();
    for (int i = 0; i < 4; ++i)
        scenario::AnswerAny(platform::ui::ReplyYes);
}

// What a road does with an empty entry.
enum class EmptyEntry {
    IsStored,     // the column is stored empty; an empty entry the column refuses is refused with a word
    EndsTheEntry, // nothing is stored (OK on nothing typed, a cancelled input box), and nothing said
};

struct FieldRoadTable {
    // The roads as the statements name them, in the order they are driven
    // (a road whose window replaces another's comes after it).
    std::vector<std::pair<vendrana::ColumnRoad, FieldRoad>> roads;
    QStringList inputs;
    EmptyEntry emptyEntry = EmptyEntry::IsStored;
    // The roads store amounts, quantities and VAT rates in their column's
    // one form ("5" as "5.00", "-0" as "0.00", a VAT rate "7,50" as "7.5"),
    // whatever was typed.
    bool oneStoredForm = false;
};

// Tries every input on every road with every column whose statement names
// the road; returns how many were tried. A typed NUL reaches the reader as
// the field holds it: without the NUL (a text field drops it). Each road is
// one the running test drives by the table of drivers, and its statements
// name a column.
inline int RunFieldRoads(const FieldRoadTable& table)
{
    int tried = 0;
    for (const auto& [roadId, road] : table.roads) {
        ExpectDrivenHere(roadId);
        const QString roadName = vendrana::ColumnRoadName(roadId);
        const int before = tried;
        for (const vendrana::FieldRule& rule : vendrana::FieldRules()) {
            if (!rule.WrittenBy(roadId))
                continue;
            for (const QString& typed : table.inputs) {
                QString shown = typed;
                shown.replace(QChar(0), QStringLiteral("<NUL>"));
                SCOPED_TRACE((QString::fromLatin1(rule.table) + QLatin1Char('.') + QString::fromLatin1(rule.column)
                              + QStringLiteral(" on ") + roadName + QStringLiteral(": \"") + shown
                              + QStringLiteral("\""))
                                 .toStdString());
                const vendrana::FieldReading expected =
                    vendrana::ReadTypedField(QString(typed).remove(QChar(0)), rule, vendrana::FieldDecimals{2, 2});
                const FieldRoadStored stored = road(rule, typed);
                ++tried;
                switch (expected.outcome) {
                case vendrana::FieldReading::Outcome::Refused:
                    EXPECT_FALSE(stored.has_value()) << "stored " << stored.value_or(QString()).toStdString();
                    if (!typed.isEmpty() || table.emptyEntry == EmptyEntry::IsStored) {
                        EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "refused without a word";
                    }
                    break;
                case vendrana::FieldReading::Outcome::Rounded:
                    EXPECT_TRUE(scenario::MessageTexts().join(QLatin1Char('|')).contains(QStringLiteral("gerundet")))
                        << "rounded without a word";
                    [[fallthrough]];
                case vendrana::FieldReading::Outcome::Value:
                    if (!stored) {
                        ADD_FAILURE() << "stored nothing " << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
                        break;
                    }
                    EXPECT_EQ(platform::Money::ReadStored(*stored), expected.value) << stored->toStdString();
                    // "-0" is the typed 0: stored without a sign.
                    EXPECT_FALSE(expected.value.IsZero() && stored->contains(QLatin1Char('-'))) << stored->toStdString();
                    if (table.oneStoredForm
                        && (rule.kind == vendrana::FieldKind::Money || rule.kind == vendrana::FieldKind::Quantity
                            || rule.kind == vendrana::FieldKind::VatRate)) {
                        EXPECT_EQ(*stored, expected.StoredText(vendrana::DecimalsOf(rule, vendrana::FieldDecimals{2, 2})))
                            << "the column's one stored form";
                    }
                    break;
                case vendrana::FieldReading::Outcome::Empty:
                    if (table.emptyEntry == EmptyEntry::EndsTheEntry) {
                        EXPECT_FALSE(stored.has_value());
                    } else {
                        EXPECT_EQ(stored, FieldRoadStored(QString())) << "an emptied column";
                    }
                    break;
                }
            }
        }
        EXPECT_GT(tried, before) << "no statement names the road " << roadName.toStdString();
    }
    return tried;
}

} // namespace testsupport
