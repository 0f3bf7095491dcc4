#pragma once
// The lookup of a value in a column that names a row of another table
// (app/base/reference_rules.h), one statement for every road that checks
// one: by the one key rule (SameKeySql) for keys kept as typed, by their
// bytes for upper-cased keys, on the caller's connection and so inside its
// transaction.
#include "app/base/reference_rules.h"

#include <QString>
#include <optional>

namespace vendrana {

// The key as stored of the row that `value` (as stored: trimmed, upper-cased
// where the target keeps its keys so) names under `rule`; the row spelt as
// given first. nullopt when no row does, or when the read failed (`error`
// set then).
std::optional<QString> FindReferencedRow(int connection, const ReferenceRule& rule, const QString& value,
                                         QString* error);

} // namespace vendrana
