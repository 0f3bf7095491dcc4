// The values of controls: text, state, attributes and picture, whatever the
// kind. What each kind does is its row of the kind table
// (ui_control_kinds.cpp).
#include "platform/ui/ui_control_internal.h"
#include "platform/ui/ui_controls.h"

namespace platform::ui {

using namespace detail;

namespace {

// Runs the setting operation `Op` of the control's kind; does nothing when
// there is no such control or the kind has no such operation. Changes made
// here raise no events.
template <auto Op, typename... Args>
void Write(int control, const Args&... args)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    Suppress quiet;
    if (const auto op = OpsOf(c->kind).*Op)
        op(c->widget, args...);
}

// Runs the reading operation `Op` of the control's kind: `noControl` when
// there is no such control, `noOperation` when the kind has none.
template <auto Op, typename Result, typename... Args>
Result Read(Result noControl, Result noOperation, int control, const Args&... args)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return noControl;
    const auto op = OpsOf(c->kind).*Op;
    return op ? op(c->widget, args...) : noOperation;
}

} // namespace

void SetControlText(int control, const QString& text) { Write<&ControlKindOps::setText>(control, text); }

QString ControlText(int control) { return Read<&ControlKindOps::text>(QString(), QString(), control); }

void SetControlState(int control, std::int64_t state) { Write<&ControlKindOps::setState>(control, state); }

std::int64_t ControlState(int control)
{
    return Read<&ControlKindOps::state>(std::int64_t{-1}, std::int64_t{0}, control);
}

void SetControlAttribute(int control, int attribute, int value)
{
    Write<&ControlKindOps::setAttribute>(control, attribute, value);
}

int ControlAttribute(int control, int attribute)
{
    return Read<&ControlKindOps::attribute>(0, 0, control, attribute);
}

void SetControlPicture(int control, int picture) { Write<&ControlKindOps::setPicture>(control, picture); }

} // namespace platform::ui
