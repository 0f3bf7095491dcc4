/*
 * Checks the columns of an import that name rows of other tables, record by record. The
 * constructor picks the header columns that have a ReferenceRule. Take normalises each value,
 * looks it up and puts the key as stored into the record's field. Values that name rows of the
 * imported table itself are queued, and TakeDeferred looks them up after every record is written.
 * Lookups that succeed are cached per column.
 */
#include "app/shell/import_reference_checks.h"

#include "app/base/keys.h"
#include "app/shell/reference_store.h"

namespace vendrana::transfer {

ReferenceChecks::ReferenceChecks(int connection, const QString& table, const QStringList& header,
                                 const ImportRows& records)
    : connection_(connection), records_(records)
{
    for (int i = 0; i < header.size(); ++i)
        if (const ReferenceRule* rule = ReferenceRuleOf(table, header[i])) {
            // A column is "own" when its rule's target is the imported table (compared
            // case-insensitively); its values may name records later in the file.
            const bool own = table.compare(QLatin1String(rule->target), Qt::CaseInsensitive) == 0;
            columns_.push_back({i, header[i], rule, own, {}});
        }
    // One buffer per column holds the re-encoded key that the rewritten field views point into, so
    // it must live after Take returns; the next record's Take overwrites it.
    stored_.resize(columns_.size());
}

bool ReferenceChecks::Take(std::size_t record, std::vector<QByteArrayView>& fields, const StoredValue& storedValue,
                           QString* problem, QString* error)
{
    for (std::size_t k = 0; k < columns_.size(); ++k) {
        Column& column = columns_[k];
        QByteArrayView& field = fields[static_cast<std::size_t>(column.field)];
        const QString typed = records_.Decode(field);
        const QString value = column.rule->upperCased ? UpperKey(typed) : TypedKey(typed);
        if (value.isEmpty()) {
            if (!column.rule->emptyAllowed) {
                *problem = ReferenceRefusal(*column.rule, column.name, typed);
                return false;
            }
            continue;
        }
        if (column.own) {
            deferred_.push_back({record, k, value, typed});
            continue;
        }
        std::optional<QString> found = Find(column, value, error);
        // The row's stored value is tried only when the lookup found nothing without a read error,
        // and only when it is the same key as the typed value.
        if (!found && error->isEmpty()) {
            const std::optional<QString> kept = storedValue(column.name, error);
            if (kept && SameKey(*kept, value))
                found = kept;
        }
        if (!found) {
            // With a read error the caller gets `error`, not a refusal.
            if (error->isEmpty())
                *problem = ReferenceRefusal(*column.rule, column.name, typed);
            return false;
        }
        // Only a key that differs from the typed text is re-encoded; otherwise the field keeps
        // pointing at the record's own bytes.
        if (*found != typed) {
            stored_[k] = records_.Encode(*found);
            field = stored_[k];
        }
    }
    return true;
}

bool ReferenceChecks::TakeDeferred(std::size_t* record, QString* problem, QString* error)
{
    for (const Deferred& d : deferred_) {
        Column& column = columns_[d.column];
        // A deferred value that is still missing reports the record it came from.
        if (!Find(column, d.value, error)) {
            *record = d.record;
            if (error->isEmpty())
                *problem = ReferenceRefusal(*column.rule, column.name, d.typed);
            return false;
        }
    }
    return true;
}

std::optional<QString> ReferenceChecks::Find(Column& column, const QString& value, QString* error)
{
    if (const auto it = column.found.constFind(value); it != column.found.constEnd())
        return it.value();
    const std::optional<QString> found = FindReferencedRow(connection_, *column.rule, value, error);
    // Only hits are cached, so a missing value is read again on each occurrence.
    if (found)
        column.found.insert(value, *found);
    return found;
}

} // namespace vendrana::transfer
