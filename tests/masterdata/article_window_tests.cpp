// The article master window driven through the loop: taking up articles,
// saving (insert, update, storage places, attributes, serial numbers), the
// window's own edit state, the picture choice and viewer, the command and
// key that open it, and its look at the working sizes.
#include "app/base/keys.h"
#include "app/documents/dialogs/article_attribute_dialog.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/masterdata/article_store.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/record_deletion_store.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/partner_window.h"
#include "app/documents/document_conversion_store.h"
#include "app/masterdata/record_loaders.h"
#include "app/masterdata/stock/stock_store.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/settings.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "app/shell/reference_store.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/infocenter_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/app/desktop_fixture.h"
#include "app/masterdata/record_deletion.h"
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/shell.h"
#include "app/base/commands/stock.h"
#include "platform/db/database.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"
#include "tests/support/db/shop_invariants.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iostream>
#include <memory>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;

// Button pictures from the built media when present, else plain ones.
void WritePictures(const QString& folder)
{
    QDir().mkpath(folder + QStringLiteral("Anwenderdaten"));
    testsupport::WriteButtonPictures(folder, {"1_Suche.bmp", "3_OK.bmp", "3_Abbrechen.bmp", "3_Print_Artikelliste.bmp",
                                              "3_Setartikel.bmp", "3_Print.bmp", "10_Neu.bmp", "10_Aen.bmp",
                                              "10_Loe.bmp", "10_Print.bmp", "10_Status.bmp", "10_Touch.bmp"});
}

void WriteImage(const QString& path, int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG"));
}

class ArticleWindowTest : public testsupport::DesktopTest {
protected:
    void Prepare() override
    {
        Settings.QtyDecimals = 2;
        Settings.AmountDecimals = 2;
        WritePictures(db->folder());
        // With a company name, a product group, an article and a customer the
        // first-steps assistant stays closed.
        db->Execute("UPDATE Firmenstamm SET Name1 = 'Muster GmbH'");
        db->Insert("Kunden", {{"Kundennummer", "K1"}});
        db->Insert("Warengruppen", {{"WG", "WG1"}, {"WGMwst", "20"}});
        db->Insert("Warengruppen", {{"WG", "WG2"}, {"WGMwst", "10"}});
        db->Insert("Artikelattribute", {{"Attribut", "Farbe"}});
        db->Insert("Artikel", {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "Schraube"}, {"ArtWG", "WG1"},
                               {"VK", "1,50"}, {"EK", "0.80"}, {"ME", "Stk"}, {"Lagerstand", "5"},
                               {"Lagerplatz", "R1"}, {"EAN", "4001"}});
        db->Insert("Lagerplatz", {{"Lagerbezeichnung", "R1"}, {"Artikelnummer", "A1"}, {"Lagerstand_U", "5"}});
        db->Insert("Artikel", {{"Artikelnummer", "A2"}, {"Artikelbezeichnung", "Mutter"}, {"Lagerstand", "3"}});
        testsupport::SeedCountedStock(*db, "A1", "5", "R1");
        testsupport::SeedCountedStock(*db, "A2", "3");
    }
    // Most tests save articles without a product group on their way; the
    // question about it is answered "Ja" unless a test is about it.
    void Open(bool agreeWithoutGroup = true)
    {
        if (agreeWithoutGroup)
            AgreeToArticlesWithoutGroup();
        loop::RunCommand(CmdArticleMaster);
        scenario::Pump();
        ASSERT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
    }
    // Types a number into the number field and leaves it.
    void EnterNumber(const QString& number)
    {
        scenario::Type(ArticleNumberField, number);
        ui::FocusControl(ArticleDescriptionEditor);
        Run();
    }
    void Save()
    {
        scenario::Click(ArticleOk);
        Run();
    }
    // Takes up `number` again (Yes to leaving the article shown), gives it
    // the storage place `place` (empty: the field emptied) and saves with
    // `answers` to the questions before the closing message.
    void SavePlace(const QString& number, const QString& place, std::initializer_list<int> answers = {})
    {
        scenario::Answer(ui::ReplyYes);
        EnterNumber(number);
        if (place.isEmpty())
            ui::SetControlText(ArticlePlaceField, QString());
        else
            scenario::Type(ArticlePlaceField, place);
        Run();
        for (int reply : answers)
            scenario::Answer(reply);
        scenario::Answer(ui::ReplyOK);
        Save();
    }
    QString Column(const QString& column, const QString& number)
    {
        return db->Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Artikel WHERE Artikelnummer = ?"),
                         {number});
    }
};

TEST_F(ArticleWindowTest, OpensWithListChoicesAndIdleOk)
{
    Open();
    EXPECT_EQ(UiState.CurrentChildWindow, ArticleMasterWindowNo);
    EXPECT_EQ(scenario::Rows(ArticleList), 2);
    EXPECT_EQ(scenario::Row(ArticleList, 0), (QStringList{"A1", "Schraube", "5.00", "0.00", "0.00"}));
    EXPECT_EQ(ui::ComboEntryCount(ArticleGroupCombo), 2);
    EXPECT_EQ(ui::ComboEntryCount(ArticleAttribute1Combo), 2); // "Farbe" and the empty entry
    EXPECT_FALSE(scenario::Enabled(ArticleOk));
    EXPECT_TRUE(scenario::Visible(ArticleIdleOk));
    EXPECT_FALSE(scenario::Enabled(ArticleAttribute1Combo));
    EXPECT_EQ(scenario::Text(ArticleUnitField), QStringLiteral("Stk"));
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Stammdaten Artikel"));
    EXPECT_EQ(scenario::Focused(), ArticleNumberField);
    EXPECT_EQ(UiState.TabOrder[13], ArticleSearchButton);
}

TEST_F(ArticleWindowTest, ListLeavesOutVariantsAndShowsAtMost299)
{
    db->Execute("DELETE FROM Lagerplatz");
    db->Execute("DELETE FROM Artikel");
    db->Execute("BEGIN");
    for (int i = 0; i < 350; ++i) {
        const QString number = (i % 35 == 0 ? QStringLiteral("*V") : QStringLiteral("N")) + QString::number(i);
        // The article without stock keeping holds none.
        const bool kept = i != 1;
        db->Insert("Artikel", {{"Artikelnummer", number}, {"Mindestbestand", kept ? "1" : "kein Bestand"},
                               {"Lagerstand", kept ? "12.5" : "0"}});
        if (kept)
            testsupport::SeedCountedStock(*db, number, "12.5");
    }
    db->Execute("COMMIT");
    Open();
    ASSERT_EQ(scenario::Rows(ArticleList), 299);
    EXPECT_EQ(scenario::Cell(ArticleList, 0, 0), QStringLiteral("N1"));
    EXPECT_EQ(scenario::Cell(ArticleList, 0, 2), QString()); // no stock keeping
    EXPECT_EQ(scenario::Cell(ArticleList, 1, 2), QStringLiteral("12.50"));
    for (const QString& number : scenario::Column(ArticleList, 0))
        EXPECT_FALSE(number.startsWith(QLatin1Char('*')));
}

TEST_F(ArticleWindowTest, NewArticleIsInsertedWithWrappedTextPointPricesAndFirstPlace)
{
    Open();
    EnterNumber("neu1");
    EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("NEU1")); // shown as it is stored
    EXPECT_TRUE(scenario::Enabled(ArticleOk));
    EXPECT_FALSE(scenario::Visible(ArticleIdleOk));
    scenario::Type(ArticleDescriptionEditor, QString(30, 'a') + QStringLiteral(" ") + QString(30, 'b'));
    scenario::Type(ArticleSalesPriceField, "12,5");
    scenario::Type(ArticlePurchasePriceField, "7,25");
    scenario::Type(ArticlePlaceField, "R9");
    scenario::ChooseEntry(ArticleGroupCombo, 1);
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("NEU1 wurde angelegt"));
    EXPECT_EQ(Column("Artikelbezeichnung", "NEU1"), QString(30, 'a') + QStringLiteral("\n") + QString(30, 'b'));
    EXPECT_EQ(Column("VK", "NEU1"), QStringLiteral("12.50"));
    EXPECT_EQ(Column("EK", "NEU1"), QStringLiteral("7.25"));
    EXPECT_EQ(Column("ArtWG", "NEU1"), QStringLiteral("WG2"));
    EXPECT_EQ(Column("Lagerplatz", "NEU1"), QStringLiteral("R9"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'NEU1' AND Lagerbezeichnung = 'R9'"),
              QStringLiteral("1"));
    // The window is reset and the list has the new row.
    EXPECT_EQ(scenario::Text(ArticleNumberField), QString());
    EXPECT_EQ(scenario::Text(ArticleUnitField), QStringLiteral("Stk"));
    EXPECT_FALSE(scenario::Enabled(ArticleOk));
    EXPECT_EQ(scenario::Cell(ArticleList, 2, 0), QStringLiteral("NEU1"));
}

