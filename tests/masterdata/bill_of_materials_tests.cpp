// The bill of materials: its store (add, change, delete, print mode, the
// refusals of a set in itself, of a cycle and of a non-numeric quantity, all
// or nothing per change) and the modal dialog driven step by step.
#include "app/base/windows/masterdata.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/masterdata/bill_of_materials.h"
#include "app/masterdata/bill_of_materials_store.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/search_dialogs.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/workspace/main_window.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_testing.h"
#include "tests/support/app/field_road_table.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/ui/scenario.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;

class BomStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process state is reset before the database is made, and again in TearDown after it
        // is gone, so no test sees what an earlier one left behind.
        loop::ResetProcessState();
        db = std::make_unique<testsupport::FreshDatabase>();
        // Each description is "Artikel " plus the number; the read test and the dialog rows expect
        // exactly this, e.g. "Artikel K1".
        for (const char* number : {"SET", "K1", "K2", "SUB"})
            db->Insert("Artikel", {{"Artikelnummer", number}, {"Artikelbezeichnung", QStringLiteral("Artikel ") + number}});
    }
    void TearDown() override
    {
        testsupport::ExpectShopInvariants(0); // what the stores wrote keeps the shop's figures
        // The database is dropped only after the invariant check above has read it, and before the
        // process state is reset.
        db.reset();
        loop::ResetProcessState();
    }
    // The text stored in Menge for one set and component; with no such row the result compares
    // equal to an empty QString, which the tests use to show a row is gone.
    QString Quantity(const QString& set, const QString& component)
    {
        return db->Value("SELECT Menge FROM Stueckliste WHERE Setartikel = ? AND ArtNr = ?", {set, component});
    }
    std::unique_ptr<testsupport::FreshDatabase> db;
};

TEST_F(BomStoreTest, AddChangeDeleteAndPrintMode)
{
    // SaveBom takes the set number, an optional entry and an optional print mode; the quantity is
    // stored as given, so "2.50" reads back as "2.50".
    EXPECT_TRUE(SaveBom({"SET", BomEntry{BomEntryMode::Add, "K1", "2.50"}, std::nullopt}).ok);
    EXPECT_TRUE(SaveBom({"SET", BomEntry{BomEntryMode::Add, "K2", "1.00"}, std::nullopt}).ok);
    EXPECT_EQ(Quantity("SET", "K1"), QStringLiteral("2.50"));
    EXPECT_EQ(db->Value("SELECT Typ FROM Stueckliste WHERE ArtNr = 'K1'"), QString()); // until OK

    EXPECT_TRUE(SaveBom({"SET", BomEntry{BomEntryMode::Change, "K1", "3.00"}, std::nullopt}).ok);
    EXPECT_EQ(Quantity("SET", "K1"), QStringLiteral("3.00"));

    // A print mode without an entry marks every row of the set with Typ SET2, here the two rows K1
    // and K2.
    EXPECT_TRUE(SaveBom({"SET", std::nullopt, SetPrintModePrinted}).ok);
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE Setartikel = 'SET' AND Typ = 'SET2'"),
              QStringLiteral("2"));

    // The row was stored as "1.00" but is named here as "1.000" with 3, and still matches, so the
    // delete compares the value rather than the text.
    EXPECT_TRUE(DeleteBomComponent("SET", "K2", "1.000", 3).ok);
    EXPECT_EQ(db->Count("Stueckliste"), 1);

    // Reading with 3 turns the stored "3.00" into "3.000" and adds the description from the
    // article.
    const BomComponentsRead read = ReadBomComponents("SET", 3);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.components.size(), 1u);
    EXPECT_EQ(read.components[0].number, QStringLiteral("K1"));
    EXPECT_EQ(read.components[0].description, QStringLiteral("Artikel K1"));
    EXPECT_EQ(read.components[0].quantity, QStringLiteral("3.000"));
    EXPECT_EQ(read.components[0].type, QStringLiteral("SET2"));
}

