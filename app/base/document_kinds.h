#pragma once
// The vocabulary that all document code shares: the eight document kinds, the
// constant table of what belongs to each kind, the numbering of the controls of
// a document window relative to the kind code, the stored status values and
// the columns of head and position rows.
//
// A kind's code is at the same time the control base of its desk window and
// the value OpenDocument.CurrentDocBase holds while that window is in front.
// Code 0 is a real kind (PurchaseOrder): there is no "no kind" value, lookups
// that may find nothing return std::optional.
//
// This library depends on Qt Core only. Lookups that need the logged-in
// session's settings or labels take them as arguments; app/shell/settings.h
// offers wrappers that read the process-wide records.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

namespace vendrana {

enum class DocumentKind : int {
    Quote = 6000,
    Order = 7000,
    DeliveryNote = 2000,
    Invoice = 3000,
    CashSale = 4000,
    Inquiry = 9500,
    PurchaseOrder = 0,
    IncomingInvoice = 9000,
};

// Whose number the head carries.
enum class PartnerKind { Customer, Supplier };

// What saving a position of the kind does to the article's figures.
enum class StockEffect {
    None,     // quotes and inquiries: nothing (no `Lager` column)
    Reserve,  // orders: Artikel.Reserviert rises
    OnOrder,  // purchase orders: Artikel.Bestellt rises
    Issue,    // delivery notes, invoices, cash sales: stock falls, journal row
    Receive,  // incoming invoices: stock rises, journal row
};

// The head column `Status`.
enum class DocumentStatus { Open, Done, PartlyDelivered };

// "offen", "erledigt", "teilgeliefert".
QString DocumentStatusText(DocumentStatus status);
// The status of a stored text; std::nullopt for anything else.
std::optional<DocumentStatus> DocumentStatusFromText(const QString& text);

// One row of the constant kind table. Texts are UTF-8 literals.
struct DocumentKindInfo {
    DocumentKind kind;
    int code;                   // == static_cast<int>(kind)
    int touchDocBase;           // control base in the touch document entry window
    const char* shortCode;      // "AN", "AB", ... ; counter column = shortCode + "_BelegNr"
    const char* headTable;
    const char* positionTable;
    const char* counterColumn;  // column of the single `Einstellungen` row
    PartnerKind partnerKind;    // Inquiry: Supplier unless print option 8 is set
    bool partnerByPrintOption;  // true for Inquiry only
    StockEffect stockEffect;
    int labelIndex;             // index into DocLabels.DocLabel and Settings.PrintPictureByType
    int negativeLabelIndex;     // label of a document with a negative total; 0: none
    int deskWindow;             // window number of the kind's content window
    const char* windowTitle;
    const char* statusText;     // field 1 of status bar 90 while the window is open
    int colourEntry;            // index into Settings.AreaColours (1-based)
    int infoCenterList;         // control number of the kind's InfoCenter list (code + 150)
    bool salesKind;             // the first five kinds

