/*
 * Reads the drawer's level and checks it against the level a question showed, inside the booking's
 * transaction. Both checks skip the read when nothing was shown. When the read fails, they leave
 * their check at ReadFailed.
 */
#include "app/documents/shown_cash_level.h"

#include "app/shell/user_management_store.h"
#include "platform/db/database.h"

namespace vendrana::documents {

namespace db = platform::db;
using platform::Money;

Money ReadDrawerLevel(bool* ok, int connection)
{
    const QString level = db::QueryValue(connection, CashLevelReadSql(),
                                         {}, QString(), ok);
    return Money::ReadStored(level);
}

ShownCashLevel CheckShownCashLevel(const std::optional<Money>& shown, int decimals, int connection)
{
    ShownCashLevel result;
    if (!shown) {
        result.check = ShownCashLevelCheck::Same;
        return result;
    }
    bool ok = true;
    result.now = ReadDrawerLevel(&ok, connection);
    if (!ok) {
        result.error = db::LastDatabaseError(connection);
        return result;
    }
    const auto round = [decimals](const Money& level) {
        return level.Round(decimals, platform::Rounding::HalfAwayFromZero);
    };
    // Both sides are rounded half away from zero. With 2 decimals, a shown 111.99 stays Same
    // against a stored 111.994 but is Moved by a stored 112.00.
    result.check = round(result.now) == round(*shown) ? ShownCashLevelCheck::Same : ShownCashLevelCheck::Moved;
    return result;
}

bool DrawerLevelInRange(const platform::Money& level)
{
    return level.IsValid() && level.Abs() <= platform::Money::MaxInput();
}

PayoutRight CheckPayoutRight(const std::optional<Money>& shown, int decimals, int connection)
{
    PayoutRight result;
    if (!shown) {
        result.check = PayoutRightCheck::Allowed;
        return result;
    }
    bool ok = true;
    const Money now = ReadDrawerLevel(&ok, connection);
    if (!ok) {
        result.error = db::LastDatabaseError(connection);
        return result;
    }
    // The right is read only when the level sank below the shown one. A failed read of the right
    // leaves error set, and that is what tells Refused from ReadFailed below.
    if (now.Round(decimals, platform::Rounding::HalfAwayFromZero) >= shown->Round(decimals, platform::Rounding::HalfAwayFromZero)
        || users::ActingUserHoldsStoredRight(UserRight::RightVoid, &result.error)) {
        result.check = PayoutRightCheck::Allowed;
        return result;
    }
    result.check = result.error.isEmpty() ? PayoutRightCheck::Refused : PayoutRightCheck::ReadFailed;
    return result;
}

}  // namespace vendrana::documents
