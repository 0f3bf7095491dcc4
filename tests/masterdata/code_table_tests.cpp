// The code-table windows (product groups, delivery terms, payment terms):
// their rules, and each window driven as the user would: insert, change
// after the question, delete refused while in use, the VAT limit.
#include "app/base/commands/masterdata.h"
#include "app/base/commands/settings.h"
#include "app/base/keys.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/code_table_rules.h"
#include "app/masterdata/code_tables_store.h"
#include "app/masterdata/partner_window.h"
#include "app/shell/user_management_window.h"
#include "tests/masterdata/partner_fixture.h"
#include "tests/support/ui/layout_checks.h"
#include "tests/support/utf8_text.h"

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
namespace ui = platform::ui;

// Each case is the text typed into a rate field and whether the limit lets it through. Comma and
// point both work as the decimal mark, blanks around the number are ignored, and an empty text
// passes. The limit is inclusive, so "50" and "50,0" pass while "50,5" and "51" fail. Negatives,
// trailing letters and a second comma ("1,2,3") fail.
TEST(CodeTableRules, VatRateLimitReadsTheCommaAsDecimalPoint)
{
    const struct {
        // Raw Latin-1 text as the user would type it.
        const char* typed;
        bool allowed;
    } cases[] = {
        {"", true},     {"0", true},      {"7", true},     {"19,5", true}, {"20.0", true}, {"50", true},
        {" 50 ", true}, {"50,0", true},   {"50,5", false}, {"50.5", false}, {"51", false}, {"-1", false},
        {"5x", false},  {"abc", false},   {"1,2,3", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VatRateAllowed(QString::fromLatin1(c.typed)), c.allowed) << c.typed;
}

// Only some value columns get a decimal point: the first product group value ("7,5" becomes "7.5",
// while "4000,1" keeps its comma) and the second payment terms value. For delivery terms the first
// value is padded to the decimals given by the last argument: 2 gives "4.90" and 3 turns an empty
// value into "0.000". The second delivery value only swaps the comma ("20,5" becomes "20.5"). A
// key of blanks alone is invalid, but blanks around a real character are allowed.
TEST(CodeTableRules, StoredValuesUseTheDecimalPoint)
{
    EXPECT_EQ(StoredCodeTableValues(ProductGroupDesign(), {"7,5", "4000,1", "5000"}, 2),
              QStringList({"7.5", "4000,1", "5000"}));
    EXPECT_EQ(StoredCodeTableValues(DeliveryTermsDesign(), {"4,9", "20,5"}, 2), QStringList({"4.90", "20.5"}));
    EXPECT_EQ(StoredCodeTableValues(DeliveryTermsDesign(), {"", ""}, 3), QStringList({"0.000", ""}));
    EXPECT_EQ(StoredCodeTableValues(PaymentTermsDesign(), {"10", "2,5", "30"}, 2), QStringList({"10", "2.5", "30"}));
    EXPECT_FALSE(CodeTableKeyValid(QStringLiteral("   ")));
    EXPECT_TRUE(CodeTableKeyValid(QStringLiteral(" a ")));
}

TEST(CodeTableRules, DesignsKeepTheirControlBlocks)
{
    // The design found by window number carries that window's control numbers. A window with no
    // code table, such as the customer master, gives nullptr.
    EXPECT_EQ(CodeTableDesignOfWindow(ProductGroupMasterWindowNo)->List(), 5450);
    EXPECT_EQ(CodeTableDesignOfWindow(DeliveryTermsMasterWindowNo)->Ok(), 5598);
    EXPECT_EQ(CodeTableDesignOfWindow(PaymentTermsMasterWindowNo)->IdleOk(), 5689);
    EXPECT_EQ(CodeTableDesignOfWindow(CustomerMasterWindowNo), nullptr);
}

// One code table, as the user works with it.
struct CodeTableCase {
    // Used as the test-name suffix by the instantiation's name lambda.
    const char* name;
    // Command that opens the window.
    int command;
    // Dereferenced by d() without a check, so every case must set it.
    const CodeTableDesign* design;
    // Values typed into value fields 0, 1, … in order when K1 is first inserted.
    QStringList typed;
    // The row as ReadCodeTableRow must return it after the insert, in stored form.
    QStringList stored;
    // Values typed over the loaded row after Yes to the change question.
    QStringList changedTyped;
    // The row expected after that change is saved.
    QStringList changedStored;
    // A row that uses key "K1" (table, column; more rows for the address tables).
    std::vector<std::pair<const char*, const char*>> users;
    // Exact message shown when Delete is pressed while the users rows point at K1.
    const char* refusal;
};

// Parameterised over CodeTableCase; the partner fixture supplies db, Open, Enter, Press and Run.
class CodeTableWindow : public partnertest::PartnerTest, public ::testing::WithParamInterface<CodeTableCase> {
protected:
    const CodeTableDesign& d() const { return *GetParam().design; }
    // Types every value first and calls Run() once after the last field, not once per field.
    void TypeValues(const QStringList& values)
    {
        for (int i = 0; i < values.size(); ++i)
            scenario::Type(d().ValueField(i), values.at(i));
        Run();
    }
    // The read itself must succeed. A missing row comes back as an empty list, which the delete
    // step relies on to mean "gone".
    QStringList StoredRow(const QString& key)
    {
        const CodeTableRow row = ReadCodeTableRow(d(), key);
        EXPECT_TRUE(row.ok);
        return row.found ? row.values : QStringList();
    }
};

TEST_P(CodeTableWindow, InsertChangeAndRefusedDelete)
{
    const CodeTableCase& c = GetParam();
    Open(c.command, d().window);
    // Status slot (90, 1) shows the design's title.
    EXPECT_EQ(scenario::Status(90, 1), QString::fromUtf8(d().title));
    // OK stays disabled until a key has been entered.
    EXPECT_FALSE(scenario::Enabled(d().Ok()));

    // Insert.
    Enter(d().KeyField(), QStringLiteral("K1"), d().ValueField(0));
    EXPECT_TRUE(scenario::Enabled(d().Ok()));
    // The idle OK button is hidden while a row is being edited.
    EXPECT_FALSE(scenario::Visible(d().IdleOk()));
    TypeValues(c.typed);
    // The reply is queued before the press because the save shows a message box that needs it.
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K1 wurde angelegt"));
    EXPECT_EQ(StoredRow(QStringLiteral("K1")), c.stored);
    // The new key is appended as the last list entry.
    EXPECT_EQ(platform::ui::ComboEntryText(d().List(), platform::ui::ComboEntryCount(d().List()) - 1),
              QStringLiteral("K1"));
    // After a save the key field is emptied and OK is disabled again, ready for the next key.
    EXPECT_EQ(scenario::Text(d().KeyField()), QString());
    EXPECT_FALSE(scenario::Enabled(d().Ok()));

    // The key again: the question; No empties the key.
    scenario::Answer(ui::ReplyNo);
    Enter(d().KeyField(), QStringLiteral("K1"), d().ValueField(0));
    // Exists text and question are joined with "\n\r" in one message.
    EXPECT_EQ(scenario::LastMessage().text,
              QString::fromUtf8(d().existsText) + QStringLiteral("\n\r") + QString::fromUtf8(d().changeQuestion));
    EXPECT_EQ(scenario::Text(d().KeyField()), QString());
    EXPECT_FALSE(scenario::Enabled(d().Ok()));

    // Yes loads the row for change.
    scenario::Answer(ui::ReplyYes);
    Enter(d().KeyField(), QStringLiteral("K1"), d().ValueField(0));
    // The loaded row shows the stored form, e.g. "10.5" for product groups, not the typed "10,5".
    EXPECT_EQ(scenario::Text(d().ValueField(0)), c.stored.at(0));
    TypeValues(c.changedTyped);
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K1 wurde geändert"));
    EXPECT_EQ(StoredRow(QStringLiteral("K1")), c.changedStored);

    // In use: Delete on the marked entry is refused, the row stays.
    for (const auto& [table, column] : c.users) {
        const QString t = QString::fromLatin1(table);
        // Key column by table: Artikel uses Artikelnummer, Kunden uses Kundennummer, and any other
        // table uses LiefNr.
        const QString keyColumn = t == QStringLiteral("Artikel") ? QStringLiteral("Artikelnummer")
                                  : t == QStringLiteral("Kunden")  ? QStringLiteral("Kundennummer")
                                                                    : QStringLiteral("LiefNr");
        // The key is "X" plus the current row count, so two rows in one table get X0 and X1. This
        // is how delivery terms gets three addresses from two Kunden rows and one Lieferanten row.
        db->Insert(t, {{keyColumn, QStringLiteral("X%1").arg(db->Count(t))}, {QString::fromLatin1(column), "K1"}});
    }
    // K1 is the last entry, as checked after the insert.
    const int entry = platform::ui::ComboEntryCount(d().List()) - 1;
    scenario::ClickListRow(d().List(), entry);
    Run();
    // OK answers the refusal message that Delete brings up.
    scenario::Answer(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QString::fromUtf8(c.refusal));
    EXPECT_EQ(StoredRow(QStringLiteral("K1")), c.changedStored);
    // The entry is still in the list.
    EXPECT_EQ(platform::ui::ComboEntryCount(d().List()), entry + 1);
    // After the refusal no entry is left marked (state -1), so the next delete needs a new click.
    EXPECT_EQ(scenario::State(d().List()), -1);

    // No longer in use: asked, then deleted and gone from the list.
    for (const auto& [table, column] : c.users)
        db->Execute(QStringLiteral("UPDATE %1 SET %2 = ''").arg(QString::fromLatin1(table), QString::fromLatin1(column)));
    scenario::ClickListRow(d().List(), entry);
    Run();
    // Yes answers the delete question this time.
    scenario::Answer(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
    EXPECT_TRUE(StoredRow(QStringLiteral("K1")).isEmpty());
    // The list lost exactly the one entry.
    EXPECT_EQ(platform::ui::ComboEntryCount(d().List()), entry);
}

// The row is made directly in the database with only its key, loaded into the window, and then
// deleted behind the window's back. The save must report it gone and must not insert it again.
TEST_P(CodeTableWindow, UpdateOfARowDeletedMeanwhileIsRefused)
{
    Open(GetParam().command, d().window);
    db->Execute(QStringLiteral("INSERT INTO %1 (%2) VALUES ('K2')")
                    .arg(QString::fromLatin1(d().tableName), QString::fromLatin1(d().keyColumn)));
    // Yes answers the change question that the existing key K2 brings up, which loads the row.
    scenario::Answer(ui::ReplyYes);
    Enter(d().KeyField(), QStringLiteral("K2"), d().ValueField(0));
    if (d().vatField)
        ui::SetControlText(d().vatField, QStringLiteral("20")); // a saved row has its rate
    // Empties the whole table while the window still holds K2.
    db->Execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(d().tableName)));
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());
    // Only the start of the message is fixed; more text may follow it.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(QString::fromUtf8(d().noun) +
                                                       QStringLiteral(" K2 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << scenario::LastMessage().text.toStdString();
    EXPECT_EQ(db->Count(QString::fromLatin1(d().tableName)), 0); // nothing made again
}

