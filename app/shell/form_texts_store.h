#pragma once
// Reads and writes the form texts in table `Texte` (one row per form type).
#include <QString>

namespace vendrana::formtexts {

struct FormText {
    bool ok = true;
    QString error;
    QString head; // Text1
    QString foot; // Text2
};

// Query and insert outcome of making sure one form type has its row.
struct RowEnsured {
    bool queryOk = true;
    bool inserted = false;
    bool insertOk = true;
    QString error;
    QString sql;
};
RowEnsured EnsureFormTextRow(int db, const QString& formType);
FormText ReadFormText(int db, const QString& formType);

struct FormTextWrite {
    bool ok = false;
    QString error;
    QString sql;
};
// Changes the texts of one form type, which must have its row.
FormTextWrite UpdateFormText(int db, const QString& formType, const QString& head, const QString& foot);

} // namespace vendrana::formtexts
