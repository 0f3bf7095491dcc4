#pragma once
// The handlers of the InfoCenter (window 2), callable on their own for the
// benchmark and the tests.
namespace vendrana::loop {

// The tab of panel 820 was changed: notes of the calendar day on tab 0, the
// newest documents of the kind on the others.
void InfoCenterTabChanged();
// The document kind of the selected tab (OpenDocument.CurrentDocBase keeps
// its value on tab 0). Returns false when the user may not see that kind.
bool KindFromTab();

void InfoCenterNew();
void OpenSelectedNote();
void DeleteSelectedNote();
void PrintSelectedDocuments();
void ShowSelectionStatus();
void ShowAllEntries();
void ApplyInfoCenterFilter();

} // namespace vendrana::loop
