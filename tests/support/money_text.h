#pragma once
// M("12.50"): an amount from its stored text, C(1250) one in cents, for the expected figures of the
// tests; and GoogleTest prints an amount in failure messages as its exact
// text (found by argument-dependent lookup in the amount's namespace). M
// lives in the global namespace, as S does (utf8_text.h).
#include "platform/text/money.h"

#include <QString>
#include <ostream>

namespace platform {

inline void PrintTo(const Money& value, std::ostream* os)
{
    *os << (value.IsValid() ? value.ToPlainText().toStdString() : std::string("invalid"));
}

} // namespace platform

inline platform::Money M(const char* text)
{
    return platform::Money::ReadStored(QString::fromUtf8(text));
}

// C(1250): an amount in cents.
inline platform::Money C(qint64 cents)
{
    return platform::Money::FromMinorUnits(cents, 2);
}
