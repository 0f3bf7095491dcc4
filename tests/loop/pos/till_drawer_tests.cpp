// The drawer's level equals the money in it: a receipt moves the level only
// when it is paid. A receipt left unpaid (operator switch, the Ende key, a
// killed till) stays out of the level, the cash book and the takings, and the
// till starts a new receipt; counting the drawer while another till has a
// receipt open finds no difference. Two tills are two processes on one file.
#include "app/base/windows/pos.h"
#include "app/base/windows/shell.h"
#include "tests/support/db/fixtures.h"
#include "tests/loop/pos/till_fixture.h"
#include "tests/loop/shell/rights_elsewhere.h"

#include "app/base/cash_rows.h"
#include "app/base/document_kinds.h"
#include "app/documents/document_conversion_store.h"
#include "app/documents/document_head_store.h"
#include "app/pos/cash_rules.h"
#include "app/pos/cash_store.h"
#include "app/pos/cash_windows.h"
#include "app/pos/key_layout_store.h"
#include "app/pos/operator_switch.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_rules.h"
#include "app/shell/settings.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/shell.h"
#include "platform/db/database.h"
#include "platform/kv/keyvalue.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/process_settings.h"
#include "platform/text/money.h"
#include "platform/time/datetime.h"

#include <QDeadlineTimer>
#include <algorithm>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <functional>
#include <iostream>
#include <utility>

namespace {

using namespace tilltest;
using platform::Money;

const char kDbVariable[] = "VENDRANA_TILL_DRAWER_DB";
const char kPayVariable[] = "VENDRANA_TILL_DRAWER_PAY";
const char kTillNameVariable[] = "VENDRANA_TILL_DRAWER_NAME";

// Names this workstation's till `name` in its installation settings.
inline void NameThisTill(const QString& name)
{
    platform::kv::KeyValueFile file;
    file.Set(TillNameKey, name);
    ASSERT_TRUE(platform::kv::WriteKeyValueFile(ProgramPath(InstallationSettingsFile), file));
}

class TillDrawer : public TillTest {
protected:
    void SetUp() override
    {
        TillTest::SetUp();
        db->Execute(S("DELETE FROM Barzahlung"));
        db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Kanne', VK = '20.00', ArtWG = 'WG0', Lagerstand = '10.00' "
                      "WHERE Artikelnummer = 'A1'"));
        testsupport::SeedCountedStock(*db, S("A1"), S("10.00"));
        db->Insert(S("Warengruppen"), {{S("WG"), S("WG0")}, {S("WGMwst"), S("0")}});
        db->Insert(S("Barzahlung"), {{S("BelegNr"), S("Einlage")}, {S("Datum"), Today()}, {S("Zahlungsbetrag"), S("100.00")},
                                     {S("Zahlungsart"), S("BAR")}, {S("Benutzer"), S("Chef")}, {S("Kassastand"), S("100.00")},
                                     {CashRowKindColumn, CashRowKindCashBook}});
    }
    // The drawer as the cash book and the till keep it: the level is the sum
    // of the cash rows, and no sale touched a row of the cash book.
    void ExpectDrawerBalanced(const QStringList& cashBookRows)
    {
        EXPECT_EQ(Level(), PaidCash()) << "the level is the sum of the cash rows";
        EXPECT_EQ(CashBookRows(), cashBookRows) << "the cash book's rows as they were booked";
    }
    QStringList CashBookRows()
    {
        QStringList rows;
        for (const Row& row : db->Rows(S("SELECT BelegNr, Zahlungsbetrag, Datum, Benutzer FROM Barzahlung "
                                         "WHERE Buchungsart = 'Kassenbuch' ORDER BY rowid")))
            rows << row[0].second + S("|") + row[1].second + S("|") + row[2].second + S("|") + row[3].second;
        return rows;
    }
    QString Stock() { return db->Value(S("SELECT Lagerstand FROM Artikel WHERE Artikelnummer = 'A1'")); }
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

// An open receipt is never left without a word: No keeps the till on it,
// Yes voids it (its goods go back into stock, nothing stays in the takings
// or the drawer) and the till is left; Ende, Esc and a menu command ask alike.
// A receipt a till left unpaid (here: a till gone without a word) is told
// apart from a paid sale in the desk's list of cash sales.
TEST_F(TillDrawer, TheDesksListTellsAnOpenReceiptFromAPaidSale)
{
    OpenTill();
    const QString paid = RingUpOne();
    scenario::Click(TouchPayCash);
    Run();
    const QString open = RingUpOne();
    ASSERT_NE(open, paid);
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    const auto& order = CanonicalKindOrder();
    scenario::ChooseTab(820, 1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::CashSale)
                                                   - order.begin()));
    Run();
    const int list = static_cast<int>(DocumentKind::CashSale) + 150;
    ASSERT_EQ(scenario::Rows(list), 2);
    QStringList shown;
    for (int row = 0; row < 2; ++row)
        shown << scenario::Cell(list, row, 1) + S(" ") + scenario::Cell(list, row, 0);
    QStringList expected{paid + S(" bezahlt"), open + S(" offen")};
    shown.sort();
    expected.sort();
    EXPECT_EQ(shown, expected);

    scenario::ChooseEntry(840, 1); // nur offen
    scenario::Click(845);
    Run();
    EXPECT_EQ(scenario::Column(list, 1), QStringList{open}) << "the paid sale is not open";
}

