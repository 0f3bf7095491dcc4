#include "app/base/document_kinds.h"

#include "setup/schema/schema_definition.h"

#include <gtest/gtest.h>

#include <set>

namespace vendrana {
namespace {

struct KindRow {
    DocumentKind kind;
    int code, touch;
    const char *shortCode, *head, *pos, *counter;
    PartnerKind partner;
    StockEffect stock;
    int label, negativeLabel, window;
    const char* title;
    int colour, infoList;
};

const KindRow kExpected[] = {
    {DocumentKind::Quote, 6000, 8600, "AN", "Angebote_Head", "Angebote_Pos", "AN_BelegNr", PartnerKind::Customer,
     StockEffect::None, 1, 0, 13, "Angebot", 1, 6150},
    {DocumentKind::Order, 7000, 8700, "AB", "Auftrag_Head", "Auftrag_Pos", "AB_BelegNr", PartnerKind::Customer,
     StockEffect::Reserve, 2, 0, 17, "Auftrag", 2, 7150},
    {DocumentKind::DeliveryNote, 2000, 8400, "LS", "Lieferschein_Head", "Lieferschein_Pos", "LS_BelegNr",
     PartnerKind::Customer, StockEffect::Issue, 3, 9, 21, "Lieferschein", 3, 2150},
    {DocumentKind::Invoice, 3000, 8300, "RE", "Rechnung_Head", "Rechnung_Pos", "RE_BelegNr", PartnerKind::Customer,
     StockEffect::Issue, 4, 10, 25, "Rechnung", 4, 3150},
    {DocumentKind::CashSale, 4000, 8200, "BV", "Barverkauf_Head", "Barverkauf_Pos", "BV_BelegNr",
     PartnerKind::Customer, StockEffect::Issue, 5, 11, 29, "Barverkauf", 5, 4150},
    {DocumentKind::Inquiry, 9500, 8500, "AF", "Anfrage_Head", "Anfrage_Pos", "AF_BelegNr", PartnerKind::Supplier,
     StockEffect::None, 8, 0, 37, "Anfrage", 6, 9650},
    {DocumentKind::PurchaseOrder, 0, 8800, "BE", "Bestellung_Head", "Bestellung_Pos", "BE_BelegNr",
     PartnerKind::Supplier, StockEffect::OnOrder, 6, 0, 33, "Bestellung", 6, 150},
    {DocumentKind::IncomingInvoice, 9000, 8900, "ER", "ER_Head", "ER_Pos", "ER_BelegNr", PartnerKind::Supplier,
     StockEffect::Receive, 7, 0, 38, "Eingangsrechnung", 6, 9150},
};

TEST(DocumentKinds, TableRowsInCanonicalOrder)
{
    const auto& table = DocumentKindTable();
    ASSERT_EQ(table.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        const KindRow& e = kExpected[i];
        const DocumentKindInfo& row = table[i];
        SCOPED_TRACE(e.title);
        EXPECT_EQ(row.kind, e.kind);
        EXPECT_EQ(CanonicalKindOrder()[i], e.kind);
        EXPECT_EQ(row.code, e.code);
        EXPECT_EQ(static_cast<int>(row.kind), e.code);
        EXPECT_EQ(row.touchDocBase, e.touch);
        EXPECT_EQ(row.ShortCode(), QString::fromLatin1(e.shortCode));
        EXPECT_EQ(row.CounterColumn(), row.ShortCode() + QStringLiteral("_BelegNr"));
        EXPECT_EQ(row.HeadTable(), QString::fromLatin1(e.head));
        EXPECT_EQ(row.PositionTable(), QString::fromLatin1(e.pos));
        EXPECT_EQ(row.CounterColumn(), QString::fromLatin1(e.counter));
        EXPECT_EQ(PartnerKindOf(row.kind, false), e.partner);
        EXPECT_EQ(row.stockEffect, e.stock);
        EXPECT_EQ(row.labelIndex, e.label);
        EXPECT_EQ(row.negativeLabelIndex, e.negativeLabel);
        EXPECT_EQ(row.deskWindow, e.window);
        EXPECT_EQ(row.WindowTitle(), QString::fromLatin1(e.title));
        EXPECT_EQ(row.StatusText(), QStringLiteral("Belegverwaltung ") + QString::fromLatin1(e.title));
        EXPECT_EQ(row.colourEntry, e.colour);
        EXPECT_EQ(row.infoCenterList, e.infoList);
        EXPECT_EQ(row.infoCenterList, DocControl(row.kind, DocListInfoCenter));
        EXPECT_EQ(row.salesKind, i < 5);
        EXPECT_EQ(&KindInfo(e.kind), &row);
        EXPECT_EQ(KindOfLabelIndex(e.label), e.kind);
    }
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
