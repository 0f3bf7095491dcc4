#include "app/base/document_numbering.h"

namespace vendrana {

bool IsManualNumbering(const QString& counter)
{
    return counter == QLatin1String(ManualNumbering);
}

qint64 LeadingInteger(const QString& text)
{
    const QString t = text.trimmed();
    int end = 0;
    while (end < t.size() && end < 18 && t.at(end).isDigit() && t.at(end).unicode() < 128)
        ++end;
    return end == 0 ? 0 : t.left(end).toLongLong();
}

std::optional<QString> CounterRaisedTo(const QString& counter, qint64 number)
{
    if (number <= 0 || IsManualNumbering(counter) || LeadingInteger(counter) >= number)
        return std::nullopt;
    return QString::number(number);
}

bool DeletedNumberNeverGivenAgain(DocumentKind kind)
{
    return kind == DocumentKind::Invoice || kind == DocumentKind::CashSale;
}

} // namespace vendrana
