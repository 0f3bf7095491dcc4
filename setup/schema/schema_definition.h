#pragma once
// The database schema as data: every table with its key column and its further
// columns in the order a fresh database holds them, and the unique indexes.
// The statements that Setup runs are derived from this data, so the list of
// tables below is the one place where a table or column is added.
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <vector>

namespace setup::schema {

struct TableDefinition {
    QString name;
    // Column 0, created without a declared type.
    QString keyColumn;
    // Added one by one, each declared TEXT, in this order.
    QStringList columns;
    // Name of the unique index on the key column; empty when the table has none.
    QString uniqueIndex;
};

// The change mark of a document head: an integer that tells the document
// and its state apart. Its high half (mark / kChangeMarkIdentityStep) is the
// head's identity, given once when the head is inserted from the counter
// `Einstellungen.Belegmarke` and never given again, so that a document made
// anew under a deleted one's number has another; its low half is raised by
// every write of the head or of one of its positions. Triggers keep it
// (ProgramTriggers), so that every road that writes a document
// raises it. Heads of an older release hold NULL, read as 0 (identity 0).
inline const QString kChangeMarkColumn = QStringLiteral("Aenderung");
inline const QString kIdentityCounterColumn = QStringLiteral("Belegmarke");
inline constexpr qint64 kChangeMarkIdentityStep = qint64(1) << 32;

// The columns of `Einstellungen` that keep, per document kind, the highest
// number that left the shop (`DocumentKindInfo::IssuedColumn`), integers
// added after the identity counter.
const QStringList& IssuedNumberColumns();

// The 45 tables in the order in which they are created.
const std::vector<TableDefinition>& SchemaTables();
// nullptr when `name` is not one of the tables (exact spelling).
const TableDefinition* FindTable(const QString& name);
// Key column followed by the further columns.
QStringList AllColumns(const TableDefinition& table);

// "CREATE TABLE Angebote_Head(BelegNr)"
QString CreateTableStatement(const TableDefinition& table);
// "ALTER TABLE Angebote_Head ADD Datum TEXT"
QString AddColumnStatement(const TableDefinition& table, const QString& column);
// A trigger of the program's: its name and the statement that creates it,
// spelled as SQLite keeps it in sqlite_master.sql ("CREATE TRIGGER name …"),
// so that a stored trigger of another text is told apart.
struct TriggerDefinition {
    QString name;
    QString statement;
    // What Setup says when it cannot be created.
    QString failure = QStringLiteral("Die Änderungsmarken der Belege konnten nicht eingerichtet werden");
};
// The program's triggers: those that keep the change marks of the document
// heads, those that forget a head's list key when its name is written
// without it (app/base/list_sort_keys.h), and the one that hands the cash
// level on when the first row of
// `Barzahlung` (the row that keeps it) is deleted; on a new database and an
// older one alike (Setup's update replaces one whose stored text differs).
std::vector<TriggerDefinition> ProgramTriggers();
// Their statements alone, for a new file.
QStringList ProgramTriggerStatements();
// What the database open under `connection` lacks of this version's schema:
// tables, columns ("Barzahlung.Buchungsart") and the program's triggers as
// written here ("Trigger Barzahlung_Kassastand"); empty when it is current.
// The start of Vendrana and Setup on a client workstation ask it.
QStringList OutdatedSchemaParts(int connection);
// "CREATE UNIQUE INDEX Index_AN ON Angebote_Head(BelegNr)"; empty without an index.
QString CreateIndexStatement(const TableDefinition& table);

// An index that keeps the document lists quick on large head tables (not
// unique: it only serves filters and orders).
struct ListIndexDefinition {
    QString name;
    QString table;
    // What the index is on: columns or the key expressions of the lists.
    QString keys;
};
// The list indexes of the eight document head tables, five each: the day,
// status and day, the number, the partner, and the net amount. Then the
// indexes of the daily steps on a large database: the positions by document
// number and position, the invoice and cash-sale positions by article, the
// articles by EAN, the payments of an invoice, a receipt's payment rows in
// the cash table by its number and by its day, the goods rows of the cash
// sales by number and by day, and each head table's list
// orders (status, partner, address, user and project without regard to case,
// as an older release orders them; the list keys of partner, address, user
// and project, as this one does; net and gross amount by value). The storage places by article and place
// are kept by the unique index `Lagerplatz_Artikel` (ApplySchema).
const std::vector<ListIndexDefinition>& ListIndexes();
// "CREATE INDEX Rechnung_Head_Tag ON Rechnung_Head(substr(Datum, 7, 4) || …)"
QString CreateListIndexStatement(const ListIndexDefinition& index);

// The 49 labels of Bezeichnungen2 in the order Setup writes them.
const QStringList& DefaultLabels();

struct SettingDefault {
    QString column;
    QString value;
};
// The 30 columns of Einstellungen that Setup fills when they are empty, in
// the order of the table's columns.
const std::vector<SettingDefault>& SettingDefaults();

// Rights text of the first user: all eight rights.
inline const QString kFirstUserRights = QStringLiteral("11111111");

} // namespace setup::schema
