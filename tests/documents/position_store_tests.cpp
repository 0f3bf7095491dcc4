// The position store against a real database: stock bookings by kind (the
// stock table), set components, taken numbers, the order backlog, deletion
// with components and links, the till's level, the delivery charge, a
// failed step that leaves nothing behind, a save killed between any two of
// its statements, and four workstations booking one article at once.
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_status_store.h"
#include "platform/db/database.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <csignal>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
namespace db = platform::db;
using testsupport::Row;

// Every head is written with this date and every journal row is booked on it. The deletion test
// passes a later date of its own.
const QString kPositionDate = S("14.12.2026");

// Each test starts from a fresh database holding article A and its two places. The helpers write
// heads and requests as the windows would, and read figures back as stored texts.
class PositionStore : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // Article A: stock 12, fixed place A1 with 7 and B2 with 5.
        fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("A")}, {S("Artikelbezeichnung"), S("Schraube")},
                                    {S("Lagerstand"), S("12")}, {S("Reserviert"), S("0")}, {S("Bestellt"), S("0")},
                                    {S("EK"), S("1,5")}, {S("EAN"), S("400")}, {S("Lagerplatz"), S("A1")}});
        // A1 is also the article's Lagerplatz column, the place used when a request names none.
        fresh.Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("A1")}, {S("Artikelnummer"), S("A")},
                                       {S("Lagerstand_U"), S("7")}});
        fresh.Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("B2")}, {S("Artikelnummer"), S("A")},
                                       {S("Lagerstand_U"), S("5")}});
        // Its stock as a stocktaking counted it at the two places, so that
        // its journal sums to its stock.
        testsupport::SeedCountedStock(fresh, S("A"), S("7"), S("A1"));
        // A stocktaking row has the Buchungstext Inventur, which Journal() leaves out, so each
        // test sees only its own bookings.
        fresh.Insert(S("Lager"), {{S("ArtNr"), S("A")}, {S("Datum"), S("01.01.2026")}, {S("Zugang"), S("5")},
                                  {S("Buchungstext"), S("Inventur")}, {S("Lagerstand_A"), S("12")},
                                  {S("Lagerplatz_UL"), S("B2")}, {S("Lagerstand_UL"), S("5")}});
    }

    // An article whose stock a stocktaking counted (no place: its journal
    // row names none).
    void Article(const char* number, const char* stock, const char* minimum = "", const char* place = "")
    {
        // Each such article is stocked in pieces (ME Stk), with the minimum and preferred place
        // given, blank by default.
        fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S(number)}, {S("Artikelbezeichnung"), S(number)},
                                    {S("Lagerstand"), S(stock)}, {S("Mindestbestand"), S(minimum)},
                                    {S("Lagerplatz"), S(place)}, {S("ME"), S("Stk")}});
        // An article at zero gets no stocktaking row.
        if (!platform::Money::ReadStored(S(stock)).IsZero())
            testsupport::SeedCountedStock(fresh, S(number), S(stock));
    }

    // The journal text takes the address's first line into its brackets. zk sets the head's ZK,
    // which the cash-sale tests set to BAR or a card.
    void Head(DocumentKind kind, const char* number, const char* zk = "", const char* lieferschein = "")
    {
        Row row{{S("BelegNr"), S(number)}, {S("Datum"), kPositionDate}, {S("Adresse"), S("Meier\r\nGasse 1")},
                {S("ZK"), S(zk)}, {S("Benutzer"), S("Chef")}, {S("Status"), S("offen")}};
        // The Lieferschein column is written only when given, and that links the document to the
        // delivery notes it names.
        if (*lieferschein)
            row.push_back({S("Lieferschein"), S(lieferschein)});
        // Each kind has its own head table, so the same number can stand in several kinds at once.
        fresh.Insert(KindInfo(kind).HeadTable(), row);
    }

    // Delivery note 17 of article A, as its position save stores it.
    void DeliveryNote17OfA()
    {
        // Only the position is written, with no head. Its Lager of 5 records that it booked 5 out.
        fresh.Insert(S("Lieferschein_Pos"), {{S("BelegNr"), S("17")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A")},
                                             {S("Menge"), S("5")}, {S("Lager"), S("5")}});
    }

    // Every request prices a piece at 10, so 5 pieces come to a net of 50.00. The journal text is
    // made the same way the window makes it.
    PositionSaveRequest Request(DocumentKind kind, const char* number, const char* posNr, const char* article,
                                const char* quantity, const char* place = "")
    {
        return testsupport::PositionRequest(
            {.kind = kind, .number = S(number), .posNr = S(posNr), .article = S(article), .text = S("Text"),
             .quantity = S(quantity), .price = S("10"), .place = S(place), .journalDate = kPositionDate,
             .journalText = PositionJournalText(kind, S(number), S("Meier\r\nGasse 1"), false)});
    }

    // Turns a request for a new position into a change of what `saved` stored. The loaded PosNr
    // and Menge are the stored ones, so the store books only the difference to the new quantity.
    static PositionSaveRequest Change(PositionSaveRequest r, const PositionSaveResult& saved, const char* quantity)
    {
        // The ordered quantity and the order number stay empty; Reduce fills them from the stored
        // row.
        r.loaded = LoadedPosition{saved.position.PosNr, saved.position.Menge, {}, {}};
        r.entry.Menge = S(quantity);
        return r;
    }

    // Reads one column of an article's row as stored text, so formatting counts: "18.00" is not
    // "18".
    QString Figure(const char* column, const char* article = "A")
    {
        return fresh.Value(QStringLiteral("SELECT %1 FROM Artikel WHERE Artikelnummer = ?").arg(S(column)), {S(article)});
    }
    // The stock held at one place of one article.
    QString Place(const char* place, const char* article = "A")
    {
        return fresh.Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = ? AND Lagerbezeichnung = ?"),
                           {S(article), S(place)});
    }
    // The journal the test's bookings wrote (the counted stock left aside).
    std::vector<Row> Journal() { return fresh.Rows(S("SELECT * FROM Lager WHERE Buchungstext <> 'Inventur' ORDER BY rowid")); }
    static QString Col(const Row& row, const char* name)
    {
        for (const auto& [column, value] : row)
            if (column == S(name))
                return value;
        return S("<none>");
    }

    // The follow-up of `number` as the status window makes it; its number.
    QString Convert(DocumentKind source, const char* number, FollowUpMode mode)
    {
        // Makes a follow-up of the single document `number` in the given mode. Below, First makes
        // a delivery note of an order and Second makes a cash sale of a delivery note.
        FollowUpRequest r;
        r.source = source;
        r.mode = mode;
        r.sourceNumbers = {S(number)};
        r.headNumber = S(number);
        r.date = kPositionDate;
        const FollowUpResult made = CreateFollowUpDocument(r);
        // This is an EXPECT, not an ASSERT, since the helper returns a value. After a failure the
        // caller goes on with whatever number came back, and its own checks fail.
        EXPECT_EQ(made.outcome, FollowUpOutcome::Created) << made.error.toStdString();
        return made.number;
    }
    // Position 1 of `number` loaded for change as stored, saved with `menge`.
    PositionSaveResult Reduce(DocumentKind kind, const QString& number, const char* menge, bool keepBacklog)
    {
        // Position 1 is read as stored, so the loaded quantity, ordered quantity and order number
        // are the database's own, as the window loads them for a change.
        const PositionRead stored = ReadDocumentPosition(kind, number, S("1"));
        EXPECT_TRUE(stored.found);
        // Request takes a C string, so the number is set afterwards from the QString.
        PositionSaveRequest r = Request(kind, "", "1", "A", menge);
        r.number = number;
        r.loaded = LoadedPosition{stored.row.PosNr, stored.row.Menge, stored.row.Bestellmenge, stored.row.AuftragsNr};
        // keepBacklog stands for the user's Yes to keeping the rest open on the order.
        r.keepBacklog = keepBacklog;
        return SavePosition(r);
    }

    // The database every test works on. Some tests close it, hand its file to child processes, and
    // reopen it.
    testsupport::FreshDatabase fresh;
};

// ---------------------------------------------------------------------------
// Stock table