// The NextFieldKey setting picks the key that moves the focus: Return for "ENTER", Page Down for
// "BILD" and Tab for "TAB". The window is opened anew for each setting.
TEST_P(CodeTableWindow, TheNextFieldKeyMovesToTheNextField)
{
    const struct {
        const char* setting;
        int key;
    } keys[] = {{"ENTER", platform::ui::KeyReturn}, {"BILD", platform::ui::KeyPageDown}, {"TAB", platform::ui::KeyTab}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.setting);
        Settings.NextFieldKey = QString::fromLatin1(k.setting);
        Open(GetParam().command, d().window);
        // Run() after focusing lets the window register the key field as focused before the key is
        // sent.
        platform::ui::FocusControl(d().KeyField());
        Run();
        scenario::Key(k.key);
        Run();
        EXPECT_EQ(scenario::Focused(), d().ValueField(0));
        scenario::Key(k.key);
        Run();
        // A second press moves from value field 0 to value field 1, so every design must have at
        // least two value fields.
        EXPECT_EQ(scenario::Focused(), d().ValueField(1));
    }
}

TEST_P(CodeTableWindow, BlankKeyIsRefused)
{
    Open(GetParam().command, d().window);
    // A key, then only blanks over it: the field is emptied as it is left.
    Enter(d().KeyField(), QStringLiteral("X"), d().ValueField(0));
    // Blanks over an existing key are cleared when the field is left, so OK then meets an empty
    // key.
    Enter(d().KeyField(), QStringLiteral("  "), d().ValueField(0));
    EXPECT_EQ(scenario::Text(d().KeyField()), QString());
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());
    // The error names where the empty key was found, taken from the design's emptyKeyPlace.
    EXPECT_EQ(scenario::LastMessage().text, QString::fromUtf8(d().noun) +
                                                QStringLiteral(" konnte nicht angelegt werden.\n\rFehler %1: Keine gültige Bezeichnung!")
                                                    .arg(d().emptyKeyPlace));
    EXPECT_EQ(db->Count(QString::fromLatin1(d().tableName)), GetParam().design == &ProductGroupDesign() ? 1 : 0);
}

