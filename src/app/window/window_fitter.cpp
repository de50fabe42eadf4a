#include "app/window/window_fitter.h"

#include <QEvent>
#include <QFrame>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

#include "app/widgets/screen_area.h"
#include "app/window/row_disclosure.h"
#include "lookup/window_fit.h"

namespace vokra {

namespace {

// The result area never shrinks below this many lines of its text, or below one where the
// user opened the folding rows on a short screen.
constexpr int RESULT_LINES = 3;
constexpr int LEAST_RESULT_LINES = 1;

QSize to_size(Extent extent) { return {extent.width, extent.height}; }

}  // namespace

WindowFitter::WindowFitter(QWidget* window, FitParts parts)
    : QObject(window), window_(window), parts_(parts), wanted_(window->size()) {
    window_->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    window_->installEventFilter(this);
}

void WindowFitter::fit() {
    if (fitting_) return;
    fitting_ = true;
    QLayout* layout = window_->layout();
    // Inner layouts learn of their controls' new sizes only when the window's layout is
    // activated: before that, they answer with what they measured last.
    layout->activate();
    const Extent area = usable_area(*window_);
    const bool open_on_short = parts_.disclosure->fit_to(short_of_room(area));
    parts_.view->setMinimumHeight(view_height(open_on_short ? LEAST_RESULT_LINES : RESULT_LINES));
    layout->activate();
    // Until the user sizes it, the window is as wide as its rows want, within the screen, so
    // that they fold only where the screen is too narrow for them.
    const int wanted_width = chosen_by_user_ ? wanted_.width() : std::max(wanted_.width(), layout->sizeHint().width());
    const WindowFit fit = fit_window({area,
                                      {wanted_width, wanted_.height()},
                                      chosen_by_user_,
                                      layout->minimumSize().width(),
                                      [layout](int width) { return layout->minimumHeightForWidth(width); }});
    const QSize minimum = to_size(fit.minimum);
    requested_ = to_size(fit.size);
    // Lowered first where it must be, so that the resize is not held to the old minimum and
    // the new minimum never resizes the window on its own.
    window_->setMinimumSize(minimum.boundedTo(window_->size()));
    if (window_->size() != requested_) window_->resize(requested_);
    window_->setMinimumSize(minimum);
    fitting_ = false;
}

int WindowFitter::view_height(int lines) const {
    const auto* frame = qobject_cast<const QFrame*>(parts_.view);
    return lines * parts_.view->fontMetrics().lineSpacing() + 2 * (frame ? frame->frameWidth() : 0);
}

// Whether the window at the area's full width is taller than the area with the rows open, the
// occasional line shown and the view's full room.
bool WindowFitter::short_of_room(const Extent& area) const {
    const int width = area.width;
    int needed = window_->layout()->minimumHeightForWidth(width) - parts_.view->minimumHeight() +
                 view_height(RESULT_LINES) + parts_.disclosure->folded_height(width);
    if (parts_.occasional->isHidden()) needed += parts_.occasional->sizeHint().height() + parts_.gap;
    return needed > area.height;
}

void WindowFitter::follow_screen() {
    QWindow* handle = window_->windowHandle();
    if (following_screen_ || !handle) return;
    following_screen_ = true;
    const auto watch = [this](QScreen* screen) {
        if (screen) connect(screen, &QScreen::availableGeometryChanged, this, [this] { fit(); });
    };
    watch(handle->screen());
    connect(handle, &QWindow::screenChanged, this, [this, watch](QScreen* screen) {
        watch(screen);
        fit();
    });
}

bool WindowFitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        switch (event->type()) {
        case QEvent::Show:
            follow_screen();
            fit();
            break;
        case QEvent::LayoutRequest:
            fit();
            break;
        case QEvent::Move:
            // The window manager's frame, known only once it has framed the window, takes
            // its part of the screen.
            if (frame_ != frame_margins(*window_)) {
                frame_ = frame_margins(*window_);
                fit();
            }
            break;
        case QEvent::Resize:
            // A size that this part did not ask for is the user's (or the window manager's).
            if (!fitting_ && window_->size() != requested_) {
                wanted_ = window_->size();
                chosen_by_user_ = true;
                fit();
            }
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace vokra
