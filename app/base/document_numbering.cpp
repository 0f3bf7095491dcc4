/*
 * Implements the counter arithmetic for document numbers on plain texts and integers, without
 * touching the database. A plain number is at most 18 ASCII digits, so it always fits a qint64.
 * LeadingInteger reads a counter the same way, and the next number is one above both the counter
 * and the highest number issued. CounterAboveHighest compares digit strings by length, so counters
 * too long for any integer can still be tested.
 */
#include "app/base/document_numbering.h"

#include <algorithm>

namespace vendrana {

bool IsManualNumbering(const QString& counter)
{
    return counter == QLatin1String(ManualNumbering);
}

qint64 LeadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    // At most 18 digits are read, so the result fits a qint64. unicode() < 128 keeps out non-ASCII
    // digits that isDigit accepts. A sign stops the scan, so "-5" gives 0.
    while (end < t.size() && end < 18 && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

std::optional<QString> CounterRaisedTo(const QString& counter, qint64 number)
{
    // For example, counter "120" with number 150 gives "150"; number 100, or a counter "Inaktiv",
    // gives std::nullopt.
    if (number <= 0 || IsManualNumbering(counter) || LeadingInteger(counter) >= number)
        return std::nullopt;
    return QString::number(number);
}

bool CounterAboveHighest(const QString& digits)
{
    qsizetype first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    const QStringView significant = QStringView(digits).mid(first);
    const QString highest = QString::number(kHighestCounter);
    // Compares by the count of significant digits first, then as text, so a counter of any length
    // is judged without conversion: "00012345678901" has 11 significant digits and lies above.
    if (significant.size() != highest.size())
        return significant.size() > highest.size();
    return significant.compare(highest) > 0;
}

bool AskedNumberAboveHighest(const QString& number)
{
    const std::optional<qint64> plain = PlainDocumentNumber(number);
    return plain && *plain > kHighestAskedNumber;
}

bool DeletedNumberNeverGivenAgain(DocumentKind kind)
{
    return kind == DocumentKind::Invoice || kind == DocumentKind::CashSale;
}

std::optional<qint64> PlainDocumentNumber(const QString& number)
{
    if (number.isEmpty() || number.size() > 18)
        return std::nullopt;
    for (const QChar c : number)
        if (c.unicode() < '0' || c.unicode() > '9')
            return std::nullopt;
    return number.toLongLong();
}

QString ComparedDocumentNumber(const QString& number)
{
    const std::optional<qint64> plain = PlainDocumentNumber(number);
    return plain ? QString::number(*plain) : number;
}

qint64 NextCounterNumber(const QString& counter, qint64 highestIssued)
{
    // For example, counter "41" with highest issued 57 gives 58; a counter "Inaktiv" reads as 0
    // and also gives 58.
    return std::max(LeadingInteger(counter), highestIssued) + 1;
}

bool NumberIssuedBefore(const QString& number, qint64 highestIssued)
{
    // Nothing given yet (0): no number, not even 0, was given before.
    const std::optional<qint64> plain = PlainDocumentNumber(number);
    return plain && highestIssued > 0 && *plain <= highestIssued;
}

} // namespace vendrana
