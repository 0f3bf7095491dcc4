/*
 * Checks a proposed bill-of-materials component and words the refusal for the problem found.
 * CheckBomComponent tests in a fixed order and stops at the first problem: the set as its own
 * component, then (only when adding) a row already held, then a recursive reach through the stored
 * bills. BomComponentRefusal maps the resulting problem to its German text.
 */
#include "app/shell/bill_of_materials_rule.h"

#include "platform/db/database.h"

namespace vendrana {

namespace db = platform::db;

BomComponentCheck CheckBomComponent(int connection, const QString& set, const QString& component, bool adding)
{
    BomComponentCheck check;
    // Needs no read, so the check is a successful one that carries a problem.
    if (component == set) {
        check.ok = true;
        check.problem = BomComponentProblem::OwnComponent;
        return check;
    }
    if (adding) {
        db::Query held = db::QueryDatabase(
            connection, QStringLiteral("SELECT Menge FROM Stueckliste WHERE Setartikel = ? AND ArtNr = ? LIMIT 1"),
            {set, component});
        if (held.NextRow()) {
            check.problem = BomComponentProblem::HeldAlready;
            check.heldQuantity = held.ColumnText(0);
        }
        // A failed read returns ok false, even when a row was already seen and HeldAlready set.
        if (!held.ok()) {
            check.error = held.error();
            return check;
        }
        if (check.problem != BomComponentProblem::None) {
            check.ok = true;
            return check;
        }
    }
    // The set reached from the component through the bills of materials;
    // UNION keeps a cycle already stored from running forever.
    bool ok = true;
    // Walks from the component down through every set it contains; finding the set there means
    // adding would close a loop. Example: B holds C; adding B to set C reaches {B, C}, C is found,
    // so Cycle.
    const QString reached = db::QueryValue(
        connection,
        QStringLiteral("WITH RECURSIVE reach(n) AS (SELECT ? UNION SELECT s.ArtNr FROM Stueckliste s "
                       "JOIN reach ON s.Setartikel = reach.n) SELECT 1 FROM reach WHERE n = ? LIMIT 1"),
        {component, set}, QString(), &ok);
    if (!ok) {
        check.error = db::LastDatabaseError(connection);
        return check;
    }
    check.ok = true;
    // SELECT 1 yields a value only when the set was reached; the empty default means it was not.
    if (!reached.isEmpty())
        check.problem = BomComponentProblem::Cycle;
    return check;
}

QString BomComponentRefusal(BomComponentProblem problem, const QString& set, const QString& component)
{
    switch (problem) {
    case BomComponentProblem::None:
        return QString();
    case BomComponentProblem::OwnComponent:
        return QStringLiteral("Ein Setartikel kann nicht Bestandteil seiner eigenen Stückliste sein!");
    case BomComponentProblem::HeldAlready:
        return QStringLiteral("Die Stückliste des Setartikels ") + set + QStringLiteral(" enthält den Artikel ")
               + component + QStringLiteral(" bereits. Bitte ändern Sie seine Menge in der Stückliste.");
    case BomComponentProblem::Cycle:
        return QStringLiteral("Artikel ") + component + QStringLiteral(" enthält bereits den Setartikel ") + set
               + QStringLiteral(" und kann nicht in dessen Stückliste aufgenommen werden!");
    }
    return QString();
}

} // namespace vendrana
