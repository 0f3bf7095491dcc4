// Export and import against a real database: catalogue checks, the round
// trip of awkward values, and imports that fail as a whole.
#include "app/documents/document_head_store.h"
#include "app/documents/position_store.h"
#include "app/documents/stock_store.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/reference_store.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_store.h"
#include "app/shell/user_rights.h"
#include "platform/db/database.h"
#include "platform/text/text.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/os/file_modes.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>
#include <QTemporaryDir>

namespace {

using namespace vendrana::transfer;
using vendrana::DataRights;
using vendrana::UserRight;
using vendrana::Session;
using vendrana::RightIndex;
namespace users = vendrana::users;
using testsupport::FreshDatabase;

class DataTransferStoreTest : public testsupport::ShopCheckedTest {
protected:
    QString FilePath(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    QByteArray FileBytes(const QString& path)
    {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void WriteFileBytes(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    std::vector<testsupport::Row> Articles()
    {
        return db_.Rows(QStringLiteral("SELECT Artikelnummer, Artikelbezeichnung, VK FROM Artikel ORDER BY Artikelnummer"));
    }

    FreshDatabase db_;
    QTemporaryDir dir_;
    const QStringList columns_ = {QStringLiteral("Artikelnummer"), QStringLiteral("Artikelbezeichnung"),
                                  QStringLiteral("VK")};
};

TEST_F(DataTransferStoreTest, ExportOfAwkwardValuesReimportsAsTheSameRows)
{
    db_.InsertRows(QStringLiteral("Artikel"),
                   {{{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "Schraube M8;verzinkt"}, {"VK", "2,50"}},
                    {{"Artikelnummer", "A2"}, {"Artikelbezeichnung", "Zoll \"3/4\"; lang"}, {"VK", ""}},
                    {{"Artikelnummer", "A3"}, {"Artikelbezeichnung", "Mutter Größe ß"}, {"VK", "1"}}});
    const QString path = FilePath(QStringLiteral("export.txt"));
    int lastDone = -1;
    int lastTotal = -1;
    const ExportResult exported = ExportTableToFile(0, QStringLiteral("Artikel"), columns_, path, DataRights::Every().Without(UserRight::RightUserAdmin),
                                              [&](int done, int total) {
                                                  lastDone = done;
                                                  lastTotal = total;
                                              });
    ASSERT_EQ(exported.failure, ExportFailure::None) << exported.error.toStdString();
    EXPECT_EQ(exported.written, 3);
    EXPECT_EQ(lastDone, 3);
    EXPECT_EQ(lastTotal, 3);
    // Windows-1252, CR LF, header first, quoted values only where needed.
    EXPECT_EQ(FileBytes(path), QByteArray("Artikelnummer;Artikelbezeichnung;VK\r\n"
                                          "A1;\"Schraube M8;verzinkt\";2,50\r\n"
                                          "A2;\"Zoll \"\"3/4\"\"; lang\";\r\n"
                                          "A3;Mutter Gr\xF6\xDF" "e \xDF;1\r\n"));

    // The same rows, the older price's decimal comma as the windows store it.
    auto before = Articles();
    before[0][2].second = QStringLiteral("2.50");
    ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Artikel")));
    const ImportFile file = ReadImportFile(path, columns_);
    ASSERT_TRUE(file.opened);
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    ASSERT_EQ(file.records.size(), 3u);
    const ImportResult imported = ImportRecords(0, QStringLiteral("Artikel"), file.header, file.records, DataRights::Every().Without(UserRight::RightUserAdmin));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(imported.done, 3);
    EXPECT_EQ(Articles(), before);
}

// An export lies in the shop's shared data like every file the programs
// write: the other workstations' users of the group may replace it, nobody
// else reads it, whatever the umask.
TEST_F(DataTransferStoreTest, ExportedFileIsForOwnerAndGroup)
{
    const testsupport::UsualUmask umask;
    const QString path = FilePath(QStringLiteral("export.txt"));
    ASSERT_EQ(ExportTableToFile(0, QStringLiteral("Artikel"), columns_, path, DataRights::Every().Without(UserRight::RightUserAdmin)).failure, ExportFailure::None);
    EXPECT_EQ(testsupport::ModeBits(path), testsupport::kOwnerAndGroupOnly);
}

TEST_F(DataTransferStoreTest, MultiLineValuesBecomeOneLineJoinedByBars)
{
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "Erste Zeile\r\nZweite; Zeile"}});
    const QString path = FilePath(QStringLiteral("lines.txt"));
    const QStringList two = {QStringLiteral("Artikelnummer"), QStringLiteral("Artikelbezeichnung")};
    ASSERT_EQ(ExportTableToFile(0, QStringLiteral("Artikel"), two, path, DataRights::Every().Without(UserRight::RightUserAdmin)).failure, ExportFailure::None);
    EXPECT_EQ(FileBytes(path), QByteArray("Artikelnummer;Artikelbezeichnung\r\nA1;\"Erste Zeile  |  Zweite; Zeile\"\r\n"));
    ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Artikel")));
    const ImportFile file = ReadImportFile(path, two);
    ASSERT_EQ(file.records.size(), 1u);
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Artikel"), two, file.records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel")),
              QStringLiteral("Erste Zeile  |  Zweite; Zeile"));
}

