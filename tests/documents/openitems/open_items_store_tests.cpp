// The open-items store against a real database: invoices read with their
// payment terms (a missing terms row gives empty terms and keeps the
// invoice), payments raised inside the update and booked all or nothing,
// two workstations paying one invoice at once, and the dunning levels
// stored all or nothing.
#include "app/documents/openitems/open_items_store.h"
#include "platform/db/database.h"
#include "tests/support/app/stored_document.h"
#include "tests/support/db/shop_checked_test.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/money_text.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <iostream>
#include <optional>

namespace {

using namespace vendrana::documents::openitems;
namespace db = platform::db;
using testsupport::Row;

void AddInvoice(testsupport::TempDatabase& fresh, const char* no, const char* customer, const char* zk,
                const char* inklusive, const char* zahlung, const char* status = "offen")
{
    // An invoice nobody paid yet has no Zahlung: the program leaves it NULL.
    Row row{{QStringLiteral("BelegNr"), QString::fromUtf8(no)},
            {QStringLiteral("Kundennummer"), QString::fromUtf8(customer)},
            {QStringLiteral("Datum"), QStringLiteral("01.03.2024")},
            {QStringLiteral("ZK"), QString::fromUtf8(zk)},
            {QStringLiteral("Inklusive"), QString::fromUtf8(inklusive)},
            {QStringLiteral("Status"), QString::fromUtf8(status)}};
    if (zahlung)
        row.push_back({QStringLiteral("Zahlung"), QString::fromUtf8(zahlung)});
    fresh.Insert(QStringLiteral("Rechnung_Head"), row);
}

class OpenItemsStore : public testsupport::ShopCheckedTest {
protected:
    void SetUp() override
    {
        // The invoices as the desk stores them (a service at no VAT, so
        // that the totals are round) and paid in the open items as they
        // book payments: 1 of 100.00 with 40.00 paid, 3 naming terms that
        // do not exist with 10.50 paid, 4 of 70.00 paid in full, 2 of K2
        // unpaid.
        for (const char* customer : {"K1", "K2"})
            fresh.Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QString::fromUtf8(customer)},
                                                    {QStringLiteral("Name1"), QStringLiteral("Kunde")}});
        fresh.Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("8/3/30")},
                                                             {QStringLiteral("Skontotage"), QStringLiteral("8")},
                                                             {QStringLiteral("Skonto"), QStringLiteral("3")},
                                                             {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        fresh.Insert(QStringLiteral("Artikel"), {{QStringLiteral("Artikelnummer"), QStringLiteral("D")},
                                                 {QStringLiteral("Artikelbezeichnung"), QStringLiteral("Montage")},
                                                 {QStringLiteral("ME"), QStringLiteral("Std")},
                                                 {QStringLiteral("Mindestbestand"), QStringLiteral("kein Bestand")}});
        Invoice("1", "K1", "8/3/30", "100");
        Invoice("2", "K2", "8/3/30", "20");
        Invoice("3", "K1", "gibt es nicht", "50");
        Invoice("4", "K1", "8/3/30", "70");
        Paid("1", "40", "100");
        Paid("3", "10.50", "50");
        Paid("4", "70", "70");
        seededPayments = fresh.Count(QStringLiteral("Zahlungseingang"));
    }
    void Invoice(const char* no, const char* customer, const char* zk, const char* total)
    {
        ASSERT_EQ(testsupport::StoreDocument({.kind = vendrana::DocumentKind::Invoice, .partner = QString::fromUtf8(customer),
                                              .date = QStringLiteral("01.03.2024"), .number = QString::fromUtf8(no),
                                              .paymentTerm = QString::fromUtf8(zk)},
                                             {{.article = QStringLiteral("D"), .text = QStringLiteral("Montage"),
                                               .price = QString::fromUtf8(total), .vat = QStringLiteral("0")}}),
                  QString::fromUtf8(no));
    }
    void Paid(const char* no, const char* payment, const char* open)
    {
        const BookingOutcome paid = StorePayments(
            0, {{QString::fromUtf8(no), M(payment), M("0"), M(open) - M(payment), QString(), M(open)}},
            QStringLiteral("ZB-1"), QStringLiteral("02.03.2024"), 2);
        ASSERT_TRUE(paid.ok) << paid.error.toStdString();
    }
    QString Head(const char* no, const char* column)
    {
        return fresh.Value(QStringLiteral("SELECT %1 FROM Rechnung_Head WHERE BelegNr = ?").arg(QString::fromUtf8(column)),
                           {QString::fromUtf8(no)});
    }
    testsupport::FreshDatabase fresh;
    int seededPayments = 0;
};

