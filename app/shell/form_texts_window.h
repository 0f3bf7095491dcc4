#pragma once
// The form texts window (window 64): head and foot text of each form type.
// Its events go to the event loop (form text handlers), which call the
// functions below.
#include <QString>

namespace vendrana::formtexts {

enum FormTextsControl {
    FormTypeLabel = 1100, HeadLabel = 1101, FootLabel = 1102,
    FormTypeCombo = 1120, HeadEditor = 1121, FootEditor = 1122,
    FormTextsOk = 1198, FormTextsCancel = 1199,
    FormTextsOkCaption = 9794, FormTextsCancelCaption = 9795,
};

// Builds window 64, makes sure every form type has its row in `Texte`, and
// leaves both editors disabled until a form type is chosen.
void OpenFormTextsWindow();
// Loads the texts of the chosen form type into the editors (disables them
// when none is chosen).
void ShowChosenFormTexts();
// Rewraps the editor's text when one of its lines is too long; true when it did.
bool WrapEditorText(int editor);
// Stores both texts for the chosen form type; false (after the message) when
// the update failed. No form type chosen: nothing is stored, true.
bool SaveFormTexts();

} // namespace vendrana::formtexts