// The file is in the Windows code page while every value has a byte there;
// a value with a character the code page lacks makes the whole file UTF-8
// after a byte-order mark (as the list export writes it): no character
// becomes "?", and the import reads it back.
TEST_F(DataTransferStoreTest, EveryValueIsWrittenInTheCodePageOrTheFileInUtf8)
{
    struct Case {
        const char* stored; // UTF-8
        QByteArray written;
        bool utf8;
    };
    const Case cases[] = {
        {"Preis 5\u20ac", "Preis 5\x80", false},                       // in the code page's upper half
        {"\u03a9-Widerstand", "\u03a9-Widerstand", true},                // outside the code page
        {"\U0001F600 Smiley", "\U0001F600 Smiley", true},                // beyond 16 bits
        {"\u0141\u00f3d\u017a \u015f 5\u20ac", "\u0141\u00f3d\u017a \u015f 5\u20ac", true}, // with code-page characters
        {"Zeile\nzwei", "Zeilezwei", false},                            // a lone line feed is dropped
        {"\u00c4rger; \u201eja\u201c", "\"\xC4rger; \x84ja\x93\"", false}, // quoted, with upper-half characters
        {"\u0141\u00f3d\u017a; \"ja\"", "\"\u0141\u00f3d\u017a; \"\"ja\"\"\"", true}, // quoted in UTF-8
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Artikel")));
        ASSERT_TRUE(db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", c.stored}}));
        // A row before it that fits: written in the file's one encoding.
        ASSERT_TRUE(db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "A0"}, {"Artikelbezeichnung", "Gr\u00f6\u00dfe"}}));
        const QString path = FilePath(QStringLiteral("code_page.txt"));
        const QStringList two = {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Artikelnummer")};
        int written = 0;
        const ExportResult exported =
            ExportTableToFile(0, QStringLiteral("Artikel"), two, path, DataRights::Every().Without(UserRight::RightUserAdmin), [&](int done, int) { written = done; });
        ASSERT_EQ(exported.failure, ExportFailure::None);
        EXPECT_EQ(exported.written, 2);
        EXPECT_EQ(written, 2);
        const QByteArray size = c.utf8 ? QByteArray("Gr\xC3\xB6\xC3\x9F" "e") : QByteArray("Gr\xF6\xDF" "e");
        EXPECT_EQ(FileBytes(path), (c.utf8 ? QByteArray("\xEF\xBB\xBF") : QByteArray())
                                       + "Artikelbezeichnung;Artikelnummer\r\n" + c.written + ";A1\r\n" + size
                                       + ";A0\r\n");
        // Read back as it was stored (an empty first field is no record).
        if (QByteArray(c.stored).isEmpty())
            continue;
        const ImportFile file = ReadImportFile(path, two);
        ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
        EXPECT_EQ(file.utf8, c.utf8);
        ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Artikel")));
        ASSERT_TRUE(ImportRecords(0, QStringLiteral("Artikel"), two, file.records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
        QString expected = QString::fromUtf8(c.stored);
        expected.remove(QLatin1Char('\n'));
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'A1'")), expected);
    }
}

// A UTF-8 file keeps its text as it is (no "?"), and its keys follow the
// one key rule: trimmed and upper-cased by the code page's rule, and a key
// with a character the code page lacks is refused at its line.
TEST_F(DataTransferStoreTest, AUtf8FileKeepsItsTextAndItsKeysFollowTheKeyRule)
{
    const QString path = FilePath(QStringLiteral("utf8.txt"));
    const QString text = QString::fromUtf8("\u0141\u00f3d\u017a \u015f 5\u20ac \U0001F600");
    const QByteArray header("\xEF\xBB\xBF" "Artikelnummer;Artikelbezeichnung;VK\r\n");
    const QByteArray good = " ma\xC3\x9F-1 ;" + text.toUtf8() + ";2.50\r\n";
    WriteFileBytes(path, header + good + "Z\xC5\x82" "1;Zange;1\r\n");
    const ImportFile refused = ReadImportFile(path, columns_, QStringLiteral("Artikel"));
    EXPECT_EQ(refused.failedLine, 3);
    EXPECT_EQ(refused.problem, QString::fromUtf8("Datenfeld Artikelnummer \u201EZ\u01421\u201C: Das Zeichen \u201E\u0142\u201C "
                                                 "kann in einem Schl\u00fcssel nicht gespeichert werden"));
    EXPECT_TRUE(refused.records.empty());

    WriteFileBytes(path, header + good);
    const ImportFile file = ReadImportFile(path, columns_, QStringLiteral("Artikel"));
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    EXPECT_TRUE(file.utf8);
    EXPECT_EQ(file.records[0], QStringList({QString::fromUtf8(" ma\u00df-1 "), text, QStringLiteral("2.50")}));
    const ImportResult imported = ImportRecords(0, QStringLiteral("Artikel"), file.header, file.records, DataRights::Every().Without(UserRight::RightUserAdmin));
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelnummer || '|' || Artikelbezeichnung FROM Artikel")),
              QString::fromUtf8("MA\u00df-1|") + text);
    // Read again for a second import: the key is found, the row changed.
    const ImportFile again = ReadImportFile(path, columns_, QStringLiteral("Artikel"));
    const MarksRead marks = ReadImportMarks(0, QStringLiteral("Artikel"), again.header, again.records);
    ASSERT_TRUE(marks.ok);
    EXPECT_EQ(marks.existing, std::vector<bool>{true});
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Artikel"), again.header, again.records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 1);
}

// A user's name and Kürzel are keys: a UTF-8 file holding one with a
// character the code page lacks is refused at its line and field, as the
// user window and Setup refuse it; other columns keep any text.
TEST_F(DataTransferStoreTest, AUsersKeysFollowTheKeyRuleInAUtf8File)
{
    const QString path = FilePath(QStringLiteral("benutzer.txt"));
    const QStringList header{QStringLiteral("Name"), QStringLiteral("Kurz"), QStringLiteral("Telefon")};
    const QByteArray head("\xEF\xBB\xBF" "Name;Kurz;Telefon\r\n");
    const QByteArray good = QStringLiteral("Lukasz;LK;Łódź 1\r\n").toUtf8();
    const struct {
        QByteArray line;
        const char* problem;
    } cases[] = {
        {QStringLiteral("Łukasz;LK;1\r\n").toUtf8(),
         "Datenfeld Name „Łukasz“: Das Zeichen „Ł“ kann in einem Schlüssel nicht gespeichert werden"},
        {QStringLiteral("Marek;ŁK;1\r\n").toUtf8(),
         "Datenfeld Kurz „ŁK“: Das Zeichen „Ł“ kann in einem Schlüssel nicht gespeichert werden"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        WriteFileBytes(path, head + good + c.line);
        const ImportFile refused = ReadImportFile(path, header, QStringLiteral("Benutzer"));
        EXPECT_EQ(refused.failedLine, 3);
        EXPECT_EQ(refused.problem, QString::fromUtf8(c.problem));
        EXPECT_TRUE(refused.records.empty());
    }
    WriteFileBytes(path, head + good);
    const ImportFile file = ReadImportFile(path, header, QStringLiteral("Benutzer"));
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    EXPECT_EQ(file.records[0], (QStringList{QStringLiteral("Lukasz"), QStringLiteral("LK"), QStringLiteral("Łódź 1")}));
}

TEST_F(DataTransferStoreTest, MalformedFileImportsNothingAndNamesTheLine)
{
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "alt"}, {"VK", "1"}});
    const QString path = FilePath(QStringLiteral("bad.txt"));
    WriteFileBytes(path, "Artikelnummer;Artikelbezeichnung;VK\r\n"
                         "A1;neu;2\r\n"
                         "A2;zweiter;3\r\n"
                         "A3;mit;Strichpunkt;4\r\n"
                         "A4;vierter;5\r\n");
    const ImportFile file = ReadImportFile(path, columns_);
    EXPECT_EQ(file.failedLine, 4);
    EXPECT_FALSE(file.problem.isEmpty());
    EXPECT_TRUE(file.records.empty());
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 1);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel")), QStringLiteral("alt"));
}

TEST_F(DataTransferStoreTest, FailingRecordRollsBackTheWholeImport)
{
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "alt"}});
    // Artikel looks up its keys, so the same new key twice is a change of
    // the first.
    const std::vector<QStringList> records = {
        {QStringLiteral("A1"), QStringLiteral("geändert"), QStringLiteral("1")},
        {QStringLiteral("N1"), QStringLiteral("neu"), QStringLiteral("2")},
        {QStringLiteral("N1"), QStringLiteral("neu 2"), QStringLiteral("3")},
    };
    const ImportResult ok = ImportRecords(0, QStringLiteral("Artikel"), columns_, records, DataRights::Every().Without(UserRight::RightUserAdmin));
    ASSERT_TRUE(ok.ok) << ok.error.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("geändert"));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'N1'")),
              QStringLiteral("neu 2"));
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 2);

    // A record refused by the database takes the records before it back.
    ASSERT_TRUE(db_.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Artikel WHEN NEW.Artikelnummer = 'X3' "
                                           "BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END")));
    const std::vector<QStringList> failing = {
        {QStringLiteral("A1"), QStringLiteral("nochmal"), QStringLiteral("1")},
        {QStringLiteral("X1"), QStringLiteral("a"), QStringLiteral("1")},
        {QStringLiteral("X2"), QStringLiteral("b"), QStringLiteral("1")},
        {QStringLiteral("X3"), QStringLiteral("c"), QStringLiteral("1")},
        {QStringLiteral("X4"), QStringLiteral("d"), QStringLiteral("1")},
    };
    const ImportResult failed = ImportRecords(0, QStringLiteral("Artikel"), columns_, failing, DataRights::Every().Without(UserRight::RightUserAdmin));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.failedRecord, 3);
    EXPECT_TRUE(failed.error.contains(QStringLiteral("abgelehnt"))) << failed.error.toStdString();
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 2);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel WHERE Artikelnummer = 'A1'")),
              QStringLiteral("geändert"));
}