TEST_F(BomStoreTest, ChangeOrDeleteOfAComponentThatIsGoneFails)
{
    // Nothing is stored yet, so a change has no row to change and fails.
    EXPECT_FALSE(SaveBom({"SET", BomEntry{BomEntryMode::Change, "K1", "3.00"}, std::nullopt}).ok);
    const BomWrite gone = DeleteBomComponent("SET", "K1", "3.00", 2);
    EXPECT_FALSE(gone.ok);
    EXPECT_EQ(gone.refusal, BomRefusal::GoneMeanwhile);
}

TEST_F(BomStoreTest, RefusesTheSetItselfAndCyclesAndStoresNothingThen)
{
    // These two saves build the chain SET > SUB > K1 that the cycle checks below walk.
    ASSERT_TRUE(SaveBom({"SET", BomEntry{BomEntryMode::Add, "SUB", "1.00"}, std::nullopt}).ok);
    ASSERT_TRUE(SaveBom({"SUB", BomEntry{BomEntryMode::Add, "K1", "1.00"}, std::nullopt}).ok);

    const BomWrite own = SaveBom({"SET", BomEntry{BomEntryMode::Add, "SET", "1.00"}, SetPrintModePrinted});
    EXPECT_FALSE(own.ok);
    EXPECT_EQ(own.refusal, BomRefusal::OwnComponent);
    // SET contains SUB: SUB may not contain SET, nor may K1 (inside SUB) contain SET.
    const BomWrite direct = SaveBom({"SUB", BomEntry{BomEntryMode::Add, "SET", "1.00"}, std::nullopt});
    EXPECT_EQ(direct.refusal, BomRefusal::Cycle);
    // K1 sits two levels below SET, so SET under K1 would close a loop of three sets; the check
    // follows the chain down rather than only the direct components.
    const BomWrite deep = SaveBom({"K1", BomEntry{BomEntryMode::Add, "SET", "1.00"}, std::nullopt});
    EXPECT_EQ(deep.refusal, BomRefusal::Cycle);
    // The refused OK wrote no print mode either.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE Typ = 'SET2'"), QStringLiteral("0"));
    // Only the two rows from the first saves exist, so no refused call stored anything.
    EXPECT_EQ(db->Count("Stueckliste"), 2);
    // A component used in two sets is no cycle.
    EXPECT_TRUE(SaveBom({"K2", BomEntry{BomEntryMode::Add, "K1", "1.00"}, std::nullopt}).ok);
}

// ---------------------------------------------------------------------------
// The dialog

class BomDialogTest : public BomStoreTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first because the database folder it creates is used below.
        BomStoreTest::SetUp();
        scene = std::make_unique<scenario::Scenario>();
        // Shared state is reset before the folder and user are set, and the settings are loaded
        // before QtyDecimals is set, so the value of 3 is not overwritten by what is loaded.
        ResetSharedState();
        AppEnvironment.DataFolder = db->folder();
        Session.UserName = QStringLiteral("Chef");
        LoadSessionSettings();
        Settings.QtyDecimals = 3;
        // The button pictures for OK, cancel and print are written to the data folder that was
        // just set.
        testsupport::WriteButtonPictures(db->folder(), {"3_OK.bmp", "3_Abbrechen.bmp", "3_Print.bmp"});
        // K3 has an EAN and a line break in its description; the EAN test finds it by 777 and
        // checks how the break is shown.
        db->Insert("Artikel", {{"Artikelnummer", "K3"}, {"Artikelbezeichnung", "Dritte\nKomponente"}, {"EAN", "777"}});
        // K1 is stored as "2" without decimals; the list shows "2.000", while the No test expects
        // the stored "2" unchanged.
        db->Insert("Stueckliste", {{"Setartikel", "SET"}, {"ArtNr", "K1"}, {"Menge", "2"}});
        db->Insert("Stueckliste", {{"Setartikel", "SET"}, {"ArtNr", "WEG"}, {"Menge", "1"}}); // article deleted
        OpenMainWindow();
        // Pending events are handled so the main window has settled before any step runs.
        scenario::Pump();
    }
    void TearDown() override
    {
        // The scenario is dropped before the base TearDown checks the invariants and closes the
        // database.
        scene.reset();
        BomStoreTest::TearDown();
    }
    std::unique_ptr<scenario::Scenario> scene;
};

