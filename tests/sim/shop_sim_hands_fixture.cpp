/*
 * Drives the program's windows as a member of the shop's staff would, one helper per step of the
 * randomized shop, plus small queries that read the database back so a step can be checked. Each
 * action helper opens its window through the window's command, types into fields, moves focus so a
 * field's leave handling runs, and clicks buttons, running pending events after each click.
 * Answers to dialogs and file choosers are registered with the scenario before the press that
 * raises them. Controls that are missing, hidden or disabled are skipped, so a step that does not
 * fit the window's state does nothing. Document steps find their document by number on the info
 * center first, and CloseToInfoCenter closes whatever a step left open.
 */
#include "tests/sim/shop_sim_hands_fixture.h"

#include "app/base/keys.h"

#include "app/base/document_kinds.h"
#include "app/base/open_amount.h"
#include "app/base/windows/documents.h"
#include "app/base/windows/masterdata.h"
#include "app/base/windows/openitems.h"
#include "app/base/windows/pos.h"
#include "app/base/windows/settings.h"
#include "app/base/windows/stock.h"
#include "app/documents/dialogs/document_status_dialog.h"
#include "app/documents/openitems/dunning_window.h"
#include "app/documents/openitems/open_items_rules.h"
#include "app/documents/openitems/open_items_window.h"
#include "app/loop/command_table.h"
#include "app/loop/event_loop.h"
#include "app/loop/process_state.h"
#include "app/masterdata/article_window.h"
#include "app/masterdata/special_price_list_store.h"
#include "app/masterdata/stock/goods_receipt_window.h"
#include "app/masterdata/stock/stocktaking_window.h"
#include "app/masterdata/stock/stock_window.h"
#include "app/base/cash_rows.h"
#include "app/pos/cash_windows.h"
#include "app/pos/payment_dialogs.h"
#include "app/pos/till_window.h"
#include "setup/schema/schema_definition.h"
#include "app/shell/settings.h"
#include "app/shell/shared_state.h"
#include "app/shell/user_management_window.h"
#include "app/shell/data_import_window.h"
#include "app/shell/options_window.h"
#include "app/shell/workspace/infocenter_model.h"
#include "app/base/commands/masterdata.h"
#include "app/base/commands/openitems.h"
#include "app/base/commands/pos.h"
#include "app/base/commands/settings.h"
#include "app/base/commands/stock.h"
#include "platform/db/database.h"
#include "platform/print/print_testing.h"
#include "platform/time/datetime.h"
#include "platform/ui/ui.h"
#include "tests/support/app/desktop_fixture.h"
#include "tests/support/db/fixtures.h"
#include "tests/support/db/shop_invariants.h"
#include "tests/support/os/worker_processes.h"
#include "tests/support/ui/button_pictures.h"
#include "tests/support/ui/scenario.h"
#include "tests/support/ui/scenario_fallback.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <utility>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>

