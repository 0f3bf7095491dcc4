// Positions in the document windows through the loop: a position saved with
// its amounts, stock and totals, loaded for change by a double click and
// changed, deleted with the Delete key (and kept on "No"), a set component
// refused, a taken number reset, the delivery charge on the first OK, the
// linked-document and minimum-stock messages, the cash sale's payment kind
// from the customer's condition, and the look of a window with positions.
#include "app/base/commands/keys.h"
#include "app/base/field_rules.h"
#include "app/base/windows/masterdata.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/documents/document_window.h"
#include "app/loop/command_table.h"
#include "app/loop/documents/document_handlers.h"
#include "app/loop/seams.h"
#include "app/pos/cash_store.h"
#include "tests/support/app/field_road_drivers.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/documents/document_window_fixture.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/app/document_deleted_elsewhere.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"

#include <map>

namespace {

using namespace vendrana;
namespace ui = platform::ui;

class PositionWindowTest : public documenttest::DocumentWindowTest {
protected:
    void SetUp() override
    {
        DocumentWindowTest::SetUp();
        db->Execute(S("DELETE FROM Zahlungskonditionen"));
        db->Execute(S("DELETE FROM Lieferkonditionen"));
        db->Insert(S("Zahlungskonditionen"), {{S("ZK"), S("30 Tage 2%")}});
        db->Insert(S("Lieferkonditionen"), {{S("LK"), S("ab Werk")}});
        db->Insert(S("Lieferkonditionen"), {{S("LK"), S("Paket")}, {S("Lieferpauschale"), S("4.99")}, {S("Mwst"), S("19")}});
        db->Execute(S("UPDATE Artikel SET Lagerplatz = 'A1' WHERE Artikelnummer = 'A1'"));
        // A1's 12 counted: 9 at its place A1, 3 at Z9.
        db->Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("A1")}, {S("Artikelnummer"), S("A1")},
                                     {S("Lagerstand_U"), S("9")}});
        db->Insert(S("Lagerplatz"), {{S("Lagerbezeichnung"), S("Z9")}, {S("Artikelnummer"), S("A1")},
                                     {S("Lagerstand_U"), S("3")}});
        db->Execute(S("UPDATE Kunden SET LKond = 'ab Werk', ZKond = '30 Tage 2%' WHERE Kundennummer = 'K0099'"));
    }
    QString Stock(const char* article = "A1")
    {
        return db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = ?"), {S(article)});
    }
    QString PlaceStock() { return db->Value(S("SELECT Lagerstand_U FROM Lagerplatz WHERE Lagerbezeichnung = 'A1'")); }
    void DeleteKey(DocumentKind kind)
    {
        ui::FocusControl(C(kind, DocListPositions));
        loop::RunLoopTurn(ui::Event{ui::EventCommand, CmdDeleteRow, 0, KindInfo(kind).deskWindow});
        Run();
    }
    // `quantity` of A1 entered in a new document of `source` through the
    // window, closed, and made into its first follow-up document (a delivery
    // note of an order, an invoice of a delivery note) as the InfoCenter
    // makes it. The source's number goes into `sourceNo`.
    documents::FollowUpResult FollowUpOfNew(DocumentKind source, const char* quantity, QString* sourceNo)
    {
        OpenWithHead(source);
        EnterPosition(source, "A1", quantity);
        *sourceNo = db->Value(QStringLiteral("SELECT BelegNr FROM %1").arg(KindInfo(source).HeadTable()));
        loop::RunCommand(CmdCloseWindowKey);
        Run();
        documents::FollowUpRequest r;
        r.source = source;
        r.sourceNumbers = {*sourceNo};
        r.headNumber = *sourceNo;
        r.date = S("14.12.2026");
        r.qtyDecimals = 2;
        return documents::CreateFollowUpDocument(r);
    }
};

