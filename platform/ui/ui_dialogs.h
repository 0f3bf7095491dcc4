#pragma once
// Standard dialogs: message box, text question, file / folder / colour / font
// choosers, and the clipboard. Every dialog is modal, owned by the window in
// front, and re-activates that window when it closes. Button and label
// texts are German whatever the system language ("OK", "Ja", "Nein",
// "Abbrechen", "Öffnen", "Speichern" ...).
//
// Tests answer every dialog through the hook in ui_testing.h; then nothing
// is shown and what was asked is recorded.
#include "platform/ui/ui_types.h"

#include <QString>
#include <optional>

namespace platform::ui {

// Message box. flags: MessageOK (default) or MessageYesNo / MessageYesNoCancel,
// plus one icon flag. "\n\r" (LF CR) and "\r\n" show as one line break.
// Returns ReplyOK (1), ReplyYes (6), ReplyNo (7) or ReplyCancel (2); closing
// a Yes/No box without answer gives ReplyNo, an OK box ReplyOK.
int ShowMessage(const QString& title, const QString& text, int flags = MessageOK);

// One-line text question; the typed text (empty when OK was pressed on an
// empty field), nothing when cancelled ("Abbrechen", Esc, the close box):
// a caller that books on the answer tells the two apart.
std::optional<QString> AskText(const QString& title, const QString& prompt, const QString& defaultText = QString());

// File choosers. `pattern` as "Text | *.txt|Alle Dateien | *.*" (pairs of
// description and patterns, patterns separated by ";"); `patternIndex` is
// the pair shown first. `defaultPath` may name a folder or a file ("\" is
// read as "/"). Return the chosen path, empty when cancelled.
QString AskFileToOpen(const QString& title, const QString& defaultPath, const QString& pattern,
                      int patternIndex = 0);
// A `defaultPath` without a folder is proposed in the user's documents folder
// (platform::os::DocumentsFolder).
QString AskFileToSave(const QString& title, const QString& defaultPath, const QString& pattern,
                      int patternIndex = 0);
// Folder chooser; the chosen folder ending in "/", empty when cancelled.
QString AskFolder(const QString& title, const QString& initialFolder);
// Colour chooser; the colour (R + 256 G + 65536 B), none when cancelled (a
// cancel changes nothing, so it has no colour to store).
std::optional<int> AskColour(int initialColour = -1);

struct FontChoice {
    bool chosen = false;
    QString family;
    int points = 0;
    int flags = 0;   // FontBold, FontItalic, FontUnderline, FontStrikeOut
    int colour = 0;  // R + 256 G + 65536 B
};
FontChoice AskFont(const QString& family = QString(), int points = 0, int flags = 0);

void CopyTextToClipboard(const QString& text);
QString ClipboardText();

// For message texts: "\n\r" and "\r\n" (and a lone "\r") become "\n".
QString DisplayLineBreaks(const QString& text);

} // namespace platform::ui
