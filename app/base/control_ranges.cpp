#include "app/base/control_ranges.h"

#include "app/base/document_kinds.h"
#include "app/base/window_numbers.h"

namespace vendrana {

namespace {
std::string_view WindowName(int window)
{
    for (const auto& [name, number] : AllWindowNumbers)
        if (number == window)
            return name;
    return "?";
}
} // namespace

int FirstControlOf(int window)
{
    for (const ControlRange& block : AllControlRanges)
        if (block.window == window)
            return block.first;
    return -1;
}

Command MenuCommandOf(int window)
{
    for (const WindowRecord& record : AllWindowRecords)
        if (record.number == window)
            return record.command;
    return Command{};
}

std::vector<ControlRange> WindowControlBlocks()
{
    std::vector<ControlRange> blocks(AllControlRanges.begin(), AllControlRanges.end());
    for (const DocumentKindInfo& info : DocumentKindTable()) {
        // The desk window's controls are its kind's code plus the offsets.
        blocks.push_back({WindowName(info.deskWindow), info.deskWindow, info.code, info.code + 99});
        // The touch entry window counts the same offsets from the touch base.
        blocks.push_back({"TouchDocumentEntryWindowNo", TouchDocumentEntryWindowNo, info.touchDocBase,
                          info.touchDocBase + 99});
        blocks.push_back({"InfoCenterWindowNo document list", InfoCenterWindowNo, info.infoCenterList,
                          info.infoCenterList});
    }
    // The till books cash sales in the document controls of their touch base.
    const int till = KindInfo(DocumentKind::CashSale).touchDocBase;
    blocks.push_back({"TouchTillWindowNo", TouchTillWindowNo, till, till + 99});
    return blocks;
}

} // namespace vendrana
