#pragma once

#include <QColor>

namespace vokra {

// The text colours of the result view's styles "head" and "ja".
struct ViewColours {
    QColor head;
    QColor ja;
    bool operator==(const ViewColours&) const = default;
};

// The smallest contrast ratio that the styles' colours keep against the view's background.
inline constexpr double MIN_CONTRAST = 4.5;

// WCAG 2 relative luminance, 0 for black to 1 for white, and the contrast ratio of two colours,
// 1 to 21.
double relative_luminance(const QColor& colour);
double contrast_ratio(const QColor& a, const QColor& b);

// The view's background while the edit mode is on: the normal background tinted yellow.
QColor edit_background(const QColor& background);

// The styles' colours for a view on `background`: "#1f4e8c" and "#0b6b3a" where they keep
// MIN_CONTRAST, and otherwise the nearest lighter (on dark backgrounds) or darker variant that
// does. They keep it on the edit mode's tint of the background as well. Where no colour can (a
// mid-grey background), black or white, whichever contrasts more.
ViewColours view_colours(const QColor& background);

}  // namespace vokra
