/*
 * Chooses a window's minimum and actual size from the screen area and the height that the content
 * needs at a given width. Width comes first, since the least height is measured at the width
 * finally chosen.
 */
#include "lookup/window_fit.h"

#include <algorithm>

namespace vokra {

namespace {

// The narrowest width in [low, high] at which `fits` holds, given that it holds at `high` and
// that a wider width never fits worse.
int narrowest_fitting(int low, int high, const std::function<bool(int)>& fits) {
    // Keeps `fits` true at high while halving the range. From 300 to 500 with content that fits
    // from 400 on, 400 becomes high, then 350 moves low to 351, and the two meet at 400.
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (fits(middle)) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high;
}

}  // namespace

WindowFit fit_window(const FitRequest& request) {
    const Extent area = request.area;
    const int widest = std::max(area.width, request.narrowest);
    const auto fits = [&](int width) { return request.height_at(width) <= area.height; };
    // The search relies on its upper end fitting; where even the widest does not, that width is
    // taken, as it needs the least height.
    const int least_width = fits(widest) ? narrowest_fitting(request.narrowest, widest, fits) : widest;
    const Extent wanted = request.wanted;
    const bool kept = request.chosen_by_user;
    const int width = std::clamp(wanted.width, least_width, kept ? std::max(widest, wanted.width) : widest);
    const int least_height = request.height_at(width);
    // Raised to least_height because std::clamp needs its bounds in order: content needing 900 in
    // an area 700 high gives a height of 900.
    const int tallest = std::max(kept ? std::max(area.height, wanted.height) : area.height, least_height);
    const int height = std::clamp(wanted.height, least_height, tallest);
    return {{least_width, least_height}, {width, height}};
}

Extent fit_dialog(Extent for_text, Extent area) {
    return {std::min(for_text.width, area.width), std::min(for_text.height, area.height)};
}

}  // namespace vokra
