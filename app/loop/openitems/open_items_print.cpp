/*
 * Prints three outputs for open items: the open-items list, the dunning list and the dunning
 * letters. Both lists go through a ListPage and its ListPageFrame, share one invoice column set,
 * and group rows by customer with a sum line per customer and a grand total at the end. The
 * letters are drawn directly through the print platform by LetterPainter, one letter per customer.
 * The rows for the letters are checked again inside one database transaction. The new dunning
 * levels are stored in that transaction only after the print job has ended successfully.
 */
#include "app/loop/openitems/open_items_print.h"

#include "app/base/message_places.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/print/document_print.h"
#include "app/documents/print/document_print_rules.h"
#include "app/reports/lists/list_page.h"
#include "app/shell/form_texts_store.h"
#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/ui/picture_files.h"
#include "platform/print/print.h"
#include "platform/time/datetime.h"

#include <QFileInfo>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <map>

namespace vendrana::loop::openitems {

using namespace vendrana::documents::openitems;

namespace pp = platform::print;
using reports::ListPageFrame;
using reports::lists::GridColumn;
using reports::lists::ListPage;

namespace {

// Font slot numbers handed to the print layer. LetterPainter::LoadFonts loads these slots and also
// slots 3 and 5.
constexpr int kFontBody = 1, kFontTitle = 2, kFontSender = 4, kFontBodyBold = 6;
// Places passed to ReportQueryFailure, so that a failed read is reported with the step that made
// it.
constexpr int kInvoiceReadPlace = PlaceOpenItemsPrintInvoiceRead;
constexpr int kLabelsReadPlace = PlaceOpenItemsPrintLabels;
constexpr int kCompanyReadPlace = PlaceOpenItemsPrintCompany;
constexpr int kSettingsReadPlace = PlaceOpenItemsPrintSettings;
constexpr int kAddressReadPlace = PlaceOpenItemsPrintAddress;
constexpr int kFormTextReadPlace = PlaceOpenItemsPrintFormText;

// An invalid date, such as a default-constructed QDate, falls back to the wall clock's current
// date.
QDate TodayOr(const QDate& today)
{
    return today.isValid() ? today : platform::WallClock().date();
}

// Every amount of these prints keeps the decimals it holds beyond those set
// (PrintedAmountText), so that the rows and their sums add up.
QString Amount(const Money& value)
{
    return PrintedAmountText(value, Settings.AmountDecimals);
}

// Marks the job as failed with the frame's error text; the page count keeps its default.
PrintResult JobStartFailed(const ListPageFrame& frame)
{
    PrintResult r;
    r.outcome = PrintOutcome::Failed;
    r.error = frame.Error();
    return r;
}

// The page number is read before Finish, so a failed finish still reports how many pages were
// begun.
PrintResult FinishList(ListPageFrame& frame)
{
    PrintResult r;
    r.pages = frame.PageNumber();
    if (frame.Finish()) {
        r.outcome = PrintOutcome::Printed;
    } else {
        r.outcome = PrintOutcome::Failed;
        r.error = frame.Error();
    }
    return r;
}

// The caption and sum line of a customer block, then the closing lines.
void SumLine(ListPageFrame& f, int font, const QString& caption, const Money& sum)
{
    // The caption starts at seven columns and the amount ends at ten columns, flush with the right
    // edge of the "offen" column.
    f.SetFont(font);
    f.Text(7 * f.C(), f.RowY(), caption);
    f.TextRight(10 * f.C(), f.RowY(), Amount(sum));
}

// Runs once, after the last row: it prints the open sum of the last customer block, then the grand
// total 150 vertical units lower. With no rows, both sums print as zero.
void ClosingLines(ListPageFrame& f, const Money& customerSum, const Money& total)
{
    f.Rule(f.RowY());
    f.Advance(f.V(30));
    SumLine(f, kFontBodyBold, QStringLiteral("Summe"), customerSum);
    f.Advance(f.V(150));
    SumLine(f, kFontBodyBold, QStringLiteral("Gesamtsumme"), total);
}

// The customer number starts half a unit left of the first column, and the name starts at column
// two.
void CustomerLine(ListPageFrame& f, const QString& customer, const QString& name)
{
    f.SetFont(kFontBodyBold);
    f.Text(f.C() - f.H(50), f.RowY(), customer);
    f.Text(2 * f.C(), f.RowY(), name);
    f.Advance(f.V(100));
}

// This is zero while the row position is still two row units down. The callers use that to skip a
// sum line when no block has been printed yet.
int OffsetOf(const ListPageFrame& f)
{
    return f.RowY() - 2 * f.R();
}

// The invoice columns that the open-items list and the dunning list share.
std::vector<GridColumn> InvoiceColumns()
{
    // Each column has a caption and a position in twelfths of the width. The three amount columns
    // carry the extra flag and line up with the right edges used by SumLine.
    return {{QStringLiteral("BelegNr"), 1},
            {QStringLiteral("Datum"), 2},
            {QStringLiteral("Nettofällig"), 3.5},
            {QStringLiteral("Betrag"), 6, true},
            {QStringLiteral("bezahlt"), 8, true},
            {QStringLiteral("offen"), 10, true}};
}

}  // namespace

// ---------------------------------------------------------------------------
// Open-items list

PrintResult PrintOpenItemsList(const QString& customerNo, const QDate& today)
{
    // Reads the open invoices in customer order, restricted to customerNo. A failed read is
    // reported and the loop then runs over whatever rows came back.
    const InvoiceRows read = ReadOpenInvoicesByCustomer(0, customerNo);
    if (!read.ok)
        ReportQueryFailure(kInvoiceReadPlace, read.error);
    // The printer dialog runs after the read. If it returns 0, the function returns a default
    // result without starting a job.
    if (pp::AskPrinter() == 0)
        return {};
    ListPage page({QStringLiteral("Offene Posten-Liste"), QStringLiteral("Vendrana OP-Liste"), 0, 0,
                   InvoiceColumns()});
    ListPageFrame& frame = page.Frame();
    frame.SetDate(TodayOr(today));
    if (!page.Begin())
        return JobStartFailed(frame);

    const int decimals = Settings.AmountDecimals;
    Money customerSum, total;
    bool first = true;
    QString previous;
    for (const InvoiceWithTerms& invoice : read.rows) {
        // A block ends either on a new customer or when the row position passes ten row units plus
        // V(300).
        const bool newCustomer = first || invoice.Kundennummer != previous;
        const bool full = frame.RowY() > 10 * frame.R() + frame.V(300);
        // On a page-full break, the caption is "Übertrag" and the customer sum is carried on. On a
        // new customer, "Summe" is printed and the sum restarts from zero. In both cases the
        // customer line is printed again.
        if (newCustomer || full) {
            if (OffsetOf(frame) != 0) {
                frame.Rule(frame.RowY());
                frame.Advance(frame.V(30));
                if (newCustomer) {
                    SumLine(frame, kFontBody, QStringLiteral("Summe"), customerSum);
                    customerSum = Money();
                } else {
                    SumLine(frame, kFontBodyBold, QStringLiteral("Übertrag"), customerSum);
                }
                frame.Advance(frame.V(200));
            }
            // This checks the position again after the sum lines, because those lines may
            // themselves have pushed it past the limit.
            if (frame.RowY() > 10 * frame.R() + frame.V(300))
                frame.BreakPage();
            CustomerLine(frame, invoice.Kundennummer, AddressLine(invoice.Adresse, 80));
        }
        first = false;
        previous = invoice.Kundennummer;

        const QString owed = OwedAmountText(invoice, decimals);
        // The open amount is parsed back from the printed text, so each sum equals the figures
        // shown in its rows.
        const Money open = StoredNumber(owed);
        const auto due = NetDeadline(invoice);
        page.Font(kFontBody);
        // An invoice without a net deadline gets an empty date cell.
        page.Row({invoice.BelegNr, invoice.Datum, due ? DateText(*due) : QString(), invoice.Inklusive,
                  SettledAmountText(invoice, decimals), owed});
        customerSum += open;
        total += open;
        frame.Advance(frame.V(100));
    }
    ClosingLines(frame, customerSum, total);
    return FinishList(frame);
}

// ---------------------------------------------------------------------------
// Dunning list

PrintResult PrintDunningList(const std::vector<DunningRow>& rows, const QDate& today)
{
    if (pp::AskPrinter() == 0)
        return {};
    std::vector<GridColumn> columns = InvoiceColumns();
    // Adds the level column at 10.5 twelfths. Its text is drawn separately at column 11, below.
    columns.push_back({QStringLiteral("Mahnstufe"), 10.5});
    ListPage page({QStringLiteral("Mahnliste"), QStringLiteral("Vendrana Mahnliste"), 0, 0, std::move(columns)});
    ListPageFrame& frame = page.Frame();
    frame.SetDate(TodayOr(today));
    if (!page.Begin())
        return JobStartFailed(frame);

    Money customerSum, total;
    bool first = true;
    const DunningRow* previous = nullptr;
    for (const DunningRow& row : rows) {
        // The first flag guards the dereference of previous, which is still null on the first row.
        if (first || row.customer != previous->customer) {
            if (OffsetOf(frame) != 0) {
                frame.Rule(frame.RowY());
                frame.Advance(frame.V(30));
                SumLine(frame, kFontBodyBold, QStringLiteral("Summe"), customerSum);
                frame.Advance(frame.V(200));
            }
            // The customer line is only printed while there is room. Otherwise the page break
            // below prints it on the new page.
            if (frame.RowY() < 10 * frame.R() + frame.V(200))
                CustomerLine(frame, row.customer, row.name);
            // The sum restarts only after the previous customer's sum line has been printed.
            customerSum = Money();
        }
        // Every page break repeats the current customer line above the continued rows.
        if (frame.RowY() > 10 * frame.R() + frame.V(200)) {
            frame.BreakPage();
            CustomerLine(frame, row.customer, row.name);
        }
        first = false;
        previous = &row;

        page.Font(kFontBody);
        page.Row({row.invoice, row.date, row.dueDate, row.amount, row.paid, row.open});
        // The level stands right of its title's start.
        page.Text(page.X(11), page.RowY(), row.level);
        const Money open = StoredNumber(row.open);
        customerSum += open;
        total += open;
        frame.Advance(frame.V(100));
    }
    ClosingLines(frame, customerSum, total);
    return FinishList(frame);
}

// ---------------------------------------------------------------------------
// Dunning letters

namespace {

// Resolves a logo name to a file in the Anwenderdaten folder under the data folder. It returns an
// empty string for a blank name, for any name with path parts, or for a file that does not exist.
// For example, "logo.png" becomes the data folder plus "Anwenderdaten/logo.png", while
// "sub/logo.png" yields a file name that differs from the input and is refused.
QString LogoFile(const QString& name)
{
    if (name.trimmed().isEmpty())
        return QString();
    QString folder = AppEnvironment.DataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Only a plain file name inside the user-data folder is used.
    const QString file = QFileInfo(name.trimmed()).fileName();
    if (file.isEmpty() || file != name.trimmed())
        return QString();
    const QString path = folder + QStringLiteral("Anwenderdaten/") + file;
    return QFileInfo(path).isFile() ? path : QString();
}

// The option enum value is used directly as an index into Settings.PrintOptions.
int OptionValue(PrintOption option)
{
    return Settings.PrintOptions[static_cast<size_t>(option)];
}

// Draws dunning letters one after another into a drawing that the caller has already begun, and
// counts the pages. For each letter it draws the head, then one line per row with page breaks as
// needed, then the sums and the foot text. The company footer goes on every page. The position of
// the next line is kept in y_, and the sums of the current letter are kept in openSum_ and
// interestSum_.
class LetterPainter {
public:
    LetterPainter(const std::map<QString, QString>& labels, const QDate& today, QString feePerLevel, Money rate)
        : labels_(labels), today_(today), feePerLevel_(std::move(feePerLevel)), rate_(rate)
    {
        width_ = pp::PrintablePageWidth();
        height_ = pp::PrintablePageHeight();
        // The margin settings are multiplied by 25 to convert them into the reference units that H
        // and V scale.
        marginLeft_ = Settings.MarginLeft * 25;
        marginTop_ = Settings.MarginTop * 25;
        currency_ = Settings.Currency;
        LoadFonts();
        LoadLogo();
    }

