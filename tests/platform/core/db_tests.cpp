// The database layer against real SQLite files in a temporary folder.
#include "platform/db/database.h"
#include "platform/db/failure_reasons.h"
#include "platform/db/stored_text.h"
#include "platform/db/stored_rows.h"
#include "platform/db/sql_keys.h"
#include "platform/text/name_order.h"
#include "platform/text/text.h"
#include "tests/support/os/ordinary_user.h"
#include "tests/support/process_settings.h"

#include <algorithm>
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <functional>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace db = platform::db;

namespace {

constexpr int kDb = 900;
constexpr int kOther = 901;

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("test.db"));
        ASSERT_TRUE(db::CreateDatabase(kDb, file)) << db::LastDatabaseError(kDb).toStdString();
    }
    void TearDown() override
    {
        db::CloseDatabase(kDb);
        db::CloseDatabase(kOther);
    }
    void Exec(const QString& sql, const db::Params& params = {})
    {
        ASSERT_TRUE(db::ExecuteUpdate(kDb, sql, params))
            << sql.toStdString() << ": " << db::LastDatabaseError(kDb).toStdString();
    }
    QString Value(const QString& sql, const db::Params& params = {})
    {
        bool ok = false;
        const QString v = db::QueryValue(kDb, sql, params, {}, &ok);
        EXPECT_TRUE(ok) << sql.toStdString() << ": " << db::LastDatabaseError(kDb).toStdString();
        return v;
    }
    // Hex of the UTF-8 bytes physically stored in T.V of the only row.
    QString StoredHex() { return Value(QStringLiteral("SELECT hex(V) FROM T")); }

    QTemporaryDir dir;
    QString file;
};

// --- Text boundary ----------------------------------------------------------

TEST_F(DatabaseTest, EveryWindows1252ByteSurvivesAndIsStoredAsTheSameNumber)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    auto roundTrip = [this](int byte) {
        SCOPED_TRACE(byte);
        // The character the code page gives this byte, from the text helpers.
        const QString c = platform::FromWindows1252(QByteArray(1, static_cast<char>(byte)));
        ASSERT_EQ(c.size(), 1);
        Exec(QStringLiteral("DELETE FROM T"));
        Exec(QStringLiteral("INSERT INTO T VALUES (?)"), {c});
        // Stored as the UTF-8 of U+00xx where xx is the byte.
        const QString expectedHex = QString::fromLatin1(
            QString(QChar(byte)).toUtf8().toHex().toUpper());
        EXPECT_EQ(StoredHex(), expectedHex);
        EXPECT_EQ(Value(QStringLiteral("SELECT V FROM T")), c);
    };
    // One transaction: outside one, each of the 512 writes waits for the disk.
    EXPECT_TRUE(db::RunInTransaction(kDb, [&] {
        for (int byte = 0; byte < 256; ++byte)
            roundTrip(byte);
        return true;
    }));
}

TEST_F(DatabaseTest, StoredFormOfTypicalCharacters)
{
    struct Case {
        QString text;
        const char* hex;
        bool kept = true; // read back as written
    };
    const Case cases[] = {
        {QStringLiteral("€"), "C280"},
        {QStringLiteral("ß"), "C39F"},
        {QStringLiteral("Ÿ"), "C29F"},
        {QStringLiteral("Größe 5 €"), "4772C3B6C39F65203520C280"},
        {QStringLiteral("Š"), "C28A"},             // in the code page beyond U+00FF
        // Outside the code page: the character itself.
        {QStringLiteral("Ω"), "CEA9"},
        {QStringLiteral("Łódź"), "C581C3B364C5BA"},
        {QStringLiteral("ş"), "C59F"},
        {QStringLiteral("„Ł“"), "C284C581C293"},
        {QStringLiteral("₺"), "E282BA"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80" "b"), "61F09F988062"},
        // A control character that stands for a byte keeps it; one that
        // stands for none, and a lone surrogate half, cannot be stored.
        {QString(QChar(0x81)), "C281"},
        {QString(QChar(0x80)), "3F", false},
        {QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b"), "613F62", false},
        {QStringLiteral("a") + QChar(0xDE00), "613F", false},
    };
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    db::Statement insert = db::PrepareStatement(kDb, QStringLiteral("INSERT INTO T VALUES (?)"));
    ASSERT_TRUE(insert.ok());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Bound to an update and to a prepared statement alike.
        for (int road = 0; road < 2; ++road) {
            Exec(QStringLiteral("DELETE FROM T"));
            if (road == 0)
                Exec(QStringLiteral("INSERT INTO T VALUES (?)"), {c.text});
            else
                ASSERT_TRUE(insert.Run(db::Params{c.text}));
            EXPECT_EQ(StoredHex(), QString::fromLatin1(c.hex));
            const QString read = Value(QStringLiteral("SELECT V FROM T"));
            EXPECT_EQ(read, db::StoredText(c.text));
            EXPECT_EQ(read == c.text, c.kept);
        }
    }
}

TEST_F(DatabaseTest, StatementTextAndColumnNamesCrossTheBoundary)
{
    Exec(QStringLiteral("CREATE TABLE T (\"Größe\", V)"));
    Exec(QStringLiteral("INSERT INTO T VALUES ('groß', '5 €')"));
    EXPECT_EQ(Value(QStringLiteral("SELECT hex(V) FROM T")), QStringLiteral("3520C280"));
    EXPECT_EQ(Value(QStringLiteral("SELECT V FROM T WHERE \"Größe\" = 'groß'")), QStringLiteral("5 €"));

    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM T"));
    ASSERT_TRUE(q.NextRow());
    EXPECT_EQ(q.ColumnName(0), QStringLiteral("Größe"));
    EXPECT_EQ(q.ColumnText(QStringLiteral("GRÖSSE")), QString()); // no such column
    EXPECT_EQ(q.ColumnText(QStringLiteral("GRÖßE")), QStringLiteral("groß"));
    EXPECT_EQ(db::ColumnNames(kDb, QStringLiteral("T")),
              (QStringList{QStringLiteral("Größe"), QStringLiteral("V")}));
}

TEST_F(DatabaseTest, CharactersWrittenByOtherProgramsAreKept)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    // char(8364) is a real U+20AC in the file, not our U+0080 form.
    Exec(QStringLiteral("INSERT INTO T VALUES (char(8364, 937, 128512))"));
    EXPECT_EQ(Value(QStringLiteral("SELECT V FROM T")), QString::fromUtf8("€Ω\xF0\x9F\x98\x80"));
}