// A key typed in another case than the stored one is that key ("k1" is
// "K1"): the question offers the stored row, and Yes takes it up under its
// stored key, so that no second row beside it is made. A key with a
// character the code page lacks is refused at the field.
TEST_P(CodeTableWindow, KeysAreComparedByTheOneKeyRule)
{
    const CodeTableCase& c = GetParam();
    Open(c.command, d().window);
    Enter(d().KeyField(), QStringLiteral("K1"), d().ValueField(0));
    TypeValues(c.typed);
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());

    // Clearing first leaves MessageTexts with only the messages of the next step.
    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyYes);
    Enter(d().KeyField(), QStringLiteral("k1"), d().ValueField(0));
    // Exactly one message, the change question; the lowercase key counts as K1.
    EXPECT_EQ(scenario::MessageTexts(),
              QStringList{QString::fromUtf8(d().existsText) + QStringLiteral("\n\r") + QString::fromUtf8(d().changeQuestion)});
    // Yes rewrites the key field to the stored case.
    EXPECT_EQ(scenario::Text(d().KeyField()), QStringLiteral("K1"));
    EXPECT_EQ(scenario::Text(d().ValueField(0)), c.stored.at(0));
    TypeValues(c.changedTyped);
    scenario::Answer(ui::ReplyOK);
    Press(d().Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K1 wurde geändert"));
    // Counting both spellings shows the change updated the one row and made no "k1" beside it.
    EXPECT_EQ(db->Value(S("SELECT COUNT(*) FROM %1 WHERE %2 IN ('K1', 'k1')")
                            .arg(QString::fromLatin1(d().tableName), QString::fromLatin1(d().keyColumn))),
              S("1"));

    scenario::ClearDialogs();
    scenario::Answer(ui::ReplyOK);
    // OK is queued for the refusal of a key whose "ł" the code page lacks.
    Enter(d().KeyField(), S("Kł1"), d().ValueField(0));
    EXPECT_EQ(scenario::MessageTexts(), QStringList{KeyRefusal(QString::fromUtf8(d().noun), S("Kł1"))});
    // The refused key stays in the field for correction, and OK stays disabled.
    EXPECT_EQ(scenario::Text(d().KeyField()), S("Kł1"));
    EXPECT_FALSE(scenario::Enabled(d().Ok()));
}