// An article without a product group is sold at 0 % VAT: the save asks
// first; "Nein" stores nothing and keeps what was typed, "Ja" stores it.
TEST_F(ArticleWindowTest, AnArticleWithoutAGroupIsSavedOnlyAfterTheQuestion)
{
    Open(false);
    EnterNumber("neu2");
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Montage"));
    scenario::Type(ArticleSalesPriceField, "45");
    Run();
    ASSERT_EQ(scenario::Text(ArticleGroupCombo), QString());
    scenario::Answer(ui::ReplyNo);
    Save();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Artikel NEU2 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft.\n\rTrotzdem speichern?"));
    EXPECT_NE(scenario::LastMessage().flags & 256, 0) << "\"Nein\" is the button Return presses";
    EXPECT_EQ(db->Count("Artikel"), 2);
    EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("NEU2"));
    EXPECT_EQ(scenario::Text(ArticleDescriptionEditor), QStringLiteral("Montage"));
    EXPECT_EQ(scenario::Focused(), ArticleGroupCombo);
    if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty())
        scenario::Screenshot(ArticleMasterWindowNo, QString::fromLocal8Bit(dir) + QStringLiteral("/article_without_group.png"));

    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("NEU2 wurde angelegt"));
    EXPECT_EQ(Column("ArtWG", "NEU2"), QString());
    EXPECT_EQ(Column("VK", "NEU2"), QStringLiteral("45.00"));
}

TEST_F(ArticleWindowTest, ExistingArticleIsUpdatedAfterYes)
{
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("4001"); // the EAN of A1
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?"));
    EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(ArticleSalesPriceField), QStringLiteral("1.50"));
    EXPECT_EQ(scenario::Text(ArticleGroupCombo), QStringLiteral("WG1"));
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Schraube M5"));
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube M5"));
    EXPECT_EQ(db->Count("Artikel"), 2);
    EXPECT_EQ(scenario::Cell(ArticleList, 0, 1), QStringLiteral("Schraube M5"));
    EXPECT_EQ(scenario::Cell(ArticleList, 0, 2), QStringLiteral("5.00"));
}

// Blanks around a typed number are no part of it: the stored article is
// offered, by its number as by its EAN. A no-break space pasted with the
// number (from a web page or a spreadsheet cell) is such a blank too: kept,
// it would make a second "A1" that looks like the first.
TEST_F(ArticleWindowTest, BlanksAroundTheNumberAreNoPartOfIt)
{
    Open();
    for (const char* typed : {" a1 ", "4001  ", "A1\u00a0", "\u00a0a1"}) {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyYes);
        EnterNumber(QString::fromUtf8(typed));
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?")})
            << typed;
        EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("A1")) << typed;
        EXPECT_EQ(scenario::Text(ArticleSalesPriceField), QStringLiteral("1.50")) << typed;
    }
    // A variant's number is made of keys: blanks around each value are no
    // part of it either.
    db->Insert("Artikel", {{"Artikelnummer", "*A1*ROT**"}, {"Artikelbezeichnung", "Schraube\rFarbe: rot"},
                           {"ArtWG", "WG1"}, {"VK", "1.50"}});
    for (const char* typed : {"*a1*rot **", "*A1* Rot\u00a0**"}) {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyYes);
        EnterNumber(QString::fromUtf8(typed));
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?")})
            << typed;
        EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("*A1*ROT**")) << typed;
    }
}

// An article number with a character the Windows code page lacks is refused
// at the field, naming it, before anything is stored: "Zł1" and "Zğ1" never
// meet as one stored "Z?1". The code page's own letters are kept and the
// number upper-cased by its rule ("maß-1" is "MAß-1", "µf-10" is "µF-10").
TEST_F(ArticleWindowTest, NumbersAreTakenByTheOneKeyRule)
{
    Open();
    for (const char* typed : {"Zł1", "Zğ1"}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        EnterNumber(QString::fromUtf8(typed));
        const QString refusal = KeyRefusal(QStringLiteral("Artikelnummer"), QString::fromUtf8(typed));
        ASSERT_FALSE(refusal.isEmpty());
        EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
        EXPECT_EQ(scenario::Text(ArticleNumberField), QString::fromUtf8(typed)); // kept as typed
        EXPECT_FALSE(scenario::Enabled(ArticleOk));
        EXPECT_EQ(db->Count("Artikel"), 2);
        ui::SetControlText(ArticleNumberField, QString());
        Run();
    }
    for (const auto& [typed, stored] : {std::pair{"maß-1", "MAß-1"}, std::pair{"µf-10", "µF-10"}}) {
        SCOPED_TRACE(typed);
        scenario::ClearDialogs();
        EnterNumber(QString::fromUtf8(typed));
        EXPECT_EQ(scenario::Text(ArticleNumberField), QString::fromUtf8(stored));
        scenario::Type(ArticleDescriptionEditor, QStringLiteral("Teil"));
        Run();
        scenario::Answer(ui::ReplyOK);
        Save();
        EXPECT_EQ(scenario::LastMessage().text, QString::fromUtf8(stored) + QStringLiteral(" wurde angelegt"));
        EXPECT_EQ(Column("Artikelbezeichnung", stored), QStringLiteral("Teil"));
    }
    // The supplier is named by its number as the supplier window stores it,
    // so that the order proposal by supplier finds the article.
    db->Insert("Lieferanten", {{"LiefNr", "L7"}, {"Name1", "Holz AG"}});
    scenario::ClearDialogs();
    EnterNumber(QStringLiteral("N7"));
    scenario::Type(ArticleSupplierField, QStringLiteral(" l7 "));
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("N7 wurde angelegt"));
    EXPECT_EQ(Column("Lieferant", "N7"), QStringLiteral("L7"));
}

// The preferred storage place is a key too (a place row is made from it): a
// character the code page lacks is refused at the place field, the article
// is not stored, and what was typed stays.
TEST_F(ArticleWindowTest, APlaceOutsideTheCodePageIsRefusedAtItsField)
{
    Open();
    EnterNumber(QStringLiteral("N8"));
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Teil"));
    scenario::Type(ArticlePlaceField, QString::fromUtf8("Regał 1"));
    scenario::ChooseEntry(ArticleGroupCombo, 1);
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{KeyRefusal(QStringLiteral("Lagerplatz"), QString::fromUtf8("Regał 1"))});
    EXPECT_EQ(scenario::Focused(), ArticlePlaceField);
    EXPECT_EQ(scenario::Text(ArticlePlaceField), QString::fromUtf8("Regał 1"));
    EXPECT_EQ(db->Count("Artikel"), 2);
    EXPECT_EQ(db->Count("Lagerplatz"), 1); // the fixture's R1 of A1
}

TEST_F(ArticleWindowTest, NoToTheChangeQuestionEmptiesTheNumber)
{
    Open();
    scenario::Answer(ui::ReplyNo);
    EnterNumber("A1");
    EXPECT_EQ(scenario::Text(ArticleNumberField), QString());
    EXPECT_FALSE(scenario::Enabled(ArticleOk));
    EXPECT_TRUE(scenario::Visible(ArticleIdleOk));
}