// Keys are compared as the file's bytes: a quoted key with doubled quotes,
// a key written in the older whole-line form and one with umlauts must find
// their rows, both in the preview marks and in the import.
TEST_F(DataTransferStoreTest, KeysInEveryFormFindTheirRows)
{
    db_.InsertRows(QStringLiteral("Artikel"), {{{"Artikelnummer", "A1"}, {"Artikelbezeichnung", "alt"}, {"VK", "1"}},
                                               {{"Artikelnummer", "GRÖßE"}, {"Artikelbezeichnung", "alt"}, {"VK", "1"}}});
    const QString path = FilePath(QStringLiteral("keys.txt"));
    WriteFileBytes(path, "Artikelnummer;Artikelbezeichnung;VK\r\n"
                         "\"K\"\"1\";erste;1\n"
                         "\"A1;neu;2\"\r"
                         "\"K\"\"1\";zweite;3\r\n"
                         "Gr\xF6\xDF" "e;\xE4;4");
    const ImportFile file = ReadImportFile(path, columns_);
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    ASSERT_EQ(file.records.size(), 4u);
    EXPECT_EQ(file.records[0], (QStringList{"K\"1", "erste", "1"}));
    EXPECT_EQ(file.records[1], (QStringList{"A1", "neu", "2"}));

    // The second "K"1" changes the row the first one makes: a change.
    const MarksRead marks = ReadImportMarks(0, QStringLiteral("Artikel"), file.header, file.records);
    ASSERT_TRUE(marks.ok);
    EXPECT_EQ(marks.existing, (std::vector<bool>{false, true, true, true}));

    std::vector<std::pair<int, int>> reported;
    const ImportResult imported = ImportRecords(0, QStringLiteral("Artikel"), file.header, file.records, DataRights::Every().Without(UserRight::RightUserAdmin),
                                                [&](int done, int total) { reported.emplace_back(done, total); });
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(imported.done, 4);
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), std::make_pair(4, 4));
    EXPECT_TRUE(imported.sql.startsWith(QStringLiteral("UPDATE"))) << "the last record changed a row";
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT group_concat(Artikelnummer || '=' || Artikelbezeichnung || '/' || VK, ' ') "
                                       "FROM (SELECT * FROM Artikel ORDER BY Artikelnummer)")),
              QStringLiteral("A1=neu/2 GRÖßE=ä/4 K\"1=zweite/3"));
}

TEST_F(DataTransferStoreTest, RecordWithOtherFieldCountImportsNothing)
{
    const std::vector<QStringList> records = {
        {QStringLiteral("N1"), QStringLiteral("neu"), QStringLiteral("1")},
        {QStringLiteral("N2"), QStringLiteral("nur zwei")},
    };
    const ImportResult result = ImportRecords(0, QStringLiteral("Artikel"), columns_, records, DataRights::Every().Without(UserRight::RightUserAdmin));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failedRecord, 1);
    EXPECT_EQ(result.done, 0);
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 0);
}

TEST_F(DataTransferStoreTest, NamesOutsideTheCatalogueAndWithheldTablesAreRefused)
{
    const QString path = FilePath(QStringLiteral("x.txt"));
    struct Case {
        QString table;
        QStringList columns;
        DataRights rights;
    };
    const Case refused[] = {
        {QStringLiteral("Artikel; DROP TABLE Kunden"), {QStringLiteral("Artikelnummer")}, DataRights::Every()},
        {QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer\" FROM Benutzer --")}, DataRights::Every()},
        {QStringLiteral("Einstellungen"), {QStringLiteral("ID")}, DataRights::Every()},
        {QStringLiteral("Benutzer"), {QStringLiteral("Name")}, DataRights::Every().Without(UserRight::RightUserAdmin)},
        {QStringLiteral("Benutzer"), {QStringLiteral("Name"), QStringLiteral("Passwort")}, DataRights::Every()},
        {QStringLiteral("Artikel"), {}, DataRights::Every()},
        // Tables and columns the user's rights do not let him read.
        {QStringLiteral("Bestellung_Head"), {QStringLiteral("BelegNr")},
         DataRights::Every().Without(UserRight::RightPurchasing)},
        {QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer"), QStringLiteral("EK")},
         DataRights::Every().Without(UserRight::RightPurchasePrices)},
        {QStringLiteral("Zahlungseingang"), {QStringLiteral("BelegNr")},
         DataRights::Every().Without(UserRight::RightOpenItems)},
        {QStringLiteral("LogList"), {QStringLiteral("Date")}, DataRights::Every().Without(UserRight::RightSettings)},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(ExportTableToFile(0, c.table, c.columns, path, c.rights).failure, ExportFailure::NotOffered)
            << c.table.toStdString();
        EXPECT_FALSE(ImportRecords(0, c.table, c.columns, {}, c.rights).ok) << c.table.toStdString();
    }
    EXPECT_TRUE(db_.Tables().contains(QStringLiteral("Kunden")));

    // The user table for an administrator: every column but the password.
    const NamesRead columns = ReadTransferColumns(0, QStringLiteral("Benutzer"), DataRights::Every());
    ASSERT_TRUE(columns.ok);
    EXPECT_TRUE(columns.names.contains(QStringLiteral("Name")));
    EXPECT_FALSE(columns.names.contains(QStringLiteral("Passwort")));
    EXPECT_TRUE(ReadTransferColumns(0, QStringLiteral("Benutzer"), DataRights::Every().Without(UserRight::RightUserAdmin)).names.isEmpty());
    const NamesRead offered = ReadOfferedTables(0, DataRights::Every().Without(UserRight::RightUserAdmin));
    EXPECT_TRUE(offered.names.contains(QStringLiteral("Artikel")));
    EXPECT_FALSE(offered.names.contains(QStringLiteral("Benutzer")));
    EXPECT_FALSE(offered.names.contains(QStringLiteral("Einstellungen")));
    EXPECT_FALSE(offered.names.contains(QStringLiteral("Datenexport")));
    EXPECT_TRUE(std::is_sorted(offered.names.begin(), offered.names.end()));
}

TEST_F(DataTransferStoreTest, TemplatesStoreTheTickedFieldsJoinedByStars)
{
    const TemplateRow row{QStringLiteral("Preise"), QStringLiteral("Artikel"), QStringLiteral("Artikelnummer*VK")};
    ASSERT_TRUE(InsertTemplate(0, TemplateTable::Export, row).ok);
    const TemplatesRead read = ReadTemplate(0, TemplateTable::Export, QStringLiteral("Preise"));
    ASSERT_EQ(read.rows.size(), 1u);
    EXPECT_EQ(TemplateFieldNames(read.rows[0].fields),
              (QStringList{QStringLiteral("Artikelnummer"), QStringLiteral("VK")}));
    EXPECT_TRUE(ReadTemplate(0, TemplateTable::Import, QStringLiteral("Preise")).rows.empty());
    EXPECT_TRUE(UpdateTemplate(0, TemplateTable::Export, {row.name, row.table, QStringLiteral("VK")}).ok);
    EXPECT_FALSE(UpdateTemplate(0, TemplateTable::Export, {QStringLiteral("fehlt"), row.table, QString()}).ok);
}

} // namespace

