#include "app/shell/options_store.h"

#include "app/base/document_kinds.h"
#include "app/base/document_numbering.h"
#include "app/base/reference_rules.h"
#include "app/shell/number_counter_store.h"
#include "app/shell/reference_store.h"
#include "app/shell/options_rules.h"
#include "app/shell/settings.h"
#include "app/shell/user_management_store.h"
#include "platform/db/database.h"
#include "platform/db/stored_text.h"

#include <algorithm>
#include <optional>

namespace vendrana::options {

namespace db = platform::db;

namespace {

bool IsReceiptColumn(const QString& column)
{
    return column.startsWith(QStringLiteral("Bonkopf")) || column.startsWith(QStringLiteral("Bonfusszeile"))
        || column == QStringLiteral("Bonlogo") || column == QStringLiteral("Bondrucker");
}

bool IsForeignCurrencyColumn(const QString& column)
{
    return column == QStringLiteral("Fremdwaehrung") || column == QStringLiteral("Kurs");
}

struct Statement {
    QString sql;
    db::Params params;
};

// "update Einstellungen set A = ?, B = ?" over the saved columns that
// `belongs` picks, in their fixed order. Column names come from the fixed
// list, never from outside.
template <typename Pick>
Statement SettingsUpdate(const SettingsRow& row, Pick belongs)
{
    QStringList assignments;
    Statement statement;
    for (const QString& column : SavedSettingColumns()) {
        const auto it = row.find(column);
        if (!belongs(column) || it == row.end())
            continue;
        assignments << column + QStringLiteral(" = ?");
        statement.params << it->second;
    }
    // Nothing of this group changed: no statement.
    if (!assignments.isEmpty())
        statement.sql = QStringLiteral("update Einstellungen set ") + assignments.join(QStringLiteral(", "));
    return statement;
}

// The document kind that a counter column numbers.
std::optional<DocumentKind> KindOfCounter(const QString& counter)
{
    for (const DocumentKindInfo& info : DocumentKindTable())
        if (info.CounterColumn() == counter)
            return info.kind;
    return std::nullopt;
}

// The settings columns of `row` that name a row of another table, checked
// on the caller's connection: each value as the row spells its key.
// nullopt when all are stored; else the column naming none (`error` set
// when the read failed).
std::optional<QString> SettingsNamingNoRow(SettingsRow& row, QString* error)
{
    for (auto& [column, value] : row) {
        const ReferenceRule* rule = ReferenceRuleOf(QStringLiteral("Einstellungen"), column);
        if (!rule || !rule->roads.contains(QStringLiteral("Optionen")) || value.isEmpty())
            continue;
        const std::optional<QString> found = FindReferencedRow(0, *rule, value, error);
        if (!found)
            return column;
        value = *found;
    }
    return std::nullopt;
}

} // namespace

OptionsToSave ChangedOptions(const OptionsToSave& shown, const OptionsToSave& now)
{
    OptionsToSave changed;
    for (const auto& [column, value] : now.settings) {
        const auto it = shown.settings.find(column);
        if (it == shown.settings.end() || it->second != value)
            changed.settings[column] = value;
    }
    changed.labels = now.labels;
    changed.storedLabels = shown.storedLabels;
    changed.labelsChanged = now.labels != shown.labels;
    for (size_t i = 1; i < now.labels.size(); ++i)
        changed.labelChanged[i] = now.labels[i] != shown.labels[i];
    for (const LabelRow& row : now.labelRows) {
        bool same = false;
        std::optional<QString> shownText;
        for (const LabelRow& before : shown.labelRows) {
            same = same || (before.Bez1 == row.Bez1 && before.Bez2 == row.Bez2);
            if (before.Bez1 == row.Bez1)
                shownText = before.Bez2;
        }
        if (!same) {
            LabelRow changedRow = row;
            changedRow.shownBez2 = shownText;
            changed.labelRows.push_back(changedRow);
        }
    }
    return changed;
}

SettingsRead ReadSettingsRow()
{
    SettingsRead read;
    db::Query query = db::QueryDatabase(0, QStringLiteral("select * from Einstellungen"));
    if (query.ok() && query.NextRow()) {
        for (int i = 0; i < query.ColumnCount(); ++i)
            read.row[query.ColumnName(i)] = query.ColumnText(i);
    }
    db::TakeOutcome(query, read);
    return read;
}

StoredLabelsRead ReadStoredLabels()
{
    StoredLabelsRead read;
    QStringList columns;
    for (int i = 1; i <= 14; ++i)
        columns << DocLabelColumn(i);
    const StoredRecordRead stored = ReadStoredRecord(0, QStringLiteral("Bezeichnungen"), RecordKey{}, columns);
    read.ok = stored.ok;
    read.error = stored.error;
    read.values = stored.values;
    return read;
}

LabelRowsRead ReadLabelRows()
{
    LabelRowsRead read;
    db::Query query = db::QueryDatabase(0, QStringLiteral("Select * from Bezeichnungen2 order by Bez1"));
    while (query.ok() && query.NextRow())
        read.rows.push_back({query.ColumnText(QStringLiteral("Bez1")), query.ColumnText(QStringLiteral("Bez2"))});
    db::TakeOutcome(query, read);
    return read;
}

namespace {

// The statement of a failed step: `result` says which, with the error.
// Always false, for the caller to return.
bool FailStep(OptionsSaveResult& result, SaveStep step, const QString& sql)
{
    result.failedStep = step;
    result.failedSql = sql;
    result.error = db::LastDatabaseError(0);
    return false;
}

// No active counter lies below a number the shop gave already.
bool CountersAboveDocuments(const OptionsToSave& values, OptionsSaveResult& result)
{
    for (const QString& counter : CounterColumns()) {
        const auto it = values.settings.find(counter);
        if (it == values.settings.end() || !CounterActive(it->second))
            continue;
        const std::optional<DocumentKind> kind = KindOfCounter(counter);
        if (!kind)
            continue;
        if (!IsCounterText(it->second) || CounterAboveHighest(it->second)) {
            result.failedStep = SaveStep::CounterOutOfRange;
            result.failedCounter = counter;
            return false;
        }
        const std::optional<qint64> stored = HighestStoredNumber(0, *kind, nullptr);
        if (!stored)
            return FailStep(result, SaveStep::Settings, QString());
        // No number that left the shop is given again (an invoice's or
        // cash sale's, a printed document's), also when its document
        // was deleted since or the counter read "Inaktiv" meanwhile.
        const std::optional<qint64> issued = HighestIssuedNumber(0, *kind, nullptr);
        if (!issued)
            return FailStep(result, SaveStep::Settings, QString());
        qint64 highest = std::max(*stored, *issued);
        // An invoice's or cash sale's counter as stored is the floor too.
        if (DeletedNumberNeverGivenAgain(*kind)) {
            bool ok = true;
            const QString now =
                db::QueryValue(0, QStringLiteral("SELECT %1 FROM Einstellungen LIMIT 1").arg(counter), {}, {}, &ok);
            if (!ok)
                return FailStep(result, SaveStep::Settings, QString());
            highest = std::max(highest, LeadingInteger(now));
        }
        if (highest > 0 && it->second.toLongLong() < highest) {
            result.failedStep = SaveStep::CounterBelowDocuments;
            result.failedCounter = counter;
            result.highestNumber = QString::number(highest);
            return false;
        }
    }
    return true;
}

// Document labels: only those the user changed, and only while
// nobody changed them since the window showed them to another value.
bool WriteLabels(const OptionsToSave& values, OptionsSaveResult& result)
{
    if (!values.labelsChanged)
        return true;
    QStringList columns;
    QStringList marks;
    db::Params labels;
    RecordValues typed;
    const bool someMarked =
        std::find(values.labelChanged.begin(), values.labelChanged.end(), true) != values.labelChanged.end();
    for (int i = 1; i <= 14; ++i) {
        const QString& label = values.labels[static_cast<size_t>(i)];
        if (!someMarked || values.labelChanged[static_cast<size_t>(i)])
            typed[DocLabelColumn(i)] = label;
        columns << DocLabelColumn(i);
        marks << QStringLiteral("?");
        labels << label;
    }
    // Nothing of the window's own rendering to compare: every label
    // in `typed` was changed by the user.
    const ShownRecord shown{values.storedLabels, {}};
    const ShownRecordWrite write =
        WriteShownRecord(0, QStringLiteral("Bezeichnungen"), RecordKey{}, shown, typed);
    switch (write.outcome) {
    case ShownRecordOutcome::Written:
        if (!write.sql.isEmpty())
            result.statements << write.sql;
        break;
    case ShownRecordOutcome::Clashing:
        result.failedStep = SaveStep::LabelChangedElsewhere;
        for (int i = 1; i <= 14; ++i)
            if (write.clashing.contains(DocLabelColumn(i)))
                result.clashingLabels.push_back(i);
        result.storedLabels = write.now;
        return false;
    case ShownRecordOutcome::Gone:
    case ShownRecordOutcome::Made: {
        // No row yet: the labels would be lost without one.
        const QString insert = QStringLiteral("insert into Bezeichnungen (%1) values (%2)")
                                   .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!db::ExecuteUpdate(0, insert, labels))
            return FailStep(result, SaveStep::Labels, insert);
        result.statements << insert;
        break;
    }
    case ShownRecordOutcome::Failed:
        result.failedStep = SaveStep::Labels;
        result.failedSql = write.sql;
        result.error = write.error.isEmpty() ? db::LastDatabaseError(0) : write.error;
        return false;
    }
    return true;
}

// Printed labels, one row each.
bool WritePrintedLabels(const OptionsToSave& values, OptionsSaveResult& result)
{
    const QString rowSql = QStringLiteral("update Bezeichnungen2 set Bez2 = ? where Bez1 = ?");
    for (const LabelRow& row : values.labelRows) {
        // Changed here and, to another text, elsewhere since the window
        // showed it: the other workstation's text is not overwritten
        // unseen (the window shows it; a second OK stores knowingly).
        if (row.shownBez2) {
            db::Query q = db::QueryDatabase(0, QStringLiteral("select Bez2 from Bezeichnungen2 where Bez1 = ?"),
                                            {row.Bez1});
            const bool found = q.NextRow();
            const QString stored = found ? q.ColumnText(0) : QString();
            if (!q.ok()) {
                result.failedLabel = row.Bez1;
                return FailStep(result, SaveStep::LabelRow, rowSql);
            }
            // A row gone meanwhile is said by its update below.
            if (found && stored != db::StoredText(*row.shownBez2) && stored != db::StoredText(row.Bez2)) {
                result.failedStep = SaveStep::PrintedLabelChangedElsewhere;
                result.failedLabel = row.Bez1;
                result.storedLabelText = stored;
                return false;
            }
        }
        if (db::ExecuteUpdateOfOneRow(0, rowSql, {row.Bez2, row.Bez1}) != db::RowUpdate::Changed) {
            result.failedLabel = row.Bez1;
            return FailStep(result, SaveStep::LabelRow, rowSql);
        }
        result.statements << rowSql;
    }
    return true;
}

} // namespace

