// Stored documents as a whole against a real database: deletion with stock
// reversal, counter step-back and the till's level; follow-up, collective
// and copied documents; a failure inside a run that leaves nothing behind;
// and the plain rules of these runs.
#include "app/documents/document_conversion_store.h"
#include "app/documents/sale_payment_rows.h"
#include "platform/time/datetime.h"
#include "app/documents/document_opening_rules.h"
#include "app/documents/document_status_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/openitems/open_items_store.h"
#include "app/documents/stock_rules.h"
#include "app/loop/stock/goods_receipt_booking.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/masterdata/stock/stock_store.h"
#include "platform/db/database.h"
#include "tests/support/db/seeded_documents.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/app/position_request.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::documents;
using testsupport::Row;

const QString kDate = S("14.12.2026");

class ConversionStore : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // The seeds are the rows a conversion or delete reads, not what the
        // stores would have written before: article A's reserved and
        // ordered figures without the documents behind them (its stock is
        // counted, journal and places). Positions that move stock are saved
        // by the position store, the others carry their amounts and heads
        // their totals as the stores write them; payments and the till's
        // rows come from the stores. The check at the end reads
        // every other figure (the order backlog, references, numbers,
        // counters, the links of invoiced delivery notes, ...).
        for (const char* seeded : {"Reserviert", "Bestellt"})
            testsupport::AllowInvariantBreak(S(seeded), S("seeded by the fixture"));
        // The partners the documents name.
        fresh.Insert(S("Kunden"), {{S("Kundennummer"), S("K1")}, {S("Name1"), S("Meier")}});
        fresh.Insert(S("Kunden"), {{S("Kundennummer"), S("K2")}, {S("Name1"), S("Huber")}});
        fresh.Insert(S("Lieferanten"), {{S("LiefNr"), S("K1")}, {S("Name1"), S("Werkzeug AG")}});
        fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("A")}, {S("Artikelbezeichnung"), S("Schraube")},
                                    {S("Lagerstand"), S("20")}, {S("Reserviert"), S("10")}, {S("Bestellt"), S("4")}});
        fresh.Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("A1")}, {S("Artikelnummer"), S("A")},
                                       {S("Lagerstand_U"), S("8")}});
        fresh.Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("B2")}, {S("Artikelnummer"), S("A")},
                                       {S("Lagerstand_U"), S("12")}});
        // A's stock as a stocktaking counted it at its two places, so that
        // its journal and places sum to its stock.
        testsupport::SeedCountedStock(fresh, S("A"), S("8"), S("A1"));
        fresh.Insert(S("Lager"), {{S("ArtNr"), S("A")}, {S("Datum"), S("01.01.2026")}, {S("Zugang"), S("12")},
                                  {S("Buchungstext"), S("Inventur")}, {S("Lagerstand_A"), S("20")},
                                  {S("Lagerplatz_UL"), S("B2")}, {S("Lagerstand_UL"), S("12")}});
    }
    void Head(DocumentKind kind, const char* number, const char* status = "offen", const char* partner = "K1",
              const char* extra = nullptr, const char* extraValue = nullptr)
    {
        Row row{{S("BelegNr"), S(number)}, {S("Datum"), kDate},  {S("Adresse"), S("Meier")},
                {S("ZK"), S("BAR")},      {S("Status"), S(status)}, {KindInfo(kind).PartnerColumn(), S(partner)},
                {S("Kopftext"), S("")}};
        if (extra)
            row.push_back({S(extra), S(extraValue)});
        ASSERT_TRUE(fresh.Insert(KindInfo(kind).HeadTable(), row));
    }
    // Position `posNr` of `menge` A at 10.00 (20 % VAT). A position that
    // moves stock is saved by the position store, which books it with its
    // journal row; any other is seeded with what the store writes (`lager`
    // the quantity it holds in the figures, `rueckstand` its backlog).
    void Pos(DocumentKind kind, const char* number, const char* posNr, const char* menge, const char* lager,
             const char* rueckstand = "", const char* place = "A1")
    {
        if (MovesStock(KindInfo(kind).stockEffect) && *lager) {
            PositionSaveRequest line = testsupport::PositionRequest(
                {.kind = kind, .number = S(number), .posNr = S(posNr), .article = S("A"), .text = S("Schraube"),
                 .quantity = S(menge), .price = S("10.00"), .place = S(place), .journalDate = kDate});
            line.partnerNo = S("K1");
            const PositionSaveResult saved = SavePosition(line);
            ASSERT_EQ(saved.outcome, PositionSaveOutcome::Saved) << saved.error.toStdString();
            return;
        }
        Row row{{S("BelegNr"), S(number)}, {S("PosNr"), S(posNr)},   {S("ArtNr"), S("A")},
                {S("Artikelbezeichnung"), S("Schraube")},            {S("Menge"), S(menge)},
                {S("Preis"), S("10.00")},  {S("Mwst"), S("20")},      {S("Unterlager"), S(place)}};
        if (PositionHasColumn(kind, u"Lager"))
            row.push_back({S("Lager"), S(lager)});
        if (PositionHasColumn(kind, u"Rueckstand"))
            row.push_back({S("Rueckstand"), S(rueckstand)});
        InsertPosition(kind, number, row);
    }
    // A position row with its amounts as the position save computes them,
    // its head re-totalled as every save of a position does.
    void InsertPosition(DocumentKind kind, const char* number, const Row& row)
    {
        ASSERT_TRUE(fresh.Insert(KindInfo(kind).PositionTable(), testsupport::WithPositionAmounts(row)));
        ASSERT_TRUE(testsupport::RetotalSeededHead(fresh, KindInfo(kind).HeadTable(), KindInfo(kind).PositionTable(),
                                                   S(number)));
    }
    // A payment of `amount` on invoice `number` while `open` is open, as
    // the open items book it under `voucher` (paid in full: "erledigt").
    void Pay(const char* number, const char* amount, const char* open, const char* voucher = "ZB-1")
    {
        openitems::PaymentBooking paid;
        paid.invoice = S(number);
        paid.payment = platform::Money::ReadStored(S(amount));
        paid.shownOpen = platform::Money::ReadStored(S(open));
        const openitems::BookingOutcome booked = openitems::StorePayments(0, {paid}, S(voucher), kDate, 2);
        ASSERT_TRUE(booked.ok) << booked.error.toStdString();
    }
    // Cash sale `number` as the desk stores it: its head paid "BAR" and one
    // line of `menge` A at 10.00 (20 % VAT); the store writes its payment
    // row and raises the till's level.
    void StoreCashSale(const char* number, const char* menge)
    {
        HeadValues head;
        head.partnerNo = S("K1");
        head.Datum = kDate;
        head.Adresse = S("Meier");
        head.ZK = S("BAR");
        const HeadSave saved = SaveNewHead(DocumentKind::CashSale, S(number),
                                           ReadNumberCounter(DocumentKind::CashSale).value, head);
        ASSERT_EQ(saved.outcome, HeadSaveOutcome::Saved) << saved.error.toStdString();
        PositionSaveRequest line = testsupport::PositionRequest(
            {.kind = DocumentKind::CashSale, .number = saved.number, .article = S("A"), .text = S("Schraube"),
             .quantity = S(menge), .price = S("10.00"), .place = S("A1"), .journalDate = kDate});
        line.partnerNo = head.partnerNo;
        const PositionSaveResult stored = SavePosition(line);
        ASSERT_EQ(stored.outcome, PositionSaveOutcome::Saved) << stored.error.toStdString();
    }
    QString Figure(const char* column)
    {
        return fresh.Value(QStringLiteral("SELECT %1 FROM Artikel WHERE Artikelnummer = 'A'").arg(S(column)));
    }
    QString PlaceStock() { return fresh.Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Lagerbezeichnung = 'A1'")); }
    QString Counter(DocumentKind kind)
    {
        return fresh.Value(QStringLiteral("SELECT %1 FROM Einstellungen").arg(KindInfo(kind).CounterColumn()));
    }
    void SetCounter(DocumentKind kind, const char* value)
    {
        ASSERT_TRUE(fresh.Execute(QStringLiteral("UPDATE Einstellungen SET %1 = ?").arg(KindInfo(kind).CounterColumn()),
                                  {S(value)}));
    }
    QString Count(const QString& table) { return fresh.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)); }
    DocumentDeleteResult Delete(DocumentKind kind, const char* number)
    {
        return DeleteStoredDocument({kind, S(number), kDate, 0, 2});
    }
    // The delivery note's one position (or `posNr`) changed to `menge`,
    // `keep` the answer to the backorder question, as the desk saves it.
    PositionSaveResult ChangeDelivered(const QString& note, const char* menge, bool keep, const char* posNr = nullptr)
    {
        const auto rows = fresh.Rows(
            posNr ? S("SELECT PosNr, Menge, Bestellmenge, AuftragsNr FROM Lieferschein_Pos WHERE BelegNr = ? AND PosNr = ?")
                  : S("SELECT PosNr, Menge, Bestellmenge, AuftragsNr FROM Lieferschein_Pos WHERE BelegNr = ?"),
            posNr ? QStringList{note, S(posNr)} : QStringList{note});
        EXPECT_EQ(rows.size(), 1u);
        PositionSaveRequest r = testsupport::PositionRequest(
            {.kind = DocumentKind::DeliveryNote, .number = note, .posNr = rows.at(0)[0].second, .article = S("A"),
             .text = S("Schraube"), .quantity = S(menge), .price = S("10.00"), .journalDate = kDate});
        r.loaded = LoadedPosition{rows.at(0)[0].second, rows.at(0)[1].second, rows.at(0)[2].second,
                                  rows.at(0)[3].second};
        r.keepBacklog = keep;
        return SavePosition(r);
    }
    FollowUpResult Run(DocumentKind source, FollowUpMode mode, QStringList sources, const char* head = nullptr)
    {
        FollowUpRequest r;
        r.source = source;
        r.mode = mode;
        r.sourceNumbers = sources;
        r.headNumber = head ? S(head) : sources.value(0);
        r.date = kDate;
        r.amountDecimals = 2;
        return CreateFollowUpDocument(r);
    }
    // Order 7 of 4 A, delivered in full by a delivery note made from it: the
    // order is "erledigt", its 4 no longer reserved. Returns the note.
    FollowUpResult OrderDeliveredInFull()
    {
        Head(DocumentKind::Order, "7");
        Pos(DocumentKind::Order, "7", "1", "4", "4");
        const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
        EXPECT_EQ(note.outcome, FollowUpOutcome::Created) << note.error.toStdString();
        EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
        EXPECT_EQ(Figure("Reserviert"), S("6"));
        return note;
    }
    // The order owes its 4 again: "offen" without backorder, reserved again,
    // the goods back in stock.
    void ExpectOrderOwesAllAgain()
    {
        EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("offen"));
        EXPECT_EQ(fresh.Value(S("SELECT ifnull(Rueckstand, '') FROM Auftrag_Pos")), QString());
        EXPECT_EQ(Figure("Reserviert"), S("10"));
        EXPECT_EQ(Figure("Lagerstand"), S("20"));
    }

    testsupport::FreshDatabase fresh;
};

