#include "app/base/document_kinds.h"
#include "app/base/list_sort_keys.h"
#include "app/base/window_numbers.h"

#include "setup/schema/schema_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace vendrana {
namespace {

// Every kind is found again from each of its numbers (code, print label,
// desk window), and those numbers belong to no other kind; the derived names
// follow the short code and the title.
TEST(DocumentKinds, EveryKindIsFoundFromEachOfItsNumbers)
{
    const auto& table = DocumentKindTable();
    std::set<int> codes, labels, windows;
    std::set<QString> shortCodes;
    for (const DocumentKindInfo& row : table) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(static_cast<int>(row.kind), row.code);
        EXPECT_EQ(&KindInfo(row.kind), &row);
        EXPECT_EQ(KindOfDocBase(row.code), row.kind);
        EXPECT_EQ(KindOfLabelIndex(row.labelIndex), row.kind);
        EXPECT_EQ(KindOfWindow(row.deskWindow), row.kind);
        EXPECT_TRUE(codes.insert(row.code).second);
        EXPECT_TRUE(labels.insert(row.labelIndex).second);
        EXPECT_TRUE(windows.insert(row.deskWindow).second);
        EXPECT_TRUE(shortCodes.insert(row.ShortCode()).second);
        // The desk window is one of the program's numbered windows.
        EXPECT_TRUE(std::any_of(AllWindowNumbers.begin(), AllWindowNumbers.end(),
                                [&](const auto& window) { return window.second == row.deskWindow; }));
        EXPECT_EQ(row.CounterColumn(), row.ShortCode() + QStringLiteral("_BelegNr"));
        EXPECT_EQ(row.StatusText(), QStringLiteral("Belegverwaltung ") + row.WindowTitle());
        EXPECT_EQ(row.infoCenterList, DocControl(row.kind, DocListInfoCenter));
        // The sales kinds are the kinds of customers.
        EXPECT_EQ(row.salesKind, PartnerKindOf(row.kind, false) == PartnerKind::Customer);
    }
    // The order the reports go through holds every kind once.
    const auto& order = CanonicalKindOrder();
    EXPECT_EQ(std::set<DocumentKind>(order.begin(), order.end()).size(), table.size());
}

TEST(DocumentKinds, DocBaseLookupAcceptsCodeAndTouchBase)
{
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        EXPECT_EQ(KindOfDocBase(info.code), info.kind);
        EXPECT_EQ(KindOfDocBase(info.touchDocBase), info.kind);
        EXPECT_TRUE(IsTouchDocBase(info.touchDocBase));
        EXPECT_FALSE(IsTouchDocBase(info.code));
    }
    // 0 is a real kind: the purchase order.
    EXPECT_EQ(KindOfDocBase(0), DocumentKind::PurchaseOrder);
    for (int other : {1, 100, 3001, 5000, 8000, 8250, 9999, -1})
        EXPECT_FALSE(KindOfDocBase(other).has_value()) << other;
}

// Only the desk windows of the kinds name a kind; every other window of the
// program (the InfoCenter, dialogs, the touch windows) names none.
TEST(DocumentKinds, OnlyTheDeskWindowsNameAKind)
{
    std::set<int> deskWindows;
    for (const DocumentKindInfo& info : DocumentKindTable())
        deskWindows.insert(info.deskWindow);
    for (const auto& [name, window] : AllWindowNumbers)
        if (!deskWindows.count(window)) {
            EXPECT_FALSE(KindOfWindow(window).has_value()) << name;
        }
    EXPECT_FALSE(KindOfWindow(-1).has_value());
}

