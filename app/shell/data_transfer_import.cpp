// The import of records into a table: each record checked by the rules the
// windows keep (keys, references, row rules, EANs, stock keeping, statuses,
// links, users) and written in one transaction. The offer of tables and
// columns, the export and the reading of the file stand in
// data_transfer_store.cpp.
#include "app/shell/data_transfer_store.h"
#include "app/base/list_sort_keys.h"
#include "app/base/count_difference.h"
#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/base/keys.h"
#include "app/base/reference_rules.h"
#include "app/shell/bill_of_materials_rule.h"
#include "app/shell/data_transfer_rules.h"
#include "app/shell/data_transfer_tables.h"
#include "app/shell/import_reference_checks.h"
#include "app/shell/imported_status.h"
#include "app/shell/messages.h"
#include "app/shell/number_counter_store.h"
#include "app/shell/reference_store.h"
#include "app/shell/stock_keeping_start.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/reads.h"
#include "platform/db/sql_keys.h"
#include "platform/db/stored_rows.h"
#include "platform/text/money.h"
#include "platform/text/text.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vendrana::transfer {

namespace db = platform::db;

namespace {
// A record's key as it is stored and looked up: by the one key rule
// (UpperKey where the table keeps its keys in upper case, else TypedKey),
// in the records' encoding.
QByteArray StoredKey(const ImportRows& records, QByteArrayView key, bool upper)
{
    const QString text = records.Decode(key);
    return records.Encode(upper ? UpperKey(text) : TypedKey(text));
}

// The form in which keys are compared (SameKey): upper case by the one key
// rule, in the records' encoding. A key stored in upper case is its own
// compared form. A document head's number is compared as the desk compares
// it (ComparedDocumentNumber): "007" is the head numbered 7.
QByteArray ComparedKey(const ImportRows& records, QByteArrayView storedKey, bool upper, bool documentNumber)
{
    if (documentNumber)
        return records.Encode(UpperKey(ComparedDocumentNumber(records.Decode(storedKey))));
    if (upper)
        return storedKey.toByteArray();
    return records.Encode(UpperKey(records.Decode(storedKey)));
}

// Whether the key an import looks rows up by is a document head's number.
bool KeyIsDocumentNumber(const QString& table, const QString& keyColumn)
{
    if (keyColumn.compare(QStringLiteral("BelegNr"), Qt::CaseInsensitive) != 0)
        return false;
    const auto& kinds = DocumentKindTable();
    return std::any_of(kinds.begin(), kinds.end(), [&](const DocumentKindInfo& info) {
        return table.compare(info.HeadTable(), Qt::CaseInsensitive) == 0;
    });
}

// The keys of a table's rows, and those added while importing, in the
// records' encoding, met by the one key rule: a record's key finds the row
// whose key is the same in upper case ("obst" the group "Obst"), whatever
// case the table keeps its keys in, and the row is then changed under its
// key as stored. In the code page a stored key with a character the code
// page lacks matches no record.
class KeySet {
public:
    bool Read(int connection, const QString& table, const QString& keyColumn, const ImportRows& records,
              bool documentNumber, QString* error)
    {
        db::Query q = db::QueryDatabase(connection, QStringLiteral("SELECT ") + QuoteName(keyColumn) +
                                                        QStringLiteral(" FROM ") + QuoteName(table));
        while (q.NextRow()) {
            const QString key = q.ColumnText(0);
            if (!records.Utf8()
                && !std::all_of(key.cbegin(), key.cend(), [](QChar c) { return platform::Windows1252Byte(c) >= 0; }))
                continue;
            const QByteArray stored = records.Encode(key);
            const QByteArray compared =
                records.Encode(UpperKey(documentNumber ? ComparedDocumentNumber(key) : key));
            // The first row of a key is the one the windows find.
            if (!Find(compared))
                AddCopy(compared, stored);
        }
        if (!q.ok()) {
            *error = q.error();
            return false;
        }
        return true;
    }
    // The key as stored of the row that `compared` meets; none when no row does.
    std::optional<QByteArrayView> Find(QByteArrayView compared) const
    {
        const int key = compared_.Find(View(compared));
        if (key < 0)
            return std::nullopt;
        return stored_[static_cast<std::size_t>(key)];
    }
    // Room for `count` keys more than the set holds, made at once.
    void Reserve(qsizetype count)
    {
        const qsizetype keys = std::min<qsizetype>(compared_.Count() + count, INT_MAX / 2);
        compared_.Reserve(static_cast<int>(keys));
        stored_.reserve(static_cast<std::size_t>(keys));
    }
    // A key whose bytes outlive the set (its own compared form).
    void Add(QByteArrayView key) { Put(key, key); }
    void AddCopy(QByteArrayView compared, QByteArrayView stored)
    {
        // A byte array's bytes stay where they are when the list grows.
        kept_.append(stored.toByteArray());
        Put(compared, kept_.constLast());
    }

private:
    static std::string_view View(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }
    void Put(QByteArrayView compared, QByteArrayView stored)
    {
        bool made = false;
        const int key = compared_.Insert(View(compared), &made);
        if (made)
            stored_.push_back(stored);
        else
            stored_[static_cast<std::size_t>(key)] = stored;
    }

    // The compared forms, numbered once in an index of their bytes (no
    // allocation per key), and per number the key as stored.
    db::StoredKeyIndex compared_;
    std::vector<QByteArrayView> stored_;
    QList<QByteArray> kept_;
};
} // namespace

namespace {
// Rules over two fields of a record that its window applies: a component of
// a bill of materials meets the set window's rules (CheckBomComponent: not
// the set itself, not twice in one set, no cycle; records of the file
// written before count as stored); a special price list holds one price per
// article (the special-price window changes that price; an import adds no
// second one, also not two of one file), and a record of a list already
// stored joins it under the list's key as stored ("vip" the list "VIP"), so
// that the list is one list in the window.
class RowRules {
public:
    RowRules(int connection, const QString& table, const QStringList& header, const ImportRows& records)
        : connection_(connection), records_(records), header_(header)
    {
        const auto is = [](const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; };
        const auto at = [&](const char* column) {
            for (int i = 0; i < header.size(); ++i)
                if (is(header[i], column))
                    return i;
            return -1;
        };
        if (is(table, "Stueckliste")) {
            set_ = at("Setartikel");
            component_ = at("ArtNr");
        } else if (is(table, "Sonderpreislisten")) {
            list_ = at("Preisliste");
            article_ = at("ArtNr");
        }
    }