namespace shopsim::hands {

using namespace vendrana;
namespace ui = platform::ui;
namespace db = platform::db;

// German texts such as "Zählung" sit in the source as UTF-8 bytes, so they are converted with
// fromUtf8 rather than as Latin-1.
QString Utf8(const char* text) { return QString::fromUtf8(text); }

int Run() { return loop::RunPendingEvents(); }

// A control is used only when it exists, is shown and is enabled. Every typing and clicking helper
// checks this first, so a step aimed at a window in the wrong state does nothing instead of
// reaching a hidden or locked control.
bool Reachable(int control)
{
    return ui::ControlExists(control) && scenario::Visible(control) && scenario::Enabled(control);
}

// No events are run here, so whatever reacts to the typed text runs only at the next Press, Enter
// or Run.
void TypeInto(int field, const QString& text)
{
    if (Reachable(field))
        scenario::Type(field, text);
}

// Events are run after the click, so the window's reaction is finished before the caller's next
// action.
void Press(int control)
{
    if (!Reachable(control))
        return;
    scenario::Click(control);
    Run();
}

// Focus moves to `next` after typing, so the field's leave handling runs, as when a user tabs on.
// Without the focus change, the typed value would not be taken up before the next action.
void Enter(int field, const QString& text, int next)
{
    if (!Reachable(field))
        return;
    scenario::Type(field, text);
    ui::FocusControl(next);
    Run();
}

// True only when the expected window exists after the command and its events. Callers return
// quietly when the command did not open it.
bool Open(int command, int window)
{
    loop::RunCommand(command);
    scenario::Pump();
    Run();
    return ui::WindowExists(window);
}

// Desk controls are numbered per document kind; this gives the control number for a kind and an
// offset.
int C(DocumentKind kind, DocControlOffset offset) { return DocControl(kind, offset); }

void CloseToInfoCenter()
{
    // Leaving the till (its Ende key) with an open receipt voids it ("Ja").
    if (ui::WindowExists(TouchTillWindowNo)) {
        (void)scenario::DropLeftovers();
        // The Yes is registered before the till's cancel key is pressed, so the question about
        // voiding the open receipt is answered.
        scenario::AnswerAny(ui::ReplyYes);
        Press(pos::TillBase + DocButtonCancel);
        (void)scenario::DropLeftovers();
        // A till still open after the cancel is closed directly.
        if (ui::WindowExists(TouchTillWindowNo))
            loop::CloseWindowAndShowInfoCenter(TouchTillWindowNo);
    }
    // Each tool window a step may have left open is closed, so the next step starts from the info
    // center.
    for (int w : {int(ArticleMasterWindowNo), int(OpenItemsWindowNo), int(GoodsReceiptWindowNo),
                  int(DocumentStatusWindowNo), int(CashManagementWindowNo), int(DunningListWindowNo),
                  int(SpecialPriceListsWindowNo), int(UserManagementWindowNo),
                  int(StocktakingWindowNo), int(StockManagementWindowNo), int(DataImportWindowNo)})
        if (ui::WindowExists(w))
            loop::CloseWindowAndShowInfoCenter(w);
    // The document desks are closed as well, one for each kind in the canonical order.
    for (DocumentKind kind : CanonicalKindOrder())
        if (ui::WindowExists(KindInfo(kind).deskWindow))
            loop::CloseWindowAndShowInfoCenter(KindInfo(kind).deskWindow);
    (void)scenario::DropLeftovers();
    Run();
}

// Picks the first entry whose text matches exactly; when none matches, the combo is left as it is.
void Choose(int combo, const QString& text)
{
    for (int i = 0; i < ui::ComboEntryCount(combo); ++i)
        if (ui::ComboEntryText(combo, i) == text) {
            scenario::ChooseEntry(combo, i);
            return;
        }
}

// The invoice's open amount, computed from its Inklusive and Zahlung columns and the granted
// discounts, with two decimals. "(gone)" when no invoice has this number, so a deleted invoice
// never compares equal to a zero amount.
QString OpenOf(const QString& invoice)
{
    db::Query q = db::QueryDatabase(0, Utf8("SELECT Inklusive, Zahlung, ") + DiscountsGrantedSql(Utf8("Rechnung_Head.BelegNr"))
                                           + Utf8(" FROM Rechnung_Head WHERE BelegNr = ?"),
                                    {invoice});
    if (!q.NextRow())
        return Utf8("(gone)");
    return InvoiceOpenAmount(q.ColumnText(0), q.ColumnText(1), q.ColumnText(2), 2).ToText(2);
}

// The number of Zahlungseingang rows booked against the invoice, as text.
QString PaymentRows(const QString& invoice)
{
    return db::QueryValue(0, Utf8("SELECT COUNT(*) FROM Zahlungseingang WHERE RechnungNr = ?"), {invoice});
}

QString TillText(int offset) { return scenario::Text(pos::TillBase + offset); }

// Only digit characters press a pad key; a separator is skipped. The pad places the decimals
// itself: "12.33" presses 1, 2, 3, 3 and is read as 12.33 with two decimals. The digits are
// clicked without running events between them.
void Digits(const QString& digits)
{
    for (QChar c : digits)
        if (c.isDigit())
            scenario::Click(pos::TouchDigit0 + c.digitValue());
}

// "v" presses instant void, "m" types 300 on the pad and presses the quantity key, and a digit d
// presses the article key at offset d - 1 from the first. Other characters are ignored.
void Ring(const QString& keys)
{
    for (QChar c : keys) {
        if (c == QLatin1Char('v'))
            Press(pos::TouchInstantVoid);
        else if (c == QLatin1Char('m')) {
            Digits(Utf8("300"));
            Press(pos::TouchQuantity);
        } else if (c.isDigit())
            Press(pos::TouchFirstKey + c.digitValue() - 1);
    }
}

void PayTill(const QString& way)
{
    using namespace pos;
    // The total is read from the till before the settings are taken up, as it was shown with the
    // decimals in use when it was rung.
    const platform::Money total = platform::Money::ReadStored(TillText(DocFieldGrossTotal));
    // The pad reads its digits with the decimals of an amount the
    // workstation counts with from the first key pressed (options saved
    // elsewhere meanwhile included): "all but a cent" is all but the
    // smallest amount it takes.
    (void)TakeUpSettingsChangedElsewhere();
    const int decimals = Settings.AmountDecimals;
    // The smallest amount the pad takes: 0.01 with two decimals, 1 with none.
    const platform::Money cent = platform::Money::FromMinorUnits(1, decimals);
    (void)scenario::DropLeftovers();
    // Every way but "storno" registers an OK for the messages the payment shows; "storno"
    // registers a Yes for the void question instead.
    if (way != Utf8("storno"))
        scenario::AnswerAny(ui::ReplyOK);
    if (way == Utf8("maestro"))
        Press(TouchPayMaestro);
    else if (way == Utf8("karte"))
        Press(TouchPayCreditCard);
    else if (way == Utf8("split") && total > cent) {
        Digits((total - cent).ToText(decimals));
        scenario::WhenWaiting([] { scenario::Click(RestMaestro); });
        Press(TouchPayCash);
    } else if (way == Utf8("wechsel") && total.Sign() > 0) {
        Digits((total + platform::Money::FromInteger(5)).ToText(decimals));
        scenario::WhenWaiting([] { scenario::Click(ChangeOk); });
        Press(TouchPayCash);
    } else if (way == Utf8("wechselzu") && total.Sign() > 0) {
        // The change shown, and its window closed with the close box.
        Digits((total + platform::Money::FromInteger(5)).ToText(decimals));
        // Only the way of closing differs from "wechsel"; the amount typed is the same.
        scenario::WhenWaiting([] { scenario::CloseBox(ChangeWindowNo); });
        Press(TouchPayCash);
    } else if (way == Utf8("storno")) {
        scenario::Answer(ui::ReplyYes);
        Press(TillBase + DocButtonCancel);
    } else if (way != Utf8("offen"))
        Press(TouchPayCash);
}

void Till(const QString& keys, const QString& way)
{
    // Nothing is rung when the till does not open.
    if (!Open(CmdTouchTill, TouchTillWindowNo))
        return;
    scenario::AnswerAny(ui::ReplyOK);
    Ring(keys);
    // When no receipt number is shown after ringing, no payment is tried.
    if (!TillText(DocFieldNumber).isEmpty())
        PayTill(way);
}

QString ReceiptIdentity(const QString& number)
{
    // The receipt's Aenderung mark divided by the schema's identity step.
    return db::QueryValue(0, Utf8("SELECT Aenderung / %1 FROM Barverkauf_Head WHERE BelegNr = ?").arg(::setup::schema::kChangeMarkIdentityStep),
                          {number});
}

platform::Money ReceiptPaid(const QString& number)
{
    platform::Money paid;
    // Every Barzahlung row the shared where clause matches for this receipt is added, so a split
    // payment counts all its rows.
    db::Query q = db::QueryDatabase(0, Utf8("SELECT Zahlungsbetrag FROM Barzahlung WHERE ") + DocumentPaymentRowsWhere(), {number});
    while (q.NextRow())
        paid += platform::Money::ReadStored(q.ColumnText(0));
    return paid;
}

// True when any dialog the scenario recorded contains the text.
bool Said(const QString& part)
{
    for (const auto& d : scenario::Dialogs())
        if (d.text.contains(part))
            return true;
    return false;
}

bool OpenCashBook() { return Open(CmdCashManagement, CashManagementWindowNo); }

// Kassastand of the first Barzahlung row in rowid order.
QString CashLevel() { return db::QueryValue(0, Utf8("SELECT Kassastand FROM Barzahlung ORDER BY rowid LIMIT 1")); }

void CashEntry(const QString& amount)
{
    using namespace pos;
    if (!OpenCashBook())
        return;
    TypeInto(CashEntryAmount, amount);
    Press(CashEntryText); // leaving the amount proposes the booking text
    // The OK is registered before the booking, for the message the booking shows.
    scenario::AnswerAny(ui::ReplyOK);
    Press(CashBookEntry);
}

void CountDrawer(const QString& counted, bool confirm)
{
    using namespace pos;
    if (!OpenCashBook())
        return;
    TypeInto(CashCounted, counted);
    // The same reply is registered twice, so up to two questions raised by booking the count get
    // it; `confirm` chooses Yes or No.
    scenario::AnswerAny(confirm ? ui::ReplyYes : ui::ReplyNo);
    scenario::AnswerAny(confirm ? ui::ReplyYes : ui::ReplyNo);
    Press(CashBookCounted);
}

// Opens the stock window and enters the article, moving focus to the description so the article is
// taken up. False only when the window did not open, not when the article is unknown.
bool TakeUp(const QString& article)
{
    if (!Open(CmdStockManagement, StockManagementWindowNo))
        return false;
    Enter(stock::StockArticleNo, article, stock::StockDescription);
    return true;
}

void BookStock(const QString& article, const QString& quantity, const QString& place)
{
    using namespace stock;
    if (!TakeUp(article))
        return;
    // "-": the place the window proposes cleared, the booking made without one.
    if (place == Utf8("-") && Reachable(StockPlace)) {
        // The field is cleared without typing, and events are run so the window sees it empty. An
        // empty `place` instead keeps whatever the window proposes.
        ui::SetControlText(StockPlace, QString());
        Run();
    } else if (!place.isEmpty())
        TypeInto(StockPlace, place);
    // The quantity and the fixed text are typed without events; they are taken up when OK is
    // pressed.
    TypeInto(StockQuantity, quantity);
    TypeInto(StockText, Utf8("Zählung"));
    scenario::AnswerAny(ui::ReplyOK);
    Press(StockOk);
}

void Transfer(const QString& article, int row, const QString& target, const QString& quantity)
{
    using namespace stock;
    if (!TakeUp(article))
        return;
    // A row past the places shown sets the list's state to -1 instead of naming a row that does
    // not exist.
    ui::SetControlState(StockPlaces, row < scenario::Rows(StockPlaces) ? row : -1);
    // The transfer dialog waits for input, so its fields are filled in a callback the scenario
    // runs while the program waits. A second callback cancels the dialog when a refusal kept it
    // open.
    scenario::WhenWaiting([target, quantity] {
        ui::SetControlText(TransferTarget, target);
        ui::SetControlText(TransferQuantity, quantity);
        scenario::AnswerAny(ui::ReplyOK);
        scenario::Click(TransferOk);
        // A refused transfer keeps its dialog: the user gives up.
        scenario::WhenWaiting([] {
            if (ui::WindowExists(StockTransferWindowNo))
                scenario::Click(TransferCancel);
        });
    });
    Press(StockTransferButton);
}

bool NewCountList()
{
    using namespace stock;
    if (!Open(CmdStocktaking, StocktakingWindowNo))
        return false;
    // A Yes is registered for any question that making the new list raises.
    scenario::AnswerAny(ui::ReplyYes);
    Press(StocktakingNewList);
    (void)scenario::DropLeftovers();
    return true;
}

void CountRows(const QString& counts)
{
    using namespace stock;
    // Counts are separated by ";" with empty parts skipped: "3;;5" stores 3 and then 5. Counts
    // left over once the count field cannot be reached are dropped.
    for (const QString& counted : counts.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (!Reachable(StocktakingCount))
            break;
        scenario::AnswerAny(ui::ReplyOK);
        ui::SetControlText(StocktakingCount, counted);
        Press(StocktakingStore);
        (void)scenario::DropLeftovers();
    }
}

bool CountList(const QString& counts)
{
    if (!NewCountList())
        return false;
    CountRows(counts);
    return true;
}

// The rows the list shows with a count, in list order, as article, place and counted quantity.
std::vector<CountShown> CountedRows()
{
    using namespace stock;
    std::vector<CountShown> rows;
    for (int r = 0; r < scenario::Rows(StocktakingList); ++r)
        if (!scenario::Cell(StocktakingList, r, CountColumnCounted).isEmpty())
            rows.push_back({scenario::Cell(StocktakingList, r, CountColumnArticle),
                            scenario::Cell(StocktakingList, r, CountColumnPlace),
                            scenario::Cell(StocktakingList, r, CountColumnCounted)});
    return rows;
}

bool ShowPriceRow(const QString& list, const QString& article)
{
    using namespace masterdata;
    if (!Open(CmdSpecialPriceLists, SpecialPriceListsWindowNo))
        return false;
    // Focus goes to the rows list after each entry, so the list name and then the article are
    // taken up.
    Enter(PriceListNameField, list, PriceListRows);
    Enter(PriceListArticleField, article, PriceListRows);
    return Reachable(PriceListPriceField);
}

void SavePrice(const QString& price, bool replace)
{
    using namespace masterdata;
    TypeInto(PriceListPriceField, price);
    // `replace` chooses the Yes or No given to the window's question; an OK covers a following
    // message.
    scenario::AnswerAny(replace ? ui::ReplyYes : ui::ReplyNo);
    scenario::AnswerAny(ui::ReplyOK);
    Press(PriceListOk);
}

QString StoredPrices(const QString& list, const QString& article)
{
    // All stored prices of the list and article joined by ";". The article is matched upper-cased,
    // as UpperKey stores it, so two rows show as two prices.
    return db::QueryValue(0, Utf8("SELECT group_concat(Preis, ';') FROM Sonderpreislisten WHERE Preisliste = ? AND ArtNr = ?"),
                          {list, UpperKey(article)});
}

bool ShowUserRow(const QString& name)
{
    using namespace users;
    if (!Open(CmdUserManagement, UserManagementWindowNo))
        return false;
    // A Yes is registered for any question raised when the window opens.
    scenario::AnswerAny(ui::ReplyYes);
    Enter(UserNameField, name, UserList);
    return Reachable(KurzField);
}

void SaveUserRow(const QString& kurz, const QString& phone)
{
    using namespace users;
    // An empty Kürzel or phone leaves the field as the window shows it.
    if (!kurz.isEmpty())
        TypeInto(KurzField, kurz);
    if (!phone.isEmpty())
        TypeInto(PhoneField, phone);
    // A password is typed only for a new user.
    if (!EditingExistingUser())
        TypeInto(PasswordField, Utf8("geheim"));
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK);
    Press(UserOk);
}

