// The export and import windows and the about box, driven as a user would:
// tables offered, templates, an export and its re-import through the
// windows, a malformed file, and the look of each window.
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/shell/about_dialog.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/shared_state.h"
#include "platform/os/files.h"
#include "platform/os/installation.h"
#include "platform/ui/ui.h"
#include "tests/shell/shell_fixture.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>

namespace {

namespace ui = platform::ui;
using namespace vendrana;
using namespace vendrana::transfer;

// Fixture for every test below. SetUp fills Artikel with three rows whose values exercise both the
// export's quoting and the import's reading: a line break, a ';' and quotes in the names, an empty
// name and an empty price. Each test writes its files into dir_.
class DataTransferWindowTest : public shelltest::ShellWindowTest {
protected:
    // Hands the base fixture the numbers of the export, import and info windows that these tests
    // open and destroy.
    DataTransferWindowTest() : ShellWindowTest({DataExportWindowNo, DataImportWindowNo, InfoWindowNo}) {}
    void SetUp() override
    {
        // The base set-up runs first. If it failed fatally, no rows are inserted and gtest skips
        // the test body.
        ShellWindowTest::SetUp();
        if (HasFatalFailure())
            return;
        Session.Rights[6] = 1; // importing needs the settings right
        // The prices are stored exactly as written here, "2,50" with a comma. Tests where an
        // import is refused check that A1 still holds this raw text.
        auto& db = inst_.db();
        db.InsertRows(QStringLiteral("Artikel"),
                      {{{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "Schraube\r\nM8; verzinkt"}, {"VK", "2,50"}},
                       {{"Artikelnummer", "A2"}, {"Artikelbezeichnung", ""}, {"VK", "1"}},
                       {{"Artikelnummer", "A3"}, {"Artikelbezeichnung", "Mutter \"M8\""}, {"VK", ""}}});
    }
    // What the import wrote keeps the shop's figures, as after every test
    // through the loop.
    void TearDown() override
    {
        // The shop check comes before the base tear-down, the reverse of SetUp's order, so it
        // reads the database the test body left behind.
        testsupport::ExpectShopInvariants(0);
        ShellWindowTest::TearDown();
    }
    // Linear search over the combo's entries for an exact text match. It returns -1 when nothing
    // matches, for example a table that the window does not offer.
    static int IndexOf(int combo, const QString& text)
    {
        for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
            if (ui::ComboEntryText(combo, i) == text)
                return i;
        return -1;
    }
    // Ticks each list row whose first cell is one of names by OR-ing bit 2 into the row's state,
    // so other bits survive. Bit 1 marks a selected row, as the export test uses it. Rows already
    // ticked stay ticked, and names the list lacks are skipped silently.
    static void Tick(int list, const QStringList& names)
    {
        for (int row = 0; row < ui::ListRowCount(list); ++row)
            if (names.contains(ui::ListCellText(list, row, 0)))
                ui::SetListRowState(list, row, ui::ListRowState(list, row) | 2);
    }
    // Collects the combo's entries in display order; tests use it to check which tables a window
    // offers.
    QStringList ComboEntries(int combo)
    {
        QStringList entries;
        for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
            entries << ui::ComboEntryText(combo, i);
        return entries;
    }
    // Selects the entry whose text equals table. IndexOf's result is passed on unchecked, so a
    // table not offered gives -1.
    void ChooseTable(int combo, const QString& table)
    {
        ui::SetControlState(combo, IndexOf(combo, table));
    }
    // Reads the whole file. A failed open only records an EXPECT failure; readAll then yields an
    // empty array, and the comparison that follows fails as well.
    QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    // The three compared columns of every article, sorted by number so two reads compare equal row
    // by row. Each Row holds (column, value) pairs in SELECT order: [i][1] is the name and [i][2]
    // the price.
    std::vector<testsupport::Row> Articles()
    {
        return inst_.db().Rows(
            QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, VK FROM Artikel ORDER BY Artikelnummer"));
    }

    // A fresh folder for each test, removed together with its files when the fixture is destroyed.
    QTemporaryDir dir_;
};

TEST_F(DataTransferWindowTest, TablesOfferedWithoutSettingsTemplatesAndUsersForNonAdministrators)
{
    // With every right cleared, the session stands for a non-administrator.
    Session.Rights = {};
    OpenDataExportWindow();
    const QStringList tables = ComboEntries(ExportTable);
    EXPECT_TRUE(tables.contains(QStringLiteral("Artikel")));
    EXPECT_TRUE(tables.contains(QStringLiteral("Kunden")));
    // The settings, company, both template tables and the users table are all kept out of such a
    // session's export list.
    for (const char* hidden : {"Einstellungen", "Firmenstamm", "Datenexport", "Datenimport", "Benutzer"})
        EXPECT_FALSE(tables.contains(QString::fromLatin1(hidden))) << hidden;
    // Without rights, neither saving a template nor running an export is enabled.
    EXPECT_FALSE(scenario::Enabled(ExportSave));
    EXPECT_FALSE(scenario::Enabled(ExportRun));
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Datenexport"));
    ui::DestroyNumberedWindow(DataExportWindowNo);

    // Clearing the rights above also cleared SetUp's settings right, so it is set again here. With
    // index 7 set as well, the import window offers Benutzer.
    Session.Rights[6] = 1;
    Session.Rights[7] = 1;
    OpenDataImportWindow();
    EXPECT_TRUE(ComboEntries(ImportTable).contains(QStringLiteral("Benutzer")));
    ChooseTable(ImportTable, QStringLiteral("Benutzer"));
    ShowImportTableFields();
    QStringList columns;
    for (int row = 0; row < ui::ListRowCount(ImportFields); ++row)
        columns << ui::ListCellText(ImportFields, row, 0);
    EXPECT_TRUE(columns.contains(QStringLiteral("Name")));
    // The password column stays out of the fields offered for users, even with both rights set.
    EXPECT_FALSE(columns.contains(QStringLiteral("Passwort")));
    // The key column stays ticked.
    EXPECT_TRUE(ui::ListRowState(ImportFields, 0) & 2);
    // The key row's state is cleared by hand, and KeepImportKeyTicked is expected to put the tick
    // back.
    ui::SetListRowState(ImportFields, 0, 0);
    KeepImportKeyTicked();
    EXPECT_TRUE(ui::ListRowState(ImportFields, 0) & 2);
}

TEST_F(DataTransferWindowTest, ExportTemplateTicksItsFieldsAgain)
{
    OpenDataExportWindow();
    // A template name that does not exist yet. It is looked up before a table is chosen, so the
    // window starts from an empty template.
    ui::SetControlText(ExportName, QStringLiteral("Preise"));
    ShowExportTemplateByName();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, {QStringLiteral("Artikelnummer"), QStringLiteral("VK")});
    // The OK reply is given in advance for the "saved" message that SaveExportTemplate shows.
    scenario::Answer(ui::ReplyOK);
    SaveExportTemplate();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Preise wurde gespeichert"));
    // The ticked fields are stored in list order, joined by '*'. For example, Artikelnummer and VK
    // give "Artikelnummer*VK".
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT Datenfelder FROM Datenexport WHERE Bezeichnung = 'Preise'")),
              QStringLiteral("Artikelnummer*VK"));
    ui::DestroyNumberedWindow(DataExportWindowNo);

