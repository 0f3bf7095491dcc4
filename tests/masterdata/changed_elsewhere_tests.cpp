// A master-data row changed or deleted at another workstation while a window
// shows it for change: the save writes only what the user changed, refuses a
// field changed there too (showing the stored row with the user's input),
// and makes nothing again of a row deleted meanwhile. Every window that takes
// up a row and saves it, driven through the loop, with a second process as
// the other workstation.
#include "app/loop/event_loop.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/partner_window.h"
#include "app/shell/shown_record.h"
#include "app/shell/commands.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/base/window_numbers.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;

// ---------------------------------------------------------------------------
// The rule

TEST(ShownRecordRule, WritesWhatTheUserChangedAndRefusesOnlyARealClash)
{
    const auto values = [](const char* a, const char* b) {
        return RecordValues{{QStringLiteral("A"), QString::fromUtf8(a)}, {QStringLiteral("B"), QString::fromUtf8(b)}};
    };
    const struct {
        const char* what;
        RecordValues shownForm, typed, now;
        QStringList changed, clashing;
    } cases[] = {
        {"nothing changed anywhere", values("1", "x"), values("1", "x"), values("1", "x"), {}, {}},
        {"changed here only", values("1", "x"), values("2", "x"), values("1", "x"), {"A"}, {}},
        {"changed there only", values("1", "x"), values("1", "x"), values("1", "y"), {}, {}},
        {"different fields", values("1", "x"), values("2", "x"), values("1", "y"), {"A"}, {}},
        {"the same field", values("1", "x"), values("2", "x"), values("3", "x"), {"A"}, {"A"}},
        {"the same field, the same value", values("1", "x"), values("2", "x"), values("2", "x"), {"A"}, {}},
        {"text stored in its stored form", values("1", "x"), values("Ł🙂", "x"), values("Ł🙂", "x"), {"A"}, {}},
    };
    const RecordValues stored = values("1", "x");
    for (const auto& c : cases) {
        const ShownRecordComparison result = CompareWithShown({stored, c.shownForm}, c.typed, c.now);
        EXPECT_EQ(result.changed, c.changed) << c.what;
        EXPECT_EQ(result.clashing, c.clashing) << c.what;
    }
    // The window's own rendering counts, not the stored text: a field shown
    // as "1.50" for a stored "1,50" and left alone is no change.
    const ShownRecordComparison rendered =
        CompareWithShown({values("1,50", "x"), values("1.50", "x")}, values("1.50", "x"), values("2.00", "x"));
    EXPECT_TRUE(rendered.changed.isEmpty());
}

// ---------------------------------------------------------------------------
// The windows

// The other workstation: one statement in its own transaction, given by
// the test as SQL and values.
TEST(RecordChangingWorkstation, Worker)
{
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the changed-elsewhere tests";
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    const QString sql = qEnvironmentVariable("VENDRANA_ELSEWHERE_SQL");
    platform::db::Params params;
    for (const QString& value : qEnvironmentVariable("VENDRANA_ELSEWHERE_VALUES").split(QChar(0x1f)))
        params << value;
    const bool done = platform::db::RunInTransaction(0, [&] {
        return platform::db::ExecuteUpdateOfOneRow(0, sql, params) == platform::db::RowUpdate::Changed;
    });
    std::cout << (done ? "done" : "failed statement") << std::endl;
    platform::db::CloseDatabase(0);
}

struct ElsewhereCase {
    const char* name;
    int command, window;
    int keyField, nextField, ok;
    QString key, table, keyColumn, noun;
    // What the other workstation changes.
    QString otherColumn, otherValue;
    int otherField;
    // What the user changes (another field), and what is stored of it.
    int userField;
    QString userText, userColumn, userStored;
    // What the user types into the other workstation's field for a clash.
    QString clashText, clashStored;
};

