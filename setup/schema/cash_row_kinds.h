#pragma once
// Which rows of the payment table an older release wrote for a cash sale
// and which for the cash book. That release told them apart only by the
// text in `BelegNr`: a cash-book row whose text happens to be a receipt's
// number looked like that receipt's payment. The update gives every row
// without a kind its kind by comparing it with the receipt it names.
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace setup::schema {

// The kind of row of a counted cash level (next to "Kassenbuch" and
// "Beleg"); the program reports and prints only these rows as a counted
// difference.
inline const QString kCountedLevelKind = QStringLiteral("Kassenzählung");
// The step of the stored data: Setup's one-time steps on old rows run while
// `Einstellungen.Datenstand` is below theirs, and the update then writes it.
inline constexpr int kDataStep = 1;

// The payment kind the cash book writes (and the till's cash payment).
inline const QString kCashKind = QStringLiteral("BAR");

// A cash sale as its payment rows must match it.
struct ReceiptFacts {
    QString datum;        // the head's date
    QString kind;         // the head's payment kind (ZK), the first payment's
    platform::Money total; // the head's gross total (Inklusive)
};

// A row of `Barzahlung` whose text is that receipt's number.
struct NamedCashRow {
    qint64 rowid = 0;
    QString datum;
    QString kind; // Zahlungsart
    platform::Money amount;
    // The kind it has already ("Beleg", "Kassenbuch"), empty when it has none.
    QString marked;
};

struct CashRowDecision {
    qint64 rowid = 0;
    bool payment = false; // "Beleg"; else "Kassenbuch"
    // It matched the receipt's date, kind and sign and was told from a
    // payment only by going past the total: worth a look by the shop.
    bool doubtful = false;
};

// The rows (in the order they were written) that name one receipt: a row
// is that receipt's payment when it matches it: a kind other than cash
// (the cash book writes only cash), or cash on the receipt's day where cash
// belongs to the receipt (its own kind, or the rest of a split payment),
// with an amount of the total's sign that, added to the payments before
// it, does not go past the total. Rows that are marked already keep their
// kind and only count toward the total. Decisions only for unmarked rows.
std::vector<CashRowDecision> DecideReceiptRows(const ReceiptFacts& receipt, const std::vector<NamedCashRow>& rows);

} // namespace setup::schema
