// The options and user management windows driven through the program's
// loop: menu commands, real clicks and keys, the rights that guard them, the
// receipt logo copy, the till customer search and the Delete key on users.
#include "tests/support/os/file_modes.h"
#include "tests/loop/loop_fixture.h"

#include "app/base/commands/settings.h"
#include "app/base/document_kinds.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/documents/document_head_store.h"
#include "app/masterdata/record_deletion_store.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_window_parts.h"
#include "app/shell/form_texts_window.h"
#include "app/shell/options_window.h"
#include "app/shell/user_management_store.h"
#include "app/shell/user_management_window.h"
#include "app/shell/workspace/main_window.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "platform/db/database.h"
#include "tests/support/os/read_only_folder.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <iostream>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;

class SettingsWindowsTest : public LoopTest {
protected:
    // The options window lists the print layer's queues: the hook's one
    // simulated queue, not the machine's.
    platform::print::testing::PrintTestHook printers_;

    void Open(int command, int window)
    {
        loop::RunCommand(command);
        scenario::Pump();
        ASSERT_TRUE(ui::WindowExists(window));
    }
    void Press(int control)
    {
        scenario::Click(control);
        Run();
    }
    QString Stored(const char* column)
    {
        return db->Value(QStringLiteral("select ") + QString::fromLatin1(column) + QStringLiteral(" from Einstellungen"));
    }
};

TEST_F(SettingsWindowsTest, OptionsOpenFromTheMenuCancelDiscardsOkStoresAndCloses)
{
    Open(CmdOptions, OptionsWindowNo);
    EXPECT_EQ(UiState.CurrentChildWindow, int(OptionsWindowNo));
    scenario::ChooseTab(options::OptionsTabs, 7);
    scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
    Press(options::OptionsCancel);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_NE(UiState.CurrentChildWindow, int(OptionsWindowNo));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));

    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 3);
    scenario::Type(options::FeeField, QStringLiteral("3,5"));
    scenario::ChooseTab(options::OptionsTabs, 1);
    scenario::ChooseValue(options::LeftMarginSlider, 14);
    Run();
    EXPECT_EQ(scenario::Text(options::LeftMarginLabel), QStringLiteral("Seitenrand links justieren: +4 mm"));
    scenario::ChooseValue(options::LogoZoomSliderControl, 0);
    Run();
    EXPECT_EQ(scenario::Text(options::LogoZoomLabelControl), QStringLiteral("Firmenlogo skalieren: 25 %"));
    scenario::ChooseTab(options::OptionsTabs, 2);
    scenario::Type(options::KindLabelFields()[3], QStringLiteral("Faktura"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("Mahnspesen"), QStringLiteral("3.5"));
    EXPECT_EQ(Stored("Seitenrand"), QStringLiteral("4"));
    EXPECT_EQ(Stored("Logo_Zoom"), QStringLiteral("25"));
    EXPECT_EQ(Settings.MarginLeft, 4);
    // The label saved shows at once where the kind is named already.
    EXPECT_EQ(ui::MenuItemText(MainMenuNo, 4513), QStringLiteral("Faktura\tF4"));
    EXPECT_EQ(ui::TabTitle(820, 4), QStringLiteral("Faktura"));
}

// Another workstation numbers an invoice while the options window is open
// here: OK afterwards must not set the counter back, or every new invoice
// would be refused as "bereits vorhanden".
TEST(OptionsCounterWorkstation, NumbersAnInvoiceWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of SettingsWindowsTest.OkKeepsACounterAnotherWorkstationMoved";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString counter = platform::db::QueryValue(0, QStringLiteral("select RE_BelegNr from Einstellungen"));
    documents::HeadValues values;
    values.partnerNo = QStringLiteral("K1");
    values.Datum = QStringLiteral("01.03.2024");
    const documents::HeadSave save = documents::SaveNewHead(DocumentKind::Invoice, QString(), counter, values);
    std::printf(save.outcome == documents::HeadSaveOutcome::Saved ? "done\n" : "failed %s\n",
                qPrintable(save.error));
    platform::db::CloseDatabase(0);
}

TEST_F(SettingsWindowsTest, OkKeepsACounterAnotherWorkstationMoved)
{
    ASSERT_TRUE(db->Execute(QStringLiteral("update Einstellungen set RE_BelegNr = '41'")));
    Open(CmdOptions, OptionsWindowNo);
    EXPECT_EQ(scenario::Text(options::InvoiceCounter), QStringLiteral("41"));

    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(QStringLiteral("OptionsCounterWorkstation.NumbersAnInvoiceWorker"), db->file()));
    ASSERT_EQ(workstation.WaitForDone(), 1);
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("42"));

    // This user changes something else and confirms.
    scenario::ChooseTab(options::OptionsTabs, 7);
    scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("42"));

    // The next invoice here gets the next free number.
    documents::HeadValues values;
    values.partnerNo = QStringLiteral("K1");
    const documents::HeadSave next =
        documents::SaveNewHead(DocumentKind::Invoice, QString(), Stored("RE_BelegNr"), values);
    EXPECT_EQ(next.outcome, documents::HeadSaveOutcome::Saved);
    EXPECT_EQ(next.number, QStringLiteral("43"));
}