// Another workstation adds K2 to the set with the quantity 2.
TEST(BomAddingWorkstation, Worker)
{
    // Outside a worker child this test is skipped, so it never writes to the database of an
    // ordinary run.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the bill of materials tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Adds K2, or changes K1's quantity, or deletes K1, as the dialog does.
    const QString step = qEnvironmentVariable("VENDRANA_BOM_STEP");
    // "change" sets K1 to 5.000, "delete" removes K1 as the list showed it (2.000 with 3
    // decimals), and any other value adds K2 with 2.000.
    const BomWrite write = step == QStringLiteral("change")
                               ? SaveBom({"SET", BomEntry{BomEntryMode::Change, "K1", "5.000"}, std::nullopt})
                           : step == QStringLiteral("delete")
                               ? DeleteBomComponent("SET", "K1", "2.000", 3)
                               : SaveBom({"SET", BomEntry{BomEntryMode::Add, "K2", "2.000"}, std::nullopt});
    // The outcome goes to standard output as one line, "done" or "failed" with the error text.
    std::cout << (write.ok ? "done" : "failed " + write.error.toStdString()) << std::endl;
}

// A position changed or deleted at another workstation since the list
// showed it: Delete deletes nothing unseen. A changed one is said so and
// shows its stored quantity (another Delete deletes it knowingly); a
// deleted one is said gone and leaves the list.
TEST_F(BomDialogTest, APositionChangedOrDeletedElsewhereIsNotDeletedUnseen)
{
    // Both passes share one fixture; the end of each pass adds K1 again with 2.000, so the second
    // pass finds the same first row.
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "deleted there" : "changed there");
        // The worker changes or deletes K1 after the list has shown it. The Yes for the delete
        // question and the OK for the message are queued before the key that raises them.
        scenario::WhenWaiting([this, deleted] {
            ASSERT_EQ(scenario::Row(BomList, 0), (QStringList{"K1", "Artikel K1", "2.000"}));
            testsupport::WorkerProcesses other;
            ASSERT_TRUE(other.StartOn(QStringLiteral("BomAddingWorkstation.Worker"), db->file(), 0,
                                      {{QStringLiteral("VENDRANA_BOM_STEP"),
                                        deleted ? QStringLiteral("delete") : QStringLiteral("change")}}));
            ASSERT_EQ(other.WaitForDone(), 1);
            scenario::ClickListRow(BomList, 0);
            scenario::Answer(ui::ReplyYes);
            scenario::Answer(ui::ReplyOK);
            scenario::Key(ui::KeyDelete);
        });
        // In the deleted case K1 leaves the list, and WEG was never listed, so nothing remains. In
        // the changed case the list shows the stored 5.000, and a second Delete, answered Yes
        // only, removes it.
        scenario::WhenWaiting([this, deleted] {
            EXPECT_EQ(scenario::LastMessage().text,
                      deleted ? QStringLiteral("Position K1 wurde inzwischen in einem anderen Fenster oder an einem "
                                               "anderen Arbeitsplatz gelöscht.")
                              : QStringLiteral("Position K1 wurde inzwischen in einem anderen Fenster oder an einem "
                                               "anderen Arbeitsplatz geändert.\n\rEs wurde nichts gelöscht. Das "
                                               "Fenster zeigt jetzt den gespeicherten Stand."));
            if (deleted) {
                EXPECT_EQ(scenario::Rows(BomList), 0);
                scenario::Click(BomCancel);
                return;
            }
            EXPECT_EQ(Quantity("SET", "K1"), QStringLiteral("5.000"));
            EXPECT_EQ(scenario::Row(BomList, 0), (QStringList{"K1", "Artikel K1", "5.000"}));
            scenario::ClickListRow(BomList, 0);
            scenario::Answer(ui::ReplyYes);
            scenario::Key(ui::KeyDelete);
        });
        if (!deleted)
            scenario::WhenWaiting([] {
                EXPECT_EQ(scenario::Rows(BomList), 0);
                scenario::Click(BomCancel);
            });
        // The queued steps run in order while the modal dialog waits; the call returns once one of
        // them has closed it.
        RunBillOfMaterialsDialog("SET");
        EXPECT_EQ(Quantity("SET", "K1"), QString());
        // K1 is added back with the quantity the first step expects, "2.000".
        ASSERT_TRUE(SaveBom({"SET", BomEntry{BomEntryMode::Add, "K1", "2.000"}, std::nullopt}).ok);
    }
}

