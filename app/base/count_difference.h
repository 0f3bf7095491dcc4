#pragma once
// The difference of a count to the target stock as the count list stores
// and shows it ("+3.00", "-2.00", "0.00"): one rule for the stocktaking
// window's count and the import of counts.
#include "platform/text/money.h"

#include <QString>

namespace vendrana {

QString SignedCountDifference(const platform::Money& counted, const platform::Money& target, int decimals);

} // namespace vendrana