TEST_F(SettingsWindowsTest, ACounterIsNeverSetBelowAStoredDocument)
{
    ASSERT_TRUE(db->Execute(QStringLiteral("update Einstellungen set RE_BelegNr = '12'")));
    for (const char* number : {"7", "12", "R-3"})
        ASSERT_TRUE(db->Insert(QStringLiteral("Rechnung_Head"), {{QStringLiteral("BelegNr"), QString::fromLatin1(number)}}));
    Open(CmdOptions, OptionsWindowNo);
    scenario::Type(options::InvoiceCounter, QStringLiteral("5"));
    scenario::ChooseTab(options::OptionsTabs, 7);
    scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_TRUE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Belegnummer für Rechnung kann nicht unter die höchste bereits vergebene Nummer "
                             "gesetzt werden: 12\n\rEs wurde nichts gespeichert."));
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("12"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
    EXPECT_EQ(scenario::State(options::OptionsTabs), 0);

    // At or above the highest number it is stored.
    scenario::Type(options::InvoiceCounter, QStringLiteral("20"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("20"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
}

TEST_F(SettingsWindowsTest, OptionFieldsRefuseWhatIsNoNumberOfTheirKind)
{
    const struct {
        int tab;
        int field;
        const char* typed;
        const char* column;
        const char* message; // start of the message; empty: stored
        const char* stored;
    } cases[] = {
        // The fee, the interest and the days are read as every amount,
        // percentage and number of days is.
        {3, options::FeeField, "1.234,50", "Mahnspesen", "", "1234.5"},
        {3, options::FeeField, "1.234", "Mahnspesen", "Die Eingabe \"1.234\" im Feld \"Mahnspesen\" ist nicht eindeutig.", ""},
        {3, options::FeeField, "-5", "Mahnspesen", "Im Feld \"Mahnspesen\" ist \"-5\" nicht zulässig", ""},
        {3, options::RateField, "fünf", "Verzugszinsen", "Im Feld \"Verzugszinsen\" steht keine gültige Zahl: \"fünf\".", ""},
        {3, options::RateField, "150", "Verzugszinsen", "Im Feld \"Verzugszinsen\" ist \"150\" nicht zulässig: erlaubt sind 0 bis 100 %.", ""},
        {3, options::ToleranceField, "3,5", "Toleranztage", "Im Feld \"Toleranztage Skonto\" ist \"3,5\" nicht zulässig: erlaubt sind ganze Tage", ""},
        {3, options::ToleranceField, "zehn", "Toleranztage", "Im Feld \"Toleranztage Skonto\" steht keine gültige Zahl", ""},
        // The exchange rate: above 0, six decimals, read as every number is.
        {7, options::ExchangeRateField, "1,1x", "Kurs", "Im Feld \"Kurs\" steht keine gültige Zahl: \"1,1x\".", ""},
        {7, options::ExchangeRateField, "0", "Kurs", "Im Feld \"Kurs\" ist \"0\" nicht zulässig: der Kurs muss größer als 0 sein.", ""},
        {7, options::ExchangeRateField, "-1,2", "Kurs", "Im Feld \"Kurs\" ist \"-1,2\" nicht zulässig: der Kurs muss größer als 0 sein.", ""},
        {7, options::ExchangeRateField, "0,0000001", "Kurs", "Im Feld \"Kurs\" ist \"0,0000001\" nicht zulässig: mit 6 Nachkommastellen ergibt das 0", ""},
        {7, options::ExchangeRateField, "1.234,5", "Kurs", "", "1234.5"},
        // A counter: digits only, every typed character kept until the
        // message; at most the highest counter the numbering gives on from.
        {0, options::InvoiceCounter, "-5", "RE_BelegNr",
         "Die Belegnummer für Rechnung muss eine ganze Zahl sein, die Eingabe „-5“ ist keine.\n\rErlaubt sind nur "
         "Ziffern, ohne Vorzeichen.", ""},
        {0, options::InvoiceCounter, "5 ", "RE_BelegNr", "Die Belegnummer für Rechnung muss eine ganze Zahl sein", ""},
        {0, options::InvoiceCounter, "10000000000", "RE_BelegNr",
         "Die Belegnummer für Rechnung darf höchstens 9999999999 sein, die Eingabe „10000000000“ ist zu groß.", ""},
        {0, options::InvoiceCounter, "999999999999999999999", "RE_BelegNr",
         "Die Belegnummer für Rechnung darf höchstens 9999999999 sein", ""},
        {3, options::FeeField, "2,50", "Mahnspesen", "", "2.50"},
        {3, options::ToleranceField, "14", "Toleranztage", "", "14"},
        {7, options::ExchangeRateField, "1,0856", "Kurs", "", "1.0856"},
        {0, options::InvoiceCounter, "0009999999999", "RE_BelegNr", "", "0009999999999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString before = Stored(c.column);
        scenario::ClearDialogs();
        Open(CmdOptions, OptionsWindowNo);
        scenario::ChooseTab(options::OptionsTabs, c.tab);
        scenario::Type(c.field, QString::fromUtf8(c.typed));
        if (*c.message)
            scenario::Answer(ui::ReplyOK);
        Press(options::OptionsOk);
        if (*c.message) {
            EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(c.message)))
                << scenario::LastMessage().text.toStdString();
            EXPECT_TRUE(ui::WindowExists(OptionsWindowNo));
            EXPECT_EQ(Stored(c.column), before);
            EXPECT_EQ(scenario::Text(c.field), QString::fromUtf8(c.typed)); // nothing typed is lost
            EXPECT_EQ(scenario::Focused(), c.field);
            Press(options::OptionsCancel);
        } else {
            EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(QLatin1Char('|')).toStdString();
            EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
            EXPECT_EQ(Stored(c.column), QString::fromUtf8(c.stored));
        }
    }
}

// The field list of the export: the first tick after choosing the table
// counts. The combo reports its own focus leaving when the user clicks into
// the list; that must not fill the list afresh.
TEST_F(SettingsWindowsTest, ExportFieldListKeepsTheFirstTick)
{
    Open(CmdDataExport, DataExportWindowNo);
    int article = -1;
    for (int i = 0; i < ui::ComboEntryCount(transfer::ExportTable); ++i)
        if (ui::ComboEntryText(transfer::ExportTable, i) == QStringLiteral("Artikel"))
            article = i;
    ASSERT_GE(article, 0);
    scenario::ChooseEntry(transfer::ExportTable, article);
    Run();
    ASSERT_GT(scenario::Rows(transfer::ExportFields), 2);
    ui::FocusControl(transfer::ExportFields); // the click into the list
    scenario::TickListRow(transfer::ExportFields, 0, true);
    scenario::TickListRow(transfer::ExportFields, 2, true);
    Run();
    EXPECT_EQ(transfer::TickedFields(transfer::ExportFields),
              (QStringList{scenario::Cell(transfer::ExportFields, 0, 0), scenario::Cell(transfer::ExportFields, 2, 0)}));
    // Another table still shows its own columns.
    scenario::ChooseEntry(transfer::ExportTable, article == 0 ? 1 : 0);
    Run();
    EXPECT_TRUE(transfer::TickedFields(transfer::ExportFields).isEmpty());
}

// The import window has the same combo: its next event must not wipe the
// user's first ticks either.
TEST_F(SettingsWindowsTest, ImportFieldListKeepsTheFirstTick)
{
    Open(CmdDataImport, DataImportWindowNo);
    int article = -1;
    for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
        if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Artikel"))
            article = i;
    ASSERT_GE(article, 0);
    scenario::ChooseEntry(transfer::ImportTable, article);
    Run();
    ASSERT_GT(scenario::Rows(transfer::ImportFields), 2);
    ui::FocusControl(transfer::ImportFields); // the click into the list
    scenario::TickListRow(transfer::ImportFields, 2, true);
    Run();
    EXPECT_TRUE(transfer::TickedFields(transfer::ImportFields).contains(scenario::Cell(transfer::ImportFields, 2, 0)));
    scenario::ChooseEntry(transfer::ImportTable, article == 0 ? 1 : 0);
    Run();
    EXPECT_FALSE(transfer::TickedFields(transfer::ImportFields).contains(QStringLiteral("Artikelbezeichnung")));
}

// Every event of a form text editor rewraps a too long text; the caret
// stays where the user types, also while a word longer than a line stays.
TEST_F(SettingsWindowsTest, FormTextCaretStaysWhereTheUserTypes)
{
    Open(CmdFormTexts, FormTextsWindowNo);
    scenario::ChooseEntry(formtexts::FormTypeCombo, 3);
    Run();
    QString text;
    while (text.size() < 200)
        text += QStringLiteral("Wort ");
    text += QString(130, QLatin1Char('x'));
    ui::SetControlText(formtexts::HeadEditor, text);
    ui::FocusControl(formtexts::HeadEditor);
    ui::SelectEditText(formtexts::HeadEditor, 0, 0);
    Run();
    scenario::TypeKeys(QStringLiteral("Ab"));
    Run();
    const QString shown = scenario::Text(formtexts::HeadEditor);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("AbWort Wort"))) << shown.left(40).toStdString();
    EXPECT_TRUE(shown.endsWith(QString(130, QLatin1Char('x'))));
    EXPECT_TRUE(shown.contains(QStringLiteral("\r\n")));
    EXPECT_EQ(ui::EditCaretPosition(formtexts::HeadEditor), 2);

    // In the middle of the text, after the lines were broken.
    ui::SelectEditText(formtexts::HeadEditor, 7, 7);
    scenario::TypeKeys(QStringLiteral("Z"));
    Run();
    EXPECT_TRUE(scenario::Text(formtexts::HeadEditor).startsWith(QStringLiteral("AbWort Z")));
    EXPECT_EQ(ui::EditCaretPosition(formtexts::HeadEditor), 8);
}

