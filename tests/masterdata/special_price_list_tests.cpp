// The special price lists window: prices per list and article, the
// question for an article that has a price already, the price-exists state
// of one article never carried to the next, and the decimal sorting.
#include "app/base/commands/masterdata.h"
#include "app/base/field_rules.h"
#include "app/base/windows/masterdata.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/shell/data_transfer_store.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/os/worker_processes.h"

#include <QFile>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;

// Stores the price and the discount with 2 decimals and the minimum quantity with 3. A comma is
// read as the decimal point, so "3,5" becomes "3.50" and "10" becomes "10.000".
TEST(SpecialPriceRules, StoredWithDecimalPointAndDecimals)
{
    const SpecialPriceValues v = StoredSpecialPrice(QStringLiteral("3,5"), QStringLiteral("2,5"),
                                                    QStringLiteral("10"), 2, 3);
    EXPECT_EQ(v.Preis, QStringLiteral("3.50"));
    EXPECT_EQ(v.Rabatt, QStringLiteral("2.50"));
    EXPECT_EQ(v.Mindestmenge, QStringLiteral("10.000"));
    // An empty discount shows as an empty cell. Otherwise " %" is appended, and DiscountFromCell
    // strips it again.
    EXPECT_EQ(DiscountCell(QString()), QString());
    EXPECT_EQ(DiscountCell(QStringLiteral("5")), QStringLiteral("5 %"));
    EXPECT_EQ(DiscountFromCell(QStringLiteral("5 %")), QStringLiteral("5"));
    // A list row joins a line break in the description with a space. The minimum quantity "2" is
    // shown as "2.00" with 2 decimals, and the empty discount stays empty.
    EXPECT_EQ(SpecialPriceListRow(QStringLiteral("A1"), QStringLiteral("Zeile1\nZeile2"), {"1.00", "", "2"}, 2),
              QStringList({"A1", "Zeile1 Zeile2", "1.00", "", "2.00"}));
}

// Fixture for the special price lists window. Each test starts with the window open, A1 "Schraube"
// priced at 4.20, and A2 "Mutter" priced at 1.10.
class SpecialPriceWindow : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        // A1 is updated, not inserted, here.
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Schraube', VK = '4.20' "
                                   "WHERE Artikelnummer = 'A1'"));
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A2")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Mutter")},
                                               {QStringLiteral("VK"), QStringLiteral("1.10")}});
        // Minimum quantities are shown and stored with 2 decimals, so "10" becomes "10.00".
        Settings.QtyDecimals = 2;
        Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    }
    // Fills the three fields and presses OK. The OK reply is queued before the press so that the
    // message the save shows is answered.
    void SavePrice(const QString& price, const QString& discount, const QString& minQty)
    {
        ui::SetControlText(PriceListPriceField, price);
        ui::SetControlText(PriceListDiscountField, discount);
        ui::SetControlText(PriceListMinQtyField, minQty);
        scenario::Answer(ui::ReplyOK);
        Press(PriceListOk);
    }
    // The list's stored rows in insertion order, by rowid, so [0] is the first price saved.
    std::vector<testsupport::Row> Stored(const QString& list)
    {
        return db->Rows(QStringLiteral("SELECT ArtNr, Preis, Rabatt, Mindestmenge FROM Sonderpreislisten "
                                       "WHERE Preisliste = ? ORDER BY rowid"),
                        {list});
    }
};

TEST_F(SpecialPriceWindow, OpensWithOnlyTheNameField)
{
    // Until a list is named, only the name field is enabled.
    EXPECT_TRUE(scenario::Enabled(PriceListNameField));
    for (int control : {PriceListArticleField, PriceListPriceField, PriceListDiscountField, PriceListMinQtyField,
                        PriceListSearchButton, PriceListOk})
        EXPECT_FALSE(scenario::Enabled(control)) << control;
    // The name list starts empty because no special price is stored.
    EXPECT_EQ(ui::ComboEntryCount(PriceListNames), 0);
}