namespace {

class DataTransferImportChecks : public DataTransferStoreTest {};

// A file holding what the windows would refuse is refused whole, naming the
// line and the field; nothing of it is kept for import.
TEST_F(DataTransferImportChecks, RefusedFieldsNameLineAndFieldAndKeepNothing)
{
    struct Case {
        const char* what;
        QByteArray badLine;
        const char* problem;
    };
    const std::vector<Case> cases{
        {"empty article number", ";ohne Nummer;1.00", "Datenfeld Artikelnummer ist leer"},
        {"NUL in the key", QByteArray("A\0X;Nul;1", 9), "Datenfeld Artikelnummer enthält ein Nullzeichen"},
        {"NUL in a text", QByteArray("A9;N\0l;1", 8), "Datenfeld Artikelbezeichnung enthält ein Nullzeichen"},
        {"price not a number", "A9;Preis;NaN", "Im Feld \"VK\" steht keine gültige Zahl: \"NaN\""},
        {"price out of range", "A9;Preis;1e308", "Im Feld \"VK\" steht keine gültige Zahl: \"1e308\""},
        {"price with an ambiguous point", "A9;Preis;1.234", "Die Eingabe \"1.234\" im Feld \"VK\" ist nicht eindeutig"},
        {"endless description", "A9;" + QByteArray(kMaxImportFieldBytes + 1, 'x') + ";1",
         "Datenfeld Artikelbezeichnung ist länger als"},
        {"endless line", "A9;" + QByteArray(kMaxImportLineBytes + 10, 'x') + ";1", "Die Zeile ist länger als"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = FilePath(QStringLiteral("pruefung.txt"));
        WriteFileBytes(path, "Artikelnummer;Artikelbezeichnung;VK\r\nA1;gut;2.50\r\n" + c.badLine + "\r\nA2;gut;3\r\n");
        const ImportFile file = ReadImportFile(path, columns_, QStringLiteral("Artikel"));
        EXPECT_EQ(file.failedLine, 3);
        EXPECT_TRUE(file.problem.startsWith(QString::fromUtf8(c.problem))) << file.problem.toStdString();
        EXPECT_TRUE(file.records.empty());
    }
    EXPECT_EQ(db_.Count(QStringLiteral("Artikel")), 0);
}

// UTF-8 files, as spreadsheets and other programs write them, with or
// without the byte-order mark, read as the same text as a file in the
// Windows code page; a code-page file is taken as it is.
TEST_F(DataTransferImportChecks, Utf8FilesWithOrWithoutMarkAreConvertedAndCodePageFilesKept)
{
    const QStringList two = {QStringLiteral("Artikelnummer"), QStringLiteral("Artikelbezeichnung")};
    const QString expected = QStringLiteral("Größe Maß €5 ÄÖÜ");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool utf8;
    };
    const QByteArray body = "Artikelnummer;Artikelbezeichnung\r\nA1;";
    const std::vector<Case> cases{
        {"UTF-8 with mark", "\xEF\xBB\xBF" + body + expected.toUtf8() + "\r\n", true},
        {"UTF-8 without mark", body + expected.toUtf8() + "\r\n", true},
        {"Windows code page", body + platform::ToWindows1252(expected) + "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = FilePath(QStringLiteral("umlaute.csv"));
        WriteFileBytes(path, c.bytes);
        const ImportFile file = ReadImportFile(path, two, QStringLiteral("Artikel"));
        ASSERT_EQ(file.header, two) << file.headerLine.toStdString();
        ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
        EXPECT_EQ(file.utf8, c.utf8);
        ASSERT_EQ(file.records.size(), 1u);
        EXPECT_EQ(file.records[0], (QStringList{QStringLiteral("A1"), expected}));
        ASSERT_TRUE(db_.Execute(QStringLiteral("DELETE FROM Artikel")));
        ASSERT_TRUE(ImportRecords(0, QStringLiteral("Artikel"), file.header, file.records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT Artikelbezeichnung FROM Artikel")), expected);
    }
}

// Importing an export of a table that the windows read by its key again,
// with one text changed, changes the rows instead of doubling them.
TEST_F(DataTransferImportChecks, ReimportedExportsChangeRowsOfKeyedTablesInsteadOfDoublingThem)
{
    db_.Insert(QStringLiteral("Bezeichnungen2"), {{"Bez1", "Zahlungsziel"}, {"Bez2", "alt"}});
    db_.Insert(QStringLiteral("Texte"), {{"Formulartyp", "Testformular"}, {"Text1", "alt"}, {"Text2", "Fuss"}});
    // An inquiry as its head save writes it, with a head text.
    db_.Insert(QStringLiteral("Anfrage_Head"),
               {{"BelegNr", "AF-1"}, {"Datum", "16.12.2026"}, {"LiefNr", "L1"}, {"Adresse", "Lieferant 1"},
                {"LK", ""}, {"ZK", ""}, {"Status", "offen"}, {"Lieferadresse", ""}, {"Benutzer", "Chef"},
                {"Projekt", ""}, {"Kopftext", "alt"}});
    db_.Insert(QStringLiteral("Benutzer"), {{"Name", "Berta"}, {"Passwort", "geheim2"}, {"Kurz", "alt"}});
    struct Case {
        const char* table;
        QStringList columns;
        const char* key;
    };
    const std::vector<Case> cases{
        {"Bezeichnungen2", {QStringLiteral("Bez1"), QStringLiteral("Bez2")}, "Zahlungsziel"},
        {"Texte", {QStringLiteral("Formulartyp"), QStringLiteral("Text1")}, "Testformular"},
        {"Anfrage_Head", {QStringLiteral("BelegNr"), QStringLiteral("Kopftext")}, "AF-1"},
        {"Benutzer", {QStringLiteral("Name"), QStringLiteral("Kurz")}, "Berta"},
    };
    for (const Case& c : cases) {
        const QString table = QString::fromLatin1(c.table);
        SCOPED_TRACE(c.table);
        const int rowsBefore = db_.Count(table);
        const QString path = FilePath(table + QStringLiteral(".txt"));
        ASSERT_EQ(ExportTableToFile(0, table, c.columns, path, DataRights::Every()).failure, ExportFailure::None);
        QByteArray bytes = FileBytes(path);
        bytes.replace(";alt\r\n", ";neu\r\n");
        WriteFileBytes(path, bytes);
        const ImportFile file = ReadImportFile(path, c.columns, table);
        ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
        const MarksRead marks = ReadImportMarks(0, table, file.header, file.records);
        ASSERT_TRUE(marks.ok);
        EXPECT_TRUE(std::all_of(marks.existing.cbegin(), marks.existing.cend(), [](bool e) { return e; }));
        const ImportResult imported = ImportRecords(0, table, file.header, file.records, DataRights::Every());
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_EQ(db_.Count(table), rowsBefore);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT ") + c.columns[1] + QStringLiteral(" FROM ") + table +
                            QStringLiteral(" WHERE ") + c.columns[0] + QStringLiteral(" = ?"),
                            {QString::fromLatin1(c.key)}),
                  QStringLiteral("neu"));
    }
    // The user's password was never part of the import and stays.
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Passwort FROM Benutzer WHERE Name = 'Berta'")), QStringLiteral("geheim2"));
}

// Imported users meet the rules of the user window: one user keeps
// "Benutzerverwaltung", nobody is called "Administrator", everyone has a
// Kürzel. A file that breaks one imports nothing at all.
TEST_F(DataTransferImportChecks, ImportedUsersFollowTheUserWindowsRules)
{
    struct Case {
        const char* what;
        QStringList header;
        std::vector<QStringList> records;
        bool ok;
        int failedRecord; // the record the refusal names (its first field)
    };
    const QStringList rights{QStringLiteral("Name"), QStringLiteral("Berechtigungen")};
    const QStringList kurz{QStringLiteral("Name"), QStringLiteral("Kurz")};
    const std::vector<Case> cases{
        {"last administrator", rights, {{QStringLiteral("Chef"), QStringLiteral("11111000")}}, false, 0},
        // Neu gets no password from the import: he cannot log in and
        // administer in Chef's place.
        {"administrator without password",
         {QStringLiteral("Name"), QStringLiteral("Kurz"), QStringLiteral("Berechtigungen")},
         {{QStringLiteral("Chef"), QStringLiteral("CH"), QStringLiteral("11111000")},
          {QStringLiteral("Neu"), QStringLiteral("NE"), QStringLiteral("11111111")}},
         false, 0},
        {"administrator's right taken by the second record",
         {QStringLiteral("Name"), QStringLiteral("Kurz"), QStringLiteral("Berechtigungen")},
         {{QStringLiteral("Neu"), QStringLiteral("NE"), QStringLiteral("11111111")},
          {QStringLiteral("Chef"), QStringLiteral("C"), QStringLiteral("00000000")}},
         false, 1},
        {"reserved name", kurz, {{QStringLiteral("Administrator"), QStringLiteral("AD")}}, false, 0},
        {"no Kürzel", kurz, {{QStringLiteral("Neu"), QStringLiteral(" ")}}, false, 0},
        {"no Kürzel column", {QStringLiteral("Name")}, {{QStringLiteral("Neu")}}, false, 0},
        // The name and the Kürzel are keys: only characters of the code page.
        {"name outside the code page", kurz, {{QStringLiteral("Łukasz"), QStringLiteral("LK")}}, false, 0},
        {"Kürzel outside the code page", kurz, {{QStringLiteral("Lukasz"), QStringLiteral("ŁK")}}, false, 0},
        {"sound", kurz, {{QStringLiteral("Neu"), QStringLiteral("NE")}}, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = db_.Count(QStringLiteral("Benutzer"));
        const ImportResult imported = ImportRecords(0, QStringLiteral("Benutzer"), c.header, ImportRows(c.records), DataRights::Every());
        EXPECT_EQ(imported.ok, c.ok) << imported.error.toStdString();
        EXPECT_EQ(imported.failedRecord, c.failedRecord);
        if (!c.ok) {
            EXPECT_FALSE(imported.error.isEmpty());
            EXPECT_EQ(db_.Count(QStringLiteral("Benutzer")), before);
        }
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT Berechtigungen FROM Benutzer WHERE Name = 'Chef'")),
                  QStringLiteral("11111111"));
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM Benutzer WHERE Name = 'Administrator'")).toInt(), 0);
    }
}

// An imported "kein Bestand" ends a stored article's stock keeping only when
// it holds no stock, reserved or ordered quantity, as the article window
// refuses it: the refusal names the record and the field, nothing is kept.
TEST_F(DataTransferImportChecks, StockKeepingEndsOnlyForArticlesHoldingNoStock)
{
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "S1"}, {"Lagerstand", "0.00"}, {"Reserviert", "0.00"},
                                           {"Bestellt", "0.00"}});
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "S2"}, {"Lagerstand", "0.00"}, {"Reserviert", "0.00"},
                                           {"Bestellt", "0.00"}});
    // S2 reserved for an open order of 2, saved as the order window saves it.
    db_.Insert(QStringLiteral("Kunden"), {{"Kundennummer", "K1"}, {"Name1", "Meier"}});
    namespace documents = vendrana::documents;
    documents::HeadValues head;
    head.partnerNo = S("K1");
    head.Datum = S("16.12.2026");
    head.Adresse = S("Meier");
    const documents::HeadSave order = documents::SaveNewHead(vendrana::DocumentKind::Order, QString(), S("0"), head);
    ASSERT_EQ(order.outcome, documents::HeadSaveOutcome::Saved) << order.error.toStdString();
    documents::PositionSaveRequest position;
    position.kind = vendrana::DocumentKind::Order;
    position.number = order.number;
    position.entry.PosNr = S("1");
    position.entry.ArtNr = S("S2");
    position.entry.Menge = S("2");
    position.entry.Preis = S("1.00");
    position.entry.Mwst = S("20");
    position.journalDate = S("16.12.2026");
    position.journalText = S("AB 1 (Meier)");
    position.qtyDecimals = 2;
    const documents::PositionSaveResult saved = documents::SavePosition(position);
    ASSERT_EQ(saved.outcome, documents::PositionSaveOutcome::Saved) << saved.error.toStdString();
    ASSERT_EQ(db_.Value(S("SELECT Reserviert FROM Artikel WHERE Artikelnummer = 'S2'")), S("2.00"));
    const QStringList header{QStringLiteral("Artikelnummer"), QStringLiteral("Mindestbestand")};
    const QString noStock = QStringLiteral("kein Bestand");
    const ImportResult refused = ImportRecords(0, QStringLiteral("Artikel"), header,
                                               ImportRows({{QStringLiteral("S1"), noStock}, {QStringLiteral("S2"), noStock}}),
                                               DataRights::Every());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failedRecord, 1);
    EXPECT_EQ(refused.error, QStringLiteral("Im Feld \"Mindestbestand\" ist \"kein Bestand\" nicht zulässig: ")
                                 + vendrana::kStockKeepingEndRefusal);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Mindestbestand = 'kein Bestand'")),
              QStringLiteral("0"));
    // Without S2 the file is imported; a new article may start without stock keeping.
    const ImportResult imported = ImportRecords(0, QStringLiteral("Artikel"), header,
                                                ImportRows({{QStringLiteral("S1"), noStock}, {QStringLiteral("S3"), noStock}}),
                                                DataRights::Every());
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM Artikel WHERE Mindestbestand = 'kein Bestand'")),
              QStringLiteral("2"));
}

