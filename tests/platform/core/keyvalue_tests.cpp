// "key = value" files: language files in the code page or UTF-8, settings.
#include "platform/kv/keyvalue.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using platform::kv::KeyValueFile;
using platform::kv::ReadKeyValueFile;
using platform::kv::WriteKeyValueFile;

// Each test writes into its own QTemporaryDir, which is removed with the fixture.
class KeyValueFileTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return dir_.filePath(name); }

    // Writes raw bytes, truncating any earlier file of the same name, so repeated Read calls in
    // one test reuse one file; the QFile closes when the function returns, so the bytes are
    // flushed before the caller reads the path.
    QString Put(const QByteArray& bytes, const QString& name = QStringLiteral("sprache.prefs")) const
    {
        const QString path = PathOf(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile in(path);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        return in.readAll();
    }

    // On a failed read the failure is recorded and an empty file is returned, so the test goes on
    // with no entries.
    KeyValueFile Read(const QByteArray& bytes) const
    {
        const auto file = ReadKeyValueFile(Put(bytes));
        EXPECT_TRUE(file.has_value());
        return file.value_or(KeyValueFile{});
    }

    QTemporaryDir dir_;
};

TEST_F(KeyValueFileTest, CodePageFileWithCrLfLines)
{
    // "Größe = Size\r\n" and "Schließen = Close €" in Windows-1252 bytes
    const KeyValueFile file = Read(QByteArray("Gr\xF6\xDF" "e = Size\r\nSchlie\xDF" "en\t=\tClose \x80  \r\n"));
    // Tabs and spaces around "=" and at the line end are trimmed, the "\r" of CRLF is not kept,
    // and the key keeps its spelling from the file.
    ASSERT_EQ(file.entries.size(), 2);
    EXPECT_EQ(file.entries[0].first, QStringLiteral("Größe"));
    EXPECT_EQ(file.Value(QStringLiteral("Größe")), QStringLiteral("Size"));
    EXPECT_EQ(file.Value(QStringLiteral("Schließen")), QStringLiteral("Close €"));
}

// UTF-8 is recognised with the byte-order mark and, as today's editors
// write it, without one; bytes that do not form UTF-8 are code-page text.
TEST_F(KeyValueFileTest, Utf8FilesWithOrWithoutTheMarkAndCodePageFiles)
{
    // The same UTF-8 lines are read once after the byte-order mark and once without it.
    const QByteArray lines = QStringLiteral("Größe = Größe auf Deutsch\nEuro = €\n").toUtf8();
    const KeyValueFile withBom = Read(QByteArray("\xEF\xBB\xBF") + lines);
    EXPECT_EQ(withBom.Value(QStringLiteral("Größe")), QStringLiteral("Größe auf Deutsch"));
    EXPECT_EQ(withBom.Value(QStringLiteral("Euro")), QStringLiteral("€"));
    ASSERT_EQ(withBom.entries.size(), 2);
    EXPECT_EQ(withBom.entries[0].first, QStringLiteral("Größe")); // the mark is not part of the key

    const KeyValueFile withoutBom = Read(lines);
    EXPECT_EQ(withoutBom.Value(QStringLiteral("Größe")), QStringLiteral("Größe auf Deutsch"));
    EXPECT_EQ(withoutBom.Value(QStringLiteral("Euro")), QStringLiteral("€"));

    // A lone 0x80 byte does not form UTF-8, so the line is taken as code-page text, where that
    // byte is the euro sign.
    const KeyValueFile codePage = Read(QByteArray("Gr\xF6\xDF" "e = \x80\n"));
    EXPECT_EQ(codePage.Value(QStringLiteral("Größe")), QStringLiteral("€"));
}

TEST_F(KeyValueFileTest, KeysCompareWithoutLetterCase)
{
    // 0xC4 is "Ä" in the code page; lookups match it in either case and with the lookup key
    // trimmed, but "A" without the umlaut does not match.
    const KeyValueFile file = Read(QByteArray("\xC4nderung = Change\nOK = Okay\n"));
    EXPECT_EQ(file.Value(QStringLiteral("änderung")), QStringLiteral("Change"));
    EXPECT_EQ(file.Value(QStringLiteral("ÄNDERUNG")), QStringLiteral("Change"));
    EXPECT_EQ(file.Value(QStringLiteral("ok")), QStringLiteral("Okay"));
    EXPECT_EQ(file.Value(QStringLiteral(" OK ")), QStringLiteral("Okay"));
    EXPECT_FALSE(file.Has(QStringLiteral("Anderung")));
    // A missing key returns the given default, or an empty string when none is given.
    EXPECT_EQ(file.Value(QStringLiteral("Abbrechen"), QStringLiteral("Abbrechen")), QStringLiteral("Abbrechen"));
    EXPECT_EQ(file.Value(QStringLiteral("Abbrechen")), QString());
}