// Another handler loading a different article between the take-up and the
// save (the Delete key on the list does) must not turn the save of a new
// article into an update.
TEST_F(ArticleWindowTest, SaveFollowsTheWindowsOwnStateNotTheLastLookup)
{
    Open();
    EnterNumber("NEU2");
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Neu"));
    Run();
    ASSERT_EQ(LoadArticle(QStringLiteral("A1")), RecordLoad::Found); // what the Delete key's handler leaves behind
    ASSERT_EQ(RecordLookup.RecordFound, 1);
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("NEU2 wurde angelegt"));
    EXPECT_EQ(Column("Artikelbezeichnung", "NEU2"), QStringLiteral("Neu"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube"));

    // The same for an article taken up for change: the save updates that
    // article, whatever was loaded meanwhile.
    scenario::DoubleClickListRow(ArticleList, 1); // A2
    Run();
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Mutter M5"));
    Run();
    ASSERT_EQ(LoadArticle(QStringLiteral("A1")), RecordLoad::Found);
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A2 wurde geändert"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A2"), QStringLiteral("Mutter M5"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube"));
}

TEST_F(ArticleWindowTest, UpdateOfAnArticleDeletedMeanwhileIsRefused)
{
    Open();
    scenario::DoubleClickListRow(ArticleList, 1); // A2
    Run();
    ASSERT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("A2"));
    db->Execute("DELETE FROM Artikel WHERE Artikelnummer = 'A2'"); // another workstation
    scenario::Answer(ui::ReplyOK);
    Save();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Artikel A2 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << text.toStdString();
    EXPECT_FALSE(scenario::MessageTexts().contains(QStringLiteral("A2 wurde geändert")));
    EXPECT_EQ(db->Count("Artikel"), 1);
}

TEST_F(ArticleWindowTest, StoragePlaceChangesAddRemoveAndKeep)
{
    Open();
    // A new place for A1: a row without stock; the old row stays.
    SavePlace("A1", "R2");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("2"));
    EXPECT_EQ(db->Value("SELECT Lagerstand_U FROM Lagerplatz WHERE Lagerbezeichnung = 'R2'"), QString());
    // Back to R1, which has a row: no row added.
    SavePlace("A1", "R1");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("2"));
    // Emptied and Esc (Cancel): nothing is saved, the form keeps the entry.
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    ui::SetControlText(ArticlePlaceField, QString());
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyCancel); // what Esc answers
    Save();
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("ACHTUNG: Der Lagerplatz für diesen Artikel wurde entfernt!")));
    EXPECT_EQ(scenario::LastMessage().flags & 0x0F, ui::MessageYesNoCancel) << "Esc must have a Cancel to answer";
    EXPECT_EQ(Column("Lagerplatz", "A1"), QStringLiteral("R1"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("2"));
    EXPECT_EQ(scenario::Text(ArticleNumberField), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(ArticlePlaceField), QString());
    // Emptied and No: the old place is saved again.
    SavePlace("A1", QString(), {ui::ReplyNo});
    EXPECT_TRUE(scenario::MessageTexts().at(scenario::MessageTexts().size() - 2).startsWith(
        QStringLiteral("ACHTUNG: Der Lagerplatz für diesen Artikel wurde entfernt!")));
    EXPECT_EQ(Column("Lagerplatz", "A1"), QStringLiteral("R1"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("2"));
    // Emptied and Yes: every place row goes, the total stock stays.
    SavePlace("A1", QString(), {ui::ReplyYes});
    EXPECT_EQ(Column("Lagerplatz", "A1"), QString());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("0"));
    EXPECT_EQ(Column("Lagerstand", "A1"), QStringLiteral("5"));
}

// Another workstation makes a count list of every article, as its
// "Zählliste NEU" does; prints "done".
TEST(CountListWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the storage place removal test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const stock::CountTargetsRead now = stock::ReadCountTargetsNow(2);
    const stock::CountListResult written =
        now.ok ? stock::ReplaceCountList(now.rows, [](int) { return true; }) : stock::CountListResult();
    std::cout << (written.outcome == stock::CountListWrite::Written ? "done" : "failed count list") << std::endl;
    platform::db::CloseDatabase(0);
}

// The places of A1 removed in the article window (another workstation made
// a count list with A1 at R1 and R2 before): the count list names them no
// more and counts A1 as a whole, with its stock as target.
TEST_F(ArticleWindowTest, RemovedPlacesLeaveTheCountList)
{
    db->Insert("Lagerplatz", {{"Lagerbezeichnung", "R2"}, {"Artikelnummer", "A1"}});
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("CountListWorkstation.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    ASSERT_EQ(db->Value("SELECT group_concat(Lagerplatz_I, '+') FROM Zaehlliste WHERE ArtNr = 'A1'"),
              QStringLiteral("R1+R2"));
    const QString value = db->Value("SELECT Wert FROM Zaehlliste WHERE ArtNr = 'A1' AND Lagerplatz_I = 'R1'");
    Open();
    SavePlace("A1", QString(), {ui::ReplyYes});
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A1'"), QStringLiteral("0"));
    const auto rows = db->Rows("SELECT ArtNr, Artikelbezeichnung, Sollbestand, Wert, IFNULL(Lagerplatz_I, '') "
                               "FROM Zaehlliste ORDER BY rowid");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].second, QStringLiteral("A2"));
    EXPECT_EQ(rows[1][0].second, QStringLiteral("A1"));
    EXPECT_EQ(rows[1][1].second, QStringLiteral("Schraube"));
    EXPECT_EQ(rows[1][2].second, QStringLiteral("5.00"));
    EXPECT_EQ(rows[1][3].second, value);
    EXPECT_EQ(rows[1][4].second, QString());
}

TEST_F(ArticleWindowTest, FirstPlaceOfAnExistingArticleHoldsItsStock)
{
    db->Execute("UPDATE Artikel SET Lagerplatz = '' WHERE Artikelnummer = 'A2'");
    Open();
    SavePlace("A2", "R5");
    EXPECT_EQ(db->Value("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A2' AND Lagerbezeichnung = 'R5'"),
              QStringLiteral("3"));
}

TEST_F(ArticleWindowTest, AFirstPlaceThatHasARowAlreadyKeepsItsOneRow)
{
    // A receipt put 2 of A2's 3 onto R5 before A2 had a preferred place.
    db->Insert("Lagerplatz", {{"Lagerbezeichnung", "R5"}, {"Artikelnummer", "A2"}, {"Lagerstand_U", "2.00"}});
    Open();
    SavePlace("A2", "R5");
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A2 wurde geändert"));
    EXPECT_EQ(Column("Lagerplatz", "A2"), QStringLiteral("R5"));
    // Its one row takes the stock no place held yet: the places hold A2's 3.
    EXPECT_EQ(db->Value("SELECT group_concat(Lagerstand_U) FROM Lagerplatz WHERE Artikelnummer = 'A2' AND Lagerbezeichnung = 'R5'"),
              QStringLiteral("3"));
}

// Stock 9 of which place Z1 holds 4: a new preferred place R5 gets the 5
// that no place holds, so the places add up to the stock.
TEST_F(ArticleWindowTest, APreferredPlaceGetsOnlyTheStockNoOtherPlaceHolds)
{
    db->Execute("UPDATE Artikel SET Lagerstand = '9.00' WHERE Artikelnummer = 'A2'");
    db->Execute("DELETE FROM Lager WHERE ArtNr = 'A2'");
    testsupport::SeedCountedStock(*db, "A2", "9.00");
    db->Insert("Lagerplatz", {{"Lagerbezeichnung", "Z1"}, {"Artikelnummer", "A2"}, {"Lagerstand_U", "4.00"}});
    Open();
    SavePlace("A2", "R5");
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A2 wurde geändert"));
    EXPECT_EQ(db->Value("SELECT Lagerstand_U FROM Lagerplatz WHERE Artikelnummer = 'A2' AND Lagerbezeichnung = 'R5'"),
              QStringLiteral("5.00"));
    EXPECT_EQ(db->Value("SELECT SUM(Lagerstand_U) FROM Lagerplatz WHERE Artikelnummer = 'A2'"), QStringLiteral("9.0"));
    EXPECT_EQ(Column("Lagerstand", "A2"), QStringLiteral("9.00"));
}