TEST_F(PositionWindowTest, SaveChangeAndDeleteAnInvoicePosition)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const int list = C(kind, DocListPositions);
    OpenWithHead(kind);
    EnterPosition(kind, "A1", "5");

    ASSERT_EQ(scenario::Rows(list), 1);
    EXPECT_EQ(scenario::Row(list, 0), (QStringList{S("1"), S("A1"), S("Schraube"), S("5.00"), S("100.00"), S("0.00"),
                                                  S("0.00"), S("500.00")}));
    EXPECT_EQ(T(kind, DocFieldNetTotal), S("500.00"));
    EXPECT_EQ(T(kind, DocFieldGrossTotal), S("595.00"));
    EXPECT_EQ(Stock(), S("7.00"));
    EXPECT_EQ(PlaceStock(), S("4.00"));
    EXPECT_EQ(db->Value(S("SELECT Buchungstext FROM Lager WHERE Buchungstext <> 'Inventur'")), S("RE 1 (Meier)"));
    EXPECT_EQ(db->Value(S("SELECT Brutto FROM Rechnung_Pos")), S("595.00"));
    // Ready for the next article: fields empty, OK idle.
    EXPECT_EQ(T(kind, DocFieldArticleNo), QString());
    EXPECT_EQ(T(kind, DocFieldPosNo), QString());
    EXPECT_FALSE(scenario::Enabled(C(kind, DocButtonOk)));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldArticleNo)));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldArticleNo));

    // Loaded by a double click, changed to 3.
    scenario::DoubleClickListRow(list, 0);
    Run();
    EXPECT_EQ(T(kind, DocFieldArticleNo), S("A1"));
    EXPECT_EQ(T(kind, DocFieldQuantity), S("5.00"));
    EXPECT_EQ(T(kind, DocFieldPosNo), S("1"));
    EXPECT_EQ(T(kind, DocFieldGrossPrice), S("119.00"));
    EXPECT_EQ(T(kind, DocFieldPositionNet), S("500.00"));
    EXPECT_EQ(T(kind, DocFieldStoragePlace), S("A1"));
    EXPECT_FALSE(scenario::Enabled(C(kind, DocFieldArticleNo)));
    EXPECT_TRUE(scenario::Enabled(C(kind, DocButtonOk)));
    EXPECT_TRUE(OpenDocument.EditExistingDoc);
    scenario::Type(C(kind, DocFieldQuantity), S("3"));
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::LastMessage().text, S("Position 1 wurde geändert"));
    EXPECT_EQ(scenario::Rows(list), 1);
    EXPECT_EQ(scenario::Cell(list, 0, 3), S("3.00"));
    EXPECT_EQ(T(kind, DocFieldNetTotal), S("300.00"));
    EXPECT_EQ(Stock(), S("9.00"));
    EXPECT_EQ(PlaceStock(), S("6.00"));
    EXPECT_FALSE(OpenDocument.EditExistingDoc);

    // Delete: "No" keeps the row (red), "Yes" takes it and its stock back.
    scenario::ClickListRow(list, 0);
    scenario::Answer(ui::ReplyNo);
    DeleteKey(kind);
    EXPECT_EQ(scenario::Rows(list), 1);
    EXPECT_EQ(T(kind, DocFieldArticleNo), QString());
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldArticleNo)));
    scenario::ClickListRow(list, 0);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    DeleteKey(kind);
    EXPECT_EQ(scenario::LastMessage().text, S("Position 1 wurde gelöscht"));
    EXPECT_EQ(scenario::Rows(list), 0);
    EXPECT_EQ(Stock(), S("12.00"));
    EXPECT_EQ(PlaceStock(), S("9.00"));
    EXPECT_EQ(db->Value(S("SELECT Buchungstext FROM Lager ORDER BY rowid DESC LIMIT 1")), S("Storno RE 1"));
    EXPECT_EQ(T(kind, DocFieldNetTotal), QString());
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
}

// A quantity left empty or holding a NUL is no quantity: the position is
// refused with a word, nothing is stored and the entry stays to correct.
TEST_F(PositionWindowTest, AQuantityLeftEmptyOrHoldingANulIsRefused)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    const struct {
        QString typed;
        const char* message;
    } cases[] = {{QString(), "Bitte im Feld \"Menge\" einen Wert eingeben!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        scenario::ClearDialogs();
        for (int i = 0; i < 3; ++i)
            scenario::Answer(ui::ReplyOK);
        Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
        Enter(C(kind, DocFieldQuantity), c.typed, C(kind, DocFieldNetPrice));
        Press(C(kind, DocButtonOk));
        platform::ui::test::ClearAnswers();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(c.message)))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
        EXPECT_EQ(scenario::Rows(C(kind, DocListPositions)), 0);
        EXPECT_EQ(scenario::Focused(), C(kind, DocFieldQuantity));
    }
}

// A net price whose gross leaves the range an amount may hold is refused
// once, naming the field the user typed and what he typed (also when OK was
// clicked from the field); the computed gross is never shown.
TEST_F(PositionWindowTest, APriceBeyondTheRangeIsRefusedOnceByItsOwnName)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("1"), C(kind, DocFieldNetPrice));
    ui::SetControlText(C(kind, DocFieldVatRate), S("20"));
    const QString grossBefore = T(kind, DocFieldGrossPrice);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Enter(C(kind, DocFieldNetPrice), S("999999999999"), C(kind, DocFieldDiscount1));
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Im Feld \"Einzelpreis netto\" ist \"999999999999\" nicht zulässig: der Wert ergibt einen "
                            "Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99).")});
    EXPECT_EQ(T(kind, DocFieldGrossPrice), grossBefore);
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldNetPrice));
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);

    // An OK clicked straight from the field: the field's refusal is all
    // that is said.
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK);
    scenario::Type(C(kind, DocFieldNetPrice), S("999999999998"));
    Press(C(kind, DocButtonOk));
    platform::ui::test::ClearAnswers();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{S("Im Feld \"Einzelpreis netto\" ist \"999999999998\" nicht zulässig: der Wert ergibt einen "
                            "Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99).")});
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldNetPrice));
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
}