QString UserRow(const QString& name)
{
    // Kurz, Telefon and Berechtigungen joined by "|", with a missing phone or rights given as
    // empty: "AB||" for a user with neither.
    return db::QueryValue(0, Utf8("SELECT Kurz || '|' || IFNULL(Telefon, '') || '|' || IFNULL(Berechtigungen, '') "
                               "FROM Benutzer WHERE Name = ?"),
                          {name});
}

bool OpenDunning() { return Open(CmdDunning, DunningListWindowNo); }

QString Level(const QString& invoice)
{
    // Mahnstufe and the number of invoices with this number. COUNT makes the query return a row
    // even for no match, so a gone invoice reads "/0" and a duplicated number "…/2".
    return db::QueryValue(0, Utf8("SELECT IFNULL(Mahnstufe, '') || '/' || COUNT(*) FROM Rechnung_Head WHERE BelegNr = ?"),
                          {invoice});
}

void Dun()
{
    if (!OpenDunning())
        return;
    scenario::AnswerAny(ui::ReplyOK);
    Press(documents::openitems::DunningPrintLetters);
}

namespace {

// The spin box is set to the decimals and the options are saved with OK.
void SaveDecimals(int spin, int decimals)
{
    if (!Open(CmdOptions, OptionsWindowNo))
        return;
    ui::SetControlState(spin, decimals);
    scenario::AnswerAny(ui::ReplyOK);
    Press(options::OptionsOk);
}

} // namespace

