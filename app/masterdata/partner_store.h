#pragma once
// Reads and writes of the customer and supplier master windows: the list,
// the name search, the choice lists, one partner row, the number proposal,
// and the insert and update of a row.
#include "app/masterdata/partner_rules.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::masterdata {

struct [[nodiscard]] PartnerRows {
    bool ok = false;
    QString error;
    // Cells of each row in the list's column order.
    std::vector<QStringList> rows;
};

// How many rows the window's list shows when it opens: the first 299
// customers in table order, the 300 lowest suppliers by number (text order).
int PartnerListLimit(PartnerKind kind);
// The rows of the window's list: customers as number, Name1, Name2, Ort,
// Strasse; suppliers as number, Name1, Name2, Ort.
PartnerRows ReadPartnerList(PartnerKind kind);
// The partners whose Name1, Name2 or Ort contains `text` as typed ("%" and
// "_" are plain characters), in table order, with the list's columns.
PartnerRows SearchPartnersByName(PartnerKind kind, const QString& text);

struct [[nodiscard]] ChoiceEntries {
    bool ok = false;
    QString error;
    QStringList entries;
};
// `ZK` of every payment condition, `LK` of every delivery condition, the
// names of the special price lists (each once), in table order.
ChoiceEntries ReadPaymentTermKeys();
ChoiceEntries ReadDeliveryTermKeys();
ChoiceEntries ReadPriceListNames();
// The names of the users who are salespersons (`VK` = "1"), in table order.
// Only the name column is read.
ChoiceEntries ReadSalespersonNames();

struct [[nodiscard]] PartnerRead {
    bool ok = false;
    QString error;
    bool found = false;
    PartnerValues values; // every saved column; empty when not found
};
// The row whose key equals `number` exactly.
PartnerRead ReadPartner(PartnerKind kind, const QString& number, int db = 0);

// The values of CurrentCustomer / CurrentSupplier (current_records.h), as a
// loader left them, by column.
PartnerValues CurrentPartnerValues(PartnerKind kind);

// The number proposed for a new partner: the one after the numerically
// highest number in the table (NextNumberAfter). Empty when the table is
// empty or the read failed (`ok` false then).
QString ProposeNextPartnerNumber(PartnerKind kind, bool* ok = nullptr, int db = 0);

enum class PartnerWriteOutcome {
    Done,
    NumberTaken, // insert: a row with this number exists (another workstation may have saved it):
                 // `now` the row as stored, `changed` the columns the user filled otherwise
    RowGone,     // update: no row with this number (deleted meanwhile)
    Clashing,    // update: a field the user changed was changed elsewhere too; nothing written
    CodeMissing, // a condition, price list or salesperson names no stored row (`missingColumn`, `missingValue`)
    Failed,      // the statement failed; `error` tells why
};
struct [[nodiscard]] PartnerWrite {
    PartnerWriteOutcome outcome = PartnerWriteOutcome::Failed;
    QString error;
    QString sql; // the statement, with "?" placeholders
    // Update: the row as stored when the save read it, and the columns the
    // user changed (Clashing: `clashing` were changed elsewhere too).
    RecordValues now;
    QStringList changed, clashing;
    QString missingColumn, missingValue;
};

// Inserts a row with every column of PartnerColumns(kind) (absent values are
// empty). The test for an existing row with the same number and the insert
// are one BEGIN IMMEDIATE transaction, so two workstations saving the same
// proposed number never both succeed.
PartnerWrite InsertPartner(PartnerKind kind, const PartnerValues& values, int db = 0);
// The row of `number` with every column of PartnerColumns(kind), as a
// window's snapshot of what it took up.
StoredRecordRead ReadPartnerRecord(PartnerKind kind, const QString& number, int db = 0);
// Updates the row with the key in `values`, in one BEGIN IMMEDIATE
// transaction through WriteShownRecord: only the columns the user changed
// since the window showed `shown`; a row changed in the same field elsewhere
// (Clashing) or deleted meanwhile (RowGone) is left as it is.
PartnerWrite UpdatePartner(PartnerKind kind, const ShownRecord& shown, const PartnerValues& values, int db = 0);

} // namespace vendrana::masterdata
