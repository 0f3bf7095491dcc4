#pragma once
// The counter of a document kind raised to a number that is used, on the
// caller's connection and inside its transaction (the numbering rule:
// app/base/document_numbering.h).
#include "app/base/document_kinds.h"

#include <QString>
#include <optional>

namespace vendrana {

// Raises the counter of `kind` to `number` when it stands below it; manual
// numbering and a higher counter are left alone. False with `error` when
// the counter could not be read or written.
bool RaiseNumberCounter(int connection, DocumentKind kind, qint64 number, QString* error);

// The highest number of `kind` stored as a plain number (digits only, at
// most 18 of them: the only numbers the counter could give again; "12a" and
// a longer text typed by hand are not), whatever
// order the heads were stored in; 0 when there is none. The one rule below
// which a counter never goes (a delete's setting back, the options window).
// nullopt with `error` when the read failed.
std::optional<qint64> HighestStoredNumber(int connection, DocumentKind kind, QString* error);

// The highest number of `kind` that left the shop as stored in its
// `IssuedColumn()` (0 when none is kept); nullopt with `error` when the read
// failed. The floor of every counter and number of the kind
// (app/base/document_numbering.h).
std::optional<qint64> HighestIssuedNumber(int connection, DocumentKind kind, QString* error);

// Records that `number` of `kind` left the shop (a document printed): its
// issued number rises to it when it is a plain number above it. False with
// `error` when the write failed.
bool RecordIssuedNumber(int connection, DocumentKind kind, const QString& number, QString* error);

// Why a number cannot be given to a new document of a kind.
struct NumberRefusal {
    enum class Why {
        Taken,        // a document of the kind has it
        IssuedBefore, // it is not above the highest number that left the shop (`highestIssued`)
        NamedByLink,  // a delivery-note number that an invoice or cash sale names (`namingKind` `namingNumber`)
        GivenBefore,  // a number that is no plain number, given to a deleted invoice or cash sale
        AboveHighest, // asked, not given by the counter, and above `kHighestAskedNumber` (AskedNumberAboveHighest)
    };
    Why why = Why::Taken;
    qint64 highestIssued = 0;
    DocumentKind namingKind = DocumentKind::Invoice;
    QString namingNumber;
};

// Whether `number` may be given to a new document of `kind`, read inside
// the caller's transaction: nullopt when it is free. A delivery note's
// number is not free while a stored invoice or cash sale names it in its
// link (an imported one, or one whose note was deleted): a new note under
// it would count as billed. A number asked (`byCounter` false: typed by
// hand, a follow-up's asked number) above `kHighestAskedNumber` is not free; the
// counter's own numbers (`byCounter`) count on past it. `highestIssued` is
// HighestIssuedNumber's. `ok` false (and `error`) when a read failed.
std::optional<NumberRefusal> RefusedNumber(int connection, DocumentKind kind, const QString& number,
                                           qint64 highestIssued, bool byCounter, bool* ok, QString* error);

} // namespace vendrana
