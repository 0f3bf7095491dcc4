#pragma once
// What every printout on the receipt roll must be: each text on the roll,
// and the texts of one line clear of each other. Header only.
#include "platform/print/print_testing.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace rolltest {

inline void ExpectWholeOnTheRoll(const platform::print::testing::RecordedJob* job)
{
    namespace printtest = platform::print::testing;
    ASSERT_NE(job, nullptr);
    const std::vector<printtest::DrawnItem> texts = job->Texts();
    for (size_t a = 0; a < texts.size(); ++a) {
        const printtest::DrawnItem& item = texts[a];
        EXPECT_GE(item.rect.left(), 0) << item.text.toStdString();
        EXPECT_LE(item.rect.right(), job->pageWidth) << item.text.toStdString();
        EXPECT_LE(item.rect.bottom(), job->pageHeight) << item.text.toStdString();
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const printtest::DrawnItem& other = texts[b];
            // On one line: tops less than half a line apart.
            if (other.page != item.page || item.text.isEmpty() || other.text.isEmpty()
                || std::abs(other.rect.top() - item.rect.top()) * 2 >= std::min(item.rect.height(), other.rect.height()))
                continue;
            EXPECT_TRUE(item.rect.right() < other.rect.left() || other.rect.right() < item.rect.left())
                << item.text.toStdString() << " runs into " << other.text.toStdString();
        }
    }
}

} // namespace rolltest
