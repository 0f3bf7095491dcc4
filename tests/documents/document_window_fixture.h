#pragma once
// The desk document windows through the loop: a partner K0099, article A1
// ("Schraube", 100.00 net, 19 % VAT, 12 in stock), a user with every right
// and two decimals; helpers that open a document with its head stored and
// enter positions.
#include "app/base/document_kinds.h"
#include "app/loop/command_table.h"
#include "app/shell/shared_state.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/utf8_text.h"

namespace documenttest {

// The kind most document tests work on.
inline constexpr vendrana::DocumentKind kInvoice = vendrana::DocumentKind::Invoice;

class DocumentWindowTest : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        db->Execute(S("UPDATE Benutzer SET VK = '1', Berechtigungen = '11111111'"));
        db->Execute(S("UPDATE Warengruppen SET WGMwst = '19' WHERE WG = 'WG1'"));
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '100', EK = '60', ME = 'Stk', "
                      "ArtWG = 'WG1', Lagerstand = '12' WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("12"));
        vendrana::Settings.AmountDecimals = 2;
        vendrana::Settings.QtyDecimals = 2;
    }
    static int C(vendrana::DocumentKind kind, vendrana::DocControlOffset offset)
    {
        return vendrana::DocControl(kind, offset);
    }
    static QString T(vendrana::DocumentKind kind, vendrana::DocControlOffset offset)
    {
        return scenario::Text(C(kind, offset));
    }
    // Opens a new document of `kind` and stores its head for K0099.
    void OpenWithHead(vendrana::DocumentKind kind)
    {
        using namespace vendrana;
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
        Press(C(kind, DocButtonOk));
    }
    // Enters `quantity` of `article` as a new position and saves it.
    void EnterPosition(vendrana::DocumentKind kind, const char* article, const char* quantity)
    {
        using namespace vendrana;
        Enter(C(kind, DocFieldArticleNo), S(article), C(kind, DocFieldArticleText));
        Enter(C(kind, DocFieldQuantity), S(quantity), C(kind, DocFieldNetPrice));
        Press(C(kind, DocButtonOk));
    }
};

} // namespace documenttest