// "Abbrechen" after a key refused on leaving its field closes the window:
// the field the cancel click leaves is not checked again, so the refusal is
// not shown a second time before the window closes. Every window whose key
// field refuses a key on leaving it.
class KeyFieldCancel : public partnertest::PartnerTest {};

TEST_F(KeyFieldCancel, CancelAfterARefusedKeyClosesWithoutTheRefusalAgain)
{
    // Per window: trace name, the command opening it, its number, its key field, the field Enter
    // moves to, and its cancel button. The code tables come from their designs, the other windows
    // from their own control constants.
    const struct {
        const char* name;
        int command, window, keyField, next, cancel;
    } windows[] = {
        {"Warengruppen", CmdProductGroups, ProductGroupMasterWindowNo, ProductGroupDesign().KeyField(),
         ProductGroupDesign().ValueField(0), ProductGroupDesign().Cancel()},
        {"Zahlungskonditionen", CmdPaymentTerms, PaymentTermsMasterWindowNo, PaymentTermsDesign().KeyField(),
         PaymentTermsDesign().ValueField(0), PaymentTermsDesign().Cancel()},
        {"Artikel", CmdArticleMaster, ArticleMasterWindowNo, ArticleNumberField, ArticleDescriptionEditor, ArticleCancel},
        {"Kunden", CmdCustomerMaster, CustomerMasterWindowNo, CustomerDesign().numberField, CustomerName1Field,
         CustomerDesign().cancel},
        {"Benutzerverwaltung", CmdUserManagement, UserManagementWindowNo, users::UserNameField, users::SalespersonBox,
         users::UserCancel},
    };
    for (const auto& w : windows) {
        SCOPED_TRACE(w.name);
        Open(w.command, w.window);
        scenario::ClearDialogs();
        scenario::Answer(ui::ReplyOK);
        // "ş" is outside the code page, so leaving the key field refuses it.
        Enter(w.keyField, S("Gemüşe"), w.next);
        // ASSERT rather than EXPECT, so the at(0) below is never reached on an empty list.
        ASSERT_EQ(scenario::MessageTexts().size(), 1);
        // The refusal quotes the offending character in „“ marks.
        EXPECT_TRUE(scenario::MessageTexts().at(0).contains(S("„ş“"))) << scenario::MessageTexts().at(0).toStdString();
        // The refusal keeps the focus in the key field; the cancel press then leaves it.
        EXPECT_EQ(scenario::Focused(), w.keyField);
        Press(w.cancel);
        // Still only the first refusal: leaving the field for Cancel showed nothing new.
        EXPECT_EQ(scenario::MessageTexts().size(), 1);
        EXPECT_FALSE(ui::WindowExists(w.window));
    }
}

