#pragma once
// Stock bookings against the database: one article movement (figure,
// storage place, journal row) and the booking of a saved position with its
// set components (quantity Menge - Lager, then Lager := Menge).
//
// The functions run inside the caller's BEGIN IMMEDIATE transaction (or open
// their own): a failed read or write returns at once and the caller rolls
// everything back, so `Lager` is never set without the figures it stands for.
#include "app/base/document_kinds.h"
#include "app/documents/stock_rules.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace vendrana::documents {

// Which statement of a booking failed.
enum class StockStep {
    None,
    ArticleRead,   // the article's figures
    PlaceRead,     // the storage place row
    FigureWrite,   // Artikel.Lagerstand / Reserviert / Bestellt
    PlaceWrite,    // Lagerplatz update or insert
    JournalWrite,  // the row of `Lager`
    PositionRead,  // the rows of the position
    HeadRead,      // the head's `Lieferschein`
    BookedWrite,   // the position's `Lager`
    PlaceNeeded,   // the article keeps places, the movement names none it may book on and it has no
                   // preferred place: the window asks for one (StockMovement::mayAskForPlace)
};

// The article's figures a movement starts from, as read inside the booking's
// transaction.
struct ArticleFigures {
    bool found = false; // false: no such article
    QString column;     // the figure read (StockFigureColumn of the effect)
    QString figure;
    QString minimum;    // `Mindestbestand`
    QString preferredPlace; // `Lagerplatz`
};
struct [[nodiscard]] ArticleFiguresRead {
    bool ok = false;
    QString error;
    QString sql; // the statement, with "?" placeholders (for the log)
    ArticleFigures figures;
};
// Reads the figure of `effect` (one that moves a figure) and the minimum of
// the article, as BookStockMovement does; a caller that reads them itself (to compute the
// movement from the stock) hands them to the movement, which then does not
// read them again.
ArticleFiguresRead ReadArticleFigures(const QString& articleNo, StockEffect effect, int connection = 0);

// One article movement.
struct StockMovement {
    QString articleNo;
    StockEffect effect = StockEffect::None;
    // Positive in the effect's own direction (see PlanStockBooking).
    platform::Money quantity;
    // The place named; where the movement lands is PlaceOfMovement's: an
    // article that keeps places books on one of them whatever is named.
    QString place;
    bool createMissingPlace = true; // a place row that does not exist yet is inserted
    // The window asks for a place when the article keeps places, none is
    // named and it has no preferred place (PlaceNeeded, nothing booked);
    // without it the article's first place is taken.
    bool mayAskForPlace = false;
    // The caller set the article's places itself in this transaction (the
    // stocktaking sets each counted place to its count): the movement moves
    // the article's figure and writes its journal row, and no place.
    bool placesSetByCaller = false;
    bool writeJournal = true;       // Issue and Receive only
    QString journalDate;            // "%dd.%mm.%yyyy"
    QString journalText;
    int qtyDecimals = 0;
    // The article's figures when the caller read them with ReadArticleFigures
    // in the same transaction, with nothing written to the article since:
    // the movement starts from them instead of reading them again. Figures
    // of another column are not used (the movement reads its own).
    std::optional<ArticleFigures> figuresRead;
};

struct [[nodiscard]] StockMovementResult {
    bool ok = false;
    StockStep failedStep = StockStep::None;
    QString error;
    bool articleFound = false;  // false: no such article, nothing moved
    StockBooking booking;       // what was written (booking.moves false: nothing)
    QStringList places;         // PlaceNeeded: the article's places to choose from
};

// Reads the article's figure and minimum (unless `figuresRead` holds them)
// and place row and writes the figure, the place and the journal row of the
// movement. An article that does not exist or keeps no stock ("kein
// Bestand") moves nothing. The figures are read inside the transaction
// (BEGIN IMMEDIATE holds the write lock), so a booking at another
// workstation is never lost. A figure that would leave the number range
// fails the step FigureWrite and writes nothing.
StockMovementResult BookStockMovement(const StockMovement& movement, int connection = 0);

// What the booking of a position needs besides its rows.
struct PositionStockContext {
    DocumentKind kind = DocumentKind::Invoice;
    QString number;       // BelegNr
    QString journalDate;  // the document's date
    QString journalText;  // PositionJournalText
    int qtyDecimals = 0;
};

struct [[nodiscard]] PositionStockResult {
    bool ok = false;
    StockStep failedStep = StockStep::None;
    QString error;
    // The delivery note the document is linked to when that kept a booking
    // from moving stock (say so to the user); empty otherwise.
    QString linkedDeliveryNote;
    // Articles whose stock fell below their minimum (warn after the commit).
    QStringList minimumUndercut;
    // Status-bar confirmations, the last one shown.
    QStringList statusTexts;
};

// Books position `posNr` of the document and its component rows posNr.1,
// posNr.2, ... as stored: each row moves Menge - Lager (nothing when the
// two are equal as numbers) and gets Lager := Menge. A kind without a stock
// effect books nothing. An invoice or cash sale made from delivery notes
// books only a row whose article is on none of them (a line the desk added);
// a row of an article the delivery note delivered books nothing and keeps its
// Lager (`linkedDeliveryNote` says so).
PositionStockResult BookPositionStock(const PositionStockContext& context, const QString& posNr, int connection = 0);

// The booked rows of a position being deleted are taken back by the same
// rule: PositionStockResult for the rows given (PosNr, ArtNr, Lager,
// Unterlager), without creating place rows, with journal text and date of
// the deletion. Used by DeletePosition and by deleting whole documents. A
// document made from delivery notes gives back only what it issued itself,
// article by article, as its rows in the stock journal add up.
struct BookedRow {
    QString PosNr, ArtNr, Lager, Unterlager;
};
PositionStockResult ReverseBookedRows(DocumentKind kind, const QString& number, const std::vector<BookedRow>& rows,
                                      const QString& journalDate, const QString& journalText, int qtyDecimals,
                                      int connection = 0);

// Tests: called after every statement the document stores write, with the
// running count of statements since the hook was set (fault injection: a
// test process kills itself between two statements of a save).
void SetStoreStatementHook(std::function<void(int)> hook);

} // namespace vendrana::documents
