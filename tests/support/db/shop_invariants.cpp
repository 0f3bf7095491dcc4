/*
 * Runs the shop's checks over one connection and turns their findings into test results. A Run
 * collects violations while the checks read rows through Rows and Groups. ShopInvariantViolations
 * runs the integrity check first, then the figure and link checks, and takes the list. A
 * process-wide list of allowed breaks, filled by AllowInvariantBreak, filters ReportShopInvariants
 * and is emptied by ExpectShopInvariants at each test's end.
 */
#include "tests/support/db/shop_invariants.h"

#include "platform/db/database.h"
#include "tests/support/db/shop_invariant_checks.h"

#include <QSet>
#include <gtest/gtest.h>

namespace testsupport {

namespace invariants {

std::vector<QStringList> Run::Rows(const QString& invariant, const QString& sql)
{
    std::vector<QStringList> rows;
    platform::db::Query q = platform::db::QueryDatabase(conn_, sql);
    while (q.NextRow()) {
        QStringList row;
        for (int i = 0; i < q.ColumnCount(); ++i)
            row << q.ColumnText(i);
        rows.push_back(std::move(row));
    }
    // The error is checked after the loop, so any rows read before a failure are still returned
    // beside the recorded violation.
    if (!q.ok())
        Add(invariant, QStringLiteral("query failed: %1 (%2)").arg(q.error(), sql));
    return rows;
}

std::vector<Group> Run::Groups(const QString& invariant, const QString& sql, const std::vector<int>& summed)
{
    std::vector<Group> groups;
    QHash<QString, std::size_t> at;
    for (QStringList& row : Rows(invariant, sql)) {
        // Groups are keyed by the exact text of the first column, and the group's first row
        // supplies g.row. For example, rows (1,a,5) and (1,a,3) with summed {2} give one group
        // with sums {8}.
        auto found = at.constFind(row[0]);
        if (found == at.constEnd()) {
            found = at.insert(row[0], groups.size());
            groups.push_back({row, std::vector<Money>(summed.size())});
        }
        Group& g = groups[*found];
        for (std::size_t i = 0; i < summed.size(); ++i)
            g.sums[i] += Stored(row[summed[i]]);
    }
    return groups;
}

} // namespace invariants

namespace {

namespace db = platform::db;
using namespace invariants;

// The file is a sound SQLite database: every other check reads it.
void Integrity(Run& run)
{
    const QString name = QStringLiteral("integrity");
    for (const QStringList& r : run.Rows(name, QStringLiteral("PRAGMA integrity_check")))
        if (r[0] != QLatin1String("ok"))
            run.Add(name, r[0]);
}

struct AllowedBreak {
    QString invariant, reason;
};
std::vector<AllowedBreak>& AllowedBreaks()
{
    static std::vector<AllowedBreak> allowed;
    return allowed;
}

} // namespace

QStringList ShopInvariantNames()
{
    return {QStringLiteral("integrity"),
            QStringLiteral("stock journal"),
            QStringLiteral("stock places"),
            QStringLiteral("one place row"),
            QStringLiteral("place without name"),
            QStringLiteral("no stock keeping"),
            QStringLiteral("cash level"),
            QStringLiteral("cash sale payment"),
            QStringLiteral("head totals"),
            QStringLiteral("position amounts"),
            QStringLiteral("open amount"),
            QStringLiteral("settled status"),
            QStringLiteral("Reserviert"),
            QStringLiteral("Bestellt"),
            QStringLiteral("order backlog"),
            QStringLiteral("position without head"),
            QStringLiteral("position number"),
            QStringLiteral("document number"),
            QStringLiteral("number counter"),
            QStringLiteral("payment without invoice"),
            QStringLiteral("reference"),
            QStringLiteral("triggers"),
            QStringLiteral("document stock"),
            QStringLiteral("invoiced delivery note")};
}

std::vector<InvariantViolation> ShopInvariantViolations(int connection)
{
    invariants::Run run(connection);
    Integrity(run);
    CheckFigures(run);
    CheckLinks(run);
    return run.Take();
}

std::vector<InvariantViolation> ShopInvariantViolationsInFile(const QString& file)
{
    // A failed open becomes a single integrity violation, and no other check runs.
    constexpr int kSpare = 97;
    if (!db::OpenDatabase(kSpare, file))
        return {{QStringLiteral("integrity"), QStringLiteral("cannot open ") + file}};
    auto found = ShopInvariantViolations(kSpare);
    db::CloseDatabase(kSpare);
    return found;
}

QString ReportShopInvariants(int connection)
{
    QSet<QString> allowed;
    // Allowance goes by invariant name only, so one allowed break hides every violation of that
    // invariant; the reason is not used here.
    for (const AllowedBreak& a : AllowedBreaks())
        allowed.insert(a.invariant);
    QStringList lines;
    for (const InvariantViolation& v : ShopInvariantViolations(connection))
        if (!allowed.contains(v.invariant))
            lines << v.invariant + QStringLiteral(": ") + v.explanation;
    return lines.join(QLatin1Char('\n'));
}

void AllowInvariantBreak(const QString& invariant, const QString& reason)
{
    // An unknown name fails the test but is still stored, where it hides nothing.
    EXPECT_TRUE(ShopInvariantNames().contains(invariant)) << "no invariant named " << invariant.toStdString();
    AllowedBreaks().push_back({invariant, reason});
}

void ForgetAllowedInvariantBreaks()
{
    AllowedBreaks().clear();
}

void ExpectNoNewShopInvariantViolations(int connection, const std::vector<InvariantViolation>& before)
{
    // Violations compare by their whole line, so a known violation whose figures changed counts as
    // new.
    QSet<QString> seen;
    for (const InvariantViolation& v : before)
        seen.insert(v.invariant + QStringLiteral(": ") + v.explanation);
    QStringList lines;
    for (const InvariantViolation& v : ShopInvariantViolations(connection))
        if (const QString line = v.invariant + QStringLiteral(": ") + v.explanation; !seen.contains(line))
            lines << line;
    if (!lines.isEmpty())
        ADD_FAILURE() << "the step broke the shop's figures:\n" << lines.join(QLatin1Char('\n')).toStdString();
}

void ExpectShopInvariants(int connection)
{
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A test that already failed or skipped is not checked, so its own result is not buried under
    // the figures it left behind.
    const bool decided = test && (test->result()->Failed() || test->result()->Skipped());
    if (!decided && db::IsDatabaseOpen(connection)) {
        const QString report = ReportShopInvariants(connection);
        if (!report.isEmpty())
            ADD_FAILURE() << "the shop's figures do not agree after the test:\n" << report.toStdString();
    }
    // Runs whether or not the check ran, so a test's allowances never carry into the next test.
    ForgetAllowedInvariantBreaks();
}

} // namespace testsupport
