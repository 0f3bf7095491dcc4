// A receipt printed by queue name through a real CUPS scheduler.
//
// The test starts its own cupsd with a configuration in a temporary folder,
// listening only on a socket in that folder, with one raw queue "Bon" whose
// device is a small backend that writes the job into a file. The system's
// scheduler is never touched. The CUPS client library reads CUPS_SERVER once,
// so the printing itself runs in a child process of this test program that
// is started with CUPS_SERVER pointing at the test's scheduler.
#include "platform/print/print.h"
#include "platform/print/print_testing.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace pp = platform::print;
namespace pt = platform::print::testing;

namespace {

// The queue that the private scheduler sets up and that the worker tests open by name.
const QString kQueue = QStringLiteral("Bon");
// Non-ASCII letters, so the text read back from the PDF also checks how the characters were
// carried through printing.
const QString kHead = QStringLiteral("Bäckerei Süß");
const QString kAmountLine = QStringLiteral("Summe 12.50 €");

// Opens the file with truncation, writes the content, closes it and then sets its permissions. The
// result is false when opening or setting the permissions fails.
bool WriteFile(const QString& path, const QByteArray& content, QFile::Permissions permissions)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    file.write(content);
    file.close();
    return file.setPermissions(permissions);
}

// Group and others may read, so processes the scheduler runs as another user can read these files.
constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::ReadOther;
constexpr QFile::Permissions kExecutable = kReadable | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
// Folders need the execute bit to be entered, so the backend's user can pass through them.
constexpr QFile::Permissions kOpenFolder = kExecutable;
// The out folder is writable by everyone because the backend, running unprivileged, creates the
// job file there.
constexpr QFile::Permissions kWritableFolder = kExecutable | QFile::WriteGroup | QFile::WriteOther;

// A private scheduler; stopped (by its own process handle) when destroyed.
class PrivateCups {
public:
    // Asks cupsd to stop and, if it has not ended within 5 s, kills it. The temporary folder is
    // removed only afterwards, because dir_ is declared first and so is destroyed last.
    ~PrivateCups()
    {
        if (cupsd_.state() != QProcess::NotRunning) {
            cupsd_.terminate();
            if (!cupsd_.waitForFinished(5000)) {
                cupsd_.kill();
                cupsd_.waitForFinished(2000);
            }
        }
    }

