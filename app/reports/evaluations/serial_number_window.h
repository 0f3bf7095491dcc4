#pragma once
// The serial-number evaluation window (117): in which documents a serial
// number, or the serial numbers of an article, occur. The procedure builds
// the window and returns; the event loop's handlers search and fill.
namespace vendrana::reports {

enum SerialNumberControl : int {
    SerialBySerialNumber = 3800,
    SerialByArticle = 3801,
    SerialNumberField = 3820,
    SerialArticleField = 3821,
    SerialNumberList = 3840,
    SerialDocumentList = 3850,
    SerialTabPanel = 3860,
    SerialArticleSearch = 3890,
    SerialFilterButton = 3898,
    SerialCancelButton = 3899,
    SerialFilterCaption = 9830,
    SerialCancelCaption = 9831,
};

void OpenSerialNumberEvaluationWindow();

} // namespace vendrana::reports