TEST_F(PositionStore, InvoiceBooksChangesAndRebooksNothing)
{
    Head(DocumentKind::Invoice, "1");
    // The article is asked for as "a". The saved position carries the stored number "A", with its
    // purchase price 1,5 written as 1.50, and its EAN.
    const PositionSaveRequest r = Request(DocumentKind::Invoice, "1", "1", "a", "5", "A1");
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    EXPECT_EQ(saved.position.ArtNr, S("A"));
    EXPECT_EQ(saved.position.EK, S("1.50"));
    EXPECT_EQ(saved.position.EAN, S("400"));
    // The article goes 12 - 5 = 7 and place A1 goes 7 - 5 = 2.
    EXPECT_EQ(Figure("Lagerstand"), S("7"));
    EXPECT_EQ(Place("A1"), S("2"));
    // The position's Lager column records the 5 the save booked.
    EXPECT_EQ(fresh.Value(S("SELECT Lager FROM Rechnung_Pos WHERE PosNr = '1'")), S("5"));
    auto journal = Journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(Col(journal[0], "ArtNr"), S("A"));
    EXPECT_EQ(Col(journal[0], "Datum"), kPositionDate);
    // An issue goes to Abgang and leaves Zugang empty. The row carries the figure after the
    // booking (7), the place, and the place's stock after it (2).
    EXPECT_EQ(Col(journal[0], "Abgang"), S("5"));
    EXPECT_EQ(Col(journal[0], "Zugang"), QString());
    EXPECT_EQ(Col(journal[0], "Buchungstext"), S("RE 1 (Meier)"));
    EXPECT_EQ(Col(journal[0], "Lagerstand_A"), S("7"));
    EXPECT_EQ(Col(journal[0], "Lagerplatz_UL"), S("A1"));
    EXPECT_EQ(Col(journal[0], "Lagerstand_UL"), S("2"));
    // 5 x 10 = 50.00 net, and the head's gross is written with it.
    EXPECT_EQ(saved.totals.totals.Betrag, S("50.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Inklusive FROM Rechnung_Head")), S("60.00"));

    // Changing 5 to 3 books only the difference. Two come back: stock 9, place 4, and a second
    // journal row with Zugang 2.
    const PositionSaveResult three = SavePosition(Change(r, saved, "3"));
    ASSERT_EQ(three.outcome, PositionSaveOutcome::Saved) << three.error.toStdString();
    EXPECT_EQ(Figure("Lagerstand"), S("9"));
    EXPECT_EQ(Place("A1"), S("4"));
    journal = Journal();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(Col(journal[1], "Zugang"), S("2"));
    EXPECT_EQ(Col(journal[1], "Abgang"), QString());

    // Saving 3 over a stored 3 books nothing. It writes no journal row and reports no stock
    // status.
    const PositionSaveResult again = SavePosition(Change(r, three, "3"));
    ASSERT_EQ(again.outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(Figure("Lagerstand"), S("9"));
    EXPECT_EQ(Journal().size(), 2u);
    EXPECT_TRUE(again.stock.statusTexts.isEmpty());
}

// A database not yet updated may hold a place in two rows (A1 with 6 and 3,
// the article's stock 9): a sale of 1 books the place once, as one row of 8,
// not both rows alike.
TEST_F(PositionStore, APlaceHeldInTwoRowsIsBookedAsOneRow)
{
    // Without the unique index, two rows of one place can be inserted.
    fresh.Execute(S("DROP INDEX Lagerplatz_Artikel"));
    fresh.Execute(S("DELETE FROM Lagerplatz"));
    fresh.Execute(S("UPDATE Artikel SET Lagerstand = '9' WHERE Artikelnummer = 'A'"));
    fresh.Execute(S("DELETE FROM Lager"));
    // The journal is seeded again so that it sums to the new stock of 9.
    testsupport::SeedCountedStock(fresh, S("A"), S("9"), S("A1"));
    for (const char* stock : {"6", "3"})
        fresh.Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("A1")}, {S("Artikelnummer"), S("A")},
                                       {S("Lagerstand_U"), S(stock)}});
    Head(DocumentKind::Invoice, "1");
    const PositionSaveResult saved = SavePosition(Request(DocumentKind::Invoice, "1", "1", "A", "1", "A1"));
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    // 9 - 1 = 8.
    EXPECT_EQ(Figure("Lagerstand"), S("8"));
    // One row is left for A1, holding 6 + 3 - 1 = 8. The two rows are merged, not each lowered by
    // 1, which would leave 5 and 2.
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(Lagerstand_U, '+') FROM Lagerplatz WHERE Artikelnummer = 'A'")), S("8"));
    // The journal row records the merged place's stock.
    EXPECT_EQ(Col(Journal().back(), "Lagerstand_UL"), S("8"));
}

TEST_F(PositionStore, FiguresByKind)
{
    // Each case below resets figures and journal rows by SQL, and these lines allow the invariants
    // that this breaks.
    testsupport::AllowInvariantBreak(S("Reserviert"), S("each case sets the article's figures back by SQL and keeps the document of the case before"));
    testsupport::AllowInvariantBreak(S("Bestellt"), S("each case sets the article's figures back by SQL and keeps the document of the case before"));
    testsupport::AllowInvariantBreak(S("document stock"), S("each case deletes the journal rows of the case before by SQL"));
    const struct {
        DocumentKind kind;
        const char* column;
        const char* after;
        size_t journalRows;
        const char* place;
    } cases[] = {
        {DocumentKind::Order, "Reserviert", "4", 0, "7"},
        {DocumentKind::PurchaseOrder, "Bestellt", "4", 0, "7"},
        {DocumentKind::Quote, "Lagerstand", "12", 0, "7"},
        {DocumentKind::Inquiry, "Lagerstand", "12", 0, "7"},
        {DocumentKind::DeliveryNote, "Lagerstand", "8", 1, "3"},
        {DocumentKind::CashSale, "Lagerstand", "8", 1, "3"},
        {DocumentKind::IncomingInvoice, "Lagerstand", "16", 1, "11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindInfo(c.kind).ShortCode().toStdString());
        // Each case starts from stock 12, nothing reserved or ordered, 7 at A1, and no journal of
        // earlier cases.
        ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Lagerstand = '12', Reserviert = '0', Bestellt = '0'")));
        ASSERT_TRUE(fresh.Execute(S("UPDATE Lagerplatz SET Lagerstand_U = '7' WHERE Lagerbezeichnung = 'A1'")));
        ASSERT_TRUE(fresh.Execute(S("DELETE FROM Lager WHERE Buchungstext <> 'Inventur'")));
        // Number 5 in every kind does not clash, since each kind writes to its own head table.
        Head(c.kind, "5");
        const PositionSaveResult saved = SavePosition(Request(c.kind, "5", "1", "A", "4"));
        ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
        // An order reserves 4 and a purchase order orders 4, neither with a journal row. A quote
        // or an inquiry moves nothing. A delivery note or a cash sale issues 12 - 4 = 8, with A1
        // at 7 - 4 = 3. An incoming invoice receives 12 + 4 = 16, with A1 at 7 + 4 = 11.
        EXPECT_EQ(Figure(c.column), S(c.after));
        EXPECT_EQ(Journal().size(), c.journalRows);
        // No place named: the stock moves on the article's preferred place.
        EXPECT_EQ(Place("A1"), S(c.place));
    }
}

// A done order or purchase order takes no change and no new position: its
// figure was settled when it was done, and a change would move `Reserviert`
// or `Bestellt` for good. A purchase order never orders less than it got.
TEST_F(PositionStore, DoneOrdersTakeNoChangeAndNoOrderFallsBelowItsDelivery)
{
    testsupport::AllowInvariantBreak(S("Bestellt"), S("the delivery of 3 is written by SQL, not by a goods receipt"));
    // Both kinds run the same steps, each against its own figure.
    for (const auto& [kind, column] : {std::pair{DocumentKind::Order, "Reserviert"},
                                       std::pair{DocumentKind::PurchaseOrder, "Bestellt"}}) {
        SCOPED_TRACE(column);
        Head(kind, "7");
        const PositionSaveResult saved = SavePosition(Request(kind, "7", "1", "A", "2"));
        ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
        // Once the status is erledigt, both a change of position 1 to 5 and a new position 2 are
        // refused with FiguresRefused.
        ASSERT_EQ(ChangeStoredStatus(kind, S("7"), S("erledigt"), 0).outcome, StatusChangeOutcome::Changed);
        const QString figure = Figure(column);
        const PositionSaveResult changed = SavePosition(Change(Request(kind, "7", "1", "A", "5"), saved, "5"));
        EXPECT_EQ(changed.outcome, PositionSaveOutcome::FiguresRefused);
        EXPECT_EQ(changed.error, S("Beleg 7 ist erledigt: seine Positionen können nicht mehr geändert werden."));
        EXPECT_EQ(SavePosition(Request(kind, "7", "2", "A", "1")).outcome, PositionSaveOutcome::FiguresRefused);
        // The refused saves leave the figure and the one stored quantity, 2, untouched.
        EXPECT_EQ(Figure(column), figure);
        EXPECT_EQ(fresh.Value(QStringLiteral("SELECT group_concat(Menge) FROM %1").arg(KindInfo(kind).PositionTable())),
                  S("2"));
    }

    Head(DocumentKind::PurchaseOrder, "8");
    const PositionSaveResult ordered = SavePosition(Request(DocumentKind::PurchaseOrder, "8", "1", "A", "4"));
    ASSERT_EQ(ordered.outcome, PositionSaveOutcome::Saved);
    // 3 of the 4 ordered are marked as delivered directly in the tables, with the head's status to
    // match.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Pos SET Liefermenge = '3' WHERE BelegNr = '8'")));
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Head SET Status = 'teilgeliefert' WHERE BelegNr = '8'")));
    const PositionSaveResult lowered =
        SavePosition(Change(Request(DocumentKind::PurchaseOrder, "8", "1", "A", "1"), ordered, "1"));
    // Lowering the 4 ordered to 1 would order less than the 3 delivered, so it is refused with the
    // delivered quantity in the message. Raising it to 6 is saved.
    EXPECT_EQ(lowered.outcome, PositionSaveOutcome::FiguresRefused);
    EXPECT_EQ(lowered.error, S("Die Menge kann nicht kleiner als die bereits gelieferte Menge (3) sein."));
    EXPECT_EQ(SavePosition(Change(Request(DocumentKind::PurchaseOrder, "8", "1", "A", "6"), ordered, "6")).outcome,
              PositionSaveOutcome::Saved);
}

TEST_F(PositionStore, IncomingInvoiceCreatesPlaceAndTakesSupplier)
{
    // Incoming invoice 9, with a partner number and a place C3 that no row holds yet.
    Head(DocumentKind::IncomingInvoice, "9");
    PositionSaveRequest r = Request(DocumentKind::IncomingInvoice, "9", "1", "A", "10", "C3");
    r.partnerNo = S("L7");
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    // The place is created with the 10 received, and the article goes from 12 to 22. The partner
    // number becomes the article's supplier.
    EXPECT_EQ(Place("C3"), S("10"));
    EXPECT_EQ(Figure("Lagerstand"), S("22"));
    EXPECT_EQ(Figure("Lieferant"), S("L7"));
    ASSERT_EQ(Journal().size(), 1u);
    EXPECT_EQ(Col(Journal()[0], "Zugang"), S("10"));
    // An incoming invoice's journal text uses its short code, ER.
    EXPECT_EQ(Col(Journal()[0], "Buchungstext"), S("ER 9 (Meier)"));
}

// An invoice made from delivery note 17: a row of the article the delivery
// note delivered moves nothing and its Lager says nothing was booked.
TEST_F(PositionStore, LinkedInvoiceMovesNothingForTheDeliveredArticle)
{
    testsupport::AllowInvariantBreak(S("position without head"), S("delivery note 17 is its position alone, as the link under test reads it"));
    // Delivery note 17 holds 5 of A, and invoice 2 names it in its Lieferschein column.
    DeliveryNote17OfA();
    Head(DocumentKind::Invoice, "2", "", "17");
    const PositionSaveResult saved = SavePosition(Request(DocumentKind::Invoice, "2", "1", "A", "5", "A1"));
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved);
    // The result names the delivery note the invoice is linked to.
    EXPECT_EQ(saved.stock.linkedDeliveryNote, S("17"));
    // Lager stays empty, which records that this row booked nothing. COALESCE reads an empty value
    // and a NULL alike.
    EXPECT_EQ(fresh.Value(S("SELECT COALESCE(Lager, '') FROM Rechnung_Pos")), QString());
    // The stock stays at 12 and no journal row is written.
    EXPECT_EQ(Figure("Lagerstand"), S("12"));
    EXPECT_TRUE(Journal().empty());
}

