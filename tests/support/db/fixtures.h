#pragma once
// Database fixtures for the tests of every layer.
//
//   testsupport::FreshDatabase db;              // fresh installation on connection 0
//   db.Insert("Artikel", {{"Artikelnummer", "A1"}, {"VK", "9.90"}});
//   EXPECT_EQ(db.Value("SELECT VK FROM Artikel"), "9.90");
//
// Each fixture owns a temporary folder with the database file "vendbase1.db",
// keeps it open on its connection number and, on destruction, closes that
// connection and removes the folder. Fixtures that are alive at the same time
// need different connection numbers.
//
// The fixture's connection skips the disk sync and keeps its rollback journal
// in memory (a test's file never has to survive a power cut); transactions and
// rollbacks behave as usual. Close() and Reopen() give a plain connection as
// the program opens it.
#include "platform/time/datetime.h"
#include "setup/schema/default_rows.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace testsupport {

// A list of table, column or other names written as UTF-8 literals.
inline QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromUtf8(name);
    return list;
}

// Column name and value, in the order given. Columns left out stay NULL.
using Row = std::vector<std::pair<QString, QString>>;

// The first user of a fresh installation made by FreshDatabase.
inline const QString kTestUserName = QStringLiteral("Chef");
inline const QString kTestUserPassword = QStringLiteral("geheim");
inline const QString kTestUserShort = QStringLiteral("CH");
// Its stored password: a protected form of kTestUserPassword made once at
// libsodium's lowest limits, the limits the test programs hash at, so that a
// login checks it at once (a user with any other name, password or short name
// is written by Setup's own first-user step).
inline const QString kTestUserPasswordHash =
    QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$InLqdXe/WFyAwBqr6pPqrQ$S4Dv7Ua8zknlnBkEafhTQJeXBrSeb++Mciu/xJAPK/4");

class TempDatabase {
public:
    virtual ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    // The data folder, ending in "/".
    const QString& folder() const { return folder_; }
    // folder() + "vendbase1.db".
    const QString& file() const { return file_; }
    int connection() const { return connection_; }

    // Closes the connection (for tests that open the file themselves) and
    // opens it again on the fixture's connection number.
    void Close();
    bool Reopen();

    // Seed helpers. The table and every column must exist in the file; values
    // are bound. A failure is recorded as a test failure and returns false.
    // A document head raises its kind's number counter to its number, as
    // every road that stores a head keeps it (set the counter after the
    // head for another one).
    bool Insert(const QString& table, const Row& row);
    bool InsertRows(const QString& table, const std::vector<Row>& rows);
    // Runs a statement of the test's own (bound values); failure as above.
    bool Execute(const QString& sql, const QStringList& params = {});

    // Read-back helpers; a failed query is recorded as a test failure.
    // First column of the first row, "" when there is none.
    QString Value(const QString& sql, const QStringList& params = {});
    // Every row, each as column name -> text (NULL reads "").
    std::vector<Row> Rows(const QString& sql, const QStringList& params = {});
    // Number of rows of `table`.
    int Count(const QString& table);
    // Columns of `table` in the file's order (PRAGMA table_info).
    QStringList Columns(const QString& table);
    // Table and index names of the file.
    QStringList Tables();
    QStringList Indexes();

protected:
    explicit TempDatabase(int connection);
    // Creates the empty file and opens it as Setup does; records a failure.
    bool CreateEmptyFileAndOpen();

private:
    void RaiseCounterOfSeededHead(const QString& table, const Row& row);

    std::unique_ptr<QTemporaryDir> dir_;
    QString folder_;
    QString file_;
    int connection_;
};

// An empty database file (as Setup creates it before the schema), open.
class EmptyDatabase : public TempDatabase {
public:
    explicit EmptyDatabase(int connection = 0);
};

