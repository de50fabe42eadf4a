/*
 * Builds fonts from an ordered family list; Qt goes on to the next family when one is not
 * installed.
 */
#include "app/widgets/text_size.h"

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

}  // namespace vokra