TEST_F(PositionStore, NoStockKeepingAndMinimumWarning)
{
    testsupport::AllowInvariantBreak(S("no stock keeping"), S("article K holds stock its save would refuse without stock keeping: an older file's row"));
    // K's minimum "kein Bestand" marks an article whose stock is not kept.
    Article("K", "10", "kein Bestand");
    Article("M", "6", "5");
    Head(DocumentKind::DeliveryNote, "3");
    PositionSaveResult saved = SavePosition(Request(DocumentKind::DeliveryNote, "3", "1", "K", "4"));
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved);
    // K's stock stays 10 and no journal row is written, but the position's Lager still records 4.
    EXPECT_EQ(Figure("Lagerstand", "K"), S("10"));
    EXPECT_EQ(fresh.Value(S("SELECT Lager FROM Lieferschein_Pos WHERE PosNr = '1'")), S("4"));
    EXPECT_TRUE(Journal().empty());

    // M goes 6 -> 4, below its minimum 5, and is reported.
    saved = SavePosition(Request(DocumentKind::DeliveryNote, "3", "2", "M", "2"));
    EXPECT_EQ(saved.stock.minimumUndercut, QStringList{S("M")});
    // 4 -> 3 stays below without crossing the minimum, so nothing is reported. The stock ends at 6
    // - 2 - 1 = 3.
    saved = SavePosition(Request(DocumentKind::DeliveryNote, "3", "3", "M", "1"));
    EXPECT_TRUE(saved.stock.minimumUndercut.isEmpty());
    EXPECT_EQ(Figure("Lagerstand", "M"), S("3"));
}

// ---------------------------------------------------------------------------
// Set articles, numbers

TEST_F(PositionStore, SetArticleComponentsScaleAndRenumber)
{
    // SET has no stock of its own. X has the preferred place X1, and Y has none.
    Article("SET", "0");
    Article("X", "20", "", "X1");
    Article("Y", "20");
    // One set holds 1 X and 3 Y. Y's row has the type SET2; X's row has none.
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("X")}, {S("Menge"), S("1")}});
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("Y")}, {S("Menge"), S("3")},
                                    {S("Typ"), S("SET2")}});
    Head(DocumentKind::Invoice, "4");
    PositionSaveRequest r = Request(DocumentKind::Invoice, "4", "3", "SET", "2");
    // With 2 quantity decimals the component quantities are written as "2.00" and "6.00".
    r.qtyDecimals = 2;
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    // The result lists the two component rows written beside the set's own row.
    ASSERT_EQ(saved.components.size(), 2u);
    auto rows = fresh.Rows(S("SELECT PosNr, ArtNr, Menge, Setartikel, Unterlager, Preis FROM Rechnung_Pos ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3u);
    // 3.1 takes 2 x 1 = 2.00 X, the default type SET1, and X's place X1 as its Unterlager.
    EXPECT_EQ(Col(rows[1], "PosNr"), S("3.1"));
    EXPECT_EQ(Col(rows[1], "Menge"), S("2.00"));
    EXPECT_EQ(Col(rows[1], "Setartikel"), S("SET1"));
    EXPECT_EQ(Col(rows[1], "Unterlager"), S("X1"));
    // 3.2 takes 2 x 3 = 6.00 Y, with its own type SET2 and no price.
    EXPECT_EQ(Col(rows[2], "PosNr"), S("3.2"));
    EXPECT_EQ(Col(rows[2], "Menge"), S("6.00"));
    EXPECT_EQ(Col(rows[2], "Setartikel"), S("SET2"));
    EXPECT_EQ(Col(rows[2], "Preis"), QString());
    // The set and each component booked with a journal row of its own.
    EXPECT_EQ(Figure("Lagerstand", "X"), S("18.00"));
    EXPECT_EQ(Figure("Lagerstand", "Y"), S("14.00"));
    // There are three journal rows: one for the set and one for each component.
    EXPECT_EQ(Journal().size(), 3u);

    // Quantity doubled and renumbered to 5.
    PositionSaveRequest change = Change(r, saved, "4");
    change.entry.PosNr = S("5");
    const PositionSaveResult changed = SavePosition(change);
    ASSERT_EQ(changed.outcome, PositionSaveOutcome::Saved) << changed.error.toStdString();
    rows = fresh.Rows(S("SELECT PosNr, Menge FROM Rechnung_Pos ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 3u);
    // The set and both components take the number 5, and the components keep their indexes.
    EXPECT_EQ(Col(rows[0], "PosNr"), S("5"));
    EXPECT_EQ(Col(rows[1], "PosNr"), S("5.1"));
    // The components follow the ratio 4 / 2: X goes 2.00 -> 4.00 and Y goes 6.00 -> 12.00.
    EXPECT_EQ(Col(rows[1], "Menge"), S("4.00"));
    EXPECT_EQ(Col(rows[2], "PosNr"), S("5.2"));
    EXPECT_EQ(Col(rows[2], "Menge"), S("12.00"));
    // Y books only the 6 more: 14.00 - 6 = 8.00.
    EXPECT_EQ(Figure("Lagerstand", "Y"), S("8.00"));
}

TEST_F(PositionStore, ComponentsFoundByNumberNotByNeighbours)
{
    // Position 1 is a set; 10 and 11 are positions of their own, which a
    // prefix test on "1" would take for its components.
    Article("SET", "0");
    Article("X", "20");
    // One set holds 2 X.
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("X")}, {S("Menge"), S("2")}});
    Head(DocumentKind::Invoice, "6");
    const PositionSaveRequest r = Request(DocumentKind::Invoice, "6", "1", "SET", "1");
    const PositionSaveResult set = SavePosition(r);
    ASSERT_EQ(set.outcome, PositionSaveOutcome::Saved);
    // Positions 10 and 11 are plain A positions, whose numbers begin with the set's "1".
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "6", "10", "A", "1")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "6", "11", "A", "1")).outcome, PositionSaveOutcome::Saved);
    const PositionSaveResult changed = SavePosition(Change(r, set, "2"));
    ASSERT_EQ(changed.outcome, PositionSaveOutcome::Saved);
    // Only 1.1 is taken as a component of position 1.
    ASSERT_EQ(changed.components.size(), 1u);
    // 2 sets x 2 = 4 X in 1.1, while position 10 keeps its 1.
    EXPECT_EQ(fresh.Value(S("SELECT Menge FROM Rechnung_Pos WHERE PosNr = '1.1'")), S("4"));
    EXPECT_EQ(fresh.Value(S("SELECT Menge FROM Rechnung_Pos WHERE PosNr = '10'")), S("1"));
    // X goes 20 - 4 = 16. A stays at 12 - 1 - 1 = 10, from positions 10 and 11 alone.
    EXPECT_EQ(Figure("Lagerstand", "X"), S("16"));
    EXPECT_EQ(Figure("Lagerstand"), S("10"));
}