    OpenDataExportWindow();
    // Reopened, the window lists exactly the one template saved above.
    ASSERT_EQ(ui::ComboEntryCount(ExportTemplates), 1);
    ui::SetControlState(ExportTemplates, 0);
    // Choosing the template restores its table and re-ticks its fields. Because the fields are
    // ticked again, the run button is enabled without any further tick.
    ShowChosenExportTemplate();
    EXPECT_EQ(scenario::Text(ExportTable), QStringLiteral("Artikel"));
    QStringList ticked;
    for (int row = 0; row < ui::ListRowCount(ExportFields); ++row)
        if (ui::ListRowState(ExportFields, row) & 2)
            ticked << ui::ListCellText(ExportFields, row, 0);
    EXPECT_EQ(ticked, (QStringList{QStringLiteral("Artikelnummer"), QStringLiteral("VK")}));
    EXPECT_TRUE(scenario::Enabled(ExportRun));
}

TEST_F(DataTransferWindowTest, ExportAndReimportThroughTheWindowsGiveTheSameRows)
{
    // The export and the reimport go through the same file in the test's temporary folder.
    const QString path = dir_.path() + QStringLiteral("/Vendrana_Export.txt");
    const QStringList fields = {QStringLiteral("Artikelnummer"), QStringLiteral("Artikelbezeichnung"),
                                QStringLiteral("VK")};
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, fields);
    // A ticked row that is also selected is exported.
    ui::SetListRowState(ExportFields, 1, ui::ListRowState(ExportFields, 1) | 1);
    // The file dialog is answered with path and the closing message with OK. Both answers are set
    // before RunExport shows them.
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(RunExport());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("3 Datensätze wurden in ") + path + QStringLiteral(" exportiert"));
    // Worked example. A1's name "Schraube\r\nM8; verzinkt" has its line break turned into "  |  "
    // and is quoted because it holds a ';'. A2's empty name gives ";;". A3's quotes are doubled
    // inside a quoted field, and its empty price leaves the line ending in ';'. Every line, the
    // header included, ends in \r\n.
    EXPECT_EQ(FileBytes(path), QByteArray("Artikelnummer;Artikelbezeichnung;VK\r\n"
                                          "A1;\"Schraube  |  M8; verzinkt\";2,50\r\n"
                                          "A2;;1\r\n"
                                          "A3;\"Mutter \"\"M8\"\"\";\r\n"));
    // The progress window is gone once RunExport returns.
    EXPECT_FALSE(ui::WindowExists(ExportProgressWindowNo));
    ui::DestroyNumberedWindow(DataExportWindowNo);

    // The older rows' prices ("2,50", "1") come back as the windows store a
    // price.
    auto expected = Articles();
    // The expected name is the exported one, with "  |  " in place of the line break, because the
    // import reads the file exactly as written.
    expected[0][1].second = QStringLiteral("Schraube  |  M8; verzinkt");
    expected[0][2].second = QStringLiteral("2.50");
    expected[1][2].second = QStringLiteral("1.00");
    // Only A1 is left, with another price. The reimport therefore changes one row and adds two.
    inst_.db().Execute(QStringLiteral("DELETE FROM Artikel WHERE Artikelnummer <> 'A1'"));
    inst_.db().Execute(QStringLiteral("UPDATE Artikel SET VK = '9' WHERE Artikelnummer = 'A1'"));

    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    Tick(ImportFields, fields);
    scenario::AnswerFile(path);
    // The No reply declines the import question. RunImport then returns false but leaves a
    // preview: A1 is marked AEN with the file's values and its price shown as stored ("2.50"), and
    // A2 is marked NEU.
    scenario::Answer(ui::ReplyNo);
    EXPECT_FALSE(RunImport());
    EXPECT_EQ(scenario::Rows(ImportStatusList), 3);
    EXPECT_EQ(scenario::Row(ImportStatusList, 0),
              (QStringList{QStringLiteral("AEN"), QStringLiteral("A1"), QStringLiteral("Schraube  |  M8; verzinkt"),
                           QStringLiteral("2.50")}));
    EXPECT_EQ(scenario::Cell(ImportStatusList, 1, 0), QStringLiteral("NEU"));
    // While a preview is shown, the table combo is disabled, so the preview's table cannot change
    // under it.
    EXPECT_FALSE(scenario::Enabled(ImportTable));
    // Pressing the run button again asks again, for the same file, without
    // a file dialog.
    scenario::Answer(ui::ReplyYes);
    // Yes confirms the repeated import question; OK closes the report that follows.
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(RunImport());
    // The articles have no product group: the report says so for each.
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("3 Datensätze erfolgreich importiert\n\r"
                             "Artikel A1 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft.\n\r"
                             "Artikel A2 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft.\n\r"
                             "Artikel A3 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft."));
    // A3's price stays as read before the export, empty, so an empty field comes back as an empty
    // price.
    EXPECT_EQ(Articles(), expected);
    // Like the export, the import closes its progress window before returning.
    EXPECT_FALSE(ui::WindowExists(ImportProgressWindowNo));
}