void SaveQuantityDecimals(int decimals) { SaveDecimals(options::QuantityDecimalsSpin, decimals); }

void SaveAmountDecimals(int decimals) { SaveDecimals(options::AmountDecimalsSpin, decimals); }

void BookCountList(bool confirm)
{
    // Two answers of the same kind are registered before booking; `confirm` chooses Yes or No.
    scenario::AnswerAny(confirm ? ui::ReplyYes : ui::ReplyNo);
    scenario::AnswerAny(confirm ? ui::ReplyYes : ui::ReplyNo);
    Press(stock::StocktakingBook);
}

bool NewDocument(DocumentKind kind, const QString& partner, int daysAgo)
{
    if (!Open(loop::NewDocumentCommand(kind), KindInfo(kind).deskWindow))
        return false;
    Enter(C(kind, DocFieldPartnerNo), partner, C(kind, DocFieldAddress));
    // The date is set back `daysAgo` days from today; 0 or less keeps the date the desk proposes.
    if (daysAgo > 0)
        ui::SetControlState(C(kind, DocFieldDate),
                            platform::AddToDate(platform::CurrentDate(), platform::DateUnit::UnitDay, -daysAgo));
    Press(C(kind, DocButtonOk));
    // True only when the desk shows a number after OK, that is, when the head was stored.
    return !scenario::Text(C(kind, DocFieldNumber)).isEmpty();
}

