/*
 * Reads one stored document from the database into a DocumentPrintData and draws it into the
 * printer chosen in the print dialog. PrintStoredDocuments reads every chosen document first and
 * stops on the first failed read or vanished document. Only then does it open one print job, load
 * the company logo once, record the numbers as issued and draw each document once per copy with
 * DocumentPainter. DocumentPainter moves a cursor down the page, breaks pages and draws the
 * company footer through DrawCompanyFooter. Reading and drawing rely on the shared Settings,
 * CompanyData and Session records and on the print layer's current font and drawing mode. Callers
 * turn the resulting PrintOutcome into messages (ReportPrintOutcome) or into one text
 * (PrintDocument).
 */
#include "app/documents/print/document_print.h"

#include "app/base/document_kinds.h"
#include "app/base/field_rules.h"
#include "app/base/message_places.h"
#include "app/base/payment_days.h"
#include "app/shell/shared_state.h"
#include "app/documents/gone_document.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/print/document_print_store.h"
#include "app/shell/number_counter_store.h"
#include "platform/db/database.h"
#include "platform/print/print.h"
#include "platform/ui/picture_files.h"

#include <QBuffer>
#include <QDate>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <cmath>

namespace vendrana::documents::print {

namespace pp = platform::print;
using platform::Money;

namespace {

// A position's VAT rate as printed: in the short form every VAT-rate column
// stores now, so that a document holding rows stored earlier as "19.00"
// prints one rate one way ("19%"); a text that is no number as it stands.
QString PrintedVatRate(const QString& stored)
{
    // The text is trimmed before parsing, so a stored " 19.00 " still gets the short form; a blank
    // or a word fails to parse and is printed unchanged.
    const std::optional<Money> rate = Money::Parse(stored.trimmed(), true);
    return rate ? VatRateText(*rate) : stored;
}

// Place numbers of the reads, shown with a failed read's database error.
constexpr int kPlaceLabels = PlaceDocumentPrintLabels;
constexpr int kPlaceCurrency = PlaceDocumentPrintCurrency;
constexpr int kPlaceHead = PlaceDocumentPrintHead;
constexpr int kPlacePartnerUid = PlaceDocumentPrintPartnerUid;
constexpr int kPlacePaymentTerms = PlaceDocumentPrintPaymentTerms;
constexpr int kPlacePositions = PlaceDocumentPrintPositions;
constexpr int kPlaceCompany = PlaceDocumentPrintCompany;
constexpr int kPlaceSetType = PlaceDocumentPrintSetType;
constexpr int kPlaceArticlePicture = PlaceDocumentPrintArticlePicture;

// Looks up a print label by key in the labels read from the database; a missing key gives an empty
// string, so the printed line then starts with ": " and its value.
QString Label(const DocumentPrintData& d, const char* key)
{
    auto it = d.labels.find(QString::fromUtf8(key));
    return it == d.labels.end() ? QString() : it->second;
}

// Gives the full path of a readable picture in the "Anwenderdaten" folder under the data folder,
// or an empty string when the name is blank, carries any folder part, or the file cannot be read.
QString PictureFile(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QString();
    QString folder = AppEnvironment.DataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Only a plain file name inside the user-data folder is used.
    const QString file = QFileInfo(name).fileName();
    // A name with folder parts such as "../x.png" or "sub/x.png" has the file name "x.png", which
    // differs from the name, so it is refused.
    if (file.isEmpty() || file != name.trimmed())
        return QString();
    const QString path = folder + QStringLiteral("Anwenderdaten/") + file;
    return QFileInfo(path).isReadable() ? path : QString();
}

}  // namespace

// Turns the copies setting into the number of times each document is drawn: the setting counts
// copies beyond the first. A blank or non-numeric text gives 1, a negative number gives 0 (nothing
// printed), "0" gives 1, "2" gives 3, and "150" is capped at 99 to give 100.
int JobCountForCopies(const QString& docCopies)
{
    const QString t = docCopies.trimmed();
    if (t.isEmpty())
        return 1;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return 1;
    return n < 0 ? 0 : std::min(n, 99) + 1;
}

namespace {

// ReadDocumentForPrint makes the printed data of the store's reads. Every
// read has its own place number; each step returns false after the first
// failure, which it records in the data (a half-read document is never
// printed).

template <typename Read>
bool ReadFailed(DocumentPrintData& d, const Read& read, int place)
{
    // Works for any read result that has ok and error members; only the failing read writes
    // readFailure, so the first failure recorded is the one reported.
    if (read.ok)
        return false;
    d.readFailure = PrintReadFailure{place, read.error};
    return true;
}

bool ReadLabels(int conn, DocumentPrintData& d)
{
    openitems::LabelsRead read = openitems::ReadPrintLabels(conn);
    // The labels are taken even from a failed read; the failure recorded below keeps the data from
    // being printed.
    d.labels = std::move(read.labels);
    return !ReadFailed(d, read, kPlaceLabels);
}

bool ReadCurrency(int conn, DocumentPrintData& d)
{
    const PrintTextRead read = ReadPrintCurrency(conn);
    // A found currency overwrites the global setting before the failure check; when none is found,
    // the currency already in Settings is printed.
    if (read.found)
        Settings.Currency = read.text;
    if (ReadFailed(d, read, kPlaceCurrency))
        return false;
    d.Currency = Settings.Currency;
    return true;
}

bool ReadHead(int conn, DocumentKind kind, const QString& number, DocumentPrintData& d)
{
    const PrintHeadRead read = ReadPrintHead(conn, kind, number);
    // When no head row is found, headFound stays false and the fields stay empty;
    // PrintStoredDocuments treats that as a deleted document, not as a read failure.
    if (read.found) {
        const StoredPrintHead& h = read.head;
        d.headFound = true;
        d.PartnerNo = h.PartnerNo;
        d.Datum = h.Datum;
        d.LK = h.LK;
        d.ZK = h.ZK;
        d.Betrag = h.Betrag;
        d.Inklusive = h.Inklusive;
        d.Benutzer = h.Benutzer;
        d.Projekt = h.Projekt;
        d.Kopftext = h.Kopftext;
        d.Fusstext = h.Fusstext;
        d.Adresse = h.Adresse;
        d.Lieferadresse = h.Lieferadresse;
        // The stored delivery note field holds the supplier's delivery note number on incoming
        // invoices; on every other kind it is a reference that DrawTable prints above the rows of
        // an invoice.
        if (kind == DocumentKind::IncomingInvoice) {
            d.SupplierDeliveryNoteNo = h.Lieferschein;
            d.SupplierInvoiceNo = h.Rechnung;
        } else {
            d.DeliveryNoteRef = h.Lieferschein;
        }
    }
    return !ReadFailed(d, read, kPlaceHead);
}

bool ReadUid(int conn, DocumentKind kind, DocumentPrintData& d)
{
    // Without a partner number there is nothing to look up, which is not a failure.
    if (d.PartnerNo.isEmpty())
        return true;
    // The document kind, together with the option for inquiries to customers, decides whether the
    // number is looked up as a customer or as a supplier.
    const PartnerKind partner = PartnerKindOf(kind, PrintOptionSet(PrintOption::PrintOptInquiryToCustomers));
    const PrintTextRead read = ReadPartnerUid(conn, partner, d.PartnerNo);
    if (read.found)
        d.PartnerUid = read.text;
    return !ReadFailed(d, read, kPlacePartnerUid);
}

// The document's date plus the net days of its payment terms.
bool ReadPaymentDate(int conn, DocumentPrintData& d)
{
    int days = 0;
    // Without payment terms the payment date is the document date itself, with no read.
    if (!d.ZK.isEmpty()) {
        const PrintTextRead read = ReadPaymentNetDays(conn, d.ZK);
        if (read.found)
            days = WholePaymentDays(read.text);
        if (ReadFailed(d, read, kPlacePaymentTerms))
            return false;
    }
    // A date that does not parse as "dd.MM.yyyy" is printed unchanged as the payment date,
    // whatever the net days are.
    const QDate date = QDate::fromString(d.Datum, QStringLiteral("dd.MM.yyyy"));
    d.PaymentDate = date.isValid() ? date.addDays(days).toString(QStringLiteral("dd.MM.yyyy")) : d.Datum;
    return true;
}

// The positions in stored order, and the net and VAT sums by rate.
bool ReadPositions(int conn, DocumentKind kind, const QString& number, DocumentPrintData& d)
{
    // Needs a valid document kind and number; rows are converted even when the read failed, since
    // the recorded failure discards the whole data anyway.
    const PrintPositionsRead read = ReadPrintPositions(conn, kind, number);
    for (const StoredPrintPosition& row : read.rows) {
        PrintedPosition p;
        p.PosNr = row.PosNr.trimmed();
        p.ArtNr = row.ArtNr;
        // The quantity is reformatted with the quantity decimals clamped to 0 through 6, so a
        // setting of 9 prints 6 decimals and a negative one prints none.
        p.Menge = Money::ReadStored(row.Menge).ToText(std::clamp(Settings.QtyDecimals, 0, 6));
        p.Preis = row.Preis;
        p.Rabatt = row.Rabatt;
        p.Rabatt2 = row.Rabatt2;
        p.Gesamt = row.Gesamt;
        p.ME = row.ME;
        // Only delivery notes print the ordered quantity beside the delivered one
        // (DrawQuantities).
        if (kind == DocumentKind::DeliveryNote)
            p.Bestellmenge = row.Bestellmenge;
        p.Setartikel = row.Setartikel;
        p.EAN = row.EAN;
        p.Mwst = row.Mwst;
        p.SN = row.SN;
        p.TextLines = SplitTextLines(row.Artikelbezeichnung);
        // The sums are taken here, before LeaveOutUnprintedComponents runs, so every stored row
        // counts towards the net and VAT totals, including set components that are later left out.
        RateSums& sums = d.byRate[VatRateKey(p.Mwst)];
        sums.net += Money::ReadStored(p.Gesamt);
        sums.vat += Money::ReadStored(row.Mwst_Betrag);
        d.positions.push_back(std::move(p));
    }
    return !ReadFailed(d, read, kPlacePositions);
}

// Components of sets whose components are not printed ("SET1") are left out.
bool LeaveOutUnprintedComponents(int conn, DocumentPrintData& d)
{
    // Relies on the sorted order: a component belongs to the nearest main article above it. A
    // component with no main article before it is looked up with an empty main article.
    std::vector<PrintedPosition> kept;
    kept.reserve(d.positions.size());
    QString mainArticle;
    for (auto& p : d.positions) {
        if (!p.IsComponent()) {
            mainArticle = p.ArtNr;
        } else {
            const PrintTextRead read = ReadSetComponentType(conn, mainArticle, p.ArtNr);
            const QString type = read.text.trimmed();
            // The failure check comes after the text is taken but before the type is used, so a
            // failed lookup never decides whether a row is kept.
            if (ReadFailed(d, read, kPlaceSetType))
                return false;
            // A blank type or "SET2" in any case keeps the component; any other type, such as
            // "SET1", drops it.
            if (!type.isEmpty() && type.compare(QStringLiteral("SET2"), Qt::CaseInsensitive) != 0)
                continue;
        }
        kept.push_back(std::move(p));
    }
    d.positions = std::move(kept);
    return true;
}

// The article pictures, when the settings print them for this kind.
bool ReadArticlePictures(int conn, DocumentKind kind, DocumentPrintData& d)
{
    // Only label indexes 1 through 8 have a picture setting; any other kind, or a setting other
    // than 1, prints no pictures and reads nothing.
    const int labelIndex = static_cast<int>(KindInfo(kind).labelIndex);
    const bool pictures = labelIndex >= 1 && labelIndex <= 8 && Settings.PrintPictureByType[labelIndex] == 1;
    if (!pictures)
        return true;
    for (auto& p : d.positions) {
        // Free-text positions have no article and so no picture.
        if (p.ArtNr.isEmpty())
            continue;
        const PrintTextRead read = ReadArticlePictureName(conn, p.ArtNr);
        // A missing picture name, a name with folder parts or an unreadable file leaves Picture
        // empty, and DrawTable then draws the row without a picture.
        if (read.found)
            p.Picture = PictureFile(read.text);
        if (ReadFailed(d, read, kPlaceArticlePicture))
            return false;
    }
    return true;
}

// The company's row into CompanyData, which the footer prints.
bool ReadCompany(int conn, DocumentPrintData& d)
{
    // Fills the global CompanyData record, which DrawHead and DrawCompanyFooter read; an empty
    // error text means success.
    const QString error = openitems::ReadCompanyIntoRecord(conn);
    if (error.isEmpty())
        return true;
    d.readFailure = PrintReadFailure{kPlaceCompany, error};
    return false;
}

}  // namespace

// An unknown docBase returns data with neither headFound nor readFailure set; PrintStoredDocuments
// rejects such a docBase before it gets here.
DocumentPrintData ReadDocumentForPrint(int conn, int docBase, const QString& number)
{
    DocumentPrintData d;
    d.docBase = docBase;
    d.number = number;
    const auto kind = KindOfDocBase(docBase);
    if (!kind)
        return d;
    // The first failed read ends the reading.
    if (!ReadLabels(conn, d) || !ReadCurrency(conn, d) || !ReadHead(conn, *kind, number, d)
        || !ReadUid(conn, *kind, d) || !ReadPaymentDate(conn, d) || !ReadPositions(conn, *kind, number, d))
        return d;
    // Sorting comes before leaving out components, because a component is matched to the main
    // article above it; pictures are read last, so dropped rows cost no reads.
    SortPositions(d.positions);
    if (!LeaveOutUnprintedComponents(conn, d) || !ReadArticlePictures(conn, *kind, d))
        return d;
    (void)ReadCompany(conn, d); // a failure is in the data
    return d;
}

// ---------------------------------------------------------------------------
// Drawing

namespace {

// The values are slot numbers for LoadTypefacePixels and SetDrawingFont; they start at 1.
enum Font { kBody = 1, kTitle, kNumber, kSender, kSmall, kBodyBold };

// The page in the printer's device pixels; the layout is written in units of
// a portrait A4 page 4958 x 7016 (about 600 to the inch).
class Page {
public:
    // third and twelfth divide the printable width and sixth divides the height, all in device
    // pixels. The margins are multiplied by 25 into layout units and only become pixels through H
    // and V.
    Page()
        : width_(pp::PrintablePageWidth()), height_(pp::PrintablePageHeight())
    {
        third = width_ / 3;
        twelfth = width_ / 12;
        sixth = height_ / 6;
        marginLeft = Settings.MarginLeft * 25;
        marginTop = Settings.MarginTop * 25;
    }
    // For example, on a page 2480 pixels wide, H(200) = round(200 × 2480 / 4958) = round(100.04) =
    // 100.
    int H(double v) const { return static_cast<int>(std::lround(v * width_ / 4958.0)); }
    int V(double v) const { return static_cast<int>(std::lround(v * height_ / 7016.0)); }
    int width() const { return width_; }
    int height() const { return height_; }
    int third = 0, twelfth = 0, sixth = 0, marginLeft = 0, marginTop = 0;

private:
    int width_, height_;
};

void LoadFonts(const Page& page)
{
    // An empty font setting falls back to Arial.
    const QString face = Settings.DocFont.trimmed().isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
    // Em heights in device pixels: the same share of the page on any printer.
    auto px = [&](int n) { return std::max(1, page.V(n * 4.0 / 3.0)); };
    pp::LoadTypefacePixels(kBody, face, px(60));
    pp::LoadTypefacePixels(kTitle, face, px(110), pp::FontBold);
    pp::LoadTypefacePixels(kNumber, face, px(80), pp::FontBold);
    pp::LoadTypefacePixels(kSender, face, px(30));
    pp::LoadTypefacePixels(kSmall, face, px(45));
    pp::LoadTypefacePixels(kBodyBold, face, px(60), pp::FontBold);
}

void TextRight(int rightX, int y, const QString& text)
{
    // Measures with the current font, so the font must be set before aligning text; TextCentred
    // works the same way.
    pp::DrawTextAt(rightX - pp::MeasureTextWidth(text), y, text);
}

void TextCentred(int centreX, int y, const QString& text)
{
    pp::DrawTextAt(centreX - pp::MeasureTextWidth(text) / 2, y, text);
}

}  // namespace

// Draws up to four company lines at the foot of the page: option 0 draws nothing, 1 centres them,
// 3 aligns them right one twelfth from the edge, and any other value starts them at the address
// column. Labels come from the caller's lookup.
void DrawCompanyFooter(const std::function<QString(const QString& key)>& label)
{
    const int layout = Settings.PrintOptions[static_cast<size_t>(PrintOption::PrintOptFooterLayout)];
    if (layout == 0)
        return;
    const Page p;
    const CompanyDataRecord& c = CompanyData;
    const QString sep = QStringLiteral("   |   ");
    auto item = [&](const char* key, const QString& value) {
        // An empty value drops the whole item, label included, so no lone "Tel: " is printed.
        return value.isEmpty() ? QString() : label(QString::fromUtf8(key)) + QStringLiteral(": ") + value;
    };
    auto join = [&](const QStringList& items) {
        QStringList kept;
        for (const QString& s : items)
            if (!s.isEmpty())
                kept << s;
        return kept.join(sep);
    };
    QStringList lines;
    // The country, postcode and town piece always holds at least "- ", so the first line is never
    // empty.
    lines << join({c.Name1, c.Name2, c.Strasse, c.Land + QLatin1Char('-') + c.PLZ + QLatin1Char(' ') + c.Ort});
    lines << join({item("Tel", c.Tel), item("Fax", c.Fax), item("Home", c.Home), item("Mail", c.Mail),
                   item("UID-Nr.", c.UID), item("Steuer-Nr.", c.Steuernummer)});
    auto bank = [&](const QString& name, const QString& account, const QString& code, const QString& iban,
                    const QString& bic) {
        // The bank's name carries the label; an empty name leaves only the account items.
        return join({name.isEmpty() ? QString() : label(QStringLiteral("Bankverbindung")) + QStringLiteral(": ") + name,
                     item("Konto-Nr.", account), item("BLZ", code), item("IBAN", iban), item("BIC/SWIFT", bic)});
    };
    // The second and third lines keep their slots even when empty, so the lines keep fixed
    // heights; only an empty fourth line is left out.
    lines << bank(c.Bank, c.Kontonummer, c.BLZ, c.IBAN, c.BIC);
    // With this option the fourth line is the free bank text from the settings instead of the
    // second bank's fields.
    const QString fourth = PrintOptionSet(PrintOption::PrintOptBank2Text)
                               ? Settings.Bank2Text
                               : bank(c.Bank2, c.Kontonummer2, c.BLZ2, c.IBAN2, c.BIC2);
    if (!fourth.isEmpty())
        lines << fourth;
    pp::SetDrawingFont(kSmall);
    const int ys[] = {700, 775, 850, 925};
    for (int i = 0; i < lines.size() && i < 4; ++i) {
        const int y = 5 * p.sixth + p.V(ys[i]);
        if (layout == 1)
            TextCentred(p.width() / 2, y, lines.at(i));
        else if (layout == 3)
            TextRight(p.width() - p.twelfth, y, lines.at(i));
        else
            pp::DrawTextAt(p.H(p.marginLeft + 300), y, lines.at(i));
    }
    // Leaves the body font set, which later drawing relies on.
    pp::SetDrawingFont(kBody);
}

namespace {

// Draws one copy of one document from the first page to the last. It holds a reference to the
// data, which must outlive it, and moves cursorY_ down as it draws, breaking pages through
// BreakPage.
class DocumentPainter {
public:
    DocumentPainter(const DocumentPrintData& d)
        : d_(d), kind_(KindOfDocBase(d.docBase).value_or(DocumentKind::Invoice))
    {
        LoadFonts(p_);
        T_ = p_.twelfth;
        L_ = p_.H(200);
        addressX_ = p_.H(p_.marginLeft + 300);
        // The sign of the stored amount takes part in choosing the label; an index outside the
        // label list gives an empty document name.
        const int labelIndex = PrintLabelIndex(kind_, Money::ReadStored(d.Betrag).Sign());
        docName_ = labelIndex >= 0 && labelIndex < static_cast<int>(DocLabels.DocLabel.size())
                       ? DocLabels.DocLabel[static_cast<size_t>(labelIndex)]
                       : QString();
        // Delivery notes never show prices; inquiries show them only with the inquiry-prices
        // option. Carried amounts appear on every kind but delivery notes and inquiries.
        priced_ = kind_ != DocumentKind::DeliveryNote &&
                  !(kind_ == DocumentKind::Inquiry && !PrintOptionSet(PrintOption::PrintOptInquiryPrices));
        showCarry_ = kind_ != DocumentKind::DeliveryNote && kind_ != DocumentKind::Inquiry;
        SizeLogo();
    }

