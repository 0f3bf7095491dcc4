#pragma once
// What the program says of a stored document that another workstation
// deleted after a list or a window here showed it: every way of acting on
// it (opening, printing, the status window) says it the same way.
#include "app/base/document_kinds.h"
#include "app/shell/messages.h"

#include <QString>

namespace vendrana::documents {

// "<the kind's label> <number> ist nicht mehr vorhanden!"
MessageText GoneDocumentText(DocumentKind kind, const QString& number);

} // namespace vendrana::documents
