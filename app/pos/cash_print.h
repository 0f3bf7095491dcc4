#pragma once
// The three cash reports and the cash-book journal on the receipt printer:
// the receipt's head, a title with the range, the body, and the lines saying
// who printed it and when. Laid out with the receipt's scale, so they fit any
// roll width.
#include "app/pos/cash_rules.h"
#include "app/pos/receipt_print.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::pos {

// What every report shows around its body, as texts ready to print.
struct ReportFrame {
    QString fontFamily = QStringLiteral("Arial");
    QString logoPath;          // empty or a missing file: no logo
    QStringList headLines;     // Bonkopf1 (large) .. Bonkopf5
    QString fromText, toText;  // the range as the date fields show it
    QString printedBy;         // the user
    QString printedAt;         // "dd.mm.yyyy hh:ii"
    int decimals = 2;          // amount decimals
};

// "kein Bondruck" is the options' choice of no receipt printer: reports are
// not printed then (an empty name means the system's default printer).
bool ReportPrinterSet(const QString& printerName);

// Each opens the named printer (empty: the default printer) and prints the
// document "Vendrana Berichtsdruck"; outcomes as for the receipt.
ReceiptPrintOutcome PrintTurnoverReport(const ReportFrame& frame, const TurnoverReport& report,
                                        const QString& printerName, QString* error = nullptr);
ReceiptPrintOutcome PrintGroupReport(const ReportFrame& frame, const GroupReport& report, const QString& printerName,
                                     QString* error = nullptr);
ReceiptPrintOutcome PrintOperatorReport(const ReportFrame& frame, const OperatorReport& report,
                                        const QString& printerName, QString* error = nullptr);
// The rows of the cash book as listed; a counted-level row takes two lines.
ReceiptPrintOutcome PrintCashJournal(const ReportFrame& frame, const std::vector<CashBookRow>& rows,
                                     const QString& printerName, QString* error = nullptr);

} // namespace vendrana::pos