TEST_F(KeyValueFileTest, CommentsBlankLinesAndJunkAreSkipped)
{
    const KeyValueFile file = Read(QByteArray("; Sprachdatei\n"
                                              "\n"
                                              "   \t\n"
                                              "  ; key = eingerückter Kommentar\n"
                                              "Zeile ohne Gleichheitszeichen\n"
                                              " = leerer Schlüssel\n"
                                              "Neu = New\n"
                                              "Leer =\n"
                                              "Formel = a = b\n"
                                              "Letzte = ohne Zeilenende"));
    // Of the ten lines only Neu, Leer, Formel and Letzte are kept; comments, blank or
    // whitespace-only lines, a line without "=" and an empty key are dropped.
    ASSERT_EQ(file.entries.size(), 4);
    EXPECT_EQ(file.Value(QStringLiteral("Neu")), QStringLiteral("New"));
    EXPECT_TRUE(file.Has(QStringLiteral("Leer")));
    // A key present with an empty value returns the empty value, not the default.
    EXPECT_EQ(file.Value(QStringLiteral("Leer"), QStringLiteral("x")), QString());
    EXPECT_EQ(file.Value(QStringLiteral("Formel")), QStringLiteral("a = b")); // split at the first "="
    EXPECT_EQ(file.Value(QStringLiteral("Letzte")), QStringLiteral("ohne Zeilenende"));
    EXPECT_FALSE(file.Has(QStringLiteral("; key")));
}

TEST_F(KeyValueFileTest, ReadingStopsAtTheFirstGroup)
{
    const KeyValueFile file = Read(QByteArray("Vorher = before\n"
                                              "[Gruppe]\n"
                                              "Nachher = after\n"
                                              "Vorher = again\n"));
    // Reading stops at the "[Gruppe]" line, so the later "Vorher = again" never overrides the
    // first value.
    EXPECT_EQ(file.entries.size(), 1);
    EXPECT_EQ(file.Value(QStringLiteral("Vorher")), QStringLiteral("before"));
    EXPECT_FALSE(file.Has(QStringLiteral("Nachher")));

    // An indented "[" ends the reading too, even without a closing bracket.
    const KeyValueFile indented = Read(QByteArray("A = 1\n  [Gruppe\nB = 2\n"));
    EXPECT_FALSE(indented.Has(QStringLiteral("B")));
}

TEST_F(KeyValueFileTest, FirstOccurrenceWins)
{
    KeyValueFile file = Read(QByteArray("Drucken = Print\nDRUCKEN = Imprimer\n"));
    // Both duplicates stay in entries, and Value returns the first one.
    ASSERT_EQ(file.entries.size(), 2);
    EXPECT_EQ(file.Value(QStringLiteral("drucken")), QStringLiteral("Print"));

    // Set changes the first matching entry in place and leaves the later duplicate as it was; a
    // new key is appended at the end.
    file.Set(QStringLiteral("Drucken"), QStringLiteral("Stampa"));
    EXPECT_EQ(file.entries[0].second, QStringLiteral("Stampa"));
    EXPECT_EQ(file.entries[1].second, QStringLiteral("Imprimer"));
    file.Set(QStringLiteral("Neu"), QStringLiteral("New"));
    ASSERT_EQ(file.entries.size(), 3);
    EXPECT_EQ(file.entries[2].first, QStringLiteral("Neu"));
}

TEST_F(KeyValueFileTest, MissingFileCannotBeRead)
{
    EXPECT_FALSE(ReadKeyValueFile(PathOf(QStringLiteral("fehlt.prefs"))).has_value());
    EXPECT_FALSE(ReadKeyValueFile(dir_.path()).has_value()); // a folder
}

TEST_F(KeyValueFileTest, EmptyFileHasNoEntries)
{
    EXPECT_TRUE(Read(QByteArray()).entries.isEmpty());
    // A file holding only the byte-order mark has no entries.
    EXPECT_TRUE(Read(QByteArray("\xEF\xBB\xBF")).entries.isEmpty());
}