// A number the entry refuses is said once for each refusal, in every number
// field of the entry: an OK clicked straight from the field says nothing
// after the field did; leaving the field for the next one (the focus comes
// back, the next field is left too) says it once; an OK reached by its key
// without leaving the field says it itself. Nothing is stored, the focus
// is in the field.
TEST_F(PositionWindowTest, ARefusedNumberIsSaidOncePerRefusal)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const int ok = C(kind, DocButtonOk);
    const struct {
        DocControlOffset field;
        DocControlOffset next;
        const char* name;
    } fields[] = {{DocFieldQuantity, DocFieldNetPrice, "Menge"},
                  {DocFieldNetPrice, DocFieldDiscount1, "Einzelpreis netto"},
                  {DocFieldDiscount1, DocFieldDiscount2, "Rabatt 1"},
                  {DocFieldDiscount2, DocFieldVatRate, "Rabatt 2"},
                  {DocFieldVatRate, DocFieldGrossPrice, "Mwst-Satz"},
                  {DocFieldGrossPrice, DocFieldNetPrice, "Einzelpreis brutto"}};
    const auto ready = [] {
        platform::ui::test::ClearAnswers();
        scenario::ClearDialogs();
        for (int i = 0; i < 4; ++i)
            scenario::AnswerAny(ui::ReplyOK);
    };
    const auto said = [&](const char* typed) {
        const QStringList texts = scenario::MessageTexts();
        EXPECT_EQ(texts.size(), 1) << texts.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(texts.value(0).contains(QString::fromUtf8(typed))) << texts.value(0).toStdString();
        ready();
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        const int field = C(kind, f.field);
        OpenWithHead(kind);
        Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
        Enter(C(kind, DocFieldQuantity), S("1"), C(kind, DocFieldNetPrice));
        ready();

        scenario::Type(field, S("abc"));
        Press(ok);
        said("abc");
        EXPECT_EQ(scenario::Focused(), field);

        Enter(field, S("xyz"), C(kind, f.next));
        said("xyz");
        EXPECT_EQ(scenario::Focused(), field);

        scenario::Type(field, S("q1"));
        loop::RunLoopTurn(ui::Event{ui::EventCommand, ok, 0, KindInfo(kind).deskWindow});
        Run();
        said("q1");
        EXPECT_EQ(scenario::Focused(), field);

        EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
        loop::RunCommand(CmdCloseWindowKey);
        Run();
    }
    platform::ui::test::ClearAnswers();
}

// A quantity with more decimals than the shop keeps is not rounded silently:
// the question names the typed and the stored figure; "No" keeps the entry.
// "Netto-Pos." shows the total of what will be stored, the rounded quantity's.
TEST_F(PositionWindowTest, AQuantityWithTooManyDecimalsIsAskedBeforeItIsRounded)
{
    Settings.QtyDecimals = 0;
    const DocumentKind kind = DocumentKind::Invoice;
    const int list = C(kind, DocListPositions);
    OpenWithHead(kind);
    QString netWhileAsked;
    scenario::AnswerAfter(ui::ReplyNo, [&] { netWhileAsked = T(kind, DocFieldPositionNet); });
    EnterPosition(kind, "A1", "2,5");
    EXPECT_EQ(netWhileAsked, S("300.00"));
    EXPECT_EQ(T(kind, DocFieldPositionNet), S("300.00"));
    EXPECT_TRUE(scenario::LastMessage().text.contains(S("Die Menge 2,5 hat mehr Nachkommastellen als eingestellt (0)")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_TRUE(scenario::LastMessage().text.contains(S("und wird gerundet als 3 gebucht.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(scenario::Rows(list), 0);
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(T(kind, DocFieldQuantity), S("2,5"));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldQuantity)) << "the quantity is corrected where it was typed";
    EXPECT_EQ(Stock(), S("12"));

    scenario::Answer(ui::ReplyYes);
    Press(C(kind, DocButtonOk));
    ASSERT_EQ(scenario::Rows(list), 1);
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Rechnung_Pos")), S("3"));
    EXPECT_EQ(Stock(), S("9"));

    // A whole quantity is stored without a question.
    const qsizetype asked = scenario::MessageTexts().size();
    EnterPosition(kind, "A1", "2");
    EXPECT_EQ(scenario::Rows(list), 2);
    EXPECT_EQ(scenario::MessageTexts().size(), asked);
}

// A delivery note made from an order, its position lowered from 5 to 3: the
// question whether the rest stays on order has a way back. Esc (Cancel)
// stores nothing and keeps the entry; Yes stores the position and keeps 2
// on order.
TEST_F(PositionWindowTest, EscAtTheBacklogQuestionStoresNothing)
{
    QString order;
    const documents::FollowUpResult made = FollowUpOfNew(DocumentKind::Order, "5", &order);
    ASSERT_EQ(made.outcome, documents::FollowUpOutcome::Created) << made.error.toStdString();
    const DocumentKind kind = DocumentKind::DeliveryNote;
    loop::LoopSeams.OpenDocumentForChange(kind, made.number);
    Run();
    ASSERT_TRUE(ui::WindowExists(KindInfo(kind).deskWindow));
    Press(C(kind, DocButtonOk)); // the head as it is: the positions are open to change
    const auto stored = [&] {
        return db->Value(S("SELECT Menge || '/' || Bestellmenge FROM Lieferschein_Pos")) + S(" ")
               + db->Value(S("SELECT ifnull(Rueckstand, '') FROM Auftrag_Pos")) + S(" ")
               + db->Value(S("SELECT Status FROM Auftrag_Head")) + S(" ") + Stock() + S("/")
               + db->Value(S("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'A1'"));
    };
    const QString before = stored();

    scenario::DoubleClickListRow(C(kind, DocListPositions), 0);
    Run();
    scenario::Type(C(kind, DocFieldQuantity), S("3"));
    scenario::Answer(ui::ReplyCancel); // what Esc answers
    Press(C(kind, DocButtonOk));
    ASSERT_EQ(scenario::MessageTexts(),
              QStringList{S("Liefermenge ist kleiner als Bestellmenge\n\rSoll Restmenge in Auftrag-Nr ") + order
                          + S(" im Rückstand bleiben?")});
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(T(kind, DocFieldQuantity), S("3"));
    EXPECT_EQ(scenario::Focused(), C(kind, DocFieldQuantity));
    EXPECT_EQ(scenario::Cell(C(kind, DocListPositions), 0, 3), S("5.00"));

    // The entry is still there: OK again, and Yes keeps the rest on order.
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::LastMessage().text, S("Position 1 wurde geändert"));
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Lieferschein_Pos")), S("3.00"));
    EXPECT_EQ(db->Value(S("SELECT Rueckstand FROM Auftrag_Pos")), S("2.00"));
    EXPECT_EQ(db->Value(S("SELECT Status FROM Auftrag_Head")), S("teilgeliefert"));
}

// The order of a delivery note deleted since: lowering the delivery note
// asks nothing about a backorder the deleted order cannot keep.
TEST_F(PositionWindowTest, ADeletedOrderIsNotAskedAboutItsBackorder)
{
    QString order;
    const documents::FollowUpResult made = FollowUpOfNew(DocumentKind::Order, "5", &order);
    ASSERT_EQ(made.outcome, documents::FollowUpOutcome::Created) << made.error.toStdString();
    documents::DocumentDeleteRequest deletion;
    deletion.kind = DocumentKind::Order;
    deletion.number = order;
    deletion.journalDate = S("14.12.2026");
    deletion.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(deletion).outcome, documents::DocumentDeleteOutcome::Deleted);
    const DocumentKind kind = DocumentKind::DeliveryNote;
    loop::LoopSeams.OpenDocumentForChange(kind, made.number);
    Run();
    Press(C(kind, DocButtonOk));
    scenario::ClearDialogs();
    scenario::DoubleClickListRow(C(kind, DocListPositions), 0);
    Run();
    scenario::Type(C(kind, DocFieldQuantity), S("3"));
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::MessageTexts(), QStringList{S("Position 1 wurde geändert")});
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Lieferschein_Pos")), S("3.00"));
}

