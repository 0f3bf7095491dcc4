#pragma once
// Reads and writes of the stock windows: storage places, the stock journal,
// the reserved and ordered figures, the transfer between two places, the
// count list and its booking, and the reads of goods receipt and of the
// purchasing lists. Every value is bound. Quantities are computed in C++
// as exact decimals (platform::Money) from the rows as read inside the
// writing transaction, never by arithmetic in SQL.
#include "app/masterdata/stock/stock_rules.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::stock {

struct [[nodiscard]] StoreResult {
    bool ok = false;
    QString error;
    QString sql; // the statement, with "?" placeholders (for the log)
};

// ---------------------------------------------------------------------------
// Stock management window

struct [[nodiscard]] PlacesRead : StoreResult {
    std::vector<PlaceStock> places; // in the table's order
    QStringList Names() const;
};
// The article's places, each once (older databases may hold a place in
// several rows: they are shown as one with the sum of their stock).
PlacesRead ReadArticlePlaces(const QString& article, int connection = 0);
// The name under which `article` keeps the place `typed`: the name of the
// article's place that is the same by the key rule ("regal 1" is the
// article's "Regal 1"), else `typed` without the blanks around it; nullopt
// when the places cannot be read. Every road that books onto a place or
// makes one takes its name from here, so that an article never gets a
// second place beside one of another case.
std::optional<QString> ArticlePlaceName(const QString& article, const QString& typed, int connection = 0);
// Folds rows of the same article and place into the first of them, with
// the sum of their stock.
std::vector<PlaceStock> OnePerPlace(const std::vector<PlaceStock>& rows);

// Inside the caller's transaction: the rows of one place of an article
// (names the same by the key rule: "regal 1" and "Regal 1") merged into its
// first row, which then holds their summed stock (with
// `qtyDecimals` decimals). `rowid` is empty when the place has no row.
struct [[nodiscard]] MergedPlace : StoreResult {
    QString rowid, stock;
    bool merged = false; // several rows were made one
};
MergedPlace MergePlaceRows(const QString& article, const QString& place, int qtyDecimals, int connection = 0);

struct JournalRow {
    QString ArtNr, Datum, Zugang, Abgang, Buchungstext, Lagerstand_A, Lagerplatz_UL, Lagerstand_UL;
};
struct [[nodiscard]] JournalRead : StoreResult {
    std::vector<JournalRow> rows;
};
// The journal rows of `article` whose date lies from `from` to `to`
// (compared as dates; rows with an unreadable date are left out), in the
// table's order.
JournalRead ReadArticleJournal(const QString& article, const QDate& from, const QDate& to, int connection = 0);

// Whether the article row `article` is stored now (inside the caller's
// transaction where there is one): another window or workstation may have
// deleted the article a stock window shows.
struct [[nodiscard]] ArticlePresence : StoreResult {
    bool found = false;
};
ArticlePresence ReadArticlePresence(const QString& article, int connection = 0);

enum class ArticleFigure { Reserved, Ordered };
// Writes `Artikel.Reserviert` or `Artikel.Bestellt` of one article in one
// BEGIN IMMEDIATE transaction, only while the stored figure is still the
// one the window showed (`shown`, compared as numbers: another window or
// workstation may have saved an order meanwhile). A figure moved meanwhile
// writes nothing (`moved`, `now` the figure stored); a missing article
// (deleted meanwhile) is a failure with `articleGone`.
struct [[nodiscard]] FigureWrite : StoreResult {
    bool articleGone = false;
    // The article keeps no stock as stored now (its stock keeping ended
    // elsewhere since the window took it up): it holds no figures, nothing
    // was written.
    bool keepsNoStock = false;
    bool moved = false;
    QString now;
};
FigureWrite UpdateArticleFigure(const QString& article, ArticleFigure figure, const QString& value,
                                const QString& shown, int connection = 0);

