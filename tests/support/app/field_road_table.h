#pragma once
// One runner for the tables of typed-field roads: every road of a window
// that writes a column with a statement of its own (app/base/field_rules.h)
// is tried with the same bad inputs, and stores what the one reader takes
// (rounded only after "Ja" to its question) and nothing of what it refuses,
// with a word.
//
//   testsupport::FieldRoadTable table;
//   table.roads = {{S("Kassenbuch"), [this](const FieldRule& r, const QString& t) { return CashBook(r, t); }}};
//   table.inputs = BadInputs();
//   EXPECT_GT(testsupport::RunFieldRoads(table), 0);
#include "app/base/field_rules.h"
#include "platform/text/money.h"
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

// What a road left in its column: nothing stored (nullopt), an emptied
// column (""), or the stored text of a figure.
using FieldRoadStored = std::optional<QString>;
using FieldRoad = std::function<FieldRoadStored(const vendrana::FieldRule& rule, const QString& typed)>;

// What a road does with an empty entry.
enum class EmptyEntry {
    IsStored,     // the column is stored empty; an empty entry the column refuses is refused with a word
    EndsTheEntry, // nothing is stored (OK on nothing typed, a cancelled input box), and nothing said
};

struct FieldRoadTable {
    // The roads by the name the statements give them, in the order they are
    // driven (a road whose window replaces another's comes after it).
    std::vector<std::pair<QString, FieldRoad>> roads;
    QStringList inputs;
    EmptyEntry emptyEntry = EmptyEntry::IsStored;
};

// Tries every input on every road with every column whose statement names
// the road; returns how many were tried. A typed NUL reaches the reader as
// the field holds it: without the NUL (a text field drops it).
inline int RunFieldRoads(const FieldRoadTable& table)
{
    int tried = 0;
    for (const auto& [roadName, road] : table.roads) {
        for (const vendrana::FieldRule& rule : vendrana::FieldRules()) {
            if (!rule.roads.contains(roadName))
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
    }
    return tried;
}

} // namespace testsupport
