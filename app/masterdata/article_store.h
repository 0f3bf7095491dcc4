#pragma once
// Reads and writes of the article master window: the article list and the
// choice lists, the text search, and the save of one article with its new
// attribute names and its storage place in one transaction.
#include "app/masterdata/article_rules.h"
#include "app/shell/shown_record.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::masterdata {

struct [[nodiscard]] ArticleRowsRead {
    bool ok = false;
    QString error;
    std::vector<QStringList> rows;
};

// The article list: the first ArticleListLimit articles in table order,
// variant articles left out, as ArticleListRow shows them.
ArticleRowsRead ReadArticleList(int qtyDecimals);
// Articles whose number or description contains `text` (typed "%" and "_"
// are plain characters), table order, shown as in the list.
ArticleRowsRead SearchArticleList(const QString& text, int qtyDecimals);

struct [[nodiscard]] NamesRead {
    bool ok = false;
    QString error;
    QStringList names;
};
// `WG` of every product group, table order.
NamesRead ReadProductGroupKeys();
// Every non-empty attribute name of `Artikelattribute`, once each.
NamesRead ReadAttributeNameList();

// The stored `Lagerplatz` of article `number` ("" when the article is new).
struct [[nodiscard]] PlaceRead {
    bool ok = false;
    QString error;
    QString place;
};
PlaceRead ReadStoredPlace(const QString& number);

// The columns the window saves.
struct ArticleRow {
    QString Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK, Artikelbild, EAN, Attribute, Mindestbestand,
        Lagerplatz, Lieferant;
};

// The saved columns but the number, by column name, and back.
RecordValues ArticleRecordValues(const ArticleRow& row);
ArticleRow ArticleRowFrom(const QString& number, const RecordValues& values);
// The article `number` as stored, every saved column but the number: what
// the window took up.
StoredRecordRead ReadStoredArticle(const QString& number);

enum class ArticleWriteMode { Insert, Update };

struct ArticleSavePlan {
    ArticleRow row;
    // The three attribute names typed or chosen in the window; each that
    // `Artikelattribute` does not hold yet is added.
    QStringList attributeNames;
    // false: only the attribute names are stored (the number is invalid).
    bool writeArticle = true;
    ArticleWriteMode mode = ArticleWriteMode::Insert;
    // The storage place: the stored place read before the save, and whether
    // an emptied place removes every place row of the article (the user
    // agreed); when the user declined, row.Lagerplatz already holds the old place.
    QString oldPlace;
    bool removePlaces = false;
    int qtyDecimals = 0; // of a place stock the save computes
    // Update: what the window took up. Only the columns the user changed
    // since are written (WriteShownRecord); the storage-place step works on
    // the stored row with those changes over it.
    ShownRecord shown;
};

// One failed statement of a save.
struct SaveFailure {
    bool query = false; // a read (shown as "DatenbankFehler: ") or a write
    QString actionText; // the write's German action text
    int place = 0;
    QString error;
    QString sql;
};

struct [[nodiscard]] ArticleSaveResult {
    // The names added to `Artikelattribute`.
    QStringList addedAttributes;
    // Failures of the steps, in their order; a failed step does not stop the others.
    std::vector<SaveFailure> failures;
    // The article row itself was written (inserted, or exactly one row updated).
    bool articleWritten = false;
    // The statements that ran successfully (for the log).
    QStringList executed;
    // The article names a product group that has no row (deleted at another
    // workstation since the window listed it): nothing was written.
    bool groupMissing = false;
    // The supplier number the user gave names no stored supplier: nothing
    // was written.
    bool supplierMissing = false;
    // The EAN the user gave is held by another article (`eanHeldBy`, its
    // number): nothing was written.
    QString eanHeldBy;
    // The change would end the stock keeping ("kein Bestand") of an article
    // that holds stock, reserved or ordered quantities as stored: its stock
    // could no longer be counted nor booked away. Nothing was written.
    bool stockHeld = false;
    // Update: the article was deleted meanwhile (Gone), or a field the user
    // changed was changed elsewhere too (Clashing): nothing was written.
    ShownRecordOutcome shownOutcome = ShownRecordOutcome::Written;
    RecordValues now;               // the row as stored when the save read it
    QStringList changed, clashing;  // the columns the user changed; those changed elsewhere too
    // The form gave a purchase price the acting user may not write (the
    // purchase prices' right, read as stored inside the save): the article
    // keeps its stored price (a new one none), the rest is saved.
    bool purchasePriceKept = false;
};

// Runs the save in one BEGIN IMMEDIATE transaction. A new article: the
// group check, new attribute names, the storage place step (a first place
// holds the stock that no other place of the article holds), the insert. A
// change: first the article through WriteShownRecord (only the columns the
// user changed; Clashing or Gone stops the save), then the group check, the
// attribute names and the place step on the stored row with the user's
// changes. A refused or failed article write undoes the whole save: nothing
// of it is stored. When the transaction cannot begin or commit nothing is
// stored and the article write counts as failed.
ArticleSaveResult SaveArticle(const ArticleSavePlan& plan);


inline const QString kInsertArticleSql = QStringLiteral(
    "INSERT INTO Artikel (Artikelnummer, Artikelbezeichnung, ArtWG, VK, ME, EK, Artikelbild, EAN, Attribute, "
    "Mindestbestand, Lagerplatz, Lieferant) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

} // namespace vendrana::masterdata
