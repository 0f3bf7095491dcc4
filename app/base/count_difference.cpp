/*
 * Formats counted minus target with 0 to 10 decimals, adding "+" only when the printed text reads
 * back above zero.
 */
#include "app/base/count_difference.h"

#include <algorithm>

namespace vendrana {

QString SignedCountDifference(const platform::Money& counted, const platform::Money& target, int decimals)
{
    const QString text = (counted - target).ToText(std::clamp(decimals, 0, 10));
    if (platform::Money::ReadStored(text).Sign() > 0)
        return QLatin1Char('+') + text;
    return text;
}

} // namespace vendrana
