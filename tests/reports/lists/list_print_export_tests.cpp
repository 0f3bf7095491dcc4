// Printing and exporting a report list as the screen shows it: the page
// layout (columns, numbers, page breaks), the title table, and the export
// file (name, quoting, code page, failures).
#include "tests/reports/lists/list_test_fixture.h"

#include "app/reports/lists/list_layout_rules.h"
#include "app/reports/lists/list_print.h"
#include "platform/text/text.h"
#include "platform/ui/ui.h"
#include "tests/support/utf8_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace vendrana;
using namespace vendrana::reports::lists;
using liststest::ListTest;
namespace pt = platform::print::testing;
namespace ui = platform::ui;

constexpr int kWindow = 95;   // the cash management window
constexpr int kList = 6550;   // its list: printed as "Bargeld-Verwaltung"

// Fixture for the on-screen report list: each test builds window kWindow holding list kList, fills
// it, then runs PrintList or ExportList. It checks the resulting job through the helpers inherited
// from ListTest.
class ScreenListTest : public ListTest {
protected:
    // A window with the report list kList and the given columns.
    void MakeList(const std::vector<std::pair<QString, int>>& columns)
    {
        // The window is 900 by 600 at 10,10 and has no parent (-1). The list inside it is 880 by
        // 580, so it fits within the window.
        ui::CreateNumberedWindow(kWindow, 10, 10, 900, 600, QStringLiteral("Liste"), ui::WindowTitleBar, -1);
        ui::CreateReportList(kList, 10, 10, 880, 580);
        // Columns are added in the order given, so a column's position in the vector is its index
        // in the list; SetListColumnWidth(kList, 1, 0) in a later test relies on that.
        for (const auto& [title, width] : columns)
            ui::AddListColumn(kList, title, width);
    }
    void AddRows(int count, const std::function<QStringList(int)>& row)
    {
        // The callback is called with 0 to count-1 and returns the cells of that row, so tests can
        // number or vary rows from the index.
        for (int i = 0; i < count; ++i)
            ui::AddListRow(kList, row(i));
    }
    int PageCount() { return Job().pageCount; }

    // Rows that fit on the first page: rows start at 2R and go down one row
    // (100 units) at a time while they start at or above 10R + 300 units.
    int RowsOnFirstPage()
    {
        // This loop mirrors the printer's own row rule, so it must change together with it. For
        // example, if R() were 1000 and V(100) were 100, y would take the values 2000, 2100 and so
        // on up to 10300, giving 84 rows. Because of the <=, a row starting exactly at the limit
        // still counts.
        int y = 2 * R();
        int rows = 0;
        while (y <= 10 * R() + V(300)) {
            ++rows;
            y += V(100);
        }
        return rows;
    }
};