TEST_F(TillDrawer, LeavingAnOpenReceiptAsksAndVoidsIt)
{
    const QStringList cashBook = CashBookRows();
    const QString stockBefore = Stock();
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Ende", [] { scenario::Click(TillBase + DocButtonCancel); }},
        {"Esc", [] { scenario::Key(ui::KeyEscape); }},
        {"menu command", [] { loop::RunCommand(CmdCashManagement); }},
    };
    QStringList voided;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        OpenTill();
        const QString number = RingUpOne();
        ASSERT_FALSE(number.isEmpty());
        EXPECT_NE(Stock(), stockBefore);
        scenario::Answer(ui::ReplyNo);
        way.leave();
        Run();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Der Bon %1 ist noch nicht bezahlt.").arg(number)))
            << scenario::LastMessage().text.toStdString();
        ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo)) << "No keeps the till on its receipt";
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber, TouchTillWindowNo), number);
        scenario::Answer(ui::ReplyYes);
        way.leave();
        Run();
        EXPECT_FALSE(ui::WindowExists(TouchTillWindowNo));
        EXPECT_EQ(db->Count(S("Barverkauf_Head")), 0);
        EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 0);
        EXPECT_EQ(Stock(), stockBefore) << "the goods are back in stock";
        EXPECT_EQ(Takings(), S("0.00/0.00"));
        ExpectDrawerBalanced(cashBook);
        voided << number;
        loop::CloseWindowAndShowInfoCenter(UiState.CurrentChildWindow);
    }
    // A voided receipt's number is not given again.
    EXPECT_EQ(voided.size(), 3);
    voided.removeDuplicates();
    EXPECT_EQ(voided.size(), 3);
    ExpectANewReceiptAfterwards(voided.last());
}

TEST_F(TillDrawer, AnOperatorSwitchAsksToVoidAnUnpaidReceipt)
{
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '00000000' WHERE Name <> 'Chef'"));
    db->Execute(S("UPDATE Benutzer SET Kurz = 'CH', Berechtigungen = '11111111' WHERE Name = 'Chef'"));
    db->Insert(S("Benutzer"), {{S("Name"), S("Berta")}, {S("Kurz"), S("BE")}, {S("Berechtigungen"), S("11111111")},
                               {S("Passwort"), QString()}});
    const QString stockBefore = Stock();
    OpenTill();
    const QString number = RingUpOne();
    // No: the receipt stays and so does the cashier.
    scenario::Click(TouchCashier);
    Run();
    scenario::Answer(ui::ReplyNo);
    scenario::Click(OperatorFirstButton); // Berta
    Run();
    EXPECT_EQ(Session.UserName, S("Chef"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), number);
    // Yes: voided, and Berta takes over with a new receipt.
    scenario::Click(TouchCashier);
    Run();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(OperatorFirstButton);
    Run();
    EXPECT_EQ(Session.UserName, S("Berta"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "the till starts a new receipt";
    EXPECT_EQ(db->Count(S("Barverkauf_Head")), 0);
    EXPECT_EQ(Stock(), stockBefore);
    EXPECT_EQ(Level(), PaidCash());
    Session.UserName = S("Chef");
    ExpectANewReceiptAfterwards(number);
}

// A cashier without the right "Storno" voids no receipt by leaving the till:
// Ende, Esc, a menu command, the end of the program and the operator switch
// to another cashier without it say so and keep the till on the receipt,
// unpaid and whole, to be paid; a cashier who holds the right, taking over,
// is asked and may void it.
TEST_F(TillDrawer, LeavingWithoutTheRightToVoidKeepsTheReceipt)
{
    db->Execute(S("UPDATE Benutzer SET Berechtigungen = '00000000' WHERE Name <> 'Chef'"));
    db->Execute(S("UPDATE Benutzer SET Kurz = 'CH', Berechtigungen = '11111111' WHERE Name = 'Chef'"));
    for (const auto& [name, initials] : {std::pair{"Anna", "AN"}, std::pair{"Anja", "AJ"}})
        db->Insert(S("Benutzer"), {{S("Name"), S(name)}, {S("Kurz"), S(initials)},
                                   {S("Berechtigungen"), S("01111111")}, {S("Passwort"), QString()}});
    db->Insert(S("Benutzer"), {{S("Name"), S("Berta")}, {S("Kurz"), S("BE")}, {S("Berechtigungen"), S("11111111")},
                               {S("Passwort"), QString()}});
    const QString stockBefore = Stock();
    OpenTill();
    const auto switchTo = [](const QString& name) {
        scenario::Click(TouchCashier);
        Run();
        for (int button = OperatorFirstButton; button <= OperatorLastButton; ++button)
            if (ui::ControlExists(button) && scenario::Text(button) == name) {
                scenario::Click(button);
                Run();
                return;
            }
        ADD_FAILURE() << "no operator button " << name.toStdString();
    };
    scenario::Answer(ui::ReplyOK); // "Anna erfolgreich angemeldet"
    switchTo(S("Anna"));
    ASSERT_EQ(Session.UserName, S("Anna"));
    const QString number = RingUpOne();
    ASSERT_FALSE(number.isEmpty());
    const QString refusal = S("Der Bon %1 ist noch nicht bezahlt.\n\rSie haben keine Berechtigung zum Stornieren.\n\r"
                              "Der Bon bleibt offen: bitte kassieren Sie ihn, oder ein Kassierer mit dieser "
                              "Berechtigung storniert ihn.")
                                .arg(number);
    const struct {
        const char* name;
        std::function<void()> leave;
    } ways[] = {
        {"Ende", [] { scenario::Click(TillBase + DocButtonCancel); }},
        {"Esc", [] { scenario::Key(ui::KeyEscape); }},
        {"menu command", [] { loop::RunCommand(CmdCashManagement); }},
        {"end of the program", [] { loop::RunCommand(CmdQuit); }},
        {"operator without the right", [&] { switchTo(S("Anja")); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        way.leave();
        Run();
        EXPECT_EQ(scenario::MessageTexts(), QStringList{refusal});
        ASSERT_TRUE(ui::WindowExists(TouchTillWindowNo));
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber, TouchTillWindowNo), number);
        EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {number}), S("1"));
        EXPECT_NE(Stock(), stockBefore);
        EXPECT_EQ(Session.UserName, S("Anna"));
    }
    // Berta holds the right: taking over, she is asked and voids it.
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    scenario::Answer(ui::ReplyOK);
    switchTo(S("Berta"));
    EXPECT_TRUE(scenario::MessageTexts().first().startsWith(S("Der Bon %1 ist noch nicht bezahlt.\n\rSoll er storniert")
                                                                .arg(number)))
        << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_EQ(Session.UserName, S("Berta"));
    EXPECT_EQ(db->Count(S("Barverkauf_Head")), 0);
    EXPECT_EQ(Stock(), stockBefore);
    Session.UserName = S("Chef");
}

