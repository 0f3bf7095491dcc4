#pragma once
// Shared drawing core of both printing roads and the state of the test hook.
// Not for use outside platform/print.
#include "platform/print/print.h"
#include "platform/print/print_testing.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QTemporaryDir>
#include <memory>

class QPrinter;

namespace platform::print {

namespace testing {
struct PrintTestHook::State {
    std::unique_ptr<QTemporaryDir> tempDir;
    QString folder;
    DialogAnswer answer = DialogAnswer::Confirm;
    int dialogCount = 0;
    QString proposedName;
    bool inspectDialog = false;
    QString dialogFileName;
    QStringList namedPrinters{QStringLiteral("Bondrucker")};
    bool realNamedPrinters = false;
    bool failPageBreaks = false;
    double receiptWidthMm = 80.0;
    double receiptHeightMm = 297.0;
    int receiptDpi = 203;
    int receiptDeviceDpi = 0; // the simulated printer's own dots per inch; 0: receiptDpi
    double documentWidthMm = 210.0;
    double documentHeightMm = 297.0;
    int documentDpi = 600;
    std::deque<RecordedJob> jobs;
    int fileCounter = 0;
};
}  // namespace testing

namespace detail {

// The hook while a test has installed one, else nullptr.
testing::PrintTestHook::State* ActiveHook();
// Starts recording the job just begun on `printer` into the hook's job list
// when a test has installed a hook; `printerName` is empty on the dialog road.
class Canvas;
void RecordJobStart(Canvas& canvas, const QPrinter& printer, const QString& jobName, const QString& printerName,
                    bool namedPrinter);
// A fresh PDF file name in the hook's folder.
QString NextOutputPath(testing::PrintTestHook::State& hook, const QString& prefix);
// A printer that writes a PDF file with the given page.
std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path, double widthMm, double heightMm, int dpi);
// Drops the recorders of both roads (the hook is going away or forgetting its jobs).
void DetachRecorders();
void DetachNamedRecorder();
void DetachDialogRecorder();

// Why the print spooler refused the job that was just handed to it on this
// thread; empty when it took the job or no spooler was involved.
QString SpoolerRefusal();

// Windows-style colour number (red + 256 * green + 65536 * blue) as a QColor.
QColor ToQColor(int colour);

struct FontChoice {
    bool valid = false;
    QFont font;
    QString family;
    double size = 0;     // as the caller gave it
    int pixelSize = 0;   // em height in device pixels (0 when given in points)
    int flags = 0;
};

FontChoice MakeFont(const QString& family, double size, int pixelSize, int flags);
// The font of a fresh canvas before the caller chooses one: Arial, 10 true points.
FontChoice DefaultFont();

// One painter on one printer, recording every call when a recorder is attached.
class Canvas {
public:
    bool Begin(QPrinter& printer, QString* error);
    bool End(QString* error);
    bool Active() const { return painter_.isActive(); }
    bool NewPage(QString* error);
    int Page() const { return page_; }

    void SetFont(const FontChoice& font) { font_ = font; }
    const FontChoice& Font() const { return font_; }
    void SetMode(int mode) { mode_ = mode; }
    int Mode() const { return mode_; }

    // Metrics in device pixels of `printer` (the canvas's printer when null).
    double TextWidth(const QString& text, const QPrinter* printer = nullptr) const;
    double TextHeight(const QPrinter* printer = nullptr) const;

    void Text(double x, double y, const QString& text, int colour, int backColour, bool opaque);
    void Line(const QRectF& rect, int colour);
    void Box(const QRectF& rect, int colour, bool filled);
    void Picture(const QImage& picture, const QRectF& target);

    void AttachRecord(testing::RecordedJob* record) { record_ = record; }
    testing::RecordedJob* Record() const { return record_; }

private:
    void Remember(testing::DrawnItem item);

    QPainter painter_;
    QPrinter* printer_ = nullptr;
    FontChoice font_;
    int mode_ = DrawingDefault;
    int page_ = 1;
    // A page break that failed fails the job's end, even where the caller
    // drew on without looking.
    QString pageFailure_;
    testing::RecordedJob* record_ = nullptr;
};

}  // namespace detail
}  // namespace platform::print
