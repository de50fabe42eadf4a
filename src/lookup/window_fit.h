#pragma once

#include <functional>

namespace vokra {

// A width and height in the screen's logical pixels.
struct Extent {
    int width = 0;
    int height = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// What a window's size is chosen from. `area` is the part of the screen that the window itself
// may take: the screen's available area less the window's frame and title bar.
struct FitRequest {
    Extent area;
    Extent wanted;  // the size the user gave the window, or the one it first opens at
    bool chosen_by_user = false;
    int narrowest = 0;  // the width below which a control would be cut
    // The least height that the content needs at a width; it never grows with the width.
    std::function<int(int width)> height_at;
};

struct WindowFit {
    Extent minimum;
    Extent size;
    friend bool operator==(const WindowFit&, const WindowFit&) = default;
};

// The least width is the narrowest at which the content still fits the area's height, so that
// the user can make the window as small as the screen allows; the least height is what the
// content needs at the window's width. The window takes the wanted size, never below that
// minimum and, unless the user chose it, held within the area. Only content wider than the
// area itself, or too tall for it at the area's full width, makes the window larger than the
// area.
WindowFit fit_window(const FitRequest& request);

// A dialog's size for its text, within the area.
Extent fit_dialog(Extent for_text, Extent area);

}  // namespace vokra
