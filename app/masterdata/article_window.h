#pragma once
// The article master window (window 3, controls 5100..5199), the current
// article's picture, and the window's own edit state. OpenArticleMasterWindow builds and fills the window and
// returns; the loop's article handlers react to its events.
#include "app/shell/shown_record.h"
#include "app/masterdata/current_records.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace vendrana::masterdata {

enum ArticleMasterControl {
    ArticleNumberLabel = 5100,
    ArticleDescriptionLabel = 5101,
    ArticleGroupLabel = 5102,
    ArticlePurchasePriceLabel = 5103,
    ArticleUnitLabel = 5104,
    ArticleSalesPriceLabel = 5105,
    ArticlePictureLabel = 5106,
    ArticleSearchLabel = 5107,
    ArticleEanLabel = 5108,
    ArticleAttributesCheck = 5109,
    ArticleMinimumStockLabel = 5110,
    ArticleNoStockCheck = 5111,
    ArticlePlaceLabel = 5112,
    ArticleSupplierLabel = 5113,
    ArticleSerialNumbersCheck = 5114,
    ArticleNumberField = 5120, // loop::ArticleWindowArticleNoField
    ArticleDescriptionEditor = 5121,
    ArticleGroupCombo = 5122,
    ArticlePurchasePriceField = 5123,
    ArticleUnitField = 5124,
    ArticleSalesPriceField = 5125,
    ArticlePictureField = 5126,
    ArticleSearchField = 5127,
    ArticleEanField = 5128,
    ArticleAttribute1Combo = 5129,
    ArticleAttribute2Combo = 5130,
    ArticleAttribute3Combo = 5131,
    ArticleMinimumStockField = 5132,
    ArticlePlaceField = 5133,
    ArticleSupplierField = 5134,
    ArticleList = 5151,
    ArticlePictureBox = 5155,
    ArticleIdleOk = 5189,
    ArticlePrintListButton = 5194,
    ArticleSearchButton = 5195,
    ArticleBillOfMaterialsButton = 5196,
    ArticleChoosePictureButton = 5197,
    ArticleOk = 5198,
    ArticleCancel = 5199,
    ArticleSearchCaption = 9720,
    ArticleOkCaption = 9721,
    ArticleCancelCaption = 9722,
    ArticlePrintListCaption = 9723,
    ArticleBillOfMaterialsCaption = 9724,
};

// The picture control of the picture viewer (window 113).
inline constexpr int PictureViewerImage = 2580;

// The window's own edit state. The save inserts or updates by this state,
// never by the shared lookup flag, which other handlers (the Delete key on
// the list, searches, document windows) change meanwhile.
struct ArticleWindowStateRecord {
    // OK is enabled: a number was entered or an article taken up.
    bool editing = false;
    // The number of the stored article shown for change; "" for a new article.
    QString existingNumber;
    // What the window took up for change (the save writes only what the
    // user changed since and refuses a field changed elsewhere too).
    ShownRecord shown;
};
inline ArticleWindowStateRecord ArticleWindowState;
void ResetArticleWindowState();

// Builds window 3 and fills its list and choice lists; gives the number
// field the focus. Nothing happens when the window cannot be opened.
void OpenArticleMasterWindow();

// Shows CurrentArticle's picture in image control `target`, as
// vendrana::ShowArticlePicture (app/shell/article_picture.h) does.
void ShowArticlePicture(int target);

// ---------------------------------------------------------------------------
// Window operations for the handlers

// Editing (OK enabled, idle OK hidden) or idle.
void SetArticleEditing(bool editing);
// Fills the form from CurrentArticle (number, texts, prices, boxes, picture)
// and focuses the description.
void ShowArticleInForm();
// Empties the form after a save (the search text stays).
void ResetArticleForm();
// Replaces the rows of the article list.
void ShowArticleRows(const std::vector<QStringList>& rows);
// Appends a name to each of the three attribute combos.
void AddAttributeChoice(const QString& name);

// The check boxes' rules: attributes, serial numbers, no stock keeping.
void ApplyAttributesCheck();
void ApplySerialNumbersCheck();
void ApplyNoStockCheck();

} // namespace vendrana::masterdata
