// Which right guards which data, on every road a user takes to it: the
// purchase documents, the purchase prices, the payments received, the
// users, the log and the whole database file, through the data export and
// import, the backup (from the menu and at program end), the stocktaking
// window and its report, the stock valuation and the InfoCenter. A user
// without the right does not reach the data; a user with every right
// reaches it as before.
#include "app/base/windows/masterdata.h"
#include "app/base/windows/reports.h"
#include "app/base/windows/shell.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "tests/loop/loop_fixture.h"

#include "app/loop/event_loop.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/reports/evaluations/evaluation_members.h"
#include "app/reports/evaluations/evaluation_window.h"
#include "app/reports/evaluations/overall_evaluation_window.h"
#include "app/reports/evaluations/serial_number_window.h"
#include "app/reports/saleslists/sales_list_print.h"
#include "app/reports/lists/printouts.h"
#include "app/shell/commands.h"
#include "app/shell/data_export_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/guarded_data.h"
#include "app/shell/workspace/backup.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/shell/workspace/main_window.h"
#include "platform/print/print_testing.h"
#include "platform/ui/ui.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/qstring_printing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {

using namespace vendrana;
using namespace looptest;
namespace ui = platform::ui;
namespace pt = platform::print::testing;

// Eight digits, one per right, each '1', so a user with these rights lacks nothing.
constexpr char kEveryRight[] = "11111111";

// The rights of a user who has every right but `missing`.
QString EveryRightBut(UserRight missing)
{
    // RightIndex counts from 1, hence the - 1: a right with index 2 yields "10111111".
    QString digits = QString::fromLatin1(kEveryRight);
    digits[RightIndex(missing) - 1] = QLatin1Char('0');
    return digits;
}