void Position(DocumentKind kind, const QString& article, const QString& quantity)
{
    // Focus moves from the article number to its text and from the quantity to the net price, so
    // each is taken up before OK stores the position.
    Enter(C(kind, DocFieldArticleNo), article, C(kind, DocFieldArticleText));
    Enter(C(kind, DocFieldQuantity), quantity, C(kind, DocFieldNetPrice));
    Press(C(kind, DocButtonOk));
}

void NewDocumentWithPosition(DocumentKind kind, const QString& partner, const QString& article,
                                    const QString& quantity, int daysAgo)
{
    if (NewDocument(kind, partner, daysAgo))
        Position(kind, article, quantity);
}

bool SelectOnInfoCenter(DocumentKind kind, const QString& number)
{
    const auto& order = CanonicalKindOrder();
    // The tab is one plus the kind's place in the canonical order, so the third kind is tab 3.
    const int tab = 1 + static_cast<int>(std::find(order.begin(), order.end(), kind) - order.begin());
    scenario::ChooseTab(820, tab);
    Run();
    const int list = KindInfo(kind).infoCenterList;
    // The document is found by the first exact match in column 1 of the kind's list; -1 when it is
    // not listed.
    const int row = static_cast<int>(scenario::Column(list, 1).indexOf(number));
    // Setting this environment variable prints the column searched, to see why a number was not
    // found.
    if (qEnvironmentVariableIsSet("VENDRANA_SIM_TRACE"))
        std::printf("  InfoCenter tab %d list %d: %s\n", tab, list,
                    scenario::Column(list, 1).join(Utf8(",")).toUtf8().constData());
    if (row < 0)
        return false;
    scenario::ClickListRow(list, row);
    Run();
    return true;
}