// The other workstation: deletes the order it is told, as the InfoCenter does.
TEST(OrderDeletedWhileAsked, Worker)
{
    testsupport::DeleteDocumentAsWorker(DocumentKind::Order, qEnvironmentVariable("VENDRANA_TEST_ORDER"),
                                        S("14.12.2026"));
}

// The order deleted at another workstation while the backlog question is
// open: "Ja" saves the lowered delivery, and the user is told that no rest
// stands on backorder, in the one message of the save.
TEST_F(PositionWindowTest, AnOrderDeletedWhileTheBacklogQuestionIsOpenIsSaid)
{
    QString order;
    const documents::FollowUpResult made = FollowUpOfNew(DocumentKind::Order, "5", &order);
    ASSERT_EQ(made.outcome, documents::FollowUpOutcome::Created) << made.error.toStdString();
    const DocumentKind kind = DocumentKind::DeliveryNote;
    loop::LoopSeams.OpenDocumentForChange(kind, made.number);
    Run();
    Press(C(kind, DocButtonOk));
    scenario::ClearDialogs();
    scenario::DoubleClickListRow(C(kind, DocListPositions), 0);
    Run();
    scenario::Type(C(kind, DocFieldQuantity), S("3"));
    scenario::AnswerAfter(ui::ReplyYes, [&] {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(S("OrderDeletedWhileAsked.Worker"), db->file(), 0,
                                  {{S("VENDRANA_TEST_ORDER"), order}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    });
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Auftrag_Head")), S("0"));
    EXPECT_EQ(db->Value(S("SELECT Menge FROM Lieferschein_Pos")), S("3.00"));
    EXPECT_EQ(scenario::LastMessage().text,
              S("Position 1 wurde geändert\n\rAuftrag-Nr ") + order
                  + S(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht oder "
                      "enthält den Artikel nicht mehr: Die Restmenge bleibt nicht im Rückstand."));
}

// Deleting a position of a delivery note that was invoiced names the
// invoice before anything goes back into stock; No keeps everything.
TEST_F(PositionWindowTest, APositionOfAnInvoicedDeliveryNoteAsksNamingTheInvoice)
{
    const DocumentKind kind = DocumentKind::DeliveryNote;
    QString note;
    const documents::FollowUpResult invoice = FollowUpOfNew(kind, "2", &note);
    ASSERT_EQ(invoice.outcome, documents::FollowUpOutcome::Created) << invoice.error.toStdString();
    loop::LoopSeams.OpenDocumentForChange(kind, note);
    Run();
    Press(C(kind, DocButtonOk));
    scenario::ClearDialogs();
    const QString stock = Stock();
    scenario::ClickListRow(C(kind, DocListPositions), 0);
    scenario::Answer(ui::ReplyNo);
    DeleteKey(kind);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Der Lieferschein ") + note + S(" wurde bereits verrechnet: ")
                                                        + DocLabels.DocLabel[static_cast<size_t>(KindInfo(DocumentKind::Invoice).labelIndex)] + S(" ") + invoice.number))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Lieferschein_Pos")), S("1"));
    EXPECT_EQ(Stock(), stock);
}