TEST_F(OpenItemsStore, InvoicesKeepAMissingTermsRow)
{
    const InvoiceRows ofK1 = ReadInvoicesOfCustomer(0, QStringLiteral("K1"));
    ASSERT_TRUE(ofK1.ok);
    ASSERT_EQ(ofK1.rows.size(), 3u);
    EXPECT_EQ(ofK1.rows[0].BelegNr, QStringLiteral("1"));
    EXPECT_EQ(ofK1.rows[0].Skonto, QStringLiteral("3"));
    EXPECT_EQ(ofK1.rows[1].BelegNr, QStringLiteral("3"));
    EXPECT_EQ(ofK1.rows[1].Nettotage, QString());
    EXPECT_EQ(ofK1.rows[1].Zahlung, QStringLiteral("10.50"));

    const InvoiceRows open = ReadOpenInvoicesByCustomer(0);
    ASSERT_EQ(open.rows.size(), 3u);
    EXPECT_EQ(open.rows[0].Kundennummer, QStringLiteral("K1"));
    EXPECT_EQ(open.rows[2].Kundennummer, QStringLiteral("K2"));
    EXPECT_EQ(ReadOpenInvoicesByCustomer(0, QStringLiteral("K2")).rows.size(), 1u);
    EXPECT_EQ(ReadInvoice(0, QStringLiteral("3")).rows.size(), 1u);
    EXPECT_TRUE(ReadInvoice(0, QStringLiteral("99")).rows.empty());
}

TEST_F(OpenItemsStore, PaymentsRaiseTheStoredSum)
{
    const BookingOutcome outcome =
        StorePayments(0, {{QStringLiteral("1"), M("60"), M("0"), M("0"), QStringLiteral("erledigt"), M("60")},
                          {QStringLiteral("3"), M("1"), M("0.5"), M("38"), QStringLiteral("offen"), M("39.50")}},
                      QStringLiteral("ZB-7"), QStringLiteral("11.03.2024"), 2);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(Head("1", "Zahlung"), QStringLiteral("100.00"));
    EXPECT_EQ(Head("1", "Status"), QStringLiteral("erledigt"));
    EXPECT_EQ(Head("3", "Zahlung"), QStringLiteral("11.50"));
    EXPECT_EQ(Head("3", "Status"), QStringLiteral("offen"));
    const auto rows = fresh.Rows(QStringLiteral("SELECT BelegNr, Datum, RechnungNr, Zahlungsbetrag, Skonto "
                                                "FROM Zahlungseingang WHERE BelegNr = 'ZB-7' ORDER BY rowid"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{{"BelegNr", "ZB-7"}, {"Datum", "11.03.2024"}, {"RechnungNr", "1"},
                            {"Zahlungsbetrag", "60.00"}, {"Skonto", "0.00"}}));
    // Invoice 3 stays open with 38.00: a payment that leaves a rest records
    // no discount, whatever the booking handed over.
    EXPECT_EQ(rows[1].at(4).second, QStringLiteral("0.00"));
}