// The decimals of a quantity set to none while A2's stock and places hold
// halves (stored while two were set): giving, changing or removing A2's place
// moves no figure by a rounding, so its places still add up to its stock
// and a count list counts what it holds.
TEST_F(ArticleWindowTest, APlaceGivenChangedOrRemovedKeepsTheFiguresAsStored)
{
    const struct {
        const char* name;
        const char* place;   // typed into the place field ("" empties it)
        const char* before;  // A2's preferred place before
        const char* r5Stock; // R5's figure after ("-": no row)
        const char* z1Stock; // Z1's figure after ("-": no row)
        const char* target;  // the count list's target of A2 after ("-": unchecked)
    } cases[] = {
        {"first place", "R5", "", "2.5", "1.00", "-"},
        {"first place typed in other case, its row holding a half", "r5", "", "2.5", "1.00", "-"},
        {"place changed", "R5", "Z1", "", "3.50", "-"},
        {"place removed, a count list naming its places", "", "Z1", "-", "-", "3.5"},
    };
    db->Execute("DELETE FROM Lager WHERE ArtNr = 'A2'");
    testsupport::SeedCountedStock(*db, "A2", "3.50");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings.QtyDecimals = 2;
        db->Execute("DELETE FROM Lagerplatz WHERE Artikelnummer = 'A2'");
        db->Execute("DELETE FROM Zaehlliste");
        db->Execute("UPDATE Artikel SET Lagerstand = '3.50', Lagerplatz = ? WHERE Artikelnummer = 'A2'",
                    {QString::fromUtf8(c.before)});
        db->Insert("Lagerplatz", {{"Lagerbezeichnung", "Z1"}, {"Artikelnummer", "A2"}, {"Lagerstand_U", "1.00"}});
        if (QString::fromUtf8(c.name).contains(QStringLiteral("half")))
            db->Insert("Lagerplatz", {{"Lagerbezeichnung", "R5"}, {"Artikelnummer", "A2"}, {"Lagerstand_U", "0.50"}});
        else if (QString::fromUtf8(c.before) == QStringLiteral("Z1"))
            db->Execute("UPDATE Lagerplatz SET Lagerstand_U = '3.50' WHERE Artikelnummer = 'A2'");
        if (QString::fromUtf8(c.target) != QStringLiteral("-")) {
            const stock::CountTargetsRead now = stock::ReadCountTargetsNow(2);
            ASSERT_TRUE(now.ok);
            ASSERT_EQ(stock::ReplaceCountList(now.rows, [](int) { return true; }).outcome, stock::CountListWrite::Written);
        }
        Settings.QtyDecimals = 0;
        if (ui::WindowExists(ArticleMasterWindowNo))
            loop::CloseWindowAndShowInfoCenter(ArticleMasterWindowNo);
        scenario::ClearDialogs();
        Open();
        if (*c.place == '\0')
            SavePlace("A2", QString(), {ui::ReplyYes});
        else
            SavePlace("A2", QString::fromUtf8(c.place));
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A2 wurde geändert"));
        const auto placeStock = [this](const char* place) {
            const QString stock = db->Value("SELECT IFNULL(Lagerstand_U, '') FROM Lagerplatz WHERE Artikelnummer = 'A2' "
                                            "AND Lagerbezeichnung = ?",
                                            {QString::fromUtf8(place)});
            return db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A2' AND Lagerbezeichnung = ?",
                             {QString::fromUtf8(place)})
                           == QStringLiteral("0")
                       ? QStringLiteral("-")
                       : stock;
        };
        EXPECT_EQ(placeStock("R5"), QString::fromUtf8(c.r5Stock));
        EXPECT_EQ(placeStock("Z1"), QString::fromUtf8(c.z1Stock));
        EXPECT_EQ(Column("Lagerstand", "A2"), QStringLiteral("3.50"));
        if (QString::fromUtf8(c.target) != QStringLiteral("-")) {
            EXPECT_EQ(db->Value("SELECT Sollbestand FROM Zaehlliste WHERE ArtNr = 'A2'"), QString::fromUtf8(c.target));
        }
    }
}

// The other workstation deletes article A3 as the article window's Delete
// key does.
TEST(ArticleDeletingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the article window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    DeleteTarget target;
    target.list = DeleteList::Articles;
    target.key = QStringLiteral("A3");
    const DeleteResult deleted = DeleteRecord(target);
    std::cout << (deleted.outcome == DeleteOutcome::Deleted ? "done" : "failed delete") << std::endl;
    platform::db::CloseDatabase(0);
}

// The article was deleted at another workstation while it was shown: its
// save is refused, and nothing of it is stored: no place row, no attribute name.
TEST_F(ArticleWindowTest, AFailedSaveStoresNothingOfTheArticle)
{
    db->Insert("Artikel", {{"Artikelnummer", "A3"}, {"Artikelbezeichnung", "Scheibe"}});
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A3");
    scenario::Type(ArticlePlaceField, "R9");
    scenario::Click(ArticleAttributesCheck);
    Run();
    scenario::Type(ArticleAttribute1Combo, "Breite");
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("ArticleDeletingWorkstation.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    Save();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Artikel A3 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << text.toStdString();
    EXPECT_EQ(scenario::MessageTexts().size(), 2); // the question and this failure, no place failure
    EXPECT_EQ(db->Count("Artikel"), 2);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Lagerplatz WHERE Artikelnummer = 'A3'"), QStringLiteral("0"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut = 'Breite'"), QStringLiteral("0"));
    // What was typed stays for another try.
    EXPECT_EQ(scenario::Text(ArticlePlaceField), QStringLiteral("R9"));
}

TEST(GroupDeletingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the article window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    DeleteTarget target;
    target.list = DeleteList::ProductGroups;
    target.key = QStringLiteral("WG2");
    const DeleteResult deleted = DeleteRecord(target);
    std::cout << (deleted.outcome == DeleteOutcome::Deleted ? "done" : "failed delete") << std::endl;
    platform::db::CloseDatabase(0);
}

// An article may hold a group no stored row has (older data) and a
// supplier deleted (as the supplier list's Delete key deletes) after the
// article took it up in this window. The form shows them and a save that
// leaves them keeps them; the group box never offers that group for
// another article. A supplier number given anew names a stored supplier,
// else the save is refused with a word and nothing is stored.
TEST_F(ArticleWindowTest, AValueNoStoredRowHasIsKeptButNeverGiven)
{
    db->Insert("Lieferanten", {{"LiefNr", "L1"}, {"Name1", "Holz AG"}});
    Open();
    const auto groups = [] {
        QStringList texts;
        for (int i = 0; i < ui::ComboEntryCount(ArticleGroupCombo); ++i)
            texts << ui::ComboEntryText(ArticleGroupCombo, i);
        return texts;
    };
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    scenario::Type(ArticleSupplierField, QStringLiteral("l1"));
    scenario::Answer(ui::ReplyOK);
    Save();
    ASSERT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
    ASSERT_EQ(Column("Lieferant", "A1"), QStringLiteral("L1"));
    // The supplier deleted by an older release, which did not refuse a
    // supplier that articles name.
    db->Execute("DELETE FROM Lieferanten WHERE LiefNr = 'L1'");
    db->Execute("UPDATE Artikel SET ArtWG = 'WG9' WHERE Artikelnummer = 'A1'");

    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EXPECT_EQ(scenario::Text(ArticleGroupCombo), QStringLiteral("WG9"));
    EXPECT_EQ(scenario::Text(ArticleSupplierField), QStringLiteral("L1"));
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Schraube M6"));
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube M6"));
    EXPECT_EQ(Column("ArtWG", "A1"), QStringLiteral("WG9"));
    EXPECT_EQ(Column("Lieferant", "A1"), QStringLiteral("L1"));
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("WG1"), QStringLiteral("WG2")}));

    // Taken up again, then a new number entered from the form: the group is
    // not carried over, and a supplier number no supplier has is refused.
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EnterNumber("N5");
    EXPECT_EQ(groups(), (QStringList{QStringLiteral("WG1"), QStringLiteral("WG2")}));
    EXPECT_EQ(scenario::Text(ArticleGroupCombo), QString());
    scenario::ChooseEntry(ArticleGroupCombo, 0);
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Im Feld \"Lieferant\" ist \"L1\" nicht zulässig: "
                                                                   "Dieser Lieferant ist nicht angelegt.")});
    EXPECT_EQ(db->Count("Artikel"), 2);
    EXPECT_EQ(scenario::Focused(), ArticleSupplierField);
    EXPECT_EQ(scenario::Text(ArticleDescriptionEditor), QStringLiteral("Schraube M6"));
    scenario::Type(ArticleSupplierField, QString());
    scenario::Type(ArticleEanField, QString()); // A1's EAN names A1 alone
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("N5 wurde angelegt"));
    EXPECT_EQ(Column("ArtWG", "N5"), QStringLiteral("WG1"));
}

