#pragma once
// The lookup of a value in a column that names a row of another table
// (app/base/reference_rules.h), one statement for every road that checks
// one: by the one key rule (SameKeySql) for keys kept as typed, by their
// bytes for upper-cased keys, on the caller's connection and so inside its
// transaction.
#include "app/base/reference_rules.h"

#include <QString>
#include <optional>

namespace vendrana {

// The key as stored of the row that `value` (as stored: trimmed, upper-cased
// where the target keeps its keys so) names under `rule`; the row spelt as
// given first. nullopt when no row does, or when the read failed (`error`
// set then).
std::optional<QString> FindReferencedRow(int connection, const ReferenceRule& rule, const QString& value,
                                         QString* error);

// An EAN names one article: the till, the desk and every article field find
// an article by its EAN (the first one holding it), so a second article with
// the same EAN would make a scan pick one of them blindly. The number of an
// article other than `exceptNumber` that holds `ean` (as its EAN or as its
// number, by the key rule), read on `connection`
// (inside the caller's transaction); nullopt when none does, for an empty
// EAN, or when the read failed (`error` set then). Every road that writes an
// article's EAN asks it: the article window's save and the import.
std::optional<QString> ArticleHoldingEan(int connection, const QString& ean, const QString& exceptNumber,
                                         QString* error);
// The refusal of an EAN another article holds, or that is another article's
// number (German, lines joined by LF CR).
QString EanHeldText(const QString& ean, const QString& holder);

// Whether the article `number`, or one of its variants (which keep stock as
// their base article does), holds stock, a reserved or an ordered quantity
// as stored (false for no such article), read on the caller's connection. An
// article without stock keeping is left out of the count list and books no
// stock, so what it still held would stay for good: its stock keeping may
// end only when all three are 0, its variants' too. A failed read: false, with the
// database's reason in `error`.
bool ArticleHoldsStock(int connection, const QString& number, QString* error);
// The refusal of ending the stock keeping of an article that holds stock.
inline const QString kStockKeepingEndRefusal = QStringLiteral(
    "Ein Artikel mit Lagerstand, reservierter oder bestellter Menge (auch in einer seiner Varianten) kann nicht "
    "auf \u201EArt. ohne Bestandsführung\u201C umgestellt werden. Buchen Sie den Bestand zuerst aus.");

} // namespace vendrana
