#pragma once
// The code-table windows: product groups (window 6, controls 5400..5499),
// delivery terms (7, 5500..5599) and payment terms (8, 5600..5699). One
// design (CodeTableDesign, code_table_rules.h): a key field, the value
// fields of one row, the list of every key, OK and "Abbrechen". The
// procedures build and fill the window and return; the event loop's
// code-table handlers do the rest.
#include "app/masterdata/code_table_rules.h"

#include <QStringList>

namespace vendrana::masterdata {

void OpenCodeTableWindow(const CodeTableDesign& design);

// Editing state: OK enabled with the idle OK hidden, or back.
void SetCodeTableEditing(const CodeTableDesign& design, bool editing);
// Empties the key and value fields.
void ClearCodeTableFields(const CodeTableDesign& design);
// Shows key and values in the fields.
void ShowCodeTableRow(const CodeTableDesign& design, const QString& key, const QStringList& values);
// The values as typed, in the order of the value fields.
QStringList TypedCodeTableValues(const CodeTableDesign& design);

} // namespace vendrana::masterdata
