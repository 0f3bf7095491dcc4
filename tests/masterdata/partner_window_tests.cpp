// The customer and supplier master windows driven through the loop: opening,
// the number entered, the proposal, a double click, the name search, the
// delivery-address-only flag, saving, the links, and the look at the
// working sizes.
#include "app/base/commands/keys.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/shell.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/shell.h"
#include "app/masterdata/current_records.h"
#include "app/masterdata/partner_rules.h"
#include "app/masterdata/partner_store.h"
#include "app/masterdata/partner_window.h"
#include "app/masterdata/record_deletion_store.h"
#include "app/shell/user_management_store.h"
#include "platform/ui/ui_testing.h"
#include "tests/masterdata/partner_fixture.h"
#include "platform/db/database.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/qstring_printing.h"
#include "tests/support/ui/layout_checks.h"

#include <QTemporaryDir>
#include <iostream>

namespace {

using namespace vendrana;
using namespace vendrana::masterdata;
using partnertest::PartnerTest;
namespace ui = platform::ui;

// The question the customer window asks when an entered number is already stored. The tests
// compare the last message with it to prove that the question was asked. The line break is written
// "\n\r", as in every other expected message here.
const QString kYesNoCustomer = QStringLiteral("Kundennummer bereits vorhanden\n\rMöchten Sie den Kunden ändern?");

// Builds on PartnerTest with two payment terms, one delivery term, one price list and one user who
// is not a salesperson, then opens the customer window. Each test starts with that window current
// and the number field focused.
class CustomerWindowTest : public PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        // The tests pick the payment terms by index. Entry 0 is expected to be "30 Tage" (stored
        // at 316) and entry 1 "Sofort" (stored at 97).
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("30 Tage")}});
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("Sofort")}});
        db->Insert(QStringLiteral("Lieferkonditionen"), {{QStringLiteral("LK"), QStringLiteral("Frei Haus")}});
        db->Insert(QStringLiteral("Sonderpreislisten"), {{QStringLiteral("Preisliste"), QStringLiteral("Gold")}});
        // Every user present at this point becomes a salesperson. "Lager" is added afterwards with
        // VK "0", and the opening test expects the salesperson box to leave it out and offer
        // "Chef" alone.
        db->Execute(QStringLiteral("UPDATE Benutzer SET VK = '1'"));
        db->Insert(QStringLiteral("Benutzer"), {{QStringLiteral("Name"), QStringLiteral("Lager")},
                                                {QStringLiteral("VK"), QStringLiteral("0")}});
        // Opening comes last so that the boxes and the list, filled on opening, see the rows
        // inserted above.
        Open(CmdCustomerMaster, CustomerMasterWindowNo);
    }
    // Reads one column of the customer row with the given number. The column text is spliced into
    // the SQL, so an expression such as COUNT(*) works too (345 reads "0" for a customer that was
    // not stored). The number is bound as a parameter.
    QString Stored(const QString& column, const QString& number)
    {
        return db->Value(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Kunden WHERE Kundennummer = ?"),
                         {number});
    }
};

// Checks the state right after opening: the status text, the one customer in the list, the box
// contents, the defaults, the idle OK and where the tab order stops.
TEST_F(CustomerWindowTest, OpensWithListChoicesAndIdleOk)
{
    EXPECT_EQ(UiState.CurrentChildWindow, CustomerMasterWindowNo);
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Stammdaten Kunden"));
    EXPECT_EQ(scenario::Rows(CustomerList), 1);
    // The fixture's only customer. The columns are number, Name1, Name2 (126 reads "Filiale" from
    // column 2), city, and a fifth column that is empty here.
    EXPECT_EQ(scenario::Row(CustomerList, 0),
              (QStringList{QStringLiteral("K0099"), QStringLiteral("Meier"), QString(), QStringLiteral("Wien"),
                           QString()}));
    EXPECT_EQ(ui::ComboEntryCount(CustomerPaymentTermsCombo), 2);
    EXPECT_EQ(ui::ComboEntryCount(CustomerDeliveryTermsCombo), 1);
    EXPECT_EQ(ui::ComboEntryCount(CustomerPriceListCombo), 1);
    // ASSERT rather than EXPECT, because the next line reads entry 0 and needs at least one entry.
    ASSERT_EQ(ui::ComboEntryCount(CustomerSalespersonCombo), 1); // only users with VK = "1"
    EXPECT_EQ(ui::ComboEntryText(CustomerSalespersonCombo, 0), QStringLiteral("Chef"));
    EXPECT_EQ(scenario::Text(CustomerVatCombo), QStringLiteral("Inland mit Mwst"));
    EXPECT_EQ(scenario::Text(CustomerWebField), QStringLiteral("www."));
    // Until a number is accepted, OK stays disabled and the separate idle OK is shown in its
    // place. 86 and 87 show the two swap once a new number is entered.
    EXPECT_FALSE(scenario::Enabled(CustomerOk));
    EXPECT_TRUE(scenario::Visible(CustomerIdleOk));
    EXPECT_FALSE(scenario::Enabled(CustomerBillToField));
    EXPECT_EQ(scenario::Focused(), CustomerNumberField);
    // The number field is second in the tab order. The search button is the last control, and the
    // zero after it ends the order.
    EXPECT_EQ(UiState.TabOrder[1], CustomerNumberField);
    EXPECT_EQ(UiState.TabOrder[21], CustomerSearchButton);
    EXPECT_EQ(UiState.TabOrder[22], 0);
}