TEST(DocumentKinds, InquiryPartnerFollowsPrintOption8)
{
    EXPECT_EQ(PartnerKindOf(DocumentKind::Inquiry, false), PartnerKind::Supplier);
    EXPECT_EQ(PartnerKindOf(DocumentKind::Inquiry, true), PartnerKind::Customer);
    // The option changes nothing for the other kinds.
    EXPECT_EQ(PartnerKindOf(DocumentKind::PurchaseOrder, true), PartnerKind::Supplier);
    EXPECT_EQ(PartnerKindOf(DocumentKind::Invoice, false), PartnerKind::Customer);
    // An inquiry keeps its partner in LiefNr either way.
    EXPECT_EQ(KindInfo(DocumentKind::Inquiry).PartnerColumn(), QStringLiteral("LiefNr"));
    EXPECT_FALSE(HeadHasColumn(DocumentKind::Inquiry, u"Kundennummer"));
    EXPECT_EQ(PartnerCaption(PartnerKind::Customer), QStringLiteral("Kundennummer"));
    EXPECT_EQ(PartnerCaption(PartnerKind::Supplier), QStringLiteral("Lief.-Nr."));
    EXPECT_EQ(PartnerTable(PartnerKind::Customer), QStringLiteral("Kunden"));
    EXPECT_EQ(PartnerKeyColumn(PartnerKind::Supplier), QStringLiteral("LiefNr"));
}

// A document whose total is below 0 prints under the kind's negative label
// where the kind has one (the kinds that issue goods: a credit), else under
// its own; those labels are the kinds' own for no other kind and differ.
TEST(DocumentKinds, NegativeTotalsPrintUnderTheirOwnLabel)
{
    std::set<int> ownLabels, negativeLabels;
    for (const DocumentKindInfo& info : DocumentKindTable())
        ownLabels.insert(info.labelIndex);
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        SCOPED_TRACE(info.code);
        EXPECT_EQ(PrintLabelIndex(info.kind, 0), info.labelIndex);
        EXPECT_EQ(PrintLabelIndex(info.kind, 5), info.labelIndex);
        const bool credit = info.stockEffect == StockEffect::Issue;
        EXPECT_EQ(info.negativeLabelIndex != 0, credit);
        EXPECT_EQ(PrintLabelIndex(info.kind, -1), credit ? info.negativeLabelIndex : info.labelIndex);
        if (credit) {
            EXPECT_FALSE(ownLabels.count(info.negativeLabelIndex));
            EXPECT_TRUE(negativeLabels.insert(info.negativeLabelIndex).second);
        }
    }
}

// A control number names one kind and one role: the numbers of each kind's
// desk window, its touch window and its InfoCenter list lie apart from every
// other kind's, and lead back to the kind by their base.
TEST(DocumentKinds, ControlNumbersOfTheKindsNeverMeet)
{
    std::map<int, int> baseOf;
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        for (int base : {info.code, info.touchDocBase}) {
            for (int offset = 0; offset <= DocListInfoCenter; ++offset) {
                // The InfoCenter list belongs to the kind's code, not to its touch window.
                if (!IsDocControlOffset(offset) || (base == info.touchDocBase && offset == DocListInfoCenter))
                    continue;
                const int number = DocControl(base, static_cast<DocControlOffset>(offset));
                const auto [it, fresh] = baseOf.emplace(number, base);
                EXPECT_TRUE(fresh) << number << " of base " << base << " and of base " << it->second;
                EXPECT_EQ(KindOfDocBase(number - offset), info.kind) << number;
            }
        }
    }
}

// Which kinds' desk windows have a control: the supplier document fields
// only the incoming invoice, the calculation only the sales kinds; an offset
// without a role is no control of any kind.
TEST(DocumentKinds, KindsHaveTheControlsOfTheirRoles)
{
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        SCOPED_TRACE(info.code);
        const bool incoming = info.kind == DocumentKind::IncomingInvoice;
        for (DocControlOffset o : {DocFieldSupplierInvoiceNo, DocFieldSupplierDeliveryNo,
                                   DocCaptionSupplierInvoiceNo, DocCaptionSupplierDeliveryNo})
            EXPECT_EQ(KindHasControl(info.kind, o), incoming) << o;
        EXPECT_EQ(KindHasControl(info.kind, DocButtonCalculation), info.salesKind);
        EXPECT_TRUE(KindHasControl(info.kind, DocButtonOk));
        EXPECT_FALSE(KindHasControl(info.kind, DocListInfoCenter)); // on the InfoCenter
        for (int offset = 0; offset < DocListInfoCenter; ++offset)
            if (!IsDocControlOffset(offset)) {
                EXPECT_FALSE(KindHasControl(info.kind, static_cast<DocControlOffset>(offset))) << offset;
            }
    }
}