// A payment booked while an amount takes no decimals, on an invoice paid
// while it took two (on another workstation, or before the options were
// changed): what was paid stays the sum of its payments, every decimal an
// earlier payment brought kept (it became 42 of 41.55).
TEST_F(OpenItemsStore, APaymentWithFewerDecimalsKeepsThePaidSumOfItsPayments)
{
    Paid("1", "0.55", "60");
    ASSERT_EQ(Head("1", "Zahlung"), QStringLiteral("40.55"));
    const BookingOutcome outcome =
        StorePayments(0, {{QStringLiteral("1"), M("1"), M("0"), M("58"), QStringLiteral("offen"), M("59")}},
                      QStringLiteral("ZB-7"), QStringLiteral("11.03.2024"), 0);
    ASSERT_TRUE(outcome.ok) << outcome.error.toStdString();
    EXPECT_EQ(Head("1", "Zahlung"), QStringLiteral("41.55"));
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Zahlungsbetrag FROM Zahlungseingang WHERE BelegNr = 'ZB-7'")),
              QStringLiteral("1"));
}

TEST_F(OpenItemsStore, AFailedBookingBooksNothing)
{
    // The second invoice was deleted meanwhile.
    BookingOutcome outcome = StorePayments(
        0, {{QStringLiteral("1"), M("60"), M("0"), M("0"), QStringLiteral("erledigt"), M("60")},
            {QStringLiteral("9"), M("5"), M("0"), M("0"), QStringLiteral("erledigt"), M("5")}},
                                           QStringLiteral("ZB-8"), QStringLiteral("11.03.2024"), 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.invoiceGone);
    EXPECT_EQ(outcome.failedInvoice, QStringLiteral("9"));
    EXPECT_EQ(Head("1", "Zahlung"), QStringLiteral("40.00"));
    EXPECT_EQ(Head("1", "Status"), QStringLiteral("offen"));
    EXPECT_EQ(fresh.Count(QStringLiteral("Zahlungseingang")), seededPayments);

    // The payment row cannot be written: the invoice keeps its sum.
    ASSERT_TRUE(fresh.Execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Zahlungseingang "
                                             "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    outcome = StorePayments(0, {{QStringLiteral("1"), M("60"), M("0"), M("0"), QStringLiteral("erledigt"), M("60")}},
                            QStringLiteral("ZB-9"),
                            QStringLiteral("11.03.2024"), 2);
    EXPECT_FALSE(outcome.ok);
    EXPECT_TRUE(outcome.paymentRowFailed);
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("gesperrt")));
    EXPECT_EQ(Head("1", "Zahlung"), QStringLiteral("40.00"));
}

TEST_F(OpenItemsStore, DunningLevelsAllOrNothing)
{
    LevelOutcome outcome = StoreDunningLevels(0, {{QStringLiteral("1"), QStringLiteral("1")},
                                                  {QStringLiteral("3"), QStringLiteral("2")}});
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(Head("1", "Mahnstufe"), QStringLiteral("1"));
    EXPECT_EQ(Head("3", "Mahnstufe"), QStringLiteral("2"));
    outcome = StoreDunningLevels(0, {{QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("9"), QStringLiteral("1")}});
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.failedInvoice, QStringLiteral("9"));
    EXPECT_EQ(Head("1", "Mahnstufe"), QStringLiteral("1"));
}

TEST_F(OpenItemsStore, SettingsLabelsAndAddress)
{
    fresh.Execute(QStringLiteral("UPDATE Einstellungen SET Mahnspesen = '5,50', Verzugszinsen = '8,5'"));
    const DunningSettings s = ReadDunningSettings(0);
    EXPECT_EQ(s.Mahnspesen, QStringLiteral("5,50"));
    EXPECT_EQ(StoredNumber(s.Verzugszinsen), M("8.5"));
    const LabelsRead labels = ReadPrintLabels(0);
    ASSERT_TRUE(labels.ok);
    EXPECT_TRUE(labels.labels.count(QStringLiteral("Mahnspesen")));
}