// A price list's name holds only characters the Windows code page holds, as
// every key: "Łista" is refused at its field in the words of the other key
// fields, and the field keeps it for a change.
TEST_F(SpecialPriceWindow, ANameOutsideTheCodePageIsRefused)
{
    // Queues the reply to the refusal message.
    scenario::Answer(ui::ReplyOK);
    Enter(PriceListNameField, QStringLiteral("Łista"), PriceListRows);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Preisliste „Łista“: Das Zeichen „Ł“ kann nicht gespeichert werden.\n\r"
                             "Bitte ändern Sie die Eingabe."));
    EXPECT_TRUE(scenario::Enabled(PriceListNameField));
    EXPECT_FALSE(scenario::Enabled(PriceListArticleField));
    // The field keeps the refused name, so it can be corrected, and keeps the focus.
    EXPECT_EQ(scenario::Text(PriceListNameField), QStringLiteral("Łista"));
    EXPECT_EQ(scenario::Focused(), PriceListNameField);
}

TEST_F(SpecialPriceWindow, PricesPerListAndArticle)
{
    // Once a name is accepted, the name field is locked and the article field is enabled.
    Enter(PriceListNameField, QStringLiteral("Händler"), PriceListRows);
    EXPECT_FALSE(scenario::Enabled(PriceListNameField));
    EXPECT_TRUE(scenario::Enabled(PriceListArticleField));

    // Lower case is matched and stored in upper case; the VK is proposed.
    Enter(PriceListArticleField, QStringLiteral("a1"), PriceListRows);
    EXPECT_EQ(scenario::Text(PriceListArticleField), QStringLiteral("A1"));
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("4.20"));
    // "3,5" is stored as "3.50" and "5" as "5.00". The minimum quantity 10 is stored as "10.00"
    // with 2 decimals.
    SavePrice(QStringLiteral("3,5"), QStringLiteral("5"), QStringLiteral("10"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde angelegt"));
    ASSERT_EQ(Stored(QStringLiteral("Händler")).size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("Händler"))[0],
              (testsupport::Row{{"ArtNr", "A1"}, {"Preis", "3.50"}, {"Rabatt", "5.00"}, {"Mindestmenge", "10.00"}}));
    // The list shows the discount with " %" appended.
    EXPECT_EQ(scenario::Row(PriceListRows, 0), QStringList({"A1", "Schraube", "3.50", "5.00 %", "10.00"}));
    // The picture is taken only when the folder variable is set. The pump lets the window paint
    // first.
    if (const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR"); !folder.isEmpty()) {
        scenario::Pump();
        ui::SaveWindowPicture(SpecialPriceListsWindowNo, folder + QStringLiteral("/special_price_list.png"));
    }
    // The new list is named in the name list once.
    ASSERT_EQ(ui::ComboEntryCount(PriceListNames), 1);
    EXPECT_EQ(ui::ComboEntryText(PriceListNames, 0), QStringLiteral("Händler"));

    // The list's name typed in another case means that list: its prices
    // are saved under the name as stored.
    ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
    Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    // "HÄNDLER " (other case, trailing space) finds the stored "Händler", and the field shows the
    // stored spelling.
    Enter(PriceListNameField, QStringLiteral("HÄNDLER "), PriceListRows);
    EXPECT_EQ(scenario::Text(PriceListNameField), QStringLiteral("Händler"));
    Enter(PriceListArticleField, QStringLiteral("A2"), PriceListRows);
    SavePrice(QStringLiteral("1"), QString(), QString());
    // Every stored row carries the one spelling: there is a single distinct name.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(DISTINCT Preisliste) FROM Sonderpreislisten")),
              QStringLiteral("Händler"));
    EXPECT_EQ(ui::ComboEntryCount(PriceListNames), 1);
    // A2's price is removed so that it can be entered as new again below.
    db->Execute(QStringLiteral("DELETE FROM Sonderpreislisten WHERE ArtNr = 'A2'"));

    // The same article has another price in another list.
    db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("Groß")},
                                                     {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                     {QStringLiteral("Preis"), QStringLiteral("2.00")}});
    Enter(PriceListArticleField, QStringLiteral("A2"), PriceListRows);
    SavePrice(QStringLiteral("1"), QString(), QString());
    // Händler now holds A1 and A2.
    EXPECT_EQ(Stored(QStringLiteral("Händler")).size(), 2u);
    // The price in Groß is left as it was.
    EXPECT_EQ(Stored(QStringLiteral("Groß"))[0].at(1).second, QStringLiteral("2.00"));
    EXPECT_EQ(ui::ComboEntryCount(PriceListNames), 1);
}

