#pragma once

#include <QMargins>

#include "lookup/window_fit.h"

class QWidget;

namespace vokra {

// The title bar assumed until a window manager frames the window, and where there is none (as
// under Xvfb): as tall as the tallest that common desktops draw (GNOME's is about 37 px).
inline constexpr int ASSUMED_TITLE_BAR = 40;

// The frame that the window manager draws around `window`: none while it is hidden.
QMargins frame_margins(const QWidget& window);

// The part of its screen's available area that the window of `widget` may take for itself:
// the area less the window's frame, with a title bar at the top.
Extent usable_area(const QWidget& widget);

}  // namespace vokra