// ---------------------------------------------------------------------------
// Deleting

TEST_F(ConversionStore, DeleteTakesStockBackAndStepsTheCounterBack)
{
    Head(DocumentKind::DeliveryNote, "1");
    Head(DocumentKind::DeliveryNote, "2");
    Pos(DocumentKind::DeliveryNote, "2", "1", "5", "5");
    Pos(DocumentKind::DeliveryNote, "2", "2", "-2", "-2"); // a return
    SetCounter(DocumentKind::DeliveryNote, "2");
    ASSERT_EQ(Figure("Lagerstand"), S("17"));
    ASSERT_EQ(PlaceStock(), S("5"));
    const DocumentDeleteResult r = Delete(DocumentKind::DeliveryNote, "2");
    ASSERT_EQ(r.outcome, DocumentDeleteOutcome::Deleted) << r.error.toStdString();
    EXPECT_EQ(Figure("Lagerstand"), S("20"));
    EXPECT_EQ(PlaceStock(), S("8"));
    // Its bookings stay in the stock journal under its number: 2 is not
    // given again.
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), S("2"));
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Lager WHERE Buchungstext = 'Storno LS 2'")), S("2"));
    EXPECT_EQ(fresh.Value(S("SELECT Abgang FROM Lager WHERE Buchungstext = 'Storno LS 2' AND Abgang <> '' "
                            "AND Abgang IS NOT NULL")),
              S("2"));
    EXPECT_EQ(Count(S("Lieferschein_Pos")), S("0"));

    // A last document that left no trace gives its number back.
    Head(DocumentKind::DeliveryNote, "3");
    SetCounter(DocumentKind::DeliveryNote, "3");
    ASSERT_EQ(Delete(DocumentKind::DeliveryNote, "3").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), S("2"));
    // The only one left, with no trace of it or of 2 anywhere: the counter
    // becomes empty, so the next gets 1.
    testsupport::AllowInvariantBreak(S("stock journal"), S("the delivery notes' journal rows are erased by SQL, "
                                                           "so that no trace of their numbers is left"));
    ASSERT_TRUE(fresh.Execute(S("DELETE FROM Lager WHERE Buchungstext <> 'Inventur'")));
    ASSERT_EQ(Delete(DocumentKind::DeliveryNote, "1").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), QString());
}

// A deleted delivery note (7) keeps its bookings in the stock journal;
// deleting the later delivery note 8 must not set the counter back to 6, or
// the next delivery note would be "LS 7" a second time. A receipt's counter
// never goes back at all.
TEST_F(ConversionStore, NoNumberLeftInTheStockJournalIsGivenAgain)
{
    for (DocumentKind kind : {DocumentKind::DeliveryNote, DocumentKind::CashSale}) {
        const QString code = KindInfo(kind).ShortCode();
        Head(kind, "6");
        Head(kind, "8");
        ASSERT_TRUE(fresh.Insert(S("Lager"), {{S("ArtNr"), S("A")}, {S("Datum"), kDate}, {S("Abgang"), S("1")},
                                              {S("Buchungstext"), code + S(" 7")}, {S("Lagerstand_A"), S("19")}}));
        ASSERT_TRUE(fresh.Insert(S("Lager"), {{S("ArtNr"), S("A")}, {S("Datum"), kDate}, {S("Zugang"), S("1")},
                                              {S("Buchungstext"), S("Storno ") + code + S(" 7")},
                                              {S("Lagerstand_A"), S("20")}}));
        SetCounter(kind, "8");
        ASSERT_EQ(Delete(kind, "8").outcome, DocumentDeleteOutcome::Deleted);
        EXPECT_EQ(Counter(kind), kind == DocumentKind::CashSale ? S("8") : S("7"));
    }
    EXPECT_EQ(JournalDocumentNumber(S("RE 3 (Meier)"), S("RE ")), std::optional<QString>(S("3")));
    EXPECT_EQ(JournalDocumentNumber(S("Storno BV 7"), S("BV ")), std::optional<QString>(S("7")));
    EXPECT_EQ(JournalDocumentNumber(S("ER 3"), S("RE ")), std::nullopt);
    EXPECT_EQ(JournalDocumentNumber(S("Inventur"), S("BV ")), std::nullopt);
}

