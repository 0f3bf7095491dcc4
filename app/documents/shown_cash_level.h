#pragma once
// The drawer's level a question named, checked again where the booking is
// made. A question that shows the till's cash level or a difference to it
// (the counted level's difference in the cash book, a paid cash sale's
// "before -> after" at the desk) is answered while another till or
// workstation may book into the same drawer: the booking that follows the
// answer compares the level the question showed with the level inside its
// own BEGIN IMMEDIATE transaction, and books nothing when it moved, so that
// the user is asked again with the figures as they are now.
#include "platform/text/money.h"

#include <QString>
#include <optional>

namespace vendrana::documents {

// Where the drawer's level is kept: `Kassastand` of the first row of
// `Barzahlung` (its lowest rowid), the row every reader takes it from, this
// program's and an older workstation's plain `select * from Barzahlung`
// alike. Older releases wrote the level into every row at once; on a table
// of a shop's years that held the write lock for about 120 ms per cash
// booking, so the level is written into the first row only (the other rows
// keep the level of their own booking, and an older workstation writing
// every row is still read right). A delete that takes the first row hands
// its level on to the row that becomes first (the schema's trigger
// `Barzahlung_Kassastand`), whichever program deletes it.
inline QString CashLevelReadSql()
{
    return QStringLiteral("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1");
}
// Sets the level (?1) where it is kept.
inline QString CashLevelWriteSql()
{
    return QStringLiteral("UPDATE Barzahlung SET Kassastand = ? WHERE rowid = (SELECT min(rowid) FROM Barzahlung)");
}

// The level as every cash booking reads it: `Kassastand` of the first row of
// `Barzahlung`, read as a stored amount with every decimal it was written
// with (an empty table, or an empty level, reads 0), so that a booking moves
// it by exactly what its row books. False in `ok` when the read failed.
platform::Money ReadDrawerLevel(bool* ok, int connection = 0);

// An amount as a booking writes it (the drawer's level, a cash row's
// amount, a document's totals): the amount decimals set, and every further
// decimal the value holds. A figure written while more decimals were set
// keeps them, so that the level stays the sum of the cash rows and a head
// the sum of its positions whatever decimals are set later, on whichever
// workstation.
inline QString BookedFigureText(const platform::Money& value, int decimals)
{
    return value.ToTextKeeping(decimals);
}

// The drawer's level, or a figure worked out from it (a difference to a
// counted level, the level before and after a change, the cash a change
// moves), as a question shows it: as a booking writes it (BookedFigureText),
// so that a level stored with more decimals than are set now (111.99 under
// one decimal) is shown as stored, not rounded to a level no row holds.
inline QString ShownLevelText(const platform::Money& value, int decimals)
{
    return BookedFigureText(value, decimals);
}

// Same: the level is still the one shown, or no level was shown (nullopt:
// nothing is read then). Moved: another booking moved it since; nothing may
// be booked. With a level shown, `now` holds the level now. ReadFailed:
// `error`.
enum class ShownCashLevelCheck { Same, Moved, ReadFailed };
struct [[nodiscard]] ShownCashLevel {
    ShownCashLevelCheck check = ShownCashLevelCheck::ReadFailed;
    platform::Money now;
    QString error;
};
// Compares `shown` with the level stored now, both to `decimals` decimals
// (`now` keeps every decimal stored).
// Called inside the transaction of the booking the question led to.
ShownCashLevel CheckShownCashLevel(const std::optional<platform::Money>& shown, int decimals, int connection = 0);

// The level a booking leaves in the drawer holds at most what an amount
// may hold (999999999999.99, either sign): every road that moves the level
// (the cash book, the till's payment, a change of a paid cash sale at the
// desk or the touch entry, its payment kind changed, its deletion) refuses
// a booking that would take it past, and says LevelOutOfRangeText. A level
// that does not move is not checked.
bool DrawerLevelInRange(const platform::Money& level);
inline const QString LevelOutOfRangeText = QStringLiteral(
    "Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99).");

// A booking the cash question led to that pays cash out of the drawer (the
// level after the booking, inside its transaction, below the level the
// question named) voids that part of a paid sale: it needs the right
// "Storno" as `Benutzer` stores it now (another workstation may have taken
// it away since the answer). Allowed: nothing was shown, the level did not
// sink, or the right is held. Refused: nothing may be booked. ReadFailed:
// `error`. Called after the booking's writes, before its commit.
enum class PayoutRightCheck { Allowed, Refused, ReadFailed };
struct [[nodiscard]] PayoutRight {
    PayoutRightCheck check = PayoutRightCheck::ReadFailed;
    QString error;
};
PayoutRight CheckPayoutRight(const std::optional<platform::Money>& shown, int decimals, int connection = 0);

}  // namespace vendrana::documents