TEST_F(SpecialPriceWindow, AnUnknownOrEmptyArticleIsRefused)
{
    Enter(PriceListNameField, QStringLiteral("PL"), PriceListRows);
    // An unknown number opens the search, which is closed with its close box.
    scenario::WhenWaiting([] {
        ASSERT_TRUE(ui::WindowExists(ArticleSearchWindowNo));
        scenario::CloseBox(ArticleSearchWindowNo);
    });
    // The typed "nix" stays in the field; the message below shows it in uppercase.
    Enter(PriceListArticleField, QStringLiteral("nix"), PriceListRows);
    EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
    SavePrice(QStringLiteral("1"), QString(), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Artikel NIX ist nicht vorhanden!"));
    // A refused save keeps the typed price.
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("1")); // nothing typed is lost
    // No number at all.
    ui::SetControlText(PriceListArticleField, QString());
    SavePrice(QStringLiteral("1"), QString(), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Bitte eine Artikelnummer eingeben!"));
    // Neither refusal stored anything, and the list stays empty.
    EXPECT_EQ(db->Count(QStringLiteral("Sonderpreislisten")), 0);
    EXPECT_EQ(scenario::Rows(PriceListRows), 0);
    // A stored article is saved as before.
    Enter(PriceListArticleField, QStringLiteral("A2"), PriceListRows);
    SavePrice(QStringLiteral("1"), QString(), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A2 wurde angelegt"));
}

// A special price that is empty or no number would sell for nothing:
// it is refused, new or changed, and the fields keep what was typed.
TEST_F(SpecialPriceWindow, AnEmptyOrNonNumericPriceIsRefused)
{
    // Each case is one refused save: the price, discount and minimum quantity typed, and how the
    // expected message starts.
    const struct {
        const char *price, *discount, *minQty, *message;
    } cases[] = {
        {"", "", "", "Bitte einen Sonderpreis eingeben!\n\rEin Sonderpreis wird mit der Entf-Taste in der Liste gelöscht."},
        {"abc", "", "", "Im Feld \"Sonderpreis\" steht keine gültige Zahl: \"abc\"."},
        {"1", "x", "", "Im Feld \"Rabatt\" steht keine gültige Zahl: \"x\"."},
        {"1", "", "viel", "Im Feld \"Mindestmenge\" steht keine gültige Zahl: \"viel\"."},
    };
    Enter(PriceListNameField, QStringLiteral("PL"), PriceListRows);
    Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
    // All cases run on the same article. Each must store nothing and leave the price and article
    // fields as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SavePrice(QString::fromUtf8(c.price), QString::fromUtf8(c.discount), QString::fromUtf8(c.minQty));
        // Only the start of the message is compared.
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(c.message)))
            << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(db->Count(QStringLiteral("Sonderpreislisten")), 0);
        EXPECT_EQ(scenario::Text(PriceListPriceField), QString::fromUtf8(c.price));
        EXPECT_EQ(scenario::Text(PriceListArticleField), QStringLiteral("A1"));
    }
    // A valid price after the refusals is stored as "3.00".
    SavePrice(QStringLiteral("3"), QString(), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde angelegt"));
    // A stored price emptied is refused too: the stored one stays.
    scenario::DoubleClickListRow(PriceListRows, 0);
    Run();
    SavePrice(QString(), QString(), QString());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Bitte einen Sonderpreis eingeben!")));
    // The refused empty change leaves "3.00" stored.
    EXPECT_EQ(Stored(QStringLiteral("PL"))[0].at(1).second, QStringLiteral("3.00"));
}

TEST_F(SpecialPriceWindow, ReturnMovesToTheNextField)
{
    // The window is closed and opened again with Return set as the next-field key.
    ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
    Settings.NextFieldKey = QStringLiteral("ENTER");
    Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    scenario::Type(PriceListNameField, QStringLiteral("PL"));
    // Return after the name moves to the article field.
    scenario::Key(ui::KeyReturn);
    Run();
    EXPECT_EQ(scenario::Focused(), PriceListArticleField);
    scenario::Type(PriceListArticleField, QStringLiteral("A2"));
    // Return after a known article moves to the price field, which holds the proposed price.
    scenario::Key(ui::KeyReturn);
    Run();
    EXPECT_EQ(scenario::Focused(), PriceListPriceField);
    // Return in the price field moves to the discount field without saving.
    scenario::Key(ui::KeyReturn);
    Run();
    EXPECT_EQ(scenario::Focused(), PriceListDiscountField);
}

