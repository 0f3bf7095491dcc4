/*
 * Wraps a ListPageFrame with the column layout of one printout: the constructor gives the frame
 * either a heading callback that draws the layout's column titles or ready-made headings,
 * Configure passes the layout's settings on, and Begin records where the body of the first page
 * starts. Callers then draw rows at RowY, test for room with BreakUnlessRoom and end with Finish.
 */
#include "app/reports/lists/list_page.h"

#include "platform/print/print.h"

#include <cmath>

namespace vendrana::reports::lists {

ListPage::ListPage(ListPageLayout layout)
    : layout_(std::move(layout)),
      frame_(layout_.title, [this](ListPageFrame& frame, int y) { DrawColumnTitles(frame, y); })
{
    Configure();
}

ListPage::ListPage(ListPageLayout layout, ListPageFrame::Headings headings)
    : layout_(std::move(layout)), frame_(layout_.title, std::move(headings))
{
    Configure();
}

void ListPage::Configure()
{
    frame_.SetCompanyReadPlace(layout_.companyPlace, layout_.companyPlaceWithLanguage);
    if (!layout_.dateLine.isNull())
        frame_.SetDateLine(layout_.dateLine, layout_.dateLineAt);
    frame_.SetTotalFontSize(layout_.totalFontSize);
    frame_.SetHeadingRule(layout_.headingRule);
}

bool ListPage::Begin()
{
    if (!frame_.Begin(layout_.jobName))
        return false;
    // The body offset right after the first heading block; BreakUnlessRoom treats any row at or
    // above it as a page that holds no body yet.
    pageStartOffset_ = frame_.RowY() - 2 * frame_.R();
    return true;
}

bool ListPage::Finish()
{
    return frame_.Finish();
}

int ListPage::X(double columns) const
{
    return static_cast<int>(std::lround(columns * frame_.C()));
}

bool ListPage::BreakUnlessRoom(double unitsBelow)
{
    const int offset = RowY() - 2 * R();
    if (offset <= pageStartOffset_)
        return false;
    const int limit = 10 * R() + Down(300);
    if (RowY() + Down(unitsBelow) <= limit)
        return false;
    BreakPage();
    return true;
}

void ListPage::BreakPage()
{
    frame_.BreakPage();
    pageStartOffset_ = RowY() - 2 * R();
}

QString ListPage::Fit(const QString& text, double columns) const
{
    const int room = X(columns);
    QString fitted = text;
    // Chops one character at a time until the text fits in the current font; an empty result means
    // not even one character fits.
    while (!fitted.isEmpty() && platform::print::MeasureTextWidth(fitted) > room)
        fitted.chop(1);
    return fitted;
}

void ListPage::Cell(const GridColumn& column, const QString& text)
{
    if (text.isEmpty())
        return;
    if (column.right)
        TextRight(X(column.at), RowY(), text);
    else
        Text(X(column.at), RowY(), text);
}

void ListPage::Row(const QStringList& texts)
{
    // Texts beyond the fixed columns are dropped, and missing ones leave their columns blank.
    const qsizetype n = std::min<qsizetype>(texts.size(), static_cast<qsizetype>(layout_.columns.size()));
    for (qsizetype i = 0; i < n; ++i)
        Cell(layout_.columns[static_cast<size_t>(i)], texts[i]);
}

void ListPage::DrawColumnTitles(ListPageFrame& frame, int y) const
{
    for (const GridColumn& column : layout_.columns) {
        const int x = static_cast<int>(std::lround(column.at * frame.C()));
        if (column.right)
            frame.TextRight(x, y, column.title);
        else
            frame.Text(x, y, column.title);
    }
}

} // namespace vendrana::reports::lists