TEST_F(DatabaseTest, ColumnInTheCodePageIsTheColumnsTextInTheCodePage)
{
    // Every byte of the code page as the program stores it, text of other
    // writers (a real U+20AC, characters the code page lacks) and bytes that
    // are not UTF-8, alone and between plain text.
    Exec(QStringLiteral("CREATE TABLE T (N INTEGER, V)"));
    QByteArray everyByte;
    for (int byte = 1; byte < 256; ++byte)
        everyByte.append(static_cast<char>(byte));
    Exec(QStringLiteral("INSERT INTO T VALUES (1, ?)"), {platform::FromWindows1252(everyByte)});
    Exec(QStringLiteral("INSERT INTO T VALUES (2, ?)"), {QStringLiteral("Größe 5 € ÿ")});
    Exec(QStringLiteral("INSERT INTO T VALUES (3, 'a' || char(8364, 937, 128512) || 'ü')"));
    Exec(QStringLiteral("INSERT INTO T VALUES (4, CAST(X'61C3A4E480C37A' AS TEXT))"));
    Exec(QStringLiteral("INSERT INTO T VALUES (5, CAST(X'C3' AS TEXT))"));
    Exec(QStringLiteral("INSERT INTO T VALUES (6, ''), (7, NULL), (8, 12.5)"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT N, V FROM T ORDER BY N"));
    int rows = 0;
    while (q.NextRow()) {
        ++rows;
        SCOPED_TRACE(q.ColumnText(0).toStdString());
        // A text with a character the code page lacks (row 3) appends
        // nothing: its writer writes the file in UTF-8 instead.
        QByteArray out("x;");
        QByteArray expected("x;");
        const bool fits = platform::AppendInFileEncoding(expected, q.ColumnText(1), platform::TextFileEncoding::Windows1252);
        if (q.ColumnText(0) == QStringLiteral("3") || q.ColumnText(0) == QStringLiteral("2")) {
            EXPECT_EQ(fits, q.ColumnText(0) == QStringLiteral("2"));
        }
        EXPECT_EQ(q.AppendColumnWindows1252(1, out), fits);
        EXPECT_EQ(out, fits ? "x;" + platform::ToWindows1252(q.ColumnText(1)) : QByteArray("x;"));
    }
    EXPECT_EQ(rows, 8);
    EXPECT_TRUE(q.ok());
}

// A read of stored rows gives each column's text and figure exactly as a
// query and Money::ReadStored read them, and numbers equal texts alike.
TEST_F(DatabaseTest, StoredRowsReadTheirColumnsAsAQueryDoes)
{
    Exec(QStringLiteral("CREATE TABLE T (N INTEGER, V)"));
    const QStringList values{QStringLiteral("12,50"), QStringLiteral(" -3.5"), QStringLiteral("1.0000000000005"),
                             QStringLiteral("Größe 5 €"), QStringLiteral("12abc"), QStringLiteral("+7"),
                             QStringLiteral(""), QStringLiteral("12,50"), QStringLiteral("ä1")};
    for (int i = 0; i < values.size(); ++i)
        Exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QString::number(i), values.at(i)});
    Exec(QStringLiteral("INSERT INTO T VALUES (100, NULL), (101, 12.5), (102, CAST(X'61C3A4E480' AS TEXT))"));
    const QString sql = QStringLiteral("SELECT N, V FROM T ORDER BY N");
    db::Query q = db::QueryDatabase(kDb, sql);
    db::DistinctValues numbers;
    QStringList texts;
    std::vector<int> numbered;
    const db::StoredRowsRead read = db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& row) {
        ASSERT_TRUE(q.NextRow());
        SCOPED_TRACE(q.ColumnText(0).toStdString());
        EXPECT_EQ(row.Text(1), q.ColumnText(1));
        EXPECT_EQ(row.Amount(1), platform::Money::ReadStored(q.ColumnText(1)));
        texts << q.ColumnText(1);
        numbered.push_back(numbers.Number(row, 1));
    });
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_FALSE(q.NextRow());
    ASSERT_EQ(numbered.size(), 12u);
    for (std::size_t a = 0; a < numbered.size(); ++a) {
        EXPECT_EQ(numbers.Text(numbered[a]), texts.at(static_cast<int>(a)));
        for (std::size_t b = 0; b < numbered.size(); ++b)
            EXPECT_EQ(numbered[a] == numbered[b], texts.at(static_cast<int>(a)) == texts.at(static_cast<int>(b)));
    }

    const db::StoredRowsRead failed = db::ReadStoredRows(kDb, QStringLiteral("SELECT X FROM T"), {}, {});
    EXPECT_FALSE(failed.ok);
    EXPECT_FALSE(failed.error.isEmpty());
}

// Keys keep their numbers while the index grows and after it is cleared.
TEST(StoredKeyIndex, NumbersKeysInTheOrderAdded)
{
    db::StoredKeyIndex index;
    for (int round = 0; round < 2; ++round) {
        const int count = round == 0 ? 5000 : 70;
        for (int i = 0; i < count; ++i) {
            bool made = false;
            EXPECT_EQ(index.Insert(std::to_string(i * 7), &made), i);
            EXPECT_TRUE(made);
        }
        bool made = true;
        EXPECT_EQ(index.Insert("14", &made), 2);
        EXPECT_FALSE(made);
        EXPECT_EQ(index.Insert(""), count);
        EXPECT_EQ(index.Find(""), count);
        EXPECT_EQ(index.Find("21"), 3);
        EXPECT_EQ(index.Find("22"), -1);
        EXPECT_EQ(index.Find(std::to_string((count - 1) * 7)), count - 1);
        EXPECT_EQ(index.Count(), count + 1);
        index.Clear();
        EXPECT_EQ(index.Find("0"), -1);
        EXPECT_EQ(index.Count(), 0);
    }
}

// The contents mark stays while nothing is committed and moves with every
// commit: this connection's, another connection's (another workstation), a
// restore into the open database, a table renamed; a connection opened anew
// never repeats an earlier mark, and inside a transaction there is none.
TEST_F(DatabaseTest, TheContentsMarkMovesWithEveryCommitAndOnlyThen)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    Exec(QStringLiteral("INSERT INTO T VALUES ('1')"));
    const QString source = dir.filePath(QStringLiteral("source.db"));
    ASSERT_TRUE(db::CreateDatabase(kOther, source));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('9')")));
    db::CloseDatabase(kOther);
    ASSERT_TRUE(db::OpenDatabase(kOther, file));

    std::vector<db::ContentsMark> seen;
    const auto mark = [&] {
        const db::ContentsMarkRead read = db::ReadContentsMark(kDb);
        EXPECT_TRUE(read.ok) << qPrintable(read.error);
        EXPECT_TRUE(read.mark.has_value());
        return read.mark.value_or(db::ContentsMark{});
    };
    const auto expectNew = [&](const char* what) {
        const db::ContentsMark now = mark();
        for (const db::ContentsMark& before : seen)
            EXPECT_FALSE(now == before) << what;
        seen.push_back(now);
        EXPECT_EQ(mark(), now) << what << ": unchanged while nothing is committed";
        Value(QStringLiteral("SELECT count(*) FROM sqlite_master"));
        EXPECT_EQ(mark(), now) << what << ": a read changes nothing";
    };
    expectNew("start");
    Exec(QStringLiteral("UPDATE T SET V = '2'"));
    expectNew("own update");
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("UPDATE T SET V = '3'")));
    expectNew("another connection's update");
    ASSERT_TRUE(db::RestoreDatabaseFrom(kDb, source)) << qPrintable(db::LastDatabaseError(kDb));
    EXPECT_EQ(Value(QStringLiteral("SELECT V FROM T")), QStringLiteral("9"));
    expectNew("restore");
    Exec(QStringLiteral("ALTER TABLE T RENAME TO U"));
    expectNew("renamed table");
    db::CloseDatabase(kDb);
    ASSERT_TRUE(db::OpenDatabase(kDb, file));
    expectNew("opened anew");

    Exec(QStringLiteral("BEGIN IMMEDIATE"));
    const db::ContentsMarkRead inside = db::ReadContentsMark(kDb);
    EXPECT_TRUE(inside.ok);
    EXPECT_FALSE(inside.mark.has_value());
    Exec(QStringLiteral("ROLLBACK"));
    db::CloseDatabase(kDb);
    EXPECT_FALSE(db::ReadContentsMark(kDb).ok);
}

TEST(DatabaseBoundary, InvalidUtf8IsReadAsWindows1252Bytes)
{
    const char bytes[] = "a\x80z\xE4";
    EXPECT_EQ(db::FromDatabaseText(bytes, 4), QStringLiteral("a€zä"));
    EXPECT_EQ(db::FromDatabaseText(nullptr, 0), QString());
    EXPECT_EQ(db::ToDatabaseText(QStringLiteral("ä€")), QByteArray("\xC3\xA4\xC2\x80"));
}