// An EAN names one article: the till and every article field take the
// first article holding a scanned EAN, so a second article with it would be
// picked blindly. The save of an EAN another article holds is refused at
// the EAN field, everything typed stays; an article that keeps the EAN it
// holds (older data holding it twice) is saved as before.
TEST_F(ArticleWindowTest, AnEanAnotherArticleHoldsIsRefused)
{
    Open();
    const QString refusal = EanHeldText(QStringLiteral("4001"), QStringLiteral("A1"));
    EXPECT_EQ(refusal, QString::fromUtf8("Die EAN-Nummer „4001“ ist bereits dem Artikel A1 zugeordnet.\n\rEine "
                                         "EAN-Nummer kann nur einem Artikel gehören, sonst findet die Kasse beim "
                                         "Scannen nur einen der Artikel."));
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A2");
    scenario::Type(ArticleEanField, QStringLiteral("4001"));
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Mutter M5"));
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
    EXPECT_EQ(Column("EAN", "A2"), QString());
    EXPECT_EQ(Column("Artikelbezeichnung", "A2"), QStringLiteral("Mutter"));
    EXPECT_EQ(scenario::Focused(), ArticleEanField);
    EXPECT_EQ(scenario::Text(ArticleDescriptionEditor), QStringLiteral("Mutter M5"));
    // Blanks around the code (a pasted no-break space) are none of it.
    for (const QString& padded : {QStringLiteral("\u00A04001"), QStringLiteral("4001 ")}) {
        scenario::Type(ArticleEanField, padded);
        Run();
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Save();
        EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
        EXPECT_EQ(Column("EAN", "A2"), QString());
    }

    // Another article's number is no EAN for this one (a scan of it finds
    // that article by its number).
    scenario::Type(ArticleEanField, QStringLiteral("a1"));
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QString::fromUtf8("Die EAN-Nummer „a1“ ist die Artikelnummer des Artikels A1.\n\rEine "
                                            "EAN-Nummer kann nur einem Artikel gehören, sonst findet die Kasse beim "
                                            "Scannen nur einen der Artikel.")});
    EXPECT_EQ(Column("EAN", "A2"), QString());

    // A new article alike; another EAN is stored.
    EnterNumber("N5");
    scenario::ChooseEntry(ArticleGroupCombo, 0);
    scenario::Type(ArticleEanField, QStringLiteral("4001"));
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
    EXPECT_EQ(db->Count("Artikel"), 2);
    scenario::Type(ArticleEanField, QStringLiteral("4002"));
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("N5 wurde angelegt"));
    EXPECT_EQ(Column("EAN", "N5"), QStringLiteral("4002"));

    // Older data: A2 holds A1's EAN too; A1 keeps it in a change of its text.
    db->Execute("UPDATE Artikel SET EAN = '4001' WHERE Artikelnummer = 'A2'");
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Schraube M6"));
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
    EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube M6"));
}

// The group chosen for an article was deleted at another workstation
// before the save: the article is not stored (it would sell without a VAT
// rate), the user is told, and the choice offers the groups as stored now.
// The new article and a change of a stored one alike.
TEST_F(ArticleWindowTest, AGroupDeletedMeanwhileIsRefused)
{
    Open();
    for (const bool change : {false, true}) {
        if (change) // made again after the first round's deletion
            db->Execute("INSERT INTO Warengruppen (WG, WGMwst) VALUES ('WG2', '10')");
        ui::ClearComboEntries(ArticleGroupCombo);
        for (const char* group : {"WG1", "WG2"})
            ui::AddComboEntry(ArticleGroupCombo, QString::fromUtf8(group));
        if (change) {
            scenario::Answer(ui::ReplyYes);
            EnterNumber("A2");
        } else {
            EnterNumber("neu1");
        }
        scenario::ChooseEntry(ArticleGroupCombo, 1);
        Run();
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("GroupDeletingWorkstation.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Save();
        const QString number = change ? QStringLiteral("A2") : QStringLiteral("NEU1");
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Die Warengruppe WG2 ist nicht mehr vorhanden (inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                 "gelöscht).\n\rArtikel ")
                      + number + QStringLiteral(" wurde nicht gespeichert. Bitte wählen Sie eine vorhandene Warengruppe."));
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE ArtWG = 'WG2'"), QStringLiteral("0")) << change;
        if (!change) {
            EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'NEU1'"), QStringLiteral("0"));
        }
        EXPECT_EQ(ui::ComboEntryCount(ArticleGroupCombo), 1);
        EXPECT_EQ(scenario::Text(ArticleNumberField), number); // what was typed stays
        // A stored group saves as before.
        scenario::ChooseEntry(ArticleGroupCombo, 0);
        Run();
        scenario::Answer(ui::ReplyOK);
        Save();
        EXPECT_EQ(scenario::LastMessage().text, number + (change ? QStringLiteral(" wurde geändert")
                                                                  : QStringLiteral(" wurde angelegt")));
        EXPECT_EQ(Column("ArtWG", number), QStringLiteral("WG1"));
    }
}

// Prices and the minimum stock that are no number are refused before
// anything is stored; the field keeps what was typed.
TEST_F(ArticleWindowTest, APriceThatIsNoNumberIsRefused)
{
    const struct {
        int field;
        const char* typed;
        const char* name;
    } cases[] = {{ArticleSalesPriceField, "abc", "Verkaufspreis"},
                 {ArticlePurchasePriceField, "1,2,3", "Einkaufspreis"},
                 {ArticleMinimumStockField, "viel", "Mindestbestand"}};
    Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EnterNumber("N1");
        scenario::Type(c.field, QString::fromLatin1(c.typed));
        scenario::Answer(ui::ReplyOK);
        Save();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Im Feld \"") + QString::fromLatin1(c.name)
                                                            + QStringLiteral("\" steht keine gültige Zahl: \"")
                                                            + QString::fromLatin1(c.typed)))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'N1'"), QStringLiteral("0"));
        EXPECT_EQ(scenario::Text(c.field), QString::fromLatin1(c.typed));
        ui::SetControlText(c.field, QString());
    }
    // "kein Bestand" is no number, but the minimum of an article without stock keeping.
    scenario::Click(ArticleNoStockCheck);
    Run();
    scenario::Type(ArticleSalesPriceField, "2,5");
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("N1 wurde angelegt"));
    EXPECT_EQ(Column("VK", "N1"), QStringLiteral("2.50"));
}

// An imported price holds the bytes the article window stores for the same
// figure, however the file writes it ("2.5", "2,5", "2.50"), so that an
// export imported again is what the window would have written.
TEST_F(ArticleWindowTest, AnImportedPriceIsStoredAsTheWindowStoresIt)
{
    Open();
    EnterNumber("N1");
    scenario::Type(ArticleSalesPriceField, "2,5");
    scenario::Type(ArticlePurchasePriceField, "1.2");
    scenario::Answer(ui::ReplyOK);
    Save();
    ASSERT_EQ(scenario::LastMessage().text, QStringLiteral("N1 wurde angelegt"));
    const QString windowVk = Column("VK", "N1");
    const QString windowEk = Column("EK", "N1");
    EXPECT_EQ(windowVk, QStringLiteral("2.50"));

    const QString path = db->folder() + QStringLiteral("import.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Artikelnummer;VK;EK\r\nI1;2.5;1.2\r\nI2;2,5;1,20\r\nI3;2.50;1.20\r\n");
    file.close();
    const QStringList header{QStringLiteral("Artikelnummer"), QStringLiteral("VK"), QStringLiteral("EK")};
    const transfer::ImportFile read = transfer::ReadImportFile(path, header, QStringLiteral("Artikel"),
                                                               FieldDecimals{2, 2});
    ASSERT_EQ(read.failedLine, 0) << read.problem.toStdString();
    ASSERT_TRUE(transfer::ImportRecords(0, QStringLiteral("Artikel"), read.header, read.records, DataRights::Every()).ok);
    for (const char* number : {"I1", "I2", "I3"}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Column("VK", QString::fromLatin1(number)), windowVk);
        EXPECT_EQ(Column("EK", QString::fromLatin1(number)), windowEk);
    }
}