TEST_F(PositionStore, NumbersTakenOrInvalidAreRefused)
{
    testsupport::AllowInvariantBreak(S("head totals"), S("a position is deleted by SQL to free its number"));
    testsupport::AllowInvariantBreak(S("document stock"), S("a position is deleted by SQL to free its number"));
    Head(DocumentKind::Invoice, "7");
    const PositionSaveRequest one = Request(DocumentKind::Invoice, "7", "1", "A", "1");
    const PositionSaveResult first = SavePosition(one);
    ASSERT_EQ(first.outcome, PositionSaveOutcome::Saved);
    const PositionSaveResult second = SavePosition(Request(DocumentKind::Invoice, "7", "2", "A", "1"));
    ASSERT_EQ(second.outcome, PositionSaveOutcome::Saved);

    // New and changed positions alike.
    EXPECT_EQ(SavePosition(Request(DocumentKind::Invoice, "7", "1", "A", "1")).outcome, PositionSaveOutcome::NumberTaken);
    PositionSaveRequest renumber = Change(one, first, "1");
    renumber.entry.PosNr = S("2");
    // A change that moves position 1 onto the taken number 2.
    EXPECT_EQ(SavePosition(renumber).outcome, PositionSaveOutcome::NumberTaken);
    // 0 and numbers from 9999 up lie outside 1 to 9998, 2.1 is a component's number, and neither x
    // nor an empty text is a number.
    for (const char* bad : {"0", "9999", "10000", "2.1", "x", ""}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(SavePosition(Request(DocumentKind::Invoice, "7", bad, "A", "1")).outcome,
                  PositionSaveOutcome::NumberInvalid);
    }
    // A position without an article is not saved at all.
    EXPECT_EQ(SavePosition(Request(DocumentKind::Invoice, "7", "3", "", "1")).outcome, PositionSaveOutcome::NothingToSave);
    // After all the refusals only the two saved rows exist, and the stock is 12 - 1 - 1 = 10.
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 2);
    EXPECT_EQ(Figure("Lagerstand"), S("10"));

    // The row to change is gone (deleted at another workstation).
    ASSERT_TRUE(fresh.Execute(S("DELETE FROM Rechnung_Pos WHERE PosNr = '1'")));
    // The stored position is gone, so the change is refused, and the 1 it booked is not booked
    // back.
    EXPECT_EQ(SavePosition(Change(one, first, "4")).outcome, PositionSaveOutcome::PositionMissing);
    EXPECT_EQ(Figure("Lagerstand"), S("10"));
}

// A line of no pieces: the till and the touch windows refuse it, whatever
// brought the quantity; the desk keeps it (a quote's line at no charge, an
// order's position delivered later).
TEST_F(PositionStore, NoPiecesAreRefusedOnlyFromTheTouchWindows)
{
    Head(DocumentKind::CashSale, "7");
    const QString stock = Figure("Lagerstand");
    // "0,001" rounds to zero at the 2 decimals set below, as do "-0" and the empty text.
    for (const char* quantity : {"0", "0.00", "-0", "0,001", ""}) {
        SCOPED_TRACE(quantity);
        PositionSaveRequest r = Request(DocumentKind::CashSale, "7", "1", "A", quantity);
        // touch marks a request from the till or the touch windows.
        r.touch = true;
        r.qtyDecimals = 2;
        const PositionSaveResult refused = SavePosition(r);
        EXPECT_EQ(refused.outcome, PositionSaveOutcome::FiguresRefused);
        EXPECT_EQ(refused.error, ZeroQuantityText);
    }
    // No row is written and the stock is unchanged.
    EXPECT_EQ(fresh.Count(S("Barverkauf_Pos")), 0);
    EXPECT_EQ(Figure("Lagerstand"), stock);

    PositionSaveRequest desk = Request(DocumentKind::CashSale, "7", "1", "A", "0");
    desk.qtyDecimals = 2;
    // The same zero from the desk is saved, written as 0.00 with a total of 0.00.
    ASSERT_EQ(SavePosition(desk).outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(fresh.Value(S("SELECT Menge || '/' || Gesamt FROM Barverkauf_Pos")), S("0.00/0.00"));
}

// ---------------------------------------------------------------------------
// Backlog

TEST_F(PositionStore, BacklogLandsOnTheOrdersPosition)
{
    testsupport::AllowInvariantBreak(S("Reserviert"), S("the order and its delivery are rows written by SQL"));
    testsupport::AllowInvariantBreak(S("document stock"), S("the order and its delivery are rows written by SQL"));
    fresh.Insert(S("Auftrag_Head"), {{S("BelegNr"), S("17")}, {S("Status"), S("offen")}});
    // Position 1 is another article, so the backlog has to find the position of article A, not the
    // first one.
    fresh.Insert(S("Auftrag_Pos"), {{S("BelegNr"), S("17")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("Z")}});
    fresh.Insert(S("Auftrag_Pos"), {{S("BelegNr"), S("17")}, {S("PosNr"), S("2")}, {S("ArtNr"), S("A")},
                                    {S("Menge"), S("10.00")}});
    Head(DocumentKind::DeliveryNote, "8");
    // The delivery note's position 1 came from the order's position 2.
    fresh.Insert(S("Lieferschein_Pos"), {{S("BelegNr"), S("8")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A")},
                                         {S("Menge"), S("10.00")}, {S("Bestellmenge"), S("10.00")},
                                         {S("AuftragsNr"), S("17")}, {S("Lager"), S("10.00")}});
    PositionSaveRequest r = Request(DocumentKind::DeliveryNote, "8", "1", "A", "7");
    r.qtyDecimals = 2;
    // The loaded values are that stored row: position 1, quantity 10.00, ordered 10.00, order 17.
    r.loaded = LoadedPosition{S("1"), S("10.00"), S("10.00"), S("17")};
    r.keepBacklog = true;
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
    // 10.00 - 7 = 3.00 stays open on order position 2. The order becomes teilgeliefert and
    // reserves those 3.00.
    EXPECT_EQ(saved.backlogOrder, S("17"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE PosNr = '2'")), S("3.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE PosNr = '1'")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert"), S("3.00"));
    // The delivery note's ordered quantity becomes what it now delivers.
    EXPECT_EQ(fresh.Value(S("SELECT Bestellmenge FROM Lieferschein_Pos")), S("7.00"));
    EXPECT_EQ(Figure("Lagerstand"), S("15.00")); // 3 came back

    // Without the Yes nothing stays open.
    fresh.Execute(S("UPDATE Auftrag_Pos SET Rueckstand = ''"));
    r.loaded = LoadedPosition{S("1"), S("7.00"), S("7.00"), S("17")};
    r.entry.Menge = S("6");
    // Lowering 7.00 to 6 without the Yes writes no backlog.
    r.keepBacklog = false;
    ASSERT_EQ(SavePosition(r).outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE PosNr = '2'")), QString());
}

// Order 17 of 10 pieces made into a delivery note, reduced twice and
// delivered in the end: the backorder is what was ordered less what was
// delivered in total, and `Reserviert` always equals what is still owed.
TEST_F(PositionStore, BackorderIsOrderedLessDeliveredInTotal)
{
    testsupport::AllowInvariantBreak(S("document stock"), S("the delivery notes are positions written by SQL"));
    // Order 17 of 10 pieces of A reserves 10.
    Head(DocumentKind::Order, "17");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Order, "17", "1", "A", "10")).outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(Figure("Reserviert"), S("10"));
    // The conversion delivers all 10, so nothing stays reserved and 12 - 10 = 2 stay in stock.
    const QString note = Convert(DocumentKind::Order, "17", FollowUpMode::First);
    EXPECT_EQ(Figure("Reserviert"), S("0"));
    EXPECT_EQ(Figure("Lagerstand"), S("2"));

    // Reduced to 7: the backorder is 10 - 7 = 3, 3 are reserved, and the stock is 2 + 3 = 5. Then
    // reduced from the stored 7 to 5: the backorder is 10 - 5 = 5, 5 are reserved, and the stock
    // is 7.
    const struct {
        const char* menge;
        const char* backorder;
        const char* reserved;
        const char* stock;
    } steps[] = {{"7", "3", "3", "5"}, {"5", "5", "5", "7"}};
    for (const auto& step : steps) {
        // Reduce loads the stored position each time and answers Yes to keeping the backlog.
        ASSERT_EQ(Reduce(DocumentKind::DeliveryNote, note, step.menge, true).outcome, PositionSaveOutcome::Saved);
        EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), S(step.backorder)) << step.menge;
        EXPECT_EQ(Figure("Reserviert"), S(step.reserved)) << step.menge;
        EXPECT_EQ(Figure("Lagerstand"), S(step.stock)) << step.menge;
        EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    }
    // The rest is delivered: nothing is owed or reserved any more.
    Convert(DocumentKind::Order, "17", FollowUpMode::First);
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    EXPECT_EQ(Figure("Reserviert"), S("0"));
    EXPECT_EQ(Figure("Lagerstand"), S("2"));
}

