// Reads and writes of the partner windows against a real database: the
// 20 and 17 saved columns, the refusal of a taken number, an update of a
// vanished row, the proposal, the choice lists, the name search, and two
// workstations proposing and saving at once.
#include "app/masterdata/company_store.h"
#include "app/masterdata/partner_store.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"

#include <gtest/gtest.h>
#include <iostream>
#include <set>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace db = platform::db;

// Each saved column gets its own name plus -Wert, so a read-back shows which column each value
// came from.
PartnerValues FullRow(PartnerKind kind, const QString& number)
{
    PartnerValues values;
    for (const QString& column : PartnerColumns(kind))
        values[column] = column + QStringLiteral("-Wert");
    // Set after the loop, so the key replaces its placeholder.
    values[PartnerColumns(kind).first()] = number;
    // The billing customer names a stored customer: here the customer itself.
    if (kind == PartnerKind::Customer)
        values[QStringLiteral("Rechnungsadresse")] = number;
    return values;
}

// The terms, price list and salesperson FullRow names, stored as their
// windows store them: a partner names only stored ones.
void SeedPartnerCodes(testsupport::TempDatabase& database)
{
    database.Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("LKond-Wert")},
                                                          {QStringLiteral("Lieferpauschale"), QStringLiteral("0.00")},
                                                          {QStringLiteral("Mwst"), QStringLiteral("20.00")}});
    database.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("ZKond-Wert")},
                                                            {QStringLiteral("Skontotage"), QStringLiteral("0")},
                                                            {QStringLiteral("Skonto"), QStringLiteral("0.00")},
                                                            {QStringLiteral("Nettotage"), QStringLiteral("30")}});
    // The price list row names article A1, so A1 is stored first.
    database.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("A1")}});
    database.Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("SonderPL-Wert")},
                                                          {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                          {QStringLiteral("Preis"), QStringLiteral("1.00")},
                                                          {QStringLiteral("Rabatt"), QStringLiteral("0")},
                                                          {QStringLiteral("Mindestmenge"), QStringLiteral("1")}});
    users::UserRecord seller;
    seller.Name = QStringLiteral("Vertreter-Wert");
    seller.Kurz = QStringLiteral("VW");
    seller.VK = QStringLiteral("1");
    // EXPECT rather than ASSERT, so a failed user save is reported but the seeding still returns
    // normally.
    EXPECT_TRUE(users::SaveUser(seller, QStringLiteral("verkauf1"), true).ok);
}

// Each test gets its own FreshDatabase member, created before the test body and destroyed after
// it; CompanyStore uses the same setup.
class PartnerStore : public testsupport::ShopCheckedTest {
protected:
    testsupport::FreshDatabase fresh;
};

class CompanyStore : public PartnerStore {};

TEST_F(PartnerStore, InsertWritesEveryColumnOfBothKinds)
{
    SeedPartnerCodes(fresh);
    for (PartnerKind kind : {PartnerKind::Customer, PartnerKind::Supplier}) {
        const PartnerWrite write = InsertPartner(kind, FullRow(kind, QStringLiteral("N1")));
        ASSERT_EQ(write.outcome, PartnerWriteOutcome::Done) << write.error.toStdString();
        const QString table = PartnerTable(kind);
        const auto rows = fresh.Rows(QStringLiteral("SELECT * FROM ") + table);
        ASSERT_EQ(rows.size(), 1u);
        int checked = 0;
        // Only saved columns are checked and counted; the table's other columns are skipped. The
        // key and Rechnungsadresse hold the number, and every other saved column holds its
        // placeholder.
        for (const auto& [column, value] : rows.front()) {
            if (column == PartnerColumns(kind).first() || column == QLatin1String("Rechnungsadresse"))
                EXPECT_EQ(value, QStringLiteral("N1")) << column.toStdString();
            else if (PartnerColumns(kind).contains(column))
                EXPECT_EQ(value, column + QStringLiteral("-Wert")) << column.toStdString();
            else
                continue;
            ++checked;
        }
        // Counting proves that each saved column arrived, not just that the values present are
        // right.
        EXPECT_EQ(checked, kind == PartnerKind::Customer ? 20 : 17);
        const PartnerRead read = ReadPartner(kind, QStringLiteral("N1"));
        EXPECT_TRUE(read.found);
        // The read-back equals the written map, so ReadPartner returns the saved columns with
        // their stored values.
        EXPECT_EQ(read.values, FullRow(kind, QStringLiteral("N1")));
    }
}