// The article's price is proposed selected: typing a special price over
// it stores what was typed, not the proposal with the typing behind it.
TEST_F(SpecialPriceWindow, ATypedPriceReplacesTheProposedOne)
{
    ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
    Settings.NextFieldKey = QStringLiteral("ENTER");
    Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    scenario::Type(PriceListNameField, QStringLiteral("PL"));
    scenario::Key(ui::KeyReturn);
    Run();
    scenario::Type(PriceListArticleField, QStringLiteral("A1"));
    scenario::Key(ui::KeyReturn);
    Run();
    ASSERT_EQ(scenario::Focused(), PriceListPriceField);
    // A1's selling price, 4.20, is proposed.
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("4.20"));
    if (const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR"); !folder.isEmpty()) {
        scenario::Pump();
        ui::SaveWindowPicture(SpecialPriceListsWindowNo, folder + QStringLiteral("/special_price_proposed.png"));
    }
    // Typed into the focused price field, "4,50" replaces the selected proposal, so "4.50" is
    // stored rather than "4.204,50".
    scenario::TypeKeys(QStringLiteral("4,50"));
    scenario::Answer(ui::ReplyOK);
    Press(PriceListOk);
    ASSERT_EQ(Stored(QStringLiteral("PL")).size(), 1u);
    EXPECT_EQ(Stored(QStringLiteral("PL"))[0].at(1).second, QStringLiteral("4.50"));
}

TEST_F(SpecialPriceWindow, ChangeAfterTheQuestionAndNoCarriedOverState)
{
    // PL already holds A1 at 9.50, with an empty discount and a minimum quantity of 1.
    db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("PL")},
                                                     {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                     {QStringLiteral("Preis"), QStringLiteral("9.50")},
                                                     {QStringLiteral("Rabatt"), QStringLiteral("")},
                                                     {QStringLiteral("Mindestmenge"), QStringLiteral("1")}});
    Enter(PriceListNameField, QStringLiteral("PL"), PriceListRows);
    EXPECT_EQ(scenario::Rows(PriceListRows), 1);

    // Yes: the stored values to change.
    scenario::Answer(ui::ReplyYes);
    Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für diesen Artikel bereits in Preisliste "
                                                           "vorhanden\n\rMöchten Sie die Sonderpreise ändern?"));
    // After Yes, the stored values are loaded into the fields.
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("9.50"));

    // Another article typed before saving is a new price, inserted.
    Enter(PriceListArticleField, QStringLiteral("A2"), PriceListRows);
    SavePrice(QStringLiteral("0,99"), QString(), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A2 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("PL")).size(), 2u);
    EXPECT_EQ(Stored(QStringLiteral("PL"))[0].at(1).second, QStringLiteral("9.50"));

    // Double click: change, shown in the list.
    scenario::DoubleClickListRow(PriceListRows, 0);
    Run();
    SavePrice(QStringLiteral("10"), QStringLiteral("3"), QStringLiteral("2"));
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde geändert"));
    EXPECT_EQ(Stored(QStringLiteral("PL"))[0].at(1).second, QStringLiteral("10.00"));
    EXPECT_EQ(scenario::Row(PriceListRows, 0), QStringList({"A1", "Schraube", "10.00", "3.00 %", "2.00"}));

    // A price deleted meanwhile: the change makes nothing again and says so.
    scenario::DoubleClickListRow(PriceListRows, 0);
    Run();
    // The row is deleted between opening the change and saving it. The save must insert nothing
    // and report the deletion.
    db->Execute(QStringLiteral("DELETE FROM Sonderpreislisten WHERE ArtNr = 'A1'"));
    SavePrice(QStringLiteral("11"), QString(), QString());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Sonderpreis für A1 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                       "gelöscht.")))
        << scenario::LastMessage().text.toStdString();
    // Only A2 is left: the change did not bring A1 back.
    EXPECT_EQ(Stored(QStringLiteral("PL")).size(), 1u);
}

TEST_F(SpecialPriceWindow, PriceColumnsSortAsDecimals)
{
    // The article numbers equal the prices, so the rows are told apart by price alone.
    for (const char* price : {"10.00", "9.50", "100.00"})
        db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("PL")},
                                                         {QStringLiteral("ArtNr"), QString::fromLatin1(price)},
                                                         {QStringLiteral("Preis"), QString::fromLatin1(price)}});
    Enter(PriceListNameField, QStringLiteral("PL"), PriceListRows);
    scenario::ClickListHeader(PriceListRows, 2);
    Run();
    // Sorted as text, column 2 would read "10.00", "100.00", "9.50". Sorted as decimals, it reads
    // 9.50, 10.00, 100.00.
    EXPECT_EQ(scenario::Column(PriceListRows, 2), QStringList({"9.50", "10.00", "100.00"}));
}

