#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, and helpers that insert document rows
// straight into the tables, for the evaluation windows.
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>
#include <memory>

namespace evaltest {

class EvaluationTest : public testsupport::DesktopTest {
protected:
    void Prepare() override
    {
        using namespace vendrana;
        Settings.QtyDecimals = 0;
        Settings.AmountDecimals = 2;
        testsupport::WriteButtonPictures(
            db->folder(), {"3_OK.bmp", "3_Abbrechen.bmp", "3_Print_Umsatzliste.bmp", "3_Print_Journal.bmp"});
        db->Execute(QStringLiteral("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'"));
        db->Insert(QStringLiteral("Warengruppen"), {{QStringLiteral("WG"), QStringLiteral("WG1")}});
        // Complete enough that the first-steps assistant stays closed.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("X0")}});
        db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("X0")}});
    }

    // A head of `headTable` and its positions (PosNr counted from 1 unless given).
    void Head(const char* headTable, const char* number, const char* date, testsupport::Row more = {})
    {
        testsupport::Row row{{S("BelegNr"), S(number)}, {S("Datum"), S(date)}};
        row.insert(row.end(), more.begin(), more.end());
        db->Insert(S(headTable), row);
    }
    void Position(const char* posTable, const char* number, testsupport::Row more)
    {
        testsupport::Row row{{S("BelegNr"), S(number)}};
        row.insert(row.end(), more.begin(), more.end());
        db->Insert(S(posTable), row);
    }
    void Article(const char* number, const char* description, const char* group = "WG1", const char* ek = "1")
    {
        db->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)},
                                  {S("Artikelbezeichnung"), S(description)},
                                  {S("ArtWG"), S(group)},
                                  {S("EK"), S(ek)}});
    }
};

} // namespace evaltest