TEST_F(PartnerStore, UpdateWritesTheChangedColumnsAndMissesNoRowSilently)
{
    SeedPartnerCodes(fresh);
    ASSERT_EQ(InsertPartner(PartnerKind::Supplier, FullRow(PartnerKind::Supplier, QStringLiteral("L1"))).outcome,
              PartnerWriteOutcome::Done);
    const StoredRecordRead taken = ReadPartnerRecord(PartnerKind::Supplier, QStringLiteral("L1"));
    ASSERT_TRUE(taken.ok && taken.found);
    // The stored values are passed as both parts of the shown record, standing for a window opened
    // on the row as stored.
    const ShownRecord shown{taken.values, taken.values};
    PartnerValues changed = FullRow(PartnerKind::Supplier, QStringLiteral("L1"));
    changed[QStringLiteral("Name1")] = QStringLiteral("Neu GmbH");
    changed[QStringLiteral("Dokumente")] = QString();
    const PartnerWrite write = UpdatePartner(PartnerKind::Supplier, shown, changed);
    EXPECT_EQ(write.outcome, PartnerWriteOutcome::Done);
    // Only Name1 and Dokumente differ from the shown values, so only these two are reported as
    // changed.
    EXPECT_EQ(write.changed, (QStringList{QStringLiteral("Dokumente"), QStringLiteral("Name1")}));
    // Three bound placeholders for two changed columns: the unchanged columns are not bound.
    EXPECT_EQ(write.sql.count(QLatin1Char('?')), 3);
    EXPECT_EQ(ReadPartner(PartnerKind::Supplier, QStringLiteral("L1")).values, changed);

    // Deleted at another workstation meanwhile: nothing is written or made again.
    fresh.Execute(QStringLiteral("DELETE FROM Lieferanten"));
    // The same shown record against the emptied table gives RowGone, and the read after it shows
    // that no row was inserted instead.
    const PartnerWrite gone = UpdatePartner(PartnerKind::Supplier, shown, changed);
    EXPECT_EQ(gone.outcome, PartnerWriteOutcome::RowGone);
    EXPECT_FALSE(ReadPartner(PartnerKind::Supplier, QStringLiteral("L1")).found);
}

TEST_F(PartnerStore, InsertRefusesATakenNumber)
{
    SeedPartnerCodes(fresh);
    ASSERT_EQ(InsertPartner(PartnerKind::Customer, FullRow(PartnerKind::Customer, QStringLiteral("K1"))).outcome,
              PartnerWriteOutcome::Done);
    PartnerValues other = FullRow(PartnerKind::Customer, QStringLiteral("K1"));
    other[QStringLiteral("Name1")] = QStringLiteral("Andere");
    // The second insert with the same key is refused. The count and Name1 show the first row is
    // untouched, and the final check shows that the refusal left no transaction open on connection
    // 0.
    EXPECT_EQ(InsertPartner(PartnerKind::Customer, other).outcome, PartnerWriteOutcome::NumberTaken);
    EXPECT_EQ(fresh.Count(QStringLiteral("Kunden")), 1);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Name1 FROM Kunden")), QStringLiteral("Name1-Wert"));
    EXPECT_FALSE(db::InTransaction(0));
}

TEST_F(PartnerStore, ProposalAfterTheNumericallyHighest)
{
    bool ok = false;
    // An empty table proposes 1 and sets ok.
    EXPECT_EQ(ProposeNextPartnerNumber(PartnerKind::Customer, &ok), QStringLiteral("1")); // the first customer
    EXPECT_TRUE(ok);
    // Barverkauf has no digits and loses to any number. K0099 beats K9 by value, so the proposal
    // is K0100, with its width kept.
    for (const char* number : {"K0099", "K0098", "K9", "Barverkauf"})
        fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QString::fromLatin1(number)}});
    EXPECT_EQ(ProposeNextPartnerNumber(PartnerKind::Customer), QStringLiteral("K0100"));
    for (const char* number : {"9", "10"})
        fresh.Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QString::fromLatin1(number)}});
    // Suppliers 9 and 10: text order would pick 9, but the value picks 10 and proposes 11.
    EXPECT_EQ(ProposeNextPartnerNumber(PartnerKind::Supplier), QStringLiteral("11"));
}