TEST_F(ConversionStore, DeleteCasesByKind)
{
    // Incoming invoice: the stock falls back; a manual counter stays.
    Head(DocumentKind::IncomingInvoice, "E1");
    Pos(DocumentKind::IncomingInvoice, "E1", "1", "5", "5");
    ASSERT_EQ(Figure("Lagerstand"), S("25"));
    SetCounter(DocumentKind::IncomingInvoice, "Inaktiv");
    ASSERT_EQ(Delete(DocumentKind::IncomingInvoice, "E1").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Lagerstand"), S("20"));
    EXPECT_EQ(PlaceStock(), S("8"));
    EXPECT_EQ(Counter(DocumentKind::IncomingInvoice), S("Inaktiv"));

    // An order releases its reservation, a purchase order its ordered quantity.
    Head(DocumentKind::Order, "1");
    Pos(DocumentKind::Order, "1", "1", "3", "3");
    ASSERT_EQ(Delete(DocumentKind::Order, "1").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Reserviert"), S("7"));
    Head(DocumentKind::PurchaseOrder, "1");
    Pos(DocumentKind::PurchaseOrder, "1", "1", "4", "4");
    ASSERT_EQ(Delete(DocumentKind::PurchaseOrder, "1").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Bestellt"), S("0"));

    // An invoice made from delivery notes moves no stock: the note did.
    Head(DocumentKind::DeliveryNote, "4");
    Pos(DocumentKind::DeliveryNote, "4", "1", "5", "5");
    const FollowUpResult invoice = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {S("4")});
    ASSERT_EQ(invoice.outcome, FollowUpOutcome::Created) << invoice.error.toStdString();
    EXPECT_EQ(Figure("Lagerstand"), S("15"));
    const DocumentDeleteResult linked = Delete(DocumentKind::Invoice, invoice.number.toUtf8().constData());
    ASSERT_EQ(linked.outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Lagerstand"), S("15"));
    EXPECT_EQ(Count(S("Rechnung_Pos")), S("0"));

    // Part-delivered and missing documents are refused and nothing changes.
    Head(DocumentKind::Order, "2", "teilgeliefert");
    EXPECT_EQ(Delete(DocumentKind::Order, "2").outcome, DocumentDeleteOutcome::PartlyDelivered);
    EXPECT_EQ(Count(S("Auftrag_Head")), S("1"));
    EXPECT_EQ(Delete(DocumentKind::Order, "99").outcome, DocumentDeleteOutcome::HeadMissing);
}

TEST_F(ConversionStore, DeletedCashSaleTakesItsCashOutOfTheLevel)
{
    StoreCashSale("1", "3");
    StoreCashSale("2", "1");
    ASSERT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '1'")), S("48.00"));
    ASSERT_EQ(Delete(DocumentKind::CashSale, "2").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = '1'")), S("36.00"));
    // The sale's payment stays on its day; the deletion pays it out today,
    // and neither row is the payment of a sale stored later under "2".
    const QString today = platform::TodayText();
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(Zahlungsbetrag || ' ' || coalesce(Datum, '') || ' ' || Buchungsart, "
                            "'; ') FROM (SELECT * FROM Barzahlung WHERE BelegNr = '2' ORDER BY rowid)")),
              S("12.00 ") + today + S(" Storno; -12.00 ") + today + S(" Storno"));
    Head(DocumentKind::CashSale, "2");
    EXPECT_EQ(ReadSalePaymentRows(S("2"), 0).rows.size(), 0u);
}

TEST_F(ConversionStore, AFailedDeleteLeavesEverything)
{
    Head(DocumentKind::DeliveryNote, "1");
    Pos(DocumentKind::DeliveryNote, "1", "1", "5", "5");
    ASSERT_TRUE(fresh.Execute(S("CREATE TRIGGER no_delete BEFORE DELETE ON Lieferschein_Pos BEGIN "
                                "SELECT RAISE(ABORT, 'kaputt'); END")));
    const DocumentDeleteResult r = Delete(DocumentKind::DeliveryNote, "1");
    EXPECT_EQ(r.outcome, DocumentDeleteOutcome::Failed);
    EXPECT_EQ(Figure("Lagerstand"), S("15"));
    EXPECT_EQ(Count(S("Lieferschein_Head")), S("1"));
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Lager WHERE Buchungstext LIKE 'Storno%'")), S("0"));
}

// ---------------------------------------------------------------------------
// Follow-up documents

TEST_F(ConversionStore, QuoteToOrderToPartialDeliveryToInvoice)
{
    Head(DocumentKind::Quote, "1");
    Pos(DocumentKind::Quote, "1", "1", "4", "");
    SetCounter(DocumentKind::Order, "6");
    const FollowUpResult order = Run(DocumentKind::Quote, FollowUpMode::First, {S("1")});
    ASSERT_EQ(order.outcome, FollowUpOutcome::Created) << order.error.toStdString();
    EXPECT_EQ(order.target, DocumentKind::Order);
    EXPECT_EQ(order.number, S("7"));
    EXPECT_EQ(Counter(DocumentKind::Order), S("7"));
    EXPECT_EQ(Figure("Reserviert"), S("14"));
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Angebote_Head WHERE BelegNr = '1'")), S("erledigt"));
    EXPECT_EQ(fresh.Value(S("SELECT Betrag FROM Auftrag_Head WHERE BelegNr = '7'")), S("40.00"));

    // The order was delivered in part: 1 of 4 is still owed.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Auftrag_Head SET Status = 'teilgeliefert'")));
    ASSERT_TRUE(fresh.Execute(S("UPDATE Auftrag_Pos SET Rueckstand = '1'")));
    const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created) << note.error.toStdString();
    ASSERT_EQ(note.positions.size(), 1u);
    EXPECT_EQ(note.positions[0].Menge, S("1"));
    EXPECT_EQ(note.positions[0].Gesamt, S("10.00"));
    EXPECT_EQ(Figure("Lagerstand"), S("19"));
    EXPECT_EQ(Figure("Reserviert"), S("13"));
    EXPECT_EQ(PlaceStock(), S("7"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT AuftragsNr FROM Lieferschein_Pos")), S("7"));

    const FollowUpResult invoice = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {note.number});
    ASSERT_EQ(invoice.outcome, FollowUpOutcome::Created) << invoice.error.toStdString();
    EXPECT_EQ(invoice.head.Lieferschein, S("Lieferschein Nr. ") + note.number);
    EXPECT_EQ(Figure("Lagerstand"), S("19")); // the delivery note moved it
    EXPECT_EQ(fresh.Value(S("SELECT Lager FROM Rechnung_Pos")), S("1"));
}

// A delivery note made from an order, deleted: its goods are back in stock
// and the order owes them again, reserved again. Delivered in full, the
// order is "offen" again; the last part of a part delivery goes back as
// the order's backorder.
TEST_F(ConversionStore, DeletingADeliveryNoteGivesTheOrderItsBackorderBack)
{
    const FollowUpResult note = OrderDeliveredInFull();
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created);
    ASSERT_EQ(Delete(DocumentKind::DeliveryNote, note.number.toUtf8().constData()).outcome,
              DocumentDeleteOutcome::Deleted);
    ExpectOrderOwesAllAgain();

    // 3 of 4 delivered by one note (the rest kept as backorder), the last 1
    // by a second: deleting the second owes that 1 again.
    const FollowUpResult first = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(first.outcome, FollowUpOutcome::Created) << first.error.toStdString();
    ASSERT_EQ(ChangeDelivered(first.number, "3", true).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    ASSERT_EQ(Figure("Reserviert"), S("7"));
    const FollowUpResult rest = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(rest.outcome, FollowUpOutcome::Created) << rest.error.toStdString();
    ASSERT_EQ(Figure("Reserviert"), S("6"));
    ASSERT_EQ(Delete(DocumentKind::DeliveryNote, rest.number.toUtf8().constData()).outcome,
              DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), S("1"));
    EXPECT_EQ(Figure("Reserviert"), S("7"));

    // The last 1 delivered again, and that note raised to 3: 2 beyond the
    // order. Deleting it owes what the order still lacks after the first
    // note's 3, that is 1, not the 3 it brought back.
    const FollowUpResult beyond = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(beyond.outcome, FollowUpOutcome::Created) << beyond.error.toStdString();
    ASSERT_EQ(ChangeDelivered(beyond.number, "3", false).outcome, PositionSaveOutcome::Saved);
    ASSERT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    ASSERT_EQ(Figure("Reserviert"), S("6"));
    ASSERT_EQ(Delete(DocumentKind::DeliveryNote, beyond.number.toUtf8().constData()).outcome,
              DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), S("1"));
    EXPECT_EQ(Figure("Reserviert"), S("7"));
}

// Deleting the one position of a delivery note made from an order gives the
// order what it delivered back, as deleting the whole note does.
TEST_F(ConversionStore, DeletingADeliveryNotePositionGivesTheOrderItsBackorderBack)
{
    const FollowUpResult note = OrderDeliveredInFull();
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created);
    PositionDeleteRequest position;
    position.kind = DocumentKind::DeliveryNote;
    position.number = note.number;
    position.posNr = S("1");
    position.journalDate = kDate;
    const PositionDeleteResult deleted = DeletePosition(position);
    ASSERT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted) << deleted.error.toStdString();
    ExpectOrderOwesAllAgain();
}

