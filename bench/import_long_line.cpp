// Reading an import file with one very long line: the block line reader must
// look at each byte a bounded number of times, so that the time grows with
// the line's length and not with its square. Reads a line of 32 MB and one of
// 128 MB (no limit; both larger than the caches, so that only the algorithm
// differs) and the 128 MB line against the import's limit, which must stop
// early.
//
// Prints the fastest of several runs each and as its last line
// "ratio X.XX" (128 MB / 32 MB; about 4 when linear, about 16 when quadratic).
#include "app/shell/data_transfer_rules.h"
#include "platform/os/text_files.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kRuns = 3;

double ReadSeconds(const QString& path, qsizetype limit, bool* tooLong)
{
    double best = 1e9;
    for (int run = 0; run < kRuns; ++run) {
        platform::os::OpenFileForReading(7, path);
        const auto start = std::chrono::steady_clock::now();
        qsizetype longest = 0;
        platform::os::ReadLineBytes(
            7,
            [&](QByteArrayView line) {
                longest = std::max(longest, line.size());
                return true;
            },
            limit, tooLong);
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        platform::os::CloseFileNumber(7);
    }
    return best;
}

QString WriteLine(const QTemporaryDir& dir, qsizetype megabytes)
{
    const QString path = dir.filePath(QStringLiteral("line_%1.txt").arg(megabytes));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("Artikelnummer;Artikelbezeichnung\r\nA1;");
    const QByteArray chunk(1024 * 1024, 'x');
    for (qsizetype i = 0; i < megabytes; ++i)
        file.write(chunk);
    file.write("\r\n");
    return path;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    bool tooLong = false;
    const double small = ReadSeconds(WriteLine(dir, 32), 0, &tooLong);
    const QString bigFile = WriteLine(dir, 128);
    const double big = ReadSeconds(bigFile, 0, &tooLong);
    const double limited = ReadSeconds(bigFile, vendrana::transfer::kMaxImportLineBytes, &tooLong);
    std::printf("one line of 32 MB %.3f s, of 128 MB %.3f s, 128 MB against the import's limit %.3f s (%s)\n", small,
                big, limited, tooLong ? "refused" : "NOT refused");
    std::printf("ratio %.2f\n", big / small);
    return tooLong ? 0 : 1;
}