void PrintTo(const ElsewhereCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ElsewhereCase> ElsewhereCases()
{
    const CodeTableDesign& groups = ProductGroupDesign();
    const CodeTableDesign& payment = PaymentTermsDesign();
    const CodeTableDesign& delivery = DeliveryTermsDesign();
    return {
        {"article", CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor, ArticleOk,
         "A1", "Artikel", "Artikelnummer", "Artikel", "VK", "20.00", ArticleSalesPriceField, ArticlePurchasePriceField,
         "6", "EK", "6.00", "30", "30.00"},
        {"article_name", CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor,
         ArticleOk, "A1", "Artikel", "Artikelnummer", "Artikel", "Artikelbezeichnung", "Kabel B",
         ArticleDescriptionEditor, ArticleSalesPriceField, "20", "VK", "20.00", "Kabel A", "Kabel A"},
        {"customer", CmdCustomerMaster, CustomerMasterWindowNo, CustomerNumberField, CustomerName1Field, CustomerOk,
         "K0099", "Kunden", "Kundennummer", "Kunde", "Name1", "Nowak Sp. z o.o.", CustomerName1Field,
         CustomerPhoneField, "+48 123", "Tel", "+48 123", "Meier-Nowak", "Meier-Nowak"},
        {"supplier", CmdSupplierMaster, SupplierMasterWindowNo, SupplierNumberField, SupplierName1Field, SupplierOk,
         "L1", "Lieferanten", "LiefNr", "Lieferant", "Ort", "Łódź", SupplierCityField, SupplierPhoneField, "+43 1",
         "Tel", "+43 1", "Linz", "Linz"},
        {"product_groups", CmdProductGroups, ProductGroupMasterWindowNo, groups.KeyField(), groups.ValueField(0),
         groups.Ok(), "WG1", "Warengruppen", "WG", "Warengruppe", "WGMwst", "10", groups.ValueField(0),
         groups.ValueField(1), "4001", "Erloeskonto", "4001", "19", "19"},
        {"payment_terms", CmdPaymentTerms, PaymentTermsMasterWindowNo, payment.KeyField(), payment.ValueField(0),
         payment.Ok(), "30 Tage", "Zahlungskonditionen", "ZK", "Zahlungskondition", "Skontotage", "14",
         payment.ValueField(0), payment.ValueField(2), "60", "Nettotage", "60", "21", "21"},
        {"delivery_terms", CmdDeliveryTerms, DeliveryTermsMasterWindowNo, delivery.KeyField(), delivery.ValueField(0),
         delivery.Ok(), "Frei Haus", "Lieferkonditionen", "LK", "Lieferkondition", "Lieferpauschale", "9.90",
         delivery.ValueField(0), delivery.ValueField(1), "10", "Mwst", "10", "12", "12.00"},
    };
}

class ChangedElsewhere : public partnertest::PartnerTest, public ::testing::WithParamInterface<ElsewhereCase> {
protected:
    void Prepare() override
    {
        PartnerTest::Prepare();
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
        db->Execute(QStringLiteral("UPDATE Warengruppen SET WGMwst = '20', Erloeskonto = '4000' WHERE WG = 'WG1'"));
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Kabel Łódź NEU 🙂', ArtWG = 'WG1', "
                                   "VK = '1234.56', EK = '5.00', ME = 'Stk' WHERE Artikelnummer = 'A1'"));
        db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                   {QStringLiteral("Name1"), QStringLiteral("Dvořák")},
                                                   {QStringLiteral("Ort"), QStringLiteral("Wien")}});
        db->Insert(QStringLiteral("Zahlungskonditionen"),
                   {{QStringLiteral("ZK"), QStringLiteral("30 Tage")}, {QStringLiteral("Skontotage"), QStringLiteral("10")},
                    {QStringLiteral("Skonto"), QStringLiteral("2.5")}, {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("Frei Haus")},
                                                         {QStringLiteral("Lieferpauschale"), QStringLiteral("4.90")},
                                                         {QStringLiteral("Mwst"), QStringLiteral("20")}});
    }
    const ElsewhereCase& c() const { return GetParam(); }
    void TakeUp()
    {
        Open(c().command, c().window);
        scenario::Answer(ui::ReplyYes);
        Enter(c().keyField, c().key, c().nextField);
        ASSERT_EQ(scenario::Text(c().keyField), c().key);
        ASSERT_TRUE(scenario::Enabled(c().ok));
    }
    // The other workstation runs `sql` with `values`, done before it returns.
    void Elsewhere(const QString& sql, const QStringList& values)
    {
        testsupport::WorkerProcesses other;
        ASSERT_TRUE(other.StartOn(QStringLiteral("RecordChangingWorkstation.Worker"), db->file(), 0,
                                  {{QStringLiteral("VENDRANA_ELSEWHERE_SQL"), sql},
                                   {QStringLiteral("VENDRANA_ELSEWHERE_VALUES"), values.join(QChar(0x1f))}}));
        ASSERT_EQ(other.WaitForDone(), 1);
    }
    void ChangeElsewhere()
    {
        Elsewhere(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c().table, c().otherColumn, c().keyColumn),
                  {c().otherValue, c().key});
    }
    void Save()
    {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(c().ok);
    }
    QString Stored(const QString& column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, c().table, c().keyColumn),
                         {c().key});
    }
};