TEST_F(SettingsWindowsTest, CounterBoxClickAsksAndTheLabelListEditsItsRow)
{
    Open(CmdOptions, OptionsWindowNo);
    scenario::Answer(ui::ReplyYes);
    Press(options::InvoiceCounterBox);
    EXPECT_EQ(scenario::Text(options::InvoiceCounter), QStringLiteral("Inaktiv"));
    EXPECT_FALSE(scenario::Enabled(options::InvoiceCounter));

    scenario::ChooseTab(options::OptionsTabs, 2);
    scenario::ClickListRow(options::PrintedLabelList, 2);
    Run();
    const QString key = scenario::Cell(options::PrintedLabelList, 2, 0);
    EXPECT_EQ(scenario::Text(options::PrintedLabelField), scenario::Cell(options::PrintedLabelList, 2, 1));
    scenario::Type(options::PrintedLabelField, QStringLiteral("Anders"));
    Run();
    EXPECT_EQ(scenario::Cell(options::PrintedLabelList, 2, 1), QStringLiteral("Anders"));
    Press(options::OptionsOk);
    EXPECT_EQ(Stored("RE_BelegNr"), QStringLiteral("Inaktiv"));
    EXPECT_EQ(db->Value(QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = ?"), {key}), QStringLiteral("Anders"));
}

TEST_F(SettingsWindowsTest, ReceiptLogoIsCopiedIntoTheDataFolder)
{
    QTemporaryDir elsewhere;
    const QString source = elsewhere.path() + QStringLiteral("/bon.bmp");
    QImage image(300, 300, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(source, "BMP"));
    // An owner-only source: the copy in the shared folder gets the database's rights.
    ASSERT_TRUE(QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const testsupport::UsualUmask umask;
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    scenario::AnswerFile(source);
    Press(options::ReceiptLogoButton);
    EXPECT_EQ(scenario::Text(options::ReceiptLogoField), QStringLiteral("bon.bmp"));
    EXPECT_TRUE(QFile::exists(db->folder() + QStringLiteral("Anwenderdaten/bon.bmp")));
    EXPECT_EQ(testsupport::ModeBits(db->folder() + QStringLiteral("Anwenderdaten/bon.bmp")),
              testsupport::kOwnerAndGroupOnly);
    const QImage shown = ui::PictureImage(static_cast<int>(scenario::State(options::ReceiptLogoBoxControl)));
    EXPECT_EQ(shown.width(), 200);
    EXPECT_EQ(shown.height(), 200);
    // A cancelled dialog keeps the logo.
    scenario::AnswerFile(QString());
    Press(options::ReceiptLogoButton);
    EXPECT_EQ(scenario::Text(options::ReceiptLogoField), QStringLiteral("bon.bmp"));
    Press(options::OptionsOk);
    EXPECT_EQ(Stored("Bonlogo"), QStringLiteral("bon.bmp"));
}

TEST_F(SettingsWindowsTest, TillCustomerIsStoredAsTheCustomersNumber)
{
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    // Typed in lower case and saved at once: stored as the customer has it.
    scenario::Type(options::TillCustomerField, QStringLiteral("k1"));
    Press(options::OptionsOk);
    EXPECT_EQ(Stored("Touchkunde"), QStringLiteral("K1"));
}

TEST_F(SettingsWindowsTest, AnUnknownTillCustomerOpensTheCustomerSearch)
{
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    // A known number typed in lower case becomes the number the customer
    // has, which the till finds.
    scenario::Type(options::TillCustomerField, QStringLiteral("k1"));
    ui::FocusControl(options::FirstHeaderLine);
    Run();
    EXPECT_FALSE(ui::WindowExists(CustomerSearchWindowNo));
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("K1"));

    bool searched = false;
    scenario::Type(options::TillCustomerField, QStringLiteral("K999"));
    ui::FocusControl(options::FirstHeaderLine);
    scenario::WhenWaiting([&searched] {
        searched = ui::WindowExists(CustomerSearchWindowNo);
        scenario::CloseBox(CustomerSearchWindowNo);
    });
    Run();
    EXPECT_TRUE(searched);
}

// The till's customer names a stored customer: a number typed that names
// none (the search left with Esc) is refused at OK with the field's name,
// the window keeps what was typed and stores nothing; a stored one is saved.
TEST_F(SettingsWindowsTest, OkRefusesATillCustomerThatIsNotStored)
{
    const QString before = Stored("Touchkunde");
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 7);
    scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
    scenario::ChooseTab(options::OptionsTabs, 6);
    scenario::Type(options::TillCustomerField, QStringLiteral("zz9"));
    ui::FocusControl(options::FirstHeaderLine);
    bool searched = false;
    scenario::WhenWaiting([&searched] {
        searched = ui::WindowExists(CustomerSearchWindowNo);
        scenario::Key(ui::KeyEscape);
    });
    Run();
    ASSERT_TRUE(searched);
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("zz9"));

    scenario::ChooseTab(options::OptionsTabs, 0);
    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Standard-Kundennummer\" ist \"zz9\" nicht zulässig: Dieser Kunde ist nicht "
                             "angelegt.\n\rEs wurde nichts gespeichert."));
    ASSERT_TRUE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(scenario::State(options::OptionsTabs), 6);
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("zz9"));
    EXPECT_EQ(Stored("Touchkunde"), before);
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));

    // A stored customer is taken, with the user's other change.
    scenario::Type(options::TillCustomerField, QStringLiteral("K1"));
    Press(options::OptionsOk);
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(Stored("Touchkunde"), QStringLiteral("K1"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("CHF"));
}

