#pragma once
// The till receipt on the receipt printer named in the settings (the
// printing kit's named-printer road), laid out in fractions of the printable
// page so that it fits any roll width.
#include "app/pos/till_rules.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::pos {

// Everything a receipt shows, as texts ready to print.
struct ReceiptContent {
    QString fontFamily = QStringLiteral("Arial");
    QString logoPath;          // empty or a missing file: no logo
    QStringList headLines;     // Bonkopf1 (large) .. Bonkopf5
    QString date, time, number;
    bool printAddress = false;
    QStringList addressLines;  // empty lines are skipped
    struct Line {
        QString description, quantity, unitGross, discount, gross;
    };
    std::vector<Line> positions;
    QString currency, total;
    QString firstKind, firstAmount;
    QString secondKind, secondAmount; // empty: no second line
    std::vector<VatLine> vatLines;
    QString operatorName;
    QStringList footLines;     // Bonfusszeile1..3
};

// "kein Bondruck" or an empty name: the till prints no receipt.
inline const QString NoReceiptPrinter = QStringLiteral("kein Bondruck");
bool ReceiptPrinterChosen(const QString& printerName);

enum class ReceiptPrintOutcome {
    Printed,
    PrinterMissing, // the queue could not be opened: nothing printed
    NotStarted,     // the document could not be started: nothing printed, no message
    Failed,         // the queue refused the finished job; `error` says why
};
ReceiptPrintOutcome PrintReceipt(const ReceiptContent& content, const QString& printerName, QString* error = nullptr);

} // namespace vendrana::pos
