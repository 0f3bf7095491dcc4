#include "app/masterdata/stock/stock_rules.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace vendrana::stock {

bool KeepsNoStock(const QString& minimum)
{
    return minimum == QLatin1String(NoStockKeeping);
}

std::optional<double> ParseQuantity(const QString& text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ReadFigure(const QString& text)
{
    return ParseQuantity(text).value_or(0.0);
}

QString FormatQuantity(double value, int decimals)
{
    const int d = std::clamp(decimals, 0, 10);
    QString text = QString::number(value, 'f', d);
    // -0.004 rounds to "-0.00": write it without the sign.
    bool onlyZeros = true;
    for (QChar c : text)
        if (c != QLatin1Char('-') && c != QLatin1Char('0') && c != QLatin1Char('.'))
            onlyZeros = false;
    if (onlyZeros && text.startsWith(QLatin1Char('-')))
        text.remove(0, 1);
    return text;
}

QString SignedDifference(double counted, double target, int decimals)
{
    const QString text = FormatQuantity(counted - target, decimals);
    if (ReadFigure(text) > 0)
        return QLatin1Char('+') + text;
    return text;
}

TransferRefusal CheckTransfer(const QString& source, const QString& target, const QString& quantityText,
                              const QStringList& places)
{
    if (source == target)
        return TransferRefusal::SamePlace;
    if (target.trimmed().isEmpty())
        return TransferRefusal::NoTarget;
    if (!places.contains(source))
        return TransferRefusal::UnknownSource;
    const std::optional<double> q = ParseQuantity(quantityText);
    if (!q || *q <= 0)
        return TransferRefusal::BadQuantity;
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
    case TransferRefusal::BadQuantity:
        return QStringLiteral("Fehler bei Umbuchung: Die Menge muss eine Zahl größer als 0 sein!");
    case TransferRefusal::None:
        break;
    }
    return {};
}

bool FallsBelowMinimum(const QString& minimum, double stock, double newStock)
{
    if (minimum.trimmed().isEmpty() || KeepsNoStock(minimum))
        return false;
    const double m = ReadFigure(minimum);
    return stock >= m && newStock < m;
}

