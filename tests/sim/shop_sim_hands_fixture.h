#pragma once
// The randomized shop's hands: what a user of one workstation does in the
// program's windows, one window at a time, as the steps of the simulator
// (tests/sim/shop_sim_fixture.cpp) need it. A user presses only what he
// sees and may press; each action leaves its window open for the step to
// look at or close.
#include "app/base/document_kinds.h"
#include "platform/text/money.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace shopsim::hands {

using vendrana::DocControlOffset;
using vendrana::DocumentKind;

int Run();

// A user presses only what he sees and may press.
bool Reachable(int control);

void TypeInto(int field, const QString& text);

void Press(int control);

void Enter(int field, const QString& text, int next);

bool Open(int command, int window);

int C(DocumentKind kind, DocControlOffset offset);

// Back to the InfoCenter from whatever content window the step left.
void CloseToInfoCenter();

void Choose(int combo, const QString& text);

// The open amount as the window lists it: total - paid - the discounts
// granted.
QString OpenOf(const QString& invoice);

QString PaymentRows(const QString& invoice);

QString TillText(int offset);

void Digits(const QString& digits);

// Rings the keys: "1" and "2" are the article keys 1 and 2, "v" voids the
// last line at once, "m" types a quantity of 3 for the next key.
void Ring(const QString& keys);

// Pays the receipt the till shows: "bar", "maestro", "karte" the whole
// total, "split" all but a cent in cash and the rest by Maestro,
// "wechsel" five more in cash with change ("wechselzu": the change window
// closed with its close box), "storno" leaves the till and
// voids it, "offen" leaves it unpaid.
void PayTill(const QString& way);

void Till(const QString& keys, const QString& way);

QString ReceiptIdentity(const QString& number);

platform::Money ReceiptPaid(const QString& number);

bool Said(const QString& part);

bool OpenCashBook();

QString CashLevel();

// A payment into (positive) or out of (negative) the drawer.
void CashEntry(const QString& amount);

void CountDrawer(const QString& counted, bool confirm);

bool TakeUp(const QString& article);

// A manual booking of `quantity` (onto `place` when one is typed; "-"
// clears the place the window proposes).
void BookStock(const QString& article, const QString& quantity, const QString& place);

// Moves `quantity` from the place in row `row` of the article's places
// (-1: none chosen) to `target`.
void Transfer(const QString& article, int row, const QString& target, const QString& quantity);

// A new count list, its rows counted in order with `counts` (";"
// between them; a row past them stays uncounted).
// A new count list replacing the stored one.
bool NewCountList();

// The rows of the list counted in order with `counts` (";" between
// them; a row past them stays uncounted).
void CountRows(const QString& counts);

bool CountList(const QString& counts);

// The rows the count list shows counted: what the user means to book.
struct CountShown {
    QString article, place, counted;
};

std::vector<CountShown> CountedRows();

// The special price list `list` with `article` taken up for a price.
bool ShowPriceRow(const QString& list, const QString& article);

// Saves `price`; a price saved elsewhere meanwhile is replaced ("Ja")
// or kept.
void SavePrice(const QString& price, bool replace);

QString StoredPrices(const QString& list, const QString& article);

// The user window with `name` typed: a stored user taken up for change
// ("Ja"), a new one to be made.
bool ShowUserRow(const QString& name);

// Types the Kürzel and the phone (and a password for a new user) and saves.
void SaveUserRow(const QString& kurz, const QString& phone);

QString UserRow(const QString& name);

bool OpenDunning();

QString Level(const QString& invoice);

// The dunning letters of every overdue invoice, printed at once.
void Dun();

// The options window saved with `decimals` decimals of a quantity.
void SaveQuantityDecimals(int decimals);

// The options window saved with `decimals` decimals of an amount.
void SaveAmountDecimals(int decimals);

// "Buchen" of the count list; the questions answered "Ja" or (`confirm`
// false) "Nein": the stocktaking given up before it books.
void BookCountList(bool confirm = true);

// A new document of `partner`, dated `daysAgo` days before today.
bool NewDocument(DocumentKind kind, const QString& partner, int daysAgo = 0);

void Position(DocumentKind kind, const QString& article, const QString& quantity);

void NewDocumentWithPosition(DocumentKind kind, const QString& partner, const QString& article,
                                    const QString& quantity, int daysAgo = 0);

// Shows the kind's InfoCenter tab and selects the row of `number`.
bool SelectOnInfoCenter(DocumentKind kind, const QString& number);

bool OpenForChange(DocumentKind kind, const QString& number);

void AddPosition(DocumentKind kind, const QString& number, const QString& article, const QString& quantity);

void SetDone(DocumentKind kind, const QString& number);

void DeleteDocument(DocumentKind kind, const QString& number);

// The first follow-up of the status dialog (`second`: the second, a cash sale).
void Convert(DocumentKind kind, const QString& number, bool second = false);

// One follow-up of several documents (a collective invoice of delivery
// notes): the first clicked, the others selected beside it.
void Collect(DocumentKind kind, const QStringList& numbers);

// The open-items window with `invoice` alone, its frame filled.
bool ShowInvoiceFrame(const QString& invoice);

void Pay(const QString& invoice, const QString& amount, bool asDiscount);

// Types the payment into the frame, answers the discount question and books.
void BookFrame(const QString& amount, bool asDiscount);

// The goods receipt of L1 with every line ticked, booked ("OK") or, with
// `confirm` false, the booking question answered "Abbrechen" and the
// window left with its close box.
void ReceiveGoods(bool confirm = true);

} // namespace shopsim::hands

namespace shopsim::hands {

// The status dialog of the document with "offen" or "erledigt" ticked and
// OK pressed ("abbrechen" presses Abbrechen instead).
void SetStatus(DocumentKind kind, const QString& number, const QString& status);

// The document opened for change at the desk and the position in row `row`
// of its list marked and deleted (Entf, "Ja").
void DeletePositionAt(DocumentKind kind, const QString& number, int row);

// The position in row `row` taken up (double click), its quantity changed
// and saved; the backlog question answered "Ja" (`backlog` "ja"), "Nein"
// or with Esc ("esc": nothing saved).
void ChangePositionAt(DocumentKind kind, const QString& number, int row, const QString& quantity,
                      const QString& backlog);

// The article window: the article taken up and its storage place typed
// ("" empties the field, whose removal is confirmed).
void GivePlace(const QString& article, const QString& place);

// The article window: the article's row in the list marked and deleted.
void DeleteArticle(const QString& article);

// The import window: `table` chosen, the fields of `fields` ("Feld=Wert")
// ticked, a file of one record written and imported; "Ja" to the preview
// (`confirm`) or "Nein" (the import given up in the middle).
void Import(const QString& table, const QStringList& fields, bool confirm);

// The user window: right `right` (1 to 8, the boxes in order) of the
// stored user `name` ticked (`granted`) or not, and saved.
void SetRight(const QString& name, int right, bool granted);

// The folder "Sicherung" beside the database, where backups are made.
QString BackupFolder();

// "Datenbank sichern" into BackupFolder().
void BackUp();

// "Datenbank rücksichern" of the backup in BackupFolder() (none made:
// nothing), the question answered "Ja" or (`confirm` false) "Nein".
// A restore that went through ends the program.
void Restore(bool confirm);

} // namespace shopsim::hands
