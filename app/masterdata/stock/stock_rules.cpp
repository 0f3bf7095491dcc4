/*
 * Implements the stock rules as stateless functions. ParseQuantity reads typed input and
 * ReadFigure reads stored text; the formatting helpers turn Money back into text. The transfer
 * check, minimum warning, count list, stocktaking plan, moved-stock comparison, goods-receipt
 * amounts and print helpers are built on these. The count list from BuildCountList is what
 * PlanStocktaking, UncountedRows, SameCounts and StockMovedSinceList later read back. The helpers
 * that take a decimal count clamp it to 0..10, except PriceText.
 */
#include "app/masterdata/stock/stock_rules.h"

#include "app/base/count_difference.h"
#include "app/base/keys.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace vendrana::stock {

bool KeepsNoStock(const QString& minimum)
{
    // Exact text comparison, with no trimming or case folding. A minimum with a trailing blank
    // does not count as keeping no stock.
    return minimum == QLatin1String(NoStockKeeping);
}

std::optional<Money> ParseQuantity(const QString& text)
{
    return Money::Parse(text);
}

Money ReadFigure(const QString& text)
{
    return Money::ReadStored(text);
}

QString FormatQuantity(const Money& value, int decimals)
{
    // A decimal count of -2 is treated as 0, and 15 as 10.
    return value.ToText(std::clamp(decimals, 0, 10));
}

QString StoredFigureText(const Money& value, int decimals)
{
    return value.ToTextKeeping(std::clamp(decimals, 0, 10));
}

QString SignedDifference(const Money& counted, const Money& target, int decimals)
{
    // A target stored with more decimals than are set keeps its difference
    // exact, as the booking moves it.
    int kept = std::clamp(decimals, 0, 10);
    // With 2 decimals set and a target of 1.125, kept rises to 3. A count of 2 then gives "+0.875"
    // rather than a rounded "+0.88". The loop stops at 10 decimals.
    while (kept < 10 && !target.HasAtMostDecimals(kept))
        ++kept;
    return SignedCountDifference(counted, target, kept);
}

bool IsSamePlace(const QString& source, const QString& target)
{
    // The exact-text test comes first. SameKey is asked only for texts that differ, and it gets
    // them trimmed.
    return source == target || SameKey(source.trimmed(), target.trimmed());
}

TransferRefusal CheckTransfer(const QString& source, const QString& target, const QStringList& places)
{
    // One place however it is written ("regal 1" and "Regal 1"): the key
    // rule that stores and finds places says so.
    if (IsSamePlace(source, target))
        return TransferRefusal::SamePlace;
    if (target.trimmed().isEmpty())
        return TransferRefusal::NoTarget;
    // QStringList::contains is case-sensitive here. The source must match one of the article's
    // places exactly as written.
    if (!places.contains(source))
        return TransferRefusal::UnknownSource;
    return TransferRefusal::None;
}

QString TransferRefusalText(TransferRefusal refusal)
{
    switch (refusal) {
    case TransferRefusal::SamePlace:
        return QStringLiteral("Fehler bei Umbuchung: Identische Lagerplätze ausgewählt!");
    case TransferRefusal::NoTarget:
        return QStringLiteral("Fehler bei Umbuchung: Kein Lagerplatz für die Zubuchung angegeben!");
    case TransferRefusal::UnknownSource:
        return QStringLiteral("Fehler bei Umbuchung: Bitte einen Lagerplatz des Artikels für die Abbuchung wählen!");
    case TransferRefusal::None:
        break;
    }
    return {};
}

bool FallsBelowMinimum(const QString& minimum, const Money& stock, const Money& newStock)
{
    // An empty minimum or "kein Bestand" never warns. Any other text goes through ReadFigure, so
    // unreadable text reads as 0.
    if (minimum.trimmed().isEmpty() || KeepsNoStock(minimum))
        return false;
    const Money m = ReadFigure(minimum);
    // Warns only on the crossing. With a minimum of 5, a stock of 10 booked to 4 warns, while 4
    // booked to 3 does not, since it was already below.
    return stock >= m && newStock < m;
}

