#pragma once
// Reads and writes of the code-table windows: the keys for the list, one
// row by its key, and the insert and update of a row. Keys are stored as
// typed and met by the one key rule ("obst" is the stored "OBST"); bound
// values.
#include "app/masterdata/code_table_rules.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vendrana::masterdata {

struct [[nodiscard]] CodeTableKeys {
    bool ok = false;
    QString error;
    QStringList keys; // in table order, empty keys included
};
CodeTableKeys ReadCodeTableKeys(const CodeTableDesign& design, int db = 0);

struct [[nodiscard]] CodeTableRow {
    bool ok = false;
    QString error;
    bool found = false;
    QString key;
    QStringList values; // in the order of the design's value fields
};
CodeTableRow ReadCodeTableRow(const CodeTableDesign& design, const QString& key, int db = 0);

struct [[nodiscard]] CodeTableWrite {
    bool ok = false;
    QString error;
    QString sql; // with "?" placeholders
    // Update: Clashing (a value the user changed was changed elsewhere too)
    // or Gone (the row was deleted meanwhile) wrote nothing; `ok` is false then.
    ShownRecordOutcome shownOutcome = ShownRecordOutcome::Written;
    QStringList changed, clashing; // value columns
    // Insert: the key was stored meanwhile (by another window or
    // workstation, in any case the key rule counts alike): nothing written,
    // `ok` false; the stored row.
    std::optional<CodeTableRow> madeElsewhere;
};
// Inserts key and values in one transaction, unless a row of the same key
// by the key rule is stored already (`madeElsewhere`).
CodeTableWrite InsertCodeTableRow(const CodeTableDesign& design, const QString& key, const QStringList& values,
                                  int db = 0);
// The value columns of a row as the window took it up (`values` in the
// design's order).
RecordValues CodeTableRecord(const CodeTableDesign& design, const QStringList& values);
// Updates the value columns the user changed since the window showed
// `shown`, in one BEGIN IMMEDIATE transaction through WriteShownRecord; a
// value changed elsewhere too (Clashing) or a row deleted meanwhile (Gone)
// writes nothing.
CodeTableWrite UpdateCodeTableRow(const CodeTableDesign& design, const QString& key, const ShownRecord& shown,
                                  const QStringList& values, int db = 0);

} // namespace vendrana::masterdata