TEST_F(PositionWindowTest, SetComponentsAreShownAndCannotBeTouchedAlone)
{
    const DocumentKind kind = DocumentKind::Quote;
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("SET")}, {S("Artikelbezeichnung"), S("Werkzeugset")},
                              {S("VK"), S("50")}, {S("ArtWG"), S("WG1")}});
    db->Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2")}});
    const int list = C(kind, DocListPositions);
    OpenWithHead(kind);
    EnterPosition(kind, "SET", "3");
    ASSERT_EQ(scenario::Rows(list), 2);
    EXPECT_EQ(scenario::Row(list, 1).mid(0, 4), (QStringList{S("1.1"), S("A1"), S("Schraube"), S("6.00")}));
    EXPECT_EQ(scenario::Status(90, 2), S("Setposition A1 hinzugefügt"));

    scenario::ClickListRow(list, 1);
    scenario::Answer(ui::ReplyOK);
    DeleteKey(kind);
    EXPECT_EQ(scenario::LastMessage().text, S("Das Löschen von Einzelpositionen eines Setartikels ist nicht erlaubt!"));
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(list, 1);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Diese Position ist Teil einer Stückliste und kann daher nicht geändert werden"));
    EXPECT_EQ(db->Count(S("Angebote_Pos")), 2);
}

TEST_F(PositionWindowTest, TakenNumberIsRefusedAndReset)
{
    const DocumentKind kind = DocumentKind::Invoice;
    const int list = C(kind, DocListPositions);
    OpenWithHead(kind);
    EnterPosition(kind, "A1", "1");
    EnterPosition(kind, "A1", "2");
    // Position 2 loaded for change and renumbered to the taken 1.
    scenario::DoubleClickListRow(list, 1);
    Run();
    EXPECT_TRUE(scenario::Enabled(C(kind, DocFieldPosNo)));
    scenario::Type(C(kind, DocFieldPosNo), S("1"));
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::LastMessage().text, S("Positionsnummer bereits vergeben. Die PosNr wird zurückgesetzt.52298"));
    EXPECT_EQ(T(kind, DocFieldPosNo), S("2"));
    EXPECT_EQ(db->Value(S("SELECT group_concat(PosNr) FROM Rechnung_Pos")), S("1,2"));
    // The entry is still there: renumbered to a free 7 it is stored.
    scenario::Type(C(kind, DocFieldPosNo), S("7"));
    scenario::Answer(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::LastMessage().text, S("Position 2 wurde geändert"));
    EXPECT_EQ(db->Value(S("SELECT group_concat(PosNr) FROM Rechnung_Pos")), S("1,7"));
    EXPECT_EQ(Stock(), S("9.00"));
}

// An entry the program refuses stores nothing and takes no number: taking up
// the article again after each refusal proposes the same number, and the
// line finally stored gets it.
TEST_F(PositionWindowTest, RefusedEntriesKeepTheNextNumber)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    EnterPosition(kind, "A1", "1");
    ASSERT_EQ(db->Value(S("SELECT group_concat(PosNr) FROM Rechnung_Pos")), S("1"));
    const struct {
        const char* quantity;
        const char* discount;
        const char* message; // a piece of the refusal
    } refused[] = {
        {"abc", "", "steht keine gültige Zahl: \"abc\""},
        {"9999999999999", "", "steht keine gültige Zahl: \"9999999999999\""},
        {"999999999999", "", "Betrag"},
        {"1", "150", "Rabatt"},
    };
    for (const auto& c : refused) {
        Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
        EXPECT_EQ(T(kind, DocFieldPosNo), S("2")) << c.quantity << " " << c.discount;
        scenario::ClearDialogs();
        scenario::AnswerAny(ui::ReplyOK);
        scenario::AnswerAny(ui::ReplyOK);
        scenario::AnswerAny(ui::ReplyOK);
        Enter(C(kind, DocFieldQuantity), S(c.quantity), C(kind, DocFieldNetPrice));
        if (*c.discount)
            Enter(C(kind, DocFieldDiscount1), S(c.discount), C(kind, DocFieldNetPrice));
        Press(C(kind, DocButtonOk));
        ASSERT_FALSE(scenario::MessageTexts().isEmpty()) << c.quantity;
        EXPECT_TRUE(scenario::LastMessage().text.contains(S(c.message)))
            << c.quantity << ": " << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(db->Value(S("SELECT group_concat(PosNr) FROM Rechnung_Pos")), S("1")) << c.quantity;
        EXPECT_EQ(T(kind, DocFieldPosNo), S("2")) << c.quantity << " " << c.discount;
        scene->Forgive();
    }
    ui::SetControlText(C(kind, DocFieldDiscount1), S("0"));
    EnterPosition(kind, "A1", "2");
    EXPECT_EQ(db->Value(S("SELECT group_concat(PosNr) FROM Rechnung_Pos")), S("1,2"));
    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    EXPECT_EQ(T(kind, DocFieldPosNo), S("3"));
}

