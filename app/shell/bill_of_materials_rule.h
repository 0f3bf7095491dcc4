#pragma once
// The rules a component of a bill of materials meets on every road that adds
// one (the set window's entry row, the import into Stueckliste): a set is no
// component of itself, a set holds each component in one row, and no set
// contains itself through its components at any depth (its stock would move
// without end). Read on the caller's connection, so inside its transaction.
#include <QString>

namespace vendrana {

enum class BomComponentProblem {
    None,
    OwnComponent, // the set itself as its component
    HeldAlready,  // the set holds the component in a row already (adding only)
    Cycle,        // the component contains the set, directly or through its own sets
};

struct [[nodiscard]] BomComponentCheck {
    bool ok = false; // false: a read failed (`error`)
    QString error;
    BomComponentProblem problem = BomComponentProblem::None;
    QString heldQuantity; // HeldAlready: the quantity of the row held, as stored
};

// Checks `component` for the bill of materials of `set` (both article
// numbers as stored). `adding`: a new row (a held component is refused);
// else the quantity of the held row is changed.
BomComponentCheck CheckBomComponent(int connection, const QString& set, const QString& component, bool adding);

// The German refusal of `problem` for `component` in the set `set`, as the
// set window says it (HeldAlready in the words a file can be told: there is
// no row to change from an import).
QString BomComponentRefusal(BomComponentProblem problem, const QString& set, const QString& component);

} // namespace vendrana