    void DrawLetter(const DunningLetter& letter, bool firstLetter)
    {
        // The first letter uses the page opened by BeginDrawing. Each later letter starts a new
        // page.
        if (!firstLetter)
            NewPage();
        // letter_ points into the caller's vector, so it is only valid while the caller's letters
        // vector exists.
        letter_ = &letter;
        openSum_ = Money();
        interestSum_ = Money();
        DrawLetterHead();
        for (const DunningRow& row : letter.rows)
            DrawRow(row);
        DrawClosing();
    }

    int Pages() const { return page_; }

private:
    // H and V scale units of a 4958 by 7016 reference page to the printable pixels. For example,
    // with a width of 2480, H(200) is lround(100.04), which is 100.
    int H(double units) const { return static_cast<int>(std::lround(units * width_ / 4958.0)); }
    int V(double units) const { return static_cast<int>(std::lround(units * height_ / 7016.0)); }
    int C() const { return width_ / 12; }
    // The letters' row unit is a sixth of the page, as the document print's:
    // sender line and address sit where a window envelope shows them.
    int R() const { return height_ / 6; }
    int X(double twelfths) const { return static_cast<int>(twelfths * C()); }
    int Left() const { return H(marginLeft_ + 300); }
    int Top() const { return R() + V(marginTop_); }
    // Rows and closing lines stay above the company footer.
    int Bottom() const { return 5 * R() + V(300); }