std::vector<CountRow> BuildCountList(const std::vector<CountArticle>& articles, const std::vector<PlaceStock>& places,
                                     int qtyDecimals, int amountDecimals)
{
    // The index holds pointers into `places`, so that vector must outlive the loop below and stay
    // unchanged. Reserving first keeps ArticleRuns' kept key address valid, as its rule requires.
    QHash<QString, std::vector<const PlaceStock*>> byArticle;
    byArticle.reserve(static_cast<qsizetype>(places.size()));
    ArticleRuns entryOf(byArticle);
    for (const PlaceStock& p : places)
        entryOf(p.article).push_back(&p);

    std::vector<CountRow> rows;
    std::vector<CountRow> appended;
    rows.reserve(articles.size());
    appended.reserve(places.size());
    for (const CountArticle& a : articles) {
        // KeepsNoStock compares exact text, so only the literal minimum "kein Bestand" drops the
        // article.
        if (KeepsNoStock(a.minimum))
            continue;
        CountRow row;
        row.article = a.number;
        row.description = a.description;
        row.place = a.preferredPlace;
        // The value is the purchase price at the amount decimals. Each extra place row copies it.
        row.value = FormatQuantity(ReadFigure(a.purchasePrice), amountDecimals);
        bool preferredSeen = false;
        if (const auto it = byArticle.constFind(a.number); it != byArticle.constEnd() && !it->empty()) {
            // Counted at its places: the preferred place's row leads, or
            // the first place's when the preferred one has none.
            const bool preferredHasRow =
                std::any_of(it->begin(), it->end(), [&a](const PlaceStock* p) { return p->place == a.preferredPlace; });
            // With preferred place A and place rows B, A, A, row A leads and takes the first A's
            // stock. The second A is skipped and B goes to the end of the list. With preferred X
            // and rows B, C, row B leads and C is appended.
            const QString leading = preferredHasRow ? a.preferredPlace : it->front()->place;
            row.place = leading;
            for (const PlaceStock* p : *it) {
                if (p->place == leading && !preferredSeen) {
                    preferredSeen = true;
                    row.target = StoredFigureText(ReadFigure(p->stock), qtyDecimals);
                    continue;
                }
                if (p->place == leading)
                    continue; // a duplicate row of the leading place counts once
                CountRow extra;
                extra.article = a.number;
                extra.description = a.description;
                extra.place = p->place;
                extra.target = StoredFigureText(ReadFigure(p->stock), qtyDecimals);
                extra.value = row.value;
                appended.push_back(std::move(extra));
            }
        }
        // An article with no place rows keeps its preferred place (possibly empty) and takes the
        // article's whole stock as its target.
        if (!preferredSeen)
            row.target = StoredFigureText(ReadFigure(a.stock), qtyDecimals);
        rows.push_back(std::move(row));
    }
    // Extra place rows come after all main rows, in article order and then in place order.
    rows.insert(rows.end(), std::make_move_iterator(appended.begin()), std::make_move_iterator(appended.end()));
    return rows;
}

std::optional<QString> RoundedQuantityText(const Money& typed, int decimals)
{
    // Returns nullopt when the typed value already fits the decimals. For example, 1.234 at 2
    // decimals gives "1.23".
    if (typed.HasAtMostDecimals(std::clamp(decimals, 0, 10)))
        return std::nullopt;
    return FormatQuantity(typed, decimals);
}

QString PriceText(const Money& price, int amountDecimals)
{
    // There is no clamping here. At 2 decimals, 11 gives "11.00", while 0.125 needs more decimals
    // and is written in plain form.
    return price.HasAtMostDecimals(amountDecimals) ? price.ToText(amountDecimals) : price.ToPlainText();
}

QString PreferredPlaceStock(const QString& stock, const std::vector<PlaceStock>& places, const QString& place,
                            int decimals)
{
    Money elsewhere;
    bool any = false;
    // Sums the nonzero stocks of the other places. IsSamePlace also leaves out the target place
    // written in other case. A stock of 10 with A holding 3 and B holding 2 gives C a stock of 5.
    for (const PlaceStock& p : places)
        if (!IsSamePlace(p.place, place) && !ReadFigure(p.stock).IsZero()) {
            elsewhere += ReadFigure(p.stock);
            any = true;
        }
    // The place takes exactly what the others do not hold: a stock or a
    // place stored while more decimals were set keeps them.
    return any ? StoredFigureText(ReadFigure(stock) - elsewhere, decimals) : stock;
}