// The set was given the component at another workstation while it was
// entered here: no second row (every sale of the set would book both). The
// list shows the set as stored, and the entry becomes a change of that
// component's quantity.
TEST_F(BomDialogTest, AComponentAddedElsewhereMeanwhileIsNotAddedTwice)
{
    // Leaving the number field makes the dialog look up K2; it is not in the set yet, so the
    // button stays in add mode.
    scenario::WhenWaiting([] {
        scenario::Type(BomComponentNumber, "K2");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([this] {
        EXPECT_EQ(scenario::Text(BomSaveEntryButton), QStringLiteral("Hinzufügen"));
        scenario::Type(BomQuantity, "1");
        testsupport::WorkerProcesses other;
        // Started without a step, the worker adds K2 with 2.000 while the entry here is still
        // unsaved.
        ASSERT_TRUE(other.StartOn(QStringLiteral("BomAddingWorkstation.Worker"), db->file()));
        ASSERT_EQ(other.WaitForDone(), 1);
        // The OK is queued for the message that the save below raises.
        scenario::Answer(ui::ReplyOK);
        scenario::Click(BomSaveEntryButton);
    });
    scenario::WhenWaiting([this] {
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Artikel K2 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                 "Arbeitsplatz in die Stückliste aufgenommen, Menge 2.000.\n\rEs wurde nichts "
                                 "gespeichert. Mit AENDERN wird die Menge auf Ihre Eingabe geändert."));
        // K2 appears once in the set, with the worker's quantity, and the dialog has switched to
        // change mode while keeping the typed "1".
        EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE Setartikel = 'SET' AND ArtNr = 'K2'"),
                  QStringLiteral("1"));
        EXPECT_EQ(scenario::Row(BomList, 1), (QStringList{"K2", "Artikel K2", "2.000"}));
        EXPECT_EQ(scenario::Text(BomSaveEntryButton), QStringLiteral("AENDERN"));
        EXPECT_EQ(scenario::Text(BomQuantity), QStringLiteral("1"));
        scenario::Click(BomSaveEntryButton);
    });
    scenario::WhenWaiting([] { scenario::Click(BomCancel); });
    RunBillOfMaterialsDialog("SET");
    // group_concat returns a single "1.000", so there is still one K2 row, now holding the typed
    // quantity with three decimals.
    EXPECT_EQ(db->Value("SELECT group_concat(Menge) FROM Stueckliste WHERE Setartikel = 'SET' AND ArtNr = 'K2'"),
              QStringLiteral("1.000"));
}

TEST_F(BomDialogTest, OpensWithTheSetsComponentsOnly)
{
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(BomSetNumber), QStringLiteral("SET"));
        EXPECT_EQ(scenario::Text(BomDescription), QStringLiteral("Artikel SET"));
        EXPECT_EQ(scenario::Rows(BomList), 1);
        EXPECT_EQ(scenario::Row(BomList, 0), (QStringList{"K1", "Artikel K1", "2.000"}));
        // State 0 means the print mode box is not ticked when the set has no SET2 rows.
        EXPECT_EQ(scenario::State(BomPrintModeCheck), 0);
        EXPECT_EQ(scenario::Text(BomSaveEntryButton), QStringLiteral("Hinzufügen"));
        EXPECT_EQ(scenario::Focused(), BomComponentNumber);
        scenario::Click(BomCancel);
    });
    RunBillOfMaterialsDialog("SET");
    EXPECT_FALSE(ui::WindowExists(BillOfMaterialsWindowNo));
    // The current article stays the set after the dialog closes.
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("SET"));
}