// A purchase price below 0 is refused before anything is stored, for a new
// article and a changed one; the field keeps what was typed. A sales price
// below 0 stays allowed (a deposit taken back).
TEST_F(ArticleWindowTest, APurchasePriceBelowZeroIsRefused)
{
    Open();
    for (const char* number : {"N1", "A1"}) {
        SCOPED_TRACE(number);
        if (QString::fromLatin1(number) == QStringLiteral("A1"))
            scenario::Answer(ui::ReplyYes); // change the stored article
        EnterNumber(QString::fromLatin1(number));
        scenario::Type(ArticlePurchasePriceField, "-0,80");
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Save();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Im Feld \"Einkaufspreis\" ist \"-0,80\" nicht zulässig: "
                                             "der Betrag darf nicht negativ sein.")});
        EXPECT_EQ(scenario::Text(ArticlePurchasePriceField), QStringLiteral("-0,80"));
        EXPECT_EQ(scenario::Focused(), ArticlePurchasePriceField);
    }
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'N1'"), QStringLiteral("0"));
    EXPECT_EQ(Column("EK", "A1"), QStringLiteral("0.80"));

    scenario::Type(ArticlePurchasePriceField, "0,75");
    scenario::Type(ArticleSalesPriceField, "-0,25");
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
    EXPECT_EQ(Column("EK", "A1"), QStringLiteral("0.75"));
    EXPECT_EQ(Column("VK", "A1"), QStringLiteral("-0.25"));
}

// Window 3 stays under the bill-of-materials dialog, but afterwards it is
// the content window again: the next content window closes it, and its
// number field asks nothing over the windows opened later.
TEST_F(ArticleWindowTest, AfterTheBillOfMaterialsTheWindowClosesWithTheNextOne)
{
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    scenario::WhenWaiting([] { scenario::Click(BomCancel); });
    scenario::Click(ArticleBillOfMaterialsButton);
    Run();
    loop::RunCommand(CmdCustomerMaster);
    Run();
    EXPECT_FALSE(ui::WindowExists(ArticleMasterWindowNo));
    scenario::Click(CustomerCancel);
    Run();
    loop::RunCommand(CmdStocktaking);
    Run();
    EXPECT_TRUE(ui::WindowExists(StocktakingWindowNo));
    // The question asked when A1 was typed, and none since.
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?")})
        << scenario::MessageTexts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ArticleWindowTest, ALongWordInTheDescriptionStaysWholeAndIsFound)
{
    Open();
    EnterNumber("N2");
    const QString word = QStringLiteral("Donaudampfschifffahrtsgesellschaftskapitaensmuetzenband");
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Ersatzteil ") + word + QStringLiteral(" blau"));
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Artikelbezeichnung", "N2"), QStringLiteral("Ersatzteil\n") + word + QStringLiteral("\nblau"));
    // The search for the word's second half finds the article.
    scenario::Type(ArticleSearchField, QStringLiteral("kapitaensmuetzenband"));
    ui::FocusControl(ArticleNumberField);
    Run();
    ASSERT_EQ(scenario::Rows(ArticleList), 1);
    EXPECT_EQ(scenario::Cell(ArticleList, 0, 0), QStringLiteral("N2"));
}

TEST_F(ArticleWindowTest, NewAttributeNamesAreStoredEvenWithAnInvalidNumber)
{
    Open();
    // A number, then only blanks over it: OK is offered, but there is no
    // valid number (the blanks are no part of it, the field is emptied).
    EnterNumber("NEU9");
    EnterNumber("   ");
    EXPECT_EQ(scenario::Text(ArticleNumberField), QString());
    scenario::Click(ArticleAttributesCheck);
    Run();
    EXPECT_TRUE(scenario::Enabled(ArticleAttribute1Combo));
    EXPECT_FALSE(scenario::Enabled(ArticleSerialNumbersCheck));
    scenario::Type(ArticleAttribute1Combo, "Größe");
    scenario::Type(ArticleAttribute2Combo, "Farbe");
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_TRUE(scenario::LastMessage().text.endsWith(QStringLiteral("Fehler 25705: Keine gültige Artikelnummer!")));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut = 'Größe'"), QStringLiteral("1"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut = 'Farbe'"), QStringLiteral("1"));
    for (int combo : {ArticleAttribute1Combo, ArticleAttribute2Combo, ArticleAttribute3Combo})
        EXPECT_EQ(ui::ComboEntryText(combo, ui::ComboEntryCount(combo) - 1), QStringLiteral("Größe")) << combo;
    EXPECT_EQ(scenario::Text(ArticleAttribute1Combo), QStringLiteral("Größe")); // the fields keep their values
}

// An attribute name is a key: "*" (the separator of the stored names and of
// a variant's values) is refused at its box; blanks around it are none of
// it, and a name of a stored name's key in another case is that name.
TEST_F(ArticleWindowTest, AttributeNamesAreKeys)
{
    Open();
    EnterNumber("ATT");
    scenario::Click(ArticleAttributesCheck);
    Run();
    scenario::Type(ArticleAttribute1Combo, " farbe ");
    scenario::Type(ArticleAttribute2Combo, "Größe*Gewicht");
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Ein Attributname darf kein \"*\" enthalten."));
    EXPECT_EQ(scenario::Focused(), ArticleAttribute2Combo);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'ATT'"), QStringLiteral("0"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut LIKE '%Gr%'"), QStringLiteral("0"));

    scenario::Type(ArticleAttribute2Combo, "Größe");
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Attribute", "ATT"), QStringLiteral("Farbe*Größe*"));
    EXPECT_EQ(db->Value("SELECT group_concat(Attribut, '|') FROM Artikelattribute"), QStringLiteral("Farbe|Größe"));
}

// An attribute name holds only characters the Windows code page holds, as
// every key: "Farbeł" is refused at its box in the words of the other key
// fields, and nothing is stored.
TEST_F(ArticleWindowTest, AttributeNameOutsideTheCodePageIsRefused)
{
    Open();
    EnterNumber("ATT");
    scenario::Click(ArticleAttributesCheck);
    Run();
    scenario::Type(ArticleAttribute2Combo, "Farbeł");
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Attributname „Farbeł“: Das Zeichen „ł“ kann nicht gespeichert werden.\n\r"
                             "Bitte ändern Sie die Eingabe."));
    EXPECT_EQ(scenario::Focused(), ArticleAttribute2Combo);
    EXPECT_EQ(scenario::Text(ArticleAttribute2Combo), QStringLiteral("Farbeł"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = 'ATT'"), QStringLiteral("0"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut LIKE 'Farbe_%'"), QStringLiteral("0"));
}

TEST_F(ArticleWindowTest, AttributesAndSerialNumberFlags)
{
    Open();
    EnterNumber("ATT");
    scenario::Click(ArticleAttributesCheck);
    Run();
    scenario::Type(ArticleAttribute1Combo, "Farbe");
    scenario::Type(ArticleAttribute3Combo, "Material");
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Attribute", "ATT"), QStringLiteral("Farbe**Material"));

    EnterNumber("SN1");
    scenario::Click(ArticleSerialNumbersCheck);
    Run();
    EXPECT_FALSE(scenario::Enabled(ArticleAttributesCheck));
    EXPECT_EQ(scenario::State(ArticleAttributesCheck), 0);
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Attribute", "SN1"), QStringLiteral("[Seriennummer]"));

    EnterNumber("NB1");
    scenario::Click(ArticleNoStockCheck);
    Run();
    EXPECT_EQ(scenario::Text(ArticleMinimumStockField), QStringLiteral("kein Bestand"));
    EXPECT_FALSE(scenario::Enabled(ArticleMinimumStockField));
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Mindestbestand", "NB1"), QStringLiteral("kein Bestand"));
    EXPECT_EQ(Column("Attribute", "NB1"), QString());

    // Taking the articles up again shows their boxes.
    scenario::Answer(ui::ReplyYes);
    EnterNumber("ATT");
    EXPECT_EQ(scenario::State(ArticleAttributesCheck), 1);
    EXPECT_EQ(scenario::Text(ArticleAttribute3Combo), QStringLiteral("Material"));
    EXPECT_TRUE(scenario::Enabled(ArticleAttribute1Combo));
    scenario::Answer(ui::ReplyYes);
    EnterNumber("SN1");
    EXPECT_EQ(scenario::State(ArticleSerialNumbersCheck), 1);
    EXPECT_EQ(scenario::State(ArticleAttributesCheck), 0);
    EXPECT_FALSE(scenario::Enabled(ArticleAttribute1Combo));
    scenario::Answer(ui::ReplyYes);
    EnterNumber("NB1");
    EXPECT_EQ(scenario::State(ArticleNoStockCheck), 1);
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EXPECT_EQ(scenario::State(ArticleNoStockCheck), 0);
    EXPECT_TRUE(scenario::Enabled(ArticleMinimumStockField));
}

