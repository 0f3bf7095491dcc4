#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, for the customer, supplier and company
// windows.
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/ui/button_pictures.h"

#include <QDir>

namespace partnertest {

class PartnerTest : public testsupport::DesktopTest {
protected:
    void Prepare() override
    {
        QDir().mkpath(db->folder() + QStringLiteral("Anwenderdaten"));
        testsupport::WriteButtonPictures(db->folder(),
                                         {"1_Suche.bmp", "3_OK.bmp", "3_Abbrechen.bmp", "3_Print_Kundenliste.bmp",
                                          "3_Print_Lieferantenliste.bmp", "10_Neu.bmp", "10_Aen.bmp", "10_Loe.bmp",
                                          "10_Print.bmp", "10_Status.bmp", "10_Touch.bmp"});
        // Complete enough that the first-steps assistant stays closed.
        db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
        db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0099")},
                                              {QStringLiteral("Name1"), QStringLiteral("Meier")},
                                              {QStringLiteral("Ort"), QStringLiteral("Wien")}});
    }
};

} // namespace partnertest
