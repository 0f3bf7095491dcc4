#pragma once
// The randomized shop: random but legal (and sometimes odd) actions of a
// shop's staff through the program's windows, on two workstations sharing
// one database file (up to four: A, B, C, D), with the shop's invariants
// checked after every step.
//
// A run is a script of steps, one line each: "A|order|A1|5" is workstation A
// taking an order of 5 x A1; steps of workstation B run in a second process
// (a copy of this test program) on the same file, one process for the run as
// a workstation stays on for the day, which a till left with an open receipt
// switches off (the next step of B starts it anew). A run from a seed draws
// its steps as it goes (from what the database holds), so the script it
// records replays exactly; a failing script is shrunk to the shortest one
// that still fails the same way.
//
// The steps: article, order, invoice, po, add, done, delete, convert,
// collect (one follow-up of several documents), pay, receive (goods
// receipt), book and transfer (the stock window), stocktake (a count list
// counted and booked), till (keys rung and a way of paying, or "offen": the
// till's process ends with its receipt unpaid), cash (the cash book), count
// (the drawer), newlist (a count list made anew), price (a special
// price), user (the user window: a name, Kürzel and phone) and dun (the dunning
// letters of every overdue invoice; "invoice" takes a number of days ago as
// its date); status (the status dialog: "offen", "erledigt" or
// "abbrechen"), delpos and chgpos (a position deleted or changed at the
// desk, the backlog question answered "ja", "nein" or "esc"), place (a
// storage place given, changed or removed in the article window), artdel
// (an article deleted), import (a file of one record through the import
// window, its preview answered "ja" or "nein"), right (a user's right
// taken or given in the user window), backup, restore (which ends its
// workstation's program), clock (the day the workstation's clock shows),
// options (the options window saved with the decimals of a quantity, which
// every workstation counts with from its next action), amounts (the same
// with the decimals of an amount: prices, totals, payments, the cash book);
// "convert" with "2" makes the second follow-up (a cash sale), "receive"
// and "stocktake" with "nein" give up before booking, a till paid
// "wechselzu" closes the change window with its close box; the held ones holdpay, holdadd, holdtill, holdcount,
// holdstocktake (counted, booked on release), holdlist (a list made, counted
// and booked on release), holddun (the dunning list, its letters printed
// on release), holdprice and holduser keep their window open until "release", and each records what
// it showed, so that what it then booked is checked against it. "last" in
// place of a cash sale's number names the newest one (the receipt a till
// holds).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <random>

namespace shopsim {

// The outcome of a run: the steps it ran (up to the failing one) and the
// first failure ("" when none), named by its invariant.
struct RunResult {
    QStringList steps;
    QString failure;  // "<invariant>: explanation"
    QString Invariant() const { return failure.section(QLatin1Char(':'), 0, 0); }
};

// Runs `steps` on a fresh shop; stops at the first step after which an
// invariant is broken (those named in `ignored` are noted as kept). A step
// "B~|..." (C, D alike) is given to its workstation and runs while the next
// step runs; both are checked after the next one.
RunResult RunScript(const QStringList& steps, const QStringList& ignored = {});

// How the workstations of a drawn run act: A in this process and up to
// three others (B, C, D) in processes of their own, which get about one
// step in `otherEvery` (0: none) between them; about one in
// `overlapEvery` of their single steps (0: none) runs while the next step
// runs instead of before it.
struct SeedShape {
    int workstations = 2;
    int otherEvery = 6;
    int overlapEvery = 0;
};

// Draws and runs `count` steps from `seed` on a fresh shop.
RunResult RunSeed(std::uint32_t seed, int count, const QStringList& ignored = {}, const SeedShape& shape = {});

// The shortest and plainest script found that still fails with the same
// invariant as `failing`: the other workstations' steps dropped, then the
// steps that do not name the failing record, then the steps put in
// lockstep and on workstation A, then halves, quarters, ...
// down to single steps, then quantities, lists, texts and key sequences
// made smaller, each as long as it still fails.
QStringList Shrink(const RunResult& failing, const QStringList& ignored = {});

// A shrunk script as the line of a regression test in shop_sim_tests.cpp.
QString RegressionTestText(const QStringList& steps);

// The worker side: runs the steps of workstation B its parent gives it, one
// at a time, answering each ("typed|..." records first) until the parent
// closes its input or a step ends the process.
void RunWorkerSteps();

// The script as one text, a step per line.
QString ScriptText(const QStringList& steps);

} // namespace shopsim
