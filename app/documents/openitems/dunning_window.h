#pragma once
// The dunning list window (window 65, controls 3500..3599): every overdue
// open invoice of all customers with the level of its next letter, all rows
// ticked; and the modal dunning level dialog (window 78, controls
// 1710..1719) that changes the level of one row.
#include <QDate>
#include <QString>
#include <optional>

namespace vendrana::documents::openitems {

enum DunningListControl {
    DunningTitleLabel = 3500,
    DunningList = 3550,
    DunningUntick = 3596,
    DunningPrintList = 3597,
    DunningPrintLetters = 3598,
    DunningCancel = 3599,
    DunningUntickCaption = 9790,
    DunningPrintListCaption = 9791,
    DunningPrintLettersCaption = 9792,
    DunningCancelCaption = 9793,
};

enum DunningLevelControl {
    DunningLevelInvoiceLabel = 1710,
    DunningLevelCustomerLabel = 1711,
    DunningLevelName = 1712,
    DunningLevelLevelLabel = 1713,
    DunningLevelInvoice = 1715,
    DunningLevelCustomer = 1716,
    DunningLevel = 1717,
    DunningLevelOk = 1718,
    DunningLevelCancel = 1719,
};

// Builds window 65 and fills it with the dunning candidates as of `today`
// (default: the current date); every row ticked. A failed read is reported
// and leaves the list empty; invoices whose `Datum` cannot be read are left
// out and named in one message.
void OpenDunningListWindow(const QDate& today = QDate());

// Fills the list of an open window 65; returns the number of rows listed.
int FillDunningList(const QDate& today);
// The level the last fill proposed for `invoice` from its stored level
// (empty when it was not listed).
QString LevelListedFor(const QString& invoice);

// The dialog for row `row` of list 3550: nothing happens for a row that does
// not exist. OK takes only a whole number of at least 1 (anything else is
// refused and the dialog stays open) and writes it into the row's level
// cell; Abbrechen or the close box change nothing. Returns the new level.
std::optional<QString> RunDunningLevelDialog(int row);

}  // namespace vendrana::documents::openitems
