#pragma once
// The positions of invoices and cash sales, each with its head (and for the
// product groups with its article), as the tabs of the overall evaluation
// read them. Every tab reads the same million rows of a large shop: they are
// read once, kept in a compact form, and used again while the database is
// unchanged, so that the next tab, or the same tab for another period, is
// computed from memory. Each read first takes the database's contents mark
// (platform::db::ReadContentsMark): anything committed since, here or at
// another workstation, makes it read the tables again. Only connection 0's
// file is read: a large shop's tables by a few connections of their own at
// once (platform::db::RowsInParts), with exactly the result of one read on
// connection 0, which reads them when that cannot be done.
//
// Kept: per position and head 24 bytes, per head 20, plus the distinct texts
// and the hash of the last kind's document numbers; one set at a time,
// replaced when the database has changed and given back by
// ForgetSalesPositions.
#include "app/base/document_kinds.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_rules.h"
#include "app/reports/report_query.h"

#include <QString>
#include <functional>
#include <optional>

namespace vendrana::reports {

using FiguresSink = std::function<void(const GroupFigures&)>;

// A read of both kinds, invoices first; on failure the kind whose read failed
// (Invoice when the database could not be asked at all). A failed read hands
// no row on.
struct [[nodiscard]] SalesRead {
    ReadOutcome outcome;
    DocumentKind failedKind = DocumentKind::Invoice;
};

// Every position of invoices, then of cash sales, with its head and its
// article's group as the group value (GroupFigures::number numbers the
// groups); only positions whose head and article exist, once for each such
// head and article. Menge, Gesamt and EK are the position's; no name.
SalesRead ReadProductGroupPositions(const FiguresSink& sink);

// Overall tabs 1, 2, 4, 5: every position of invoices, then of cash sales,
// once for each head of its number, grouped by article, customer, user or
// project (the article tab with the position's description and the customer
// tab with the head's address as the name). Other groupings read nothing and
// fail.
SalesRead ReadOverallPositions(GroupBy groupBy, const FiguresSink& sink);

// The rows a read hands on, told in batches: `rows` more rows in the order
// ReadOverallPositions hands them on, key(i) the group value of the i-th of
// them (from 0), valid while the batch is told.
using StepKey = std::function<const QString&(std::size_t row)>;
using RowSteps = std::function<void(std::size_t rows, const StepKey& key)>;

// Overall tabs 1, 2, 4, 5 summed: every row ReadOverallPositions(groupBy)
// hands on is counted into `totals` as totals.Add(row, period) counts it one
// after the other, with the same sums, groups in the same order and the
// same names, and told to `steps`. The kept rows are summed in pieces on a
// few threads at once (each piece's rows by group, the pieces put together
// in their order), and row by row when a figure of the kept rows is too
// large or has too many decimals to be kept in 32 bits. Other groupings
// read nothing and fail.
SalesRead SumOverallPositions(GroupBy groupBy, const Period& period, GroupTotals& totals, const RowSteps& steps);

// How SumOverallPositions splits the rows (tests make the pieces tiny and
// ask for several threads on any machine).
struct SumPiecesTuning {
    std::size_t rowsPerPiece = 131072;
    int threads = 0; // 0: platform::ThreadsForPieces
};
void SetSumPiecesTuning(const SumPiecesTuning& tuning);

// Reads both kinds ahead of their count when they are not kept and a large
// shop's tables can be read in parts (platform::db::RowsInParts): the count
// then comes from the kept rows (KeptRowsOf) instead of a COUNT(*) over
// every row, and the reads above use them while the database is unchanged.
// When they cannot be read so, nothing is read and the count and the reads
// go on as before. Fails only when the database cannot be asked whether it
// changed (a busy database), as KeptRowsOf does.
ReadOutcome ReadSalesPositionsAhead();

// The rows of `table` (a head or position table of invoices or cash sales)
// as SELECT COUNT(*) counts them, when the kept read knows them and the
// database is unchanged since; none otherwise. Fails only when the database
// cannot be asked whether it changed (a busy database).
struct [[nodiscard]] KeptRowCount {
    ReadOutcome outcome;
    std::optional<int> rows;
};
KeptRowCount KeptRowsOf(const QString& table);

// Gives the kept rows' memory back.
void ForgetSalesPositions();

} // namespace vendrana::reports