TEST_F(BomDialogTest, AddByEanChangeDeleteAndOkWithPrintMode)
{
    // Add K3 by its EAN with a decimal comma.
    scenario::WhenWaiting([] {
        // 777 is K3's EAN; leaving the field replaces it with the article number.
        scenario::Type(BomComponentNumber, "777");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(BomComponentNumber), QStringLiteral("K3"));
        EXPECT_EQ(scenario::Text(BomComponentDescription), QStringLiteral("Dritte  |  Komponente"));
        // The comma is taken as a decimal separator: "2,5" is added as 2.500.
        scenario::Type(BomQuantity, "2,5");
        scenario::Click(BomSaveEntryButton);
    });
    // Change K1: typing its number switches to change mode with the stored quantity.
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(BomList), 2);
        EXPECT_EQ(scenario::Row(BomList, 1), (QStringList{"K3", "Dritte Komponente", "2.500"}));
        EXPECT_EQ(scenario::Text(BomComponentNumber), QString());
        // The lower-case "k1" still finds K1, and because K1 is in the set the entry row switches
        // to AENDERN and shows its stored "2" as it was stored.
        scenario::Type(BomComponentNumber, "k1");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(BomSaveEntryButton), QStringLiteral("AENDERN"));
        EXPECT_EQ(scenario::Text(BomQuantity), QStringLiteral("2"));
        scenario::Type(BomQuantity, "4");
        scenario::Click(BomSaveEntryButton);
    });
    // Delete K3 (answered Yes), then tick the print mode and press OK.
    scenario::WhenWaiting([] {
        // After a change the button goes back to add mode, and K1 shows the new 4 as "4.000".
        EXPECT_EQ(scenario::Text(BomSaveEntryButton), QStringLiteral("Hinzufügen"));
        EXPECT_EQ(scenario::Cell(BomList, 0, 2), QStringLiteral("4.000"));
        scenario::ClickListRow(BomList, 1);
        scenario::Answer(ui::ReplyYes);
        scenario::Key(ui::KeyDelete);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(BomList), 1);
        scenario::Click(BomPrintModeCheck);
        // OK stores the ticked print mode and closes the dialog; the checks below run after it
        // returns.
        scenario::Click(BomOk);
    });
    RunBillOfMaterialsDialog("SET");
    EXPECT_FALSE(ui::WindowExists(BillOfMaterialsWindowNo));
    EXPECT_EQ(Quantity("SET", "K1"), QStringLiteral("4.000"));
    EXPECT_EQ(Quantity("SET", "K3"), QString());
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE Setartikel = 'SET' AND Typ = 'SET2'"),
              QStringLiteral("2")); // K1 and the row of the deleted article
    EXPECT_EQ(CurrentArticle.Artikelnummer, QStringLiteral("SET"));
}

TEST_F(BomDialogTest, RefusesTextQuantityAndTheSetItself)
{
    scenario::WhenWaiting([] {
        scenario::Type(BomComponentNumber, "K2");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([] {
        // "zwei" is no number; the queued OK answers the refusal message.
        scenario::Type(BomQuantity, "zwei");
        scenario::Answer(ui::ReplyOK);
        scenario::Click(BomSaveEntryButton);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Im Feld \"Menge\" steht keine gültige Zahl: \"zwei\". Erlaubt sind Ziffern mit Komma "
                                 "oder Punkt, höchstens zwölf Stellen vor dem Komma."));
        EXPECT_EQ(scenario::Text(BomComponentNumber), QStringLiteral("K2")); // the entry row stays
        // The set's own number is typed into the entry row, and OK must then refuse it rather than
        // store it.
        scenario::Type(BomComponentNumber, "SET");
        ui::FocusControl(BomQuantity);
    });
    scenario::WhenWaiting([] {
        scenario::Type(BomQuantity, "1");
        scenario::Answer(ui::ReplyOK);
        scenario::Click(BomOk);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Ein Setartikel kann nicht Bestandteil seiner eigenen Stückliste sein!"));
        EXPECT_TRUE(ui::WindowExists(BillOfMaterialsWindowNo)); // a refused OK keeps the dialog
        scenario::Click(BomCancel);
    });
    RunBillOfMaterialsDialog("SET");
    // Neither the refused text quantity nor the refused set left a row, and no row got a type.
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr IN ('K2', 'SET')"), QStringLiteral("0"));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE Typ <> ''"), QStringLiteral("0"));
}

