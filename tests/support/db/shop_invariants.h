#pragma once
// The shop's figures checked against each other over a whole database file:
// what every booking road must keep true, whichever window or workstation
// wrote the rows. The fixtures run it after every test that works through
// the loop; the randomized shop runs it after every step. Every figure is
// read from its stored text as the program reads it and compared exactly
// (platform::Money), so a cent on a figure of any size is seen. Each check
// says in shop_invariants_figures.cpp or shop_invariants_links.cpp why it
// holds.
//
//   for (const auto& v : testsupport::ShopInvariantViolations(0))
//       ADD_FAILURE() << v.invariant << ": " << v.explanation;
//
// A test that breaks an invariant on purpose (a manual correction of a
// figure, a seed that no booking road writes) says so before its end:
//
//   testsupport::AllowInvariantBreak("Reserviert", "the user corrects the figure by hand");
#include <QString>
#include <QStringList>
#include <vector>

namespace testsupport {

struct InvariantViolation {
    QString invariant;   // the name a test may allow, e.g. "open amount"
    QString explanation; // what differs, with the rows' keys and figures
};

// The names of the invariants, in the order they are checked.
QStringList ShopInvariantNames();

// Every violation in the database open on `connection` (empty: the shop is
// consistent). Reads only.
std::vector<InvariantViolation> ShopInvariantViolations(int connection);
// The same over a database file, opened on a spare connection of its own.
std::vector<InvariantViolation> ShopInvariantViolationsInFile(const QString& file);

// The violations of `connection` as one readable text ("" when none),
// leaving out the invariants the running test allowed to break.
QString ReportShopInvariants(int connection);

// The running test breaks `invariant` (one of ShopInvariantNames()) on
// purpose, for `reason`; the fixture's check leaves it out until the test
// ends (ForgetAllowedInvariantBreaks).
void AllowInvariantBreak(const QString& invariant, const QString& reason);
void ForgetAllowedInvariantBreaks();

// A table of cases whose seeds are the rows a check reads and no more (a
// position without its document, a place of an article not stored) checks
// what its step wrote: the violations taken before the step, and after it
// every violation that is not among them is recorded as a test failure.
void ExpectNoNewShopInvariantViolations(int connection, const std::vector<InvariantViolation>& before);

// The fixtures' end of a test: the violations of `connection` not allowed
// by the test are recorded as test failures (a test that already failed or
// skipped is not checked again). Then the allowed breaks are forgotten.
void ExpectShopInvariants(int connection);

} // namespace testsupport
