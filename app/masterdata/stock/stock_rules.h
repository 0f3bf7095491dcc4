#pragma once
// Rules of the stock windows as plain functions over plain data: reading
// and writing quantities, the transfer checks, the minimum-stock warning,
// the count list and the order in which a stocktaking is booked, the
// amounts of a goods-receipt line and the status of a purchase order.
// Quantities and values are exact decimals (platform::Money): a stock of
// 0.1 booked three times is 0.3, never 0.30000000000000004.
#include "platform/text/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::stock {

using platform::Money;

// The minimum-stock text of an article that keeps no stock.
inline constexpr char NoStockKeeping[] = "kein Bestand";
bool KeepsNoStock(const QString& minimum);

// A quantity typed by the user: blanks around are ignored, "," counts as
// "." ("2,5" is 2.5). nullopt for empty text, text that is no plain number
// ("1e5", "NaN", "12abc") and magnitudes beyond twelve integer digits.
std::optional<Money> ParseQuantity(const QString& text);
// A stored figure as the stored texts are read (Money::ReadStored): ","
// counts as ".", empty or unreadable text (also "kein Bestand") reads 0.
Money ReadFigure(const QString& text);
// `value` with `decimals` decimals (0 to 10), rounded half away from zero,
// "." as point; never "-0.00".
QString FormatQuantity(const Money& value, int decimals);
// A stock figure as it is stored after a movement: `decimals` decimals, and
// every further decimal the value holds ("2.5" at 0 decimals stays "2.5").
// A figure written while more decimals were set keeps them, so that what a
// movement adds to it is what its journal row says.
QString StoredFigureText(const Money& value, int decimals);
// `typed` rounded to `decimals` decimals as it is booked, when that differs
// from what was typed ("2.5" at 0 decimals: "3"); nullopt when it is kept.
std::optional<QString> RoundedQuantityText(const Money& typed, int decimals);
// A price in the program's number form: at least `amountDecimals`
// decimals, more when typed so ("11" -> "11.00", "0.125" stays).
QString PriceText(const Money& price, int amountDecimals);
// counted - target with `decimals` decimals (more when a target stored while
// more decimals were set needs them) and a leading "+" above zero.
QString SignedDifference(const Money& counted, const Money& target, int decimals);

// ---------------------------------------------------------------------------
// Transfer between two storage places of one article

// Whether a transfer from `source` to `target` stays on one place: the same
// text, or the same place by the key rule (case and blanks around it).
bool IsSamePlace(const QString& source, const QString& target);
enum class TransferRefusal { None, SamePlace, NoTarget, UnknownSource };
// Why a transfer from `source` to `target` is refused; `places` are the
// article's storage places. The quantity is read by its column's statement
// (Lagerplatz.Lagerstand_U) and nothing else.
TransferRefusal CheckTransfer(const QString& source, const QString& target, const QStringList& places);
// The message shown for a refusal (empty for None).
QString TransferRefusalText(TransferRefusal refusal);

// ---------------------------------------------------------------------------
// Manual booking

// True when a booking from `stock` to `newStock` falls below a minimum it
// did not fall below before. An empty minimum or one that keeps no stock
// never warns.
bool FallsBelowMinimum(const QString& minimum, const Money& stock, const Money& newStock);

// ---------------------------------------------------------------------------
// Stocktaking

struct CountArticle {
    QString number, description, preferredPlace, stock, purchasePrice, minimum;
};
struct PlaceStock {
    QString article, place, stock;
};
// The stock a preferred place gets when it is set: the article's `stock`
// less what its other places hold, so that its places add up to its stock
// (with `decimals` decimals, and more where the figures hold more; the stock
// text as it is when no other place holds anything). A place written in
// other case is the same place.
QString PreferredPlaceStock(const QString& stock, const std::vector<PlaceStock>& places, const QString& place,
                            int decimals);

// One row of the count list (`Zaehlliste`).
struct CountRow {
    QString article, description, place, target, counted, difference, value;
};

// The count list of `articles` (in number order) with the storage places
// `places` (any order): articles that keep no stock are left out; an
// article that keeps places is counted at its places: the row of its
// preferred place (of its first place when the preferred one has no row),
// followed, at the end of the list, by one row for each further place,
// each with its place stock as target; an article without places gives one
// row with its whole stock (naming its preferred place when it has one).
// Built per article through an index, so the work grows with the number of
// rows.
std::vector<CountRow> BuildCountList(const std::vector<CountArticle>& articles, const std::vector<PlaceStock>& places,
                                     int qtyDecimals, int amountDecimals);

