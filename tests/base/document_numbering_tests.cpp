// The counter of a document kind once a number is used: it only rises, and
// manual numbering stays manual.
#include "app/base/document_numbering.h"

#include <gtest/gtest.h>

namespace vendrana {
namespace {

TEST(DocumentNumbering, TheCounterRisesToAUsedNumberOnly)
{
    const struct {
        const char* counter;
        qint64 number;
        std::optional<QString> raised;
    } cases[] = {
        {"5", 41, QStringLiteral("41")},   {"41", 41, std::nullopt},   {"50", 41, std::nullopt},
        {"", 7, QStringLiteral("7")},      {"abc", 7, QStringLiteral("7")}, {"5", 0, std::nullopt},
        {"Inaktiv", 41, std::nullopt},     {" 12 ", 13, QStringLiteral("13")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CounterRaisedTo(QString::fromUtf8(c.counter), c.number), c.raised) << c.counter << " " << c.number;
    EXPECT_EQ(LeadingInteger(QStringLiteral("42abc")), 42);
    EXPECT_EQ(LeadingInteger(QStringLiteral("R-7")), 0);
    EXPECT_TRUE(IsManualNumbering(QString::fromLatin1(ManualNumbering)));
}

} // namespace
} // namespace vendrana