bool OpenForChange(DocumentKind kind, const QString& number)
{
    if (!SelectOnInfoCenter(kind, number))
        return false;
    // A Yes is registered for the question the edit button may raise.
    scenario::AnswerAny(ui::ReplyYes);
    Press(workspace::BtnEdit);
    // False when no desk opened, so no position is added to a document that was not opened.
    if (!ui::WindowExists(KindInfo(kind).deskWindow))
        return false;
    // A stored document opens with its article field locked: OK stores
    // the head again and opens the next position.
    Press(C(kind, DocButtonOk));
    return true;
}

void AddPosition(DocumentKind kind, const QString& number, const QString& article, const QString& quantity)
{
    if (OpenForChange(kind, number))
        Position(kind, article, quantity);
}

void SetDone(DocumentKind kind, const QString& number)
{
    if (!SelectOnInfoCenter(kind, number))
        return;
    // The status dialog is checked for before its buttons are pressed, so a refused status change
    // ends the step quietly.
    Press(workspace::BtnStatus);
    if (!ui::WindowExists(DocumentStatusWindowNo))
        return;
    Press(documents::StatusDoneOption);
    Press(documents::StatusOk);
}

void DeleteDocument(DocumentKind kind, const QString& number)
{
    if (!SelectOnInfoCenter(kind, number))
        return;
    // A Yes is registered for the question the delete raises.
    scenario::Answer(ui::ReplyYes);
    Press(workspace::BtnDelete);
}

void Convert(DocumentKind kind, const QString& number, bool second)
{
    if (!SelectOnInfoCenter(kind, number))
        return;
    Press(workspace::BtnStatus);
    // The second follow-up asks a question first, which gets a Yes.
    if (second)
        scenario::AnswerAny(ui::ReplyYes);
    if (ui::WindowExists(DocumentStatusWindowNo))
        Press(second ? documents::StatusSecondFollowUp : documents::StatusFirstFollowUp);
}

void Collect(DocumentKind kind, const QStringList& numbers)
{
    // The first number is selected by a click, which fails the step when it is not listed.
    if (numbers.isEmpty() || !SelectOnInfoCenter(kind, numbers.first()))
        return;
    const int list = KindInfo(kind).infoCenterList;
    for (const QString& number : numbers.mid(1)) {
        const int row = static_cast<int>(scenario::Column(list, 1).indexOf(number));
        // Further numbers get the selected bit added to their row state, keeping its other bits;
        // numbers not listed are skipped.
        if (row >= 0)
            ui::SetListRowState(list, row, ui::ListRowState(list, row) | ui::RowSelected);
    }
    Press(workspace::BtnStatus);
    if (!ui::WindowExists(DocumentStatusWindowNo))
        return;
    // A Yes is registered for the question that making one follow-up from several documents
    // raises.
    scenario::AnswerAny(ui::ReplyYes);
    Press(documents::StatusFirstFollowUp);
}

bool ShowInvoiceFrame(const QString& invoice)
{
    using namespace documents::openitems;
    if (!Open(CmdOpenItems, OpenItemsWindowNo))
        return false;
    // Focus goes to the invoice field first so that leaving it later runs the search.
    ui::FocusControl(OpenItemsInvoiceNo);
    Run();
    Enter(OpenItemsInvoiceNo, invoice, OpenItemsVoucherNo);
    // Exactly one row is required; no match or several matches end the step.
    if (scenario::Rows(OpenItemsList) != 1)
        return false;
    // A double click opens the frame the payment is booked in.
    scenario::DoubleClickListRow(OpenItemsList, 0);
    Run();
    return true;
}

void Pay(const QString& invoice, const QString& amount, bool asDiscount)
{
    if (ShowInvoiceFrame(invoice))
        BookFrame(amount, asDiscount);
}

void BookFrame(const QString& amount, bool asDiscount)
{
    using namespace documents::openitems;
    Enter(OpenItemsFramePayment, amount, OpenItemsVoucherNo);
    // `asDiscount` chooses Yes or No for the question the frame asks when OK is pressed.
    scenario::Answer(asDiscount ? ui::ReplyYes : ui::ReplyNo);
    Press(OpenItemsFrameOk);
    // A voucher number is typed before booking.
    TypeInto(OpenItemsVoucherNo, Utf8("Z"));
    Press(OpenItemsBook);
}