    QString ShortCode() const { return QString::fromUtf8(shortCode); }
    QString HeadTable() const { return QString::fromUtf8(headTable); }
    QString PositionTable() const { return QString::fromUtf8(positionTable); }
    QString CounterColumn() const { return QString::fromUtf8(counterColumn); }
    // The column of the single `Einstellungen` row that keeps the highest
    // number of the kind that left the shop (app/base/document_numbering.h).
    QString IssuedColumn() const { return ShortCode() + QStringLiteral("_Ausgegeben"); }
    QString WindowTitle() const { return QString::fromUtf8(windowTitle); }
    QString StatusText() const { return QString::fromUtf8(statusText); }
    // The head column that holds the partner number: `Kundennummer` for the
    // sales kinds, `LiefNr` for the purchase kinds (an inquiry keeps it in
    // `LiefNr` whoever its partners are).
    QString PartnerColumn() const;
};

// The eight kinds in canonical order (Quote, Order, DeliveryNote, Invoice,
// CashSale, Inquiry, PurchaseOrder, IncomingInvoice). The InfoCenter lists and
// every search over the tables of all kinds go in this order.
const std::array<DocumentKindInfo, 8>& DocumentKindTable();
const std::array<DocumentKind, 8>& CanonicalKindOrder();

// The row of a kind.
const DocumentKindInfo& KindInfo(DocumentKind kind);

// The kind whose code or whose touch base equals `docBase` (3000 and 8300 both
// give Invoice). std::nullopt for any other value.
std::optional<DocumentKind> KindOfDocBase(int docBase);
// True when `docBase` is a touch base (8200 .. 8900 of the table).
bool IsTouchDocBase(int docBase);

// The kind of a desk window number (13, 17, 21, 25, 29, 33, 37, 38);
// std::nullopt for every other window.
std::optional<DocumentKind> KindOfWindow(int windowNo);

// The kind whose label index (1..8) is `labelIndex`; std::nullopt otherwise.
std::optional<DocumentKind> KindOfLabelIndex(int labelIndex);

// Partner kind by the rule: sales kinds customers, PurchaseOrder and
// IncomingInvoice suppliers, Inquiry customers while print option 8
// ("Belegart 'Anfrage' mit Kunden-Adressen") is set, else suppliers.
PartnerKind PartnerKindOf(DocumentKind kind, bool inquiryToCustomers);

// Caption of control +0: "Kundennummer" or "Lief.-Nr.".
QString PartnerCaption(PartnerKind partner);
// Table, key column and head column of a partner kind.
QString PartnerTable(PartnerKind partner);     // "Kunden" / "Lieferanten"
QString PartnerKeyColumn(PartnerKind partner); // "Kundennummer" / "LiefNr"

// The label index under which a document is printed: the negative-total
// label for a delivery note, invoice or cash sale whose total is below 0,
// else the kind's own label index.
int PrintLabelIndex(DocumentKind kind, double netTotal);

// Offsets of the controls of a document window. Control number = base (the
// kind code, or the touch base in the touch window) + offset. The same offset
// has the same role in all eight windows.
enum DocControlOffset : int {
    DocCaptionPartnerNo = 0,
    DocCaptionNumber = 1,
    DocCaptionDate = 2,
    DocCaptionDeliveryTerms = 3,
    DocCaptionPaymentTerms = 4,
    DocFieldNetTotal = 5,
    DocFieldGrossTotal = 6,
    DocCaptionStaff = 7,
    DocCaptionArticleNo = 8,
    DocCaptionQuantity = 9,
    DocCaptionNetPrice = 10,
    DocCaptionDiscounts = 11,
    DocCaptionPosNo = 12,
    DocCaptionStoragePlace = 13,
    DocCaptionUnit = 14,
    DocCaptionVatRate = 15,
    DocCaptionGrossPrice = 16,
    DocCaptionPositionNet = 17,
    DocCaptionStock = 18,
    DocCaptionProject = 19,
    DocFieldPartnerNo = 20,
    DocFieldNumber = 21,
    DocFieldDate = 22,
    DocFieldDeliveryTerms = 23,
    DocFieldPaymentTerms = 24,
    DocFieldStaff = 25,
    DocFieldArticleNo = 28,
    DocFieldQuantity = 29,
    DocFieldNetPrice = 30,
    DocFieldDiscount1 = 31,
    DocFieldDiscount2 = 32,
    DocFieldStoragePlace = 33,
    DocFieldUnit = 34,
    DocFieldVatRate = 35,
    DocFieldGrossPrice = 36,
    DocFieldPositionNet = 37,
    DocFieldStock = 38,
    DocFieldPosNo = 39,
    DocFieldAddress = 40,
    DocFieldArticleText = 41,
    DocFieldPicture = 45,
    DocFieldSupplierInvoiceNo = 46,    // IncomingInvoice only
    DocFieldSupplierDeliveryNo = 47,   // IncomingInvoice only
    DocCaptionSupplierInvoiceNo = 48,  // IncomingInvoice only
    DocCaptionSupplierDeliveryNo = 49, // IncomingInvoice only
    DocListPositions = 50,
    DocBoxTotals = 51,
    DocCaptionNet = 52,
    DocCaptionGross = 53,
    DocCaptionTotal = 54,
    DocFieldProject = 59,
    DocButtonHome = 80,
    DocButtonMail = 81,
    DocButtonDocuments = 82,
    DocButtonOkIdle = 89,
    DocButtonPartnerSearch = 90,
    DocButtonArticleSearch = 91,
    DocButtonDeliveryAddress = 92,
    DocButtonTexts = 93,
    DocButtonCalculation = 96,  // sales kinds, with UserRight::RightPurchasePrices
    DocButtonPrint = 97,
    DocButtonOk = 98,
    DocButtonCancel = 99,
    DocListInfoCenter = 150,    // on the InfoCenter, not in the document window
};

// base + offset.
constexpr int DocControl(int base, DocControlOffset offset) { return base + static_cast<int>(offset); }
constexpr int DocControl(DocumentKind kind, DocControlOffset offset)
{
    return static_cast<int>(kind) + static_cast<int>(offset);
}

// True when the desk window of `kind` has a control at `offset` (the four
// supplier-document fields exist only for IncomingInvoice, the calculation
// button only for the sales kinds; offsets without a role have none).
bool KindHasControl(DocumentKind kind, DocControlOffset offset);
// True when `offset` names a control of some document window.
bool IsDocControlOffset(int offset);

// The columns of the head and position tables of a kind, in the order of a
// freshly created database. Document code reads rows by column name. A
// head's list keys (app/base/list_sort_keys.h), which the schema adds after
// these, are no column of the document: a copy of a head leaves them out.
const QStringList& HeadColumns(DocumentKind kind);
const QStringList& PositionColumns(DocumentKind kind);
bool HeadHasColumn(DocumentKind kind, QStringView column);
bool PositionHasColumn(DocumentKind kind, QStringView column);

// One row of a head table, every column text. Members not present in a
// kind's table stay empty. `Aenderung` is the change mark (an integer; see
// HeadFingerprint), empty where it is NULL.
struct DocumentHead {
    QString BelegNr, Datum, Kundennummer, LiefNr, Adresse, LK, ZK, Status, Betrag, Inklusive,
        Kopftext, Fusstext, Lieferadresse, Benutzer, Projekt, Zahlung, Mahnstufe, Lieferschein,
        Rechnung, Aenderung;
    // The till that rang a cash sale up (`Kasse`); empty for a sale of the
    // desk and for one stored before tills were named.
    QString Kasse;
};

// One row of a position table, every column text.
struct DocumentPosition {
    QString BelegNr, PosNr, ArtNr, Artikelbezeichnung, Menge, Preis, Rabatt, Rabatt2, Mwst, ME,
        Gesamt, Brutto, Mwst_Betrag, EK, Unterlager, Setartikel, EAN, SN, Lager, Rueckstand,
        Liefermenge, Bestellmenge, AuftragsNr;
};

// What tells a stored document from a later one that took its number (a
// deleted last number is given again), and its state from a later one: its
// partner, address and date and its change mark (`Aenderung`: the high half
// the head's identity, given once when it was made; the low half raised by
// every write of the head or its positions; 0 for a head of an older
// release) as a window read them from the head row or last wrote them
// itself. A window compares it with the stored head before each write by
// number.
struct HeadFingerprint {
    QString partnerNo, Adresse, Datum;
    qint64 mark = 0;
    bool operator==(const HeadFingerprint&) const = default;
    // The identity in the mark: 0 for a head made before marks were kept.
    qint64 Identity() const { return mark >> 32; }
};
HeadFingerprint FingerprintOf(DocumentKind kind, const DocumentHead& head);

// Position number of the delivery-charge position.
inline constexpr int DeliveryChargePosNo = 9999;

// The delivery-note numbers a sale head's `Lieferschein` link names
// ("Lieferschein Nr. 17, 18" gives 17 and 18); empty for no link. Only a
// conversion writes such a link (with the bookings and statuses it implies).
QStringList DeliveryNotesOfLink(const QString& lieferschein);

} // namespace vendrana
