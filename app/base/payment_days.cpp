#include "app/base/payment_days.h"

#include "platform/text/money.h"

namespace vendrana {

int WholePaymentDays(const QString& stored)
{
    const platform::Money value = platform::Money::ReadStored(stored);
    if (!value.IsValid() || value.Sign() <= 0)
        return 0;
    if (value >= platform::Money::FromInteger(MaxPaymentDays))
        return MaxPaymentDays;
    // Toward zero: the part of a day that was not reached does not count.
    platform::Money whole = value.Round(0, platform::Rounding::HalfAwayFromZero);
    if (whole > value)
        whole -= platform::Money::FromInteger(1);
    return static_cast<int>(whole.ToMinorUnits(0, platform::Rounding::HalfAwayFromZero).value_or(0));
}

}  // namespace vendrana