    int Draw()
    {
        pp::SetDrawingMode(pp::DrawingTransparent);
        DrawLogo();
        DrawHead();
        DrawTable();
        DrawClosing();
        DrawFooter();
        // Returns the page count, or 0 when any new page could not be started;
        // PrintStoredDocuments treats 0 as a failed job.
        return pageFailed_ ? 0 : page_;
    }

private:
    // Head positions count from one sixth down the page, plus the top margin.
    int HeadY(int v) const { return p_.sixth + p_.V(p_.marginTop + v); }
    // Every rule runs from the table's left edge to 400 layout units short of the right edge, with
    // thickness 2.
    void Rule(int y) { pp::DrawLineSegment(L_, y, p_.width() - p_.H(400), 2); }
    // Head and foot texts end where the rules end.
    int TextWidthFrom(int x) const { return p_.width() - p_.H(400) - x; }

    void SizeLogo()
    {
        // Logo position 0 turns the logo off; logoW_ and logoH_ then stay 0 and DrawLogo draws
        // nothing.
        if (d_.logo.isNull() || PrintOptionValue(PrintOption::PrintOptLogoPosition) == 0)
            return;
        logoW_ = d_.logoWidth;
        logoH_ = d_.logoHeight;
        // Never taller than the room above the head.
        const int room = p_.sixth - p_.V(250);
        // The width shrinks in proportion, with integer division. For example, with a sixth of
        // 1169 and V(250) = 250, room is 919, and a 1200 × 1838 logo becomes 600 × 919.
        if (logoH_ > room && logoH_ > 0) {
            logoW_ = logoW_ * room / logoH_;
            logoH_ = room;
        }
    }

