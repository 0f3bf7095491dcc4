/*
 * Builds the three messages shown when a stored document turns out deleted or changed since it was
 * shown. Each starts with the kind's label and the document number, separated by blanks, followed
 * by a fixed clause. The changed and deleted variants add a line break and the caller's text about
 * what became of the user's entry.
 */
#include "app/documents/gone_document.h"
#include "app/base/changed_elsewhere.h"

#include "app/shell/shared_state.h"

namespace vendrana::documents {

MessageText GoneDocumentText(DocumentKind kind, const QString& number)
{
    // The label is looked up in DocLabels by the kind's labelIndex, so every kind in the kind
    // table needs an index inside that label array.
    return MessageText()
        .Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)])
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("ist nicht mehr vorhanden!"));
}

MessageText ChangedDocumentText(DocumentKind kind, const QString& number, const QString& whatHappened)
{
    return MessageText()
        .Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)])
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" geändert."))
        .Break()
        .Fixed(whatHappened);
}

MessageText DeletedDocumentText(DocumentKind kind, const QString& number, const QString& whatHappened)
{
    return MessageText()
        .Value(DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)])
        .Blank()
        .Value(number)
        .Blank()
        .Fixed(QStringLiteral("wurde inzwischen ") + ChangedElsewhere + QStringLiteral(" gelöscht."))
        .Break()
        .Fixed(whatHappened);
}

} // namespace vendrana::documents