// Two workstations enter a price for the same article in the same list:
// the one that saves second is told the other's price and decides. "Nein"
// keeps the other's, "Ja" replaces it; the list holds one row either way,
// and the window shows what is stored.
TEST_F(SpecialPriceWindow, APriceSavedMeanwhileElsewhereIsNeverDoubled)
{
    Enter(PriceListNameField, QStringLiteral("Händler"), PriceListRows);
    // Each case is one article: the reply to the question, the price expected in the table
    // afterwards, and the last message.
    const struct {
        const char* article;
        int reply;
        const char* stored;
        const char* message;
    } cases[] = {
        {"A1", ui::ReplyNo, "3.00", "Der inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gespeicherte Sonderpreis für A1 bleibt gespeichert."},
        {"A2", ui::ReplyYes, "3.50", "Sonderpreis für A2 wurde geändert"},
    };
    for (const auto& c : cases) {
        const QString article = QString::fromUtf8(c.article);
        // The article is entered first, while it has no price, so the window expects to insert a
        // new one.
        Enter(PriceListArticleField, article, PriceListRows);
        // A second process, the worker test below, stores 3.00 for this article in the same
        // database file. The article number is passed in an environment variable.
        testsupport::WorkerProcesses workstation;
        ASSERT_TRUE(workstation.StartOn(QStringLiteral("SpecialPriceElsewhere.Worker"), db->file(), 0,
                                        {{QStringLiteral("VENDRANA_TEST_ARTICLE"), article}}));
        // The save below starts only after the worker is done.
        ASSERT_EQ(workstation.WaitForDone(), 1);
        // Clears earlier dialogs so that the messages read below come only from this save.
        scenario::ClearDialogs();
        scenario::Answer(c.reply);
        SavePrice(QStringLiteral("3,5"), QString(), QString());
        const QStringList messages = scenario::MessageTexts();
        // The save shows at least the question and then its outcome.
        ASSERT_GE(messages.size(), 2) << c.article;
        // The question shows the other price, 3.00 with an empty discount and minimum quantity,
        // against the price typed here, 3.50.
        EXPECT_EQ(messages.at(messages.size() - 2),
                  QStringLiteral("Inzwischen wurde in einem anderen Fenster oder an einem anderen Arbeitsplatz ein Sonderpreis für ") + article
                      + QStringLiteral(" in Preisliste Händler gespeichert:\n\rSonderpreis 3.00, Rabatt , "
                                       "Mindestmenge \n\rMöchten Sie ihn durch Ihren Sonderpreis 3.50 ersetzen?"));
        EXPECT_EQ(messages.back(), QString::fromUtf8(c.message));
        const std::vector<testsupport::Row> rows = db->Rows(
            QStringLiteral("SELECT Preis FROM Sonderpreislisten WHERE Preisliste = 'Händler' AND ArtNr = ?"), {article});
        // Whatever the reply, the article has one row in the list.
        ASSERT_EQ(rows.size(), 1u) << c.article;
        EXPECT_EQ(rows[0].at(0).second, QString::fromUtf8(c.stored));
    }
    // The window's list matches the table: A1 kept 3.00 and A2 took 3.50.
    EXPECT_EQ(scenario::Column(PriceListRows, 0), QStringList({"A1", "A2"}));
    EXPECT_EQ(scenario::Column(PriceListRows, 2), QStringList({"3.00", "3.50"}));
}