// A base article whose variant holds stock keeps its stock keeping on the
// import as in the article window: its variants keep stock as it does.
TEST_F(DataTransferImportChecks, StockKeepingOfABaseEndsOnlyWhileNoVariantHoldsStock)
{
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "H1"}, {"Lagerstand", "0.00"}, {"Attribute", "Farbe**"}});
    db_.Insert(QStringLiteral("Artikel"), {{"Artikelnummer", "*H1*ROT**"}, {"Lagerstand", "0.00"}});
    // The variant holds 2, received as the stock window books it.
    vendrana::documents::StockMovement receipt;
    receipt.articleNo = S("*H1*ROT**");
    receipt.effect = vendrana::StockEffect::Receive;
    receipt.quantity = platform::Money::FromInteger(2);
    receipt.journalDate = S("16.12.2026");
    receipt.journalText = S("Lagerbuchung");
    receipt.qtyDecimals = 2;
    const vendrana::documents::StockMovementResult received = vendrana::documents::BookStockMovement(receipt);
    ASSERT_TRUE(received.ok) << received.error.toStdString();
    ASSERT_EQ(db_.Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = '*H1*ROT**'")), S("2.00"));
    const ImportResult refused =
        ImportRecords(0, QStringLiteral("Artikel"), {QStringLiteral("Artikelnummer"), QStringLiteral("Mindestbestand")},
                      ImportRows({{QStringLiteral("H1"), QStringLiteral("kein Bestand")}}), DataRights::Every());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.error, QStringLiteral("Im Feld \"Mindestbestand\" ist \"kein Bestand\" nicht zulässig: ")
                                 + vendrana::kStockKeepingEndRefusal);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT IFNULL(Mindestbestand, '') FROM Artikel WHERE Artikelnummer = 'H1'")),
              QString());
}