// Another workstation deletes the customer typed here while the options
// window is open.
TEST(OptionsTillCustomerWorkstation, DeletesCustomerK2Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of SettingsWindowsTest.OkRefusesATillCustomerDeletedElsewhere";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const masterdata::DeleteResult deleted =
        masterdata::DeleteRecord({masterdata::DeleteList::Customers, QStringLiteral("K2"), {}, {}, {}, {}});
    std::printf(deleted.outcome == masterdata::DeleteOutcome::Deleted ? "done\n" : "failed %s\n",
                qPrintable(deleted.error));
    platform::db::CloseDatabase(0);
}

TEST_F(SettingsWindowsTest, OkRefusesATillCustomerDeletedElsewhere)
{
    ASSERT_TRUE(db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")}}));
    const QString before = Stored("Touchkunde");
    Open(CmdOptions, OptionsWindowNo);
    scenario::ChooseTab(options::OptionsTabs, 6);
    scenario::Type(options::TillCustomerField, QStringLiteral("k2"));
    ui::FocusControl(options::FirstHeaderLine);
    Run(); // found: no search
    EXPECT_FALSE(ui::WindowExists(CustomerSearchWindowNo));
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("K2"));

    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(QStringLiteral("OptionsTillCustomerWorkstation.DeletesCustomerK2Worker"),
                                    db->file()));
    ASSERT_EQ(workstation.WaitForDone(), 1);
    ASSERT_EQ(db->Count(QStringLiteral("Kunden")), 1);

    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Standard-Kundennummer\" ist \"K2\" nicht zulässig: Dieser Kunde ist nicht "
                             "angelegt.\n\rEs wurde nichts gespeichert."));
    EXPECT_TRUE(ui::WindowExists(OptionsWindowNo));
    EXPECT_EQ(scenario::Text(options::TillCustomerField), QStringLiteral("K2"));
    EXPECT_EQ(Stored("Touchkunde"), before);
}