// A component's quantity, tried with the bad inputs every road is tried
// with: the entry row adds what the one reader of the column's statement
// takes (rounded only after "Ja" to its question) and nothing of what it
// refuses, with a word.
TEST_F(BomDialogTest, TheQuantityHoldsToItsColumnsStatement)
{
    // Two decimals here instead of the fixture's three, so the quantity is rounded to two places.
    Settings.QtyDecimals = 2;
    // Each input runs through a full dialog. Any K2 row is deleted first so nothing from the last
    // input remains, every question is answered, and the result is K2's stored quantity, or
    // nullopt when nothing was stored.
    const auto entryRow = [this](const FieldRule&, const QString& typed) -> testsupport::FieldRoadStored {
        db->Execute("DELETE FROM Stueckliste WHERE ArtNr = 'K2'");
        testsupport::AnswerEveryQuestion();
        scenario::WhenWaiting([] {
            scenario::Type(BomComponentNumber, "K2");
            ui::FocusControl(BomQuantity);
        });
        scenario::WhenWaiting([typed] {
            scenario::Type(BomQuantity, typed);
            scenario::Click(BomSaveEntryButton);
        });
        scenario::WhenWaiting([] { scenario::Click(BomCancel); });
        RunBillOfMaterialsDialog("SET");
        // The queued answers are cleared, so none is left over for the next input.
        ui::test::ClearAnswers();
        const auto rows = db->Rows("SELECT Menge FROM Stueckliste WHERE Setartikel = 'SET' AND ArtNr = 'K2'");
        if (rows.empty())
            return std::nullopt;
        return rows.front().front().second;
    };
    const testsupport::FieldRoadTable table{.roads = {{ColumnRoad::BillOfMaterials, entryRow}},
                                            .inputs = testsupport::FieldRoadInputs({QStringLiteral("5") + QChar(0)})};
    EXPECT_GT(testsupport::RunFieldRoads(table), 0);
}

TEST_F(BomStoreTest, AnUnknownComponentIsRefusedAndNothingStored)
{
    // The print mode in the same call is refused with the unknown article; the count of 0 shows
    // that nothing at all was written.
    const BomWrite write = SaveBom({"SET", BomEntry{BomEntryMode::Add, "NIX", "1.00"}, SetPrintModePrinted});
    EXPECT_FALSE(write.ok);
    EXPECT_EQ(write.refusal, BomRefusal::UnknownArticle);
    EXPECT_EQ(db->Count("Stueckliste"), 0);
}

TEST_F(BomDialogTest, ANumberLeftByAClosedSearchIsRefused)
{
    scenario::WhenWaiting([] {
        // "nix" matches no article, so leaving the field opens the article search.
        scenario::Type(BomComponentNumber, "nix");
        ui::FocusControl(BomQuantity);
    });
    // The search opens for the unknown number and is closed with its close box.
    scenario::WhenWaiting([] {
        ASSERT_TRUE(ui::WindowExists(ArticleSearchWindowNo));
        scenario::CloseBox(ArticleSearchWindowNo);
    });
    scenario::WhenWaiting([] {
        EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
        // A search closed without a pick leaves the typed text in the field.
        EXPECT_EQ(scenario::Text(BomComponentNumber), QStringLiteral("nix"));
        scenario::Type(BomQuantity, "1");
        scenario::Answer(ui::ReplyOK);
        scenario::Click(BomSaveEntryButton);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Artikel nix ist nicht vorhanden und kann nicht in die Stückliste aufgenommen werden!"));
        EXPECT_EQ(scenario::Rows(BomList), 1);
        // The refusal clears the component number but keeps the quantity, and the list still holds
        // only K1.
        EXPECT_EQ(scenario::Text(BomComponentNumber), QString());
        EXPECT_EQ(scenario::Text(BomQuantity), QStringLiteral("1"));
        scenario::Click(BomCancel);
    });
    RunBillOfMaterialsDialog("SET");
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr IN ('NIX', 'nix')"), QStringLiteral("0"));
}

