// The delivery charge of a desk document: only the partner's delivery
// condition (or the user's choice) adds one, and a partner without VAT pays
// it without VAT, as every position of its documents.
#include "app/documents/document_window.h"
#include "app/documents/document_conversion_store.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/event_loop.h"
#include "app/loop/seams.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/money_text.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace vendrana;

class DeliveryChargeTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        // The list of conditions is not empty: its first entry must not be
        // taken for a partner that names none.
        db->Insert(S("Lieferkonditionen"), {{S("LK"), S("POST")}, {S("Lieferpauschale"), S("25.00")}, {S("Mwst"), S("20")}});
    }
    QString ChargeColumn(const char* column)
    {
        return db->Value(S("SELECT %1 FROM Rechnung_Pos WHERE PosNr = '9999'").arg(S(column)));
    }
};

TEST_F(DeliveryChargeTest, APartnerWithoutConditionGetsNoDeliveryCharge)
{
    OpenWithHead(DocumentKind::Invoice);
    EXPECT_EQ(T(DocumentKind::Invoice, DocFieldDeliveryTerms), QString());
    EnterPosition(DocumentKind::Invoice, "A1", "1");
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Rechnung_Pos WHERE PosNr = '9999'")), S("0"));
    EXPECT_EQ(db->Value(S("SELECT LK FROM Rechnung_Head")), QString());
    EXPECT_EQ(db->Value(S("SELECT Betrag FROM Rechnung_Head")), S("100.00"));
}

// The partner's own condition still brings its charge; without VAT for a
// partner whose treatment has none.
TEST_F(DeliveryChargeTest, TheConditionsChargeFollowsThePartnersVatTreatment)
{
    struct Case {
        const char* treatment;
        const char* vat;
        const char* gross;
    };
    for (const Case& c : {Case{"Inland mit Mwst", "20", "30.00"}, Case{"IG ohne Mwst", "0", "25.00"},
                          Case{"Drittland o.Mwst", "0", "25.00"}}) {
        SCOPED_TRACE(c.treatment);
        db->Execute(S("DELETE FROM Rechnung_Pos"));
        db->Execute(S("DELETE FROM Rechnung_Head"));
        db->Execute(S("UPDATE Kunden SET LKond = 'POST', MwstBerechnung = '%1' WHERE Kundennummer = 'K0099'")
                        .arg(S(c.treatment)));
        OpenWithHead(DocumentKind::Invoice);
        EXPECT_EQ(T(DocumentKind::Invoice, DocFieldDeliveryTerms), S("POST"));
        EXPECT_EQ(ChargeColumn("Gesamt"), S("25.00"));
        EXPECT_EQ(ChargeColumn("Mwst"), S(c.vat));
        EXPECT_EQ(ChargeColumn("Brutto"), S(c.gross));
        Press(C(DocumentKind::Invoice, DocButtonCancel));
        Run();
    }
}

// The charge of two deliveries merged into one collective invoice (50.00,
// where the terms' standard is 25.00) stays what the document holds at its
// first OK: nothing is asked, and a stray Return cuts nothing.
TEST_F(DeliveryChargeTest, AMergedChargeStaysWithoutAQuestion)
{
    db->Execute(S("UPDATE Kunden SET LKond = 'POST' WHERE Kundennummer = 'K0099'"));
    OpenWithHead(DocumentKind::Invoice);
    EnterPosition(DocumentKind::Invoice, "A1", "1");
    const QString number = db->Value(S("SELECT BelegNr FROM Rechnung_Head"));
    Press(C(DocumentKind::Invoice, DocButtonCancel));
    Run();
    // As the collective invoice stores the merged charge of two deliveries.
    db->Execute(S("UPDATE Rechnung_Pos SET Menge = '1', Preis = '50.00', Gesamt = '50.00', Mwst_Betrag = '10.00', "
                  "Brutto = '60.00' WHERE PosNr = '9999'"));
    db->Execute(S("UPDATE Rechnung_Head SET Betrag = '150.00', Inklusive = '179.00'"));
    loop::CloseWindowAndShowInfoCenter(KindInfo(DocumentKind::Invoice).deskWindow);
    (void)loop::LoopSeams.OpenDocumentForChange(DocumentKind::Invoice, number);
    Run();
    Press(C(DocumentKind::Invoice, DocButtonOk));
    EXPECT_EQ(ChargeColumn("Preis"), S("50.00"));
    EXPECT_EQ(ChargeColumn("Gesamt"), S("50.00"));
    EXPECT_EQ(db->Value(S("SELECT Betrag FROM Rechnung_Head")), S("150.00"));
}

} // namespace

namespace {

// A purchase order's figures: what its deletion takes back.
class PurchaseOrderFigureTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        db->Insert(S("Lieferanten"), {{S("LiefNr"), S("L1")}, {S("Name1"), S("Lieferant")}});
    }
    QString Ordered() { return db->Value(S("SELECT Bestellt FROM Artikel WHERE Artikelnummer = 'A1'")); }
};

// A return to the supplier entered as a negative quantity: deleting the
// order takes its own −1 back instead of stopping at 0.
TEST_F(PurchaseOrderFigureTest, DeletingANegativeOrderTakesBackItsQuantity)
{
    const DocumentKind kind = DocumentKind::PurchaseOrder;
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Run();
    Enter(C(kind, DocFieldPartnerNo), S("L1"), C(kind, DocFieldAddress));
    Press(C(kind, DocButtonOk));
    EnterPosition(kind, "A1", "-1");
    Run();
    ASSERT_EQ(Ordered(), S("-1.00"));
    documents::DocumentDeleteRequest request;
    request.kind = kind;
    request.number = db->Value(S("SELECT BelegNr FROM Bestellung_Head"));
    request.journalDate = S("16.12.2026");
    request.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(request).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(platform::Money::ReadStored(Ordered()), M("0"));
}

} // namespace
