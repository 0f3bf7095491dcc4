#pragma once
// The counter of a document kind raised to a number that is used, on the
// caller's connection and inside its transaction (the numbering rule:
// app/base/document_numbering.h).
#include "app/base/document_kinds.h"

#include <QString>

namespace vendrana {

// Raises the counter of `kind` to `number` when it stands below it; manual
// numbering and a higher counter are left alone. False with `error` when
// the counter could not be read or written.
bool RaiseNumberCounter(int connection, DocumentKind kind, qint64 number, QString* error);

} // namespace vendrana