TEST_F(SettingsWindowsTest, UsersAreCreatedThroughTheWindow)
{
    Open(CmdUserManagement, UserManagementWindowNo);
    scenario::Type(users::UserNameField, QStringLiteral("Lager"));
    ui::FocusControl(users::SalespersonBox); // the other fields open only now
    Run();
    EXPECT_TRUE(scenario::Enabled(users::PasswordField));
    scenario::Type(users::KurzField, QStringLiteral("LG"));
    scenario::Type(users::PasswordField, QStringLiteral("Kiste"));
    // A new user starts without an administration right: the rights left as
    // the form ticks them give neither "Grundeinstellungen" nor
    // "Benutzerverwaltung".
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(db->Value(QStringLiteral("select Berechtigungen from Benutzer where Name = 'Lager'")),
              QStringLiteral("11111001"));
    EXPECT_EQ(scenario::Rows(users::UserList), 2);
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(UserManagementWindowNo));
}

TEST_F(SettingsWindowsTest, WithoutTheUserRightNothingIsSaved)
{
    Restart(QStringLiteral("11111101"));
    // The menu command is refused; a window opened otherwise refuses the save.
    loop::RunCommand(CmdUserManagement);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(UserManagementWindowNo));
    users::OpenUserManagementWindow();
    scenario::Pump();
    ui::SetControlText(users::UserNameField, QStringLiteral("Heimlich"));
    users::LookUpTypedName(); // straight call: the form opens
    ui::SetControlText(users::KurzField, QStringLiteral("HM"));
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung"));
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 1);
}

