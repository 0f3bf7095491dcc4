#pragma once
// Reads and writes of the document dialogs: the delivery address and the
// head and foot texts of a head row, attribute values and article variants,
// the positions of the calculation and its write-back, the head's date for
// the status dialog.
//
// Every write that changes several rows runs in one BEGIN IMMEDIATE
// transaction; an update addressed to one row that changes none (the row is
// gone, or the document was never stored) is a failure, not a success.
#include "app/documents/document_head_store.h"
#include "app/base/document_kinds.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace vendrana::documents {

// A write: `ok` false with the database error and the statement that failed.
struct [[nodiscard]] DialogWrite {
    bool ok = false;
    QString error;
    QString sql;
    // A write of a shown document (MayWriteShownHead): the document was
    // written elsewhere since the window showed it, and nothing was written.
    bool headChanged = false;
    // The head as the write left it: the one the window shows from now on.
    std::optional<HeadFingerprint> head;
};

// The head a document dialog writes on. Going in: the head the window
// shows. Coming out: the head as the dialog's write left it; or, when the
// dialog found the document written elsewhere (`changedElsewhere`; it said
// so and kept the user's text for another OK), the head as stored
// (TakeStoredHeadForDialog in dialog_head.h).
struct DialogHead {
    std::optional<HeadFingerprint> shown;
    bool changedElsewhere = false;
};

// ---------------------------------------------------------------------------
// Delivery address

// `Lieferadresse` of head `number` ("" when there is no such head).
TextRead ReadDeliveryAddress(DocumentKind kind, const QString& number);

// The address members of customer `customerNo` (key compared exactly).
struct [[nodiscard]] CustomerAddressRead : StoreRead {
    bool found = false;
    QString Name1, Name2, Strasse, Land, PLZ, Ort;
};
CustomerAddressRead ReadCustomerAddress(const QString& customerNo);

// `shown` (here and for the texts below): the head the document window
// shows; when another document took its number meanwhile, nothing is
// written and the write fails as for a head that is gone.
DialogWrite SaveDeliveryAddress(DocumentKind kind, const QString& number, const QString& address,
                                const std::optional<HeadFingerprint>& shown = std::nullopt);

// ---------------------------------------------------------------------------
// Head and foot texts

struct [[nodiscard]] DocumentTextsRead : StoreRead {
    QString head, foot;
};
// `Kopftext` and `Fusstext` of head `number`.
DocumentTextsRead ReadDocumentTexts(DocumentKind kind, const QString& number);
// `Text1` and `Text2` of the `Texte` row of `formName`.
DocumentTextsRead ReadFormTexts(const QString& formName);
DialogWrite SaveDocumentTexts(DocumentKind kind, const QString& number, const QString& head, const QString& foot,
                              const std::optional<HeadFingerprint>& shown = std::nullopt);

// ---------------------------------------------------------------------------
// Attributes and variants

// The non-empty values known for attribute `name`, in the table's order.
TextListRead ReadAttributeValues(const QString& name);

// What confirming the attribute face stores.
struct VariantSave {
    std::array<QString, 3> names, values;
    QString baseNumber;
    QString variantNumber;
    QString description;
    QString ArtWG, VK, ME, EK; // the base article's, as loaded
};
enum class VariantStep { None, ValueInsert, VariantInsert, VariantUpdate };
struct [[nodiscard]] VariantWrite : DialogWrite {
    VariantStep failedStep = VariantStep::None;
    bool existed = false; // the variant (or the base article) was stored before
    // The variant's stock figures as stored (when it existed).
    QString Lagerstand, Reserviert, Bestellt;
};
// New values into `Artikelattribute`, the variant inserted or refreshed from
// the base article (the base article itself is never changed), in one
// transaction.
VariantWrite SaveVariant(const VariantSave& save);

// ---------------------------------------------------------------------------
// Calculation

// `Waehrung` of the settings row.
TextRead ReadCurrency();
// A position changed in the calculation: its new price, discount and cost.
struct CalcChange {
    QString posNr, price, discount, cost;
};
// Refused: a position's discount or figures cannot be stored
// (PositionFiguresError); `error` holds the message, nothing was written.
enum class CalcStep { None, Read, Position, Head, HeadChanged, Refused };
struct [[nodiscard]] CalculationWrite : DialogWrite {
    CalcStep failedStep = CalcStep::None;
    QString failedPosNr;
    // After the write: the stored positions and the head's totals (the
    // totals stay empty and the head unchanged when there are no positions).
    std::vector<DocumentPosition> positions;
    QString Betrag, Inklusive;
    bool headWritten = false;
    // A settled invoice open again after the change: the amount now open.
    QString reopenedWithOpen;
    QString overSettledBy;
};
// Writes `changes` into the positions of document `number` (price and
// discount with their decimals, cost with the amount decimals), gives each
// changed position its net total, VAT and gross by the position rule (its
// second discount included), then re-totals the document from all its
// stored positions (a cash sale's payment and till level with it); one
// transaction. A document without positions keeps its head as it is.
// `shown`: the head the window shows; another document under the number
// is refused (CalcStep::Head, the error of a head that is gone), the
// document written since as well (CalcStep::HeadChanged, `headChanged`).
CalculationWrite ApplyCalculation(DocumentKind kind, const QString& number, const std::vector<CalcChange>& changes,
                                  int qtyDecimals, int amountDecimals,
                                  const std::optional<HeadFingerprint>& shown = std::nullopt);

// ---------------------------------------------------------------------------
// Status

// `Datum` of head `number`.
TextRead ReadHeadDate(DocumentKind kind, const QString& number);

} // namespace vendrana::documents