    static int PrintOptionValue(PrintOption o) { return Settings.PrintOptions[static_cast<size_t>(o)]; }

    void DrawLogo()
    {
        if (d_.logo.isNull() || logoW_ <= 0 || logoH_ <= 0)
            return;
        int x = addressX_;
        // Position 1 centres the logo, 3 puts it 200 layout units from the right edge, and any
        // other value puts it at the address column.
        switch (PrintOptionValue(PrintOption::PrintOptLogoPosition)) {
        case 1: x = (p_.width() - logoW_) / 2; break;
        case 3: x = p_.width() - p_.H(200) - logoW_; break;
        default: break;
        }
        pp::DrawPicture(d_.logo, x, p_.V(150), logoW_, logoH_);
    }

    void DrawHead()
    {
        // The title, number, date and head lines start two thirds across the page; the sender line
        // and the address window start at the address column.
        const int headX = 2 * p_.third;
        pp::SetDrawingFont(kTitle);
        pp::DrawTextAt(headX, HeadY(0), docName_.toUpper());
        const CompanyDataRecord& c = CompanyData;
        QString sender = c.Name1 + QStringLiteral(", ");
        if (!c.Name2.isEmpty()) sender += c.Name2 + QStringLiteral(", ");
        if (!c.Strasse.isEmpty()) sender += c.Strasse + QStringLiteral(", ");
        sender += c.PLZ + QLatin1Char(' ') + c.Ort;
        pp::SetDrawingFont(kSender);
        pp::DrawTextAt(addressX_, HeadY(0), sender);
        pp::SetDrawingFont(kNumber);
        pp::DrawTextAt(headX, HeadY(150), Label(d_, "Nummer") + QStringLiteral(": ") + d_.number);
        pp::SetDrawingFont(kBody);
        pp::DrawTextAt(headX, HeadY(300), Label(d_, "Datum") + QStringLiteral(": ") + d_.Datum);
        int y = 400;
        // Each head line moves y down 100 layout units, so optional lines left out leave no gaps.
        auto line = [&](const QString& text) { pp::DrawTextAt(headX, HeadY(y), text); y += 100; };
        const bool toCustomers = PrintOptionSet(PrintOption::PrintOptInquiryToCustomers);
        const bool supplier = PartnerKindOf(kind_, toCustomers) == PartnerKind::Supplier;
        line(Label(d_, supplier ? "Lieferanten-Nr." : "Kunden-Nr.") + QStringLiteral(": ") + d_.PartnerNo);
        if (PrintOptionSet(PrintOption::PrintOptProject) && !d_.Projekt.isEmpty())
            line(Label(d_, "Projekt") + QStringLiteral(": ") + d_.Projekt);
        if (PrintOptionSet(PrintOption::PrintOptOwnUid))
            line(Label(d_, "UID-Nr.") + QStringLiteral(": ") + c.UID);
        if (PrintOptionSet(PrintOption::PrintOptCustomerUid) && !d_.PartnerUid.isEmpty())
            line(Label(d_, "Ihre UID-Nr.") + QStringLiteral(": ") + d_.PartnerUid);
        if (kind_ == DocumentKind::IncomingInvoice) {
            // The supplier's numbers take their lines: what follows goes below them.
            y += 50;
            line(Label(d_, "Lieferschein-Nr") + QStringLiteral(": ") + d_.SupplierDeliveryNoteNo);
            line(Label(d_, "Rechnung-Nr") + QStringLiteral(": ") + d_.SupplierInvoiceNo);
        } else if (PrintOptionSet(PrintOption::PrintOptSalesperson)) {
            // Purchase orders and inquiries to suppliers print the buyer label; every other kind
            // prints the salesperson label.
            const bool buyer = kind_ == DocumentKind::PurchaseOrder || (kind_ == DocumentKind::Inquiry && !toCustomers);
            line(Label(d_, buyer ? "Einkäufer" : "Verkäufer") + QStringLiteral(": ") + d_.Benutzer);
        }
        if (PrintOptionSet(PrintOption::PrintOptPaymentDate) && kind_ == DocumentKind::Invoice)
            line(Label(d_, "Zahlbar bis") + QLatin1Char(' ') + d_.PaymentDate);
        // The clerk and contact data come from the logged-in session, not from the document.
        if (PrintOptionSet(PrintOption::PrintOptClerk)) {
            y += 20;
            line(Label(d_, "Sachbearbeiter") + QStringLiteral(": ") + Session.UserName);
            QStringList contact;
            if (!Session.UserPhone.isEmpty()) contact << Label(d_, "Tel") + QStringLiteral(": ") + Session.UserPhone;
            if (!Session.UserMail.isEmpty()) contact << Label(d_, "Mail") + QStringLiteral(": ") + Session.UserMail;
            if (!contact.isEmpty()) {
                pp::SetDrawingFont(kSmall);
                pp::DrawTextAt(headX, HeadY(y), contact.join(QStringLiteral(" | ")));
                y += 80;
                pp::SetDrawingFont(kBody);
            }
        }
        // Address window
        const QString address = kind_ == DocumentKind::DeliveryNote && !d_.Lieferadresse.isEmpty() ? d_.Lieferadresse : d_.Adresse;
        // An empty line of the address (no second name) leaves no gap.
        int ay = 100;
        for (const QString& l : SplitTextLines(address)) {
            if (l.trimmed().isEmpty())
                continue;
            pp::DrawTextAt(addressX_, HeadY(ay), l);
            ay += 100;
        }
        // The table starts at least a third of the page down, shifted by the top margin.
        cursorY_ = 2 * p_.sixth - p_.V(100) + p_.V(p_.marginTop);
        // The head lines on the right may reach further down than the address.
        cursorY_ = std::max(cursorY_, HeadY(std::max(y, ay)) + p_.V(50));
        // Every kind but the delivery note prints a separate delivery address below the head,
        // followed by a gap of 200 layout units.
        if (kind_ != DocumentKind::DeliveryNote && !d_.Lieferadresse.isEmpty()) {
            pp::DrawTextAt(addressX_, cursorY_, Label(d_, "Lieferadresse") + QStringLiteral(": "));
            cursorY_ += p_.V(100);
            for (const QString& l : SplitTextLines(d_.Lieferadresse)) {
                if (l.trimmed().isEmpty())
                    continue;
                pp::DrawTextAt(addressX_, cursorY_, l);
                cursorY_ += p_.V(100);
            }
            cursorY_ += p_.V(200);
        }
        // The head text is wrapped to the width between the address column and the end of the
        // rules.
        for (const QString& l : TextLinesFittingWidth(SplitTextLines(d_.Kopftext), TextWidthFrom(addressX_))) {
            pp::DrawTextAt(addressX_, cursorY_, l);
            cursorY_ += p_.V(100);
        }
    }