    QString Label(const QString& key) const
    {
        const auto it = labels_.find(key);
        // A label that is missing or empty prints its own key instead.
        return it == labels_.end() || it->second.isEmpty() ? key : it->second;
    }

    void LoadFonts()
    {
        const QString face = Settings.DocFont.trimmed().isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
        // Converts a size to pixels by multiplying by 4/3 and scaling vertically, with a minimum
        // of one pixel.
        auto px = [&](int n) { return std::max(1, V(n * 4.0 / 3.0)); };
        pp::LoadTypefacePixels(kFontBody, face, px(60));
        pp::LoadTypefacePixels(kFontTitle, face, px(110), pp::FontBold);
        pp::LoadTypefacePixels(3, face, px(80), pp::FontBold);
        pp::LoadTypefacePixels(kFontSender, face, px(30));
        pp::LoadTypefacePixels(5, face, px(45));
        pp::LoadTypefacePixels(kFontBodyBold, face, px(60), pp::FontBold);
        pp::SetDrawingMode(pp::DrawingTransparent);
    }

    void LoadLogo()
    {
        // A logo position of zero or less turns the logo off.
        if (OptionValue(PrintOption::PrintOptLogoPosition) <= 0)
            return;
        const QString file = LogoFile(CompanyData.Logo);
        if (file.isEmpty() || (logo_ = platform::ui::ReadPictureFile(file)).isNull())
            return;
        // The same size rule as the documents' logo.
        const documents::print::LogoSize size =
            documents::print::ScaleLogo(logo_.width(), logo_.height(), width_, height_, Settings.LogoZoom);
        // If zoom cannot be applied, a message is shown and the picture is drawn at its natural
        // size.
        if (size.unscaled || size.tooLarge) {
            ShowAppMessage(QStringLiteral("LogoZoom wird nicht angewendet. Fehler: Logo zu groß!"));
            logoW_ = logo_.width();
            logoH_ = logo_.height();
            return;
        }
        logoW_ = size.width;
        logoH_ = size.height;
    }

