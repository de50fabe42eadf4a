#include "app/text_size.h"

#include <algorithm>

namespace vokra {

QStringList font_families() {
#if defined(_WIN32) || defined(__APPLE__)
    return {FONT};
#else
    return {"Noto Sans", FONT};
#endif
}

QFont text_font(int points) {
    QFont font;
    font.setFamilies(font_families());
    font.setPointSize(points);
    return font;
}

int ui_size(int n) {
    // In tenths, so that the halves at n = 15, 25 and 35 are exact.
    const int tenths = n * 7;
    int u = tenths / 10;
    const int rest = tenths % 10;
    if (rest > 5 || (rest == 5 && u % 2 != 0)) ++u;
    return std::max(MIN_SIZE, u);
}

}  // namespace vokra