TEST_F(CustomerWindowTest, NewNumberInLowerCaseIsSavedInUpperCaseWithAllColumns)
{
    // The number is typed, and the focus then moves to Name1, which runs the number check. "k7" is
    // stored nowhere, so it is upper-cased to "K7" and treated as a new customer without any
    // question.
    Enter(CustomerNumberField, QStringLiteral("k7"), CustomerName1Field);
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("K7"));
    EXPECT_TRUE(scenario::Enabled(CustomerOk));
    EXPECT_FALSE(scenario::Visible(CustomerIdleOk));
    scenario::Type(CustomerName1Field, QStringLiteral("Huber"));
    scenario::Type(CustomerCityField, QStringLiteral("Graz"));
    scenario::ChooseEntry(CustomerPaymentTermsCombo, 1);
    scenario::ChooseEntry(CustomerSalespersonCombo, 0);
    // VAT entry 2 is stored as "Drittland o.Mwst". Entry 0 is the default "Inland mit Mwst" shown
    // on opening.
    scenario::ChooseEntry(CustomerVatCombo, 2);
    // Answers are queued before the action that shows the box. Here the OK answers the "wurde
    // angelegt" message that the save shows.
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K7 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("K7")), QStringLiteral("Huber"));
    EXPECT_EQ(Stored(QStringLiteral("ZKond"), QStringLiteral("K7")), QStringLiteral("Sofort"));
    EXPECT_EQ(Stored(QStringLiteral("Vertreter"), QStringLiteral("K7")), QStringLiteral("Chef"));
    EXPECT_EQ(Stored(QStringLiteral("MwstBerechnung"), QStringLiteral("K7")), QStringLiteral("Drittland o.Mwst"));
    EXPECT_EQ(Stored(QStringLiteral("Web"), QStringLiteral("K7")), QStringLiteral("www."));
    // The list shows the new customer; the form is empty again.
    EXPECT_EQ(scenario::Rows(CustomerList), 2);
    // The new customer is appended behind K0099 as row 1.
    EXPECT_EQ(scenario::Cell(CustomerList, 1, 0), QStringLiteral("K7"));
    EXPECT_EQ(scenario::Text(CustomerNumberField), QString());
    EXPECT_EQ(scenario::Text(CustomerName1Field), QString());
    // The emptied form puts the VAT box back to its default, not to empty text.
    EXPECT_EQ(scenario::Text(CustomerVatCombo), QStringLiteral("Inland mit Mwst"));
    EXPECT_FALSE(scenario::Enabled(CustomerOk));
}