// The change is named only for a payment the till has booked: while the
// cashier reads "Rückgeld" the receipt is paid and the drawer holds it
// (OK and the close box alike); a receipt deleted at another workstation
// is said before any change is named, and nothing is booked.
TEST_F(TillDrawer, TheChangeIsNamedForABookedPaymentOnly)
{
    const QStringList cashBook = CashBookRows();
    const struct {
        const char* name;
        bool deletedElsewhere;
        std::function<void()> end;
    } cases[] = {
        {"OK", false, [] { scenario::Click(ChangeOk); }},
        {"close box", false, [] { scenario::CloseBox(ChangeWindowNo); }},
        {"deleted elsewhere", true, [] { scenario::Click(ChangeOk); }},
    };
    QString level = S("100.00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
        OpenTill();
        const QString number = RingUpOne();
        ASSERT_FALSE(number.isEmpty());
        if (c.deletedElsewhere) {
            testsupport::WorkerProcesses workstation;
            ASSERT_TRUE(workstation.StartOn(S("TillElsewhere.Worker"), db->file(), 0,
                                            {{S("VENDRANA_TILL_ELSEWHERE_ROLE"), S("delete")},
                                             {S("VENDRANA_TILL_ELSEWHERE_NUMBER"), number}}));
            ASSERT_EQ(workstation.WaitForDone(), 1);
        }
        scenario::ClearDialogs();
        bool changeShown = false;
        QString paidWhenShown;
        QString levelWhenShown;
        scenario::WhenWaiting([&] {
            if (!ui::WindowExists(ChangeWindowNo))
                return;
            changeShown = true;
            EXPECT_EQ(scenario::Text(ChangeAmount), S("80.00"));
            paidWhenShown = db->Value(S("SELECT ifnull(ZK, '') FROM Barverkauf_Head WHERE BelegNr = ?"), {number});
            levelWhenShown = Level();
            c.end();
        });
        if (c.deletedElsewhere)
            scenario::Answer(ui::ReplyOK);
        Digits(S("10000"));
        scenario::Click(TouchPayCash);
        Run();
        if (c.deletedElsewhere) {
            EXPECT_FALSE(changeShown);
            EXPECT_EQ(scenario::DropLeftovers(), 1);
            EXPECT_EQ(scenario::MessageTexts(),
                      QStringList{S("Der Bon %1 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                    "Arbeitsplatz gelöscht.\n\rEin neuer Bon wird begonnen.")
                                      .arg(number)});
            EXPECT_EQ(Level(), level);
        } else {
            level = (Money::ReadStored(level) + Money::ReadStored(S("20.00"))).ToText(2);
            EXPECT_TRUE(changeShown);
            EXPECT_EQ(paidWhenShown, S("BAR")) << "the payment is booked before the change is named";
            EXPECT_EQ(levelWhenShown, level);
            EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
            EXPECT_EQ(Level(), level);
        }
        EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "a new receipt begins";
        ExpectDrawerBalanced(cashBook);
    }
}

TEST_F(TillDrawer, AVoidCannotBeVoided)
{
    OpenTill();
    const QString number = RingUpOne();
    scenario::Click(TouchInstantVoid);
    Run();
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchInstantVoid);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, VoidOfVoidText);
    EXPECT_EQ(db->Rows(S("SELECT Artikelbezeichnung, Brutto FROM Barverkauf_Pos WHERE BelegNr = ? ORDER BY rowid"), {number}).size(), 2u);
    EXPECT_EQ(db->Value(S("SELECT Inklusive FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("0.00"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE Artikelbezeichnung LIKE 'STORNO STORNO%'")), S("0"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(Level(), PaidCash());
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
    const testsupport::BusyTimeoutFor busy(0, 30000);
    NameThisTill(qEnvironmentVariable(kTillNameVariable));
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
    explicit SecondTill(const QString& file, const QString& payFlag = QString(), const QString& name = S("Kasse 2"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kDbVariable), file);
        env.insert(QString::fromLatin1(kPayVariable), payFlag);
        // Another machine: a till of its own name.
        env.insert(QString::fromLatin1(kTillNameVariable), name);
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
        // The tests' own event loop may have seen the till end already, and
        // waitForFinished then says false.
        const bool done = process_.state() == QProcess::NotRunning || process_.waitForFinished(120000);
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

// A till that went down left its receipt unpaid: the receipt names its
// till, the desk's list shows it open, another till is not asked about it,
// and the till of that name offers it at its next start; "Nein" leaves it
// open, "Ja" takes it up, to be paid as it was rung up.
TEST_F(TillDrawer, AKilledTillsOpenReceiptIsOfferedAtItsNextStart)
{
    SecondTill other(db->file());
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    const QString abandoned = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    ASSERT_FALSE(abandoned.isEmpty());
    other.Kill();
    EXPECT_EQ(db->Value(S("SELECT Kasse FROM Barverkauf_Head WHERE BelegNr = ?"), {abandoned}), S("Kasse 2"));

    NameThisTill(S("Kasse 1"));
    scenario::ClearDialogs();
    OpenTill();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty()) << "another till's receipt is not offered";
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);

    const QString offer = S("Der Bon %1 vom %2 über 20.00 EUR wurde an dieser Kasse nicht bezahlt.\n\r"
                            "Wollen Sie ihn jetzt bearbeiten?")
                              .arg(abandoned, Today());
    NameThisTill(S("Kasse 2"));
    scenario::Answer(ui::ReplyNo);
    OpenTill();
    EXPECT_EQ(scenario::LastMessage().text, offer);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "left open";
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);

    scenario::Answer(ui::ReplyYes);
    OpenTill();
    EXPECT_EQ(scenario::LastMessage().text, offer);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), abandoned);
    EXPECT_EQ(scenario::Rows(TillBase + DocListPositions), 1);
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("20.00"));
    if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty())
        scenario::Screenshot(TouchTillWindowNo, QString::fromLocal8Bit(dir) + S("/till_open_receipt_taken_up.png"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {abandoned}), S("BAR"));
    EXPECT_EQ(Level(), S("120.00"));
    EXPECT_EQ(PaidCash(), S("120.00"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "the next receipt begins";

    // Paid, it is offered no more.
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    scenario::ClearDialogs();
    OpenTill();
    EXPECT_TRUE(scenario::MessageTexts().isEmpty());
}

// Receipts a till left open are offered at each start until one is taken
// up: "Nein" twice keeps both open, "Ja" takes up the one answered. A
// receipt of an earlier day taken up, rung on and paid with change counts
// on the day of its payment; the day it was rung up and the day of its
// payment print the same cash after a later delete, which the day of the
// delete holds.
TEST_F(TillDrawer, OpenReceiptsOfEarlierDaysAreOfferedUntilTakenUpAndPaidToday)
{
    const auto cashOf = [](int day) {
        const pos::CashRange range{platform::MakeDate(2026, 12, day), platform::MakeDate(2026, 12, day)};
        const pos::TurnoverSumsRead read = pos::ReadTurnoverSums(range);
        EXPECT_TRUE(read.payments.ok);
        return pos::BuildTurnoverReport({}, {}, read.payments.sums, range).DrawerCash().ToText(2);
    };
    testsupport::WallClockAt clock(QDateTime(QDate(2026, 12, 2), QTime(10, 0)));
    NameThisTill(S("Kasse 1"));
    OpenTill();
    const QString first = RingUpOne();
    ASSERT_FALSE(first.isEmpty());
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo); // the till goes down
    scenario::Answer(ui::ReplyNo);
    OpenTill();
    const QString second = RingUpOne();
    ASSERT_FALSE(second.isEmpty());
    ASSERT_NE(second, first);
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    const QString day2 = cashOf(2);

    clock.Set(QDateTime(QDate(2026, 12, 3), QTime(9, 0)));
    const auto offer = [](const QString& number) {
        return S("Der Bon %1 vom 02.12.2026 über 20.00 EUR wurde an dieser Kasse nicht bezahlt.\n\r"
                 "Wollen Sie ihn jetzt bearbeiten?")
            .arg(number);
    };
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    scenario::Answer(ui::ReplyNo);
    OpenTill();
    EXPECT_EQ(scenario::MessageTexts(), (QStringList{offer(first), offer(second)}));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    scenario::Answer(ui::ReplyYes);
    OpenTill();
    EXPECT_EQ(scenario::MessageTexts(), (QStringList{offer(first), offer(second)}));
    ASSERT_EQ(scenario::Text(TillBase + DocFieldNumber), second);
    EXPECT_EQ(RingUpOne(), second) << "rung on";
    EXPECT_EQ(scenario::Text(TillBase + DocFieldGrossTotal), S("40.00"));
    scenario::WhenWaiting([] {
        EXPECT_EQ(scenario::Text(ChangeAmount), S("10.00"));
        scenario::Click(ChangeOk);
    });
    Digits(S("5000"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {second}), S("BAR"));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldDate), S("03.12.2026"));
    EXPECT_EQ(Level(), S("140.00"));
    EXPECT_EQ(cashOf(2), day2) << "the day it was rung up";
    const QString day3 = cashOf(3);
    EXPECT_EQ(day3, S("40.00"));
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyNo);
    OpenTill();
    EXPECT_EQ(scenario::MessageTexts(), QStringList{offer(first)}) << "the paid one is offered no more";
    loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);

    clock.Set(QDateTime(QDate(2026, 12, 4), QTime(9, 0)));
    const auto& order = CanonicalKindOrder();
    scenario::ChooseTab(820, 1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::CashSale)
                                                   - order.begin()));
    Run();
    const int list = KindInfo(DocumentKind::CashSale).infoCenterList;
    scenario::ClickListRow(list, static_cast<int>(scenario::Column(list, 1).indexOf(second)));
    Run();
    scenario::ClearDialogs();
    scenario::AnswerAny(ui::ReplyYes); // "wirklich löschen?"
    scenario::AnswerAny(ui::ReplyYes); // the cash that leaves the drawer
    scenario::AnswerAny(ui::ReplyOK);  // deleted
    scenario::Click(workspace::BtnDelete);
    Run();
    ui::test::ClearAnswers();
    EXPECT_EQ(db->Value(S("SELECT count(*) FROM Barverkauf_Head WHERE BelegNr = ?"), {second}), S("0"));
    EXPECT_EQ(cashOf(2), day2);
    EXPECT_EQ(cashOf(3), day3);
    EXPECT_EQ(cashOf(4), S("-40.00"));
    EXPECT_EQ(Level(), S("100.00"));
}