// Order 17 of 3 A and 2 B made into a delivery note, whose B line is then
// changed to article A at the desk: the order owes the 2 B again (backlog,
// "teilgeliefert", reserved) while A, delivered beyond its order, owes
// nothing. Both articles' backlogs are settled, not only the new one's.
TEST_F(PositionStore, AnArticleChangedOnADeliveryLineSettlesTheOldArticlesBacklogToo)
{
    testsupport::AllowInvariantBreak(S("document stock"), S("the delivery notes are positions written by SQL"));
    // Article B, with 10 in stock.
    Article("B", "10");
    Head(DocumentKind::Order, "17");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Order, "17", "1", "A", "3")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request(DocumentKind::Order, "17", "2", "B", "2")).outcome, PositionSaveOutcome::Saved);
    // The conversion delivers everything, so the order is erledigt and B reserves nothing.
    const QString note = Convert(DocumentKind::Order, "17", FollowUpMode::First);
    ASSERT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    ASSERT_EQ(Figure("Reserviert", "B"), S("0"));

    const PositionRead stored = ReadDocumentPosition(DocumentKind::DeliveryNote, note, S("2"));
    ASSERT_TRUE(stored.found);
    ASSERT_EQ(stored.row.ArtNr, S("B"));
    PositionSaveRequest r = Request(DocumentKind::DeliveryNote, "", "2", "A", "2");
    r.number = note;
    r.loaded = LoadedPosition{stored.row.PosNr, stored.row.Menge, stored.row.Bestellmenge, stored.row.AuftragsNr};
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();

    // B was ordered 2 and is now delivered 0, so 2 are owed and reserved again. A was ordered 3
    // and delivered 3 + 2 = 5, so it owes nothing.
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE ArtNr = 'B'")), S("2"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos WHERE ArtNr = 'A'")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert", "B"), S("2"));
    EXPECT_EQ(Figure("Reserviert"), S("0"));
}

// A cash sale made from a delivery note: the delivery note delivered the
// goods, so the sale is not reduced below them, and the attempt leaves no
// backorder in the order.
TEST_F(PositionStore, CashSaleFromADeliveryNoteWritesNoBackorder)
{
    // Order 1 of 4 A, made into a delivery note, and that note made into a cash sale.
    Head(DocumentKind::Order, "1");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Order, "1", "1", "A", "4")).outcome, PositionSaveOutcome::Saved);
    const QString note = Convert(DocumentKind::Order, "1", FollowUpMode::First);
    const QString sale = Convert(DocumentKind::DeliveryNote, note.toUtf8().constData(), FollowUpMode::Second);
    // The sale's row keeps the order number from the note's row.
    EXPECT_EQ(fresh.Value(S("SELECT AuftragsNr FROM Barverkauf_Pos")), S("1"));
    // Lowering the sale's 4 to 3 would bill less than the note delivered. It is refused with
    // DeliveryUnbilled, and the note is named.
    const PositionSaveResult saved = Reduce(DocumentKind::CashSale, sale, "3", true);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::DeliveryUnbilled) << saved.error.toStdString();
    EXPECT_EQ(saved.billedDeliveryNotes, QStringList{note});
    EXPECT_TRUE(saved.backlogOrder.isEmpty());
    // The row keeps 4 and the order stays erledigt with nothing reserved. The stock stays at the
    // 12 - 4 = 8 the note booked.
    EXPECT_EQ(fresh.Value(S("SELECT Menge FROM Barverkauf_Pos")), S("4"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    EXPECT_EQ(Figure("Reserviert"), S("0"));
    EXPECT_EQ(Figure("Lagerstand"), S("8"));
}

// A line added at the desk to a cash sale made from a delivery note (an
// order of 2 A and a return of 1 B): an article on the note went out with
// the note, which booked it, so a line of it books nothing, and one that
// would bill less of it than went out is refused. An article on no note
// went out with the sale: its line books its stock, of either sign (a
// return, an hour of a service credited), also where the note's line of it
// was taken off before the sale was made, or after it (the goods came back
// with the note: the row the sale took over records that it booked
// nothing), or the whole note was deleted.
TEST_F(PositionStore, ALineAddedToASaleOfADeliveryNoteBooksWhatNoNoteDelivered)
{
    testsupport::AllowInvariantBreak(S("document stock"), S("the delivery notes are positions written by SQL"));
    Article("B", "10");
    Article("D", "10");
    // S's minimum is NoStockKeeping, so a line of it moves no stock.
    Article("S", "0", NoStockKeeping);
    // How the note's line of -1 B is handled before the line under test is added to the sale.
    enum class NoteLine { Kept, TakenOffBeforeTheSale, TakenOffAfterTheSale, NoteDeleted };
    const struct {
        const char* what;
        NoteLine returnLine; // the note's line of -1 B
        const char* article;
        const char* quantity;
        PositionSaveOutcome outcome;
        const char* moved; // what the line moved into the article's stock
        const char* lager; // the sale's rows of the article record
    } cases[] = {
        {"a line of the note's article", NoteLine::Kept, "B", "2", PositionSaveOutcome::Saved, "0", "-1"},
        {"the note's return billed twice", NoteLine::Kept, "B", "-1", PositionSaveOutcome::DeliveryUnbilled, "0", "-1"},
        {"an article on no note", NoteLine::Kept, "D", "2", PositionSaveOutcome::Saved, "-2", "2"},
        {"a return of an article on no note", NoteLine::Kept, "D", "-1", PositionSaveOutcome::Saved, "1", "-1"},
        {"an hour of a service credited", NoteLine::Kept, "S", "-1", PositionSaveOutcome::Saved, "0", "-1"},
        {"the note's line taken off before", NoteLine::TakenOffBeforeTheSale, "B", "1", PositionSaveOutcome::Saved,
         "-1", "1"},
        {"the note's line taken off after", NoteLine::TakenOffAfterTheSale, "B", "1", PositionSaveOutcome::Saved, "-1",
         "1"},
        {"the note's line taken off after, a return", NoteLine::TakenOffAfterTheSale, "B", "-1",
         PositionSaveOutcome::Saved, "1", "-1"},
        {"the note deleted", NoteLine::NoteDeleted, "B", "1", PositionSaveOutcome::Saved, "-1", "1"},
    };
    // Each case gets a new order number, so its order, note and sale stay apart from those of
    // earlier cases.
    int order = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray number = QByteArray::number(++order);
        Head(DocumentKind::Order, number.constData());
        // Each order holds 2 A and a return of 1 B, and the first conversion puts both lines on
        // the note.
        ASSERT_EQ(SavePosition(Request(DocumentKind::Order, number.constData(), "1", "A", "2")).outcome,
                  PositionSaveOutcome::Saved);
        ASSERT_EQ(SavePosition(Request(DocumentKind::Order, number.constData(), "2", "B", "-1")).outcome,
                  PositionSaveOutcome::Saved);
        const QString note = Convert(DocumentKind::Order, number.constData(), FollowUpMode::First);
        const auto takeOff = [&]() {
            const PositionDeleteResult off = DeletePosition({DocumentKind::DeliveryNote, note, S("2"), kPositionDate, 0, 2});
            ASSERT_EQ(off.outcome, PositionDeleteOutcome::Deleted) << off.error.toStdString();
        };
        if (c.returnLine == NoteLine::TakenOffBeforeTheSale)
            takeOff();
        // The sale is made of the note with the Second mode.
        const QString sale = Convert(DocumentKind::DeliveryNote, note.toUtf8().constData(), FollowUpMode::Second);
        ASSERT_FALSE(sale.isEmpty());
        if (c.returnLine == NoteLine::TakenOffAfterTheSale)
            takeOff();
        // The deletion lists the sale made from the note in salesShown.
        if (c.returnLine == NoteLine::NoteDeleted) {
            DocumentDeleteRequest deletion;
            deletion.kind = DocumentKind::DeliveryNote;
            deletion.number = note;
            deletion.journalDate = kPositionDate;
            deletion.salesShown = {{DocumentKind::CashSale, sale}};
            ASSERT_EQ(DeleteStoredDocument(deletion).outcome, DocumentDeleteOutcome::Deleted);
        }
        // The article's stock before the line, so that what the line alone moves can be measured.
        const platform::Money before = platform::Money::ReadStored(Figure("Lagerstand", c.article));
        PositionSaveRequest line = Request(DocumentKind::CashSale, "", "9", c.article, c.quantity);
        line.number = sale;
        // The line is position 9 of the sale.
        const PositionSaveResult saved = SavePosition(line);
        ASSERT_EQ(saved.outcome, c.outcome) << saved.error.toStdString();
        // For example, 2 D on no note move -2, and 2 B on the note move nothing, since the note
        // booked B. A further -1 B would bill less B than went out with the note, and is refused.
        EXPECT_EQ((platform::Money::ReadStored(Figure("Lagerstand", c.article)) - before).ToPlainText(), S(c.moved));
        platform::Money recorded;
        // The Lager column of all the sale's rows of the article is summed. With the note kept,
        // B's -1 comes from the row the sale took over, and the new line adds nothing. Where the
        // note's line was taken off, only the new line's own booking is recorded.
        for (const Row& row : fresh.Rows(S("SELECT Lager FROM Barverkauf_Pos WHERE BelegNr = ? AND ArtNr = ?"),
                                         {sale, S(c.article)}))
            recorded += platform::Money::ReadStored(Col(row, "Lager"));
        EXPECT_EQ(recorded.ToPlainText(), S(c.lager));
    }
}

