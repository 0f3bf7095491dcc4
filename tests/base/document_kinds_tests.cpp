#include "app/base/document_kinds.h"
#include "app/base/window_numbers.h"

#include "setup/schema/schema_definition.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    EXPECT_EQ(KindOfDocBase(8300), DocumentKind::Invoice);
    EXPECT_EQ(KindInfo(*KindOfDocBase(8300)).stockEffect, StockEffect::Issue);
    EXPECT_EQ(KindInfo(*KindOfDocBase(8300)).CounterColumn(), QStringLiteral("RE_BelegNr"));
    for (int other : {1, 100, 3001, 5000, 8000, 8250, 9999, -1})
        EXPECT_FALSE(KindOfDocBase(other).has_value()) << other;
}

TEST(DocumentKinds, WindowNumbersDoNotFollowTheCodes)
{
    EXPECT_EQ(KindOfWindow(37), DocumentKind::Inquiry);
    EXPECT_EQ(KindOfWindow(38), DocumentKind::IncomingInvoice);
    EXPECT_EQ(KindOfWindow(33), DocumentKind::PurchaseOrder);
    EXPECT_EQ(KindOfWindow(25), DocumentKind::Invoice);
    for (int other : {0, 2, 12, 14, 26, 34, 39, 72, 115})
        EXPECT_FALSE(KindOfWindow(other).has_value()) << other;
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

TEST(DocumentKinds, NegativeTotalLabels)
{
    EXPECT_EQ(PrintLabelIndex(DocumentKind::Invoice, -0.01), 10);
    EXPECT_EQ(PrintLabelIndex(DocumentKind::Invoice, 0.0), 4);
    EXPECT_EQ(PrintLabelIndex(DocumentKind::DeliveryNote, -5), 9);
    EXPECT_EQ(PrintLabelIndex(DocumentKind::CashSale, -5), 11);
    EXPECT_EQ(PrintLabelIndex(DocumentKind::Order, -5), 2);
}

TEST(DocumentKinds, ControlOffsets)
{
    EXPECT_EQ(DocControl(DocumentKind::PurchaseOrder, DocFieldPartnerNo), 20);
    EXPECT_EQ(DocControl(DocumentKind::PurchaseOrder, DocButtonOk), 98);
    EXPECT_EQ(DocControl(DocumentKind::Invoice, DocFieldArticleNo), 3028);
    EXPECT_EQ(DocControl(8300, DocButtonOk), 8398);
    EXPECT_EQ(DocControl(DocumentKind::Inquiry, DocListPositions), 9550);

    // Offsets without a role in the desk windows.
    std::set<int> empty{26, 27, 42, 43, 44, 55, 56, 57, 58, 83, 84, 85, 86, 87, 88, 94, 95};
    for (int o = 60; o <= 79; ++o)
        empty.insert(o);
    for (int o = 0; o <= 99; ++o)
        EXPECT_EQ(IsDocControlOffset(o), !empty.count(o)) << o;
    EXPECT_TRUE(IsDocControlOffset(150));
    EXPECT_FALSE(IsDocControlOffset(100));

    for (const DocumentKindInfo& info : DocumentKindTable()) {
        const bool incoming = info.kind == DocumentKind::IncomingInvoice;
        for (DocControlOffset o : {DocFieldSupplierInvoiceNo, DocFieldSupplierDeliveryNo,
                                   DocCaptionSupplierInvoiceNo, DocCaptionSupplierDeliveryNo})
            EXPECT_EQ(KindHasControl(info.kind, o), incoming) << info.code << " " << o;
        EXPECT_EQ(KindHasControl(info.kind, DocButtonCalculation), info.salesKind) << info.code;
        EXPECT_TRUE(KindHasControl(info.kind, DocButtonOk));
        EXPECT_FALSE(KindHasControl(info.kind, static_cast<DocControlOffset>(26)));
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
        EXPECT_EQ(HeadColumns(info.kind), setup::schema::AllColumns(*head)) << info.headTable;
        EXPECT_EQ(PositionColumns(info.kind), setup::schema::AllColumns(*pos)) << info.positionTable;
        const auto* settings = setup::schema::FindTable(QStringLiteral("Einstellungen"));
        ASSERT_NE(settings, nullptr);
        EXPECT_TRUE(setup::schema::AllColumns(*settings).contains(info.CounterColumn()));
    }
}

TEST(DocumentKinds, StatusTexts)
{
    EXPECT_EQ(DocumentStatusText(DocumentStatus::Open), QStringLiteral("offen"));
    EXPECT_EQ(DocumentStatusText(DocumentStatus::Done), QStringLiteral("erledigt"));
    EXPECT_EQ(DocumentStatusText(DocumentStatus::PartlyDelivered), QStringLiteral("teilgeliefert"));
    EXPECT_EQ(DocumentStatusFromText(QStringLiteral("erledigt")), DocumentStatus::Done);
    EXPECT_FALSE(DocumentStatusFromText(QStringLiteral("Offen")).has_value());
}

} // namespace
} // namespace vendrana
