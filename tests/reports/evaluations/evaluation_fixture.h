#pragma once
// A logged-in session on a fresh database with the main window, the
// InfoCenter and the loop's handlers, and helpers that insert document rows
// straight into the tables, for the evaluation windows.
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/db/shop_invariants.h"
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
        // The helpers below seed the net amounts the evaluations read, not
        // the prices, rates and VAT a position save writes with them.
        testsupport::AllowInvariantBreak(QStringLiteral("position amounts"),
                                         QStringLiteral("seeded net amounts without their prices and VAT"));
    }

    // A head of `headTable` as the document window stores it. Its totals
    // are its positions' sums: a head given a "Betrag" gets the one position
    // that makes it (a service line of that net amount, without VAT), and
    // every Position() re-totals its head.
    void Head(const char* headTable, const char* number, const char* date, testsupport::Row more = {})
    {
        testsupport::Row row{{S("BelegNr"), S(number)}, {S("Datum"), S(date)}};
        QString amount;
        for (const auto& [column, value] : more)
            if (column == QLatin1String("Betrag"))
                amount = value;
        row.insert(row.end(), more.begin(), more.end());
        if (!amount.isEmpty())
            row.push_back({S("Inklusive"), amount});
        db->Insert(S(headTable), row);
        if (!amount.isEmpty())
            db->Insert(PositionTable(S(headTable)), {{S("BelegNr"), S(number)}, {S("PosNr"), S("1")},
                                                     {S("Artikelbezeichnung"), S("Leistung")}, {S("Menge"), S("1")},
                                                     {S("Preis"), amount}, {S("Gesamt"), amount}, {S("Brutto"), amount}});
    }
    // A position of document `number` as the window saves it: numbered after
    // the last one unless the test gives its number, and the head's net and
    // gross totals re-summed from all its positions.
    void Position(const char* posTable, const char* number, testsupport::Row more)
    {
        const QString table = S(posTable);
        testsupport::Row row{{S("BelegNr"), S(number)}};
        bool numbered = false;
        for (const auto& [column, value] : more)
            numbered = numbered || column == QLatin1String("PosNr");
        if (!numbered)
            row.push_back({S("PosNr"), db->Value(S("SELECT IFNULL(MAX(CAST(PosNr AS INTEGER)), 0) + 1 FROM ") + table
                                                     + S(" WHERE BelegNr = ?"),
                                                 {S(number)})});
        row.insert(row.end(), more.begin(), more.end());
        db->Insert(table, row);
        platform::Money net, gross;
        bool anyGross = false;
        platform::db::Query q = platform::db::QueryDatabase(
            0, S("SELECT Gesamt, Brutto, Brutto IS NOT NULL FROM ") + table + S(" WHERE BelegNr = ?"), {S(number)});
        while (q.NextRow()) {
            net += platform::Money::ReadStored(q.ColumnText(0));
            gross += platform::Money::ReadStored(q.ColumnText(1));
            anyGross = anyGross || q.ColumnText(2) == QLatin1String("1");
        }
        db->Execute(S("UPDATE ") + HeadTable(table) + S(" SET Betrag = ? WHERE BelegNr = ?"), {net.ToText(2), S(number)});
        if (anyGross)
            db->Execute(S("UPDATE ") + HeadTable(table) + S(" SET Inklusive = ? WHERE BelegNr = ?"),
                        {gross.ToText(2), S(number)});
    }
    static QString PositionTable(const QString& headTable) { return QString(headTable).replace(S("_Head"), S("_Pos")); }
    static QString HeadTable(const QString& positionTable) { return QString(positionTable).replace(S("_Pos"), S("_Head")); }
    void Article(const char* number, const char* description, const char* group = "WG1", const char* ek = "1")
    {
        db->Insert(S("Artikel"), {{S("Artikelnummer"), S(number)},
                                  {S("Artikelbezeichnung"), S(description)},
                                  {S("ArtWG"), S(group)},
                                  {S("EK"), S(ek)}});
    }
};

} // namespace evaltest