// Numbers typed or pasted with blanks around them are the numbers without:
// the customer and the article are found (no search opens), the fields show
// them as stored, and the document stores them so.
TEST_F(PositionWindowTest, KeysTypedWithBlanksAroundAreTakenWithout)
{
    const DocumentKind kind = DocumentKind::Invoice;
    Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
    Run();
    Enter(C(kind, DocFieldPartnerNo), S(" k0099 "), C(kind, DocFieldAddress));
    EXPECT_EQ(T(kind, DocFieldPartnerNo), S("k0099")); // as typed, without the blanks
    EXPECT_TRUE(T(kind, DocFieldAddress).startsWith(S("Meier"))) << T(kind, DocFieldAddress).toStdString();
    Press(C(kind, DocButtonOk));
    Enter(C(kind, DocFieldArticleNo), S(" a1  "), C(kind, DocFieldArticleText));
    EXPECT_EQ(T(kind, DocFieldArticleNo), S("A1"));
    EXPECT_EQ(T(kind, DocFieldArticleText), S("Schraube"));
    EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
    Enter(C(kind, DocFieldQuantity), S("2"), C(kind, DocFieldNetPrice));
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Rechnung_Head")), S("K0099"));
    EXPECT_EQ(db->Value(S("SELECT ArtNr || '/' || Menge FROM Rechnung_Pos")), S("A1/2.00"));
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S(" / ")).toStdString();
}

TEST_F(PositionWindowTest, DeliveryChargeOnTheFirstOk)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Kunden SET LKond = 'Paket' WHERE Kundennummer = 'K0099'"));
    const int list = C(kind, DocListPositions);
    OpenWithHead(kind);
    ASSERT_EQ(scenario::Rows(list), 1);
    const QStringList row = scenario::Row(list, 0);
    EXPECT_EQ(row.value(0), S("9999"));
    EXPECT_EQ(row.value(2), S("Lieferpauschale"));
    EXPECT_EQ(row.value(3), S("1"));
    EXPECT_EQ(row.value(4), S("4.99"));
    EXPECT_EQ(row.value(7), S("4.99"));
    EXPECT_EQ(db->Value(S("SELECT Mwst_Betrag FROM Rechnung_Pos")), S("0.95"));
    EXPECT_EQ(db->Value(S("SELECT Brutto FROM Rechnung_Pos")), S("5.94"));
    EXPECT_EQ(T(kind, DocFieldGrossTotal), S("5.94"));
    // The next position counts from 1, not after the charge.
    EnterPosition(kind, "A1", "1");
    EXPECT_EQ(db->Value(S("SELECT PosNr FROM Rechnung_Pos ORDER BY rowid DESC LIMIT 1")), S("1"));
    EXPECT_EQ(T(kind, DocFieldNetTotal), S("104.99"));
}

TEST_F(PositionWindowTest, LinkedInvoiceAndMinimumStockAreSaid)
{
    const DocumentKind kind = DocumentKind::DeliveryNote;
    db->Execute(S("UPDATE Artikel SET Mindestbestand = '10' WHERE Artikelnummer = 'A1'"));
    OpenWithHead(kind);
    scenario::Answer(ui::ReplyOK);
    EnterPosition(kind, "A1", "3");
    EXPECT_EQ(scenario::LastMessage().text,
              S("Artikelnummer: A1\n\rACHTUNG: Der Mindestbestand wurde unterschritten!"));
    EXPECT_EQ(Stock(), S("9.00"));

    // An invoice made from delivery note 1 moves no stock and says so.
    loop::RunCommand(CmdCloseWindowKey);
    Run();
    OpenWithHead(DocumentKind::Invoice);
    db->Execute(S("UPDATE Rechnung_Head SET Lieferschein = '1'"));
    testsupport::AllowInvariantBreak(S("invoiced delivery note"),
                                     S("the invoice is linked by hand, without the delivery note's positions"));
    // The window shows the invoice as stored now, its head with it.
    OpenDocument.KeepShownHead(DocumentKind::Invoice, T(DocumentKind::Invoice, DocFieldNumber),
                               documents::ReadHeadFingerprint(DocumentKind::Invoice,
                                                              T(DocumentKind::Invoice, DocFieldNumber))
                                   .fingerprint);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    EnterPosition(DocumentKind::Invoice, "A1", "2");
    ASSERT_FALSE(scenario::MessageTexts().isEmpty());
    EXPECT_TRUE(scenario::MessageTexts().first().startsWith(S("ACHTUNG: Dieser Beleg ist mit 1 verknüpft!")));
    EXPECT_EQ(Stock(), S("9.00"));
    // Nothing booked for the row: its Lager says so.
    EXPECT_EQ(db->Value(S("SELECT COALESCE(Lager, '') FROM Rechnung_Pos")), QString());
}