// Every way of reading a column's text decodes alike, whatever the length of
// a value (plain text is taken many bytes at a time, the rest byte by byte)
// and wherever its first character beyond ASCII stands: the program's own
// stored form, characters of other writers, bytes that are not UTF-8,
// numbers, blobs, NULL, '' and a NUL inside the text.
TEST_F(DatabaseTest, EveryReadOfAColumnDecodesAlike)
{
    struct Case {
        QString insert; // SQL expression for V, or empty to bind `bound`
        QString bound;
        QString expected;
    };
    std::vector<Case> cases;
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMN");
    for (int length = 0; length <= 40; ++length) {
        const QString plain = letters.left(length);
        cases.push_back({{}, plain, length == 0 ? QString() : plain});
        // One character the program stores in two bytes at every place.
        for (int at = 0; at < length; at += (length > 20 ? 3 : 1)) {
            for (const QChar special : {QChar(u'ä'), QChar(u'€'), QChar(u'ÿ')}) {
                QString text = plain;
                text[at] = special;
                cases.push_back({{}, text, text});
            }
        }
    }
    const QString p17 = letters.left(17);
    const QString p9 = letters.left(9);
    cases.push_back({QStringLiteral("'%1' || char(8364, 937, 128512) || 'ü'").arg(p17), {},
                     p17 + QString::fromUtf8("€Ω\xF0\x9F\x98\x80") + QStringLiteral("ü")});
    cases.push_back({QStringLiteral("'%1' || char(8220) || '%1'").arg(p9), {}, p9 + QChar(0x201C) + p9});
    const auto bytes = [](const QString& ascii, const char* hex) {
        return QStringLiteral("CAST(X'") + QString::fromLatin1(ascii.toLatin1().toHex()) + QLatin1String(hex)
               + QStringLiteral("' AS TEXT)");
    };
    cases.push_back({bytes(p17, "E4"), {}, p17 + QStringLiteral("ä")});
    cases.push_back({bytes(p9, "807A"), {}, p9 + QStringLiteral("€z")});
    cases.push_back({QStringLiteral("CAST(X'61C3A4E480C37A' AS TEXT)"), {}, QStringLiteral("aää€Ãz")});
    cases.push_back({QStringLiteral("X'6162636465666768696A6B6C6D6E6F7071'"), {}, QStringLiteral("abcdefghijklmnopq")});
    cases.push_back({QStringLiteral("X''"), {}, QString()});
    cases.push_back({QStringLiteral("'a' || char(0) || 'b'"), {}, QStringLiteral("a") + QChar(0) + QStringLiteral("b")});
    cases.push_back({QStringLiteral("12345678901234567"), {}, QStringLiteral("12345678901234567")});
    cases.push_back({QStringLiteral("-7"), {}, QStringLiteral("-7")});
    cases.push_back({QStringLiteral("12.5"), {}, QStringLiteral("12.5")});
    cases.push_back({QStringLiteral("NULL"), {}, QString()});
    cases.push_back({QStringLiteral("''"), {}, QString()});
    cases.push_back({QStringLiteral("NULL"), {}, QString()});

    Exec(QStringLiteral("CREATE TABLE T (N INTEGER, V)"));
    ASSERT_TRUE(db::RunInTransaction(kDb, [&] {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            if (c.insert.isEmpty())
                Exec(QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QString::number(i), c.bound});
            else
                Exec(QStringLiteral("INSERT INTO T VALUES (?, %1)").arg(c.insert), {QString::number(i)});
        }
        return true;
    }));
    const QString sql = QStringLiteral("SELECT V, N FROM T ORDER BY N");
    db::Query q = db::QueryDatabase(kDb, sql);
    QString kept; // refilled in place row after row
    std::size_t row = 0;
    const db::StoredRowsRead read = db::ReadStoredRows(kDb, sql, {}, [&](const db::StoredRow& stored) {
        ASSERT_TRUE(q.NextRow());
        ASSERT_LT(row, cases.size());
        const QString& expected = cases[row++].expected;
        SCOPED_TRACE(expected.toStdString());
        EXPECT_EQ(q.ColumnText(0), expected);
        EXPECT_EQ(q.ColumnText(0).isNull(), expected.isNull());
        EXPECT_EQ(q.ColumnText(QStringLiteral("v")), expected);
        q.ReadColumnText(0, kept);
        EXPECT_EQ(kept, expected);
        EXPECT_EQ(kept.isNull(), expected.isNull());
        EXPECT_EQ(stored.Text(0), expected);
        const std::string_view bytes = stored.Bytes(0);
        EXPECT_EQ(db::FromDatabaseText(bytes.data(), static_cast<int>(bytes.size())), expected);
        // Readers that take the text's UTF-16 pointer (Qt gives a null
        // text a buffer then) leave later NULLs null.
        EXPECT_NE(q.ColumnText(0).utf16(), nullptr);
        EXPECT_EQ(platform::Money::ReadStored(q.ColumnText(0)), platform::Money::ReadStored(expected));
    });
    ASSERT_TRUE(read.ok) << qPrintable(read.error);
    EXPECT_EQ(row, cases.size());
    EXPECT_FALSE(q.NextRow());
    EXPECT_TRUE(q.ok());
}

// --- Opening ----------------------------------------------------------------

TEST_F(DatabaseTest, OpenFailsForMissingAndForeignFiles)
{
    const QString missing = dir.filePath(QStringLiteral("missing.db"));
    EXPECT_FALSE(db::OpenDatabase(kOther, missing));
    EXPECT_FALSE(db::IsDatabaseOpen(kOther));
    EXPECT_FALSE(db::LastDatabaseError(kOther).isEmpty());
    EXPECT_FALSE(QFile::exists(missing)) << "opening must never create the file";

    const QString foreign = dir.filePath(QStringLiteral("notes.txt"));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(db::OpenDatabase(kOther, foreign));
    EXPECT_FALSE(db::IsDatabaseOpen(kOther));
    EXPECT_TRUE(db::LastDatabaseError(kOther).contains(QStringLiteral("not a database")))
        << db::LastDatabaseError(kOther).toStdString();
}

TEST_F(DatabaseTest, OpenExistingFileAndClose)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('x')"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file)) << db::LastDatabaseError(kOther).toStdString();
    EXPECT_TRUE(db::IsDatabaseOpen(kOther));
    EXPECT_EQ(db::DatabaseFile(kOther), file);
    EXPECT_EQ(db::LastDatabaseError(kOther), QString());
    EXPECT_EQ(db::QueryValue(kOther, QStringLiteral("PRAGMA foreign_keys")), QStringLiteral("0"));
    EXPECT_EQ(db::QueryValue(kOther, QStringLiteral("SELECT V FROM T")), QStringLiteral("x"));
    db::CloseDatabase(kOther);
    EXPECT_FALSE(db::IsDatabaseOpen(kOther));
    EXPECT_FALSE(db::ExecuteUpdate(kOther, QStringLiteral("DELETE FROM T")));
    EXPECT_FALSE(db::QueryDatabase(kOther, QStringLiteral("SELECT 1")).ok());
}

// --- Binding and reading ----------------------------------------------------

// Names are listed in German alphabetical order, by the database's
// collation as by the rule itself: without regard to case and accents, an
// umlaut with its base letter, a letter without a decomposition ("Ł") too;
// texts alike so far unaccented first, then lower case first.
TEST_F(DatabaseTest, NamesOrderByTheGermanAlphabetInSqlAsInTheRule)
{
    const QStringList ordered{QStringLiteral("1 Test"), QStringLiteral("adler"),   QStringLiteral("Adler"),
                              QStringLiteral("Ärzte"),  QStringLiteral("Bauer"),   QStringLiteral("Łukasz"),
                              QStringLiteral("Mann"),   QStringLiteral("Straße"),  QStringLiteral("Strasser"),
                              QStringLiteral("Zebra"),  QStringLiteral("zubehör"), QStringLiteral("Zubehör"),
                              QStringLiteral("Zubehör AG")};
    Exec(QStringLiteral("CREATE TABLE N (Name)"));
    for (qsizetype i = ordered.size(); i-- > 0;)
        Exec(QStringLiteral("INSERT INTO N VALUES (?)"), {ordered.at(i)});
    QStringList read;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Name FROM N ORDER BY ")
                                             + db::NameOrderSql(QStringLiteral("Name")));
    while (q.NextRow())
        read << q.ColumnText(0);
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    EXPECT_EQ(read, ordered);
    for (qsizetype i = 0; i + 1 < ordered.size(); ++i) {
        EXPECT_LT(platform::CompareNames(ordered.at(i), ordered.at(i + 1)), 0) << ordered.at(i).toStdString();
        EXPECT_GT(platform::CompareNames(ordered.at(i + 1), ordered.at(i)), 0) << ordered.at(i).toStdString();
        EXPECT_LT(platform::NameOrderKey(ordered.at(i)), platform::NameOrderKey(ordered.at(i + 1)));
    }
    EXPECT_EQ(platform::CompareNames(QStringLiteral("Zubehör"), QStringLiteral("Zubehör")), 0);
}

// Letters outside the German alphabet, symbols and emoji: the database's
// collation, the rule and its key give one order, and no two texts count as
// equal.
TEST_F(DatabaseTest, NamesOutsideTheAlphabetOrderAlikeInSqlTheRuleAndItsKey)
{
    const QStringList names{QStringLiteral("şeker"),     QStringLiteral("Seker"),   QStringLiteral("Sekt"),
                            QStringLiteral("µ-Teil"),    QStringLiteral("Muster"),  QStringLiteral("Anna 😀"),
                            QStringLiteral("Anna 😁"),   QStringLiteral("Anna"),    QStringLiteral("Anna B"),
                            QStringLiteral("😀"),        QStringLiteral("Łódź"),    QStringLiteral("Lodz"),
                            QStringLiteral("ß"),         QStringLiteral("ss"),      QStringLiteral("SS"),
                            QStringLiteral("Ǆemal"),     QStringLiteral("İstanbul"), QStringLiteral("istanbul")};
    QStringList byRule = names;
    std::sort(byRule.begin(), byRule.end(),
              [](const QString& a, const QString& b) { return platform::CompareNames(a, b) < 0; });
    QStringList byKey = names;
    std::sort(byKey.begin(), byKey.end(), [](const QString& a, const QString& b) {
        return platform::NameOrderKey(a) < platform::NameOrderKey(b);
    });
    Exec(QStringLiteral("CREATE TABLE N (Name)"));
    for (const QString& name : names)
        Exec(QStringLiteral("INSERT INTO N VALUES (?)"), {name});
    QStringList bySql;
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Name FROM N ORDER BY ")
                                             + db::NameOrderSql(QStringLiteral("Name")));
    while (q.NextRow())
        bySql << q.ColumnText(0);
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    EXPECT_EQ(bySql, byRule);
    EXPECT_EQ(byKey, byRule);
    for (qsizetype i = 0; i + 1 < byRule.size(); ++i)
        EXPECT_LT(platform::CompareNames(byRule.at(i), byRule.at(i + 1)), 0) << byRule.at(i).toStdString();
}

