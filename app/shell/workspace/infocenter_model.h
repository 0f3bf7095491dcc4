#pragma once
// The InfoCenter's tabs, document-list columns and row cells as plain data.
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>

namespace vendrana::workspace {

// Control numbers of the InfoCenter (window 2) and of the first-steps dialog.
enum InfoCenterControl {
    BtnNew = 800, BtnEdit = 802, BtnDelete = 804, BtnPrint = 806, BtnStatus = 808, BtnTill = 810,
    TabPanel = 820,
    LblStatusFilter = 830, LblSearchOption = 831, LblFromDate = 832, LblToDate = 833, LblTextSearch = 834,
    CboStatusFilter = 840, CboSearchOption = 841, DateFrom = 842, DateTo = 843, TxtSearch = 844,
    BtnFilter = 845, BtnShowAll = 846,
    Calendar = 2840, NotesList = 2850,
};

struct InfoCenterTab {
    int tab;          // 0..8
    int kind;         // document kind code, -1 for the notes tab
    int list;         // list control
    int labelIndex;   // index into DocLabels (1..8), 0 for the notes tab
    const char* headTable;
    bool purchase;    // needs the purchasing right (2)
};

const std::array<InfoCenterTab, 9>& InfoCenterTabs();
// -1 for tab 0 or an unknown tab.
int KindOfTab(int tab);
int TabOfKind(int kind);
int ListOfKind(int kind);
QString HeadTableOfKind(int kind);
// Purchase orders, incoming invoices and inquiries keep their partner in
// `LiefNr`, the sales kinds in `Kundennummer`.
QString PartnerColumnOfKind(int kind);
bool IsPurchaseKind(int kind);
// The column titles name customers for the sales kinds and suppliers for
// purchase orders and incoming invoices; inquiries follow print option 8.
bool ListShowsCustomers(int kind, bool inquiryForCustomers);

enum class ColumnSort { Text, Integer, Decimal, DayFirstDate };

enum class RowField { Status, Number, PartnerNo, Address, Date, User, Project, Net, Gross };

struct ListColumn {
    QString title;
    int width = 0;
    ColumnSort sort = ColumnSort::Text;
    bool rightAligned = false;
    RowField field = RowField::Status;
};

// The title of a document list's number column (column 1): the kind's
// label + "Nr".
QString NumberColumnTitle(const QString& kindLabel);

// The width of a document list's number column: 100 pixels, more when its
// title (the kind's label + "Nr", such as "EingangsrechnungNr") would not
// fit whole.
int NumberColumnWidth(const QString& title);

// The columns of a kind's document list. `docListColumns` are the five
// digits of the list setting (1 Datum, 2 Netto, 3 Brutto, 4 Verkäufer,
// 5 Projekt). `panelX` is the left edge of the tab panel.
QVector<ListColumn> DocumentListColumns(int kind, const QString& kindLabel, const std::array<int, 5>& docListColumns,
                                        bool inquiryForCustomers, int screenWidth, int panelX);

// The net amount as the tab shows it: right-aligned in 10 characters; a
// longer amount is kept whole.
QString NetAmountCell(const QString& amount);
// Stored multi-line text in a one-line list.
QString OneLineText(const QString& text);

// The left edge of the tab panel for a layout factor.
int PanelX(double scaleY);

} // namespace vendrana::workspace
