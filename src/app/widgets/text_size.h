#pragma once

#include <QFont>
#include <QStringList>

#include "lookup/size_rules.h"

namespace vokra {

// The family of the view's and the word field's fonts.
#if defined(_WIN32)
inline constexpr const char* FONT = "Segoe UI";
#elif defined(__APPLE__)
inline constexpr const char* FONT = "Helvetica Neue";
#else
inline constexpr const char* FONT = "DejaVu Sans";
#endif

// The families of the view's and the word field's fonts, in the order tried: a face whose
// combining marks attach to their letters comes before `FONT`. DejaVu Sans anchors U+0301 to a
// contour point of the glyph, and Qt 6.4 passes such points to HarfBuzz in the wrong units: the
// stress mark of "іме́нник" lands far above its letter, or out of the line. Noto Sans anchors
// by coordinates, and covers Cyrillic, Latin and IPA; Japanese falls back to the CJK face as
// before.
QStringList font_families();

// A font of those families, of normal weight, at `points`.
QFont text_font(int points);

}  // namespace vokra
