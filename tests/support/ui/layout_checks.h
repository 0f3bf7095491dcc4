#pragma once
// Checks of a window's layout that hold for every window, whatever its
// controls: a test calls them for each window it opens instead of retyping
// positions and captions.
//
//   EXPECT_EQ(scenario::LayoutFaults(WelcomePage), QStringList());
//
// A fault is reported when
// - a shown control does not lie wholly inside its parent (the window's
//   client area, or the container, group box or tab page it was made in);
// - two shown controls of the same parent overlap, unless one of them is a
//   group box or container and the other lies wholly inside it;
// - a caption (label, button, check box, option button, group box title)
//   does not fit its control at the control's font, measured with
//   QFontMetrics: a label's text wrapped at its width must not be wider or
//   higher than the label, a button's or box's text must fit the area the
//   style leaves for it.
#include <QRect>
#include <QString>
#include <QStringList>

namespace scenario {

// One line per fault, naming the control(s); empty when the layout is sound.
// An unknown window gives one fault.
QStringList LayoutFaults(int window);

// The columns of report list `control` of `window` that the list does not
// show whole at its width (a column cut off, or one only a scroll brings
// into view), and the column titles wider than their column; one line
// each, empty when every column can be read as the window opens.
QStringList ListColumnFaults(int window, int control);

// The control's rectangle in its window (left, top, width, height).
QRect ControlRect(int control);

// True when the two controls share a pixel; touching edges do not count.
bool ControlsOverlap(int a, int b);

} // namespace scenario
