// The test hook of printing: PDF files instead of printers, answers instead
// of the print dialog, and a record of every drawing call.
#include "platform/print/print_internal.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

namespace platform::print {
namespace {

// Points to the state of the one live PrintTestHook, or is null when no hook exists; only the
// hook's constructor and destructor change it.
testing::PrintTestHook::State* g_hook = nullptr;

}  // namespace

namespace detail {

testing::PrintTestHook::State* ActiveHook()
{
    return g_hook;
}

// Every job start first detaches the canvas from any earlier record, so a job started without a
// hook records nothing. With a hook, the job's name, page size, resolution and output file are
// stored, and the canvas then writes its drawing calls into that entry.
void RecordJobStart(Canvas& canvas, const QPrinter& printer, const QString& jobName, const QString& printerName,
                    bool namedPrinter)
{
    canvas.AttachRecord(nullptr);
    testing::PrintTestHook::State* hook = ActiveHook();
    if (!hook)
        return;
    testing::RecordedJob job;
    job.jobName = jobName;
    job.printerName = printerName;
    job.namedPrinter = namedPrinter;
    job.pageWidth = printer.width();
    job.pageHeight = printer.height();
    job.resolution = printer.resolution();
    job.outputPath = printer.outputFileName();
    hook->jobs.push_back(std::move(job));
    // A std::deque keeps its existing elements in place on push_back, so records already attached
    // to earlier canvases stay valid.
    canvas.AttachRecord(&hook->jobs.back());
}

// The counter goes up before use, so the first file is "<prefix>-1.pdf" in the hook's folder.
// ClearJobs does not reset it, so names are never reused within one hook.
QString NextOutputPath(testing::PrintTestHook::State& hook, const QString& prefix)
{
    ++hook.fileCounter;
    return QDir(hook.folder).filePath(QStringLiteral("%1-%2.pdf").arg(prefix).arg(hook.fileCounter));
}

}  // namespace detail

namespace testing {

// A page of 0 selects the texts of every page, in drawing order.
std::vector<DrawnItem> RecordedJob::Texts(int page) const
{
    std::vector<DrawnItem> texts;
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::Kind::Text && (page == 0 || item.page == page))
            texts.push_back(item);
    return texts;
}

// Returns the first item whose text matches exactly. The pointer lives only as long as the job
// does.
const DrawnItem* RecordedJob::FindText(const QString& text) const
{
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

QString RecordedJob::AllText() const
{
    QStringList texts;
    for (const DrawnItem& item : items)
        if (item.kind == DrawnItem::Kind::Text)
            texts << item.text;
    return texts.join(QLatin1Char('\n'));
}

PrintTestHook::PrintTestHook(const QString& outputFolder) : state_(std::make_unique<State>())
{
    // Only one hook may exist at a time. This is checked only in debug builds.
    Q_ASSERT(g_hook == nullptr);
    // With no folder given, the PDFs go into a temporary directory owned by the state, which is
    // deleted with it. A given folder is created with its parents, and it stays afterwards.
    if (outputFolder.isEmpty()) {
        state_->tempDir = std::make_unique<QTemporaryDir>();
        state_->folder = state_->tempDir->path();
    } else {
        QDir().mkpath(outputFolder);
        state_->folder = outputFolder;
    }
    g_hook = state_.get();
}

PrintTestHook::~PrintTestHook()
{
    // Canvases may still point into state_->jobs, so they are detached before the state is freed.
    detail::DetachRecorders();
    if (g_hook == state_.get())
        g_hook = nullptr;
}

void PrintTestHook::SetDialogAnswer(DialogAnswer answer)
{
    state_->answer = answer;
}

int PrintTestHook::DialogCount() const
{
    return state_->dialogCount;
}

QString PrintTestHook::ProposedName() const
{
    return state_->proposedName;
}

void PrintTestHook::InspectDialog(bool inspect)
{
    state_->inspectDialog = inspect;
}

QString PrintTestHook::DialogFileName() const
{
    return state_->dialogFileName;
}

void PrintTestHook::SetNamedPrinters(const QStringList& names)
{
    state_->namedPrinters = names;
}

void PrintTestHook::FailPageBreaks(bool fail)
{
    state_->failPageBreaks = fail;
}

void PrintTestHook::UseRealNamedPrinters(bool real)
{
    state_->realNamedPrinters = real;
}

void PrintTestHook::SetReceiptPage(double widthMm, double heightMm, int dpi)
{
    state_->receiptWidthMm = widthMm;
    state_->receiptHeightMm = heightMm;
    state_->receiptDpi = dpi;
}

void PrintTestHook::SetReceiptDeviceResolution(int dpi)
{
    state_->receiptDeviceDpi = dpi;
}

void PrintTestHook::SetDocumentPage(double widthMm, double heightMm, int dpi)
{
    state_->documentWidthMm = widthMm;
    state_->documentHeightMm = heightMm;
    state_->documentDpi = dpi;
}

const std::deque<RecordedJob>& PrintTestHook::Jobs() const
{
    return state_->jobs;
}

// The pointer becomes invalid after ClearJobs or the hook's destruction.
const RecordedJob* PrintTestHook::LastJob() const
{
    return state_->jobs.empty() ? nullptr : &state_->jobs.back();
}

QString PrintTestHook::OutputFolder() const
{
    return state_->folder;
}

void PrintTestHook::ClearJobs()
{
    // Detaching comes first for the same reason as in the destructor: clearing destroys the
    // records that canvases write to.
    detail::DetachRecorders();
    state_->jobs.clear();
}

// Runs pdftotext with "-" so the text arrives on standard output, optionally keeping the page
// layout. A timeout after 30 s, a crash or a nonzero exit gives an empty string.
QString PdfText(const QString& pdfPath, bool layout)
{
    QProcess process;
    QStringList arguments;
    if (layout)
        arguments << QStringLiteral("-layout");
    arguments << QStringLiteral("-enc") << QStringLiteral("UTF-8") << pdfPath << QStringLiteral("-");
    process.start(QStringLiteral("pdftotext"), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Returns 0 when pdfinfo fails or prints no "Pages:" line. The multiline option lets ^ match at
// the start of each output line.
int PdfPageCount(const QString& pdfPath)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return 0;
    const QString info = QString::fromUtf8(process.readAllStandardOutput());
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    const auto match = pages.match(info);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

}  // namespace testing
}  // namespace platform::print