// The users lists give the counts in the refusals: one article, three addresses for delivery
// terms, one for payment terms. The stored lists show the decimal forms the window writes, e.g.
// "4,9" stored as "4.90" and "2,5" as "2.50".
INSTANTIATE_TEST_SUITE_P(
    Tables, CodeTableWindow,
    ::testing::Values(
        CodeTableCase{"product_groups", CmdProductGroups, &ProductGroupDesign(), {"10,5", "4000", "5000"},
                      {"10.5", "4000", "5000"}, {"20", "4001", "5001"}, {"20", "4001", "5001"},
                      {{"Artikel", "ArtWG"}},
                      "Warengruppe kann nicht gelöscht werden\n\rDiese Warengruppe ist 1 Artikel zugeordnet!"},
        CodeTableCase{"delivery_terms", CmdDeliveryTerms, &DeliveryTermsDesign(), {"4,9", "20"}, {"4.90", "20"},
                      {"12", "10,5"}, {"12.00", "10.5"},
                      {{"Kunden", "LKond"}, {"Kunden", "LKond"}, {"Lieferanten", "LKond"}},
                      "Kondition kann nicht gelöscht werden\n\rDiese Lieferkondition ist 3 Adressen zugeordnet!"},
        CodeTableCase{"payment_terms", CmdPaymentTerms, &PaymentTermsDesign(), {"10", "2,5", "30"},
                      {"10", "2.50", "30"}, {"14", "3", "60"}, {"14", "3.00", "60"}, {{"Lieferanten", "ZKond"}},
                      "Kondition kann nicht gelöscht werden\n\rDiese Zahlungskondition ist 1 Adressen zugeordnet!"}),
    [](const ::testing::TestParamInfo<CodeTableCase>& info) { return std::string(info.param.name); });

// Payment terms stored with the discount in a short form (as older releases
// and this window stored it, "2.5"): the window shows it in the column's one
// form, and a save that leaves the discount as shown writes only what the
// user changed, so that the discount stays as it is stored.
using PaymentTermsShortForm = partnertest::PartnerTest;

