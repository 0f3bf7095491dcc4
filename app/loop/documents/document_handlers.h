#pragma once
// What the two halves of the document-window handlers share: the steps that
// later modules add to the save command and to the window's buttons, and
// the head step that the save command runs first.
#include "app/base/document_kinds.h"
#include "app/loop/seams.h"
#include "app/shell/messages.h"
#include "app/shell/number_counter_store.h"
#include "app/shell/shared_state.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::documents {
struct LinkedSale;
}

namespace vendrana::documents {
struct RetotalResult;
} // namespace vendrana::documents

namespace vendrana::loop {

// Steps of the document window that other handler files build and a test
// may replace (seams, see app/loop/seams.h: an unset one is a program fault).
struct DocumentStepsRecord {
    // Stores the position being entered (OpenDocument.CurrentPositionNumber
    // above 0, a document number in OpenDocument.CurrentDocumentNumber), then
    // the document's totals and its stock effects, in one transaction.
    Seam<void(DocumentKind)> SavePosition{"SavePosition"};
    // Deletes the selected position of the position list.
    Seam<void(DocumentKind)> DeletePosition{"DeletePosition"};
    // The delivery-address dialog of the open document.
    Seam<void()> RunDeliveryAddressDialog{"RunDeliveryAddressDialog"};
};
inline DocumentStepsRecord DocumentSteps;

// The position loaded for change by a double click on the position list,
// kept until it is saved or the Delete key's question is answered. Empty
// while a new position is entered.
struct PositionBeingChangedRecord {
    bool active = false;
    QString PosNr, Menge, Bestellmenge, AuftragsNr;
};
inline PositionBeingChangedRecord PositionBeingChanged;

// The records one document window works on. The desk windows work on the
// process-wide records (DeskDocumentState()); each touch window owns its own
// and hands them to the steps below, so that a touch window opened over
// another document window never shares that window's document.
struct DocumentState {
    OpenDocumentRecord& document;
    OpenDocumentHeadRecord& head;
    PositionBeingChangedRecord& changed;
    // "STORNO " or "RETOUR " before the text of the position being entered.
    QString& pendingPrefix;
    // A touch window's record of how the position being changed in its panel
    // was priced: true after the gross unit price was typed (its gross is
    // then quantity x that price, exactly). The desk keeps DeskPriceEntry.
    bool* touchGrossPriced = nullptr;
    // What a touch window does when a write finds its document deleted at
    // another workstation (it begins a new one); unset for the desk, whose
    // window closes (CloseDocumentDeletedElsewhere).
    std::function<void()> documentGone;
};
DocumentState DeskDocumentState();

// The stored cash sale the desk opened for change: its money was taken
// before, so a change of it that moves the till's cash level is asked with
// the difference first (a cash sale the desk is making is not asked).
void RememberStoredCashSaleAtDesk(const QString& number);

// The position steps on the records of `state`; DocumentSteps runs them on
// the desk's records.
void SavePositionIn(const DocumentState& state, DocumentKind kind);
void DeletePositionIn(const DocumentState& state, DocumentKind kind);
void AddDeliveryChargePositionIn(const DocumentState& state, DocumentKind kind);
// The attribute / serial-number dialog of CurrentArticle for the position of
// `document` (its PositionSerialNo is preset and takes the chosen number).
void RunArticleAttributesIn(OpenDocumentRecord& document);

// How the unit price of the position being entered at the desk was typed.
// Typing the gross unit price makes the position gross-priced: its gross is
// quantity x typed gross exactly, net and VAT are split off it. Typing the
// net price again (or taking up an article, a special price or a stored
// position) makes it net-priced. A field counts as typed when its text
// differs from what the window last showed in it.
struct DeskPriceEntryRecord {
    bool grossPriced = false;
    QString shownNet, shownGross;
};
inline DeskPriceEntryRecord DeskPriceEntry;
// Remembers the net and gross texts the window of doc base `base` shows
// now, net-priced.
void RememberShownPrices(int base);
// Settles the pricing from the field texts of doc base `base` (see above)
// and returns the gross unit price to keep, "" when net-priced.
QString TypedGrossPrice(int base);
// On OK: every number field of the entry of `base` taken by its column's
// statement (an empty quantity, a discount outside 0 .. 100 %, text that is
// no number refused; more decimals than are kept asked) and written back as
// the position reads it. False when something was refused or not agreed to
// (the focus is in that field). Leaving a field of the entry refuses the
// same numbers while they are typed; an OK clicked from a refused field is
// dropped there, so that each refusal is said once (the OK says its own
// when it is reached without leaving the field, by a key).
bool TakePositionEntry(int base);

// The delivery-charge position after a head was stored, when the chosen
// delivery condition has a charge (OpenDocument.DeliveryChargeAmount).
void AddDeliveryChargePosition(DocumentKind kind);
// The head and foot text dialog of the open document.
void RunDocumentTextsDialog();
// The attribute / serial-number dialog of CurrentArticle.
void RunAttributeDialogOfCurrentArticle();

// The control base of the window that shows `kind` with `document`: its
// touch base while the touch window shows it, else the kind code.
int DocBaseOf(const OpenDocumentRecord& document, DocumentKind kind);

// Fills the position list of the window of `kind` (or of its touch window
// while OpenDocument.CurrentDocBase is the kind's touch base) from the
// stored positions of OpenDocument.CurrentDocumentNumber, in stored order:
// PosNr, ArtNr, text, quantity, price, the two discounts, net and gross.
void ShowDocumentPositions(DocumentKind kind);
// Shows the head totals in the window's total fields (+5, +6).
void ShowDocumentTotals(DocumentKind kind, const QString& betrag, const QString& inklusive);
// The same for the window whose open document is `document`.
void ShowDocumentPositionsOf(const OpenDocumentRecord& document, DocumentKind kind);
void ShowDocumentTotalsOf(const OpenDocumentRecord& document, DocumentKind kind, const QString& betrag,
                          const QString& inklusive);
// After a write of the window itself: the head as the write left it (its
// change mark moved) is the one the window shows from now on.
void KeepWrittenHead(OpenDocumentRecord& document, DocumentKind kind, const documents::RetotalResult& totals);
// A position the window listed was deleted at another workstation: says so
// and shows the document's positions and totals as they are stored.
void ReportGonePositionAndShowStored(OpenDocumentRecord& document, DocumentKind kind, const QString& posNr);
// A write of the window found its document written elsewhere since it was
// shown, and booked nothing: the window shows the document as stored (its
// positions and totals; the stored head is the one it shows from now on,
// so that the next OK books on it), then says so with `whatHappened` (what
// became of the user's entry).
// The desk window's head fields, partner and kept head as stored (after a
// position write found the head written elsewhere: the address, terms or
// partner another workstation changed are the ones the next OK books with).
// `HeadFields::AsTyped` keeps what the user typed into the head fields (the
// head's own save was refused and the typing is taken up again with OK).
enum class HeadFields { AsStored, AsTyped };
void ShowChangedDocumentAsStored(OpenDocumentRecord& document, DocumentKind kind, const QString& whatHappened,
                                 HeadFields headFields = HeadFields::AsStored);
// The head of document `number` as stored, shown in the desk window of
// `kind` (nothing when it is not open); the focus stays where it is.
void ShowStoredHeadOnDesk(DocumentKind kind, const QString& number);
// A write of the window found its document `number` deleted at another
// workstation since it was shown (or another document made under its
// number), and booked nothing: the number stays used, the window says
// "<Beleg> <Nr> wurde inzwischen in einem anderen Fenster oder an einem
// anderen Arbeitsplatz gelöscht."
// and ends its work on it: the desk window closes (the InfoCenter shows
// what is stored), a touch window begins a new document.
void CloseDocumentDeletedElsewhere(const DocumentState& state, DocumentKind kind, const QString& number);
// Before the window acts on the document it shows by reading it (a position
// taken up for change or deleted, the print, the delivery-address, text and
// calculation dialogs): when the document was deleted at another workstation
// since it was shown (or another document took its number), the window says
// so and ends its work on it as every write does
// (CloseDocumentDeletedElsewhere), so that no document that is gone stays
// shown. False then, and after a failed read (reported); a document changed
// elsewhere is acted on as it is stored.
bool MayActOnShownDocument(const DocumentState& state, DocumentKind kind, const QString& number);
// Tells that a settled invoice is open again after its total changed, with
// the amount now open, and that an invoice is over-settled (paid and
// written off beyond its new total) by `overSettledBy`; nothing for an
// empty text.
void ReportReopenedInvoice(const QString& number, const QString& openAmount, const QString& overSettledBy);
// The documents made from a delivery note or order as the user knows them
// ("Rechnung 5, Barverkauf 7"), with the document names the shop chose.
QString LinkedDocumentsText(const std::vector<documents::LinkedSale>& documents);

// Why `number` is not given to a new document ("Belegnummer 4 ist bereits
// vorhanden!", issued before, or named by an invoice's link), ending in a
// line break: the desk's refusal and the follow-up's question alike.
MessageText NumberRefusalText(const QString& number, const NumberRefusal& refusal);

// The head step of the save command: reads the head fields, stores a new
// head with its number or the changed head, and opens the position entry.
// False when the save command must end (number refused or missing, or the
// head could not be stored).
bool RunHeadStep(DocumentKind kind);

// The head step and the delivery charge it brings: what OK does before the
// first position, and what taking up an article does on a stored document
// opened for change whose head was not stored yet.
bool StoreHeadBeforePositions(DocumentKind kind);

// The save command of the OK button.
void RunDocumentSave(DocumentKind kind);

// The partner number whose address and terms the window of `kind` shows:
// the one last taken up from its partner field, or the stored document's
// when one is opened. Leaving the partner field loads the partner's address
// and terms only when the field names another partner, so that a stored
// (and perhaps edited) address is never overwritten by passing the field.
// Empty for a new document.
QString LoadedPartnerNo(DocumentKind kind);
void SetLoadedPartnerNo(DocumentKind kind, const QString& number);

// Says why a position of an invoice or cash sale made from delivery notes
// `notes` is not deleted or lowered: they delivered the goods it bills
// (the desk and the touch entry).
void ReportDeliveryUnbilled(const QStringList& notes);

// Installs the field handlers of the eight windows (document_field_handlers.cpp).
void InstallDocumentFieldHandlers();

} // namespace vendrana::loop
