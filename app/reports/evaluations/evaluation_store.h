#pragma once
// Reads of the evaluations. Each read names its columns (a position's `EK`
// never collides with its article's), binds every value, and hands each row
// to a callback as plain data; what is counted and shown is decided by the
// rules (evaluation_rules.h). Only connection 0 is read.
#include "app/base/document_kinds.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_rules.h"
#include "app/reports/report_query.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vendrana::reports {

// Rows of each table counted; a table that cannot be read counts 0.
int CountRows(const QStringList& tables);
// The rows of all `tables`, counted table after table up to the first count
// that fails (its outcome then tells why): a busy database would keep every
// further count waiting for the same lock.
struct [[nodiscard]] RowCount {
    ReadOutcome outcome;
    int rows = 0;
};
RowCount CountRowsUntilFailure(const QStringList& tables);
// The position tables of the kinds, or their head tables.
QStringList PositionTables(const std::vector<DocumentKind>& kinds);
QStringList HeadTables(const std::vector<DocumentKind>& kinds);

// The values of one column of a small table in stored order (product groups
// `WG`, user names): `column` of `table`, no other column is read.
struct [[nodiscard]] ValueList {
    ReadOutcome outcome;
    QStringList values;
};
ValueList ReadColumnValues(const QString& table, const QString& column);

// ---------------------------------------------------------------------------
// Evaluation windows

// A dated value of a year table.
using DatedValueSink = std::function<void(const QString& date, const QString& value, const QString& documentNo)>;
// Source 0 or 1 of the member's year table for `key`.
ReadOutcome ReadYearSource(EvaluationMember member, int source, const QString& key, const DatedValueSink& sink);

// The filter fields of "Beleg-Info"; empty values do not narrow.
struct DocumentFilters {
    QString first, second, third;
};
using PositionSink = std::function<void(const PositionRow&)>;
ReadOutcome ReadDocumentPositions(EvaluationMember member, DocumentKind kind, const QString& key,
                                  const DocumentFilters& filters, const PositionSink& sink);

// The passes of a breakdown tab, in order; each reads its rows as GroupInput.
int BreakdownPassCount(EvaluationMember member, const EvaluationTab& tab);
using GroupSink = std::function<void(const GroupInput&)>;
ReadOutcome ReadBreakdownPass(EvaluationMember member, const EvaluationTab& tab, int pass, const QString& key,
                              const GroupSink& sink);
// The tables whose rows the progress of a breakdown counts.
QStringList BreakdownCountTables(const EvaluationTab& tab);

// ---------------------------------------------------------------------------
// Overall evaluation

// A head of the year table: the day of its Datum (as StoredDay reads it),
// its Betrag, and its BelegNr, made only when asked for.
struct TurnoverHead {
    int day = 0;
    Money amount;
    std::function<QString()> documentNo;
};
// Every head of invoices (kind Invoice) or cash sales (CashSale).
ReadOutcome ReadTurnoverHeads(DocumentKind kind, const std::function<void(const TurnoverHead&)>& sink);
// The positions of invoices and cash sales as the other tabs read them:
// sales_positions_store.h.
// Overall tab 3: incoming-invoice heads (source 0) or goods receipts (1).
ReadOutcome ReadPurchaseVolume(int source, const GroupSink& sink);

// ---------------------------------------------------------------------------
// Serial numbers

// Positions of a kind whose `ArtNr` is `articleNo` or whose `SN` is
// `serialNo`; an empty value matches nothing.
struct SerialPosition {
    QString documentNo, serialNo, articleNo, description;
};
// Counted kind after kind up to the first count that fails.
RowCount CountSerialPositions(const QString& articleNo, const QString& serialNo, bool both);
ReadOutcome ReadSerialPositions(DocumentKind kind, const QString& articleNo, const QString& serialNo,
                                const std::function<void(const SerialPosition&)>& sink);
// Positions of a kind with exactly this article and serial number, with
// their heads.
ReadOutcome ReadSerialDocuments(DocumentKind kind, const QString& articleNo, const QString& serialNo,
                                const PositionSink& sink);

} // namespace vendrana::reports