TEST(DocumentKinds, PositionColumnsFollowStockEffect)
{
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        SCOPED_TRACE(info.code);
        EXPECT_EQ(PositionHasColumn(info.kind, u"Lager"), info.stockEffect != StockEffect::None);
        EXPECT_EQ(PositionHasColumn(info.kind, u"Rueckstand"), info.kind == DocumentKind::Order);
        EXPECT_EQ(PositionHasColumn(info.kind, u"Liefermenge"),
                  info.kind == DocumentKind::PurchaseOrder || info.kind == DocumentKind::IncomingInvoice);
        EXPECT_EQ(PositionHasColumn(info.kind, u"Bestellmenge"),
                  info.kind == DocumentKind::DeliveryNote || info.kind == DocumentKind::CashSale);
        EXPECT_EQ(HeadHasColumn(info.kind, u"Zahlung"),
                  info.kind == DocumentKind::Invoice || info.kind == DocumentKind::IncomingInvoice);
        EXPECT_EQ(HeadHasColumn(info.kind, u"Mahnstufe"), info.kind == DocumentKind::Invoice);
        EXPECT_EQ(HeadHasColumn(info.kind, u"Rechnung"), info.kind == DocumentKind::IncomingInvoice);
        EXPECT_EQ(HeadHasColumn(info.kind, info.PartnerColumn()), true);
        EXPECT_EQ(HeadColumns(info.kind).first(), QStringLiteral("BelegNr"));
        EXPECT_TRUE(PositionHasColumn(info.kind, u"belegnr")); // names compare without case
    }
}

TEST(DocumentKinds, ColumnsMatchTheSchema)
{
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const auto* head = setup::schema::FindTable(info.HeadTable());
        const auto* pos = setup::schema::FindTable(info.PositionTable());
        ASSERT_NE(head, nullptr) << info.headTable;
        ASSERT_NE(pos, nullptr) << info.positionTable;
        // The schema adds the list keys of the names after the document's
        // own columns.
        QStringList headColumns = HeadColumns(info.kind);
        for (const ListSortKey& key : ListSortKeysOf(info.HeadTable()))
            headColumns << key.keyColumn;
        EXPECT_EQ(headColumns, setup::schema::AllColumns(*head)) << info.headTable;
        EXPECT_EQ(PositionColumns(info.kind), setup::schema::AllColumns(*pos)) << info.positionTable;
        const auto* settings = setup::schema::FindTable(QStringLiteral("Einstellungen"));
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(setup::schema::AllColumns(*settings).contains(info.CounterColumn()));
    }
}

TEST(DocumentKinds, StatusTextsReadBackAsTheirStatus)
{
    EXPECT_EQ(DocumentStatusText(DocumentStatus::Open), QStringLiteral("offen"));
    EXPECT_EQ(DocumentStatusText(DocumentStatus::Done), QStringLiteral("erledigt"));
    EXPECT_EQ(DocumentStatusText(DocumentStatus::PartlyDelivered), QStringLiteral("teilgeliefert"));
    for (DocumentStatus status : {DocumentStatus::Open, DocumentStatus::Done, DocumentStatus::PartlyDelivered})
        EXPECT_EQ(DocumentStatusFromText(DocumentStatusText(status)), status);
    EXPECT_FALSE(DocumentStatusFromText(QStringLiteral("Offen")).has_value()); // stored texts compare exactly
}

} // namespace
} // namespace vendrana
