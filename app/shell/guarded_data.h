#pragma once
// Which right guards which data, said once for every road that shows,
// prints or moves it: the windows and menus, the printed lists, the data
// export and the lists of the import.
//
//   the purchase documents (orders, inquiries, incoming invoices and their
//   positions) and the goods receipts                     "Bestellwesen"
//   the purchase prices (every `EK` column, the valuation price of the
//   count list, and what is computed from them: the purchase values,
//   margins and their percentages of the evaluations)     "Kalkulation (EK-Preise)"
//   the payments received on invoices                     "Offene Posten Verwaltung"
//   the users                                             "Benutzerverwaltung"
//   the program's log (statements of any table) and the
//   whole database file (its backup and restore)          "Grundeinstellungen"
//
// The password hashes of `Benutzer` are never shown nor moved, whatever the
// rights (transfer::IsWithheldColumn).
#include "app/shell/user_rights.h"

#include <QString>
#include <array>

namespace vendrana {

// The right that guards the rows of `table` (None: every user may read them).
UserRight TableRight(const QString& table);
// The right that guards `column` of `table` beyond its table's (None: the
// table's right alone).
UserRight ColumnRight(const QString& table, const QString& column);

// The rights a user holds, as far as they guard data.
class DataRights {
public:
    // Every right (tests and programs without a logged-in user, as Setup).
    static DataRights Every();
    // The rights of the logged-in user, as `Benutzer` stores them now (read
    // at every call: a view, print or export asks when it shows or moves).
    static DataRights OfSession();
    // These rights but `right`.
    DataRights Without(UserRight right) const;

    bool Holds(UserRight right) const;
    // Whether the user may read the rows of `table`.
    bool MayReadTable(const QString& table) const { return Holds(TableRight(table)); }
    // Whether the user may read `column` of `table` (its table's right and
    // its own).
    bool MayReadColumn(const QString& table, const QString& column) const
    {
        return MayReadTable(table) && Holds(ColumnRight(table, column));
    }
    // The right that keeps `column` of `table` from the user (None when the
    // user may read it): the table's first, then the column's.
    UserRight MissingFor(const QString& table, const QString& column = {}) const;

private:
    std::array<bool, 9> held_{};
};

// Whether the logged-in user may read `column` of `table`.
bool SessionMayRead(const QString& table, const QString& column);

} // namespace vendrana
