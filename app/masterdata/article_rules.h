#pragma once
// Rules of the article master window, plain functions over plain data:
// the picture file pattern, the attribute and price texts that are stored, the
// storage-place decision of a save, and the rows of the article list.
#include <QString>
#include <QStringList>
#include <optional>

namespace vendrana::masterdata {

// The text of `Mindestbestand` that marks an article without stock keeping.
inline const QString NoStockKeeping = QStringLiteral("kein Bestand");
// `Attribute` of an article sold with serial numbers.
inline const QString SerialNumberAttribute = QStringLiteral("[Seriennummer]");

// ---------------------------------------------------------------------------
// Pictures

// The pattern of the picture file dialog. Linux file names are
// case-sensitive, so every extension is offered in lower and upper case.
QString PictureFilePattern();

// ---------------------------------------------------------------------------
// Stored texts

// The stored `Attribute` of the window's boxes: "[Seriennummer]" when the
// serial-number box is ticked, else the three names joined by "*", the empty
// text when all three are empty.
QString AttributeText(bool serialNumbers, const QString& first, const QString& second, const QString& third);
// Why an attribute name cannot be taken (German), empty when it can: "*"
// separates the names in the stored `Attribute` and the values in a variant's
// number, so a name holding one would be read as two.
QString AttributeNameRefusal(const QString& name);
// The three attribute names of a stored `Attribute` (empty for none and for
// "[Seriennummer]").
QStringList AttributeNames(const QString& attribute);

// What the boxes of the window show for a stored `Attribute`.
struct AttributeBoxes {
    bool serialNumbers = false; // 5114 ticked
    bool attributes = false;    // 5109 ticked, combos enabled
    QStringList names;          // the three combo texts (attributes only)
};
AttributeBoxes AttributeBoxesFor(const QString& attribute);

// A price as stored: every decimal comma becomes a point ("12,5" -> "12.5").
QString StoredPrice(const QString& typed);

// ---------------------------------------------------------------------------
// Storage place of a save

enum class StoragePlaceStep {
    None,            // nothing to do
    FirstPlace,      // insert a row for the new place holding the article's stock
    AddPlace,        // insert a row for the new place without stock (unless one exists)
    AskRemoval,      // the place was emptied: ask whether every place row goes
};
// The step for the article's stored place `oldPlace` ("" for a new article)
// and the place in the window `newPlace`.
StoragePlaceStep StoragePlaceStepFor(const QString& oldPlace, const QString& newPlace);

// ---------------------------------------------------------------------------
// Article list

// Rows the article list shows at most (the first rows in table order).
inline constexpr int ArticleListLimit = 299;

// One article row as read from `Artikel`.
struct ArticleListSource {
    QString number, description, stock, reserved, ordered, minimumStock;
};
// The list row for an article: number, description (line breaks as blanks)
// and, unless the article has no stock keeping, stock, reserved and ordered
// with `qtyDecimals` decimals (a decimal comma read as a point). nullopt for
// a variant article (number beginning with "*"), which the list leaves out.
std::optional<QStringList> ArticleListRow(const ArticleListSource& source, int qtyDecimals);

} // namespace vendrana::masterdata