    // Column anchors (x) of the table.
    int PosRight() const { return L_ + T_ * 3 / 4; }
    int TextX() const { return L_ + T_; }
    // Quantity, unit price, discount and total end at 6, 8, 9 and 11
    // twelfths: a total of any width up to the column limits keeps a gap
    // to the discount, a price to the unit. The VAT rate of a position
    // (print option) ends half a twelfth right of the discount.
    int QtyRight() const { return L_ + 6 * T_; }
    int PriceRight() const { return L_ + 8 * T_; }
    int DiscountRight() const { return L_ + 9 * T_; }
    int VatRateRight() const { return L_ + 9 * T_ + T_ / 2; }
    int TotalRight() const { return L_ + 11 * T_; }

    void ColumnTitles(int y)
    {
        pp::SetDrawingFont(kSmall);
        TextRight(PosRight(), y, Label(d_, "PosNr"));
        pp::DrawTextAt(TextX(), y, Label(d_, "Auftragstext"));
        if (kind_ == DocumentKind::DeliveryNote) {
            TextRight(L_ + 9 * T_, y, Label(d_, "Bestellt"));
            TextRight(TotalRight(), y, Label(d_, "Geliefert"));
        } else {
            TextRight(QtyRight(), y, Label(d_, "Menge"));
            if (priced_) {
                TextRight(PriceRight(), y, Label(d_, "Einzelpreis"));
                // The VAT title stands a line higher than the others: it
                // is wider than its column.
                if (PrintOptionSet(PrintOption::PrintOptVatPerPosition))
                    TextRight(VatRateRight(), y - p_.V(70), Label(d_, "Mwst-Satz"));
                if (anyDiscount_)
                    TextRight(DiscountRight(), y, Label(d_, "Rabatt"));
                TextRight(TotalRight(), y, Label(d_, "Gesamtpreis"));
            }
        }
        pp::SetDrawingFont(kBody);
    }

