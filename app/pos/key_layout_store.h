#pragma once
// Reads and writes of the key layout editor on table `Tastenbelegung`: the
// size of the table, the layers created and deleted whole, and the article,
// caption and colours of single keys. A write that must change a key's row
// fails when the row is gone. The article list of the editor is read here
// too. The key rows of one layer are read with ReadKeyPage (till_store.h).
#include "app/pos/key_layout_rules.h"
#include "app/pos/till_store.h"

#include <QString>
#include <functional>
#include <vector>

namespace vendrana::pos {

// The number of rows and the highest `Nummer` read as a number (0 without rows).
struct [[nodiscard]] KeyLayersRead : TillRead {
    int count = 0;
    int highest = 0;
};
KeyLayersRead ReadKeyLayers(int connection = 0);

struct [[nodiscard]] KeyWrite {
    bool ok = false;
    QString error;
    QString sql; // the statement written, with "?" placeholders (for the log)
};

// Called after the i-th of the 25 rows of a layer (1..25).
using LayerProgress = std::function<void(int)>;

// In one BEGIN IMMEDIATE transaction: when the table holds no row, the rows
// numbered 1..25 (only `Nummer` set). `created` tells whether it did; a table
// that got rows meanwhile is left alone.
struct [[nodiscard]] FirstLayerWrite : KeyWrite {
    bool created = false;
};
FirstLayerWrite CreateFirstKeyLayer(const LayerProgress& progress = {}, int connection = 0);

// In one BEGIN IMMEDIATE transaction: reads the highest number and inserts
// the 25 rows of the layer after it (NewLayerNumbers). All or none.
struct [[nodiscard]] LayerWrite : KeyWrite {
    LayerNumbers numbers;
};
LayerWrite AppendKeyLayer(const LayerProgress& progress = {}, int connection = 0);

// In one BEGIN IMMEDIATE transaction: deletes the rows numbered offset + 1 ..
// offset + 25, but only while none of them holds an article.
enum class LayerDeletion { Deleted, NotEmpty, Failed };
struct [[nodiscard]] LayerDeleteWrite : KeyWrite {
    LayerDeletion result = LayerDeletion::Failed;
    int deleted = 0;
};
LayerDeleteWrite DeleteEmptyKeyLayer(int offset, int connection = 0);

// Article and caption of key row `number`.
KeyWrite AssignKeyArticle(int number, const QString& articleNo, const QString& caption, int connection = 0);
// The caption of key row `number`.
KeyWrite StoreKeyCaption(int number, const QString& caption, int connection = 0);
// Background and text colour of every row of `numbers`, in one transaction:
// one choice colours all or none.
KeyWrite StoreKeyColours(const std::vector<int>& numbers, int textColour, int backColour, int connection = 0);
// Empties article, caption and colours of every row of `numbers`, in one transaction.
KeyWrite ClearKeys(const std::vector<int>& numbers, int connection = 0);

// The articles of the editor's list: `Artikelnummer` and `Artikelbezeichnung`
// of every article whose description contains `text` (all articles for an
// empty text; typed "%" and "_" are plain characters), variants ("*...")
// left out, in stored order. `row` gets each pair as it is read.
KeyWrite StreamLayoutArticles(const QString& text, const std::function<void(const QString&, const QString&)>& row,
                              int connection = 0);

} // namespace vendrana::pos