    void Text(int x, int y, const QString& text) { pp::DrawTextAt(x, y, text); }
    void TextRight(int right, int y, const QString& text) { pp::DrawTextAt(right - pp::MeasureTextWidth(text), y, text); }
    void Rule(int y) { pp::DrawLineSegment(H(200), y, width_ - H(400), 2); }

    void NewPage()
    {
        // A printer that fails a page fails the job, and its end reports that.
        (void)pp::NextPrintPage();
        // page_ starts at 1 for the page opened by BeginDrawing. Each new page adds one to it, so
        // Pages reports the total.
        ++page_;
    }

    void DrawLetterHead()
    {
        // Needs a letter with at least one row: the first row's invoice supplies the address.
        const DunningRow& first = letter_->rows.front();
        if (!logo_.isNull() && logoW_ > 0 && logoH_ > 0) {
            const int position = OptionValue(PrintOption::PrintOptLogoPosition);
            // Logo position 1 centres the logo, position 2 puts it at the left margin, and any
            // other value aligns it with the right edge.
            const int x = position == 1 ? width_ / 2 - logoW_ / 2 : position == 2 ? H(marginLeft_ + 300) : width_ - logoW_;
            pp::DrawPicture(logo_, x, V(300), logoW_, logoH_);
        }
        pp::SetDrawingFont(kFontSender);
        Text(Left(), Top(), ListPageFrame::CompanyLine(CompanyData.Name1, CompanyData.Name2, CompanyData.Strasse,
                                                        CompanyData.PLZ, CompanyData.Ort));
        pp::SetDrawingFont(kFontTitle);
        const int titleIndex = DunningTitleIndex(letter_->level);
        // The title is the document label chosen by the letter's dunning level.
        Text(X(8), Top(), DocLabels.DocLabel[static_cast<size_t>(titleIndex)]);

        pp::SetDrawingFont(kFontBody);
        Text(X(8), Top() + V(300), Label(QStringLiteral("Datum")) + QStringLiteral(": ") + DateText(today_));
        Text(X(8), Top() + V(400), Label(QStringLiteral("Kunden-Nr.")) + QStringLiteral(": ") + letter_->customer);
        int infoY = Top() + V(500);
        // The UID line is optional. When it is printed, the clerk line moves one line down.
        if (PrintOptionSet(PrintOption::PrintOptOwnUid)) {
            Text(X(8), infoY, Label(QStringLiteral("UID-Nr.")) + QStringLiteral(": ") + CompanyData.UID);
            infoY += V(100);
        }
        if (PrintOptionSet(PrintOption::PrintOptClerk))
            Text(X(8), infoY, Label(QStringLiteral("Sachbearbeiter")) + QStringLiteral(": ") + Session.UserName);

        const TextRead address = ReadInvoiceAddress(0, first.invoice);
        if (!address.ok)
            ReportQueryFailure(kAddressReadPlace, address.error);
        // The address starts one line below the sender line, at the left margin.
        int y = Top() + V(100);
        for (const QString& line : address.text.split(QStringLiteral("\r\n"))) {
            if (line.trimmed().isEmpty())
                continue; // no gap for an empty second name
            Text(Left(), y, line);
            y += V(100);
        }

        const formtexts::FormText form = ReadForm(DunningFormType(letter_->level));
        // The form's head text starts two row units down plus the top margin. It is wrapped to the
        // width between the left margin and the right rule end.
        y = 2 * R() + V(marginTop_ + 100);
        if (!form.head.isEmpty())
            for (const QString& line :
                 documents::print::TextLinesFittingWidth(form.head.split(QStringLiteral("\r\n")), width_ - H(400) - Left())) {
                Text(Left(), y, line);
                y += V(100);
            }
        // A gap of two lines is left before the captions.
        y_ = y + V(200);
        DrawCaptions();
    }