    void PageLine(int y)
    {
        pp::SetDrawingFont(kBody);
        pp::DrawTextAt(L_, y, Label(d_, "Seite") + QLatin1Char(' ') + QString::number(page_) + QStringLiteral(" von ") +
                                  docName_ + QStringLiteral("-Nr. ") + d_.number);
    }

    // Finishes the current page with the company footer and, if asked, the carried sum at the
    // bottom. It then starts a new page, draws the logo, optional column titles, rule and page
    // line, and repeats the carry. A failed new page is only flagged, and drawing goes on.
    void BreakPage(bool withTitles, bool withCarry)
    {
        DrawFooter();
        pp::SetDrawingFont(kBody);
        if (withCarry) {
            Rule(5 * p_.sixth);
            pp::DrawTextAt(L_ + 8 * T_, 5 * p_.sixth + p_.V(100), Label(d_, "Übertrag"));
            TextRight(TotalRight(), 5 * p_.sixth + p_.V(100), AmountText(carry_, Settings.AmountDecimals));
        }
        if (!pp::NextPrintPage())
            pageFailed_ = true;
        ++page_;
        DrawLogo();
        if (withTitles)
            ColumnTitles(p_.sixth - p_.V(100) + p_.V(p_.marginTop));
        Rule(p_.sixth + p_.V(p_.marginTop));
        const int lineY = p_.sixth + p_.V(p_.marginTop + 100);
        PageLine(lineY);
        if (withCarry) {
            pp::DrawTextAt(L_ + 8 * T_, lineY, Label(d_, "Übertrag"));
            TextRight(TotalRight(), lineY, AmountText(carry_, Settings.AmountDecimals));
        }
        // Rows on a continuation page start below the page line, further down when no titles are
        // drawn.
        cursorY_ = p_.sixth + p_.V(p_.marginTop + (withTitles ? 200 : 400));
        atPageTop_ = true;
    }

