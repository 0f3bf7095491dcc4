// The randomized shop's shrinker: the shortest and plainest script that
// still breaks the same invariant, in the order a reader would cut it
// down: the other workstations' steps first, then the steps that do not
// name the failing record, then the steps in lockstep and on one
// workstation, then any step or run of steps, then the
// arguments made smaller (quantities of 1, fewer positions and counts,
// shorter texts and key sequences).
#include "tests/sim/shop_sim_fixture.h"

#include "platform/text/money.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <functional>

namespace shopsim {

namespace {

const QChar kShrinkSep = QLatin1Char('|');

QString Utf(const char* text) { return QString::fromUtf8(text); }

// The records a failure names: what its explanation calls an article, an
// invoice, an order, ... ("article A1 has ...", "invoice 3 is ...") and the
// arguments of the step it broke at.
QSet<QString> NamedRecords(const RunResult& failing)
{
    QSet<QString> named;
    static const QRegularExpression kNamed(
        Utf("(?:article|invoice|order|receipt|note|document|place|numbers?|user|list|AN|AB|LS|RE|BV|BE|ER|AF)\\s+"
          "\"?([^\\s,\":;]+)"));
    for (auto it = kNamed.globalMatch(failing.failure.section(QLatin1Char(':'), 1)); it.hasNext();)
        named.insert(it.next().captured(1));
    if (!failing.steps.isEmpty()) {
        const QStringList last = failing.steps.last().split(kShrinkSep);
        for (const QString& arg : last.mid(2))
            if (!arg.isEmpty())
                named.insert(arg);
    }
    return named;
}

bool NamesAny(const QString& line, const QSet<QString>& named)
{
    const QStringList parts = line.split(kShrinkSep);
    for (const QString& arg : parts.mid(2))
        for (const QString& piece : arg.split(QRegularExpression(Utf("[;=]"))))
            if (named.contains(piece))
                return true;
    return false;
}

// Which arguments of a step (0: the first after the verb) are figures,
// lists, texts or key sequences that a smaller one may stand for; the
// others name records and stay.
enum class ArgKind { Quantity, List, Text, Keys };

std::vector<std::pair<int, ArgKind>> SimplerArgs(const QString& verb)
{
    using enum ArgKind;
    static const std::vector<std::pair<QString, std::vector<std::pair<int, ArgKind>>>> kTable = {
        {Utf("article"), {{1, Text}, {2, Quantity}}},
        {Utf("order"), {{1, Quantity}}},
        {Utf("invoice"), {{1, Quantity}}},
        {Utf("po"), {{1, Quantity}}},
        {Utf("add"), {{3, Quantity}}},
        {Utf("holdadd"), {{3, Quantity}}},
        {Utf("chgpos"), {{3, Quantity}}},
        {Utf("book"), {{1, Quantity}}},
        {Utf("transfer"), {{3, Quantity}}},
        {Utf("stocktake"), {{0, List}}},
        {Utf("holdstocktake"), {{0, List}}},
        {Utf("holdlist"), {{0, List}}},
        {Utf("collect"), {{1, List}}},
        {Utf("till"), {{0, Keys}}},
        {Utf("holdtill"), {{0, Keys}}},
        {Utf("cash"), {{0, Quantity}}},
        {Utf("count"), {{0, Quantity}}},
        {Utf("holdcount"), {{0, Quantity}}},
        {Utf("pay"), {{1, Quantity}}},
        {Utf("holdpay"), {{1, Quantity}}},
        {Utf("price"), {{2, Quantity}}},
        {Utf("holdprice"), {{2, Quantity}}},
        {Utf("user"), {{1, Text}, {2, Text}}},
        {Utf("holduser"), {{1, Text}, {2, Text}}},
    };
    for (const auto& [name, args] : kTable)
        if (name == verb)
            return args;
    return {};
}

// Smaller stand-ins for `value`, plainest first.
QStringList SmallerValues(const QString& value, ArgKind kind)
{
    QStringList smaller;
    switch (kind) {
    case ArgKind::Quantity: {
        const platform::Money figure = platform::Money::ReadStored(QString(value).replace(QLatin1Char(','), QLatin1Char('.')));
        const platform::Money one = platform::Money::FromInteger(figure.Sign() < 0 ? -1 : 1);
        if (figure.Sign() != 0 && figure != one)
            smaller << (figure.Sign() < 0 ? Utf("-1") : Utf("1"));
        break;
    }
    case ArgKind::List: {
        const QStringList parts = value.split(QLatin1Char(';'));
        if (parts.size() > 1)
            smaller << QStringList(parts.mid(0, parts.size() - 1)).join(QLatin1Char(';'));
        break;
    }
    case ArgKind::Text:
        if (value.size() > 1)
            smaller << value.left(1);
        break;
    case ArgKind::Keys:
        if (value.size() > 1)
            smaller << value.left(value.size() - 1) << value.mid(1);
        break;
    }
    return smaller;
}

// The steps in lockstep, then all of them on workstation A (a restore,
// which ends its program, stays on its own), as long as the script still
// fails: a script of one workstation reads plainest.
void OnOneWorkstation(QStringList& best, const std::function<bool(const QStringList&)>& stillFails)
{
    for (const auto& change : std::vector<std::function<QString(const QString&)>>{
             [](const QString& line) { return QString(line).replace(QLatin1String("~|"), QLatin1String("|")); },
             [](const QString& line) {
                 return line.section(kShrinkSep, 1, 1) == Utf("restore") ? line
                                                                           : Utf("A") + line.mid(line.indexOf(kShrinkSep));
             }}) {
        QStringList candidate;
        for (const QString& line : best)
            candidate << change(line);
        if (candidate != best && stillFails(candidate))
            best = candidate;
    }
    // Then step by step (a held window's other workstation stays other).
    for (int i = 0; i < best.size(); ++i) {
        const QString line = best[i];
        if (line.startsWith(QLatin1Char('A')) || line.section(kShrinkSep, 1, 1) == Utf("restore"))
            continue;
        QStringList candidate = best;
        candidate[i] = Utf("A") + line.mid(line.indexOf(kShrinkSep));
        if (stillFails(candidate))
            best = candidate;
    }
}

} // namespace

QStringList Shrink(const RunResult& failing, const QStringList& ignored)
{
    const QString invariant = failing.Invariant();
    QStringList best = failing.steps;
    const auto stillFails = [&](const QStringList& candidate) {
        if (candidate.isEmpty())
            return false;
        const RunResult r = RunScript(candidate, ignored);
        return !r.failure.isEmpty() && r.Invariant() == invariant;
    };
    // Whole groups of steps first: every step of the workstations other
    // than the failing one's, then every step that names none of the
    // records the failure names.
    const QString side = best.isEmpty() ? QString() : best.last().section(kShrinkSep, 0, 0);
    const QSet<QString> named = NamedRecords(failing);
    const std::vector<std::function<bool(const QString&)>> groups = {
        [&](const QString& line) { return line.section(kShrinkSep, 0, 0) != side; },
        [&](const QString& line) { return line != best.last() && !NamesAny(line, named); },
    };
    for (const auto& drop : groups) {
        QStringList candidate;
        for (const QString& line : best)
            if (!drop(line))
                candidate << line;
        if (candidate.size() < best.size() && stillFails(candidate))
            best = candidate;
    }
    OnOneWorkstation(best, stillFails);
    // Chunks of halves, quarters, ... down to single steps; the last step
    // (the one that broke the invariant) is tried like any other.
    for (int chunk = std::max(1, int(best.size()) / 2); chunk >= 1; chunk /= 2) {
        for (int start = 0; start < best.size();) {
            QStringList candidate = best;
            candidate.erase(candidate.begin() + start, candidate.begin() + std::min(start + chunk, int(best.size())));
            if (stillFails(candidate))
                best = candidate;
            else
                start += chunk;
        }
    }
    // Once more on the short script, which a change of workstation now
    // leaves failing more often than the long one.
    OnOneWorkstation(best, stillFails);
    // The arguments made smaller, one at a time, as long as it still fails.
    for (int i = 0; i < best.size(); ++i) {
        bool smaller = true;
        while (smaller) {
            smaller = false;
            QStringList parts = best[i].split(kShrinkSep);
            for (const auto& [index, kind] : SimplerArgs(parts.value(1))) {
                const int at = index + 2;
                if (at >= parts.size())
                    continue;
                for (const QString& value : SmallerValues(parts[at], kind)) {
                    QStringList changed = parts;
                    changed[at] = value;
                    QStringList candidate = best;
                    candidate[i] = changed.join(kShrinkSep);
                    if (stillFails(candidate)) {
                        best = candidate;
                        smaller = true;
                        break;
                    }
                }
                if (smaller)
                    break;
            }
        }
    }
    return best;
}

QString RegressionTestText(const QStringList& steps)
{
    QStringList quoted;
    for (const QString& line : steps)
        quoted << Utf("S(\"") + QString(line).replace(Utf("\""), Utf("\\\"")) + Utf("\")");
    return Utf("    ExpectTheShopKept({") + quoted.join(Utf(", ")) + Utf("});");
}

} // namespace shopsim