// Two tills under one name (two instances on one machine without a till
// name of their own): the second is offered the receipt the first is still
// ringing and takes it up; the first pays it in cash. The second's payment
// key never pays it again (it once showed the paid receipt anew as open, and
// the next key paid it a second time with "Maestro", the level 20.00 below the
// drawer and a second receipt printed): it says the receipt was paid and
// begins the next one.
TEST_F(TillDrawer, AReceiptPaidAtAnotherTillOfTheSameNameIsNotPaidAgain)
{
    const QString flag = db->folder() + S("pay.flag");
    SecondTill other(db->file(), flag, S("Kasse 1"));
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    const QString number = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    ASSERT_FALSE(number.isEmpty());
    NameThisTill(S("Kasse 1"));
    scenario::Answer(ui::ReplyYes);
    OpenTill();
    ASSERT_EQ(scenario::Text(TillBase + DocFieldNumber), number);
    QFile(flag).open(QIODevice::WriteOnly);
    ASSERT_TRUE(other.Finished()) << other.Output().toStdString();
    ASSERT_TRUE(other.Output().contains(S("paid"))) << other.Output().toStdString();
    EXPECT_EQ(Level(), S("120.00"));
    scenario::ClearDialogs();
    for (int press = 0; press < 2; ++press) {
        SCOPED_TRACE(press);
        hook->ClearJobs();
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Click(TouchPayMaestro);
        Run();
        ui::test::ClearAnswers();
        EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
        EXPECT_EQ(Level(), S("120.00"));
        EXPECT_EQ(PaidCash(), S("120.00"));
        EXPECT_EQ(hook->LastJob(), nullptr) << "no second receipt";
    }
    EXPECT_EQ(scenario::MessageTexts().first(),
              S("Der Bon %1 wurde inzwischen an einer anderen Kasse bezahlt.\n\rDie Zahlung wurde nicht verbucht. Ein neuer Bon wird begonnen.")
                  .arg(number));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString()) << "the next receipt begins";
}

