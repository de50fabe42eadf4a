/*
 * Works out how large a window's content may get on its screen, by taking the window's measured or
 * assumed frame from the screen's available area.
 */
#include "app/widgets/screen_area.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace vokra {

QMargins frame_margins(const QWidget& window) {
    if (!window.isVisible()) return {};
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    // QRect's right() and bottom() lie one pixel inside the true edge, but on both rectangles, so
    // the differences are exact.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

Extent usable_area(const QWidget& widget) {
    const QWidget& window = *widget.window();
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect available = screen->availableGeometry();
    QMargins frame = frame_margins(window);
    // A frame no thicker at its top than at its bottom has no title bar, or none yet.
    if (frame.top() <= frame.bottom()) {
        // A hidden window on 1920 by 1040 available pixels, with a style title bar of 24, gets a
        // top of 40 and so 1920 by 1000.
        const int title_bar = std::max(ASSUMED_TITLE_BAR, window.style()->pixelMetric(QStyle::PM_TitleBarHeight));
        frame.setTop(std::max(frame.top(), title_bar));
    }
    return {available.width() - frame.left() - frame.right(), available.height() - frame.top() - frame.bottom()};
}

}  // namespace vokra