TEST_F(PartnerStore, ChoiceListsReadOnlyWhatTheyShow)
{
    // Only users with VK 1 are listed, so Bert (0) and Cora (no VK) are left out. Anna's password
    // column shows that a row with other columns still yields just its name.
    fresh.Execute(QStringLiteral("DELETE FROM Benutzer"));
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Anna")},
                                              {QStringLiteral("Passwort"), QStringLiteral("geheim")},
                                              {QStringLiteral("VK"), QStringLiteral("1")}});
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Bert")},
                                              {QStringLiteral("VK"), QStringLiteral("0")}});
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Cora")}});
    fresh.Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Dora")},
                                              {QStringLiteral("VK"), QStringLiteral("1")}});
    EXPECT_EQ(ReadSalespersonNames().entries, (QStringList{QStringLiteral("Anna"), QStringLiteral("Dora")}));

    // The duplicate Gold is listed once.
    for (const char* list : {"Gold", "Silber", "Gold"})
        fresh.Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QString::fromLatin1(list)}});
    EXPECT_EQ(ReadPriceListNames().entries, (QStringList{QStringLiteral("Gold"), QStringLiteral("Silber")}));
}

TEST_F(PartnerStore, ListLimitsAndNameSearch)
{
    std::vector<testsupport::Row> customers;
    std::vector<testsupport::Row> suppliers;
    // Rows are inserted from 350 down, so table order is the reverse of number order. Supplier
    // numbers are zero-padded, L001 to L350, so text order matches value order.
    for (int i = 350; i >= 1; --i) {
        customers.push_back({{QStringLiteral("Kundennummer"), QStringLiteral("K%1").arg(i)}});
        suppliers.push_back({{QStringLiteral("LiefNr"), QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'))}});
    }
    fresh.InsertRows(QStringLiteral("Kunden"), customers);
    fresh.InsertRows(QStringLiteral("Lieferanten"), suppliers);
    const PartnerRows customerList = ReadPartnerList(PartnerKind::Customer);
    // Customers are capped at 299 rows in table order, starting with K350, and suppliers at 300
    // sorted by number. Customer rows carry 5 cells, supplier rows 4.
    ASSERT_EQ(customerList.rows.size(), 299u);
    EXPECT_EQ(customerList.rows.front().first(), QStringLiteral("K350")); // table order
    EXPECT_EQ(customerList.rows.front().size(), 5);
    const PartnerRows supplierList = ReadPartnerList(PartnerKind::Supplier);
    ASSERT_EQ(supplierList.rows.size(), 300u);
    EXPECT_EQ(supplierList.rows.front().first(), QStringLiteral("L001")); // by number
    EXPECT_EQ(supplierList.rows.back().first(), QStringLiteral("L300"));
    EXPECT_EQ(supplierList.rows.front().size(), 4);

    fresh.Execute(QStringLiteral("DELETE FROM Kunden"));
    // Search data: a literal %, a near miss for it, and meier appearing once in Name2 and once in
    // Ort, each in a different case.
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                            {QStringLiteral("Name1"), QStringLiteral("100% Bio")},
                                            {QStringLiteral("Strasse"), QStringLiteral("Hauptstr.\n1")}});
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                            {QStringLiteral("Name1"), QStringLiteral("1000 Bio")}});
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K3")},
                                            {QStringLiteral("Name2"), QStringLiteral("bei Meier")}});
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K4")},
                                            {QStringLiteral("Ort"), QStringLiteral("Meierhof")}});
    auto numbers = [](const PartnerRows& rows) {
        QStringList list;
        for (const QStringList& row : rows.rows)
            list << row.first();
        return list;
    };
    // % is matched literally: as a wildcard, 0% would also match 1000 Bio.
    EXPECT_EQ(numbers(SearchPartnersByName(PartnerKind::Customer, QStringLiteral("0%"))),
              QStringList{QStringLiteral("K1")});
    // The search ignores case and covers Name2 and Ort as well as Name1.
    EXPECT_EQ(numbers(SearchPartnersByName(PartnerKind::Customer, QStringLiteral("meier"))),
              (QStringList{QStringLiteral("K3"), QStringLiteral("K4")}));
    const PartnerRows bio = SearchPartnersByName(PartnerKind::Customer, QStringLiteral("100%"));
    ASSERT_EQ(bio.rows.size(), 1u);
    EXPECT_EQ(bio.rows.front().at(4), QStringLiteral("Hauptstr. 1")); // no line break in a cell
}