// ---------------------------------------------------------------------------
// Deletion

TEST_F(PositionStore, DeletionTakesBackComponentsAndRetotals)
{
    Article("SET", "0");
    Article("X", "20");
    // One set holds 1 X and 2 A.
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("X")}, {S("Menge"), S("1")}});
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("A")}, {S("Menge"), S("2")}});
    Head(DocumentKind::Invoice, "11");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "11", "2", "A", "5", "A1")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "11", "3", "SET", "1")).outcome, PositionSaveOutcome::Saved);
    // A: 12 - 5 (position 2) - 2 (component 3.2) = 5.
    EXPECT_EQ(Figure("Lagerstand"), S("5"));
    const size_t journalBefore = Journal().size();

    PositionDeleteRequest d{DocumentKind::Invoice, S("11"), S("3.1"), S("15.12.2026"), 0, 2};
    // A component cannot be deleted on its own.
    EXPECT_EQ(DeletePosition(d).outcome, PositionDeleteOutcome::IsComponent);

    d.posNr = S("3");
    const PositionDeleteResult deleted = DeletePosition(d);
    ASSERT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted) << deleted.error.toStdString();
    // Deleting the set deletes its components 3.1 and 3.2 with it.
    EXPECT_EQ(deleted.deletedPosNrs, (QStringList{S("3"), S("3.1"), S("3.2")}));
    // X goes back to 20 and A to 5 + 2 = 7.
    EXPECT_EQ(Figure("Lagerstand", "X"), S("20"));
    EXPECT_EQ(Figure("Lagerstand"), S("7"));
    const auto journal = Journal();
    ASSERT_EQ(journal.size(), journalBefore + 3); // the set and its two components
    // The last journal row is A's, with Zugang 2, the deletion text, and the date passed in the
    // request rather than the position's date.
    EXPECT_EQ(Col(journal.back(), "Buchungstext"), S("Storno RE 11"));
    EXPECT_EQ(Col(journal.back(), "Datum"), S("15.12.2026"));
    EXPECT_EQ(Col(journal.back(), "Zugang"), S("2"));
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 1);
    // Only position 2 is left: 5 x 10 = 50.00.
    EXPECT_EQ(deleted.totals.totals.Betrag, S("50.00"));

    d.posNr = S("2");
    ASSERT_EQ(DeletePosition(d).outcome, PositionDeleteOutcome::Deleted);
    // A is back at 12, and A1 at 7.
    EXPECT_EQ(Figure("Lagerstand"), S("12"));
    EXPECT_EQ(Place("A1"), S("7"));
    // With no position left, the head's net is empty.
    EXPECT_EQ(fresh.Value(S("SELECT Betrag FROM Rechnung_Head")), QString());
    // Deleting it again finds no row.
    EXPECT_EQ(DeletePosition(d).outcome, PositionDeleteOutcome::PositionMissing);
}

TEST_F(PositionStore, DeletionOfIncomingOrderAndLinkedPositions)
{
    testsupport::AllowInvariantBreak(S("position without head"), S("delivery note 17 is its position alone, as the link under test reads it"));
    Head(DocumentKind::IncomingInvoice, "1");
    ASSERT_EQ(SavePosition(Request(DocumentKind::IncomingInvoice, "1", "1", "A", "10", "A1")).outcome,
              PositionSaveOutcome::Saved);
    // Deleting the receipt of 10 takes them out again: the stock is 12, with an Abgang of 10.
    ASSERT_EQ(DeletePosition({DocumentKind::IncomingInvoice, S("1"), S("1"), kPositionDate, 0, 2}).outcome,
              PositionDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Lagerstand"), S("12"));
    EXPECT_EQ(Col(Journal().back(), "Abgang"), S("10"));

    Head(DocumentKind::Order, "2");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Order, "2", "1", "A", "4")).outcome, PositionSaveOutcome::Saved);
    const size_t journal = Journal().size();
    // Deleting a reservation of 4 frees it without a journal row.
    ASSERT_EQ(DeletePosition({DocumentKind::Order, S("2"), S("1"), kPositionDate, 0, 2}).outcome, PositionDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Reserviert"), S("0"));
    EXPECT_EQ(Journal().size(), journal);

    // An invoice of delivery note 17 (5 of A) with a line of one more A:
    // that line goes and books nothing (the delivery note booked A); the
    // line that bills what the delivery note delivered stays.
    DeliveryNote17OfA();
    // Invoice 3 names delivery note 17 (5 of A) and gets lines of 5 and 1.
    Head(DocumentKind::Invoice, "3", "", "17");
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "3", "1", "A", "5")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "3", "2", "A", "1")).outcome, PositionSaveOutcome::Saved);
    const PositionDeleteResult linked = DeletePosition({DocumentKind::Invoice, S("3"), S("2"), kPositionDate, 0, 2});
    ASSERT_EQ(linked.outcome, PositionDeleteOutcome::Deleted);
    EXPECT_EQ(linked.stock.linkedDeliveryNote, S("17"));
    EXPECT_EQ(Figure("Lagerstand"), S("12"));
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 1);
    const PositionDeleteResult billing = DeletePosition({DocumentKind::Invoice, S("3"), S("1"), kPositionDate, 0, 2});
    EXPECT_EQ(billing.outcome, PositionDeleteOutcome::DeliveryUnbilled);
    EXPECT_EQ(billing.billedDeliveryNotes, QStringList{S("17")});
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 1);
}

// A collective invoice names several delivery notes ("Lieferschein Nr. 18,
// 17") and bills what they delivered. Deleting a return line of one of them
// would send its goods out again unbilled: refused, naming the invoice, and
// nothing moves. Deleting a line that delivered goods takes them back; the
// invoice then bills more than went out, as after the desk's question.
TEST_F(PositionStore, ALineOfACollectedDeliveryNoteIsDeletedOnlyWhereTheInvoiceStillBillsWhatWentOut)
{
    testsupport::AllowInvariantBreak(S("document stock"), S("the collective invoice's position is written by SQL"));
    DeliveryNote17OfA();
    // Note 17 holds the 5 A from DeliveryNote17OfA, and note 18 is saved with 3 out and 1 back.
    Head(DocumentKind::DeliveryNote, "17");
    Head(DocumentKind::DeliveryNote, "18");
    ASSERT_EQ(SavePosition(Request(DocumentKind::DeliveryNote, "18", "1", "A", "3")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Request(DocumentKind::DeliveryNote, "18", "2", "A", "-1")).outcome,
              PositionSaveOutcome::Saved);
    // Invoice 5 names both notes and bills their 5 + 3 - 1 = 7.
    Head(DocumentKind::Invoice, "5", "", "Lieferschein Nr. 18, 17");
    fresh.Insert(S("Rechnung_Pos"), {{S("BelegNr"), S("5")}, {S("PosNr"), S("1")}, {S("ArtNr"), S("A")},
                                     {S("Menge"), S("7")}});
    const QString stock = Figure("Lagerstand");
    const size_t journal = Journal().size();

    // Deleting note 18's return line would send 1 A out again unbilled.
    const PositionDeleteResult back = DeletePosition({DocumentKind::DeliveryNote, S("18"), S("2"), kPositionDate, 0, 2});
    EXPECT_EQ(back.outcome, PositionDeleteOutcome::DeliveryUnbilled);
    ASSERT_EQ(back.invoicedBy.size(), 1U);
    EXPECT_EQ(back.invoicedBy.front().number, S("5"));
    // The notes are named in the order the invoice's text gives them.
    EXPECT_EQ(back.billedDeliveryNotes, (QStringList{S("18"), S("17")}));
    // All three note rows, the stock and the journal stay as they were.
    EXPECT_EQ(fresh.Count(S("Lieferschein_Pos")), 3);
    EXPECT_EQ(Figure("Lagerstand"), stock);
    EXPECT_EQ(Journal().size(), journal);

    // Deleting note 18's line of 3 out takes those goods back. The invoice then bills 7 where 5 -
    // 1 = 4 went out, and that is allowed.
    const PositionDeleteResult out = DeletePosition({DocumentKind::DeliveryNote, S("18"), S("1"), kPositionDate, 0, 2});
    ASSERT_EQ(out.outcome, PositionDeleteOutcome::Deleted) << out.error.toStdString();
    EXPECT_EQ(fresh.Count(S("Lieferschein_Pos")), 2);
}