TEST_F(CustomerWindowTest, ExistingNumberAsksAndYesUpdatesTheRow)
{
    // Stored values that differ from the form's defaults, so that 117 and 118 prove the taken-up
    // customer fills the boxes and the web field from its row.
    db->Execute(QStringLiteral("UPDATE Kunden SET ZKond = '30 Tage', Web = 'www.meier.at' WHERE Kundennummer = 'K0099'"));
    // Yes answers kYesNoCustomer, which 114 raises because K0099 is stored; the lower-case "k0099"
    // still finds it.
    scenario::Answer(ui::ReplyYes);
    Enter(CustomerNumberField, QStringLiteral("k0099"), CustomerName1Field);
    EXPECT_EQ(scenario::LastMessage().text, kYesNoCustomer);
    EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Meier"));
    EXPECT_EQ(scenario::Text(CustomerPaymentTermsCombo), QStringLiteral("30 Tage"));
    EXPECT_EQ(scenario::Text(CustomerWebField), QStringLiteral("www.meier.at"));
    EXPECT_EQ(scenario::Focused(), CustomerName1Field);
    scenario::Type(CustomerName2Field, QStringLiteral("Filiale"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K0099 wurde geändert"));
    // Still one customer, so the save updated K0099 and did not insert a second row.
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 1);
    EXPECT_EQ(Stored(QStringLiteral("Name2"), QStringLiteral("K0099")), QStringLiteral("Filiale"));
    // The list row is refreshed with the new Name2 right after the save.
    EXPECT_EQ(scenario::Cell(CustomerList, 0, 2), QStringLiteral("Filiale"));
}

// A customer may hold values no stored row has: a salesperson deleted (as
// the user list's Delete key deletes) after the customer took them up in
// this window, terms and a price list of older data. The form shows them
// for that customer and a save that leaves them keeps them; the boxes never
// offer them for another customer: not after the save, not for a new
// number, not carried over when another number is entered from the form.
TEST_F(CustomerWindowTest, AValueNoStoredRowHasIsKeptButNeverOffered)
{
    // The user is created through the user store, so the salesperson box offers "Verkauf" once the
    // window is reopened (142–143).
    users::UserRecord seller;
    seller.Name = QStringLiteral("Verkauf");
    seller.Kurz = QStringLiteral("VK");
    seller.VK = QStringLiteral("1");
    ASSERT_TRUE(users::SaveUser(seller, QStringLiteral("geheim"), true).ok);
    Press(CustomerCancel);
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    // Collects the texts a box offers, in their order, so that the checks below can look for a
    // value among them.
    const auto entries = [](int combo) {
        QStringList texts;
        for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
            texts << ui::ComboEntryText(combo, i);
        return texts;
    };
    scenario::Answer(ui::ReplyYes);
    Enter(CustomerNumberField, QStringLiteral("K0099"), CustomerName1Field);
    // Picks "Verkauf" by its position among the offered entries; 156 confirms it was stored.
    scenario::ChooseEntry(CustomerSalespersonCombo, static_cast<int>(entries(CustomerSalespersonCombo).indexOf(QStringLiteral("Verkauf"))));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    ASSERT_EQ(scenario::LastMessage().text, QStringLiteral("K0099 wurde geändert"));
    ASSERT_EQ(Stored(QStringLiteral("Vertreter"), QStringLiteral("K0099")), QStringLiteral("Verkauf"));
    // The salesperson deleted by an older release, which did not refuse a
    // user that customers name.
    db->Execute(QStringLiteral("DELETE FROM Benutzer WHERE Name = 'Verkauf'"));
    // None of these values is a row of the terms, delivery or price list tables set up by the
    // fixture.
    db->Execute(QStringLiteral("UPDATE Kunden SET ZKond = 'XX', LKond = 'Abholung', SonderPL = 'Silber' "
                               "WHERE Kundennummer = 'K0099'"));
    // Reopening reloads the boxes from the stored rows, without "Verkauf" and without the three
    // values above.
    Press(CustomerCancel);
    Open(CmdCustomerMaster, CustomerMasterWindowNo);

    // Each entry names a box, the customer column it saves into, and the value that K0099 holds
    // but no stored row has.
    const struct {
        int combo;
        const char* column;
        const char* held;
    } held[] = {{CustomerSalespersonCombo, "Vertreter", "Verkauf"},
                {CustomerPaymentTermsCombo, "ZKond", "XX"},
                {CustomerDeliveryTermsCombo, "LKond", "Abholung"},
                {CustomerPriceListCombo, "SonderPL", "Silber"}};
    // Fails for each held value that appears among a box's offered entries. The argument names the
    // moment in the failure output.
    const auto offeredNowhere = [&](const char* when) {
        for (const auto& h : held)
            EXPECT_FALSE(entries(h.combo).contains(QString::fromUtf8(h.held))) << h.column << " " << when;
    };
    offeredNowhere("on opening");
    scenario::Answer(ui::ReplyYes);
    Enter(CustomerNumberField, QStringLiteral("K0099"), CustomerName1Field);
    // Taken up, each box shows its held value as text even though it is not one of the offered
    // entries.
    for (const auto& h : held)
        EXPECT_EQ(scenario::Text(h.combo), QString::fromUtf8(h.held)) << h.column;
    scenario::Type(CustomerName2Field, QStringLiteral("Filiale"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K0099 wurde geändert"));
    // The save changed only Name2 and wrote every held value back unchanged.
    for (const auto& h : held)
        EXPECT_EQ(Stored(QString::fromLatin1(h.column), QStringLiteral("K0099")), QString::fromUtf8(h.held));
    offeredNowhere("after the save");

    // K7 is not stored, so it is a new number and no question is asked.
    Enter(CustomerNumberField, QStringLiteral("K7"), CustomerName1Field);
    offeredNowhere("for a new customer");

    // Taken up again, then another number entered from the form: the
    // other fields go on, the values no stored row has do not.
    scenario::Answer(ui::ReplyYes);
    Enter(CustomerNumberField, QStringLiteral("K0099"), CustomerName1Field);
    // "XX" is shown again once K0099 is taken up a second time.
    EXPECT_EQ(scenario::Text(CustomerPaymentTermsCombo), QStringLiteral("XX"));
    // K8 is not stored. The form's other fields stay filled (205 saves Name1 "Meier" for K8), but
    // each box that showed a held value is emptied.
    Enter(CustomerNumberField, QStringLiteral("K8"), CustomerName1Field);
    offeredNowhere("for a number entered from the form");
    for (const auto& h : held)
        EXPECT_EQ(scenario::Text(h.combo), QString()) << h.column;
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K8 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("K8")), QStringLiteral("Meier"));
    // The emptied payment terms box saves as an empty column for the new customer.
    EXPECT_EQ(Stored(QStringLiteral("ZKond"), QStringLiteral("K8")), QString());
}

// A number with blanks around it is the number without: the stored customer
// is offered, and a new one is stored without them.
TEST_F(CustomerWindowTest, BlanksAroundTheNumberAreNoPartOfIt)
{
    scenario::Answer(ui::ReplyYes);
    // Blanks and lower case are both dropped before the lookup: " k0099 " finds K0099 and the
    // field then shows "K0099".
    Enter(CustomerNumberField, QStringLiteral(" k0099 "), CustomerName1Field);
    EXPECT_EQ(scenario::LastMessage().text, kYesNoCustomer);
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("K0099"));
    EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Meier"));

    // Clears the recorded dialogs before the window is reopened, so the second half starts without
    // the first half's message state.
    scenario::ClearDialogs();
    // Cancel and reopen give an empty form for the new number.
    Press(CustomerCancel);
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    // "  k7 " becomes "K7". It is new, so no question is asked, and the save stores it under "K7".
    Enter(CustomerNumberField, QStringLiteral("  k7 "), CustomerName1Field);
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("K7"));
    scenario::Type(CustomerName1Field, QStringLiteral("Neu"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K7 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("K7")), QStringLiteral("Neu"));
}

TEST_F(CustomerWindowTest, NoToTheQuestionEmptiesTheNumber)
{
    // The No answer is queued before the number is entered, so the question about the stored K0099
    // is answered No.
    scenario::Answer(ui::ReplyNo);
    Enter(CustomerNumberField, QStringLiteral("K0099"), CustomerName1Field);
    // No empties the number and leaves the rest of the form empty, with OK disabled and the idle
    // OK shown again.
    EXPECT_EQ(scenario::Text(CustomerNumberField), QString());
    EXPECT_EQ(scenario::Text(CustomerName1Field), QString());
    EXPECT_FALSE(scenario::Enabled(CustomerOk));
    EXPECT_TRUE(scenario::Visible(CustomerIdleOk));
}

TEST_F(CustomerWindowTest, ProposalGrowsTheHighestNumber)
{
    // The proposal takes the highest stored number and adds one, keeping the prefix and the width:
    // K0099 becomes K0100.
    Press(CustomerProposeButton);
    // Runs the loop so that the press is handled before the checks.
    Run();
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("K0100"));
    EXPECT_TRUE(scenario::Enabled(CustomerOk)); // tested like a typed number: new
    // The proposed number is new, so no question box is shown.
    EXPECT_EQ(scenario::Dialogs().size(), 0u);
}