TEST_F(PartnerStore, TwoConnectionsProposeTheSameNumberButOnlyOneSavesIt)
{
    SeedPartnerCodes(fresh);
    // A second connection, 1, opens the same file, standing for another workstation.
    ASSERT_TRUE(db::OpenDatabase(1, fresh.file()));
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0099")}});
    // Both propose before either saves, so both see K0099 and propose K0100.
    const QString first = ProposeNextPartnerNumber(PartnerKind::Customer, nullptr, 0);
    const QString second = ProposeNextPartnerNumber(PartnerKind::Customer, nullptr, 1);
    EXPECT_EQ(first, QStringLiteral("K0100"));
    EXPECT_EQ(second, first);
    EXPECT_EQ(InsertPartner(PartnerKind::Customer, FullRow(PartnerKind::Customer, first), 0).outcome,
              PartnerWriteOutcome::Done);
    // Connection 1 saving the same number is refused rather than overwriting or duplicating it.
    // Its next proposal sees K0100 and gives K0101.
    EXPECT_EQ(InsertPartner(PartnerKind::Customer, FullRow(PartnerKind::Customer, second), 1).outcome,
              PartnerWriteOutcome::NumberTaken);
    EXPECT_EQ(ProposeNextPartnerNumber(PartnerKind::Customer, nullptr, 1), QStringLiteral("K0101"));
    db::CloseDatabase(1);
    // Two rows: the seeded K0099 and the one K0100 that was saved.
    EXPECT_EQ(fresh.Count(QStringLiteral("Kunden")), 2);
}

// One workstation of the race below: proposes and saves customers in a
// loop against the database named in the environment and prints one line
// per save ("done", "taken" or "failed <error>").
TEST(PartnerRace, Worker)
{
    // Skipped unless this process was started as a worker.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of PartnerStore.TwoProcessesProposeAndSaveAtOnce";
    // If the database cannot be opened, the worker fails and prints no lines.
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Each of the 40 rounds prints exactly one line, so the parent expects 80 from two workers; a
    // failed proposal still prints its line but saves nothing.
    for (int i = 0; i < 40; ++i) {
        bool ok = false;
        const QString number = ProposeNextPartnerNumber(PartnerKind::Customer, &ok);
        if (!ok) {
            std::cout << "failed proposal " << db::LastDatabaseError(0).toStdString() << std::endl;
            continue;
        }
        const PartnerWrite write = InsertPartner(PartnerKind::Customer, FullRow(PartnerKind::Customer, number));
        switch (write.outcome) {
        case PartnerWriteOutcome::Done: std::cout << "done " << number.toStdString() << std::endl; break;
        case PartnerWriteOutcome::NumberTaken: std::cout << "taken " << number.toStdString() << std::endl; break;
        default: std::cout << "failed " << write.error.toStdString() << std::endl; break;
        }
    }
    // Connection 0 is closed so the worker leaves the file free when it exits.
    db::CloseDatabase(0);
}