// A database as a fresh single-workstation installation leaves it: schema,
// labels, settings row, first user (kTestUserName / kTestUserPassword) and
// company row, made by the same library functions that Setup runs (only the
// default first user is written with its ready-made password hash).
class FreshDatabase : public TempDatabase {
public:
    struct Options {
        int connection = 0;
        // false: the schema alone, every table empty.
        bool defaultRows = true;
        setup::schema::FirstUser user{kTestUserName, kTestUserPassword, kTestUserShort};
        // Firmenstamm.Datum; InvalidDate means now.
        platform::DateValue installTime = platform::InvalidDate;
    };

    FreshDatabase();
    explicit FreshDatabase(int connection);
    explicit FreshDatabase(const Options& options);
};

// A database of an older release, before Setup's update has run:
// - `Artikel` without `Lieferant`, rows "A1" and "A2";
// - `Kunden` without `Vertreter`, `Web`, `Dokumente` but with a column
//   `Bemerkung` the current schema does not name, row "K1", no Index_KuNr;
// - `Rechnung_Head` without `Benutzer`, `Projekt`, rows "1" and "2";
//   `Rechnung_Pos` without `Unterlager`, `SN`, two positions of invoice "1";
// - `Einstellungen` without `Logo_Zoom`, `Belegliste`, `Fremdwaehrung`,
//   `Kurs`, one row: AN_BelegNr "Inaktiv", RE_BelegNr "1234", RE_Color "",
//   Beleg_Font "Courier", Bonkopf1 "Mein Laden", the other values empty;
// - `Bezeichnungen2` with the labels except "Projekt" and "Seriennummer",
//   the Bez2 of "Seite" changed to "Blatt";
// - `Benutzer` with "Alt" (password stored as typed: "alt", all rights);
// - `Firmenstamm` with "Muster GmbH";
// - no tables `Bezeichnungen`, `Notizen`, `Lagerplatz`;
// every other table with all its columns and index, and empty.
class OldReleaseDatabase : public TempDatabase {
public:
    explicit OldReleaseDatabase(int connection = 0);

    // Setup's update on this file: schema, labels and settings row.
    setup::schema::StepOutcome RunUpdate(setup::schema::SetupReport& report);
    setup::schema::StepOutcome RunUpdate();
};

// Stock an article had before the test, as a stocktaking books it: the
// journal row ("Inventur", Zugang `quantity`) beside the figure, so that a
// seeded Lagerstand equals its journal as every booking road keeps it.
// Writes only the journal row; the test seeds Artikel.Lagerstand itself.
void SeedCountedStock(TempDatabase& db, const QString& article, const QString& quantity,
                      const QString& place = QString(), const QString& date = QStringLiteral("01.01.2026"));

// Another workstation (connection `other`, opened on `file` for it) commits
// `statements` in one transaction just before connection 0 first prepares a
// statement containing `before`: between two statements of one step. It
// waits for no lock: a read transaction of connection 0 keeps it out, and
// committed() says whether it got in. Watches until Stop() or its end.
class CommitElsewhereBefore {
public:
    CommitElsewhereBefore(int other, QString file, QString before, QStringList statements);
    ~CommitElsewhereBefore();
    CommitElsewhereBefore(const CommitElsewhereBefore&) = delete;
    CommitElsewhereBefore& operator=(const CommitElsewhereBefore&) = delete;

    void Stop();
    // Commits now, when it did not get in while watching.
    bool CommitNow();
    bool tried() const { return tried_; }
    bool committed() const { return committed_; }

private:
    int other_;
    QString file_;
    QStringList statements_;
    bool tried_ = false;
    bool committed_ = false;
};

// Runs `store` as an older program on the same file stores heads: it keeps
// no highest number issued, so that it gives a deleted invoice's or cash
// sale's number again (this program refuses that). Afterwards the highest
// invoice and cash-sale numbers issued are what Setup's update makes of
// such a file: the highest stored. On `connection`, inside no transaction.
void StoreAsAnOlderProgram(int connection, const std::function<void()>& store);

} // namespace testsupport
