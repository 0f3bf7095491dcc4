#pragma once
// Reads and writes the form texts in table `Texte` (one row per form type).
#include "app/shell/shown_record.h"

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
    // Clashing (a text the user changed was changed elsewhere too) or Gone
    // (the row was deleted meanwhile): nothing written, `ok` false.
    ShownRecordOutcome shownOutcome = ShownRecordOutcome::Written;
    RecordValues now;
    QStringList changed, clashing;
};
// Text1 and Text2 by column.
RecordValues FormTextRecord(const QString& head, const QString& foot);
// Changes the texts of one form type, which must have its row.
// Writes the texts the user changed since the window showed `shown`, in one
// BEGIN IMMEDIATE transaction through WriteShownRecord.
FormTextWrite UpdateFormText(int db, const QString& formType, const ShownRecord& shown, const QString& head,
                             const QString& foot);

} // namespace vendrana::formtexts
