// Numbered text files: line ends, the code page, file numbers and paths.
#include "platform/os/files.h"
#include "platform/os/text_files.h"
#include "platform/text/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace platform::os;

namespace {

// Each test gets a fresh temporary folder, with root_ ending in a slash; TearDown closes every
// file number still open.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = WithTrailingSlash(dir_.path());
    }
    void TearDown() override { CloseAllFiles(); }
    // Writes the bytes under root_ and returns the full path; a failed write is recorded, but the
    // test goes on.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = root_ + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        return path;
    }
    QTemporaryDir dir_;
    QString root_;
};

TEST_F(TextFiles, WritesWindows1252LinesEndingInCrLfAndTruncates)
{
    // The old content is longer than the new text, so leftover bytes would show that the file was
    // not truncated.
    const QString path = Write(QStringLiteral("export.txt"), QByteArray("old content that is longer"));
    ASSERT_TRUE(CreateFileForWriting(7, path));
    EXPECT_TRUE(FileIsOpen(7));
    EXPECT_TRUE(WriteTextLine(7, QStringLiteral("Nummer;Größe;Preis €")));
    EXPECT_TRUE(WriteTextLine(7, QString()));
    // WriteText adds no line end; a character outside the code page is written as a question mark.
    EXPECT_TRUE(WriteText(7, QStringLiteral("Ω")));
    EXPECT_TRUE(CloseFileNumber(7));
    EXPECT_FALSE(FileIsOpen(7));
    // Each line is in the Windows-1252 code page and ends in CR LF, the empty line is a bare CR
    // LF, and the final text has no line end.
    EXPECT_EQ(ReadFileBytes(path).value_or(QByteArray()),
              QByteArray("Nummer;Gr\xF6\xDF" "e;Preis \x80\r\n\r\n?"));
}

// A written file replaces its target only when it is whole: until it is
// closed the old file stays, an abandoned one never replaces it, a planted
// link is replaced (its target untouched), and a target that cannot be
// written is refused with its reason.
TEST_F(TextFiles, WrittenFileReplacesItsTargetOnlyWhenWholeAndNeverFollowsALink)
{
    const QString path = Write(QStringLiteral("export.txt"), QByteArray("alt"));
    ASSERT_TRUE(CreateFileForWriting(7, path));
    EXPECT_TRUE(WriteTextLine(7, QStringLiteral("neu")));
    // Until the file is closed, the target still holds its old text.
    EXPECT_EQ(ReadFileBytes(path).value_or(QByteArray()), QByteArray("alt"));
    EXPECT_TRUE(DiscardFileNumber(7));
    EXPECT_EQ(ReadFileBytes(path).value_or(QByteArray()), QByteArray("alt"));
    // Discarding leaves no temporary file behind, hidden ones included.
    EXPECT_EQ(QDir(root_).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("export.txt")});

    const QString victim = Write(QStringLiteral("fremd.db"), QByteArray("fremd"));
    const QString link = root_ + QStringLiteral("link.txt");
    // Closing replaces the symbolic link itself with a regular file and leaves the file it pointed
    // to unchanged.
    ASSERT_TRUE(QFile::link(victim, link));
    ASSERT_TRUE(CreateFileForWriting(7, link));
    EXPECT_TRUE(WriteTextLine(7, QStringLiteral("neu")));
    EXPECT_TRUE(CloseFileNumber(7));
    EXPECT_EQ(ReadFileBytes(victim).value_or(QByteArray()), QByteArray("fremd"));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFileBytes(link).value_or(QByteArray()), QByteArray("neu\r\n"));

    struct Case {
        QString path;
        int failure;
    };
    // Creation fails with the listed errno for the folder itself, a 300-character name, and a file
    // in a missing folder; none of these failure texts is empty.
    const std::vector<Case> cases{
        {root_.chopped(1), EISDIR},
        {root_ + QString(300, QLatin1Char('x')), ENAMETOOLONG},
        {root_ + QStringLiteral("fehlt/export.txt"), ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_FALSE(CreateFileForWriting(7, c.path));
        EXPECT_EQ(LastFileWriteFailure(), c.failure);
        EXPECT_FALSE(FileWriteFailureText(c.failure).isEmpty());
    }
}