// An order's backlog is decided per article over all its rows, set
// components included, each with its sign: an order of 4 A beside a set of
// -1 that takes 2 A back orders 2 A. Its delivery note's A line lowered to 1
// (kept as backlog) owes those 2, not the 3 the A line alone would; the
// set's line then deleted gives back the set and its 2 A, so 1 A and the
// set of -1 are owed; a second delivery note delivers exactly that.
TEST_F(ConversionStore, AMixedOrderOwesPerArticleWhatItOrdersInAll)
{
    fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("S")}, {S("Artikelbezeichnung"), S("Set")}});
    Head(DocumentKind::Order, "7");
    Pos(DocumentKind::Order, "7", "1", "4", "4");
    InsertPosition(DocumentKind::Order, "7",
                   {{S("BelegNr"), S("7")}, {S("PosNr"), S("2")}, {S("ArtNr"), S("S")},
                    {S("Artikelbezeichnung"), S("Set")}, {S("Menge"), S("-1")}, {S("Preis"), S("10.00")},
                    {S("Mwst"), S("20")}, {S("Lager"), S("-1")}});
    Pos(DocumentKind::Order, "7", "2.1", "-2", "-2");
    const auto owed = [this](const char* article) {
        return fresh.Value(S("SELECT group_concat(PosNr || ':' || Rueckstand) FROM Auftrag_Pos WHERE BelegNr = '7' "
                             "AND ArtNr = ? AND IFNULL(Rueckstand, '') <> ''"),
                           {S(article)});
    };
    const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created) << note.error.toStdString();
    ASSERT_EQ(Figure("Reserviert"), S("8"));
    ASSERT_EQ(Figure("Lagerstand"), S("18"));

    ASSERT_EQ(ChangeDelivered(note.number, "1", true, "1").outcome, PositionSaveOutcome::Saved);
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(owed("A"), S("1:2"));
    EXPECT_EQ(owed("S"), QString());
    EXPECT_EQ(Figure("Reserviert"), S("10"));

    PositionDeleteRequest set;
    set.kind = DocumentKind::DeliveryNote;
    set.number = note.number;
    set.posNr = S("2");
    set.journalDate = kDate;
    const PositionDeleteResult deleted = DeletePosition(set);
    ASSERT_EQ(deleted.outcome, PositionDeleteOutcome::Deleted) << deleted.error.toStdString();
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
    EXPECT_EQ(owed("A"), S("1:1"));
    EXPECT_EQ(owed("S"), S("2:-1"));
    EXPECT_EQ(Figure("Reserviert"), S("9"));

    const FollowUpResult rest = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
    ASSERT_EQ(rest.outcome, FollowUpOutcome::Created) << rest.error.toStdString();
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    EXPECT_EQ(fresh.Value(S("SELECT SUM(Menge) FROM Lieferschein_Pos WHERE ArtNr = 'A'")), S("2"));
    EXPECT_EQ(fresh.Value(S("SELECT SUM(Menge) FROM Lieferschein_Pos WHERE ArtNr = 'S'")), S("-1"));
    EXPECT_EQ(Figure("Reserviert"), S("8"));
    EXPECT_EQ(Figure("Lagerstand"), S("18"));
}

// An order of a negative quantity (goods to take back) owes toward 0 with
// its sign: taken back 1 of 3, the rest kept as backlog, it owes -2 and
// stays part delivered; the rest not kept, it is done.
TEST_F(ConversionStore, AnOrderOfANegativeQuantityOwesTowardZero)
{
    struct Case {
        bool keep;
        const char* status;
        const char* owed;
        const char* reserved;
    };
    for (const Case c : {Case{true, "teilgeliefert", "-2", "8"}, Case{false, "erledigt", "", "10"}}) {
        ASSERT_TRUE(fresh.Execute(S("DELETE FROM Auftrag_Head")));
        ASSERT_TRUE(fresh.Execute(S("DELETE FROM Auftrag_Pos")));
        ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Reserviert = '7'")));
        Head(DocumentKind::Order, "7");
        Pos(DocumentKind::Order, "7", "1", "-3", "-3");
        const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("7")});
        ASSERT_EQ(note.outcome, FollowUpOutcome::Created) << note.error.toStdString();
        ASSERT_EQ(Figure("Reserviert"), S("10"));
        ASSERT_EQ(ChangeDelivered(note.number, "-1", c.keep).outcome, PositionSaveOutcome::Saved);
        EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S(c.status)) << c.keep;
        EXPECT_EQ(fresh.Value(S("SELECT IFNULL(Rueckstand, '') FROM Auftrag_Pos")), S(c.owed)) << c.keep;
        EXPECT_EQ(Figure("Reserviert"), S(c.reserved)) << c.keep;
    }
}

// The one rule of a backorder, which both the reduction of a delivery and
// the deletion of a delivery note use: ordered less delivered in total,
// rising above the stored backorder only by what may come back.
TEST(OrderBackorderRule, OwesWhatIsOpenAndRisesOnlyByWhatMayComeBack)
{
    struct Case {
        const char* what;
        double ordered, delivered, owedBefore, mayRise;
        const char* owed;
    };
    const Case cases[] = {
        {"a deleted note of everything: all owed again", 4, 0, 0, 4, "4"},
        {"a deleted note of the last part", 4, 3, 0, 1, "1"},
        {"a deleted note beyond the order gives back only what is open", 4, 3, 0, 3, "1"},
        {"a rest written off stays written off", 10, 0, 0, 6, "6"},
        {"a reduction kept as backorder", 10, 7, 0, 10, "3"},
        {"a reduction not kept leaves the backorder", 10, 7, 1, 0, "1"},
        {"delivered beyond the order owes nothing", 10, 12, 4, 0, "0"},
        {"nothing may come back: the stored backorder stays", 10, 0, 2, 0, "2"},
        {"returned beyond the order owes no more than was ordered", 2, -1, 0, 2, "2"},
        {"a return kept as backorder owes toward 0", -3, -1, 0, -3, "-2"},
        {"a return not kept owes what it owed", -3, -1, 0, 0, "0"},
        {"a deleted return owes it again", -3, 0, 0, -3, "-3"},
        {"a return taken beyond the order owes nothing", -3, -4, -1, 0, "0"},
    };
    for (const Case& c : cases) {
        const auto m = [](double v) { return platform::Money::ReadStored(QString::number(v)); };
        EXPECT_EQ(OrderBackorder(m(c.ordered), m(c.delivered), m(c.owedBefore), m(c.mayRise)),
                  platform::Money::ReadStored(QString::fromUtf8(c.owed)))
            << c.what;
    }
}

TEST_F(ConversionStore, CollectiveInvoiceOfTwoDeliveryNotes)
{
    Head(DocumentKind::DeliveryNote, "17");
    Head(DocumentKind::DeliveryNote, "18");
    Pos(DocumentKind::DeliveryNote, "17", "1", "1", "1");
    Pos(DocumentKind::DeliveryNote, "17", "2", "1", "1");
    // A component of position 2, a service that keeps no stock.
    fresh.Insert(S("Artikel"), {{S("Artikelnummer"), S("D")}, {S("Artikelbezeichnung"), S("Montage")},
                                {S("Mindestbestand"), S(NoStockKeeping)}});
    InsertPosition(DocumentKind::DeliveryNote, "17",
                   {{S("BelegNr"), S("17")}, {S("PosNr"), S("2.1")}, {S("ArtNr"), S("D")},
                    {S("Artikelbezeichnung"), S("Montage")}, {S("Menge"), S("1")}, {S("Preis"), S("10.00")},
                    {S("Mwst"), S("20")}, {S("Lager"), S("1")}});
    Pos(DocumentKind::DeliveryNote, "18", "1", "2", "2");
    Pos(DocumentKind::DeliveryNote, "18", "9999", "1", "");
    const FollowUpResult r = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {S("17"), S("18")}, "18");
    ASSERT_EQ(r.outcome, FollowUpOutcome::Created) << r.error.toStdString();
    EXPECT_EQ(r.head.Lieferschein, S("Lieferschein Nr. 17, 18"));
    QStringList numbers;
    for (const DocumentPosition& p : r.positions)
        numbers << p.PosNr;
    EXPECT_EQ(numbers, QStringList({S("1"), S("2"), S("2.1"), S("3"), S("9999")}));
    EXPECT_EQ(Figure("Lagerstand"), S("16")); // as the delivery notes left it
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Lieferschein_Head WHERE Status = 'erledigt'")), S("2"));
    EXPECT_EQ(r.head.Betrag, S("60.00"));
}

