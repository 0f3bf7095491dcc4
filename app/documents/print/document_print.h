#pragma once
// Printing a stored document: its head, positions (over as many pages as
// they need, with the carried amount), totals per VAT rate, conditions, foot
// text and the company footer on every page. The document is read from the
// database (head and positions as stored), so any caller can print any
// document by kind and number.
#include "app/documents/print/document_print_rules.h"
#include "app/shell/messages.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace vendrana::documents::print {

// A read of the print that failed: the place number the user and the log
// see, and the database's reason.
struct PrintReadFailure {
    int place = 0;
    QString error;
};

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
    std::map<int, RateSums> byRate;           // every position's Gesamt and Mwst_Betrag by rate key
    // The first read that failed; reading stopped there, and a document
    // with a failed read is never printed (it would print incomplete).
    std::optional<PrintReadFailure> readFailure;
    // The company logo as it prints (PrepareLogo); none when null.
    QImage logo;
    int logoWidth = 0, logoHeight = 0;   // printer pixels
};

// Reads the document `number` of the kind `docBase` (code or touch base) on
// connection `db`, with the company data into CompanyData.
DocumentPrintData ReadDocumentForPrint(int db, int docBase, const QString& number);

// Loads the company logo (CompanyData.Logo in the user-data folder) into
// `data`, sized for the chosen printer, when the logo position option asks
// for one. A logo that cannot be read or is too large is left out; the
// returned message says so (the document prints without it).
std::optional<MessageText> PrepareLogo(DocumentPrintData& data);

// Draws the document into the running print job (one copy). Returns the
// number of pages drawn, 0 when the printer refused a new page.
int DrawDocument(const DocumentPrintData& data);

// The lines of a head or foot text in the current drawing font, each broken
// to `width` printer pixels (BreakLineToWidth).
QStringList TextLinesFittingWidth(const QStringList& lines, int width);

// Draws the company footer on the current page of the running job: up to
// four lines from CompanyData (company and address; contact and tax numbers;
// the bank; the second bank, or the second-bank text when the print option
// asks for it), each item captioned through `label` (a Bezeichnungen2 key to
// its text). The footer layout option places them (1 centred, 3 ending at
// the right twelfth, else from the address margin; 0 prints none) in the
// small document font (5); the body font (1) is set afterwards. The document
// print draws it on every page, and so do the dunning letters.
void DrawCompanyFooter(const std::function<QString(const QString& key)>& label);

// What one print did.
struct [[nodiscard]] PrintOutcome {
    std::optional<PrintReadFailure> readFailure;  // a read failed: no job was started
    std::optional<MessageText> jobFailure;        // the job could not start or failed
    std::optional<MessageText> gone;              // a document is no longer stored: no job was started
    std::vector<MessageText> notices;             // printed, but something was left out
    bool ok() const { return !readFailure && !jobFailure && !gone; }
};

// Prints the document Val(Settings.DocCopies) + 1 times on the printer
// chosen by AskPrinter, as one job in which every copy starts on a fresh
// sheet with its own page numbers. The document is read completely before
// the job starts, so a failed read prints nothing. The chosen printer is
// released in every case.
PrintOutcome PrintStoredDocument(int docBase, const QString& number, int db = 0);

// Prints the documents `numbers` of the kind `docBase` the same way, all in
// the one job on the printer chosen by AskPrinter (several rows chosen in a
// list): each document, and each of its copies, starts on a fresh sheet with
// its own page numbers. Every document is read before the job starts; when
// one read fails nothing is printed and the outcome names that failure. The
// chosen printer is released in every case.
PrintOutcome PrintStoredDocuments(int docBase, const QStringList& numbers, int db = 0);

// Tells the user what went wrong (message box and log): what was left out
// of the printed document, a failed read with its place number and the
// database's error, a failed job with its reason. Nothing for a print that
// went well.
void ReportPrintOutcome(const PrintOutcome& outcome);

// PrintStoredDocument for callers that only need the text: "" on success,
// else what ReportPrintOutcome would say (without showing it).
QString PrintDocument(int docBase, const QString& number, int db = 0);

// The name a print to a file proposes: the document's kind and number
// ("Rechnung_42"), with characters a file name cannot hold replaced; "" for
// a base that is no document kind.
QString ProposedPrintName(int docBase, const QString& number);

// Number of jobs one print makes for a copies setting ("" = 1, "2" = 3, "-1" = 0).
int JobCountForCopies(const QString& docCopies);

}  // namespace vendrana::documents::print
