#pragma once
// Lets GoogleTest print a QString in failure messages as its text (found by
// argument-dependent lookup, so it lives in the global namespace as QString
// does). Include it in tests that compare QStrings with EXPECT_EQ.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
