#pragma once
// Rules of opening, deleting and converting stored documents: which kind a
// follow-up document gets, which source rows a run accepts, how carried
// positions are numbered and what they book, and where the number counter
// goes after a deletion. Plain functions over plain data.
#include "app/base/document_kinds.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace vendrana::documents {

// The buttons of the status window that make a document from the selection.
enum class FollowUpMode { First = 0, Second = 1, Copy = 9 };

// The kind a run of `mode` makes from `source`; nullopt when the kind has
// no such follow-up (a copy is always of the same kind).
std::optional<DocumentKind> FollowUpTarget(DocumentKind source, FollowUpMode mode);

// Why a stored document cannot be changed or deleted: a part-delivered
// document must first get another status.
bool RefusesChange(const QString& status);

// Kinds whose documents are purchase documents (purchasing right).
bool IsPurchaseDocument(DocumentKind kind);

// One selected row of the InfoCenter list.
struct SourceRow {
    QString status, number, partnerNo;
};
enum class SourceRefusal { None, AlreadyDone, OtherPartner };
struct SourceDecision {
    SourceRow row;
    SourceRefusal refusal = SourceRefusal::None;
};
// Decides row by row (list order): a done row is refused unless copying;
// the first accepted row fixes the partner, later rows of another partner
// are refused.
std::vector<SourceDecision> DecideSources(const std::vector<SourceRow>& selected, FollowUpMode mode);
// "BelegNr 17 ist bereits erledigt!" / "BelegNr 17: Sammelbelege müssen ...".
QString SourceRefusalText(const SourceDecision& decision);

// The head's `Lieferschein` of the new document: "Lieferschein Nr. 17, 18"
// for an invoice or cash sale made from delivery notes, empty otherwise.
QString DeliveryNoteLinkText(DocumentKind source, DocumentKind target, FollowUpMode mode,
                             const QStringList& sourceNumbers);

// Whether a follow-up carries a row of a part-delivered source: only the
// rows with a backorder. Copies and other sources carry every row.
bool CarriesRow(FollowUpMode mode, const QString& sourceStatus, const QString& rueckstand);
// Whether the row's quantity becomes its backorder.
bool TakesBacklog(FollowUpMode mode, const QString& sourceStatus, const QString& rueckstand);

// The position number of a carried row. A main position gets the next
// running number of the run (`running` counts over all sources), a
// component keeps its index under the number its main position got, the
// delivery charge keeps 9999.
QString CarriedPositionNumber(const QString& sourcePosNr, int& running);

// The booked quantity (`Lager`) of a carried row.
QString CarriedBookedQuantity(DocumentKind source, FollowUpMode mode, const DocumentPosition& row);

// A stock movement the new document books for one carried row.
struct CarriedStockEffect {
    StockEffect effect = StockEffect::None;
    int sign = 1; // quantity = sign x Menge in the effect's direction
};
// What a new document books per row: from an order issue and release the
// reservation; copies of delivery notes, invoices, cash sales issue; a copy
// of an incoming invoice receives; an order from a quote and a copy of an
// order reserve; a copy of a purchase order is ordered; the rest nothing.
std::vector<CarriedStockEffect> CarriedStockEffects(DocumentKind source, FollowUpMode mode);

// The document number a stock-journal text names for the kind whose short
// code and a blank are `codeAndBlank` ("BV "): "BV 7" and "Storno BV 7" and
// "RE 3 (Meier)" name 7, 7 and 3; nullopt for any other text.
std::optional<QString> JournalDocumentNumber(const QString& bookingText, const QString& codeAndBlank);

// The counter after a deletion of a document of `kind`: never below the
// highest number of the kind still stored (`highestStored`, the integer at
// the start of each stored number) nor below a number other rows still
// refer to (`referencedNumbers`: a deleted order named by delivery-note
// rows, a deleted delivery note named by an invoice, a voided receipt's
// bookings in the stock journal or its payment rows), so that no such number
// is given to an unrelated new document. An invoice's (or credit note's) and
// a cash sale's number has left the shop with the document (billed, paid at
// the till): its counter is never set back, only raised where it stands
// below those numbers. The other kinds go back to that highest number, so
// that the deleted number is given again when it was the highest, but never
// below the highest number of the kind that left the shop (`highestIssued`:
// a document printed, app/base/document_numbering.h). Empty text when no
// number is left; nullopt when the counter stays (manual numbering
// "Inaktiv", or a kind whose numbers are never given again and whose
// counter stands high enough).
std::optional<QString> CounterAfterDelete(DocumentKind kind, const QString& counter, qint64 highestStored,
                                          const QStringList& referencedNumbers, qint64 highestIssued = 0);


// The new document's number: the counter's whole number + 1 (above the
// highest number issued, NextCounterNumber), or the current head's own
// number while numbering is manual.
QString FollowUpNumber(const QString& counter, const QString& currentNumber, qint64 highestIssued = 0);


} // namespace vendrana::documents