// An article without stock keeping is left out of the count list and the
// stock window books nothing of it: stock, a reserved or an ordered quantity
// it still holds would stay for good. Ending the stock keeping is refused
// while the article holds any of them as stored at the save (not as the
// window showed), everything typed stays; once all are 0 it is saved.
// "Art. ohne Bestandsführung" unticked for A4, which an invoice of 4 named
// while it kept no stock: the invoice's position records nothing booked
// from then on, so that deleting the invoice brings back no stock.
TEST_F(ArticleWindowTest, StockKeepingStartedWritesOffWhatNeverMoved)
{
    db->Insert("Artikel", {{"Artikelnummer", "A4"}, {"Artikelbezeichnung", "Montage"}, {"ArtWG", "WG1"},
                           {"VK", "30.00"}, {"ME", "Stk"}, {"Mindestbestand", "kein Bestand"}});
    const QString invoice = testsupport::StoreDocument(
        {.kind = DocumentKind::Invoice, .partner = QStringLiteral("K1"), .date = QStringLiteral("01.03.2026")},
        {{.article = QStringLiteral("A4"), .text = QStringLiteral("Montage"), .quantity = QStringLiteral("4"),
          .price = QStringLiteral("30")}});
    ASSERT_FALSE(invoice.isEmpty());
    ASSERT_EQ(db->Value("SELECT Lager FROM Rechnung_Pos WHERE ArtNr = 'A4'"), QStringLiteral("4.00"));
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A4");
    ASSERT_EQ(scenario::State(ArticleNoStockCheck), 1);
    scenario::Click(ArticleNoStockCheck);
    Run();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A4 wurde geändert"));
    EXPECT_NE(Column("Mindestbestand", "A4"), QStringLiteral("kein Bestand"));
    EXPECT_EQ(db->Value("SELECT Lager FROM Rechnung_Pos WHERE ArtNr = 'A4'"), QStringLiteral("0"));

    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::Invoice;
    request.number = invoice;
    request.journalDate = QStringLiteral("15.12.2026");
    request.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(request).outcome, documents::DocumentDeleteOutcome::Deleted);
    EXPECT_TRUE(stock::ReadFigure(Column("Lagerstand", "A4")).IsZero()) << Column("Lagerstand", "A4").toStdString();
}

TEST_F(ArticleWindowTest, StockKeepingEndsOnlyForAnArticleHoldingNoStock)
{
    testsupport::AllowInvariantBreak(QStringLiteral("no stock keeping"), QStringLiteral("the cases set the article's figures by hand"));
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    scenario::Click(ArticleNoStockCheck);
    scenario::Type(ArticleDescriptionEditor, QStringLiteral("Schraube M6"));
    Run();
    struct Case {
        const char* what;
        const char* stock; // as stored at the save: Lagerstand, Reserviert, Bestellt
        const char* reserved;
        const char* ordered;
        bool refused;
    };
    const std::vector<Case> cases{
        {"stock", "5", "", "", true},
        {"reserved", "0.00", "2.00", "", true},
        {"ordered", "0.00", "0.00", "1.00", true},
        {"nothing held", "0.00", "0.00", "0.00", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->Execute(QStringLiteral("UPDATE Artikel SET Lagerstand = '%1', Reserviert = '%2', Bestellt = '%3' "
                                   "WHERE Artikelnummer = 'A1'")
                        .arg(QString::fromLatin1(c.stock), QString::fromLatin1(c.reserved),
                             QString::fromLatin1(c.ordered)));
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Save();
        if (c.refused) {
            EXPECT_EQ(scenario::MessageTexts(), QStringList{kStockKeepingEndRefusal});
            EXPECT_EQ(Column("Mindestbestand", "A1"), QString());
            EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube"));
            EXPECT_EQ(scenario::State(ArticleNoStockCheck), 1);
            EXPECT_EQ(scenario::Text(ArticleDescriptionEditor), QStringLiteral("Schraube M6"));
        } else {
            EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A1 wurde geändert"));
            EXPECT_EQ(Column("Mindestbestand", "A1"), QStringLiteral("kein Bestand"));
            EXPECT_EQ(Column("Artikelbezeichnung", "A1"), QStringLiteral("Schraube M6"));
        }
    }
    EXPECT_EQ(kStockKeepingEndRefusal,
              QString::fromUtf8("Ein Artikel mit Lagerstand, reservierter oder bestellter Menge (auch in einer seiner "
                                "Varianten) kann nicht auf „Art. ohne Bestandsführung“ umgestellt werden. Buchen Sie "
                                "den Bestand zuerst aus."));
}

// A variant keeps stock as its base article does: the base A2 (holding
// nothing itself) does not end its stock keeping while its variant "rot"
// holds 3, which would then keep stock under a base that keeps none; once
// the variant's stock is booked out, it ends.
TEST_F(ArticleWindowTest, StockKeepingOfABaseEndsOnlyWhileNoVariantHoldsStock)
{
    db->Execute("UPDATE Artikel SET Attribute = 'Farbe**', Lagerstand = '0.00' WHERE Artikelnummer = 'A2'");
    db->Execute("DELETE FROM Lager WHERE ArtNr = 'A2'");
    db->Insert("Artikel", {{"Artikelnummer", "*A2*ROT**"}, {"Artikelbezeichnung", "Mutter\rFarbe: rot"},
                           {"ME", "Stk"}, {"Lagerstand", "3.00"}});
    testsupport::SeedCountedStock(*db, "*A2*ROT**", "3");
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A2");
    scenario::Click(ArticleNoStockCheck);
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{kStockKeepingEndRefusal});
    EXPECT_EQ(Column("Mindestbestand", "A2"), QString());
    // The variant's stock booked out: the base ends its stock keeping.
    db->Execute("UPDATE Artikel SET Lagerstand = '0.00' WHERE Artikelnummer = '*A2*ROT**'");
    db->Execute("DELETE FROM Lager WHERE ArtNr = '*A2*ROT**'");
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("A2 wurde geändert"));
    EXPECT_EQ(Column("Mindestbestand", "A2"), QStringLiteral("kein Bestand"));
}

TEST_F(ArticleWindowTest, TextSearchFillsTheListAndTakesWildcardsLiterally)
{
    db->Insert("Artikel", {{"Artikelnummer", "P1"}, {"Artikelbezeichnung", "Rabatt 10% Aktion"}});
    Open();
    scenario::Type(ArticleSearchField, "chraub");
    scenario::Click(ArticleSearchButton);
    Run();
    EXPECT_EQ(scenario::Column(ArticleList, 0), QStringList{"A1"});
    scenario::Type(ArticleSearchField, "0%");
    scenario::Click(ArticleSearchButton);
    Run();
    EXPECT_EQ(scenario::Column(ArticleList, 0), QStringList{"P1"});
    scenario::Type(ArticleSearchField, "_");
    scenario::Click(ArticleSearchButton);
    Run();
    EXPECT_EQ(scenario::Rows(ArticleList), 0);
}

// A picture whose name holds characters outside the Windows code page keeps
// its name in the article, and the article shows it again when taken up.
TEST_F(ArticleWindowTest, APictureNamedOutsideTheCodePageIsFoundAgain)
{
    const QString outside = db->folder() + QStringLiteral("extern/");
    QDir().mkpath(outside);
    const QString name = QString::fromUtf8("Łódź.png");
    WriteImage(outside + name, 500, 100, Qt::red);
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    scenario::AnswerFile(outside + name);
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_TRUE(QFile::exists(db->folder() + "Anwenderdaten/" + name));
    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Artikelbild", "A1"), name);
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EXPECT_EQ(scenario::Text(ArticlePictureField), name);
    EXPECT_EQ(ui::ControlState(ArticlePictureBox), 1);
}