// Two tills of one name are offered the receipt a killed till left open.
// While this till's question stands, the other takes it up and pays it in
// cash; "Ja" here then takes up no paid receipt (it once showed it as open,
// and its payment key paid it a second time with "Maestro": the cash row
// rewritten as card, the level 20.00 below the drawer): it says so, and
// the payment key finds nothing to pay.
TEST_F(TillDrawer, AnOfferedReceiptPaidAtAnotherTillWhileAskedIsNotTakenUp)
{
    const QString flag = db->folder() + S("pay.flag");
    SecondTill other(db->file(), flag, S("Kasse 1"));
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    const QString number = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    ASSERT_FALSE(number.isEmpty());
    NameThisTill(S("Kasse 1"));
    scenario::AnswerAfter(ui::ReplyYes, [&] {
        QFile(flag).open(QIODevice::WriteOnly);
        ASSERT_TRUE(other.Finished()) << other.Output().toStdString();
    });
    scenario::Answer(ui::ReplyOK);
    OpenTill();
    ASSERT_TRUE(other.Output().contains(S("paid"))) << other.Output().toStdString();
    EXPECT_EQ(scenario::MessageTexts().last(), S("Der Bon %1 wurde inzwischen an einer anderen Kasse bezahlt.").arg(number));
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), QString());
    scenario::Click(TouchPayMaestro);
    Run();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart || ' ' || Zahlungsbetrag FROM Barzahlung WHERE BelegNr = ?"), {number}),
              S("BAR 20.00"));
    EXPECT_EQ(Level(), S("120.00"));
    EXPECT_EQ(PaidCash(), S("120.00"));
    EXPECT_EQ(hook->LastJob(), nullptr) << "no receipt printed";
}

// "Touch-Kassa" taken away at another workstation while the till is open:
// its next payment books nothing and says why; the receipt stays unpaid.
TEST_F(TillDrawer, APaymentReadsTheTillRightAsStored)
{
    looptest::AddSecondUserAdministrator();
    OpenTill();
    const QString number = RingUpOne();
    ASSERT_FALSE(number.isEmpty());
    looptest::WithdrawRightsElsewhere(db->file(), S("11111110"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(scenario::LastMessage().text,
              S("Sie haben keine Berechtigung für die Touch-Kassa.\n\rDie Zahlung wurde nicht verbucht."));
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), QString());
    EXPECT_EQ(Level(), S("100.00"));
    EXPECT_EQ(PaidCash(), S("100.00"));
    EXPECT_EQ(Takings(), S("0.00/0.00"));
    EXPECT_EQ(hook->LastJob(), nullptr) << "no receipt printed";
}

// The drawer holds 999999999990.00: a receipt of 20.00 paid in cash would
// take the level past what an amount may hold. The payment books nothing
// and says so (it once stored the level 1000000000010.00); the receipt stays
// open and is paid by card, which leaves the level as it is.
TEST_F(TillDrawer, ACashPaymentPastTheLevelsRangeIsRefused)
{
    db->Execute(S("UPDATE Barzahlung SET Zahlungsbetrag = '999999999990.00', Kassastand = '999999999990.00'"));
    OpenTill();
    const QString number = RingUpOne();
    ASSERT_FALSE(number.isEmpty());
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(scenario::PendingSteps(), 0);
    EXPECT_EQ(scenario::LastMessage().text,
              S("Der Kassastand ergäbe einen Betrag außerhalb des zulässigen Bereichs (höchstens 999999999999.99).\n\r"
                "Die Zahlung wurde nicht verbucht."));
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), QString());
    EXPECT_EQ(Level(), S("999999999990.00"));
    EXPECT_EQ(hook->LastJob(), nullptr) << "no receipt printed";
    EXPECT_EQ(scenario::Text(TillBase + DocFieldNumber), number) << "the receipt stays to be paid";
    scenario::Click(TouchPayMaestro);
    Run();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("MAESTRO"));
    EXPECT_EQ(Level(), S("999999999990.00"));
}

