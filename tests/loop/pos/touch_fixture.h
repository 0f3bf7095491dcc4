#pragma once
// Rows both touch windows' tests start from. Header only.
#include "tests/support/db/fixtures.h"

#include <QString>

namespace touchtest {

// The till customer K1 "Barverkauf" in A-1010 Wien, and the article keys
// 1..30, each on A1 and showing "Taste n".
inline void SeedCustomerAndKeys(testsupport::FreshDatabase& db)
{
    db.Execute(QStringLiteral("UPDATE Kunden SET Name1 = 'Barverkauf', Ort = 'Wien', PLZ = '1010', Land = 'A' "
                              "WHERE Kundennummer = 'K1'"));
    for (int n = 1; n <= 30; ++n)
        db.Insert(QStringLiteral("Tastenbelegung"), {{QStringLiteral("Nummer"), QString::number(n)},
                                                     {QStringLiteral("Artikelnummer"), QStringLiteral("A1")},
                                                     {QStringLiteral("Kurzbezeichnung"), QStringLiteral("Taste %1").arg(n)}});
}

} // namespace touchtest
