#pragma once
// Document rows a test seeds with SQL, completed as the program's stores
// write them: a position's amounts by the one rule of the position save,
// a head's totals as the sums of its positions.
//
//   db->Insert("Bestellung_Pos", testsupport::WithPositionAmounts({{"BelegNr", "7"}, {"Menge", "4"},
//                                                                  {"Preis", "2.50"}, {"Mwst", "20"}}));
//   testsupport::RetotalSeededHead(*db, "Bestellung_Head", "Bestellung_Pos", "7");
#include "tests/support/db/fixtures.h"

namespace testsupport {

// `row` with Gesamt, Mwst_Betrag and Brutto as the position save computes
// them (documents::ComputePositionAmounts) from its Menge, Preis, Rabatt,
// Rabatt2 and Mwst, written with `amountDecimals`; the figures the row
// gives keep their text.
Row WithPositionAmounts(Row row, int amountDecimals = 2);

// Betrag and Inklusive of head `number` of `headTable` written as the sums
// of its positions in `posTable` (documents::SumPositionTotals), as every
// save of a position writes them. A failure is a test failure.
bool RetotalSeededHead(TempDatabase& db, const QString& headTable, const QString& posTable, const QString& number,
                       int amountDecimals = 2);

} // namespace testsupport
