#pragma once
// The page frame that printed lists share: a virtual A4 page (4958 x 7016
// units) scaled to the printer's device pixels, a grid of twelfths, six fonts
// of the document face sized for the printer, the page header (title,
// company line, date, page number, column headings) and the page break.
//
//   ListPageFrame frame(QStringLiteral("Artikelliste"), [&](ListPageFrame& f) { ...headings... });
//   if (!frame.Begin(QStringLiteral("Vendrana Artikelliste"))) return frame.Error();
//   for (row : rows) { frame.EnsureRoom(); f.Text(...); frame.Advance(f.V(100)); }
//   frame.Finish();
#include <QDate>
#include <QString>
#include <functional>
#include <utility>

namespace vendrana::reports {

class ListPageFrame {
public:
    using Headings = std::function<void(ListPageFrame&, int y)>;

    // `headings` draws the list's column headings at y (font 5 is set).
    ListPageFrame(QString title, Headings headings);

    // Starts the job on the printer chosen by AskPrinter, reads the company
    // line and draws the first page header. False when the job cannot start
    // (Error() says why, and the user has been told); nothing is drawn then.
    [[nodiscard]] bool Begin(const QString& jobName, int db = 0);
    // Ends drawing and the job. False when the job or one of its pages
    // failed; the user has been told why, so callers report nothing more.
    [[nodiscard]] bool Finish();
    QString Error() const { return error_; }

    // Conversions and grid (device pixels).
    int H(double units) const;
    int V(double units) const;
    int C() const { return width_ / 12; }
    int R() const { return height_ / 12; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // y of the next body row: 2R + d.
    int RowY() const { return 2 * R() + offset_; }
    void Advance(int pixels) { offset_ += pixels; }
    // Breaks the page when a row starting at RowY() would not start above
    // `limitY` (default 10R + 300 units). True when it broke.
    bool EnsureRoom(int limitY = -1);
    void BreakPage();
    int PageNumber() const { return page_; }

    void SetFont(int number);
    void Text(int x, int y, const QString& text);
    void TextRight(int rightX, int y, const QString& text);
    void Rule(int y);

    // The company line as printed in the header.
    static QString CompanyLine(const QString& name1, const QString& name2, const QString& street,
                               const QString& postcode, const QString& town);

    // Date printed in the header (today unless set, for tests).
    void SetDate(const QDate& date) { date_ = date; }
    // A text of the printout's own in place of the date, at `atColumns`
    // column units (the sales lists print their period there).
    void SetDateLine(QString text, double atColumns)
    {
        dateLine_ = std::move(text);
        dateLineAt_ = atColumns;
    }
    // The size of font 6 in virtual units (60 unless set).
    void SetTotalFontSize(int units) { totalFontSize_ = units; }
    // Whether a rule is drawn under the column headings (yes unless set).
    void SetHeadingRule(bool drawn) { headingRule_ = drawn; }
    // Place numbers of the message that a failed read of the company row
    // shows (and logs); without them the message names no place.
    void SetCompanyReadPlace(int place, int placeWithLanguage = 0)
    {
        companyPlace_ = place;
        companyPlaceWithLanguage_ = placeWithLanguage;
    }

private:
    void DrawHeader();
    void ReportStartFailure() const;

    QString title_;
    Headings headings_;
    QString companyLine_;
    QString error_;
    QDate date_;
    QString dateLine_;
    double dateLineAt_ = 9;
    int totalFontSize_ = 60;
    bool headingRule_ = true;
    int width_ = 0, height_ = 0;
    int offset_ = 0;
    int page_ = 1;
    bool running_ = false;
    int companyPlace_ = 0;
    int companyPlaceWithLanguage_ = 0;
};

}  // namespace vendrana::reports