// Every road that writes a special price's discount (a new price, a price
// changed after the question or from the list, the import) stores the one
// form the column's statement gives: every row the program wrote holds it.
TEST_F(SpecialPriceWindow, EveryRoadStoresTheDiscountInItsColumnsOneForm)
{
    // Five new lists, each with a differently typed discount: "0", "5", "2,5", "-0" and an empty
    // one.
    const struct {
        const char* list;
        const char* typed;
    } newPrices[] = {{"L0", "0"}, {"L5", "5"}, {"L25", "2,5"}, {"LMinus", "-0"}, {"LLeer", ""}};
    // The window is reopened for each list so that each name is entered fresh.
    for (const auto& p : newPrices) {
        ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
        Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
        Enter(PriceListNameField, QString::fromUtf8(p.list), PriceListRows);
        Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
        SavePrice(QStringLiteral("1"), QString::fromUtf8(p.typed), QString());
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde angelegt")) << p.list;
    }
    // Changed after the question, and from the list.
    ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
    Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
    // L5's A1 is changed after the question, from discount 5 to 7.
    Enter(PriceListNameField, QStringLiteral("L5"), PriceListRows);
    scenario::Answer(ui::ReplyYes);
    Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
    SavePrice(QStringLiteral("1"), QStringLiteral("7"), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde geändert"));
    EXPECT_EQ(scenario::Row(PriceListRows, 0).at(3), QStringLiteral("7.00 %"));
    // A2 is added to L5 with discount 3, then changed from the list (row 1) to 12,5.
    Enter(PriceListArticleField, QStringLiteral("A2"), PriceListRows);
    SavePrice(QStringLiteral("1"), QStringLiteral("3"), QString());
    scenario::DoubleClickListRow(PriceListRows, 1);
    Run();
    SavePrice(QStringLiteral("1"), QStringLiteral("12,5"), QString());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A2 wurde geändert"));
    // The import of a file, as the import window reads and stores it.
    const QStringList header{QStringLiteral("Preisliste"), QStringLiteral("ArtNr"), QStringLiteral("Preis"),
                             QStringLiteral("Rabatt")};
    const QString path = db->folder() + QStringLiteral("/sonderpreise.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // One semicolon-separated record with CRLF line ends: list Import, A1, price 1, discount
        // 4.
        file.write("Preisliste;ArtNr;Preis;Rabatt\r\nImport;A1;1;4\r\n");
    }
    // The file is read as the import window reads it, with 2 decimals.
    const transfer::ImportFile read =
        transfer::ReadImportFile(path, header, QStringLiteral("Sonderpreislisten"), FieldDecimals{2, 2});
    ASSERT_EQ(read.records.size(), 1u) << read.problem.toStdString();
    // The records are stored with every data right except user admin.
    const transfer::ImportResult imported =
        transfer::ImportRecords(0, QStringLiteral("Sonderpreislisten"), header, read.records, vendrana::DataRights::Every().Without(vendrana::UserRight::RightUserAdmin));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();

    const FieldRule& rule = RuleOf("Sonderpreislisten", "Rabatt");
    const auto rows = db->Rows(QStringLiteral("SELECT Preisliste || ' ' || ArtNr, Rabatt FROM Sonderpreislisten ORDER BY rowid"));
    // Seven rows: the five new lists, A2 in L5, and the import. L5's A1 was changed in place.
    ASSERT_EQ(rows.size(), 7u);
    for (const testsupport::Row& row : rows) {
        const QString stored = row.at(1).second;
        // An empty discount stays empty. Any other stored text is read through the column's rule
        // and written back, and the stored text must already equal the result.
        const QString oneForm =
            stored.isEmpty() ? QString() : ReadTypedField(stored, rule, FieldDecimals{2, 2}).StoredText(DecimalsOf(rule, {2, 2}));
        EXPECT_EQ(stored, oneForm) << row.at(0).second.toStdString();
    }
    // In rowid order: L0 "0" gives 0.00, L5 changed to 7.00, L25 "2,5" gives 2.50, LMinus "-0"
    // gives 0.00, LLeer is empty, A2 changed to 12.50, and the import gives 4.00.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Rabatt, '|') FROM Sonderpreislisten ORDER BY rowid")),
              QStringLiteral("0.00|7.00|2.50|0.00||12.50|4.00"));
}

TEST(SpecialPriceElsewhere, Worker)
{
    // This test runs only as the worker started by the test above. In a normal run it is skipped.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the second workstation of the special price test";
    // Opens the database that the parent test passed in and waits before writing.
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Stores a price of 3.00, with an empty discount and minimum quantity, in list Händler for the
    // article the parent named.
    const SpecialPriceWrite write = InsertSpecialPrice(QStringLiteral("Händler"), qEnvironmentVariable("VENDRANA_TEST_ARTICLE"),
                                                       {QStringLiteral("3.00"), QString(), QString()});
    // Reports the outcome on standard output: "done", or "failed" followed by the error.
    std::cout << (write.ok ? "done" : "failed " + write.error.toStdString()) << std::endl;
}

}  // namespace