// The InfoCenter's delete of a receipt another till is still ringing names
// that till and asks; when the till pays it while the question is open, the
// deletion books nothing and asks again, now about the sale's cash.
TEST_F(TillDrawer, DeletingAReceiptAnotherTillRingsNamesTheTillAndChecksItAgain)
{
    const QString flag = db->folder() + S("pay.flag");
    SecondTill other(db->file(), flag);
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    const QString number = db->Value(S("SELECT BelegNr FROM Barverkauf_Head"));
    ASSERT_FALSE(number.isEmpty());
    const auto& order = CanonicalKindOrder();
    scenario::ChooseTab(820, 1 + static_cast<int>(std::find(order.begin(), order.end(), DocumentKind::CashSale)
                                                   - order.begin()));
    Run();
    const int list = KindInfo(DocumentKind::CashSale).infoCenterList;
    const auto pressDelete = [&] {
        scenario::ClickListRow(list, static_cast<int>(scenario::Column(list, 1).indexOf(number)));
        Run();
        scenario::Click(workspace::BtnDelete);
        Run();
    };
    const QString asked = S("Barverkauf %1 ist noch nicht bezahlt und wird noch an der Kasse Kasse 2 bearbeitet.\n\r"
                            "Wollen Sie den Beleg %1\n\rtrotzdem löschen?")
                              .arg(number);
    scenario::Answer(ui::ReplyNo);
    pressDelete();
    EXPECT_EQ(scenario::LastMessage().text, asked);
    EXPECT_EQ(db->Value(S("SELECT count(*) FROM Barverkauf_Head")), S("1"));
    if (const QByteArray dir = qgetenv("VENDRANA_PICTURE_DIR"); !dir.isEmpty())
        scenario::Screenshot(InfoCenterWindowNo, QString::fromLocal8Bit(dir) + S("/infocenter_open_receipt_kept.png"));

    // "Ja", but the till pays the receipt meanwhile: not deleted, asked again
    // about the cash that would leave the drawer.
    scenario::ClearDialogs();
    scenario::AnswerAfter(ui::ReplyYes, [&] {
        QFile(flag).open(QIODevice::WriteOnly);
        ASSERT_TRUE(other.Finished()) << other.Output().toStdString();
    });
    scenario::Answer(ui::ReplyNo);
    pressDelete();
    EXPECT_TRUE(other.Output().contains(S("paid"))) << other.Output().toStdString();
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(S(" | ")).toStdString();
    EXPECT_EQ(texts[0], asked);
    EXPECT_TRUE(texts[1].startsWith(S("Barverkauf %1 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                      "Arbeitsplatz geändert.\n\rBarverkauf %1 ist bereits bezahlt.")
                                        .arg(number)))
        << texts[1].toStdString();
    EXPECT_EQ(db->Value(S("SELECT ZK FROM Barverkauf_Head WHERE BelegNr = ?"), {number}), S("BAR"));
    EXPECT_EQ(Level(), S("120.00"));
    EXPECT_EQ(PaidCash(), S("120.00"));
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

// ---------------------------------------------------------------------------
// Cash book rows and receipts, another workstation meanwhile

// A booking text equal to a receipt number stays the cash book's: the till
// settling that receipt, the desk changing its head and deleting it find
// only the receipt's own payment rows.
TEST_F(TillDrawer, ACashBookTextEqualToAReceiptNumberIsNeverItsPayment)
{
    db->Execute(S("UPDATE Einstellungen SET BV_BelegNr = '14'"));
    db->Execute(S("UPDATE Artikel SET VK = '2.75' WHERE Artikelnummer = 'A1'"));
    loop::RunCommand(CmdCashManagement);
    Run();
    scenario::Type(pos::CashEntryAmount, S("5,00"));
    ui::FocusControl(pos::CashEntryText);
    Run();
    scenario::Type(pos::CashEntryText, S("15"));
    scenario::Click(pos::CashBookEntry);
    Run();
    const QStringList cashBook = CashBookRows();
    ASSERT_EQ(cashBook.size(), 2) << cashBook.join(S(" / ")).toStdString();
    EXPECT_TRUE(cashBook.last().startsWith(S("15|5.00|"))) << cashBook.last().toStdString();
    EXPECT_EQ(Level(), S("105.00"));
    loop::CloseWindowAndShowInfoCenter(CashManagementWindowNo);

    OpenTill();
    ASSERT_EQ(RingUpOne(), S("15"));
    ExpectDrawerBalanced(cashBook);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(Level(), S("107.75"));
    ExpectDrawerBalanced(cashBook);
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = '15' AND Buchungsart = 'Beleg'")),
              S("2.75"));

    // The desk changes the receipt's payment kind and back, then deletes it.
    documents::HeadValues values;
    values.partnerNo = S("K1");
    values.Datum = Today();
    values.Benutzer = S("Chef");
    for (const char* kind : {"MAESTRO", "BAR"}) {
        values.ZK = S(kind);
        const documents::HeadChange change = documents::SaveChangedHead(DocumentKind::CashSale, S("15"), values, 2);
        ASSERT_EQ(change.outcome, documents::HeadChangeOutcome::Saved) << change.error.toStdString();
        ExpectDrawerBalanced(cashBook);
    }
    EXPECT_EQ(Level(), S("107.75"));
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::CashSale;
    request.number = S("15");
    request.journalDate = Today();
    request.qtyDecimals = 2;
    const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(request);
    ASSERT_EQ(deleted.outcome, documents::DocumentDeleteOutcome::Deleted) << deleted.error.toStdString();
    EXPECT_EQ(Level(), S("105.00"));
    ExpectDrawerBalanced(cashBook);
}

// The other workstation of the tests below: lays key 1 out anew ("keys"), or
// deletes the cash sale named in VENDRANA_TILL_ELSEWHERE_NUMBER ("delete").
TEST(TillElsewhere, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the till's other-workstation tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString role = qEnvironmentVariable("VENDRANA_TILL_ELSEWHERE_ROLE");
    if (role == S("keys")) {
        const pos::KeyWrite write = pos::AssignKeyArticle(1, S("A2"), S("Kaffee"));
        std::cout << (write.ok ? "done" : "failed key") << std::endl;
    } else if (role == S("options")) {
        // The options saved at the desk: a receipt printer, three decimals of a quantity.
        const bool saved = platform::db::ExecuteUpdate(
            0, S("UPDATE Einstellungen SET Bondrucker = 'Bondrucker', Kommastellen = '32'"));
        std::cout << (saved ? "done" : "failed options") << std::endl;
    } else if (role == S("amounts")) {
        // Amounts with one decimal, saved at the desk.
        const bool saved = platform::db::ExecuteUpdate(0, S("UPDATE Einstellungen SET Kommastellen = '21'"));
        std::cout << (saved ? "done" : "failed options") << std::endl;
    } else {
        documents::DocumentDeleteRequest request;
        request.kind = DocumentKind::CashSale;
        request.number = qEnvironmentVariable("VENDRANA_TILL_ELSEWHERE_NUMBER");
        request.journalDate = platform::TodayText();
        request.qtyDecimals = 2;
        const documents::DocumentDeleteResult deleted = documents::DeleteStoredDocument(request);
        std::cout << (deleted.outcome == documents::DocumentDeleteOutcome::Deleted ? "done" : "failed delete") << std::endl;
    }
    platform::db::CloseDatabase(0);
}

TEST_F(TillDrawer, AKeyLaidOutAnewElsewhereIsShownBeforeItSells)
{
    db->Insert(S("Artikel"), {{S("Artikelnummer"), S("A2")}, {S("Artikelbezeichnung"), S("Kaffee")}, {S("VK"), S("5.50")},
                              {S("ArtWG"), S("WG0")}});
    db->Execute(S("UPDATE Tastenbelegung SET Kurzbezeichnung = 'Cola' WHERE Nummer = '1'"));
    db->Execute(S("UPDATE Artikel SET Artikelbezeichnung = 'Cola', VK = '2.75' WHERE Artikelnummer = 'A1'"));
    OpenTill();
    ASSERT_EQ(scenario::Text(TouchFirstKey), S("Cola"));
    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(S("TillElsewhere.Worker"), db->file(), 0, {{S("VENDRANA_TILL_ELSEWHERE_ROLE"), S("keys")}}));
    ASSERT_EQ(workstation.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Die Tastenbelegung wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                "geändert. Die Tasten zeigen jetzt die neue Belegung; bitte die Taste noch einmal wählen."));
    EXPECT_EQ(db->Count(S("Barverkauf_Pos")), 0) << "nothing the key did not show is sold";
    EXPECT_EQ(scenario::Text(TouchFirstKey), S("Kaffee"));
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_EQ(db->Value(S("SELECT ArtNr || ' ' || Brutto FROM Barverkauf_Pos")), S("A2 5.50"));
}

