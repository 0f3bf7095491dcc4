#pragma once
// One statement per column whose value names a row of another table: a code
// of a code table (product group, payment and delivery terms, special price
// list), a partner, an article, a salesperson. The windows offer only rows
// that exist there (a combo box of the code table, a number that must be
// found); every road that writes such a column (the import, a window's
// save inside its transaction) checks the value against the same rows, by
// the one key rule (app/base/keys.h), and stores the key as the row holds
// it ("wg1" names the group "WG1" and is stored as "WG1").
//
// Columns left out on purpose: a document head's user, an article's unit
// and preferred storage place (free text the article window takes as typed
// and makes the place from), an article's attribute names (the article
// window adds new ones as they come). A document keeps the codes it was
// written with even after they were deleted: a road that changes a stored
// row may keep the value the row holds. A partner or an article that
// documents, positions or the stock journal name is not deleted, so that
// its number is never given to a new one. Every statement says what a delete
// of the row named does with the rows naming it (`whenDeleted`): the Delete
// key's checks walk them (app/masterdata/record_deletion_store.h).
#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana {

// What a delete of the row named does with the rows that name it. Every
// statement says it (the deletion walks the statements whose target is the
// deleted row's table, inside the delete's transaction), so that a deletion
// never leaves a row naming a row that is gone.
enum class WhenTargetDeleted {
    Undecided,     // never in a statement: a test fails on it
    Refuse,        // the delete is refused while such rows name it (`inUseOne`/`inUseMany` say so)
    GoesWith,      // the rows belong to the row named and are deleted with it
    DocumentKeeps, // a document keeps the code it was written with
};

struct ReferenceRule {
    const char* table;        // the table whose column names the row ("*_Head": every document head)
    const char* column;
    const char* target;       // the table holding the rows named
    const char* targetColumn; // their key
    // A further condition on the target's rows in SQL ("" none): only users
    // marked as salespersons are offered as a customer's salesperson.
    const char* condition;
    // The target keeps its keys in upper case (article, customer and
    // supplier numbers): compared by their bytes after UpperKey. Every other
    // key is kept as typed and compared by the key rule (SameKeySql).
    bool upperCased;
    // An empty value names no row and is allowed (the window allows it).
    bool emptyAllowed;
    // Why a value that names no row is refused, German, one sentence; ""
    // where a value is not checked when written because the column may name
    // a row of either of two tables (an inquiry's partner, a customer or a
    // supplier by a print option): such a statement only guards the deletes
    // of the rows it names, and ReferenceRuleOf does not give it.
    const char* missing;
    // What a delete of the row named does with the rows naming it.
    WhenTargetDeleted whenDeleted;
    // GoesWith: the rows that go with it, in SQL over the naming table ("":
    // every row); the others refuse the delete as under Refuse.
    const char* goesWithIf;
    // Refuse (and GoesWith rows left by `goesWithIf`): the refusal, German,
    // one sentence, "%1" the key of the row to be deleted, "%2" the count of
    // the rows naming it; one row, several rows.
    const char* inUseOne;
    const char* inUseMany;
    // Every road that writes the column.
    QStringList roads = {};
};

// The statements, one per column.
const std::vector<ReferenceRule>& ReferenceRules();
// The statement of `table`.`column`; nullptr when the column names no row.
const ReferenceRule* ReferenceRuleOf(const QString& table, const QString& column);
// The German refusal of `value` in `field` (the column's name as the road
// shows it) under `rule`: "Im Feld "LKond" ist "L9" nicht zulässig: Diese
// Lieferkondition ist nicht angelegt."
QString ReferenceRefusal(const ReferenceRule& rule, const QString& field, const QString& value);
// The German refusal of deleting `key` while `count` rows name it under
// `rule` ("Der Lieferant L3 ist noch 2 Artikeln als Lieferant zugeordnet.").
QString ReferenceInUse(const ReferenceRule& rule, const QString& key, int count);

// A partner's VAT treatment: one of these texts, exactly as written here
// (the readers compare them so); an empty one counts as the first.
const QStringList& PartnerVatTreatments();
// The treatment as stored for `value` ("ig ohne mwst" is "IG ohne Mwst"),
// empty when `value` is none of them (an empty value stays empty).
QString StoredVatTreatment(const QString& value);
// The German refusal of a value that is no VAT treatment, naming `field`.
QString VatTreatmentRefusal(const QString& field, const QString& value);

} // namespace vendrana