// An article without a product group is sold at 0 % VAT: the article
// window asks before it stores one, the import stores it and says so in its
// report, in the window's words, for each article it brought that has none
// (a new one without a group, a changed one keeping none), not for one with
// a group.
TEST_F(DataTransferWindowTest, TheImportNamesTheArticlesItLeavesWithoutAProductGroup)
{
    // One product group exists, with a rate, so that N1 can name it and is then left out of the
    // report.
    inst_.db().Insert(QStringLiteral("Warengruppen"), {{"WG", "WG1"}, {"WGMwst", "20"}});
    const QString path = dir_.path() + QStringLiteral("/artikel.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // A2 exists and gets no group; N1 is new with WG1; N2 is new without a group. A1 and A3
        // are not in the file, so they are not named even though they have no group either.
        file.write("Artikelnummer;Artikelbezeichnung;ArtWG\r\nA2;Mutter;\r\nN1;Neu;WG1\r\nN2;Neu ohne;\r\n");
    }
    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    // The key column Artikelnummer is ticked by the window itself, so only the two other columns
    // are ticked here.
    Tick(ImportFields, {QStringLiteral("Artikelbezeichnung"), QStringLiteral("ArtWG")});
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(RunImport()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("3 Datensätze erfolgreich importiert\n\r"
                             "Artikel A2 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft.\n\r"
                             "Artikel N2 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft."));
    // Every article is listed: A1 and A3 kept no group, A2 was changed to none, N1 got WG1, N2
    // none.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT group_concat(Artikelnummer || '=' || ifnull(ArtWG, ''), ' ') "
                                              "FROM (SELECT * FROM Artikel ORDER BY Artikelnummer)")),
              QStringLiteral("A1= A2= A3= N1=WG1 N2="))
        << "nothing is refused";

    // A long file: the first ten are named, the rest counted.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QByteArray bytes("Artikelnummer;Artikelbezeichnung;ArtWG\r\n");
        // Worked numbers: i runs from 10 to 21, which gives twelve new articles, M10 to M21, none
        // with a group.
        for (int i = 10; i < 22; ++i)
            bytes += "M" + QByteArray::number(i) + ";Menge;\r\n";
        file.write(bytes);
    }
    // The same window imports a second time. A new file answer is needed because a finished import
    // asks for a file again.
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(RunImport()) << scenario::LastMessage().text.toStdString();
    const QStringList lines = scenario::LastMessage().text.split(QStringLiteral("\n\r"));
    // Twelve lines in all: the count line, ten named articles from M10 to M19, and one line
    // counting the remaining two, M20 and M21.
    ASSERT_EQ(lines.size(), 12) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(lines.at(1), QStringLiteral("Artikel M10 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft."));
    EXPECT_EQ(lines.at(10), QStringLiteral("Artikel M19 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft."));
    EXPECT_EQ(lines.at(11), QStringLiteral("Weitere 2 Artikel haben keine Warengruppe: sie werden mit 0 % MwSt. verkauft."));
    // 3 articles from SetUp, plus N1 and N2 from the first file, plus 12 from the second gives 17.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Artikel")), 17);
}

