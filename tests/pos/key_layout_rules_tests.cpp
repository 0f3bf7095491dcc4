// The key layout editor's rules: layer steps aligned on the key numbers,
// where a new layer starts, when an empty layer is offered for deletion, and
// the caption an article gives its key.
#include "app/pos/key_layout_rules.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>

namespace {

using namespace vendrana::pos;

TEST(KeyLayoutRules, NextLayerStopsAfterTheLayerHoldingTheHighestNumber)
{
    const struct {
        int offset, highest;
        int expectedOffset;
        bool beyond;
    } cases[] = {
        {0, 25, 25, true},   // one layer
        {0, 50, 25, false},  // two layers
        {25, 50, 50, true},
        {25, 48, 50, true},  // the last layer lost its last rows
        {0, 26, 25, false},  // a layer with a single row is still a layer
        {0, 0, 25, true},    // no rows at all
        {50, 100, 75, false},
    };
    for (const auto& c : cases) {
        const LayerStep step = NextLayer(c.offset, c.highest);
        EXPECT_EQ(step.offset, c.expectedOffset) << c.offset << " " << c.highest;
        EXPECT_EQ(step.beyondLast, c.beyond) << c.offset << " " << c.highest;
    }
}

TEST(KeyLayoutRules, PreviousLayerWrapsFromTheFirstToTheLast)
{
    const struct {
        int offset, highest, expected;
    } cases[] = {{25, 50, 0}, {0, 50, 25}, {0, 25, 0}, {0, 51, 50}, {0, 0, 0}, {75, 75, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(PreviousLayer(c.offset, c.highest), c.expected) << c.offset << " " << c.highest;
}

TEST(KeyLayoutRules, ANewLayerStartsOnTheLayerBoundaryAfterTheHighestNumber)
{
    const struct {
        int highest, first, last;
    } cases[] = {{0, 1, 25}, {25, 26, 50}, {50, 51, 75}, {48, 51, 75}, {26, 51, 75}, {100, 101, 125}};
    for (const auto& c : cases) {
        const LayerNumbers numbers = NewLayerNumbers(c.highest);
        EXPECT_EQ(numbers.first, c.first) << c.highest;
        EXPECT_EQ(numbers.last, c.last) << c.highest;
        EXPECT_EQ(numbers.offset(), c.first - 1) << c.highest;
    }
}

TEST(KeyLayoutRules, OnlyAnEmptyLastLayerThatIsNotTheFirstIsOfferedForDeletion)
{
    const struct {
        int offset, highest;
        bool assigned, justCreated, offered;
    } cases[] = {
        {25, 50, false, false, true},
        {25, 48, false, false, true},  // gaps in the numbers
        {25, 50, true, false, false},  // a key holds an article
        {25, 50, false, true, false},  // the layer was just added
        {25, 75, false, false, false}, // not the last layer
        {0, 25, false, false, false},  // the first layer stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffersLayerDeletion(c.offset, c.highest, c.assigned, c.justCreated), c.offered)
            << c.offset << " " << c.highest << " " << c.assigned << " " << c.justCreated;
}

TEST(KeyLayoutRules, AnAssignedCaptionIsTheFirstThirtyCharacters)
{
    EXPECT_EQ(AssignedCaption(QStringLiteral("Schraube")), QStringLiteral("Schraube"));
    const QString thirty = QStringLiteral("Edelstahlschraube M8 x 40 ver");
    ASSERT_EQ(thirty.size() + 1, 30);
    EXPECT_EQ(AssignedCaption(thirty + QStringLiteral("zinkt, Packung")), thirty + QStringLiteral("z"));
    EXPECT_EQ(AssignedCaption(QStringLiteral("Dübel äöü")), QStringLiteral("Dübel äöü"));
    EXPECT_EQ(ColourText(211 + 256 * 211 + 65536 * 211), QStringLiteral("13882323"));
}

} // namespace
