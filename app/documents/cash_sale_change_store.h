#pragma once
// What a change of a cash sale at the desk does to the till's cash level,
// read before the change is booked, so that the user is told the difference
// the drawer must give or take before anything moves.
#include "app/documents/document_head_store.h"
#include "platform/text/money.h"

#include <QString>
#include <optional>

namespace vendrana::documents {

// The change as RetotalDocument books it: the sale's gross total after the
// change (its stored positions without the one numbered `removedPosNr`,
// empty for none, plus `addedBrutto`) less what its payment rows hold, where
// that goes to a cash row (a sale without payment rows: its whole total,
// when its head's payment kind is cash). With `newPaymentKind` other than
// the sale's stored one (a settled sale paid otherwise now), its cash rows
// leave the level and the whole total comes in when the new kind is cash.
// `level` is the till's level now.
//
// Read in one state of the file with the check of the head the window shows
// (`shown`, CheckShownHead): the figures are the stored document's only
// while `head` is Same; on any other answer nothing else is read (the write
// that follows refuses the change and says why). The write books only on
// the same head again (MayWriteShownHead in its transaction), whose change
// mark moves with every write of the sale's head, positions or payment rows
// (the rows are written with the head), and only on the level read here
// (CheckShownCashLevel): the figures the user was told are the ones booked.
struct [[nodiscard]] CashLevelChangeRead {
    bool ok = false;
    QString error;
    ShownHeadCheck head = ShownHeadCheck::ReadFailed;
    platform::Money change; // zero: the level stays
    platform::Money level;
};
// `level` is read as the write reads it (ReadDrawerLevel: every decimal
// stored), and shown so (ShownLevelText).
CashLevelChangeRead ReadCashLevelChange(const QString& number, const std::optional<HeadFingerprint>& shown,
                                        const QString& removedPosNr, const platform::Money& addedBrutto,
                                        const std::optional<QString>& newPaymentKind,
                                        int connection = 0);

}  // namespace vendrana::documents