TEST_F(PartnerStore, TwoProcessesProposeAndSaveAtOnce)
{
    SeedPartnerCodes(fresh);
    fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0001")}});
    fresh.Close(); // the two workstations open the file as the program does

    // Both workers get the same start value, so their loops overlap.
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("PartnerRace.Worker"), fresh.file(), start));
    int done = 0;
    int taken = 0;
    std::set<QString> saved;
    // Each done line strips its 5-character prefix; set::insert returns false for a number already
    // seen, which would mean both workers stored the same number.
    for (const QString& line : workstations.WaitForLines()) {
        if (line.startsWith(QStringLiteral("taken ")))
            ++taken;
        if (line.startsWith(QStringLiteral("done "))) {
            ++done;
            EXPECT_TRUE(saved.insert(line.mid(5)).second) << "saved twice: " << line.toStdString();
        }
    }
    // Reopened, because the file was closed for the workers.
    ASSERT_TRUE(fresh.Reopen());
    RecordProperty("saved", done);
    RecordProperty("refused", taken);
    EXPECT_EQ(done + taken, 80); // every save either stored its number or was refused
    // Plus 1 for the seeded K0001. A distinct count equal to the row count shows that no number
    // was stored twice.
    EXPECT_EQ(fresh.Count(QStringLiteral("Kunden")), done + 1);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT COUNT(DISTINCT Kundennummer) FROM Kunden")),
              QString::number(done + 1));
    // A refusal meets a number the other workstation stored.
    EXPECT_LE(taken, done);
}

TEST_F(CompanyStore, SaveUpdatesTheOneRowByCountAndInsertsWithDatum)
{
    // Datum as written at installation, compared after the update.
    const QString installed = fresh.Value(QStringLiteral("SELECT Datum FROM Firmenstamm"));
    ASSERT_FALSE(installed.isEmpty());
    CompanyDataRecord row;
    row.Name1 = QStringLiteral("Muster GmbH");
    row.IBAN2 = QStringLiteral("AT12");
    row.Logo = QStringLiteral("logo.png");
    row.Steuernummer = QStringLiteral("123/456");
    const CompanyRead installedRow = ReadCompanyRow();
    ASSERT_TRUE(installedRow.ok);
    const RecordValues shown = CompanyRecord(installedRow.row);
    // Saving with the stored values shown updates the single row and keeps the installed Datum;
    // the date passed is not written.
    CompanySave save = SaveCompanyRow(row, QStringLiteral("01.02.2026 10:00:00"), {shown, shown});
    EXPECT_EQ(save.outcome, CompanySaveOutcome::Updated);
    EXPECT_EQ(fresh.Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Datum FROM Firmenstamm")), installed);
    const CompanyRead read = ReadCompanyRow();
    EXPECT_EQ(read.row.Name1, QStringLiteral("Muster GmbH"));
    EXPECT_EQ(read.row.IBAN2, QStringLiteral("AT12"));
    EXPECT_EQ(read.row.Logo, QStringLiteral("logo.png"));
    EXPECT_EQ(read.row.Steuernummer, QStringLiteral("123/456"));

    // A row whose date was lost is still the company's row: updated, never a second one.
    fresh.Execute(QStringLiteral("UPDATE Firmenstamm SET Datum = ''"));
    row.Name1 = QStringLiteral("Muster AG");
    const RecordValues saved = CompanyRecord(ReadCompanyRow().row);
    // The garbage date passed here is not stored either, since this is an update and not an
    // insert.
    EXPECT_EQ(SaveCompanyRow(row, QStringLiteral("x"), {saved, saved}).outcome, CompanySaveOutcome::Updated);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")), QStringLiteral("Muster AG"));
    EXPECT_EQ(fresh.Count(QStringLiteral("Firmenstamm")), 1);

    fresh.Execute(QStringLiteral("DELETE FROM Firmenstamm"));
    // With no row left and an empty shown record, the save inserts and stores the given date as
    // Datum.
    save = SaveCompanyRow(row, QStringLiteral("01.02.2026 10:00:00"), {});
    EXPECT_EQ(save.outcome, CompanySaveOutcome::Inserted);
    EXPECT_EQ(fresh.Count(QStringLiteral("Firmenstamm")), 1);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Datum FROM Firmenstamm")), QStringLiteral("01.02.2026 10:00:00"));
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Name1 FROM Firmenstamm")), QStringLiteral("Muster AG"));
    // CompanyRowDatum reads a date from the newly inserted row.
    EXPECT_FALSE(CompanyRowDatum().isEmpty());
}

} // namespace
