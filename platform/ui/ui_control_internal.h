#pragma once
// Internal to the control files of platform/ui (ui_controls.cpp,
// ui_control_*.cpp): the table of operations per control kind and the few
// helpers those files share. Not for use outside platform/ui.
//
// Where a generic operation (text, state, attributes, picture, colours)
// differs by kind, the difference lives in that kind's row of the table, not
// in a switch of the operation: a new kind is one new row.
#include "platform/ui/ui_internal.h"

#include <QPalette>
#include <QString>
#include <cstdint>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace platform::ui::detail {

// What the generic operations do for one kind of control. The widget passed
// in is the control's outer widget, of the class its Create function made.
// A null operation means the kind has none: setting does nothing, reading
// gives the default named at the member.
struct ControlKindOps {
    ControlKind kind = ControlKind::None;
    void (*setText)(QWidget* widget, const QString& text) = nullptr;
    QString (*text)(QWidget* widget) = nullptr; // default: empty
    void (*setState)(QWidget* widget, std::int64_t state) = nullptr;
    std::int64_t (*state)(QWidget* widget) = nullptr; // default: 0
    void (*setAttribute)(QWidget* widget, int attribute, int value) = nullptr;
    int (*attribute)(QWidget* widget, int attribute) = nullptr; // default: 0
    // Shows picture `picture` (-1 or an unknown number: none).
    void (*setPicture)(QWidget* widget, int picture) = nullptr;

    // Colour kit: the palette roles that take the front and back colour; a
    // kind drawn with two sets of roles names the second one (NoRole: none).
    QPalette::ColorRole frontRole = QPalette::WindowText;
    QPalette::ColorRole backRole = QPalette::Window;
    QPalette::ColorRole secondFrontRole = QPalette::NoRole;
    QPalette::ColorRole secondBackRole = QPalette::NoRole;
    // The widget paints its background only while a back colour is set.
    bool fillsBackgroundWhenColoured = false;
    // Runs after the palette is set (front, back as the control keeps them).
    void (*coloursApplied)(QWidget* widget, int front, int back) = nullptr;
};

// The row of `kind`; the row of ControlKind::None (no operations) for a
// value outside the enumeration.
const ControlKindOps& OpsOf(ControlKind kind);

// Button captions (ui_control_kinds.cpp). A multi-line button shows its
// caption in a word-wrapping label inside the button.
void AddWrappingCaption(QPushButton* button);
void SetButtonCaption(QAbstractButton* button, const QString& shown);
// The text a caption was given (with its LF CR line breaks), kept beside the
// text shown.
void SetRawText(QWidget* widget, const QString& text);

// Removes control `control` of window `window` and its widget (ui_controls.cpp).
void DestroyControlIn(int window, int control);

} // namespace platform::ui::detail