// One workstation of PaymentRace.TwoWorkstationsPayOneInvoice.
TEST(PaymentRace, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of PaymentRace.TwoWorkstationsPayOneInvoice";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    // Each part payment is booked against the open amount read just before,
    // as the window shows it; when the other workstation was faster the
    // list is read again and the payment booked anew.
    for (int i = 0; i < 50; ++i) {
        for (int attempt = 0; attempt < 1000; ++attempt) {
            const InvoiceRows read = ReadInvoice(0, QStringLiteral("1"));
            if (!read.ok || read.rows.empty()) {
                std::cout << "failed read " << read.error.toStdString() << std::endl;
                break;
            }
            const BookingOutcome outcome =
                StorePayments(0, {{QStringLiteral("1"), M("1"), M("0"), M("1"), QStringLiteral("offen"),
                                   OpenAmount(read.rows.front(), 2)}},
                              QStringLiteral("ZB"), QStringLiteral("11.03.2024"), 2);
            if (outcome.changedMeanwhile)
                continue;
            std::cout << (outcome.ok ? "booked" : "failed ") << outcome.error.toStdString() << std::endl;
            break;
        }
    }
    db::CloseDatabase(0);
}

TEST(PaymentRace, TwoWorkstationsPayOneInvoice)
{
    testsupport::FreshDatabase fresh;
    AddInvoice(fresh, "1", "K1", "", "1000.00", nullptr);
    fresh.Close();
    const qint64 start = testsupport::WorkerProcesses::StartTogether();
    testsupport::WorkerProcesses workstations;
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(workstations.StartOn(QStringLiteral("PaymentRace.Worker"), fresh.file(), start));
    int booked = 0;
    for (const QString& line : workstations.WaitForLines())
        booked += line.startsWith(QStringLiteral("booked"));
    ASSERT_TRUE(fresh.Reopen());
    EXPECT_EQ(booked, 100);
    EXPECT_EQ(fresh.Value(QStringLiteral("SELECT Zahlung FROM Rechnung_Head WHERE BelegNr = '1'")),
              QStringLiteral("100.00"));
    EXPECT_EQ(fresh.Count(QStringLiteral("Zahlungseingang")), 100);
}

// One workstation of PaymentRace.TwoWorkstationsPayTheSameInvoices: it reads
// the open amount of every invoice as its window lists it, waits until the
// other workstation has read them too (a file per workstation in
// `VENDRANA_PAY_BARRIER`), then books `VENDRANA_PAY_AMOUNTS` against what it
// read, one invoice after the other, each once both have finished the one
// before (a file per workstation and invoice), so that the two meet on
// every invoice. The barrier keeps a workstation that started late on a
// busy machine from reading what the other one booked.
TEST(PaymentRace, ContestingWorker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of PaymentRace.TwoWorkstationsPayTheSameInvoices";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString barrier = qEnvironmentVariable("VENDRANA_PAY_BARRIER");
    const QStringList amounts = qEnvironmentVariable("VENDRANA_PAY_AMOUNTS").split(QLatin1Char(','));
    std::vector<std::optional<Money>> shown;
    for (int k = 0; k < amounts.size(); ++k) {
        const InvoiceRows read = ReadInvoice(0, QString::number(k + 1));
        if (!read.ok || read.rows.empty()) {
            std::cout << "failed read " << read.error.toStdString() << std::endl;
            shown.push_back(std::nullopt);
            continue;
        }
        shown.push_back(OpenAmount(read.rows.front(), 2));
    }
    // Step 0: both have read; step k: both have finished invoice k.
    const QString pid = QString::number(QCoreApplication::applicationPid());
    const auto finished = [&](int step) {
        QFile mark(barrier + QStringLiteral("/") + QString::number(step) + QLatin1Char('-') + pid);
        return mark.open(QIODevice::WriteOnly);
    };
    const auto bothFinished = [&](int step) {
        const QStringList marks = {QString::number(step) + QStringLiteral("-*")};
        const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + 120000;
        while (QDir(barrier).entryList(marks, QDir::Files).size() < 2 && QDateTime::currentMSecsSinceEpoch() < deadline)
            QThread::msleep(1);
    };
    ASSERT_TRUE(finished(0));
    for (int k = 0; k < amounts.size(); ++k) {
        bothFinished(k);
        const QString invoice = QString::number(k + 1);
        if (!shown[static_cast<size_t>(k)]) {
            ASSERT_TRUE(finished(k + 1));
            continue;
        }
        const Money seen = *shown[static_cast<size_t>(k)];
        const Money payment = M(amounts.at(k).toUtf8().constData());
        const BookingOutcome outcome = StorePayments(
            0, {{invoice, payment, M("0"), seen - payment, QString(), seen}}, QStringLiteral("ZB"),
            QStringLiteral("11.03.2024"), 2);
        if (outcome.changedMeanwhile)
            std::cout << "refused" << std::endl;
        else if (outcome.ok)
            std::cout << "done" << std::endl;
        else
            std::cout << "failed " << outcome.error.toStdString() << std::endl;
        ASSERT_TRUE(finished(k + 1));
    }
    db::CloseDatabase(0);
}