TEST_F(SettingsWindowsTest, WithoutTheSettingsRightOptionsAreNotSaved)
{
    Restart(QStringLiteral("11111011"));
    loop::RunCommand(CmdOptions);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(OptionsWindowNo));
    options::OpenOptionsWindow();
    scenario::Pump();
    ui::SetControlText(options::CurrencyField, QStringLiteral("CHF"));
    scenario::Answer(ui::ReplyOK);
    Press(options::OptionsOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sie haben keine Berechtigung für die Grundeinstellungen"));
    EXPECT_EQ(Stored("Waehrung"), QStringLiteral("Eur"));
}

// Importing needs the right for the basic settings: without it the menu has
// no "Datenimport", the command opens nothing, and a run reached another way
// is refused before any file is asked for.
TEST_F(SettingsWindowsTest, WithoutTheSettingsRightNothingIsImported)
{
    Restart(QStringLiteral("11111011"));
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(CmdDataImport));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(CmdDataExport));
    loop::RunCommand(CmdDataImport);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(DataImportWindowNo));
    transfer::OpenDataImportWindow();
    EXPECT_FALSE(ui::WindowExists(DataImportWindowNo));

    Restart(QStringLiteral("11111111"));
    EXPECT_TRUE(ui::MenuCommands(MainMenuNo).contains(CmdDataImport));
    Open(CmdDataImport, DataImportWindowNo);
    for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
        if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Artikel"))
            ui::SetControlState(transfer::ImportTable, i);
    transfer::ShowImportTableFields();
    // The rights change under the open window (another user at the till).
    SetRights(QStringLiteral("11111011"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(transfer::RunImport());
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für den Datenimport")});
    EXPECT_EQ(scenario::Rows(transfer::ImportStatusList), 0);
}

// A customer file naming a delivery condition that is not stored is
// refused through the window as its combo box would never offer it: the
// message names the file's line, the field and the value, and no customer
// of the file is stored. Without that record the file imports, the
// condition typed in another case stored as the code table holds it.
TEST_F(SettingsWindowsTest, ImportedCustomersNameOnlyStoredConditions)
{
    ASSERT_TRUE(db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("Post")},
                                                                {QStringLiteral("Lieferpauschale"), QStringLiteral("5.00")},
                                                                {QStringLiteral("Mwst"), QStringLiteral("20.00")}}));
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/kunden.txt");
    const auto run = [&](const QByteArray& bytes) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        Open(CmdDataImport, DataImportWindowNo);
        for (int i = 0; i < ui::ComboEntryCount(transfer::ImportTable); ++i)
            if (ui::ComboEntryText(transfer::ImportTable, i) == QStringLiteral("Kunden"))
                scenario::ChooseEntry(transfer::ImportTable, i);
        Run();
        for (int row = 0; row < scenario::Rows(transfer::ImportFields); ++row) {
            const QString field = scenario::Cell(transfer::ImportFields, row, 0);
            if (field == QStringLiteral("Name1") || field == QStringLiteral("LKond")) {
                ui::FocusControl(transfer::ImportFields);
                scenario::TickListRow(transfer::ImportFields, row, true);
                Run();
            }
        }
        scenario::ClearDialogs();
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyYes);
        scenario::Answer(ui::ReplyOK);
        Press(transfer::ImportRun);
        Press(transfer::ImportCancel);
    };
    const int customers = db->Count(QStringLiteral("Kunden"));
    run("Kundennummer;Name1;LKond\r\nK7;Sieben;post\r\nK8;Acht;Bahn\r\n");
    const QString message = scenario::LastMessage().text;
    EXPECT_TRUE(message.contains(QStringLiteral("Zeile 3 der Import-Datei; es wurde nichts importiert."))) << message.toStdString();
    EXPECT_TRUE(message.contains(
        QStringLiteral("Im Feld \"LKond\" ist \"Bahn\" nicht zulässig: Diese Lieferkondition ist nicht angelegt.")))
        << message.toStdString();
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), customers);

    run("Kundennummer;Name1;LKond\r\nK7;Sieben;post\r\nK8;Acht;\r\n");
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("2 Datensätze erfolgreich importiert"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT LKond FROM Kunden WHERE Kundennummer = 'K7'")), QStringLiteral("Post"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = 'K8'")), QStringLiteral("Acht"));
}

