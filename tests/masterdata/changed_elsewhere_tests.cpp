// A master-data row changed or deleted at another workstation while a window
// shows it for change: the save writes only what the user changed, refuses a
// field changed there too (showing the stored row with the user's input),
// and makes nothing again of a row deleted meanwhile. Every window that takes
// up a row and saves it, driven through the loop, with a second process as
// the other workstation.
#include "app/base/commands/masterdata.h"
#include "app/base/commands/settings.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/loop/event_loop.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/company_window.h"
#include "app/masterdata/partner_rules.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/shown_record.h"
#include "app/shell/shown_record_text.h"
#include "app/shell/user_management_store.h"
#include "app/shell/user_management_window.h"
#include "platform/crypto/password.h"
#include "platform/db/database.h"
#include "platform/ui/ui.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/scenario.h"

#include <gtest/gtest.h>
#include <algorithm>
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

// The refusal names each field changed there and here with its caption and
// the value stored there as the window shows it: on one line, "(leer)" for
// none, and no value for a field the window never shows (a password).
TEST(ShownRecordRule, TheRefusalNamesEachClashingFieldWithTheValueStoredThere)
{
    const ClashingFields fields = ClashingFieldsOf(
        {QStringLiteral("Tel"), QStringLiteral("Name2"), QStringLiteral("Notiz"), QStringLiteral("Passwort")},
        {{QStringLiteral("Tel"), QStringLiteral("+43 1 999")},
         {QStringLiteral("Name2"), QString()},
         {QStringLiteral("Notiz"), QStringLiteral("Zeile 1\r\nZeile 2")}},
        [](const QString& column) { return column == QStringLiteral("Tel") ? QStringLiteral("Telefon") : QString(); });
    EXPECT_EQ(RefusedRecordText(ShownRecordOutcome::Clashing, QStringLiteral("Kunde"), QStringLiteral("K1"), fields)
                  .German(),
              QStringLiteral("Kunde K1 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                             "geändert.\n\rDort und hier geändert (jetzt gespeichert):\n\rTelefon: +43 1 999\n\r"
                             "Name2: (leer)\n\rNotiz: Zeile 1 Zeile 2\n\rPasswort\n\rEs wurde nichts gespeichert. "
                             "Das Fenster zeigt jetzt den gespeicherten Stand mit Ihren Eingaben; bitte prüfen und "
                             "mit OK speichern."));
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
    // How the refusal names that field and the value stored there, as the
    // window shows it.
    QString clashLine;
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
         "6", "EK", "6.00", "30", "30.00", "Verkaufspreis: 20.00"},
        {"article_name", CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor,
         ArticleOk, "A1", "Artikel", "Artikelnummer", "Artikel", "Artikelbezeichnung", "Kabel B",
         ArticleDescriptionEditor, ArticleSalesPriceField, "20", "VK", "20.00", "Kabel A", "Kabel A", "Artikelbezeichnung: Kabel B"},
        {"customer", CmdCustomerMaster, CustomerMasterWindowNo, CustomerNumberField, CustomerName1Field, CustomerOk,
         "K0099", "Kunden", "Kundennummer", "Kunde", "Name1", "Nowak Sp. z o.o.", CustomerName1Field,
         CustomerPhoneField, "+48 123", "Tel", "+48 123", "Meier-Nowak", "Meier-Nowak", "Name1: Nowak Sp. z o.o."},
        {"supplier", CmdSupplierMaster, SupplierMasterWindowNo, SupplierNumberField, SupplierName1Field, SupplierOk,
         "L1", "Lieferanten", "LiefNr", "Lieferant", "Ort", "Łódź", SupplierCityField, SupplierPhoneField, "+43 1",
         "Tel", "+43 1", "Linz", "Linz", "Ort: Łódź"},
        {"product_groups", CmdProductGroups, ProductGroupMasterWindowNo, groups.KeyField(), groups.ValueField(0),
         groups.Ok(), "WG1", "Warengruppen", "WG", "Warengruppe", "WGMwst", "10", groups.ValueField(0),
         groups.ValueField(1), "4001", "Erloeskonto", "4001", "19", "19", "Mwst in %: 10"},
        {"payment_terms", CmdPaymentTerms, PaymentTermsMasterWindowNo, payment.KeyField(), payment.ValueField(0),
         payment.Ok(), "30 Tage", "Zahlungskonditionen", "ZK", "Zahlungskondition", "Skontotage", "14",
         payment.ValueField(0), payment.ValueField(2), "60", "Nettotage", "60", "21", "21", "Tage Skonto: 14"},
        {"delivery_terms", CmdDeliveryTerms, DeliveryTermsMasterWindowNo, delivery.KeyField(), delivery.ValueField(0),
         delivery.Ok(), "Frei Haus", "Lieferkonditionen", "LK", "Lieferkondition", "Lieferpauschale", "9.90",
         delivery.ValueField(0), delivery.ValueField(1), "10", "Mwst", "10", "12", "12.00", "Lieferpauschale: 9.90"},
    };
}

// The other workstation runs `sql` with `values` on the database `file`,
// done before it returns.
void RunElsewhere(const QString& file, const QString& sql, const QStringList& values)
{
    testsupport::WorkerProcesses other;
    ASSERT_TRUE(other.StartOn(QStringLiteral("RecordChangingWorkstation.Worker"), file, 0,
                              {{QStringLiteral("VENDRANA_ELSEWHERE_SQL"), sql},
                               {QStringLiteral("VENDRANA_ELSEWHERE_VALUES"), values.join(QChar(0x1f))}}));
    ASSERT_EQ(other.WaitForDone(), 1);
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
    void Elsewhere(const QString& sql, const QStringList& values) { RunElsewhere(db->file(), sql, values); }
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
    // The field changed there is named with what was stored there.
    EXPECT_TRUE(text.contains(QStringLiteral("\n\rDort und hier geändert (jetzt gespeichert):\n\r") + c().clashLine
                              + QStringLiteral("\n\rEs wurde nichts gespeichert.")))
        << text.toStdString();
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
                  + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.\n\rEs wurde nichts "
                                   "gespeichert. Ihre Eingaben stehen noch im Fenster; OK speichert sie als neuen "
                                   "Datensatz."));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c().table, c().keyColumn), {c().key}),
              QStringLiteral("0"));
    EXPECT_EQ(scenario::Text(c().userField), c().userStored);
}