// A till logged in before the desk saved the options takes them up at its
// next action: the receipt printer chosen meanwhile prints the receipt, and
// a quantity is read with the decimals set meanwhile.
TEST_F(TillTest, OptionsSavedAtTheDeskReachATillLoggedInBefore)
{
    db->Execute(S("UPDATE Einstellungen SET Bondrucker = '', Kommastellen = '22'"));
    Settings.ReceiptPrinter.clear(); // as the till's login read them
    OpenTill();
    PrepareReceipt();
    testsupport::WorkerProcesses desk;
    ASSERT_TRUE(desk.StartOn(S("TillElsewhere.Worker"), db->file(), 0, {{S("VENDRANA_TILL_ELSEWHERE_ROLE"), S("options")}}));
    ASSERT_EQ(desk.WaitForDone(), 1);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(PaymentRows(), QStringList{S("BAR 12.30")});
    EXPECT_NE(hook->LastJob(), nullptr) << "the receipt goes to the printer saved at the desk";
    EXPECT_EQ(scenario::LastMessage().text, QString());
    // A weight typed on the pad: 1, 2, 5 read with three decimals.
    for (int press : {8001, 8002, 8005, static_cast<int>(TouchQuantity)}) {
        scenario::Click(press);
        Run();
    }
    EXPECT_EQ(scenario::Text(TillBase + DocFieldQuantity), S("0.125"));
}

// A level written while amounts had two decimals keeps them when the desk
// sets one decimal meanwhile: the payment moves it by exactly what its row
// books, so the level stays the sum of the cash rows.
TEST_F(TillDrawer, ALevelKeepsItsCentsWhenFewerDecimalsAreSetElsewhere)
{
    db->Execute(S("UPDATE Barzahlung SET Zahlungsbetrag = '111.99', Kassastand = '111.99'"));
    OpenTill();
    const QString number = RingUpOne();
    testsupport::WorkerProcesses desk;
    ASSERT_TRUE(desk.StartOn(S("TillElsewhere.Worker"), db->file(), 0, {{S("VENDRANA_TILL_ELSEWHERE_ROLE"), S("amounts")}}));
    ASSERT_EQ(desk.WaitForDone(), 1);
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(Settings.AmountDecimals, 1) << "the till took up the decimals saved at the desk";
    EXPECT_EQ(db->Value(S("SELECT Zahlungsart FROM Barzahlung WHERE BelegNr = ?"), {number}), S("BAR"));
    EXPECT_EQ(Money::ReadStored(Level()).ToPlainText(), Money::ReadStored(PaidCash()).ToPlainText())
        << "the level is the sum of the cash rows";
    EXPECT_EQ(Level(), S("131.99"));
}

