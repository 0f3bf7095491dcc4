// The named-printer road: a printer queue chosen by name (the receipt
// printer), drawn in a selectable unit with fonts in true points.
#include "platform/print/print_internal.h"

#include <algorithm>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::print {
namespace {

// Process-wide state of the named road. OpenNamedPrinter fills it, StartNamedPrinterDocument
// begins the canvas on it, and EndNamedPrinterDocument or CloseNamedPrinter release the printer
// and clear the name.
struct NamedPrinterState {
    std::unique_ptr<QPrinter> printer;
    QString name;
    detail::Canvas canvas;
    PrinterUnit unit = UnitPixels;
    QString lastError;
    // Read by MetricDeviceResolution, which falls back to the page resolution while this is not
    // positive.
    int deviceDpi = 0;
};

// The printer's own resolution: the lowest its driver offers (a receipt
// printer's 203 dots), 203 when it names none (the usual receipt printer),
// never more than the page's resolution.
int DeviceResolution(const QPrinter& printer)
{
    // Stays 0 until a positive offered resolution is seen. Example: offered {300, 203} gives 203,
    // and a page at 1200 dpi leaves it at 203.
    int dpi = 0;
    for (int r : printer.supportedResolutions())
        if (r > 0 && (dpi == 0 || r < dpi))
            dpi = r;
    if (dpi == 0)
        dpi = 203;
    // The cap applies after the fallback too: a driver offering {600} on a page at 300 dpi yields
    // 300.
    return std::min(dpi, printer.resolution());
}

NamedPrinterState& NamedState()
{
    // Built on first use and shared by every function here, so this road holds one printer and one
    // document at a time.
    static NamedPrinterState state;
    return state;
}

bool FailOnNamedPrinter(const QString& message, QString* error = nullptr)
{
    // The message always becomes lastError, and is copied out only when the caller passed a
    // target; the false result lets callers return this call directly.
    NamedState().lastError = message;
    if (error)
        *error = message;
    return false;
}

// Device pixels per unit of the current unit.
double PixelsPerUnit()
{
    const NamedPrinterState& state = NamedState();
    // Computed from the open printer's current resolution on each call. Without a printer every
    // unit maps one to one.
    if (!state.printer)
        return 1.0;
    const double dpi = state.printer->resolution();
    switch (state.unit) {
    case UnitMillimetres:
        // At 203 dpi a millimetre is 203 / 25.4 ≈ 7.99 pixels, so 10 mm becomes about 80 pixels.
        return dpi / 25.4;
    case UnitInches:
        return dpi;
    case UnitPoints:
        return dpi / 72.0;
    case UnitPixels:
        break;
    }
    return 1.0;
}

double ToPixels(double value)
{
    // Coordinates and sizes going in pass through here; FromPixels is its inverse for metrics
    // coming back out.
    return value * PixelsPerUnit();
}

double FromPixels(double value)
{
    return value / PixelsPerUnit();
}

}  // namespace

namespace detail {
void DetachNamedRecorder()
{
    // Later drawing calls no longer write into a recorded job.
    NamedState().canvas.AttachRecord(nullptr);
}
}  // namespace detail

QStringList ListInstalledPrinters()
{
    // With a hook using simulated queues, its list replaces the system's.
    if (auto* hook = detail::ActiveHook(); hook && !hook->realNamedPrinters)
        return hook->namedPrinters;
    return QPrinterInfo::availablePrinterNames();
}

