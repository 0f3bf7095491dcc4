#include "app/shell/guarded_data.h"

#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"

namespace vendrana {

namespace {

struct GuardedTable {
    const char* table;
    UserRight right;
};
// The purchase tables are those the InfoCenter's purchase tabs, the
// "Einkauf" menu and the goods receipt show.
constexpr GuardedTable kGuardedTables[] = {
    {"Bestellung_Head", UserRight::RightPurchasing}, {"Bestellung_Pos", UserRight::RightPurchasing},
    {"ER_Head", UserRight::RightPurchasing},         {"ER_Pos", UserRight::RightPurchasing},
    {"Anfrage_Head", UserRight::RightPurchasing},    {"Anfrage_Pos", UserRight::RightPurchasing},
    {"Wareneingang", UserRight::RightPurchasing},    {"Zahlungseingang", UserRight::RightOpenItems},
    {"Benutzer", UserRight::RightUserAdmin},         {"LogList", kWholeDatabaseRight},
};

struct GuardedColumn {
    const char* table; // nullptr: the column of every table
    const char* column;
    UserRight right;
};
constexpr GuardedColumn kGuardedColumns[] = {
    // The purchase price of an article, and the one a position was sold at.
    {nullptr, "EK", UserRight::RightPurchasePrices},
    // The count list's valuation price, taken from the purchase price.
    {"Zaehlliste", "Wert", UserRight::RightPurchasePrices},
};

bool SameName(const QString& name, const char* listed)
{
    return name.compare(QLatin1String(listed), Qt::CaseInsensitive) == 0;
}

} // namespace

UserRight TableRight(const QString& table)
{
    for (const GuardedTable& guarded : kGuardedTables)
        if (SameName(table, guarded.table))
            return guarded.right;
    return UserRight::None;
}

UserRight ColumnRight(const QString& table, const QString& column)
{
    for (const GuardedColumn& guarded : kGuardedColumns)
        if ((!guarded.table || SameName(table, guarded.table)) && SameName(column, guarded.column))
            return guarded.right;
    return UserRight::None;
}

DataRights DataRights::Every()
{
    DataRights rights;
    rights.held_.fill(true);
    return rights;
}

DataRights DataRights::OfSession()
{
    // The session's rights as the user holds them stored now: a right taken
    // away on another workstation since the login guards its data at once;
    // a failed read leaves only the data no right guards.
    const users::ActingUserRights stored = users::ReadActingUserRights();
    DataRights rights;
    rights.held_[0] = true;
    for (std::size_t i = 1; i < rights.held_.size(); ++i)
        rights.held_[i] = HasRight(static_cast<UserRight>(i)) && stored.ok && (stored.nobody || stored.held[i]);
    return rights;
}

DataRights DataRights::Without(UserRight right) const
{
    DataRights rights = *this;
    if (right != UserRight::None)
        rights.held_[static_cast<std::size_t>(RightIndex(right))] = false;
    return rights;
}

bool DataRights::Holds(UserRight right) const
{
    return held_[static_cast<std::size_t>(RightIndex(right))];
}

UserRight DataRights::MissingFor(const QString& table, const QString& column) const
{
    if (const UserRight right = TableRight(table); !Holds(right))
        return right;
    if (column.isEmpty())
        return UserRight::None;
    if (const UserRight right = ColumnRight(table, column); !Holds(right))
        return right;
    return UserRight::None;
}

bool SessionMayRead(const QString& table, const QString& column)
{
    return DataRights::OfSession().MayReadColumn(table, column);
}

} // namespace vendrana