    void DrawTable()
    {
        // All positions are scanned before the titles are drawn, so the discount column appears on
        // every page or on none.
        for (const auto& pos : d_.positions)
            if (!Money::ReadStored(pos.Rabatt).IsZero() || !Money::ReadStored(pos.Rabatt2).IsZero())
                anyDiscount_ = true;
        cursorY_ += p_.V(200);
        ColumnTitles(cursorY_);
        cursorY_ += p_.V(100);
        Rule(cursorY_);
        // Only invoices print the delivery note reference, in bold, above the first row.
        if (kind_ == DocumentKind::Invoice && !d_.DeliveryNoteRef.isEmpty()) {
            cursorY_ += p_.V(100);
            pp::SetDrawingFont(kBodyBold);
            pp::DrawTextAt(TextX(), cursorY_, d_.DeliveryNoteRef);
            cursorY_ += p_.V(100);
            pp::SetDrawingFont(kBody);
        }
        carry_ = Money();
        // Rows must end 200 layout units above the bottom sixth, where the carried sum and footer
        // stand.
        const int limit = 5 * p_.sixth - p_.V(200);
        const bool artNoOpt = PrintOptionSet(PrintOption::PrintOptArticleNo);
        const bool eanOpt = PrintOptionSet(PrintOption::PrintOptEan);
        // The picture width is fixed and the height follows the picture's proportions. For
        // example, at a picture width of 375 pixels, an 800 × 600 picture gets round(600 × 375 /
        // 800) = 281 pixels.
        const int pictureWidth = p_.H(750);
        for (const PrintedPosition& pos : d_.positions) {
            QImage picture;
            if (!pos.Picture.isEmpty()) {
                picture = platform::ui::ReadPictureFile(pos.Picture);
            }
            int pictureHeight = 0;
            if (!picture.isNull() && picture.width() > 0)
                pictureHeight = static_cast<int>(std::lround(double(picture.height()) * pictureWidth / picture.width()));
            // Lines this row takes.
            QStringList body;
            if (artNoOpt && !pos.ArtNr.isEmpty())
                body << pos.ArtNr;
            const QStringList& lines = pos.TextLines;
            for (int i = 0; i < lines.size(); ++i) {
                // Later empty text lines are dropped, but the first line is kept even when empty;
                // each line is cut to 50 characters.
                if (pos.ArtNr.isEmpty() && i > 0)
                    break;  // a free-text position prints its first line only
                if (i == 0 || !lines.at(i).isEmpty())
                    body << lines.at(i).left(50);
            }
            // Every row takes at least one line.
            if (body.isEmpty())
                body << QString();
            int textLines = static_cast<int>(body.size());
            if (eanOpt && !pos.EAN.isEmpty()) ++textLines;
            if (!pos.SN.isEmpty()) ++textLines;
            // The lines plus one line of gap: two body lines with a serial number take 4 × V(100).
            const int textHeight = (textLines + 1) * p_.V(100);
            // A row with a picture is at least as tall as the picture plus 100 layout units above
            // and below.
            const int rowHeight = pictureHeight > 0 ? std::max(textHeight, p_.V(100) + pictureHeight + p_.V(100)) : textHeight;
            // The decision goes to RowNeedsPageBreak, which is told whether the cursor stands at
            // the top of a fresh page.
            if (RowNeedsPageBreak(cursorY_, rowHeight, limit, atPageTop_))
                BreakPage(true, showCarry_);
            atPageTop_ = false;
            const int rowTop = cursorY_ + p_.V(100);
            cursorY_ = rowTop;
            pp::SetDrawingFont(kBody);
            TextRight(PosRight(), cursorY_, PrintedPositionNumber(pos.PosNr).trimmed());
            DrawQuantities(pos);
            // The row's total is added only after any page break, so the carried amount shown at a
            // break never includes the row that moves to the next page.
            if (priced_)
                carry_ += Money::ReadStored(pos.Gesamt);
            // With a picture, the first line stays at the text column and the following lines move
            // to the right of the picture.
            const int textX = pictureHeight > 0 ? TextX() + pictureWidth + p_.H(50) : TextX();
            for (int i = 0; i < body.size(); ++i) {
                if (i > 0)
                    cursorY_ += p_.V(100);
                pp::DrawTextAt(i == 0 ? TextX() : textX, cursorY_, body.at(i));
            }
            if (pictureHeight > 0) {
                const int py = rowTop + p_.V(100);
                pp::DrawPicture(picture, TextX(), py, pictureWidth, pictureHeight);
                pp::SetDrawingMode(pp::DrawingTransparent | pp::DrawingOutlined);
                // An outlined box frames the picture; the mode is set back to transparent fill
                // afterwards.
                pp::DrawBox(TextX(), py, pictureWidth, pictureHeight, 185 + 256 * 185 + 65536 * 185);
                pp::SetDrawingMode(pp::DrawingTransparent);
                // The cursor moves below the picture when the picture reaches further down than
                // the text.
                cursorY_ = std::max(cursorY_, py + pictureHeight);
            }
            if (eanOpt && !pos.EAN.isEmpty()) {
                cursorY_ += p_.V(100);
                pp::DrawTextAt(TextX(), cursorY_, Label(d_, "EAN") + QStringLiteral(": ") + pos.EAN);
            }
            if (!pos.SN.isEmpty()) {
                cursorY_ += p_.V(100);
                pp::DrawTextAt(TextX(), cursorY_, Label(d_, "Seriennummer") + QStringLiteral(": ") + pos.SN);
            }
            cursorY_ += p_.V(100);
        }
    }

    void DrawQuantities(const PrintedPosition& pos)
    {
        const int y = cursorY_;
        if (kind_ == DocumentKind::DeliveryNote) {
            // On delivery notes the ordered quantity with its unit ends at 9 twelfths and the
            // delivered quantity, in bold, at 11. With the delivery-note-prices option, the unit
            // price ends at 7 twelfths.
            TextRight(L_ + 9 * T_, y, pos.Bestellmenge.isEmpty() ? QString() : pos.Bestellmenge + QLatin1Char(' ') + pos.ME);
            pp::SetDrawingFont(kBodyBold);
            TextRight(TotalRight(), y, pos.Menge + QLatin1Char(' ') + pos.ME);
            pp::SetDrawingFont(kBody);
            if (PrintOptionSet(PrintOption::PrintOptDeliveryNotePrices))
                TextRight(L_ + 7 * T_, y, pos.Preis);
            return;
        }
        TextRight(QtyRight(), y, pos.Menge);
        // The unit stands just right of the quantity column, in the gap before the price.
        pp::DrawTextAt(QtyRight() + p_.H(25), y, pos.ME);
        if (!priced_)
            return;
        TextRight(PriceRight(), y, pos.Preis);
        if (PrintOptionSet(PrintOption::PrintOptVatPerPosition))
            TextRight(VatRateRight(), y, PrintedVatRate(pos.Mwst) + QLatin1Char('%'));
        const bool r1 = !Money::ReadStored(pos.Rabatt).IsZero(), r2 = !Money::ReadStored(pos.Rabatt2).IsZero();
        if (r1)
            TextRight(DiscountRight(), y, QStringLiteral("-") + pos.Rabatt + QLatin1Char('%'));
        // When a row has both discounts, the second one stands 80 layout units below the first;
        // when only the second is set, it takes the first one's place.
        if (r2)
            TextRight(DiscountRight(), r1 ? y + p_.V(80) : y, QStringLiteral("-") + pos.Rabatt2 + QLatin1Char('%'));
        TextRight(TotalRight(), y, pos.Gesamt);
    }

