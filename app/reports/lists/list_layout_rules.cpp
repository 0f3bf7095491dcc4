/*
 * Turns screen-list data into print and export values: LayOutColumns places printed columns from
 * on-screen widths, IsNumberCell and KeptCharacters decide alignment and cutting, the text helpers
 * shape descriptions and addresses, StoredDay and InPeriod read dd.mm.yyyy dates as Julian day
 * numbers, and the export helpers build semicolon lines. The functions share no state and can be
 * called in any order; AppendExportLine applies ExportField's quoting, so both export paths write
 * the same field format.
 */
#include "app/reports/lists/list_layout_rules.h"

#include "app/masterdata/record_loaders.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QDate>
#include <cmath>

namespace vendrana::reports::lists {

std::vector<PrintedColumn> LayOutColumns(const std::vector<ScreenColumn>& columns, int columnUnit)
{
    std::vector<PrintedColumn> printed;
    if (columns.empty())
        return printed;
    long long total = 0;
    for (const ScreenColumn& column : columns)
        total += std::max(0, column.width);
    // Room per percent of share in pixels, with integer division: a column unit of 120 gives 1320
    // / 100 = 13, so the full 100 percent spans 1300 pixels.
    const int hundredth = 11 * columnUnit / 100;
    const bool equal = total <= 0;
    const int firstLeft = columnUnit / 2;
    int sum = 0;
    for (const ScreenColumn& column : columns) {
        // Worked case, unit 120, widths 100 and 300: total 400, shares 25 and 75, widths 325 and
        // 975; lefts 60 and 385, rights 60 + 325 / 1.3 = 310 and 60 + 325 + 975 / 1.3 = 1135.
        const double share = equal ? 100.0 / static_cast<double>(columns.size())
                                   : std::max(0, column.width) / (static_cast<double>(total) / 100.0);
        PrintedColumn p;
        p.width = static_cast<int>(std::lround(hundredth * static_cast<float>(share)));
        p.left = firstLeft + sum;
        p.right = static_cast<int>(std::lround(columnUnit / 2.0 + sum + p.width / 1.3));
        sum += p.width;
        printed.push_back(p);
    }
    return printed;
}

bool IsNumberCell(const QString& text)
{
    // Any text that Money::ReadStored reads as nonzero counts at once; a zero reading counts only
    // when the text is exactly one of the listed spellings, so "0.00000" or " 0" does not.
    if (!platform::Money::ReadStored(text).IsZero())
        return true;
    static const QStringList zeros = {QStringLiteral("0"),     QStringLiteral("0.0"),    QStringLiteral("0.00"),
                                      QStringLiteral("0.000"), QStringLiteral("0.0000"), QStringLiteral("0,0"),
                                      QStringLiteral("0,00"),  QStringLiteral("0,000"),  QStringLiteral("0,0000")};
    return zeros.contains(text);
}

int KeptCharacters(int columnWidth, int textWidth, int textLength)
{
    // A text that fits, or an empty one, keeps its length; the length test also keeps the division
    // below from dividing by zero.
    if (textWidth <= columnWidth || textLength <= 0)
        return textLength;
    const double average = static_cast<double>(textWidth) / textLength;
    // Example: column 300, text 600 pixels over 40 characters gives an average of 15, 300 / 15 =
    // 20, less 5 is 15 characters; a result below 1 keeps none, and the result never exceeds the
    // text's length.
    const long k = std::lround(columnWidth / average) - 5;
    return k < 1 ? 0 : static_cast<int>(std::min<long>(k, textLength));
}

QStringList DescriptionLines(const QString& description, int maxLines)
{
    const QString wrapped = platform::WrapText(description, masterdata::ArticleDescriptionWidth);
    QString unified = wrapped;
    // CR LF is replaced before lone CRs so that one break does not become two lines.
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = unified.split(QLatin1Char('\n'));
    if (lines.size() > maxLines)
        lines = lines.mid(0, maxLines);
    for (QString& line : lines)
        line = line.left(masterdata::ArticleDescriptionWidth);
    // Splitting always yields at least one element, so this only applies when maxLines is 0 and
    // mid left nothing.
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

QString OneLineDescription(const QString& description)
{
    QString text = description;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("  |  "));
    text.replace(QLatin1Char('\n'), QStringLiteral("  |  "));
    text.replace(QLatin1Char('\r'), QStringLiteral("  |  "));
    return text.left(50);
}

QString FirstAddressLine(const QString& address, int width)
{
    qsizetype end = address.size();
    for (qsizetype i = 0; i < address.size(); ++i)
        if (address[i] == QLatin1Char('\r') || address[i] == QLatin1Char('\n')) {
            end = i;
            break;
        }
    return address.left(std::min<qsizetype>(end, width));
}

QString Figure(const QString& stored, int decimals)
{
    return platform::Money::ReadStored(stored).ToText(decimals);
}

QString WholeFigure(const QString& stored)
{
    return platform::Money::ReadStored(stored).ToText(0);
}

std::optional<long long> StoredDay(const QString& text)
{
    // Only the outer whitespace is trimmed; "3.7.2009" is accepted, while "03.07.09" fails the
    // four-character year test and "31.02.2009" fails QDate's validity check.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return std::nullopt;
    bool okDay = false, okMonth = false, okYear = false;
    const int day = parts[0].toInt(&okDay);
    const int month = parts[1].toInt(&okMonth);
    const int year = parts[2].toInt(&okYear);
    if (!okDay || !okMonth || !okYear || parts[2].size() != 4)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

bool InPeriod(const QString& stored, long long firstDay, long long lastDay)
{
    const std::optional<long long> day = StoredDay(stored);
    return day && *day >= firstDay && *day <= lastDay;
}

QString ExportFilePath(const QString& chosen)
{
    if (chosen.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return chosen;
    return chosen + QStringLiteral(".txt");
}

QString ExportField(const QString& cell)
{
    for (const QChar c : cell) {
        if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            QString quoted = cell;
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            return QLatin1Char('"') + quoted + QLatin1Char('"');
        }
    }
    return cell;
}

QString ExportLine(const QStringList& cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char(';');
        line += ExportField(cells[i]);
    }
    return line;
}

bool AppendExportLine(QByteArray& out, const QStringList& cells, ExportEncoding encoding)
{
    // start marks where this line begins, so a failure can remove its partly appended cells and
    // leave only whole earlier lines in out.
    const qsizetype start = out.size();
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out.append(';');
        const QString& cell = cells[i];
        bool quoted = false;
        // The same test as in ExportField, made here so a plain cell is appended straight from its
        // own text and only a cell needing quotes builds a quoted copy.
        for (const QChar c : cell) {
            if (c == QLatin1Char(';') || c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                quoted = true;
                break;
            }
        }
        if (!platform::AppendInFileEncoding(out, quoted ? QStringView(ExportField(cell)) : QStringView(cell), encoding)) {
            out.truncate(start);
            return false;
        }
    }
    return true;
}

QString ExportProgressText(int written, int total)
{
    return QString::number(written) + QStringLiteral(" von ") + QString::number(total) +
           QStringLiteral(" Datensätze exportiert");
}

} // namespace vendrana::reports::lists