TEST_F(TextFiles, ReadsLinesWithAnyLineEnd)
{
    // CR LF, LF and a lone CR each end a line, and a last line without an end is still read.
    const QString path = Write(QStringLiteral("import.csv"), QByteArray("a;b\r\n\xE4\x80\nlone\rlast"));
    ASSERT_TRUE(OpenFileForReading(3, path));
    QStringList lines;
    while (!AtEndOfFile(3))
        lines.append(ReadTextLine(3));
    EXPECT_EQ(lines, (QStringList{"a;b", "ä€", "lone", "last"}));
    // Past the end, a read gives an empty string.
    EXPECT_EQ(ReadTextLine(3), QString());
    EXPECT_TRUE(CloseFileNumber(3));
}

// Reading in blocks must split lines exactly as reading line by line does,
// also where a line end straddles two blocks.
TEST_F(TextFiles, ReadingInBlocksGivesTheLinesOfLineByLineReading)
{
    constexpr int kBlock = static_cast<int>(kLineBlockBytes);
    // The filler is three bytes shorter than a block, so "ab" plus the filler fills all of the
    // first block but one byte; the next byte, CR, ends the block and its LF starts the second
    // one.
    const QByteArray filler(kBlock - 3, 'x');
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"every line end", QByteArray("a;b\r\n\xE4\x80\nlone\rlast")},
        {"empty lines and a final line end", QByteArray("\r\n\r\nx\r\n\n\r\r\n")},
        {"empty file", QByteArray()},
        {"CR LF across the block border", "ab" + filler + "\r\nnext\r\n"},
        {"lone CR at the block border", "ab" + filler + "\rnext"},
        {"LF as the last byte of a block", "a" + filler + "b\nc\r\n"},
        {"a line longer than a block", filler + filler + "\r\n\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Write(QStringLiteral("lines.txt"), c.bytes);
        ASSERT_TRUE(OpenFileForReading(3, path));
        QStringList expected;
        while (!AtEndOfFile(3))
            expected.append(ReadTextLine(3));
        // Reopening number 3 replaces the open file and starts over, so the block read sees the
        // whole file again.
        ASSERT_TRUE(OpenFileForReading(3, path));
        QStringList lines;
        EXPECT_TRUE(ReadLineBytes(3, [&](QByteArrayView line) {
            lines.append(platform::FromWindows1252(line.toByteArray()));
            return true;
        }));
        EXPECT_EQ(lines, expected);
        // After the block read, the file number is at its end.
        EXPECT_TRUE(AtEndOfFile(3));
    }
}

// Lines of many blocks are read whole; with a limit, the first line longer
// than it stops the reading before that line is read to its end.
TEST_F(TextFiles, BlockReadingOfLongLinesAndItsLimit)
{
    // A line of more than ten blocks sits between two short lines; the last line ends with a lone
    // CR.
    const QByteArray longLine(10 * kLineBlockBytes + 17, 'x');
    const QString path = Write(QStringLiteral("lang.txt"), "kurz\r\n" + longLine + "\r\nende\r");
    struct Case {
        const char* what;
        qsizetype limit;
        QList<qsizetype> lengths; // of the lines handed out
        bool tooLong;
    };
    // A limit of 0 means no limit, and a limit equal to the line length lets the line through; one
    // byte less stops before it, and 3 already stops at the first four-byte line, so nothing is
    // handed out.
    const std::vector<Case> cases{
        {"no limit", 0, {4, longLine.size(), 4}, false},
        {"limit above the long line", longLine.size(), {4, longLine.size(), 4}, false},
        {"limit below the long line", longLine.size() - 1, {4}, true},
        {"limit within the first block", 100, {4}, true},
        {"limit below every line", 3, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenFileForReading(3, path));
        QList<qsizetype> lengths;
        // tooLong starts as the opposite of the expected value, so the check proves that
        // ReadLineBytes set it; it returns true even when it stops for the limit.
        bool tooLong = !c.tooLong;
        EXPECT_TRUE(ReadLineBytes(
            3,
            [&](QByteArrayView line) {
                lengths.append(line.size());
                return true;
            },
            c.limit, &tooLong));
        EXPECT_EQ(lengths, c.lengths);
        EXPECT_EQ(tooLong, c.tooLong);
    }
}