OptionsSaveResult SaveOptions(const OptionsToSave& given)
{
    OptionsSaveResult result;
    OptionsToSave values = given;
    const bool committed = db::RunInTransaction(0, [&] {
        if (QString error; !users::ActingUserHoldsStoredRight(UserRight::RightSettings, &error)) {
            result.failedStep = error.isEmpty() ? SaveStep::RightWithdrawn : SaveStep::Settings;
            result.error = error;
            return false;
        }
        // Counters first: a refused one stores nothing at all.
        if (!CountersAboveDocuments(values, result))
            return false;
        // Settings that name a row: only stored rows, as they are stored
        // now (another workstation may have deleted one since it was typed).
        QString lookupError;
        if (const std::optional<QString> missing = SettingsNamingNoRow(values.settings, &lookupError)) {
            if (!lookupError.isEmpty()) {
                result.failedStep = SaveStep::Settings;
                result.error = lookupError;
                return false;
            }
            result.failedStep = SaveStep::RowNotStored;
            result.missingColumn = *missing;
            result.missingValue = values.settings[*missing];
            return false;
        }

        if (!WriteLabels(values, result) || !WritePrintedLabels(values, result))
            return false;

        // The settings row in three statements: general, receipt, foreign currency.
        const struct {
            SaveStep step;
            Statement statement;
        } updates[] = {
            {SaveStep::Settings, SettingsUpdate(values.settings, [](const QString& c) {
                 return !IsReceiptColumn(c) && !IsForeignCurrencyColumn(c);
             })},
            {SaveStep::Receipt, SettingsUpdate(values.settings, IsReceiptColumn)},
            {SaveStep::ForeignCurrency, SettingsUpdate(values.settings, IsForeignCurrencyColumn)},
        };
        for (const auto& update : updates) {
            if (update.statement.sql.isEmpty())
                continue;
            if (db::ExecuteUpdateOfOneRow(0, update.statement.sql, update.statement.params) != db::RowUpdate::Changed)
                return FailStep(result, update.step, update.statement.sql);
            result.statements << update.statement.sql;
        }
        return true;
    });
    result.ok = committed;
    if (!committed && result.failedStep == SaveStep::None) {
        // The commit itself failed.
        result.failedStep = SaveStep::Settings;
        result.error = db::LastDatabaseError(0);
    }
    return result;
}

CustomerLookup FindCustomer(const QString& number)
{
    CustomerLookup lookup;
    db::Query query =
        db::QueryDatabase(0, QStringLiteral("select Kundennummer from Kunden where Kundennummer = ?"), {number});
    while (query.ok() && query.NextRow()) {
        if (query.ColumnText(0) == number)
            lookup.found = true;
    }
    db::TakeOutcome(query, lookup);
    return lookup;
}

} // namespace vendrana::options
