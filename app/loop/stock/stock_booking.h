#pragma once
// The one place where the stock windows move stock: article stock, the
// storage place and the stock journal `Lager` of one movement. Every caller
// runs these inside its own BEGIN IMMEDIATE transaction, so that a booking
// with its document rows, its set components or a whole stocktaking is
// committed as a whole or not at all.
//
// Article figures, places and journal rows move by the documents' shared
// stock rule (documents::BookStockMovement); only the stocktaking's setting
// of a place to its counted quantity is done here, through the stock store.
// Quantities are exact decimals (platform::Money).
#include "app/masterdata/stock/stock_rules.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vendrana::loop::stockbooking {

using platform::Money;

struct StockMovement {
    QString article;
    Money quantity;       // signed: above 0 a receipt, below 0 an issue
    QString place;        // storage place; empty: none
    QString date;         // journal date "dd.mm.yyyy"
    QString text;         // journal text
    int qtyDecimals = 0;
    Money orderedChange;           // added to `Artikel.Bestellt` (goods receipt)
    bool journalWhenZero = false;  // a movement of 0 writes a journal row too
    // No place named for an article that keeps places and has no preferred
    // one: PlaceNeeded instead of its first place (the window asks).
    bool mayAskForPlace = false;
};

// PlaceNeeded: the article keeps places and the movement may book on none
// of them (see StockMovement::mayAskForPlace): nothing was booked.
enum class BookingStep { None, ReadArticle, Stock, Place, NewPlace, Journal, PlaceNeeded };

struct [[nodiscard]] MovementResult {
    bool ok = false;
    BookingStep failedStep = BookingStep::None;
    QString error;
    QString sql;
    QString newStock;       // `Lagerstand` after the movement
    QString newPlaceStock;  // the place's stock after it; empty without a place
    bool moved = false;          // false: the article keeps no stock, nothing moved
    bool minimumUndercut = false; // an issue fell below the article's minimum
    bool placeCreated = false;
    // ReadArticle: the article is not stored (deleted meanwhile by another
    // window or workstation); nothing of it may be booked.
    bool articleGone = false;
    QStringList places; // PlaceNeeded: the article's places to choose from
};

// Moves the article's stock (and ordered figure) by the movement, the
// place's stock likewise (a missing place row is created; an article that
// keeps places books on one of them, documents::PlaceOfMovement), and
// writes the journal row. Call inside a transaction; a failure leaves the caller to
// roll back.
MovementResult BookStockMovement(const StockMovement& movement, int connection = 0);

// A booking of the stock window in one BEGIN IMMEDIATE transaction: the
// article moves by `quantity` (signed, rounded to the quantity decimals) on
// `place`, and each component of a set article that keeps stock moves by
// its quantity per set x `quantity` (rounded likewise) on its preferred
// place. Nothing is written when a step fails.
struct [[nodiscard]] ManualBookingResult {
    bool ok = false;
    MovementResult failure;     // the failed step (ReadArticle with an empty sql: the components' read;
                                // failure.articleGone: `failedArticle` is no longer stored)
    bool componentFailed = false;
    QString failedArticle, failedPlace;
    QStringList minimumUndercut; // articles that fell below their minimum
    // The article keeps no stock as stored now ("kein Bestand", ended by
    // another window or workstation since the window took it up): nothing
    // was booked, its components neither.
    bool keepsNoStock = false;
};
ManualBookingResult BookManualMovement(const QString& article, const Money& quantity, const QString& place,
                                       const QString& date, const QString& text, int qtyDecimals, int connection = 0);

// Stocktaking of one article: each counted place gets its count as stock
// (a missing place row is created, further rows of the place are deleted),
// the article's stock moves by `difference`, and one journal row "Inventur" without place columns is
// written. Inside a transaction.
struct CountedPlace {
    QString place, counted;
    QStringList rowids; // the place's rows as stored now (none: a row is created)
};
MovementResult BookStocktaking(const QString& article, const std::vector<CountedPlace>& places,
                               const Money& difference, const QString& date, int qtyDecimals, int connection = 0);

// A whole stocktaking in one BEGIN IMMEDIATE transaction: every article of
// `plan` in its order, booked to its counted figures against the stock
// stored now (counted places get their count; an article counted on places
// then holds the sum of its places, one counted without places its count;
// the journal row carries the change from the stored stock), then the count
// list is deleted. `progress` gets the
// number of articles booked so far. Nothing is written when a step fails.
//
// `countList` is the stored count list the plan was made from; inside the
// transaction it must still be stored exactly so. When another workstation
// booked it (or replaced or counted it) meanwhile, nothing is booked and
// `listChanged` says so.
//
// `confirmedMoves` are the counted rows whose stock the user was told had
// moved since the list was made (none: told of no move). Inside the
// transaction the moves are worked out again from the stock stored now;
// when they differ, nothing is booked, `stockMoved` says so and `moves`
// holds them, for the user to be asked again.
struct [[nodiscard]] StocktakingResult {
    bool ok = false;
    bool listChanged = false;
    bool stockMoved = false;
    std::vector<stock::MovedCount> moves;
    MovementResult failure;     // the failed step (failedStep None: the list's deletion)
    QString failedArticle;
    int booked = 0;
    std::vector<Money> stockAfter; // each booked article's stock, in plan order
};
StocktakingResult BookStocktakingPlan(const std::vector<stock::CountRow>& countList,
                                      const std::vector<stock::ArticleStocktaking>& plan, const QString& date,
                                      int qtyDecimals, const std::vector<stock::MovedCount>& confirmedMoves = {},
                                      const std::function<void(int)>& progress = {}, int connection = 0);

} // namespace vendrana::loop::stockbooking