TEST_F(BomDialogTest, DeleteAnsweredNoDeselectsAndKeepsTheRow)
{
    scenario::WhenWaiting([] {
        scenario::ClickListRow(BomList, 0);
        // The No is queued for the question the Delete key raises.
        scenario::Answer(ui::ReplyNo);
        scenario::Key(ui::KeyDelete);
    });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Rows(BomList), 1);
        // State -1 means no row is selected after the No.
        EXPECT_EQ(scenario::State(BomList), -1);
        scenario::Click(BomCancel);
    });
    RunBillOfMaterialsDialog("SET");
    // K1 is still stored as "2" exactly as inserted, so the answered No wrote nothing.
    EXPECT_EQ(Quantity("SET", "K1"), QStringLiteral("2"));
}

TEST_F(BomDialogTest, PrintHandsOverTheChosenPriceColumnsWhileTheDialogIsOpen)
{
    std::optional<BillOfMaterialsPrintRequest> printed;
    bool openWhilePrinting = false;
    // This printer replaces the real one; it keeps the request and records whether the dialog was
    // still open when it was called.
    SetBillOfMaterialsPrinter([&](const BillOfMaterialsPrintRequest& request) {
        printed = request;
        openWhilePrinting = ui::WindowExists(BillOfMaterialsWindowNo);
    });
    scenario::WhenWaiting([] {
        scenario::Click(BomSalesPriceCheck);
        scenario::Type(BomComponentNumber, "K2"); // typed, never saved
        scenario::Click(BomPrintButton);
    });
    RunBillOfMaterialsDialog("SET");
    ASSERT_TRUE(printed);
    EXPECT_EQ(printed->setNumber, QStringLiteral("SET"));
    EXPECT_FALSE(printed->purchasePrices);
    EXPECT_TRUE(printed->salesPrices);
    EXPECT_TRUE(openWhilePrinting);
    EXPECT_FALSE(ui::WindowExists(BillOfMaterialsWindowNo));
    EXPECT_EQ(db->Value("SELECT COUNT(*) FROM Stueckliste WHERE ArtNr = 'K2'"), QStringLiteral("0"));
}

TEST_F(BomDialogTest, F12SearchPutsThePickIntoTheEntryRow)
{
    // F12 opens the article search from the dialog.
    scenario::WhenWaiting([] { scenario::Key(ui::KeyF12); });
    scenario::WhenWaiting([] {
        ASSERT_TRUE(ui::WindowExists(ArticleSearchWindowNo));
        scenario::Type(ArticleSearchText, "K2");
    });
    // A double click picks the first hit, which fills the entry row and moves the focus to the
    // quantity.
    scenario::WhenWaiting([] { scenario::DoubleClickListRow(ArticleSearchList, 0); });
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(BomComponentNumber), QStringLiteral("K2"));
        EXPECT_EQ(scenario::Text(BomComponentDescription), QStringLiteral("Artikel K2"));
        EXPECT_EQ(scenario::Focused(), BomQuantity);
        scenario::Click(BomCancel);
    });
    RunBillOfMaterialsDialog("SET");
}

TEST_F(BomDialogTest, LookAtBothSizes)
{
    for (const auto& [w, h] : {std::pair{1024, 768}, std::pair{800, 600}}) {
        // The screen size is set before each run, so the dialog lays itself out for that size.
        UiState.ScreenWidth = w;
        UiState.ScreenHeight = h;
        scenario::WhenWaiting([w = w, h = h] {
            scenario::Type(BomComponentNumber, "K3");
            ui::FocusControl(BomQuantity);
            // The layout must have no faults at either size; a screenshot is taken only when
            // VENDRANA_PICTURE_DIR names a folder.
            EXPECT_EQ(scenario::SettledLayoutFaults(BillOfMaterialsWindowNo), QStringList());
            const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
            if (!folder.isEmpty()) {
                EXPECT_TRUE(scenario::Screenshot(BillOfMaterialsWindowNo,
                                                 folder + QStringLiteral("/bill_of_materials_%1x%2.png").arg(w).arg(h)));
            }
        });
        scenario::WhenWaiting([] { scenario::Click(BomCancel); });
        RunBillOfMaterialsDialog("SET");
    }
}

} // namespace