// Seeds one set of data in SetUp; each check then restarts the session with a set of rights and
// takes one road through windows, dialogs and printouts, closing its window again so the next road
// starts from the InfoCenter.
class DataRightsTest : public LoopTest {
protected:
    void SetUp() override
    {
        // The base goes first, since the seeding below writes through its db.
        LoopTest::SetUp();
        // Print jobs are recorded by this hook instead of printed; the helpers read back the text
        // of the last job.
        printer = std::make_unique<pt::PrintTestHook>();
        Settings.QtyDecimals = 2;
        // An article with its purchase price and a stock of 12, booked as
        // its journal keeps it.
        db->Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("S1")},
                                               {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Schraube")},
                                               {QStringLiteral("ArtWG"), QStringLiteral("WG1")},
                                               {QStringLiteral("VK"), QStringLiteral("100")},
                                               {QStringLiteral("EK"), QStringLiteral("60")},
                                               {QStringLiteral("Lagerstand"), QStringLiteral("12")}});
        // The journal's one receipt of 12 matches Lagerstand 12; at the purchase price of 60 the
        // stock is worth 720.00, the figure the stocktaking report is searched for.
        db->Insert(QStringLiteral("Lager"), {{QStringLiteral("ArtNr"), QStringLiteral("S1")},
                                             {QStringLiteral("Datum"), QStringLiteral("01.01.2026")},
                                             {QStringLiteral("Zugang"), QStringLiteral("12.00")},
                                             {QStringLiteral("Buchungstext"), QStringLiteral("Anfang")}});
        // Supplier L1, the partner of the incoming invoice and the key of the supplier evaluation.
        db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                    {QStringLiteral("Name1"), QStringLiteral("Schrauben GmbH")}});
        // S1 bought from L1 and sold to K1 in 2026, and the set SET of S1.
        EXPECT_FALSE(testsupport::StoreDocument({.kind = DocumentKind::IncomingInvoice, .partner = QStringLiteral("L1"),
                                                 .date = QStringLiteral("01.12.2026"), .number = QString(),
                                                 .user = QStringLiteral("Chef")},
                                                {{.article = QStringLiteral("S1"), .text = QStringLiteral("Schraube"),
                                                  .quantity = QStringLiteral("1"), .price = QStringLiteral("60.00")}})
                         .isEmpty());
        // StoreDocument must return a non-empty result; the sale at 100 against the purchase at 60
        // gives the evaluations a purchase value and a gross profit to show.
        EXPECT_FALSE(testsupport::StoreDocument({.kind = DocumentKind::Invoice, .partner = QStringLiteral("K1"),
                                                 .date = QStringLiteral("01.12.2026"), .number = QString(),
                                                 .user = QStringLiteral("Chef")},
                                                {{.article = QStringLiteral("S1"), .text = QStringLiteral("Schraube"),
                                                  .quantity = QStringLiteral("1"), .price = QStringLiteral("100.00")}})
                         .isEmpty());
        // The invoice's position carries the serial number SN-1.
        EXPECT_TRUE(db->Execute(QStringLiteral("UPDATE Rechnung_Pos SET SN = 'SN-1' WHERE ArtNr = 'S1'")));
        // The set SET holds two S1, which the bill of materials printout lists, with EK-Preis only
        // under the purchase price right.
        db->Insert(QStringLiteral("Stueckliste"), {{QStringLiteral("Setartikel"), QStringLiteral("SET")},
                                                   {QStringLiteral("ArtNr"), QStringLiteral("S1")},
                                                   {QStringLiteral("Menge"), QStringLiteral("2")},
                                                   {QStringLiteral("Typ"), QStringLiteral("SET1")}});
        // Templates a user with every right saved in the export window.
        for (const transfer::TemplateRow& row :
             {transfer::TemplateRow{QStringLiteral("Bestellungen"), QStringLiteral("Bestellung_Head"),
                                    QStringLiteral("BelegNr*Datum")},
              transfer::TemplateRow{QStringLiteral("Preise"), QStringLiteral("Artikel"),
                                    QStringLiteral("Artikelnummer*EK")}})
            ASSERT_TRUE(transfer::InsertTemplate(0, transfer::TemplateTable::Export, row).ok);
    }
    void TearDown() override
    {
        // The print hook goes before the base tears down, the reverse of SetUp's order.
        printer.reset();
        LoopTest::TearDown();
    }

    // All entry texts of a combo, in order.
    static QStringList ComboEntries(int combo)
    {
        QStringList entries;
        for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
            entries << ui::ComboEntryText(combo, i);
        return entries;
    }
    // The tables the export window offers (the import window with `import`).
    static QStringList OfferedTables(bool import = false)
    {
        // Opens the window through its command, as a user would, so the command's own right check
        // applies too.
        scenario::Command(import ? CmdDataImport : CmdDataExport);
        Run();
        const int window = import ? DataImportWindowNo : DataExportWindowNo;
        EXPECT_TRUE(ui::WindowExists(window));
        const QStringList tables = ComboEntries(import ? int(transfer::ImportTable) : int(transfer::ExportTable));
        // Closing returns to the InfoCenter, the state every road starts from.
        loop::CloseWindowAndShowInfoCenter(window);
        return tables;
    }
    // The fields the export window lists for `table`.
    static QStringList ExportFields(const QString& table)
    {
        scenario::Command(CmdDataExport);
        Run();
        // Picks the table by its position among the offered entries; choosing it fills the field
        // list.
        scenario::ChooseEntry(transfer::ExportTable, int(ComboEntries(transfer::ExportTable).indexOf(table)));
        Run();
        // Column 0 of the field list holds the field names.
        const QStringList fields = scenario::Column(transfer::ExportFields, 0);
        loop::CloseWindowAndShowInfoCenter(DataExportWindowNo);
        return fields;
    }
    // Runs the stored export template `name` into a file; its header line,
    // empty when no file was written (the refusal in `told`).
    QString ExportByTemplate(const QString& name, QString* told = nullptr)
    {
        // One file per template name, removed first, because each road runs twice and a file from
        // the earlier run must not count as written now.
        const QString path = files.path() + QStringLiteral("/") + name + QStringLiteral(".txt");
        QFile::remove(path);
        scenario::Command(CmdDataExport);
        Run();
        // Only the answers queued below are left to count, so DropLeftovers tells whether a
        // message box used the OK.
        scenario::ClearDialogs();
        // A template the user may not run is refused as it is taken up.
        scenario::Answer(ui::ReplyOK);
        // Typing the name and moving the focus to the table combo takes the template up.
        scenario::Type(transfer::ExportName, name);
        ui::FocusControl(transfer::ExportTable);
        Run();
        // No leftovers means a refusal message used the OK, so the run button must stay disabled
        // and no file is written.
        if (scenario::DropLeftovers() == 0) {
            if (told)
                *told = scenario::MessageTexts().value(0);
            EXPECT_FALSE(scenario::Enabled(transfer::ExportRun));
            loop::CloseWindowAndShowInfoCenter(DataExportWindowNo);
            return QString();
        }
        // The file dialog gets the path, and the OK answers the message after the export.
        scenario::AnswerFile(path);
        scenario::Answer(ui::ReplyOK);
        scenario::Click(transfer::ExportRun);
        Run();
        if (told)
            *told = scenario::MessageTexts().value(0);
        // The window may already be gone after the run, so it is closed only if it still exists.
        if (ui::WindowExists(DataExportWindowNo))
            loop::CloseWindowAndShowInfoCenter(DataExportWindowNo);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        // The header line names the exported fields joined by ';', e.g. "BelegNr;Datum" for the
        // stored "BelegNr*Datum"; trimming drops the line end.
        return QString::fromLatin1(file.readLine()).trimmed();
    }
    // The menu's backup into a folder of its own; whether a copy was made.
    // Nothing is asked without the right: the answers are dropped again.
    bool BackUpThroughTheMenu()
    {
        const QString folder = files.path() + QStringLiteral("/Sicherung/");
        // Emptied and made again so only a copy made now counts.
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        scenario::ClearDialogs();
        scenario::AnswerFolder(folder);
        scenario::Answer(ui::ReplyOK);
        loop::RunCommand(CmdBackupDatabase);
        Run();
        // Without the right neither the folder nor the OK is asked for, both answers remain and
        // the result is false.
        const bool asked = scenario::DropLeftovers() == 0;
        return asked && QFile::exists(folder + workspace::kBackupFileName);
    }
    // The program's end: whether the backup was offered (answered No).
    static bool BackupOfferedAtTheEnd()
    {
        scenario::ClearDialogs();
        // No declines the offered backup, so quitting starts none.
        scenario::Answer(ui::ReplyNo);
        scenario::Command(CmdQuit);
        Run();
        const bool asked = scenario::DropLeftovers() == 0;
        EXPECT_TRUE(UiState.QuitFlag) << "the program ends either way";
        // The quit flag is reset so the same fixture can go on with the next road.
        UiState.QuitFlag = false;
        // Offered means the No was used and the only message was the backup question.
        return asked && scenario::MessageTexts() == QStringList{QStringLiteral("Möchten Sie eine Datensicherung durchführen?")};
    }
    // A new count list in the stocktaking window; its cells of S1.
    static QStringList CountListOfS1()
    {
        scenario::Command(CmdStocktaking);
        Run();
        EXPECT_TRUE(ui::WindowExists(StocktakingWindowNo));
        // The new count list holds the articles; the loop gathers every cell of the row whose
        // article column reads S1.
        scenario::Click(stock::StocktakingNewList);
        Run();
        QStringList row;
        for (int i = 0; i < scenario::Rows(stock::StocktakingList); ++i)
            if (scenario::Cell(stock::StocktakingList, i, stock::CountColumnArticle) == QStringLiteral("S1")) {
                for (int column = 0; column < ui::ListColumnCount(stock::StocktakingList); ++column)
                    row << scenario::Cell(stock::StocktakingList, i, column);
            }
        return row;
    }
    // A count list counted as it stands and booked; the report's texts.
    QString StocktakingReport()
    {
        CountListOfS1();
        const int rows = scenario::Rows(stock::StocktakingList);
        // Once per row the target quantity is copied into the count field and stored, so every
        // count matches its target.
        for (int i = 0; i < rows; ++i) {
            ui::SetControlText(stock::StocktakingCount, ui::ControlText(stock::StocktakingTarget));
            scenario::Click(stock::StocktakingStore);
            Run();
        }
        // Old jobs are cleared and the print dialog confirmed, so the last job is this booking's
        // report.
        printer->ClearJobs();
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        scenario::Click(stock::StocktakingBook);
        Run();
        loop::CloseWindowAndShowInfoCenter(StocktakingWindowNo);
        const pt::RecordedJob* job = printer->LastJob();
        // The report is printed with or without the right; only whether it shows prices differs.
        EXPECT_NE(job, nullptr) << "the booked stock is reported either way";
        return job ? job->AllText() : QString();
    }
    // The stock valuation through its menu command; whether it printed.
    bool StockValuationPrinted()
    {
        printer->ClearJobs();
        // A confirmed dialog means a missing job comes from the refusal, not from a cancelled
        // dialog.
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        loop::RunCommand(CmdStockValuation);
        Run();
        return printer->LastJob() != nullptr;
    }

    // The text of the next print job `print` makes (empty: none).
    QString Printed(const std::function<void()>& print)
    {
        // The same steps for any printing callable: clear, confirm, run, then the text of the last
        // job, or empty.
        printer->ClearJobs();
        printer->SetDialogAnswer(pt::DialogAnswer::Confirm);
        print();
        Run();
        const pt::RecordedJob* job = printer->LastJob();
        return job ? job->AllText() : QString();
    }
    // The article window showing S1: its purchase price as shown.
    static QString PurchasePriceInTheArticleWindow()
    {
        loop::RunCommand(CmdArticleMaster);
        Run();
        // Queued before the number is typed, since entering an existing number asks whether to
        // change that article.
        scenario::Answer(ui::ReplyYes); // "Artikel bereits vorhanden ... ändern?"
        scenario::Type(masterdata::ArticleNumberField, QStringLiteral("S1"));
        // Moving the focus off the number field loads S1 into the window.
        ui::FocusControl(masterdata::ArticleDescriptionEditor);
        Run();
        // A hidden field counts as no price shown, so the caller's check for "60" fails.
        const QString shown = scenario::Visible(masterdata::ArticlePurchasePriceField)
                                  ? scenario::Text(masterdata::ArticlePurchasePriceField)
                                  : QString();
        loop::CloseWindowAndShowInfoCenter(ArticleMasterWindowNo);
        return shown;
    }
    // Tab `tab` of the overall evaluation computed for 2026: its first row.
    static QStringList OverallRow(int tab)
    {
        loop::RunCommand(CmdEvaluationOverall);
        Run();
        // The year is set directly, then the tab chosen, and OK computes the figures.
        reports::SetOverallYear(2026);
        scenario::ChooseTab(reports::OverallTabPanel, tab);
        Run();
        scenario::Click(reports::OverallOk);
        Run();
        // Each tab has its own list control, looked up in the tab table.
        const int list = reports::OverallTabs()[static_cast<std::size_t>(tab)].list;
        const QStringList row = scenario::Rows(list) > 0 ? scenario::Row(list, 0) : QStringList();
        loop::CloseWindowAndShowInfoCenter(OverallEvaluationWindowNo);
        return row;
    }

    // The evaluation window of `member` for `key` in 2026: the first row of
    // its tab `tab` (0: the documents of its default kind).
    static QStringList EvaluationRow(reports::EvaluationMember member, const QString& key, int tab)
    {
        const reports::EvaluationMemberInfo& m = reports::MemberInfo(member);
        loop::RunCommand(m.command);
        Run();
        // The key, a customer, article or supplier number, is typed and the focus moved on so the
        // window takes it up before year and tab are set.
        scenario::Type(m.Control(reports::EvalKey), key);
        ui::FocusControl(m.Control(reports::EvalFilter3));
        Run();
        reports::SetEvaluationYear(m, 2026);
        scenario::ChooseTab(m.Control(reports::EvalTabPanel), tab);
        Run();
        scenario::Click(m.Control(reports::EvalFilterButton));
        Run();
        // TabList gives the list control of that member's tab.
        const int list = reports::TabList(m, tab);
        const QStringList row = scenario::Rows(list) > 0 ? scenario::Row(list, 0) : QStringList();
        loop::CloseWindowAndShowInfoCenter(m.window);
        return row;
    }
    // The serial-number window's first document of the serial number SN-1.
    static QStringList SerialDocumentRow()
    {
        loop::RunCommand(CmdSerialNumberInquiry);
        Run();
        scenario::Type(reports::SerialNumberField, QStringLiteral("SN-1"));
        // Leaving the field for the filter button runs the search.
        ui::FocusControl(reports::SerialFilterButton);
        Run();
        QStringList row;
        if (scenario::Rows(reports::SerialNumberList) > 0) {
            // Double-clicking the serial number lists the documents it appears in.
            scenario::DoubleClickListRow(reports::SerialNumberList, 0);
            Run();
            if (scenario::Rows(reports::SerialDocumentList) > 0)
                row = scenario::Row(reports::SerialDocumentList, 0);
        }
        loop::CloseWindowAndShowInfoCenter(SerialNumberEvaluationWindowNo);
        return row;
    }
    // The article sales list of 2026 as printed.
    QString ArticleSalesListPrinted(bool stock)
    {
        return Printed([stock] {
            // The period is given twice, as yyyymmdd numbers and as the shown texts; stock adds
            // the stock figures to the list.
            reports::SalesListRequest request;
            request.member = reports::SalesListMember::Article;
            request.period = {20260101, 20261231};
            request.fromText = QStringLiteral("01.01.2026");
            request.toText = QStringLiteral("31.12.2026");
            request.stock = stock;
            (void)reports::PrintSalesList(request);
        });
    }

    // Made anew in every SetUp and released in TearDown.
    std::unique_ptr<pt::PrintTestHook> printer;
    // Temporary folder for export files and backup copies, removed with the fixture.
    QTemporaryDir files;
};

