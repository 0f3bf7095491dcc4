#pragma once
// Loading the article, customer or supplier in hand by its key.
//
// Each loader empties its record (current_records.h) and RecordLookup, looks
// the key up with plain text equality (case and blanks count; the key is a
// bound parameter) and, when found, fills every member from the row. The key
// member then holds the stored key (for an article found by its EAN: the
// article's number); when nothing is found the whole record stays empty.
// A failed read (another workstation holding the database beyond the busy
// time-out, a damaged file) is reported once through the message channel
// (messages.h) and is no answer about the key: the loader says ReadFailed,
// never NotFound, so that no caller takes a busy database for an unknown key
// (opens a search, says "not found", starts a new record).
#include "app/masterdata/current_records.h"

#include <QString>

namespace vendrana::masterdata {

// What a loader came to. After NotFound and ReadFailed the record is empty;
// RecordLookup.RecordFound is 1 after Found only.
enum class [[nodiscard]] RecordLoad { Found, NotFound, ReadFailed };

// By article number or EAN. When one article has the key as its number and
// another as its EAN, the article with that number is taken. After a found
// article: the three stock figures and the minimum stock (unless
// "kein Bestand") are written with Settings.QtyDecimals decimals, EK and VK
// with Settings.AmountDecimals decimals (a decimal comma is read as a point:
// "2,5" is 2.5), WGMwst is the rate of the article's product group ("" when
// the group has no row) and the description is wrapped (WrapArticleDescription).
// An empty key is NotFound.
RecordLoad LoadArticle(const QString& numberOrEan);
// Same, with the key already in CurrentArticle.Artikelnummer.
RecordLoad LoadArticle();

// By customer number into CurrentCustomer; values as stored.
RecordLoad LoadCustomer(const QString& customerNo);
RecordLoad LoadCustomer(); // key in CurrentCustomer.Kundennummer

// By supplier number into CurrentSupplier; values as stored.
RecordLoad LoadSupplier(const QString& supplierNo);
RecordLoad LoadSupplier(); // key in CurrentSupplier.LiefNr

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