// The key a list keeps in a column of its own orders by its stored bytes
// (BINARY, as an index of any program does) as the rule orders the names:
// written by the connections' function as by the key bound from the rule,
// for letters of other alphabets, emoji, the Windows code page's signs
// (stored as their byte's character), characters above the surrogates, and
// texts told apart only by which accent or letter form they carry.
TEST_F(DatabaseTest, StoredNameKeysOrderByTheirBytesAsTheNames)
{
    const QStringList names{QStringLiteral("Zebra"),       QStringLiteral("adler"),      QStringLiteral("Ärzte"),
                            QStringLiteral("Łukasz"),      QStringLiteral("Lukas"),      QStringLiteral("zubehör"),
                            QStringLiteral("Zubehör"),     QStringLiteral("Anna 😀"),    QStringLiteral("Anna \uE000"),
                            QStringLiteral("Anna \uFFFD"), QStringLiteral("Anna – B"),  QStringLiteral("Anna € B"),
                            QStringLiteral("Anna „B“"),    QStringLiteral("Αθήνα"),      QStringLiteral("Москва"),
                            QStringLiteral("東京"),        QStringLiteral("şeker"),      QStringLiteral("Seker"),
                            QStringLiteral("ß"),           QStringLiteral("ss"),         QStringLiteral("Müller"),
                            QStringLiteral("Muller"),      QStringLiteral("MÜLLER"),     QStringLiteral("Café"),
                            QStringLiteral("Cafè"),        QStringLiteral("ασ"),         QStringLiteral("ας"),
                            QStringLiteral("æx"),          QStringLiteral("äëx"),        QString()};
    QStringList byRule = names;
    std::sort(byRule.begin(), byRule.end(),
              [](const QString& a, const QString& b) { return platform::CompareNames(a, b) < 0; });
    Exec(QStringLiteral("CREATE TABLE N (Name, Bound, Computed)"));
    for (const QString& name : names)
        Exec(QStringLiteral("INSERT INTO N (Name, Bound) VALUES (?, ?)"), {name, platform::StoredNameOrderKey(name)});
    Exec(QStringLiteral("UPDATE N SET Computed = ") + db::NameKeySql(QStringLiteral("Name")));
    for (const char* key : {"Bound", "Computed"}) {
        QStringList bySql;
        db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Name FROM N ORDER BY %1 COLLATE BINARY")
                                                 .arg(QString::fromLatin1(key)));
        while (q.NextRow())
            bySql << q.ColumnText(0);
        ASSERT_TRUE(q.ok()) << q.error().toStdString();
        EXPECT_EQ(bySql, byRule) << key;
    }
    EXPECT_EQ(db::QueryValue(kDb, QStringLiteral("SELECT COUNT(*) FROM N WHERE Bound IS NOT Computed")),
              QStringLiteral("0"));
}

TEST_F(DatabaseTest, BoundKeyMatchesTextNeverInteger)
{
    Exec(QStringLiteral("CREATE TABLE K (Nr, Name)"));
    Exec(QStringLiteral("INSERT INTO K VALUES (5, 'integer'); INSERT INTO K VALUES ('5', 'text')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT Name FROM K WHERE Nr = ?"),
                                    {QStringLiteral("5")});
    ASSERT_TRUE(q.ok());
    ASSERT_TRUE(q.NextRow());
    EXPECT_EQ(q.ColumnText(0), QStringLiteral("text"));
    EXPECT_FALSE(q.NextRow());
    EXPECT_TRUE(q.ok());

    Exec(QStringLiteral("INSERT INTO K VALUES (?, ?)"), {QStringLiteral("7"), QString()});
    EXPECT_EQ(Value(QStringLiteral("SELECT typeof(Nr) || typeof(Name) FROM K WHERE Nr = '7'")),
              QStringLiteral("texttext"));
}

TEST_F(DatabaseTest, ColumnsByNameAndPosition)
{
    Exec(QStringLiteral("CREATE TABLE A (Nr, Name, Leer); CREATE TABLE B (Nr, Name)"));
    Exec(QStringLiteral("INSERT INTO A VALUES ('1', 'links', NULL); INSERT INTO B VALUES ('1', 'rechts')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT A.*, B.* FROM A JOIN B ON A.Nr = B.Nr"));
    ASSERT_TRUE(q.ok()) << q.error().toStdString();
    ASSERT_TRUE(q.NextRow());
    EXPECT_EQ(q.ColumnCount(), 5);
    EXPECT_EQ(q.ColumnName(2), QStringLiteral("Leer"));
    EXPECT_EQ(q.ColumnText(QStringLiteral("name")), QStringLiteral("rechts")); // last one wins
    EXPECT_EQ(q.ColumnText(QStringLiteral("NAME")), QStringLiteral("rechts"));
    EXPECT_EQ(q.ColumnText(1), QStringLiteral("links"));
    EXPECT_EQ(q.ColumnText(QStringLiteral("Leer")), QString()); // NULL
    EXPECT_TRUE(q.HasColumn(QStringLiteral("leer")));
    EXPECT_FALSE(q.HasColumn(QStringLiteral("Fehlt")));
    EXPECT_EQ(q.ColumnText(QStringLiteral("Fehlt")), QString());
    EXPECT_EQ(q.ColumnText(9), QString());
    EXPECT_EQ(q.ColumnName(-1), QString());
}

TEST_F(DatabaseTest, NamesInChangingOrderAndValuesKeptAcrossRows)
{
    Exec(QStringLiteral("CREATE TABLE T (A, B)"));
    Exec(QStringLiteral("INSERT INTO T VALUES ('a1', 'b1'), ('a2', 'bä2'), ('a3', 'b3')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM T ORDER BY A"));
    ASSERT_TRUE(q.HasColumn(QStringLiteral("b")));
    QStringList kept;
    int row = 0;
    while (q.NextRow()) {
        ++row;
        // Readers do not always ask in the same order or for the same names.
        if (row == 2) {
            kept << q.ColumnText(QStringLiteral("B")) << q.ColumnText(QStringLiteral("A"));
        } else {
            kept << q.ColumnText(QStringLiteral("a"));
            if (row == 1)
                kept << q.ColumnText(QStringLiteral("b"));
            kept << q.ColumnText(QStringLiteral("X")) << q.ColumnText(1);
        }
    }
    EXPECT_EQ(kept, (QStringList{QStringLiteral("a1"), QStringLiteral("b1"), QString(),
                                 QStringLiteral("b1"), QStringLiteral("bä2"), QStringLiteral("a2"),
                                 QStringLiteral("a3"), QString(), QStringLiteral("b3")}));
}

// A column's text is refilled in place row after row while nobody holds it:
// longer, shorter, other characters, NULL and '' in turn never show a rest
// of the row before, whether the reader lets go of each text or keeps it.
TEST_F(DatabaseTest, TextOfEachRowIsWholeWhenTheColumnsBufferIsReused)
{
    const QStringList values{QStringLiteral("Größe XL €"), QStringLiteral("ä"),       QStringLiteral("plain ascii text"),
                             QStringLiteral("ab"),         QString(),                 QStringLiteral("ß and € and ü"),
                             QStringLiteral("x"),          QStringLiteral("“quoted” – dash"), QStringLiteral("Zürich")};
    Exec(QStringLiteral("CREATE TABLE T (N INTEGER, V)"));
    for (int i = 0; i < values.size(); ++i)
        Exec(QStringLiteral("INSERT INTO T VALUES (?, NULLIF(?, ''))"), {QString::number(i), values[i]});
    Exec(QStringLiteral("INSERT INTO T VALUES (99, '')"));
    for (const bool keep : {false, true}) {
        db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T ORDER BY N"));
        QStringList read;
        QString held;
        while (q.NextRow()) {
            if (keep)
                held = q.ColumnText(0);
            read << q.ColumnText(QStringLiteral("V"));
        }
        ASSERT_TRUE(q.ok());
        EXPECT_EQ(read, values + QStringList{QString()}) << "keep " << keep;
        if (keep) {
            EXPECT_TRUE(held.isEmpty());
        }
    }
    // The same into texts of the reader's own, one per row refilled in turn
    // (as a list refilled while typing): a text still held elsewhere keeps
    // what it said.
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T ORDER BY N"));
    QString cells[2];
    QStringList read;
    QString copy;
    int row = 0;
    while (q.NextRow()) {
        QString& cell = cells[row % 2];
        if (row == 5)
            copy = cell;
        q.ReadColumnText(0, cell);
        read << cell;
        ++row;
    }
    ASSERT_TRUE(q.ok());
    EXPECT_EQ(read, values + QStringList{QString()});
    EXPECT_EQ(copy, values[3]);
    EXPECT_TRUE(read.back().isNull());
    q.ReadColumnText(0, cells[0]);
    EXPECT_TRUE(cells[0].isNull()) << "no row: no text";
}