    // The captions of the invoice rows, a rule under them.
    void DrawCaptions()
    {
        pp::SetDrawingFont(kFontBody);
        // The caption positions match the cells that DrawRow prints.
        TextRight(X(1.5), y_, Label(QStringLiteral("Nummer")));
        Text(X(2), y_, Label(QStringLiteral("Datum")));
        Text(X(3.5), y_, Label(QStringLiteral("Zahlbar bis")));
        TextRight(X(6), y_, Label(QStringLiteral("Bruttobetrag")));
        TextRight(X(8), y_, Label(QStringLiteral("Bezahlt")));
        TextRight(X(10), y_, Label(QStringLiteral("Saldo")));
        Text(X(10.5), y_, Label(QStringLiteral("Mahnstufe")));
        Rule(y_ + V(100));
        y_ += V(100);
    }

    // A letter whose rows do not fit goes on on a new page: the customer
    // named at the top, then the captions again. Every page of a letter
    // carries the company footer.
    void ContinueOnNewPage()
    {
        // The footer is drawn on the full page before the page is turned.
        DrawFooter();
        NewPage();
        pp::SetDrawingFont(kFontBody);
        y_ = Top();
        Text(Left(), y_, DocLabels.DocLabel[static_cast<size_t>(DunningTitleIndex(letter_->level))] +
                             QStringLiteral(", ") + Label(QStringLiteral("Kunden-Nr.")) + QStringLiteral(": ") +
                             letter_->customer);
        y_ += V(200);
        DrawCaptions();
    }

    void DrawRow(const DunningRow& row)
    {
        // Breaks before any row that would pass Bottom, so no row overlaps the footer.
        if (y_ + V(100) > Bottom())
            ContinueOnNewPage();
        y_ += V(100);
        pp::SetDrawingFont(kFontBody);
        TextRight(X(1.5), y_, row.invoice);
        Text(X(2), y_, row.date);
        Text(X(3.5), y_, row.dueDate);
        TextRight(X(6), y_, row.amount);
        TextRight(X(8), y_, row.paid);
        TextRight(X(10), y_, row.open);
        Text(X(11), y_, row.level);
        const Money open = StoredNumber(row.open);
        openSum_ += open;
        const auto due = StoredDate(row.dueDate);
        // A due date that cannot be parsed counts as zero overdue days. Interest is summed
        // unrounded, row by row, and rounded once at the closing.
        interestSum_ += DefaultInterest(open, due ? OverdueDays(*due, today_) : 0, rate_);
    }