void ReceiveGoods(bool confirm)
{
    using namespace stock;
    if (!Open(CmdGoodsReceipt, GoodsReceiptWindowNo))
        return;
    // The supplier is always L1 and the delivery note always LS-1; the note is set without running
    // events.
    Enter(ReceiptSupplier, Utf8("L1"), ReceiptDeliveryNote);
    ui::SetControlText(ReceiptDeliveryNote, Utf8("LS-1"));
    // With no rows to receive, the window is left open, for CloseToInfoCenter to close.
    if (scenario::Rows(ReceiptList) == 0)
        return;
    Press(ReceiptTickAll);
    // Giving up answers Cancel to the booking question. A window still open then gets No for the
    // question its close box raises.
    scenario::AnswerAny(confirm ? ui::ReplyOK : ui::ReplyCancel);
    Press(ReceiptBook);
    if (!confirm && ui::WindowExists(GoodsReceiptWindowNo)) {
        scenario::AnswerAny(ui::ReplyNo);
        scenario::CloseBox(GoodsReceiptWindowNo);
        Run();
    }
}

} // namespace shopsim::hands

namespace shopsim::hands {

void SetStatus(DocumentKind kind, const QString& number, const QString& status)
{
    if (!SelectOnInfoCenter(kind, number))
        return;
    Press(workspace::BtnStatus);
    if (!ui::WindowExists(DocumentStatusWindowNo))
        return;
    // "abbrechen" closes the dialog with its cancel button and changes nothing; any text other
    // than "offen" picks done.
    if (status == Utf8("abbrechen")) {
        Press(documents::StatusCancel);
        return;
    }
    Press(status == Utf8("offen") ? documents::StatusOpenOption : documents::StatusDoneOption);
    // A Yes and an OK are registered for what saving the status asks and reports.
    scenario::AnswerAny(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    Press(documents::StatusOk);
}

namespace {

// The document opened for change with the row `row` of its positions
// marked; false when there is no such row.
bool MarkPosition(DocumentKind kind, const QString& number, int row)
{
    if (!OpenForChange(kind, number))
        return false;
    const int list = C(kind, DocListPositions);
    // A row outside the list's rows ends the step after the document was opened.
    if (row < 0 || row >= scenario::Rows(list))
        return false;
    scenario::ClickListRow(list, row);
    Run();
    return true;
}

} // namespace

void DeletePositionAt(DocumentKind kind, const QString& number, int row)
{
    if (!MarkPosition(kind, number, row))
        return;
    // Focus goes to the positions list so that the Delete key acts on the marked row; two Yes
    // answers are registered for its questions.
    ui::FocusControl(C(kind, DocListPositions));
    scenario::AnswerAny(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyYes);
    scenario::Key(ui::KeyDelete);
    Run();
}

void ChangePositionAt(DocumentKind kind, const QString& number, int row, const QString& quantity,
                      const QString& backlog)
{
    if (!MarkPosition(kind, number, row))
        return;
    scenario::AnswerAny(ui::ReplyYes); // a paid cash sale: the cash it moves
    scenario::DoubleClickListRow(C(kind, DocListPositions), row);
    Run();
    (void)scenario::DropLeftovers();
    Enter(C(kind, DocFieldQuantity), quantity, C(kind, DocFieldNetPrice));
    // "ja" answers Yes to the backlog question, "nein" No, and any other text, such as "esc",
    // Cancel.
    scenario::Answer(backlog == Utf8("ja") ? ui::ReplyYes : backlog == Utf8("nein") ? ui::ReplyNo : ui::ReplyCancel);
    // A Yes and an OK are registered for any further question or message raised by storing the
    // changed position.
    scenario::AnswerAny(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    Press(C(kind, DocButtonOk));
}

void GivePlace(const QString& article, const QString& place)
{
    using namespace masterdata;
    if (!Open(CmdArticleMaster, ArticleMasterWindowNo))
        return;
    scenario::Answer(ui::ReplyYes); // "Möchten Sie den Artikel ändern?"
    Enter(ArticleNumberField, article, ArticleDescriptionEditor);
    (void)scenario::DropLeftovers();
    if (!Reachable(ArticlePlaceField))
        return;
    // An empty place clears the field without typing; otherwise the place is typed.
    if (place.isEmpty())
        ui::SetControlText(ArticlePlaceField, QString());
    else
        scenario::Type(ArticlePlaceField, place);
    Run();
    scenario::AnswerAny(ui::ReplyYes); // the places removed with it
    scenario::AnswerAny(ui::ReplyOK);
    Press(ArticleOk);
}

void DeleteArticle(const QString& article)
{
    using namespace masterdata;
    if (!Open(CmdArticleMaster, ArticleMasterWindowNo))
        return;
    // The article is found by its upper-cased number in column 0 of the article list; the step
    // ends when it is not listed.
    const int row = static_cast<int>(scenario::Column(ArticleList, 0).indexOf(UpperKey(article)));
    if (row < 0)
        return;
    scenario::ClickListRow(ArticleList, row);
    Run();
    (void)scenario::DropLeftovers();
    // Focus goes to the article list so that the Delete key deletes the marked article.
    ui::FocusControl(ArticleList);
    scenario::AnswerAny(ui::ReplyYes);
    scenario::AnswerAny(ui::ReplyOK);
    scenario::Key(ui::KeyDelete);
    Run();
}

void Import(const QString& table, const QStringList& fields, bool confirm)
{
    using namespace transfer;
    std::map<QString, QString> values;
    // Each field is "name=value", with the value after the first "=": "Text=a=b" gives "a=b". A
    // repeated name keeps its last value.
    for (const QString& f : fields)
        values[f.section(QLatin1Char('='), 0, 0)] = f.section(QLatin1Char('='), 1);
    if (!Open(CmdDataImport, DataImportWindowNo))
        return;
    int index = -1;
    // The last entry with this table's text is chosen; no match ends the step.
    for (int i = 0; i < ui::ComboEntryCount(ImportTable); ++i)
        if (ui::ComboEntryText(ImportTable, i) == table)
            index = i;
    if (index < 0)
        return;
    scenario::ChooseEntry(ImportTable, index);
    Run();
    // The fields ticked, and the file's columns in the order the list
    // shows them, as the import expects its header.
    QStringList names, row;
    // Fields are ticked and written in the order the list shows them; names the list does not have
    // are dropped.
    for (int r = 0; r < scenario::Rows(ImportFields); ++r) {
        const QString field = scenario::Cell(ImportFields, r, 0);
        const auto value = values.find(field);
        if (value == values.end())
            continue;
        scenario::TickListRow(ImportFields, r, true);
        names << field;
        row << value->second;
    }
    Run();
    // The file lies beside the database, as a user keeps his files.
    const QString path = QFileInfo(db::DatabaseFile(0)).absolutePath() + Utf8("/import.txt");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        // A header line and one record, separated by ";", ending in CRLF and written as Latin-1:
        // fields x=1 and y=2 give "x;y", then "1;2".
        file.write((names.join(QLatin1Char(';')) + Utf8("\r\n") + row.join(QLatin1Char(';')) + Utf8("\r\n")).toLatin1());
    }
    // The file is answered to the import's file dialog. `confirm` then chooses Yes or No for the
    // preview.
    scenario::AnswerFile(path);
    scenario::AnswerAny(confirm ? ui::ReplyYes : ui::ReplyNo);
    scenario::AnswerAny(ui::ReplyOK);
    Press(ImportRun);
    (void)scenario::DropLeftovers();
    // The import window is closed with its cancel button once the import has run.
    Press(ImportCancel);
}

void SetRight(const QString& name, int right, bool granted)
{
    using namespace users;
    // Rights are numbered 1 to 8 and only an existing user is changed; other input ends the step.
    if (right < 1 || right > 8 || !ShowUserRow(name) || !EditingExistingUser())
        return;
    // Right 3 is the box at FirstRightBox + 2.
    const int box = FirstRightBox + right - 1;
    if (!Reachable(box))
        return;
    // The box is clicked only when its state differs from `granted`, so giving a right already
    // held saves the user unchanged.
    if ((ui::ControlState(box) == 1) != granted) {
        scenario::Click(box);
        Run();
    }
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK);
    Press(UserOk);
}

QString BackupFolder()
{
    // Backups go into the folder Sicherung beside the database file.
    return QFileInfo(db::DatabaseFile(0)).absolutePath() + Utf8("/Sicherung/");
}

void BackUp()
{
    // The folder is made first; when it cannot be made, no backup is run.
    if (!QDir().mkpath(BackupFolder()))
        return;
    scenario::AnswerFolder(BackupFolder());
    scenario::AnswerAny(ui::ReplyOK);
    loop::RunCommand(CmdBackupDatabase);
    Run();
}

void Restore(bool confirm)
{
    // Only this file in the backup folder is restored, and only when it exists.
    const QString backup = BackupFolder() + Utf8("backup_vendbase1.db");
    if (!QFileInfo::exists(backup))
        return;
    scenario::AnswerFile(backup);
    // `confirm` chooses the Yes or No given to the restore question; three OKs cover the messages
    // that follow.
    scenario::Answer(confirm ? ui::ReplyYes : ui::ReplyNo);
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK);
    scenario::AnswerAny(ui::ReplyOK);
    loop::RunCommand(CmdRestoreDatabase);
    Run();
}

} // namespace shopsim::hands