TEST_F(DatabaseTest, RowsStreamAndFirstRowStartsAgain)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('a'), ('b'), ('c')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T ORDER BY V"));
    QStringList seen;
    while (q.NextRow())
        seen << q.ColumnText(0);
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_FALSE(q.NextRow()) << "the end stays the end";
    EXPECT_EQ(q.ColumnText(0), QString());
    ASSERT_TRUE(q.FirstRow());
    EXPECT_EQ(q.ColumnText(0), QStringLiteral("a"));
    ASSERT_TRUE(q.NextRow());
    EXPECT_EQ(q.ColumnText(0), QStringLiteral("b"));

    db::Query empty = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T WHERE 0"));
    EXPECT_FALSE(empty.FirstRow());
    EXPECT_FALSE(empty.NextRow());
    EXPECT_TRUE(empty.ok());
}

TEST_F(DatabaseTest, UpdateWhileReadingDoesNotEndTheQuery)
{
    Exec(QStringLiteral("CREATE TABLE T (V); CREATE TABLE Log (V)"));
    Exec(QStringLiteral("INSERT INTO T VALUES ('1'), ('2'), ('3')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T ORDER BY rowid"));
    QStringList seen;
    while (q.NextRow()) {
        const QString v = q.ColumnText(0);
        seen << v;
        Exec(QStringLiteral("INSERT INTO Log VALUES (?)"), {v});
        Exec(QStringLiteral("UPDATE T SET V = V || 'x' WHERE V = ?"), {v});
    }
    EXPECT_TRUE(q.ok()) << q.error().toStdString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(V, ',') FROM Log")), QStringLiteral("1,2,3"));
}

TEST_F(DatabaseTest, QueryFailuresAreReported)
{
    db::Query bad = db::QueryDatabase(kDb, QStringLiteral("SELECT * FROM Fehlt"));
    EXPECT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().contains(QStringLiteral("Fehlt")));
    EXPECT_EQ(db::LastDatabaseError(kDb), bad.error());
    EXPECT_FALSE(bad.NextRow());

    db::Query few = db::QueryDatabase(kDb, QStringLiteral("SELECT ?, ?"), {QStringLiteral("1")});
    EXPECT_FALSE(few.ok());
    db::Query many = db::QueryDatabase(kDb, QStringLiteral("SELECT ?"),
                                       {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_FALSE(many.ok());

    bool ok = true;
    EXPECT_EQ(db::QueryValue(kDb, QStringLiteral("SELEC 1"), {}, QStringLiteral("fb"), &ok),
              QStringLiteral("fb"));
    EXPECT_FALSE(ok);
    EXPECT_EQ(db::QueryValue(kDb, QStringLiteral("SELECT 1 WHERE 0"), {}, QStringLiteral("fb"), &ok),
              QStringLiteral("fb"));
    EXPECT_TRUE(ok);
    EXPECT_EQ(db::LastDatabaseError(kDb), QString()) << "cleared after success";
}

TEST_F(DatabaseTest, CloseWithOpenQueryEndsIt)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('a'), ('b')"));
    db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T"));
    ASSERT_TRUE(q.NextRow());
    db::CloseDatabase(kDb);
    EXPECT_FALSE(q.NextRow());
    EXPECT_FALSE(q.ok());
    EXPECT_FALSE(q.FirstRow());
    EXPECT_EQ(q.ColumnText(0), QString());
    ASSERT_TRUE(db::OpenDatabase(kDb, file));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));
}

// --- Updates ----------------------------------------------------------------