std::vector<ArticleStocktaking> PlanStocktaking(const std::vector<CountRow>& rows, int qtyDecimals)
{
    // The rows are taken in order through their indices (the rows stay put).
    std::vector<size_t> order(rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&rows](size_t i, size_t j) {
        const CountRow& a = rows[i];
        const CountRow& b = rows[j];
        if (a.article != b.article)
            return a.article < b.article;
        return a.place < b.place;
    });
    std::vector<ArticleStocktaking> plan;
    for (const size_t i : order) {
        const CountRow& row = rows[i];
        // Since the sort brings each article's rows together, a new plan entry starts exactly when
        // the article changes. The plan comes out in article order.
        if (plan.empty() || plan.back().article != row.article) {
            ArticleStocktaking a;
            a.article = row.article;
            a.description = row.description;
            a.value = row.value;
            plan.push_back(std::move(a));
        }
        ArticleStocktaking& a = plan.back();
        a.withPlaces = a.withPlaces || !row.place.isEmpty();
        const std::optional<Money> counted = ParseQuantity(row.counted);
        // Rows A (target 5, counted 7) and B (target 3, not counted) give stockAfter 10,
        // countedSum 7 and difference +2.
        if (!counted) {
            a.stockAfter += ReadFigure(row.target);
            continue; // not counted: the place keeps its stock
        }
        a.stockAfter += *counted;
        a.anyCounted = true;
        a.countedSum += *counted;
        a.difference += *counted - ReadFigure(row.target);
        if (!row.place.isEmpty())
            a.countedPlaces.push_back({row.place, FormatQuantity(*counted, qtyDecimals)});
    }
    return plan;
}

std::vector<CountRow> UncountedRows(const std::vector<CountRow>& rows)
{
    std::vector<CountRow> uncounted;
    for (const CountRow& row : rows)
        if (!ParseQuantity(row.counted))
            uncounted.push_back(row);
    return uncounted;
}

bool SameCounts(const std::vector<CountRow>& shown, const std::vector<CountRow>& stored)
{
    // Lists of different lengths differ without building any keys.
    if (shown.size() != stored.size())
        return false;
    const auto keys = [](const std::vector<CountRow>& rows) {
        // Figures are compared at six decimals, so "2,5" and "2.50" match, and values that agree
        // to six decimals compare equal.
        const auto figure = [](const QString& text) { return FormatQuantity(ReadFigure(text), 6); };
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows.size()));
        for (const CountRow& r : rows) {
            const QString counted = r.counted.trimmed().isEmpty() ? QString() : figure(r.counted);
            // The fields are joined with the unit separator 0x1F, which typed text does not
            // normally contain. Sorting the keys makes the comparison ignore row order.
            list << QStringList{r.article, r.place, figure(r.target), counted, figure(r.difference)}.join(QChar(0x1F));
        }
        list.sort();
        return list;
    };
    return keys(shown) == keys(stored);
}

std::vector<MovedCount> StockMovedSinceList(const std::vector<CountRow>& list, const std::vector<CountRow>& now,
                                            int qtyDecimals, const QSet<QString>& keepingNoStock)
{
    // Rows are matched on article plus place. When `now` holds the same key twice, QHash::insert
    // keeps the last one.
    const auto key = [](const CountRow& r) { return r.article + QChar(0x1F) + r.place; };
    QHash<QString, const CountRow*> nowByKey;
    nowByKey.reserve(static_cast<qsizetype>(now.size()));
    QSet<QString> nowArticles;
    for (const CountRow& r : now) {
        nowByKey.insert(key(r), &r);
        nowArticles.insert(r.article);
    }
    // Only an article with a count is booked: an uncounted one keeps its
    // stock and its places, whatever they are now.
    QSet<QString> countedArticles, listKeys;
    for (const CountRow& r : list) {
        listKeys.insert(key(r));
        // Here a count is any non-blank text, even text that ParseQuantity would reject.
        if (!r.counted.trimmed().isEmpty())
            countedArticles.insert(r.article);
    }
    std::vector<MovedCount> moved;
    QSet<QString> endedSaid;
    for (const CountRow& r : list) {
        // endedSaid reports StockKeepingEnded once per article, however many rows it has in the
        // list.
        if (countedArticles.contains(r.article) && !nowArticles.contains(r.article)
            && keepingNoStock.contains(r.article) && !endedSaid.contains(r.article)) {
            endedSaid.insert(r.article);
            moved.push_back({r.article, QString(), QString(), QString(), QString(), QString(), QString(),
                             PlaceChange::StockKeepingEnded});
        }
        // An article that was not counted, or that is missing from `now` (ended or deleted), adds
        // nothing more.
        if (!countedArticles.contains(r.article) || !nowArticles.contains(r.article))
            continue;
        const bool counted = !r.counted.trimmed().isEmpty();
        const Money then = ReadFigure(r.target);
        const Money count = ReadFigure(r.counted);
        const auto it = nowByKey.constFind(key(r));
        // A missing place is reported for counted and uncounted rows alike. Only a counted row
        // carries its count and its difference then.
        if (it == nowByKey.constEnd()) {
            moved.push_back({r.article, r.place, StoredFigureText(then, qtyDecimals), QString(),
                             counted ? StoredFigureText(count, qtyDecimals) : QString(),
                             counted ? SignedDifference(count, then, qtyDecimals) : QString(), QString(),
                             PlaceChange::Vanished});
            continue;
        }
        if (!counted)
            continue; // an uncounted row keeps its place's stock
        const Money current = ReadFigure((*it)->target);
        // Money comparison, so "2.5" and "2.50" are no movement.
        if (then == current)
            continue;
        moved.push_back({r.article, r.place, StoredFigureText(then, qtyDecimals), StoredFigureText(current, qtyDecimals),
                         StoredFigureText(count, qtyDecimals), SignedDifference(count, then, qtyDecimals),
                         SignedDifference(count, current, qtyDecimals), PlaceChange::Same});
    }
    // Places that are new since the list, for counted articles only, come last and in `now` order,
    // with only their current target.
    for (const CountRow& r : now)
        if (countedArticles.contains(r.article) && !listKeys.contains(key(r)))
            moved.push_back({r.article, r.place, QString(), StoredFigureText(ReadFigure(r.target), qtyDecimals), QString(),
                             QString(), QString(), PlaceChange::Appeared});
    return moved;
}