// Another field than the user's was changed there: both changes stay.
TEST_P(ChangedElsewhere, AFieldChangedThereIsKeptBesideTheUsersChange)
{
    TakeUp();
    ChangeElsewhere();
    scenario::Type(c().userField, c().userText);
    Run();
    Save();
    EXPECT_EQ(scenario::LastMessage().text, c().key + QStringLiteral(" wurde geändert"));
    EXPECT_EQ(Stored(c().otherColumn), c().otherValue);
    EXPECT_EQ(Stored(c().userColumn), c().userStored);
}

// The same field was changed there and here: nothing is stored, the user is
// told, the window shows the stored row with the user's input over it, and
// a second OK stores the input knowingly.
TEST_P(ChangedElsewhere, TheSameFieldChangedThereIsRefusedAndTheInputKept)
{
    TakeUp();
    const QString userColumnBefore = Stored(c().userColumn);
    ChangeElsewhere();
    scenario::Type(c().userField, c().userText);
    scenario::Type(c().otherField, c().clashText);
    Run();
    Save();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(c().noun + QStringLiteral(" ") + c().key
                                + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen "
                                                 "Arbeitsplatz geändert.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Es wurde nichts gespeichert."))) << text.toStdString();
    EXPECT_EQ(Stored(c().otherColumn), c().otherValue);
    EXPECT_EQ(Stored(c().userColumn), userColumnBefore);
    EXPECT_EQ(scenario::Text(c().otherField), c().clashStored);
    EXPECT_EQ(scenario::Text(c().userField), c().userStored);
    EXPECT_TRUE(scenario::Enabled(c().ok));

    Save();
    EXPECT_EQ(scenario::LastMessage().text, c().key + QStringLiteral(" wurde geändert"));
    EXPECT_EQ(Stored(c().otherColumn), c().clashStored);
    EXPECT_EQ(Stored(c().userColumn), c().userStored);
}

// The row was deleted there: nothing is made again, the user is told, the
// input stays.
TEST_P(ChangedElsewhere, ARowDeletedThereIsNotMadeAgain)
{
    TakeUp();
    Elsewhere(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c().table, c().keyColumn), {c().key});
    scenario::Type(c().userField, c().userText);
    Run();
    Save();
    EXPECT_EQ(scenario::LastMessage().text,
              c().noun + QStringLiteral(" ") + c().key
                  + QStringLiteral(" wurde inzwischen an einem anderen Arbeitsplatz gelöscht.\n\rEs wurde nichts "
                                   "gespeichert. Ihre Eingaben stehen noch im Fenster; OK speichert sie als neuen "
                                   "Datensatz."));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c().table, c().keyColumn), {c().key}),
              QStringLiteral("0"));
    EXPECT_EQ(scenario::Text(c().userField), c().userStored);
}

// The company's one row: the same rule without a key.
class CompanyChangedElsewhere : public ChangedElsewhere {};

TEST_F(CompanyChangedElsewhere, OtherFieldsAreKeptTheSameFieldIsRefused)
{
    Open(CmdCompanyData, CompanyDataWindowNo);
    Elsewhere(QStringLiteral("UPDATE Firmenstamm SET Tel = ?, Name2 = ?"), {QStringLiteral("+43 1 999"), QStringLiteral("Zweig")});
    scenario::Type(CompanyCity, QStringLiteral("Łódź"));
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Stammdaten wurden gespeichert!"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Tel || '|' || Name2 || '|' || Ort FROM Firmenstamm")),
              QStringLiteral("+43 1 999|Zweig|Łódź"));

    Open(CmdCompanyData, CompanyDataWindowNo);
    Elsewhere(QStringLiteral("UPDATE Firmenstamm SET Tel = ?"), {QStringLiteral("+43 1 111")});
    scenario::Type(CompanyPhone, QStringLiteral("+43 1 222"));
    scenario::Type(CompanyFax, QStringLiteral("+43 1 223"));
    Run();
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Die Firmen-Stammdaten wurden inzwischen in einem anderen Fenster oder "
                                               "an einem anderen Arbeitsplatz geändert.\n\rDort und hier geändert: Tel")))
        << text.toStdString();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Tel || '|' || ifnull(Fax, '') FROM Firmenstamm")), QStringLiteral("+43 1 111|"));
    EXPECT_TRUE(ui::WindowExists(CompanyDataWindowNo));
    EXPECT_EQ(scenario::Text(CompanyPhone), QStringLiteral("+43 1 222"));
    EXPECT_EQ(scenario::Text(CompanyFax), QStringLiteral("+43 1 223"));
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    Press(CompanyOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Stammdaten wurden gespeichert!"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Tel || '|' || Fax || '|' || Name1 FROM Firmenstamm")),
              QStringLiteral("+43 1 222|+43 1 223|Muster GmbH"));
}

INSTANTIATE_TEST_SUITE_P(Windows, ChangedElsewhere, ::testing::ValuesIn(ElsewhereCases()),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });

} // namespace
