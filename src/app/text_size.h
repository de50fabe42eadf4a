#pragma once

#include <QFont>
#include <QStringList>

namespace vokra {

inline constexpr int MIN_SIZE = 10;
inline constexpr int MAX_SIZE = 40;
inline constexpr int DEFAULT_SIZE = 18;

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

constexpr int clamp_size(int n) { return n < MIN_SIZE ? MIN_SIZE : n > MAX_SIZE ? MAX_SIZE : n; }

// The size of the controls' fonts for text size n: n × 0.7 rounded half to even, at least 10.
int ui_size(int n);

// A wheel event changes the size by one step, whatever its movement: up for a positive one.
constexpr int wheel_step(int movement) { return movement > 0 ? 1 : -1; }

}  // namespace vokra