// Delivery notes with a delivery charge each: the collective invoice holds
// one delivery-charge row whose amounts add up (rows sharing 9999 would be
// changed and deleted as one); a charge at another VAT rate is a position of
// its own.
TEST_F(ConversionStore, CollectiveInvoiceHoldsOneDeliveryChargePerRate)
{
    const auto charge = [this](const char* number, const char* net, const char* vat, const char* rate,
                               const char* gross) {
        InsertPosition(DocumentKind::DeliveryNote, number,
                       {{S("BelegNr"), S(number)}, {S("PosNr"), S("9999")},
                        {S("Artikelbezeichnung"), S("Lieferpauschale")}, {S("Menge"), S("1")}, {S("Preis"), S(net)},
                        {S("Mwst"), S(rate)}, {S("Gesamt"), S(net)}, {S("Mwst_Betrag"), S(vat)},
                        {S("Brutto"), S(gross)}});
    };
    for (const char* n : {"21", "22", "23"}) {
        Head(DocumentKind::DeliveryNote, n);
        Pos(DocumentKind::DeliveryNote, n, "1", "1", "1");
    }
    charge("21", "5.00", "1.00", "20", "6.00");
    charge("22", "7.50", "1.50", "20", "9.00");
    charge("23", "4.00", "0.40", "10", "4.40");
    const FollowUpResult r = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {S("21"), S("22"), S("23")}, "23");
    ASSERT_EQ(r.outcome, FollowUpOutcome::Created) << r.error.toStdString();
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(PosNr || ':' || Gesamt, ' ') FROM "
                            "(SELECT * FROM Rechnung_Pos ORDER BY rowid)")),
              S("1:10.00 2:10.00 3:10.00 9999:12.50 4:4.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Brutto || ' ' || Mwst_Betrag || ' ' || Preis || ' ' || Menge FROM Rechnung_Pos "
                            "WHERE PosNr = '9999'")),
              S("15.00 2.50 12.50 1"));
    EXPECT_EQ(r.head.Betrag, S("46.50"));
}

TEST_F(ConversionStore, CashSaleFromAnOrderGetsItsPaymentRow)
{
    Head(DocumentKind::Order, "2");
    Pos(DocumentKind::Order, "2", "1", "2", "2");
    const FollowUpResult r = Run(DocumentKind::Order, FollowUpMode::Second, {S("2")});
    ASSERT_EQ(r.outcome, FollowUpOutcome::Created) << r.error.toStdString();
    EXPECT_EQ(r.target, DocumentKind::CashSale);
    EXPECT_EQ(Figure("Lagerstand"), S("18"));
    EXPECT_EQ(Figure("Reserviert"), S("8"));
    EXPECT_EQ(fresh.Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {r.number}), r.head.Inklusive);
    EXPECT_EQ(fresh.Value(S("SELECT Buchungstext FROM Lager WHERE Buchungstext <> 'Inventur'")), S("BV ") + r.number);
}

// The goods of a cash sale made from an order count on the day of the
// conversion, with its cash: the report of the order's day (the date the
// new sale carries) stays as printed. A trial run books no goods.
TEST_F(ConversionStore, ACashSaleFromAnOrderBooksItsGoodsOnTheDayOfTheConversion)
{
    const testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    const auto goodsOf = [](const platform::DateValue day) {
        const pos::CashRange range{day, day};
        const pos::PositionSumsRead read = pos::ReadPositionSums(range);
        EXPECT_TRUE(read.ok);
        return pos::BuildTurnoverReport({}, read.sums, {}, range).gross.ToText(2);
    };
    Head(DocumentKind::Order, "2");
    Pos(DocumentKind::Order, "2", "1", "2", "2");
    const QString orderDay = goodsOf(platform::MakeDate(2026, 12, 14));
    FollowUpRequest trial;
    trial.source = DocumentKind::Order;
    trial.mode = FollowUpMode::Second;
    trial.sourceNumbers = {S("2")};
    trial.headNumber = S("2");
    trial.date = kDate;
    trial.amountDecimals = 2;
    trial.trial = true;
    (void)CreateFollowUpDocument(trial);
    EXPECT_EQ(Count(S("Barverkauf_Waren")), S("0")) << "a trial run books nothing";

    const FollowUpResult r = Run(DocumentKind::Order, FollowUpMode::Second, {S("2")});
    ASSERT_EQ(r.outcome, FollowUpOutcome::Created) << r.error.toStdString();
    ASSERT_EQ(r.target, DocumentKind::CashSale);
    EXPECT_EQ(goodsOf(platform::MakeDate(2026, 12, 14)), orderDay);
    EXPECT_EQ(goodsOf(platform::MakeDate(2026, 12, 20)), platform::Money::ReadStored(r.head.Inklusive).ToText(2));
    EXPECT_EQ(r.head.Inklusive, S("24.00"));
}

TEST_F(ConversionStore, CopyLeavesTheSourceAndBooksAgain)
{
    Head(DocumentKind::Invoice, "5");
    Pos(DocumentKind::Invoice, "5", "1", "3", "3");
    Pay("5", "36.00", "36.00");
    SetCounter(DocumentKind::Invoice, "5");
    const FollowUpResult r = Run(DocumentKind::Invoice, FollowUpMode::Copy, {S("5")});
    ASSERT_EQ(r.outcome, FollowUpOutcome::Created) << r.error.toStdString();
    EXPECT_EQ(r.number, S("6"));
    EXPECT_EQ(Figure("Lagerstand"), S("14"));
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Rechnung_Head WHERE BelegNr = '5'")), S("erledigt"));
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Lager WHERE Buchungstext = 'RE 6'")), S("1"));

    // Manual numbering: the copy would take the source's own number.
    SetCounter(DocumentKind::Invoice, "Inaktiv");
    EXPECT_EQ(Run(DocumentKind::Invoice, FollowUpMode::Copy, {S("5")}).outcome, FollowUpOutcome::NumberTaken);
}

TEST_F(ConversionStore, AFailureInsideARunLeavesNoHalfDocument)
{
    Head(DocumentKind::DeliveryNote, "1");
    Pos(DocumentKind::DeliveryNote, "1", "1", "1", "1");
    Pos(DocumentKind::DeliveryNote, "1", "2", "1", "1");
    ASSERT_TRUE(fresh.Execute(S("CREATE TRIGGER no_second BEFORE INSERT ON Rechnung_Pos WHEN NEW.PosNr = '2' BEGIN "
                                "SELECT RAISE(ABORT, 'kaputt'); END")));
    const QString counter = Counter(DocumentKind::Invoice);
    const FollowUpResult r = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {S("1")});
    EXPECT_EQ(r.outcome, FollowUpOutcome::Failed);
    EXPECT_EQ(Count(S("Rechnung_Head")), S("0"));
    EXPECT_EQ(Count(S("Rechnung_Pos")), S("0"));
    EXPECT_EQ(Counter(DocumentKind::Invoice), counter);
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Lieferschein_Head")), S("offen"));
}

TEST_F(ConversionStore, NoAcceptedSourceMakesNoDocument)
{
    Head(DocumentKind::Quote, "1");
    EXPECT_EQ(Run(DocumentKind::Quote, FollowUpMode::First, {}).outcome, FollowUpOutcome::NoSources);
    EXPECT_EQ(Run(DocumentKind::Quote, FollowUpMode::Second, {S("1")}).outcome, FollowUpOutcome::NoTarget);
    EXPECT_EQ(Count(S("Auftrag_Head")), S("0"));
}

// ---------------------------------------------------------------------------
// Status

