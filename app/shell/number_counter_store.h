#pragma once
// The counter of a document kind raised to a number that is used, on the
// caller's connection and inside its transaction (the numbering rule:
// app/base/document_numbering.h).
#include "app/base/document_kinds.h"

#include <QString>
#include <optional>

namespace vendrana {

// Raises the counter of `kind` to `number` when it stands below it; manual
// numbering and a higher counter are left alone. False with `error` when
// the counter could not be read or written.
bool RaiseNumberCounter(int connection, DocumentKind kind, qint64 number, QString* error);

// The highest number of `kind` stored as a plain number (digits only: the
// only numbers the counter could give again; "12a" is not one), whatever
// order the heads were stored in; 0 when there is none. The one rule below
// which a counter never goes (a delete's setting back, the options window).
// nullopt with `error` when the read failed.
std::optional<qint64> HighestStoredNumber(int connection, DocumentKind kind, QString* error);

} // namespace vendrana