    void DrawClosing()
    {
        const bool footText = !d_.Fusstext.isEmpty();
        const DocumentTotals totals = ComputeTotals(d_.byRate, Settings.AmountDecimals);
        const int vatLines = priced_ ? static_cast<int>(totals.vatLines.size()) : 0;
        // The foreign-currency gross is shown only on priced documents without foot text.
        const bool foreign = priced_ && !footText && !Settings.ForeignCurrency.isEmpty();
        // Height of the block down to the bottom of its last line: totals
        // lines (or the conditions) plus the gross in the larger font.
        const int blockHeight = p_.V(100 * (vatLines + 1) + 150 + 130 + (foreign ? 120 : 0));
        const int condHeight = p_.V(500);
        const int needed = std::max(blockHeight, condHeight);
        int base = 0;
        if (!footText) {
            // The block stands at the foot of the page, ending above the
            // company footer: with many VAT lines it starts higher. Rows
            // that reach below its top send it to a page of its own.
            const int footerTop = 5 * p_.sixth + p_.V(700) - p_.V(30);
            // With V(580) needed, footerTop minus needed lies below 5 sixths, so the block starts
            // at 5 sixths; with three VAT lines (V(680)) it starts V(10) higher.
            base = std::min(5 * p_.sixth, footerTop - needed);
            if (cursorY_ > base)
                BreakPage(false, false);
        } else {
            if (priced_)
                cursorY_ += 100;
            // With foot text, the block follows the rows and moves to a new page if it would end
            // more than 400 layout units below 5 sixths.
            if (cursorY_ + needed > 5 * p_.sixth + p_.V(400))
                BreakPage(false, false);
            base = cursorY_;
        }
        pp::SetDrawingFont(kBody);
        if (priced_) {
            const int textX = L_ + 7 * T_;
            const QString cur = Settings.Currency;
            Rule(base);
            // A caption starts at 7 twelfths, or further left when it would
            // run into its amount (large amounts in the VAT captions).
            auto line = [&](int y, const QString& caption, const QString& amount) {
                // The caption moves left so that it ends at least 60 layout units before its
                // amount, but never further left than the text column.
                const int room = TotalRight() - pp::MeasureTextWidth(amount) - p_.H(60) - pp::MeasureTextWidth(caption);
                pp::DrawTextAt(std::max(L_ + T_, std::min(textX, room)), y, caption);
                TextRight(TotalRight(), y, amount);
            };
            int offset = p_.V(100);
            line(base + offset, Label(d_, "Nettobetrag") + QLatin1Char(' ') + cur,
                 AmountText(totals.net, Settings.AmountDecimals));
            for (const VatLine& v : totals.vatLines) {
                offset += p_.V(100);
                // The rate key is the rate in hundredths, so a key of 1900 prints as 19 with two
                // decimals.
                line(base + offset,
                     AmountText(Money::FromMinorUnits(v.rateKey, 2), 2) + QStringLiteral("% ") + Label(d_, "Mwst. von") +
                         QLatin1Char(' ') + cur + QLatin1Char(' ') + AmountText(v.base, Settings.AmountDecimals),
                     AmountText(v.vat, Settings.AmountDecimals));
            }
            pp::SetDrawingFont(kNumber);
            pp::DrawTextAt(textX, base + offset + p_.V(150), Label(d_, "Bruttobetrag") + QLatin1Char(' ') + cur);
            TextRight(TotalRight(), base + offset + p_.V(150), AmountText(totals.gross, Settings.AmountDecimals));
            if (foreign) {
                offset += p_.V(120);
                pp::SetDrawingFont(kBodyBold);
                pp::DrawTextAt(textX, base + offset + p_.V(150),
                               Label(d_, "Bruttobetrag") + QLatin1Char(' ') + Settings.ForeignCurrency);
                TextRight(TotalRight(), base + offset + p_.V(150),
                          AmountText(totals.gross * Money::ReadStored(Settings.ExchangeRate), Settings.AmountDecimals));
            }
            pp::SetDrawingFont(kBody);
        } else if (kind_ == DocumentKind::DeliveryNote) {
            pp::DrawLineSegment(6 * T_, base + p_.V(300), 4 * T_, 2);
            pp::DrawTextAt(6 * T_ + p_.H(200), base + p_.V(350), Label(d_, "Ware ordnungsgemäß übernommen"));
        }
        // The conditions stand at the left of the same block, beside the totals; condHeight
        // reserves room for both.
        if (!d_.ZK.isEmpty()) {
            pp::SetDrawingFont(kSmall);
            pp::DrawTextAt(L_, base + p_.V(100), Label(d_, "Zahlungskonditionen"));
            pp::SetDrawingFont(kBody);
            pp::DrawTextAt(L_, base + p_.V(170), d_.ZK);
        }
        if (kind_ != DocumentKind::DeliveryNote && !d_.LK.isEmpty()) {
            pp::SetDrawingFont(kSmall);
            pp::DrawTextAt(L_, base + p_.V(330), Label(d_, "Lieferkonditionen"));
            pp::SetDrawingFont(kBody);
            pp::DrawTextAt(L_, base + p_.V(400), d_.LK);
        }
        if (!footText)
            return;
        // The foot text starts below whatever the block drew.
        cursorY_ = base + std::max(p_.V(750), needed + p_.V(100));
        pp::SetDrawingFont(kBody);
        for (const QString& l : TextLinesFittingWidth(SplitTextLines(d_.Fusstext), TextWidthFrom(addressX_))) {
            // Each line is checked before it is drawn, so a long foot text runs on over as many
            // pages as it needs.
            if (cursorY_ >= 5 * p_.sixth + p_.V(400))
                BreakPage(false, false);
            pp::DrawTextAt(addressX_, cursorY_, l);
            cursorY_ += p_.V(100);
        }
    }

    void DrawFooter()
    {
        // The lookup matches Label: a missing key gives an empty caption.
        DrawCompanyFooter([this](const QString& key) {
            const auto it = d_.labels.find(key);
            return it == d_.labels.end() ? QString() : it->second;
        });
    }

