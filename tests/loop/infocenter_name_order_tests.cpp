// The InfoCenter's document lists order names as every list of the program
// does, in the German alphabet ("adler" before "Zebra", "Ärzte" among the A,
// "Łukasz" among the L, "Zubehör" beside "zubehör"), read a page at a time
// in SQL by the keys the heads keep: heads written by every road (the
// desk, a conversion, the import, the till), a name changed at another
// workstation, and heads an older release wrote without their keys.
#include "app/base/document_kinds.h"
#include "app/base/list_sort_keys.h"
#include "app/base/windows/shell.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/pos/till_store.h"
#include "app/shell/data_transfer_store.h"
#include "app/shell/guarded_data.h"
#include "platform/db/database.h"
#include "platform/db/sql_keys.h"
#include "platform/text/name_order.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_list_source.h"
#include "tests/loop/loop_fixture.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/utf8_text.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>

namespace {

using namespace vendrana;
using namespace looptest;
namespace db = platform::db;
namespace ui = platform::ui;

constexpr int kInvoiceTab = 4;
constexpr int kInvoiceList = 3150;
constexpr int kCustomerColumn = 3; // "Kunde": the head's address

QStringList InNameOrder(QStringList names)
{
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return platform::CompareNames(a, b) < 0; });
    return names;
}

// An invoice as the desk's window saves it, with the address `address`.
QString SaveInvoice(const QString& address)
{
    return testsupport::StoreDocument(
        {.kind = DocumentKind::Invoice, .partner = S("K1"), .date = S("01.02.2026"), .address = address}, {});
}

// The heads of `table` whose list keys are not those of their names (NULL
// included): none after any road of the program wrote them.
int HeadsWithoutTheirKeys(const QString& table)
{
    int count = 0;
    for (const ListSortKey& key : ListSortKeysOf(table))
        count += db::QueryValue(0, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 IS NOT %3")
                                       .arg(table, key.keyColumn, db::NameKeySql(key.column)))
                     .toInt();
    return count;
}

class InfoCenterNameOrderTest : public LoopTest {
protected:
    // Every invoice ("Alle anzeigen"), ordered by a click on the title of
    // the customer's column (twice: descending); the column as shown.
    static QStringList ListedByCustomer(bool descending = false)
    {
        scenario::ChooseTab(820, kInvoiceTab);
        Run();
        scenario::Click(846);
        Run();
        EXPECT_TRUE(ui::ListHasRowSource(kInvoiceList));
        scenario::ClickListHeader(kInvoiceList, kCustomerColumn);
        if (descending)
            scenario::ClickListHeader(kInvoiceList, kCustomerColumn);
        return scenario::Column(kInvoiceList, kCustomerColumn);
    }
};

// Names of the German alphabet and beyond, ascending and descending, as
// the user sees them; a head an older release wrote (no keys) and a name an
// older release changed (its key left as it was) take their places too.
TEST_F(InfoCenterNameOrderTest, TheCustomerColumnListsNamesInTheGermanAlphabet)
{
    const QStringList saved{S("Zebra"),  S("adler"),   S("Ärzte"), S("Łukasz"),  S("Zubehör"), S("zubehör"),
                            S("Bauer"),  S("Müller"),  S("Muller"), S("Anna 😀"), S("Αθήνα"),   S("Straße")};
    for (const QString& name : saved)
        ASSERT_FALSE(SaveInvoice(name).isEmpty());
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0);
    // An older release's workstation: a head of its own under the next
    // number, and a name changed.
    ASSERT_TRUE(db->Execute(S("UPDATE Einstellungen SET RE_BelegNr = '13'")));
    ASSERT_TRUE(db->Execute(S("INSERT INTO Rechnung_Head (BelegNr, Datum, Kundennummer, Adresse, Status) "
                              "VALUES ('13', '01.02.2026', 'K1', 'Lukas', 'offen')")));
    ASSERT_TRUE(db->Execute(S("UPDATE Rechnung_Head SET Adresse = 'Öztürk' WHERE Adresse = 'Bauer'")));

    const QString marks = S("SELECT group_concat(Aenderung) FROM Rechnung_Head");
    const QString marksBefore = db->Value(marks);

    QStringList expected = saved;
    expected.removeAll(S("Bauer"));
    expected << S("Lukas") << S("Öztürk");
    expected = InNameOrder(expected);
    EXPECT_EQ(expected.mid(0, 5), (QStringList{S("adler"), S("Anna 😀"), S("Ärzte"), S("Lukas"), S("Łukasz")}));
    EXPECT_EQ(ListedByCustomer(), expected);
    QStringList descending = expected;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(ListedByCustomer(true), descending);
    // The list computed the keys the older release left out, once, and
    // changed no document by it (a window holding one may still save it).
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0);
    EXPECT_EQ(db->Value(marks), marksBefore);
}

// While another workstation writes, the list orders heads an older
// release left without keys by the name order itself, without waiting;
// the next order after that computes their keys.
TEST_F(InfoCenterNameOrderTest, HeadsWithoutKeysAreOrderedAlikeWhileTheFileIsBusy)
{
    for (const char* name : {"Zebra", "Łukasz", "adler"})
        ASSERT_FALSE(SaveInvoice(S(name)).isEmpty());
    ASSERT_TRUE(db->Execute(S("UPDATE Rechnung_Head SET Adresse = 'Ärzte' WHERE Adresse = 'Zebra'")));
    constexpr int kOther = 7;
    ASSERT_TRUE(db::OpenDatabase(kOther, db->file()));
    ASSERT_TRUE(db::ExecuteUpdate(kOther, S("BEGIN IMMEDIATE")));
    EXPECT_EQ(ListedByCustomer(), (QStringList{S("adler"), S("Ärzte"), S("Łukasz")}));
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 1) << "the busy file kept the key unknown";
    ASSERT_TRUE(db::ExecuteUpdate(kOther, S("COMMIT")));
    db::CloseDatabase(kOther);
    EXPECT_EQ(ListedByCustomer(true), (QStringList{S("Łukasz"), S("Ärzte"), S("adler")}));
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0);
}