// The key typed is stored, and the row is changed there while the question
// "... bereits vorhanden" is open: "Ja" shows the row as stored when it was
// answered, so that what the user types over it and saves is what they saw.
TEST_P(ChangedElsewhere, YesToTheStoredKeyShowsTheRowAsStoredAtTheAnswer)
{
    Open(c().command, c().window);
    scenario::AnswerAfter(ui::ReplyYes, [this] { ChangeElsewhere(); });
    Enter(c().keyField, c().key, c().nextField);
    ASSERT_EQ(scenario::MessageTexts().size(), 1);
    EXPECT_TRUE(scenario::MessageTexts().at(0).contains(QStringLiteral("bereits vorhanden")));
    // The value stored there, as the window shows it.
    EXPECT_EQ(scenario::Text(c().otherField), c().clashLine.section(QStringLiteral(": "), 1));
    scenario::Type(c().otherField, c().clashText);
    scenario::Type(c().userField, c().userText);
    Run();
    Save();
    EXPECT_EQ(scenario::LastMessage().text, c().key + QStringLiteral(" wurde geändert"));
    EXPECT_EQ(Stored(c().otherColumn), c().clashStored);
    EXPECT_EQ(Stored(c().userColumn), c().userStored);
}

// The row is deleted there while the question is open: "Ja" takes up
// nothing, and the form under the key keeps no values of the deleted row.
TEST_P(ChangedElsewhere, YesToARowDeletedMeanwhileTakesUpNothing)
{
    Open(c().command, c().window);
    scenario::AnswerAfter(ui::ReplyYes, [this] {
        Elsewhere(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c().table, c().keyColumn), {c().key});
    });
    Enter(c().keyField, c().key, c().nextField);
    EXPECT_EQ(scenario::Text(c().keyField), QString());
    EXPECT_FALSE(scenario::Enabled(c().ok));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c().table, c().keyColumn), {c().key}),
              QStringLiteral("0"));
}

// "Ja" to "Artikel bereits vorhanden" on an empty form, on every road that
// leaves the number field: the form shows the stored article, and nothing
// the user did not see is stored over it, even by an OK clicked straight
// from the number field (the number stored meanwhile at another
// workstation, too).
class StoredNumberQuestion : public ChangedElsewhere {
protected:
    QString StoredArticle(const QString& number)
    {
        return db->Value(QStringLiteral("SELECT quote(Artikelbezeichnung) || quote(ArtWG) || quote(VK) || quote(ME) || "
                                        "quote(EK) || quote(EAN) || quote(Lagerplatz) || quote(Lieferant) || "
                                        "quote(Mindestbestand) FROM Artikel WHERE Artikelnummer = ?"),
                         {number});
    }
};

TEST_F(StoredNumberQuestion, YesShowsTheStoredArticleAndStoresNothingUnseen)
{
    enum class Road { ClickElsewhere, ReturnKey, OkStraightAway, OkAfterStoredElsewhere };
    const struct {
        const char* name;
        Road road;
        QString number;
    } roads[] = {{"click elsewhere", Road::ClickElsewhere, "A1"},
                 {"Return", Road::ReturnKey, "A1"},
                 {"OK straight from the number field", Road::OkStraightAway, "A1"},
                 {"OK, the number stored elsewhere meanwhile", Road::OkAfterStoredElsewhere, "NEU1"}};
    Settings.NextFieldKey = QStringLiteral("ENTER");
    for (const auto& r : roads) {
        SCOPED_TRACE(r.name);
        Open(CmdArticleMaster, ArticleMasterWindowNo);
        if (r.road == Road::OkStraightAway || r.road == Road::OkAfterStoredElsewhere) {
            // A new number makes the empty form editable; the user goes back
            // to the number field.
            Enter(ArticleNumberField, QStringLiteral("NEU1"), ArticleDescriptionEditor);
            ASSERT_TRUE(scenario::Enabled(ArticleOk));
            if (r.road == Road::OkAfterStoredElsewhere)
                Elsewhere(QStringLiteral("INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK, "
                                         "Artikelbild, EAN, Attribute, Mindestbestand, Lagerplatz, Lieferant) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {QStringLiteral("NEU1"), QStringLiteral("Dübel"), QStringLiteral("WG1"), QStringLiteral("0.40"),
                           QStringLiteral("Stk"), QStringLiteral("0.10"), QString(), QString(), QString(), QString(),
                           QString(), QString()});
        }
        const QString before = StoredArticle(r.number);
        ASSERT_FALSE(before.isEmpty());
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyYes);
        scenario::Type(ArticleNumberField, r.number);
        Run();
        if (r.road == Road::ClickElsewhere)
            ui::FocusControl(ArticleDescriptionEditor);
        else if (r.road == Road::ReturnKey)
            scenario::Key(ui::KeyReturn);
        else
            scenario::Click(ArticleOk);
        Run();
        EXPECT_EQ(scenario::MessageTexts(),
                  QStringList{QStringLiteral("Artikel bereits vorhanden\n\rMöchten Sie den Artikel ändern?")});
        EXPECT_EQ(scenario::Text(ArticleNumberField), r.number);
        EXPECT_EQ(scenario::Text(ArticleDescriptionEditor),
                  r.number == QStringLiteral("A1") ? QStringLiteral("Kabel Łódź NEU 🙂") : QStringLiteral("Dübel"));
        EXPECT_EQ(StoredArticle(r.number), before);
        // Now a change the user makes over what they see is stored.
        scenario::Type(ArticleUnitField, QStringLiteral("Pkg"));
        Run();
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(ArticleOk);
        EXPECT_EQ(scenario::LastMessage().text, r.number + QStringLiteral(" wurde geändert"));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT Artikelbezeichnung || '|' || ME FROM Artikel WHERE Artikelnummer = ?"),
                            {r.number}),
                  (r.number == QStringLiteral("A1") ? QStringLiteral("Kabel Łódź NEU 🙂") : QStringLiteral("Dübel"))
                      + QStringLiteral("|Pkg"));
        ui::DestroyNumberedWindow(ArticleMasterWindowNo);
        db->Execute(QStringLiteral("UPDATE Artikel SET ME = 'Stk'"));
    }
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
                                               "an einem anderen Arbeitsplatz geändert.\n\rDort und hier geändert (jetzt "
                                               "gespeichert):\n\rTelefon: +43 1 111\n\rEs wurde nichts gespeichert.")))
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

