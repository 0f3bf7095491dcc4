// The drawing core shared by the print-dialog road and the named-printer road.
#include "platform/print/print_internal.h"

#include "platform/os/files.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <cmath>

namespace platform::print::detail {

// The int packs red in its low byte, green in the next and blue in the third; the top byte is
// ignored. For example, 0x0000FF gives pure red and 0xFF0000 pure blue.
QColor ToQColor(int colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Returns a choice with valid false when the family is blank or when neither a positive pixel size
// nor a positive point size is given. The negated test on size also rejects NaN. A pixel size,
// when given, takes precedence over the point size.
FontChoice MakeFont(const QString& family, double size, int pixelSize, int flags)
{
    FontChoice choice;
    if (family.trimmed().isEmpty() || (pixelSize <= 0 && !(size > 0)))
        return choice;
    QFont font(family);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSizeF(size);
    font.setBold((flags & FontBold) != 0);
    font.setItalic((flags & FontItalic) != 0);
    font.setUnderline((flags & FontUnderline) != 0);
    // Printer pages are laid out by design metrics; hinting would make widths
    // depend on the resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return {.valid = true, .font = font, .family = family, .size = size, .pixelSize = pixelSize, .flags = flags};
}

FontChoice DefaultFont()
{
    return MakeFont(QStringLiteral("Arial"), 10, 0, FontRegular);
}

std::unique_ptr<QPrinter> MakePdfPrinter(const QString& path, double widthMm, double heightMm, int dpi)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setResolution(dpi);
    const QPageSize size(QSizeF(widthMm, heightMm), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    printer->setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                       QPageLayout::Millimeter));
    printer->setFullPage(true);
    return printer;
}

// Starts each job on page 1 with no remembered page failure and the default mode. A font chosen
// earlier is kept, and the default font is used only when none is valid. If the painter cannot
// start, printer_ stays null, so NewPage and End see no job.
bool Canvas::Begin(QPrinter& printer, QString* error)
{
    if (painter_.isActive()) {
        if (error)
            *error = QStringLiteral("Es läuft bereits ein Druckauftrag.");
        return false;
    }
    page_ = 1;
    pageFailure_.clear();
    mode_ = DrawingDefault;
    if (!font_.valid)
        font_ = DefaultFont();
    if (!painter_.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Der Druckauftrag konnte nicht gestartet werden.");
        printer_ = nullptr;
        return false;
    }
    printer_ = &printer;
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    return true;
}