// The other workstation: changes the address of the invoice named in the
// variable through the desk's store, and one as an older release does.
TEST(InvoiceRenamedElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as the other workstation of the renamed-invoice test";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    documents::HeadValues values;
    values.partnerNo = S("K1");
    values.Datum = S("01.02.2026");
    values.Adresse = S("Ärzte Zentrum");
    const documents::HeadChange changed = documents::SaveChangedHead(
        DocumentKind::Invoice, qEnvironmentVariable("VENDRANA_INVOICE"), values, 2, std::nullopt, std::nullopt);
    std::cout << (changed.outcome == documents::HeadChangeOutcome::Saved ? "done" : "failed head change") << std::endl;
    std::cout << (db::ExecuteUpdate(0, S("UPDATE Rechnung_Head SET Adresse = 'Łódź' WHERE Adresse = 'Mann'"))
                      ? "done"
                      : "failed older release")
              << std::endl;
    db::CloseDatabase(0);
}

// Names changed at another workstation move to their places when the list
// is ordered again: one by this release's desk, one by an older release.
TEST_F(InfoCenterNameOrderTest, ANameChangedAtAnotherWorkstationTakesItsPlace)
{
    const QString zebra = SaveInvoice(S("Zebra"));
    for (const char* name : {"Bauer", "Mann", "Zubehör"})
        ASSERT_FALSE(SaveInvoice(S(name)).isEmpty());
    EXPECT_EQ(ListedByCustomer(), (QStringList{S("Bauer"), S("Mann"), S("Zebra"), S("Zubehör")}));

    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(S("InvoiceRenamedElsewhere.Worker"), db->file(), 0, {{S("VENDRANA_INVOICE"), zebra}}));
    ASSERT_EQ(other.WaitForDone(), 2);
    EXPECT_EQ(ListedByCustomer(), (QStringList{S("Ärzte Zentrum"), S("Bauer"), S("Łódź"), S("Zubehör")}));
}

// Heads written by each road that writes a name carry the keys of their
// names straight after the write (the desk's new and changed head, the
// conversion's new head, the import, the till's customer on a receipt), and
// the list shows them in one order.
TEST_F(InfoCenterNameOrderTest, HeadsOfEveryRoadCarryTheirKeysAndSortAlike)
{
    const QString changed = SaveInvoice(S("Zebra"));
    documents::HeadValues values;
    values.partnerNo = S("K1");
    values.Datum = S("01.02.2026");
    values.Adresse = S("zubehör");
    ASSERT_EQ(documents::SaveChangedHead(DocumentKind::Invoice, changed, values, 2, std::nullopt, std::nullopt).outcome,
              documents::HeadChangeOutcome::Saved);
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0) << "desk";

    const QString note = testsupport::StoreDocument(
        {.kind = DocumentKind::DeliveryNote, .partner = S("K1"), .date = S("01.02.2026"), .address = S("Łukasz")},
        {{.article = S("A1"), .text = S("Ware"), .quantity = S("1"), .price = S("10")}});
    ASSERT_FALSE(note.isEmpty());
    documents::FollowUpRequest request;
    request.source = DocumentKind::DeliveryNote; // its first follow-up: the invoice
    request.sourceNumbers = {note};
    request.headNumber = note;
    request.date = S("02.02.2026");
    request.qtyDecimals = 2;
    request.amountDecimals = 2;
    const documents::FollowUpResult converted = documents::CreateFollowUpDocument(request);
    ASSERT_EQ(converted.outcome, documents::FollowUpOutcome::Created) << converted.error.toStdString();
    ASSERT_EQ(converted.target, DocumentKind::Invoice);
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0) << "conversion";

    QTemporaryDir dir;
    const QString path = dir.path() + S("/koepfe.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xEF\xBB\xBF") + S("BelegNr;Datum;Kundennummer;Adresse\r\n"
                                                   "700;03.02.2026;K1;Ärzte\r\n701;03.02.2026;K1;adler\r\n")
                                                     .toUtf8());
    }
    const QStringList header{S("BelegNr"), S("Datum"), S("Kundennummer"), S("Adresse")};
    const transfer::ImportFile file = transfer::ReadImportFile(path, header, S("Rechnung_Head"));
    ASSERT_EQ(file.failedLine, 0) << file.problem.toStdString();
    const transfer::ImportResult imported =
        transfer::ImportRecords(0, S("Rechnung_Head"), file.header, file.records, DataRights::Every());
    ASSERT_TRUE(imported.ok) << imported.error.toStdString();
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Rechnung_Head")), 0) << "import";

    const QString receipt = testsupport::StoreDocument(
        {.kind = DocumentKind::CashSale, .partner = S("K1"), .date = S("01.02.2026"), .user = S("Chef")}, {});
    ASSERT_FALSE(receipt.isEmpty());
    QString error;
    ASSERT_TRUE(pos::UpdateReceiptPartner(KindInfo(DocumentKind::CashSale).code, receipt, S("K1"), S("Öztürk"), &error))
        << error.toStdString();
    EXPECT_EQ(HeadsWithoutTheirKeys(S("Barverkauf_Head")), 0) << "till";

    EXPECT_EQ(ListedByCustomer(), (QStringList{S("adler"), S("Ärzte"), S("Łukasz"), S("zubehör")}));
}

} // namespace
