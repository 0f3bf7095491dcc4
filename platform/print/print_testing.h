#pragma once
// Test targets for printing. While a PrintTestHook exists:
// - AskPrinter answers without a dialog (confirm or cancel, as set);
// - every job of the print-dialog road is written to a PDF file: A4 portrait,
//   600 dpi, no margins;
// - every job of the named-printer road goes to a PDF file with a narrow
//   receipt page (80 mm wide roll by default, 203 dpi), and the named queues
//   are simulated (see SetNamedPrinters) unless UseRealNamedPrinters is set;
// - every drawing call of both roads is recorded, so that a test can assert
//   on layout without parsing PDFs.
// Only one hook may exist at a time.
#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace platform::print::testing {

enum class DialogAnswer { Confirm, Cancel };

struct DrawnItem {
    enum class Kind { Text, Line, Box, Picture, PageBreak };
    Kind kind = Kind::Text;
    int page = 1;           // page number within the job, from 1
    QRect rect;             // device pixels; for text the line box (x, y = top-left)
    QString text;           // Text only
    QString fontFamily;     // Text: family asked for
    double fontSize = 0;    // Text: size as the caller gave it (points)
    int fontPixelSize = 0;  // Text: em height in device pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int colour = 0;
    int backColour = 0;
    int mode = 0;           // drawing mode in use (Text, Box)
    bool filled = true;     // Box
};

struct RecordedJob {
    QString jobName;
    QString printerName;     // empty for the print-dialog road in PDF mode
    bool namedPrinter = false;
    int pageWidth = 0;       // device pixels
    int pageHeight = 0;
    int resolution = 0;      // dpi
    QString outputPath;      // the PDF file (empty when a real queue printed)
    int pageCount = 1;
    bool ended = false;
    bool succeeded = false;
    std::vector<DrawnItem> items;

    // Text items, optionally of one page only (page 0 = all pages), in drawing order.
    std::vector<DrawnItem> Texts(int page = 0) const;
    // First text item equal to `text`, or nullptr.
    const DrawnItem* FindText(const QString& text) const;
    // All text item contents joined by "\n" (handy in failure messages).
    QString AllText() const;
};

class PrintTestHook {
public:
    // PDF files go into `outputFolder` (a temporary folder owned by the hook when empty).
    explicit PrintTestHook(const QString& outputFolder = QString());
    ~PrintTestHook();
    PrintTestHook(const PrintTestHook&) = delete;
    PrintTestHook& operator=(const PrintTestHook&) = delete;

    void SetDialogAnswer(DialogAnswer answer);
    int DialogCount() const;  // how often AskPrinter asked
    QString ProposedName() const;  // the name the last AskPrinter proposed
    // AskPrinter builds the system print dialog as it would show it (without
    // showing it) before it answers; DialogFileName is the file its
    // "print to file" field proposed.
    void InspectDialog(bool inspect);
    QString DialogFileName() const;

    // Simulated queues of the named road; the first is the default printer.
    // At the start there is one queue, "Bondrucker".
    void SetNamedPrinters(const QStringList& names);
    // The named road prints to the real queues (CUPS) instead, still recorded.
    void UseRealNamedPrinters(bool real);

    // Every page break of either road fails, as a printer that cannot feed
    // the next sheet would.
    void FailPageBreaks(bool fail);

    // Page of the named road's PDF files.
    void SetReceiptPage(double widthMm, double heightMm, int dpi);
    // The simulated receipt printer's own resolution, its dots per inch
    // (the page's dpi at the start): a page laid out at 1200 dpi on a
    // printer of 203 dots per inch.
    void SetReceiptDeviceResolution(int dpi);
    // Page of the print-dialog road's PDF files (A4 portrait at 600 dpi at the start).
    void SetDocumentPage(double widthMm, double heightMm, int dpi);

    // Jobs in the order they were started; references stay valid until ClearJobs.
    const std::deque<RecordedJob>& Jobs() const;
    const RecordedJob* LastJob() const;  // nullptr when no job was started
    QString OutputFolder() const;
    void ClearJobs();

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Text of a PDF file as `pdftotext -layout` reads it ("" when it cannot be read).
QString PdfText(const QString& pdfPath, bool layout = true);
// Number of pages of a PDF file as pdfinfo reports it (0 when it cannot be read).
int PdfPageCount(const QString& pdfPath);

}  // namespace platform::print::testing
