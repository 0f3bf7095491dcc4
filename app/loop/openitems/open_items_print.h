#pragma once
// The printouts of open items (drawn in the printed-list frame of the
// reports): the open-items list ("Offene Posten-Liste",
// all customers or one), the dunning list ("Mahnliste") of the ticked rows,
// and the dunning letters ("Mahnungen"). Each asks for the printer through
// the system print dialog and draws on the chosen printer's page in the
// printed-list frame's units (a virtual A4 page of 4958 x 7016 units).
#include "app/documents/openitems/open_items_rules.h"

#include <QDate>
#include <QString>
#include <vector>

namespace vendrana::loop::openitems {

using documents::openitems::DunningRow;

enum class [[nodiscard]] PrintOutcome {
    Cancelled, // the print dialog was not confirmed: nothing printed
    Failed,    // the job could not start or did not end well
    Printed,
};

struct [[nodiscard]] PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    QString error;  // why the job failed
    int pages = 0;
};

// The open invoices ("offen") of every customer, or of `customerNo` when it
// is not empty, grouped by customer with the customer's sum ("Übertrag" at
// the foot of a page the customer continues on), and the grand total.
PrintResult PrintOpenItemsList(const QString& customerNo, const QDate& today = QDate());

// The dunning list: `rows` in their order, grouped by runs of one customer
// with the customer's sum, and the grand total.
PrintResult PrintDunningList(const std::vector<DunningRow>& rows, const QDate& today = QDate());

struct [[nodiscard]] LetterResult {
    PrintResult print;
    int letters = 0;
    // Levels stored after the job ended well (false: none stored, error says why).
    bool levelsStored = false;
    QString levelError;
    QString failedInvoice;
    QString levelSql;
    // Ticked invoices left out: paid, changed or deleted since the list was filled.
    QStringList leftOut;
    // The invoices could not be read again: nothing was printed or stored.
    QString recheckError;
    // The acting user no longer holds "Offene Posten Verwaltung" as stored,
    // read under the write lock before anything is printed: nothing printed
    // or stored.
    bool rightWithdrawn = false;
};

// One letter per customer of the ticked `rows` (whatever their order), each
// with the head and foot texts of its level's form, the overdue invoices
// (continued on further pages with their captions when they do not fit),
// the fee of its level and the default interest up to `today`. Each ticked
// invoice is read again inside the transaction that stores the levels: one
// that no longer shows as its row does is left out (`leftOut`). When the job
// ended well, every printed invoice's `Mahnstufe` becomes its row's level in
// that transaction; a cancelled or failed job stores none.
LetterResult PrintDunningLetters(const std::vector<DunningRow>& rows, const QDate& today = QDate());

}  // namespace vendrana::loop::openitems