TEST_F(CustomerWindowTest, DoubleClickTakesUpTheRowWithoutAsking)
{
    // K1 is stored as a second customer and named as K0099's billing customer. That turns K0099
    // into a delivery address, which 260–262 expect the form to show.
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K1")},
                                          {QStringLiteral("Name1"), QStringLiteral("Zentrale")}});
    db->Execute(QStringLiteral("UPDATE Kunden SET Rechnungsadresse = 'K1', ZKond = 'Sofort' WHERE Kundennummer = 'K0099'"));
    // A double click takes up the row directly; 257 expects that no box was shown.
    scenario::DoubleClickListRow(CustomerList, 0);
    Run();
    EXPECT_EQ(scenario::Dialogs().size(), 0u);
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("K0099"));
    EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Meier"));
    EXPECT_EQ(scenario::State(CustomerDeliveryOnlyCheck), 1);
    EXPECT_TRUE(scenario::Enabled(CustomerBillToField));
    // The payment terms box is disabled while the delivery-only flag is ticked.
    EXPECT_FALSE(scenario::Enabled(CustomerPaymentTermsCombo));
    EXPECT_TRUE(scenario::Enabled(CustomerOk));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K0099 wurde geändert"));
}

TEST_F(CustomerWindowTest, SaveFollowsTheWindowsOwnStateNotTheLastLookup)
{
    // Takes up K0099 by double click, so the window itself knows this customer is stored.
    scenario::DoubleClickListRow(CustomerList, 0);
    Run();
    // Another window's lookup of a customer that does not exist.
    RecordLookup.RecordFound = 0;
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K0099 wurde geändert"));
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 1);
}

TEST_F(CustomerWindowTest, NameSearchListsMatchesAsTyped)
{
    // K2's city "Wiener Neustadt" contains "Wien"; K3 does not. Neither name matches "wien".
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K2")},
                                          {QStringLiteral("Name1"), QStringLiteral("Huber")},
                                          {QStringLiteral("Ort"), QStringLiteral("Wiener Neustadt")}});
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K3")},
                                          {QStringLiteral("Name1"), QStringLiteral("Berger")}});
    // Leaving the search field runs the search. "wien" finds K0099 and K2 by city whatever the
    // case, so the search is not limited to the name.
    Enter(CustomerSearchField, QStringLiteral("wien"), CustomerNumberField);
    EXPECT_EQ(scenario::Column(CustomerList, 0), (QStringList{QStringLiteral("K0099"), QStringLiteral("K2")}));
    scenario::Type(CustomerSearchField, QStringLiteral("Berg"));
    // The search button runs the search too; "Berg" finds Berger alone.
    Press(CustomerSearchButton);
    EXPECT_EQ(scenario::Column(CustomerList, 0), QStringList{QStringLiteral("K3")});
    // An emptied search shows the opening list again.
    scenario::Type(CustomerSearchField, QString());
    // The field is emptied both through the scenario and directly before the search.
    ui::SetControlText(CustomerSearchField, QString());
    Press(CustomerSearchButton);
    // All three stored customers are listed again.
    EXPECT_EQ(scenario::Rows(CustomerList), 3);
}

TEST_F(CustomerWindowTest, DeliveryAddressOnlyWithBillingCustomer)
{
    Enter(CustomerNumberField, QStringLiteral("K8"), CustomerName1Field);
    // The payment terms are chosen while the box is still enabled. Ticking the flag disables the
    // box, but 316 shows the shown value is still saved.
    scenario::ChooseEntry(CustomerPaymentTermsCombo, 0);
    // Answers the message that ticking the delivery-only flag shows, asking for the billing
    // customer's number.
    scenario::Answer(ui::ReplyOK);
    Press(CustomerDeliveryOnlyCheck);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Sie haben diese Adresse als Lieferadresse deklariert!\n\rBitte geben Sie in das Feld "
                             "'Rechnung an KuNr' die Kundennummer des Rechnungsempfängers ein!"));
    EXPECT_TRUE(scenario::Enabled(CustomerBillToField));
    EXPECT_FALSE(scenario::Enabled(CustomerPaymentTermsCombo));
    // After the message the focus is on the billing field, ready for the number.
    EXPECT_EQ(scenario::Focused(), CustomerBillToField);
    scenario::Type(CustomerBillToField, QStringLiteral("K0099"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(Stored(QStringLiteral("Rechnungsadresse"), QStringLiteral("K8")), QStringLiteral("K0099"));
    EXPECT_EQ(Stored(QStringLiteral("ZKond"), QStringLiteral("K8")), QStringLiteral("30 Tage")); // as shown
    // The form is back to an ordinary customer.
    EXPECT_EQ(scenario::State(CustomerDeliveryOnlyCheck), 0);
    EXPECT_FALSE(scenario::Enabled(CustomerBillToField));
    EXPECT_TRUE(scenario::Enabled(CustomerPaymentTermsCombo));

    // Unticking empties the invoice recipient.
    Enter(CustomerNumberField, QStringLiteral("K9"), CustomerName1Field);
    scenario::Answer(ui::ReplyOK);
    Press(CustomerDeliveryOnlyCheck);
    scenario::Type(CustomerBillToField, QStringLiteral("K0099"));
    // The second press unticks the flag, which empties the billing field and disables it again.
    Press(CustomerDeliveryOnlyCheck);
    EXPECT_EQ(scenario::Text(CustomerBillToField), QString());
    EXPECT_FALSE(scenario::Enabled(CustomerBillToField));
}

// The billing customer is a stored customer, found by the key rule: a
// number no customer has is refused naming the field and keeps the form;
// "k0099 " is K0099.
TEST_F(CustomerWindowTest, BillingCustomerIsAStoredCustomerByTheKeyRule)
{
    Enter(CustomerNumberField, QStringLiteral("K8"), CustomerName1Field);
    scenario::Answer(ui::ReplyOK);
    Press(CustomerDeliveryOnlyCheck);
    // K9999 is stored nowhere, so the save is refused with a message naming the field.
    scenario::Type(CustomerBillToField, QStringLiteral("K9999"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Im Feld \"Rechnung an KuNr\" ist \"K9999\" nicht zulässig: Dieser Kunde ist nicht angelegt."));
    // COUNT(*) is "0", so K8 was not saved.
    EXPECT_EQ(Stored(QStringLiteral("COUNT(*)"), QStringLiteral("K8")), QStringLiteral("0"));
    // The refused value stays in the field and the focus goes back to it for correction.
    EXPECT_EQ(scenario::Text(CustomerBillToField), QStringLiteral("K9999"));
    EXPECT_EQ(scenario::Focused(), CustomerBillToField);

    // "k0099 " is trimmed and upper-cased like the number field, so it names K0099 and is stored
    // as "K0099".
    scenario::Type(CustomerBillToField, QStringLiteral("k0099 "));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K8 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("Rechnungsadresse"), QStringLiteral("K8")), QStringLiteral("K0099"));

    // A customer billed to itself is made so.
    Enter(CustomerNumberField, QStringLiteral("K9"), CustomerName1Field);
    scenario::Answer(ui::ReplyOK);
    Press(CustomerDeliveryOnlyCheck);
    // "k9" names the customer being saved. It is accepted though K9 is not yet stored, and it is
    // stored as "K9".
    scenario::Type(CustomerBillToField, QStringLiteral("k9"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("K9 wurde angelegt"));
    EXPECT_EQ(Stored(QStringLiteral("Rechnungsadresse"), QStringLiteral("K9")), QStringLiteral("K9"));
}