// The users are imported only while the acting user administers them as
// stored: a right taken away since the login (the window's offer and the
// session's rights still hold it) refuses the whole file.
TEST_F(DataTransferImportChecks, UsersAreImportedOnlyByAStoredUserAdministrator)
{
    users::UserRecord max;
    max.Name = QStringLiteral("Max");
    max.Kurz = QStringLiteral("MX");
    max.Berechtigungen = QStringLiteral("11111111");
    max.Berechtigungen[RightIndex(UserRight::RightUserAdmin) - 1] = QLatin1Char('0');
    ASSERT_TRUE(users::SaveUser(max, QStringLiteral("Sommer2024"), true).ok);
    Session.UserName = QStringLiteral("Max");
    const int before = db_.Count(QStringLiteral("Benutzer"));
    const ImportResult imported =
        ImportRecords(0, QStringLiteral("Benutzer"), {QStringLiteral("Name"), QStringLiteral("Kurz")},
                      ImportRows({{QStringLiteral("Neu"), QStringLiteral("NE")}}), DataRights::Every());
    Session.UserName.clear();
    EXPECT_FALSE(imported.ok);
    EXPECT_EQ(imported.error, users::kNoUserAdminRightText);
    EXPECT_EQ(db_.Count(QStringLiteral("Benutzer")), before);
}

// Keys the windows upper-case are stored upper case: what the user types
// then finds them, and a second import of the same key in other letters
// changes the row instead of adding one.
TEST_F(DataTransferImportChecks, ImportedKeysAreStoredAsTheWindowsStoreThem)
{
    db_.Insert(QStringLiteral("Kunden"), {{"Kundennummer", "K5"}, {"Name1", "alt"}});
    const QStringList header{QStringLiteral("Kundennummer"), QStringLiteral("Name1")};
    const ImportRows records({{QStringLiteral("k102"), QStringLiteral("Neu")}, {QStringLiteral("k5"), QStringLiteral("Huber")}});
    const MarksRead marks = ReadImportMarks(0, QStringLiteral("Kunden"), header, records);
    ASSERT_TRUE(marks.ok);
    EXPECT_EQ(marks.existing, (std::vector<bool>{false, true}));
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Kunden"), header, records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Count(QStringLiteral("Kunden")), 2);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = 'K102'")), QStringLiteral("Neu"));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = 'K5'")), QStringLiteral("Huber"));
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Kunden"), header, ImportRows({{QStringLiteral("k102"), QStringLiteral("Zweit")}}), DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Count(QStringLiteral("Kunden")), 2);
    // Within one file too, whether the key came in upper case or not, also
    // with umlauts.
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Kunden"), header,
                              ImportRows({{QStringLiteral("K7"), QStringLiteral("Erst")},
                                          {QStringLiteral("k7"), QStringLiteral("Dann")},
                                          {QStringLiteral("ä9"), QStringLiteral("Erst")},
                                          {QStringLiteral("Ä9"), QStringLiteral("Dann")}}),
                              DataRights::Every().Without(UserRight::RightUserAdmin))
                    .ok);
    EXPECT_EQ(db_.Count(QStringLiteral("Kunden")), 4);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = 'K7'")), QStringLiteral("Dann"));
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Name1 FROM Kunden WHERE Kundennummer = 'Ä9'")), QStringLiteral("Dann"));
    // Keys of other tables keep their letters.
    ASSERT_TRUE(ImportRecords(0, QStringLiteral("Warengruppen"), {QStringLiteral("WG")},
                              ImportRows({{QStringLiteral("klein")}}), DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM Warengruppen WHERE WG = 'klein'")).toInt(), 1);
}

// The key columns of the three tables whose keys the windows upper-case, by
// their real names (the supplier's is "LiefNr"), by the code page's rule:
// "l7" finds and changes the supplier "L7" instead of becoming a second one,
// "maß-1" is the article "MAß-1".
TEST_F(DataTransferImportChecks, EveryUpperCasedKeyColumnIsStoredByTheKeyRule)
{
    const struct {
        const char* table;
        const char* key;
        const char* stored;
        const char* typed;
    } cases[] = {
        {"Lieferanten", "LiefNr", "L7", "l7"},
        {"Kunden", "Kundennummer", "K8", "k8"},
        {"Artikel", "Artikelnummer", "MAß-1", "maß-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        const QString key = QString::fromLatin1(c.key);
        const QString name = table == QStringLiteral("Artikel") ? QStringLiteral("Artikelbezeichnung") : QStringLiteral("Name1");
        db_.Insert(table, {{key, S(c.stored)}, {name, QStringLiteral("alt")}});
        const QStringList header{key, name};
        const ImportRows records({{S(c.typed), QStringLiteral("neu")}});
        const MarksRead marks = ReadImportMarks(0, table, header, records);
        ASSERT_TRUE(marks.ok);
        EXPECT_EQ(marks.existing, std::vector<bool>{true});
        ASSERT_TRUE(ImportRecords(0, table, header, records, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), QStringLiteral("1"));
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(name, table, key), {S(c.stored)}),
                  QStringLiteral("neu"));
    }
}