TEST_F(TextFiles, BlockReadingGoesOnAfterALineAndStopsWhenAsked)
{
    const QString path = Write(QStringLiteral("import.txt"), QByteArray("Kopf\r\n1\r\n2\r\n3\r\n"));
    ASSERT_TRUE(OpenFileForReading(5, path));
    EXPECT_EQ(ReadTextLine(5), QStringLiteral("Kopf"));
    QStringList lines;
    EXPECT_TRUE(ReadLineBytes(5, [&](QByteArrayView line) {
        lines.append(QString::fromLatin1(line));
        return line != "2";
    }));
    EXPECT_EQ(lines, (QStringList{"1", "2"}));

    // It returns false for a number that is not open and for one open for writing.
    EXPECT_FALSE(ReadLineBytes(6, [](QByteArrayView) { return true; })) << "not open";
    ASSERT_TRUE(CreateFileForWriting(6, root_ + QStringLiteral("out.txt")));
    EXPECT_FALSE(ReadLineBytes(6, [](QByteArrayView) { return true; })) << "open for writing";
}

TEST_F(TextFiles, FourLinesOfInfoTxtAndATrailingEmptyLine)
{
    // The first line is empty; after the fourth line's CR LF the file is at its end, so a final
    // line end yields no extra empty line.
    const QString path = Write(QStringLiteral("Info.txt"), QByteArray("\r\n/opt/V/\r\n/desk/\r\n/menu/\r\n"));
    ASSERT_TRUE(OpenFileForReading(1, path));
    EXPECT_EQ(ReadTextLine(1), QString());
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("/opt/V/"));
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("/desk/"));
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("/menu/"));
    EXPECT_TRUE(AtEndOfFile(1));
}

TEST_F(TextFiles, OpeningForReadingIsTheExistenceTest)
{
    // A missing file, a folder and an empty path all fail to open and leave the number closed; on
    // a closed number the file is at its end, reading gives an empty string and writing fails.
    EXPECT_FALSE(OpenFileForReading(100, root_ + "fehlt.jpg"));
    EXPECT_FALSE(FileIsOpen(100));
    EXPECT_FALSE(OpenFileForReading(100, root_)); // a folder is no file
    EXPECT_FALSE(OpenFileForReading(100, QString()));
    EXPECT_FALSE(CloseFileNumber(100));
    EXPECT_TRUE(AtEndOfFile(100));
    EXPECT_EQ(ReadTextLine(100), QString());
    EXPECT_FALSE(WriteTextLine(100, QStringLiteral("x")));
}

TEST_F(TextFiles, BackslashesAndLetterCaseOfStoredNamesAreResolved)
{
    ASSERT_TRUE(QDir().mkpath(root_ + "Anwenderdaten"));
    Write(QStringLiteral("Anwenderdaten/Bild.JPG"), QByteArray("x"));
    // The stored name uses backslashes and other letter case; opening finds the real file, and
    // OpenFilePath returns its actual spelling.
    const QString stored = root_ + "anwenderdaten\\bild.jpg";
    ASSERT_TRUE(OpenFileForReading(100, stored));
    EXPECT_EQ(OpenFilePath(100), root_ + "Anwenderdaten/Bild.JPG");
    EXPECT_TRUE(CloseFileNumber(100));
}

TEST_F(TextFiles, NumbersAreIndependentAndReopeningReplaces)
{
    const QString a = Write(QStringLiteral("a.txt"), QByteArray("A1\nA2\n"));
    const QString b = Write(QStringLiteral("b.txt"), QByteArray("B1\n"));
    ASSERT_TRUE(OpenFileForReading(1, a));
    ASSERT_TRUE(OpenFileForReading(2, b));
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("A1"));
    EXPECT_EQ(ReadTextLine(2), QStringLiteral("B1"));
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("A2"));
    // Opening a number that is already open replaces its file, and reading starts at the new
    // file's first line; a number open for reading refuses writes.
    ASSERT_TRUE(OpenFileForReading(1, b)); // replaces the open file 1
    EXPECT_EQ(ReadTextLine(1), QStringLiteral("B1"));
    EXPECT_FALSE(WriteTextLine(1, QStringLiteral("read-only")));
    CloseAllFiles();
    EXPECT_FALSE(FileIsOpen(1));
    EXPECT_FALSE(FileIsOpen(2));
}

TEST_F(TextFiles, CreatingInAMissingFolderFails)
{
    // Creating a file makes no missing folders, and the number stays closed.
    EXPECT_FALSE(CreateFileForWriting(4, root_ + "fehlt/liste.txt"));
    EXPECT_FALSE(FileIsOpen(4));
}

} // namespace
