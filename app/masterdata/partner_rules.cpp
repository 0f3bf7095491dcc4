/*
 * Plain rules for partner windows, working only on strings. Numbers compare by the integer value
 * of their digits, and the next number increments those digits in place. Web and mail field texts
 * become openable targets or nothing. The documents folder path is normalised and tested through a
 * callback. PartnerColumns fixes the column order that the store's inserts and value maps rely on.
 */
#include "app/masterdata/partner_rules.h"

#include "platform/text/text.h"

#include <QUrl>

namespace vendrana::masterdata {

namespace {
QStringList Names(std::initializer_list<const char*> names)
{
    QStringList list;
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

// Only ASCII digits count; QChar::isDigit would also accept digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The digit characters of `number` without leading zeros ("" for zero).
QString DigitValue(const QString& number)
{
    QString digits;
    for (QChar c : number)
        if (IsDigit(c))
            digits += c;
    // Example: "K-007" gives the digits "007" and the value "7"; "000" gives "".
    int first = 0;
    while (first < digits.size() && digits.at(first) == QLatin1Char('0'))
        ++first;
    return digits.mid(first);
}

// Compares two digit values without leading zeros: -1, 0 or 1.
int CompareDigitValues(const QString& a, const QString& b)
{
    // Without leading zeros, a longer digit string is the larger number: "100" against "99" gives
    // 1, whatever the count of digits.
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // At equal length, text order of ASCII digits equals numeric order.
    return a < b ? -1 : (b < a ? 1 : 0);
}

// `digits` (only "0".."9", may be empty) plus 1.
QString Increment(QString digits)
{
    int i = digits.size() - 1;
    while (i >= 0) {
        if (digits.at(i) != QLatin1Char('9')) {
            digits[i] = QChar(digits.at(i).unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
        --i;
    }
    // Every digit was 9 and is now 0, so the carry goes in front: "999" becomes "1000", and ""
    // becomes "1".
    return QLatin1Char('1') + digits;
}

bool HasOnlyPlainCharacters(const QString& text)
{
    // Any whitespace or control character makes the text unusable as a link target.
    for (QChar c : text)
        if (c.isSpace() || c.unicode() < 0x20)
            return false;
    return true;
}
} // namespace

const QStringList& PartnerColumns(PartnerKind kind)
{
    // Built once on first use. The order must match the value arrays in CurrentPartnerValues,
    // which copies by position.
    static const QStringList customers =
        Names({"Kundennummer", "Name1", "Name2", "Strasse", "Land", "PLZ", "Ort", "LKond", "SonderPL", "ZKond",
               "Ansprechpartner", "Mail", "Tel", "Fax", "Rechnungsadresse", "UID", "MwstBerechnung", "Vertreter",
               "Web", "Dokumente"});
    static const QStringList suppliers =
        Names({"LiefNr", "Name1", "Name2", "Strasse", "Land", "PLZ", "Ort", "LKond", "ZKond", "Ansprechpartner",
               "Mail", "Tel", "Fax", "UID", "MwstBerechnung", "Web", "Dokumente"});
    return kind == PartnerKind::Customer ? customers : suppliers;
}

bool NumberSortsBefore(const QString& a, const QString& b)
{
    // Example: "9" against "K10" compares the values 9 and 10, so "9" sorts first. "007" against
    // "7" has equal values, so text order puts "007" first.
    const int byValue = CompareDigitValues(DigitValue(a), DigitValue(b));
    if (byValue != 0)
        return byValue < 0;
    return a < b;
}

QString HighestNumber(const QStringList& numbers)
{
    QString highest;
    bool any = false;
    for (const QString& number : numbers) {
        // The comparison is strict, so among numbers of equal value the later one in text order
        // wins, and identical texts keep the first.
        if (!any || NumberSortsBefore(highest, number))
            highest = number;
        any = true;
    }
    return highest;
}

QString NextNumberAfter(const QString& highest)
{
    // The first partner of an empty table gets number 1, so that "+" always
    // proposes something.
    if (highest.isEmpty())
        return QStringLiteral("1");
    QList<int> places;
    QString digits;
    for (int i = 0; i < highest.size(); ++i)
        if (IsDigit(highest.at(i))) {
            places << i;
            digits += highest.at(i);
        }
    // A number without digits cannot be incremented and comes back unchanged.
    if (places.isEmpty())
        return highest;
    const QString next = Increment(digits);
    QString proposal = highest;
    // Same width: the digits go back into their places. One digit more: the
    // carry goes in front of the first digit.
    const int extra = next.size() - digits.size();
    // Example: "K99" has places [1,2], digits "99", next "100" and extra 1. The loop writes
    // next[1] and next[2], giving "K00", and the insert puts "1" at place 1, giving "K100".
    for (int k = 0; k < places.size(); ++k)
        proposal[places[k]] = next.at(k + extra);
    if (extra > 0)
        proposal.insert(places.first(), next.left(extra));
    return proposal;
}

std::optional<QString> WebLinkTarget(const QString& fieldText)
{
    const QString text = platform::Trimmed(fieldText);
    if (text.isEmpty() || !HasOnlyPlainCharacters(text))
        return std::nullopt;
    const QString lower = text.toLower();
    QString address;
    const bool schemeGiven = lower.startsWith(QStringLiteral("http://")) || lower.startsWith(QStringLiteral("https://"));
    if (schemeGiven) {
        address = text;
    } else {
        // A scheme of any other kind ("file:", "javascript:", "ftp://") is not
        // a web page. A colon followed by digits only is a port ("host:8080").
        const int colon = text.indexOf(QLatin1Char(':'));
        const int slash = text.indexOf(QLatin1Char('/'));
        if (colon >= 0 && (slash < 0 || colon < slash)) {
            const QString afterColon = text.mid(colon + 1).section(QLatin1Char('/'), 0, 0);
            bool port = !afterColon.isEmpty();
            for (QChar c : afterColon)
                port = port && IsDigit(c);
            if (!port)
                return std::nullopt;
        }
        address = QStringLiteral("http://") + text;
    }
    const QUrl url(address);
    const QString host = url.host();
    // QUrl parses the address; one with no host, or a host ending in a dot, is refused.
    if (!url.isValid() || host.isEmpty() || host.endsWith(QLatin1Char('.')))
        return std::nullopt;
    // Without a scheme the text must at least name a domain ("www." alone,
    // the field's initial text, or a single word is not an address).
    if (!schemeGiven && !host.contains(QLatin1Char('.')))
        return std::nullopt;
    // The address is returned with its case and scheme as given; only the check used the
    // lower-cased text.
    return address;
}

std::optional<QString> MailLinkTarget(const QString& fieldText)
{
    QString address = platform::Trimmed(fieldText);
    if (address.startsWith(QStringLiteral("mailto:"), Qt::CaseInsensitive))
        address = platform::Trimmed(address.mid(7));
    if (address.isEmpty() || !HasOnlyPlainCharacters(address))
        return std::nullopt;
    const int at = address.indexOf(QLatin1Char('@'));
    // Exactly one "@", neither first nor last: "@b", "a@" and "a@b@c" are refused.
    if (at <= 0 || at == address.size() - 1 || address.indexOf(QLatin1Char('@'), at + 1) >= 0)
        return std::nullopt;
    // Characters that would add query parts or split the address list are refused outright.
    for (const char* forbidden : {"?", "&", ",", ";", "<", ">", "\"", "%"})
        if (address.contains(QLatin1String(forbidden)))
            return std::nullopt;
    return QStringLiteral("mailto:") + address;
}

QString DocumentsFolderPath(const QString& folderText)
{
    QString path = platform::Trimmed(folderText);
    // Example: "C:\Docs\K1" becomes "C:/Docs/K1".
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

FolderLinkState DocumentsFolderState(const QString& folderText, bool (*folderExists)(const QString&))
{
    const QString path = DocumentsFolderPath(folderText);
    if (path.isEmpty())
        return FolderLinkState::Empty;
    // A null callback gives Missing for any non-empty path.
    return folderExists && folderExists(path) ? FolderLinkState::Existing : FolderLinkState::Missing;
}

} // namespace vendrana::masterdata