bool OpenNamedPrinter(const QString& name, QString* error)
{
    NamedPrinterState& state = NamedState();
    // A running document blocks the open and leaves all state untouched.
    if (state.canvas.Active())
        return FailOnNamedPrinter(QStringLiteral("Es läuft bereits ein Druckauftrag auf dem Drucker \"%1\".").arg(state.name), error);
    // Past this point the previous printer is gone and the unit is back to pixels, so a failed
    // lookup leaves no printer open.
    state.printer.reset();
    state.name.clear();
    state.unit = UnitPixels;
    state.lastError.clear();

    if (auto* hook = detail::ActiveHook(); hook && !hook->realNamedPrinters) {
        QString chosen = name;
        // An empty name picks the first simulated queue as the default.
        if (chosen.isEmpty()) {
            if (hook->namedPrinters.isEmpty())
                return FailOnNamedPrinter(QStringLiteral("Es ist kein Standarddrucker eingerichtet."), error);
            chosen = hook->namedPrinters.first();
        } else if (!hook->namedPrinters.contains(chosen)) {
            return FailOnNamedPrinter(QStringLiteral("Der Drucker \"%1\" ist nicht vorhanden.").arg(chosen), error);
        }
        // The simulated queue writes a PDF with the hook's receipt page.
        state.printer = detail::MakePdfPrinter(detail::NextOutputPath(*hook, QStringLiteral("receipt")),
                                               hook->receiptWidthMm, hook->receiptHeightMm,
                                               hook->receiptDpi);
        // A hook device resolution of 0 means the page dpi, so 0 with receiptDpi 203 gives 203.
        state.deviceDpi = hook->receiptDeviceDpi > 0 ? hook->receiptDeviceDpi : hook->receiptDpi;
        state.name = chosen;
        return true;
    }

    QPrinterInfo info;
    if (name.isEmpty()) {
        info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            return FailOnNamedPrinter(QStringLiteral("Es ist kein Standarddrucker eingerichtet."), error);
    } else {
        info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            return FailOnNamedPrinter(QStringLiteral("Der Drucker \"%1\" ist nicht vorhanden.").arg(name), error);
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid())
        return FailOnNamedPrinter(QStringLiteral("Der Drucker \"%1\" kann nicht verwendet werden.").arg(info.printerName()), error);
    // The queue's own paper: a receipt queue's roll. Without this the page
    // keeps the locale's A4, taken over as a custom size by a queue that
    // does not offer A4, and everything is laid out for a page the roll
    // cannot hold.
    const QPageSize paper = info.defaultPageSize();
    if (paper.isValid())
        printer->setPageSize(paper);
    // Taken after the paper is set, from the printer built in high-resolution mode.
    state.deviceDpi = DeviceResolution(*printer);
    state.printer = std::move(printer);
    state.name = info.printerName();
    return true;
}

bool NamedPrinterOpen()
{
    return NamedState().printer != nullptr;
}

QString NamedPrinterName()
{
    return NamedState().name;
}

bool StartNamedPrinterDocument(const QString& jobName)
{
    NamedPrinterState& state = NamedState();
    // Checked in this order: no printer, then a running document.
    if (!state.printer)
        return FailOnNamedPrinter(QStringLiteral("Es ist kein Drucker geöffnet."));
    if (state.canvas.Active())
        return FailOnNamedPrinter(QStringLiteral("Es läuft bereits ein Druckauftrag auf dem Drucker \"%1\".").arg(state.name));
    state.printer->setDocName(jobName);
    state.printer->setCreator(QStringLiteral("Vendrana"));
    QString error;
    if (!state.canvas.Begin(*state.printer, &error))
        return FailOnNamedPrinter(error);
    // Text on this road is always drawn transparently; NamedPrinterText also passes no opaque
    // flag.
    state.canvas.SetMode(DrawingTransparent);
    // The final true marks the job as one of the named road.
    detail::RecordJobStart(state.canvas, *state.printer, jobName, state.name, true);
    return true;
}

void SetNamedPrinterUnit(PrinterUnit unit)
{
    NamedState().unit = unit;
}

PrinterUnit NamedPrinterUnit()
{
    return NamedState().unit;
}