TEST_F(PaymentTermsShortForm, ADiscountLeftAsShownIsNoChange)
{
    // The row is inserted with the short "2.5" directly, bypassing the window.
    const CodeTableDesign& d = PaymentTermsDesign();
    db->Insert(QStringLiteral("Zahlungskonditionen"),
               {{"ZK", "14T"}, {"Skontotage", "10"}, {"Skonto", "2.5"}, {"Nettotage", "30"}});
    Open(CmdPaymentTerms, d.window);
    scenario::Answer(ui::ReplyYes);
    Enter(d.KeyField(), QStringLiteral("14T"), d.ValueField(0));
    // Loaded, the discount is shown in the two-decimal form "2.50".
    EXPECT_EQ(scenario::Text(d.ValueField(1)), QStringLiteral("2.50"));
    // Only net days is changed; the discount is left as shown.
    ui::SetControlText(d.ValueField(2), QStringLiteral("45"));
    scenario::Answer(ui::ReplyOK);
    Press(d.Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("14T wurde geändert"));
    // The '|' join compares all three columns in one value: net days changed, discount still "2.5"
    // rather than "2.50".
    EXPECT_EQ(db->Value(QStringLiteral("SELECT Skontotage || '|' || Skonto || '|' || Nettotage FROM Zahlungskonditionen")),
              QStringLiteral("10|2.5|45"));
}

// Uses only name, command and design of CodeTableCase; the instantiation leaves the rest empty.
class CodeTableVat : public partnertest::PartnerTest, public ::testing::WithParamInterface<CodeTableCase> {};

TEST_P(CodeTableVat, RateAboveFiftyIsRefusedWhenLeftAndWhenSaved)
{
    const CodeTableDesign& d = *GetParam().design;
    Open(GetParam().command, d.window);
    Enter(d.KeyField(), QStringLiteral("V1"), d.ValueField(0));
    scenario::Answer(ui::ReplyOK);
    // "50,5" is just above the inclusive limit of 50.
    scenario::Type(d.vatField, QStringLiteral("50,5"));
    ui::FocusControl(d.KeyField());
    // Whichever index the rate has, this picks a value field other than the rate field. The focus
    // therefore lands outside it and the leave check runs.
    ui::FocusControl(d.ValueField(0) == d.vatField ? d.ValueField(1) : d.ValueField(0));
    Run();
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Mehrwertsteuersatz >50% nicht zulässig!"));
    // The refused rate is removed from the field.
    EXPECT_EQ(scenario::Text(d.vatField), QString());

    // Typed and saved straight away: refused all the same, nothing stored.
    ui::SetControlText(d.vatField, QStringLiteral("51"));
    scenario::Answer(ui::ReplyOK);
    Press(d.Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Mehrwertsteuersatz >50% nicht zulässig!"));
    // The refused save stored no row under V1.
    EXPECT_FALSE(ReadCodeTableRow(d, QStringLiteral("V1")).found);

    // 50 itself is allowed and the insert goes through.
    ui::SetControlText(d.vatField, QStringLiteral("50"));
    scenario::Answer(ui::ReplyOK);
    Press(d.Ok());
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("V1 wurde angelegt"));
}

