#pragma once
// Rules of the document windows as plain functions: the price fields that
// keep net and gross in step, the next position number, the numbering
// decision of a new head and the billing-customer redirect.
#include "app/base/document_numbering.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vendrana::documents {

// Net position total by the money rules: net1 = p - p / 100 x r1,
// net2 = net1 - net1 / 100 x r2, total = net2 x q, exact, rounded half away
// from zero to `decimals`.
QString PositionNetTotal(const QString& price, const QString& quantity, const QString& discount1,
                         const QString& discount2, int decimals);

// Gross unit price of a net price: net + net / 100 x VAT, exact, rounded
// half away from zero to `decimals`.
QString GrossFromNet(const QString& net, const QString& vatRate, int decimals);
// Net unit price of a gross price: gross x 100 / (100 + VAT), rounded half
// away from zero to `decimals`.
QString NetFromGross(const QString& gross, const QString& vatRate, int decimals);

// The message for a typed number field that the strict reading refuses
// ("1e308", "NaN", "inf", "0x10", "12abc", more than twelve integer digits);
// nullopt for an empty field or a number. `grouped` allows thousands
// separators ("1.234,56").
std::optional<QString> TypedNumberError(const QString& text, const QString& fieldName, bool grouped = false);
// A purchase price below 0 is refused wherever one is typed (the article
// window, the goods receipt's entry row, the calculation): nullopt for an
// empty field, 0, a positive price, and for what is no number at all (that
// is TypedNumberError's to say).
std::optional<QString> NegativePurchasePriceError(const QString& text);

// The integer at the start of a text and the counter text of manual
// numbering, as the numbering rule has them (app/base/document_numbering.h).
using vendrana::IsManualNumbering;
using vendrana::LeadingInteger;
using vendrana::ManualNumbering;

// The position number proposed for a new position: the highest number below
// the delivery-charge position 9999 among the stored `PosNr` texts (a set
// component "3.1" counts as 3) and `current` (when it is below 9999) plus 1.
// The delivery-charge position never counts, so the proposal never is 10000.
int NextPositionNumber(int current, const QStringList& storedPosNrs);

// What the numbering rule makes of a new head.
struct [[nodiscard]] NumberDecision {
    enum class Outcome { Number, NoNumber };
    Outcome outcome = Outcome::NoNumber;
    QString number;
    bool writeCounter = false; // the counter column gets the number
};
// `typed`: the number field; `windowCounter`: the counter as read when the
// window opened (decides manual numbering); `storedCounter`: the counter in
// the database at the moment of the save (gives the next number). Under
// automatic numbering an empty field gets the stored counter's integer + 1
// ("1" for an empty or non-numeric counter) and a typed number is kept; the
// counter is written unless numbering is manual at opening or at saving.
// The counter's number lies above `highestIssued` too, the highest number
// of the kind that left the shop (app/base/document_numbering.h).
NumberDecision DecideDocumentNumber(const QString& typed, const QString& windowCounter, const QString& storedCounter,
                                    qint64 highestIssued = 0);

// The partner number the partner handler goes on with after taking up
// `current`, whose billing customer (`Rechnungsadresse`) is `billTo`:
// nullopt to stop (no billing customer, the customer names itself, or the
// billing customer was already passed in this chain of redirects, which
// `visited` holds, compared without regard to case).
std::optional<QString> BillingRedirect(const QString& current, const QString& billTo, const QStringList& visited);

// The address block of a partner: Name1 CR LF Name2 CR LF Strasse CR LF
// Land-PLZ Ort.
QString PartnerAddressBlock(const QString& name1, const QString& name2, const QString& street,
                            const QString& country, const QString& zip, const QString& city);

} // namespace vendrana::documents