    void DrawClosing()
    {
        const formtexts::FormText form = ReadForm(DunningFormType(letter_->level));
        const QStringList foot = form.foot.isEmpty() ? QStringList() : form.foot.split(QStringLiteral("\r\n"));
        // The sums stay together on one page (with the foot text when it fits).
        const int needed = V(100 + 100 + 100 + 100 + 200 + 200);
        if (y_ + needed > Bottom() + V(400)) {
            DrawFooter();
            NewPage();
            y_ = Top();
        }
        const int decimals = Settings.AmountDecimals;
        // The fee is derived from the level and the fee setting text. The interest is rounded to
        // the amount decimals. The open sum stays as the rows added up.
        const Money fee = DunningFee(letter_->level, feePerLevel_, decimals);
        const Money interest = RoundTo(interestSum_, decimals);
        const Money open = openSum_; // the sum of the rows as printed
        const QString cur = currency_.isEmpty() ? QString() : QStringLiteral(" ") + currency_;
        y_ += V(100);
        Rule(y_);
        y_ += V(100);
        pp::SetDrawingFont(kFontBodyBold);
        Text(X(7), y_, Label(QStringLiteral("Summe")) + cur);
        TextRight(X(10), y_, Amount(open));
        y_ += V(100);
        pp::SetDrawingFont(kFontBody);
        Text(X(7), y_, QStringLiteral("+ ") + Label(QStringLiteral("Mahnspesen")) + cur);
        TextRight(X(10), y_, Amount(fee));
        y_ += V(100);
        Text(X(7), y_, QStringLiteral("+ ") + Label(QStringLiteral("Verzugszinsen")) + cur);
        TextRight(X(10), y_, Amount(interest));
        y_ += V(200);
        pp::SetDrawingFont(kFontBodyBold);
        Text(X(7), y_, Label(QStringLiteral("Summe")) + cur);
        // The closing total is the open sum plus the fee plus the interest, each as printed above
        // it.
        TextRight(X(10), y_, Amount(open + fee + interest));
        y_ += V(200);
        pp::SetDrawingFont(kFontBody);
        const int footX = H(marginLeft_ + 250);
        for (const QString& line : documents::print::TextLinesFittingWidth(foot, width_ - H(400) - footX)) {
            // Long foot texts continue on further pages, each of which gets its own footer.
            if (y_ > Bottom() + V(400)) {
                DrawFooter();
                NewPage();
                y_ = Top();
            }
            Text(footX, y_, line);
            y_ += V(100);
        }
        DrawFooter();
    }

    // The company footer of the document print, with this letter's labels.
    void DrawFooter()
    {
        documents::print::DrawCompanyFooter([this](const QString& key) { return Label(key); });
    }

    // Caches form texts per form type, so the head and the closing of the same level read each
    // form only once. A failed read is reported and its result is cached as well.
    formtexts::FormText ReadForm(const QString& formType)
    {
        auto it = forms_.find(formType);
        if (it != forms_.end())
            return it->second;
        formtexts::FormText form = formtexts::ReadFormText(0, formType);
        if (!form.ok)
            ReportQueryFailure(kFormTextReadPlace, form.error);
        return forms_.emplace(formType, form).first->second;
    }

