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
// "wechsel" five more in cash with change, "storno" leaves the till and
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

// A manual booking of `quantity` (onto `place` when one is typed).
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

void BookCountList();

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

// The status window's OK with "offen" or "erledigt" ticked, `yes` the answer
// to the question the change may ask (a write-off, a quote reopened).
void SetStatus(DocumentKind kind, const QString& number, bool open, bool yes);

// The import of one stored head's status ("BelegNr;Status") through the
// import's store, as the import window runs it.
void ImportStatus(DocumentKind kind, const QString& number, const QString& status);

void DeleteDocument(DocumentKind kind, const QString& number);

void Convert(DocumentKind kind, const QString& number);

// One follow-up of several documents (a collective invoice of delivery
// notes): the first clicked, the others selected beside it.
void Collect(DocumentKind kind, const QStringList& numbers);

// The open-items window with `invoice` alone, its frame filled.
bool ShowInvoiceFrame(const QString& invoice);

void Pay(const QString& invoice, const QString& amount, bool asDiscount);

// Types the payment into the frame, answers the discount question and books.
void BookFrame(const QString& amount, bool asDiscount);

void ReceiveGoods();

} // namespace shopsim::hands
