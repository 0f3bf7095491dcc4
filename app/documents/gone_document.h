#pragma once
// What the program says of a stored document that another workstation (or
// another window) deleted, or changed, after a list or a window here showed it: every way
// of acting on it (opening, printing, the status window, the writes of the
// document windows and their dialogs) says it the same way.
#include "app/base/document_kinds.h"
#include "app/shell/messages.h"

#include <QString>

namespace vendrana::documents {

// "<the kind's label> <number> ist nicht mehr vorhanden!"
MessageText GoneDocumentText(DocumentKind kind, const QString& number);

// "<the kind's label> <number> wurde inzwischen in einem anderen Fenster
// oder an einem anderen Arbeitsplatz geändert." followed by a line break and
// `whatHappened` (what became of the user's entry). Another window of this
// program changes a document as another workstation does (the open-items
// window books a payment on an invoice the desk shows, two desk windows
// show one document): the change mark tells no more than that it changed.
MessageText ChangedDocumentText(DocumentKind kind, const QString& number, const QString& whatHappened);

// "<the kind's label> <number> wurde inzwischen in einem anderen Fenster
// oder an einem anderen Arbeitsplatz gelöscht." followed by a line break and
// `whatHappened` (the InfoCenter or another desk window deletes a document
// as another workstation does).
MessageText DeletedDocumentText(DocumentKind kind, const QString& number, const QString& whatHappened);

} // namespace vendrana::documents
