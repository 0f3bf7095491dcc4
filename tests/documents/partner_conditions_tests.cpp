// What a document takes from its partner: the partner's own payment terms,
// delivery condition and salesperson, and nothing where the partner names
// none (the lists' first entries would grant a cash discount, or add a
// delivery charge, that nobody agreed).
#include "app/loop/seams.h"
#include "app/loop/event_loop.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/qstring_printing.h"

namespace {

using namespace vendrana;
using documenttest::kInvoice;

class PartnerConditionsTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        // Lists that are not empty: their first entries must not be taken.
        db->Insert(S("Zahlungskonditionen"),
                   {{S("ZK"), S("zk1")}, {S("Skontotage"), S("8")}, {S("Skonto"), S("2")}, {S("Nettotage"), S("30")}});
        db->Insert(S("Zahlungskonditionen"),
                   {{S("ZK"), S("zk2")}, {S("Skontotage"), S("0")}, {S("Skonto"), S("0")}, {S("Nettotage"), S("14")}});
        db->Insert(S("Lieferkonditionen"), {{S("LK"), S("POST")}, {S("Lieferpauschale"), S("0")}, {S("Mwst"), S("20")}});
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Lieferant")}});
        // The logged-in user is not the staff list's first entry.
        db->Insert(S("Benutzer"), {{S("Name"), S("Anna")}, {S("Kurz"), S("AN")}, {S("VK"), S("1")},
                                   {S("Berechtigungen"), S("11111111")}});
        Session.UserName = S("Anna");
    }
    QString Head(DocumentKind kind, const char* column)
    {
        return db->Value(S("SELECT %1 FROM %2").arg(S(column), KindInfo(kind).HeadTable()));
    }
    void OpenNewWithPartner(DocumentKind kind, const char* partner)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        Enter(C(kind, DocFieldPartnerNo), S(partner), C(kind, DocFieldAddress));
    }
};

TEST_F(PartnerConditionsTest, APartnerWithoutConditionsGetsNoneOnEveryKind)
{
    const struct {
        DocumentKind kind;
        const char* partner;
        const char* payment; // shown and stored
        const char* staff;
    } cases[] = {
        {DocumentKind::Quote, "K0099", "", "Anna"},
        {DocumentKind::Order, "K0099", "", "Anna"},
        {DocumentKind::DeliveryNote, "K0099", "", "Anna"},
        {DocumentKind::Invoice, "K0099", "", "Anna"},
        // A cash sale is paid in cash when the customer names no kind.
        {DocumentKind::CashSale, "K0099", "BAR", "Anna"},
        {DocumentKind::PurchaseOrder, "L1", "", "Anna"},
        {DocumentKind::IncomingInvoice, "L1", "", "Anna"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindInfo(c.kind).HeadTable().toStdString());
        OpenNewWithPartner(c.kind, c.partner);
        EXPECT_EQ(T(c.kind, DocFieldPaymentTerms), S(c.payment));
        EXPECT_EQ(T(c.kind, DocFieldDeliveryTerms), QString());
        EXPECT_EQ(T(c.kind, DocFieldStaff), S(c.staff));
        Press(C(c.kind, DocButtonOk));
        Run();
        EXPECT_EQ(Head(c.kind, "ZK"), S(c.payment));
        EXPECT_EQ(Head(c.kind, "LK"), QString());
        EXPECT_EQ(Head(c.kind, "Benutzer"), S(c.staff));
        Press(C(c.kind, DocButtonCancel));
        Run();
    }
}

// The partner's own values are taken; a partner after another one without
// any leaves none of the first one's behind.
TEST_F(PartnerConditionsTest, ThePartnersOwnConditionsAreTakenAndNoneLeftFromTheLastPartner)
{
    db->Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}, {S("Name1"), S("Huber")}, {S("ZKond"), S("zk2")},
                             {S("LKond"), S("POST")}, {S("Vertreter"), S("Chef")}});
    OpenNewWithPartner(kInvoice, "K2");
    EXPECT_EQ(T(kInvoice, DocFieldPaymentTerms), S("zk2"));
    EXPECT_EQ(T(kInvoice, DocFieldDeliveryTerms), S("POST"));
    EXPECT_EQ(T(kInvoice, DocFieldStaff), S("Chef"));
    Enter(C(kInvoice, DocFieldPartnerNo), S("K0099"), C(kInvoice, DocFieldAddress));
    EXPECT_EQ(T(kInvoice, DocFieldPaymentTerms), QString());
    EXPECT_EQ(T(kInvoice, DocFieldDeliveryTerms), QString());
    EXPECT_EQ(T(kInvoice, DocFieldStaff), S("Anna"));
}

// A stored document without payment terms (made from another document, a
// copy, an older entry) shows none, and its OK stores none.
TEST_F(PartnerConditionsTest, AStoredDocumentWithoutTermsKeepsNone)
{
    OpenNewWithPartner(kInvoice, "K0099");
    Press(C(kInvoice, DocButtonOk));
    Run();
    const QString number = T(kInvoice, DocFieldNumber);
    ASSERT_EQ(Head(kInvoice, "ZK"), QString());
    loop::CloseWindowAndShowInfoCenter(KindInfo(kInvoice).deskWindow);
    (void)loop::LoopSeams.OpenDocumentForChange(kInvoice, number);
    Run();
    EXPECT_EQ(T(kInvoice, DocFieldPaymentTerms), QString());
    EXPECT_EQ(T(kInvoice, DocFieldDeliveryTerms), QString());
    Press(C(kInvoice, DocButtonOk));
    Run();
    EXPECT_EQ(Head(kInvoice, "ZK"), QString());
    EXPECT_EQ(Head(kInvoice, "LK"), QString());
}

} // namespace