// Each road to guarded data, taken by a user who lacks the right that guards
// it (refused, and the same road's rest still usable) and by a user with every
// right (reached as before).
TEST_F(DataRightsTest, EachRoadToGuardedDataNeedsItsRight)
{
    // The purchase tables; the export window must offer all of them or none.
    const QStringList purchaseTables = {QStringLiteral("Anfrage_Head"), QStringLiteral("Anfrage_Pos"),
                                        QStringLiteral("Bestellung_Head"), QStringLiteral("Bestellung_Pos"),
                                        QStringLiteral("ER_Head"), QStringLiteral("ER_Pos"),
                                        QStringLiteral("Wareneingang")};
    const auto offersAll = [](const QStringList& offered, const QStringList& tables) {
        for (const QString& table : tables)
            if (!offered.contains(table))
                return false;
        return true;
    };
    const auto offersNone = [](const QStringList& offered, const QStringList& tables) {
        for (const QString& table : tables)
            if (offered.contains(table))
                return false;
        return true;
    };
    // A road names the right that guards it and a check, run once with that right missing and once
    // with every right.
    struct Road {
        UserRight missing;
        const char* road;
        std::function<bool()> reaches; // whether the user reached the guarded data
    };
    const Road roads[] = {
        {UserRight::RightPurchasing, "Datenexport: Einkaufstabellen",
         [&] {
             const QStringList offered = OfferedTables();
             // A partial offer fails here under any rights, since some but not all purchase tables
             // is wrong both ways.
             EXPECT_TRUE(offersAll(offered, purchaseTables) || offersNone(offered, purchaseTables))
                 << offered.join(QLatin1Char(',')).toStdString();
             return offersAll(offered, purchaseTables);
         }},
        {UserRight::RightPurchasing, "Datenimport: Bestellungen",
         [&] { return OfferedTables(true).contains(QStringLiteral("Bestellung_Head")); }},
        {UserRight::RightPurchasing, "Datenexport: Vorlage einer Einkaufstabelle",
         [&] { return ExportByTemplate(QStringLiteral("Bestellungen")) == QStringLiteral("BelegNr;Datum"); }},
        {UserRight::RightPurchasing, "InfoCenter: Einkaufsbelege",
         [] { return ui::TabPageCount(workspace::TabPanel) == 9; }},
        {UserRight::RightPurchasePrices, "Datenexport: EK der Artikel",
         [&] { return ExportFields(QStringLiteral("Artikel")).contains(QStringLiteral("EK")); }},
        {UserRight::RightPurchasePrices, "Datenexport: EK der Rechnungspositionen",
         [&] { return ExportFields(QStringLiteral("Rechnung_Pos")).contains(QStringLiteral("EK")); }},
        {UserRight::RightPurchasePrices, "Datenexport: Vorlage mit EK",
         [&] { return ExportByTemplate(QStringLiteral("Preise")) == QStringLiteral("Artikelnummer;EK"); }},
        {UserRight::RightPurchasePrices, "Inventur: Bewertungspreis der Zählliste",
         [&] {
             const QStringList row = CountListOfS1();
             loop::CloseWindowAndShowInfoCenter(StocktakingWindowNo);
             // Seven cells with a filled last one mean the valuation price is there; a missing or
             // empty price cell counts as not reached.
             return row.size() == 7 && !row.last().isEmpty();
         }},
        {UserRight::RightPurchasePrices, "Inventur: Bewertungspreis und Lagerwert des Berichts",
         [&] {
             const QString report = StocktakingReport();
             // 720.00 is the stock value, 12 × 60.
             return report.contains(QStringLiteral("Bewertungspreis")) && report.contains(QStringLiteral("720.00"));
         }},
        {UserRight::RightPurchasePrices, "Lagerbewertung", [&] { return StockValuationPrinted(); }},
        {UserRight::RightPurchasePrices, "Artikelstamm: Einkaufspreis",
         [] { return PurchasePriceInTheArticleWindow().startsWith(QStringLiteral("60")); }},
        {UserRight::RightPurchasePrices, "Artikelliste mit Einkaufspreis",
         [&] {
             return Printed([] { (void)reports::lists::PrintArticleList({}); }).contains(QStringLiteral("EK-Preis"));
         }},
        {UserRight::RightPurchasePrices, "Stückliste mit EK-Preis",
         [&] {
             return Printed([] { (void)reports::lists::PrintBillOfMaterials({QStringLiteral("SET"), true, false}); })
                 .contains(QStringLiteral("EK-Preis"));
         }},
        {UserRight::RightPurchasePrices, "Gesamtumsatz: EK-Wert und Rohertrag der Artikel",
         [] {
             // Tab 1 lists the articles; S1 must be the first row either way, so only the EK value
             // and gross profit cells, 4 and 5, tell the two runs apart.
             const QStringList row = OverallRow(1);
             EXPECT_EQ(row.value(0), QStringLiteral("S1"));
             return !row.value(4).isEmpty() && !row.value(5).isEmpty();
         }},
        {UserRight::RightPurchasePrices, "Gesamtumsatz: Ertrag der Warengruppen",
         [] { return !OverallRow(0).value(2).isEmpty(); }},
        {UserRight::RightPurchasing, "Gesamtumsatz: Einkaufsvolumen pro Lieferant",
         [] { return !OverallRow(3).isEmpty(); }},
        {UserRight::RightPurchasePrices, "Kundenauswertung: EK-Preis und Ertrag % der Belege",
         [] {
             // The customer's documents list S1 in cell 2; cells 8 and 9 hold the EK price and the
             // yield percentage.
             const QStringList row = EvaluationRow(reports::EvaluationMember::Customer, QStringLiteral("K1"), 0);
             EXPECT_EQ(row.value(2), QStringLiteral("S1"));
             return !row.value(8).isEmpty() && !row.value(9).isEmpty();
         }},
        {UserRight::RightPurchasePrices, "Artikelauswertung: EK-Wert und Rohertrag pro Kunde",
         [] {
             // Tab 1 of the article evaluation lists customers, K1 first; cells 4 and 5 hold the
             // EK value and the gross profit.
             const QStringList row = EvaluationRow(reports::EvaluationMember::Article, QStringLiteral("S1"), 1);
             EXPECT_EQ(row.value(0), QStringLiteral("K1"));
             return !row.value(4).isEmpty() && !row.value(5).isEmpty();
         }},
        {UserRight::RightPurchasing, "Artikelauswertung: Einkaufsvolumen pro Lieferant",
         [] { return !EvaluationRow(reports::EvaluationMember::Article, QStringLiteral("S1"), 2).isEmpty(); }},
        {UserRight::RightPurchasing, "Lieferantenauswertung: Einkaufsbelege",
         [] { return !EvaluationRow(reports::EvaluationMember::Supplier, QStringLiteral("L1"), 0).isEmpty(); }},
        {UserRight::RightPurchasing, "Lieferantenauswertung: Einkaufsvolumen pro Artikel",
         [] { return !EvaluationRow(reports::EvaluationMember::Supplier, QStringLiteral("L1"), 1).isEmpty(); }},
        {UserRight::RightPurchasePrices, "Seriennummern: EK-Preis und Ertrag %",
         [] {
             // The first document of SN-1 is the invoice to K1; cells 9 and 10 hold the EK price
             // and the yield percentage.
             const QStringList row = SerialDocumentRow();
             EXPECT_EQ(row.value(3), QStringLiteral("K1"));
             return !row.value(9).isEmpty() && !row.value(10).isEmpty();
         }},
        {UserRight::RightPurchasePrices, "Umsatzliste Artikel: EK Wert und Rohertrag",
         [&] {
             const QString printed = ArticleSalesListPrinted(false);
             EXPECT_TRUE(printed.contains(QStringLiteral("S1")));
             // The list prints S1 either way; either of the two headings counts as reaching the
             // prices.
             return printed.contains(QStringLiteral("EK Wert")) || printed.contains(QStringLiteral("Rohertrag"));
         }},
        {UserRight::RightPurchasePrices, "Umsatzliste Artikel mit Lager: Lagerwert",
         [&] { return ArticleSalesListPrinted(true).contains(QStringLiteral("LAGERWERT")); }},
        {UserRight::RightOpenItems, "Datenexport: Zahlungseingänge",
         [&] { return OfferedTables().contains(QStringLiteral("Zahlungseingang")); }},
        {UserRight::RightUserAdmin, "Datenexport: Benutzer",
         [&] { return OfferedTables().contains(QStringLiteral("Benutzer")); }},
        {UserRight::RightSettings, "Datenexport: Protokoll",
         [&] { return OfferedTables().contains(QStringLiteral("LogList")); }},
        {UserRight::RightSettings, "Datenbank sichern", [&] { return BackUpThroughTheMenu(); }},
        {UserRight::RightSettings, "Datensicherung bei Programmende", [] { return BackupOfferedAtTheEnd(); }},
    };
    // Each road runs first without its right, then with every right, restarting in between so the
    // new rights apply; the second run also shows the refusal left the road usable.
    for (const Road& road : roads) {
        SCOPED_TRACE(road.road);
        Restart(EveryRightBut(road.missing));
        EXPECT_FALSE(road.reaches()) << "reached without the right";
        Restart(QString::fromLatin1(kEveryRight));
        EXPECT_TRUE(road.reaches()) << "not reached with every right";
    }
}

