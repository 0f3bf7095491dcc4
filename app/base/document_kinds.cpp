/*
 * Implements the lookups over the constant table of the eight document kinds and the column lists
 * of their head and position tables. Every lookup walks kKinds in canonical order and returns the
 * first matching row. The column lists are indexed through IndexOf by a kind's position in kKinds,
 * so the kind table and both column tables must stay in one order. The column lists are built
 * once, on first use, as function-local statics. The remaining functions map status texts, partner
 * kinds, print labels and control offsets, and pick apart a head's `Lieferschein` link.
 */
#include "app/base/document_kinds.h"

#include "app/base/windows/documents.h"

namespace vendrana {

namespace {

using enum DocumentKind;

// Canonical order. Label indexes follow the order of `Bezeichnungen`
// (Angebot, Auftrag, Lieferschein, Rechnung, Barverkauf, Bestellung,
// Eingangsrechnung, Anfrage), which is not the canonical order.
constexpr std::array<DocumentKindInfo, 8> kKinds{{
    {Quote, 6000, 8600, "AN", "Angebote_Head", "Angebote_Pos", "AN_BelegNr", PartnerKind::Customer, false,
     StockEffect::None, 1, 0, QuoteDocumentWindowNo, "Angebot", "Belegverwaltung Angebot", 1, 6150, true},
    {Order, 7000, 8700, "AB", "Auftrag_Head", "Auftrag_Pos", "AB_BelegNr", PartnerKind::Customer, false,
     StockEffect::Reserve, 2, 0, OrderDocumentWindowNo, "Auftrag", "Belegverwaltung Auftrag", 2, 7150, true},
    {DeliveryNote, 2000, 8400, "LS", "Lieferschein_Head", "Lieferschein_Pos", "LS_BelegNr",
     PartnerKind::Customer, false, StockEffect::Issue, 3, 9, DeliveryNoteDocumentWindowNo, "Lieferschein",
     "Belegverwaltung Lieferschein", 3, 2150, true},
    {Invoice, 3000, 8300, "RE", "Rechnung_Head", "Rechnung_Pos", "RE_BelegNr", PartnerKind::Customer, false,
     StockEffect::Issue, 4, 10, InvoiceDocumentWindowNo, "Rechnung", "Belegverwaltung Rechnung", 4, 3150, true},
    {CashSale, 4000, 8200, "BV", "Barverkauf_Head", "Barverkauf_Pos", "BV_BelegNr", PartnerKind::Customer,
     false, StockEffect::Issue, 5, 11, CashSaleDocumentWindowNo, "Barverkauf", "Belegverwaltung Barverkauf", 5, 4150, true},
    {Inquiry, 9500, 8500, "AF", "Anfrage_Head", "Anfrage_Pos", "AF_BelegNr", PartnerKind::Supplier, true,
     StockEffect::None, 8, 0, InquiryDocumentWindowNo, "Anfrage", "Belegverwaltung Anfrage", 6, 9650, false},
    {PurchaseOrder, 0, 8800, "BE", "Bestellung_Head", "Bestellung_Pos", "BE_BelegNr", PartnerKind::Supplier,
     false, StockEffect::OnOrder, 6, 0, PurchaseOrderDocumentWindowNo, "Bestellung", "Belegverwaltung Bestellung", 6, 150, false},
    {IncomingInvoice, 9000, 8900, "ER", "ER_Head", "ER_Pos", "ER_BelegNr", PartnerKind::Supplier, false,
     StockEffect::Receive, 7, 0, IncomingInvoiceDocumentWindowNo, "Eingangsrechnung", "Belegverwaltung Eingangsrechnung", 6, 9150, false},
}};

// The same eight kinds as the rows of kKinds, in the same order; CanonicalKindOrder hands it out
// to callers that need only the kinds.
constexpr std::array<DocumentKind, 8> kOrder{Quote, Order, DeliveryNote, Invoice,
                                             CashSale, Inquiry, PurchaseOrder, IncomingInvoice};

// Position of a kind's row in kKinds, found by a linear search over the eight rows; it is also the
// kind's index into the head and position column tables.
int IndexOf(DocumentKind kind)
{
    for (int i = 0; i < 8; ++i)
        if (kKinds[static_cast<std::size_t>(i)].kind == kind)
            return i;
    // A value outside the enumerators would get the Quote row.
    return 0; // every enumerator is in the table
}

// Splits a comma list of Latin-1 column names exactly as written, with no trimming, so the
// literals below carry no spaces.
QStringList Split(const char* columns)
{
    return QString::fromLatin1(columns).split(QLatin1Char(','));
}

// Columns of the tables of a freshly created database, per kind in canonical order.
const std::array<QStringList, 8>& HeadColumnTable()
{
    // Built once on the first call. Row i belongs to the kind at kKinds[i]. The first five rows
    // name the partner `Kundennummer`, the last three `LiefNr`. Invoice, CashSale and
    // IncomingInvoice add columns of their own, such as `Zahlung`, `Kasse` or `Rechnung`.
    static const std::array<QStringList, 8> table{
        Split("BelegNr,Datum,Kundennummer,Adresse,LK,ZK,Status,Betrag,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Benutzer,Projekt,Aenderung"),
        Split("BelegNr,Datum,Kundennummer,Adresse,LK,ZK,Status,Betrag,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Benutzer,Projekt,Aenderung"),
        Split("BelegNr,Datum,Kundennummer,Adresse,LK,ZK,Status,Betrag,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Benutzer,Projekt,Aenderung"),
        Split("BelegNr,Datum,Kundennummer,Adresse,LK,ZK,Status,Betrag,Zahlung,Inklusive,Mahnstufe,"
              "Kopftext,Fusstext,Lieferadresse,Lieferschein,Benutzer,Projekt,Aenderung"),
        Split("BelegNr,Datum,Kundennummer,Adresse,LK,ZK,Status,Betrag,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Lieferschein,Benutzer,Projekt,Kasse,Aenderung"),
        Split("BelegNr,Datum,LiefNr,Adresse,LK,ZK,Status,Betrag,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Benutzer,Projekt,Aenderung"),
        Split("BelegNr,Datum,LiefNr,Adresse,LK,ZK,Status,Betrag,Kopftext,Fusstext,Lieferadresse,"
              "Benutzer,Inklusive,Projekt,Aenderung"),
        Split("BelegNr,Datum,LiefNr,Adresse,LK,ZK,Status,Betrag,Zahlung,Inklusive,Kopftext,Fusstext,"
              "Lieferadresse,Lieferschein,Benutzer,Rechnung,Projekt,Aenderung"),
    };
    return table;
}

// Same order as the head table. Only Order has `Rueckstand`; DeliveryNote and CashSale have
// `Bestellmenge` and `AuftragsNr`; PurchaseOrder and IncomingInvoice have `Liefermenge`; Quote and
// Inquiry have no `Lager`.
const std::array<QStringList, 8>& PositionColumnTable()
{
    static const std::array<QStringList, 8> table{
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,EK,Brutto,"
              "Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,Rueckstand,EK,"
              "Lager,Brutto,Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,Bestellmenge,"
              "AuftragsNr,EK,Lager,Brutto,Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,EK,Lager,Brutto,"
              "Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,Bestellmenge,"
              "AuftragsNr,EK,Lager,Brutto,Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,EK,Brutto,"
              "Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,Liefermenge,EK,"
              "Lager,Brutto,Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
        Split("BelegNr,PosNr,ArtNr,Artikelbezeichnung,Menge,Preis,Rabatt,Mwst,ME,Gesamt,Liefermenge,EK,"
              "Lager,Brutto,Mwst_Betrag,Rabatt2,Setartikel,EAN,Unterlager,SN"),
    };
    return table;
}

// Case-insensitive, so "belegnr" finds `BelegNr`; an empty list gives false.
bool ContainsColumn(const QStringList& columns, QStringView column)
{
    for (const QString& c : columns)
        if (QStringView(c).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString DocumentStatusText(DocumentStatus status)
{
    switch (status) {
    case DocumentStatus::Open: return QStringLiteral("offen");
    case DocumentStatus::Done: return QStringLiteral("erledigt");
    case DocumentStatus::PartlyDelivered: return QStringLiteral("teilgeliefert");
    }
    // Reached only by a value outside the three enumerators; the empty text is matched by no
    // status in DocumentStatusFromText.
    return {};
}

// Formats each status and compares exactly, case included, so "Offen" or " offen" give
// std::nullopt, and the two functions cannot drift apart.
std::optional<DocumentStatus> DocumentStatusFromText(const QString& text)
{
    for (DocumentStatus s : {DocumentStatus::Open, DocumentStatus::Done, DocumentStatus::PartlyDelivered})
        if (DocumentStatusText(s) == text)
            return s;
    return std::nullopt;
}

// Decided by salesKind, not by partnerKind, so the print option that gives an inquiry customers
// does not move its column.
QString DocumentKindInfo::PartnerColumn() const
{
    return salesKind ? QStringLiteral("Kundennummer") : QStringLiteral("LiefNr");
}

const std::array<DocumentKindInfo, 8>& DocumentKindTable() { return kKinds; }
const std::array<DocumentKind, 8>& CanonicalKindOrder() { return kOrder; }

// Always finds a row, because IndexOf gives an index for every kind.
const DocumentKindInfo& KindInfo(DocumentKind kind)
{
    return kKinds[static_cast<std::size_t>(IndexOf(kind))];
}

// First match in canonical order wins. PurchaseOrder's code is 0, so a docBase of 0 gives
// PurchaseOrder rather than std::nullopt.
std::optional<DocumentKind> KindOfDocBase(int docBase)
{
    for (const DocumentKindInfo& info : kKinds)
        if (info.code == docBase || info.touchDocBase == docBase)
            return info.kind;
    return std::nullopt;
}

// Only the touchDocBase column is searched, so a kind code such as 3000 gives false.
bool IsTouchDocBase(int docBase)
{
    for (const DocumentKindInfo& info : kKinds)
        if (info.touchDocBase == docBase)
            return true;
    return false;
}

std::optional<DocumentKind> KindOfWindow(int windowNo)
{
    for (const DocumentKindInfo& info : kKinds)
        if (info.deskWindow == windowNo)
            return info.kind;
    return std::nullopt;
}

// The table's label indexes are 1 to 8, each once, so at most one row matches; 0 or 9 give
// std::nullopt.
std::optional<DocumentKind> KindOfLabelIndex(int labelIndex)
{
    for (const DocumentKindInfo& info : kKinds)
        if (info.labelIndex == labelIndex)
            return info.kind;
    return std::nullopt;
}

// Only Inquiry sets partnerByPrintOption, so the flag changes nothing for the other kinds: (Order,
// false) is Customer, (Inquiry, false) Supplier, (Inquiry, true) Customer.
PartnerKind PartnerKindOf(DocumentKind kind, bool inquiryToCustomers)
{
    const DocumentKindInfo& info = KindInfo(kind);
    if (info.partnerByPrintOption && inquiryToCustomers)
        return PartnerKind::Customer;
    return info.partnerKind;
}

QString PartnerCaption(PartnerKind partner)
{
    return partner == PartnerKind::Customer ? QStringLiteral("Kundennummer") : QStringLiteral("Lief.-Nr.");
}

QString PartnerTable(PartnerKind partner)
{
    return partner == PartnerKind::Customer ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten");
}

QString PartnerKeyColumn(PartnerKind partner)
{
    return partner == PartnerKind::Customer ? QStringLiteral("Kundennummer") : QStringLiteral("LiefNr");
}

// A total of exactly 0 keeps the kind's own label. For example, an Invoice with -12.5 gives 10,
// its negativeLabelIndex; a Quote with -12.5 gives 1, because its negativeLabelIndex is 0.
int PrintLabelIndex(DocumentKind kind, double netTotal)
{
    const DocumentKindInfo& info = KindInfo(kind);
    if (netTotal < 0 && info.negativeLabelIndex != 0)
        return info.negativeLabelIndex;
    return info.labelIndex;
}

// Accepts 0 to 99 except the offsets without an enumerator, plus 150. For example, 45 (picture)
// gives true, while 44 and 100 give false.
bool IsDocControlOffset(int offset)
{
    if (offset < 0 || offset > 150)
        return false;
    if (offset == DocListInfoCenter)
        return true;
    if (offset > 99)
        return false;
    // These ranges are exactly the offsets between enumerators that have no role, so a new
    // enumerator placed in a gap must be taken out of this list.
    if (offset == 26 || offset == 27 || (offset >= 42 && offset <= 44) || (offset >= 55 && offset <= 58) ||
        (offset >= 60 && offset <= 79) || (offset >= 83 && offset <= 88) || offset == 94 || offset == 95)
        return false;
    return true;
}

bool KindHasControl(DocumentKind kind, DocControlOffset offset)
{
    // The InfoCenter list lives on the InfoCenter, so no document window has offset 150.
    if (!IsDocControlOffset(offset) || offset == DocListInfoCenter)
        return false;
    // Offsets 46 to 49 are the supplier invoice and delivery number fields and their captions.
    if (offset >= DocFieldSupplierInvoiceNo && offset <= DocCaptionSupplierDeliveryNo)
        return kind == DocumentKind::IncomingInvoice;
    // DocButtonCalculation gives true for Quote and false for PurchaseOrder, whose salesKind is
    // false.
    if (offset == DocButtonCalculation)
        return KindInfo(kind).salesKind;
    return true;
}

// Returns a reference into the static table, valid for the rest of the run.
const QStringList& HeadColumns(DocumentKind kind)
{
    return HeadColumnTable()[static_cast<std::size_t>(IndexOf(kind))];
}

const QStringList& PositionColumns(DocumentKind kind)
{
    return PositionColumnTable()[static_cast<std::size_t>(IndexOf(kind))];
}

bool HeadHasColumn(DocumentKind kind, QStringView column)
{
    return ContainsColumn(HeadColumns(kind), column);
}

bool PositionHasColumn(DocumentKind kind, QStringView column)
{
    return ContainsColumn(PositionColumns(kind), column);
}

// Uses the kind's partner column, so an Inquiry's fingerprint carries LiefNr even when its
// partners are customers.
HeadFingerprint FingerprintOf(DocumentKind kind, const DocumentHead& head)
{
    const bool supplier = KindInfo(kind).PartnerColumn() == QLatin1String("LiefNr");
    // An empty or non-numeric `Aenderung` gives mark 0 through toLongLong, the same as a head of
    // an older release.
    return {supplier ? head.LiefNr : head.Kundennummer, head.Adresse, head.Datum, head.Aenderung.toLongLong()};
}

// For example, " Lieferschein Nr. 5,,6 " gives "5" and "6". A text without "Nr." is split whole,
// and an empty text gives an empty list.
QStringList DeliveryNotesOfLink(const QString& lieferschein)
{
    QString numbers = lieferschein.trimmed();
    const QString prefix = QStringLiteral("Nr.");
    // Only the first "Nr." counts, matched case-sensitively; everything before it is dropped.
    if (const qsizetype at = numbers.indexOf(prefix); at >= 0)
        numbers = numbers.mid(at + prefix.size());
    QStringList result;
    for (const QString& part : numbers.split(QLatin1Char(',')))
        if (!part.trimmed().isEmpty())
            result << part.trimmed();
    return result;
}

} // namespace vendrana
