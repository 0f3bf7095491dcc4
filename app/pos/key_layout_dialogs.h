#pragma once
// The two small dialogs of the key layout editor, each with its own loop:
// the caption dialog (window 96) and the colour dialog (window 97). Both show
// a preview key drawn like the till key. They only ask: the caller stores
// what OK returns, and cancel or the close box return nothing, so that
// nothing changes.
#include <QString>
#include <optional>

namespace vendrana::pos {

enum KeyCaptionDialogControl {
    KeyCaptionTitle = 6360,
    KeyCaptionField = 6361,
    KeyCaptionPreviewTitle = 6362,
    KeyCaptionPreview = 6363,
    KeyCaptionOk = 6368,
    KeyCaptionCancel = 6369,
};

enum KeyColourDialogControl {
    KeyColourBackButton = 6370,
    KeyColourTextButton = 6371,
    KeyColourPreviewTitle = 6372,
    KeyColourPreview = 6373,
    KeyColourOk = 6378,
    KeyColourCancel = 6379,
};

// The key as the dialogs show it.
struct KeyLook {
    QString caption;
    int textColour = 0;
    int backColour = 0;
};

// The caption field starts with the key's caption, and every keystroke
// redraws the preview. OK: the field's text; cancel or close: nullopt.
std::optional<QString> RunKeyCaptionDialog(const KeyLook& key);

struct KeyColours {
    int text = 0;
    int back = 0;
};
// "Hintergrund-Farbe" and "Schriftfarbe" each ask for a colour (a cancelled
// choice keeps the colour as it was) and redraw the preview. OK: the two
// colours; cancel or close: nullopt.
std::optional<KeyColours> RunKeyColourDialog(const KeyLook& key);

} // namespace vendrana::pos