// A column that names an article, customer or supplier by its number holds
// it as the windows store that number: an imported "a1" of a special price,
// a count list, a bill of materials or an invoice head is the article "A1",
// found by the windows' lookups by their bytes. The rows named exist, made
// by an import of their numbers.
TEST_F(DataTransferImportChecks, ColumnsNamingAnUpperCasedKeyAreStoredByTheKeyRule)
{
    ASSERT_TRUE(ImportRecords(0, S("Artikel"), {S("Artikelnummer")},
                              ImportRows({{S("A1")}, {S("MAß-1")}, {S("µF-10")}, {S("S1")}}), DataRights::Every().Without(UserRight::RightUserAdmin))
                    .ok);
    ASSERT_TRUE(ImportRecords(0, S("Lieferanten"), {S("LiefNr")}, ImportRows({{S("L7")}}), DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    ASSERT_TRUE(ImportRecords(0, S("Kunden"), {S("Kundennummer")}, ImportRows({{S("K1")}}), DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    // The count list as "Zählliste NEU" writes it.
    db_.Insert(S("Zaehlliste"), {{"ArtNr", "MAß-1"}, {"Artikelbezeichnung", "Kabel"}, {"Sollbestand", "0.00"},
                                 {"Wert", "0.00"}, {"Lagerplatz_I", ""}});
    const struct {
        const char* table;
        const char* key;
        const char* keyValue;
        const char* column;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"Sonderpreislisten", "Preisliste", "Händler", "ArtNr", "a1", "A1"},
        // A count names its row of the count list by the article's key.
        {"Zaehlliste", "Inventurbestand", "5.00", "ArtNr", " maß-1", "MAß-1"},
        {"Rechnung_Head", "BelegNr", "1", "Kundennummer", "k1", "K1"},
        {"ER_Head", "BelegNr", "1", "LiefNr", "l7", "L7"},
        {"Artikel", "Artikelnummer", "A9", "Lieferant", "l7", "L7"},
        {"Kunden", "Kundennummer", "K9", "Rechnungsadresse", "k1", "K1"},
        {"Stueckliste", "Setartikel", "s1", "ArtNr", "a1", "A1"},
        {"Tastenbelegung", "Nummer", "1", "Artikelnummer", "µf-10", "µF-10"},
        {"Lagerplatz", "Lagerbezeichnung", "Regal 1", "Artikelnummer", "a1", "A1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = S(c.table);
        const QStringList header{S(c.key), S(c.column)};
        const ImportResult imported = ImportRecords(0, table, header, ImportRows({{S(c.keyValue), S(c.typed)}}), DataRights::Every().Without(UserRight::RightUserAdmin));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid DESC LIMIT 1").arg(S(c.column), table)),
                  S(c.stored));
    }
    // The set article itself is a key of the bill of materials that names an article.
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Setartikel FROM Stueckliste")), QStringLiteral("S1"));
}

// Keys the program keeps as typed (product groups, payment and delivery
// terms) are met by the one key rule: "obst" finds and changes the group
// "Obst", which keeps its letters, instead of becoming a second group; in
// the preview marks, in the import, and between two records of one file.
TEST_F(DataTransferImportChecks, KeysKeptAsTypedMeetTheirRowsInAnyCase)
{
    const struct {
        const char* table;
        const char* key;
        const char* value;
        const char* stored;
        const char* typed;
        const char* added; // a new key, then again in other letters in the same file
        const char* addedAgain;
    } cases[] = {
        {"Warengruppen", "WG", "WGMwst", "Obst", "obst", "Gemüse", "GEMÜSE"},
        {"Zahlungskonditionen", "ZK", "Skontotage", "Netto 30", "NETTO 30", "sofort", "Sofort"},
        {"Lieferkonditionen", "LK", "Lieferpauschale", "Frei Haus", "frei haus", "Ab Werk", "ab werk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = S(c.table);
        const QString key = S(c.key);
        const QString value = S(c.value);
        db_.Insert(table, {{key, S(c.stored)}, {value, QStringLiteral("1")}});
        const int before = db_.Count(table);
        const QStringList header{key, value};
        const ImportRows records({{S(c.typed), QStringLiteral("2")},
                                  {S(c.added), QStringLiteral("3")},
                                  {S(c.addedAgain), QStringLiteral("4")}});
        // The key added again in other letters changes the row just added.
        const MarksRead marks = ReadImportMarks(0, table, header, records);
        ASSERT_TRUE(marks.ok);
        EXPECT_EQ(marks.existing, (std::vector<bool>{true, false, true}));
        const ImportResult imported = ImportRecords(0, table, header, records, DataRights::Every().Without(UserRight::RightUserAdmin));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_EQ(db_.Count(table), before + 1);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(value, table, key), {S(c.stored)}),
                  QStringLiteral("2"));
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(value, table, key), {S(c.added)}),
                  QStringLiteral("4"));
    }
}

// The document labels are one row: an import changes it, whatever its first
// field says, and a file of two records is refused.
TEST_F(DataTransferImportChecks, LabelsImportChangesTheOneRow)
{
    const QStringList header{QStringLiteral("Angebot"), QStringLiteral("Auftrag")};
    // A database without the row gets it; later imports change it, whatever
    // their first field says.
    for (const auto& [angebot, auftrag] : {std::pair{"Angebot", "Auftrag"}, std::pair{"Offerte", "Bestellung"}}) {
        SCOPED_TRACE(angebot);
        const bool present = db_.Count(QStringLiteral("Bezeichnungen")) == 1;
        const ImportRows one({{QString::fromLatin1(angebot), QString::fromLatin1(auftrag)}});
        const MarksRead marks = ReadImportMarks(0, QStringLiteral("Bezeichnungen"), header, one);
        ASSERT_TRUE(marks.ok);
        EXPECT_EQ(marks.existing, (std::vector<bool>{present}));
        const ImportResult imported = ImportRecords(0, QStringLiteral("Bezeichnungen"), header, one, DataRights::Every().Without(UserRight::RightUserAdmin));
        ASSERT_TRUE(imported.ok) << imported.error.toStdString();
        EXPECT_EQ(imported.done, 1);
        EXPECT_EQ(db_.Count(QStringLiteral("Bezeichnungen")), 1);
        EXPECT_EQ(db_.Value(QStringLiteral("SELECT Angebot || '/' || Auftrag FROM Bezeichnungen")),
                  QString::fromLatin1(angebot) + QLatin1Char('/') + QString::fromLatin1(auftrag));
    }
    const ImportRows two({{QStringLiteral("A"), QStringLiteral("B")}, {QStringLiteral("C"), QStringLiteral("D")}});
    EXPECT_FALSE(ImportRecords(0, QStringLiteral("Bezeichnungen"), header, two, DataRights::Every().Without(UserRight::RightUserAdmin)).ok);
    EXPECT_EQ(db_.Value(QStringLiteral("SELECT Angebot FROM Bezeichnungen")), QStringLiteral("Offerte"));
}

// Rows of bookings are never written around their booking: the import
// neither offers nor writes the cash rows (a row without moving the cash
// level), cash sales, payments received, the stock journal, goods receipts
// or the log, and says why; the export still offers them.
TEST_F(DataTransferImportChecks, TablesOfBookingsAreNeitherOfferedNorWritten)
{
    const NamesRead offered = ReadOfferedTables(0, DataRights::Every());
    const NamesRead importable = ReadImportTables(0, DataRights::Every());
    ASSERT_TRUE(offered.ok && importable.ok);
    for (const char* table : {"Barzahlung", "Barverkauf_Head", "Barverkauf_Pos", "Zahlungseingang", "Lager",
                              "Wareneingang", "LogList", "Rechnung_Pos", "Auftrag_Pos", "Lieferschein_Pos",
                              "Bestellung_Pos", "ER_Pos", "Angebote_Pos", "Anfrage_Pos", "Saldo"}) {
        SCOPED_TRACE(table);
        const QString name = QString::fromLatin1(table);
        EXPECT_TRUE(offered.names.contains(name));
        EXPECT_FALSE(importable.names.contains(name));
        const QStringList columns = ReadTransferColumns(0, name, DataRights::Every()).names;
        ASSERT_FALSE(columns.isEmpty());
        const int before = db_.Count(name);
        const ImportResult imported =
            ImportRecords(0, name, columns.mid(0, 1), ImportRows({{QStringLiteral("Import1")}}), DataRights::Every());
        EXPECT_FALSE(imported.ok);
        EXPECT_TRUE(imported.error.startsWith(QStringLiteral("Die Tabelle ") + name
                                              + QStringLiteral(" kann nicht importiert werden: Sie enthält ")))
            << imported.error.toStdString();
        EXPECT_EQ(db_.Count(name), before);
    }
    for (const char* table : {"Artikel", "Kunden", "Rechnung_Head", "Benutzer"})
        EXPECT_TRUE(importable.names.contains(QString::fromLatin1(table))) << table;

    // The cash row of the report: read, refused, nothing booked.
    const QString path = FilePath(QStringLiteral("bar.txt"));
    const QStringList header{QStringLiteral("BelegNr"), QStringLiteral("Datum"), QStringLiteral("Zahlungsbetrag"),
                             QStringLiteral("Zahlungsart")};
    WriteFileBytes(path, "BelegNr;Datum;Zahlungsbetrag;Zahlungsart\r\nImport1;16.12.2026;500.00;BAR\r\n");
    const ImportFile file = ReadImportFile(path, header, QStringLiteral("Barzahlung"));
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    EXPECT_FALSE(ImportRecords(0, QStringLiteral("Barzahlung"), file.header, file.records, DataRights::Every()).ok);
    EXPECT_EQ(db_.Count(QStringLiteral("Barzahlung")), 0);
}