// A refused rate typed and followed straight by a click on OK: the
// refusal on leaving the field empties it, and the click queued behind it
// saves nothing (an empty rate would sell the group at 0 %). Text that is
// no number is told so, and an empty rate is refused at the save.
TEST_P(CodeTableVat, ARefusedRateIsNotSavedByTheClickThatLeftTheField)
{
    const CodeTableDesign& d = *GetParam().design;
    // Caption of the rate field, assumed to be value field 0 or 1, used in the "no valid number"
    // message.
    const QString caption = QString::fromUtf8(d.values[d.ValueField(0) == d.vatField ? 0 : 1].caption);
    // Typed rate, expected start of the single message, and the text the field must hold
    // afterwards. "60" is emptied by the refusal, while "abc" is kept for correction.
    const struct {
        const char* typed;
        QString message;
        const char* left;
    } cases[] = {
        {"60", QStringLiteral("Mehrwertsteuersatz >50% nicht zulässig!"), ""},
        {"abc", QStringLiteral("Im Feld \"") + caption + QStringLiteral("\" steht keine gültige Zahl: \"abc\"."),
         "abc"},
    };
    Open(GetParam().command, d.window);
    Enter(d.KeyField(), QStringLiteral("V1"), d.ValueField(0));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        scenario::ClearDialogs();
        // Run() after focusing, so the later click is a real leave of the rate field.
        ui::FocusControl(d.vatField);
        Run();
        scenario::Type(d.vatField, QString::fromLatin1(c.typed));
        scenario::Answer(ui::ReplyOK);
        // Click queues the OK click behind the leave check, unlike Press, and Run() then handles
        // both in order.
        scenario::Click(d.Ok());
        Run();
        // Only the refusal appears; the queued click produced no save message.
        ASSERT_EQ(scenario::MessageTexts().size(), 1) << scenario::MessageTexts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(scenario::LastMessage().text.startsWith(c.message)) << scenario::LastMessage().text.toStdString();
        EXPECT_EQ(scenario::Text(d.vatField), QString::fromLatin1(c.left));
        EXPECT_FALSE(ReadCodeTableRow(d, QStringLiteral("V1")).found);
    }
    // OK on the emptied field: an empty rate is refused too.
    ui::SetControlText(d.vatField, QString());
    scenario::Answer(ui::ReplyOK);
    Press(d.Ok());
    // An empty rate is refused at the save with its own message.
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Bitte einen Mehrwertsteuersatz von 0 bis 50% eingeben!"));
    EXPECT_FALSE(ReadCodeTableRow(d, QStringLiteral("V1")).found);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CodeTableVat,
    ::testing::Values(CodeTableCase{"product_groups", CmdProductGroups, &ProductGroupDesign(), {}, {}, {}, {}, {}, ""},
                      CodeTableCase{"delivery_terms", CmdDeliveryTerms, &DeliveryTermsDesign(), {}, {}, {}, {}, {}, ""}),
    [](const ::testing::TestParamInfo<CodeTableCase>& info) { return std::string(info.param.name); });

// One window to check for layout: opening command, window number and a name for the test and
// screenshot file.
struct LookCase {
    int command;
    int window;
    const char* name;
};

class CodeTableLook : public partnertest::PartnerTest, public ::testing::WithParamInterface<LookCase> {};

TEST_P(CodeTableLook, EveryControlFitsWithoutOverlap)
{
    const LookCase& c = GetParam();
    // One payment term and one delivery term, so windows that list them have entries to lay out.
    db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("14 Tage 2%")}});
    db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("Frei Haus")}});
    // Two screen sizes at 4:3: 800 gives 600 high and 1024 gives 768.
    for (const int size : {800, 1024}) {
        // Destroying first makes Open build the window anew at the new screen size.
        platform::ui::DestroyNumberedWindow(c.window);
        UiState.ScreenWidth = size;
        UiState.ScreenHeight = size * 3 / 4;
        Open(c.command, c.window);
        // An empty fault list means every control fits and none overlap once the layout has
        // settled.
        EXPECT_EQ(scenario::SettledLayoutFaults(c.window), QStringList()) << size;
        // Screenshots are written only when VENDRANA_PICTURE_DIR is set, named after the case and
        // width.
        const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
        if (!folder.isEmpty()) {
            EXPECT_TRUE(scenario::Screenshot(c.window, folder + QStringLiteral("/%1_%2.png")
                                                                   .arg(QString::fromLatin1(c.name))
                                                                   .arg(size)));
        }
    }
}

// Also covers the special price lists window, which the other suites here do not open.
INSTANTIATE_TEST_SUITE_P(Windows, CodeTableLook,
                         ::testing::Values(LookCase{CmdProductGroups, ProductGroupMasterWindowNo, "product_groups"},
                                           LookCase{CmdDeliveryTerms, DeliveryTermsMasterWindowNo, "delivery_terms"},
                                           LookCase{CmdPaymentTerms, PaymentTermsMasterWindowNo, "payment_terms"},
                                           LookCase{CmdSpecialPriceLists, SpecialPriceListsWindowNo,
                                                    "special_price_lists"}),
                         [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

} // namespace