TEST_F(ScreenListTest, EmptyListPrintsOnePageWithTitlesAtTheirLeftEdges)
{
    MakeList({{QStringLiteral("Datum"), 100}, {QStringLiteral("Betrag"), 100}, {QString(), 50}, {QStringLiteral("Rest"), 50}});
    // The first two columns are titled and the third is untitled, and the job must finish as Done
    // even with no rows.
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    EXPECT_EQ(Job().jobName, QStringLiteral("Vendrana Listendruck"));
    EXPECT_EQ(PageCount(), 1);
    // Only the two titled columns are laid out for the expected positions, because the printout
    // stops at the untitled one. C() supplies the same layout input that the printer uses.
    const auto columns = LayOutColumns({{QStringLiteral("Datum"), 100}, {QStringLiteral("Betrag"), 100}}, C());
    ASSERT_NE(Find(QStringLiteral("Datum")), nullptr);
    ASSERT_NE(Find(QStringLiteral("Betrag")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Datum"))->rect.left(), columns[0].left);
    EXPECT_EQ(Find(QStringLiteral("Betrag"))->rect.left(), columns[1].left);
    // The column after the untitled one is not printed.
    EXPECT_EQ(Find(QStringLiteral("Rest")), nullptr);
    // The list's title from the title table must appear in the drawn items.
    EXPECT_NE(Find(QStringLiteral("Bargeld-Verwaltung")), nullptr);
    // Rules under the heading block and under the titles, none at the foot.
    EXPECT_EQ(Lines(), 2);
    // This checks the PDF written to outputPath as well as the drawn items, so the title really
    // reaches the output file.
    EXPECT_TRUE(pt::PdfText(Job().outputPath).contains(QStringLiteral("Bargeld-Verwaltung")));
}

TEST_F(ScreenListTest, AListThatFillsAPageExactlyPrintsOnePage)
{
    MakeList({{QStringLiteral("Nr"), 100}, {QStringLiteral("Text"), 300}});
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);  // learns the page size
    // RowsOnFirstPage depends on R() and V(), which only hold the real page metrics after the
    // print job above.
    const int perPage = RowsOnFirstPage();
    // The rows are cleared so that the list then holds exactly one page's worth of rows.
    ui::ClearListRows(kList);
    AddRows(perPage, [](int i) { return QStringList{QString::number(i + 1), QStringLiteral("Zeile")}; });
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    EXPECT_EQ(PageCount(), 1);
    // One row more starts a second page that holds that row, with the
    // heading repeated and the row as the first of the body.
    ui::AddListRow(kList, {QString::number(perPage + 1), QStringLiteral("Zeile")});
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    ASSERT_EQ(PageCount(), 2);
    // Texts(2) keeps only the text items drawn on page 2.
    const auto page2 = Job().Texts(2);
    QStringList texts;
    for (const auto& item : page2)
        texts << item.text;
    EXPECT_TRUE(texts.contains(QStringLiteral("Seite 2")));
    EXPECT_TRUE(texts.contains(QString::number(perPage + 1)));
    // The last row of page 1 must not be repeated on page 2; only the heading repeats.
    EXPECT_FALSE(texts.contains(QString::number(perPage)));
    // Right-aligned on every page alike (its first cell is a number).
    const pt::DrawnItem* title1 = nullptr;
    const pt::DrawnItem* title2 = nullptr;
    // Page 1's "Nr" goes to title1 and any other page's to title2. With exactly two pages, title2
    // is therefore page 2's title.
    for (const auto& item : Job().items)
        if (item.kind == pt::DrawnItem::Kind::Text && item.text == QStringLiteral("Nr"))
            (item.page == 1 ? title1 : title2) = &item;
    ASSERT_TRUE(title1 && title2);
    // The right edges are compared, not the left, because a column whose first cell is a number
    // right-aligns its title.
    EXPECT_EQ(title1->rect.right(), title2->rect.right());
}

TEST_F(ScreenListTest, ANumberWiderThanItsColumnPrintsWholeTextIsCut)
{
    // Widths of 10 are too narrow for both the amount and the name, while the 400-wide third
    // column holds its text easily.
    MakeList({{QStringLiteral("Betrag"), 10}, {QStringLiteral("Name"), 10}, {QStringLiteral("Bemerkung"), 400}});
    const QString longName = QStringLiteral("Ein sehr langer Name, der nicht in die Spalte passt");
    ui::AddListRow(kList, {QStringLiteral("123456789.00"), longName, QStringLiteral("kurz")});
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    const pt::DrawnItem* amount = Find(QStringLiteral("123456789.00"));
    // If the amount is missing, all the printed text is shown to help find what was drawn instead.
    ASSERT_NE(amount, nullptr) << Job().AllText().toStdString();
    const auto columns = LayOutColumns({{QStringLiteral("Betrag"), 10}, {QStringLiteral("Name"), 10},
                                        {QStringLiteral("Bemerkung"), 400}}, C());
    // Right-aligned at the column's number edge, reaching out to its left.
    EXPECT_LT(amount->rect.left(), columns[0].left);
    EXPECT_GE(amount->rect.left() + amount->rect.width(), columns[0].right);
    // Text, unlike a number, is cut, so the long name never appears whole.
    EXPECT_EQ(Find(longName), nullptr);
    for (const auto& item : Job().Texts()) {
        // Any drawn prefix of the long name is a cut piece. It must fit the column's width, with
        // one unit allowed for rounding.
        if (!item.text.isEmpty() && longName.startsWith(item.text) && item.text != longName) {
            EXPECT_LE(item.rect.width(), columns[1].width + 1);
        }
    }
    // Cutting one column does not disturb the next: the short remark still prints.
    EXPECT_NE(Find(QStringLiteral("kurz")), nullptr);
}

TEST_F(ScreenListTest, AZeroWidthTitledColumnGetsNoRoom)
{
    // A titled column of width 0 keeps its title in the heading, but its cells are given no room.
    MakeList({{QStringLiteral("Nr"), 0}, {QStringLiteral("Name"), 200}});
    ui::AddListRow(kList, {QStringLiteral("K1"), QStringLiteral("Meier")});
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Nr")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("K1")), nullptr);
    EXPECT_NE(Find(QStringLiteral("Meier")), nullptr);
    // All widths 0 (a list never laid out) still prints every cell's column.
    ui::SetListColumnWidth(kList, 1, 0);
    ASSERT_EQ(PrintList(kList), ListJobOutcome::Done);
    EXPECT_NE(Find(QStringLiteral("Meier")), nullptr);
}

TEST_F(ScreenListTest, CancelledDialogAndNoListPrintNothing)
{
    MakeList({{QStringLiteral("Nr"), 100}});
    // Cancelling the print dialog must end as Cancelled and leave no job behind.
    hook->SetDialogAnswer(pt::DialogAnswer::Cancel);
    EXPECT_EQ(PrintList(kList), ListJobOutcome::Cancelled);
    EXPECT_EQ(hook->LastJob(), nullptr);
    hook->SetDialogAnswer(pt::DialogAnswer::Confirm);
    // A list number of -1 ends as NoList. The dialog count staying at 1 shows that this call
    // opened no print dialog.
    EXPECT_EQ(PrintList(-1), ListJobOutcome::NoList);
    EXPECT_EQ(hook->DialogCount(), 1);
}

TEST_F(ScreenListTest, TitleTable)
{
    MakeList({{QStringLiteral("Nr"), 100}});
    // Text field 5720 and DocLabel[4] hold the words that the expected titles for 5757 and 3150
    // carry ("Gold" and "Faktura").
    ui::CreateTextField(5720, 0, 0, 50, 20, QStringLiteral("Gold"));
    DocLabels.DocLabel[4] = QStringLiteral("Faktura");
    struct Case {
        int list;
        const char* title;
    } cases[] = {{6550, "Bargeld-Verwaltung"}, {3150, "Belegliste Faktura"}, {2850, "InfoCenter"},
                 {1952, "Gesamtergebnis Kunden"}, {5757, "Sonder-Preisliste (Gold)"}, {3850, "Seriennummern-Verwaltung"},
                 {4711, ""}};
    // A list number without an entry, such as 4711, must yield an empty title rather than a
    // default. The list number is shown when a case fails.
    for (const Case& c : cases)
        EXPECT_EQ(ListTitle(c.list), QString::fromUtf8(c.title)) << c.list;
}

// ---------------------------------------------------------------------------
// Export

class ExportTest : public ScreenListTest {
protected:
    // Reads a whole export file and decodes it from Windows-1252, the plain export's code page.
    QString Read(const QString& path)
    {
        QFile file(path);
        // EXPECT rather than ASSERT is used, so a file that will not open fails the test but still
        // returns empty text to the caller.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        return platform::FromWindows1252(file.readAll());
    }
    // Splits an export file into records of fields, quotes understood.
    static std::vector<QStringList> Parse(const QString& text)
    {
        std::vector<QStringList> records;
        QStringList fields;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            // Inside quotes, a doubled quote stands for one quote character, and semicolons and CR
            // LF are kept as field text. For example, "a;b";"x""y" followed by CR LF parses to the
            // two fields a;b and x"y.
            if (quoted) {
                if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else if (c == QLatin1Char('"')) {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == QLatin1Char('"')) {
                quoted = true;
            } else if (c == QLatin1Char(';')) {
                fields << field;
                field.clear();
            } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
                fields << field;
                field.clear();
                records.push_back(fields);
                fields.clear();
                ++i;
            } else {
                field += c;
            }
        }
        return records;
    }
    // The temporary folder and everything written into it are removed when the fixture is
    // destroyed.
    QTemporaryDir dir;
};

