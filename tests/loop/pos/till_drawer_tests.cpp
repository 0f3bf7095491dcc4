// The drawer's level equals the money in it: a receipt moves the level only
// when it is paid. A receipt left unpaid (operator switch, the Ende key, a
// killed till) stays out of the level, the cash book and the takings, and the
// till starts a new receipt; counting the drawer while another till has a
// receipt open finds no difference. Two tills are two processes on one file.
#include "tests/loop/pos/till_fixture.h"

#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/pos/cash_windows.h"
#include "app/pos/operator_switch.h"
#include "platform/db/database.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <iostream>

namespace {

using namespace tilltest;
using platform::Money;

const char kDbVariable[] = "VENDRANA_TILL_DRAWER_DB";
const char kPayVariable[] = "VENDRANA_TILL_DRAWER_PAY";

class TillDrawer : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        db->Execute(S("DELETE FROM Barzahlung"));
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Kanne', VK = '20.00', ArtWG = 'WG0' WHERE Artikelnummer = 'A1'"));
        db->Insert(S("Warengruppen"), {{S("WG"), S("WG0")}, {S("WGMwst"), S("0")}});
        db->Insert(S("Barzahlung"), {{S("BelegNr"), S("Einlage")}, {S("Datum"), Today()}, {S("Zahlungsbetrag"), S("100.00")},
                                     {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Chef")}, {S("Kassastand"), S("100.00")}});
    }
    static QString Today() { return platform::FormatDateTime(S("%dd.%mm.%yyyy"), platform::CurrentDate()); }
    // The cash the drawer should hold: every "BAR" row.
    QString PaidCash()
    {
        Money sum;
        for (const Row& row : db->Rows(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE Zahlungsart = 'BAR'")))
            sum += Money::ReadStored(row[0].second);
        return sum.ToText(2);
    }
    // The takings of today as the turnover and operator reports count them.
    QString Takings()
    {
        const pos::CashRange today{platform::CurrentDate(), platform::CurrentDate()};
        const pos::TurnoverReport turnover =
            pos::BuildTurnoverReport({}, pos::ReadPositionSums(today).sums, {}, today);
        const pos::OperatorReport operators =
            pos::BuildOperatorReport({S("Chef")}, pos::ReadOperatorSums(today).sums, today);
        return turnover.gross.ToText(2) + S("/") + operators.gross.ToText(2);
    }
    QStringList CashBookTexts()
    {
        const pos::CashRange today{platform::CurrentDate(), platform::CurrentDate()};
        QStringList texts;
        for (const pos::CashBookRow& row : pos::ReadCashBook(today).rows)
            texts << row.BelegNr + S(" ") + row.Amount();
        return texts;
    }
    QString RingUpOne()
    {
        scenario::Click(TouchFirstKey);
        Run();
        return scenario::Text(TillBase + DocFieldNumber);
    }
    // What an abandoned receipt leaves behind: its positions, no takings.
    void ExpectLeftOutOfTheDrawer(const QString& number)
    {
        EXPECT_EQ(db->Value(S("SELECT Brutto FROM Barverkauf_Pos WHERE BelegNr = ?"), {number}), S("20.00"));
        EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), QString());
        EXPECT_EQ(Level(), S("100.00"));
        EXPECT_EQ(PaidCash(), S("100.00"));
        EXPECT_EQ(CashBookTexts(), QStringList{S("Einlage 100.00")});
        EXPECT_EQ(Takings(), S("0.00/0.00"));
    }
    // After a restart of the till: a new receipt, and a paid one counts.
    void ExpectANewReceiptAfterwards(const QString& abandoned)
    {
        loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        OpenTill();
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
        EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 0);
        const QString next = RingUpOne();
        EXPECT_NE(next, abandoned);
        scenario::Click(TouchPayCash);
        Run();
        EXPECT_EQ(Level(), S("120.00"));
        EXPECT_EQ(PaidCash(), S("120.00"));
        EXPECT_EQ(Takings(), S("20.00/20.00"));
    }
};

TEST_F(TillDrawer, APaidReceiptMovesTheLevelOnlyWhenItIsPaid)
{
    OpenTill();
    const QString number = RingUpOne();
    RingUpOne();
    EXPECT_EQ(Level(), S("100.00")) << "rung up, not paid";
    EXPECT_EQ(Takings(), S("0.00/0.00"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}),
              S("BAR 40.00"));
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    EXPECT_EQ(Level(), S("140.00"));
    EXPECT_EQ(Takings(), S("40.00/40.00"));
}

TEST_F(TillDrawer, TheEndeKeyLeavesAnUnpaidReceiptOutOfTheDrawer)
{
    OpenTill();
    const QString number = RingUpOne();
    scenario::Click(TillBase + DocButtonCancel);
    Run();
    EXPECT_FALSE(ui::WindowExists(TouchTillWindowNo));
    ExpectLeftOutOfTheDrawer(number);
    ExpectANewReceiptAfterwards(number);
}

