#pragma once
// Rules of the key layout editor as plain functions: which layer the arrows
// lead to, where a new layer starts, when an empty last layer may be
// removed, the caption an assigned article gives its key, and how colours
// are stored.
//
// Key n (1..25) of the layer at offset o stands for the row whose `Nummer`
// read as a number is o + n, so layers are aligned on multiples of 25 and the
// last layer is the one that holds the highest number. Counting rows would
// place it wrongly as soon as a number is missing.
#include <QString>

namespace vendrana::pos {

// The longest caption an assigned article gives its key.
inline constexpr int AssignedCaptionLength = 30;

// The offset of the layer that holds `highestNumber` (0 when there is none).
int LastLayerOffset(int highestNumber);

// ">>>": the offset of the following layer and whether it lies past the last one.
struct LayerStep {
    int offset = 0;
    bool beyondLast = false;
};
LayerStep NextLayer(int offset, int highestNumber);
// "<<<": the previous layer; before the first comes the last.
int PreviousLayer(int offset, int highestNumber);

// The numbers of a new layer: the first layer boundary after `highestNumber`
// (a layer that lost its last rows keeps its place) and the 24 that follow.
struct LayerNumbers {
    int first = 1;
    int last = 25;
    int offset() const { return first - 1; }
};
LayerNumbers NewLayerNumbers(int highestNumber);
// The numbers of the layer at `offset`.
LayerNumbers LayerAt(int offset);

// Whether reaching the layer at `offset` offers to delete it: it is the last
// layer, not the first (the window would only create that one again), was not
// just created, and none of its keys holds an article.
bool OffersLayerDeletion(int offset, int highestNumber, bool anyKeyAssigned, bool justCreated);

// The caption an article gives its key: the first 30 characters of its description.
QString AssignedCaption(const QString& description);

// A colour as it is stored: the decimal text of red + 256 x green + 65536 x blue.
QString ColourText(int colour);

} // namespace vendrana::pos
