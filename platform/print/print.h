#pragma once
// Printing: two roads onto paper that share one drawing core.
//
// 1. The print-dialog road (documents and lists): AskPrinter shows the system
//    print dialog, BeginPrintJob starts a job on the chosen printer, and the
//    page is drawn in the printer's device pixels.
// 2. The named-printer road (receipts, cash book, cash reports): a printer
//    queue chosen by name (the receipt printer of the settings), drawn in a
//    selectable unit with fonts in true points.
//
// Each road holds one current job at a time. Colours are numbers of the form
// red + 256 * green + 65536 * blue (as MakeColour builds them).
// Every failure is reported to the caller (a false result, and for the
// named road a message text); nothing fails silently.
#include <QImage>
#include <QString>
#include <QStringList>

namespace platform::print {

// ---------------------------------------------------------------------------
// Fonts and drawing modes (both roads)

enum FontFlag : int {
    FontRegular = 0,
    FontBold = 1,
    FontItalic = 2,
    FontUnderline = 4,
};

// Drawing modes combine as flags. Default: text is drawn on its background
// colour, boxes are filled. Transparent: text leaves the page beneath it
// visible. Outlined: boxes are drawn as a frame one pixel wide.
enum DrawingMode : int {
    DrawingDefault = 0,
    DrawingTransparent = 1,
    DrawingOutlined = 4,
};

constexpr int kBlack = 0;
constexpr int kWhite = 0xFFFFFF;

// ---------------------------------------------------------------------------
// The print-dialog road

// Shows the system print dialog. Returns non-zero when the user confirms;
// the chosen printer is then the target of the next print job. Returns 0
// when the dialog is cancelled (no printer is chosen then).
// `proposedName` (for example "Rechnung_42") names the job while the dialog
// is shown, so that printing to a file proposes "<proposedName>.pdf"
// instead of the same "print.pdf" for every document.
[[nodiscard]] int AskPrinter(const QString& proposedName = QString());

// True while a printer chosen by AskPrinter waits for (or runs) a job.
bool PrinterChosen();

// Starts the print job on the chosen printer under the given job name.
// False when no printer is chosen, a job is already running, or the printer
// refuses the job.
[[nodiscard]] bool BeginPrintJob(const QString& jobName);

// The canvas of the running print job (non-zero), 0 when no job runs.
int PrinterCanvas();

// Begins drawing on a canvas returned by PrinterCanvas. False for any other
// canvas. Drawing starts in the default mode with Arial at 10 points
// until SetDrawingFont chooses a numbered font.
[[nodiscard]] bool BeginDrawing(int canvas);
void EndDrawing();

// Printable area of the chosen printer in device pixels; 0 without a printer.
int PrintablePageWidth();
int PrintablePageHeight();
// Resolution of the chosen printer in dots per inch; 0 without a printer.
int PrinterResolution();

// Loads a font under a number. The size is given in points at the screen's
// 96 pixels per inch and the font is used unchanged on the printer page, so
// a size of s is drawn round(s * 96 / 72) device pixels high (the em size).
// This is how the page layouts of documents and lists size their text.
// Returns false for an empty family or a size not above 0.
bool LoadTypeface(int number, const QString& family, double size, int flags = FontRegular);
// The same with the em height given directly in device pixels.
bool LoadTypefacePixels(int number, const QString& family, int pixelSize, int flags = FontRegular);
// Forgets every numbered font.
void FreeTypefaces();

// Chooses a numbered font for the following text. False when the number
// holds no font (the previous font stays in use).
bool SetDrawingFont(int number);
void SetDrawingMode(int mode);
int DrawingModeInUse();

// Draws one line of text with the TOP-LEFT corner of its line box at (x, y),
// in the font in use. In the default mode the text's box is first filled
// with the back colour; in the transparent mode it is not.
void DrawTextAt(int x, int y, const QString& text, int colour = kBlack, int backColour = kWhite);
// Width and height of a text in the font in use, measured with the chosen
// printer's metrics (never the screen's). 0 without a printer or font.
int MeasureTextWidth(const QString& text);
int MeasureTextHeight(const QString& text = QString());

// A straight rule covering the rectangle from (x, y) that is `width` pixels
// across and `height` pixels down: a horizontal rule two pixels high is
// DrawLineSegment(x, y, length, 2). Negative extents extend to the left or
// upwards.
void DrawLineSegment(int x, int y, int width, int height, int colour = kBlack);
// A box, filled with the colour, or only its one-pixel frame in the outlined mode.
void DrawBox(int x, int y, int width, int height, int colour = kBlack);
// A picture at its own size in device pixels, or scaled into the given size.
void DrawPicture(const QImage& picture, int x, int y);
void DrawPicture(const QImage& picture, int x, int y, int width, int height);
// The same for a numbered picture (platform/ui LoadPicture); nothing is drawn
// when the number holds no picture.
void DrawPicture(int picture, int x, int y);
void DrawPicture(int picture, int x, int y, int width, int height);

// Ends the page and begins the next. False when no job runs or the printer fails.
[[nodiscard]] bool NextPrintPage();

// Ends the job and hands it to the printer. False when no job was running
// or the job failed. The chosen printer is released afterwards: the next
// job needs AskPrinter again.
[[nodiscard]] bool EndPrintJob();

// The text of the last failure of this road (empty when none).
QString LastPrintError();

// ---------------------------------------------------------------------------
// The named-printer road (printing kit)

enum PrinterUnit : int {
    UnitPixels = 0,
    UnitMillimetres = 1,
    UnitInches = 2,
    UnitPoints = 3,
};

// The metrics NamedPrinterMetric answers (numbers as the page metrics of the
// classic printer interface).
enum NamedMetric : int {
    MetricPageWidth = 8,      // printable width in the current unit
    MetricPageHeight = 10,    // printable height in the current unit
    MetricResolutionX = 88,   // dots per inch across
    MetricResolutionY = 90,   // dots per inch down
    // The printer's own dots per inch, which may be fewer than the page's
    // resolution (a receipt printer of 203 dots laid out at 1200 dpi): a
    // picture whose pixels are the printer's dots is drawn at this one.
    MetricDeviceResolution = 118,
};

// Names of the installed printer queues.
QStringList ListInstalledPrinters();

// Opens the printer queue of that name; an empty name opens the system's
// default printer. False when the queue does not exist (or there is no
// default printer); `error` then holds a text the caller can show.
[[nodiscard]] bool OpenNamedPrinter(const QString& name, QString* error = nullptr);
// True between OpenNamedPrinter and EndNamedPrinterDocument.
bool NamedPrinterOpen();
// Name of the opened queue.
QString NamedPrinterName();

// Starts the document on the opened printer. False when no printer is open,
// a document is already running, or the queue refuses the job.
[[nodiscard]] bool StartNamedPrinterDocument(const QString& jobName);

// Unit of every coordinate and size of this road; pixels at the start.
void SetNamedPrinterUnit(PrinterUnit unit);
PrinterUnit NamedPrinterUnit();
// Page metrics of the opened printer (see NamedMetric); 0 when none is open.
double NamedPrinterMetric(int metric);

// Font for the following text; size in true points.
bool SetNamedPrinterFont(const QString& family, double points, int flags = FontRegular);
// Text with its top-left corner at (x, y); drawn transparently.
void NamedPrinterText(double x, double y, const QString& text, int colour = kBlack);
double NamedPrinterTextWidth(const QString& text);
double NamedPrinterTextHeight(const QString& text = QString());
// A rectangle: filled, or only its frame (one device pixel) when `filled` is false.
void NamedPrinterBox(double x, double y, double width, double height, int colour = kBlack,
                     bool filled = true);
// A picture at its own size (device pixels), or scaled into the given size.
void NamedPrinterPicture(const QImage& picture, double x, double y);
void NamedPrinterPicture(const QImage& picture, double x, double y, double width, double height);
// The same for a numbered picture; nothing is drawn when the number holds none.
void NamedPrinterPicture(int picture, double x, double y);
void NamedPrinterPicture(int picture, double x, double y, double width, double height);
[[nodiscard]] bool NamedPrinterPageBreak();

// Ends the document, hands it to the queue and closes the printer. False when
// no document was running or the job failed; `error` then holds the reason.
[[nodiscard]] bool EndNamedPrinterDocument(QString* error = nullptr);
// Closes an opened printer without printing (also ends a running document
// without handing it on where the printer allows that).
void CloseNamedPrinter();

QString LastNamedPrinterError();

}  // namespace platform::print