TEST_F(ExportTest, RoundTripWithSemicolonsQuotesAndTwoLineCells)
{
    MakeList({{QStringLiteral("Nr"), 100}, {QStringLiteral("Text"), 200}, {QStringLiteral("Betrag"), 100}});
    // Each row tests one rule: a semicolon needs quotes, a quote is doubled, a cell holds a line
    // break, and non-ASCII text must fit the code page.
    const std::vector<QStringList> rows = {
        {QStringLiteral("1"), QStringLiteral("Schraube; verzinkt"), QStringLiteral("2,50")},
        {QStringLiteral("2"), QStringLiteral("Zoll \"3\""), QString()},
        {QString(), QStringLiteral("Zeile eins\r\nZeile zwei"), QStringLiteral("1.00")},
        {QStringLiteral("4"), QString::fromUtf8("Größe Ä €"), QStringLiteral("0")},
    };
    for (const QStringList& row : rows)
        ui::AddListRow(kList, row);
    // The chosen name has no extension, and the export adds ".txt" to it.
    scenario::AnswerFile(dir.path() + QStringLiteral("/Listenexport"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_EQ(ExportList(kList), ListJobOutcome::Done);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Listenexport erfolgreich beendet!"));
    const QString path = dir.path() + QStringLiteral("/Listenexport.txt");
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Windows code page, CR LF, plain lines unchanged.
    EXPECT_TRUE(bytes.startsWith("Nr;Text;Betrag\r\n"));
    // These are the code-page bytes of "Größe Ä €". The literal is split after \xDF so that the
    // following "e" is not read as part of the hex escape.
    EXPECT_TRUE(bytes.contains("\r\n4;Gr\xF6\xDF" "e \xC4 \x80;0\r\n"));
    const std::vector<QStringList> records = Parse(Read(path));
    // The file holds the title record first, then one record per row, so the CR LF inside a quoted
    // cell did not split a record.
    ASSERT_EQ(records.size(), rows.size() + 1);
    EXPECT_EQ(records[0], (QStringList{QStringLiteral("Nr"), QStringLiteral("Text"), QStringLiteral("Betrag")}));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(records[i + 1], rows[i]) << i;
    // The progress window is gone.
    EXPECT_FALSE(ui::WindowExists(49));
}

// A list holding characters the Windows code page lacks ("Č1", "Dvořák;
// Łódź", an emoji), in its last row or in a title, is written as UTF-8
// after a byte-order mark, whole; a list without them stays in the code page.
TEST_F(ExportTest, CharactersOutsideTheCodePageAreWrittenAsUtf8WithAMark)
{
    // This emoji lies outside the Basic Multilingual Plane and has no Windows-1252 form.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char* name;
        QString title;
        QString lastCell;
    } cases[] = {
        {"last row", QStringLiteral("Text"), S("Dvořák; Łódź ") + emoji},
        {"title", S("Č1"), S("Größe €")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MakeList({{QStringLiteral("Nr"), 100}, {c.title, 200}});
        std::vector<QStringList> rows;
        // The 300 plain rows come before the one row that needs UTF-8. The encoding is chosen for
        // the whole list, so these rows must also be written in UTF-8.
        for (int i = 0; i < 300; ++i)
            rows.push_back({QString::number(i), S("Größe ä €")});
        rows.push_back({S("Č1"), c.lastCell});
        for (const QStringList& row : rows)
            ui::AddListRow(kList, row);
        scenario::AnswerFile(dir.path() + QStringLiteral("/Listenexport"));
        scenario::Answer(ui::ReplyOK);
        ASSERT_EQ(ExportList(kList), ListJobOutcome::Done);
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Listenexport erfolgreich beendet!"));
        QFile raw(dir.path() + QStringLiteral("/Listenexport.txt"));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        // The UTF-8 byte-order mark must lead the file.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // The three mark bytes are skipped before decoding and parsing.
        const std::vector<QStringList> records = Parse(QString::fromUtf8(bytes.mid(3)));
        ASSERT_EQ(records.size(), rows.size() + 1);
        EXPECT_EQ(records[0], (QStringList{QStringLiteral("Nr"), c.title}));
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(records[i + 1], rows[i]) << i;
        // Destroying the window lets the next case's MakeList create a fresh window and list
        // without the previous rows.
        ui::DestroyNumberedWindow(kWindow);
    }
}

TEST_F(ExportTest, ChosenTxtNameIsNotDoubled)
{
    MakeList({{QStringLiteral("Nr"), 100}});
    // A name that already ends in ".txt" is used as it is.
    scenario::AnswerFile(dir.path() + QStringLiteral("/liste.txt"));
    scenario::Answer(ui::ReplyOK);
    ASSERT_EQ(ExportList(kList), ListJobOutcome::Done);
    EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/liste.txt")));
    EXPECT_FALSE(QFile::exists(dir.path() + QStringLiteral("/liste.txt.txt")));
    // An export of a list with no rows holds only the title record.
    EXPECT_EQ(Read(dir.path() + QStringLiteral("/liste.txt")), QStringLiteral("Nr\r\n"));
    // Cancelled save dialog: nothing, no progress window, no message.
    scenario::AnswerFile(QString());
    EXPECT_EQ(ExportList(kList), ListJobOutcome::Cancelled);
    // The only message is still the success message of the first export, so cancelling showed
    // none.
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
}

TEST_F(ExportTest, AFileThatCannotBeCreatedIsSaid)
{
    MakeList({{QStringLiteral("Nr"), 100}});
    // This creates a plain file, so a path that treats it as a folder cannot be created.
    QFile blocker(dir.path() + QStringLiteral("/keinordner"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList targets{dir.path() + QStringLiteral("/keinordner/liste")};
    // A read-only folder stops every user but root.
    const QString readOnly = dir.path() + QStringLiteral("/nurlesen");
    QDir().mkpath(readOnly);
    // The folder keeps read and search rights for its owner but loses write rights.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores these permissions, so the read-only target is only tested for other users.
    if (geteuid() != 0)
        targets << readOnly + QStringLiteral("/liste");
    for (const QString& target : targets) {
        // The dialogs are cleared so that LastMessage belongs to this target's export.
        scenario::ClearDialogs();
        scenario::AnswerFile(target);
        scenario::Answer(ui::ReplyOK);
        EXPECT_EQ(ExportList(kList), ListJobOutcome::Failed) << target.toStdString();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(
            QStringLiteral("Exportdatei kann nicht erstellt werden.\n\rEventuell wird die Datei von einem "
                           "anderen Programm gerade benutzt!\n\r")))
            << scenario::LastMessage().text.toStdString();
        // The reason follows: never an empty one.
        EXPECT_GT(scenario::LastMessage().text.section(QStringLiteral("\n\r"), 2).size(), 5);
        EXPECT_FALSE(QFile::exists(target + QStringLiteral(".txt")));
        EXPECT_FALSE(ui::WindowExists(49));
    }
    // Write permission is restored so that QTemporaryDir can delete the folder.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(ExportTest, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    MakeList({{QStringLiteral("Nr"), 100}, {QStringLiteral("Text"), 300}});
    {
        // The old file is written in its own scope so it is closed before the export replaces it.
        QFile old(dir.path() + QStringLiteral("/gross.txt"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    // 2000 rows of about 30 bytes each come to roughly 60 KB, far beyond the 4096-byte limit set
    // below.
    AddRows(2000, [](int i) { return QStringList{QString::number(i), QStringLiteral("eine Zeile mit etwas Text")}; });
    scenario::AnswerFile(dir.path() + QStringLiteral("/gross"));
    scenario::Answer(ui::ReplyOK);
    // The file may grow to 4 KiB only: the writes beyond fail.
    struct rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // SIGXFSZ is ignored so that exceeding the size limit makes the write fail instead of killing
    // the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const ListJobOutcome outcome = ExportList(kList);
    // The limit and the signal handler are restored right after the export, so the test's own file
    // reads and later tests are unaffected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(outcome, ListJobOutcome::Failed);
    // A device that filled up: the file the user had stays as it was, and
    // no half-written copy lies beside it.
    EXPECT_EQ(Read(dir.path() + QStringLiteral("/gross.txt")), QStringLiteral("alt"));
    // Hidden files are listed too, so a temporary copy left behind would show up next to
    // gross.txt.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("gross")),
              QStringList{QStringLiteral("gross.txt")});
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QStringLiteral("Listenexport fehlgeschlagen")))
        << scenario::LastMessage().text.toStdString();
    // The failure message must end with the reason, and for this case that reason is the
    // not-enough-space text.
    EXPECT_TRUE(scenario::LastMessage().text.endsWith(platform::S("Auf dem Datenträger ist nicht genug Platz frei.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_FALSE(scenario::LastMessage().text.contains(QStringLiteral("erfolgreich")));
}

} // namespace
