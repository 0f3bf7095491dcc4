#pragma once
// Reads and writes the form texts in table `Texte` (one row per form type).
#include <QString>

namespace vendrana::formtexts {

struct [[nodiscard]] FormText {
    bool ok = false;
    QString error;
    QString head; // Text1
    QString foot; // Text2
};

// Query and insert outcome of making sure one form type has its row.
struct [[nodiscard]] RowEnsured {
    bool queryOk = false; // the look-up ran (and, without an insert, was committed)
    bool inserted = false;
    bool insertOk = false; // with `inserted`: the row was inserted and committed
    QString error;
    QString sql;
};
RowEnsured EnsureFormTextRow(int db, const QString& formType);
FormText ReadFormText(int db, const QString& formType);

struct [[nodiscard]] FormTextWrite {
    bool ok = false;
    QString error;
    QString sql;
};
// Changes the texts of one form type, which must have its row.
FormTextWrite UpdateFormText(int db, const QString& formType, const QString& head, const QString& foot);

} // namespace vendrana::formtexts