TEST_F(CustomerWindowTest, RefusedNumbersKeepTheForm)
{
    // Only blanks: no number. The field is emptied as it is left; OK
    // refuses to save without one.
    Enter(CustomerNumberField, QStringLiteral("K4"), CustomerName1Field);
    Enter(CustomerNumberField, QStringLiteral("  "), CustomerName1Field);
    EXPECT_EQ(scenario::Text(CustomerNumberField), QString());
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kunde konnte nicht angelegt werden.\n\rFehler 26388:Keine gültige Kundennummer!"));
    // Only the fixture's customer remains.
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 1);

    // Saved meanwhile in another window: nothing is made twice, the stored
    // customer is taken up with the input over it (and listed as stored).
    Enter(CustomerNumberField, QStringLiteral("K5"), CustomerName1Field);
    scenario::Type(CustomerName1Field, QStringLiteral("Zweiter"));
    // Inserted after K5 was checked and found new, so the window still holds K5 as a new customer
    // when OK is pressed.
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K5")},
                                          {QStringLiteral("Name1"), QStringLiteral("Erster")}});
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    // startsWith is used because the message goes on after this part; the stream shows the full
    // text on failure.
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Kunde K5 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz "
                       "angelegt.\n\rEs wurde nichts gespeichert.")))
        << scenario::LastMessage().text.toStdString();
    // The row stored meanwhile keeps "Erster", so nothing was written over it.
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("K5")), QStringLiteral("Erster"));
    EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Zweiter"));
    // The list now shows K5 as stored, with the stored Name1 and not the typed one.
    EXPECT_EQ(scenario::Rows(CustomerList), 2);
    EXPECT_EQ(scenario::Row(CustomerList, 1).at(1), QStringLiteral("Erster"));
}

// The other workstation saves customer 30001 as the customer window does.
TEST(CustomerSavingWorkstation, Worker)
{
    // Runs only as a child process started by the test at 416. In an ordinary run the test is
    // skipped.
    if (!testsupport::IsWorker())
        GTEST_SKIP() << "runs as a child of the customer window tests";
    // Opens the database given by the parent; the worker stops if that fails.
    ASSERT_TRUE(testsupport::OpenWorkerDatabaseAndWait());
    PartnerValues values;
    // Every customer column is given an empty value before the number and Name1 are set.
    for (const QString& column : PartnerColumns(PartnerKind::Customer))
        values[column] = QString();
    values[QStringLiteral("Kundennummer")] = QStringLiteral("30001");
    values[QStringLiteral("Name1")] = QStringLiteral("Erster");
    // The same insert the customer window uses, so the parent meets a row stored exactly as by
    // another window.
    const PartnerWrite write = InsertPartner(PartnerKind::Customer, values);
    // Reports the outcome on standard output. The parent expects one worker to have finished
    // (424).
    std::cout << (write.outcome == PartnerWriteOutcome::Done ? "done" : "failed insert") << std::endl;
    // Closes the worker's connection before the process ends.
    platform::db::CloseDatabase(0);
}

// A number saved at another workstation while it was typed here: the save
// makes nothing twice and says so in the one wording; the window shows the
// stored customer with the input over it, and another OK stores the input
// into it.
TEST_F(CustomerWindowTest, ANumberSavedElsewhereWhileTypedHereKeepsTheInput)
{
    // 30001 is not stored yet, so the window treats it as a new number.
    Enter(CustomerNumberField, QStringLiteral("30001"), CustomerName1Field);
    scenario::Type(CustomerName1Field, QStringLiteral("Zweiter"));
    scenario::Type(CustomerName2Field, QStringLiteral("Filiale"));
    testsupport::WorkerProcesses other;
    // Starts the worker on this test's database file. It stores 30001 while the form here still
    // holds the typed input.
    ASSERT_TRUE(other.StartOn(QStringLiteral("CustomerSavingWorkstation.Worker"), db->file()));
    ASSERT_EQ(other.WaitForDone(), 1);
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    // ASSERT, because the later checks only make sense once the full wording, with its hint to
    // check and save again, is known to be shown.
    ASSERT_EQ(scenario::LastMessage().text,
              QStringLiteral("Kunde 30001 wurde inzwischen in einem anderen Fenster oder an einem anderen "
                             "Arbeitsplatz angelegt.\n\rEs wurde nichts gespeichert. Das Fenster zeigt jetzt den "
                             "gespeicherten Stand mit Ihren Eingaben; bitte prüfen und mit OK speichern."));
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("30001")), QStringLiteral("Erster"));
    EXPECT_EQ(scenario::Text(CustomerNumberField), QStringLiteral("30001"));
    EXPECT_EQ(scenario::Text(CustomerName1Field), QStringLiteral("Zweiter"));
    EXPECT_EQ(scenario::Text(CustomerName2Field), QStringLiteral("Filiale"));
    // The web field's "www." of the new form does not go over what is stored.
    EXPECT_EQ(scenario::Text(CustomerWebField), QString());

    // The window now holds 30001 as stored, so this OK updates the row with the typed Name1 and
    // Name2.
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("30001 wurde geändert"));
    EXPECT_EQ(Stored(QStringLiteral("Name1"), QStringLiteral("30001")), QStringLiteral("Zweiter"));
    EXPECT_EQ(Stored(QStringLiteral("Name2"), QStringLiteral("30001")), QStringLiteral("Filiale"));
    // K0099 and 30001, with no second 30001.
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 2);
}

