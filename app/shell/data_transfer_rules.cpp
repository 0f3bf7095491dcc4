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
// Splits at ";" outside quotes, handing each field to `sink` in one or more
// pieces (a doubled quote inside quotes is one piece of its own). ok false
// for an unclosed quote or text after a closing quote.
template <typename Sink>
bool SplitQuoted(QStringView line, Sink& sink, QString* problem)
{
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        if (i < n && line[i] == kQuote) {
            ++i;
            bool closed = false;
            while (i < n) {
                const qsizetype quote = line.indexOf(kQuote, i);
                if (quote < 0)
                    break;
                if (quote > i)
                    sink.Add(line.sliced(i, quote - i));
                if (quote + 1 < n && line[quote + 1] == kQuote) {
                    sink.Add(line.sliced(quote, 1));
                    i = quote + 2;
                    continue;
                }
                closed = true;
                i = quote + 1;
                break;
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
            qsizetype next = line.indexOf(kSeparator, i);
            if (next < 0)
                next = n;
            if (next > i)
                sink.Add(line.sliced(i, next - i));
            i = next;
        }
        sink.EndField();
        if (i >= n)
            return true;
        ++i; // the separator
    }
}

// Fields as strings of a list.
struct ListSink {
    QStringList* fields;
    QString field;
    void Add(QStringView piece) { field += piece; }
    void EndField()
    {
        fields->append(std::move(field));
        field = QString();
    }
};

bool SplitQuoted(QStringView line, QStringList* fields, QString* problem)
{
    fields->clear();
    ListSink sink{fields, {}};
    return SplitQuoted(line, sink, problem);
}

// Fields straight into the records' text.
struct RowsSink {
    ImportRows* rows;
    void Add(QStringView piece) { rows->AddToField(piece); }
    void EndField() { rows->EndField(); }
};

bool EnclosedWhole(QStringView line)
{
    return line.size() >= 2 && line.front() == kQuote && line.back() == kQuote;
}

QStringList SplitBare(QStringView line)
{
    QString bare = line.toString();
    bare.remove(kQuote);
    return bare.split(kSeparator);
}
} // namespace

ParsedLine ParseLine(QStringView line, int expectedFields)
{
    ParsedLine parsed;
    parsed.fields.reserve(expectedFields);
    QString problem;
    bool split = SplitQuoted(line, &parsed.fields, &problem);
    // A whole line in quotes (older files): its quotes are no field quotes.
    if ((!split || parsed.fields.size() != expectedFields) && EnclosedWhole(line)) {
        parsed.fields = SplitBare(line);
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

QStringList ParseHeader(QStringView line)
{
    QStringList fields;
    QString problem;
    if (EnclosedWhole(line) && (!SplitQuoted(line, &fields, &problem) || fields.size() == 1))
        return SplitBare(line);
    if (!SplitQuoted(line, &fields, &problem))
        return line.toString().split(kSeparator);
    return fields;
}

ImportRows::ImportRows(const std::vector<QStringList>& records)
{
    for (const QStringList& record : records) {
        for (const QString& field : record) {
            AddToField(field);
            EndField();
        }
        EndRecord();
    }
}

QStringList ImportRows::operator[](std::size_t record) const
{
    QStringList fields;
    const int count = FieldCount(record);
    fields.reserve(count);
    for (int i = 0; i < count; ++i)
        fields.append(Field(record, i).toString());
    return fields;
}

void ImportRows::clear()
{
    text_.clear();
    fieldEnds_.clear();
    recordStarts_.assign(1, 0);
}

void ImportRows::DropUnfinishedRecord()
{
    fieldEnds_.resize(recordStarts_.back());
    text_.truncate(fieldEnds_.empty() ? 0 : fieldEnds_.back());
}

bool AppendParsedLine(QStringView line, int expectedFields, ImportRows& rows, QString* problem)
{
    RowsSink sink{&rows};
    QString splitProblem;
    if (SplitQuoted(line, sink, &splitProblem) && rows.FieldsOfUnfinishedRecord() == expectedFields) {
        rows.EndRecord();
        return true;
    }
    rows.DropUnfinishedRecord();
    // Older forms and faulty lines are rare: the list reader decides them.
    const ParsedLine parsed = ParseLine(line, expectedFields);
    if (!parsed.ok) {
        *problem = parsed.problem;
        return false;
    }
    for (const QString& field : parsed.fields) {
        rows.AddToField(field);
        rows.EndField();
    }
    rows.EndRecord();
    return true;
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