    // Checks the record and puts the stored list key in place (kept until
    // the next call). The German refusal of a record that breaks a rule (""
    // none), naming the field; a failed read sets `error`.
    QString Take(std::vector<QByteArrayView>& fields, QString* error)
    {
        if (set_ >= 0 && component_ >= 0) {
            const QString set = UpperKey(records_.Decode(fields[static_cast<std::size_t>(set_)]));
            const QString component = UpperKey(records_.Decode(fields[static_cast<std::size_t>(component_)]));
            const BomComponentCheck check = CheckBomComponent(connection_, set, component, true);
            if (!check.ok) {
                *error = check.error;
                return QString();
            }
            if (check.problem == BomComponentProblem::OwnComponent)
                return BomComponentRefusal(check.problem, set, component);
            if (check.problem != BomComponentProblem::None)
                return QStringLiteral("Im Feld \"") + header_[component_] + QStringLiteral("\" ist \"") + component
                       + QStringLiteral("\" nicht zulässig: ") + BomComponentRefusal(check.problem, set, component);
        }
        if (list_ >= 0 && article_ >= 0) {
            QByteArrayView& listField = fields[static_cast<std::size_t>(list_)];
            const QString list = TypedKey(records_.Decode(listField));
            const QString article = UpperKey(records_.Decode(fields[static_cast<std::size_t>(article_)]));
            bool ok = true;
            const QString found = db::QueryValue(
                connection_,
                QStringLiteral("SELECT Preisliste FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste"))
                    + QStringLiteral(" AND ArtNr = ? LIMIT 1"),
                {list, article}, QString(), &ok);
            if (!ok) {
                *error = db::LastDatabaseError(connection_);
                return QString();
            }
            if (!found.isEmpty())
                return QStringLiteral("Der Artikel \"") + article + QStringLiteral("\" hat in der Preisliste \"") + found
                       + QStringLiteral("\" bereits einen Sonderpreis. Bitte ändern Sie ihn in den Sonder-Preislisten.");
            // The list as its first row spells it, as the window finds it.
            const QString stored = db::QueryValue(
                connection_,
                QStringLiteral("SELECT Preisliste FROM Sonderpreislisten WHERE ") + db::SameKeySql(QStringLiteral("Preisliste"))
                    + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                {list}, QString(), &ok);
            if (!ok) {
                *error = db::LastDatabaseError(connection_);
                return QString();
            }
            const QString key = stored.isEmpty() ? list : stored;
            if (key != records_.Decode(listField)) {
                storedList_ = records_.Encode(key);
                listField = storedList_;
            }
        }
        return QString();
    }

private:
    int connection_;
    const ImportRows& records_;
    QStringList header_;
    int set_ = -1;
    int component_ = -1;
    int list_ = -1;
    int article_ = -1;
    QByteArray storedList_;
};
} // namespace

namespace {
// The document numbers of imported heads: the kind's counter is raised to
// the highest of them inside the import's transaction, so that the desk
// gives no later document a number an imported one has.
class ImportedNumbers {
public:
    ImportedNumbers(const QString& table, const QStringList& header)
    {
        for (const DocumentKindInfo& info : DocumentKindTable())
            if (table.compare(info.HeadTable(), Qt::CaseInsensitive) == 0) {
                kind_ = info.kind;
                hasKind_ = true;
            }
        for (int i = 0; hasKind_ && i < header.size(); ++i)
            if (header[i].compare(QStringLiteral("BelegNr"), Qt::CaseInsensitive) == 0)
                column_ = i;
    }

    // What refuses the record: a number the counter would be raised to
    // above the highest counter (AskedNumberAboveHighest); empty otherwise.
    QString Refusal(const ImportRows& records, const std::vector<QByteArrayView>& fields) const
    {
        if (column_ < 0)
            return QString();
        const QString number = records.Decode(fields[static_cast<std::size_t>(column_)]);
        if (!AskedNumberAboveHighest(number))
            return QString();
        return QStringLiteral("Im Feld \"BelegNr\" ist \"") + number
               + QStringLiteral("\" nicht zulässig: die höchste Belegnummer, die vergeben werden kann, ist ")
               + QString::number(kHighestAskedNumber) + QStringLiteral("!");
    }

    void Take(const ImportRows& records, const std::vector<QByteArrayView>& fields)
    {
        if (column_ >= 0)
            highest_ = std::max(highest_, LeadingInteger(records.Decode(fields[static_cast<std::size_t>(column_)])));
    }

    bool RaiseCounter(int connection, QString* error) const
    {
        return !hasKind_ || highest_ <= 0 || RaiseNumberCounter(connection, kind_, highest_, error);
    }

private:
    // A kind and a flag rather than std::optional: GCC's optimiser warns
    // (maybe-uninitialized) on an optional enum read here.
    DocumentKind kind_{};
    bool hasKind_ = false;
    int column_ = -1;
    qint64 highest_ = 0;
};

// Changes the one row of a one-row table to the one record (or creates the
// row when the table is empty).
bool ImportIntoOneRowTable(int connection, const QString& table, const QStringList& header, const ImportRows& records,
                           ImportResult& result)
{
    if (records.size() != 1) {
        result.failedRecord = records.size() > 1 ? 1 : -1;
        result.error = QStringLiteral("Die Tabelle ") + table
                       + QStringLiteral(" hat genau eine Zeile: die Importdatei darf nur einen Datensatz enthalten.");
        return false;
    }
    const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(table));
    if (!count.ok) {
        result.error = count.error;
        return false;
    }
    const qint64 rows = count.count;
    QString sql;
    if (rows == 0) {
        sql = QStringLiteral("INSERT INTO ") + QuoteName(table) + QStringLiteral(" (") + JoinQuoted(header)
              + QStringLiteral(") VALUES (") + QStringList(header.size(), QStringLiteral("?")).join(QLatin1Char(','))
              + QLatin1Char(')');
    } else {
        QStringList sets;
        for (const QString& column : header)
            sets.append(QuoteName(column) + QStringLiteral(" = ?"));
        sql = QStringLiteral("UPDATE ") + QuoteName(table) + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "));
    }
    result.sql = sql;
    db::Statement statement = db::PrepareStatement(connection, sql);
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    records.SplitRecord(0, fields, scratch);
    if (!statement.ok() || static_cast<qsizetype>(fields.size()) != header.size()
        || !(records.Utf8() ? statement.RunUtf8(fields.data(), static_cast<int>(fields.size()))
                            : statement.RunWindows1252(fields.data(), static_cast<int>(fields.size())))) {
        result.failedRecord = 0;
        result.error = statement.ok() ? db::LastDatabaseError(connection) : statement.error();
        return false;
    }
    result.done = 1;
    return true;
}
} // namespace

