// Start-up time of Vendrana up to its login window, against a bare Qt
// program that opens one window. Both run as separate processes under
// QT_QPA_PLATFORM=offscreen, alternately; the last line printed is
//   ratio <median Vendrana / median bare>
// Goal: at most 1.5.
//
// Usage: startup_ratio [path/to/Vendrana] [runs]
// Without a path the program is looked for at ../dist/Vendrana next to this
// benchmark. Vendrana is started in a temporary installation (DB_Path.txt and
// a fresh database made by the schema library) with VENDRANA_EXIT_AT_LOGIN=1,
// which makes it end as soon as its login window is shown.
// "startup_ratio --bare" is the bare program itself.
#include "platform/text/text.h"
#include "tests/support/db/fixtures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

int RunBareWindow(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Anmeldung"));
    window.resize(560, 264);
    window.show();
    QCoreApplication::processEvents();
    std::fputs("bare: window shown\n", stdout);
    return 0;
}

double RunOnce(const QString& program, const QStringList& arguments, const QString& folder, bool vendrana)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (vendrana)
        env.insert(QStringLiteral("VENDRANA_EXIT_AT_LOGIN"), QStringLiteral("1"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000)) {
        process.kill();
        return -1;
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QByteArray out = process.readAllStandardOutput();
    const QByteArray marker = vendrana ? "vendrana: login window shown" : "bare: window shown";
    if (process.exitCode() != 0 || !out.contains(marker)) {
        std::fprintf(stderr, "%s did not reach its window: %s %s\n", qPrintable(program), out.constData(),
                     process.readAllStandardError().constData());
        return -1;
    }
    return ms;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

std::string Ms(double value)
{
    return QString::number(value, 'f', 1).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "--bare")
        return RunBareWindow(argc, argv);

    QCoreApplication app(argc, argv);
    QString vendrana = QCoreApplication::applicationDirPath() + QStringLiteral("/../dist/Vendrana");
    int runs = 7;
    if (argc > 1)
        vendrana = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        runs = std::max(1, static_cast<int>(platform::TextToInteger(QString::fromLocal8Bit(argv[2]))));
    if (!QFileInfo::exists(vendrana)) {
        std::fprintf(stderr, "Vendrana not found: %s\n", qPrintable(vendrana));
        return 1;
    }

    // The seeded installation: a fresh database and DB_Path.txt naming its folder.
    testsupport::FreshDatabase database;
    database.Close();
    QTemporaryDir installation;
    {
        QFile path(installation.path() + QStringLiteral("/DB_Path.txt"));
        if (!path.open(QIODevice::WriteOnly))
            return 1;
        path.write(database.folder().toUtf8());
    }

    const QString self = QCoreApplication::applicationFilePath();
    std::vector<double> vendranaTimes;
    std::vector<double> bareTimes;
    // One warm-up run of each (page cache, font cache), not counted.
    RunOnce(vendrana, {}, installation.path(), true);
    RunOnce(self, {QStringLiteral("--bare")}, installation.path(), false);
    for (int i = 0; i < runs; ++i) {
        const double v = RunOnce(vendrana, {}, installation.path(), true);
        const double b = RunOnce(self, {QStringLiteral("--bare")}, installation.path(), false);
        if (v < 0 || b < 0)
            return 1;
        vendranaTimes.push_back(v);
        bareTimes.push_back(b);
        std::printf("run %d: Vendrana %s ms, bare %s ms\n", i + 1, Ms(v).c_str(), Ms(b).c_str());
    }
    const double mv = Median(vendranaTimes);
    const double mb = Median(bareTimes);
    std::printf("median: Vendrana %s ms, bare %s ms\n", Ms(mv).c_str(), Ms(mb).c_str());
    std::printf("ratio %s\n", QString::number(mv / mb, 'f', 2).toStdString().c_str());
    return 0;
}
