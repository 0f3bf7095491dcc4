#include "app/shell/workspace/infocenter_model.h"

#include <cmath>

namespace vendrana::workspace {

const std::array<InfoCenterTab, 9>& InfoCenterTabs()
{
    static const std::array<InfoCenterTab, 9> tabs = {{
        {0, -1, NotesList, 0, "Notizen", false},
        {1, 6000, 6150, 1, "Angebote_Head", false},
        {2, 7000, 7150, 2, "Auftrag_Head", false},
        {3, 2000, 2150, 3, "Lieferschein_Head", false},
        {4, 3000, 3150, 4, "Rechnung_Head", false},
        {5, 4000, 4150, 5, "Barverkauf_Head", false},
        {6, 9500, 9650, 8, "Anfrage_Head", true},
        {7, 0, 150, 6, "Bestellung_Head", true},
        {8, 9000, 9150, 7, "ER_Head", true},
    }};
    return tabs;
}

namespace {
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
    return IsPurchaseKind(kind) ? QStringLiteral("LiefNr") : QStringLiteral("Kundennummer");
}

bool IsPurchaseKind(int kind)
{
    return kind == 0 || kind == 9000 || kind == 9500;
}

bool ListShowsCustomers(int kind, bool inquiryForCustomers)
{
    if (kind == 9500)
        return inquiryForCustomers;
    return !IsPurchaseKind(kind);
}

QVector<ListColumn> DocumentListColumns(int kind, const QString& kindLabel, const std::array<int, 5>& digits,
                                        bool inquiryForCustomers, int screenWidth, int panelX)
{
    const bool customers = ListShowsCustomers(kind, inquiryForCustomers);
    const bool purchase = IsPurchaseKind(kind);
    QVector<ListColumn> columns;
    columns.append({QStringLiteral("Status"), 70, ColumnSort::Text, false, RowField::Status});
    columns.append({kindLabel + QStringLiteral("Nr"), 100, ColumnSort::Integer, false, RowField::Number});
    columns.append({customers ? QStringLiteral("Kunden-Nr.") : QStringLiteral("Lief.-Nr."), 70, ColumnSort::Text,
                    false, RowField::PartnerNo});
    columns.append({customers ? QStringLiteral("Kunde") : QStringLiteral("Lieferant"), screenWidth - panelX - 590,
                    ColumnSort::Text, false, RowField::Address});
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
    return amount.size() >= 10 ? amount : QString(10 - amount.size(), QLatin1Char(' ')) + amount;
}

QString OneLineText(const QString& text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    return out;
}

int PanelX(double scaleY)
{
    return static_cast<int>(std::lround(120.0 * scaleY)) + 40;
}

} // namespace vendrana::workspace