    const std::map<QString, QString>& labels_;
    QDate today_;
    QString feePerLevel_;
    Money rate_;
    QString currency_;
    int width_ = 0, height_ = 0, marginLeft_ = 0, marginTop_ = 0;
    QImage logo_;
    int logoW_ = 0, logoH_ = 0;
    const DunningLetter* letter_ = nullptr;
    std::map<QString, formtexts::FormText> forms_;
    Money openSum_, interestSum_;
    int y_ = 0;
    int page_ = 1;
};

}  // namespace

// Returns a result that combines the print outcome, the invoices left out, recheck and right
// errors, and whether the levels were stored.
LetterResult PrintDunningLetters(const std::vector<DunningRow>& rows, const QDate& today)
{
    LetterResult result;
    const QDate day = TodayOr(today);
    // Failures to read labels, company data or dunning settings are reported, and printing goes on
    // with whatever was read.
    const LabelsRead labels = ReadPrintLabels(0);
    if (!labels.ok)
        ReportQueryFailure(kLabelsReadPlace, labels.error);
    const QString companyError = ReadCompanyIntoRecord(0);
    if (!companyError.isEmpty())
        ReportQueryFailure(kCompanyReadPlace, companyError);
    const DunningSettings settings = ReadDunningSettings(0);
    if (!settings.ok)
        ReportQueryFailure(kSettingsReadPlace, settings.error);

    // Cancelling the printer dialog returns before the transaction, so nothing is checked, printed
    // or stored.
    if (pp::AskPrinter() == 0)
        return result;
    // Each invoice is read again under the write lock and its letter made
    // and its level stored in that same transaction: an invoice paid,
    // changed or deleted at another workstation since the list was filled
    // is left out, and nothing changes between the check and the letter.
    bool begun = false;
    const bool committed = platform::db::RunInTransaction(0, [&] {
        begun = true;
        // rightWithdrawn is set only when the check ran without an error text but the right was
        // not held.
        if (!users::ActingUserHoldsStoredRight(UserRight::RightOpenItems, &result.recheckError)) {
            result.rightWithdrawn = result.recheckError.isEmpty();
            return false;
        }
        // Splits the rows into those still unchanged and those changed since the list was filled.
        // Only the unchanged rows are printed.
        const DunningRecheck recheck = RecheckDunningRows(0, rows, day, Settings.AmountDecimals);
        if (!recheck.ok) {
            result.recheckError = recheck.error;
            return false;
        }
        result.leftOut = recheck.changed;
        // Returns without starting a print job when no row is left.
        if (recheck.unchanged.empty())
            return false;
        const std::vector<DunningLetter> letters = GroupLettersByCustomer(recheck.unchanged);
        if (!pp::BeginPrintJob(QStringLiteral("Vendrana Mahnungsdruck"))) {
            result.print.outcome = PrintOutcome::Failed;
            result.print.error = pp::LastPrintError();
            return false;
        }
        if (!pp::BeginDrawing(pp::PrinterCanvas())) {
            result.print.outcome = PrintOutcome::Failed;
            result.print.error = pp::LastPrintError();
            // Nothing was drawn: the job is only ended; the failure to start is reported.
            (void)pp::EndPrintJob();
            return false;
        }
        // The fee setting is passed on as text, and the interest rate is parsed into a Money
        // value.
        LetterPainter painter(labels.labels, day, settings.Mahnspesen, StoredNumber(settings.Verzugszinsen));
        for (size_t i = 0; i < letters.size(); ++i)
            painter.DrawLetter(letters[i], i == 0);
        result.letters = static_cast<int>(letters.size());
        result.print.pages = painter.Pages();
        pp::EndDrawing();
        if (!pp::EndPrintJob()) {
            result.print.outcome = PrintOutcome::Failed;
            result.print.error = pp::LastPrintError();
            return false;
        }
        result.print.outcome = PrintOutcome::Printed;

        // Only letters that reached the printer raise the levels.
        std::vector<std::pair<QString, QString>> levels;
        for (const DunningLetter& letter : letters)
            for (const DunningRow& row : letter.rows)
                levels.emplace_back(row.invoice, row.level);
        const LevelOutcome stored = StoreDunningLevels(0, levels);
        result.levelError = stored.error;
        result.failedInvoice = stored.failedInvoice;
        result.levelSql = stored.sql;
        // The level store's success is the lambda's result, and it becomes levelsStored below.
        return stored.ok;
    });
    result.levelsStored = committed;
    if (!begun) // the write lock was not had (a busy file): nothing printed, nothing stored
        result.recheckError = platform::db::LastDatabaseError(0);
    // A job that printed but whose levels were not committed, with no level error recorded, is
    // reported as a failed COMMIT carrying the database's last error.
    if (!committed && result.print.outcome == PrintOutcome::Printed && result.levelError.isEmpty()) {
        result.levelError = platform::db::LastDatabaseError(0);
        result.levelSql = QStringLiteral("COMMIT");
    }
    return result;
}

}  // namespace vendrana::loop::openitems