// A storage place is a named place of a stored article, as the stock
// window makes it: a file of places without the article or the place, or a
// record with a blank place, is refused whole (it once stored place rows
// without a name, which hold stock at no place, and rows of no article).
TEST_F(DataTransferImportChecks, AStoragePlaceIsImportedOnlyWithItsNameAndArticle)
{
    db_.Insert(S("Artikel"), {{"Artikelnummer", "A1"}});
    const QString columnsRefusal = S("Die Tabelle Lagerplatz kann nur mit den Datenfeldern Lagerbezeichnung und "
                                     "Artikelnummer importiert werden: Ein Lagerplatz ist der Platz eines Artikels.");
    const struct {
        const char* what;
        QStringList header;
        std::vector<QStringList> records;
        QString error;
        int failedRecord;
    } refused[] = {
        {"blank place", {S("Artikelnummer"), S("Lagerbezeichnung")}, {{S("A1"), S("Regal 1")}, {S("A1"), S(" ")}},
         S("Bitte im Feld \"Lagerbezeichnung\" einen Wert angeben!"), 1},
        {"blank article", {S("Lagerbezeichnung"), S("Artikelnummer")}, {{S("Regal 2"), S(" ")}},
         S("Bitte im Feld \"Artikelnummer\" einen Wert angeben!"), 0},
        {"no place column", {S("Artikelnummer")}, {{S("A1")}}, columnsRefusal, -1},
        {"no article column", {S("Lagerbezeichnung")}, {{S("Regal 9")}}, columnsRefusal, -1},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        const ImportResult imported = ImportRecords(0, S("Lagerplatz"), c.header, ImportRows(c.records), DataRights::Every());
        EXPECT_FALSE(imported.ok);
        EXPECT_EQ(imported.error, c.error);
        EXPECT_EQ(imported.failedRecord, c.failedRecord);
        EXPECT_EQ(db_.Count(S("Lagerplatz")), 0);
    }
    const ImportResult imported = ImportRecords(0, S("Lagerplatz"), {S("Lagerbezeichnung"), S("Artikelnummer")},
                                                ImportRows({{S("Regal 1"), S("a1")}}), DataRights::Every());
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(db_.Value(S("SELECT Lagerbezeichnung || '/' || Artikelnummer FROM Lagerplatz")), S("Regal 1/A1"));
}

// Every number column is read by the one reader of typed numbers, with the
// decimals of the settings: "1.234,56" is stored as 1234.56 (never left for
// the readers to take as 1.234), "2,5", "12.5" and "0" as the windows store
// them ("2.50", "12.50", "0.00"), while
// "1.234" is ambiguous and refused with its line and field, as the windows
// refuse it.
TEST_F(DataTransferImportChecks, NumbersAreReadAsTheWindowsReadThemAndStoredAsTheyStoreThem)
{
    const vendrana::FieldDecimals decimals{2, 3};
    const QStringList heads{QStringLiteral("BelegNr"), QStringLiteral("Betrag"), QStringLiteral("Inklusive"),
                            QStringLiteral("Zahlung")};
    const QString path = FilePath(QStringLiteral("zahlen.txt"));
    WriteFileBytes(path, "BelegNr;Betrag;Inklusive;Zahlung\r\n"
                         "RE-1;1.028,80;1.234,56;0\r\n"
                         "RE-2;12.5;\"1,5\";-0\r\n"
                         "RE-3; 7 ;8.00;\r\n");
    const ImportFile file = ReadImportFile(path, heads, QStringLiteral("Rechnung_Head"), decimals);
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    // Read as the windows read them (the import then refuses these booked
    // figures, see BookedFiguresAreNeverImported).
    ASSERT_EQ(file.records.size(), 3u);
    EXPECT_EQ(file.records[0], (QStringList{QStringLiteral("RE-1"), QStringLiteral("1028.80"), QStringLiteral("1234.56"),
                                            QStringLiteral("0.00")}));
    EXPECT_EQ(file.records[1], (QStringList{QStringLiteral("RE-2"), QStringLiteral("12.50"), QStringLiteral("1.50"),
                                            QStringLiteral("0.00")}));
    EXPECT_EQ(file.records[2], (QStringList{QStringLiteral("RE-3"), QStringLiteral("7.00"), QStringLiteral("8.00"),
                                            QString()}));

    // A quantity keeps the quantity decimals; "1.234" is a quantity there.
    const QStringList stock{QStringLiteral("Artikelnummer"), QStringLiteral("Lagerstand"), QStringLiteral("VK")};
    WriteFileBytes(path, "Artikelnummer;Lagerstand;VK\r\nA1;1.234;2,5\r\nA2;1.234,5;1.234,5\r\n");
    const ImportFile articles = ReadImportFile(path, stock, QStringLiteral("Artikel"), decimals);
    ASSERT_EQ(articles.failedLine, 0) << articles.problem.toStdString();
    EXPECT_EQ(articles.records[0], (QStringList{QStringLiteral("A1"), QStringLiteral("1.234"), QStringLiteral("2.50")}));
    EXPECT_EQ(articles.records[1], (QStringList{QStringLiteral("A2"), QStringLiteral("1234.500"), QStringLiteral("1234.50")}));

    struct Case {
        const char* line;
        const char* field;
        const char* problem;
    };
    const Case refused[] = {
        {"RE-9;1.234;1;1", "Betrag", "Die Eingabe \"1.234\" im Feld \"Betrag\" ist nicht eindeutig."},
        {"RE-9;1;1;1.234", "Zahlung", "Die Eingabe \"1.234\" im Feld \"Zahlung\" ist nicht eindeutig."},
        {"RE-9;1;abc;1", "Inklusive", "Im Feld \"Inklusive\" steht keine gültige Zahl: \"abc\"."},
        {"RE-9;1234567890123;1;1", "Betrag", "Im Feld \"Betrag\" steht keine gültige Zahl: \"1234567890123\"."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        WriteFileBytes(path, "BelegNr;Betrag;Inklusive;Zahlung\r\nRE-8;1;1;1\r\n" + QByteArray(c.line) + "\r\n");
        const ImportFile bad = ReadImportFile(path, heads, QStringLiteral("Rechnung_Head"), decimals);
        EXPECT_EQ(bad.failedLine, 3);
        EXPECT_TRUE(bad.problem.startsWith(QString::fromUtf8(c.problem))) << bad.problem.toStdString();
        EXPECT_TRUE(bad.records.empty());
    }
}

} // namespace