bool Canvas::End(QString* error)
{
    if (!painter_.isActive()) {
        if (error)
            *error = QStringLiteral("Es läuft kein Druckauftrag.");
        return false;
    }
    const bool spooled = printer_ && printer_->outputFormat() == QPrinter::NativeFormat;
    const bool ended = painter_.end();
    QString reason;
    // The reasons are checked in order and the first one found wins. The one exception is the PDF
    // file check that follows, which overwrites a printer error.
    if (printer_ && printer_->printerState() == QPrinter::Error)
        reason = QStringLiteral("Der Drucker meldet einen Fehler.");
    // A PDF target must hold the document afterwards (a full disk is not
    // reported by the painter).
    if (printer_ && printer_->outputFormat() == QPrinter::PdfFormat && !printer_->outputFileName().isEmpty()) {
        const QFileInfo file(printer_->outputFileName());
        if (!file.exists() || file.size() == 0)
            reason = QStringLiteral("Die Datei %1 konnte nicht geschrieben werden.").arg(file.fileName());
        else
            // As every file the programs write: owner and group, whatever
            // the umask gave the printer's file (a dunning letter holds a
            // customer's debts).
            (void)os::GiveSharedFileModeTo(file.filePath());
    }
    // The spooler is asked only for a native job that ended and has no earlier reason.
    if (reason.isEmpty() && spooled && ended)
        reason = SpoolerRefusal();
    if (reason.isEmpty() && !ended)
        reason = QStringLiteral("Der Druckauftrag konnte nicht abgeschlossen werden.");
    // A NewPage that failed earlier in the job is reported here even when ending went well, so a
    // caller that checks only End still learns of it.
    if (reason.isEmpty())
        reason = pageFailure_;
    pageFailure_.clear();
    // The painter is no longer active and the printer is forgotten, so Text, Line and NewPage do
    // nothing until the next Begin.
    printer_ = nullptr;
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

bool Canvas::NewPage(QString* error)
{
    if (!painter_.isActive() || !printer_) {
        if (error)
            *error = QStringLiteral("Es läuft kein Druckauftrag.");
        return false;
    }
    const testing::PrintTestHook::State* hook = ActiveHook();
    // A test hook can force the failure; when it does, the short-circuit means no real page is
    // started.
    if ((hook && hook->failPageBreaks) || !printer_->newPage()) {
        // Kept in pageFailure_ so that End reports the failure as well.
        pageFailure_ = QStringLiteral("Die nächste Seite konnte nicht begonnen werden.");
        if (error)
            *error = pageFailure_;
        return false;
    }
    ++page_;
    // The page break is recorded under the number of the page it begins.
    testing::DrawnItem item;
    item.kind = testing::DrawnItem::Kind::PageBreak;
    item.page = page_;
    Remember(item);
    return true;
}

// Measures on the given printer, or else on the running job's printer, so a width can be known
// before a job begins. Returns 0 with no valid font or no device.
double Canvas::TextWidth(const QString& text, const QPrinter* printer) const
{
    const QPrinter* device = printer ? printer : printer_;
    if (!font_.valid || !device)
        return 0;
    return QFontMetricsF(font_.font, device).horizontalAdvance(text);
}

double Canvas::TextHeight(const QPrinter* printer) const
{
    const QPrinter* device = printer ? printer : printer_;
    if (!font_.valid || !device)
        return 0;
    return QFontMetricsF(font_.font, device).height();
}

void Canvas::Text(double x, double y, const QString& text, int colour, int backColour, bool opaque)
{
    if (!painter_.isActive() || !font_.valid)
        return;
    // The metrics are bound to the job's printer, so widths and heights are in its device pixels,
    // the same units as TextWidth.
    const QFontMetricsF metrics(font_.font, printer_);
    const double width = metrics.horizontalAdvance(text);
    const double height = metrics.height();
    if (opaque && !text.isEmpty())
        painter_.fillRect(QRectF(x, y, width, height), ToQColor(backColour));
    painter_.setFont(font_.font);
    painter_.setPen(ToQColor(colour));
    // drawText puts the baseline at the given point: move it down by the ascent
    // so that the top of the line box lies at y.
    painter_.drawText(QPointF(x, y + metrics.ascent()), text);

    testing::DrawnItem item;
    item.kind = testing::DrawnItem::Kind::Text;
    item.rect = QRect(qRound(x), qRound(y), qRound(width), qRound(height));
    item.text = text;
    item.fontFamily = font_.family;
    item.fontSize = font_.size;
    // For a font given in points, the recorded pixel size is points × dpi / 72. For example, 10 pt
    // at 600 dpi gives 83.3, which rounds to 83.
    item.fontPixelSize = font_.pixelSize > 0 ? font_.pixelSize : qRound(font_.font.pointSizeF() * printer_->resolution() / 72.0);
    item.bold = (font_.flags & FontBold) != 0;
    item.italic = (font_.flags & FontItalic) != 0;
    item.underline = (font_.flags & FontUnderline) != 0;
    item.colour = colour;
    item.backColour = backColour;
    item.mode = mode_;
    Remember(item);
}

void Canvas::Line(const QRectF& rect, int colour)
{
    if (!painter_.isActive())
        return;
    // Normalising lets a negative width or height draw from the opposite corner.
    const QRectF normal = rect.normalized();
    // A rule of zero extent in one direction is still one pixel wide.
    const QRectF drawn(normal.x(), normal.y(), std::max(1.0, normal.width()), std::max(1.0, normal.height()));
    painter_.fillRect(drawn, ToQColor(colour));
    testing::DrawnItem item;
    item.kind = testing::DrawnItem::Kind::Line;
    item.rect = drawn.toRect();
    item.colour = colour;
    Remember(item);
}

void Canvas::Box(const QRectF& rect, int colour, bool filled)
{
    if (!painter_.isActive())
        return;
    const QRectF box = rect.normalized();
    const QColor qcolour = ToQColor(colour);
    if (filled) {
        painter_.fillRect(box, qcolour);
    } else {
        // An outline is four 1-pixel fills lying inside the box. A box at (10,20) of size 100×50
        // gets rows at y 20 and 69 and columns at x 10 and 109.
        const double w = box.width();
        const double h = box.height();
        painter_.fillRect(QRectF(box.x(), box.y(), w, 1), qcolour);
        painter_.fillRect(QRectF(box.x(), box.bottom() - 1, w, 1), qcolour);
        painter_.fillRect(QRectF(box.x(), box.y(), 1, h), qcolour);
        painter_.fillRect(QRectF(box.right() - 1, box.y(), 1, h), qcolour);
    }
    testing::DrawnItem item;
    item.kind = testing::DrawnItem::Kind::Box;
    item.rect = box.toRect();
    item.colour = colour;
    item.mode = mode_;
    item.filled = filled;
    Remember(item);
}

void Canvas::Picture(const QImage& picture, const QRectF& target)
{
    if (!painter_.isActive() || picture.isNull())
        return;
    // The image is scaled to fill the target rectangle.
    painter_.drawImage(target, picture);
    testing::DrawnItem item;
    item.kind = testing::DrawnItem::Kind::Picture;
    item.rect = target.toRect();
    Remember(item);
}

// Does nothing unless a record is attached. Each item is stamped with the current page, and
// pageCount follows the last page that received an item or a break.
void Canvas::Remember(testing::DrawnItem item)
{
    if (!record_)
        return;
    item.page = page_;
    record_->items.push_back(std::move(item));
    record_->pageCount = page_;
}

// Detaches the recorders of both roads, the dialog job and the named-printer job.
void DetachRecorders()
{
    DetachDialogRecorder();
    DetachNamedRecorder();
}

}  // namespace platform::print::detail