TEST_F(TillDrawer, AnOperatorSwitchLeavesAnUnpaidReceiptOutOfTheDrawer)
{
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '00000000' WHERE Name <> 'Chef'"));
    db->Execute(S("UPDATE Benutzer SET Kurz = 'CH', Berechtigungen = '11111111' WHERE Name = 'Chef'"));
    db->Insert(S("Benutzer"), {{S("Name"), S("Berta")}, {S("Kurz"), S("BE")}, {S("Berechtigungen"), S("11111111")},
                               {S("Passwort"), QString()}});
    OpenTill();
    const QString number = RingUpOne();
    scenario::Click(TouchCashier);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(OperatorFirstButton); // Berta
    Run();
    EXPECT_EQ(Session.UserName, S("Berta"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "the till starts a new receipt";
    ExpectLeftOutOfTheDrawer(number);
    Session.UserName = S("Chef");
    ExpectANewReceiptAfterwards(number);
}

TEST_F(TillDrawer, CancellingTheOperatorPasswordIsNoFailedLogin)
{
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '00000000' WHERE Name <> 'Chef'"));
    db->Execute(S("UPDATE Benutzer SET Kurz = 'CH', Berechtigungen = '11111111' WHERE Name = 'Chef'"));
    OpenTill();
    scenario::Click(TouchCashier);
    Run();
    scenario::WhenWaiting([] { scenario::Click(OperatorPasswordCancel); });
    scenario::Click(OperatorFirstButton); // Chef, with a password
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << scenario::MessageTexts().join(S("|")).toStdString();
    EXPECT_EQ(Session.UserName, S("Chef"));
    EXPECT_TRUE(ui::WindowExists(TouchTillWindowNo));
}

TEST_F(TillDrawer, AKeyOfADeletedArticleSaysSo)
{
    OpenTill();
    db->Execute(S("DELETE FROM Artikel WHERE Artikelnummer = 'A1'"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Artikel A1 ist nicht mehr vorhanden!"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
}

TEST_F(TillDrawer, TheInstantVoidOfASetArticleSaysWhatToDo)
{
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("SET")}, {S("Artikelbezeichnung"), S("Set")}, {S("VK"), S("5.00")},
                              {S("ArtWG"), S("WG0")}});
    db->Insert(S("Stueckliste"), {{S("Setartikel"), S("SET")}, {S("ArtNr"), S("A1")}, {S("Menge"), S("2")}});
    db->Execute(S("UPDATE Tastenbelegung SET Artikelnummer = 'SET' WHERE Nummer = '2'"));
    OpenTill();
    scenario::Click(TouchFirstKey + 1);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchInstantVoid);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Sofortstorno für Setartikel nicht möglich! Bitte STORNO-Taste verwenden."));
}

// ---------------------------------------------------------------------------
// Two tills

// The second till of the tests below, on the file the parent names: it rings
// up one article of 20.00 and says "open"; with a flag file named, it pays the
// receipt in cash once that file exists and says "paid", else it waits to be
// killed.
TEST_F(TillDrawer, SecondTillWorker)
{
    const QString file = qEnvironmentVariable(kDbVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "runs as a child of the two-till tests";
    const QString flag = qEnvironmentVariable(kPayVariable);
    db->Close();
    ASSERT_TRUE(platform::db::OpenDatabase(0, file));
    platform::db::SetBusyTimeout(0, 30000);
    OpenTill();
    const QString number = RingUpOne();
    std::cout << (number.isEmpty() ? "failed ring up" : "open") << std::endl;
    const QDeadlineTimer deadline(120000);
    while (!deadline.hasExpired() && (flag.isEmpty() || !QFileInfo::exists(flag)))
        QThread::msleep(20);
    if (flag.isEmpty())
        return; // nobody killed this till
    scenario::Click(TouchPayCash);
    Run();
    std::cout << (scenario::Text(TillBase + DocFieldNumber).isEmpty() ? "paid" : "failed payment") << std::endl;
    platform::db::CloseDatabase(0);
}

class SecondTill {
public:
    explicit SecondTill(const QString& file, const QString& payFlag = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVariable), file);
        env.insert(QString::fromLatin1(kPayVariable), payFlag);
        env.insert(S("QT_QPA_PLATFORM"), S("offscreen"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(), {S("--gtest_filter=TillDrawer.SecondTillWorker")});
    }
    ~SecondTill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    // Waits for the line `line` of the till's output.
    bool Said(const QString& line)
    {
        const QDeadlineTimer deadline(120000);
        while (!deadline.hasExpired()) {
            output_ += QString::fromUtf8(process_.readAllStandardOutput());
            if (output_.split(QLatin1Char('\n')).contains(line))
                return true;
            if (process_.state() == QProcess::NotRunning)
                return false;
            process_.waitForReadyRead(100);
        }
        return false;
    }
    void Kill()
    {
        process_.kill();
        process_.waitForFinished(10000);
    }
    bool Finished()
    {
        const bool done = process_.waitForFinished(120000);
        output_ += QString::fromUtf8(process_.readAllStandardOutput());
        return done && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    const QString& Output() const { return output_; }

private:
    QProcess process_;
    QString output_;
};

TEST_F(TillDrawer, AKilledTillLeavesItsReceiptOutOfTheDrawer)
{
    SecondTill other(db->file());
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    const QString abandoned = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    ASSERT_FALSE(abandoned.isEmpty());
    other.Kill();
    ExpectLeftOutOfTheDrawer(abandoned);
    ExpectANewReceiptAfterwards(abandoned);
}

TEST_F(TillDrawer, CountingTheDrawerLeavesOutAnotherTillsOpenReceipt)
{
    const QString flag = db->folder() + S("pay.flag");
    SecondTill other(db->file(), flag);
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    // The drawer holds 100.00; the other till's 20.00 are not paid yet.
    loop::RunCommand(CmdCashManagement);
    Run();
    scenario::Type(pos::CashCounted, S("100,00"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(pos::CashBookCounted);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, S("Der Kassastand wurde ordnungsgemäß verbucht!"))
        << "no difference to book";
    EXPECT_EQ(Level(), S("100.00"));
    QFile(flag).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.Finished()) << other.Output().toStdString();
    EXPECT_TRUE(other.Output().contains(S("paid"))) << other.Output().toStdString();
    EXPECT_EQ(Level(), S("120.00"));
    EXPECT_EQ(PaidCash(), S("120.00"));
}

} // namespace
