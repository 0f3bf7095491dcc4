#pragma once
// The list page layout that every printed list of the reports draws on: the
// shared page frame (virtual A4 page, grid of twelfths, fonts, heading block,
// rules, page break) plus what the lists have in common on top of it: fixed
// columns placed on the grid with their titles, one page test, rows and
// totals lines. A printout describes itself by a ListPageLayout and draws its
// rows:
//
//   ListPage page({"Lagerbewertung", "Vendrana Lagerbewertung", 22109, 22114,
//                  {{"ArtNr", 0.5}, {"Lagerwert", 11, true}}});
//   if (!page.Begin()) return;           // nothing drawn, the job is ended
//   for (row : rows) { page.BreakUnlessRoom(100); page.Row({nr, value}); page.Advance(100); }
//   page.Finish();
//
// The sales lists use the same class with their own columns.
#include "app/reports/list_frame.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace vendrana::reports::lists {

// The numbered fonts of the list printouts.
enum ListFont : int {
    RowFont = 1,      // rows of the reports
    TitleFont = 3,    // the title
    HeadingFont = 5,  // company line, date, page number, column titles, screen-list rows
    TotalFont = 6,    // totals lines and group headings
};

// A fixed column: its title and where its texts stand, in column units C
// (a twelfth of the printable width); a right-aligned column's texts end there.
struct GridColumn {
    QString title;
    double at = 0;
    bool right = false;
};

struct ListPageLayout {
    QString title;
    QString jobName;
    // Place numbers of a failed read of the company row.
    int companyPlace = 0;
    int companyPlaceWithLanguage = 0;
    // Fixed columns; their titles are the headings of every page.
    std::vector<GridColumn> columns;
    // In place of the header's date: a text of the printout's own at a grid
    // column (null: the date at 9 C).
    QString dateLine;
    double dateLineAt = 9;
    // The size of the total font in virtual units.
    int totalFontSize = 60;
    // A rule under the column headings of every page.
    bool headingRule = true;
};

class ListPage {
public:
    explicit ListPage(ListPageLayout layout);
    // With headings of its own instead of the column titles (screen lists).
    ListPage(ListPageLayout layout, ListPageFrame::Headings headings);
    ListPage(const ListPage&) = delete;
    ListPage& operator=(const ListPage&) = delete;

    // Starts the job on the printer chosen by AskPrinter: company line,
    // fonts, first heading block. False when the job cannot start; the job
    // is then ended, nothing is drawn and the user has been told why.
    [[nodiscard]] bool Begin();
    // Ends drawing and the job (no rule at the foot of the last page).
    // False when the job failed; the user has been told why.
    [[nodiscard]] bool Finish();

    // Grid and units in device pixels.
    int C() const { return frame_.C(); }
    int R() const { return frame_.R(); }
    int X(double columns) const;          // columns x C, to the nearest pixel
    int Across(double units) const { return frame_.H(units); }
    int Down(double units) const { return frame_.V(units); }

    // The body: rows stand at y = 2 R + offset.
    int RowY() const { return frame_.RowY(); }
    void Advance(double units) { frame_.Advance(frame_.V(units)); }
    // The page test before a row or block whose last line starts `unitsBelow`
    // virtual units below the current row: when that line would start below
    // 10 R + 300 units the page changes. A page that holds no body yet never
    // changes, so that no page is left with a heading alone.
    bool BreakUnlessRoom(double unitsBelow = 0);
    void BreakPage();
    int PageNumber() const { return frame_.PageNumber(); }

    void Font(int font) { frame_.SetFont(font); }
    void Text(int x, int y, const QString& text) { frame_.Text(x, y, text); }
    void TextRight(int rightX, int y, const QString& text) { frame_.TextRight(rightX, y, text); }
    // A text at a grid column on the current row.
    void Cell(const GridColumn& column, const QString& text);
    // One text per fixed column on the current row, in the font in use; an
    // empty text draws nothing.
    void Row(const QStringList& texts);
    // The text cut from the right until it is at most `columns` column units
    // wide in the font in use, so that it cannot run into the next column.
    QString Fit(const QString& text, double columns) const;
    // A rule across the page at the current row.
    void RuleHere() { frame_.Rule(RowY()); }

    const std::vector<GridColumn>& Columns() const { return layout_.columns; }
    ListPageFrame& Frame() { return frame_; }

private:
    void Configure();
    void DrawColumnTitles(ListPageFrame& frame, int y) const;

    ListPageLayout layout_;
    ListPageFrame frame_;
    int pageStartOffset_ = 0;
};

} // namespace vendrana::reports::lists
