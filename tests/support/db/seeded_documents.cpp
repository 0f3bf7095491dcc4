/*
 * Completes rows that a test seeds by hand with the figures the program's own rules would have
 * stored. WithPositionAmounts reads a position row's figure columns into ComputePositionAmounts
 * and appends only the amounts the row lacks. RetotalSeededHead reads back the stored amounts of
 * one document's positions and writes their sums into its head, so it is called after those
 * positions are inserted.
 */
#include "tests/support/db/seeded_documents.h"

#include "app/documents/position_rules.h"
#include "platform/db/database.h"

namespace testsupport {

namespace {

// The decimals a stored figure is written with ("2.50": 2).
int DecimalsWritten(const QString& text)
{
    const QString t = text.trimmed();
    // lastIndexOf gives -1 when absent, and the later of '.' or ',' counts: "2.50" gives 4-1-1 =
    // 2, "12" gives 0, "3." gives 0.
    const qsizetype point = std::max(t.lastIndexOf(QLatin1Char('.')), t.lastIndexOf(QLatin1Char(',')));
    return point < 0 ? 0 : static_cast<int>(t.size() - point - 1);
}

} // namespace

Row WithPositionAmounts(Row row, int amountDecimals)
{
    vendrana::documents::PositionFigures figures;
    // Columns match by exact name, and one that is absent leaves its figure at the default; if a
    // column appears twice, the later value wins.
    for (const auto& [column, value] : row) {
        if (column == QLatin1String("Menge"))
            figures.quantity = value;
        else if (column == QLatin1String("Preis"))
            figures.price = value;
        else if (column == QLatin1String("Rabatt"))
            figures.discount1 = value;
        else if (column == QLatin1String("Rabatt2"))
            figures.discount2 = value;
        else if (column == QLatin1String("Mwst"))
            figures.vatRate = value;
    }
    const vendrana::documents::PositionAmounts amounts =
        vendrana::documents::ComputePositionAmounts(figures, DecimalsWritten(figures.quantity), amountDecimals);
    for (const auto& [column, value] : {std::pair{QStringLiteral("Gesamt"), amounts.Gesamt},
                                        std::pair{QStringLiteral("Mwst_Betrag"), amounts.Mwst_Betrag},
                                        std::pair{QStringLiteral("Brutto"), amounts.Brutto}}) {
        // An amount the row already names is kept as given and not recomputed over it; the missing
        // ones are appended at the row's end.
        bool given = false;
        for (const auto& cell : row)
            given = given || cell.first == column;
        if (!given)
            row.push_back({column, value});
    }
    return row;
}

bool RetotalSeededHead(TempDatabase& db, const QString& headTable, const QString& posTable, const QString& number,
                       int amountDecimals)
{
    std::vector<std::pair<QString, QString>> amounts;
    for (const Row& r : db.Rows(QStringLiteral("SELECT Gesamt, Brutto FROM %1 WHERE BelegNr = ?").arg(posTable), {number}))
        amounts.push_back({r[0].second, r[1].second});
    const vendrana::documents::DocumentTotals totals = vendrana::documents::SumPositionTotals(amounts, amountDecimals);
    return db.Execute(QStringLiteral("UPDATE %1 SET Betrag = ?, Inklusive = ? WHERE BelegNr = ?").arg(headTable),
                      {totals.Betrag, totals.Inklusive, number});
}

} // namespace testsupport