TEST_F(CustomerWindowTest, UpdateOfACustomerDeletedMeanwhileIsRefused)
{
    // Takes up K0099, then every customer is deleted before the save.
    scenario::DoubleClickListRow(CustomerList, 0);
    Run();
    db->Execute(QStringLiteral("DELETE FROM Kunden"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerOk);
    EXPECT_TRUE(scenario::LastMessage().text.startsWith(
        QStringLiteral("Kunde K0099 wurde inzwischen in einem anderen Fenster oder an einem anderen Arbeitsplatz gelöscht.")))
        << scenario::LastMessage().text.toStdString();
    // The refused update did not store the customer again.
    EXPECT_EQ(db->Count(QStringLiteral("Kunden")), 0);
}

TEST_F(CustomerWindowTest, LinksOpenOnlyWebMailAndExistingFolders)
{
    // Clears the recorded shell openings, so the count below starts from zero.
    ui::test::ClearShellOpenings();
    Press(CustomerWebLink); // "www." alone opens nothing
    scenario::Type(CustomerWebField, QStringLiteral("meier.at"));
    Press(CustomerWebLink);
    scenario::Type(CustomerMailField, QStringLiteral("office@meier.at"));
    // The mail address is opened with "mailto:" in front (473).
    Press(CustomerMailLink);
    QTemporaryDir folder;
    scenario::Type(CustomerDocumentsField, folder.path());
    Press(CustomerDocumentsLink);
    const auto& opened = ui::test::ShellOpenings();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0], QStringLiteral("http://meier.at"));
    EXPECT_EQ(opened[1], QStringLiteral("mailto:office@meier.at"));
    // The check accepts a folder opening that ends with the folder's name or contains its path.
    EXPECT_TRUE(opened[2].endsWith(QDir(folder.path()).dirName()) || opened[2].contains(folder.path()))
        << opened[2].toStdString();

    // A text that is not a web address is refused with a message and nothing is opened.
    scenario::Type(CustomerWebField, QStringLiteral("javascript:alert(1)"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerWebLink);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("Keine gültige Web-Adresse: javascript:alert(1)"));
    // A folder that does not exist is refused with a message and nothing is opened.
    scenario::Type(CustomerDocumentsField, QStringLiteral("C:\\Kunden\\Meier"));
    scenario::Answer(ui::ReplyOK);
    Press(CustomerDocumentsLink);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Der Dokumenten-Ordner ist nicht vorhanden:\n\rC:\\Kunden\\Meier"));
    // Still three, so neither refused link opened anything.
    EXPECT_EQ(ui::test::ShellOpenings().size(), 3u);
}

TEST_F(CustomerWindowTest, FolderDialogFillsAndCancelKeeps)
{
    QTemporaryDir folder;
    // Queues the folder that the folder dialog returns on the next press.
    scenario::AnswerFolder(folder.path() + QLatin1Char('/'));
    Press(CustomerDocumentsButton);
    EXPECT_EQ(scenario::Text(CustomerDocumentsField), folder.path() + QLatin1Char('/'));
    // An empty answer stands for a cancelled dialog: the field keeps the earlier folder.
    scenario::AnswerFolder(QString());
    Press(CustomerDocumentsButton);
    EXPECT_EQ(scenario::Text(CustomerDocumentsField), folder.path() + QLatin1Char('/'));
    EXPECT_EQ(scenario::LastMessage().title, QString()); // no message box
}

TEST_F(CustomerWindowTest, CancelAndEscCloseTheWindow)
{
    // Cancel closes the window and makes the info center the current child window.
    Press(CustomerCancel);
    EXPECT_FALSE(ui::WindowExists(CustomerMasterWindowNo));
    EXPECT_EQ(UiState.CurrentChildWindow, InfoCenterWindowNo);
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    // Escape is handled by the loop, so Run is needed before the check.
    scenario::Key(ui::KeyEscape);
    Run();
    EXPECT_FALSE(ui::WindowExists(CustomerMasterWindowNo));
}

TEST_F(PartnerTest, F7AndF8OpenTheWindowsOnlyWithTheMasterDataRight)
{
    // The key commands open the windows; Pump lets the loop handle each command.
    vendrana::loop::RunCommand(CmdCustomerMasterKey);
    scenario::Pump();
    EXPECT_TRUE(ui::WindowExists(CustomerMasterWindowNo));
    vendrana::loop::RunCommand(CmdSupplierMasterKey);
    scenario::Pump();
    EXPECT_TRUE(ui::WindowExists(SupplierMasterWindowNo));
    EXPECT_FALSE(ui::WindowExists(CustomerMasterWindowNo)); // the open content window closes first
    EXPECT_EQ(UiState.CurrentChildWindow, SupplierMasterWindowNo);
    Press(SupplierCancel);

    // Takes the master data right away from the session. Then none of the three commands,
    // including company data, opens its window.
    Session.Rights[static_cast<size_t>(UserRight::RightMasterData)] = 0;
    vendrana::loop::RunCommand(CmdCustomerMasterKey);
    vendrana::loop::RunCommand(CmdSupplierMasterKey);
    vendrana::loop::RunCommand(CmdCompanyData);
    scenario::Pump();
    EXPECT_FALSE(ui::WindowExists(CustomerMasterWindowNo));
    EXPECT_FALSE(ui::WindowExists(SupplierMasterWindowNo));
    EXPECT_FALSE(ui::WindowExists(CompanyDataWindowNo));
}

