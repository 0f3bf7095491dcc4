/*
 * Turns text rows read from the document tables into the figures and cell texts of the evaluation
 * windows. Stored dates become yyyymmdd day numbers (0 when unreadable) and stored figures become
 * exact Money, so periods compare as plain integers and sums stay exact until a Rows method
 * formats them. YearMonthTable sums per year and month, GroupTotals sums per group key,
 * ProductGroupComparison sums a period and the same period one year earlier per product group, and
 * SerialNumberHits keeps distinct serial and article pairs. GroupTotals::GroupByKeyRule must be
 * called before the first row is counted, because keys already indexed keep their raw spelling.
 */
#include "app/reports/evaluations/evaluation_rules.h"

#include "app/base/keys.h"

#include "platform/text/text.h"

#include <algorithm>

namespace vendrana::reports {

namespace {
// Joins the lines of a multi-line text in OneLineText.
const QString kLineSeparator = QStringLiteral("  |  ");

// The two characters at `at` and `at + 1` as 0..99, or -1 when either is not an ASCII digit;
// isDigit alone also accepts other Unicode digits, hence the extra check against '9'. Callers must
// ensure `at + 1` is inside the text.
int TwoDigits(const QString& text, int at)
{
    const QChar a = text.at(at);
    const QChar b = text.at(at + 1);
    if (!a.isDigit() || !b.isDigit() || a.unicode() > '9' || b.unicode() > '9')
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

// Packs a date as yyyymmdd so that integer order is calendar order: 2024, 3, 5 gives 20240305.
int DayNumber(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}
} // namespace

Money StoredNumber(const QString& text)
{
    return Money::ReadStored(text);
}

Money RoundHalfEven(const Money& value)
{
    const Money away = value.Round(0, platform::Rounding::HalfAwayFromZero);
    // Rounds half away from zero first, then steps back toward zero when the remainder was an
    // exact half and the result is odd. 2.5: away 3, odd, so 2. -3.5: away -4, even, stays -4.
    // -2.5: away -3, odd, so -3 - (-1) = -2.
    const bool half = (value - away).Abs() == Money::FromMinorUnits(5, 1);
    // Odd when half of it is not whole.
    if (half && !(away / Money::FromInteger(2)).HasAtMostDecimals(0))
        return away - Money::FromInteger(value.Sign());
    return away;
}

QString WholeNumberText(const Money& value)
{
    return RoundHalfEven(value).ToText(0);
}

// ---------------------------------------------------------------------------
// Days and periods

int StoredDay(const QString& text)
{
    // Strict "dd.mm.yyyy", blanks around it allowed, as the date mask reads it.
    const QString t = text.trimmed();
    // Exactly ten characters with dots at positions 2 and 5, so "1.2.2024" or "01.02.24" give 0.
    if (t.size() != 10 || t.at(2) != QLatin1Char('.') || t.at(5) != QLatin1Char('.'))
        return 0;
    const int day = TwoDigits(t, 0);
    const int month = TwoDigits(t, 3);
    const int century = TwoDigits(t, 6);
    const int rest = TwoDigits(t, 8);
    if (day < 1 || month < 1 || month > 12 || century < 0 || rest < 0)
        return 0;
    // The year is read as two two-digit pieces; "01.02.2024" gives 20 * 100 + 24.
    const int year = century * 100 + rest;
    // Year 0000 and days past the month's end are rejected: "31.04.2024" and "29.02.2023" give 0.
    if (year < 1 || day > platform::DaysInMonth(year, month))
        return 0;
    return DayNumber(year, month, day);
}

int DayOfDate(platform::DateValue value)
{
    // Mapped to 0, which Period::Contains never includes.
    if (value == platform::InvalidDate)
        return 0;
    return DayNumber(platform::YearOf(value), platform::MonthOf(value), platform::DayOf(value));
}

Period PeriodOf(platform::DateValue from, platform::DateValue to)
{
    return {DayOfDate(from), DayOfDate(to)};
}

Period PreviousYear(const Period& period)
{
    const auto back = [](int day) {
        if (day == 0)
            return 0;
        // 20240229 gives year 2023, month 2, day min(29, 28) = 28, so 20230228. A day of 0 (an
        // open end) stays 0, and a year before 1 gives 0.
        const int year = day / 10000 - 1;
        const int month = day / 100 % 100;
        const int d = std::min(day % 100, platform::DaysInMonth(year, month));
        return year < 1 ? 0 : DayNumber(year, month, d);
    };
    return {back(period.from), back(period.to)};
}

// ---------------------------------------------------------------------------
// Year x month table

bool YearMonthTable::Add(const QString& storedDate, const Money& value)
{
    // An unreadable date gives day 0, which the day overload rejects.
    return Add(StoredDay(storedDate), value);
}

bool YearMonthTable::Add(int day, const Money& value)
{
    // Column 0 of a row is a running year total; columns 1 to 12 are the months. 20240305 adds to
    // row 24, column 3, and to column 0.
    const int year = day / 10000;
    if (day == 0 || year < kFirstYear || year > kLastYear)
        return false;
    auto& row = cells_[static_cast<size_t>(year - kFirstYear)];
    row[static_cast<size_t>(day / 100 % 100)] += value;
    row[0] += value;
    return true;
}

Money YearMonthTable::Month(int year, int month) const
{
    // Out-of-range years or months read as zero instead of failing; month 0 returns the running
    // total in column 0.
    if (year < kFirstYear || year > kLastYear || month < 0 || month > 12)
        return Money();
    return cells_[static_cast<size_t>(year - kFirstYear)][static_cast<size_t>(month)];
}

Money YearMonthTable::Total(int year) const
{
    // The sum of the months (exact, so their order does not matter).
    Money total;
    // Total sums months 1 to 12 and does not read column 0.
    for (int month = 1; month <= 12; ++month)
        total += Month(year, month);
    return total;
}

std::vector<QStringList> YearMonthTable::Rows() const
{
    std::vector<QStringList> rows;
    // Years whose total is 0 or below, including net negative years, get no row.
    for (int year = kLastYear; year >= kFirstYear; --year) {
        const Money total = Total(year);
        if (total.Sign() <= 0)
            continue;
        QStringList cells{QString::number(year), WholeNumberText(total)};
        for (int month = 1; month <= 12; ++month)
            cells << WholeNumberText(Month(year, month));
        rows.push_back(cells);
    }
    return rows;
}

// ---------------------------------------------------------------------------
// Cells of document lists

QString OneLineText(const QString& text)
{
    QString line = text;
    // CR LF must be replaced before LF; the other order would leave a CR in front of each
    // separator.
    line.replace(QStringLiteral("\r\n"), kLineSeparator);
    line.replace(QLatin1Char('\n'), kLineSeparator);
    return line;
}

bool IsComponentPosition(const QString& positionNumber)
{
    // Any dot counts: "3.1" is a component, "3" a main position.
    return positionNumber.contains(QLatin1Char('.'));
}

Money RoundToDecimals(const Money& value, int decimals)
{
    return value.Round(decimals, platform::Rounding::HalfAwayFromZero);
}

QString FigureText(const QString& stored, int decimals)
{
    // Parsed with the comma rule of StoredNumber, then written with a fixed number of decimals.
    return StoredNumber(stored).ToText(decimals);
}

QString AmountText(const Money& value, int decimals)
{
    return value.ToText(decimals);
}

namespace {
const Money kHundred = Money::FromInteger(100);

// `part` in per cent of `whole` (whole not 0), exact to the 12th decimal.
Money PercentOf(const Money& part, const Money& whole)
{
    // Callers check `whole` for zero first. Example: 25 of 200 gives 12.5.
    return part * kHundred / whole;
}
} // namespace

QString PositionMarginText(const QString& price, const QString& discount, const QString& purchasePrice)
{
    const Money p = StoredNumber(price);
    // Price 100, discount 10, EK 60: net 90, margin (90 - 60) * 100 / 90, shown as "33.33 %".
    const Money net = p - p.Percent(StoredNumber(discount));
    if (net.IsZero())
        return QString();
    return PercentOf(net - StoredNumber(purchasePrice), net).ToText(2) + QStringLiteral(" %");
}

QString MarginPercentText(const Money& turnover, const Money& cost, const QString& suffix)
{
    // Empty text for no turnover keeps PercentOf from dividing by zero.
    if (turnover.IsZero())
        return QString();
    return PercentOf(turnover - cost, turnover).ToText(2) + suffix;
}

QStringList DocumentListCells(DocumentListLayout layout, const PositionRow& row, bool salesKind, int quantityDecimals)
{
    const bool main = !IsComponentPosition(row.positionNo);
    const QString quantity = FigureText(row.quantity, quantityDecimals);
    QStringList cells;
    switch (layout) {
    case DocumentListLayout::PartnerWithMargin:
    case DocumentListLayout::PartnerWithoutMargin:
        cells = {row.documentNo, row.date, row.articleNo, row.description, quantity};
        break;
    case DocumentListLayout::Article:
        cells = {row.documentNo, row.date, row.partnerNo, OneLineText(row.address), quantity};
        break;
    case DocumentListLayout::Group:
        cells = {row.documentNo, row.date, row.partnerNo, OneLineText(row.address), row.articleNo, row.description,
                 quantity};
        break;
    }
    // Component rows end after the quantity.
    if (!main)
        return cells;
    cells << row.price << row.discount << row.total;
    // The supplier layout ends after the total.
    if (layout == DocumentListLayout::PartnerWithoutMargin)
        return cells;
    // For purchase kinds no EK or margin cell is appended, so the row ends at the total.
    if (salesKind)
        cells << row.purchasePrice << PositionMarginText(row.price, row.discount, row.purchasePrice);
    return cells;
}

QStringList SerialDocumentCells(const QString& kindLabel, const PositionRow& row, int quantityDecimals)
{
    QStringList cells{kindLabel, row.documentNo, row.date, row.partnerNo, OneLineText(row.address),
                      FigureText(row.quantity, quantityDecimals)};
    // Main positions always get the EK and margin cells here, whatever the document kind.
    if (!IsComponentPosition(row.positionNo))
        cells << row.price << row.discount << row.total << row.purchasePrice
              << PositionMarginText(row.price, row.discount, row.purchasePrice);
    return cells;
}

// ---------------------------------------------------------------------------
// Groups

bool IsSalesCells(GroupCells cells)
{
    // Only the three purchase layouts are listed; every other GroupCells value, including the two
    // margin layouts, counts as sales.
    return cells != GroupCells::P4 && cells != GroupCells::P3 && cells != GroupCells::P3N;
}

GroupTotals::GroupTotals(bool sales, int amountDecimals, bool keepEmptyKey)
    : sales_(sales), amountDecimals_(amountDecimals), keepEmptyKey_(keepEmptyKey)
{
}

bool GroupTotals::Add(const GroupInput& row, const Period& period)
{
    // Rows of a source without the grouping column, and rows with an empty group unless the empty
    // key is kept, are skipped before any parsing.
    if (!row.hasGroup || (row.group.isEmpty() && !keepEmptyKey_))
        return false;
    const int day = StoredDay(row.date);
    // An unreadable date gives day 0 and is skipped like a day outside the period.
    if (!period.Contains(day))
        return false;
    GroupFigures figures;
    figures.day = day;
    figures.group = &row.group;
    // Points into `row`; the name is copied into the group within this call, so the pointer is
    // never kept.
    figures.name = row.hasName ? &row.name : nullptr;
    figures.quantity = StoredNumber(row.quantity);
    figures.amount = StoredNumber(row.amount);
    // EK is parsed only for sales; purchase groupings never read it.
    if (sales_)
        figures.purchasePrice = StoredNumber(row.purchasePrice);
    // The figures overload sees number -1, so the group is found by key.
    return Add(figures, period);
}

GroupTotals::Group& GroupTotals::GroupOf(const QString& key, int number)
{
    // A group number seen before leads straight to its group, without building or hashing the key.
    if (number >= 0 && static_cast<size_t>(number) < byNumber_.size() && byNumber_[static_cast<size_t>(number)] >= 0)
        return groups_[static_cast<size_t>(byNumber_[static_cast<size_t>(number)])];
    // With the key rule the index is built through UpperKey, so spellings the rule treats as one
    // share an entry; the group keeps the first spelling as its key.
    const QString indexKey = keyRule_ ? UpperKey(key) : key;
    auto found = index_.constFind(indexKey);
    int at;
    if (found == index_.constEnd()) {
        at = static_cast<int>(groups_.size());
        index_.insert(indexKey, at);
        groups_.push_back({key, QString(), Money(), Money(), Money()});
    } else {
        at = found.value();
    }
    // Records the number's group; the vector grows on demand, new slots -1.
    if (number >= 0) {
        if (static_cast<size_t>(number) >= byNumber_.size())
            byNumber_.resize(static_cast<size_t>(number) + 1, -1);
        byNumber_[static_cast<size_t>(number)] = at;
    }
    return groups_[static_cast<size_t>(at)];
}

bool GroupTotals::Add(const GroupFigures& row, const Period& period)
{
    // Repeats the empty-key and period checks because reads of many rows call this overload
    // directly.
    if (row.group->isEmpty() && !keepEmptyKey_)
        return false;
    if (!period.Contains(row.day))
        return false;
    Group& group = GroupOf(*row.group, row.number);
    group.quantity += row.quantity;
    group.turnover += row.amount;
    if (sales_) {
        // Each row's purchase value is rounded to the amount decimals, as shown.
        group.cost += RoundToDecimals(row.purchasePrice * row.quantity, amountDecimals_);
    }
    // Put on one line when listed. Mostly the same name row after row: only
    // a changed one is taken, so the reader's buffer is not held from row to row.
    if (row.name && group.name != *row.name)
        group.name = *row.name;
    return true;
}

void GroupTotals::AddSums(const std::vector<NumberSums>& sums)
{
    // Sums of an empty key are dropped first unless that key is kept.
    std::vector<const NumberSums*> byFirst;
    byFirst.reserve(sums.size());
    for (const NumberSums& s : sums)
        if (!s.key->isEmpty() || keepEmptyKey_)
            byFirst.push_back(&s);
    // Groups must be created in the order of their first rows, as row-by-row Add would make them;
    // the sort keeps equal positions in input order.
    std::stable_sort(byFirst.begin(), byFirst.end(),
                     [](const NumberSums* a, const NumberSums* b) { return a->first < b->first; });
    struct Named {
        std::size_t last;
        std::size_t group;
        const QString* name;
    };
    std::vector<Named> named;
    for (const NumberSums* s : byFirst) {
        // GroupOf may append to groups_ and move its elements, so only the group's index is stored
        // for the names.
        Group& group = GroupOf(*s->key, s->number);
        group.quantity += s->quantity;
        group.turnover += s->turnover;
        if (sales_)
            group.cost += s->cost;
        if (s->name)
            named.push_back({s->last, static_cast<std::size_t>(&group - groups_.data()), s->name});
    }
    // Several numbers of one key (values that read as the same text): the
    // name of the latest row stays, as row by row.
    std::stable_sort(named.begin(), named.end(), [](const Named& a, const Named& b) { return a.last < b.last; });
    // Names applied in order of last row: when several numbers share one key, the name of the
    // latest row wins.
    for (const Named& n : named)
        groups_[n.group].name = *n.name;
}

std::vector<QStringList> GroupTotals::Rows(GroupCells cells, int quantityDecimals) const
{
    std::vector<QStringList> rows;
    rows.reserve(groups_.size());
    const int a = amountDecimals_;
    for (const Group& group : groups_) {
        // A copy, so only the listed name is put on one line and the stored one stays untouched.
        Group g = group;
        g.name = OneLineText(group.name);
        const QString quantity = g.quantity.ToText(quantityDecimals);
        const QString turnover = AmountText(g.turnover, a);
        const QString cost = AmountText(g.cost, a);
        const QString margin = MarginPercentText(g.turnover, g.cost);
        switch (cells) {
        case GroupCells::S6: rows.push_back({g.key, g.name, quantity, turnover, cost, margin}); break;
        case GroupCells::S5: rows.push_back({g.key, quantity, turnover, cost, margin}); break;
        case GroupCells::S5N: rows.push_back({g.key, g.name, turnover, cost, margin}); break;
        case GroupCells::S4: rows.push_back({g.key, turnover, cost, margin}); break;
        case GroupCells::P4: rows.push_back({g.key, g.name, quantity, turnover}); break;
        case GroupCells::P3: rows.push_back({g.key, quantity, turnover}); break;
        case GroupCells::P3N: rows.push_back({g.key, g.name, turnover}); break;
        case GroupCells::NameWithMargin:
            // The two margin layouts add the absolute margin, turnover less cost, before the
            // percentage.
            rows.push_back({g.key, g.name, turnover, cost, AmountText(g.turnover - g.cost, a), margin});
            break;
        case GroupCells::KeyWithMargin:
            rows.push_back({g.key, turnover, cost, AmountText(g.turnover - g.cost, a), margin});
            break;
        }
    }
    return rows;
}

// ---------------------------------------------------------------------------
// Product groups with the previous year

ProductGroupComparison::ProductGroupComparison(const QStringList& groups, const Period& period, int amountDecimals)
    : period_(period), previous_(PreviousYear(period)), amountDecimals_(amountDecimals)
{
    // Table rows naming a key already seen are skipped; the first spelling becomes the row's name
    // and sums_ gets one entry per kept name.
    for (const QString& group : groups) {
        const QString key = UpperKey(group);
        if (index_.contains(key))
            continue;
        index_.insert(key, static_cast<int>(names_.size()));
        names_ << group;
    }
    sums_.resize(static_cast<size_t>(names_.size()));
}

void ProductGroupComparison::Add(const QString& date, const QString& group, const QString& quantity,
                                 const QString& amount, const QString& purchasePrice)
{
    const int day = StoredDay(date);
    // Rows outside both periods are dropped before their figures are parsed.
    if (!period_.Contains(day) && !previous_.Contains(day))
        return;
    Add(day, -1, group, StoredNumber(quantity), StoredNumber(amount), StoredNumber(purchasePrice));
}

void ProductGroupComparison::Add(int day, int number, const QString& group, const Money& quantity,
                                 const Money& amount, const Money& purchasePrice)
{
    // A period longer than a year overlaps its previous-year period; a day in both counts in both
    // columns.
    const bool current = period_.Contains(day);
    const bool previous = previous_.Contains(day);
    if (!current && !previous)
        return;
    const Money& turnover = amount;
    // Unrounded here, unlike the per-row rounding in GroupTotals.
    const Money cost = purchasePrice * quantity;
    // -2 in byNumber_ means the number has not been looked up yet; after one lookup the group
    // index, or -1 for a group not in the table, is cached.
    int at = number >= 0 && static_cast<size_t>(number) < byNumber_.size() ? byNumber_[static_cast<size_t>(number)] : -2;
    if (at == -2) {
        const auto found = index_.constFind(UpperKey(group));
        at = found == index_.constEnd() ? -1 : found.value();
        if (number >= 0) {
            if (static_cast<size_t>(number) >= byNumber_.size())
                byNumber_.resize(static_cast<size_t>(number) + 1, -2);
            byNumber_[static_cast<size_t>(number)] = at;
        }
    }
    Sums* sums = at < 0 ? nullptr : &sums_[static_cast<size_t>(at)];
    // Rows whose group is not in the table count only in the totals.
    if (current) {
        total_.turnover += turnover;
        total_.cost += cost;
        if (sums) {
            sums->turnover += turnover;
            sums->cost += cost;
        }
    }
    if (previous) {
        total_.previousTurnover += turnover;
        total_.previousCost += cost;
        if (sums) {
            sums->previousTurnover += turnover;
            sums->previousCost += cost;
        }
    }
}

namespace {
// Margin in per cent of the turnover, "%" appended; 0 for no margin, and for
// no turnover to relate a margin to (as the change texts show 0 without a
// previous figure).
QString ComparisonMarginText(const Money& turnover, const Money& margin)
{
    // A margin of 0 or below, or no turnover, shows "0.00%". Turnover 200 and margin 50 show
    // "25.00%".
    const bool share = margin.Sign() > 0 && !turnover.IsZero();
    return (share ? PercentOf(margin, turnover) : Money()).ToText(2) + QStringLiteral("%");
}

// The change against the previous year in per cent; "0" without a previous
// figure above 0.
QString ChangeText(const Money& now, const Money& before)
{
    // Now 150 against 100 before gives "+50.00%"; no change gives "0.00%" without a sign; a
    // previous figure of 0 or below gives "0".
    if (before.Sign() <= 0)
        return QStringLiteral("0");
    const Money change = PercentOf(now - before, before);
    return (change.Sign() > 0 ? QStringLiteral("+") : QString()) + change.ToText(2) + QStringLiteral("%");
}
} // namespace

QStringList ProductGroupComparison::RowOf(const QString& name, const Sums& s) const
{
    const int a = amountDecimals_;
    // The margin is turnover less cost, for the period and for the previous year alike.
    const Money margin = s.turnover - s.cost;
    const Money previousMargin = s.previousTurnover - s.previousCost;
    return {name,
            AmountText(s.turnover, a),
            AmountText(margin, a),
            ComparisonMarginText(s.turnover, margin),
            AmountText(s.previousTurnover, a),
            AmountText(previousMargin, a),
            ComparisonMarginText(s.previousTurnover, previousMargin),
            ChangeText(s.turnover, s.previousTurnover),
            ChangeText(margin, previousMargin)};
}

std::vector<QStringList> ProductGroupComparison::Rows() const
{
    std::vector<int> order(sums_.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // Groups that sold something, highest turnover first; the others after
    // them in table order (their own figures stay as they are).
    std::stable_sort(order.begin(), order.end(), [this](int l, int r) {
        const Money& a = sums_[static_cast<size_t>(l)].turnover;
        const Money& b = sums_[static_cast<size_t>(r)].turnover;
        const bool soldA = a.Sign() > 0;
        const bool soldB = b.Sign() > 0;
        if (soldA != soldB)
            return soldA;
        return soldA && a > b;
    });
    // The total row always comes first and also includes rows of groups not in the table.
    std::vector<QStringList> rows{RowOf(QStringLiteral("GESAMT"), total_)};
    for (int i : order)
        rows.push_back(RowOf(names_.at(i), sums_[static_cast<size_t>(i)]));
    return rows;
}

// ---------------------------------------------------------------------------
// Serial numbers

bool SerialNumberHits::Add(const QString& serialNo, const QString& articleNo, const QString& description)
{
    // Positions without a serial number are not listed.
    if (serialNo.isEmpty())
        return false;
    // A NUL between the two numbers keeps pairs such as "AB"+"C" and "A"+"BC" apart; on a repeated
    // pair the first description stays.
    const QString key = serialNo + QChar(0) + articleNo;
    if (seen_.contains(key))
        return false;
    seen_.insert(key, true);
    rows_.push_back({serialNo, articleNo, description});
    return true;
}

} // namespace vendrana::reports
