#pragma once
// The computations behind the evaluation lists: each reads through the
// store, counts with the rules and fills one list of the window in front,
// under the calculation progress window. A list is made of all its reads or
// of none: at the first failed read the progress window closes, the failure
// is reported with its place number, no further read runs and the list stays
// empty, so that half the figures never stand there as if they were all.
#include "app/base/document_kinds.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_rules.h"
#include "app/reports/evaluations/evaluation_store.h"

#include <QString>
#include <optional>

namespace vendrana::reports {

class CalculationProgress;

// The rows of `tables` for the progress window; nullopt after a failed
// count, which is reported at `place` (that of the read the count stands
// before): the reads after it would only meet the same fault (another
// workstation's lock: each would wait the busy time-out again), so the
// computation ends there with one message.
std::optional<int> CountForProgress(const QStringList& tables, int place);

// ---------------------------------------------------------------------------
// Evaluation windows

// The tables whose rows the progress of a key entry counts.
QStringList KeyEntryCountTables(EvaluationMember member);
// The year list +40 for `key`; false (list empty) after a failed read.
bool FillEvaluationYearList(const EvaluationMemberInfo& member, const QString& key, CalculationProgress& progress);
// The Beleg-Info list +50: the key's positions of `kind` in `period`,
// narrowed by the filters; `place` names a failed read.
void FillEvaluationDocumentList(const EvaluationMemberInfo& member, DocumentKind kind, const QString& key,
                                const DocumentFilters& filters, const Period& period, int place,
                                CalculationProgress& progress);
// The list of breakdown tab `tab` (1 and up) for `key` in `period`.
void FillBreakdown(const EvaluationMemberInfo& member, int tab, const QString& key, const Period& period);

// ---------------------------------------------------------------------------
// Overall evaluation

// Refreshes Settings.Currency from the settings row. A failed read is
// reported and the old currency stays; false when it failed because another
// workstation holds the database, so that no further read waits for the
// same lock.
bool RefreshCurrency();
// The year table 1940 from the heads of all invoices and cash sales.
void FillOverallYearList();
// Whether the year table shows a whole read since the window opened: a
// table left empty by a busy or failed read is read again at the next OK.
bool OverallYearListRead();
void ForgetOverallYearList();
// The list of tab `tab` (0 to 5) for `period`.
void FillOverallTab(int tab, const Period& period);

// ---------------------------------------------------------------------------
// Serial numbers

// List 3840: each pair of serial number and article of the positions of
// `articleNo` or with `serialNo`.
void FillSerialNumberList(const QString& articleNo, const QString& serialNo);
// List 3850: the positions of all kinds with this article and serial number.
void FillSerialDocumentList(const QString& articleNo, const QString& serialNo);

// ---------------------------------------------------------------------------
// The document kind of each row of a document list. The kind is kept with
// the row's cells when the row is added, so that a double click opens the
// right kind even when two kinds carry the same label and after the user
// sorted the list.
void ForgetListKinds(int list);
void RememberRowKind(int list, const QStringList& cells, DocumentKind kind);
std::optional<DocumentKind> KindOfListRow(int list, int row);
void ResetListKinds();

} // namespace vendrana::reports