// ---------------------------------------------------------------------------
// A key entered as new here and made meanwhile by another workstation (in
// another case, where the key is kept as typed): nothing is made twice; the
// window shows the stored row with the user's input over it, and a second
// OK stores the input into it.

struct MadeCase {
    const char* name;
    int command, window, keyField, nextField, ok;
    QString typedKey, storedKey, table, keyColumn, noun;
    // The other workstation's insert, as its window writes the row.
    QString insertSql;
    QStringList insertValues;
    // What the user types, and how it is stored.
    int userField;
    QString userText, userColumn, userStored;
    // A field the user leaves empty: it shows the other's value, kept.
    int otherField;
    QString otherColumn, otherStored;
};

// The insert of a new partner as its window writes it (every column, empty
// where nothing was entered, the web field's "www." and the first VAT
// treatment), with `filled` over it.
std::pair<QString, QStringList> PartnerInsert(PartnerKind kind, const RecordValues& filled)
{
    const QStringList& columns = PartnerColumns(kind);
    QStringList marks, values;
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        values << (column == QStringLiteral("Web")              ? QStringLiteral("www.")
                   : column == QStringLiteral("MwstBerechnung") ? VatTreatments().front()
                                                                : ValueOf(filled, column));
    }
    return {QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(kind == PartnerKind::Customer ? QStringLiteral("Kunden") : QStringLiteral("Lieferanten"),
                     columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values};
}

std::vector<MadeCase> MadeCases()
{
    const CodeTableDesign& groups = ProductGroupDesign();
    const CodeTableDesign& payment = PaymentTermsDesign();
    const auto customer = PartnerInsert(PartnerKind::Customer, {{QStringLiteral("Kundennummer"), QStringLiteral("K7")},
                                                                {QStringLiteral("Name1"), QStringLiteral("von B")},
                                                                {QStringLiteral("Ort"), QStringLiteral("Graz")}});
    const auto supplier = PartnerInsert(PartnerKind::Supplier, {{QStringLiteral("LiefNr"), QStringLiteral("L7")},
                                                                {QStringLiteral("Name1"), QStringLiteral("von B")},
                                                                {QStringLiteral("Ort"), QStringLiteral("Łódź")}});
    return {
        {"customer", CmdCustomerMaster, CustomerMasterWindowNo, CustomerNumberField, CustomerName1Field, CustomerOk,
         "k7", "K7", "Kunden", "Kundennummer", "Kunde", customer.first, customer.second, CustomerName1Field,
         "Nowak Łódź", "Name1", "Nowak Łódź", CustomerCityField, "Ort", "Graz"},
        {"supplier", CmdSupplierMaster, SupplierMasterWindowNo, SupplierNumberField, SupplierName1Field, SupplierOk,
         "l7", "L7", "Lieferanten", "LiefNr", "Lieferant", supplier.first, supplier.second, SupplierName1Field,
         "Dvořák", "Name1", "Dvořák", SupplierCityField, "Ort", "Łódź"},
        {"article", CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor, ArticleOk,
         "b1", "B1", "Artikel", "Artikelnummer", "Artikel",
         "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK, Artikelbild, EAN, Attribute, "
         "Mindestbestand, Lagerplatz, Lieferant) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
         {"B1", "von B", "WG1", "7.00", "Stk", "3.00", "", "", "", "", "", ""},
         ArticleSalesPriceField, "5", "VK", "5.00", ArticlePurchasePriceField, "EK", "3.00"},
        {"product_groups", CmdProductGroups, ProductGroupMasterWindowNo, groups.KeyField(), groups.ValueField(0),
         groups.Ok(), "obst", "OBST", "Warengruppen", "WG", "Warengruppe",
         "INSERT INTO Warengruppen (WG, WGMwst, Erloeskonto, Aufwandskonto) VALUES (?, ?, ?, ?)",
         {"OBST", "20", "4020", ""}, groups.ValueField(0), "10", "WGMwst", "10", groups.ValueField(1), "Erloeskonto",
         "4020"},
        {"payment_terms", CmdPaymentTerms, PaymentTermsMasterWindowNo, payment.KeyField(), payment.ValueField(0),
         payment.Ok(), "14 tage", "14 Tage", "Zahlungskonditionen", "ZK", "Zahlungskondition",
         "INSERT INTO Zahlungskonditionen (ZK, Skontotage, Skonto, Nettotage) VALUES (?, ?, ?, ?)",
         {"14 Tage", "8", "2", "14"}, payment.ValueField(0), "7", "Skontotage", "7", payment.ValueField(2),
         "Nettotage", "14"},
    };
}