    // Empty on success, else why the scheduler could not be started.
    QString Start()
    {
        // A missing tool or helper folder is reported as the reason for skipping, before anything
        // is created.
        for (const char* tool : {"/usr/sbin/cupsd", "/usr/sbin/lpadmin"})
            if (!QFileInfo(QString::fromLatin1(tool)).isExecutable())
                return QStringLiteral("%1 is not installed (packages cups-daemon, cups-client)").arg(QString::fromLatin1(tool));
        if (!QFileInfo(QStringLiteral("/usr/lib/cups/daemon")).isDir())
            return QStringLiteral("/usr/lib/cups/daemon is missing");
        if (!dir_.isValid())
            return QStringLiteral("no temporary folder");
        const QDir root(dir_.path());
        // The scheduler runs backends as an unprivileged user: the folder must be reachable.
        QFile::setPermissions(root.path(), kOpenFolder);
        // The folder tree that cups-files.conf below points the scheduler at.
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "conf", "bin/backend", "bin/filter", "out"})
            root.mkpath(QString::fromLatin1(sub));
        for (const char* sub : {"bin", "bin/backend", "bin/filter"})
            QFile::setPermissions(root.filePath(QString::fromLatin1(sub)), kOpenFolder);
        QFile::setPermissions(root.filePath(QStringLiteral("out")), kWritableFolder);
        // The private ServerBin is given the installed daemon and notifier helpers as links, while
        // its backend folder holds only the test backend.
        for (const char* sub : {"daemon", "notifier"})
            QFile::link(QStringLiteral("/usr/lib/cups/") + QString::fromLatin1(sub),
                        root.filePath(QStringLiteral("bin/") + QString::fromLatin1(sub)));

        // The device: writes the job's data into the file named by the device URI.
        const QByteArray backend =
            "#!/bin/sh\n"
            "if [ $# -eq 0 ]; then echo 'direct testfile \"Unknown\" \"Test file\"'; exit 0; fi\n"
            "out=\"${DEVICE_URI#testfile:}\"\n"
            "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
            "chmod 644 \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        // The script answers a call without arguments with its device line for device discovery.
        // Otherwise it copies the job, from the file in argument six or else from standard input,
        // into "<path>.part", makes it readable and renames it, so the output file appears only
        // once it is complete.
        if (!WriteFile(root.filePath(QStringLiteral("bin/backend/testfile")), backend, kExecutable))
            return QStringLiteral("cannot write the test backend");

        // The socket and the output file lie inside the temporary folder, so both disappear with
        // it.
        socket_ = root.filePath(QStringLiteral("cups.sock"));
        output_ = root.filePath(QStringLiteral("out/receipt.prn"));
        // Listens only on the private socket, turns browsing and the web interface off, and lets
        // every request in without authentication.
        const QByteArray cupsdConf = "Listen " + socket_.toUtf8() + "\n"
            "LogLevel info\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
            "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
            "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n";
        // Every folder the scheduler writes to lies below the temporary folder.
        const QByteArray filesConf = "ServerRoot " + root.filePath(QStringLiteral("conf")).toUtf8() + "\n"
            "ServerBin " + root.filePath(QStringLiteral("bin")).toUtf8() + "\n"
            "RequestRoot " + root.filePath(QStringLiteral("spool")).toUtf8() + "\n"
            "CacheDir " + root.filePath(QStringLiteral("cache")).toUtf8() + "\n"
            "StateDir " + root.filePath(QStringLiteral("state")).toUtf8() + "\n"
            "TempDir " + root.filePath(QStringLiteral("tmp")).toUtf8() + "\n"
            "AccessLog " + root.filePath(QStringLiteral("log/access_log")).toUtf8() + "\n"
            "ErrorLog " + root.filePath(QStringLiteral("log/error_log")).toUtf8() + "\n"
            "PageLog " + root.filePath(QStringLiteral("log/page_log")).toUtf8() + "\n";
        if (!WriteFile(root.filePath(QStringLiteral("cupsd.conf")), cupsdConf, kReadable) ||
            !WriteFile(root.filePath(QStringLiteral("cups-files.conf")), filesConf, kReadable))
            return QStringLiteral("cannot write the scheduler's configuration");

        cupsd_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps cupsd in the foreground, so this QProcess owns it and the destructor can stop
        // it. -c and -s name the two configuration files.
        cupsd_.start(QStringLiteral("/usr/sbin/cupsd"),
                     {QStringLiteral("-f"), QStringLiteral("-c"), root.filePath(QStringLiteral("cupsd.conf")),
                      QStringLiteral("-s"), root.filePath(QStringLiteral("cups-files.conf"))});
        if (!cupsd_.waitForStarted(5000))
            return QStringLiteral("cupsd did not start: ") + cupsd_.errorString();
        // The socket file exists only once cupsd listens. It is polled every 50 ms for up to 10 s,
        // and the wait stops early if cupsd exits.
        const QDeadlineTimer deadline(10000);
        while (!QFileInfo::exists(socket_) && !deadline.hasExpired() && cupsd_.state() == QProcess::Running)
            QThread::msleep(50);
        // The message carries cupsd's own output and the tail of its error log.
        if (!QFileInfo::exists(socket_))
            return QStringLiteral("cupsd did not open its socket: ") + QString::fromUtf8(cupsd_.readAll()) +
                   ErrorLog();
        return QString();
    }

    // Runs an administration tool against this scheduler; empty on success.
    QString Admin(const QStringList& arguments)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        // -h sends each request to the private socket instead of the system scheduler. A timeout
        // after 15 s or a non-zero exit counts as failure.
        tool.start(QStringLiteral("/usr/sbin/lpadmin"), QStringList{QStringLiteral("-h"), socket_} + arguments);
        if (!tool.waitForFinished(15000) || tool.exitCode() != 0)
            return QStringLiteral("lpadmin failed: ") + QString::fromUtf8(tool.readAll());
        return QString();
    }

    // Adds the enabled raw queue `queue` whose device writes into Output(); empty on success.
    QString AddRawQueue(const QString& queue)
    {
        // -E enables the queue and lets it accept jobs, and -m raw passes jobs on without
        // conversion. The backend strips the "testfile:" prefix to get the output path.
        return Admin({QStringLiteral("-p"), queue, QStringLiteral("-v"), QStringLiteral("testfile:") + output_,
                      QStringLiteral("-E"), QStringLiteral("-m"), QStringLiteral("raw")});
    }

    // Makes `queue` refuse new jobs with `reason`; empty on success.
    QString Reject(const QString& queue, const QString& reason)
    {
        QProcess tool;
        tool.setProcessChannelMode(QProcess::MergedChannels);
        // The queue keeps its device but refuses new jobs, giving the reason.
        tool.start(QStringLiteral("/usr/sbin/cupsreject"),
                   {QStringLiteral("-h"), socket_, QStringLiteral("-r"), reason, queue});
        if (!tool.waitForFinished(15000) || tool.exitCode() != 0)
            return QStringLiteral("cupsreject failed: ") + QString::fromUtf8(tool.readAll());
        return QString();
    }

    QString ErrorLog() const
    {
        QFile log(QDir(dir_.path()).filePath(QStringLiteral("log/error_log")));
        // Only the last 4000 bytes are kept so that failure messages stay short; the text is empty
        // when the log cannot be read.
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll().right(4000)) : QString();
    }

    const QString& Socket() const { return socket_; }
    const QString& Output() const { return output_; }

