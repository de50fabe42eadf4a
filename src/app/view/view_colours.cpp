#include "app/view/view_colours.h"

#include <algorithm>
#include <cmath>

#include "core/style_colours.h"

namespace vokra {

namespace {

double linear(double channel) {
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor& from, const QColor& to, double t) {
    const auto channel = [t](int a, int b) { return static_cast<int>(std::lround(a + (b - a) * t)); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()));
}

double worst_contrast(const QColor& colour, const QColor& background) {
    return std::min(contrast_ratio(colour, background), contrast_ratio(colour, edit_background(background)));
}

// `preferred` where it keeps the contrast; otherwise the least step from it toward white or
// black, whichever of the two stands further from the background.
QColor readable(const QColor& preferred, const QColor& background) {
    if (worst_contrast(preferred, background) >= MIN_CONTRAST) return preferred;
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const QColor& end = worst_contrast(white, background) >= worst_contrast(black, background) ? white : black;
    double low = 0;
    double high = 1;
    for (int step = 0; step < 20; ++step) {
        const double middle = (low + high) / 2;
        (worst_contrast(mix(preferred, end, middle), background) >= MIN_CONTRAST ? high : low) = middle;
    }
    return mix(preferred, end, high);
}

}  // namespace

double relative_luminance(const QColor& colour) {
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double contrast_ratio(const QColor& a, const QColor& b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor edit_background(const QColor& background) {
    // Light backgrounds are multiplied by a pale yellow (white becomes "#fffbe6"), dark ones
    // take a little of a dark amber, so that the palette's text stays readable on both.
    if (relative_luminance(background) > 0.2) {
        const QColor tint("#fffbe6");
        return QColor(background.red() * tint.red() / 255, background.green() * tint.green() / 255,
                      background.blue() * tint.blue() / 255);
    }
    return mix(background, QColor("#5c4a00"), 0.3);
}

ViewColours view_colours(const QColor& background) {
    return {readable(QColor(HEAD_COLOUR), background), readable(QColor(JA_COLOUR), background)};
}

}  // namespace vokra
