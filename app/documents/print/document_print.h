#pragma once
// Printing a stored document: its head, positions (over as many pages as
// they need, with the carried amount), totals per VAT rate, conditions, foot
// text and the company footer on every page. The document is read from the
// database (head and positions as stored), so any caller can print any
// document by kind and number.
#include "app/documents/print/document_print_rules.h"

#include <QString>
#include <map>
#include <vector>

namespace vendrana::documents::print {

// Everything one copy prints, read from the database.
struct DocumentPrintData {
    int docBase = 0;            // kind code or touch base
    QString number;
    std::map<QString, QString> labels;   // Bezeichnungen2: Bez1 -> Bez2
    // Head
    QString PartnerNo, Datum, LK, ZK, Betrag, Inklusive, Benutzer, Projekt, Kopftext, Fusstext,
        Adresse, Lieferadresse, DeliveryNoteRef, SupplierDeliveryNoteNo, SupplierInvoiceNo;
    QString PartnerUid, PaymentDate, Currency;
    bool headFound = false;
    std::vector<PrintedPosition> positions;   // sorted, SET1 components left out
    std::map<int, double> netByRate;          // every position's Gesamt by rate key
    QStringList readErrors;                   // failed reads (the print goes on)
};

// Reads the document `number` of the kind `docBase` (code or touch base) on
// connection `db`, with the company data into CompanyData.
DocumentPrintData ReadDocumentForPrint(int db, int docBase, const QString& number);

// Draws the document into the running print job (one copy). Returns the
// number of pages drawn.
int DrawDocument(const DocumentPrintData& data);

// Prints the document Val(Settings.DocCopies) + 1 times, each copy its own
// job on the printer chosen by AskPrinter (the first copy uses that choice;
// later copies go to the same printer). Returns "" on success, else the
// reason the print failed (the caller shows it).
QString PrintDocument(int docBase, const QString& number, int db = 0);

// Number of jobs one print makes for a copies setting ("" = 1, "2" = 3, "-1" = 0).
int JobCountForCopies(const QString& docCopies);

}  // namespace vendrana::documents::print