double NamedPrinterMetric(int metric)
{
    const NamedPrinterState& state = NamedState();
    if (!state.printer)
        return 0;
    switch (metric) {
    case MetricPageWidth:
        // Device pixels go back to the current unit: 1200 pixels at 600 dpi read as 2 in inches.
        return FromPixels(state.printer->width());
    case MetricPageHeight:
        return FromPixels(state.printer->height());
    case MetricResolutionX:
    case MetricResolutionY:
        // Both resolutions stay in dots per inch whatever the unit.
        return state.printer->resolution();
    case MetricDeviceResolution:
        return state.deviceDpi > 0 ? state.deviceDpi : state.printer->resolution();
    default:
        return 0;
    }
}

bool SetNamedPrinterFont(const QString& family, double points, int flags)
{
    // A pixel size of 0 makes MakeFont take the size as points; an unusable font leaves the
    // previous one in use.
    detail::FontChoice font = detail::MakeFont(family, points, 0, flags);
    if (!font.valid)
        return FailOnNamedPrinter(QStringLiteral("Die Schrift \"%1\" kann nicht verwendet werden.").arg(family));
    NamedState().canvas.SetFont(font);
    return true;
}

void NamedPrinterText(double x, double y, const QString& text, int colour)
{
    // The white back colour is passed but not painted, since opaque is false.
    NamedState().canvas.Text(ToPixels(x), ToPixels(y), text, colour, kWhite, false);
}

double NamedPrinterTextWidth(const QString& text)
{
    NamedPrinterState& state = NamedState();
    // Measured with the printer's metrics; with no printer a null pointer lets the canvas use its
    // own.
    return FromPixels(state.canvas.TextWidth(text, state.printer.get()));
}

double NamedPrinterTextHeight(const QString& /*text*/)
{
    NamedPrinterState& state = NamedState();
    // The text is ignored: the height depends only on the font.
    return FromPixels(state.canvas.TextHeight(state.printer.get()));
}

void NamedPrinterBox(double x, double y, double width, double height, int colour, bool filled)
{
    NamedState().canvas.Box(QRectF(ToPixels(x), ToPixels(y), ToPixels(width), ToPixels(height)), colour, filled);
}

void NamedPrinterPicture(const QImage& picture, double x, double y)
{
    // Only the position is converted; the size stays the image's own pixels.
    NamedState().canvas.Picture(picture, QRectF(ToPixels(x), ToPixels(y), picture.width(), picture.height()));
}

void NamedPrinterPicture(const QImage& picture, double x, double y, double width, double height)
{
    NamedState().canvas.Picture(picture, QRectF(ToPixels(x), ToPixels(y), ToPixels(width), ToPixels(height)));
}

bool NamedPrinterPageBreak()
{
    QString error;
    if (!NamedState().canvas.NewPage(&error))
        return FailOnNamedPrinter(error);
    return true;
}

bool EndNamedPrinterDocument(QString* error)
{
    NamedPrinterState& state = NamedState();
    QString message;
    // The result goes into the record before the record is detached.
    const bool ok = state.canvas.End(&message);
    if (auto* record = state.canvas.Record()) {
        record->ended = true;
        record->succeeded = ok;
    }
    state.canvas.AttachRecord(nullptr);
    // The name is kept before clearing so a failure reads as the message followed by the queue in
    // brackets.
    const QString name = state.name;
    // The printer is released whether or not the job succeeded.
    state.printer.reset();
    state.name.clear();
    if (!ok)
        return FailOnNamedPrinter(name.isEmpty() ? message : message + QStringLiteral(" (") + name + QLatin1Char(')'), error);
    // lastError is cleared only on success.
    state.lastError.clear();
    return true;
}

void CloseNamedPrinter()
{
    NamedPrinterState& state = NamedState();
    if (state.canvas.Active()) {
        // Aborting before End drops the running job where the printer allows it. End's own error
        // is ignored, and the record is marked ended without setting succeeded.
        state.printer->abort();
        QString ignored;
        state.canvas.End(&ignored);
        if (auto* record = state.canvas.Record())
            record->ended = true;
    }
    state.canvas.AttachRecord(nullptr);
    state.printer.reset();
    state.name.clear();
}

QString LastNamedPrinterError()
{
    return NamedState().lastError;
}

}  // namespace platform::print
