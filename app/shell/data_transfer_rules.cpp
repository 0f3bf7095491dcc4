#include "app/shell/data_transfer_rules.h"

#include "app/base/list_sort_keys.h"
#include "app/base/document_kinds.h"
#include "app/base/field_rules.h"
#include "app/base/keys.h"
#include "app/base/reference_rules.h"

#include "platform/text/text.h"
#include "platform/time/datetime.h"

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

void ImportRows::ReplaceLastLine(QByteArrayView line)
{
    if (lineEnds_.empty())
        return;
    lineEnds_.pop_back();
    lines_.truncate(lineEnds_.empty() ? 0 : lineEnds_.back());
    AppendLine(line);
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

QStringList OfferedTables(const QStringList& catalogueTables, const DataRights& rights)
{
    static const QStringList kNeverOffered = {QStringLiteral("Firmenstamm"), QStringLiteral("Einstellungen"),
                                              QStringLiteral("Datenexport"), QStringLiteral("Datenimport")};
    QStringList offered;
    for (const QString& table : catalogueTables) {
        if (kNeverOffered.contains(table, Qt::CaseInsensitive))
            continue;
        if (!rights.MayReadTable(table))
            continue;
        if (table.startsWith(QStringLiteral("sqlite_"), Qt::CaseInsensitive))
            continue;
        offered.append(table);
    }
    return offered;
}

QString ImportRefusal(const QString& table)
{
    struct Booked {
        const char* table;
        const char* what;  // what the rows are and which figures follow from them
        const char* where; // where they are booked
    };
    static const Booked kBooked[] = {
        {"Barzahlung", "die Zahlungen der Kasse und die Ein- und Auszahlungen, aus denen der Kassastand folgt",
         "an der Kasse und in der Bargeld-Verwaltung"},
        {"Barverkauf_Head", "Barverkäufe, die Lagerstand und Kassastand bewegen", "an der Kasse und als Barverkauf"},
        {"Barverkauf_Pos", "Positionen von Barverkäufen, die Lagerstand und Kassastand bewegen",
         "an der Kasse und als Barverkauf"},
        {"Zahlungseingang", "Zahlungen auf Rechnungen, aus denen die offenen Posten folgen",
         "in der Offene-Posten-Verwaltung"},
        {"Lager", "das Lagerjournal zu den Lagerständen", "in der Lagerverwaltung, im Wareneingang und in den Belegen"},
        {"Wareneingang", "Wareneingänge, die Lagerstand und Eingangsrechnungen bewegen", "im Wareneingang"},
        {"LogList", "das Protokoll des Programms", "vom Programm selbst"},
        {"Angebote_Pos", "Positionen von Angeboten, aus denen die Summen der Angebote folgen", "in den Angeboten"},
        {"Anfrage_Pos", "Positionen von Anfragen, aus denen die Summen der Anfragen folgen", "in den Anfragen"},
        {"Auftrag_Pos", "Positionen von Aufträgen, aus denen Summen und reservierte Mengen folgen", "in den Aufträgen"},
        {"Lieferschein_Pos", "Positionen von Lieferscheinen, die Summen und Lagerstand bewegen",
         "in den Lieferscheinen"},
        {"Rechnung_Pos", "Positionen von Rechnungen, die Summen, Lagerstand und offene Posten bewegen",
         "in den Rechnungen"},
        {"Bestellung_Pos", "Positionen von Bestellungen, aus denen Summen und bestellte Mengen folgen",
         "in den Bestellungen"},
        {"ER_Pos", "Positionen von Eingangsrechnungen, die Summen, Lagerstand und offene Posten bewegen",
         "in den Eingangsrechnungen"},
        {"Saldo", "geparkte Bons der Kasse", "an der Kasse"},
    };
    for (const Booked& booked : kBooked)
        if (table.compare(QLatin1String(booked.table), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Die Tabelle ") + QLatin1String(booked.table)
                   + QStringLiteral(" kann nicht importiert werden: Sie enthält ") + QString::fromUtf8(booked.what)
                   + QStringLiteral(".\n\rIhre Zeilen werden ") + QString::fromUtf8(booked.where)
                   + QStringLiteral(" gebucht, damit alle Beträge und Bestände zusammenpassen.");
    return QString();
}

QString ImportColumnRefusal(const QString& table, const QString& column)
{
    struct BookedColumn {
        const char* table;
        const char* column;
        const char* what;  // the figure the column holds
        const char* where; // where it is booked
    };
    static const BookedColumn kBooked[] = {
        {"Artikel", "Lagerstand", "den Lagerstand des Artikels, der aus dem Lagerjournal und den Lagerplätzen folgt",
         "in der Lagerverwaltung (Lagerbuchung, Inventur), im Wareneingang und in den Belegen"},
        {"Artikel", "Reserviert", "die Menge, die offene Aufträge noch liefern müssen", "mit den Aufträgen"},
        {"Artikel", "Bestellt", "die Menge, die offene Bestellungen noch bringen", "mit den Bestellungen"},
        {"Lagerplatz", "Lagerstand_U", "den Lagerstand des Lagerplatzes, der zum Lagerstand des Artikels gehört",
         "in der Lagerverwaltung (Lagerbuchung, Umbuchung, Inventur) und im Wareneingang"},
        {"Rechnung_Head", "Zahlung", "die Summe der Zahlungen auf die Rechnung, aus der der offene Betrag folgt",
         "in der Offene-Posten-Verwaltung"},
        {"ER_Head", "Zahlung", "die Summe der Zahlungen auf die Eingangsrechnung, aus der der offene Betrag folgt",
         "in der Offene-Posten-Verwaltung"},
    };
    // A head's totals are the sums of its positions, which no import writes.
    if (table.endsWith(QStringLiteral("_Head"), Qt::CaseInsensitive) &&
        (column.compare(QStringLiteral("Betrag"), Qt::CaseInsensitive) == 0 ||
         column.compare(QStringLiteral("Inklusive"), Qt::CaseInsensitive) == 0))
        return QStringLiteral("Das Datenfeld ") + column + QStringLiteral(" der Tabelle ") + table +
               QStringLiteral(" kann nicht importiert werden: Es enthält die Summe der Positionen des Belegs.\n\r"
                              "Sie wird in den Belegen gebucht, damit alle Beträge und Bestände zusammenpassen.");
    // An import fills the counts of the count list; what a row shows
    // besides (description, target stock, difference, value) comes from the
    // list as "Zählliste NEU" made it.
    if (table.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0
        && !QStringList{QStringLiteral("ArtNr"), QStringLiteral("Lagerplatz_I"), QStringLiteral("Inventurbestand")}
                .contains(column, Qt::CaseInsensitive))
        return QStringLiteral("Das Datenfeld ") + column + QStringLiteral(" der Tabelle Zaehlliste kann nicht importiert "
                                                                          "werden: Der Import trägt nur die gezählten "
                                                                          "Mengen (Inventurbestand) in die Zählliste ein.\n\r"
                                                                          "Die übrigen Werte kommen aus der Zählliste, "
                                                                          "die mit \"Zählliste NEU\" erstellt wurde.");
    for (const BookedColumn& booked : kBooked)
        if (table.compare(QLatin1String(booked.table), Qt::CaseInsensitive) == 0 &&
            column.compare(QLatin1String(booked.column), Qt::CaseInsensitive) == 0)
            return QStringLiteral("Das Datenfeld ") + QLatin1String(booked.column) + QStringLiteral(" der Tabelle ") +
                   QLatin1String(booked.table) + QStringLiteral(" kann nicht importiert werden: Es enthält ") +
                   QString::fromUtf8(booked.what) + QStringLiteral(".\n\rEs wird ") + QString::fromUtf8(booked.where) +
                   QStringLiteral(" gebucht, damit alle Beträge und Bestände zusammenpassen.");
    return QString();
}

QString ImportColumnsRefusal(const QString& table, const QStringList& columns)
{
    for (const QString& column : columns)
        if (QString refusal = ImportColumnRefusal(table, column); !refusal.isEmpty())
            return refusal;
    // A storage place is a named place of one article (the stock window
    // makes no other): a row without either would hold stock at no place or
    // of no article.
    if (table.compare(QStringLiteral("Lagerplatz"), Qt::CaseInsensitive) == 0
        && !(columns.contains(QStringLiteral("Lagerbezeichnung"), Qt::CaseInsensitive)
             && columns.contains(QStringLiteral("Artikelnummer"), Qt::CaseInsensitive)))
        return QStringLiteral("Die Tabelle Lagerplatz kann nur mit den Datenfeldern Lagerbezeichnung und Artikelnummer "
                              "importiert werden: Ein Lagerplatz ist der Platz eines Artikels.");
    return QString();
}

QStringList ImportTables(const QStringList& offeredTables)
{
    QStringList tables;
    for (const QString& table : offeredTables)
        if (ImportRefusal(table).isEmpty())
            tables.append(table);
    return tables;
}

bool IsWithheldColumn(const QString& table, const QString& column)
{
    // The list keys are the program's own, computed from the names; a
    // document's change mark is given by the database's triggers, its high
    // half an identity given once (an imported mark could be another head's).
    return (table.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0 &&
            column.compare(QStringLiteral("Passwort"), Qt::CaseInsensitive) == 0)
           || column.compare(QStringLiteral("Aenderung"), Qt::CaseInsensitive) == 0
           || IsListSortKeyColumn(table, column);
}

bool IsTransferColumn(const QString& table, const QString& column, const DataRights& rights)
{
    return !IsWithheldColumn(table, column) && rights.MayReadColumn(table, column);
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

bool ImportColumnNamesUpperCasedKey(const QString& table, const QString& column)
{
    const auto is = [](const QString& name, const char* wanted) {
        return name.compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
    };
    if (table.endsWith(QLatin1String("_Head"), Qt::CaseInsensitive))
        return is(column, "Kundennummer") || is(column, "LiefNr");
    if (table.endsWith(QLatin1String("_Pos"), Qt::CaseInsensitive))
        return is(column, "ArtNr");
    static const std::pair<const char*, const char*> kNaming[] = {
        {"Artikel", "Lieferant"},           {"Kunden", "Rechnungsadresse"}, {"Sonderpreislisten", "ArtNr"},
        {"Stueckliste", "Setartikel"},      {"Stueckliste", "ArtNr"},       {"Tastenbelegung", "Artikelnummer"},
        {"Lagerplatz", "Artikelnummer"},    {"Zaehlliste", "ArtNr"},        {"Einstellungen", "Touchkunde"}};
    for (const auto& [t, c] : kNaming)
        if (is(table, t) && is(column, c))
            return true;
    return false;
}

bool ImportColumnIsTypedKey(const QString& table, const QString& column)
{
    return table.compare(QStringLiteral("Artikelattribute"), Qt::CaseInsensitive) == 0
           && (column.compare(QStringLiteral("Attribut"), Qt::CaseInsensitive) == 0
               || column.compare(QStringLiteral("Wert"), Qt::CaseInsensitive) == 0);
}

bool IsKeyColumn(const QString& table, const QString& column)
{
    return table.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0
           && column.compare(QStringLiteral("Kurz"), Qt::CaseInsensitive) == 0;
}

namespace {
// Number columns without a statement of their own that hold quantities (the
// others hold amounts, rates or counters).
bool IsQuantityColumn(const QString& column)
{
    static const QStringList kQuantities = {
        QStringLiteral("Lagerstand"),    QStringLiteral("Reserviert"),    QStringLiteral("Bestellt"),
        QStringLiteral("Mindestbestand"), QStringLiteral("Menge"),        QStringLiteral("Rueckstand"),
        QStringLiteral("Liefermenge"),   QStringLiteral("Bestellmenge"),  QStringLiteral("Zugang"),
        QStringLiteral("Abgang"),        QStringLiteral("Lagerstand_A"),  QStringLiteral("Lagerstand_UL"),
        QStringLiteral("Lagerstand_U"),  QStringLiteral("Inventurbestand"), QStringLiteral("Sollbestand"),
        QStringLiteral("Differenz"),     QStringLiteral("Mindestmenge")};
    return kQuantities.contains(column, Qt::CaseInsensitive);
}

// The minimum stock of an article that keeps no stock, as the article
// window stores it in place of a number.
bool IsNoStockKeeping(const QString& table, const QString& column, QByteArrayView value)
{
    return value == "kein Bestand" && table.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0
           && column.compare(QStringLiteral("Mindestbestand"), Qt::CaseInsensitive) == 0;
}

// The least value of a column that holds a whole number the programs count
// (an invoice's dunning level from 0, a till key's number from 1); -1 for
// every other column.
int WholeNumberFrom(const QString& table, const QString& column)
{
    if (table.compare(QStringLiteral("Rechnung_Head"), Qt::CaseInsensitive) == 0
        && column.compare(QStringLiteral("Mahnstufe"), Qt::CaseInsensitive) == 0)
        return 0;
    if (table.compare(QStringLiteral("Tastenbelegung"), Qt::CaseInsensitive) == 0
        && column.compare(QStringLiteral("Nummer"), Qt::CaseInsensitive) == 0)
        return 1;
    return -1;
}

// A document head's status.
bool IsStatusColumn(const QString& table, const QString& column)
{
    return column.compare(QStringLiteral("Status"), Qt::CaseInsensitive) == 0
           && table.endsWith(QStringLiteral("_Head"), Qt::CaseInsensitive);
}

bool IsUserTable(const QString& table)
{
    return table.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0;
}

// The day of a document or of a note, which the windows take from a date
// field (DayMask).
bool IsDayColumn(const QString& table, const QString& column)
{
    return column.compare(QStringLiteral("Datum"), Qt::CaseInsensitive) == 0
           && (table.endsWith(QStringLiteral("_Head"), Qt::CaseInsensitive)
               || table.compare(QStringLiteral("Notizen"), Qt::CaseInsensitive) == 0);
}

// A partner's VAT treatment (the customer and supplier windows' combo box).
bool IsVatTreatmentColumn(const QString& table, const QString& column)
{
    return column.compare(QStringLiteral("MwstBerechnung"), Qt::CaseInsensitive) == 0
           && (table.compare(QStringLiteral("Kunden"), Qt::CaseInsensitive) == 0
               || table.compare(QStringLiteral("Lieferanten"), Qt::CaseInsensitive) == 0);
}

// A number exactly as the programs store it ("-12", "2.50"): kept as it is.
bool IsStoredForm(QByteArrayView value)
{
    if (value.contains(',') || !IsStoredNumber(value))
        return false;
    // "-0" and "-0.00" are 0.
    return !(value.startsWith('-') && std::all_of(value.begin() + 1, value.end(), [](char c) { return c == '0' || c == '.'; }));
}
} // namespace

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

ImportFieldReading ReadImportField(const QString& table, const QString& column, bool key, QByteArrayView value,
                                   const FieldDecimals& decimals)
{
    return ImportColumnReader(table, column, key, decimals).Read(value);
}

ImportColumnReader::ImportColumnReader(const QString& table, const QString& column, bool key,
                                       const FieldDecimals& decimals)
    : column_(column), key_(key), decimals_(decimals)
{
    if (IsVatTreatmentColumn(table, column))
        kind_ = Kind::VatTreatment;
    else if (IsStatusColumn(table, column))
        kind_ = Kind::Status;
    else if (IsUserTable(table) && column.compare(QStringLiteral("VK"), Qt::CaseInsensitive) == 0)
        kind_ = Kind::UserSalesperson;
    else if (IsUserTable(table) && column.compare(QStringLiteral("Berechtigungen"), Qt::CaseInsensitive) == 0)
        kind_ = Kind::UserRights;
    else if ((least_ = WholeNumberFrom(table, column)) >= 0)
        kind_ = Kind::WholeNumber;
    else if (IsDayColumn(table, column))
        kind_ = Kind::Day;
    number_ = IsNumberColumn(table, column);
    noStockKeeping_ = IsNoStockKeeping(table, column, "kein Bestand");
    // The column's own statement, else one of its kind. The import carries
    // stored figures: an empty field stays empty where the readers take it
    // as 0. Into a table the import writes, a value the column's window
    // demands is demanded and a 0 it refuses is refused (a component of
    // quantity 0, a product group without its VAT rate).
    const FieldRule* own = number_ ? FieldRuleOf(table, column) : nullptr;
    own_ = own != nullptr;
    rule_ = own ? *own
                : FieldRule{"", "", "", IsQuantityColumn(column) ? FieldKind::Quantity : FieldKind::Money,
                            SignRule::Any, EmptyMeans::Kept, true, {}};
    if (!own || !ImportRefusal(table).isEmpty()) {
        rule_.zeroAllowed = true;
        rule_.empty = EmptyMeans::Kept;
    } else if (rule_.empty == EmptyMeans::Zero) {
        rule_.empty = EmptyMeans::Kept;
    }
}

ImportFieldReading ImportColumnReader::Read(QByteArrayView value) const
{
    // Checked for every field of every record: the text is put together
    // only for a field that fails.
    ImportFieldReading read;
    const QString& column = column_;
    const auto field = [&column] { return QStringLiteral("Datenfeld ") + column + QLatin1Char(' '); };
    if (value.contains('\0')) {
        read.problem = field() + QStringLiteral("enthält ein Nullzeichen (NUL)");
        return read;
    }
    if (value.size() > kMaxImportFieldBytes) {
        read.problem = field() + QStringLiteral("ist länger als ") + QString::number(kMaxImportFieldBytes)
                       + QStringLiteral(" Zeichen");
        return read;
    }
    const bool blank = value.trimmed().isEmpty();
    if (key_ && blank) {
        read.problem = field() + QStringLiteral("ist leer");
        return read;
    }
    switch (kind_) {
    case Kind::VatTreatment:
        if (blank)
            break;
        {
            // One of the partner window's three treatments, stored as it
            // writes them: the readers compare them exactly.
            const QString text = platform::FromWindows1252(value.toByteArray());
            const QString stored = StoredVatTreatment(text);
            if (stored.isEmpty())
                read.problem = VatTreatmentRefusal(column, text.trimmed());
            else if (stored != text)
                read.stored = platform::ToWindows1252(stored);
            return read;
        }
    case Kind::Status:
        if (blank)
            break;
        {
            // A document's status as the programs write it: the lists, the
            // open items and the follow-up documents compare it exactly.
            const QString text = platform::FromWindows1252(value.toByteArray());
            for (const DocumentStatus status :
                 {DocumentStatus::Open, DocumentStatus::Done, DocumentStatus::PartlyDelivered})
                if (SameKey(text, DocumentStatusText(status))) {
                    if (DocumentStatusText(status) != text)
                        read.stored = DocumentStatusText(status).toLatin1();
                    return read;
                }
            read.problem = QStringLiteral("Im Feld \"") + column + QStringLiteral("\" ist \"") + text.trimmed()
                           + QStringLiteral("\" nicht zulässig: erlaubt sind \"offen\", \"erledigt\" und "
                                            "\"teilgeliefert\".");
            return read;
        }
    case Kind::UserSalesperson:
        // The salesperson box of the user window: 1 ticked, 0 not.
        if (value != "0" && value != "1" && !value.isEmpty())
            read.problem = QStringLiteral("Im Feld \"VK\" ist \"") + platform::FromWindows1252(value.toByteArray())
                           + QStringLiteral("\" nicht zulässig: erlaubt sind 0 (kein Verkäufer) und 1 (Verkäufer).");
        return read;
    case Kind::UserRights:
        // The user window's eight right boxes, one digit each.
        if (value.size() > 8 || !std::all_of(value.begin(), value.end(), [](char c) { return c == '0' || c == '1'; }))
            read.problem = QStringLiteral("Im Feld \"Berechtigungen\" ist \"")
                           + platform::FromWindows1252(value.toByteArray())
                           + QStringLiteral("\" nicht zulässig: erlaubt sind bis zu acht Ziffern 0 oder 1, "
                                            "eine je Berechtigung.");
        return read;
    case Kind::WholeNumber:
        if (blank)
            break;
        {
            // A dunning level, a till key's number: whole numbers as the
            // programs count them.
            const QByteArray digits = value.trimmed().toByteArray();
            const bool whole = digits.size() <= 9
                               && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
            if (!whole || digits.toInt() < least_)
                read.problem = QStringLiteral("Im Feld \"") + column + QStringLiteral("\" ist \"")
                               + platform::FromWindows1252(digits)
                               + QStringLiteral("\" nicht zulässig: erlaubt ist eine ganze Zahl ab ")
                               + QString::number(least_) + QStringLiteral(".");
            else if (QByteArray::number(digits.toInt()) != value)
                read.stored = QByteArray::number(digits.toInt());
            return read;
        }
    case Kind::Day:
        if (blank)
            break;
        {
            // A day as the windows' date fields store it: nothing else is
            // ever found by the lists, the due days and the evaluations.
            const QString text = platform::FromWindows1252(value.toByteArray()).trimmed();
            const platform::DateValue day = platform::ParseDateTime(platform::DayMask, text);
            if (day == platform::InvalidDate)
                read.problem = QStringLiteral("Im Feld \"") + column + QStringLiteral("\" ist \"") + text
                               + QStringLiteral("\" nicht zulässig: erlaubt ist ein Tag in der Form TT.MM.JJJJ "
                                                "(zum Beispiel 31.12.2026).");
            else if (text.toLatin1() != value)
                read.stored = text.toLatin1();
            return read;
        }
    case Kind::Other:
        break;
    }
    if (!number_ || (noStockKeeping_ && value == "kein Bestand"))
        return read;
    return ReadNumber(value);
}

ImportFieldReading ImportColumnReader::ReadNumber(QByteArrayView value) const
{
    ImportFieldReading read;
    if (value.isEmpty() && rule_.empty == EmptyMeans::Kept)
        return read;
    // Most numbers of a column without a statement of its own stand as
    // stored, within twelve digits before the point, and not as the
    // ambiguous "1.234": they are kept without reading them further.
    if (!own_ && IsStoredForm(value)) {
        const qsizetype point = value.indexOf('.');
        const qsizetype integerDigits = (point < 0 ? value.size() : point) - (value.startsWith('-') ? 1 : 0);
        const bool ambiguous = point >= 0 && value.size() - point - 1 == 3 && DecimalsOf(rule_, decimals_) < 3;
        if (integerDigits <= 12 && !ambiguous)
            return read;
    }
    constexpr std::size_t kRememberedReadings = 4096;
    const std::string_view text(value.data(), static_cast<std::size_t>(value.size()));
    if (const auto it = readings_.find(text); it != readings_.end())
        return it->second;
    read = ReadTypedNumber(value);
    if (readings_.size() < kRememberedReadings)
        readings_.emplace(std::string(text), read);
    return read;
}

ImportFieldReading ImportColumnReader::ReadTypedNumber(QByteArrayView value) const
{
    ImportFieldReading read;
    const QString& column = column_;
    // No number is this long: the message shows its beginning.
    constexpr qsizetype kShown = 40;
    QString text = platform::FromWindows1252(value.first(std::min(value.size(), kShown)).toByteArray());
    if (value.size() > kShown)
        text += QStringLiteral("…");
    const FieldReading reading = ReadTypedField(text, rule_, decimals_, column);
    switch (reading.outcome) {
    case FieldReading::Outcome::Refused:
        read.problem = reading.message;
        return read;
    case FieldReading::Outcome::Empty:
        return read;
    case FieldReading::Outcome::Rounded:
        // More decimals than the settings keep: a window asks whether to
        // round, the import cannot ask and stores no figure the windows
        // would not have stored.
        read.problem = QStringLiteral("Im Feld \"") + column + QStringLiteral("\" ist \"") + text.trimmed()
                       + QStringLiteral("\" nicht zulässig: eingestellt sind höchstens ")
                       + QString::number(DecimalsOf(rule_, decimals_)) + QStringLiteral(" Nachkommastellen.");
        return read;
    case FieldReading::Outcome::Value:
        break;
    }
    // A column with a statement of its own holds its one stored form, the
    // one the windows store ("2.5" and "2,50" as "2.50"), so that an export
    // imported again holds the bytes the windows would have written; the
    // others keep a number already standing as stored.
    if (own_ || !IsStoredForm(value)) {
        QByteArray stored = reading.StoredText(DecimalsOf(rule_, decimals_)).toLatin1();
        if (stored != value)
            read.stored = std::move(stored);
    }
    return read;
}

QString ImportFieldProblem(const QString& table, const QString& column, bool key, QByteArrayView value,
                           const FieldDecimals& decimals)
{
    return ReadImportField(table, column, key, value, decimals).problem;
}

QString QuoteName(const QString& name)
{
    QString inner = name;
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return kQuote + inner + kQuote;
}

} // namespace vendrana::transfer