    const DocumentPrintData& d_;
    DocumentKind kind_;
    Page p_;
    // T_ is one twelfth of the width, L_ the table's left edge and addressX_ the address column,
    // all in device pixels.
    int T_ = 0, L_ = 0, addressX_ = 0;
    QString docName_;
    bool priced_ = true, showCarry_ = true, anyDiscount_ = false, atPageTop_ = false, pageFailed_ = false;
    int logoW_ = 0, logoH_ = 0;
    int cursorY_ = 0;
    int page_ = 1;
    // The running sum of printed totals, shown as the carried amount at page breaks.
    Money carry_;
};

}  // namespace

// Splits every line into as many lines as fit the width, measured in the current font, so the font
// must be set before calling; an empty list gives an empty list.
QStringList TextLinesFittingWidth(const QStringList& lines, int width)
{
    QStringList out;
    for (const QString& line : lines)
        out << BreakLineToWidth(line, width, [](const QString& text) { return pp::MeasureTextWidth(text); });
    return out;
}

std::optional<MessageText> PrepareLogo(DocumentPrintData& data)
{
    // The logo is cleared first, so every early return leaves the data without a logo.
    data.logo = QImage();
    data.logoWidth = data.logoHeight = 0;
    const QString name = CompanyData.Logo.trimmed();
    // No logo name, or logo position 0, means no logo and no notice.
    if (name.isEmpty() || Settings.PrintOptions[static_cast<size_t>(PrintOption::PrintOptLogoPosition)] == 0)
        return std::nullopt;
    const MessageText unreadable = MessageText()
                                       .Fixed(QStringLiteral("Das Logo"))
                                       .Blank()
                                       .Value(name)
                                       .Blank()
                                       .Fixed(QStringLiteral("kann nicht gelesen werden und wird nicht gedruckt."));
    const QString file = PictureFile(name);
    if (file.isEmpty())
        return unreadable;
    // Read as every picture is: a regular file of bounded size, never a FIFO.
    QByteArray bytes = platform::ui::PictureFileBytes(file);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // When the header gives no size, the picture is decoded once here and its own size is used.
    QSize own = reader.size();  // from the file's header: a huge picture is refused before it is decoded
    QImage image;
    if (!own.isValid()) {
        image = reader.read();
        own = image.size();
    }
    if (!own.isValid())
        return unreadable;
    // The size is scaled against the printable page and the zoom setting; a logo too large even
    // unscaled gets the notice and no logo.
    const LogoSize size = ScaleLogo(own.width(), own.height(), pp::PrintablePageWidth(), pp::PrintablePageHeight(),
                                    Settings.LogoZoom);
    const MessageText tooLarge = MessageText().Fixed(QStringLiteral("LogoZoom wird nicht angewendet. Fehler: Logo zu groß!"));
    if (size.tooLarge)
        return tooLarge;
    // The picture is decoded only after its size has passed the check.
    if (image.isNull())
        image = reader.read();
    if (image.isNull())
        return unreadable;
    data.logo = std::move(image);
    data.logoWidth = size.width;
    data.logoHeight = size.height;
    // The zoom would make it too large: it prints at its own size, as the
    // dunning letters print it, and the user is told.
    if (size.unscaled)
        return tooLarge;
    return std::nullopt;
}

// Returns the number of pages drawn, or 0 when a page could not be started.
int DrawDocument(const DocumentPrintData& data)
{
    DocumentPainter painter(data);
    return painter.Draw();
}

namespace {

// The reason follows the fixed text after a blank, and only when there is one.
MessageText JobFailure(const char* what, const QString& reason)
{
    MessageText m;
    m.Fixed(QString::fromUtf8(what));
    if (!reason.isEmpty())
        m.Blank().Value(reason);
    return m;
}

// Keeps the highest of the printed plain numbers as issued (one
// transaction); a notice when that could not be written (the print goes on).
std::optional<MessageText> RecordPrintedNumbers(int conn, DocumentKind kind, const QStringList& numbers)
{
    // The numbers are recorded in their given order; the first failure ends the transaction, and
    // its error text is used when RecordIssuedNumber provided one, otherwise the connection's last
    // database error.
    QString error;
    const bool recorded = platform::db::RunInTransaction(conn, [&] {
        for (const QString& number : numbers)
            if (!RecordIssuedNumber(conn, kind, number, &error))
                return false;
        return true;
    });
    if (recorded)
        return std::nullopt;
    if (error.isEmpty())
        error = platform::db::LastDatabaseError(conn);
    return std::move(MessageText()
                         .Fixed(QStringLiteral("Die Nummer des gedruckten Belegs konnte nicht vermerkt werden:"))
                         .Blank()
                         .Value(error));
}

}  // namespace

PrintOutcome PrintStoredDocument(int docBase, const QString& number, int conn)
{
    return PrintStoredDocuments(docBase, {number}, conn);
}

// Prints the chosen documents of one kind into one job and returns what happened; at most one of
// readFailure, jobFailure and gone is set. Every return path calls EndPrintJob, so the chosen
// printer is always released.
PrintOutcome PrintStoredDocuments(int docBase, const QStringList& numbers, int conn)
{
    PrintOutcome outcome;
    const int copies = JobCountForCopies(Settings.DocCopies);
    if (copies == 0 || numbers.isEmpty()) {
        // Nothing to print: the chosen printer is only released, no job ran.
        (void)pp::EndPrintJob();
        return outcome;
    }
    if (!KindOfDocBase(docBase)) {
        (void)pp::EndPrintJob(); // releases the chosen printer; the outcome says why
        outcome.jobFailure = JobFailure("Unbekannte Belegart.", QString());
        return outcome;
    }
    // Read everything first: a failed read must not leave a half-printed
    // document (or half of the chosen ones) in the printer's queue. Every
    // copy prints this reading, so the copies of one print always agree.
    std::vector<DocumentPrintData> documents;
    documents.reserve(static_cast<size_t>(numbers.size()));
    for (const QString& number : numbers) {
        DocumentPrintData data = ReadDocumentForPrint(conn, docBase, number);
        if (data.readFailure) {
            (void)pp::EndPrintJob(); // releases the chosen printer; the read failure is reported
            outcome.readFailure = data.readFailure;
            return outcome;
        }
        if (!data.headFound) {
            // Deleted at another workstation after it was chosen: an empty
            // form would print; nothing is printed and the outcome says why.
            (void)pp::EndPrintJob(); // releases the chosen printer
            outcome.gone = GoneDocumentText(*KindOfDocBase(docBase), number);
            return outcome;
        }
        documents.push_back(std::move(data));
    }
    // The printer chosen in the print dialog serves one job: every document
    // and every copy is printed into it, each starting on a fresh sheet with
    // its own pages.
    if (!pp::BeginPrintJob(QStringLiteral("Vendrana Belegdruck"))) {
        const QString error = pp::LastPrintError();
        (void)pp::EndPrintJob(); // releases the printer; the failed start is reported
        outcome.jobFailure = JobFailure("Der Druckauftrag konnte nicht gestartet werden:", error);
        return outcome;
    }
    if (!pp::BeginDrawing(pp::PrinterCanvas())) {
        const QString error = pp::LastPrintError();
        (void)pp::EndPrintJob(); // releases the printer; the failed start is reported
        outcome.jobFailure = JobFailure("Der Druckauftrag konnte nicht gestartet werden:", error);
        return outcome;
    }
    // The logo is the company's: loaded (and its notice given) once.
    if (auto notice = PrepareLogo(documents.front()))
        outcome.notices.push_back(*notice);
    for (DocumentPrintData& data : documents) {
        data.logo = documents.front().logo;
        data.logoWidth = documents.front().logoWidth;
        data.logoHeight = documents.front().logoHeight;
    }
    // A printed document's number has left the shop: no counter gives it
    // again, also once the document is deleted.
    if (const std::optional<MessageText> notice = RecordPrintedNumbers(conn, *KindOfDocBase(docBase), numbers))
        outcome.notices.push_back(*notice);
    bool pagesOk = true;
    bool firstSheet = true;
    // Each document is drawn once per copy, and a new sheet is started between drawings but not
    // before the first. Two documents with the setting "1" give 2 copies each: 4 drawings with 3
    // sheet breaks between them, besides each document's own page breaks.
    for (const DocumentPrintData& data : documents) {
        for (int copy = 0; copy < copies && pagesOk; ++copy) {
            if (!firstSheet && !pp::NextPrintPage()) {
                pagesOk = false;
                break;
            }
            firstSheet = false;
            pagesOk = DrawDocument(data) > 0;
        }
        if (!pagesOk)
            break;
    }
    // The error is taken before ending drawing and the job, which could replace it; a page failure
    // is reported in preference to a failed job end.
    const QString pageError = pagesOk ? QString() : pp::LastPrintError();
    pp::EndDrawing();
    const bool ended = pp::EndPrintJob();
    if (!pagesOk)
        outcome.jobFailure = JobFailure("Der Druckauftrag ist fehlgeschlagen:", pageError);
    else if (!ended)
        outcome.jobFailure = JobFailure("Der Druckauftrag ist fehlgeschlagen:", pp::LastPrintError());
    return outcome;
}

// Shows the notices first, then whichever failure the outcome holds.
void ReportPrintOutcome(const PrintOutcome& outcome)
{
    for (const MessageText& notice : outcome.notices)
        ReportMessage(notice);
    if (outcome.readFailure)
        ReportQueryFailure(outcome.readFailure->place, outcome.readFailure->error);
    if (outcome.jobFailure)
        ReportMessage(*outcome.jobFailure);
    if (outcome.gone)
        ReportMessage(*outcome.gone);
}

// Prints one document and returns the text of its failure, or an empty string on success; the
// notices do not appear in the returned text.
QString PrintDocument(int docBase, const QString& number, int conn)
{
    const PrintOutcome outcome = PrintStoredDocument(docBase, number, conn);
    if (outcome.readFailure)
        return QueryFailureText(outcome.readFailure->place, outcome.readFailure->error);
    if (outcome.jobFailure)
        return outcome.jobFailure->Compose();
    if (outcome.gone)
        return outcome.gone->Compose();
    return QString();
}

// Builds a name from the kind's window title and the number. Slashes, backslashes, spaces and
// control characters become underscores, so a number "R 12/3" gives "<title>_R_12_3"; an unknown
// kind gives an empty string.
QString ProposedPrintName(int docBase, const QString& number)
{
    const std::optional<DocumentKind> kind = KindOfDocBase(docBase);
    if (!kind)
        return QString();
    QString name = KindInfo(*kind).WindowTitle();
    if (!number.isEmpty())
        name += QLatin1Char('_') + number;
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(' ') || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return name;
}

}  // namespace vendrana::documents::print