TEST_F(DatabaseTest, SeveralStatementsRunInTurnAndStopAtTheFirstFailure)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    EXPECT_TRUE(db::ExecuteUpdate(kDb,
        QStringLiteral("INSERT INTO T VALUES (?); INSERT INTO T VALUES (?), (?);"),
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(db::ChangedRows(kDb), 3);
    EXPECT_EQ(db::LastInsertRowId(kDb), QStringLiteral("3"));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(V, '') FROM T")), QStringLiteral("abc"));

    EXPECT_FALSE(db::ExecuteUpdate(kDb,
        QStringLiteral("INSERT INTO T VALUES ('d'); INSERT INTO Fehlt VALUES ('e'); INSERT INTO T VALUES ('f')")));
    EXPECT_TRUE(db::LastDatabaseError(kDb).contains(QStringLiteral("Fehlt")));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(V, '') FROM T")), QStringLiteral("abcd"));

    EXPECT_FALSE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES (?, ?)"), {QStringLiteral("x")}));
    EXPECT_FALSE(db::ExecuteUpdate(kDb, QStringLiteral("DELETE FROM T"), {QStringLiteral("x")}));
    EXPECT_FALSE(db::LastDatabaseError(kDb).isEmpty());

    EXPECT_TRUE(db::ExecuteUpdate(kDb, QStringLiteral("UPDATE T SET V = 'z' WHERE V = ?"), {QStringLiteral("q")}));
    EXPECT_EQ(db::ChangedRows(kDb), 0);
    EXPECT_EQ(db::LastDatabaseError(kDb), QString());
}

TEST_F(DatabaseTest, UpdateOfOneRowReportsAMissingRowAsAFailure)
{
    Exec(QStringLiteral("CREATE TABLE T (K, V)"));
    Exec(QStringLiteral("INSERT INTO T VALUES ('1', 'a'), ('2', 'b'), ('2', 'c')"));
    struct Case {
        const char* what;
        QString sql;
        QString key;
        db::RowUpdate outcome;
        int changed;
        QString error;
    };
    const QString update = QStringLiteral("UPDATE T SET V = 'x' WHERE K = ?");
    const QString missing = QString::fromLatin1(db::kNoRowChanged);
    const Case cases[] = {
        {"row found", update, QStringLiteral("1"), db::RowUpdate::Changed, 1, QString()},
        {"row gone", update, QStringLiteral("9"), db::RowUpdate::NoRowChanged, 0, missing},
        {"key matches two rows", update, QStringLiteral("2"), db::RowUpdate::Changed, 2, QString()},
        {"delete of a row found", QStringLiteral("DELETE FROM T WHERE K = ?"), QStringLiteral("1"),
         db::RowUpdate::Changed, 1, QString()},
        {"delete of a row deleted before", QStringLiteral("DELETE FROM T WHERE K = ?"), QStringLiteral("1"),
         db::RowUpdate::NoRowChanged, 0, missing},
        {"failing statement", QStringLiteral("UPDATE Fehlt SET V = 'x' WHERE K = ?"), QStringLiteral("1"),
         db::RowUpdate::Failed, -1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(db::ExecuteUpdateOfOneRow(kDb, c.sql, {c.key}), c.outcome);
        if (c.outcome == db::RowUpdate::Failed) {
            EXPECT_TRUE(db::LastDatabaseError(kDb).contains(QStringLiteral("Fehlt")))
                << db::LastDatabaseError(kDb).toStdString();
            continue;
        }
        EXPECT_EQ(db::ChangedRows(kDb), c.changed);
        EXPECT_EQ(db::LastDatabaseError(kDb), c.error);
    }
    // Inside a transaction a missing row lets the caller roll back all of it.
    EXPECT_FALSE(db::RunInTransaction(kDb, [] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('3', 'd')"))
               && db::ExecuteUpdateOfOneRow(kDb, QStringLiteral("UPDATE T SET V = 'y' WHERE K = ?"),
                                            {QStringLiteral("1")})
                      == db::RowUpdate::Changed;
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(K || V, ' ') FROM T")), QStringLiteral("2x 2x"));
}

TEST_F(DatabaseTest, PreparedStatementRunsAgainWithEachRunsOwnValues)
{
    Exec(QStringLiteral("CREATE TABLE T (K PRIMARY KEY, V)"));
    db::Statement insert = db::PrepareStatement(kDb, QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"));
    ASSERT_TRUE(insert.ok()) << insert.error().toStdString();
    EXPECT_EQ(insert.ParameterCount(), 2);
    // A long value, then shorter ones: nothing of an earlier run may remain;
    // an empty or null value is '' and never NULL.
    const QStringList rows[] = {
        {QStringLiteral("1"), QStringLiteral("Größe € und noch viel mehr Text als danach")},
        {QStringLiteral("2"), QStringLiteral("ab")},
        {QStringLiteral("3"), QStringLiteral("")},
        {QStringLiteral("4"), QString()},
        {QStringLiteral("5"), QStringLiteral("Ω")},
    };
    for (const QStringList& row : rows) {
        ASSERT_TRUE(insert.Run(row)) << db::LastDatabaseError(kDb).toStdString();
        EXPECT_EQ(insert.ChangedRows(), 1);
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(K || '=' || V || '/' || typeof(V), '|') FROM T")),
              QStringLiteral("1=Größe € und noch viel mehr Text als danach/text|2=ab/text|3=/text|4=/text|5=Ω/text"));
    // Stored exactly as a value bound by ExecuteUpdate.
    Exec(QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"), {QStringLiteral("6"), rows[0][1]});
    EXPECT_EQ(Value(QStringLiteral("SELECT hex(V) FROM T WHERE K = '1'")),
              Value(QStringLiteral("SELECT hex(V) FROM T WHERE K = '6'")));

    // A refused run says why and leaves the statement usable.
    EXPECT_FALSE(insert.Run({QStringLiteral("2"), QStringLiteral("doppelt")}));
    EXPECT_TRUE(db::LastDatabaseError(kDb).contains(QStringLiteral("UNIQUE"))) << db::LastDatabaseError(kDb).toStdString();
    EXPECT_FALSE(insert.Run({QStringLiteral("7")}));
    EXPECT_TRUE(insert.Run({QStringLiteral("7"), QStringLiteral("weiter")}));
    EXPECT_EQ(db::LastDatabaseError(kDb), QString());

    // Values in the Windows code page are stored as the characters they
    // stand for, byte for byte the same as their decoded text.
    db::Statement bytes = db::PrepareStatement(kDb, QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"));
    for (int byte = 1; byte < 256; ++byte) {
        const QByteArray value = QByteArray("x") + char(byte) + "y";
        const QByteArray key = "b" + QByteArray::number(byte);
        const QByteArrayView values[] = {key, value};
        ASSERT_TRUE(bytes.RunWindows1252(values, 2)) << byte;
        Exec(QStringLiteral("INSERT INTO T (K, V) VALUES (?, ?)"),
             {QStringLiteral("d%1").arg(byte), platform::FromWindows1252(value)});
    }
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T a JOIN T b ON substr(a.K, 2) = substr(b.K, 2) "
                                   "WHERE a.K LIKE 'b%' AND b.K LIKE 'd%' AND a.V = b.V")),
              QStringLiteral("255"));
    Exec(QStringLiteral("DELETE FROM T WHERE K LIKE 'b%' OR K LIKE 'd%'"));

    // The key is bound as text: '7' matches the text key, not an integer.
    db::Statement update = db::PrepareStatement(kDb, QStringLiteral("UPDATE T SET V = ? WHERE K = ?"));
    ASSERT_TRUE(update.Run({QStringLiteral("neu"), QStringLiteral("7")}));
    EXPECT_EQ(update.ChangedRows(), 1);
    ASSERT_TRUE(update.Run({QStringLiteral("neu"), QStringLiteral("fehlt")}));
    EXPECT_EQ(update.ChangedRows(), 0);
    EXPECT_EQ(db::ChangedRows(kDb), 0);

    // Once the connection is closed the statement only fails.
    db::CloseDatabase(kDb);
    EXPECT_FALSE(insert.ok());
    EXPECT_FALSE(insert.Run({QStringLiteral("8"), QStringLiteral("x")}));
    ASSERT_TRUE(db::OpenDatabase(kDb, file));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("7"));
}

TEST_F(DatabaseTest, StatementsThatCannotBePreparedSayWhy)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    struct Case {
        const char* what;
        QString sql;
        QString error;
    };
    const Case cases[] = {
        {"unknown table", QStringLiteral("INSERT INTO Fehlt VALUES (?)"), QStringLiteral("Fehlt")},
        {"two statements", QStringLiteral("INSERT INTO T VALUES (?); DELETE FROM T"),
         QStringLiteral("more than one statement")},
        {"nothing to run", QStringLiteral("  "), QStringLiteral("no statement")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db::Statement s = db::PrepareStatement(kDb, c.sql);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.error().contains(c.error)) << s.error().toStdString();
        EXPECT_FALSE(s.Run({QStringLiteral("x")}));
    }
    EXPECT_TRUE(db::PrepareStatement(kDb, QStringLiteral("INSERT INTO T VALUES (?);\n")).ok());
    EXPECT_FALSE(db::PrepareStatement(kOther, QStringLiteral("SELECT 1")).ok()) << "connection not open";
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("0"));
}

// --- Transactions -----------------------------------------------------------

TEST_F(DatabaseTest, TransactionCommitsOrRollsBackWhole)
{
    Exec(QStringLiteral("CREATE TABLE T (V PRIMARY KEY)"));
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_TRUE(db::RunInTransaction(kDb, [] {
        EXPECT_TRUE(db::InTransaction(kDb));
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('a')"))
               && db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('b')"));
    }));
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));

    // The second insert fails (duplicate key): the first is undone too, and
    // the error of the failing statement is what remains.
    EXPECT_FALSE(db::RunInTransaction(kDb, [] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('c')"))
               && db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('a')"));
    }));
    EXPECT_TRUE(db::LastDatabaseError(kDb).contains(QStringLiteral("UNIQUE")))
        << db::LastDatabaseError(kDb).toStdString();
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(V, '') FROM T")), QStringLiteral("ab"));
}

TEST_F(DatabaseTest, NestedTransactionsJoinTheOuterOne)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    EXPECT_TRUE(db::RunInTransaction(kDb, [] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('outer')"))
               && db::RunInTransaction(kDb, [] {
                      return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('inner')"));
                  });
    }));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));

    // An inner failure undoes the whole, even when the outer work ignores it.
    EXPECT_FALSE(db::RunInTransaction(kDb, [] {
        EXPECT_TRUE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('x')")));
        // The outer work ignores the inner failure on purpose.
        (void)db::RunInTransaction(kDb, [] {
            EXPECT_TRUE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('y')")));
            return false;
        });
        EXPECT_TRUE(db::InTransaction(kDb));
        return true;
    }));
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));
}

// A full disk (here: the file may not grow beyond its pages) makes SQLite end
// the transaction on its own. Steps that the work still tries after the
// failure must not be committed one by one, the commit is not tried, and
// the error names the full disk in German, not a missing transaction.
TEST_F(DatabaseTest, TransactionEndedBySqliteOnAFullDiskStopsAndNamesTheCause)
{
    Exec(QStringLiteral("CREATE TABLE T (V); CREATE TABLE Later (V)"));
    Exec(QStringLiteral("PRAGMA max_page_count = ") + Value(QStringLiteral("PRAGMA page_count")));
    const QString big(4000, QLatin1Char('x'));
    int stepsTried = 0;
    bool laterStepRan = true;
    bool laterQueryRan = true;
    const bool committed = db::RunInTransaction(kDb, [&] {
        // Like a save whose failed step does not stop the next ones.
        for (int i = 0; i < 50; ++i) {
            ++stepsTried;
            if (!db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES (?)"), {big}))
                break;
        }
        laterStepRan = db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO Later VALUES ('danach')"));
        db::Statement statement = db::PrepareStatement(kDb, QStringLiteral("INSERT INTO Later VALUES (?)"));
        laterStepRan = laterStepRan || statement.Run(db::Params{QStringLiteral("danach")});
        laterQueryRan = db::QueryDatabase(kDb, QStringLiteral("SELECT count(*) FROM T")).ok();
        return true;
    });
    EXPECT_FALSE(committed);
    EXPECT_LT(stepsTried, 50);
    EXPECT_FALSE(laterStepRan);
    EXPECT_FALSE(laterQueryRan);
    const QString error = db::LastDatabaseError(kDb);
    EXPECT_TRUE(error.startsWith(QStringLiteral("Der Datenträger oder die Datenbank ist voll"))) << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("database or disk is full"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QStringLiteral("no transaction"))) << error.toStdString();
    EXPECT_FALSE(db::IsBusyError(kDb));
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("0"));
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM Later")), QStringLiteral("0"));

    // A nested transaction reports the lost outer one as failed too, and the
    // connection works normally again once there is room.
    EXPECT_FALSE(db::RunInTransaction(kDb, [&] {
        return db::RunInTransaction(kDb, [&] {
            // The inserts fail once the disk is full; the commit must fail then too.
            for (int i = 0; i < 50; ++i)
                (void)db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES (?)"), {big});
            return true;
        });
    }));
    EXPECT_TRUE(db::LastDatabaseError(kDb).startsWith(QStringLiteral("Der Datenträger oder die Datenbank ist voll")));
    Exec(QStringLiteral("PRAGMA max_page_count = 100000"));
    EXPECT_TRUE(db::RunInTransaction(kDb, [] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO Later VALUES ('jetzt')"));
    })) << db::LastDatabaseError(kDb).toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM Later")), QStringLiteral("1"));
}

