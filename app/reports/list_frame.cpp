/*
 * Prints list pages on a virtual A4 grid scaled to the printer. Begin reads the company row from
 * the given connection, takes the printable page size, starts the job and drawing, loads the six
 * fonts, and draws the first header. Callers then place body rows with RowY, Advance and
 * EnsureRoom, and BreakPage closes a page and redraws the header on the next one. Finish ends the
 * job once and reports the first print error kept in error_, whether it came from a page break or
 * from the end.
 */
#include "app/reports/list_frame.h"

#include "app/shell/messages.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/print/print.h"
#include "platform/time/datetime.h"

#include <cmath>

namespace vendrana::reports {

namespace pp = platform::print;
namespace db = platform::db;

ListPageFrame::ListPageFrame(QString title, Headings headings)
    : title_(std::move(title)), headings_(std::move(headings))
{
}

QString ListPageFrame::CompanyLine(const QString& name1, const QString& name2, const QString& street,
                                   const QString& postcode, const QString& town)
{
    // Name1 is always followed by ", ", and an empty name2 or street is skipped. ("A", "", "Weg
    // 1", "12345", "Ort") gives "A, Weg 1, 12345 Ort".
    QString line = name1 + QStringLiteral(", ");
    if (!name2.isEmpty())
        line += name2 + QStringLiteral(", ");
    if (!street.isEmpty())
        line += street + QStringLiteral(", ");
    return line + postcode + QLatin1Char(' ') + town;
}

// Rounded scaling of virtual units to device pixels. With a width of 2479 pixels, H(200) = 100,
// and with a height of 3508, V(100) = 50. Before Begin both sizes are 0, so every conversion gives
// 0.
int ListPageFrame::H(double units) const { return static_cast<int>(std::lround(units * width_ / 4958.0)); }
int ListPageFrame::V(double units) const { return static_cast<int>(std::lround(units * height_ / 7016.0)); }

bool ListPageFrame::Begin(const QString& jobName, int conn)
{
    {
        // The query lives only in this block. When the table has no row, CompanyData keeps
        // whatever it held before.
        db::Query q = db::QueryDatabase(conn, QStringLiteral("SELECT Name1, Name2, Strasse, Land, PLZ, Ort FROM Firmenstamm LIMIT 1"));
        if (q.NextRow()) {
            CompanyData.Name1 = q.ColumnText(0);
            CompanyData.Name2 = q.ColumnText(1);
            CompanyData.Strasse = q.ColumnText(2);
            CompanyData.Land = q.ColumnText(3);
            CompanyData.PLZ = q.ColumnText(4);
            CompanyData.Ort = q.ColumnText(5);
        }
        // A failed read is reported but does not stop printing; the header then uses whatever
        // CompanyData holds.
        if (!q.ok() && companyPlace_ > 0)
            ReportQueryFailure(companyPlace_, q.error(), companyPlaceWithLanguage_);
        else if (!q.ok())
            ShowAppMessage(QStringLiteral("DatenbankFehler: ") + q.error());
    }
    companyLine_ = CompanyLine(CompanyData.Name1, CompanyData.Name2, CompanyData.Strasse, CompanyData.PLZ, CompanyData.Ort);
    width_ = pp::PrintablePageWidth();
    height_ = pp::PrintablePageHeight();
    // On failure running_ stays false, so a later Finish returns false without touching the
    // printer.
    if (!pp::BeginPrintJob(jobName)) {
        error_ = pp::LastPrintError();
        ReportStartFailure();
        return false;
    }
    if (!pp::BeginDrawing(pp::PrinterCanvas())) {
        error_ = pp::LastPrintError();
        // Nothing was drawn: the job is only ended, its own outcome adds nothing.
        (void)pp::EndPrintJob();
        ReportStartFailure();
        return false;
    }
    running_ = true;
    const QString face = Settings.DocFont.trimmed().isEmpty() ? QStringLiteral("Arial") : Settings.DocFont;
    // Font sizes are given in virtual units and scaled by 4/3 vertically, with at least 1 pixel.
    // At a height of 3508, 60 units give V(80) = 40 pixels.
    auto px = [&](int n) { return std::max(1, V(n * 4.0 / 3.0)); };
    pp::LoadTypefacePixels(1, face, px(60));
    pp::LoadTypefacePixels(2, face, px(110), pp::FontBold);
    pp::LoadTypefacePixels(3, face, px(80), pp::FontBold);
    pp::LoadTypefacePixels(4, face, px(30));
    pp::LoadTypefacePixels(5, face, px(45));
    // SetTotalFontSize only takes effect when it is called before Begin.
    pp::LoadTypefacePixels(6, face, px(totalFontSize_), pp::FontBold);
    pp::SetDrawingMode(pp::DrawingTransparent);
    // The first body row starts at 2R.
    page_ = 1;
    offset_ = 0;
    DrawHeader();
    return true;
}

bool ListPageFrame::Finish()
{
    // A Finish after a failed Begin, or a second Finish, returns false and reports nothing.
    if (!running_)
        return false;
    running_ = false;
    pp::EndDrawing();
    const bool ended = pp::EndPrintJob();
    // An error kept by BreakPage takes precedence over the end's own error.
    if (!ended && error_.isEmpty())
        error_ = pp::LastPrintError();
    // A page the printer failed fails the whole job, even if its end went through.
    if (!ended || !error_.isEmpty()) {
        ReportMessage(MessageText().Fixed(QStringLiteral("Der Druckauftrag ist fehlgeschlagen:")).Blank().Value(error_));
        return false;
    }
    return true;
}

void ListPageFrame::ReportStartFailure() const
{
    ReportMessage(
        MessageText().Fixed(QStringLiteral("Druckauftrag konnte nicht gestartet werden")).Break().Value(error_));
}

void ListPageFrame::DrawHeader()
{
    SetFont(3);
    Text(H(200), R() - V(140), title_);
    SetFont(5);
    Text(H(200), R(), companyLine_);
    // Only a null text keeps the date. A date line set to an empty but non-null text prints
    // nothing in its place.
    if (dateLine_.isNull())
        Text(9 * C(), R(), (date_.isValid() ? date_ : platform::WallClock().date()).toString(QStringLiteral("dd.MM.yyyy")));
    else
        Text(static_cast<int>(std::lround(dateLineAt_ * C())), R(), dateLine_);
    Text(11 * C(), R(), QStringLiteral("Seite ") + QString::number(page_));
    Rule(R() + V(100));
    // With R = 292 the headings are drawn at y 438, while font 5 from the company line is still
    // set.
    const int headingsY = static_cast<int>(std::lround(1.5 * R()));
    if (headings_)
        headings_(*this, headingsY);
    if (headingRule_)
        Rule(headingsY + V(100));
    // Body rows are drawn in font 1 unless the caller changes it.
    SetFont(1);
}

bool ListPageFrame::EnsureRoom(int limitY)
{
    // At a height of 3508, the default limit is 10 × 292 + 150 = 3070.
    const int limit = limitY >= 0 ? limitY : 10 * R() + V(300);
    if (RowY() < limit)
        return false;
    BreakPage();
    return true;
}

void ListPageFrame::BreakPage()
{
    Rule(11 * R() + V(100));
    // The first failure is kept for Finish, which reports it with the job.
    if (!pp::NextPrintPage() && error_.isEmpty())
        error_ = pp::LastPrintError();
    ++page_;
    DrawHeader();
    // After a break the offset restarts at 1 rather than 0, so the first row of later pages sits
    // one pixel below that of the first page.
    offset_ = 1;
}

void ListPageFrame::SetFont(int number) { pp::SetDrawingFont(number); }
void ListPageFrame::Text(int x, int y, const QString& text) { pp::DrawTextAt(x, y, text); }
void ListPageFrame::TextRight(int rightX, int y, const QString& text)
{
    // The text is drawn so that it ends at rightX.
    pp::DrawTextAt(rightX - pp::MeasureTextWidth(text), y, text);
}
// Rules start at the same left margin, H(200), as the title and company line.
void ListPageFrame::Rule(int y) { pp::DrawLineSegment(H(200), y, width_ - H(400), 2); }

}  // namespace vendrana::reports
