// The desk document window while another workstation holds the database:
// a partner or article number whose record cannot be read is said once and
// is no unknown number, so no search opens and the typed number stays;
// leaving the field again once the lock is gone loads the record. A
// position saved meanwhile shows the wait, stores nothing and keeps the
// entry. The other workstation is a worker process of this program.
#include "app/base/windows/masterdata.h"
#include "app/base/windows/shell.h"
#include "app/shell/database_wait.h"
#include "app/shell/messages.h"
#include "platform/db/database.h"
#include "tests/documents/document_window_fixture.h"
#include "tests/support/os/lock_holder.h"
#include "tests/support/process_settings.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace vendrana;
namespace ui = platform::ui;
namespace db = platform::db;

TEST(LockHolder, Worker)
{
    testsupport::HoldLockAsWorker();
}

class BusyKeyFieldTest : public documenttest::DocumentWindowTest {
protected:
    void TearDown() override
    {
        db::SetBusyTimeout(0, db::kDefaultBusyTimeoutMs);
        DocumentWindowTest::TearDown();
    }
    // Types `key` into `field` and leaves it for `next` while the lock is
    // held elsewhere: exactly one message, which says the database is busy.
    void EnterWhileBusy(int field, const char* key, int next)
    {
        testsupport::LockElsewhere lock;
        ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Exclusive));
        db::SetBusyTimeout(0, 300);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Enter(field, S(key), next);
        lock.Release();
        db::SetBusyTimeout(0, db::kDefaultBusyTimeoutMs);
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(S(" / ")).toStdString();
        EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText)) << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(scenario::Text(field), S(key));
    }
    void LeaveAgain(int field, int next)
    {
        ui::FocusControl(field);
        ui::FocusControl(next);
        Run();
    }
    void ExpectPartnerReadWhenFree(DocumentKind kind, const char* name)
    {
        Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow);
        Run();
        EnterWhileBusy(C(kind, DocFieldPartnerNo), "K0099", C(kind, DocFieldAddress));
        EXPECT_FALSE(ui::WindowExists(CustomerSearchWindowNo));
        EXPECT_FALSE(ui::WindowExists(SupplierSearchWindowNo));
        EXPECT_EQ(T(kind, DocFieldAddress), QString());
        LeaveAgain(C(kind, DocFieldPartnerNo), C(kind, DocFieldAddress));
        EXPECT_TRUE(T(kind, DocFieldAddress).startsWith(S(name))) << T(kind, DocFieldAddress).toStdString();
        EXPECT_EQ(scenario::MessageTexts().size(), 1);
    }
};

TEST_F(BusyKeyFieldTest, ACustomerNumberThatCannotBeReadOpensNoSearch)
{
    ExpectPartnerReadWhenFree(DocumentKind::Invoice, "Meier");
}

TEST_F(BusyKeyFieldTest, ASupplierNumberThatCannotBeReadOpensNoSearch)
{
    db->Insert(S("Lieferanten"), {{S("LiefNr"), S("K0099")}, {S("Name1"), S("Werkzeug AG")}});
    ExpectPartnerReadWhenFree(DocumentKind::PurchaseOrder, "Werkzeug AG");
}

TEST_F(BusyKeyFieldTest, AnArticleNumberThatCannotBeReadOpensNoSearch)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    EnterWhileBusy(C(kind, DocFieldArticleNo), "A1", C(kind, DocFieldArticleText));
    EXPECT_FALSE(ui::WindowExists(ArticleSearchWindowNo));
    EXPECT_EQ(T(kind, DocFieldArticleText), QString());
    LeaveAgain(C(kind, DocFieldArticleNo), C(kind, DocFieldArticleText));
    EXPECT_EQ(T(kind, DocFieldArticleText), S("Schraube"));
    EXPECT_EQ(scenario::MessageTexts().size(), 1);
}

// While the save waits for the other workstation's write lock the program
// shows the wait cursor and its status text and takes both back when the
// wait ends; nothing is stored and the entry stays, so that the same OK
// stores it once the lock is gone.
TEST_F(BusyKeyFieldTest, APositionSavedWhileBusyShowsTheWaitAndKeepsTheEntry)
{
    const DocumentKind kind = DocumentKind::Invoice;
    OpenWithHead(kind);
    struct Seen {
        bool waiting;
        bool cursor;
        QString status;
    };
    std::vector<Seen> seen;
    const testsupport::BusyWaitObserverFor observer([&seen](bool waiting) {
        ShowDatabaseWait(waiting);
        seen.push_back({waiting, ui::WaitCursorShown(), ui::StatusText(MainStatusBar, 2)});
    });
    Enter(C(kind, DocFieldArticleNo), S("A1"), C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), S("2"), C(kind, DocFieldNetPrice));
    {
        testsupport::LockElsewhere lock;
        ASSERT_TRUE(lock.Hold(db->file(), testsupport::LockMode::Immediate));
        // Long enough for the signs, which a wait shorter than a quarter second does not show.
        db::SetBusyTimeout(0, 800);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(C(kind, DocButtonOk));
        lock.Release();
    }
    db::SetBusyTimeout(0, db::kDefaultBusyTimeoutMs);
    // Said once; a failure because of the other workstation is not logged.
    ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(S(" / ")).toStdString();
    EXPECT_TRUE(scenario::LastMessage().text.contains(DatabaseBusyText)) << scenario::LastMessage().text.toStdString();
    ASSERT_FALSE(seen.empty());
    ASSERT_EQ(seen.size() % 2, 0u);
    for (std::size_t i = 0; i < seen.size(); i += 2) {
        EXPECT_TRUE(seen[i].waiting && seen[i].cursor);
        EXPECT_EQ(seen[i].status, DatabaseWaitText);
        EXPECT_FALSE(seen[i + 1].waiting || seen[i + 1].cursor);
    }
    EXPECT_FALSE(ui::WaitCursorShown());
    EXPECT_NE(ui::StatusText(MainStatusBar, 2), DatabaseWaitText);
    EXPECT_EQ(db->Count(S("Rechnung_Pos")), 0);
    EXPECT_EQ(T(kind, DocFieldArticleNo), S("A1"));
    EXPECT_EQ(T(kind, DocFieldQuantity), S("2"));

    Press(C(kind, DocButtonOk));
    EXPECT_EQ(db->Value(S("SELECT ArtNr || '/' || Menge FROM Rechnung_Pos")), S("A1/2.00"));
}

} // namespace