// ---------------------------------------------------------------------------
// Cash sale and the till's level

TEST_F(PositionStore, CashSaleLevelFollowsTheGrossTotal)
{
    testsupport::AllowInvariantBreak(S("cash level"), S("the till's level row and an earlier sale are rows written by SQL"));
    testsupport::AllowInvariantBreak(S("payment without invoice"), S("the till's level row and an earlier sale are rows written by SQL"));
    // Payment row 0 holds the till's level, here 100.00.
    fresh.Insert(S("Barzahlung"), {{S("BelegNr"), S("0")}, {S("Zahlungsart"), S("BAR")}, {S("Zahlungsbetrag"), S("0")},
                                   {S("Kassastand"), S("100.00")}});
    Head(DocumentKind::CashSale, "1", "BAR");
    // Sale 1's own payment row, with no amount yet.
    fresh.Insert(S("Barzahlung"), {{S("BelegNr"), S("1")}, {S("Zahlungsart"), S("BAR")}, {S("Kassastand"), S("100.00")}});
    PositionSaveRequest r = Request(DocumentKind::CashSale, "1", "1", "A", "5");
    // A VAT rate of 0 makes the gross equal the net: 5 x 10 = 50.
    r.entry.Mwst = S("0");
    const PositionSaveResult fifty = SavePosition(r);
    ASSERT_EQ(fifty.outcome, PositionSaveOutcome::Saved) << fifty.error.toStdString();
    // The level rises by the sale's 50 to 150.00, and the sale's row records 50.00.
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("150.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '1'")), S("50.00"));
    // 50 -> 80 raises the level by 30.
    ASSERT_EQ(SavePosition(Change(r, fifty, "8")).outcome, PositionSaveOutcome::Saved);
    // 150 - 50 + 80 = 180.
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("180.00"));
    // Deleting it takes its cash back out.
    ASSERT_EQ(DeletePosition({DocumentKind::CashSale, S("1"), S("1"), kPositionDate, 0, 2}).outcome,
              PositionDeleteOutcome::Deleted);
    // 180.00 - 80 = 100.00.
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("100.00"));

    // A card payment only sets its row's amount.
    Head(DocumentKind::CashSale, "2", "MAESTRO");
    // Sale 2 is paid by card, both in its head's ZK and in its payment row.
    fresh.Insert(S("Barzahlung"), {{S("BelegNr"), S("2")}, {S("Zahlungsart"), S("MAESTRO")}, {S("Kassastand"), S("100.00")}});
    r = Request(DocumentKind::CashSale, "2", "1", "A", "2");
    r.entry.Mwst = S("0");
    ASSERT_EQ(SavePosition(r).outcome, PositionSaveOutcome::Saved);
    // The level stays 100.00, and only the amount 2 x 10 = 20.00 is written.
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("100.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '2'")), S("20.00"));
}

TEST_F(PositionStore, CashSaleWithoutPaymentRowGetsOneInsteadOfGrowingTheLevel)
{
    testsupport::AllowInvariantBreak(S("cash level"), S("the till's level row is written by SQL"));
    testsupport::AllowInvariantBreak(S("payment without invoice"), S("the till's level row is written by SQL"));
    // Only the level row exists; sale 3 has no payment row.
    fresh.Insert(S("Barzahlung"), {{S("BelegNr"), S("0")}, {S("Zahlungsart"), S("BAR")}, {S("Kassastand"), S("100.00")}});
    Head(DocumentKind::CashSale, "3", "BAR");
    PositionSaveRequest r = Request(DocumentKind::CashSale, "3", "1", "A", "1");
    r.entry.Mwst = S("0");
    const PositionSaveResult saved = SavePosition(r);
    ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved);
    // 100 + 10 = 110.00.
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("110.00"));
    // The save inserted exactly one payment row for sale 3, carrying the head's BAR.
    const auto payment = fresh.Rows(S("SELECT * FROM Barzahlung WHERE BelegNr = '3'"));
    ASSERT_EQ(payment.size(), 1u);
    EXPECT_EQ(Col(payment[0], "Zahlungsbetrag"), S("10.00"));
    EXPECT_EQ(Col(payment[0], "Zahlungsart"), S("BAR"));
    EXPECT_EQ(Col(payment[0], "Datum"), platform::TodayText()) << "the day the money is taken";
    // Saving unchanged twice more leaves the level where it is.
    ASSERT_EQ(SavePosition(Change(r, saved, "1")).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(SavePosition(Change(r, saved, "1")).outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '0'")), S("110.00"));
}

// ---------------------------------------------------------------------------
// Delivery charge

TEST_F(PositionStore, DeliveryChargeInsertedThenUpdated)
{
    Head(DocumentKind::Invoice, "12");
    // The row a new charge of 4.99 at 19 % gets, as in the rules test.
    const DeliveryChargeValues values = DeliveryChargeRowValues(std::nullopt, S("4.99"), S("19"), false, 2);
    // The first save inserts the row.
    DeliveryChargeSave save = SaveDeliveryChargePosition(DocumentKind::Invoice, S("12"), values, 2);
    ASSERT_EQ(save.outcome, DeliveryChargeOutcome::Saved) << save.error.toStdString();
    EXPECT_TRUE(save.inserted);
    const auto rows = fresh.Rows(S("SELECT * FROM Rechnung_Pos"));
    ASSERT_EQ(rows.size(), 1u);
    // The charge row is stored under 9999, the number ParsePositionNumber lets through only for
    // the charge.
    EXPECT_EQ(Col(rows[0], "PosNr"), S("9999"));
    EXPECT_EQ(Col(rows[0], "Artikelbezeichnung"), S("Lieferpauschale"));
    EXPECT_EQ(Col(rows[0], "Menge"), S("1"));
    EXPECT_EQ(Col(rows[0], "Preis"), S("4.99"));
    EXPECT_EQ(Col(rows[0], "Mwst_Betrag"), S("0.95"));
    EXPECT_EQ(Col(rows[0], "Brutto"), S("5.94"));
    // The head's gross is the charge's gross alone.
    EXPECT_EQ(fresh.Value(S("SELECT Inklusive FROM Rechnung_Head")), S("5.94"));

    // A second save finds the row and updates it, so there is still one row.
    save = SaveDeliveryChargePosition(DocumentKind::Invoice, S("12"), values, 2);
    ASSERT_EQ(save.outcome, DeliveryChargeOutcome::Saved);
    EXPECT_FALSE(save.inserted);
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 1);
    ASSERT_EQ(SavePosition(Request(DocumentKind::Invoice, "12", "1", "A", "1")).outcome, PositionSaveOutcome::Saved);
    // A piece at 10 plus the charge of 4.99 give the head a net of 14.99.
    EXPECT_EQ(fresh.Value(S("SELECT Betrag FROM Rechnung_Head")), S("14.99"));
}

// ---------------------------------------------------------------------------
// Failures

TEST_F(PositionStore, FailedJournalWriteLeavesNothing)
{
    Article("SET", "0");
    Article("X", "20");
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("X")}, {S("Menge"), S("1")}});
    Head(DocumentKind::Invoice, "13");
    // The trigger refuses component X's journal row, so the save fails inside its stock step.
    ASSERT_TRUE(fresh.Execute(S("CREATE TRIGGER no_journal BEFORE INSERT ON Lager WHEN NEW.ArtNr = 'X' "
                                "BEGIN SELECT RAISE(ABORT, 'journal refused'); END")));
    const PositionSaveResult saved = SavePosition(Request(DocumentKind::Invoice, "13", "1", "SET", "2"));
    EXPECT_EQ(saved.outcome, PositionSaveOutcome::Failed);
    EXPECT_EQ(saved.failedStep, PositionSaveStep::Stock);
    EXPECT_EQ(saved.stock.failedStep, StockStep::JournalWrite);
    EXPECT_TRUE(saved.error.contains(S("journal refused"))) << saved.error.toStdString();
    // Nothing of the failed save remains: no position rows, X still at 20, the set still at 0, no
    // journal, and no head total.
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(Figure("Lagerstand", "X"), S("20"));
    EXPECT_EQ(Figure("Lagerstand", "SET"), S("0"));
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(fresh.Value(S("SELECT Betrag FROM Rechnung_Head")), QString());
}