TEST_F(DataTransferWindowTest, MalformedFileImportsNothingAndSaysTheLine)
{
    const QString path = dir_.path() + QStringLiteral("/kaputt.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Artikelnummer;VK\r\nA1;7\r\nN1;\"offen\r\nN2;3\r\n");
    }
    const auto before = Articles();
    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    Tick(ImportFields, {QStringLiteral("VK")});
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyOK);
    // Only OK is given: the error message ends the run before any import question.
    EXPECT_FALSE(RunImport());
    const QString message = scenario::LastMessage().text;
    EXPECT_TRUE(message.contains(QStringLiteral("Zeile 3"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Es wurde nichts importiert."))) << message.toStdString();
    EXPECT_EQ(Articles(), before);
    EXPECT_EQ(scenario::Rows(ImportStatusList), 0);
}

// A spreadsheet's "CSV UTF-8" file (with its byte-order mark) imports with
// its umlauts; a price that is not a number refuses the whole file, naming
// the line and the field.
TEST_F(DataTransferWindowTest, Utf8FileImportsItsUmlautsAndABadPriceRefusesTheFile)
{
    const QString path = dir_.path() + QStringLiteral("/tabelle.csv");
    // The lambda returns void because gtest's ASSERT macros may only be used in void functions. A
    // failed ASSERT leaves the lambda, not the test.
    const auto write = [&path](const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // Opens a fresh import window, ticks name and price, and sets the file answer. The later
    // replies differ between the two runs, so each caller gives them afterwards.
    const auto run = [&] {
        OpenDataImportWindow();
        ChooseTable(ImportTable, QStringLiteral("Artikel"));
        ShowImportTableFields();
        Tick(ImportFields, {QStringLiteral("Artikelbezeichnung"), QStringLiteral("VK")});
        scenario::AnswerFile(path);
    };
    write("\xEF\xBB\xBF" "Artikelnummer;Artikelbezeichnung;VK\r\nA1;" + QStringLiteral("Größe Ä").toUtf8() +
          ";2.75\r\nN1;Mutter;1e308\r\n");
    const auto before = Articles();
    run();
    scenario::Answer(ui::ReplyOK);
    // Only OK is given, for the error message; the refusal comes before the import question.
    EXPECT_FALSE(RunImport());
    const QString message = scenario::LastMessage().text;
    EXPECT_TRUE(message.contains(QStringLiteral("Zeile"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("3"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Zeile 3: Im Feld \"VK\" steht keine gültige Zahl: \"1e308\"")))
        << message.toStdString();
    EXPECT_EQ(Articles(), before);
    // The window is destroyed so that run() opens it fresh.
    ui::DestroyNumberedWindow(DataImportWindowNo);

    // The same file without the bad line, byte-order mark included.
    write("\xEF\xBB\xBF" "Artikelnummer;Artikelbezeichnung;VK\r\nA1;" + QStringLiteral("Größe Ä").toUtf8() +
          ";2.75\r\n");
    run();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    EXPECT_TRUE(RunImport()) << scenario::LastMessage().text.toStdString();
    // The umlauts arrive intact. The byte-order mark did not spoil the first header name, because
    // the import succeeded with its key.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("Größe Ä"));
    // A price written with a point, "2.75", is stored as "2.75".
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT VK FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("2.75"));
}

// The cash rows are bookings the cash level follows: the import window does
// not offer them, and a template saved for them earlier is refused before a
// file is asked for, so that no cash row is ever written without its level.
TEST_F(DataTransferWindowTest, TheCashRowsAreNeverImported)
{
    OpenDataImportWindow();
    // The cash tables are missing from the import list, while other document heads such as
    // Rechnung_Head are offered.
    EXPECT_FALSE(ComboEntries(ImportTable).contains(QStringLiteral("Barzahlung")));
    EXPECT_FALSE(ComboEntries(ImportTable).contains(QStringLiteral("Barverkauf_Head")));
    EXPECT_TRUE(ComboEntries(ImportTable).contains(QStringLiteral("Rechnung_Head")));
    ui::DestroyNumberedWindow(DataImportWindowNo);

    // The template is written through the store directly, as one saved earlier would be. The
    // window meets it only by its name.
    ASSERT_TRUE(InsertTemplate(0, TemplateTable::Import,
                               {QStringLiteral("Kasse"), QStringLiteral("Barzahlung"),
                                QStringLiteral("BelegNr*Datum*Zahlungsbetrag*Zahlungsart")})
                    .ok);
    const QString path = dir_.path() + QStringLiteral("/bar.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BelegNr;Datum;Zahlungsbetrag;Zahlungsart\r\nImport1;16.12.2026;500.00;BAR\r\n");
    }
    OpenDataImportWindow();
    ui::SetControlText(ImportName, QStringLiteral("Kasse"));
    // OK answers the refusal that ShowImportTemplateByName shows. No file answer is set, because
    // no file dialog is expected.
    scenario::Answer(ui::ReplyOK);
    ShowImportTemplateByName();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Tabelle Barzahlung kann nicht importiert werden: Sie enthält die Zahlungen der Kasse "
                             "und die Ein- und Auszahlungen, aus denen der Kassastand folgt.\n\rIhre Zeilen werden an "
                             "der Kasse und in der Bargeld-Verwaltung gebucht, damit alle Beträge und Bestände "
                             "zusammenpassen."));
    // After the refusal nothing is left to run: no fields, no cash rows, no preview.
    EXPECT_FALSE(scenario::Enabled(ImportRun));
    EXPECT_EQ(ui::ListRowCount(ImportFields), 0);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Barzahlung")), 0);
    EXPECT_EQ(scenario::Rows(ImportStatusList), 0);
}