// Two workstations pay the same invoices at the same moment, each against
// the open amount its window showed: on each invoice exactly one booking
// goes through, the other is refused; the paid sum is never the sum of
// both, and the status follows from what was booked.
TEST(PaymentRace, TwoWorkstationsPayTheSameInvoices)
{
    testsupport::FreshDatabase fresh;
    constexpr int kInvoices = 6;
    for (int k = 1; k <= kInvoices; ++k)
        AddInvoice(fresh, QString::number(k).toUtf8().constData(), "K1", "", "100.00", nullptr);
    fresh.Close();
    QTemporaryDir barrier;
    ASSERT_TRUE(barrier.isValid());
    // The first workstation pays every invoice in full; the second pays the
    // first three in full and 30.00 of the others.
    const std::vector<QString> amounts = {QStringLiteral("100,100,100,100,100,100"),
                                          QStringLiteral("100,100,100,30,30,30")};
    testsupport::WorkerProcesses workers;
    for (const QString& list : amounts)
        ASSERT_TRUE(workers.StartOn(QStringLiteral("PaymentRace.ContestingWorker"), fresh.file(), 0,
                                    {{QStringLiteral("VENDRANA_PAY_BARRIER"), barrier.path()},
                                     {QStringLiteral("VENDRANA_PAY_AMOUNTS"), list}}));
    EXPECT_EQ(workers.WaitForDone(), kInvoices);
    ASSERT_TRUE(fresh.Reopen());
    for (int k = 1; k <= kInvoices; ++k) {
        const QString invoice = QString::number(k);
        EXPECT_EQ(fresh.Value(QStringLiteral("SELECT COUNT(*) FROM Zahlungseingang WHERE RechnungNr = ?"), {invoice}),
                  QStringLiteral("1"))
            << k;
        const QString paid = fresh.Value(QStringLiteral("SELECT Zahlung FROM Rechnung_Head WHERE BelegNr = ?"), {invoice});
        const QString status = fresh.Value(QStringLiteral("SELECT Status FROM Rechnung_Head WHERE BelegNr = ?"), {invoice});
        const QString booked = fresh.Value(QStringLiteral("SELECT Zahlungsbetrag FROM Zahlungseingang WHERE RechnungNr = ?"),
                                           {invoice});
        EXPECT_EQ(paid, booked) << k;
        EXPECT_TRUE(paid == QStringLiteral("100.00") || paid == QStringLiteral("30.00")) << k << " " << paid.toStdString();
        EXPECT_EQ(status, paid == QStringLiteral("100.00") ? QStringLiteral("erledigt") : QStringLiteral("offen")) << k;
    }
}

}  // namespace