class MadeElsewhere : public ChangedElsewhere {
protected:
    const MadeCase& m() const { return made_; }
    // The values of `column` of every row of the key, "|" between them.
    QString StoredOf(const QString& column)
    {
        return db->Value(QStringLiteral("SELECT group_concat(%1, '|') FROM %2 WHERE upper(%3) = upper(?)")
                             .arg(column, m().table, m().keyColumn),
                         {m().storedKey});
    }
    MadeCase made_;
};

TEST_F(MadeElsewhere, AKeyMadeThereMeanwhileIsNotMadeTwice)
{
    AgreeToArticlesWithoutGroup();
    for (const MadeCase& c : MadeCases()) {
        SCOPED_TRACE(c.name);
        made_ = c;
        Open(c.command, c.window);
        Enter(c.keyField, c.typedKey, c.nextField);
        scenario::Type(c.userField, c.userText);
        Run();
        Elsewhere(c.insertSql, c.insertValues);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(c.ok);
        const QString text = scenario::LastMessage().text;
        EXPECT_TRUE(text.startsWith(c.noun + QStringLiteral(" ") + c.storedKey
                                    + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem "
                                                     "anderen Arbeitsplatz angelegt.\n\rEs wurde nichts gespeichert.")))
            << text.toStdString();
        EXPECT_EQ(StoredOf(QStringLiteral("'x'")), QStringLiteral("x"));
        EXPECT_EQ(StoredOf(c.keyColumn), c.storedKey);
        EXPECT_EQ(scenario::Text(c.keyField), c.storedKey);
        EXPECT_EQ(scenario::Text(c.userField), c.userStored);
        EXPECT_EQ(scenario::Text(c.otherField), c.otherStored);

        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(c.ok);
        EXPECT_EQ(scenario::LastMessage().text, c.storedKey + QStringLiteral(" wurde geändert"));
        EXPECT_EQ(StoredOf(QStringLiteral("'x'")), QStringLiteral("x"));
        EXPECT_EQ(StoredOf(c.userColumn), c.userStored);
        EXPECT_EQ(StoredOf(c.otherColumn), c.otherStored);
        ui::DestroyNumberedWindow(c.window);
    }
}

// Payment terms chosen for a customer, new or changed, while another
// workstation deletes them: the customer is not saved with terms that no
// row describes (no discount, no due days on every later document).
class CodeDeletedElsewhere : public ChangedElsewhere {};

TEST_F(CodeDeletedElsewhere, ACustomerIsNotSavedWithTermsDeletedThereMeanwhile)
{
    for (const bool newCustomer : {true, false}) {
        SCOPED_TRACE(newCustomer ? "new customer" : "changed customer");
        const QString number = newCustomer ? QStringLiteral("K7") : QStringLiteral("K0099");
        Open(CmdCustomerMaster, CustomerMasterWindowNo);
        if (!newCustomer)
            scenario::Answer(ui::ReplyYes);
        Enter(CustomerNumberField, number, CustomerName1Field);
        scenario::Type(CustomerName1Field, QStringLiteral("Nowak Łódź"));
        int entry = -1;
        for (int i = 0; i < ui::ComboEntryCount(CustomerPaymentTermsCombo); ++i)
            if (ui::ComboEntryText(CustomerPaymentTermsCombo, i) == QStringLiteral("30 Tage"))
                entry = i;
        ASSERT_GE(entry, 0);
        scenario::ChooseEntry(CustomerPaymentTermsCombo, entry);
        Run();
        Elsewhere(QStringLiteral("DELETE FROM Zahlungskonditionen WHERE ZK = ?"), {QStringLiteral("30 Tage")});
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(CustomerOk);
        EXPECT_EQ(scenario::LastMessage().text,
                  QStringLiteral("Im Feld \"Zahlungskonditionen\" ist \"30 Tage\" nicht zulässig: Diese "
                                 "Zahlungskondition ist nicht angelegt."));
        EXPECT_EQ(db->Value(QStringLiteral("SELECT group_concat(Name1 || '|' || ifnull(ZKond, '')) FROM Kunden "
                                           "WHERE Kundennummer = ?"),
                            {number}),
                  newCustomer ? QString() : QStringLiteral("Meier|"));
        EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Nowak Łódź"));
        ui::DestroyNumberedWindow(CustomerMasterWindowNo);
        db->Insert(QStringLiteral("Zahlungskonditionen"),
                   {{QStringLiteral("ZK"), QStringLiteral("30 Tage")}, {QStringLiteral("Skontotage"), QStringLiteral("10")},
                    {QStringLiteral("Skonto"), QStringLiteral("2.5")}, {QStringLiteral("Nettotage"), QStringLiteral("30")}});
    }
}

// ---------------------------------------------------------------------------
// The special price lists window: a price taken up through the question
// ("ändern?") or from the list, changed here while another workstation
// changes or deletes it.

