#include "app/shell/data_transfer_rules.h"

#include "app/base/field_rules.h"

#include "platform/text/text.h"

#include <algorithm>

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
// The file format's two special characters for text and for bytes.
template <typename View>
struct Syntax;
template <>
struct Syntax<QStringView> {
    static constexpr char16_t quote = u'"';
    static constexpr char16_t separator = u';';
};
template <>
struct Syntax<QByteArrayView> {
    static constexpr char quote = '"';
    static constexpr char separator = ';';
};

// Splits at ";" outside quotes, handing each field to `sink` in one or more
// pieces (a doubled quote inside quotes is one piece of its own). ok false
// for an unclosed quote or text after a closing quote.
template <typename View, typename Sink>
bool SplitQuoted(View line, Sink& sink, QString* problem)
{
    constexpr auto quoteChar = Syntax<View>::quote;
    constexpr auto separatorChar = Syntax<View>::separator;
    qsizetype i = 0;
    const qsizetype n = line.size();
    while (true) {
        if (i < n && line[i] == quoteChar) {
            ++i;
            bool closed = false;
            while (i < n) {
                const qsizetype quote = line.indexOf(quoteChar, i);
                if (quote < 0)
                    break;
                if (quote > i)
                    sink.Add(line.sliced(i, quote - i));
                if (quote + 1 < n && line[quote + 1] == quoteChar) {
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
            if (i < n && line[i] != separatorChar) {
                *problem = QStringLiteral("Text nach schließendem Anführungszeichen");
                return false;
            }
        } else {
            qsizetype next = line.indexOf(separatorChar, i);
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

// Only counts the fields.
struct CountSink {
    int fields = 0;
    void Add(QByteArrayView) {}
    void EndField() { ++fields; }
};

// Fields as views: a field of one piece is that piece, one of several
// pieces is joined in `scratch`, which has room for the whole line so that
// it never moves.
struct ViewSink {
    std::vector<QByteArrayView>* fields;
    QByteArray* scratch;
    QByteArrayView first;
    int pieces = 0;
    qsizetype joinedStart = 0;
    void Add(QByteArrayView piece)
    {
        if (pieces == 0) {
            first = piece;
        } else {
            if (pieces == 1) {
                joinedStart = scratch->size();
                scratch->append(first);
            }
            scratch->append(piece);
        }
        ++pieces;
    }
    void EndField()
    {
        if (pieces <= 1)
            fields->push_back(first);
        else
            fields->push_back(QByteArrayView(scratch->constData() + joinedStart, scratch->size() - joinedStart));
        first = {};
        pieces = 0;
    }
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
    QByteArray probe;
    for (const QStringList& record : records)
        if (!platform::AppendInFileEncoding(probe, EncodeLine(record), platform::TextFileEncoding::Windows1252))
            utf8_ = true;
    for (const QStringList& record : records)
        AppendLine(Encode(EncodeLine(record)));
}

QString ImportRows::Decode(QByteArrayView field) const
{
    return utf8_ ? QString::fromUtf8(field) : platform::FromWindows1252(field.toByteArray());
}

QByteArray ImportRows::Encode(const QString& text) const
{
    return utf8_ ? text.toUtf8() : platform::ToWindows1252(text);
}

void ImportRows::clear()
{
    lines_.clear();
    lineEnds_.clear();
    utf8_ = false;
}

QByteArrayView ImportRows::Line(std::size_t record) const
{
    const qsizetype start = record == 0 ? 0 : lineEnds_[record - 1];
    return QByteArrayView(lines_.constData() + start, lineEnds_[record] - start);
}

void ImportRows::AppendLine(QByteArrayView line)
{
    lines_.append(line);
    lineEnds_.push_back(lines_.size());
}

void ImportRows::Reserve(qsizetype bytes)
{
    lines_.reserve(bytes);
}

bool ImportRows::Holds(QByteArrayView view) const
{
    const char* begin = lines_.constData();
    return view.data() >= begin && view.data() + view.size() <= begin + lines_.size();
}

void ImportRows::SplitRecord(std::size_t record, std::vector<QByteArrayView>& fields, QByteArray& scratch) const
{
    const qsizetype start = record == 0 ? 0 : lineEnds_[record - 1];
    const QByteArrayView line(lines_.constData() + start, lineEnds_[record] - start);
    fields.clear();
    scratch.resize(0);
    scratch.reserve(line.size());
    ViewSink sink{&fields, &scratch, {}, 0, 0};
    QString problem;
    SplitQuoted(line, sink, &problem); // checked when the line was added
}

QStringList ImportRows::operator[](std::size_t record) const
{
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    SplitRecord(record, fields, scratch);
    QStringList list;
    list.reserve(static_cast<qsizetype>(fields.size()));
    for (QByteArrayView field : fields)
        list.append(Decode(field));
    return list;
}

bool AppendParsedLine(QByteArrayView line, int expectedFields, ImportRows& rows, QString* problem)
{
    CountSink count;
    QString splitProblem;
    if (SplitQuoted(line, count, &splitProblem) && count.fields == expectedFields) {
        rows.AppendLine(line);
        return true;
    }
    // Older forms and faulty lines are rare: the list reader decides them,
    // and a line it reads is kept in the current form.
    const ParsedLine parsed = ParseLine(platform::FromWindows1252(line.toByteArray()), expectedFields);
    if (!parsed.ok) {
        *problem = parsed.problem;
        return false;
    }
    rows.AppendLine(platform::ToWindows1252(EncodeLine(parsed.fields)));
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
        QStringLiteral("Warengruppen"),
        // Tables that the windows read by their first row of a key: a second
        // row of the same key would never be seen, and an export imported
        // again must change the rows it came from.
        QStringLiteral("Anfrage_Head"),      QStringLiteral("Texte"),               QStringLiteral("Bezeichnungen"),
        QStringLiteral("Bezeichnungen2"),    QStringLiteral("Benutzer")};
    return kLookup.contains(table, Qt::CaseInsensitive);
}

bool IsOneRowTable(const QString& table)
{
    return table.compare(QStringLiteral("Bezeichnungen"), Qt::CaseInsensitive) == 0;
}

bool ImportKeyIsUpperCase(const QString& table, const QString& column)
{
    static const std::pair<const char*, const char*> kUpper[] = {
        {"Artikel", "Artikelnummer"}, {"Kunden", "Kundennummer"}, {"Lieferanten", "LiefNr"}};
    for (const auto& [t, c] : kUpper)
        if (table.compare(QLatin1String(t), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(c), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsNumberColumn(const QString& table, const QString& column)
{
    static const QStringList kNumbers = {
        QStringLiteral("VK"),          QStringLiteral("EK"),           QStringLiteral("Lagerstand"),
        QStringLiteral("Reserviert"),  QStringLiteral("Bestellt"),     QStringLiteral("Mindestbestand"),
        QStringLiteral("Betrag"),      QStringLiteral("Zahlung"),      QStringLiteral("Mahnstufe"),
        QStringLiteral("Menge"),       QStringLiteral("Preis"),        QStringLiteral("Rabatt"),
        QStringLiteral("Rabatt2"),     QStringLiteral("Mwst"),         QStringLiteral("Gesamt"),
        QStringLiteral("Brutto"),      QStringLiteral("Mwst_Betrag"),  QStringLiteral("Rueckstand"),
        QStringLiteral("Liefermenge"), QStringLiteral("Bestellmenge"), QStringLiteral("Lieferpauschale"),
        QStringLiteral("WGMwst"),      QStringLiteral("Skontotage"),   QStringLiteral("Skonto"),
        QStringLiteral("Nettotage"),   QStringLiteral("Zahlungsbetrag"), QStringLiteral("Kassastand"),
        QStringLiteral("Zugang"),      QStringLiteral("Abgang"),       QStringLiteral("Lagerstand_A"),
        QStringLiteral("Lagerstand_UL"), QStringLiteral("Lagerstand_U"), QStringLiteral("Inventurbestand"),
        QStringLiteral("Sollbestand"), QStringLiteral("Differenz"),    QStringLiteral("Mindestmenge")};
    // Zaehlliste.Wert is the counted stock's value; Artikelattribute.Wert is a text.
    if (column.compare(QStringLiteral("Wert"), Qt::CaseInsensitive) == 0)
        return table.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0;
    // Every column with a statement of its own is a number (the head
    // totals `Inklusive` too).
    if (FieldRuleOf(table, column))
        return true;
    // In Benutzer, VK is the salesperson flag (0 or 1), a number too.
    return kNumbers.contains(column, Qt::CaseInsensitive);
}

bool IsStoredNumber(QByteArrayView value)
{
    qsizetype i = 0;
    if (i < value.size() && value[i] == '-')
        ++i;
    int digits = 0;
    int before = 0;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
        ++i;
        ++before;
    }
    digits += before;
    if (i < value.size() && (value[i] == '.' || value[i] == ',')) {
        ++i;
        int after = 0;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') {
            ++i;
            ++after;
        }
        if (after == 0)
            return false;
        digits += after;
    }
    return before > 0 && i == value.size() && digits <= 15;
}

QString ImportFieldProblem(const QString& table, const QString& column, bool key, QByteArrayView value)
{
    // Checked for every field of every record: the text is put together
    // only for a field that fails.
    const auto field = [&column] { return QStringLiteral("Datenfeld ") + column + QLatin1Char(' '); };
    if (value.contains('\0'))
        return field() + QStringLiteral("enthält ein Nullzeichen (NUL)");
    if (value.size() > kMaxImportFieldBytes)
        return field() + QStringLiteral("ist länger als ") + QString::number(kMaxImportFieldBytes) +
               QStringLiteral(" Zeichen");
    if (key && value.trimmed().isEmpty())
        return field() + QStringLiteral("ist leer");
    if (!value.isEmpty() && !IsStoredNumber(value) && IsNumberColumn(table, column)) {
        constexpr qsizetype kShown = 40;
        QString shown = platform::FromWindows1252(value.first(std::min(value.size(), kShown)).toByteArray());
        if (value.size() > kShown)
            shown += QStringLiteral("…");
        return field() + QStringLiteral("ist keine Zahl: \"") + shown +
               QStringLiteral("\" (erwartet z. B. 1234.50 oder 1234,50)");
    }
    // A number of a column with a statement of its own is held to it as a
    // typed one is (a discount of 150 %, negative days, a negative price or
    // quantity where the windows refuse them). The import carries stored
    // figures: their decimals and a 0 the program itself wrote stay.
    if (!value.isEmpty())
        if (const FieldRule* rule = FieldRuleOf(table, column); rule && rule->roads.contains(QStringLiteral("Import"))) {
            FieldRule stored = *rule;
            stored.zeroAllowed = true;
            stored.empty = EmptyMeans::Kept;
            if (stored.kind == FieldKind::Money || stored.kind == FieldKind::Quantity)
                stored.kind = FieldKind::Money;
            const FieldReading reading = ReadTypedField(platform::FromWindows1252(value.toByteArray()), stored,
                                                        FieldDecimals{platform::Money::kDecimals, platform::Money::kDecimals});
            if (reading.outcome == FieldReading::Outcome::Refused)
                return field() + QStringLiteral("ist ungültig: ") + reading.message;
        }
    return {};
}

QString QuoteName(const QString& name)
{
    QString inner = name;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return kQuote + inner + kQuote;
}

} // namespace vendrana::transfer
