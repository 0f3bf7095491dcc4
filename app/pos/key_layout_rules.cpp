/*
 * Plain arithmetic on layer offsets, which are multiples of KeysPerPage, plus the caption cut and
 * the colour text.
 */
#include "app/pos/key_layout_rules.h"

#include "app/pos/till_rules.h"

#include <algorithm>

namespace vendrana::pos {

int LastLayerOffset(int highestNumber)
{
    if (highestNumber <= 0)
        return 0;
    // Subtracting 1 keeps a number on a boundary in its own layer. With 25 keys a page, 50 gives
    // 25 and 51 gives 50.
    return ((highestNumber - 1) / KeysPerPage) * KeysPerPage;
}

LayerStep NextLayer(int offset, int highestNumber)
{
    // A negative offset counts as 0. The step is past the last layer when the new offset exceeds
    // LastLayerOffset.
    const int next = std::max(0, offset) + KeysPerPage;
    return {next, next > LastLayerOffset(highestNumber)};
}

int PreviousLayer(int offset, int highestNumber)
{
    const int previous = offset - KeysPerPage;
    // Going before offset 0 wraps around to the last layer.
    return previous < 0 ? LastLayerOffset(highestNumber) : previous;
}

LayerNumbers NewLayerNumbers(int highestNumber)
{
    if (highestNumber <= 0)
        return LayerAt(0);
    // The new layer starts one page after the layer holding the highest number.
    return LayerAt(LastLayerOffset(highestNumber) + KeysPerPage);
}

LayerNumbers LayerAt(int offset)
{
    return {offset + 1, offset + KeysPerPage};
}

bool OffersLayerDeletion(int offset, int highestNumber, bool anyKeyAssigned, bool justCreated)
{
    return !justCreated && !anyKeyAssigned && offset > 0 && offset == LastLayerOffset(highestNumber);
}

QString AssignedCaption(const QString& description)
{
    return description.left(AssignedCaptionLength);
}

QString ColourText(int colour)
{
    return QString::number(colour);
}

} // namespace vendrana::pos