TEST_F(SettingsWindowsTest, DeleteKeyKeepsTheLastUserAdministrator)
{
    // "Zweite" holds right 7 but has no password (imported), so that only
    // "Chef" can administer users.
    ASSERT_TRUE(db->Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Zweite")},
                                                        {QStringLiteral("Kurz"), QStringLiteral("ZW")},
                                                        {QStringLiteral("Berechtigungen"), QStringLiteral("11111110")}}));
    Session.UserName = QStringLiteral("Zweite");
    Open(CmdUserManagement, UserManagementWindowNo);
    ASSERT_EQ(scenario::Rows(users::UserList), 2);
    scenario::ClickListRow(users::UserList, 0); // Chef
    Run();
    scenario::Answer(ui::ReplyYes); // "Wollen Sie Benutzer Chef wirklich löschen?"
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 2);
    EXPECT_TRUE(scenario::LastMessage().text.contains(QStringLiteral("Mindestens ein Benutzer")));
    EXPECT_EQ(scenario::Rows(users::UserList), 2);

    // Another user without the right can go.
    scenario::ClickListRow(users::UserList, 1);
    Run();
    scenario::Answer(ui::ReplyYes);
    Session.UserName = QStringLiteral("Chef");
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 1);
    EXPECT_EQ(scenario::Rows(users::UserList), 1);
}

// The other workstation's user window, where Chef takes the right
// "Benutzerverwaltung" away from Anna, as that window saves it.
TEST(UserRightWithdrawingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the settings window tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    Session.UserName = QStringLiteral("Chef");
    const users::UserLookup anna = users::FindUser(QStringLiteral("Anna"));
    ASSERT_TRUE(anna.user);
    users::UserRecord changed = *anna.user;
    changed.Berechtigungen = QStringLiteral("11111101");
    const users::UserSaveResult saved =
        users::SaveUser(changed, QString(), false, users::ShownUserRecord(anna, *anna.user));
    std::cout << (saved.ok ? "done" : "failed save") << std::endl;
    platform::db::CloseDatabase(0);
}

// Anna administers users at this workstation while another takes her right
// "Benutzerverwaltung" away: from then on her session writes no user, not
// by the Delete key, not by OK on another user nor on herself to give the
// right back; each is refused in German and nothing is written.
TEST_F(SettingsWindowsTest, AUserAdminRightTakenAwayElsewhereEndsTheUserWrites)
{
    users::UserRecord anna;
    anna.Name = QStringLiteral("Anna");
    anna.Kurz = QStringLiteral("AN");
    anna.Berechtigungen = QStringLiteral("11111111");
    ASSERT_TRUE(users::SaveUser(anna, QStringLiteral("anna1"), true).ok);
    users::UserRecord till;
    till.Name = QStringLiteral("Kasse");
    till.Kurz = QStringLiteral("KS");
    till.Berechtigungen = QStringLiteral("00000001");
    ASSERT_TRUE(users::SaveUser(till, QStringLiteral("k"), true).ok);
    Session.UserName = QStringLiteral("Anna");
    Open(CmdUserManagement, UserManagementWindowNo);
    ASSERT_EQ(scenario::Rows(users::UserList), 3);

    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("UserRightWithdrawingWorkstation.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    const QString refusal = QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung");

    // OK on Kasse with every right ticked.
    scenario::Type(users::UserNameField, QStringLiteral("Kasse"));
    scenario::Answer(ui::ReplyYes); // "Benutzer bereits vorhanden"
    ui::FocusControl(users::SalespersonBox);
    Run();
    for (int right = 0; right < 8; ++right)
        ui::SetControlState(users::FirstRightBox + right, 1);
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(scenario::LastMessage().text, refusal);
    EXPECT_EQ(db->Value(QStringLiteral("select Berechtigungen from Benutzer where Name = 'Kasse'")),
              QStringLiteral("00000001"));
    EXPECT_EQ(ui::ControlText(users::UserNameField), QStringLiteral("Kasse")); // the input stays

    // From then on this session follows the stored right: the Delete key
    // deletes nothing, and no user is taken up to be given the right back.
    scenario::ClearDialogs();
    scenario::ClickListRow(users::UserList, 2);
    Run();
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 3);
    scenario::Type(users::UserNameField, QStringLiteral("Anna"));
    ui::FocusControl(users::SalespersonBox);
    Run();
    ui::SetControlState(users::FirstRightBox + 6, 1);
    scenario::Answer(ui::ReplyOK);
    Press(users::UserOk);
    EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
    EXPECT_EQ(db->Value(QStringLiteral("select Berechtigungen from Benutzer where Name = 'Anna'")),
              QStringLiteral("11111101"));
    EXPECT_FALSE(HasRight(UserRight::RightUserAdmin));
}