TEST_F(ArticleWindowTest, PictureChoiceCopiesAsksAndCancelChangesNothing)
{
    const QString outside = db->folder() + QStringLiteral("extern/");
    QDir().mkpath(outside);
    WriteImage(outside + "Bild.PNG", 500, 100, Qt::red);
    // A world-writable source makes no world-writable copy in the shared folder.
    ASSERT_TRUE(QFile::setPermissions(outside + "Bild.PNG", QFileDevice::Permissions(0x7777)));
    const testsupport::UsualUmask umask;
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");

    // Chosen from outside: copied into Anwenderdaten and shown fitted.
    scenario::AnswerFile(outside + "Bild.PNG");
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_EQ(scenario::Text(ArticlePictureField), QStringLiteral("Bild.PNG"));
    EXPECT_TRUE(QFile::exists(db->folder() + "Anwenderdaten/Bild.PNG"));
    EXPECT_EQ(testsupport::ModeBits(db->folder() + "Anwenderdaten/Bild.PNG"), testsupport::kOwnerAndGroupOnly);
    EXPECT_EQ(ui::ControlState(ArticlePictureBox), 1);
    EXPECT_EQ(ui::PictureWidth(1), 250);
    EXPECT_EQ(ui::PictureHeight(1), 50);

    // Cancelled: nothing changes.
    scenario::AnswerFile(QString());
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_EQ(scenario::Text(ArticlePictureField), QStringLiteral("Bild.PNG"));
    EXPECT_EQ(ui::ControlState(ArticlePictureBox), 1);

    // The file already in Anwenderdaten: taken as it is, no question, no copy onto itself.
    scenario::ClearDialogs();
    scenario::AnswerFile(db->folder() + "Anwenderdaten/Bild.PNG");
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
    EXPECT_EQ(QImage(db->folder() + "Anwenderdaten/Bild.PNG").width(), 500);

    // A different file of the same name: replaced only after asking.
    const QString other = db->folder() + QStringLiteral("anders/");
    QDir().mkpath(other);
    WriteImage(other + "Bild.PNG", 100, 240, Qt::blue);
    // An owner-only source is still readable by the other workstations once copied.
    ASSERT_TRUE(QFile::setPermissions(other + "Bild.PNG", QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    scenario::AnswerFile(other + "Bild.PNG");
    scenario::Answer(ui::ReplyNo);
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Im Ordner Anwenderdaten gibt es bereits eine Datei Bild.PNG.")));
    EXPECT_EQ(QImage(db->folder() + "Anwenderdaten/Bild.PNG").width(), 500);
    scenario::AnswerFile(other + "Bild.PNG");
    scenario::Answer(ui::ReplyYes);
    scenario::Click(ArticleChoosePictureButton);
    Run();
    EXPECT_EQ(QImage(db->folder() + "Anwenderdaten/Bild.PNG").width(), 100);
    EXPECT_EQ(testsupport::ModeBits(db->folder() + "Anwenderdaten/Bild.PNG"), testsupport::kOwnerAndGroupOnly);
    EXPECT_EQ(ui::PictureWidth(1), 50);
    EXPECT_EQ(ui::PictureHeight(1), 120);

    scenario::Answer(ui::ReplyOK);
    Save();
    EXPECT_EQ(Column("Artikelbild", "A1"), QStringLiteral("Bild.PNG"));
}

TEST_F(ArticleWindowTest, PictureViewerOpensOnlyWithAPictureAndClosesOnClick)
{
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1"); // no picture
    scenario::DoubleClick(ArticlePictureBox);
    Run();
    EXPECT_FALSE(ui::WindowExists(PictureViewerWindowNo));

    WriteImage(db->folder() + "Anwenderdaten/gross.png", 320, 200, Qt::green);
    db->Execute("UPDATE Artikel SET Artikelbild = 'gross.png' WHERE Artikelnummer = 'A1'");
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EXPECT_EQ(ui::PictureWidth(1), 192); // 320 x 200 fitted into 250 x 120
    scenario::DoubleClick(ArticlePictureBox);
    Run();
    ASSERT_TRUE(ui::WindowExists(PictureViewerWindowNo));
    EXPECT_EQ(ui::WindowWidth(PictureViewerWindowNo), 320);
    EXPECT_EQ(ui::WindowHeight(PictureViewerWindowNo), 200);
    EXPECT_EQ(UiState.CurrentChildWindow, ArticleMasterWindowNo);
    scenario::Click(PictureViewerImage, PictureViewerWindowNo);
    Run();
    EXPECT_FALSE(ui::WindowExists(PictureViewerWindowNo));
    EXPECT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
}

TEST_F(ArticleWindowTest, BillOfMaterialsNeedsAStoredArticle)
{
    Open();
    EnterNumber("GIBTSNICHT");
    scenario::Answer(ui::ReplyOK);
    scenario::Click(ArticleBillOfMaterialsButton);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Sie können nur einem bereits angelegten Artikel eine Stückliste hinzufügen!"));
}

TEST_F(ArticleWindowTest, AComponentWithAttributesIsTakenAsTheChosenVariant)
{
    db->Insert("Artikel", {{"Artikelnummer", "H1"}, {"Artikelbezeichnung", "Hemd"}, {"Attribute", "Farbe**"},
                           {"VK", "20.00"}});
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    bool asked = false;
    scenario::WhenWaiting([] {
        scenario::Type(BomComponentNumber, "H1");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([&] {
        asked = ui::WindowExists(ArticleAttributeWindowNo);
        scenario::Type(documents::AttributeValue1, "rot");
        scenario::Click(documents::AttributeNext);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(ui::WindowExists(ArticleAttributeWindowNo));
        EXPECT_EQ(scenario::Text(BomComponentNumber), QStringLiteral("*H1*ROT**"));
        scenario::Type(BomQuantity, "2");
        scenario::Click(BomSaveEntryButton);
    });
    scenario::WhenWaiting([] { scenario::Click(BomCancel); });
    scenario::Click(ArticleBillOfMaterialsButton);
    Run();
    EXPECT_TRUE(asked);
    EXPECT_EQ(db->Value("SELECT ArtNr FROM Stueckliste WHERE Setartikel = 'A1'"), QStringLiteral("*H1*ROT**"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Artikel WHERE Artikelnummer = '*H1*ROT**'"), QStringLiteral("1"));
}

TEST_F(ArticleWindowTest, CancelAndEscCloseTheWindow)
{
    Open();
    scenario::Click(ArticleCancel);
    Run();
    EXPECT_FALSE(ui::WindowExists(ArticleMasterWindowNo));
    EXPECT_NE(UiState.CurrentChildWindow, ArticleMasterWindowNo);
    Open();
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(ArticleMasterWindowNo));
}

TEST_F(ArticleWindowTest, F6OpensTheWindowOnlyWithTheMasterDataRight)
{
    scenario::Key(ui::KeyF6);
    Run();
    EXPECT_TRUE(ui::WindowExists(ArticleMasterWindowNo));
    loop::CloseWindowAndShowInfoCenter(ArticleMasterWindowNo);
    Session.Rights[5] = 0;
    loop::RunCommand(CmdArticleMasterKey);
    EXPECT_FALSE(ui::WindowExists(ArticleMasterWindowNo));
}

TEST_F(ArticleWindowTest, NextFieldKeyWalksTheTabOrder)
{
    Open();
    ui::FocusControl(ArticleDescriptionEditor);
    scenario::Pump();
    loop::RunCommand(CmdNextField);
    scenario::Pump();
    EXPECT_EQ(scenario::Focused(), ArticleEanField);
}

// ---------------------------------------------------------------------------
// Look

struct LookSize {
    int width, height;
};

class ArticleWindowLook : public ArticleWindowTest, public ::testing::WithParamInterface<LookSize> {};

TEST_P(ArticleWindowLook, EveryControlFitsWithoutOverlap)
{
    UiState.ScreenWidth = GetParam().width;
    UiState.ScreenHeight = GetParam().height;
    ui::DestroyNumberedWindow(InfoCenterWindowNo);
    ui::DestroyNumberedWindow(MainWindowNo);
    OpenMainWindow();
    OpenInfoCenterWindow();
    WriteImage(db->folder() + "Anwenderdaten/bild.png", 400, 300, QColor(90, 140, 200));
    db->Execute("UPDATE Artikel SET Artikelbild = 'bild.png' WHERE Artikelnummer = 'A1'");
    Open();
    scenario::Answer(ui::ReplyYes);
    EnterNumber("A1");
    EXPECT_EQ(scenario::SettledLayoutFaults(ArticleMasterWindowNo), QStringList());
    EXPECT_LE(ui::ControlTop(ArticleBillOfMaterialsCaption) + ui::ControlHeight(ArticleBillOfMaterialsCaption),
              ui::WindowHeight(ArticleMasterWindowNo));
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(ArticleMasterWindowNo,
                                         folder + QStringLiteral("/article_window_%1x%2.png")
                                                      .arg(GetParam().width)
                                                      .arg(GetParam().height)));
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArticleWindowLook, ::testing::Values(LookSize{1024, 768}, LookSize{800, 600}));

} // namespace
