// The print-dialog road: the system print dialog, one job on the chosen
// printer, drawing in its device pixels.
#include "platform/print/print_internal.h"

#include "platform/os/files.h"

#include <QApplication>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>
#include <cmath>
#include <map>

namespace platform::print {
namespace {

// The only canvas handle PrinterCanvas hands out; BeginDrawing accepts no other number.
constexpr int kPrinterCanvas = 1;
// A size in points is taken at the screen's 96 pixels per inch.
constexpr double kScreenPixelsPerPoint = 96.0 / 72.0;

// The one job of the dialog road. The printer chosen by AskPrinter lives until EndPrintJob resets
// it. Fonts stay loaded under their numbers across jobs until FreeTypefaces.
struct DialogJobState {
    std::unique_ptr<QPrinter> printer;
    detail::Canvas canvas;
    std::map<int, detail::FontChoice> fonts;
    bool drawing = false;
    QString lastError;
};

DialogJobState& State()
{
    static DialogJobState state;
    return state;
}

// Stores the message for LastPrintError and returns false, so callers can write return Fail(...).
bool Fail(const QString& message)
{
    State().lastError = message;
    return false;
}

// The printer the dialog starts from. A print to a file goes into the
// user's documents folder under the job's name: left alone, the dialog
// proposes the working folder, which is the installation folder, where
// nothing the user prints belongs (and which Uninstall removes).
std::unique_ptr<QPrinter> PrinterForDialog(const QString& proposedName)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!proposedName.isEmpty())
        printer->setDocName(proposedName);
    QString fileName = proposedName.isEmpty() ? QStringLiteral("Druck") : proposedName;
    // A slash would be read as a folder in the output path. For example, "Rechnung 3/2" becomes
    // "Rechnung 3-2.pdf".
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    // A name ending in ".pdf" makes the printer a PDF printer; the default
    // printer stays the one chosen at first, with the file proposed for
    // when the user picks the PDF entry.
    printer->setOutputFileName(os::DocumentsFolder() + fileName + QStringLiteral(".pdf"));
    // Without a default printer, the format set by the ".pdf" name is left as it is, and the
    // dialog starts on PDF output.
    if (!QPrinterInfo::defaultPrinter().isNull())
        printer->setOutputFormat(QPrinter::NativeFormat);
    return printer;
}

}  // namespace

namespace detail {
void DetachDialogRecorder()
{
    State().canvas.AttachRecord(nullptr);
}
}  // namespace detail

// Returns 1 when a printer was chosen and 0 on cancel or while a job runs. The previous choice is
// dropped first, so a cancel leaves no printer chosen.
int AskPrinter(const QString& proposedName)
{
    DialogJobState& state = State();
    if (state.canvas.Active()) {
        Fail(QStringLiteral("Es läuft bereits ein Druckauftrag."));
        return 0;
    }
    state.printer.reset();
    state.lastError.clear();
    // With a test hook no dialog runs. The call is counted, the proposed name kept, and the hook's
    // answer decides. An accepted answer gives a PDF printer with the hook's page size and
    // resolution at its next output path.
    if (auto* hook = detail::ActiveHook()) {
        ++hook->dialogCount;
        hook->proposedName = proposedName;
        if (hook->inspectDialog) {
            // The real dialog as the user would see it, built and not shown.
            auto printer = PrinterForDialog(proposedName);
            QPrintDialog dialog(printer.get(), QApplication::activeWindow());
            const auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
            // The file name the dialog would propose, or empty when no field of that name is
            // found.
            hook->dialogFileName = field ? field->text() : QString();
        }
        if (hook->answer == testing::DialogAnswer::Cancel)
            return 0;
        state.printer = detail::MakePdfPrinter(detail::NextOutputPath(*hook, QStringLiteral("job")),
                                               hook->documentWidthMm, hook->documentHeightMm,
                                               hook->documentDpi);
        return 1;
    }
    auto printer = PrinterForDialog(proposedName);
    QPrintDialog dialog(printer.get(), QApplication::activeWindow());
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    state.printer = std::move(printer);
    return 1;
}

bool PrinterChosen()
{
    return State().printer != nullptr;
}

// Needs a printer from AskPrinter. The job name replaces the name proposed to the dialog.
bool BeginPrintJob(const QString& jobName)
{
    DialogJobState& state = State();
    if (!state.printer)
        return Fail(QStringLiteral("Es ist kein Drucker gewählt."));
    if (state.canvas.Active())
        return Fail(QStringLiteral("Es läuft bereits ein Druckauftrag."));
    state.printer->setDocName(jobName);
    state.printer->setCreator(QStringLiteral("Vendrana"));
    QString error;
    if (!state.canvas.Begin(*state.printer, &error))
        return Fail(error);
    state.drawing = false;
    detail::RecordJobStart(state.canvas, *state.printer, jobName, QString(), false);
    return true;
}

int PrinterCanvas()
{
    return State().canvas.Active() ? kPrinterCanvas : 0;
}