// The same right taken away before the Delete key: refused before its
// question, in German, and nothing is deleted.
TEST_F(SettingsWindowsTest, AUserAdminRightTakenAwayElsewhereRefusesTheDeleteKey)
{
    users::UserRecord anna;
    anna.Name = QStringLiteral("Anna");
    anna.Kurz = QStringLiteral("AN");
    anna.Berechtigungen = QStringLiteral("11111111");
    ASSERT_TRUE(users::SaveUser(anna, QStringLiteral("anna1"), true).ok);
    Session.UserName = QStringLiteral("Anna");
    Open(CmdUserManagement, UserManagementWindowNo);
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("UserRightWithdrawingWorkstation.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);

    scenario::ClickListRow(users::UserList, 0);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{QStringLiteral("Sie haben keine Berechtigung für die Benutzerverwaltung")});
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), 2);
}

// A database that cannot be written (its share mounted read-only, or the
// file write protected, when the program opened it): each save says so in
// German and names the file, as the one detail of every database failure
// words it; never SQLite's English text, and nothing is written.
TEST_F(SettingsWindowsTest, SavesOnAReadOnlyDatabaseNameTheFileInGerman)
{
    const QString currency = Stored("Waehrung");
    const int users = db->Count(QStringLiteral("Benutzer"));
    const int invoices = db->Count(QStringLiteral("Rechnung_Head"));
    db->Close();
    {
        testsupport::ReadOnlyFolder share(db->folder());
        ASSERT_TRUE(db->Reopen());
        ASSERT_TRUE(platform::db::IsDatabaseReadOnly(0));
        const struct {
            const char* road;
            int window;
            int messages; // the failure first, then what became of the action
            std::function<void()> save;
        } roads[] = {
            {"options", OptionsWindowNo, 1,
             [&] {
                 Open(CmdOptions, OptionsWindowNo);
                 scenario::ChooseTab(options::OptionsTabs, 7);
                 scenario::Type(options::CurrencyField, QStringLiteral("CHF"));
                 Press(options::OptionsOk);
             }},
            {"user window", UserManagementWindowNo, 1,
             [&] {
                 Open(CmdUserManagement, UserManagementWindowNo);
                 scenario::Type(users::UserNameField, QStringLiteral("Lager"));
                 ui::FocusControl(users::SalespersonBox);
                 Run();
                 scenario::Type(users::KurzField, QStringLiteral("LG"));
                 scenario::Type(users::PasswordField, QStringLiteral("Kiste123"));
                 Press(users::UserOk);
             }},
            {"invoice at the desk (its number)", KindInfo(DocumentKind::Invoice).deskWindow, 2,
             [&] {
                 Open(loop::NewDocumentCommand(DocumentKind::Invoice), KindInfo(DocumentKind::Invoice).deskWindow);
                 const int partner = DocControl(DocumentKind::Invoice, DocFieldPartnerNo);
                 scenario::Type(partner, QStringLiteral("K1"));
                 ui::FocusControl(DocControl(DocumentKind::Invoice, DocFieldAddress));
                 Run();
                 Press(DocControl(DocumentKind::Invoice, DocButtonOk));
             }},
        };
        for (const auto& road : roads) {
            SCOPED_TRACE(road.road);
            scenario::ClearDialogs();
            for (int i = 0; i < road.messages; ++i)
                scenario::Answer(ui::ReplyOK);
            road.save();
            const QStringList messages = scenario::MessageTexts();
            ASSERT_EQ(messages.size(), road.messages) << messages.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(messages.first().contains(QStringLiteral("Die Datenbankdatei ") + db->file()
                                                 + QStringLiteral(" kann nicht geschrieben werden: ")))
                << messages.join(QLatin1Char('|')).toStdString();
            for (const QString& message : messages)
                for (const char* raw : {"readonly", "attempt to", "Die Datenbank meldet"})
                    EXPECT_FALSE(message.contains(QLatin1String(raw))) << message.toStdString();
            loop::CloseWindowAndShowInfoCenter(road.window);
            Run();
        }
        db->Close();
    }
    ASSERT_TRUE(db->Reopen());
    EXPECT_EQ(Stored("Waehrung"), currency);
    EXPECT_EQ(db->Count(QStringLiteral("Benutzer")), users);
    EXPECT_EQ(db->Count(QStringLiteral("Rechnung_Head")), invoices);
}

} // namespace
