#pragma once
// An article's stock keeping starts: "kein Bestand" gives way to a minimum
// (the article window's "Art. ohne Bestandsführung" unticked, the import of
// its `Mindestbestand`, a variant following its base article). Its figures
// never moved while it kept no stock, although the documents naming it
// recorded their positions as booked (`Lager`). At the start those records
// are written off: every position naming the article records nothing booked,
// so that deleting an old invoice brings back no stock, a delivery note of an
// older order takes no reservation and a goods receipt of an older purchase
// order takes nothing off the ordered figure that was never put on it. From
// then on each position books what it moves.
#include <QString>

namespace vendrana {

// Inside the caller's transaction; false with `error` when a statement failed.
bool WriteOffUnmovedBookings(int connection, const QString& article, QString* error);

} // namespace vendrana