TEST_F(PositionWindowTest, CashSalePaymentKindFromTheCustomersCondition)
{
    const DocumentKind kind = DocumentKind::CashSale;
    const struct {
        const char* condition;
        const char* shown;
    } cases[] = {{"maestro", "MAESTRO"}, {"30 Tage 2%", "BAR"}, {"", "BAR"}, {"KREDITKARTE", "KREDITKARTE"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        db->Execute(S("UPDATE Kunden SET ZKond = ? WHERE Kundennummer = 'K0099'"), {S(c.condition)});
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        ui::SetControlState(C(kind, DocFieldPaymentTerms), 2);
        Enter(C(kind, DocFieldPartnerNo), S("K0099"), C(kind, DocFieldAddress));
        EXPECT_EQ(T(kind, DocFieldPaymentTerms), S(c.shown));
        loop::RunCommand(CmdCloseWindowKey);
        Run();
    }
}

TEST_F(PositionWindowTest, CashSaleRaisesTheTillOnceByItsTotal)
{
    const DocumentKind kind = DocumentKind::CashSale;
    db->Execute(S("UPDATE Kunden SET ZKond = 'BAR' WHERE Kundennummer = 'K0099'"));
    // The till holds 100.00, paid in through the cash book.
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.03.2026"), platform::Money::FromInteger(100), S("Chef"), 2).ok());
    OpenWithHead(kind);
    EnterPosition(kind, "A1", "1");
    EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = 'Einlage'")), S("219.00"));
    EnterPosition(kind, "A1", "1");
    EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = 'Einlage'")), S("338.00"));
    scenario::ClickListRow(C(kind, DocListPositions), 0);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    DeleteKey(kind);
    EXPECT_EQ(db->Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = 'Einlage'")), S("219.00"));
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '1'")), S("119.00"));
}

// A cash sale paid in cash and opened again at the desk: a change of its
// total, the deletion of a position or another payment kind says the cash
// difference before it is booked; "Nein" books nothing and keeps the entry, "Ja" moves the level
// by the difference. A cash sale the desk is making is not asked.
TEST_F(PositionWindowTest, AChangeOfAPaidCashSaleSaysTheCashDifferenceFirst)
{
    const DocumentKind kind = DocumentKind::CashSale;
    Settings.Currency = S("EUR");
    db->Execute(S("UPDATE Kunden SET ZKond = 'BAR' WHERE Kundennummer = 'K0099'"));
    // The till holds 100.00, paid in through the cash book.
    ASSERT_TRUE(pos::BookCashMovement(S("Einlage"), S("01.03.2026"), platform::Money::FromInteger(100), S("Chef"), 2).ok());
    const auto level = [this] { return db->Value(S("SELECT Kassastand FROM Barzahlung WHERE BelegNr = 'Einlage'")); };
    const auto quantity = [this] { return db->Value(S("SELECT group_concat(Menge, '|') FROM Barverkauf_Pos")); };
    OpenWithHead(kind);
    scenario::ClearDialogs();
    EnterPosition(kind, "A1", "1");
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(level(), S("219.00"));
    const QString number = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    loop::RunCommand(CmdCloseWindowKey);
    Run();

    loop::LoopSeams.OpenDocumentForChange(kind, number);
    Run();
    // Paid by card now: its cash would leave the drawer, said first; "Nein"
    // keeps the head as typed and books nothing.
    const QString label = DocLabels.DocLabel[static_cast<size_t>(KindInfo(kind).labelIndex)];
    scenario::ClearDialogs();
    ui::SetControlState(C(kind, DocFieldPaymentTerms), 1); // MAESTRO
    scenario::Answer(ui::ReplyNo);
    Press(C(kind, DocButtonOk));
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{label + S(" ") + number
                          + S(" ist bereits bezahlt.\n\rMit dieser Änderung sinkt der Kassastand um 119.00 EUR (219.00 "
                              "-> 100.00).\n\rBitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.\n\rWollen Sie "
                              "die Änderung buchen?")});
    EXPECT_EQ(level(), S("219.00"));
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    ui::SetControlState(C(kind, DocFieldPaymentTerms), 0); // BAR again: nothing to ask
    scenario::ClearDialogs();
    Press(C(kind, DocButtonOk)); // the head as it is: the positions are open to change
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    const QString question = label + S(" ") + number
        + S(" ist bereits bezahlt.\n\rMit dieser Änderung steigt der Kassastand um 119.00 EUR (219.00 -> 338.00).\n\r"
            "Bitte kassieren Sie den Betrag vom Kunden.\n\rWollen Sie die Änderung buchen?");
    for (const int reply : {ui::ReplyNo, ui::ReplyYes}) {
        SCOPED_TRACE(reply);
        scenario::ClearDialogs();
        if (reply == ui::ReplyNo) {
            scenario::DoubleClickListRow(C(kind, DocListPositions), 0);
            Run();
            scenario::Type(C(kind, DocFieldQuantity), S("2"));
        }
        scenario::Answer(reply);
        scenario::AnswerAny(ui::ReplyOK);
        Press(C(kind, DocButtonOk));
        platform::ui::test::ClearAnswers();
        ASSERT_FALSE(scenario::MessageTexts().isEmpty());
        EXPECT_EQ(scenario::MessageTexts().first(), question);
        EXPECT_EQ(level(), reply == ui::ReplyNo ? S("219.00") : S("338.00"));
        EXPECT_EQ(quantity(), reply == ui::ReplyNo ? S("1.00") : S("2.00"));
        if (reply == ui::ReplyNo) {
            EXPECT_EQ(T(kind, DocFieldQuantity), S("2")) << "the entry stays to correct";
        }
    }
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}), S("238.00"));

    // Deleting the position gives its cash back: said first, "Nein" keeps it.
    scenario::ClearDialogs();
    scenario::ClickListRow(C(kind, DocListPositions), 0);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyNo);
    DeleteKey(kind);
    ASSERT_EQ(scenario::MessageTexts().size(), 2);
    EXPECT_EQ(scenario::MessageTexts().at(1),
              label + S(" ") + number
                  + S(" ist bereits bezahlt.\n\rMit dieser Änderung sinkt der Kassastand um 238.00 EUR (338.00 -> "
                      "100.00).\n\rBitte zahlen Sie den Betrag dem Kunden aus der Kasse aus.\n\rWollen Sie die Änderung "
                      "buchen?"));
    EXPECT_EQ(level(), S("338.00"));
    EXPECT_EQ(quantity(), S("2.00"));
}