private:
    QTemporaryDir dir_;
    QProcess cupsd_;
    QString socket_;
    QString output_;
};

// Polls every 100 ms until the file exists and is not empty. Because the backend renames only a
// finished file, the bytes returned are the whole job; on timeout the result is empty.
QByteArray WaitForOutput(const QString& path, int milliseconds)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QFile file(path);
        if (file.exists() && file.size() > 0 && file.open(QIODevice::ReadOnly))
            return file.readAll();
        QThread::msleep(100);
    }
    return QByteArray();
}

// Runs one worker test of this program as a child printing through the
// private scheduler; the child must pass.
void RunChildTest(const PrivateCups& cups, const char* test)
{
    QProcess child;
    // CUPS_SERVER must be set before the child starts, since the client library reads it once. The
    // offscreen platform lets Qt run without a display, and the marker variable lets the worker
    // tests run instead of skipping.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), cups.Socket());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("VENDRANA_TEST_CUPS_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The filter selects exactly one worker test of this same program.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CupsRoundTrip.") + QString::fromLatin1(test)});
    ASSERT_TRUE(child.waitForFinished(60000)) << "child did not finish";
    const QString childOutput = QString::fromUtf8(child.readAll());
    ASSERT_EQ(child.exitCode(), 0) << childOutput.toStdString() << cups.ErrorLog().toStdString();
    // A skipped worker also exits with 0, but then its summary does not report one passed test, so
    // this check fails.
    ASSERT_TRUE(childOutput.contains(QStringLiteral("[  PASSED  ] 1 test"))) << childOutput.toStdString();
}

TEST(CupsRoundTrip, ReceiptPrintedByQueueNameReachesTheDevice)
{
    PrivateCups cups;
    const QString problem = cups.Start();
    if (!problem.isEmpty())
        GTEST_SKIP() << "private CUPS scheduler unavailable: " << problem.toStdString();
    ASSERT_EQ(cups.AddRawQueue(kQueue), QString());
    // Makes the queue the scheduler's default, which the worker opens by an empty name.
    ASSERT_EQ(cups.Admin({QStringLiteral("-d"), kQueue}), QString());

    RunChildTest(cups, "PrintsReceiptByNameWorker");
    // ASSERT failures inside RunChildTest return only from that helper, so the test checks for
    // them and stops here.
    if (HasFatalFailure())
        return;

    const QByteArray printed = WaitForOutput(cups.Output(), 20000);
    ASSERT_FALSE(printed.isEmpty()) << "no output from the queue\n" << cups.ErrorLog().toStdString();
    // A raw queue hands on the data unconverted, so the file starts with whatever page format the
    // printing code sent: PDF or PostScript.
    EXPECT_TRUE(printed.startsWith("%PDF") || printed.startsWith("%!PS")) << printed.left(40).toStdString();
    // Only a PDF is searched for its text.
    if (printed.startsWith("%PDF")) {
        const QString text = pt::PdfText(cups.Output());
        EXPECT_TRUE(text.contains(kHead)) << text.toStdString();
        EXPECT_TRUE(text.contains(kAmountLine)) << text.toStdString();
    }
}

// A queue that refuses new jobs (its paper tray is empty, say): the job's
// end reports the refusal instead of a printed receipt, and nothing reaches
// the device.
TEST(CupsRoundTrip, AQueueThatRefusesTheJobFailsItsEnd)
{
    PrivateCups cups;
    const QString problem = cups.Start();
    if (!problem.isEmpty())
        GTEST_SKIP() << "private CUPS scheduler unavailable: " << problem.toStdString();
    ASSERT_EQ(cups.AddRawQueue(kQueue), QString());
    // The reason is the scheduler's text for the refusal.
    ASSERT_EQ(cups.Reject(kQueue, QStringLiteral("Papierfach leer")), QString());

    RunChildTest(cups, "RefusedJobFailsWorker");
    if (HasFatalFailure())
        return;
    // The backend was never run, so no output file exists.
    EXPECT_FALSE(QFileInfo::exists(cups.Output())) << "a refused job reached the device";
}