// A storage place is a named place of an article: fields without the
// article are refused before a file is asked for (they once stored a place
// row of no article).
TEST_F(DataTransferWindowTest, StoragePlacesAreImportedOnlyWithTheirNameAndArticle)
{
    const QString path = dir_.path() + QStringLiteral("/plaetze.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Lagerbezeichnung;Standard\r\nRegal 9;\r\n");
    }
    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Lagerplatz"));
    ShowImportTableFields(); // the place, the key, is ticked
    // Standard is ticked but Artikelnummer is not, so the chosen fields lack the article.
    Tick(ImportFields, {QStringLiteral("Standard")});
    // Only the message is answered, with no file answer. The refusal has to come before a file
    // dialog.
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(RunImport());
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Die Tabelle Lagerplatz kann nur mit den Datenfeldern Lagerbezeichnung und Artikelnummer "
                             "importiert werden: Ein Lagerplatz ist der Platz eines Artikels."));
    // No place row was written.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Lagerplatz")), 0);
}

// Figures booked elsewhere (an article's stock, reserved and ordered
// quantities, a place's stock, what was paid on an invoice) stand for rows
// they are kept from: the import neither offers nor writes them, by the
// window nor by the store, while the export still lists them.
TEST_F(DataTransferWindowTest, BookedFiguresAreNeverImported)
{
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    // The export still lists the stock field that the import leaves out.
    EXPECT_TRUE(scenario::Column(ExportFields, 0).contains(QStringLiteral("Lagerstand")));
    ui::DestroyNumberedWindow(DataExportWindowNo);

    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    const QStringList offered = scenario::Column(ImportFields, 0);
    EXPECT_TRUE(offered.contains(QStringLiteral("VK")));
    for (const char* booked : {"Lagerstand", "Reserviert", "Bestellt"})
        EXPECT_FALSE(offered.contains(QLatin1String(booked))) << booked;

    const QString path = dir_.path() + QStringLiteral("/bestand.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The stock field cannot be ticked because it is not offered, yet the file's header
        // carries it. The test expects the refusal after the file is chosen, with nothing written.
        file.write("Artikelnummer;Lagerstand\r\na1;100\r\nN9;5\r\n");
    }
    const QString refusal = QStringLiteral(
        "Das Datenfeld Lagerstand der Tabelle Artikel kann nicht importiert werden: Es enthält den Lagerstand des "
        "Artikels, der aus dem Lagerjournal und den Lagerplätzen folgt.\n\rEs wird in der Lagerverwaltung "
        "(Lagerbuchung, Inventur), im Wareneingang und in den Belegen gebucht, damit alle Beträge und Bestände "
        "zusammenpassen.");
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(RunImport());
    EXPECT_EQ(scenario::LastMessage().text, refusal);
    ui::DestroyNumberedWindow(DataImportWindowNo);

    // Every other road into the table meets the same refusal in the store.
    const struct {
        const char* table;
        QStringList header;
    } roads[] = {
        {"Artikel", {QStringLiteral("Artikelnummer"), QStringLiteral("Lagerstand")}},
        {"artikel", {QStringLiteral("Artikelnummer"), QStringLiteral("VK"), QStringLiteral("reserviert")}},
        {"Artikel", {QStringLiteral("Artikelnummer"), QStringLiteral("Bestellt")}},
        {"Lagerplatz", {QStringLiteral("Lagerbezeichnung"), QStringLiteral("Artikelnummer"), QStringLiteral("Lagerstand_U")}},
        {"Rechnung_Head", {QStringLiteral("BelegNr"), QStringLiteral("Zahlung")}},
        {"ER_Head", {QStringLiteral("BelegNr"), QStringLiteral("Zahlung")}},
        {"Rechnung_Head", {QStringLiteral("BelegNr"), QStringLiteral("Betrag")}},
        {"Auftrag_Head", {QStringLiteral("BelegNr"), QStringLiteral("Inklusive")}},
    };
    // Each record puts "A1" in its first field and "100" in every other field.
    for (const auto& road : roads) {
        QStringList record;
        for (qsizetype i = 0; i < road.header.size(); ++i)
            record << (i == 0 ? QStringLiteral("A1") : QStringLiteral("100"));
        const ImportResult result =
            ImportRecords(0, QLatin1String(road.table), road.header, ImportRows({record}), DataRights::Every());
        EXPECT_FALSE(result.ok) << road.table;
        // Each refusal names the field, "Das Datenfeld ...", rather than the table.
        EXPECT_TRUE(result.error.startsWith(QStringLiteral("Das Datenfeld "))) << result.error.toStdString();
    }
    // A1's stock stays empty, no article was added, and no place row exists.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")), QString());
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Artikel")), 3);
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Lagerplatz")), 0);

    // Positions carry their document's totals, stock and open items: their
    // tables are not offered, and the store refuses them.
    OpenDataImportWindow();
    // The position tables and Saldo are all left out of the import list.
    for (const char* positions : {"Rechnung_Pos", "Auftrag_Pos", "Lieferschein_Pos", "ER_Pos", "Saldo"})
        EXPECT_FALSE(ComboEntries(ImportTable).contains(QLatin1String(positions))) << positions;
    // The store is called directly with every right for a position table. It refuses the table as
    // a whole and writes no position.
    const ImportResult position = ImportRecords(
        0, QStringLiteral("Rechnung_Pos"), {QStringLiteral("BelegNr"), QStringLiteral("ArtNr"), QStringLiteral("Menge")},
        ImportRows({{QStringLiteral("2"), QStringLiteral("a1"), QStringLiteral("3")}}), DataRights::Every());
    EXPECT_TRUE(position.error.startsWith(QStringLiteral("Die Tabelle Rechnung_Pos kann nicht importiert werden")))
        << position.error.toStdString();
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Rechnung_Pos")), 0);
}

