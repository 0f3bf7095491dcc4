#pragma once
// The fixture of the till's loop tests: a logged-in session with the till
// customer, the article keys, the receipt printer recorded, and helpers to
// type on the pad and to look at the receipt's payment rows and the level.
// Header only.
#include "tests/loop/pos/touch_fixture.h"

#include "app/base/cash_rows.h"
#include "app/base/commands/pos.h"
#include "app/base/windows/pos.h"
#include "app/loop/pos/touch_keys.h"
#include "app/loop/process_state.h"
#include "app/pos/till_window.h"
#include "app/shell/settings.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <memory>

namespace tilltest {

using namespace vendrana;
using namespace vendrana::pos;
namespace ui = platform::ui;
namespace printtest = platform::print::testing;
using testsupport::Row;

// The till's button pictures: the built media when present, else plain ones.
inline void WriteTillPictures(const QString& folder)
{
    touchtest::WriteKeyPictures(folder,
                                {"2_Bar.bmp", "2_Maestro.bmp", "2_Kreditkarte.bmp", "2_Menge.bmp", "2_Artikel.bmp",
                                 "2_Rabatt.bmp", "2_Sofortstorno.bmp", "2_Clear.bmp", "2_Preis.bmp", "2_Kassierer.bmp",
                                 "2_End.bmp", "2_Storno.bmp", "2_Retour.bmp"},
                                true);
}

class TillTest : public touchtest::TouchWindowTest {
protected:
    explicit TillTest(const QString& rights = S("11111111")) : TouchWindowTest(rights) {}
    void SetUp() override
    {
        TouchWindowTest::SetUp();
        Settings.ReceiptPrinter = S("Bondrucker");
        if (withPictures)
            WriteTillPictures(db->folder());
        db->Execute(S("UPDATE Einstellungen SET Touchkunde = 'K1', Bonkopf1 = 'Mein Laden', Waehrung = 'EUR'"));
    }
    void OpenTill()
    {
        loop::RunCommand(CmdTouchTill);
        Run();
    }
    static void Digits(const QString& digits)
    {
        for (QChar c : digits)
            scenario::Click(TouchDigit0 + (c.unicode() - '0'));
    }
    // A receipt of 12.30 rung up on 14.12 and not paid yet, as this till
    // writes it: its head without a payment kind (the till's name in
    // `Kasse`), its positions, and its payment row of the total without a
    // kind, which leaves the drawer's 100.00 as it was.
    void PrepareReceipt()
    {
        db->InsertRows(S("Barzahlung"), {{{S("BelegNr"), S("Einlage")}, {S("Datum"), S("14.12.2026")},
                                          {S("Zahlungsbetrag"), S("100.00")}, {S("Zahlungsart"), S("BAR")},
                                          {S("Kassastand"), S("100.00")}, {S("Benutzer"), S("Chef")},
                                          {CashRowKindColumn, CashRowKindCashBook}},
                                         {{S("BelegNr"), S("5")}, {S("Datum"), S("14.12.2026")},
                                          {S("Zahlungsbetrag"), S("12.30")}, {S("Zahlungsart"), QString()},
                                          {S("Kassastand"), S("100.00")}, {S("Benutzer"), S("Chef")},
                                          {CashRowKindColumn, CashRowKindDocument}}});
        db->Insert(S("Barverkauf_Head"),
                   {{S("BelegNr"), S("5")}, {S("Datum"), S("14.12.2026")}, {S("Kundennummer"), S("K1")},
                    {S("Adresse"), scenario::Text(TillBase + DocFieldAddress)}, {S("LK"), QString()},
                    {S("ZK"), QString()}, {S("Status"), S("offen")}, {S("Betrag"), S("10.25")},
                    {S("Inklusive"), S("12.30")}, {S("Lieferadresse"), QString()}, {S("Benutzer"), S("Chef")},
                    {S("Projekt"), QString()}, {CashSaleTillColumn, TillName()}});
        db->Insert(S("Barverkauf_Pos"), {{S("BelegNr"), S("5")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A1")},
                                         {S("Artikelbezeichnung"), S("Schraube")}, {S("Menge"), S("1.00")},
                                         {S("Preis"), S("10.25")}, {S("Mwst"), S("20")}, {S("Gesamt"), S("10.25")},
                                         {S("Mwst_Betrag"), S("2.05")}, {S("Brutto"), S("12.30")}});
        ui::SetControlText(TillBase + DocFieldNumber, S("5"));
        ui::SetControlText(TillBase + DocFieldGrossTotal, S("12.30"));
    }
    QStringList PaymentRows()
    {
        QStringList rows;
        for (const Row& row : db->Rows(S("SELECT Zahlungsart, Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '5' ORDER BY rowid")))
            rows << row[0].second + S(" ") + row[1].second;
        return rows;
    }
    QString Level() { return db->Value(S("SELECT DISTINCT Kassastand FROM Barzahlung")); }
    // The document context the till owns.
    static loop::touch::TouchDocumentContext& Till() { return loop::touch::TouchContextOf(TouchTillWindowNo); }

    bool withPictures = true;
};

} // namespace tilltest