// Runs only as the child of the test above.
TEST(CupsRoundTrip, RefusedJobFailsWorker)
{
    // Run on its own, without the parent's scheduler, this worker skips.
    if (qEnvironmentVariableIsEmpty("VENDRANA_TEST_CUPS_CHILD") || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "runs only as the child of AQueueThatRefusesTheJobFailsItsEnd";
    QString error;
    ASSERT_TRUE(pp::OpenNamedPrinter(kQueue, &error)) << error.toStdString();
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    ASSERT_TRUE(pp::SetNamedPrinterFont(QStringLiteral("Arial"), 12));
    pp::NamedPrinterText(10, 50, kHead);
    // Ending the document is where the refusal must show up: the job counts as failed instead of
    // as printed.
    EXPECT_FALSE(pp::EndNamedPrinterDocument(&error)) << "the refused job was reported as printed";
    EXPECT_TRUE(error.startsWith(QStringLiteral("Der Drucker hat den Auftrag abgelehnt"))) << error.toStdString();
}

// A receipt queue whose PPD offers one paper only, an 80 mm roll; the job
// reaches the device unconverted.
const QString kRollQueue = QStringLiteral("Rolle");
// A single page size of 226.77 × 841.89 points, which is 80 × 297 mm at 72 points per 25.4 mm
// (80/25.4·72 ≈ 226.77). The cupsFilter2 line with the program "-" takes a PDF to the device type
// without a filter.
const QByteArray kRollPpd =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"ROLLE.PPD\"\n*Manufacturer: \"Test\"\n*Product: \"(Rolle)\"\n"
    "*ModelName: \"Test Bondrucker 80 mm\"\n*ShortNickName: \"Test Bondrucker 80 mm\"\n"
    "*NickName: \"Test Bondrucker 80 mm\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n"
    "*ColorDevice: False\n*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n"
    "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
    "*cupsFilter2: \"application/pdf application/vnd.cups-pdf 0 -\"\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
    "*DefaultPageSize: X80MMY297MM\n"
    "*PageSize X80MMY297MM/80 x 297 mm: \"<</PageSize[226.77 841.89]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n"
    "*DefaultPageRegion: X80MMY297MM\n"
    "*PageRegion X80MMY297MM/80 x 297 mm: \"<</PageSize[226.77 841.89]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: X80MMY297MM\n*ImageableArea X80MMY297MM/80 x 297 mm: \"0 0 226.77 841.89\"\n"
    "*DefaultPaperDimension: X80MMY297MM\n*PaperDimension X80MMY297MM/80 x 297 mm: \"226.77 841.89\"\n";

// The page width in points of the first page of a PDF as pdfinfo reports it (0 when unknown).
double PdfPageWidthPoints(const QString& pdfPath)
{
    // If pdfinfo cannot be run or takes longer than 15 s, the result is 0.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdfPath});
    if (!info.waitForFinished(15000))
        return 0;
    // From a line such as "Page size:  226.77 x 841.89 pts", the first word after the label is the
    // width.
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Page size:")))
            return line.mid(10).trimmed().section(QLatin1Char(' '), 0, 0).toDouble();
    return 0;
}

TEST(CupsRoundTrip, AReceiptIsLaidOutOnTheQueuesRollPaper)
{
    PrivateCups cups;
    const QString problem = cups.Start();
    if (!problem.isEmpty())
        GTEST_SKIP() << "private CUPS scheduler unavailable: " << problem.toStdString();
    QTemporaryDir ppdFolder;
    const QString ppd = ppdFolder.filePath(QStringLiteral("rolle.ppd"));
    // The PPD lives in its own temporary folder, apart from the scheduler's.
    ASSERT_TRUE(WriteFile(ppd, kRollPpd, kReadable));
    // -P installs the roll PPD in place of a raw queue, so the queue offers only the 80 mm paper.
    ASSERT_EQ(cups.Admin({QStringLiteral("-p"), kRollQueue, QStringLiteral("-v"),
                          QStringLiteral("testfile:") + cups.Output(), QStringLiteral("-E"), QStringLiteral("-P"), ppd}),
              QString());

    RunChildTest(cups, "ChildPrintsOnTheRollWorker");
    if (HasFatalFailure())
        return;

    const QByteArray printed = WaitForOutput(cups.Output(), 20000);
    ASSERT_FALSE(printed.isEmpty()) << "no output from the queue\n" << cups.ErrorLog().toStdString();
    ASSERT_TRUE(printed.startsWith("%PDF")) << printed.left(40).toStdString();
    // Within one point of 226.77; an A4 page would be about 595 points wide.
    EXPECT_NEAR(PdfPageWidthPoints(cups.Output()), 226.77, 1.0) << "the page is the 80 mm roll, not A4";
    const QString text = pt::PdfText(cups.Output());
    EXPECT_TRUE(text.contains(kHead)) << text.toStdString();
    EXPECT_TRUE(text.contains(kAmountLine)) << text.toStdString();
}

// Runs only as the child of the test above: the roll's width comes from the queue.
TEST(CupsRoundTrip, ChildPrintsOnTheRollWorker)
{
    if (qEnvironmentVariableIsEmpty("VENDRANA_TEST_CUPS_CHILD") || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "runs only as the child of AReceiptIsLaidOutOnTheQueuesRollPaper";
    QString error;
    ASSERT_TRUE(pp::OpenNamedPrinter(kRollQueue, &error)) << error.toStdString();
    // In millimetres the page width must lie near the 80 mm roll, allowing for a margin, and must
    // not exceed it.
    pp::SetNamedPrinterUnit(pp::UnitMillimetres);
    const double widthMm = pp::NamedPrinterMetric(pp::MetricPageWidth);
    EXPECT_GT(widthMm, 70);
    EXPECT_LE(widthMm, 80.5);
    // The layout below uses pixels, so the width is read again in that unit.
    pp::SetNamedPrinterUnit(pp::UnitPixels);
    const double width = pp::NamedPrinterMetric(pp::MetricPageWidth);
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    ASSERT_TRUE(pp::SetNamedPrinterFont(QStringLiteral("Arial"), 12));
    // Centres the heading: half the page width minus half the text width.
    pp::NamedPrinterText(width / 2 - pp::NamedPrinterTextWidth(kHead) / 2, 50, kHead);
    // Right-aligns the amount 10 pixels from the right edge.
    pp::NamedPrinterText(width - pp::NamedPrinterTextWidth(kAmountLine) - 10, 150, kAmountLine);
    ASSERT_TRUE(pp::EndNamedPrinterDocument(&error)) << error.toStdString();
}

// Runs only as the child of the test above, with CUPS_SERVER set from the start.
TEST(CupsRoundTrip, PrintsReceiptByNameWorker)
{
    if (qEnvironmentVariableIsEmpty("VENDRANA_TEST_CUPS_CHILD") || qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        GTEST_SKIP() << "runs only as the child of ReceiptPrintedByQueueNameReachesTheDevice";

    const QStringList printers = pp::ListInstalledPrinters();
    // Finding the queue shows that the child is talking to the private scheduler and not to the
    // system one.
    ASSERT_TRUE(printers.contains(kQueue)) << printers.join(QLatin1Char(',')).toStdString();

    QString error;
    // An unknown queue fails, and the error names it.
    EXPECT_FALSE(pp::OpenNamedPrinter(QStringLiteral("Fehlt"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Fehlt")));

    // An empty name opens the default queue, which the parent set before starting the child.
    ASSERT_TRUE(pp::OpenNamedPrinter(QString(), &error)) << error.toStdString();
    EXPECT_EQ(pp::NamedPrinterName(), kQueue) << "the default printer";
    // Closed before the queue is opened again by name.
    pp::CloseNamedPrinter();

    ASSERT_TRUE(pp::OpenNamedPrinter(kQueue, &error)) << error.toStdString();
    const double width = pp::NamedPrinterMetric(pp::MetricPageWidth);
    const double height = pp::NamedPrinterMetric(pp::MetricPageHeight);
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    ASSERT_TRUE(pp::StartNamedPrinterDocument(QStringLiteral("Vendrana Bondruck")));
    pp::SetNamedPrinterUnit(pp::UnitPixels);
    ASSERT_TRUE(pp::SetNamedPrinterFont(QStringLiteral("Arial"), 16, pp::FontBold));
    const double headWidth = pp::NamedPrinterTextWidth(kHead);
    // The heading is centred, one twentieth of the page height down; the amount line starts at one
    // twentieth of the width and one tenth of the height.
    pp::NamedPrinterText(width / 2 - headWidth / 2, height / 20, kHead);
    ASSERT_TRUE(pp::SetNamedPrinterFont(QStringLiteral("Arial"), 12));
    pp::NamedPrinterText(width / 20, height / 10, kAmountLine);
    ASSERT_TRUE(pp::EndNamedPrinterDocument(&error)) << error.toStdString();
}

}  // namespace