// Commits the other connection's open transaction as soon as the busy
// observer says that this connection is waiting for it: the wait is then
// certain, whatever the machine's load, and the observer's calls are kept.
class CommitOnceWaiting {
public:
    CommitOnceWaiting()
    {
        db::SetBusyWaitObserver([this](bool waiting) {
            std::lock_guard lock(mutex_);
            told_.push_back(waiting);
            changed_.notify_all();
        });
        writer_ = std::thread([this] {
            std::unique_lock lock(mutex_);
            // The cap only keeps a broken observer from hanging the test.
            changed_.wait_for(lock, std::chrono::seconds(60), [this] { return !told_.empty(); });
            lock.unlock();
            committed_ = db::ExecuteUpdate(kOther, QStringLiteral("COMMIT"));
        });
    }
    ~CommitOnceWaiting()
    {
        Join();
        db::SetBusyWaitObserver({});
    }
    void Join()
    {
        if (writer_.joinable())
            writer_.join();
    }
    bool Committed() const { return committed_; }
    std::vector<bool> Told()
    {
        std::lock_guard lock(mutex_);
        return told_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<bool> told_;
    std::atomic<bool> committed_{false};
    std::thread writer_;
};

// While a statement waits for another workstation's lock the observer hears
// of it once (so the program can show a wait cursor and a status text) and
// hears of the end, both when the lock comes free and at the time-out; a
// statement that does not wait tells nothing.
TEST_F(DatabaseTest, WaitingForAnotherConnectionsLockIsToldAtItsStartAndEnd)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    {
        // The lock comes free while waiting.
        ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE")));
        CommitOnceWaiting other;
        const bool done = db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('gewartet')"));
        other.Join();
        EXPECT_TRUE(other.Committed());
        EXPECT_TRUE(done) << db::LastDatabaseError(kDb).toStdString();
        EXPECT_EQ(other.Told(), (std::vector<bool>{true, false}));
    }
    std::vector<bool> told;
    const testsupport::BusyWaitObserverFor observer([&told](bool waiting) { told.push_back(waiting); });
    Exec(QStringLiteral("INSERT INTO T VALUES ('frei')"));
    EXPECT_TRUE(told.empty());

    // The time-out passes: still one start and one end.
    const testsupport::BusyTimeoutFor busy(kDb, 700);
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_FALSE(db::RunInTransaction(kDb, [] { return true; }));
    EXPECT_TRUE(db::IsBusyError(kDb));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    told.clear();
    EXPECT_FALSE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('x')")));
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("COMMIT")));
}

TEST_F(DatabaseTest, SecondConnectionWaitsForTheWriterThenSucceeds)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO T VALUES ('first')")));

    CommitOnceWaiting other;
    const bool done = db::RunInTransaction(kDb, [] {
        return db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('second')"));
    });
    other.Join();
    EXPECT_TRUE(other.Committed());
    EXPECT_TRUE(done) << db::LastDatabaseError(kDb).toStdString();
    // It waited for the writer rather than failing or overtaking it.
    EXPECT_EQ(other.Told(), (std::vector<bool>{true, false}));
    EXPECT_EQ(Value(QStringLiteral("SELECT group_concat(V, ',') FROM T")), QStringLiteral("first,second"));
}