// A delivery note already invoiced, or an order already delivered, stays
// "erledigt": set back to "offen" it would be invoiced a second time or
// reserve its goods again. Once the follow-up is gone it may be reopened.
TEST_F(ConversionStore, ADocumentCarriedOnStaysDone)
{
    Head(DocumentKind::DeliveryNote, "17");
    Pos(DocumentKind::DeliveryNote, "17", "1", "1", "1");
    const FollowUpResult invoice = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {S("17")}, "17");
    ASSERT_EQ(invoice.outcome, FollowUpOutcome::Created) << invoice.error.toStdString();
    ASSERT_EQ(fresh.Value(S("SELECT Status FROM Lieferschein_Head")), S("erledigt"));
    StatusChangeResult r = ChangeStoredStatus(DocumentKind::DeliveryNote, S("17"), S("offen"), 0);
    EXPECT_EQ(r.outcome, StatusChangeOutcome::Refused);
    EXPECT_EQ(r.refusal, StatusRefusal::CarriedOn);
    EXPECT_EQ(r.followUps, (std::vector<LinkedSale>{{DocumentKind::Invoice, invoice.number}}));
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Lieferschein_Head")), S("erledigt"));

    Head(DocumentKind::Order, "5");
    Pos(DocumentKind::Order, "5", "1", "2", "2");
    const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("5")}, "5");
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created) << note.error.toStdString();
    ASSERT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
    const QString reserved = Figure("Reserviert");
    r = ChangeStoredStatus(DocumentKind::Order, S("5"), S("offen"), 0);
    EXPECT_EQ(r.outcome, StatusChangeOutcome::Refused);
    EXPECT_EQ(r.refusal, StatusRefusal::CarriedOn);
    EXPECT_EQ(Figure("Reserviert"), reserved);

    ASSERT_EQ(Delete(DocumentKind::Invoice, invoice.number.toUtf8().constData()).outcome,
              DocumentDeleteOutcome::Deleted);
    r = ChangeStoredStatus(DocumentKind::DeliveryNote, S("17"), S("offen"), 0);
    EXPECT_EQ(r.outcome, StatusChangeOutcome::Changed);
}

// Order of 10, 4 received: "erledigt" books out the 6 still expected and
// keeps the 4 received; "offen" again expects those 6 once more, never all
// 10, and the goods receipt offers only them.
TEST_F(ConversionStore, StatusOfAPurchaseOrderMovesItsRemainder)
{
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Bestellt = '20'")));
    Head(DocumentKind::PurchaseOrder, "3", "teilgeliefert");
    Pos(DocumentKind::PurchaseOrder, "3", "1", "10", "10");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Pos SET Liefermenge = '4'")));
    const auto offered = [] {
        const stock::OrderPositionsRead read = stock::ReadSupplierOrderPositions(S("K1"));
        EXPECT_TRUE(read.ok);
        return read.positions.size() + stock::ReadOrderPositions(S("3")).positions.size();
    };
    StatusChangeResult r = ChangeStoredStatus(DocumentKind::PurchaseOrder, S("3"), S("erledigt"), 0);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Changed) << r.error.toStdString();
    EXPECT_EQ(Figure("Bestellt"), S("14"));
    EXPECT_EQ(fresh.Value(S("SELECT Liefermenge FROM Bestellung_Pos")), S("4"));
    EXPECT_EQ(offered(), 0u) << "a done order expects nothing more";
    r = ChangeStoredStatus(DocumentKind::PurchaseOrder, S("3"), S("offen"), 0);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Changed);
    EXPECT_EQ(Figure("Bestellt"), S("20"));
    EXPECT_EQ(fresh.Value(S("SELECT Liefermenge FROM Bestellung_Pos")), S("4"));
    EXPECT_EQ(offered(), 2u);
    // The same status again is written and moves nothing.
    r = ChangeStoredStatus(DocumentKind::PurchaseOrder, S("3"), S("offen"), 0);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Changed);
    EXPECT_EQ(Figure("Bestellt"), S("20"));
    // Part delivered to "offen": the rest is on order already.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Head SET Status = 'teilgeliefert'")));
    r = ChangeStoredStatus(DocumentKind::PurchaseOrder, S("3"), S("offen"), 0);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Changed);
    EXPECT_EQ(Figure("Bestellt"), S("20"));
    EXPECT_EQ(fresh.Value(S("SELECT Liefermenge FROM Bestellung_Pos")), S("4"));
    EXPECT_EQ(ChangeStoredStatus(DocumentKind::PurchaseOrder, S("77"), S("offen"), 0).outcome,
              StatusChangeOutcome::HeadMissing);
}

TEST_F(ConversionStore, PartDeliveredOrderDoneReleasesTheBackorder)
{
    Head(DocumentKind::Order, "1", "teilgeliefert");
    Pos(DocumentKind::Order, "1", "1", "5", "5", "2");
    const StatusChangeResult r = ChangeStoredStatus(DocumentKind::Order, S("1"), S("erledigt"), 0);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Changed);
    EXPECT_EQ(r.oldStatus, S("teilgeliefert"));
    EXPECT_EQ(Figure("Reserviert"), S("8"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), QString());
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("erledigt"));
}

// A part-delivered order set "offen" by hand is refused: its delivery notes
// delivered the rest, so it keeps its backorder and reserves no more.
TEST_F(ConversionStore, PartDeliveredOrderSetOpenKeepsItsBackorder)
{
    Head(DocumentKind::Order, "1", "teilgeliefert");
    Pos(DocumentKind::Order, "1", "1", "5.50", "5.50", "2.25");
    const StatusChangeResult r = ChangeStoredStatus(DocumentKind::Order, S("1"), S("offen"), 2);
    ASSERT_EQ(r.outcome, StatusChangeOutcome::Refused) << r.error.toStdString();
    EXPECT_EQ(r.refusal, StatusRefusal::PartlyDelivered);
    EXPECT_EQ(Figure("Reserviert"), S("10"));
    EXPECT_EQ(fresh.Value(S("SELECT Rueckstand FROM Auftrag_Pos")), S("2.25"));
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
}

// ---------------------------------------------------------------------------
// Two workstations and what the documents still hold

// One workstation clicking the first follow-up of order 2 (delivery note).
TEST(FollowUpRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the follow-up race tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    FollowUpRequest r;
    r.source = DocumentKind::Order;
    r.mode = FollowUpMode::First;
    r.sourceNumbers = {S("2")};
    r.headNumber = S("2");
    r.date = kDate;
    const FollowUpResult result = CreateFollowUpDocument(r);
    if (result.outcome == FollowUpOutcome::Created)
        std::cout << "done" << std::endl;
    else if (result.outcome == FollowUpOutcome::SourceDone && result.doneSource == S("2"))
        std::cout << "refused" << std::endl;
    else
        std::cout << "failed " << result.failedStep.toStdString() << " " << result.error.toStdString() << std::endl;
    platform::db::CloseDatabase(0);
}

// Another workstation receives 4 of purchase order 7's 10 pieces and keeps
// the rest on order.
TEST(PartReceiptElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the purchase order deletion test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    namespace receipt = vendrana::loop::receipt;
    receipt::ReceiptRequest r;
    r.supplier = S("K1");
    r.date = kDate;
    r.userName = S("Chef");
    r.windowCounter = ReadNumberCounter(DocumentKind::IncomingInvoice).value;
    receipt::ReceiptLine l;
    l.order = S("7");
    l.posNr = S("1");
    l.article = S("A");
    l.description = S("Schraube");
    l.outstanding = S("10");
    l.delivered = S("4");
    l.backorder = S("6");
    l.price = S("10.00");
    l.amount = S("40.00");
    l.vatRate = S("20");
    l.gross = S("48.00");
    l.vatAmount = S("8.00");
    l.place = S("A1");
    r.lines.push_back(l);
    const receipt::ReceiptResult result = receipt::BookGoodsReceipt(r);
    if (result.outcome == receipt::ReceiptOutcome::Booked)
        std::cout << "done" << std::endl;
    else
        std::cout << "failed " << result.failedText.toStdString() << " " << result.error.toStdString() << std::endl;
    platform::db::CloseDatabase(0);
}

// Both workstations click "Lieferschein" for order 2 at once: one delivery
// note, the stock issued and the reservation released once.
TEST_F(ConversionStore, TwoWorkstationsConvertingOneOrderMakeOneDeliveryNote)
{
    Head(DocumentKind::Order, "2");
    Pos(DocumentKind::Order, "2", "1", "5", "5"); // 5 of the reserved 10
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(S("FollowUpRace.Worker"), fresh.file(), start));
    QStringList lines = workstations.WaitForLines().filter(QRegularExpression(S("^(done|refused)$")));
    lines.sort();
    EXPECT_EQ(lines, (QStringList{S("done"), S("refused")}));
    EXPECT_EQ(Count(S("Lieferschein_Head")), S("1"));
    EXPECT_EQ(Count(S("Lieferschein_Pos")), S("1"));
    EXPECT_EQ(Figure("Lagerstand"), S("15"));
    EXPECT_EQ(PlaceStock(), S("3"));
    EXPECT_EQ(Figure("Reserviert"), S("5"));
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Lager WHERE Buchungstext <> 'Inventur'")), S("1"));
}

