#pragma once
// The `Status` of a stored document head changed by an import is a status
// set by hand: it passes the documents' one rule of a manual status change
// (documents::ChangeStoredStatus) with the bookings it implies, inside the
// import's transaction, or the record is refused. The import lies below the
// documents, so the rule is handed in by the program (the loop installs it);
// without it a changed status is refused.
#include "app/base/document_kinds.h"
#include "app/shell/data_transfer_rules.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::transfer {

// Sets the status of document `number` of `kind` to `status` by the rule,
// inside the caller's transaction on `connection`. Returns the refusal in
// German (empty: changed); a failed read or write sets `error`.
using DocumentStatusRule = std::function<QString(int connection, DocumentKind kind, const QString& number,
                                                 const QString& status, QString* error)>;
void SetDocumentStatusRule(DocumentStatusRule rule);

// The status column of an import into a document head table.
class ImportedStatuses {
public:
    ImportedStatuses(const QString& table, const QStringList& header);
    bool empty() const { return !kind_; }
    // Runs the rule for a record of a stored head (`key` its number as
    // stored) whose status differs from the stored one. False with the
    // refusal in `problem`, or a database error in `error`.
    bool Take(int connection, const ImportRows& records, const std::vector<QByteArrayView>& fields,
              QByteArrayView key, QString* problem, QString* error) const;

private:
    std::optional<DocumentKind> kind_;
    int column_ = -1;
};

// The `Lieferschein` link of a sale head (invoice, cash sale) naming the
// delivery notes it was made from: only the conversion writes it, with the
// bookings and statuses it implies. A stored head keeps its link as stored;
// a new head may name delivery notes that are not stored (a shop's data
// carried over), never a stored one. The numbers a link names are never
// given to a new delivery note: the delivery notes' counter is raised to the
// highest of them inside the import's transaction (a delivery note made
// under such a number would count as billed by the imported sale).
class ImportedLinks {
public:
    ImportedLinks(const QString& table, const QStringList& header);
    // False with the refusal in `problem` (naming the field and value), or a
    // database error in `error`.
    bool Take(int connection, const ImportRows& records, const std::vector<QByteArrayView>& fields,
              QByteArrayView key, bool exists, QString* problem, QString* error);
    // Raises the delivery notes' counter to the highest number a taken link
    // names (manual numbering and a higher counter are left alone).
    bool RaiseCounter(int connection, QString* error) const;

private:
    QString table_;
    QString header_;
    int column_ = -1;
    qint64 highest_ = 0;
};

} // namespace vendrana::transfer
