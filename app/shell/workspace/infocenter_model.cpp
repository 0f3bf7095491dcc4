/*
 * Derives the InfoCenter's fixed tab table, and the columns and cell texts of its document lists,
 * from the document kind table. `InfoCenterTabs` builds nine entries once: the notes tab at index
 * 0, then one tab for each kind in the kind table's order. The lookups by tab or by kind all read
 * that table and return -1 or an empty string for a tab or kind it lacks. `DocumentListColumns`
 * combines the partner choice, the number column's width and the five list-setting digits into the
 * ordered columns. The remaining helpers format single cells and place the panel.
 */
#include "app/shell/workspace/infocenter_model.h"

#include "app/base/document_kinds.h"

#include <algorithm>
#include <cmath>

namespace vendrana::workspace {

// The static is built on first use only. Each kind's purchase flag is the inverse of its
// `salesKind`.
const std::array<InfoCenterTab, 9>& InfoCenterTabs()
{
    // Tab 0 holds the notes; tabs 1..8 the document kinds in their canonical
    // order, as the kind table describes them.
    static const std::array<InfoCenterTab, 9> tabs = [] {
        std::array<InfoCenterTab, 9> t{};
        t[0] = {0, -1, NotesList, 0, "Notizen", false};
        int tab = 1;
        for (const DocumentKindInfo& info : DocumentKindTable()) {
            t[static_cast<size_t>(tab)] = {tab, info.code, info.infoCenterList, info.labelIndex, info.headTable,
                                           !info.salesKind};
            ++tab;
        }
        return t;
    }();
    return tabs;
}

namespace {
// Tab 0 is skipped, so the notes tab's kind of -1 is never found; the first matching tab wins.
const InfoCenterTab* FindKind(int kind)
{
    for (const InfoCenterTab& t : InfoCenterTabs())
        if (t.tab > 0 && t.kind == kind)
            return &t;
    return nullptr;
}
} // namespace

int KindOfTab(int tab)
{
    // Tab 0 and out-of-range tabs give -1 before the array is indexed.
    if (tab < 1 || tab > 8)
        return -1;
    return InfoCenterTabs()[static_cast<size_t>(tab)].kind;
}

int TabOfKind(int kind)
{
    const InfoCenterTab* t = FindKind(kind);
    return t ? t->tab : -1;
}

int ListOfKind(int kind)
{
    const InfoCenterTab* t = FindKind(kind);
    return t ? t->list : -1;
}

QString HeadTableOfKind(int kind)
{
    const InfoCenterTab* t = FindKind(kind);
    return t ? QString::fromLatin1(t->headTable) : QString();
}

QString PartnerColumnOfKind(int kind)
{
    // A kind code that `KindOfDocBase` does not know is not a purchase kind, so it gets
    // `Kundennummer`.
    return IsPurchaseKind(kind) ? QStringLiteral("LiefNr") : QStringLiteral("Kundennummer");
}

bool IsPurchaseKind(int kind)
{
    const std::optional<DocumentKind> documentKind = KindOfDocBase(kind);
    return documentKind && !KindInfo(*documentKind).salesKind;
}

bool ListShowsCustomers(int kind, bool inquiryForCustomers)
{
    // Inquiries are the only kind whose partner titles follow the flag rather than the purchase
    // test.
    if (kind == static_cast<int>(DocumentKind::Inquiry))
        return inquiryForCustomers;
    return !IsPurchaseKind(kind);
}

QString NumberColumnTitle(const QString& kindLabel)
{
    return kindLabel + QStringLiteral("Nr");
}

int NumberColumnWidth(const QString& title)
{
    // About 6 pixels a character of the list font, and room for the
    // header's margins and sort arrow.
    return std::max(100, 6 * static_cast<int>(title.size()) + 14);
}

QVector<ListColumn> DocumentListColumns(int kind, const QString& kindLabel, const std::array<int, 5>& digits,
                                        bool inquiryForCustomers, int screenWidth, int panelX)
{
    const bool customers = ListShowsCustomers(kind, inquiryForCustomers);
    const bool purchase = IsPurchaseKind(kind);
    QVector<ListColumn> columns;
    columns.append({QStringLiteral("Status"), 70, ColumnSort::Text, false, RowField::Status});
    const QString numberTitle = NumberColumnTitle(kindLabel);
    const int numberWidth = NumberColumnWidth(numberTitle);
    columns.append({numberTitle, numberWidth, ColumnSort::Integer, false, RowField::Number});
    columns.append({customers ? QStringLiteral("Kunden-Nr.") : QStringLiteral("Lief.-Nr."), 70, ColumnSort::Text,
                    false, RowField::PartnerNo});
    // What the number column needs beyond its 100 pixels comes off the
    // partner column, so that the columns still fill the list.
    columns.append({customers ? QStringLiteral("Kunde") : QStringLiteral("Lieferant"),
                    screenWidth - panelX - 590 - (numberWidth - 100), ColumnSort::Text, false, RowField::Address});
    // The columns are appended in the order date, user, project, net, gross, not in digit order. A
    // column shows only when its digit is exactly 1.
    if (digits[0] == 1)
        columns.append({QStringLiteral("Datum"), 80, ColumnSort::DayFirstDate, false, RowField::Date});
    if (digits[3] == 1)
        columns.append({purchase ? QStringLiteral("Einkäufer") : QStringLiteral("Verkäufer"), 80, ColumnSort::Text,
                        false, RowField::User});
    if (digits[4] == 1)
        columns.append({QStringLiteral("Projekt"), 80, ColumnSort::Text, false, RowField::Project});
    if (digits[1] == 1)
        columns.append({QStringLiteral("Nettobetrag"), 100, ColumnSort::Decimal, true, RowField::Net});
    if (digits[2] == 1)
        columns.append({QStringLiteral("Bruttobetrag"), 100, ColumnSort::Decimal, true, RowField::Gross});
    return columns;
}

QString NetAmountCell(const QString& amount)
{
    // For example, "12,50" has 5 characters and gets 5 leading spaces. A text of 10 or more
    // characters is returned unchanged.
    return amount.size() >= 10 ? amount : QString(10 - amount.size(), QLatin1Char(' ')) + amount;
}

QString OneLineText(const QString& text)
{
    QString out = text;
    // Only CR LF pairs are joined; a lone LF stays in the text.
    out.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    return out;
}

int PanelX(double scaleY)
{
    // For example, scaleY 1.5 gives lround(180.0) + 40 = 220.
    return static_cast<int>(std::lround(120.0 * scaleY)) + 40;
}

} // namespace vendrana::workspace
