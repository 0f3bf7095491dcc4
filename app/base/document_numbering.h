#pragma once
// The numbering of the documents of a kind: the kind's counter column of the
// one `Einstellungen` row holds the last number given, and a new document of
// the desk gets the counter's integer + 1 ("Inaktiv": numbered by hand).
// A document stored under a number of its own (one deleted elsewhere whose
// number stays used, an imported head) raises the counter to that number,
// so that no later document is given a number that is taken.
#include "app/base/document_kinds.h"

#include <QString>
#include <optional>

namespace vendrana {

// The counter text that switches a kind to manual numbering.
inline constexpr char ManualNumbering[] = "Inaktiv";
bool IsManualNumbering(const QString& counter);

// The integer at the start of a text ("3.1" gives 3, "42abc" 42); 0 when the
// text does not start with a digit. 64-bit.
qint64 LeadingInteger(const QString& text);

// The counter to write once document number `number` is used: the number
// when the counter stands below it; nullopt when the counter stays (manual
// numbering, a counter at or above it, a number of no digits).
std::optional<QString> CounterRaisedTo(const QString& counter, qint64 number);

// The highest counter the options take: ten digits. Its next numbers have
// at most eleven digits for the next 90 billion documents, which the
// document windows' number field shows whole, and stay plain numbers
// (`PlainDocumentNumber`, at most 18 digits), so that every later test of
// a number taken still finds them; a higher counter would soon give
// numbers no test could compare, and "ist bereits vorhanden" for ever.
inline constexpr qint64 kHighestCounter = 9999999999LL;
// Whether a counter of digits only stands for a number above
// `kHighestCounter` (leading zeros count for nothing: "0012" is 12).
bool CounterAboveHighest(const QString& digits);
// The highest plain number a new document may be given by hand or by an
// import: the counter raised to it still gives a plain number next (at most
// 18 digits). Shops numbering by hand with long numbers (a date and a
// running number) keep doing so.
inline constexpr qint64 kHighestAskedNumber = 999999999999999998LL;
// Whether `number`, asked for a new document (typed by hand, asked of a
// follow-up, brought by an import), is a plain number
// (`PlainDocumentNumber`) above `kHighestAskedNumber`. Such a number is not
// given: raised to it, the counter would give numbers no longer plain, and
// every later one would be "bereits vorhanden". The counter's own numbers
// are not asked; a text that is no plain number is kept as it is.
bool AskedNumberAboveHighest(const QString& number);

// Whether a deleted document's number of `kind` is never given again: an
// invoice (a credit note is one too) and a cash sale carried it out of the
// shop. Its counter is never set back, by a delete nor in the options.
bool DeletedNumberNeverGivenAgain(DocumentKind kind);

// The highest number of a kind that left the shop is kept in the kind's
// `IssuedColumn()` of the `Einstellungen` row: every invoice and cash sale
// number once stored (the database's own triggers raise it on every road
// that stores a head: desk, follow-up, till, touch entry, import, numbers
// typed by hand), and the number of a document of any kind once printed.
// Such a number is never given again: no counter is set, by a delete or
// the options, below it, the counter's next number lies above it, and a
// number typed by hand (manual numbering) at or below it is refused.
//
// The number a document's plain number stands for (digits only, at most
// 18 of them: the only numbers a counter gives); nullopt for another text
// ("12a", "R-7", "").
std::optional<qint64> PlainDocumentNumber(const QString& number);

// The form in which two numbers of a kind are the same document's: a plain
// number by the number it stands for ("7" for "007"), another text as it
// is. The desk's test of a number taken and the import's match of a stored
// head both compare by it.
QString ComparedDocumentNumber(const QString& number);

// The number the counter gives next: one above the counter and above the
// highest number issued.
qint64 NextCounterNumber(const QString& counter, qint64 highestIssued);

// Whether `number` may not be given because a number at or above it left
// the shop: a plain number not above `highestIssued` (none while nothing
// was given, `highestIssued` 0).
bool NumberIssuedBefore(const QString& number, qint64 highestIssued);

} // namespace vendrana