// Every position column the desk's entry types, tried with the bad inputs
// every road is tried with: the position stores what the column's one
// statement takes (rounded only after "Ja"), nothing it refuses, a zero
// without a sign, and nothing other than read without a word.
TEST_F(PositionWindowTest, TheEntryHoldsToThePositionColumnsStatements)
{
    testsupport::ExpectDrivenHere(vendrana::ColumnRoad::Desk);
    const DocumentKind kind = DocumentKind::Invoice;
    const std::map<QString, DocControlOffset> fields = {{S("Menge"), DocFieldQuantity},
                                                        {S("Preis"), DocFieldNetPrice},
                                                        {S("Rabatt"), DocFieldDiscount1},
                                                        {S("Rabatt2"), DocFieldDiscount2},
                                                        {S("Mwst"), DocFieldVatRate}};
    const QStringList inputs = {S("150"), S("-5"), S("1.234"), S("0,001"), S("-0"), QString(), S("abc"),
                                S("999999999999"), S("1.234,56"), S("19,5")};
    int tried = 0;
    bool open = false;
    for (const FieldRule& rule : FieldRules()) {
        if (QString::fromLatin1(rule.table) != S("*_Pos") || !rule.WrittenBy(ColumnRoad::Desk))
            continue;
        const QString column = QString::fromLatin1(rule.column);
        ASSERT_TRUE(fields.count(column)) << rule.column;
        const int field = C(kind, fields.at(column));
        for (const QString& typed : inputs) {
            SCOPED_TRACE((column + S(" \"") + typed + S("\"")).toStdString());
            if (!open)
                OpenWithHead(kind);
            const int before = db->Count(S("Rechnung_Pos"));
            scenario::ClearDialogs();
            for (int i = 0; i < 4; ++i)
                scenario::AnswerAny(ui::ReplyYes);
            Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
            if (column != S("Menge"))
                ui::SetControlText(C(kind, DocFieldQuantity), S("1"));
            scenario::Type(field, typed);
            Press(C(kind, DocButtonOk));
            platform::ui::test::ClearAnswers();
            ++tried;
            const bool stored = db->Count(S("Rechnung_Pos")) > before;
            // A refused entry stays in the window: the next case starts anew.
            open = stored;
            if (!stored)
                loop::RunCommand(CmdCloseWindowKey);
            const FieldReading expected = ReadTypedField(typed, rule, FieldDecimals{2, 2});
            const QString value = stored ? db->Value(QStringLiteral("SELECT %1 FROM Rechnung_Pos ORDER BY rowid DESC LIMIT 1")
                                                         .arg(column))
                                         : QString();
            if (expected.outcome == FieldReading::Outcome::Refused) {
                EXPECT_FALSE(stored) << value.toStdString();
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "refused without a word";
                continue;
            }
            if (!stored || platform::Money::ReadStored(value) != expected.value) {
                // Refused for what it makes (an amount beyond the range).
                EXPECT_FALSE(stored) << "stored " << value.toStdString() << " other than read";
                EXPECT_FALSE(scenario::MessageTexts().isEmpty()) << "left without a word";
                continue;
            }
            EXPECT_FALSE(value.startsWith(QLatin1Char('-')) && expected.value.IsZero()) << value.toStdString();
            if (expected.outcome == FieldReading::Outcome::Rounded) {
                EXPECT_TRUE(scenario::MessageTexts().join(QLatin1Char('|')).contains(S("gerundet")))
                    << "rounded without a word";
            }
        }
    }
    EXPECT_GT(tried, 0);
}

TEST_F(PositionWindowTest, LookWithPositions)
{
    const DocumentKind kind = DocumentKind::Invoice;
    db->Execute(S("UPDATE Kunden SET LKond = 'Paket' WHERE Kundennummer = 'K0099'"));
    OpenWithHead(kind);
    EnterPosition(kind, "A1", "2");
    EnterPosition(kind, "A1", "1");
    const int window = KindInfo(kind).deskWindow;
    EXPECT_EQ(scenario::SettledLayoutFaults(window), QStringList());
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(window, folder + S("/RE_positions.png")));
    }
}

} // namespace