// The article window of a user without "Kalkulation (EK-Preise)" keeps the
// stored purchase price on a save: it shows none and writes none.
TEST_F(DataRightsTest, AnArticleSavedWithoutThePurchasePriceRightKeepsItsPrice)
{
    // A user lacking only the purchase price right edits S1.
    Restart(EveryRightBut(UserRight::RightPurchasePrices));
    loop::RunCommand(CmdArticleMaster);
    Run();
    scenario::Answer(ui::ReplyYes); // "Artikel bereits vorhanden ... ändern?"
    scenario::Type(masterdata::ArticleNumberField, QStringLiteral("S1"));
    ui::FocusControl(masterdata::ArticleDescriptionEditor);
    Run();
    // Without the right the price field is hidden, so nothing can be typed into it; if it showed,
    // the rest of the check would mean nothing.
    ASSERT_FALSE(scenario::Visible(masterdata::ArticlePurchasePriceField));
    ui::SetControlText(masterdata::ArticleDescriptionEditor, QStringLiteral("Schraube M4"));
    // Any message during the save is answered OK.
    scenario::AnswerAny(ui::ReplyOK);
    scenario::Click(masterdata::ArticleOk);
    Run();
    // The description changed while EK is still the seeded 60, so the hidden field wrote nothing.
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Artikelbezeichnung || '|' || EK FROM Artikel WHERE Artikelnummer = 'S1'")),
              QStringLiteral("Schraube M4|60"));
    // Unused answers are dropped so none carries over; their count is not checked.
    scenario::DropLeftovers();
}