class SpecialPriceChangedElsewhere : public ChangedElsewhere {
protected:
    void Prepare() override
    {
        ChangedElsewhere::Prepare();
        // As the window stores a price of 9,50 with 5 % from 1 piece.
        db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("Händler")},
                                                         {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                         {QStringLiteral("Preis"), QStringLiteral("9.50")},
                                                         {QStringLiteral("Rabatt"), QStringLiteral("5.00")},
                                                         {QStringLiteral("Mindestmenge"), QStringLiteral("1.00")}});
    }
    // The price of A1 taken up through the question or by a double click
    // on the list.
    void TakeUpPrice(bool fromList)
    {
        Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo);
        Enter(PriceListNameField, QStringLiteral("Händler"), PriceListRows);
        if (fromList) {
            scenario::DoubleClickListRow(PriceListRows, 0);
            Run();
        } else {
            scenario::Answer(ui::ReplyYes);
            Enter(PriceListArticleField, QStringLiteral("A1"), PriceListRows);
        }
        ASSERT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("9.50"));
        ASSERT_TRUE(scenario::Enabled(PriceListOk));
    }
    void ChangePriceElsewhere(const char* column, const char* value)
    {
        Elsewhere(QStringLiteral("UPDATE Sonderpreislisten SET %1 = ? WHERE Preisliste = ? AND ArtNr = ?")
                      .arg(QString::fromLatin1(column)),
                  {QString::fromUtf8(value), QStringLiteral("Händler"), QStringLiteral("A1")});
    }
    void SavePrice()
    {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(PriceListOk);
    }
    QString StoredPrices()
    {
        return db->Value(QStringLiteral("SELECT group_concat(Preis || '|' || Rabatt || '|' || Mindestmenge, ';') "
                                        "FROM Sonderpreislisten WHERE ArtNr = 'A1'"));
    }
};

TEST_F(SpecialPriceChangedElsewhere, AValueChangedThereIsKeptBesideTheUsersChange)
{
    for (const bool fromList : {false, true}) {
        SCOPED_TRACE(fromList ? "from the list" : "through the question");
        db->Execute(QStringLiteral("UPDATE Sonderpreislisten SET Preis = '9.50', Rabatt = '5.00'"));
        TakeUpPrice(fromList);
        ChangePriceElsewhere("Rabatt", "7.00");
        scenario::Type(PriceListPriceField, QStringLiteral("8"));
        Run();
        SavePrice();
        EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde geändert"));
        EXPECT_EQ(StoredPrices(), QStringLiteral("8.00|7.00|1.00"));
        // The list shows what is stored.
        EXPECT_EQ(scenario::Row(PriceListRows, 0), QStringList({"A1", "Kabel Łódź NEU 🙂", "8.00", "7.00 %", "1.00"}));
        ui::DestroyNumberedWindow(SpecialPriceListsWindowNo);
    }
}

// The same value changed there and here: nothing is stored, the window
// shows the stored price with the user's input over it, a second OK stores
// the input knowingly.
TEST_F(SpecialPriceChangedElsewhere, TheSameValueChangedThereIsRefusedAndTheInputKept)
{
    TakeUpPrice(true);
    ChangePriceElsewhere("Preis", "9.00");
    ChangePriceElsewhere("Mindestmenge", "3.00");
    scenario::Type(PriceListPriceField, QStringLiteral("8"));
    Run();
    SavePrice();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Sonderpreis für A1 wurde inzwischen in einem anderen Fenster oder an "
                                               "einem anderen Arbeitsplatz geändert.\n\rDort und hier geändert (jetzt "
                                               "gespeichert):\n\rSonderpreis: 9.00\n\rEs wurde nichts gespeichert.")))
        << text.toStdString();
    EXPECT_EQ(StoredPrices(), QStringLiteral("9.00|5.00|3.00"));
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("8"));
    EXPECT_EQ(scenario::Text(PriceListMinQtyField), QStringLiteral("3.00"));
    EXPECT_EQ(scenario::Row(PriceListRows, 0).at(2), QStringLiteral("9.00"));
    SavePrice();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde geändert"));
    EXPECT_EQ(StoredPrices(), QStringLiteral("8.00|5.00|3.00"));
}

// The price deleted there: the change makes nothing again and says so; the
// input stays and a second OK saves it as a new price, once.
TEST_F(SpecialPriceChangedElsewhere, APriceDeletedThereIsNotMadeAgain)
{
    TakeUpPrice(false);
    Elsewhere(QStringLiteral("DELETE FROM Sonderpreislisten WHERE Preisliste = ? AND ArtNr = ?"),
              {QStringLiteral("Händler"), QStringLiteral("A1")});
    scenario::Type(PriceListPriceField, QStringLiteral("8"));
    Run();
    SavePrice();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Sonderpreis für A1 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                             "Arbeitsplatz gelöscht.\n\rEs wurde nichts gespeichert. Ihre Eingaben stehen noch im "
                             "Fenster; OK speichert sie als neuen Datensatz."));
    EXPECT_EQ(StoredPrices(), QString());
    EXPECT_EQ(scenario::Rows(PriceListRows), 0);
    EXPECT_EQ(scenario::Text(PriceListPriceField), QStringLiteral("8"));
    SavePrice();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Sonderpreis für A1 wurde angelegt"));
    EXPECT_EQ(StoredPrices(), QStringLiteral("8.00|5.00|1.00"));

    // A listed price deleted there before the double click is said gone,
    // not taken up.
    Elsewhere(QStringLiteral("DELETE FROM Sonderpreislisten WHERE Preisliste = ? AND ArtNr = ?"),
              {QStringLiteral("Händler"), QStringLiteral("A1")});
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    scenario::DoubleClickListRow(PriceListRows, 0);
    Run();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Der Sonderpreis für A1 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                             "Arbeitsplatz gelöscht."));
    EXPECT_EQ(scenario::Rows(PriceListRows), 0);
    EXPECT_FALSE(scenario::Enabled(PriceListOk));
}

// ---------------------------------------------------------------------------
// The user window: a user taken up for change while another workstation
// changes or deletes it.

