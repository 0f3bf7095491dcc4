// Saving master data while another workstation holds the database's write
// lock beyond the busy time-out: the program shows that it waits (wait
// cursor and status text), then reports the failure and keeps what was
// typed, so that the same record can be saved once the lock is gone. The
// other workstation is a worker process of this test program.
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/code_tables_window.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/partner_window.h"
#include "app/shell/database_wait.h"
#include "app/shell/shared_state.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/masterdata/partner_fixture.h"
#include "app/shell/messages.h"
#include "app/base/commands/masterdata.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace db = platform::db;
namespace ui = platform::ui;

// The other workstation of the tests whose saves or reads find the database busy.
TEST(LockHolder, Worker)
{
    testsupport::HoldLockAsWorker();
}

struct SeenWait {
    bool waiting;
    QString statusText;
    bool waitCursor;
};

class BusySaveTest : public partnertest::PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        db::SetBusyTimeout(0, 800);
        // The program's own wait signs, looked at while they are shown.
        db::SetBusyWaitObserver([this](bool waiting) {
            ShowDatabaseWait(waiting);
            seen.push_back({waiting, ui::StatusText(90, 2), ui::WaitCursorShown()});
        });
    }
    void TearDown() override
    {
        Release();
        db::SetBusyWaitObserver({});
        db::SetBusyTimeout(0, db::kDefaultBusyTimeoutMs);
        PartnerTest::TearDown();
    }
    // The other workstation takes the write lock; reads go on.
    void HoldLockElsewhere() { ASSERT_TRUE(writeLock.Hold(db->file(), testsupport::LockMode::Immediate)); }
    void Release() { writeLock.Release(); }
    // The failed save's message and, where the message is logged, the one
    // that the log entry could not be written either (the lock is still held).
    static void AnswerFailure(int messages)
    {
        scenario::ClearDialogs();
        for (int i = 0; i < messages; ++i)
            scenario::Answer(ui::ReplyOK);
    }
    static bool SomeMessageContains(const QString& text)
    {
        return scenario::MessageTexts().join(QLatin1Char('\n')).contains(text);
    }
    // Each wait (the save, and the log entry of its message) was shown with
    // its text and the wait cursor, and taken back.
    void ExpectWaitShownAndTakenBack()
    {
        ASSERT_FALSE(seen.empty());
        ASSERT_EQ(seen.size() % 2, 0u);
        for (std::size_t i = 0; i < seen.size(); i += 2) {
            EXPECT_TRUE(seen[i].waiting);
            EXPECT_EQ(seen[i].statusText, DatabaseWaitText);
            EXPECT_TRUE(seen[i].waitCursor);
            EXPECT_FALSE(seen[i + 1].waiting);
            EXPECT_FALSE(seen[i + 1].waitCursor);
        }
        EXPECT_FALSE(ui::WaitCursorShown());
        EXPECT_NE(ui::StatusText(90, 2), DatabaseWaitText);
        seen.clear();
    }

    testsupport::LockElsewhere writeLock;
    std::vector<SeenWait> seen;
};

TEST_F(BusySaveTest, ArticleAndCustomerFormsKeepWhatWasTypedWhenTheSaveFails)
{
    HoldLockElsewhere();

    Open(CmdArticleMaster, ArticleMasterWindowNo);
    Enter(ArticleNumberField, S("NEU7"), ArticleDescriptionEditor);
    scenario::Type(ArticleDescriptionEditor, S("Winkel"));
    scenario::Type(ArticleSalesPriceField, S("4,20"));
    scenario::ChooseEntry(ArticleGroupCombo, 0);
    Run();
    AnswerFailure(1);
    Press(ArticleOk);
    EXPECT_TRUE(SomeMessageContains(S("NEU7"))) << scenario::MessageTexts().join(S(" | ")).toStdString();
    EXPECT_FALSE(scenario::MessageTexts().contains(S("NEU7 wurde angelegt")));
    ExpectWaitShownAndTakenBack();
    EXPECT_EQ(scenario::Text(ArticleNumberField), S("NEU7"));
    EXPECT_EQ(scenario::Text(ArticleDescriptionEditor), S("Winkel")) << scenario::MessageTexts().join(S(" | ")).toStdString();
    EXPECT_EQ(scenario::Text(ArticleSalesPriceField), S("4.20"));
    EXPECT_TRUE(scenario::Enabled(ArticleOk));
    scenario::Click(ArticleCancel);
    Run();

    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    Enter(CustomerNumberField, S("k8"), CustomerName1Field);
    scenario::Type(CustomerName1Field, S("Huber"));
    AnswerFailure(2);
    Press(CustomerOk);
    EXPECT_TRUE(SomeMessageContains(S("K8")));
    ExpectWaitShownAndTakenBack();
    EXPECT_EQ(scenario::Text(CustomerNumberField), S("K8"));
    EXPECT_EQ(scenario::Text(CustomerName1Field), S("Huber"));
    EXPECT_TRUE(scenario::Enabled(CustomerOk));

    // The other workstation is done: the same form saves.
    Release();
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, S("K8 wurde angelegt"));
    EXPECT_EQ(db->Value(S("SELECT Name1 FROM Kunden WHERE Kundennummer = 'K8'")), S("Huber"));
    EXPECT_EQ(scenario::Text(CustomerNumberField), QString());
    EXPECT_TRUE(seen.empty());
}