// What a refused road says: the missing right, in the status line for a
// command, with the table or field for the export (also when the export is
// asked for a table or field the window would not list).
TEST_F(DataRightsTest, ARefusalNamesTheMissingRight)
{
    Restart(EveryRightBut(UserRight::RightPurchasing));
    QString told;
    // The template is refused before any file is written, and the message names the table and the
    // missing right.
    EXPECT_EQ(ExportByTemplate(QStringLiteral("Bestellungen"), &told), QString());
    EXPECT_EQ(told, QStringLiteral("Tabelle Bestellung_Head: Sie haben keine Berechtigung für den Einkauf"));

    Restart(EveryRightBut(UserRight::RightPurchasePrices));
    // The template's other field is exported; the price is not listed.
    EXPECT_EQ(ExportByTemplate(QStringLiteral("Preise")), QStringLiteral("Artikelnummer"));
    // Asking the export function directly for EK, outside the window's field list, fails with
    // NotOffered, names field, table and right, and leaves no file.
    const transfer::ExportResult asked =
        transfer::ExportTableToFile(0, QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer"), QStringLiteral("EK")},
                                    files.path() + QStringLiteral("/direkt.txt"), DataRights::OfSession());
    EXPECT_EQ(asked.failure, transfer::ExportFailure::NotOffered);
    EXPECT_EQ(asked.error,
              QStringLiteral("Datenfeld EK der Tabelle Artikel: Sie haben keine Berechtigung für die Kalkulation (EK-Preise)"));
    EXPECT_FALSE(QFile::exists(files.path() + QStringLiteral("/direkt.txt")));
    // The stock valuation is missing from the main menu, and running its command anyway prints
    // nothing and puts the refusal in status part 2.
    EXPECT_FALSE(ui::MenuCommands(MainMenuNo).contains(int(CmdStockValuation)));
    EXPECT_FALSE(StockValuationPrinted());
    EXPECT_EQ(scenario::Status(MainStatusBar, 2),
              QStringLiteral("Sie haben keine Berechtigung für die Kalkulation (EK-Preise)"));
    // The command's right is the one that guards Artikel.EK, so menu and column refusals agree.
    EXPECT_EQ(FindCommandRecord(CmdStockValuation)->right, ColumnRight(QStringLiteral("Artikel"), QStringLiteral("EK")));

    Restart(EveryRightBut(UserRight::RightSettings));
    scenario::ClearDialogs();
    // Called directly rather than through its command, the backup still refuses, shows no dialog
    // and writes the status message.
    EXPECT_FALSE(workspace::BackupDatabase()) << "the backup itself asks for the right, whoever calls it";
    EXPECT_TRUE(scenario::Dialogs().empty());
    EXPECT_EQ(scenario::Status(MainStatusBar, 2), QStringLiteral("Sie haben keine Berechtigung für die Grundeinstellungen"));
    // Backup and restore of the database need the same right.
    EXPECT_EQ(FindCommandRecord(CmdBackupDatabase)->right, FindCommandRecord(CmdRestoreDatabase)->right);
}

} // namespace