// Moves `quantity` of `article` from place `source` to place `target` in
// one BEGIN IMMEDIATE transaction: the place rows are read inside it (the
// write lock is held, so a change made meanwhile at another workstation is
// never overwritten) and written with `qtyDecimals` decimals; a target
// without a row is created. The article's stock and the journal do not
// change.
// SamePlace: source and target are one place (IsSamePlace); nothing written.
// SourceMoved: the source holds another figure than `shownSource`, the one
// the dialog showed (another window or workstation moved it meanwhile):
// nothing was moved, `sourceNow` is the figure stored.
// ArticleGone: the article was deleted meanwhile; nothing was moved.
enum class TransferOutcome { Moved, SourceMissing, SourceMoved, SamePlace, ArticleGone, Failed };
struct [[nodiscard]] TransferResult : StoreResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    bool targetCreated = false;
    bool targetFailed = false; // the failed statement was the target's
    Money sourceNow;
};
TransferResult TransferStock(const QString& article, const QString& source, const QString& target,
                             const Money& quantity, int qtyDecimals, int connection = 0,
                             std::optional<Money> shownSource = std::nullopt);

// The components of set article `set` with their quantity per set and
// their own minimum and preferred place, in the bill of materials' order
// (components without an article row are left out).
struct SetComponent {
    QString article, quantity, minimum, place;
};
struct [[nodiscard]] SetComponentsRead : StoreResult {
    std::vector<SetComponent> components;
};
SetComponentsRead ReadSetComponents(const QString& set, int connection = 0);

// ---------------------------------------------------------------------------
// Stocktaking

struct [[nodiscard]] TextsRead : StoreResult {
    QStringList values;
};
// `WG` of every product group, in the table's order.
TextsRead ReadProductGroups(int connection = 0);

struct [[nodiscard]] CountArticlesRead : StoreResult {
    std::vector<CountArticle> articles;
};
// Articles by number: all of them for an empty group, else those of `group`.
CountArticlesRead ReadCountArticles(const QString& group, int connection = 0);
struct [[nodiscard]] PlaceStocksRead : StoreResult {
    std::vector<PlaceStock> places;
};
// Every storage place, each once (in the table's order).
PlaceStocksRead ReadAllPlaces(int connection = 0);

struct [[nodiscard]] CountListRead : StoreResult {
    std::vector<CountRow> rows; // in the table's order
};
CountListRead ReadCountList(int connection = 0);

// The count list as "Zählliste NEU" would make it now for all articles
// (BuildCountList over the stock stored now): the targets of today.
struct [[nodiscard]] CountTargetsRead : StoreResult {
    std::vector<CountRow> rows;
    QSet<QString> keepingNoStock; // the articles that keep no stock now
};
CountTargetsRead ReadCountTargetsNow(int qtyDecimals, int connection = 0);

enum class CountListWrite { Written, Cancelled, ArticleGone, Failed };
struct [[nodiscard]] CountListResult : StoreResult {
    CountListWrite outcome = CountListWrite::Failed;
    QString goneArticle; // ArticleGone: the first row's article no longer stored
};
// Replaces the stored count list by `rows` in one transaction. `progress`
// is called before each row with its index; returning false cancels, and
// the transaction is rolled back: the stored list stays as it was. The rows
// were read before the transaction: an article deleted since by another
// window or workstation (ArticleGone) keeps the stored list as it was, for
// the list could never be booked with it.
CountListResult ReplaceCountList(const std::vector<CountRow>& rows,
                                 const std::function<bool(int)>& progress, int connection = 0);
// Stores the counted quantity and difference of the row (article, place),
// in one transaction and only while the stored list is still the one the
// window shows (`shown`, SameCounts): a list replaced, booked or counted at
// another workstation meanwhile takes nothing (`listChanged`).
struct [[nodiscard]] CountStoreResult : StoreResult {
    bool listChanged = false;
};
CountStoreResult StoreCount(const std::vector<CountRow>& shown, const QString& article, const QString& place,
                            const QString& counted, const QString& difference, int connection = 0);

