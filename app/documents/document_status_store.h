#pragma once
// A status set by hand on a stored document, in one transaction: the head
// and what the one rule (PlanStatusChange) reads are taken inside it, and
// the status, the article figures and the backorders it moves are written
// together or not at all. The roads: the status window's OK for every kind
// (a question first where the rule asks one) and the import of a stored
// head's `Status`, which runs inside the import's own transaction.
#include "app/documents/document_status_rules.h"

#include <QString>
#include <optional>
#include <vector>

namespace vendrana::documents {

struct StatusChangeRequest {
    DocumentKind kind = DocumentKind::Quote;
    QString number;
    QString newStatus;
    int qtyDecimals = 0;
    int amountDecimals = 2;
    QString date; // a write-off's date, "%dd.%mm.%yyyy"
    // The user answered yes to the question the rule asked (`question`),
    // which named `agreedOpenAmount` (an invoice's): the yes stands only
    // while the invoice still owes that amount.
    bool agreed = false;
    platform::Money agreedOpenAmount;
    // The head the status window showed (MayWriteShownHead, checked inside
    // the transaction): another workstation may have changed the document,
    // deleted it or made another under its number meanwhile. The import
    // shows none (nullopt) and checks nothing.
    std::optional<HeadFingerprint> shown;
};

enum class StatusChangeOutcome {
    Changed,
    // No head under the number, or (with `shown`) another document took it:
    // nothing written.
    HeadMissing,
    // The head shown was written since (the same document): nothing
    // written, the window shows the document as stored first.
    ShownHeadChanged,
    // The rule refuses (`refusal`, `followUps`, `missingArticles`): nothing written.
    Refused,
    // The change needs the user's yes (`question`, `openAmount`): nothing written.
    Question,
    Failed,
};
struct [[nodiscard]] StatusChangeResult {
    StatusChangeOutcome outcome = StatusChangeOutcome::Failed;
    QString failedStep;
    QString error;
    QString oldStatus;
    StatusRefusal refusal = StatusRefusal::None;
    StatusQuestion question = StatusQuestion::None;
    std::vector<LinkedSale> followUps;
    QStringList missingArticles;
    platform::Money openAmount;
};
// Reads the head (and its positions, follow-ups, missing articles, an
// invoice's open amount and the acting user's stored right where the rule
// needs them), plans the change and writes it. Inside a transaction of the
// caller (the import) it joins that one; a refusal then writes nothing of
// its own and the caller ends its transaction.
StatusChangeResult ChangeStoredStatus(const StatusChangeRequest& request, int connection = 0);

// The same with no question answered and no write-off date.
StatusChangeResult ChangeStoredStatus(DocumentKind kind, const QString& number, const QString& newStatus,
                                      int qtyDecimals, int connection = 0);

} // namespace vendrana::documents