// A document deleted takes back only what it still holds in the figures:
// nothing for a delivered or done order or a received purchase order, the
// rest still expected for a reopened one.
TEST_F(ConversionStore, DeletingTakesBackOnlyWhatIsStillOpen)
{
    // Order 2 (5 of the reserved 10) made into a delivery note, then deleted.
    Head(DocumentKind::Order, "2");
    Pos(DocumentKind::Order, "2", "1", "5", "5");
    ASSERT_EQ(Run(DocumentKind::Order, FollowUpMode::First, {S("2")}).outcome, FollowUpOutcome::Created);
    EXPECT_EQ(Figure("Reserviert"), S("5"));
    ASSERT_EQ(Delete(DocumentKind::Order, "2").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Reserviert"), S("5"));

    // Order 3 set "erledigt", then deleted.
    Head(DocumentKind::Order, "3");
    Pos(DocumentKind::Order, "3", "1", "4", "4");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Reserviert = '9'")));
    ASSERT_EQ(ChangeStoredStatus(DocumentKind::Order, S("3"), S("erledigt"), 0).outcome, StatusChangeOutcome::Changed);
    EXPECT_EQ(Figure("Reserviert"), S("5"));
    ASSERT_EQ(Delete(DocumentKind::Order, "3").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Reserviert"), S("5"));

    // Purchase order 7 fully received ("erledigt" by the goods receipt):
    // the 4 on order belong to another purchase order.
    Head(DocumentKind::PurchaseOrder, "7", "erledigt");
    Pos(DocumentKind::PurchaseOrder, "7", "1", "10", "10");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Pos SET Liefermenge = '10' WHERE BelegNr = '7'")));
    ASSERT_EQ(Delete(DocumentKind::PurchaseOrder, "7").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Bestellt"), S("4"));

    // Purchase order 8 reopened after 4 of 10 came: 6 are on order.
    Head(DocumentKind::PurchaseOrder, "8", "offen");
    Pos(DocumentKind::PurchaseOrder, "8", "1", "10", "10");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Pos SET Liefermenge = '4' WHERE BelegNr = '8'")));
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Bestellt = '10'")));
    ASSERT_EQ(Delete(DocumentKind::PurchaseOrder, "8").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Bestellt"), S("4"));
}

// The positions deleted while another workstation delivered the document:
// the deletion sees what is stored under its lock.
TEST_F(ConversionStore, PositionsDeletedAfterAnotherWorkstationDeliveredTakeBackOnlyTheRest)
{
    // Purchase order 7 of 10 (Bestellt 4 of another one + 10); another
    // workstation receives 4 while this one shows all 10.
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Bestellt = '14'")));
    Head(DocumentKind::PurchaseOrder, "7", "offen");
    Pos(DocumentKind::PurchaseOrder, "7", "1", "10", "10");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Bestellung_Pos SET Liefermenge = '0'")));
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("PartReceiptElsewhere.Worker"), fresh.file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    EXPECT_EQ(Figure("Bestellt"), S("10"));
    EXPECT_EQ(fresh.Value(S("SELECT Status FROM Bestellung_Head")), S("teilgeliefert"));
    const PositionDeleteResult po = DeletePosition({DocumentKind::PurchaseOrder, S("7"), S("1"), kDate, 0, 2});
    ASSERT_EQ(po.outcome, PositionDeleteOutcome::Deleted) << po.error.toStdString();
    EXPECT_EQ(Figure("Bestellt"), S("4"));

    // Order 2 (5 of the reserved 10) made into a delivery note elsewhere
    // while its position is deleted here.
    Head(DocumentKind::Order, "2");
    Pos(DocumentKind::Order, "2", "1", "5", "5");
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("FollowUpRace.Worker"), fresh.file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    EXPECT_EQ(Figure("Reserviert"), S("5"));
    const PositionDeleteResult order = DeletePosition({DocumentKind::Order, S("2"), S("1"), kDate, 0, 2});
    ASSERT_EQ(order.outcome, PositionDeleteOutcome::Deleted) << order.error.toStdString();
    EXPECT_EQ(Figure("Reserviert"), S("5"));

    // A part-delivered order's position holds its backorder only.
    Head(DocumentKind::Order, "4", "teilgeliefert");
    Pos(DocumentKind::Order, "4", "1", "5", "5", "2");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Artikel SET Reserviert = '7'")));
    ASSERT_EQ(DeletePosition({DocumentKind::Order, S("4"), S("1"), kDate, 0, 2}).outcome, PositionDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Reserviert"), S("5"));
}

// A deleted order or delivery note that other documents still name keeps
// its number: the counter does not go back below it, so no unrelated new
// document gets it and the old delivery notes' backorders cannot reach one.
// An invoiced delivery note is deleted only as the question named it.
TEST_F(ConversionStore, NumbersOthersStillReferToAreNotGivenAgain)
{
    Head(DocumentKind::Order, "1");
    Pos(DocumentKind::Order, "1", "1", "5", "5");
    SetCounter(DocumentKind::Order, "1");
    SetCounter(DocumentKind::DeliveryNote, "0");
    const FollowUpResult note = Run(DocumentKind::Order, FollowUpMode::First, {S("1")});
    ASSERT_EQ(note.outcome, FollowUpOutcome::Created);
    ASSERT_EQ(Delete(DocumentKind::Order, "1").outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Counter(DocumentKind::Order), S("1"));
    EXPECT_EQ(FollowUpNumber(Counter(DocumentKind::Order), {}), S("2"));

    const FollowUpResult invoice = Run(DocumentKind::DeliveryNote, FollowUpMode::First, {note.number});
    ASSERT_EQ(invoice.outcome, FollowUpOutcome::Created);
    const LinkedSalesRead sales = ReadSalesOfDeliveryNote(note.number);
    ASSERT_TRUE(sales.ok);
    ASSERT_EQ(sales.sales, (std::vector<LinkedSale>{{DocumentKind::Invoice, invoice.number}}));
    // Deleting as if it were not invoiced is refused and changes nothing.
    EXPECT_EQ(Delete(DocumentKind::DeliveryNote, note.number.toUtf8().constData()).outcome,
              DocumentDeleteOutcome::SalesChanged);
    EXPECT_EQ(Count(S("Lieferschein_Head")), S("1"));
    EXPECT_EQ(Figure("Lagerstand"), S("15"));
    DocumentDeleteRequest d{DocumentKind::DeliveryNote, note.number, kDate, 0, 2};
    d.salesShown = sales.sales;
    ASSERT_EQ(DeleteStoredDocument(d).outcome, DocumentDeleteOutcome::Deleted);
    EXPECT_EQ(Figure("Lagerstand"), S("20"));
    EXPECT_EQ(Counter(DocumentKind::DeliveryNote), note.number);
}

// ---------------------------------------------------------------------------
// Rules

TEST(DocumentOpeningRules, SourcesAreAcceptedByStatusAndPartner)
{
    const std::vector<SourceRow> rows = {{S("erledigt"), S("1"), S("K1")},
                                         {S("offen"), S("2"), S("K2")},
                                         {S("offen"), S("3"), S("K1")},
                                         {S("offen"), S("4"), S("K2")}};
    const auto first = DecideSources(rows, FollowUpMode::First);
    EXPECT_EQ(first[0].refusal, SourceRefusal::AlreadyDone);
    EXPECT_EQ(first[1].refusal, SourceRefusal::None); // the first accepted row fixes K2
    EXPECT_EQ(first[2].refusal, SourceRefusal::OtherPartner);
    EXPECT_EQ(first[3].refusal, SourceRefusal::None);
    EXPECT_EQ(SourceRefusalText(first[0]), S("BelegNr 1 ist bereits erledigt!"));
    const auto copy = DecideSources(rows, FollowUpMode::Copy);
    EXPECT_EQ(copy[0].refusal, SourceRefusal::None);
    EXPECT_EQ(copy[1].refusal, SourceRefusal::OtherPartner);
}

TEST(DocumentOpeningRules, TargetsNumbersAndCounters)
{
    struct Case {
        DocumentKind source;
        FollowUpMode mode;
        std::optional<DocumentKind> target;
    };
    for (const Case& c : {Case{DocumentKind::Quote, FollowUpMode::First, DocumentKind::Order},
                          Case{DocumentKind::Quote, FollowUpMode::Second, std::nullopt},
                          Case{DocumentKind::Order, FollowUpMode::Second, DocumentKind::CashSale},
                          Case{DocumentKind::DeliveryNote, FollowUpMode::First, DocumentKind::Invoice},
                          Case{DocumentKind::Invoice, FollowUpMode::First, std::nullopt},
                          Case{DocumentKind::Inquiry, FollowUpMode::Copy, DocumentKind::Inquiry}})
        EXPECT_EQ(FollowUpTarget(c.source, c.mode), c.target);

    int running = 0;
    QStringList numbers;
    for (const char* p : {"1", "2", "2.1", "2.2", "1", "9999"})
        numbers << CarriedPositionNumber(S(p), running);
    EXPECT_EQ(numbers, QStringList({S("1"), S("2"), S("2.1"), S("2.2"), S("3"), S("9999")}));

    const DocumentKind order = DocumentKind::Order;
    EXPECT_EQ(CounterAfterDelete(order, S("12"), 11, {}), std::optional<QString>(S("11")));
    EXPECT_EQ(CounterAfterDelete(order, S("Inaktiv"), 11, {}), std::nullopt);
    EXPECT_EQ(CounterAfterDelete(order, S("1"), 0, {}), std::optional<QString>(QString()));
    // A number other documents still name is not given again.
    EXPECT_EQ(CounterAfterDelete(order, S("12"), 11, {S("12"), S(""), S("3")}), std::optional<QString>(S("12")));
    EXPECT_EQ(CounterAfterDelete(order, S("1"), 0, {S("1")}), std::optional<QString>(S("1")));
    // An invoice's and a cash sale's counter never goes back, and rises to
    // a higher number stored.
    for (DocumentKind kind : {DocumentKind::Invoice, DocumentKind::CashSale}) {
        EXPECT_EQ(CounterAfterDelete(kind, S("12"), 11, {}), std::nullopt);
        EXPECT_EQ(CounterAfterDelete(kind, S("12"), 0, {}), std::nullopt);
        EXPECT_EQ(CounterAfterDelete(kind, S("12"), 20, {}), std::optional<QString>(S("20")));
    }
    EXPECT_EQ(DeliveryNotesOfLink(S("Lieferschein Nr. 17, 18")), (QStringList{S("17"), S("18")}));
    EXPECT_EQ(DeliveryNotesOfLink(QString()), QStringList());
    EXPECT_EQ(FollowUpNumber(S("41"), S("7")), S("42"));
    EXPECT_EQ(FollowUpNumber(S("Inaktiv"), S("7")), S("7"));
    EXPECT_TRUE(RefusesChange(S("teilgeliefert")));
    EXPECT_FALSE(CarriesRow(FollowUpMode::First, S("teilgeliefert"), QString()));
    EXPECT_TRUE(CarriesRow(FollowUpMode::Copy, S("teilgeliefert"), QString()));
}

// ---------------------------------------------------------------------------
// Order numbers, payment kinds and payments of the made documents

// A row of a delivery note or cash sale names an order only when it comes
// from one (or carries the order its source came from): a later quantity
// change must not raise the backlog of an unrelated order.
TEST_F(ConversionStore, RowsNameAnOrderOnlyWhenTheyComeFromOne)
{
    Head(DocumentKind::Order, "5");
    Pos(DocumentKind::Order, "5", "1", "2", "2");
    Head(DocumentKind::DeliveryNote, "7");
    Pos(DocumentKind::DeliveryNote, "7", "1", "1", "1");
    Head(DocumentKind::DeliveryNote, "8");
    Pos(DocumentKind::DeliveryNote, "8", "1", "1", "1");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Lieferschein_Pos SET AuftragsNr = '5' WHERE BelegNr = '8'")));
    struct Case {
        DocumentKind source;
        FollowUpMode mode;
        const char* number;
        const char* order;
    } cases[] = {
        {DocumentKind::Order, FollowUpMode::First, "5", "5"},          // delivery note of the order
        {DocumentKind::DeliveryNote, FollowUpMode::Second, "7", ""},   // cash sale of a plain delivery note
        {DocumentKind::DeliveryNote, FollowUpMode::Second, "8", "5"},  // carries its source's order
        {DocumentKind::DeliveryNote, FollowUpMode::Copy, "7", ""},     // copy of a delivery note
    };
    for (const Case& c : cases) {
        const FollowUpResult made = Run(c.source, c.mode, {S(c.number)});
        ASSERT_EQ(made.outcome, FollowUpOutcome::Created) << c.number << " " << made.error.toStdString();
        const QString stored = fresh.Value(QStringLiteral("SELECT AuftragsNr FROM %1 WHERE BelegNr = ?")
                                               .arg(KindInfo(made.target).PositionTable()),
                                           {made.number});
        EXPECT_EQ(stored, S(c.order)) << c.number << " to " << KindInfo(made.target).PositionTable().toStdString();
    }
}

// A cash sale made from an order is paid in cash like one entered
// directly: payment kind "BAR" and the till's level raised by its total.
TEST_F(ConversionStore, CashSaleFromAnOrderIsPaidInCash)
{
    Head(DocumentKind::Order, "6");
    ASSERT_TRUE(fresh.Execute(S("UPDATE Auftrag_Head SET ZK = '30 Tage 2%' WHERE BelegNr = '6'")));
    Pos(DocumentKind::Order, "6", "1", "2", "2");
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), kDate, platform::Money::ReadStored(S("100.00")), S("Chef"), 2).ok());
    const FollowUpResult made = Run(DocumentKind::Order, FollowUpMode::Second, {S("6")});
    ASSERT_EQ(made.outcome, FollowUpOutcome::Created) << made.error.toStdString();
    EXPECT_EQ(made.target, DocumentKind::CashSale);
    EXPECT_EQ(fresh.Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {made.number}), S("BAR"));
    EXPECT_EQ(fresh.Value(S("SELECT Zahlungsart FROM Barzahlung WHERE BelegNr = ?"), {made.number}), S("BAR"));
    EXPECT_EQ(fresh.Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {made.number}), S("24.00"));
    EXPECT_EQ(fresh.Value(S("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")), S("124.00"));
}