class UserChangedElsewhere : public ChangedElsewhere {
protected:
    void Prepare() override
    {
        ChangedElsewhere::Prepare();
        users::UserRecord max;
        max.Name = QStringLiteral("Max");
        max.Kurz = QStringLiteral("MX");
        max.Berechtigungen = QStringLiteral("11000000");
        ASSERT_TRUE(users::SaveUser(max, QStringLiteral("Sommer2024"), true).ok);
    }
    void TakeUpUser()
    {
        Open(CmdUserManagement, UserManagementWindowNo);
        scenario::Answer(ui::ReplyYes);
        Enter(users::UserNameField, QStringLiteral("Max"), users::UserList);
        ASSERT_TRUE(users::EditingExistingUser());
        ASSERT_EQ(scenario::Text(users::KurzField), QStringLiteral("MX"));
    }
    void ChangeUserElsewhere(const char* column, const QString& value)
    {
        Elsewhere(QStringLiteral("UPDATE Benutzer SET %1 = ? WHERE Name = ?").arg(QString::fromLatin1(column)),
                  {value, QStringLiteral("Max")});
    }
    void SaveUser()
    {
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        Press(users::UserOk);
    }
    QString StoredUser(const char* column)
    {
        return db->Value(QStringLiteral("SELECT %1 FROM Benutzer WHERE Name = 'Max'").arg(QString::fromLatin1(column)));
    }
};

// Rights changed there and the mail address here: both stay.
TEST_F(UserChangedElsewhere, AValueChangedThereIsKeptBesideTheUsersChange)
{
    TakeUpUser();
    ChangeUserElsewhere("Berechtigungen", QStringLiteral("10000001"));
    scenario::Type(users::MailField, QStringLiteral("max@łódź.pl"));
    Run();
    SaveUser();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Benutzer wurde geändert"));
    EXPECT_EQ(StoredUser("Berechtigungen"), QStringLiteral("10000001"));
    EXPECT_EQ(StoredUser("Mailadresse"), QStringLiteral("max@łódź.pl"));
}

// The phone number, and the password, changed there and here: nothing is
// stored, the window shows the stored user with the input over it, and a
// second OK stores the input.
TEST_F(UserChangedElsewhere, TheSameValueChangedThereIsRefusedAndTheInputKept)
{
    TakeUpUser();
    const QString otherHash = StoredUser("Passwort") + QStringLiteral("x");
    ChangeUserElsewhere("Telefon", QStringLiteral("+43 1"));
    ChangeUserElsewhere("Passwort", otherHash);
    ChangeUserElsewhere("Kurz", QStringLiteral("MAX"));
    scenario::Type(users::PhoneField, QStringLiteral("+43 2"));
    scenario::Type(users::PasswordField, QStringLiteral("Winter2024"));
    Run();
    SaveUser();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Benutzer Max wurde inzwischen in einem anderen Fenster oder an einem "
                                               "anderen Arbeitsplatz geändert.\n\rDort und hier geändert (jetzt "
                                               "gespeichert):\n\rPasswort\n\rTelefon: +43 1\n\rEs wurde nichts "
                                               "gespeichert.")))
        << text.toStdString();
    EXPECT_EQ(StoredUser("Telefon"), QStringLiteral("+43 1"));
    EXPECT_EQ(StoredUser("Passwort"), otherHash);
    EXPECT_EQ(scenario::Text(users::PhoneField), QStringLiteral("+43 2"));
    EXPECT_EQ(scenario::Text(users::KurzField), QStringLiteral("MAX"));
    EXPECT_EQ(scenario::Text(users::PasswordField), QStringLiteral("Winter2024"));
    SaveUser();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Benutzer wurde geändert"));
    EXPECT_EQ(StoredUser("Telefon"), QStringLiteral("+43 2"));
    EXPECT_EQ(StoredUser("Kurz"), QStringLiteral("MAX"));
    EXPECT_NE(StoredUser("Passwort"), otherHash);
}

TEST_F(UserChangedElsewhere, AUserDeletedThereIsNotMadeAgain)
{
    TakeUpUser();
    Elsewhere(QStringLiteral("DELETE FROM Benutzer WHERE Name = ?"), {QStringLiteral("Max")});
    scenario::Type(users::MailField, QStringLiteral("max@example.at"));
    Run();
    SaveUser();
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Benutzer Max wurde inzwischen in einem anderen Fenster oder an einem anderen "
                             "Arbeitsplatz gelöscht.\n\rEs wurde nichts gespeichert. Ihre Eingaben stehen noch im "
                             "Fenster; OK speichert sie als neuen Datensatz."));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Benutzer WHERE Name = 'Max'")), QStringLiteral("0"));
    EXPECT_EQ(scenario::Text(users::MailField), QStringLiteral("max@example.at"));
    EXPECT_FALSE(users::EditingExistingUser());
}

// ---------------------------------------------------------------------------
// The Delete key on a list row that another workstation changed or deleted
// since the list showed it: nothing is deleted unseen; a changed row is said
// so and shown as stored (a second Delete deletes it knowingly), a deleted
// one is said gone and leaves the list.

struct DeleteCaseElsewhere {
    const char* name;
    int command, window, list;
    QString key, table, keyColumn, noun;
    // What the other workstation changes, and how the list then shows it.
    QString column, value;
    int cell;
    QString cellShown;
};

void PrintTo(const DeleteCaseElsewhere& c, std::ostream* os)
{
    *os << c.name;
}