std::vector<CountRow> BuildCountList(const std::vector<CountArticle>& articles, const std::vector<PlaceStock>& places,
                                     int qtyDecimals, int amountDecimals)
{
    QHash<QString, std::vector<const PlaceStock*>> byArticle;
    for (const PlaceStock& p : places)
        byArticle[p.article].push_back(&p);

    std::vector<CountRow> rows;
    std::vector<CountRow> appended;
    rows.reserve(articles.size());
    for (const CountArticle& a : articles) {
        if (KeepsNoStock(a.minimum))
            continue;
        CountRow row;
        row.article = a.number;
        row.description = a.description;
        row.place = a.preferredPlace;
        row.target = FormatQuantity(ReadFigure(a.stock), qtyDecimals);
        row.value = FormatQuantity(ReadFigure(a.purchasePrice), amountDecimals);
        if (!a.preferredPlace.isEmpty()) {
            const auto it = byArticle.constFind(a.number);
            if (it != byArticle.constEnd()) {
                bool preferredSeen = false;
                for (const PlaceStock* p : *it) {
                    if (p->place == a.preferredPlace && !preferredSeen) {
                        preferredSeen = true;
                        row.target = FormatQuantity(ReadFigure(p->stock), qtyDecimals);
                        continue;
                    }
                    if (p->place == a.preferredPlace)
                        continue; // a duplicate row of the preferred place counts once
                    CountRow extra;
                    extra.article = a.number;
                    extra.description = a.description;
                    extra.place = p->place;
                    extra.target = FormatQuantity(ReadFigure(p->stock), qtyDecimals);
                    extra.value = row.value;
                    appended.push_back(std::move(extra));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    rows.insert(rows.end(), std::make_move_iterator(appended.begin()), std::make_move_iterator(appended.end()));
    return rows;
}

std::vector<ArticleStocktaking> PlanStocktaking(std::vector<CountRow> rows, int qtyDecimals)
{
    std::stable_sort(rows.begin(), rows.end(), [](const CountRow& a, const CountRow& b) {
        if (a.article != b.article)
            return a.article < b.article;
        return a.place < b.place;
    });
    std::vector<ArticleStocktaking> plan;
    for (const CountRow& row : rows) {
        if (plan.empty() || plan.back().article != row.article) {
            ArticleStocktaking a;
            a.article = row.article;
            a.description = row.description;
            a.value = row.value;
            plan.push_back(std::move(a));
        }
        ArticleStocktaking& a = plan.back();
        const std::optional<double> counted = ParseQuantity(row.counted);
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
    for (ArticleStocktaking& a : plan)
        a.difference = ReadFigure(FormatQuantity(a.difference, std::max(qtyDecimals, 6)));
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
    if (shown.size() != stored.size())
        return false;
    const auto keys = [](const std::vector<CountRow>& rows) {
        const auto figure = [](const QString& text) { return FormatQuantity(ReadFigure(text), 6); };
        QStringList list;
        list.reserve(static_cast<qsizetype>(rows.size()));
        for (const CountRow& r : rows) {
            const QString counted = r.counted.trimmed().isEmpty() ? QString() : figure(r.counted);
            list << QStringList{r.article, r.place, counted, figure(r.difference)}.join(QChar(0x1F));
        }
        list.sort();
        return list;
    };
    return keys(shown) == keys(stored);
}

QString StockValue(const QString& price, double counted, int amountDecimals)
{
    return FormatQuantity(ReadFigure(price) * counted, amountDecimals);
}

LineAmounts ReceiptLineAmounts(const QString& price, const QString& discount1, const QString& discount2,
                               const QString& quantity, const QString& vatRate, int amountDecimals)
{
    const double p = ReadFigure(price);
    const double net1 = p - p / 100.0 * ReadFigure(discount1);
    const double net2 = net1 - net1 / 100.0 * ReadFigure(discount2);
    const double net = net2 * ReadFigure(quantity);
    const double vat = net / 100.0 * ReadFigure(vatRate);
    const QString netText = FormatQuantity(net, amountDecimals);
    const QString vatText = FormatQuantity(vat, amountDecimals);
    return {netText, vatText, FormatQuantity(ReadFigure(netText) + ReadFigure(vatText), amountDecimals)};
}

double OutstandingQuantity(const QString& ordered, const QString& delivered)
{
    return ReadFigure(FormatQuantity(ReadFigure(ordered) - ReadFigure(delivered), 6));
}

QString OrderStatusAfter(double open, double delivered)
{
    if (std::abs(open) < 1e-9)
        return QStringLiteral("erledigt");
    if (delivered > 0)
        return QStringLiteral("teilgeliefert");
    return QStringLiteral("offen");
}

bool IsComponentPosition(const QString& posNr)
{
    return posNr.contains(QLatin1Char('.'));
}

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

QString ComponentShare(const QString& componentOutstanding, const QString& mainOutstanding, double quantity,
                       int qtyDecimals)
{
    const double main = ReadFigure(mainOutstanding);
    if (main == 0)
        return FormatQuantity(0, qtyDecimals);
    return FormatQuantity(ReadFigure(componentOutstanding) / main * quantity, qtyDecimals);
}

double OrderNeed(const QString& minimum, const QString& stock, const QString& ordered, const QString& reserved)
{
    return ReadFigure(minimum) - ReadFigure(stock) - ReadFigure(ordered) + ReadFigure(reserved);
}

QDate ReadJournalDate(const QString& text)
{
    const QString t = text.trimmed();
    QDate d = QDate::fromString(t, QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    return d;
}

QString OneLine(const QString& text, int width)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    t.replace(QLatin1Char('\n'), QStringLiteral("  |  "));
    t.replace(QLatin1Char('\r'), QStringLiteral("  |  "));
    return t.left(width);
}

QString FirstLine(const QString& text, int width)
{
    qsizetype end = text.size();
    for (QChar c : {QLatin1Char('\r'), QLatin1Char('\n')}) {
        const qsizetype at = text.indexOf(c);
        if (at >= 0 && at < end)
            end = at;
    }
    return text.left(end).left(width);
}

} // namespace vendrana::stock