TEST_F(DatabaseTest, PlainUpdateAlsoWaitsForAnotherWriter)
{
    Exec(QStringLiteral("CREATE TABLE T (V)"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE; INSERT INTO T VALUES ('first')")));
    CommitOnceWaiting other;
    const bool done = db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('second')"));
    other.Join();
    EXPECT_TRUE(other.Committed());
    EXPECT_TRUE(done) << db::LastDatabaseError(kDb).toStdString();
    EXPECT_EQ(Value(QStringLiteral("SELECT count(*) FROM T")), QStringLiteral("2"));
}

// --- Catalogue --------------------------------------------------------------

TEST_F(DatabaseTest, TableAndColumnNamesInFileOrder)
{
    Exec(QStringLiteral("CREATE TABLE Zeta (B, A); CREATE TABLE Alpha (Nr); CREATE INDEX IX ON Zeta (A)"));
    EXPECT_EQ(db::TableNames(kDb), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Alpha")}));
    EXPECT_EQ(db::ColumnNames(kDb, QStringLiteral("zeta")), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    EXPECT_EQ(db::ColumnNames(kDb, QStringLiteral("Zeta'; DROP TABLE Alpha; --")), QStringList());
    EXPECT_EQ(db::TableNames(kDb).size(), 2);
}


// --- Busy database ------------------------------------------------------------

// Another connection (another workstation) holds a lock beyond the busy
// time-out: each kind of access fails as busy, quickly with a short
// time-out, and only such a failure counts as busy.
TEST_F(DatabaseTest, AccessBeyondTheBusyTimeOutFailsAsBusy)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('a')"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    const testsupport::BusyTimeoutFor busy(kDb, 100);
    struct Case {
        const char* name;
        const char* otherLock; // what the other connection holds
        std::function<bool()> access;
    };
    const std::vector<Case> cases{
        {"read under an exclusive lock", "BEGIN EXCLUSIVE",
         [] { return db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T")).ok(); }},
        {"write under a reserved lock", "BEGIN IMMEDIATE",
         [] { return db::ExecuteUpdate(kDb, QStringLiteral("UPDATE T SET V = 'b'")); }},
        {"transaction under a reserved lock", "BEGIN IMMEDIATE",
         [] { return db::RunInTransaction(kDb, [] { return true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(db::ExecuteUpdate(kOther, QString::fromLatin1(c.otherLock)));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(c.access());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_TRUE(db::IsBusyError(kDb)) << db::LastDatabaseError(kDb).toStdString();
        ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("COMMIT")));
        // Once the lock is gone the same access succeeds and is no longer busy.
        EXPECT_TRUE(c.access()) << db::LastDatabaseError(kDb).toStdString();
        EXPECT_FALSE(db::IsBusyError(kDb));
    }
    // Other failures are not busy ones.
    EXPECT_FALSE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO Nichts VALUES (1)")));
    EXPECT_FALSE(db::IsBusyError(kDb));
    EXPECT_FALSE(db::QueryDatabase(kDb, QStringLiteral("SELECT ?"), {}).ok());
    EXPECT_FALSE(db::IsBusyError(kDb));

    // The time-out is kept for later opens under the number until set back.
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN EXCLUSIVE")));
    db::CloseDatabase(kDb);
    EXPECT_FALSE(db::OpenDatabase(kDb, file));
    EXPECT_TRUE(db::IsBusyError(kDb)) << db::LastDatabaseError(kDb).toStdString();
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("COMMIT")));
    busy.Set(db::kDefaultBusyTimeoutMs);
    ASSERT_TRUE(db::OpenDatabase(kDb, file));
    EXPECT_FALSE(db::IsBusyError(kDb));
}

// Reads that must agree run in one read transaction: another connection's
// change cannot be committed between them (it waits, here beyond its busy
// time-out), and nothing is left open afterwards. Two plain reads see it.
TEST_F(DatabaseTest, ReadTransactionSeesOneStateOfTheFile)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('a')"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    const testsupport::BusyTimeoutFor busy(kOther, 100);
    QString first, second;
    bool otherWrote = false;
    const auto readTwice = [&] {
        first = Value(QStringLiteral("SELECT V FROM T"));
        otherWrote = db::ExecuteUpdate(kOther, QStringLiteral("UPDATE T SET V = V || 'x'"));
        second = Value(QStringLiteral("SELECT V FROM T"));
        return true;
    };

    EXPECT_TRUE(db::RunInReadTransaction(kDb, readTwice)) << db::LastDatabaseError(kDb).toStdString();
    EXPECT_FALSE(otherWrote);
    EXPECT_TRUE(db::IsBusyError(kOther)) << db::LastDatabaseError(kOther).toStdString();
    EXPECT_EQ(first, QStringLiteral("a"));
    EXPECT_EQ(second, QStringLiteral("a"));
    EXPECT_FALSE(db::InTransaction(kDb));

    EXPECT_TRUE(readTwice());
    EXPECT_TRUE(otherWrote) << db::LastDatabaseError(kOther).toStdString();
    EXPECT_EQ(first, QStringLiteral("a"));
    EXPECT_EQ(second, QStringLiteral("ax"));

    // A read that fails ends the transaction too; inside a write transaction
    // the read joins it and sees its uncommitted change.
    EXPECT_FALSE(db::RunInReadTransaction(kDb, [] { return false; }));
    EXPECT_FALSE(db::InTransaction(kDb));
    EXPECT_TRUE(db::RunInTransaction(kDb, [&] {
        return db::ExecuteUpdate(kDb, QStringLiteral("UPDATE T SET V = 'b'"))
               && db::RunInReadTransaction(kDb, [&] { return Value(QStringLiteral("SELECT V FROM T")) == QStringLiteral("b"); });
    }));
}

// A store's result takes the end of its database work: success only when it
// happened, otherwise the database's own reason (a busy one when another
// workstation holds the lock), a missing row's named reason, and in a
// transaction the reason of the step that failed rather than the rollback's.
TEST_F(DatabaseTest, StoreResultsTakeTheOutcomeWithTheDatabasesReason)
{
    Exec(QStringLiteral("CREATE TABLE T (K, V); INSERT INTO T VALUES ('1', 'a')"));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    const testsupport::BusyTimeoutFor busy(kDb, 100);
    struct Result {
        bool ok = false;
        QString error;
    };
    const QString gone = QStringLiteral("T: keine Zeile mit K 9");
    const QString update = QStringLiteral("UPDATE T SET V = 'x' WHERE K = ?");
    const auto readInTransaction = [](Result& r) {
        return db::TakeCommit(db::RunInReadTransaction(kDb,
                                                       [&r] {
                                                           return db::TakeOutcome(
                                                               db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T")), r);
                                                       }),
                              kDb, r);
    };
    struct Case {
        const char* what;
        const char* otherLock; // what the other connection holds meanwhile, or null
        std::function<bool(Result&)> take;
        bool ok;
        bool busy;
        QString error; // expected text, or empty for the database's own
    };
    const std::vector<Case> cases{
        {"read that ran", nullptr,
         [](Result& r) {
             db::Query q = db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T"));
             while (q.NextRow()) {
             }
             return db::TakeOutcome(q, r);
         },
         true, false, QString()},
        {"read under another's exclusive lock", "BEGIN EXCLUSIVE",
         [](Result& r) { return db::TakeOutcome(db::QueryDatabase(kDb, QStringLiteral("SELECT V FROM T")), r); },
         false, true, QString()},
        {"write under another's reserved lock", "BEGIN IMMEDIATE",
         [](Result& r) {
             return db::TakeOutcome(db::ExecuteUpdate(kDb, QStringLiteral("UPDATE T SET V = 'b'")), kDb, r);
         },
         false, true, QString()},
        {"one-row update of a row that is gone", nullptr,
         [&](Result& r) {
             return db::TakeOutcome(db::ExecuteUpdateOfOneRow(kDb, update, {QStringLiteral("9")}), kDb, r, gone);
         },
         false, false, gone},
        {"one-row update without a name for a gone row", nullptr,
         [&](Result& r) {
             return db::TakeOutcome(db::ExecuteUpdateOfOneRow(kDb, update, {QStringLiteral("9")}), kDb, r);
         },
         false, false, QString::fromLatin1(db::kNoRowChanged)},
        {"transaction that cannot begin", "BEGIN IMMEDIATE",
         [](Result& r) { return db::TakeCommit(db::RunInTransaction(kDb, [] { return true; }), kDb, r); }, false,
         true, QString()},
        {"transaction whose step failed", nullptr,
         [](Result& r) {
             return db::TakeCommit(db::RunInTransaction(kDb,
                                                        [&r] {
                                                            r.error = QStringLiteral("Schritt fehlgeschlagen");
                                                            return false;
                                                        }),
                                   kDb, r);
         },
         false, false, QStringLiteral("Schritt fehlgeschlagen")},
        {"read transaction under another's exclusive lock", "BEGIN EXCLUSIVE",
         readInTransaction,
         false, true, QString()},
        {"read transaction that ran", "BEGIN IMMEDIATE", // a writer that has not committed does not stop a read
         readInTransaction,
         true, false, QString()},
        {"transaction committed", nullptr,
         [](Result& r) {
             return db::TakeCommit(
                 db::RunInTransaction(kDb, [] { return db::ExecuteUpdate(kDb, QStringLiteral("UPDATE T SET V = 'c'")); }),
                 kDb, r);
         },
         true, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.otherLock) {
            ASSERT_TRUE(db::ExecuteUpdate(kOther, QString::fromLatin1(c.otherLock)));
        }
        Result result;
        EXPECT_EQ(c.take(result), c.ok);
        EXPECT_EQ(result.ok, c.ok);
        const QString expected = c.ok || !c.error.isEmpty() ? c.error : db::LastDatabaseError(kDb);
        EXPECT_EQ(result.error, expected);
        EXPECT_EQ(result.error.isEmpty(), c.ok);
        EXPECT_EQ(db::IsBusyError(kDb), c.busy) << result.error.toStdString();
        if (c.otherLock) {
            ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("COMMIT")));
        }
    }
}

TEST_F(DatabaseTest, WriteProtectedFileOpensReadOnlyAndSaysSo)
{
    Exec(QStringLiteral("CREATE TABLE T (V); INSERT INTO T VALUES ('a')"));
    EXPECT_FALSE(db::IsDatabaseReadOnly(kDb));
    EXPECT_FALSE(db::IsDatabaseReadOnly(kOther)); // not open
    db::CloseDatabase(kDb);
    const auto readable = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto enterable = readable | QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    const auto writable = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    // What a write says, in German, naming what cannot be written: the file
    // itself, or its folder, where SQLite makes its journal.
    const struct {
        const char* what;
        QFileDevice::Permissions folder;
        QFileDevice::Permissions database;
        bool opensReadOnly;
        QString said;
    } cases[] = {
        {"the file write protected", enterable | QFileDevice::WriteOwner, readable, true,
         QStringLiteral("Die Datenbankdatei %1 kann nicht geschrieben werden: Die Datei ist schreibgeschützt, oder es "
                        "fehlt die Berechtigung, sie zu schreiben.")
             .arg(file)},
        {"the folder write protected", enterable, readable | writable, false,
         QStringLiteral("Im Ordner %1 der Datenbank kann nicht geschrieben werden: Keine Berechtigung, in diesen "
                        "Ordner zu schreiben.")
             .arg(dir.path())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFile::setPermissions(dir.path(), c.folder));
        ASSERT_TRUE(QFile::setPermissions(file, c.database));
        const QString path = file;
        const QString said = c.said;
        const bool readOnly = c.opensReadOnly;
        EXPECT_TRUE(testsupport::AsOrdinaryUser([path, said, readOnly] {
            // Opened although asked for read-write; reading works, writing
            // does not, and the reason is the user's to read.
            const bool opened = db::OpenDatabase(kOther, path) && db::IsDatabaseReadOnly(kOther) == readOnly
                                && db::QueryValue(kOther, QStringLiteral("SELECT V FROM T")) == QStringLiteral("a");
            const bool refused = !db::ExecuteUpdate(kOther, QStringLiteral("INSERT INTO T VALUES ('b')"));
            const QString error = db::LastDatabaseError(kOther);
            if (error != said)
                std::fprintf(stderr, "said: %s\n", qPrintable(error));
            return opened && refused && error == said && !db::IsBusyError(kOther);
        }));
    }
    ASSERT_TRUE(QFile::setPermissions(dir.path(), enterable | QFileDevice::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(file, readable | QFileDevice::WriteOwner));

    // Another connection holding the write lock: said as busy.
    ASSERT_TRUE(db::OpenDatabase(kDb, file));
    ASSERT_TRUE(db::OpenDatabase(kOther, file));
    const testsupport::BusyTimeoutFor busy(kDb, 50);
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("BEGIN IMMEDIATE")));
    EXPECT_FALSE(db::ExecuteUpdate(kDb, QStringLiteral("INSERT INTO T VALUES ('c')")));
    EXPECT_TRUE(db::IsBusyError(kDb));
    EXPECT_EQ(db::LastDatabaseError(kDb), db::DatabaseBusyReason());
    ASSERT_TRUE(db::ExecuteUpdate(kOther, QStringLiteral("ROLLBACK")));
}
} // namespace