// Each call resets the mode and the font to their defaults, so a font set before BeginDrawing must
// be set again after it.
bool BeginDrawing(int canvas)
{
    DialogJobState& state = State();
    if (canvas != kPrinterCanvas || !state.canvas.Active())
        return Fail(QStringLiteral("Es gibt keine Zeichenfläche für den Druck."));
    state.drawing = true;
    state.canvas.SetMode(DrawingDefault);
    state.canvas.SetFont(detail::DefaultFont());
    return true;
}

void EndDrawing()
{
    State().drawing = false;
}

// The chosen printer's page in its device pixels. It is known after AskPrinter, before any job
// starts, and is 0 when none is chosen.
int PrintablePageWidth()
{
    const auto& printer = State().printer;
    return printer ? printer->width() : 0;
}

int PrintablePageHeight()
{
    const auto& printer = State().printer;
    return printer ? printer->height() : 0;
}

int PrinterResolution()
{
    const auto& printer = State().printer;
    return printer ? printer->resolution() : 0;
}

bool LoadTypeface(int number, const QString& family, double size, int flags)
{
    if (!(size > 0))
        return false;
    // Points are turned into pixels at 96 dpi and the font is sized by that pixel count. For
    // example, 12 pt gives 16 and 7.5 pt gives 10. Sizes that round to 0 become 1.
    const int pixels = static_cast<int>(std::lround(size * kScreenPixelsPerPoint));
    detail::FontChoice font = detail::MakeFont(family, size, std::max(1, pixels), flags);
    if (!font.valid)
        return false;
    // A number that already holds a font gets the new one.
    State().fonts[number] = font;
    return true;
}

bool LoadTypefacePixels(int number, const QString& family, int pixelSize, int flags)
{
    if (pixelSize <= 0)
        return false;
    // The reverse conversion keeps a point size for the record: 16 pixels give 12 points.
    detail::FontChoice font = detail::MakeFont(family, pixelSize / kScreenPixelsPerPoint, pixelSize, flags);
    if (!font.valid)
        return false;
    State().fonts[number] = font;
    return true;
}

void FreeTypefaces()
{
    State().fonts.clear();
}

// An unknown number fails and leaves the current font in use.
bool SetDrawingFont(int number)
{
    DialogJobState& state = State();
    const auto found = state.fonts.find(number);
    if (found == state.fonts.end())
        return Fail(QStringLiteral("Schrift %1 ist nicht geladen.").arg(number));
    state.canvas.SetFont(found->second);
    return true;
}

void SetDrawingMode(int mode)
{
    State().canvas.SetMode(mode);
}

int DrawingModeInUse()
{
    return State().canvas.Mode();
}

void DrawTextAt(int x, int y, const QString& text, int colour, int backColour)
{
    DialogJobState& state = State();
    // Text gets a background fill unless the mode carries the DrawingTransparent bit.
    const bool opaque = (state.canvas.Mode() & DrawingTransparent) == 0;
    state.canvas.Text(x, y, text, colour, backColour, opaque);
}

int MeasureTextWidth(const QString& text)
{
    DialogJobState& state = State();
    // Measured on the chosen printer, so this works before a job starts; the result is rounded to
    // whole pixels.
    return static_cast<int>(std::lround(state.canvas.TextWidth(text, state.printer.get())));
}

// The text is ignored; the result is one line height of the current font.
int MeasureTextHeight(const QString& /*text*/)
{
    DialogJobState& state = State();
    return static_cast<int>(std::lround(state.canvas.TextHeight(state.printer.get())));
}

void DrawLineSegment(int x, int y, int width, int height, int colour)
{
    State().canvas.Line(QRectF(x, y, width, height), colour);
}

void DrawBox(int x, int y, int width, int height, int colour)
{
    DialogJobState& state = State();
    // A box is filled unless the mode carries the DrawingOutlined bit.
    state.canvas.Box(QRectF(x, y, width, height), colour, (state.canvas.Mode() & DrawingOutlined) == 0);
}

void DrawPicture(const QImage& picture, int x, int y)
{
    // The picture is drawn at its natural size, one image pixel per device pixel.
    State().canvas.Picture(picture, QRectF(x, y, picture.width(), picture.height()));
}

void DrawPicture(const QImage& picture, int x, int y, int width, int height)
{
    State().canvas.Picture(picture, QRectF(x, y, width, height));
}

bool NextPrintPage()
{
    QString error;
    if (!State().canvas.NewPage(&error))
        return Fail(error);
    return true;
}

// Marks an attached record as ended with the job's result and then detaches it. The printer is
// dropped, so the next job needs AskPrinter again. The last error is cleared only on success.
bool EndPrintJob()
{
    DialogJobState& state = State();
    QString error;
    const bool ok = state.canvas.End(&error);
    if (auto* record = state.canvas.Record()) {
        record->ended = true;
        record->succeeded = ok;
    }
    state.canvas.AttachRecord(nullptr);
    state.drawing = false;
    state.printer.reset();
    if (!ok)
        return Fail(error);
    state.lastError.clear();
    return true;
}

QString LastPrintError()
{
    return State().lastError;
}

}  // namespace platform::print
