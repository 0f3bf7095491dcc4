#pragma once
// Lets GoogleTest print an amount in failure messages as its exact text
// (found by argument-dependent lookup in the amount's namespace).
#include "platform/text/money.h"

#include <ostream>

namespace platform {

inline void PrintTo(const Money& value, std::ostream* os)
{
    *os << (value.IsValid() ? value.ToPlainText().toStdString() : std::string("invalid"));
}

} // namespace platform