// What booking a stocktaking does for one article.
struct PlaceCount {
    QString place;
    QString counted; // with the quantity decimals
};
struct ArticleStocktaking {
    QString article, description, value;
    std::vector<PlaceCount> countedPlaces; // places whose stock becomes the count
    Money difference;                      // added to the article's stock
    Money countedSum;                      // counted quantities of the article's rows
    Money stockAfter;                      // counted, or for uncounted rows the stock they keep
    bool anyCounted = false;
    bool withPlaces = false; // its rows name storage places
};
// Groups the rows by article in (article, place) order whatever order the
// list shows. An uncounted row keeps its place's stock and adds nothing to
// the article's difference.
std::vector<ArticleStocktaking> PlanStocktaking(const std::vector<CountRow>& rows, int qtyDecimals);
// The rows that have not been counted.
std::vector<CountRow> UncountedRows(const std::vector<CountRow>& rows);
// Whether the count list a window shows (cells as shown, in any order, as a
// header click sorts it) holds the same rows with the same targets and
// counts as the stored one: rows are matched by article and place, targets,
// counts and differences compared as numbers (an empty count stays empty,
// an empty difference reads 0). A list replaced at another workstation
// differs in its rows or their targets; one counted there in its counts.
bool SameCounts(const std::vector<CountRow>& shown, const std::vector<CountRow>& stored);
// A counted row whose stock has moved since its count list was made (a
// sale or receipt meanwhile): the target the list shows and the one a list
// made now shows, and the difference each gives to the count.
// A place that appeared or vanished since the list counts as moved stock
// too: `change` says which (Appeared: the list has no row for it, its stock
// stays as it is; Vanished: `now` holds the article without it, a count
// there is booked as counted). An article counted in the list that keeps
// no stock now (its stock keeping ended elsewhere since) is one row without
// a place (StockKeepingEnded): nothing of it is booked.
enum class PlaceChange { Same, Appeared, Vanished, StockKeepingEnded };
struct MovedCount {
    QString article, place, targetThen, targetNow, counted, differenceThen, differenceNow;
    PlaceChange change = PlaceChange::Same;
    bool operator==(const MovedCount&) const = default;
};
// For each article counted in `list` (one of its rows has a count): its
// counted rows whose target differs (as a number) from that of the same
// article and place in `now` (the count list as BuildCountList makes it
// from the stock stored now), and its rows whose place `now` no longer
// holds (Vanished), in the order of `list`; then the places `now` holds for
// such an article that the list has no row for (Appeared), in the order of
// `now`. An article `now` does not hold at all is one row
// StockKeepingEnded where `keepingNoStock` names it, else (deleted
// meanwhile) it is left aside.
std::vector<MovedCount> StockMovedSinceList(const std::vector<CountRow>& list, const std::vector<CountRow>& now,
                                            int qtyDecimals, const QSet<QString>& keepingNoStock = {});

// Value of a counted quantity at a valuation price (both decimals).
QString StockValue(const QString& price, const Money& counted, int amountDecimals);

// ---------------------------------------------------------------------------
// Goods receipt

// The open quantity of an order position: ordered - delivered.
Money OutstandingQuantity(const QString& ordered, const QString& delivered);
// "erledigt" when nothing is open, "teilgeliefert" when something was
// delivered, else "offen".
QString OrderStatusAfter(const Money& open, const Money& delivered);
// The next main position number after the whole numbers among `posNrs`
// (components "3.1" do not count).
int NextMainPosition(const QStringList& posNrs);
// A component's share: its outstanding x qty / the main row's outstanding.
QString ComponentShare(const QString& componentOutstanding, const QString& mainOutstanding, const Money& quantity,
                       int qtyDecimals);
bool IsComponentPosition(const QString& posNr);

// The quantity to order: minimum - stock - ordered + reserved ("kein
// Bestand" and empty figures read 0); the article is proposed when it is
// above 0.
Money OrderNeed(const QString& minimum, const QString& stock, const QString& ordered, const QString& reserved);

// ---------------------------------------------------------------------------
// Printed lists

// A journal date "dd.mm.yyyy" (also "d.m.yyyy"); invalid when unreadable.
QDate ReadJournalDate(const QString& text);
// `text` on one line: CR LF, then LF and CR, become "  |  "; cut to `width`.
QString OneLine(const QString& text, int width);
// The first line of a description, cut to `width`.
QString FirstLine(const QString& text, int width);

// The entry of an article in `hash` (made when missing), for rows of which
// those of one article mostly follow each other: the entry is looked up once
// for each run of them. The key of the last look-up is kept by address, so
// the rows must stay put while it is used; reserve the hash for all rows,
// since growing it hashes every key again.
template <typename V>
class ArticleRuns {
public:
    explicit ArticleRuns(QHash<QString, V>& hash) : hash_(hash) {}
    V& operator()(const QString& article)
    {
        if (!last_ || article != *lastArticle_) {
            last_ = &hash_[article];
            lastArticle_ = &article;
        }
        return *last_;
    }

private:
    QHash<QString, V>& hash_;
    const QString* lastArticle_ = nullptr;
    V* last_ = nullptr;
};

} // namespace vendrana::stock