namespace {
// Fills the counts of the count list ("Inventur Eingabe" for many rows at
// once): each record names a row of the list by its article and, where the
// file has the column, its place (by the one key rule), and its count and
// the difference to the row's target stock are stored in that row, as the
// stocktaking window stores them. A record naming no row of the list, or an
// article listed at several places without the place, is refused; no row is
// ever added. Inside the caller's transaction.
bool ImportIntoCountList(int connection, const QStringList& header, const ImportRows& records, ImportResult& result)
{
    const auto at = [&](const char* column) {
        for (int i = 0; i < header.size(); ++i)
            if (header[i].compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    const int articleField = at("ArtNr");
    const int placeField = at("Lagerplatz_I");
    const int countField = at("Inventurbestand");
    if (articleField < 0 || countField < 0) {
        result.error = QStringLiteral("In die Zählliste werden die gezählten Mengen mit den Datenfeldern ArtNr und "
                                      "Inventurbestand importiert (und Lagerplatz_I, wo ein Artikel an mehreren "
                                      "Lagerplätzen gezählt wird).");
        return false;
    }
    const QString table = QStringLiteral("Zaehlliste");
    ReferenceChecks references(connection, table, header, records);
    const auto noStoredValue = [](const QString&, QString*) -> std::optional<QString> { return std::nullopt; };
    const QString update = QStringLiteral("UPDATE Zaehlliste SET Inventurbestand = ?, Differenz = ? WHERE rowid = ?");
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total; ++i) {
        records.SplitRecord(static_cast<std::size_t>(i), fields, scratch);
        if (fields.size() != static_cast<std::size_t>(header.size())) {
            result.failedRecord = i;
            result.error = QStringLiteral("falsche Anzahl Datenfelder");
            return false;
        }
        QString problem;
        if (!references.Take(static_cast<std::size_t>(i), fields, noStoredValue, &problem, &result.error)) {
            result.failedRecord = i;
            if (result.error.isEmpty())
                result.error = problem;
            return false;
        }
        const QString article = UpperKey(records.Decode(fields[static_cast<std::size_t>(articleField)]));
        const QString place = placeField >= 0 ? TypedKey(records.Decode(fields[static_cast<std::size_t>(placeField)]))
                                              : QString();
        const QString counted = records.Decode(fields[static_cast<std::size_t>(countField)]).trimmed();
        QString sql = QStringLiteral("SELECT rowid, Sollbestand FROM Zaehlliste WHERE ArtNr = ?");
        db::Params params{article};
        if (placeField >= 0) {
            sql += QStringLiteral(" AND ") + db::SameKeySql(QStringLiteral("COALESCE(Lagerplatz_I, '')"));
            params << place;
        }
        sql += QStringLiteral(" ORDER BY rowid LIMIT 2");
        std::vector<std::pair<QString, QString>> rows;
        {
            db::Query q = db::QueryDatabase(connection, sql, params);
            while (q.NextRow())
                rows.emplace_back(q.ColumnText(0), q.ColumnText(1));
            if (!q.ok()) {
                result.sql = sql;
                result.failedRecord = i;
                result.error = q.error();
                return false;
            }
        }
        if (rows.size() != 1) {
            result.failedRecord = i;
            if (rows.empty() && placeField >= 0)
                result.error = QStringLiteral("Der Artikel \"") + article + QStringLiteral("\" steht mit dem Lagerplatz \"")
                               + place + QStringLiteral("\" nicht in der Zählliste.");
            else if (rows.empty())
                result.error = QStringLiteral("Im Feld \"") + header[articleField] + QStringLiteral("\" ist \"") + article
                               + QStringLiteral("\" nicht zulässig: Dieser Artikel steht nicht in der Zählliste.");
            else
                result.error = QStringLiteral("Der Artikel \"") + article
                               + QStringLiteral("\" steht mit mehreren Lagerplätzen in der Zählliste: Bitte geben Sie "
                                                "im Feld \"Lagerplatz_I\" den Lagerplatz an.");
            return false;
        }
        if (counted.isEmpty()) {
            result.failedRecord = i;
            result.error = QStringLiteral("Bitte im Feld \"") + header[countField] + QStringLiteral("\" einen Wert angeben!");
            return false;
        }
        // The count as read is in its stored form: the difference takes its decimals.
        const qsizetype point = counted.indexOf(QLatin1Char('.'));
        const int decimals = point < 0 ? 0 : static_cast<int>(counted.size() - point - 1);
        const QString difference = SignedCountDifference(platform::Money::ReadStored(counted),
                                                         platform::Money::ReadStored(rows.front().second), decimals);
        result.sql = update;
        if (db::ExecuteUpdateOfOneRow(connection, update, {counted, difference, rows.front().first})
            != db::RowUpdate::Changed) {
            result.failedRecord = i;
            result.error = db::LastDatabaseError(connection);
            return false;
        }
        ++result.done;
    }
    return true;
}
} // namespace

MarksRead ReadImportMarks(int connection, const QString& table, const QStringList& header, const ImportRows& records)
{
    MarksRead read;
    read.existing.assign(records.size(), false);
    // A table whose rows are not looked up by key marks nothing: that is done.
    read.ok = true;
    // Counts only fill rows of the count list (ImportIntoCountList).
    if (table.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0) {
        read.existing.assign(records.size(), true);
        return read;
    }
    if (!ImportLooksUpKey(table) || header.isEmpty())
        return read;
    if (IsOneRowTable(table)) {
        // The one row is changed, whatever the record's first field.
        const db::CountRead count = db::CountRows(connection, QStringLiteral("SELECT COUNT(*) FROM ") + QuoteName(table));
        if (!count.ok) {
            read.ok = false;
            read.error = count.error;
            return read;
        }
        const bool present = count.count > 0;
        read.existing.assign(records.size(), present);
        return read;
    }
    KeySet keys;
    const bool documentNumber = KeyIsDocumentNumber(table, header[0]);
    if (!keys.Read(connection, table, header[0], records, documentNumber, &read.error)) {
        read.ok = false;
        return read;
    }
    const bool upper = ImportKeyIsUpperCase(table, header[0]);
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    for (std::size_t i = 0; i < records.size(); ++i) {
        records.SplitRecord(i, fields, scratch);
        if (fields.empty())
            continue;
        // A record whose key an earlier record of the file brings changes
        // the row that record makes, as the import then does.
        const QByteArray stored = StoredKey(records, fields[0], upper);
        const QByteArray compared = ComparedKey(records, stored, upper, documentNumber);
        read.existing[i] = keys.Find(compared).has_value();
        if (!read.existing[i])
            keys.AddCopy(compared, stored);
    }
    return read;
}

namespace {

// The EANs of the stored articles, read once inside the import's
// transaction and kept up with every record it takes: an EAN names one
// article (a scan at the till finds one), and a query for each of many
// thousand records would cost the import a statement each. Holders in the
// order of their rows, as `ArticleHoldingEan` finds them. Numbers and EANs
// are kept in the records' encoding, each numbered once in an index of
// their bytes: sets of many thousand strings made per record cost the
// import more than its inserts.
class EanHolders {
public:
    explicit EanHolders(const ImportRows& records) : records_(records) {}