TEST_F(PartnerTest, NextFieldKeyBildWalksTheTabOrderWithPageDown)
{
    // With "BILD", Page Down is bound to the next-field command, Tab is left unbound (-1) and
    // Delete keeps the delete-row command.
    Settings.NextFieldKey = QStringLiteral("BILD");
    Open(CmdCustomerMaster, CustomerMasterWindowNo);
    EXPECT_EQ(ui::KeyboardShortcutCommand(CustomerMasterWindowNo, ui::KeyPageDown), CmdNextField);
    EXPECT_EQ(ui::KeyboardShortcutCommand(CustomerMasterWindowNo, ui::KeyTab), -1);
    EXPECT_EQ(ui::KeyboardShortcutCommand(CustomerMasterWindowNo, ui::KeyDelete), CmdDeleteRow);
    // From the city field, Page Down moves the focus to the phone field, the next control in the
    // tab order.
    ui::FocusControl(CustomerCityField);
    Run();
    scenario::Key(ui::KeyPageDown);
    Run();
    EXPECT_EQ(scenario::Focused(), CustomerPhoneField);

    // With "X", neither Page Down nor Return is bound in the supplier window.
    Settings.NextFieldKey = QStringLiteral("X");
    Open(CmdSupplierMaster, SupplierMasterWindowNo);
    EXPECT_EQ(ui::KeyboardShortcutCommand(SupplierMasterWindowNo, ui::KeyPageDown), -1);
    EXPECT_EQ(ui::KeyboardShortcutCommand(SupplierMasterWindowNo, ui::KeyReturn), -1);
}

// Opens the supplier window with one payment term and suppliers L9 and L10. Text order puts L10
// before L9, so number order can be told from text order.
class SupplierWindowTest : public PartnerTest {
protected:
    void SetUp() override
    {
        PartnerTest::SetUp();
        db->Insert(QStringLiteral("Zahlungskonditionen"), {{QStringLiteral("ZK"), QStringLiteral("30 Tage")}});
        db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L9")},
                                                   {QStringLiteral("Name1"), QStringLiteral("Holz AG")}});
        db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L10")},
                                                   {QStringLiteral("Name1"), QStringLiteral("Stahl AG")}});
        Open(CmdSupplierMaster, SupplierMasterWindowNo);
    }
};

// A supplier's terms of older data, which no stored row has: shown and kept
// for that supplier, never offered for another.
TEST_F(SupplierWindowTest, TermsNoStoredRowHasAreKeptButNeverOffered)
{
    // "XX" is not a stored payment term.
    db->Execute(QStringLiteral("UPDATE Lieferanten SET ZKond = 'XX' WHERE LiefNr = 'L9'"));
    // Collects the payment terms offered for a supplier.
    const auto offered = [] {
        QStringList texts;
        for (int i = 0; i < ui::ComboEntryCount(SupplierPaymentTermsCombo); ++i)
            texts << ui::ComboEntryText(SupplierPaymentTermsCombo, i);
        return texts;
    };
    scenario::Answer(ui::ReplyYes);
    Enter(SupplierNumberField, QStringLiteral("L9"), SupplierName1Field);
    EXPECT_EQ(scenario::Text(SupplierPaymentTermsCombo), QStringLiteral("XX"));
    scenario::Type(SupplierName2Field, QStringLiteral("Werk 2"));
    scenario::Answer(ui::ReplyOK);
    Press(SupplierOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("L9 wurde geändert"));
    EXPECT_EQ(db->Value(QStringLiteral("SELECT ZKond FROM Lieferanten WHERE LiefNr = 'L9'")), QStringLiteral("XX"));
    // After the save only the stored term is offered, and "XX" is kept in L9's row (585).
    EXPECT_EQ(offered(), QStringList{QStringLiteral("30 Tage")});
    scenario::Answer(ui::ReplyYes);
    Enter(SupplierNumberField, QStringLiteral("L10"), SupplierName1Field);
    // L10 has no terms, so its box is empty and "XX" is not carried over.
    EXPECT_EQ(scenario::Text(SupplierPaymentTermsCombo), QString());
    EXPECT_EQ(offered(), QStringList{QStringLiteral("30 Tage")});
}

// The numbers sort as numbers when the user clicks their header: L9 before
// L10.
TEST_F(SupplierWindowTest, TheNumbersSortAsNumbers)
{
    // Clicking the number header sorts L9 before L10, against the text order of 604.
    scenario::ClickListHeader(SupplierList, 0);
    EXPECT_EQ(scenario::Column(SupplierList, 0), (QStringList{QStringLiteral("L9"), QStringLiteral("L10")}));
}