class DeleteChangedElsewhere : public partnertest::PartnerTest,
                               public ::testing::WithParamInterface<DeleteCaseElsewhere> {
protected:
    void Prepare() override
    {
        PartnerTest::Prepare();
        Settings.AmountDecimals = 2;
        Settings.QtyDecimals = 2;
        db->Execute(QStringLiteral("UPDATE Artikel SET Artikelbezeichnung = 'Kabel A' WHERE Artikelnummer = 'A1'"));
        // As the supplier window stores a new supplier.
        const auto [insert, values] = PartnerInsert(PartnerKind::Supplier, {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                                                            {QStringLiteral("Name1"), QStringLiteral("Dvořák")},
                                                                            {QStringLiteral("Ort"), QStringLiteral("Wien")}});
        platform::db::Params params;
        for (const QString& value : values)
            params << value;
        ASSERT_TRUE(platform::db::ExecuteUpdate(0, insert, params));
        db->Insert(QStringLiteral("Zahlungskonditionen"),
                   {{QStringLiteral("ZK"), QStringLiteral("30 Tage")}, {QStringLiteral("Skontotage"), QStringLiteral("10")},
                    {QStringLiteral("Skonto"), QStringLiteral("2.5")}, {QStringLiteral("Nettotage"), QStringLiteral("30")}});
        users::UserRecord max;
        max.Name = QStringLiteral("Max");
        max.Kurz = QStringLiteral("MX");
        max.Berechtigungen = QStringLiteral("11000000");
        ASSERT_TRUE(users::SaveUser(max, QStringLiteral("Sommer2024"), true).ok);
        db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("Händler")},
                                                         {QStringLiteral("ArtNr"), QStringLiteral("A1")},
                                                         {QStringLiteral("Preis"), QStringLiteral("9.50")},
                                                         {QStringLiteral("Rabatt"), QStringLiteral("5.00")},
                                                         {QStringLiteral("Mindestmenge"), QStringLiteral("1.00")}});
    }
    // Opens the case's window with its list showing the row; -1 when the
    // row is not listed.
    int ShowList(const DeleteCaseElsewhere& c)
    {
        Open(c.command, c.window);
        if (c.window == SpecialPriceListsWindowNo)
            Enter(PriceListNameField, QStringLiteral("Händler"), PriceListRows);
        return ListedRow(c);
    }
    int ListedRow(const DeleteCaseElsewhere& c)
    {
        if (c.cell < 0) {
            for (int entry = 0; entry < ui::ComboEntryCount(c.list); ++entry)
                if (ui::ComboEntryText(c.list, entry) == c.key)
                    return entry;
            return -1;
        }
        for (int row = 0; row < ui::ListRowCount(c.list); ++row)
            if (ui::ListCellText(c.list, row, c.window == UserManagementWindowNo ? 1 : 0) == c.key)
                return row;
        return -1;
    }
    // Delete on `row`, "Ja" to the question (when `asked`), OK to a message
    // (when `said`).
    void PressDelete(const DeleteCaseElsewhere& c, int row, bool asked, bool said)
    {
        scenario::ClickListRow(c.list, row);
        Run();
        scenario::ClearDialogs();
        if (asked)
            scenario::Answer(ui::ReplyYes);
        if (said)
            scenario::Answer(ui::ReplyOK);
        scenario::Key(ui::KeyDelete);
        Run();
    }
    int StoredRows(const DeleteCaseElsewhere& c)
    {
        return db->Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c.table, c.keyColumn), {c.key})
            .toInt();
    }
};

std::vector<DeleteCaseElsewhere> DeleteCasesElsewhere()
{
    return {
        {"special price", CmdSpecialPriceLists, SpecialPriceListsWindowNo, PriceListRows, "A1", "Sonderpreislisten",
         "ArtNr", "Sonderpreis für", "Preis", "9.00", 2, "9.00"},
        {"special price discount", CmdSpecialPriceLists, SpecialPriceListsWindowNo, PriceListRows, "A1",
         "Sonderpreislisten", "ArtNr", "Sonderpreis für", "Rabatt", "7.00", 3, "7.00 %"},
        {"customer", CmdCustomerMaster, CustomerMasterWindowNo, CustomerList, "K0099", "Kunden", "Kundennummer",
         "Kunde", "Name1", "Nowak Łódź", 1, "Nowak Łódź"},
        {"supplier", CmdSupplierMaster, SupplierMasterWindowNo, SupplierList, "L1", "Lieferanten", "LiefNr",
         "Lieferant", "Ort", "Łódź", 3, "Łódź"},
        {"article", CmdArticleMaster, ArticleMasterWindowNo, ArticleList, "A1", "Artikel", "Artikelnummer", "Artikel",
         "Artikelbezeichnung", "Kabel B\r\nZeile 2", 1, "Kabel B Zeile 2"},
        {"user", CmdUserManagement, UserManagementWindowNo, users::UserList, "Max", "Benutzer", "Name", "Benutzer",
         "Kurz", "MAX", 0, "MAX"},
        {"payment terms", CmdPaymentTerms, PaymentTermsMasterWindowNo, PaymentTermsDesign().List(), "30 Tage",
         "Zahlungskonditionen", "ZK", "Zahlungskondition", "", "", -1, ""},
    };
}

TEST_P(DeleteChangedElsewhere, ARowChangedThereIsNotDeletedUnseen)
{
    const DeleteCaseElsewhere& c = GetParam();
    if (c.column.isEmpty())
        GTEST_SKIP() << "a list of keys shows nothing that could change";
    {
        const int row = ShowList(c);
        ASSERT_GE(row, 0);
        RunElsewhere(db->file(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c.table, c.column, c.keyColumn),
                     {c.value, c.key});
        PressDelete(c, row, true, true);
        EXPECT_EQ(scenario::LastMessage().text,
                  c.noun + QStringLiteral(" ") + c.key
                      + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                       "geändert.\n\rEs wurde nichts gelöscht. Das Fenster zeigt jetzt den "
                                       "gespeicherten Stand."));
        EXPECT_EQ(StoredRows(c), 1);
        EXPECT_EQ(ui::ListCellText(c.list, row, c.cell), c.cellShown);

        // Shown as stored now, a second Delete deletes it knowingly.
        PressDelete(c, row, true, false);
        EXPECT_EQ(StoredRows(c), 0) << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(ListedRow(c), -1);
    }
}

TEST_P(DeleteChangedElsewhere, ARowDeletedThereIsSaidGone)
{
    const DeleteCaseElsewhere& c = GetParam();
    {
        const int row = ShowList(c);
        ASSERT_GE(row, 0);
        RunElsewhere(db->file(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.table, c.keyColumn), {c.key});
        // An article is looked up before the question: its absence is said at once.
        PressDelete(c, row, c.window != ArticleMasterWindowNo, true);
        EXPECT_EQ(scenario::LastMessage().text,
                  c.noun + QStringLiteral(" ") + c.key
                      + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                       "gelöscht."));
        EXPECT_EQ(ListedRow(c), -1);
    }
}