TEST_F(TillDrawer, AReceiptDeletedElsewhereGivesWayToANewOne)
{
    const QStringList cashBook = CashBookRows();
    OpenTill();
    const QString deleted = RingUpOne();
    ASSERT_FALSE(deleted.isEmpty());
    ui::SetStatusText(TillStatusBar, 2, S("Lagerbestand A1 aktualisiert"));
    testsupport::WorkerProcesses workstation;
    ASSERT_TRUE(workstation.StartOn(S("TillElsewhere.Worker"), db->file(), 0,
                                    {{S("VENDRANA_TILL_ELSEWHERE_ROLE"), S("delete")},
                                     {S("VENDRANA_TILL_ELSEWHERE_NUMBER"), deleted}}));
    ASSERT_EQ(workstation.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    const QString next = RingUpOne();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Der Bon %1 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\rEin neuer Bon wird begonnen.").arg(deleted));
    EXPECT_EQ(next, QString::number(deleted.toInt() + 1)) << "the deleted receipt's number is not taken again";
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {next}), S("1"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(Level(), S("120.00"));
    ExpectDrawerBalanced(cashBook);
    // A failed save leaves no stock figure of an earlier position in the status line.
    const QString third = RingUpOne();
    db->Execute(S("CREATE TRIGGER Sperre BEFORE INSERT ON Barverkauf_Pos BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    scenario::Answer(ui::ReplyOK);
    scenario::Click(TouchFirstKey);
    Run();
    EXPECT_FALSE(scenario::Status(TillStatusBar, 2).contains(S("aktualisiert"))) << scenario::Status(TillStatusBar, 2).toStdString();
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {third}), S("1"));
}

// A new receipt's head is committed with its first position: another
// workstation reading while that position is written sees neither of them
// yet (never a receipt without positions), and every key press commits
// once. A first position that cannot be stored still leaves the receipt
// begun, as the head is then stored on its own and the failure is said.
TEST_F(TillDrawer, ANewReceiptIsCommittedWithItsFirstPosition)
{
    OpenTill();
    constexpr int kElsewhere = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kElsewhere, db->file()));
    const testsupport::BusyTimeoutFor noWait(kElsewhere, 0);
    int transactions = 0;
    QStringList headsSeenElsewhere;
    platform::db::SetPrepareObserver([&](int connection, const QString& sql) {
        if (connection != 0)
            return;
        if (sql.startsWith(S("BEGIN IMMEDIATE")))
            ++transactions;
        if (sql.startsWith(S("INSERT INTO Barverkauf_Pos")))
            headsSeenElsewhere << platform::db::QueryValue(kElsewhere, S("SELECT COUNT(*) FROM Barverkauf_Head"), {}, S("?"));
    });
    const QString number = RingUpOne();
    const int firstKeyTransactions = transactions;
    RingUpOne();
    platform::db::SetPrepareObserver({});
    platform::db::CloseDatabase(kElsewhere);
    EXPECT_EQ(firstKeyTransactions, 1) << "the head and the first position in one transaction";
    EXPECT_EQ(transactions, 2);
    EXPECT_EQ(headsSeenElsewhere, (QStringList{S("0"), S("1")}));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {number}), S("2"));
    scenario::Click(TouchPayCash);
    Run();
    EXPECT_EQ(Level(), S("140.00"));

    db->Execute(S("CREATE TRIGGER Sperre BEFORE INSERT ON Barverkauf_Pos BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    scenario::Answer(ui::ReplyOK);
    const QString refused = RingUpOne();
    EXPECT_EQ(refused, QString::number(number.toInt() + 1));
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(S("Position konnte nicht gespeichert werden")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Head WHERE BelegNr = ?"), {refused}), S("1"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {refused}), S("0"));
}

// The till's receipt is deleted at another workstation and, being the last
// one, its number is given to a new cash sale there: the till's next key
// leaves that sale alone and starts a new receipt, as for a deleted one.
TEST_F(TillDrawer, AReceiptWhoseNumberWasGivenAgainElsewhereGivesWayToANewOne)
{
    OpenTill();
    const QString rungUp = RingUpOne();
    ASSERT_FALSE(rungUp.isEmpty());
    constexpr int kOther = 7;
    ASSERT_TRUE(platform::db::OpenDatabase(kOther, db->file()));
    documents::DocumentDeleteRequest request;
    request.kind = DocumentKind::CashSale;
    request.number = rungUp;
    request.journalDate = Today();
    request.qtyDecimals = 2;
    ASSERT_EQ(documents::DeleteStoredDocument(request, kOther).outcome, documents::DocumentDeleteOutcome::Deleted);
    documents::HeadValues values;
    values.partnerNo = S("K1");
    values.Datum = Today();
    values.Adresse = S("Laufkunde");
    values.ZK = S("BAR");
    values.Benutzer = S("Chef");
    // The number typed again there: the counter keeps a number the stock
    // journal still names. (This program gives no deleted cash sale's number
    // again; an older one on the same file does.)
    documents::HeadSave other;
    testsupport::StoreAsAnOlderProgram(kOther, [&] {
        other = documents::SaveNewHead(DocumentKind::CashSale, rungUp,
                                       documents::ReadNumberCounter(DocumentKind::CashSale, kOther).value, values, kOther);
    });
    platform::db::CloseDatabase(kOther);
    ASSERT_EQ(other.outcome, documents::HeadSaveOutcome::Saved);
    ASSERT_EQ(other.number, rungUp);

    scenario::Answer(ui::ReplyOK);
    const QString next = RingUpOne();
    EXPECT_EQ(scenario::LastMessage().text,
              S("Der Bon %1 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\rEin neuer Bon wird begonnen.").arg(rungUp));
    EXPECT_EQ(next, QString::number(rungUp.toInt() + 1));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {rungUp}), S("0"));
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM Barverkauf_Pos WHERE BelegNr = ?"), {next}), S("1"));
    EXPECT_EQ(db->Value(S("SELECT Kundennummer FROM Barverkauf_Head WHERE BelegNr = ?"), {rungUp}), S("K1"));
}

// While the question is open another till is paid: the confirmed
// difference no longer fits the level, so the user is asked again with the
// level and difference as they are now, and the level becomes the count.
TEST_F(TillDrawer, CountingTheDrawerWhileAnotherTillIsPaidAsksAgainWithTheNewLevel)
{
    const QString flag = db->folder() + S("pay.flag");
    SecondTill other(db->file(), flag);
    ASSERT_TRUE(other.Said(S("open"))) << other.Output().toStdString();
    loop::RunCommand(CmdCashManagement);
    Run();
    scenario::Type(pos::CashCounted, S("98,06"));
    // While the question is open the other till is paid: 20.00 enter the drawer.
    scenario::AnswerAfter(ui::ReplyYes, [&] {
        QFile(flag).open(QIODevice::WriteOnly);
        EXPECT_TRUE(other.Said(S("paid"))) << other.Output().toStdString();
    });
    scenario::Answer(ui::ReplyYes);
    scenario::Click(pos::CashBookCounted);
    Run();
    ASSERT_TRUE(other.Finished()) << other.Output().toStdString();
    const QStringList texts = scenario::MessageTexts();
    ASSERT_EQ(texts.size(), 2) << texts.join(S("|")).toStdString();
    EXPECT_TRUE(texts[0].contains(S("-1.94"))) << texts[0].toStdString();
    EXPECT_TRUE(texts[1].contains(S("beträgt jetzt 120.00"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(S("Kassastand-Differenz: -21.94"))) << texts[1].toStdString();
    EXPECT_EQ(db->Value(S("SELECT Zahlungsbetrag FROM Barzahlung WHERE BelegNr = 'Kassastand: 98.06'")), S("-21.94"));
    EXPECT_EQ(Level(), S("98.06")) << "the level counted, not 118.06";
    EXPECT_EQ(Level(), PaidCash());
}

} // namespace
