#pragma once
// The pieces of the shop's self-check (shop_invariants.h) shared by its two
// files: a run over one connection that reads rows and collects what it
// found, and the checks of each file. Every figure is read from its stored
// text by the program's own reader (platform::Money::ReadStored) and
// compared exactly: no sum passes through SQL's binary fractions.
#include "tests/support/db/shop_invariants.h"

#include "platform/text/money.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport::invariants {

using platform::Money;

// A stored figure as the program reads it ("19.00", "2,5", "", NULL).
inline Money Stored(const QString& text)
{
    return Money::ReadStored(text);
}

// A figure as the explanations show it ("250000.01").
inline QString Plain(const Money& value)
{
    return value.ToPlainText();
}

// Rows with the same first column, in the order of their first rows: the
// first row's columns, and the sums of the columns asked for (a NULL or an
// empty text adds 0).
struct Group {
    QStringList row;
    std::vector<Money> sums;
};

class Run {
public:
    explicit Run(int connection) : conn_(connection) {}

    int connection() const { return conn_; }
    // Every row of `sql` (its columns as text); a failed query is recorded
    // under `invariant`.
    std::vector<QStringList> Rows(const QString& invariant, const QString& sql);
    // The rows of `sql` grouped by their first column, `summed` the
    // indexes of the columns added up per group.
    std::vector<Group> Groups(const QString& invariant, const QString& sql, const std::vector<int>& summed);
    void Add(const QString& invariant, const QString& explanation) { found_.push_back({invariant, explanation}); }
    std::vector<InvariantViolation> Take() { return std::move(found_); }

private:
    int conn_;
    std::vector<InvariantViolation> found_;
};

struct KindTables {
    const char* code;
    const char* head;
    const char* pos;
};
// Every document kind with its head and position table.
inline constexpr KindTables kKinds[] = {
    {"AN", "Angebote_Head", "Angebote_Pos"},   {"AB", "Auftrag_Head", "Auftrag_Pos"},
    {"LS", "Lieferschein_Head", "Lieferschein_Pos"}, {"RE", "Rechnung_Head", "Rechnung_Pos"},
    {"BV", "Barverkauf_Head", "Barverkauf_Pos"}, {"BE", "Bestellung_Head", "Bestellung_Pos"},
    {"ER", "ER_Head", "ER_Pos"},               {"AF", "Anfrage_Head", "Anfrage_Pos"},
};

// Articles whose figures the program keeps: "kein Bestand" marks an article
// that no booking road moves.
inline constexpr char kKeptArticle[] = "IFNULL(a.Mindestbestand, '') <> 'kein Bestand'";

// The figures: stock, places, cash, totals, payments, reservations, orders,
// position amounts, backlogs (shop_invariants_figures.cpp).
void CheckFigures(Run& run);
// The links between rows: references, counters, triggers, what documents
// booked and billed (shop_invariants_links.cpp).
void CheckLinks(Run& run);

} // namespace testsupport::invariants
