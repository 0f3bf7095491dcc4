#pragma once
// Loading the article, customer or supplier in hand by its key.
//
// Each loader empties its record (current_records.h) and RecordLookup, looks
// the key up with plain text equality (case and blanks count; the key is a
// bound parameter) and, when found, fills every member from the row. The key
// member then holds the stored key (for an article found by its EAN: the
// article's number); when nothing is found the whole record stays empty.
// Database failures of the full-row reads are reported through the message
// channel (messages.h); a failing lookup counts as not found.
#include "app/masterdata/current_records.h"

#include <QString>

namespace vendrana::masterdata {

// By article number or EAN. When one article has the key as its number and
// another as its EAN, the article with that number is taken. After a found
// article: the three stock figures and the minimum stock (unless
// "kein Bestand") are written with Settings.QtyDecimals decimals, EK and VK
// with Settings.AmountDecimals decimals (a decimal comma is read as a point:
// "2,5" is 2.5), WGMwst is the rate of the article's product group ("" when
// the group has no row) and the description is wrapped (WrapArticleDescription).
// Returns RecordLookup.RecordFound == 1.
bool LoadArticle(const QString& numberOrEan);
// Same, with the key already in CurrentArticle.Artikelnummer.
bool LoadArticle();

// By customer number into CurrentCustomer; values as stored.
bool LoadCustomer(const QString& customerNo);
bool LoadCustomer(); // key in CurrentCustomer.Kundennummer

// By supplier number into CurrentSupplier; values as stored.
bool LoadSupplier(const QString& supplierNo);
bool LoadSupplier(); // key in CurrentSupplier.LiefNr

// ---------------------------------------------------------------------------
// Rules used by the loaders (plain functions, no database).

// A stored figure read as a decimal number (a comma is a decimal point,
// empty reads 0) and written with exactly `decimals` decimals, "." as point.
QString FormatFigure(const QString& stored, int decimals);
// The minimum stock: "kein Bestand" stays, anything else as FormatFigure.
QString FormatMinimumStock(const QString& stored, int decimals);

// The width of article descriptions.
inline constexpr int ArticleDescriptionWidth = 50;
// An article description as it is stored: wrapped like platform::WrapText with
// ArticleDescriptionWidth, but words stay whole, so that a search finds
// every part of them: a word longer than the width runs on past it and its
// line ends at the next blank.
QString WrapDescription(const QString& text);
// Wraps CurrentArticle.Artikelbezeichnung in place (WrapDescription).
void WrapArticleDescription();

} // namespace vendrana::masterdata