// Booking a stocktaking (inside the caller's transaction):
// Every storage place as stored now, by article: its rows (older databases
// may hold a place twice) and their summed stock.
struct StoredPlace {
    QString place;
    QStringList rowids;
    Money stock;
};
struct [[nodiscard]] StoredPlacesRead : StoreResult {
    // Each article's places in the table's order (of their first rows).
    QHash<QString, std::vector<StoredPlace>> byArticle;
    // The article's places; empty when it has none.
    const std::vector<StoredPlace>& PlacesOf(const QString& article) const;
};
StoredPlacesRead ReadStoredPlaces(int connection = 0);
// The place named `place` among `places`; nullptr when it is not there.
const StoredPlace* FindPlace(const std::vector<StoredPlace>& places, const QString& place);
// The stock of the place becomes `stock` (a stored text): its first row
// (`rowids`, as ReadStoredPlaces found them) gets it and further rows of
// the place are deleted; a place without rows gets one (`created`, and
// `insertFailed` when that insert failed).
struct [[nodiscard]] PlaceStockWrite : StoreResult {
    bool created = false;
    bool insertFailed = false;
};
PlaceStockWrite SetPlaceStock(const QString& article, const QString& place, const QString& stock,
                              const QStringList& rowids, int connection = 0);
// The count list goes with its booking.
StoreResult DeleteCountList(int connection = 0);

// ---------------------------------------------------------------------------
// Goods receipt

struct OrderPosition {
    QString order, posNr, article, description, quantity, delivered, price, discount1, discount2, vatRate, unit,
        place;
    // The order head's change mark as read with the position: its identity
    // tells the order listed from one made anew under its number.
    QString orderMark;
};
struct [[nodiscard]] OrderPositionsRead : StoreResult {
    std::vector<OrderPosition> positions;
};
// Positions of every purchase order of `supplier` (orders in the table's
// order, their positions in the table's order). Orders "erledigt" expect
// nothing more and are left out, here and below.
OrderPositionsRead ReadSupplierOrderPositions(const QString& supplier, int connection = 0);
// Positions of one purchase order by position number.
OrderPositionsRead ReadOrderPositions(const QString& order, int connection = 0);

struct [[nodiscard]] OrderHeadRead : StoreResult {
    bool found = false;
    QString LiefNr, Adresse, Status;
};
OrderHeadRead ReadOrderHead(const QString& order, int connection = 0);

// Numbers of the supplier's incoming invoices in status "offen".
TextsRead ReadOpenIncomingInvoices(const QString& supplier, int connection = 0);

// ---------------------------------------------------------------------------
// Printed lists

struct JournalPrintRow {
    JournalRow journal;
    QString description;
};
struct [[nodiscard]] JournalPrintRead : StoreResult {
    std::vector<JournalPrintRow> rows;
};
// Journal rows of `article` (all articles when empty) whose article exists,
// by article number and then in the order they were written; only rows
// whose date lies from `from` to `to`.
JournalPrintRead ReadJournalForPrint(const QString& article, const QDate& from, const QDate& to,
                                     int connection = 0);

struct OutstandingOrderRow {
    QString supplier, address, order, date, article, description, quantity, delivered;
};
struct [[nodiscard]] OutstandingOrdersRead : StoreResult {
    std::vector<OutstandingOrderRow> rows;
};
// Positions of purchase orders in status "offen" or "teilgeliefert", by
// supplier, order and position; only those of `supplier` when not empty
// (compared in upper case).
OutstandingOrdersRead ReadOutstandingOrders(const QString& supplier, int connection = 0);

struct ProposalArticle {
    QString number, description, stock, minimum, ordered, reserved, supplier, supplierLine;
};
struct [[nodiscard]] ProposalRead : StoreResult {
    std::vector<ProposalArticle> articles;
};
// Articles for the order proposal: `bySupplier` false: every article by
// number; true: articles with a known supplier by supplier (only those of
// `supplier` when not empty, compared in upper case).
ProposalRead ReadProposalArticles(bool bySupplier, const QString& supplier, int connection = 0);

} // namespace vendrana::stock