// A preview already imported is not run again: choosing another table (or
// the same one) and pressing "Import" asks for a file and imports it into
// the table shown, never the earlier file into the earlier table.
TEST_F(DataTransferWindowTest, AnImportedPreviewIsNotRunAgain)
{
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QString groups = dir_.path() + QStringLiteral("/wg.txt");
    const QString prices = dir_.path() + QStringLiteral("/vk.txt");
    // Two files for two tables. WG is the group table's key, and the prices file updates A2.
    write(groups, "WG;WGMwst\r\nWAREN;20\r\n");
    write(prices, "Artikelnummer;VK\r\nA2;7\r\n");
    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Warengruppen"));
    ShowImportTableFields();
    Tick(ImportFields, {QStringLiteral("WGMwst")});
    scenario::AnswerFile(groups);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    // The first import is finished and its preview shows one row.
    ASSERT_TRUE(RunImport()) << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(scenario::Rows(ImportStatusList), 1);

    // After that import, a table is chosen again. Pressing the run button asks for the prices file
    // and imports into Artikel.
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    Tick(ImportFields, {QStringLiteral("VK")});
    scenario::AnswerFile(prices);
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    ASSERT_TRUE(RunImport()) << scenario::LastMessage().text.toStdString();
    // Only the one price line, A2, is counted; nothing from the group file is run again.
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("1 Datensätze erfolgreich importiert\n\r"
                             "Artikel A2 hat keine Warengruppe: er wird mit 0 % MwSt. verkauft."));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT VK FROM Artikel WHERE Artikelnummer = 'A2'")), QStringLiteral("7.00"));
    // The preview now holds only the Artikel row, with the price as stored, "7.00".
    EXPECT_EQ(scenario::Row(ImportStatusList, 0), (QStringList{QStringLiteral("AEN"), QStringLiteral("A2"), QStringLiteral("7.00")}));
    // The group file was not imported a second time.
    EXPECT_EQ(inst_.db().Count(QStringLiteral("Warengruppen")), 1);
}

