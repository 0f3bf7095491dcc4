#include "app/shell/data_transfer_rules.h"

namespace vendrana::transfer {

namespace {
const QChar kQuote = QLatin1Char('"');
const QChar kSeparator = QLatin1Char(';');
} // namespace

QString FlattenValue(const QString& value)
{
    QString out = value;
    out.remove(QLatin1Char('\n'));
    out.replace(QLatin1Char('\r'), QStringLiteral("  |  "));
    return out;
}

QString EncodeField(const QString& value)
{
    QString out = FlattenValue(value);
    if (!out.contains(kSeparator) && !out.contains(kQuote))
        return out;
    out.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return kQuote + out + kQuote;
}

QString EncodeLine(const QStringList& values)
{
    QString line;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (i > 0)
            line += kSeparator;
        line += EncodeField(values[i]);
    }
    return line;
}

namespace {
// Splits at ";" outside quotes. ok false for an unclosed quote or text after
// a closing quote.
bool SplitQuoted(const QString& line, QStringList* fields, QString* problem)
{
    fields->clear();
    QString field;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        field.clear();
        if (i < n && line[i] == kQuote) {
            ++i;
            bool closed = false;
            while (i < n) {
                if (line[i] == kQuote) {
                    if (i + 1 < n && line[i + 1] == kQuote) {
                        field += kQuote;
                        i += 2;
                        continue;
                    }
                    closed = true;
                    ++i;
                    break;
                }
                field += line[i++];
            }
            if (!closed) {
                *problem = QStringLiteral("Anführungszeichen nicht geschlossen");
                return false;
            }
            if (i < n && line[i] != kSeparator) {
                *problem = QStringLiteral("Text nach schließendem Anführungszeichen");
                return false;
            }
        } else {
            while (i < n && line[i] != kSeparator)
                field += line[i++];
        }
        fields->append(field);
        if (i >= n)
            return true;
        ++i; // the separator
    }
}

bool EnclosedWhole(const QString& line)
{
    return line.size() >= 2 && line.front() == kQuote && line.back() == kQuote;
}
} // namespace

ParsedLine ParseLine(const QString& line, int expectedFields)
{
    ParsedLine parsed;
    QString problem;
    bool split = SplitQuoted(line, &parsed.fields, &problem);
    // A whole line in quotes (older files): its quotes are no field quotes.
    if ((!split || parsed.fields.size() != expectedFields) && EnclosedWhole(line)) {
        QString bare = line;
        bare.remove(kQuote);
        parsed.fields = bare.split(kSeparator);
        split = true;
    }
    if (!split) {
        parsed.problem = problem;
        return parsed;
    }
    if (parsed.fields.size() != expectedFields) {
        parsed.problem = QString::number(parsed.fields.size()) + QStringLiteral(" statt ") +
                         QString::number(expectedFields) + QStringLiteral(" Datenfelder");
        return parsed;
    }
    parsed.ok = true;
    return parsed;
}

QStringList ParseHeader(const QString& line)
{
    QStringList fields;
    QString problem;
    if (EnclosedWhole(line) && (!SplitQuoted(line, &fields, &problem) || fields.size() == 1)) {
        QString bare = line;
        bare.remove(kQuote);
        return bare.split(kSeparator);
    }
    if (!SplitQuoted(line, &fields, &problem))
        return line.split(kSeparator);
    return fields;
}

QStringList OfferedTables(const QStringList& catalogueTables, bool mayManageUsers)
{
    static const QStringList kNeverOffered = {QStringLiteral("Firmenstamm"), QStringLiteral("Einstellungen"),
                                              QStringLiteral("Datenexport"), QStringLiteral("Datenimport")};
    QStringList offered;
    for (const QString& table : catalogueTables) {
        if (kNeverOffered.contains(table, Qt::CaseInsensitive))
            continue;
        if (!mayManageUsers && table.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0)
            continue;
        if (table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            continue;
        offered.append(table);
    }
    return offered;
}

bool IsWithheldColumn(const QString& table, const QString& column)
{
    return table.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0 &&
           column.compare(QStringLiteral("Passwort"), Qt::CaseInsensitive) == 0;
}

bool ImportLooksUpKey(const QString& table)
{
    static const QStringList kLookup = {
        QStringLiteral("Angebote_Head"),     QStringLiteral("Auftrag_Head"),        QStringLiteral("Barverkauf_Head"),
        QStringLiteral("Bestellung_Head"),   QStringLiteral("ER_Head"),             QStringLiteral("Lieferschein_Head"),
        QStringLiteral("Rechnung_Head"),     QStringLiteral("Artikel"),             QStringLiteral("Kunden"),
        QStringLiteral("Lieferanten"),       QStringLiteral("Lieferkonditionen"),   QStringLiteral("Zahlungskonditionen"),
        QStringLiteral("Warengruppen")};
    return kLookup.contains(table, Qt::CaseInsensitive);
}

QString QuoteName(const QString& name)
{
    QString inner = name;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return kQuote + inner + kQuote;
}

} // namespace vendrana::transfer
