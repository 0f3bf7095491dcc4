#include "setup/schema/cash_row_kinds.h"

namespace setup::schema {

using platform::Money;

namespace {

const QString kDocumentKind = QStringLiteral("Beleg");

bool SameSignOrZero(const Money& amount, const Money& total)
{
    return amount == Money() || total == Money() || (amount < Money()) == (total < Money());
}

} // namespace

std::vector<CashRowDecision> DecideReceiptRows(const ReceiptFacts& receipt, const std::vector<NamedCashRow>& rows)
{
    // Cash belongs to the receipt when it was paid in cash, or when a row of
    // its own (other) kind is there: a split payment's rest.
    bool cashBelongs = receipt.kind == kCashKind;
    for (const NamedCashRow& row : rows)
        cashBelongs = cashBelongs || (row.kind == receipt.kind && row.kind != kCashKind);
    std::vector<CashRowDecision> decisions;
    Money paid;
    for (const NamedCashRow& row : rows) {
        if (!row.marked.isEmpty()) {
            if (row.marked == kDocumentKind)
                paid += row.amount;
            continue;
        }
        CashRowDecision decision{row.rowid, false, false};
        if (row.kind != kCashKind) {
            decision.payment = true;
        } else if (row.datum == receipt.datum && cashBelongs) {
            // A payout against a sale is the cash book's; a deposit that
            // goes past the sale's total only by its amount is doubtful.
            const bool sameSign = SameSignOrZero(row.amount, receipt.total);
            decision.payment = sameSign && (paid + row.amount).Abs() <= receipt.total.Abs();
            decision.doubtful = sameSign && !decision.payment;
        }
        if (decision.payment)
            paid += row.amount;
        decisions.push_back(decision);
    }
    return decisions;
}

} // namespace setup::schema
