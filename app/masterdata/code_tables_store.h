#pragma once
// Reads and writes of the code-table windows: the keys for the list, one
// row by its key, and the insert and update of a row. Keys compare as typed
// (case and blanks count) and are bound values.
#include "app/masterdata/code_table_rules.h"

#include <QString>
#include <QStringList>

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
};
// Inserts key and values; a key that exists fails (unique index).
CodeTableWrite InsertCodeTableRow(const CodeTableDesign& design, const QString& key, const QStringList& values,
                                  int db = 0);
// Updates the value columns of the row with `key`; a row that is gone
// (deleted at another workstation) is a failure.
CodeTableWrite UpdateCodeTableRow(const CodeTableDesign& design, const QString& key, const QStringList& values,
                                  int db = 0);

} // namespace vendrana::masterdata