TEST_F(BusySaveTest, ProductGroupAndCompanyDataKeepWhatWasTypedWhenTheSaveFails)
{
    HoldLockElsewhere();

    const CodeTableDesign& d = ProductGroupDesign();
    Open(CmdProductGroups, ProductGroupMasterWindowNo);
    Enter(d.KeyField(), S("WG9"), d.ValueField(0));
    scenario::Type(d.ValueField(0), S("20"));
    AnswerFailure(2);
    Press(d.Ok());
    EXPECT_TRUE(SomeMessageContains(S("WG9")));
    ExpectWaitShownAndTakenBack();
    EXPECT_EQ(scenario::Text(d.KeyField()), S("WG9"));
    EXPECT_EQ(scenario::Text(d.ValueField(0)), S("20"));
    EXPECT_TRUE(scenario::Enabled(d.Ok()));
    scenario::Click(d.Cancel());
    Run();

    Open(CmdCompanyData, CompanyDataWindowNo);
    scenario::Type(CompanyName2, S("Zweigstelle"));
    AnswerFailure(1);
    Press(CompanyOk);
    EXPECT_TRUE(SomeMessageContains(S("von einem anderen Arbeitsplatz verwendet")))
        << scenario::MessageTexts().join(S(" | ")).toStdString();
    EXPECT_TRUE(ui::WindowExists(CompanyDataWindowNo));
    EXPECT_EQ(scenario::Text(CompanyName2), S("Zweigstelle"));
    ExpectWaitShownAndTakenBack();

    Release();
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, S("Stammdaten wurden gespeichert!"));
    EXPECT_EQ(db->Value(S("SELECT Name2 FROM Firmenstamm")), S("Zweigstelle"));
}

// A number typed while another workstation holds the database cannot be
// looked up: that is said once, and the number is neither taken for a new
// record (the form stays closed, OK idle) nor asked about; it stays, and
// leaving the field once the lock is gone asks as usual.
TEST_F(BusySaveTest, ANumberThatCannotBeLookedUpStartsNoNewRecord)
{
    struct Case {
        int command, window, field, next, ok, cancel;
        const char* number;
        const char* question;
    };
    const Case cases[] = {
        {CmdCustomerMaster, CustomerMasterWindowNo, CustomerNumberField, CustomerName1Field, CustomerOk, CustomerCancel,
         "K0099", "Kundennummer bereits vorhanden\n\rMöchten Sie den Kunden ändern?"},
        {CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor, ArticleOk,
         ArticleCancel, "A1", "Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Open(c.command, c.window);
        {
            testsupport::LockElsewhere lock;
            ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
            scenario::ClearDialogs();
            scenario::Answer(ui::ReplyOK);
            Enter(c.field, S(c.number), c.next);
        }
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(S(" | ")).toStdString();
        EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText));
        EXPECT_EQ(scenario::Text(c.field), S(c.number));
        EXPECT_FALSE(scenario::Enabled(c.ok));

        scenario::Answer(ui::ReplyNo);
        ui::FocusControl(c.field);
        ui::FocusControl(c.next);
        Run();
        EXPECT_EQ(scenario::LastMessage().text, S(c.question));
        scenario::Click(c.cancel);
        Run();
    }
}

} // namespace