    bool Read(int connection, qsizetype records, QString* error)
    {
        db::Query q = db::QueryDatabase(
            connection, QStringLiteral("SELECT Artikelnummer, EAN FROM Artikel WHERE EAN <> '' ORDER BY rowid"));
        while (q.NextRow()) {
            const QString number = q.ColumnText(0);
            const QString ean = q.ColumnText(1);
            // An EAN the records' encoding cannot hold is no record's EAN.
            if (Encodable(ean))
                Take(StoredNumber(number), records_.Encode(ean));
        }
        if (!q.ok()) {
            *error = q.error().isEmpty() ? db::LastDatabaseError(connection) : q.error();
            return false;
        }
        const int room = static_cast<int>(std::min<qsizetype>(numbers_.Count() + records, INT_MAX / 2));
        numbers_.Reserve(room);
        eans_.Reserve(room);
        return true;
    }
    // The EAN article `number` holds ("" none).
    QByteArrayView Of(QByteArrayView number) const
    {
        const int n = numbers_.Find(View(number));
        const int e = n < 0 ? -1 : eanOf_[static_cast<std::size_t>(n)];
        return e < 0 ? QByteArrayView() : Bytes(eans_.Key(static_cast<std::uint32_t>(e)));
    }
    // An article other than `number` holding `ean`; none for an empty one.
    std::optional<QString> OtherHolder(QByteArrayView ean, QByteArrayView number) const
    {
        const int e = ean.isEmpty() ? -1 : eans_.Find(View(ean));
        if (e < 0)
            return std::nullopt;
        const int n = numbers_.Find(View(number));
        const int first = firstHolder_[static_cast<std::size_t>(e)];
        if (first >= 0 && first != n)
            return Shown(first);
        if (const auto more = moreHolders_.find(e); more != moreHolders_.end())
            for (const int holder : more->second)
                if (holder != n)
                    return Shown(holder);
        return std::nullopt;
    }
    // Article `number` holds `ean` from now on (and no longer its former one).
    void Take(QByteArrayView number, QByteArrayView ean)
    {
        const int n = numbers_.Insert(View(number));
        if (static_cast<std::size_t>(n) >= eanOf_.size())
            eanOf_.resize(static_cast<std::size_t>(n) + 1, -1);
        const int e = ean.isEmpty() ? -1 : eans_.Insert(View(ean));
        if (e >= 0 && static_cast<std::size_t>(e) >= firstHolder_.size())
            firstHolder_.resize(static_cast<std::size_t>(e) + 1, -1);
        int& former = eanOf_[static_cast<std::size_t>(n)];
        if (former == e)
            return;
        if (former >= 0)
            Remove(former, n);
        former = e;
        if (e < 0)
            return;
        int& first = firstHolder_[static_cast<std::size_t>(e)];
        if (first < 0)
            first = n;
        else
            moreHolders_[e].push_back(n);
    }

private:

    static std::string_view View(QByteArrayView bytes) { return {bytes.data(), static_cast<std::size_t>(bytes.size())}; }
    static QByteArrayView Bytes(std::string_view bytes) { return {bytes.data(), static_cast<qsizetype>(bytes.size())}; }
    // Article `number` no longer holds EAN `ean`.
    void Remove(int ean, int number)
    {
        const auto more = moreHolders_.find(ean);
        if (more != moreHolders_.end())
            std::erase(more->second, number);
        int& first = firstHolder_[static_cast<std::size_t>(ean)];
        if (first != number)
            return;
        first = -1;
        if (more != moreHolders_.end() && !more->second.empty()) {
            first = more->second.front();
            more->second.erase(more->second.begin());
        }
    }
    bool Encodable(const QString& text) const
    {
        return records_.Utf8()
               || std::all_of(text.cbegin(), text.cend(), [](QChar c) { return platform::Windows1252Byte(c) >= 0; });
    }
    // A stored number as the records spell it; one they cannot spell is kept
    // under a NUL and its place among the names (no field holds a NUL).
    QByteArray StoredNumber(const QString& number)
    {
        if (Encodable(number))
            return records_.Encode(number);
        names_.append(number);
        return QByteArray(1, '\0') + QByteArray::number(names_.size() - 1);
    }
    QString Shown(int number) const
    {
        const QByteArrayView holder = Bytes(numbers_.Key(static_cast<std::uint32_t>(number)));
        if (holder.startsWith('\0'))
            return names_.value(holder.sliced(1).toByteArray().toInt());
        return records_.Decode(holder);
    }

    const ImportRows& records_;
    QStringList names_;
    db::StoredKeyIndex numbers_;
    db::StoredKeyIndex eans_;
    std::vector<int> eanOf_;       // per number its EAN (-1 none)
    // Per EAN the articles holding it, in the order of their rows: the
    // first, and the seldom further ones.
    std::vector<int> firstHolder_;
    std::unordered_map<int, std::vector<int>> moreHolders_;
};

} // namespace

namespace {
// The columns of an import its record steps look at, found once per file by
// the table's and the columns' names.
struct ImportColumns {
    int count = 0;
    bool lookUp = false; // rows are looked up by the first column's key
    bool upper = false;  // that key is kept in upper case
    bool documentNumber = false; // that key is a document head's number (KeyIsDocumentNumber)
    // The other columns that name a row by an upper-cased key (the first
    // too where it is no key the import looks rows up by).
    std::vector<int> naming;
    std::vector<int> typedKeys;
    int eanColumn = -1;
    // A variant's attribute name and value are keys: a record naming a
    // stored row by the key rule ("farbe", "Rot" for "Farbe", "rot") is that
    // row, never a second spelling of it, as the variant popup stores them.
    int attributeColumn = -1;
    int valueColumn = -1;
    int minimumColumn = -1;
    bool userTable = false;
    // Storage places: the articles they are imported for.
    int placeArticleColumn = -1;
    int placeNameColumn = -1;
    // An article import: the product group's column (-1: the file has
    // none, a new article gets no group); only articles it may leave
    // without one are kept for the import's note.
    bool articleTable = false;
    int groupColumn = -1;