QString StockValue(const QString& price, const Money& counted, int amountDecimals)
{
    // A price of 1.99 and a count of 3 give "5.97" at 2 decimals.
    return FormatQuantity(ReadFigure(price) * counted, amountDecimals);
}

Money OutstandingQuantity(const QString& ordered, const QString& delivered)
{
    // An over-delivery gives a negative result, e.g. 5 ordered and 6 delivered give -1.
    return ReadFigure(ordered) - ReadFigure(delivered);
}

QString OrderStatusAfter(const Money& open, const Money& delivered)
{
    // Zero open is checked first, so a fully delivered position is "erledigt" whatever was
    // delivered. Open 4 with 0 delivered is "offen".
    if (open.IsZero())
        return QStringLiteral("erledigt");
    if (delivered.Sign() > 0)
        return QStringLiteral("teilgeliefert");
    return QStringLiteral("offen");
}

bool IsComponentPosition(const QString& posNr)
{
    // Any dot makes a component, e.g. "3.1".
    return posNr.contains(QLatin1Char('.'));
}

// {"1", "2", "2.1", "5"} gives 6, and an empty list gives 1. Unreadable numbers are skipped.
int NextMainPosition(const QStringList& posNrs)
{
    int highest = 0;
    for (const QString& nr : posNrs) {
        if (IsComponentPosition(nr))
            continue;
        bool ok = false;
        const int n = nr.trimmed().toInt(&ok);
        if (ok && n > highest)
            highest = n;
    }
    return highest + 1;
}

QString ComponentShare(const QString& componentOutstanding, const QString& mainOutstanding, const Money& quantity,
                       int qtyDecimals)
{
    const Money main = ReadFigure(mainOutstanding);
    // A main row with nothing outstanding gives a share of 0 instead of dividing by zero.
    if (main.IsZero())
        return FormatQuantity(Money(), qtyDecimals);
    // A component with 4 outstanding, a main row with 2 and a quantity of 3 give 6.
    return FormatQuantity(ReadFigure(componentOutstanding) * quantity / main, qtyDecimals);
}

Money OrderNeed(const QString& minimum, const QString& stock, const QString& ordered, const QString& reserved)
{
    // A minimum of 10, stock 3, ordered 2 and reserved 1 give a need of 6.
    return ReadFigure(minimum) - ReadFigure(stock) - ReadFigure(ordered) + ReadFigure(reserved);
}

QDate ReadJournalDate(const QString& text)
{
    const QString t = text.trimmed();
    // The two-digit form is tried first; single-digit day and month are the fallback.
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

QString OneLine(const QString& text, int width)
{
    QString t = text;
    // CR LF is replaced first, so the pair becomes one separator rather than two.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    t.replace(QLatin1Char('\n'), QStringLiteral("  |  "));
    t.replace(QLatin1Char('\r'), QStringLiteral("  |  "));
    return t.left(width);
}

QString FirstLine(const QString& text, int width)
{
    qsizetype end = text.size();
    // Cuts at whichever of CR or LF comes first. Text without either is kept whole before the
    // width cut.
    for (QChar c : {QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = text.indexOf(c);
        if (at >= 0 && at < end)
            end = at;
    }
    return text.left(end).left(width);
}

} // namespace vendrana::stock
