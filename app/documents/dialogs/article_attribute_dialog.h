#pragma once
// The attribute and serial-number popup (window 88): a small borderless
// window beside the article-number field of the window in front. For an
// article whose `Attribute` is "[Seriennummer]" it asks for the serial number
// of the position; for an article with attribute names it offers a value per
// attribute and turns the choice into a variant article of its own. A modal
// dialog with its own event loop.
#include "app/documents/dialogs/dialog_rules.h"

#include <QString>

namespace vendrana::documents {

enum ArticleAttributeControl {
    AttributeCaption = 620,
    AttributeSerialNo = 621, // serial-number face
    AttributeValue1 = 621,   // attribute face
    AttributeValue2 = 622,
    AttributeValue3 = 623,
    AttributeName1 = 624,
    AttributeName2 = 625,
    AttributeName3 = 626,
    AttributeFrame = 628,
    AttributeNext = 629,
};

struct AttributeDialogRequest {
    int frontWindow = -1; // the window the popup sits in and writes to
    int docBase = 0;      // control base when that is a document window
    QString serialNo;     // shown by the serial-number face
};

struct [[nodiscard]] AttributeDialogResult {
    bool confirmed = false;
    bool serialFace = false;
    QString serialNo;  // serial-number face: the typed text in upper case
    // Attribute face: the chosen article (the variant, or the base article
    // when no value was chosen), its description and, when it was stored
    // before, its stock figures.
    QString articleNo;
    QString description;
    bool existed = false;
    QString Lagerstand, Reserviert, Bestellt;
};

// Runs the popup for CurrentArticle. Afterwards, when the attribute face was
// confirmed, CurrentArticle holds the base article again (loaded anew).
AttributeDialogResult RunArticleAttributeDialog(const AttributeDialogRequest& request);

// Writes a confirmed attribute choice into the fields of `target`: the
// article number into the anchor, the description (or its flat text) into
// the text field, the stock figures of a variant that existed.
void ShowAttributeChoice(const AttributeTarget& target, const AttributeDialogResult& result);

} // namespace vendrana::documents