    bool AttributeValues() const { return attributeColumn >= 0 && valueColumn >= 0; }
};

bool IsArticleTable(const QString& table)
{
    return table.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0;
}

ImportColumns PlanImportColumns(const QString& name, const QStringList& header)
{
    ImportColumns columns;
    const int n = static_cast<int>(header.size());
    columns.count = n;
    columns.lookUp = ImportLooksUpKey(name);
    const bool lookUp = columns.lookUp;
    columns.upper = !header.isEmpty() && ImportKeyIsUpperCase(name, header[0]);
    columns.documentNumber = lookUp && !header.isEmpty() && KeyIsDocumentNumber(name, header[0]);
    for (int i = lookUp || columns.upper ? 1 : 0; i < n; ++i)
        if (ImportColumnNamesUpperCasedKey(name, header[i]))
            columns.naming.push_back(i);
    for (int i = 0; i < n; ++i)
        if (ImportColumnIsTypedKey(name, header[i]))
            columns.typedKeys.push_back(i);
    if (lookUp && name.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0)
        for (int i = 1; i < n; ++i)
            if (header[i].compare(QStringLiteral("EAN"), Qt::CaseInsensitive) == 0)
                columns.eanColumn = i;
    if (name.compare(QStringLiteral("Artikelattribute"), Qt::CaseInsensitive) == 0)
        for (int i = 0; i < n; ++i) {
            if (header[i].compare(QStringLiteral("Attribut"), Qt::CaseInsensitive) == 0)
                columns.attributeColumn = i;
            else if (header[i].compare(QStringLiteral("Wert"), Qt::CaseInsensitive) == 0)
                columns.valueColumn = i;
        }
    if (columns.eanColumn >= 0 || (lookUp && name.compare(QStringLiteral("Artikel"), Qt::CaseInsensitive) == 0))
        for (int i = 1; i < n; ++i)
            if (header[i].compare(QStringLiteral("Mindestbestand"), Qt::CaseInsensitive) == 0)
                columns.minimumColumn = i;
    columns.userTable = name.compare(QStringLiteral("Benutzer"), Qt::CaseInsensitive) == 0;
    columns.articleTable = IsArticleTable(name);
    if (columns.articleTable)
        for (int i = 0; i < n; ++i)
            if (header[i].compare(QStringLiteral("ArtWG"), Qt::CaseInsensitive) == 0)
                columns.groupColumn = i;
    if (name.compare(QStringLiteral("Lagerplatz"), Qt::CaseInsensitive) == 0)
        for (int i = 0; i < n; ++i)
            if (header[i].compare(QStringLiteral("Artikelnummer"), Qt::CaseInsensitive) == 0)
                columns.placeArticleColumn = i;
    if (columns.placeArticleColumn >= 0)
        for (int i = 0; i < n; ++i)
            if (header[i].compare(QStringLiteral("Lagerbezeichnung"), Qt::CaseInsensitive) == 0)
                columns.placeNameColumn = i;
    return columns;
}

// The statements of an import: an insert of every column, and an update of
// the columns after the key by the key (none for a key alone).
struct ImportStatements {
    QString insert;
    QString update;
};

ImportStatements ImportStatementsOf(const QString& name, const QStringList& header)
{
    const int n = static_cast<int>(header.size());
    ImportStatements statements;
    QString& insert = statements.insert;
    insert = QStringLiteral("INSERT INTO ") + QuoteName(name) + QStringLiteral(" (") + JoinQuoted(header) +
             QStringLiteral(") VALUES (");
    for (int i = 0; i < n; ++i)
        insert += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    insert += QLatin1Char(')');
    if (n > 1) {
        QStringList sets;
        for (int i = 1; i < n; ++i)
            sets.append(QuoteName(header[i]) + QStringLiteral(" = ?"));
        statements.update = QStringLiteral("UPDATE ") + QuoteName(name) + QStringLiteral(" SET ") +
                            sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") + QuoteName(header[0]) +
                            QStringLiteral(" = ?");
    }
    return statements;
}

// The record failed: `error` says why. Always false, for the caller to return.
bool FailRecord(ImportResult& result, int record, const QString& error)
{
    result.failedRecord = record;
    result.error = error;
    return false;
}

// The record was refused by a check that says what is wrong with it
// (`problem`), unless the database said why already. Always false.
bool RefuseRecord(ImportResult& result, int record, const QString& problem)
{
    result.failedRecord = record;
    if (result.error.isEmpty())
        result.error = problem;
    return false;
}

// Everything the import into a table whose rows are looked up by their key
// (or simply added) holds while it takes the records, one by one, inside its
// transaction.
struct KeyedImport {
    int connection;
    const QString& name;
    const QStringList& header;
    const ImportRows& records;
    const ImportColumns& columns;
    const ImportStatements& statements;
    ImportResult& result;
    KeySet& keys;
    db::Statement& inserting;
    db::Statement& changing;
    ReferenceChecks& references;
    RowRules& rowRules;
    EanHolders& eans;
    ImportedNumbers& numbers;
    const ImportedStatuses& statuses;
    ImportedLinks& links;
    // The statement run last, for the result.
    const QString* last;
    // The buffers the records are split into, kept from record to record.
    std::vector<QByteArrayView> fields;
    QByteArray scratch;
    std::vector<QByteArrayView> changed;
    // Keys named in other columns, as stored (kept alive until the record is
    // written).
    std::vector<QByteArray> namedKeys;
    std::vector<QByteArray> typedKeyValues;
    QStringList placedArticles;
    // The articles the file brought, by their keys as stored, in its order.
    QStringList importedArticles;
};

// A key named in another column is stored as the key rule keeps it.
void TakeNamedKeys(KeyedImport& run)
{
    for (std::size_t k = 0; k < run.columns.naming.size(); ++k) {
        QByteArrayView& field = run.fields[static_cast<std::size_t>(run.columns.naming[k])];
        run.namedKeys[k] = StoredKey(run.records, field, true);
        if (run.namedKeys[k] != field)
            field = run.namedKeys[k];
    }
    for (std::size_t k = 0; k < run.columns.typedKeys.size(); ++k) {
        QByteArrayView& field = run.fields[static_cast<std::size_t>(run.columns.typedKeys[k])];
        run.typedKeyValues[k] = StoredKey(run.records, field, false);
        if (run.typedKeyValues[k] != field)
            field = run.typedKeyValues[k];
    }
}

// Codes and numbers naming rows of other tables name existing rows, and are
// stored as those rows hold their keys.
bool TakeReferences(KeyedImport& run, int i, bool exists, QByteArrayView key)
{
    if (run.references.empty())
        return true;
    const auto storedValue = [&](const QString& column, QString* error) -> std::optional<QString> {
        if (!exists)
            return std::nullopt;
        bool ok = true;
        const QString value = db::QueryValue(
            run.connection,
            QStringLiteral("SELECT ") + QuoteName(column) + QStringLiteral(" FROM ") + QuoteName(run.name)
                + QStringLiteral(" WHERE ") + QuoteName(run.header[0]) + QStringLiteral(" = ? LIMIT 1"),
            {run.records.Decode(key)}, QString(), &ok);
        if (!ok) {
            *error = db::LastDatabaseError(run.connection);
            return std::nullopt;
        }
        return value;
    };
    QString problem;
    if (!run.references.Take(static_cast<std::size_t>(i), run.fields, storedValue, &problem, &run.result.error))
        return RefuseRecord(run.result, i, problem);
    return true;
}

// A stored article's stock keeping ends ("kein Bestand") only when it holds
// no stock, reserved or ordered quantity; stock keeping that starts writes
// off what the documents naming the article recorded as booked: nothing
// moved. What refuses the record, empty when nothing does.
QString TakeStockKeeping(KeyedImport& run, QByteArrayView key)
{
    const int connection = run.connection;
    const int minimumColumn = run.columns.minimumColumn;
    const QString noStock = QStringLiteral("kein Bestand");
    const QString number = run.records.Decode(key);
    const QString minimum = run.records.Decode(run.fields[static_cast<std::size_t>(minimumColumn)]);
    bool ok = true;
    const bool ending =
        minimum == noStock
        && db::QueryValue(connection, QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ?"),
                          {number}, QString(), &ok) != noStock;
    QString error = ok ? QString() : db::LastDatabaseError(connection);
    const QString storedMinimum =
        ok ? db::QueryValue(connection, QStringLiteral("SELECT Mindestbestand FROM Artikel WHERE Artikelnummer = ?"),
                            {number}, QString(), &ok)
           : QString();
    if (ok && error.isEmpty() && storedMinimum == noStock && minimum != noStock)
        (void)WriteOffUnmovedBookings(connection, number, &error);
    if (!ok && error.isEmpty())
        error = db::LastDatabaseError(connection);
    if (ending && error.isEmpty() && ArticleHoldsStock(connection, number, &error))
        return QStringLiteral("Im Feld \"") + run.header[minimumColumn] + QStringLiteral("\" ist \"") + noStock
               + QStringLiteral("\" nicht zulässig: ") + kStockKeepingEndRefusal;
    return error;
}

// A variant's attribute is stored as its stored spelling; `storedAlready`
// says whether the attribute holds the value already. False with `error`
// when the database fails.
bool TakeAttribute(KeyedImport& run, QByteArray& storedAttribute, bool* storedAlready, QString* error)
{
    QByteArrayView& attributeField = run.fields[static_cast<std::size_t>(run.columns.attributeColumn)];
    const QString attribute = run.records.Decode(attributeField);
    const QString value = run.records.Decode(run.fields[static_cast<std::size_t>(run.columns.valueColumn)]);
    bool ok = true;
    const QString storedName = db::QueryValue(
        run.connection,
        QStringLiteral("SELECT Attribut FROM Artikelattribute WHERE ") + db::SameKeySql(QStringLiteral("Attribut"))
            + QStringLiteral(" ORDER BY Attribut <> ?, rowid LIMIT 1"),
        {attribute, attribute}, QString(), &ok);
    const QString taken = ok && !storedName.isEmpty() ? storedName : attribute;
    if (ok)
        *storedAlready = db::QueryValue(run.connection,
                                        QStringLiteral("SELECT COUNT(*) FROM Artikelattribute WHERE Attribut = ? AND ")
                                            + db::SameKeySql(QStringLiteral("Wert")),
                                        {taken, value}, QString(), &ok)
                             .toInt()
                         > 0;
    if (!ok) {
        *error = db::LastDatabaseError(run.connection);
        return false;
    }
    storedAttribute = run.records.Encode(taken);
    if (storedAttribute != attributeField)
        attributeField = storedAttribute;
    return true;
}

// One row per article and place: a place the article holds already (spelt
// alike by the key rule) keeps its row and stock, as the article window
// keeps it. False with `error` when the database fails.
bool TakePlace(KeyedImport& run, bool* storedAlready, QString* error)
{
    bool ok = true;
    *storedAlready =
        !db::QueryValue(run.connection,
                        QStringLiteral("SELECT 1 FROM Lagerplatz WHERE Artikelnummer = ? AND ")
                            + db::SameKeySql(QStringLiteral("Lagerbezeichnung")) + QStringLiteral(" LIMIT 1"),
                        {run.records.Decode(run.fields[static_cast<std::size_t>(run.columns.placeArticleColumn)]),
                         run.records.Decode(run.fields[static_cast<std::size_t>(run.columns.placeNameColumn)])},
                        QString(), &ok)
             .isEmpty();
    if (!ok)
        *error = db::LastDatabaseError(run.connection);
    return ok;
}

// Writes the record: a stored row changed by its key, a new one added (and
// its key taken into the key set), a row stored already left as it is.
bool WriteRecord(KeyedImport& run, int i, bool exists, bool storedAlready, QByteArrayView key,
                 QByteArrayView compared)
{
    const int n = run.columns.count;
    const bool utf8 = run.records.Utf8();
    if (exists && !run.statements.update.isEmpty()) {
        if (!run.changing.ok()) {
            run.changing = db::PrepareStatement(run.connection, run.statements.update);
            if (!run.changing.ok()) {
                run.result.sql = run.statements.update;
                return FailRecord(run.result, i, run.changing.error());
            }
        }
        // The fields after the key, then the key.
        std::copy(run.fields.cbegin() + 1, run.fields.cend(), run.changed.begin());
        run.changed.back() = key;
        run.last = &run.statements.update;
        if (!(utf8 ? run.changing.RunUtf8(run.changed.data(), n) : run.changing.RunWindows1252(run.changed.data(), n))) {
            run.result.sql = run.statements.update;
            return FailRecord(run.result, i, db::LastDatabaseError(run.connection));
        }
    } else if (!exists && !storedAlready) {
        run.last = &run.statements.insert;
        if (!(utf8 ? run.inserting.RunUtf8(run.fields.data(), n) : run.inserting.RunWindows1252(run.fields.data(), n))) {
            run.result.sql = run.statements.insert;
            return FailRecord(run.result, i, db::LastDatabaseError(run.connection));
        }
        if (run.columns.lookUp && run.columns.upper && !run.columns.documentNumber && run.records.Holds(key))
            run.keys.Add(key);
        else if (run.columns.lookUp)
            run.keys.AddCopy(compared, key);
    }
    return true;
}

// Checks and writes record `i`, counting it done.
bool ImportRecord(KeyedImport& run, int i, const Progress& progress, int total)
{
    const ImportColumns& columns = run.columns;
    const ImportRows& records = run.records;
    ImportResult& result = run.result;
    std::vector<QByteArrayView>& fields = run.fields;
    records.SplitRecord(static_cast<std::size_t>(i), fields, run.scratch);
    if (static_cast<int>(fields.size()) != columns.count)
        return FailRecord(result, i, QStringLiteral("falsche Anzahl Datenfelder"));
    TakeNamedKeys(run);
    // A key already as stored stays the record's own bytes, which the key
    // set can take without a copy.
    QByteArray storedKey;
    if (!fields.empty() && (columns.lookUp || columns.upper)) {
        storedKey = StoredKey(records, fields[0], columns.upper);
        if (storedKey != fields[0])
            fields[0] = storedKey;
    }
    const QByteArray comparedKey =
        columns.lookUp && (!columns.upper || columns.documentNumber)
            ? ComparedKey(records, fields[0], columns.upper, columns.documentNumber)
            : QByteArray();
    const QByteArrayView compared =
        columns.upper && !columns.documentNumber ? fields[0] : QByteArrayView(comparedKey);
    const std::optional<QByteArrayView> row = columns.lookUp ? run.keys.Find(compared) : std::nullopt;
    const bool exists = row.has_value();
    // The row's key as stored ("Obst" for the record's "obst"), else the record's.
    const QByteArrayView key = exists ? *row : fields[0];
    if (!TakeReferences(run, i, exists, key))
        return false;
    if (const QString problem = run.rowRules.Take(fields, &result.error); !problem.isEmpty() || !result.error.isEmpty())
        return RefuseRecord(result, i, problem);
    // An article's EAN names one article (a scan finds one); a changed
    // article may keep the EAN it holds.
    if (columns.eanColumn >= 0) {
        const QByteArrayView ean = fields[static_cast<std::size_t>(columns.eanColumn)];
        const bool kept = exists && run.eans.Of(key) == ean;
        const std::optional<QString> holder = kept ? std::nullopt : run.eans.OtherHolder(ean, key);
        if (holder)
            return FailRecord(result, i, EanHeldText(records.Decode(ean), *holder));
        run.eans.Take(key, ean);
    }
    if (columns.minimumColumn >= 0 && exists)
        if (const QString refusal = TakeStockKeeping(run, key); !refusal.isEmpty())
            return FailRecord(result, i, refusal);
    bool storedAlready = false;
    QByteArray storedAttribute;
    QString error;
    if (columns.AttributeValues() && !TakeAttribute(run, storedAttribute, &storedAlready, &error))
        return FailRecord(result, i, error);
    if (columns.placeNameColumn >= 0) {
        // A place row without a name would hold stock at no place.
        if (records.Decode(fields[static_cast<std::size_t>(columns.placeNameColumn)]).trimmed().isEmpty())
            return RefuseRecord(result, i, QStringLiteral("Bitte im Feld \"Lagerbezeichnung\" einen Wert angeben!"));
        if (!TakePlace(run, &storedAlready, &error))
            return FailRecord(result, i, error);
    }
    // A stored head's status changed by the file is a status set by hand:
    // the one rule books what it implies, or refuses the record.
    if (exists && !run.statuses.empty()) {
        QString problem;
        if (!run.statuses.Take(run.connection, records, fields, key, &problem, &result.error))
            return RefuseRecord(result, i, problem);
    }
    // A sale's link to the delivery notes it billed is the conversion's alone.
    if (QString problem; !run.links.Take(run.connection, records, fields, key, exists, &problem, &result.error))
        return RefuseRecord(result, i, problem);
    if (const QString problem = run.numbers.Refusal(records, fields); !problem.isEmpty())
        return RefuseRecord(result, i, problem);
    if (!WriteRecord(run, i, exists, storedAlready, key, compared))
        return false;
    // An imported user meets the rules of the user window. Only a changed
    // user can take the last administrator's place away (a new one has no
    // password): the record that does is named.
    if (columns.userTable) {
        QString problem = users::UserRowProblem(records.Decode(key));
        if (problem.isEmpty() && exists)
            problem = users::AdministratorProblem();
        if (!problem.isEmpty())
            return FailRecord(result, i, problem);
    }
    run.numbers.Take(records, fields);
    // A record that gives its article a group leaves it with one (the group
    // is checked as a reference); the others are looked at once at the end.
    if (columns.articleTable
        && (columns.groupColumn < 0
            || records.Decode(fields[static_cast<std::size_t>(columns.groupColumn)]).trimmed().isEmpty()))
        run.importedArticles << records.Decode(key);
    if (columns.placeArticleColumn >= 0) {
        const QString article = records.Decode(fields[static_cast<std::size_t>(columns.placeArticleColumn)]);
        if (!run.placedArticles.contains(article))
            run.placedArticles << article;
    }
    ++result.done;
    if (progress && (result.done % kProgressStep == 0 || result.done == total))
        progress(result.done, total);
    return true;
}

// An article without a product group is sold at 0 % VAT. The article window
// asks before it stores one; the import, which asks nothing, stores it and
// says so for each such article it brought, as the window names it, in the
// notes of its report: the first ones by number, the rest counted, so that
// the report of a long file still fits its box.
constexpr int kArticlesNamedWithoutGroup = 10;

bool NoteArticlesWithoutGroup(KeyedImport& run)
{
    if (run.importedArticles.isEmpty())
        return true;
    db::Query q = db::QueryDatabase(
        run.connection, QStringLiteral("SELECT Artikelnummer FROM Artikel WHERE trim(ifnull(ArtWG, '')) = ''"));
    QSet<QString> withoutGroup;
    while (q.NextRow())
        withoutGroup.insert(q.ColumnText(0));
    if (!q.ok()) {
        run.result.error = q.error();
        return false;
    }
    QSet<QString> named;
    for (const QString& article : run.importedArticles)
        if (withoutGroup.contains(article) && !named.contains(article)) {
            named.insert(article);
            if (named.size() <= kArticlesNamedWithoutGroup)
                run.result.notes << NoProductGroupText(article, QString::fromUtf8(kArticleWithoutGroup)).German();
        }
    if (const auto further = named.size() - kArticlesNamedWithoutGroup; further > 0)
        run.result.notes << QStringLiteral("Weitere %1 Artikel haben keine Warengruppe: sie werden mit 0 % MwSt. verkauft.")
                                .arg(further);
    return true;
}

// What is checked once every record is taken: the references deferred to
// the end, the last administrator, the stock of the places, the counters.
bool FinishKeyedImport(KeyedImport& run)
{
    ImportResult& result = run.result;
    {
        std::size_t record = 0;
        QString problem;
        if (!run.references.TakeDeferred(&record, &problem, &result.error))
            return RefuseRecord(result, static_cast<int>(record), problem);
    }
    if (run.columns.userTable) {
        const QString problem = users::AdministratorProblem();
        if (!problem.isEmpty()) {
            result.error = problem;
            return false;
        }
    }
    if (!PlaceUnplacedStock(run.connection, run.placedArticles, &result.notes, &result.error))
        return false;
    if (!NoteArticlesWithoutGroup(run))
        return false;
    if (!run.numbers.RaiseCounter(run.connection, &result.error) || !run.links.RaiseCounter(run.connection, &result.error))
        return false;
    result.sql = *run.last;
    return true;
}

// The records of a table whose rows are looked up by their key (or simply
// added), inside the import's transaction.
bool ImportIntoKeyedTable(int connection, const QString& name, const QStringList& header, const ImportRows& records,
                          const ImportColumns& columns, const ImportStatements& statements, const Progress& progress,
                          ImportResult& result)
{
    // The users are written only while the acting user administers them as
    // stored: the import was offered by the right of the login, which
    // another workstation may have taken away since.
    if (columns.userTable && !users::ActingUserHoldsStoredRight(UserRight::RightUserAdmin, &result.error)) {
        if (result.error.isEmpty())
            result.error = users::kNoUserAdminRightText;
        return false;
    }
    KeySet keys;
    if (columns.lookUp && !keys.Read(connection, name, header[0], records, columns.documentNumber, &result.error))
        return false;
    if (columns.lookUp)
        keys.Reserve(static_cast<qsizetype>(records.size()));
    // Each statement is prepared once and run for every record, with the
    // fields bound straight from the records' text.
    db::Statement inserting = db::PrepareStatement(connection, statements.insert);
    db::Statement changing;
    if (!inserting.ok()) {
        result.sql = statements.insert;
        result.error = inserting.error();
        return false;
    }
    ReferenceChecks references(connection, name, header, records);
    RowRules rowRules(connection, name, header, records);
    EanHolders eans(records);
    if (columns.eanColumn >= 0 && !eans.Read(connection, static_cast<qsizetype>(records.size()), &result.error))
        return false;
    ImportedNumbers numbers(name, header);
    const ImportedStatuses statuses(name, header);
    ImportedLinks links(name, header);
    KeyedImport run{connection, name,       header,   records, columns,  statements, result, keys,
                    inserting,  changing,   references, rowRules, eans,  numbers,    statuses, links,
                    &statements.insert, {}, {}, std::vector<QByteArrayView>(static_cast<std::size_t>(columns.count)),
                    std::vector<QByteArray>(columns.naming.size()), std::vector<QByteArray>(columns.typedKeys.size()),
                    {}, {}};
    const int total = static_cast<int>(records.size());
    for (int i = 0; i < total; ++i)
        if (!ImportRecord(run, i, progress, total))
            return false;
    // The list keys of the heads it added or whose names it changed.
    if (!FillListSortKeys(connection, name, &result.error))
        return false;
    return FinishKeyedImport(run);
}
} // namespace

ImportResult ImportRecords(int connection, const QString& table, const QStringList& header,
                           const ImportRows& records, const DataRights& rights, const Progress& progress)
{
    ImportResult result;
    result.error = ImportRefusal(table);
    if (result.error.isEmpty())
        result.error = ImportColumnsRefusal(table, header);
    if (!result.error.isEmpty())
        return result;
    const QString name = OfferedTable(connection, table, rights, &result.error);
    if (name.isEmpty() || !AllTransferColumns(connection, name, header, rights, &result.error))
        return result;
    const int total = static_cast<int>(records.size());
    const ImportStatements statements = ImportStatementsOf(name, header);
    const ImportColumns columns = PlanImportColumns(name, header);
    // The import's right as stored, read inside each transaction: its
    // window was opened by the right of the login.
    const auto stillMayImport = [&result] {
        if (users::ActingUserHoldsStoredRight(UserRight::RightSettings, &result.error))
            return true;
        if (result.error.isEmpty()) {
            result.rightWithdrawn = true;
            result.error = MissingRightText(UserRight::RightSettings);
        }
        return false;
    };
    if (IsOneRowTable(name)) {
        const bool changed = db::RunInTransaction(connection, [&] {
            return stillMayImport() && ImportIntoOneRowTable(connection, name, header, records, result);
        });
        if (!db::TakeCommit(changed, connection, result))
            result.done = 0;
        if (progress && result.ok)
            progress(result.done, total);
        return result;
    }

    if (name.compare(QStringLiteral("Zaehlliste"), Qt::CaseInsensitive) == 0) {
        const bool filled =
            db::RunInTransaction(connection, [&] { return stillMayImport() && ImportIntoCountList(connection, header, records, result); });
        if (!db::TakeCommit(filled, connection, result))
            result.done = 0;
        if (progress && result.ok)
            progress(result.done, total);
        return result;
    }

    const bool committed = db::RunInTransaction(connection, [&] {
        return stillMayImport()
               && ImportIntoKeyedTable(connection, name, header, records, columns, statements, progress, result);
    });
    if (!db::TakeCommit(committed, connection, result))
        result.done = 0;
    return result;
}

} // namespace vendrana::transfer