// A paid invoice goes with its payment rows, in the same transaction, and
// only while the payments are the ones the user was told about.
TEST_F(ConversionStore, DeletingAPaidInvoiceTakesItsPaymentsAlong)
{
    Head(DocumentKind::Invoice, "9");
    Pos(DocumentKind::Invoice, "9", "1", "4", "4");
    Head(DocumentKind::Invoice, "10");
    Pos(DocumentKind::Invoice, "10", "1", "1", "1");
    Pay("9", "40.00", "48.00", "ZB-1");
    Pay("10", "5.00", "12.00", "ZB-2");
    const InvoicePaymentsRead payments = ReadInvoicePayments(S("9"));
    ASSERT_TRUE(payments.ok);
    EXPECT_EQ(payments.count, 1);
    EXPECT_EQ(payments.paid.ToText(2), S("40.00"));

    // Told about nothing: a payment booked meanwhile refuses the deletion.
    DocumentDeleteResult deleted = Delete(DocumentKind::Invoice, "9");
    EXPECT_EQ(deleted.outcome, DocumentDeleteOutcome::PaymentsChanged);
    EXPECT_EQ(fresh.Value(S("SELECT COUNT(*) FROM Rechnung_Head WHERE BelegNr = '9'")), S("1"));
    EXPECT_EQ(Count(S("Zahlungseingang")), S("2"));

    deleted = DeleteStoredDocument({DocumentKind::Invoice, S("9"), kDate, 0, 2, payments.count, payments.paid});
    ASSERT_EQ(deleted.outcome, DocumentDeleteOutcome::Deleted) << deleted.error.toStdString();
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(BelegNr) FROM Rechnung_Head")), S("10"));
    EXPECT_EQ(fresh.Value(S("SELECT group_concat(RechnungNr) FROM Zahlungseingang")), S("10"));
}

} // namespace
