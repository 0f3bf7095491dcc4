#pragma once
// The columns of an import that name rows of other tables (ReferenceRules):
// each value is looked up by the one key rule inside the import's
// transaction, so that a code deleted meanwhile is found missing, and the
// field then holds the key as the row stores it. A value naming a row of
// the table imported into (the customer billed) may name a record further
// on in the file: those are checked once every record is written.
#include "app/base/reference_rules.h"
#include "app/shell/data_transfer_rules.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vendrana::transfer {

class ReferenceChecks {
public:
    ReferenceChecks(int connection, const QString& table, const QStringList& header, const ImportRows& records);

    bool empty() const { return columns_.empty(); }

    // The value a column holds in the row a record changes (nullopt for a
    // new row, or when the read failed: `error` tells).
    using StoredValue = std::function<std::optional<QString>(const QString& column, QString* error)>;

    // Checks record `record`'s fields and puts the stored keys in place (kept
    // until the next call). A record that changes a row may keep the value
    // the row holds (a code deleted since, as the windows keep what they
    // show). False with the refusal in `problem`, or with a failed read in
    // `error`.
    bool Take(std::size_t record, std::vector<QByteArrayView>& fields, const StoredValue& storedValue,
              QString* problem, QString* error);

    // Checks the values that name rows of the imported table, now that every
    // record is written. False with the record's index in `record`.
    bool TakeDeferred(std::size_t* record, QString* problem, QString* error);

private:
    struct Column {
        int field;
        QString name;
        const ReferenceRule* rule;
        bool own; // names rows of the imported table
        QHash<QString, QString> found; // value -> key as stored
    };
    struct Deferred {
        std::size_t record;
        std::size_t column;
        QString value;
        QString typed;
    };

    // The key as stored of the row `value` names; nullopt when none does
    // (`error` set when the read failed).
    std::optional<QString> Find(Column& column, const QString& value, QString* error);

    int connection_;
    const ImportRows& records_;
    std::vector<Column> columns_;
    std::vector<QByteArray> stored_;
    std::vector<Deferred> deferred_;
};

} // namespace vendrana::transfer