TEST_F(KeyValueFileTest, WritesBothEncodingsByteExactly)
{
    KeyValueFile file;
    file.Set(QStringLiteral("Größe"), QStringLiteral("Size"));
    file.Set(QStringLiteral("Preis"), QStringLiteral("5 € = fünf"));
    file.Set(QStringLiteral("Leer"), QString());

    const QString cp = PathOf(QStringLiteral("cp.prefs"));
    // False writes code-page bytes without a mark and true or the default writes UTF-8 with one;
    // each entry is "key = value", so an empty value keeps the space after "=".
    ASSERT_TRUE(WriteKeyValueFile(cp, file, false));
    EXPECT_EQ(Bytes(cp), QByteArray("Gr\xF6\xDF" "e = Size\nPreis = 5 \x80 = f\xFCnf\nLeer = \n"));

    const QString utf8 = PathOf(QStringLiteral("utf8.prefs"));
    ASSERT_TRUE(WriteKeyValueFile(utf8, file));
    EXPECT_EQ(Bytes(utf8),
              QByteArray("\xEF\xBB\xBF") + QStringLiteral("Größe = Size\nPreis = 5 € = fünf\nLeer = \n").toUtf8());

    // Both files read back to the same entries, in the same order, as were written.
    for (const QString& path : {cp, utf8}) {
        const auto back = ReadKeyValueFile(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->entries, file.entries);
    }
}

TEST_F(KeyValueFileTest, ReplacesAnExistingFileAndLeavesNoTemporaryFile)
{
    const QString path = Put(QByteArray("Alt = old\n"), QStringLiteral("local.prefs"));
    KeyValueFile file;
    file.Set(QStringLiteral("Neu"), QStringLiteral("new"));
    ASSERT_TRUE(WriteKeyValueFile(path, file));
    const auto back = ReadKeyValueFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_FALSE(back->Has(QStringLiteral("Alt")));
    EXPECT_EQ(back->Value(QStringLiteral("Neu")), QStringLiteral("new"));
    // Hidden names are listed too, so a dot-named temporary file left behind would also fail the
    // check.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("local.prefs")});
}

TEST_F(KeyValueFileTest, RefusesEntriesThatWouldNotReadBack)
{
    const QByteArray original("Alt = old\n");
    const QString path = Put(original, QStringLiteral("local.prefs"));
    // Each of these would come back different or be skipped when read: an empty key, a padded key,
    // "=" inside the key, a leading ";" or "[", a line break in the value, or a value the reader
    // would trim.
    const QList<QPair<QString, QString>> bad = {
        {QString(), QStringLiteral("x")},
        {QStringLiteral(" Key"), QStringLiteral("x")},
        {QStringLiteral("a=b"), QStringLiteral("x")},
        {QStringLiteral(";Kommentar"), QStringLiteral("x")},
        {QStringLiteral("[Gruppe]"), QStringLiteral("x")},
        {QStringLiteral("Key"), QStringLiteral("two\nlines")},
        {QStringLiteral("Key"), QStringLiteral("cr\rhere")},
        {QStringLiteral("Key"), QStringLiteral(" padded ")},
    };
    for (const auto& entry : bad) {
        KeyValueFile file;
        // A good entry comes first, so the test shows the whole write is refused, not just the bad
        // line.
        file.entries.append({QStringLiteral("Gut"), QStringLiteral("good")});
        file.entries.append(entry);
        EXPECT_FALSE(WriteKeyValueFile(path, file)) << entry.first.toStdString() << " / " << entry.second.toStdString();
    }
    KeyValueFile polish;
    polish.Set(QStringLiteral("Stadt"), QStringLiteral("Łódź"));
    // "Ł" has no code-page byte, so that write is refused while the UTF-8 write of the same entry
    // succeeds.
    EXPECT_FALSE(WriteKeyValueFile(path, polish, false)); // the code page has no "Ł"
    EXPECT_TRUE(WriteKeyValueFile(PathOf(QStringLiteral("utf8.prefs")), polish, true));

    // After every refused write the file still holds its original bytes.
    EXPECT_EQ(Bytes(path), original);
}

TEST_F(KeyValueFileTest, WriteIntoAMissingFolderFails)
{
    KeyValueFile file;
    file.Set(QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(WriteKeyValueFile(PathOf(QStringLiteral("fehlt/local.prefs")), file));
}

} // namespace