TEST_F(PositionStore, FailedReadAbortsBeforeAnythingIsWritten)
{
    Head(DocumentKind::Invoice, "14");
    // The article table unreadable: the save writes nothing at all.
    ASSERT_TRUE(fresh.Execute(S("ALTER TABLE Artikel RENAME TO Artikel_weg")));
    const PositionSaveResult saved = SavePosition(Request(DocumentKind::Invoice, "14", "1", "A", "2"));
    EXPECT_EQ(saved.outcome, PositionSaveOutcome::Failed);
    // The failure is reported at the article read.
    EXPECT_EQ(saved.failedStep, PositionSaveStep::ArticleRead);
    // The table is renamed back before the checks read it.
    ASSERT_TRUE(fresh.Execute(S("ALTER TABLE Artikel_weg RENAME TO Artikel")));
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(Figure("Lagerstand"), S("12"));
}

// ---------------------------------------------------------------------------
// Killed between statements

// Child: saves one set position and kills itself after statement N.
TEST(PositionSaveKilled, Worker)
{
    // The parent test sets this variable, so an empty one means the test was not started by it.
    const QString file = qEnvironmentVariable("VENDRANA_POS_KILL_DB");
    if (file.isEmpty())
        GTEST_SKIP() << "runs as a child of PositionStore.KilledBetweenStatementsLeavesAllOrNothing";
    // The number of the statement after which the child dies.
    const int killAt = qEnvironmentVariable("VENDRANA_POS_KILL_AT").toInt();
    ASSERT_TRUE(db::OpenDatabase(0, file));
    // SIGKILL ends the child at once, leaving the database file as that statement left it.
    SetStoreStatementHook([killAt](int statement) {
        if (statement == killAt)
            std::raise(SIGKILL);
    });
    PositionSaveRequest r;
    r.kind = DocumentKind::Invoice;
    r.number = S("1");
    // Position 1: two sets, priced at 10, at A1.
    r.entry = {S("1"), S("SET"), S("Set"), S("2"), S("10"), {}, {}, S("20"), {}, S("A1")};
    r.journalDate = kPositionDate;
    r.journalText = S("RE 1");
    const PositionSaveResult saved = SavePosition(r);
    // The line is printed only if the save returned.
    std::cout << "finished " << static_cast<int>(saved.outcome) << std::endl;
    db::CloseDatabase(0);
}

TEST_F(PositionStore, KilledBetweenStatementsLeavesAllOrNothing)
{
    // SET's preferred place is A1; X has 20 and no place.
    Article("SET", "0", "", "A1");
    Article("X", "20");
    // One set holds 3 X, so a save of 2 sets writes two rows and takes 6 X.
    fresh.Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("X")}, {S("Menge"), S("3")}});
    Head(DocumentKind::Invoice, "1");
    // Closed so that the file can be copied and used by the child.
    fresh.Close();
    // A copy of the starting state, put back before every run.
    const QString pristine = fresh.folder() + S("pristine.db");
    ASSERT_TRUE(QFile::copy(fresh.file(), pristine));
    bool finishedOnce = false;
    // The kill point moves one statement further on each run. The loop ends at the first run the
    // child survived, which has passed every statement of the save.
    for (int killAt = 1; killAt <= 40 && !finishedOnce; ++killAt) {
        SCOPED_TRACE(killAt);
        QFile::remove(fresh.file());
        ASSERT_TRUE(QFile::copy(pristine, fresh.file()));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(S("VENDRANA_POS_KILL_DB"), fresh.file());
        env.insert(S("VENDRANA_POS_KILL_AT"), QString::number(killAt));
        // The child runs without a display.
        env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        child.setProcessEnvironment(env);
        // The child is this same test binary, running only the worker test.
        child.start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=PositionSaveKilled.Worker")});
        ASSERT_TRUE(child.waitForFinished(60000));
        // A normal exit means the kill point lay past the save's last statement.
        finishedOnce = child.exitStatus() == QProcess::NormalExit;
        ASSERT_TRUE(fresh.Reopen());
        EXPECT_EQ(fresh.Value(S("PRAGMA integrity_check")), S("ok"));
        const int rows = fresh.Count(S("Rechnung_Pos"));
        // Either both rows, the set and its component, are stored, or neither is.
        EXPECT_TRUE(rows == 0 || rows == 2) << rows;
        const bool saved = rows == 2;
        // The rows are there exactly when the child ran to its end.
        EXPECT_EQ(finishedOnce, saved);
        // Stock = start - what the journal says went out.
        EXPECT_EQ(Figure("Lagerstand", "X"), saved ? S("14") : S("20"));
        // The journal agrees: 20 less all of X's Abgang gives the same stock.
        EXPECT_EQ(fresh.Value(S("SELECT 20 - COALESCE(SUM(Abgang), 0) FROM Lager WHERE ArtNr = 'X' AND Buchungstext <> 'Inventur'")),
                  saved ? S("14") : S("20"));
        // 2 x 10 = 20.00 net on the head, or nothing.
        EXPECT_EQ(fresh.Value(S("SELECT Betrag FROM Rechnung_Head")), saved ? S("20.00") : QString());
        fresh.Close();
    }
    EXPECT_TRUE(finishedOnce) << "the save never ran to its end";
}

// ---------------------------------------------------------------------------
// Four workstations at once

TEST(PositionSaveRace, Worker)
{
    // Runs only when started as a worker process.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of PositionStore.FourWorkstationsBookOneArticle";
    // Each worker's invoice number comes from its environment.
    const QString invoice = qEnvironmentVariable("VENDRANA_POS_RACE_INVOICE");
    // Opens the database and waits for the shared start time, so that the four workers save at the
    // same moment.
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    for (int i = 1; i <= 50; ++i) {
        PositionSaveRequest r;
        r.kind = DocumentKind::Invoice;
        r.number = invoice;
        // Positions 1 to 50 of A at A1, with quantities 2, 3, 1 in turn. Per worker that is 16 x 6
        // + 2 + 3 = 101 pieces.
        r.entry = {QString::number(i), S("A"), S("Schraube"), QString::number(i % 3 + 1), S("1"), {}, {}, S("20"), {}, S("A1")};
        r.journalDate = kPositionDate;
        r.journalText = S("RE ") + invoice;
        const PositionSaveResult saved = SavePosition(r);
        // A failed save prints a line beginning "failed".
        if (saved.outcome != PositionSaveOutcome::Saved)
            std::cout << "failed " << static_cast<int>(saved.outcome) << " " << saved.error.toStdString() << std::endl;
    }
    db::CloseDatabase(0);
}

TEST_F(PositionStore, FourWorkstationsBookOneArticle)
{
    // 1000 in stock, 995 of them at A1 and 5 at B2.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Lagerstand = '1000' WHERE Artikelnummer = 'A'")));
    // A1 holds 995, and B2 keeps its 5.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Lagerplatz SET Lagerstand_U = '995' WHERE Lagerbezeichnung = 'A1'")));
    // Counted so: A1's journal row says 995 went in.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Lager SET Zugang = '995', Lagerstand_A = '995', Lagerstand_UL = '995' "
                                "WHERE Lagerplatz_UL = 'A1'")));
    // B2's row keeps its Zugang of 5 and now records the stock 1000 after it.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Lager SET Lagerstand_A = '1000' WHERE Lagerplatz_UL = 'B2'")));
    // Four invoices, one for each workstation.
    for (const char* number : {"1", "2", "3", "4"})
        Head(DocumentKind::Invoice, number);
    fresh.Close();
    // One start time shared by all four workers.
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    // Each worker books its 50 positions on its own invoice.
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(workstations.StartOn(S("PositionSaveRace.Worker"), fresh.file(), start,
                                         {{S("VENDRANA_POS_RACE_INVOICE"), QString::number(k)}}));
    // Every save went through: no worker printed a line "failed …".
    (void)workstations.WaitForLines();
    ASSERT_TRUE(fresh.Reopen());
    // 4 x 50 = 200 rows, so no save was lost.
    EXPECT_EQ(fresh.Count(S("Rechnung_Pos")), 200);
    // The total issued is read back rather than fixed. At 101 pieces per worker it is 404, which
    // leaves 1000 - 404 = 596 in stock and 995 - 404 = 591 at A1.
    const QString issued = fresh.Value(S("SELECT SUM(Menge) FROM Rechnung_Pos"));
    EXPECT_EQ(Figure("Lagerstand").toInt(), 1000 - issued.toInt());
    EXPECT_EQ(Place("A1").toInt(), 995 - issued.toInt());
    // The journal's Abgang sums to the same total, so no booking was lost or doubled under the
    // concurrent saves.
    EXPECT_EQ(fresh.Value(S("SELECT SUM(Abgang) FROM Lager WHERE Buchungstext <> 'Inventur'")), issued);
}

} // namespace
