/*
 * Helpers that read back the PDF files written by the print tests, using the pdftotext and
 * pdftoppm command-line tools. PdfWords runs pdftotext in bounding-box mode and parses its HTML
 * into word boxes, which FindWord then searches. RenderPage rasterises one page with pdftoppm, and
 * Points converts device pixels into the PDF points those boxes use. Each tool run blocks for at
 * most 30 seconds. If a tool fails, the helper returns an empty result instead of reporting an
 * error.
 */
#pragma once
// Reading printed PDF files back in tests: word boxes (pdftotext -bbox),
// page texts and rendered pixels (pdftoppm).
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace print_test {

// One word as pdftotext reports it, together with its page and box.
struct WordBox {
    int page = 0;  // from 1
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // PDF points (1/72 inch) from the top-left corner
};

inline std::vector<WordBox> PdfWords(const QString& pdfPath)
{
    QProcess process;
    // The final "-" sends the HTML to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                               QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
    std::vector<WordBox> words;
    // No words are returned if the tool is missing, exceeds 30 s or exits non-zero, so callers
    // then fail on a null FindWord.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return words;
    const QString html = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression pageTag(QStringLiteral("<page "));
    static const QRegularExpression wordTag(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // Splitting at "<page " leaves the document head in pages[0], so counting from 1 gives 1-based
    // page numbers. For example, a two-page file splits into three parts, and words are taken from
    // parts 1 and 2.
    const QStringList pages = html.split(pageTag);
    for (int p = 1; p < pages.size(); ++p) {
        auto it = wordTag.globalMatch(pages[p]);
        while (it.hasNext()) {
            const auto m = it.next();
            WordBox box;
            box.page = p;
            box.xMin = m.captured(1).toDouble();
            box.yMin = m.captured(2).toDouble();
            box.xMax = m.captured(3).toDouble();
            box.yMax = m.captured(4).toDouble();
            // Only &amp; is turned back into "&"; any other entity stays in the text as written.
            box.text = m.captured(5).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            words.push_back(box);
        }
    }
    return words;
}

inline const WordBox* FindWord(const std::vector<WordBox>& words, const QString& text, int page = 0)
{
    // Returns the first match in document order, and page 0 means any page. The pointer points
    // into words and is valid only as long as that vector is unchanged.
    for (const WordBox& word : words)
        if (word.text == text && (page == 0 || word.page == page))
            return &word;
    return nullptr;
}

// One page of a PDF file rendered at `dpi` (null image on failure).
inline QImage RenderPage(const QString& pdfPath, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                   QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                   QStringLiteral("-png"), pdfPath, base});
    // -singlefile makes pdftoppm write base plus ".png" with no page suffix. The image is loaded
    // before dir and its file are removed on return.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QImage();
    return QImage(base + QStringLiteral(".png"));
}

// Device pixels of a 600 dpi page in PDF points.
inline double Points(int devicePixels, int dpi = 600)
{
    // For example, 600 device pixels at 600 dpi are 72 points, one inch.
    return devicePixels * 72.0 / dpi;
}

}  // namespace print_test