TEST_F(SupplierWindowTest, OneDesignWithTheSuppliersControls)
{
    EXPECT_EQ(scenario::Status(90, 1), QStringLiteral("Stammdaten Lieferanten"));
    // On opening the list is in text order, L10 before L9.
    EXPECT_EQ(scenario::Column(SupplierList, 0), (QStringList{QStringLiteral("L10"), QStringLiteral("L9")}));
    // Four columns in the supplier list, against the customer list's five.
    EXPECT_EQ(ui::ListColumnCount(SupplierList), 4);
    EXPECT_FALSE(ui::ControlExistsIn(SupplierMasterWindowNo, 4840)); // no delivery-address flag
    // The supplier tab order is shorter and ends after the search button.
    EXPECT_EQ(UiState.TabOrder[19], SupplierSearchButton);
    EXPECT_EQ(UiState.TabOrder[20], 0);

    // The highest number counts as a number, L10 and not L9, so the proposal is L11.
    Press(SupplierProposeButton);
    Run();
    EXPECT_EQ(scenario::Text(SupplierNumberField), QStringLiteral("L11"));
    scenario::Type(SupplierName1Field, QStringLiteral("Glas KG"));
    scenario::ChooseEntry(SupplierPaymentTermsCombo, 0);
    scenario::Type(SupplierDocumentsField, QStringLiteral("/srv/lief/glas"));
    scenario::Answer(ui::ReplyOK);
    Press(SupplierOk);
    EXPECT_EQ(scenario::LastMessage().text, QStringLiteral("L11 wurde angelegt"));
    // Reads the whole new row and copies it into a map so that each column can be checked by name.
    const auto rows = db->Rows(QStringLiteral("SELECT * FROM Lieferanten WHERE LiefNr = 'L11'"));
    ASSERT_EQ(rows.size(), 1u);
    std::map<QString, QString> row(rows.front().begin(), rows.front().end());
    EXPECT_EQ(row[QStringLiteral("Name1")], QStringLiteral("Glas KG"));
    EXPECT_EQ(row[QStringLiteral("ZKond")], QStringLiteral("30 Tage"));
    EXPECT_EQ(row[QStringLiteral("MwstBerechnung")], QStringLiteral("Inland mit Mwst"));
    EXPECT_EQ(row[QStringLiteral("Web")], QStringLiteral("www."));
    EXPECT_EQ(row[QStringLiteral("Dokumente")], QStringLiteral("/srv/lief/glas"));

    scenario::Answer(ui::ReplyYes);
    // Lower case is upper-cased for suppliers too, so "l9" finds L9 and the supplier question is
    // asked.
    Enter(SupplierNumberField, QStringLiteral("l9"), SupplierName1Field);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lieferantennummer bereits vorhanden\n\rMöchten Sie die Stammdaten des Lieferanten ändern?"));
    EXPECT_EQ(scenario::Text(SupplierName1Field), QStringLiteral("Holz AG"));

    // Only blanks as number.
    scenario::Type(SupplierNumberField, QStringLiteral(" "));
    // Moving the focus away runs the number check on the single blank.
    ui::FocusControl(SupplierName1Field);
    Run();
    scenario::Answer(ui::ReplyOK);
    Press(SupplierOk);
    EXPECT_EQ(scenario::LastMessage().text,
              QStringLiteral("Lieferant konnte nicht angelegt werden.\n\rFehler 26963: Keine gültige Lieferantennummer!"));
}

// One look to check: the command and window number to open, the main window size, and a name used
// in the test name and the picture file.
struct PartnerLookCase {
    int command;
    int window;
    int width;
    int height;
    const char* name;
};

// Runs the same layout check once for each PartnerLookCase.
class PartnerWindowLook : public PartnerTest, public ::testing::WithParamInterface<PartnerLookCase> {};

TEST_P(PartnerWindowLook, EveryControlFitsWithoutOverlap)
{
    const PartnerLookCase& c = GetParam();
    // Long names with umlauts give the list real text to fit at each size.
    db->Insert(QStringLiteral("Kunden"), {{QStringLiteral("Kundennummer"), QStringLiteral("K0100")},
                                          {QStringLiteral("Name1"), QStringLiteral("Bäckerei Müller")},
                                          {QStringLiteral("Name2"), QStringLiteral("Filiale Süd")},
                                          {QStringLiteral("Ort"), QStringLiteral("Salzburg")},
                                          {QStringLiteral("Strasse"), QStringLiteral("Getreidegasse 9")}});
    db->Insert(QStringLiteral("Lieferanten"), {{QStringLiteral("LiefNr"), QStringLiteral("L1")},
                                               {QStringLiteral("Name1"), QStringLiteral("Mühle GmbH")}});
    // Window mode is set so that the main window can be reopened at the case's size.
    Settings.WindowMode = QStringLiteral("Fenster");
    testsupport::ReopenMainWindowAtSize(c.width, c.height);
    Open(c.command, c.window);
    // An empty list means the settled layout has no fault in the opened window.
    EXPECT_EQ(scenario::SettledLayoutFaults(c.window), QStringList());
    // Pictures are taken only when VENDRANA_PICTURE_DIR is set; the file name carries the name and
    // size, for example customer_800x600.png.
    const QString folder = qEnvironmentVariable("VENDRANA_PICTURE_DIR");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(scenario::Screenshot(
            c.window, folder + QStringLiteral("/%1_%2x%3.png").arg(QString::fromLatin1(c.name)).arg(c.width).arg(c.height)));
    }
}

// Three windows, each at 1024x768 and 800x600, so six cases.
INSTANTIATE_TEST_SUITE_P(
    Sizes, PartnerWindowLook,
    ::testing::Values(PartnerLookCase{CmdCustomerMaster, CustomerMasterWindowNo, 1024, 768, "customer"},
                      PartnerLookCase{CmdCustomerMaster, CustomerMasterWindowNo, 800, 600, "customer"},
                      PartnerLookCase{CmdSupplierMaster, SupplierMasterWindowNo, 1024, 768, "supplier"},
                      PartnerLookCase{CmdSupplierMaster, SupplierMasterWindowNo, 800, 600, "supplier"},
                      PartnerLookCase{CmdCompanyData, CompanyDataWindowNo, 1024, 768, "company"},
                      PartnerLookCase{CmdCompanyData, CompanyDataWindowNo, 800, 600, "company"}),
    [](const ::testing::TestParamInfo<PartnerLookCase>& info) {
        // Name and width make each case name unique, for example "customer_1024", because each
        // width comes with a single height.
        return std::string(info.param.name) + "_" + std::to_string(info.param.width);
    });

} // namespace