// Amounts are read as the cash book reads them: "1.234,56" is stored as
// 1234.56, and "1.234" is refused as ambiguous, naming line and field.
TEST_F(DataTransferWindowTest, AmountsAreReadAsTheCashBookReadsThem)
{
    const QString path = dir_.path() + QStringLiteral("/preise.txt");
    // Writes bytes to path, runs an Artikel price import with the given replies, and then destroys
    // the window so the next call starts fresh. It returns RunImport's result, which is why the
    // open check is EXPECT rather than ASSERT.
    const auto run = [&](const QByteArray& bytes, std::initializer_list<int> replies) {
        {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        OpenDataImportWindow();
        ChooseTable(ImportTable, QStringLiteral("Artikel"));
        ShowImportTableFields();
        Tick(ImportFields, {QStringLiteral("VK")});
        scenario::AnswerFile(path);
        for (const int reply : replies)
            scenario::Answer(reply);
        const bool imported = RunImport();
        ui::DestroyNumberedWindow(DataImportWindowNo);
        return imported;
    };
    const auto before = Articles();
    EXPECT_FALSE(run("Artikelnummer;VK\r\nA1;1.234,56\r\nA2;1.234\r\n", {ui::ReplyOK}));
    EXPECT_TRUE(scenario::LastMessage().text.contains(
        QStringLiteral("Zeile 3: Die Eingabe \"1.234\" im Feld \"VK\" ist nicht eindeutig.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(Articles(), before);
    // The second file replaces the ambiguous price with "7". Yes confirms the import and OK closes
    // the report.
    EXPECT_TRUE(run("Artikelnummer;VK\r\nA1;1.234,56\r\nA2;7\r\n", {ui::ReplyYes, ui::ReplyOK})) << scenario::LastMessage().text.toStdString();
    // Worked example: in "1.234,56" the point groups the thousands and the comma marks the
    // decimals, giving "1234.56". The plain "7" is stored as "7.00".
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT VK FROM Artikel WHERE Artikelnummer = 'A1'")), QStringLiteral("1234.56"));
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT VK FROM Artikel WHERE Artikelnummer = 'A2'")), QStringLiteral("7.00"));
}

TEST_F(DataTransferWindowTest, HeaderInAnotherOrderIsRefused)
{
    const QString path = dir_.path() + QStringLiteral("/kopf.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The right columns, but in reverse order.
        file.write("VK;Artikelnummer\r\n7;A1\r\n");
    }
    OpenDataImportWindow();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    Tick(ImportFields, {QStringLiteral("VK")});
    scenario::AnswerFile(path);
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(RunImport());
    // The refusal starts with "ACHTUNG", and no import question is asked.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("ACHTUNG")));
    // A1 still holds SetUp's raw "2,50", so nothing was written.
    EXPECT_EQ(inst_.db().Value(QStringLiteral("SELECT VK FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("2,50"));
}

TEST_F(DataTransferWindowTest, CancelledSaveDialogSaysTheFileCannotBeMade)
{
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, {QStringLiteral("Artikelnummer")});
    // An empty file answer stands for a cancelled save dialog.
    scenario::AnswerFile(QString());
    scenario::Answer(ui::ReplyOK);
    EXPECT_FALSE(RunExport());
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Exportdatei kann nicht erstellt werden.")));
    // The export window stays open and no progress window is left behind.
    EXPECT_TRUE(ui::WindowExists(DataExportWindowNo));
    EXPECT_FALSE(ui::WindowExists(ExportProgressWindowNo));
}

// The database, a backup of it and the installation's files are never an
// export's target, even when the user confirmed replacing them; every other
// file is written as a new file and renamed into place, so a planted link is
// replaced (its target untouched), and a target that cannot be written fails
// with the reason.
TEST_F(DataTransferWindowTest, ExportNeverReplacesTheDatabaseAndFailsWithAReason)
{
    // The instance's own database file, the first target the export must refuse.
    const QString database = inst_.dataFolder() + QStringLiteral("vendbase1.db");
    // A second fresh database serves as the source of the copies below.
    testsupport::FreshDatabase other(7);
    const QString backup = dir_.path() + QStringLiteral("/backup_vendbase1.db");
    ASSERT_TRUE(QFile::copy(other.folder() + QStringLiteral("vendbase1.db"), backup));
    const QString renamedCopy = dir_.path() + QStringLiteral("/daten.txt");
    // A database copy under a .txt name. The test expects it refused as a database, so the check
    // does not rest on the file name alone.
    ASSERT_TRUE(QFile::copy(other.folder() + QStringLiteral("vendbase1.db"), renamedCopy));
    // The copy's bytes are kept so the test can show later that it was not touched.
    const QByteArray copyBefore = FileBytes(renamedCopy);
    // Creates DB_Path.txt in the data folder; a case below expects it refused as an installation
    // file.
    inst_.WriteDataFile(QStringLiteral("DB_Path.txt"), "/srv/\r\n");
    struct Case {
        QString path;
        const char* reason;
    };
    // Each case pairs a target with the reason the message must end with. The cases cover the
    // database, its journal, a backup, the renamed copy, an installation file, an existing folder,
    // a name of 300 characters and a folder that does not exist.
    const std::vector<Case> cases{
        {database, "Die Datenbank, ihre Sicherungen und ihr Journal dürfen nicht überschrieben werden."},
        {database + QStringLiteral("-journal"), "Die Datenbank, ihre Sicherungen und ihr Journal dürfen nicht überschrieben werden."},
        {backup, "Die Datenbank, ihre Sicherungen und ihr Journal dürfen nicht überschrieben werden."},
        {renamedCopy, "Die Datenbank, ihre Sicherungen und ihr Journal dürfen nicht überschrieben werden."},
        {inst_.dataFolder() + QStringLiteral("DB_Path.txt"), "Dateien der Vendrana-Installation dürfen nicht überschrieben werden."},
        {dir_.path(), "Unter diesem Namen gibt es bereits einen Ordner."},
        {dir_.path() + QLatin1Char('/') + QString(300, QLatin1Char('x')) + QStringLiteral(".txt"), "Der Dateiname ist zu lang."},
        {dir_.path() + QStringLiteral("/fehlt/export.txt"), "Der Ordner ist nicht vorhanden."},
    };
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, {QStringLiteral("Artikelnummer")});
    // One window serves every case. Each case answers the file dialog and the error message before
    // RunExport.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        scenario::AnswerFile(c.path);
        scenario::Answer(ui::ReplyOK);
        EXPECT_FALSE(RunExport());
        const QString message = scenario::LastMessage().text;
        EXPECT_TRUE(message.startsWith(QStringLiteral("Exportdatei kann nicht erstellt werden.\n\r"))) << message.toStdString();
        EXPECT_TRUE(message.endsWith(S(c.reason))) << message.toStdString();
        // Still the database (its log took the message), with its rows.
        EXPECT_TRUE(platform::os::IsSqliteDatabaseFile(database));
        // After each refusal, the database still passes SQLite's integrity check and still holds
        // its three articles.
        EXPECT_EQ(inst_.db().Value(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        EXPECT_EQ(inst_.db().Count(QStringLiteral("Artikel")), 3);
        EXPECT_TRUE(ui::WindowExists(DataExportWindowNo));
    }
    // The renamed copy is byte for byte unchanged.
    EXPECT_EQ(FileBytes(renamedCopy), copyBefore);

    // A link planted where the export goes is replaced, never followed.
    const QString victim = dir_.path() + QStringLiteral("/fremd.txt");
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("fremd");
    }
    const QString target = dir_.path() + QStringLiteral("/export.txt");
    // target is a symbolic link to victim, created where the export will write.
    ASSERT_TRUE(QFile::link(victim, target));
    scenario::AnswerFile(target);
    scenario::Answer(ui::ReplyOK);
    EXPECT_TRUE(RunExport());
    EXPECT_EQ(FileBytes(victim), QByteArray("fremd"));
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    // With only Artikelnummer ticked, the file starts with that header and then A1's line.
    EXPECT_TRUE(FileBytes(target).startsWith("Artikelnummer\r\nA1\r\n"));
}

// Every file Setup lays into the installation folder is refused as an
// export's target there, the agreement text as much as the programs: Setup,
// Uninstall and the programs read one list of them.
TEST_F(DataTransferWindowTest, ExportNeverReplacesAFileSetupInstalled)
{
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, {QStringLiteral("Artikelnummer")});
    // Every name the platform reports as installed is tried as a target in the data folder.
    for (const QString& name : platform::os::InstalledFileNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString path = inst_.dataFolder() + name;
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyOK);
        EXPECT_FALSE(RunExport());
        EXPECT_TRUE(scenario::LastMessage().text.endsWith(
            QStringLiteral("Dateien der Vendrana-Installation dürfen nicht überschrieben werden.")))
            << scenario::LastMessage().text.toStdString();
        // The refusal leaves no file at that path.
        EXPECT_FALSE(QFileInfo::exists(path));
    }
}

TEST_F(DataTransferWindowTest, LookAt1024x768)
{
    // Screenshots are written only when this environment variable names a folder; the layout
    // checks always run.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    OpenDataExportWindow();
    ChooseTable(ExportTable, QStringLiteral("Artikel"));
    ShowExportTableFields();
    Tick(ExportFields, {QStringLiteral("Artikelnummer"), QStringLiteral("VK")});
    // An empty list means no layout fault was found once the window's layout had settled.
    EXPECT_EQ(scenario::SettledLayoutFaults(DataExportWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(MainWindowNo, folder + QStringLiteral("/data_export_1024x768.png")));
    }
    ui::DestroyNumberedWindow(DataExportWindowNo);

    OpenDataImportWindow();
    // A template name looked up before the table is chosen, so the import window is checked in the
    // state it shows after that lookup.
    ui::SetControlText(ImportName, QStringLiteral("Artikel-Import"));
    ShowImportTemplateByName();
    ChooseTable(ImportTable, QStringLiteral("Artikel"));
    ShowImportTableFields();
    EXPECT_EQ(scenario::SettledLayoutFaults(DataImportWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(MainWindowNo, folder + QStringLiteral("/data_import_1024x768.png")));
    }
    // The preview of a file: every column of the status list is as wide as
    // its title and its texts need, the "Status" column too.
    const QString path = dir_.path() + QStringLiteral("/vorschau.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Artikelnummer;Artikelbezeichnung;VK\r\nA1;Mutter;7\r\nN1;Scheibe;3\r\n");
    }
    Tick(ImportFields, {QStringLiteral("Artikelbezeichnung"), QStringLiteral("VK")});
    scenario::AnswerFile(path);
    // No declines the import, so the preview stays for the width checks.
    scenario::Answer(ui::ReplyNo);
    EXPECT_FALSE(RunImport());
    ASSERT_EQ(scenario::Rows(ImportStatusList), 2);
    // A1 exists, so it is marked AEN; N1 is new, so it is marked NEU.
    EXPECT_EQ(scenario::Column(ImportStatusList, 0), (QStringList{QStringLiteral("AEN"), QStringLiteral("NEU")}));
    auto* preview = qobject_cast<QTableView*>(scenario::Widget(ImportStatusList));
    ASSERT_NE(preview, nullptr);
    for (int column = 0; column < ui::ListColumnCount(ImportStatusList); ++column) {
        // sizeHintForColumn is protected in QTableView but public in QAbstractItemView, so it is
        // called through the base pointer.
        const QAbstractItemView* cells = preview;
        // The width each column needs is the larger of its header's hint and its cells' hint.
        const int needed = std::max(preview->horizontalHeader()->sectionSizeHint(column), cells->sizeHintForColumn(column));
        EXPECT_GE(ui::ListColumnWidth(ImportStatusList, column), needed) << "column " << column;
    }
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(MainWindowNo, folder + QStringLiteral("/data_import_preview_1024x768.png")));
    }

    OpenImportProgressWindow();
    EXPECT_EQ(scenario::SettledLayoutFaults(ImportProgressWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(ImportProgressWindowNo, folder + QStringLiteral("/import_progress.png")));
    }
    ui::DestroyNumberedWindow(ImportProgressWindowNo);

    // The version text is set before the dialog opens, because the info text is read from it.
    AppEnvironment.VersionText = QStringLiteral("Version 1.0");
    OpenInfoDialog();
    // The program name and the version are joined by "\n\r", the same line break these windows use
    // in their messages.
    EXPECT_EQ(scenario::Text(InfoText), QStringLiteral("Vendrana\n\rVersion 1.0"));
    EXPECT_EQ(scenario::SettledLayoutFaults(InfoWindowNo), QStringList());
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(InfoWindowNo, folder + QStringLiteral("/about_1024x768.png")));
    }
}

} // namespace