// The row the window's form shows taken up for change: what the form shows
// of it counts as shown too. A value changed there is said so, the form
// takes the row up again as stored, and a second Delete deletes it.
TEST_P(DeleteChangedElsewhere, ARowShownInTheFormIsComparedAsTheFormShowsIt)
{
    const DeleteCaseElsewhere& c = GetParam();
    const struct {
        const char* name;
        const char* column;
        const char* value;
        int field;
    } formCases[] = {{"customer", "Tel", "+43 1 999", CustomerPhoneField},
                     {"supplier", "Tel", "+43 1 999", SupplierPhoneField},
                     {"article", "VK", "20.00", ArticleSalesPriceField},
                     {"user", "Telefon", "+43 1 999", users::PhoneField},
                     {"payment terms", "Skontotage", "14", PaymentTermsDesign().ValueField(0)}};
    const auto form = std::find_if(std::begin(formCases), std::end(formCases),
                                   [&c](const auto& f) { return QLatin1String(f.name) == QLatin1String(c.name); });
    if (form == std::end(formCases))
        GTEST_SKIP() << "the form shows the same values as the list";
    const int row = ShowList(c);
    ASSERT_GE(row, 0);
    // Taken up for change by a double click on its entry (a "Ja" where the
    // window asks).
    scenario::AnswerAny(ui::ReplyYes);
    scenario::DoubleClickListRow(c.list, row);
    Run();
    ui::test::ClearAnswers();
    ASSERT_NE(scenario::Text(form->field), QString::fromUtf8(form->value));
    RunElsewhere(db->file(),
                 QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(c.table, QString::fromUtf8(form->column), c.keyColumn),
                 {QString::fromUtf8(form->value), c.key});
    PressDelete(c, ListedRow(c), true, true);
    EXPECT_EQ(scenario::LastMessage().text,
              c.noun + QStringLiteral(" ") + c.key
                  + QStringLiteral(" wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                                   "geändert.\n\rEs wurde nichts gelöscht. Das Fenster zeigt jetzt den "
                                   "gespeicherten Stand."));
    EXPECT_EQ(StoredRows(c), 1);
    EXPECT_EQ(scenario::Text(form->field), QString::fromUtf8(form->value));

    PressDelete(c, ListedRow(c), true, false);
    EXPECT_EQ(StoredRows(c), 0) << scenario::LastMessage().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Lists, DeleteChangedElsewhere, ::testing::ValuesIn(DeleteCasesElsewhere()),
                         [](const ::testing::TestParamInfo<DeleteCaseElsewhere>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// A user entered as new here whose name another workstation stored
// meanwhile: nothing is made twice; the window shows the stored user with
// what was typed over it (rights and salesperson box left as a new form
// shows them are no input), and another OK stores the input into it.
TEST_F(UserChangedElsewhere, ANameStoredThereMeanwhileIsNotMadeTwice)
{
    Open(CmdUserManagement, UserManagementWindowNo);
    Enter(users::UserNameField, QStringLiteral("eva"), users::UserList);
    ASSERT_FALSE(users::EditingExistingUser());
    scenario::Type(users::PasswordField, QStringLiteral("Winter2024"));
    scenario::Type(users::KurzField, QStringLiteral("EW"));
    scenario::Type(users::PhoneField, QStringLiteral("+43 2"));
    Run();
    // As the user window stores a new user.
    Elsewhere(QStringLiteral("insert into Benutzer (Name, Passwort, Kurz, VK, Berechtigungen, Sprachdatei, Telefon, "
                             "Mailadresse) values (?, ?, ?, ?, ?, ?, ?, ?)"),
              {QStringLiteral("Eva"), platform::crypto::HashPassword(QStringLiteral("Sommer2024")), QStringLiteral("EV"),
               QStringLiteral("0"), QStringLiteral("10000001"), QString(), QString(), QStringLiteral("eva@łódź.pl")});
    SaveUser();
    const QString text = scenario::LastMessage().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Benutzer Eva wurde inzwischen in einem anderen Fenster oder an einem "
                                               "anderen Arbeitsplatz angelegt.\n\rEs wurde nichts gespeichert.")))
        << text.toStdString();
    EXPECT_EQ(db->Value(QStringLiteral("SELECT COUNT(*) FROM Benutzer WHERE Name = 'Eva'")), QStringLiteral("1"));
    EXPECT_TRUE(users::EditingExistingUser());
    EXPECT_EQ(scenario::Text(users::UserNameField), QStringLiteral("Eva"));
    EXPECT_EQ(scenario::Text(users::KurzField), QStringLiteral("EW"));
    EXPECT_EQ(scenario::Text(users::PhoneField), QStringLiteral("+43 2"));
    EXPECT_EQ(scenario::Text(users::MailField), QStringLiteral("eva@łódź.pl"));
    EXPECT_EQ(scenario::Text(users::PasswordField), QStringLiteral("Winter2024"));

    SaveUser();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Benutzer wurde geändert"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Kurz || '|' || Telefon || '|' || Mailadresse || '|' || Berechtigungen "
                                       "FROM Benutzer WHERE Name = 'Eva'")),
              QStringLiteral("EW|+43 2|eva@łódź.pl|10000001"));
}

INSTANTIATE_TEST_SUITE_P(Windows, ChangedElsewhere, ::testing::ValuesIn(ElsewhereCases()),
                         [](const ::testing::TestParamInfo<ElsewhereCase>& info) { return std::string(info.param.name); });

} // namespace
