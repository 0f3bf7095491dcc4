// The look of controls: the colour kit and numbered fonts.
#include "platform/ui/ui_control_internal.h"
#include "platform/ui/ui_controls.h"

#include <QApplication>
#include <QFontDatabase>

namespace platform::ui::detail {

namespace {

// Sets the palette roles of the control's kind from its front and back
// colour; a role whose colour is -1 goes back to the application's.
void ApplyColours(ControlRecord* c)
{
    const ControlKindOps& ops = OpsOf(c->kind);
    QWidget* widget = c->widget;
    QPalette pal = widget->palette();
    const QPalette& app = QApplication::palette();
    auto setRole = [&](QPalette::ColorRole role, int colour) {
        if (role == QPalette::NoRole)
            return;
        if (colour < 0) {
            pal.setBrush(QPalette::Active, role, app.brush(QPalette::Active, role));
            pal.setBrush(QPalette::Inactive, role, app.brush(QPalette::Inactive, role));
            pal.setBrush(QPalette::Disabled, role, app.brush(QPalette::Disabled, role));
        } else {
            pal.setColor(QPalette::Active, role, QColorFromColour(colour));
            pal.setColor(QPalette::Inactive, role, QColorFromColour(colour));
        }
    };
    setRole(ops.frontRole, c->frontColour);
    setRole(ops.backRole, c->backColour);
    setRole(ops.secondFrontRole, c->frontColour);
    setRole(ops.secondBackRole, c->backColour);
    if (ops.fillsBackgroundWhenColoured)
        widget->setAutoFillBackground(c->backColour >= 0);
    widget->setPalette(pal);
    if (ops.coloursApplied)
        ops.coloursApplied(widget, c->frontColour, c->backColour);
}

} // namespace

} // namespace platform::ui::detail

namespace platform::ui {

using namespace detail;

// ---------------------------------------------------------------------------
// Colour kit

void SetControlColour(int control, int attribute, int colour)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    if (attribute == ColourFront)
        c->frontColour = colour;
    else if (attribute == ColourBack)
        c->backColour = colour;
    else
        return;
    ApplyColours(c);
}

void SetControlColours(int control, int front, int back)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    c->frontColour = front;
    c->backColour = back;
    ApplyColours(c);
}

void SetButtonColours(int control, int front, int back) { SetControlColours(control, front, back); }

int QueryControlColour(int control, int attribute)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return -1;
    return attribute == ColourFront ? c->frontColour : (attribute == ColourBack ? c->backColour : -1);
}

// ---------------------------------------------------------------------------
// Fonts

namespace {

// The windows were laid out for Windows' "Arial". Where the system does not
// have it, it is drawn in the application's font, which was chosen for
// Arial's metrics: the font configuration would find the same face, but
// through a search for each family and with a font engine of its own, a
// large part of a window's first showing. Whether Arial is installed is
// asked once.
QFont TypefaceBase(const QString& family)
{
    static const QString arial = QStringLiteral("Arial");
    static int arialInstalled = -1;
    if (family.compare(arial, Qt::CaseInsensitive) == 0) {
        if (arialInstalled < 0)
            arialInstalled = QFontDatabase::families().contains(arial, Qt::CaseInsensitive) ? 1 : 0;
        if (arialInstalled == 0)
            return QApplication::font();
    }
    return QFont(family);
}

} // namespace

bool LoadTypeface(int font, const QString& family, int points, int flags)
{
    if (points <= 0)
        return false;
    QFont f = TypefaceBase(family);
    f.setPointSize(points);
    f.setBold(flags & FontBold);
    f.setItalic(flags & FontItalic);
    f.setUnderline(flags & FontUnderline);
    f.setStrikeOut(flags & FontStrikeOut);
    Reg().fonts[font] = f;
    return true;
}

void FreeTypeface(int font) { Reg().fonts.erase(font); }
bool TypefaceExists(int font) { return Reg().fonts.count(font) > 0; }

QFont NativeFontHandle(int font)
{
    auto it = Reg().fonts.find(font);
    return it != Reg().fonts.end() ? it->second : QApplication::font();
}

void SetControlFont(int control, int font)
{
    ControlRecord* c = ResolveControl(control);
    if (!c)
        return;
    c->widget->setFont(NativeFontHandle(font));
}

} // namespace platform::ui
